// The fill picker takes its place in the Tab order of every dialog that
// holds one: Tab from the control before it lands in the picker, and Tab
// from the picker goes on to the control after it.
#include "mncoloursandfontsdlgimpl.h"
#include "mndocument.h"
#include "mnedittablecolourdlgimpl.h"
#include "mngradient.h"
#include "mnmainwinimpl.h"
#include "mnshapedlgimpl.h"
#include "mnshellfixture.h"
#include "mntabledlgimpl.h"
#include "mntestmain.h"

#include <QApplication>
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
    // The controls after it in order; the first one shown is next. "OK" is
    // the button box's OK.
    QTest::addColumn<QString>("after");
    QTest::newRow("shape") << "shape"
                           << "m_angleSpinBox"
                           << "m_insideGradientWidget"
                           << "m_outsideColourButton";
    QTest::newRow("table") << "table"
                           << "m_angleSpinBox"
                           << "m_gradientWidget"
                           << "m_defaultColourButton|m_seatsAcrossSpinBox|m_seatsDownSpinBox|"
                              "m_seatsAcrossSpinBox_2|m_seatsDownSpinBox_2|m_seatsTotalSpinBox";
    // First: nothing before it but the buttons, cyclically.
    QTest::newRow("table colour") << "table colour" << ""
                                  << "m_gradientWidget"
                                  << "m_defaultButton|OK";
    QTest::newRow("colours and fonts, seats") << "colours"
                                              << "m_tableFontButton"
                                              << "m_seatsGradientWidget"
                                              << "m_seatEdgeColourButton";
}

void tst_FillPickerFocus::pickerInTabOrder()
{
    QFETCH(QString, dialog);
    QFETCH(QString, before);
    QFETCH(QString, picker);
    QFETCH(QString, after);
    MNMainWinImpl *window = m_shell->window();
    MNDocument *document = m_shell->document();
    std::unique_ptr<QDialog> shown;
    if (dialog == QLatin1String("shape"))
        shown = std::make_unique<MNShapeDlgImpl>(window, document);
    else if (dialog == QLatin1String("table"))
        shown = std::make_unique<MNTableDlgImpl>(window, document, 0, MNGradient(QColor(Qt::red)));
    else if (dialog == QLatin1String("table colour"))
        shown = std::make_unique<MNEditTableColourDlgImpl>(window, document, QList<MNTable *>(),
                                                           MNGradient(QColor(Qt::red)));
    else
        shown = std::make_unique<MNColoursAndFontsDlgImpl>(window, document, 0, QString());
    shown->show();
    QApplication::setActiveWindow(shown.get());
    QVERIFY(QTest::qWaitForWindowActive(shown.get()));

    auto *slot = shown->findChild<QWidget *>(picker);
    QWidget *next = nullptr;
    for (const QString &name : after.split(QLatin1Char('|'))) {
        QWidget *control = nullptr;
        if (name == QLatin1String("OK")) {
            if (auto *box = shown->findChild<QDialogButtonBox *>())
                control = box->button(QDialogButtonBox::Ok);
        } else {
            control = shown->findChild<QWidget *>(name);
        }
        if (control && control->isVisible() && control->isEnabled()) {
            next = control;
            break;
        }
    }
    QVERIFY(slot && next);
    const auto inPicker = [slot] {
        QWidget *focus = QApplication::focusWidget();
        return focus && (focus == slot || slot->isAncestorOf(focus));
    };
    const auto focusName = [] {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() + QLatin1Char(' ') + focus->metaObject()->className()
                     : QStringLiteral("none");
    };

    if (before.isEmpty()) {
        // The first control: reached back from the next one.
        next->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), next);
        QTest::keyClick(next, Qt::Key_Backtab);
        QVERIFY2(inPicker(), qPrintable(focusName()));
    } else {
        auto *previous = shown->findChild<QWidget *>(before);
        QVERIFY(previous);
        previous->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), previous);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(inPicker(), qPrintable(focusName()));
    }
    // The picker's own parts (kind and fill) may each take a Tab; the first
    // control past them is the next one.
    for (int parts = 0; parts < 3 && inPicker(); ++parts)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY2(QApplication::focusWidget() == next, qPrintable(focusName()));
    // And back.
    QTest::keyClick(next, Qt::Key_Backtab);
    QVERIFY2(inPicker(), qPrintable(focusName()));
}

MN_TEST_MAIN(tst_FillPickerFocus)
#include "tst_fillpickerfocus.moc"
