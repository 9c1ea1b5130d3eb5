// The fill picker of the dialogs: the kind ("solid", "gradient", "texture")
// beside a button showing the fill. Solid colours come from the colour
// chooser, gradients from the gradient dialog and textures from the texture
// dialog, which the shell provides.
#pragma once

#include "mnfillpicker.h"

#include <memory>

class MNGradientButton;

namespace Ui {
class MNGradientWidget;
}

class MNGradientWidgetImpl : public MNFillPicker
{
    Q_OBJECT
public:
    explicit MNGradientWidgetImpl(QWidget *parent = nullptr);
    ~MNGradientWidgetImpl() override;

    // MNFillPicker
    void setDocument(MNDocument *document) override { m_document = document; }
    void setGradient(const MNGradient &fill) override;
    MNGradient gradient() const override;

    void setAlphaAllowed(bool allowed) { m_alphaAllowed = allowed; }
    MNGradientButton *button() const;

public slots:
    void buttonClicked();
    void comboChanged(int kind);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Runs the gradient or texture dialog on fill; true, with fill replaced,
    // when it was accepted.
    bool runDialog(int kind, MNGradient &fill);
    int comboKind() const;
    void updateTextureAvailability();

    std::unique_ptr<Ui::MNGradientWidget> m_ui;
    MNDocument *m_document = nullptr;
    bool m_alphaAllowed = true;
    // The kind shown before the user picks another in the combo.
    int m_shownIndex = 0;
};
