/*
 * Lets the user edit a plan's units, room size, seat width, grids and background image, holding
 * the edits in the form until they are applied. The constructor builds the widgets, fills them
 * from the document, notes what each box then shows and only after that connects the signals. The
 * change handlers keep the boxes consistent: a new unit converts the lengths, a new room size
 * recomputes the areas, and the two image sizes follow each other while constrained. Accepting
 * runs apply, which checks the values, may ask about a large picture, takes an undo checkpoint and
 * then writes; a refusal at either of the first two steps leaves the document as it was and the
 * dialog open.
 */
#include "mndimensionsdlgimpl.h"

#include "mnballoontips.h"
#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mnmessages.h"
#include "mnshellservices.h"
#include "mnsharedwidgets.h"
#include "mnsignalblocker.h"
#include "mnsystem.h"
#include "mnusersettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

// These limits are in metres (unit 0) and are converted to the chosen unit wherever they are used,
// both for the box ranges and for the checks in apply.
constexpr double dimensionsRoomMin = 3.0;
constexpr double dimensionsRoomMax = 999.0;
constexpr double dimensionsSeatMin = 0.2;
constexpr double dimensionsSeatMax = 5.0;
// Out-of-range checks forgive rounding at both ends.
constexpr double dimensionsTolerance = 0.01;

// Makes a two-decimal box owned by its parent. The range is left at Qt's default, which ends at
// 99.99, so a caller must set the range before the value or a larger number is cut down.
QDoubleSpinBox *dimensionsSpinBox(QWidget *parent, const QString &objectName,
                                  const QString &suffix, const QString &toolTip)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(objectName);
    box->setDecimals(2);
    box->setSuffix(suffix);
    box->setToolTip(toolTip);
    return box;
}

QLabel *dimensionsLabel(QWidget *parent, const QString &objectName, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    return label;
}

} // namespace

// snapRequested is an optional output that may be null. The pointer is kept and written again in
// apply, so its target must outlive the dialog.
MNDimensionsDlgImpl::MNDimensionsDlgImpl(QWidget *parent, MNDocument *document,
                                         bool *snapRequested)
    : MNDialog(parent, true), m_document(document), m_snapRequested(snapRequested)
{
    buildForm();
    setupDialog(true);
    m_imageBrowseButton->setText(tr("Browse..."));

    // Any stored unit other than 1 is treated as 0, metres, so the value can serve directly as an
    // index into the units combo.
    m_currentUnit = m_document->units() == 1 ? 1 : 0;
    double across = 0, down = 0, seat = 0, snap = 0;
    bool drawGrid = false, printGrid = false, snapGrid = false;
    int grid = 1;
    m_document->dimensionsInUnits(m_currentUnit, across, down, seat, drawGrid, printGrid, snapGrid,
                                  grid, snap);
    // Cleared at the start so that a cancelled dialog leaves the caller with false; apply can only
    // raise it.
    if (m_snapRequested)
        *m_snapRequested = false;
    // The ranges have to come before the values, because setValue clamps to the range in force: a
    // room 150 across would otherwise become 99.99.
    setLengthRanges(m_currentUnit);
    m_xDoubleSpinBox->setValue(across);
    m_yDoubleSpinBox->setValue(down);
    m_seatWidthDoubleSpinBox->setValue(seat);
    m_showGridCheckBox->setChecked(drawGrid);
    m_printExportGridCheckBox->setChecked(printGrid);
    m_snapGridCheckBox->setChecked(snapGrid);
    m_gridSizeSpinBox->setValue(grid);
    m_snapSpinBox->setValue(snap);
    // The toggled connections made in buildForm fire only on a change. A box that starts unchecked
    // and stays so sends nothing, hence the dependent controls are set by hand here.
    m_gridSizeSpinBox->setEnabled(drawGrid);
    m_printExportGridCheckBox->setEnabled(drawGrid);
    m_snapSpinBox->setEnabled(snapGrid);
    m_unitsCombo->setCurrentIndex(m_currentUnit);

    // This is a working copy. Loading or deleting a picture changes only the copy, and apply hands
    // it to the document.
    m_image = m_document->floorPlanBackgroundImage();
    if (m_image.picture.isNull()) {
        // With no picture the size boxes merely echo the room size and are disabled; apply knows
        // this case and does not store these numbers as image sizes.
        m_imageSizeAcrossSpinBox->setValue(across);
        m_imageSizeDownSpinBox->setValue(down);
        m_imageConstrainCheckBox->setChecked(true);
        setImageControlsEnabled(false);
    } else {
        // Image sizes are held in metres, so they are converted for display and converted back in
        // apply.
        m_imageSizeAcrossSpinBox->setValue(convertLength(m_image.width, 0, m_currentUnit));
        m_imageSizeDownSpinBox->setValue(convertLength(m_image.height, 0, m_currentUnit));
        m_imageConstrainCheckBox->setChecked(m_image.constrained);
    }
    updateImageName();
    // Records what the boxes show, not what the plan holds, since a box rounds to two decimals: a
    // stored 3.14159 reads back as 3.14. apply compares against these to tell an edited box from
    // an untouched one, so this must follow the last setValue of the fill.
    m_shown = { m_currentUnit,
                m_xDoubleSpinBox->value(),
                m_yDoubleSpinBox->value(),
                m_seatWidthDoubleSpinBox->value(),
                m_snapSpinBox->value(),
                m_imageSizeAcrossSpinBox->value(),
                m_imageSizeDownSpinBox->value(),
                m_imageConstrainCheckBox->isChecked() };

    // Connecting after the fill matters for the image sizes: were the handlers already attached,
    // setting the across size would recompute the down size from the ratio instead of leaving the
    // stored one.
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &MNDimensionsDlgImpl::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &MNDialog::reject);
    connect(m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    // activated fires only when the user picks an item, so setting the index from code does not
    // start a conversion.
    connect(m_unitsCombo, QOverload<int>::of(&QComboBox::activated), this,
            &MNDimensionsDlgImpl::unitsChange);
    connect(m_xDoubleSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &MNDimensionsDlgImpl::dimensionChange);
    connect(m_yDoubleSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &MNDimensionsDlgImpl::dimensionChange);
    connect(m_imageBrowseButton, &QPushButton::clicked, this,
            &MNDimensionsDlgImpl::onBrowseBackgroundImage);
    connect(m_imageSizeAcrossSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &MNDimensionsDlgImpl::onAcrossValueChanged);
    connect(m_imageSizeDownSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &MNDimensionsDlgImpl::onDownValueChanged);
    connect(m_imageConstrainCheckBox, &QCheckBox::toggled, this,
            &MNDimensionsDlgImpl::onConstrainProportionsChecked);
    connect(m_imageDeleteButton, &QPushButton::clicked, this, &MNDimensionsDlgImpl::onImageDelete);
    // The fill ran before the connections existed, so the area labels need this first call.
    dimensionChange();

    auto modified = [this] { setModified(true); };
    connect(m_unitsCombo, QOverload<int>::of(&QComboBox::activated), this, modified);
    for (QDoubleSpinBox *box : {m_xDoubleSpinBox, m_yDoubleSpinBox, m_seatWidthDoubleSpinBox,
                                m_snapSpinBox})
        connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, modified);
    connect(m_gridSizeSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, modified);
    for (QCheckBox *box : {m_showGridCheckBox, m_printExportGridCheckBox, m_snapGridCheckBox})
        connect(box, &QCheckBox::toggled, this, modified);
    // Comes after the whole fill, so the dialog starts out as unmodified.
    clearModified();
    markBalloonTipDone(QStringLiteral("dimensions"));
    // The natural size is computed first so that restored geometry, applied after it, has the last
    // word.
    adjustSize();
    restoreDialogGeometry(this);
}

// Saving here rather than in accept keeps the geometry however the dialog was closed.
MNDimensionsDlgImpl::~MNDimensionsDlgImpl()
{
    saveWidgetGeometry(this);
}

// Creates the widgets and lays them out without reading the document. The row counter is advanced
// by the last widget placed in each row, so a widget inserted after a row++ lands one row lower.
// Ranges of the room and seat boxes are not set here, because they depend on the unit;
// setLengthRanges must run before those boxes are filled.
void MNDimensionsDlgImpl::buildForm()
{
    setObjectName(QStringLiteral("MNDimensionsDlg"));
    setWindowTitle(tr("Dimensions[*]"));
    setWindowIcon(QIcon(QStringLiteral(":/pngs/ruler_32.png")));
    resize(593, 400);

    auto *grid = new QGridLayout;
    int row = 0;
    m_unitsCombo = new QComboBox(this);
    m_unitsCombo->setObjectName(QStringLiteral("m_unitsCombo"));
    // The order is significant: the item index is used as the unit number, 0 for metres and 1 for
    // feet.
    m_unitsCombo->addItems({tr("Metres"), tr("Feet")});
    m_unitsCombo->setToolTip(tr("Unit system."));
    grid->addWidget(dimensionsLabel(this, QStringLiteral("textLabel5"), tr("Units:")), row, 0);
    grid->addWidget(m_unitsCombo, row++, 1);

    m_xDoubleSpinBox = dimensionsSpinBox(this, QStringLiteral("m_xDoubleSpinBox"), tr(" across"),
                                         tr("Size of room across (X) in the chosen units."));
    m_yDoubleSpinBox = dimensionsSpinBox(this, QStringLiteral("m_yDoubleSpinBox"), tr(" down"),
                                         tr("Size of room down (Y) in the chosen units."));
    grid->addWidget(dimensionsLabel(this, QStringLiteral("textLabel1"), tr("Size:")), row, 0);
    grid->addWidget(m_xDoubleSpinBox, row, 1);
    grid->addWidget(dimensionsLabel(this, QStringLiteral("m_imageXLabel_2"), tr("X")), row, 2);
    grid->addWidget(m_yDoubleSpinBox, row++, 3);

    m_areaLabel = dimensionsLabel(this, QStringLiteral("m_areaLabel"), QString());
    m_areaPerGuestLabel = dimensionsLabel(this, QStringLiteral("m_areaPerGuestLabel"), QString());
    m_areaPerAcceptedGuestLabel =
            dimensionsLabel(this, QStringLiteral("m_areaPerAcceptedGuestLabel"), QString());
    grid->addWidget(dimensionsLabel(this, QStringLiteral("textLabel1_2"), tr("Area:")), row, 0);
    grid->addWidget(m_areaLabel, row++, 1, 1, 3);
    grid->addWidget(dimensionsLabel(this, QStringLiteral("textLabel2_2"), tr("Area per guest:")),
                    row, 0);
    grid->addWidget(m_areaPerGuestLabel, row++, 1, 1, 3);
    grid->addWidget(
            dimensionsLabel(this, QStringLiteral("textLabel3"), tr("Area per accepted guest:")),
            row, 0);
    grid->addWidget(m_areaPerAcceptedGuestLabel, row++, 1, 1, 3);

    m_seatWidthDoubleSpinBox =
            dimensionsSpinBox(this, QStringLiteral("m_seatWidthDoubleSpinBox"), QString(),
                              tr("The width required for one person and their seat in the "
                                 "chosen units."));
    m_seatWidthDoubleSpinBox->setSingleStep(0.1);
    grid->addWidget(dimensionsLabel(this, QStringLiteral("textLabel4"), tr("Seat width:")), row, 0);
    grid->addWidget(m_seatWidthDoubleSpinBox, row++, 1);

    m_showGridCheckBox = new QCheckBox(this);
    m_showGridCheckBox->setObjectName(QStringLiteral("m_showGridCheckBox"));
    m_showGridCheckBox->setToolTip(tr("Draw a grid."));
    m_gridSizeSpinBox = new QSpinBox(this);
    m_gridSizeSpinBox->setObjectName(QStringLiteral("m_gridSizeSpinBox"));
    m_gridSizeSpinBox->setRange(1, 100);
    m_gridSizeSpinBox->setMinimumWidth(70);
    m_gridSizeSpinBox->setToolTip(tr("Drawn grid size in current units."));
    m_printExportGridCheckBox = new QCheckBox(tr("include in print/copy/export"), this);
    m_printExportGridCheckBox->setObjectName(QStringLiteral("m_printExportGridCheckBox"));
    m_printExportGridCheckBox->setToolTip(tr("Print/copy to clipboard/export the grid lines (fine "
                                             "grids slow down print and export)."));
    grid->addWidget(dimensionsLabel(this, QStringLiteral("m_drawGridLabel"), tr("Draw grid:")), row,
                    0);
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(m_showGridCheckBox);
    gridRow->addWidget(dimensionsLabel(this, QStringLiteral("label_3"), tr("Size:")));
    gridRow->addWidget(m_gridSizeSpinBox);
    gridRow->addWidget(m_printExportGridCheckBox);
    gridRow->addStretch();
    grid->addLayout(gridRow, row++, 1, 1, 3);
    // The grid size and the print option have meaning only while the grid is drawn, so both follow
    // its check box.
    connect(m_showGridCheckBox, &QCheckBox::toggled, m_gridSizeSpinBox, &QWidget::setEnabled);
    connect(m_showGridCheckBox, &QCheckBox::toggled, m_printExportGridCheckBox,
            &QWidget::setEnabled);

    m_snapGridCheckBox = new QCheckBox(this);
    m_snapGridCheckBox->setObjectName(QStringLiteral("m_snapGridCheckBox"));
    m_snapGridCheckBox->setToolTip(tr("Snap tables to a grid."));
    m_snapSpinBox = dimensionsSpinBox(this, QStringLiteral("m_snapSpinBox"), QString(),
                                      tr("Snap to grid size in current units."));
    // These bounds are the same numbers in either unit, so setLengthRanges leaves this box alone.
    m_snapSpinBox->setRange(0.1, 10.0);
    m_snapSpinBox->setSingleStep(0.1);
    m_snapSpinBox->setMinimumWidth(70);
    grid->addWidget(dimensionsLabel(this, QStringLiteral("m_snapGridLabel"), tr("Snap to grid:")),
                    row, 0);
    auto *snapRow = new QHBoxLayout;
    snapRow->addWidget(m_snapGridCheckBox);
    snapRow->addWidget(dimensionsLabel(this, QStringLiteral("label_4"), tr("Size:")));
    snapRow->addWidget(m_snapSpinBox);
    snapRow->addStretch();
    grid->addLayout(snapRow, row++, 1, 1, 3);
    connect(m_snapGridCheckBox, &QCheckBox::toggled, m_snapSpinBox, &QWidget::setEnabled);

    m_imageNameLabel = dimensionsLabel(this, QStringLiteral("m_imageNameLabel"), tr("<None>"));
    // Plain text keeps a file name containing markup characters from being rendered as HTML, and
    // shows the angle brackets of the empty entry literally.
    m_imageNameLabel->setTextFormat(Qt::PlainText);
    m_imageBrowseButton = new QPushButton(this);
    m_imageBrowseButton->setObjectName(QStringLiteral("m_imageBrowseButton"));
    m_imageBrowseButton->setToolTip(tr("Choose a background image to load."));
    m_imageDeleteButton = new QPushButton(tr("Delete"), this);
    m_imageDeleteButton->setObjectName(QStringLiteral("m_imageDeleteButton"));
    m_imageDeleteButton->setToolTip(tr("Delete the current background image."));
    grid->addWidget(dimensionsLabel(this, QStringLiteral("m_imageLabel"), tr("Background image:")),
                    row, 0);
    auto *imageRow = new QHBoxLayout;
    imageRow->addWidget(m_imageNameLabel, 1);
    imageRow->addWidget(m_imageBrowseButton);
    imageRow->addWidget(m_imageDeleteButton);
    grid->addLayout(imageRow, row++, 1, 1, 3);

    m_imageSizeAcrossSpinBox =
            dimensionsSpinBox(this, QStringLiteral("m_imageSizeAcrossSpinBox"), tr(" across"),
                              tr("Image size across in current units."));
    m_imageSizeDownSpinBox = dimensionsSpinBox(this, QStringLiteral("m_imageSizeDownSpinBox"),
                                               tr(" down"), tr("Image size down in current units."));
    for (QDoubleSpinBox *box : {m_imageSizeAcrossSpinBox, m_imageSizeDownSpinBox}) {
        // Also the same numbers in both units. The range is set before any value, since the
        // constructor may put a room size above 99.99 into these boxes.
        box->setRange(0.1, 999.0);
        box->setValue(1.0);
    }
    grid->addWidget(dimensionsLabel(this, QStringLiteral("m_imageSizeLabel"),
                                    tr("Background image size:")),
                    row, 0);
    grid->addWidget(m_imageSizeAcrossSpinBox, row, 1);
    grid->addWidget(dimensionsLabel(this, QStringLiteral("m_imageXLabel"), tr("X")), row, 2);
    grid->addWidget(m_imageSizeDownSpinBox, row++, 3);

    m_imageConstrainCheckBox = new QCheckBox(tr("constrain proportions"), this);
    m_imageConstrainCheckBox->setObjectName(QStringLiteral("m_imageConstrainCheckBox"));
    m_imageConstrainCheckBox->setChecked(true);
    m_imageConstrainCheckBox->setToolTip(
            tr("If checked keeps width:height ratio same as original image."));
    auto *constrainRow = new QHBoxLayout;
    auto *left = dimensionsLabel(this, QStringLiteral("m_imageConstrainLeftLabel"), QString());
    left->setPixmap(QPixmap(QStringLiteral(":/pngs/constrain_left.png")));
    auto *right = dimensionsLabel(this, QStringLiteral("m_imageConstrainRightLabel"), QString());
    right->setPixmap(QPixmap(QStringLiteral(":/pngs/constrain_right.png")));
    constrainRow->addWidget(left);
    constrainRow->addWidget(m_imageConstrainCheckBox);
    constrainRow->addWidget(right);
    constrainRow->addStretch();
    grid->addLayout(constrainRow, row++, 1, 1, 3);

    m_helpLabel = new MNClickableLabel(this);
    m_helpLabel->setObjectName(QStringLiteral("m_helpLabel"));
    // The translated text goes into HTML and is therefore escaped. The link target is a dummy that
    // only gives the label its link look.
    m_helpLabel->setText(QStringLiteral("<a href=\"#\">%1</a>")
                                 .arg(tr("How to scale a background image").toHtmlEscaped()));
    // The label must not handle the link itself; the click is reported by the clicked signal and
    // opens the help topic below.
    m_helpLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    m_helpLabel->setCursor(Qt::PointingHandCursor);
    connect(m_helpLabel, &MNClickableLabel::clicked, this, [] {
        showHelpTopic(QStringLiteral("use_an_image_of_the_venue.htm"));
    });
    m_buttonBox = new QDialogButtonBox(
            QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_buttonBox->setObjectName(QStringLiteral("m_buttonBox"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_helpLabel);
    bottom->addStretch();
    bottom->addWidget(m_buttonBox);

    auto *top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addStretch();
    top->addLayout(bottom);

    // Each call places its second widget right after its first, so the calls form a chain and must
    // stay in visiting order. A new control has to be spliced in between two neighbours.
    setTabOrder(m_unitsCombo, m_xDoubleSpinBox);
    setTabOrder(m_xDoubleSpinBox, m_yDoubleSpinBox);
    setTabOrder(m_yDoubleSpinBox, m_seatWidthDoubleSpinBox);
    setTabOrder(m_seatWidthDoubleSpinBox, m_showGridCheckBox);
    setTabOrder(m_showGridCheckBox, m_gridSizeSpinBox);
    setTabOrder(m_gridSizeSpinBox, m_printExportGridCheckBox);
    setTabOrder(m_printExportGridCheckBox, m_snapGridCheckBox);
    setTabOrder(m_snapGridCheckBox, m_snapSpinBox);
    setTabOrder(m_snapSpinBox, m_imageBrowseButton);
    setTabOrder(m_imageBrowseButton, m_imageDeleteButton);
    setTabOrder(m_imageDeleteButton, m_imageSizeAcrossSpinBox);
    setTabOrder(m_imageSizeAcrossSpinBox, m_imageSizeDownSpinBox);
    setTabOrder(m_imageSizeDownSpinBox, m_imageConstrainCheckBox);
}

QString MNDimensionsDlgImpl::helpPage() const
{
    return QStringLiteral("Dimensions_window.htm");
}

// Converts the metre limits into the given unit, so the 3 metre minimum becomes about 9.84 in
// feet. Setting a range also clamps the value already in the box, so a caller that still needs the
// old numbers must read them first.
void MNDimensionsDlgImpl::setLengthRanges(int unit)
{
    m_xDoubleSpinBox->setRange(convertLength(dimensionsRoomMin, 0, unit),
                               convertLength(dimensionsRoomMax, 0, unit));
    m_yDoubleSpinBox->setRange(convertLength(dimensionsRoomMin, 0, unit),
                               convertLength(dimensionsRoomMax, 0, unit));
    m_seatWidthDoubleSpinBox->setRange(convertLength(dimensionsSeatMin, 0, unit),
                                       convertLength(dimensionsSeatMax, 0, unit));
}

// Re-expresses the lengths shown in the newly picked unit. m_currentUnit names the unit the box
// numbers are in, which during this method still is the old one. The drawn grid and snap sizes
// keep their numbers: 0.5 metres then reads as 0.5 feet.
void MNDimensionsDlgImpl::unitsChange()
{
    const int unit = m_unitsCombo->currentIndex();
    // activated also fires when the same item is picked again; returning early avoids a pointless
    // conversion that could add rounding.
    if (unit == m_currentUnit || unit < 0)
        return;
    // Read before the ranges change. Going from feet to metres, a room of 3000 would be clamped to
    // 999 by the new range, whereas converting the saved number gives the right 914.4.
    const double across = m_xDoubleSpinBox->value();
    const double down = m_yDoubleSpinBox->value();
    const double seat = m_seatWidthDoubleSpinBox->value();
    const double imageAcross = m_imageSizeAcrossSpinBox->value();
    const double imageDown = m_imageSizeDownSpinBox->value();
    setLengthRanges(unit);
    // The picture's two sizes are converted apart, not from each other.
    MNSignalBlocker blocker;
    blocker.add(m_imageSizeAcrossSpinBox).add(m_imageSizeDownSpinBox);
    m_xDoubleSpinBox->setValue(convertLength(across, m_currentUnit, unit));
    m_yDoubleSpinBox->setValue(convertLength(down, m_currentUnit, unit));
    m_seatWidthDoubleSpinBox->setValue(convertLength(seat, m_currentUnit, unit));
    m_imageSizeAcrossSpinBox->setValue(convertLength(imageAcross, m_currentUnit, unit));
    m_imageSizeDownSpinBox->setValue(convertLength(imageDown, m_currentUnit, unit));
    // Updated only once the conversions above, which use it as their source unit, are done.
    m_currentUnit = unit;
    // Room signals are not blocked, so the labels may have been recomputed midway from mixed
    // units. This last call settles them, and also covers the case where no value changed but the
    // unit name did.
    dimensionChange();
}

// Takes the unit from the combo rather than m_currentUnit, so the new name is already used while
// unitsChange is still running.
QString MNDimensionsDlgImpl::getAreaUnitsAsString() const
{
    return QStringLiteral("%1^2").arg(
            MNDocument::lengthUnitName(m_unitsCombo->currentIndex(), true));
}

// Recomputes the total area and the two shares from the room boxes and the document's guest
// counts. A room of 10 by 8 with 40 guests, 16 of them accepted, shows 80.00, 2.00 and 5.00.
void MNDimensionsDlgImpl::dimensionChange()
{
    const double area = m_xDoubleSpinBox->value() * m_yDoubleSpinBox->value();
    const QString unit = getAreaUnitsAsString();
    auto text = [this, &unit](double value) {
        return QStringLiteral("%1 %2").arg(locale().toString(value, 'f', 2), unit);
    };
    m_areaLabel->setText(text(area));
    const int guests = m_document->guestCount();
    // Zero guests gets a text of its own, which also keeps the division from running with a zero
    // divisor; the accepted count below is handled likewise.
    m_areaPerGuestLabel->setText(guests == 0 ? tr("No Guests") : text(area / guests));
    const int accepted = m_document->acceptedGuestCount();
    m_areaPerAcceptedGuestLabel->setText(accepted == 0 ? tr("No RSVP accepted guests")
                                                       : text(area / accepted));
}

// Width divided by height in pixels, the factor that ties the two size boxes together. Without a
// usable picture it is 1, so callers can divide by it without a check.
double MNDimensionsDlgImpl::imageRatio() const
{
    if (m_image.picture.isNull() || m_image.picture.width() <= 0 || m_image.picture.height() <= 0)
        return 1.0;
    // The cast avoids integer division: 800 by 600 must give 1.33, not 1.
    return double(m_image.picture.width()) / m_image.picture.height();
}

// While constrained, the across size leads and the down size follows: a 1600 by 800 picture set to
// 10 across gets 5 down.
void MNDimensionsDlgImpl::onAcrossValueChanged()
{
    if (!m_imageConstrainCheckBox->isChecked())
        return;
    // Without the block the down handler would answer and overwrite what the user typed. With a
    // 300 by 100 picture, 10 across gives 3.33 down after rounding, which would turn the across
    // value back into 9.99.
    MNSignalBlocker blocker(m_imageSizeDownSpinBox);
    m_imageSizeDownSpinBox->setValue(m_imageSizeAcrossSpinBox->value() / imageRatio());
}

// Turning the constraint on keeps the across size and adjusts the down size to it. Turning it off
// changes nothing, because the called handler returns at once when the box is unchecked.
void MNDimensionsDlgImpl::onConstrainProportionsChecked()
{
    onAcrossValueChanged();
}

// The mirror of onAcrossValueChanged: the down size leads, and the other box is blocked for the
// same reason.
void MNDimensionsDlgImpl::onDownValueChanged()
{
    if (!m_imageConstrainCheckBox->isChecked())
        return;
    MNSignalBlocker blocker(m_imageSizeAcrossSpinBox);
    m_imageSizeAcrossSpinBox->setValue(m_imageSizeDownSpinBox->value() * imageRatio());
}

// Reads only m_image, so it has to be called after each change to the picture or its name.
void MNDimensionsDlgImpl::updateImageName()
{
    if (m_image.picture.isNull())
        m_imageNameLabel->setText(tr("<None>"));
    else
        m_imageNameLabel->setText(tr("%1 (%2 x %3 pixels)")
                                          .arg(m_image.name)
                                          .arg(m_image.picture.width())
                                          .arg(m_image.picture.height()));
}

// The browse button is left out on purpose of use: it must stay available when there is no picture
// yet.
void MNDimensionsDlgImpl::setImageControlsEnabled(bool enabled)
{
    m_imageSizeAcrossSpinBox->setEnabled(enabled);
    m_imageSizeDownSpinBox->setEnabled(enabled);
    m_imageDeleteButton->setEnabled(enabled);
    m_imageConstrainCheckBox->setEnabled(enabled);
}

void MNDimensionsDlgImpl::onBrowseBackgroundImage()
{
    // There may be no shell; the file dialog then gets an empty start folder and the chosen folder
    // is not remembered.
    MNShellServices *shell = shellServices();
    const QString folder = shell ? shell->getImageFolder() : QString();
    const QString filter = QStringLiteral("%1 (%2);;%3 (*.%4)")
                                   .arg(tr("Image"), QStringLiteral("*.png *.jpg *.jpeg *.webp *.bmp"),
                                        tr("All files"), QStringLiteral("*"));
    QString path = QFileDialog::getOpenFileName(this, QString(), folder, filter, nullptr,
                                                fileDialogOptions());
    if (path.isEmpty())
        return;
    path = QDir::toNativeSeparators(path);
    // Gives pending events, such as repaints after the file dialog closes, a turn before the
    // picture is decoded.
    QCoreApplication::processEvents();
    loadBackgroundImage(path);
    // The folder is stored whether or not the file turned out to be a readable image.
    if (shell)
        shell->setImageFolder(QFileInfo(path).absolutePath());
}

// Reads the picture into the working copy and sizes it to fit the room. On failure it shows a
// message and returns false with the previous picture, name and sizes intact.
bool MNDimensionsDlgImpl::loadBackgroundImage(const QString &path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file, so the width and height used below are those of
    // the picture as seen. It must be set before read.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        showCriticalMessage(tr("'%1' is not a valid image file").arg(path), tr("OK"));
        return false;
    }
    m_image.picture = QPixmap::fromImage(image);
    // Reset together with the picture, so that the source of the previous one does not stay
    // attached to the new pixels.
    m_image.source = MNPictureSource();
    m_image.name = QFileInfo(path).fileName();
    updateImageName();
    {
        // Both sizes are set here from the exact ratio, so the handlers must not recompute one
        // from the rounded other.
        MNSignalBlocker blocker;
        blocker.add(m_imageSizeAcrossSpinBox).add(m_imageSizeDownSpinBox);
        const double x = m_xDoubleSpinBox->value();
        const double y = m_yDoubleSpinBox->value();
        const double w = image.width();
        const double h = image.height();
        // Picks the tighter direction so that the whole picture fits inside the room undistorted.
        // In a room of 20 by 10, a 4000 by 1000 picture compares 0.005 with 0.01 and gets 20 by 5;
        // a 1000 by 1000 picture compares 0.02 with 0.01 and gets 10 by 10.
        if (x / w <= y / h) {
            m_imageSizeAcrossSpinBox->setValue(x);
            m_imageSizeDownSpinBox->setValue(h * x / w);
        } else {
            m_imageSizeDownSpinBox->setValue(y);
            m_imageSizeAcrossSpinBox->setValue(w * y / h);
        }
    }
    setImageControlsEnabled(true);
    return true;
}

// Empties the working copy only. The size boxes keep their last numbers, disabled, and apply
// ignores them while there is no picture.
void MNDimensionsDlgImpl::onImageDelete()
{
    m_image.picture = QPixmap();
    m_image.source = MNPictureSource();
    m_image.name.clear();
    updateImageName();
    setImageControlsEnabled(false);
}

// Returns false, with nothing written, if a length is out of range or the user declines a large
// picture. Every such exit has to stay ahead of the undo checkpoint, or a refused change would
// leave an undo step behind.
bool MNDimensionsDlgImpl::apply()
{
    MNBusyCursor busy;
    const int unit = m_unitsCombo->currentIndex();
    // The limits in this table are in metres; the placeholders in the message receive them
    // converted to the chosen unit.
    struct Check
    {
        QDoubleSpinBox *box;
        double min;
        double max;
        QString message;
    };
    const Check checks[] = {
        {m_xDoubleSpinBox, dimensionsRoomMin, dimensionsRoomMax,
         tr("Room length must be a valid number in the range %1 to %2")},
        {m_yDoubleSpinBox, dimensionsRoomMin, dimensionsRoomMax,
         tr("Room breadth must be a valid number in the range %1 to %2")},
        {m_seatWidthDoubleSpinBox, dimensionsSeatMin, dimensionsSeatMax,
         tr("Seat width must be a valid number in the range %1 to %2")},
    };
    for (const Check &check : checks) {
        const double min = convertLength(check.min, 0, unit);
        const double max = convertLength(check.max, 0, unit);
        const double value = check.box->value();
        // The tolerance matters because the boxes round: 3 metres is about 9.8425 feet but shows
        // as 9.84, which is below the exact minimum and still has to pass.
        if (!std::isfinite(value) || value < min - dimensionsTolerance
            || value > max + dimensionsTolerance) {
            showCriticalMessage(check.message.arg(locale().toString(min, 'f', 2),
                                                  locale().toString(max, 'f', 2)),
                                tr("OK"));
            return false;
        }
    }

    const QPixmap &present = m_document->floorPlanBackgroundImage().picture;
    const QSize size = m_image.picture.size();
    // Asks only if a side exceeds 1024 pixels and the picture is wider or taller than the one in
    // the plan. An unchanged 2000 by 1500 picture raises no question again, while 2000 by 1600 in
    // its place does. With no present picture its size is zero, so any large one asks.
    if (!m_image.picture.isNull() && (size.width() > 1024 || size.height() > 1024)
        && (size.width() > present.width() || size.height() > present.height())) {
        const int answer = showConfigurableWarning(
                userSettings(), QStringLiteral("warning/large_floor_plan_background_image"),
                tr("The background image is %1x%2 pixels. Using an image this large may cause "
                   "slow loading, drawing and saving.\nConsider using a smaller image. Do you "
                   "wish to use this image?")
                        .arg(size.width())
                        .arg(size.height()),
                tr("Yes"), tr("No"));
        // Answer 0 stands for the first button, Yes; anything else abandons the whole apply, not
        // just the picture.
        if (answer != 0)
            return false;
    }

    // Must precede the first write so that the checkpoint captures the old state. Without a shell
    // the change is still made, but no checkpoint is added.
    if (MNShellServices *shell = shellServices())
        shell->addUndoCheckpointFor(m_document, tr("Change dimensions"));
    double oldAcross = 0, oldDown = 0, oldSeat = 0, oldSnap = 0;
    bool oldDraw = false, oldPrint = false, oldSnapOn = false;
    int oldGrid = 1;
    // Read in the newly chosen unit and before anything is overwritten, so the old snap size can
    // be compared directly with the box.
    m_document->dimensionsInUnits(unit, oldAcross, oldDown, oldSeat, oldDraw, oldPrint, oldSnapOn,
                                  oldGrid, oldSnap);
    const int oldUnit = m_document->units();
    // The remembered numbers can stand in for the plan's values only if the chosen unit is both
    // the one at opening and the one the plan still holds. Otherwise equal numbers could mean
    // different lengths.
    const bool sameUnit = unit == m_shown.unit && unit == oldUnit;
    // A box still showing what it was filled with keeps the plan's value.
    const auto kept = [sameUnit](const QDoubleSpinBox *box, double shown, double held) {
        // Exact comparison is right here, since the remembered value was read from this same box
        // after its rounding.
        return sameUnit && box->value() == shown ? held : box->value();
    };
    // The room and seat are held in metres: a size left as shown keeps the
    // stored metres exactly, where feet and back may differ in the last bit.
    const MNDimensions stored = m_document->dimensions(MNUnitMetres);
    const auto keptMetres = [sameUnit, unit](const QDoubleSpinBox *box, double shown,
                                             double metres) {
        // A stored 10.123 metres shows as 10.12; left alone it is written back as 10.123, while an
        // edited box is converted from what it shows.
        return sameUnit && box->value() == shown ? metres
                                                 : convertLength(box->value(), unit, MNUnitMetres);
    };
    m_document->setUnits(unit);
    // Room and seat are passed in metres, whereas the grid and snap sizes go in as the numbers
    // shown.
    m_document->setDimensions(MNUnitMetres,
                              keptMetres(m_xDoubleSpinBox, m_shown.across, stored.roomWidth),
                              keptMetres(m_yDoubleSpinBox, m_shown.down, stored.roomLength),
                              keptMetres(m_seatWidthDoubleSpinBox, m_shown.seat, stored.chairSize),
                              m_showGridCheckBox->isChecked(),
                              m_printExportGridCheckBox->isChecked(),
                              m_snapGridCheckBox->isChecked(), m_gridSizeSpinBox->value(),
                              kept(m_snapSpinBox, m_shown.snap, oldSnap));
    // Raised only if snapping is on and something about it changed: it was off before, its size
    // differs, or the unit does. Snapping left on at 0.5 in the same unit does not raise it, but
    // going from 0.5 to 0.25 does.
    if (m_snapRequested && m_snapGridCheckBox->isChecked()
        && (!oldSnapOn || std::abs(oldSnap - m_snapSpinBox->value()) > 1e-9 || oldUnit != unit))
        *m_snapRequested = true;

    MNFloorPlanBackgroundImage image = m_image;
    const MNFloorPlanBackgroundImage &held = m_document->floorPlanBackgroundImage();
    // Copies of a pixmap share a cache key until one is altered, so an untouched working copy
    // matches the plan's picture. Loading the same file again yields a new key and counts as a new
    // picture.
    const bool samePicture =
            image.name == held.name && image.picture.cacheKey() == held.picture.cacheKey();
    // Without a picture the boxes show the room; a picture's sizes left
    // alone keep the stored ones.
    const auto keptImageSize = [&](const QDoubleSpinBox *box, double shown, double stored) {
        // The parameter named stored is the image size in metres and hides the room dimensions of
        // that name above.
        if (image.picture.isNull() || (samePicture && sameUnit && box->value() == shown))
            return stored;
        return convertLength(box->value(), unit, 0);
    };
    image.width = keptImageSize(m_imageSizeAcrossSpinBox, m_shown.imageAcross, held.width);
    image.height = keptImageSize(m_imageSizeDownSpinBox, m_shown.imageDown, held.height);
    // The condition covers both tests before the question mark: with no picture, or with the same
    // picture and an untouched check box, the plan's setting is kept. This matters without a
    // picture because the constructor then shows the box checked whatever the plan holds.
    image.constrained = image.picture.isNull()
                    || (samePicture && m_imageConstrainCheckBox->isChecked() == m_shown.constrained)
            ? held.constrained
            : m_imageConstrainCheckBox->isChecked();
    m_document->setFloorPlanBackgroundImage(image);
    return true;
}

// Closes the dialog only when apply succeeds; otherwise it stays open with the user's entries
// still in place.
void MNDimensionsDlgImpl::accept()
{
    if (apply())
        QDialog::accept();
}
