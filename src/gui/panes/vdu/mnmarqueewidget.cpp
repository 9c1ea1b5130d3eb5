/*
 * Sorts rows of text, lays them out in columns and scrolls them with a looping time line whose
 * frame number is a distance in pixels. setRows sorts, works out field shares, replaces the time
 * line and fits the font. Once started, each frame goes through onFrameChanged, which repaints
 * only the rows, while other paint events also draw header, strips and picture. Row height follows
 * the font in use, so a change of font, column count or speed must be followed by updateTimeLine,
 * or duration and frame range no longer match what is painted.
 */
#include "mnmarqueewidget.h"

#include "mncursors.h"
#include "mnmarqueelayout.h"
#include "mnsignalblocker.h"

#include <QApplication>
#include <QEasingCurve>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimeLine>
#include <QTimer>

#include <algorithm>

namespace {

QFont marqueeDefaultFont()
{
    return QFont(QStringLiteral("Arial"), 14);
}

// A column's key as its header range uses it: three characters, the first
// upper-cased.
QString marqueeColumnKey(const MNMarqueeRow &row)
{
    if (row.second.isEmpty())
        return QString();
    // left(3) takes what there is: "smith" gives "Smi" and "ng" gives "Ng". An empty first key has
    // no character to upper-case, hence the test below.
    QString key = row.second.first().left(3);
    if (!key.isEmpty())
        key[0] = key.at(0).toUpper();
    return key;
}

} // namespace

// Runs before the derived part exists, so nothing called here may reach the pure virtuals such as
// titleText. The parent is remembered as the one to return to from full screen.
MNMarqueeWidget::MNMarqueeWidget(QWidget *parent)
    : QLabel(parent),
      m_font(marqueeDefaultFont()),
      m_homeParent(parent),
      m_fittedFont(marqueeDefaultFont())
{
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Qt then no longer clears the background before painting, which obliges paintEvent to fill
    // the whole of its rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundColour(Qt::black);
    setTextColour(Qt::white);
}

MNMarqueeWidget::~MNMarqueeWidget()
{
    // A running time line stops as the widget base deletes it, and says so:
    // not to this widget, which is half gone by then.
    if (m_timeLine)
        m_timeLine->disconnect(this);
}

QString MNMarqueeWidget::rangeLabel(const QString &text, const QString &neighbour, int maxLength)
{
    return MNMarqueeLayout::rangeLabel(text, neighbour, maxLength);
}

// ---- Rows and scrolling

void MNMarqueeWidget::setRows(const QList<MNMarqueeRow> &rows)
{
    MNBusyCursor busy;
    m_rows = rows;
    // Stable, so rows with equal keys stay in the order given. When one key list runs out without
    // a difference, the shorter goes first: "berg" before "berg", "anna".
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const MNMarqueeRow &a, const MNMarqueeRow &b) {
                         // Key by key: a family's first names follow their last name.
                         const qsizetype keys = qMin(a.second.size(), b.second.size());
                         for (qsizetype i = 0; i < keys; ++i) {
                             const int order =
                                     QString::localeAwareCompare(a.second.at(i), b.second.at(i));
                             if (order != 0)
                                 return order < 0;
                         }
                         return a.second.size() < b.second.size();
                     });
    // Must come before autoSizeFont, which reads the shares to know each field's room.
    computeColumnWidths();

    if (m_timeLine) {
        // Stopped while still connected, so a running chart reports stateChanged before its time
        // line goes. The new one is not running; a caller that wants the scrolling to go on must
        // start it again.
        m_timeLine->stop();
        delete m_timeLine;
        m_timeLine = nullptr;
    }
    m_timeLine = new QTimeLine(1000, this);
    // Zero means looping without end. The 1000 ms above stay in force only if there are no rows,
    // when updateTimeLine returns early.
    m_timeLine->setLoopCount(0);
    m_timeLine->setUpdateInterval(20);
    m_timeLine->setEasingCurve(QEasingCurve::Linear);
    m_frame = 0;
    updateTimeLine();
    if (m_autoSize)
        autoSizeFont();
    emit dataChanged();
    connect(m_timeLine, &QTimeLine::stateChanged, this, &MNMarqueeWidget::onStateChanged);
    connect(m_timeLine, &QTimeLine::frameChanged, this, &MNMarqueeWidget::onFrameChanged);
    update();
}

// Keeps the time line, leaves a paused one paused and asks for no repaint.
void MNMarqueeWidget::clearRows()
{
    m_rows.clear();
    if (m_timeLine && m_timeLine->state() == QTimeLine::Running)
        m_timeLine->stop();
}

int MNMarqueeWidget::rowsPerColumn() const
{
    return MNMarqueeLayout::rowsPerColumn(rowCount(), m_numCols);
}

// Columns scroll together, so one column's length gives the time of a full pass: 10 rows at 500 ms
// take 5000 ms.
int MNMarqueeWidget::cycleTime() const
{
    return rowsPerColumn() * m_msPerRow;
}

int MNMarqueeWidget::animationState() const
{
    return m_timeLine ? int(m_timeLine->state()) : 0;
}

void MNMarqueeWidget::onStart()
{
    if (m_timeLine)
        m_timeLine->start();
}

void MNMarqueeWidget::onStop()
{
    if (m_timeLine)
        m_timeLine->stop();
}

// QTimeLine cannot be paused while it is not running, so it is started first and listeners see two
// state changes. Resuming a stopped one has no effect.
void MNMarqueeWidget::setPaused(bool pause)
{
    if (!m_timeLine)
        return;
    if (pause && m_timeLine->state() == QTimeLine::NotRunning)
        m_timeLine->start();
    m_timeLine->setPaused(pause);
}

// Makes one frame equal one pixel. With 10 rows per column, rows 20 pixels high and 500 ms a row,
// the loop takes 5000 ms over frames 0 to 200, a pixel every 25 ms.
void MNMarqueeWidget::updateTimeLine()
{
    const int perColumn = rowsPerColumn();
    if (!m_timeLine || perColumn <= 0)
        return;
    m_timeLine->setDuration(qMax(1, perColumn * m_msPerRow));
    m_timeLine->setFrameRange(0, rowHeight() * perColumn);
}

void MNMarqueeWidget::onFrameChanged(int frame)
{
    // Stored first, because repaint paints at once and paintRows reads it. The rectangle must be
    // exactly rowsRect: paintEvent recognises a frame change by it.
    m_frame = frame;
    repaint(rowsRect());
}

void MNMarqueeWidget::onStateChanged()
{
    emit stateChanged();
}

// ---- Options

void MNMarqueeWidget::onSetNumCols(int cols)
{
    // The time line is set below even if the font stays the same, since another column count
    // changes the number of rows in each column.
    m_numCols = qBound(1, cols, 6);
    if (m_autoSize)
        autoSizeFont();
    updateTimeLine();
    update();
}

void MNMarqueeWidget::onSetTextWidth(int percent)
{
    // Percent of the width given to text: at 0 no rows are painted, at 100 no picture. The
    // picture's area changes with it, so the picture is made anew.
    m_textWidth = qBound(0, percent, 100);
    if (m_autoSize)
        autoSizeFont();
    updateFloorPlanPixmap();
    update();
}

void MNMarqueeWidget::setMsPerRow(int ms)
{
    m_msPerRow = qMax(1, ms);
    updateTimeLine();
}

void MNMarqueeWidget::setDisplayFont(const QFont &font)
{
    m_font = font;
    // Automatic sizing changes only the pixel size, so the fitted font must take over the new
    // family and style here.
    m_fittedFont = font;
    if (m_autoSize)
        autoSizeFont();
    updateTimeLine();
    update();
}

void MNMarqueeWidget::setAutoSize(bool on)
{
    if (on == m_autoSize)
        return;
    m_autoSize = on;
    if (on)
        autoSizeFont();
    // The row height follows the font in use.
    updateTimeLine();
    update();
}

QColor MNMarqueeWidget::textColour() const
{
    return palette().color(QPalette::WindowText);
}

QColor MNMarqueeWidget::backgroundColour() const
{
    return palette().color(QPalette::Window);
}

void MNMarqueeWidget::setTextColour(const QColor &colour)
{
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::WindowText, QBrush(colour));
    setPalette(pal);
    update();
}

void MNMarqueeWidget::setBackgroundColour(const QColor &colour)
{
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(colour));
    setPalette(pal);
    update();
}

void MNMarqueeWidget::setContrast(bool on)
{
    m_contrast = on;
    update();
}

void MNMarqueeWidget::setContrastColour(const QColor &colour)
{
    m_contrastColour = colour;
    update();
}

void MNMarqueeWidget::setFloorPlanPosition(int position)
{
    if (position == m_floorPlanPosition)
        return;
    m_floorPlanPosition = position;
    updateFloorPlanPixmap();
    update();
}

// ---- Geometry

int MNMarqueeWidget::titleHeight() const
{
    return titleText().isEmpty() ? 0 : int(QFontMetrics(titleFont()).height() * 1.1);
}

int MNMarqueeWidget::footerHeight() const
{
    return footerText().isEmpty() ? 0 : int(QFontMetrics(footerFont()).height() * 1.1);
}

int MNMarqueeWidget::rowHeight() const
{
    return int(QFontMetrics(fontInUse()).height() * 1.05);
}

// An outline drawn with a one pixel pen reaches one pixel past the rectangle's right and bottom,
// so a widget of 100 by 80 gives 99 by 79 here to keep it visible.
QRect MNMarqueeWidget::innerRect() const
{
    return rect().adjusted(0, 0, -1, -1);
}

QRect MNMarqueeWidget::textRect() const
{
    return MNMarqueeLayout::textRect(innerRect(), m_textWidth, titleHeight(), footerHeight(),
                                     m_floorPlanPosition);
}

QRect MNMarqueeWidget::floorPlanRect() const
{
    return MNMarqueeLayout::floorPlanRect(innerRect(), m_textWidth, titleHeight(),
                                          footerHeight(), m_floorPlanPosition);
}

QRect MNMarqueeWidget::rowsRect() const
{
    return textRect().adjusted(0, rowHeight(), 0, 0);
}

// The header words include the range placeholder, so the sort field gets room for the range
// paintFrame adds. The results are fractions of a column's width.
void MNMarqueeWidget::computeColumnWidths()
{
    QList<QStringList> cells;
    cells.reserve(m_rows.size());
    for (const MNMarqueeRow &row : m_rows)
        cells.append(row.first);
    MNMarqueeLayout::columnShares(headerWords(true), cells, fieldCount(), &m_widthShares,
                                  &m_fieldOffsets);
}

// Starts from a twentieth of the rows' height on every call, so the font can grow again after the
// widget does, then only shrinks it as header words and cells are tried against their field. A
// hidden widget is skipped; showEvent calls this again.
void MNMarqueeWidget::autoSizeFont()
{
    if (m_rows.isEmpty() || !isVisible())
        return;
    const int n = qMin(m_numCols, rowCount());
    QRect area = textRect();
    area.setTop(area.top() + rowHeight());
    if (area.width() <= 0 || area.height() <= 0 || n <= 0)
        return;

    const QFont before = m_fittedFont;
    // A pixel size below 1 would be ignored by QFont: the smallest is 1.
    int size = qMax(1, area.height() / 20);
    m_fittedFont.setPixelSize(size);
    const int columnWidth = int(area.width() / double(n));
    const QStringList words = headerWords(true);
    const int fields = fieldCount();
    for (int j = 0; j < fields; ++j) {
        // A field without a share has no room and would force the size down to 1, so
        // computeColumnWidths must have run for the current fields.
        const float share = j < m_widthShares.size() ? m_widthShares.at(j) : 0.0f;
        const int room = int(int(columnWidth * share) * 0.9523809523809523);
        QFontMetrics metrics(m_fittedFont);
        auto fit = [&](const QString &text) {
            // Margins on both sides count too. Text 280 wide at size 30 needs 280 + 2 * 10 = 300;
            // with room for 200 the size becomes 200 * 30 / 300 = 20.
            const int need = metrics.horizontalAdvance(text) + 2 * int(size * 0.34);
            if (need > room && need > 0) {
                size = qMax(1, int(float(room) * float(size) / float(need)));
                m_fittedFont.setPixelSize(size);
                // Later texts must be measured in the smaller font, or they would shrink it again
                // for room they no longer need.
                metrics = QFontMetrics(m_fittedFont);
            }
        };
        if (j < words.size())
            fit(words.at(j));
        for (const MNMarqueeRow &row : std::as_const(m_rows)) {
            if (j < row.first.size())
                fit(row.first.at(j));
        }
    }
    if (m_fittedFont != before) {
        updateTimeLine();
        update();
    }
}

// ---- Painting

void MNMarqueeWidget::drawHintText(QPainter &p, const QString &text, bool clear)
{
    const QRect inner = innerRect();
    p.save();
    p.setPen(Qt::gray);
    QFont font = QApplication::font();
    font.setPointSize(10);
    p.setFont(font);
    if (clear)
        p.drawRect(inner);
    p.drawText(inner, Qt::AlignCenter, text);
    p.restore();
}

// Draws column grounds, bands, cells and the line at the wrap, and hands back each column's first
// and last key for paintFrame. Relies on the pen, brush and font set by paintEvent, and on at
// least one row, since it divides by the column count.
void MNMarqueeWidget::paintRows(QPainter &p, const QRect &rows, QStringList *firstKeys,
                                QStringList *lastKeys)
{
    const int n = qMin(m_numCols, rowCount());
    const int perColumn = rowsPerColumn();
    const int h = rowHeight();
    const int columnWidth = int(rows.width() / double(n));
    const int margin = int(h * 0.34);
    const int descent = QFontMetrics(fontInUse()).descent();
    const QColor text = textColour();
    // Bands in the text's own colour would hide the text.
    const bool contrast = m_contrast && m_contrastColour != text;
    const QPen textPen(text);
    const QBrush background = p.brush();

    for (int c = 0; c < n; ++c)
        p.drawRect(QRect(rows.left() + c * columnWidth, rows.top(), columnWidth, rows.height()));

    p.save();
    p.setClipRect(rows);
    for (int c = 0; c < n; ++c) {
        // With 7 rows at 3 to a column, the columns hold 0 to 2, 3 to 5 and 6 alone. A column past
        // the last row gets empty keys, which keeps the key lists in step with the column numbers.
        const int first = c * perColumn;
        const int last = qMin(first + perColumn, rowCount()) - 1;
        firstKeys->append(first <= last ? marqueeColumnKey(m_rows.at(first)) : QString());
        lastKeys->append(first <= last ? marqueeColumnKey(m_rows.at(last)) : QString());
        const int left = rows.left() + c * columnWidth;
        for (int index = first; index <= last; ++index) {
            const int place = index - first;
            const int offset = MNMarqueeLayout::rowOffset(place, h, m_frame, perColumn);
            // Baselines lie h below the offset, so at -h a row's baseline has reached the top
            // edge.
            if (offset <= -h || offset > rows.height())
                continue;
            if (contrast && (place % 2) == 1) {
                p.setPen(m_contrastColour);
                p.setBrush(m_contrastColour);
                // Moved down by the descent, the band ends below its own row's descenders instead
                // of at the baseline. place counts within the column, so every column starts
                // without a band.
                p.drawRect(QRect(left, rows.top() + offset + descent, columnWidth, h));
                p.setPen(textPen);
                p.setBrush(background);
            }
            const QStringList &cells = m_rows.at(index).first;
            const int baseline = rows.top() + offset + h;
            for (int j = 0; j < cells.size() && j < m_fieldOffsets.size(); ++j)
                p.drawText(left + int(columnWidth * m_fieldOffsets.at(j)) + margin, baseline,
                           cells.at(j));
        }
    }
    p.restore();

    // The bands have painted over the column borders, so these are drawn again, without a brush to
    // spare the text.
    if (contrast) {
        p.save();
        p.setBrush(Qt::NoBrush);
        for (int c = 0; c < n; ++c)
            p.drawRect(
                    QRect(rows.left() + c * columnWidth, rows.top(), columnWidth, rows.height()));
        p.restore();
    }

    // Distance from the top to where the list starts over: 10 rows of 20 pixels at frame 150 put
    // it at 50. A frame left from taller rows can lie past the end; a full cycle is then added.
    int wrap = perColumn * h - m_frame;
    if (wrap <= -h)
        wrap += perColumn * h;
    if (perColumn > 0 && wrap > -h && wrap <= rows.height()) {
        const int y = rows.top() + wrap + descent;
        p.drawLine(rows.left(), y, rows.right(), y);
    }
}

// Column width and margin must be worked out as in paintRows, or the header words no longer stand
// over their cells.
void MNMarqueeWidget::paintFrame(QPainter &p, const QStringList &firstKeys,
                                 const QStringList &lastKeys)
{
    const QRect inner = innerRect();
    if (m_textWidth > 0) {
        const QRect text = textRect();
        const QRect header(text.left(), text.top(), text.width(), rowHeight());
        const int n = qMin(m_numCols, rowCount());
        const int columnWidth = int(rowsRect().width() / double(n));
        const int margin = int(rowHeight() * 0.34);
        const QStringList words = headerWords(false);
        for (int c = 0; c < n; ++c) {
            const int left = header.left() + c * columnWidth;
            p.drawRect(QRect(left, header.top(), columnWidth, header.height()));
            for (int j = 0; j < words.size() && j < m_fieldOffsets.size(); ++j) {
                QString word = words.at(j);
                if (n > 1 && j == sortField()) {
                    // Each end of the range is labelled against the nearest key of the column
                    // beside it: the last one on the left, the first one on the right. The
                    // outermost columns have an empty neighbour.
                    const QString previous = c > 0 ? lastKeys.value(c - 1) : QString();
                    const QString next = c + 1 < n ? firstKeys.value(c + 1) : QString();
                    word += QStringLiteral(" (%1-%2)")
                                    .arg(rangeLabel(firstKeys.value(c), previous, 2),
                                         rangeLabel(lastKeys.value(c), next, 2));
                }
                const int x = left + int(columnWidth * m_fieldOffsets.at(j)) + margin;
                p.drawText(QRect(x, header.top(), columnWidth - margin, header.height()),
                           Qt::AlignLeft | Qt::AlignVCenter, word);
            }
        }
    }

    if (m_textWidth < 100) {
        const QRect area = floorPlanRect();
        p.drawRect(area);
        const QRect target = MNMarqueeLayout::fittedPictureRect(
                m_floorPlanPixmap.isNull() ? QSize() : m_floorPlanPixmap.size(), area);
        if (!target.isEmpty())
            p.drawPixmap(target, m_floorPlanPixmap);
    }

    const QRect title(inner.left(), inner.top(), inner.width(), titleHeight());
    const QRect footer(inner.left(), inner.bottom() - footerHeight() + 1, inner.width(),
                       footerHeight());
    p.drawRect(title);
    p.drawRect(footer);
    p.drawLine(inner.topLeft(), inner.topRight());
    p.drawLine(inner.topRight(), inner.bottomRight());
    p.drawLine(inner.bottomLeft(), inner.bottomRight());
    p.drawLine(inner.topLeft(), inner.bottomLeft());

    p.save();
    p.setPen(titleColour());
    p.setFont(titleFont());
    p.drawText(title, Qt::AlignCenter, titleText());
    p.setPen(footerColour());
    p.setFont(footerFont());
    p.drawText(footer, Qt::AlignCenter, footerText());
    p.restore();
}

void MNMarqueeWidget::paintEvent(QPaintEvent *event)
{
    {
        // The block around this painter ends it before the base class paints: a widget takes only
        // one active painter at a time.
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                         | QPainter::SmoothPixmapTransform);
        p.setPen(textColour());
        p.setBrush(palette().brush(QPalette::Window));
        p.setFont(fontInUse());
        // Opaque painting: what the drawing below leaves (the slack beside
        // the columns, the edge outside the frame) must not show old pixels.
        p.fillRect(event->rect(), palette().brush(QPalette::Window));

        if (m_rows.isEmpty()) {
            drawHintText(p, emptyHint(), true);
        } else {
            const QRect rows = rowsRect();
            QStringList firstKeys;
            QStringList lastKeys;
            if (m_textWidth > 0)
                paintRows(p, rows, &firstKeys, &lastKeys);
            // A frame change repaints only the rows; the rest is on screen.
            if (event->rect() != rows) {
                if (m_textWidth <= 0) {
                    firstKeys.clear();
                    lastKeys.clear();
                }
                paintFrame(p, firstKeys, lastKeys);
            }
        }

        // Drawn last to lie over rows and picture, and on frame repaints too, or the scrolling
        // rows would wipe it out.
        if (m_exitHintShown) {
            p.setPen(Qt::yellow);
            p.setBrush(Qt::black);
            QFont font = p.font();
            font.setPointSize(18);
            p.setFont(font);
            const QString text = tr("Click the mouse or press any key to exit full screen mode");
            const QFontMetrics metrics(font);
            const int width = int(metrics.height() * 0.4 + metrics.horizontalAdvance(text));
            const int height = int(metrics.height() * 1.4);
            const QPoint centre = innerRect().center();
            const QRect box(centre.x() - width / 2, centre.y() - height / 2, width, height);
            p.drawRoundedRect(box, height / 3, height / 3, Qt::AbsoluteSize);
            p.drawText(box, Qt::AlignCenter, text);
        }
    }
    QLabel::paintEvent(event);
}

// ---- Events and full screen

void MNMarqueeWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_autoSize)
        autoSizeFont();
}

void MNMarqueeWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_autoSize)
        autoSizeFont();
}

// The base class sees the key first; then any key leaves full screen, through a virtual call that
// runs a derived class's version.
void MNMarqueeWidget::keyPressEvent(QKeyEvent *event)
{
    QLabel::keyPressEvent(event);
    if (isFullScreen())
        onFullScreenOff();
}

void MNMarqueeWidget::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (isFullScreen())
        onFullScreenOff();
}

void MNMarqueeWidget::onFullScreenOn()
{
    {
        MNUpdatesDisabler noUpdates(this);
        // Only a top-level window can fill the screen. A change of parent hides the widget, so
        // hide and show events pass through on the way.
        setParent(nullptr);
        showFullScreen();
    }
    m_exitHintShown = true;
    update();
    QTimer::singleShot(5000, this, &MNMarqueeWidget::onHideFullEscapeScreenMessage);
}

void MNMarqueeWidget::onFullScreenOff()
{
    m_exitHintShown = false;
    update();
    {
        MNUpdatesDisabler noUpdates(this);
        // Null if that parent has been deleted, and the widget then stays a window of its own.
        // setParent hides it and gives it no place in a layout.
        setParent(m_homeParent);
        showNormal();
    }
    emit fullScreenReleased();
}

void MNMarqueeWidget::onHideFullEscapeScreenMessage()
{
    m_exitHintShown = false;
    update();
}
