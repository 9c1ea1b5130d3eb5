// File > Export and Email Plan in the main window: scene images and their
// sizes, every table into one PDF, mailing the plan, pasting a report.
#include "../dialogs/print/mnprinttestsupport.h"
#include "mnbusylock.h"
#include "mndashboardview.h"
#include "mndesktopopen.h"
#include "mnfakedesktop.h"
#include "mndocument.h"
#include "mnemail.h"
#include "mnconfigurablewarningdlgimpl.h"
#include "mnmessages.h"
#include "mnexportchoicedlgimpl.h"
#include "mnexportdatadlgimpl.h"
#include "mnexportpdfdlgimpl.h"
#include "mnguestselectiondlgimpl.h"
#include "mnkorvelgraphicsscene.h"
#include "mnkorvelgraphicsview.h"
#include "mnmainwinimpl.h"
#include "mnmodaldialog.h"
#include "mnpanetabs.h"
#include "mnplanbuilder.h"
#include "mnshellfixture.h"
#include "mnstationerydocument.h"
#include "mnstationeryviewimpl.h"
#include "mnstatsview.h"
#include "mntable.h"
#include "mntestgraphicsscene.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mnusersettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QGraphicsRectItem>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QDir>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

// Items of a given extent; the margin is a share of the larger side, as the
// floor plan's.
class ExportCommandsScene : public MNTestGraphicsScene
{
public:
    ExportCommandsScene(MNDocument *document, const QRectF &extent)
        : MNTestGraphicsScene(document)
    {
        addRect(extent, QPen(Qt::NoPen), QBrush(Qt::darkGreen));
    }
    QRectF itemsRect(double margin) const override
    {
        const QRectF r = itemsBoundingRect();
        const double m = std::max(r.width(), r.height()) * margin;
        return r.adjusted(-m, -m, m, m);
    }
};

// Answers one upload on the loopback interface.
class ExportCommandsUploadServer : public QObject
{
public:
    ExportCommandsUploadServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                m_request += socket->readAll();
                const int end = m_request.indexOf("\r\n\r\n");
                const int lengthAt = m_request.toLower().indexOf("content-length:");
                if (end < 0 || lengthAt < 0)
                    return;
                const int lineEnd = m_request.indexOf("\r\n", lengthAt);
                const int length = m_request.mid(lengthAt + 15, lineEnd - lengthAt - 15).trimmed().toInt();
                if (m_request.size() - end - 4 < length)
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                socket->disconnectFromHost();
            });
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    QString address() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    QByteArray request() const { return m_request; }

private:
    QTcpServer m_server;
    QByteArray m_request;
};

} // namespace

class tst_ExportCommands : public QObject
{
    Q_OBJECT
public slots:
    // Pasting into a spreadsheet hands its file to QDesktopServices, which
    // sends file addresses here instead of to the desktop.
    void openedFile(const QUrl &url) { m_openedFiles << url.toLocalFile(); }

private slots:
    void init();
    void cleanup();

    void sceneImageSizes_data();
    void sceneImageSizes();
    void unknownImageFormat();
    void allTablesOnePagePerTable();
    void dataExportOfChosenGuests();
    void stationeryChoiceWritesWholeSheets();
    void stationeryFailedFileRunsNoAfterExportAction();
    void dashboardChoiceWritesFile_data();
    void dashboardChoiceWritesFile();
    void emailPlanNeedsSavedPlan();
    void emailPlanAttachesThePlan();
    void desktopFailuresAreTold_data();
    void desktopFailuresAreTold();
    void reportPastedIntoSpreadsheet();
    void webExportUploadsOnce();
    void webExportTermsSayWhatIsSent();

private:
    void answerSaveDialog(const QString &path);

    std::unique_ptr<MNShellFixture> m_shell;
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_openedFiles;
    QList<QStringList> m_mailCommands;
};

void tst_ExportCommands::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_openedFiles.clear();
    m_mailCommands.clear();
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openedFile");
    setOpenLocalFileTestHook([this](const QString &path) {
        m_openedFiles << path;
        return true;
    });
    setMailCommandTestHook([this](const MNMailCommand &command) {
        m_mailCommands << command.arguments;
        return true;
    });
    m_shell->settings()->setBackupOnExport(false);
    m_shell->settings()->setExportClipboard(false);
}

void tst_ExportCommands::cleanup()
{
    MNMainWinImpl::setExportFileDialogRunner(nullptr);
    setOpenLocalFileTestHook(nullptr);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    setMailCommandTestHook(nullptr);
    m_shell.reset();
    m_dir.reset();
}

void tst_ExportCommands::answerSaveDialog(const QString &path)
{
    MNMainWinImpl::setExportFileDialogRunner(
            [path](QWidget *, const QString &, const QString &, const QString &, QString *) {
                return path;
            });
}

void tst_ExportCommands::sceneImageSizes_data()
{
    QTest::addColumn<bool>("largest");
    QTest::addColumn<QSize>("size");
    QTest::newRow("as large as possible") << true << QSize(4096, 2234);
    QTest::newRow("plan size") << false << QSize(2200, 1200);
}

void tst_ExportCommands::sceneImageSizes()
{
    QFETCH(bool, largest);
    QFETCH(QSize, size);
    m_shell->settings()->setExportFloorPlanLargest(largest);
    m_shell->settings()->setExportFloorPlanMargin(5);
    ExportCommandsScene scene(m_shell->document(), QRectF(0, 0, 2000, 1000));
    const QString path = m_dir->filePath(QStringLiteral("plan.png"));
    answerSaveDialog(path);
    m_shell->window()->exportGraphicsScene(&scene, QStringLiteral("Export floor plan"),
                                           QStringLiteral("floor plan"));
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    QCOMPARE(QImage(path).size(), size);
    // Display the document is on by default.
    QCOMPARE(m_openedFiles, QStringList{path});
}

void tst_ExportCommands::unknownImageFormat()
{
    ExportCommandsScene scene(m_shell->document(), QRectF(0, 0, 200, 100));
    const QString path = m_dir->filePath(QStringLiteral("plan.gif"));
    answerSaveDialog(path);
    m_shell->window()->exportGraphicsScene(&scene, QStringLiteral("Export floor plan"),
                                           QStringLiteral("floor plan"));
    QCOMPARE(m_shell->messages().withButtons(),
             QStringList{QStringLiteral("Unknown image format 'gif'|OK")});
    QVERIFY(!QFile::exists(path));
    QVERIFY(m_openedFiles.isEmpty());
}

void tst_ExportCommands::allTablesOnePagePerTable()
{
    MNMainWinImpl *window = m_shell->window();
    MNPlanBuilder plan(m_shell->document());
    for (int i = 0; i < 12; ++i)
        plan.table(QStringLiteral("Table %1").arg(i + 1), 6).at(300 + 300 * (i % 4), 300 + 300 * (i / 4)).add();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    MNTopTab *top = window->findChild<MNTopTab *>(QStringLiteral("topPane"));
    top->setCurrentWidget(top->getKorvelPane());
    MNKorvelGraphicsScene *scene = top->getKorvelView()->korvelScene();
    scene->setCurrentTable(4);
    const QString path = m_dir->filePath(QStringLiteral("tables.pdf"));
    answerSaveDialog(path);
    onModalDialog<MNExportPDFDlgImpl>(this, [](MNExportPDFDlgImpl *dialog) { dialog->accept(); });
    window->fileExportKorvelAll();
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    QCOMPARE(pdfPageCount(path), 12);
    QCOMPARE(scene->currentTableIndex(), 4);
    QCOMPARE(m_openedFiles, QStringList{path});
}

// "Selected..." asks the window for the guests, and only those are written.
void tst_ExportCommands::dataExportOfChosenGuests()
{
    MNDocument *doc = m_shell->document();
    MNPlanBuilder plan(doc);
    MNGuest *ann = plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).add();
    plan.guest(QStringLiteral("Bob"), QStringLiteral("Kent")).add();
    MNGuest *cat = plan.guest(QStringLiteral("Cat"), QStringLiteral("Moss")).add();
    m_shell->settings()->setValue(QStringLiteral("export/format_v7"), 2);
    const QString target = m_dir->filePath(QStringLiteral("chosen.csv"));
    onModalDialog<MNGuestSelectionDlgImpl>(this, [ann, cat](MNGuestSelectionDlgImpl *dialog) {
        QListWidget *list = dialog->unselectedList();
        for (int row = 0; row < list->count(); ++row) {
            const MNGuest *guest = MNGuestSelectionDlgImpl::guestOf(list->item(row));
            list->item(row)->setSelected(guest == ann || guest == cat);
        }
        dialog->addSelected();
        dialog->accept();
    });
    onModalDialog<MNExportDataDlgImpl>(this, [&target](MNExportDataDlgImpl *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("m_unselectAllPushButton"))->click();
        dialog->findChild<QCheckBox *>(QStringLiteral("m_firstNameCheckBox"))->setChecked(true);
        dialog->findChild<QLineEdit *>(QStringLiteral("m_destinationLineEdit"))->setText(target);
        // "Selected...": runs the window's guest selection before going on.
        dialog->findChild<QComboBox *>(QStringLiteral("m_filterCombo"))->setCurrentIndex(10);
        dialog->accept();
    });
    m_shell->window()->fileExportData();
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    QCOMPARE(doc->guestFilter(), QList<MNGuest *>({ann, cat}));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("\"first name\"\r\n\"Ann\"\r\n\"Cat\"\r\n"));
    QCOMPARE(m_openedFiles, QStringList{target});
}

// Ten guests on sheets of four cards give three sheets, also when the
// preview showed single cards; the preview is left showing sheets.
void tst_ExportCommands::stationeryChoiceWritesWholeSheets()
{
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    MNPlanBuilder plan(doc);
    for (int i = 0; i < 10; ++i)
        plan.guest(QStringLiteral("Guest %1").arg(i + 1)).add();
    MNStationeryDocument &design = doc->stationeryDocument();
    design.setItemWidth(100);
    design.setItemHeight(140);
    design.setItemsAcross(2);
    design.setItemsDown(2);
    design.addText(10, 10, QStringLiteral("{guest_name}"));
    doc->invalidateStationeryRecords();
    doc->setStationeryTextsStale(true);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    MNStationeryViewImpl *view = window->getTopPane()->getStationeryView();
    auto *display = view->findChild<QComboBox *>(QStringLiteral("m_displayComboBox"));
    display->setCurrentIndex(1);

    // Typed without an extension.
    const QString path = m_dir->filePath(QStringLiteral("cards"));
    answerSaveDialog(path);
    bool offered = false;
    onModalDialog<MNExportChoiceDlgImpl>(this, [&offered](MNExportChoiceDlgImpl *dialog) {
        auto *stationery = dialog->findChild<QRadioButton *>(QStringLiteral("m_stationeryButton"));
        offered = stationery->isEnabled();
        stationery->setChecked(true);
        dialog->accept();
    });
    onModalDialog<MNExportPDFDlgImpl>(this, [](MNExportPDFDlgImpl *dialog) { dialog->accept(); });
    window->fileExport();
    QVERIFY(offered);
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    const QString written = path + QStringLiteral(".pdf");
    QCOMPARE(pdfPageCount(written), 3);
    QCOMPARE(display->currentIndex(), 0);
    QCOMPARE(m_openedFiles, QStringList{written});
    QCOMPARE(QDir::fromNativeSeparators(window->getExportFolder()),
             QDir::fromNativeSeparators(m_dir->path()) + QLatin1Char('/'));
}

void tst_ExportCommands::dashboardChoiceWritesFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::newRow("picture") << QStringLiteral("charts.png") << QStringLiteral("charts.png");
    // No suffix: the selected filter's, the first being PDF.
    QTest::newRow("one PDF page") << QStringLiteral("charts") << QStringLiteral("charts.pdf");
}

// The dashboard in front is offered and chosen, and written as a picture or
// as one PDF page.
void tst_ExportCommands::dashboardChoiceWritesFile()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    MNMainWinImpl *window = m_shell->window();
    MNPlanBuilder plan(m_shell->document());
    plan.guest(QStringLiteral("Ann")).add();
    plan.guest(QStringLiteral("Bob")).add();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->findChild<QAction *>(QStringLiteral("m_printTaskAction"))->trigger();
    emit m_shell->document()->eventRefresh();
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getDashboardPane());
    QTRY_VERIFY(!top->getDashboardView()->size().isEmpty());
    QVERIFY(!top->getDashboardView()->isEmpty());

    answerSaveDialog(m_dir->filePath(name));
    bool offered = false;
    bool preselected = false;
    onModalDialog<MNExportChoiceDlgImpl>(this, [&](MNExportChoiceDlgImpl *dialog) {
        auto *dashboard = dialog->findChild<QRadioButton *>(QStringLiteral("m_dashboardButton"));
        offered = dashboard->isEnabled();
        preselected = dashboard->isChecked();
        dashboard->setChecked(true);
        dialog->accept();
    });
    onModalDialog<MNExportPDFDlgImpl>(this, [](MNExportPDFDlgImpl *dialog) { dialog->accept(); });
    window->fileExport();
    QVERIFY(offered);
    QVERIFY(preselected);
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    const QString path = m_dir->filePath(written);
    if (written.endsWith(QLatin1String(".pdf")))
        QCOMPARE(pdfPageCount(path), 1);
    else
        QCOMPARE(QImage(path).size(), top->getDashboardView()->size());
    QCOMPARE(m_openedFiles, QStringList{path});
    QCOMPARE(QDir::fromNativeSeparators(window->getExportFolder()),
             QDir::fromNativeSeparators(m_dir->path()) + QLatin1Char('/'));
}

// A file that cannot be written is reported, and nothing opens what may be
// an older file of that name.
void tst_ExportCommands::stationeryFailedFileRunsNoAfterExportAction()
{
    MNPlanBuilder plan(m_shell->document());
    plan.guest(QStringLiteral("Ann")).add();
    m_shell->document()->stationeryDocument().addText(10, 10, QStringLiteral("Welcome"));
    // A folder in the file's place: writable, but no painter can open it.
    const QString path = m_dir->filePath(QStringLiteral("cards.pdf"));
    QVERIFY(QDir().mkpath(path));
    answerSaveDialog(path);
    onModalDialog<MNExportPDFDlgImpl>(this, [](MNExportPDFDlgImpl *dialog) { dialog->accept(); });
    m_shell->window()->fileExportStationery();
    QCOMPARE(m_shell->messages().withButtons(),
             QStringList{QStringLiteral("Unable to write to %1.\nFile may be open in another "
                                        "application or not writable.|OK")
                                 .arg(path)});
    QVERIFY(m_openedFiles.isEmpty());
}

void tst_ExportCommands::emailPlanNeedsSavedPlan()
{
    MNPlanBuilder plan(m_shell->document());
    plan.guest(QStringLiteral("Ann")).add();
    m_shell->document()->setNeedsSaving(true);
    QAction *email = m_shell->window()->findChild<QAction *>(QStringLiteral("m_fileEmailPlanAction"));
    QVERIFY(email->isEnabled());
    {
        // The answer does not wait for another task.
        MNBusyLock busy;
        email->trigger();
    }
    QCOMPARE(m_shell->messages().withButtons(),
             QStringList{QStringLiteral(
                     "You need to save any changes before you try to email this plan.|OK")});
    QVERIFY(m_mailCommands.isEmpty());
}

void tst_ExportCommands::emailPlanAttachesThePlan()
{
    MNPlanBuilder plan(m_shell->document());
    plan.guest(QStringLiteral("Ann")).add();
    const QString path = m_dir->filePath(QStringLiteral("wedding & party.mn"));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::WriteOnly));
    saved.write("<plan/>");
    saved.close();
    m_shell->document()->setPath(path);
    m_shell->document()->setNeedsSaving(false);
    m_shell->window()->fileEmailPlan();
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    QCOMPARE(m_mailCommands.size(), 1);
    const QStringList arguments = m_mailCommands.first();
    // One argument each, whatever the path holds.
    QVERIFY(arguments.contains(QStringLiteral("--attach")));
    QCOMPARE(arguments.at(arguments.indexOf(QStringLiteral("--attach")) + 1), path);
    QCOMPARE(arguments.at(arguments.indexOf(QStringLiteral("--subject")) + 1),
             QStringLiteral("Table Plan"));
}

void tst_ExportCommands::desktopFailuresAreTold_data()
{
    QTest::addColumn<QString>("action"); // display, folder, email, plan
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // %1 the file, %2 its folder
    QTest::newRow("display, opened") << "display" << 0 << "";
    QTest::newRow("display, no application")
            << "display" << 3
            << "Unable to display '%1'. Please ensure there is an application associated with "
               "documents of this type.|OK";
    QTest::newRow("folder, no file manager")
            << "folder" << 4 << "Unable to display the '%2' folder.|OK";
    QTest::newRow("email, mail program") << "email" << 0 << "";
    QTest::newRow("email, none set up")
            << "email" << 3
            << "We are unable to integrate with the email on your computer.\nPlease email the "
               "document using your standard email software to attach '%1'.|OK";
    QTest::newRow("email plan, none set up")
            << "plan" << 3
            << "We are unable to integrate with your email package.\n(Error: Unable to find email "
               "application, error code 3)\nThis may be due to how your PC and email is "
               "configured.\nPlease create an email as usual and attach this file:\n'%1'|OK";
}

void tst_ExportCommands::desktopFailuresAreTold()
{
    QFETCH(QString, action);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    MNFakeDesktop desktop;
    desktop.setHelper(QStringLiteral("xdg-open"), exitCode);
    desktop.setHelper(QStringLiteral("xdg-email"), exitCode);
    setOpenLocalFileTestHook(nullptr);
    setMailCommandTestHook(nullptr);
    MNUserSettings *settings = m_shell->settings();
    settings->setExportDisplay(action == QLatin1String("display"));
    settings->setExportFolder(action == QLatin1String("folder"));
    settings->setExportEmail(action == QLatin1String("email"));
    const QString path = m_dir->filePath(QStringLiteral("plan & seats.mn"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<plan/>");
    file.close();
    const QString helper = action == QLatin1String("email") || action == QLatin1String("plan")
            ? QStringLiteral("xdg-email")
            : QStringLiteral("xdg-open");
    if (action == QLatin1String("plan")) {
        m_shell->document()->setPath(path);
        m_shell->document()->setNeedsSaving(false);
        m_shell->window()->fileEmailPlan();
    } else {
        m_shell->window()->showExportedFile(path);
    }
    // The window does not wait for the helper: its answer comes later.
    QTRY_COMPARE_WITH_TIMEOUT(runningDesktopHelpers(), 0, 30000);
    const QString handed = action == QLatin1String("folder") ? m_dir->path() : path;
    QVERIFY(desktop.arguments(helper).contains(handed));
    const QStringList expected = message.isEmpty()
            ? QStringList()
            : QStringList { QString(message)
                                    .replace(QLatin1String("%1"), path)
                                    .replace(QLatin1String("%2"),
                                             QDir::toNativeSeparators(m_dir->path())) };
    QCOMPARE(m_shell->messages().withButtons(), expected);
}

void tst_ExportCommands::reportPastedIntoSpreadsheet()
{
    MNMainWinImpl *window = m_shell->window();
    QVERIFY(window->openPlanFile(testDataPath(QStringLiteral("../../samples/wedding-120.mn")), false,
                                 false));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    MNTopTab *top = window->findChild<MNTopTab *>(QStringLiteral("topPane"));
    top->setCurrentWidget(top->getStatsPane());
    QCoreApplication::processEvents();
    auto *excel = top->getStatsPane()->findChild<QPushButton *>(QStringLiteral("m_excelExportButton"));
    QVERIFY(excel && excel->isEnabled());
    excel->click();
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    QCOMPARE(m_openedFiles.size(), 1);
    QVERIFY(m_openedFiles.first().endsWith(QStringLiteral(".xlsx")));
    QVERIFY(QFileInfo(m_openedFiles.first()).size() > 1000);
}

void tst_ExportCommands::webExportUploadsOnce()
{
    ExportCommandsUploadServer server;
    m_shell->settings()->setWebExportAddress(server.address());
    m_shell->settings()->setValue(QStringLiteral("warning/export_to_web"), false);
    MNPlanBuilder plan(m_shell->document());
    MNTable *table = plan.table(QStringLiteral("Top"), 4).at(400, 400).add();
    MNGuest *ann = plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).add();
    m_shell->document()->assignGuest(ann, table, 0, false, false);
    MNMainWinImpl *window = m_shell->window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    window->fileExportToWeb(true);
    QVERIFY(window->isWebExportInProgress());
    // A second export while the first runs is refused.
    window->fileExportToWeb(false);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isWebExportInProgress(), 10000);

    const QString code = m_shell->document()->webExportCode();
    QCOMPARE(code.size(), 32);
    const QString address = server.address() + QLatin1Char('/') + code;
    QCOMPARE(m_shell->messages().texts(),
             QStringList{QStringLiteral("Your plan has been successfully exported to:\n") + address});
    QCOMPARE(m_shell->openedAddresses(), QStringList{address});
    const QByteArray request = server.request();
    QVERIFY(request.startsWith("POST /plans/update "));
    QCOMPARE(request.count("Content-Disposition: form-data;"), 3);
    QVERIFY(request.contains("name=\"hexCode\"\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
                             + code.toLatin1() + "\r\n"));
    QVERIFY(request.contains("filename=\"MensaroUpload.xml\"\r\nContent-Type: text/xml"));
    QVERIFY(request.contains("filename=\"MensaroUpload.xml.png\"\r\nContent-Type: image/png"));
    QVERIFY(request.contains("<!DOCTYPE korvel_web>"));
    // Nothing of the plan is left in the shared temporary folder.
    QVERIFY(!QFile::exists(QDir::temp().filePath(QStringLiteral("MensaroUpload.xml"))));
    // Nor a progress box in the status bar.
    const auto bars = window->statusBar()->findChildren<QProgressBar *>();
    for (const QProgressBar *bar : bars)
        QVERIFY(!bar->isVisible());
}

void tst_ExportCommands::webExportTermsSayWhatIsSent()
{
    QString terms;
    setConfigurableWarningTestHook([&terms](MNConfigurableWarningDlgImpl &dialog) {
        terms = dialog.messageLabel()->text();
        return 1; // Cancel
    });
    m_shell->window()->fileExportToWeb(true);
    setConfigurableWarningTestHook(nullptr);
    // Every kind of value a detailed export sends is named.
    for (const char *sent : { "names", "tables", "seats", "groups", "RSVP", "floor plan",
                              "gender", "age", "meal", "special requirements", "VIP", "notes",
                              "custom fields" })
        QVERIFY2(terms.contains(QLatin1String(sent), Qt::CaseInsensitive), sent);
}

MN_TEST_MAIN(tst_ExportCommands)
#include "tst_exportcommands.moc"
