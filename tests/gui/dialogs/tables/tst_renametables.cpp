// The floor plan's renumbering tool: the names it hands out, clicks on the
// floor plan that rename tables, and the single undo step of one opening.
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnmainwinimpl.h"
#include "mnplanbuilder.h"
#include "mnrenametablesdlgimpl.h"
#include "mnshellfixture.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mnundostack.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

// The tests drive the real view: init builds three tables and shows the view, a test opens the
// rename window through that view, and mouse clicks go to the view's viewport. Results are read
// back from the document's table names, the window's number field and the text of the main
// window's Undo action. The small helpers look their widgets up on each call, because closing the
// rename window destroys it and opening again gives another one.
class tst_RenameTables : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void names_data();
    void names();
    void numbersStartAtOne();
    void exampleShowsTheNameAsText();
    void clicksRenameTablesAsOneUndoStep();
    void clicksElsewhereRenameNothing();
    void renameAfterAnotherStepTakesItsOwn();
    void reopeningStartsAfresh();
    void windowHidesWithThePane();

private:
    QString undoText() const;
    QPoint tableCentre(MNTable *table) const;
    QSpinBox *nextNumber() const;
    QLineEdit *format() const;

    // Holds the main window, the settings and the document that the tests use. The plain m_doc
    // pointer comes from it, so it is renewed in init and cleared before the shell goes.
    std::unique_ptr<MNShellFixture> m_shell;
    MNDocument *m_doc = nullptr;
    std::unique_ptr<MNFloorPlanGraphicsView> m_view;
    // Kept in the order the tables were added, so index 1 is "Old 1". After an undo the tests read
    // the tables from the document again instead of going through these pointers.
    QList<MNTable *> m_tables;
};

void tst_RenameTables::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_doc = m_shell->document();
    m_tables.clear();
    // The tables stand at x 300, 800 and 1300 with the same y, far enough apart that a click on
    // the centre of one does not land on its neighbour.
    for (int i = 0; i < 3; ++i)
        m_tables << MNPlanBuilder(*m_doc)
                            .table(QStringLiteral("Old %1").arg(i))
                            .at(300 + 500 * i, 400)
                            .add();
    // The plan as built stands for one just opened: no step behind it.
    MNUndoStack::of(m_doc)->reset();
    m_view = std::make_unique<MNFloorPlanGraphicsView>(nullptr, m_doc);
    m_view->resize(800, 600);
    m_view->show();
    // Mouse clicks need a window that is on screen. A failure here makes Qt Test skip the test
    // function instead of letting its clicks go astray.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_view->zoomToFit();
}

void tst_RenameTables::cleanup()
{
    // The view was built on the shell's document, so it has to be gone before the shell is.
    m_view.reset();
    m_doc = nullptr;
    m_shell.reset();
}

QString tst_RenameTables::undoText() const
{
    return m_shell->window()->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->text();
}

// Gives the point in viewport coordinates, as QTest::mouseClick expects them. It is worked out
// afresh on each call, so it still hits a table that has been moved in between. The table must
// have an item in the view's scene.
QPoint tst_RenameTables::tableCentre(MNTable *table) const
{
    const MNTableGraphicsItem *item = m_view->floorPlanScene()->findTableItem(table);
    return m_view->mapFromScene(item->sceneBoundingRect().center());
}

// Works only while the rename window is open, since renameTablesWindow() gives null once it has
// been closed. The same holds for format().
QSpinBox *tst_RenameTables::nextNumber() const
{
    return m_view->renameTablesWindow()->findChild<QSpinBox *>(
            QStringLiteral("m_nextNumberSpinBox"));
}

QLineEdit *tst_RenameTables::format() const
{
    return m_view->renameTablesWindow()->findChild<QLineEdit *>(QStringLiteral("m_formatLineEdit"));
}

void tst_RenameTables::names_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");

    // The placeholders are matched in any case. Letters count like spreadsheet columns: 1 is A, 26
    // is Z, 27 starts again with AA, so 28 gives "28" and "AB" in the row with both. A format
    // without a placeholder ignores the number and gives the same name each time.
    QTest::newRow("number") << "Table {next_table_num}" << 3 << "Table 3";
    QTest::newRow("letter, any case") << "Row {NEXT_TABLE_LETTER}" << 1 << "Row A";
    QTest::newRow("27 is AA") << "Row {Next_Table_Letter}" << 27 << "Row AA";
    QTest::newRow("both") << "T{next_table_num}{next_table_letter}" << 28 << "T28AB";
    QTest::newRow("no placeholder") << "Head" << 5 << "Head";
}

void tst_RenameTables::names()
{
    QFETCH(QString, format);
    QFETCH(int, number);
    QFETCH(QString, name);

    QCOMPARE(MNRenameTablesDlgImpl::nameFor(format, number), name);
}

void tst_RenameTables::numbersStartAtOne()
{
    QVERIFY(m_view->openRenameTablesWindow());
    QSpinBox *next = nextNumber();
    // No number without a letter form can be chosen.
    QCOMPARE(next->minimum(), 1);
    QCOMPARE(next->value(), 1);
    // QSpinBox pulls a value below its minimum up to that minimum, so 0 becomes 1.
    next->setValue(0);
    QCOMPARE(next->value(), 1);
    next->setValue(9999);
    // Taking a name at 9999 leaves the counter where it is: it neither reaches 10000 nor wraps
    // round to 1.
    m_view->renameTablesWindow()->takeNextName(true);
    QCOMPARE(next->value(), 9999);
    m_view->renameTablesWindow()
            ->findChild<QPushButton *>(QStringLiteral("m_resetNextNumberButton"))
            ->click();
    QCOMPARE(next->value(), 1);
}

void tst_RenameTables::exampleShowsTheNameAsText()
{
    QVERIFY(m_view->openRenameTablesWindow());
    // The label shows rich text, so markup typed into the format has to be escaped. Otherwise the
    // name would appear in italics instead of with its tags. The outer bold tags belong to the
    // label's own sentence and stay unescaped.
    format()->setText(QStringLiteral("<i>{next_table_num}</i>"));
    const QString example = m_view->renameTablesWindow()
                                    ->findChild<QLabel *>(QStringLiteral("m_exampleLabel"))
                                    ->text();
    QCOMPARE(example,
             QStringLiteral("Keeping this window open, click on a table to change its name to: "
                            "<b>&lt;i&gt;1&lt;/i&gt;</b>"));
}

void tst_RenameTables::clicksRenameTablesAsOneUndoStep()
{
    QVERIFY(m_view->openRenameTablesWindow());
    QCOMPARE(format()->text(), m_shell->settings()->newTableName());
    format()->setText(QStringLiteral("Table {next_table_num}"));
    // Opening alone leaves no step.
    QCOMPARE(undoText(), QStringLiteral("&Undo"));
    // Three clicks take the numbers 1, 2 and 3 and leave 4 as the next one. They share one undo
    // step, so a single Undo below brings back all three old names.
    for (MNTable *table : std::as_const(m_tables))
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, tableCentre(table));
    QStringList names;
    for (const MNTable *table : std::as_const(m_tables))
        names << table->name();
    QCOMPARE(names, QStringList({ "Table 1", "Table 2", "Table 3" }));
    QCOMPARE(nextNumber()->value(), 4);
    QCOMPARE(undoText(), QStringLiteral("&Undo renumber/rename tables"));

    m_shell->window()->editUndo();
    QCOMPARE(undoText(), QStringLiteral("&Undo"));
    names.clear();
    for (const MNTable *table : m_doc->tables())
        names << table->name();
    QCOMPARE(names, QStringList({ "Old 0", "Old 1", "Old 2" }));

    // With the window still open, the next rename is a step of its own.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tableCentre(m_doc->tables().first()));
    // Undo restores the names but does not turn the counter back. It still stood at 4, so the
    // first table now becomes "Table 4" and not "Table 1".
    QCOMPARE(m_doc->tables().first()->name(), QStringLiteral("Table 4"));
    QCOMPARE(undoText(), QStringLiteral("&Undo renumber/rename tables"));
    m_shell->window()->editUndo();
    QCOMPARE(m_doc->tables().first()->name(), QStringLiteral("Old 0"));
}

void tst_RenameTables::clicksElsewhereRenameNothing()
{
    QVERIFY(m_view->openRenameTablesWindow());
    // With the plan fitted to the view, the corner at 2, 2 is empty floor. The middle click after
    // it does hit a table, which shows that the button counts as well as the place.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTest::mouseClick(m_view->viewport(), Qt::MiddleButton, Qt::NoModifier,
                      tableCentre(m_tables.first()));
    QCOMPARE(nextNumber()->value(), 1);
    QCOMPARE(m_tables.first()->name(), QStringLiteral("Old 0"));

    // A table that already has the name keeps it; the number still moves on.
    format()->setText(QStringLiteral("Old 0"));
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tableCentre(m_tables.first()));
    // The click counted, so the number goes from 1 to 2, but a name that does not change leaves
    // nothing to undo.
    QCOMPARE(nextNumber()->value(), 2);
    QCOMPARE(undoText(), QStringLiteral("&Undo"));
}

// A name given after another command's step is a step of its own: the
// other step's Undo takes back only what that command did.
void tst_RenameTables::renameAfterAnotherStepTakesItsOwn()
{
    QAction *undo = m_shell->window()->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    QAction *redo = m_shell->window()->findChild<QAction *>(QStringLiteral("m_editRedoAction"));
    // Asks the document on each call, so the same lambda serves after each undo and redo.
    const auto names = [this] {
        QStringList names;
        for (const MNTable *table : m_doc->tables())
            names << table->name();
        return names;
    };
    const QPointF start = m_tables.at(1)->position();
    QVERIFY(m_view->openRenameTablesWindow());
    format()->setText(QStringLiteral("T{next_table_num}"));
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tableCentre(m_tables.at(0)));
    QCOMPARE(undo->text(), QStringLiteral("&Undo renumber/rename tables"));
    // The next table by the keys, then a nudge of it.
    QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::AltModifier);
    // The arrow key alone moves the table that Alt+Right has just picked. This puts a foreign step
    // between two renames, so the second rename cannot join the first one's step.
    QTest::keyClick(m_view.get(), Qt::Key_Right);
    QCOMPARE(undo->text(), QStringLiteral("&Undo Move item"));
    const QPointF moved = m_tables.at(1)->position();
    QVERIFY(moved != start);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tableCentre(m_tables.at(2)));
    // The third table gets T2, not T3: the number counts the names given, and the nudged table
    // took none.
    QCOMPARE(names(), QStringList({ "T1", "Old 1", "T2" }));
    QCOMPARE(undo->text(), QStringLiteral("&Undo renumber/rename tables"));

    undo->trigger();
    QCOMPARE(names(), QStringList({ "T1", "Old 1", "Old 2" }));
    QCOMPARE(m_doc->tables().at(1)->position(), moved);
    QCOMPARE(undo->text(), QStringLiteral("&Undo Move item"));
    undo->trigger();
    QCOMPARE(names(), QStringList({ "T1", "Old 1", "Old 2" }));
    QCOMPARE(m_doc->tables().at(1)->position(), start);
    QCOMPARE(undo->text(), QStringLiteral("&Undo renumber/rename tables"));
    undo->trigger();
    QCOMPARE(names(), QStringList({ "Old 0", "Old 1", "Old 2" }));
    // The stack was reset in init after the tables were built, so three undos use up the three
    // steps and nothing is left.
    QVERIFY(!undo->isEnabled());

    for (int i = 0; i < 3; ++i)
        redo->trigger();
    QCOMPARE(names(), QStringList({ "T1", "Old 1", "T2" }));
    QCOMPARE(m_doc->tables().at(1)->position(), moved);
    QVERIFY(!redo->isEnabled());
}

void tst_RenameTables::reopeningStartsAfresh()
{
    QVERIFY(m_view->openRenameTablesWindow());
    // A QPointer turns null when the object it watches is deleted, which is how the test learns
    // that closing destroys the window and does not merely hide it.
    QPointer<MNRenameTablesWindow> first = m_view->renameTablesWindow();
    format()->setText(QStringLiteral("X{next_table_num}"));
    nextNumber()->setValue(5);
    // Opening again while open only shows the same window.
    QVERIFY(m_view->openRenameTablesWindow());
    QCOMPARE(m_view->renameTablesWindow(), first.data());
    m_view->renameTablesWindow()->close();
    // Retried while events run, since the window may be deleted only after close() has returned.
    QTRY_VERIFY(first.isNull());
    QVERIFY(!m_view->renameTablesWindow());
    // Clicks after closing rename nothing.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tableCentre(m_tables.first()));
    QCOMPARE(m_tables.first()->name(), QStringLiteral("Old 0"));

    QVERIFY(m_view->openRenameTablesWindow());
    // Neither the number 5 nor the "X" format typed earlier survives: the counter is at 1 again
    // and the format comes from the settings.
    QCOMPARE(nextNumber()->value(), 1);
    QCOMPARE(format()->text(), m_shell->settings()->newTableName());
}

void tst_RenameTables::windowHidesWithThePane()
{
    QVERIFY(m_view->openRenameTablesWindow());
    MNRenameTablesWindow *window = m_view->renameTablesWindow();
    QVERIFY(window->isVisible());
    // The window follows the view's visibility both ways. Hiding must not be taken for closing,
    // which would delete the window and lose the number and format entered.
    m_view->hide();
    QVERIFY(!window->isVisible());
    m_view->show();
    QVERIFY(window->isVisible());
    // Still the same window: hiding does not end the tool.
    QCOMPARE(m_view->renameTablesWindow(), window);
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
MN_TEST_MAIN(tst_RenameTables)
#include "tst_renametables.moc"
