// The small modal warning with up to two answers and a check box that lets the
// user switch the warning off; showConfigurableWarning fills and runs it.
#pragma once

#include "mndialog.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace Ui {
class MNConfigurableWarningDlg;
}

class MNConfigurableWarningDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    explicit MNConfigurableWarningDlgImpl(QWidget *parent = nullptr);
    ~MNConfigurableWarningDlgImpl() override;

    QLabel *messageLabel() const;
    QPushButton *button1() const { return m_button1; }
    QPushButton *button2() const { return m_button2; }
    QCheckBox *showWarningCheckBox() const;

public slots:
    // The window's close button: no answer, and no "Discard changes?" question.
    void reject() override;
    QString helpPage() const override;

    void button1Pressed();
    void button2Pressed();
    void button3Pressed();

private:
    std::unique_ptr<Ui::MNConfigurableWarningDlg> m_ui;
    QPushButton *m_button1 = nullptr;
    QPushButton *m_button2 = nullptr;
};
