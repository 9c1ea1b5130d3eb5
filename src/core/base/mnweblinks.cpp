#include "mnweblinks.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

const char kWebSite[] = "https://www.mensaro.app";
std::function<bool(const QString &)> s_openUrlHook;

} // namespace

QString webLinkWithVersion(const QString &address)
{
    QUrl url(address, QUrl::TolerantMode);
    url.setQuery(QStringLiteral("mnx_v=%1_%2_%3")
                         .arg(MENSARO_VERSION_MAJOR)
                         .arg(MENSARO_VERSION_MINOR)
                         .arg(MENSARO_VERSION_PATCH));
    return url.toString();
}

QString stationeryShopAddress()
{
    return webLinkWithVersion(QLatin1String(kWebSite)
                              + QStringLiteral("/html/buy_stationery.html"));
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
