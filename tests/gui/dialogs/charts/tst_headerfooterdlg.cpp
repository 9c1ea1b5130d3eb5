/*
 * Checks a dialog that edits the text, size, style and colour of one header or footer value. The
 * tests build their own dialog from an MNHeaderFooter, reach its widgets through form() and read
 * the edited value back with headerFooter(). isModified() is watched as well, since filling the
 * widgets must not count as a change while a later edit must. No state is shared between the
 * tests.
 */
#include "mnheaderfooterdlgimpl.h"
#include "mnsharedwidgets.h"
#include "mntestmain.h"
#include "ui_mnheaderfooterdlg.h"

#include <QtTest>

class TestHeaderFooterDlg : public QObject
{
    Q_OBJECT

private slots:
    void formTexts();
    void filledFromTheValue();
    void defaultValueGivesSizeZero();
    void unknownSizeBecomesAnItem();
    void changesMarkModified();
};

void TestHeaderFooterDlg::formTexts()
{
    MNHeaderFooterDlgImpl dialog(nullptr, MNHeaderFooter(), QStringLiteral("Chart Title[*]"));
    Ui::MNHeaderFooterDlg *ui = dialog.form();
    // windowTitle() returns the raw text with [*], Qt's placeholder for the modified mark, which
    // is replaced only on screen.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Chart Title[*]"));
    QCOMPARE(dialog.objectName(), QStringLiteral("MNHeaderFooterDlg"));
    QStringList sizes;
    for (int i = 0; i < ui->m_sizeCombo->count(); ++i)
        sizes << ui->m_sizeCombo->itemText(i);
    // Nine fixed entries, largest first; unknownSizeBecomesAnItem() relies on this number.
    QCOMPARE(sizes, (QStringList { "+4", "+3", "+2", "+1", "0", "-1", "-2", "-3", "-4" }));
    QCOMPARE(ui->m_boldCheckBox->text(), QStringLiteral("bold"));
    QCOMPARE(ui->m_boldCheckBox->shortcut(), QKeySequence(QStringLiteral("Alt+B")));
    QCOMPARE(ui->m_underlineCheckBox->toolTip(), QStringLiteral("set text underline on/off."));
    QCOMPARE(ui->m_colourButton->width(), 50);
    QVERIFY(!ui->m_colourButton->showAlpha());
    QCOMPARE(dialog.helpPage(), QStringLiteral("Chart_title_footer_window.htm"));
}

void TestHeaderFooterDlg::filledFromTheValue()
{
    MNHeaderFooter value;
    value.setText(QStringLiteral("A,B & C"));
    value.setSize(QStringLiteral("-2"));
    value.setBold(true);
    value.setUnderline(true);
    value.setColour(QColor(139, 0, 0));
    MNHeaderFooterDlgImpl dialog(nullptr, value, QStringLiteral("Chart Footer[*]"));
    QCOMPARE(dialog.form()->m_sizeCombo->currentText(), QStringLiteral("-2"));
    QCOMPARE(dialog.headerFooter(), value);
    QVERIFY(!dialog.isModified());
}

void TestHeaderFooterDlg::defaultValueGivesSizeZero()
{
    MNHeaderFooterDlgImpl dialog(nullptr, MNHeaderFooter(), QStringLiteral("Chart Title[*]"));
    QCOMPARE(dialog.form()->m_sizeCombo->currentText(), QStringLiteral("0"));
    // Read back without touching a widget, so "0" and black are what the dialog itself settles on
    // for a default value.
    const MNHeaderFooter value = dialog.headerFooter();
    QCOMPARE(value.size(), QStringLiteral("0"));
    QCOMPARE(value.colour(), QColor(Qt::black));
    QVERIFY(value.text().isEmpty());
}

void TestHeaderFooterDlg::unknownSizeBecomesAnItem()
{
    MNHeaderFooter value;
    value.setSize(QStringLiteral("+7"));
    MNHeaderFooterDlgImpl dialog(nullptr, value, QStringLiteral("Chart Title[*]"));
    QComboBox *sizes = dialog.form()->m_sizeCombo;
    // A size that isn't listed is appended after the nine fixed ones, giving 10 items with the new
    // one at index 9.
    QCOMPARE(sizes->count(), 10);
    QCOMPARE(sizes->currentIndex(), 9);
    QCOMPARE(sizes->currentText(), QStringLiteral("+7"));
    QCOMPARE(dialog.headerFooter().size(), QStringLiteral("+7"));
    // Adding the item and selecting it belong to the filling, so neither may set the flag.
    QVERIFY(!dialog.isModified());
}

void TestHeaderFooterDlg::changesMarkModified()
{
    MNHeaderFooterDlgImpl dialog(nullptr, MNHeaderFooter(), QStringLiteral("Chart Title[*]"));
    dialog.form()->m_italicCheckBox->setChecked(true);
    // Checked before the text is set, so the check box alone must have set the flag.
    QVERIFY(dialog.isModified());
    dialog.form()->m_lineEdit->setText(QStringLiteral("Seating"));
    const MNHeaderFooter value = dialog.headerFooter();
    QVERIFY(value.italic());
    QCOMPARE(value.text(), QStringLiteral("Seating"));
}

MN_TEST_MAIN(TestHeaderFooterDlg)
#include "tst_headerfooterdlg.moc"
