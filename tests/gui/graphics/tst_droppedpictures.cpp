// Pictures dropped on the floor plan: the image's size from the picture's
// pixels, the question before a large picture, and no undo step for a
// picture that is declined, empty, or dropped while the plan is frozen.
#include "mnballoontips.h"
#include "mnconfigurablewarningdlgimpl.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplanobjects.h"
#include "mngraphicsitem.h"
#include "mnmessages.h"
#include "mnpixmap.h"
#include "mnrecordingshell.h"
#include "mnshellfixture.h"
#include "mnsystem.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Sends made-up drag and drop events to the viewport of a floor plan view and checks what each one
// leaves in the document, the message log and the recorded checkpoints. A fresh document, shell,
// log and view are built before each test and torn down in reverse order afterwards. Large-picture
// questions never wait for a user: a hook stores their text in m_questions and answers with
// m_answer, so a test sets the answer before it drops. Most tests go through dropImage; the file,
// text and scrolling tests build their own events.
class tst_DroppedPictures : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void droppedPictureSize_data();
    void droppedPictureSize();
    void declinedPictureLeavesNoUndoStep();
    void warningSwitchedOffDoesNotAsk();
    void frozenPlanRefuses();
    void emptyPictureAddsNothing();
    void droppedPictureFile();
    void editImageTipPointsAtTheDrop();
    void dragNearAnEdgeScrolls();

private:
    // Sends a drop of raw image data at the viewport point.
    void dropImage(const QImage &image, const QPoint &viewportPos);

    // The members below are built in this order and reset in reverse, because the shell and the
    // view are handed a raw pointer to the document and must be gone before it is.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
    std::unique_ptr<MNRecordingShell> m_shell;
    std::unique_ptr<MNMessageLog> m_messages;
    std::unique_ptr<MNFloorPlanGraphicsView> m_view;
    // Text of each question the hook has seen, in order. An empty list proves that nothing was
    // asked.
    QStringList m_questions;
    // What the hook returns as the dialog's result: 0 takes the picture, while 1 and -1 both
    // decline it.
    int m_answer = 0;
};

void tst_DroppedPictures::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_doc = std::make_unique<MNDocument>();
    m_doc->setUnits(MNUnitMetres);
    m_shell = std::make_unique<MNRecordingShell>(m_doc.get());
    m_messages = std::make_unique<MNMessageLog>();
    m_questions.clear();
    m_answer = 0;
    // The hook reads m_answer when a question comes up, not when it is installed, so a test can
    // change the answer between two drops.
    setConfigurableWarningTestHook([this](MNConfigurableWarningDlgImpl &dialog) {
        m_questions << dialog.messageLabel()->text();
        return m_answer;
    });
    m_view = std::make_unique<MNFloorPlanGraphicsView>(nullptr, m_doc.get());
    // A fixed size keeps the drop points used below, such as (300, 200), inside the viewport even
    // though most tests never show the view.
    m_view->resize(800, 600);
}

void tst_DroppedPictures::cleanup()
{
    // The hook captures this object and uses its members, so it is removed before anything is torn
    // down.
    setConfigurableWarningTestHook(nullptr);
    // A drop can leave a balloon tip pointing into the view, so the tip goes before the view does.
    hideBalloonTip();
    m_view.reset();
    m_messages.reset();
    m_shell.reset();
    m_doc.reset();
    m_settings.reset();
}

// Plays the enter and the drop that a real drag would deliver, both in viewport coordinates. The
// QVERIFY leaves only this helper: if the enter is refused, the failure is recorded, no drop is
// sent and the calling test carries on.
void tst_DroppedPictures::dropImage(const QImage &image, const QPoint &viewportPos)
{
    QMimeData data;
    data.setImageData(image);
    QDragEnterEvent enter(viewportPos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_view->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent event(QPointF(viewportPos), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_view->viewport(), &event);
}

// The rows follow 200 pixels to the metre, with at least 0.5 metres a side: 400x300 gives 2.0 by
// 1.5, and 20x40 would give 0.1 by 0.2 but is raised to 0.5 by 0.5. The 2000 pixel strip would be
// 10 metres across at that rate and is expected at 5.0. The question comes once either side passes
// 512 pixels.
void tst_DroppedPictures::droppedPictureSize_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QSizeF>("metres");
    QTest::addColumn<bool>("asks");
    QTest::newRow("small square") << QSize(100, 100) << QSizeF(0.5, 0.5) << false;
    QTest::newRow("below the minimum") << QSize(20, 40) << QSizeF(0.5, 0.5) << false;
    QTest::newRow("landscape") << QSize(400, 300) << QSizeF(2.0, 1.5) << false;
    QTest::newRow("largest without asking") << QSize(512, 512) << QSizeF(2.56, 2.56) << false;
    QTest::newRow("wide strip") << QSize(2000, 100) << QSizeF(5.0, 0.5) << true;
    QTest::newRow("one pixel too high") << QSize(200, 513) << QSizeF(1.0, 2.565) << true;
}

void tst_DroppedPictures::droppedPictureSize()
{
    QFETCH(QSize, pixels);
    QFETCH(QSizeF, metres);
    QFETCH(bool, asks);
    // The size rule is a static function, so it is checked by itself first; a failure here points
    // at the arithmetic and not at the drop.
    const QSizeF size = MNFloorPlanGraphicsView::droppedImageSize(pixels);
    QVERIFY2(qAbs(size.width() - metres.width()) < 1e-9
                     && qAbs(size.height() - metres.height()) < 1e-9,
             qPrintable(QDebug::toString(size)));

    QImage image(pixels, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so it is filled before use.
    image.fill(Qt::red);
    const QPoint dropPoint(300, 200);
    dropImage(image, dropPoint);

    // m_answer is still 0 here, so the rows that ask also accept, and everything checked below
    // holds for them too.
    QCOMPARE(m_questions.size(), asks ? 1 : 0);
    if (asks)
        QVERIFY2(m_questions.first().startsWith(QStringLiteral("The image is %1x%2 pixels. ")
                                                        .arg(pixels.width())
                                                        .arg(pixels.height())),
                 qPrintable(m_questions.first()));
    // This check guards the call to first() on the next line, which needs a list that is not
    // empty.
    QCOMPARE(m_doc->floorPlanImages().size(), 1);
    MNFloorPlanImage *added = m_doc->floorPlanImages().first();
    QCOMPARE(added->sizeAcross(), metres.width());
    QVERIFY(added->isConstrained());
    // Exactly one checkpoint is expected, whether or not the question was asked on the way.
    QCOMPARE(m_shell->checkpoints, QStringList(QStringLiteral("Dropped image")));

    // The image lands at the drop point, selected, its position stored.
    MNGraphicsItem *item = m_view->graphicsScene()->findImageItem(added);
    QVERIFY(item);
    QVERIFY(item->isSelected());
    const QPointF scenePos = m_view->mapToScene(dropPoint);
    // The distance between the item and the mapped drop point must stay under one scene unit; an
    // exact match is not demanded.
    QVERIFY2(QLineF(item->pos(), scenePos).length() < 1.0,
             qPrintable(QDebug::toString(item->pos())));
    QVERIFY(m_messages->entries.isEmpty());
}

void tst_DroppedPictures::declinedPictureLeavesNoUndoStep()
{
    m_answer = 1; // "No"
    QImage image(2000, 100, QImage::Format_RGB32);
    image.fill(Qt::blue);
    dropImage(image, QPoint(100, 100));
    QCOMPARE(m_questions.size(), 1);
    QVERIFY(m_questions.first().contains(
            QStringLiteral("Consider using a smaller image. Do you wish to use this image?")));
    // Declining has to leave both the document and the undo history untouched, so the question
    // must come before the checkpoint is recorded.
    QVERIFY(m_doc->floorPlanImages().isEmpty());
    QVERIFY(m_shell->checkpoints.isEmpty());

    // The question closed without an answer declines too.
    m_answer = -1;
    // Neither list is cleared between the two drops, so the checks below cover both of them.
    dropImage(image, QPoint(100, 100));
    QVERIFY(m_doc->floorPlanImages().isEmpty());
    QVERIFY(m_shell->checkpoints.isEmpty());
}

void tst_DroppedPictures::warningSwitchedOffDoesNotAsk()
{
    // The same strip that asks in the size table must now go in without a question and still get
    // its 5.0 metres across.
    m_settings->store()->setWarningLargeFloorPlanImage(false);
    QImage image(2000, 100, QImage::Format_RGB32);
    image.fill(Qt::green);
    dropImage(image, QPoint(100, 100));
    QVERIFY(m_questions.isEmpty());
    QCOMPARE(m_doc->floorPlanImages().size(), 1);
    QCOMPARE(m_doc->floorPlanImages().first()->sizeAcross(), 5.0);
}

void tst_DroppedPictures::frozenPlanRefuses()
{
    m_view->setFrozen(true);
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    // dropImage insists that the enter is accepted, so a frozen plan still takes the drag and
    // refuses only at the drop, where it can tell the user why.
    dropImage(image, QPoint(100, 100));
    QCOMPARE(m_messages->texts(),
             QStringList(QStringLiteral("Uncheck 'Freeze floor plan' to add images.")));
    QVERIFY(m_doc->floorPlanImages().isEmpty());
    QVERIFY(m_shell->checkpoints.isEmpty());
}

void tst_DroppedPictures::emptyPictureAddsNothing()
{
    // First way to have no picture: an empty pixmap handed straight to the view, which must report
    // false.
    QVERIFY(!m_view->addDroppedPicture(MNPixmap(), QPoint(10, 10)));
    QMimeData text;
    text.setText(QStringLiteral("not a picture"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_view->viewport(), &enter);
    QVERIFY(!enter.isAccepted());
    // The drop is sent although the enter was refused, so the drop handler has to turn down the
    // text by itself, silently and without a checkpoint.
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_view->viewport(), &event);
    QVERIFY(m_doc->floorPlanImages().isEmpty());
    QVERIFY(m_shell->checkpoints.isEmpty());
    QVERIFY(m_questions.isEmpty());
    QVERIFY(m_messages->entries.isEmpty());
}

void tst_DroppedPictures::droppedPictureFile()
{
    // The directory is deleted when this object goes out of scope, so it has to live until the
    // drop has read the file.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("stage.png"));
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    QVERIFY(image.save(path));
    QMimeData data;
    // Only a file URL is offered, with no image data, so the view has to load the pixels itself.
    // The 400x300 file must come out at 2.0 by 1.5 metres, as the same size does when dropped as
    // raw data.
    data.setUrls({ QUrl::fromLocalFile(path) });
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_view->viewport(), &enter);
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_view->viewport(), &drop);
    QCOMPARE(m_doc->floorPlanImages().size(), 1);
    QCOMPARE(m_doc->floorPlanImages().first()->sizeAcross(), 2.0);
    QCOMPARE(m_doc->floorPlanImages().first()->sizeDown(), 1.5);
    QCOMPARE(m_shell->checkpoints, QStringList(QStringLiteral("Dropped image")));
}

// The tip that teaches editing the picture points at the picture, where it
// was dropped, not at the middle of the view.
void tst_DroppedPictures::editImageTipPointsAtTheDrop()
{
    m_view->move(40, 40);
    m_view->show();
    // Global positions mean something only once the window is really on screen, so the test waits
    // for that before dropping.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QPoint dropPoint(60, 50);
    dropImage(image, dropPoint);
    QCOMPARE(m_doc->floorPlanImages().size(), 1);

    MNBalloonTip *tip = MNBalloonTip::currentBalloon();
    QVERIFY(tip);
    QCOMPARE(tip->title(), QStringLiteral("Edit image"));
    QCOMPARE(tip->text(),
             QStringLiteral("Double click on the image to change it's size or other properties."));
    // Near the top left of the screen the box hangs below the point, its
    // pointer 18 pixels in from its left edge.
    const QPoint anchor = m_view->viewport()->mapToGlobal(dropPoint);
    QVERIFY(tip->pointsUp());
    QCOMPARE(tip->pos(), anchor - QPoint(18, 0));
}

void tst_DroppedPictures::dragNearAnEdgeScrolls()
{
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    // A scene far larger than the view gives both scroll bars a range. Starting 1000 in from the
    // minimum leaves room to scroll back as well as forward.
    m_view->setSceneRect(0, 0, 20000, 20000);
    QScrollBar *horizontal = m_view->horizontalScrollBar();
    QScrollBar *vertical = m_view->verticalScrollBar();
    horizontal->setValue(horizontal->minimum() + 1000);
    vertical->setValue(vertical->minimum() + 1000);
    const int startX = horizontal->value();
    const int startY = vertical->value();

    QMimeData data;
    data.setUrls({ QUrl(QStringLiteral("https://example.com/list.csv")) });
    // Sends a single move. Any scrolling after it has to go on by itself, without further mouse
    // events.
    auto moveTo = [&](const QPoint &viewportPos) {
        QDragMoveEvent event(viewportPos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view->viewport(), &event);
    };
    const QWidget *port = m_view->viewport();
    QDragEnterEvent enter(QPoint(port->width() / 2, port->height() / 2), Qt::CopyAction, &data,
                          Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_view->viewport(), &enter);
    // Ten pixels from the right edge but at half the height, so only the horizontal axis should
    // react.
    const QPoint nearRight(port->width() - 10, port->height() / 2);
    moveTo(nearRight);
    QVERIFY(m_view->isAutoScrolling());
    // Nothing before the delay, then steps of 8 to the right only.
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(200);
    if (clock.elapsed() < 450) // a loaded machine may sleep past the delay
        QCOMPARE(horizontal->value(), startX);
    // Waits for at least two steps, which shows that the scrolling repeats.
    QTRY_VERIFY_WITH_TIMEOUT(horizontal->value() >= startX + 16, 10000);
    // If the bar started at 1000, then 1016 or 1024 would pass and 1020 would not.
    QCOMPARE((horizontal->value() - startX) % 8, 0);
    QCOMPARE(vertical->value(), startY);

    // Away from every edge the scrolling stops.
    moveTo(QPoint(port->width() / 2, port->height() / 2));
    // The position is read only after a pause, so a step still pending when the pointer moved away
    // is not mistaken for continued scrolling.
    QTest::qWait(700);
    const int stoppedAt = horizontal->value();
    QTest::qWait(300);
    QCOMPARE(horizontal->value(), stoppedAt);

    // Near the top-left corner both axes go back; a drop ends it at once.
    moveTo(QPoint(5, 5));
    // The vertical bar has not moved so far, so startY is still the right mark for it, while the
    // horizontal one is measured from where it stopped.
    QTRY_VERIFY_WITH_TIMEOUT(horizontal->value() < stoppedAt && vertical->value() < startY, 10000);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_view->viewport(), &drop);
    // Checked without any wait: the drop handler itself must end the scrolling, not a later timer
    // step.
    QVERIFY(!m_view->isAutoScrolling());
    const int droppedAt = horizontal->value();
    QTest::qWait(300);
    QCOMPARE(horizontal->value(), droppedAt);
}

MN_TEST_MAIN(tst_DroppedPictures)
#include "tst_droppedpictures.moc"
