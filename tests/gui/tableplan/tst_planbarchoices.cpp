// What the Floor Plan and Table Plan bars remember stays on its object: the
// custom field the guest labels show, the field that colours the seats, the
// legend's field columns, the table shown and the table the arrow points to
// follow their field or table through Edit > Custom Fields, the Tables pane's
// Up and Down, deletions of others, Undo, Redo, an import and a save and
// re-open; only when the object itself is gone does the bar fall back.
#include "mnconfigurablewarningdlgimpl.h"
#include "mntestsupport.h"
#include "mncustomfieldsdlgimpl.h"
#include "mncustomfieldstable.h"
#include "mncustomvizbuttonswidget.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplangraphicsviewfilterimpl.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnimportchoicedlgimpl.h"
#include "mnimportdatadlgimpl.h"
#include "mnkorvelgraphicsscene.h"
#include "mnkorvelgraphicsview.h"
#include "mnkorvelgraphicsviewfilterimpl.h"
#include "mnlegendgraphicsitem.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnmodaldialog.h"
#include "mnpanetabs.h"
#include "mnplanbuilder.h"
#include "mnschematicitems.h"
#include "mnschematiclistview.h"
#include "mnschematicviewfilterimpl.h"
#include "mnseatgraphicsitem.h"
#include "mnshellfixture.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mntestmain.h"
#include "mnusersettings.h"
#include "ui_mnkorvelviewfilter.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Ann and Bob sit at T1, Cy at T2, Dee at T3; every table has six seats.
// Of the fields, Diet and Side can colour seats.
void pbBuildPlan(MNDocument &doc)
{
    // The last number of each field is its position. Beta at 1 and Side at 3, the fields the tests
    // choose, each have a neighbour on both sides, so they can be moved either way and have a
    // field before them to delete.
    doc.setCustomFields(
            { MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Alpha"), {}, QVariant(),
                                 QString(), 1.0, 0),
              MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Beta"), {}, QVariant(),
                                 QString(), 1.0, 1),
              MNCustomGuestField(MNGuestProperty::YesNo, QStringLiteral("Diet"), {}, QVariant(),
                                 QString(), 1.0, 2),
              MNCustomGuestField(MNGuestProperty::Selection, QStringLiteral("Side"),
                                 { QStringLiteral("Bride"), QStringLiteral("Groom") }, QVariant(0),
                                 QString(), 1.0, 3),
              MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Gamma"), {}, QVariant(),
                                 QString(), 1.0, 4) },
            {}, false);
    // Read back from the document, so that the guests' values are set through the fields as it
    // holds them.
    const QList<MNCustomGuestField> fields = doc.customFields();
    MNPlanBuilder plan(doc);
    QList<MNTable *> tables;
    // Loop values 1 to 3 give T1 to T3 the list indices 0 to 2, at x = 1100, 1800 and 2500.
    for (int i = 1; i <= 3; ++i)
        tables << plan.table(QStringLiteral("T%1").arg(i), 6)
                          .id(QStringLiteral("table-%1").arg(i))
                          .at(400 + 700 * i, 500)
                          .add();
    // The table and seat numbers count from 0, and side is a position in the field's list, Bride
    // being 0 and Groom 1. Seats 2 to 5 of every table stay empty, which the seat edits further
    // down rely on.
    const struct
    {
        const char *first;
        const char *last;
        const char *alpha;
        const char *beta;
        bool diet;
        int side;
        int table;
        int seat;
    } rows[] = { { "Ann", "Lee", "a1", "b1", true, 1, 0, 0 },
                 { "Bob", "Ray", "a2", "b2", false, 0, 0, 1 },
                 { "Cy", "Dee", "a3", "b3", true, 0, 1, 0 },
                 { "Dee", "Orr", "a4", "b4", false, 1, 2, 0 } };
    for (const auto &row : rows) {
        MNGuest *guest = plan.guest(QLatin1String(row.first), QLatin1String(row.last))
                                 .customValue(fields.at(0), QLatin1String(row.alpha))
                                 .customValue(fields.at(1), QLatin1String(row.beta))
                                 .customValue(fields.at(2), row.diet)
                                 .customValue(fields.at(3), row.side)
                                 .customValue(fields.at(4), QStringLiteral("g"))
                                 .add();
        doc.assignGuest(guest, tables.at(row.table), row.seat, false, false);
    }
    doc.rescore();
    // Marked as saved only after the last change, so that building the plan does not itself count
    // as unsaved work; the refresh then lets the window take in the finished plan.
    markPlanSaved(&doc);
    emit doc.eventRefresh();
}

} // namespace

// Each row makes a choice on a bar's own control, checks that it took effect, changes the fields
// or tables the way a user would, and compares what the bar shows with what the scene holds. Both
// sides go into one string, so a bar and a picture that disagree fail the row.
class tst_PlanBarChoices : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fieldChoicesFollowTheirField_data();
    void fieldChoicesFollowTheirField();
    void tableChoicesFollowTheirTable_data();
    void tableChoicesFollowTheirTable();

private:
    MNMainWinImpl *window() { return m_shell->window(); }
    MNDocument *document() { return m_shell->document(); }
    MNTopTab *top() { return window()->getTopPane(); }
    // Finds the action by its object name. A wrong name gives null, which the callers use
    // unchecked, so the names here must match the window's.
    QAction *action(const char *name) { return window()->findChild<QAction *>(name); }
    MNGuest *guest(const QString &first) const;
    MNKorvelGraphicsScene *tablePlan() { return top()->getKorvelView()->korvelScene(); }
    Ui::MNKorvelViewFilter *tableBar() { return top()->getKorvelFilter()->form(); }

    // Edit > Custom Fields, the dialog worked by act, then OK.
    void editFields(const std::function<void(MNCustomFieldsDlgImpl *)> &act);
    // The change of a row, done the way the user does it.
    void changeFields(const QString &change, const QString &field, const QString &renamed);
    void changeTables(const QString &change);
    void undoRedoOrReopen(const QString &change);
    void importAlpha();
    // Selects the item in the Floor Plan and runs the Edit menu's command.
    void editOnFloorPlan(QGraphicsItem *item, const char *command);
    // The choice made on the bar's own control, and what the bar and its
    // picture show of it.
    void choose(const QString &choice, const QString &field);
    QString shown(const QString &choice);

    // Made anew by init() for each row; the helpers above ask it for the window and the document
    // at every call and keep no pointers of their own.
    std::unique_ptr<MNShellFixture> m_shell;
};

// The window is shown and the task chosen before the plan is built, so the panes are there when
// the refresh at the end of pbBuildPlan() comes. If the window is not exposed, Qt Test does not go
// on to the test function.
void tst_PlanBarChoices::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    window()->resize(1600, 1000);
    window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    // The task that shows the plan's panes.
    action("m_assignSeatsTaskAction")->trigger();
    pbBuildPlan(*document());
    // Edit > Delete's question is answered Yes.
    setConfigurableWarningTestHook([](MNConfigurableWarningDlgImpl &) { return 0; });
}

// The hooks are set outside the fixture and would live on into the next test, so they are cleared
// before it goes; the file chooser's hook holds a path in the fixture's home.
void tst_PlanBarChoices::cleanup()
{
    setConfigurableWarningTestHook(nullptr);
    MNImportDataDlgImpl::setFileChooserTestHook(nullptr);
    m_shell.reset();
}

// Compares first names only, which are unique in this plan: "Dee" is the guest at T3, not Cy,
// whose last name it is. Searches the document at each call, so after an Undo or a re-open the
// guest returned is one the plan now holds; null if there is none.
MNGuest *tst_PlanBarChoices::guest(const QString &first) const
{
    for (MNGuest *one : m_shell->document()->guestList()) {
        if (one->firstName() == first)
            return one;
    }
    return nullptr;
}

void tst_PlanBarChoices::editFields(const std::function<void(MNCustomFieldsDlgImpl *)> &act)
{
    QObject context;
    bool ran = false;
    // Registered before the action is triggered, because the dialog has to be worked while the
    // trigger is still running. The handler refers to the local variables, so it must do its work
    // before this function returns.
    onModalDialog<MNCustomFieldsDlgImpl>(&context, [&](MNCustomFieldsDlgImpl *dialog) {
        ran = true;
        act(dialog);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    action("m_editCustomFieldsAction")->trigger();
    // Without this a dialog that never opened would go unnoticed: the plan would be unchanged, and
    // the rows that expect the choice to be kept would pass.
    QVERIFY(ran);
}

void tst_PlanBarChoices::changeFields(const QString &change, const QString &field,
                                      const QString &renamed)
{
    // The dialog's row for a field name, -1 if there is none.
    const auto rowOf = [](MNCustomFieldsTable *table, const QString &name) {
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->fieldName(row) == name)
                return row;
        }
        return -1;
    };
    // Clears first, so the buttons act on this one row and not on rows selected before.
    const auto select = [](MNCustomFieldsTable *table, int row) {
        table->clearSelection();
        table->selectRow(row);
    };
    const auto button = [](MNCustomFieldsDlgImpl *dialog, const char *name) {
        return dialog->findChild<QToolButton *>(QLatin1String(name));
    };
    editFields([&](MNCustomFieldsDlgImpl *dialog) {
        MNCustomFieldsTable *table = dialog->table();
        const int row = rowOf(table, field);
        // Takes "Up" alone and with a suffix such as "Up, Undo"; what follows the comma is left to
        // undoRedoOrReopen().
        if (change == QLatin1String("Up") || change.startsWith(QLatin1String("Up,"))) {
            select(table, row);
            button(dialog, "m_upButton")->click();
        } else if (change == QLatin1String("Down")) {
            select(table, row);
            button(dialog, "m_downButton")->click();
        } else if (change.startsWith(QLatin1String("delete the field before"))) {
            // For Beta at row 1 this deletes Alpha, for Side at row 3 it deletes Diet. The chosen
            // field moves up by one, so a choice remembered by position would now mean its
            // neighbour.
            select(table, row - 1);
            button(dialog, "m_deleteButton")->click();
            if (change.endsWith(QLatin1String("and add one"))) {
                // The new field goes to the end and brings the number back to five. Beta has moved
                // from 1 to 0 although the count is unchanged, so comparing counts could not
                // reveal the shift.
                button(dialog, "m_addButton")->click();
                table->item(table->rowCount() - 1, 1)->setText(QStringLiteral("Extra"));
            }
        } else if (change == QLatin1String("rename")) {
            // Column 1 of the table holds the field's name.
            table->item(row, 1)->setText(renamed);
        } else if (change == QLatin1String("delete it")) {
            select(table, row);
            button(dialog, "m_deleteButton")->click();
        }
    });
}

// Imports one guest who is already in the plan, with a new value for Alpha. The chosen fields,
// Beta and Side, are not in the file, so their labels and colours have to come out as before.
void tst_PlanBarChoices::importAlpha()
{
    const QString path = QDir(m_shell->homePath()).filePath(QStringLiteral("alpha.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Name,Alpha\nAnn Lee,a9\n");
    // Closed before the import starts, so that the whole text is on disk when it is read.
    file.close();
    QObject context;
    // Stands in for the file dialog and answers with the path just written. This and the two
    // dialog handlers are in place before the action is triggered, since the import goes through
    // them during that one call.
    MNImportDataDlgImpl::setFileChooserTestHook(
            [path](QWidget *, const QString &) { return path; });
    onModalDialog<MNImportChoiceDlgImpl>(&context,
                                         [](MNImportChoiceDlgImpl *choice) { choice->accept(); });
    bool ran = false;
    onModalDialog<MNImportDataDlgImpl>(&context, [&ran](MNImportDataDlgImpl *wizard) {
        // Matches the file's columns by position: its "Name" goes to the full name, its "Alpha" to
        // the custom field of that name.
        const QStringList columns = { QStringLiteral("Full name(s)"), QStringLiteral("Alpha") };
        for (int column = 0; column < columns.size(); ++column) {
            QComboBox *combo = wizard->fieldCombo(column);
            combo->setCurrentIndex(combo->findText(columns.at(column)));
        }
        wizard->findChild<QPushButton *>(QStringLiteral("m_nextButton"))->click();
        wizard->findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"))
                ->button(QDialogButtonBox::Ok)
                ->click();
        ran = true;
    });
    userSettings()->setImportExistingReimportedMerge(0);
    m_shell->messages().answerWith(QStringLiteral("Don't save"));
    action("m_fileImportAction")->trigger();
    // Set as the last step of the handler, so it also shows that the wizard was worked to its end.
    QVERIFY(ran);
    // Ann's value has gone from a1 to a9, which shows that the import reached the plan. Otherwise
    // a choice that was kept would prove nothing.
    QCOMPARE(document()->customValueText(guest(QStringLiteral("Ann")),
                                         document()->customFields().first(), false),
             QStringLiteral("a9"));
}

// Looks for its steps in the change's text: "Up, Undo, Redo" does both in that order, a plain "Up"
// neither. Import and re-open are compared whole, as they stand alone in the rows.
void tst_PlanBarChoices::undoRedoOrReopen(const QString &change)
{
    if (change.contains(QLatin1String("Undo")))
        window()->editUndo();
    if (change.contains(QLatin1String("Redo")))
        window()->editRedo();
    if (change == QLatin1String("Import OK"))
        importAlpha();
    if (change == QLatin1String("Save and re-open")) {
        const QString path = QDir(m_shell->homePath()).filePath(QStringLiteral("choices.mn"));
        // The path is set first, so that saving has a file to go to.
        document()->setPath(path);
        QVERIFY(window()->savePlan());
        // Loads the file just written into the same window, so the choice has to outlive the
        // replacement of the plan's contents.
        QVERIFY(window()->openPlanFile(path, false, true));
    }
}

// Brings the Floor Plan to the front, selects only this item, makes the view the active one and
// waits until the command is enabled; a disabled action would ignore the trigger. The item is not
// used after the trigger, because the command may have deleted it.
void tst_PlanBarChoices::editOnFloorPlan(QGraphicsItem *item, const char *command)
{
    MNFloorPlanGraphicsView *floor = top()->getFloorPlanView();
    top()->setCurrentWidget(top()->getFloorPlanPane());
    QTRY_VERIFY(floor->isVisible());
    floor->floorPlanScene()->clearSelection();
    item->setSelected(true);
    window()->setActiveView(floor);
    QAction *edit = action(command);
    QTRY_VERIFY(edit->isEnabled());
    edit->trigger();
    // Back to the Table Plan, whose bar and scene the caller reads next.
    top()->setCurrentWidget(top()->getKorvelPane());
}

// Expects the part of the change before the first comma. Texts that match no branch, such as
// "Import OK", do nothing here and are handled by undoRedoOrReopen().
void tst_PlanBarChoices::changeTables(const QString &change)
{
    MNDocument *doc = document();
    const auto table = [doc](const QString &name) {
        for (MNTable *one : doc->tables()) {
            if (one->name() == name)
                return one;
        }
        // The cast gives both returns of the lambda the same type; a bare nullptr would not agree
        // with the pointer returned in the loop.
        return static_cast<MNTable *>(nullptr);
    };
    if (change.startsWith(QLatin1String("Tables pane"))) {
        // The table's row made current in the Tables pane, then Up or Down.
        MNSchematicListView *list = top()->getSchematicView();
        top()->setCurrentWidget(top()->getSchematicPane());
        QTRY_VERIFY(list->isVisible());
        // Counting words from 0 in "Tables pane Up on T2", word 2 is the direction and word 4 the
        // table.
        const QString name = change.section(QLatin1Char(' '), 4, 4);
        list->setCurrentItem(list->findTableItem(table(name)));
        const bool up = change.section(QLatin1Char(' '), 2, 2) == QLatin1String("Up");
        auto *button = top()->getSchematicFilter()->findChild<QPushButton *>(
                up ? QStringLiteral("m_moveUpButton") : QStringLiteral("m_moveDownButton"));
        // click() on a disabled button does nothing, and the row, which expects everything to be
        // kept, would pass without a move.
        QVERIFY(button->isEnabled());
        button->click();
        top()->setCurrentWidget(top()->getKorvelPane());
    } else if (change.startsWith(QLatin1String("Edit > Delete of "))) {
        // The last word is the table in both forms, "Edit > Delete of T1" and "Edit > Delete of a
        // seat of T1".
        const QString name = change.section(QLatin1Char(' '), -1);
        MNFloorPlanGraphicsScene *floor = top()->getFloorPlanView()->floorPlanScene();
        // Seat 4 is empty at every table, so this deletion unseats nobody.
        if (change.contains(QLatin1String("a seat of")))
            editOnFloorPlan(floor->seatItem(table(name), 4), "m_editDeleteAction");
        else
            editOnFloorPlan(floor->findTableItem(table(name)), "m_editDeleteAction");
    } else if (change == QLatin1String("Edit > Insert Seat at a seat of T3")) {
        MNFloorPlanGraphicsScene *floor = top()->getFloorPlanView()->floorPlanScene();
        editOnFloorPlan(floor->seatItem(table(QStringLiteral("T3")), 0), "m_editInsertSeatAction");
        // Six seats and the new one; the check shows that the command ran, as the expected choices
        // are the same as before it.
        QCOMPARE(table(QStringLiteral("T3"))->seatCount(), 7);
    } else if (change == QLatin1String("Edit > Remove Empty Seats")) {
        action("m_editRemoveEmptySeatsAction")->trigger();
        // Only Dee sits at T3, so of its six seats one is left.
        QCOMPARE(table(QStringLiteral("T3"))->seatCount(), 1);
    }
}

// Works the real control and not the scene's setters, so the path from the bar to the scene is
// tested as well. The kind of choice is read from the end of the text, the bar from its beginning.
void tst_PlanBarChoices::choose(const QString &choice, const QString &field)
{
    const bool floorPlan = choice.startsWith(QLatin1String("Floor Plan"));
    top()->setCurrentWidget(floorPlan ? static_cast<QWidget *>(top()->getFloorPlanPane())
                                      : top()->getKorvelPane());
    QWidget *bar = floorPlan ? static_cast<QWidget *>(top()->getFloorPlanFilter())
                             : top()->getKorvelFilter();
    // Ann and Bob's table shown.
    tableBar()->m_navComboBox->setCurrentIndex(0);
    QCOMPARE(tablePlan()->currentTable()->name(), QStringLiteral("T1"));
    if (choice.endsWith(QLatin1String("labels"))) {
        auto *names = bar->findChild<QComboBox *>(QStringLiteral("m_nameOrderComboBox"));
        const int position = names->findText(field);
        // findText() gives -1 for a name that is not in the list, which fails here too, before the
        // index is used.
        QVERIFY(position >= 17);
        names->setCurrentIndex(position);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so it is sent by hand.
        emit names->activated(position);
    } else if (choice.endsWith(QLatin1String("colouring"))) {
        // click() acts as a user's press: it toggles the button and emits its signals, where
        // setting the checked state alone would not emit clicked().
        for (QPushButton *button :
             bar->findChild<MNCustomVizButtonsWidget *>()->findChildren<QPushButton *>()) {
            if (button->text() == field)
                button->click();
        }
    } else {
        for (QCheckBox *box : top()->getKorvelFilter()->customLegendCheckBoxes()) {
            if (box->text() == field)
                box->click();
        }
    }
}

// The labels: the combo's item and the text on Ann's and Bob's seats. The
// colouring: the button down and the property the seats are coloured by.
// The legend: the boxes ticked and the fields whose column the legend
// shows.
QString tst_PlanBarChoices::shown(const QString &choice)
{
    const bool floorPlan = choice.startsWith(QLatin1String("Floor Plan"));
    QWidget *bar = floorPlan ? static_cast<QWidget *>(top()->getFloorPlanFilter())
                             : top()->getKorvelFilter();
    // The two scenes are of different classes; through their common base the labels and the
    // colouring are read in the same way.
    MNGraphicsScene *scene = floorPlan
            ? static_cast<MNGraphicsScene *>(top()->getFloorPlanView()->floorPlanScene())
            : tablePlan();
    QStringList parts;
    if (choice.endsWith(QLatin1String("labels"))) {
        parts << bar->findChild<QComboBox *>(QStringLiteral("m_nameOrderComboBox"))->currentText();
        // Two guests with different values, so "Beta | b1 | b2" cannot come from one text repeated
        // on every seat.
        for (const char *first : { "Ann", "Bob" }) {
            const MNSeatGraphicsItem *seat = scene->seatItemOfGuest(guest(QLatin1String(first)));
            parts << (seat ? seat->labelText() : QStringLiteral("no seat"));
        }
    } else if (choice.endsWith(QLatin1String("colouring"))) {
        QStringList down;
        for (QPushButton *button :
             bar->findChild<MNCustomVizButtonsWidget *>()->findChildren<QPushButton *>()) {
            if (button->isChecked())
                down << button->text();
        }
        // With nothing chosen both parts are empty and the result is just the separator, " | ",
        // which the rows for a deleted field expect.
        parts << down.join(QLatin1Char(',')) << scene->colourKeyProperty();
    } else {
        QStringList ticked;
        for (QCheckBox *box : top()->getKorvelFilter()->customLegendCheckBoxes()) {
            if (box->isChecked())
                ticked << box->text();
        }
        QStringList columns;
        // The scene keeps one flag per field position, so the names are looked up in the
        // document's present list. The loop stops at the shorter of the two lists, as they need
        // not be equally long.
        const QList<bool> flags = tablePlan()->legendOptions().customFields;
        for (int i = 0; i < flags.size() && i < document()->customFields().size(); ++i) {
            if (flags.at(i))
                columns << document()->customFields().at(i).name();
        }
        parts << ticked.join(QLatin1Char(',')) << columns.join(QLatin1Char(','));
    }
    return parts.join(QStringLiteral(" | "));
}

// Five choices times ten changes make fifty rows. For each choice the expected text is one of
// three: renamed, gone, or kept for the other eight changes.
void tst_PlanBarChoices::fieldChoicesFollowTheirField_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("expected");

    const QStringList changes = { "Up",
                                  "Down",
                                  "delete the field before",
                                  "delete the field before and add one",
                                  "rename",
                                  "Up, Undo",
                                  "Up, Undo, Redo",
                                  "Import OK",
                                  "Save and re-open",
                                  "delete it" };
    // Labels by Beta, colouring by Side, the legend's Side column.
    const struct
    {
        const char *choice;
        const char *kept;
        const char *renamed;
        // Labels fall back to the display name, "Ann Lee" and "Bob Ray"; colouring and legend have
        // no fallback and end up with nothing chosen.
        const char *gone;
    } choices[] = {
        { "Floor Plan labels", "Beta | b1 | b2", "Bravo | b1 | b2",
          "Display name | Ann Lee | Bob Ray" },
        { "Table Plan labels", "Beta | b1 | b2", "Bravo | b1 | b2",
          "Display name | Ann Lee | Bob Ray" },
        { "Floor Plan colouring", "Side | Side", "Camp | Camp", " | " },
        { "Table Plan colouring", "Side | Side", "Camp | Camp", " | " },
        { "Table Plan legend", "Side | Side", "Camp | Camp", " | " },
    };
    for (const auto &row : choices) {
        for (const QString &change : changes) {
            const char *expected = change == QLatin1String("rename") ? row.renamed
                    : change == QLatin1String("delete it")            ? row.gone
                                                                      : row.kept;
            QTest::addRow("%s, %s", row.choice, qPrintable(change))
                    << QString::fromLatin1(row.choice) << change << QString::fromLatin1(expected);
        }
    }
}

void tst_PlanBarChoices::fieldChoicesFollowTheirField()
{
    QFETCH(QString, choice);
    QFETCH(QString, change);
    QFETCH(QString, expected);
    const QString field =
            choice.endsWith(QLatin1String("labels")) ? QStringLiteral("Beta") : QStringLiteral("Side");
    choose(choice, field);
    const QString before = shown(choice);
    // Makes sure the choice took effect before anything is changed; otherwise a later mismatch
    // could not be laid to the change.
    QCOMPARE(before, choice.endsWith(QLatin1String("labels")) ? QStringLiteral("Beta | b1 | b2")
                                                               : QStringLiteral("Side | Side"));

    // Import and re-open do not go through the fields dialog and are left to the next call.
    if (change != QLatin1String("Import OK") && change != QLatin1String("Save and re-open"))
        changeFields(change, field,
                     field == QLatin1String("Beta") ? QStringLiteral("Bravo")
                                                    : QStringLiteral("Camp"));
    undoRedoOrReopen(change);

    QCOMPARE(shown(choice), expected);
}

void tst_PlanBarChoices::tableChoicesFollowTheirTable_data()
{
    QTest::addColumn<QString>("change");
    // The table shown and the table the arrow points to, each as the scene
    // has it and as the bar's list shows it.
    QTest::addColumn<QString>("expected");

    // The table shown, by the scene and by the bar's list, then the arrow's table, likewise. T2
    // and T3 start at indices 1 and 2.
    const QString kept = QStringLiteral("T2 | T2 | T3 | T3");
    // The order becomes T2, T1, T3: the shown table goes from index 1 to 0 while the arrow's table
    // stays where it was.
    QTest::newRow("Tables pane Up on T2") << "Tables pane Up on T2" << kept;
    // The order becomes T1, T3, T2, so the shown table and the arrow's table trade places and both
    // remembered indices have to change. Moving T3 up in the next row gives the same order from
    // the other side.
    QTest::newRow("Tables pane Down on T2") << "Tables pane Down on T2" << kept;
    QTest::newRow("Tables pane Up on T3") << "Tables pane Up on T3" << kept;
    // Both tables move down by one index: the table shown from 1 to 0, the arrow's number from 7
    // to 6.
    QTest::newRow("Edit > Delete of T1") << "Edit > Delete of T1" << kept;
    QTest::newRow("Edit > Delete of a seat of T3") << "Edit > Delete of a seat of T3" << kept;
    QTest::newRow("Edit > Delete of a seat of T1") << "Edit > Delete of a seat of T1" << kept;
    QTest::newRow("Edit > Insert Seat at a seat of T3")
            << "Edit > Insert Seat at a seat of T3" << kept;
    QTest::newRow("Edit > Remove Empty Seats") << "Edit > Remove Empty Seats" << kept;
    QTest::newRow("Tables pane Up on T2, Undo") << "Tables pane Up on T2, Undo" << kept;
    QTest::newRow("Tables pane Up on T2, Undo, Redo")
            << "Tables pane Up on T2, Undo, Redo" << kept;
    QTest::newRow("Import OK") << "Import OK" << kept;
    QTest::newRow("Save and re-open") << "Save and re-open" << kept;
    // The table shown gone: the one after it; the arrow's table gone: no
    // arrow.
    QTest::newRow("Edit > Delete of T2") << "Edit > Delete of T2" << "T3 | T3 | T3 | T3";
    // The third part is the name of no table, an empty string, hence the two spaces in a row; the
    // arrow's list shows "None".
    QTest::newRow("Edit > Delete of T3") << "Edit > Delete of T3" << "T2 | T2 |  | None";
}

void tst_PlanBarChoices::tableChoicesFollowTheirTable()
{
    QFETCH(QString, change);
    QFETCH(QString, expected);
    top()->setCurrentWidget(top()->getKorvelPane());
    Ui::MNKorvelViewFilter *bar = tableBar();
    QComboBox *nav = bar->m_navComboBox;
    QComboBox *direction = bar->m_directionCombo;
    nav->setCurrentIndex(nav->findText(QStringLiteral("T2")));
    const int towards = direction->findText(QStringLiteral("T3"));
    direction->setCurrentIndex(towards);
    // The direction is chosen as a user would: the index is set, then activated() is sent by hand,
    // since setting it does not emit that signal.
    emit direction->activated(towards);
    const auto state = [&] {
        MNKorvelGraphicsScene *scene = tablePlan();
        // Table choices start at 5, so T3 at index 2 is 7. For a number below 5 the index is
        // negative, and value() then gives null, as it does past the end, instead of failing.
        const MNTable *target = document()->tables().value(scene->arrowDirection() - 5);
        const MNTable *current = scene->currentTable();
        return QStringList { current ? current->name() : QStringLiteral("none"),
                             nav->currentText(), target ? target->name() : QString(),
                             direction->currentText() }
                .join(QStringLiteral(" | "));
    };
    // Checked before the change too, so that a row expecting the same text afterwards starts from
    // a choice that was really made.
    QCOMPARE(state(), QStringLiteral("T2 | T2 | T3 | T3"));
    // T2 drawn, with Cy on its first seat.
    QCOMPARE(tablePlan()->seatItem(tablePlan()->currentTable(), 0)->guest(),
             guest(QStringLiteral("Cy")));

    // Cuts "Tables pane Up on T2, Undo" down to the move itself, while the next call gets the
    // whole text and finds the Undo.
    changeTables(change.section(QLatin1Char(','), 0, 0));
    undoRedoOrReopen(change);

    QCOMPARE(state(), expected);
    MNTable *current = tablePlan()->currentTable();
    // Beyond the names, the picture must be that of the current table: its legend belongs to it
    // and its item is in the scene.
    QCOMPARE(tablePlan()->legendItem()->table(), current);
    QVERIFY(tablePlan()->findTableItem(current));
}

// As the class is defined in this source file, its moc code is included below, where the
// definition is already known.
MN_TEST_MAIN(tst_PlanBarChoices)
#include "tst_planbarchoices.moc"
