// The spin box whose step buttons do not repeat, and the insert/delete guest
// button row of the family dialog.
#include "mnadddeleteguestbuttonsimpl.h"
#include "mnnotimerspinbox.h"
#include "mntestmain.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QStyleOptionSpinBox>
#include <QtTest>

namespace {

// Exposes where the up button of a spin box lies.
template<class SpinBox> class Probe : public SpinBox
{
public:
    // A subclass is needed because initStyleOption() is protected. The rectangle comes from the
    // widget's style and current size, so ask for it after the final resize. The calls go through
    // "this" because the base class depends on the template parameter.
    QPoint upButtonCentre()
    {
        QStyleOptionSpinBox option;
        this->initStyleOption(&option);
        return this->style()
                ->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, this)
                .center();
    }
};

// Holds the left button on the up button, until the box repeats its step
// (untilRepeat, for as long as a loaded machine needs) or for longer than
// the repeat delay, and returns the value reached.
template<class SpinBox> int holdUpButton(Probe<SpinBox> &spin, bool untilRepeat = false)
{
    // With a range from 0 and a start at 0, the value returned is the number of steps made.
    spin.setRange(0, 100);
    spin.setValue(0);
    spin.resize(120, 30);
    spin.show();
    // The range starts at 0, so -1 cannot be a real value, and it fails the checks of both
    // callers.
    if (!QTest::qWaitForWindowExposed(&spin))
        return -1;
    const QPoint point = spin.upButtonCentre();
    QTest::mousePress(&spin, Qt::LeftButton, Qt::NoModifier, point);
    // Ends as soon as a second step has happened, with 20 seconds as the limit. The result is
    // ignored because the caller judges the value returned.
    if (untilRepeat)
        (void)QTest::qWaitFor([&spin] { return spin.value() > 1; }, 20000);
    else
        QTest::qWait(1500);
    // The release ends the hold, so a box that repeats stops stepping before its value is read.
    QTest::mouseRelease(&spin, Qt::LeftButton, Qt::NoModifier, point);
    return spin.value();
}

} // namespace

// The spin box tests compare values after real mouse events on the up button. The button row tests
// check the form's fixed properties first, then its layout on screen and its shortcut.
class tst_SmallWidgets : public QObject
{
    Q_OBJECT

private slots:
    void heldStepButtonStepsOnce();
    void eachPressStepsOnce();
    void buttonRowForm();
    void buttonsStayCentred();
    void altGPressesInsertGuest();
};

void tst_SmallWidgets::heldStepButtonStepsOnce()
{
    Probe<QSpinBox> plain;
    Probe<MNNoTimerSpinBox> noTimer;
    // The plain box shows the hold lasts long enough to repeat.
    QVERIFY(holdUpButton(plain, true) > 1);
    // The press itself makes one step, and holding on for the rest of the time must add none.
    QCOMPARE(holdUpButton(noTimer), 1);
}

void tst_SmallWidgets::eachPressStepsOnce()
{
    Probe<MNNoTimerSpinBox> spin;
    spin.setRange(0, 10);
    spin.resize(120, 30);
    spin.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spin));
    // Taken after the resize and show, since the place of the up button depends on both the size
    // and the style.
    const QPoint point = spin.upButtonCentre();
    QTest::mouseClick(&spin, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseClick(&spin, Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(spin.value(), 2);
    // Two clicks in quick succession count as two steps, and the arrow key still works, so 2
    // becomes 3.
    QTest::keyClick(&spin, Qt::Key_Up);
    QCOMPARE(spin.value(), 3);
}

void tst_SmallWidgets::buttonRowForm()
{
    // The row is not shown here, so its size is the one the form itself sets.
    MNAddDeleteGuestButtonsImpl row;
    QCOMPARE(row.objectName(), QStringLiteral("MNAddDeleteGuestButtons"));
    QCOMPARE(row.windowTitle(), QStringLiteral("Form2"));
    QCOMPARE(row.size(), QSize(600, 32));

    QVERIFY(row.m_addGuestButton);
    QVERIFY(row.m_deleteGuestButton);
    QCOMPARE(row.m_addGuestButton->objectName(), QStringLiteral("m_addGuestButton"));
    QCOMPARE(row.m_deleteGuestButton->objectName(), QStringLiteral("m_deleteGuestButton"));
    QCOMPARE(row.m_addGuestButton->text(), QStringLiteral("Insert guest"));
    QCOMPARE(row.m_addGuestButton->toolTip(), QStringLiteral("Add another guest."));
    QCOMPARE(row.m_addGuestButton->shortcut(), QKeySequence(QStringLiteral("Alt+G")));
    QCOMPARE(row.m_deleteGuestButton->text(), QStringLiteral("Delete guest"));
    QCOMPARE(row.m_deleteGuestButton->toolTip(), QStringLiteral("Remove the last guest."));
    QVERIFY(row.m_deleteGuestButton->shortcut().isEmpty());

    // Layouts are QObjects and can be found by object name, which makes these names part of what
    // is being tested.
    auto *outer = row.findChild<QHBoxLayout *>(QStringLiteral("hboxLayout"));
    QVERIFY(outer);
    QCOMPARE(row.layout(), outer);
    QCOMPARE(outer->spacing(), 0);
    QCOMPARE(outer->contentsMargins(), QMargins(0, 0, 0, 0));
    auto *inner = row.findChild<QHBoxLayout *>(QStringLiteral("hboxLayout1"));
    QVERIFY(inner);
    QCOMPARE(outer->itemAt(0)->layout(), inner);
    QCOMPARE(inner->spacing(), 6);
    // The order is spacer, insert button, delete button, spacer.
    QCOMPARE(inner->count(), 4);
    QCOMPARE(inner->itemAt(1)->widget(), row.m_addGuestButton);
    QCOMPARE(inner->itemAt(2)->widget(), row.m_deleteGuestButton);
    for (int i : { 0, 3 }) {
        // spacerItem() gives null for a widget or a layout, so the check below also proves the
        // kind of item. Two equal expanding spacers at the ends are what centres the buttons.
        QSpacerItem *spacer = inner->itemAt(i)->spacerItem();
        QVERIFY(spacer);
        QCOMPARE(spacer->sizeHint(), QSize(40, 0));
        QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    }
}

void tst_SmallWidgets::buttonsStayCentred()
{
    MNAddDeleteGuestButtonsImpl row;
    row.resize(600, 32);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    const int left = row.m_addGuestButton->geometry().left();
    // QRect::right() is the last pixel column inside the rectangle, so a button touching the edge
    // of a row 600 wide has right() 599 and a gap of 0.
    const int right = row.width() - 1 - row.m_deleteGuestButton->geometry().right();
    // The spacers ask for 40 pixels each; a larger gap shows that they took up the spare width.
    QVERIFY(left > 40);
    // One pixel of difference is allowed because an odd amount of spare width cannot be halved.
    QVERIFY2(qAbs(left - right) <= 1, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
}

void tst_SmallWidgets::altGPressesInsertGuest()
{
    MNAddDeleteGuestButtonsImpl row;
    row.show();
    row.activateWindow();
    // Qt matches window shortcuts only in the active window, so without this wait the key press
    // could go unnoticed.
    QVERIFY(QTest::qWaitForWindowActive(&row));
    QSignalSpy inserted(row.m_addGuestButton, &QPushButton::clicked);
    QSignalSpy deleted(row.m_deleteGuestButton, &QPushButton::clicked);

    // Sent to the row and not to the button, so the click can come only from the shortcut.
    QTest::keyClick(&row, Qt::Key_G, Qt::AltModifier);
    // A shortcut animates the click, so it arrives a moment later.
    QTRY_COMPARE(inserted.size(), 1);
    QVERIFY(deleted.isEmpty());
}

MN_TEST_MAIN(tst_SmallWidgets)
#include "tst_smallwidgets.moc"
