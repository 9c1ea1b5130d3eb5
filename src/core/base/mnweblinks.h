// Addresses of the product's web pages, the help file and the one way to open
// an address with the desktop.
#pragma once

#include <QRect>
#include <QString>

#include <functional>

// The address with its query replaced by the running version's tag, so the
// site can tell which version sent the visitor.
QString webLinkWithVersion(const QString &address);

// The default recipient of an e-mailed plan: none, the user fills it in.
QString planMailRecipient();
QString downloadPageAddress();
QString faqPageAddress();
QString installHelpPageAddress();
QString moviePageAddress();
// The page for buying printed stationery.
QString stationeryShopAddress();
// The support address is supportEmailAddress() of mnappinfo.h.
QString updateCheckAddress();
QString homePageAddress();
// The short videos that link labels offer beside the panes and dialogs.
QString assignVideoPageAddress();
QString importVideoPageAddress();
QString floorPlanVideoPageAddress();
QString stationeryVideoPageAddress();

// A link target is a web address when it holds "://"; anything else names a
// help topic.
bool isWebAddress(const QString &target);
// The page of fonts that suit the plan's look.
QString fontsPageAddress();

// Hands the address to the desktop (browser or mail program); whether the
// desktop took it. Shows no message: callers report failure in their words.
bool openUrl(const QString &address);
// Tests see the addresses opened instead of the desktop; null restores it.
void setOpenUrlTestHook(std::function<bool(const QString &address)> hook);
bool isOpenUrlTestHookSet();

// The compiled help beside the program, else the same name under the current
// folder; never empty.
QString helpFilePath();
// Where the help window goes the first time it shows: inset from the main
// window by a tenth of its width (at most 200) on both axes, kept on the
// screen's origin side and at least 800 x 600.
QRect firstHelpWindowGeometry(const QRect &mainWindow);
// The window's outer rectangle moved (and, when larger, shrunk) into the
// screen's available area, so its title bar can always be reached.
QRect keptOnScreen(const QRect &frame, const QRect &available);
