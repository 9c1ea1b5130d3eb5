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
#include <QImage>
#include <QPixmap>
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
    // The control after it in order. "OK", "Cancel" and "Help" are the button box's.
    QTest::addColumn<QString>("after");
    // Where the dialog is small: every stop of the whole cycle, from the
    // picker's kind on ("kind" and "fill" are the picker's parts).
    QTest::addColumn<QStringList>("cycle");
    QTest::newRow("shape") << "shape"
                           << "m_angleSpinBox"
                           << "m_insideGradientWidget"
                           << "m_outsideColourButton" << QStringList();
    // A new round table: its fill is the default, so Default is hidden.
    QTest::newRow("table") << "table"
                           << "m_angleSpinBox"
                           << "m_gradientWidget"
                           << "m_seatsTotalSpinBox" << QStringList();
    // A table with a fill of its own shows Default next.
    QTest::newRow("table properties") << "table properties"
                                      << "m_angleSpinBox"
                                      << "m_gradientWidget"
                                      << "m_defaultColourButton" << QStringList();
    // First: nothing before it but the buttons, cyclically.
    QTest::newRow("table colour")
            << "table colour"
            << ""
            << "m_gradientWidget"
            << "m_defaultButton"
            << QStringList { "kind", "fill", "m_defaultButton", "OK", "Cancel", "Help" };
    QTest::newRow("table colour, default fill")
            << "table colour default"
            << ""
            << "m_gradientWidget"
            << "OK" << QStringList { "kind", "fill", "OK", "Cancel", "Help" };
    QTest::newRow("colours and fonts, seats") << "colours"
                                              << "m_tableFontButton"
                                              << "m_seatsGradientWidget"
                                              << "m_seatEdgeColourButton" << QStringList();
}

// Tab and Backtab go through the picker's kind and fill, each of which shows
// the focus, as do the stops either side of it; the picker itself, which
// draws none, is never a stop.
void tst_FillPickerFocus::pickerInTabOrder()
{
    QFETCH(QString, dialog);
    QFETCH(QString, before);
    QFETCH(QString, picker);
    QFETCH(QString, after);
    QFETCH(QStringList, cycle);
    MNMainWinImpl *window = m_shell->window();
    MNDocument *document = m_shell->document();
    const MNGradient red(QColor(Qt::red));
    // A table with a fill of its own, for the dialogs that edit one.
    MNTable *table = dialog == QLatin1String("table")
            ? nullptr
            : document->addTable(newObjectId(), MNTable::Circular, QStringLiteral("Blue"), 4, 0, 0,
                                 0, {}, QPointF(300, 300), document->takeNextZOrder(), QString(),
                                 false, true, 0.0, 0.0, 0, false, QStringList(), 1, true, false,
                                 true, MNGradient(QColor(Qt::blue)), 0, 0);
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
    // The picker's parts in order: the kind, then the fill.
    auto *kind = slot->findChild<QComboBox *>(QStringLiteral("m_chooseCombo"));
    auto *fill = slot->findChild<QWidget *>(QStringLiteral("m_gradientButton"));
    QVERIFY(kind && fill);
    auto *box = shown->findChild<QDialogButtonBox *>();
    const auto named = [&](const QString &name) -> QWidget * {
        if (name == QLatin1String("kind"))
            return kind;
        if (name == QLatin1String("fill"))
            return fill;
        if (name == QLatin1String("OK"))
            return box ? box->button(QDialogButtonBox::Ok) : nullptr;
        if (name == QLatin1String("Cancel"))
            return box ? box->button(QDialogButtonBox::Cancel) : nullptr;
        if (name == QLatin1String("Help"))
            return box ? box->button(QDialogButtonBox::Help) : nullptr;
        return shown->findChild<QWidget *>(name);
    };
    QWidget *next = named(after);
    QVERIFY(next && next->isVisible() && next->isEnabled());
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

    if (qEnvironmentVariableIsSet("DUMPCHAIN")) {
        QWidget *w = kind;
        int n = 0;
        do {
            qDebug() << w->objectName() << w->metaObject()->className() << int(w->focusPolicy())
                     << w->isVisible() << (w->focusProxy() != nullptr)
                     << (w->parentWidget() ? w->parentWidget()->objectName() : QString());
            w = w->nextInFocusChain();
        } while (w != kind && ++n < 200);
    }
    // The whole cycle from the kind on, by Tab; Backtab walks it in reverse.
    kind->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(kind));
    QList<QWidget *> stops { kind };
    for (press(Qt::Key_Tab); QApplication::focusWidget() != kind && stops.size() < 60;
         press(Qt::Key_Tab))
        stops << QApplication::focusWidget();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(kind));
    QList<QWidget *> backwards { kind };
    for (press(Qt::Key_Backtab); QApplication::focusWidget() != kind && backwards.size() < 60;
         press(Qt::Key_Backtab))
        backwards.prepend(QApplication::focusWidget());
    backwards.prepend(backwards.takeLast());
    const auto names = [](const QList<QWidget *> &widgets) {
        QStringList list;
        for (QWidget *widget : widgets)
            list << (widget ? widget->objectName() + QLatin1Char(':')
                                    + widget->metaObject()->className()
                            : QStringLiteral("none"));
        return list.join(QLatin1Char(' '));
    };
    QVERIFY2(backwards == stops, qPrintable(names(stops) + QStringLiteral(" / back: ")
                                            + names(backwards)));
    QVERIFY(!stops.contains(slot));
    if (!cycle.isEmpty()) {
        QList<QWidget *> expected;
        for (const QString &name : std::as_const(cycle))
            expected << named(name);
        QVERIFY2(stops == expected, qPrintable(names(stops)));
    }
    // Each stop round the picker shows where the focus is: it looks other
    // with the focus than without.
    QList<QWidget *> shows { kind, fill, next };
    if (previous)
        shows << previous;
    else
        shows << stops.last();
    // The dialog's default button is drawn marked while no other button has
    // the focus: it is compared with the focus on another button that takes
    // the default over when it has the focus.
    const auto otherButton = [&stops](QWidget *stop) -> QWidget * {
        for (QWidget *candidate : std::as_const(stops)) {
            auto *button = qobject_cast<QPushButton *>(candidate);
            if (candidate != stop && button && button->autoDefault())
                return candidate;
        }
        return nullptr;
    };
    for (QWidget *stop : std::as_const(shows)) {
        auto *button = qobject_cast<QPushButton *>(stop);
        QWidget *elsewhere = button && button->isDefault() && otherButton(stop) ? otherButton(stop)
                : stop == kind                                                  ? fill
                                                                                : kind;
        elsewhere->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!stop->hasFocus());
        const QImage without = stop->grab().toImage();
        stop->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(stop->hasFocus());
        QVERIFY2(stop->grab().toImage() != without,
                 qPrintable(stop->objectName() + QLatin1Char(' ')
                            + stop->metaObject()->className() + QLatin1Char(' ')
                            + stop->property("text").toString()));
    }

    // Focus given to the picker as a whole goes to its first part.
    next->setFocus(Qt::TabFocusReason);
    slot->setFocus(Qt::OtherFocusReason);
    QVERIFY2(QApplication::focusWidget() == kind, qPrintable(focusName()));
}

MN_TEST_MAIN(tst_FillPickerFocus)
#include "tst_fillpickerfocus.moc"
