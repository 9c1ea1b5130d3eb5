// The application object as the program builds it: the look it gives every
// window.
#include "mnapplication.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QPalette>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

double luminance(const QColor &colour)
{
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
            + 0.0722 * linear(colour.blueF());
}

// The contrast ratio of two colours, 1 (none) to 21 (black on white).
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor over(const QColor &top, double alpha, const QColor &bottom)
{
    return QColor::fromRgbF(float(alpha * top.redF() + (1 - alpha) * bottom.redF()),
                            float(alpha * top.greenF() + (1 - alpha) * bottom.greenF()),
                            float(alpha * top.blueF() + (1 - alpha) * bottom.blueF()));
}

} // namespace

class tst_Application : public QObject
{
    Q_OBJECT
private slots:
    void inactiveSelectionIsReadable_data();
    void inactiveSelectionIsReadable();
    void settingsMoveBetweenStores();
};

void tst_Application::inactiveSelectionIsReadable_data()
{
    QTest::addColumn<QString>("style");
    QTest::newRow("as started") << QString();
    // As the preferences change the style.
    QTest::newRow("windows") << "windows";
    QTest::newRow("fusion again") << "fusion";
}

void tst_Application::inactiveSelectionIsReadable()
{
    QFETCH(QString, style);
    if (!style.isEmpty())
        QApplication::setStyle(style);

    const QPalette palette = QApplication::palette();
    const QColor text = palette.color(QPalette::Inactive, QPalette::HighlightedText);
    const QColor selection = palette.color(QPalette::Inactive, QPalette::Highlight);
    const QColor base = palette.color(QPalette::Inactive, QPalette::Base);
    QVERIFY2(contrast(text, selection) >= 4.5,
             qPrintable(text.name() + QLatin1String(" on ") + selection.name()));
    // The lists draw it as a faint tint: half as bright, at a fifth over the row.
    const QColor tint = over(selection.darker(200), 0.2, base);
    QVERIFY2(contrast(text, tint) >= 4.5,
             qPrintable(text.name() + QLatin1String(" on ") + tint.name()));
    // Still a selection, told apart from the rows around it.
    QVERIFY(selection != base);
    // The window that is worked in keeps its full selection colour.
    QVERIFY(palette.color(QPalette::Active, QPalette::Highlight) != selection);
}

void tst_Application::settingsMoveBetweenStores()
{
    auto *app = qobject_cast<MNApplication *>(QCoreApplication::instance());
    QVERIFY(app);
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("mensaro.ini"));
    QVERIFY(!app->userSettings()->isPortable());
    app->userSettings()->setSolverMaxSeconds(45);

    QString failed;
    QVERIFY(app->useIniSettings(ini, &failed));
    QCOMPARE(userSettings(), app->userSettings());
    QVERIFY(userSettings()->isPortable());
    QCOMPARE(userSettings()->solverMaxSeconds(), 45);
    userSettings()->setSolverMaxGenerationsUnimproved(7); // made while portable

    QVERIFY(app->useRegistrySettings(ini, &failed));
    QCOMPARE(userSettings(), app->userSettings());
    QVERIFY(!userSettings()->isPortable());
    QCOMPARE(userSettings()->solverMaxSeconds(), 45);
    QCOMPARE(userSettings()->solverMaxGenerationsUnimproved(), 7);
    // The ini file is kept aside, complete, and is not written again: a
    // mensaro.ini left behind would bring the portable store back at the
    // next start.
    QVERIFY(!QFile::exists(ini));
    QCOMPARE(MNUserSettings(ini + QStringLiteral(".bak")).solverMaxGenerationsUnimproved(), 7);
    QVERIFY(!QFile::exists(ini));

    // A file that cannot be made leaves the store where it was.
    const QString blocker = dir.filePath(QStringLiteral("file"));
    QFile block(blocker);
    QVERIFY(block.open(QIODevice::WriteOnly));
    block.close();
    MNUserSettings *before = app->userSettings();
    QVERIFY(!app->useIniSettings(blocker + QStringLiteral("/mensaro.ini"), &failed));
    QCOMPARE(failed, blocker + QStringLiteral("/mensaro.ini"));
    QCOMPARE(app->userSettings(), before);
}

static int runApplicationTest(int argc, char **argv)
{
    // The application's settings store lives in the home folder: a fresh one.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    MNApplication app(argc, argv);
    tst_Application test;
    return QTest::qExec(&test, argc, argv);
}

MN_TEST_CUSTOM_MAIN(runApplicationTest)
#include "tst_application.moc"
