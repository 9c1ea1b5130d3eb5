// Scaling the background picture in the main window: the bar's button opens
// the real sizing window, two clicks open the measurement dialog, and the new
// size is one undo step.
#include "mnbackgroundimagesizingdlgimpl.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplangraphicsviewfilterimpl.h"
#include "mnmainwinimpl.h"
#include "mnmodaldialog.h"
#include "mnpanetabs.h"
#include "mnshellfixture.h"
#include "mnsystem.h"
#include "mntestmain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <memory>

// Drives one full rescale of the background picture through the real main window, from the
// enabling of the button to undo. The test puts a 20 x 15 picture on a metric plan, opens the
// sizing window, clicks two points of the view and answers the measurement dialog with a new
// length. The document must then hold the rescaled width and height, and one undo must bring the
// old ones back. Each test function gets its own shell fixture from init, and cleanup destroys it.
class tst_BackgroundSizingShell : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void measuredPictureIsOneUndoStep();

private:
    std::unique_ptr<MNShellFixture> m_shell;
};

void tst_BackgroundSizingShell::init()
{
    m_shell = std::make_unique<MNShellFixture>();
}

void tst_BackgroundSizingShell::cleanup()
{
    // Leaves m_shell null, so the next init does not build a second fixture while the first still
    // lives: assigning a unique_ptr constructs the new object before it deletes the old one.
    m_shell.reset();
}

void tst_BackgroundSizingShell::measuredPictureIsOneUndoStep()
{
    MNMainWinImpl *window = m_shell->window();
    window->show();
    MNTopTab *top = window->getTopPane();
    top->setCurrentWidget(top->getFloorPlanPane());
    MNFloorPlanGraphicsView *view = top->getFloorPlanView();
    MNFloorPlanGraphicsViewFilterImpl *bar = top->getFloorPlanFilter();
    auto *button = bar->findChild<QPushButton *>(QStringLiteral("m_sizeBackgroundButton"));
    QVERIFY(button);

    MNDocument *doc = m_shell->document();
    doc->setUnits(MNUnitMetres);
    doc->setDimensions(MNUnitMetres, 30.0, 20.0, 0.45, false, false, false, 1, 0.5);
    view->floorPlanScene()->setupRoom();
    emit doc->eventRefresh();
    QVERIFY(!button->isEnabled());
    MNFloorPlanBackgroundImage image;
    image.name = QStringLiteral("venue.png");
    image.picture = QPixmap(800, 600);
    image.picture.fill(Qt::darkCyan);
    image.width = 20.0;
    image.height = 15.0;
    doc->setFloorPlanBackgroundImage(image);
    emit doc->eventRefresh();
    QVERIFY(button->isEnabled());

    QVERIFY(QTest::qWaitForWindowExposed(window, 20000));
    // With no transform and both scroll bars at their minimum, viewport pixels equal scene
    // coordinates, so the clicks below measure known scene distances. This waits for the exposed
    // window because the scroll ranges depend on its laid-out size.
    view->resetTransform();
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
    QCOMPARE(view->mapToScene(QPoint(100, 50)), QPointF(100, 50));

    button->click();
    auto *sizing = qobject_cast<MNBackgroundImageSizingDlgImpl *>(
            view->toolWindow(MNFloorPlanGraphicsView::ToolWindow::BackgroundSizing));
    QVERIFY(sizing);
    QVERIFY(sizing->isVisible());
    sizing->findChild<QComboBox *>(QStringLiteral("m_directionComboBox"))->setCurrentIndex(1);

    double offered = 0.0;
    int offeredUnit = -1;
    // Registered before the clicks, since the dialog is answered while the second click is still
    // being handled. If it never ran, offered and offeredUnit would keep 0.0 and -1 and fail the
    // comparisons.
    onModalDialog<MNBackgroundImageSizingDlg2Impl>(
            this, [&offered, &offeredUnit](MNBackgroundImageSizingDlg2Impl *dialog) {
                auto *distance =
                        dialog->findChild<QDoubleSpinBox *>(QStringLiteral("m_distanceSpinBox"));
                offered = distance->value();
                offeredUnit = dialog->units();
                distance->setValue(6.0);
                dialog->findChild<QCheckBox *>(QStringLiteral("m_autoSizeCheckBox"))
                        ->setChecked(false);
                dialog->accept();
            });
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(100, 50));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(600, 80));

    QCOMPARE(offered, 2.99);
    QCOMPARE(offeredUnit, 0);
    // The points lie 500 apart across and 30 down; the slanted distance would have been offered as
    // 3.00, not 2.99. The factor is 6.0 over the unrounded 2.994, or 2.004: 20 x 2.004 = 40.08 and
    // 15 x 2.004 = 30.06. The rounded 2.99 would give 40.13.
    QVERIFY(qAbs(doc->floorPlanBackgroundImage().width - 40.08) < 1e-9);
    QVERIFY(qAbs(doc->floorPlanBackgroundImage().height - 30.06) < 1e-9);
    QVERIFY(!view->isBackgroundSizingActive());
    QVERIFY(m_shell->messages().entries.isEmpty());

    auto *undo = window->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("&Undo Scale background image"));
    undo->trigger();
    QCOMPARE(m_shell->document()->floorPlanBackgroundImage().width, 20.0);
    QCOMPARE(m_shell->document()->floorPlanBackgroundImage().height, 15.0);
}

MN_TEST_MAIN(tst_BackgroundSizingShell)
#include "tst_backgroundsizingshell.moc"
