/*
 * Lets the user edit the selected image item of a stationery design: its picture, size, shape or
 * colour field. showItem fills the controls with their signals blocked, and the slots then write
 * the user's changes to the item. Typed sizes go a slower way: a change in a size box notes the
 * item's identity and starts a 100 ms timer, whose slot looks that item up again before writing to
 * it. Items are measured in millimetres while the boxes show m_units, so m_units has to match the
 * boxes whenever a size is read. applyPendingSizes writes waiting sizes at once, dropPendingSizes
 * discards them.
 */
#include "mnstationeryimagepropertieswidgetimpl.h"

#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnimagepreview.h"
#include "mnmessages.h"
#include "mnpixmap.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnstationerydocument.h"
#include "mnstationeryitems.h"
#include "mnstationerylabel.h"
#include "mnusersettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Multiplies on the way from an inch box to the item and divides on the way back: 2 inches are
// stored as 50.8 mm.
constexpr double ImagePanelMillimetresPerInch = 25.4;
// Longest side in pixels that is taken without the size warning; 512x512 passes, 513x100 does not.
constexpr int ImagePanelLargePicture = 512;

// Builds one of the two size boxes. The range counts in the shown unit, so the minimum of 0.1 is
// 0.1 mm or 2.54 mm, and no size can be entered as zero.
QDoubleSpinBox *imagePanelSizeBox(QWidget *parent, const char *name, const QString &suffix,
                                  const QString &tip)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setDecimals(2);
    box->setRange(0.1, 999);
    box->setValue(1);
    box->setSuffix(suffix);
    box->setToolTip(tip);
    return box;
}

// The image list knows a pooled picture by the key of its pixels, which Qt
// gives no other picture for the life of the process: an entry never comes
// to mean another picture when the pool loses one or is rebuilt.
qint64 imageListKey(const MNPixmap *picture)
{
    return picture->cacheKey();
}

// Finds the picture behind a list entry by comparing keys with the pool as it is now, so an entry
// for a picture that has left the pool gives null and no stale pointer is followed.
MNPixmap *imageListPicture(const MNStationeryDocument &design, const QVariant &key)
{
    // An index of -1 has no data and gives an invalid variant; the key -1 belongs to the "<Select
    // image>" row.
    if (!key.isValid() || key.toLongLong() == -1)
        return nullptr;
    for (MNPixmap *picture : design.images()) {
        if (imageListKey(picture) == key.toLongLong())
            return picture;
    }
    return nullptr;
}

// Height over width of the picture; 1 without one.
double imagePanelRatio(const MNPixmap *picture)
{
    // The result is above zero in either case, which lets onDownValueChanged divide by it.
    if (!picture || picture->isNull() || picture->width() <= 0 || picture->height() <= 0)
        return 1.0;
    // The cast forces a floating-point division: a 400x300 picture gives 0.75, where integers
    // would give 0.
    return double(picture->height()) / picture->width();
}

} // namespace

// Builds the controls and their layout, then the timers, and connects the slots last, so that
// filling the combos and setting the first values here runs none of them. The label may be null;
// the slots check for it.
MNStationeryImagePropertiesWidgetImpl::MNStationeryImagePropertiesWidgetImpl(
        QWidget *parent, MNStationeryLabel *designLabel)
    : QWidget(parent), m_label(designLabel)
{
    setObjectName(QStringLiteral("MNStationeryImagePropertiesWidget"));
    m_imagePreviewLabel = new MNImagePreview(this);
    m_imagePreviewLabel->setObjectName(QStringLiteral("m_imagePreviewLabel"));
    m_imagePreviewLabel->setFixedSize(80, 80);
    m_imagePreviewLabel->setAlignment(Qt::AlignCenter);
    m_imagePreviewLabel->setAcceptDrops(true);
    m_imagePreviewLabel->setToolTip(tr("Preview of original image, you can drag new images here"));
    m_fieldComboBox = new QComboBox(this);
    m_fieldComboBox->setObjectName(QStringLiteral("m_fieldComboBox"));
    m_fieldComboBox->setToolTip(tr("Select the field you wish to show colour spots for."));
    m_browseButton = new QPushButton(tr("Browse..."), this);
    m_browseButton->setObjectName(QStringLiteral("m_browseButton"));
    m_browseButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_browseButton->setToolTip(tr("Choose an image file to add."));
    m_sizeAcrossSpinBox = imagePanelSizeBox(this, "m_sizeAcrossSpinBox", tr(" across"),
                                            tr("Image size across."));
    m_xLabel = new QLabel(QStringLiteral("X"), this);
    m_xLabel->setObjectName(QStringLiteral("m_xLabel"));
    m_xLabel->setMaximumWidth(15);
    m_xLabel->setAlignment(Qt::AlignCenter);
    m_sizeDownSpinBox = imagePanelSizeBox(this, "m_sizeDownSpinBox", tr(" down"),
                                          tr("Image size down."));
    m_unitsComboBox = new QComboBox(this);
    m_unitsComboBox->setObjectName(QStringLiteral("m_unitsComboBox"));
    // The position is the unit number used by m_units and the document: 0 for millimetres, 1 for
    // inches.
    m_unitsComboBox->addItems({ tr("Millimeters"), tr("Inches") });
    m_unitsComboBox->setToolTip(tr("Size units."));
    m_coloursButton = new QPushButton(tr("Colours..."), this);
    m_coloursButton->setObjectName(QStringLiteral("m_coloursButton"));
    m_coloursButton->setToolTip(tr("Click to change the colours used for different field values."));
    m_imageShapeComboBox = new QComboBox(this);
    m_imageShapeComboBox->setObjectName(QStringLiteral("m_imageShapeComboBox"));
    // showItem and onImageShapeChanged rely on this order: position 1 means circular.
    m_imageShapeComboBox->addItems({ tr("Square"), tr("Circular") });
    m_imageShapeComboBox->setToolTip(tr("Select the shape used for guest images."));
    m_chooseImageCombo = new QComboBox(this);
    m_chooseImageCombo->setObjectName(QStringLiteral("m_chooseImageCombo"));
    m_chooseImageCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_chooseImageCombo->setToolTip(tr("Select an existing image"));
    // Stays hidden until rebuildImageList has pictures to offer.
    m_chooseImageCombo->hide();
    m_leftConstrain = new QLabel(this);
    m_leftConstrain->setPixmap(QPixmap(QStringLiteral(":/pngs/constrain_left.png")));
    m_leftConstrain->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_constrainCheckBox = new QCheckBox(tr("constrain proportions"), this);
    m_constrainCheckBox->setObjectName(QStringLiteral("m_constrainCheckBox"));
    m_constrainCheckBox->setChecked(true);
    m_constrainCheckBox->setToolTip(tr("If checked keeps width:height ratio same as original image."));
    m_rightConstrain = new QLabel(this);
    m_rightConstrain->setPixmap(QPixmap(QStringLiteral(":/pngs/constrain_right.png")));
    m_rightConstrain->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *grid = new QGridLayout;
    // The empty rows 0 and 3 share the spare height, which keeps the two rows of controls centred
    // beside the preview.
    grid->setRowStretch(0, 1);
    grid->setRowStretch(3, 1);
    grid->addWidget(m_fieldComboBox, 1, 0);
    grid->addWidget(m_browseButton, 1, 1);
    grid->addWidget(m_sizeAcrossSpinBox, 1, 2);
    grid->addWidget(m_xLabel, 1, 3);
    grid->addWidget(m_sizeDownSpinBox, 1, 4);
    grid->addWidget(m_unitsComboBox, 1, 5);
    grid->addWidget(m_coloursButton, 1, 6);
    grid->addWidget(m_imageShapeComboBox, 1, 7);
    grid->addWidget(m_chooseImageCombo, 2, 1);
    auto *constrain = new QHBoxLayout;
    constrain->addWidget(m_leftConstrain);
    constrain->addWidget(m_constrainCheckBox);
    constrain->addWidget(m_rightConstrain);
    // Spans columns 2 to 4, so the constrain box and its two brackets sit under the size boxes
    // they tie together.
    grid->addLayout(constrain, 2, 2, 1, 3);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(5);
    layout->addWidget(m_imagePreviewLabel);
    layout->addLayout(grid);
    layout->addStretch();

    // Each box has its own timer because each slot starts from its own box: with the proportions
    // constrained, the box edited decides the size and the other follows.
    m_acrossTimer = new QTimer(this);
    m_acrossTimer->setSingleShot(true);
    m_acrossTimer->setInterval(100);
    m_downTimer = new QTimer(this);
    m_downTimer->setSingleShot(true);
    m_downTimer->setInterval(100);
    connect(m_acrossTimer, &QTimer::timeout, this,
            &MNStationeryImagePropertiesWidgetImpl::onAcrossValueChanged);
    connect(m_downTimer, &QTimer::timeout, this,
            &MNStationeryImagePropertiesWidgetImpl::onDownValueChanged);

    connect(m_browseButton, &QPushButton::clicked, this, &MNStationeryImagePropertiesWidgetImpl::onBrowse);
    connect(m_chooseImageCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MNStationeryImagePropertiesWidgetImpl::onImageSelectedFromCombo);
    connect(m_imagePreviewLabel, &MNImagePreview::imageChanged, this,
            &MNStationeryImagePropertiesWidgetImpl::onImageChanged);
    connect(m_imagePreviewLabel, &MNImagePreview::imageClicked, this,
            &MNStationeryImagePropertiesWidgetImpl::onBrowse);
    // One pending apply per box: the latest value wins after 100 ms.
    connect(m_sizeAcrossSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [this] {
                // The item is noted at the moment of typing, not when the timer fires, since the
                // selection can change in between.
                rememberSizeItem();
                m_acrossTimer->start();
            });
    connect(m_sizeDownSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this] {
        rememberSizeItem();
        m_downTimer->start();
    });
    connect(m_constrainCheckBox, &QCheckBox::toggled, this,
            &MNStationeryImagePropertiesWidgetImpl::onConstrainValueChanged);
    connect(m_imageShapeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MNStationeryImagePropertiesWidgetImpl::onImageShapeChanged);
    connect(m_unitsComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MNStationeryImagePropertiesWidgetImpl::onChangeUnits);
    connect(m_fieldComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MNStationeryImagePropertiesWidgetImpl::onFieldChanged);
    connect(m_coloursButton, &QPushButton::clicked, this,
            &MNStationeryImagePropertiesWidgetImpl::onColoursClicked);
    // A change to the document's pictures rebuilds the list, so that it stops offering pictures
    // that are gone.
    if (MNDocument *doc = m_label ? m_label->document() : nullptr)
        connect(doc, &MNDocument::eventStationeryImagesChanged, this,
                &MNStationeryImagePropertiesWidgetImpl::refreshImageList);
}

// Gives the selected item when it is an image, else null. Whatever is not Text is cast to the
// image class, so a new item type that does not derive from it must be excluded here and in
// sizeTarget.
MNStationeryImageDrawingItem *MNStationeryImagePropertiesWidgetImpl::selectedImage() const
{
    MNStationeryDrawingItem *item = m_label ? m_label->selectedItem() : nullptr;
    return item && item->type() != MNStationeryDrawingItem::Text
            ? static_cast<MNStationeryImageDrawingItem *>(item)
            : nullptr;
}

// Keeps the identity instead of a pointer: if the item is deleted before the timer fires, the
// lookup in sizeTarget fails and no dangling pointer is used. 0 stands for no item.
void MNStationeryImagePropertiesWidgetImpl::rememberSizeItem()
{
    const MNStationeryImageDrawingItem *item = selectedImage();
    m_sizeItem = item ? item->identity() : 0;
}

MNStationeryImageDrawingItem *MNStationeryImagePropertiesWidgetImpl::sizeTarget() const
{
    // The item the size was typed for, even when another is selected by now;
    // none when it is gone.
    MNDocument *doc = m_label ? m_label->document() : nullptr;
    if (!m_sizeItem || !doc)
        return nullptr;
    // Searches the whole design, not the selection, and can come back empty.
    MNStationeryDrawingItem *item = doc->stationeryDocument().itemWithIdentity(m_sizeItem);
    return item && item->type() != MNStationeryDrawingItem::Text
            ? static_cast<MNStationeryImageDrawingItem *>(item)
            : nullptr;
}

// Converts a box value for storing in an item. It reads m_units, so it is right only while the
// boxes show that unit.
double MNStationeryImagePropertiesWidgetImpl::toMillimetres(double shown) const
{
    return m_units == 1 ? shown * ImagePanelMillimetresPerInch : shown;
}

// Last step of the slots that alter an item: repaints the label and reports the change.
void MNStationeryImagePropertiesWidgetImpl::applied()
{
    if (m_label)
        m_label->update();
    emit changed();
}

// Sets the unit from outside; anything but 1 counts as millimetres. The combo is blocked so that
// onChangeUnits does not run, which means the numbers in the size boxes are not converted here.
// showItem writes them in the new unit.
void MNStationeryImagePropertiesWidgetImpl::setUnits(int units)
{
    m_units = units == 1 ? 1 : 0;
    MNSignalBlocker blocker(m_unitsComboBox);
    m_unitsComboBox->setCurrentIndex(m_units);
}

// Writes sizes still waiting on a timer without further delay. Across goes first, so it wins when
// both wait on a constrained picture: with a ratio of 0.5, typing 4 across and 5 down sets the
// down box to 2, and the down slot then reads that 2 and keeps the width at 4.
void MNStationeryImagePropertiesWidgetImpl::applyPendingSizes()
{
    if (m_acrossTimer->isActive()) {
        // Stopped first, or the timer would apply the same value a second time.
        m_acrossTimer->stop();
        onAcrossValueChanged();
    }
    if (m_downTimer->isActive()) {
        m_downTimer->stop();
        onDownValueChanged();
    }
}

// Forgets typed sizes without writing them. Clearing m_sizeItem as well makes sizeTarget return
// null until a box changes again.
void MNStationeryImagePropertiesWidgetImpl::dropPendingSizes()
{
    m_acrossTimer->stop();
    m_downTimer->stop();
    m_sizeItem = 0;
}

// Points the panel at an item, or hides it for null. Which controls appear depends on the item:
// the field and colours for items with a field, the shape for those with a shape, and the picture
// controls for those that are not automatic.
void MNStationeryImagePropertiesWidgetImpl::showItem(MNStationeryImageDrawingItem *item)
{
    // Must come before the boxes are refilled: the waiting slots read the boxes, and would
    // otherwise give the previous item the size of the new one.
    applyPendingSizes();
    m_sizeItem = 0;
    setUpdatesEnabled(false);
    {
        // Without this, filling the controls would run the slots as if the user had made the
        // changes, writing to the selected item and starting the size timers. The block ends with
        // this scope.
        MNSignalBlocker blocker;
        for (QObject *o : std::initializer_list<QObject *>{
                     m_fieldComboBox, m_sizeAcrossSpinBox, m_sizeDownSpinBox, m_constrainCheckBox,
                     m_imageShapeComboBox, m_chooseImageCombo, m_imagePreviewLabel })
            blocker.add(o);
        if (item) {
            m_fieldComboBox->setVisible(item->hasField());
            m_coloursButton->setVisible(item->hasField());
            const bool picture = !item->isAutomatic();
            for (QWidget *w : std::initializer_list<QWidget *>{
                         m_imagePreviewLabel, m_browseButton, m_chooseImageCombo, m_leftConstrain,
                         m_constrainCheckBox, m_rightConstrain })
                w->setVisible(picture);
            m_imageShapeComboBox->setVisible(item->hasShape());
            MNDocument *doc = m_label ? m_label->document() : nullptr;
            if (item->type() == MNStationeryDrawingItem::UserImage) {
                auto *user = static_cast<MNStationeryUserImageDrawingItem *>(item);
                if (user->image())
                    m_imagePreviewLabel->setPixmap(*user->image());
                else
                    m_imagePreviewLabel->clear();
            } else if (item->type() == MNStationeryDrawingItem::ColourSpot && doc) {
                auto *spot = static_cast<MNStationeryColourSpotDrawingItem *>(item);
                // Brought up to date before the property names are read from it.
                doc->updateVisualizationColours(false);
                const QStringList names = doc->visualizationColours().propertyNames(false, true);
                m_fieldComboBox->clear();
                m_fieldComboBox->addItems(names);
                // A field that is not in the list is shown as "Meal", or as the first entry if
                // that is missing too; an empty list leaves the index at -1. Signals are blocked,
                // so this alters the display only and the item keeps its field name.
                int index = names.indexOf(spot->fieldName());
                if (index < 0)
                    index = names.indexOf(QStringLiteral("Meal"));
                m_fieldComboBox->setCurrentIndex(index < 0 && !names.isEmpty() ? 0 : index);
            } else if (item->type() == MNStationeryDrawingItem::GuestImage) {
                m_imageShapeComboBox->setCurrentIndex(
                        static_cast<MNStationeryGuestImageDrawingItem *>(item)->isCircular() ? 1 : 0);
            }
            // Millimetres per shown unit: an item 50.8 mm wide shows as 2.00 in inches. The boxes
            // round to two decimals, and with signals blocked the rounded number is not written
            // back to the item.
            const double shown = m_units == 1 ? ImagePanelMillimetresPerInch : 1.0;
            m_sizeAcrossSpinBox->setValue(item->width() / shown);
            m_sizeDownSpinBox->setValue(item->height() / shown);
            m_sizeAcrossSpinBox->setEnabled(true);
            m_sizeDownSpinBox->setEnabled(true);
            // Only shows the item's flag; onConstrainValueChanged does not run, so the height is
            // not recalculated by merely selecting an item.
            m_constrainCheckBox->setChecked(item->isConstrained());
            if (item->type() == MNStationeryDrawingItem::UserImage)
                rebuildImageList(static_cast<MNStationeryUserImageDrawingItem *>(item)->image());
        } else {
            m_imagePreviewLabel->clear();
            m_chooseImageCombo->hide();
        }
    }
    // Done while updates are still off, so the refilled panel is painted in its final state.
    setVisible(item != nullptr);
    setUpdatesEnabled(true);
}

// Refills the picture list from the document's pool and selects the given picture. Without a
// picture or a document the list is left empty and hidden. Signals stay blocked, as clearing and
// refilling would otherwise call onImageSelectedFromCombo.
void MNStationeryImagePropertiesWidgetImpl::rebuildImageList(const MNPixmap *current)
{
    MNSignalBlocker blocker(m_chooseImageCombo);
    m_chooseImageCombo->clear();
    MNDocument *doc = m_label ? m_label->document() : nullptr;
    if (!current || !doc) {
        m_chooseImageCombo->hide();
        return;
    }
    const QList<MNPixmap *> &images = doc->stationeryDocument().images();
    // The prompt is row 0, and its key of -1 makes imageListPicture return null, so choosing it
    // changes nothing.
    m_chooseImageCombo->addItem(tr("<Select image>"), qint64(-1));
    for (const MNPixmap *picture : images) {
        QString name = picture->name();
        // Shortened names are 18 characters again, 15 plus three dots. Sorting below uses the
        // shortened form.
        if (name.size() > 18)
            name = name.left(15) + QStringLiteral("...");
        // Finds the sorted place, ignoring case and starting at 1 to keep the prompt on top. With
        // "apple" and "Pear" listed, "orange" passes the first, stops at the second and goes in at
        // 2. Equal names stay in pool order.
        int at = 1;
        while (at < m_chooseImageCombo->count()
               && m_chooseImageCombo->itemText(at).toLower() <= name.toLower())
            ++at;
        const QIcon icon(picture->scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_chooseImageCombo->insertItem(at, icon, name, imageListKey(picture));
    }
    // The cast only satisfies the list's element type; the picture is not modified. A picture
    // outside the pool leaves the prompt selected.
    if (images.contains(const_cast<MNPixmap *>(current)))
        m_chooseImageCombo->setCurrentIndex(m_chooseImageCombo->findData(imageListKey(current)));
    m_chooseImageCombo->setVisible(!images.isEmpty());
}

// Follows changes of the pool. Other item types do not use the list, and showItem builds it when a
// user image is next shown.
void MNStationeryImagePropertiesWidgetImpl::refreshImageList()
{
    MNStationeryImageDrawingItem *item = selectedImage();
    if (item && item->type() == MNStationeryDrawingItem::UserImage)
        rebuildImageList(static_cast<MNStationeryUserImageDrawingItem *>(item)->image());
}

// Writes the across box to the item the size was typed for. On a constrained user image the height
// follows: for a 400x300 picture, 2 inches across give a width of 50.8 mm, a down box of 1.50 and
// a height of 38.1 mm.
void MNStationeryImagePropertiesWidgetImpl::onAcrossValueChanged()
{
    MNStationeryImageDrawingItem *item = sizeTarget();
    if (!item)
        return;
    const double across = m_sizeAcrossSpinBox->value();
    item->setWidth(toMillimetres(across));
    if (item->type() == MNStationeryDrawingItem::UserImage && m_constrainCheckBox->isChecked()) {
        const double f = imagePanelRatio(static_cast<MNStationeryUserImageDrawingItem *>(item)->image());
        // Blocked so that the derived value does not start the down timer, which would then set
        // the width back from a rounded height.
        MNSignalBlocker blocker(m_sizeDownSpinBox);
        m_sizeDownSpinBox->setValue(across * f);
        // Taken from the item's width, not from the down box, which holds only two decimals.
        item->setHeight(item->width() * f);
    }
    applied();
}

// The mirror of onAcrossValueChanged: the height is typed and the width follows.
void MNStationeryImagePropertiesWidgetImpl::onDownValueChanged()
{
    MNStationeryImageDrawingItem *item = sizeTarget();
    if (!item)
        return;
    const double down = m_sizeDownSpinBox->value();
    item->setHeight(toMillimetres(down));
    if (item->type() == MNStationeryDrawingItem::UserImage && m_constrainCheckBox->isChecked()) {
        // Width over height here, the inverse of the ratio: for a 400x300 picture, 3 down gives 4
        // across.
        const double f =
                1.0 / imagePanelRatio(static_cast<MNStationeryUserImageDrawingItem *>(item)->image());
        MNSignalBlocker blocker(m_sizeAcrossSpinBox);
        m_sizeAcrossSpinBox->setValue(down * f);
        item->setWidth(item->height() * f);
    }
    applied();
}

// Stores the flag on the selected user image. Switching it on keeps the width and fits the height
// to the picture; switching it off leaves both sizes alone.
void MNStationeryImagePropertiesWidgetImpl::onConstrainValueChanged(bool on)
{
    MNStationeryImageDrawingItem *item = selectedImage();
    if (!item || item->type() != MNStationeryDrawingItem::UserImage)
        return;
    auto *user = static_cast<MNStationeryUserImageDrawingItem *>(item);
    user->setConstrained(on);
    if (on) {
        const double f = imagePanelRatio(user->image());
        MNSignalBlocker blocker(m_sizeDownSpinBox);
        m_sizeDownSpinBox->setValue(m_sizeAcrossSpinBox->value() * f);
        user->setHeight(user->width() * f);
    }
    applied();
}

// Changes the unit the sizes are shown in. The items stay in millimetres, so there is nothing to
// repaint and changed is emitted directly instead of through applied.
void MNStationeryImagePropertiesWidgetImpl::onChangeUnits()
{
    const int units = m_unitsComboBox->currentIndex() == 1 ? 1 : 0;
    if (units == m_units)
        return;
    {
        // Blocked, or the converted numbers would count as typed sizes and be written to the item
        // after rounding.
        MNSignalBlocker blocker;
        blocker.add(m_sizeAcrossSpinBox).add(m_sizeDownSpinBox);
        for (QDoubleSpinBox *box : { m_sizeAcrossSpinBox, m_sizeDownSpinBox })
            box->setValue(MNStationeryDocument::convertUnits(box->value(), m_units, units));
    }
    // Set after the loop, because the conversion needs both the old and the new unit.
    m_units = units;
    if (MNDocument *doc = m_label ? m_label->document() : nullptr)
        doc->stationeryDocument().setUnits(units);
    emit changed();
}

// Asks for a file and hands it to the preview. The item is not touched here; onImageChanged does
// that when the preview reports a new image.
void MNStationeryImagePropertiesWidgetImpl::onBrowse()
{
    MNShellServices *shell = shellServices();
    // Expands to two entries, the listed image types and "All files (*.*)"; the asterisk is passed
    // as an argument.
    const QString filter = QStringLiteral("%1 (%2);;%3 (*.%4)")
                                   .arg(tr("Image"), QStringLiteral("*.png *.jpg *.jpeg *.webp *.bmp"),
                                        tr("All files"), QStringLiteral("*"));
    QString path = QFileDialog::getOpenFileName(this, QString(),
                                                shell ? shell->getImageFolder() : QString(),
                                                filter, nullptr, fileDialogOptions());
    path = QDir::toNativeSeparators(path);
    // Lets waiting events such as repaints run before the image is loaded.
    QCoreApplication::processEvents();
    // The path is empty when the dialog was cancelled.
    if (path.isEmpty())
        return;
    if (!m_imagePreviewLabel->loadImage(path))
        showCriticalMessage(tr("Unable to load '%1'").arg(path), tr("OK"));
}

// Takes the preview's new image into the document's pool and gives it to the selected user image.
// For another item type, or without a document, nothing happens.
void MNStationeryImagePropertiesWidgetImpl::onImageChanged(const QString &pathOrUrl)
{
    MNStationeryImageDrawingItem *item = selectedImage();
    MNDocument *doc = m_label ? m_label->document() : nullptr;
    if (!item || item->type() != MNStationeryDrawingItem::UserImage || !doc)
        return;
    const MNPixmap picture(m_imagePreviewLabel->pixmap(), imageNameFromLocation(pathOrUrl),
                           QString());
    MNStationeryDocument &design = doc->stationeryDocument();
    MNUserSettings *settings = userSettings();
    // Warns only about a picture the pool does not have yet, so the check has to come before
    // addImage. The warning does not stop anything: the picture is added afterwards in either
    // case.
    if (settings && settings->warningLargeStationeryImage()
        && (picture.width() > ImagePanelLargePicture || picture.height() > ImagePanelLargePicture)
        && !design.findImage(picture))
        showConfigurableWarning(settings, QStringLiteral("warning/large_stationery_image"),
                                tr("The image is %1x%2 pixels. Using an image this large may "
                                   "cause slow loading, drawing and saving.\nConsider using a "
                                   "smaller image.")
                                        .arg(picture.width())
                                        .arg(picture.height()),
                                tr("OK"));
    // The item gets the pointer that addImage returns, because the local picture ends with this
    // slot.
    takePicture(design.addImage(picture));
    // Only an existing local file changes the folder in which onBrowse opens; a web address leaves
    // it as it was.
    if (QFileInfo(pathOrUrl).isFile())
        if (MNShellServices *shell = shellServices())
            shell->setImageFolder(QFileInfo(pathOrUrl).absolutePath());
}

// Gives the selected item a picture from the pool. The selection must be a user image, which
// onImageChanged has checked; the cast here does not check again. With 100 across and a 400x300
// picture, the down box goes to 75 and its timer then applies that height.
void MNStationeryImagePropertiesWidgetImpl::takePicture(MNPixmap *picture)
{
    auto *user = static_cast<MNStationeryUserImageDrawingItem *>(selectedImage());
    user->setImage(picture);
    // Unblocked: the new height applies 100 ms later, as typed.
    if (m_constrainCheckBox->isChecked())
        m_sizeDownSpinBox->setValue(m_sizeAcrossSpinBox->value() * imagePanelRatio(picture));
    // The picture may be new to the pool, so the list is built again to include and select it.
    rebuildImageList(picture);
    applied();
}

// Switches the item to a picture already in the pool, so unlike onImageChanged it adds nothing and
// needs no new list.
void MNStationeryImagePropertiesWidgetImpl::onImageSelectedFromCombo(int index)
{
    MNStationeryImageDrawingItem *item = selectedImage();
    MNDocument *doc = m_label ? m_label->document() : nullptr;
    if (!item || item->type() != MNStationeryDrawingItem::UserImage || !doc)
        return;
    const QVariant key = m_chooseImageCombo->itemData(index);
    MNPixmap *picture = imageListPicture(doc->stationeryDocument(), key);
    if (!picture) {
        // A picture the pool no longer holds: the list shows the pool again.
        if (key.isValid() && key.toLongLong() != -1)
            refreshImageList();
        return;
    }
    m_imagePreviewLabel->setPixmap(*picture);
    auto *user = static_cast<MNStationeryUserImageDrawingItem *>(item);
    // Set before the box below changes, since the delayed down slot takes its ratio from the
    // item's picture.
    user->setImage(picture);
    if (m_constrainCheckBox->isChecked())
        m_sizeDownSpinBox->setValue(m_sizeAcrossSpinBox->value() * imagePanelRatio(picture));
    applied();
}

// Opens the colours dialog at the field shown in the combo. Without a shell, a document or that
// dialog, the click does nothing.
void MNStationeryImagePropertiesWidgetImpl::onColoursClicked()
{
    MNShellServices *shell = shellServices();
    MNDocument *doc = m_label ? m_label->document() : nullptr;
    if (shell && doc && shell->isDialogAvailable(MNShellDialog::VisualizationColours))
        shell->runVisualizationColoursDialog(this, doc, m_fieldComboBox->currentText());
}

void MNStationeryImagePropertiesWidgetImpl::onFieldChanged()
{
    MNStationeryImageDrawingItem *item = selectedImage();
    if (!item || item->type() != MNStationeryDrawingItem::ColourSpot)
        return;
    // The name is stored, not the position, because showItem refills the list and positions can
    // shift.
    static_cast<MNStationeryColourSpotDrawingItem *>(item)->setFieldName(
            m_fieldComboBox->currentText());
    applied();
}

// Applies to guest images only; for other items the selection is left as it is.
void MNStationeryImagePropertiesWidgetImpl::onImageShapeChanged()
{
    MNStationeryImageDrawingItem *item = selectedImage();
    if (!item || item->type() != MNStationeryDrawingItem::GuestImage)
        return;
    static_cast<MNStationeryGuestImageDrawingItem *>(item)->setCircular(
            m_imageShapeComboBox->currentIndex() == 1);
    applied();
}
