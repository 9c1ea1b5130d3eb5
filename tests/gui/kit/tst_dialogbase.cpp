// The dialog and tool-window bases: keys, the modified marker, the question
// before changes are thrown away, help and the size cap.
#include "mnballoontips.h"
#include "mnconfigurablewarningdlgimpl.h"
#include "mndialog.h"
#include "mnhelpshell.h"
#include "mnmessages.h"
#include "mntestsupport.h"
#include "mntoolwidget.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QApplication>
#include <QtTest>

#include <memory>

namespace {

// A modal dialog whose help page is chosen by the test; an empty topic stands for a dialog without
// a page.
class TopicDialog : public MNDialog
{
public:
    explicit TopicDialog(const QString &topic, Qt::WindowFlags flags = Qt::WindowFlags())
        : MNDialog(nullptr, true, flags), m_topic(topic)
    {
    }
    QString helpTopic() const override { return m_topic; }

private:
    QString m_topic;
};

class TopicToolWidget : public MNToolWidget
{
public:
    // The using line below makes setupWidget() callable from the test, which is outside the class.
    QString helpTopic() const override { return QStringLiteral("Walls_window.htm"); }
    using MNToolWidget::setupWidget;
};

// Keyboard shortcuts work in the active window, so being visible is not enough before a key is
// sent. Returns false if activation times out; callers wrap it in QVERIFY to stop there.
bool showDialogActive(QWidget *widget)
{
    widget->show();
    widget->activateWindow();
    return QTest::qWaitForWindowActive(widget);
}

} // namespace

class tst_DialogBase : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void closeKeys_data();
    void closeKeys();
    void discardQuestionSwitchedOff();
    void modifiedMarker();
    void help();
    void helpButton();
    void helpOnlyWhereItCanBeShown_data();
    void helpOnlyWhereItCanBeShown();
    void sizeCap_data();
    void sizeCap();
    void setupCapsUnlessMaximisable();
    void fitToScreen();
    void staysInsideTheScreen_data();
    void staysInsideTheScreen();
    void toolWidget();

private:
    std::unique_ptr<MNTestSettings> m_settings;
    // Stands in for the application's help: helpAvailable says whether help exists, and topics
    // collects the pages asked for.
    std::unique_ptr<MNHelpShell> m_shell;
    // What the warning hook has read from each question in the current row, so an empty list means
    // nothing was asked.
    QStringList m_questions;
};

void tst_DialogBase::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    // One test object serves all rows, so questions from the row before have to be dropped here.
    m_questions.clear();
    m_shell = std::make_unique<MNHelpShell>();
}

void tst_DialogBase::cleanup()
{
    // The hooks capture locals of the test function by reference. They must be gone before
    // anything else can raise a question, also when a failed check has ended the test early.
    setConfigurableWarningTestHook(nullptr);
    // The tip may be anchored to the shell, so it is taken down before the shell is destroyed. The
    // settings go last, the reverse of init().
    hideBalloonTip();
    m_shell.reset();
    m_settings.reset();
}

void tst_DialogBase::closeKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("modified");
    // The hook's return value is the button chosen: 0 for Discard, 1 for Cancel, -1 for a question
    // closed without a choice.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");

    const int ctrl = int(Qt::ControlModifier);
    // The unchanged rows answer Cancel. Should a question come up after all, it would be recorded
    // and the dialog would stay open, so both checks would notice.
    QTest::newRow("Escape, unchanged") << int(Qt::Key_Escape) << 0 << false << 1 << false << true;
    QTest::newRow("Ctrl+W, unchanged") << int(Qt::Key_W) << ctrl << false << 1 << false << true;
    QTest::newRow("Ctrl+W, Cancel") << int(Qt::Key_W) << ctrl << true << 1 << true << false;
    QTest::newRow("Ctrl+W, Discard") << int(Qt::Key_W) << ctrl << true << 0 << true << true;
    QTest::newRow("Ctrl+F4, Cancel") << int(Qt::Key_F4) << ctrl << true << 1 << true << false;
    // Closing the question without choosing counts as Cancel: the dialog stays open with its
    // changes.
    QTest::newRow("Escape, question closed")
            << int(Qt::Key_Escape) << 0 << true << -1 << true << false;
}

void tst_DialogBase::closeKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);

    // Answers in place of the user. The hook is handed the real question, so its text and both
    // captions can be joined into one string and compared at once.
    setConfigurableWarningTestHook([&](MNConfigurableWarningDlgImpl &question) {
        m_questions.append(question.messageLabel()->text() + '|' + question.button1()->text() + '|'
                           + question.button2()->text());
        return answer;
    });

    MNDialog dialog;
    dialog.setWindowTitle("Guest");
    // Besides resetting the state this puts the [*] placeholder in the title, which Qt needs to
    // show a window as modified.
    dialog.clearModified();
    if (modified)
        dialog.setModified();
    QVERIFY(showDialogActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // Comparing the whole list also proves that one key press asks no more than one question.
    QCOMPARE(m_questions,
             asked ? QStringList { "Discard changes?|Discard|Cancel" } : QStringList());
    QCOMPARE(dialog.isVisible(), !closed);
    if (!closed) {
        // Kept open with its changes.
        QVERIFY(dialog.isModified());
        QVERIFY(dialog.isWindowModified());
    }
}

void tst_DialogBase::discardQuestionSwitchedOff()
{
    // Unticks the box that keeps the warning coming and then answers Discard, so the choice and
    // the wish not to be asked again arrive together.
    setConfigurableWarningTestHook([&](MNConfigurableWarningDlgImpl &question) {
        m_questions.append(question.messageLabel()->text());
        question.showWarningCheckBox()->setChecked(false);
        return 0;
    });

    // Each round has a new dialog, so what the first one learned can reach the second through the
    // settings alone. Round 0 asks and closes; round 1 closes at once, as if Discard had been
    // pressed.
    for (int round = 0; round < 2; ++round) {
        MNDialog dialog;
        dialog.setModified();
        QVERIFY(showDialogActive(&dialog));
        QTest::keyClick(&dialog, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!dialog.isVisible());
    }
    // Asked the first time only.
    QCOMPARE(m_questions, QStringList { "Discard changes?" });
    QVERIFY(!m_settings->store()->warningDiscardChanges());
}

void tst_DialogBase::modifiedMarker()
{
    MNDialog dialog;
    dialog.setWindowTitle("Table properties");
    dialog.clearModified();
    // The second call must find the placeholder already there: the title ends as "Table
    // properties[*]", not with two markers.
    dialog.clearModified();
    QCOMPARE(dialog.windowTitle(), QString("Table properties[*]"));
    QVERIFY(!dialog.isWindowModified());

    dialog.setModified();
    QVERIFY(dialog.isModified());
    QVERIFY(dialog.isWindowModified());
    dialog.clearModified();
    QVERIFY(!dialog.isModified());
    QVERIFY(!dialog.isWindowModified());
    QCOMPARE(dialog.windowTitle(), QString("Table properties[*]"));

    // A title that has the placeholder somewhere else keeps it there.
    MNDialog other;
    other.setWindowTitle("[*]Walls");
    other.clearModified();
    QCOMPARE(other.windowTitle(), QString("[*]Walls"));
}

void tst_DialogBase::help()
{
    // F1 without a help page shows nothing but retires the Help button's tip.
    MNDialog plain;
    QVERIFY(showDialogActive(&plain));
    QTest::keyClick(&plain, Qt::Key_F1);
    QVERIFY(m_shell->topics.isEmpty());
    // The tip that points out the Help button counts as seen once F1 is pressed, even though no
    // page could be opened.
    QVERIFY(m_settings->store()->balloonTipShown("help_button", false));
    plain.close();

    TopicDialog dialog("Insert_guest_window.htm");
    QVERIFY(showDialogActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_F1);
    QCOMPARE(m_shell->topics, QStringList { "Insert_guest_window.htm" });

    // A dialog coming up takes down the balloon tip that is showing.
    m_shell->show();
    // The shell is what the balloon is attached to, so it has to be on screen before the tip can
    // be.
    QVERIFY(QTest::qWaitForWindowExposed(m_shell.get()));
    QVERIFY(MNBalloonTip::showBalloon(m_shell.get(), "Tip", "Text"));
    QVERIFY(MNBalloonTip::isBalloonVisible());
    // Constructing the dialog is enough to hide the tip; it is not shown here.
    MNDialog next;
    QVERIFY(!MNBalloonTip::isBalloonVisible());
}

void tst_DialogBase::helpButton()
{
    MNDialog withHelp;
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help, &withHelp);
    // helpButton() goes by this object name. The last case below has a Help button in an unnamed
    // box and gets null.
    box->setObjectName("m_buttonBox");
    QCOMPARE(withHelp.helpButton(), box->button(QDialogButtonBox::Help));

    MNDialog withoutHelp;
    auto *okOnly = new QDialogButtonBox(QDialogButtonBox::Ok, &withoutHelp);
    okOnly->setObjectName("m_buttonBox");
    QVERIFY(!withoutHelp.helpButton());

    MNDialog otherName;
    // The dialog is the parent and so owns the box; no pointer has to be kept.
    new QDialogButtonBox(QDialogButtonBox::Help, &otherName);
    QVERIFY(!otherName.helpButton());
}

// Buttons need both help and a page. The rows with one of the two missing show that neither is
// enough alone.
void tst_DialogBase::helpOnlyWhereItCanBeShown_data()
{
    QTest::addColumn<bool>("helpAvailable");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<bool>("buttonsShown");

    QTest::newRow("help and a page") << true << "Shuffle_window.htm" << true;
    QTest::newRow("help without a page") << true << "" << false;
    QTest::newRow("no help yet") << false << "Shuffle_window.htm" << false;
}

void tst_DialogBase::helpOnlyWhereItCanBeShown()
{
    QFETCH(bool, helpAvailable);
    QFETCH(QString, topic);
    QFETCH(bool, buttonsShown);

    // The static isHelpAvailable() follows the shell's current value, so it can be switched for
    // each row and again later in the test.
    m_shell->helpAvailable = helpAvailable;
    QCOMPARE(MNDialog::isHelpAvailable(), helpAvailable);

    // Both kinds of Help button: the button box's and one of the dialog's own.
    TopicDialog dialog(topic);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help, &dialog);
    box->setObjectName("m_buttonBox");
    auto *own = new QPushButton("Help", &dialog);
    own->setObjectName("m_helpButton");
    dialog.setupDialog(false);
    QCOMPARE(dialog.offersHelp(), buttonsShown);
    QVERIFY(showDialogActive(&dialog));
    QCOMPARE(dialog.helpButton()->isVisible(), buttonsShown);
    QCOMPARE(own->isVisible(), buttonsShown);

    // F1 is a key of every dialog once help exists; without help it is inert.
    QTest::keyClick(&dialog, Qt::Key_F1);
    // Retiring the tip depends on help being available, not on a page. In the row without a page
    // the tip is retired while topics stays empty.
    QCOMPARE(m_settings->store()->balloonTipShown("help_button", false), helpAvailable);
    QCOMPARE(m_shell->topics, buttonsShown ? QStringList { topic } : QStringList());
    // Closed so that the next show is a fresh opening, which is when the buttons are looked at
    // again.
    dialog.close();

    // Help that arrives later shows on the next opening.
    m_shell->helpAvailable = true;
    QVERIFY(showDialogActive(&dialog));
    // Help is now available in every row, so the topic alone decides. The "no help yet" row goes
    // from hidden to visible; the one without a page stays hidden.
    QCOMPARE(own->isVisible(), !topic.isEmpty());
}

void tst_DialogBase::sizeCap_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("cap");

    // Each side is raised to at least 800 or 600 and then loses 30: 1024 - 30 = 994 and 740 - 30 =
    // 710.
    QTest::newRow("1024 x 740") << QSize(1024, 740) << QSize(994, 710);
    // Both sides fall below the floor, giving 800 - 30 = 770 and 600 - 30 = 570. The cap may thus
    // be larger than the screen.
    QTest::newRow("below 800 x 600") << QSize(640, 480) << QSize(770, 570);
    // The floor works on each side separately: the width is raised to 800 while the height keeps
    // its 1000, giving 770 x 970.
    QTest::newRow("narrow but tall") << QSize(700, 1000) << QSize(770, 970);
}

void tst_DialogBase::sizeCap()
{
    QFETCH(QSize, available);
    QFETCH(QSize, cap);
    QCOMPARE(MNDialog::screenCappedSize(available), cap);
}

void tst_DialogBase::setupCapsUnlessMaximisable()
{
    MNDialog dialog;
    dialog.setupDialog(true);
    QVERIFY(dialog.isSetUp());
    // Taken from the dialog's own screen, so the expected cap holds at any resolution.
    const QSize available = dialog.screen()->availableGeometry().size();
    QCOMPARE(dialog.maximumSize(), MNDialog::screenCappedSize(available));
    auto *helper = dialog.findChild<MNStyleHelper *>();
    QVERIFY(helper);
    QCOMPARE(helper->window(), &dialog);

    // A maximum size below the screen would stop a maximised window from filling it, so this
    // dialog must keep QWIDGETSIZE_MAX, Qt's value for no limit.
    MNDialog maximisable(nullptr, false, Qt::Window | Qt::WindowMaximizeButtonHint);
    maximisable.setupDialog(false);
    QVERIFY(!maximisable.isModal());
    QCOMPARE(maximisable.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QVERIFY(!maximisable.findChild<MNStyleHelper *>());
}

void tst_DialogBase::fitToScreen()
{
    MNDialog dialog;
    const QRect screen = dialog.screen()->geometry();
    const QRect available = dialog.screen()->availableGeometry();

    dialog.resize(300, 200);
    // False means the dialog already fitted and was left alone; true means it was made smaller.
    QVERIFY(!dialog.adjustHeightToScreen());
    QVERIFY(!dialog.adjustWidthToScreen());
    QCOMPARE(dialog.size(), QSize(300, 200));

    dialog.resize(300, screen.height());
    QVERIFY(dialog.adjustHeightToScreen());
    // The height drops to 75 below the available height, such as 665 on a 740 pixel area, and the
    // width is not touched.
    QCOMPARE(dialog.size(), QSize(300, available.height() - 75));

    dialog.resize(screen.width(), 200);
    QVERIFY(dialog.adjustWidthToScreen());
    // The width keeps a smaller margin of 25, such as 999 on a 1024 pixel area, and the height
    // stays at 200.
    QCOMPARE(dialog.size(), QSize(available.width() - 25, 200));
}

void tst_DialogBase::staysInsideTheScreen_data()
{
    QTest::addColumn<int>("grownHeight");
    QTest::addColumn<bool>("tooTall");
    // The section's minimum goes from 100 to 250, so a dialog opened near the bottom edge would
    // reach over it.
    QTest::newRow("grows past the bottom") << 250 << false;
    // Higher than the screen is expected to be, so moving alone cannot bring the dialog inside; it
    // must also lose height.
    QTest::newRow("grows taller than the screen") << 5000 << true;
}

// A shown dialog that grows (a section revealed) or opens over an edge is
// moved back inside the screen's available area, its buttons in reach.
void tst_DialogBase::staysInsideTheScreen()
{
    QFETCH(int, grownHeight);
    QFETCH(bool, tooTall);
    MNDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *section = new QLabel(QStringLiteral("Section"));
    section->setMinimumHeight(100);
    layout->addWidget(section);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    const QRect available = dialog.screen()->availableGeometry();
    // Opened near the bottom edge.
    dialog.move(available.left() + 20, available.bottom() - 200);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY2(available.contains(dialog.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(dialog.frameGeometry().x())
                                .arg(dialog.frameGeometry().y())
                                .arg(dialog.frameGeometry().width())
                                .arg(dialog.frameGeometry().height())));
    // The section grows: the dialog grows with it and stays inside.
    section->setMinimumHeight(tooTall ? 100 : grownHeight);
    // The tall case resizes the dialog directly and leaves the section at 100, because a section
    // with a minimum of 5000 would not let the dialog shrink again.
    if (tooTall)
        dialog.resize(dialog.width(), grownHeight);
    else
        dialog.adjustSize();
    // Layout and move requests may still be queued after the resize, so they are handled before
    // the position is read.
    QApplication::processEvents();
    QVERIFY2(available.contains(dialog.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(dialog.frameGeometry().x())
                                .arg(dialog.frameGeometry().y())
                                .arg(dialog.frameGeometry().width())
                                .arg(dialog.frameGeometry().height())));
    // The button box's corner is mapped into the dialog and then shifted by the dialog's client
    // position to get screen coordinates. The frame alone would not show that the buttons are in
    // reach.
    QVERIFY(available.contains(buttons->mapTo(&dialog, buttons->rect().bottomRight())
                               + dialog.geometry().topLeft()));
}

void tst_DialogBase::toolWidget()
{
    TopicToolWidget tool;
    tool.setupWidget();
    QVERIFY(tool.windowFlags().testFlag(Qt::Tool));
    QVERIFY(tool.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!tool.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(tool.findChild<MNStyleHelper *>());

    // F1 is the subclass's to connect; help itself opens the page.
    QVERIFY(showDialogActive(&tool));
    QTest::keyClick(&tool, Qt::Key_F1);
    QVERIFY(m_shell->topics.isEmpty());
    tool.help();
    QCOMPARE(m_shell->topics, QStringList { "Walls_window.htm" });

    // Both close keys are tried, with the tool window shown and activated again between them
    // because the first key has hidden it.
    QTest::keyClick(&tool, Qt::Key_F4, Qt::ControlModifier);
    QVERIFY(!tool.isVisible());
    QVERIFY(showDialogActive(&tool));
    QTest::keyClick(&tool, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!tool.isVisible());

    // The base has no help page.
    MNToolWidget plain;
    // The list still holds the one page from the subclass, so a call without a topic adds nothing,
    // not even an empty entry.
    plain.help();
    QCOMPARE(m_shell->topics.size(), 1);
}

MN_TEST_MAIN(tst_DialogBase)
#include "tst_dialogbase.moc"
