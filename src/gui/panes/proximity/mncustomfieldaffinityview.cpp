/*
 * Sets a weighting box and a bulk-edit button above the level grid of one custom field. A change
 * of the weighting only restarts a short timer; when that runs out, onWeightingChanged stores the
 * value in the plan and has it rescored. The bulk edit runs in the shell's dialog, after which the
 * grid is repainted. The field is known by its index, which is checked again before each later use
 * here.
 */
#include "mncustomfieldaffinityview.h"

#include "mncustomfieldaffinitytable.h"
#include "mndocument.h"
#include "mnguestproperty.h"
#include "mnshellservices.h"

#include <QBoxLayout>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>

MNCustomFieldAffinityView::MNCustomFieldAffinityView(QWidget *parent, MNDocument *document,
                                                     int fieldIndex)
    : QWidget(parent), m_document(document), m_fieldIndex(fieldIndex)
{
    // The document must not be null. An index that fits no field still builds the page, with
    // weighting 1.0, no bulk-edit button and an empty grid.
    const bool known = fieldIndex >= 0 && fieldIndex < document->customFields().size();
    const MNCustomGuestField *field = known ? &document->customField(fieldIndex) : nullptr;
    if (field) {
        m_fieldName = field->name();
        m_fieldChoice = MNPropertyChoice::field(*field);
    }

    auto *label = new QLabel(tr("Weighting:"), this);
    m_weighting = new QDoubleSpinBox(this);
    m_weighting->setObjectName(QStringLiteral("m_weightingSpinBox"));
    label->setBuddy(m_weighting);
    m_weighting->setDecimals(1);
    // Set before the value, which is clamped to it: a stored weighting of 12 shows as 10.0.
    m_weighting->setRange(0.1, 10.0);
    m_weighting->setSingleStep(0.1);
    m_weighting->setValue(field ? field->weighting() : 1.0);
    m_weighting->setToolTip(
            tr("The weighting factor to use in auto assign.\nE.g. a weighting factor of 0.5 "
               "means to multiply all scores for this custom proximity by 0.5.\nThis can be "
               "useful for setting different relative importances for different custom field "
               "proximities."));
    m_weightingTimer = new QTimer(this);
    m_weightingTimer->setSingleShot(true);
    m_weightingTimer->setInterval(100);
    connect(m_weightingTimer, &QTimer::timeout, this,
            &MNCustomFieldAffinityView::onWeightingChanged);
    // Connected after the first setValue, so that building the page does not start the timer.
    connect(m_weighting, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &MNCustomFieldAffinityView::onWeightingChangedAsynch);

    m_bulkEditButton = new QPushButton(tr("Bulk Edit..."), this);
    m_bulkEditButton->setObjectName(QStringLiteral("m_bulkEditButton"));
    m_bulkEditButton->setToolTip(tr("Edit multiple cells below in a single operation."));
    connect(m_bulkEditButton, &QPushButton::clicked, this,
            &MNCustomFieldAffinityView::onBulkEditClicked);
    // Only fields with a list of allowed values offer the bulk edit; the grid of a Yes/No field
    // has just four cells.
    m_bulkEditButton->setVisible(field && field->type() == MNGuestProperty::Selection);

    m_table = new MNCustomFieldAffinityTable(this, document, fieldIndex);

    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_weighting);
    row->addWidget(m_bulkEditButton);
    row->addItem(new QSpacerItem(100, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(row);
    layout->addWidget(m_table);
    m_table->setFocus();
}

void MNCustomFieldAffinityView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    MNShellServices *shell = shellServices();
    // Asked at every show, since the page may be built before the shell can offer the dialog.
    m_bulkEditButton->setEnabled(shell
                                 && shell->isDialogAvailable(MNShellDialog::BulkEditProximities));
}

void MNCustomFieldAffinityView::onWeightingChangedAsynch()
{
    // Starting a running timer begins its 100 ms anew: steps at 0, 60 and 120 ms lead to one
    // rescore, at 220 ms.
    m_weightingTimer->start();
}

void MNCustomFieldAffinityView::onWeightingChanged()
{
    // The field may have been removed while the timer ran, so the index is checked before use.
    if (m_fieldIndex < 0 || m_fieldIndex >= m_document->customFields().size())
        return;
    const double weighting = m_weighting->value();
    // A weighting moved from 1.0 to 1.1 and back before the timer runs out ends here, without a
    // rescore.
    if (qFuzzyCompare(m_document->customField(m_fieldIndex).weighting(), weighting))
        return;
    // No undo step: the weighting is a tuning of the search.
    m_document->modifiableCustomField(m_fieldIndex).setWeighting(weighting);
    // Follows the store, so that the scores are worked out with the new weighting.
    m_document->customFieldProximitiesChanged();
}

void MNCustomFieldAffinityView::onBulkEditClicked()
{
    MNShellServices *shell = shellServices();
    // Without a shell, or when the dialog reports false, the grid is left as it is.
    if (!shell || !shell->runBulkEditProximities(this, m_document, m_fieldIndex))
        return;
    // The bulk edit can change many cells at once, so all are repainted; the labels stay.
    m_table->updateCells(-1, -1);
}
