// Getting-started tips: each shown at most once per user, at a widget the
// user can see and use, and only while tool tips are switched on.
#pragma once

#include <QString>

class QWidget;

// Whether the tip was shown already; with record it also counts as shown
// from now on.
bool isBalloonTipDone(const QString &key, bool record = false);
// Records the tip as shown; returns whether it had been before.
bool markBalloonTipDone(const QString &key);
// Shows the tip unless it was shown already or prerequisiteKey (when given)
// was not; a negative time means 10000 ms. Recorded once shown.
void showBalloonTip(QWidget *widget, const QString &key, const QString &title, const QString &text,
                    const QString &prerequisiteKey = QString(), int displayMilliseconds = -1);
