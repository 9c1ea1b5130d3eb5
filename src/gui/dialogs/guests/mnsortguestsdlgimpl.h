// The "Multi-Level Sort" dialog of the guests list: up to five sort levels,
// no column used twice. It changes nothing in the plan.
#pragma once

#include "mndialog.h"

#include <QList>
#include <QPair>
#include <QStringList>

class MNDocument;
class MNSortGuestsTable;
class MNToolButton;
class QDialogButtonBox;
class QLabel;

class MNSortGuestsDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    MNSortGuestsDlgImpl(QWidget *parent, MNDocument *document, const QStringList &columnNames,
                        const QList<QPair<int, int>> &levels);
    ~MNSortGuestsDlgImpl() override;

    QString helpPage() const override;
    QList<QPair<int, int>> sortLevels() const;

    MNSortGuestsTable *m_table;
    MNToolButton *m_addButton;
    MNToolButton *m_deleteButton;
    MNToolButton *m_upButton;
    MNToolButton *m_downButton;
    QLabel *m_hintLabel;
    QDialogButtonBox *m_buttonBox;

public slots:
    void selectionChanged();
    void updateHintText();
    void accept() override;

private:
    MNDocument *m_document;
};
