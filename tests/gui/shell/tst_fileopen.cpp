// Opening plans in the main window: the messages of each failure, the lock,
// read-only plans and their watch, New, and the dialogs that open plans.
#include "mncontact.h"
#include "mndocument.h"
#include "mndrag.h"
#include "mnfiles.h"
#include "mnfindplansdlgimpl.h"
#include "mngraphicsscene.h"
#include "mngroup.h"
#include "mngroupslistview.h"
#include "mnguestproperty.h"
#include "mnguestslistview.h"
#include "mnguestviewfilterimpl.h"
#include "mnhostileplans.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnmissingcommands.h"
#include "mnmodaldialog.h"
#include "mnpanetabs.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnplanlock.h"
#include "mnplanwriter.h"
#include "mnrecentlyopeneddlgimpl.h"
#include "mnschematicitems.h"
#include "mnschematiclistview.h"
#include "mnseatgraphicsitem.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"
#include "mntestmain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

// Ivy is the guest the tests use to tell two states of a plan apart. The small plan holds 8
// guests, so a count of 9 means Ivy is there, either added to the open plan or read from the newer
// file.
MNGuest *addIvy(MNDocument &doc)
{
    return MNPlanBuilder(doc).guest(QStringLiteral("Ivy"), QStringLiteral("Ives")).gender(2).add();
}

// "*" in the pattern stands for any text, line ends included.
bool matchesPattern(const QString &text, const QString &pattern)
{
    QStringList parts = pattern.split(QLatin1Char('*'));
    for (QString &part : parts)
        part = QRegularExpression::escape(part);
    const QRegularExpression expression(
            QRegularExpression::anchoredPattern(parts.join(QStringLiteral(".*"))),
            QRegularExpression::DotMatchesEverythingOption);
    return expression.match(text).hasMatch();
}

// QVERIFY in a helper returns from the helper alone, so the calling test runs on after a failure
// here unless it asks QTest::currentTestFailed(). An existing file is truncated, and the bytes are
// complete on disk once the QFile goes out of scope.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A plan whose guest Ann Smith holds, in the custom field Remark, a value one
// character longer than a plan file holds. Remark is listed first but holds
// the guests' third values (custom_value_3).
QByteArray planWithRemarkTooLong(const QString &first = QStringLiteral("Ann"),
                                 const QString &last = QStringLiteral("Smith"),
                                 const QString &display = QString(),
                                 const char *remark = "Remark")
{
    MNDocument doc;
    // The slot says which of a guest's custom values belongs to the field, independent of the
    // field's place in the list. Remark is at place 0 with slot 2, while Diet is at place 2 with
    // slot 1, so a message that mixed up place and slot would name Diet instead of Remark.
    const auto field = [](const char *name, int slot) {
        return MNCustomGuestField(MNGuestProperty::Text, QString::fromUtf8(name), {}, QString(),
                                  QString(), 1.0, slot);
    };
    doc.setCustomFields({ field(remark, 2), field("Town", 0), field("Diet", 1) }, {}, false);
    // The values are given in slot order: "Leeds" is Town, "Vegan" is Diet and the long run of r
    // is Remark. Its 2097153 characters are one more than the 2097152 that the expected messages
    // give as the limit.
    MNPlanBuilder(doc)
            .guest(first, last)
            .displayName(display)
            .customValues({ QStringLiteral("Leeds"), QStringLiteral("Vegan"),
                            QString(2097153, QLatin1Char('r')) })
            .add();
    // The text is produced directly and not through writePlanFile(), so the caller gets the bytes
    // and stores them under the name its row asks for.
    return planFileText(doc, MNViewSettings(), QStringLiteral("test"));
}

// The small plan, or with extraGuest one guest more, written as a plan file.
void writeSmallPlan(const QString &path, bool extraGuest = false)
{
    MNDocument doc;
    buildSmallPlan(doc);
    if (extraGuest)
        addIvy(doc);
    QCOMPARE(writePlanFile(doc, path, MNViewSettings(), true, QStringLiteral("test")), 0);
}

// Alice First, Bob Second and Cleo Third, each in a group of their own, and
// the tables Ash, Birch and Cedar, in that order or reversed, with the same
// ids either way: the plan as one program saves it and another saves it
// again, perhaps without Alice and Ash.
void writeDragPlan(const QString &path, bool reversed, bool withoutFirsts)
{
    MNDocument doc;
    // A fixed plan id, together with the fixed guest, group and table ids below, makes two calls
    // write the same plan in two states instead of two unrelated plans. The drag test depends on
    // that to find the dragged guest or table again.
    doc.setId(QStringLiteral("0123456789A"));
    MNPlanBuilder plan(doc);
    QList<std::pair<QString, QString>> guests { { "Alice", "First" },
                                                { "Bob", "Second" },
                                                { "Cleo", "Third" } };
    QStringList tables { "Ash", "Birch", "Cedar" };
    // The first entries must go before the lists are reversed: that removes Alice and Ash and
    // leaves Cleo, Bob and Cedar, Birch. Reversing first would remove Cleo and Cedar instead.
    if (withoutFirsts) {
        guests.removeFirst();
        tables.removeFirst();
    }
    if (reversed) {
        std::reverse(guests.begin(), guests.end());
        std::reverse(tables.begin(), tables.end());
    }
    for (const auto &[first, last] : guests) {
        // The group's name and id both come from the last name, so Bob Second is in the group
        // "Seconds" with the id "GROUP-Second", which the test looks up later.
        MNGroup *group = plan.group(last + QLatin1Char('s'), QStringLiteral("GROUP-") + last);
        plan.guest(first, last).id(QStringLiteral("GUEST-") + first).group(group).add();
    }
    // Tables are placed from left to right in list order, at x 300, 700 and 1100. In the reversed
    // plan Cedar therefore stands where Ash stood, so neither place nor index identifies a table
    // across the two files.
    double x = 300;
    for (const QString &name : tables) {
        plan.table(name, 6).id(QStringLiteral("TABLE-") + name).at(x, 300).add();
        x += 400;
    }
    QCOMPARE(writePlanFile(doc, path, MNViewSettings(), true, QStringLiteral("test")), 0);
}

// Presses on the row and moves the mouse as a user starts a drag; the data of
// the drag the pane starts, copied, since the drag is gone once it ends.
QMimeData *dragFromRow(QTreeWidget *view, QTreeWidgetItem *row)
{
    auto *copy = new QMimeData;
    QWidget *viewport = view->viewport();
    view->scrollToItem(row);
    // Clear of the branch marks, whose press opens or closes a row.
    const QPoint at(60, view->visualItemRect(row).center().y());
    bool seen = false;
    // The platform may run the drag in a loop of its own (then it is read and
    // cancelled from inside) or return at once.
    const auto read = [&] {
        // The drag is looked up among the viewport's children, so this relies on the pane making
        // the viewport the parent of its MNDrag. The last child found is read, being the newest.
        const QList<MNDrag *> drags = viewport->findChildren<MNDrag *>();
        if (seen || drags.isEmpty())
            return;
        // Set before the drag is cancelled, so that the second call of this function, after the
        // mouse move has returned, does not copy the data again.
        seen = true;
        const QMimeData *data = drags.last()->mimeData();
        for (const QString &format : data->formats())
            copy->setData(format, data->data(format));
        // Ends the event loop a platform may be running for the drag. Without it the sendEvent()
        // below might not return, as no real mouse button is ever released.
        QDrag::cancel();
    };
    QTimer inside;
    inside.setSingleShot(true);
    QObject::connect(&inside, &QTimer::timeout, read);
    // Started before the press, because a drag that runs its own loop blocks this function inside
    // sendEvent(). The timer then fires within that loop and is the only way to read the drag and
    // end it.
    inside.start(0);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    // Ten pixels is Qt's default distance for a press to become a drag. A shorter move could be
    // taken for a click that wavered.
    const QPoint to = at + QPoint(10, 0);
    // Built by hand so that the left button is reported as held while no button caused the event,
    // which is what a view sees when the mouse moves with the button down.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(viewport->mapToGlobal(to)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    // Covers the platforms where the drag returned at once and the timer has not fired yet. If it
    // was already read in the drag's own loop, this does nothing.
    read();
    // The release pairs with the press, so the view is not left believing that the button is still
    // down when the test goes on to use it.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    return copy;
}

// The drag enters the viewport and moves to the point; whether it may drop
// there.
bool hoverAt(QWidget *viewport, QMimeData *data, const QPoint &at)
{
    QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    return move.isAccepted();
}

// Qt delivers a drop only to the widget that took the drag's entry; whether
// the drop was taken.
bool dropAt(QWidget *viewport, QMimeData *data, const QPoint &at)
{
    QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    return drop.isAccepted();
}

// Takes the first match in document order and gives nullptr when there is none, which the drag
// test uses to show that Alice was deleted. Callers that use the result directly need a guest who
// is sure to be there.
MNGuest *guestNamed(const MNDocument &doc, const QString &first)
{
    for (MNGuest *guest : doc.guests()) {
        if (guest->firstName() == first)
            return guest;
    }
    return nullptr;
}

// Another instance of the program: exits 0 when it gets the plan's lock and 2
// when this process holds it.
int lockStateSeenElsewhere(const QString &path)
{
    QProcess helper;
    helper.start(QStringLiteral(MN_PLANLOCK_HELPER), { QStringLiteral("try"), path });
    if (!helper.waitForFinished(10000))
        return -1;
    return helper.exitCode();
}

} // namespace

// Qt Test calls init() and cleanup() around every data row, so each row gets a new folder, new
// settings and a new window. A test writes its plans into m_dir, sets m_answer to the button to
// press, and opens plans through openPlanFile() or a menu action. It then compares the document,
// the lock, the read-only state and m_messages. Dialogs never wait for a user: message boxes go to
// the hook set in init(), file and preferences dialogs to runners, and other modal dialogs to
// onModalDialog() callbacks.
class tst_FileOpen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void failedOpenKeepsThePlan_data();
    void failedOpenKeepsThePlan();
    void droppedPicturesAreReported();
    void planLockedElsewhere_data();
    void planLockedElsewhere();
    void openHandsTheLockOver();
    void openDialogFilters_data();
    void openDialogFilters();
    void watchFollowsReadOnlyPlans();
    void watchFollowsThePreference_data();
    void watchFollowsThePreference();
    void reopenAfterChangeElsewhere();
    void scrollingChartScrollsOnAfterReopen();
    void dragAcrossSilentReopen_data();
    void dragAcrossSilentReopen();
    void nextPlanShowsNoOldSearch_data();
    void nextPlanShowsNoOldSearch();
    void newPlan_data();
    void newPlan();
    void recentListAtStartDropsUnreadablePlan();
    void lastPlanOpensAtStart_data();
    void lastPlanOpensAtStart();
    void otherVersionIsReported_data();
    void otherVersionIsReported();
    void recentDialogOpensTheChosenPlan();
    void backupsCommandShowsBackups();
    void backupOpensWithoutLockingIt();
    void foundFileSetsThePlansFolderFirst_data();
    void foundFileSetsThePlansFolderFirst();

private:
    // Usable only between init() and cleanup(), while m_dir exists. The file itself need not
    // exist.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Looked up on each call and not kept, because some tests destroy the window and build another
    // one, which has actions of its own.
    QAction *saveAction() const
    {
        return m_window->findChild<QAction *>(QStringLiteral("m_fileSaveAction"));
    }
    // When Save is among the missing commands its action stays disabled whatever the plan allows.
    // Tests therefore compare the enabled state with this value instead of expecting true.
    bool saveCommandExists() const { return !isMissingCommand(QStringLiteral("m_fileSaveAction")); }

    // Lives as long as the test object, unlike m_dir, because the environment variables set in
    // initTestCase() point to it for the whole run.
    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MNTestSettings> m_settings;
    // Declared last so that it is also destroyed first, before the settings and the folder with
    // the plan it may have locked. cleanup() keeps the same order.
    std::unique_ptr<MNMainWinImpl> m_window;
    // One entry for each message box, in the order shown: the text and then the button labels,
    // joined by "|", as in "Save changes to this plan?|Save|Don't save|Cancel".
    QStringList m_messages;
    // The label of the button to press in the boxes that follow. A label that a box does not offer
    // presses its first button, so one answer can serve a box with a choice and a later one that
    // has only OK.
    QString m_answer;
};

void tst_FileOpen::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The home and configuration folders are redirected before any window exists, so a run neither
    // reads nor changes the files of the user who starts it. The lock helper inherits the same
    // environment.
    qputenv("HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("MENSARO_OFFLINE", "1");
}

void tst_FileOpen::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The settings come before the window, which reads them while it starts. The start page, the
    // recent plans and the backup check are turned off so that each test begins without a dialog
    // and without a plan it did not open itself.
    m_settings = std::make_unique<MNTestSettings>();
    MNUserSettings *settings = m_settings->store();
    settings->setShowGettingStarted(false);
    settings->setRecentShowAtStart(0);
    settings->setBackupCheckAtStartup(false);
    m_messages.clear();
    m_answer.clear();
    // Installed before the window is built, so that a message during the start is collected too
    // instead of waiting for a click.
    setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
        QStringList buttons = request.buttons;
        buttons.removeAll(QString());
        m_messages << request.text + QLatin1Char('|') + buttons.join(QLatin1Char('|'));
        // Searched in the request's own list, not in the copy without empty labels. The returned
        // index counts the empty entries as well, and the shortened list would give a wrong number
        // whenever an empty label comes before the answer.
        const int index = request.buttons.indexOf(m_answer);
        return index >= 0 ? index : 0;
    });
    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise();
    // Run with a test function's name, the window takes it for a plan to open.
    m_messages.clear();
}

void tst_FileOpen::cleanup()
{
    // The window goes first, while the settings, the folder and the message hook it may still use
    // on its way out are there.
    m_window.reset();
    // Tests install runners that refer to their own local variables, which are gone by now.
    // Clearing them keeps the next test from calling into them. A runner for the Save As dialog is
    // not cleared here, so a test that sets one must clear it itself.
    MNMainWinImpl::setOpenFileDialogRunner(nullptr);
    MNMainWinImpl::setPreferencesDialogRunner(nullptr);
    setMessageBoxTestHook(nullptr);
    m_settings.reset();
    m_dir.reset();
}

void tst_FileOpen::failedOpenKeepsThePlan_data()
{
    // The contents "-" mean that no file is written, since empty contents already stand for an
    // empty file. In the message "%1" is the path, filled in by the test, and "*" is any text.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty file") << "empty.mn" << QByteArray() << "File '%1' is empty (size=0)";
    QTest::newRow("missing file") << "gone.mn" << QByteArray("-") << "Unable to open file '%1'";
    // In the next three rows the file's ending selects the last sentence of the message: .csv and
    // .xlsx point to the import, .mns to the Stationery pane.
    QTest::newRow("csv file")
            << "guests.csv" << QByteArray("First,Last\nAnn,Smith\n")
            << "File '%1' incorrectly formatted and cannot be read.\n*\n\nUse File>Import... to "
               "import .csv or .txt files.";
    QTest::newRow("spreadsheet")
            << "guests.xlsx" << QByteArray("PK\x03\x04 not really")
            << "File '%1' incorrectly formatted and cannot be read.\n*\n\nUse File>Import... to "
               "import Excel files.";
    QTest::newRow("stationery")
            << "cards.mns" << QByteArray("<stationery/>")
            << "File '%1' incorrectly formatted and cannot be read.\n*\n\nLoad stationery "
               "template (.mns) files in the 'Stationery' pane.";
    // With a plan's own ending there is no better place to send the user, so the message closes
    // with the contact line. The two rows after this expect the same for plans that are hard on an
    // XML reader, which must end as an ordinary failure too.
    QTest::newRow("other file")
            << "notes.mn" << QByteArray("<html><body/></html>")
            << "File '%1' incorrectly formatted and cannot be read.\n*\n\nContact *.";
    QTest::newRow("entities")
            << "entities.mn" << mnhostile::entityExpansion(1000)
            << "File '%1' incorrectly formatted and cannot be read.\n*\n\nContact *.";
    QTest::newRow("deep nesting")
            << "nested.mn" << mnhostile::deepNesting(5000)
            << "File '%1' incorrectly formatted and cannot be read.\n*\n\nContact *.";
    // Named as Save names them: the guest and the field, not the file's
    // attribute.
    QTest::newRow("a guest's value too long")
            << "remark.mn" << planWithRemarkTooLong()
            << QStringLiteral("File '%1' incorrectly formatted and cannot be read.\nGuest \"Ann "
                              "Smith\": the value of \"Remark\" is too long to read: %2 "
                              "characters, at most %3.\n\nContact *.")
                       .arg(QStringLiteral("%1"), QLocale().toString(2097153),
                            QLocale().toString(2097152));
    // The names as the plan holds them, not as the file encodes them.
    const QString tooLong = QStringLiteral("File '%1' incorrectly formatted and cannot be read.\n"
                                           "Guest \"%2\": the value of \"%3\" is too long to "
                                           "read: %4 characters, at most %5.\n\nContact *.");
    // The arg() with several arguments fills all markers in one pass. "%1" is replaced by itself
    // and so stays open for the path, and the "%" in "Remark, 100% kept" is not taken for a
    // marker, here or in the test's own arg(), as no digit follows it. The counts are formatted by
    // QLocale, so their separators follow the machine the test runs on.
    QTest::newRow("a guest's value too long, names encoded")
            << "zoe.mn"
            << planWithRemarkTooLong(QStringLiteral("Zo\u00eb"),
                                     QStringLiteral("M\u00fcller Smith"), QString(),
                                     "Remark, 100% kept")
            << tooLong.arg(QStringLiteral("%1"), QStringLiteral("Zo\u00eb M\u00fcller Smith"),
                           QStringLiteral("Remark, 100% kept"), QLocale().toString(2097153),
                           QLocale().toString(2097152));
    // Without a first and a last name the message has to fall back on the display name, or it
    // would name nobody.
    QTest::newRow("a guest's value too long, only a display name")
            << "ann.mn" << planWithRemarkTooLong(QString(), QString(), QStringLiteral("Ann Smith"))
            << tooLong.arg(QStringLiteral("%1"), QStringLiteral("Ann Smith"),
                           QStringLiteral("Remark"), QLocale().toString(2097153),
                           QLocale().toString(2097152));
}

void tst_FileOpen::failedOpenKeepsThePlan()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);

    const QString wedding = path(QStringLiteral("wedding.mn"));
    writeSmallPlan(wedding);
    QVERIFY(m_window->openPlanFile(wedding, false, true));
    // The window keeps one document and loads plans into it, so this pointer is still good after
    // further opens. The checks below rely on that.
    MNDocument *doc = m_window->getDocument();
    // An unsaved change must survive the failed open, ready to be saved.
    addIvy(*doc);
    QVERIFY(doc->needsSaving());
    m_messages.clear();

    const QString bad = path(name);
    if (contents != "-")
        writeBytes(bad, contents);
    // Fails after the first plan is open and changed, which is the case that matters: a reader
    // that filled the open document before knowing that the file is good would already have lost
    // the plan.
    QVERIFY(!m_window->openPlanFile(bad, false, true));

    // Exactly one message, so a failure is not reported once by the reader and again by the
    // window.
    QCOMPARE(m_messages.size(), 1);
    const QString expected = message.arg(bad) + QStringLiteral("|OK");
    QVERIFY2(matchesPattern(m_messages.constFirst(), expected),
             qPrintable(m_messages.constFirst()));

    // The plan that was open stays open, with its path, its changes and its lock.
    QCOMPARE(doc->guestCount(), 9);
    QCOMPARE(doc->path(), wedding);
    QVERIFY(doc->needsSaving());
    QCOMPARE(m_window->lockedPlanFile(), QFileInfo(wedding).absoluteFilePath());
    // lockedPlanFile() is only the window's own record, so the lock is also tried from another
    // process. The exit code 2 shows that it is really still held.
    QCOMPARE(lockStateSeenElsewhere(wedding), 2);
    QVERIFY(!m_window->isReadOnly());
    // A missing plan is never created by trying to lock it.
    if (contents == "-")
        QVERIFY(!QFileInfo::exists(bad));
    // The lists show the kept plan again.
    QCoreApplication::processEvents();
    QCOMPARE(m_window->getGuestsView()->topLevelItemCount(), 9);
}

void tst_FileOpen::droppedPicturesAreReported()
{
    const QString plan = path(QStringLiteral("pictures.mn"));
    // This plan is readable but has a picture that refers to a file outside it. Unlike the
    // failures above, the open succeeds and the guest is there, and the loss is told in a single
    // message.
    writeBytes(plan, mnhostile::svgWithReference("file:///etc/hostname"));
    QVERIFY(m_window->openPlanFile(plan, false, true));
    QCOMPARE(m_messages,
             QStringList { QStringLiteral(
                     "1 picture(s) of this plan could not be shown in full and appear as "
                     "placeholders; the plan keeps them unchanged.|OK") });
    QCOMPARE(m_window->getDocument()->guestCount(), 1);
}

void tst_FileOpen::planLockedElsewhere_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("open read-only") << "Open read-only";
    QTest::newRow("cancel") << "Cancel";
}

void tst_FileOpen::planLockedElsewhere()
{
    QFETCH(QString, answer);

    const QString first = path(QStringLiteral("first.mn"));
    const QString wedding = path(QStringLiteral("wedding.mn"));
    writeSmallPlan(first);
    // The plans differ in size, so that the guest count shows which one is open: 8 for the first,
    // 9 for the wedding.
    writeSmallPlan(wedding, true);
    QVERIFY(m_window->openPlanFile(first, false, true));

    QProcess holder;
    holder.start(QStringLiteral(MN_PLANLOCK_HELPER), { QStringLiteral("hold"), wedding });
    // The helper prints "locked" once it has the lock. Opening the plan before that line arrives
    // would be a race that this window could win, and then no question would be asked. If the test
    // fails early, the QProcess destructor kills the helper.
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

    m_answer = answer;
    m_messages.clear();
    const bool opened = m_window->openPlanFile(wedding, false, true);
    QVERIFY(!m_messages.isEmpty());
    // Only the first message is compared, since it is the one that puts the question. The answer
    // was set before the open because the hook replies from within openPlanFile().
    QCOMPARE(m_messages.constFirst(),
             QStringLiteral("Cannot open '%1' to write.\nYou may have insufficient access, it "
                            "may be read-only or it may be open in another application.\nOpen "
                            "it read-only and select 'File'>Save as...' to save it to a "
                            "different filename/folder.|Open read-only|Cancel")
                     .arg(wedding));

    MNDocument *doc = m_window->getDocument();
    // Cancelling must be as harmless as a failed open. The plan before keeps its path, its guests
    // and its lock, which means its lock may not be given up until the user has decided.
    if (answer == QLatin1String("Cancel")) {
        QVERIFY(!opened);
        QCOMPARE(doc->path(), first);
        QCOMPARE(doc->guestCount(), 8);
        QVERIFY(!m_window->isReadOnly());
        // The plan left open keeps its lock.
        QCOMPARE(m_window->lockedPlanFile(), QFileInfo(first).absoluteFilePath());
        QCOMPARE(saveAction()->isEnabled(), saveCommandExists());
    } else {
        QVERIFY(opened);
        QCOMPARE(doc->path(), wedding);
        QCOMPARE(doc->guestCount(), 9);
        QVERIFY(m_window->isReadOnly());
        QVERIFY(!saveAction()->isEnabled());
        QVERIFY(m_window->windowTitle().contains(QStringLiteral(" (read-only)")));
        // A read-only plan holds no lock, not even the one of the plan before.
        QVERIFY(m_window->lockedPlanFile().isEmpty());
        // The exit code 0 shows that another instance can take the first plan now. A lock kept for
        // a plan that is no longer open would shut others out for as long as this window runs.
        QCOMPARE(lockStateSeenElsewhere(first), 0);
        QVERIFY(m_window->isExternalChangeWatchRunning());
    }

    // The helper holds the lock until its input is closed. Waiting for it to end keeps it from
    // outliving the test and its folder.
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
}

void tst_FileOpen::openHandsTheLockOver()
{
    const QString first = path(QStringLiteral("first.mn"));
    const QString second = path(QStringLiteral("second.mn"));
    writeSmallPlan(first);
    writeSmallPlan(second);

    // The lock moves with the open plan: after the first open the helper finds 2 for the first
    // plan, and after the second open 0 for the first and 2 for the second.
    QVERIFY(m_window->openPlanFile(first, false, true));
    QCOMPARE(lockStateSeenElsewhere(first), 2);
    QCOMPARE(saveAction()->isEnabled(), saveCommandExists());

    QVERIFY(m_window->openPlanFile(second, false, true));
    QCOMPARE(lockStateSeenElsewhere(first), 0);
    QCOMPARE(lockStateSeenElsewhere(second), 2);

    // Opening the plan that is open again keeps its lock.
    QVERIFY(m_window->openPlanFile(second, false, true));
    QCOMPARE(m_window->lockedPlanFile(), QFileInfo(second).absoluteFilePath());
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));

    // With locking off nothing is locked and the plan is not read-only.
    m_settings->store()->setFileLocking(false);
    QVERIFY(m_window->openPlanFile(first, false, true));
    QVERIFY(m_window->lockedPlanFile().isEmpty());
    QCOMPARE(lockStateSeenElsewhere(second), 0);
    QCOMPARE(lockStateSeenElsewhere(first), 0);
    QVERIFY(!m_window->isReadOnly());
}

void tst_FileOpen::openDialogFilters_data()
{
    // "filter" is an index into the list the dialog offers, which is shorter with locking off
    // because the read-only entry is left out. The backup filter is therefore 2 in the one case
    // and 1 in the other.
    QTest::addColumn<bool>("locking");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("readOnly");

    QTest::newRow("plan") << true << 0 << "wedding.mn" << false;
    QTest::newRow("read-only filter") << true << 1 << "wedding.mn" << true;
    QTest::newRow("backup filter") << true << 2 << "wedding_2026-12-13T03-10-05.mnb" << true;
    QTest::newRow("locking off: plan") << false << 0 << "wedding.mn" << false;
    QTest::newRow("locking off: backup") << false << 1 << "wedding_2026-12-13T03-10-05.mnb" << true;
}

void tst_FileOpen::openDialogFilters()
{
    QFETCH(bool, locking);
    QFETCH(int, filter);
    QFETCH(QString, file);
    QFETCH(bool, readOnly);

    m_settings->store()->setFileLocking(locking);
    const QString chosen = m_dir->filePath(QStringLiteral("plans/") + file);
    QVERIFY(QDir().mkpath(QFileInfo(chosen).absolutePath()));
    writeSmallPlan(chosen);

    // The runner stands in for the file dialog. It records the filters offered, reports the chosen
    // one through "selected" and returns the file, as the real dialog would. trigger() runs the
    // whole open before it returns, so the local variables the runner refers to are still alive.
    QStringList offered;
    MNMainWinImpl::setOpenFileDialogRunner(
            [&](QWidget *, const QString &, const QString &filters, QString *selected) {
                offered = filters.split(QStringLiteral(";;"));
                *selected = offered.value(filter);
                return chosen;
            });
    m_window->findChild<QAction *>(QStringLiteral("m_fileOpenAction"))->trigger();

    QStringList expected { QStringLiteral("Mensaro (*.mn *.mnt)") };
    if (locking)
        expected << QStringLiteral("Mensaro READ-ONLY (*.mn)");
    expected << QStringLiteral("Mensaro backup (*.mnb)");
    QCOMPARE(offered, expected);

    MNDocument *doc = m_window->getDocument();
    QCOMPARE(doc->guestCount(), 8);
    // For a .mn file the chosen filter alone decides: wedding.mn opens for writing with filter 0
    // and read-only with filter 1.
    QCOMPARE(m_window->isReadOnly(), readOnly);
    QCOMPARE(saveAction()->isEnabled(), !readOnly && saveCommandExists());
    // The window keeps the plans folder in native form and with a separator at the end, so the
    // expected value has to be built the same way.
    QCOMPARE(m_window->getPlansFolder(),
             QDir::toNativeSeparators(QFileInfo(chosen).absolutePath()) + QDir::separator());
    // A lock is held only when the plan can be saved and locking is on. The row "locking off:
    // plan" is the case where the plan is writable and still has no lock.
    QCOMPARE(m_window->lockedPlanFile().isEmpty(), readOnly || !locking);
    // A backup opens as a plan without a name, and is never a recent plan.
    const bool backup = file.endsWith(QLatin1String(".mnb"));
    QCOMPARE(doc->path().isEmpty(), backup);
    QCOMPARE(m_settings->store()->recentFiles().isEmpty(), backup);
}

void tst_FileOpen::watchFollowsReadOnlyPlans()
{
    const QString wedding = path(QStringLiteral("wedding.mn"));
    writeSmallPlan(wedding);
    MNUserSettings *settings = m_settings->store();

    // Opening reads the preference to decide whether to start the watch, so it is set before each
    // open. 0 turns the watch off even for a read-only plan.
    settings->setCheckUpdatesToPlan(0);
    QVERIFY(m_window->openPlanFile(wedding, true, true));
    QVERIFY(!m_window->isExternalChangeWatchRunning());

    settings->setCheckUpdatesToPlan(1);
    QVERIFY(m_window->openPlanFile(wedding, true, true));
    QVERIFY(m_window->isExternalChangeWatchRunning());

    // A failed open leaves the read-only plan watched.
    QVERIFY(!m_window->openPlanFile(path(QStringLiteral("gone.mn")), false, true));
    QVERIFY(m_window->isExternalChangeWatchRunning());

    // The plan open for writing is locked by this window, so there is no need to look for changes
    // made by others, and the watch that ran for the read-only plan has to stop.
    QVERIFY(m_window->openPlanFile(wedding, false, true));
    QVERIFY(!m_window->isExternalChangeWatchRunning());
    QVERIFY(!saveAction()->isEnabled() || saveCommandExists());
}

void tst_FileOpen::watchFollowsThePreference_data()
{
    // "before" and "after" are values of the preference: 0 does not watch, 1 asks before
    // re-opening and 2 re-opens silently. "asks" is whether a check that comes after the change
    // shows its question, so it is false for 2 although the watch runs.
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("watching");
    QTest::addColumn<bool>("asks");

    QTest::newRow("read-only, turned off") << true << 1 << 0 << false << false;
    QTest::newRow("read-only, re-open silently turned off") << true << 2 << 0 << false << false;
    QTest::newRow("read-only, turned on") << true << 0 << 1 << true << true;
    QTest::newRow("read-only, asking to silent") << true << 1 << 2 << true << false;
    QTest::newRow("opened normally, turned on") << false << 0 << 1 << false << false;
}

// The watch starts and stops with the preference, and a check that still
// comes (the window activated, a timer already due) honours it.
void tst_FileOpen::watchFollowsThePreference()
{
    QFETCH(bool, readOnly);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(bool, watching);
    QFETCH(bool, asks);

    const QString wedding = path(QStringLiteral("wedding.mn"));
    writeSmallPlan(wedding);
    MNUserSettings *settings = m_settings->store();
    settings->setCheckUpdatesToPlan(before);
    QVERIFY(m_window->openPlanFile(wedding, readOnly, true));
    QCOMPARE(m_window->isExternalChangeWatchRunning(), readOnly && before != 0);

    // Acts as the user who changes the preference and accepts the dialog. Setting "modified" and
    // returning true tells the window that there is something to apply.
    MNMainWinImpl::setPreferencesDialogRunner(
            [settings, after](QWidget *, MNMainWinImpl::PreferencesPage, bool *modified) {
                settings->setCheckUpdatesToPlan(after);
                *modified = true;
                return true;
            });
    m_window->applyChangedPreferences(m_window.get(), MNMainWinImpl::PreferencesPage::General);
    QCOMPARE(m_window->isExternalChangeWatchRunning(), watching);

    // Another program saves the plan with a guest more.
    writeSmallPlan(wedding, true);
    QFile file(wedding);
    // setFileTime() needs an open file, and ReadWrite opens it without truncating the plan just
    // written. The time is set a minute ahead because both saves may fall within one step of the
    // file system's clock, and the change would then go unnoticed.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                             QFileDevice::FileModificationTime));
    file.close();
    m_messages.clear();
    // With "Ignore" the old plan stays open when the question comes, so 8 guests are expected even
    // in the row that asks. Nine can only come from a re-open without a question.
    m_answer = QStringLiteral("Ignore");
    // Called directly, so the test neither waits for the timer nor depends on whether the watch is
    // running. The check has to look at the preference and the read-only state itself.
    m_window->onCheckForExternalUpdatesToPlan();
    QCOMPARE(m_messages.size(), asks ? 1 : 0);
    // Only the silent re-open takes the new plan without a question.
    QCOMPARE(m_window->getDocument()->guestCount(), readOnly && after == 2 ? 9 : 8);
}

void tst_FileOpen::reopenAfterChangeElsewhere()
{
    const QString wedding = path(QStringLiteral("wedding.mn"));
    writeSmallPlan(wedding);
    // This test leaves the preference at the default of the test settings and counts on it being
    // the one that watches and asks.
    QVERIFY(m_window->openPlanFile(wedding, true, true));
    QCOMPARE(m_window->getDocument()->guestCount(), 8);

    // Another program saves the plan with a guest more.
    writeSmallPlan(wedding, true);
    QFile file(wedding);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                             QFileDevice::FileModificationTime));
    file.close();

    m_answer = QStringLiteral("Re-open");
    m_window->onCheckForExternalUpdatesToPlan();
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages.constFirst().endsWith(QLatin1String("|Re-open|Ignore")));
    // The ninth guest proves that the file was read again, and the two checks after this that
    // re-opening keeps the plan read-only and watched. Without that, a second change elsewhere
    // would be missed.
    QCOMPARE(m_window->getDocument()->guestCount(), 9);
    QVERIFY(m_window->isReadOnly());
    QVERIFY(m_window->isExternalChangeWatchRunning());

    // The same change is not reported twice.
    m_window->onCheckForExternalUpdatesToPlan();
    QCOMPARE(m_messages.size(), 1);
}

// An unattended entrance screen: the scrolling chart that scrolled before a
// silent re-open of the read-only plan scrolls the new plan on.
void tst_FileOpen::scrollingChartScrollsOnAfterReopen()
{
    const QString wedding = path(QStringLiteral("wedding.mn"));
    writeSmallPlan(wedding);
    m_settings->store()->setCheckUpdatesToPlan(2);
    QVERIFY(m_window->openPlanFile(wedding, true, true));
    m_window->resize(1400, 900);
    m_window->show();
    // The chart only animates when it can be seen, so a real window is shown. The panes around it
    // are shown as well, as a Qt widget is not visible while a parent is hidden.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    for (const char *name : { "rightSplitter", "topPane" })
        m_window->findChild<QWidget *>(QLatin1String(name))->show();
    MNTopTab *top = m_window->getTopPane();
    top->setCurrentWidget(top->getVduChartPane());
    MNVduChartView *vdu = top->getVduChartView();
    // Shown the first time, the chart starts scrolling by itself.
    QTRY_VERIFY(vdu->isVisible() && vdu->rowCount() > 0);
    QCOMPARE(vdu->animationState(), 2);

    // Another program saves the plan with a guest more.
    writeSmallPlan(wedding, true);
    QFile file(wedding);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                             QFileDevice::FileModificationTime));
    file.close();
    m_window->onCheckForExternalUpdatesToPlan();
    QCOMPARE(m_window->getDocument()->guestCount(), 9);
    QVERIFY(m_messages.isEmpty());
    // Scrolling with no rows would look just as dead on the screen, so both are checked: the chart
    // has been filled again and its state is still 2, as before the re-open.
    QVERIFY(vdu->rowCount() > 0);
    QCOMPARE(vdu->animationState(), 2);
}

void tst_FileOpen::dragAcrossSilentReopen_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("gone"); // the other program deleted what is dragged

    // Five targets, each with the dragged guest or table still in the newer plan and with it
    // deleted, make ten rows.
    for (const bool gone : { false, true }) {
        const char *how = gone ? "deleted elsewhere" : "moved elsewhere";
        QTest::addRow("floor plan seat, %s", how) << "floor plan" << gone;
        QTest::addRow("table plan seat, %s", how) << "table plan" << gone;
        QTest::addRow("schematic seat, %s", how) << "schematic" << gone;
        QTest::addRow("group, %s", how) << "groups" << gone;
        QTest::addRow("table re-ordered, %s", how) << "table" << gone;
    }
}

// A read-only plan is re-opened without a question while a drag is held over
// a pane, after another program saved it with its guests and tables in the
// opposite order: the drop takes the guest (or table) dragged, never the one
// now in its place, and is refused when the other program deleted it.
void tst_FileOpen::dragAcrossSilentReopen()
{
    QFETCH(QString, target);
    QFETCH(bool, gone);
    const QString plan = path(QStringLiteral("watched.mn"));
    writeDragPlan(plan, false, false);
    // A failed QCOMPARE in writeDragPlan() leaves only that function, so the test has to stop here
    // itself. Otherwise it would go on with a plan that is not there.
    if (QTest::currentTestFailed())
        return;
    m_settings->store()->setCheckUpdatesToPlan(2);
    QVERIFY(m_window->openPlanFile(plan, true, true));
    m_window->resize(1400, 900);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    MNDocument *doc = m_window->getDocument();
    MNLeftTab *left = m_window->getLeftPane();
    MNTopTab *top = m_window->getTopPane();
    for (const char *name : { "rightSplitter", "leftPane", "topPane" })
        m_window->findChild<QWidget *>(QLatin1String(name))->show();
    MNSchematicListView *schematic = top->getSchematicView();
    MNGroupsListView *groups = left->getGroupsView();
    const bool tableDrag = target == QLatin1String("table");
    const bool graphics =
            target == QLatin1String("floor plan") || target == QLatin1String("table plan");
    // The casts give both branches the common base type that the conditional needs. For the
    // targets that are not graphics this picks a view that is not used afterwards.
    MNGraphicsView *view = target == QLatin1String("floor plan")
            ? static_cast<MNGraphicsView *>(top->getFloorPlanView())
            : static_cast<MNGraphicsView *>(top->getKorvelView());

    // The drag starts in a pane, as the user starts it.
    std::unique_ptr<QMimeData> data;
    if (tableDrag) {
        top->setCurrentWidget(top->getSchematicPane());
        schematic->updateOnRefresh();
        // The page just shown is laid out.
        QTRY_VERIFY(schematic->viewport()->height() > 0);
        data.reset(dragFromRow(schematic, schematic->findTableItem(doc->tableAt(0))));
        // Checks that the copied data still leads to Ash before the plan changes. Without this a
        // refused drop later on could simply mean that no drag had started.
        QCOMPARE(MNDrag::draggedTables(doc, data.get()), doc->tableAt(0));
    } else {
        left->setCurrentWidget(left->getGuestsPane());
        MNGuestsListView *guests = left->getGuestsView();
        guests->updateOnRefresh();
        data.reset(dragFromRow(guests, guests->findGuestItem(guestNamed(*doc, "Alice"))));
        QCOMPARE(MNDrag::draggedGuests(doc, data.get()),
                 QList<MNGuest *> { guestNamed(*doc, "Alice") });
    }

    // It is held over a seat or a group (a table is held over Birch's row
    // once the plan is re-opened).
    QWidget *viewport = nullptr;
    QPoint at;
    if (graphics) {
        top->setCurrentWidget(target == QLatin1String("floor plan")
                                      ? static_cast<QWidget *>(top->getFloorPlanPane())
                                      : static_cast<QWidget *>(top->getKorvelPane()));
        QCoreApplication::sendPostedEvents();
        // Any seat will do, and its centre is mapped from scene to viewport coordinates because
        // drag events carry viewport positions.
        const QList<MNSeatGraphicsItem *> seats = view->graphicsScene()->seatItems();
        QVERIFY(!seats.isEmpty());
        viewport = view->viewport();
        at = view->mapFromScene(seats.first()->sceneBoundingRect().center());
    } else if (target == QLatin1String("groups")) {
        left->setCurrentWidget(left->getGroupsPane());
        groups->updateOnRefresh();
        QTRY_VERIFY(groups->viewport()->height() > 0);
        QTreeWidgetItem *row = groups->findGroupItem(doc->groupWithId("GROUP-Second"));
        viewport = groups->viewport();
        at = QPoint(20, groups->visualItemRect(row).center().y());
    } else if (!tableDrag) {
        top->setCurrentWidget(top->getSchematicPane());
        schematic->updateOnRefresh();
        QTRY_VERIFY(schematic->viewport()->height() > 0);
        // Birch is the middle table, so it has index 1 in all the files: Ash, Birch, Cedar, then
        // Cedar, Birch, Ash, and Cedar, Birch when Ash is deleted. The same lookup is therefore
        // valid before and after the re-open.
        QTreeWidgetItem *row = schematic->findSeatItem(doc->tableAt(1), 2);
        viewport = schematic->viewport();
        at = QPoint(40, schematic->visualItemRect(row).center().y());
    }
    // For the table drag the viewport is still null here. That drag enters only after the re-open,
    // further down.
    if (viewport)
        QVERIFY(hoverAt(viewport, data.get(), at));

    // Meanwhile another program saves the plan, and the watch re-opens it.
    writeDragPlan(plan, true, gone);
    QFile file(plan);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                             QFileDevice::FileModificationTime));
    file.close();
    m_window->onCheckForExternalUpdatesToPlan();
    QVERIFY(m_messages.isEmpty());
    // Cleo comes first in both versions of the newer file, so this proves that the silent re-open
    // took place. She now has the index Alice had, and a drag that remembered the index would pick
    // her.
    QCOMPARE(doc->guestAt(0)->firstName(), QStringLiteral("Cleo"));
    QCoreApplication::sendPostedEvents();
    // The guests are looked up again after the re-open, never kept from before it, and Alice is
    // null exactly when she was deleted elsewhere.
    MNGuest *alice = guestNamed(*doc, "Alice");
    MNGuest *cleo = guestNamed(*doc, "Cleo");
    QCOMPARE(alice == nullptr, gone);
    const int guestCount = doc->guestCount();
    // The pointer moves on to a seat of the re-opened plan.
    MNTable *table = nullptr;
    int seat = -1;
    // The scene is asked for its seats again, because the items found before the re-open belong to
    // the old plan. For the schematic and the groups the drop point stays where the drag was held.
    if (graphics) {
        const QList<MNSeatGraphicsItem *> seats = view->graphicsScene()->seatItems();
        QVERIFY(!seats.isEmpty());
        table = seats.first()->table();
        seat = seats.first()->seatIndex();
        at = view->mapFromScene(seats.first()->sceneBoundingRect().center());
    } else if (tableDrag) {
        QTreeWidgetItem *row = schematic->findTableItem(doc->tableAt(1));
        viewport = schematic->viewport();
        at = QPoint(40, schematic->visualItemRect(row).center().y());
        // Ash no longer exists in the "deleted" case, so already the entry over Birch's row must
        // be refused and no drop offered.
        QCOMPARE(hoverAt(viewport, data.get(), at), !gone);
    }

    // Except for the table drag, the drag entered before the re-open and gets no new entry. The
    // view has to find out from the data alone, at this moment, whether the dragged guest still
    // exists.
    const bool taken = dropAt(viewport, data.get(), at);
    // Nothing dropped comes in as contact cards either.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(taken, !gone);
    // Events are delivered first, so a guest created later from the same data would be counted
    // too. The total stays 3, or 2 without Alice.
    QCOMPARE(doc->guestCount(), guestCount);

    // Who sits on the seat dropped on, or joined the group there.
    if (graphics) {
        // When Alice was deleted she is null here, so this same line requires the seat to be
        // empty.
        QCOMPARE(table->guest(seat), alice);
    } else if (target == QLatin1String("schematic")) {
        auto *seat = dynamic_cast<MNSeatListViewItem *>(schematic->itemAt(at));
        QVERIFY(seat);
        QCOMPARE(seat->guest(), alice);
    } else if (target == QLatin1String("groups")) {
        const QList<MNGuest *> members =
                doc->groupMembers(doc->groupWithId(QStringLiteral("GROUP-Second")));
        // Bob is always in the group, so there are 2 members when Alice joins him and 1 when her
        // drop is refused. Cleo must still be in her own group in both cases.
        QCOMPARE(members.size(), gone ? 1 : 2);
        QCOMPARE(doc->groupOf(cleo), doc->groupWithId(QStringLiteral("GROUP-Third")));
    } else {
        QStringList order;
        for (const MNTable *table : doc->tables())
            order << table->name();
        // The re-opened order is Cedar, Birch, Ash. Dropping Ash on Birch puts it in front of
        // Birch, giving Cedar, Ash, Birch. With Ash deleted the remaining order is left alone.
        const QStringList expected = gone ? QStringList { "Cedar", "Birch" }
                                          : QStringList { "Cedar", "Ash", "Birch" };
        QCOMPARE(order, expected);
    }
    // Cleo has taken Alice's place in the list, so a seat for her would mean that the drop had
    // gone by position.
    if (!tableDrag && target != QLatin1String("groups"))
        QVERIFY(!doc->findGuest(cleo));
}

void tst_FileOpen::nextPlanShowsNoOldSearch_data()
{
    QTest::addColumn<bool>("openAnother");
    QTest::newRow("another plan opened") << true;
    QTest::newRow("new plan") << false;
}

// Neither the search text nor the status filters are kept with a plan: the
// next plan starts without them, in the guests and in the groups pane.
void tst_FileOpen::nextPlanShowsNoOldSearch()
{
    QFETCH(bool, openAnother);

    const QString wedding = path(QStringLiteral("wedding.mn"));
    writeSmallPlan(wedding);
    const QString other = path(QStringLiteral("other.mn"));
    {
        MNDocument doc;
        addIvy(doc);
        // The other plan holds Ivy Ives alone, whose name does not contain the search text
        // "Jones". She can only show up if the old search is really gone.
        QCOMPARE(writePlanFile(doc, other, MNViewSettings(), true, QStringLiteral("test")), 0);
    }
    QVERIFY(m_window->openPlanFile(wedding, false, true));

    MNLeftTab *left = m_window->getLeftPane();
    // The bars and the lists run in parallel, with the guests at index 0 and the groups at 1. The
    // loop at the end pairs them by index, so both need the same order.
    const QList<MNGuestViewFilterImpl *> bars = { left->getGuestsFilter(),
                                                  left->getGroupsFilter() };
    const QList<MNEditableListView *> lists = { m_window->getGuestsView(),
                                                m_window->getGroupsView() };
    for (MNGuestViewFilterImpl *bar : bars) {
        // The filters are set through the widgets, as a user would, so that both the bar and the
        // list behind it hold something to be cleared.
        bar->findChild<QLineEdit *>(QStringLiteral("m_findLineEdit"))
                ->setText(QStringLiteral("Jones"));
        bar->findChild<QPushButton *>(QStringLiteral("m_filterButton"))->setChecked(true);
        bar->findChild<QComboBox *>(QStringLiteral("m_showAssignedComboBox"))->setCurrentIndex(1);
        bar->findChild<QComboBox *>(QStringLiteral("m_showRSVPComboBox"))->setCurrentIndex(4);
    }
    // Makes sure the settings reached the list. If they had not, the empty values checked below
    // would prove nothing.
    QCOMPARE(lists.at(0)->filterText(), QStringLiteral("Jones"));
    QCOMPARE(lists.at(0)->assignedFilter(), 1);

    if (openAnother) {
        QVERIFY(m_window->openPlanFile(other, false, true));
    } else {
        // Lets New go ahead should it ask about saving. Whether it asks is covered by newPlan(),
        // not here.
        m_answer = QStringLiteral("Don't save");
        m_window->findChild<QAction *>(QStringLiteral("m_fileNewAction"))->trigger();
        QVERIFY(m_window->getDocument()->guests().isEmpty());
    }

    for (int i = 0; i < bars.size(); ++i) {
        MNGuestViewFilterImpl *bar = bars.at(i);
        QVERIFY(bar->findChild<QLineEdit *>(QStringLiteral("m_findLineEdit"))->text().isEmpty());
        QVERIFY(!bar->findChild<QPushButton *>(QStringLiteral("m_filterButton"))->isChecked());
        QCOMPARE(bar->findChild<QComboBox *>(QStringLiteral("m_showAssignedComboBox"))
                         ->currentIndex(),
                 0);
        QCOMPARE(bar->findChild<QComboBox *>(QStringLiteral("m_showRSVPComboBox"))->currentIndex(),
                 0);
        QVERIFY(lists.at(i)->filterText().isEmpty());
        QCOMPARE(lists.at(i)->assignedFilter(), 0);
        QCOMPARE(lists.at(i)->rsvpFilter(), 0);
    }
    if (openAnother) {
        QCoreApplication::processEvents();
        // Checked after the events are delivered, and on the rows themselves: an empty search
        // field is of little use if the list still hides Ivy.
        QCOMPARE(m_window->getGuestsView()->visibleItemCount(true), 1);
    }
}

void tst_FileOpen::newPlan_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("emptied");
    QTest::newRow("cancel") << "Cancel" << false;
    QTest::newRow("don't save") << "Don't save" << true;
}

void tst_FileOpen::newPlan()
{
    QFETCH(QString, answer);
    QFETCH(bool, emptied);

    const QString wedding = path(QStringLiteral("wedding.mn"));
    writeSmallPlan(wedding);
    QVERIFY(m_window->openPlanFile(wedding, false, true));
    MNDocument *doc = m_window->getDocument();
    // A value set in the old plan, which the new plan must not take over. It has to come back with
    // the default units of the preferences.
    doc->setUnits(1);
    // Marks the plan as changed, so that New has a reason to ask before it throws the plan away.
    markPlanChanged(doc);

    m_answer = answer;
    m_window->findChild<QAction *>(QStringLiteral("m_fileNewAction"))->trigger();
    QCOMPARE(m_messages,
             QStringList { QStringLiteral("Save changes to this plan?|Save|Don't save|Cancel") });

    if (!emptied) {
        QCOMPARE(doc->guestCount(), 8);
        QCOMPARE(doc->path(), wedding);
        QVERIFY(doc->needsSaving());
        // The lock must outlast the question, because Cancel keeps the plan open and it still has
        // to be protected.
        QCOMPARE(lockStateSeenElsewhere(wedding), 2);
        return;
    }
    QCOMPARE(doc->guestCount(), 0);
    QCOMPARE(doc->tableCount(), 0);
    QVERIFY(doc->path().isEmpty());
    QVERIFY(!doc->needsSaving());
    QCOMPARE(doc->units(), m_settings->store()->defaultUnits());
    QVERIFY(m_window->lockedPlanFile().isEmpty());
    // The new plan has no file, so the old plan's lock is given up and another instance can open
    // the wedding.
    QCOMPARE(lockStateSeenElsewhere(wedding), 0);
    QVERIFY(!m_window->isReadOnly());
    QVERIFY(m_window->windowTitle().contains(QStringLiteral("<unsaved>")));
    QVERIFY(m_window->findChild<QAction *>(QStringLiteral("m_addGuestsTaskAction"))->isChecked());
}

void tst_FileOpen::recentListAtStartDropsUnreadablePlan()
{
    MNUserSettings *settings = m_settings->store();
    const QString wedding = path(QStringLiteral("wedding.mn"));
    const QString broken = path(QStringLiteral("broken.mn"));
    writeSmallPlan(wedding);
    writeBytes(broken, QByteArray());
    settings->setRecentShowAtStart(2);
    // Rebuilt so that it reads the list the test sets up.
    settings->setRecentFiles({ broken, wedding });
    m_window.reset();
    // Set to 0 while the window starts, so that it reads the list but opens nothing by itself. The
    // value 2 is set again before the opens below, which are made directly.
    settings->setRecentShowAtStart(0);
    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise();
    settings->setRecentShowAtStart(2);

    // The settings may store a path relative to the program's folder, so each one is made absolute
    // and cleaned before it is compared with the paths the test wrote.
    const auto recent = [settings] {
        QStringList plans = settings->recentFiles();
        for (QString &plan : plans)
            plan = QDir::cleanPath(absolutePathFromAppFolder(plan));
        return plans;
    };
    // The empty file fails to open and is taken off the list, while the wedding stays although it
    // has not been opened yet.
    QVERIFY(!m_window->openPlanFile(broken, false, true));
    QCOMPARE(recent(), QStringList { wedding });
    QVERIFY(m_window->openPlanFile(wedding, false, true));
    QCOMPARE(recent().value(0), wedding);
}

void tst_FileOpen::lastPlanOpensAtStart_data()
{
    QTest::addColumn<QStringList>("recent"); // relative to the test folder
    QTest::newRow("one plan") << QStringList { QStringLiteral("wedding.mn") };
    QTest::newRow("two plans") << QStringList { QStringLiteral("wedding.mn"),
                                                QStringLiteral("party.mn") };
    // Two plans that share a file name and differ only in their folder. A start that compared
    // plans by name could open, lock or drop the wrong one.
    QTest::newRow("two plans of one name")
            << QStringList { QStringLiteral("new/wedding.mn"), QStringLiteral("old/wedding.mn") };
}

// With "Open last plan" the start opens the first plan of the list, locks
// that plan alone and keeps the list as it was.
void tst_FileOpen::lastPlanOpensAtStart()
{
    QFETCH(QStringList, recent);
    QStringList plans;
    for (const QString &name : std::as_const(recent)) {
        const QString plan = path(name);
        QVERIFY(QDir().mkpath(QFileInfo(plan).absolutePath()));
        // Only the first plan holds Ivy.
        writeSmallPlan(plan, plans.isEmpty());
        plans << plan;
    }
    MNUserSettings *settings = m_settings->store();
    // The first window is closed before the list is set, so nothing it does on closing can alter
    // what the second one reads.
    m_window.reset();
    settings->setRecentFiles(plans);
    settings->setRecentShowAtStart(2);
    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise();

    MNDocument *doc = m_window->getDocument();
    QCOMPARE(doc->path(), plans.first());
    // Ivy is written only into the first plan, so 9 guests confirm which file was read, not just
    // which path is shown.
    QCOMPARE(doc->guestCount(), 9);
    QCOMPARE(m_window->lockedPlanFile(), plans.first());
    QCOMPARE(lockStateSeenElsewhere(plans.first()), 2);
    // With a single plan mid(1) is empty and nothing is checked here.
    for (const QString &other : plans.mid(1))
        QCOMPARE(lockStateSeenElsewhere(other), 0);
    QStringList stored = settings->recentFiles();
    for (QString &plan : stored)
        plan = QDir::cleanPath(absolutePathFromAppFolder(plan));
    // Opening the first plan puts it at the head of the list, where it already was, so neither the
    // order nor the number of entries may change.
    QCOMPARE(stored, plans);
}

void tst_FileOpen::otherVersionIsReported_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("stationeryNotice");

    // Gives empty bytes when the test file cannot be opened. The test itself then fails on its
    // first check, since the data function has no row yet that could be blamed.
    const auto bytesOf = [](const QString &name) {
        QFile file(testDataPath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QTest::newRow("older plan") << bytesOf(QStringLiteral("plans/plan_v22.mn")) << false;
    // Its design holds a text aligned right.
    QTest::newRow("older plan with aligned stationery text")
            << bytesOf(QStringLiteral("plans/plan_v9.mn")) << true;
    // Read as a plan of this version, and reported like any other version.
    QByteArray damaged = bytesOf(QStringLiteral("plans/plan_v22.mn"));
    // The test file has to keep this exact tag. replace() changes nothing when it does not find
    // it, and the row would then merely repeat the one for the older plan.
    damaged.replace("<version value=\"22\"/>", "<version value=\"2x\"/>");
    QTest::newRow("version not a number") << damaged << false;
}

void tst_FileOpen::otherVersionIsReported()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, stationeryNotice);

    QVERIFY(!contents.isEmpty());
    const QString chosen = path(QStringLiteral("other.mn"));
    writeBytes(chosen, contents);
    MNMainWinImpl::setOpenFileDialogRunner(
            [&](QWidget *, const QString &, const QString &filters, QString *selected) {
                *selected = filters.split(QStringLiteral(";;")).value(0);
                return chosen;
            });
    // The second box has only OK, which is not this answer, so the hook presses its first button.
    // One answer is thus enough for both boxes.
    m_answer = QStringLiteral("Continue");
    m_window->findChild<QAction *>(QStringLiteral("m_fileOpenAction"))->trigger();

    QStringList expected { QStringLiteral(
            "This plan was created with a different version of the software.\nSome information "
            "may not be readable and information may be lost if you overwrite the existing "
            "plan.\nIt is recommended that you save it to a new plan file before "
            "continuing.|Save as|Continue") };
    if (stationeryNotice) {
        expected << QStringLiteral(
                "The way Mensaro handles left and right text alignment in the Stationery pane "
                "has changed since this plan was created. You will need to reposition any left "
                "or right aligned text in the Stationery pane.|OK");
    }
    // The whole list is compared, so an unexpected notice fails as well as one that is absent or
    // in the wrong order. On failure the messages are printed, separated by "#".
    QVERIFY2(m_messages == expected, qPrintable(m_messages.join(QLatin1Char('#'))));
    MNDocument *doc = m_window->getDocument();
    QCOMPARE(doc->path(), chosen);
    QVERIFY(doc->guestCount() > 0);
    // Reading an older plan must not count as a change by the user, who would otherwise be asked
    // to save a plan that was only looked at.
    QVERIFY(!doc->needsSaving());
}

void tst_FileOpen::recentDialogOpensTheChosenPlan()
{
    const QString first = path(QStringLiteral("first.mn"));
    const QString wedding = path(QStringLiteral("wedding.mn"));
    writeSmallPlan(first);
    writeSmallPlan(wedding, true);
    // Both plans are opened so that both are in the recent list. The one opened last is the open
    // plan, which leaves the wedding as the only row in the dialog.
    QVERIFY(m_window->openPlanFile(wedding, false, true));
    QVERIFY(m_window->openPlanFile(first, false, true));

    bool shown = false;
    // Set up before the action is triggered, because the dialog blocks inside trigger() until this
    // callback accepts it.
    onModalDialog<MNRecentlyOpenedDlgImpl>(this, [&](MNRecentlyOpenedDlgImpl *dialog) {
        shown = true;
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("m_listView"));
        // The open plan is not offered; the other one is.
        if (list && list->topLevelItemCount() == 1)
            list->setCurrentItem(list->topLevelItem(0));
        dialog->findChild<QCheckBox *>(QStringLiteral("m_readOnlyCheckBox"))->setChecked(true);
        dialog->accept();
    });
    m_window->findChild<QAction *>(QStringLiteral("m_fileOpenRecentAction"))->trigger();

    // Without this, a command that showed no dialog at all would only be noticed through the wrong
    // path below.
    QVERIFY(shown);
    QCOMPARE(m_window->getDocument()->path(), wedding);
    QCOMPARE(m_window->getDocument()->guestCount(), 9);
    QVERIFY(m_window->isReadOnly());
    QVERIFY(!saveAction()->isEnabled());
}

void tst_FileOpen::backupsCommandShowsBackups()
{
    const QString backups = path(QStringLiteral("backups"));
    QVERIFY(QDir().mkpath(backups));
    m_settings->store()->setBackupDir(backups);
    writeSmallPlan(backups + QStringLiteral("/wedding_2026-12-13T03-10-05.mnb"), true);

    QString type;
    // Starts at a value that no list can have, so a dialog that never appeared is told apart from
    // one without rows.
    int rows = -1;
    onModalDialog<MNFindPlansDlgImpl>(this, [&](MNFindPlansDlgImpl *dialog) {
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("m_typeCombo"));
        // The type is read before the dialog is accepted, to see that this command presets the
        // search to backups and finds them without the user starting it.
        type = types->currentData().toString();
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("m_list"));
        rows = list->topLevelItemCount();
        list->setCurrentItem(list->topLevelItem(0));
        dialog->accept();
    });
    m_window->findChild<QAction *>(QStringLiteral("m_fileBackupsAction"))->trigger();

    QCOMPARE(type, QStringLiteral("mnb"));
    QCOMPARE(rows, 1);
    // The backup opens as a plan without a name.
    QCOMPARE(m_window->getDocument()->guestCount(), 9);
    QVERIFY(m_window->getDocument()->path().isEmpty());
}

// A backup chosen in File > Backups... opens without a name: the open plan's
// lock is given up, no lock is left in the backups folder, and Save As
// starts in the folder it came from, as after File > Open.
void tst_FileOpen::backupOpensWithoutLockingIt()
{
    const QString backups = path(QStringLiteral("backups"));
    const QString plans = path(QStringLiteral("plans"));
    QVERIFY(QDir().mkpath(backups));
    QVERIFY(QDir().mkpath(plans));
    m_settings->store()->setBackupDir(backups);
    const QString backup = backups + QStringLiteral("/wedding_2026-12-13T03-10-05.mnb");
    writeSmallPlan(backup, true);
    const QString wedding = plans + QStringLiteral("/wedding.mn");
    writeSmallPlan(wedding);
    // The wedding is opened through the menu and not with openPlanFile(), so that the plans folder
    // is set to "plans" first. Only then does the last check show that the backup moved it.
    MNMainWinImpl::setOpenFileDialogRunner(
            [&wedding](QWidget *, const QString &, const QString &filters, QString *selected) {
                *selected = filters.split(QStringLiteral(";;")).value(0);
                return wedding;
            });
    m_window->findChild<QAction *>(QStringLiteral("m_fileOpenAction"))->trigger();
    QCOMPARE(m_window->getDocument()->path(), wedding);
    QCOMPARE(lockStateSeenElsewhere(wedding), 2);

    onModalDialog<MNFindPlansDlgImpl>(this, [&](MNFindPlansDlgImpl *dialog) {
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("m_list"));
        list->setCurrentItem(list->topLevelItem(0));
        dialog->accept();
    });
    m_window->findChild<QAction *>(QStringLiteral("m_fileBackupsAction"))->trigger();

    QCOMPARE(m_window->getDocument()->guestCount(), 9);
    QVERIFY(m_window->getDocument()->path().isEmpty());
    QVERIFY(m_window->lockedPlanFile().isEmpty());
    // The helper can take the backup's lock, so this window does not hold it. The folder is listed
    // only after that, so neither the window nor the helper may have left a lock file behind.
    QCOMPARE(lockStateSeenElsewhere(backup), 0);
    QCOMPARE(lockStateSeenElsewhere(wedding), 0);
    QCOMPARE(QDir(backups).entryList({ QStringLiteral("*.lock") }), QStringList());

    QString proposal;
    // Records the path Save As proposes and returns no file name, as a cancelled dialog does, so
    // nothing is saved.
    MNMainWinImpl::setSaveFileDialogRunner(
            [&proposal](QWidget *, const QString &proposed, const QString &) {
                proposal = proposed;
                return QString();
            });
    m_window->findChild<QAction *>(QStringLiteral("m_fileSaveAsAction"))->trigger();
    // Cleared straight away, since cleanup() does not do it and the runner refers to the local
    // "proposal".
    MNMainWinImpl::setSaveFileDialogRunner(nullptr);
    QCOMPARE(QDir::cleanPath(QFileInfo(proposal).absolutePath()), backups);
}

void tst_FileOpen::foundFileSetsThePlansFolderFirst_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("file"); // in a folder of its own

    QTest::newRow("File > Find...") << "m_fileFindAction" << "found/other.mn";
    QTest::newRow("File > Backups...")
            << "m_fileBackupsAction" << "backups/other_2026-12-13T03-10-05.mnb";
}

// The file opened from File > Find... or File > Backups... sets the plans
// folder to its own before it opens, as File > Open does: the question an
// older plan asks, which may go on to Save As, already finds it there.
void tst_FileOpen::foundFileSetsThePlansFolderFirst()
{
    QFETCH(QString, command);
    QFETCH(QString, file);

    const QString chosen = path(file);
    const QString folder = QFileInfo(chosen).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    QFile older(testDataPath(QStringLiteral("plans/plan_v22.mn")));
    QVERIFY(older.open(QIODevice::ReadOnly));
    writeBytes(chosen, older.readAll());
    m_settings->store()->setBackupDir(path(QStringLiteral("backups")));
    const QString plans = path(QStringLiteral("plans"));
    QVERIFY(QDir().mkpath(plans));
    // Starts from a folder that is neither "found" nor "backups", so a folder that was never
    // changed cannot pass for the right one.
    m_window->setPlansFolder(plans);

    const QString asked = QStringLiteral("This plan was created with a different version");
    QString folderWhenAsked;
    MNMainWinImpl *window = m_window.get();
    // Replaces the hook from init() for this test, because the folder has to be read while the
    // question is on the screen. Read afterwards, it would look right even if it had been set too
    // late.
    setMessageBoxTestHook([&](const MNMessageBoxRequest &request) {
        m_messages << request.text;
        if (request.text.startsWith(asked))
            folderWhenAsked = window->getPlansFolder();
        return int(request.buttons.indexOf(QStringLiteral("Continue")));
    });
    onModalDialog<MNFindPlansDlgImpl>(this, [&folder](MNFindPlansDlgImpl *dialog) {
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("m_list"));
        // The Backups command fills the list by itself. Find starts with an empty one, so the
        // folder is entered and the search run, which has to be finished when click() returns for
        // the first row to be selected.
        if (list->topLevelItemCount() == 0) {
            dialog->findChild<QComboBox *>(QStringLiteral("m_rootComboBox"))
                    ->setEditText(QDir::toNativeSeparators(folder));
            dialog->findChild<QPushButton *>(QStringLiteral("m_findPushButton"))->click();
        }
        list->setCurrentItem(list->topLevelItem(0));
        dialog->accept();
    });
    QAction *action = window->findChild<QAction *>(command);
    QVERIFY(action);
    action->trigger();

    const QString expected = QDir::toNativeSeparators(folder) + QDir::separator();
    QCOMPARE(m_messages.size(), 1);
    // The one message must be the version question. Otherwise the recorded folder would be empty
    // for want of a question and the next comparison would be misleading.
    QVERIFY2(m_messages.constFirst().startsWith(asked), qPrintable(m_messages.constFirst()));
    QCOMPARE(folderWhenAsked, expected);
    QCOMPARE(window->getPlansFolder(), expected);
    QVERIFY(window->getDocument()->guestCount() > 0);
}

// The class is declared in this .cpp file, so the code moc generates for it has to be included at
// the end, after the declaration.
MN_TEST_MAIN(tst_FileOpen)
#include "tst_fileopen.moc"
