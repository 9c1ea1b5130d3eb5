#include "mngridrows.h"

#include "mnhtmldocument.h"
#include "mntexthelpers.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace {

constexpr int kGridProperty = QTextFormat::UserProperty + 41;
// A row moved into a table for paper carries its number.
constexpr int kRowProperty = QTextFormat::UserProperty + 42;
// The report frame's lines: "2px solid DarkGray".
constexpr qreal kGridFrameLine = 2.0;

QColor gridFrameColour()
{
    return QColor(0xa9, 0xa9, 0xa9);
}

qreal gridLeftFrame(const MNPageGrid::Cell &cell)
{
    return (cell.borders & MNPageGrid::LeftBorder) ? kGridFrameLine : 0.0;
}

qreal gridTopFrame(const MNPageGrid::Cell &cell)
{
    return (cell.borders & MNPageGrid::TopBorder) ? kGridFrameLine : 0.0;
}

struct GridTextHash
{
    size_t operator()(const QString &text) const { return qHash(text); }
};

// Whether a text holds a letter written right to left (Hebrew, Arabic...).
bool gridTextHasRightToLeft(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        switch (QChar::direction(code)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return true;
        default:
            break;
        }
    }
    return false;
}

// Edits of a document this draws, as one edit the layout takes in once,
// kept out of its undo history.
class OneEdit
{
public:
    explicit OneEdit(QTextDocument &document)
        : m_document(document), m_undo(document.isUndoRedoEnabled()), m_edit(&document)
    {
        m_document.setUndoRedoEnabled(false);
        m_edit.beginEditBlock();
    }
    ~OneEdit()
    {
        m_edit.endEditBlock();
        m_document.setUndoRedoEnabled(m_undo);
    }
    OneEdit(const OneEdit &) = delete;
    OneEdit &operator=(const OneEdit &) = delete;

private:
    QTextDocument &m_document;
    bool m_undo;
    QTextCursor m_edit;
};

} // namespace

// The resolution fonts are measured at when no device is named.
Q_GUI_EXPORT int qt_defaultDpiY();

namespace {

// The words are measured at the screen's resolution, as the rest of the
// page is laid out; a painter on a printer or PDF resolves a font's points
// at its own resolution, which would draw them many times too large.
QFont gridFontForPainter(const QFont &font, const QPainter *painter)
{
    const QPaintDevice *device = painter->device();
    if (!device || font.pointSizeF() <= 0)
        return font;
    const int measured = qt_defaultDpiY();
    const int drawn = device->logicalDpiY();
    if (measured <= 0 || drawn <= 0 || measured == drawn)
        return font;
    QFont scaled(font);
    scaled.setPointSizeF(font.pointSizeF() * measured / drawn);
    return scaled;
}

} // namespace

struct MNGridRows::Words
{
    struct Word
    {
        QString text;
        qreal width = 0.0;
        // Laid out after a blank; a break starts a new line.
        bool spaceBefore = false;
        bool breakBefore = false;
        bool bold = false;
        QColor background;
    };
    QList<Word> words;
    // The widest line unwrapped, and the widest word.
    qreal natural = 0.0;
    qreal minimum = 0.0;
    // Some word is written right to left: its lines need the bidirectional
    // layout, which word-by-word drawing would put in reverse order.
    bool bidi = false;
    // The height at the width last asked for.
    mutable qreal lastWidth = -1.0;
    mutable qreal lastHeight = 0.0;
};

struct MNGridRows::Grid
{
    std::shared_ptr<const MNPageGrid> cells;
    int firstBlock = 0;
    bool measured = false;
    QFont font;
    QFont boldFont;
    qreal ascent = 0.0;
    qreal lineHeight = 0.0;
    qreal space = 0.0;
    qreal boldSpace = 0.0;
    // Cells of the same content share their words.
    std::unordered_map<QString, Words, GridTextHash> byContent;
    QList<const Words *> cellWords;
    QList<qreal> naturalWidths;
    QList<qreal> minimumWidths;
    // A column's own width in per cent of the table; -1 for none.
    QList<int> percents;
    // The column edges at the width last laid out.
    qreal layoutWidth = -2.0;
    QList<qreal> edges;
    // On paper (see paginate): the rows sit in the cells of a table and
    // carry their numbers.
    bool inTable = false;
    // In bands of columns: each column's left edge in its band and its
    // width, the first column of each band after the heading columns (the
    // column count closing the list), the band drawn, the rows' width and
    // their heights (-1 until measured).
    bool banded = false;
    // In a table's cell (a chart's column): as wide as its content. On
    // screen it is one object at position; on paper a table of its rows.
    bool nested = false;
    bool whole = false;
    int position = -1;
    // On paper the rows stand in cells padded above and below by the
    // grid's inset, as the page's cells were: a page's last line of ink
    // is its text, not the padding under it.
    bool padded = false;
    // The whole grid's row tops at the width they were found at.
    QList<qreal> rowTops;
    qreal topsWidth = -2.0;
    QList<qreal> bandLeft;
    QList<qreal> bandWidth;
    QList<int> bandStarts;
    int band = 0;
    qreal bandRowWidth = 0.0;
    QList<qreal> rowHeights;
    // Whether the cell from column to end is drawn in the band shown, and
    // where: its left edge and width.
    bool bandedCell(int column, int end, qreal &left, qreal &width) const
    {
        const int headings = cells->headingColumns();
        const int first = bandStarts.value(band, 0);
        const int last = bandStarts.value(band + 1, 0);
        if (column >= headings && (column < first || column >= last))
            return false;
        left = bandLeft.at(column);
        width = 0.0;
        for (int c = column; c < end; ++c)
            width += bandWidth.at(c);
        return true;
    }
    qreal inset() const { return cells->cellpadding() + cells->border(); }
    // The columns a row's cell stands in: [first, end).
    template<typename Visit> void forEachCell(int row, Visit visit) const
    {
        const int columns = cells->columnCount();
        const int first = cells->firstCell(row);
        int column = 0;
        for (int c = 0; c < cells->cellCount(row) && column < columns; ++c) {
            const MNPageGrid::Cell &cell = cells->cell(first + c);
            const int end = std::min(columns, column + std::max(1, cell.colspan));
            visit(first + c, cell, column, end);
            column = end;
        }
    }
};

MNGridRows::MNGridRows(QObject *parent) : QObject(parent) { }

MNGridRows::~MNGridRows() = default;

void MNGridRows::attach(QTextDocument &document)
{
    document.documentLayout()->registerHandler(kObjectType, this);
}

bool MNGridRows::showsGridsOf(const MNHTMLDocument &page) const
{
    if (m_grids.size() != page.gridCount())
        return false;
    for (int index = 0; index < page.gridCount(); ++index) {
        const MNPageGrid *shown = m_grids.at(index)->cells.get();
        const MNPageGrid *built = page.grid(index);
        if (shown != built && (!shown || !built || *shown != *built))
            return false;
    }
    return true;
}

void MNGridRows::show(const MNHTMLDocument &page, QTextDocument &document)
{
    m_grids.clear();
    attach(document);
    if (page.gridCount() == 0)
        return;
    // One edit: the layout takes the rows in once.
    const OneEdit edit(document);
    QTextBlock block = document.begin();
    for (int index = 0; index < page.gridCount(); ++index) {
        const QString marker = MNHTMLDocument::gridMarker(index);
        // The page's line breaks after the paragraph may add a blank.
        while (block.isValid() && block.text().trimmed() != marker)
            block = block.next();
        if (!block.isValid())
            break;
        // Only the marker goes: line breaks before or after it in its
        // paragraph (the space between two tables) stay, in blocks of their
        // own, so that each row's block holds its row alone.
        const int at = int(block.text().indexOf(marker));
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + at);
        cursor.setPosition(block.position() + at + int(marker.size()), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        const bool textAfter = cursor.position() < block.position() + block.length() - 1;
        // A break next to the marker ends its line: n breaks leave n blank
        // lines, as beside a table.
        if (at > 0) {
            if (document.characterAt(cursor.position() - 1) == QChar::LineSeparator)
                cursor.deletePreviousChar();
            cursor.insertBlock(QTextBlockFormat());
        }
        if (textAfter) {
            // The blank the page's layout leaves after the paragraph, then
            // the break that ends its line.
            while (document.characterAt(cursor.position()) == QLatin1Char(' '))
                cursor.deleteChar();
            const bool breaks = document.characterAt(cursor.position()) == QChar::LineSeparator;
            if (breaks)
                cursor.deleteChar();
            if (breaks || !cursor.atBlockEnd()) {
                cursor.insertBlock(QTextBlockFormat());
                cursor.movePosition(QTextCursor::PreviousBlock);
            }
        }
        cursor.setBlockFormat(QTextBlockFormat());

        auto grid = std::make_shared<Grid>();
        grid->cells = page.sharedGrid(index);
        grid->firstBlock = cursor.blockNumber();
        grid->cellWords.resize(grid->cells->totalCellCount());
        m_grids.append(grid);
        QTextCharFormat format;
        format.setObjectType(kObjectType);
        format.setProperty(kGridProperty, int(m_grids.size() - 1));
        if (cursor.currentTable()) {
            // A grid in a cell is one object: Qt lays out a table's cells
            // twice and a row a block would cost as much as the table did.
            grid->nested = true;
            grid->whole = true;
            grid->position = cursor.position();
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
            block = cursor.block().next();
            continue;
        }
        // One object a row, each in a block of its own: a printed page
        // breaks between rows.
        const int rows = grid->cells->rowCount();
        QString objects;
        objects.reserve(qsizetype(rows) * 2);
        for (int r = 0; r < rows; ++r) {
            if (r > 0)
                objects += QChar(QChar::ParagraphSeparator);
            objects += QChar(QChar::ObjectReplacementCharacter);
        }
        cursor.insertText(objects, format);
        block = cursor.block().next();
    }
}

void MNGridRows::takeGridsOf(const MNGridRows &other)
{
    m_grids.clear();
    for (const std::shared_ptr<Grid> &shown : other.m_grids) {
        auto grid = std::make_shared<Grid>();
        grid->cells = shown->cells;
        grid->firstBlock = shown->firstBlock;
        grid->nested = shown->nested;
        grid->whole = shown->whole;
        grid->position = shown->position;
        grid->cellWords.resize(grid->cells->totalCellCount());
        m_grids.append(grid);
    }
}

void MNGridRows::moveBlocks(int count)
{
    for (const std::shared_ptr<Grid> &grid : std::as_const(m_grids)) {
        if (!grid->inTable)
            grid->firstBlock += count;
    }
}

bool MNGridRows::hasHeadedGrid() const
{
    return std::any_of(m_grids.cbegin(), m_grids.cend(), [](const std::shared_ptr<Grid> &grid) {
        return grid->cells->headingRows() > 0 && grid->cells->rowCount() > grid->cells->headingRows();
    });
}

bool MNGridRows::hasNestedGrid() const
{
    return std::any_of(m_grids.cbegin(), m_grids.cend(),
                       [](const std::shared_ptr<Grid> &grid) { return grid->whole; });
}

void MNGridRows::unfold(QTextDocument &document)
{
    const OneEdit edit(document);
    // From the last grid back: the rows of one move those after it, never
    // the place of those before. Each row is a row of a table of one
    // column, as the page's own table was: a page breaks between rows, and
    // a row that would cross it starts the next page whole.
    for (int index = int(m_grids.size()) - 1; index >= 0; --index) {
        Grid &grid = *m_grids[index];
        if (!grid.whole || grid.position < 0)
            continue;
        QTextCursor cursor(&document);
        cursor.setPosition(grid.position);
        cursor.setPosition(grid.position + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        const int rows = grid.cells->rowCount();
        grid.whole = false;
        grid.inTable = true;
        if (rows == 0)
            continue;
        insertRowTable(cursor, grid, index, 0, true);
    }
}

void MNGridRows::insertRowTable(QTextCursor &cursor, Grid &grid, int index, int headingRows,
                                bool padded)
{
    const MNPageGrid &cells = *grid.cells;
    const int rows = cells.rowCount();
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setCellPadding(0);
    format.setCellSpacing(0);
    format.setMargin(0);
    format.setPadding(0);
    // Qt's layout starts each page the table runs on to with these rows.
    format.setHeaderRowCount(headingRows);
    QTextTable *table = cursor.insertTable(rows, 1, format);
    grid.padded = padded;
    QTextTableCellFormat padding;
    padding.setTopPadding(grid.inset());
    padding.setBottomPadding(grid.inset());
    padding.setLeftPadding(0);
    padding.setRightPadding(0);
    for (int r = 0; r < rows; ++r) {
        if (padded)
            table->cellAt(r, 0).setFormat(padding);
        QTextCharFormat object;
        object.setObjectType(kObjectType);
        object.setProperty(kGridProperty, index);
        object.setProperty(kRowProperty, r);
        // A row of a column led by bold words (a table's name) reads as a
        // heading that a page must not leave at its foot.
        if (padded && cells.cellCount(r) > 0) {
            const MNPageGrid::Cell &first = cells.cell(cells.firstCell(r));
            if (first.bold && !first.text.isEmpty())
                object.setFontWeight(QFont::Bold);
        }
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
        // Each cell is one block: the next block is the next row's cell.
        cursor.movePosition(QTextCursor::NextBlock);
    }
}

void MNGridRows::setBand(int band)
{
    for (const std::shared_ptr<Grid> &grid : std::as_const(m_grids)) {
        if (grid->banded)
            grid->band = std::clamp(band, 0, int(grid->bandStarts.size()) - 2);
    }
}

int MNGridRows::paginate(QTextDocument &document)
{
    int bands = 1;
    // One edit: the layout takes the tables in once, not at every row.
    const OneEdit edit(document);
    // From the last grid back: a grid moved into a table shifts the blocks
    // of those after it, never of those before.
    for (int index = int(m_grids.size()) - 1; index >= 0; --index) {
        Grid &grid = *m_grids[index];
        const MNPageGrid &cells = *grid.cells;
        const int rows = cells.rowCount();
        if (grid.inTable || cells.headingRows() <= 0 || rows <= cells.headingRows())
            continue;
        const QTextBlock first = document.findBlockByNumber(grid.firstBlock);
        const QTextBlock last = document.findBlockByNumber(grid.firstBlock + rows - 1);
        if (!first.isValid() || !last.isValid())
            continue;
        const int blocksBefore = document.blockCount();
        QTextCursor cursor(first);
        cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        insertRowTable(cursor, grid, index, cells.headingRows(), false);
        grid.inTable = true;
        const int shift = document.blockCount() - blocksBefore;
        for (int later = index + 1; later < m_grids.size(); ++later) {
            if (!m_grids[later]->inTable)
                m_grids[later]->firstBlock += shift;
        }
        bands = std::max(bands, prepareBands(grid, &document));
    }
    return bands;
}

int MNGridRows::prepareBands(Grid &grid, QTextDocument *document)
{
    prepareColumns(grid, document);
    const int columns = int(grid.naturalWidths.size());
    qreal width = document->textWidth();
    if (width > 0)
        width = std::max<qreal>(0.0, width - 2 * document->documentMargin());
    qreal minimum = 0.0;
    for (const qreal column : std::as_const(grid.minimumWidths))
        minimum += column;
    grid.banded = false;
    if (width <= 0 || minimum <= width || columns < 2)
        return 1;
    // The heading columns take what their names need, at most a third of
    // the width each unless a word needs more; the others their natural
    // widths, no wider than the room beside the headings.
    const int headings = std::clamp(grid.cells->headingColumns(), 0, columns - 1);
    grid.bandLeft.fill(0.0, columns);
    grid.bandWidth.fill(0.0, columns);
    qreal headingWidth = 0.0;
    for (int c = 0; c < headings; ++c) {
        const qreal w = std::floor(std::min(grid.naturalWidths.at(c),
                                            std::max(grid.minimumWidths.at(c), width / 3)));
        grid.bandLeft[c] = headingWidth;
        grid.bandWidth[c] = w;
        headingWidth += w;
    }
    const qreal room = std::max<qreal>(1.0, width - headingWidth);
    grid.bandStarts = { headings };
    qreal x = headingWidth;
    for (int c = headings; c < columns; ++c) {
        const qreal w = std::floor(
                std::min(room, std::max(grid.minimumWidths.at(c), grid.naturalWidths.at(c))));
        if (c > grid.bandStarts.last() && x + w > width) {
            grid.bandStarts.append(c);
            x = headingWidth;
        }
        grid.bandLeft[c] = x;
        grid.bandWidth[c] = w;
        x += w;
    }
    grid.bandStarts.append(columns);
    grid.band = 0;
    grid.bandRowWidth = std::floor(width);
    grid.rowHeights.fill(-1.0, grid.cells->rowCount());
    grid.banded = true;
    return int(grid.bandStarts.size()) - 1;
}

MNGridRows::Grid *MNGridRows::gridAt(const QTextFormat &format)
{
    const int index = format.intProperty(kGridProperty);
    return index >= 0 && index < m_grids.size() ? m_grids.at(index).get() : nullptr;
}

int MNGridRows::rowAt(const QTextDocument &document, int position, const QTextFormat &format) const
{
    const int index = format.intProperty(kGridProperty);
    if (index < 0 || index >= m_grids.size())
        return -1;
    const Grid &grid = *m_grids.at(index);
    if (grid.whole)
        return -1;
    const int row = grid.inTable ? format.property(kRowProperty).toInt()
                                 : document.findBlock(position).blockNumber() - grid.firstBlock;
    return row >= 0 && row < grid.cells->rowCount() ? row : -1;
}

const MNGridRows::Words &MNGridRows::words(Grid &grid, int cellIndex)
{
    if (const Words *known = grid.cellWords.at(cellIndex))
        return *known;
    const MNPageGrid &cells = *grid.cells;
    const MNPageGrid::Cell &cell = cells.cell(cellIndex);
    // The content as a key: the same names and figures recur all over.
    QString key = cell.bold ? QStringLiteral("B") : QStringLiteral("N");
    if (cell.partsInText)
        key += QLatin1Char('I');
    key += cell.text;
    for (int p = cell.firstPart; p < cell.firstPart + cell.partCount; ++p) {
        const MNPageGrid::Part &part = cells.part(p);
        key += QChar(1 + part.kind) + part.text;
        if (part.background.isValid())
            key += QChar(8) + QString::number(part.background.rgba());
    }
    auto found = grid.byContent.find(key);
    if (found == grid.byContent.end()) {
        Words made;
        bool space = false;
        bool lineBreak = false;
        const auto addText = [&](const QString &text, bool bold, const QColor &background,
                                 bool whole) {
            const QStringList parts = whole ? QStringList { text } : text.split(QLatin1Char(' '));
            for (int i = 0; i < parts.size(); ++i) {
                if (i > 0)
                    space = true;
                if (parts.at(i).isEmpty())
                    continue;
                Words::Word word;
                word.text = parts.at(i);
                word.bold = bold;
                word.background = background;
                word.spaceBefore = space && !lineBreak;
                word.breakBefore = lineBreak;
                word.width = advance(bold ? grid.boldFont : grid.font, bold, word.text);
                made.bidi = made.bidi || gridTextHasRightToLeft(word.text);
                made.words.append(word);
                space = false;
                lineBreak = false;
            }
        };
        addText(cell.text, cell.bold, QColor(), false);
        for (int p = cell.firstPart; p < cell.firstPart + cell.partCount; ++p) {
            const MNPageGrid::Part &part = cells.part(p);
            switch (part.kind) {
            case MNPageGrid::Part::Break:
                lineBreak = true;
                break;
            case MNPageGrid::Part::Space:
                space = true;
                break;
            case MNPageGrid::Part::BoldText:
                addText(part.text, true, QColor(), false);
                break;
            case MNPageGrid::Part::Span:
                addText(part.text, cell.bold, part.background, true);
                break;
            case MNPageGrid::Part::Text:
                addText(part.text, cell.partsInText && cell.bold, QColor(), false);
                break;
            }
        }
        qreal line = 0.0;
        for (const Words::Word &word : std::as_const(made.words)) {
            if (word.breakBefore)
                line = 0.0;
            else if (word.spaceBefore && line > 0.0)
                line += word.bold ? grid.boldSpace : grid.space;
            line += word.width;
            made.natural = std::max(made.natural, line);
            made.minimum = std::max(made.minimum, word.width);
        }
        found = grid.byContent.emplace(key, std::move(made)).first;
    }
    grid.cellWords[cellIndex] = &found->second;
    return found->second;
}

qreal MNGridRows::advance(const QFont &font, bool bold, const QString &text)
{
    // Kept from one page to the next: a rebuilt page is mostly the words
    // it showed before.
    QHash<QString, qreal> &known = m_advances[bold ? 1 : 0];
    QFont &measured = m_measuredFonts[bold ? 1 : 0];
    if (font != measured || known.size() > kMaxAdvances) {
        known.clear();
        measured = font;
    }
    const auto found = known.constFind(text);
    if (found != known.constEnd())
        return found.value();
    const qreal width = QFontMetricsF(font).horizontalAdvance(text);
    known.insert(text, width);
    return width;
}

void MNGridRows::measure(Grid &grid, QTextDocument *document)
{
    if (!grid.measured) {
        // Letters apart on screen too: the words are measured once for both.
        grid.font = lettersKeptApart(document->defaultFont());
        grid.boldFont = grid.font;
        grid.boldFont.setBold(true);
        const QFontMetricsF metrics(grid.font);
        const QFontMetricsF boldMetrics(grid.boldFont);
        grid.ascent = std::max(metrics.ascent(), boldMetrics.ascent());
        grid.lineHeight = std::max(metrics.height(), boldMetrics.height());
        grid.space = metrics.horizontalAdvance(QLatin1Char(' '));
        grid.boldSpace = boldMetrics.horizontalAdvance(QLatin1Char(' '));
        const MNPageGrid &cells = *grid.cells;
        grid.naturalWidths.fill(0.0, cells.columnCount());
        grid.minimumWidths.fill(0.0, cells.columnCount());
        grid.percents.fill(-1, cells.columnCount());
        // A cell spanning columns takes what they give it.
        for (int r = 0; r < cells.rowCount(); ++r) {
            grid.forEachCell(r, [&](int index, const MNPageGrid::Cell &cell, int column, int end) {
                if (end - column != 1)
                    return;
                const Words &content = words(grid, index);
                const qreal frame = gridLeftFrame(cell);
                grid.naturalWidths[column] =
                        std::max(grid.naturalWidths[column], content.natural + frame);
                grid.minimumWidths[column] =
                        std::max(grid.minimumWidths[column], content.minimum + frame);
                grid.percents[column] = std::max(grid.percents[column], int(cell.widthPercent));
            });
        }
        const qreal inset = 2 * grid.inset();
        for (int c = 0; c < cells.columnCount(); ++c) {
            grid.naturalWidths[c] = std::ceil(grid.naturalWidths[c] + inset);
            grid.minimumWidths[c] = std::ceil(grid.minimumWidths[c] + inset);
        }
        // In a cell, a heading over several columns (a table's name over its
        // seats and guests) widens the last of them rather than wrap.
        for (int r = 0; grid.nested && r < cells.rowCount(); ++r) {
            grid.forEachCell(r, [&](int index, const MNPageGrid::Cell &cell, int column, int end) {
                if (end - column < 2)
                    return;
                const Words &content = words(grid, index);
                const qreal frame = gridLeftFrame(cell) + inset;
                const auto widen = [&](QList<qreal> &widths, qreal need) {
                    const qreal have = std::accumulate(widths.cbegin() + column,
                                                       widths.cbegin() + end, qreal(0.0));
                    if (need > have)
                        widths[end - 1] += need - have;
                };
                widen(grid.naturalWidths, std::ceil(content.natural + frame));
                widen(grid.minimumWidths, std::ceil(content.minimum + frame));
            });
        }
        grid.measured = true;
    }
}

void MNGridRows::prepareColumns(Grid &grid, QTextDocument *document)
{
    measure(grid, document);
    // The table takes the whole width: the spare width goes to the columns
    // by their natural widths, a shortfall is taken from what each can wrap.
    qreal width = document->textWidth();
    if (width > 0)
        width = std::max<qreal>(0.0, width - 2 * document->documentMargin());
    if (width == grid.layoutWidth && !grid.edges.isEmpty())
        return;
    layColumns(grid, width, true);
}

void MNGridRows::prepareNested(Grid &grid, QTextDocument *document)
{
    measure(grid, document);
    // As wide as its content asks, whatever the page's width: the page's
    // tables in cells never wrapped their lines either.
    if (!grid.edges.isEmpty())
        return;
    const qreal natural =
            std::accumulate(grid.naturalWidths.cbegin(), grid.naturalWidths.cend(), qreal(0.0));
    layColumns(grid, natural, false);
}

void MNGridRows::layColumns(Grid &grid, qreal width, bool stretched)
{
    grid.layoutWidth = width;
    const int columns = int(grid.naturalWidths.size());
    QList<qreal> widths = grid.naturalWidths;
    // A column with a width of its own takes its share of the table, or
    // what its widest word needs; the others share the rest.
    const auto ownWidth = [&](int c) { return width > 0 && grid.percents.at(c) >= 0; };
    qreal free = width;
    for (int c = 0; c < columns; ++c) {
        if (ownWidth(c)) {
            widths[c] = std::max(grid.minimumWidths.at(c),
                                 std::floor(width * grid.percents.at(c) / 100.0));
            free -= widths.at(c);
        }
    }
    free = std::max<qreal>(0.0, free);
    qreal natural = 0.0;
    qreal minimum = 0.0;
    for (int c = 0; c < columns; ++c) {
        if (ownWidth(c))
            continue;
        natural += grid.naturalWidths.at(c);
        minimum += grid.minimumWidths.at(c);
    }
    if (!stretched && natural <= free) {
        // Sized by its content: each column as wide as it asks.
    } else if (width > 0 && natural > 0 && natural <= free) {
        for (int c = 0; c < columns; ++c) {
            if (!ownWidth(c))
                widths[c] += (free - natural) * grid.naturalWidths.at(c) / natural;
        }
    } else if (width > 0 && natural > free) {
        const qreal wrappable = natural - minimum;
        for (int c = 0; c < columns; ++c) {
            if (ownWidth(c))
                continue;
            widths[c] = grid.minimumWidths.at(c);
            if (minimum < free && wrappable > 0)
                widths[c] += (free - minimum)
                        * (grid.naturalWidths.at(c) - grid.minimumWidths.at(c)) / wrappable;
        }
    }
    grid.edges.resize(columns + 1);
    grid.edges[0] = 0.0;
    for (int c = 0; c < columns; ++c)
        grid.edges[c + 1] = grid.edges.at(c) + std::floor(widths.at(c));
}

namespace {

// The lines of a cell at a width: each line's first word and its width.
template<typename Words, typename Line>
void wrapWords(const Words &content, qreal width, qreal space, qreal boldSpace, Line line)
{
    int first = 0;
    qreal used = 0.0;
    for (int i = 0; i < content.words.size(); ++i) {
        const auto &word = content.words.at(i);
        const qreal gap = i > first && word.spaceBefore ? (word.bold ? boldSpace : space) : 0.0;
        if (i > first && (word.breakBefore || used + gap + word.width > width)) {
            line(first, i, used);
            first = i;
            used = word.width;
            continue;
        }
        used += gap + word.width;
    }
    line(first, int(content.words.size()), used);
}

} // namespace

qreal MNGridRows::cellHeight(Grid &grid, int cellIndex, qreal width)
{
    const Words &content = words(grid, cellIndex);
    if (content.lastWidth != width) {
        int lines = 0;
        wrapWords(content, width, grid.space, grid.boldSpace, [&](int, int, qreal) { ++lines; });
        content.lastWidth = width;
        content.lastHeight = std::max(1, lines) * grid.lineHeight;
    }
    return content.lastHeight;
}

QSizeF MNGridRows::intrinsicSize(QTextDocument *document, int position, const QTextFormat &format)
{
    Grid *grid = gridAt(format);
    if (grid && grid->whole) {
        prepareNested(*grid, document);
        prepareRowTops(*grid);
        return QSizeF(grid->edges.last(), grid->rowTops.last());
    }
    const int row = grid ? rowAt(*document, position, format) : -1;
    if (row < 0)
        return QSizeF(0, 0);
    if (grid->nested)
        prepareNested(*grid, document);
    else
        prepareColumns(*grid, document);
    if (grid->banded)
        return QSizeF(grid->bandRowWidth, bandedRowHeight(*grid, row));
    if (grid->padded)
        return QSizeF(grid->edges.last(), rowHeight(*grid, row) - 2 * grid->inset());
    return QSizeF(grid->edges.last(), rowHeight(*grid, row));
}

qreal MNGridRows::rowHeight(Grid &grid, int row)
{
    const qreal inset = grid.inset();
    qreal height = grid.lineHeight;
    grid.forEachCell(row, [&](int index, const MNPageGrid::Cell &cell, int column, int end) {
        const qreal width = grid.edges.at(end) - grid.edges.at(column) - 2 * inset
                - gridLeftFrame(cell);
        height = std::max(height, cellHeight(grid, index, width) + gridTopFrame(cell));
    });
    return std::ceil(height + 2 * inset);
}

void MNGridRows::prepareRowTops(Grid &grid)
{
    const int rows = grid.cells->rowCount();
    if (grid.topsWidth == grid.layoutWidth && grid.rowTops.size() == rows + 1)
        return;
    grid.rowTops.resize(rows + 1);
    grid.rowTops[0] = 0.0;
    for (int r = 0; r < rows; ++r)
        grid.rowTops[r + 1] = grid.rowTops.at(r) + rowHeight(grid, r);
    grid.topsWidth = grid.layoutWidth;
}

qreal MNGridRows::bandedRowHeight(Grid &grid, int row)
{
    qreal &known = grid.rowHeights[row];
    if (known >= 0)
        return known;
    // Every band shows the row as tall as its tallest cell, so the bands
    // share their page breaks.
    const qreal inset = grid.inset();
    qreal height = grid.lineHeight;
    grid.forEachCell(row, [&](int index, const MNPageGrid::Cell &cell, int column, int end) {
        qreal width = 0.0;
        for (int c = column; c < end; ++c)
            width += grid.bandWidth.at(c);
        width -= 2 * inset + gridLeftFrame(cell);
        height = std::max(height, cellHeight(grid, index, width) + gridTopFrame(cell));
    });
    known = std::ceil(height + 2 * inset);
    return known;
}

void MNGridRows::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document,
                            int position, const QTextFormat &format)
{
    Grid *grid = gridAt(format);
    if (grid && grid->whole) {
        prepareNested(*grid, document);
        prepareRowTops(*grid);
        // Only the rows in sight: a column of thousands of guests is drawn
        // a screenful at a time.
        QRectF shown = rect;
        if (const QPaintDevice *device = painter->device()) {
            shown &= painter->transform().inverted().mapRect(
                    QRectF(0, 0, device->width(), device->height()));
        }
        if (painter->hasClipping())
            shown &= painter->clipBoundingRect();
        if (shown.isEmpty())
            return;
        const QList<qreal> &tops = grid->rowTops;
        const qreal from = shown.top() - rect.top();
        const qreal to = shown.bottom() - rect.top();
        int row = int(std::upper_bound(tops.cbegin(), tops.cend(), from) - tops.cbegin()) - 1;
        for (row = std::max(0, row); row + 1 < tops.size() && tops.at(row) <= to; ++row)
            drawRow(painter, *grid, row,
                    QRectF(rect.left(), rect.top() + tops.at(row), rect.width(),
                           tops.at(row + 1) - tops.at(row)));
        return;
    }
    const int row = grid ? rowAt(*document, position, format) : -1;
    if (row < 0)
        return;
    if (grid->nested)
        prepareNested(*grid, document);
    else
        prepareColumns(*grid, document);
    const qreal padding = grid->padded ? grid->inset() : 0.0;
    drawRow(painter, *grid, row, rect.adjusted(0, -padding, 0, padding));
}

void MNGridRows::drawRow(QPainter *painter, Grid &grid, int row, const QRectF &rect)
{
    const MNPageGrid &cells = *grid.cells;
    const qreal inset = grid.inset();
    const int border = cells.border();
    const QColor plainText = painter->pen().color();
    const QFont font = gridFontForPainter(grid.font, painter);
    const QFont boldFont = gridFontForPainter(grid.boldFont, painter);
    painter->save();
    grid.forEachCell(row, [&](int index, const MNPageGrid::Cell &cell, int column, int end) {
        qreal cellLeft = grid.edges.value(column);
        qreal cellWidth = grid.edges.value(end) - cellLeft;
        if (grid.banded && !grid.bandedCell(column, end, cellLeft, cellWidth))
            return;
        const QRectF box(rect.left() + cellLeft, rect.top(), cellWidth, rect.height());
        const QColor background = cells.background(row, cell);
        if (background.isValid())
            painter->fillRect(box, background);
        if (border > 0) {
            painter->setPen(QPen(QColor(Qt::darkGray), border));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(box.adjusted(border / 2.0, border / 2.0, -border / 2.0,
                                           -border / 2.0));
        }
        const qreal leftFrame = gridLeftFrame(cell);
        const qreal topFrame = gridTopFrame(cell);
        if (leftFrame > 0)
            painter->fillRect(QRectF(box.left(), box.top(), leftFrame, box.height()),
                              gridFrameColour());
        if (topFrame > 0)
            painter->fillRect(QRectF(box.left(), box.top(), box.width(), topFrame),
                              gridFrameColour());
        const Words &content = words(grid, index);
        const qreal width = box.width() - 2 * inset - leftFrame;
        const qreal left = box.left() + inset + leftFrame;
        qreal top = box.top() + inset + topFrame;
        const QString &align = MNPageGrid::alignNames().at(cell.align);
        const QColor cellText = cell.textColour.isValid() ? cell.textColour : plainText;
        wrapWords(content, width, grid.space, grid.boldSpace, [&](int from, int to, qreal used) {
            if (content.bidi) {
                drawBidiLine(painter, grid, content, from, to, left, top, width,
                             align, cellText);
                top += grid.lineHeight;
                return;
            }
            qreal x = left;
            if (align == QLatin1String("center"))
                x += std::max<qreal>(0.0, (width - used) / 2);
            else if (align == QLatin1String("right"))
                x += std::max<qreal>(0.0, width - used);
            for (int i = from; i < to; ++i) {
                const Words::Word &word = content.words.at(i);
                if (i > from && word.spaceBefore)
                    x += word.bold ? grid.boldSpace : grid.space;
                QColor colour = cellText;
                if (word.background.isValid()) {
                    painter->fillRect(QRectF(x, top, word.width, grid.lineHeight),
                                      word.background);
                    colour = Qt::white;
                }
                painter->setPen(colour);
                painter->setFont(word.bold ? boldFont : font);
                painter->drawText(QPointF(x, top + grid.ascent), word.text);
                x += word.width;
            }
            top += grid.lineHeight;
        });
    });
    painter->restore();
}

void MNGridRows::drawBidiLine(QPainter *painter, const Grid &grid, const Words &content, int from,
                              int to, qreal left, qreal top, qreal width, const QString &align,
                              const QColor &colour)
{
    // The line as one text with each word's font and colours, laid out by
    // the Unicode bidirectional rules: a name of several Hebrew or Arabic
    // words reads from the right, as the same name does in a paragraph.
    QString line;
    QList<QTextLayout::FormatRange> formats;
    for (int i = from; i < to; ++i) {
        const Words::Word &word = content.words.at(i);
        QTextLayout::FormatRange range;
        range.start = int(line.size());
        if (i > from && word.spaceBefore)
            line += QLatin1Char(' ');
        range.format.setFont(word.bold ? grid.boldFont : grid.font);
        range.format.setForeground(colour);
        range.length = int(line.size()) - range.start;
        if (range.length > 0)
            formats.append(range);
        QTextLayout::FormatRange text;
        text.start = int(line.size());
        line += word.text;
        text.length = int(word.text.size());
        text.format.setFont(word.bold ? grid.boldFont : grid.font);
        text.format.setForeground(word.background.isValid() ? QColor(Qt::white) : colour);
        if (word.background.isValid())
            text.format.setBackground(word.background);
        formats.append(text);
    }
    // Laid out at the resolution the words were measured at, whatever the
    // painter draws on.
    QTextLayout layout(line, grid.font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(line.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    if (!textLine.isValid()) {
        layout.endLayout();
        return;
    }
    textLine.setLineWidth(std::max<qreal>(width, 1.0));
    textLine.setPosition(QPointF(0, 0));
    layout.endLayout();
    const qreal used = textLine.naturalTextWidth();
    qreal x = left;
    if (align == QLatin1String("center"))
        x += std::max<qreal>(0.0, (width - used) / 2);
    else if (align == QLatin1String("right"))
        x += std::max<qreal>(0.0, width - used);
    // The line's own ascent may differ from the grid's by a pixel: keep the
    // baseline where the other cells have theirs.
    layout.draw(painter, QPointF(x, top + grid.ascent - textLine.ascent()));
}

QString MNGridRows::text(const QTextDocument &document, int from, int to) const
{
    QString out;
    QTextBlock block = document.findBlock(from);
    bool firstBlock = true;
    while (block.isValid() && block.position() <= to) {
        if (!firstBlock)
            out += QLatin1Char('\n');
        firstBlock = false;
        const int start = std::max(from, block.position());
        const int end = std::min(to, block.position() + block.length() - 1);
        const QTextBlock::iterator fragments = block.begin();
        const QTextCharFormat format =
                fragments.atEnd() ? QTextCharFormat() : fragments.fragment().charFormat();
        const bool object = format.objectType() == kObjectType;
        const Grid *grid = object ? m_grids.value(format.intProperty(kGridProperty)).get() : nullptr;
        const int row = grid ? rowAt(document, block.position(), format) : -1;
        if (row >= 0) {
            if (end > start)
                out += grid->cells->rowText(row);
        } else if (grid && grid->whole) {
            // A grid in a cell stands for all its rows.
            for (int r = 0; end > start && r < grid->cells->rowCount(); ++r) {
                if (r > 0)
                    out += QLatin1Char('\n');
                out += grid->cells->rowText(r);
            }
        } else if (end > start) {
            out += block.text().mid(start - block.position(), end - start);
        }
        if (block.position() + block.length() > to)
            break;
        block = block.next();
    }
    return out;
}
