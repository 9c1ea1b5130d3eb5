// Shared fixtures for the test executables.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class MNUserSettings;
class QAction;
class QObject;
class QTreeView;

// Points the process's settings store at a fresh ini file in a temporary
// folder for the life of the object, so no test touches the user's store.
class MNTestSettings
{
public:
    MNTestSettings();
    ~MNTestSettings();
    MNTestSettings(const MNTestSettings &) = delete;
    MNTestSettings &operator=(const MNTestSettings &) = delete;

    MNUserSettings *store() const { return m_store; }
    QString iniPath() const;
    QString dir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    MNUserSettings *m_store = nullptr;
    MNUserSettings *m_previous = nullptr;
};

// Absolute path of a fixture in tests/data.
QString testDataPath(const QString &name);

// A PNG of width x height pixels as far as its header goes, with the
// checksums it needs: what a picture too large to decode tells before it is
// decoded.
QByteArray pngHeaderOnly(quint32 width, quint32 height);

// The window's action of that object name ("m_editUndoAction"); null when it
// has none.
QAction *windowAction(const QObject *window, const char *name);

// A left click on the header of the list's column, scrolled into sight
// first, as the user sorts by it.
void clickHeader(QTreeView *list, int column);

class MNDocument;
// The plan as it is now is the one last saved: its history (one is made for
// a plan that has none) derives the mark from here.
void markPlanSaved(MNDocument *plan);
// The plan's file holds something else: the plan is marked until saved.
void markPlanChanged(MNDocument *plan);
template<class Pointer>
void markPlanSaved(const Pointer &plan)
{
    markPlanSaved(&*plan);
}
template<class Pointer>
void markPlanChanged(const Pointer &plan)
{
    markPlanChanged(&*plan);
}
