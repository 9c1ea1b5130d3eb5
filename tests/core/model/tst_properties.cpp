/*
 * Checks guest properties, custom fields and the fixed-point amounts used beside them. Custom
 * fields come from small helpers, get affinity levels between pairs of their values, and are then
 * read back, grown, copied or compared; level 2 is neutral and means no wish. The matrix behind
 * the levels is made on demand, so the checks ask separately whether it exists and whether it
 * holds a wish. Amounts are counted in whole hundredths and followed from text, double or stored
 * form into that count and back, with the range of int as their limit.
 */
#include "mncustomvalues.h"
#include "mnfixedpoint.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mntestmain.h"

#include <QLocale>
#include <QtTest>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// A Yes/No field has two values although its list is empty: index 0 for no and 1 for yes. No level
// is set, so it starts without a matrix.
MNCustomGuestField yesNoField()
{
    return MNCustomGuestField(MNGuestProperty::YesNo, QStringLiteral("Vegetarian"), {}, false,
                              QString(), 1.0, 0);
}

// The first value is also the default. value(0) gives an empty string for an empty list, where
// at(0) would need at least one entry.
MNCustomGuestField selectionField(const QStringList &values)
{
    return MNCustomGuestField(MNGuestProperty::Selection, QStringLiteral("Side"), values,
                              values.value(0), QString(), 1.0, 1);
}

// Every used pair of the field's values as "i,j=level", for comparing matrices.
QStringList levels(const MNCustomGuestField &field)
{
    // Affinity is symmetric, so i <= j covers each pair once. Going column by column puts the
    // pairs of an added value at the end: two values give 0,0 then 0,1 then 1,1, and a third
    // appends 0,2, 1,2 and 2,2.
    QStringList result;
    for (int j = 0; j < field.valueCount(); ++j) {
        for (int i = 0; i <= j; ++i)
            result << QStringLiteral("%1,%2=%3").arg(i).arg(j).arg(field.affinity(i, j));
    }
    return result;
}

} // namespace

// Each test builds its own fields and amounts, so none relies on what another has left behind.
class TestProperties : public QObject
{
    Q_OBJECT

private slots:
    void propertyBasics();
    void typeNames_data();
    void typeNames();
    void typedValuesAndKinds_data();
    void typedValuesAndKinds();
    void builtInValueKinds_data();
    void builtInValueKinds();

    void affinityCreatesMatrixOnFirstWish();
    void neutralLevelCreatesNoMatrix();
    void badIndexesAndLevelsIgnored();
    void matrixStaysWhenNeutralAgain();
    void appendAllowedValue();
    void copyAffinities();
    void copiesOwnTheirMatrix();
    void fieldEquality_data();
    void fieldEquality();
    void indexAndDescription();
    void yesNoValueReadAsTheVariantReadsIt();
    void substitutionFields_data();
    void substitutionFields();

    void parse_data();
    void parse();
    void fromDouble_data();
    void fromDouble();
    void toVariant_data();
    void toVariant();
    void sumsSaturate();
    void localeString();
};

void TestProperties::propertyBasics()
{
    const MNGuestProperty invalid;
    // A property made without arguments is marked by the type Undefined and the id -999, which is
    // negative and so not custom.
    QCOMPARE(invalid.type(), int(MNGuestProperty::Undefined));
    QVERIFY(invalid.name().isEmpty());
    QCOMPARE(invalid.id(), -999);
    QVERIFY(!invalid.isCustom());

    // Only the id decides equality.
    const MNGuestProperty meal(QStringLiteral("Meal"), -7, MNGuestProperty::Tags);
    const MNGuestProperty renamed(QStringLiteral("Menu"), -7, MNGuestProperty::Text);
    const MNGuestProperty other(QStringLiteral("Meal"), -8, MNGuestProperty::Tags);
    QVERIFY(meal == renamed);
    QVERIFY(meal != other);

    const MNGuestProperty copy(meal);
    QCOMPARE(copy.name(), QStringLiteral("Meal"));
    QCOMPARE(copy.type(), int(MNGuestProperty::Tags));
    QCOMPARE(copy.typeName(), QStringLiteral("Tags"));

    QVERIFY(MNGuestProperty(QStringLiteral("Cost"), 0, MNGuestProperty::Currency).isCustom());
    QVERIFY(MNGuestProperty(QStringLiteral("Cost"), 0, MNGuestProperty::Currency).isNumeric());
    QVERIFY(MNGuestProperty(QStringLiteral("Age"), 3, MNGuestProperty::Number).isNumeric());
    QVERIFY(!MNGuestProperty(QStringLiteral("Side"), 3, MNGuestProperty::Selection).isNumeric());

    // A custom field seen through the base answers its own overrides.
    const MNCustomGuestField text(MNGuestProperty::Text, QStringLiteral("Hotel"), {}, QVariant(),
                                  QString(), 1.0, 2);
    // The call has to reach the derived class through the base reference. A plain property of type
    // Text answers false here, a custom Text field true, so a copy sliced to the base would fail.
    const MNGuestProperty &asBase = text;
    QVERIFY(asBase.hasTypedValues());
}

// Codes 0 to 5 have names of their own; codes outside that range, above or below, share the name
// Undefined.
void TestProperties::typeNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");

    QTest::newRow("yes/no") << 0 << "Yes/No";
    QTest::newRow("text") << 1 << "Text";
    QTest::newRow("number") << 2 << "Number";
    QTest::newRow("currency") << 3 << "Currency";
    QTest::newRow("selection") << 4 << "Selection";
    QTest::newRow("tags") << 5 << "Tags";
    QTest::newRow("undefined") << 6 << "Undefined";
    QTest::newRow("beyond") << 42 << "Undefined";
    QTest::newRow("negative") << -1 << "Undefined";
}

void TestProperties::typeNames()
{
    QFETCH(int, type);
    QFETCH(QString, name);

    QCOMPARE(guestPropertyTypeName(type), name);
    // The way back is not exact outside the range: 42 and -1 both become Undefined, which reads
    // back as 6.
    const int expected = type >= 0 && type <= 5 ? type : 6;
    QCOMPARE(guestPropertyTypeFromName(name), expected);

    // Names are matched exactly.
    QCOMPARE(guestPropertyTypeFromName(name.toLower()), name == name.toLower() ? expected : 6);
    QCOMPARE(guestPropertyTypeFromName(name + QLatin1Char(' ')), 6);
}

// Sets a plain property against a custom field of the same type. Their typed answers differ for
// text, which counts as typed only in the custom field.
void TestProperties::typedValuesAndKinds_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("baseTyped");
    QTest::addColumn<bool>("customTyped");
    QTest::addColumn<int>("customKind");
    QTest::addColumn<bool>("supportsAffinities");
    QTest::addColumn<int>("valueCount");

    // Yes/No has two values whatever list it is given: the test passes three and still expects 2.
    // Selection counts the list, while tags expect 0 although the same three values are passed.
    QTest::newRow("yes/no") << 0 << true << true << 1 << true << 2;
    QTest::newRow("text") << 1 << false << true << 0 << false << 0;
    QTest::newRow("number") << 2 << true << true << 0 << false << 0;
    QTest::newRow("currency") << 3 << true << true << 0 << false << 0;
    QTest::newRow("selection") << 4 << true << true << 1 << true << 3;
    QTest::newRow("tags") << 5 << true << true << 2 << false << 0;
    QTest::newRow("undefined") << 6 << false << false << 0 << false << 0;
    QTest::newRow("unknown code") << 9 << false << false << 0 << false << 0;
}

void TestProperties::typedValuesAndKinds()
{
    QFETCH(int, type);
    QFETCH(bool, baseTyped);
    QFETCH(bool, customTyped);
    QFETCH(int, customKind);
    QFETCH(bool, supportsAffinities);
    QFETCH(int, valueCount);

    QCOMPARE(MNGuestProperty(QStringLiteral("P"), -3, type).hasTypedValues(), baseTyped);
    const QStringList values = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
    const MNCustomGuestField field(type, QStringLiteral("F"), values, QVariant(), QString(), 1.0,
                                   0);
    QCOMPARE(field.hasTypedValues(), customTyped);
    QCOMPARE(field.valueKind(), customKind);
    QCOMPARE(field.supportsAffinities(), supportsAffinities);
    QCOMPARE(field.valueCount(), valueCount);
}

// The test gives each row the type Selection, so the differing results come from the id. Id 0
// yields 0 here, while a custom Selection field yields 1 in typedValuesAndKinds: that answer
// belongs to the derived class.
void TestProperties::builtInValueKinds_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("kind");

    QTest::newRow("group") << -12 << 2;
    QTest::newRow("meal") << -7 << 1;
    QTest::newRow("gender") << -5 << 1;
    QTest::newRow("table") << -13 << 0;
    QTest::newRow("special") << -8 << 0;
    QTest::newRow("custom id through the base") << 0 << 0;
}

void TestProperties::builtInValueKinds()
{
    QFETCH(int, id);
    QFETCH(int, kind);
    const MNGuestProperty property(QStringLiteral("P"), id, MNGuestProperty::Selection);
    QCOMPARE(property.valueKind(), kind);
}

void TestProperties::affinityCreatesMatrixOnFirstWish()
{
    MNCustomGuestField field = yesNoField();
    QVERIFY(!field.hasAffinityMatrix());
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j)
            QCOMPARE(field.affinity(i, j), 2);
    }

    // Set as 1,0 and read back both ways round, since the order of the two values does not matter.
    // The first level other than 2 creates the matrix. Pairs not yet set must start at 2 and not
    // at 0, which is a level of its own.
    field.setAffinity(1, 0, 3);
    QVERIFY(field.hasAffinityMatrix());
    QCOMPARE(field.affinity(0, 1), 3);
    QCOMPARE(field.affinity(1, 0), 3);
    QCOMPARE(field.affinity(0, 0), 2);
    QCOMPARE(field.affinity(1, 1), 2);
    QVERIFY(field.hasAffinities());

    field.setAffinity(1, 1, 0);
    QCOMPARE(field.affinity(1, 1), 0);
    QCOMPARE(field.affinity(0, 1), 3);
}

void TestProperties::neutralLevelCreatesNoMatrix()
{
    MNCustomGuestField field = selectionField({ QStringLiteral("A"), QStringLiteral("B") });
    // Writing 2 where nothing is stored changes nothing, so no matrix is made. An extra matrix
    // would make the field unequal to one without, because operator== looks at its presence.
    field.setAffinity(0, 1, 2);
    QVERIFY(!field.hasAffinityMatrix());
    QVERIFY(!field.hasAffinities());
}

void TestProperties::badIndexesAndLevelsIgnored()
{
    // Indexes and levels may come from a damaged file: none may reach outside
    // the matrix or leave a level the seating cannot score.
    MNCustomGuestField field = selectionField({ QStringLiteral("A"), QStringLiteral("B") });
    // Two values allow the indexes 0 and 1, and levels run from 0 to 5. Each of these four calls
    // breaks one bound, and a rejected call must not create the matrix either.
    field.setAffinity(0, 2, 0);
    field.setAffinity(-1, 0, 0);
    field.setAffinity(0, 1, 6);
    field.setAffinity(0, 1, -1);
    QVERIFY(!field.hasAffinityMatrix());

    // The bounds are tried again with a matrix in place, when a stray index could reach real
    // storage. Reading outside the range gives the neutral 2 instead of failing.
    field.setAffinity(0, 1, 4);
    field.setAffinity(1, 5, 0);
    QCOMPARE(levels(field), QStringList({ "0,0=2", "0,1=4", "1,1=2" }));
    QCOMPARE(field.affinity(1, 5), 2);
    QCOMPARE(field.affinity(-3, 0), 2);
    QCOMPARE(field.affinity(1000, 1000), 2);

    // Tags do not support affinities, so the call is ignored although its indexes fit the list and
    // its level is in range.
    MNCustomGuestField tags(MNGuestProperty::Tags, QStringLiteral("Tags"),
                            { QStringLiteral("x"), QStringLiteral("y") }, QVariant(), QString(),
                            1.0, 0);
    tags.setAffinity(0, 1, 0);
    QVERIFY(!tags.hasAffinityMatrix());
    QVERIFY(!tags.hasAffinities());
}

void TestProperties::matrixStaysWhenNeutralAgain()
{
    // hasAffinityMatrix tells whether storage exists, hasAffinities whether some level differs
    // from 2. Setting 5 and then 2 on the same pair ends the wish but keeps the storage.
    MNCustomGuestField field = yesNoField();
    field.setAffinity(0, 1, 5);
    field.setAffinity(1, 0, 2);
    QVERIFY(field.hasAffinityMatrix());
    QVERIFY(!field.hasAffinities());
}

void TestProperties::appendAllowedValue()
{
    MNCustomGuestField field = selectionField({ QStringLiteral("A"), QStringLiteral("B") });
    // Without a matrix, adding a value extends the list and leaves the levels unstored.
    field.appendAllowedValue(QStringLiteral("C"));
    QVERIFY(!field.hasAffinityMatrix());
    QCOMPARE(field.allowedValues(), QStringList({ "A", "B", "C" }));

    field = selectionField({ QStringLiteral("A"), QStringLiteral("B") });
    field.setAffinity(0, 1, 4);
    field.setAffinity(1, 1, 0);
    // With a matrix, the storage must grow along with the list. Three pairs become six: the old
    // levels stay with their pairs and the new pairs start at 2.
    field.appendAllowedValue(QStringLiteral("C"));
    QCOMPARE(field.valueCount(), 3);
    QCOMPARE(levels(field), QStringList({ "0,0=2", "0,1=4", "1,1=0", "0,2=2", "1,2=2", "2,2=2" }));

    // The new value can now carry a wish of its own.
    field.setAffinity(2, 0, 3);
    QCOMPARE(field.affinity(0, 2), 3);
}

void TestProperties::copyAffinities()
{
    MNCustomGuestField three =
            selectionField({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
    // Two of these levels lie among the first two values and two involve the third, so the copy
    // into a smaller field shows which ones are carried over.
    three.setAffinity(0, 1, 0);
    three.setAffinity(1, 1, 1);
    three.setAffinity(0, 2, 5);
    three.setAffinity(2, 2, 3);

    MNCustomGuestField two = selectionField({ QStringLiteral("A"), QStringLiteral("B") });
    // The target keeps its own number of values and takes the pairs that both fields have. 0,1=0
    // and 1,1=1 arrive, while 0,2=5 and 2,2=3 have no place in it.
    two.copyAffinities(three);
    QCOMPARE(levels(two), QStringList({ "0,0=2", "0,1=0", "1,1=1" }));

    MNCustomGuestField four = selectionField(
            { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D") });
    // A larger target takes the three pairs of the source and has 2 for the other seven.
    four.copyAffinities(two);
    QCOMPARE(levels(four),
             QStringList({ "0,0=2", "0,1=0", "1,1=1", "0,2=2", "1,2=2", "2,2=2", "0,3=2", "1,3=2",
                           "2,3=2", "3,3=2" }));

    // From a field without levels, the levels go.
    four.copyAffinities(selectionField({ QStringLiteral("A") }));
    QVERIFY(!four.hasAffinityMatrix());
    QCOMPARE(four.affinity(0, 1), 2);

    // Copying from itself keeps what it has.
    three.copyAffinities(three);
    // Source and target are the same object here. Clearing the target before reading the source
    // would lose these levels.
    QCOMPARE(three.affinity(0, 2), 5);
    QCOMPARE(three.affinity(2, 2), 3);
}

void TestProperties::copiesOwnTheirMatrix()
{
    MNCustomGuestField original = yesNoField();
    original.setAffinity(0, 1, 4);
    original.setWeighting(0.5);

    // The copy needs a matrix of its own: with shared storage, writing 1 into the copy would also
    // change the 4 of the original.
    MNCustomGuestField copy(original);
    QVERIFY(copy == original);
    QCOMPARE(copy.id(), original.id());
    QCOMPARE(copy.weighting(), 0.5);
    copy.setAffinity(0, 1, 1);
    QCOMPARE(original.affinity(0, 1), 4);
    QCOMPARE(copy.affinity(0, 1), 1);

    MNCustomGuestField assigned =
            selectionField({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
    // Gives the target a matrix for three values, so the assignment has to replace it with one
    // that fits the two values of the source instead of filling an empty place.
    assigned.setAffinity(2, 2, 0);
    assigned = original;
    QCOMPARE(assigned.type(), int(MNGuestProperty::YesNo));
    QCOMPARE(assigned.name(), QStringLiteral("Vegetarian"));
    QCOMPARE(assigned.affinity(0, 1), 4);
    QCOMPARE(assigned.affinity(1, 1), 2);
    assigned.setAffinity(1, 1, 5);
    QCOMPARE(original.affinity(1, 1), 2);

    // Assigning a field without levels drops the target's.
    assigned = yesNoField();
    QVERIFY(!assigned.hasAffinityMatrix());

    // self refers to assigned, so the assignment has one object as both source and target. Freeing
    // the old matrix before copying would lose the level 1.
    MNCustomGuestField &self = assigned;
    assigned.setAffinity(0, 0, 1);
    assigned = self;
    QCOMPARE(assigned.affinity(0, 0), 1);
}

// What counts depends on the type. In these rows a Selection field is compared by its values,
// default, weighting and matrix presence as well, a Yes/No field by weighting and matrix presence
// but not by its default.
void TestProperties::fieldEquality_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("equal");

    QTest::newRow("same") << 4 << "" << true;
    QTest::newRow("type") << 4 << "type" << false;
    QTest::newRow("name") << 4 << "name" << false;
    QTest::newRow("notes") << 4 << "notes" << false;
    QTest::newRow("index is not compared") << 4 << "index" << true;
    QTest::newRow("selection values") << 4 << "values" << false;
    QTest::newRow("selection default") << 4 << "default" << false;
    QTest::newRow("selection weighting") << 4 << "weighting" << false;
    // Weightings are compared with a tolerance: 1.005 against 1.0 passes as equal, 1.5 does not.
    QTest::newRow("selection small weighting step") << 4 << "weighting a little" << true;
    QTest::newRow("selection matrix presence") << 4 << "matrix" << false;
    // That a matrix exists counts, but what it holds does not: level 4 against 0 for the same pair
    // still compares equal. A changed level therefore cannot be detected with ==.
    QTest::newRow("selection levels are not compared") << 4 << "levels" << true;
    QTest::newRow("yes/no weighting") << 0 << "weighting" << false;
    QTest::newRow("yes/no matrix presence") << 0 << "matrix" << false;
    QTest::newRow("yes/no default is not compared") << 0 << "default" << true;
    QTest::newRow("tags values are not compared") << 5 << "values" << true;
    QTest::newRow("text weighting is not compared") << 1 << "weighting" << true;
}

void TestProperties::fieldEquality()
{
    QFETCH(int, type);
    QFETCH(QString, change);
    QFETCH(bool, equal);

    const QStringList values = { QStringLiteral("A"), QStringLiteral("B") };
    // A field like a but for the given definition, with the same wish.
    auto field = [&](int fieldType, const QString &name, const QVariant &defaultValue,
                     const QString &notes) {
        MNCustomGuestField f(fieldType, name, values, defaultValue, notes, 1.0, 0);
        // Takes effect for Yes/No and Selection. Text and tags ignore the call, so fields of those
        // types have no matrix.
        f.setAffinity(0, 1, 4);
        return f;
    };
    const QString name = QStringLiteral("Field");
    const QString notes = QStringLiteral("Notes");
    const QVariant defaultValue = QStringLiteral("A");
    const MNCustomGuestField a = field(type, name, defaultValue, notes);
    MNCustomGuestField b = field(type, name, defaultValue, notes);

    // One part of b is changed at a time, so a wrong result points to that part. The type row is
    // the exception: as tags (5), b also ends up without a matrix.
    if (change == QLatin1String("type"))
        b = field(5, name, defaultValue, notes);
    else if (change == QLatin1String("name"))
        b = field(type, QStringLiteral("field"), defaultValue, notes);
    else if (change == QLatin1String("notes"))
        b = field(type, name, defaultValue, QStringLiteral("Other"));
    else if (change == QLatin1String("index"))
        b.setIndex(7);
    else if (change == QLatin1String("values"))
        b.appendAllowedValue(QStringLiteral("C"));
    else if (change == QLatin1String("default"))
        b = field(type, name, QStringLiteral("B"), notes);
    else if (change == QLatin1String("weighting"))
        b.setWeighting(1.5);
    else if (change == QLatin1String("weighting a little"))
        b.setWeighting(1.005);
    else if (change == QLatin1String("matrix"))
        b = MNCustomGuestField(type, name, values, defaultValue, notes, 1.0, 0);
    else if (change == QLatin1String("levels"))
        b.setAffinity(0, 1, 0);

    QCOMPARE(a == b, equal);
    QCOMPARE(b == a, equal);
    QCOMPARE(a != b, !equal);
}

// A plan's Yes/No value, as text or as read otherwise, gives the score the
// value the variant itself gives.
void TestProperties::yesNoValueReadAsTheVariantReadsIt()
{
    const MNCustomGuestField field = yesNoField();
    // QVariant reads text as false when it is empty, "0" or "false" in any case, and as true
    // otherwise. So "2", " 1" and "00" are true, although "00" read as a number would be zero.
    const QList<QVariant> values { QStringLiteral("1"),    QStringLiteral("0"),
                                   QStringLiteral(""),     QStringLiteral("true"),
                                   QStringLiteral("FALSE"), QStringLiteral("2"),
                                   QStringLiteral(" 1"),   QStringLiteral("00"),
                                   QVariant(true),         QVariant(0),
                                   QVariant() };
    for (const QVariant &value : values) {
        MNCustomValues custom;
        custom.setValue(field, value);
        const MNGuest guest(QString(), false, QString(), QString(), QString(), QString(), QString(),
                            QString(), 0, 0, false, QString(), nullptr, false, 0, QString(), {},
                            custom);
        // The expected index comes from the variant's own toBool, so a shortcut in valueIndexOf
        // that reads the text directly has to agree with it for each of these values.
        QCOMPARE(field.valueIndexOf(&guest), value.toBool() ? 1 : 0);
    }
}

void TestProperties::indexAndDescription()
{
    MNCustomGuestField field(MNGuestProperty::Number, QStringLiteral("Age"), {}, 0, QString(), 1.0,
                             3);
    // The id of a custom field is its index, so decrementIndex takes it from 3 to 2. The lowest
    // index, 0, still counts as custom.
    QCOMPARE(field.id(), 3);
    QVERIFY(field.isCustom());
    field.decrementIndex();
    QCOMPARE(field.id(), 2);
    field.setIndex(0);
    QCOMPARE(field.id(), 0);
    QVERIFY(field.isCustom());

    // The notes serve as the description, line feed included; a field without notes falls back to
    // this fixed text.
    QCOMPARE(field.description(), QStringLiteral("Custom field"));
    const MNCustomGuestField described(MNGuestProperty::Number, QStringLiteral("Age"), {}, 0,
                                       QStringLiteral("Years\non the day"), 1.0, 0);
    QCOMPARE(described.description(), QStringLiteral("Years\non the day"));
}

// The name is put in lower case and each character that is neither a letter nor a digit becomes
// one underscore, without merging: the blank, slash and blank in "Diet / Allergy" give three.
// Letters beyond ASCII, such as ö and ß, stay.
void TestProperties::substitutionFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("multiLine");

    QTest::newRow("two words") << "Table Side"
                               << "{table_side}"
                               << "{table_side_multi_line}";
    QTest::newRow("slash with spaces") << "Diet / Allergy"
                                       << "{diet___allergy}"
                                       << "{diet___allergy_multi_line}";
    QTest::newRow("digits and letters kept") << "Größe 2"
                                             << "{größe_2}"
                                             << "{größe_2_multi_line}";
    // A closing brace kept from the name would end the field too early, so it is replaced too. Its
    // underscore stands next to the one that starts the suffix, which gives two in a row.
    QTest::newRow("brace in the name") << "Ticket}"
                                       << "{ticket_}"
                                       << "{ticket__multi_line}";
    QTest::newRow("empty") << ""
                           << "{}"
                           << "{_multi_line}";
}

void TestProperties::substitutionFields()
{
    QFETCH(QString, name);
    QFETCH(QString, field);
    QFETCH(QString, multiLine);

    const MNCustomGuestField custom(MNGuestProperty::Text, name, {}, QVariant(), QString(), 1.0, 0);
    QCOMPARE(custom.substitutionField(), field);
    QCOMPARE(custom.multiLineSubstitutionField(), multiLine);
}

// Text is rounded to whole hundredths with halves going away from zero: 0.125 is 12.5 hundredths
// and gives 13, -0.125 gives -13. Text that is not a number gives 0 instead of an error.
void TestProperties::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hundredths");

    QTest::newRow("whole") << "12" << 1200;
    QTest::newRow("two decimals") << "1234.56" << 123456;
    QTest::newRow("half rounds up") << "0.125" << 13;
    QTest::newRow("negative half rounds down") << "-0.125" << -13;
    QTest::newRow("below a half") << "0.124" << 12;
    QTest::newRow("surrounding spaces") << " 3.5 " << 350;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    // The comma makes the whole text invalid; it is read neither as 1 nor as 15.
    QTest::newRow("comma is not a decimal point") << "1,5" << 0;
    QTest::newRow("not a number") << "nan" << 0;
    // 1e9 would be 100000000000 hundredths, far past INT_MAX (2147483647), so the result stops at
    // the limit instead of wrapping round.
    QTest::newRow("exponent beyond range") << "1e9" << INT_MAX;
    QTest::newRow("above range") << "99999999" << INT_MAX;
    QTest::newRow("below range") << "-99999999" << INT_MIN;
    QTest::newRow("infinite") << "inf" << INT_MAX;
    // 21474836.47 is exactly INT_MAX hundredths and -21474836.48 exactly INT_MIN, so these two are
    // reached without clamping.
    QTest::newRow("largest") << "21474836.47" << INT_MAX;
    QTest::newRow("smallest") << "-21474836.48" << INT_MIN;
    QTest::newRow("just above largest") << "21474836.48" << INT_MAX;
}

void TestProperties::parse()
{
    QFETCH(QString, text);
    QFETCH(int, hundredths);

    QCOMPARE(MNFixedPoint::parse(text).hundredths(), hundredths);
    QCOMPARE(MNFixedPoint::fromVariant(QVariant(text)).hundredths(), hundredths);
}

void TestProperties::fromDouble_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("hundredths");

    QTest::newRow("zero") << 0.0 << 0;
    QTest::newRow("half up") << 0.125 << 13;
    QTest::newRow("half away from zero") << -0.125 << -13;
    // 19.99 has no exact double, so cutting off the product with 100 could leave 1998. Rounding
    // gives 1999.
    QTest::newRow("ordinary") << 19.99 << 1999;
    QTest::newRow("largest") << 21474836.47 << INT_MAX;
    QTest::newRow("smallest") << -21474836.48 << INT_MIN;
    QTest::newRow("far above") << 1e12 << INT_MAX;
    QTest::newRow("far below") << -1e12 << INT_MIN;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << INT_MAX;
    // NaN compares false with both limits, so clamping alone would not catch it, and converting it
    // to int is undefined. It needs a case of its own, which gives 0.
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void TestProperties::fromDouble()
{
    QFETCH(double, amount);
    QFETCH(int, hundredths);

    const MNFixedPoint value = MNFixedPoint::fromDouble(amount);
    QCOMPARE(value.hundredths(), hundredths);
    QCOMPARE(value.toDouble(), hundredths / 100.0);
}

void TestProperties::toVariant_data()
{
    QTest::addColumn<int>("hundredths");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0 << "0.00";
    QTest::newRow("cents") << 7 << "0.07";
    // The sign needs care: -5 / 100 is 0 in integer arithmetic, so a whole part printed by itself
    // would lose the minus.
    QTest::newRow("negative cents") << -5 << "-0.05";
    QTest::newRow("ordinary") << 123456 << "1234.56";
    QTest::newRow("negative") << -123456 << "-1234.56";
    QTest::newRow("tens of cents") << 1230 << "12.30";
    QTest::newRow("largest") << INT_MAX << "21474836.47";
    // INT_MIN has no positive counterpart in int, so code that negates the amount before printing
    // it needs a wider type.
    QTest::newRow("smallest") << INT_MIN << "-21474836.48";
}

void TestProperties::toVariant()
{
    QFETCH(int, hundredths);
    QFETCH(QString, text);

    const QVariant stored = MNFixedPoint(hundredths).toVariant();
    // The stored form is text, not a double, so the two decimals are kept exactly, as in 12.30.
    QCOMPARE(stored.typeId(), QMetaType::QString);
    QCOMPARE(stored.toString(), text);
    // The stored form reads back unchanged.
    QCOMPARE(MNFixedPoint::fromVariant(stored).hundredths(), hundredths);
}

void TestProperties::sumsSaturate()
{
    MNFixedPoint total;
    total += MNFixedPoint(150);
    total += MNFixedPoint(-20);
    QCOMPARE(total.hundredths(), 130);

    // Ten below the limit plus 11 would be one past it, so the sum stops at INT_MAX. The excess is
    // not remembered: adding -1 afterwards gives INT_MAX - 1.
    MNFixedPoint high(INT_MAX - 10);
    high += MNFixedPoint(11);
    QCOMPARE(high.hundredths(), INT_MAX);
    high += MNFixedPoint::maximum();
    QCOMPARE(high.hundredths(), INT_MAX);
    high += MNFixedPoint(-1);
    QCOMPARE(high.hundredths(), INT_MAX - 1);

    MNFixedPoint low = MNFixedPoint::minimum();
    low += MNFixedPoint(-1);
    QCOMPARE(low.hundredths(), INT_MIN);
    low += MNFixedPoint::minimum();
    QCOMPARE(low.hundredths(), INT_MIN);

    // INT_MIN lies one further from zero than INT_MAX, so the two ends add up to -1 and nothing is
    // clamped.
    MNFixedPoint ends = MNFixedPoint::maximum();
    ends += MNFixedPoint::minimum();
    QCOMPARE(ends.hundredths(), -1);
}

void TestProperties::localeString()
{
    // A QLocale built without arguments takes the current default. It is kept because setDefault
    // applies to the whole process, and the last line of the test puts it back.
    const QLocale previous;
    QLocale::setDefault(QLocale::c());
    QCOMPARE(MNFixedPoint(123456).toLocaleString(), QStringLiteral("1234.56"));
    QCOMPARE(MNFixedPoint(-5).toLocaleString(), QStringLiteral("-0.05"));
    QCOMPARE(MNFixedPoint(100).toLocaleString(), QStringLiteral("1.00"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // German swaps the signs: a point groups the thousands and a comma starts the decimals. This
    // text is for display; parse does not accept a decimal comma.
    QCOMPARE(MNFixedPoint(123456).toLocaleString(), QStringLiteral("1.234,56"));
    QLocale::setDefault(previous);
}

MN_TEST_GUILESS_MAIN(TestProperties)
#include "tst_properties.moc"
