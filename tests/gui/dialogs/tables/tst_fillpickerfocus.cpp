// The fill picker takes its place in the Tab order of every dialog that
// holds one: Tab from the control before it lands in the picker's first
// part, each part shows the focus it has, and Tab from the picker goes on
// to the control after it.
#include "mncoloursandfontsdlgimpl.h"
#include "mndocument.h"
#include "mnedittablecolourdlgimpl.h"
#include "mngradient.h"
#include "mnmainwinimpl.h"
#include "mnobject.h"
#include "mnshapedlgimpl.h"
#include "mnshellfixture.h"
#include "mntable.h"
#include "mntabledlgimpl.h"
#include "mntestmain.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

class tst_FillPickerFocus : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pickerInTabOrder_data();
    void pickerInTabOrder();

private:
    std::unique_ptr<MNShellFixture> m_shell;
};

void tst_FillPickerFocus::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_shell->window();
}

void tst_FillPickerFocus::cleanup()
{
    m_shell.reset();
}

void tst_FillPickerFocus::pickerInTabOrder_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("before"); // empty: the picker comes first
    QTest::addColumn<QString>("picker");
    // The control after it in order. "OK" is the button box's OK.
    QTest::addColumn<QString>("after");
    QTest::newRow("shape") << "shape"
                           << "m_angleSpinBox"
                           << "m_insideGradientWidget"
                           << "m_outsideColourButton";
    // A new round table: its fill is the default, so Default is hidden.
    QTest::newRow("table") << "table"
                           << "m_angleSpinBox"
                           << "m_gradientWidget"
                           << "m_seatsTotalSpinBox";
    // A table with a fill of its own shows Default next.
    QTest::newRow("table properties") << "table properties"
                                      << "m_angleSpinBox"
                                      << "m_gradientWidget"
                                      << "m_defaultColourButton";
    // First: nothing before it but the buttons, cyclically.
    QTest::newRow("table colour") << "table colour" << ""
                                  << "m_gradientWidget"
                                  << "m_defaultButton";
    QTest::newRow("table colour, default fill") << "table colour default" << ""
                                                << "m_gradientWidget"
                                                << "OK";
    QTest::newRow("colours and fonts, seats") << "colours"
                                              << "m_tableFontButton"
                                              << "m_seatsGradientWidget"
                                              << "m_seatEdgeColourButton";
}

// Tab and Backtab go through the picker's kind and fill, each of which shows
// the focus; the picker itself, which draws none, is never a stop.
void tst_FillPickerFocus::pickerInTabOrder()
{
    QFETCH(QString, dialog);
    QFETCH(QString, before);
    QFETCH(QString, picker);
    QFETCH(QString, after);
    MNMainWinImpl *window = m_shell->window();
    MNDocument *document = m_shell->document();
    const MNGradient red(QColor(Qt::red));
    // A table with a fill of its own, for the dialogs that edit one.
    MNTable *table = dialog == QLatin1String("table") ? nullptr : document->addTable(
            newObjectId(), MNTable::Circular, QStringLiteral("Blue"), 4, 0, 0, 0, {},
            QPointF(300, 300), document->takeNextZOrder(), QString(), false, true, 0.0, 0.0, 0,
            false, QStringList(), 1, true, false, true, MNGradient(QColor(Qt::blue)), 0, 0);
    std::unique_ptr<QDialog> shown;
    if (dialog == QLatin1String("shape"))
        shown = std::make_unique<MNShapeDlgImpl>(window, document);
    else if (dialog == QLatin1String("table"))
        shown = std::make_unique<MNTableDlgImpl>(window, document, 0, red);
    else if (dialog == QLatin1String("table properties"))
        shown = std::make_unique<MNTableDlgImpl>(window, document, table, red);
    else if (dialog == QLatin1String("table colour"))
        shown = std::make_unique<MNEditTableColourDlgImpl>(window, document,
                                                           QList<MNTable *> { table }, red);
    else if (dialog == QLatin1String("table colour default"))
        shown = std::make_unique<MNEditTableColourDlgImpl>(window, document, QList<MNTable *>(),
                                                           red);
    else
        shown = std::make_unique<MNColoursAndFontsDlgImpl>(window, document, 0, QString());
    shown->show();
    QApplication::setActiveWindow(shown.get());
    QVERIFY(QTest::qWaitForWindowActive(shown.get()));

    auto *slot = shown->findChild<QWidget *>(picker);
    QVERIFY(slot);
    QWidget *next = nullptr;
    if (after == QLatin1String("OK")) {
        if (auto *box = shown->findChild<QDialogButtonBox *>())
            next = box->button(QDialogButtonBox::Ok);
    } else {
        next = shown->findChild<QWidget *>(after);
    }
    QVERIFY(next && next->isVisible() && next->isEnabled());
    // The picker's parts in order: the kind, then the fill.
    auto *kind = slot->findChild<QComboBox *>(QStringLiteral("m_chooseCombo"));
    auto *fill = slot->findChild<QWidget *>(QStringLiteral("m_gradientButton"));
    QVERIFY(kind && fill);
    const auto focusName = [] {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() + QLatin1Char(' ') + focus->metaObject()->className()
                     : QStringLiteral("none");
    };
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };

    const auto expect = [&focusName](QWidget *widget) {
        QVERIFY2(QApplication::focusWidget() == widget, qPrintable(focusName()));
    };
    QWidget *previous = before.isEmpty() ? nullptr : shown->findChild<QWidget *>(before);
    QVERIFY(before.isEmpty() || previous);
    if (previous) {
        previous->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), previous);
        press(Qt::Key_Tab);
        expect(kind);
    } else {
        // The first control: reached back from the one after it.
        next->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), next);
        press(Qt::Key_Backtab);
        expect(fill);
        press(Qt::Key_Backtab);
        expect(kind);
    }
    press(Qt::Key_Tab);
    expect(fill);
    press(Qt::Key_Tab);
    expect(next);
    // And back.
    press(Qt::Key_Backtab);
    expect(fill);
    press(Qt::Key_Backtab);
    expect(kind);
    if (previous) {
        press(Qt::Key_Backtab);
        expect(previous);
    }
    // Focus given to the picker as a whole goes to its first part.
    next->setFocus(Qt::TabFocusReason);
    slot->setFocus(Qt::OtherFocusReason);
    QVERIFY2(QApplication::focusWidget() == kind, qPrintable(focusName()));
}

MN_TEST_MAIN(tst_FillPickerFocus)
#include "tst_fillpickerfocus.moc"
