/*
 * Builds an HTML page as a tree of QDom nodes and gives it back as markup, separated text or rows
 * of strings. startPage makes the frame and the body; tables, rows and cells are then added,
 * drawing on cell styles, an alternate colour and a row counter kept in the object. A table's rows
 * can instead be held in an MNPageGrid tied to its tbody, whose cells become short-lived GridNode
 * trees while output is made. The grid functions mirror the DOM functions, so a change to layout,
 * nesting or line breaks in one must be made in the other.
 */
#include "mnhtmldocument.h"

#include "mnpagegrid.h"

#include <QFont>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
const QChar kRowMarker = QChar(30);

// A table and its first row each give a break with nothing in between; nodeText collapses the
// surplus and textRows removes the empty rows it leaves.
bool startsRow(const QDomNode &node)
{
    const QString name = node.nodeName();
    return name == QLatin1String("table") || name == QLatin1String("tr")
            || name == QLatin1String("br");
}

// A delimited-text field with quoting forced; line breaks become blanks.
QString quotedField(const QString &text)
{
    QString field = text;
    // Inner quotes are doubled before the outer ones are added, or those would be doubled too: a"b
    // becomes "a""b".
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    field = QLatin1Char('"') + field + QLatin1Char('"');
    // The pair goes first so that it gives one blank; the other order would leave its carriage
    // return behind.
    field.replace(kLineBreak, QStringLiteral(" "));
    field.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return field;
}

// As QDomDocument escapes: "<" and "&" always, ">" after "]]", quotes and
// line ends in attribute values.
QString escapedText(const QString &text, bool attribute)
{
    // A carriage return becomes a reference in plain text as well, because an XML reader turns a
    // bare one into a line feed.
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('<'))
            result += QLatin1String("&lt;");
        else if (c == QLatin1Char('&'))
            result += QLatin1String("&amp;");
        else if (c == QLatin1Char('>') && i >= 2 && text.at(i - 1) == QLatin1Char(']')
                 && text.at(i - 2) == QLatin1Char(']'))
            result += QLatin1String("&gt;");
        else if (attribute && c == QLatin1Char('"'))
            result += QLatin1String("&quot;");
        else if (attribute && c == QChar(0xA))
            result += QLatin1String("&#xa;");
        else if (attribute && c == QChar(0xD))
            result += QLatin1String("&#xd;");
        else if (attribute && c == QChar(0x9))
            result += QLatin1String("&#x9;");
        else if (!attribute && c == QChar(0xD))
            result += QLatin1String("&#xd;");
        else
            result += c;
    }
    return result;
}

// A node of a grid cell as the page's calls would make it: a text, or an
// element whose children stand side by side.
struct GridNode
{
    // Borrowed from the grid's cell or part, or from the blank visitGridCells holds, so a node
    // must not outlive the visit of its cell.
    const QString *text = nullptr;
    QLatin1String tag;
    QString attributes;
    const GridNode *children = nullptr;
    int childCount = 0;
    bool isText() const { return text != nullptr; }
};

// afterText and beforeText tell whether the neighbours are texts. Indentation and line ends are
// left out beside a text, where they would become part of it: a br between two texts is written
// without blanks, while one alone at depth 3 gets three blanks and a line end.
void writeGridNode(QString &out, const GridNode &node, int depth, bool afterText, bool beforeText)
{
    if (node.isText()) {
        out += escapedText(*node.text, false);
        return;
    }
    if (!afterText)
        out += QString(depth, QLatin1Char(' '));
    out += QLatin1Char('<') + node.tag + node.attributes;
    if (node.childCount == 0) {
        out += QLatin1String("/>");
    } else {
        out += QLatin1Char('>');
        if (!node.children[0].isText())
            out += QLatin1Char('\n');
        for (int i = 0; i < node.childCount; ++i)
            writeGridNode(out, node.children[i], depth + 1, i > 0 && node.children[i - 1].isText(),
                          i + 1 < node.childCount && node.children[i + 1].isText());
        if (!node.children[node.childCount - 1].isText())
            out += QString(depth, QLatin1Char(' '));
        out += QLatin1String("</") + node.tag + QLatin1Char('>');
    }
    if (!beforeText)
        out += QLatin1Char('\n');
}

QString gridAttribute(QLatin1String name, const QString &value)
{
    return QLatin1Char(' ') + name + QLatin1String("=\"") + escapedText(value, true)
            + QLatin1Char('"');
}

// The nodes of a grid cell's td as the page's calls would make them
// (MNPageGrid::writeRows). inner holds the nodes the children point to.
void gridCellNodes(const MNPageGrid::Cell &cell, const MNPageGrid &grid, const QString &space,
                   std::vector<GridNode> &children, std::vector<GridNode> &inner)
{
    children.clear();
    inner.clear();
    // Made in full before any is pointed to: the parts' texts, the cell's
    // text and its parts side by side, then bold and font.
    inner.reserve(5 + 2 * size_t(cell.partCount));
    // Nodes point into inner, so it must not grow beyond its reserve. It takes at most partCount
    // texts, the cell's text, partCount parts and three wrappers for u, i and b: 4 + 2 *
    // partCount, one less than reserved. Another wrapper kept here would need the reserve raised.
    const size_t partTexts = inner.size();
    for (int p = cell.firstPart; p < cell.firstPart + cell.partCount; ++p) {
        const MNPageGrid::Part &part = grid.part(p);
        if (part.kind == MNPageGrid::Part::BoldText || part.kind == MNPageGrid::Part::Span) {
            GridNode partText;
            partText.text = &part.text;
            inner.push_back(partText);
        }
    }
    const size_t content = inner.size();
    GridNode text;
    text.text = &cell.text;
    inner.push_back(text);
    // The loop below meets the bold and span parts in the same order as the loop above, so
    // counting up gives each its own text node.
    size_t nextText = partTexts;
    for (int p = cell.firstPart; p < cell.firstPart + cell.partCount; ++p) {
        const MNPageGrid::Part &part = grid.part(p);
        GridNode node;
        switch (part.kind) {
        case MNPageGrid::Part::Break:
            node.tag = QLatin1String("br");
            break;
        case MNPageGrid::Part::Space:
            node.text = &space;
            break;
        case MNPageGrid::Part::Text:
            node.text = &part.text;
            break;
        case MNPageGrid::Part::BoldText:
        case MNPageGrid::Part::Span: {
            node.children = &inner[nextText++];
            node.childCount = 1;
            if (part.kind == MNPageGrid::Part::BoldText) {
                node.tag = QLatin1String("b");
            } else {
                node.tag = QLatin1String("span");
                if (part.background.isValid())
                    node.attributes = gridAttribute(
                            QLatin1String("style"),
                            QLatin1String("background-color: ")
                                    + MNHTMLDocument::colourToHtml(part.background)
                                    + QLatin1String("; color: #ffffff"));
            }
            break;
        }
        }
        inner.push_back(node);
    }
    // The innermost formatting holds the text, and the parts too when they
    // continue it; else the parts follow the formatting in the td.
    const int innermostCount = cell.partsInText ? 1 + cell.partCount : 1;
    const GridNode *formatted = &inner[content];
    int formattedCount = innermostCount;
    // b, i and u, outermost first, as addFormattedText nests them.
    const auto wrap = [&](bool on, const char *tag) {
        if (!on)
            return;
        GridNode element;
        element.tag = QLatin1String(tag);
        element.children = formatted;
        element.childCount = formattedCount;
        inner.push_back(element);
        formatted = &inner.back();
        formattedCount = 1;
    };
    // Wrapped from the inside out: with all three set, u takes the text, i takes u and b takes i,
    // so b ends up outermost.
    wrap(cell.underline, "u");
    wrap(cell.italic, "i");
    wrap(cell.bold, "b");
    if (cell.textColour.isValid()) {
        GridNode font;
        font.tag = QLatin1String("font");
        font.attributes = gridAttribute(QLatin1String("color"),
                                        MNHTMLDocument::colourToHtml(cell.textColour));
        font.children = formatted;
        font.childCount = formattedCount;
        children.push_back(font);
    } else {
        children.insert(children.end(), formatted, formatted + formattedCount);
    }
    // The parts lie right behind the cell's text. With a bold part and a break, inner starts with
    // the bold text, the cell's text, b and br; content is 1, and the nodes at 2 and 3 are copied.
    if (!cell.partsInText)
        children.insert(children.end(), inner.begin() + std::ptrdiff_t(content) + 1,
                        inner.begin() + std::ptrdiff_t(content) + 1 + cell.partCount);
}

// Walks a grid's cells: visit(row, cell, its td's nodes), with rowStart(row)
// and rowEnd(row) around each row's cells.
template<typename RowStart, typename Cell, typename RowEnd>
void visitGridCells(const MNPageGrid &grid, RowStart rowStart, Cell visitCell, RowEnd rowEnd)
{
    // Lives as long as the whole walk, as the nodes of blank parts point to it. The two lists are
    // refilled for each cell to spare allocations, so a visitor must not keep the nodes it is
    // given.
    const QString space = QStringLiteral(" ");
    std::vector<GridNode> children;
    std::vector<GridNode> inner;
    for (int r = 0; r < grid.rowCount(); ++r) {
        rowStart(r);
        const int first = grid.firstCell(r);
        for (int c = first; c < first + grid.cellCount(r); ++c) {
            gridCellNodes(grid.cell(c), grid, space, children, inner);
            visitCell(r, grid.cell(c), children);
        }
        rowEnd(r);
    }
}

// The rows of a grid as writeNode writes the rows its calls would build,
// without building them: attributes in name order, elements indented
// unless they follow a text.
void writeGridRows(QString &out, const MNPageGrid &grid, int depth)
{
    // The style addStyledCell gives a cell in the default font, aligned to the top. It is built
    // and escaped once, since each cell without a font family of its own uses it.
    const QString pageStyleValue =
            QLatin1String("font-family: ") + QFont().family() + QLatin1String(";vertical-align: top");
    const QString pageStyle = gridAttribute(QLatin1String("style"), pageStyleValue);
    // A cell naming a font of its own; the last one's style is kept, as
    // every cell of a chart names the same.
    QString fontFamily;
    QString fontStyleValue;
    QString fontStyle;
    visitGridCells(
            grid,
            [&](int r) {
                out += QString(depth, QLatin1Char(' '));
                out += grid.cellCount(r) == 0 ? QLatin1String("<tr/>\n") : QLatin1String("<tr>\n");
            },
            [&](int r, const MNPageGrid::Cell &cell, const std::vector<GridNode> &children) {
                out += QString(depth + 1, QLatin1Char(' '));
                out += QLatin1String("<td");
                // The attributes must be added in name order (align, bgcolor, colspan, rowspan,
                // style, width), because writeNode sorts those of a real td and both ways have to
                // give the same text.
                if (cell.align > 0)
                    out += gridAttribute(QLatin1String("align"),
                                         MNPageGrid::alignNames().at(cell.align));
                const QColor background = grid.background(r, cell);
                if (background.isValid())
                    out += gridAttribute(QLatin1String("bgcolor"),
                                         MNHTMLDocument::colourToHtml(background));
                if (cell.colspan > 0)
                    out += gridAttribute(QLatin1String("colspan"), QString::number(cell.colspan));
                if (cell.rowspan > 0)
                    out += gridAttribute(QLatin1String("rowspan"), QString::number(cell.rowspan));
                // The unescaped value is carried along with the finished attribute because borders
                // are put in front of it inside the same attribute and escaped together with it.
                QString cellStyleValue = pageStyleValue;
                QString cellStyle = pageStyle;
                if (!cell.family.isEmpty()) {
                    if (cell.family != fontFamily) {
                        fontFamily = cell.family;
                        fontStyleValue = QLatin1String("font-family: ") + fontFamily
                                + QLatin1String(";vertical-align: top");
                        fontStyle = gridAttribute(QLatin1String("style"), fontStyleValue);
                    }
                    cellStyleValue = fontStyleValue;
                    cellStyle = fontStyle;
                }
                if (cell.borders != MNPageGrid::NoBorder)
                    out += gridAttribute(QLatin1String("style"),
                                         MNPageGrid::borderStyle(cell.borders) + cellStyleValue);
                else
                    out += cellStyle;
                if (cell.widthPercent >= 0)
                    out += gridAttribute(QLatin1String("width"),
                                         MNPageGrid::widthText(cell.widthPercent));
                out += QLatin1Char('>');
                // There is a first and a last child even in a cell without parts, as gridCellNodes
                // makes a node for the cell's text even when that is empty.
                if (!children.front().isText())
                    out += QLatin1Char('\n');
                for (size_t i = 0; i < children.size(); ++i)
                    writeGridNode(out, children[i], depth + 2, i > 0 && children[i - 1].isText(),
                                  i + 1 < children.size() && children[i + 1].isText());
                if (!children.back().isText())
                    out += QString(depth + 1, QLatin1Char(' '));
                out += QLatin1String("</td>\n");
            },
            [&](int r) {
                if (grid.cellCount(r) > 0) {
                    out += QString(depth, QLatin1Char(' '));
                    out += QLatin1String("</tr>\n");
                }
            });
}

void collapseLineBreaks(QString &text, const QString &separator)
{
    // A line holding only a separator is removed first, which can leave two breaks side by side
    // for the second step. Each replacement goes on behind what it inserted, so three breaks in a
    // row become two, not one. The result thus depends on the levels at which this runs; the grid
    // functions call it per node, cell and row, as nodeText does per element.
    text.replace(kLineBreak + separator + kLineBreak, kLineBreak);
    text.replace(kLineBreak + kLineBreak, kLineBreak);
}

// nodeText of a cell's node.
QString gridNodeText(const GridNode &node, const QString &separator)
{
    QString result;
    if (node.tag == QLatin1String("br"))
        result += kLineBreak;
    if (node.isText())
        result += separator == QLatin1String(",") ? quotedField(*node.text) : *node.text;
    for (int i = 0; i < node.childCount; ++i)
        result += gridNodeText(node.children[i], separator);
    collapseLineBreaks(result, separator);
    return result;
}

// nodeText of each of a grid's rows, in turn.
QString gridRowsText(const MNPageGrid &grid, const QString &separator)
{
    QString all;
    QString row;
    // Follows what nodeText does for tr and td: a break before the row and a separator after each
    // cell, the last one included. With ";" a row of the cells A and B gives a line break and then
    // "A;B;".
    visitGridCells(
            grid, [&](int) { row = kLineBreak; },
            [&](int, const MNPageGrid::Cell &, const std::vector<GridNode> &children) {
                QString cell;
                for (const GridNode &child : children)
                    cell += gridNodeText(child, separator);
                cell += separator;
                collapseLineBreaks(cell, separator);
                row += cell;
            },
            [&](int) {
                collapseLineBreaks(row, separator);
                all += row;
            });
    return all;
}

void gridNodeTokens(const GridNode &node, QStringList &tokens)
{
    if (node.tag == QLatin1String("br"))
        tokens.append(QString(kRowMarker));
    if (node.isText())
        tokens.append(*node.text);
    for (int i = 0; i < node.childCount; ++i)
        gridNodeTokens(node.children[i], tokens);
}

QString nodeText(const QDomNode &node, const QString &separator, const MNHTMLDocument &page)
{
    QString result;
    if (startsRow(node))
        result += kLineBreak;
    if (node.isText()) {
        const QString value = node.nodeValue();
        result += separator == QLatin1String(",") ? quotedField(value) : value;
    }
    if (const MNPageGrid *grid = page.gridOf(node))
        result += gridRowsText(*grid, separator);
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        result += nodeText(child, separator, page);
    if (node.nodeName() == QLatin1String("td"))
        result += separator;
    // Drops rows that hold one empty cell: with ";" a break, ";", a break and "A;" become a break
    // and "A;". With "," the empty text has been quoted already, so such a row stays.
    result.replace(kLineBreak + separator + kLineBreak, kLineBreak);
    result.replace(kLineBreak + kLineBreak, kLineBreak);
    return result;
}

void textTokens(const QDomNode &node, QStringList &tokens, const MNHTMLDocument &page)
{
    if (startsRow(node))
        tokens.append(QString(kRowMarker));
    if (node.isText())
        tokens.append(node.nodeValue());
    if (const MNPageGrid *grid = page.gridOf(node)) {
        visitGridCells(
                *grid, [&](int) { tokens.append(QString(kRowMarker)); },
                [&](int, const MNPageGrid::Cell &, const std::vector<GridNode> &children) {
                    for (const GridNode &child : children)
                        gridNodeTokens(child, tokens);
                },
                [](int) { });
    }
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        textTokens(child, tokens, page);
}

struct WriteContext
{
    // When set, gives the text to write for a text node in place of its own value; the result is
    // still escaped. Both pointers are borrowed for the duration of one writing call.
    const std::function<QString(const QDomNode &)> *textOf = nullptr;
    const MNHTMLDocument *page = nullptr;
    // Grids as marker paragraphs instead of their rows.
    bool gridMarkers = false;
};

// The layout QDomDocument::toString(1) gives, with the attributes of each
// element in name order.
void writeNode(QString &out, const QDomNode &node, int depth, const WriteContext &context = {})
{
    if (node.isText()) {
        out += escapedText(context.textOf ? (*context.textOf)(node) : node.nodeValue(), false);
        return;
    }
    if (!node.isElement())
        return;
    const QDomElement element = node.toElement();
    const bool afterText = node.previousSibling().isText();
    if (!afterText)
        out += QString(depth, QLatin1Char(' '));
    const MNPageGrid *grid = context.page ? context.page->gridOf(node) : nullptr;
    // The whole table is replaced, its attributes included, when its first child is the tbody of a
    // grid. The index in the marker is the one grid() and sharedGrid() take, so a caller can put
    // the table back in that place.
    if (context.gridMarkers && context.page && element.tagName() == QLatin1String("table")) {
        const int index = context.page->gridIndexOf(element.firstChild());
        if (index >= 0) {
            out += QLatin1String("<p>") + MNHTMLDocument::gridMarker(index) + QLatin1String("</p>");
            if (!node.nextSibling().isText())
                out += QLatin1Char('\n');
            return;
        }
    }
    out += QLatin1Char('<') + element.tagName();
    const QDomNamedNodeMap attributes = element.attributes();
    QList<QPair<QString, QString>> sorted;
    sorted.reserve(attributes.count());
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        sorted.append({ attribute.nodeName(), attribute.nodeValue() });
    }
    // Pairs compare by name first, and as names are unique within an element the values never
    // decide the order.
    std::sort(sorted.begin(), sorted.end());
    for (const auto &[name, value] : std::as_const(sorted))
        out += QLatin1Char(' ') + name + QLatin1String("=\"") + escapedText(value, true)
                + QLatin1Char('"');
    const QDomNode first = node.firstChild();
    // A grid with rows is written in place of the element's children. One without rows falls
    // through, so that a childless tbody is written as an empty element.
    if (grid && grid->rowCount() > 0) {
        out += QLatin1String(">\n");
        writeGridRows(out, *grid, depth + 1);
        out += QString(depth, QLatin1Char(' '));
        out += QLatin1String("</") + element.tagName() + QLatin1Char('>');
    } else if (first.isNull()) {
        out += QLatin1String("/>");
    } else {
        out += QLatin1Char('>');
        if (!first.isText())
            out += QLatin1Char('\n');
        for (QDomNode child = first; !child.isNull(); child = child.nextSibling())
            writeNode(out, child, depth + 1, context);
        if (!node.lastChild().isText())
            out += QString(depth, QLatin1Char(' '));
        out += QLatin1String("</") + element.tagName() + QLatin1Char('>');
    }
    if (!node.nextSibling().isText())
        out += QLatin1Char('\n');
}

} // namespace

MNHTMLDocument::MNHTMLDocument() = default;

MNHTMLDocument::~MNHTMLDocument() = default;

// Starts the document anew. The grids must go together with the old tree, since they are found by
// its tbody nodes; cell styles and the alternate row colour are not reset and carry over to the
// new page.
QDomElement MNHTMLDocument::startPage(const QString &title, const QColor &background,
                                      const QString &contentType)
{
    clear();
    m_grids.clear();
    QDomElement html = createElement(QStringLiteral("html"));
    appendChild(html);
    QDomElement head = createElement(QStringLiteral("head"));
    html.appendChild(head);
    QDomElement meta = createElement(QStringLiteral("meta"));
    meta.setAttribute(QStringLiteral("http-equiv"), QStringLiteral("Content-Type"));
    meta.setAttribute(QStringLiteral("content"), contentType);
    head.appendChild(meta);
    QDomElement titleElement = createElement(QStringLiteral("title"));
    titleElement.appendChild(createTextNode(title));
    head.appendChild(titleElement);
    m_body = createElement(QStringLiteral("body"));
    if (background.isValid())
        m_body.setAttribute(QStringLiteral("style"),
                            QStringLiteral("background-color: %1").arg(colourToHtml(background)));
    html.appendChild(m_body);
    return m_body;
}

void MNHTMLDocument::clearPage()
{
    clear();
    m_grids.clear();
    // A null body is the sign of having no page, for which plainText and textRows give empty
    // results.
    m_body = QDomElement();
}

// The tbody should have no children of its own, as writeNode writes only the grid's rows once
// there are some. The grid is given the alternate row colour as set at this call. The reference
// stays good when more grids are added, because each grid is held by a shared pointer; dropping
// the grids may end it.
MNPageGrid &MNHTMLDocument::addGrid(const QDomElement &tbody, int border, int cellpadding)
{
    m_grids.append(
            { tbody, std::make_shared<MNPageGrid>(border, cellpadding, m_alternateRowColour) });
    return *m_grids.last().second;
}

// QDomNode compares by identity, so only the very tbody given to addGrid matches, not one that
// looks alike. A null node is turned away first and gives -1.
int MNHTMLDocument::gridIndexOf(const QDomNode &tbody) const
{
    if (tbody.isNull())
        return -1;
    for (qsizetype i = 0; i < m_grids.size(); ++i) {
        if (m_grids.at(i).first == tbody)
            return int(i);
    }
    return -1;
}

// Asked for each element that is written, so a page without grids gets its answer without a
// search.
const MNPageGrid *MNHTMLDocument::gridOf(const QDomNode &tbody) const
{
    if (m_grids.isEmpty() || !tbody.isElement())
        return nullptr;
    const int index = gridIndexOf(tbody);
    return index >= 0 ? m_grids.at(index).second.get() : nullptr;
}

const MNPageGrid *MNHTMLDocument::grid(int index) const
{
    return index >= 0 && index < m_grids.size() ? m_grids.at(index).second.get() : nullptr;
}

// The caller shares ownership, so this grid outlives clearPage, a new startPage or expandGrids.
std::shared_ptr<const MNPageGrid> MNHTMLDocument::sharedGrid(int index) const
{
    return index >= 0 && index < m_grids.size() ? m_grids.at(index).second : nullptr;
}

// A private-use character at both ends keeps the marker apart from ordinary text. The closing one
// matters too: without it the marker of grid 1 would also be found at the start of that of grid
// 12.
QString MNHTMLDocument::gridMarker(int index)
{
    return QChar(0xE000) + QStringLiteral("mensaro-grid-%1").arg(index) + QChar(0xE000);
}

// Turns the grids into real rows. The list is emptied before they are written, so that from then
// on the tbody is treated as a plain element; otherwise nodeText would give the rows twice, once
// from the grid and once from the tree.
void MNHTMLDocument::expandGrids()
{
    const auto grids = std::exchange(m_grids, {});
    for (const auto &[tbody, grid] : grids)
        grid->writeRows(*this, tbody, 0, grid->rowCount());
}

QString MNHTMLDocument::toStringWithGridMarkers() const
{
    WriteContext context;
    context.page = this;
    context.gridMarkers = true;
    QString out;
    for (QDomNode child = firstChild(); !child.isNull(); child = child.nextSibling())
        writeNode(out, child, 0, context);
    return out;
}

// Returns the tbody, not the table, as that is where rows or a grid belong. The row counter starts
// again so that each table begins with the same row colour; this also holds for a table put inside
// another one's cell.
QDomElement MNHTMLDocument::addTable(QDomNode parent, const QString &width, int border,
                                     int cellspacing, int cellpadding, const QString &textAlign,
                                     const QColor &textColour, const QColor &background,
                                     const QFont &font)
{
    m_rowCount = 0;
    QDomElement table = createElement(QStringLiteral("table"));
    if (!width.isEmpty())
        table.setAttribute(QStringLiteral("width"), width);
    table.setAttribute(QStringLiteral("border"), border);
    table.setAttribute(QStringLiteral("cellspacing"), cellspacing);
    table.setAttribute(QStringLiteral("cellpadding"), cellpadding);
    QStringList style;
    if (!textAlign.isEmpty())
        style << QStringLiteral("text-align: %1").arg(textAlign);
    if (textColour.isValid())
        style << QStringLiteral("color: %1").arg(colourToHtml(textColour));
    if (background.isValid())
        style << QStringLiteral("background-color: %1").arg(colourToHtml(background));
    style << QStringLiteral("font-family: %1").arg(font.family());
    table.setAttribute(QStringLiteral("style"), style.join(QLatin1Char(';')));
    parent.appendChild(table);
    QDomElement tbody = createElement(QStringLiteral("tbody"));
    table.appendChild(tbody);
    return tbody;
}

// The counter decides the row colour in addStyledCell: the first counted row makes it 1, which is
// odd and takes the alternate colour, the second makes it 2 and takes none. An uncounted row has
// the colouring of the row before it.
QDomElement MNHTMLDocument::addRow(QDomNode parent, bool counted)
{
    if (counted)
        ++m_rowCount;
    QDomElement row = createElement(QStringLiteral("tr"));
    parent.appendChild(row);
    return row;
}

QDomElement MNHTMLDocument::addCell(QDomNode row, const QString &text)
{
    return addStyledCell(row, text, m_cellAlign, m_cellWidth, m_cellTextColour, m_cellBackground,
                         m_cellBold, m_cellFont, QStringLiteral("top"), false, false, QString(),
                         m_cellColspan);
}

QDomElement MNHTMLDocument::addSecondaryCell(QDomNode row, const QString &text)
{
    return addStyledCell(row, text, m_secondaryAlign, m_secondaryWidth, m_secondaryTextColour,
                         m_secondaryBackground, m_secondaryBold, m_secondaryFont,
                         QStringLiteral("top"), false, false, QString(), 0);
}

// Uses the same style as addCell, except that the width set with it is not handed to the grid.
void MNHTMLDocument::addGridCell(MNPageGrid &grid, const QString &text) const
{
    grid.addFontCell(text, m_cellAlign, m_cellTextColour, m_cellBackground, m_cellFont, m_cellBold,
                     m_cellColspan);
}

void MNHTMLDocument::addGridSecondaryCell(MNPageGrid &grid, const QString &text) const
{
    grid.addFontCell(text, m_secondaryAlign, m_secondaryTextColour, m_secondaryBackground,
                     m_secondaryFont, m_secondaryBold);
}

// Makes a td holding an optional font element, then the formatting, then the text. A valid
// background of its own wins over the alternate row colour, which is used only on odd rows.
QDomElement MNHTMLDocument::addStyledCell(QDomNode row, const QString &text, const QString &align,
                                          const QString &width, const QColor &textColour,
                                          const QColor &background, bool bold, const QFont &font,
                                          const QString &verticalAlign, bool italic,
                                          bool underline, const QString &size, int colspan)
{
    QDomElement cell = createElement(QStringLiteral("td"));
    if (colspan > 0)
        cell.setAttribute(QStringLiteral("colspan"), colspan);
    row.appendChild(cell);

    // "0" means that no size was chosen, as MNHeaderFooter has it by default; it must be excluded
    // here because isValidFontSize accepts it.
    const bool hasSize = !size.isEmpty() && size != QLatin1String("0") && isValidFontSize(size);
    QDomElement container = cell;
    if (textColour.isValid() || hasSize) {
        container = createElement(QStringLiteral("font"));
        if (textColour.isValid())
            container.setAttribute(QStringLiteral("color"), colourToHtml(textColour));
        if (hasSize)
            container.setAttribute(QStringLiteral("size"), size);
        cell.appendChild(container);
    }
    // The flags and the font add up: a heavy font is bold even when bold is false. The limit
    // leaves weight 500 plain and makes 600 bold.
    addFormattedText(container, text, bold || font.weight() > 500,
                     italic || font.style() != QFont::StyleNormal, underline || font.underline());

    if (!align.isEmpty())
        cell.setAttribute(QStringLiteral("align"), align);
    if (!width.isEmpty())
        cell.setAttribute(QStringLiteral("width"), width);
    if (background.isValid())
        cell.setAttribute(QStringLiteral("bgcolor"), colourToHtml(background));
    else if (m_alternateRowColour.isValid() && m_rowCount % 2 == 1)
        cell.setAttribute(QStringLiteral("bgcolor"), colourToHtml(m_alternateRowColour));
    QString style = QLatin1String("font-family: ") + font.family();
    if (!verticalAlign.isEmpty())
        style += QLatin1String(";vertical-align: ") + verticalAlign;
    cell.setAttribute(QStringLiteral("style"), style);
    return cell;
}

// Nests b, i and u in that order, each only when set, and puts the text in the innermost.
// gridCellNodes must keep the same nesting. The text node is returned, so further nodes can be
// added beside it.
QDomText MNHTMLDocument::addFormattedText(QDomNode container, const QString &text, bool bold,
                                          bool italic, bool underline)
{
    QDomNode current = container;
    const auto descend = [&](const char *name) {
        QDomElement element = createElement(QLatin1String(name));
        current.appendChild(element);
        current = element;
    };
    if (bold)
        descend("b");
    if (italic)
        descend("i");
    if (underline)
        descend("u");
    QDomText node = createTextNode(text);
    current.appendChild(node);
    return node;
}

// Returns the last break, or a null element when count is 0 or less.
QDomElement MNHTMLDocument::addBreaks(QDomNode parent, int count)
{
    QDomElement last;
    for (int i = 0; i < count; ++i) {
        last = createElement(QStringLiteral("br"));
        parent.appendChild(last);
    }
    return last;
}

QDomElement MNHTMLDocument::addDiv(QDomNode parent)
{
    QDomElement div = createElement(QStringLiteral("div"));
    parent.appendChild(div);
    return div;
}

// The style holds for each later addCell and addGridCell until the next call; cells already made
// keep theirs.
void MNHTMLDocument::setCellStyle(const QString &align, const QString &width,
                                  const QColor &textColour, const QColor &background, bool bold,
                                  const QFont &font, int colspan)
{
    m_cellAlign = align;
    m_cellWidth = width;
    m_cellTextColour = textColour;
    m_cellBackground = background;
    m_cellBold = bold;
    m_cellFont = font;
    m_cellColspan = colspan;
}

void MNHTMLDocument::setSecondaryCellStyle(const QString &align, const QString &width,
                                           const QColor &textColour, const QColor &background,
                                           bool bold, const QFont &font)
{
    m_secondaryAlign = align;
    m_secondaryWidth = width;
    m_secondaryTextColour = textColour;
    m_secondaryBackground = background;
    m_secondaryBold = bold;
    m_secondaryFont = font;
}

// An invalid colour turns the alternate colouring off for cells added with addStyledCell
// afterwards.
void MNHTMLDocument::setAlternateRowColour(const QColor &colour)
{
    m_alternateRowColour = colour;
}

QString MNHTMLDocument::toString() const
{
    // QDomDocument writes attributes in its hash's order, which changes from
    // run to run: the same page would copy and save differently each time.
    WriteContext context;
    context.page = this;
    QString out;
    for (QDomNode child = firstChild(); !child.isNull(); child = child.nextSibling())
        writeNode(out, child, 0, context);
    return out;
}

// Writes one node without knowing the page, so a tbody whose rows are still in a grid comes out
// empty; expandGrids has to run first. An empty textOf is passed on as null, since calling it
// would throw.
QString MNHTMLDocument::nodeToString(const QDomNode &node, int depth,
                                     const std::function<QString(const QDomNode &)> &textOf)
{
    WriteContext context;
    context.textOf = textOf ? &textOf : nullptr;
    QString out;
    writeNode(out, node, depth, context);
    return out;
}

QString MNHTMLDocument::colourToHtml(const QColor &colour)
{
    // Written digit by digit: a large report asks for it on every other cell.
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    // Transparency is dropped. Each component gives two digits, the high four bits first: 255,
    // 128, 0 becomes "#ff8000", as 128 splits into 8 and 0. The seven characters start
    // uninitialized, and all are set below.
    const int components[3] = { colour.red(), colour.green(), colour.blue() };
    QString html(7, Qt::Uninitialized);
    QChar *out = html.data();
    out[0] = QLatin1Char('#');
    for (int i = 0; i < 3; ++i) {
        out[1 + 2 * i] = QChar(kDigits[(components[i] >> 4) & 0xf]);
        out[2 + 2 * i] = QChar(kDigits[components[i] & 0xf]);
    }
    return html;
}

// One digit from 0 to 7 with an optional sign, so "3" and "+2" pass while "12" and "3pt" do not.
bool MNHTMLDocument::isValidFontSize(const QString &size)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-7]$"));
    return pattern.match(size).hasMatch();
}

QString MNHTMLDocument::plainText(const QString &separator) const
{
    if (m_body.isNull())
        return QString();
    return nodeText(m_body, separator, *this);
}

// An entry is a text node, not a cell: a cell with a bold part gives two entries, and a break
// inside a cell starts a new row. An empty cell still gives an empty string, which keeps its
// column.
QList<QStringList> MNHTMLDocument::textRows() const
{
    QList<QStringList> rows;
    if (m_body.isNull())
        return rows;
    QStringList tokens;
    textTokens(m_body, tokens, *this);
    rows.append(QStringList());
    for (const QString &token : std::as_const(tokens)) {
        if (token.size() == 1 && token.at(0) == kRowMarker)
            rows.append(QStringList());
        else
            rows.last().append(token);
    }
    // Goes backwards so that a removal does not shift rows still to be checked. A table with the
    // rows a, b and c gives two empty lists first, one from the start and one from the table's
    // marker.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        if (rows.at(i).isEmpty())
            rows.removeAt(i);
    }
    return rows;
}
