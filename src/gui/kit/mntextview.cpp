#include "mntextview.h"

#include "mnbusylock.h"
#include "mncursors.h"
#include "mndocument.h"
#include "mndrag.h"
#include "mngridrows.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnmessages.h"
#include "mnprintpages.h"
#include "mnqueuedrefresh.h"
#include "mnshellservices.h"
#include "mntable.h"
#include "mntexthelpers.h"
#include "mntextmimedata.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// A length with a fraction goes to the next whole number away from zero.
double wholeAwayFromZero(double value)
{
    return value >= 0.0 ? std::ceil(value) : std::floor(value);
}

int roundHalfAwayFromZero(double value)
{
    return int(value >= 0.0 ? std::floor(value + 0.5) : std::ceil(value - 0.5));
}

// The tables of a frame and of the frames in it, in the order of the text.
void collectTextTables(QTextFrame *frame, QList<QTextTable *> &tables)
{
    const QList<QTextFrame *> children = frame->childFrames();
    for (QTextFrame *child : children) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            tables.append(table);
        collectTextTables(child, tables);
    }
}

// Whether a row of a table starts with bold text in a cell of its own.
bool isBoldRow(const QTextTable *table, int row)
{
    const QTextTableCell first = table->cellAt(row, 0);
    if (!first.isValid() || first.rowSpan() != 1)
        return false;
    const QTextBlock block = first.firstCursorPosition().block();
    const QTextBlock::iterator it = block.begin();
    return !it.atEnd() && it.fragment().charFormat().fontWeight() >= QFont::Bold;
}

// Whether a table starts with a heading: a first row of bold text over a
// row below it (a group's or a table's name over its first line).
bool startsWithHeading(const QTextTable *table)
{
    return table->rows() >= 2 && isBoldRow(table, 0);
}

// A heading never stands alone at the foot of a sheet of a text laid out
// in sheets of the given height: its table starts on the next sheet, with
// its first row.
void keepHeadingsWithTheirRows(QTextDocument &text, double sheet)
{
    if (sheet <= 0.0)
        return;
    QList<QTextTable *> tables;
    collectTextTables(text.rootFrame(), tables);
    QAbstractTextDocumentLayout *layout = text.documentLayout();
    const auto topOf = [layout](const QTextTableCell &cell) {
        return layout->blockBoundingRect(cell.firstCursorPosition().block()).top();
    };
    for (QTextTable *table : std::as_const(tables)) {
        if (!startsWithHeading(table))
            continue;
        // Positions asked in the order of the text: each move before lays
        // the text out again down to here. The heading's bold rows (a
        // group's name, then its column titles) stay with the first plain row.
        int first = 1;
        while (first + 1 < table->rows() && isBoldRow(table, first))
            ++first;
        const double heading = topOf(table->cellAt(0, 0));
        const double row = topOf(table->cellAt(first, 0));
        const double headingSheet = std::floor(heading / sheet);
        // A heading at the top of its sheet gains nothing on the next.
        if (std::floor(row / sheet) <= headingSheet || heading - headingSheet * sheet < sheet / 4)
            continue;
        QTextTableFormat format = table->format();
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        table->setFormat(format);
    }
}

// Whether a stretch of text holds anything but blanks and line breaks.
bool holdsInk(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); });
}

// The sheet, from 0, of a text laid out in sheets of the given height on
// which the first (or the last) marked line of a block lies; -1 for a
// block of blanks.
int sheetOfMarkedLine(const QTextDocument &text, const QTextBlock &block, double sheet, bool last)
{
    const QTextLayout *lines = block.layout();
    if (!lines || !holdsInk(block.text()))
        return -1;
    const QRectF box = text.documentLayout()->blockBoundingRect(block);
    const QString content = block.text();
    const int count = lines->lineCount();
    for (int k = 0; k < count; ++k) {
        const QTextLine line = lines->lineAt(last ? count - 1 - k : k);
        if (holdsInk(content.mid(line.textStart(), line.textLength()))) {
            const double top = box.top() - lines->boundingRect().top() + line.y();
            return std::max(0, int(std::floor(top / sheet + 1e-9)));
        }
    }
    return -1;
}

// The first and last sheets, from 0, that a text laid out in sheets of the
// given height marks: blank lines before its first mark or after its last
// (a page's closing breaks) take no sheet of their own.
struct MarkedSheets
{
    int first = 0;
    int last = 0;
};
MarkedSheets markedSheets(const QTextDocument &text, double sheet)
{
    MarkedSheets sheets;
    if (sheet <= 0.0)
        return sheets;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        const int at = sheetOfMarkedLine(text, block, sheet, false);
        if (at >= 0) {
            sheets.first = at;
            break;
        }
    }
    for (QTextBlock block = text.lastBlock(); block.isValid(); block = block.previous()) {
        const int at = sheetOfMarkedLine(text, block, sheet, true);
        if (at >= 0) {
            sheets.last = std::max(sheets.first, at);
            break;
        }
    }
    return sheets;
}

// The bottom of the lowest marked line of a text laid out in sheets of the
// given height that lies on the sheet at index (from 0); -1 for none.
double inkBottomOnSheet(const QTextDocument &text, double sheet, int index)
{
    double bottom = -1.0;
    if (sheet <= 0.0)
        return bottom;
    const double from = index * sheet;
    const double to = from + sheet;
    QAbstractTextDocumentLayout *layout = text.documentLayout();
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        // Blocks come down the sheets in the order of the text.
        if (box.top() >= to)
            break;
        const QTextLayout *lines = block.layout();
        if (box.bottom() < from || !lines || !holdsInk(block.text()))
            continue;
        const QString content = block.text();
        for (int k = 0; k < lines->lineCount(); ++k) {
            const QTextLine line = lines->lineAt(k);
            const double top = box.top() - lines->boundingRect().top() + line.y();
            if (std::floor(top / sheet + 1e-9) == index
                && holdsInk(content.mid(line.textStart(), line.textLength())))
                bottom = std::max(bottom, top + line.height());
        }
    }
    return bottom;
}

// Starts a text with a blank of the given height before its first line on
// the first sheet: a block of its own, as Qt lays out no top margin of a
// text's first block. The text gains one block before all others; false
// when it gains none.
bool startWithBlank(QTextDocument &text, double height)
{
    if (height <= 0.0)
        return false;
    QTextCursor cursor(text.begin());
    // The first block's text moves on into the block made after it, in its
    // own formats; the first keeps nothing.
    cursor.insertBlock(cursor.blockFormat(), cursor.blockCharFormat());
    QTextBlockFormat blank;
    blank.setLineHeight(height, QTextBlockFormat::FixedHeight);
    blank.setTopMargin(0.0);
    blank.setBottomMargin(0.0);
    QTextCursor(text.begin()).setBlockFormat(blank);
    // Never laid out while it came first, the old first block's top margin
    // would now come between the blank and its text.
    QTextCursor second(text.begin().next());
    QTextBlockFormat format = second.blockFormat();
    format.setTopMargin(0.0);
    second.setBlockFormat(format);
    return true;
}

// The smallest size, in points, the document's text is written in.
double smallestPointSize(const QTextDocument &text)
{
    const QFont base = text.defaultFont();
    double smallest = base.pointSizeF() > 0 ? base.pointSizeF() : base.pixelSize() * 0.75;
    const QList<QTextFormat> formats = text.allFormats();
    for (const QTextFormat &format : formats) {
        if (!format.isCharFormat())
            continue;
        double size = -1.0;
        if (format.hasProperty(QTextFormat::FontPointSize))
            size = format.doubleProperty(QTextFormat::FontPointSize);
        else if (format.hasProperty(QTextFormat::FontPixelSize))
            size = format.intProperty(QTextFormat::FontPixelSize) * 0.75;
        else if (format.intProperty(QTextFormat::FontSizeAdjustment) < 0)
            size = base.pointSizeF() * (format.intProperty(QTextFormat::FontSizeAdjustment) == -1
                                                ? 0.8
                                                : 0.7);
        if (size > 0.0 && (smallest <= 0.0 || size < smallest))
            smallest = size;
    }
    return smallest > 0.0 ? smallest : 9.0;
}

} // namespace

MNTextView::MNTextView(QWidget *parent, MNDocument *document)
    : QTextEdit(parent), MNView(document), MNPrintable(true, true, true)
{
    setReadOnly(true);
    setLineWrapMode(QTextEdit::NoWrap);
    // Read-only, yet files dropped here go to the import.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Never built yet: the first show builds the page.
    setRefreshPending(true);
    m_gridRows = new MNGridRows(this);
    m_gridRows->attach(*QTextEdit::document());
    // Whatever replaces the text, the printed copy must follow.
    connect(this, &QTextEdit::textChanged, this, [this] {
        dropPrintCopy();
        m_shownHtml = QString();
    });
    if (!document)
        return;
    connect(document, &MNDocument::eventNewTable, this, &MNTextView::updateOnNewTable);
    connect(document, &MNDocument::eventNewGuest, this, &MNTextView::updateOnNewGuest);
    connect(document, &MNDocument::eventEditTables, this, &MNTextView::updateOnEditTables);
    connect(document, &MNDocument::eventEditSeats, this, &MNTextView::updateOnEditSeats);
    connect(document, &MNDocument::eventEditGuests, this, &MNTextView::updateOnEditGuests);
    connect(document, &MNDocument::eventAfterDeleteTable, this, &MNTextView::updateOnDeleteTable);
    connect(document, &MNDocument::eventAfterDeleteGuest, this, &MNTextView::updateOnDeleteGuest);
    connect(document, &MNDocument::eventRefresh, this, &MNTextView::updateOnRefresh);
    connect(document, &MNDocument::eventSimpleAutoLayout, this, &MNTextView::updateOnRefresh);
    connect(document, &MNDocument::eventClear, this, &MNTextView::updateOnClear);
    connect(document, &MNDocument::eventEditGroups, this, &MNTextView::updateOnEditGroup);
    connect(document, &MNDocument::eventGuestsChangeGroup, this, &MNTextView::updateOnEditGroup);
    // Before any bar hears of it: the bars show the view's flags.
    connect(document, &MNDocument::eventEditCustomFields, this, &MNTextView::followCustomFields);
}

MNTextView::~MNTextView() = default;

void MNTextView::restoreOptions(const MNChartOptions &options)
{
    m_options = options;
    m_options.nameOrder = qBound(0, m_options.nameOrder, 10);
    pinCustomFields();
    setRefreshPending(true);
}

QString MNTextView::html() const
{
    return m_page.toString();
}

QString MNTextView::squeezeBlankLines(const QString &separator) const
{
    static const QRegularExpression leadingBreaks(QStringLiteral("^(\r\n)+"));
    QString text = m_page.plainText(separator);
    text.remove(leadingBreaks);
    const QString three = QStringLiteral("\r\n\r\n\r\n");
    while (text.contains(three))
        text.replace(three, QStringLiteral("\r\n\r\n"));
    return text;
}

QList<QStringList> MNTextView::textRows() const
{
    return m_page.textRows();
}

QString MNTextView::shownText() const
{
    const QTextDocument *text = QTextEdit::document();
    if (m_gridRows->isEmpty())
        return text->toPlainText();
    return m_gridRows->text(*text, 0, text->characterCount() - 1);
}

std::unique_ptr<QTextDocument> MNTextView::shownCopy(MNGridRows *paperRows) const
{
    std::unique_ptr<QTextDocument> copy(QTextEdit::document()->clone());
    // On paper each letter stays a letter of its own, so a PDF's text is
    // searched as typed.
    copy->setDefaultFont(lettersKeptApart(copy->defaultFont()));
    if (paperRows) {
        paperRows->takeGridsOf(*m_gridRows);
        paperRows->attach(*copy);
        paperRows->unfold(*copy);
    } else {
        m_gridRows->attach(*copy);
    }
    return copy;
}

QMimeData *MNTextView::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    if (m_gridRows->isEmpty() || !cursor.hasSelection())
        return QTextEdit::createMimeDataFromSelection();
    auto *data = new QMimeData;
    data->setText(m_gridRows->text(*QTextEdit::document(), cursor.selectionStart(),
                                   cursor.selectionEnd()));
    return data;
}

bool MNTextView::isEmptyText() const
{
    // Asked on every paint and action update: building the plain text of a
    // large page each time would stall scrolling.
    return QTextEdit::document()->isEmpty();
}

void MNTextView::setBackgroundColour(const QColor &colour)
{
    QPalette palette = this->palette();
    palette.setBrush(backgroundRole(), QBrush(colour));
    setPalette(palette);
}

void MNTextView::setCustomFieldsShown(const QList<bool> &flags)
{
    m_options.customFields = flags;
    pinCustomFields();
}

void MNTextView::pinCustomFields()
{
    const MNDocument *plan = MNView::document();
    if (!plan)
        return;
    const QList<MNCustomGuestField> &fields = plan->customFields();
    m_options.customFields.resize(fields.size(), false);
    m_flagFields.clear();
    for (const MNCustomGuestField &field : fields)
        m_flagFields << field.identity();
}

void MNTextView::followCustomFields()
{
    const MNDocument *plan = MNView::document();
    if (!plan)
        return;
    const QList<MNCustomGuestField> &fields = plan->customFields();
    QList<quint64> identities;
    for (const MNCustomGuestField &field : fields)
        identities << field.identity();
    if (identities == m_flagFields && m_options.customFields.size() == fields.size())
        return;
    QList<bool> flags;
    for (const quint64 identity : std::as_const(identities)) {
        const qsizetype was = m_flagFields.indexOf(identity);
        flags << (was >= 0 && was < m_options.customFields.size() && m_options.customFields.at(was));
    }
    m_options.customFields = flags;
    m_flagFields = identities;
}

void MNTextView::print()
{
    // The shell says when no printer was detected.
    printThroughShell(this, this, document());
}

void MNTextView::copyToClipboard()
{
    QApplication::clipboard()->setMimeData(new MNTextMimeData(html(), squeezeBlankLines(
                                                                              QStringLiteral("\t"))),
                                           QClipboard::Clipboard);
}

bool MNTextView::canPrint() const
{
    return !isEmptyText();
}

bool MNTextView::canCopy() const
{
    return !isEmptyText();
}

void MNTextView::selectAll()
{
    MNBusyCursor busy;
    QTextEdit::selectAll();
}

bool MNTextView::canSelectAll() const
{
    return !isEmptyText();
}

void MNTextView::clearView()
{
    clear();
}

QBrush MNTextView::backgroundBrush() const
{
    return QBrush(palette().color(backgroundRole()));
}

QRectF MNTextView::printRect() const
{
    const QTextDocument *text = QTextEdit::document();
    if (!text)
        return QRectF(0, 0, width(), height());
    return QRectF(0, 0, wholeAwayFromZero(text->idealWidth()),
                  wholeAwayFromZero(text->size().height()));
}

void MNTextView::layOutForPrint(double width, double sheet, double lead, bool paged) const
{
    if (m_printCopy && m_printCopyWidth == width && m_printCopySheet == sheet
        && m_printCopyLead == lead)
        return;
    m_printCopy.reset();
    // Paper rows of its own when the copy's blocks are not the shown ones:
    // a blank put first moves every grid row a block on.
    const bool blank = lead > 0.0;
    m_printRows.reset(paged || blank || m_gridRows->hasNestedGrid() ? new MNGridRows : nullptr);
    m_printCopy = shownCopy(m_printRows.get());
    if (startWithBlank(*m_printCopy, lead))
        m_printRows->moveBlocks(1);
    m_printCopy->setPageSize(QSizeF(width, sheet));
    m_printBands = paged ? m_printRows->paginate(*m_printCopy) : 1;
    keepHeadingsWithTheirRows(*m_printCopy, sheet);
    const MarkedSheets marked = markedSheets(*m_printCopy, sheet);
    m_printFirstSheet = marked.first;
    m_printSheets = marked.last - marked.first + 1;
    m_printCopyPaged = paged;
    m_printCopyWidth = width;
    m_printCopySheet = sheet;
    m_printCopyLead = lead;
}

double MNTextView::centringShift(double width, double sheet, double height, bool paged) const
{
    // A page that fits one sheet is centred on it.
    if (height <= sheet)
        return (sheet - height) * 0.5;
    const auto known = m_centredShifts.constFind({ width, sheet });
    if (known != m_centredShifts.constEnd())
        return known.value();
    // A longer one is laid out over its pages as it prints, and the room
    // its last page leaves below the text is shared: half goes above the
    // first page's text. The pages stay the ones it takes: a shift that
    // carries a line on to one page more is cut to the room the first page
    // leaves below its lines (which moves no line), or dropped.
    layOutForPrint(width, sheet, 0.0, paged);
    const int first = m_printFirstSheet;
    const int last = first + m_printSheets - 1;
    const int pages = m_printSheets;
    const double margin = m_printCopy->documentMargin();
    const double lastBottom = inkBottomOnSheet(*m_printCopy, sheet, last);
    const double firstBottom = inkBottomOnSheet(*m_printCopy, sheet, first);
    double shift = 0.0;
    if (lastBottom >= 0.0 && firstBottom >= 0.0) {
        const double half = std::max(0.0, ((last + 1) * sheet - lastBottom - margin) * 0.5);
        const double room = std::max(0.0, (first + 1) * sheet - firstBottom - margin);
        for (const double tried : { half, std::min(half, room) }) {
            if (tried <= 0.0)
                break;
            layOutForPrint(width, sheet, tried, paged);
            if (m_printSheets <= pages) {
                shift = tried;
                break;
            }
        }
    }
    m_centredShifts.insert({ width, sheet }, shift);
    return shift;
}

QTextDocument *MNTextView::printCopy(int pageWidth, int pageHeight, double scale, bool centred,
                                     int vAdjust, int *across, int *down) const
{
    if (scale <= 0.0 || pageWidth <= 0 || pageHeight <= 0)
        return nullptr;
    const QRectF rect = printRect();
    const double width = std::max(1.0, rect.width());
    // Laid out in sheets of the page's height, as the PDF export does, so
    // a line never straddles two pages: each page starts on a whole line.
    // Whole pixels: the preview's pictures, sized in whole device pixels,
    // then share the printer's layout.
    const double sheet = MNPrintPages::sheetHeight(pageHeight, scale);
    // A page with a headed table is laid out at the sheet's width: the
    // table's columns go over bands, one across for each, its headings on
    // every sheet.
    const bool paged = m_gridRows->hasHeadedGrid();
    const double laidOut = paged ? std::max(1.0, std::floor(pageWidth / scale)) : width;
    // Where the printout starts on its sheets: centred, then moved by the
    // fine adjustment. A move of whole sheets only skips blank ones.
    double offset = vAdjust;
    if (centred)
        offset += centringShift(laidOut, sheet, rect.height(), paged);
    const double lead = offset - std::floor(offset / sheet) * sheet;
    layOutForPrint(laidOut, sheet, lead, paged);
    const double wide = paged ? std::max(1.0, m_printCopy->idealWidth()) : width;
    if (across)
        *across = m_printBands > 1
                ? m_printBands
                : std::max(1, MNPrintPages::pagesToCover(wide, scale, pageWidth));
    if (down)
        *down = std::max(1, m_printSheets);
    return m_printCopy.get();
}

void MNTextView::dropPrintCopy()
{
    m_printCopy.reset();
    m_centredShifts.clear();
}

int MNTextView::pagesForScale(int pageWidth, int pageHeight, double scale, int *across,
                              int *down) const
{
    return pagesForPrintout(pageWidth, pageHeight, scale, false, 0, 0, across, down);
}

int MNTextView::pagesForPrintout(int pageWidth, int pageHeight, double scale, bool centred, int,
                                 int vAdjust, int *across, int *down) const
{
    int a = 0;
    int d = 0;
    if (!printCopy(pageWidth, pageHeight, scale, centred, vAdjust, &a, &d))
        return MNPrintable::pagesForScale(pageWidth, pageHeight, scale, across, down);
    if (across)
        *across = a;
    if (down)
        *down = d;
    return a * d;
}

double MNTextView::smallestScale() const
{
    if (!m_gridRows->hasHeadedGrid())
        return 0.0;
    return MNPrintPages::kReadablePoints / smallestPointSize(*QTextEdit::document());
}

double MNTextView::startScale(int pageWidth, int pageHeight)
{
    const QRectF rect = printRect();
    // A page that fits one sheet at its shown size is fitted to it; a longer
    // one starts at its shown size, narrowed to the sheet's width, over as
    // many pages as it needs: fitted, it would be too small to read.
    if (rect.width() <= pageWidth && rect.height() <= pageHeight)
        return fitScale(pageWidth, pageHeight);
    if (rect.width() <= 0.0)
        return 1.0;
    const double narrowed = std::min(1.0, pageWidth / rect.width());
    // A headed table goes over bands of columns rather than shrink below a
    // readable size.
    return std::max(narrowed, smallestScale());
}

void MNTextView::render(int pageWidth, int pageHeight, double scale, bool centred, int hAdjust,
                        int vAdjust, int page, QPainter *painter)
{
    if (!painter)
        return;
    painter->save();
    int across = 0;
    int down = 0;
    QTextDocument *clone =
            printCopy(pageWidth, pageHeight, scale, centred, vAdjust, &across, &down);
    if (clone && page >= 1 && page <= across * down) {
        QRectF rect = printRect();
        painter->setBackground(backgroundBrush());
        painter->fillRect(QRect(0, 0, pageWidth, pageHeight), backgroundBrush());
        const int row = m_printFirstSheet + (page - 1) / across;
        const int column = (page - 1) % across;
        const double sheet = m_printCopySheet;
        // Bands of columns each fill a page across, all laid out from the left.
        const bool banded = m_printCopyPaged && m_printBands > 1;
        if (banded)
            m_printRows->setBand(column);
        if (m_printCopyPaged)
            rect = QRectF(0, 0, clone->idealWidth(), clone->size().height());
        const double left = banded ? 0.0 : column * double(pageWidth) / scale;
        const double top = row * sheet;
        // Across, the text moves within the room its pages leave beside it:
        // moved further, letters would go past the outer pages' edges.
        const double room = std::max(0.0, (banded ? 1 : across) * pageWidth / scale - rect.width());
        const double shift = std::clamp((centred ? room * 0.5 : 0.0) + hAdjust, 0.0, room);
        if (std::abs(scale - 1.0) > 0.005)
            painter->scale(scale, scale);
        const int shiftX = roundHalfAwayFromZero(shift - left);
        painter->translate(shiftX, -top);
        // Only this page's sheet is drawn: the lines moved to the next
        // sheet never show at the foot of this one. Across, what the page
        // shows after the shift.
        clone->drawContents(painter, QRectF(-shiftX, top, pageWidth / scale, sheet));
    }
    painter->restore();
}

int MNTextView::paintPages(QPagedPaintDevice *device, int *needed)
{
    if (needed)
        *needed = 0;
    if (!device)
        return 0;
    const double pageWidth = device->width();
    const double pageHeight = device->height();
    // A headed table is laid out for paper by rows of its own.
    // So are the grids in a table's cells, which the pane draws whole.
    const bool headed = m_gridRows->hasHeadedGrid();
    std::unique_ptr<MNGridRows> paperRows;
    if (headed || m_gridRows->hasNestedGrid())
        paperRows = std::make_unique<MNGridRows>();
    std::unique_ptr<QTextDocument> copy = shownCopy(paperRows.get());
    // Laid out as printing lays it out: a page that wraps to the pane's
    // width takes the printed page's width instead.
    double width = std::max(1.0, printRect().width());
    copy->setTextWidth(width);
    const QSizeF size = copy->size();
    // 100 %: the page as large as the pane shows it.
    const double natural = double(device->logicalDpiY()) / std::max(1, logicalDpiY());
    const bool oneSheet = size.width() * natural <= pageWidth && size.height() * natural <= pageHeight;
    double s = std::min(natural, pageWidth / width);
    double sheet = 0.0;
    int first = 0;
    int down = 1;
    int bands = 1;
    if (!oneSheet) {
        if (headed) {
            // Never below a readable size: a headed table too wide for the
            // sheet at that size goes over bands of columns instead.
            s = std::max(s, natural * MNPrintPages::kReadablePoints / smallestPointSize(*copy));
            width = std::max(1.0, std::floor(pageWidth / s));
        }
        // Laid out in sheets, so no line straddles two; whole units, so the
        // layout's page tops and the sheets drawn stay one over hundreds of
        // pages.
        sheet = MNPrintPages::sheetHeight(pageHeight, s);
        copy->setPageSize(QSizeF(width, sheet));
        if (headed)
            bands = paperRows->paginate(*copy);
        keepHeadingsWithTheirRows(*copy, sheet);
        const MarkedSheets marked = markedSheets(*copy, sheet);
        first = marked.first;
        down = marked.last - marked.first + 1;
        // Checked before the file is begun: a refused page writes nothing.
        if (qint64(down) * bands > MNPrintPages::kMaxPdfPages) {
            if (needed)
                *needed = int(std::min<qint64>(qint64(down) * bands, INT_MAX));
            return 0;
        }
    }
    QPainter painter;
    if (!painter.begin(device))
        return 0;
    painter.setBackground(backgroundBrush());
    int pages = 1;
    if (oneSheet) {
        const double fit = std::min(pageWidth / size.width(), pageHeight / size.height());
        painter.fillRect(QRectF(0, 0, pageWidth, pageHeight), backgroundBrush());
        painter.scale(fit, fit);
        painter.translate(std::round((pageWidth / fit - size.width()) / 2),
                          std::round((pageHeight / fit - size.height()) / 2));
        copy->drawContents(&painter);
    } else {
        // As the printout's page map runs: along a row of sheets, then down.
        pages = down * bands;
        for (int page = 0; page < pages; ++page) {
            if (page > 0 && !device->newPage()) {
                painter.end();
                return 0;
            }
            const int row = first + page / bands;
            if (paperRows)
                paperRows->setBand(page % bands);
            painter.save();
            painter.fillRect(QRectF(0, 0, pageWidth, pageHeight), backgroundBrush());
            painter.scale(s, s);
            painter.translate(0, -row * sheet);
            copy->drawContents(&painter, QRectF(0, row * sheet, width, sheet));
            painter.restore();
        }
    }
    return painter.end() ? pages : 0;
}

void MNTextView::updateOnNewTable(MNTable *)
{
    updateForPlanChange();
}

void MNTextView::updateOnNewGuest(MNGuest *)
{
    updateForPlanChange();
}

void MNTextView::updateOnEditTables()
{
    updateForPlanChange();
}

void MNTextView::updateOnEditSeats()
{
    updateForPlanChange();
}

void MNTextView::updateOnEditGuests()
{
    updateForPlanChange();
}

void MNTextView::updateOnDeleteTable()
{
    updateForPlanChange();
}

void MNTextView::updateOnDeleteGuest()
{
    updateForPlanChange();
}

void MNTextView::updateOnClear()
{
    // Undo and Redo replace the plan and say so before the refresh that
    // rebuilds the pane in front once the burst is over: its text holds no
    // element of the plan and stays meanwhile, so that a step that leaves
    // the page as it was shows it on without laying it out again.
    if (MNQueuedRefreshes::isQueued(this) && isVisible()
        && MNQueuedRefreshes::defer(this, [this] { updateOnRefresh(); })) {
        m_keepPlace = true;
        return;
    }
    dropPrintCopy();
    setPlainText(QString());
    emit contentShown();
}

void MNTextView::updateForPlanChange()
{
    // The same page built again over a changed plan: it stays where the
    // user scrolled it.
    m_keepPlace = true;
    updateOnRefresh();
}

void MNTextView::updateOnRefresh()
{
    if (!isVisible() || isHeld())
        setRefreshPending(true);
    else if (!MNQueuedRefreshes::defer(this, [this] { updateOnRefresh(); }))
        refresh();
    else if (MNQueuedRefreshes::isQueued(this))
        // A step taken back in place tells its edits: the page stays where
        // the user scrolled it, as over a replaced plan.
        m_keepPlace = true;
}

void MNTextView::suspendUpdates()
{
    MNView::suspendUpdates();
    ++m_holdDepth;
}

void MNTextView::resumeUpdates()
{
    MNView::resumeUpdates();
    if (m_holdDepth > 0 && --m_holdDepth == 0 && isRefreshPending() && isVisible())
        refresh();
}

void MNTextView::updateOnEditGroup()
{
    updateForPlanChange();
}

void MNTextView::copySelection()
{
    QTextEdit::copy();
}

void MNTextView::optionChanged()
{
    updateOnRefresh();
    if (MNDocument *plan = MNView::document())
        emit plan->eventModified();
}

void MNTextView::setNumColumns(int columns)
{
    m_options.columns = columns;
    optionChanged();
}

void MNTextView::setShowNotes(bool on)
{
    m_options.showNotes = on;
    optionChanged();
}

void MNTextView::setShowMeal(bool on)
{
    m_options.showMeal = on;
    optionChanged();
}

void MNTextView::setShowSpecial(bool on)
{
    m_options.showSpecial = on;
    optionChanged();
}

void MNTextView::setShowColumnHeaders(bool on)
{
    m_options.showColumnHeaders = on;
    optionChanged();
}

void MNTextView::setShowTables(bool on)
{
    m_options.showTables = on;
    optionChanged();
}

void MNTextView::setShowTableSections(bool on)
{
    m_options.showTableSections = on;
    optionChanged();
}

void MNTextView::setShowSeatNumbers(bool on)
{
    m_options.showSeatNumbers = on;
    optionChanged();
}

void MNTextView::setShowRsvp(bool on)
{
    m_options.showRsvp = on;
    optionChanged();
}

void MNTextView::setNameOrder(int order)
{
    // A code from a plan file may be anything.
    m_options.nameOrder = qBound(0, order, 10);
    optionChanged();
}

void MNTextView::setGuestFilter(int) { }

void MNTextView::setByGuest(bool byGuest, int nameOrder)
{
    m_options.byGuest = byGuest;
    m_options.nameOrder = qBound(0, nameOrder, 10);
    optionChanged();
}

void MNTextView::setShowGroup(bool on)
{
    m_options.showGroup = on;
    optionChanged();
}

void MNTextView::setShowNumberInGroup(bool on)
{
    m_options.showNumberInGroup = on;
    optionChanged();
}

void MNTextView::setSortOrder(int order)
{
    m_options.sortOrder = order;
    optionChanged();
}

void MNTextView::setShowCustomField(int index, bool shown)
{
    // The index is a place in the plan's list now.
    followCustomFields();
    if (index >= 0 && index < m_options.customFields.size())
        m_options.customFields[index] = shown;
    optionChanged();
}

void MNTextView::refresh()
{
    MNBusyCursor busy;
    buildPage();
    // Up to date before contentShown: whoever it tells finds nothing to rebuild.
    setRefreshPending(false);
    showContent();
}

bool MNTextView::rebuildNow()
{
    refresh();
    return true;
}

void MNTextView::showContent()
{
    dropPrintCopy();
    // A vertical scroll bar that appeared only once the page had been laid
    // out would have the whole page laid out again, which takes seconds on
    // large pages. It stays shown while the page is laid out.
    const Qt::ScrollBarPolicy policy = verticalScrollBarPolicy();
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A page written as the text shown already (an Undo of what the page
    // does not show) is left as it is, with its scroll position and the
    // text selected in it: laid out again, a large page takes seconds.
    const bool grids = m_page.gridCount() > 0;
    // After Undo or Redo the page stays where the user scrolled it; a page
    // left as it was uses the request up too, or a later page would keep it.
    const bool keepPlace = std::exchange(m_keepPlace, false);
    QString text = grids ? m_page.toStringWithGridMarkers() : html();
    // The grids' rows are drawn from the page, not written in its text:
    // they must match too.
    if (m_shownHtml.isNull() || text != m_shownHtml || !m_gridRows->showsGridsOf(m_page)) {
        const int across = horizontalScrollBar()->value();
        const int down = verticalScrollBar()->value();
        setHtml(text);
        m_gridRows->show(m_page, *QTextEdit::document());
        if (keepPlace) {
            horizontalScrollBar()->setValue(across);
            verticalScrollBar()->setValue(down);
        }
        // Set once the rows stand in the text, which clears it.
        m_shownHtml = std::move(text);
    }
    setVerticalScrollBarPolicy(policy);
    emit contentShown();
}

void MNTextView::buildPage()
{
    // An undo brings its fields back before it says so.
    followCustomFields();
    ++m_buildCount;
    buildContent();
}

void MNTextView::showEvent(QShowEvent *event)
{
    if (isRefreshPending())
        updateOnRefresh();
    QTextEdit::showEvent(event);
    if (lineWrapMode() != QTextEdit::FixedPixelWidth)
        QTextEdit::document()->setTextWidth(width());
}

void MNTextView::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    const QString hint = emptyHint();
    if (hint.isEmpty())
        return;
    QPainter painter(viewport());
    painter.resetTransform();
    painter.setPen(QColor(0xa0, 0xa0, 0xa4));
    QFont font = QApplication::font();
    font.setPointSize(10);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, width(), height()),
                     Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, hint);
}

void MNTextView::mousePressEvent(QMouseEvent *event)
{
    QTextEdit::mousePressEvent(event);
    if (MNShellServices *shell = shellServices())
        shell->setActiveView(this);
}

void MNTextView::dragEnterEvent(QDragEnterEvent *event)
{
    QTextEdit::dragEnterEvent(event);
    if (event->mimeData()->hasUrls())
        event->accept();
    else
        event->ignore();
}

void MNTextView::dragMoveEvent(QDragMoveEvent *event)
{
    QTextEdit::dragMoveEvent(event);
    const QMimeData *data = event->mimeData();
    if (data->hasFormat(MNDrag::guestMimeType()) || !data->hasUrls())
        event->ignore();
    else
        event->acceptProposedAction();
}

void MNTextView::dropEvent(QDropEvent *event)
{
    QTextEdit::dropEvent(event);
    if (isApplicationBusy()) {
        showApplicationBusyMessage();
        return;
    }
    MNBusyLock lock;
    MNShellServices *shell = shellServices();
    if (shell && shell->getDocument() == MNView::document()
        && shell->postDroppedData(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
    if (shell)
        shell->setActiveView(this);
}
