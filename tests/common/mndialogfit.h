// Whether a window shows its texts, controls and lists whole: labels,
// buttons, combos and spin boxes given the room their text needs, and lists
// whose columns fit beside each other without a sideways scroll bar and whose
// cells show the start of their text.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStringList>
#include <QTabBar>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

namespace MNDialogFit {

// What a widget needs to show its text whole. A combo remembers the size it
// measured first, so a new one with the same entries measures them.
inline QSize neededSize(QWidget *widget)
{
    auto *combo = qobject_cast<QComboBox *>(widget);
    if (!combo)
        return widget->minimumSizeHint();
    QComboBox probe;
    probe.setFont(combo->font());
    probe.setEditable(combo->isEditable());
    probe.setIconSize(combo->iconSize());
    probe.setSizeAdjustPolicy(combo->sizeAdjustPolicy());
    probe.setMinimumContentsLength(combo->minimumContentsLength());
    for (int i = 0; i < combo->count(); ++i)
        probe.addItem(combo->itemIcon(i), combo->itemText(i));
    return probe.minimumSizeHint();
}

// The labels, buttons, combos and spin boxes cut short, each as
// "class name 'text' size < needed".
inline QStringList clippedWidgets(QWidget *window)
{
    QStringList clipped;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->isVisibleTo(window))
            continue;
        // A tab bar's own scroll arrows: tabsHidden() speaks of them.
        if (qobject_cast<QTabBar *>(widget->parentWidget()))
            continue;
        QString text;
        if (auto *label = qobject_cast<QLabel *>(widget))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            text = button->text();
        else if (auto *combo = qobject_cast<QComboBox *>(widget))
            text = combo->currentText();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
            text = spin->text();
        else
            continue;
        const QSize needed = neededSize(widget);
        // A height fixed on purpose (buttons matched to their row) is kept;
        // a pixel or two of frame is not a cut text.
        const bool fixedHeight = widget->minimumHeight() == widget->maximumHeight();
        if (widget->width() >= needed.width()
            && (fixedHeight || widget->height() >= needed.height() - 2))
            continue;
        clipped << QStringLiteral("%1 %2 '%3' %4x%5 < %6x%7")
                           .arg(QString::fromLatin1(widget->metaObject()->className()),
                                widget->objectName(), text.left(30))
                           .arg(widget->width())
                           .arg(widget->height())
                           .arg(needed.width())
                           .arg(needed.height());
    }
    return clipped;
}

// The lists whose columns run on behind a sideways scroll bar, and the cells
// (of the first rows) too narrow for their text, each as "name: what".
// Lists named in wide may scroll: their columns are the user's data. Cells
// of the user's data are measured only as far as the list shows them.
inline QStringList squeezedLists(QWidget *window, const QStringList &wide = {})
{
    QStringList squeezed;
    const QList<QAbstractItemView *> views = window->findChildren<QAbstractItemView *>();
    for (QAbstractItemView *view : views) {
        if (!view->isVisibleTo(window) || !view->model())
            continue;
        const QString name = view->objectName().isEmpty()
                ? QString::fromLatin1(view->metaObject()->className())
                : view->objectName();
        if (view->horizontalScrollBar()->maximum() > 0 && !wide.contains(view->objectName())) {
            squeezed << QStringLiteral("%1: scrolls sideways by %2")
                                .arg(name)
                                .arg(view->horizontalScrollBar()->maximum());
        }
        const QAbstractItemModel *model = view->model();
        const QFontMetrics metrics(view->font());
        const int rows = qMin(model->rowCount(view->rootIndex()), 8);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
                const QModelIndex index = model->index(row, column, view->rootIndex());
                const QString text = index.data(Qt::DisplayRole).toString();
                if (text.isEmpty() || text.contains(QLatin1Char('\n')))
                    continue;
                const QRect cell = view->visualRect(index);
                if (cell.isEmpty() || !view->viewport()->rect().contains(cell))
                    continue;
                int room = cell.width();
                if (!index.data(Qt::DecorationRole).isNull())
                    room -= view->iconSize().isValid() ? view->iconSize().width() + 4 : 20;
                if (index.data(Qt::CheckStateRole).isValid())
                    room -= 20;
                // The style's own margin on both sides of the text.
                if (metrics.horizontalAdvance(text) + 6 > room) {
                    squeezed << QStringLiteral("%1: cell %2,%3 '%4' %5 px in %6 px")
                                        .arg(name)
                                        .arg(row)
                                        .arg(column)
                                        .arg(text.left(30))
                                        .arg(metrics.horizontalAdvance(text))
                                        .arg(room);
                }
            }
        }
    }
    return squeezed;
}

// The tab bars that hide some of their tabs behind scroll arrows, each as
// "name: first hidden tab".
inline QStringList tabsHidden(QWidget *window)
{
    QStringList hidden;
    const QList<QTabBar *> bars = window->findChildren<QTabBar *>();
    for (QTabBar *bar : bars) {
        if (!bar->isVisibleTo(window))
            continue;
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->isTabVisible(i) && !bar->rect().contains(bar->tabRect(i))) {
                hidden << QStringLiteral("%1: tab '%2' hidden at width %3")
                                  .arg(bar->parentWidget() ? bar->parentWidget()->objectName()
                                                           : QString(),
                                       bar->tabText(i))
                                  .arg(bar->width());
                break;
            }
        }
    }
    return hidden;
}

} // namespace MNDialogFit
