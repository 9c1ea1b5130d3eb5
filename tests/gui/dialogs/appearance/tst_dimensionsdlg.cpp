// The floor plan's dimensions: units converted at once, the area figures,
// a venue picture fitted into the room, the range checks and one undo step.
#include "mnappearanceshell.h"
#include "mndimensionsdlgimpl.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnconfigurablewarningdlgimpl.h"
#include "mnmessages.h"
#include "mnplanbuilder.h"
#include "mnshellfixture.h"
#include "mntestmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

// Each test builds its own plan and opens the dialog on it without showing it. Values go in
// through the child widgets, found by object name. The outcome is read back from those widgets,
// from the document after apply() or accept(), or from the messages caught in m_messages.
class tst_DimensionsDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void unitsConvertAtOnce();
    void areaLabels_data();
    void areaLabels();
    void pictureFitsTheRoom_data();
    void pictureFitsTheRoom();
    void planInFeet();
    void outOfRangeIsRefused();
    void okWritesWithOneUndoStep();
    void snapRequest_data();
    void snapRequest();
    void cancelKeepsThePicture();
    void largePictureWarnsOnce();

private:
    // Holds the messages raised during a test, so that their exact texts can be compared. init()
    // replaces it before each test function and each data row, so no message is carried over.
    std::unique_ptr<MNMessageLog> m_messages;
};

namespace {

// The box must exist under this object name: the callers use the pointer at once, with no check
// for null.
QDoubleSpinBox *dimensionsBox(QWidget *dialog, const char *name)
{
    return dialog->findChild<QDoubleSpinBox *>(QLatin1String(name));
}

QString dimensionsLabelText(QWidget *dialog, const char *name)
{
    return dialog->findChild<QLabel *>(QLatin1String(name))->text();
}

// Acts as a user picking a unit, 0 for metres and 1 for feet. QComboBox sends activated() only for
// a choice made by the user, so setCurrentIndex() alone would not raise it and the signal is
// emitted by hand.
void dimensionsChooseUnit(QWidget *dialog, int unit)
{
    auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("m_unitsCombo"));
    combo->setCurrentIndex(unit);
    emit combo->activated(unit);
}

// Writes a plain grey PNG of w by h pixels and returns its path. The size is part of the name, so
// pictures of different sizes can share one directory. The file goes away with dir, which must
// outlive the loading.
QString dimensionsPicture(const QTemporaryDir &dir, int w, int h)
{
    const QString path = dir.filePath(QStringLiteral("venue_%1x%2.png").arg(w).arg(h));
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::gray);
    image.save(path);
    return path;
}

// Puts the plan in metres with a seat width of 0.87. The snap arguments have defaults because only
// snapRequest() varies them.
void dimensionsRoom(MNDocument &doc, double across, double down, bool snap = false,
                    double snapSize = 0.5)
{
    doc.setUnits(0);
    doc.setDimensions(0, across, down, 0.87, true, false, snap, 1, snapSize);
}

} // namespace

void tst_DimensionsDlg::init()
{
    // The old log unhooks itself as it goes, so it must go first.
    m_messages.reset();
    // The assignment alone would not do: its right side is built before the old object is deleted,
    // so two logs would overlap for a moment.
    m_messages = std::make_unique<MNMessageLog>();
    // The expected texts are written with a decimal point, as in "60.00 m^2", so the machine's own
    // locale must not decide the format.
    QLocale::setDefault(QLocale::c());
}

void tst_DimensionsDlg::unitsConvertAtOnce()
{
    MNDocument doc;
    dimensionsRoom(doc, 10, 400);
    MNDimensionsDlgImpl dialog(nullptr, &doc, nullptr);
    dimensionsBox(&dialog, "m_snapSpinBox")->setValue(0.7);
    dimensionsChooseUnit(&dialog, 1);
    QDoubleSpinBox *across = dimensionsBox(&dialog, "m_xDoubleSpinBox");
    QDoubleSpinBox *down = dimensionsBox(&dialog, "m_yDoubleSpinBox");
    // The factor that fits these figures is 3.281: 10 m gives 32.81 and 400 m gives 1312.40. With
    // 3.28084 the second would be 1312.34, so the long side shows which factor is in use.
    QCOMPARE(across->value(), 32.81);
    QCOMPARE(down->value(), 1312.40);
    // The limits move with the unit: 3 m is 9.843 ft and 999 m is 3277.719 ft, both rounded to two
    // decimals. With a maximum still at 999 the box could not hold 1312.40.
    QCOMPARE(across->minimum(), 9.84);
    QCOMPARE(across->maximum(), 3277.72);
    QCOMPARE(dimensionsBox(&dialog, "m_seatWidthDoubleSpinBox")->value(), 2.85);
    // The snap size keeps its number in the new unit.
    QCOMPARE(dimensionsBox(&dialog, "m_snapSpinBox")->value(), 0.7);
    // Going back must give the starting figures again, so the rounding on the way to feet may
    // leave no drift: 1312.40 / 3.281 is 400.
    dimensionsChooseUnit(&dialog, 0);
    QCOMPARE(across->value(), 10.00);
    QCOMPARE(down->value(), 400.00);
    QCOMPARE(across->maximum(), 999.0);
}

void tst_DimensionsDlg::areaLabels_data()
{
    QTest::addColumn<int>("guests");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<QString>("perGuest");
    QTest::addColumn<QString>("perAccepted");

    // With nobody to divide by, a text takes the place of the figure.
    QTest::newRow("no guests") << 0 << 0 << "No Guests" << "No RSVP accepted guests";
    QTest::newRow("none accepted") << 4 << 0 << "60.00 m^2" << "No RSVP accepted guests";
    // The room is 20 by 12 m, so 240 m^2: shared among 4 guests it gives 60, among the 3 who
    // accepted 80.
    QTest::newRow("some accepted") << 4 << 3 << "60.00 m^2" << "80.00 m^2";
}

void tst_DimensionsDlg::areaLabels()
{
    QFETCH(int, guests);
    QFETCH(int, accepted);
    QFETCH(QString, perGuest);
    QFETCH(QString, perAccepted);
    MNDocument doc;
    dimensionsRoom(doc, 20, 12);
    // The first guests, up to the accepted count, get RSVP 1 and the rest 0. For 4 and 3 that
    // makes G0 to G2 accepted and G3 not.
    for (int i = 0; i < guests; ++i)
        MNGuestBuilder(doc, QStringLiteral("G%1").arg(i), QStringLiteral("L"))
                .rsvp(i < accepted ? 1 : 0)
                .add();
    MNDimensionsDlgImpl dialog(nullptr, &doc, nullptr);
    QCOMPARE(dimensionsLabelText(&dialog, "m_areaLabel"), QStringLiteral("240.00 m^2"));
    QCOMPARE(dimensionsLabelText(&dialog, "m_areaPerGuestLabel"), perGuest);
    QCOMPARE(dimensionsLabelText(&dialog, "m_areaPerAcceptedGuestLabel"), perAccepted);
}

void tst_DimensionsDlg::pictureFitsTheRoom_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<double>("across");
    QTest::addColumn<double>("down");

    // The room is 20 by 15. A picture twice as wide as high is limited by the width: 20 across
    // takes 10 down.
    QTest::newRow("wide") << 2000 << 1000 << 20.0 << 10.0;
    // Here the height is the limit: 15 down gives 7.5 across. Filling the width would need 40
    // down.
    QTest::newRow("tall") << 1000 << 2000 << 7.5 << 15.0;
}

void tst_DimensionsDlg::pictureFitsTheRoom()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(double, across);
    QFETCH(double, down);
    QTemporaryDir dir;
    MNDocument doc;
    dimensionsRoom(doc, 20, 15);
    MNDimensionsDlgImpl dialog(nullptr, &doc, nullptr);
    QVERIFY(dialog.loadBackgroundImage(dimensionsPicture(dir, w, h)));
    QCOMPARE(dimensionsBox(&dialog, "m_imageSizeAcrossSpinBox")->value(), across);
    QCOMPARE(dimensionsBox(&dialog, "m_imageSizeDownSpinBox")->value(), down);
    // The label shows the file name without its directory. QString::arg() replaces every %1 at
    // once, so each number is passed once for its two places.
    QCOMPARE(dimensionsLabelText(&dialog, "m_imageNameLabel"),
             QStringLiteral("venue_%1x%2.png (%1 x %2 pixels)").arg(w).arg(h));
    // Constrained, the other side follows the picture's proportions.
    dimensionsBox(&dialog, "m_imageSizeAcrossSpinBox")->setValue(10);
    // This is 5 for the wide picture and 20 for the tall one. The latter is more than the room's
    // 15, so the proportions hold even where the picture outgrows the room.
    QCOMPARE(dimensionsBox(&dialog, "m_imageSizeDownSpinBox")->value(), 10.0 * h / w);
    dialog.findChild<QCheckBox *>(QStringLiteral("m_imageConstrainCheckBox"))->setChecked(false);
    dimensionsBox(&dialog, "m_imageSizeAcrossSpinBox")->setValue(12);
    // With the box unchecked the down size stays at 5 or 20 while across goes to 12.
    QCOMPARE(dimensionsBox(&dialog, "m_imageSizeDownSpinBox")->value(), 10.0 * h / w);

    // Not a picture: refused, the previous one kept.
    const QString text = dir.filePath(QStringLiteral("notes.png"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    QVERIFY(!dialog.loadBackgroundImage(text));
    QCOMPARE(m_messages->texts(), QStringList(QStringLiteral("'%1' is not a valid image file").arg(text)));
    QVERIFY(dimensionsLabelText(&dialog, "m_imageNameLabel").startsWith("venue_"));
}

void tst_DimensionsDlg::planInFeet()
{
    // The picture's size and the room are kept in metres, shown in feet.
    QTemporaryDir dir;
    MNDocument doc;
    doc.setUnits(1);
    doc.setDimensions(1, 60, 45, 3, true, false, false, 2, 1);
    {
        MNDimensionsDlgImpl dialog(nullptr, &doc, nullptr);
        QCOMPARE(dimensionsBox(&dialog, "m_xDoubleSpinBox")->value(), 60.0);
        // Twice as wide as high, the picture fills the 60 ft across and takes 30 of the 45 ft
        // down.
        QVERIFY(dialog.loadBackgroundImage(dimensionsPicture(dir, 1000, 500)));
        QCOMPARE(dimensionsBox(&dialog, "m_imageSizeAcrossSpinBox")->value(), 60.0);
        QCOMPARE(dimensionsBox(&dialog, "m_imageSizeDownSpinBox")->value(), 30.0);
        dialog.accept();
    }
    const MNFloorPlanBackgroundImage picture = doc.floorPlanBackgroundImage();
    // 60 ft is 18.288 m, while dividing by 3.281 gives 18.287; the tolerance accepts both.
    QVERIFY(qAbs(picture.width - 60 * 0.3048) < 0.01);
    QVERIFY(qAbs(picture.height - 30 * 0.3048) < 0.01);
    const MNDimensions metres = doc.dimensions(0);
    QVERIFY(qAbs(metres.roomWidth - 60 * 0.3048) < 0.01);
    // Opened again: the same feet.
    MNDimensionsDlgImpl again(nullptr, &doc, nullptr);
    // The stored metres must come back as the same feet, or a picture would change its size just
    // by reopening the dialog.
    QCOMPARE(dimensionsBox(&again, "m_imageSizeAcrossSpinBox")->value(), 60.0);
    QCOMPARE(dimensionsBox(&again, "m_imageSizeDownSpinBox")->value(), 30.0);
}

void tst_DimensionsDlg::outOfRangeIsRefused()
{
    MNDocument doc;
    dimensionsRoom(doc, 20, 20);
    MNAppearanceShell shell(&doc);
    MNDimensionsDlgImpl dialog(nullptr, &doc, nullptr);
    QDoubleSpinBox *across = dimensionsBox(&dialog, "m_xDoubleSpinBox");
    // A spin box cuts a value down to its maximum. Without the higher limit, 1000 would become 999
    // and the check in apply() would never see a bad number.
    across->setMaximum(5000);
    across->setValue(1000);
    QVERIFY(!dialog.apply());
    QCOMPARE(m_messages->texts(),
             QStringList("Room length must be a valid number in the range 3.00 to 999.00"));
    // A refused apply() changes nothing, so it must not leave an undo step behind.
    QVERIFY(shell.checkpoints.isEmpty());
    // Within the tolerance of rounding it passes.
    across->setValue(999.01);
    QVERIFY(dialog.apply());
}

void tst_DimensionsDlg::okWritesWithOneUndoStep()
{
    MNDocument doc;
    dimensionsRoom(doc, 20, 20);
    MNAppearanceShell shell(&doc);
    MNDimensionsDlgImpl dialog(nullptr, &doc, nullptr);
    dimensionsChooseUnit(&dialog, 1);
    dimensionsBox(&dialog, "m_xDoubleSpinBox")->setValue(50);
    dimensionsBox(&dialog, "m_yDoubleSpinBox")->setValue(40);
    // The unit and both sizes have changed by now, yet accept() must record them as a single
    // checkpoint.
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(shell.checkpoints, QStringList("Change dimensions"));
    QCOMPARE(doc.units(), 1);
    const MNDimensions dims = doc.dimensions(1);
    QCOMPARE(dims.roomWidth, 50.0);
    QCOMPARE(dims.roomLength, 40.0);
}

void tst_DimensionsDlg::snapRequest_data()
{
    QTest::addColumn<bool>("snapBefore");
    QTest::addColumn<bool>("snapAfter");
    QTest::addColumn<double>("size");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("requested");

    // A snap is requested only if the grid is on afterwards and its state, size or unit has
    // changed. Here nothing has.
    QTest::newRow("unchanged") << true << true << 0.5 << 0 << false;
    QTest::newRow("turned on") << false << true << 0.5 << 0 << true;
    QTest::newRow("new size") << true << true << 1.0 << 0 << true;
    // The number stays 0.5 but now counts feet, so the grid differs although the box reads the
    // same.
    QTest::newRow("new unit") << true << true << 0.5 << 1 << true;
    // With the grid off there is nothing to snap to, so this change requests nothing.
    QTest::newRow("turned off") << true << false << 0.5 << 0 << false;
}

void tst_DimensionsDlg::snapRequest()
{
    QFETCH(bool, snapBefore);
    QFETCH(bool, snapAfter);
    QFETCH(double, size);
    QFETCH(int, unit);
    QFETCH(bool, requested);
    MNDocument doc;
    dimensionsRoom(doc, 20, 20, snapBefore, 0.5);
    // Starts as true to show that the constructor clears the flag; a value left over in the caller
    // cannot pass for a request.
    bool snap = true;
    MNDimensionsDlgImpl dialog(nullptr, &doc, &snap);
    QVERIFY(!snap);
    if (unit != 0)
        dimensionsChooseUnit(&dialog, unit);
    dialog.findChild<QCheckBox *>(QStringLiteral("m_snapGridCheckBox"))->setChecked(snapAfter);
    dimensionsBox(&dialog, "m_snapSpinBox")->setValue(size);
    QVERIFY(dialog.apply());
    QCOMPARE(snap, requested);
}

void tst_DimensionsDlg::cancelKeepsThePicture()
{
    QTemporaryDir dir;
    MNDocument doc;
    dimensionsRoom(doc, 20, 15);
    {
        MNDimensionsDlgImpl dialog(nullptr, &doc, nullptr);
        QVERIFY(dialog.loadBackgroundImage(dimensionsPicture(dir, 200, 100)));
        QVERIFY(dialog.apply());
    }
    QCOMPARE(doc.floorPlanBackgroundImage().picture.width(), 200);
    QCOMPARE(doc.floorPlanBackgroundImage().width, 20.0);
    {
        MNDimensionsDlgImpl dialog(nullptr, &doc, nullptr);
        // This clears only what the dialog holds. The plan keeps its picture after reject() and
        // loses it once apply() writes the change, as the last block shows.
        dialog.onImageDelete();
        QCOMPARE(dimensionsLabelText(&dialog, "m_imageNameLabel"), QStringLiteral("<None>"));
        dialog.reject();
    }
    QCOMPARE(doc.floorPlanBackgroundImage().picture.width(), 200);
    {
        MNDimensionsDlgImpl dialog(nullptr, &doc, nullptr);
        dialog.onImageDelete();
        QVERIFY(dialog.apply());
    }
    QVERIFY(doc.floorPlanBackgroundImage().picture.isNull());
}

void tst_DimensionsDlg::largePictureWarnsOnce()
{
    QTemporaryDir dir;
    MNDocument doc;
    dimensionsRoom(doc, 20, 15);
    MNAppearanceShell shell(&doc);
    QStringList warnings;
    // The reply to the warning: 1 declines and 0 goes on. The hook reads it by reference, so a
    // later change counts for the next warning.
    int answer = 1;
    setConfigurableWarningTestHook([&](MNConfigurableWarningDlgImpl &dialog) {
        warnings << dialog.messageLabel()->text();
        return answer;
    });
    {
        MNDimensionsDlgImpl dialog(nullptr, &doc, nullptr);
        QVERIFY(dialog.loadBackgroundImage(dimensionsPicture(dir, 1100, 800)));
        // "No" leaves the plan and the undo list alone.
        QVERIFY(!dialog.apply());
        QVERIFY(doc.floorPlanBackgroundImage().picture.isNull());
        QVERIFY(shell.checkpoints.isEmpty());
        answer = 0;
        // The same dialog asks again after a refusal, which makes the second warning.
        QVERIFY(dialog.apply());
    }
    QCOMPARE(warnings.size(), 2);
    QVERIFY(warnings.first().startsWith("The background image is 1100x800 pixels."));
    QCOMPARE(doc.floorPlanBackgroundImage().picture.width(), 1100);
    // The plan's own picture, opened again, is not asked about.
    {
        MNDimensionsDlgImpl dialog(nullptr, &doc, nullptr);
        QVERIFY(dialog.apply());
    }
    // The hook refers to local variables of this test, so it is removed before they go.
    setConfigurableWarningTestHook(nullptr);
    QCOMPARE(warnings.size(), 2);
    // The declined attempt adds no step. The other two add one each, the last although nothing was
    // edited in that dialog.
    QCOMPARE(shell.checkpoints, QStringList({"Change dimensions", "Change dimensions"}));
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
MN_TEST_MAIN(tst_DimensionsDlg)
#include "tst_dimensionsdlg.moc"
