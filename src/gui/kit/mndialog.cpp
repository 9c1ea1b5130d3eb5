#include "mndialog.h"

#include "mnbusylock.h"

#include "mnballoontips.h"
#include "mnmessages.h"
#include "mnshellservices.h"
#include "mnusersettings.h"
#include "mnwidgethelpers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLayout>
#include <QPushButton>
#include <QRect>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>

namespace {

const QString modifiedPlaceholder = QStringLiteral("[*]");
// The window manager's icon, buttons and margins beside a title; its title
// font is unknown, so the title is measured in bold.
const int kTitleBarExtras = 140;

} // namespace

MNDialog::MNDialog(QWidget *parent, bool modal, Qt::WindowFlags f)
    : QDialog(parent, f & ~Qt::WindowContextHelpButtonHint)
{
    // A balloon pointing into the window below would sit over the dialog.
    hideBalloonTip();
    if (windowFlags().testFlag(Qt::WindowContextHelpButtonHint))
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(modal);
    m_helpShortcut = addShortcut(this, QKeySequence(Qt::Key_F1), this, &MNDialog::help);
    m_helpShortcut->setEnabled(isHelpAvailable());
    addShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_W), this, &QWidget::close);
    addShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_F4), this, &QWidget::close);
}

MNDialog::~MNDialog() = default;

QSize MNDialog::screenCappedSize(const QSize &available)
{
    return QSize(qMax(available.width(), 800) - 30, qMax(available.height(), 600) - 30);
}

void MNDialog::setupDialog(bool useStyleHelper)
{
    if (!(windowFlags() & Qt::WindowMaximizeButtonHint)) {
        if (const QScreen *s = screen())
            setMaximumSize(screenCappedSize(s->availableGeometry().size()));
    }
    if (useStyleHelper && !m_styleHelper)
        m_styleHelper = new MNStyleHelper(this);
    applyHelpAvailability();
    m_setUp = true;
}

int MNDialog::titleBarWidth() const
{
    QString title = windowTitle();
    title.replace(modifiedPlaceholder, isWindowModified() ? QStringLiteral("*") : QString());
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarExtras;
}

void MNDialog::fitTitle()
{
    // The layout sets the minimum size of its window unless a width was set;
    // this one is set, so it follows the layout's minimum from here on.
    // Not while the form is being built: measuring then would fix the sizes
    // of widgets whose texts are still to come.
    QLayout *box = layout();
    if (!isWindow() || !box || box->sizeConstraint() != QLayout::SetDefaultConstraint
        || !testAttribute(Qt::WA_WState_Polished))
        return;
    const int least =
            qMax(box->totalMinimumSize().width(), qMin(titleBarWidth(), maximumWidth()));
    if (minimumWidth() != least)
        setMinimumWidth(least);
    // Wrapped texts grow taller as the window narrows; at the least width
    // they would squeeze the rows below them.
    if (box->hasHeightForWidth()) {
        int most = maximumHeight();
        if (const QScreen *shown = screen())
            most = qMin(most, shown->availableGeometry().height() * 9 / 10);
        const int leastHeight = qMax(box->totalMinimumSize().height(),
                                     qMin(box->totalHeightForWidth(least), most));
        if (minimumHeight() != leastHeight)
            setMinimumHeight(leastHeight);
    }
}

void MNDialog::remeasureCombos()
{
    // A form adds a combo's entries empty and names them afterwards; a combo
    // measured in between keeps a minimum width for empty texts, which only
    // a style change makes it forget.
    const QList<QComboBox *> combos = findChildren<QComboBox *>();
    for (QComboBox *combo : combos) {
        QEvent change(QEvent::StyleChange);
        QCoreApplication::sendEvent(combo, &change);
    }
}

bool MNDialog::event(QEvent *event)
{
    if (event->type() == QEvent::Polish)
        remeasureCombos();
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::Polish || event->type() == QEvent::LayoutRequest
        || event->type() == QEvent::WindowTitleChange || event->type() == QEvent::ModifiedChange)
        fitTitle();
    return handled;
}

void MNDialog::showEvent(QShowEvent *event)
{
    applyHelpAvailability();
    fitTitle();
    QDialog::showEvent(event);
    keepInsideScreen();
}

void MNDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A dialog that grows (a section revealed, a page map shown) must not
    // put its buttons below the screen's edge.
    if (isVisible())
        keepInsideScreen();
}

void MNDialog::keepInsideScreen()
{
    if (!isWindow() || !isVisible() || m_keepingInside || (windowState() & Qt::WindowMaximized))
        return;
    const QScreen *shown = screen();
    if (!shown)
        return;
    m_keepingInside = true;
    const QRect available = shown->availableGeometry();
    QRect frame = frameGeometry();
    // The window manager's frame around the dialog's own area.
    const QSize extra = frame.size() - size();
    if (frame.width() > available.width() || frame.height() > available.height()) {
        const QSize fitting = size().boundedTo(available.size() - extra).expandedTo(minimumSize());
        if (fitting != size()) {
            resize(fitting);
            frame = frameGeometry();
        }
    }
    QPoint corner = frame.topLeft();
    if (frame.right() > available.right())
        corner.rx() -= frame.right() - available.right();
    if (frame.bottom() > available.bottom())
        corner.ry() -= frame.bottom() - available.bottom();
    corner.rx() = qMax(corner.x(), available.left());
    corner.ry() = qMax(corner.y(), available.top());
    if (corner != frame.topLeft())
        move(corner);
    m_keepingInside = false;
}

void MNDialog::setModified(bool modified)
{
    if (!modified) {
        clearModified();
        return;
    }
    m_modified = true;
    // Qt refuses the modified state of a title without the placeholder.
    if (!windowTitle().contains(modifiedPlaceholder))
        setWindowTitle(windowTitle() + modifiedPlaceholder);
    setWindowModified(true);
}

void MNDialog::clearModified()
{
    m_modified = false;
    if (!windowTitle().contains(modifiedPlaceholder))
        setWindowTitle(windowTitle() + modifiedPlaceholder);
    setWindowModified(false);
}

QString MNDialog::helpTopic() const
{
    return helpPage();
}

QString MNDialog::helpPage() const
{
    return QString();
}

QPushButton *MNDialog::helpButton() const
{
    const auto *box = findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"));
    return box ? box->button(QDialogButtonBox::Help) : nullptr;
}

bool MNDialog::isHelpAvailable()
{
    return ::isHelpAvailable();
}

bool MNDialog::offersHelp() const
{
    return isHelpAvailable() && !helpTopic().isEmpty();
}

void MNDialog::applyHelpAvailability()
{
    m_helpShortcut->setEnabled(isHelpAvailable());
    const bool offered = offersHelp();
    if (QPushButton *button = helpButton())
        button->setVisible(offered);
    if (auto *button = findChild<QAbstractButton *>(QStringLiteral("m_helpButton")))
        button->setVisible(offered);
}

int MNDialog::exec()
{
    // Typing left in a list cell is a change of its own, before the
    // dialog's; a dialog opened inside a command (an editor's own prompt
    // among them) leaves it to that command.
    const MNShellServices *shell = shellServices();
    if (shell && !shell->planCommandRunning())
        finishTypingInProgress();
    MNPlanCommandScope command;
    return QDialog::exec();
}

void MNDialog::reject()
{
    // Escape, the close box, Ctrl+W and Ctrl+F4 all come here; only the first
    // answer ("Discard", or the question switched off) lets the dialog go.
    if (isModified()
        && showConfigurableWarning(userSettings(), QStringLiteral("warning/discard_changes"),
                                   tr("Discard changes?"), tr("Discard"), tr("Cancel"))
                != 0) {
        return;
    }
    QDialog::reject();
}

void MNDialog::help()
{
    // The tip pointing at the Help button has done its job once help is used.
    if (MNUserSettings *settings = userSettings())
        settings->balloonTipShown(QStringLiteral("help_button"), true);
    const QString topic = helpTopic();
    if (topic.isEmpty())
        return;
    ::showHelpTopic(topic);
}

bool MNDialog::adjustHeightToScreen()
{
    const QScreen *s = screen();
    if (!s || height() + 75 <= s->geometry().height())
        return false;
    resize(width(), s->availableGeometry().height() - 75);
    return true;
}

bool MNDialog::adjustWidthToScreen()
{
    const QScreen *s = screen();
    if (!s || width() + 25 <= s->geometry().width())
        return false;
    resize(s->availableGeometry().width() - 25, height());
    return true;
}

MNStyleHelper::MNStyleHelper(QWidget *window) : QObject(window), m_window(window) { }

MNStyleHelper::~MNStyleHelper() = default;
