/*
 * Shows messages and warnings and passes progress on to the shell. The three show...Message
 * functions differ only in the icon they hand to messageBox, which builds the box, runs it and
 * turns the clicked button back into the caller's index. showConfigurableWarning uses a dialog of
 * its own and keeps the user's choice in the settings. Two hooks, shared by the whole program and
 * empty by default, take the place of the modal loops.
 */
#include "mnmessages.h"

#include "mnappinfo.h"
#include "mnconfigurablewarningdlgimpl.h"
#include "mncursors.h"
#include "mnshellservices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QMainWindow>
#include <QWidget>

namespace {

MNMessageBoxTestHook messageBoxTestHook;
MNConfigurableWarningTestHook configurableWarningTestHook;

// First button answers Return, last answers Escape; the roles keep the order
// the caller gave on every platform's button layout.
QMessageBox::ButtonRole roleForButton(int position, int count)
{
    // A lone button is both first and last, so it is dealt with before the position tests. Two
    // buttons get Yes and Reject; three get Yes, No and Reject.
    if (count == 1)
        return QMessageBox::AcceptRole;
    if (position == 0)
        return QMessageBox::YesRole;
    if (position == count - 1)
        return QMessageBox::RejectRole;
    return QMessageBox::NoRole;
}

} // namespace

int messageBox(int icon, const QString &text, const QString &button0, const QString &button1,
               const QString &button2, int escapeButton, int defaultButton)
{
    MNArrowCursor arrow;

    // A box opened from a dialog belongs to that dialog, so that it comes up over it and not
    // behind. During start-up the parent may end up null.
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = mainWindow();

    QMessageBox box(QMessageBox::Icon(icon), productName(), text, QMessageBox::NoButton, parent,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // Left to itself Qt guesses the format, and a file name or other inserted text that looks like
    // markup would be drawn as rich text.
    box.setTextFormat(Qt::PlainText);

    const QStringList texts { button0, button1, button2 };
    // Holds the indices of the non-empty texts. Roles go by position among the shown buttons,
    // while the answer keeps the caller's index: "Yes", "", "Cancel" gives {0, 2}, the roles Yes
    // and Reject, and the answers 0 or 2.
    QList<int> given;
    for (int i = 0; i < texts.size(); ++i) {
        if (!texts.at(i).isEmpty())
            given.append(i);
    }
    QList<QPushButton *> buttons(texts.size(), nullptr);
    for (int k = 0; k < given.size(); ++k) {
        const int i = given.at(k);
        buttons[i] = box.addButton(texts.at(i), roleForButton(k, given.size()));
    }
    // With no texts at all, exec adds an OK button of Qt's own. It matches no entry in buttons, so
    // the answer is 0.
    if (!given.isEmpty()) {
        // An index that is out of range or names an empty text falls back to the first shown
        // button here, and to the last one for Escape below.
        const bool asked =
                defaultButton >= 0 && defaultButton < buttons.size() && buttons.at(defaultButton);
        box.setDefaultButton(buttons.at(asked ? defaultButton : given.constFirst()));
        const bool chosen =
                escapeButton >= 0 && escapeButton < buttons.size() && buttons.at(escapeButton);
        box.setEscapeButton(buttons.at(chosen ? escapeButton : given.constLast()));
    }

    // The hook sees the finished box, defaults included, but the box is never run. Clicking the
    // chosen button records it as clickedButton, so the lookup below works the same either way.
    if (messageBoxTestHook) {
        const MNMessageBoxRequest request { icon, box.windowTitle(), text, texts, &box };
        const int choice = messageBoxTestHook(request);
        if (choice >= 0 && choice < buttons.size() && buttons.at(choice))
            buttons.at(choice)->click();
    } else {
        box.exec();
    }

    // Buttons with equal texts answer as the first of them.
    const QAbstractButton *clicked = box.clickedButton();
    for (int i = 0; i < buttons.size(); ++i) {
        // Entries for empty texts are null. Without the first test, a box in which nothing was
        // clicked would match one of them.
        if (!clicked || buttons.at(i) != clicked)
            continue;
        for (int j = 0; j < i; ++j) {
            if (texts.at(j) == texts.at(i))
                return j;
        }
        return i;
    }
    return 0;
}

int showInformationMessage(const QString &text, const QString &button0, const QString &button1,
                           const QString &button2, int escapeButton, int defaultButton)
{
    MNArrowCursor arrow;
    return messageBox(QMessageBox::Information, text, button0, button1, button2, escapeButton,
                      defaultButton);
}

int showWarningMessage(const QString &text, const QString &button0, const QString &button1,
                       const QString &button2, int escapeButton, int defaultButton)
{
    MNArrowCursor arrow;
    return messageBox(QMessageBox::Warning, text, button0, button1, button2, escapeButton,
                      defaultButton);
}

int showCriticalMessage(const QString &text, const QString &button0, const QString &button1,
                        const QString &button2, int escapeButton, int defaultButton)
{
    MNArrowCursor arrow;
    return messageBox(QMessageBox::Critical, text, button0, button1, button2, escapeButton,
                      defaultButton);
}

int showConfigurableWarning(QSettings *settings, const QString &key, const QString &text,
                            const QString &button1, const QString &button2)
{
    MNArrowCursor arrow;
    // A key not stored yet reads as true, so the warning appears until it is switched off. Without
    // settings it is asked each time and nothing is remembered.
    if (settings && !settings->value(key, true).toBool())
        return 0;

    MNConfigurableWarningDlgImpl dialog(mainWindow());
    dialog.setWindowTitle(productName());
    dialog.setWindowFlags(dialog.windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    // Messages carry names the user typed; show them as typed.
    dialog.messageLabel()->setTextFormat(Qt::PlainText);
    dialog.messageLabel()->setText(text);
    dialog.button1()->setText(button1);
    dialog.button1()->setVisible(!button1.isEmpty());
    dialog.button2()->setText(button2);
    dialog.button2()->setVisible(!button2.isEmpty());
    // The size is taken once the texts and the hidden buttons are settled, then fixed; a text
    // changed later would not enlarge the window.
    dialog.adjustSize();
    dialog.setFixedSize(dialog.sizeHint());

    const int result =
            configurableWarningTestHook ? configurableWarningTestHook(dialog) : dialog.exec();
    // Stored however the dialog ended, so unticking the box counts even when the second button is
    // pressed or the window closed.
    if (settings)
        settings->setValue(key, dialog.showWarningCheckBox()->isChecked());
    return result;
}

QMainWindow *mainWindow()
{
    MNShellServices *shell = shellServices();
    return shell ? shell->shellWindow() : nullptr;
}

void setStatusProgress(int percent)
{
    if (MNShellServices *shell = shellServices())
        shell->setProgressPercent(percent, true);
}

void setStatusProgressRatio(int done, int total)
{
    // Nothing to show of an empty job, and no division by zero.
    if (total <= 0)
        return;
    if (MNShellServices *shell = shellServices())
        shell->setProgress(done, total);
}

QShortcut *addShortcut(QWidget *parent, const QKeySequence &keySequence)
{
    auto *shortcut = new QShortcut(keySequence, parent);
    shortcut->setContext(Qt::WindowShortcut);
    return shortcut;
}

void showShortcutsInContextMenus(QWidget *widget)
{
    if (!widget)
        return;
    const QList<QAction *> actions = widget->actions();
    for (QAction *action : actions) {
        if (action->isSeparator())
            continue;
        // An action that opens a submenu is not marked itself; the call goes down into that menu's
        // own actions instead.
        if (QMenu *menu = action->menu<QMenu *>())
            showShortcutsInContextMenus(menu);
        else
            action->setShortcutVisibleInContextMenu(true);
    }
}

void setMessageBoxTestHook(MNMessageBoxTestHook hook)
{
    // The hook stays in force for all later boxes until replaced; an empty function brings back
    // the real modal box. The hook below works the same way.
    messageBoxTestHook = std::move(hook);
}

void setConfigurableWarningTestHook(MNConfigurableWarningTestHook hook)
{
    configurableWarningTestHook = std::move(hook);
}
