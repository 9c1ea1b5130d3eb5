// The colours and fonts dialog: defaults, the preview's own small plan,
// Apply as one undo step only when the look changed, the Selected warning,
// and the automatic seat font size that never touches the live plan.
#include "mnappearanceshell.h"
#include "mncoloursandfontsdlgimpl.h"
#include "mndocument.h"
#include "mnfiles.h"
#include "mnfloorplangraphicsscene.h"
#include "mngetstringdlgimpl.h"
#include "mngradientwidgetimpl.h"
#include "mnkorvelgraphicsscene.h"
#include "mnmessages.h"
#include "mnmodaldialog.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnseatdisplay.h"
#include "mnsharedwidgets.h"
#include "mnshellfixture.h"
#include "mnsignallog.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mnsampletheme.h"
#include "mnthemes.h"
#include "mnusersettings.h"
#include "mnvisualizationdlgimpl.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

// Drives the colours and fonts dialog over plans built in memory and checks what reaches its
// controls, its preview plan, the live plan and the themes file. Most data rows pick the view by a
// mode number, and several tests hand the dialog a live scene whose seat display it follows.
// Questions and warnings end up in a message log that is renewed for each row, while modal prompts
// are answered by handlers set up before the call that opens them. The theme tests work in a test
// home and often open a second dialog, so that what they check has been read back from disk.
class tst_ColoursAndFontsDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void defaults();
    void modesShowTheirControls_data();
    void modesShowTheirControls();
    void previewRoom_data();
    void previewRoom();
    void previewHoldsOnlyTheLook();
    void applyTakesOneUndoStep_data();
    void applyTakesOneUndoStep();
    void selectedLikeTheRoomWarns();
    void autoSizeLeavesThePlanClean_data();
    void autoSizeLeavesThePlanClean();
    void savedThemeNames_data();
    void savedThemeNames();
    void themeProblemsAreSaid();
    void saveNeverPassesWhatIsRead_data();
    void saveNeverPassesWhatIsRead();
    void texturedThemeComesBackWhole();
    void refusedMergeIsSaidOnce_data();
    void refusedMergeIsSaidOnce();
    void visualizationOpensOnTheShownProperty_data();
    void visualizationOpensOnTheShownProperty();

private:
    // Held by pointer so that init() can destroy one log before it builds the next; two must not
    // overlap.
    std::unique_ptr<MNMessageLog> m_messages;
};

namespace {

// Reads the colour a button shows, not the plan's. The name must be that of a colour button in the
// dialog, as the result of the search is used at once.
QColor coloursOf(QWidget *dialog, const char *name)
{
    return dialog->findChild<MNColourButton *>(QLatin1String(name))->colour();
}

// Gives the widget itself, so tests can both read its gradient and set a new one as a user would.
// It is null if the dialog has no gradient widget of that name.
MNGradientWidgetImpl *coloursFillOf(QWidget *dialog, const char *name)
{
    return dialog->findChild<MNGradientWidgetImpl *>(QLatin1String(name));
}

// A plan of tables with seated guests.
void coloursSeatedPlan(MNDocument &doc, int tables, int seats)
{
    // Tables stand 400 apart in rows of ten, so none lies on another: table 12 gets x = 300 + 400
    // * 2 = 1100 and y = 300 + 400 * 1 = 700. Each seat gets a guest of its own, the first name
    // numbered by seat and the last name by table.
    for (int t = 0; t < tables; ++t) {
        MNTable *table = MNTableBuilder(doc, QStringLiteral("T%1").arg(t), seats)
                                 .at(300 + 400 * (t % 10), 300 + 400 * (t / 10))
                                 .add();
        for (int s = 0; s < seats; ++s) {
            MNGuest *guest = MNGuestBuilder(doc, QStringLiteral("Firstname%1").arg(s),
                                            QStringLiteral("Lastname%1").arg(t))
                                     .add();
            doc.assignGuest(guest, table, s, false, false);
        }
    }
    // Has to come last: tests that look at needsSaving() afterwards must see what the dialog did,
    // not the building of the plan.
    markPlanSaved(&doc);
}

// The log's lines that tell of a merge of the delivered themes tried and
// refused, counted while it lives.
class ColoursMergeAttemptLog
{
public:
    // Counting starts at zero for each log. The handler installed before is kept twice: in the
    // object to be put back at the end, and in a static for handle(), which has no object to ask.
    ColoursMergeAttemptLog()
    {
        s_count = 0;
        m_previous = qInstallMessageHandler(&ColoursMergeAttemptLog::handle);
        s_previous = m_previous;
    }
    // Puts back the handler found at the start, so logs have to end in the reverse order of their
    // making. The tests give each one a block of its own for this.
    ~ColoursMergeAttemptLog() { qInstallMessageHandler(m_previous); }
    ColoursMergeAttemptLog(const ColoursMergeAttemptLog &) = delete;
    ColoursMergeAttemptLog &operator=(const ColoursMergeAttemptLog &) = delete;
    int count() const { return s_count; }

private:
    // Qt takes a plain function as message handler, so this is static and counts in static fields.
    // Two logs alive at once would share one count. A line that matches is counted and still
    // passed on, so whatever listened before goes on hearing everything.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (text.startsWith(QLatin1String("Unable to write themes to"))
            || text.startsWith(QLatin1String("Unable to read themes from")))
            ++s_count;
        if (s_previous)
            s_previous(type, context, text);
    }
    static inline int s_count = 0;
    static inline QtMessageHandler s_previous = nullptr;
    QtMessageHandler m_previous = nullptr;
};

// Makes the folder first, as a new test home need not have it, and replaces the whole content of
// the file. A failing check ends this helper but not the test that called it; the test is marked
// as failed and runs on.
void coloursWriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened reads as empty, the same as a file with nothing in it.
QByteArray coloursReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file changed a minute after it was last looked at, as a new program's
// file or an edit would be.
void coloursTouch(const QString &path)
{
    // Opened for reading and writing, because opening for writing alone would empty the file. The
    // content must stay; just the time is to change.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // A whole minute ahead, so the new time differs from the present one even where a file system
    // stores times coarsely.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                             QFileDevice::FileModificationTime));
}

} // namespace

// Qt Test calls this before every test function and again before each data row, so texts and
// prepared answers from one row do not reach the next.
void tst_ColoursAndFontsDlg::init()
{
    // The old log unhooks itself as it goes, so it must go first.
    m_messages.reset();
    m_messages = std::make_unique<MNMessageLog>();
}

void tst_ColoursAndFontsDlg::defaults()
{
    MNDocument doc;
    doc.setFloorPlanSeatsEdgeColour(QColor(1, 2, 3));
    MNColoursAndFontsDlgImpl dialog(nullptr, &doc, 3, QString());
    dialog.setDefault();
    QCOMPARE(dialog.tableFont().pointSize(), 28);
    QCOMPARE(dialog.seatFont().pointSize(), 16);
    QCOMPARE(dialog.legendFont().pointSize(), 18);
    QVERIFY(coloursFillOf(&dialog, "m_tablesGradientWidget")->gradient()
            == MNGradient(Qt::white, QColor(234, 234, 234), 0));
    QCOMPARE(coloursOf(&dialog, "m_seatEdgeColourButton"), QColor(214, 165, 90));
    QCOMPARE(coloursOf(&dialog, "m_outsideColourButton"), QColor(204, 204, 204));
    QCOMPARE(coloursOf(&dialog, "m_legendTextColourButton"), QColor(Qt::black));
    QCOMPARE(coloursOf(&dialog, "m_selectedColourButton"), MNDocument::highlightColour());
    // Putting the defaults into the controls counts as a change still to be applied. Opening the
    // dialog alone does not, which previewHoldsOnlyTheLook() checks.
    QVERIFY(dialog.isModified());
    QCOMPARE(dialog.helpPage(), QStringLiteral("Fonts_and_colours_window.htm"));
}

void tst_ColoursAndFontsDlg::modesShowTheirControls_data()
{
    // The mode numbers used throughout: 0 is the floor plan, 1 the table chart, 2 the guest chart
    // and 3 the table plan.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");

    QTest::newRow("floor plan") << 0
                                << QStringList{"m_outsideColourButton", "m_seatAutoSizeButton"}
                                << QStringList{"m_legendFontButton", "m_textFontButton",
                                               "m_chartBackgroundColourButton"};
    QTest::newRow("table chart") << 1
                                 << QStringList{"m_chartBackgroundColourButton", "m_textFontButton"}
                                 << QStringList{"m_tableFontButton", "m_vizButton",
                                                "m_selectedColourButton"};
    QTest::newRow("table plan") << 3 << QStringList{"m_legendFontButton", "m_insideGradientWidget"}
                                << QStringList{"m_outsideColourButton", "m_textFontButton"};
}

void tst_ColoursAndFontsDlg::modesShowTheirControls()
{
    QFETCH(int, mode);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    MNDocument doc;
    MNColoursAndFontsDlgImpl dialog(nullptr, &doc, mode, QString());
    // A widget is visible only when its window is shown too. Without this call each "shown" check
    // would fail and each "hidden" one would pass whatever the mode.
    dialog.show();
    for (const QString &name : shown)
        QVERIFY2(dialog.findChild<QWidget *>(name)->isVisible(), qPrintable(name));
    for (const QString &name : hidden)
        QVERIFY2(!dialog.findChild<QWidget *>(name)->isVisible(), qPrintable(name));
}

void tst_ColoursAndFontsDlg::previewRoom_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("display");
    QTest::addColumn<double>("room");

    // The expected room follows the seat display: the two displays of names alone get a room of 7
    // by 7, circle and name a smaller one of 4.5 by 4.5.
    QTest::newRow("floor plan, radial names") << 0 << int(MNSeatDisplay::NameOnlyRadial) << 7.0;
    QTest::newRow("table plan, banquet names") << 3 << int(MNSeatDisplay::NameOnlyBanquet) << 7.0;
    QTest::newRow("table plan, circle and name") << 3 << int(MNSeatDisplay::CircularName) << 4.5;
}

void tst_ColoursAndFontsDlg::previewRoom()
{
    QFETCH(int, mode);
    QFETCH(int, display);
    QFETCH(double, room);
    MNDocument doc;
    // The scene supplies the seat display that the dialog takes over for its preview. It is
    // declared before the dialog and so outlives it, as the dialog is handed a bare pointer.
    std::unique_ptr<MNGraphicsScene> live;
    if (mode == 0)
        live = std::make_unique<MNFloorPlanGraphicsScene>(nullptr, &doc);
    else
        live = std::make_unique<MNKorvelGraphicsScene>(nullptr, &doc);
    live->setSeatDisplay(MNSeatDisplay::Enum(display));
    MNColoursAndFontsDlgImpl dialog(nullptr, &doc, mode, QString(), live.get());
    QCOMPARE(dialog.previewPlan()->dimensions(0).roomWidth, room);
    QCOMPARE(dialog.previewPlan()->dimensions(0).roomLength, room);
}

void tst_ColoursAndFontsDlg::previewHoldsOnlyTheLook()
{
    MNDocument doc;
    // 200 guests at 20 tables, far from the preview's one table of 8, so a preview that copied the
    // live plan could not pass the counts below.
    coloursSeatedPlan(doc, 20, 10);
    doc.setFloorPlanTableTextColour(QColor(7, 8, 9));
    // Marked as saved once more after the colour is set, so that the needsSaving() check further
    // down speaks for the opening of the dialog alone.
    markPlanSaved(&doc);
    MNColoursAndFontsDlgImpl dialog(nullptr, &doc, 0, QString());
    MNDocument *preview = dialog.previewPlan();
    QCOMPARE(preview->tableCount(), 1);
    QCOMPARE(preview->guestCount(), 8);
    QCOMPARE(preview->assignedGuestCount(), 8);
    QCOMPARE(preview->floorPlanTableTextColour(), QColor(7, 8, 9));
    QVERIFY(!doc.needsSaving());
    QVERIFY(!dialog.isModified());
}

void tst_ColoursAndFontsDlg::applyTakesOneUndoStep_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("change");

    QTest::newRow("floor plan changed") << 0 << true;
    QTest::newRow("floor plan unchanged") << 0 << false;
    QTest::newRow("table plan changed") << 3 << true;
    QTest::newRow("guest chart changed") << 2 << true;
    QTest::newRow("guest chart unchanged") << 2 << false;
}

void tst_ColoursAndFontsDlg::applyTakesOneUndoStep()
{
    QFETCH(int, mode);
    QFETCH(bool, change);
    MNDocument doc;
    markPlanSaved(&doc);
    MNAppearanceShell shell(&doc);
    // Counts the document's refresh signals from here on. It is attached before the dialog is
    // made, so a refresh sent by the mere opening would be counted too and break the expected
    // total of one.
    MNSignalLog refreshes(&doc, MNSignalLog::Labels{{"eventRefresh", "refresh"}});
    // Kept for the table plan row: the defaults loaded there must not spill over into the floor
    // plan's colours.
    const QColor outsideBefore = doc.floorPlanOutsideColour();
    MNColoursAndFontsDlgImpl dialog(nullptr, &doc, mode, QString());
    if (change)
        dialog.setDefault();
    // After the defaults one colour is set to a value chosen here, so the plan is sure to change
    // and the checks at the end know what to look for. The guest chart has its own text colour and
    // no table edge, hence the two branches.
    if (change && mode != 2) {
        auto *edge = dialog.findChild<MNColourButton *>(QStringLiteral("m_tableEdgeColourButton"));
        // palette() is handed back as a constant reference and copied here, so the changed copy
        // must be set again to take effect. The colour goes into the button's background role for
        // all colour groups, so it holds whether the button is active, inactive or disabled.
        QPalette pal = edge->palette();
        pal.setColor(QPalette::All, edge->backgroundRole(), QColor(1, 2, 3));
        edge->setPalette(pal);
    } else if (change) {
        auto *text = dialog.findChild<MNColourButton *>(QStringLiteral("m_chartTextColourButton"));
        QPalette pal = text->palette();
        pal.setColor(QPalette::All, text->backgroundRole(), QColor(4, 5, 6));
        text->setPalette(pal);
    }
    QVERIFY(dialog.apply());
    // The step is taken through the shell, so its list shows both how many there were and their
    // label. Applying an unchanged look must leave the list empty.
    QCOMPARE(shell.checkpoints,
             change ? QStringList("Change colours and fonts") : QStringList());
    // One refresh is expected in each row, changed or not. What depends on a real change is the
    // undo step and the mark that the plan needs saving.
    QCOMPARE(refreshes.count(QStringLiteral("refresh")), 1);
    QCOMPARE(doc.needsSaving(), change);
    // Applying makes the shown look the starting point for the next comparison, so the dialog
    // counts as unmodified even though it is still open.
    QVERIFY(!dialog.isModified());
    if (change && mode == 0)
        QCOMPARE(doc.floorPlanTablesEdgeColour(), QColor(1, 2, 3));
    if (change && mode == 3) {
        // Table plan and floor plan keep separate colours: the edge colour lands in the table
        // plan's set, while the floor plan's outside colour stays as it was before.
        QCOMPARE(doc.korvelTablesEdgeColour(), QColor(1, 2, 3));
        QCOMPARE(doc.floorPlanOutsideColour(), outsideBefore);
    }
    if (change && mode == 2)
        QCOMPARE(doc.guestChartTextColour(), QColor(4, 5, 6));
}

void tst_ColoursAndFontsDlg::selectedLikeTheRoomWarns()
{
    MNDocument doc;
    MNAppearanceShell shell(&doc);
    MNColoursAndFontsDlgImpl dialog(nullptr, &doc, 0, QString());
    const QColor selected = coloursOf(&dialog, "m_selectedColourButton");
    // A gradient made from one colour is a solid fill, here the very colour used to mark what is
    // selected.
    coloursFillOf(&dialog, "m_insideGradientWidget")->setGradient(MNGradient(selected));
    // The answer has to be prepared before apply(), which asks its question while it runs. Cancel
    // makes apply() return false, and no undo step may have been taken by then.
    m_messages->answerWith(QStringLiteral("Cancel"));
    QVERIFY(!dialog.apply());
    QCOMPARE(m_messages->texts(),
             QStringList("The 'Selected' colour and the 'Drawing area/Inside' colours are the "
                         "same. This could be very confusing. Are you sure you want to do this?"));
    QVERIFY(shell.checkpoints.isEmpty());
    // The selected colour was the highlight, so the room goes back to white.
    QVERIFY(coloursFillOf(&dialog, "m_insideGradientWidget")->gradient()
            == MNGradient(QColor(Qt::white)));

    // A gradient with the same colour at one end is no solid fill.
    m_messages->clear();
    coloursFillOf(&dialog, "m_insideGradientWidget")
            ->setGradient(MNGradient(selected, QColor(Qt::white), 0));
    // No answer is prepared this time, as no question should come: just one end of the gradient
    // matches the selected colour.
    QVERIFY(dialog.apply());
    QVERIFY(m_messages->texts().isEmpty());
}

void tst_ColoursAndFontsDlg::autoSizeLeavesThePlanClean_data()
{
    QTest::addColumn<int>("mode");

    QTest::newRow("floor plan") << 0;
    QTest::newRow("table plan") << 3;
}

void tst_ColoursAndFontsDlg::autoSizeLeavesThePlanClean()
{
    QFETCH(int, mode);
    MNDocument doc;
    coloursSeatedPlan(doc, 3, 8);
    std::unique_ptr<MNGraphicsScene> live;
    if (mode == 0) {
        live = std::make_unique<MNFloorPlanGraphicsScene>(nullptr, &doc);
    } else {
        auto korvel = std::make_unique<MNKorvelGraphicsScene>(nullptr, &doc);
        // Set while the pointer still has the table plan's own type; afterwards the scene is
        // reached through the base class that both modes share.
        korvel->setCurrentTable(1);
        live = std::move(korvel);
    }
    live->setSeatDisplay(MNSeatDisplay::CircularName);
    // Refreshed after the seat display is chosen, so the scene handed to the dialog is up to date
    // with the plan and the display before the dialog measures anything by it.
    live->updateOnRefresh();
    // Both fonts are noted in both modes, so a size written to the wrong view's font would show up
    // as well.
    const QFont floorFont = doc.floorPlanSeatFont();
    const QFont tableFont = doc.korvelSeatFont();
    MNColoursAndFontsDlgImpl dialog(nullptr, &doc, mode, QString(), live.get());
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("m_seatAutoSizeButton"))->isEnabled());
    dialog.autoSizeSeatsFont();
    // A QFont sized in points gives -1 as its pixel size, so a value above zero shows that the
    // automatic size was really set, and set in pixels. The upper bound checked is 100.
    QVERIFY(dialog.seatFont().pixelSize() > 0);
    QVERIFY(dialog.seatFont().pixelSize() <= 100);
    QVERIFY(dialog.isModified());
    // The new size lives in the dialog until it is applied: the dialog is modified, the plan's
    // fonts and its saved state are not.
    QCOMPARE(doc.floorPlanSeatFont(), floorFont);
    QCOMPARE(doc.korvelSeatFont(), tableFont);
    QVERIFY(!doc.needsSaving());

    // Nothing seated: the button is off.
    MNDocument empty;
    MNColoursAndFontsDlgImpl none(nullptr, &empty, mode, QString());
    QVERIFY(!none.findChild<QPushButton *>(QStringLiteral("m_seatAutoSizeButton"))->isEnabled());
}

void tst_ColoursAndFontsDlg::savedThemeNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("listed");

    // Rows that expect no question have an empty answer. The names are expected in sorted order,
    // so "Dawn" stands before "Night" although it was saved later.
    QTest::newRow("new name") << "Dawn" << "" << QStringList() << QStringList{"Dawn", "Night"};
    // A caret ends the name in a theme's line, so a name made of carets alone leaves nothing to
    // store and is refused.
    QTest::newRow("only carets") << "^^" << "" << QStringList("Invalid theme name")
                                 << QStringList{"Night"};
    QTest::newRow("same name, other case, kept")
            << "NIGHT" << "Cancel" << QStringList("Overwrite theme 'NIGHT'?")
            << QStringList{"Night"};
    // Names match whatever their case, and overwriting takes the new spelling: the list ends with
    // "night" alone, not with both.
    QTest::newRow("same name, overwritten")
            << "night" << "Overwrite" << QStringList("Overwrite theme 'night'?")
            << QStringList{"night"};
}

void tst_ColoursAndFontsDlg::savedThemeNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, listed);
    MNTestHome home;
    MNDocument doc;
    MNColoursAndFontsDlgImpl dialog(nullptr, &doc, 0, QString());
    // The first theme, saved without questions.
    onModalDialog<MNGetStringDlgImpl>(this, [](MNGetStringDlgImpl *prompt) {
        prompt->findChild<QLineEdit *>()->setText(QStringLiteral("Night"));
        prompt->accept();
    });
    dialog.saveTheme();
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("m_themeListBox"));
    QCOMPARE(list->count(), 1);

    m_messages->answerWith(answer);
    onModalDialog<MNGetStringDlgImpl>(this, [typed](MNGetStringDlgImpl *prompt) {
        prompt->findChild<QLineEdit *>()->setText(typed);
        prompt->accept();
    });
    dialog.saveTheme();
    QCOMPARE(m_messages->texts(), messages);
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    // Read from the same dialog that saved, so the list must have followed the save without being
    // opened again.
    QCOMPARE(names, listed);
    QFile file(MNThemeLibrary::standard().userFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Each theme takes one line ending in CR LF, so the number of line ends must match the list.
    // An overwritten theme that left its old line behind would give 2 instead of 1.
    QCOMPARE(file.readAll().count("\r\n"), listed.size());
}

void tst_ColoursAndFontsDlg::themeProblemsAreSaid()
{
    // The user's themes: one whose table fill is a texture of 20000 x 20000
    // pixels (its header says so; no one could decode it), and one whose
    // name is longer than any typed.
    MNTestHome home;
    MNTheme night;
    night.name = QStringLiteral("Night");
    night.seatsFill = MNGradient(Qt::white, QColor(229, 220, 184), 0);
    night.insideFill = MNGradient(Qt::white, Qt::white, 0);
    for (QColor *colour : { &night.tablesEdgeColour, &night.seatsEdgeColour, &night.outsideColour,
                            &night.seatsTextColour, &night.tableTextColour, &night.selectedColour })
        *colour = QColor(10, 20, 30);
    // A small real picture comes first, so that themeLine() writes a complete, well-formed line.
    // Its picture data is exchanged afterwards.
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.fill(QColor(9, 8, 7));
    night.tablesFill = MNGradient(
            MNPixmap(QPixmap::fromImage(tile), QStringLiteral("t"), QStringLiteral("PNG")), 1.0,
            false);
    QString line = MNThemes::themeLine(night);
    // The name ends at the caret, the values are parted by commas and the parts of a fill by
    // slashes. Value 7 is the tables' fill and its part 1 the picture in hex. These positions
    // follow the layout themeLine() writes and must be changed along with it.
    const QString tileHex =
            line.split(QLatin1Char('^')).at(1).split(QLatin1Char(',')).at(7).split(QLatin1Char('/')).at(1);
    const QByteArray png = pngHeaderOnly(20000, 20000);
    line.replace(tileHex, QString::fromLatin1(png.toHex()));
    const QString longName(MNThemeLibrary::MaxNameLength + 1, QLatin1Char('n'));
    const QString path = MNThemeLibrary::standard().userFile();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The second line takes everything from the caret on from the first, so the two themes differ
    // in name alone and the length of the name is the one reason to leave it out.
    file.write((line + "\r\n" + longName + line.mid(line.indexOf(QLatin1Char('^'))) + "\r\n")
                       .toUtf8());
    // Closed here so that all of it is on disk before the dialog reads the file.
    file.close();

    MNDocument doc;
    MNColoursAndFontsDlgImpl dialog(nullptr, &doc, 0, QString());
    // Opening reports just the theme with the overlong name, which is left out. The one with the
    // huge texture is still listed, and its problem is told when it is loaded.
    QCOMPARE(m_messages->texts().size(), 1);
    QVERIFY2(m_messages->texts().constFirst().startsWith("1 theme(s) of"),
             qPrintable(m_messages->texts().constFirst()));
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("m_themeListBox"));
    QCOMPARE(list->count(), 1);
    m_messages->clear();
    list->setCurrentRow(0);
    auto *load = dialog.findChild<QAbstractButton *>(QStringLiteral("m_loadThemeButton"));
    QVERIFY(load && load->isEnabled());
    load->click();
    // The size is written in the user's number format, so the expected text asks QLocale for it
    // too: 20000 reads "20,000" in an English locale. Both places marked %1 take the same number.
    QCOMPARE(m_messages->texts(),
             QStringList { QStringLiteral("The texture of the tables' fill cannot be shown: its "
                                          "picture of %1 x %1 pixels is too large to be shown.")
                                   .arg(QLocale().toString(20000)) });
}

void tst_ColoursAndFontsDlg::saveNeverPassesWhatIsRead_data()
{
    QTest::addColumn<bool>("fullFile");
    QTest::addColumn<QString>("refusal");
    // The name the theme at the limit is saved again under, replacing it.
    QTest::addColumn<QString>("again");
    // The file filled to the size it is read to by a first save.
    QTest::newRow("file size") << true << "The themes would take more than" << "At the limit";
    QTest::newRow("file size, saved again in capitals")
            << true << "The themes would take more than" << "AT THE LIMIT";
    // A name as long as a listed one's, then one character longer.
    QTest::newRow("name length") << false << "A theme's name is at most" << QString();
}

// A save that would leave a theme unlisted or the file past the size it is
// read to is refused with a message before anything is written; the file
// reads back as it was, every theme listed.
void tst_ColoursAndFontsDlg::saveNeverPassesWhatIsRead()
{
    QFETCH(bool, fullFile);
    QFETCH(QString, refusal);
    QFETCH(QString, again);
    MNTestHome home;
    MNDocument doc;
    const QString path = MNThemeLibrary::standard().userFile();
    const auto readAll = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Every save uses a new dialog, which has to read the themes from disk as they are then. The
    // result is the number of themes listed after the save, so a refused save must not add to it.
    const auto save = [&](const QString &name) {
        MNColoursAndFontsDlgImpl dialog(nullptr, &doc, 0, QString());
        onModalDialog<MNGetStringDlgImpl>(this, [name](MNGetStringDlgImpl *prompt) {
            prompt->findChild<QLineEdit *>()->setText(name);
            prompt->accept();
        });
        dialog.saveTheme();
        return dialog.findChild<QListWidget *>(QStringLiteral("m_themeListBox"))->count();
    };
    // Without the filling, the limit under test is the length of the name, and the first save uses
    // the longest name allowed.
    const QString atLimit = fullFile ? QStringLiteral("At the limit")
                                     : QString(MNThemeLibrary::MaxNameLength, QLatin1Char('a'));
    QCOMPARE(save(atLimit), 1);
    QCOMPARE(m_messages->texts(), QStringList());
    if (fullFile) {
        // Lines of the user's own that are no themes fill the file so far
        // that the theme's line ends it at the size it is read to.
        const qint64 line = readAll().size();
        // Room is left for exactly one theme line, measured from the file just saved. This works
        // because the name it is saved under again has as many bytes as the first: "At the limit"
        // and "AT THE LIMIT" both have 12.
        qint64 left = MaxReadFileBytes - line;
        QFile file(path);
        // Opening for writing empties the file, so the theme's first line is gone and the next
        // save adds it anew behind the filler, without a question about overwriting.
        QVERIFY(file.open(QIODevice::WriteOnly));
        while (left > 0) {
            const qint64 size = std::min<qint64>(left, 1 << 20);
            // "filler^" takes 7 bytes and the line end 2, so a line cannot be shorter than 9. With
            // size - 9 times "x" between them each line is exactly size bytes long: 1048567 of
            // them for a full piece of 1048576.
            QVERIFY(size >= 9);
            file.write("filler^" + QByteArray(size - 9, 'x') + "\r\n");
            left -= size;
        }
        file.close();
        QCOMPARE(save(again), 1);
        QCOMPARE(m_messages->texts(), QStringList());
        // A file of exactly the limit is still accepted; the limit itself belongs to the allowed
        // sizes.
        QCOMPARE(QFileInfo(path).size(), MaxReadFileBytes);
    }
    const QByteArray before = readAll();

    // Once more: refused, said, the file as it was.
    QCOMPARE(save(fullFile ? QStringLiteral("One more") : atLimit + QLatin1Char('a')), 1);
    QCOMPARE(m_messages->texts().size(), 1);
    QVERIFY2(m_messages->texts().constFirst().startsWith("Unable to write theme to")
                     && m_messages->texts().constFirst().contains(refusal),
             qPrintable(m_messages->texts().constFirst()));
    QVERIFY(readAll() == before);

    // Read back: the theme saved at the limit is listed and loads.
    m_messages->clear();
    MNColoursAndFontsDlgImpl dialog(nullptr, &doc, 0, QString());
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("m_themeListBox"));
    QCOMPARE(list->count(), 1);
    // The list shows the spelling saved last, so the row in capitals expects capitals.
    QCOMPARE(list->item(0)->text(), fullFile ? again : atLimit);
    list->setCurrentRow(0);
    dialog.findChild<QAbstractButton *>(QStringLiteral("m_loadThemeButton"))->click();
    QCOMPARE(m_messages->texts(), QStringList());
}

// A theme saved with a texture whose name holds a comma loads with that
// texture, named as it was, at its tile size and unmirrored.
void tst_ColoursAndFontsDlg::texturedThemeComesBackWhole()
{
    MNTestHome home;
    MNDocument doc;
    MNColoursAndFontsDlgImpl dialog(nullptr, &doc, 0, QString());
    MNGradientWidgetImpl *tables = coloursFillOf(&dialog, "m_tablesGradientWidget");
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(QColor(150, 110, 60));
    // Commas part the values in a theme's line, so a comma inside the texture's name would shift
    // all values after it if it were written as it stands. The tile size of 2 and the switched-off
    // mirroring are checked after loading as well.
    const MNGradient oak(MNPixmap(QPixmap::fromImage(tile), QStringLiteral("Oak, light"),
                                  QStringLiteral("PNG")),
                         2.0, false);
    tables->setGradient(oak);
    onModalDialog<MNGetStringDlgImpl>(this, [](MNGetStringDlgImpl *prompt) {
        prompt->findChild<QLineEdit *>()->setText(QStringLiteral("Wood"));
        prompt->accept();
    });
    dialog.findChild<QAbstractButton *>(QStringLiteral("m_saveThemeButton"))->click();
    // The fill is made plain white after saving, so a texture found at the end can have come from
    // the loaded theme alone.
    tables->setGradient(MNGradient(QColor(Qt::white)));

    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("m_themeListBox"));
    QCOMPARE(list->count(), 1);
    list->setCurrentRow(0);
    dialog.findChild<QAbstractButton *>(QStringLiteral("m_loadThemeButton"))->click();
    QCOMPARE(m_messages->texts(), QStringList());
    const MNGradient back = tables->gradient();
    QCOMPARE(back.kind(), int(MNGradient::Texture));
    QCOMPARE(back.texture().name(), QStringLiteral("Oak, light"));
    QCOMPARE(back.tileSize(), 2.0);
    QVERIFY(!back.mirrorAlternateTiles());
    // PNG keeps colours without loss, so the pixel has to match exactly.
    QCOMPARE(back.texture().toImage().pixelColor(0, 0), QColor(150, 110, 60));
}

void tst_ColoursAndFontsDlg::refusedMergeIsSaidOnce_data()
{
    QTest::addColumn<QString>("refusal");
    // The marks <user> and <delivered> stand for paths that are known once the test home exists;
    // the test puts them in before it compares.
    QTest::newRow("the user's file at the limit")
            << "The themes that come with the program could not be added to '<user>': The "
               "themes would take more than 64 MB, more than the file is read to. The file is "
               "left as it was.";
    QTest::newRow("a delivered file its mark contradicts")
            << "Unable to read '<delivered>'. Line 1 is not valid UTF-16LE text. The themes "
               "that come with the program are not added.";
}

// A merge of the delivered themes that is refused is said once, with its
// reason, and not tried again (nor said) at the next opening while neither
// file changed; once one changes, it is tried again and made.
void tst_ColoursAndFontsDlg::refusedMergeIsSaidOnce()
{
    QFETCH(QString, refusal);
    MNTestHome home;
    MNTestSettings settings;
    // The row is told apart by the text of its message, so rewording the "64 MB" there would
    // switch the test to the other branch.
    const bool atLimit = refusal.contains(QLatin1String("64 MB"));
    const QString user = MNThemeLibrary::standard().userFile();
    const QString delivered = QDir(home.path()).filePath(QStringLiteral("themes_update_v2.txt"));
    // The user's theme, then (at the limit) lines of the user's own that are
    // no themes, up to 600 bytes short of the size the file is read to.
    QByteArray mine = MNThemes::themeLine(sampleTheme(QStringLiteral("Mine"))).toUtf8() + "\r\n";
    if (atLimit) {
        // Each filler line is exactly 1 MiB: 7 bytes of "filler^", 1048567 of "x" and 2 for the
        // line end. The loop adds whole lines while they fit, and one shorter line then makes up
        // the rest.
        const QByteArray filler = "filler^" + QByteArray((1 << 20) - 9, 'x') + "\r\n";
        while (mine.size() + filler.size() <= MaxReadFileBytes - 600)
            mine += filler;
        mine += "filler^" + QByteArray(MaxReadFileBytes - 600 - mine.size() - 9, 'x') + "\r\n";
        // The 600 bytes left over are too few for the six delivered themes together, so the merge
        // has to be refused for size.
        QCOMPARE(mine.size(), MaxReadFileBytes - 600);
    }
    coloursWriteFile(user, mine);
    // Six themes that come with the program; where they cannot be read, a
    // UTF-16 mark stands before their UTF-8 lines of an even number of bytes.
    QByteArray six;
    for (const char *name : { "Autumn", "Beach", "Garden", "Ivory", "Rose", "Winter" }) {
        QByteArray line = MNThemes::themeLine(sampleTheme(QLatin1String(name))).toUtf8();
        // A space evens out an odd line, and the line end adds two more bytes: 101 bytes become
        // 102, then 104. The file thus splits into whole UTF-16 units, and it is the text itself
        // that fails to read, not a stray last byte.
        if (!atLimit && line.size() % 2 != 0)
            line += ' ';
        six += line + "\r\n";
    }
    // The two bytes in front are the byte order mark of UTF-16LE, which contradicts the UTF-8 text
    // behind it.
    coloursWriteFile(delivered, atLimit ? six : "\xff\xfe" + six);
    coloursTouch(delivered);
    const QDateTime before(QDate(2020, 5, 1), QTime(12, 0));
    // The last update lies far before the delivered file's time, so a merge is due at the next
    // opening. This known date also lets the checks below see whether it was moved on.
    settings.store()->setLastUpdatedThemes(before);

    MNDocument doc;
    // Each call is a full opening: a new dialog reads both files, its list is noted, and it is
    // gone again on return. Whatever keeps a refusal from being repeated must therefore outlast
    // the dialog.
    const auto open = [&] {
        MNColoursAndFontsDlgImpl dialog(nullptr, &doc, 0, QString(), nullptr, delivered);
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("m_themeListBox"));
        QStringList names;
        for (int row = 0; row < list->count(); ++row)
            names << list->item(row)->text();
        return names;
    };
    {
        ColoursMergeAttemptLog attempts;
        QCOMPARE(open(), QStringList { QStringLiteral("Mine") });
        // One try is logged here, and the single message below tells the user of it. The log is
        // needed because silence alone would not show whether a later opening tried again.
        QCOMPARE(attempts.count(), 1);
    }
    QCOMPARE(m_messages->texts(),
             QStringList { QString(refusal)
                                   .replace(QLatin1String("<user>"), QDir::toNativeSeparators(user))
                                   .replace(QLatin1String("<delivered>"),
                                            QDir::toNativeSeparators(delivered)) });
    QVERIFY(coloursReadFile(user) == mine);
    // A refused merge must not count as an update; were the date moved on, the delivered themes
    // would be taken as merged already.
    QCOMPARE(settings.store()->lastUpdatedThemes(), before);

    // The next opening, neither file changed: not tried, not said.
    m_messages->clear();
    {
        ColoursMergeAttemptLog attempts;
        QCOMPARE(open(), QStringList { QStringLiteral("Mine") });
        QCOMPARE(attempts.count(), 0);
    }
    QCOMPARE(m_messages->texts(), QStringList());
    QCOMPARE(settings.store()->lastUpdatedThemes(), before);

    // One of them changes: the user's file makes room, or the program's
    // file is mended. The merge is made and the date moves on.
    if (atLimit) {
        // Just the user's file changes in this branch, so a change to either of the two files must
        // be enough for a new try.
        mine = MNThemes::themeLine(sampleTheme(QStringLiteral("Mine"))).toUtf8() + "\r\n";
        coloursWriteFile(user, mine);
    } else {
        // The same six lines without the mark read as plain UTF-8. The time is then set ahead
        // again, since writing put it back to the present.
        coloursWriteFile(delivered, six);
        coloursTouch(delivered);
    }
    {
        ColoursMergeAttemptLog attempts;
        // All seven names in sorted order, the user's own among the delivered ones. The extra
        // brackets keep the commas of the list from being taken as separate arguments of the
        // macro.
        QCOMPARE(open(), (QStringList { "Autumn", "Beach", "Garden", "Ivory", "Mine", "Rose",
                                        "Winter" }));
        // The log counts lines about failures, so a merge that goes through adds nothing. The
        // names and the moved date show that it took place.
        QCOMPARE(attempts.count(), 0);
    }
    QCOMPARE(m_messages->texts(), QStringList());
    QVERIFY(settings.store()->lastUpdatedThemes() > before);
    // Success also clears the stored refusal, so no old entry is left to hold back a later merge.
    QCOMPARE(settings.store()->refusedThemesMerge(), QString());
}

void tst_ColoursAndFontsDlg::visualizationOpensOnTheShownProperty_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("property");

    QTest::newRow("floor plan, meals") << 0 << "Meal";
    QTest::newRow("table plan, genders") << 3 << "Gender";
}

void tst_ColoursAndFontsDlg::visualizationOpensOnTheShownProperty()
{
    QFETCH(int, mode);
    QFETCH(QString, property);
    MNTestHome home;
    MNDocument doc;
    MNGuestBuilder(doc, QStringLiteral("Ann"), QStringLiteral("Lee"))
            .meal(QStringLiteral("Fish"))
            .add();
    MNColoursAndFontsDlgImpl dialog(nullptr, &doc, mode, property);
    auto *button = dialog.findChild<QPushButton *>(QStringLiteral("m_vizButton"));
    QVERIFY(button->isEnabled());
    QString shown;
    QWidget *parent = nullptr;
    // Local variables can be captured by reference because click() does not return until the
    // handler has closed the dialog. The property and parent are noted while it is still open.
    onModalDialog<MNVisualizationDlgImpl>(this, [&](MNVisualizationDlgImpl *viz) {
        shown = viz->currentProperty();
        parent = viz->parentWidget();
        viz->reject();
    });
    button->click();
    QCOMPARE(shown, property);
    // The inner dialog must belong to the colours dialog it was opened from. Rejecting it, as the
    // handler does, must leave that dialog unmodified.
    QCOMPARE(parent, &dialog);
    QVERIFY(!dialog.isModified());
}

MN_TEST_MAIN(tst_ColoursAndFontsDlg)
#include "tst_coloursandfontsdlg.moc"
