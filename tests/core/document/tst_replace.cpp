// Find and replace, resolving guest references, and taking over the contents
// of a scratch plan.
#include "mndocument.h"

#include "mncontact.h"
#include "mnfloorplanobjects.h"
#include "mngradient.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnsignallog.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mntestmain.h"

#include <QMetaMethod>
#include <QPixmap>
#include <QPointF>
#include <QTest>

#include <memory>

namespace {

// The guest is added with an empty display name, which is then set to the document's default for
// it. Tests thus start with a display name that matches the guest's names, and those that need a
// typed one overwrite it afterwards.
MNGuest *addNamed(MNDocument &doc, const QString &title, const QString &first, const QString &last,
                  MNGroup *group = nullptr, const QList<QVariant> &customValues = {},
                  const MNPixmap &picture = MNPixmap())
{
    MNGuest *guest = MNPlanBuilder(doc)
                             .guest(first, last)
                             .displayName(QString())
                             .title(title)
                             .picture(picture)
                             .rsvp(MNGuest::RsvpAccepted)
                             .customValues(customValues)
                             .group(group)
                             .add();
    // The default is worked out from the guest, so it can only be set once the guest exists with
    // its names.
    guest->setDisplayName(doc.defaultDisplayName(guest));
    return guest;
}

// Two calls with the same colour give pictures with equal pixels, whatever name they carry.
// takeContents() relies on this to get an equal picture under another name.
MNPixmap filledReplacePicture(const QColor &colour, const QString &name)
{
    QPixmap pixmap(8, 8);
    pixmap.fill(colour);
    return MNPixmap(pixmap, name, QStringLiteral("PNG"));
}

// The arguments of replaceText that the tests vary.
struct Replace
{
    QString find;
    QString replacement;
    Qt::CaseSensitivity cs = Qt::CaseInsensitive;
    int mode = MNDocument::ReplacePart;
    bool title = false;
    bool first = false;
    bool last = false;
    bool display = false;
    bool contact = false;
    bool groupName = false;
    bool groupContact = false;
    bool tableName = false;
    // Positions in the document's list of custom fields, not field names.
    QList<int> customFields;

    // The counts from here on and the record are results: replaceText fills them in. The counts
    // tell how many objects were touched, while the return value of run() tells how many values
    // were.
    int guests = 0;
    int groups = 0;
    int tables = 0;
    QMap<QString, int> record;
    QString error;

    // With apply false this is a preview: it returns the same count and record as the real run but
    // leaves the plan as it is.
    int run(MNDocument &doc, bool apply)
    {
        // Each run starts from an empty record, so the lines of a preview cannot mix with those of
        // the run that applies it, and both can be compared with the same map.
        record.clear();
        // The literal false arguments are switches that no test here turns on. As nearly all of
        // these parameters are bool, two swapped arguments would still compile, so the order must
        // be kept exactly in step with the declaration.
        return doc.replaceText(apply, find, replacement, cs, mode, title, first, last, false,
                               display, false, false, contact, false, groupName, groupContact,
                               false, tableName, false, customFields, guests, groups, tables,
                               record, &error);
    }
};

} // namespace

// Qt Test calls init() and cleanup() around each test function, and around each data row of
// modes() and references(), so every row starts with a new, empty document. A slot ending in _data
// only supplies the rows for the test of the same name.
class TestReplace : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void partModePreviewThenApply();
    void modes_data();
    void modes();
    void longValuesAreElided();
    void sameLineCountedTwice();
    void displayNameFollowsNames();
    void customFieldsOfTextTypesOnly();
    void groupsAndTables();
    void regularExpressions();
    void invalidRegularExpression();

    void references_data();
    void references();
    void referencesExcludeGuest();

    void takeContents();

private:
    // Declared before the document, so that the document is destroyed first even without
    // cleanup().
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
};

void TestReplace::init()
{
    // The settings object has to be there before the document is created, and cleanup() goes in
    // the opposite order, so the document never outlives it.
    m_settings = std::make_unique<MNTestSettings>();
    m_doc = std::make_unique<MNDocument>();
}

void TestReplace::cleanup()
{
    m_doc.reset();
    m_settings.reset();
}

// Runs the same replacement first as a preview and then for real. Both must report the same count
// and record, but only the second may change the name, send signals or mark the plan as unsaved.
void TestReplace::partModePreviewThenApply()
{
    MNGuest *guest =
            addNamed(*m_doc, QString(), QStringLiteral("Ann"), QStringLiteral("SMITH-Jones"));
    guest->setDisplayName(QStringLiteral("Annie"));
    addNamed(*m_doc, QString(), QStringLiteral("Bob"), QStringLiteral("Brown"));
    markPlanSaved(m_doc.get());

    Replace replace;
    replace.find = QStringLiteral("Smith");
    replace.replacement = QStringLiteral("Smyth");
    replace.last = true;
    const QMap<QString, int> expected {
        { QStringLiteral("guest last name : 'SMITH-Jones' -> 'Smyth-Jones'"), 1 }
    };

    // Attached after the guests are added and the plan is marked as saved, so the log holds
    // nothing but what the replacement itself sends.
    MNSignalLog log(m_doc.get());
    // The search ignores case by default, so "Smith" is found in "SMITH-Jones". Only that part is
    // exchanged and the replacement keeps its own letter case, which gives "Smyth-Jones".
    QCOMPARE(replace.run(*m_doc, false), 1);
    QCOMPARE(replace.record, expected);
    QCOMPARE(replace.guests, 1);
    QCOMPARE(guest->lastName(), QStringLiteral("SMITH-Jones"));
    QVERIFY(log.names.isEmpty());
    QVERIFY(!m_doc->needsSaving());

    QCOMPARE(replace.run(*m_doc, true), 1);
    QCOMPARE(replace.record, expected);
    QCOMPARE(guest->lastName(), QStringLiteral("Smyth-Jones"));
    // The comparison includes the order: the edit signal for the guests comes first, then the
    // changed saving state, then the modification. The middle one appears because the plan was
    // marked as saved before.
    QCOMPARE(log.names,
             QStringList({ QStringLiteral("eventEditGuests"),
                           QStringLiteral("eventNeedsSavingChange"),
                           QStringLiteral("eventModified") }));
    QVERIFY(m_doc->needsSaving());

    // Case-sensitive, the upper-case text is no match.
    replace.cs = Qt::CaseSensitive;
    replace.find = QStringLiteral("JONES");
    QCOMPARE(replace.run(*m_doc, true), 0);
}

// Each row gives one list of titles before and after the replacement. The column types must match
// those fetched in modes(), which is why the mode is cast to int.
void TestReplace::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("count");

    const QStringList titles { QStringLiteral("Mr"), QStringLiteral("mr"), QString(),
                               QStringLiteral(" "), QStringLiteral("Dr") };
    // "Mr", "mr" and "Dr" each contain one "r", so three values are counted; the empty and the
    // blank title do not match.
    QTest::newRow("part") << int(MNDocument::ReplacePart) << QStringLiteral("r")
                          << QStringLiteral("R") << titles
                          << QStringList { QStringLiteral("MR"), QStringLiteral("mR"), QString(),
                                           QStringLiteral(" "), QStringLiteral("DR") }
                          << 3;
    // Ignoring case, "MR" equals both "Mr" and "mr". The first already is the replacement and is
    // left out, so only "mr" counts.
    QTest::newRow("whole") << int(MNDocument::ReplaceWhole) << QStringLiteral("MR")
                           << QStringLiteral("Mr") << titles
                           << QStringList { QStringLiteral("Mr"), QStringLiteral("Mr"), QString(),
                                            QStringLiteral(" "), QStringLiteral("Dr") }
                           << 1;
    // A value of blanks is not empty.
    QTest::newRow("empty") << int(MNDocument::ReplaceEmpty) << QString() << QStringLiteral("Mx")
                           << titles
                           << QStringList { QStringLiteral("Mr"), QStringLiteral("mr"),
                                            QStringLiteral("Mx"), QStringLiteral(" "),
                                            QStringLiteral("Dr") }
                           << 1;
    // The one empty title counts although it stays empty. This differs from whole mode, where a
    // value that already equals the replacement is not counted.
    QTest::newRow("empty by empty")
            << int(MNDocument::ReplaceEmpty) << QString() << QString() << titles << titles << 1;
    // An empty find text would insert the replacement between all letters.
    QTest::newRow("part, nothing to find") << int(MNDocument::ReplacePart) << QString()
                                           << QStringLiteral("x") << titles << titles << 0;
}

void TestReplace::modes()
{
    QFETCH(int, mode);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(int, count);

    QList<MNGuest *> guests;
    for (const QString &title : before) {
        guests << addNamed(*m_doc, QString(), QStringLiteral("Al"), QStringLiteral("Smith"));
        // Set directly: a new guest's texts are trimmed.
        guests.constLast()->setTitle(title);
    }
    // This must follow the setTitle() calls; otherwise they, and not the replacement, could be
    // what makes the plan need saving at the end.
    markPlanSaved(m_doc.get());

    Replace replace;
    replace.find = find;
    replace.replacement = replacement;
    replace.mode = mode;
    replace.title = true;
    QCOMPARE(replace.run(*m_doc, true), count);
    // Only titles are searched and each guest has one, so the number of guests equals the number
    // of values.
    QCOMPARE(replace.guests, count);
    for (int i = 0; i < guests.size(); ++i)
        QCOMPARE(guests.at(i)->title(), after.at(i));
    // Counted or not, only a replacement that changes a value is one to
    // save (an empty text replaced by an empty text counts, changing nothing).
    QCOMPARE(m_doc->needsSaving(), after != before);
}

void TestReplace::longValuesAreElided()
{
    // The name has 38 characters. The record keeps the first 27 and adds three dots, 30 in all.
    // "Smith" lies behind the cut, so the old and the new text look the same in the line.
    const QString longName = QStringLiteral("Abcdefghij Abcdefghij Abcdefghij Smith");
    addNamed(*m_doc, QString(), QStringLiteral("Al"), longName);

    Replace replace;
    replace.find = QStringLiteral("Smith");
    replace.replacement = QStringLiteral("Smyth");
    replace.last = true;
    QCOMPARE(replace.run(*m_doc, false), 1);
    QCOMPARE(replace.record.firstKey(),
             QStringLiteral("guest last name : 'Abcdefghij Abcdefghij Abcde...' -> "
                            "'Abcdefghij Abcdefghij Abcde...'"));
}

void TestReplace::sameLineCountedTwice()
{
    addNamed(*m_doc, QStringLiteral("Mr"), QStringLiteral("Al"), QStringLiteral("Smith"));
    addNamed(*m_doc, QStringLiteral("Mr"), QStringLiteral("Bo"), QStringLiteral("Brown"));
    addNamed(*m_doc, QStringLiteral("Mr."), QStringLiteral("Cy"), QStringLiteral("Clark"));

    Replace replace;
    replace.find = QStringLiteral("Mr");
    replace.replacement = QStringLiteral("Mr.");
    replace.mode = MNDocument::ReplaceWhole;
    replace.title = true;
    // Whole mode: a value that already is the replacement is not counted.
    QCOMPARE(replace.run(*m_doc, true), 2);
    // The record is keyed by its text, so two guests with the same change share one line with the
    // count 2.
    const QMap<QString, int> expected { { QStringLiteral("guest title : 'Mr' -> 'Mr.'"), 2 } };
    QCOMPARE(replace.record, expected);

    // Two properties of each of three guests.
    Replace twice;
    // Values are counted, not occurrences: "Bo", "Brown", "Tom", "Stone", "Jo" and "Cook" make
    // six, although "Cook" has two matches. They belong to three guests; Al Smith and Cy Clark
    // have no "o".
    twice.find = QStringLiteral("o");
    twice.replacement = QStringLiteral("0");
    twice.cs = Qt::CaseSensitive;
    twice.first = true;
    twice.last = true;
    addNamed(*m_doc, QString(), QStringLiteral("Tom"), QStringLiteral("Stone"));
    addNamed(*m_doc, QString(), QStringLiteral("Jo"), QStringLiteral("Cook"));
    QCOMPARE(twice.run(*m_doc, false), 6);
    QCOMPARE(twice.guests, 3);
}

// Covers three kinds of display name: one that equals the default, one that was typed, and one
// hidden behind a made-up name. Replacing in first names and display names together must treat
// each of them properly.
void TestReplace::displayNameFollowsNames()
{
    MNGuest *followed = addNamed(*m_doc, QString(), QStringLiteral("Jon"), QStringLiteral("Doe"));
    MNGuest *typed = addNamed(*m_doc, QString(), QStringLiteral("Jon"), QStringLiteral("Roe"));
    typed->setDisplayName(QStringLiteral("Johnny R."));
    MNGroup *group =
            m_doc->addGroup(QString(), MNGroupContact(), QStringLiteral("Anon"), QString());
    MNGuest *anonymous =
            addNamed(*m_doc, QString(), QStringLiteral("Jon"), QStringLiteral("Poe"), group);
    // From here on displayName() returns the made-up name, while ownDisplayName() still holds "Jon
    // Poe".
    anonymous->setAnon(true);
    const QString shownBefore = anonymous->displayName();
    QVERIFY(!shownBefore.contains(QStringLiteral("Jon")));

    Replace replace;
    replace.find = QStringLiteral("Jon");
    replace.replacement = QStringLiteral("John");
    replace.first = true;
    replace.display = true;
    // Three first names and the display names of Doe and of the anonymous
    // guest, whose own name is replaced in though it shows a made-up one.
    QCOMPARE(replace.run(*m_doc, false), 5);
    QCOMPARE(replace.record.value(QStringLiteral("guest display name : 'Jon Poe' -> 'John Poe'")),
             1);
    // Applying must reach the same five as the preview. A display name that already followed the
    // new first name would read "John Doe", which no longer contains "Jon", so the first change
    // must not hide the second match.
    QCOMPARE(replace.run(*m_doc, true), 5);

    QCOMPARE(followed->firstName(), QStringLiteral("John"));
    QCOMPARE(followed->displayName(), m_doc->defaultDisplayName(followed));
    QVERIFY(followed->displayName().contains(QStringLiteral("John Doe")));
    // A name the user typed is only changed where the find text is in it.
    QCOMPARE(typed->displayName(), QStringLiteral("Johnny R."));
    QCOMPARE(anonymous->firstName(), QStringLiteral("John"));
    // The name shown for an anonymous guest must not give away or follow the replacement; the
    // change only shows in the guest's own name.
    QCOMPARE(anonymous->displayName(), shownBefore);
    QCOMPARE(anonymous->ownDisplayName(), QStringLiteral("John Poe"));
    anonymous->setAnon(false);
    QCOMPARE(anonymous->displayName(), m_doc->defaultDisplayName(anonymous));
}

void TestReplace::customFieldsOfTextTypesOnly()
{
    const MNCustomGuestField text(MNGuestProperty::Text, QStringLiteral("Remark"), {}, QVariant(),
                                  QString(), 1.0, 0);
    const MNCustomGuestField number(MNGuestProperty::Number, QStringLiteral("Count"), {},
                                    QVariant(0), QString(), 1.0, 1);
    const MNCustomGuestField tags(MNGuestProperty::Tags, QStringLiteral("Tags"), {}, QVariant(),
                                  QString(), 1.0, 2);
    // The fields are set before the guest is added, whose custom values are listed in the same
    // order: text, number, tags.
    m_doc->setCustomFields({ text, number, tags }, {}, false);
    MNGuest *guest =
            addNamed(*m_doc, QString(), QStringLiteral("Al"), QStringLiteral("Smith"), nullptr,
                     { QStringLiteral("seat 11"), QVariant(11), QStringLiteral("11,12") });

    Replace replace;
    replace.find = QStringLiteral("11");
    replace.replacement = QStringLiteral("12");
    // Asks for every field and also for position 7, which does not exist. The number field and the
    // unknown position are skipped without failing, so two values are counted.
    replace.customFields = { 0, 1, 2, 7 };
    QCOMPARE(replace.run(*m_doc, true), 2);
    QCOMPARE(guest->customValue(text), QVariant(QStringLiteral("seat 12")));
    QCOMPARE(guest->customValue(number), QVariant(11));
    // Tags are treated as one plain text: "11,12" becomes "12,12", and the resulting duplicate is
    // not merged.
    QCOMPARE(guest->customValue(tags), QVariant(QStringLiteral("12,12")));
    // The line in the record names a custom field by its own title, here "Remark".
    QVERIFY(replace.record.contains(QStringLiteral("guest Remark : 'seat 11' -> 'seat 12'")));
}

void TestReplace::groupsAndTables()
{
    // "Oak" occurs in the address, the city and the name, so one group accounts for three replaced
    // values.
    MNGroup *group =
            m_doc->addGroup(QString(),
                            MNGroupContact(QStringLiteral("1 Oak St"), QString(),
                                           QStringLiteral("Oakham"), QString(), QString(),
                                           QString(), QString(), QString(), QString(), QString()),
                            QStringLiteral("Oak family"), QString());
    markPlanSaved(m_doc.get());

    Replace replace;
    replace.find = QStringLiteral("Oak");
    replace.replacement = QStringLiteral("Elm");
    replace.cs = Qt::CaseSensitive;
    replace.groupName = true;
    replace.groupContact = true;
    replace.tableName = true;
    MNSignalLog log(m_doc.get());
    QCOMPARE(replace.run(*m_doc, true), 3);
    QCOMPARE(replace.groups, 1);
    QCOMPARE(group->name(), QStringLiteral("Elm family"));
    QCOMPARE(group->contact().address1(), QStringLiteral("1 Elm St"));
    QCOMPARE(group->contact().city(), QStringLiteral("Elmham"));
    QVERIFY(replace.record.contains(QStringLiteral("group city : 'Oakham' -> 'Elmham'")));
    // A plan of groups alone must be saved too.
    QVERIFY(m_doc->needsSaving());
    // Only the edit signal for groups is sent. No guest or table was changed, so there is none for
    // them, even though table names were searched too.
    QCOMPARE(log.names,
             QStringList({ QStringLiteral("eventEditGroups"),
                           QStringLiteral("eventNeedsSavingChange"),
                           QStringLiteral("eventModified") }));

    // The table takes the name "Elm" while the group now has "Elm family", "1 Elm St" and
    // "Elmham". In whole mode none of the group's texts equals "Elm", so only the table is
    // replaced.
    MNTable *table = MNPlanBuilder(*m_doc).table(QStringLiteral("Elm"), 4).add();
    replace.find = QStringLiteral("Elm");
    replace.replacement = QStringLiteral("Ash");
    replace.mode = MNDocument::ReplaceWhole;
    // Without clearing, first() would still return the group signal of the earlier run.
    log.names.clear();
    QCOMPARE(replace.run(*m_doc, true), 1);
    QCOMPARE(table->name(), QStringLiteral("Ash"));
    QCOMPARE(replace.tables, 1);
    QCOMPARE(log.names.first(), QStringLiteral("eventEditTables"));
}

void TestReplace::regularExpressions()
{
    MNGuest *ann = addNamed(*m_doc, QString(), QStringLiteral("Ann"), QStringLiteral("Smith"));
    MNGuest *bob = addNamed(*m_doc, QString(), QStringLiteral("Bob"), QStringLiteral("smith"));

    Replace replace;
    // The group captures the first letter and \1 in the replacement puts it back. So "Smith"
    // becomes "Smyth" and "smith" becomes "smyth", each keeping its own letter, even with a
    // case-sensitive search.
    replace.find = QStringLiteral("^(\\w)mith$");
    replace.replacement = QStringLiteral("\\1myth");
    replace.mode = MNDocument::ReplaceRegExp;
    replace.cs = Qt::CaseSensitive;
    replace.last = true;
    QCOMPARE(replace.run(*m_doc, true), 2);
    QCOMPARE(ann->lastName(), QStringLiteral("Smyth"));
    QCOMPARE(bob->lastName(), QStringLiteral("smyth"));
    QVERIFY(replace.error.isEmpty());

    // Ignoring case also applies to the pattern.
    replace.find = QStringLiteral("SMYTH");
    replace.replacement = QStringLiteral("Jones");
    replace.cs = Qt::CaseInsensitive;
    QCOMPARE(replace.run(*m_doc, true), 2);
    QCOMPARE(bob->lastName(), QStringLiteral("Jones"));
}

void TestReplace::invalidRegularExpression()
{
    // The name contains the find text "Sm(" literally. Falling back to a plain text search for a
    // broken pattern would therefore find a match, and the count of 0 below would fail.
    MNGuest *ann = addNamed(*m_doc, QString(), QStringLiteral("Ann"), QStringLiteral("Sm(ith"));
    markPlanSaved(m_doc.get());
    MNSignalLog log(m_doc.get());

    Replace replace;
    replace.find = QStringLiteral("Sm(");
    replace.replacement = QStringLiteral("X");
    replace.mode = MNDocument::ReplaceRegExp;
    replace.last = true;
    QCOMPARE(replace.run(*m_doc, true), 0);
    QVERIFY(!replace.error.isEmpty());
    QVERIFY(replace.record.isEmpty());
    QCOMPARE(ann->lastName(), QStringLiteral("Sm(ith"));
    QVERIFY(log.names.isEmpty());
    QVERIFY(!m_doc->needsSaving());

    // Calls the function for a single text directly: with the same broken pattern it must return
    // false and leave the passed value untouched.
    QString value = ann->lastName();
    QMap<QString, int> record;
    QVERIFY(!m_doc->replaceInText(true, value, replace.find, replace.replacement, Qt::CaseSensitive,
                                  MNDocument::ReplaceRegExp, QStringLiteral("guest last name"),
                                  record));
    QCOMPARE(value, QStringLiteral("Sm(ith"));

    // A valid pattern afterwards clears the reported error.
    replace.find = QStringLiteral("Sm\\(");
    // With the bracket escaped the pattern matches "Sm(", so "Sm(ith" becomes "Xith".
    QCOMPARE(replace.run(*m_doc, true), 1);
    QVERIFY(replace.error.isEmpty());
    QCOMPARE(ann->lastName(), QStringLiteral("Xith"));
}

// Each row holds a comma-separated text, the first names of the guests it should find in the
// expected order, and the parts that name nobody.
void TestReplace::references_data()
{
    QTest::addColumn<QString>("references");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QStringList>("unmatched");

    // Parts without a match are reported as typed, with the blanks around them: " Smiths " and not
    // "Smiths".
    QTest::newRow("display name; a group name that is no group")
            << QStringLiteral("Ann Smith, Smiths ,X1") << QStringList { QStringLiteral("Ann") }
            << QStringList { QStringLiteral(" Smiths "), QStringLiteral("X1") };
    // One part may name several guests: "Jones" alone brings in Carl, Dora and Eve.
    QTest::newRow("each part on its own")
            << QStringLiteral("Ann Smith,Jones") << QStringList { "Ann", "Carl", "Dora", "Eve" }
            << QStringList {};
    // The blanks around a part are ignored when matching, although they are kept when it is
    // reported as unmatched.
    QTest::newRow("id") << QStringLiteral(" P5 ") << QStringList { "Fred" } << QStringList {};
    QTest::newRow("other letter case")
            << QStringLiteral("fred brown,p6") << QStringList { "Fred", "Gina" } << QStringList {};
    QTest::newRow("names as words")
            << QStringLiteral("Dr Ann Smith (bride)") << QStringList { "Ann" } << QStringList {};
    QTest::newRow("last name first, other case")
            << QStringLiteral("SMITH Ann") << QStringList { "Ann" } << QStringList {};
    // "Ann" and "Smith" only begin these words. Names must match whole words, and the part is
    // reported undivided.
    QTest::newRow("no part of a word") << QStringLiteral("Annabel Smithson") << QStringList {}
                                       << QStringList { QStringLiteral("Annabel Smithson") };
    QTest::newRow("empty") << QString() << QStringList {} << QStringList {};
    // Parts left empty by extra commas are dropped and not reported as unmatched.
    QTest::newRow("empty parts") << QStringLiteral(",,Hugo Hill,") << QStringList { "Hugo" }
                                 << QStringList {};
}

void TestReplace::references()
{
    QFETCH(QString, references);
    QFETCH(QStringList, found);
    QFETCH(QStringList, unmatched);

    buildSmallPlan(*m_doc, false);
    // A guest without names is named by no text.
    addNamed(*m_doc, QString(), QString(), QString())->setDisplayName(QStringLiteral("Nobody"));

    QStringList missing;
    const QList<MNGuest *> guests = m_doc->findGuestsByReference(nullptr, references, &missing);
    QStringList names;
    for (const MNGuest *guest : guests)
        names << guest->firstName();
    QCOMPARE(names, found);
    QCOMPARE(missing, unmatched);
}

// The excluded guest is never found. "Jones" still yields the two others, while the parts that
// name only Carl end up as unmatched, just as if he did not exist.
void TestReplace::referencesExcludeGuest()
{
    const MNPlanFixture plan = buildSmallPlan(*m_doc, false);
    MNGuest *carl = plan.guests.at(2);
    QStringList missing;
    const QList<MNGuest *> guests =
            m_doc->findGuestsByReference(carl, QStringLiteral("Jones, Carl Jones, P2"), &missing);
    QCOMPARE(guests, QList<MNGuest *>({ plan.guests.at(3), plan.guests.at(4) }));
    QCOMPARE(missing, QStringList({ QStringLiteral(" Carl Jones"), QStringLiteral(" P2") }));
    // Without a list for the unmatched parts.
    QCOMPARE(m_doc->findGuestsByReference(nullptr, QStringLiteral("X"), nullptr).size(), 0);
}

// Fills a second document with one of each kind of content, moves everything into the plan and
// then checks three things: what arrived, which signals were sent, and that nothing is left in the
// scratch document.
void TestReplace::takeContents()
{
    buildSmallPlan(*m_doc);
    const MNPixmap red = filledReplacePicture(Qt::red, QStringLiteral("red"));
    m_doc->beginSignalBlock();
    MNGuest *withPicture = addNamed(*m_doc, QString(), QStringLiteral("Pia"), QStringLiteral("Pix"),
                                    nullptr, {}, red);
    m_doc->endSignalBlock();
    // Kept for comparison by address later, to tell the plan's own picture from an equal one
    // brought in by the scratch plan.
    MNPixmap *olderPicture = withPicture->picture();
    QVERIFY(olderPicture);
    m_doc->rescore();
    const int guestsBefore = m_doc->guestCount();

    MNDocument scratch;
    MNGroup *group =
            scratch.addGroup(QString(), MNGroupContact(), QStringLiteral("New"), QString());
    QList<MNGuest *> added;
    // Kim's picture looks like Pia's but has another name, which sets up the case of an equal
    // picture in both documents.
    added << addNamed(scratch, QString(), QStringLiteral("Kim"), QStringLiteral("New"), group, {},
                      filledReplacePicture(Qt::red, QStringLiteral("another red")))
          << addNamed(scratch, QString(), QStringLiteral("Lou"), QStringLiteral("New"), group)
          << addNamed(scratch, QString(), QStringLiteral("Max"), QStringLiteral("New"), group);
    scratch.setProximity(added.at(0), added.at(1), MNGuest::NextTo, false, false);
    scratch.setProximity(added.at(1), added.at(2), MNGuest::NotNearTo, false, false);
    MNTable *table = scratch.addTable(QString(), MNTable::Circular, QStringLiteral("New"), 4, 0, 0,
                                      0, {}, QPointF(500, 700), 0.0, QString(), false, true, 0.0,
                                      0.0, 0, false, {}, 1, true, false, true, MNGradient(), 0, 0);
    scratch.setOccupant(table, 2, added.at(2));
    scratch.addFloorPlanImage(QString(), filledReplacePicture(Qt::blue, QStringLiteral("blue")),
                              QPointF(), 1.0, QString(), true, 1.0, 1.0, 0);
    scratch.addText(QString(), QStringLiteral("Welcome"), QPointF(), 1.0, 0, QFont(),
                    QColor(Qt::black));
    // The filter refers to guests that are about to leave the scratch document, so it has to be
    // emptied along with them.
    scratch.setGuestFilter(added);
    markPlanSaved(m_doc.get());

    MNSignalLog log(m_doc.get());
    m_doc->takeContentsOf(scratch);

    QCOMPARE(m_doc->guestCount(), guestsBefore + 3);
    // The lists hold pointers, so this shows that the guests themselves were moved, not copied,
    // and were appended behind the existing ones in their old order.
    QCOMPARE(m_doc->guests().mid(guestsBefore), added);
    QCOMPARE(m_doc->groups().constLast(), group);
    QCOMPARE(m_doc->tables().constLast(), table);
    QCOMPARE(m_doc->texts().size(), 1);
    QCOMPARE(m_doc->floorPlanImages().size(), 1);
    QCOMPARE(added.at(2)->table(), table);
    QCOMPARE(m_doc->proximity(added.at(0), added.at(1)), int(MNGuest::NextTo));
    // Set for guests 1 and 2 but asked for with the two swapped: a proximity holds in both
    // directions.
    QCOMPARE(m_doc->proximity(added.at(2), added.at(1)), int(MNGuest::NotNearTo));
    // An equal picture the plan already had is preferred to the moved one.
    QCOMPARE(added.at(0)->picture(), olderPicture);
    QVERIFY(m_doc->imagePictures().contains(m_doc->floorPlanImages().first()->pixmap()));

    // Only the refresh, the modification, the mark and the score signals.
    for (const QString &name : std::as_const(log.names)) {
        // Signals for single edits or additions would fail here; the takeover is announced as one
        // refresh. Score signals are matched by the beginning of their name.
        QVERIFY2(name == QLatin1String("eventRefresh") || name == QLatin1String("eventModified")
                         || name == QLatin1String("eventNeedsSavingChange")
                         || name.startsWith(QLatin1String("eventScoreChange")),
                 qPrintable(name));
    }
    QCOMPARE(log.names.constLast(), QStringLiteral("eventModified"));
    QVERIFY(m_doc->needsSaving());
    // The full rescore is done on a copy. Rescoring the plan itself would overwrite the total that
    // the takeover left behind, which is the value to be checked.
    MNDocument copy(*m_doc);
    copy.rescore();
    QCOMPARE(m_doc->totalScore(), copy.totalScore());

    // Anything left here would refer to objects that now belong to the plan.
    QCOMPARE(scratch.guestCount(), 0);
    QCOMPARE(scratch.groupCount(), 0);
    QCOMPARE(scratch.tableCount(), 0);
    QCOMPARE(scratch.textCount(), 0);
    QCOMPARE(scratch.imageCount(), 0);
    QCOMPARE(scratch.proximityCount(), 0);
    QVERIFY(scratch.guestPictures().isEmpty());
    QVERIFY(scratch.imagePictures().isEmpty());
    QVERIFY(scratch.guestFilter().isEmpty());
}

// The test class uses Q_OBJECT and is declared in a source file, so the output of moc has to be
// included at the end, where the class is already known.
MN_TEST_MAIN(TestReplace)
#include "tst_replace.moc"
