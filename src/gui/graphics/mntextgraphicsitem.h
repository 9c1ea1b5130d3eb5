// A free text on the floor plan, turning with its item.
#pragma once

#include "mngraphicsitem.h"

class MNText;

class MNTextGraphicsItem : public MNGraphicsItem
{
public:
    MNTextGraphicsItem(MNGraphicsScene *scene, MNDocument *document, MNText *text);
    ~MNTextGraphicsItem() override;

    MNText *textObject() const { return m_text; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // The text's extent in its own font with a margin of 7 units all round.
    QRectF objectRect() const override;
    QString toolTipText(int nameOrder) const override;
    void showContextMenu(const QPoint &screenPos) override;
    bool isEditable() const override;
    void edit() override;
    MNGraphicalObject *graphicalObject() const override;
    bool matchesText(const QString &text) const override;

private:
    MNText *m_text;
};
