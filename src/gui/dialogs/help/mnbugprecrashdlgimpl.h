// The problem report offered after a failure: the report, an optional
// description, and Send report or Cancel.
#pragma once

#include "mndialog.h"

class QDialogButtonBox;
class QLabel;
class QTextEdit;

class MNBugPreCrashDlgImpl : public MNDialog
{
public:
    // afterCrash: offered at the start after a run that crashed, so the text
    // tells what happened then instead of what happens now.
    explicit MNBugPreCrashDlgImpl(const QString &report, QWidget *parent = nullptr,
                                  bool afterCrash = false);
    ~MNBugPreCrashDlgImpl() override;

    QString description() const;

    QLabel *m_textLabel = nullptr;
    QTextEdit *m_reportEdit = nullptr;
    QTextEdit *m_whatEdit = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};
