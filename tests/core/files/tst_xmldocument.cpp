/*
 * Qt Test cases that pin down how MNXMLDocument stores values as attribute text and reads them
 * back, and how it writes a whole document. Most cases put a value through a static setter or a
 * raw setAttribute call on a DOM element, then compare the raw attribute, the getter's result or
 * both. The stored form is percent-encoded, so a raw check guards the file format while a getter
 * check guards the decoding. The later cases build or parse small trees and check lookup, layout
 * and attribute order in the output. Each test makes its own documents, so the order in which they
 * run does not matter.
 */
#include "mnxmldocument.h"
#include "mntestmain.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegularExpression>
#include <QVariant>
#include <QtTest>

// Qt Test runs the private slots as test functions. A slot whose name ends in _data is not a test
// itself: it fills the table for the slot with the name before that suffix, which then runs once
// per row.
class tst_XmlDocument : public QObject
{
    Q_OBJECT

private slots:
    void setterTextForms_data();
    void setterTextForms();
    void settersThatSkipEmptyValues();
    void getterFallbacks_data();
    void getterFallbacks();
    void fontAndImageRoundTrip();
    void stringLists_data();
    void stringLists();
    void listItemsWithCommasSurvive();
    void absentAttributeDefaultsAreDecoded();
    void navigationAndValueElements();
    void serialisedLayout();
    void textIsTheDomsText_data();
    void textIsTheDomsText();
    void attributeOrderIsKept();
    void encodedTextIsPlainAscii();
};

namespace {

// QDomElement is a handle to a shared node, so attributes set through the returned element change
// the node inside xml.
QDomElement freshElement(MNXMLDocument &xml)
{
    QDomElement root = xml.createElement(QStringLiteral("root"));
    xml.appendChild(root);
    return root;
}

} // namespace

// The written column holds the raw attribute text, still percent-encoded. These strings are the
// file format, so a changed expectation here means files are written differently.
void tst_XmlDocument::setterTextForms_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("written");

    QTest::newRow("int -1") << "int" << QVariant(-1) << "-1";
    QTest::newRow("int large") << "int" << QVariant(123456) << "123456";
    // Doubles are written with six significant digits: 1234567 becomes 1.23457e+06, and the plus
    // sign is then encoded as %2B.
    QTest::newRow("double 1234567") << "double" << QVariant(1234567.0) << "1.23457e%2B06";
    QTest::newRow("double 0.1") << "double" << QVariant(0.1) << "0.1";
    QTest::newRow("double 0.87") << "double" << QVariant(0.87) << "0.87";
    // The same six digits cut 1234.567 to 1234.57, so a double may come back changed.
    QTest::newRow("double 1234.567") << "double" << QVariant(1234.567) << "1234.57";
    QTest::newRow("bool true") << "bool" << QVariant(true) << "1";
    QTest::newRow("bool false") << "bool" << QVariant(false) << "0";
    // Red, green, blue and alpha are written in that order as decimal numbers. The commas between
    // them are encoded as %2C, and an opaque colour still gets its alpha of 255.
    QTest::newRow("colour") << "colour" << QVariant(QColor(255, 0, 0)) << "255%2C0%2C0%2C255";
    QTest::newRow("colour alpha") << "colour" << QVariant(QColor(1, 2, 3, 4)) << "1%2C2%2C3%2C4";
    QTest::newRow("text blank") << "text" << QVariant(QStringLiteral("a b")) << "a%20b";
    // Encoding works on UTF-8 bytes: U+00E9 is the two bytes C3 A9, so one character becomes two
    // escapes with upper-case hex digits.
    QTest::newRow("text accent") << "text" << QVariant(QStringLiteral("\u00e9")) << "%C3%A9";
    QTest::newRow("text markup") << "text" << QVariant(QStringLiteral("<a&\"b'>"))
                                 << "%3Ca%26%22b%27%3E";
    // Letters, digits and the four marks - . _ ~ pass through unescaped.
    QTest::newRow("text unreserved")
            << "text" << QVariant(QStringLiteral("Az09-._~")) << "Az09-._~";
    QTest::newRow("variant") << "variant" << QVariant(12.5) << "12.5";
}

// The kind column picks the setter, and for four of the kinds the matching getter too, so one body
// serves every row.
void tst_XmlDocument::setterTextForms()
{
    QFETCH(QString, kind);
    QFETCH(QVariant, value);
    QFETCH(QString, written);

    MNXMLDocument xml;
    QDomElement e = freshElement(xml);
    const QString name = QStringLiteral("a");
    // A kind that matches none of the names ends in the last branch and is tested as a variant, so
    // a misspelt kind in a new row does not fail by itself.
    if (kind == QLatin1String("int"))
        MNXMLDocument::setAttributeInt(e, name, value.toInt());
    else if (kind == QLatin1String("double"))
        MNXMLDocument::setAttributeDouble(e, name, value.toDouble());
    else if (kind == QLatin1String("bool"))
        MNXMLDocument::setAttributeBool(e, name, value.toBool());
    else if (kind == QLatin1String("colour"))
        MNXMLDocument::setAttributeColour(e, name, value.value<QColor>());
    else if (kind == QLatin1String("text"))
        MNXMLDocument::setAttributeString(e, name, value.toString());
    else
        MNXMLDocument::setAttributeVariant(e, name, value);

    // The raw attribute is the encoded form; the getter gives the value back.
    QCOMPARE(e.attribute(name), written);
    // The default passed to the int, bool and colour getters differs from the stored value in the
    // rows above (99, the negated bool, green), so a getter that merely fell back would be caught.
    // Doubles and variants are checked in their written form only; 1234567 would come back as
    // 1234570.
    if (kind == QLatin1String("int"))
        QCOMPARE(MNXMLDocument::attributeInt(e, name, 99), value.toInt());
    else if (kind == QLatin1String("bool"))
        QCOMPARE(MNXMLDocument::attributeBool(e, name, !value.toBool()), value.toBool());
    else if (kind == QLatin1String("colour"))
        QCOMPARE(MNXMLDocument::attributeColour(e, name, Qt::green), value.value<QColor>());
    else if (kind == QLatin1String("text"))
        QCOMPARE(MNXMLDocument::attributeString(e, name), value.toString());
}

void tst_XmlDocument::settersThatSkipEmptyValues()
{
    MNXMLDocument xml;
    QDomElement e = freshElement(xml);

    // The fourth argument chooses what happens to an empty value: true leaves the attribute out,
    // false writes it with empty text.
    MNXMLDocument::setAttributeString(e, QStringLiteral("skipped"), QString(), true);
    QVERIFY(!e.hasAttribute(QStringLiteral("skipped")));
    MNXMLDocument::setAttributeString(e, QStringLiteral("kept"), QString(), false);
    QVERIFY(e.hasAttribute(QStringLiteral("kept")));
    // A null and an empty QString compare equal, and attribute() also returns an empty string for
    // a missing name, so the hasAttribute check before this is what proves that the attribute
    // exists.
    QCOMPARE(e.attribute(QStringLiteral("kept")), QString());

    // The text, colour, image and list setters leave out an empty or invalid value without being
    // asked. The variant setter is passed true for it.
    MNXMLDocument::setAttributeText(e, QStringLiteral("text"), QString());
    MNXMLDocument::setAttributeColour(e, QStringLiteral("colour"), QColor());
    MNXMLDocument::setAttributeImage(e, QStringLiteral("image"), QImage(), QStringLiteral("PNG"));
    MNXMLDocument::setAttributeStringList(e, QStringLiteral("list"), QStringList());
    MNXMLDocument::setAttributeVariant(e, QStringLiteral("variant"), QVariant(), true);
    for (const char *name : { "text", "colour", "image", "list", "variant" })
        QVERIFY2(!e.hasAttribute(QLatin1String(name)), name);

    // The one setter that can write a value as it is.
    MNXMLDocument::setAttributeString(e, QStringLiteral("raw"), QStringLiteral("a b"), false,
                                      false);
    QCOMPARE(e.attribute(QStringLiteral("raw")), QStringLiteral("a b"));
}

// Each row gives raw attribute text and the value the getter must return. The expected fallbacks
// 42, 2.5 and blue repeat the defaults that getterFallbacks passes, so the two functions must be
// changed together.
void tst_XmlDocument::getterFallbacks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text"); // null: the attribute is absent
    QTest::addColumn<QVariant>("expected");

    // A bool is read as a number, and any of the non-zero values here counts as true. A word such
    // as yes is no number and gives false.
    QTest::newRow("bool 2") << "bool"
                            << "2" << QVariant(true);
    QTest::newRow("bool -1") << "bool"
                             << "-1" << QVariant(true);
    QTest::newRow("bool yes") << "bool"
                              << "yes" << QVariant(false);
    QTest::newRow("bool absent") << "bool" << QString() << QVariant(false);
    QTest::newRow("int word") << "int"
                              << "abc" << QVariant(42);
    // The empty literal is empty but not null, so this row stores an attribute without text, while
    // the QString() of the absent row stores none.
    QTest::newRow("int empty") << "int"
                               << "" << QVariant(42);
    // The text must be a whole integer: 1.5 gives the default 42 and is not cut to 1.
    QTest::newRow("int float") << "int"
                               << "1.5" << QVariant(42);
    QTest::newRow("int absent") << "int" << QString() << QVariant(42);
    // Decoding comes before the number is parsed: %2D is the minus sign, so the text reads as -7.
    QTest::newRow("int encoded minus") << "int"
                                       << "%2D7" << QVariant(-7);
    QTest::newRow("double word") << "double"
                                 << "x" << QVariant(2.5);
    QTest::newRow("double nan") << "double"
                                << "nan" << QVariant(2.5);
    QTest::newRow("double inf") << "double"
                                << "inf" << QVariant(2.5);
    QTest::newRow("double exponent") << "double"
                                     << "1.23457e%2B06" << QVariant(1234570.0);
    // With three parts the alpha is taken as opaque, so the result equals Qt::red, whose alpha is
    // 255.
    QTest::newRow("colour three parts") << "colour"
                                        << "255%2C0%2C0" << QVariant(QColor(Qt::red));
    // Plain commas separate the parts as well as encoded ones. Two parts are too few for a colour,
    // so the default is returned.
    QTest::newRow("colour two parts") << "colour"
                                      << "255,0" << QVariant(QColor(Qt::blue));
    QTest::newRow("colour empty") << "colour"
                                  << "" << QVariant(QColor(Qt::blue));
    // 300 lies outside 0 to 255, and the whole colour is then dropped for the default; the part is
    // not clamped.
    QTest::newRow("colour out of range") << "colour"
                                         << "300,0,0" << QVariant(QColor(Qt::blue));
}

void tst_XmlDocument::getterFallbacks()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QVariant, expected);

    MNXMLDocument xml;
    QDomElement e = freshElement(xml);
    const QString name = QStringLiteral("a");
    // Only a null text leaves the attribute out; an empty one is stored, which keeps the absent
    // and empty rows apart.
    if (!text.isNull())
        e.setAttribute(name, text);

    if (kind == QLatin1String("bool"))
        QCOMPARE(MNXMLDocument::attributeBool(e, name, false), expected.toBool());
    else if (kind == QLatin1String("int"))
        QCOMPARE(MNXMLDocument::attributeInt(e, name, 42), expected.toInt());
    else if (kind == QLatin1String("double"))
        QCOMPARE(MNXMLDocument::attributeDouble(e, name, 2.5), expected.toDouble());
    else
        QCOMPARE(MNXMLDocument::attributeColour(e, name, Qt::blue), expected.value<QColor>());
}

// Fonts and images are stored as text too, so both are written, read back and compared, and then
// each getter is given input it cannot use.
void tst_XmlDocument::fontAndImageRoundTrip()
{
    MNXMLDocument xml;
    QDomElement e = freshElement(xml);

    QFont font(QStringLiteral("Sans Serif"), 13);
    font.setBold(true);
    MNXMLDocument::setAttributeFont(e, QStringLiteral("font"), font);
    QCOMPARE(MNXMLDocument::attributeFont(e, QStringLiteral("font"), QFont()), font);
    // An attribute that is present but empty gives the caller's fallback font. The fallback
    // differs from the font stored above, so the two results cannot be mixed up.
    e.setAttribute(QStringLiteral("bad"), QString());
    const QFont fallback(QStringLiteral("Serif"), 21);
    QCOMPARE(MNXMLDocument::attributeFont(e, QStringLiteral("bad"), fallback), fallback);

    QImage image(3, 2, QImage::Format_ARGB32);
    // The partly transparent fill shows that alpha survives, and the single red pixel at (1, 1)
    // would expose swapped or shifted pixels.
    image.fill(QColor(10, 20, 30, 40));
    image.setPixelColor(1, 1, Qt::red);
    MNXMLDocument::setAttributeImage(e, QStringLiteral("data"), image, QStringLiteral("PNG"));
    // Image bytes are stored as lower-case hex digits, not percent-encoded.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]+$"))
                    .match(e.attribute(QStringLiteral("data")))
                    .hasMatch());
    const QImage back = MNXMLDocument::attributeImage(e, QStringLiteral("data"),
                                                      QStringLiteral("PNG"), QImage());
    // QImage equality also compares the pixel format, and the PNG reader may choose another one,
    // so the result is converted to the original format first.
    QCOMPARE(back.convertToFormat(QImage::Format_ARGB32), image);

    // Bytes that are no picture give a null image, not the default.
    e.setAttribute(QStringLiteral("junk"), QStringLiteral("00ff00"));
    // Its pixels are never set, since only isNull is asked of the results. What matters is that
    // this default is not null, so a null result cannot have come from it.
    QImage someDefault(1, 1, QImage::Format_RGB32);
    QVERIFY(MNXMLDocument::attributeImage(e, QStringLiteral("junk"), QStringLiteral("PNG"),
                                          someDefault)
                    .isNull());
    QVERIFY(!MNXMLDocument::attributeImage(e, QStringLiteral("absent"), QStringLiteral("PNG"),
                                           someDefault)
                     .isNull());
}

// These rows feed the list getter raw text, including forms that the present setter need not
// produce.
void tst_XmlDocument::stringLists_data()
{
    QTest::addColumn<QString>("text"); // as stored in the file, null: absent
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("plain") << "a%2Cb%2Cc" << QStringList { "a", "b", "c" };
    // Two commas in a row enclose an empty item, which must be kept so that later items do not
    // move up.
    QTest::newRow("empty item kept") << "a%2C%2Cb" << QStringList { "a", "", "b" };
    // Empty text means an empty list, not a list holding one empty item.
    QTest::newRow("empty text") << "" << QStringList();
    // The default list comes back unchanged: its item "y,z" is not split at the comma.
    QTest::newRow("absent gives default") << QString() << QStringList { "x", "y,z" };
    // Files written before items were escaped: a lone "%" stays as it was.
    QTest::newRow("old percent") << "100%25%2C50%25off" << QStringList { "100%", "50%off" };
    QTest::newRow("old stray percent") << "5%25x" << QStringList { "5%x" };
}

void tst_XmlDocument::stringLists()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);

    MNXMLDocument xml;
    QDomElement e = freshElement(xml);
    // As in getterFallbacks, a null text means that no attribute is set, so the default list is
    // used.
    if (!text.isNull())
        e.setAttribute(QStringLiteral("list"), text);
    QCOMPARE(MNXMLDocument::attributeStringList(e, QStringLiteral("list"),
                                                QStringList { "x", "y,z" }),
             expected);
}

void tst_XmlDocument::listItemsWithCommasSurvive()
{
    // Each item tests a different risk: a comma inside an item, an empty item, a lone percent
    // sign, text that already looks like an escape, plain text, and a comma alone. If items were
    // not escaped before joining, "a%2Cb" could come back as "a,b" and "," as two empty items.
    const QStringList items { QStringLiteral("Fish, chips"), QString(),
                              QStringLiteral("100%"),        QStringLiteral("a%2Cb"),
                              QStringLiteral("plain"),       QStringLiteral(",") };
    MNXMLDocument xml;
    QDomElement e = freshElement(xml);
    MNXMLDocument::setAttributeStringList(e, QStringLiteral("list"), items);
    QCOMPARE(MNXMLDocument::attributeStringList(e, QStringLiteral("list")), items);

    // Items without commas or percent signs are written as they always were.
    MNXMLDocument::setAttributeStringList(e, QStringLiteral("old"),
                                          QStringList { "Chicken", "Fish" });
    QCOMPARE(e.attribute(QStringLiteral("old")), QStringLiteral("Chicken%2CFish"));
}

// A default given to attributeString is decoded just like stored text: %41 is the letter A, so
// "a%41b" returns as "aAb". Callers must therefore encode a literal percent sign in such a
// default. The default of elementValue is treated differently, as navigationAndValueElements
// shows.
void tst_XmlDocument::absentAttributeDefaultsAreDecoded()
{
    MNXMLDocument xml;
    QDomElement e = freshElement(xml);
    QCOMPARE(MNXMLDocument::attributeString(e, QStringLiteral("none"), QStringLiteral("a%41b")),
             QStringLiteral("aAb"));
    QCOMPARE(MNXMLDocument::attributeVariant(e, QStringLiteral("none"), QVariant(7)).toString(),
             QStringLiteral("7"));
}

// Builds a root with value elements and a nested group, then checks the lookups. Values live in an
// attribute called value, which the value getters decode.
void tst_XmlDocument::navigationAndValueElements()
{
    MNXMLDocument xml(QStringLiteral("korvel"));
    QDomElement root = xml.createElement(QStringLiteral("root"));
    xml.appendChild(root);
    // appendRootValue takes no parent, so the root element is put into the document before the
    // first call.
    xml.appendRootValue(QStringLiteral("event"), QStringLiteral("Ann & Bob"));
    xml.appendRootValue(QStringLiteral("empty"), QString());
    xml.appendRootValue(QStringLiteral("size"), 0.87);
    xml.appendRootValue(QStringLiteral("count"), 3);
    // An invalid colour still creates the element, only without its value attribute.
    xml.appendRootValue(QStringLiteral("bad_colour"), QColor());
    QDomElement group = xml.createElement(QStringLiteral("group"));
    root.appendChild(group);
    // A comment node stands first in the group, so the child lookups must step over nodes that are
    // not elements.
    group.appendChild(xml.createComment(QStringLiteral("skipped")));
    // The two names differ only in case and the capitalised one comes first, so a lookup that
    // ignored case would return x for inner.
    xml.appendValueElement(group, QStringLiteral("Inner"), QStringLiteral("x"));
    xml.appendValueElement(group, QStringLiteral("inner"), QStringLiteral("y z"));

    QCOMPARE(xml.elementValue(QStringLiteral("event")), QStringLiteral("Ann & Bob"));
    // Element without "value": empty text; no element: the default unchanged.
    QCOMPARE(xml.elementValue(QStringLiteral("empty"), QStringLiteral("d")), QString());
    QCOMPARE(xml.elementValue(QStringLiteral("missing"), QStringLiteral("d%41")),
             QStringLiteral("d%41"));
    // The element exists but has no attributes, which tells an empty value from a missing element.
    QVERIFY(xml.firstElementByTagName(QStringLiteral("empty")).attributes().isEmpty());
    QVERIFY(xml.firstElementByTagName(QStringLiteral("bad_colour")).attributes().isEmpty());
    QCOMPARE(xml.elementValue(QStringLiteral("size")), QStringLiteral("0.87"));
    QCOMPARE(xml.elementValue(QStringLiteral("count")), QStringLiteral("3"));

    // Case-sensitive, direct children only.
    QCOMPARE(MNXMLDocument::childValue(group, QStringLiteral("inner")), QStringLiteral("y z"));
    QCOMPARE(MNXMLDocument::childValue(group, QStringLiteral("Inner")), QStringLiteral("x"));
    // The inner element is a grandchild of root, so a lookup among direct children finds nothing
    // and childValue returns its default.
    QVERIFY(MNXMLDocument::childElement(root, QStringLiteral("inner")).isNull());
    QCOMPARE(MNXMLDocument::childValue(root, QStringLiteral("inner"), QStringLiteral("dflt")),
             QStringLiteral("dflt"));
    // Unlike childElement, firstElementByTagName searches the whole tree and reaches the nested
    // element. Reading through the DOM's own attribute() skips decoding, so the space still shows
    // as %20.
    QCOMPARE(xml.firstElementByTagName(QStringLiteral("inner")).attribute(QStringLiteral("value")),
             QStringLiteral("y%20z"));
    // This search also goes below direct children, and the count of 1 shows that Inner is not
    // taken for inner.
    QCOMPARE(MNXMLDocument::elementsByTagName(root, QStringLiteral("inner")).size(), 1);
    QVERIFY(MNXMLDocument::hasAttribute(xml.firstElementByTagName(QStringLiteral("count")),
                                        QStringLiteral("value")));
}

// Fixes the layout of the file text: the constructor's name appears in the document type line,
// each level is indented by one space, and an element without children is closed in its own tag.
void tst_XmlDocument::serialisedLayout()
{
    MNXMLDocument xml(QStringLiteral("korvel"));
    QDomElement root = xml.createElement(QStringLiteral("root"));
    xml.appendChild(root);
    xml.appendRootValue(QStringLiteral("version"), 23);
    QDomElement list = xml.createElement(QStringLiteral("guests"));
    root.appendChild(list);
    list.appendChild(xml.createElement(QStringLiteral("guest")));

    QCOMPARE(xml.toString(1),
             QStringLiteral("<!DOCTYPE korvel>\n<root>\n"
                            " <version value=\"23\"/>\n"
                            " <guests>\n  <guest/>\n </guests>\n"
                            "</root>\n"));

    // A document made for parsing has no document type.
    MNXMLDocument plain;
    QVERIFY(plain.doctype().name().isEmpty());
}

// Without orders, the document's own text is byte for byte what the DOM
// writes, so files keep their form.
void tst_XmlDocument::textIsTheDomsText_data()
{
    // Each row is XML source to parse and the indent to write it with; both writers then work on
    // the same parsed document.
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("indent");

    // The first guest has eight attributes, one of them empty and one holding an escape, and the
    // source also has an element written with separate start and end tags.
    const QString plan = QStringLiteral(
            "<!DOCTYPE korvel>\n<root><version value=\"23\"/><guests><guest a=\"1\" b=\"x y\" "
            "c=\"\" d=\"%2C\" e=\"f\" g=\"h\" i=\"j\" k=\"l\"/><guest/></guests>"
            "<empty></empty></root>");
    QTest::newRow("plan") << plan << 1;
    QTest::newRow("plan, indent 2") << plan << 2;
    QTest::newRow("plan, indent 0") << plan << 0;
    // An indent of -1 writes no line breaks at all, while 0 still breaks lines but adds no spaces.
    QTest::newRow("plan, on one line") << plan << -1;
    // Line feed, carriage return and tab are given as character references, because an XML parser
    // turns the plain characters in an attribute value into spaces. The writer has to escape them
    // again. The last value mixes characters of two, three and four UTF-8 bytes.
    QTest::newRow("markup and line ends in values")
            << QStringLiteral("<r a=\"&lt;&amp;&gt;&quot;'\" b=\"]]&gt; ]&gt; &gt;]]\" "
                              "c=\"one&#xa;two&#xd;&#x9;three\" d=\"\u00e9\u4e2d\U0001F600\"/>")
            << 1;
    // Where text and elements are mixed, added white space would become part of the content, so
    // both writers must agree on where they leave out indentation.
    QTest::newRow("text content")
            << QStringLiteral("<r><a>x &lt; y &amp; ]]&gt; \"q\"</a><b>t<c/>u</b><d><e/>v</d></r>")
            << 1;
    QTest::newRow("comment and character data")
            << QStringLiteral("<r><!-- note --><a><![CDATA[<raw>]]></a><?pi data?></r>") << 1;
}

void tst_XmlDocument::textIsTheDomsText()
{
    QFETCH(QString, source);
    QFETCH(int, indent);

    MNXMLDocument xml;
    QVERIFY(xml.setContent(source));
    // Both texts come from the same document object, so whatever order the DOM keeps its
    // attributes in applies to both sides.
    QCOMPARE(QString::fromUtf8(xml.text(indent)), QString::fromUtf8(xml.toByteArray(indent)));
}

// An element given an order writes its attributes in it, whatever order the
// DOM keeps them in; a copy into another document keeps it.
void tst_XmlDocument::attributeOrderIsKept()
{
    // The names are in neither alphabetical nor reverse order, so sorted output would not pass by
    // accident.
    const QStringList names { QStringLiteral("zeta"),  QStringLiteral("wrap"),
                              QStringLiteral("font"),  QStringLiteral("yaw"),
                              QStringLiteral("alpha"), QStringLiteral("text"),
                              QStringLiteral("hAlign"), QStringLiteral("x"),
                              QStringLiteral("y"),     QStringLiteral("colour"),
                              QStringLiteral("bold"),  QStringLiteral("beta") };
    // Each value is the position of its name, giving <item zeta="0" wrap="1" and so on to
    // beta="11". The same line serves as source and as expected output.
    QString line = QStringLiteral("<item");
    for (int i = 0; i < names.size(); ++i)
        line += QStringLiteral(" %1=\"%2\"").arg(names.at(i)).arg(i);
    line += QStringLiteral("/>");

    MNXMLDocument source;
    QVERIFY(source.setContent(QStringLiteral("<block><items>%1<other b=\"1\" a=\"2\"/></items>"
                                             "</block>")
                                      .arg(line)));
    // The orders are matched to elements by their position in the document, so the list must
    // follow the tree. An empty list, as for items, holds the place of an element without an
    // order.
    const QDomElement block = source.documentElement();
    // One order per element below the block: items, item, other.
    source.setAttributeOrders(block, { {}, names, { QStringLiteral("b"), QStringLiteral("a") } });
    // Written with -1, the elements carry no added white space, so the expected line can be
    // searched for as it is.
    QVERIFY(source.text(-1).contains(line.toUtf8()));
    QVERIFY(source.text(-1).contains("<other b=\"1\" a=\"2\"/>"));

    MNXMLDocument copy(QStringLiteral("korvel"));
    QDomElement root = copy.createElement(QStringLiteral("root"));
    copy.appendChild(root);
    // The import returns a node that has no parent in the copy yet, so it must be appended. Taking
    // items brings its children along, and item must keep its order there too.
    root.appendChild(copy.importKeepingOrder(source, block.firstChildElement()));
    QVERIFY(copy.text(-1).contains(line.toUtf8()));

    // Names the order lacks come after it; names no longer there are passed over.
    QDomElement item = root.firstChildElement().firstChildElement();
    // This is the imported item: root holds items, whose first child is item. Only the copy is
    // changed.
    item.removeAttribute(QStringLiteral("font"));
    item.setAttribute(QStringLiteral("added"), QStringLiteral("n"));
    // The expected text is made from the original line: font had position 2, so font="2" is cut
    // out, and the new attribute goes in just before the closing mark, after beta.
    QString changed = line;
    changed.replace(QStringLiteral(" font=\"2\""), QString());
    changed.replace(QStringLiteral("/>"), QStringLiteral(" added=\"n\"/>"));
    QVERIFY2(copy.text(-1).contains(changed.toUtf8()), copy.text(-1).constData());
}

void tst_XmlDocument::encodedTextIsPlainAscii()
{
    MNXMLDocument xml;
    QDomElement e = freshElement(xml);
    QString every;
    // Runs from U+0001 to U+02FF, which takes in control characters, markup characters and
    // two-byte UTF-8 letters. Most control characters may not stand in an XML 1.0 file, so they
    // depend on being encoded.
    for (int c = 1; c < 0x300; ++c)
        every.append(QChar(c));
    // This character needs four UTF-8 bytes and is a surrogate pair in a QString, so encoding each
    // half by itself would break it.
    every += QStringLiteral("\U0001F600");
    MNXMLDocument::setAttributeString(e, QStringLiteral("a"), every);
    const QString written = e.attribute(QStringLiteral("a"));
    // The pattern admits only the unreserved characters and the percent sign; a raw space or a
    // plus sign for a space would fail.
    QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9._~%-]*$")).match(written).hasMatch());
    QCOMPARE(MNXMLDocument::attributeString(e, QStringLiteral("a")), every);
}

// The class with Q_OBJECT is defined in this .cpp file, so its moc output has to be included after
// it; without that the meta-object code would be missing when linking.
MN_TEST_MAIN(tst_XmlDocument)
#include "tst_xmldocument.moc"
