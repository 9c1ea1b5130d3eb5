/*
 * Adds a picture to the floor plan or edits one already there; a null m_image means adding, and
 * the methods tell the two modes apart by it. A picture from the combo or from browsing goes into
 * the preview label, and updateFromPreview then brings combo, pixel size and measurements in line
 * with it. The label is also where apply takes the picture from, so nothing reaches the document
 * before that. Sizes are shown in m_shownUnit and handed over in metres. setup connects the
 * working handlers before it loads values and the modified marks after, and both orders matter.
 */
#include "mnimagedlgimpl.h"

#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnfloorplanobjects.h"
#include "mnlayoutdlghelpers.h"
#include "mnmessages.h"
#include "mnobject.h"
#include "mnpixmap.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnsystem.h"
#include "mnweblinklabel.h"
#include "mnwidgethelpers.h"
#include "ui_mnimagedlg.h"

#include <QFileInfo>
#include <QPushButton>

using namespace MNLayoutDlg;

namespace {

// Pictures listed in the combo at most; a longer list would be no help.
const int kMaxListedPictures = 200;

} // namespace

MNImageDlgImpl::MNImageDlgImpl(QWidget *parent, MNDocument *document)
    : MNDialog(parent, true),
      m_ui(std::make_unique<Ui::MNImageDlg>()),
      m_document(document),
      m_image(nullptr)
{
    setup();
}

// Edits image, which stays the document's. With a null image the dialog acts as the insert dialog.
MNImageDlgImpl::MNImageDlgImpl(QWidget *parent, MNDocument *document, MNFloorPlanImage *image)
    : MNDialog(parent, true),
      m_ui(std::make_unique<Ui::MNImageDlg>()),
      m_document(document),
      m_image(image)
{
    setup();
}

MNImageDlgImpl::~MNImageDlgImpl()
{
    saveWidgetGeometry(this);
}

void MNImageDlgImpl::setup()
{
    MNBusyCursor busy;
    m_ui->setupUi(this);
    setupDialog(true);
    const QString stampText = m_ui->m_stampButton->text() + QStringLiteral("xxxx");
    m_ui->m_stampButton->setFixedWidth(
            m_ui->m_stampButton->fontMetrics().horizontalAdvance(stampText));

    // Has to come before any size is loaded, since the sizes below are converted to this unit.
    m_shownUnit = showPlanUnit(m_ui->m_unitsComboBox, m_document);

    const int stored = m_document ? m_document->imagePictures().size() : 0;
    // 200 pictures are listed and 201 are not. Without a list the combo stays empty and hidden,
    // and a picture is chosen by browsing.
    const bool listed = stored >= 1 && stored <= kMaxListedPictures;
    if (listed)
        fillPictureCombo(m_ui->m_chooseImageCombo, tr("<Select image>"),
                         m_document->imagePictures());
    m_ui->m_chooseImageCombo->setVisible(listed);

    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNImageDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNImageDlgImpl::help);
    // Connected before loading on purpose: when a new image takes over the last one's picture,
    // setup only selects the combo row and this handler shows the picture.
    connect(m_ui->m_chooseImageCombo, &QComboBox::currentIndexChanged, this,
            &MNImageDlgImpl::onImageSelectedFromCombo);
    connect(m_ui->m_imagePreviewLabel, &MNImagePreview::imageChanged, this,
            &MNImageDlgImpl::onImageChanged);
    connect(m_ui->m_imagePreviewLabel, &MNImagePreview::imageClicked, this,
            &MNImageDlgImpl::onBrowse);
    connect(m_ui->m_browseButton, &QPushButton::clicked, this, &MNImageDlgImpl::onBrowse);
    connect(m_ui->m_sizeAcrossSpinBox, &QDoubleSpinBox::valueChanged, this,
            &MNImageDlgImpl::onAcrossValueChanged);
    connect(m_ui->m_sizeDownSpinBox, &QDoubleSpinBox::valueChanged, this,
            &MNImageDlgImpl::onDownValueChanged);
    connect(m_ui->m_constrainCheckBox, &QCheckBox::toggled, this,
            &MNImageDlgImpl::onConstrainProportionsChecked);
    connect(m_ui->m_stampButton, &QPushButton::clicked, this, &MNImageDlgImpl::onStamp);
    // activated is sent for the user's choice only, so setting the unit from code converts
    // nothing.
    connect(m_ui->m_unitsComboBox, &QComboBox::activated, this, &MNImageDlgImpl::onUpdateUnits);

    if (m_image) {
        QPushButton *ok = m_ui->m_buttonBox->button(QDialogButtonBox::Ok);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &MNImageDlgImpl::accept);
        // Apply stores the changes and leaves the dialog open; OK goes through accept, which
        // closes it as well.
        connect(m_ui->m_buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
                &MNImageDlgImpl::apply);
    } else {
        // Deleted, not removed: a removed button has no owner.
        delete m_ui->m_buttonBox->button(QDialogButtonBox::Ok);
        delete m_ui->m_buttonBox->button(QDialogButtonBox::Apply);
        m_addButton = m_ui->m_buttonBox->addButton(tr("Add"), QDialogButtonBox::AcceptRole);
        m_addButton->setDefault(true);
        // Stays off until updateFromPreview has seen a picture.
        m_addButton->setEnabled(false);
        connect(m_addButton, &QPushButton::clicked, this, &MNImageDlgImpl::accept);
    }
    makeWebLinkLabel(m_ui->m_getFreeClipartLabel, QStringLiteral("Find_free_clipart.htm"));

    if (!m_image) {
        setWindowTitle(tr("Insert Image[*]"));
        for (QWidget *label :
             { m_ui->m_nameLabel, m_ui->m_nameLabel2, m_ui->m_pixelsLabel, m_ui->m_pixelsLabel2 })
            label->hide();
        // A new image starts with the picture, angle, proportions and size of the last one in the
        // plan, which suits placing several alike.
        const MNFloorPlanImage *last = m_document && !m_document->floorPlanImages().isEmpty()
                ? m_document->floorPlanImages().last()
                : nullptr;
        if (last) {
            if (last->pixmap()) {
                const int index = m_document->floorPlanImagePixmapIndex(last->pixmap());
                // The combo's data holds the index in the document's picture list. If the picture
                // has no row, for instance because the list was too long to show, it is shown
                // directly.
                const int row = m_ui->m_chooseImageCombo->findData(index);
                if (row > 0)
                    m_ui->m_chooseImageCombo->setCurrentIndex(row);
                else
                    showStoredPicture(index);
            }
            m_ui->m_angleSpinBox->setValue(last->angle());
            m_ui->m_constrainCheckBox->setChecked(last->isConstrained());
            // The sizes come last. Showing the picture and ticking the check box both fit the
            // sizes to its proportions and would overwrite values set earlier.
            setQuietly(m_ui->m_sizeDownSpinBox,
                       convertLength(last->sizeDown(), MNUnitMetres, m_shownUnit));
            setQuietly(m_ui->m_sizeAcrossSpinBox,
                       convertLength(last->sizeAcross(), MNUnitMetres, m_shownUnit));
        }
    } else {
        setWindowTitle(tr("Image Properties[*]"));
        if (const MNPixmap *picture = m_image->pixmap()) {
            m_ui->m_imagePreviewLabel->setPixmap(*picture);
            showName(picture->name());
        }
        m_ui->m_angleSpinBox->setValue(m_image->angle());
        {
            // Blocked so that loading the flag doesn't compute the height from a width that isn't
            // loaded yet.
            MNSignalBlocker blocker(m_ui->m_constrainCheckBox);
            m_ui->m_constrainCheckBox->setChecked(m_image->isConstrained());
        }
        setQuietly(m_ui->m_sizeAcrossSpinBox,
                   convertLength(m_image->sizeAcross(), MNUnitMetres, m_shownUnit));
        setQuietly(m_ui->m_sizeDownSpinBox,
                   convertLength(m_image->sizeDown(), MNUnitMetres, m_shownUnit));
        m_ui->m_notesTextEdit->setPlainText(m_image->notes());
        updateFromPreview();
        // Loaded once updateFromPreview is done with the boxes, and given the stored metres as
        // well, because the boxes show rounded values. apply asks these two for the metres.
        m_shownAcross.load(m_ui->m_sizeAcrossSpinBox, m_shownUnit, m_image->sizeAcross());
        m_shownDown.load(m_ui->m_sizeDownSpinBox, m_shownUnit, m_image->sizeDown());
    }

    // Connected after loading, so that from here on only later changes mark the dialog modified.
    const auto modified = [this] { setModified(); };
    connect(m_ui->m_chooseImageCombo, &QComboBox::currentIndexChanged, this, modified);
    connect(m_ui->m_constrainCheckBox, &QCheckBox::toggled, this, modified);
    connect(m_ui->m_angleSpinBox, &QSpinBox::valueChanged, this, modified);
    connect(m_ui->m_sizeAcrossSpinBox, &QDoubleSpinBox::valueChanged, this, modified);
    connect(m_ui->m_sizeDownSpinBox, &QDoubleSpinBox::valueChanged, this, modified);
    connect(m_ui->m_notesTextEdit, &QTextEdit::textChanged, this, modified);
    restoreDialogGeometry(this);
    clearModified();
}

QString MNImageDlgImpl::helpPage() const
{
    return m_image ? QStringLiteral("Floor_plan_image_properties_window.htm")
                   : QStringLiteral("Insert_floor_plan_image_window.htm");
}

QPixmap MNImageDlgImpl::previewPicture() const
{
    return m_ui->m_imagePreviewLabel->pixmap();
}

double MNImageDlgImpl::aspectRatio() const
{
    return MNLayoutDlg::aspectRatio(previewPicture());
}

bool MNImageDlgImpl::constrained() const
{
    return m_ui->m_constrainCheckBox->isChecked();
}

void MNImageDlgImpl::showName(const QString &name)
{
    // Kept apart from the label because apply stores this name with the picture.
    m_pictureName = name;
    showPictureName(m_ui->m_nameLabel, name);
}

void MNImageDlgImpl::updateFromPreview()
{
    const QPixmap picture = previewPicture();
    // A picture the plan doesn't hold yet has index -1, so no stored picture is looked up for it.
    const MNPixmap *stored = m_document ? m_document->findFloorPlanImagePixmap(picture) : nullptr;
    selectPictureInCombo(m_ui->m_chooseImageCombo,
                         stored ? m_document->floorPlanImagePixmapIndex(stored) : -1);
    m_ui->m_pixelsLabel->setText(
            QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height()));
    for (QWidget *label :
         { m_ui->m_nameLabel, m_ui->m_nameLabel2, m_ui->m_pixelsLabel, m_ui->m_pixelsLabel2 })
        label->show();
    // With proportions kept, a new picture changes the size at once; otherwise the user's size
    // stays and the picture is stretched to it.
    if (constrained())
        fitSizeToPicture(m_ui->m_sizeAcrossSpinBox, m_ui->m_sizeDownSpinBox, aspectRatio());
    // There is an Add button only when inserting.
    if (m_addButton)
        m_addButton->setEnabled(true);
}

void MNImageDlgImpl::showStoredPicture(int index)
{
    // Accepts any index, including the -1 for an unknown picture; an index without a picture
    // leaves the preview, name and size as they were.
    if (!m_document || index < 0 || index >= m_document->imagePictures().size()
        || !m_document->imagePictures().at(index))
        return;
    const MNPixmap *picture = m_document->imagePictures().at(index);
    m_ui->m_imagePreviewLabel->setPixmap(*picture);
    showName(picture->name());
    updateFromPreview();
}

void MNImageDlgImpl::onImageSelectedFromCombo(int index)
{
    // The index comes from the row's data, not from the row number, to match the findData lookup
    // in setup.
    showStoredPicture(m_ui->m_chooseImageCombo->itemData(index).toInt());
}

void MNImageDlgImpl::onBrowse()
{
    m_ui->m_imagePreviewLabel->browseForImage();
}

void MNImageDlgImpl::onImageChanged(const QString &path)
{
    const QFileInfo file(path);
    // The location may be empty or not a file on disk; the folder is remembered only when it is a
    // real one.
    if (!path.isEmpty() && file.exists()) {
        if (MNShellServices *shell = shellServices())
            shell->setImageFolder(file.absolutePath());
    }
    // Makes apply ask about a large picture. Pictures picked from the combo are in the plan
    // already and don't set this.
    m_newPicture = true;
    showName(imageNameFromLocation(path));
    if (m_document && !m_document->imagePictures().isEmpty()
        && m_document->imagePictures().size() <= kMaxListedPictures) {
        // The combo is empty if the plan had no pictures, or too many, when the dialog opened; it
        // is filled once, when it can first be of use.
        if (m_ui->m_chooseImageCombo->count() == 0)
            fillPictureCombo(m_ui->m_chooseImageCombo, tr("<Select image>"),
                             m_document->imagePictures());
        m_ui->m_chooseImageCombo->show();
    }
    updateFromPreview();
}

void MNImageDlgImpl::onAcrossValueChanged()
{
    // The ratio is width to height: a picture of 400 x 200 has 2, so 3.00 across gives 1.50 down.
    // The other box must not answer: with a ratio of 3 and two decimals, 1.00 across gives 0.33
    // down, which would come back as 0.99 across.
    if (constrained() && !previewPicture().isNull())
        setQuietly(m_ui->m_sizeDownSpinBox, m_ui->m_sizeAcrossSpinBox->value() / aspectRatio());
}

void MNImageDlgImpl::onDownValueChanged()
{
    if (constrained() && !previewPicture().isNull())
        setQuietly(m_ui->m_sizeAcrossSpinBox, m_ui->m_sizeDownSpinBox->value() * aspectRatio());
}

void MNImageDlgImpl::onConstrainProportionsChecked()
{
    // The width is kept and the height follows. Switching the option off changes neither.
    if (constrained())
        setQuietly(m_ui->m_sizeDownSpinBox, m_ui->m_sizeAcrossSpinBox->value() / aspectRatio());
}

void MNImageDlgImpl::onStamp()
{
    prependTimeStamp(m_ui->m_notesTextEdit);
}

void MNImageDlgImpl::onUpdateUnits()
{
    // The boxes and m_shownUnit have to change together, because apply converts the boxes' values
    // by that unit.
    switchUnit(m_ui->m_unitsComboBox, { m_ui->m_sizeAcrossSpinBox, m_ui->m_sizeDownSpinBox },
               m_shownUnit, true);
}

void MNImageDlgImpl::accept()
{
    // Stays open when apply refuses, so the user's entries are not lost.
    if (apply())
        MNDialog::accept();
}

// Returns false without changing anything if there is no document, no picture to insert, or the
// user declines a large picture. These checks stand before the undo checkpoint, so a refusal
// leaves no empty undo step behind.
bool MNImageDlgImpl::apply()
{
    MNBusyCursor busy;
    if (!m_document)
        return false;
    const QPixmap shown = previewPicture();
    // Insert needs a picture; "Add" stays off until there is one.
    if (!m_image && shown.isNull())
        return false;
    // Asks only about a picture chosen in this dialog that the plan doesn't hold yet; one already
    // stored adds no new picture data.
    if (m_newPicture && !shown.isNull() && !m_document->findFloorPlanImagePixmap(shown)
        && !acceptLargePicture(shown, false))
        return false;
    const double width = m_shownAcross.metres(m_ui->m_sizeAcrossSpinBox, m_shownUnit);
    const double height = m_shownDown.metres(m_ui->m_sizeDownSpinBox, m_shownUnit);
    const QString notes = m_ui->m_notesTextEdit->toPlainText();
    const int angle = m_ui->m_angleSpinBox->value();
    MNShellServices *shell = shellServices();
    if (m_image) {
        // The checkpoint must come before the edit, as it is the state that undo returns to.
        if (shell)
            shell->addUndoCheckpointFor(m_document, tr("Edit image"));
        const QString format = m_image->pixmap() ? m_image->pixmap()->format() : QString();
        // An image may be edited without a picture; an empty one is then passed on, and notes,
        // size and angle are still saved.
        const MNPixmap picture =
                shown.isNull() ? MNPixmap() : MNPixmap(shown, m_pictureName, format);
        m_document->editFloorPlanImage(m_image, picture, notes, constrained(), width, height,
                                       angle);
    } else {
        if (shell)
            shell->addUndoCheckpointFor(m_document, tr("Insert image"));
        MNPixmap picture(shown, m_pictureName, QString());
        const MNFloorPlanImage model(QString(), &picture, QPointF(), 0.0, notes, constrained(),
                                     width, height, angle);
        addInFreePlace(m_document, model, [&](const QPointF &place) {
            // The id and the place in the stacking order are taken here, once the position is
            // known, and not for the model above.
            m_addedImage = m_document->addFloorPlanImage(newObjectId(), picture, place,
                                                         m_document->takeNextZOrder(), notes,
                                                         constrained(), width, height, angle);
            return m_addedImage;
        });
    }
    // The picture is now stored, so another Apply doesn't ask about its size again.
    m_newPicture = false;
    clearModified();
    return true;
}
