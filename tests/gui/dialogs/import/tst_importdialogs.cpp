// The small import dialogs: the duplicate guest question with its keys and
// answers, the import choice, and quick add's two pages.
#include "mndocument.h"
#include "mngroupslistview.h"
#include "mnimportchoicedlgimpl.h"
#include "mnimportwarningdlgimpl.h"
#include "mnmessages.h"
#include "mnmodaldialog.h"
#include "mnplanbuilder.h"
#include "mnquickinsertguestsdlgimpl.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mnusersettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidgetItem>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

// Drives the duplicate guest question, the import choice and quick add through their real widgets,
// found by object name, and checks results, button states and the plan documents. A modal question
// blocks its caller, so a test registers a handler with onModalDialog first and then calls exec()
// or next(); the handler answers from inside that call. Plain message boxes never open: the hook
// set in init() records their text and returns m_answer. Quick add is followed from typed text
// through a scratch document to the plan. The declaration here lets a key list serve as a test
// data column.
Q_DECLARE_METATYPE(QList<QKeySequence>)

namespace {

// Looks the widget up by object name and type. A miss ends the whole test program through
// qFatal(), so callers may use the returned pointer without a null check.
template<typename T> T *dialogChild(const QWidget &parent, const char *name)
{
    T *widget = parent.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// Sends the keys in order and lets each one take full effect before the next. It stops once the
// dialog is no longer visible, so keys after the answering one are not sent.
void pressKeys(QWidget *dialog, const QList<QKeySequence> &keys)
{
    for (const QKeySequence &key : keys) {
        if (!dialog->isVisible())
            return;
        // The focused widget gets the key as it would from a real keyboard; the dialog itself
        // stands in when nothing has focus. Only the first combination of a sequence is sent, so a
        // multi-chord sequence would be cut short.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
        QTest::keyClick(target, Qt::Key(key[0].key()), key[0].keyboardModifiers());
        // A button's shortcut clicks it after its press animation: wait
        // until no button is held down, however long a loaded machine takes.
        const QPointer<QWidget> shown(dialog);
        (void)QTest::qWaitFor(
                [shown] {
                    // The dialog may be destroyed while the wait runs the event loop. The QPointer
                    // then turns null, which counts as done instead of touching a dead widget.
                    if (!shown)
                        return true;
                    const QList<QAbstractButton *> buttons =
                            shown->findChildren<QAbstractButton *>();
                    // With no buttons at all none_of() is true, so the wait ends at once. The
                    // 20000 ms is an upper limit, not a fixed delay.
                    return std::none_of(buttons.begin(), buttons.end(),
                                        [](QAbstractButton *b) { return b->isDown(); });
                },
                20000);
    }
}

} // namespace

// Qt Test runs init() and cleanup() around every test function and every data row, so the members
// below start fresh each time and no test depends on another's messages or answer.
class tst_ImportDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void duplicateQuestionKeys_data();
    void duplicateQuestionKeys();
    void duplicateQuestionClosedAnswersMinusOne();
    void duplicateQuestionForm();
    void longMessageWidensTheQuestion();
    void importChoice();
    void quickAddPages();
    void quickAddBackAsksOnlyAfterEdits();
    void quickAddOkDisabledWhenEverythingIsSkipped();
    void quickAddLastLineDuplicate();
    void quickAddTellsOfGroupsGivenNoDefaults();

private:
    std::unique_ptr<MNTestSettings> m_settings;
    QStringList m_messages;
    // Read by the hook at the moment a message box is asked for, so a test can change it between
    // two calls to get different answers.
    int m_answer = 0;
};

void tst_ImportDialogs::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_settings->store()->initDefaultTitlesAndSuffixes();
    m_messages.clear();
    m_answer = 0;
    // The lambda captures this and writes to members, so cleanup() must take the hook away again
    // before the test object goes.
    setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
        m_messages.append(request.text);
        return m_answer;
    });
}

void tst_ImportDialogs::cleanup()
{
    setMessageBoxTestHook(nullptr);
    m_settings.reset();
}

// The expected results follow the button order from 0: Yes 0, No 1, Yes to all 2, No to all 3,
// Cancel 4.
void tst_ImportDialogs::duplicateQuestionKeys_data()
{
    QTest::addColumn<bool>("allowAll");
    QTest::addColumn<QList<QKeySequence>>("keys");
    QTest::addColumn<int>("result");

    // A braced list cannot stand to the right of <<, and the value's type must match the column's
    // exactly, so this helper builds the QList.
    const auto keys = [](std::initializer_list<QKeySequence> list) {
        return QList<QKeySequence>(list);
    };
    QTest::newRow("Enter at once is Cancel") << true << keys({ QKeySequence(Qt::Key_Return) }) << 4;
    QTest::newRow("Escape is Cancel") << true << keys({ QKeySequence(Qt::Key_Escape) }) << 4;
    QTest::newRow("Alt+Y") << true << keys({ QKeySequence(Qt::ALT | Qt::Key_Y) }) << 0;
    QTest::newRow("Alt+N") << true << keys({ QKeySequence(Qt::ALT | Qt::Key_N) }) << 1;
    QTest::newRow("Alt+A") << true << keys({ QKeySequence(Qt::ALT | Qt::Key_A) }) << 2;
    QTest::newRow("Alt+L") << true << keys({ QKeySequence(Qt::ALT | Qt::Key_L) }) << 3;
    QTest::newRow("Alt+C") << true << keys({ QKeySequence(Qt::ALT | Qt::Key_C) }) << 4;
    // Without the answers for all, their keys do nothing; the next key answers.
    QTest::newRow("Alt+A off")
            << false << keys({ QKeySequence(Qt::ALT | Qt::Key_A), QKeySequence(Qt::ALT | Qt::Key_N) })
            << 1;
    // Had Alt+L still answered, the result would be 3 and Escape would not be sent; 4 shows that
    // the first key left the dialog open.
    QTest::newRow("Alt+L off")
            << false << keys({ QKeySequence(Qt::ALT | Qt::Key_L), QKeySequence(Qt::Key_Escape) })
            << 4;
    QTest::newRow("Alt+Y still on") << false << keys({ QKeySequence(Qt::ALT | Qt::Key_Y) }) << 0;
}

void tst_ImportDialogs::duplicateQuestionKeys()
{
    QFETCH(bool, allowAll);
    QFETCH(QList<QKeySequence>, keys);
    QFETCH(int, result);

    MNImportWarningDlgImpl dialog(nullptr, MNImportWarningDlgImpl::duplicateCaption(),
                                  MNImportWarningDlgImpl::duplicateMessage(QStringLiteral("Ann"),
                                                                           QStringLiteral("Smith")),
                                  allowAll);
    QObject context;
    // Noted inside the handler before any key is pressed, since a key can close the dialog, and
    // checked after exec() has returned.
    bool focusOnCancel = false;
    onModalDialog<MNImportWarningDlgImpl>(&context, [&](MNImportWarningDlgImpl *shown) {
        shown->activateWindow();
        // Without an active window QApplication::focusWidget() is null and shortcuts do not fire,
        // so both the focus check and the keys depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(shown));
        focusOnCancel = QApplication::focusWidget()
                == dialogChild<QPushButton>(*shown, "m_button5");
        pressKeys(shown, keys);
        // Anything still open goes, so a failing row does not hang.
        if (shown->isVisible())
            shown->done(99);
    });
    // The forced 99 matches none of the expected results 0 to 4, so a row whose keys did not
    // answer fails here.
    QCOMPARE(dialog.exec(), result);
    QVERIFY(focusOnCancel);
}

// Closing the window is told apart from Cancel: it gives -1, not 4.
void tst_ImportDialogs::duplicateQuestionClosedAnswersMinusOne()
{
    MNImportWarningDlgImpl dialog(nullptr, QStringLiteral("c"), QStringLiteral("m"), true);
    // Something typed nowhere matters: closing asks no discard question.
    dialog.setModified(true);
    QObject context;
    onModalDialog<MNImportWarningDlgImpl>(&context,
                                          [](MNImportWarningDlgImpl *shown) { shown->close(); });
    QCOMPARE(dialog.exec(), -1);
    // A discard question would have gone through the hook and left its text here.
    QVERIFY(m_messages.isEmpty());
}

void tst_ImportDialogs::duplicateQuestionForm()
{
    for (const bool allowAll : { true, false }) {
        MNImportWarningDlgImpl dialog(nullptr, MNImportWarningDlgImpl::duplicateCaption(),
                                      MNImportWarningDlgImpl::duplicateMessage(
                                              QStringLiteral("Ann"), QStringLiteral("Smith")),
                                      allowAll);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Duplicate guest name"));
        QCOMPARE(dialogChild<QLabel>(dialog, "m_message")->text(),
                 QStringLiteral("Add guest with duplicate name 'Ann Smith'?"));
        QVERIFY(!dialogChild<QLabel>(dialog, "m_pixmapLabel")->pixmap().isNull());
        const QStringList texts { "Yes", "No", "Yes to all", "No to all", "Cancel" };
        for (int i = 0; i < 5; ++i) {
            // Object names count from 1 while results and this loop count from 0, so i = 4 is
            // m_button5, Cancel.
            const QByteArray name = "m_button" + QByteArray::number(i + 1);
            const QPushButton *button = dialogChild<QPushButton>(dialog, name.constData());
            QCOMPARE(button->text(), texts.at(i));
            // With allowAll false, i = 2 and i = 3, the two answers for all, must be disabled; the
            // other three stay enabled.
            QCOMPARE(button->isEnabled(), allowAll || (i != 2 && i != 3));
            QCOMPARE(button->isDefault(), i == 4);
        }
        QVERIFY(dialog.helpTopic().isEmpty());
    }
}

// Neither dialog is shown, so the widths compared are those the dialogs have straight after
// construction.
void tst_ImportDialogs::longMessageWidensTheQuestion()
{
    MNImportWarningDlgImpl shortDialog(nullptr, QStringLiteral("c"), QStringLiteral("m"), true);
    MNImportWarningDlgImpl longDialog(nullptr, QStringLiteral("c"),
                                      MNImportWarningDlgImpl::duplicateMessage(
                                              QString(120, QLatin1Char('x')), QStringLiteral("y")),
                                      true);
    const QLabel *message = dialogChild<QLabel>(longDialog, "m_message");
    QVERIFY(!message->wordWrap());
    QVERIFY(longDialog.width() > shortDialog.width());
    // The label does not wrap, so the dialog must be at least as wide as the whole text drawn on
    // one line.
    QVERIFY(longDialog.width() >= message->fontMetrics().horizontalAdvance(message->text()));
}

void tst_ImportDialogs::importChoice()
{
    MNImportChoiceDlgImpl dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Import"));
    QCOMPARE(dialog.helpPage(), QStringLiteral("Import_window.htm"));
    QVERIFY(dialog.isDataFileChosen());
    QVERIFY(!dialog.isVCardFileChosen());
    dialog.show();
    QVERIFY(dialogChild<QLabel>(dialog, "m_importAppleLabel")->isHidden());
    dialogChild<QRadioButton>(dialog, "m_guestvCardButton")->click();
    QVERIFY(dialog.isVCardFileChosen());
    QVERIFY(!dialog.isDataFileChosen());
}

// Walks from typing page to preview to OK. The dialog is shown first because isVisible() is false
// for a child of a hidden window.
void tst_ImportDialogs::quickAddPages()
{
    MNDocument plan;
    MNQuickInsertGuestsDlgImpl dialog(nullptr, &plan);
    dialog.show();
    auto *text = dialogChild<QTextEdit>(dialog, "m_textEdit");
    QCOMPARE(dialog.currentPage(), 0);
    QVERIFY(text->isVisible());
    QVERIFY(!dialog.guestsView()->isVisible());
    QVERIFY(!dialog.nextButton()->isEnabled());
    QVERIFY(!dialog.backButton()->isEnabled());
    QVERIFY(!dialog.okButton()->isEnabled());
    // Spaces and line breaks alone count as no text, so Next stays off.
    text->setPlainText(QStringLiteral("   \n "));
    QVERIFY(!dialog.nextButton()->isEnabled());
    text->setPlainText(QStringLiteral("Mr John Smith and Mrs Jane Brown\n"
                                      "Mr H Jones, Mrs A Brown, Miss C Brown\n"
                                      "Sir T. Digby-Smythe + 2"));
    QVERIFY(dialog.nextButton()->isEnabled());
    QVERIFY(dialog.nextButton()->isDefault());

    dialog.nextButton()->click();
    QCOMPARE(dialog.currentPage(), 1);
    QVERIFY(!text->isVisible());
    QVERIFY(dialog.guestsView()->isVisible());
    // Locked and RSVP are hidden; the guest's other properties show.
    {
        const QTreeWidget *view = dialog.guestsView();
        QStringList hidden;
        for (int column = 0; column <= MNGuestsListView::SpecialColumn; ++column) {
            if (view->isColumnHidden(column))
                hidden << view->headerItem()->text(column);
        }
        QCOMPARE(hidden, (QStringList{"Locked", "RSVP"}));
    }
    // The typing page's rows leave no gap above the preview.
    dialog.layout()->activate();
    // The layout was activated just before, so the label's position is already that of the new
    // page and not left over from the typing page.
    QCOMPARE(dialogChild<QLabel>(dialog, "m_label4")->y(), dialog.layout()->contentsMargins().top());
    QVERIFY(!dialog.nextButton()->isEnabled());
    QVERIFY(dialog.backButton()->isEnabled());
    QVERIFY(dialog.okButton()->isEnabled());
    QVERIFY(dialog.okButton()->isDefault());
    // Each line makes one group: 2 guests from the first, 3 from the second, and Digby-Smythe with
    // 2 more from the third, 8 in all.
    QCOMPARE(dialog.scratchDocument()->groupCount(), 3);
    QCOMPARE(dialog.scratchDocument()->guestCount(), 8);
    QCOMPARE(dialog.guestsView()->topLevelItemCount(), 3);
    // The preview lives in the scratch document; the plan must stay untouched until OK.
    QCOMPARE(plan.guestCount(), 0);

    dialog.okButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(plan.guestCount(), 8);
    // A group takes the surname of the first guest on its line, so the second is Jones although
    // two of its three members are Brown.
    QCOMPARE(plan.groupNames(false),
             (QStringList { "Smith", "Jones", "Digby-Smythe" }));
    // After OK the guests are in the plan and the scratch document is left empty.
    QCOMPARE(dialog.scratchDocument()->guestCount(), 0);
}

void tst_ImportDialogs::quickAddBackAsksOnlyAfterEdits()
{
    MNDocument plan;
    MNQuickInsertGuestsDlgImpl dialog(nullptr, &plan);
    dialog.show();
    auto *text = dialogChild<QTextEdit>(dialog, "m_textEdit");
    text->setPlainText(QStringLiteral("Ann Smith"));
    dialog.next();
    dialog.back();
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(dialog.currentPage(), 0);
    // Going back throws the preview's guests away but keeps the typed text, so next() can build
    // them anew.
    QCOMPARE(dialog.scratchDocument()->guestCount(), 0);
    QCOMPARE(text->toPlainText(), QStringLiteral("Ann Smith"));

    // An edit in the preview: Back asks, and Cancel stays.
    dialog.next();
    // This pointer is used across both back() calls below, so the test relies on the dialog
    // emptying its scratch document, not replacing it.
    MNDocument *scratch = dialog.scratchDocument();
    scratch->setGuestNotes(scratch->guests().constFirst(), QStringLiteral("edited"));
    QVERIFY(scratch->needsSaving());
    // Answer 1 is Cancel here and keeps the page and its guest; answer 0 further down discards
    // them.
    m_answer = 1;
    dialog.back();
    QCOMPARE(m_messages, QStringList { QStringLiteral("Discard changes?") });
    QCOMPARE(dialog.currentPage(), 1);
    QCOMPARE(scratch->guestCount(), 1);
    m_answer = 0;
    dialog.back();
    QCOMPARE(dialog.currentPage(), 0);
    QCOMPARE(scratch->guestCount(), 0);
}

// The one typed guest is already in the plan, and the handler answers No. The preview still opens,
// but with nothing to add OK must be off.
void tst_ImportDialogs::quickAddOkDisabledWhenEverythingIsSkipped()
{
    MNDocument plan;
    MNPlanBuilder(plan).guest(QStringLiteral("Ann"), QStringLiteral("Smith")).add();
    MNQuickInsertGuestsDlgImpl dialog(nullptr, &plan);
    dialog.show();
    dialogChild<QTextEdit>(dialog, "m_textEdit")->setPlainText(QStringLiteral("Ann Smith"));
    QObject context;
    // Registered before next(), because the question opens inside that call and blocks it until
    // answered.
    onModalDialog<MNImportWarningDlgImpl>(&context, [](MNImportWarningDlgImpl *question) {
        dialogChild<QPushButton>(*question, "m_button2")->click();
    });
    dialog.next();
    QCOMPARE(dialog.currentPage(), 1);
    QCOMPARE(dialog.scratchDocument()->guestCount(), 0);
    QVERIFY(!dialog.okButton()->isEnabled());
    QVERIFY(!dialog.nextButton()->isEnabled());
}

// The duplicate sits on the last line, where no later guest is left for an answer for all to
// cover, so both of those buttons must be disabled.
void tst_ImportDialogs::quickAddLastLineDuplicate()
{
    MNDocument plan;
    MNPlanBuilder(plan).guest(QStringLiteral("Ann"), QStringLiteral("Smith")).add();
    MNQuickInsertGuestsDlgImpl dialog(nullptr, &plan);
    dialog.show();
    dialogChild<QTextEdit>(dialog, "m_textEdit")
            ->setPlainText(QStringLiteral("Bob Jones\nAnn Smith"));
    QObject context;
    // Filled in by the handler and compared after next(). If the question never came, the title
    // and this list would stay empty and the comparisons would fail.
    QList<bool> enabled;
    QString title;
    onModalDialog<MNImportWarningDlgImpl>(&context, [&](MNImportWarningDlgImpl *question) {
        title = question->windowTitle();
        enabled = { dialogChild<QPushButton>(*question, "m_button3")->isEnabled(),
                    dialogChild<QPushButton>(*question, "m_button4")->isEnabled() };
        dialogChild<QPushButton>(*question, "m_button1")->click();
    });
    dialog.next();
    QCOMPARE(title, QStringLiteral("Duplicate guest name"));
    QCOMPARE(enabled, (QList<bool> { false, false }));
    QCOMPARE(dialog.scratchDocument()->guestCount(), 2);
}

void tst_ImportDialogs::quickAddTellsOfGroupsGivenNoDefaults()
{
    // One typed party of 600: 179,700 default pairs, past what a plan may hold.
    QStringList party;
    for (int i = 0; i < 600; ++i) {
        // Makes 600 different first names: i = 0 gives Aaana, i = 27 gives Bbana, i = 599 gives
        // Xbana. The third letter would change only from i = 676 on.
        const QString first = QString(QChar(u'A' + i / 26 % 26)) + QChar(u'a' + i % 26)
                + QChar(u'a' + i / 676) + QStringLiteral("na");
        party << first + QStringLiteral(" Lee");
    }
    MNDocument plan;
    MNQuickInsertGuestsDlgImpl dialog(nullptr, &plan);
    dialog.show();
    dialogChild<QTextEdit>(dialog, "m_textEdit")
            ->setPlainText(party.join(QStringLiteral(", "))
                           + QStringLiteral("\nBob Day and Eve Day"));
    dialog.next();
    // All guests are still added, 600 Lee and 2 Day; what the large group goes without is its
    // default proximities.
    QCOMPARE(dialog.scratchDocument()->guestCount(), 602);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.constFirst().startsWith(
                     QStringLiteral("These groups are given no default proximities")),
             qPrintable(m_messages.constFirst()));
    QVERIFY(m_messages.constFirst().contains(QStringLiteral("'Lee' (600 members)")));
    // Day has 2 members and so a single pair. The message must leave it out, and the proximities
    // counted next have to come from it.
    QVERIFY(!m_messages.constFirst().contains(QStringLiteral("'Day'")));
    // The small party still gets its defaults.
    QVERIFY(dialog.scratchDocument()->proximityCount() > 0);
}

MN_TEST_MAIN(tst_ImportDialogs)
#include "tst_importdialogs.moc"
