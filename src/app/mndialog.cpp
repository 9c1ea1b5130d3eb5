/*
 * Gives dialogs their shortcuts, size limit and discard question. Ctrl+W and Ctrl+F4 call close(),
 * which QDialog passes to reject() while the dialog is visible, so they meet the same question as
 * Cancel.
 */
#include "mndialog.h"

#include "mnmessages.h"
#include "mnusersettings.h"

#include <QKeySequence>
#include <QRect>
#include <QScreen>

MNDialog::MNDialog(QWidget *parent, bool modal, Qt::WindowFlags f)
    : QDialog(parent, f & ~Qt::WindowContextHelpButtonHint)
{
    setModal(modal);
    addShortcut(this, QKeySequence(Qt::Key_F1), this, SLOT(help()));
    addShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_W), this, SLOT(close()));
    addShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_F4), this, SLOT(close()));
}

MNDialog::~MNDialog() = default;

void MNDialog::setupDialog(bool withStyleHelper)
{
    // Dialogs with a maximise button are not capped. Width and height are judged separately: 1920
    // by 1040 available gives 1890 by 1010, while 760 by 1040 gives 770 by 1010.
    if (!(windowFlags() & Qt::WindowMaximizeButtonHint)) {
        if (const QScreen *s = screen()) {
            const QRect available = s->availableGeometry();
            const int width = available.width() < 800 ? 770 : available.width() - 30;
            const int height = available.height() < 600 ? 570 : available.height() - 30;
            setMaximumSize(width, height);
        }
    }
    if (withStyleHelper && !m_styleHelper)
        m_styleHelper = new MNStyleHelper(this);
    m_setUp = true;
}

QString MNDialog::helpPage() const
{
    return QString();
}

void MNDialog::reject()
{
    // Only answer 0, Discard, lets the dialog close; any other keeps it open with its changes.
    if (m_modified
        && showConfigurableWarning(userSettings(), QStringLiteral("warning/discard_changes"),
                                   tr("Discard changes?"), tr("Discard"), tr("Cancel"))
            != 0) {
        return;
    }
    QDialog::reject();
}

void MNDialog::help()
{
    // Showing helpPage() is the help window's job; the application shell
    // attaches it.
}

MNStyleHelper::MNStyleHelper(QWidget *widget) : QObject(widget) { }

MNStyleHelper::~MNStyleHelper() = default;
