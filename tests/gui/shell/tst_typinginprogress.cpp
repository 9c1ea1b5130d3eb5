// Text typed into a list cell and not entered is ended before any command:
// it is a change of its own, and a question about changes sees it; a
// command's own step never carries it.
#include "mndocument.h"
#include "mnguest.h"
#include "mnguestdlgimpl.h"
#include "mnguestwidgetimpl.h"
#include "mnguestslistview.h"
#include "mnmainwinimpl.h"
#include "mnmodaldialog.h"
#include "mnpanetabs.h"
#include "mnplanfixture.h"
#include "mnshellfixture.h"
#include "mntestsupport.h"
#include "mntestmain.h"
#include "mnundostack.h"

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
    void typedCellIsAStepBeforeTheCommands_data();
    void typedCellIsAStepBeforeTheCommands();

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

void tst_TypingInProgress::typedCellIsAStepBeforeTheCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("label");
    // A bar's command keeps the focus in the cell; a dialog takes it while
    // its own command runs.
    QTest::newRow("Edit > Unassign") << "m_editUnassignSeatAction" << "Unassign";
    QTest::newRow("Edit > Properties, OK") << "m_editPropertiesAction" << "Edit guest";
}

void tst_TypingInProgress::typedCellIsAStepBeforeTheCommands()
{
    QFETCH(QString, command);
    QFETCH(QString, label);

    MNDocument *doc = m_shell->document();
    const QString annId = m_plan.guests.at(0)->id();
    const auto ann = [doc, annId] { return doc->guestWithId(annId); };
    const auto seated = [&ann] { return ann()->table() != nullptr; };
    QVERIFY(seated());
    QVERIFY(typeIntoFirstName());

    const bool byDialog = command == QLatin1String("m_editPropertiesAction");
    if (byDialog) {
        onModalDialog<MNGuestDlgImpl>(this, [](MNGuestDlgImpl *dialog) {
            dialog->guestWidget()->m_lastNameLineEdit->setText(QStringLiteral("Ames"));
            dialog->accept();
        });
    }
    action(qPrintable(command))->trigger();
    QCOMPARE(ann()->firstName(), QStringLiteral("Zed"));
    QCOMPARE(ann()->lastName(), byDialog ? QStringLiteral("Ames") : QStringLiteral("Smith"));
    QCOMPARE(seated(), byDialog);

    const MNUndoStack *history = MNUndoStack::of(doc);
    QCOMPARE(history->label(0), label);
    QCOMPARE(history->label(1), QStringLiteral("Edit guest first name"));

    // One Undo takes back the command only, the next the typed name.
    QAction *undo = action("m_editUndoAction");
    undo->trigger();
    QCOMPARE(ann()->firstName(), QStringLiteral("Zed"));
    QCOMPARE(ann()->lastName(), QStringLiteral("Smith"));
    QVERIFY(seated());
    undo->trigger();
    QCOMPARE(ann()->firstName(), QStringLiteral("Ann"));
}

MN_TEST_MAIN(tst_TypingInProgress)
#include "tst_typinginprogress.moc"
