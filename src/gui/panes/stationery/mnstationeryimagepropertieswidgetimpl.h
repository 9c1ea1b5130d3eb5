// The picture panel of the stationery property strip: size across and down
// in millimetres or inches for every picture kind; the picture, the list of
// the design's pictures and the aspect lock for a user image; the guest
// property and its colours for a colour spot; the shape of a guest image.
#pragma once

#include <QWidget>

class MNImagePreview;
class MNPixmap;
class MNStationeryImageDrawingItem;
class MNStationeryLabel;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTimer;

class MNStationeryImagePropertiesWidgetImpl : public QWidget
{
    Q_OBJECT
public:
    MNStationeryImagePropertiesWidgetImpl(QWidget *parent, MNStationeryLabel *designLabel);

    void showItem(MNStationeryImageDrawingItem *item);
    // The units of the size boxes (0 millimetres, 1 inches); the boxes keep
    // their values.
    void setUnits(int units);
    int units() const { return m_units; }
    // A size typed but not yet applied goes to the item it was typed for.
    void applyPendingSizes();
    // ... or is dropped, when that item is going.
    void dropPendingSizes();

signals:
    void changed();

private:
    MNStationeryImageDrawingItem *selectedImage() const;
    void rememberSizeItem();
    MNStationeryImageDrawingItem *sizeTarget() const;
    double toMillimetres(double shown) const;
    void applied();
    void onImageChanged(const QString &pathOrUrl);
    void onBrowse();
    void onAcrossValueChanged();
    void onDownValueChanged();
    void onConstrainValueChanged(bool on);
    void onChangeUnits();
    void onImageSelectedFromCombo(int index);
    void onColoursClicked();
    void onFieldChanged();
    void onImageShapeChanged();
    void takePicture(MNPixmap *picture);
    void rebuildImageList(const MNPixmap *current);
    // The list again for the user image shown, after the pool changed.
    void refreshImageList();

    MNStationeryLabel *m_label;
    int m_units = 0;
    // The item the pending size edits belong to, by its identity: it may
    // be deleted or replaced before they apply.
    quint64 m_sizeItem = 0;
    QTimer *m_acrossTimer;
    QTimer *m_downTimer;

    MNImagePreview *m_imagePreviewLabel;
    QComboBox *m_fieldComboBox;
    QPushButton *m_browseButton;
    QDoubleSpinBox *m_sizeAcrossSpinBox;
    QLabel *m_xLabel;
    QDoubleSpinBox *m_sizeDownSpinBox;
    QComboBox *m_unitsComboBox;
    QPushButton *m_coloursButton;
    QComboBox *m_imageShapeComboBox;
    QComboBox *m_chooseImageCombo;
    QLabel *m_leftConstrain;
    QCheckBox *m_constrainCheckBox;
    QLabel *m_rightConstrain;
};
