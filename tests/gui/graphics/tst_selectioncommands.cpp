// The floor plan's commands on the selected items: deleting with its checks
// and question, unseating, turning to 45-degree steps and the picture copy.
#include "mnconfigurablewarningdlgimpl.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnplanbuilder.h"
#include "mnrecordingshell.h"
#include "mnseatgraphicsitem.h"
#include "mnshellfixture.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mntestgraphicsscene.h"
#include "mntestmain.h"

#include <QClipboard>
#include <QLabel>
#include <QtTest>

#include <memory>

// Drives a floor plan view over a document holding two eight-seat tables, A and B. A test selects
// table or seat items in the view's scene, calls a command on the view, then reads the outcome
// from the document, from the message log and from the questions caught by the dialog hook. The
// objects are built afresh for every test and released with the document last, since shell and
// view hold a plain pointer to it. The failing copy needs a scene and view of its own.
class tst_SelectionCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void deleteCountsATableWithItsSeatOnce();
    void deleteRefusesTablesWithLockedGuests();
    void unassignReportsLockedGuests();
    void rotationSteps_data();
    void rotationSteps();
    void rotateTurnsTheTable();
    void copyIsCappedBeforeAllocating();
    void copyFailureIsReported();
    void insertSeatLandsBeforeEachSelectedSeat();

private:
    MNGraphicsScene *scene() const { return m_view->graphicsScene(); }
    // Adds a guest and seats it at once. The name takes the guest count before the addition, so
    // successive calls give G0, G1, G2.
    MNGuest *seat(MNTable *table, int seat, bool locked = false)
    {
        MNGuest *guest =
                MNPlanBuilder(*m_doc)
                        .guest(QStringLiteral("G%1").arg(m_doc->guestCount()), QStringLiteral("X"))
                        .locked(locked)
                        .add();
        m_doc->assignGuest(guest, table, seat, false, true);
        return guest;
    }

    std::unique_ptr<MNDocument> m_doc;
    std::unique_ptr<MNRecordingShell> m_shell;
    std::unique_ptr<MNMessageLog> m_messages;
    std::unique_ptr<MNFloorPlanGraphicsView> m_view;
    QStringList m_questions;
    MNTable *m_a = nullptr;
    MNTable *m_b = nullptr;
};

void tst_SelectionCommands::init()
{
    m_doc = std::make_unique<MNDocument>();
    m_shell = std::make_unique<MNRecordingShell>(m_doc.get());
    m_messages = std::make_unique<MNMessageLog>();
    m_questions.clear();
    // The hook answers in place of the dialog: it keeps the question's text and returns 0, on
    // which the deletion goes ahead. It captures this fixture, so it has to be taken out again in
    // cleanup.
    setConfigurableWarningTestHook([this](MNConfigurableWarningDlgImpl &dialog) {
        m_questions << dialog.messageLabel()->text();
        return 0;
    });
    m_a = MNPlanBuilder(*m_doc).table(QStringLiteral("A"), 8).at(400, 400).add();
    m_b = MNPlanBuilder(*m_doc).table(QStringLiteral("B"), 8).at(1200, 400).add();
    m_view = std::make_unique<MNFloorPlanGraphicsView>(nullptr, m_doc.get());
}

void tst_SelectionCommands::cleanup()
{
    setConfigurableWarningTestHook(nullptr);
    m_view.reset();
    m_messages.reset();
    m_shell.reset();
    m_doc.reset();
}

void tst_SelectionCommands::deleteCountsATableWithItsSeatOnce()
{
    scene()->findTableItem(m_a)->setSelected(true);
    // The seat belongs to the selected table and goes with it, so the question must say 1 and not
    // 2.
    scene()->seatItem(m_a, 2)->setSelected(true);
    QVERIFY(m_view->canDelete());
    m_view->deleteSelection();
    QCOMPARE(m_questions, QStringList { QStringLiteral("Delete 1 floor plan item(s)?") });
    QCOMPARE(m_doc->tables(), QList<MNTable *>({ m_b }));
    // The table left over must not inherit the selection of the deleted one.
    QVERIFY(!scene()->findTableItem(m_b)->isSelected());
}

void tst_SelectionCommands::deleteRefusesTablesWithLockedGuests()
{
    seat(m_a, 0, true);
    seat(m_b, 3, true);
    scene()->findTableItem(m_a)->setSelected(true);
    scene()->findTableItem(m_b)->setSelected(true);
    // One locked guest at each table gives a single message naming both. The refusal comes before
    // the question, hence the empty question list below.
    m_view->deleteSelection();
    QCOMPARE(m_messages->texts(),
             QStringList { QStringLiteral(
                     "You must unlock all the guests before you can delete table(s): A,B") });
    QVERIFY(m_questions.isEmpty());
    QCOMPARE(m_doc->tableCount(), 2);
}

void tst_SelectionCommands::unassignReportsLockedGuests()
{
    // Three free and two locked guests share table A. Selecting the table reaches all five: the
    // free ones lose their seats, and the locked ones are counted in one message.
    const QList<MNGuest *> free { seat(m_a, 0), seat(m_a, 1), seat(m_a, 2) };
    seat(m_a, 3, true);
    seat(m_a, 4, true);
    scene()->findTableItem(m_a)->setSelected(true);
    // Counted once, through its table.
    scene()->seatItem(m_a, 3)->setSelected(true);
    QVERIFY(m_view->canUnassign());
    m_view->unassignSelection();
    for (MNGuest *guest : free)
        QVERIFY(!m_doc->findGuest(guest));
    QCOMPARE(m_messages->texts(),
             QStringList { QStringLiteral("2 locked guest(s) not unassigned. You must unlock "
                                          "guests before unassigning.") });
}

void tst_SelectionCommands::rotationSteps_data()
{
    QTest::addColumn<int>("angle");
    QTest::addColumn<bool>("clockwise");
    QTest::addColumn<int>("result");

    // The results fit an angle first lowered to a multiple of 45 and then moved one step: 30
    // becomes 0, then 45, or -45 which wraps to 315. Likewise 315 plus 45 wraps to 0.
    QTest::newRow("30 clockwise") << 30 << true << 45;
    QTest::newRow("30 anti-clockwise") << 30 << false << 315;
    QTest::newRow("315 clockwise") << 315 << true << 0;
    QTest::newRow("45 anti-clockwise") << 45 << false << 0;
    QTest::newRow("0 anti-clockwise") << 0 << false << 315;
}

void tst_SelectionCommands::rotationSteps()
{
    QFETCH(int, angle);
    QFETCH(bool, clockwise);
    QFETCH(int, result);
    QCOMPARE(MNGraphicsView::rotatedAngle(angle, clockwise), result);
}

void tst_SelectionCommands::rotateTurnsTheTable()
{
    scene()->findTableItem(m_a)->setSelected(true);
    QVERIFY(m_view->canRotate());
    m_view->rotateClockwise();
    QCOMPARE(m_a->angle(), 45);
    QCOMPARE(scene()->findTableItem(m_a)->angle(), 45);
    QCOMPARE(m_b->angle(), 0);
}

void tst_SelectionCommands::copyIsCappedBeforeAllocating()
{
    QPixmap picture;
    scene()->renderToPixmap(0.05, picture, 1.0);
    QVERIFY(!picture.isNull());
    // A scale that would ask for far more pixels is brought under the cap.
    scene()->renderToPixmap(0.05, picture, 40.0);
    QVERIFY(!picture.isNull());
    // The product is taken in double because width times height of two ints could overflow before
    // the comparison.
    QVERIFY(double(picture.width()) * picture.height() <= MNGraphicsScene::kMaxPixmapPixels);

    m_view->copyToClipboard();
    QVERIFY(m_messages->entries.isEmpty());
    QVERIFY(!QApplication::clipboard()->pixmap().isNull());
}

namespace {

// A plan whose picture would be less than a pixel: none can be made.
class MNSpeckScene : public MNTestGraphicsScene
{
public:
    using MNTestGraphicsScene::MNTestGraphicsScene;
    QRectF itemsRect(double) const override { return QRectF(0.0, 0.0, 0.2, 0.2); }
};

// The least that makes a concrete view. Its inherited constructor accepts a ready scene, which is
// how the speck scene gets in.
class MNPlainView : public MNGraphicsView
{
public:
    using MNGraphicsView::MNGraphicsView;
    void zoomToFit() override { }
    QString viewName() const override { return QStringLiteral("plain"); }
    void clearView() override { }

protected:
    QString emptyHint() const override { return QString(); }
};

} // namespace

void tst_SelectionCommands::copyFailureIsReported()
{
    MNSpeckScene speck(m_doc.get());
    speck.build();
    MNPlainView view(nullptr, m_doc.get(), &speck);
    // Emptied first, or a picture left by an earlier copy would hide that nothing was put there.
    QApplication::clipboard()->clear();
    view.copyToClipboard();
    QCOMPARE(m_messages->texts(),
             QStringList { QStringLiteral("Unable to copy floor plan to clipboard.\nYou may have "
                                          "insufficient memory.\nTry closing some other "
                                          "applications.") });
    QVERIFY(QApplication::clipboard()->pixmap().isNull());
    // Detaches the scene while both objects are alive; the view, declared later, is then destroyed
    // before it.
    view.setScene(nullptr);
}

void tst_SelectionCommands::insertSeatLandsBeforeEachSelectedSeat()
{
    // Seats 2 and 5 of A selected: the second insertion must use the number
    // the first one raised, so both guests move on by exactly their new seat.
    MNGuest *atTwo = seat(m_a, 2);
    MNGuest *atFour = seat(m_a, 4);
    MNGuest *atFive = seat(m_a, 5);
    MNGuest *atSix = seat(m_a, 6);
    scene()->seatItem(m_a, 2)->setSelected(true);
    scene()->seatItem(m_a, 5)->setSelected(true);
    // Inserting before seat 2 moves the guests to 3, 5, 6 and 7, so the second selected seat is
    // now 6. Inserting there leaves 6 empty and moves the last two on to 7 and 8.
    m_view->insertSeat();
    QCOMPARE(m_a->seatCount(), 10);
    QCOMPARE(m_a->guest(3), atTwo);
    QCOMPARE(m_a->guest(5), atFour);
    QCOMPARE(m_a->guest(7), atFive);
    QCOMPARE(m_a->guest(8), atSix);
    QVERIFY(!m_a->guest(2));
    QVERIFY(!m_a->guest(6));
    // The selected guests' seats stay selected.
    QVERIFY(scene()->seatItem(m_a, 3)->isSelected());
    QVERIFY(scene()->seatItem(m_a, 7)->isSelected());
}

MN_TEST_MAIN(tst_SelectionCommands)
#include "tst_selectioncommands.moc"
