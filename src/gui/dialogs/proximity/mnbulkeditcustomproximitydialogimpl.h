// Bulk Edit Custom Proximity: one level for many cells of a Selection
// field's value grid in one step.
#pragma once

#include "mndialog.h"

#include <memory>

class MNDocument;

namespace Ui {
class MNBulkEditCustomProximityDialog;
}

class MNBulkEditCustomProximityDialogImpl : public MNDialog
{
    Q_OBJECT
public:
    // fieldIndex: the field's position among the plan's custom fields.
    MNBulkEditCustomProximityDialogImpl(QWidget *parent, MNDocument *document, int fieldIndex);
    ~MNBulkEditCustomProximityDialogImpl() override;

    Ui::MNBulkEditCustomProximityDialog *form() const { return m_ui.get(); }
    QString helpPage() const override;

public slots:
    void accept() override;

protected slots:
    void onComboChanged();

private:
    MNDocument *m_document;
    int m_fieldIndex;
    std::unique_ptr<Ui::MNBulkEditCustomProximityDialog> m_ui;
};
