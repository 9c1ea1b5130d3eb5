// The question an import asks before it adds a guest whose name the plan
// holds already. exec() answers 0 import this one, 1 skip it, 2 import every
// duplicate from now on, 3 skip every duplicate from now on, 4 cancel the
// import (also Escape), and -1 when the window is closed.
#pragma once

#include "mndialog.h"

#include <memory>

namespace Ui {
class MNImportWarningDlg;
}

class MNImportWarningDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // Without allowAll the two answers for all duplicates are disabled.
    MNImportWarningDlgImpl(QWidget *parent, const QString &caption, const QString &message,
                           bool allowAll);
    ~MNImportWarningDlgImpl() override;

    // No help page: F1 opens nothing.
    QString helpTopic() const override;

    // The caption and message the imports ask with.
    static QString duplicateCaption();
    static QString duplicateMessage(const QString &firstName, const QString &lastName);
    // Asks about one duplicate guest, with the arrow cursor while it is open.
    static int askAboutDuplicate(QWidget *parent, const QString &firstName,
                                 const QString &lastName, bool allowAll);

public slots:
    // Closing the window ends it with -1, without the discard question.
    void reject() override;

protected slots:
    void button1Pressed();
    void button2Pressed();
    void button3Pressed();
    void button4Pressed();
    void button5Pressed();

private:
    std::unique_ptr<Ui::MNImportWarningDlg> m_ui;
};
