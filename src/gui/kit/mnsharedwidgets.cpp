/*
 * Draws and drives the small form controls: clickable labels, a colour button, a more/less button,
 * a search field and a tool button with a least size. Most handlers let the Qt base class act
 * first and then add their own signal or painting on top. MNColourButton builds on MNLabelButton,
 * whose clicked() opens the chooser, and keeps its colour in the palette alone, so painting and
 * colour() read the same place.
 */
#include "mnsharedwidgets.h"

#include "mnfiles.h"
#include "mntexthelpers.h"
#include "mnwidgethelpers.h"

#include <QFontMetricsF>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QSizePolicy>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace {

bool isActivationKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
            || event->key() == Qt::Key_Enter;
}

// The style's focus rectangle over the whole widget.
void drawFocusFrame(QWidget *widget)
{
    // The painter is opened anew on the widget, so this may be called only from a paint event,
    // after the base class has finished its own painting.
    QStylePainter painter(widget);
    QStyleOptionFocusRect option;
    option.initFrom(widget);
    option.backgroundColor = widget->palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

} // namespace

// MNClickableLabel

MNClickableLabel::MNClickableLabel(QWidget *parent) : QLabel(parent) { }

// Reports on the press, not the release, and for whichever mouse button was used.
void MNClickableLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    emit clicked();
}

// MNLabelButton

MNLabelButton::MNLabelButton(QWidget *parent) : QLabel(parent)
{
    setFrameShape(QFrame::WinPanel);
    setFrameShadow(QFrame::Raised);
}

// QLabel's own handling is left out. Accepting the press makes this widget the one that receives
// the release, which raises the frame again.
void MNLabelButton::mousePressEvent(QMouseEvent *event)
{
    setFrameShadow(QFrame::Plain);
    event->accept();
}

void MNLabelButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Raised before clicked() is emitted: a slot may open a modal dialog, and the label would look
    // pressed for as long as that is open.
    setFrameShadow(QFrame::Raised);
    event->accept();
    emit clicked();
}

void MNLabelButton::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (hasFocus())
        drawFocusFrame(this);
}

// MNColourButton

MNColourButton::MNColourButton(QWidget *parent) : MNLabelButton(parent)
{
    setText(QStringLiteral("..."));
    setAlignment(Qt::AlignCenter);
    setMinimumWidth(50);
    // The height a combo box has before it is laid out, so rows of colour
    // buttons and combos line up in the forms.
    setFixedHeight(30);
    // The colour lives in the palette's background role, and a label paints that role only when it
    // fills its own background.
    setAutoFillBackground(true);
    // Without focus the Space and Return handling could never be reached.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &MNLabelButton::clicked, this, &MNColourButton::changeColour);
}

QColor MNColourButton::colour() const
{
    return palette().color(backgroundRole());
}

void MNColourButton::changeColour()
{
    const QColor chosen = pickColour(colour(), this,
                                     m_showAlpha ? QColorDialog::ShowAlphaChannel
                                                 : QColorDialog::ColorDialogOptions());
    // A cancelled chooser gives the colour back: no change to tell of.
    if (!chosen.isValid() || chosen == colour())
        return;
    QPalette pal = palette();
    // Set for all colour groups, so the button shows the same colour when its window is inactive
    // or the button is disabled. The palette is changed before the signal, so a slot that calls
    // colour() gets the new one.
    pal.setColor(QPalette::All, backgroundRole(), chosen);
    setPalette(pal);
    emit colourChanged(chosen);
}

void MNColourButton::keyPressEvent(QKeyEvent *event)
{
    MNLabelButton::keyPressEvent(event);
    if (isActivationKey(event)) {
        // Accepted so that Return does not travel on to the parent, where a dialog would press its
        // default button.
        event->accept();
        changeColour();
    }
}

void MNColourButton::paintEvent(QPaintEvent *event)
{
    const QColor current = colour();
    const QColor text = distinguishableColour(QColor(Qt::black), current);
    // The palette is set only when the text colour really differs: setPalette() asks for another
    // paint, and setting it on each one would keep the button repainting without end.
    if (palette().color(foregroundRole()) != text) {
        QPalette pal = palette();
        pal.setColor(foregroundRole(), text);
        setPalette(pal);
    }
    MNLabelButton::paintEvent(event);
    // A fully transparent colour would show nothing of itself, so the image is tiled over the
    // whole button, covering its text and frame as well.
    if (current.alpha() == 0) {
        QPainter painter(this);
        painter.fillRect(rect(), QBrush(cachedPixmap(QStringLiteral(":/pngs/transparent_32.png"))));
    }
}

// MNRevealButton

MNRevealButton::MNRevealButton(QWidget *parent) : QToolButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(32, 32);
    setMaximumSize(32, 32);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(16, 16));
    // Scale the font so that "more" is 24 pixels wide and fits under the icon.
    QFont scaled = font();
    const qreal width = QFontMetricsF(scaled).horizontalAdvance(QStringLiteral("more"));
    if (width > 0) {
        // If "more" is 32 pixels wide at 12 points, the new size is 12 * 24 / 32 = 9 points. A
        // font set in pixels has a point size of -1 and is scaled by its pixel size instead, never
        // below 1.
        if (scaled.pointSizeF() > 0)
            scaled.setPointSizeF(scaled.pointSizeF() * 24 / width);
        else if (scaled.pixelSize() > 0)
            scaled.setPixelSize(qMax(1, qRound(scaled.pixelSize() * 24 / width)));
        setFont(scaled);
    }
    applyStateLook();
}

void MNRevealButton::setRevealed(bool revealed)
{
    m_revealed = revealed;
    // The look is brought up to date before reveal() goes out, so receivers see the button in its
    // new state.
    applyStateLook();
    emit reveal(m_revealed);
}

void MNRevealButton::toggle()
{
    setRevealed(!m_revealed);
}

void MNRevealButton::applyStateLook()
{
    if (m_revealed) {
        setText(tr("less"));
        setIcon(QIcon(cachedPixmap(QStringLiteral(":/pngs/windows_unreveal.png"))));
        setToolTip(tr("Reveal less options."));
    } else {
        setText(tr("more"));
        setIcon(QIcon(cachedPixmap(QStringLiteral(":/pngs/windows_reveal.png"))));
        setToolTip(tr("Reveal more options."));
    }
}

void MNRevealButton::mouseReleaseEvent(QMouseEvent *event)
{
    QToolButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        toggle();
}

// The keyboard toggles on the press, directly and not through the button's clicked() signal.
void MNRevealButton::keyPressEvent(QKeyEvent *event)
{
    QToolButton::keyPressEvent(event);
    if (isActivationKey(event))
        toggle();
}

void MNRevealButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (hasFocus())
        drawFocusFrame(this);
}

// MNFindEdit

MNFindEdit::MNFindEdit(QWidget *parent, const QString &hintText)
    : QLineEdit(parent),
      m_hintText(hintText),
      m_searchPixmap(cachedPixmap(QStringLiteral(":/pngs/search_24x.png"))),
      m_clearPixmap(cachedPixmap(QStringLiteral(":/pngs/search_cancel_32.png"))),
      m_clearButton(new QToolButton(this))
{
    m_clearButton->setObjectName(QStringLiteral("m_clearButton"));
    m_clearButton->setIcon(QIcon(m_clearPixmap));
    m_clearButton->setCursor(Qt::ArrowCursor);
    m_clearButton->setStyleSheet(
            QStringLiteral("QToolButton{ border: none; padding: 0px; height: %1px; }").arg(16));
    m_clearButton->setMaximumSize(16, 16);
    m_clearButton->setAutoFillBackground(false);
    m_clearButton->hide();
    connect(m_clearButton, &QToolButton::clicked, this, &QLineEdit::clear);
    connect(this, &QLineEdit::textChanged, this, &MNFindEdit::updateCloseButton);

    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QSize hint = minimumSizeHint();
    // Room for a 16-pixel image with a pixel on either side, inside the frame: with a frame of 1
    // the least size is 20 by 20, unless the field's own hint is larger.
    setMinimumSize(qMax(hint.width(), 2 * frame + 18), qMax(hint.height(), 2 * frame + 18));
    setMaximumWidth(500);
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalStretch(1);
    setSizePolicy(policy);

    // Taken from the size hint before the style sheet below changes it. A hint 24 high gives a
    // radius of 10 and a padding of 26 on both sides, which keeps the text clear of the search
    // image and the clear button.
    const int halfHeight = sizeHint().height() / 2;
    m_radius = halfHeight < 3 ? 0 : halfHeight - 2;
    setStyleSheet(QStringLiteral("QLineEdit{ padding-left: %1px;padding-right: %2px;"
                                 "background-color: white;border-width: 1px;"
                                 "border-style: solid;border-color: gray;"
                                 "border-radius: %3px; }")
                          .arg(m_radius + 16)
                          .arg(m_radius + 16)
                          .arg(m_radius));
}

void MNFindEdit::setHintText(const QString &text)
{
    m_hintText = text;
    update();
}

void MNFindEdit::updateCloseButton(const QString &text)
{
    m_clearButton->setVisible(!text.isEmpty());
}

void MNFindEdit::keyPressEvent(QKeyEvent *event)
{
    QLineEdit::keyPressEvent(event);
    // In an empty field Escape stays as QLineEdit left it, so it can still reach the dialog.
    if (event->key() == Qt::Key_Escape && !text().isEmpty()) {
        clear();
        // Taken here, Escape does not also close the dialog around the field.
        event->accept();
    }
}

void MNFindEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    const QRect r = rect();
    // The button is no part of a layout and has to be moved by hand on each resize. With a radius
    // of 10, a field of 200 by 24 puts it at x = 199 - 10 - 10 = 179 and y = (23 - 15) / 2 = 4.
    m_clearButton->move(r.right() - m_radius - 10, (r.bottom() - 15) / 2);
}

void MNFindEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Painted over the finished field. With a radius of 10 the image covers x from 6 to 22, inside
    // the left padding of 26, and the hint starts at 28.
    painter.drawPixmap(QRect(m_radius - 4, (height() - 16) / 2, 16, 16), m_searchPixmap);
    if (text().isEmpty() && !hasFocus()) {
        painter.setPen(Qt::gray);
        painter.drawText(rect().adjusted(m_radius + 18, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         m_hintText);
    }
}

// MNToolButton

namespace {

const QSize kToolButtonLeast(48, 44);

} // namespace

MNToolButton::MNToolButton(QWidget *parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(24, 24));
}

// A floor through the hints, not a fixed minimum, so that a longer text
// still gets the room it needs.
QSize MNToolButton::sizeHint() const
{
    // expandedTo() takes the larger value in each direction: a hint of 60 by 40 becomes 60 by 44.
    return QToolButton::sizeHint().expandedTo(kToolButtonLeast);
}

QSize MNToolButton::minimumSizeHint() const
{
    return QToolButton::minimumSizeHint().expandedTo(kToolButtonLeast);
}
