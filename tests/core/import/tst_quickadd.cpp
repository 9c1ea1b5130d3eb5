// Guests typed one party per line into a scratch plan: groups per line,
// title defaults, duplicates against the plan and earlier lines.
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnplanbuilder.h"
#include "mnquickadd.h"
#include "mnsignallog.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QTest>

#include <memory>

namespace {

// The groups of the plan as "name: guest, guest", guests as "title|first|last"
// or "(anonymous)".
QStringList quickAddGroups(const MNDocument &doc)
{
    QStringList groups;
    for (const MNGroup *group : doc.groups()) {
        QStringList guests;
        // Anonymous guests are reduced to one fixed word, so a name such a guest might carry would
        // not show here. For the others an empty title leaves its bar: "|Ann|Smith".
        for (const MNGuest *guest : doc.groupMembers(group))
            guests << (guest->isAnon() ? QStringLiteral("(anonymous)")
                                       : QStringList { guest->title(), guest->firstName(),
                                                       guest->lastName() }
                                                 .join(QLatin1Char('|')));
        // Groups and members are listed in the order the document returns them, so the expected
        // lists also check that lines and names keep their order.
        groups << group->name() + QStringLiteral(": ") + guests.join(QStringLiteral(", "));
    }
    return groups;
}

} // namespace

class TestQuickAdd : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lines_data();
    void lines();
    void titleDefaults();
    void duplicates_data();
    void duplicates();
    void customFieldDefaultsAndOneRefresh();

private:
    // Members are destroyed in reverse order of declaration, so the settings outlive both
    // documents even without cleanup().
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_plan;
    std::unique_ptr<MNDocument> m_scratch;
};

void TestQuickAdd::init()
{
    // The settings and their default titles come first, so that they are in place when the
    // documents are made and the typed titles are looked up.
    m_settings = std::make_unique<MNTestSettings>();
    m_settings->store()->initDefaultTitlesAndSuffixes();
    m_plan = std::make_unique<MNDocument>();
    m_scratch = std::make_unique<MNDocument>();
}

void TestQuickAdd::cleanup()
{
    // The reverse of init(): both documents go before the settings they were made under.
    m_scratch.reset();
    m_plan.reset();
    m_settings.reset();
}

void TestQuickAdd::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("groups");

    // A group is named after the last name of its first guest: Jane Brown does not affect "Smith".
    // The "+ 2" adds two anonymous guests to the group of its own line and not a group of their
    // own.
    QTest::newRow("the three examples")
            << "Mr John Smith and Mrs Jane Brown\nMr H Jones, Mrs A Brown, Miss C Brown\n"
               "Sir T. Digby-Smythe + 2"
            << QStringList { "Smith: Mr|John|Smith, Mrs|Jane|Brown",
                             "Jones: Mr|H|Jones, Mrs|A|Brown, Miss|C|Brown",
                             "Digby-Smythe: |Sir T.|Digby-Smythe, (anonymous), (anonymous)" };
    QTest::newRow("one person is a group of one")
            << "Ann Smith" << QStringList { "Smith: |Ann|Smith" };
    QTest::newRow("blank lines and separators only add nothing")
            << "\n   \n, & +\nAnn Smith\n\n" << QStringList { "Smith: |Ann|Smith" };
    QTest::newRow("nothing") << "" << QStringList();
}

void TestQuickAdd::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, groups);
    // Counts calls of the duplicate question. No row of this test repeats a name, so the answer 0
    // is never used and the count has to stay zero.
    int questions = 0;
    const QList<MNGuest *> added = MNQuickAdd::addLines(
            *m_plan, *m_scratch, text, [&questions](const QString &, const QString &, bool) {
                ++questions;
                return 0;
            });
    QCOMPARE(quickAddGroups(*m_scratch), groups);
    // The returned list covers anonymous guests as well: the first row adds 2 + 3 + 3 = 8.
    QCOMPARE(added.size(), m_scratch->guestCount());
    QCOMPARE(questions, 0);
    // The plan is there to be compared against; new guests go to the scratch plan.
    QCOMPARE(m_plan->guestCount(), 0);
    // Adding guests must not mark the scratch plan as having unsaved changes.
    QVERIFY(!m_scratch->needsSaving());
}

void TestQuickAdd::titleDefaults()
{
    // The empty function stands for the duplicate question. The four names differ and the plan is
    // empty, so no question arises.
    MNQuickAdd::addLines(*m_plan, *m_scratch,
                         QStringLiteral("Mrs Ann Smith\nMaster Tim Smith\nBob Jones\nSir T. Digby"),
                         {});
    QCOMPARE(m_scratch->guestCount(), 4);
    const QList<MNGuest *> &guests = m_scratch->guests();
    // The title sets both values: Mrs gives gender 2 and age 0, Master below gives 1 and 1, and a
    // guest without a title keeps 0 and 0.
    QCOMPARE((QList<int> { guests.at(0)->gender(), guests.at(0)->age() }), (QList<int> { 2, 0 }));
    QCOMPARE((QList<int> { guests.at(1)->gender(), guests.at(1)->age() }), (QList<int> { 1, 1 }));
    QCOMPARE((QList<int> { guests.at(2)->gender(), guests.at(2)->age() }), (QList<int> { 0, 0 }));
    // Sir is no preset title: it stays with the first name.
    QCOMPARE(guests.at(3)->title(), QString());
    QCOMPARE(guests.at(3)->gender(), 0);
}

void TestQuickAdd::duplicates_data()
{
    QTest::addColumn<QString>("text");
    // The answers as the rows use them: 0 adds the guest, 1 skips it, 2 adds and 3 skips without
    // asking again, 4 cancels, and -1 is a question closed without an answer.
    QTest::addColumn<int>("answer");
    // One entry per question asked, ending in ":all" if answers for all were offered and in
    // ":single" if not.
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("groups");

    // The plan holds Ann Smith.
    QTest::newRow("on the last line all-answers are off")
            << "Bob Jones\nAnn Smith" << 0 << QStringList { "Ann Smith:single" }
            << QStringList { "Jones: |Bob|Jones", "Smith: |Ann|Smith" };
    // The final line break leaves an empty last line. Ann Smith is then on the first of two lines,
    // and answers for all are offered.
    QTest::newRow("a blank line after it makes it not the last")
            << "Ann Smith\n" << 1 << QStringList { "Ann Smith:all" } << QStringList();
    // The plan holds no Bob Jones, so the second line can only clash with the guest just put into
    // the scratch plan.
    QTest::newRow("an earlier line counts as well")
            << "Bob Jones\nBob Jones\nCy Brown" << 1 << QStringList { "Bob Jones:all" }
            << QStringList { "Jones: |Bob|Jones", "Brown: |Cy|Brown" };
    // Answer 3 skips Ann and, unasked, the second Bob Jones, whose line then makes no group. The
    // first group keeps the name Smith from the skipped Ann, though Bob Jones is its one member.
    QTest::newRow("skipping every name of a line leaves no group")
            << "Ann Smith & Bob Jones\nBob Jones" << 3 << QStringList { "Ann Smith:all" }
            << QStringList { "Smith: |Bob|Jones" };
    QTest::newRow("yes to all asks once")
            << "Ann Smith\nAnn Smith\nAnn Smith" << 2 << QStringList { "Ann Smith:all" }
            << QStringList { "Smith: |Ann|Smith", "Smith: |Ann|Smith", "Smith: |Ann|Smith" };
    // Cancelling takes effect at the name asked about: Cy, before it on the same line, stays,
    // while Di, after it, and the whole next line are not added.
    QTest::newRow("cancel keeps the lines before")
            << "Bob Jones\nCy Brown & Ann Smith & Di Brown\nEd Green" << 4
            << QStringList { "Ann Smith:all" }
            << QStringList { "Jones: |Bob|Jones", "Brown: |Cy|Brown" };
    QTest::newRow("closing the question cancels")
            << "Ann Smith\nEd Green" << -1 << QStringList { "Ann Smith:all" } << QStringList();
}

void TestQuickAdd::duplicates()
{
    QFETCH(QString, text);
    QFETCH(int, answer);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, groups);

    // Ann Smith has to be in the plan before the lines are added, as the questions depend on it.
    MNPlanBuilder(*m_plan).guest(QStringLiteral("Ann"), QStringLiteral("Smith")).add();
    QStringList asked;
    MNQuickAdd::addLines(*m_plan, *m_scratch, text,
                         [&](const QString &first, const QString &last, bool allowAll) {
                             asked << first + QLatin1Char(' ') + last
                                             + (allowAll ? QStringLiteral(":all")
                                                         : QStringLiteral(":single"));
                             // The same answer is given each time, so the length of the list of
                             // questions shows whether an answer for all was remembered.
                             return answer;
                         });
    QCOMPARE(asked, questions);
    QCOMPARE(quickAddGroups(*m_scratch), groups);
    QCOMPARE(m_plan->guestCount(), 1);
}

void TestQuickAdd::customFieldDefaultsAndOneRefresh()
{
    // The field is set on the plan and not on the scratch plan, yet the guests made in the scratch
    // plan must carry the plan's default values.
    m_plan->setCustomFields({ MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Side"), {},
                                                 QStringLiteral("left"), QString(), 1.0, 0) },
                            {}, false);
    // The log has to be attached before the guests are added, or it would miss their signals.
    MNSignalLog log(m_scratch.get());
    MNQuickAdd::addLines(*m_plan, *m_scratch, QStringLiteral("Ann Smith\nBob Jones & Cy Jones"),
                         {});
    QCOMPARE(m_scratch->guestCount(), 3);
    for (const MNGuest *guest : m_scratch->guests())
        QCOMPARE(guest->customValues(), m_plan->customFieldDefaults());
    // Three guests on two lines give no signal per guest but one refresh for the whole call.
    QCOMPARE(log.count(QStringLiteral("eventNewGuest")), 0);
    QCOMPARE(log.count(QStringLiteral("eventRefresh")), 1);
    // The couple got the group's defaults.
    const QList<MNGuest *> &guests = m_scratch->guests();
    // Ann is guest 0, so 1 and 2 are Bob and Cy from the second line. Only a value other than
    // Neutral is asked for, not a particular one.
    QVERIFY(m_scratch->proximity(guests.at(1), guests.at(2)) != MNGuest::Neutral);
}

MN_TEST_GUILESS_MAIN(TestQuickAdd)
#include "tst_quickadd.moc"
