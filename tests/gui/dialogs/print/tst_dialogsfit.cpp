// Every dialog of guest import, reports, charts and event day, printing and
// export, stationery, appearance and preferences, help and updates: at the
// size it opens at and at its minimum size it shows its texts and controls
// whole, its lists without columns behind a sideways scroll bar or cells cut
// short, and its title.
#include "mnaboutdlgimpl.h"
#include "mnbugprecrashdlgimpl.h"
#include "mnbulkeditcustomproximitydialogimpl.h"
#include "mnbulkeditproximitydialogimpl.h"
#include "mncheckindetailsdlgimpl.h"
#include "mncheckindlgimpl.h"
#include "mncheckupdatesdlgimpl.h"
#include "mncoloursandfontsdlgimpl.h"
#include "mndialogfit.h"
#include "mndimensionsdlgimpl.h"
#include "mndocument.h"
#include "mnexportchoicedlgimpl.h"
#include "mnexportdatadlgimpl.h"
#include "mnexportpdfdlgimpl.h"
#include "mnexportvcarddlgimpl.h"
#include "mngettingstarteddlgimpl.h"
#include "mnguestproperty.h"
#include "mnheaderfooterdlgimpl.h"
#include "mnimportchoicedlgimpl.h"
#include "mnimportdatadlgimpl.h"
#include "mnimportwarningdlgimpl.h"
#include "mnjoincolsdlgimpl.h"
#include "mnmainwinimpl.h"
#include "mnplanbuilder.h"
#include "mnpreferencesdlgimpl.h"
#include "mnprintdlgimpl.h"
#include "mnprinttestsupport.h"
#include "mnquickinsertguestsdlgimpl.h"
#include "mnselectmultipleplansdlgimpl.h"
#include "mnshellfixture.h"
#include "mnsplitcolsdlgimpl.h"
#include "mnstationerylayoutdlgimpl.h"
#include "mnstationerysavelayoutdlgimpl.h"
#include "mntestmain.h"
#include "mntitlefooterdlgimpl.h"
#include "mnvisualizationdlgimpl.h"

#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// What a row of the sweep opens: the window, and the lists in it that may
// scroll sideways because their columns are the user's data.
struct MNSweepContext
{
    // The pointers here are borrowed. The fixture, printable and printer belong to the test object
    // and stay until cleanup(), so a maker may hand them on to a dialog but must not delete them.
    QWidget *parent = nullptr;
    MNDocument *document = nullptr;
    // The path of the row's temporary directory, which is removed with everything in it once the
    // row is done.
    QString folder;
    MNPrintable *printable = nullptr;
    QPrinter *printer = nullptr;
};
using MNSweepMaker = std::function<QWidget *(const MNSweepContext &)>;

// Gives the dialogs real content to lay out: two custom fields, six guests in one group and two
// tables. It must run before a row's maker, so that a dialog which reads the document in its
// constructor finds the data there.
void fillSweepPlan(MNDocument &document)
{
    MNPlanBuilder plan(document);
    document.setCustomFields(
            { MNCustomGuestField(MNGuestProperty::Selection, QStringLiteral("Team"),
                                 { QStringLiteral("Red"), QStringLiteral("Blue") }, 0, QString(),
                                 1.0, 0),
              MNCustomGuestField(MNGuestProperty::Number, QStringLiteral("Points"), {}, 0,
                                 QString(), 1.0, 1) },
            {}, false);
    MNGroup *family = plan.group(QStringLiteral("Smith family"));
    for (int i = 0; i < 6; ++i) {
        // The meals alternate by index: Guest0, Guest2 and Guest4 get Beef, while Guest1, Guest3
        // and Guest5 get Fish, so two different meals exist with three guests each.
        plan.guest(QStringLiteral("Guest%1").arg(i), QStringLiteral("Smith"))
                .meal(i % 2 ? QStringLiteral("Fish") : QStringLiteral("Beef"))
                .group(family)
                .add();
    }
    plan.table(QStringLiteral("Table 1"), 8).at(300, 300).add();
    plan.table(QStringLiteral("Table 2"), 6).at(900, 300).add();
}

// Writes data to a file called name in folder, replacing an earlier one, and returns its path, or
// a null string when the file cannot be opened.
QString writeSweepFile(const QString &folder, const QString &name, const QByteArray &data)
{
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(data);
    // The local QFile closes as the function returns, which flushes its buffer, so a caller that
    // opens the returned path can read what was written.
    return file.fileName();
}

// The wizard the column tools work on; kept for as long as the test runs.
std::unique_ptr<MNImportDataDlgImpl> g_sweepWizard;

// Builds a new wizard over a small guest file and keeps it in g_sweepWizard, which replaces one
// left there earlier. The returned pointer does not own the wizard: callers must not delete it,
// and it is good only until the next call or cleanup().
MNImportDataDlgImpl *sweepWizard(const MNSweepContext &context)
{
    // One heading row of four columns and three guests. Bob's line ends in a comma, so his Notes
    // cell is empty and the wizard also meets a missing value.
    const QString source = writeSweepFile(
            context.folder, QStringLiteral("guests.csv"),
            "First Name,Last Name,Meal,Notes\nAnn,Smith,Fish,Window seat\n"
            "Bob,Jones,Beef,\nCarla,Lopez,Vegan,Near the door\n");
    g_sweepWizard = std::make_unique<MNImportDataDlgImpl>(context.parent, context.document,
                                                          source);
    return g_sweepWizard.get();
}

} // namespace

// Qt Test keeps row values by their meta type, so std::function has to be declared before
// addColumn() and QFETCH can use it. The macro specialises a Qt template and therefore stands
// outside the anonymous namespace.
Q_DECLARE_METATYPE(MNSweepMaker)

class tst_DialogsFit : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() and cleanup() around each data row, not once for the whole table, so a
    // dialog that changes the document or writes a file cannot affect the next row.
    void init();
    void cleanup();

    void dialogsFit_data();
    void dialogsFit();

private:
    std::unique_ptr<MNShellFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MNRecordingPrintable> m_printable;
    std::unique_ptr<QPrinter> m_printer;
};

void tst_DialogsFit::init()
{
    m_fixture = std::make_unique<MNShellFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    // The printable is wider than it is high, 2000 by 1400, a ratio of 10 to 7.
    m_printable = std::make_unique<MNRecordingPrintable>(QRectF(0, 0, 2000, 1400));
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    // The output path lies in the temporary directory, so m_dir has to be made before this line,
    // and anything printed disappears with it.
    m_printer->setOutputFileName(m_dir->filePath(QStringLiteral("out.pdf")));
}

void tst_DialogsFit::cleanup()
{
    // The wizard was built with the fixture's window and document, so it goes first, while both
    // still exist. The rest follows in the reverse order of init(), with the fixture last.
    g_sweepWizard.reset();
    m_printer.reset();
    m_printable.reset();
    m_dir.reset();
    m_fixture.reset();
}

// Qt Test calls this before init() has run for the rows, so no window or document exists yet. That
// is why a row stores a function that builds its dialog later from the context, instead of the
// dialog itself.
void tst_DialogsFit::dialogsFit_data()
{
    // The column names and types must match the QFETCH lines in dialogsFit(), since Qt Test looks
    // the values up by name.
    QTest::addColumn<MNSweepMaker>("make");
    // Names the lists in the dialog that are allowed to scroll sideways; an empty list allows
    // none.
    QTest::addColumn<QStringList>("wide");

    // Guest import.
    QTest::newRow("import choice") << MNSweepMaker([](const MNSweepContext &c) {
        return new MNImportChoiceDlgImpl(c.parent);
    }) << QStringList();
    QTest::newRow("import wizard") << MNSweepMaker([](const MNSweepContext &c) {
        return sweepWizard(c);
    }) << QStringList { "m_previewTable" };
    QTest::newRow("split columns") << MNSweepMaker([](const MNSweepContext &c) {
        // The wizard is made in the same call because the tool works on it. It stays in
        // g_sweepWizard and so outlives the tool, which the test function deletes when it returns.
        return new MNSplitColsDlgImpl(sweepWizard(c));
    }) << QStringList();
    QTest::newRow("join columns") << MNSweepMaker([](const MNSweepContext &c) {
        return new MNJoinColsDlgImpl(sweepWizard(c));
    }) << QStringList();
    QTest::newRow("import warning") << MNSweepMaker([](const MNSweepContext &c) {
        return new MNImportWarningDlgImpl(
                c.parent, QStringLiteral("Import"),
                QStringLiteral("Row 12: the age \"forty\" is not a number; it was left empty."),
                true);
    }) << QStringList();
    QTest::newRow("quick add") << MNSweepMaker([](const MNSweepContext &c) {
        return new MNQuickInsertGuestsDlgImpl(c.parent, c.document);
    }) << QStringList();

    // Reports, charts, proximity grids and the event day.
    QTest::newRow("choose plans") << MNSweepMaker([](const MNSweepContext &c) {
        // The first path appears both as the plan in hand and in the list of choices. Only the
        // names are given; neither file is written here.
        return new MNSelectMultiplePlansDlgImpl(
                c.parent, QDir(c.folder).filePath(QStringLiteral("Summer wedding.mn")),
                { QDir(c.folder).filePath(QStringLiteral("Summer wedding.mn")),
                  QDir(c.folder).filePath(QStringLiteral("Winter party for the whole team.mn")) });
    }) << QStringList();
    QTest::newRow("chart title") << MNSweepMaker([](const MNSweepContext &c) {
        return new MNHeaderFooterDlgImpl(c.parent, MNHeaderFooter(), QStringLiteral("Chart Title"));
    }) << QStringList();
    QTest::newRow("scrolling chart title") << MNSweepMaker([](const MNSweepContext &c) {
        return new MNTitleFooterDlgImpl(c.parent, QStringLiteral("Title"),
                                        QStringLiteral("Welcome"), Qt::black, QFont());
    }) << QStringList();
    QTest::newRow("check in") << MNSweepMaker([](const MNSweepContext &c) {
        return new MNCheckInDlgImpl(c.parent, c.document);
    }) << QStringList();
    QTest::newRow("check-in details") << MNSweepMaker([](const MNSweepContext &c) {
        return new MNCheckInDetailsDlgImpl(c.parent, c.document);
    }) << QStringList();
    QTest::newRow("bulk edit proximity") << MNSweepMaker([](const MNSweepContext &c) {
        return new MNBulkEditProximityDialogImpl(c.parent, c.document);
    }) << QStringList();
    QTest::newRow("bulk edit custom proximity") << MNSweepMaker([](const MNSweepContext &c) {
        return new MNBulkEditCustomProximityDialogImpl(c.parent, c.document, 0);
    }) << QStringList();

    // Printing and export.
    QTest::newRow("print") << MNSweepMaker([](const MNSweepContext &c) {
        // The one row that uses the context's printable and printer; both stay alive until
        // cleanup().
        return new MNPrintDlgImpl(c.parent, c.printable, c.document, c.printer);
    }) << QStringList();
    QTest::newRow("export choice") << MNSweepMaker([](const MNSweepContext &c) {
        // Three kinds of content are reported as present, so the dialog is measured with those
        // choices on offer.
        MNExportChoiceFacts facts;
        facts.reportHasText = true;
        facts.guestChartExists = true;
        facts.dashboardHasContent = true;
        return new MNExportChoiceDlgImpl(c.parent, c.document, facts);
    }) << QStringList();
    QTest::newRow("export data") << MNSweepMaker([](const MNSweepContext &c) {
        return new MNExportDataDlgImpl(c.parent, c.document, c.folder);
    }) << QStringList { "m_previewTableWidget" };
    QTest::newRow("export PDF") << MNSweepMaker([](const MNSweepContext &c) {
        return new MNExportPDFDlgImpl(c.parent, 0, QPageSize(QPageSize::A4), 0, nullptr);
    }) << QStringList();
    QTest::newRow("export vCard") << MNSweepMaker([](const MNSweepContext &c) {
        // Takes the first two of the six guests that fillSweepPlan() added.
        return new MNExportVCardDlgImpl(c.parent, c.document, c.document->guestList().mid(0, 2),
                                        c.folder);
    }) << QStringList();

    // Stationery.
    QTest::newRow("stationery layout") << MNSweepMaker([](const MNSweepContext &c) {
        // Neither text file exists in the fresh temporary directory, so the dialog opens without
        // saved layouts to read from these paths.
        return new MNStationeryLayoutDlgImpl(c.parent, c.document,
                                             QDir(c.folder).filePath(QStringLiteral("mine.txt")),
                                             QDir(c.folder).filePath(QStringLiteral("none.txt")));
    }) << QStringList();
    QTest::newRow("save stationery layout") << MNSweepMaker([](const MNSweepContext &c) {
        return new MNStationerySaveLayoutDlgImpl(c.parent, QStringLiteral("Place cards 2x5"),
                                                 QStringLiteral("Avery"),
                                                 QStringLiteral("Place card"),
                                                 { QStringLiteral("Avery") },
                                                 { QStringLiteral("Place card") });
    }) << QStringList();

    // Appearance and preferences.
    const QList<QPair<const char *, int>> looks = { { "colours of the floor plan", 0 },
                                                    { "colours of the table chart", 1 },
                                                    { "colours of the guest chart", 2 },
                                                    { "colours of the table plan", 3 } };
    for (const auto &[row, mode] : looks) {
        // The mode is copied into the lambda under its own name, because the lambda runs long
        // after this loop has ended and C++17 does not let a structured binding be captured
        // directly.
        QTest::newRow(row) << MNSweepMaker([mode = mode](const MNSweepContext &c) {
            return new MNColoursAndFontsDlgImpl(c.parent, c.document, mode, QString());
        }) << QStringList();
    }
    QTest::newRow("dimensions") << MNSweepMaker([](const MNSweepContext &c) {
        // The dialog receives the flag's address and outlives this lambda, so an ordinary local
        // would leave it with a dangling pointer. Being static, the flag keeps its value for the
        // rest of the run.
        static bool snap = false;
        return new MNDimensionsDlgImpl(c.parent, c.document, &snap);
    }) << QStringList();
    QTest::newRow("visualization colours") << MNSweepMaker([](const MNSweepContext &c) {
        // Meal is a property the plan fills with two values, Fish and Beef.
        return new MNVisualizationDlgImpl(c.parent, c.document, QStringLiteral("Meal"));
    }) << QStringList();
    QTest::newRow("preferences") << MNSweepMaker([](const MNSweepContext &c) {
        return new MNPreferencesDlgImpl(c.parent, c.document);
    }) << QStringList();

    // Help, support and updates.
    QTest::newRow("about") << MNSweepMaker([](const MNSweepContext &c) {
        return new MNAboutDlgImpl(c.parent);
    }) << QStringList();
    QTest::newRow("credits") << MNSweepMaker([](const MNSweepContext &c) {
        return new MNCreditsDlgImpl(c.parent);
    }) << QStringList();
    QTest::newRow("getting started") << MNSweepMaker([](const MNSweepContext &c) {
        return new MNGettingStartedDlgImpl(c.parent, c.folder);
    }) << QStringList();
    QTest::newRow("get help") << MNSweepMaker([](const MNSweepContext &c) {
        return new MNGetHelpDlgImpl(c.parent);
    }) << QStringList();
    QTest::newRow("problem report") << MNSweepMaker([](const MNSweepContext &c) {
        return new MNBugPreCrashDlgImpl(QStringLiteral("Version 7.3.0\nQt 6.4\n"), c.parent, true);
    }) << QStringList();
    QTest::newRow("checking for updates") << MNSweepMaker([](const MNSweepContext &c) {
        return new MNCheckUpdatesDlgImpl(c.parent);
    }) << QStringList();
}

// Builds one row's dialog on a filled plan and measures it twice, first as it opens and then at
// its smallest. A failed check returns at once; the dialog is still freed, by the local owner or,
// for the wizard, by cleanup().
void tst_DialogsFit::dialogsFit()
{
    QFETCH(MNSweepMaker, make);
    QFETCH(QStringList, wide);
    fillSweepPlan(*m_fixture->document());
    // The values are matched to the fields by position, so their order must follow the declaration
    // of MNSweepContext.
    const MNSweepContext context { m_fixture->window(), m_fixture->document(), m_dir->path(),
                                   m_printable.get(), m_printer.get() };
    QWidget *made = make(context);
    // A maker that yields no window ends the row here, before the pointer is used.
    QVERIFY(made);
    // The wizard is kept for the column tools; every other window goes here.
    std::unique_ptr<QWidget> owned(made == g_sweepWizard.get() ? nullptr : made);
    // The checks go through this plain pointer because owned is null for the wizard, which
    // g_sweepWizard already holds; owning it twice would delete it twice. Any other dialog is
    // deleted when this function returns, before cleanup() takes away the wizard and the fixture.
    QWidget *window = made;
    // As on a large screen: the test screen's size must not decide.
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    // As it opens.
    window->show();
    // Showing a window leaves layout and resize events in the queue. They are handled here so that
    // the checks see final sizes.
    QCoreApplication::processEvents();
    // Gathers the complaints of three checks into one list, so that a failure names all of them
    // together. The row's wide lists are excused only from the check on squeezed lists, not from
    // the one on clipped widgets.
    const QStringList cut = MNDialogFit::clippedWidgets(window)
            + MNDialogFit::squeezedLists(window, wide) + MNDialogFit::tabsHidden(window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));

    // At its smallest, nothing is cut short either; lists may scroll.
    window->resize(1, 1);
    // Qt does not let the window shrink below its minimum size, so asking for 1 by 1 gives the
    // smallest size a user can reach. The events are handled again so that the layout has settled
    // before measuring.
    QCoreApplication::processEvents();
    // Only clipping is checked at this size, so wide is not needed.
    const QStringList cutSmall = MNDialogFit::clippedWidgets(window);
    QVERIFY2(cutSmall.isEmpty(),
             qPrintable(QStringLiteral("smallest: ") + cutSmall.join(QStringLiteral("; "))));
    // Only an MNDialog can tell its title bar's width; for other windows the cast gives null and
    // the check is skipped. The window is still at its smallest, so a title that fits now also
    // fits at larger sizes.
    if (auto *dialog = qobject_cast<MNDialog *>(window))
        QVERIFY2(dialog->width() >= dialog->titleBarWidth(), qPrintable(dialog->windowTitle()));
    window->hide();
}

MN_TEST_MAIN(tst_DialogsFit)
#include "tst_dialogsfit.moc"
