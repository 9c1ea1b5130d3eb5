/*
 * Edits one property for a list of guests through whichever of six editors suits it. The
 * constructor puts all six into the same grid cell, hidden; setUpEditor() then picks one by
 * property id and type, fills it with the shared value or the marker for differing values, and
 * shows it. From then on the hidden state is what tells editorValue() which editor to read, so no
 * more than one may be shown. accept() refuses the marker and otherwise writes the value to all
 * the guests behind one undo checkpoint.
 */
#include "mnmultieditguestpropertiesdlgimpl.h"

#include "mncursors.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnmessages.h"
#include "mnmultieditrules.h"
#include "mnshellservices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <limits>

namespace {

// The limits are those of a signed 32-bit integer divided by 100: 2147483647 hundredths is
// 21474836.47. The lower one doubles as the position at which the spin box shows the marker.
constexpr double MinCurrencyValue = -21474836.48;
constexpr double MaxCurrencyValue = 21474836.47;

// Tag fields are recognised by type, the four built-in properties by id. setUpEditor() asks this
// first, so for those four ids the type has no say in the choice of editor.
bool usesEditableCombo(int id, int type)
{
    return type == MNGuestProperty::Tags || id == MNGuestProperty::MealId
            || id == MNGuestProperty::SpecialId || id == MNGuestProperty::TitleId
            || id == MNGuestProperty::SuffixId;
}

} // namespace

// The order matters at the end: setUpEditor() needs the widgets and the layout in place, the
// modified flag is cleared after the starting value is in, and the size is fitted once the one
// visible editor is known.
MNMultiEditGuestPropertiesDlgImpl::MNMultiEditGuestPropertiesDlgImpl(QWidget *parent,
                                                                     MNDocument *document,
                                                                     const QList<MNGuest *> &guests,
                                                                     int propertyId)
    : MNDialog(parent), m_document(document), m_guests(guests), m_propertyId(propertyId)
{
    MNBusyCursor busy;
    setObjectName(QStringLiteral("MNMultiEditGuestPropertiesDlg"));
    // Qt shows its modified mark at the "[*]" placeholder once the window is flagged as modified.
    setWindowTitle(tr("Edit Guest Property[*]"));
    resize(310, 274);

    m_guestsLabel = new QLabel(tr("%1 guest(s) selected"), this);
    m_guestsLabel->setObjectName(QStringLiteral("m_guestsLabel"));
    m_guestsLabel->setWordWrap(false);
    m_propertyLabel = new QLabel(tr("Property:"), this);
    m_propertyLabel->setObjectName(QStringLiteral("m_propertyLabel"));
    m_comboBox = new QComboBox(this);
    m_comboBox->setObjectName(QStringLiteral("m_comboBox"));
    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setObjectName(QStringLiteral("m_lineEdit"));
    m_checkBox = new QCheckBox(this);
    m_checkBox->setObjectName(QStringLiteral("m_checkBox"));
    m_textEdit = new QPlainTextEdit(this);
    m_textEdit->setObjectName(QStringLiteral("m_textEdit"));
    // Tab moves on to the next control instead of being typed into the notes.
    m_textEdit->setTabChangesFocus(true);
    m_intSpinBox = new QSpinBox(this);
    m_intSpinBox->setObjectName(QStringLiteral("m_intSpinBox"));
    // The whole int range is allowed. When the guests' values differ, the minimum is borrowed to
    // display the marker.
    m_intSpinBox->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    m_doubleSpinBox = new QDoubleSpinBox(this);
    m_doubleSpinBox->setObjectName(QStringLiteral("m_doubleSpinBox"));
    m_doubleSpinBox->setDecimals(2);
    m_doubleSpinBox->setRange(MinCurrencyValue, MaxCurrencyValue);
    m_buttonBox = new QDialogButtonBox(
            QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_buttonBox->setObjectName(QStringLiteral("m_buttonBox"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_guestsLabel, 0, 0, 1, 2);
    layout->addWidget(m_propertyLabel, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    // One editor shows, beside the label; the others take no room.
    for (QWidget *editor : std::initializer_list<QWidget *> {
                 m_comboBox, m_lineEdit, m_checkBox, m_textEdit, m_intSpinBox, m_doubleSpinBox }) {
        editor->setToolTip(tr("Set new value."));
        // An explicit hide() is what isHidden() reports later, independent of whether the dialog
        // itself is on screen yet.
        editor->hide();
        layout->addWidget(editor, 1, 1);
    }
    layout->setColumnStretch(1, 1);
    // Room for the marker and a value of some length in any editor.
    layout->setColumnMinimumWidth(
            1, fontMetrics().horizontalAdvance(MNMultiEdit::variesMarker() + QString(10, 'x')));
    layout->addWidget(m_buttonBox, 2, 0, 1, 2);
    setupDialog(true);

    connect(m_buttonBox, &QDialogButtonBox::accepted, this,
            &MNMultiEditGuestPropertiesDlgImpl::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &MNDialog::reject);
    connect(m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);

    setUpEditor();
    clearModified();
    // Hidden editors do not count in the layout, so this fits the dialog to the chosen editor and
    // replaces the size set at the top.
    adjustSize();
}

MNMultiEditGuestPropertiesDlgImpl::~MNMultiEditGuestPropertiesDlgImpl() = default;

QString MNMultiEditGuestPropertiesDlgImpl::helpPage() const
{
    return QStringLiteral("Edit_guest_property_window.htm");
}

// Chooses, fills and shows the editor. In each branch the starting value is set before the
// modified lambda is connected, so filling in the editor does not count as an edit.
void MNMultiEditGuestPropertiesDlgImpl::setUpEditor()
{
    const MNGuestProperty *property = m_document->guestPropertyById(m_propertyId);
    // For an unknown property id every editor stays hidden; editorValue() then returns an invalid
    // variant and accept() refuses it.
    if (!property)
        return;
    m_type = property->type();
    m_propertyLabel->setText(tr("%1:").arg(property->name()));
    // The summary supplies both the starting text and the flag that says whether the guests
    // disagree; the branches below rely on m_varies and m_mostCommon being set here.
    const MNMultiEdit::ValueSummary summary =
            MNMultiEdit::summarize(*m_document, m_guests, *property);
    m_mostCommon = summary.mostCommon;
    m_varies = summary.varies;
    m_heldTexts = summary.counts.keys();
    m_guestsLabel->setText(MNMultiEdit::guestsLabel(summary.displayNames));
    const QString marker = MNMultiEdit::variesMarker();
    const auto modified = [this] { setModified(); };

    QWidget *shown = nullptr;
    if (usesEditableCombo(m_propertyId, m_type)) {
        QStringList choices;
        switch (m_propertyId) {
        case MNGuestProperty::SuffixId:
            choices = m_document->suffixChoices(true, true, false, false, false);
            break;
        case MNGuestProperty::TitleId:
            choices = m_document->titleChoices(true, true, false, false, false);
            break;
        case MNGuestProperty::MealId:
            choices = m_document->usedMealValues();
            break;
        case MNGuestProperty::SpecialId:
            choices = m_document->usedSpecialValues();
            break;
        // Only tag fields get here, since the other ids that use this combo box have their own
        // case. If the custom field is not found, the list of choices stays empty.
        default:
            if (const MNCustomGuestField *field = m_document->customFieldById(m_propertyId))
                choices = m_document->usedTagValues(*field);
            break;
        }
        setUpEditableCombo(choices);
        connect(m_comboBox, &QComboBox::editTextChanged, this, modified);
        shown = m_comboBox;
    } else if (m_propertyId == MNGuestProperty::NotesId) {
        m_textEdit->setPlainText(m_varies ? marker : m_mostCommon);
        // With everything selected, the first key typed replaces the old text or the marker as a
        // whole.
        m_textEdit->selectAll();
        connect(m_textEdit, &QPlainTextEdit::textChanged, this, modified);
        shown = m_textEdit;
    } else if (m_type == MNGuestProperty::Selection) {
        if (m_propertyId == MNGuestProperty::RsvpId) {
            // Each item carries its code as data, because editorValue() returns the data and not
            // the translated name.
            for (int code = 0; code <= 5; ++code)
                m_comboBox->addItem(MNGuest::rsvpName(code), code);
        } else if (m_propertyId == MNGuestProperty::GenderId) {
            for (int code = 0; code <= 2; ++code)
                m_comboBox->addItem(MNGuest::genderName(code), code);
        } else if (m_propertyId == MNGuestProperty::AgeId) {
            for (int code = 0; code <= 1; ++code)
                m_comboBox->addItem(MNGuest::ageName(code), code);
        } else {
            const MNCustomGuestField *field = m_document->customFieldById(m_propertyId);
            const QStringList values = field ? field->allowedValues() : QStringList();
            // The data is the index into the allowed values, the same number that the Custom
            // submenu records for such a field.
            for (int i = 0; i < values.size(); ++i)
                m_comboBox->addItem(values.at(i), i);
        }
        const int common = m_varies ? -1 : m_comboBox->findText(m_mostCommon);
        // No shared value to start from (they differ, or none is set): the
        // marker stands until a value is chosen.
        if (common < 0) {
            m_comboBox->addItem(marker, marker);
            m_comboBox->setCurrentIndex(m_comboBox->count() - 1);
        } else {
            m_comboBox->setCurrentIndex(common);
        }
        // activated comes from the user's choice only, so setting the index in code does not mark
        // the dialog as modified.
        connect(m_comboBox, &QComboBox::activated, this, modified);
        shown = m_comboBox;
    } else if (m_type == MNGuestProperty::YesNo) {
        if (m_varies) {
            // The third state stands for differing values. The user can click round to it again,
            // so accept() has to check for it.
            m_checkBox->setTristate(true);
            m_checkBox->setCheckState(Qt::PartiallyChecked);
        } else {
            // The document's own word for yes, as the summary holds it.
            m_checkBox->setChecked(m_mostCommon
                                   == QCoreApplication::translate("MNDocument", "Yes"));
        }
        connect(m_checkBox, &QCheckBox::toggled, this, modified);
        // Qt treats a partially checked box as checked, so going from partial to checked does not
        // emit toggled; stateChanged catches that step.
        connect(m_checkBox, &QCheckBox::stateChanged, this, modified);
        shown = m_checkBox;
    } else if (m_type == MNGuestProperty::Number) {
        // Text that is not a whole number gives 0 here.
        m_variesInt = m_mostCommon.toInt();
        // When values differ, the box sits at its minimum and shows the marker there. The slot is
        // connected after that value is set, so it first runs on the user's first change.
        if (m_varies) {
            m_intSpinBox->setSpecialValueText(marker);
            m_intSpinBox->setValue(m_intSpinBox->minimum());
            connect(m_intSpinBox, &QSpinBox::textChanged, this,
                    &MNMultiEditGuestPropertiesDlgImpl::onVariesIntSpinBoxValueChanged);
        } else {
            m_intSpinBox->setValue(m_variesInt);
        }
        connect(m_intSpinBox, &QSpinBox::valueChanged, this, modified);
        shown = m_intSpinBox;
    } else if (m_type == MNGuestProperty::Currency) {
        m_variesDouble = QLocale::c().toDouble(m_mostCommon);
        // The text is read in C notation first and in the dialog's locale if that gives 0. "12.50"
        // succeeds at once; "12,50" fails in C and becomes 12.5 where the comma is the decimal
        // sign. A real zero is merely read twice.
        if (m_variesDouble == 0)
            m_variesDouble = locale().toDouble(m_mostCommon);
        if (m_varies) {
            m_doubleSpinBox->setSpecialValueText(marker);
            m_doubleSpinBox->setValue(m_doubleSpinBox->minimum());
            connect(m_doubleSpinBox, &QDoubleSpinBox::textChanged, this,
                    &MNMultiEditGuestPropertiesDlgImpl::onVariesDoubleSpinBoxValueChanged);
        } else {
            m_doubleSpinBox->setValue(m_variesDouble);
        }
        connect(m_doubleSpinBox, &QDoubleSpinBox::valueChanged, this, modified);
        shown = m_doubleSpinBox;
    } else {
        // textEdited below reports typing only, so a setText() call never marks the dialog as
        // modified.
        m_lineEdit->setText(m_varies ? marker : m_mostCommon);
        m_lineEdit->selectAll();
        connect(m_lineEdit, &QLineEdit::textEdited, this, modified);
        shown = m_lineEdit;
    }
    // Each branch above has assigned shown, so it cannot be null here.
    shown->show();
    shown->setFocus();
}

void MNMultiEditGuestPropertiesDlgImpl::setUpEditableCombo(const QStringList &choices)
{
    QStringList list = MNMultiEdit::comboChoices(choices, m_heldTexts);
    // The starting text is added if the merged list lacks it, so that the lookup at the end finds
    // an index and does not clear the selection.
    if (!list.contains(m_mostCommon))
        list << m_mostCommon;
    m_comboBox->addItems(list);
    m_comboBox->setEditable(true);
    if (m_varies) {
        const QString marker = MNMultiEdit::variesMarker();
        m_comboBox->addItem(marker, marker);
        // The marker was just appended, so it is the last item, and the box opens on it.
        m_comboBox->setCurrentIndex(m_comboBox->count() - 1);
    } else {
        m_comboBox->setCurrentIndex(m_comboBox->findText(m_mostCommon, Qt::MatchExactly));
    }
}

// Runs once, on the first change away from the marker, and moves the box to the value taken from
// the summary. If that is 2, the first step up shows 2 and not -2147483647.
void MNMultiEditGuestPropertiesDlgImpl::onVariesIntSpinBoxValueChanged()
{
    // Disconnecting comes first because the next two calls can change the text and would otherwise
    // re-enter this slot.
    disconnect(m_intSpinBox, &QSpinBox::textChanged, this,
               &MNMultiEditGuestPropertiesDlgImpl::onVariesIntSpinBoxValueChanged);
    // Clearing the special text also tells editorValue() that the minimum is now an ordinary
    // number.
    m_intSpinBox->setSpecialValueText(QString());
    m_intSpinBox->setValue(m_variesInt);
}

// The currency counterpart of the integer slot, with the same need to disconnect before touching
// the box.
void MNMultiEditGuestPropertiesDlgImpl::onVariesDoubleSpinBoxValueChanged()
{
    disconnect(m_doubleSpinBox, &QDoubleSpinBox::textChanged, this,
               &MNMultiEditGuestPropertiesDlgImpl::onVariesDoubleSpinBoxValueChanged);
    m_doubleSpinBox->setSpecialValueText(QString());
    m_doubleSpinBox->setValue(m_variesDouble);
}

QVariant MNMultiEditGuestPropertiesDlgImpl::editorValue() const
{
    const QString marker = MNMultiEdit::variesMarker();
    if (!m_comboBox->isHidden()) {
        if (m_comboBox->currentText() == marker
            || MNMultiEdit::isVariesMarker(m_comboBox->currentData()))
            return marker;
        if (m_comboBox->isEditable())
            return m_comboBox->currentText();
        // A fixed selection returns the number stored with the item, be it a built-in code or an
        // index into the allowed values.
        return m_comboBox->currentData().toInt();
    }
    if (!m_lineEdit->isHidden())
        return m_lineEdit->text();
    if (!m_textEdit->isHidden())
        return m_textEdit->toPlainText();
    // isChecked() is true for a partially checked box too, so the caller must rule that state out
    // beforehand.
    if (!m_checkBox->isHidden())
        return m_checkBox->isChecked();
    if (!m_intSpinBox->isHidden()) {
        // Being at the minimum means "marker" only while the special text is set. When the guests
        // share a value no special text exists, and the minimum is returned as a normal number.
        if (!m_intSpinBox->specialValueText().isEmpty()
            && m_intSpinBox->value() == m_intSpinBox->minimum())
            return marker;
        return m_intSpinBox->value();
    }
    if (!m_doubleSpinBox->isHidden()) {
        if (!m_doubleSpinBox->specialValueText().isEmpty()
            && m_doubleSpinBox->value() == m_doubleSpinBox->minimum())
            return marker;
        return m_doubleSpinBox->value();
    }
    return QVariant();
}

// Nothing here asks whether the dialog was modified: pressing OK on an unchanged shared value
// still writes it and makes an undo checkpoint. Refused input leaves the dialog open.
void MNMultiEditGuestPropertiesDlgImpl::accept()
{
    // This has to come before editorValue(), which would report the undecided box as true.
    if (!m_checkBox->isHidden() && m_checkBox->checkState() == Qt::PartiallyChecked) {
        showCriticalMessage(tr("The checkbox must either be checked or unchecked."), tr("OK"));
        return;
    }
    // The marker is never a value, whether or not something was edited.
    const QVariant value = editorValue();
    // An invalid variant means that no editor is shown, as happens with an unknown property.
    if (!value.isValid() || MNMultiEdit::isVariesMarker(value)) {
        showCriticalMessage(tr("This is not an acceptable value."), tr("OK"));
        return;
    }
    {
        MNBusyCursor busy;
        MNShellServices *shell = shellServices();
        // Every check has passed by now, so a refused value never leaves an undo checkpoint
        // behind.
        if (shell)
            shell->addUndoCheckpointFor(m_document, tr("Edit guest property"));
        m_document->setGuestsProperty(m_guests, m_propertyId, value);
        if (shell && m_document == shell->getDocument())
            shell->settlePlanChanges();
    }
    QDialog::accept();
}
