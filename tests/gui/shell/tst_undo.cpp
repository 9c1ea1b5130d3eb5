// Undo and redo by whole-plan snapshots, on their own and in the main window,
// and the road every insert command takes up to its dialog.
#include "mnbusylock.h"
#include "mncontact.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnpixmap.h"
#include "mntestsupport.h"
#include "mnundostack.h"
#include "mnusersettings.h"

#include <QAction>
#include <QtTest>

#include <memory>

using InsertKind = MNMainWinImpl::InsertKind;
Q_DECLARE_METATYPE(MNMainWinImpl::InsertKind)

class tst_Undo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The snapshots on their own
    void oneChangeIsUndoneAndRedone();
    void elevenChangesKeepTenSnapshots();
    void changeAfterUndoDropsTheNewerStates();
    void restoreSignalsInOrder_data();
    void restoreSignalsInOrder();
    void restoreKeepsPathAndIdentity();
    void needsSavingFollowsTheSavedState_data();
    void needsSavingFollowsTheSavedState();
    void historyOfAReplacedPlanIsDropped();

    // In the main window
    void undoActionsFollowTheSnapshots();
    void undoAndRedoRefusedWhileBusy();
    void insertRoad_data();
    void insertRoad();
    void cancelledShapeDialogStillMarksTheTip();

private:
    static void addGuest(MNDocument &document, const QString &firstName);
    std::unique_ptr<MNMainWinImpl> makeWindow();

    QTemporaryDir m_home;
    std::unique_ptr<MNTestSettings> m_settings;
    QStringList m_messages;
};

void tst_Undo::initTestCase()
{
    // The window's set-up creates the product folders in the user's documents.
    QVERIFY(m_home.isValid());
    qputenv("HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toLocal8Bit());
}

void tst_Undo::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    MNUserSettings *settings = m_settings->store();
    settings->setShowGettingStarted(false);
    settings->setRecentShowAtStart(0);
    settings->setValue(QStringLiteral("backup/check_at_startup"), false);

    m_messages.clear();
    setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
        QStringList buttons;
        for (const QString &button : request.buttons) {
            if (!button.isEmpty())
                buttons << button;
        }
        m_messages << QString::number(request.icon) + QLatin1Char('|') + request.text
                        + QLatin1Char('|') + buttons.join(QLatin1Char('|'));
        return 0;
    });
}

void tst_Undo::cleanup()
{
    MNMainWinImpl::setFloorPlanFrozenTestHook(nullptr);
    setMessageBoxTestHook(nullptr);
    m_settings.reset();
}

void tst_Undo::addGuest(MNDocument &document, const QString &firstName)
{
    document.addGuest(QString(), false, firstName + QStringLiteral(" Smith"), QString(), firstName,
                      QStringLiteral("Smith"), QString(), QString(), 2, 0, false, QString(),
                      MNPixmap(), false, 0, QString(), MNGuestContact(), {}, nullptr, false);
}

std::unique_ptr<MNMainWinImpl> tst_Undo::makeWindow()
{
    auto window = std::make_unique<MNMainWinImpl>();
    window->initialise();
    return window;
}

void tst_Undo::oneChangeIsUndoneAndRedone()
{
    MNDocument doc;
    addGuest(doc, QStringLiteral("Ann"));
    MNUndoStack stack(&doc);

    stack.addCheckpoint(QStringLiteral("Insert guest"));
    addGuest(doc, QStringLiteral("Bob"));
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.index(), -1);

    QVERIFY(stack.undo());
    QCOMPARE(doc.guestCount(), 1);
    QCOMPARE(doc.guests().constFirst()->firstName(), QStringLiteral("Ann"));
    QCOMPARE(stack.count(), 2);
    QVERIFY(!stack.canUndo());
    QVERIFY(!stack.undo());
    QVERIFY(stack.canRedo());
    QCOMPARE(stack.label(stack.index()), QStringLiteral("Insert guest"));

    QVERIFY(stack.redo());
    QCOMPARE(doc.guestCount(), 2);
    QCOMPARE(doc.guests().constLast()->firstName(), QStringLiteral("Bob"));
    QVERIFY(!stack.canRedo());
    QVERIFY(!stack.redo());
    QVERIFY(stack.canUndo());
    // The snapshots stay untouched by what happens to the live plan.
    addGuest(doc, QStringLiteral("Carl"));
    QCOMPARE(stack.snapshot(0)->guestCount(), 2);
    QCOMPARE(stack.snapshot(1)->guestCount(), 1);
}

void tst_Undo::elevenChangesKeepTenSnapshots()
{
    MNDocument doc;
    MNUndoStack stack(&doc);
    for (int change = 1; change <= 11; ++change) {
        stack.addCheckpoint(QStringLiteral("Change %1").arg(change));
        addGuest(doc, QStringLiteral("Guest%1").arg(change));
    }
    QCOMPARE(stack.count(), MNUndoStack::kMaxSnapshots);
    QCOMPARE(stack.label(0), QStringLiteral("Change 11"));
    // The state before the first change is gone.
    QCOMPARE(stack.label(9), QStringLiteral("Change 2"));
    QCOMPARE(stack.snapshot(9)->guestCount(), 1);

    // Undo keeps the live state as well, which pushes out the oldest again.
    int undone = 0;
    while (stack.undo())
        ++undone;
    QCOMPARE(undone, 9);
    QCOMPARE(stack.count(), MNUndoStack::kMaxSnapshots);
    QCOMPARE(doc.guestCount(), 2);
}

void tst_Undo::changeAfterUndoDropsTheNewerStates()
{
    MNDocument doc;
    MNUndoStack stack(&doc);
    stack.addCheckpoint(QStringLiteral("A"));
    addGuest(doc, QStringLiteral("Ann"));
    stack.addCheckpoint(QStringLiteral("B"));
    addGuest(doc, QStringLiteral("Bob"));
    QVERIFY(stack.undo());

    stack.addCheckpoint(QStringLiteral("C"));
    addGuest(doc, QStringLiteral("Carl"));
    QCOMPARE(stack.count(), 3);
    QCOMPARE(stack.index(), -1);
    QCOMPARE(stack.label(0), QStringLiteral("C"));
    QCOMPARE(stack.label(1), QStringLiteral("B"));
    QCOMPARE(stack.label(2), QStringLiteral("A"));

    // C and B both lead back to the state after A; then A is undone.
    QVERIFY(stack.undo());
    QCOMPARE(doc.guestCount(), 1);
    QVERIFY(stack.undo());
    QCOMPARE(doc.guestCount(), 1);
    QVERIFY(stack.undo());
    QCOMPARE(doc.guestCount(), 0);
    QVERIFY(!stack.undo());
}

void tst_Undo::restoreSignalsInOrder_data()
{
    QTest::addColumn<bool>("redo");
    QTest::newRow("undo") << false;
    QTest::newRow("redo") << true;
}

void tst_Undo::restoreSignalsInOrder()
{
    QFETCH(bool, redo);

    MNDocument doc;
    addGuest(doc, QStringLiteral("Ann"));
    MNUndoStack stack(&doc);
    stack.addCheckpoint(QStringLiteral("Insert guest"));
    addGuest(doc, QStringLiteral("Bob"));
    if (redo)
        QVERIFY(stack.undo());

    QStringList heard;
    const auto record = [&heard](const char *name) {
        return [&heard, name] { heard << QLatin1String(name); };
    };
    connect(&doc, &MNDocument::eventClear, this, record("eventClear"));
    connect(&doc, &MNDocument::eventModified, this, record("eventModified"));
    connect(&doc, &MNDocument::eventRefresh, this, record("eventRefresh"));
    connect(&doc, &MNDocument::eventEditCustomFields, this, record("eventEditCustomFields"));
    connect(&doc, &MNDocument::eventScoreChange, this, record("eventScoreChange"));
    connect(&doc, &MNDocument::eventNeedsSavingChange, this, record("eventNeedsSavingChange"));
    connect(&doc, &MNDocument::eventDocumentNameChange, this,
            record("eventDocumentNameChange"));

    QVERIFY(redo ? stack.redo() : stack.undo());
    QCOMPARE(heard,
             QStringList({ "eventClear", "eventModified", "eventRefresh", "eventEditCustomFields",
                           "eventScoreChange" }));
}

void tst_Undo::restoreKeepsPathAndIdentity()
{
    MNDocument doc;
    doc.setPath(QStringLiteral("/plans/first.msp"));
    addGuest(doc, QStringLiteral("Ann"));
    MNUndoStack stack(&doc);

    stack.addCheckpoint(QStringLiteral("Insert guest"));
    addGuest(doc, QStringLiteral("Bob"));
    // Save As: the plan now belongs to another file, under a new identity.
    const QString id = QStringLiteral("0123456789A");
    QVERIFY(doc.id() != id);
    doc.setId(id);
    stack.followNewIdentity();
    doc.setPath(QStringLiteral("/plans/second.msp"));
    doc.setNeedsSaving(false);

    QVERIFY(stack.undo());
    QCOMPARE(doc.guestCount(), 1);
    QCOMPARE(doc.path(), QStringLiteral("/plans/second.msp"));
    QCOMPARE(doc.id(), id);
    QVERIFY(stack.redo());
    QCOMPARE(doc.path(), QStringLiteral("/plans/second.msp"));
    QCOMPARE(doc.id(), id);
}

void tst_Undo::needsSavingFollowsTheSavedState_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("needsSaving");

    // Steps: c a change with its snapshot, e a change without one, s save,
    // u undo, r redo. needsSaving: the flag after each step.
    QTest::newRow("back to the opened plan") << "cu"
                                             << "10";
    QTest::newRow("change, save, undo, redo") << "csur"
                                              << "1010";
    QTest::newRow("two changes, save, all the way back and forth") << "ccsuurr"
                                                                   << "1101110";
    QTest::newRow("saved between undo steps") << "ccusur"
                                              << "111010";
    QTest::newRow("change without snapshot after the save") << "cseur"
                                                            << "10111";
    QTest::newRow("two undos to the opened plan") << "ccuu"
                                                  << "1110";
}

void tst_Undo::needsSavingFollowsTheSavedState()
{
    QFETCH(QString, steps);
    QFETCH(QString, needsSaving);

    // A plan as opened: one guest, nothing to save.
    MNDocument doc;
    addGuest(doc, QStringLiteral("Ann"));
    doc.setNeedsSaving(false);
    MNUndoStack stack(&doc);

    QString flags;
    int added = 0;
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        case 'c':
            stack.addCheckpoint(QStringLiteral("Insert guest"));
            addGuest(doc, QStringLiteral("Guest%1").arg(++added));
            break;
        case 'e':
            addGuest(doc, QStringLiteral("Guest%1").arg(++added));
            break;
        case 's':
            doc.setNeedsSaving(false);
            break;
        case 'u':
            QVERIFY(stack.undo());
            break;
        case 'r':
            QVERIFY(stack.redo());
            break;
        }
        flags += doc.needsSaving() ? QLatin1Char('1') : QLatin1Char('0');
    }
    QCOMPARE(flags, needsSaving);
}

void tst_Undo::historyOfAReplacedPlanIsDropped()
{
    MNDocument doc;
    MNUndoStack stack(&doc);
    stack.addCheckpoint(QStringLiteral("Insert guest"));
    addGuest(doc, QStringLiteral("Ann"));

    // A new plan replaces this one without the history being cleared.
    doc.clear(false, true);
    QCOMPARE(stack.count(), 0);
    QVERIFY(!stack.undo());
    QCOMPARE(doc.guestCount(), 0);
}

void tst_Undo::undoActionsFollowTheSnapshots()
{
    const auto window = makeWindow();
    MNDocument *doc = window->getDocument();
    auto *undo = window->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    auto *redo = window->findChild<QAction *>(QStringLiteral("m_editRedoAction"));
    QVERIFY(undo && redo);
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    // What the guest dialog does on OK.
    QVERIFY(window->runInsertCommand(InsertKind::Guests, [&] {
        window->addUndoCheckpoint(QStringLiteral("Insert guest"));
        addGuest(*doc, QStringLiteral("Ann"));
    }));
    QCOMPARE(doc->guestCount(), 1);
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("&Undo Insert guest"));
    QCOMPARE(undo->iconText(), QStringLiteral("Undo"));
    QVERIFY(!redo->isEnabled());
    QCOMPARE(redo->text(), QStringLiteral("&Redo"));

    undo->trigger();
    QCOMPARE(doc->guestCount(), 0);
    QVERIFY(!undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("&Undo"));
    QVERIFY(redo->isEnabled());
    QCOMPARE(redo->text(), QStringLiteral("&Redo Insert guest"));
    QCOMPARE(redo->iconText(), QStringLiteral("Redo"));

    redo->trigger();
    QCOMPARE(doc->guestCount(), 1);
    QVERIFY(!redo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("&Undo Insert guest"));

    // At the newest state again, a change keeps the unlabelled snapshot of it.
    window->addUndoCheckpoint(QStringLiteral("Insert guest"));
    addGuest(*doc, QStringLiteral("Bob"));
    undo->trigger();
    QCOMPARE(undo->text(), QStringLiteral("&Undo "));

    window->clearUndoHistory();
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("&Undo"));
    QCOMPARE(redo->text(), QStringLiteral("&Redo"));
    QVERIFY(m_messages.isEmpty());
}

void tst_Undo::undoAndRedoRefusedWhileBusy()
{
    const auto window = makeWindow();
    MNDocument *doc = window->getDocument();
    window->addUndoCheckpoint(QStringLiteral("Insert guest"));
    addGuest(*doc, QStringLiteral("Ann"));
    {
        MNBusyLock busy;
        window->editUndo();
    }
    QCOMPARE(doc->guestCount(), 1);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages.constFirst().contains(QStringLiteral("currently busy")));

    window->editUndo();
    QCOMPARE(doc->guestCount(), 0);
    {
        MNBusyLock busy;
        window->editRedo();
    }
    QCOMPARE(doc->guestCount(), 0);
    QCOMPARE(m_messages.size(), 2);
}

void tst_Undo::insertRoad_data()
{
    QTest::addColumn<InsertKind>("kind");
    QTest::addColumn<bool>("floorPlanShowing");
    QTest::addColumn<bool>("frozen");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("message");

    const QString busy = QStringLiteral("2|The application is currently busy with another task.\n"
                                        "Try again when the task has completed.|OK");
    QTest::newRow("table while frozen")
            << InsertKind::Tables << true << true << false
            << "3|Uncheck 'Freeze floor plan' to add tables in the 'Floor plan' pane.|OK";
    QTest::newRow("row of seats while frozen")
            << InsertKind::SeatRows << true << true << false
            << "3|Uncheck 'Freeze floor plan' to add rows of seats in the 'Floor plan' pane.|OK";
    QTest::newRow("shape while frozen") << InsertKind::Shapes << true << true << false
                                        << "3|Uncheck 'Freeze floor plan' to add shapes.|OK";
    QTest::newRow("image while frozen") << InsertKind::Images << true << true << false
                                        << "3|Uncheck 'Freeze floor plan' to add images.|OK";
    QTest::newRow("text while frozen") << InsertKind::Texts << true << true << false
                                       << "3|Uncheck 'Freeze floor plan' to add text.|OK";
    QTest::newRow("freeze comes before busy")
            << InsertKind::Tables << true << true << true
            << "3|Uncheck 'Freeze floor plan' to add tables in the 'Floor plan' pane.|OK";
    QTest::newRow("frozen but the table plan shows")
            << InsertKind::Tables << false << true << false << QString();
    QTest::newRow("not frozen") << InsertKind::Tables << true << false << false << QString();
    QTest::newRow("guests ignore the freeze")
            << InsertKind::Guests << true << true << false << QString();
    QTest::newRow("busy") << InsertKind::Guests << true << false << true << busy;
    QTest::newRow("busy table") << InsertKind::Tables << false << true << true << busy;
}

void tst_Undo::insertRoad()
{
    QFETCH(InsertKind, kind);
    QFETCH(bool, floorPlanShowing);
    QFETCH(bool, frozen);
    QFETCH(bool, busy);
    QFETCH(QString, message);

    const auto window = makeWindow();
    // The task that shows the floor plan and the table plan.
    auto *addTables = window->findChild<QAction *>(QStringLiteral("m_addTablesTaskAction"));
    QVERIFY(addTables);
    addTables->trigger();
    auto *top = window->findChild<MNTopTab *>(QStringLiteral("topPane"));
    QVERIFY(top);
    QVERIFY(top->isVisible());
    top->setCurrentWidget(floorPlanShowing ? static_cast<QWidget *>(top->getFloorPlanPane())
                                           : static_cast<QWidget *>(top->getKorvelPane()));
    MNMainWinImpl::setFloorPlanFrozenTestHook([frozen] { return frozen; });

    bool dialogRan = false;
    bool busyDuringDialog = false;
    bool ran = false;
    {
        std::unique_ptr<MNBusyLock> lock(busy ? new MNBusyLock : nullptr);
        ran = window->runInsertCommand(kind, [&] {
            dialogRan = true;
            busyDuringDialog = isApplicationBusy();
        });
    }
    QCOMPARE(ran, message.isEmpty());
    QCOMPARE(dialogRan, message.isEmpty());
    QCOMPARE(m_messages, message.isEmpty() ? QStringList() : QStringList(message));
    if (dialogRan)
        QVERIFY(busyDuringDialog);
    QVERIFY(!isApplicationBusy());
}

void tst_Undo::cancelledShapeDialogStillMarksTheTip()
{
    const auto window = makeWindow();
    MNUserSettings *settings = m_settings->store();
    QVERIFY(!settings->balloonTipShown(QStringLiteral("add_shape"), false));
    QVERIFY(window->runInsertCommand(InsertKind::Shapes, [] { }));
    QVERIFY(settings->balloonTipShown(QStringLiteral("add_shape"), false));
}

QTEST_MAIN(tst_Undo)
#include "tst_undo.moc"
