// The field chooser of the import grid's row 0: a combo with red text while
// the column is left at "<ignore>", green once it is mapped. The delegate
// draws every column's field as such a combo and makes the real one only for
// a column the user (or the wizard) opens, so a wide source costs no widget
// per column.
#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>

class MNImportComboTableItem : public QComboBox
{
    Q_OBJECT
public:
    explicit MNImportComboTableItem(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showPopup() override;
    void hidePopup() override;

private:
    bool m_popupOpen = false;
};

class MNImportFieldDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
};
