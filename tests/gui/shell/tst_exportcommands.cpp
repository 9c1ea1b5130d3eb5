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
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnpanetabs.h"
#include "mnplanbuilder.h"
#include "mnplanwriter.h"
#include "mnprintdlgimpl.h"
#include "mnprintpages.h"
#include "mnselectmultipleplansdlgimpl.h"
#include "mnshellfixture.h"
#include "mnspreadsheet.h"
#include "mnstationerydocument.h"
#include "mnstationeryviewimpl.h"
#include "mnstatsview.h"
#include "mnstatsviewfilterimpl.h"
#include "mntable.h"
#include "mntablechartview.h"
#include "mntextview.h"
#include "mnspreadsheet.h"
#include "mnguestchartview.h"
#include "mntestgraphicsscene.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProgressBar>
#include <QStatusBar>
#include <QGraphicsRectItem>
#include <QHash>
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

#include <algorithm>
#include <memory>

namespace {

// A matrix of thousands of guests is built in a moment, but under the
// sanitizers on a machine running other tests it has taken over two
// minutes: the waits end when it is there, well within the test's limit.
constexpr int kLargeReportWait = 600000;

// Items of a given extent; the margin is a share of the larger side, as the
// floor plan's.
class ExportCommandsScene : public MNTestGraphicsScene
{
public:
    // The rectangle is drawn without a pen, since a pen would widen its bounding rectangle by half
    // the pen's width on each side. So the items' bounds are exactly `extent`, and the image sizes
    // the tests expect follow from it by plain arithmetic.
    ExportCommandsScene(MNDocument *document, const QRectF &extent)
        : MNTestGraphicsScene(document)
    {
        addRect(extent, QPen(Qt::NoPen), QBrush(Qt::darkGreen));
    }
    // Takes the margin as a fraction, not a percentage. It is measured once, on the larger side,
    // and added to each of the four edges, so the result does not keep the proportions of the
    // items.
    QRectF itemsRect(double margin) const override
    {
        const QRectF r = itemsBoundingRect();
        // For items of 2000 x 1000 and a margin of 0.05, m is 2000 * 0.05 = 100, and the rectangle
        // returned is 2200 x 1200, starting at (-100, -100).
        const double m = std::max(r.width(), r.height()) * margin;
        return r.adjusted(-m, -m, m, m);
    }
};

// Answers one upload on the loopback interface.
class ExportCommandsUploadServer : public QObject
{
public:
    // Starts listening as soon as it is built. The server lives in the test's own thread, so it
    // accepts and answers only while that thread runs its event loop; a test that blocked without
    // handling events would wait for the answer in vain.
    ExportCommandsUploadServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            // The socket is captured by value because the lambda outlives the connection handler's
            // scope. The server object is the context of the connection, so nothing is delivered
            // to it after it is gone.
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                // TCP hands the request over in pieces of any size, so each piece is added to what
                // came before and the whole buffer is examined afresh. Until the request is
                // complete the handler just returns and waits for the next readyRead.
                m_request += socket->readAll();
                const int end = m_request.indexOf("\r\n\r\n");
                // Header names may come in any case, so the search runs over a lower-case copy.
                // Lowering a byte array keeps its length, which lets the index found be used on
                // the original bytes below.
                const int lengthAt = m_request.toLower().indexOf("content-length:");
                if (end < 0 || lengthAt < 0)
                    return;
                const int lineEnd = m_request.indexOf("\r\n", lengthAt);
                // 15 is the length of "content-length:", so the text taken runs from just after
                // the colon to the end of that header line. For "Content-Length: 120" it is "
                // 120", which trims to 120.
                const int length = m_request.mid(lengthAt + 15, lineEnd - lengthAt - 15).trimmed().toInt();
                // The body starts four bytes after `end`, behind the blank line. With the header
                // ending at 200, a total of 324 bytes holds a body of 120, so a request announcing
                // 120 is answered then and not before.
                if (m_request.size() - end - 4 < length)
                    return;
                // The Content-Length of 2 must match the body "ok": a larger number would leave
                // the client waiting for more bytes.
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                // Closes only after the answer has been written out, unlike abort(), which would
                // drop what is still queued.
                socket->disconnectFromHost();
            });
        });
        // No port is given, so the system picks a free one. Tests running side by side therefore
        // do not compete for a fixed port, and the address has to be asked for after construction.
        m_server.listen(QHostAddress::LocalHost);
    }
    QString address() const
    {
        // The port is known only once listen() has succeeded, which the constructor has tried by
        // the time anyone can call this.
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    QByteArray request() const { return m_request; }

private:
    QTcpServer m_server;
    // One buffer for whatever connections arrive. A second upload would add its bytes here, so a
    // count of form parts over the whole buffer also shows that only one was sent.
    QByteArray m_request;
};

} // namespace

// Each private slot is a test that Qt Test runs by name, and a slot called the same with `_data`
// supplies its rows. init() and cleanup() run around each row, so every row gets a new window,
// document and folder. The private functions further down are no slots and so are not run as
// tests. The export dialogs are answered by hooks and by handlers armed before the export starts,
// because a modal dialog keeps the export call from returning.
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
    void scenePngHoldsTheRenderedPixels();
    void allTablesOnePagePerTable();
    void floorPlanPageTakesTheRoomsShape_data();
    void floorPlanPageTakesTheRoomsShape();
    void textPaneExportsWriteTheirFormat_data();
    void textPaneExportsWriteTheirFormat();
    void longTextPaneExportsPdfOverPages_data();
    void longTextPaneExportsPdfOverPages();
    void dataExportOfChosenGuests();
    void dataExportBulkBoxButtonsLeaveCancelUnasked_data();
    void dataExportBulkBoxButtonsLeaveCancelUnasked();
    void stationeryChoiceWritesWholeSheets();
    void stationeryFailedFileRunsNoAfterExportAction();
    void dashboardChoiceWritesFile_data();
    void dashboardChoiceWritesFile();
    void reportOfferedBeforeItsPageIsShown();
    void emailPlanNeedsSavedPlan();
    void emailPlanAttachesThePlan();
    void statsPaneToWorkbook_data();
    void statsPaneToWorkbook();
    void desktopFailuresAreTold_data();
    void desktopFailuresAreTold();
    void reportPastedIntoSpreadsheet();
    void webExportUploadsOnce();
    void webExportTermsSayWhatIsSent();
    void multiPlanReportsExportReadablePdf_data();
    void multiPlanReportsExportReadablePdf();
    void longPairsReportPdfWritesEachPairOnce();
    void matrixExportsReadablePages_data();
    void pdfTextKeepsLettersAsTyped_data();
    void pdfTextKeepsLettersAsTyped();
    void matrixExportsReadablePages();

private:
    void answerSaveDialog(const QString &path);
    // A shown window with a small seated plan; the pane's view in front.
    MNTextView *showTextPane(const QString &pane, int extraGuests = 0);
    void exportTextPane(const QString &pane);
    // The report pane of a shown window in front, its report at `position`
    // (named `name`) asked for over `plans`.
    void askMultiPlanReport(int position, const QString &name, const QStringList &plans);
    // The report pane written as a PDF at `path` through File > Export.
    void exportReportPdf(const QString &path);

    // Owns the window, document, settings and collected messages of one test row. The pointers
    // tests take from it end with cleanup().
    std::unique_ptr<MNShellFixture> m_shell;
    // The folder that takes the files a test writes. QTemporaryDir deletes it with its contents
    // when the object is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Filled from two sides: by openedFile() for addresses sent through QDesktopServices, and by
    // the hook that init() installs. Tests compare the whole list, so a file opened twice or an
    // unexpected one fails them.
    QStringList m_openedFiles;
    // The argument list of each mail command, one entry per command, recorded by the hook in place
    // of starting a mail program.
    QList<QStringList> m_mailCommands;
};

// Runs before each test and each data row. The hooks it sets are global to the process and hold
// `this`, so cleanup() has to take them away again.
void tst_ExportCommands::init()
{
    // Comes first because the settings changed at the end of this function belong to the fixture.
    m_shell = std::make_unique<MNShellFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_openedFiles.clear();
    m_mailCommands.clear();
    // Qt finds the handler by its name as a string, so openedFile() must stay a slot that takes a
    // QUrl. Renaming it would still compile, but file addresses would no longer arrive.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openedFile");
    // Stands in for opening a local file, so no viewer starts on the machine running the tests. A
    // test that wants the real path through the desktop's helpers sets this hook back to nullptr
    // itself.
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

// Runs also after a failed row, which is why hooks are taken down here: a failed check returns
// from the test function at once and skips whatever follows it there.
void tst_ExportCommands::cleanup()
{
    // The runner may hold references to locals of the finished test, so it must not be left for
    // the next one to call.
    MNMainWinImpl::setExportFileDialogRunner(nullptr);
    setOpenLocalFileTestHook(nullptr);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    setMailCommandTestHook(nullptr);
    // The window goes before the folder, as its exports and plan paths point into that folder.
    // Leaving it to the members' own destruction would turn this round, since they are destroyed
    // in reverse order of declaration.
    m_shell.reset();
    m_dir.reset();
}

// Replaces the file dialog of the exports with a fixed answer that stays in force until the next
// call or cleanup(). The last parameter, the selected filter, is left as it is, so for a path
// without an extension the filter preset by the window decides the format.
void tst_ExportCommands::answerSaveDialog(const QString &path)
{
    // The path is copied into the lambda because it is called later, when the caller's string may
    // be gone.
    MNMainWinImpl::setExportFileDialogRunner(
            [path](QWidget *, const QString &, const QString &, const QString &, QString *) {
                return path;
            });
}

// Both sizes come from items of 2000 x 1000 with a margin of 5 %, which makes 2200 x 1200 at plan
// size. Enlarged until the longer side is 4096 pixels, the factor is 4096 / 2200 = 1.862, and the
// height is 1200 * 1.862 = 2234.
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
    // The setting is in percent, while itemsRect() takes a fraction: 5 here is a margin of 0.05
    // there.
    m_shell->settings()->setExportFloorPlanMargin(5);
    ExportCommandsScene scene(m_shell->document(), QRectF(0, 0, 2000, 1000));
    const QString path = m_dir->filePath(QStringLiteral("plan.png"));
    answerSaveDialog(path);
    m_shell->window()->exportGraphicsScene(&scene, QStringLiteral("Export floor plan"),
                                           QStringLiteral("floor plan"));
    // Checked before the file so that a failed export shows the message the user would have got,
    // not just a wrong size.
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    // An image that cannot be read has the size 0 x 0, so this also fails when no file was
    // written.
    QCOMPARE(QImage(path).size(), size);
    // Display the document is on by default.
    QCOMPARE(m_openedFiles, QStringList{path});
}

// The fast compression level changes the file, never the picture.
void tst_ExportCommands::scenePngHoldsTheRenderedPixels()
{
    // Plan size keeps the scale at 1, the same scale asked of renderToPixmap() below. With a
    // margin of 20, which is 5 % of 400, the picture is 440 x 340.
    m_shell->settings()->setExportFloorPlanLargest(false);
    m_shell->settings()->setExportFloorPlanMargin(5);
    ExportCommandsScene scene(m_shell->document(), QRectF(0, 0, 400, 300));
    // The round outline and the letters have edges that fall between pixels, so the comparison
    // covers more than flat areas of one colour.
    scene.addEllipse(QRectF(50, 40, 220, 160), QPen(Qt::white, 3), QBrush(Qt::darkRed));
    scene.addSimpleText(QStringLiteral("Table 12"))->setPos(120, 110);
    const QString path = m_dir->filePath(QStringLiteral("plan.png"));
    answerSaveDialog(path);
    m_shell->window()->exportGraphicsScene(&scene, QStringLiteral("Export floor plan"),
                                           QStringLiteral("floor plan"));
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    QPixmap rendered;
    // The margin 0.05 and scale 1.0 repeat the two settings made above. They have to be changed
    // together, or the two pictures differ for a reason that has nothing to do with the file.
    scene.renderToPixmap(0.05, rendered, 1.0);
    // Two images are equal only if their formats are equal too. Reading a PNG may give another
    // format than a pixmap does, so both sides are brought to RGB32 before they are compared.
    const QImage written = QImage(path).convertToFormat(QImage::Format_RGB32);
    // Compared first because a size mismatch is printed with both sizes, while the pixel check can
    // only say that the pictures differ.
    QCOMPARE(written.size(), rendered.size());
    QVERIFY(written == rendered.toImage().convertToFormat(QImage::Format_RGB32));
}

// The extension typed decides the format, and one the scene export does not know ends in a message
// naming it. Nothing may be created under the name, and no opening may be tried.
void tst_ExportCommands::unknownImageFormat()
{
    ExportCommandsScene scene(m_shell->document(), QRectF(0, 0, 200, 100));
    const QString path = m_dir->filePath(QStringLiteral("plan.gif"));
    answerSaveDialog(path);
    m_shell->window()->exportGraphicsScene(&scene, QStringLiteral("Export floor plan"),
                                           QStringLiteral("floor plan"));
    // withButtons() gives each message with its buttons after a bar, so this checks both the text
    // and that OK is the only button.
    QCOMPARE(m_shell->messages().withButtons(),
             QStringList{QStringLiteral("Unknown image format 'gif'|OK")});
    QVERIFY(!QFile::exists(path));
    QVERIFY(m_openedFiles.isEmpty());
}

void tst_ExportCommands::floorPlanPageTakesTheRoomsShape_data()
{
    QTest::addColumn<bool>("wideRoom");
    QTest::addColumn<QString>("orientation");
    // The tables stand across the room's shape each time.
    QTest::newRow("wide room, tables in a column") << true << "Landscape";
    QTest::newRow("long room, tables in a row") << false << "Portrait";
}

// The PDF page of the floor plan is turned as the room is, whatever the
// tables' own outline.
void tst_ExportCommands::floorPlanPageTakesTheRoomsShape()
{
    QFETCH(bool, wideRoom);
    QFETCH(QString, orientation);
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    // The dimensions are read first and only the room's sides changed, so the other values keep
    // what the document had. They are read and written in the same units, the document's own.
    MNDimensions dimensions = doc->dimensions(doc->units());
    dimensions.roomWidth = wideRoom ? 30 : 10;
    dimensions.roomLength = wideRoom ? 10 : 30;
    doc->setDimensions(doc->units(), dimensions);
    MNPlanBuilder plan(doc);
    for (int i = 0; i < 3; ++i) {
        // The tables stand at 150, 450 and 750 along one axis and at 200 on the other. In the wide
        // room they share x = 200 and so form a column, higher than it is wide, which is the
        // opposite of the room.
        const int along = 150 + 300 * i;
        plan.table(QStringLiteral("Table %1").arg(i + 1), 6)
                .at(wideRoom ? 200 : along, wideRoom ? along : 200)
                .add();
    }
    // Makes the views take up the new room and tables before the scene's rectangle is read.
    emit doc->eventRefresh();
    const QRectF room = window->getTopPane()->getFloorPlanView()->floorPlanScene()->sceneRect();
    // Makes sure that the scene has the room's shape. Without this the orientation check could
    // fail or pass for a scene that still had its earlier shape.
    QCOMPARE(room.width() > room.height(), wideRoom);
    const QString path = m_dir->filePath(QStringLiteral("floor.pdf"));
    answerSaveDialog(path);
    QString shown;
    // Armed before the export, since fileExportFloorPlan() returns only after the dialog is
    // closed. It reads the orientation the dialog opens with and accepts it unchanged.
    onModalDialog<MNExportPDFDlgImpl>(this, [&shown](MNExportPDFDlgImpl *dialog) {
        shown = dialog->findChild<QComboBox *>(QStringLiteral("m_orientationCombo"))->currentText();
        dialog->accept();
    });
    window->fileExportFloorPlan();
    QCOMPARE(shown, orientation);
    QCOMPARE(pdfPageCount(path), 1);
}

void tst_ExportCommands::allTablesOnePagePerTable()
{
    MNMainWinImpl *window = m_shell->window();
    MNPlanBuilder plan(m_shell->document());
    // Twelve tables in three rows of four, 300 apart: table number 6, with i = 5, stands at (600,
    // 600).
    for (int i = 0; i < 12; ++i)
        plan.table(QStringLiteral("Table %1").arg(i + 1), 6).at(300 + 300 * (i % 4), 300 + 300 * (i / 4)).add();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    MNTopTab *top = window->findChild<MNTopTab *>(QStringLiteral("topPane"));
    top->setCurrentWidget(top->getKorvelPane());
    MNKorvelGraphicsScene *scene = top->getKorvelView()->korvelScene();
    // Chooses a table that is neither the first nor the last, so a current table reset to either
    // end by the export would be noticed at the check below.
    scene->setCurrentTable(4);
    const QString path = m_dir->filePath(QStringLiteral("tables.pdf"));
    answerSaveDialog(path);
    onModalDialog<MNExportPDFDlgImpl>(this, [](MNExportPDFDlgImpl *dialog) { dialog->accept(); });
    window->fileExportKorvelAll();
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    QCOMPARE(pdfPageCount(path), 12);
    // The export goes through the whole plan but must leave the table the user was looking at in
    // place.
    QCOMPARE(scene->currentTableIndex(), 4);
    QCOMPARE(m_openedFiles, QStringList{path});
}

// Builds the same small plan for each caller: Ann Lee and Bob Roe at "Top", Cy Poe at "Side", and
// then as many extra guests as asked for. A pane name other than "report" and "table chart" gives
// the guest chart. Returns null if the window does not appear, so callers check the result first.
MNTextView *tst_ExportCommands::showTextPane(const QString &pane, int extraGuests)
{
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    MNPlanBuilder plan(doc);
    MNTable *top = plan.table(QStringLiteral("Top"), 4).at(300, 300).add();
    MNTable *side = plan.table(QStringLiteral("Side"), 4).at(900, 300).add();
    doc->assignGuest(plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).add(), top, 0, false,
                     false);
    doc->assignGuest(plan.guest(QStringLiteral("Bob"), QStringLiteral("Roe")).add(), top, 1, false,
                     false);
    doc->assignGuest(plan.guest(QStringLiteral("Cy"), QStringLiteral("Poe")).add(), side, 0, false,
                     false);
    // Fills tables of ten until the guests run out. For 448 extra guests that is 45 tables, the
    // last with 8 guests, named Guest0 to Guest447.
    for (int t = 0; t * 10 < extraGuests; ++t) {
        // Eight tables to a row, 600 apart, starting below the two named tables. T10, with t = 9,
        // stands at (900, 1500).
        MNTable *table = plan.table(QStringLiteral("T%1").arg(t + 1), 10)
                                 .at(300 + 600 * (t % 8), 900 + 600 * (t / 8))
                                 .add();
        for (int seat = 0; seat < 10 && t * 10 + seat < extraGuests; ++seat)
            doc->assignGuest(plan.guest(QStringLiteral("Guest%1").arg(t * 10 + seat),
                                        QStringLiteral("Extra"))
                                     .add(),
                             table, seat, false, false);
    }
    window->show();
    // A plain return is needed here: QVERIFY returns without a value on failure, which does not
    // compile in a function that returns a pointer.
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    MNTopTab *tabs = window->findChild<MNTopTab *>(QStringLiteral("topPane"));
    MNTextView *view = nullptr;
    if (pane == QLatin1String("report")) {
        tabs->setCurrentWidget(tabs->getStatsPane());
        view = tabs->getStatsView();
    } else if (pane == QLatin1String("table chart")) {
        tabs->setCurrentWidget(tabs->getTableChartPane());
        view = tabs->getTableChartView();
    } else {
        tabs->setCurrentWidget(tabs->getGuestChartPane());
        view = tabs->getGuestChartView();
    }
    // Callers read the view's rows directly after this, so the pane is refreshed here and not left
    // to a later turn of the event loop.
    view->refresh();
    return view;
}

// Takes the pane names of showTextPane() and falls back to the guest chart in the same way. The
// two must keep agreeing, or a test would show one pane and export another.
void tst_ExportCommands::exportTextPane(const QString &pane)
{
    MNMainWinImpl *window = m_shell->window();
    if (pane == QLatin1String("report"))
        window->fileExportStats();
    else if (pane == QLatin1String("table chart"))
        window->fileExportTableChart();
    else
        window->fileExportGuestChart();
}

// Its checks return only from this function, not from the test that called it. Callers therefore
// ask QTest::currentTestFailed() afterwards and stop there. On return the report has been asked
// for but need not be finished, so they also wait for its text.
void tst_ExportCommands::askMultiPlanReport(int position, const QString &name,
                                            const QStringList &plans)
{
    MNMainWinImpl *window = m_shell->window();
    window->resize(1000, 700);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Done before the report page is chosen, as the page belongs to this task's set of panes.
    window->findChild<QAction *>(QStringLiteral("m_printTaskAction"))->trigger();
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getStatsPane());
    MNStatsViewFilterImpl *bar = top->getStatsFilter();
    auto *type = bar->findChild<QComboBox *>(QStringLiteral("m_reportTypeCombo"));
    // Ties the position to its name, so a report type added or moved in the list fails here with a
    // clear difference and does not quietly test another report.
    QCOMPARE(type->itemText(position), name);
    type->setCurrentIndex(position);
    // A combo box sends activated() only for a choice made by the user. Setting the index from
    // code does not send it, so it is sent by hand.
    emit type->activated(position);
    // Answers the dialog that the "choose plans" button opens: it must be armed before that click.
    // The plans are added in the order given.
    onModalDialog<MNSelectMultiplePlansDlgImpl>(this, [&](MNSelectMultiplePlansDlgImpl *dialog) {
        for (const QString &plan : plans)
            dialog->addPlan(plan);
        dialog->accept();
    });
    bar->findChild<QPushButton *>(QStringLiteral("m_choosePlansButton"))->click();
    bar->findChild<QPushButton *>(QStringLiteral("m_multiPlanGoButton"))->click();
}

// Expects the report to be shown and complete already. Like askMultiPlanReport() it uses checks
// that return only from here, so the caller looks at QTest::currentTestFailed() next.
void tst_ExportCommands::exportReportPdf(const QString &path)
{
    answerSaveDialog(path);
    // Two dialogs follow each other in one export, first the choice of what to export and then the
    // PDF options. Both handlers must be in place before the action is triggered, because control
    // does not come back in between.
    onModalDialog<MNExportChoiceDlgImpl>(this, [](MNExportChoiceDlgImpl *dialog) {
        dialog->findChild<QRadioButton *>(QStringLiteral("m_statsButton"))->setChecked(true);
        dialog->accept();
    });
    onModalDialog<MNExportPDFDlgImpl>(this, [](MNExportPDFDlgImpl *dialog) { dialog->accept(); });
    // A disabled action ignores trigger(), in which case no dialog opens and no file appears. The
    // callers wait for the report's text before they come here.
    m_shell->window()->findChild<QAction *>(QStringLiteral("m_fileExportAction"))->trigger();
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
}

// `answer` is what is typed into the file dialog and `filter` the type selected there; `written`
// is the file name that must result. "chart" with the text filter becomes chart.txt, while
// "chart.csv" stays as typed whichever filter is selected.
void tst_ExportCommands::textPaneExportsWriteTheirFormat_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    // What the file holds: "rows" joined by the separator, "html", or
    // the exact bytes.
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QByteArray>("bytes");

    const QString text = QStringLiteral("Text (*.txt)");
    const QString csv = QStringLiteral("Comma Separated Value (*.csv)");
    const QString html = QStringLiteral("HTML (*.htm)");
    // The guest chart lists guests by last name under their initial: L for Lee, P for Poe, R for
    // Roe. The heading's first cell is empty, so the text starts with a tab. Lines are parted by a
    // carriage return and line feed, and the last one ends without them.
    const QByteArray guestChartTabs = "\tGuests\tTable\t\r\nL\tAnn Lee\tTop\t\r\n"
                                      "P\tCy Poe\tSide\t\r\nR\tBob Roe\tTop\t\t";
    // The same rows as above with the cells in quotes. The empty first cell of the heading is
    // written as a pair of quotes, while the empty cells at the end of a line are bare commas.
    const QByteArray guestChartCommas = "\"\"\r\n\"\",\"Guests\",\"Table\",\r\n"
                                        "\"L\",\"Ann Lee\",\"Top\",\r\n\"P\",\"Cy Poe\",\"Side\",\r\n"
                                        "\"R\",\"Bob Roe\",\"Top\",,";
    // The table chart has a block for each table: its name, then its guests in seat order. Ann Lee
    // in seat 0 of "Top" therefore comes before Bob Roe in seat 1.
    const QByteArray tableChartTabs = "Top\t\r\nAnn Lee\t\r\nBob Roe\t\t\r\nSide\t\r\n"
                                      "Cy Poe\t\t\r\n";
    const QByteArray tableChartCommas = "\"\"\r\n\"Top\",\r\n\"Ann Lee\",\r\n\"Bob Roe\",,\r\n"
                                        "\"\"\r\n\"Side\",\r\n\"Cy Poe\",,\r\n";
    QTest::newRow("guest chart, text") << "guest chart" << "chart" << text << "chart.txt"
                                       << "\t" << guestChartTabs;
    QTest::newRow("guest chart, CSV") << "guest chart" << "chart" << csv << "chart.csv" << ","
                                      << guestChartCommas;
    QTest::newRow("guest chart, HTML") << "guest chart" << "chart" << html << "chart.htm"
                                       << "html" << QByteArray();
    QTest::newRow("table chart, text") << "table chart" << "chart.txt" << text << "chart.txt"
                                       << "\t" << tableChartTabs;
    QTest::newRow("table chart, CSV") << "table chart" << "chart.csv" << csv << "chart.csv"
                                      << "," << tableChartCommas;
    QTest::newRow("table chart, HTML") << "table chart" << "chart.htm" << html << "chart.htm"
                                       << "html" << QByteArray();
    // The report's bytes are left empty, which sends these rows to the search through the report's
    // own rows at the end of the test.
    QTest::newRow("report, text") << "report" << "report" << text << "report.txt" << "\t"
                                  << QByteArray();
    QTest::newRow("report, CSV") << "report" << "report" << csv << "report.csv" << ","
                                 << QByteArray();
    QTest::newRow("report, HTML") << "report" << "report" << html << "report.htm" << "html"
                                  << QByteArray();
    // A typed extension chooses the format over the selected filter.
    QTest::newRow("typed .csv under the text filter")
            << "guest chart" << "chart.csv" << text << "chart.csv" << "," << guestChartCommas;
    QTest::newRow("typed .txt under the CSV filter")
            << "table chart" << "chart.txt" << csv << "chart.txt" << "\t" << tableChartTabs;
    // Workbooks hold the same rows, a cell each.
    QTest::newRow("guest chart, workbook") << "guest chart" << "chart.xlsx" << text
                                           << "chart.xlsx" << "cells" << QByteArray();
    QTest::newRow("report, workbook") << "report" << "report.xlsx" << text << "report.xlsx"
                                      << "cells" << QByteArray();
}

// Each text format of a pane writes the pane's rows with its own separator.
void tst_ExportCommands::textPaneExportsWriteTheirFormat()
{
    QFETCH(QString, pane);
    QFETCH(QString, answer);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QString, separator);
    QFETCH(QByteArray, bytes);
    MNTextView *view = showTextPane(pane);
    QVERIFY(view);
    // The comparisons below go through these rows, and with none they would pass without having
    // compared anything.
    QVERIFY(!view->textRows().isEmpty());
    QString offered;
    // Unlike answerSaveDialog(), this runner also sets the selected filter, as a user would by
    // picking a type. It refers to locals of this test, which is fine because the export calls it
    // before the test ends.
    MNMainWinImpl::setExportFileDialogRunner(
            [&](QWidget *, const QString &, const QString &, const QString &filters,
                QString *selected) {
                offered = filters;
                *selected = filter;
                return m_dir->filePath(answer);
            });
    exportTextPane(pane);
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    // The order matters as well as the entries: PDF stands first and so is the type for a name
    // without an extension when no other is picked.
    QCOMPARE(offered, QStringLiteral("PDF (*.pdf);;Excel (*.xlsx);;Excel 97-2003 (*.xls);;"
                                     "Comma Separated Value (*.csv);;Text (*.txt);;HTML (*.htm)"));
    const QString path = m_dir->filePath(written);
    QCOMPARE(m_openedFiles, QStringList { path });

    // A workbook cannot be compared byte by byte, so it is loaded again and each cell of the pane
    // is looked up at the same row and column, both counted from 0.
    if (separator == QLatin1String("cells")) {
        std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
        QVERIFY2(book->load(path), qPrintable(book->errorText()));
        const MNSpreadsheetSheet *sheet = findSpreadsheetSheet(book.get(), QStringLiteral("Mensaro"));
        QVERIFY(sheet);
        const QList<QStringList> rows = view->textRows();
        // Goes through the pane's cells only, so further cells in the sheet would not be noticed
        // here. The test of the sample plan's report compares the sheet in both directions.
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows.at(r).size(); ++c)
                QCOMPARE(spreadsheetCellText(book.get(), sheet, r, c), rows.at(r).at(c));
        }
        return;
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    if (separator == QLatin1String("html")) {
        QVERIFY(content.startsWith("<"));
        // The file must be the view's own HTML in UTF-8, without a byte order mark or anything
        // else in front.
        QCOMPARE(content, view->html().toUtf8());
        return;
    }
    if (!bytes.isEmpty()) {
        QCOMPARE(content, bytes);
        return;
    }
    // The report: every row's cells joined by the separator, one line each.
    const QString sep = separator;
    const QStringList lines = QString::fromUtf8(content).split(QStringLiteral("\r\n"));
    // The separator that must not turn up. Looking for the rows joined with it shows a file that
    // has the right cells but was written in the other format.
    const QString other = sep == QLatin1String(",") ? QStringLiteral("\t") : QStringLiteral(",");
    // Compares only the start of a line, because lines may end with further separators after the
    // last cell, as the charts' lines above do.
    const auto startsALine = [&lines](const QString &start) {
        return std::any_of(lines.cbegin(), lines.cend(),
                           [&start](const QString &line) { return line.startsWith(start); });
    };
    int found = 0;
    int wrong = 0;
    for (const QStringList &row : view->textRows()) {
        // A row with one cell looks the same with either separator and proves nothing. Rows with
        // an empty cell among the first two are passed over because an empty cell is not quoted in
        // every place.
        if (row.size() < 2 || row.at(0).isEmpty() || row.at(1).isEmpty())
            continue;
        // CSV cells are quoted.
        const QString quote = sep == QLatin1String(",") ? QStringLiteral("\"") : QString();
        // A row with the cells a and b is looked for as "a","b" in CSV and as a, tab, b in text.
        // The quotes go into the joining string, so one expression serves both formats.
        found += startsALine(quote + row.join(quote + sep + quote) + quote) ? 1 : 0;
        wrong += startsALine(quote + row.join(quote + other + quote) + quote) ? 1 : 0;
    }
    // Four rows or more must be found, so that a report with hardly any usable rows does not pass.
    // A failure prints the whole file.
    QVERIFY2(found > 3 && wrong == 0, qPrintable(QString::fromUtf8(content)));
}

// showTextPane() seats three guests of its own, so 448 extra guests make the 451 in the row names,
// and 0 extra leaves the small plan that fits one sheet.
void tst_ExportCommands::longTextPaneExportsPdfOverPages_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<int>("guests");
    // The fewest pages; 1 means exactly one.
    QTest::addColumn<int>("pages");
    QTest::newRow("guest chart that fits") << "guest chart" << 0 << 1;
    QTest::newRow("guest chart of 451 guests") << "guest chart" << 448 << 4;
    QTest::newRow("table chart of 451 guests") << "table chart" << 448 << 4;
    QTest::newRow("report of 451 guests") << "report" << 448 << 2;
}

// A pane that does not fit one sheet goes into the PDF at its size over as
// many sheets as it needs; one that fits fills one sheet.
void tst_ExportCommands::longTextPaneExportsPdfOverPages()
{
    QFETCH(QString, pane);
    QFETCH(int, guests);
    QFETCH(int, pages);
    // The row that fits and the long rows are checked differently: the first for exactly one page
    // and without foot margins, the others for a least number of pages and with them.
    const bool onePage = pages == 1;
    MNTextView *view = showTextPane(pane, guests);
    QVERIFY(view);
    const QString path = m_dir->filePath(QStringLiteral("pane.pdf"));
    answerSaveDialog(path);
    onModalDialog<MNExportPDFDlgImpl>(this, [](MNExportPDFDlgImpl *dialog) { dialog->accept(); });
    exportTextPane(pane);
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    const int written = pdfPageCount(path);
    if (onePage)
        QCOMPARE(written, 1);
    else
        QVERIFY2(written >= pages, qPrintable(QString::number(written)));
    // A null text means that the PDF could not be read back, most likely because pdftotext is not
    // installed. That is reported apart from a text that lacks the name.
    const QString text = pdfText(path);
    QVERIFY2(!text.isNull(), "pdftotext (poppler-utils) reads the PDF back");
    // The charts show guests, so they are recognised by a last name. The report is recognised by a
    // word of its heading.
    const QString expected = pane == QLatin1String("report") ? QStringLiteral("Summary")
                                                             : QStringLiteral("Lee");
    QVERIFY2(text.contains(expected), qPrintable(text.left(2000)));
    // The extra guests are numbered from 0, so Guest447 is the last of 448, and no longer name
    // contains it. A count of 0 would mean the end of the chart was cut off, and 2 that a line was
    // repeated on the next sheet.
    if (pane != QLatin1String("report") && !onePage) {
        // Every guest is on a sheet, once.
        QCOMPARE(int(text.count(QStringLiteral("Guest447"))), 1);
    }
    // Every line whole on its sheet, the text's margin kept at the sheet's foot.
    const QList<MNPdfWord> words = pdfWords(path);
    QVERIFY(!words.isEmpty());
    // The scale of the pane's text on the sheet, from the pane's print width and the width of the
    // page. The text's margin shrinks or grows with it, so the checks need it in points at that
    // scale. The sheet that fits is checked without margins.
    const double percent = onePage ? 0.0
                                   : exportedPercent(view->printRect().width(),
                                                     words.first().pageSize.width());
    QStringList off = wordsOffTheirPage(words, onePage ? 0.0 : pdfPrinterFootMargin(),
                                        textMarginPoints(percent));
    // Each sheet's lines, at their full height, within the page.
    if (!onePage)
        off << linesIntoThePageFoot(words, pdfPrinterHeadMargin(), pdfPrinterFootMargin(),
                                    textMarginPoints(percent));
    // Shows at most eight of the faults but gives their number and the scale, since one wrong page
    // break can put hundreds of words off their place.
    QVERIFY2(off.isEmpty(), qPrintable(off.mid(0, 8).join(QStringLiteral("; "))
                                       + QStringLiteral(" (%1 faults at %2 %)")
                                                 .arg(off.size())
                                                 .arg(percent)));
}

// "Selected..." asks the window for the guests, and only those are written.
void tst_ExportCommands::dataExportOfChosenGuests()
{
    // One export dialog is filled in, and choosing "Selected..." in it opens a second dialog
    // inside the first. Of three guests two are picked, so a guest filter that was ignored would
    // show up as an extra line.
    MNDocument *doc = m_shell->document();
    MNPlanBuilder plan(doc);
    MNGuest *ann = plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).add();
    plan.guest(QStringLiteral("Bob"), QStringLiteral("Kent")).add();
    MNGuest *cat = plan.guest(QStringLiteral("Cat"), QStringLiteral("Moss")).add();
    m_shell->settings()->setValue(QStringLiteral("export/format_v7"), 2);
    const QString target = m_dir->filePath(QStringLiteral("chosen.csv"));
    // Armed before the export dialog's handler because it has to be waiting when that handler
    // changes the filter box.
    onModalDialog<MNGuestSelectionDlgImpl>(this, [ann, cat](MNGuestSelectionDlgImpl *dialog) {
        QListWidget *list = dialog->unselectedList();
        for (int row = 0; row < list->count(); ++row) {
            const MNGuest *guest = MNGuestSelectionDlgImpl::guestOf(list->item(row));
            // Sets the state of each row both ways, so Bob is left out even if the list opened
            // with something selected.
            list->item(row)->setSelected(guest == ann || guest == cat);
        }
        dialog->addSelected();
        dialog->accept();
    });
    onModalDialog<MNExportDataDlgImpl>(this, [&target](MNExportDataDlgImpl *dialog) {
        // Clears the boxes first so that the file has exactly one column, whichever boxes the
        // dialog opened with.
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
    // The choice is left in the document as its guest filter, in the order the guests were added.
    QCOMPARE(doc->guestFilter(), QList<MNGuest *>({ann, cat}));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // One heading and one line per chosen guest, each in quotes and ended by a carriage return and
    // line feed, the last line included.
    QCOMPARE(file.readAll(), QByteArray("\"first name\"\r\n\"Ann\"\r\n\"Cat\"\r\n"));
    QCOMPARE(m_openedFiles, QStringList{target});
}

void tst_ExportCommands::dataExportBulkBoxButtonsLeaveCancelUnasked_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("asked");
    QTest::newRow("Select all") << "m_selectAllPushButton" << false;
    QTest::newRow("Unselect all") << "m_unselectAllPushButton" << false;
    QTest::newRow("Invert selection") << "m_invertSelectionPushButton" << false;
    QTest::newRow("a box ticked off") << "m_firstNameCheckBox" << true;
}

// The three buttons change the boxes all at once without marking the
// dialog: Cancel closes it without asking. A box changed by hand marks it.
void tst_ExportCommands::dataExportBulkBoxButtonsLeaveCancelUnasked()
{
    QFETCH(QString, control);
    QFETCH(bool, asked);
    // The plan gets one guest, so the export dialog has something to offer.
    MNPlanBuilder(m_shell->document()).guest(QStringLiteral("Ann"), QStringLiteral("Lee")).add();
    QStringList questions;
    // Records the question and answers it with "Discard", so the dialog closes whether or not it
    // asked. Whether it asked is then seen in the recorded list alone.
    setConfigurableWarningTestHook([&questions](MNConfigurableWarningDlgImpl &dialog) {
        questions << dialog.messageLabel()->text();
        return 0; // Discard
    });
    bool changed = false;
    bool closed = false;
    onModalDialog<MNExportDataDlgImpl>(this, [&](MNExportDataDlgImpl *dialog) {
        auto *first = dialog->findChild<QCheckBox *>(QStringLiteral("m_firstNameCheckBox"));
        // The state before the click is kept so that the test can tell a button that worked from
        // one that did nothing, which would leave Cancel without a question for the wrong reason.
        const bool before = first->isChecked();
        dialog->findChild<QAbstractButton *>(control)->click();
        changed = first->isChecked() != before;
        dialog->findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"))
                ->button(QDialogButtonBox::Cancel)
                ->click();
        closed = !dialog->isVisible();
        // If Cancel did not close the dialog it is ended here. Otherwise the export call would not
        // return and the test would hang where it should fail.
        if (!closed)
            dialog->done(QDialog::Rejected);
    });
    m_shell->window()->fileExportData();
    // Taken away before the first check, because the hook refers to a local list and a failed
    // check returns at once. cleanup() does not reset this hook.
    setConfigurableWarningTestHook(nullptr);
    // "Select all" is excused because it changes nothing if the first name's box was ticked
    // already. The other controls must have changed that box.
    QVERIFY(changed || control == QLatin1String("m_selectAllPushButton"));
    QCOMPARE(questions, asked ? QStringList { QStringLiteral("Discard changes?") } : QStringList());
    QVERIFY(m_shell->messages().texts().isEmpty());
    QVERIFY(closed);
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
    // A sheet holds 2 across times 2 down, so four cards. Ten guests need 10 / 4 = 2.5 sheets,
    // which makes three, the last with two cards.
    design.setItemWidth(100);
    design.setItemHeight(140);
    design.setItemsAcross(2);
    design.setItemsDown(2);
    design.addText(10, 10, QStringLiteral("{guest_name}"));
    // The design was changed directly in the document, so the records and texts made from the
    // earlier design have to be dropped before the cards are drawn.
    doc->invalidateStationeryRecords();
    doc->setStationeryTextsStale(true);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    MNStationeryViewImpl *view = window->getTopPane()->getStationeryView();
    auto *display = view->findChild<QComboBox *>(QStringLiteral("m_displayComboBox"));
    // Index 1 is the display of single cards and index 0 that of sheets. The export must not take
    // over the former, which would give ten pages.
    display->setCurrentIndex(1);

    // Typed without an extension.
    const QString path = m_dir->filePath(QStringLiteral("cards"));
    answerSaveDialog(path);
    bool offered = false;
    onModalDialog<MNExportChoiceDlgImpl>(this, [&offered](MNExportChoiceDlgImpl *dialog) {
        auto *stationery = dialog->findChild<QRadioButton *>(QStringLiteral("m_stationeryButton"));
        // Whether the choice was offered is noted before it is made, since setting a disabled
        // radio button from code works all the same and would hide that.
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
    // The export remembers the folder of the file, with a slash at its end. Both sides are brought
    // to forward slashes, so the comparison holds on each platform.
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
    // Lets the panes take up the guests, who were added straight to the document.
    emit m_shell->document()->eventRefresh();
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getDashboardPane());
    // The view gets its size from the layout once the pane is in front, and the picture's size is
    // compared with it at the end. So the test waits here until there is one.
    QTRY_VERIFY(!top->getDashboardView()->size().isEmpty());
    QVERIFY(!top->getDashboardView()->isEmpty());

    answerSaveDialog(m_dir->filePath(name));
    bool offered = false;
    bool preselected = false;
    onModalDialog<MNExportChoiceDlgImpl>(this, [&](MNExportChoiceDlgImpl *dialog) {
        auto *dashboard = dialog->findChild<QRadioButton *>(QStringLiteral("m_dashboardButton"));
        offered = dashboard->isEnabled();
        // Read before the button is set: with the dashboard in front, the dialog must already have
        // it chosen when it opens.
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
    // A picture must have the size of the view on the screen, pixel for pixel, while a PDF must be
    // a single page.
    if (written.endsWith(QLatin1String(".pdf")))
        QCOMPARE(pdfPageCount(path), 1);
    else
        QCOMPARE(QImage(path).size(), top->getDashboardView()->size());
    QCOMPARE(m_openedFiles, QStringList{path});
    QCOMPARE(QDir::fromNativeSeparators(window->getExportFolder()),
             QDir::fromNativeSeparators(m_dir->path()) + QLatin1Char('/'));
}

// File > Export offers the report of a plan with a guest and a table while
// the Report page was never shown, and writes it; looking marks nothing.
void tst_ExportCommands::reportOfferedBeforeItsPageIsShown()
{
    MNMainWinImpl *window = m_shell->window();
    MNPlanBuilder plan(m_shell->document());
    plan.table(QStringLiteral("T1"), 4).add();
    plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).add();
    // The plan was changed by adding a table and a guest. It is marked saved here so that the last
    // check speaks of the export alone.
    markPlanSaved(m_shell->document());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    emit m_shell->document()->eventRefresh();
    MNStatsView *report = window->getTopPane()->getStatsView();
    // Makes sure of the starting point: the report page has not been in front, so its text cannot
    // come from an earlier showing. The same check after the export shows that the page was not
    // brought up to make the file.
    QVERIFY(!report->isVisible());

    const QString path = m_dir->filePath(QStringLiteral("report.csv"));
    answerSaveDialog(path);
    bool offered = false;
    onModalDialog<MNExportChoiceDlgImpl>(this, [&offered](MNExportChoiceDlgImpl *dialog) {
        auto *stats = dialog->findChild<QRadioButton *>(QStringLiteral("m_statsButton"));
        offered = stats->isEnabled();
        stats->setChecked(true);
        dialog->accept();
    });
    window->findChild<QAction *>(QStringLiteral("m_fileExportAction"))->trigger();
    QVERIFY(offered);
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("Mensaro Summary"));
    QVERIFY(!report->isVisible());
    // Building the report must not count as a change to the plan, or the user would be asked to
    // save after merely exporting.
    QVERIFY(!m_shell->document()->needsSaving());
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
    // The folder takes the very name of the file to be written, so opening that name for writing
    // fails for any user, which changed file permissions would not ensure.
    QVERIFY(QDir().mkpath(path));
    answerSaveDialog(path);
    onModalDialog<MNExportPDFDlgImpl>(this, [](MNExportPDFDlgImpl *dialog) { dialog->accept(); });
    m_shell->window()->fileExportStationery();
    QCOMPARE(m_shell->messages().withButtons(),
             QStringList{QStringLiteral("Unable to write to %1.\nFile may be open in another "
                                        "application or not writable.|OK")
                                 .arg(path)});
    // Something does exist at the path, so an after-export action that only looked whether the
    // name exists would have tried to open it.
    QVERIFY(m_openedFiles.isEmpty());
}

void tst_ExportCommands::emailPlanNeedsSavedPlan()
{
    MNPlanBuilder plan(m_shell->document());
    plan.guest(QStringLiteral("Ann")).add();
    // The plan now has changes that are not on disk. Mailing it would send the file without them,
    // so the command must stop with a message.
    markPlanChanged(m_shell->document());
    QAction *email = m_shell->window()->findChild<QAction *>(QStringLiteral("m_fileEmailPlanAction"));
    QVERIFY(email->isEnabled());
    {
        // The answer does not wait for another task.
        MNBusyLock busy;
        // The lock is held during this call and released at the closing brace, so the message
        // checked below must have come while the window counted as busy.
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
    // The space and the ampersand would split the name or end the command if the path went through
    // a shell unquoted.
    const QString path = m_dir->filePath(QStringLiteral("wedding & party.mn"));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::WriteOnly));
    // The file only has to be there to be attached. Its content is not loaded, since the path is
    // set on the document directly.
    saved.write("<plan/>");
    saved.close();
    m_shell->document()->setPath(path);
    markPlanSaved(m_shell->document());
    m_shell->window()->fileEmailPlan();
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    QCOMPARE(m_mailCommands.size(), 1);
    // The arguments are looked up by option name, so their order may change. The check for
    // "--attach" comes before its value is read, because a missing option has the index -1, and
    // adding 1 would point to the first argument.
    const QStringList arguments = m_mailCommands.first();
    // One argument each, whatever the path holds.
    QVERIFY(arguments.contains(QStringLiteral("--attach")));
    QCOMPARE(arguments.at(arguments.indexOf(QStringLiteral("--attach")) + 1), path);
    QCOMPARE(arguments.at(arguments.indexOf(QStringLiteral("--subject")) + 1),
             QStringLiteral("Table Plan"));
}

void tst_ExportCommands::statsPaneToWorkbook_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xlsx") << "stats.xlsx";
    QTest::newRow("xls") << "stats.xls";
}

void tst_ExportCommands::statsPaneToWorkbook()
{
    // The pane's rows of texts, every one of them, in the workbook chosen.
    QFETCH(QString, file);
    MNMainWinImpl *window = m_shell->window();
    // A sample plan is used here for a report with enough rows of differing lengths.
    QVERIFY(window->openPlanFile(testDataPath(QStringLiteral("../../samples/wedding-120.mn")), false,
                                 false));
    MNTopTab *top = window->findChild<MNTopTab *>(QStringLiteral("topPane"));
    top->setCurrentWidget(top->getStatsPane());
    // Lets the pane deal with the events that follow its coming to the front before the export and
    // textRows() use it.
    QCoreApplication::processEvents();
    const QString path = m_dir->filePath(file);
    answerSaveDialog(path);
    window->fileExportStats();
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    QCOMPARE(m_openedFiles, QStringList{path});

    QList<QStringList> expected = top->getStatsView()->textRows();
    // A sheet is a rectangle, so cells beyond the end of a short row read back as empty texts.
    // Empty cells at the end of a row, and empty rows at the end, are therefore removed before the
    // comparison. Empty ones in between stay and must match.
    for (QStringList &row : expected) {
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
    }
    while (!expected.isEmpty() && expected.last().isEmpty())
        expected.removeLast();
    // Guards against a report that is empty or nearly so, for which the comparison would hold
    // without proving much.
    QVERIFY(expected.size() > 10);
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(path);
    QVERIFY2(book->load(path), qPrintable(book->errorText()));
    const MNSpreadsheetSheet *sheet = findSpreadsheetSheet(book.get(), QStringLiteral("Mensaro"));
    QVERIFY(sheet);
    QList<QStringList> written;
    // lastRow() and lastCol() are taken as one past the last index, so the loops stop before them.
    // The sheet is read whole, and a cell written without being in the pane makes the lists
    // differ.
    for (int r = 0; r < sheet->lastRow(); ++r) {
        QStringList row;
        for (int c = 0; c < sheet->lastCol(); ++c)
            row << spreadsheetCellText(book.get(), sheet, r, c);
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        written << row;
    }
    QCOMPARE(written, expected);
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
    QTest::newRow("email plan, plan unreadable")
            << "plan" << 5
            << "We are unable to integrate with your email package.\n(Error: Attachment open "
               "failure, error code 5)\nThis may be due to how your PC and email is "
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
    // The hooks from init() would catch the calls before any helper is started, so they are
    // removed for this test.
    setOpenLocalFileTestHook(nullptr);
    setMailCommandTestHook(nullptr);
    MNUserSettings *settings = m_shell->settings();
    // At most one of the three after-export actions is on, so a message can be traced to it. For
    // "plan" none is, because mailing the plan is a command of its own.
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
    // The plan is mailed by the command for it, which takes the path from the document and wants
    // it saved. The other actions start from showExportedFile(), as after an export.
    if (action == QLatin1String("plan")) {
        m_shell->document()->setPath(path);
        markPlanSaved(m_shell->document());
        m_shell->window()->fileEmailPlan();
    } else {
        m_shell->window()->showExportedFile(path);
    }
    // The window does not wait for the helper: its answer comes later.
    QTRY_COMPARE_WITH_TIMEOUT(runningDesktopHelpers(), 0, 30000);
    // For the folder action the helper gets the folder, for the others the file. Finding the whole
    // path among the arguments also shows that its spaces and ampersand did not split it.
    const QString handed = action == QLatin1String("folder") ? m_dir->path() : path;
    QVERIFY(desktop.arguments(helper).contains(handed));
    // The markers are replaced by name and not with arg(), which fills the lowest marker present:
    // in the folder message, which has only %2, it would put the file's path.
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
    // Exactly one file may be handed over, whether it came through the hook or through
    // QDesktopServices.
    QCOMPARE(m_openedFiles.size(), 1);
    QVERIFY(m_openedFiles.first().endsWith(QStringLiteral(".xlsx")));
    // The file is still there after the click and larger than an empty one would be. Its cells are
    // not read here.
    QVERIFY(QFileInfo(m_openedFiles.first()).size() > 1000);
}

void tst_ExportCommands::webExportUploadsOnce()
{
    // Declared first so that it outlives the upload. Client and server share this thread, and both
    // move on only while the test waits further down.
    ExportCommandsUploadServer server;
    m_shell->settings()->setWebExportAddress(server.address());
    // Switches off the warning with the terms, which would otherwise wait for an answer before the
    // upload starts. The next test looks at that warning.
    m_shell->settings()->setValue(QStringLiteral("warning/export_to_web"), false);
    MNPlanBuilder plan(m_shell->document());
    MNTable *table = plan.table(QStringLiteral("Top"), 4).at(400, 400).add();
    MNGuest *ann = plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).add();
    m_shell->document()->assignGuest(ann, table, 0, false, false);
    MNMainWinImpl *window = m_shell->window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    window->fileExportToWeb(true);
    // The call returns while the upload is still under way, and this is checked before anything
    // runs the event loop that could finish it.
    QVERIFY(window->isWebExportInProgress());
    // A second export while the first runs is refused.
    window->fileExportToWeb(false);
    // The wait handles events, which lets the server receive the request and answer, and the
    // window read that answer.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isWebExportInProgress(), 10000);

    const QString code = m_shell->document()->webExportCode();
    QCOMPARE(code.size(), 32);
    const QString address = server.address() + QLatin1Char('/') + code;
    // There is just one message, the one of success, and the address in it ends with the code the
    // document now keeps. A second upload would have added a message of its own.
    QCOMPARE(m_shell->messages().texts(),
             QStringList{QStringLiteral("Your plan has been successfully exported to:\n") + address});
    QCOMPARE(m_shell->openedAddresses(), QStringList{address});
    const QByteArray request = server.request();
    QVERIFY(request.startsWith("POST /plans/update "));
    // The three parts are the plan's code, the plan as XML and its picture. As the server keeps
    // the bytes of all connections together, six parts here would mean that both exports were
    // sent.
    QCOMPARE(request.count("Content-Disposition: form-data;"), 3);
    // The blank line ends the part's headers, and the code has to follow directly and be ended by
    // a line break, so nothing else is in the field.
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
        // Cancelling ends the command at the terms, so the test needs no server.
        return 1; // Cancel
    });
    m_shell->window()->fileExportToWeb(true);
    // The hook refers to the local `terms` and is not reset by cleanup(), so it goes before the
    // first check that could return.
    setConfigurableWarningTestHook(nullptr);
    // Every kind of value a detailed export sends is named.
    for (const char *sent : { "names", "tables", "seats", "groups", "RSVP", "floor plan",
                              "gender", "age", "meal", "special requirements", "VIP", "notes",
                              "custom fields" })
        QVERIFY2(terms.contains(QLatin1String(sent), Qt::CaseInsensitive), sent);
}

// With six guests at one table each has five others, so in the pairs report a last name stands in
// five rows. In the matrix it heads one column and one row, which makes two.
void tst_ExportCommands::multiPlanReportsExportReadablePdf_data()
{
    QTest::addColumn<int>("position");
    // How often each guest's last name is written: once per pair (five
    // others at the table), or once across and once down the matrix.
    QTest::addColumn<int>("perName");
    QTest::newRow("Multi-plan (pairs)") << 4 << 5;
    QTest::newRow("Multi-plan (matrix)") << 5 << 2;
}

// The multi-plan tables go into the PDF at the size of the rest of the
// page: every word a readable size on its sheet, every name where it belongs.
void tst_ExportCommands::multiPlanReportsExportReadablePdf()
{
    QFETCH(int, position);
    QFETCH(int, perName);
    const QStringList names = { "Ann Lee", "Bo Ray", "Cy Dunn", "Dee Fox", "Eve Hart", "Finn Moss" };
    QStringList plans;
    // The two plans seat the same guests at the same table, in seats 0 to 5 and in seats 9 down to
    // 4. Who shares a table with whom is thus the same in both.
    for (int p = 0; p < 2; ++p) {
        MNDocument plan;
        MNPlanBuilder build(plan);
        MNTable *table = build.table(QStringLiteral("T"), 10).add();
        QList<GuestTableSeat> seats;
        for (int i = 0; i < names.size(); ++i) {
            const QStringList parts = names.at(i).split(QLatin1Char(' '));
            // The guest's id is the same in each plan, which is what makes the guests comparable
            // between the files.
            MNGuest *guest = build.guest(parts.at(0), parts.at(1)).id(QString::number(i)).add();
            seats.append(GuestTableSeat { guest, table, p == 0 ? i : 9 - i });
        }
        plan.seatGuests(seats, false, false);
        plans << m_dir->filePath(QStringLiteral("plan%1.mn").arg(p + 1));
        // Each plan is built in memory, written and dropped, since the report reads the files. A
        // result of 0 is success.
        QCOMPARE(writePlanFile(plan, plans.last(), MNViewSettings(), true, QStringLiteral("t")), 0);
    }

    // The row's name doubles as the text expected in the list of report types, so the two must be
    // kept the same.
    askMultiPlanReport(position, QString::fromLatin1(QTest::currentDataTag()), plans);
    if (QTest::currentTestFailed())
        return;
    MNStatsView *report = m_shell->window()->getTopPane()->getStatsView();
    // The report is built after the button's click has returned. Finn Moss is the last guest
    // added, and a message in the way would be shown if the wait fails.
    QTRY_VERIFY2(report->shownText().contains(QStringLiteral("Finn Moss")),
                 qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));

    const QString path = m_dir->filePath(QStringLiteral("multi.pdf"));
    exportReportPdf(path);
    if (QTest::currentTestFailed())
        return;

    const QList<MNPdfWord> words = pdfWords(path);
    QVERIFY2(!words.isEmpty(), "pdftotext (poppler-utils) reads the PDF back");
    QMap<QString, int> written;
    for (const MNPdfWord &word : words) {
        const QString where = QStringLiteral("'%1' at %2,%3 %4 x %5 pt")
                                      .arg(word.text)
                                      .arg(word.box.left())
                                      .arg(word.box.top())
                                      .arg(word.box.width())
                                      .arg(word.box.height());
        // The upper limit catches a table enlarged to fill the page: no word may be 20 points high
        // or more. The position is checked with half a point of slack for rounding.
        QVERIFY2(word.box.height() < 20, qPrintable(where));
        QVERIFY2(word.box.left() >= 0 && word.box.top() >= 0
                         && word.box.right() <= word.pageSize.width() + 0.5
                         && word.box.bottom() <= word.pageSize.height() + 0.5,
                 qPrintable(where));
        ++written[word.text];
    }
    for (const QString &name : names) {
        const QString last = name.section(QLatin1Char(' '), 1);
        // Only last names are counted, because each of them is a single word that stands for one
        // guest.
        QVERIFY2(written.value(last) == perName,
                 qPrintable(QStringLiteral("%1 written %2 times").arg(last).arg(written.value(last))));
    }
}

// Three seatings of a large party compared pair by pair run to hundreds of
// PDF pages: every page starts with its own first row, so each pair is in
// the document's text as often as the report shows it, and no word crosses
// a page's edge.
void tst_ExportCommands::longPairsReportPdfWritesEachPairOnce()
{
    // The seating needs 1764 / 10 = 176 tables, the last of them with five guests. The number is
    // not a multiple of 2 or 7, which the steps below depend on.
    const int guests = 1755;
    QStringList plans;
    for (int p = 0; p < 3; ++p) {
        MNDocument plan;
        MNPlanBuilder build(plan);
        QList<MNTable *> tables;
        for (int t = 0; t < (guests + 9) / 10; ++t)
            tables << build.table(QStringLiteral("T%1").arg(t + 1), 10).add();
        QList<GuestTableSeat> seats;
        for (int i = 0; i < guests; ++i) {
            // The number is padded to four digits, so L0007 is not the start of another name and
            // each name is one word of equal length. The first name is the same for everyone, so
            // guests are told apart by the last name alone.
            MNGuest *guest = build.guest(QStringLiteral("Ann"),
                                         QStringLiteral("L%1").arg(i, 4, 10, QLatin1Char('0')))
                                     .id(QString::number(i))
                                     .add();
            // Each seating mixes the tables differently: steps prime to the
            // party's size give every guest a seat of their own.
            const int step = QList<int> { 1, 2, 7 }.at(p);
            // With step 2 the last guest, i = 1754, gets place 3508 - 1755 = 1753, which is seat 3
            // of the table at index 175. A party size that shared a factor with a step would put
            // several guests in one place.
            const int place = (i * step) % guests;
            seats.append(GuestTableSeat { guest, tables.at(place / 10), place % 10 });
        }
        plan.seatGuests(seats, false, false);
        plans << m_dir->filePath(QStringLiteral("party%1.mn").arg(p + 1));
        QCOMPARE(writePlanFile(plan, plans.last(), MNViewSettings(), true, QStringLiteral("t")), 0);
    }

    askMultiPlanReport(4, QStringLiteral("Multi-plan (pairs)"), plans);
    if (QTest::currentTestFailed())
        return;
    MNStatsView *report = m_shell->window()->getTopPane()->getStatsView();
    // The last guest's name stands for a finished report. Comparing this many pairs takes longer
    // than the default wait, so a minute is allowed.
    QTRY_VERIFY2_WITH_TIMEOUT(report->shownText().contains(QStringLiteral("L1754")),
                              qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))),
                              60000);
    // How often the report shows each guest.
    QHash<QString, int> shown;
    for (const QStringList &row : report->textRows()) {
        for (const QString &cell : row) {
            for (const QString &word : cell.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (word.startsWith(QLatin1Char('L')))
                    ++shown[word];
            }
        }
    }
    // If no name were found in the rows, the comparison below would have nothing to go through and
    // would pass.
    QVERIFY(shown.value(QStringLiteral("L0000")) > 0);

    const QString path = m_dir->filePath(QStringLiteral("pairs.pdf"));
    exportReportPdf(path);
    if (QTest::currentTestFailed())
        return;

    const QList<MNPdfWord> words = pdfWords(path);
    QVERIFY2(!words.isEmpty(), "pdftotext (poppler-utils) reads the PDF back");
    // A page count this high shows that the report really was spread over many sheets, where an
    // error in the breaks adds up from page to page.
    QVERIFY2(pdfPageCount(path) > 300, qPrintable(QString::number(pdfPageCount(path))));
    QHash<QString, int> written;
    QStringList faults;
    // The margin is taken at the scale the report has on the sheet, so that the checks at the foot
    // of a page use the distance the text really keeps.
    const double margin = textMarginPoints(exportedPercent(report->printRect().width(),
                                                           words.first().pageSize.width()));
    faults << wordsOffTheirPage(words, pdfPrinterFootMargin(), margin);
    faults << linesIntoThePageFoot(words, pdfPrinterHeadMargin(), pdfPrinterFootMargin(), margin);
    for (const MNPdfWord &word : words) {
        if (word.text.startsWith(QLatin1Char('L')))
            ++written[word.text];
    }
    // A count too low means a pair lost at a page break, one too high a pair repeated on the next
    // page. Both are collected as faults along with the misplaced words and reported together.
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        if (written.value(it.key()) != it.value())
            faults << QStringLiteral("%1 written %2 times, shown %3")
                              .arg(it.key())
                              .arg(written.value(it.key()))
                              .arg(it.value());
    }
    QVERIFY2(faults.isEmpty(),
             qPrintable(faults.mid(0, 8).join(QStringLiteral("; "))
                        + QStringLiteral(" (%1 faults)").arg(faults.size())));
}

// The sizes cover a matrix of few pages, one of many and one beyond the limit of 1,000 pages. The
// largest is refused when exported, and also when printed with "Fit to page", which may not shrink
// the text below a readable size.
void tst_ExportCommands::matrixExportsReadablePages_data()
{
    QTest::addColumn<int>("guests");
    QTest::addColumn<bool>("printed");
    // Whether the PDF is written; a matrix that would take more pages than
    // a PDF is written with is refused with its reason.
    QTest::addColumn<bool>("written");
    // Whether the print dialog's "Fit to page" is pressed first.
    QTest::addColumn<bool>("fit");
    QTest::newRow("File > Export, 20 seated guests") << 20 << false << true << false;
    QTest::newRow("File > Export, 300 seated guests") << 300 << false << true << false;
    QTest::newRow("File > Export, 1,800 seated guests") << 1800 << false << false << false;
    QTest::newRow("File > Print, 300 seated guests") << 300 << true << true << false;
    QTest::newRow("File > Print fitted to a page, 300 seated guests")
            << 300 << true << true << true;
    QTest::newRow("File > Print fitted to a page, 1,800 seated guests")
            << 1800 << true << false << true;
}

// Three seatings compared in the multi-plan matrix and written through File >
// Export or File > Print: every word at a size a person can read, on its
// page; a matrix wider or taller than a page goes over as many as it needs,
// each with the names across its top and down its side.
void tst_ExportCommands::matrixExportsReadablePages()
{
    QFETCH(int, guests);
    QFETCH(bool, printed);
    QFETCH(bool, written);
    QFETCH(bool, fit);
    QStringList plans;
    for (int p = 0; p < 3; ++p) {
        MNDocument plan;
        MNPlanBuilder build(plan);
        QList<MNTable *> tables;
        for (int t = 0; t < (guests + 9) / 10; ++t)
            tables << build.table(QStringLiteral("T%1").arg(t + 1), 10).add();
        QList<GuestTableSeat> seats;
        for (int i = 0; i < guests; ++i) {
            MNGuest *guest = build.guest(QStringLiteral("Ann"),
                                         QStringLiteral("L%1").arg(i, 4, 10, QLatin1Char('0')))
                                     .id(QString::number(i))
                                     .add();
            const int place = (i * QList<int> { 1, 3, 7 }.at(p)) % guests;
            seats.append(GuestTableSeat { guest, tables.at(place / 10), place % 10 });
        }
        plan.seatGuests(seats, false, false);
        plans << m_dir->filePath(QStringLiteral("seating%1.mn").arg(p + 1));
        QCOMPARE(writePlanFile(plan, plans.last(), MNViewSettings(), true, QStringLiteral("t")), 0);
    }
    askMultiPlanReport(5, QStringLiteral("Multi-plan (matrix)"), plans);
    if (QTest::currentTestFailed())
        return;
    MNStatsView *report = m_shell->window()->getTopPane()->getStatsView();
    // For 300 guests this is L0299. Its appearance in the text marks the end of building the
    // matrix.
    const QString lastName = QStringLiteral("L%1").arg(guests - 1, 4, 10, QLatin1Char('0'));
    QTRY_VERIFY2_WITH_TIMEOUT(report->shownText().contains(lastName),
                              qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))),
                              kLargeReportWait);

    const QString path = m_dir->filePath(QStringLiteral("matrix.pdf"));
    if (printed) {
        // The printer writes a PDF; the print dialog opens at its own scale.
        MNMainWinImpl *window = m_shell->window();
        // Printing goes into a file at the path the export would use, so both ways are read back
        // and checked by the same code below.
        QPrinter *printer = window->getPrinter();
        QVERIFY(printer);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        printer->setPageOrientation(QPageLayout::Landscape);
        // Lets the print command run on a machine without a printer. It is reset right after
        // printing, as cleanup() does not do it.
        MNMainWinImpl::setPrintersInstalledTestHook([] { return true; });
        // The matrix's pages are counted, with their progress shown, before
        // the dialog opens: on a slow machine that takes many polls.
        onModalDialog<MNPrintDlgImpl>(
                this,
                [fit](MNPrintDlgImpl *dialog) {
                    // Pressed before printing, so that the scale it sets is the one the printout
                    // uses.
                    if (fit)
                        dialog->findChild<QPushButton *>(QStringLiteral("m_fitButton"))->click();
                    // An accepted printout closes the dialog. For one that is refused the handler
                    // closes it by hand, or the print command would not return.
                    dialog->printButton()->click();
                    // A refused printout leaves the dialog open.
                    if (dialog->isVisible())
                        dialog->reject();
                },
                6000);
        // Print waits for the report's rebuild, which a busy machine finishes late.
        QAction *print = window->findChild<QAction *>(QStringLiteral("m_filePrintAction"));
        QTRY_VERIFY_WITH_TIMEOUT(print->isEnabled(), kLargeReportWait);
        // Returns only after the dialog is closed, so the hook can be taken away in the next line.
        print->trigger();
        MNMainWinImpl::setPrintersInstalledTestHook(nullptr);
    } else {
        answerSaveDialog(path);
        onModalDialog<MNExportChoiceDlgImpl>(this, [](MNExportChoiceDlgImpl *dialog) {
            dialog->findChild<QRadioButton *>(QStringLiteral("m_statsButton"))->setChecked(true);
            dialog->accept();
        });
        onModalDialog<MNExportPDFDlgImpl>(this,
                                          [](MNExportPDFDlgImpl *dialog) { dialog->accept(); });
        // A disabled action would ignore the trigger, and the export is enabled only when the
        // report is ready, so this waits for it first.
        QAction *exportAction =
                m_shell->window()->findChild<QAction *>(QStringLiteral("m_fileExportAction"));
        QTRY_VERIFY_WITH_TIMEOUT(exportAction->isEnabled(), kLargeReportWait);
        exportAction->trigger();
    }
    if (!written) {
        // Refused with the reason, and the workbook that holds the matrix named.
        const QStringList messages = m_shell->messages().texts();
        QCOMPARE(messages.size(), 1);
        // The message is checked by its start and its end. The number of pages in between depends
        // on fonts and paper and is left open.
        const QString start = printed
                ? QStringLiteral("The report is too large to print: at the smallest size that "
                                 "can be read, ")
                : QStringLiteral("The report is too large for pages: at a size that can be read "
                                 "it takes ");
        // The path is filled into the second text only, as arg() binds to it and not to the whole
        // choice. The message about printing names no file.
        const QString end = printed
                ? QStringLiteral(" pages, more than the 1,000 a printout may have. Export it with "
                                 "the \"Excel\" file type (File > Export), a workbook that holds "
                                 "it whole.")
                : QStringLiteral(" pages, more than the 1,000 a PDF is written with. Nothing was "
                                 "written to '%1'. Export it with the \"Excel\" file type, a "
                                 "workbook that holds it whole.")
                          .arg(path);
        QVERIFY2(messages.first().startsWith(start), qPrintable(messages.first()));
        QVERIFY2(messages.first().endsWith(end), qPrintable(messages.first()));
        // A refusal has to come before the file is opened: not even an empty or partial one may be
        // left.
        QVERIFY(!QFile::exists(path));
        return;
    }
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    const QList<MNPdfWord> words = pdfWords(path);
    QVERIFY2(!words.isEmpty(), "pdftotext (poppler-utils) reads the PDF back");
    const int pages = pdfPageCount(path);
    QStringList faults = wordsOffTheirPage(words);
    QHash<QString, int> names;
    // Per page: a name down the side ("Ann L0001" on one line) and one across
    // the top ("Ann" over "L0001").
    QList<bool> side(pages + 1, false);
    QList<bool> top(pages + 1, false);
    // The first names are gathered by page in a pass of their own, because the words' order in the
    // PDF does not ensure that a first name comes before the last name it belongs to.
    QHash<int, QList<QRectF>> firstNames;
    for (const MNPdfWord &word : words) {
        if (word.text == QLatin1String("Ann"))
            firstNames[word.page] << word.box;
    }
    // Tells the two places of a name apart by position. Down the side "Ann" and the last name
    // share a line: their tops differ by less than half a point, and the gap between them is under
    // five points. Across the top they stand above each other, so no first name is found beside
    // the last.
    const auto firstNameBeside = [&firstNames](const MNPdfWord &last) {
        const QList<QRectF> boxes = firstNames.value(last.page);
        return std::any_of(boxes.cbegin(), boxes.cend(), [&last](const QRectF &first) {
            return std::abs(first.top() - last.box.top()) < 0.5
                    && last.box.left() - first.right() >= 0 && last.box.left() - first.right() < 5;
        });
    };
    for (const MNPdfWord &word : words) {
        if (word.box.height() < MNPrintPages::kReadablePoints)
            faults << QStringLiteral("'%1' on page %2 only %3 pt high")
                              .arg(word.text)
                              .arg(word.page)
                              .arg(word.box.height());
        // Five characters starting with L are taken as a last name such as L0001. Each one counts
        // for its guest and marks its page as having names down the side or across the top.
        if (word.text.size() == 5 && word.text.startsWith(QLatin1Char('L'))) {
            ++names[word.text];
            (firstNameBeside(word) ? side : top)[word.page] = true;
        }
    }
    // At least two, not exactly two, because a matrix over several pages repeats the names: each
    // column's name on every page further down, each row's on every page further across.
    for (int i = 0; i < guests; ++i) {
        const QString name = QStringLiteral("L%1").arg(i, 4, 10, QLatin1Char('0'));
        // Down the side once and across the top once at least.
        if (names.value(name) < 2)
            faults << QStringLiteral("%1 written %2 times").arg(name).arg(names.value(name));
    }
    // Pages are counted from 1, which is why the lists have one entry more than there are pages. A
    // page without names on one of its edges could not be read on its own. The fault names the
    // missing edge, the side first if both are missing.
    for (int page = 1; page <= pages; ++page) {
        if (!side.at(page) || !top.at(page))
            faults << QStringLiteral("page %1 lacks the names %2").arg(page).arg(
                              side.at(page) ? QStringLiteral("across") : QStringLiteral("down"));
    }
    QVERIFY2(faults.isEmpty(),
             qPrintable(faults.mid(0, 8).join(QStringLiteral("; "))
                        + QStringLiteral(" (%1 faults, %2 pages)").arg(faults.size()).arg(pages)));
}

// The charts and cards are searched for a guest's name, and the two plan drawings for a table's,
// so each row looks for text its own page prints.
void tst_ExportCommands::pdfTextKeepsLettersAsTyped_data()
{
    QTest::addColumn<QString>("pane");
    // A word of a name the pane prints.
    QTest::addColumn<QString>("word");
    QTest::newRow("table chart") << "table chart" << "Jeffrey";
    QTest::newRow("guest chart") << "guest chart" << "Jeffrey";
    QTest::newRow("floor plan") << "floor plan" << "Griffin";
    QTest::newRow("table plan") << "table plan" << "Griffin";
    QTest::newRow("place cards") << "stationery" << "Jeffrey";
}

// Names with "ff", "fi" and "fl" written into a PDF read back letter by
// letter, so a viewer's search for "Jeffrey" finds him: no ligature glyph
// stands for two letters.
void tst_ExportCommands::pdfTextKeepsLettersAsTyped()
{
    QFETCH(QString, pane);
    QFETCH(QString, word);
    MNMainWinImpl *window = m_shell->window();
    MNDocument *doc = m_shell->document();
    MNPlanBuilder plan(doc);
    // "Griffin Office" holds "ffi" twice, and the guests' names bring "ff", "fi", "fl" and "ffl",
    // the letter groups fonts often join.
    MNTable *table = plan.table(QStringLiteral("Griffin Office"), 4).at(400, 400).add();
    const QList<QStringList> names = { { "Jeffrey", "Fflint" }, { "Fiona", "Offield" },
                                       { "Flo", "Waffle" } };
    for (int i = 0; i < names.size(); ++i)
        doc->assignGuest(plan.guest(names[i][0], names[i][1]).add(), table, i, false, false);
    // Only this pane needs a design, since without a text the cards would have no names to read
    // back.
    if (pane == QLatin1String("stationery")) {
        MNStationeryDocument &design = doc->stationeryDocument();
        design.setItemWidth(100);
        design.setItemHeight(60);
        design.addText(50, 30, QStringLiteral("{guest_first_name} {guest_last_name}"));
        doc->invalidateStationeryRecords();
        doc->setStationeryTextsStale(true);
    }
    emit doc->eventRefresh();
    window->resize(1000, 700);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    MNTopTab *tabs = window->getTopPane();
    const QString path = m_dir->filePath(QStringLiteral("names.pdf"));
    answerSaveDialog(path);
    // Serves each of the branches below, as each ends in the PDF options. It must be armed before
    // any of them calls its export.
    onModalDialog<MNExportPDFDlgImpl>(this, [](MNExportPDFDlgImpl *dialog) { dialog->accept(); });
    if (pane == QLatin1String("table chart")) {
        tabs->setCurrentWidget(tabs->getTableChartPane());
        window->fileExportTableChart();
    } else if (pane == QLatin1String("guest chart")) {
        tabs->setCurrentWidget(tabs->getGuestChartPane());
        window->fileExportGuestChart();
    } else if (pane == QLatin1String("floor plan")) {
        tabs->setCurrentWidget(tabs->getFloorPlanPane());
        window->fileExportFloorPlan();
    } else if (pane == QLatin1String("table plan")) {
        tabs->setCurrentWidget(tabs->getKorvelPane());
        window->fileExportKorvelCurrent();
    } else {
        tabs->setCurrentWidget(tabs->getStationeryPane());
        // Place cards go through the general export, so the choice of what to export has to be
        // answered before the PDF options.
        onModalDialog<MNExportChoiceDlgImpl>(this, [](MNExportChoiceDlgImpl *dialog) {
            dialog->findChild<QRadioButton *>(QStringLiteral("m_stationeryButton"))
                    ->setChecked(true);
            dialog->accept();
        });
        window->fileExport();
    }
    QVERIFY2(m_shell->messages().texts().isEmpty(),
             qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
    const QString text = pdfText(path);
    // Checked on its own, because a null text would pass the search for ligatures, having no
    // characters.
    QVERIFY2(!text.isNull(), "pdftotext (poppler-utils) reads the PDF back");
    // U+FB00 to U+FB06: ff, fi, fl, ffi, ffl, long st, st.
    for (const QChar c : text)
        QVERIFY2(c.unicode() < 0xfb00 || c.unicode() > 0xfb06,
                 qPrintable(QStringLiteral("ligature U+%1 in: %2")
                                    .arg(c.unicode(), 4, 16, QLatin1Char('0'))
                                    .arg(text.left(400))));
    // The absence of ligatures is not enough: letters dropped or replaced by other signs would
    // pass that check, while the whole word would be missing here.
    QVERIFY2(text.contains(word), qPrintable(text.left(400)));
}

// The class is declared in a source file and not in a header, so the code moc makes for its slots
// has to be included here. Without it the test would not link.
MN_TEST_MAIN(tst_ExportCommands)
#include "tst_exportcommands.moc"
