/*
 * Edits an existing shape or adds a new one, depending on whether m_shape is set. setup() builds
 * the form, loads the values and only then connects the change tracking, so filling the fields
 * does not count as an edit. The boxes hold sizes in the shown unit; apply() reads them back in
 * metres and either edits m_shape or adds a shape in a free place, with an undo checkpoint first
 * when there is a shell. accept() closes the dialog only after apply() succeeds. The fill comes
 * from a picker when the shell supplies one, otherwise from m_fill.
 */
#include "mnshapedlgimpl.h"

#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnfillpicker.h"
#include "mnfloorplanobjects.h"
#include "mnlayoutdlghelpers.h"
#include "mnobject.h"
#include "mnshellservices.h"
#include "mnsystem.h"
#include "mntexthelpers.h"
#include "mnwidgethelpers.h"
#include "ui_mnshapedlg.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace MNLayoutDlg;

namespace {

// The kind combo's own order.
const int kComboKinds[] = { MNShape::Square, MNShape::Rectangle, MNShape::Circle,
                            MNShape::Ellipse };

} // namespace

int MNShapeDlgImpl::kindOfComboIndex(int index)
{
    // An index outside the table, such as -1 for no selection, counts as Square.
    return index >= 0 && index < 4 ? kComboKinds[index] : MNShape::Square;
}

int MNShapeDlgImpl::comboIndexOfKind(int kind)
{
    for (int i = 0; i < 4; ++i) {
        if (kComboKinds[i] == kind)
            return i;
    }
    // A kind the combo does not list shows as the first entry, Square.
    return 0;
}

MNShapeDlgImpl::MNShapeDlgImpl(QWidget *parent, MNDocument *document)
    : MNDialog(parent, true),
      m_ui(std::make_unique<Ui::MNShapeDlg>()),
      m_document(document),
      m_shape(nullptr)
{
    setup();
}

MNShapeDlgImpl::MNShapeDlgImpl(QWidget *parent, MNDocument *document, MNShape *shape)
    : MNDialog(parent, true),
      m_ui(std::make_unique<Ui::MNShapeDlg>()),
      m_document(document),
      m_shape(shape)
{
    setup();
}

MNShapeDlgImpl::~MNShapeDlgImpl()
{
    // Pairs with restoreDialogGeometry() at the end of setup().
    saveWidgetGeometry(this);
}

void MNShapeDlgImpl::setup()
{
    {
        MNBusyCursor busy;
        m_ui->setupUi(this);
        setupDialog(true);
    }
    // The fill picker belongs to the floor plan graphics; the shell hands
    // one out. Without it the shape keeps the fill it starts with.
    auto *fillLayout = new QHBoxLayout(m_ui->m_insideGradientWidget);
    fillLayout->setContentsMargins(0, 0, 0, 0);
    MNShellServices *shell = shellServices();
    m_fillPicker = shell ? shell->createFillPicker(m_ui->m_insideGradientWidget) : nullptr;
    if (m_fillPicker) {
        fillLayout->addWidget(m_fillPicker);
        m_fillPicker->setToolTip(m_ui->m_insideGradientWidget->toolTip());
        // Focus sent to the placeholder lands in the picker.
        m_ui->m_insideGradientWidget->setFocusProxy(m_fillPicker);
        // Made after the form: its place in the Tab order is set here.
        placeInTabOrder(m_ui->m_angleSpinBox, m_fillPicker, m_ui->m_outsideColourButton);
        m_fillPicker->setDocument(m_document);
    } else {
        m_ui->m_insideLabel->hide();
        m_ui->m_insideGradientWidget->hide();
    }

    // loadValues() converts sizes into this unit, so it has to be set first.
    m_shownUnit = showPlanUnit(m_ui->m_unitsComboBox, m_document);

    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNShapeDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNShapeDlgImpl::help);
    connect(m_ui->m_shapeCombo, &QComboBox::activated, this, &MNShapeDlgImpl::onShapeChange);
    connect(m_ui->m_fontButton, &QPushButton::clicked, this, &MNShapeDlgImpl::onChangeFont);
    connect(m_ui->m_stampButton, &QPushButton::clicked, this, &MNShapeDlgImpl::stamp);
    connect(m_ui->m_unitsComboBox, &QComboBox::activated, this, &MNShapeDlgImpl::updateUnits);

    if (m_shape) {
        setWindowTitle(tr("Shape Properties[*]"));
        connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNShapeDlgImpl::accept);
        connect(m_ui->m_buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
                &MNShapeDlgImpl::apply);
    } else {
        setWindowTitle(tr("Insert Shape[*]"));
        // Deleted, not removed: a removed button has no owner.
        delete m_ui->m_buttonBox->button(QDialogButtonBox::Ok);
        delete m_ui->m_buttonBox->button(QDialogButtonBox::Apply);
        QPushButton *add = m_ui->m_buttonBox->addButton(tr("Add"), QDialogButtonBox::AcceptRole);
        add->setDefault(true);
        // The box's accepted signal stays unconnected in this branch: an AcceptRole button raises
        // it too, and accept() would run a second time for the same click.
        connect(add, &QPushButton::clicked, this, &MNShapeDlgImpl::accept);
    }

    loadValues();
    // Setting the combo's index in code does not emit activated, so the size fields are adjusted
    // once by hand.
    onShapeChange();

    // The chosen font has no widget here that reports it; onChangeFont() marks that change itself.
    const auto modified = [this] { setModified(); };
    connect(m_ui->m_nameEdit, &QLineEdit::textChanged, this, modified);
    connect(m_ui->m_fontColourButton, &MNColourButton::colourChanged, this, modified);
    connect(m_ui->m_shapeCombo, &QComboBox::activated, this, modified);
    connect(m_ui->m_angleSpinBox, &QSpinBox::valueChanged, this, modified);
    if (m_fillPicker)
        connect(m_fillPicker, &MNFillPicker::gradientChanged, this, modified);
    connect(m_ui->m_outsideColourButton, &MNColourButton::colourChanged, this, modified);
    connect(m_ui->m_sizeAcrossSpinBox, &QDoubleSpinBox::valueChanged, this, modified);
    connect(m_ui->m_sizeDownSpinBox, &QDoubleSpinBox::valueChanged, this, modified);
    connect(m_ui->m_notesTextEdit, &QTextEdit::textChanged, this, modified);
    clearModified();
    adjustSize();
    restoreDialogGeometry(this);
}

void MNShapeDlgImpl::loadValues()
{
    const MNShape *source = m_shape;
    // Without a shape to edit, the last one in the document serves as the pattern; a null document
    // or one without shapes leads to the fixed defaults below.
    if (!source && m_document && m_document->shapeCount() > 0)
        source = m_document->shapeAt(m_document->shapeCount() - 1);
    if (!source) {
        setFill(MNGradient(QColor(Qt::white)));
        setButtonColour(m_ui->m_fontColourButton, Qt::black);
        setButtonColour(m_ui->m_outsideColourButton, Qt::black);
        // In the shown unit: 2 metres, or 2 feet on a plan in feet.
        m_ui->m_sizeAcrossSpinBox->setValue(2.0);
        m_ui->m_sizeDownSpinBox->setValue(2.0);
        m_font = QFont();
        m_font.setPointSize(28);
        m_ui->m_shapeCombo->setCurrentIndex(0);
        m_ui->m_angleSpinBox->setValue(0);
        return;
    }
    m_ui->m_shapeCombo->setCurrentIndex(comboIndexOfKind(source->shape()));
    m_ui->m_angleSpinBox->setValue(source->angle());
    setFill(source->insideGradient());
    setButtonColour(m_ui->m_outsideColourButton, source->outsideColour());
    m_font = source->font();
    setButtonColour(m_ui->m_fontColourButton, source->fontColour());
    m_ui->m_sizeAcrossSpinBox->setValue(
            convertLength(source->sizeAcross(), MNUnitMetres, m_shownUnit));
    m_ui->m_sizeDownSpinBox->setValue(convertLength(source->sizeDown(), MNUnitMetres, m_shownUnit));
    // A new shape copies the last one's looks, never its words.
    if (m_shape) {
        // Called after the boxes are set, because load() keeps the rounded value it finds there. A
        // new shape skips this, so apply() takes its size from the boxes.
        m_shownAcross.load(m_ui->m_sizeAcrossSpinBox, m_shownUnit, m_shape->sizeAcross());
        m_shownDown.load(m_ui->m_sizeDownSpinBox, m_shownUnit, m_shape->sizeDown());
        m_ui->m_nameEdit->setText(m_shape->name());
        m_ui->m_notesTextEdit->setPlainText(m_shape->notes());
    }
}

void MNShapeDlgImpl::setFill(const MNGradient &fill)
{
    // This copy is what fill() returns when there is no picker; with one, later picks are read
    // from the picker and m_fill is not updated.
    m_fill = fill;
    if (m_fillPicker)
        m_fillPicker->setGradient(fill);
}

MNGradient MNShapeDlgImpl::fill() const
{
    return m_fillPicker ? m_fillPicker->gradient() : m_fill;
}

QString MNShapeDlgImpl::helpPage() const
{
    return m_shape ? QStringLiteral("Shape_properties_window.htm")
                   : QStringLiteral("Insert_shape_window.htm");
}

bool MNShapeDlgImpl::hasDownSize() const
{
    // Square and Circle have a single size, which apply() uses in both directions.
    const int kind = kindOfComboIndex(m_ui->m_shapeCombo->currentIndex());
    return kind == MNShape::Rectangle || kind == MNShape::Ellipse;
}

void MNShapeDlgImpl::onShapeChange()
{
    // The hidden down box keeps its value, so going from Rectangle to Square and back shows the
    // earlier size again.
    const bool down = hasDownSize();
    m_ui->m_xLabel->setVisible(down);
    m_ui->m_sizeDownSpinBox->setVisible(down);
    m_ui->m_sizeAcrossSpinBox->setSuffix(down ? tr(" across") : QString());
}

void MNShapeDlgImpl::onChangeFont()
{
    // chooseFont() changes m_font in place and returns false on cancel, which leaves both the font
    // and the modified mark alone.
    if (chooseFont(m_font, this))
        setModified();
}

void MNShapeDlgImpl::stamp()
{
    prependTimeStamp(m_ui->m_notesTextEdit);
}

void MNShapeDlgImpl::updateUnits()
{
    // Signals stay on here, so a value that changes in the conversion also marks the dialog as
    // modified.
    switchUnit(m_ui->m_unitsComboBox, { m_ui->m_sizeAcrossSpinBox, m_ui->m_sizeDownSpinBox },
               m_shownUnit, false);
}

void MNShapeDlgImpl::accept()
{
    if (apply())
        MNDialog::accept();
}

bool MNShapeDlgImpl::apply()
{
    MNBusyCursor busy;
    // There is nothing to write to without a document; returning false keeps the dialog open when
    // accept() asked.
    if (!m_document)
        return false;
    const int unit = comboUnit(m_ui->m_unitsComboBox);
    const double width = m_shownAcross.metres(m_ui->m_sizeAcrossSpinBox, unit);
    // For a Circle 3.0 across the height is 3.0 too, whatever the hidden down box holds.
    const double height = hasDownSize() ? m_shownDown.metres(m_ui->m_sizeDownSpinBox, unit) : width;
    const QString text = singleLine(m_ui->m_nameEdit->text());
    const QString notes = m_ui->m_notesTextEdit->toPlainText();
    const int kind = kindOfComboIndex(m_ui->m_shapeCombo->currentIndex());
    const int angle = m_ui->m_angleSpinBox->value();
    const QColor textColour = m_ui->m_fontColourButton->colour();
    const QColor edge = m_ui->m_outsideColourButton->colour();
    MNShellServices *shell = shellServices();
    if (m_shape) {
        // The checkpoint comes before the edit, so that undo can return to the shape as it was.
        // Without a shell the edit still goes ahead, only without that step.
        if (shell)
            shell->addUndoCheckpointFor(m_document, tr("Edit shape"));
        m_document->editShape(m_shape, kind, text, notes, width, height, angle, m_font, textColour,
                              fill(), edge);
    } else {
        if (shell)
            shell->addUndoCheckpointFor(m_document, tr("New shape"));
        // Used for its extent alone, so it has no id or place of its own. It gets the same kind,
        // size, angle, text and font as the real shape below, so that the room found fits that
        // shape.
        const MNShape model(QString(), kind, text, QPointF(), 0.0, notes, width, height, angle,
                            m_font, textColour, fill(), edge);
        // addInFreePlace() calls this before it returns, so the locals captured by reference are
        // still alive. The id and the z-order are taken only here, when the shape is really added,
        // and m_addedShape keeps the result.
        addInFreePlace(m_document, model, [&](const QPointF &place) {
            m_addedShape = m_document->addShape(newObjectId(), kind, text, place,
                                                m_document->takeNextZOrder(), notes, width, height,
                                                angle, m_font, textColour, fill(), edge);
            return m_addedShape;
        });
    }
    // Apply leaves the dialog open, so what was just written must no longer count as a pending
    // change.
    clearModified();
    return true;
}
