// Addresses of the product's web pages and the one way to open an address
// with the desktop.
#pragma once

#include <QString>

#include <functional>

// The address with its query replaced by the running version's tag, so the
// site can tell which version sent the visitor.
QString webLinkWithVersion(const QString &address);
// The page for buying printed stationery.
QString stationeryShopAddress();
// The page of fonts that suit the plan's look.
QString fontsPageAddress();

// Hands the address to the desktop (browser or mail program); whether the
// desktop took it. Shows no message: callers report failure in their words.
bool openUrl(const QString &address);
// Tests see the addresses opened instead of the desktop; null restores it.
void setOpenUrlTestHook(std::function<bool(const QString &address)> hook);
