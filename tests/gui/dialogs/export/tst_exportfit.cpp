// The data export window on a small laptop's screen (1024 x 700): with its
// fields folded out it still fits, with the file field and OK on the screen.
#include "mndialogfit.h"
#include "mndocument.h"
#include "mnexportdatadlgimpl.h"
#include "mnguestproperty.h"
#include "mnplanbuilder.h"
#include "mnsharedwidgets.h"
#include "mntestmain.h"
#include "mntestsupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Opens the data export dialog on a plan of 30 guests, once without and once with six custom
// fields, clicks the reveal button and measures what the unfolding did. Checks run from the
// outside in: window frame against screen area, two widgets against screen and dialog, then the
// fields box and clipped widgets. The dialog must be exposed and its events processed before the
// geometry means anything.
class TestExportFit : public QObject
{
    Q_OBJECT
private slots:
    void foldedOutFitsTheScreen_data();
    void foldedOutFitsTheScreen();
};

void TestExportFit::foldedOutFitsTheScreen_data()
{
    QTest::addColumn<int>("customFields");
    QTest::newRow("no custom fields") << 0;
    QTest::newRow("six custom fields") << 6;
}

void TestExportFit::foldedOutFitsTheScreen()
{
    QFETCH(int, customFields);
    MNTestSettings settings;
    MNDocument doc;
    MNPlanBuilder plan(doc);
    for (int i = 0; i < 30; ++i)
        plan.guest(QStringLiteral("Guest %1").arg(i), QStringLiteral("Smith")).add();
    QList<MNCustomGuestField> fields;
    // With six fields the names run from Field 0 to Field 5; with none the list stays empty.
    for (int i = 0; i < customFields; ++i)
        fields << MNCustomGuestField(0, QStringLiteral("Field %1").arg(i), {}, QVariant(),
                                     QString(), 1.0, i);
    doc.setCustomFields(fields, {}, false);
    QTemporaryDir dir;

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The fit is tested against this screen size, so any other screen fails here instead of giving
    // a meaningless pass.
    QCOMPARE(area.size(), QSize(1024, 700));
    MNExportDataDlgImpl dialog(nullptr, &doc, dir.path());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *more = dialog.findChild<MNRevealButton *>(QStringLiteral("m_revealButton"));
    QVERIFY(more);
    QVERIFY(!more->isRevealed());
    QTest::mouseClick(more, Qt::LeftButton);
    QVERIFY(more->isRevealed());
    // Lets pending layout and resize events run, so that the frame is measured unfolded.
    QApplication::processEvents();

    QVERIFY2(area.contains(dialog.frameGeometry()),
             qPrintable(QStringLiteral("%1 px tall").arg(dialog.frameGeometry().height())));
    const auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"));
    for (QWidget *shown :
         { static_cast<QWidget *>(dialog.findChild<QLineEdit *>(
                   QStringLiteral("m_destinationLineEdit"))),
           static_cast<QWidget *>(box->button(QDialogButtonBox::Ok)) }) {
        const QRect onScreen(shown->mapToGlobal(QPoint(0, 0)), shown->size());
        // A widget can lie within the screen area and still be cut off by the dialog's own edge,
        // hence both rectangles.
        const QRect inDialog(shown->mapTo(&dialog, QPoint(0, 0)), shown->size());
        QVERIFY2(area.contains(onScreen) && dialog.rect().contains(inDialog),
                 qPrintable(shown->objectName()));
    }
    // The fields keep room for several rows of boxes.
    const QWidget *fieldsBox = dialog.findChild<QWidget *>(QStringLiteral("m_fieldsGroupBox"));
    QVERIFY(fieldsBox->isVisible());
    // Measured in font heights, so the limit grows with the font: at 15 pixels it is 90.
    QVERIFY(fieldsBox->height() >= 6 * dialog.fontMetrics().height());
    QCOMPARE(MNDialogFit::clippedWidgets(&dialog), QStringList());
}

MN_TEST_MAIN(TestExportFit)
#include "tst_exportfit.moc"
