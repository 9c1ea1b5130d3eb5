// Bulk Edit Proximity: one level for many guest pairs in one step. The count
// shown while choosing and the change on OK are one document rule.
#pragma once

#include "mndialog.h"

#include <memory>

class MNDocument;
class QComboBox;

namespace Ui {
class MNBulkEditProximityDialog;
}

// The "with" and "to" lists of both bulk edits: the six levels in display
// order, and "Any" last in the "with" list.
void fillBulkEditLevelCombos(QComboBox *withCombo, QComboBox *toCombo);
// Selects a stored level (-1 "Any" in the "with" list); an unknown value
// leaves the list without a current row.
void selectBulkEditLevel(QComboBox *combo, int level, bool withAny);
// Reads the choice back: any, and the from and to levels.
void bulkEditLevels(const QComboBox *withCombo, const QComboBox *toCombo, bool *any, int *from,
                    int *to);

class MNBulkEditProximityDialogImpl : public MNDialog
{
    Q_OBJECT
public:
    MNBulkEditProximityDialogImpl(QWidget *parent, MNDocument *document);
    ~MNBulkEditProximityDialogImpl() override;

    Ui::MNBulkEditProximityDialog *form() const { return m_ui.get(); }
    QString helpPage() const override;

public slots:
    void accept() override;

protected slots:
    void onComboChanged();

private:
    MNDocument *m_document;
    std::unique_ptr<Ui::MNBulkEditProximityDialog> m_ui;
};
