// The order of the groups listed per table: by VIPs, then by name.
#include "mngroup.h"
#include "mnguest.h"
#include "mnpartialgroup.h"
#include "mnpartialgroupsort.h"
#include "mntestmain.h"

#include <QtTest>

#include <memory>
#include <vector>

class tst_PartialGroupSort : public QObject
{
    Q_OBJECT
private slots:
    void sorted_data();
    void sorted();
};

void tst_PartialGroupSort::sorted_data()
{
    // Each entry "name:vips" is inserted in turn; the result lists the names.
    QTest::addColumn<bool>("vipsFirst");
    QTest::addColumn<QStringList>("inserted");
    QTest::addColumn<QStringList>("order");

    // Case is ignored and digits compare as numbers, so 9 comes before 10. Comparing character by
    // character would put "Table 10" ahead of "table 9".
    QTest::newRow("by name, natural")
            << false << QStringList { "Table 10:0", "table 9:2", "Alder:1" }
            << QStringList { "Alder", "table 9", "Table 10" };
    QTest::newRow("by name, equal names newest first")
            << false << QStringList { "Smith:0", "Jones:0", "smith:0" }
            << QStringList { "Jones", "smith", "Smith" };
    QTest::newRow("VIPs first, whatever the names")
            << true << QStringList { "Adams:1", "Baker:1", "Zane:2", "Carter:0" }
            << QStringList { "Zane", "Adams", "Baker", "Carter" };
    // Jones leads with two VIPs. The two Smiths tie on count and name, so the one inserted last
    // (#2) stands before the first (#0).
    QTest::newRow("VIPs first, equal counts and names newest first")
            << true << QStringList { "Smith:1", "Jones:2", "Smith:1" }
            << QStringList { "Jones", "Smith#2", "Smith#0" };
}

void tst_PartialGroupSort::sorted()
{
    QFETCH(bool, vipsFirst);
    QFETCH(QStringList, inserted);
    QFETCH(QStringList, order);

    // These vectors own the objects, while the list and the hash hold plain pointers. Growing a
    // vector moves the unique_ptrs but not the objects, so the pointers stay valid. Destruction
    // runs in reverse order: partial groups go first, then guests, then groups.
    std::vector<std::unique_ptr<MNGroup>> groups;
    std::vector<std::unique_ptr<MNGuest>> guests;
    std::vector<std::unique_ptr<MNPartialGroup>> partials;
    QHash<MNPartialGroup *, int> insertedAt;
    QList<MNPartialGroup *> list;
    for (int i = 0; i < inserted.size(); ++i) {
        const QStringList parts = inserted.at(i).split(':');
        groups.push_back(
                std::make_unique<MNGroup>(QString(), MNGroupContact(), parts.at(0), QString()));
        QList<MNGuest *> members;
        // Two members, of which the first vips are VIPs.
        for (int m = 0; m < 2; ++m) {
            // With "Zane:2" both members are VIPs, with "Adams:1" just the first, and with
            // "Carter:0" neither. Two members mean that counts above 2 cannot be expressed.
            guests.push_back(std::make_unique<MNGuest>(
                    QString(), false, "Guest", QString(), "Guest", parts.at(0), QString(),
                    QString(), 0, 0, false, QString(), nullptr, m < parts.at(1).toInt(), 0,
                    QString(), MNGuestContact(), MNCustomValues()));
            guests.back()->setGroup(groups.back().get());
            members.append(guests.back().get());
        }
        partials.push_back(std::make_unique<MNPartialGroup>(members));
        insertedAt.insert(partials.back().get(), i);
        insertPartialGroupSorted(list, partials.back().get(), vipsFirst);
    }

    QStringList names;
    for (MNPartialGroup *group : list) {
        // A name found in the expected order is used as it is, case included, so "smith" and
        // "Smith" need no suffix. Otherwise the insertion number is appended, as in Smith#2.
        const QString name = group->name(false);
        // Equal names are told apart by when they were inserted.
        names.append(order.contains(name) ? name : name + '#' + QString::number(insertedAt[group]));
    }
    QCOMPARE(names, order);
}

MN_TEST_GUILESS_MAIN(tst_PartialGroupSort)
#include "tst_partialgroupsort.moc"
