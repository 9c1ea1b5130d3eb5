// The strip that colours seats by a custom field: buttons only for fields
// colours can tell apart, five to a row, one down at a time and releasable,
// the pressed field kept over a rebuild wherever it stands, and a restore
// that emits nothing.
#include "mncustomvizbuttonswidget.h"
#include "mnguestproperty.h"
#include "mntestmain.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Only the type, name and index vary; the other arguments are fixed, so any difference between two
// fields comes from these three.
MNCustomGuestField field(int type, const QString &name, int index)
{
    return MNCustomGuestField(type, name, {}, QVariant(), QString(), 1.0, index);
}

// A type's position in the list becomes both the field's name and its index: the fourth type makes
// field "F3" with index 3. A test can therefore check a button's text against the field it asked
// for.
QList<MNCustomGuestField> fields(const QList<int> &types)
{
    QList<MNCustomGuestField> list;
    for (int i = 0; i < types.size(); ++i)
        list << field(types.at(i), QStringLiteral("F%1").arg(i), i);
    return list;
}

// Reads the first argument of each recorded signal, in the order they were sent. The spy keeps its
// records, so a test that goes on must clear it itself.
QList<int> emitted(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &args : spy)
        values << args.at(0).toInt();
    return values;
}

} // namespace

class tst_CustomVizButtons : public QObject
{
    Q_OBJECT

private slots:
    void onlyColourableFieldsGetButtons();
    void sevenFieldsMakeTwoRows();
    void oneDownAtATimeAndReleasable();
    void rebuildPressesTheSameFieldAgain_data();
    void rebuildPressesTheSameFieldAgain();
    void restoreLeavesSeveralDownQuietly();
};

void tst_CustomVizButtons::onlyColourableFieldsGetButtons()
{
    MNCustomVizButtonsWidget strip;
    strip.setFields(
            fields({ MNGuestProperty::Text, MNGuestProperty::Number, MNGuestProperty::Currency }),
            nullptr);
    QVERIFY(strip.isHidden());
    strip.setFields(fields({ MNGuestProperty::Text, MNGuestProperty::YesNo, MNGuestProperty::Number,
                             MNGuestProperty::Tags }),
                    nullptr);
    // A parentless widget counts as hidden until it is shown, so this holds only if setFields()
    // itself has shown the strip.
    QVERIFY(!strip.isHidden());
    QVERIFY(!strip.buttonForField(0));
    QCOMPARE(strip.buttonForField(1)->text(), QStringLiteral("F1"));
    QVERIFY(strip.buttonForField(3));
    // Buttons and states go by position in the full field list. Four fields with two buttons still
    // give four states, those without a button reading false.
    QCOMPARE(strip.checkedStates(), (QList<bool> { false, false, false, false }));
}

void tst_CustomVizButtons::sevenFieldsMakeTwoRows()
{
    MNCustomVizButtonsWidget strip;
    // At five to a row, fields 0 to 4 fill row 0 and fields 5 and 6 start row 1, so field 6 lands
    // in row 1, column 1.
    strip.setFields(fields(QList<int>(7, MNGuestProperty::Selection)), nullptr);
    auto *grid = strip.findChild<QGridLayout *>();
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), 2);
    int row = -1, column = -1, span = 0;
    grid->getItemPosition(grid->indexOf(strip.buttonForField(6)), &row, &column, &span, &span);
    QCOMPARE(row, 1);
    QCOMPARE(column, 1);
}

void tst_CustomVizButtons::oneDownAtATimeAndReleasable()
{
    MNCustomVizButtonsWidget strip;
    strip.setFields(
            fields({ MNGuestProperty::YesNo, MNGuestProperty::Text, MNGuestProperty::Selection }),
            nullptr);
    QSignalSpy spy(&strip, &MNCustomVizButtonsWidget::showCustomType);
    strip.buttonForField(0)->click();
    strip.buttonForField(2)->click();
    QVERIFY(!strip.buttonForField(0)->isChecked());
    QCOMPARE(strip.checkedIndex(), 2);
    strip.buttonForField(2)->click();
    // The second click sends 2 alone: releasing button 0 on the way is not announced. Clicking the
    // pressed button again sends -1. The Text field at 1 has no button, yet the last field is
    // still 2.
    QCOMPARE(emitted(spy), (QList<int> { 0, 2, -1 }));
    QVERIFY(!strip.anyChecked());
    spy.clear();
    // With nothing down there is nothing to release, so no further -1 may be sent.
    strip.uncheckAll();
    QVERIFY(spy.isEmpty());
}

void tst_CustomVizButtons::rebuildPressesTheSameFieldAgain_data()
{
    // The fields of the rebuild, as letters of A (Yes/No), B (Selection),
    // C (Tags) and a new Yes/No field N; B is down before it.
    QTest::addColumn<QString>("after");
    // The field index announced and pressed, -1 for none.
    QTest::addColumn<int>("pressed");
    QTest::newRow("unchanged") << "ABC" << 1;
    QTest::newRow("field added in front") << "NABC" << 2;
    QTest::newRow("field in front deleted") << "BC" << 0;
    QTest::newRow("moved up") << "BAC" << 0;
    QTest::newRow("moved down") << "ACB" << 2;
    // As many fields as before, and C now stands where B did. Neither the count nor the position
    // may decide what is pressed.
    QTest::newRow("deleted and another added") << "ACN" << -1;
    QTest::newRow("the field deleted") << "AC" << -1;
}

void tst_CustomVizButtons::rebuildPressesTheSameFieldAgain()
{
    QFETCH(QString, after);
    QFETCH(int, pressed);
    // Each field made once: a rebuild is given copies of the same fields.
    const QList<MNCustomGuestField> made = {
        field(MNGuestProperty::YesNo, QStringLiteral("A"), 0),
        field(MNGuestProperty::Selection, QStringLiteral("B"), 1),
        field(MNGuestProperty::Tags, QStringLiteral("C"), 2),
        field(MNGuestProperty::YesNo, QStringLiteral("N"), 3),
    };
    // Letters outside ABCN would give index -1, which at() does not accept, so new rows must keep
    // to these four.
    const auto list = [&made](const QString &letters) {
        QList<MNCustomGuestField> fields;
        for (QChar letter : letters)
            fields << made.at(QStringLiteral("ABCN").indexOf(letter));
        return fields;
    };
    MNCustomVizButtonsWidget strip;
    strip.setFields(list(QStringLiteral("ABC")), nullptr);
    strip.buttonForField(1)->click();
    // Created after the click, so the spy holds what the rebuild sends and not the 1 from pressing
    // B.
    QSignalSpy spy(&strip, &MNCustomVizButtonsWidget::showCustomType);

    strip.setFields(list(after), nullptr);

    // A field that is found again is announced even if its index is unchanged. One that is gone is
    // dropped without a -1.
    QCOMPARE(emitted(spy), pressed < 0 ? QList<int>() : QList<int> { pressed });
    QCOMPARE(strip.checkedIndex(), pressed);
    if (pressed >= 0)
        QCOMPARE(strip.buttonForField(pressed)->text(), QStringLiteral("B"));
}

void tst_CustomVizButtons::restoreLeavesSeveralDownQuietly()
{
    MNCustomVizButtonsWidget strip;
    strip.setFields(fields({ MNGuestProperty::YesNo, MNGuestProperty::Text, MNGuestProperty::YesNo,
                             MNGuestProperty::Selection }),
                    nullptr);
    QSignalSpy spy(&strip, &MNCustomVizButtonsWidget::showCustomType);
    // Five states for four fields: the true at 1 meets a Text field without a button and the fifth
    // has no field, so both are ignored. Fields 2 and 3 both stay down, which clicking would not
    // allow, and checkedIndex() gives the first.
    strip.setCheckedStates({ false, true, true, true, true });
    QVERIFY(spy.isEmpty());
    QCOMPARE(strip.checkedStates(), (QList<bool> { false, false, true, true }));
    QCOMPARE(strip.checkedIndex(), 2);
    strip.uncheckAll();
    // Two buttons go up but a single -1 is sent.
    QCOMPARE(emitted(spy), QList<int> { -1 });
}

MN_TEST_MAIN(tst_CustomVizButtons)
#include "tst_customvizbuttons.moc"
