// Gives one fill to all the selected tables at once, or sets them back to the
// pane's table colour, which they then follow.
#pragma once

#include "mndialog.h"
#include "mngradient.h"

#include <QList>

#include <memory>

class MNDocument;
class MNFillPicker;
class MNTable;

namespace Ui {
class MNEditTableColourDlg;
}

class MNEditTableColourDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // defaultFill is the table fill of the pane in view.
    MNEditTableColourDlgImpl(QWidget *parent, MNDocument *document, const QList<MNTable *> &tables,
                             const MNGradient &defaultFill);
    ~MNEditTableColourDlgImpl() override;

    QString helpTopic() const override;

    // The fill most of the tables have; of equal counts the first met.
    static MNGradient mostCommonFill(const QList<MNTable *> &tables);
    MNFillPicker *fillPicker() const { return m_picker; }

public slots:
    void accept() override;
    void onDefaultClicked();
    void onChangeGradient();

private:
    std::unique_ptr<Ui::MNEditTableColourDlg> m_ui;
    MNDocument *m_document;
    QList<MNTable *> m_tables;
    MNGradient m_defaultFill;
    MNFillPicker *m_picker = nullptr;
};
