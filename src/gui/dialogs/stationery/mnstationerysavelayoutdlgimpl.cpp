/*
 * Builds a form of one line edit and two editable combos, fills it with the caller's suggestions
 * and keeps OK in step with the texts. Every edit signal leads to updateButtons(), which reads the
 * fields through the same getters that hand the result to the caller. Nothing is written to the
 * library here.
 */
#include "mnstationerysavelayoutdlgimpl.h"

#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mnstationerylayoutlibrary.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Selects the exact, case-sensitive match for given, else the first item, else nothing. With items
// "A" and "B", given "B" selects index 1 and given "C" index 0; an empty list gives -1 and leaves
// the edit text blank.
void fillSaveLayoutCombo(QComboBox *combo, const QStringList &items, const QString &given)
{
    combo->addItems(items);
    const int index = items.indexOf(given);
    combo->setCurrentIndex(index >= 0 ? index : (items.isEmpty() ? -1 : 0));
}

bool isSaveLayoutTextUsable(const QString &text)
{
    // Trimming serves this test only: a text of spaces is refused, but " A " passes and keeps its
    // spaces.
    return !text.trimmed().isEmpty() && MNStationeryLayoutLibrary::isStorableText(text);
}

} // namespace

MNStationerySaveLayoutDlgImpl::MNStationerySaveLayoutDlgImpl(
        QWidget *parent, const QString &name, const QString &manufacturer, const QString &type,
        const QStringList &manufacturers, const QStringList &types)
    : MNDialog(parent)
{
    MNBusyCursor busy;
    setObjectName(QStringLiteral("MNStationerySaveLayoutDlg"));
    setWindowTitle(tr("Save Stationery Layout[*]"));
    setWindowIcon(QIcon(QStringLiteral(":/pngs/stationery_layout_32.png")));
    resize(324, 171);

    // Has no parent yet; addLayout() below passes ownership to the dialog's layout.
    auto *grid = new QGridLayout;
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("m_nameEdit"));
    m_nameEdit->setToolTip(tr("Name for the stationery layout."));
    m_manufacturerCombo = new QComboBox(this);
    m_manufacturerCombo->setObjectName(QStringLiteral("m_manufacturerCombo"));
    m_manufacturerCombo->setEditable(true);
    // Without this, pressing Enter in the combo would add the typed text to its list.
    m_manufacturerCombo->setInsertPolicy(QComboBox::NoInsert);
    m_manufacturerCombo->setToolTip(tr("Manufacturer of the stationery."));
    m_typeCombo = new QComboBox(this);
    m_typeCombo->setObjectName(QStringLiteral("m_typeCombo"));
    m_typeCombo->setEditable(true);
    m_typeCombo->setInsertPolicy(QComboBox::NoInsert);
    m_typeCombo->setToolTip(tr("Type of stationery."));
    const QList<QPair<QString, QWidget *>> rows = { { tr("&Name:"), m_nameEdit },
                                                    { tr("&Manufacturer:"), m_manufacturerCombo },
                                                    { tr("&Type:"), m_typeCombo } };
    for (int row = 0; row < rows.size(); ++row) {
        auto *label = new QLabel(rows.at(row).first, this);
        // The buddy lets the label's mnemonic, such as Alt+N, move focus to its field.
        label->setBuddy(rows.at(row).second);
        grid->addWidget(label, row, 0);
        grid->addWidget(rows.at(row).second, row, 1);
    }
    m_buttonBox = new QDialogButtonBox(
            QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_buttonBox->setObjectName(QStringLiteral("m_buttonBox"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(m_buttonBox);
    setupDialog(true);

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &MNDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &MNDialog::reject);
    connect(m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    connect(m_nameEdit, &QLineEdit::textChanged, this,
            &MNStationerySaveLayoutDlgImpl::updateButtons);
    connect(m_manufacturerCombo, &QComboBox::editTextChanged, this,
            &MNStationerySaveLayoutDlgImpl::updateButtons);
    connect(m_typeCombo, &QComboBox::editTextChanged, this,
            &MNStationerySaveLayoutDlgImpl::updateButtons);

    // Filling the fields can already fire updateButtons(), so all three fields and the button box
    // must exist by now.
    m_nameEdit->setText(name);
    fillSaveLayoutCombo(m_manufacturerCombo, manufacturers, manufacturer);
    fillSaveLayoutCombo(m_typeCombo, types, type);
    // An empty name with two empty lists changes no text and so sends no signal; this call still
    // sets OK.
    updateButtons();
    restoreDialogGeometry(this);
}

MNStationerySaveLayoutDlgImpl::~MNStationerySaveLayoutDlgImpl()
{
    // Runs however the dialog was closed, while the base widget still exists.
    saveWidgetGeometry(this);
}

QString MNStationerySaveLayoutDlgImpl::name() const
{
    return m_nameEdit->text();
}

QString MNStationerySaveLayoutDlgImpl::manufacturer() const
{
    // For an editable combo this is the text in its edit field, whether or not it is in the list.
    return m_manufacturerCombo->currentText();
}

QString MNStationerySaveLayoutDlgImpl::type() const
{
    return m_typeCombo->currentText();
}

QString MNStationerySaveLayoutDlgImpl::helpPage() const
{
    return QStringLiteral("Save_stationery_layout_window.htm");
}

void MNStationerySaveLayoutDlgImpl::updateButtons()
{
    // A library line holds no empty field, no "^" and no line break.
    const bool usable = isSaveLayoutTextUsable(name()) && isSaveLayoutTextUsable(manufacturer())
            && isSaveLayoutTextUsable(type());
    // button() finds OK because the constructor asked for it.
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(usable);
}
