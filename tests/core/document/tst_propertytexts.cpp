/*
 * Checks how a document turns the properties of a guest into texts and values, and how it lists,
 * finds and names those properties. Built-in properties have negative ids and custom fields have
 * ids from 0 up, and much of the code tests where a lookup goes by id, by name or by position in
 * the list. Tests set the custom fields before adding guests, because values are passed in field
 * order. The settings matter as well: they supply the user's own terms for fixed words and the
 * default format of display names. Both settings and document are made anew for each test or data
 * row.
 */
#include "mncontact.h"
#include "mndocument.h"
#include "mngradient.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnpartialgroup.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QLocale>
#include <QPixmap>
#include <QtTest>

#include <memory>

namespace {

// The values in customValues are matched to the document's fields by position, so the fields have
// to be set beforehand. The display name is first and last name with a blank between them, which
// leaves a trailing blank if the last name is empty.
MNGuest *addTextGuest(MNDocument &doc, const QString &first, const QString &last,
                      const QList<QVariant> &customValues = {}, MNGroup *group = nullptr)
{
    return MNPlanBuilder(doc)
            .guest(first, last)
            .displayName(first + QLatin1Char(' ') + last)
            .customValues(customValues)
            .group(group)
            .add();
}

// The shape is a parameter because the table property is checked for a seat row as well as for a
// round table.
MNTable *addTextTable(MNDocument &doc, int shape, const QString &name, int seats)
{
    return MNPlanBuilder(doc).table(name, seats).shape(shape).at(500, 500).add();
}

// Here index is the id of the field. It mostly equals the position in the list, but
// customFieldDefaults() makes the two differ on purpose.
MNCustomGuestField textField(int type, const QString &name, int index,
                             const QStringList &allowed = {}, const QVariant &defaultValue = {})
{
    return MNCustomGuestField(type, name, allowed, defaultValue, QString(), 1.0, index);
}

// Name and type are deliberately meaningless. A negative id alone must be enough to find the
// built-in property, whatever else the object says.
MNGuestProperty builtIn(int id)
{
    return MNGuestProperty(QStringLiteral("any"), id, MNGuestProperty::Text);
}

// Keeps the order, so listings are compared by sequence too.
QStringList namesOf(const QList<const MNGuestProperty *> &properties)
{
    QStringList names;
    for (const MNGuestProperty *property : properties)
        names << property->name();
    return names;
}

// A picture of one plain colour, small unless a size is given. It stands for a user's own picture,
// in contrast to the default ones.
MNPixmap filledTextPicture(const QColor &colour, const QString &name, int size = 10)
{
    QPixmap pixmap(size, size);
    pixmap.fill(colour);
    return MNPixmap(pixmap, name, QStringLiteral("PNG"));
}

// The registry in its order.
const QStringList RegistryNames { "Anon",         "Title",      "First name(s)", "Last name(s)",
                                  "Display name", "Suffix",     "Gender",        "Age",
                                  "Meal",         "Special",    "Notes",         "VIP",
                                  "RSVP",         "Group",      "Table",         "Locked",
                                  "Work phone",   "Home phone", "Mobile",        "Email" };

} // namespace

// Most tests are pairs of a _data slot and the slot that runs once per row. What a row sets up
// cannot reach the next one, because init() replaces the document.
class tst_PropertyTexts : public QObject
{
    Q_OBJECT

private slots:
    // Texts such as "12.50" are compared literally, so the decimal point must not follow the
    // regional settings of the machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init()
    {
        m_settings = std::make_unique<MNTestSettings>();
        m_doc = std::make_unique<MNDocument>();
    }
    void cleanup()
    {
        // The document goes first, as long as the settings it was created under still exist.
        m_doc.reset();
        m_settings.reset();
    }

    void builtInProperties_data();
    void builtInProperties();
    void fixedWordsFollowTheTerms();
    void missingGroupSeatOrGuest();
    void customValueTexts_data();
    void customValueTexts();
    void customFieldsFoundByName();
    void customFieldSummary_data();
    void customFieldSummary();
    void customFieldDefaults();
    void customFieldAccess();
    void displayNames();
    void guestImageChoices();
    void listingProperties_data();
    void listingProperties();
    void findingProperties();
    void uniquePropertyName_data();
    void uniquePropertyName();

private:
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
};

// Each row holds an id, the text to show and the raw value behind it. The rows describe the one
// guest that builtInProperties() creates, so the two functions have to be changed together.
void tst_PropertyTexts::builtInProperties_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value");

    const auto row = [](const char *name, int id, const QString &text, const QVariant &value) {
        QTest::newRow(name) << id << text << value;
    };
    // For properties holding free text, where the value is the text itself. Coded properties use
    // row() directly, since their value is a code or a bool and the text a word for it.
    const auto same = [&row](const char *name, int id, const QString &text) {
        row(name, id, text, text);
    };
    same("title", -1, QStringLiteral("Dr"));
    same("first name", -2, QStringLiteral("Ann"));
    // The particle "van" belongs to the last name and stays in front of it.
    same("last name keeps particles", -3, QStringLiteral("van Dyke"));
    same("display name", -4, QStringLiteral("Dr Ann van Dyke Jr"));
    // The value is the gender code, the text its word. Age and RSVP follow the same pattern.
    row("gender", -5, QStringLiteral("Female"), MNGuest::Female);
    row("age", -6, QStringLiteral("Child"), MNGuest::Child);
    same("meal", -7, QStringLiteral("Fish,Cake"));
    same("special", -8, QStringLiteral("Nuts"));
    same("notes keep their lines", -9, QStringLiteral("line one\nline two"));
    row("vip", -10, QStringLiteral("Yes"), true);
    row("rsvp", -11, QStringLiteral("Accepted"), MNGuest::RsvpAccepted);
    same("group", -12, QStringLiteral("Dyke family"));
    same("table", -13, QStringLiteral("Top table"));
    same("suffix", -14, QStringLiteral("Jr"));
    row("anonymous", -15, QStringLiteral("No"), false);
    row("locked", -16, QStringLiteral("Yes"), true);
    same("work phone", -18, QStringLiteral("111"));
    same("home phone", -19, QStringLiteral("222"));
    same("mobile", -20, QStringLiteral("333"));
    same("email", -21, QStringLiteral("ann@example.org"));
    // The ids have a gap between -16 and -18. An unused id gives an empty text and an invalid
    // value, the same as an id far outside the range.
    row("no property -17", -17, QString(), QVariant());
    row("unknown id", -999, QString(), QVariant());
}

// Looks up each property twice: through a bare object that has just the right id, and through the
// registry entry with its real name and type. Both must give the same text.
void tst_PropertyTexts::builtInProperties()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(QVariant, value);

    MNGroup *group =
            m_doc->addGroup(QString(), MNGroupContact(), QStringLiteral("Dyke family"), QString());
    // Gives each property its own distinct content, so a mix-up between two ids shows up as a
    // wrong text.
    MNGuest *guest = m_doc->addGuest(
            QString(), false, QStringLiteral("Dr Ann van Dyke Jr"), QStringLiteral("Dr"),
            QStringLiteral("Ann"), QStringLiteral("van Dyke"), QStringLiteral("Jr"),
            QStringLiteral("Fish,Cake"), MNGuest::Female, MNGuest::Child, true,
            QStringLiteral("line one\nline two"), MNPixmap(), true, MNGuest::RsvpAccepted,
            QStringLiteral("Nuts"),
            MNGuestContact(QStringLiteral("111"), QStringLiteral("222"), QStringLiteral("333"),
                           QStringLiteral("ann@example.org")),
            {}, group, false);
    MNTable *table = addTextTable(*m_doc, MNTable::Circular, QStringLiteral("Top table"), 8);
    // The table property is read from the seat, so the guest has to be seated before the
    // comparisons. The row for id -13 would otherwise be empty.
    m_doc->setOccupant(table, 3, guest);

    QCOMPARE(m_doc->guestPropertyText(guest, builtIn(id), false), text);
    QCOMPARE(m_doc->guestPropertyValue(guest, builtIn(id)), value);
    // The lookup returns null for -17 and -999, and this second check is then skipped for them.
    if (const MNGuestProperty *entry = m_doc->guestPropertyById(id))
        QCOMPARE(m_doc->guestPropertyText(guest, *entry, false), text);
}

// The last argument chooses between the user's terms and the standard words. It applies to words
// the program supplies itself, such as Yes, Unset or Male, and must leave typed text alone.
void tst_PropertyTexts::fixedWordsFollowTheTerms()
{
    MNUserSettings *settings = m_settings->store();
    settings->setTerm(QStringLiteral("Yes"), QStringLiteral("Aye"));
    settings->setTerm(QStringLiteral("Unset"), QStringLiteral("Pending"));
    settings->setTerm(QStringLiteral("Male"), QStringLiteral("Gent"));
    m_doc->setCustomFields({ textField(MNGuestProperty::YesNo, QStringLiteral("Flag"), 0) }, {},
                           false);

    // First and last name are spelled exactly like two of the replaced terms. Translating the
    // finished text, whatever its source, would turn them into "Aye" and "Gent".
    MNGuest *guest = addTextGuest(*m_doc, QStringLiteral("Yes"), QStringLiteral("Male"), { true });
    guest->setVip(true);
    guest->setGender(MNGuest::Male);

    const MNGuestProperty vip = builtIn(-10);
    // The same property read both ways: the term set by the user, then the standard word.
    QCOMPARE(m_doc->guestPropertyText(guest, vip, true), QStringLiteral("Aye"));
    QCOMPARE(m_doc->guestPropertyText(guest, vip, false), QStringLiteral("Yes"));
    // An unset RSVP has a word of its own, never an empty text.
    QCOMPARE(m_doc->guestPropertyText(guest, builtIn(-11), false), QStringLiteral("Unset"));
    QCOMPARE(m_doc->guestPropertyText(guest, builtIn(-11), true), QStringLiteral("Pending"));
    QCOMPARE(m_doc->guestPropertyText(guest, builtIn(-5), true), QStringLiteral("Gent"));
    // Yes/no custom fields use the same term as the built-in flags.
    QCOMPARE(m_doc->customValueText(guest, m_doc->customField(0), true), QStringLiteral("Aye"));
    QCOMPARE(m_doc->customValueText(guest, m_doc->customField(0), false), QStringLiteral("Yes"));

    // What the user typed is never replaced.
    QCOMPARE(m_doc->guestPropertyText(guest, builtIn(-2), true), QStringLiteral("Yes"));
    QCOMPARE(m_doc->guestPropertyText(guest, builtIn(-3), true), QStringLiteral("Male"));
}

// Covers the cases without anything to read: a guest with no group or seat, codes out of range,
// and no guest at all. Each must give a defined result.
void tst_PropertyTexts::missingGroupSeatOrGuest()
{
    MNTable *row = addTextTable(*m_doc, MNTable::SeatRow, QStringLiteral("Row A"), 6);
    MNGuest *loner = addTextGuest(*m_doc, QStringLiteral("Lone"), QStringLiteral("Guest"));

    // Group and table: the text is empty and the value invalid, so a caller can tell "none" from a
    // name that happens to be blank.
    for (const int id : { -12, -13 }) {
        QCOMPARE(m_doc->guestPropertyText(loner, builtIn(id), false), QString());
        QVERIFY(!m_doc->guestPropertyValue(loner, builtIn(id)).isValid());
    }

    m_doc->setOccupant(row, 2, loner);
    // For a seat in a row the property gives the name of the row, just as it gives the name of a
    // table.
    QCOMPARE(m_doc->guestPropertyText(loner, builtIn(-13), false), QStringLiteral("Row A"));
    QCOMPARE(m_doc->guestPropertyValue(loner, builtIn(-13)), QVariant(QStringLiteral("Row A")));

    // A damaged RSVP code is taken as unset.
    MNGuest *odd = m_doc->addGuest(QString(), false, QStringLiteral("Odd"), QString(),
                                   QStringLiteral("Odd"), QString(), QString(), QString(), 7, 9,
                                   false, QString(), MNPixmap(), false, 42, QString(),
                                   MNGuestContact(), {}, nullptr, false);
    QCOMPARE(m_doc->guestPropertyText(odd, builtIn(-11), false), QStringLiteral("Unset"));
    // The value is corrected too, not just the text: the stored 42 is read as 0. Callers can
    // compare the result with the RSVP codes directly.
    QCOMPARE(m_doc->guestPropertyValue(odd, builtIn(-11)), QVariant(0));
    // The gender code 7 is likewise outside the range and is shown as undefined.
    QCOMPARE(m_doc->guestPropertyText(odd, builtIn(-5), false), QStringLiteral("Undefined"));

    m_doc->setCustomFields({ textField(MNGuestProperty::Text, QStringLiteral("Note"), 0) }, {},
                           false);
    // The ids cover different ways of reading: plain text (-1), a code (-5), a flag (-10) and a
    // lookup through the seat (-13). Flag and code must not fall back to "No" or "Undefined" when
    // there is no guest.
    for (const int id : { -1, -5, -10, -13 }) {
        QCOMPARE(m_doc->guestPropertyText(nullptr, builtIn(id), true), QString());
        QVERIFY(!m_doc->guestPropertyValue(nullptr, builtIn(id)).isValid());
    }
    // The remaining functions taking a guest follow the same rule and return an empty text.
    QCOMPARE(m_doc->customValueText(nullptr, m_doc->customField(0), false), QString());
    QCOMPARE(m_doc->formatDisplayName(nullptr, QStringLiteral("{first}"), true), QString());
    QCOMPARE(m_doc->defaultDisplayName(nullptr), QString());
}

// Stored values may have the type of the field or be text, and both forms have to give the same
// kind of result. Several rows check that a bad value gives an empty text and not some other
// option.
void tst_PropertyTexts::customValueTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("allowed");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");

    const QStringList abc { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") };
    const int yesNo = MNGuestProperty::YesNo;
    const int selection = MNGuestProperty::Selection;
    const int currency = MNGuestProperty::Currency;
    QTest::newRow("yes") << yesNo << QStringList() << QVariant(true) << "Yes";
    QTest::newRow("no") << yesNo << QStringList() << QVariant(false) << "No";
    // The text "true" is understood as a yes/no value.
    QTest::newRow("yes stored as text") << yesNo << QStringList() << QVariant("true") << "Yes";
    QTest::newRow("text") << int(MNGuestProperty::Text) << QStringList() << QVariant("Hello, world")
                          << "Hello, world";
    QTest::newRow("number") << int(MNGuestProperty::Number) << QStringList() << QVariant(42)
                            << "42";
    QTest::newRow("number stored as text")
            << int(MNGuestProperty::Number) << QStringList() << QVariant("-17") << "-17";
    // Currency is shown with exactly two decimals, so missing ones are filled up with zeros.
    QTest::newRow("currency one decimal")
            << currency << QStringList() << QVariant("12.5") << "12.50";
    // Extra decimals are rounded, not cut off: 3.456 becomes 3.46, where cutting would give 3.45.
    QTest::newRow("currency three decimals")
            << currency << QStringList() << QVariant("3.456") << "3.46";
    QTest::newRow("currency whole") << currency << QStringList() << QVariant("7") << "7.00";
    // A selection stores the position of the option, counted from 0, so 1 means the second one,
    // "B".
    QTest::newRow("selection") << selection << abc << QVariant(1) << "B";
    QTest::newRow("selection stored as text") << selection << abc << QVariant("2") << "C";
    // With three options the last valid position is 2, so 3 is the first one outside.
    QTest::newRow("selection past the end") << selection << abc << QVariant(3) << "";
    QTest::newRow("selection negative") << selection << abc << QVariant(-1) << "";
    // The text of an option is not accepted as its position. Converting "B" to a number without
    // checking would yield 0 and show "A".
    QTest::newRow("selection not a number") << selection << abc << QVariant("B") << "";
    // The same trap as above: an invalid QVariant converts to 0, yet a missing choice must not
    // appear as the first option.
    QTest::newRow("selection without a value") << selection << abc << QVariant() << "";
    QTest::newRow("tags") << int(MNGuestProperty::Tags) << QStringList() << QVariant("red,blue")
                          << "red,blue";
    // A field of undefined type shows nothing, even if a value is stored.
    QTest::newRow("undefined") << int(MNGuestProperty::Undefined) << QStringList()
                               << QVariant("anything") << "";
}

// Asks for the text in two ways, by the function for custom fields and by the general one for
// properties, which must agree. The text column is the formatted form, while the value is expected
// to come back as stored.
void tst_PropertyTexts::customValueTexts()
{
    QFETCH(int, type);
    QFETCH(QStringList, allowed);
    QFETCH(QVariant, value);
    QFETCH(QString, text);

    // A text field in front, so the field's index is not 0.
    m_doc->setCustomFields({ textField(MNGuestProperty::Text, QStringLiteral("Before"), 0),
                             textField(type, QStringLiteral("Field"), 1, allowed) },
                           {}, false);
    MNGuest *guest = addTextGuest(*m_doc, QStringLiteral("Ann"), QStringLiteral("Smith"),
                                  { QStringLiteral("before"), value });
    // A reference into the document's list of fields. It is taken after the fields are set and
    // used before anything changes them again.
    const MNCustomGuestField &custom = m_doc->customField(1);

    QCOMPARE(m_doc->customValueText(guest, custom, false), text);
    QCOMPARE(m_doc->guestPropertyText(guest, custom, false), text);
    // Values are handed out unformatted: for the currency "3.456" this is what the guest holds and
    // not "3.46".
    QCOMPARE(m_doc->guestPropertyValue(guest, custom), guest->customValue(custom));
}

// The general property functions find custom fields by name. Guests store a value per field, so
// two fields with the same name still hold different values, here "red" and "blue".
void tst_PropertyTexts::customFieldsFoundByName()
{
    m_doc->setCustomFields({ textField(MNGuestProperty::Text, QStringLiteral("Colour"), 0),
                             textField(MNGuestProperty::Text, QStringLiteral("Size"), 1),
                             textField(MNGuestProperty::Text, QStringLiteral("Colour"), 2) },
                           {}, false);
    MNGuest *guest =
            addTextGuest(*m_doc, QStringLiteral("Ann"), QStringLiteral("Smith"),
                         { QStringLiteral("red"), QStringLiteral("L"), QStringLiteral("blue") });

    // The id of the property passed does not matter; the later field of a name wins.
    const MNGuestProperty colour(QStringLiteral("Colour"), 1, MNGuestProperty::Text);
    // The object passed has id 1, which is the field "Size" with the value "L". Getting "blue"
    // proves that the name decides, and that the field at position 2 is preferred to the one at 0.
    QCOMPARE(m_doc->guestPropertyText(guest, colour, false), QStringLiteral("blue"));
    QCOMPARE(m_doc->guestPropertyValue(guest, colour), QVariant(QStringLiteral("blue")));

    // A different case, an unknown name and an empty name. Each comes with id 0, a valid field, so
    // falling back to the id would wrongly give "red".
    for (const char *name : { "colour", "Weight", "" }) {
        const MNGuestProperty other(QString::fromLatin1(name), 0, MNGuestProperty::Text);
        QCOMPARE(m_doc->guestPropertyText(guest, other, false), QString());
        QVERIFY(!m_doc->guestPropertyValue(guest, other).isValid());
    }
}

// Each row lists the values of some guests and the one text that sums them up. Numbers and
// currencies are added, other types are listed with " + " between them and a count such as "x2"
// for repeated values.
void tst_PropertyTexts::customFieldSummary_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("allowed");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("summary");

    // 2 + 0 + 5 = 7: a guest without a number does not spoil the sum.
    QTest::newRow("numbers, a blank counting 0") << int(MNGuestProperty::Number) << QStringList()
                                                 << QVariantList { 2, QVariant(), 5 } << "7";
    // The sum of 4000000000 is above the int limit of 2147483647, although each value is below it.
    QTest::newRow("numbers beyond an int")
            << int(MNGuestProperty::Number) << QStringList()
            << QVariantList { 2000000000, 2000000000 } << "4000000000";
    QTest::newRow("currency") << int(MNGuestProperty::Currency) << QStringList()
                              << QVariantList { "1.25", "2.5", QVariant() } << "3.75";
    // Tags are split at commas and trimmed before counting, so "red" occurs twice. "blue" comes
    // first although it was met second, and a count of one is not written out.
    QTest::newRow("tags") << int(MNGuestProperty::Tags) << QStringList()
                          << QVariantList { "red, blue", "red" } << "blue + red x2";
    // Blanks around "red" are removed, and the empty part as well as the guest without tags add
    // nothing.
    QTest::newRow("tags with blanks") << int(MNGuestProperty::Tags) << QStringList()
                                      << QVariantList { " red ,, green", "" } << "green + red";
    // The order does not depend on the guests: "No" precedes "Yes" although the first guest said
    // yes.
    QTest::newRow("yes/no") << int(MNGuestProperty::YesNo) << QStringList()
                            << QVariantList { true, false, true } << "No + Yes x2";
    // Positions 0, 7, 1 and 0 with two options: A twice, B once, and 7 is skipped because it
    // matches no option.
    QTest::newRow("selection, bad values left out")
            << int(MNGuestProperty::Selection) << QStringList { "A", "B" }
            << QVariantList { 0, 7, 1, 0 } << "A x2 + B";
    QTest::newRow("text, blanks left out") << int(MNGuestProperty::Text) << QStringList()
                                           << QVariantList { "x", "", "y" } << "x + y";
    QTest::newRow("undefined") << int(MNGuestProperty::Undefined) << QStringList()
                               << QVariantList { "x", "y" } << "";
}

// Adds one guest per value and sums up exactly that list of guests. Their names are identical,
// since only the custom value matters.
void tst_PropertyTexts::customFieldSummary()
{
    QFETCH(int, type);
    QFETCH(QStringList, allowed);
    QFETCH(QVariantList, values);
    QFETCH(QString, summary);

    m_doc->setCustomFields({ textField(type, QStringLiteral("Field"), 0, allowed) }, {}, false);
    QList<MNGuest *> guests;
    for (const QVariant &value : values)
        guests << addTextGuest(*m_doc, QStringLiteral("Guest"), QString(), { value });

    // The partial group is built from the guests themselves, so no real group has to exist in the
    // document.
    QCOMPARE(m_doc->customFieldSummary(MNPartialGroup(guests), m_doc->customField(0)), summary);
}

// Separates id from position. The field at position 0 has id 1 and the default "a", the one at
// position 1 has id 0 and the default "b". Code that confuses the two swaps the defaults.
void tst_PropertyTexts::customFieldDefaults()
{
    // Stored out of id order, as an old plan may have them.
    m_doc->setCustomFields({ textField(MNGuestProperty::Text, QStringLiteral("One"), 1, {}, "a"),
                             textField(MNGuestProperty::Text, QStringLiteral("Zero"), 0, {}, "b") },
                           {}, false);
    // Each default under its own field, wherever the field stands.
    const MNCustomValues defaults = m_doc->customFieldDefaults();
    QCOMPARE(defaults.size(), 2);
    // customField() takes a position, so 0 means the field "One" here.
    QCOMPARE(defaults.value(m_doc->customField(0)), QVariant("a"));
    QCOMPARE(defaults.value(m_doc->customField(1)), QVariant("b"));
    QCOMPARE(m_doc->customFieldById(0)->name(), QStringLiteral("Zero"));
    // Looking up by id gives the other field for the same number: id 0 is "Zero" with the default
    // "b".
    QCOMPARE(defaults.value(*m_doc->customFieldById(0)), QVariant("b"));
    QCOMPARE(m_doc->customFieldPosition(0), 1);
    // An id that no field has gives a null pointer, and as a position -1. Callers must check for
    // that before use.
    QVERIFY(!m_doc->customFieldById(2));
    QCOMPARE(m_doc->customFieldPosition(2), -1);

    m_doc->setCustomFields({}, {}, false);
    // Defaults follow the current fields, so nothing of the removed ones is left over.
    QVERIFY(m_doc->customFieldDefaults().isEmpty());
}

// Checks reading and changing fields in place, that a copied document is independent, and what
// happens at positions that do not exist.
void tst_PropertyTexts::customFieldAccess()
{
    m_doc->setCustomFields({ textField(MNGuestProperty::Selection, QStringLiteral("Size"), 0,
                                       { QStringLiteral("S"), QStringLiteral("M") }) },
                           {}, false);
    // Copied before the change below, otherwise there would be no earlier state to compare with.
    MNDocument snapshot(*m_doc);

    // Comparing addresses shows that customField() returns the field in the document's list and
    // not a copy.
    QCOMPARE(&m_doc->customField(0), &m_doc->customFields().at(0));
    // The change goes through the returned reference straight into the document. The copy must not
    // see it, even if both shared their data up to now.
    m_doc->modifiableCustomField(0).appendAllowedValue(QStringLiteral("L"));
    QCOMPARE(m_doc->customField(0).allowedValues().size(), 3);
    // The snapshot keeps the field as it was.
    QCOMPARE(snapshot.customField(0).allowedValues().size(), 2);

    // Positions outside the list are refused, not read past the end.
    QCOMPARE(m_doc->customField(1).type(), int(MNGuestProperty::Undefined));
    // A negative position behaves like one past the end: a field without a name comes back.
    QCOMPARE(m_doc->customField(-1).name(), QString());
    // Writing through a position that does not exist has to be possible without effect. The two
    // checks below show that no field is added and that the existing one gains no option.
    m_doc->modifiableCustomField(4).appendAllowedValue(QStringLiteral("XL"));
    QCOMPARE(m_doc->customFields().size(), 1);
    QCOMPARE(m_doc->customField(0).allowedValues().size(), 3);
}

// Covers names made from a given format and names made from the default format in the settings.
// The two differ in how they treat unknown fields.
void tst_PropertyTexts::displayNames()
{
    m_doc->setCustomFields({ textField(MNGuestProperty::Text, QStringLiteral("Nick"), 0),
                             textField(MNGuestProperty::YesNo, QStringLiteral("Vegan"), 1) },
                           {}, false);
    // The stored display name is just "x", so none of the expected texts can come from it by
    // mistake.
    MNGuest *guest = m_doc->addGuest(
            QString(), false, QStringLiteral("x"), QStringLiteral("Dr"), QStringLiteral("Ann"),
            QStringLiteral("van Dyke"), QStringLiteral("Jr"), QString(), 0, 0, false, QString(),
            MNPixmap(), false, 0, QString(), MNGuestContact(),
            customValuesById(*m_doc, { QStringLiteral("Bunny"), true }), nullptr, false);

    // Custom fields are addressed by their names next to the built-in ones, and the yes/no value
    // appears as its word.
    QCOMPARE(m_doc->formatDisplayName(guest, QStringLiteral("{first} ({Nick}) {last} {Vegan}"),
                                      true),
             QStringLiteral("Ann (Bunny) van Dyke Yes"));
    // An unknown field stays visible when the caller gives the format.
    QCOMPARE(m_doc->formatDisplayName(guest, QStringLiteral("{first} {Other}"), false),
             QStringLiteral("Ann {Other}"));

    // Before any setting is made, the default puts title, first name, last name and suffix in this
    // order.
    QCOMPARE(m_doc->defaultDisplayName(guest), QStringLiteral("Dr Ann van Dyke Jr"));
    m_settings->store()->setDefaultDisplayName(QStringLiteral("{last}, {first} {Other}"));
    // Here the unknown field is dropped along with the blank before it: "van Dyke, Ann {Other}"
    // becomes "van Dyke, Ann". The result also shows that the setting is read at each call and not
    // when the document is made.
    QCOMPARE(m_doc->defaultDisplayName(guest), QStringLiteral("van Dyke, Ann"));
}

// The argument decides whether the default pictures are offered after the stored ones. A default
// picture that is also stored must not be offered twice.
void tst_PropertyTexts::guestImageChoices()
{
    QVERIFY(m_doc->guestImageChoices(false).isEmpty());
    QList<MNPixmap> choices = m_doc->guestImageChoices(true);
    // Three genders times two ages make six default pictures.
    QCOMPARE(choices.size(), 6);
    int i = 0;
    // The order is by gender first and age second, so a picture stands at 2 * gender + age. The
    // positions checked further down rely on this.
    for (int gender = 0; gender <= 2; ++gender) {
        for (int age = 0; age <= 1; ++age) {
            QVERIFY2(pixmapsMatch(choices.at(i++), MNGuest::defaultPicture(gender, age), false),
                     qPrintable(QStringLiteral("gender %1, age %2").arg(gender).arg(age)));
        }
    }

    // A stored picture with the pixels of the male adult picture stands for it.
    const MNPixmap maleAdult = MNGuest::defaultPicture(MNGuest::Male, MNGuest::Adult);
    // The same pixels under a name of its own. Equality therefore has to be judged by the picture
    // and not by its name.
    m_doc->addGuestPicture(MNPixmap(maleAdult, QStringLiteral("Dad"), QString()));
    m_doc->addGuestPicture(filledTextPicture(Qt::red, QStringLiteral("Red")));

    choices = m_doc->guestImageChoices(false);
    // Without the defaults just the two stored pictures are offered, in the order they were added.
    QCOMPARE(choices.size(), 2);
    QCOMPARE(choices.at(0).name(), QStringLiteral("Dad"));

    choices = m_doc->guestImageChoices(true);
    // Two stored plus six defaults less the one already stored makes 7.
    QCOMPARE(choices.size(), 7);
    QCOMPARE(choices.at(0).name(), QStringLiteral("Dad"));
    QCOMPARE(choices.at(1).name(), QStringLiteral("Red"));
    // After the two stored pictures the defaults begin at 2 with gender 0 in both ages. The male
    // adult is missing, so the male child moves up to 4 and the last one, gender 2 with age 1, is
    // at 6.
    QVERIFY(pixmapsMatch(choices.at(2), MNGuest::defaultPicture(0, 0), false));
    QVERIFY(pixmapsMatch(choices.at(4), MNGuest::defaultPicture(1, 1), false));
    QVERIFY(pixmapsMatch(choices.at(6), MNGuest::defaultPicture(2, 1), false));
    const auto matchesMaleAdult = [&maleAdult](const MNPixmap &p) {
        return pixmapsMatch(p, maleAdult, false);
    };
    // The picture is offered once, and by the name check above it is the stored "Dad" that
    // remains.
    QCOMPARE(std::count_if(choices.cbegin(), choices.cend(), matchesMaleAdult), 1);
}

// The three flags narrow the list independently. Expected names are in order, built-in properties
// before custom fields, and the custom names must match those set in listingProperties().
void tst_PropertyTexts::listingProperties_data()
{
    QTest::addColumn<bool>("onlyTyped");
    QTest::addColumn<bool>("excludeCustomFields");
    QTest::addColumn<bool>("onlyGroupable");
    QTest::addColumn<QStringList>("names");

    const QStringList custom { "Flag", "Note", "Size", "Labels", "Amount", "Odd" };
    // Ten of the twenty built-in properties count as typed. Names, notes, phone numbers and the
    // email address do not.
    const QStringList typedBuiltIns { "Anon", "Gender", "Age",   "Meal",  "Special",
                                      "VIP",  "RSVP",   "Group", "Table", "Locked" };
    QTest::newRow("everything") << false << false << false << RegistryNames + custom;
    QTest::newRow("built-in only") << false << true << false << RegistryNames;
    // Among the custom fields just "Odd", of undefined type, is missing. The text field "Note"
    // stays, so a custom text field counts as typed.
    QTest::newRow("typed") << true << false << false
                           << typedBuiltIns
                    + QStringList { "Flag", "Note", "Size", "Labels", "Amount" };
    QTest::newRow("typed built-in") << true << true << false << typedBuiltIns;
    // Of the custom fields, those with a limited set of values or tags remain. Free text and
    // currency are left out.
    QTest::newRow("groupable") << false << false
                               << true << QStringList { "Gender", "Meal", "Group",
                                                        "Flag",   "Size", "Labels" };
}

// Has one custom field of each kind that matters to the flags, among them one of undefined type,
// so that each filter has something to leave out.
void tst_PropertyTexts::listingProperties()
{
    QFETCH(bool, onlyTyped);
    QFETCH(bool, excludeCustomFields);
    QFETCH(bool, onlyGroupable);
    QFETCH(QStringList, names);

    m_doc->setCustomFields({ textField(MNGuestProperty::YesNo, QStringLiteral("Flag"), 0),
                             textField(MNGuestProperty::Text, QStringLiteral("Note"), 1),
                             textField(MNGuestProperty::Selection, QStringLiteral("Size"), 2),
                             textField(MNGuestProperty::Tags, QStringLiteral("Labels"), 3),
                             textField(MNGuestProperty::Currency, QStringLiteral("Amount"), 4),
                             textField(MNGuestProperty::Undefined, QStringLiteral("Odd"), 5) },
                           {}, false);
    const QList<const MNGuestProperty *> properties =
            m_doc->guestProperties(onlyTyped, excludeCustomFields, onlyGroupable);
    QCOMPARE(namesOf(properties), names);
    // Custom fields are the document's own, not copies.
    for (const MNGuestProperty *property : properties) {
        // The id can serve as a position here because the fields were numbered in list order. The
        // addresses are compared, so an equal copy would fail.
        if (property->isCustom())
            QCOMPARE(property, &m_doc->customField(property->id()));
    }
}

// The second custom field is named "Gender" like a built-in property, which makes it visible which
// of the two a lookup prefers.
void tst_PropertyTexts::findingProperties()
{
    m_doc->setCustomFields({ textField(MNGuestProperty::Selection, QStringLiteral("Size"), 0),
                             textField(MNGuestProperty::Text, QStringLiteral("Gender"), 1) },
                           {}, false);

    QCOMPARE(m_doc->guestPropertyById(-21)->name(), QStringLiteral("Email"));
    QCOMPARE(m_doc->guestPropertyById(-18)->name(), QStringLiteral("Work phone"));
    // By id the custom "Gender" is still reachable, even though its name is hidden behind the
    // built-in one.
    QCOMPARE(m_doc->guestPropertyById(1), &m_doc->customField(1));
    // The unused -17, the first ids beyond either end (-22 and, with two fields, 2) and some far
    // away. Each gives a null pointer.
    for (const int id : { -17, -22, -999, 2, 1000 })
        QVERIFY2(!m_doc->guestPropertyById(id), qPrintable(QString::number(id)));

    // Built-in names come first, and names are compared exactly.
    MNGuestProperty found = m_doc->guestPropertyByName(QStringLiteral("Gender"));
    // The id tells the two apart: -5 is the built-in property, the custom field would have 1.
    QCOMPARE(found.id(), -5);
    QCOMPARE(found.type(), int(MNGuestProperty::Selection));
    found = m_doc->guestPropertyByName(QStringLiteral("Size"));
    QCOMPARE(found.id(), 0);
    QCOMPARE(found.type(), int(MNGuestProperty::Selection));
    QCOMPARE(found.name(), QStringLiteral("Size"));
    found = m_doc->guestPropertyByName(QStringLiteral("size"));
    // Looking up by name returns an object and not a pointer, so a failure shows as the invalid
    // id, an undefined type and an empty name.
    QCOMPARE(found.id(), int(MNGuestProperty::InvalidId));
    QCOMPARE(found.type(), int(MNGuestProperty::Undefined));
    QCOMPARE(found.name(), QString());

    QVERIFY(m_doc->isGuestPropertyName(QStringLiteral("Email")));
    QVERIFY(m_doc->isGuestPropertyName(QStringLiteral("Size")));
    QVERIFY(!m_doc->isGuestPropertyName(QStringLiteral("email")));
    QVERIFY(m_doc->isCustomFieldName(QStringLiteral("Size")));
    // "Email" is a property name but not a custom field: the first function accepts both kinds,
    // the second custom fields alone.
    QVERIFY(!m_doc->isCustomFieldName(QStringLiteral("Email")));
}

// The expected names show three rules: outer blanks are removed, names are compared without regard
// to case, and numbers are added from 2 on until the name is free.
void tst_PropertyTexts::uniquePropertyName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");

    QTest::newRow("free") << "Colours"
                          << "Colours";
    QTest::newRow("trimmed") << "  Shoe size "
                             << "Shoe size";
    // "Colour" is taken, and "Colour2" clashes with the existing "colour2" despite the capital, so
    // 3 is the first free number.
    QTest::newRow("taken twice, ignoring case") << "Colour"
                                                << "Colour3";
    // Built-in names count as taken as well. The result keeps the case the user typed.
    QTest::newRow("built-in, other case") << "gender"
                                          << "gender2";
    QTest::newRow("built-in with a number") << "EMAIL"
                                            << "EMAIL2";
}

// The two fields below occupy the plain name and its first numbered form, which the row expecting
// "Colour3" depends on.
void tst_PropertyTexts::uniquePropertyName()
{
    QFETCH(QString, text);
    QFETCH(QString, name);

    m_doc->setCustomFields({ textField(MNGuestProperty::Text, QStringLiteral("Colour"), 0),
                             textField(MNGuestProperty::Text, QStringLiteral("colour2"), 1) },
                           {}, false);
    QCOMPARE(m_doc->uniquePropertyName(text), name);
}

MN_TEST_MAIN(tst_PropertyTexts)
#include "tst_propertytexts.moc"
