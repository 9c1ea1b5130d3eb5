/*
 * Draws and edits the field chooser in row 0 of the import grid; other rows keep the standard
 * delegate's behaviour. The delegate paints a combo box without creating one, and createEditor()
 * makes a real one when a cell is opened. A choice travels from the combo through commitData to
 * setModelData(), which stores the field's index in the model; setEditorData() brings that index
 * back.
 */
#include "mnimportcombotableitem.h"

#include "mnimportgridmodel.h"

#include <QApplication>
#include <QBrush>
#include <QPainter>
#include <QPalette>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

MNImportComboTableItem::MNImportComboTableItem(QWidget *parent) : QComboBox(parent)
{
    setMinimumWidth(30);
}

void MNImportComboTableItem::paintEvent(QPaintEvent *event)
{
    // Black while the list is open, so its entries do not take on the colour of the current
    // choice; otherwise index 0 is red and a mapped field green.
    const QColor colour = m_popupOpen ? QColor(Qt::black)
            : currentIndex() == 0     ? QColor(127, 0, 0)
                                      : QColor(0, 127, 0);
    QPalette pal = palette();
    // Setting a palette asks for another repaint, so doing it on every paint would repaint without
    // end.
    if (pal.color(QPalette::Text) != colour || pal.color(QPalette::ButtonText) != colour) {
        pal.setBrush(QPalette::All, QPalette::Text, colour);
        pal.setBrush(QPalette::All, QPalette::ButtonText, colour);
        setPalette(pal);
    }
    QComboBox::paintEvent(event);
}

void MNImportComboTableItem::showPopup()
{
    m_popupOpen = true;
    QComboBox::showPopup();
}

void MNImportComboTableItem::hidePopup()
{
    m_popupOpen = false;
    QComboBox::hidePopup();
}

void MNImportFieldDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    if (index.row() != 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionComboBox box;
    box.initFrom(option.widget);
    box.rect = option.rect;
    box.state = option.state | QStyle::State_Enabled;
    // Without focus and selection the drawn box looks the same whether or not its cell is
    // selected.
    box.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
    box.currentText = index.data(Qt::DisplayRole).toString();
    const QColor colour = index.data(Qt::ForegroundRole).value<QBrush>().color();
    box.palette.setColor(QPalette::Text, colour);
    box.palette.setColor(QPalette::ButtonText, colour);
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawComplexControl(QStyle::CC_ComboBox, &box, painter, option.widget);
    style->drawControl(QStyle::CE_ComboBoxLabel, &box, painter, option.widget);
}

QWidget *MNImportFieldDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    if (index.row() != 0)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *combo = new MNImportComboTableItem(parent);
    // A choice reaches the model at once, as a combo's change does.
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] {
        // The signal is not const but this method is, hence the cast. The view answers by calling
        // setModelData(), and the combo stays open.
        emit const_cast<MNImportFieldDelegate *>(this)->commitData(combo);
    });
    return combo;
}

void MNImportFieldDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (index.row() != 0 || !combo) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    // Filling the combo and setting its index would otherwise emit currentIndexChanged and commit
    // half-loaded values back to the model.
    const QSignalBlocker blocker(combo);
    QStringList labels;
    if (const auto *grid = qobject_cast<const MNImportGridModel *>(index.model()))
        labels = grid->fieldLabels();
    // The entries are rebuilt only when their number or a text differs from the model's labels.
    bool same = combo->count() == labels.size();
    for (int i = 0; same && i < labels.size(); ++i)
        same = combo->itemText(i) == labels.at(i);
    if (!same) {
        combo->clear();
        combo->addItems(labels);
    }
    combo->setCurrentIndex(index.data(Qt::EditRole).toInt());
    combo->update();
}

void MNImportFieldDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                         const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (index.row() != 0 || !combo) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // Stores the position in the label list, not the text, which is what setEditorData() reads
    // back.
    model->setData(index, combo->currentIndex(), Qt::EditRole);
}
