// The main window's services to the rest of the program: last-used folders,
// status-bar progress, the auto-save timer, Find and the barcode id check.
#include "mnappinfo.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnplanfixture.h"
#include "mnsharedwidgets.h"
#include "mnshellfixture.h"
#include "mnstationerydocument.h"
#include "mnstatusbar.h"
#include "mntestsupport.h"
#include "mntimer.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

namespace {

// Returns a bare heap pointer that nothing here deletes; each caller passes it straight to
// appendItem() of the stationery document. Only the text matters to these tests, since the barcode
// check looks for field names such as {guest_first_name} in it.
MNStationeryDrawingItem *TextItem(const QString &text)
{
    return new MNStationeryTextDrawingItem(10, 10, 0, Qt::black, text, QFont(), Qt::AlignHCenter,
                                           false, false);
}

// Counts the posted events that reach it: a sign that events were processed.
class EventCounter : public QObject
{
public:
    int count = 0;

protected:
    // QObject::event() passes events of type QEvent::User and above to customEvent(), so the probe
    // needs no event filter or event() override.
    void customEvent(QEvent *) override { ++count; }
};

// Must stay at or above QEvent::User, or Qt would not route it to customEvent() and the counter
// would stay at zero.
const QEvent::Type kProbeEvent = QEvent::Type(QEvent::User + 77);

// Lets the expected paths be written with forward slashes and still match on a platform with
// another separator.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// QtTest runs init() and cleanup() around each data row, so every row starts with a new fixture, a
// new window and empty answer lists.
class tst_Folders : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void folders_data();
    void folders();
    void productFolderInTheUsersDocuments_data();
    void productFolderInTheUsersDocuments();
    void progress();
    void autoSaveTimerFollowsThePreferences();
    void findGoesToTheSearchField();
    void barcodeCheckNeedsABarcodeField();
    void barcodeQuestions_data();
    void barcodeQuestions();

private:
    // Declared before the window, so that even without cleanup() the reverse order of member
    // destruction would take the window down first.
    std::unique_ptr<MNShellFixture> m_shell;
    std::unique_ptr<MNMainWinImpl> m_window;
    // Text of the escape button of each message box answered so far, for boxes that have one.
    QStringList m_escapes;
    QStringList m_answers; // button texts to click, in order; the first button otherwise
};

void tst_Folders::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_escapes.clear();
    m_answers.clear();
    // Stands in for the user at each message box: the returned number is the position of the
    // button to click. The handler captures this and reads the lists at call time, so a test may
    // fill m_answers after init().
    m_shell->messages().answerBy([this](const MNMessageBoxRequest &request) {
        if (request.box && request.box->escapeButton())
            m_escapes << request.box->escapeButton()->text();
        // Answers are used up one per box. With none left the text is empty, indexOf() normally
        // gives -1 and the first button is clicked; the same happens to an answer that does not
        // match a button letter for letter.
        const QString answer = m_answers.isEmpty() ? QString() : m_answers.takeFirst();
        const int index = request.buttons.indexOf(answer);
        return index >= 0 ? index : 0;
    });
    m_window = MNShellFixture::newWindow();
}

void tst_Folders::cleanup()
{
    // The window goes before the fixture it was created under, the reverse of init().
    m_window.reset();
    m_shell.reset();
}

void tst_Folders::folders_data()
{
    QTest::addColumn<QString>("plans");
    QTest::addColumn<QString>("import");
    QTest::addColumn<QString>("exported");
    QTest::addColumn<QString>("expectedExport");

    QTest::newRow("own folder") << "/p"
                                << "/i"
                                << "/plans/out" << native("/plans/out/");
    // A folder that already ends in a separator must not get a second one, so both spellings give
    // the same result.
    QTest::newRow("separator kept") << "/p"
                                    << "/i"
                                    << "/plans/out/" << native("/plans/out/");
    QTest::newRow("falls back to import") << "/p"
                                          << "/i"
                                          << "" << native("/i/");
    QTest::newRow("then to plans") << "/p"
                                   << ""
                                   << "" << native("/p/");
    // With no folder to fall back to the result stays empty; a lone separator would point at the
    // root.
    QTest::newRow("nothing at all") << ""
                                    << ""
                                    << ""
                                    << "";
}

void tst_Folders::folders()
{
    QFETCH(QString, plans);
    QFETCH(QString, import);
    QFETCH(QString, exported);
    QFETCH(QString, expectedExport);

    // All three are set in every row, so the outcome depends on the row alone and not on folders
    // the window started with.
    m_window->setPlansFolder(plans);
    m_window->setImportFolder(import);
    m_window->setExportFolder(exported);
    QCOMPARE(m_window->getExportFolder(), expectedExport);

    // The others fall back to the plans folder alone.
    m_window->setStationeryFolder(QString());
    // In the first three rows the import folder is /i while plans is /p, so equality with the
    // plans folder also shows that import is not consulted here.
    m_window->setImageFolder(QString());
    m_window->setTextureFolder(QString());
    QCOMPARE(m_window->getStationeryFolder(), m_window->getPlansFolder());
    QCOMPARE(m_window->getImageFolder(), m_window->getPlansFolder());
    QCOMPARE(m_window->getTextureFolder(), m_window->getPlansFolder());
    m_window->setImageFolder(QStringLiteral("/clip"));
    QCOMPARE(m_window->getImageFolder(), native("/clip/"));
}

void tst_Folders::progress()
{
    MNStatusBar *bar = m_window->getStatusBar();
    EventCounter counter;
    // Tells whether a step let the event loop run: it posts a probe, runs the step and looks
    // whether the probe has arrived. A step that only sets the bar leaves the probe in the queue.
    const auto processedAfter = [&counter](const std::function<void()> &step) {
        counter.count = 0;
        // The event queue takes ownership of the event, so it has to be allocated on the heap.
        QCoreApplication::postEvent(&counter, new QEvent(kProbeEvent));
        step();
        const bool processed = counter.count > 0;
        // Delivers a probe the step left behind. Otherwise it could arrive during the next step
        // and be counted there. The result is read before this, so the flush cannot change it.
        QCoreApplication::sendPostedEvents(&counter);
        return processed;
    };

    // 1 of 3 is 33.3 percent, shown as 33; that is no multiple of 5, so no events are processed.
    QVERIFY(!processedAfter([&] { m_window->setProgress(1, 3); }));
    QCOMPARE(bar->progress(), 33);

    // Each multiple of 5 lets the window repaint, once.
    QVERIFY(processedAfter([&] { m_window->setProgress(2, 4); }));
    QCOMPARE(bar->progress(), 50);
    // Still 50 percent: a repeated value does not process events again, which keeps long jobs with
    // many small steps from repainting at each one.
    QVERIFY(!processedAfter([&] { m_window->setProgress(2, 4); }));

    // 60 is a multiple of 5, but the false argument keeps events from being processed; the bar
    // moves all the same.
    QVERIFY(!processedAfter([&] { m_window->setProgressPercent(60, false); }));
    QCOMPARE(bar->progress(), 60);

    QVERIFY(processedAfter([&] { m_window->setProgress(3, 3); }));
    QCOMPARE(bar->progress(), 100);

    // An empty job shows nothing and divides by nothing.
    m_window->setProgress(1, 0);
    // The 100 is left over from the step before: a total of zero leaves the bar as it was.
    QCOMPARE(bar->progress(), 100);
}

void tst_Folders::autoSaveTimerFollowsThePreferences()
{
    auto *timer = m_window->findChild<MNTimer *>(QStringLiteral("autoSaveTimer"));
    QVERIFY(timer);
    // Off by default, yet timed for when it is switched on.
    QVERIFY(!timer->isActive());
    // The interval is in milliseconds: 10 minutes times 60000.
    QCOMPARE(timer->interval(), 10 * 60000);

    MNUserSettings *settings = m_shell->settings();
    const auto setBackup = [settings](bool on, int minutes) {
        // Replaces the preferences dialog with a function that writes the settings and returns
        // true, as if accepted. It runs later, inside editPreferences(), so the values are
        // captured by copy; references to the parameters would dangle by then.
        MNMainWinImpl::setPreferencesDialogRunner(
                [settings, on, minutes](QWidget *, MNMainWinImpl::PreferencesPage, bool *) {
                    settings->setAutoBackupOn(on);
                    settings->setAutoBackupInterval(minutes);
                    return true;
                });
    };
    setBackup(false, 5);
    m_window->editPreferences();
    QVERIFY(!timer->isActive());
    // 5 minutes is 300000 ms, taken over even while the timer stays off.
    QCOMPARE(timer->interval(), 300000);

    setBackup(true, 5);
    m_window->editPreferences();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 300000);

    // Changes the interval of a timer that is already running: it must take the new 120000 ms and
    // stay active.
    setBackup(true, 2);
    m_window->editPreferences();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 120000);
}

void tst_Folders::findGoesToTheSearchField()
{
    MNLeftTab *left = m_window->getLeftPane();
    MNTopTab *top = m_window->getTopPane();
    QVERIFY(left && top);
    // The bar's own search field, or one put there for bars still to come.
    const auto searchField = [](QWidget *filter) {
        auto *field = filter->findChild<MNFindEdit *>();
        return field ? field : new MNFindEdit(filter, QString());
    };
    MNFindEdit *guestsField = searchField(left->getGuestsPane()->pageFilter());
    MNFindEdit *floorPlanField = searchField(top->getFloorPlanPane()->pageFilter());

    // The report has no search field: the first visible bar takes the cursor.
    left->setCurrentWidget(left->getGuestsPane());
    left->show();
    m_window->setActiveView(top->getStatsPane()->pageView());
    m_window->find();
    // focusWidget() names the child that last received setFocus(), so this holds even if the
    // window is not the active one on the desktop.
    QCOMPARE(m_window->focusWidget(), guestsField);

    // The floor plan's own field, when it is the pane worked in.
    m_window->setActiveView(top->getFloorPlanPane()->pageView());
    // The guests pane is still shown, so this proves that the active view's own field wins over
    // the first visible bar.
    m_window->find();
    QCOMPARE(m_window->focusWidget(), floorPlanField);
}

void tst_Folders::barcodeCheckNeedsABarcodeField()
{
    MNDocument *document = m_window->getDocument();
    buildSmallPlan(*document);
    // Gives two guests the same id, so that only the missing barcode field can keep the first
    // check silent.
    document->guests().at(1)->setId(document->guests().at(0)->id());
    markPlanSaved(document);

    document->stationeryDocument().appendItem(TextItem(QStringLiteral("{guest_first_name}")));
    m_window->checkStationeryBarcodeIds();
    QVERIFY(m_shell->messages().texts().isEmpty());

    // Written in capitals, the field still counts.
    document->stationeryDocument().appendItem(TextItem(QStringLiteral("{GUEST_BARCODE_ID}")));
    // The design as it is now is the saved one: the check itself changes nothing.
    markPlanSaved(document);
    m_window->checkStationeryBarcodeIds();
    // No answer is queued, so the first button is clicked. The count covers the whole test, which
    // confirms that only the second check asked.
    QCOMPARE(m_shell->messages().texts().size(), 1);
    QVERIFY(!document->needsSaving());
}

void tst_Folders::barcodeQuestions_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("renewed");

    QTest::newRow("keep") << "Continue with duplicates" << false;
    QTest::newRow("renew") << "Set new unique IDs for duplicates" << true;
}

void tst_Folders::barcodeQuestions()
{
    QFETCH(QString, answer);
    QFETCH(bool, renewed);

    MNDocument *document = m_window->getDocument();
    buildSmallPlan(*document);
    // A field for the barcodes of a whole group must trigger the check as well as the single
    // guest's field.
    document->stationeryDocument().appendItem(
            TextItem(QStringLiteral("{group_members_barcode_ids_multi_line}")));
    MNGuest *first = document->guests().at(0);
    MNGuest *second = document->guests().at(1);
    // Kept as a copy, because both guests are compared with the old id after the check may have
    // changed it.
    const QString id = first->id();
    second->setId(id);
    markPlanSaved(document);

    m_answers << answer;
    m_window->checkStationeryBarcodeIds();
    QCOMPARE(m_shell->messages().texts(),
             QStringList() << QStringLiteral("The following guest barcode IDs are duplicated at "
                                             "least once:\n*%1*\n"
                                             "This will means that scanning barcodes will have "
                                             "unpredictable results.\n"
                                             "You can automatically change the duplicate, but it "
                                             "means some guests "
                                             "will change ID.")
                                      .arg(id));
    // Ids may already be printed: Escape keeps them.
    QCOMPARE(m_escapes, QStringList() << QStringLiteral("Continue with duplicates"));

    // The first holder keeps its id in both rows; only the later duplicate is renewed, and only
    // then does the plan need saving.
    QCOMPARE(first->id(), id);
    QCOMPARE(second->id() != id, renewed);
    QCOMPARE(document->needsSaving(), renewed);
    if (renewed)
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{15}$"))
                        .match(second->id())
                        .hasMatch());
}

void tst_Folders::productFolderInTheUsersDocuments_data()
{
    QTest::addColumn<QString>("existing");
    // Content for the user-dirs.dirs file, or empty to write no such file.
    QTest::addColumn<QByteArray>("userDirs");
    QTest::addColumn<QString>("documents");

    QTest::newRow("no Documents folder") << QString() << QByteArray() << "Documents";
    QTest::newRow("Documents folder") << "Documents" << QByteArray() << "Documents";
    QTest::newRow("documents folder of another name, missing")
            << QString() << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n") << "Dokumente";
}

// A fresh account: plans and backups go to the user's own documents, made
// when missing, never to a folder shared by the whole system.
void tst_Folders::productFolderInTheUsersDocuments()
{
    QFETCH(QString, existing);
    QFETCH(QByteArray, userDirs);
    QFETCH(QString, documents);

    // Declared first so that it is destroyed last: the window goes, then the environment is
    // restored, and only then is the directory removed.
    QTemporaryDir freshHome;
    QVERIFY(freshHome.isValid());
    const QDir home(freshHome.path());
    if (!existing.isEmpty())
        QVERIFY(home.mkpath(existing));
    if (!userDirs.isEmpty()) {
        QVERIFY(home.mkpath(QStringLiteral(".config")));
        // The file closes, and so is flushed, at the end of this block, before the folder lookup
        // reads it.
        QFile file(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(userDirs);
    }
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    // QVERIFY and QCOMPARE return from the function on failure, so only a guard puts the
    // environment back for the tests that follow.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        qputenv("XDG_DATA_HOME", oldData);
    });
    qputenv("HOME", freshHome.path().toLocal8Bit());
    // Without this variable the configuration is looked up in .config under HOME, where the file
    // above was written; a value from the real account would lead elsewhere.
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");

    const QString product = native(home.filePath(documents + QStringLiteral("/Mensaro/")));
    // The call also creates the folder, as the next check shows; in the rows without an existing
    // folder its parent is made too.
    QCOMPARE(getDocumentsFolder(), product);
    QVERIFY(QFileInfo(product).isDir());
    const QString backups = product + native(QStringLiteral("backups/"));
    QCOMPARE(getBackupsFolder(), backups);
    QVERIFY(QFileInfo(backups).isWritable());

    // A window started there proposes it for plans.
    MNMainWinImpl window;
    // A second window is needed because m_window was built in init(), before HOME pointed to the
    // new directory.
    window.initialise();
    QCOMPARE(window.getPlansFolder(), product);
}

// The .moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
MN_TEST_MAIN(tst_Folders)
#include "tst_folders.moc"
