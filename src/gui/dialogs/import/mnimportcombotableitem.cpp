#include "mnimportcombotableitem.h"

#include <QPalette>

MNImportComboTableItem::MNImportComboTableItem(QWidget *parent) : QComboBox(parent)
{
    setMinimumWidth(30);
}

void MNImportComboTableItem::paintEvent(QPaintEvent *event)
{
    const QColor colour = m_popupOpen ? QColor(Qt::black)
            : currentIndex() == 0     ? QColor(127, 0, 0)
                                      : QColor(0, 127, 0);
    QPalette pal = palette();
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
