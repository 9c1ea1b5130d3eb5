// The hover tips of a picture pane's view: the description of the item under
// the mouse, shortened and broken into lines, kept for the next tip over the
// same item.
#pragma once

#include <QPoint>
#include <QString>
#include <QtGlobal>

class MNGraphicsItem;
class QGraphicsView;

class MNGraphicsTip
{
public:
    explicit MNGraphicsTip(QGraphicsView *view);

    // False, with any tip hidden, when no item lies under the point.
    bool showTip(const QPoint &viewPos, const QPoint &globalPos);
    // The items may have changed: forget the cached text.
    void reset();
    void setNameOrder(int order) { m_nameOrder = order; }
    // At most 512 characters and "...", with a line break before a "<br/>"
    // that stands 80 or more characters after the previous one.
    static QString shapedText(const QString &text);

private:
    QGraphicsView *m_view;
    int m_nameOrder = 0;
    // The item whose text was made last, by its serial: the items of a
    // rebuild are new ones, even where one takes a deleted one's address.
    quint64 m_lastItem = 0;
    QString m_lastText;
};
