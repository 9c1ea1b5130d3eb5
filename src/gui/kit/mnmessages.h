// How every part of the program talks to the user: message boxes, warnings the
// user can switch off, status-bar progress, and shortcut helpers.
#pragma once

#include <QShortcut>
#include <QString>
#include <QStringList>

#include <functional>

class MNConfigurableWarningDlgImpl;
class QKeySequence;
class QMainWindow;
class QMessageBox;
class QObject;
class QSettings;
class QShortcut;
class QWidget;

// Shows a modal box titled with the product name, with a button for each
// non-empty text; returns the index (0 to 2) of the button clicked. Return
// picks the first button, or the button at defaultButton (0 to 2) when that
// one is shown: a question that may come up while the user is still pressing
// Return for what went before names the harmless answer there. Escape and the
// window's close button pick the last, or the button at escapeButton (0 to 2)
// when that one is shown: a question whose last button destroys something
// names the harmless one there.
// icon is a QMessageBox::Icon value (1 information, 2 warning, 3 critical).
int messageBox(int icon, const QString &text, const QString &button0 = QString(),
               const QString &button1 = QString(), const QString &button2 = QString(),
               int escapeButton = -1, int defaultButton = -1);
int showInformationMessage(const QString &text, const QString &button0 = QString(),
                           const QString &button1 = QString(), const QString &button2 = QString(),
                           int escapeButton = -1, int defaultButton = -1);
int showWarningMessage(const QString &text, const QString &button0 = QString(),
                       const QString &button1 = QString(), const QString &button2 = QString(),
                       int escapeButton = -1, int defaultButton = -1);
int showCriticalMessage(const QString &text, const QString &button0 = QString(),
                        const QString &button1 = QString(), const QString &button2 = QString(),
                        int escapeButton = -1, int defaultButton = -1);

// Asks a question the user may switch off under the boolean key. Returns 0 for
// the first button, 1 for the second (or Escape), -1 when the window was closed,
// and 0 at once when the warning is switched off.
int showConfigurableWarning(QSettings *settings, const QString &key, const QString &text,
                            const QString &button1, const QString &button2 = QString());

// The main window, or null during start-up and shut-down: the parent of
// messages, and the source of the window icon. Everything else a pane or
// dialog needs of the shell goes through shellServices().
QMainWindow *mainWindow();

// Forward progress to the main window's status bar; nothing without one.
void setStatusProgress(int percent);
void setStatusProgressRatio(int done, int total);

// A window-wide shortcut owned by parent.
QShortcut *addShortcut(QWidget *parent, const QKeySequence &keySequence);
// The same, connected to the receiver's slot.
template<typename Receiver, typename Slot>
QShortcut *addShortcut(QWidget *parent, const QKeySequence &keySequence, const Receiver *receiver,
                       Slot slot)
{
    QShortcut *shortcut = addShortcut(parent, keySequence);
    QObject::connect(shortcut, &QShortcut::activated, receiver, slot);
    return shortcut;
}
// Shows the shortcuts of the widget's actions, and of its menus' actions at
// any depth, in context menus too.
void showShortcutsInContextMenus(QWidget *widget);

// Lets tests answer message boxes without a modal loop.
struct MNMessageBoxRequest
{
    int icon = 0;
    QString title;
    QString text;
    QStringList buttons; // the three texts as given, empty ones included
    QMessageBox *box = nullptr;
};
// Returns the index of the button to click, or -1 to leave the box as the hook
// left it (after sending it keys, for instance).
using MNMessageBoxTestHook = std::function<int(const MNMessageBoxRequest &)>;
void setMessageBoxTestHook(MNMessageBoxTestHook hook);

// Runs instead of exec on the filled warning dialog; returns its result.
using MNConfigurableWarningTestHook = std::function<int(MNConfigurableWarningDlgImpl &)>;
void setConfigurableWarningTestHook(MNConfigurableWarningTestHook hook);
