// The Report, Table Chart and Dashboard tabs in the main window: what a new
// plan shows, the commands on them, and their choices and chart titles kept
// with the plan and on their custom fields.
#include "mnballoontips.h"
#include "mncustomfieldsdlgimpl.h"
#include "mncustomfieldstable.h"
#include "mndashboardview.h"
#include "mndashboardviewfilterimpl.h"
#include "mndocument.h"
#include "mnchartviewfilterimpl.h"
#include "mnguest.h"
#include "mnguestchartview.h"
#include "mnguestproperty.h"
#include "mnheaderfooterdlgimpl.h"
#include "mnimportchoicedlgimpl.h"
#include "mnimportdatadlgimpl.h"
#include "mnmainwinimpl.h"
#include "mnmodaldialog.h"
#include "mnpanetabs.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnprintdlgimpl.h"
#include "mnsharedwidgets.h"
#include "mnshellfixture.h"
#include "mnstatsview.h"
#include "mnstatsviewfilterimpl.h"
#include "mntablechartview.h"
#include "mntestsupport.h"
#include "mntestmain.h"
#include "mntextmimedata.h"
#include "mnusersettings.h"
#include "mnvduchartview.h"
#include "mnvduchartviewfilterimpl.h"
#include "ui_mnheaderfooterdlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QSignalSpy>

#include <functional>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextStream>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// Bold and underline are on in each title built here, so only the text, size, colour and italic
// differ between titles. An empty size is passed on as it is; choicesAndTitlesSurviveSaveAndOpen
// relies on that for the case where no size is written.
MNHeaderFooter headerFooter(const QString &text, const QString &size, const QColor &colour)
{
    MNHeaderFooter value;
    value.setText(text);
    value.setSize(size);
    value.setBold(true);
    // Italic follows the length of the text, so a set of titles covers both states: "Seating" and
    // "A,B & C" have 7 characters and stay upright, "Guests" and "Thanks" have 6 and become
    // italic.
    value.setItalic(text.size() % 2 == 0);
    value.setUnderline(true);
    value.setColour(colour);
    return value;
}

// Town, Diet, Side and Shirt, the last three Selection fields; Ann Lee, Bob
// Ray and Cy Dee sit at T1.
void fcBuildPlan(MNDocument &doc)
{
    // The last argument is the field's place in the list, and it has to match the order below:
    // Town 0, Diet 1, Side 2, Shirt 3.
    const auto selection = [](const char *name, const QStringList &values, int index) {
        return MNCustomGuestField(MNGuestProperty::Selection, QLatin1String(name), values,
                                  QVariant(), QString(), 1.0, index);
    };
    doc.setCustomFields({ MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Town"), {},
                                             QVariant(), QString(), 1.0, 0),
                          selection("Diet", { "Meat", "Vegan" }, 1),
                          selection("Side", { "Bride", "Groom" }, 2),
                          selection("Shirt", { "Red", "Blue" }, 3) },
                        {}, false);
    // Read back from the document rather than kept from the list above, so the guests' values are
    // attached to the fields the document itself holds. The order is the one just set, which makes
    // at(0) Town and at(2) Side.
    const QList<MNCustomGuestField> fields = doc.customFields();
    MNPlanBuilder plan(doc);
    MNTable *table = plan.table(QStringLiteral("T1"), 6).at(1500, 1500).add();
    const struct
    {
        // The three numbers count from 0 into the values of Diet, Side and Shirt. Ann's 1, 1, 0 is
        // Vegan, Groom, Red; Bob's 0, 0, 1 is Meat, Bride, Blue; Cy's 1, 1, 1 is Vegan, Groom,
        // Blue. The tallies expected by choicesFollowTheirFields (one Bride, two Grooms, one of
        // them in Red) come from these rows, so a change here changes them too.
        const char *first;
        const char *last;
        const char *town;
        int diet;
        int side;
        int shirt;
    } rows[] = { { "Ann", "Lee", "Leeds", 1, 1, 0 },
                 { "Bob", "Ray", "York", 0, 0, 1 },
                 { "Cy", "Dee", "Hull", 1, 1, 1 } };
    // Seats are given in row order: Ann 0, Bob 1, Cy 2.
    int seat = 0;
    for (const auto &row : rows) {
        MNGuest *guest = plan.guest(QLatin1String(row.first), QLatin1String(row.last))
                                 .customValue(fields.at(0), QLatin1String(row.town))
                                 .customValue(fields.at(1), row.diet)
                                 .customValue(fields.at(2), row.side)
                                 .customValue(fields.at(3), row.shirt)
                                 .rsvp(MNGuest::RsvpAccepted)
                                 .add();
        doc.assignGuest(guest, table, seat++, false, false);
    }
    // The plan is marked as saved only after the last change to it, and the refresh goes out at
    // the very end, so the panes are told about a finished plan and not one with guests still to
    // be seated.
    doc.rescore();
    markPlanSaved(&doc);
    emit doc.eventRefresh();
}

// Compares the whole text, so "Side" does not find a box called "Family side". The first match
// wins, and null means no box carries that text.
QCheckBox *fcBox(const QList<QCheckBox *> &boxes, const QString &text)
{
    for (QCheckBox *box : boxes) {
        if (box->text() == text)
            return box;
    }
    return nullptr;
}

// Names are joined in the order of the boxes, with an empty string when none is ticked. A choice
// that slid to a neighbouring field therefore shows as a different name, and a second box ticked
// by mistake shows as "Side, Shirt".
QString fcTicked(const QList<QCheckBox *> &boxes)
{
    QStringList ticked;
    for (const QCheckBox *box : boxes) {
        if (box->isChecked())
            ticked << box->text();
    }
    return ticked.join(QStringLiteral(", "));
}

// Looks the combo box up by object name, at any depth below the bar. The name has to match
// exactly, and null comes back when there is no such child.
QComboBox *fcCombo(const QWidget *bar, const char *name)
{
    return bar->findChild<QComboBox *>(QLatin1String(name));
}

// The item with that text, chosen as a user picks it.
void fcPick(QComboBox *combo, const QString &text)
{
    // A failed check here marks the test as failed but returns only from this helper; the caller
    // goes on to its next line.
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
    // Setting the index from code does not send activated(), which Qt keeps for a choice made by
    // the user. It is sent by hand, after the index is set, so a slot that reads the combo box
    // already finds the new item.
    emit combo->activated(index);
}

// Side (and Shirt for the report's By) chosen on each tab through its bar.
void fcChooseSide(MNTopTab *top)
{
    top->setCurrentPage(top->getTableChartPane());
    MNChartViewFilterImpl *tableBar = top->getTableChartFilter();
    tableBar->revealButton()->click();
    QVERIFY(fcBox(tableBar->customFieldBoxes(), QStringLiteral("Side")));
    // A click toggles the box, so this helper expects a plan where Side is not ticked yet. Run
    // twice on the same plan it would take the choice away again.
    fcBox(tableBar->customFieldBoxes(), QStringLiteral("Side"))->click();

    top->setCurrentPage(top->getGuestChartPane());
    MNChartViewFilterImpl *guestBar = top->getGuestChartFilter();
    guestBar->revealButton()->click();
    fcBox(guestBar->customFieldBoxes(), QStringLiteral("Side"))->click();

    top->setCurrentPage(top->getVduChartPane());
    fcPick(fcCombo(top->getVduChartFilter(), "m_displayComboBox"), QStringLiteral("Side"));

    top->setCurrentPage(top->getStatsPane());
    MNStatsViewFilterImpl *report = top->getStatsFilter();
    fcPick(fcCombo(report, "m_reportTypeCombo"), QStringLiteral("Detailed (summary)"));
    fcPick(fcCombo(report, "m_displayCombo"), QStringLiteral("Side"));
    // A second field beside Side: the report then depends on two fields at once, and both have to
    // be followed when the fields move.
    fcPick(fcCombo(report, "m_byCombo"), QStringLiteral("Shirt"));

    top->setCurrentPage(top->getDashboardPane());
    MNDashboardViewFilterImpl *dashboard = top->getDashboardFilter();
    dashboard->findChild<MNRevealButton *>()->click();
    fcBox(dashboard->chartCheckBoxes(), QStringLiteral("Side"))->click();
}

// What each tab shows of its choice, each tab brought to the front first.
QStringList fcShown(MNTopTab *top)
{
    // One line per tab, in the order Table Chart, Guest Chart, VDU Chart, Report, Dashboard. The
    // expected text in choicesFollowTheirFields is split at its line breaks and compared with this
    // list item by item, so the order and the separators must agree with it. The Dashboard is left
    // in front afterwards.
    QStringList lines;

    top->setCurrentPage(top->getTableChartPane());
    QString annLine;
    for (const QString &line : top->getTableChartView()->shownText().split(QLatin1Char('\n'))) {
        // Takes the text after the last tab of the line that names Ann, or the whole line if it
        // has no tab. The value beside her name comes with it, as in "Ann Lee ( Groom )". Should
        // several lines name her, the last one counts.
        if (line.contains(QStringLiteral("Ann Lee")))
            annLine = line.section(QLatin1Char('\t'), -1).trimmed();
    }
    lines << QStringLiteral("Table Chart: ") + fcTicked(top->getTableChartFilter()->customFieldBoxes())
                    + QStringLiteral(" | ") + annLine;

    top->setCurrentPage(top->getGuestChartPane());
    const QList<QStringList> guestRows = top->getGuestChartView()->textRows();
    QString heading, annValue;
    for (const QStringList &row : guestRows) {
        // A row matches only if one of its cells is exactly "Guests" or "Ann Lee". Its last cell
        // is the column of the chosen field, so with Side chosen the heading gives "Side" and
        // Ann's row gives "Groom".
        if (row.contains(QStringLiteral("Guests")))
            heading = row.last();
        if (row.contains(QStringLiteral("Ann Lee")))
            annValue = row.last();
    }
    lines << QStringLiteral("Guest Chart: ") + fcTicked(top->getGuestChartFilter()->customFieldBoxes())
                    + QStringLiteral(" | ") + heading + QStringLiteral(" | ") + annValue;

    top->setCurrentPage(top->getVduChartPane());
    MNVduChartView *vdu = top->getVduChartView();
    QStringList vduRows;
    // A row's cells are joined with a bar, as in "Groom|T1". Ann and Cy are both Groom at T1 and
    // are expected to share that one row, so three guests make two rows.
    for (const MNMarqueeRow &row : vdu->rows())
        vduRows << row.first.join(QLatin1Char('|'));
    lines << QStringLiteral("VDU Chart: ")
                    + fcCombo(top->getVduChartFilter(), "m_displayComboBox")->currentText()
                    + QStringLiteral(" | ") + vdu->headerWords(false).value(0)
                    + QStringLiteral(" | ") + vduRows.join(QStringLiteral(", "));

    top->setCurrentPage(top->getStatsPane());
    MNStatsViewFilterImpl *bar = top->getStatsFilter();
    QStringList reportRows;
    // Becomes true once the "Report type" row has been passed. What stands above that row, such as
    // the heading, is left out of the result, so only the choices and the tallies are compared.
    bool tallies = false;
    for (const QStringList &row : top->getStatsView()->textRows()) {
        if (tallies)
            reportRows << row.join(QLatin1Char(' '));
        else if (row.value(0) == QLatin1String("Report type"))
            reportRows << row.value(1);
        // Set at the end of the pass, so the "Report type" row itself adds just its second cell,
        // "Displaying 'Side' by 'Shirt' for 'All'", and the rows after it are added whole, with
        // their cells joined by spaces.
        tallies = tallies || row.value(0) == QLatin1String("Report type");
    }
    lines << QStringLiteral("Report: ") + fcCombo(bar, "m_displayCombo")->currentText()
                    + QStringLiteral(" by ") + fcCombo(bar, "m_byCombo")->currentText()
                    + QStringLiteral(" | ")
                    + reportRows.join(QStringLiteral("; "));

    top->setCurrentPage(top->getDashboardPane());
    MNDashboardViewFilterImpl *dashboard = top->getDashboardFilter();
    // Boxes and chart views are read in one shared order, where the custom fields start at index
    // 8. The same 8 is the start of the loop over the views below; if the number of charts ahead
    // of the fields changes, both have to change.
    const QList<QCheckBox *> fieldBoxes = dashboard->chartCheckBoxes().mid(8);
    QStringList charts;
    const QList<MNDashboardChartView *> &views = top->getDashboardView()->chartViews();
    for (int i = 8; i < views.size(); ++i) {
        // isHidden() tells whether the view itself was hidden, without regard to whether its
        // parents are on the screen, which isVisible() would take into account.
        if (views.at(i)->isHidden())
            continue;
        QStringList slices;
        // The labels carry the counts, so Side gives "Bride (1), Groom (2)" and a chart that kept
        // its title but counted another field would be noticed.
        for (const QPieSlice *slice : views.at(i)->dashboardChart()->pieSeries()->slices())
            slices << slice->label();
        charts << views.at(i)->chart()->title() + QStringLiteral(": ")
                        + slices.join(QStringLiteral(", "));
    }
    lines << QStringLiteral("Dashboard: ") + fcTicked(fieldBoxes) + QStringLiteral(" | ")
                    + charts.join(QStringLiteral("; "));
    return lines;
}

// Edit > Custom Fields, its grid edited as a user does ("up Side", "down
// Side", "delete Town", "add Extra", "rename Side to Family side"), then OK.
void fcEditFields(QObject *context, MNMainWinImpl *window, const QStringList &edits)
{
    // Set on the last line of the handler, after OK. It stays false when the dialog never opened
    // or when a check inside the handler failed, because such a check returns only from the
    // handler. The QVERIFY at the end turns both into a failure of the test.
    bool done = false;
    onModalDialog<MNCustomFieldsDlgImpl>(context, [&](MNCustomFieldsDlgImpl *dialog) {
        MNCustomFieldsTable *table = dialog->table();
        const auto button = [dialog](const char *name) {
            return dialog->findChild<QToolButton *>(QLatin1String(name));
        };
        for (const QString &edit : edits) {
            // The verb is the text up to the first space and the rest is kept whole. "rename Side
            // to Family side" gives "rename" and "Side to Family side", which is later cut at " to
            // " into the old name "Side" and the new one "Family side". For the other verbs there
            // is no " to ", so the name is the whole rest.
            const QString verb = edit.section(QLatin1Char(' '), 0, 0);
            const QString rest = edit.section(QLatin1Char(' '), 1);
            if (verb == QLatin1String("add")) {
                button("m_addButton")->click();
                // The new field is expected in the last row of the grid, and column 1 holds the
                // name.
                table->item(table->rowCount() - 1, 1)->setText(rest);
                continue;
            }
            const QString name = rest.section(QStringLiteral(" to "), 0, 0);
            // Searched again for each edit, because the edits before it may have moved the rows:
            // after "delete Town", Side is in row 1 instead of row 2. The value -1 stands for a
            // name that is not in the grid.
            int row = -1;
            for (int r = 0; r < table->rowCount(); ++r) {
                if (table->fieldName(r) == name)
                    row = r;
            }
            QVERIFY2(row >= 0, qPrintable(edit));
            if (verb == QLatin1String("rename")) {
                table->item(row, 1)->setText(rest.section(QStringLiteral(" to "), 1));
                continue;
            }
            // Clears what an earlier edit left selected, then makes the wanted row both current
            // and selected before one of the buttons is pressed.
            table->clearSelection();
            table->setCurrentCell(row, 1);
            table->selectRow(row);
            // Only "up" and "down" are named; whatever other verb reaches this point presses
            // Delete. A new verb needs its own branch above.
            button(verb == QLatin1String("up")       ? "m_upButton"
                           : verb == QLatin1String("down") ? "m_downButton"
                                                           : "m_deleteButton")
                    ->click();
        }
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        done = true;
    });
    // The handler has to be in place before this line, since trigger() comes back only after the
    // modal dialog has closed. That is also why the handler can refer to the local variables.
    windowAction(window, "m_editCustomFieldsAction")->trigger();
    QVERIFY(done);
}

// File > Import of Ann Lee again, merged into the guest she is, with a
// column of hobbies made into a new custom field; OK.
void fcImport(QObject *context, MNShellFixture &shell, const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A line of column names and one guest. First and last name are those of Ann Lee from
    // fcBuildPlan, so the record meets a guest already in the plan; Hobby is the column that has
    // no field yet.
    file.write("First,Last,Hobby\nAnn,Lee,Chess\n");
    file.close();
    shell.settings()->setImportExistingReimportedMerge(0);
    // Stands in for the file chooser and hands back the path at once. The hook is static and would
    // outlast this import, so it is taken away again after the trigger.
    MNImportDataDlgImpl::setFileChooserTestHook(
            [path](QWidget *, const QString &) { return path; });
    // This dialog and the wizard both open within the single trigger() further down, so both
    // handlers are set up ahead of it.
    onModalDialog<MNImportChoiceDlgImpl>(context,
                                         [](MNImportChoiceDlgImpl *choice) { choice->accept(); });
    bool done = false;
    onModalDialog<MNImportDataDlgImpl>(context, [&](MNImportDataDlgImpl *wizard) {
        // One record is skipped, the line of column names, which would otherwise be read as a
        // guest called First Last.
        wizard->findChild<QSpinBox *>(QStringLiteral("m_ignoreRecordsSpinBox"))->setValue(1);
        wizard->fieldCombo(0)->setCurrentText(QStringLiteral("First name(s)"));
        wizard->fieldCombo(1)->setCurrentText(QStringLiteral("Last name(s)"));
        // The last item makes a custom field of the column.
        onModalDialog<MNCustomFieldsDlgImpl>(wizard, [](MNCustomFieldsDlgImpl *dialog) {
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        QComboBox *hobby = wizard->fieldCombo(2);
        hobby->setCurrentIndex(hobby->count() - 1);
        wizard->findChild<QPushButton *>(QStringLiteral("m_nextButton"))->click();
        // When the wizard did not reach its result page it is rejected, so that trigger() can
        // return and the test fails at the QVERIFY below instead of waiting on an open dialog.
        done = wizard->isOnResultPage();
        if (!done) {
            wizard->reject();
            return;
        }
        wizard->findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"))
                ->button(QDialogButtonBox::Ok)
                ->click();
    });
    // Replaces the answer "Continue" given by choicesFollowTheirFields, and has to be set before
    // the trigger because a message is answered while the import is running.
    shell.messages().answerWith(QStringLiteral("Don't save"));
    windowAction(shell.window(), "m_fileImportAction")->trigger();
    MNImportDataDlgImpl::setFileChooserTestHook(nullptr);
    QVERIFY(done);
}

// Names in the order the document holds them, so a comparison with the result checks the places of
// the fields as well as their names.
QStringList fcFieldNames(const MNDocument *plan)
{
    QStringList names;
    for (const MNCustomGuestField &field : plan->customFields())
        names << field.name();
    return names;
}

// The fixture's window shown in the print task, which shows the top pane;
// null when it never showed.
MNMainWinImpl *windowInPrintTask(MNShellFixture &shell)
{
    MNMainWinImpl *window = shell.window();
    window->show();
    // An if and not a QVERIFY, because that macro returns without a value and this function has to
    // return a pointer. Callers check the pointer themselves, which puts the failure in the test
    // that asked for the window.
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    windowAction(window, "m_printTaskAction")->trigger();
    return window;
}

} // namespace

// Qt Test runs the private slots as tests, except those ending in _data, which fill the table of
// rows for the test of the same name. Each test makes its own MNShellFixture and so starts with
// its own window and plan. The static test hooks and the clipboard are shared by the whole
// process, so a test must not count on finding them untouched.
class tst_ReportPanesShell : public QObject
{
    Q_OBJECT

private slots:
    void newPlanShowsHintThenSummary();
    void copyAndPrintOnTheReport();
    void choicesAndTitlesSurviveSaveAndOpen();
    void guestChartChoicesSurviveSaveAndOpen();
    void samplePlanAsAUserWould();
    void dashboardChoicesSurviveSaveAndOpen();
    void openedPairsReportOffersAddPlans();
    void choicesFollowTheirFields_data();
    void choicesFollowTheirFields();
    void chartFollowsABurstOfUndo_data();
    void chartFollowsABurstOfUndo();
    void chartKeepsItsPlaceThroughUndo();
    void gridPageKeepsItsPlaceThroughUndo();
};

// Follows one window from an empty plan to its first guest. Without content the report shows its
// hint, and Copy and Print are off; the guest alone, with no table, is enough to bring the Summary
// and both commands.
void tst_ReportPanesShell::newPlanShowsHintThenSummary()
{
    MNShellFixture shell;
    MNMainWinImpl *window = windowInPrintTask(shell);
    QVERIFY(window);
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getStatsPane());
    MNStatsView *report = top->getStatsView();
    QCOMPARE(report->emptyHint(), QStringLiteral("Insert guests and tables"));
    QVERIFY(report->isEmptyText());
    QVERIFY(!windowAction(window, "m_editCopyAction")->isEnabled());
    QVERIFY(!windowAction(window, "m_filePrintAction")->isEnabled());

    MNDocument *plan = window->getDocument();
    MNGuest *ann = MNPlanBuilder(plan).guest(QStringLiteral("Ann")).add();
    QVERIFY(report->emptyHint().isEmpty());
    // The heading's rows as the page shows them.
    const QList<QStringList> rows = report->textRows();
    // value() gives an empty list for a row that is not there, so a page that is too short fails
    // the comparison instead of stopping the program.
    QCOMPARE(rows.value(0), QStringList { QStringLiteral("Mensaro Summary Report") });
    // The plan has never been saved, so the cell for its name is empty. samplePlanAsAUserWould
    // sees the file name in the same place.
    QCOMPARE(rows.value(1), (QStringList { QStringLiteral("Plan"), QString() }));
    QCOMPARE(rows.value(2).value(0), QStringLiteral("Date/time"));
    QVERIFY(windowAction(window, "m_editCopyAction")->isEnabled());
    QVERIFY(windowAction(window, "m_filePrintAction")->isEnabled());
    QCOMPARE(windowAction(window, "m_filePrintAction")->text(), QStringLiteral("&Print Report..."));

    // Hidden, an edit waits; shown, the report is built once.
    top->setCurrentPage(top->getSchematicPane());
    // Counted after the Report tab has gone to the back, so the two edits that follow are the only
    // thing that could raise it. The return to the tab then makes one build for both edits, not
    // one for each.
    const int builds = report->buildCount();
    emit plan->eventEditGuests({ ann });
    emit plan->eventEditGuests({ ann });
    QCOMPARE(report->buildCount(), builds);
    top->setCurrentPage(top->getStatsPane());
    QCOMPARE(report->buildCount(), builds + 1);
}

// Checks what Copy puts on the clipboard for the Summary, then that Print leads to the print
// dialog even when the program is told that no printer is installed.
void tst_ReportPanesShell::copyAndPrintOnTheReport()
{
    MNShellFixture shell;
    MNMainWinImpl *window = windowInPrintTask(shell);
    QVERIFY(window);
    buildSmallPlan(*window->getDocument());
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getStatsPane());
    emit window->getDocument()->eventRefresh();

    windowAction(window, "m_editCopyAction")->trigger();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // While this program owns the clipboard, Qt hands back the very object that was put there, so
    // the cast can tell whether it is the program's own type. The formats are compared as a list,
    // which fixes their order too.
    QVERIFY(qobject_cast<const MNTextMimeData *>(data));
    QCOMPARE(data->formats(), (QStringList { "HTML format", "text/html", "text/plain" }));
    const QString text = data->text();
    QVERIFY(text.startsWith(QStringLiteral("Mensaro Summary Report")));
    // Three line ends in a row would be two blank lines together; one blank line between parts of
    // the report is allowed.
    QVERIFY(!text.contains(QStringLiteral("\r\n\r\n\r\n")));

    // No printer installed at all: File > Print still opens the print
    // dialog, which prints into a PDF file.
    shell.messages().clear();
    MNMainWinImpl::setPrintersInstalledTestHook([] { return false; });
    bool opened = false;
    onModalDialog<MNPrintDlgImpl>(this, [&opened](MNPrintDlgImpl *dialog) {
        opened = true;
        // Closed without printing: only the opening of the dialog is asked for here.
        dialog->reject();
    });
    windowAction(window, "m_filePrintAction")->trigger();
    QVERIFY(opened);
    QVERIFY(shell.messages().withIcons().isEmpty());
    // The hook is static, so an empty one is put back; otherwise later tests would still be told
    // that there is no printer.
    MNMainWinImpl::setPrintersInstalledTestHook({});
}

// Sets the choices and titles, saves, changes the live choices to something else, opens the file
// and compares. Titles are read from the document, while the choices are read from the bar and the
// views, which shows that opening carries them all the way to what the user sees.
void tst_ReportPanesShell::choicesAndTitlesSurviveSaveAndOpen()
{
    MNShellFixture shell;
    QTemporaryDir dir;
    MNMainWinImpl *window = shell.window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The print task shows the top pane.
    windowAction(window, "m_printTaskAction")->trigger();
    MNDocument *plan = window->getDocument();
    buildSmallPlan(*plan);
    MNTopTab *top = window->getTopPane();
    MNStatsViewFilterImpl *bar = top->getStatsFilter();
    auto *type = bar->findChild<QComboBox *>(QStringLiteral("m_reportTypeCombo"));
    type->setCurrentIndex(2);
    emit type->activated(2);
    QCOMPARE(top->getStatsView()->reportCode(), int(MNStatsView::Catering));
    MNTableChartView *chart = top->getTableChartView();
    chart->setNumColumns(3);
    chart->setByGuest(false, 1);
    chart->setShowSeatNumbers(true);
    // Together the four titles bring a size beyond the dialog's list, a negative one, a small
    // positive one and none at all, a text with a comma and an ampersand, and four different
    // colours.
    const MNHeaderFooter titles[4] = {
        headerFooter(QStringLiteral("Seating"), QStringLiteral("+7"), QColor(139, 0, 0)),
        headerFooter(QStringLiteral("A,B & C"), QStringLiteral("-2"), QColor(0, 0, 255)),
        headerFooter(QStringLiteral("Guests"), QStringLiteral("+1"), QColor(1, 2, 3)),
        headerFooter(QStringLiteral("Thanks"), QString(), QColor(9, 8, 7)),
    };
    plan->setTableChartHeader(titles[0]);
    plan->setTableChartFooter(titles[1]);
    plan->setGuestChartHeader(titles[2]);
    plan->setGuestChartFooter(titles[3]);

    const QString path = dir.filePath(QStringLiteral("party.mn"));
    QVERIFY(window->saveToFile(path));
    // Moves the report type, the columns and the name order away from what was saved. Without this
    // the checks after opening would pass on values that had merely stayed in the window.
    type->setCurrentIndex(0);
    emit type->activated(0);
    chart->setNumColumns(1);
    chart->setByGuest(true, 0);

    // Opened with the Report tab in front: the page is built once.
    top->setCurrentPage(top->getStatsPane());
    const int builds = top->getStatsView()->buildCount();
    QVERIFY(window->openPlanFile(path, false, true));
    top->setCurrentPage(top->getStatsPane());
    // Fetched again after opening, so that the checks do not go through a pointer taken for the
    // plan before it.
    plan = window->getDocument();
    QCOMPARE(top->getStatsView()->buildCount(), builds + 1);
    // Putting the saved choices back must not count as an edit, neither for the document nor for
    // the mark in the window's title.
    QVERIFY(!plan->needsSaving());
    QVERIFY(!window->isWindowModified());
    QCOMPARE(bar->reportCode(), int(MNStatsView::Catering));
    QCOMPARE(top->getStatsView()->reportCode(), int(MNStatsView::Catering));
    QCOMPARE(chart->options().columns, 3);
    QVERIFY(!chart->options().byGuest);
    QCOMPARE(chart->options().nameOrder, 1);
    QVERIFY(chart->options().showSeatNumbers);
    QCOMPARE(plan->tableChartHeader(), titles[0]);
    QCOMPARE(plan->tableChartFooter(), titles[1]);
    QCOMPARE(plan->guestChartHeader(), titles[2]);
    // An empty size is not written and comes back as "0".
    MNHeaderFooter footer = titles[3];
    footer.setSize(QStringLiteral("0"));
    QCOMPARE(plan->guestChartFooter(), footer);

    // A size beyond the list is the dialog's tenth item, and the chart's.
    MNHeaderFooterDlgImpl dialog(window, plan->tableChartHeader(), QStringLiteral("Chart Title[*]"));
    QCOMPARE(dialog.form()->m_sizeCombo->count(), 10);
    QCOMPARE(dialog.form()->m_sizeCombo->currentIndex(), 9);
    QCOMPARE(dialog.form()->m_sizeCombo->currentText(), QStringLiteral("+7"));
    top->setCurrentPage(top->getTableChartPane());
    QVERIFY(chart->html().contains(QStringLiteral("size=\"+7\"")));
}

// The same round trip for the Guest Chart, with the choices made on the bar's own controls. After
// opening, both the chart's options and the controls are checked, since the two could come apart.
void tst_ReportPanesShell::guestChartChoicesSurviveSaveAndOpen()
{
    MNShellFixture shell;
    QTemporaryDir dir;
    MNMainWinImpl *window = shell.window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    windowAction(window, "m_printTaskAction")->trigger();
    MNDocument *plan = window->getDocument();
    buildSmallPlan(*plan);
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getGuestChartPane());
    MNGuestChartViewFilterImpl *bar = top->getGuestChartFilter();
    MNGuestChartView *chart = top->getGuestChartView();
    QVERIFY(!chart->isEmptyText());
    // As the user sets them, through the bar.
    const int notAssigned = MNGuest::filterToIndex(MNGuest::FilterNotAssigned);
    bar->filterCombo()->setCurrentIndex(notAssigned);
    emit bar->filterCombo()->activated(notAssigned);
    bar->rsvpBox()->setChecked(true);
    bar->columnHeadersBox()->setChecked(false);
    bar->byCombo()->setCurrentIndex(1);
    emit bar->byCombo()->activated(1);
    bar->nameOrderCombo()->setCurrentIndex(1);
    emit bar->nameOrderCombo()->activated(1);
    bar->columnsSpinBox()->setValue(2);
    // Runs the event loop until the chart has taken over the 2 from the spin box, or fails after
    // the timeout. Saving before that could write the old number of columns.
    QTRY_COMPARE(chart->options().columns, 2);
    QVERIFY(plan->needsSaving());

    const QString path = dir.filePath(QStringLiteral("chart.mn"));
    QVERIFY(window->saveToFile(path));
    QVERIFY(window->openPlanFile(path, false, true));
    plan = window->getDocument();
    QVERIFY(!plan->needsSaving());
    const MNChartOptions &options = chart->options();
    QCOMPARE(options.guestFilter, int(MNGuest::FilterNotAssigned));
    QVERIFY(options.showRsvp);
    QVERIFY(!options.showColumnHeaders);
    QVERIFY(!options.byGuest);
    // The stored order is not the position in the combo box. With the chart not arranged by guest,
    // item 1 is kept as 4, and it has to come back as item 1 in the check further down.
    QCOMPARE(options.nameOrder, 4);
    QCOMPARE(options.columns, 2);
    QCOMPARE(bar->filterCombo()->currentIndex(), notAssigned);
    QCOMPARE(bar->byCombo()->currentIndex(), 1);
    QCOMPARE(bar->nameOrderCombo()->currentIndex(), 1);
    QVERIFY(!bar->groupBox()->isEnabled());
    QCOMPARE(bar->columnsSpinBox()->value(), 2);
}

void tst_ReportPanesShell::samplePlanAsAUserWould()
{
    MNShellFixture shell;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wedding-120.mn"));
    // Works on a copy in the temporary folder, so the sample itself stays as it is. The folder
    // comes from a macro holding a string literal, which the compiler joins with the file name.
    QVERIFY(QFile::copy(QStringLiteral(MN_SAMPLES_DIR "/wedding-120.mn"), path));
    MNMainWinImpl *window = shell.window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->openPlanFile(path, false, true));
    windowAction(window, "m_printTaskAction")->trigger();
    MNTopTab *top = window->getTopPane();

    // The Summary names the plan and counts its guests.
    top->setCurrentPage(top->getStatsPane());
    MNStatsView *report = top->getStatsView();
    const QString summary = report->shownText();
    QVERIFY(summary.contains(QStringLiteral("wedding-120.mn")));
    // Accepts a tab or a line break between the label and the number, whichever way the page's
    // table is turned into text.
    QVERIFY(summary.contains(QStringLiteral("Guests\t120")) || summary.contains(QStringLiteral("Guests\n120")));

    // The Table Chart gets a title through its dialog.
    top->setCurrentPage(top->getTableChartPane());
    MNTableChartView *chart = top->getTableChartView();
    // The handler has to be waiting before editHeaderFooter() is called, because that call runs
    // the dialog. The accepted values come back in title, and setHeader() then brings them to the
    // chart and into the plan. Item 2 of the size list is "+2".
    onModalDialog<MNHeaderFooterDlgImpl>(this, [](MNHeaderFooterDlgImpl *dialog) {
        dialog->form()->m_lineEdit->setText(QStringLiteral("Reception <seating>"));
        dialog->form()->m_sizeCombo->setCurrentIndex(2);
        dialog->form()->m_boldCheckBox->setChecked(true);
        dialog->accept();
    });
    MNHeaderFooter title = chart->header();
    QVERIFY(window->editHeaderFooter(window, title, QStringLiteral("Chart Title[*]")));
    chart->setHeader(title);
    QCOMPARE(window->getDocument()->tableChartHeader().text(), QStringLiteral("Reception <seating>"));
    QCOMPARE(window->getDocument()->tableChartHeader().size(), QStringLiteral("+2"));
    // The angle brackets have to show as typed. Put into the page's HTML as they are, "<seating>"
    // would be taken for a tag and disappear from the text.
    QVERIFY(chart->shownText().trimmed().startsWith(QStringLiteral("Reception <seating>")));
    QVERIFY(window->getDocument()->needsSaving());

    // Printed into a PDF, page by page, at the width of the page.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("chart.pdf")));
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The height allowed is that of a thousand pages, so in practice only the width limits the
    // scale. The chart is then cut into pages of the real height by pagesForScale().
    const double scale = chart->fitScale(page.width(), page.height() * 1000);
    const int pages = chart->pagesForScale(page.width(), page.height(), scale, nullptr, nullptr);
    QVERIFY(pages >= 1);
    QPainter painter(&printer);
    for (int number = 1; number <= pages; ++number) {
        // The printer starts out on its first page, so a new one is asked for only from the second
        // on; asking for it at once would leave an empty sheet in front.
        if (number > 1)
            printer.newPage();
        chart->render(page.width(), page.height(), scale, true, 0, 0, number, &painter);
    }
    // Ending the painter finishes the PDF, so the size of the file is looked at only after this.
    QVERIFY(painter.end());
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("chart.pdf"))).size() > 1000);

    // The Summary copied: tab-separated rows on the clipboard.
    top->setCurrentPage(top->getStatsPane());
    windowAction(window, "m_editCopyAction")->trigger();
    const QString copied = QApplication::clipboard()->text();
    // A tab follows each cell, the last one included: the heading has one cell and one tab, the
    // Plan row two cells and two tabs.
    QVERIFY(copied.startsWith(QStringLiteral("Mensaro Summary Report\t\r\nPlan\twedding-120.mn\t")));
    QVERIFY(copied.contains(QStringLiteral("\r\nGuests\t120\t")));
    QVERIFY(!copied.contains(QStringLiteral("\r\n\r\n\r\n")));
}

// Covers the Dashboard's two commands and then its choices through a save and an open. The
// commands depend on at least one chart being checked, so they are tried with charts first and
// then with none.
void tst_ReportPanesShell::dashboardChoicesSurviveSaveAndOpen()
{
    MNShellFixture shell;
    QTemporaryDir dir;
    MNMainWinImpl *window = shell.window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    windowAction(window, "m_printTaskAction")->trigger();
    MNDocument *plan = window->getDocument();
    buildSmallPlan(*plan);
    emit plan->eventRefresh();
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getDashboardPane());
    MNDashboardView *view = top->getDashboardView();
    MNDashboardViewFilterImpl *bar = top->getDashboardFilter();
    // Waits for the layout to give the view a size before the commands are tried.
    QTRY_VERIFY(!view->size().isEmpty());
    QVERIFY(view->canPrint());
    QVERIFY(windowAction(window, "m_filePrintAction")->isEnabled());
    QVERIFY(windowAction(window, "m_editCopyAction")->isEnabled());

    // Copy puts the pane on the clipboard as a picture.
    QApplication::clipboard()->clear();
    windowAction(window, "m_editCopyAction")->trigger();
    QVERIFY(!QApplication::clipboard()->image().isNull());

    // With no chart checked neither Print nor Copy is offered.
    const QList<QCheckBox *> boxes = bar->chartCheckBoxes();
    for (QCheckBox *box : boxes)
        box->setChecked(false);
    QVERIFY(!windowAction(window, "m_filePrintAction")->isEnabled());
    QVERIFY(!windowAction(window, "m_editCopyAction")->isEnabled());

    // Boxes 1 and 6 are the only ones on from here, which is the list of flags expected after
    // opening: true in the second and seventh place, false in the other six.
    boxes.at(1)->setChecked(true);
    boxes.at(6)->setChecked(true);
    // Only the index is set, with no activated() sent as the report's combo boxes get in the other
    // tests. The values checked after opening show that the change of index is enough here.
    bar->findChild<QComboBox *>(QStringLiteral("m_chartTypeComboBox"))->setCurrentIndex(1);
    bar->findChild<QComboBox *>(QStringLiteral("m_legendComboBox"))->setCurrentIndex(4);
    bar->findChild<QSpinBox *>(QStringLiteral("m_numColsSpinBox"))->setValue(3);
    QVERIFY(plan->needsSaving());
    const QString path = dir.filePath(QStringLiteral("party.mn"));
    QVERIFY(window->saveToFile(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    // The file is searched as raw bytes for the names of the settings. The first and last of the
    // eight chart flags, 0 and 7, stand for the whole run.
    for (const char *key : { "dashboard_chart_type", "dashboard_legend", "dashboard_num_cols",
                             "dashboard_num_charts", "dashboard_show_chart_0",
                             "dashboard_show_chart_7" })
        QVERIFY2(saved.contains(key), key);

    // Sets each choice to something other than what was saved: 0, 2 and 2 against 1, 4 and 3, and
    // all eight charts on against two. Whatever matches afterwards was read from the file.
    bar->restoreOptions(0, 2, 2, QList<bool>(8, true));
    QVERIFY(window->openPlanFile(path, false, true));
    top->setCurrentPage(top->getDashboardPane());
    plan = window->getDocument();
    QVERIFY(!plan->needsSaving());
    QCOMPARE(bar->chartType(), 1);
    QCOMPARE(bar->legend(), 4);
    QCOMPARE(bar->columns(), 3);
    QCOMPARE(bar->chartFlags(),
             QList<bool>({ false, true, false, false, false, false, true, false }));
    QCOMPARE(view->chartType(), 1);
    QCOMPARE(view->legend(), 4);
    QCOMPARE(view->columns(), 3);
    QVERIFY(view->chartViews().at(6)->isVisible());
    QVERIFY(!view->chartViews().at(0)->isVisible());
    // Charts that are off take up no cell. Chart 6 is the second one shown, after chart 1, so with
    // three columns it stands in row 0, column 1; counted with the hidden ones it would be in row
    // 2.
    QCOMPARE(view->gridCell(6), qMakePair(0, 1));
}

// A report that needs other plans is saved without them, and opening it has to point the user to
// the button that adds them. The balloon must come from the opening alone, since nothing on the
// bar is touched after it.
void tst_ReportPanesShell::openedPairsReportOffersAddPlans()
{
    MNShellFixture shell;
    QTemporaryDir dir;
    MNMainWinImpl *window = shell.window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    windowAction(window, "m_printTaskAction")->trigger();
    buildSmallPlan(*window->getDocument());
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getStatsPane());
    MNStatsViewFilterImpl *bar = top->getStatsFilter();
    auto *type = bar->findChild<QComboBox *>(QStringLiteral("m_reportTypeCombo"));
    // Saved showing "Multi-plan (pairs)" with no plans chosen, while tips were off.
    shell.settings()->setShowToolTips(false);
    type->setCurrentIndex(4);
    emit type->activated(4);
    const QString path = dir.filePath(QStringLiteral("pairs.mn"));
    QVERIFY(window->saveToFile(path));
    // With tips off, choosing the report shows no balloon. This makes sure that the one found
    // later was not left over from here.
    QVERIFY(!MNBalloonTip::isBalloonVisible());

    shell.settings()->setShowToolTips(true);
    // Stands in for the file dialog, so that the plan is opened through File > Open and its whole
    // path of code rather than by a direct call.
    MNMainWinImpl::setOpenFileDialogRunner(
            [&](QWidget *, const QString &, const QString &, QString *) { return path; });
    windowAction(window, "m_fileOpenAction")->trigger();
    QCOMPARE(bar->reportCode(), int(MNStatsView::MultiPlanPairs));
    QVERIFY(MNBalloonTip::isBalloonVisible());
    QCOMPARE(MNBalloonTip::currentBalloon()->title(), QStringLiteral("Add Plans"));
    QCOMPARE(MNBalloonTip::currentBalloon()->text(),
             QStringLiteral("Click this button to add plans."));
    // Taken down before the test ends and its window goes away.
    hideBalloonTip();
}

// Each row starts from Town, Diet, Side, Shirt. A step that begins with "Custom Fields: " is one
// visit to the dialog with one OK, however many edits it lists after the colon, separated by
// commas; the other steps are single commands. The second column gives the names expected at the
// end, in order.
void tst_ReportPanesShell::choicesFollowTheirFields_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("fieldsAfter");

    const QString fields = QStringLiteral("Custom Fields: ");
    QTest::newRow("Up") << QStringList { fields + "up Side" }
                        << QStringList { "Town", "Side", "Diet", "Shirt" };
    QTest::newRow("Down") << QStringList { fields + "down Side" }
                          << QStringList { "Town", "Diet", "Shirt", "Side" };
    QTest::newRow("another deleted") << QStringList { fields + "delete Town" }
                                     << QStringList { "Diet", "Side", "Shirt" };
    // As many fields as before, none where it was.
    QTest::newRow("one deleted and one added in one OK")
            << QStringList { fields + "delete Town, add Extra" }
            << QStringList { "Diet", "Side", "Shirt", "Extra" };
    QTest::newRow("renamed") << QStringList { fields + "rename Side to Family side" }
                             << QStringList { "Town", "Diet", "Family side", "Shirt" };
    // Ends in the starting order, so the choices have to travel with Side to its new place and
    // back again.
    QTest::newRow("Undo") << QStringList { fields + "up Side", "Undo" }
                          << QStringList { "Town", "Diet", "Side", "Shirt" };
    QTest::newRow("Redo") << QStringList { fields + "up Side", "Undo", "Redo" }
                          << QStringList { "Town", "Side", "Diet", "Shirt" };
    // The column from the file becomes a field behind the four others, which keep their places.
    QTest::newRow("Import OK") << QStringList { "Import" }
                               << QStringList { "Town", "Diet", "Side", "Shirt", "Hobby" };
    QTest::newRow("Save and open again") << QStringList { fields + "down Side", "Save and open" }
                                         << QStringList { "Town", "Diet", "Shirt", "Side" };
}

// What each tab was told to show of Side (and the report's By of Shirt)
// stays on that field, wherever the field moves and whatever it is called.
void tst_ReportPanesShell::choicesFollowTheirFields()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, fieldsAfter);

    MNShellFixture shell;
    QTemporaryDir dir;
    MNMainWinImpl *window = shell.window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    windowAction(window, "m_printTaskAction")->trigger();
    fcBuildPlan(*window->getDocument());
    MNTopTab *top = window->getTopPane();
    fcChooseSide(top);
    // %1 is the present name of Side and %2 that of Shirt; one call of arg() with two texts fills
    // in each place where they occur. The figures come from fcBuildPlan: in Blue are Bob, a Bride,
    // and Cy, a Groom, in Red only Ann, a Groom, and over the whole plan that makes Bride 1 and
    // Groom 2.
    const QString shown = QStringLiteral(
            "Table Chart: %1 | Ann Lee ( Groom )\n"
            "Guest Chart: %1 | %1 | Groom\n"
            "VDU Chart: %1 | %1 | Bride|T1, Groom|T1\n"
            "Report: %1 by %2 | Displaying '%1' by '%2' for 'All'; %2 = Blue; %1 Total; "
            "Bride 1; Groom 1; %2 = Red; %1 Total; Groom 1\n"
            "Dashboard: %1 | %1: Bride (1), Groom (2)");
    // Compared once before the steps, so that a difference found at the end belongs to the steps
    // and not to the way the choices were made.
    QCOMPARE(fcShown(top),
             shown.arg(QStringLiteral("Side"), QStringLiteral("Shirt")).split(QLatin1Char('\n')));

    // Set ahead of the steps, because a message that comes up during one of them is answered while
    // the step is still running.
    shell.messages().answerWith(QStringLiteral("Continue"));
    for (const QString &step : std::as_const(steps)) {
        if (step.startsWith(QLatin1String("Custom Fields: "))) {
            fcEditFields(this, window,
                         step.section(QStringLiteral(": "), 1).split(QStringLiteral(", ")));
        } else if (step == QLatin1String("Undo")) {
            windowAction(window, "m_editUndoAction")->trigger();
        } else if (step == QLatin1String("Redo")) {
            windowAction(window, "m_editRedoAction")->trigger();
        } else if (step == QLatin1String("Import")) {
            fcImport(this, shell, dir.filePath(QStringLiteral("more.csv")));
        } else {
            // Takes any step not named above, so a misspelt one would save and open the plan.
            // Restoring the choices must leave the opened plan without unsaved changes.
            const QString path = dir.filePath(QStringLiteral("fields.mn"));
            QVERIFY(window->saveToFile(path));
            QVERIFY(window->openPlanFile(path, false, true));
            QVERIFY(!window->getDocument()->needsSaving());
        }
    }
    QCOMPARE(fcFieldNames(window->getDocument()), fieldsAfter);
    // contains() compares whole names, so "Family side" does not pass for "Side". Only the row
    // with the renaming takes the second branch.
    const QString side = fieldsAfter.contains(QStringLiteral("Side")) ? QStringLiteral("Side")
                                                                      : QStringLiteral("Family side");
    QCOMPARE(fcShown(top), shown.arg(side, QStringLiteral("Shirt")).split(QLatin1Char('\n')));
}

// The moc include has to be here because the class with Q_OBJECT is declared in a .cpp file. The
// members defined below it still belong to the class; the main function and the moc code need only
// its declaration.
MN_TEST_MAIN(tst_ReportPanesShell)
#include "tst_reportpanesshell.moc"

void tst_ReportPanesShell::chartFollowsABurstOfUndo_data()
{
    QTest::addColumn<bool>("byTable");
    QTest::newRow("Table chart") << true;
    QTest::newRow("Guest chart") << false;
}

// Undo pressed three times while the window was busy (a held Ctrl+Z): the
// chart in front is built once, when the window is free, and shows the plan
// as it was before the three changes; Copy right after a Redo copies the
// chart of the plan redone.
void tst_ReportPanesShell::chartFollowsABurstOfUndo()
{
    QFETCH(bool, byTable);
    MNShellFixture shell;
    MNMainWinImpl *window = windowInPrintTask(shell);
    QVERIFY(window);
    MNDocument *plan = window->getDocument();
    const MNPlanFixture fixture = buildSmallPlan(*plan);
    // Forgets what building the plan left in the history, so the three edits below are the only
    // steps Undo can take back.
    window->resetHistory();
    MNTopTab *top = window->getTopPane();
    // The casts to the shared base class are needed because the two branches of the conditional
    // must have one common type.
    MNTextView *chart = byTable ? static_cast<MNTextView *>(top->getTableChartView())
                                : static_cast<MNTextView *>(top->getGuestChartView());
    if (byTable)
        top->setCurrentPage(top->getTableChartPane());
    else
        top->setCurrentPage(top->getGuestChartPane());
    // Makes the chart depend on the notes, which are what the edits change. Without it Undo would
    // alter nothing on the page; the next test relies on just that.
    chart->setShowNotes(true);
    QCoreApplication::processEvents();
    const QString before = chart->shownText();
    // Ann Smith sits at Table 1; each step replaces the plan's guests.
    const QString annId = fixture.guests.at(0)->id();
    // Looks the guest up by id at each use. A pointer kept from before an edit or an Undo could
    // belong to a guest that has since been replaced.
    const auto ann = [plan, &annId] { return plan->guestWithId(annId); };
    QVERIFY(before.contains(QStringLiteral("Ann")));
    QVERIFY(!before.contains(QStringLiteral("Vegan")));

    for (const char *notes : { "Vegan", "Late", "Gift" }) {
        // The checkpoint comes before the change, since it marks the state Undo goes back to.
        // Three rounds give three steps, from no notes through "Vegan" and "Late" to "Gift".
        window->addUndoCheckpoint(QStringLiteral("Edit guest"));
        plan->setGuestNotes(ann(), QLatin1String(notes));
        window->settlePlanChanges();
    }
    QCoreApplication::processEvents();
    QVERIFY(chart->shownText().contains(QStringLiteral("Gift")));

    QAction *undo = windowAction(window, "m_editUndoAction");
    QAction *print = windowAction(window, "m_filePrintAction");
    QAction *copy = windowAction(window, "m_editCopyAction");
    const int builds = chart->buildCount();
    // No events are handled between the three, so the number of builds has to stay the same until
    // processEvents() below, and then rise by one for all three together.
    for (int i = 0; i < 3; ++i)
        undo->trigger();
    QCOMPARE(chart->buildCount(), builds);
    QCoreApplication::processEvents();
    QCOMPARE(chart->buildCount(), builds + 1);
    QCOMPARE(ann()->notes(), QString());
    QCOMPARE(chart->shownText(), before);
    QVERIFY(print->isEnabled());
    QCOMPARE(print->text(),
             byTable ? QStringLiteral("&Print Table chart...") : QStringLiteral("&Print Guest chart..."));
    QVERIFY(copy->isEnabled());

    // Copied before the window was free to rebuild the chart.
    windowAction(window, "m_editRedoAction")->trigger();
    // No events have been handled since the Redo, so Copy itself has to bring the chart up to
    // date. The first Redo brings back "Vegan", the first of the three edits.
    copy->trigger();
    const QString copied = QApplication::clipboard()->mimeData()->text();
    QVERIFY2(copied.contains(QStringLiteral("Vegan")), qPrintable(copied));
    QCoreApplication::processEvents();
    QVERIFY(chart->shownText().contains(QStringLiteral("Vegan")));
    // One build for the three Undos and one for the Redo with its Copy. Handling the events
    // afterwards must not build the same chart again.
    QCOMPARE(chart->buildCount(), builds + 2);
    QVERIFY(shell.messages().texts().isEmpty());
}

// Undo of a change the chart does not show leaves the page as the user
// left it: scrolled down, a name selected; one it shows is rebuilt where
// the user scrolled.
void tst_ReportPanesShell::chartKeepsItsPlaceThroughUndo()
{
    MNShellFixture shell;
    MNMainWinImpl *window = windowInPrintTask(shell);
    QVERIFY(window);
    MNDocument *plan = window->getDocument();
    // Enough guests to make the chart taller than its window. The numbers are padded to three
    // digits, Guest000 to Guest119, so sorting them as text keeps them in the order of the
    // numbers.
    for (int i = 0; i < 120; ++i)
        MNPlanBuilder(*plan).guest(QStringLiteral("Guest%1").arg(i, 3, 10, QLatin1Char('0')),
                                   QStringLiteral("Lee")).add();
    window->resetHistory();
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getGuestChartPane());
    MNGuestChartView *chart = top->getGuestChartView();
    QCoreApplication::processEvents();
    QScrollBar *bar = chart->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum() / 2);
    // The chart's column of names is drawn as one piece of the text.
    QVERIFY(chart->find(QString(QChar(QChar::ObjectReplacementCharacter))));
    // Read after the search, because find() selects what it found and may scroll the page to show
    // it.
    const int scrolled = bar->value();
    QVERIFY(scrolled > 0);
    const QTextCursor selected = chart->textCursor();
    // Goes through the chart's own copying, which turns the drawn column back into names; the
    // selected text alone is just the placeholder character.
    const auto selectionCopied = [chart] {
        chart->copySelection();
        return QApplication::clipboard()->mimeData()->text();
    };
    QVERIFY(selectionCopied().contains(QStringLiteral("Guest060")));
    const QString shown = chart->shownText();

    window->addUndoCheckpoint(QStringLiteral("Edit guest"));
    plan->setGuestNotes(plan->guests().first(), QStringLiteral("Vegan"));
    window->settlePlanChanges();
    QCoreApplication::processEvents();
    windowAction(window, "m_editUndoAction")->trigger();
    QCoreApplication::processEvents();
    // Shows that the Undo did take place. Without this, the checks that the page stayed the same
    // would also pass if nothing had happened.
    QCOMPARE(plan->guests().first()->notes(), QString());
    QCOMPARE(chart->shownText(), shown);
    QCOMPARE(bar->value(), scrolled);
    QCOMPARE(chart->textCursor().selectionStart(), selected.selectionStart());
    QCOMPARE(chart->textCursor().selectionEnd(), selected.selectionEnd());
    QVERIFY(selectionCopied().contains(QStringLiteral("Guest060")));

    chart->setShowNotes(true);
    QCoreApplication::processEvents();
    // Showing the notes changes the page, so it is scrolled back to the same value before the
    // second half begins.
    bar->setValue(scrolled);
    window->addUndoCheckpoint(QStringLiteral("Edit guest"));
    plan->setGuestNotes(plan->guests().last(), QStringLiteral("Vegan"));
    window->settlePlanChanges();
    QCoreApplication::processEvents();
    QVERIFY(chart->shownText().contains(QStringLiteral("Vegan")));
    // Set once more right before the Undo, so that the last check measures only what the Undo does
    // to the position and not what the edit did.
    bar->setValue(scrolled);
    windowAction(window, "m_editUndoAction")->trigger();
    QCoreApplication::processEvents();
    QVERIFY(!chart->shownText().contains(QStringLiteral("Vegan")));
    QCOMPARE(bar->value(), scrolled);
}

// A page drawn as grid rows (the Catering report) is left as it stands by an
// Undo of what it does not show, and rebuilt, where the user scrolled, by one
// of what it shows.
void tst_ReportPanesShell::gridPageKeepsItsPlaceThroughUndo()
{
    MNShellFixture shell;
    MNMainWinImpl *window = windowInPrintTask(shell);
    QVERIFY(window);
    MNDocument *plan = window->getDocument();
    MNPlanBuilder builder(*plan);
    MNTable *table = builder.table(QStringLiteral("T"), 80).add();
    for (int i = 0; i < 80; ++i) {
        // Guests with an even number get Soup and those with an odd one Fish, 40 of each, so the
        // report has two meals to list. Guest i takes seat i.
        MNGuest *guest = builder.guest(QStringLiteral("Guest%1").arg(i, 3, 10, QLatin1Char('0')))
                                 .meal(i % 2 ? QStringLiteral("Fish") : QStringLiteral("Soup"))
                                 .add();
        plan->assignGuest(guest, table, i, false, false);
    }
    window->resetHistory();
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getStatsPane());
    MNStatsView *report = top->getStatsView();
    // Changes only the kind of report; the field, the filter and the grouping are handed back as
    // they stand.
    report->setReport(MNStatsView::Catering, report->displayProperty(), report->guestFilter(),
                      report->groupBy());
    QCoreApplication::processEvents();
    QScrollBar *bar = report->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    const QString shown = report->shownText();
    QVERIFY(shown.contains(QStringLiteral("Guest040")));
    // Tells a page left alone from one rebuilt with the same content. The text and the scroll
    // position are equal in both cases, so only the number of these signals shows the difference.
    QSignalSpy replaced(report, &QTextEdit::textChanged);

    // Makes one change as a single step in the history, lets the page settle, then undoes it. The
    // scroll position is set and the signals are cleared after the change has been shown, so what
    // is counted later belongs to the Undo alone.
    const auto undoOf = [&](const QString &what, const std::function<void()> &change) {
        window->addUndoCheckpoint(what);
        change();
        window->settlePlanChanges();
        QCoreApplication::processEvents();
        // Only for "Unassign" does the page have to differ from the start; with another label the
        // second half of the condition is true and the check passes.
        QVERIFY(report->shownText() != shown || what != QStringLiteral("Unassign"));
        bar->setValue(scrolled);
        replaced.clear();
        windowAction(window, "m_editUndoAction")->trigger();
        QCoreApplication::processEvents();
    };
    undoOf(QStringLiteral("Edit guest"), [plan] {
        plan->setGuestNotes(plan->guests().first(), QStringLiteral("Vegan"));
    });
    // The notes are gone, so the Undo was carried out; the count of 0 then means that the page was
    // left standing.
    QCOMPARE(plan->guests().first()->notes(), QString());
    QCOMPARE(replaced.count(), 0);
    QCOMPARE(report->shownText(), shown);
    QCOMPARE(bar->value(), scrolled);

    undoOf(QStringLiteral("Unassign"), [plan] {
        // Takes the last guest off the table, which the Catering page does show. Its Undo has to
        // bring the same text back through a rebuild.
        plan->unassignGuest(plan->guests().last(), true, true);
    });
    QVERIFY(replaced.count() > 0);
    QCOMPARE(report->shownText(), shown);
    QCOMPARE(bar->value(), scrolled);
}
