// The picture shown while the program starts.
#pragma once

#include <QSplashScreen>
#include <QStringList>

class QColor;

// Stays on top, deletes itself when closed and shows itself at once.
class MNSplashScreen : public QSplashScreen
{
    Q_OBJECT
public:
    explicit MNSplashScreen(const QPixmap &pixmap);
};

// Shows the message with the font scaled so that its widest line fills 90 %
// of the splash's width.
void showSplashMessage(QSplashScreen *splash, const QString &message, int alignment,
                       const QColor &colour);

// False when "-nosplash" (in any letter case) follows the program name.
bool isSplashWanted(const QStringList &arguments);
