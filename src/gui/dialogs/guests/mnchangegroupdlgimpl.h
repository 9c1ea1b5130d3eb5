// The "Change Group" dialog: moves guests into another existing group, one
// none of them is in yet.
#pragma once

#include "mndialog.h"

#include <QHash>
#include <QList>

class MNDocument;
class MNGroup;
class MNGuest;
class QDialogButtonBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;

class MNChangeGroupDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    MNChangeGroupDlgImpl(QWidget *parent, MNDocument *document, const QList<MNGuest *> &guests);
    ~MNChangeGroupDlgImpl() override;

    QString helpPage() const override;

    QLabel *m_label1;
    QTreeWidget *m_guestsList;
    QLabel *m_label2;
    QListWidget *m_groupBox;
    QLabel *textLabel5;
    QDialogButtonBox *m_buttonBox;

public slots:
    void accept() override;

private:
    MNDocument *m_document;
    QList<MNGuest *> m_guests;
    QList<MNGroup *> m_groups;
    QHash<QListWidgetItem *, MNGroup *> m_groupOfItem;
};
