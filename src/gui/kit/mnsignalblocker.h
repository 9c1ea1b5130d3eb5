// Scope guards for filling widgets programmatically: one silences signals,
// the other stops painting until the bulk change is done.
#pragma once

#include <QList>
#include <QPointer>

class QObject;
class QWidget;

// Blocks the signals of the objects added to it and unblocks them when it
// ends. An object already blocked by someone else is left to them, so nested
// blockers unblock only at the outermost one.
class MNSignalBlocker
{
public:
    MNSignalBlocker();
    explicit MNSignalBlocker(QObject *object);
    ~MNSignalBlocker();
    MNSignalBlocker(const MNSignalBlocker &) = delete;
    MNSignalBlocker &operator=(const MNSignalBlocker &) = delete;

    // Returns the blocker so that additions can be chained.
    MNSignalBlocker &add(QObject *object);

private:
    // Guarded: an object destroyed before the blocker ends is skipped.
    QList<QPointer<QObject>> m_blocked;
};

// Turns a widget's updates off for its lifetime, unless they already were off.
class MNUpdatesDisabler
{
public:
    explicit MNUpdatesDisabler(QWidget *widget);
    ~MNUpdatesDisabler();
    MNUpdatesDisabler(const MNUpdatesDisabler &) = delete;
    MNUpdatesDisabler &operator=(const MNUpdatesDisabler &) = delete;

private:
    QPointer<QWidget> m_widget;
};
