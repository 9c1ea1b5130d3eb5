// The greeting of a new user, and the get-help choice of Help > Get Help.
#pragma once

#include "mndialog.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QRadioButton;

class MNGettingStartedDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    explicit MNGettingStartedDlgImpl(QWidget *parent, const QString &samplesFolder);

    // The sample plan chosen with Samples; empty until then. The caller opens
    // it once the dialog is accepted.
    QString chosenSample() const { return m_chosenSample; }
    // Whether the folder holds a readable plan at its top level.
    static bool hasSamplePlans(const QString &folder);

    QLabel *m_textLabel1 = nullptr;
    QLabel *m_textLabel2 = nullptr;
    QCheckBox *m_showNextTimeCheckBox = nullptr;
    QPushButton *m_quickStartButton = nullptr;
    QPushButton *m_tutorialButton = nullptr;
    QPushButton *m_samplesButton = nullptr;
    QPushButton *m_closeButton = nullptr;

public slots:
    void quickStart();
    void tutorial();
    void samples();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString m_samplesFolder;
    QString m_chosenSample;
};

class MNGetHelpDlgImpl : public MNDialog
{
public:
    explicit MNGetHelpDlgImpl(QWidget *parent);

    QRadioButton *m_faqRadioButton = nullptr;
    QRadioButton *m_helpRadioButton = nullptr;
    QRadioButton *m_quickStartRadioButton = nullptr;
    QRadioButton *m_tutorialRadioButton = nullptr;
    QRadioButton *m_howToRadioButton = nullptr;
    QRadioButton *m_emailSupportRadioButton = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};
