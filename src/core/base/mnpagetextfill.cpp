/*
 * Fills the tables of a text document without having the HTML importer read their rows one by one.
 * The constructor decides whether the page's tables have a simple enough outline, skeletonHtml()
 * gives the page with those tables cut down to a stub, and fillTables() then expects a document
 * imported from that skeleton. It imports one sample row for a distinct pattern of markup, with
 * placeholders for the texts, keeps the resulting formats as templates and stamps them out with
 * the real texts. m_tables, m_lastCells and m_trailingEmptyRows run in parallel, and both later
 * steps index them alike.
 */
#include "mnpagetextfill.h"

#include "mnhtmldocument.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <utility>

namespace {

// Placeholders for the texts of one cell: characters of the private use
// area, which the importer passes through untouched.
constexpr char16_t kPageFillFirstPlaceholder = 0xE000;
// The limit holds for a whole row, since its cells share one numbering; fillTables() refuses a row
// that needs more.
constexpr int kPageFillMostPlaceholders = 256;

bool pageFillIsPlaceholder(QChar c)
{
    return c.unicode() >= kPageFillFirstPlaceholder
            && c.unicode() < kPageFillFirstPlaceholder + kPageFillMostPlaceholders;
}

// A text the importer keeps as it is wherever it stands: no blank at
// either end, no run of blanks, no other white space and no placeholder.
bool pageFillPlainText(const QString &text)
{
    if (text.isEmpty() || text.front() == QLatin1Char(' ') || text.back() == QLatin1Char(' '))
        return false;
    QChar previous;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ')) {
            if (previous == QLatin1Char(' '))
                return false;
        } else if (c.isSpace() || pageFillIsPlaceholder(c)) {
            // isSpace() also catches tabs, line breaks and the non-breaking space, so "Net total"
            // passes with a plain blank and fails with a non-breaking one.
            return false;
        }
        previous = c;
    }
    return true;
}

// Markup whose effect on a text would differ between placeholder and text.
bool pageFillRiskyAttribute(const QString &name, const QString &value)
{
    // A placeholder has no letter case and no blanks, so text-transform or a white space rule
    // could act on the real text and leave the placeholder unchanged; nowrap counts whatever its
    // value.
    return name.compare(QLatin1String("nowrap"), Qt::CaseInsensitive) == 0
            || value.contains(QLatin1String("white-space"), Qt::CaseInsensitive)
            || value.contains(QLatin1String("text-transform"), Qt::CaseInsensitive);
}

QList<std::pair<QString, QString>> pageFillSortedAttributes(const QDomElement &element)
{
    const QDomNamedNodeMap attributes = element.attributes();
    QList<std::pair<QString, QString>> sorted;
    sorted.reserve(attributes.count());
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        sorted.append({ attribute.nodeName(), attribute.nodeValue() });
    }
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// Used as the head of a row's key and not as markup, so rows share templates only between tables
// with equal tags and attributes.
QString pageFillOpeningTag(const QDomElement &element)
{
    QString tag = QLatin1Char('<') + element.tagName();
    for (const auto &[name, value] : pageFillSortedAttributes(element))
        tag += QLatin1Char(' ') + name + QLatin1String("=\"") + value.toHtmlEscaped()
                + QLatin1Char('"');
    return tag + QLatin1Char('>');
}

bool pageFillHasRiskyAttribute(const QDomElement &element)
{
    for (const auto &[name, value] : pageFillSortedAttributes(element)) {
        if (pageFillRiskyAttribute(name, value))
            return true;
    }
    return false;
}

// The kind of a cell: its markup with each plain text left out (and
// gathered in texts). False for what a template cannot stand for.
bool pageFillCellKind(const QDomNode &node, QString &key, QStringList &texts, bool cell = false)
{
    if (node.isText()) {
        const QString value = node.nodeValue();
        if (pageFillPlainText(value)) {
            // The mark says only that a plain text stands here, so bold cells reading Total and
            // 12.50 get the same key and differ in texts alone.
            key += QChar(1);
            texts.append(value);
        } else {
            // A text that isn't plain becomes part of the key, bracketed by two control
            // characters, so its kind is shared only by cells with the very same text and it is
            // imported as it stands.
            key += QChar(2) + value + QChar(3);
        }
        return texts.size() <= kPageFillMostPlaceholders;
    }
    if (!node.isElement())
        return false;
    const QDomElement element = node.toElement();
    const QString tag = element.tagName().toLower();
    static const QStringList kBlocked = { QStringLiteral("table"), QStringLiteral("tr"),
                                          QStringLiteral("td"),    QStringLiteral("th"),
                                          QStringLiteral("tbody"), QStringLiteral("thead"),
                                          QStringLiteral("tfoot"), QStringLiteral("caption"),
                                          QStringLiteral("pre"),   QStringLiteral("img"),
                                          QStringLiteral("a") };
    // Only the outermost call passes cell as true, because td itself is on the list; the recursive
    // calls leave it false, so a table nested in a cell is refused.
    if (!cell && kBlocked.contains(tag))
        return false;
    key += QLatin1Char('<') + tag;
    // In the map's order: another order only makes another kind.
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        const QString name = attribute.nodeName();
        const QString value = attribute.nodeValue();
        if (pageFillRiskyAttribute(name, value))
            return false;
        key += QLatin1Char(' ') + name + QLatin1Char('=') + value;
    }
    key += QLatin1Char('>');
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!pageFillCellKind(child, key, texts))
            return false;
    }
    // The closing mark keeps nesting apart: a text inside a bold element and one just after an
    // empty bold element would otherwise give the same key.
    key += QLatin1Char('/');
    return true;
}

// One paragraph of a sample cell; its fragment texts still hold the placeholders.
struct PageFillBlock
{
    QTextBlockFormat blockFormat;
    QTextCharFormat charFormat;
    QList<std::pair<QString, QTextCharFormat>> fragments;
};

// What the importer made of one kind of cell.
struct PageFillTemplate
{
    // The row's placeholders are numbered across the row: this cell's first.
    int firstPlaceholder = 0;
    int span = 1;
    QList<QTextLength> widths;
    QTextCharFormat cellFormat;
    // Has at least one entry, which fillTables() ensures before it keeps the template.
    QList<PageFillBlock> blocks;
};

struct PageFillCell
{
    int kind = 0;
    int row = 0;
    // The grid column, counting the spans of the cells before it and not the cells themselves.
    int column = 0;
    QStringList texts;
};

struct PageFillTable
{
    QTextTable *table = nullptr;
    int rows = 0;
    int columns = 0;
    QList<QTextLength> widths;
    QList<PageFillCell> cells;
};

// Looks only at the table's children and their own tr children, in document order, so the index of
// a row here is its row in the grid.
QList<QDomElement> pageFillTableRows(const QDomElement &table)
{
    QList<QDomElement> rows;
    for (QDomElement child = table.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("tr"))
            rows.append(child);
        for (QDomElement row = child.firstChildElement(QStringLiteral("tr")); !row.isNull();
             row = row.nextSiblingElement(QStringLiteral("tr")))
            rows.append(row);
    }
    return rows;
}

QString pageFillWithTexts(const QString &text, const QStringList &texts, int offset)
{
    QString result;
    result.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (pageFillIsPlaceholder(c)) {
            // Turns a row-wide number into one of this cell's own: in a row whose first cell has
            // two texts, the second cell's offset is 2, and U+E002 gives index 0.
            const int index = c.unicode() - kPageFillFirstPlaceholder - offset;
            if (index >= 0 && index < texts.size())
                result += texts.at(index);
        } else {
            result += c;
        }
    }
    return result;
}

void pageFillInsertFragments(QTextCursor &cursor, const PageFillBlock &block,
                             const QStringList &texts, int offset)
{
    for (const auto &[text, format] : block.fragments) {
        const QString filled = pageFillWithTexts(text, texts, offset);
        if (!filled.isEmpty())
            cursor.insertText(filled, format);
    }
}

} // namespace

// An early return skips setting m_possible, which fillTables() needs to go ahead. The checks here
// cover the outline of the tables; their cells are checked there.
MNPageTextFill::MNPageTextFill(const MNHTMLDocument &page) : m_page(page)
{
    const QDomElement body = page.body();
    if (body.isNull() || pageFillHasRiskyAttribute(body))
        return;
    for (QDomNode child = body.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QDomElement element = child.toElement();
        if (element.isNull())
            continue;
        if (element.tagName() != QLatin1String("table")) {
            // fillTables() pairs the tables with the document's top-level frames one to one, so a
            // table deeper inside another element rules the page out.
            if (element.elementsByTagName(QStringLiteral("table")).count() > 0)
                return;
            continue;
        }
        if (pageFillHasRiskyAttribute(element))
            return;
        // Only rows, directly or in a body of rows.
        for (QDomNode part = element.firstChild(); !part.isNull(); part = part.nextSibling()) {
            const QString name = part.nodeName();
            if (name == QLatin1String("tr"))
                continue;
            if (name != QLatin1String("tbody"))
                return;
            for (QDomNode row = part.firstChild(); !row.isNull(); row = row.nextSibling()) {
                if (row.nodeName() != QLatin1String("tr"))
                    return;
            }
        }
        // A table without a cell is no table to the importer.
        const QList<QDomElement> rows = pageFillTableRows(element);
        // With four rows of which the last two are empty, trailing ends at 2 and last is the final
        // cell of the second row.
        int trailing = 0;
        QDomElement last;
        for (qsizetype r = rows.size() - 1; r >= 0 && last.isNull(); --r) {
            last = rows.at(r).lastChildElement();
            if (last.isNull())
                ++trailing;
        }
        // The three lists grow together and share an index; a table left out here is copied whole
        // by skeletonHtml().
        if (!last.isNull()) {
            m_tables.append(element);
            m_lastCells.append(last);
            m_trailingEmptyRows.append(trailing);
        }
    }
    m_possible = true;
}

// The stub of a table is one row with its last cell and then its trailing empty rows; fillTables()
// counts these rows to recognise it, so the two must change together.
QString MNPageTextFill::skeletonHtml() const
{
    QDomDocument skeleton;
    const QDomElement html = m_page.documentElement();
    QDomElement root = skeleton.importNode(html, false).toElement();
    skeleton.appendChild(root);
    for (QDomNode child = html.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child != m_page.body()) {
            root.appendChild(skeleton.importNode(child, true));
            continue;
        }
        QDomNode body = root.appendChild(skeleton.importNode(child, false));
        for (QDomNode part = child.firstChild(); !part.isNull(); part = part.nextSibling()) {
            if (!m_tables.contains(part.toElement())) {
                body.appendChild(skeleton.importNode(part, true));
                continue;
            }
            const qsizetype t = m_tables.indexOf(part.toElement());
            QDomNode table = body.appendChild(skeleton.importNode(part, false));
            QDomNode rows = table.appendChild(skeleton.createElement(QStringLiteral("tbody")));
            QDomNode row = rows.appendChild(skeleton.createElement(QStringLiteral("tr")));
            row.appendChild(skeleton.importNode(m_lastCells.at(t), true));
            for (int i = 0; i < m_trailingEmptyRows.at(t); ++i)
                rows.appendChild(skeleton.createElement(QStringLiteral("tr")));
        }
    }
    QString out;
    for (QDomNode child = skeleton.firstChild(); !child.isNull(); child = child.nextSibling())
        out += MNHTMLDocument::nodeToString(child, 0);
    return out;
}

// The first pass plans the grids from the page and the second writes them. No return of false
// comes after the first edit, and a new check must keep to that.
bool MNPageTextFill::fillTables(QTextDocument &document) const
{
    if (!m_possible)
        return false;
    QList<QTextTable *> shown;
    const QList<QTextFrame *> frames = document.rootFrame()->childFrames();
    if (frames.size() != m_tables.size())
        return false;
    for (qsizetype t = 0; t < frames.size(); ++t) {
        auto *table = qobject_cast<QTextTable *>(frames.at(t));
        // With two trailing empty rows the stub has 1 + 2 = 3 rows; another count means the table
        // doesn't have the shape skeletonHtml() gives it.
        if (!table || table->rows() != 1 + m_trailingEmptyRows.at(t))
            return false;
        shown.append(table);
    }

    // Everything is read and every template made before the document
    // changes, so a refusal leaves it as it was.
    QTextDocument scratch;
    // The importer works out fonts and styles from the document's defaults, so the samples need
    // the same ones for their formats to fit.
    scratch.setDefaultFont(document.defaultFont());
    scratch.setDefaultStyleSheet(document.defaultStyleSheet());
    // Maps a row's key to the index of its first cell's template; the templates of the row's other
    // cells follow it directly.
    QHash<QString, int> kinds;
    QList<PageFillTemplate> templates;
    QList<PageFillTable> tables;
    for (qsizetype t = 0; t < m_tables.size(); ++t) {
        const QDomElement &element = m_tables.at(t);
        const QString tableTag = pageFillOpeningTag(element);
        PageFillTable fill;
        fill.table = shown.at(t);
        const QList<QDomElement> rows = pageFillTableRows(element);
        fill.rows = int(rows.size());
        // Each row's cells with their kinds; a row's kind is its cells'.
        QList<QList<QDomElement>> rowCells(fill.rows);
        QList<QStringList> rowCellKeys(fill.rows);
        QList<QList<QStringList>> rowTexts(fill.rows);
        // Each row's key is written straight after the table's: large pages
        // have tens of thousands of cells.
        QStringList rowKeys;
        rowKeys.reserve(fill.rows);
        qsizetype keySize = tableTag.size() + 1;
        for (int r = 0; r < fill.rows; ++r) {
            QString rowKey;
            rowKey.reserve(keySize + 64);
            rowKey += tableTag;
            rowKey += QChar(5);
            for (QDomElement td = rows.at(r).firstChildElement(); !td.isNull();
                 td = td.nextSiblingElement()) {
                // Without rowspan no cell reaches into a row below, so a cell's column is the sum
                // of the spans before it in its own row.
                if (td.tagName() != QLatin1String("td")
                    || td.hasAttribute(QStringLiteral("rowspan")))
                    return false;
                QStringList texts;
                if (!pageFillCellKind(td, rowKey, texts, true))
                    return false;
                rowCells[r].append(td);
                rowKey += QChar(4);
                rowTexts[r].append(std::move(texts));
            }
            keySize = std::max(keySize, rowKey.size());
            rowKeys.append(std::move(rowKey));
        }
        // A row as the importer reads it, with the rows either side and the
        // page's white space between cells: a cell's block takes its format
        // from what stands before and after it.
        for (int r = 0; r < fill.rows; ++r) {
            if (rowCells.at(r).isEmpty())
                continue;
            const QString &key = rowKeys.at(r);
            // Only the first row with a given key pays for an import; a thousand rows alike in
            // markup cost one setHtml().
            auto found = kinds.constFind(key);
            if (found == kinds.cend()) {
                QDomDocument sample;
                QDomNode html =
                        sample.appendChild(sample.importNode(m_page.documentElement(), false));
                const QDomNode head =
                        m_page.documentElement().firstChildElement(QStringLiteral("head"));
                if (!head.isNull())
                    html.appendChild(sample.importNode(head, true));
                QDomNode body = html.appendChild(sample.importNode(m_page.body(), false));
                QDomNode tableCopy = body.appendChild(sample.importNode(element, false));
                QDomNode tbody =
                        tableCopy.appendChild(sample.createElement(QStringLiteral("tbody")));
                QDomNode middle;
                for (int c = r; c <= r; ++c) {
                    QDomElement row =
                            tbody.appendChild(sample.importNode(rows.at(c), true)).toElement();
                    if (c == r) {
                        middle = row;
                        continue;
                    }
                    for (QDomElement td = row.firstChildElement(); !td.isNull();
                         td = td.nextSiblingElement())
                        td.removeAttribute(QStringLiteral("width"));
                }
                int placeholder = 0;
                QList<int> firsts;
                // Relies on nodeToString() handing over the texts in the order pageFillCellKind()
                // gathered them, as a placeholder's number is the only link to its text.
                const QString markup =
                        MNHTMLDocument::nodeToString(html, 0, [&](const QDomNode &text) {
                            const QString value = text.nodeValue();
                            if (!pageFillPlainText(value))
                                return value;
                            QDomNode cellOf = text.parentNode();
                            // Climbs to the child of the sample row that holds the text; from a
                            // text outside that row the climb ends at null.
                            while (!cellOf.isNull() && cellOf.parentNode() != middle)
                                cellOf = cellOf.parentNode();
                            if (cellOf.isNull())
                                return QStringLiteral("x");
                            return QString(
                                    QChar(char16_t(kPageFillFirstPlaceholder + placeholder++)));
                        });
                // Each cell's first placeholder, in the order they were given.
                {
                    // A row with 2, 0 and 3 texts gets the first numbers 0, 2 and 2, and next ends
                    // at 5, which must equal the placeholders handed out.
                    int next = 0;
                    for (qsizetype c = 0; c < rowTexts.at(r).size(); ++c) {
                        firsts.append(next);
                        next += int(rowTexts.at(r).at(c).size());
                    }
                    if (next != placeholder)
                        return false;
                }
                if (placeholder > kPageFillMostPlaceholders)
                    return false;
                scratch.setHtml(markup);
                const QList<QTextFrame *> made = scratch.rootFrame()->childFrames();
                auto *table = made.size() == 1 ? qobject_cast<QTextTable *>(made.first()) : nullptr;
                if (!table)
                    return false;
                const int madeRow = 0;
                const QList<QTextLength> madeWidths = table->format().columnWidthConstraints();
                QString placed;
                int madeColumn = 0;
                const int first = int(templates.size());
                for (qsizetype c = 0; c < rowCells.at(r).size(); ++c) {
                    const QTextTableCell made0 = table->cellAt(madeRow, madeColumn);
                    PageFillTemplate kind;
                    kind.firstPlaceholder = firsts.at(c);
                    kind.span = made0.columnSpan();
                    // cellAt() also returns a cell that merely covers the position, so its start
                    // is compared; otherwise the columns summed from the spans would be off.
                    if (made0.rowSpan() != 1 || made0.row() != madeRow
                        || made0.column() != madeColumn)
                        return false;
                    kind.widths = madeWidths.mid(madeColumn, kind.span);
                    // mid() gives fewer entries when the table has too few width constraints; the
                    // ones added here are default lengths, which count as unset further down.
                    kind.widths.resize(kind.span);
                    madeColumn += kind.span;
                    kind.cellFormat = made0.format();
                    // The index names an object of the scratch document and would mean nothing, or
                    // something else, in the one being filled.
                    kind.cellFormat.clearProperty(QTextFormat::ObjectIndex);
                    for (QTextFrame::iterator it = made0.begin(); !it.atEnd(); ++it) {
                        if (it.currentFrame())
                            return false;
                        const QTextBlock block = it.currentBlock();
                        PageFillBlock part { block.blockFormat(), block.charFormat(), {} };
                        for (QTextBlock::iterator f = block.begin(); !f.atEnd(); ++f) {
                            const QTextFragment fragment = f.fragment();
                            const QTextCharFormat format = fragment.charFormat();
                            if (format.isImageFormat() || format.objectIndex() != -1)
                                return false;
                            part.fragments.append({ fragment.text(), format });
                            placed += fragment.text();
                        }
                        kind.blocks.append(part);
                    }
                    if (kind.blocks.isEmpty())
                        return false;
                    templates.append(kind);
                }
                // Each text must land in its cell exactly once.
                for (int p = 0; p < placeholder; ++p) {
                    // Zero means the importer dropped a text, two or more that it repeated it;
                    // either way a template could not stand for the row.
                    if (placed.count(QChar(char16_t(kPageFillFirstPlaceholder + p))) != 1)
                        return false;
                }
                found = kinds.insert(key, first);
            }
            int column = 0;
            for (qsizetype c = 0; c < rowCells.at(r).size(); ++c) {
                PageFillCell cell;
                // If the row's first template is 7, its third cell uses 7 + 2 = 9.
                cell.kind = found.value() + int(c);
                cell.row = r;
                cell.column = column;
                cell.texts = rowTexts.at(r).at(c);
                const PageFillTemplate &kind = templates.at(cell.kind);
                // Spans of 2 and 1 put the cells in columns 0 and 2 and leave column at 3.
                column += kind.span;
                if (fill.widths.size() < column)
                    fill.widths.resize(column);
                // The first width a column is given holds, as the importer
                // reads them.
                for (int w = 0; w < kind.span; ++w) {
                    QTextLength &width = fill.widths[cell.column + w];
                    // VariableLength is the type of a default QTextLength and so stands for a
                    // width not yet given.
                    if (width.type() == QTextLength::VariableLength)
                        width = kind.widths.at(w);
                }
                fill.cells.append(std::move(cell));
            }
            // The widest row decides the grid; shorter rows are padded in the second pass.
            fill.columns = std::max(fill.columns, column);
        }
        if (fill.columns == 0)
            return false;
        tables.append(std::move(fill));
    }

    const bool undo = document.isUndoRedoEnabled();
    // Turning undo off also empties the undo stack, so earlier steps can't be undone after a fill;
    // only the flag is restored at the end.
    document.setUndoRedoEnabled(false);
    QTextCursor edit(&document);
    // Groups the edits, so the layout hears of one change at endEditBlock() and not of thousands.
    edit.beginEditBlock();
    for (const PageFillTable &fill : std::as_const(tables)) {
        QTextTable *table = fill.table;
        // The skeleton's cell goes: every cell is filled afresh.
        const QTextTableCell kept = table->cellAt(0, 0);
        // splitCell() works only on a merged cell, hence the test; the kept cell's columns must
        // come apart before the new spans are laid.
        if (kept.columnSpan() > 1)
            table->splitCell(0, 0, 1, 1);
        QTextCursor clear = kept.firstCursorPosition();
        // Selects within the cell's own bounds, so the removal empties the cell and leaves the
        // cell itself in place.
        clear.setPosition(kept.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        clear.removeSelectedText();
        table->resize(fill.rows, fill.columns);
        // Read after the resize, because the format also carries the column count and an earlier
        // copy would put the old one back.
        QTextTableFormat format = table->format();
        format.setColumnWidthConstraints(fill.widths);
        table->setFormat(format);
        // One flag for a grid position, row by row; the size is worked out in qsizetype so that
        // rows times columns doesn't overflow an int.
        QList<bool> covered(qsizetype(fill.rows) * fill.columns, false);
        for (const PageFillCell &cell : fill.cells) {
            const int span = templates.at(cell.kind).span;
            // Merging comes before the handles are taken, since it changes which cell a position
            // belongs to.
            if (span > 1)
                table->mergeCells(cell.row, cell.column, 1, span);
            // With three columns, a cell of span 2 at row 2, column 1 marks 2 * 3 + 1 = 7 and then
            // 8.
            for (int i = 0; i < span; ++i)
                covered[qsizetype(cell.row) * fill.columns + cell.column + i] = true;
        }
        // Handles first: the table's grid stays as it is while cells fill.
        QList<QTextTableCell> handles;
        handles.reserve(fill.cells.size());
        for (const PageFillCell &cell : fill.cells)
            handles.append(table->cellAt(cell.row, cell.column));
        QList<QTextTableCell> padding;
        for (int r = 0; r < fill.rows; ++r) {
            for (int c = 0; c < fill.columns; ++c) {
                if (!covered.at(qsizetype(r) * fill.columns + c))
                    padding.append(table->cellAt(r, c));
            }
        }
        // Rows short of cells are padded with plain ones, as the importer
        // pads them.
        for (QTextTableCell &cell : padding) {
            cell.setFormat(QTextCharFormat());
            QTextCursor cursor = cell.firstCursorPosition();
            cursor.setBlockFormat(QTextBlockFormat());
        }
        for (qsizetype i = 0; i < fill.cells.size(); ++i) {
            const PageFillCell &cell = fill.cells.at(i);
            const PageFillTemplate &kind = templates.at(cell.kind);
            QTextTableCell handle = handles.at(i);
            handle.setFormat(kind.cellFormat);
            QTextCursor cursor = handle.firstCursorPosition();
            // A table cell has one block from the start, so the template's first block only sets
            // its format and the later ones are inserted; inserting the first as well would leave
            // an empty line on top.
            cursor.setBlockFormat(kind.blocks.first().blockFormat);
            pageFillInsertFragments(cursor, kind.blocks.first(), cell.texts, kind.firstPlaceholder);
            for (qsizetype b = 1; b < kind.blocks.size(); ++b) {
                cursor.insertBlock(kind.blocks.at(b).blockFormat, kind.blocks.at(b).charFormat);
                pageFillInsertFragments(cursor, kind.blocks.at(b), cell.texts,
                                        kind.firstPlaceholder);
            }
        }
    }
    edit.endEditBlock();
    document.setUndoRedoEnabled(undo);
    return true;
}
