// The grid of the custom fields dialog: one row per field with the editors
// its type needs, new indexes that never reuse a deleted one, and the rows
// read back for the dialog. The grid never touches the plan.
#pragma once

#include "mncustomfieldsedit.h"
#include "mntablewidget.h"

#include <QStringList>
#include <QVariant>

class MNCustomGuestField;

class MNCustomFieldsTable : public MNTableWidget
{
    Q_OBJECT
public:
    explicit MNCustomFieldsTable(QWidget *parent);
    ~MNCustomFieldsTable() override;

    void setField(int row, const MNCustomGuestField &field, bool isNew);
    void setDefaultValueCell(int row, const QVariant &value);
    // For an import: a new field, or values appended to a Selection row.
    void appendField(int type, const QString &name, const QStringList &values,
                     const QString &defaultText);
    void appendAllowedValues(int row, const QStringList &values);

    int fieldType(int row) const;
    QString fieldName(int row) const;
    QStringList allowedValues(int row) const;
    QVariant defaultValue(int row) const;
    QString fieldNotes(int row) const;
    int fieldIndex(int row) const;
    MNCustomFieldRow fieldRow(int row) const;
    QList<MNCustomFieldRow> fieldRows() const;
    int highestIndex() const;
    bool selectionsChanged() const { return m_selectionsChanged; }
    void setFirstNewIndex(int n) { m_firstNewIndex = n; }

public slots:
    void add() override;

protected slots:
    void onValueChanged(int row, int col);
    void onTypeComboChanged();
    void onAllowedChanged();

private:
    enum Column { IndexColumn, NameColumn, TypeColumn, AllowedColumn, DefaultColumn, NotesColumn };

    int newIndex() const;
    bool isNewRow(int row) const;
    void resetValueCells(int row, int type);
    void placeAllowedValuesEditor(int row, const QStringList &values);
    void refreshDefaultChoices(int row);
    int rowOfCellWidget(const QObject *widget, int column) const;

    QStringList m_typeNames;
    QStringList m_newSelectionValues;
    bool m_selectionsChanged = false;
    int m_firstNewIndex = 0;
};
