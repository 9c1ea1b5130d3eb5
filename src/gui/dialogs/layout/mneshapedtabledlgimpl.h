// The "Table Section Properties" dialog: the top bar and the sprigs of a
// sectioned table in a grid, one row a section, with automatic sizes,
// left-right symmetry, totals and a preview drawn on a plan of its own.
// It rewrites the caller's sections on OK and changes nothing in the plan.
#pragma once

#include "mndialog.h"
#include "mntable.h"

#include <QList>

#include <memory>

class MNDocument;
class QGraphicsScene;
class QTimer;

namespace Ui {
class MNEShapedTableDlg;
}

class MNEShapedTableDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // unit: 0 metres, 1 feet; the sizes in the grid are in it.
    MNEShapedTableDlgImpl(QWidget *parent, MNDocument *document, QList<MNSection> *sections,
                          int unit);
    ~MNEShapedTableDlgImpl() override;

    double totalSizeAcross(int unit) const;
    double totalSizeDown(int unit) const;
    int totalSeats() const;
    // The sections as the rows now stand, sizes in metres.
    QList<MNSection> sectionsFromRows() const;
    // The plan the preview draws on: the live plan's looks, no elements.
    MNDocument *previewDocument() const { return m_preview.get(); }

    QString helpPage() const override;

public slots:
    void accept() override;

protected slots:
    void onUpdateNumSprigsSpinBox();
    void onUpdateNumSprigsSpinBoxAsynch();
    void onAddRow();
    void onMoveUp();
    void onMoveDown();
    void onDelete();
    void onCurrentCellChanged();
    void onCellChanged(int row, int column);
    void onWidgetChanged();
    void onSymmetricToggled();
    void updateFromTableWidget();
    void updateTotalSeats();
    void updatePreview();
    void scalePreview();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum Column {
        NameColumn,
        AcrossColumn,
        DownColumn,
        Down2Column,
        AutoSizeColumn,
        SizeAcrossColumn,
        SizeDownColumn,
        VipColumn,
        ColumnCount
    };

    // sizeAcross and sizeDown in the dialog's unit.
    void buildRow(int row, const QString &name, int across, int down, int down2, bool autoSize,
                  double sizeAcross, double sizeDown, bool vip);
    void swapRows(int first, int second);
    void applyCellChange(int row, int column);
    void recomputeSizeAcross(int row);
    void recomputeSizeDown(int row);
    void updateSizeLabels();
    void updateButtons();
    void renumberHeaders(int from);
    bool isSymmetric() const;

    int intAt(int row, int column) const;
    bool boolAt(int row, int column) const;
    double sizeAt(int row, int column) const;
    QString nameAt(int row) const;
    void setSize(int row, int column, double value);
    double chairSize() const;

    std::unique_ptr<Ui::MNEShapedTableDlg> m_ui;
    QList<MNSection> *m_sections;
    int m_unit;
    std::unique_ptr<MNDocument> m_preview;
    QGraphicsScene *m_scene = nullptr;
    QTimer *m_sprigsTimer;
};
