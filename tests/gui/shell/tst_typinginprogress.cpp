// Text typed into a list cell and not entered is ended before any command:
// it is a change of its own, and a question about changes sees it.
#include "mndocument.h"
#include "mnguest.h"
#include "mnguestslistview.h"
#include "mnmainwinimpl.h"
#include "mnpanetabs.h"
#include "mnplanfixture.h"
#include "mnshellfixture.h"
#include "mntestsupport.h"
#include "mntestmain.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include <memory>

class tst_TypingInProgress : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void typedCellEndsBeforeTheCommand_data();
    void typedCellEndsBeforeTheCommand();

private:
    // Ann's first name cell open in the Guests pane, "Zed" typed, not entered.
    QLineEdit *typeIntoFirstName();
    QAction *action(const char *name) const;

    std::unique_ptr<MNShellFixture> m_shell;
    MNPlanFixture m_plan;
};

void tst_TypingInProgress::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_plan = buildSmallPlan(*m_shell->document());
    markPlanSaved(m_shell->document());
}

void tst_TypingInProgress::cleanup()
{
    m_shell.reset();
}

QAction *tst_TypingInProgress::action(const char *name) const
{
    return m_shell->window()->findChild<QAction *>(QLatin1String(name));
}

QLineEdit *tst_TypingInProgress::typeIntoFirstName()
{
    MNMainWinImpl *window = m_shell->window();
    emit m_shell->document()->eventRefresh();
    window->resize(1200, 800);
    window->show();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    MNLeftTab *left = window->getLeftPane();
    left->setCurrentPage(left->getGuestsPane());
    MNGuestsListView *guests = left->getGuestsView();
    guests->setAllowEdits(true);
    MNGuest *ann = m_plan.guests.at(0);
    guests->selectObjects({ ann }, { ann }, {}, true);
    window->setActiveView(guests);
    QTreeWidgetItem *row = guests->findGuestItem(ann);
    if (!row)
        return nullptr;
    const QModelIndex index = guests->indexFromItem(row, MNGuestsListView::FirstColumn);
    guests->setCurrentIndex(index);
    guests->edit(index);
    auto *editor = qobject_cast<QLineEdit *>(guests->indexWidget(index));
    if (!editor)
        return nullptr;
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Zed"));
    return editor;
}

void tst_TypingInProgress::typedCellEndsBeforeTheCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("File > New") << "m_fileNewAction";
    QTest::newRow("File > Open") << "m_fileOpenAction";
}

void tst_TypingInProgress::typedCellEndsBeforeTheCommand()
{
    QFETCH(QString, command);

    MNGuest *ann = m_plan.guests.at(0);
    QVERIFY(typeIntoFirstName());
    QCOMPARE(ann->firstName(), QStringLiteral("Ann"));

    // "Cancel" keeps the plan: the question is what counts.
    m_shell->messages().answerWith(QStringLiteral("Cancel"));
    action(qPrintable(command))->trigger();
    QCOMPARE(m_shell->messages().texts(),
             QStringList { QStringLiteral("Save changes to this plan?") });
    QCOMPARE(ann->firstName(), QStringLiteral("Zed"));
}

MN_TEST_MAIN(tst_TypingInProgress)
#include "tst_typinginprogress.moc"
