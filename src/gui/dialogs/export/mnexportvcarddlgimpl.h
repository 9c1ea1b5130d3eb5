// The guests as vCards: the selected or all guests, into one file or one
// file per guest in a folder, in version 2.1 or 3.0.
#pragma once

#include "mndialog.h"

#include <QList>
#include <QString>

#include <memory>

class MNDocument;
class MNGuest;

namespace Ui {
class MNExportVCardDlg;
}

class MNExportVCardDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // selected: the guests chosen in the left pane, possibly none;
    // exportFolder: where the files go at first.
    MNExportVCardDlgImpl(QWidget *parent, MNDocument *document, const QList<MNGuest *> &selected,
                         const QString &exportFolder);
    ~MNExportVCardDlgImpl() override;

    QString helpTopic() const override;
    // The location made absolute, with a trailing separator, native.
    QString exportFolder() const;
    // The file a guest's own card goes to: its name cleaned of separators
    // and control characters, always inside the folder.
    static QString guestFileName(const QString &folder, const MNGuest *guest);

public slots:
    void accept() override;
    void browse();

signals:
    // A folder picked with Browse, for the main window's export folder.
    void exportFolderChosen(const QString &folder);

private:
    std::unique_ptr<Ui::MNExportVCardDlg> m_ui;
    MNDocument *m_document;
    QList<MNGuest *> m_selected;
};
