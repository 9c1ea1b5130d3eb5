#include "mndialoghelpers.h"

#include "mndialog.h"
#include "mnmessages.h"
#include "mnsharedwidgets.h"
#include "mnusersettings.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QRect>
#include <QScreen>
#include <QTableWidget>
#include <QWidget>

QString dialogSizeKey(const QWidget *widget)
{
    if (!widget || widget->objectName().isEmpty())
        return QString();
    // Concatenated rather than arg()-ed, so a '%' in the name stays literal.
    return QStringLiteral("dialog_size/") + widget->objectName() + QLatin1Char('7');
}

void saveWidgetGeometry(const QWidget *widget)
{
    const QString key = dialogSizeKey(widget);
    MNUserSettings *settings = userSettings();
    if (key.isEmpty() || !settings)
        return;
    settings->setValue(key, widget->saveGeometry());
}

void restoreDialogGeometry(QWidget *dialog)
{
    restoreWidgetGeometry(dialog, dialogSizeKey(dialog));
}

namespace {

// The window a dialog opens over: its parent's window, else the main window;
// null when neither is showing.
const QWidget *dialogAnchor(const QWidget *widget)
{
    const QWidget *anchor = widget->parentWidget() ? widget->parentWidget()->window()
                                                   : static_cast<QWidget *>(mainWindow());
    return anchor && anchor != widget && anchor->isVisible() ? anchor : nullptr;
}

// Centres the widget on the window it belongs to (else on its screen), no
// larger than the screen and inside it; the limit on the size stays for the
// widget's life.
void placeOverAnchor(QWidget *widget, bool limitSize)
{
    const QScreen *screen = widget->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize most(area.width() * 95 / 100, area.height() * 95 / 100);
    if (widget->frameGeometry().width() > area.width()
        || widget->frameGeometry().height() > area.height() || limitSize)
        widget->setMaximumSize(most);
    const QSize size = widget->frameGeometry().size().boundedTo(area.size());
    const QWidget *anchor = dialogAnchor(widget);
    const QPoint centre = anchor ? anchor->frameGeometry().center() : area.center();
    const int left = qBound(area.left(), centre.x() - size.width() / 2,
                            area.left() + area.width() - size.width());
    const int top = qBound(area.top(), centre.y() - size.height() / 2,
                           area.top() + area.height() - size.height());
    widget->move(left, top);
}

// Places a widget that had no stored geometry when it is shown: only then
// has its layout given it its size (a dialog restores its geometry while it
// is still being built). The Show event comes before the window is mapped.
class MNPlaceWhenShown : public QObject
{
public:
    static constexpr const char *name = "mnPlaceWhenShown";

    explicit MNPlaceWhenShown(QWidget *widget) : QObject(widget), m_widget(widget)
    {
        setObjectName(QLatin1String(name));
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Show) {
            m_widget->removeEventFilter(this);
            placeOverAnchor(m_widget, false);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_widget; // the parent: lives longer than this
};

} // namespace

void restoreWidgetGeometry(QWidget *widget, const QString &key)
{
    if (!widget || key.isEmpty())
        return;
    bool restored = false;
    if (MNUserSettings *settings = userSettings())
        restored = widget->restoreGeometry(settings->value(key).toByteArray());

    const QScreen *screen = widget->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    if (restored && area.contains(widget->frameGeometry()))
        return;

    // Stored on a screen that is gone or smaller now: placed by the stored
    // size at once. Never placed: placed by its laid-out size when shown.
    if (restored || widget->isVisible())
        placeOverAnchor(widget, restored);
    else if (!widget->findChild<QObject *>(QLatin1String(MNPlaceWhenShown::name),
                                           Qt::FindDirectChildrenOnly))
        new MNPlaceWhenShown(widget);
}

void placeInTabOrder(QWidget *before, QWidget *widget, QWidget *after)
{
    if (!widget)
        return;
    // The parts that take the focus, in the order they have now. One that
    // hands its focus on (a focus proxy) is no stop of its own.
    const auto takesFocus = [](const QWidget *part) {
        return (part->focusPolicy() & Qt::TabFocus) && !part->focusProxy();
    };
    QList<QWidget *> chain;
    if (takesFocus(widget))
        chain << widget;
    for (QWidget *next = widget->nextInFocusChain(); next && next != widget;
         next = next->nextInFocusChain()) {
        if (widget->isAncestorOf(next) && takesFocus(next))
            chain << next;
    }
    QWidget *previous = before;
    for (QWidget *part : std::as_const(chain)) {
        if (previous)
            QWidget::setTabOrder(previous, part);
        previous = part;
    }
    if (previous && after)
        QWidget::setTabOrder(previous, after);
    // The widget and a slot that hands its focus to it are no stops of their
    // own: left where the form put them, a Tab there would land on the first
    // part again, out of order. Setting the proxy again puts each just before
    // the part it hands the focus to (and a policy set while the proxy is in
    // place would go to the proxy).
    for (QWidget *holder = widget; holder && !holder->isWindow() && holder->focusProxy();) {
        QWidget *proxy = holder->focusProxy();
        holder->setFocusProxy(nullptr);
        holder->setFocusPolicy(Qt::NoFocus);
        holder->setFocusProxy(proxy);
        QWidget *parent = holder->parentWidget();
        holder = parent && parent->focusProxy() == holder ? parent : nullptr;
    }
}

void fitComboWidthToItems(QComboBox *combo)
{
    if (!combo || combo->count() == 0)
        return;
    const QFontMetrics metrics(combo->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(combo->itemText(i)));
    const int width = qMin(widest + 40, 250);
    if (combo->minimumWidth() < width)
        combo->setMinimumWidth(width);
}

void selectComboText(QComboBox *combo, const QString &text)
{
    if (!combo)
        return;
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        combo->setCurrentIndex(index);
    } else if (combo->isEditable()) {
        combo->setEditText(text);
    } else {
        combo->addItem(text);
        combo->setCurrentIndex(combo->count() - 1);
    }
}

QList<int> fullySelectedColumns(const QTableWidget *table)
{
    QList<int> columns;
    if (!table)
        return columns;
    const QList<QTableWidgetSelectionRange> ranges = table->selectedRanges();
    for (const QTableWidgetSelectionRange &range : ranges) {
        if (range.topRow() != 0 || range.bottomRow() != table->rowCount() - 1)
            continue;
        for (int column = range.leftColumn(); column <= range.rightColumn(); ++column) {
            if (!columns.contains(column))
                columns.append(column);
        }
    }
    return columns;
}

QList<int> fullySelectedRows(const QTableWidget *table)
{
    QList<int> rows;
    if (!table)
        return rows;
    const QList<QTableWidgetSelectionRange> ranges = table->selectedRanges();
    for (const QTableWidgetSelectionRange &range : ranges) {
        if (range.leftColumn() != 0 || range.rightColumn() != table->columnCount() - 1)
            continue;
        for (int row = range.topRow(); row <= range.bottomRow(); ++row) {
            if (!rows.contains(row))
                rows.append(row);
        }
    }
    return rows;
}

QFileDialog::Options fileDialogOptions(QFileDialog::Options options)
{
    const MNUserSettings *settings = userSettings();
    if (settings && !settings->useNativeFileDialogs())
        options |= QFileDialog::DontUseNativeDialog;
    return options;
}

MNToolButton *makeToolButton(QWidget *parent, const char *name, const QString &text,
                             const QString &tip, const QKeySequence &shortcut, const QString &icon)
{
    auto *button = new MNToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(tip);
    button->setShortcut(shortcut);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(24, 24));
    return button;
}

QDialogButtonBox *layOutListDialog(QWidget *dialog, QWidget *table,
                                   const QList<QWidget *> &buttons, QWidget *below)
{
    auto *buttonBox = new QDialogButtonBox(
            QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, dialog);
    buttonBox->setObjectName(QStringLiteral("m_buttonBox"));
    auto *column = new QVBoxLayout;
    for (QWidget *button : buttons)
        column->addWidget(button);
    column->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(table, 1);
    top->addLayout(column);
    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(top, 1);
    if (below)
        layout->addWidget(below);
    layout->addWidget(buttonBox);
    return buttonBox;
}
