/*
 * Makes the hover tips of a graphics view. showTip finds the selectable item under the pointer,
 * asks it for its text only when its serial differs from the last one, shapes that text and caches
 * it. reset empties the cache, so the next tip asks the item again.
 */
#include "mngraphicstip.h"

#include "mngraphicsitem.h"
#include "mngraphicsscene.h"

#include <QGraphicsView>
#include <QToolTip>

namespace {

const int kMaxTipLength = 512;
const int kLineLength = 80;

} // namespace

MNGraphicsTip::MNGraphicsTip(QGraphicsView *view) : m_view(view) { }

QString MNGraphicsTip::shapedText(const QString &text)
{
    QString shaped = text;
    if (shaped.size() > kMaxTipLength)
        shaped = shaped.left(kMaxTipLength) + QStringLiteral("...");
    const QString mark = QStringLiteral("<br/>");
    qsizetype previous = 0;
    qsizetype at = shaped.indexOf(mark, 0);
    while (at >= 0) {
        // With marks at 30 and 120 the gap is 90, so a newline goes in at 120 and the mark moves
        // to 121, where the search goes on.
        if (at - previous >= kLineLength) {
            shaped.insert(at, QLatin1Char('\n'));
            ++at;
            previous = at;
        } else {
            previous = at;
        }
        at = shaped.indexOf(mark, at + 1);
    }
    return shaped;
}

bool MNGraphicsTip::showTip(const QPoint &viewPos, const QPoint &globalPos)
{
    auto *scene = dynamic_cast<MNGraphicsScene *>(m_view->scene());
    auto *item = scene ? dynamic_cast<MNGraphicsItem *>(
                         scene->topSelectableItemAt(m_view->mapToScene(viewPos)))
                       : nullptr;
    if (!item) {
        QToolTip::hideText();
        return false;
    }
    if (item->serial() != m_lastItem) {
        QString text = item->toolTipText(m_nameOrder);
        if (!text.isEmpty())
            text = shapedText(text);
        m_lastItem = item->serial();
        m_lastText = text;
    }
    // Qt hides the tip once the mouse leaves this rectangle, given in viewport coordinates.
    const QRect rect = m_view->mapFromScene(item->mapToScene(item->objectRect())).boundingRect();
    QToolTip::showText(globalPos, m_lastText, m_view, rect);
    return true;
}

void MNGraphicsTip::reset()
{
    m_lastItem = 0;
    m_lastText.clear();
}
