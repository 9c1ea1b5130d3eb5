// The shuffle dialog on its own: its texts, Apply that keeps it open and OK.
#include "mnassigntestplan.h"
#include "mnshuffledlgimpl.h"
#include "mntestsupport.h"
#include "mntestmain.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

class TestShuffleDlg : public QObject
{
    Q_OBJECT
private slots:
    void applyAndAccept();

private:
    MNTestSettings m_settings;
};

void TestShuffleDlg::applyAndAccept()
{
    MNDocument doc;
    MNTable *table = addRoundTable(doc, 8, QPointF(500, 500));
    // One letter per seat, in seat order, so the moves below can be read off as plain strings.
    seatLayout(doc, table, QStringLiteral("ABCDEFGH"));
    MNShuffleDlgImpl dialog(nullptr, &doc, doc.guests());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Shuffle Seats"));
    QCOMPARE(dialog.findChild<QLabel *>("m_label")->text(),
             QStringLiteral("Shuffle the 8 selected guests"));
    auto *spin = dialog.findChild<QSpinBox *>("m_numSeatsSpinBox");
    auto *direction = dialog.findChild<QComboBox *>("m_directionComboBox");
    QCOMPARE(spin->value(), 1);
    // The upper limit lies far above the table's 8 seats, so it isn't taken from the selection.
    QCOMPARE(spin->maximum(), 999);
    QCOMPARE(direction->currentText(), QStringLiteral("Clockwise"));

    auto *buttons = dialog.findChild<QDialogButtonBox *>("m_buttonBox");
    dialog.show();
    buttons->button(QDialogButtonBox::Apply)->click();
    // One seat clockwise moves everyone up a place and H wraps round to the first seat: ABCDEFGH
    // becomes HABCDEFG.
    QCOMPARE(layoutOf(table), QStringLiteral("HABCDEFG"));
    QVERIFY(dialog.isVisible());

    spin->setValue(3);
    // OK starts from the order Apply left behind. Index 1 turns the other way, so HABCDEFG moved
    // back three seats gives CDEFGHAB.
    direction->setCurrentIndex(1);
    buttons->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(layoutOf(table), QStringLiteral("CDEFGHAB"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

MN_TEST_MAIN(TestShuffleDlg)
#include "tst_shuffledlg.moc"
