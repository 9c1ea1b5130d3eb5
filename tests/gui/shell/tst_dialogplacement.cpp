// Where the main window's dialogs open: a dialog with no stored place opens
// centred over the main window by the size its layout gives it, whole on the
// screen, and opens there again next time.
#include "mnmainwinimpl.h"
#include "mnmodaldialog.h"
#include "mnshellfixture.h"
#include "mntestmain.h"

#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

#include <memory>

class tst_DialogPlacement : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensOverTheMainWindow_data();
    void opensOverTheMainWindow();

private:
    // The dialog's frame as shown when the action runs it; empty when none ran.
    QRect shownFrame(QAction *action, QSize *minimum);

    std::unique_ptr<MNShellFixture> m_shell;
};

void tst_DialogPlacement::init()
{
    m_shell = std::make_unique<MNShellFixture>();
}

void tst_DialogPlacement::cleanup()
{
    m_shell.reset();
}

QRect tst_DialogPlacement::shownFrame(QAction *action, QSize *minimum)
{
    QRect frame;
    onModalDialog<QDialog>(this, [&frame, minimum](QDialog *dialog) {
        frame = dialog->frameGeometry();
        *minimum = dialog->minimumSizeHint();
        dialog->reject();
    });
    action->trigger();
    return frame;
}

void tst_DialogPlacement::opensOverTheMainWindow_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("File > Event Information") << "m_fileInfoAction";
    QTest::newRow("File > Numbers and Budget") << "m_fileBudgetAndNumbersAction";
    QTest::newRow("Edit > Preferences") << "m_editPreferencesAction";
}

void tst_DialogPlacement::opensOverTheMainWindow()
{
    QFETCH(QString, action);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    MNMainWinImpl *window = m_shell->window();
    // Off the screen's centre, so a dialog centred on the screen is seen.
    window->setGeometry(area.left() + area.width() * 2 / 5, area.top() + 40,
                        area.width() * 2 / 5, area.height() * 3 / 4);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *command = window->findChild<QAction *>(action);
    QVERIFY(command);

    const QPoint centre = window->frameGeometry().center();
    QSize minimum;
    const QRect first = shownFrame(command, &minimum);
    QVERIFY2(first.isValid(), "no dialog ran");
    // Laid out, not the size of an empty widget.
    QVERIFY2(first.width() >= minimum.width() && first.height() >= minimum.height(),
             qPrintable(QString("%1 x %2").arg(first.width()).arg(first.height())));
    QVERIFY(area.contains(first));
    // Within a window frame's few pixels.
    QVERIFY2((first.center() - centre).manhattanLength() <= 8,
             qPrintable(QString("centre (%1, %2) against (%3, %4)")
                                .arg(first.center().x())
                                .arg(first.center().y())
                                .arg(centre.x())
                                .arg(centre.y())));

    // The place stored on closing is where it opened.
    const QRect second = shownFrame(command, &minimum);
    QCOMPARE(second, first);
}

MN_TEST_MAIN(tst_DialogPlacement)
#include "tst_dialogplacement.moc"
