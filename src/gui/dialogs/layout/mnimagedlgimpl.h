// The dialog that puts a picture on the floor plan ("Insert Image") or
// changes one ("Image Properties"): the picture, its size in metres or feet
// with or without fixed proportions, its angle and notes.
#pragma once

#include "mndialog.h"
#include "mnlayoutdlghelpers.h"

#include <memory>

class MNDocument;
class MNFloorPlanImage;
class QPushButton;

namespace Ui {
class MNImageDlg;
}

class MNImageDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    MNImageDlgImpl(QWidget *parent, MNDocument *document);
    MNImageDlgImpl(QWidget *parent, MNDocument *document, MNFloorPlanImage *image);
    ~MNImageDlgImpl() override;

    QString helpPage() const override;
    MNFloorPlanImage *addedImage() const { return m_addedImage; }

public slots:
    void accept() override;
    bool apply();
    void onBrowse();
    void onImageChanged(const QString &path);
    void onAcrossValueChanged();
    void onDownValueChanged();
    void onConstrainProportionsChecked();
    void onStamp();
    void onImageSelectedFromCombo(int index);
    void onUpdateUnits();

private:
    void setup();
    void updateFromPreview();
    // Shows the picture at index of the plan's picture store.
    void showStoredPicture(int index);
    void showName(const QString &name);
    QPixmap previewPicture() const;
    double aspectRatio() const;
    bool constrained() const;

    std::unique_ptr<Ui::MNImageDlg> m_ui;
    MNDocument *m_document;
    MNFloorPlanImage *m_image;
    MNFloorPlanImage *m_addedImage = nullptr;
    int m_shownUnit = 0;
    MNLayoutDlg::ShownSize m_shownAcross;
    MNLayoutDlg::ShownSize m_shownDown;
    bool m_newPicture = false;
    QPushButton *m_addButton = nullptr;
    // The picture's whole name; the label shows it shortened.
    QString m_pictureName;
};
