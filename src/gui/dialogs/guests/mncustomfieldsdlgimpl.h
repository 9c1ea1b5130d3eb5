// The "Custom Fields" dialog: the plan's custom guest fields edited in a
// grid and, on OK, checked as a whole and then applied as one undo step.
#pragma once

#include "mndialog.h"

#include <QStringList>

class MNCustomFieldsTable;
class MNDocument;
class MNToolButton;
class QDialogButtonBox;

class MNCustomFieldsDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // Without mayEdit (the guest import) no row can be added, deleted or moved.
    MNCustomFieldsDlgImpl(QWidget *parent, MNDocument *document, bool mayEdit);
    ~MNCustomFieldsDlgImpl() override;

    QString helpPage() const override;
    void addField(int type, const QString &name, const QStringList &values,
                  const QString &defaultText);
    void appendAllowedValues(const QString &name, const QStringList &values);

    MNCustomFieldsTable *table() const { return m_table; }

public slots:
    void accept() override;
    void add();
    void tableSelectionChanged();

private:
    MNDocument *m_document;
    bool m_mayEdit;
    MNCustomFieldsTable *m_table;
    MNToolButton *m_addButton;
    MNToolButton *m_deleteButton;
    MNToolButton *m_upButton;
    MNToolButton *m_downButton;
    QDialogButtonBox *m_buttonBox;
};
