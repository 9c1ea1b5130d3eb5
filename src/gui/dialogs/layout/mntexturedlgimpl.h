// The "Select Texture" dialog: a texture fill made of a plan texture, a
// picture file or a dropped picture, repeated as tiles of a chosen width.
// Applying it adds a new picture to the plan's textures; the caller reads
// the fill back.
#pragma once

#include "mndialog.h"
#include "mngradient.h"

#include <memory>

class MNDocument;
class QPushButton;

namespace Ui {
class MNTextureDlg;
}

class MNTextureDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    MNTextureDlgImpl(QWidget *parent, MNDocument *document, const MNGradient &fill);
    ~MNTextureDlgImpl() override;

    MNGradient gradient() const { return m_fill; }
    QString helpPage() const override;

public slots:
    void accept() override;
    bool apply();
    void onBrowse();
    void onImageChanged(const QString &path);
    void onAcrossValueChanged();
    void onDownValueChanged();
    void onImageSelectedFromCombo(int index);
    void onUpdateUnits();

private:
    void updateFromPreview();
    void updateOkButton();
    void showName(const QString &name);
    QPixmap previewPicture() const;
    double aspectRatio() const;

    std::unique_ptr<Ui::MNTextureDlg> m_ui;
    MNDocument *m_document;
    MNGradient m_fill;
    int m_shownUnit = 0;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_addButton = nullptr;
    // The picture's whole name; the label shows it shortened.
    QString m_pictureName;
};
