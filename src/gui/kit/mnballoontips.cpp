#include "mnballoontips.h"

#include "mnusersettings.h"

#include <QApplication>
#include <QToolTip>
#include <QWidget>

namespace {

const int kDefaultDisplayMilliseconds = 10000;

} // namespace

bool isBalloonTipDone(const QString &key, bool record)
{
    MNUserSettings *settings = userSettings();
    return settings && settings->balloonTipShown(key, record);
}

bool markBalloonTipDone(const QString &key)
{
    return isBalloonTipDone(key, true);
}

void showBalloonTip(QWidget *widget, const QString &key, const QString &title, const QString &text,
                    const QString &prerequisiteKey, int displayMilliseconds)
{
    if (!widget || !widget->isVisible() || !widget->isEnabled())
        return;
    // A tip pointing into a window that another modal window covers would
    // sit over that window.
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != widget->window())
        return;
    MNUserSettings *settings = userSettings();
    if (!settings || !settings->showToolTips())
        return;
    if (!prerequisiteKey.isEmpty() && !settings->balloonTipShown(prerequisiteKey, false))
        return;
    if (settings->balloonTipShown(key, true))
        return;
    const QString tip =
            QStringLiteral("<b>%1</b><br/>%2").arg(title.toHtmlEscaped(), text.toHtmlEscaped());
    QToolTip::showText(widget->mapToGlobal(widget->rect().center()), tip, widget, QRect(),
                       displayMilliseconds < 0 ? kDefaultDisplayMilliseconds : displayMilliseconds);
}
