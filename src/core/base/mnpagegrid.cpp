/*
 * Holds a table as flat lists rather than DOM nodes: one of cells, one with the index where each
 * row's cells begin, and one of the parts that follow a cell's own text. Filling goes strictly
 * forward: a row is opened before its cells, and spans and parts go to the cell added last. The
 * lists are read back either as tab-separated text for a row or as real table rows written through
 * MNHTMLDocument.
 */
#include "mnpagegrid.h"

#include "mnhtmldocument.h"

#include <QFont>

#include <algorithm>

MNPageGrid::MNPageGrid(int border, int cellpadding, const QColor &alternateRowColour)
    : m_border(border), m_cellpadding(cellpadding), m_alternateRowColour(alternateRowColour)
{
}

// A cell's own valid colour wins over banding. Row is counted from zero here, so rows 0, 2 and 4
// take the alternate colour; with no valid alternate colour the cell's invalid one is returned.
QColor MNPageGrid::background(int row, const Cell &cell) const
{
    // The page counts its table's rows from one.
    if (!cell.background.isValid() && m_alternateRowColour.isValid() && (row + 1) % 2 == 1)
        return m_alternateRowColour;
    return cell.background;
}

// Cells store an index into this list, which writeRows turns back into the name. The empty name
// must stay first, as it is the fallback for a name not found.
const QList<QString> &MNPageGrid::alignNames()
{
    static const QList<QString> names = { QString(), QStringLiteral("left"),
                                          QStringLiteral("center"), QStringLiteral("right") };
    return names;
}

void MNPageGrid::addRow()
{
    // Rows of 3 and then 2 cells give starts 0 and 3. A row left empty has the same start as the
    // next one.
    m_rowStarts.append(int(m_cells.size()));
}

QString MNPageGrid::borderStyle(quint8 borders)
{
    // The order the report frame's calls give: the top border is put in
    // front first, then the left one in front of it.
    QString style;
    if (borders & LeftBorder)
        style += QLatin1String("border-left: 2px solid DarkGray;");
    if (borders & TopBorder)
        style += QLatin1String("border-top: 2px solid DarkGray;");
    return style;
}

void MNPageGrid::addCell(const QString &text, const QString &align, const QColor &textColour,
                         const QColor &background, bool bold, int colspan, quint8 borders,
                         int widthPercent)
{
    // The column count below reads the start of the last row, so one must exist.
    Q_ASSERT(!m_rowStarts.isEmpty());
    Cell cell;
    cell.text = text;
    cell.textColour = textColour;
    cell.background = background;
    cell.bold = bold;
    const qsizetype alignIndex = alignNames().indexOf(align);
    Q_ASSERT(alignIndex >= 0);
    cell.align = quint8(std::max<qsizetype>(alignIndex, 0));
    cell.colspan = colspan;
    cell.borders = borders;
    // Any negative width becomes -1, for which writeRows passes no width; the upper bound keeps
    // the value within a qint16.
    cell.widthPercent = qint16(std::clamp(widthPercent, -1, 1000));
    // Parts added from now until the next cell belong to this one, as a run beginning here.
    cell.firstPart = int(m_parts.size());
    m_cells.append(std::move(cell));
    // Counted after the append, so the new cell is included. This is the largest number of cells
    // in a row; a colspan of 3 still counts as one.
    m_columns = std::max(m_columns, cellCount(rowCount() - 1));
}

void MNPageGrid::addFontCell(const QString &text, const QString &align,
                             const QColor &textColour, const QColor &background,
                             const QFont &font, bool bold, int colspan)
{
    // A font weight of 600 makes the cell bold even when bold is false; 500 does not.
    addCell(text, align, textColour, background, bold || font.weight() > 500, colspan);
    Cell &cell = m_cells.last();
    cell.italic = font.style() != QFont::StyleNormal;
    cell.underline = font.underline();
    cell.family = font.family();
}

// Replaces the colspan given when the last cell was added.
void MNPageGrid::setSpans(int colspan, int rowspan)
{
    m_cells.last().colspan = colspan;
    m_cells.last().rowspan = rowspan;
}

// Only the family is restored; bold, italic and underline are kept as the cell's own flags and
// handed over separately.
QFont MNPageGrid::cellFont(const Cell &cell) const
{
    QFont font;
    if (!cell.family.isEmpty())
        font.setFamily(cell.family);
    return font;
}

// The part list and the cell's count must grow together, here and in the other part calls, or the
// runs of later cells would no longer match.
void MNPageGrid::addBreak()
{
    m_parts.append(Part { Part::Break, QString(), QColor() });
    ++m_cells.last().partCount;
}

void MNPageGrid::addBoldText(const QString &text)
{
    m_parts.append(Part { Part::BoldText, text, QColor() });
    ++m_cells.last().partCount;
}

void MNPageGrid::addSpace()
{
    m_parts.append(Part { Part::Space, QStringLiteral(" "), QColor() });
    ++m_cells.last().partCount;
}

void MNPageGrid::addSpan(const QString &text, const QColor &background)
{
    m_parts.append(Part { Part::Span, text, background });
    ++m_cells.last().partCount;
}

void MNPageGrid::addText(const QString &text)
{
    m_parts.append(Part { Part::Text, text, QColor() });
    ++m_cells.last().partCount;
}

// Applies to all parts of the last cell, whether added before or after this call, since it is read
// only when the rows are written.
void MNPageGrid::setPartsInText()
{
    m_cells.last().partsInText = true;
}

bool MNPageGrid::operator==(const MNPageGrid &other) const
{
    return m_border == other.m_border && m_cellpadding == other.m_cellpadding
            && m_headingRows == other.m_headingRows && m_headingColumns == other.m_headingColumns
            && m_alternateRowColour == other.m_alternateRowColour && m_columns == other.m_columns
            && m_rowStarts == other.m_rowStarts && m_cells == other.m_cells
            && m_parts == other.m_parts;
}

// The last row has no following start, so it runs to the end of the cells; this also holds while
// it is still being filled.
int MNPageGrid::cellCount(int row) const
{
    const int end = row + 1 < rowCount() ? m_rowStarts.at(row + 1) : int(m_cells.size());
    return end - m_rowStarts.at(row);
}

// A cell "A" with a break and bold "B", followed by a cell "C", gives "A B", a tab and "C".
QString MNPageGrid::rowText(int row) const
{
    QString text;
    const int first = firstCell(row);
    for (int c = first; c < first + cellCount(row); ++c) {
        if (c > first)
            text += QLatin1Char('\t');
        const Cell &cell = m_cells.at(c);
        text += cell.text;
        for (int p = cell.firstPart; p < cell.firstPart + cell.partCount; ++p) {
            const Part &part = m_parts.at(p);
            text += part.kind == Part::Break ? QStringLiteral(" ") : part.text;
        }
    }
    return text;
}

// Writes rows from up to but not including to. Banding is asked for by the grid's own row index,
// so a range starting at row 10 gets the same colours as in a full write.
void MNPageGrid::writeRows(MNHTMLDocument &page, QDomElement tbody, int from, int to) const
{
    for (int r = from; r < to; ++r) {
        QDomElement row = page.addRow(tbody, true);
        const int first = firstCell(r);
        for (int c = first; c < first + cellCount(r); ++c) {
            const Cell &cell = m_cells.at(c);
            QDomElement td = page.addStyledCell(
                    row, cell.text, alignNames().at(cell.align),
                    cell.widthPercent >= 0 ? widthText(cell.widthPercent) : QString(),
                    cell.textColour, background(r, cell), cell.bold, cellFont(cell),
                    QStringLiteral("top"), cell.italic, cell.underline, QString(), cell.colspan);
            if (cell.rowspan > 0)
                td.setAttribute(QStringLiteral("rowspan"), cell.rowspan);
            // Setting the attribute replaces it, so the style already on the cell is read and kept
            // behind the borders.
            if (cell.borders != NoBorder)
                td.setAttribute(QStringLiteral("style"),
                                borderStyle(cell.borders) + td.attribute(QStringLiteral("style")));
            // Inside the cell's innermost formatting, or the cell itself.
            QDomElement container = td;
            // With b around i around the text, this ends in i; a cell whose last child is plain
            // text stays the container. It must run before any part is added, since a br would
            // then be the last element and be entered.
            if (cell.partsInText) {
                while (container.hasChildNodes() && container.lastChild().isElement())
                    container = container.lastChild().toElement();
            }
            for (int p = cell.firstPart; p < cell.firstPart + cell.partCount; ++p) {
                const Part &part = m_parts.at(p);
                switch (part.kind) {
                case Part::Break:
                    page.addBreaks(container, 1);
                    break;
                case Part::BoldText:
                    page.addFormattedText(container, part.text, true, false, false);
                    break;
                case Part::Space:
                case Part::Text:
                    container.appendChild(page.createTextNode(part.text));
                    break;
                case Part::Span: {
                    QDomElement span = page.createElement(QStringLiteral("span"));
                    container.appendChild(span);
                    page.addFormattedText(span, part.text, false, false, false);
                    if (part.background.isValid())
                        span.setAttribute(QStringLiteral("style"),
                                          QStringLiteral("background-color: %1; color: #ffffff")
                                                  .arg(MNHTMLDocument::colourToHtml(
                                                          part.background)));
                    break;
                }
                }
            }
        }
    }
}
