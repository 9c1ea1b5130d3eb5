/*
 * Builds and fills the dialog that inserts tables or edits one, and steps through the tables of
 * the plan. One private constructor serves both modes, and a null m_table means insert.
 * initWidgets first connects the slots that react to the fields, then the starting values go in,
 * and finishSetup comes last to connect the signals that mark the dialog modified. navigate relies
 * on that flag to ask before it leaves an edited table, then shows the next one through loadTable.
 * The fill passes through pickerFill and setPickerFill, whether the shell's picker or the dialog's
 * own swatch shows it.
 */
#include "mntabledlgimpl.h"

#include "mnballoontips.h"
#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnfillpicker.h"
#include "mnmessages.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnsystem.h"
#include "mnwidgethelpers.h"
#include "ui_mntabledlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

// Shape codes in the order of the shape combo's entries.
const int kShapesInComboOrder[] = {
    MNTable::EShaped,    MNTable::Rectangular,    MNTable::Banquet,      MNTable::Head,
    MNTable::Custom,     MNTable::Circular,       MNTable::SemiCircular, MNTable::Oval,
    MNTable::Serpentine, MNTable::HalfSerpentine, MNTable::SeatRow
};
// Taken from the array, so a new shape code extends both lookups and the combo at once. The 11
// entries give indexes 0 to 10.
const int kShapeCount = int(sizeof(kShapesInComboOrder) / sizeof(kShapesInComboOrder[0]));
// In milliseconds. It is both the wait before the help balloon and the last argument given to
// showBalloonTip.
const int kTableHelpBalloonDelay = 10000;

// Shows the fill in place of the picker while the shell offers none.
class FillSwatch : public QFrame
{
public:
    explicit FillSwatch(QWidget *parent) : QFrame(parent)
    {
        setFrameShape(QFrame::Box);
        setMinimumSize(40, 16);
    }
    // Keeps a copy and only schedules a repaint. An invalid fill is accepted and leaves the inside
    // of the frame unpainted.
    void setFill(const MNGradient &fill)
    {
        m_fill = fill;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            // The inner block ends this painter before QFrame::paintEvent opens its own, as a
            // widget takes one active painter at a time. The frame is drawn last, over the fill.
            QPainter painter(this);
            const QRect inside = contentsRect();
            if (m_fill.isValid())
                painter.fillRect(inside, m_fill.brush(QRectF(inside)));
        }
        QFrame::paintEvent(event);
    }

private:
    MNGradient m_fill;
};

} // namespace

// A null table does not fail here: it falls through to insert mode with a circular table preset.
MNTableDlgImpl::MNTableDlgImpl(QWidget *parent, MNDocument *document, MNTable *table,
                               const MNGradient &defaultFill)
    : MNTableDlgImpl(parent, document, table, table ? table->shape() : MNTable::Circular,
                     defaultFill)
{
}

MNTableDlgImpl::MNTableDlgImpl(QWidget *parent, MNDocument *document, int shape,
                               const MNGradient &defaultFill)
    : MNTableDlgImpl(parent, document, nullptr, shape, defaultFill)
{
}

// The fields are filled while no signal yet marks the dialog modified, so finishSetup has to stay
// behind every step that sets a starting value. Only the insert path goes past the return below.
MNTableDlgImpl::MNTableDlgImpl(QWidget *parent, MNDocument *document, MNTable *table, int shape,
                               const MNGradient &defaultFill)
    : MNDialog(parent, true),
      m_ui(std::make_unique<Ui::MNTableDlg>()),
      m_document(document),
      m_table(table),
      m_currentShape(table ? table->shape() : NoShapeYet),
      m_units(document ? document->units() : 0),
      m_defaultFill(defaultFill)
{
    MNBusyCursor busy;
    m_ui->setupUi(this);
    setupDialog(true);

    if (m_table) {
        initWidgets();
        // Fetched before loadTable, which makes m_okButton the default button.
        m_okButton = m_ui->m_buttonBox->button(QDialogButtonBox::Ok);
        m_applyButton = m_ui->m_buttonBox->button(QDialogButtonBox::Apply);
        connect(m_okButton, &QPushButton::clicked, this, &MNTableDlgImpl::accept);
        connect(m_applyButton, &QPushButton::clicked, this, &MNTableDlgImpl::apply);
        // The units must be chosen before loadTable, because it converts the table's sizes to
        // whatever unit the combo shows.
        if (m_units == 1)
            m_ui->m_unitsComboBox->setCurrentIndex(1);
        loadTable(m_table);
        finishSetup();
        return;
    }

    // Replacing the standard buttons drops OK and Apply, so m_okButton and m_applyButton stay null
    // in insert mode.
    m_ui->m_buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    m_addButton = m_ui->m_buttonBox->addButton(tr("Add"), QDialogButtonBox::AcceptRole);
    connect(m_addButton, &QPushButton::clicked, this, &MNTableDlgImpl::accept);
    initWidgets();
    // Stepping has no meaning before the table exists. The form's pointers are set to null because
    // finishSetup and updateNavigationButtons test them before use.
    for (QToolButton **button :
         { &m_ui->m_firstButton, &m_ui->m_prevButton, &m_ui->m_nextButton, &m_ui->m_lastButton }) {
        delete *button;
        *button = nullptr;
    }
    // Needed before the sizes are worked out below: takeDefaultsFromLastTable converts the model's
    // sizes to the unit shown here.
    if (m_units == 1)
        m_ui->m_unitsComboBox->setCurrentIndex(1);
    m_ui->m_nameLineEdit->setText(shape == MNTable::SeatRow ? m_document->nextSeatRowName()
                                                            : m_document->nextTableName());
    {
        // Without the blocker each preset would run updateTotal and updateDimensions on half-set
        // side counts, before the form has been switched to the shape. updateDimensions is called
        // once further down instead.
        MNSignalBlocker blocker;
        blocker.add(m_ui->m_seatsAcrossSpinBox)
                .add(m_ui->m_seatsDownSpinBox)
                .add(m_ui->m_seatsAcrossSpinBox_2)
                .add(m_ui->m_seatsDownSpinBox_2);
        switch (shape) {
        case MNTable::Banquet:
            m_ui->m_seatsAcrossSpinBox->setValue(8);
            break;
        // Both serpentine presets use all four counts and write the zeros out, so nothing depends
        // on what the form starts with. Here 11 + 0 + 5 + 0 makes 16 seats, and 5 + 0 + 2 + 0
        // makes 7 for the half shape.
        case MNTable::Serpentine:
            m_ui->m_seatsAcrossSpinBox->setValue(11);
            m_ui->m_seatsDownSpinBox->setValue(0);
            m_ui->m_seatsAcrossSpinBox_2->setValue(5);
            m_ui->m_seatsDownSpinBox_2->setValue(0);
            break;
        case MNTable::HalfSerpentine:
            m_ui->m_seatsAcrossSpinBox->setValue(5);
            m_ui->m_seatsDownSpinBox->setValue(0);
            m_ui->m_seatsAcrossSpinBox_2->setValue(2);
            m_ui->m_seatsDownSpinBox_2->setValue(0);
            break;
        default:
            break;
        }
    }
    if (shape == MNTable::EShaped) {
        m_ui->m_seatsTotalSpinBox->setValue(60);
        setSectionsButtonText(4);
    }
    const int entry = indexForShape(shape);
    m_ui->m_shapeComboBox->setCurrentIndex(entry);
    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex. The two
    // slots tied to that signal are therefore called by hand, in the order in which they are
    // connected.
    shapeSelected(entry);
    updateDimensions();
    // Only a starting value: takeDefaultsFromLastTable replaces it when the plan already has a
    // table of this shape.
    m_ui->m_vipTableCheckBox->setChecked(shape == MNTable::Head);
    setPickerFill(m_defaultFill);
    updateSeatNumberingVisibility();
    // Runs after the presets so that values from existing tables win over them, and before
    // finishSetup so that they do not count as changes by the user.
    takeDefaultsFromLastTable();
    updateNumTablesLabel();
    finishSetup();
    // With this as the context object, the timer does not fire into a dialog that was closed and
    // destroyed within the ten seconds.
    QTimer::singleShot(kTableHelpBalloonDelay, this, &MNTableDlgImpl::onShowHelpButtonBalloon);
}

// Defined here and not in the header, since unique_ptr needs the complete Ui::MNTableDlg to delete
// it. The saved geometry is the counterpart of restoreDialogGeometry in finishSetup.
MNTableDlgImpl::~MNTableDlgImpl()
{
    saveWidgetGeometry(this);
}

QString MNTableDlgImpl::helpTopic() const
{
    return m_table ? QStringLiteral("Table_properties_window.htm")
                   : QStringLiteral("Insert_table_window.htm");
}

// An index outside the list, such as the -1 of a combo without a selection, gives Circular. Index
// 5 gives Circular too, by its place in the array.
int MNTableDlgImpl::shapeForIndex(int index)
{
    return index >= 0 && index < kShapeCount ? kShapesInComboOrder[index] : MNTable::Circular;
}

// The reverse of shapeForIndex for listed codes, so Oval gives 7. A code that is not listed gives
// entry 0, which is EShaped and not the Circular that shapeForIndex falls back on.
int MNTableDlgImpl::indexForShape(int shape)
{
    for (int index = 0; index < kShapeCount; ++index) {
        if (kShapesInComboOrder[index] == shape)
            return index;
    }
    return 0;
}

int MNTableDlgImpl::shape() const
{
    return shapeForIndex(m_ui->m_shapeComboBox->currentIndex());
}

// Runs once per dialog, after setupUi and before any value is loaded. A second run would connect
// every slot twice.
void MNTableDlgImpl::initWidgets()
{
    for (QDoubleSpinBox *size : { m_ui->m_sizeAcrossSpinBox, m_ui->m_sizeDownSpinBox }) {
        size->setRange(0.0, 999.0);
        size->setDecimals(2);
        size->setSingleStep(0.1);
    }
    {
        // The entries must follow kShapesInComboOrder exactly, because shape() turns the combo's
        // index back into a code through that array.
        MNUpdatesDisabler noUpdates(m_ui->m_shapeComboBox);
        m_ui->m_shapeComboBox->clear();
        for (int shape : kShapesInComboOrder) {
            m_ui->m_shapeComboBox->addItem(QIcon(MNTable::shapeIcon(shape)),
                                           MNTable::shapeName(shape, true));
        }
    }

    // The order of these connections is the order in which the slots run.
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNTableDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    connect(m_ui->m_shapeComboBox, &QComboBox::activated, this, &MNTableDlgImpl::shapeSelected);
    // updateTotal is connected to the four side counts ahead of updateDimensions, so the total is
    // brought up to date before the dimensions are.
    connect(m_ui->m_seatsAcrossSpinBox, &QSpinBox::valueChanged, this,
            &MNTableDlgImpl::updateTotal);
    connect(m_ui->m_seatsDownSpinBox, &QSpinBox::valueChanged, this, &MNTableDlgImpl::updateTotal);
    connect(m_ui->m_numTablesSpinBox, &QSpinBox::valueChanged, this,
            &MNTableDlgImpl::updateNumTablesLabel);
    connect(m_ui->m_seatsTotalSpinBox, &QSpinBox::valueChanged, this,
            &MNTableDlgImpl::updateNumTablesLabel);
    connect(m_ui->m_seatsAcrossSpinBox_2, &QSpinBox::valueChanged, this,
            &MNTableDlgImpl::updateTotal);
    connect(m_ui->m_seatsDownSpinBox_2, &QSpinBox::valueChanged, this,
            &MNTableDlgImpl::updateTotal);
    // Connected after shapeSelected on the same signal, so the dimensions are worked out once the
    // form has been switched to the new shape.
    connect(m_ui->m_shapeComboBox, &QComboBox::activated, this, &MNTableDlgImpl::updateDimensions);
    for (QSpinBox *seats :
         { m_ui->m_seatsAcrossSpinBox, m_ui->m_seatsDownSpinBox, m_ui->m_seatsAcrossSpinBox_2,
           m_ui->m_seatsDownSpinBox_2, m_ui->m_seatsTotalSpinBox })
        connect(seats, &QSpinBox::valueChanged, this, &MNTableDlgImpl::updateDimensions);
    connect(m_ui->m_seatsStartAtSpinBox, &QSpinBox::valueChanged, this,
            &MNTableDlgImpl::onUpdateStartEachNewCheckbox);
    connect(m_ui->m_end1CurvatureSpinBox, &QSpinBox::valueChanged, this,
            &MNTableDlgImpl::updateDimensions);
    connect(m_ui->m_end2CurvatureSpinBox, &QSpinBox::valueChanged, this,
            &MNTableDlgImpl::updateDimensions);
    connect(m_ui->m_autoSizeCheckBox, &QCheckBox::toggled, this, &MNTableDlgImpl::updateDimensions);
    connect(m_ui->m_seatsTotalSpinBox, &QSpinBox::valueChanged, this,
            &MNTableDlgImpl::updateSeatSpacing);
    connect(m_ui->m_sizeAcrossSpinBox, &QDoubleSpinBox::valueChanged, this,
            &MNTableDlgImpl::updateSeatSpacing);
    connect(m_ui->m_sizeDownSpinBox, &QDoubleSpinBox::valueChanged, this,
            &MNTableDlgImpl::updateSeatSpacing);
    connect(m_ui->m_unitsComboBox, &QComboBox::activated, this, &MNTableDlgImpl::updateUnits);
    connect(m_ui->m_stampButton, &QPushButton::clicked, this, &MNTableDlgImpl::stamp);
    connect(m_ui->m_defaultColourButton, &QPushButton::clicked, this,
            &MNTableDlgImpl::onSetColourDefault);
    connect(m_ui->m_eShapedEditButton, &QPushButton::clicked, this,
            &MNTableDlgImpl::onClickedEditEShaped);
    // In insert mode the constructor deletes these four buttons right after this method, so there
    // is nothing to connect.
    if (m_table) {
        connect(m_ui->m_firstButton, &QToolButton::clicked, this, &MNTableDlgImpl::navFirst);
        connect(m_ui->m_prevButton, &QToolButton::clicked, this, &MNTableDlgImpl::navPrev);
        connect(m_ui->m_nextButton, &QToolButton::clicked, this, &MNTableDlgImpl::navNext);
        connect(m_ui->m_lastButton, &QToolButton::clicked, this, &MNTableDlgImpl::navLast);
    }

    // The fill picker comes from the floor plan graphics; until the shell
    // offers one the dialog shows the fill it keeps.
    auto *fillLayout = new QHBoxLayout(m_ui->m_gradientWidget);
    fillLayout->setContentsMargins(0, 0, 0, 0);
    MNShellServices *shell = shellServices();
    // Either a missing shell or a shell without a picker ends in null. After this method exactly
    // one of m_fillPicker and m_fillSwatch is set, which pickerFill and setPickerFill build on.
    m_fillPicker = shell ? shell->createFillPicker(m_ui->m_gradientWidget) : nullptr;
    if (m_fillPicker) {
        fillLayout->addWidget(m_fillPicker);
        // Focus sent to the container, for example by a label's shortcut, goes on to the picker
        // inside it.
        m_ui->m_gradientWidget->setFocusProxy(m_fillPicker);
        // Made after the form: its place in the Tab order is set here.
        placeInTabOrder(m_ui->m_angleSpinBox, m_fillPicker, m_ui->m_defaultColourButton);
    } else {
        auto *swatch = new FillSwatch(m_ui->m_gradientWidget);
        swatch->setToolTip(m_ui->m_gradientWidget->toolTip());
        fillLayout->addWidget(swatch);
        m_fillSwatch = swatch;
        // The swatch takes no input, so the container must not be a stop for the Tab key.
        m_ui->m_gradientWidget->setFocusPolicy(Qt::NoFocus);
    }
    // Sections and custom labels are edited in dialogs of the table plan
    // tools; without them the buttons would do nothing.
    m_ui->m_eShapedEditButton->setEnabled(shell && shell->hasTableSectionsDialog());
    m_ui->m_customSeatsButton->setEnabled(shell && shell->hasCustomSeatsDialog());
}

// The last step of both constructor paths. Everything connected here reacts to later changes only,
// not to the values put in while the dialog was built.
void MNTableDlgImpl::finishSetup()
{
    if (m_fillPicker)
        m_fillPicker->setDocument(m_document);
    // The extra characters are only measured, never shown: they leave room around the text at any
    // font size.
    const QString stampText = m_ui->m_stampButton->text() + QStringLiteral("xxxx");
    m_ui->m_stampButton->setFixedWidth(
            m_ui->m_stampButton->fontMetrics().horizontalAdvance(stampText));
    m_ui->m_nameLineEdit->setFocus();
    m_ui->m_nameLineEdit->selectAll();
    // Connected this late so that the first width put in by code does not run
    // updateHeightFromWidth and disturb the height that belongs with it.
    connect(m_ui->m_sizeAcrossSpinBox, &QDoubleSpinBox::valueChanged, this,
            &MNTableDlgImpl::updateHeightFromWidth);

    // Takes no arguments, so the one lambda fits signals that carry an int, a double, a bool or a
    // text.
    const auto modified = [this] { setModified(); };
    connect(m_ui->m_shapeComboBox, &QComboBox::activated, this, modified);
    connect(m_ui->m_end1CurvatureSpinBox, &QSpinBox::valueChanged, this, modified);
    connect(m_ui->m_end2CurvatureSpinBox, &QSpinBox::valueChanged, this, modified);
    connect(m_ui->m_angleSpinBox, &QSpinBox::valueChanged, this, modified);
    if (m_fillPicker) {
        connect(m_fillPicker, &MNFillPicker::gradientChanged, this, modified);
        connect(m_fillPicker, &MNFillPicker::gradientChanged, this,
                &MNTableDlgImpl::updateColourDefaultStatus);
    }
    for (QSpinBox *seats :
         { m_ui->m_seatsAcrossSpinBox, m_ui->m_seatsDownSpinBox, m_ui->m_seatsAcrossSpinBox_2,
           m_ui->m_seatsDownSpinBox_2, m_ui->m_seatsTotalSpinBox })
        connect(seats, &QSpinBox::valueChanged, this, modified);
    connect(m_ui->m_autoSizeCheckBox, &QCheckBox::toggled, this, modified);
    connect(m_ui->m_sizeAcrossSpinBox, &QDoubleSpinBox::valueChanged, this, modified);
    connect(m_ui->m_sizeDownSpinBox, &QDoubleSpinBox::valueChanged, this, modified);
    connect(m_ui->m_spaceSeatsEvenlyCheckBox, &QCheckBox::toggled, this, modified);
    connect(m_ui->m_unitsComboBox, &QComboBox::currentIndexChanged, this, modified);
    connect(m_ui->m_vipTableCheckBox, &QCheckBox::toggled, this, modified);
    connect(m_ui->m_notesTextEdit, &QTextEdit::textChanged, this, modified);
    connect(m_ui->m_numTablesSpinBox, &QSpinBox::valueChanged, this, modified);
    connect(m_ui->m_startNewSeatCheckBox, &QCheckBox::toggled, this, modified);
    connect(m_ui->m_nameLineEdit, &QLineEdit::textChanged, this, modified);
    // The numbering is stored with the table too: Next or Cancel must ask.
    connect(m_ui->m_seatsStartAtSpinBox, &QSpinBox::valueChanged, this, modified);
    connect(m_ui->m_seatsDirectionCombo, &QComboBox::currentIndexChanged, this, modified);
    connect(m_ui->m_numberBySectionCheckBox, &QCheckBox::toggled, this, modified);

    // On the numbering check box this slot is connected after the modified lambda, so the dialog
    // is already marked when it runs.
    connect(m_ui->m_seatNumberingCombo, &QComboBox::activated, this,
            &MNTableDlgImpl::onChangeCustomSeatingCombo);
    connect(m_ui->m_customSeatsButton, &QPushButton::clicked, this,
            &MNTableDlgImpl::onClickedChangeCustomSeatingButton);
    connect(m_ui->m_numberBySectionCheckBox, &QCheckBox::toggled, this,
            &MNTableDlgImpl::onToggledChangeNumberBySection);

    updateColourDefaultStatus();
    const QPushButton *cancel = m_ui->m_buttonBox->button(QDialogButtonBox::Cancel);
    // The buttons are null in insert mode. In edit mode they take the height of Cancel to line up
    // with the button row.
    for (QToolButton *button :
         { m_ui->m_firstButton, m_ui->m_prevButton, m_ui->m_nextButton, m_ui->m_lastButton }) {
        if (button && cancel)
            button->setFixedHeight(cancel->sizeHint().height());
    }
    m_ui->m_startNewSeatCheckBox->setVisible(!m_table);
    restoreDialogGeometry(this);
    // Has to follow all the setup above, or a dialog nobody has touched could ask to save changes.
    clearModified();
    // Whoever opened the dialog has found how to add a table.
    markBalloonTipDone(QStringLiteral("add_table"));
}

// Shows the given table in place of the one before it. It serves the constructor and navigate, and
// on the second use the connections of finishSetup are live, so fields outside the blocker still
// mark the dialog modified.
void MNTableDlgImpl::loadTable(MNTable *table)
{
    // Set before shapeSelected runs, so that slot meets this table's own shape as the current one
    // and not the shape of the table shown before.
    m_currentShape = table->shape();
    m_ui->m_nameLineEdit->setText(table->name());
    const int entry = indexForShape(table->shape());
    m_ui->m_shapeComboBox->setCurrentIndex(entry);
    {
        // Loading recomputes no totals or sizes and marks nothing modified.
        MNSignalBlocker blocker;
        blocker.add(m_ui->m_seatsAcrossSpinBox)
                .add(m_ui->m_seatsDownSpinBox)
                .add(m_ui->m_seatsAcrossSpinBox_2)
                .add(m_ui->m_seatsDownSpinBox_2)
                .add(m_ui->m_seatsTotalSpinBox)
                .add(m_ui->m_end1CurvatureSpinBox)
                .add(m_ui->m_end2CurvatureSpinBox)
                .add(m_ui->m_autoSizeCheckBox);
        shapeSelected(entry);

        switch (table->shape()) {
        case MNTable::Rectangular:
        case MNTable::SemiCircular:
            m_ui->m_seatsAcrossSpinBox->setValue(table->seatsAcross());
            m_ui->m_seatsDownSpinBox->setValue(table->seatsDown());
            break;
        // A banquet table has seats on one count only. The other is set to zero so that no number
        // from the table shown before remains.
        case MNTable::Banquet:
            m_ui->m_seatsAcrossSpinBox->setValue(table->seatsAcross());
            m_ui->m_seatsDownSpinBox->setValue(0);
            break;
        // A custom table has two end curves on top of the four side counts it shares with the
        // serpentine shapes, hence the fall-through.
        case MNTable::Custom:
            m_ui->m_end1CurvatureSpinBox->setValue(table->end1Curve());
            m_ui->m_end2CurvatureSpinBox->setValue(table->end2Curve());
            Q_FALLTHROUGH();
        case MNTable::Serpentine:
        case MNTable::HalfSerpentine:
            m_ui->m_seatsAcrossSpinBox->setValue(table->seatsAcross());
            m_ui->m_seatsDownSpinBox->setValue(table->seatsDown());
            m_ui->m_seatsAcrossSpinBox_2->setValue(table->seatsAcross2());
            m_ui->m_seatsDownSpinBox_2->setValue(table->seatsDown2());
            break;
        case MNTable::SeatRow:
            m_ui->m_end1CurvatureSpinBox->setValue(table->end1Curve());
            break;
        case MNTable::EShaped: {
            m_sections = table->sections();
            const bool bySection = table->numberSeatsBySection();
            m_ui->m_numberBySectionCheckBox->setChecked(bySection);
            if (bySection)
                m_ui->m_seatsStartAtSpinBox->setValue(1);
            m_ui->m_seatsStartAtSpinBox->setEnabled(!bySection);
            setSectionsButtonText(m_sections.size());
            break;
        }
        default:
            break;
        }

        // A typed total is capped at 100 seats; a table read from a plan may
        // hold more, and showing it capped would cut its seats on OK.
        const int seats = table->seatCount();
        if (seats > m_ui->m_seatsTotalSpinBox->maximum())
            m_ui->m_seatsTotalSpinBox->setMaximum(seats);
        // The total comes from the table itself and is not added up from the side counts, whose
        // signals are blocked here.
        m_ui->m_seatsTotalSpinBox->setValue(seats);
        m_ui->m_seatNumberingCombo->setCurrentIndex(table->usesCustomSeatNumbers() ? 1 : 0);
        m_customSeatNumbers = table->customSeatNumbers();
        m_ui->m_seatsStartAtSpinBox->setValue(table->seatsNumberedFrom());
        m_ui->m_seatsDirectionCombo->setCurrentIndex(table->seatsNumberedClockwise() ? 0 : 1);
        updateSeatNumberingVisibility();

        m_ui->m_angleSpinBox->setValue(table->angle());
        m_ui->m_vipTableCheckBox->setChecked(table->isVipTable(-1));
        m_ui->m_autoSizeCheckBox->setChecked(table->isAutoSize());
        const double chair = m_document->chairSize();
        // Width goes in before height: once finishSetup has connected it, a width change runs
        // updateHeightFromWidth, and the table's own height must be written after that.
        m_ui->m_sizeAcrossSpinBox->setValue(
                convertLength(table->sizeAcross(chair), MNUnitMetres, unitsIndex()));
        m_ui->m_sizeDownSpinBox->setValue(
                convertLength(table->sizeDown(chair), MNUnitMetres, unitsIndex()));
        // Read back from the fields because they round to two decimals. With metres shown, a width
        // of 1.8288 gives 1.83, and a comparison with 1.8288 would take an untouched field for an
        // edited one.
        m_shownSizes = { m_ui->m_sizeAcrossSpinBox->value(), m_ui->m_sizeDownSpinBox->value(),
                         unitsIndex() };
        m_ui->m_spaceSeatsEvenlyCheckBox->setChecked(table->spaceSeatsEvenly());
        // Called by hand, once, because the fields that would trigger it are blocked. It comes
        // after m_shownSizes so that the sizes noted there are the table's.
        updateDimensions();

        m_ui->m_notesTextEdit->setPlainText(table->notes());
        for (QWidget *insertOnly : std::initializer_list<QWidget *> {
                     m_ui->m_numTablesFrontLabel, m_ui->m_numTablesSpinBox, m_ui->m_numTablesLabel,
                     m_ui->m_startNewSeatCheckBox })
            insertOnly->hide();
        if (m_okButton)
            m_okButton->setDefault(true);

        // An invalid gradient means the table follows the pane's fill, so that fill is shown.
        // chosenFill turns it back into an invalid one, and the table goes on following.
        const MNGradient fill = table->gradient();
        setPickerFill(fill.isValid() ? fill : m_defaultFill);
        updateColourDefaultStatus();

        // Changes only now: slots that ran during loading still saw the previous table. The
        // navigation buttons below need the new one to find its position.
        m_table = table;
        updateNavigationButtons();
    }
}

// With 5 tables, index 0 enables only next and last, index 4 only first and previous. A single
// table disables all four.
void MNTableDlgImpl::updateNavigationButtons()
{
    if (!m_table || !m_ui->m_firstButton)
        return;
    const int count = m_document->tableCount();
    const int index = m_document->tableIndex(m_table);
    const bool back = count >= 2 && index >= 1;
    const bool forward = count >= 2 && index < count - 1;
    m_ui->m_firstButton->setEnabled(back);
    m_ui->m_prevButton->setEnabled(back);
    m_ui->m_nextButton->setEnabled(forward);
    m_ui->m_lastButton->setEnabled(forward);
}

// Draws on two tables that may differ: numbering comes from the last one, shape, size and fill
// from the latest of the chosen shape. After two circular tables and a rectangular one, a new
// circular table takes its numbering from the rectangular one and the rest from the second
// circular one.
void MNTableDlgImpl::takeDefaultsFromLastTable()
{
    const QList<MNTable *> tables = m_document->filteredTables(false, false);
    if (tables.isEmpty())
        return;

    // A last table of 8 seats numbered from 11 ends at 18, so the start field gets 8 + 11 = 19. A
    // table numbered from 1 leaves the field alone, and the new table starts afresh.
    const MNTable *last = tables.last();
    if (last->usesCustomSeatNumbers()) {
        m_ui->m_seatNumberingCombo->setCurrentIndex(1);
        m_customSeatNumbers = last->customSeatNumbers();
        updateSeatNumberingVisibility();
    }
    if (!last->seatsNumberedClockwise())
        m_ui->m_seatsDirectionCombo->setCurrentIndex(1);
    // Numbering goes on where that table stopped.
    if (last->seatsNumberedFrom() > 1)
        m_ui->m_seatsStartAtSpinBox->setValue(last->seatCount() + last->seatsNumberedFrom());

    const int chosen = shape();
    const MNTable *model = nullptr;
    // Searches from the end, so the most recent match wins, and stops at the first hit.
    for (int i = tables.size() - 1; i >= 0 && !model; --i) {
        if (tables.at(i)->shape() == chosen)
            model = tables.at(i);
    }
    // The first table of its shape keeps the constructor's presets, though the numbering above has
    // already been taken over.
    if (!model)
        return;

    m_ui->m_angleSpinBox->setValue(model->angle());
    if (model->gradient().isValid())
        setPickerFill(model->gradient());
    // No blocker here, unlike in loadTable: changed side counts run updateTotal through their
    // signals, so only shapes without side counts set the total directly.
    switch (chosen) {
    case MNTable::Circular:
    case MNTable::Head:
    case MNTable::Oval:
        m_ui->m_seatsTotalSpinBox->setValue(model->seatCount());
        break;
    case MNTable::Rectangular:
    case MNTable::SemiCircular:
        m_ui->m_seatsAcrossSpinBox->setValue(model->seatsAcross());
        m_ui->m_seatsDownSpinBox->setValue(model->seatsDown());
        break;
    case MNTable::Custom:
        m_ui->m_end1CurvatureSpinBox->setValue(model->end1Curve());
        m_ui->m_end2CurvatureSpinBox->setValue(model->end2Curve());
        Q_FALLTHROUGH();
    case MNTable::Serpentine:
    case MNTable::HalfSerpentine:
        m_ui->m_seatsAcrossSpinBox->setValue(model->seatsAcross());
        m_ui->m_seatsDownSpinBox->setValue(model->seatsDown());
        m_ui->m_seatsAcrossSpinBox_2->setValue(model->seatsAcross2());
        m_ui->m_seatsDownSpinBox_2->setValue(model->seatsDown2());
        break;
    case MNTable::Banquet:
        m_ui->m_seatsAcrossSpinBox->setValue(model->seatsAcross());
        break;
    case MNTable::SeatRow:
        m_ui->m_seatsTotalSpinBox->setValue(model->seatCount());
        m_ui->m_end1CurvatureSpinBox->setValue(model->end1Curve());
        break;
    case MNTable::EShaped:
        m_sections = model->sections();
        m_ui->m_seatsTotalSpinBox->setValue(model->seatCount());
        setSectionsButtonText(m_sections.size());
        break;
    default:
        break;
    }
    // Set before the sizes, since a toggle runs updateDimensions and the model's sizes have to be
    // written after it.
    m_ui->m_autoSizeCheckBox->setChecked(model->isAutoSize());
    const double chair = m_document->chairSize();
    m_ui->m_sizeAcrossSpinBox->setValue(
            convertLength(model->sizeAcross(chair), MNUnitMetres, unitsIndex()));
    m_ui->m_sizeDownSpinBox->setValue(
            convertLength(model->sizeDown(chair), MNUnitMetres, unitsIndex()));
    m_ui->m_vipTableCheckBox->setChecked(model->isVipTable(-1));
}

void MNTableDlgImpl::navFirst()
{
    navigate(0);
}

void MNTableDlgImpl::navPrev()
{
    navigate(1);
}

void MNTableDlgImpl::navNext()
{
    navigate(2);
}

void MNTableDlgImpl::navLast()
{
    navigate(3);
}

// Takes 0 for first, 1 for previous, 2 for next and 3 for last. Unsaved changes are settled first,
// and only then is the target worked out.
void MNTableDlgImpl::navigate(int direction)
{
    if (!m_table)
        return;
    if (isModified()) {
        switch (showWarningMessage(tr("Save changes?"), tr("Save"), tr("Discard"), tr("Cancel"))) {
        case 0:
            // A refusal has been shown; the values stay for the user to mend.
            if (!apply())
                return;
            break;
        // Discard needs no reset of the fields, as loadTable overwrites them below.
        case 1:
            break;
        // Any other answer stays on the current table with the edits still in the fields.
        default:
            return;
        }
    }
    // Looked up after a possible apply, so the position is taken from the plan as it stands after
    // saving.
    const int count = m_document->tableCount();
    const int index = m_document->tableIndex(m_table);
    int target = index;
    switch (direction) {
    case 0:
        target = 0;
        break;
    case 1:
        target = index - 1;
        break;
    case 2:
        target = index + 1;
        break;
    default:
        target = count - 1;
        break;
    }
    // Steps past either end wrap around: with 5 tables, next from index 4 gives 5 and becomes 0,
    // previous from 0 gives -1 and becomes 4. The buttons are disabled at the ends, so this
    // matters only if a slot is called another way.
    if (target >= count)
        target = 0;
    if (target < 0)
        target = count - 1;
    if (MNTable *next = m_document->tableAt(target)) {
        MNBusyCursor busy;
        loadTable(next);
        // The name, angle, notes and other unblocked fields marked the dialog modified while
        // loading. Without this the next step would ask to save changes nobody made.
        clearModified();
    }
}

MNGradient MNTableDlgImpl::pickerFill() const
{
    return m_fillPicker ? m_fillPicker->gradient() : m_fill;
}

// Without a picker an invalid fill is stored as it is, while the swatch shows the default in its
// place. The cast holds because m_fillSwatch is only ever set to a FillSwatch, in initWidgets.
void MNTableDlgImpl::setPickerFill(const MNGradient &fill)
{
    if (m_fillPicker) {
        m_fillPicker->setGradient(fill);
        return;
    }
    m_fill = fill;
    if (auto *swatch = static_cast<FillSwatch *>(m_fillSwatch))
        swatch->setFill(fill.isValid() ? fill : m_defaultFill);
}

// The reverse of what loadTable does with an invalid gradient: a fill equal to the default goes
// back as an invalid one, and any other valid fill is returned as chosen.
MNGradient MNTableDlgImpl::chosenFill() const
{
    // A table with the pane's own fill keeps following it when it changes.
    const MNGradient fill = pickerFill();
    return fill.isValid() && fill != m_defaultFill ? fill : MNGradient();
}

void MNTableDlgImpl::onSetColourDefault()
{
    // Compared before the fill is replaced, as the two would be equal afterwards. The button
    // status and the modified mark are then set by hand, because the swatch has no gradientChanged
    // signal to do it.
    const bool changed = pickerFill() != m_defaultFill;
    setPickerFill(m_defaultFill);
    updateColourDefaultStatus();
    if (changed)
        setModified();
}

// The button is offered only while there is something to reset. loadTable calls this as well,
// since changing tables changes the fill.
void MNTableDlgImpl::updateColourDefaultStatus()
{
    m_ui->m_defaultColourButton->setVisible(pickerFill() != m_defaultFill);
}

void MNTableDlgImpl::stamp()
{
    prependTimeStamp(m_ui->m_notesTextEdit);
}

void MNTableDlgImpl::onShowHelpButtonBalloon()
{
    showBalloonTip(helpButton(), QStringLiteral("help_button"), tr("Help button"),
                   tr("Click help buttons to get online help."), QString(), kTableHelpBalloonDelay);
}

// Both OK and Add end here. When apply refuses the values the dialog stays open with them, so the
// user can correct them.
void MNTableDlgImpl::accept()
{
    if (apply())
        QDialog::accept();
}
