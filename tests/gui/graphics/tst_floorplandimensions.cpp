// The floor plan bar's dimensions and colours buttons, with stand-ins for
// the dialogs the shell provides.
#include "mndocument.h"
#include "mntestsupport.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplangraphicsviewfilterimpl.h"
#include "mnplanbuilder.h"
#include "mnrecordingshell.h"
#include "mnroomgraphicsitem.h"
#include "mnshellfixture.h"
#include "mntablegraphicsitem.h"
#include "mntestmain.h"

#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Clicks the floor plan bar's dimensions and colours buttons against a shell that plays both
// dialogs, then checks the document, the scene and the messages. A test first decides what the
// shell offers, then calls makeView, which builds the plan, the view and the bar, and only then
// clicks. The dimensions function edits the document in place of the user and can ask for snapping
// through its flag. The shell also notes how it was called, so checks can be made once the click
// has returned.
class DialogShell : public MNRecordingShell
{
public:
    using MNRecordingShell::MNRecordingShell;

    bool isDialogAvailable(MNShellDialog dialog) const override
    {
        // The dimensions dialog is on offer exactly while a function is set, the colours dialog
        // follows its flag, and any other dialog is reported as missing.
        return dialog == MNShellDialog::Dimensions         ? bool(dimensions)
                : dialog == MNShellDialog::ColoursAndFonts ? coloursAvailable
                                                           : false;
    }
    bool runDimensionsDialog(QWidget *, MNDocument *document, bool *snapRequested) override
    {
        ++dimensionsRuns;
        // Sampled while the dialog is open, because the index setting is back to normal by the
        // time the click returns. Without a scene it falls back to the ordinary tree index.
        indexDuringDialog = scene ? scene->itemIndexMethod() : QGraphicsScene::BspTreeIndex;
        // A test that gets this far must have set dimensions, as calling an empty std::function
        // throws.
        return dimensions(document, snapRequested);
    }
    bool runColoursAndFontsDialog(QWidget *, MNDocument *document, int mode,
                                  const QString &visualization) override
    {
        // Stored as mode, bar, colouring: "0|Gender", or "0|" when no colouring is shown.
        colourRuns << QStringLiteral("%1|%2").arg(mode).arg(visualization);
        return document != nullptr;
    }

    std::function<bool(MNDocument *, bool *)> dimensions;
    bool coloursAvailable = true;
    int dimensionsRuns = 0;
    // Not owned; makeView points it at the scene of the current view.
    QGraphicsScene *scene = nullptr;
    QGraphicsScene::ItemIndexMethod indexDuringDialog = QGraphicsScene::BspTreeIndex;
    QStringList colourRuns;
};

} // namespace

class tst_FloorPlanDimensions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buttonsFollowWhatTheShellOffers();
    void frozenPlanRefusesDimensions();
    void newSnapGridAsksOnlyWithItems_data();
    void newSnapGridAsksOnlyWithItems();
    void cancelledDialogChangesNothing();
    void roomFollowsNewSize();
    void coloursOpenOnTheShownColouring();

private:
    // Finds a button of the bar by its object name. An unknown name gives null, and the callers
    // use the result unchecked.
    QPushButton *button(const char *name) const
    {
        return m_filter->findChild<QPushButton *>(QLatin1String(name));
    }
    void makeView(bool withTable);
    // Plays a user who switches on a one metre snap grid and confirms. It is static, so it can be
    // given to the shell without a test object.
    static bool turnSnapOn(MNDocument *document, bool *snapRequested)
    {
        MNDimensions dims = document->dimensions(0);
        // Read before the line below overwrites it: snapping is requested only when the grid was
        // off until now.
        const bool wasOn = dims.snapGrid;
        dims.snapGrid = true;
        dims.snapSize = 1.0;
        // dims is a local copy, so nothing reaches the document before this call.
        document->setDimensions(0, dims);
        *snapRequested = !wasOn;
        return true;
    }

    std::unique_ptr<MNDocument> m_doc;
    std::unique_ptr<DialogShell> m_shell;
    std::unique_ptr<MNFloorPlanGraphicsView> m_view;
    std::unique_ptr<MNFloorPlanGraphicsViewFilterImpl> m_filter;
    std::unique_ptr<MNMessageLog> m_messages;
};

void tst_FloorPlanDimensions::init()
{
    // The view and the bar are left to makeView, because tests first set what the shell offers and
    // whether there is a table.
    m_doc = std::make_unique<MNDocument>();
    m_shell = std::make_unique<DialogShell>(m_doc.get());
    m_messages = std::make_unique<MNMessageLog>();
}

void tst_FloorPlanDimensions::cleanup()
{
    // The bar holds a pointer to the view, and the view and the shell hold one to the document, so
    // each goes before what it points at.
    m_filter.reset();
    m_view.reset();
    m_shell.reset();
    m_messages.reset();
    m_doc.reset();
}

// The table is added before the view is built, so the view finds it already in the plan. Call this
// after setting up the shell, as the bar's buttons take their state from the shell when the bar is
// shown.
void tst_FloorPlanDimensions::makeView(bool withTable)
{
    if (withTable)
        MNPlanBuilder(*m_doc).table(QStringLiteral("Head"), 4).at(2500, 2520).add();
    m_view = std::make_unique<MNFloorPlanGraphicsView>(nullptr, m_doc.get());
    m_shell->scene = m_view->floorPlanScene();
    m_filter = std::make_unique<MNFloorPlanGraphicsViewFilterImpl>(nullptr, nullptr);
    m_filter->setView(m_view.get());
    m_filter->show();
}

void tst_FloorPlanDimensions::buttonsFollowWhatTheShellOffers()
{
    m_shell->coloursAvailable = false;
    makeView(true);
    QVERIFY(!button("m_dimensionsButton")->isEnabled());
    QVERIFY(!button("m_colourButton")->isEnabled());

    // The shell does not announce changes in what it offers. Hiding the bar and showing it again
    // makes it look once more.
    m_filter->hide();
    m_shell->dimensions = turnSnapOn;
    m_shell->coloursAvailable = true;
    m_filter->show();
    QVERIFY(button("m_dimensionsButton")->isEnabled());
    QVERIFY(button("m_colourButton")->isEnabled());
}

void tst_FloorPlanDimensions::frozenPlanRefusesDimensions()
{
    m_shell->dimensions = turnSnapOn;
    makeView(true);
    m_filter->findChild<QCheckBox *>(QStringLiteral("m_freezeFloorPlanCheckBox"))->setChecked(true);
    // Drops whatever ticking the box may have logged, so the comparison below sees only the
    // message from the click.
    m_messages->clear();
    button("m_dimensionsButton")->click();
    QCOMPARE(m_messages->withButtons(),
             QStringList { "Uncheck 'Freeze floor plan' to change the floor plan dimensions.|OK" });
    // The refusal must come before the dialog opens, not after the user has filled it in.
    QCOMPARE(m_shell->dimensionsRuns, 0);
}

void tst_FloorPlanDimensions::newSnapGridAsksOnlyWithItems_data()
{
    QTest::addColumn<bool>("withTable");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("snapped");

    // The grid is switched on in this row too, but an empty room has nothing to snap, so no
    // question may appear.
    QTest::newRow("room only") << false << QString() << false << false;
    QTest::newRow("table, don't snap") << true << QStringLiteral("Don't snap") << true << false;
    QTest::newRow("table, snap") << true << QStringLiteral("Snap") << true << true;
}

void tst_FloorPlanDimensions::newSnapGridAsksOnlyWithItems()
{
    QFETCH(bool, withTable);
    QFETCH(QString, answer);
    QFETCH(bool, asks);
    QFETCH(bool, snapped);

    m_shell->dimensions = turnSnapOn;
    makeView(withTable);
    // Set before the click, because the question is asked and answered while click is still
    // running.
    m_messages->answerWith(answer);
    button("m_dimensionsButton")->click();
    QCOMPARE(m_shell->dimensionsRuns, 1);
    const QString question = QStringLiteral(
            "Would you like to snap all current tables, shapes and text to the new snap grid?|"
            "Don't snap|Snap");
    QCOMPARE(m_messages->withButtons(), asks ? QStringList { question } : QStringList());
    // The remaining checks need a table, and this row has none.
    if (!withTable)
        return;
    MNTable *table = m_doc->tableList().first();
    MNTableGraphicsItem *item = m_view->floorPlanScene()->findTableItem(table);
    QVERIFY(item);
    // One metre is 167 units: 2520 goes to 15 metres, 2505.
    const QPointF expected = snapped ? QPointF(2505, 2505) : QPointF(2500, 2520);
    QCOMPARE(table->position(), expected);
    QCOMPARE(item->pos(), expected);
}

void tst_FloorPlanDimensions::cancelledDialogChangesNothing()
{
    // Returning false stands for Cancel.
    m_shell->dimensions = [](MNDocument *, bool *) { return false; };
    makeView(true);
    const MNDimensions before = m_doc->dimensions(0);
    // Building the plan counts as a change, so it is marked saved first; needsSaving below then
    // speaks only of the click.
    markPlanSaved(m_doc);
    button("m_dimensionsButton")->click();
    QCOMPARE(m_shell->dimensionsRuns, 1);
    // The item index is off only while the dialog runs.
    QCOMPARE(m_shell->indexDuringDialog, QGraphicsScene::NoIndex);
    // The index must come back after a cancelled dialog as well, not only after a confirmed one.
    QCOMPARE(m_view->floorPlanScene()->itemIndexMethod(), QGraphicsScene::BspTreeIndex);
    QCOMPARE(m_doc->dimensions(0).roomWidth, before.roomWidth);
    QVERIFY(m_messages->entries.isEmpty());
    QVERIFY(!m_doc->needsSaving());
}

void tst_FloorPlanDimensions::roomFollowsNewSize()
{
    // Leaves the snap flag alone, so no snapping is requested.
    m_shell->dimensions = [](MNDocument *document, bool *) {
        MNDimensions dims = document->dimensions(0);
        dims.roomWidth = 30;
        dims.roomLength = 12;
        document->setDimensions(0, dims);
        return true;
    };
    makeView(true);
    button("m_dimensionsButton")->click();
    // Only the width changed: no question about snapping.
    QVERIFY(m_messages->entries.isEmpty());
    const QRectF room = m_view->floorPlanScene()->roomItem()->boundingRect();
    // 30 metres are 5010 units and 12 metres 2004. The margin of 20 units, about 0.12 metres,
    // leaves some slack around the exact size.
    QVERIFY2(qAbs(room.width() - 30 * 167) < 20, qPrintable(QString::number(room.width())));
    QVERIFY2(qAbs(room.height() - 12 * 167) < 20, qPrintable(QString::number(room.height())));
}

void tst_FloorPlanDimensions::coloursOpenOnTheShownColouring()
{
    makeView(true);
    button("m_colourButton")->click();
    // The first click was made with no colouring shown; checking this button changes the shown
    // colouring before the second click.
    button("m_genderButton")->setChecked(true);
    button("m_colourButton")->click();
    // The colouring has to be read at each click: empty the first time, Gender the second.
    QCOMPARE(m_shell->colourRuns, (QStringList { "0|", "0|Gender" }));
}

MN_TEST_MAIN(tst_FloorPlanDimensions)
#include "tst_floorplandimensions.moc"
