/*
 * Shows the start-up picture, fits each message to its width and tells from the command line
 * whether it is wanted. The constructor's font is the one showSplashMessage() reads, scales and
 * stores again, so each message starts from the size the last one left.
 */
#include "mnsplashscreen.h"

#include <QColor>
#include <QFontMetricsF>
#include <QStringList>

MNSplashScreen::MNSplashScreen(const QPixmap &pixmap)
    : QSplashScreen(pixmap, Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    QFont splashFont = font();
    splashFont.setWeight(QFont::Bold);
    // The first family where it is installed, else a plain sans-serif.
    splashFont.setFamilies({ QStringLiteral("Trebuchet MS"), QStringLiteral("DejaVu Sans") });
    splashFont.setStyleHint(QFont::SansSerif);
    setFont(splashFont);
    show();
}

void showSplashMessage(QSplashScreen *splash, const QString &message, int alignment,
                       const QColor &colour)
{
    QFont font = splash->font();
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    const QStringList lines = message.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    if (widest > 0 && splash->width() > 0) {
        // On a 400 wide splash a 300 wide line gives 0.9 * 400 / 300 = 1.2, so 10 points become
        // 12.
        const qreal factor = 0.9 * splash->width() / widest;
        // A font sized in pixels reports -1 points and is scaled by its pixels, held to at least
        // 1.
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * factor);
        else
            font.setPixelSize(qMax(1, qRound(font.pixelSize() * factor)));
        splash->setFont(font);
    }
    splash->showMessage(message, alignment, colour);
}

bool isSplashWanted(const QStringList &arguments)
{
    // Argument 0 is the program itself.
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i).compare(QLatin1String("-nosplash"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}
