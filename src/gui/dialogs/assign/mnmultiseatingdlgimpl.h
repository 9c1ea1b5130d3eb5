// Asks how many seatings of the plan to make, where to write them, how to push
// apart the guests who sat together, and which report to show at the end.
#pragma once

#include "mndialog.h"

#include <QStringList>

#include <memory>

class MNDocument;

namespace Ui {
class MNMultiSeatingDlg;
}

class MNMultiSeatingDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // The report choices, in the order of the report combo.
    enum ReportChoice { SummaryReport, PairsReport, MatrixReport, NoReport };

    MNMultiSeatingDlgImpl(QWidget *parent, MNDocument *document);
    ~MNMultiSeatingDlgImpl() override;

    QString helpPage() const override;

    // The outputs, read once the dialog is accepted.
    // Full native paths, one per seating, in seating order.
    QStringList planFilePaths() const;
    bool nextFromAny() const;
    // 3 not next to, 4 not near, 6 unchanged.
    int nextToLevel() const;
    bool nearFromAny() const;
    int nearToLevel() const;
    int reportChoice() const;

    void loadSettings();
    void saveSettings() const;
    void updateAutoAssignLabel();

public slots:
    void accept() override;
    void onBrowseFolder();
    void onChangeAutoAssignSettings();
    void onChangeNumSeatings();

private:
    std::unique_ptr<Ui::MNMultiSeatingDlg> m_ui;
    MNDocument *m_document;
};
