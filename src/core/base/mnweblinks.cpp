/*
 * Builds the site's addresses, opens them, and finds and places the help window. Page addresses
 * are joined from one site root, some with the version query and some without. openUrl() is where
 * an address leaves the program, so a test hook set there sees every address passed to it.
 */
#include "mnweblinks.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

const char kWebSite[] = "https://www.mensaro.app";
const char kHelpCollectionName[] = "Mensaro.qhc";
std::function<bool(const QString &)> s_openUrlHook;

QString siteAddress(const char *path)
{
    return QLatin1String(kWebSite) + QLatin1String(path);
}

QString versionedSiteAddress(const char *path)
{
    return webLinkWithVersion(siteAddress(path));
}

} // namespace

QString webLinkWithVersion(const QString &address)
{
    QUrl url(address, QUrl::TolerantMode);
    // setQuery() drops a query the address already had but keeps its fragment: with version 7.2.1,
    // "/a.html?x=1#top" becomes "/a.html?mnx_v=7_2_1#top".
    url.setQuery(QStringLiteral("mnx_v=%1_%2_%3")
                         .arg(MENSARO_VERSION_MAJOR)
                         .arg(MENSARO_VERSION_MINOR)
                         .arg(MENSARO_VERSION_PATCH));
    return url.toString();
}

QString planMailRecipient()
{
    return QString();
}

QString downloadPageAddress()
{
    return siteAddress("/download.html");
}

QString faqPageAddress()
{
    return versionedSiteAddress("/html/faq.html");
}

QString installHelpPageAddress()
{
    return versionedSiteAddress("/html/install_help.html");
}

QString moviePageAddress()
{
    return versionedSiteAddress("/video/index.html");
}

QString stationeryShopAddress()
{
    return versionedSiteAddress("/html/buy_stationery.html");
}

QString updateCheckAddress()
{
    return QStringLiteral("https://updates.mensaro.app/check");
}

QString homePageAddress()
{
    return versionedSiteAddress("/");
}

QString assignVideoPageAddress()
{
    return siteAddress("/video/assignv7.html");
}

QString importVideoPageAddress()
{
    return siteAddress("/video/importv7.html");
}

QString floorPlanVideoPageAddress()
{
    return siteAddress("/video/floorplanv7.html");
}

QString stationeryVideoPageAddress()
{
    return siteAddress("/video/stationeryv7.html");
}

bool isWebAddress(const QString &target)
{
    return target.contains(QLatin1String("://"));
}

QString fontsPageAddress()
{
    return webLinkWithVersion(QLatin1String(kWebSite) + QStringLiteral("/html/fonts.html"));
}

bool openUrl(const QString &address)
{
    if (s_openUrlHook)
        return s_openUrlHook(address);
    return QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void setOpenUrlTestHook(std::function<bool(const QString &address)> hook)
{
    s_openUrlHook = std::move(hook);
}

bool isOpenUrlTestHookSet()
{
    return bool(s_openUrlHook);
}

QString helpFilePath()
{
    // Read once: the program's folder does not move while it runs.
    static const QString programFolder =
            QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    const QString name = QLatin1String(kHelpCollectionName);
    // The folder is empty when the first call came before the application object existed, and it
    // stays so for later calls. The fallback path is returned without checking that the file
    // exists.
    if (!programFolder.isEmpty()) {
        const QFileInfo beside(QDir(programFolder), name);
        if (beside.exists())
            return beside.absoluteFilePath();
    }
    return QFileInfo(name).absoluteFilePath();
}

QRect firstHelpWindowGeometry(const QRect &mainWindow)
{
    // A main window at (100, 50) of 1200 x 900 has an inset of 120, which gives (220, 170) and 960
    // x 660. A small main window can get a help window larger than itself because of the minimum
    // size.
    const int inset = qMin(mainWindow.width() / 10, 200);
    return QRect(qMax(mainWindow.x() + inset, 0), qMax(mainWindow.y() + inset, 0),
                 qMax(mainWindow.width() - 2 * inset, 800),
                 qMax(mainWindow.height() - 2 * inset, 600));
}

QRect keptOnScreen(const QRect &frame, const QRect &available)
{
    // Without a valid area there is nothing to fit into, and the size limits below would make the
    // frame empty.
    if (!available.isValid())
        return frame;
    QRect kept(frame.topLeft(),
               QSize(qMin(frame.width(), available.width()),
                     qMin(frame.height(), available.height())));
    // The size was cut to the area first, so moving one edge in cannot push the opposite edge out.
    // In an area of 1920 x 1080 at (0, 0), a 400 x 300 frame at (1800, 900) moves to (1520, 780).
    if (kept.right() > available.right())
        kept.moveRight(available.right());
    if (kept.bottom() > available.bottom())
        kept.moveBottom(available.bottom());
    if (kept.left() < available.left())
        kept.moveLeft(available.left());
    if (kept.top() < available.top())
        kept.moveTop(available.top());
    return kept;
}
