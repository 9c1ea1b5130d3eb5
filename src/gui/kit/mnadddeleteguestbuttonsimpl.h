// The centred "Insert guest" / "Delete guest" row under the guest widgets of
// the family dialog. It has no slots of its own: the owner connects the
// buttons' clicked signals.
#pragma once

#include <QWidget>

#include <memory>

class QPushButton;

namespace Ui {
class MNAddDeleteGuestButtons;
}

class MNAddDeleteGuestButtonsImpl : public QWidget
{
    Q_OBJECT
public:
    explicit MNAddDeleteGuestButtonsImpl(QWidget *parent = nullptr);
    ~MNAddDeleteGuestButtonsImpl() override;

    // The form's buttons, under the form's names.
    QPushButton *m_addGuestButton = nullptr;
    QPushButton *m_deleteGuestButton = nullptr;

private:
    std::unique_ptr<Ui::MNAddDeleteGuestButtons> m_ui;
};
