// Sets the size, or automatic sizing, of all the selected tables at once,
// which share one shape; shown in metres or feet.
#pragma once

#include "mndialog.h"

#include <QList>

#include <memory>

class MNDocument;
class MNTable;

namespace Ui {
class MNEditTableSizeDlg;
}

class MNEditTableSizeDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    MNEditTableSizeDlgImpl(QWidget *parent, MNDocument *document, const QList<MNTable *> &tables);
    ~MNEditTableSizeDlgImpl() override;

    QString helpTopic() const override;
    // The first check the sizes fail, with its message; empty when they pass.
    QString refusal() const;

public slots:
    void accept() override;
    void updateDimensions();
    void updateUnits();
    void updateHeightFromWidth();

private:
    void setupForShape();
    // 1 while the combo shows feet, else 0.
    int unitsIndex() const;
    // The sizes the dialog would store, in metres.
    double acrossMetres() const;
    double downMetres() const;

    std::unique_ptr<Ui::MNEditTableSizeDlg> m_ui;
    MNDocument *m_document;
    QList<MNTable *> m_tables;
    int m_shape = 0;
    // The unit the two fields hold their values in.
    int m_units = 0;
    // What the fields showed when the dialog opened.
    struct Shown
    {
        double across = 0.0;
        double down = 0.0;
        int units = 0;
        bool autoSize = false;
    } m_shown;
};
