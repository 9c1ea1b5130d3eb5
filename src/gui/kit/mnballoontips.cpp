/*
 * Shows one balloon at a time and decides whether a getting-started tip may appear.
 * showBalloonTip() applies the show-once rules and hands over to showBalloon(), which replaces the
 * current tip, and balloon() then shapes, places and shows the window. From then on a polling
 * timer, an optional closing timer and the mouse handlers decide when it goes. s_currentBalloon is
 * the shared state that links the static functions to the living tip. Which tips were shown is
 * kept in the user settings, not here.
 */
#include "mnballoontips.h"

#include "mnusersettings.h"

#include <QApplication>
#include <QBitmap>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

const int kBalloonDefaultMsecs = 10000;
// The longest a tip normally outlasts its widget's disappearance, since the widget is polled
// rather than watched through events.
const int kBalloonWatchMsecs = 250;
const int kBalloonPointerHeight = 18;
const int kBalloonPointerWidth = 18;
// Distance of the pointer's end from the near side edge of the box; the drawing and the placement
// in balloon() must both use it.
const int kBalloonPointerOffset = 18;
const int kBalloonCornerRadius = 7;

// Set by showBalloon() and cleared by hideBalloon() or the tip's destructor, so it does not dangle
// after a tip closes itself.
MNBalloonTip *s_currentBalloon = nullptr;

// Whether the modal window holds the widget (same window, an ancestor).
bool balloonInsideModal(const QWidget *modal, const QWidget *widget)
{
    return widget && modal && (modal == widget || modal->isAncestorOf(widget));
}

} // namespace

MNBalloonTip::MNBalloonTip(QWidget *widget, const QString &title, const QString &text)
    : QWidget(widget, Qt::ToolTip | Qt::FramelessWindowHint), m_title(title), m_text(text)
{
    // The close button, the timers and the mouse handlers just call close(); this attribute makes
    // that free the tip as well.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("balloonTip"));
    if (widget)
        connect(widget, &QObject::destroyed, this, &QWidget::close);

    auto *layout = new QGridLayout(this);
    // Ties the window to its size hint, so changing the contents margins in balloon() is enough to
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(3, 3, 3, 3);

    auto *titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("balloonTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setText(title);
    QFont bold = titleLabel->font();
    bold.setWeight(QFont::Bold);
    titleLabel->setFont(bold);

    auto *closeButton = new QPushButton(this);
    closeButton->setObjectName(QStringLiteral("balloonClose"));
    closeButton->setIcon(style()->standardIcon(QStyle::SP_DockWidgetCloseButton));
    closeButton->setIconSize(QSize(18, 18));
    closeButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    closeButton->setFixedSize(18, 18);
    closeButton->setFlat(true);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    const QIcon info = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    if (!info.isNull()) {
        auto *iconLabel = new QLabel(this);
        iconLabel->setPixmap(info.pixmap(15, 15));
        iconLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        iconLabel->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(iconLabel, 0, 0);
        layout->addWidget(titleLabel, 0, 1);
    } else {
        layout->addWidget(titleLabel, 0, 0, 1, 2);
    }
    layout->addWidget(closeButton, 0, 2);

    auto *textLabel = new QLabel(this);
    textLabel->setObjectName(QStringLiteral("balloonText"));
    textLabel->setTextFormat(Qt::PlainText);
    textLabel->setText(text);
    textLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    textLabel->setWordWrap(false);
    layout->addWidget(textLabel, 1, 0, 1, 3);

    QPalette pal = palette();
    // balloon() takes this colour as the fill of the outline. Automatic filling stays off, as the
    // window's look comes from the pixmap alone.
    pal.setColor(QPalette::Window, QColor(255, 255, 225));
    setPalette(pal);
    setAutoFillBackground(false);

    // Recorded before the watch starts; otherwise its first tick would take the widget for moved
    // and shift the tip.
    m_lastWidgetPosition = widgetPosition();
    auto *watch = new QTimer(this);
    connect(watch, &QTimer::timeout, this, &MNBalloonTip::onCheckParentVis);
    watch->start(kBalloonWatchMsecs);
}

MNBalloonTip::~MNBalloonTip()
{
    // Another tip may be current by now, or hideBalloon() may have cleared the pointer already, so
    // a tip removes no entry but its own.
    if (s_currentBalloon == this)
        s_currentBalloon = nullptr;
}

QPoint MNBalloonTip::widgetPosition() const
{
    const QWidget *widget = parentWidget();
    if (!widget)
        return QPoint();
    const QWidget *holder = widget->parentWidget();
    const QPoint inParent = holder ? widget->pos() : QPoint();
    return widget->mapToGlobal(inParent);
}

bool MNBalloonTip::showBalloon(QWidget *widget, const QString &title, const QString &text,
                               int msecs, bool showArrow, QPoint pos)
{
    hideBalloon();
    auto *tip = new MNBalloonTip(widget, title, text);
    // Registered before it is placed. If placing fails, the delete below clears the entry again
    // through the destructor.
    s_currentBalloon = tip;
    if (widget)
        connect(widget, &QObject::destroyed, tip, &QWidget::hide);
    if (pos.isNull() && widget)
        pos = widget->mapToGlobal(widget->rect().center());
    if (tip->balloon(pos, msecs < 0 ? kBalloonDefaultMsecs : msecs, showArrow))
        return true;
    // A tip that cannot be placed would block every later one unseen.
    delete tip;
    return false;
}

void MNBalloonTip::hideBalloon()
{
    if (MNBalloonTip *tip = s_currentBalloon) {
        // Cleared first, so anything that runs during the hide already finds no current tip.
        s_currentBalloon = nullptr;
        tip->hide();
        delete tip;
    }
}

bool MNBalloonTip::isBalloonVisible()
{
    return s_currentBalloon != nullptr;
}

MNBalloonTip *MNBalloonTip::currentBalloon()
{
    return s_currentBalloon;
}

// Works in a fixed order: choose the side, reserve room for the pointer, measure again, trace the
// outline, move the window, then render mask and picture from that same outline. The picture is
// made once per call, so a change of size or side needs a new call.
bool MNBalloonTip::balloon(const QPoint &pos, int msecs, bool showArrow)
{
    const QScreen *screen = QGuiApplication::screenAt(pos);
    if (!screen)
        return false;
    const QRect area = screen->availableGeometry();

    QSize hint = sizeHint();
    m_pointsUp = pos.y() + hint.height() + kBalloonPointerHeight < area.height();
    const bool onLeft = pos.x() + hint.width() - kBalloonPointerOffset < area.width();
    // The margin on the pointer's side grows by the pointer's height, which keeps the labels
    // inside the box and off the pointer strip.
    if (m_pointsUp)
        setContentsMargins(4, kBalloonPointerHeight + 3, 4, 3);
    else
        setContentsMargins(4, 3, 4, kBalloonPointerHeight + 3);
    updateGeometry();
    // The first hint was taken before the margins changed. Activating the layout makes the second
    // one include the pointer strip, and the outline, mask and pixmap rely on that size.
    if (layout())
        layout()->activate();
    hint = sizeHint();
    const int w = hint.width();
    const int h = hint.height();

    const int r = kBalloonCornerRadius;
    const int d = 2 * r;
    const int pw = kBalloonPointerWidth;
    const int ph = kBalloonPointerHeight;
    const int po = kBalloonPointerOffset;
    // mt, mb and mr are the box's top, bottom and right edges inside the window. With w = 200 and
    // h = 90, a tip pointing up gets mt = 18, mb = 89 and mr = 199; one pointing down gets mt = 0
    // and mb = 71. The remaining 18 rows belong to the pointer.
    const int mt = m_pointsUp ? ph : 0;
    const int mb = m_pointsUp ? h - 1 : h - ph - 1;
    const int mr = w - 1;

    // The outline runs clockwise from the left end of the top edge, with arcs of -90 degrees as
    // corners. The pointer is spliced into the top or bottom edge on the way, so its points must
    // follow the same direction: left to right on top, right to left below.
    QPainterPath path;
    path.moveTo(r, mt);
    if (m_pointsUp && showArrow) {
        if (onLeft) {
            path.lineTo(po, mt);
            path.lineTo(po, mt - ph);
            path.lineTo(po + pw, mt);
        } else {
            path.lineTo(mr - po - pw, mt);
            path.lineTo(mr - po, mt - ph);
            path.lineTo(mr - po, mt);
        }
    }
    path.lineTo(mr - r, mt);
    path.arcTo(QRectF(mr - d, mt, d, d), 90, -90);
    path.lineTo(mr, mb - r);
    path.arcTo(QRectF(mr - d, mb - d, d, d), 0, -90);
    if (!m_pointsUp && showArrow) {
        if (!onLeft) {
            path.lineTo(mr - po, mb);
            path.lineTo(mr - po, mb + ph);
            path.lineTo(mr - po - pw, mb);
        } else {
            path.lineTo(po + pw, mb);
            path.lineTo(po, mb + ph);
            path.lineTo(po, mb);
        }
    }
    path.lineTo(r, mb);
    path.arcTo(QRectF(0, mb - d, d, d), -90, -90);
    path.lineTo(0, mt + r);
    path.arcTo(QRectF(0, mt, d, d), 180, -90);
    path.closeSubpath();

    // Puts the pointer's end at pos. Pointing up on the left with pos (400,300), the window goes
    // to (382,300) and the end, 18 pixels in, lies at (400,300). The limits keep 2 pixels to the
    // screen's side edge and take precedence over the pointer: with pos.x = 10 and area.left() =
    // 0, x is 2 instead of -8.
    const int y = m_pointsUp ? pos.y() : pos.y() - h;
    const int x = onLeft ? qMax(pos.x() - po, area.left() + 2)
                         : qMin(pos.x() - w + po, area.right() - w - 2);
    move(x, y);

    const QPainter::RenderHints hints = QPainter::Antialiasing | QPainter::TextAntialiasing
            | QPainter::SmoothPixmapTransform;
    // Pixels set to color1 stay part of the window; the corners and the strip beside the pointer
    // are cut away. The inner block ends the painter before the bitmap is used.
    QBitmap mask(hint);
    mask.fill(Qt::color0);
    {
        QPainter painter(&mask);
        painter.setRenderHints(hints);
        painter.setPen(QPen(Qt::color1, 1));
        painter.setBrush(Qt::color1);
        painter.drawPath(path);
    }
    setMask(mask);

    m_pixmap = QPixmap(w, h);
    m_pixmap.fill(Qt::transparent);
    {
        QPainter painter(&m_pixmap);
        painter.setRenderHints(hints);
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(palette().color(QPalette::Window));
        painter.drawPath(path);
    }

    // With 0 no timer starts and m_closeTimerId stays -1, so timerEvent() does not close the tip.
    if (msecs > 0)
        m_closeTimerId = startTimer(msecs, Qt::CoarseTimer);
    show();
    return true;
}

void MNBalloonTip::onCheckParentVis()
{
    QWidget *widget = parentWidget();
    const QWidget *modal = QApplication::activeModalWidget();
    // A modal window elsewhere blocks the widget, so a tip about it would be of no use. A tip on a
    // widget inside the modal window stays.
    if (modal && widget && !balloonInsideModal(modal, widget)) {
        close();
        return;
    }
    // isVisible() is also false when an ancestor is hidden, so switching away from the widget's
    // tab page closes the tip too.
    if (widget && !widget->isVisible()) {
        close();
        return;
    }
    if (!widget)
        return;
    const QPoint now = widgetPosition();
    if (now == m_lastWidgetPosition)
        return;
    move(widget->mapToGlobal(widget->rect().center()));
    m_lastWidgetPosition = now;
}

void MNBalloonTip::timerEvent(QTimerEvent *event)
{
    // The watch is a QTimer object and receives its own events, so it does not pass through here.
    if (event->timerId() != m_closeTimerId) {
        QWidget::timerEvent(event);
        return;
    }
    // Timers from startTimer() repeat; killing it makes this a single chance to close. A tip kept
    // because the mouse is over it gets no second timeout.
    killTimer(m_closeTimerId);
    m_closeTimerId = -1;
    // A tip being read stays until it is clicked or closed.
    if (!testAttribute(Qt::WA_UnderMouse))
        close();
}

void MNBalloonTip::mousePressEvent(QMouseEvent *event)
{
    // The pointer lies over the widget the tip is about: a press there is
    // meant for that widget, so it gets the whole click and the tip goes on
    // release. Anywhere else a press just closes the tip.
    QWidget *widget = parentWidget();
    const QPoint global = event->globalPosition().toPoint();
    if (!m_pressTarget && widget && widget->isVisible() && widget->isEnabled()
        && widget->rect().contains(widget->mapFromGlobal(global))) {
        // childAt() gives null when the point hits no child, and then the widget itself takes the
        // click. The target is kept for the whole click, so moves and the release reach it even if
        // the mouse leaves it.
        QWidget *target = widget->childAt(widget->mapFromGlobal(global));
        m_pressTarget = target ? target : widget;
        forwardMouseEvent(event);
        return;
    }
    close();
}

void MNBalloonTip::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressTarget)
        forwardMouseEvent(event);
}

void MNBalloonTip::mouseReleaseEvent(QMouseEvent *event)
{
    // Forwarded before the target is cleared, because forwardMouseEvent() reads it. The posted
    // copy does not depend on the tip, so closing right after does not lose the click.
    if (m_pressTarget)
        forwardMouseEvent(event);
    m_pressTarget = nullptr;
    close();
}

// Posted, not sent: what the click does (a dialog opening, say) may delete
// the tip, which must not happen inside the tip's own handler.
void MNBalloonTip::forwardMouseEvent(QMouseEvent *event)
{
    // The QPointer turns null if the target is deleted during the click; the rest of the click is
    // then dropped.
    QWidget *target = m_pressTarget;
    if (!target)
        return;
    const QPointF global = event->globalPosition();
    // The event passed in lives only as long as the handler, so a heap copy is posted, which the
    // event queue then owns. The local position is recomputed for the target; the global one
    // stays.
    QCoreApplication::postEvent(target,
                                new QMouseEvent(event->type(), target->mapFromGlobal(global),
                                                global, event->button(), event->buttons(),
                                                event->modifiers()));
}

void MNBalloonTip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    // balloon() has drawn the outline and fill already; the labels and the button are child
    // widgets and paint themselves on top.
    painter.drawPixmap(rect(), m_pixmap);
}

bool isBalloonTipDone(const QString &key, bool record)
{
    MNUserSettings *settings = userSettings();
    // Without user settings a tip counts as not shown, and nothing is recorded.
    return settings && settings->balloonTipShown(key, record);
}

bool markBalloonTipDone(const QString &key)
{
    return isBalloonTipDone(key, true);
}

void showBalloonTip(QWidget *widget, const QString &key, const QString &title, const QString &text,
                    const QString &prerequisiteKey, int msecs, bool showArrow, QPoint pos)
{
    if (MNBalloonTip::isBalloonVisible())
        return;
    MNUserSettings *settings = userSettings();
    if (!settings)
        return;
    // The lookups before the tip is shown pass false, so asking about a key or its prerequisite
    // does not mark it as shown.
    if (!prerequisiteKey.isEmpty() && !settings->balloonTipShown(prerequisiteKey, false))
        return;
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal && !balloonInsideModal(modal, widget))
        return;
    if (!widget || !widget->isVisible() || !widget->isEnabled() || widget->width() <= 0
        || widget->height() <= 0)
        return;
    if (!settings->showToolTips())
        return;
    if (settings->balloonTipShown(key, false))
        return;
    // showBalloon() returns false when the position lies on no screen, and the key then stays
    // unrecorded.
    if (MNBalloonTip::showBalloon(widget, title, text, msecs, showArrow, pos))
        settings->balloonTipShown(key, true);
}

void hideBalloonTip()
{
    MNBalloonTip::hideBalloon();
}
