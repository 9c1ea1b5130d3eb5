/*
 * Lets the user choose a fill by its kind in a combo and by clicking a button that shows it.
 * buttonClicked edits the fill within the kind shown, while comboChanged turns the fill into the
 * newly chosen kind. Both use runDialog for gradients and textures, store the result with
 * setGradient, which moves button and combo together, and then emit gradientChanged. The fill
 * itself lives in the button; the picker remembers the combo row shown last, for a cancelled
 * choice.
 */
#include "mngradientwidgetimpl.h"

#include "mndocument.h"
#include "mngradientbutton.h"
#include "mngradientdlgimpl.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnwidgethelpers.h"
#include "ui_mngradientwidget.h"

#include <QKeyEvent>
#include <QStandardItemModel>

MNGradientWidgetImpl::MNGradientWidgetImpl(QWidget *parent)
    : MNFillPicker(parent), m_ui(std::make_unique<Ui::MNGradientWidget>())
{
    m_ui->setupUi(this);
    // The picker itself draws no focus: a Tab onto it lands on the kind.
    setFocusProxy(m_ui->m_chooseCombo);
    // The picker answers the click itself. With editing left on, the button would also open its
    // own gradient dialog, whatever the kind.
    m_ui->m_gradientButton->setEditOnClick(false);
    connect(m_ui->m_gradientButton, &MNLabelButton::clicked, this,
            &MNGradientWidgetImpl::buttonClicked);
    connect(m_ui->m_chooseCombo, &QComboBox::activated, this, &MNGradientWidgetImpl::comboChanged);
    updateTextureAvailability();
}

MNGradientWidgetImpl::~MNGradientWidgetImpl() = default;

MNGradientButton *MNGradientWidgetImpl::button() const
{
    return m_ui->m_gradientButton;
}

void MNGradientWidgetImpl::setGradient(const MNGradient &fill)
{
    m_ui->m_gradientButton->setGradient(fill);
    MNSignalBlocker blocker(m_ui->m_chooseCombo);
    // The combo's rows follow the kind numbers, so a kind doubles as its row; a kind outside the
    // rows leaves the combo where it is.
    if (fill.kind() >= 0 && fill.kind() < m_ui->m_chooseCombo->count())
        m_ui->m_chooseCombo->setCurrentIndex(fill.kind());
    m_shownIndex = m_ui->m_chooseCombo->currentIndex();
}

MNGradient MNGradientWidgetImpl::gradient() const
{
    return m_ui->m_gradientButton->gradient();
}

int MNGradientWidgetImpl::comboKind() const
{
    return m_ui->m_chooseCombo->currentIndex();
}

// Textures are made in a dialog of the shell; without it the kind could not
// be chosen to any effect.
void MNGradientWidgetImpl::updateTextureAvailability()
{
    auto *model = qobject_cast<QStandardItemModel *>(m_ui->m_chooseCombo->model());
    MNShellServices *shell = shellServices();
    if (model && model->item(MNGradient::Texture))
        model->item(MNGradient::Texture)->setEnabled(shell && shell->hasTextureDialog());
}

// Edits fill in place and returns whether to use it. Without a shell a texture request returns
// false, just as a cancelled dialog does.
bool MNGradientWidgetImpl::runDialog(int kind, MNGradient &fill)
{
    if (kind == MNGradient::Gradient) {
        MNGradientDlgImpl dialog(this, fill);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        fill = dialog.gradient();
        return true;
    }
    MNShellServices *shell = shellServices();
    return shell && shell->editTextureFill(this, m_document, fill);
}

void MNGradientWidgetImpl::buttonClicked()
{
    const int kind = comboKind();
    const MNGradient shown = gradient();
    if (kind == MNGradient::Gradient || kind == MNGradient::Texture) {
        MNGradient chosen = shown;
        if (runDialog(kind, chosen) && chosen != shown) {
            setGradient(chosen);
            emit gradientChanged(chosen);
        }
        return;
    }
    const QColor colour = pickColour(m_ui->m_gradientButton->averageColour(), this,
                                     m_alphaAllowed ? QColorDialog::ShowAlphaChannel
                                                    : QColorDialog::ColorDialogOptions());
    if (!colour.isValid())
        return;
    setGradient(MNGradient(colour));
    emit gradientChanged(gradient());
}

void MNGradientWidgetImpl::comboChanged(int kind)
{
    MNGradientButton *button = m_ui->m_gradientButton;
    const MNGradient previous = button->gradient();
    if (kind != MNGradient::Gradient && kind != MNGradient::Texture) {
        setGradient(MNGradient(button->averageColour()));
        emit gradientChanged(gradient());
        return;
    }
    MNGradient offered = previous;
    if (kind == MNGradient::Gradient) {
        QColor end = button->averageColour();
        // A white end would equal the white start, and the dialog returns equal colours as a solid
        // fill, so black stands in: a white fill is offered as white to black.
        if (end == QColor(Qt::white))
            end = Qt::black;
        offered = MNGradient(QColor(Qt::white), end, 7);
    } else if (previous.kind() != MNGradient::Texture && m_document
               && !m_document->textures().isEmpty() && m_document->textures().first()) {
        offered = MNGradient(*m_document->textures().first(), 1.0, false);
    }
    // Goes to the button directly, so m_shownIndex still holds the row from before this choice.
    button->setGradient(offered);
    MNGradient chosen = offered;
    if (!runDialog(kind, chosen)) {
        // The offered fill was only a start: a cancelled dialog leaves the
        // fill and the kind shown as they were and announces nothing.
        setGradient(previous);
        MNSignalBlocker blocker(m_ui->m_chooseCombo);
        m_ui->m_chooseCombo->setCurrentIndex(m_shownIndex);
        return;
    }
    setGradient(chosen);
    // Compared with the fill before the choice, not with the offer, so accepting the offer
    // untouched is still announced.
    if (chosen != previous)
        emit gradientChanged(chosen);
}

void MNGradientWidgetImpl::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space)
        buttonClicked();
    MNFillPicker::keyPressEvent(event);
}
