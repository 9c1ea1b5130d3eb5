#include "mntextdlgimpl.h"

#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnfloorplanobjects.h"
#include "mnlayoutdlghelpers.h"
#include "mnobject.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mnshellservices.h"
#include "mntexthelpers.h"
#include "ui_mntextdlg.h"

#include <QPushButton>

using namespace MNLayoutDlg;

namespace {

// A free place for a new text inside the walls, filling from their top left
// corner; a plan without walls uses the whole room. Plan units.
MNFreePlaces::Result textFreePlace(const MNDocument *document, const QRectF &extent)
{
    const double metre = convertLength(1.0, MNUnitMetres, MNUnitPlan);
    const MNDimensions dims = document->dimensions(MNUnitPlan);
    const QRectF room(0.0, 0.0, dims.roomWidth, dims.roomLength);
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    bool any = false;
    for (const MNWall *wall : document->walls()) {
        for (const QPointF &point : wall->points()) {
            const QPointF p = point * metre + wall->position();
            left = any ? qMin(left, p.x()) : p.x();
            top = any ? qMin(top, p.y()) : p.y();
            right = any ? qMax(right, p.x()) : p.x();
            bottom = any ? qMax(bottom, p.y()) : p.y();
            any = true;
        }
    }
    QRectF area = room;
    const QRectF walled = QRectF(QPointF(left, top), QPointF(right, bottom)) & room;
    if (any && walled.width() > extent.width() + 2 * kNewObjectMargin
        && walled.height() > extent.height() + 2 * kNewObjectMargin)
        area = walled;

    double snapSize = 0.0;
    const bool snapping = document->snapToGrid(MNUnitPlan, snapSize);
    MNFreePlaces places(area.size(), snapSize, snapping);
    const QPointF offset = area.topLeft();
    const auto obstacles = [&](const auto &objects) {
        for (const MNGraphicalObject *object : objects) {
            const QRectF rect = document->floorPlanExtent(object);
            if (!rect.isEmpty())
                places.addObstacle(rect.translated(object->position() - offset));
        }
    };
    obstacles(document->tables());
    obstacles(document->shapes());
    obstacles(document->texts());
    obstacles(document->floorPlanImages());
    for (const MNWall *wall : document->walls()) {
        const QList<QPointF> points = wall->points();
        const double half = wall->thickness() * metre / 2.0;
        for (int i = 1; i < points.size(); ++i) {
            const QRectF line = QRectF(points.at(i - 1) * metre, points.at(i) * metre).normalized();
            places.addObstacle(line.adjusted(-half, -half, half, half)
                                       .translated(wall->position() - offset));
        }
    }
    MNFreePlaces::Result result = places.placeFromCorner({ extent }, kNewObjectMargin);
    for (QPointF &position : result.positions)
        position += offset;
    return result;
}

} // namespace

void MNTextDlgImpl::setFontChooserTestHook(FontChooser chooser)
{
    MNLayoutDlg::setFontChooserTestHook(std::move(chooser));
}

MNTextDlgImpl::MNTextDlgImpl(QWidget *parent, MNDocument *document)
    : MNDialog(parent, true),
      m_ui(std::make_unique<Ui::MNTextDlg>()),
      m_document(document),
      m_text(nullptr)
{
    // A new text starts level and in the default colour, whatever the plan's
    // last text was made to look like for its own spot.
    setup();
    clearModified();
    restoreDialogGeometry(this);
}

MNTextDlgImpl::MNTextDlgImpl(QWidget *parent, MNDocument *document, MNText *text)
    : MNDialog(parent, true),
      m_ui(std::make_unique<Ui::MNTextDlg>()),
      m_document(document),
      m_text(text)
{
    setup();
    restoreDialogGeometry(this);
}

MNTextDlgImpl::~MNTextDlgImpl()
{
    saveWidgetGeometry(this);
}

void MNTextDlgImpl::setup()
{
    MNBusyCursor busy;
    m_ui->setupUi(this);
    setupDialog(true);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNTextDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNTextDlgImpl::help);
    connect(m_ui->m_fontButton, &QPushButton::clicked, this, &MNTextDlgImpl::onChangeFont);
    if (m_text) {
        setWindowTitle(tr("Text Properties[*]"));
        m_ui->m_textEdit->setText(m_text->name());
        m_ui->m_angleSpinBox->setValue(m_text->angle());
        setButtonColour(m_ui->m_fontColourButton, m_text->colour());
        m_font = m_text->font();
        m_okButton = m_ui->m_buttonBox->button(QDialogButtonBox::Ok);
        m_applyButton = m_ui->m_buttonBox->button(QDialogButtonBox::Apply);
        connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNTextDlgImpl::accept);
        connect(m_applyButton, &QPushButton::clicked, this, &MNTextDlgImpl::apply);
    } else {
        setWindowTitle(tr("Insert Text[*]"));
        m_font.setPointSize(36);
        m_ui->m_buttonBox->removeButton(m_ui->m_buttonBox->button(QDialogButtonBox::Ok));
        m_ui->m_buttonBox->removeButton(m_ui->m_buttonBox->button(QDialogButtonBox::Apply));
        m_addButton = m_ui->m_buttonBox->addButton(tr("Add"), QDialogButtonBox::AcceptRole);
        m_addButton->setDefault(true);
        connect(m_addButton, &QPushButton::clicked, this, &MNTextDlgImpl::accept);
        setButtonColour(m_ui->m_fontColourButton, Qt::black);
    }
    const auto modified = [this] { setModified(); };
    connect(m_ui->m_textEdit, &QLineEdit::textChanged, this, &MNTextDlgImpl::updateButtons);
    connect(m_ui->m_textEdit, &QLineEdit::textChanged, this, modified);
    connect(m_ui->m_angleSpinBox, &QSpinBox::valueChanged, this, modified);
    connect(m_ui->m_fontColourButton, &MNColourButton::colourChanged, this, modified);
    clearModified();
    updateButtons();
    adjustSize();
}

QString MNTextDlgImpl::helpTopic() const
{
    return m_text ? QStringLiteral("Text_properties_window.htm")
                  : QStringLiteral("Insert_text_window.htm");
}

void MNTextDlgImpl::accept()
{
    if (apply())
        MNDialog::accept();
}

void MNTextDlgImpl::onChangeFont()
{
    if (chooseFont(m_font, this))
        setModified();
}

void MNTextDlgImpl::updateButtons()
{
    const bool enable = !m_ui->m_textEdit->text().trimmed().isEmpty();
    for (QPushButton *button : { m_okButton, m_applyButton, m_addButton }) {
        if (button)
            button->setEnabled(enable);
    }
}

bool MNTextDlgImpl::apply()
{
    MNBusyCursor busy;
    const QString text = singleLine(m_ui->m_textEdit->text());
    // The buttons are off for a blank text; Return in the line edit is not.
    if (text.isEmpty() || !m_document)
        return false;
    MNShellServices *shell = shellServices();
    const int angle = m_ui->m_angleSpinBox->value();
    const QColor colour = m_ui->m_fontColourButton->colour();
    if (m_text) {
        if (shell)
            shell->addUndoCheckpointFor(m_document, tr("Edit floor plan text"));
        m_document->editText(m_text, text, angle, m_font, colour);
    } else {
        if (shell)
            shell->addUndoCheckpointFor(m_document, tr("New floor plan text"));
        const MNText model(QString(), text, QPointF(), 0.0, angle, m_font, colour);
        const MNFreePlaces::Result place =
                textFreePlace(m_document, m_document->floorPlanExtent(&model));
        m_addedText = m_document->addText(newObjectId(), text, place.positions.value(0),
                                          m_document->takeNextZOrder(), angle, m_font, colour);
        if (shell)
            shell->newFloorPlanObjectPlaced(m_addedText, place);
    }
    clearModified();
    return true;
}
