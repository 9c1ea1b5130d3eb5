#include "mndialog.h"

#include "mnmessages.h"
#include "mnusersettings.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QShortcut>

namespace {

MNShowHelpTopicHook showHelpTopicHook;
std::function<void()> hideBalloonTipHook;

const QString modifiedPlaceholder = QStringLiteral("[*]");

} // namespace

void setShowHelpTopicHook(MNShowHelpTopicHook hook)
{
    showHelpTopicHook = std::move(hook);
}

void setHideBalloonTipHook(std::function<void()> hook)
{
    hideBalloonTipHook = std::move(hook);
}

void showHelpTopicThroughHook(const QString &topic)
{
    if (showHelpTopicHook)
        showHelpTopicHook(topic);
}

void hideBalloonTipThroughHook()
{
    if (hideBalloonTipHook)
        hideBalloonTipHook();
}

MNDialog::MNDialog(QWidget *parent, bool modal, Qt::WindowFlags f)
    : QDialog(parent, f & ~Qt::WindowContextHelpButtonHint)
{
    // A balloon pointing into the window below would sit over the dialog.
    hideBalloonTipThroughHook();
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

void MNDialog::showEvent(QShowEvent *event)
{
    applyHelpAvailability();
    QDialog::showEvent(event);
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
    return bool(showHelpTopicHook);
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
    showHelpTopicThroughHook(topic);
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
