// The picture and texture dialogs: sizes that keep the picture's
// proportions, the question before a large new picture, names, unreadable
// files, and what inserting, editing and applying a texture leave behind.
#include "mnconfigurablewarningdlgimpl.h"
#include "mndocument.h"
#include "mnfloorplanobjects.h"
#include "mnimagedlgimpl.h"
#include "mnimagepreview.h"
#include "mnlayoutdlgtestshell.h"
#include "mnmessages.h"
#include "mnobject.h"
#include "mnpixmap.h"
#include "mntestsupport.h"
#include "mntexturedlgimpl.h"
#include "mntestmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <QCheckBox>

#include <memory>

namespace {

// Looks up a child by object name and type, and stops the whole run if there is none, so the tests
// need no null checks.
template<class T> T *imageField(const QWidget &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

QDoubleSpinBox *imageAcross(const QWidget &dialog)
{
    return imageField<QDoubleSpinBox>(dialog, "m_sizeAcrossSpinBox");
}

QDoubleSpinBox *imageDown(const QWidget &dialog)
{
    return imageField<QDoubleSpinBox>(dialog, "m_sizeDownSpinBox");
}

MNImagePreview *preview(const QWidget &dialog)
{
    return imageField<MNImagePreview>(dialog, "m_imagePreviewLabel");
}

// Qt may put an ampersand into button texts for the keyboard shortcut, so it is dropped before
// comparing; text() returns a copy, so the button keeps its own. Null means there is no such
// button, which some tests check for.
QPushButton *imageButton(const QWidget &dialog, const QString &text)
{
    const auto *box = imageField<QDialogButtonBox>(dialog, "m_buttonBox");
    for (QAbstractButton *candidate : box->buttons()) {
        if (candidate->text().remove(QLatin1Char('&')) == text)
            return qobject_cast<QPushButton *>(candidate);
    }
    return nullptr;
}

// A new QPixmap has undefined contents until it is filled. One default colour makes two pictures
// of the same size equal, which the tests with stored pictures build on.
QPixmap picture(int width, int height, const QColor &colour = Qt::darkCyan)
{
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return pixmap;
}

// setCurrentIndex() does not emit activated(), which Qt sends only when the user picks an entry.
// It is emitted by hand so that slots waiting for a user's choice run.
void chooseImage(const QWidget &dialog, const char *comboName, int index)
{
    auto *combo = imageField<QComboBox>(dialog, comboName);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

} // namespace

// Most tests load a file straight into the preview and then check the size boxes, the plan and
// what the hooks and the shell recorded. The hooks stand in for modal boxes that would otherwise
// wait for a user.
class tst_ImageDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void insertWithoutImagesWaitsForPicture();
    void constrainKeepsProportions_data();
    void constrainKeepsProportions();
    void largeNewPictureAsks_data();
    void largeNewPictureAsks();
    void longNamesKeptWhole();
    void unreadableFileSaysSo();
    void insertCopiesLastImage();
    void editRecordsUndo();
    void feetShowConverted();

    void textureTilesFollowPicture();
    void textureFromSolidFill();
    void textureWithoutFillOffersAdd();
    void textureAddedToStoreOnce_data();
    void textureAddedToStoreOnce();
    void textureInFeet();

private:
    QString writePicture(const QString &name, int width, int height);

    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNLayoutDlgTestShell> m_shell;
    std::unique_ptr<QTemporaryDir> m_dir;
    MNDocument *m_doc = nullptr;
    QStringList m_warnings;
    // Returned for each warning: 0 goes ahead with the large picture, 1 turns it down.
    int m_warningAnswer = 0;
    // Texts of the plain message boxes, kept apart from the warnings with a choice.
    QStringList m_messages;
};

// Runs before each test and each data row. Both hooks only note the text and return at once; the
// answer is read when a warning comes up, so a test can set it after this.
void tst_ImageDlg::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_shell = std::make_unique<MNLayoutDlgTestShell>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_doc = &m_shell->doc();
    m_warnings.clear();
    m_messages.clear();
    // Tests that set no answer of their own accept large pictures.
    m_warningAnswer = 0;
    setConfigurableWarningTestHook([this](MNConfigurableWarningDlgImpl &warning) {
        m_warnings << warning.messageLabel()->text();
        return m_warningAnswer;
    });
    setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
        m_messages << request.text;
        return 0;
    });
}

// The hooks go first because their lambdas hold this test object and are installed globally. After
// them the shell and its plan go, and the settings last.
void tst_ImageDlg::cleanup()
{
    setConfigurableWarningTestHook(nullptr);
    setMessageBoxTestHook(nullptr);
    m_shell.reset();
    m_dir.reset();
    m_settings.reset();
}

// The picture takes the file's base name, so "sofa.png" later shows up as "sofa". The suffix also
// picks the format, and PNG is lossless, so the pixels read back equal those of picture().
QString tst_ImageDlg::writePicture(const QString &name, int width, int height)
{
    const QString path = m_dir->filePath(name);
    if (!picture(width, height).save(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void tst_ImageDlg::insertWithoutImagesWaitsForPicture()
{
    // Without an image to edit, the dialog inserts a new one.
    MNImageDlgImpl dialog(nullptr, m_doc);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Insert Image[*]"));
    QPushButton *add = imageButton(dialog, QStringLiteral("Add"));
    QVERIFY(add && !add->isEnabled());
    QCOMPARE(imageAcross(dialog)->value(), 2.0);
    QCOMPARE(imageDown(dialog)->value(), 2.0);
    QVERIFY(imageField<QCheckBox>(dialog, "m_constrainCheckBox")->isChecked());
    // The dialog is never shown, so isVisible() would be false for every child. isVisibleTo()
    // tells whether the widget would appear along with the dialog.
    QVERIFY(!imageField<QComboBox>(dialog, "m_chooseImageCombo")->isVisibleTo(&dialog));
    QVERIFY(!imageField<QLabel>(dialog, "m_nameLabel")->isVisibleTo(&dialog));
    // With no picture there is nothing to insert, so apply() refuses.
    QVERIFY(!dialog.apply());

    QVERIFY(preview(dialog)->loadImage(writePicture(QStringLiteral("sofa.png"), 100, 50)));
    QVERIFY(add->isEnabled());
    QCOMPARE(imageField<QLabel>(dialog, "m_pixelsLabel")->text(), QStringLiteral("100 x 50"));
    // The folder of the loaded file is handed to the shell.
    QCOMPARE(m_shell->imageFolder, m_dir->path());
    add->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_doc->floorPlanImages().size(), 1);
    MNFloorPlanImage *image = m_doc->floorPlanImages().first();
    QCOMPARE(image->name(), QStringLiteral("sofa"));
    QCOMPARE(image->sizeAcross(), 2.0);
    // The 100 x 50 picture is twice as wide as high, so the opening size of 2 by 2 becomes 2 by 1.
    QCOMPARE(image->sizeDown(), 1.0);
    // Alone in the 20 m room: on its centre.
    QCOMPARE(image->position(), QPointF(1670, 1670));
    QCOMPARE(m_shell->undoLabels, QStringList { QStringLiteral("Insert image") });
    // The very object stored in the plan is passed on for selecting.
    QCOMPARE(m_shell->selected, QList<MNGraphicalObject *> { image });
}

// A new picture is fitted into the sizes already in the boxes. 1000 x 500 in 2 by 2 is bound by
// the width and gives 2 by 1; 500 x 1000 in 4 by 2 is bound by the height and gives 1 by 2.
void tst_ImageDlg::constrainKeepsProportions_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("startAcross");
    QTest::addColumn<double>("startDown");
    QTest::addColumn<double>("wantAcross");
    QTest::addColumn<double>("wantDown");
    QTest::newRow("wide picture") << 1000 << 500 << 2.0 << 2.0 << 2.0 << 1.0;
    QTest::newRow("tall picture") << 500 << 1000 << 4.0 << 2.0 << 1.0 << 2.0;
}

void tst_ImageDlg::constrainKeepsProportions()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, startAcross);
    QFETCH(double, startDown);
    QFETCH(double, wantAcross);
    QFETCH(double, wantDown);
    MNImageDlgImpl dialog(nullptr, m_doc);
    // The start sizes are typed before a picture is there, so no proportions tie the two boxes
    // yet.
    imageAcross(dialog)->setValue(startAcross);
    imageDown(dialog)->setValue(startDown);
    QVERIFY(preview(dialog)->loadImage(writePicture(QStringLiteral("p.png"), width, height)));
    QCOMPARE(imageAcross(dialog)->value(), wantAcross);
    QCOMPARE(imageDown(dialog)->value(), wantDown);

    // Typing one side moves the other; unchecked the sides are free.
    imageAcross(dialog)->setValue(wantAcross * 2);
    QCOMPARE(imageDown(dialog)->value(), wantDown * 2);
    imageField<QCheckBox>(dialog, "m_constrainCheckBox")->setChecked(false);
    imageAcross(dialog)->setValue(1.5);
    // With the box unchecked, the new width of 1.5 leaves the height where the linked change had
    // put it.
    QCOMPARE(imageDown(dialog)->value(), wantDown * 2);
}

void tst_ImageDlg::largeNewPictureAsks_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("added");
    // In the stored row the answer is 1, which would turn the picture down. That it is still added
    // shows that nobody asked.
    QTest::newRow("new, yes") << false << 0 << true << true;
    QTest::newRow("new, no") << false << 1 << true << false;
    QTest::newRow("already in the plan") << true << 1 << false << true;
}

void tst_ImageDlg::largeNewPictureAsks()
{
    QFETCH(bool, stored);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, added);
    // The plan gets the same pixels that the file below holds, so the dialog can recognise the
    // picture as one already there.
    if (stored)
        m_doc->addFloorPlanImage(newObjectId(),
                                 MNPixmap(picture(600, 400), QStringLiteral("hall"), QString()),
                                 QPointF(), 1, QString(), true, 2, 2, 0);
    const int before = m_doc->floorPlanImages().size();
    m_warningAnswer = answer;
    MNImageDlgImpl dialog(nullptr, m_doc);
    QVERIFY(preview(dialog)->loadImage(writePicture(QStringLiteral("hall.png"), 600, 400)));
    QCOMPARE(dialog.apply(), added);
    QCOMPARE(m_warnings.size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(m_warnings.first(),
                 QStringLiteral("The image is 600x400 pixels. Using an image this large may "
                                "cause slow loading, drawing and saving.\nConsider using a "
                                "smaller image. Do you wish to use this image?"));
    // Placed images are counted apart from stored pictures: the stored case ends with two images
    // that share one picture.
    QCOMPARE(m_doc->floorPlanImages().size(), before + (added ? 1 : 0));
    // One picture is stored at the end in every case but the refused new one, which must leave
    // nothing behind: 1 - 1 = 0.
    QCOMPARE(m_doc->imagePictures().size(), 1 - (stored || added ? 0 : 1));
}

// The label shows the name shortened; the plan keeps it whole.
void tst_ImageDlg::longNamesKeptWhole()
{
    MNImageDlgImpl dialog(nullptr, m_doc);
    QVERIFY(preview(dialog)->loadImage(
            writePicture(QStringLiteral("a_rather_long_floor_plan_name.png"), 40, 40)));
    auto *name = imageField<QLabel>(dialog, "m_nameLabel");
    // The label keeps the first 15 characters and adds three dots; the tool tip has the full name.
    QCOMPARE(name->text(), QStringLiteral("a_rather_long_f..."));
    QCOMPARE(name->toolTip(), QStringLiteral("a_rather_long_floor_plan_name"));
    QVERIFY(dialog.apply());
    QCOMPARE(m_doc->floorPlanImages().first()->name(),
             QStringLiteral("a_rather_long_floor_plan_name"));
}

void tst_ImageDlg::unreadableFileSaysSo()
{
    // The name ends in .png but the contents are text, so the chooser accepts the file and only
    // reading it as a picture fails.
    const QString path = m_dir->filePath(QStringLiteral("notes.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    MNImageDlgImpl dialog(nullptr, m_doc);
    // onBrowse() blocks in the chooser's own event loop. The timer is therefore set beforehand and
    // fires inside that loop, where the chooser is the active modal widget.
    QTimer::singleShot(0, [path] {
        auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(chooser);
        chooser->selectFile(path);
        // QFileDialog makes accept() protected while QDialog has it public. The cast gets at it,
        // and being virtual it still runs the chooser's own version.
        static_cast<QDialog *>(chooser)->accept();
    });
    dialog.onBrowse();
    QCOMPARE(m_messages, QStringList { QStringLiteral("Unable to load '%1'").arg(path) });
    QVERIFY(preview(dialog)->pixmap().isNull());
}

void tst_ImageDlg::insertCopiesLastImage()
{
    m_doc->addFloorPlanImage(newObjectId(),
                             MNPixmap(picture(300, 100), QStringLiteral("piano"), QString()),
                             QPointF(), 1, QStringLiteral("keep out"), true, 3, 1, 30);
    // When the plan has images, inserting starts from the last one: its picture, angle and sizes
    // fill the dialog, and Add is ready without loading anything.
    MNImageDlgImpl dialog(nullptr, m_doc);
    QVERIFY(imageButton(dialog, QStringLiteral("Add"))->isEnabled());
    QCOMPARE(preview(dialog)->pixmap().size(), QSize(300, 100));
    QCOMPARE(imageField<QComboBox>(dialog, "m_chooseImageCombo")->currentText(),
             QStringLiteral("piano"));
    QCOMPARE(imageField<QSpinBox>(dialog, "m_angleSpinBox")->value(), 30);
    QCOMPARE(imageAcross(dialog)->value(), 3.0);
    QCOMPARE(imageDown(dialog)->value(), 1.0);
    // Values filled in from the last image are not the user's changes.
    QVERIFY(!dialog.isModified());
    // A picture the plan holds asks nothing and is stored once.
    QVERIFY(dialog.apply());
    QVERIFY(m_warnings.isEmpty());
    QCOMPARE(m_doc->imagePictures().size(), 1);
    // Notes belong to the one image and are not taken over; the new image stands last in the list.
    QVERIFY(m_doc->floorPlanImages().last()->notes().isEmpty());
}

void tst_ImageDlg::editRecordsUndo()
{
    MNFloorPlanImage *image = m_doc->addFloorPlanImage(
            newObjectId(), MNPixmap(picture(200, 100), QStringLiteral("bar"), QString()), QPointF(),
            1, QStringLiteral("drinks"), true, 2, 1, 0);
    // Passing an image switches the dialog to editing it: another title, and Apply in place of
    // Add.
    MNImageDlgImpl dialog(nullptr, m_doc, image);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Image Properties[*]"));
    QCOMPARE(imageField<QLabel>(dialog, "m_nameLabel")->text(), QStringLiteral("bar"));
    QVERIFY(!imageButton(dialog, QStringLiteral("Add")));
    QVERIFY(!dialog.isModified());
    imageAcross(dialog)->setValue(4.0);
    // The sides are tied on opening an existing image too: 200 x 100 pixels at 4.0 across gives
    // 2.0 down.
    QCOMPARE(imageDown(dialog)->value(), 2.0);
    imageButton(dialog, QStringLiteral("Apply"))->click();
    QCOMPARE(m_shell->undoLabels, QStringList { QStringLiteral("Edit image") });
    // The image is changed in place, with one undo step. Its notes, which the test does not touch,
    // must survive, and the picture must not be stored a second time.
    QCOMPARE(image->sizeAcross(), 4.0);
    QCOMPARE(image->sizeDown(), 2.0);
    QCOMPARE(image->notes(), QStringLiteral("drinks"));
    QCOMPARE(m_doc->imagePictures().size(), 1);
}

void tst_ImageDlg::feetShowConverted()
{
    m_doc->setUnits(1);
    m_doc->addFloorPlanImage(newObjectId(),
                             MNPixmap(picture(100, 100), QStringLiteral("cake"), QString()),
                             QPointF(), 1, QString(), true, 2, 2, 0);
    MNImageDlgImpl dialog(nullptr, m_doc);
    QCOMPARE(imageField<QComboBox>(dialog, "m_unitsComboBox")->currentIndex(), 1);
    // 2 m times 3.281 is 6.562, which the box shows with two decimals.
    QCOMPARE(imageAcross(dialog)->value(), 6.56);
    QCOMPARE(imageDown(dialog)->value(), 6.56);
    // Going back to metres must give 2.0 again, although 6.56 / 3.281 is only about 1.9994; at two
    // decimals that rounds to 2.00.
    chooseImage(dialog, "m_unitsComboBox", 0);
    QCOMPARE(imageAcross(dialog)->value(), 2.0);
    QCOMPARE(imageDown(dialog)->value(), 2.0);
}

void tst_ImageDlg::textureTilesFollowPicture()
{
    const MNGradient fill(MNPixmap(picture(200, 100), QStringLiteral("tiles"), QString()), 1.0,
                          true);
    MNTextureDlgImpl dialog(nullptr, m_doc, fill);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Texture[*]"));
    // A texture's tile size is its width. The height follows from the picture, so 200 x 100 pixels
    // at 1.0 give 0.5.
    QCOMPARE(imageAcross(dialog)->value(), 1.0);
    QCOMPARE(imageDown(dialog)->value(), 0.5);
    QVERIFY(imageField<QCheckBox>(dialog, "m_mirrorAlternateCheckBox")->isChecked());
    QVERIFY(imageButton(dialog, QStringLiteral("OK"))->isEnabled());
    imageAcross(dialog)->setValue(2.0);
    QCOMPARE(imageDown(dialog)->value(), 1.0);
    // The sides are tied both ways: a height of 0.25 sets the width to 0.5.
    imageDown(dialog)->setValue(0.25);
    QCOMPARE(imageAcross(dialog)->value(), 0.5);
    QVERIFY(dialog.apply());
    QCOMPARE(dialog.gradient().kind(), int(MNGradient::Texture));
    // Only the width goes into the fill, since the picture gives the height.
    QCOMPARE(dialog.gradient().tileSize(), 0.5);
    QVERIFY(dialog.gradient().mirrorAlternateTiles());
}

// A solid fill has no picture, so the dialog opens with a square tile and OK stays off until one
// is loaded.
void tst_ImageDlg::textureFromSolidFill()
{
    MNTextureDlgImpl dialog(nullptr, m_doc, MNGradient(QColor(Qt::red)));
    QPushButton *ok = imageButton(dialog, QStringLiteral("OK"));
    QVERIFY(ok && !ok->isEnabled());
    QCOMPARE(imageAcross(dialog)->value(), 1.0);
    QCOMPARE(imageDown(dialog)->value(), 1.0);
    QVERIFY(!imageField<QLabel>(dialog, "m_nameLabel")->isVisibleTo(&dialog));
    QVERIFY(!imageField<QComboBox>(dialog, "m_chooseImageCombo")->isVisibleTo(&dialog));
    QVERIFY(preview(dialog)->loadImage(writePicture(QStringLiteral("grass.png"), 50, 100)));
    QVERIFY(ok->isEnabled());
    // The tile keeps the picture's shape: half as wide as high.
    QCOMPARE(imageAcross(dialog)->value(), 1.0);
    // The width of 1.0 stays and the height grows to 2.0. The image dialog differs: it fits a
    // picture into both sizes.
    QCOMPARE(imageDown(dialog)->value(), 2.0);
    QCOMPARE(m_shell->textureFolder, m_dir->path());
}

void tst_ImageDlg::textureWithoutFillOffersAdd()
{
    MNTextureDlgImpl dialog(nullptr, m_doc, MNGradient());
    // Given an empty fill, the dialog has no OK button and offers Add in its place, which also
    // waits for a picture.
    QVERIFY(!imageButton(dialog, QStringLiteral("OK")));
    QPushButton *add = imageButton(dialog, QStringLiteral("Add"));
    QVERIFY(add && !add->isEnabled());
    QVERIFY(preview(dialog)->loadImage(writePicture(QStringLiteral("moss.png"), 10, 10)));
    QVERIFY(add->isEnabled());
}

// The last column is the number of textures in the plan afterwards. As with the images, the stored
// row answers 1, so it can only pass if no question comes up.
void tst_ImageDlg::textureAddedToStoreOnce_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<int>("textures");
    QTest::newRow("new large, yes") << false << 0 << true << 1;
    QTest::newRow("new large, no") << false << 1 << false << 0;
    QTest::newRow("already stored") << true << 1 << true << 1;
}

void tst_ImageDlg::textureAddedToStoreOnce()
{
    QFETCH(bool, stored);
    QFETCH(int, answer);
    QFETCH(bool, applied);
    QFETCH(int, textures);
    if (stored)
        m_doc->addTexture(MNPixmap(picture(1024, 1024), QStringLiteral("marble"), QString()));
    m_warningAnswer = answer;
    MNTextureDlgImpl dialog(nullptr, m_doc, MNGradient(QColor(Qt::white)));
    QVERIFY(preview(dialog)->loadImage(writePicture(QStringLiteral("marble.png"), 1024, 1024)));
    // Loading a file whose picture the plan already holds picks the stored entry in the list.
    if (stored)
        QCOMPARE(imageField<QComboBox>(dialog, "m_chooseImageCombo")->currentText(),
                 QStringLiteral("marble"));
    QCOMPARE(dialog.apply(), applied);
    QCOMPARE(m_warnings.size(), stored ? 0 : 1);
    if (!stored)
        QCOMPARE(m_warnings.first(),
                 QStringLiteral("The texture is 1024x1024 pixels. Using a texture this large "
                                "may cause slow loading, drawing and saving.\nConsider using a "
                                "smaller image. Do you wish to use this image?"));
    // A refused texture is not stored, and a known one is not stored twice.
    QCOMPARE(m_doc->textures().size(), textures);
    // Textures are no undoable change.
    QVERIFY(m_shell->undoLabels.isEmpty());
}

void tst_ImageDlg::textureInFeet()
{
    m_doc->setUnits(1);
    const MNGradient fill(MNPixmap(picture(100, 100), QStringLiteral("wood"), QString()), 1.0,
                          false);
    // The plan already holds this texture, so applying has nothing new to add.
    m_doc->addTexture(fill.texture());
    MNTextureDlgImpl dialog(nullptr, m_doc, fill);
    QCOMPARE(imageAcross(dialog)->value(), 3.28);
    QVERIFY(dialog.apply());
    // The box shows 1 m as 3.28, rounded from 3.281, and apply() converts what the box holds. The
    // tile comes back as about 0.9997 m, so comparing with 1.0 would fail.
    QCOMPARE(dialog.gradient().tileSize(), 3.28 / 3.281);
}

// The class with Q_OBJECT is declared in this source file, so moc's output has to be included
// after it.
MN_TEST_MAIN(tst_ImageDlg)
#include "tst_imagedlg.moc"
