/*
 * Changes the proximity level of many guest pairs at once, and holds the level list helpers that
 * the custom field dialog uses too. The user picks which guests, the level to replace and the new
 * level; each pick makes the document count the affected pairs, and accept repeats the call to
 * change them. The level lists work by row position: filling, selecting and reading back must
 * agree on the display order and on "Any" being the last row of the "with" list.
 */
#include "mnbulkeditproximitydialogimpl.h"

#include "mncursors.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnshellservices.h"
#include "mnusersettings.h"
#include "ui_mnbulkeditproximitydialog.h"

#include <QPushButton>

// Both lists get the levels in the same order, so a row means the same level in each. "Any" is
// added after the loop because the other two helpers find it as the last row; a row added behind
// it would be taken for "Any".
void fillBulkEditLevelCombos(QComboBox *withCombo, QComboBox *toCombo)
{
    for (int level : MNGuest::proximityOrder()) {
        const QIcon icon(MNGuest::proximityIcon(level, true));
        withCombo->addItem(icon, MNGuest::proximityName(level), level);
        toCombo->addItem(icon, MNGuest::proximityName(level), level);
    }
    withCombo->addItem(QIcon(QStringLiteral(":/pngs/blank_32.png")),
                       QCoreApplication::translate("MNBulkEditProximityDialogImpl", "Any"), -1);
}

// Levels are not row numbers, so the level is translated to its place in the display order.
// Without withAny, -1 gets no special treatment and goes through the same translation as other
// values.
void selectBulkEditLevel(QComboBox *combo, int level, bool withAny)
{
    if (withAny && level == -1) {
        combo->setCurrentIndex(combo->count() - 1);
        return;
    }
    const int row = MNGuest::proximityToIndex(level);
    combo->setCurrentIndex(row);
}

// With six levels and "Any" the "with" list has 7 rows, so row 6 is "Any" and rows 0 to 5 are
// levels. For "Any", from is set to Neutral only to hold a defined value. Callers must check for
// blank lists themselves, as a row of -1 is passed on for translation.
void bulkEditLevels(const QComboBox *withCombo, const QComboBox *toCombo, bool *any, int *from,
                    int *to)
{
    *any = withCombo->currentIndex() == withCombo->count() - 1;
    *from = *any ? MNGuest::Neutral : MNGuest::proximityFromIndex(withCombo->currentIndex());
    *to = MNGuest::proximityFromIndex(toCombo->currentIndex());
}

// The scope list has to be complete before the stored scope is restored, since its length depends
// on the plan. Signals are connected after the restoring, so the first count is made once, by the
// direct call.
MNBulkEditProximityDialogImpl::MNBulkEditProximityDialogImpl(QWidget *parent,
                                                             MNDocument *document)
    : MNDialog(parent), m_document(document), m_ui(std::make_unique<Ui::MNBulkEditProximityDialog>())
{
    m_ui->setupUi(this);
    setupDialog(true);

    // The row number is handed to the document as the scope, so this order is part of the call.
    // The optional section entry comes last so that the others keep their numbers.
    m_ui->m_forCombo->addItem(tr("All guests"));
    m_ui->m_forCombo->addItem(tr("Guests in same group"));
    m_ui->m_forCombo->addItem(tr("Guests seated next to each other"));
    m_ui->m_forCombo->addItem(tr("Guests seated at same table"));
    // Sections exist only on E-shaped tables.
    if (!m_document->tablesOfShape(12).isEmpty())
        m_ui->m_forCombo->addItem(tr("Guests seated at same table section"));
    fillBulkEditLevelCombos(m_ui->m_withCombo, m_ui->m_toCombo);

    MNUserSettings *settings = userSettings();
    // The stored scope may come from a plan with more entries. A stored 4 (same table section) in
    // a plan with only 4 entries is cut to 3, same table; a negative value leaves the list blank.
    const int scope = settings->bulkEditFor();
    if (scope >= 0)
        m_ui->m_forCombo->setCurrentIndex(qMin(scope, m_ui->m_forCombo->count() - 1));
    else
        m_ui->m_forCombo->setCurrentIndex(-1);
    selectBulkEditLevel(m_ui->m_withCombo, settings->bulkEditWith(), true);
    selectBulkEditLevel(m_ui->m_toCombo, settings->bulkEditTo(), false);
    onComboChanged();

    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this,
            &MNBulkEditProximityDialogImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNDialog::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    for (QComboBox *combo : { m_ui->m_forCombo, m_ui->m_withCombo, m_ui->m_toCombo })
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &MNBulkEditProximityDialogImpl::onComboChanged);
    adjustSize();
}

// Needs the complete form class, which the header only forward-declares.
MNBulkEditProximityDialogImpl::~MNBulkEditProximityDialogImpl() = default;

QString MNBulkEditProximityDialogImpl::helpPage() const
{
    return QStringLiteral("Bulk_edit_proximity_window.htm");
}

// Guests and pairs stay 0 when a list is blank, so the text reports nothing to change and OK is
// disabled.
void MNBulkEditProximityDialogImpl::onComboChanged()
{
    MNBusyCursor busy;
    bool any = false;
    int from = 0;
    int to = 0;
    bulkEditLevels(m_ui->m_withCombo, m_ui->m_toCombo, &any, &from, &to);
    int guests = 0;
    int pairs = 0;
    const bool valid = m_ui->m_forCombo->currentIndex() >= 0
            && m_ui->m_withCombo->currentIndex() >= 0 && m_ui->m_toCombo->currentIndex() >= 0;
    if (valid)
        m_document->bulkEditProximities(m_ui->m_forCombo->currentIndex(), any, from, to, false,
                                        true, &guests, &pairs);
    const QString changed = pairs == 1 ? tr("1 proximity will be changed")
                                       : tr("%1 proximities will be changed").arg(pairs);
    // The sentence is built from two counts with their own singular forms: 1 pair and 2 guests
    // give "1 proximity will be changed for 2 guests".
    m_ui->m_feedbackLabel->setText(guests == 1 ? tr("%1 for 1 guest").arg(changed)
                                               : tr("%1 for %2 guests").arg(changed).arg(guests));
    m_ui->m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(pairs > 0);
}

// Relies on OK being enabled only after a count above 0, which means that all three lists have a
// row. The checkpoint is taken before the levels change.
void MNBulkEditProximityDialogImpl::accept()
{
    {
        MNBusyCursor busy;
        if (MNShellServices *shell = shellServices())
            shell->addUndoCheckpointFor(m_document, tr("Bulk edit proximity"));
        bool any = false;
        int from = 0;
        int to = 0;
        bulkEditLevels(m_ui->m_withCombo, m_ui->m_toCombo, &any, &from, &to);
        const int scope = m_ui->m_forCombo->currentIndex();
        // The count in onComboChanged passes these two flags the other way round, false then true.
        // No counts are wanted here, hence the null pointers.
        m_document->bulkEditProximities(scope, any, from, to, true, false, nullptr, nullptr);
        MNUserSettings *settings = userSettings();
        settings->setBulkEditFor(scope);
        // Stored as -1 for "Any", so that the next opening selects that row and not the filler
        // level in from.
        settings->setBulkEditWith(any ? -1 : from);
        settings->setBulkEditTo(to);
    }
    QDialog::accept();
}
