// The proximity grid of one custom field's values: row i and column i stand
// for value i (for Yes/No "No" then "Yes", for Selection the allowed values
// in order), and a cell holds the level wished between guests with those
// values. The custom-field pages and the bulk proximity editor embed it.
#pragma once

#include "mnaffinitytable.h"

class MNCustomGuestField;
class MNDocument;
class QMouseEvent;

class MNCustomFieldAffinityTable : public MNAffinityTable
{
    Q_OBJECT
public:
    // The field is named by its position in the plan's list and looked up
    // on every use: undo and field edits replace the fields wholesale.
    MNCustomFieldAffinityTable(QWidget *parent, MNDocument *document, int fieldIndex);

    MNDocument *document() const { return m_document; }
    int fieldIndex() const { return m_fieldIndex; }
    // The field as the plan holds it now; null when the plan has no such
    // field or it keeps no levels.
    const MNCustomGuestField *field() const;
    // The headers of the field: "No", "Yes" or the allowed values; none for
    // a field without levels.
    static QStringList valueLabels(const MNCustomGuestField &field);

    // Labels the rows and columns from the field as it is now and repaints.
    void rebuild();

    int proximityAt(int row, int column) const override;
    // An undo step, the level stored, both cells repainted and the plan
    // rescored; nothing when the cell holds that level already.
    void setProximityAt(int row, int column, int level) override;

public slots:
    // The grid is no pane: commands that act on the current pane find none.
    void onHeaderClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    MNDocument *const m_document;
    const int m_fieldIndex;
};
