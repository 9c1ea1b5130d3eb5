/*
 * Checks the free helper functions that dialogs share: storing and restoring window geometry,
 * fitting and selecting combo box entries, finding whole selected rows and columns, choosing file
 * dialog options and naming paper sizes. The tests are mostly table-driven, and each row runs with
 * settings of its own, made before it and destroyed after it, so nothing saved by one row is seen
 * by the next. The geometry tests save from one widget and restore into another with the same
 * object name, the name being what links the two. Positions are worked out from the primary screen
 * at run time, so they hold at any resolution. Several slots share their name with the function
 * they test, and there the call needs a leading :: to reach the function.
 */
#include "mndialoghelpers.h"
#include "mnpagesizes.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QComboBox>
#include <QDialog>
#include <QWidget>
#include <QFontMetrics>
#include <QPageSize>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

#include <memory>

class tst_DialogHelpers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dialogSizeKey_data();
    void dialogSizeKey();
    void geometryRoundTrip();
    void geometryBroughtBackOnScreen_data();
    void geometryBroughtBackOnScreen();
    void widgetWithoutNameStoresNothing();
    void placedOverItsWindow_data();
    void placedOverItsWindow();

    void fitComboWidth_data();
    void fitComboWidth();
    void selectComboText_data();
    void selectComboText();

    void fullySelected_data();
    void fullySelected();

    void fileDialogOptions_data();
    void fileDialogOptions();

    void pageSizes_data();
    void pageSizes();

private:
    QRect availableArea() const;

    std::unique_ptr<MNTestSettings> m_settings;
};

void tst_DialogHelpers::init()
{
    m_settings = std::make_unique<MNTestSettings>();
}

void tst_DialogHelpers::cleanup()
{
    m_settings.reset();
}

// Qt Test runs the _data functions before init(), and some of them call this, so it must not touch
// m_settings.
QRect tst_DialogHelpers::availableArea() const
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

void tst_DialogHelpers::dialogSizeKey_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    // The key is the prefix, the object name and a closing 7.
    QTest::newRow("named") << "MNGuestDlg"
                           << "dialog_size/MNGuestDlg7";
    // "%2" is what QString::arg() takes for a placeholder. A name containing it has to come
    // through unchanged.
    QTest::newRow("percent kept literal") << "Odd%2Dlg"
                                          << "dialog_size/Odd%2Dlg7";
    // Without a name there is no key. An empty string tells callers that nothing can be stored.
    QTest::newRow("unnamed") << ""
                             << "";
}

void tst_DialogHelpers::dialogSizeKey()
{
    QFETCH(QString, name);
    QFETCH(QString, key);
    QDialog dialog;
    dialog.setObjectName(name);
    QCOMPARE(::dialogSizeKey(&dialog), key);
    QCOMPARE(::dialogSizeKey(nullptr), QString());
}

void tst_DialogHelpers::geometryRoundTrip()
{
    const QRect area = availableArea();
    // Lies well inside the available area, so restoring has no reason to correct it and the result
    // must match exactly.
    const QRect wanted(area.left() + 40, area.top() + 50, 300, 200);
    {
        // Goes out of scope before the second dialog is made, so the geometry can come from the
        // settings alone.
        QDialog dialog;
        dialog.setObjectName("MNGuestDlg");
        dialog.setGeometry(wanted);
        saveWidgetGeometry(&dialog);
    }
    QVERIFY(!m_settings->store()->value("dialog_size/MNGuestDlg7").toByteArray().isEmpty());

    QDialog again;
    again.setObjectName("MNGuestDlg");
    restoreDialogGeometry(&again);
    QCOMPARE(again.geometry(), wanted);
    // Any size limit used while restoring must be lifted again, or the user could not enlarge the
    // dialog.
    QCOMPARE(again.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void tst_DialogHelpers::geometryBroughtBackOnScreen_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<bool>("centred");
    const QRect area = availableArea();
    // Starts 100 pixels from the right edge with a width of 300, so about 200 pixels hang over.
    QTest::newRow("partly off the right edge")
            << QRect(area.right() - 100, area.top() + 20, 300, 200) << true;
    // Qt itself pulls a title bar above the screen back down.
    QTest::newRow("partly above the top")
            << QRect(area.left() + 20, area.top() - 80, 300, 200) << false;
    // Moving cannot make this one fit; it has to be shrunk as well as centred.
    QTest::newRow("larger than the screen")
            << QRect(area.left(), area.top(), area.width() + 400, area.height() + 300) << true;
}

void tst_DialogHelpers::geometryBroughtBackOnScreen()
{
    QFETCH(QRect, stored);
    QFETCH(bool, centred);
    {
        QDialog dialog;
        dialog.setObjectName("MNTableDlg");
        dialog.setGeometry(stored);
        saveWidgetGeometry(&dialog);
    }

    QDialog dialog;
    dialog.setObjectName("MNTableDlg");
    restoreDialogGeometry(&dialog);

    const QRect area = availableArea();
    const QRect frame = dialog.frameGeometry();
    // Prints the frame on failure, since the numbers depend on the screen the test runs on.
    QVERIFY2(area.contains(frame),
             qPrintable(QString("%1,%2 %3x%4")
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())));
    // The row pulled down from above the top only has to be inside the area; its place is not
    // fixed further.
    if (!centred)
        return;
    // A restored window is held to 95 per cent of the area, in whole pixels: on a width of 1024
    // that is 972.
    QVERIFY(frame.width() <= area.width() * 95 / 100);
    QVERIFY(frame.height() <= area.height() * 95 / 100);
    // Centres are whole pixels, so odd and even sizes can differ by one.
    QVERIFY(qAbs(frame.center().x() - area.center().x()) <= 1);
    QVERIFY(qAbs(frame.center().y() - area.center().y()) <= 1);
}

void tst_DialogHelpers::widgetWithoutNameStoresNothing()
{
    QDialog dialog;
    dialog.setGeometry(availableArea().left() + 10, availableArea().top() + 10, 250, 150);
    saveWidgetGeometry(&dialog);
    saveWidgetGeometry(nullptr);
    // The store is new for this test, so a single key of any kind would show that the unnamed
    // dialog or the null pointer had written something.
    QVERIFY(m_settings->store()->allKeys().isEmpty());

    const QRect before = dialog.geometry();
    restoreDialogGeometry(&dialog);
    // The key is a usable one here, so it is the null widget that has to be tolerated.
    restoreWidgetGeometry(nullptr, "dialog_size/X7");
    QCOMPARE(dialog.geometry(), before);
}

void tst_DialogHelpers::placedOverItsWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("tool");
    const QRect area = availableArea();
    // Sizes are fractions of the screen so that the windows fit over the owner in width. This one
    // is 50 pixels too tall and has to be cut down to stay inside the area.
    QTest::newRow("dialog taller than the screen")
            << QSize(area.width() / 3, area.height() + 50) << false << false;
    QTest::newRow("stored partly off the screen")
            << QSize(area.width() / 3, area.height() / 3) << true << false;
    QTest::newRow("tool window") << QSize(area.width() / 4, area.height() / 4) << false << true;
}

// A window opens over the window it belongs to, not the middle of the screen.
void tst_DialogHelpers::placedOverItsWindow()
{
    QFETCH(QSize, size);
    QFETCH(bool, stored);
    QFETCH(bool, tool);
    const QRect area = availableArea();
    if (stored) {
        QDialog earlier;
        earlier.setObjectName("MNPlaced");
        // All but about 50 pixels of the width lie beyond the right edge. It is saved under the
        // name the placed window will have, so the restore finds this position and must reject it.
        earlier.setGeometry(QRect(area.right() - 50, area.top() + 20, size.width(), size.height()));
        saveWidgetGeometry(&earlier);
    }
    // The owner's window on the left half of the screen; the dialog's parent
    // is a widget inside it.
    QWidget owner;
    // The owner's centre is a quarter of the way across the screen. On a width of 1024 that is
    // near 256, against 512 for the middle, so the 8 pixels allowed below cannot confuse the two.
    owner.setGeometry(area.left(), area.top(), area.width() / 2, area.height());
    auto *inside = new QWidget(&owner);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QWidget *placed = tool ? new QWidget(inside, Qt::Tool) : new QDialog(inside);
    placed->setObjectName("MNPlaced");
    placed->resize(size);
    // Placed before it is shown, as a real dialog would be; the frame is measured afterwards, once
    // the window system has added its borders.
    restoreDialogGeometry(placed);
    placed->show();
    QVERIFY(QTest::qWaitForWindowExposed(placed));
    const QRect frame = placed->frameGeometry();
    QVERIFY(area.contains(frame));
    // Within a window frame's few pixels.
    QVERIFY2(qAbs(frame.center().x() - owner.frameGeometry().center().x()) <= 8,
             qPrintable(QString("%1 against %2")
                                .arg(frame.center().x())
                                .arg(owner.frameGeometry().center().x())));
    // If a check above fails first, the window is still freed, because it is a child of the
    // owner's widget.
    delete placed;
}

void tst_DialogHelpers::fitComboWidth_data()
{
    // expected -1: the widest item's advance plus 40.
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("minimumBefore");
    QTest::addColumn<int>("expected");

    const QString wide(120, 'W');
    QTest::newRow("short items") << QStringList { "a", "Table 12", "b" } << 0 << -1;
    // The advance plus 40 is cut to 250, so one very long item cannot stretch the dialog.
    QTest::newRow("wide item capped") << QStringList { "x", wide } << 0 << 250;
    // The limit applies to the width asked for by the items. A minimum of 260 that was already set
    // is not reduced to 250.
    QTest::newRow("wider minimum kept") << QStringList { wide } << 260 << 260;
    QTest::newRow("no items") << QStringList() << 0 << 0;
}

void tst_DialogHelpers::fitComboWidth()
{
    QFETCH(QStringList, items);
    QFETCH(int, minimumBefore);
    QFETCH(int, expected);

    QComboBox combo;
    combo.addItems(items);
    combo.setMinimumWidth(minimumBefore);
    int widest = 0;
    for (const QString &item : items)
        widest = qMax(widest, QFontMetrics(combo.font()).horizontalAdvance(item));
    // Worked out with the combo box's own font, as text widths differ between systems.
    if (expected == -1)
        expected = widest + 40;
    else if (!items.isEmpty())
        QVERIFY(widest + 40 > 250);

    fitComboWidthToItems(&combo);
    fitComboWidthToItems(nullptr);
    QCOMPARE(combo.minimumWidth(), expected);
}

void tst_DialogHelpers::selectComboText_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("count");

    QTest::newRow("exact match") << false << "Blue" << 1 << "Blue" << 3;
    // Matching is case-sensitive: "blue" is not taken for "Blue" but added as a fourth entry at
    // index 3.
    QTest::newRow("case differs, added") << false << "blue" << 3 << "blue" << 4;
    QTest::newRow("missing, added") << false << "Green" << 3 << "Green" << 4;
    QTest::newRow("editable, exact match") << true << "Red" << 0 << "Red" << 3;
    // An editable box takes the text into its edit field. The list keeps its three entries and the
    // index stays at 2, although "Black" is no longer shown.
    QTest::newRow("editable, missing, typed in") << true << "Green" << 2 << "Green" << 3;
}

void tst_DialogHelpers::selectComboText()
{
    QFETCH(bool, editable);
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(QString, shown);
    QFETCH(int, count);

    QComboBox combo;
    combo.addItems({ "Red", "Blue", "Black" });
    combo.setEditable(editable);
    // Starts on "Black", which no row asks for, so the expected text can only come from the call.
    combo.setCurrentIndex(2);
    ::selectComboText(&combo, text);
    QCOMPARE(combo.currentIndex(), index);
    QCOMPARE(combo.currentText(), shown);
    QCOMPARE(combo.count(), count);
}

void tst_DialogHelpers::fullySelected_data()
{
    // Ranges as top, left, bottom, right on a 4 x 3 table (rows x columns).
    QTest::addColumn<QList<QRect>>("ranges");
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<QList<int>>("rows");

    // Each QPoint is column, then row, so the first range is column 2 from row 0 to row 3. The
    // expected 2, 0 follows the order of the ranges and is not sorted.
    QTest::newRow("two whole columns, separate ranges")
            << QList<QRect> { QRect(QPoint(2, 0), QPoint(2, 3)), QRect(QPoint(0, 0), QPoint(0, 3)) }
            << QList<int> { 2, 0 } << QList<int>();
    // Column 1 has three of its four rows selected, and one missing cell is enough to leave it
    // out.
    QTest::newRow("all rows but the first")
            << QList<QRect> { QRect(QPoint(1, 1), QPoint(1, 3)) } << QList<int>() << QList<int>();
    QTest::newRow("whole rows") << QList<QRect> { QRect(QPoint(0, 1), QPoint(2, 2)) }
                                << QList<int>() << QList<int> { 1, 2 };
    // With everything selected each cell counts both ways, so both lists are full.
    QTest::newRow("whole table") << QList<QRect> { QRect(QPoint(0, 0), QPoint(2, 3)) }
                                 << QList<int> { 0, 1, 2 } << QList<int> { 0, 1, 2, 3 };
    QTest::newRow("cell") << QList<QRect> { QRect(QPoint(1, 1), QPoint(1, 1)) } << QList<int>()
                          << QList<int>();
}

void tst_DialogHelpers::fullySelected()
{
    QFETCH(QList<QRect>, ranges);
    QFETCH(QList<int>, columns);
    QFETCH(QList<int>, rows);

    QTableWidget table(4, 3);
    // Allows separate ranges to be selected side by side, which the first row needs.
    table.setSelectionMode(QAbstractItemView::MultiSelection);
    for (const QRect &r : ranges)
        table.setRangeSelected(QTableWidgetSelectionRange(r.top(), r.left(), r.bottom(), r.right()),
                               true);
    QCOMPARE(fullySelectedColumns(&table), columns);
    QCOMPARE(fullySelectedRows(&table), rows);
    QCOMPARE(fullySelectedColumns(nullptr), QList<int>());
}

void tst_DialogHelpers::fileDialogOptions_data()
{
    QTest::addColumn<bool>("native");
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("expected");

    const int dirsOnly = int(QFileDialog::ShowDirsOnly);
    const int qtOwn = int(QFileDialog::DontUseNativeDialog);
    QTest::newRow("native wanted") << true << dirsOnly << dirsOnly;
    // The flag for Qt's own dialog is added to the options given; ShowDirsOnly must survive.
    QTest::newRow("Qt's own wanted") << false << dirsOnly << (dirsOnly | qtOwn);
}

void tst_DialogHelpers::fileDialogOptions()
{
    QFETCH(bool, native);
    QFETCH(int, given);
    QFETCH(int, expected);

    m_settings->store()->setUseNativeFileDialogs(native);
    QCOMPARE(int(::fileDialogOptions(QFileDialog::Options(given))), expected);
}

void tst_DialogHelpers::pageSizes_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("rotated");

    QTest::newRow("A4") << 210.0 << 297.0 << "A4" << false;
    QTest::newRow("A4 turned") << 297.0 << 210.0 << "A4" << true;
    // Both sides are 0.4 mm out and still match; the next row is out by exactly 0.5 mm on one side
    // and does not. The tolerance is therefore below half a millimetre.
    QTest::newRow("just inside") << 210.4 << 296.6 << "A4" << false;
    QTest::newRow("half a millimetre off") << 210.5 << 297.0 << "" << false;
    QTest::newRow("Letter") << 216.0 << 279.0 << "Letter" << false;
    // DL is listed with its long side across, so 210 x 110 is the unturned form and 110 x 210 the
    // turned one. Rotated means swapped against the listed size, not landscape.
    QTest::newRow("DL") << 210.0 << 110.0 << "DL" << false;
    QTest::newRow("DL turned") << 110.0 << 210.0 << "DL" << true;
    // The height fits DL exactly, but both sides have to match.
    QTest::newRow("wider than DL") << 220.0 << 110.0 << "" << false;
    // Upright, yet reported as turned, because this size too is listed with its long side across.
    QTest::newRow("Foolscap turned") << 203.0 << 330.0 << "Foolscap" << true;
    QTest::newRow("A5 turned") << 210.0 << 148.0 << "A5" << true;
    QTest::newRow("square") << 200.0 << 200.0 << "" << false;
}

void tst_DialogHelpers::pageSizes()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QString, name);
    QFETCH(bool, rotated);

    MNPageSizes *sizes = ::pageSizes();
    QVERIFY(sizes);
    // Both calls give the same object, so callers share it and must not delete it.
    QCOMPARE(::pageSizes(), sizes);
    // Starts as the opposite of what is expected, so the check passes only if nameForSize() sets
    // it. That includes sizes without a match, which must give false.
    bool turned = !rotated;
    QCOMPARE(sizes->nameForSize(width, height, &turned), name);
    QCOMPARE(turned, rotated);

    QCOMPARE(pageSizeName(QPageSize(QPageSize::Executive)), QString("Executive"));
    // Qt knows A6 but the names here do not include it, so the result is empty and not Qt's own
    // name.
    QCOMPARE(pageSizeName(QPageSize(QPageSize::A6)), QString());
}

MN_TEST_MAIN(tst_DialogHelpers)
#include "tst_dialoghelpers.moc"
