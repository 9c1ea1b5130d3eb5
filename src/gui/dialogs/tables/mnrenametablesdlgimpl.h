// The floor plan's renumbering tool: each table clicked while it is open is
// named by the format with the next number, or its letter form, filled in.
// Nothing is kept when it closes.
#pragma once

#include "mnrenametableswindow.h"

#include <memory>

namespace Ui {
class MNRenameTablesDlg;
}

class MNRenameTablesDlgImpl : public MNRenameTablesWindow
{
    Q_OBJECT
public:
    explicit MNRenameTablesDlgImpl(QWidget *parent);
    ~MNRenameTablesDlgImpl() override;

    QString takeNextName(bool advance) override;
    QString helpTopic() const override;

    // The format's text with the number and its letters filled in.
    static QString nameFor(const QString &format, int number);

public slots:
    void updateExample();
    void resetNextNumber();
    void resetFormat();
    void onShowHelpButtonBalloon();

private:
    std::unique_ptr<Ui::MNRenameTablesDlg> m_ui;
};
