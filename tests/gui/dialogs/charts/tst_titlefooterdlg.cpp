/*
 * Checks a dialog that splits a title or footer into text, colour and the parts of a QFont, and
 * builds the font again from its widgets. A font may come back simplified: style and weight are
 * reduced to check boxes, the size to a spin box. The tests therefore compare the result with that
 * reduced form. init() and cleanup() put new settings round each test, and the dialogs are locals
 * that are gone before cleanup() runs.
 */
#include "mnsharedwidgets.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mntitlefooterdlgimpl.h"
#include "ui_mntitlefooterdlg.h"

#include <QtTest>

class TestTitleFooterDlg : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again for each data row, so
    // boldFromWeight() gets new settings three times.
    void init() { m_settings = new MNTestSettings; }
    void cleanup()
    {
        delete m_settings;
        m_settings = nullptr;
    }

    void filledFromTheValues();
    void boldFromWeight_data();
    void boldFromWeight();
    void sizeNeverBelowOnePoint();
    void changesMarkModified();

private:
    MNTestSettings *m_settings = nullptr;
};

void TestTitleFooterDlg::filledFromTheValues()
{
    QFont font(QStringLiteral("Sans"), 24);
    // Oblique ticks the italic box, and a ticked box comes back as StyleItalic, so this style
    // isn't kept exactly.
    font.setStyle(QFont::StyleOblique);
    font.setUnderline(true);
    MNTitleFooterDlgImpl dialog(nullptr, QStringLiteral("Title[*]"), QStringLiteral("Welcome"),
                                QColor(200, 10, 10), font);
    Ui::MNTitleFooterDlg *ui = dialog.form();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Title[*]"));
    QCOMPARE(dialog.helpPage(), QStringLiteral("Chart_title_footer_window.htm"));
    QVERIFY(!ui->m_colourButton->showAlpha());
    QVERIFY(ui->m_italicCheckBox->isChecked());
    QVERIFY(ui->m_underlineCheckBox->isChecked());
    QVERIFY(!dialog.isModified());

    // OK without changes gives the values back.
    QCOMPARE(dialog.text(), QStringLiteral("Welcome"));
    QCOMPARE(dialog.colour(), QColor(200, 10, 10));
    const QFont back = dialog.font();
    QCOMPARE(back.pointSize(), 24);
    QCOMPARE(back.style(), QFont::StyleItalic);
    QVERIFY(back.underline());
    // Compared with the combo's own font, because "Sans" may be replaced by a family installed on
    // the machine.
    QCOMPARE(back.family(), ui->m_fontComboBox->currentFont().family());
}

void TestTitleFooterDlg::boldFromWeight_data()
{
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("backWeight");
    // The limit lies between medium, which leaves the box unticked, and demi-bold, which ticks it.
    // The way back knows only the box: Black is shown as bold and returns as Bold.
    QTest::newRow("demi-bold") << int(QFont::DemiBold) << true << int(QFont::Bold);
    QTest::newRow("medium") << int(QFont::Medium) << false << int(QFont::Normal);
    QTest::newRow("black") << int(QFont::Black) << true << int(QFont::Bold);
}

void TestTitleFooterDlg::boldFromWeight()
{
    QFETCH(int, weight);
    QFETCH(bool, bold);
    QFETCH(int, backWeight);
    QFont font(QStringLiteral("Sans"), 12);
    font.setWeight(QFont::Weight(weight));
    MNTitleFooterDlgImpl dialog(nullptr, QStringLiteral("Footer[*]"), QString(), Qt::black, font);
    QCOMPARE(dialog.form()->m_boldCheckBox->isChecked(), bold);
    QCOMPARE(int(dialog.font().weight()), backWeight);
}

void TestTitleFooterDlg::sizeNeverBelowOnePoint()
{
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(30); // no point size
    MNTitleFooterDlgImpl dialog(nullptr, QStringLiteral("Title[*]"), QString(), Qt::black, font);
    QCOMPARE(dialog.form()->m_fontSizeSpinBox->minimum(), 1);
    // The font's pointSize() is -1 here. The spin box clamps 0 to its minimum of 1, so the font
    // built from it gets a size QFont accepts.
    dialog.form()->m_fontSizeSpinBox->setValue(0);
    QVERIFY(dialog.font().pointSize() >= 1);
}

void TestTitleFooterDlg::changesMarkModified()
{
    MNTitleFooterDlgImpl dialog(nullptr, QStringLiteral("Title[*]"), QStringLiteral("A"),
                                Qt::black, QFont(QStringLiteral("Sans"), 12));
    dialog.form()->m_italicCheckBox->setChecked(true);
    QVERIFY(dialog.isModified());
}

MN_TEST_MAIN(TestTitleFooterDlg)
#include "tst_titlefooterdlg.moc"
