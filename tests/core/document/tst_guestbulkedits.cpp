// The widget-free rules behind the bulk guest dialogs: the custom-field
// list's checks and rebuild, multi-edit choices, change-group offers, the
// find-and-replace checks, the budget estimate and the sort levels.
#include "mnbudgetestimate.h"
#include "mncustomfieldsedit.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnmultieditrules.h"
#include "mnplanbuilder.h"
#include "mnreplacerules.h"
#include "mnsortlevelrules.h"
#include "mntestsupport.h"
#include "mntestmain.h"

#include <QElapsedTimer>
#include "mnpropertychoice.h"

#include <QSet>
#include <QTest>

// Checks the bulk-edit rules by building small plans in memory and comparing the results with
// fixed expected values. Slots ending in _data fill a table, and Qt Test runs the slot of the
// matching name once per table row; this metatype declaration lets a list of field rows be a
// column there. For custom fields the path runs from a document's fields to editable rows, through
// rebuild, which yields a result to inspect, and on to apply, which writes it to the plan. The
// remaining slots mostly call plain rule functions directly.
Q_DECLARE_METATYPE(MNCustomFieldRow)

namespace {

// The index is the slot that holds the field's value in each guest, or a number past the old slots
// for a new field. It is not the row's place in the list.
MNCustomFieldRow row(int index, const QString &name, int type = MNGuestProperty::Text,
                     const QStringList &values = {}, const QVariant &defaultValue = QVariant())
{
    MNCustomFieldRow r;
    r.index = index;
    r.name = name;
    r.type = type;
    r.allowedValues = values;
    r.defaultValue = defaultValue;
    return r;
}

// Turns a document's field into the row an untouched list would hold, with the id as index. The
// row is given neither weighting nor affinities, so rebuild has to fetch those from the document
// through the index.
MNCustomFieldRow rowOf(const MNCustomGuestField &bulkField)
{
    MNCustomFieldRow r = row(bulkField.id(), bulkField.name(), bulkField.type(),
                             bulkField.allowedValues(), bulkField.defaultValue());
    r.notes = bulkField.notes();
    return r;
}

// Puts the index first and leaves the default value unset. A test that needs a default calls the
// MNCustomGuestField constructor directly.
MNCustomGuestField bulkField(int index, const QString &name, int type = MNGuestProperty::Text,
                             const QStringList &values = {}, double weighting = 1.0)
{
    return MNCustomGuestField(type, name, values, QVariant(), QString(), weighting, index);
}

} // namespace

// The class has no fields and the slots build their own documents, so no slot depends on the order
// in which Qt Test runs them. A _data slot must keep the exact name of its partner plus the
// suffix, or the partner finds no columns to fetch.
class TestGuestBulkEdits : public QObject
{
    Q_OBJECT
private slots:
    void customFieldChecks_data();
    void customFieldChecks();
    void deletingAFieldRenumbersValues();
    void carryOverFollowsIndexNotPosition();
    void unchangedListIsRecognised();
    void newFieldsAndShortenedSelections();
    void shortenedSelectionKeepsValueInList_data();
    void shortenedSelectionKeepsValueInList();
    void mostCommonIsFirstOfEquals_data();
    void mostCommonIsFirstOfEquals();
    void menuAndComboChoices();
    void offeredGroups();
    void replaceChecksAndMessages_data();
    void replaceChecksAndMessages();
    void runawayRegexMatchesNothing();
    void budgetEstimate();
    void budgetRoundingAndWideCosts();
    void sortLevels();
    void propertyChoiceFollowsItsField_data();
    void propertyChoiceFollowsItsField();
};

// An empty expected message means the list is accepted. Row numbers in the messages count from 1,
// so the row at list position 1 is reported as row 2.
void TestGuestBulkEdits::customFieldChecks_data()
{
    QTest::addColumn<QList<MNCustomFieldRow>>("rows");
    QTest::addColumn<QString>("message");
    const int sel = MNGuestProperty::Selection;

    // "A" and "a" may stand side by side because allowed values are compared with case, unlike
    // field names.
    QTest::newRow("valid") << QList<MNCustomFieldRow> { row(0, "Diet"),
                                                        row(1, "Team", sel, { "A", "a" }) }
                           << QString();
    // A name of spaces counts as missing, since names are trimmed before the check.
    QTest::newRow("empty name") << QList<MNCustomFieldRow> { row(0, "Diet"), row(1, "  ") }
                                << "The custom field in row 2 must have a name.";
    // The match with "Gender" ignores case and outer spaces, and the message quotes the name as
    // typed, only trimmed.
    QTest::newRow("built-in name")
            << QList<MNCustomFieldRow> { row(0, " gender ") }
            << "The custom field 'gender' in row 1 has the same name as a built-in property.";
    // The clashing names are not neighbours, so comparing each row with just the next one would
    // miss them. The message quotes the first spelling, 'Diet', not ' DIET '.
    QTest::newRow("clash ignoring case, another name between")
            << QList<MNCustomFieldRow> { row(0, "Diet"), row(1, "Drink"), row(2, " DIET ") }
            << "Two or more custom fields have the same name 'Diet' (custom field names are not "
               "case sensitive).";
    // 31 characters is one over the limit of 30. The second value keeps the rule on at least two
    // values from being the one that fails.
    QTest::newRow("long selection value")
            << QList<MNCustomFieldRow> { row(0, "Team", sel, { QString(31, 'x'), "B" }) }
            << "Allowed selection values must not be longer than 30 characters at row 1.";
    // The blank stands between two good values, so it must be reported itself and not silently
    // dropped to leave a valid pair.
    QTest::newRow("blank selection value")
            << QList<MNCustomFieldRow> { row(0, "Team", sel, { "A", " ", "B" }) }
            << "Allowed selection values must not be empty at row 1.";
    QTest::newRow("single selection value")
            << QList<MNCustomFieldRow> { row(0, "Team", sel, { "A" }) }
            << "The custom field in row 1 must have at least 2 allowed selection values separated "
               "by commas.\ne.g. option1,option2.";
    // The repeated "B" has "A" between its two places, so the check has to look beyond
    // neighbouring values.
    QTest::newRow("duplicate selection value")
            << QList<MNCustomFieldRow> { row(0, "Team", sel, { "B", "A", "B" }) }
            << "The custom field in row 1 has duplicate allowed value 'B'.";
}

void TestGuestBulkEdits::customFieldChecks()
{
    QFETCH(QList<MNCustomFieldRow>, rows);
    QFETCH(QString, message);
    // The built-in names are passed in, so checkRows needs no document.
    const QStringList builtIn { "Title", "Gender", "Meal" };
    QCOMPARE(MNCustomFieldsEdit::checkRows(rows, builtIn), message);
}

// Leaving a field out of the rows deletes it, and the slots after it close up. With slot 1 gone,
// the field in slot 2 gets id 1 and its values move along, so a1, b1, c1 becomes a1, c1.
void TestGuestBulkEdits::deletingAFieldRenumbersValues()
{
    MNDocument doc;
    doc.setCustomFields({ bulkField(0, "A"), bulkField(1, "B"), bulkField(2, "C") }, {}, false);
    MNGuest *ann =
            MNPlanBuilder(doc).guest("Ann", "Smith").customValues({ "a1", "b1", "c1" }).add();
    MNGuest *bob =
            MNPlanBuilder(doc).guest("Bob", "Smith").customValues({ "a2", "b2", "c2" }).add();
    // Must come after the fields and guests are set up. Otherwise needsSaving() below could be
    // true from the setup and would prove nothing about apply.
    markPlanSaved(&doc);

    const QList<MNCustomFieldRow> rows { rowOf(doc.customField(0)), rowOf(doc.customField(2)) };
    const MNCustomFieldsEdit::Result result = MNCustomFieldsEdit::rebuild(doc, rows);
    QVERIFY(!result.unchanged);
    MNCustomFieldsEdit::apply(doc, result);

    QCOMPARE(doc.customFields().size(), 2);
    QCOMPARE(doc.customField(0).id(), 0);
    QCOMPARE(doc.customField(1).id(), 1);
    QCOMPARE(doc.customField(1).name(), QString("C"));
    QCOMPARE(MNCustomValueSlots::of(*ann), (QList<QVariant> { "a1", "c1" }));
    QCOMPARE(MNCustomValueSlots::of(*bob), (QList<QVariant> { "a2", "c2" }));
    QVERIFY(doc.needsSaving());

    // No rows: no values at all.
    MNCustomFieldsEdit::apply(doc, MNCustomFieldsEdit::rebuild(doc, {}));
    QVERIFY(doc.customFields().isEmpty());
    QVERIFY(MNCustomValueSlots::of(*ann).isEmpty());
}

// Rebuild must match rows to old fields by index. Taking index 1 as a list position would find
// "Vegan" and give the renamed field a weighting of 0.25 in place of 3.5.
void TestGuestBulkEdits::carryOverFollowsIndexNotPosition()
{
    // The list order differs from the indexes: "Team" sits first but holds slot 1.
    MNDocument doc;
    MNCustomGuestField team =
            bulkField(1, "Team", MNGuestProperty::Selection, { "Red", "Blue" }, 3.5);
    team.setAffinity(0, 1, MNGuest::NotNextTo);
    MNCustomGuestField vegan = bulkField(0, "Vegan", MNGuestProperty::YesNo, {}, 0.25);
    doc.setCustomFields({ team, vegan }, {}, false);

    QList<MNCustomFieldRow> rows { rowOf(doc.customField(0)), rowOf(doc.customField(1)) };
    // The row keeps index 1, so this counts as a rename of "Team" and not as a deletion plus a new
    // field.
    rows[0].name = "Squad";
    const MNCustomFieldsEdit::Result result = MNCustomFieldsEdit::rebuild(doc, rows);

    QCOMPARE(result.fields.size(), 2);
    const MNCustomGuestField &squad = result.fields.at(0);
    // Ids close gaps left by deleted fields but do not follow the list order. Nothing was deleted
    // here, so the first field in the list still has id 1.
    QCOMPARE(squad.id(), 1);
    QCOMPARE(squad.weighting(), 3.5);
    QCOMPARE(squad.affinity(0, 1), int(MNGuest::NotNextTo));
    QCOMPARE(result.fields.at(1).weighting(), 0.25);
    // Only the field whose name changed is listed, as a pair of old name and new name.
    QCOMPARE(result.renames, (QList<QPair<QString, QString>> { { "Team", "Squad" } }));
}

void TestGuestBulkEdits::unchangedListIsRecognised()
{
    MNDocument doc;
    MNCustomGuestField number(MNGuestProperty::Number, "Points", {}, 500, QString(), 1.0, 0);
    doc.setCustomFields({ number, bulkField(1, "Notes2") }, {}, false);
    MNPlanBuilder(doc).guest("Ann", "Smith").customValues({ 7, "x" }).add();

    QList<MNCustomFieldRow> rows { rowOf(doc.customField(0)), rowOf(doc.customField(1)) };
    QVERIFY(MNCustomFieldsEdit::rebuild(doc, rows).unchanged);
    // A default outside any small range is carried as it is.
    QCOMPARE(MNCustomFieldsEdit::rebuild(doc, rows).fields.at(0).defaultValue().toInt(), 500);

    rows[0].defaultValue = 3;
    QVERIFY(!MNCustomFieldsEdit::rebuild(doc, rows).unchanged);
    // The default is put back first, so that the swap is the only difference left for the next
    // check.
    rows[0].defaultValue = 500;
    // Both rows keep their index and content, yet the new order alone must count as a change.
    std::swap(rows[0], rows[1]);
    QVERIFY(!MNCustomFieldsEdit::rebuild(doc, rows).unchanged);
}

void TestGuestBulkEdits::newFieldsAndShortenedSelections()
{
    const int sel = MNGuestProperty::Selection;
    const QList<QVariant> old { 3, 1, QVariant() };
    // Field 0 shrinks to two values, field 1 stays, new field 4 (an index
    // after a deleted new one) gets its default; slot 2 was never stored.
    const QList<MNCustomFieldRow> rows { row(0, "Team", sel, { "A", "B" }),
                                         row(1, "Seat", sel, { "X", "Y", "Z" }),
                                         row(4, "New", MNGuestProperty::Text, {}, "dflt") };
    // Position 3 is past the end of { "A", "B" } and becomes the last one, 1. Position 1 still
    // fits the three seats and stays. The row with index 4 lands in slot 2, because the result has
    // no gaps.
    QCOMPARE(MNCustomFieldsEdit::rebuildValues(old, 2, rows), (QList<QVariant> { 1, 1, "dflt" }));
    // An unset Selection stays unset.
    QCOMPARE(MNCustomFieldsEdit::rebuildValues({ QVariant(), 2 }, 2, rows).at(0), QVariant());
}

// A held position becomes the smaller of itself and kept - 1. With 3 held and 2 values kept, the
// result is 1, the position of "B".
void TestGuestBulkEdits::shortenedSelectionKeepsValueInList_data()
{
    QTest::addColumn<QVariant>("held");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QVariant>("result");

    // Positions in a list of four values A, B, C, D cut to its first kept values.
    QTest::newRow("4 cut to 2, on the 3rd") << QVariant(2) << 2 << QVariant(1);
    QTest::newRow("4 cut to 2, on the 4th") << QVariant(3) << 2 << QVariant(1);
    QTest::newRow("4 cut to 2, on the 2nd") << QVariant(1) << 2 << QVariant(1);
    QTest::newRow("4 cut to 2, on the 1st") << QVariant(0) << 2 << QVariant(0);
    QTest::newRow("4 cut to 3, on the 4th") << QVariant(3) << 3 << QVariant(2);
    QTest::newRow("4 cut to 3, on the 3rd") << QVariant(2) << 3 << QVariant(2);
    QTest::newRow("4 kept, on the 4th") << QVariant(3) << 4 << QVariant(3);
    // An invalid QVariant converts to 0, so treating it as a number would wrongly choose "A" for a
    // guest with no choice.
    QTest::newRow("unset stays unset") << QVariant() << 2 << QVariant();
}

// Runs the same cut twice: on bare value lists through rebuildValues, then on a real plan through
// rebuild and apply, where the stored position must also give the right text.
void TestGuestBulkEdits::shortenedSelectionKeepsValueInList()
{
    QFETCH(QVariant, held);
    QFETCH(int, kept);
    QFETCH(QVariant, result);
    const int sel = MNGuestProperty::Selection;
    const QStringList values = QStringList { "A", "B", "C", "D" }.mid(0, kept);

    // As the only field, and as the second of two fields cut alike, whose
    // slot differs from its place in the list.
    const QList<MNCustomFieldRow> alone { row(0, "Team", sel, values) };
    QCOMPARE(MNCustomFieldsEdit::rebuildValues({ held }, 1, alone), (QList<QVariant> { result }));
    const QList<MNCustomFieldRow> two { row(1, "Team", sel, values), row(0, "Side", sel, values) };
    QCOMPARE(MNCustomFieldsEdit::rebuildValues({ held, held }, 2, two),
             (QList<QVariant> { result, result }));

    // Through the plan: the guest's stored position names one of the values.
    MNDocument doc;
    // The field has a default of 0, which is "A". In the unset case this shows that a default is
    // not filled in for a guest who already exists when the list is cut.
    doc.setCustomFields({ MNCustomGuestField(sel, "Team", { "A", "B", "C", "D" }, 0, QString(), 1.0,
                                             0) },
                        {}, false);
    MNGuest *ann = MNPlanBuilder(doc).guest("Ann", "Smith").customValues({ held }).add();
    QList<MNCustomFieldRow> rows { rowOf(doc.customField(0)) };
    rows[0].allowedValues = values;
    MNCustomFieldsEdit::apply(doc, MNCustomFieldsEdit::rebuild(doc, rows));
    QCOMPARE(ann->customValue(doc.customField(0)), result);
    // The validity test is needed because toInt() on an unset value gives 0, and the expected text
    // would then be "A" instead of empty.
    QCOMPARE(doc.customValueText(ann, doc.customField(0), false),
             result.isValid() ? values.at(result.toInt()) : QString());
}

// The highest count wins, and a tie goes to the value that sorts first by character code, whatever
// the order of the guests.
void TestGuestBulkEdits::mostCommonIsFirstOfEquals_data()
{
    QTest::addColumn<QStringList>("meals");
    QTest::addColumn<QString>("mostCommon");

    QTest::newRow("two equals, the later first") << QStringList { "Fish", "Beef" } << "Beef";
    // Fish and Beef both occur twice and Veal once. Fish is met first, yet Beef wins the tie
    // because it sorts earlier.
    QTest::newRow("two equals after a single")
            << QStringList { "Veal", "Fish", "Beef", "Fish", "Beef" } << "Beef";
    QTest::newRow("three equals") << QStringList { "Cod", "Lamb", "Beef" } << "Beef";
    // 'F' has a lower character code than 'b', so a sort that ignored case would give the other
    // answer.
    QTest::newRow("capitals sort first") << QStringList { "beef", "Fish" } << "Fish";
    // An unset meal takes part as an empty string, which sorts before any text.
    QTest::newRow("none set sorts first") << QStringList { "Fish", "" } << "";
    QTest::newRow("more beats order") << QStringList { "Beef", "Fish", "Fish" } << "Fish";
    QTest::newRow("all the same") << QStringList { "Fish", "Fish" } << "Fish";
}

void TestGuestBulkEdits::mostCommonIsFirstOfEquals()
{
    QFETCH(QStringList, meals);
    QFETCH(QString, mostCommon);
    MNDocument doc;
    QList<MNGuest *> guests;
    for (const QString &meal : meals)
        guests << MNPlanBuilder(doc).guest("G", QString::number(guests.size())).meal(meal).add();
    const MNGuestProperty *property = doc.guestPropertyById(MNGuestProperty::MealId);
    QVERIFY(property);
    const MNMultiEdit::ValueSummary summary = MNMultiEdit::summarize(doc, guests, *property);
    QCOMPARE(summary.mostCommon, mostCommon);
    // The expected flag comes from the number of distinct meals. The empty string is one of them,
    // so "Fish" together with "" does vary.
    QCOMPARE(summary.varies, QSet<QString>(meals.cbegin(), meals.cend()).size() > 1);
}

void TestGuestBulkEdits::menuAndComboChoices()
{
    QStringList titles;
    for (const char *t :
         { "Mr", "Mrs", "Dr", "...", "", "Ms", "Prof", "Sir", "Dame", "Rev", "Lord", "Lady" })
        titles << t;
    // "Lord" and "Lady" come last in the input and are cut before sorting; sorting first would
    // have kept them. The empty entry and "..." are held back from the sort and close the menu.
    QCOMPARE(MNMultiEdit::menuChoices(titles),
             (QStringList { "Dame", "Dr", "Mr", "Mrs", "Ms", "Prof", "Rev", "Sir", "", "..." }));

    QStringList many;
    for (int i = 0; i < 60; ++i)
        many << QString::number(100 + i);
    const QStringList combo = MNMultiEdit::comboChoices(many, { "099", "100" });
    // The two lists hold 61 distinct values, since "100" is in both. They are cut to 50, and the
    // empty choice at the end makes 51.
    QCOMPARE(combo.size(), 51);
    QCOMPARE(combo.first(), QString("099"));
    QCOMPARE(combo.last(), QString());

    QCOMPARE(MNMultiEdit::guestsLabel({ "Ann" }), QString("1 guest selected:\nAnn"));
    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve << QStringLiteral("G%1").arg(i);
    const QStringList lines = MNMultiEdit::guestsLabel(twelve).split('\n');
    QCOMPARE(lines.first(), QString("12 guests selected:"));
    // One heading, nine names and one closing line make 11. The closing line stands for the guests
    // not named, 12 - 9 = 3.
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines.at(9), QString("G9"));
    QVERIFY(lines.at(10).contains("3"));
}

// A group is left out as soon as one selected guest is in it: Alpha is not offered although Bob
// could still move there. Once the selected guests cover all four groups, nothing is left to
// offer.
void TestGuestBulkEdits::offeredGroups()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNGroup *g10 = plan.group("Group 10");
    MNGroup *g2 = plan.group("Group 2");
    MNGroup *a = plan.group("Alpha");
    MNGroup *b = plan.group("Beta");
    MNGuest *ann = plan.guest("Ann", "A").group(a).add();
    MNGuest *bob = plan.guest("Bob", "B").group(b).add();
    // "Group 2" comes before "Group 10" although it was added later, so numbers in names are
    // compared by value. A plain text sort would put "Group 10" first.
    QCOMPARE(MNMultiEdit::offeredGroups(doc, { ann, bob }), (QList<MNGroup *> { g2, g10 }));
    MNGuest *cy = plan.guest("Cy", "C").group(g2).add();
    MNGuest *di = plan.guest("Di", "D").group(g10).add();
    QVERIFY(MNMultiEdit::offeredGroups(doc, { ann, bob, cy, di }).isEmpty());
}

void TestGuestBulkEdits::replaceChecksAndMessages_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("with");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("message");
    // Both the text and the property boxes are missing here, and the message about the text comes
    // first.
    QTest::newRow("nothing typed") << 0 << ""
                                   << "" << false << "Type text in 'Replace'.";
    QTest::newRow("no box") << 0 << "a"
                            << "" << false << "Check one or more properties.";
    // Mode 2 does not look at the text to find, so only the missing replacement is reported.
    QTest::newRow("empty mode without with") << 2 << "ignored"
                                             << "" << true << "Type text in 'With'.";
    QTest::newRow("regex without pattern") << 3 << ""
                                           << "x" << true << "Type text in 'Replace'.";
    // A single space counts as typed text and must not be trimmed away. The replacement may be
    // empty in this mode, which removes the text that is found.
    QTest::newRow("spaces pass") << 1 << " "
                                 << "" << true << "";
}

void TestGuestBulkEdits::replaceChecksAndMessages()
{
    QFETCH(int, mode);
    QFETCH(QString, find);
    QFETCH(QString, with);
    QFETCH(bool, checked);
    QFETCH(QString, message);
    QCOMPARE(MNReplaceRules::inputError(mode, find, with, checked), message);

    // The arguments are replacements, guests, groups and tables. The group count of 0 is left out
    // of the sentence, and a count of 1 gets the singular.
    QCOMPARE(MNReplaceRules::previewMessage(3, 2, 0, 1),
             QString("Click 'Apply' or 'OK' to make 3 replacements in 2 guests, 1 table:"));
    QCOMPARE(MNReplaceRules::previewMessage(0, 0, 0, 0), QString("No matches"));
    QCOMPARE(MNReplaceRules::resultMessage(2, 1, 1, 0),
             QString("2 replacements made in: 1 guest, 1 group"));
    QCOMPARE(MNReplaceRules::changesText("Changes preview", {}),
             QString("Changes preview:\nNo changes"));
}

void TestGuestBulkEdits::runawayRegexMatchesNothing()
{
    // Nested repeats on a near-miss run into the engine's match limit: that
    // value matches nothing, and the walk stops trying the pattern instead of
    // paying the limit on every value.
    const QString pattern = "^(\\w+\\s?)*$";
    // The "!" matches neither \w nor \s, so the pattern fails only at the very end. The engine
    // then tries other ways to split the 40 letters into runs, and their number doubles with each
    // letter.
    const QString runaway = QString(40, QLatin1Char('a')) + "!";
    MNDocument doc;
    QString value = runaway;
    QMap<QString, int> record;
    QVERIFY(!doc.replaceInText(true, value, pattern, "x", Qt::CaseSensitive,
                               MNDocument::ReplaceRegExp, "guest notes", record));
    QCOMPARE(value, runaway);

    for (int i = 0; i < 200; ++i)
        MNPlanBuilder(doc).guest("G", QString::number(i)).notes(runaway).add();
    int guests = 0;
    int groups = 0;
    int tables = 0;
    QElapsedTimer timer;
    // Started after the guests are added, so that only the walk over their notes is timed.
    timer.start();
    const int replaced =
            doc.replaceText(false, pattern, "x", Qt::CaseSensitive, MNDocument::ReplaceRegExp,
                            false, false, false, false, false, false, false, false, true, false,
                            false, false, false, false, {}, guests, groups, tables, record);
    QCOMPARE(replaced, 0);
    QVERIFY(record.isEmpty());
    // 200 values at the full limit each would take many seconds.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
}

// The expected total is 10 accepted + 4 × 0.75 + 2 × 0.75 sent + 3 × 0.5 unset + 1 arrived = 17.
// The chances are percentages by reply state, and the declined guest adds 0.
void TestGuestBulkEdits::budgetEstimate()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    for (int i = 0; i < 10; ++i)
        plan.guest("A", QString::number(i)).rsvp(MNGuest::RsvpAccepted).add();
    for (int i = 0; i < 4; ++i)
        plan.guest("S", QString::number(i)).rsvp(MNGuest::RsvpSent).add();
    for (int i = 0; i < 2; ++i)
        plan.guest("C", QString::number(i)).rsvp(MNGuest::RsvpSent).age(MNGuest::Child).add();
    for (int i = 0; i < 3; ++i)
        plan.guest("U", QString::number(i)).add();
    plan.guest("D", "x").rsvp(MNGuest::RsvpDeclined).add();
    plan.guest("Z", "arrived").rsvp(MNGuest::RsvpArrived).age(MNGuest::Child).add();

    // unset, accepted, sent, declined, cancelled
    QList<int> chances { 50, 100, 75, 0, 0 };
    MNAttendanceEstimate estimate = MNBudget::estimate(doc, chances);
    // The arrived child always counts.
    QCOMPARE(estimate.total, 17.0);
    // 14.5 adults and 2.5 children of 17: the parts add up to the total.
    QCOMPARE(MNBudget::attendanceText(estimate), QString("17 ( 15 adults, 2 children )"));
    // The cost uses the rounded counts shown in the text, 1000 + 750 + 50 = 1800. The unrounded
    // 14.5 and 2.5 would give 1787.5, which would not agree with the numbers on view.
    QCOMPARE(MNBudget::estimatedCost(1000, 50, 25, estimate), qint64(1000 + 50 * 15 + 25 * 2));

    doc.deleteGuests({ doc.guestList().last() }, false, false);
    estimate = MNBudget::estimate(doc, chances);
    // Without the arrived child, 14.5 adults and 1.5 children make 16. The adults round up to 15
    // and the children get the remainder, 1.
    QCOMPARE(MNBudget::attendanceText(estimate), QString("16 ( 15 adults, 1 children )"));
    QCOMPARE(MNBudget::estimatedCost(1000, 50, 25, estimate), qint64(1775));

    chances[0] = 0;
    // The three guests without a reply now add nothing, so the adults fall from 14.5 to 13.
    QCOMPARE(MNBudget::estimate(doc, chances).adults, 13.0);
}

void TestGuestBulkEdits::budgetRoundingAndWideCosts()
{
    // Halves round up, so 2.5 gives 3.
    QCOMPARE(MNBudget::roundedCount(2.5), qint64(3));
    QCOMPARE(MNBudget::roundedCount(2.49), qint64(2));
    // Halves on both parts: the total is kept and the parts add up to it.
    const MNAttendanceEstimate halves { 1575, 1310.5, 264.5 };
    // 1310.5 rounds up to 1311 and the children are 1575 - 1311 = 264. Rounding both parts on
    // their own would give 1311 + 265, one more than the total.
    QCOMPARE(MNBudget::attendanceText(halves), QString("1575 ( 1311 adults, 264 children )"));
    QCOMPARE(MNBudget::estimatedCost(0, 1, 1000, halves), qint64(1311 + 264 * 1000));
    const MNAttendanceEstimate childrenOnly { 0.5, 0, 0.5 };
    // The total of 0.5 rounds to 1 and the adults to 0, so the remainder makes one child.
    QCOMPARE(MNBudget::attendanceText(childrenOnly), QString("1 ( 0 adults, 1 children )"));
    // 5000 adults plus the fixed cost come to 999999999 × 5001, about 5 × 10^12. That is far
    // beyond 32 bits, so the sum has to be done in 64 bits, as must the expected value.
    MNAttendanceEstimate many { 5000, 5000, 0 };
    QCOMPARE(MNBudget::estimatedCost(999999999, 999999999, 999999999, many),
             qint64(999999999) * 5001);
}

void TestGuestBulkEdits::sortLevels()
{
    // A new level starts on column 4, or on the last column when there are fewer than five. With 3
    // columns that is column 2.
    QCOMPARE(MNSortLevels::newLevelColumn(17), 4);
    QCOMPARE(MNSortLevels::newLevelColumn(3), 2);
    // With 3 columns the valid numbers are 0 to 2, so the levels on -1 and 3 are dropped. The
    // second number of the remaining pair is carried along as it is.
    QCOMPARE(MNSortLevels::validLevels({ { -1, 0 }, { 2, 1 }, { 3, 0 } }, 3),
             (QList<QPair<int, int>> { { 2, 1 } }));
    QCOMPARE(MNSortLevels::hintText({}), QString("<i>No sorting.</i>"));
    QCOMPARE(MNSortLevels::hintText({ "Last", "First" }),
             QString("<i>Sort by: 'Last' then 'First'.</i>"));
    // Only three names are spelled out. The four dots are an ellipsis followed by the full stop of
    // the sentence.
    QCOMPARE(MNSortLevels::hintText({ "A", "B", "C", "D" }),
             QString("<i>Sort by: 'A' then 'B' then 'C' then ....</i>"));
    // The result is the position of the repeat, not of its first occurrence, and -1 when there is
    // none. Names that differ only in case count as different here.
    QCOMPARE(MNSortLevels::firstRepeatedColumn({ "Last", "First", "Last" }), 2);
    QCOMPARE(MNSortLevels::firstRepeatedColumn({ "Last", "last" }), -1);
    QCOMPARE(MNSortLevels::repeatedColumnMessage("Last"),
             QString("'Last' is being sorted more than once. Delete the duplicate sort criteria "
                     "and try again."));
}

// The class is declared in a .cpp file, so its moc output has to be included after the
// declaration. The two methods below are declared in the class and can be defined after this
// point.
MN_TEST_GUILESS_MAIN(TestGuestBulkEdits)
#include "tst_guestbulkedits.moc"

void TestGuestBulkEdits::propertyChoiceFollowsItsField_data()
{
    // Edits of the list "A", "B", "C" with "B" chosen: the rows as left by the
    // user (by the name they had), and where "B" stands afterwards.
    QTest::addColumn<QStringList>("order");
    // An empty string means that "B" keeps its name.
    QTest::addColumn<QString>("renameB");
    // The place in the list after the edits, not the slot id, or -1 when the field is gone.
    QTest::addColumn<int>("position");
    QTest::newRow("unchanged") << QStringList { "A", "B", "C" } << QString() << 1;
    QTest::newRow("up") << QStringList { "B", "A", "C" } << QString() << 0;
    QTest::newRow("down") << QStringList { "A", "C", "B" } << QString() << 2;
    QTest::newRow("another deleted") << QStringList { "B", "C" } << QString() << 0;
    // "D" is not an existing field, so it becomes a new row. The list has three entries again, so
    // its length alone does not show that a field was deleted.
    QTest::newRow("another deleted, one added") << QStringList { "B", "C", "D" } << QString() << 0;
    QTest::newRow("renamed") << QStringList { "A", "B", "C" } << QString("Bee") << 1;
    QTest::newRow("deleted") << QStringList { "A", "C" } << QString() << -1;
}

// The choice is made once, before the edits, and is never updated. It must still find its field in
// the edited plan and in a copy of it, through moves, renames and deletions of other fields.
void TestGuestBulkEdits::propertyChoiceFollowsItsField()
{
    QFETCH(QStringList, order);
    QFETCH(QString, renameB);
    QFETCH(int, position);

    MNDocument doc;
    doc.setCustomFields({ bulkField(0, "A"), bulkField(1, "B"), bulkField(2, "C") }, {}, false);
    const MNPropertyChoice chosen = MNPropertyChoice::fieldAt(&doc, 1);
    const MNPropertyChoice gender = MNPropertyChoice::builtIn(MNGuestProperty::GenderId);
    QCOMPARE(chosen, MNPropertyChoice::of(&doc, doc.customField(1)));

    QList<MNCustomFieldRow> rows;
    // New rows are numbered from 3, past the existing ids 0 to 2, so none of them can be taken for
    // an old field.
    int next = doc.customFields().size();
    for (const QString &name : order) {
        const MNCustomGuestField *field = nullptr;
        for (const MNCustomGuestField &f : doc.customFields())
            if (f.name() == name)
                field = &f;
        MNCustomFieldRow r = field ? rowOf(*field) : row(next++, name);
        // Only the name changes. The row keeps the index from rowOf, which is what ties it to the
        // old field.
        if (name == "B" && !renameB.isEmpty())
            r.name = renameB;
        rows << r;
    }
    MNCustomFieldsEdit::apply(doc, MNCustomFieldsEdit::rebuild(doc, rows));
    // An undo step copies the plan back whole.
    const MNDocument copy(doc);

    // The cast gives both list elements the same pointer type; a braced list of mixed types would
    // not compile here.
    for (const MNDocument *plan : { static_cast<const MNDocument *>(&doc), &copy }) {
        QCOMPARE(chosen.fieldPosition(plan), position);
        QCOMPARE(chosen.isIn(plan), position >= 0);
        if (position >= 0) {
            // Compares addresses, so the field found must belong to the plan that was asked and
            // not to the other copy.
            QCOMPARE(chosen.findField(plan), &plan->customField(position));
            QCOMPARE(chosen.find(plan)->name(), renameB.isEmpty() ? QString("B") : renameB);
        } else {
            QVERIFY(!chosen.findField(plan));
        }
        // A built-in property is not affected by edits to the custom fields, and it has no custom
        // field to return.
        QCOMPARE(gender.find(plan)->id(), int(MNGuestProperty::GenderId));
        QVERIFY(!gender.findField(plan));
    }
    QVERIFY(MNPropertyChoice().isNone());
    // A position past the end gives an empty choice, the same as a default-constructed one.
    QVERIFY(MNPropertyChoice::fieldAt(&doc, 7).isNone());
}
