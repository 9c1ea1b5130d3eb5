/*
 * Tests a builder of HTML pages and the clipboard data made from such pages, using Qt Test. Most
 * cases build a page through its calls and then check the element tree, the written HTML, the
 * plain text or the list of text rows. The page keeps state between calls, such as cell styles,
 * the alternate row colour and the count of rows in the current table, so the order of calls
 * matters. Two larger cases build the same page twice, once from elements and once with rows held
 * in grids, and require equal output before and after the grids are expanded.
 */
#include "mnhtmldocument.h"
#include "mnpagegrid.h"
#include "mntestmain.h"
#include "mntextmimedata.h"

#include <QDomElement>
#include <QFont>
#include <QRegularExpression>
#include <QtTest>

namespace {

// A page with one table of the given rows of cells.
QDomElement pageWithTable(MNHTMLDocument &page, const QList<QStringList> &rows)
{
    // Starting a page drops what the document held, but a cell style or alternate row colour set
    // earlier stays in force. The banding tests depend on this: they set both before they call
    // this helper.
    page.startPage(QStringLiteral("T"), QColor(), QStringLiteral("text/html; charset=UTF-8"));
    const QDomElement tbody = page.addTable(page.body(), QStringLiteral("100%"), 0, 0, 2,
                                            QStringLiteral("center"), QColor(), QColor(), QFont());
    for (const QStringList &cells : rows) {
        // The true makes the row count for banding, so the first list in rows becomes row 1 of the
        // table, the second row 2 and so on.
        const QDomElement row = page.addRow(tbody, true);
        for (const QString &cell : cells)
            page.addCell(row, cell);
    }
    return tbody;
}

// Searches descendants at any depth, in document order. With no match, item(0) is a null node and
// the result a null element, so a caller can test it with isNull().
QDomElement firstElement(const QDomElement &parent, const QString &name)
{
    return parent.elementsByTagName(name).item(0).toElement();
}

} // namespace

// Qt Test finds the cases through the meta-object, so a function must stand under private slots to
// be run. A slot ending in _data fills the table of rows for the slot of the same name without
// that ending. The class has no data members, so the cases share nothing.
class TestHtmlDocument : public QObject
{
    Q_OBJECT

private slots:
    void skeleton();
    void tableAttributes();
    void cellContainer_data();
    void cellContainer();
    void textFlagsNestAndFollowTheFont();
    void bandingCountsRowsPerTable();
    void cellBackgroundWinsOverBanding();
    void userTextNeverBecomesMarkup();
    void colourToHtml_data();
    void colourToHtml();
    void plainTextRowsAndCells();
    void plainTextQuotesForCommas();
    void textRows();
    void pageNeverStarted();
    void addBreaks();
    void gridWritesAsItsCallsWould();
    void fontCellsWriteAsTheirCallsWould_data();
    void fontCellsWriteAsTheirCallsWould();

    void mimeFormats();
    void mimeHasFormatIgnoresCase();
    void mimeHeaderOffsetsAscii();
    void mimeHeaderOffsetsCountUtf8Bytes();
    void mimeWithoutMarkersGivesEmptyHtmlFormat();
};

// Walks the tree by position rather than by name, which also fixes the order: head before body,
// and inside head the meta element before the title.
void TestHtmlDocument::skeleton()
{
    MNHTMLDocument page;
    page.startPage(QStringLiteral("Mensaro Summary Report"), QColor(10, 11, 12),
                   QStringLiteral("text/html; charset=UTF-8"));
    const QDomElement html = page.documentElement();
    QCOMPARE(html.tagName(), QStringLiteral("html"));
    const QDomElement head = html.firstChildElement();
    QCOMPARE(head.tagName(), QStringLiteral("head"));
    const QDomElement meta = head.firstChildElement();
    QCOMPARE(meta.attribute(QStringLiteral("http-equiv")), QStringLiteral("Content-Type"));
    QCOMPARE(meta.attribute(QStringLiteral("content")),
             QStringLiteral("text/html; charset=UTF-8"));
    QCOMPARE(meta.nextSiblingElement().text(), QStringLiteral("Mensaro Summary Report"));
    QCOMPARE(page.body(), head.nextSiblingElement());
    // Each channel is written as two hex digits: 10, 11 and 12 become 0a, 0b and 0c.
    QCOMPARE(page.body().attribute(QStringLiteral("style")),
             QStringLiteral("background-color: #0a0b0c"));

    // A new page replaces the old one entirely.
    page.startPage(QStringLiteral("Again"), QColor(), QStringLiteral("text/html"));
    // One child means the second startPage put its html element in place of the first instead of
    // beside it. The invalid colour then leaves the style attribute out, so the old background
    // does not carry over.
    QCOMPARE(page.childNodes().count(), 1);
    QVERIFY(!page.body().hasAttribute(QStringLiteral("style")));
    QVERIFY(page.toString().contains(QStringLiteral("<title>Again</title>")));
}

void TestHtmlDocument::tableAttributes()
{
    MNHTMLDocument page;
    page.startPage(QString(), QColor(), QString());
    QFont font(QStringLiteral("Serif"));
    const QDomElement tbody = page.addTable(page.body(), QStringLiteral("100%"), 0, 0, 2,
                                            QStringLiteral("center"), QColor(), QColor(), font);
    QCOMPARE(tbody.tagName(), QStringLiteral("tbody"));
    // addTable returns the tbody, since that is where rows are added; the attributes it was given
    // sit on the parent table element.
    const QDomElement table = tbody.parentNode().toElement();
    QCOMPARE(table.attribute(QStringLiteral("width")), QStringLiteral("100%"));
    QCOMPARE(table.attribute(QStringLiteral("border")), QStringLiteral("0"));
    QCOMPARE(table.attribute(QStringLiteral("cellspacing")), QStringLiteral("0"));
    QCOMPARE(table.attribute(QStringLiteral("cellpadding")), QStringLiteral("2"));
    // The style is compared as one exact string, so the order of its parts is fixed: text-align,
    // color, background-color, font-family, joined by semicolons with none at the end.
    QCOMPARE(table.attribute(QStringLiteral("style")),
             QStringLiteral("text-align: center;font-family: %1").arg(font.family()));

    const QDomElement plain = page.addTable(page.body(), QString(), 1, 10, 1, QString(),
                                            Qt::red, Qt::white, font)
                                      .parentNode()
                                      .toElement();
    QVERIFY(!plain.hasAttribute(QStringLiteral("width")));
    // The empty alignment and the empty width leave out their part and attribute altogether,
    // instead of writing them with no value.
    QCOMPARE(plain.attribute(QStringLiteral("style")),
             QStringLiteral("color: #ff0000;background-color: #ffffff;font-family: %1")
                     .arg(font.family()));
}

// A font element is expected when the colour is valid or the size is accepted. Sizes "0" and ""
// count as no size, "+2" and "+7" are passed on as written, and "12" or a string with other
// characters after the number is dropped.
void TestHtmlDocument::cellContainer_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("hasFont");
    QTest::addColumn<QString>("colourAttribute");
    QTest::addColumn<QString>("sizeAttribute");

    QTest::newRow("no colour, size 0") << QColor() << "0" << false << "" << "";
    QTest::newRow("no colour, no size") << QColor() << "" << false << "" << "";
    QTest::newRow("colour, size 0") << QColor(139, 0, 0) << "0" << true << "#8b0000" << "";
    QTest::newRow("size only") << QColor() << "+2" << true << "" << "+2";
    QTest::newRow("size beyond the list") << QColor() << "+7" << true << "" << "+7";
    QTest::newRow("size not a size") << QColor() << "+2\" onclick=\"x" << false << "" << "";
    QTest::newRow("size too large") << QColor() << "12" << false << "" << "";
}

void TestHtmlDocument::cellContainer()
{
    QFETCH(QColor, colour);
    QFETCH(QString, size);
    QFETCH(bool, hasFont);
    QFETCH(QString, colourAttribute);
    QFETCH(QString, sizeAttribute);

    MNHTMLDocument page;
    page.startPage(QString(), QColor(), QString());
    const QDomElement row = page.addRow(page.body(), true);
    const QDomElement cell =
            page.addStyledCell(row, QStringLiteral("x"), QStringLiteral("center"), QString(),
                               colour, QColor(), false, QFont(), QStringLiteral("top"), false,
                               false, size, 3);
    QCOMPARE(cell.attribute(QStringLiteral("colspan")), QStringLiteral("3"));
    const QDomElement font = cell.firstChildElement(QStringLiteral("font"));
    QCOMPARE(!font.isNull(), hasFont);
    if (hasFont) {
        QCOMPARE(font.attribute(QStringLiteral("color")), colourAttribute);
        QCOMPARE(font.attribute(QStringLiteral("size")), sizeAttribute);
        // attribute() returns an empty string for a missing attribute, so the comparison above
        // cannot tell an empty size from none; hasAttribute can.
        QCOMPARE(font.hasAttribute(QStringLiteral("size")), !sizeAttribute.isEmpty());
        QCOMPARE(font.text(), QStringLiteral("x"));
    } else {
        // With neither colour nor size the text is a direct child of the cell, with no wrapper
        // around it.
        QVERIFY(cell.firstChild().isText());
    }
}

// The text flags and the font's own properties are combined. The bold argument is false here, so b
// comes from the DemiBold weight and i from the italic font, while u comes from the argument, as
// the font is not underlined. The nesting is fixed as b, then i, then u.
void TestHtmlDocument::textFlagsNestAndFollowTheFont()
{
    MNHTMLDocument page;
    page.startPage(QString(), QColor(), QString());
    const QDomElement row = page.addRow(page.body(), true);
    QFont font(QStringLiteral("Sans"));
    font.setWeight(QFont::DemiBold);
    font.setItalic(true);
    const QDomElement cell = page.addStyledCell(row, QStringLiteral("x"), QString(), QString(),
                                                QColor(), QColor(), false, font, QString(),
                                                false, true, QString(), 0);
    const QDomElement b = cell.firstChildElement();
    QCOMPARE(b.tagName(), QStringLiteral("b"));
    QCOMPARE(b.firstChildElement().tagName(), QStringLiteral("i"));
    QCOMPARE(b.firstChildElement().firstChildElement().tagName(), QStringLiteral("u"));
    // The empty vertical alignment adds nothing to the style; the second cell, given "top", gets
    // it as the last part.
    QCOMPARE(cell.attribute(QStringLiteral("style")),
             QStringLiteral("font-family: %1").arg(font.family()));

    // Medium is not bold.
    font.setWeight(QFont::Medium);
    font.setItalic(false);
    const QDomElement plain = page.addStyledCell(row, QStringLiteral("y"), QString(), QString(),
                                                 QColor(), QColor(), false, font,
                                                 QStringLiteral("top"), false, false, QString(), 0);
    QVERIFY(plain.firstChild().isText());
    QVERIFY(plain.attribute(QStringLiteral("style")).endsWith(QStringLiteral(";vertical-align: top")));
}

// Odd rows of a table take the alternate colour and even rows none: of a, b and c, the first and
// third are coloured.
void TestHtmlDocument::bandingCountsRowsPerTable()
{
    MNHTMLDocument page;
    page.setCellStyle(QStringLiteral("center"), QString(), QColor(), QColor(), false, QFont(), 0);
    page.setAlternateRowColour(QColor(1, 2, 3));
    const QDomElement tbody = pageWithTable(page, { { "a" }, { "b" }, { "c" } });
    const QDomNodeList cells = tbody.elementsByTagName(QStringLiteral("td"));
    QCOMPARE(cells.item(0).toElement().attribute(QStringLiteral("bgcolor")),
             QStringLiteral("#010203"));
    QVERIFY(!cells.item(1).toElement().hasAttribute(QStringLiteral("bgcolor")));
    QCOMPARE(cells.item(2).toElement().attribute(QStringLiteral("bgcolor")),
             QStringLiteral("#010203"));

    // Uncounted rows change nothing; a new table counts again.
    const QDomElement uncounted = page.addRow(tbody, false);
    // The count is still 3 after the uncounted row, so its cell is coloured like row 3.
    QVERIFY(page.addCell(uncounted, QStringLiteral("d")).hasAttribute(QStringLiteral("bgcolor")));
    // This counted row is number 4 and therefore plain; had the uncounted row been counted, it
    // would be number 5 and coloured.
    QVERIFY(!page.addCell(page.addRow(tbody, true), QStringLiteral("d"))
                     .hasAttribute(QStringLiteral("bgcolor")));
    // addTable starts the count again. Without that, the next row would be number 5 here only by
    // chance of the rows before it, and banding would depend on earlier tables.
    const QDomElement second = page.addTable(page.body(), QString(), 0, 0, 0, QString(), QColor(),
                                             QColor(), QFont());
    QVERIFY(page.addCell(page.addRow(second, true), QStringLiteral("e"))
                    .hasAttribute(QStringLiteral("bgcolor")));

    page.setAlternateRowColour(QColor());
    QVERIFY(!page.addCell(page.addRow(second, true), QStringLiteral("f"))
                     .hasAttribute(QStringLiteral("bgcolor")));
}

// The style's valid background takes the place of the alternate colour in row 1, which would
// otherwise be gray. The same cell shows that width, colour, bold and column span of setCellStyle
// all reach a cell made with addCell.
void TestHtmlDocument::cellBackgroundWinsOverBanding()
{
    MNHTMLDocument page;
    page.setCellStyle(QStringLiteral("center"), QStringLiteral("25%"), Qt::black, Qt::yellow,
                      true, QFont(), 2);
    page.setAlternateRowColour(Qt::gray);
    const QDomElement cell =
            pageWithTable(page, { { "h" } }).elementsByTagName(QStringLiteral("td")).item(0).toElement();
    QCOMPARE(cell.attribute(QStringLiteral("bgcolor")), QStringLiteral("#ffff00"));
    QCOMPARE(cell.attribute(QStringLiteral("width")), QStringLiteral("25%"));
    QCOMPARE(cell.attribute(QStringLiteral("colspan")), QStringLiteral("2"));
    QCOMPARE(firstElement(cell, QStringLiteral("font")).attribute(QStringLiteral("color")),
             QStringLiteral("#000000"));
    QVERIFY(!firstElement(cell, QStringLiteral("b")).isNull());
}

void TestHtmlDocument::userTextNeverBecomesMarkup()
{
    MNHTMLDocument page;
    const QDomElement tbody =
            pageWithTable(page, { { "<b>x</b>", "Tom & Jerry", "</body></html><img src=y>" } });
    // The break goes into the first cell, after its text. It has no text of its own, so the cell
    // still reads back unchanged below.
    page.addBreaks(tbody.elementsByTagName(QStringLiteral("td")).item(0), 1);
    const QString html = page.toString();
    // The writer escapes < and & in text but leaves > as it is, hence the mixed look of the
    // expected string.
    QVERIFY(html.contains(QStringLiteral("&lt;b>x&lt;/b>")));
    QVERIFY(html.contains(QStringLiteral("Tom &amp; Jerry")));
    QVERIFY(!html.contains(QStringLiteral("<img")));
    // The third cell's text also contains a closing body tag; a count of 1 means that only the
    // page's own was written as a tag.
    QCOMPARE(html.count(QStringLiteral("</body>")), 1);
    // Breaks made by the builder are real elements.
    QVERIFY(html.contains(QStringLiteral("<br/>")));

    // Read back, the page gives the characters as written.
    QDomDocument reread;
    // Reading back needs well-formed XML, so this also checks that the page as a whole is closed
    // properly, with breaks written as <br/>.
    QVERIFY(reread.setContent(html));
    const QDomNodeList cells = reread.elementsByTagName(QStringLiteral("td"));
    QCOMPARE(cells.item(0).toElement().text(), QStringLiteral("<b>x</b>"));
    QCOMPARE(cells.item(2).toElement().text(), QStringLiteral("</body></html><img src=y>"));
    // The first tab ends the cell before and the second ends this one. Plain text carries the
    // characters themselves, so & is not escaped.
    QVERIFY(page.plainText(QStringLiteral("\t")).contains(QStringLiteral("\tTom & Jerry\t")));
}

void TestHtmlDocument::colourToHtml_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("html");
    QTest::newRow("red") << QColor(Qt::red) << "#ff0000";
    QTest::newRow("padded") << QColor(10, 11, 12) << "#0a0b0c";
    QTest::newRow("alpha ignored") << QColor(255, 255, 255, 7) << "#ffffff";
}

void TestHtmlDocument::colourToHtml()
{
    QFETCH(QColor, colour);
    QFETCH(QString, html);
    QCOMPARE(MNHTMLDocument::colourToHtml(colour), html);
}

// Each row begins with \r\n and each cell ends with the separator, so the text opens with a line
// break and the last cell is followed by a tab.
void TestHtmlDocument::plainTextRowsAndCells()
{
    MNHTMLDocument page;
    pageWithTable(page, { { "a", "b" }, { "c", "d" } });
    QCOMPARE(page.plainText(QStringLiteral("\t")), QStringLiteral("\r\na\tb\t\r\nc\td\t"));
}

// With a comma as separator the cells are put in quotes, inner quotes are doubled and a line break
// inside a cell becomes one space. So say "hi" gives "say ""hi""", and the two lines stay within
// one record.
void TestHtmlDocument::plainTextQuotesForCommas()
{
    MNHTMLDocument page;
    pageWithTable(page, { { "say \"hi\"", "two\r\nlines" } });
    QCOMPARE(page.plainText(QStringLiteral(",")),
             QStringLiteral("\r\n\"say \"\"hi\"\"\",\"two lines\","));
}

// Rows are split by text pieces, not just by cells. In the second row, c and the bold d of one
// cell give two entries and the empty cell gives an empty one; character 30 then ends that list,
// and e, added straight to the row element, opens the next.
void TestHtmlDocument::textRows()
{
    MNHTMLDocument page;
    const QDomElement tbody = pageWithTable(page, { { "a", "b" } });
    const QDomElement row = page.addRow(tbody, true);
    // A bold part splits a cell; a text of the row marker alone starts a row.
    const QDomElement cell = page.addCell(row, QStringLiteral("c"));
    page.addFormattedText(cell, QStringLiteral("d"), true, false, false);
    page.addFormattedText(page.addCell(row, QString()), QString(QChar(30)), false, false, false);
    page.addFormattedText(row, QStringLiteral("e"), false, false, false);
    QCOMPARE(page.textRows(),
             (QList<QStringList> { { "a", "b" }, { "c", "d", "" }, { "e" } }));
}

// A document without a page must answer with null or empty results, so callers can ask for its
// body or text before startPage or after clearPage.
void TestHtmlDocument::pageNeverStarted()
{
    MNHTMLDocument page;
    QVERIFY(page.body().isNull());
    QVERIFY(page.plainText(QStringLiteral("\t")).isEmpty());
    QVERIFY(page.textRows().isEmpty());

    // A cleared page is no page either.
    pageWithTable(page, { { "a" } });
    page.clearPage();
    QVERIFY(page.body().isNull());
    QVERIFY(page.plainText(QStringLiteral("\t")).isEmpty());
    QVERIFY(page.toString().isEmpty());
}

// A count of zero or less adds nothing and returns a null element; a positive count appends that
// many br elements and returns a br.
void TestHtmlDocument::addBreaks()
{
    MNHTMLDocument page;
    page.startPage(QString(), QColor(), QString());
    QVERIFY(page.addBreaks(page.body(), 0).isNull());
    QVERIFY(page.addBreaks(page.body(), -1).isNull());
    QCOMPARE(page.body().childNodes().count(), 0);
    QCOMPARE(page.addBreaks(page.body(), 2).tagName(), QStringLiteral("br"));
    QCOMPARE(page.body().childNodes().count(), 2);
}

// The order of formats() is part of what is checked, with the clipboard's own HTML format ahead of
// the standard types. Asking for a format that is not offered gives an empty array.
void TestHtmlDocument::mimeFormats()
{
    MNTextMimeData data(QStringLiteral("<html><body><p>x</p></body></html>"),
                        QStringLiteral("x"));
    QCOMPARE(data.formats(),
             (QStringList { "HTML format", "text/html", "text/plain" }));
    QCOMPARE(data.text(), QStringLiteral("x"));
    QCOMPARE(data.html(), QStringLiteral("<html><body><p>x</p></body></html>"));
    QCOMPARE(data.data(QStringLiteral("application/x-other")), QByteArray());
}

// The formats are reported even though both strings are null: hasFormat goes by the name, not by
// whether there is content.
void TestHtmlDocument::mimeHasFormatIgnoresCase()
{
    MNTextMimeData data { QString(), QString() };
    QVERIFY(data.hasFormat(QStringLiteral("TeXt/HTML")));
    QVERIFY(data.hasFormat(QStringLiteral("html FORMAT")));
    QVERIFY(!data.hasFormat(QStringLiteral("text/rtf")));
}

// The header is followed directly by the page. As everything here is ASCII, a position in the
// QString equals the byte offset that the header states.
void TestHtmlDocument::mimeHeaderOffsetsAscii()
{
    MNHTMLDocument page;
    pageWithTable(page, { { "a" } });
    const QString html = page.toString();
    const QString text = MNTextMimeData::htmlClipboardText(html);
    QVERIFY(text.startsWith(QStringLiteral("Version:0.9\r\nStartHTML:")));
    // The header is 97 characters long: lines of 13, 20, 18, 24 and 22, each with its \r\n. The
    // numbers are padded to eight digits, so the length does not change with the values written
    // into it.
    QCOMPARE(text.mid(97), html);
    static const QRegularExpression numbers(
            QStringLiteral("^Version:0.9\r\nStartHTML:(\\d{8})\r\nEndHTML:(\\d{8})\r\n"
                           "StartFragment:(\\d{8})\r\nEndFragment:(\\d{8})\r\n"));
    const QRegularExpressionMatch match = numbers.match(text);
    QVERIFY(match.hasMatch());
    const int startHtml = match.captured(1).toInt();
    const int endHtml = match.captured(2).toInt();
    const int startFragment = match.captured(3).toInt();
    const int endFragment = match.captured(4).toInt();
    // Searching for the tag allows for anything the page may write ahead of the html element.
    QCOMPARE(startHtml, 97 + int(html.indexOf(QStringLiteral("<html"))));
    QVERIFY(text.mid(endHtml).startsWith(QStringLiteral("</html>")));
    QVERIFY(text.mid(startFragment).startsWith(QStringLiteral("<table")));
    QVERIFY(text.mid(endFragment).startsWith(QStringLiteral("</body>")));
    // EndHTML points at the start of the closing html tag, not past it, so the slice from
    // StartHTML to EndHTML must not contain that tag.
    QVERIFY(!text.mid(startHtml, endHtml - startHtml).contains(QStringLiteral("</html>")));
}

// The offsets must count UTF-8 bytes, not characters. In the cell ë, ü and Ø take two bytes each
// and 李 three, so whatever follows lies 5 bytes further on than its character position.
// EndFragment and EndHTML would miss their tags if characters were counted; StartFragment lies
// before the text.
void TestHtmlDocument::mimeHeaderOffsetsCountUtf8Bytes()
{
    MNHTMLDocument page;
    pageWithTable(page, { { QStringLiteral("Zoë Müller-Øster, 李") } });
    const QByteArray bytes = MNTextMimeData::htmlClipboardText(page.toString()).toUtf8();
    // 12 is the length of the label and 8 the width of the padded number; the two lines below do
    // the same with labels of 14 and 8 characters.
    const int endFragment = bytes.mid(bytes.indexOf("EndFragment:") + 12, 8).toInt();
    const int startFragment = bytes.mid(bytes.indexOf("StartFragment:") + 14, 8).toInt();
    const int endHtml = bytes.mid(bytes.indexOf("EndHTML:") + 8, 8).toInt();
    QVERIFY(bytes.mid(endFragment).startsWith("</body>"));
    QVERIFY(bytes.mid(startFragment).startsWith("<table"));
    QVERIFY(bytes.mid(endHtml).startsWith("</html>"));
}

// Without html and body tags there is nothing for the header's offsets to point at, so that one
// format is empty, while the HTML and the plain text are still given as they were passed in.
void TestHtmlDocument::mimeWithoutMarkersGivesEmptyHtmlFormat()
{
    MNTextMimeData data(QStringLiteral("<p>no page</p>"), QStringLiteral("t"));
    QCOMPARE(data.data(QStringLiteral("HTML format")), QByteArray());
    QCOMPARE(data.html(), QStringLiteral("<p>no page</p>"));
    QCOMPARE(data.text(), QStringLiteral("t"));
}

// A grid of many blocks of rows, banded, with every kind of content, and
// the same table built by the page's own calls: the page must write and
// read both alike.
void TestHtmlDocument::gridWritesAsItsCallsWould()
{
    // Both branches must make the same steps in the same order, since the results are compared as
    // whole strings. A change to the content on one side needs its match on the other.
    const auto build = [](MNHTMLDocument &page, bool asGrid) {
        page.startPage(QStringLiteral("t"), QColor(), QStringLiteral("text/html"));
        page.setAlternateRowColour(QColor(0xee, 0xee, 0xee));
        QDomElement div = page.addDiv(page.body());
        page.addCell(page.addRow(page.addTable(div, QStringLiteral("100%"), 0, 0, 2,
                                               QStringLiteral("center"), QColor(), QColor(),
                                               QFont()),
                                 true),
                     QStringLiteral("before"));
        QDomElement tbody = page.addTable(div, QStringLiteral("100%"), 1, 0, 1,
                                          QStringLiteral("center"), QColor(), QColor(), QFont());
        // The grid stands for the rows of this tbody. In this mode row and cell stay null, so the
        // code below may use them only when grid is null.
        MNPageGrid *grid = asGrid ? &page.addGrid(tbody, 1, 1) : nullptr;
        QDomElement row;
        QDomElement cell;
        const QFont font;
        for (int r = 0; r < 700; ++r) {
            if (grid)
                grid->addRow();
            else
                row = page.addRow(tbody, true);
            for (int c = 0; c < 4; ++c) {
                // Different divisors for text, colours, borders and width make the cases overlap
                // in many ways over the 700 rows. Row 21, for example, has both the text of
                // several lines and the continued heading in its second column.
                QString text = c == 0 ? QStringLiteral("A <b> & \"name\" %1").arg(r) : QString();
                if (c == 1 && r % 7 == 0)
                    text = QStringLiteral("two\r\n\r\nlines\r\n");
                const QString align = c == 3 ? QStringLiteral("left") : QStringLiteral("center");
                const QColor background = (r + c) % 5 == 0 ? QColor(Qt::yellow) : QColor();
                const QColor colour = c == 1 ? QColor(Qt::black) : QColor();
                const bool bold = (r + c) % 3 == 0;
                // Frame lines and a width on the first column.
                const quint8 borders = c == 0 ? quint8(r % 4) : quint8(0);
                // The grid takes the width as a number of percent, with -1 for none; the element
                // branch writes the same 10 as "10%".
                const int width = c == 0 && r % 5 == 0 ? 10 : -1;
                if (grid) {
                    grid->addCell(text, align, colour, background, bold, c == 0 ? 1 : 0, borders,
                                  width);
                } else {
                    cell = page.addStyledCell(row, text, align,
                                              width < 0 ? QString() : QStringLiteral("10%"),
                                              colour, background, bold, font,
                                              QStringLiteral("top"), false, false, QString(),
                                              c == 0 ? 1 : 0);
                    QString frame;
                    if (borders & MNPageGrid::LeftBorder)
                        frame += QStringLiteral("border-left: 2px solid DarkGray;");
                    if (borders & MNPageGrid::TopBorder)
                        frame += QStringLiteral("border-top: 2px solid DarkGray;");
                    // The frame lines go in front of the style that addStyledCell wrote; the grid
                    // has to write them in that order too for the strings to match.
                    cell.setAttribute(QStringLiteral("style"),
                                      frame + cell.attribute(QStringLiteral("style")));
                }
                // A heading continued inside its colour (and bold) on a
                // line of its own, and a plain text after a cell's own.
                if (c == 1 && r % 4 == 1) {
                    if (grid) {
                        // setPartsInText comes before the break and the text, so that these land
                        // inside the cell's colour and bold wrappers instead of after them.
                        grid->setPartsInText();
                        grid->addBreak();
                        grid->addText(QStringLiteral("more & more"));
                    } else {
                        QDomNode inner = cell;
                        // Follows the last child down through the wrappers until it reaches the
                        // element that holds the text. In row 5, where (5 + 1) % 3 is 0, the cell
                        // is bold as well as coloured, so there are two wrappers to pass; row 1
                        // has just the colour.
                        while (inner.hasChildNodes() && inner.lastChild().isElement())
                            inner = inner.lastChild();
                        page.addBreaks(inner, 1);
                        inner.appendChild(page.createTextNode(QStringLiteral("more & more")));
                    }
                }
                // Must stay ahead of the spans below. In row 5 the cell holds "plain" and then, as
                // 5 % 3 is 2, the spans 1 and 2.
                if (c == 3 && r % 6 == 5) {
                    if (grid)
                        grid->addText(QStringLiteral("plain"));
                    else
                        cell.appendChild(page.createTextNode(QStringLiteral("plain")));
                }
                if (c == 2) {
                    if (grid) {
                        grid->addBoldText(QStringLiteral("Ann"));
                        grid->addBreak();
                        grid->addBoldText(QStringLiteral("Lee"));
                    } else {
                        page.addFormattedText(cell, QStringLiteral("Ann"), true, false, false);
                        page.addBreaks(cell, 1);
                        page.addFormattedText(cell, QStringLiteral("Lee"), true, false, false);
                    }
                }
                if (c == 3) {
                    // Rows get 0, 1 or 2 spans. The second is red with white text, and a space
                    // stands between the two so that they read as separate words.
                    for (int n = 0; n < r % 3; ++n) {
                        const QColor spanColour = n == 1 ? QColor(Qt::red) : QColor();
                        if (grid) {
                            if (n > 0)
                                grid->addSpace();
                            grid->addSpan(QString::number(n + 1), spanColour);
                            continue;
                        }
                        if (n > 0)
                            cell.appendChild(page.createTextNode(QStringLiteral(" ")));
                        QDomElement span = page.createElement(QStringLiteral("span"));
                        cell.appendChild(span);
                        page.addFormattedText(span, QString::number(n + 1), false, false, false);
                        if (spanColour.isValid())
                            span.setAttribute(
                                    QStringLiteral("style"),
                                    QStringLiteral("background-color: %1; color: #ffffff")
                                            .arg(MNHTMLDocument::colourToHtml(spanColour)));
                    }
                }
            }
        }
        page.addBreaks(div, 1);
    };
    MNHTMLDocument calls;
    build(calls, false);
    MNHTMLDocument held;
    build(held, true);
    QCOMPARE(held.gridCount(), 1);
    QCOMPARE(held.grid(0)->rowCount(), 700);
    QCOMPARE(held.grid(0)->columnCount(), 4);
    // The single td is the "before" cell of the ordinary table: rows held by a grid are not
    // elements of the tree, yet toString and the text readers below must include them.
    QVERIFY(held.body().elementsByTagName(QStringLiteral("td")).count() == 1);
    QCOMPARE(held.toString(), calls.toString());
    QCOMPARE(held.plainText(QStringLiteral(",")), calls.plainText(QStringLiteral(",")));
    QCOMPARE(held.plainText(QStringLiteral("\t")), calls.plainText(QStringLiteral("\t")));
    QCOMPARE(held.textRows(), calls.textRows());
    // Row 2 traced: the second column is empty as 2 % 7 is not 0, the break between Ann and Lee
    // reads as a space, and 2 % 3 gives two spans. Tabs stand between the cells, with none at the
    // end.
    QCOMPARE(held.grid(0)->rowText(2), QStringLiteral("A <b> & \"name\" 2\t\tAnn Lee\t1 2"));
    // The page for a view that draws the rows itself: a marker, no rows.
    const QString marked = held.toStringWithGridMarkers();
    QVERIFY(marked.contains(QStringLiteral("<p>") + MNHTMLDocument::gridMarker(0)
                            + QStringLiteral("</p>")));
    // The first column of each row contains "name", so its absence shows that no row was written
    // out.
    QVERIFY(!marked.contains(QStringLiteral("name")));
    QVERIFY(marked.contains(QStringLiteral("before")));
    // Expanding turns the held rows into elements and gives up the grids, so the comparisons of
    // the held form have to come first. Afterwards the tree has the one cell from before plus 700
    // * 4.
    held.expandGrids();
    QCOMPARE(held.gridCount(), 0);
    QCOMPARE(held.body().elementsByTagName(QStringLiteral("td")).count(), 1 + 700 * 4);
    QCOMPARE(held.toString(), calls.toString());
}

// Each variant is a copy of an earlier font with a property changed; the last starts from the
// heavy one, so it combines all three.
void TestHtmlDocument::fontCellsWriteAsTheirCallsWould_data()
{
    QTest::addColumn<QFont>("font");
    QFont serif(QStringLiteral("DejaVu Serif"), 13);
    QTest::newRow("plain") << serif;
    QFont heavy = serif;
    heavy.setWeight(QFont::DemiBold);
    QTest::newRow("heavy") << heavy;
    QFont slanted = serif;
    slanted.setItalic(true);
    QTest::newRow("italic") << slanted;
    QFont underlined = serif;
    underlined.setUnderline(true);
    QTest::newRow("underlined") << underlined;
    QFont all = heavy;
    all.setItalic(true);
    all.setUnderline(true);
    QTest::newRow("bold, italic and underlined") << all;
}

// Columns of rows held as grids in the cells of a table, in the cell styles'
// font (a chart's), beside the page's font: written and read as the calls
// that would have built them.
void TestHtmlDocument::fontCellsWriteAsTheirCallsWould()
{
    QFETCH(QFont, font);
    const auto build = [&font](MNHTMLDocument &page, bool asGrid) {
        page.startPage(QStringLiteral("t"), QColor(), QStringLiteral("text/html"));
        // The headings take this bold style through addCell or addGridCell, and the numbered lines
        // take the secondary one, which is not bold. Bold in a line can therefore come only from
        // the font under test.
        page.setCellStyle(QStringLiteral("left"), QString(), QColor(Qt::darkRed), QColor(), true,
                          font, 0);
        page.setSecondaryCellStyle(QStringLiteral("left"), QString(), QColor(Qt::darkRed),
                                   QColor(), false, font);
        const QDomElement outer = page.addTable(page.body(), QString(), 0, 10, 2,
                                                QStringLiteral("center"), QColor(), QColor(),
                                                QFont());
        const QDomElement outerRow = page.addRow(outer, true);
        for (int column = 0; column < 3; ++column) {
            const QDomElement holder = page.addStyledCell(
                    outerRow, QString(), QStringLiteral("left"), QString(), QColor(), QColor(),
                    false, QFont(), QStringLiteral("top"), false, false, QString(), 0);
            const QDomElement tbody = page.addTable(holder, QString(), 0, 0, 1,
                                                    QStringLiteral("left"), QColor(), QColor(),
                                                    QFont());
            // Each pass adds a grid of its own inside a cell of the outer table, and the pointer
            // is used only within that pass, before the next addGrid.
            MNPageGrid *grid = asGrid ? &page.addGrid(tbody, 0, 1) : nullptr;
            // A heading over both columns, then lines of a number and a name;
            // the second column's heading row is left empty.
            const QString heading = column == 1 ? QString() : QStringLiteral("Table <%1>").arg(column);
            if (grid) {
                grid->addRow();
                if (!heading.isEmpty()) {
                    page.addGridCell(*grid, heading);
                    // Applies to the cell just added, so it must follow addGridCell. The row span
                    // of 1 is written out as well, as the element branch sets that attribute
                    // explicitly.
                    grid->setSpans(2, 1);
                }
            } else {
                const QDomElement row = page.addRow(tbody, true);
                if (!heading.isEmpty()) {
                    QDomElement cell = page.addCell(row, heading);
                    cell.setAttribute(QStringLiteral("colspan"), QStringLiteral("2"));
                    cell.setAttribute(QStringLiteral("rowspan"), QStringLiteral("1"));
                }
            }
            for (int line = 0; line < 4; ++line) {
                const QString seat = QStringLiteral("%1. ").arg(line);
                const QString name = line == 2 ? QString() : QStringLiteral("Ann & \"Lee\" %1").arg(line);
                if (grid) {
                    grid->addRow();
                    if (line == 3)
                        grid->addCell(QString(), QStringLiteral("center"), QColor(), QColor(), false);
                    else
                        page.addGridSecondaryCell(*grid, seat);
                    page.addGridSecondaryCell(*grid, name);
                } else {
                    const QDomElement row = page.addRow(tbody, true);
                    if (line == 3)
                        page.addStyledCell(row, QString(), QStringLiteral("center"), QString(),
                                           QColor(), QColor(), false, QFont(),
                                           QStringLiteral("top"), false, false, QString(), 0);
                    else
                        page.addSecondaryCell(row, seat);
                    page.addSecondaryCell(row, name);
                }
            }
        }
    };
    MNHTMLDocument calls;
    build(calls, false);
    MNHTMLDocument held;
    build(held, true);
    // One grid for each of the three columns, including the one whose heading row has no cells.
    QCOMPARE(held.gridCount(), 3);
    QCOMPARE(held.toString(), calls.toString());
    QCOMPARE(held.plainText(QStringLiteral(",")), calls.plainText(QStringLiteral(",")));
    QCOMPARE(held.textRows(), calls.textRows());
    held.expandGrids();
    QCOMPARE(held.toString(), calls.toString());
}

// The class with Q_OBJECT is defined in a .cpp, so the output of moc has to be included here,
// after the class definition.
MN_TEST_MAIN(TestHtmlDocument)
#include "tst_htmldocument.moc"
