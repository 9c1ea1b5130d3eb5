// Searches a folder tree for plans, templates or backups and opens the one the
// user picks. The search runs on the GUI thread and lets events through once
// per folder, so it can be stopped.
#pragma once

#include "mndialog.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

namespace Ui {
class MNFindPlansDlg;
}

class MNFindPlansDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // In backups mode the backup folder is searched at once, newest backup
    // first. plansFolder is the folder plans were last opened from; empty when
    // there is none.
    MNFindPlansDlgImpl(QWidget *parent, bool backupsMode, const QString &plansFolder = QString());
    ~MNFindPlansDlgImpl() override;

    bool isSearching() const { return m_searching; }
    // The full path of the selected file; empty without a selection.
    QString selectedPath() const;
    bool openReadOnly() const;
    // The folder of the plan opened, once the dialog was accepted; else the
    // folder given.
    QString plansFolder() const { return m_plansFolder; }

    void searchFolder(const QString &folder, const QString &suffix, bool includeSubFolders);

    // Folders a walk never enters: the mount points of kernel and memory file
    // systems in a table in the form of /proc/self/mounts, and the usual
    // places of such systems.
    static QStringList pseudoFileSystemFolders(const QByteArray &mountTable);

    QString helpPage() const override;

public slots:
    void find();
    void findFinished();
    void selectionChanged();
    void browseDirs();
    void accept() override;
    void reject() override;

private:
    void addResult(const QString &path);
    // False when the folder was walked already in this search (a folder
    // mounted inside itself).
    bool markVisited(const QString &folder);

    std::unique_ptr<Ui::MNFindPlansDlg> m_ui;
    bool m_searching = false;
    int m_folderCount = 0;
    // An open asked for while the walk was still on the stack.
    bool m_acceptPending = false;
    QString m_plansFolder;
    QSet<QString> m_skippedFolders;
    QSet<std::pair<quint64, quint64>> m_visited;
};
