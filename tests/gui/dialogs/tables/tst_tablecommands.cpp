// The main window's table commands: Insert > each shape opens the table
// dialog with that shape, Add leaves one undo step, and a double click on a
// table in the schematic, or Edit > Properties, edits that table.
#include "mndocument.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnmodaldialog.h"
#include "mnobject.h"
#include "mnpanetabs.h"
#include "mnschematicitems.h"
#include "mnschematiclistview.h"
#include "mntabledlgimpl.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Finds the button by its label with the mnemonic ampersand taken out, so "OK" also matches "&OK".
// QFAIL records the failure and returns from this helper only, which is why the helper has to
// return void.
void clickButton(MNTableDlgImpl *dialog, const QString &text)
{
    const auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"));
    for (QAbstractButton *button : box->buttons()) {
        if (button->text().remove(QLatin1Char('&')) == text) {
            button->click();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no button ") + text));
}

} // namespace

// Each test runs on a new main window with its own settings. The table dialog is modal, so a test
// first registers with onModalDialog what to do in it and then triggers the command, which returns
// once the dialog has closed. What the lambda noted is compared afterwards, together with the
// document's tables and the Undo text.
class tst_TableCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void insertOpensShape_data();
    void insertOpensShape();
    void insertAddsOneUndoStep();
    void doubleClickEditsTable();
    void propertiesEditsSelectedTable();
    void editTableOfAnotherPlanRefused();

private:
    QString undoText() const;
    MNSchematicListView *showSchematic();

    // One temporary home for the whole run, made before the first window and removed with the test
    // object.
    QTemporaryDir m_home;
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNMainWinImpl> m_window;
    MNDocument *m_document = nullptr;
    // Texts of the message boxes asked for since init, in order.
    QStringList m_messages;
};

void tst_TableCommands::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Set once, before the first window exists, so that files kept under the home directory go to
    // the temporary one. The XDG variables are set too, because on Linux they win over the folders
    // derived from HOME.
    qputenv("HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toLocal8Bit());
}

void tst_TableCommands::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    MNUserSettings *settings = m_settings->store();
    // These go in before the window is built and initialised, so that it starts without anything
    // that would get in the way of the commands under test.
    settings->setShowGettingStarted(false);
    settings->setRecentShowAtStart(0);
    settings->setBackupCheckAtStartup(false);
    m_messages.clear();
    // The hook notes the text and answers 0 at once, so a message box cannot hold up the run
    // waiting for a user.
    setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
        m_messages << request.text;
        return 0;
    });
    m_window = std::make_unique<MNMainWinImpl>();
    m_window->initialise();
    m_document = m_window->getDocument();
}

void tst_TableCommands::cleanup()
{
    // The window goes while the hook and the settings are still there, as both were set up before
    // it. The hook captures this test object, so it is taken out again after each test.
    m_window.reset();
    setMessageBoxTestHook(nullptr);
    m_settings.reset();
}

QString tst_TableCommands::undoText() const
{
    return m_window->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->text();
}

// The window shown with the schematic in front, as the "Add tables" task
// leaves it.
MNSchematicListView *tst_TableCommands::showSchematic()
{
    m_window->show();
    m_window->findChild<QAction *>(QStringLiteral("m_addTablesTaskAction"))->trigger();
    auto *top = m_window->findChild<MNTopTab *>();
    top->setCurrentPage(top->getSchematicPane());
    auto *list = m_window->findChild<MNSchematicListView *>();
    // The function returns a value, so QVERIFY, which expands to a plain return, cannot be used
    // here. A failed wait gives only a warning and the caller's own checks decide.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qWarning("main window not exposed");
    // Laid out once the pending events have run.
    if (!QTest::qWaitFor([list] { return list->viewport()->width() > 100; }))
        qWarning("schematic not laid out");
    return list;
}

void tst_TableCommands::insertOpensShape_data()
{
    // The action column holds the object name that the test looks up in the main window. The "[*]"
    // in the titles is Qt's mark for the place of the modified sign, and windowTitle() returns it
    // unreplaced.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("title");
    QTest::newRow("circular") << "m_insertCircularTableAction"
                              << "Insert Circular Table[*]";
    QTest::newRow("rectangular") << "m_insertRectTableAction"
                                 << "Insert Rectangular Table[*]";
    QTest::newRow("custom") << "m_insertCustomTableAction"
                            << "Insert Custom Table[*]";
    QTest::newRow("head") << "m_insertHeadTableAction"
                          << "Insert Head Table[*]";
    QTest::newRow("banquet") << "m_insertBanquetTableAction"
                             << "Insert Banquet Table[*]";
    QTest::newRow("semi-circular") << "m_insertSemiCircularTableAction"
                                   << "Insert Semi-circular Table[*]";
    QTest::newRow("oval") << "m_insertOvalTableAction"
                          << "Insert Oval Table[*]";
    QTest::newRow("seat row") << "m_insertSeatsRowAction"
                              << "Insert Seat row[*]";
    QTest::newRow("E-shaped") << "m_insertEShapedTableAction"
                              << "Insert E-shaped Table[*]";
    QTest::newRow("serpentine") << "m_insertSerpentineTableAction"
                                << "Insert Serpentine Table[*]";
    QTest::newRow("half serpentine") << "m_insertHalfSerpentineTableAction"
                                     << "Insert Half serpentine Table[*]";
}

void tst_TableCommands::insertOpensShape()
{
    QFETCH(QString, action);
    QFETCH(QString, title);
    auto *command = m_window->findChild<QAction *>(action);
    QVERIFY(command);
    QVERIFY(command->isEnabled());
    QString shown;
    // Must be registered before trigger(), which does not return while the dialog is open. If no
    // dialog came up, the title noted would stay empty and the comparison below would fail.
    onModalDialog<MNTableDlgImpl>(this, [&shown](MNTableDlgImpl *dialog) {
        shown = dialog->windowTitle();
        // A dialog for inserting has no table of its own to edit.
        QVERIFY(!dialog->table());
        dialog->reject();
    });
    command->trigger();
    QCOMPARE(shown, title);
    // Rejecting the dialog leaves the plan empty and records no step, so the Undo action keeps its
    // bare text.
    QCOMPARE(m_document->tableCount(), 0);
    QCOMPARE(undoText(), QStringLiteral("&Undo"));
}

void tst_TableCommands::insertAddsOneUndoStep()
{
    onModalDialog<MNTableDlgImpl>(this, [](MNTableDlgImpl *dialog) {
        dialog->findChild<QSpinBox *>(QStringLiteral("m_numTablesSpinBox"))->setValue(3);
        clickButton(dialog, QStringLiteral("Add"));
    });
    m_window->findChild<QAction *>(QStringLiteral("m_insertCircularTableAction"))->trigger();
    // One Add makes three tables in a single step, so one Undo takes the count from 3 back to 0.
    QCOMPARE(m_document->tableCount(), 3);
    QCOMPARE(undoText(), QStringLiteral("&Undo New table(s)"));
    m_window->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->trigger();
    QCOMPARE(m_document->tableCount(), 0);
}

void tst_TableCommands::doubleClickEditsTable()
{
    MNTable *table = m_document->addTable(
            newObjectId(), MNTable::Circular, QStringLiteral("Top"), 10, 0, 0, 0, {},
            QPointF(500, 500), m_document->takeNextZOrder(), QString(), false, true, 0.0, 0.0, 0,
            false, {}, 1, true, false, true, MNGradient(), 0, 0);
    MNSchematicListView *list = showSchematic();
    // The list may take up the new table only when events run, so the row is waited for before it
    // is used.
    QTRY_VERIFY(list->findTableItem(table));
    QTreeWidgetItem *row = list->findTableItem(table);
    list->scrollToItem(row);
    // Beside the name, which a click makes editable in place.
    int column = 1;
    // Column 0 holds the name, so the search starts at 1 and passes hidden columns. With column 1
    // hidden and column 2 showing, for example, it stops at 2. The rectangle is checked below so
    // that the clicks do not go to a cell that is not there.
    while (column < list->columnCount() && list->isColumnHidden(column))
        ++column;
    const QRect rect = list->visualRect(list->indexFromItem(row, column));
    QVERIFY(rect.isValid());

    MNTable *edited = nullptr;
    onModalDialog<MNTableDlgImpl>(this, [&edited](MNTableDlgImpl *dialog) {
        edited = dialog->table();
        dialog->findChild<QSpinBox *>(QStringLiteral("m_seatsTotalSpinBox"))->setValue(12);
        clickButton(dialog, QStringLiteral("OK"));
    });
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    // The dialog has opened and closed within the double click, so the pointer noted by the lambda
    // can be compared right away.
    QCOMPARE(edited, table);
    QCOMPARE(table->seatCount(), 12);
    QCOMPARE(undoText(), QStringLiteral("&Undo Edit table"));
    // The row is looked up again in case the edit has rebuilt it. It has one child per seat, so 12
    // after the change from 10.
    QCOMPARE(list->findTableItem(table)->childCount(), 12);
}

void tst_TableCommands::propertiesEditsSelectedTable()
{
    MNTable *table = m_document->addTable(
            newObjectId(), MNTable::Rectangular, QStringLiteral("Side"), 3, 1, 0, 0, {},
            QPointF(500, 500), m_document->takeNextZOrder(), QString(), false, true, 0.0, 0.0, 0,
            false, {}, 1, true, false, true, MNGradient(), 0, 0);
    MNSchematicListView *list = showSchematic();
    QTRY_VERIFY(list->findTableItem(table));
    QTreeWidgetItem *row = list->findTableItem(table);
    list->setCurrentItem(row);
    row->setSelected(true);
    // Properties acts on the active view, so the list is made active after its row is both current
    // and selected.
    m_window->setActiveView(list);
    auto *properties = m_window->findChild<QAction *>(QStringLiteral("m_editPropertiesAction"));
    QVERIFY(properties->isEnabled());

    QString title;
    onModalDialog<MNTableDlgImpl>(this, [&title](MNTableDlgImpl *dialog) {
        title = dialog->windowTitle();
        clickButton(dialog, QStringLiteral("Cancel"));
    });
    properties->trigger();
    QCOMPARE(title, QStringLiteral("Rectangular Table Properties[*]"));
    QCOMPARE(m_messages, QStringList());
}

// The table belongs to a second document that the window does not show. Both calls must return
// false without opening a dialog: none is expected here, so one that opened would have nobody to
// close it.
void tst_TableCommands::editTableOfAnotherPlanRefused()
{
    MNDocument other;
    MNTable *table = other.addTable(newObjectId(), MNTable::Circular, QStringLiteral("Far"), 8, 0,
                                    0, 0, {}, QPointF(), 1.0, QString(), false, true, 0.0, 0.0, 0,
                                    false, {}, 1, true, false, true, MNGradient(), 0, 0);
    QVERIFY(!m_window->editTable(table));
    QVERIFY(!m_window->editTable(nullptr));
}

// The moc output follows the class, because the class is defined in this .cpp.
MN_TEST_MAIN(tst_TableCommands)
#include "tst_tablecommands.moc"
