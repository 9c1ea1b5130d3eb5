// The floor plan's physical frame: unit, room size, seat width, the drawn and
// snap grids and the venue picture under the plan. Nothing reaches the plan
// before OK, which takes one undo step.
#pragma once

#include "mndialog.h"
#include "mndocument.h"

class MNClickableLabel;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

class MNDimensionsDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // snapRequested may be null; it is cleared here and set by an apply after
    // which the caller should offer to snap existing objects.
    MNDimensionsDlgImpl(QWidget *parent, MNDocument *document, bool *snapRequested);
    ~MNDimensionsDlgImpl() override;

    QString helpPage() const override;

    // Loads a picture as Browse does, without the file chooser; false (after
    // the message) when it is not an image.
    bool loadBackgroundImage(const QString &path);

public slots:
    bool apply();
    void unitsChange();
    void dimensionChange();
    void onBrowseBackgroundImage();
    void onAcrossValueChanged();
    void onDownValueChanged();
    void onConstrainProportionsChecked();
    void onImageDelete();
    QString getAreaUnitsAsString() const;
    void accept() override;

private:
    void buildForm();
    void setLengthRanges(int unit);
    void updateImageName();
    void setImageControlsEnabled(bool enabled);
    double imageRatio() const;

    MNDocument *m_document;
    int m_currentUnit = 0;
    bool *m_snapRequested;
    MNFloorPlanBackgroundImage m_image;
    // What the size boxes showed once filled, in the unit then shown: a size
    // left alone keeps the value the plan holds, of which a box shows two
    // decimals.
    struct Shown
    {
        int unit = -1;
        double across = 0.0;
        double down = 0.0;
        double seat = 0.0;
        double snap = 0.0;
        double imageAcross = 0.0;
        double imageDown = 0.0;
        bool constrained = false;
    };
    Shown m_shown;

    QComboBox *m_unitsCombo = nullptr;
    QDoubleSpinBox *m_xDoubleSpinBox = nullptr;
    QDoubleSpinBox *m_yDoubleSpinBox = nullptr;
    QLabel *m_areaLabel = nullptr;
    QLabel *m_areaPerGuestLabel = nullptr;
    QLabel *m_areaPerAcceptedGuestLabel = nullptr;
    QDoubleSpinBox *m_seatWidthDoubleSpinBox = nullptr;
    QCheckBox *m_showGridCheckBox = nullptr;
    QSpinBox *m_gridSizeSpinBox = nullptr;
    QCheckBox *m_printExportGridCheckBox = nullptr;
    QCheckBox *m_snapGridCheckBox = nullptr;
    QDoubleSpinBox *m_snapSpinBox = nullptr;
    QLabel *m_imageNameLabel = nullptr;
    QPushButton *m_imageBrowseButton = nullptr;
    QPushButton *m_imageDeleteButton = nullptr;
    QDoubleSpinBox *m_imageSizeAcrossSpinBox = nullptr;
    QDoubleSpinBox *m_imageSizeDownSpinBox = nullptr;
    QCheckBox *m_imageConstrainCheckBox = nullptr;
    MNClickableLabel *m_helpLabel = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};
