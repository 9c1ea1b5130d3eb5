// The page of one Yes/No or Selection custom field: its weighting in the
// seating score, a bulk edit for Selection fields, and the grid of levels
// between its values. The field is found again by position on every use,
// since undo and field edits replace the plan's fields wholesale.
#pragma once

#include "mnpropertychoice.h"

#include <QWidget>

class MNCustomFieldAffinityTable;
class MNDocument;
class QDoubleSpinBox;
class QPushButton;
class QTimer;

class MNCustomFieldAffinityView : public QWidget
{
    Q_OBJECT
public:
    MNCustomFieldAffinityView(QWidget *parent, MNDocument *document, int fieldIndex);

    MNDocument *document() const { return m_document; }
    int fieldIndex() const { return m_fieldIndex; }
    // The field's name when the page was made (the tab's text).
    QString fieldName() const { return m_fieldName; }
    // The field the page was made for, to find its page again once the
    // pages are made anew.
    MNPropertyChoice fieldChoice() const { return m_fieldChoice; }
    MNCustomFieldAffinityTable *table() const { return m_table; }
    QDoubleSpinBox *weightingSpinBox() const { return m_weighting; }
    QPushButton *bulkEditButton() const { return m_bulkEditButton; }

public slots:
    void onWeightingChanged();
    void onWeightingChangedAsynch();
    void onBulkEditClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    MNDocument *const m_document;
    const int m_fieldIndex;
    QString m_fieldName;
    MNPropertyChoice m_fieldChoice;
    MNCustomFieldAffinityTable *m_table = nullptr;
    QDoubleSpinBox *m_weighting = nullptr;
    QPushButton *m_bulkEditButton = nullptr;
    // One restartable timer: a run of spin clicks gives one rescore.
    QTimer *m_weightingTimer = nullptr;
};
