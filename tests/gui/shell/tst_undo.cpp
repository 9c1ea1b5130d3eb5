// Undo and redo in the main window, and the road every insert command takes
// up to its dialog.
#include "mnbusylock.h"
#include "mncheckindlgimpl.h"
#include "mncontact.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnmodaldialog.h"
#include "mnpanetabs.h"
#include "mnpixmap.h"
#include "mnplanreader.h"
#include "mnplanwriter.h"
#include "mnquickinsertguestsdlgimpl.h"
#include "mnplanbuilder.h"
#include "mnshellfixture.h"
#include "mntestsupport.h"
#include "mnundostack.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"
#include "mntestmain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

using InsertKind = MNMainWinImpl::InsertKind;
Q_DECLARE_METATYPE(MNMainWinImpl::InsertKind)

class tst_Undo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void undoActionsFollowTheSnapshots();
    void undoAndRedoRefusedWhileBusy();
    void insertRoad_data();
    void insertRoad();
    void cancelledShapeDialogStillMarksTheTip();
    void tenCheckInsAreUndoneOneByOne();
    void undoPastTheSaveMarksThePlan_data();
    void undoPastTheSaveMarksThePlan();

private:
    static void addGuest(MNDocument &document, const QString &firstName);
    std::unique_ptr<MNMainWinImpl> makeWindow();

    std::unique_ptr<MNShellFixture> m_shell;
};

void tst_Undo::init()
{
    m_shell = std::make_unique<MNShellFixture>();
}

void tst_Undo::cleanup()
{
    m_shell.reset();
}

void tst_Undo::addGuest(MNDocument &document, const QString &firstName)
{
    MNPlanBuilder(document).guest(firstName, QStringLiteral("Smith")).gender(2).add();
}

std::unique_ptr<MNMainWinImpl> tst_Undo::makeWindow()
{
    return MNShellFixture::newWindow();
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

    // At the newest state again, a change is a step of its own: the undo
    // takes only it back, and the first step is next.
    window->addUndoCheckpoint(QStringLiteral("Insert guest"));
    addGuest(*doc, QStringLiteral("Bob"));
    undo->trigger();
    QCOMPARE(doc->guestCount(), 1);
    QCOMPARE(undo->text(), QStringLiteral("&Undo Insert guest"));
    QCOMPARE(redo->text(), QStringLiteral("&Redo Insert guest"));

    window->resetHistory();
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("&Undo"));
    QCOMPARE(redo->text(), QStringLiteral("&Redo"));
    QVERIFY(m_shell->messages().withIcons().isEmpty());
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
    QCOMPARE(m_shell->messages().withIcons().size(), 1);
    QVERIFY(m_shell->messages().texts().constFirst().contains(QStringLiteral("currently busy")));

    window->editUndo();
    QCOMPARE(doc->guestCount(), 0);
    {
        MNBusyLock busy;
        window->editRedo();
    }
    QCOMPARE(doc->guestCount(), 0);
    QCOMPARE(m_shell->messages().withIcons().size(), 2);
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
    // The pane's own check box, as the user ticks it.
    auto *freeze = top->getFloorPlanFilter()->findChild<QCheckBox *>(
            QStringLiteral("m_freezeFloorPlanCheckBox"));
    QVERIFY(freeze);
    if (freeze->isChecked() != frozen)
        freeze->click();
    QCOMPARE(top->getFloorPlanView()->isFrozen(), frozen);
    m_shell->messages().clear();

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
    QCOMPARE(m_shell->messages().withIcons(),
             message.isEmpty() ? QStringList() : QStringList(message));
    if (dialogRan)
        QVERIFY(busyDuringDialog);
    QVERIFY(!isApplicationBusy());
}

void tst_Undo::cancelledShapeDialogStillMarksTheTip()
{
    const auto window = makeWindow();
    MNUserSettings *settings = m_shell->settings();
    QVERIFY(!settings->balloonTipShown(QStringLiteral("add_shape"), false));
    QVERIFY(window->runInsertCommand(InsertKind::Shapes, [] {}));
    QVERIFY(settings->balloonTipShown(QStringLiteral("add_shape"), false));
}

// Each guest is checked in through its own opening of File > Check-in; a
// check-in that only shows the guest's details changes nothing and keeps no
// step. Ten undos then take every check-in back, the first one included.
void tst_Undo::tenCheckInsAreUndoneOneByOne()
{
    const auto window = makeWindow();
    MNDocument *doc = window->getDocument();
    for (int i = 1; i <= 11; ++i)
        MNPlanBuilder(doc)
                .guest(QStringLiteral("Guest%1").arg(i), QStringLiteral("Smith"))
                .id(QStringLiteral("G%1").arg(i))
                .rsvp(MNGuest::RsvpAccepted)
                .add();
    // Undo copies a snapshot back: guests are found afresh each time.
    const auto rsvpOf = [doc](int i) {
        for (const MNGuest *guest : doc->guests()) {
            if (guest->id() == QStringLiteral("G%1").arg(i))
                return guest->rsvp();
        }
        return -1;
    };
    emit doc->eventModified();
    // The plan as built is where the history starts.
    window->resetHistory();
    window->show();
    QAction *checkIn = window->findChild<QAction *>(QStringLiteral("m_fileCheckInGuestsAction"));
    QAction *undo = window->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    QVERIFY(checkIn->isEnabled());
    QVERIFY(!undo->isEnabled());

    const auto checkInThroughTheWindow = [&](const QString &id, bool changeRsvp) {
        bool ran = false;
        onModalDialog<MNCheckInDlgImpl>(this, [&](MNCheckInDlgImpl *dialog) {
            // Closed whatever happens, so a failure cannot hang the test.
            const auto close = qScopeGuard([dialog] { dialog->accept(); });
            QApplication::setActiveWindow(dialog);
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto *rsvp = dialog->findChild<QCheckBox *>(QStringLiteral("m_rsvpCheckBox"));
            auto *notes = dialog->findChild<QCheckBox *>(QStringLiteral("m_appendToNotesCheckBox"));
            auto *details = dialog->findChild<QCheckBox *>(QStringLiteral("m_showDetailsCheckBox"));
            rsvp->setChecked(changeRsvp);
            notes->setChecked(false);
            details->setChecked(true);
            dialog->startButton()->click();
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("m_guestIDEdit"));
            edit->setFocus();
            QVERIFY(edit->hasFocus());
            edit->setText(id);
            QTest::keyClick(edit, Qt::Key_Return);
            ran = dialog->currentGuest() != nullptr;
        });
        checkIn->trigger();
        return ran;
    };
    for (int i = 1; i <= 10; ++i) {
        QVERIFY(checkInThroughTheWindow(QStringLiteral("G%1").arg(i), true));
        QCOMPARE(rsvpOf(i), int(MNGuest::RsvpArrived));
        // Only showing a guest keeps no step of its own.
        QVERIFY(checkInThroughTheWindow(QStringLiteral("G11"), false));
        QCOMPARE(rsvpOf(11), int(MNGuest::RsvpAccepted));
    }
    QCOMPARE(undo->text(), QStringLiteral("&Undo Check-in guest"));

    for (int i = 10; i >= 1; --i) {
        QVERIFY2(undo->isEnabled(), qPrintable(QString::number(i)));
        undo->trigger();
        QCOMPARE(rsvpOf(i), int(MNGuest::RsvpAccepted));
    }
    QVERIFY(!undo->isEnabled());
    for (int i = 1; i <= 11; ++i)
        QCOMPARE(rsvpOf(i), int(MNGuest::RsvpAccepted));
}

void tst_Undo::undoPastTheSaveMarksThePlan_data()
{
    QTest::addColumn<bool>("opened"); // an opened plan of one guest, else File > New
    QTest::addColumn<bool>("redo"); // back to the saved state after the undo
    QTest::newRow("new plan, Save As, undo") << false << false;
    QTest::newRow("new plan, Save As, undo, redo") << false << true;
    QTest::newRow("opened plan, Save, undo") << true << false;
}

// Two guests added and saved, then undone: the plan differs from its file and
// says so, until a redo brings the saved state back.
void tst_Undo::undoPastTheSaveMarksThePlan()
{
    QFETCH(bool, opened);
    QFETCH(bool, redo);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("party.mn"));
    const auto window = makeWindow();
    MNDocument *doc = window->getDocument();
    const auto action = [&window](const char *name) {
        return window->findChild<QAction *>(QLatin1String(name));
    };
    int before = 0;
    if (opened) {
        MNDocument plan;
        addGuest(plan, QStringLiteral("Ann"));
        QCOMPARE(writePlanFile(plan, path, MNViewSettings(), true, QStringLiteral("test")), 0);
        QVERIFY(window->openPlanFile(path, false, true));
        before = 1;
    } else {
        action("m_fileNewAction")->trigger();
    }
    QVERIFY(!window->isWindowModified());

    onModalDialog<MNQuickInsertGuestsDlgImpl>(this, [](MNQuickInsertGuestsDlgImpl *dialog) {
        dialog->findChild<QTextEdit *>(QStringLiteral("m_textEdit"))
                ->setPlainText(QStringLiteral("Bob Jones\nCy Brown"));
        dialog->nextButton()->click();
        dialog->okButton()->click();
    });
    action("m_insertQuickGuestsAction")->trigger();
    QCOMPARE(doc->guestCount(), before + 2);
    MNMainWinImpl::setSaveFileDialogRunner(
            [&path](QWidget *, const QString &, const QString &) { return path; });
    const auto forget = qScopeGuard([] { MNMainWinImpl::setSaveFileDialogRunner(nullptr); });
    action(opened ? "m_fileSaveAction" : "m_fileSaveAsAction")->trigger();
    QCOMPARE(doc->path(), path);
    QVERIFY(!doc->needsSaving());
    QVERIFY(!window->isWindowModified());

    action("m_editUndoAction")->trigger();
    QCOMPARE(doc->guestCount(), before);
    if (redo)
        action("m_editRedoAction")->trigger();
    QCOMPARE(doc->needsSaving(), !redo);
    QCOMPARE(window->isWindowModified(), !redo);
    if (redo)
        return;

    // File > New asks about the change; kept, it goes into the file on Save.
    m_shell->messages().answerWith(QStringLiteral("Cancel"));
    action("m_fileNewAction")->trigger();
    QCOMPARE(m_shell->messages().texts(), QStringList { QStringLiteral("Save changes to this plan?") });
    QCOMPARE(doc->path(), path);
    action("m_fileSaveAction")->trigger();
    MNDocument saved;
    MNViewSettings view;
    bool otherVersion = false;
    bool alignment = false;
    QCOMPARE(readPlanFile(saved, path, view, otherVersion, alignment), int(PlanReadOk));
    QCOMPARE(saved.guestCount(), before);
}

MN_TEST_MAIN(tst_Undo)
#include "tst_undo.moc"
