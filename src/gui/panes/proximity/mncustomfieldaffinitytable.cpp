/*
 * Shows and edits the levels between the values of one custom field. The document's signals lead
 * to rebuild, which sizes and labels the grid, or to a plain repaint; cells read their level from
 * the field through proximityAt, so the grid keeps no copy. An edit goes through setProximityAt,
 * which takes the undo step, stores, repaints and rescores in that order. Reads go through
 * field(), which looks the field up by index each time.
 */
#include "mncustomfieldaffinitytable.h"

#include "mndocument.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnshellservices.h"

#include <QHeaderView>
#include <QMouseEvent>

MNCustomFieldAffinityTable::MNCustomFieldAffinityTable(QWidget *parent, MNDocument *document,
                                                       int fieldIndex)
    : MNAffinityTable(parent, true), m_document(document), m_fieldIndex(fieldIndex)
{
    setToolTip(tr("<b>Custom field proximity pane</b><br/>Displays proximity settings for a "
                  "custom field. Click on a cell and choose the appropriate proximity for the "
                  "corresponding field values from the drop-down list. Note that the table is "
                  "symmetric, so whatever you set for column A and row B will automatically be "
                  "set for column B and row A. "));
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            &MNCustomFieldAffinityTable::onHeaderClicked);
    connect(verticalHeader(), &QHeaderView::sectionClicked, this,
            &MNCustomFieldAffinityTable::onHeaderClicked);
    if (m_document) {
        // Field edits and undo replace the field this grid shows.
        connect(m_document, &MNDocument::eventEditCustomFields, this,
                &MNCustomFieldAffinityTable::rebuild);
        connect(m_document, &MNDocument::eventRefresh, this, &MNCustomFieldAffinityTable::rebuild);
        connect(m_document, &MNDocument::eventClear, this, &MNCustomFieldAffinityTable::rebuild);
        // A changed level leaves the labels as they are, so repainting is enough; -1, -1 stands
        // for the whole grid.
        connect(m_document, &MNDocument::eventEditCustomAffinity, this,
                [this] { updateCells(-1, -1); });
    }
    rebuild();
}

// The pointer leads into the document's current list, so ask again after any edit instead of
// keeping it. With three fields, indexes 0 to 2 pass the check.
const MNCustomGuestField *MNCustomFieldAffinityTable::field() const
{
    if (!m_document || m_fieldIndex < 0 || m_fieldIndex >= m_document->customFields().size())
        return nullptr;
    const MNCustomGuestField &field = m_document->customField(m_fieldIndex);
    return field.supportsAffinities() ? &field : nullptr;
}

QStringList MNCustomFieldAffinityTable::valueLabels(const MNCustomGuestField &field)
{
    // The position of a label is the index its level is stored under, so No must stay 0 and Yes 1.
    switch (field.type()) {
    case MNGuestProperty::YesNo:
        return { tr("No"), tr("Yes") };
    case MNGuestProperty::Selection:
        return field.allowedValues();
    default:
        return {};
    }
}

void MNCustomFieldAffinityTable::rebuild()
{
    const MNCustomGuestField *shown = field();
    const QStringList labels = shown ? valueLabels(*shown) : QStringList();
    // The counts go first, because labels can only be given to sections that exist. A Yes/No field
    // makes a 2 by 2 grid, a missing field an empty one.
    setRowCount(int(labels.size()));
    setColumnCount(int(labels.size()));
    setHorizontalHeaderLabels(labels);
    setVerticalHeaderLabels(labels);
    updateCells(-1, -1);
}

int MNCustomFieldAffinityTable::proximityAt(int row, int column) const
{
    const MNCustomGuestField *shown = field();
    return shown ? shown->affinity(row, column) : int(MNGuest::Neutral);
}

void MNCustomFieldAffinityTable::setProximityAt(int row, int column, int level)
{
    // Walking the grid commits every editor it leaves: an unchanged level
    // must not cost an undo step or a rescore.
    if (!field() || level == proximityAt(row, column))
        return;
    MNShellServices *shell = shellServices();
    // Taken before the level is stored, so that undo returns to the old one.
    if (shell)
        shell->addUndoCheckpointFor(m_document, tr("Edit custom proximity"));
    m_document->modifiableCustomField(m_fieldIndex).setAffinity(row, column, level);
    updateCells(row, column);
    // The pair (0, 2) also shows at (2, 0), which needs its own repaint; a cell on the diagonal, a
    // value paired with itself, is its own mirror.
    if (row != column)
        updateCells(column, row);
    // Comes after the store so that the rescoring counts the new level.
    m_document->customFieldProximitiesChanged();
    // No command lock ends this path: the edit ends through the check itself.
    if (shell)
        shell->settlePlanChangesFor(m_document);
}

void MNCustomFieldAffinityTable::onHeaderClicked()
{
    if (MNShellServices *shell = shellServices())
        shell->setActiveView(nullptr);
}

void MNCustomFieldAffinityTable::mousePressEvent(QMouseEvent *event)
{
    // The base class handles the click first; then a click in a cell clears the active view just
    // as one on a header does.
    MNAffinityTable::mousePressEvent(event);
    onHeaderClicked();
}
