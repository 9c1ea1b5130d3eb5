// The shape dialog: what insert mode starts with, sizes by kind and unit,
// the undo steps and what a new shape is handed over for placing.
#include "mndocument.h"
#include "mnfillpicker.h"
#include "mnfloorplanobjects.h"
#include "mnlayoutdlgtestshell.h"
#include "mnobject.h"
#include "mnshapedlgimpl.h"
#include "mnsharedwidgets.h"
#include "mnsignallog.h"
#include "mntestsupport.h"
#include "mntestmain.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// Looks a child widget up by object name and type, at any depth below the dialog. A wrong name or
// type ends the run through qFatal with the name printed, so callers can use the result without a
// null check.
template<class T> T *field(const QWidget &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

QDoubleSpinBox *across(const QWidget &dialog)
{
    return field<QDoubleSpinBox>(dialog, "m_sizeAcrossSpinBox");
}

QDoubleSpinBox *down(const QWidget &dialog)
{
    return field<QDoubleSpinBox>(dialog, "m_sizeDownSpinBox");
}

// Picks a combo entry as a user would. setCurrentIndex emits currentIndexChanged, but activated is
// emitted by QComboBox for user choices alone, so it is sent by hand to reach slots connected to
// it.
void choose(const QWidget &dialog, const char *comboName, int index)
{
    auto *combo = field<QComboBox>(dialog, comboName);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Finds a dialog button by its label. Null means that there is no such button, and the tests rely
// on this to prove that a mode lacks one.
QAbstractButton *button(const QWidget &dialog, const QString &text)
{
    const auto *box = field<QDialogButtonBox>(dialog, "m_buttonBox");
    for (QAbstractButton *candidate : box->buttons()) {
        // text() returns a copy, so stripping the mnemonic ampersand leaves the button's own label
        // as it was.
        if (candidate->text().remove(QLatin1Char('&')) == text)
            return candidate;
    }
    return nullptr;
}

// Adds a shape whose other properties are fixed: 3.0 across, 1.5 down, turned by 45, a 17 point
// font in blue and a dark green outline. The tests compare against these numbers, so a change here
// has to be carried over to them.
MNShape *addShape(MNDocument &doc, int kind, const QString &text, const QColor &fill)
{
    QFont font(QStringLiteral("Serif"), 17);
    return doc.addShape(newObjectId(), kind, text, QPointF(10, 10), doc.takeNextZOrder(),
                        QStringLiteral("notes of ") + text, 3.0, 1.5, 45, font, Qt::blue,
                        MNGradient(fill), Qt::darkGreen);
}

} // namespace

class tst_ShapeDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void insertWithoutShapesStartsAsWhiteSquare();
    void insertCopiesLastShapeButNotItsWords();
    void heightByKind_data();
    void heightByKind();
    void unitsConvertInPlace();
    void editLoadsShapeAndApplyAlwaysRecordsUndo();
    void insertRecordsNewShapeAndHandsItOver();

private:
    // Declared before the shell, so that it also outlives the shell when the members are destroyed
    // in reverse order.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNLayoutDlgTestShell> m_shell;
    // Points into m_shell and is not owned. It is valid from init() until cleanup() resets the
    // shell.
    MNDocument *m_doc = nullptr;
};

// Qt Test calls this before each test function and again for each data row, so counts of shapes
// and undo labels start afresh.
void tst_ShapeDlg::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_shell = std::make_unique<MNLayoutDlgTestShell>();
    m_doc = &m_shell->doc();
}

// Takes things down in the reverse order of init(), so the settings are still there while the
// shell and its document are destroyed.
void tst_ShapeDlg::cleanup()
{
    m_shell.reset();
    m_settings.reset();
}

void tst_ShapeDlg::insertWithoutShapesStartsAsWhiteSquare()
{
    MNShapeDlgImpl dialog(nullptr, m_doc);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Insert Shape[*]"));
    QCOMPARE(field<QComboBox>(dialog, "m_shapeCombo")->currentText(), QStringLiteral("square"));
    QCOMPARE(field<QSpinBox>(dialog, "m_angleSpinBox")->value(), 0);
    QCOMPARE(dialog.fill(), MNGradient(QColor(Qt::white)));
    QCOMPARE(field<MNFillPicker>(dialog, "MNGradientWidget")->gradient(),
             MNGradient(QColor(Qt::white)));
    QCOMPARE(field<MNColourButton>(dialog, "m_outsideColourButton")->colour(), QColor(Qt::black));
    QCOMPARE(field<MNColourButton>(dialog, "m_fontColourButton")->colour(), QColor(Qt::black));
    QCOMPARE(across(dialog)->value(), 2.0);
    QCOMPARE(across(dialog)->suffix(), QString());
    // The dialog is not shown in this test, so isVisible() would be false for a visible field too.
    // isVisibleTo() asks whether the box would appear if the dialog did.
    QVERIFY(!down(dialog)->isVisibleTo(&dialog));
    QCOMPARE(dialog.chosenFont().pointSize(), 28);
    QVERIFY(button(dialog, QStringLiteral("Add")));
    QVERIFY(!button(dialog, QStringLiteral("OK")));
    QVERIFY(!button(dialog, QStringLiteral("Apply")));
    // Filling the fields with starting values must not count as a change by the user.
    QVERIFY(!dialog.isModified());
}

// Both shapes share angle, font, outline and sizes, so the kind and the fill are what tell that
// the later one was the model: ellipse and yellow, not circle and red.
void tst_ShapeDlg::insertCopiesLastShapeButNotItsWords()
{
    addShape(*m_doc, MNShape::Circle, QStringLiteral("first"), Qt::red);
    addShape(*m_doc, MNShape::Ellipse, QStringLiteral("last"), Qt::yellow);
    MNShapeDlgImpl dialog(nullptr, m_doc);
    QCOMPARE(field<QComboBox>(dialog, "m_shapeCombo")->currentText(), QStringLiteral("ellipse"));
    QCOMPARE(field<QSpinBox>(dialog, "m_angleSpinBox")->value(), 45);
    QCOMPARE(dialog.fill(), MNGradient(QColor(Qt::yellow)));
    QCOMPARE(field<MNColourButton>(dialog, "m_outsideColourButton")->colour(),
             QColor(Qt::darkGreen));
    QCOMPARE(field<MNColourButton>(dialog, "m_fontColourButton")->colour(), QColor(Qt::blue));
    QCOMPARE(dialog.chosenFont().pointSize(), 17);
    QCOMPARE(across(dialog)->value(), 3.0);
    QCOMPARE(down(dialog)->value(), 1.5);
    QVERIFY(down(dialog)->isVisibleTo(&dialog));
    // The model has both a name and notes, so empty fields here show that the words were left out
    // on purpose and were not just missing.
    QVERIFY(field<QLineEdit>(dialog, "m_nameEdit")->text().isEmpty());
    QVERIFY(field<QTextEdit>(dialog, "m_notesTextEdit")->toPlainText().isEmpty());
    QVERIFY(!dialog.isModified());
}

// The combo index and the shape kind are separate columns, so the test checks the mapping between
// them instead of assuming that the numbers agree. A height of 4.0 repeats the width entered by
// the test, and 1.25 is the value put in the height box.
void tst_ShapeDlg::heightByKind_data()
{
    QTest::addColumn<int>("comboIndex");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("height");
    QTest::newRow("square") << 0 << int(MNShape::Square) << 4.0;
    QTest::newRow("rectangle") << 1 << int(MNShape::Rectangle) << 1.25;
    QTest::newRow("circle") << 2 << int(MNShape::Circle) << 4.0;
    QTest::newRow("ellipse") << 3 << int(MNShape::Ellipse) << 1.25;
}

// Squares and circles are as high as wide, whatever the hidden box holds.
void tst_ShapeDlg::heightByKind()
{
    QFETCH(int, comboIndex);
    QFETCH(int, kind);
    QFETCH(double, height);
    MNShapeDlgImpl dialog(nullptr, m_doc);
    choose(dialog, "m_shapeCombo", comboIndex);
    across(dialog)->setValue(4.0);
    // The value is set for square and circle as well. Had the height been taken from this box,
    // those rows would give 1.25 instead of 4.0.
    down(dialog)->setValue(1.25);
    // The name is tidied on the way into the shape: outer blanks go and the line break becomes one
    // space.
    field<QLineEdit>(dialog, "m_nameEdit")->setText(QStringLiteral("  Dance\nfloor "));
    QVERIFY(dialog.isModified());
    QVERIFY(dialog.apply());

    MNShape *shape = dialog.addedShape();
    QVERIFY(shape);
    QCOMPARE(shape->shape(), kind);
    QCOMPARE(shape->sizeAcross(), 4.0);
    QCOMPARE(shape->sizeDown(), height);
    QCOMPARE(shape->name(), QStringLiteral("Dance floor"));
}

// Switching the unit converts the number in the box by a factor of 3.281 and rounds it to two
// decimals: 2.0 becomes 6.562 and shows as 6.56.
void tst_ShapeDlg::unitsConvertInPlace()
{
    MNShapeDlgImpl dialog(nullptr, m_doc);
    choose(dialog, "m_unitsComboBox", 1);
    QCOMPARE(across(dialog)->value(), 6.56);
    across(dialog)->setValue(400.0);
    choose(dialog, "m_unitsComboBox", 0);
    // 400 / 3.281 is 121.914, shown as 121.91.
    QCOMPARE(across(dialog)->value(), 121.91);
    choose(dialog, "m_unitsComboBox", 1);
    // The way back starts from the rounded number: 121.91 x 3.281 is 399.987, shown as 399.99 and
    // not 400. The small drift is expected here.
    QCOMPARE(across(dialog)->value(), 399.99);
    across(dialog)->setValue(999.0);
    QVERIFY(dialog.apply());
    // The shape stores the size in the unit of index 0, divided straight from the typed 999 and
    // not rounded to 304.48, which this comparison would reject.
    QCOMPARE(dialog.addedShape()->sizeAcross(), 999.0 / 3.281);
}

// Passing a shape as the third argument puts the dialog in edit mode: its name and notes are
// loaded, and OK and Apply are present.
void tst_ShapeDlg::editLoadsShapeAndApplyAlwaysRecordsUndo()
{
    MNShape *shape = addShape(*m_doc, MNShape::Circle, QStringLiteral("Stage"), Qt::red);
    MNShapeDlgImpl dialog(nullptr, m_doc, shape);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Shape Properties[*]"));
    QCOMPARE(field<QLineEdit>(dialog, "m_nameEdit")->text(), QStringLiteral("Stage"));
    QCOMPARE(field<QTextEdit>(dialog, "m_notesTextEdit")->toPlainText(),
             QStringLiteral("notes of Stage"));
    QVERIFY(button(dialog, QStringLiteral("OK")));
    QVERIFY(button(dialog, QStringLiteral("Apply")));
    QVERIFY(!dialog.isModified());

    QSignalSpy edits(m_doc, &MNDocument::eventEditShape);
    QVERIFY(dialog.apply());
    QCOMPARE(m_shell->undoLabels, QStringList { QStringLiteral("Edit shape") });
    // Applying without a change still records an undo step, but the document does not announce an
    // edit.
    QCOMPARE(edits.count(), 0);

    // A circle switched to a rectangle shows its width as its depth.
    choose(dialog, "m_shapeCombo", 1);
    // The box shows 3.0, the width, and not the 1.5 that addShape() passed as the depth.
    QCOMPARE(down(dialog)->value(), 3.0);
    QVERIFY(dialog.apply());
    QCOMPARE(edits.count(), 1);
    QCOMPARE(shape->shape(), int(MNShape::Rectangle));
    QCOMPARE(m_shell->undoLabels.size(), 2);
}

void tst_ShapeDlg::insertRecordsNewShapeAndHandsItOver()
{
    MNShapeDlgImpl dialog(nullptr, m_doc);
    // The spy has to exist before the click, because it records signals from its construction on.
    QSignalSpy added(m_doc, &MNDocument::eventNewShape);
    static_cast<QPushButton *>(button(dialog, QStringLiteral("Add")))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(added.count(), 1);
    QCOMPARE(m_doc->shapeCount(), 1);
    MNShape *shape = m_doc->shapeAt(0);
    QCOMPARE(m_shell->undoLabels, QStringList { QStringLiteral("New shape") });
    // Alone in the 20 m room: on its centre.
    QCOMPARE(shape->position(), QPointF(1670, 1670));
    // The shell must have been handed the very object that the document holds, and nothing else
    // with it.
    QCOMPARE(m_shell->selected, QList<MNGraphicalObject *> { shape });
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it for its meta-object code to be compiled.
MN_TEST_MAIN(tst_ShapeDlg)
#include "tst_shapedlg.moc"
