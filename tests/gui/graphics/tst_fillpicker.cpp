// The fill picker: what the gradient and texture dialogs start from, what a
// confirmed or cancelled dialog leaves behind and announces, and the preview
// of the gradient dialog.
#include "mndocument.h"
#include "mngradientbutton.h"
#include "mngradientdlgimpl.h"
#include "mngradientpreviewlabel.h"
#include "mngradientwidgetimpl.h"
#include "mnrecordingshell.h"
#include "mnsharedwidgets.h"
#include "mntestsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDial>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// Operates the fill picker as a user would, by choosing a kind in its combo box and answering the
// dialog that opens, then checks the fill, the kind shown and how often gradientChanged was
// emitted. The gradient dialog is the real one, answered from a timer that is queued before the
// choice. The texture dialog is replaced by a function set on FillShell, which also keeps the fill
// it was offered. Declaring the metatype lets QSignalSpy store the fill a signal carries and lets
// the test read it back.
Q_DECLARE_METATYPE(MNGradient)

namespace {

// A shell that offers the texture dialog as the test answers it.
class FillShell : public MNRecordingShell
{
public:
    using MNRecordingShell::MNRecordingShell;
    // The dialog counts as offered only while a test has set a function for it.
    bool hasTextureDialog() const override { return textureDialog != nullptr; }
    bool editTextureFill(QWidget *, MNDocument *, MNGradient &fill) override
    {
        // The copy is taken before the function runs, because the function may overwrite fill with
        // its choice.
        offeredTextures << fill;
        // With no function set this returns false, the same as a cancelled dialog.
        return textureDialog && textureDialog(fill);
    }
    // Gets the offered fill by reference: it writes the choice there and returns true to confirm,
    // or returns false to cancel.
    std::function<bool(MNGradient &)> textureDialog;
    QList<MNGradient> offeredTextures;
};

// Runs answer on the next modal dialog as soon as it is shown.
void answerNextDialog(std::function<void(QDialog *)> answer)
{
    // Has to be called before the dialog opens, since a modal dialog blocks the caller. The zero
    // timer then fires inside the dialog's own event loop. The lambda keeps its own copy of answer
    // because this function has returned by that time, and QVERIFY leaves the lambda before a null
    // dialog could reach answer.
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        answer(dialog);
    });
}

// Stands in for a user picking a colour. The colour is put in the palette under the button's
// background role, and the signal is emitted by hand so that listeners hear of it.
void setColour(MNColourButton *button, const QColor &colour)
{
    QPalette pal = button->palette();
    pal.setColor(QPalette::All, button->backgroundRole(), colour);
    button->setPalette(pal);
    emit button->colourChanged(colour);
}

// Setting the index from code does not emit activated, which Qt keeps for choices made by the
// user, so it is emitted here. The kind serves directly as the row number. Any dialog is answered
// within this call, so tests check the result straight after it.
void choose(MNGradientWidgetImpl &picker, int kind)
{
    auto *combo = picker.findChild<QComboBox *>(QStringLiteral("m_chooseCombo"));
    combo->setCurrentIndex(kind);
    emit combo->activated(kind);
}

int shownKind(const MNGradientWidgetImpl &picker)
{
    return picker.findChild<QComboBox *>(QStringLiteral("m_chooseCombo"))->currentIndex();
}

// The name is what textureDialogStart later uses to tell which picture was offered.
MNPixmap texturePicture(const QColor &colour, const QString &name)
{
    QPixmap pixmap(20, 10);
    pixmap.fill(colour);
    return MNPixmap(pixmap, name, QString());
}

} // namespace

class tst_FillPicker : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void gradientStartsFromShownColour_data();
    void gradientStartsFromShownColour();
    void cancelledDialogRestoresFillAndKind_data();
    void cancelledDialogRestoresFillAndKind();
    void equalColoursGiveSolid();
    void textureDialogStart_data();
    void textureDialogStart();
    void setGradientEmitsNothing();
    void textureNeedsTheDialog();
    void dialAtEightPaintsLikeZero();

private:
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
    std::unique_ptr<FillShell> m_shell;
};

void tst_FillPicker::init()
{
    // Registers the type at run time for the signal spies; repeating it before each test does no
    // harm.
    qRegisterMetaType<MNGradient>();
    m_settings = std::make_unique<MNTestSettings>();
    m_doc = std::make_unique<MNDocument>();
    m_shell = std::make_unique<FillShell>(m_doc.get());
    // By default the texture dialog is available but cancelled. Tests that need another answer
    // replace this function.
    m_shell->textureDialog = [](MNGradient &) { return false; };
}

void tst_FillPicker::cleanup()
{
    // The shell was given a raw pointer to the document, so it goes first.
    m_shell.reset();
    m_doc.reset();
    m_settings.reset();
}

void tst_FillPicker::gradientStartsFromShownColour_data()
{
    QTest::addColumn<QColor>("shown");
    QTest::addColumn<QColor>("end");
    // White to white would show no gradient at all, so black takes the far end when the shown
    // colour is already white.
    QTest::newRow("white gives white to black") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("red gives white to red") << QColor(Qt::red) << QColor(Qt::red);
}

// Choosing "gradient" offers white to the shown colour, top left to bottom
// right; OK on that offer takes it and announces it once.
void tst_FillPicker::gradientStartsFromShownColour()
{
    QFETCH(QColor, shown);
    QFETCH(QColor, end);
    MNGradientWidgetImpl picker;
    picker.setGradient(MNGradient(shown));
    QSignalSpy changes(&picker, &MNFillPicker::gradientChanged);
    MNGradient offered;
    answerNextDialog([&offered](QDialog *dialog) {
        // Read before accept, so this is the dialog's untouched starting offer. The cast is
        // unchecked and relies on the gradient dialog being the one that choose opens.
        offered = static_cast<MNGradientDlgImpl *>(dialog)->gradient();
        dialog->accept();
    });
    choose(picker, MNGradient::Gradient);

    const MNGradient expected(QColor(Qt::white), end, 7);
    QCOMPARE(offered, expected);
    QCOMPARE(picker.gradient(), expected);
    QCOMPARE(shownKind(picker), int(MNGradient::Gradient));
    QCOMPARE(changes.count(), 1);
    // The signal has to carry the new fill itself, not just the news that something changed.
    QCOMPARE(changes.first().first().value<MNGradient>(), expected);
}

void tst_FillPicker::cancelledDialogRestoresFillAndKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("gradient") << int(MNGradient::Gradient);
    QTest::newRow("texture") << int(MNGradient::Texture);
}

// A cancelled dialog leaves the picker as it was and announces nothing, so
// the dialog holding the picker is not marked changed.
void tst_FillPicker::cancelledDialogRestoresFillAndKind()
{
    QFETCH(int, kind);
    // Gives the picker a texture to offer, so the texture row also shows that a cancelled offer
    // does not stay behind as the fill.
    m_doc->addTexture(texturePicture(Qt::green, QStringLiteral("grass")));
    MNGradientWidgetImpl picker;
    picker.setDocument(m_doc.get());
    const MNGradient before(QColor(Qt::red));
    picker.setGradient(before);
    QSignalSpy changes(&picker, &MNFillPicker::gradientChanged);
    // Only the gradient row opens a real dialog. The texture row is cancelled by the function from
    // init, and a timer queued there would find no modal dialog and fail.
    if (kind == MNGradient::Gradient)
        answerNextDialog([](QDialog *dialog) { dialog->reject(); });
    choose(picker, kind);

    QCOMPARE(picker.gradient(), before);
    // choose has already moved the combo to the new kind, so the picker must move it back to match
    // the restored fill.
    QCOMPARE(shownKind(picker), int(MNGradient::Solid));
    QCOMPARE(changes.count(), 0);
}

void tst_FillPicker::equalColoursGiveSolid()
{
    MNGradientWidgetImpl picker;
    picker.setGradient(MNGradient(QColor(Qt::blue)));
    QSignalSpy changes(&picker, &MNFillPicker::gradientChanged);
    answerNextDialog([](QDialog *dialog) {
        // Both ends get the same colour, different from the blue the picker started with, so the
        // yellow checked below can only come from the dialog.
        setColour(dialog->findChild<MNColourButton *>(QStringLiteral("m_colour1Button")),
                  Qt::yellow);
        setColour(dialog->findChild<MNColourButton *>(QStringLiteral("m_colour2Button")),
                  Qt::yellow);
        dialog->accept();
    });
    choose(picker, MNGradient::Gradient);

    QCOMPARE(picker.gradient().kind(), int(MNGradient::Solid));
    QCOMPARE(picker.gradient().colour1(), QColor(Qt::yellow));
    QCOMPARE(shownKind(picker), int(MNGradient::Solid));
    // One confirmed dialog is one announcement, even though two colours changed and the kind fell
    // back to solid.
    QCOMPARE(changes.count(), 1);
}

void tst_FillPicker::textureDialogStart_data()
{
    QTest::addColumn<bool>("planHasTextures");
    QTest::addColumn<bool>("showingTexture");
    QTest::addColumn<QString>("offeredName");
    // An empty name marks the row where the dialog must be offered the shown fill unchanged.
    QTest::newRow("no textures: the fill as it is") << false << false << QString();
    QTest::newRow("first texture of the plan") << true << false << "brick";
    // The shown "wood" is not among the plan's textures, which are "brick" and "stone"; it must
    // still win over the plan's first one.
    QTest::newRow("shown texture kept") << true << true << "wood";
}

void tst_FillPicker::textureDialogStart()
{
    QFETCH(bool, planHasTextures);
    QFETCH(bool, showingTexture);
    QFETCH(QString, offeredName);
    if (planHasTextures) {
        m_doc->addTexture(texturePicture(Qt::darkRed, QStringLiteral("brick")));
        m_doc->addTexture(texturePicture(Qt::gray, QStringLiteral("stone")));
    }
    MNGradientWidgetImpl picker;
    picker.setDocument(m_doc.get());
    const MNGradient shown = showingTexture
            ? MNGradient(texturePicture(Qt::darkYellow, QStringLiteral("wood")), 2.0, true)
            : MNGradient(QColor(Qt::red));
    picker.setGradient(shown);
    // Differs from the offer in each row, so finding it in the picker afterwards proves that the
    // dialog's result was taken.
    const MNGradient chosen(texturePicture(Qt::gray, QStringLiteral("stone")), 3.0, false);
    m_shell->textureDialog = [&chosen](MNGradient &fill) {
        fill = chosen;
        return true;
    };
    QSignalSpy changes(&picker, &MNFillPicker::gradientChanged);
    choose(picker, MNGradient::Texture);

    QCOMPARE(m_shell->offeredTextures.size(), 1);
    const MNGradient offered = m_shell->offeredTextures.first();
    if (offeredName.isEmpty()) {
        QCOMPARE(offered, shown);
    } else {
        QCOMPARE(offered.kind(), int(MNGradient::Texture));
        QCOMPARE(offered.texture().name(), offeredName);
        // A texture taken from the plan starts at tile size 1.0, while the shown one keeps its own
        // 2.0.
        QCOMPARE(offered.tileSize(), showingTexture ? 2.0 : 1.0);
    }
    QCOMPARE(picker.gradient(), chosen);
    QCOMPARE(shownKind(picker), int(MNGradient::Texture));
    QCOMPARE(changes.count(), 1);
}

// Showing a fill is no choice of the user's; a default fill leaves the kind.
void tst_FillPicker::setGradientEmitsNothing()
{
    MNGradientWidgetImpl picker;
    QSignalSpy changes(&picker, &MNFillPicker::gradientChanged);
    picker.setGradient(MNGradient(QColor(Qt::white), QColor(Qt::black), 3));
    QCOMPARE(shownKind(picker), int(MNGradient::Gradient));
    // After this call the combo still says gradient while gradient() reports the default kind, so
    // the combo alone does not tell which fill the picker holds.
    picker.setGradient(MNGradient());
    QCOMPARE(shownKind(picker), int(MNGradient::Gradient));
    QCOMPARE(picker.gradient().kind(), int(MNGradient::Default));
    QCOMPARE(changes.count(), 0);
}

void tst_FillPicker::textureNeedsTheDialog()
{
    // Clearing the function makes the shell report that it has no texture dialog, which must
    // disable that row of the combo.
    m_shell->textureDialog = nullptr;
    MNGradientWidgetImpl picker;
    auto *combo = picker.findChild<QComboBox *>(QStringLiteral("m_chooseCombo"));
    auto *model = qobject_cast<QStandardItemModel *>(combo->model());
    QVERIFY(!model->item(MNGradient::Texture)->isEnabled());

    m_shell->textureDialog = [](MNGradient &) { return false; };
    // A second picker is built after the shell has changed; the first one is not expected to
    // follow.
    MNGradientWidgetImpl offered;
    combo = offered.findChild<QComboBox *>(QStringLiteral("m_chooseCombo"));
    model = qobject_cast<QStandardItemModel *>(combo->model());
    QVERIFY(model->item(MNGradient::Texture)->isEnabled());
}

void tst_FillPicker::dialAtEightPaintsLikeZero()
{
    MNGradientDlgImpl dialog(nullptr, MNGradient(QColor(Qt::white), QColor(Qt::black), 8));
    auto *dial = dialog.findChild<QDial *>(QStringLiteral("m_angleDial"));
    QCOMPARE(dial->value(), 8);
    const MNGradient eight = dialog.gradient();
    dial->setValue(0);
    const MNGradient zero = dialog.gradient();
    // The two settings are different values although they paint alike, so comparing fills reports
    // a change between them.
    QVERIFY(eight != zero);
    QImage a(40, 30, QImage::Format_ARGB32), b(40, 30, QImage::Format_ARGB32);
    // The temporary painter ends with the statement, so the image is finished before the
    // comparison. The opaque brush covers the whole image, so its uninitialised pixels do not
    // matter.
    QPainter(&a).fillRect(a.rect(), eight.brush(0, 0, 40, 30));
    QPainter(&b).fillRect(b.rect(), zero.brush(0, 0, 40, 30));
    QCOMPARE(a, b);
    // The preview follows the controls.
    auto *preview = dialog.findChild<MNGradientPreviewLabel *>(QStringLiteral("m_previewLabel"));
    // Nothing but the dial was touched since the dialog opened, so the preview must have followed
    // the dial by itself.
    QCOMPARE(preview->gradient(), zero);
}

QTEST_MAIN(tst_FillPicker)
#include "tst_fillpicker.moc"
