/*
 * Lets the user pick a picture and a tile size and turns them into a texture fill. A picture comes
 * from the document's textures or from a file; both ways put it in the preview label, which holds
 * the current choice, and updateFromPreview() then brings the combo, pixel size and tile size into
 * line. The two size boxes are tied by the picture's proportions. m_fill keeps the fill passed in
 * until apply() replaces it, adding the picture to the document's textures if it is not there yet.
 */
#include "mntexturedlgimpl.h"

#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnimagepreview.h"
#include "mnlayoutdlghelpers.h"
#include "mnmessages.h"
#include "mnpixmap.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnsystem.h"
#include "mnweblinklabel.h"
#include "ui_mntexturedlg.h"

#include <QFileInfo>
#include <QPushButton>

using namespace MNLayoutDlg;

MNTextureDlgImpl::MNTextureDlgImpl(QWidget *parent, MNDocument *document, const MNGradient &fill)
    : MNDialog(parent, true),
      m_ui(std::make_unique<Ui::MNTextureDlg>()),
      m_document(document),
      m_fill(fill)
{
    MNBusyCursor busy;
    m_ui->setupUi(this);
    setupDialog(true);
    m_ui->m_browseButton->setText(tr("Browse..."));

    m_shownUnit = showPlanUnit(m_ui->m_unitsComboBox, m_document);

    // With no textures to offer, the combo and its label are hidden; onImageChanged() shows them
    // again if the document has some by then.
    const bool hasTextures = m_document && !m_document->textures().isEmpty();
    if (hasTextures)
        fillPictureCombo(m_ui->m_chooseImageCombo, tr("<Select texture>"), m_document->textures());
    m_ui->m_chooseImageCombo->setVisible(hasTextures);
    m_ui->m_textureLabel->setVisible(hasTextures);

    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNTextureDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNTextureDlgImpl::help);
    connect(m_ui->m_chooseImageCombo, &QComboBox::currentIndexChanged, this,
            &MNTextureDlgImpl::onImageSelectedFromCombo);
    connect(m_ui->m_imagePreviewLabel, &MNImagePreview::imageChanged, this,
            &MNTextureDlgImpl::onImageChanged);
    connect(m_ui->m_imagePreviewLabel, &MNImagePreview::imageClicked, this,
            &MNTextureDlgImpl::onBrowse);
    connect(m_ui->m_browseButton, &QPushButton::clicked, this, &MNTextureDlgImpl::onBrowse);
    connect(m_ui->m_sizeAcrossSpinBox, &QDoubleSpinBox::valueChanged, this,
            &MNTextureDlgImpl::onAcrossValueChanged);
    connect(m_ui->m_sizeDownSpinBox, &QDoubleSpinBox::valueChanged, this,
            &MNTextureDlgImpl::onDownValueChanged);
    connect(m_ui->m_unitsComboBox, &QComboBox::activated, this, &MNTextureDlgImpl::onUpdateUnits);

    // A valid fill, of whatever kind, is being changed and gets OK; an invalid one means a new
    // fill and gets Add. Just one of m_okButton and m_addButton is set, so their users test for
    // null.
    if (m_fill.isValid()) {
        m_okButton = m_ui->m_buttonBox->button(QDialogButtonBox::Ok);
        connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNTextureDlgImpl::accept);
    } else {
        // Deleted, not removed: a removed button has no owner.
        delete m_ui->m_buttonBox->button(QDialogButtonBox::Ok);
        m_addButton = m_ui->m_buttonBox->addButton(tr("Add"), QDialogButtonBox::AcceptRole);
        m_addButton->setDefault(true);
        // No picture has been chosen yet; updateFromPreview() turns the button on once there is
        // one.
        m_addButton->setEnabled(false);
        connect(m_addButton, &QPushButton::clicked, this, &MNTextureDlgImpl::accept);
    }

    setWindowTitle(tr("Select Texture[*]"));
    makeWebLinkLabel(m_ui->m_getFreeTexturesLabel, QStringLiteral("Find_free_textures.htm"));

    // A fill of another kind carries no texture to show, so it is treated like an empty one: no
    // name or pixel labels, and a tile of one metre each way in the shown unit.
    const MNPixmap texture = m_fill.kind() == MNGradient::Texture ? m_fill.texture() : MNPixmap();
    if (texture.isNull()) {
        for (QWidget *label :
             { m_ui->m_nameLabel, m_ui->m_nameLabel2, m_ui->m_pixelsLabel, m_ui->m_pixelsLabel2 })
            label->hide();
        const double oneMetre = convertLength(1.0, MNUnitMetres, m_shownUnit);
        setQuietly(m_ui->m_sizeAcrossSpinBox, oneMetre);
        setQuietly(m_ui->m_sizeDownSpinBox, oneMetre);
        m_ui->m_mirrorAlternateCheckBox->setChecked(false);
    } else {
        m_ui->m_imagePreviewLabel->setPixmap(texture);
        showName(texture.name());
        setQuietly(m_ui->m_sizeAcrossSpinBox,
                   convertLength(m_fill.tileSize(), MNUnitMetres, m_shownUnit));
        setQuietly(m_ui->m_sizeDownSpinBox,
                   convertLength(m_fill.tileHeight(), MNUnitMetres, m_shownUnit));
        m_ui->m_mirrorAlternateCheckBox->setChecked(m_fill.mirrorAlternateTiles());
        updateFromPreview();
    }
    updateOkButton();

    // Connected after the fields are filled, so the starting values do not count as changes by the
    // user.
    const auto modified = [this] { setModified(); };
    connect(m_ui->m_chooseImageCombo, &QComboBox::currentIndexChanged, this, modified);
    connect(m_ui->m_sizeAcrossSpinBox, &QDoubleSpinBox::valueChanged, this, modified);
    connect(m_ui->m_sizeDownSpinBox, &QDoubleSpinBox::valueChanged, this, modified);
    connect(m_ui->m_mirrorAlternateCheckBox, &QCheckBox::toggled, this, modified);
    clearModified();
    restoreDialogGeometry(this);
}

MNTextureDlgImpl::~MNTextureDlgImpl()
{
    saveWidgetGeometry(this);
}

QString MNTextureDlgImpl::helpPage() const
{
    return QStringLiteral("Select_texture_window.htm");
}

QPixmap MNTextureDlgImpl::previewPicture() const
{
    return m_ui->m_imagePreviewLabel->pixmap();
}

double MNTextureDlgImpl::aspectRatio() const
{
    return MNLayoutDlg::aspectRatio(previewPicture());
}

// The name is kept apart from the label because apply() builds the stored picture with it.
void MNTextureDlgImpl::showName(const QString &name)
{
    m_pictureName = name;
    showPictureName(m_ui->m_nameLabel, name);
}

void MNTextureDlgImpl::updateOkButton()
{
    if (m_okButton)
        m_okButton->setEnabled(!previewPicture().isNull());
}

// Expects a picture in the preview. The index is -1 when there is no document, and apply()
// likewise takes a negative index to mean that the picture is not among the textures.
void MNTextureDlgImpl::updateFromPreview()
{
    const QPixmap picture = previewPicture();
    selectPictureInCombo(m_ui->m_chooseImageCombo,
                         m_document ? m_document->findTextureIndex(picture) : -1);
    m_ui->m_pixelsLabel->setText(
            QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height()));
    for (QWidget *label :
         { m_ui->m_nameLabel, m_ui->m_nameLabel2, m_ui->m_pixelsLabel, m_ui->m_pixelsLabel2 })
        label->show();
    fitSizeToPicture(m_ui->m_sizeAcrossSpinBox, m_ui->m_sizeDownSpinBox, aspectRatio());
    if (m_addButton)
        m_addButton->setEnabled(true);
}

// The ratio is width over height: a 400 x 200 picture has 2, so 1.5 across gives 0.75 down. The
// other box is set quietly because its own handler would otherwise write back to this one. Without
// a picture there is no ratio, and the boxes move independently.
void MNTextureDlgImpl::onAcrossValueChanged()
{
    if (!previewPicture().isNull())
        setQuietly(m_ui->m_sizeDownSpinBox, m_ui->m_sizeAcrossSpinBox->value() / aspectRatio());
}

void MNTextureDlgImpl::onDownValueChanged()
{
    if (!previewPicture().isNull())
        setQuietly(m_ui->m_sizeAcrossSpinBox, m_ui->m_sizeDownSpinBox->value() * aspectRatio());
}

void MNTextureDlgImpl::onImageSelectedFromCombo(int index)
{
    // The entry's data, not its row, is the index into textures(). An index outside the list, or
    // an empty slot in it, leaves the preview as it is.
    const int store = m_ui->m_chooseImageCombo->itemData(index).toInt();
    if (!m_document || store < 0 || store >= m_document->textures().size()
        || !m_document->textures().at(store))
        return;
    const MNPixmap *texture = m_document->textures().at(store);
    m_ui->m_imagePreviewLabel->setPixmap(*texture);
    showName(texture->name());
    updateFromPreview();
    updateOkButton();
}

void MNTextureDlgImpl::onBrowse()
{
    MNShellServices *shell = shellServices();
    const QString path = browseForPicture(this, shell ? shell->getTextureFolder() : QString());
    if (path.isEmpty())
        return;
    // Name and tile size are not set here: that is the work of onImageChanged(), which runs on the
    // preview's imageChanged signal. After a failed load the function returns before marking the
    // dialog as modified.
    if (!m_ui->m_imagePreviewLabel->loadImage(path)) {
        showCriticalMessage(tr("Unable to load '%1'").arg(path), tr("OK"));
        return;
    }
    updateOkButton();
    setModified();
}

void MNTextureDlgImpl::onImageChanged(const QString &path)
{
    const QFileInfo file(path);
    // Only a path that exists as a file updates the remembered folder, so a picture from elsewhere
    // does not change where the next browse starts.
    if (!path.isEmpty() && file.exists()) {
        if (MNShellServices *shell = shellServices())
            shell->setTextureFolder(file.absolutePath());
    }
    showName(imageNameFromLocation(path));
    if (m_document && !m_document->textures().isEmpty()) {
        m_ui->m_chooseImageCombo->show();
        m_ui->m_textureLabel->show();
    }
    updateFromPreview();
    updateOkButton();
}

// m_shownUnit has to name the unit the boxes are in at all times, because apply() converts from it
// to metres.
void MNTextureDlgImpl::onUpdateUnits()
{
    switchUnit(m_ui->m_unitsComboBox, { m_ui->m_sizeAcrossSpinBox, m_ui->m_sizeDownSpinBox },
               m_shownUnit, true);
}

void MNTextureDlgImpl::accept()
{
    if (apply())
        MNDialog::accept();
}

// Returns false, with m_fill unchanged, if there is no picture or a large one is turned down;
// accept() then leaves the dialog open.
bool MNTextureDlgImpl::apply()
{
    MNBusyCursor busy;
    const QPixmap shown = previewPicture();
    if (shown.isNull())
        return false;
    const QString format =
            m_fill.kind() == MNGradient::Texture ? m_fill.texture().format() : QString();
    MNPixmap picture(shown, m_pictureName, format);
    // Only a picture the document does not have yet is checked for size and added, so applying the
    // same one again adds no second copy.
    if (m_document && m_document->findTextureIndex(picture) < 0) {
        if (!acceptLargePicture(picture, true))
            return false;
        m_document->addTexture(picture);
    }
    // Tile sizes in the fill are in metres: 50 shown in centimetres is stored as 0.5. Only the
    // width is passed, as the height box follows it through the picture's proportions.
    m_fill = MNGradient(
            picture, convertLength(m_ui->m_sizeAcrossSpinBox->value(), m_shownUnit, MNUnitMetres),
            m_ui->m_mirrorAlternateCheckBox->isChecked());
    clearModified();
    return true;
}
