// The sections dialog: symmetry, sprig counts (also when OK follows at
// once), sizes in feet, totals, deleting and moving sprigs, and a preview
// plan that holds nothing of the live plan but its looks.
#include "mncontact.h"
#include "mndocument.h"
#include "mneshapedtabledlgimpl.h"
#include "mnguest.h"
#include "mnlayoutdlgtestshell.h"
#include "mnobject.h"
#include "mnpixmap.h"
#include "mntestsupport.h"
#include "mntestmain.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Finds a child by object name and type at any depth. A wrong name or a wrong type ends the run
// through qFatal, so callers use the result unchecked.
template<class T> T *eShapeField(const QWidget &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

QTableWidget *grid(const QWidget &dialog)
{
    return eShapeField<QTableWidget>(dialog, "m_tableWidget");
}

// Row 0 is the top and the sprigs start at row 1. Column 1 holds the seats across, 2 and 3 the
// seats down left and right, 4 auto size, 5 and 6 the two sizes and 7 the VIP mark. Asking for the
// wrong widget type gives null, which callers do not check.
template<class T> T *cell(const QWidget &dialog, int row, int column)
{
    return qobject_cast<T *>(grid(dialog)->cellWidget(row, column));
}

QString header(const QWidget &dialog, int row)
{
    return grid(dialog)->verticalHeaderItem(row)->text();
}

// Top with 6 across; sprigs with the given sides, each 1 across.
QList<MNSection> sections(const QList<QPair<int, int>> &sprigs)
{
    // The list index equals the grid row: the top comes first, then sprigs named "1", "2" and so
    // on. All start with auto size on and sizes of 0.
    QList<MNSection> list { MNSection(QStringLiteral("Top"), 6, 0, 0, true, 0, 0, false) };
    for (int i = 0; i < sprigs.size(); ++i)
        list << MNSection(QString::number(i + 1), 1, sprigs.at(i).first, sprigs.at(i).second, true,
                          0, 0, false);
    return list;
}

} // namespace

// Each test hands the dialog the address of its own list, and accept() writes the result back into
// it. The list is declared before the dialog so that it outlives it. The last constructor argument
// picks the units, 1 being feet.
class tst_EShapedTableDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void symmetryOnOpening_data();
    void symmetryOnOpening();
    void checkingSymmetryTakesLargerSide();
    void raisingSprigsCopiesLastSprig();
    void okRightAfterSprigChangeKeepsIt();
    void feetRangesAndMetresStored();
    void deleteAndMoveSprigs();
    void vipOnlyChangeIsNoChange();
    void topFrozenWithoutAutoSize();
    void previewPlanHoldsLooksOnly();

private:
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNLayoutDlgTestShell> m_shell;
    // Borrowed from m_shell; it dangles from cleanup() until the next init().
    MNDocument *m_doc = nullptr;
};

// Runs before each test and each data row, so no plan carries over. The test settings come first,
// so they are in place when the shell makes its document.
void tst_EShapedTableDlg::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_shell = std::make_unique<MNLayoutDlgTestShell>();
    m_doc = &m_shell->doc();
}

// Takes things down in the reverse order of init(), the document going while the test settings
// still stand.
void tst_EShapedTableDlg::cleanup()
{
    m_shell.reset();
    m_settings.reset();
}

// The left side is 3 in both sprigs, so only the second sprig's right side decides. One sprig with
// 3 and 5 is enough to open the dialog unsymmetric.
void tst_EShapedTableDlg::symmetryOnOpening_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<bool>("symmetric");
    QTest::newRow("all equal") << 3 << true;
    QTest::newRow("one unequal") << 5 << false;
}

void tst_EShapedTableDlg::symmetryOnOpening()
{
    QFETCH(int, right);
    QFETCH(bool, symmetric);
    QList<MNSection> list = sections({ { 3, 3 }, { 3, right } });
    MNEShapedTableDlgImpl dialog(nullptr, m_doc, &list, 0);
    QCOMPARE(eShapeField<QCheckBox>(dialog, "m_seatsDownSymmetricCheckBox")->isChecked(),
             symmetric);
    // With equal sides the right column would only repeat the left one, so it is hidden and the
    // left header drops its "left".
    QCOMPARE(grid(dialog)->isColumnHidden(3), symmetric);
    QCOMPARE(grid(dialog)->horizontalHeaderItem(2)->text(),
             symmetric ? QStringLiteral("Seats down") : QStringLiteral("Seats down left"));
    QCOMPARE(header(dialog, 0), QStringLiteral("Top"));
    QCOMPARE(header(dialog, 2), QStringLiteral("Sprig 2"));
    QCOMPARE(eShapeField<QSpinBox>(dialog, "m_spinBox")->value(), 2);
    // Setting the check box and hiding the column while opening must not count as a change by the
    // user.
    QVERIFY(!dialog.isModified());
}

void tst_EShapedTableDlg::checkingSymmetryTakesLargerSide()
{
    QList<MNSection> list = sections({ { 3, 5 }, { 2, 2 } });
    MNEShapedTableDlgImpl dialog(nullptr, m_doc, &list, 0);
    // The top gives 6 seats, and each sprig its 1 across plus both sides: 6 + (1 + 3 + 5) + (1 + 2
    // + 2) = 20.
    QCOMPARE(dialog.totalSeats(), 6 + 1 + 8 + 1 + 4);
    eShapeField<QCheckBox>(dialog, "m_seatsDownSymmetricCheckBox")->setChecked(true);
    QCOMPARE(cell<QSpinBox>(dialog, 1, 2)->value(), 5);
    QCOMPARE(cell<QSpinBox>(dialog, 1, 3)->value(), 5);
    // The first sprig's left side goes from 3 to 5, which adds 2 seats and makes 22. The second
    // sprig was equal already and stays as it is.
    QCOMPARE(dialog.totalSeats(), 6 + 1 + 8 + 1 + 4 + 2);
    QCOMPARE(eShapeField<QLabel>(dialog, "m_totalLabel")->text(), QStringLiteral("22"));
    // One side typed, both follow.
    cell<QSpinBox>(dialog, 2, 2)->setValue(4);
    QCOMPARE(cell<QSpinBox>(dialog, 2, 3)->value(), 4);
    QVERIFY(dialog.isModified());
}

void tst_EShapedTableDlg::raisingSprigsCopiesLastSprig()
{
    QList<MNSection> list = sections({ { 2, 2 }, { 4, 4 } });
    // Every field differs from what sections() would give, so a copied value cannot be mistaken
    // for a default.
    list.last() = MNSection(QStringLiteral("B"), 2, 4, 4, false, 1.5, 3.0, true);
    MNEShapedTableDlgImpl dialog(nullptr, m_doc, &list, 0);
    eShapeField<QSpinBox>(dialog, "m_spinBox")->setValue(4);
    // The new count acts only after a delay, so the grid still has the top and two sprigs here.
    // QTRY_COMPARE then keeps the event loop running until the four sprigs are in.
    QCOMPARE(grid(dialog)->rowCount(), 3);
    QTRY_COMPARE(grid(dialog)->rowCount(), 5);
    QCOMPARE(header(dialog, 3), QStringLiteral("Sprig 3"));
    QCOMPARE(header(dialog, 4), QStringLiteral("Sprig 4"));
    // The copies are named by their position, not after the "B" they come from.
    QCOMPARE(grid(dialog)->item(3, 0)->text(), QStringLiteral("3"));
    QCOMPARE(grid(dialog)->item(4, 0)->text(), QStringLiteral("4"));
    for (int row : { 3, 4 }) {
        QCOMPARE(cell<QSpinBox>(dialog, row, 1)->value(), 2);
        QCOMPARE(cell<QSpinBox>(dialog, row, 2)->value(), 4);
        QVERIFY(!cell<QCheckBox>(dialog, row, 4)->isChecked());
        QCOMPARE(cell<QDoubleSpinBox>(dialog, row, 5)->value(), 1.5);
        QCOMPARE(cell<QDoubleSpinBox>(dialog, row, 6)->value(), 3.0);
        // The VIP mark is the one field left behind: the source sprig has it, its copies do not.
        QVERIFY(!cell<QCheckBox>(dialog, row, 7)->isChecked());
    }
}

// OK within the sprig delay still acts on the count typed.
void tst_EShapedTableDlg::okRightAfterSprigChangeKeepsIt()
{
    QList<MNSection> list = sections({ { 2, 2 }, { 2, 2 } });
    MNEShapedTableDlgImpl dialog(nullptr, m_doc, &list, 0);
    eShapeField<QSpinBox>(dialog, "m_spinBox")->setValue(3);
    // No event loop runs between the new count and accept(), so a timer cannot have fired.
    // Accepting must itself bring the sprigs up to 3, which with the top makes 4 sections.
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(list.size(), 4);
    QCOMPARE(list.last().seatsDown(), 2);
}

void tst_EShapedTableDlg::feetRangesAndMetresStored()
{
    QList<MNSection> list = sections({ { 2, 2 }, { 2, 2 } });
    MNEShapedTableDlgImpl dialog(nullptr, m_doc, &list, 1);
    QCOMPARE(eShapeField<QLabel>(dialog, "m_unitsLabel")->text(), QStringLiteral("Units: feet"));
    auto *size = cell<QDoubleSpinBox>(dialog, 1, 5);
    QCOMPARE(size->minimum(), 0.66);
    // 328.10 ft is 100 m at the 3.281 feet to the metre used here.
    QCOMPARE(size->maximum(), 328.10);
    QVERIFY(eShapeField<QLabel>(dialog, "m_sizeAcrossLabel")
                    ->text()
                    .endsWith(QStringLiteral(" ft")));
    cell<QCheckBox>(dialog, 1, 4)->setChecked(false);
    size->setValue(32.81);
    dialog.accept();
    // The list keeps metres whatever unit the dialog shows: 32.81 / 3.281 = 10.0.
    QCOMPARE(list.at(1).storedSizeAcross(), 10.0);
    QVERIFY(!list.at(1).autoSize());
}

void tst_EShapedTableDlg::deleteAndMoveSprigs()
{
    QList<MNSection> list = sections({ { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 } });
    MNEShapedTableDlgImpl dialog(nullptr, m_doc, &list, 0);
    auto *del = eShapeField<QToolButton>(dialog, "m_delButton");
    auto *up = eShapeField<QToolButton>(dialog, "m_upButton");
    auto *down = eShapeField<QToolButton>(dialog, "m_downButton");
    // Nothing is current on opening, and the top in row 0 can be neither deleted nor moved, so
    // both cases leave all three buttons off.
    QVERIFY(!del->isEnabled() && !up->isEnabled() && !down->isEnabled());
    grid(dialog)->setCurrentCell(0, 0);
    QVERIFY(!del->isEnabled() && !up->isEnabled() && !down->isEnabled());
    grid(dialog)->setCurrentCell(2, 0);
    QVERIFY(del->isEnabled() && up->isEnabled() && down->isEnabled());
    del->click();
    QCOMPARE(grid(dialog)->rowCount(), 4);
    // Headers count positions while names travel with their sprig. With sprig "2" gone, row 2 is
    // headed "Sprig 2" but holds the sprig named "3".
    QCOMPARE(header(dialog, 2), QStringLiteral("Sprig 2"));
    QCOMPARE(header(dialog, 3), QStringLiteral("Sprig 3"));
    QCOMPARE(grid(dialog)->item(2, 0)->text(), QStringLiteral("3"));
    // Deleting also lowers the count box, from 4 to 3.
    QCOMPARE(eShapeField<QSpinBox>(dialog, "m_spinBox")->value(), 3);

    grid(dialog)->setCurrentCell(1, 0);
    // The first sprig cannot go up, as the top has to stay in row 0.
    QVERIFY(!up->isEnabled());
    down->click();
    QCOMPARE(grid(dialog)->item(2, 0)->text(), QStringLiteral("1"));
    // The current row follows the moved sprig, so the click on the up button below brings the same
    // sprig back.
    QCOMPARE(grid(dialog)->currentRow(), 2);
    up->click();
    QCOMPARE(grid(dialog)->item(1, 0)->text(), QStringLiteral("1"));

    // Two sprigs are the least.
    del->click();
    // Three sprigs were left, so this deletion still goes through and leaves the top and two
    // sprigs. After it no row may offer another.
    QCOMPARE(grid(dialog)->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        grid(dialog)->setCurrentCell(row, 0);
        QVERIFY(!del->isEnabled());
    }
}

void tst_EShapedTableDlg::vipOnlyChangeIsNoChange()
{
    QList<MNSection> list = sections({ { 2, 2 }, { 2, 2 } });
    MNEShapedTableDlgImpl dialog(nullptr, m_doc, &list, 0);
    cell<QCheckBox>(dialog, 2, 7)->setChecked(true);
    // The VIP mark does not make the dialog modified, yet accept() still has to write it to the
    // list.
    QVERIFY(!dialog.isModified());
    dialog.accept();
    QVERIFY(list.at(2).isVipTable());
}

void tst_EShapedTableDlg::topFrozenWithoutAutoSize()
{
    QList<MNSection> list = sections({ { 2, 2 }, { 2, 2 } });
    MNEShapedTableDlgImpl dialog(nullptr, m_doc, &list, 0);
    const double before = dialog.totalSizeAcross(0);
    cell<QSpinBox>(dialog, 1, 1)->setValue(2);
    // While the top sizes itself, a wider sprig makes it wider too.
    QVERIFY(dialog.totalSizeAcross(0) > before);
    cell<QCheckBox>(dialog, 0, 4)->setChecked(false);
    const double frozen = dialog.totalSizeAcross(0);
    cell<QSpinBox>(dialog, 2, 1)->setValue(2);
    // With auto size off in row 0 the top keeps its last size, even though the second sprig now
    // widens as the first did.
    QCOMPARE(dialog.totalSizeAcross(0), frozen);
}

// The preview draws with the plan's looks but copies none of its guests or
// pictures.
void tst_EShapedTableDlg::previewPlanHoldsLooksOnly()
{
    // The live plan gets an unusual edge colour and a guest, so the checks below can tell copied
    // looks from default ones and an empty guest list from one that had nothing to copy.
    MNPlanLook look = m_doc->floorPlanLook();
    look.tablesEdgeColour = Qt::magenta;
    m_doc->setFloorPlanLook(look);
    m_doc->addGuest(newObjectId(), false, QStringLiteral("Ann"), QString(), QStringLiteral("A"),
                    QStringLiteral("B"), QString(), QString(), 1, 0, false, QString(), MNPixmap(),
                    false, MNGuest::RsvpAccepted, QString(), MNGuestContact(), {}, nullptr, false);
    QList<MNSection> list = sections({ { 2, 2 }, { 2, 2 } });
    MNEShapedTableDlgImpl dialog(nullptr, m_doc, &list, 0);
    MNDocument *preview = dialog.previewDocument();
    QCOMPARE(preview->floorPlanLook(), look);
    QVERIFY(preview->guests().isEmpty());
    QCOMPARE(preview->tables().size(), 1);
    // The preview holds the edited sections as one table, whose seat count must match the dialog's
    // total both on opening and after a cell changes.
    QCOMPARE(preview->tables().first()->seatCount(), dialog.totalSeats());
    cell<QSpinBox>(dialog, 1, 2)->setValue(4);
    QCOMPARE(preview->tables().first()->seatCount(), dialog.totalSeats());
    // Editing alone must not put the table into the live plan.
    QCOMPARE(m_doc->tables().size(), 0);
}

MN_TEST_MAIN(tst_EShapedTableDlg)
#include "tst_eshapedtabledlg.moc"
