// Which program and build is running, its maker and the libraries it uses;
// Credits opens the acknowledgements.
#pragma once

#include "mndialog.h"

#include <functional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

class MNAboutDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // creditsRunner shows the credits over this dialog (the shell's).
    explicit MNAboutDlgImpl(QWidget *parent, std::function<void()> creditsRunner = {});

    // The libraries text: the product, Qt as it runs, the spreadsheet layer.
    static QString librariesText();

    QLineEdit *m_productLineEdit = nullptr;
    QLineEdit *m_versionLineEdit = nullptr;
    QLineEdit *m_builfLineEdit = nullptr;
    QLabel *m_copyrightLabel = nullptr;
    QLabel *m_veltarLabel = nullptr;
    QLabel *m_qtLabel = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;

public slots:
    void credits();

private:
    std::function<void()> m_creditsRunner;
};

// The acknowledgements page.
class MNCreditsDlgImpl : public QDialog
{
public:
    explicit MNCreditsDlgImpl(QWidget *parent);
    static QString creditsText();

    QLabel *m_textLabel = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};
