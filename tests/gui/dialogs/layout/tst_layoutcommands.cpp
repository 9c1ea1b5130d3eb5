// The main window's floor-plan object commands: inserting a shape, text or
// picture runs its dialog and leaves one undo step; the object editors open
// on objects of the plan only; the fill picker and the sections dialog are
// offered to the other dialogs. And every dialog of the plan, at its minimum
// size, still shows its texts, controls and title whole.
#include "mnautolayoutprogressdlgimpl.h"
#include "mntestsupport.h"
#include "mnbackgroundimagesizingdlgimpl.h"
#include "mnchangegroupdlgimpl.h"
#include "mnconfigurablewarningdlgimpl.h"
#include "mncustomfieldsdlgimpl.h"
#include "mndialogfit.h"
#include "mndocument.h"
#include "mnedittablecolourdlgimpl.h"
#include "mnedittableseatsdlgimpl.h"
#include "mnedittablesizedlgimpl.h"
#include "mneshapedtabledlgimpl.h"
#include "mnfillpicker.h"
#include "mnfindplansdlgimpl.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplanobjects.h"
#include "mnguestdlgimpl.h"
#include "mnguestfamilydlgimpl.h"
#include "mnguestproperty.h"
#include "mnimagedlgimpl.h"
#include "mninfodlgimpl.h"
#include "mnmagnificationdlgimpl.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnmodaldialog.h"
#include "mnmultieditguestpropertiesdlgimpl.h"
#include "mnmultiseatingdlgimpl.h"
#include "mnnumbersandbudgetdlgimpl.h"
#include "mnobject.h"
#include "mnpanetabs.h"
#include "mnplanbuilder.h"
#include "mnrecentlyopeneddlgimpl.h"
#include "mnrenametablesdlgimpl.h"
#include "mnreplacedlgimpl.h"
#include "mnshapedlgimpl.h"
#include "mnshellfixture.h"
#include "mnshuffledlgimpl.h"
#include "mnsortguestsdlgimpl.h"
#include "mntable.h"
#include "mntabledlgimpl.h"
#include "mntablegraphicsitem.h"
#include "mntablelayoutdialogimpl.h"
#include "mntableorderimpl.h"
#include "mntextdlgimpl.h"
#include "mntestmain.h"
#include "mntexturedlgimpl.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Matches the caption exactly after the mnemonic ampersands are removed, so "&OK" is found by
// "OK". The dialog must own a QDialogButtonBox named m_buttonBox. QFAIL returns from this helper
// only; the calling lambda goes on after it.
void clickButton(QDialog *dialog, const QString &text)
{
    const auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"));
    for (QAbstractButton *button : box->buttons()) {
        // text() returns a copy, so removing the ampersands leaves the button's own caption and
        // shortcut as they are.
        if (button->text().remove(QLatin1Char('&')) == text) {
            button->click();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no button ") + text));
}

// Makes a dialog or tool window on the plan, parented to the window.
using WindowMaker = std::function<QWidget *(QWidget *parent, MNDocument *document)>;

// A plan with a table of each shape, guests with meals and custom fields of
// the kinds whose editors differ.
void fillPlan(MNDocument &document)
{
    // The test calls this before it makes the dialog, because many makers read the first guest,
    // the first table or a table of a given shape.
    MNPlanBuilder plan(document);
    // The order and numbers of these fields count: the rows "Selection property", "Number
    // property" and "Currency property" ask for 0, 1 and 2. A field put in front of them needs
    // those rows changed as well.
    document.setCustomFields(
            { MNCustomGuestField(MNGuestProperty::Selection, QStringLiteral("Team"),
                                 { QStringLiteral("Red"), QStringLiteral("Blue") }, 0, QString(),
                                 1.0, 0),
              MNCustomGuestField(MNGuestProperty::Number, QStringLiteral("Points"), {}, 0,
                                 QString(), 1.0, 1),
              MNCustomGuestField(MNGuestProperty::Currency, QStringLiteral("Gift"), {}, 0.0,
                                 QString(), 1.0, 2) },
            {}, false);
    // The group has to exist before the guests, since each of them is added with a pointer to it.
    MNGroup *family = plan.group(QStringLiteral("Smith family"));
    // The remainder alternates the meals: Guest0 and Guest2 get Beef, Guest1 and Guest3 get Fish,
    // so a dialog that lists meals has more than one to show.
    for (int i = 0; i < 4; ++i) {
        plan.guest(QStringLiteral("Guest%1").arg(i), QStringLiteral("Smith"))
                .meal(i % 2 ? QStringLiteral("Fish") : QStringLiteral("Beef"))
                .group(family)
                .add();
    }
    // Walks the shape codes by number, so it relies on Circular and HalfSerpentine being the two
    // ends of the range. The data rows of dialogsFitAtMinimumSize() use the same loop and the same
    // gap; keep the two in step, or an edit row asks for a shape the plan does not hold.
    for (int shape = MNTable::Circular; shape <= MNTable::HalfSerpentine; ++shape) {
        if (shape >= MNTable::OldHead && shape <= MNTable::OldHeadLast)
            continue; // codes only old plan files hold
        // The shape code also sets the place: tables stand 200 apart in x on the line y = 300, and
        // the skipped codes leave a gap there.
        plan.table(QStringLiteral("Table %1").arg(shape))
                .shape(shape)
                .seats(3, 2, 2, 1)
                .at(200.0 * shape, 300)
                .add();
    }
}

// Returns the first table with the shape, in document order. The makers call it when they run, not
// when the rows are built, because only then is there a filled plan to search.
MNTable *tableOfShape(MNDocument *document, int shape)
{
    for (MNTable *table : document->tables()) {
        if (table->shape() == shape)
            return table;
    }
    // Not reached for the shapes asked for in this file's rows, as fillPlan() adds a table for
    // each of them first.
    return nullptr;
}

} // namespace

// Lets a std::function be stored in a test data column and fetched again, which goes through Qt's
// meta types. The macro must stand at global scope, hence after the anonymous namespace has ended.
Q_DECLARE_METATYPE(WindowMaker)

class tst_LayoutCommands : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and, for functions with data, before each row.
    void init();
    void cleanup();

    void insertsOpenTheirDialogs();
    void insertTextIsOneUndoStep();
    void editorsOnlyForObjectsOfThePlan();
    void otherDialogsGetPickerAndSections();
    void layoutTablesIsOneUndoStep();
    void cancelledLayoutRestoresTableOrder();
    // Qt Test pairs this with the test of the same name without "_data"; renaming one without the
    // other cuts the test off from its rows.
    void tableOrderInsideTheLayout_data();
    void tableOrderInsideTheLayout();
    void dialogsFitAtMinimumSize_data();
    void dialogsFitAtMinimumSize();

private:
    QString undoText() const;
    QList<MNTable *> addTables(int count);

    // Owns the test's surroundings. The two raw pointers below are taken from it and are of use
    // only while it lives.
    std::unique_ptr<MNShellFixture> m_fixture;
    MNMainWinImpl *m_window = nullptr;
    MNDocument *m_document = nullptr;
};

// A new fixture for each test and each row keeps undo steps, tables and the saved state of one
// from reaching the next.
void tst_LayoutCommands::init()
{
    m_fixture = std::make_unique<MNShellFixture>();
    m_window = m_fixture->window();
    m_document = m_fixture->document();
}

void tst_LayoutCommands::cleanup()
{
    // After this m_window and m_document point to nothing usable until the next init() sets them
    // again.
    m_fixture.reset();
}

// The action's caption tells the state of the history: "&Undo" alone means there is no step,
// otherwise the name of the newest step follows, as in "&Undo Layout tables".
QString tst_LayoutCommands::undoText() const
{
    return m_window->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->text();
}

// Each dialog is cancelled as soon as its title is noted. The handler is set before the insert
// call, because that call does not return until its modal dialog has closed.
void tst_LayoutCommands::insertsOpenTheirDialogs()
{
    QString title;
    // Takes a plain QDialog so that one handler serves all three dialog classes. The three titles
    // differ, so a title left over from the dialog before would fail the next comparison.
    const auto record = [&title](QDialog *dialog) {
        title = dialog->windowTitle();
        dialog->reject();
    };
    onModalDialog<MNShapeDlgImpl>(this, record);
    // True is expected although the dialog was cancelled: the result does not tell whether a shape
    // was added.
    QVERIFY(m_window->insertNewShape());
    // "[*]" is Qt's placeholder for the modified mark; windowTitle() returns it unreplaced.
    QCOMPARE(title, QStringLiteral("Insert Shape[*]"));
    onModalDialog<MNTextDlgImpl>(this, record);
    QVERIFY(m_window->insertNewText());
    QCOMPARE(title, QStringLiteral("Insert Text[*]"));
    onModalDialog<MNImageDlgImpl>(this, record);
    QVERIFY(m_window->insertNewImage());
    QCOMPARE(title, QStringLiteral("Insert Image[*]"));
    // Checked once, after all three cancelled inserts: none of them may leave a step.
    QCOMPARE(undoText(), QStringLiteral("&Undo"));
}

// Goes through the real dialog and then undoes: the text count runs 0, 1, 0, which shows that a
// single undo takes back all that the insert did.
void tst_LayoutCommands::insertTextIsOneUndoStep()
{
    onModalDialog<MNTextDlgImpl>(this, [](MNTextDlgImpl *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("m_textEdit"))
                ->setText(QStringLiteral("Dance floor"));
        // The insert dialog confirms with "Add", while the property dialog of an existing object
        // does so with "OK".
        clickButton(dialog, QStringLiteral("Add"));
    });
    QVERIFY(m_window->insertNewText());
    QCOMPARE(m_document->textCount(), 1);
    QCOMPARE(undoText(), QStringLiteral("&Undo New floor plan text"));
    m_window->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->trigger();
    QCOMPARE(m_document->textCount(), 0);
}

void tst_LayoutCommands::editorsOnlyForObjectsOfThePlan()
{
    // A second document, so that the shape is a valid object which merely belongs to another plan.
    // Null is tried as well, through the text and image editors.
    MNDocument other;
    MNShape *foreign =
            other.addShape(newObjectId(), MNShape::Circle, QString(), QPointF(), 1, QString(), 1, 1,
                           0, QFont(), Qt::black, MNGradient(QColor(Qt::white)), Qt::black);
    // No dialog handler is set for these three calls: the refusal has to come before a dialog
    // opens, as nothing here would close one.
    QVERIFY(!m_window->editShape(foreign));
    QVERIFY(!m_window->editText(nullptr));
    QVERIFY(!m_window->editImage(nullptr));

    // This goes straight to the document and not through the window's insert command, so no dialog
    // is involved.
    MNShape *shape = m_document->addShape(newObjectId(), MNShape::Circle, QStringLiteral("Bar"),
                                          QPointF(), 1, QString(), 1, 1, 0, QFont(), Qt::black,
                                          MNGradient(QColor(Qt::white)), Qt::black);
    // The plan as built is the one opened: no step of its own.
    m_window->resetHistory();
    QString title;
    onModalDialog<MNShapeDlgImpl>(this, [&title](MNShapeDlgImpl *dialog) {
        title = dialog->windowTitle();
        clickButton(dialog, QStringLiteral("OK"));
    });
    // The editor reports true because it opened on an object of the plan, even though OK changes
    // nothing this time.
    QVERIFY(m_window->editShape(shape));
    QCOMPARE(title, QStringLiteral("Shape Properties[*]"));
    // OK with nothing changed is no step.
    QCOMPARE(undoText(), QStringLiteral("&Undo"));

    // The same shape again, now with a real change: only the new name makes the difference between
    // no step and "Edit shape".
    onModalDialog<MNShapeDlgImpl>(this, [](MNShapeDlgImpl *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("m_nameEdit"))
                ->setText(QStringLiteral("Stage"));
        clickButton(dialog, QStringLiteral("OK"));
    });
    QVERIFY(m_window->editShape(shape));
    QCOMPARE(shape->name(), QStringLiteral("Stage"));
    QCOMPARE(undoText(), QStringLiteral("&Undo Edit shape"));
}

void tst_LayoutCommands::otherDialogsGetPickerAndSections()
{
    // Stands in for another dialog that asks for a picker. The picker becomes its child and is
    // destroyed with it at the end of the function, so the test does not delete it.
    QWidget parent;
    MNFillPicker *picker = m_window->createFillPicker(&parent);
    QVERIFY(picker);
    QCOMPARE(picker->parent(), &parent);
    QVERIFY(m_window->hasTextureDialog());
    QVERIFY(m_window->hasTableSectionsDialog());
}

// Adds round tables named "1", "2" and so on directly to the document, without a dialog. They
// stand in rows of three, 300 apart, from (200, 200): table "3" (i = 2) is at (800, 200) and table
// "4" (i = 3) at (200, 500). Other tests compare with 200 and 500, so these numbers must not
// change alone.
QList<MNTable *> tst_LayoutCommands::addTables(int count)
{
    QList<MNTable *> tables;
    for (int i = 0; i < count; ++i)
        tables << m_document->addTable(
                newObjectId(), MNTable::Circular, QString::number(i + 1), 4, 0, 0, 0, {},
                QPointF(200 + 300 * (i % 3), 200 + 300 * (i / 3)), m_document->takeNextZOrder(),
                QString(), false, true, 0.0, 0.0, 0, false, QStringList(), 1, true, false, true,
                MNGradient(), 0, 0);
    return tables;
}

void tst_LayoutCommands::layoutTablesIsOneUndoStep()
{
    // Six tables fill two rows of three, enough for the second row to show in which direction it
    // is filled.
    const QList<MNTable *> tables = addTables(6);
    // A single table gives nothing to lay out, so the call is refused. No handler is set, so this
    // must happen before the dialog opens.
    QVERIFY(!m_window->layoutTables({ tables.first() }));
    // Kept as a value, (500, 200), since the layout moves the table itself.
    const QPointF before = tables.at(1)->position();
    onModalDialog<MNTableLayoutDialogImpl>(this, [](MNTableLayoutDialogImpl *dialog) {
        // Entry 1 is the snake order that the position checks below rely on: the second row runs
        // back from right to left.
        dialog->findChild<QComboBox *>(QStringLiteral("m_orderFromSequenceComboBox"))
                ->setCurrentIndex(1);
        clickButton(dialog, QStringLiteral("OK"));
    });
    QVERIFY(m_window->layoutTables(tables));
    QCOMPARE(undoText(), QStringLiteral("&Undo Layout tables"));
    // Snake: the fourth table stands under the third.
    QCOMPARE(tables.at(3)->position().x(), tables.at(2)->position().x());
    // Scene y grows downwards, so "under" means the larger y. Before the layout the fourth table
    // stood below the first, at x = 200, while the third was at 800; the equal x above can
    // therefore only come from the layout.
    QVERIFY(tables.at(3)->position().y() > tables.at(2)->position().y());
    // The floor plan shows them there.
    const MNFloorPlanGraphicsScene *scene =
            m_window->getTopPane()->getFloorPlanView()->floorPlanScene();
    // Compares each item on the scene with its table, so a layout that changed the document
    // without moving the items would be noticed.
    for (MNTable *table : tables)
        QCOMPARE(scene->findTableItem(table)->pos(), table->position());
    m_window->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->trigger();
    // The table is looked up in the document again and not through the list made before the undo.
    QCOMPARE(m_document->tables().at(1)->position(), before);
}

void tst_LayoutCommands::cancelledLayoutRestoresTableOrder()
{
    // These three pointers, in this order, are what the document has to list again after Cancel.
    const QList<MNTable *> tables = addTables(3);
    m_window->resetHistory();
    // Cancelled without a change: no step to undo.
    onModalDialog<MNTableLayoutDialogImpl>(
            this, [](MNTableLayoutDialogImpl *dialog) { dialog->reject(); });
    QVERIFY(m_window->layoutTables(tables));
    QCOMPARE(undoText(), QStringLiteral("&Undo"));
    // Compares pointers, so both the order and the very table objects must be the same as before.
    QCOMPARE(m_document->tables(), tables);
}

// Each row says how often the order is changed inside the layout dialog and how that dialog is
// then closed.
void tst_LayoutCommands::tableOrderInsideTheLayout_data()
{
    QTest::addColumn<int>("reorders"); // times "Table Order..." moves the first table last
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK after Table Order") << 1 << true;
    QTest::newRow("Cancel after Table Order") << 1 << false;
    // Moving the first table last turns 1, 2, 3 into 2, 3, 1 and then into 3, 1, 2. Cancel has to
    // return to the order from before the dialog, not just to the one before the last change.
    QTest::newRow("Cancel after Table Order twice") << 2 << false;
}

// "Table Order..." inside Layout tables, through the real table order
// window: after OK the layout, with the order chosen in it, is the newest
// step and its undo takes both back; after Cancel the order is back, the
// plan as saved, and no step is left that would undo nothing.
void tst_LayoutCommands::tableOrderInsideTheLayout()
{
    QFETCH(int, reorders);
    QFETCH(bool, ok);
    // Three tables make one row at x = 200, 500 and 800; these are the places that Cancel and undo
    // must bring back.
    const QList<MNTable *> tables = addTables(3);
    // A step taken before, which must stay.
    onModalDialog<MNTextDlgImpl>(this, [](MNTextDlgImpl *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("m_textEdit"))
                ->setText(QStringLiteral("Stage"));
        clickButton(dialog, QStringLiteral("Add"));
    });
    QVERIFY(m_window->insertNewText());
    QCOMPARE(undoText(), QStringLiteral("&Undo New floor plan text"));
    // Comes after the text step and before the layout, so that needsSaving() later tells whether
    // the plan is back at exactly this state.
    markPlanSaved(m_document);
    // Reads the document each time it is called, so the same helper shows the order after the
    // layout and again after the undo.
    const auto names = [this] {
        QStringList shown;
        for (const MNTable *table : m_document->tables())
            shown << table->name();
        return shown;
    };
    // Looks a table up by name because its place in the list changes with the order.
    const auto xOf = [this](const QString &name) {
        for (const MNTable *table : m_document->tables()) {
            if (table->name() == name)
                return table->position().x();
        }
        // No table here stands at a negative x, so an unknown name cannot pass for the expected
        // 200 or 500.
        return -1.0;
    };

    // Runs while the layout dialog is open. The table order window opens on top of it, so two
    // modal dialogs are nested here, each with its own handler.
    const auto runLayout = [this, reorders, ok](MNTableLayoutDialogImpl *dialog) {
        for (int i = 0; i < reorders; ++i) {
            // Set again in each round and before the click below, because click() returns only
            // when the table order window has closed.
            onModalDialog<MNTableOrderImpl>(this, [](MNTableOrderImpl *order) {
                // Row 0 is whichever table is first at that moment, so a second round moves
                // another table: first "1", then "2".
                order->findChild<QListWidget *>(QStringLiteral("m_listWidget"))->setCurrentRow(0);
                order->findChild<QAbstractButton *>(QStringLiteral("m_bottomButton"))->click();
                clickButton(order, QStringLiteral("OK"));
            });
            dialog->findChild<QPushButton *>(QStringLiteral("m_tableOrderButton"))->click();
        }
        if (ok) {
            clickButton(dialog, QStringLiteral("OK"));
            return;
        }
        // Discard the changed layout.
        setConfigurableWarningTestHook([](MNConfigurableWarningDlgImpl &) { return 0; });
        // Cancelling a changed layout asks for confirmation; the hook set above answers it with 0,
        // so the test does not wait for a user.
        dialog->reject();
        // The hook is global and would answer warnings in later tests too, so it is taken away as
        // soon as the dialog has been rejected.
        setConfigurableWarningTestHook(nullptr);
    };
    onModalDialog<MNTableLayoutDialogImpl>(this, runLayout);
    // The result is true for OK and for Cancel alike; what differs is checked below.
    QVERIFY(m_window->layoutTables(tables));
    QAction *undo = m_window->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    QAction *redo = m_window->findChild<QAction *>(QStringLiteral("m_editRedoAction"));
    // Holds for both endings. After Cancel it also shows that the discarded layout was not merely
    // undone, which would have left it to redo.
    QVERIFY(!redo->isEnabled());
    if (!ok) {
        // The order is back to that of addTables(), even after two changes.
        QCOMPARE(names(), QStringList({ "1", "2", "3" }));
        QCOMPARE(xOf(QStringLiteral("1")), 200.0);
        // The saved mark was set before the layout, so a cancelled one must not leave the plan
        // looking changed.
        QVERIFY(!m_document->needsSaving());
        QCOMPARE(undoText(), QStringLiteral("&Undo New floor plan text"));
        return;
    }
    // Laid out in the new order: 2, 3, 1 from the left.
    QCOMPARE(names(), QStringList({ "2", "3", "1" }));
    // Only the sequence from left to right is checked, not exact places, so the dialog's spacing
    // may change.
    QVERIFY(xOf(QStringLiteral("2")) < xOf(QStringLiteral("3")));
    QVERIFY(xOf(QStringLiteral("3")) < xOf(QStringLiteral("1")));
    QCOMPARE(undoText(), QStringLiteral("&Undo Layout tables"));
    // The order chosen inside is part of the layout's one step: undone with it.
    undo->trigger();
    // One trigger has to restore both the order and the places; a separate step for the order
    // would still show 2, 3, 1 here.
    QCOMPARE(names(), QStringList({ "1", "2", "3" }));
    QCOMPARE(xOf(QStringLiteral("1")), 200.0);
    QCOMPARE(xOf(QStringLiteral("2")), 500.0);
    QCOMPARE(undoText(), QStringLiteral("&Undo New floor plan text"));
    // The undo returns to the state marked as saved, so the document counts as unchanged again.
    // The text step from before that mark stays undoable.
    QVERIFY(!m_document->needsSaving());
}

// The rows hold functions that make a window, not windows. Qt Test builds this table before init()
// runs for a row, so there is no main window or document yet; the test passes them in later.
void tst_LayoutCommands::dialogsFitAtMinimumSize_data()
{
    QTest::addColumn<WindowMaker>("make");
    // The lambdas capture this by value, as they run after this function has returned.
    const MNGradient grey(QColor(Qt::gray));

    for (int shape = MNTable::Circular; shape <= MNTable::HalfSerpentine; ++shape) {
        if (shape >= MNTable::OldHead && shape <= MNTable::OldHeadLast)
            continue;
        const QString name = MNTable::shapeName(shape, true);
        // The name is a temporary string; newRow() copies it, so it need not outlive the
        // statement.
        QTest::newRow(qPrintable(QStringLiteral("insert %1 table").arg(name)))
                << WindowMaker([shape, grey](QWidget *parent, MNDocument *document) {
                       return new MNTableDlgImpl(parent, document, shape, grey);
                   });
        // Unlike the insert row, this hands over an existing table, found only when the maker runs
        // and the plan is filled.
        QTest::newRow(qPrintable(QStringLiteral("edit %1 table").arg(name)))
                << WindowMaker([shape, grey](QWidget *parent, MNDocument *document) {
                       return new MNTableDlgImpl(parent, document, tableOfShape(document, shape),
                                                 grey);
                   });
    }
    // Each shape is tried with both the seats and the size dialog. The casts make the list one of
    // plain int, which tableOfShape() and shapeName() are given elsewhere too.
    for (int shape : { int(MNTable::Circular), int(MNTable::Custom) }) {
        const QString name = MNTable::shapeName(shape, true);
        QTest::newRow(qPrintable(QStringLiteral("%1 table seats").arg(name)))
                << WindowMaker([shape](QWidget *parent, MNDocument *document) {
                       return new MNEditTableSeatsDlgImpl(parent, document,
                                                          { tableOfShape(document, shape) });
                   });
        QTest::newRow(qPrintable(QStringLiteral("%1 table size").arg(name)))
                << WindowMaker([shape](QWidget *parent, MNDocument *document) {
                       return new MNEditTableSizeDlgImpl(parent, document,
                                                         { tableOfShape(document, shape) });
                   });
    }
    QTest::newRow("colour of one table")
            << WindowMaker([grey](QWidget *parent, MNDocument *document) {
                   return new MNEditTableColourDlgImpl(parent, document, { document->tableAt(0) },
                                                       grey);
               });
    QTest::newRow("table order") << WindowMaker([](QWidget *parent, MNDocument *document) {
        return new MNTableOrderImpl(parent, document);
    });
    QTest::newRow("rename tables") << WindowMaker([](QWidget *parent, MNDocument *) {
        return new MNRenameTablesDlgImpl(parent);
    });

    // Static because the dialog gets a pointer to the list long after this function has returned.
    // For the same reason the lambda needs no capture for it.
    static QList<MNSection> sections = { MNSection(MNSection::defaultName(0), 10, 0, 0),
                                         MNSection(MNSection::defaultName(1), 1, 5, 5) };
    QTest::newRow("E-shaped sections") << WindowMaker([](QWidget *parent, MNDocument *document) {
        return new MNEShapedTableDlgImpl(parent, document, &sections, 0);
    });
    QTest::newRow("insert shape") << WindowMaker([](QWidget *parent, MNDocument *document) {
        return new MNShapeDlgImpl(parent, document);
    });
    QTest::newRow("insert text") << WindowMaker([](QWidget *parent, MNDocument *document) {
        return new MNTextDlgImpl(parent, document);
    });
    QTest::newRow("insert picture") << WindowMaker([](QWidget *parent, MNDocument *document) {
        return new MNImageDlgImpl(parent, document);
    });
    QTest::newRow("texture") << WindowMaker([grey](QWidget *parent, MNDocument *document) {
        return new MNTextureDlgImpl(parent, document, grey);
    });
    QTest::newRow("lay out tables") << WindowMaker([](QWidget *parent, MNDocument *document) {
        return new MNTableLayoutDialogImpl(parent, document, { 0, 1, 2 });
    });
    // The numbers are the magnifier's diameter, 200, and its level, 2.0.
    QTest::newRow("magnifier") << WindowMaker([](QWidget *parent, MNDocument *) {
        return new MNMagnificationDlgImpl(parent, 200, 2.0);
    });
    QTest::newRow("background sizing") << WindowMaker([](QWidget *parent, MNDocument *) {
        return new MNBackgroundImageSizingDlgImpl(parent, 0);
    });

    QTest::newRow("insert guest") << WindowMaker([](QWidget *parent, MNDocument *document) {
        return new MNGuestDlgImpl(parent, document);
    });
    // The guest passed here is what sets this row apart from the insert one; it is the first that
    // fillPlan() added.
    QTest::newRow("edit guest") << WindowMaker([](QWidget *parent, MNDocument *document) {
        return new MNGuestDlgImpl(parent, document, document->guestList().first());
    });
    const QList<QPair<const char *, int>> kinds = {
        { "insert couple", MNGuestFamilyDlgImpl::Couple },
        { "insert family", MNGuestFamilyDlgImpl::Family },
        { "insert friends", MNGuestFamilyDlgImpl::Friends }
    };
    for (const auto &[row, kind] : kinds) {
        // The initialised capture copies the value out of the structured binding, which C++17 does
        // not let a lambda capture by its plain name.
        QTest::newRow(row) << WindowMaker([kind = kind](QWidget *parent, MNDocument *document) {
            return new MNGuestFamilyDlgImpl(parent, document, kind);
        });
    }
    // The guest property dialog shows one editor of six kinds.
    const QList<QPair<const char *, int>> properties = {
        { "meal property", MNGuestProperty::MealId },
        { "title property", MNGuestProperty::TitleId },
        { "RSVP property", MNGuestProperty::RsvpId },
        { "notes property", MNGuestProperty::NotesId },
        { "first name property", MNGuestProperty::FirstNameId },
        { "VIP property", MNGuestProperty::VipId },
        { "Selection property", 0 },
        { "Number property", 1 },
        { "Currency property", 2 }
    };
    // The first six entries are built-in properties; 0, 1 and 2 are the custom fields of
    // fillPlan(), in the order they are set there.
    for (const auto &[row, property] : properties) {
        QTest::newRow(row)
                << WindowMaker([property = property](QWidget *parent, MNDocument *document) {
                       return new MNMultiEditGuestPropertiesDlgImpl(parent, document,
                                                                    document->guestList(),
                                                                    property);
                   });
    }
    QTest::newRow("change group") << WindowMaker([](QWidget *parent, MNDocument *document) {
        return new MNChangeGroupDlgImpl(parent, document, document->guestList());
    });
    QTest::newRow("custom fields") << WindowMaker([](QWidget *parent, MNDocument *document) {
        return new MNCustomFieldsDlgImpl(parent, document, true);
    });
    QTest::newRow("replace") << WindowMaker([](QWidget *parent, MNDocument *document) {
        return new MNReplaceDlgImpl(parent, document);
    });
    QTest::newRow("sort guests") << WindowMaker([](QWidget *parent, MNDocument *document) {
        return new MNSortGuestsDlgImpl(
                parent, document,
                { QStringLiteral("First"), QStringLiteral("Last"), QStringLiteral("Group") },
                { { 0, 0 }, { 1, 1 } });
    });
    QTest::newRow("event information") << WindowMaker([](QWidget *parent, MNDocument *document) {
        return new MNInfoDlgImpl(parent, document);
    });
    QTest::newRow("numbers and budget") << WindowMaker([](QWidget *parent, MNDocument *document) {
        return new MNNumbersAndBudgetDlgImpl(parent, document);
    });

    QTest::newRow("assign progress") << WindowMaker([](QWidget *parent, MNDocument *document) {
        return new MNAutoLayoutProgressDlgImpl(parent, document);
    });
    QTest::newRow("several seatings") << WindowMaker([](QWidget *parent, MNDocument *document) {
        return new MNMultiSeatingDlgImpl(parent, document);
    });
    QTest::newRow("shuffle") << WindowMaker([](QWidget *parent, MNDocument *document) {
        return new MNShuffleDlgImpl(parent, document, document->guestList());
    });
    QTest::newRow("find plans") << WindowMaker([](QWidget *parent, MNDocument *) {
        return new MNFindPlansDlgImpl(parent, false, QDir::homePath());
    });
    // The path is only text for the list to show; the test creates no such plan.
    QTest::newRow("recent plans") << WindowMaker([](QWidget *parent, MNDocument *) {
        return new MNRecentlyOpenedDlgImpl(
                parent, { QDir::home().filePath(QStringLiteral("Summer party.mn")) }, QString());
    });
}

void tst_LayoutCommands::dialogsFitAtMinimumSize()
{
    QFETCH(WindowMaker, make);
    // Must come before make(): several makers take the first guest or table, or look for a table
    // by shape.
    fillPlan(*m_document);
    // The window is a child of m_window but is deleted here, before cleanup() ends the fixture. A
    // child that is deleted first leaves its parent's list, so it is not deleted twice.
    std::unique_ptr<QWidget> window(make(m_window, m_document));
    // As on a large screen: the test screen's size must not decide.
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Asks for less than any window can have; Qt raises the size to the window's minimum, which is
    // the size under test.
    window->resize(1, 1);
    window->show();
    QCoreApplication::processEvents();
    // Repeated because showing the window applies styles and runs its layout, which can change the
    // minimum. The events are then handled so that the final geometry is in place before it is
    // measured.
    window->resize(1, 1);
    QCoreApplication::processEvents();
    // Compared with an empty list rather than by count, so that a failure names a widget that is
    // cut off.
    QCOMPARE(MNDialogFit::clippedWidgets(window.get()), QStringList());
    // The window manager shows the title beside its own icon and buttons.
    if (auto *dialog = qobject_cast<MNDialog *>(window.get()))
        QVERIFY2(dialog->width() >= dialog->titleBarWidth(), qPrintable(dialog->windowTitle()));
}

MN_TEST_MAIN(tst_LayoutCommands)
#include "tst_layoutcommands.moc"
