// The floor plan text dialog: what a new text starts with, blank and padded
// texts, the angle box, and the undo steps of inserting and editing.
#include "mndocument.h"
#include "mnfloorplanobjects.h"
#include "mnlayoutdlgtestshell.h"
#include "mnobject.h"
#include "mnsharedwidgets.h"
#include "mntestsupport.h"
#include "mntextdlgimpl.h"
#include "mntestmain.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

// Fetches a named child of the given type. A missing one is a mistake in the test or the form, so
// it ends the run at once instead of returning null.
template<class T> T *textField(const QWidget &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// Finds a button by its label without the mnemonic ampersand, and returns null if the box has
// none, which the tests use to check that a mode lacks it.
QPushButton *textButton(const QWidget &dialog, const QString &text)
{
    const auto *box = textField<QDialogButtonBox>(dialog, "m_buttonBox");
    for (QAbstractButton *candidate : box->buttons()) {
        if (candidate->text().remove(QLatin1Char('&')) == text)
            return qobject_cast<QPushButton *>(candidate);
    }
    return nullptr;
}

} // namespace

class tst_TextDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newTextStartsLevelInTheDefaultColour_data();
    void newTextStartsLevelInTheDefaultColour();
    void newTextLandsInsideTheWalls();
    void blankTextCannotBeAdded_data();
    void blankTextCannotBeAdded();
    void angleStepsAndWraps();
    void insertRecordsNewTextAndHandsItOver();
    void editApplyAlwaysRecordsUndo();
    void fontChoiceMarksModified();

private:
    std::unique_ptr<MNTestSettings> m_settings;
    // Holds the document and records the undo labels and selections that the dialogs cause.
    std::unique_ptr<MNLayoutDlgTestShell> m_shell;
    MNDocument *m_doc = nullptr;
};

void tst_TextDlg::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_shell = std::make_unique<MNLayoutDlgTestShell>();
    m_doc = &m_shell->doc();
}

// Also runs after a failed test, so it is the dependable place to undo what a test has set up.
void tst_TextDlg::cleanup()
{
    // The hook is set on the class and not on one dialog, so it would otherwise carry over into
    // later tests.
    MNTextDlgImpl::setFontChooserTestHook(nullptr);
    m_shell.reset();
    m_settings.reset();
}

void tst_TextDlg::newTextStartsLevelInTheDefaultColour_data()
{
    QTest::addColumn<bool>("withTexts");
    QTest::newRow("no texts") << false;
    QTest::newRow("after a turned red text") << true;
}

// Unlike the shape dialog, this one does not take its look from the last object: the second row
// leaves a red serif text turned by 45, yet angle 0, black and the default font are expected in
// both rows.
void tst_TextDlg::newTextStartsLevelInTheDefaultColour()
{
    QFETCH(bool, withTexts);
    const QFont serif(QStringLiteral("Serif"), 20);
    if (withTexts) {
        m_doc->addText(newObjectId(), QStringLiteral("a"), QPointF(), 1, 10, QFont(), Qt::green);
        m_doc->addText(newObjectId(), QStringLiteral("b"), QPointF(), 2, 45, serif, Qt::red);
    }
    MNTextDlgImpl dialog(nullptr, m_doc);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Insert Text[*]"));
    QCOMPARE(textField<QSpinBox>(dialog, "m_angleSpinBox")->value(), 0);
    QCOMPARE(textField<MNColourButton>(dialog, "m_fontColourButton")->colour(),
             QColor(Qt::black));
    // The font is the plan's default for texts whatever the last text has.
    QFont expected;
    // Only the size is set, so the family and style have to be those of the application's default
    // font.
    expected.setPointSize(36);
    QCOMPARE(dialog.chosenFont(), expected);
    QVERIFY(textField<QLineEdit>(dialog, "m_textEdit")->text().isEmpty());
    QVERIFY(!textButton(dialog, QStringLiteral("OK")));
    QVERIFY(!textButton(dialog, QStringLiteral("Apply")));
    QVERIFY(!dialog.isModified());
}

void tst_TextDlg::newTextLandsInsideTheWalls()
{
    // A 20 x 15 m room whose walls stand 2 m in from its edges.
    m_doc->setUnits(0);
    m_doc->setDimensions(0, 20, 15, 0.5, false, false, false, 1, 0.5);
    // Room width in the unit of dimensions(2) divided by its 20 metres gives the length of one
    // metre in that unit, used for the coordinates below.
    const double metre = m_doc->dimensions(2).roomWidth / 20.0;
    // A wall's points are metres from its first one, which stands at its position.
    m_doc->addWall(newObjectId(), QPointF(2 * metre, 2 * metre),
                   { QPointF(0, 0), QPointF(16, 0), QPointF(16, 11), QPointF(0, 11), QPointF(0, 0) },
                   0.2, Qt::black, 1);
    // The wall starts at 2, 2 and spans 16 by 11 metres, so its far corner is at 18, 13.
    const QRectF inside(QPointF(2 * metre, 2 * metre), QPointF(18 * metre, 13 * metre));
    QList<QRectF> placed;
    // The second text has to avoid the first as well as the walls. A new dialog is made for each,
    // as a user would open it anew.
    for (const QString &name : { QStringLiteral("Welcome drinks"), QStringLiteral("Bar") }) {
        MNTextDlgImpl dialog(nullptr, m_doc);
        textField<QLineEdit>(dialog, "m_textEdit")->setText(name);
        QVERIFY(dialog.apply());
        const MNText *text = m_doc->textAt(m_doc->textCount() - 1);
        // The extent is relative to the text's own position and has to be moved there before it
        // can be compared with the room.
        const QRectF extent = m_doc->floorPlanExtent(text).translated(text->position());
        QVERIFY2(inside.contains(extent), qPrintable(name));
        for (const QRectF &other : std::as_const(placed))
            QVERIFY(!other.intersects(extent));
        placed << extent;
    }
}

// The typed text is tidied before it is judged: three blanks shrink to nothing and cannot be
// added, outer blanks are dropped from a padded text, and a line break turns into a space.
void tst_TextDlg::blankTextCannotBeAdded_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("stored");
    QTest::newRow("empty") << QString() << false << QString();
    QTest::newRow("blanks") << "   " << false << QString();
    QTest::newRow("padded") << "  hi  " << true << "hi";
    QTest::newRow("line break") << "Top\ntable " << true << "Top table";
}

void tst_TextDlg::blankTextCannotBeAdded()
{
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    QFETCH(QString, stored);
    MNTextDlgImpl dialog(nullptr, m_doc);
    textField<QLineEdit>(dialog, "m_textEdit")->setText(typed);
    QPushButton *add = textButton(dialog, QStringLiteral("Add"));
    QCOMPARE(add->isEnabled(), enabled);
    // Called directly, past the disabled button, so apply() itself has to refuse a blank text and
    // return false.
    QCOMPARE(dialog.apply(), enabled);
    QCOMPARE(m_doc->textCount(), enabled ? 1 : 0);
    if (enabled)
        QCOMPARE(m_doc->textAt(0)->name(), stored);
    else
        QVERIFY(m_shell->undoLabels.isEmpty());
}

// One step is 5 degrees. From 355 the next step lands on 0, not 360, and a step down from 0
// returns to 355, so a full turn has a single value.
void tst_TextDlg::angleStepsAndWraps()
{
    MNTextDlgImpl dialog(nullptr, m_doc);
    auto *angle = textField<QSpinBox>(dialog, "m_angleSpinBox");
    angle->setValue(350);
    angle->stepBy(1);
    QCOMPARE(angle->value(), 355);
    angle->stepBy(1);
    QCOMPARE(angle->value(), 0);
    angle->stepBy(-1);
    QCOMPARE(angle->value(), 355);
    QVERIFY(dialog.isModified());
}

void tst_TextDlg::insertRecordsNewTextAndHandsItOver()
{
    MNTextDlgImpl dialog(nullptr, m_doc);
    textField<QLineEdit>(dialog, "m_textEdit")->setText(QStringLiteral("Bar"));
    // Connected before the click, as a spy does not see signals sent earlier.
    QSignalSpy added(m_doc, &MNDocument::eventNewText);
    textButton(dialog, QStringLiteral("Add"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(added.count(), 1);
    MNText *text = m_doc->textAt(0);
    QCOMPARE(text->name(), QStringLiteral("Bar"));
    // The stored text carries the dialog's default size of 36, although the font was not touched.
    QCOMPARE(text->font().pointSize(), 36);
    // Alone in the 20 m room: on its centre.
    QCOMPARE(text->position(), QPointF(1670, 1670));
    // One insertion makes exactly one undo step.
    QCOMPARE(m_shell->undoLabels, QStringList { QStringLiteral("New floor plan text") });
    // The new text itself is passed on as the sole selected object, ready to be placed.
    QCOMPARE(m_shell->selected, QList<MNGraphicalObject *> { text });
}

// Apply is used twice, first unchanged and then with a new text, to separate the undo step,
// recorded both times, from the edit signal, sent just for the real change.
void tst_TextDlg::editApplyAlwaysRecordsUndo()
{
    MNText *text = m_doc->addText(newObjectId(), QStringLiteral("Exit"), QPointF(5, 5), 1, 90,
                                  QFont(), Qt::blue);
    MNTextDlgImpl dialog(nullptr, m_doc, text);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Text Properties[*]"));
    QCOMPARE(textField<QLineEdit>(dialog, "m_textEdit")->text(), QStringLiteral("Exit"));
    QCOMPARE(textField<QSpinBox>(dialog, "m_angleSpinBox")->value(), 90);
    QVERIFY(!textButton(dialog, QStringLiteral("Add")));
    QSignalSpy edits(m_doc, &MNDocument::eventEditText);
    textButton(dialog, QStringLiteral("Apply"))->click();
    QCOMPARE(m_shell->undoLabels, QStringList { QStringLiteral("Edit floor plan text") });
    QCOMPARE(edits.count(), 0);
    QVERIFY(dialog.isVisible() == false);

    // setText() emits textChanged but not textEdited, so the dialog has to notice changes that do
    // not come from the keyboard.
    textField<QLineEdit>(dialog, "m_textEdit")->setText(QStringLiteral("Way out"));
    QVERIFY(dialog.isModified());
    QVERIFY(dialog.apply());
    // Apply leaves the dialog usable, so the applied state becomes the new baseline and the
    // modified mark is cleared.
    QVERIFY(!dialog.isModified());
    QCOMPARE(edits.count(), 1);
    // The shape of the object is kept: the same text pointer shows the new wording, so it was
    // edited in place and not replaced.
    QCOMPARE(text->name(), QStringLiteral("Way out"));
    QCOMPARE(m_shell->undoLabels.size(), 2);
}

// The hook takes the place of the font chooser, which would otherwise wait for a user. It changes
// the font through the reference and returns whether the choice was accepted.
void tst_TextDlg::fontChoiceMarksModified()
{
    MNTextDlgImpl::setFontChooserTestHook([](QFont &font, QWidget *) {
        font.setPointSize(12);
        return true;
    });
    MNTextDlgImpl dialog(nullptr, m_doc);
    dialog.onChangeFont();
    QVERIFY(dialog.isModified());
    QCOMPARE(dialog.chosenFont().pointSize(), 12);
    // Returning false plays a cancelled chooser, after which the dialog must not count as changed.
    MNTextDlgImpl::setFontChooserTestHook([](QFont &, QWidget *) { return false; });
    // A second dialog is needed because the first is already marked modified and could not show
    // the difference.
    MNTextDlgImpl unchanged(nullptr, m_doc);
    unchanged.onChangeFont();
    QVERIFY(!unchanged.isModified());
}

MN_TEST_MAIN(tst_TextDlg)
#include "tst_textdlg.moc"
