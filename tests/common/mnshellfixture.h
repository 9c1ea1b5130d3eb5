// One way for tests to run the main window: a temporary home (the window
// creates the product folders in the user's documents), a fresh settings
// store with a quiet start-up (no getting-started page, no recent plans
// dialog, no backup check), and a recorder that answers every message box.
// Build it in init() and drop it in cleanup(): it drops the window first and
// takes back every hook the shell offers tests.
#pragma once

#include "mntestsupport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class MNDocument;
class MNMainWinImpl;
class MNUserSettings;
struct MNMessageBoxRequest;

// HOME and the XDG folders point into a temporary folder for the life of the
// object; the previous values come back after.
class MNTestHome
{
public:
    MNTestHome();
    ~MNTestHome();
    MNTestHome(const MNTestHome &) = delete;
    MNTestHome &operator=(const MNTestHome &) = delete;

    QString path() const { return m_dir.path(); }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
    QList<QPair<QByteArray, QByteArray>> m_previous;
};

// Every message box asked for, in order, answered by the button chosen.
class MNMessageLog
{
public:
    MNMessageLog();
    ~MNMessageLog();
    MNMessageLog(const MNMessageLog &) = delete;
    MNMessageLog &operator=(const MNMessageLog &) = delete;

    struct Entry
    {
        int icon = 0;
        QString title;
        QString text;
        QStringList buttons; // without the empty ones
    };
    QList<Entry> entries;

    // The texts only.
    QStringList texts() const;
    // "text|button|button", empty buttons left out.
    QStringList withButtons() const;
    // "icon|text|button|button".
    QStringList withIcons() const;
    void clear() { entries.clear(); }

    // The button (by its text) to press from now on; the first when the box
    // has no such button or none is set.
    void answerWith(const QString &button) { m_answer = button; }
    // The button (by its index) to press from now on.
    void answerWithButton(int index)
    {
        m_answerBy = [index](const MNMessageBoxRequest &) { return index; };
    }
    // Decides each answer instead: the button's index, or -1 to leave the box
    // as the function left it.
    void answerBy(std::function<int(const MNMessageBoxRequest &)> answer)
    {
        m_answerBy = std::move(answer);
    }

private:
    QString m_answer;
    std::function<int(const MNMessageBoxRequest &)> m_answerBy;
};

class MNShellFixture
{
public:
    MNShellFixture();
    ~MNShellFixture();
    MNShellFixture(const MNShellFixture &) = delete;
    MNShellFixture &operator=(const MNShellFixture &) = delete;

    MNUserSettings *settings() const { return m_settings.store(); }
    QString homePath() const { return m_home.path(); }
    // The folder of the settings store.
    QString settingsDir() const { return m_settings.dir(); }
    MNMessageLog &messages() { return m_messages; }
    // The web addresses handed to the desktop, in order.
    const QStringList &openedAddresses() const { return m_openedAddresses; }
    // Files and folders handed to the desktop.
    const QStringList &openedFiles() const { return m_openedFiles; }

    // The window, built and set up on first use.
    MNMainWinImpl *window();
    MNDocument *document();
    // A window of its own, set up, for tests that need several or build one
    // after changing the settings.
    static std::unique_ptr<MNMainWinImpl> newWindow();
    // Drops the window (window() builds a new one).
    void closeWindow();

private:
    MNTestHome m_home;
    MNTestSettings m_settings;
    MNMessageLog m_messages;
    QStringList m_openedAddresses;
    QStringList m_openedFiles;
    std::unique_ptr<MNMainWinImpl> m_window;
};
