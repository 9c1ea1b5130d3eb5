/*
 * Checks the free functions that build web addresses, tell a web address from a help topic, place
 * the help window and find the help file. Most tests are pairs: a _data function fills a table,
 * and the function of the same name runs once per row and compares one result with the expected
 * value. The site's addresses and the help file are checked directly, without a table. The tests
 * share no state, so they can run in any order or alone.
 */
#include "mnappinfo.h"
#include "mnweblinks.h"
#include "mntestmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRect>
#include <QTest>
#include <QUrl>

class tst_WebLinks : public QObject
{
    Q_OBJECT
private slots:
    void versionTagReplacesTheQuery_data();
    void versionTagReplacesTheQuery();
    void addressesOfTheSite();
    void webAddressOrTopic_data();
    void webAddressOrTopic();
    void firstHelpPlacement_data();
    void firstHelpPlacement();
    void keptOnScreen_data();
    void keptOnScreen();
    void helpFileBesideTheProgramElseCurrentFolder();
};

void tst_WebLinks::versionTagReplacesTheQuery_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("tagged");

    QTest::newRow("no query") << "https://example.org/a.html"
                              << "https://example.org/a.html?mnx_v=7_3_0";
    QTest::newRow("query replaced")
            << "https://example.org/a.html?x=1&y=2" << "https://example.org/a.html?mnx_v=7_3_0";
    // The tag takes the place of the old query but stays in front of the fragment: "?x=1#top"
    // becomes "?mnx_v=7_3_0#top".
    QTest::newRow("fragment kept")
            << "https://example.org/a.html?x=1#top" << "https://example.org/a.html?mnx_v=7_3_0#top";
}

void tst_WebLinks::versionTagReplacesTheQuery()
{
    QFETCH(QString, address);
    QFETCH(QString, tagged);
    QCOMPARE(webLinkWithVersion(address), tagged);
}

void tst_WebLinks::addressesOfTheSite()
{
    // The pages that tell the site which version sent the visitor, and those
    // that must not carry the tag.
    const QStringList tagged { faqPageAddress(), installHelpPageAddress(), moviePageAddress(),
                               stationeryShopAddress(), homePageAddress() };
    for (const QString &address : tagged) {
        const QUrl url(address);
        QVERIFY2(url.isValid() && url.scheme() == QLatin1String("https"), qPrintable(address));
        // The version is written out here and in the rows of versionTagReplacesTheQuery_data, so a
        // new version number means changing both.
        QCOMPARE(url.query(), QStringLiteral("mnx_v=7_3_0"));
    }
    const QStringList untagged { downloadPageAddress(), assignVideoPageAddress(),
                                 importVideoPageAddress(), floorPlanVideoPageAddress(),
                                 stationeryVideoPageAddress() };
    for (const QString &address : untagged) {
        QVERIFY2(address.startsWith(QLatin1String("https://")), qPrintable(address));
        QVERIFY2(!address.contains(QLatin1String("mnx_v")), qPrintable(address));
    }
    QVERIFY(stationeryVideoPageAddress().endsWith(QLatin1String("/video/stationeryv7.html")));
    QVERIFY(updateCheckAddress().startsWith(QLatin1String("https://")));
    // The address is expected bare, so a caller that wants a mail link has to add the scheme
    // itself.
    QVERIFY(!supportEmailAddress().startsWith(QLatin1String("mailto:")));
    QVERIFY(supportEmailAddress().contains(QLatin1Char('@')));
    QVERIFY(planMailRecipient().isEmpty());
}

void tst_WebLinks::webAddressOrTopic_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("web");

    QTest::newRow("topic") << "Merge_import.htm" << false;
    QTest::newRow("https") << "https://example.org/v.html" << true;
    QTest::newRow("http") << "http://example.org" << true;
    QTest::newRow("other scheme") << "ftp://example.org" << true;
    // A colon and one slash are not enough. The rows that count as web addresses all have "://",
    // whatever the scheme before it.
    QTest::newRow("colon slash alone") << "qrc:/Merge_import.htm" << false;
    QTest::newRow("topic with anchor") << "Preferences_window.htm#GENERAL" << false;
}

void tst_WebLinks::webAddressOrTopic()
{
    QFETCH(QString, target);
    QFETCH(bool, web);
    QCOMPARE(isWebAddress(target), web);
}

void tst_WebLinks::firstHelpPlacement_data()
{
    QTest::addColumn<QRect>("mainWindow");
    QTest::addColumn<QRect>("help");

    // The inset is a tenth of the width and is used on all four sides: 1400 / 10 = 140, so the
    // corner is (100 + 140, 50 + 140) and the size 1400 - 280 by 900 - 280.
    QTest::newRow("1400 x 900 at (100,50)")
            << QRect(100, 50, 1400, 900) << QRect(240, 190, 1120, 620);
    // A tenth would be 250, so the cap of 200 applies: 2500 - 400 = 2100 and 1400 - 400 = 1000.
    QTest::newRow("wide: inset at most 200")
            << QRect(0, 0, 2500, 1400) << QRect(200, 200, 2100, 1000);
    // The inset of 90 would leave 720 x 420. The size is raised to the minimum while the corner
    // stays at (90, 90).
    QTest::newRow("small: at least 800 x 600")
            << QRect(0, 0, 900, 600) << QRect(90, 90, 800, 600);
    // The inset of 100 gives x = -150 + 100 = -50, which is moved to 0; y = 20 + 100 = 120 stays.
    QTest::newRow("left of the screen") << QRect(-150, 20, 1000, 800) << QRect(0, 120, 800, 600);
}

void tst_WebLinks::firstHelpPlacement()
{
    QFETCH(QRect, mainWindow);
    QFETCH(QRect, help);
    QCOMPARE(firstHelpWindowGeometry(mainWindow), help);
}

void tst_WebLinks::keptOnScreen_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("kept");
    const QRect screen(0, 0, 1920, 1080);
    QTest::newRow("inside") << QRect(100, 100, 800, 600) << QRect(100, 100, 800, 600);
    QTest::newRow("title bar above") << QRect(100, -40, 800, 600) << QRect(100, 0, 800, 600);
    // The frame is moved, not cut: 1920 - 800 = 1120 and 1080 - 600 = 480 are the last positions
    // at which it fits whole.
    QTest::newRow("off to the bottom right")
            << QRect(1500, 900, 800, 600) << QRect(1120, 480, 800, 600);
    QTest::newRow("left") << QRect(-300, 100, 800, 600) << QRect(0, 100, 800, 600);
    // Moving cannot make this one fit, so it is also reduced to the size of the screen.
    QTest::newRow("larger than the screen")
            << QRect(-10, -10, 2500, 1400) << QRect(0, 0, 1920, 1080);
}

void tst_WebLinks::keptOnScreen()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, kept);
    // The leading :: is needed because this test slot has the same name and hides the free
    // function inside the class.
    QCOMPARE(::keptOnScreen(frame, QRect(0, 0, 1920, 1080)), kept);
}

void tst_WebLinks::helpFileBesideTheProgramElseCurrentFolder()
{
    const QString name = QStringLiteral("Mensaro.qhc");
    const QString beside = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name);
    // Which of the two paths is expected depends on whether the file lies beside the test program,
    // so one run covers only one of them.
    QCOMPARE(helpFilePath(),
             QFileInfo::exists(beside) ? beside : QDir::current().absoluteFilePath(name));
}

MN_TEST_GUILESS_MAIN(tst_WebLinks)
#include "tst_weblinks.moc"
