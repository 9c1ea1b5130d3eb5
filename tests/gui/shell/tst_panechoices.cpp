// What a pane was set to show stays on its field or group when the plan's
// fields or groups change around it: the Guests and Groups panes' sort, the
// multi-level sort, a custom column hidden or dragged elsewhere, the custom
// field page in front in the bottom pane and the Proximity grid's group.
#include "mnaffinityview.h"
#include "mntestsupport.h"
#include "mnaffinityviewfilterimpl.h"
#include "mncustomfieldsdlgimpl.h"
#include "mncustomfieldstable.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mngroupslistview.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnguestslistview.h"
#include "mnguestviewfilterimpl.h"
#include "mnimportchoicedlgimpl.h"
#include "mnimportdatadlgimpl.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnmodaldialog.h"
#include "mnpanetabs.h"
#include "mnplanbuilder.h"
#include "mnsharedwidgets.h"
#include "mnshellfixture.h"
#include "mnsortguestsdlgimpl.h"
#include "mnsortgueststable.h"
#include "mntestmain.h"
#include "ui_mnaffinityviewfilter.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <memory>

namespace {

// The plan's guests; an imported one is left out of the orders.
const QStringList pcGuests = { QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cy"),
                               QStringLiteral("Di") };

// Fields Town, Colour, Side, Vegan; groups Dee (empty), Lee (Ann, Cy, Di) and
// Ray (Bob). Each field sorts the guests in an order of its own.
void pcBuildPlan(MNDocument &doc)
{
    using P = MNGuestProperty;
    // The last number of each field is its position, 0 to 3, in the same order as the list. The
    // fields.at() calls below count on that order.
    doc.setCustomFields({ MNCustomGuestField(P::Text, QStringLiteral("Town"), {}, QVariant(),
                                             QString(), 1.0, 0),
                          MNCustomGuestField(P::Selection, QStringLiteral("Colour"),
                                             { QStringLiteral("Red"), QStringLiteral("Blue"),
                                               QStringLiteral("Green"), QStringLiteral("Pink") },
                                             QVariant(0), QString(), 1.0, 1),
                          MNCustomGuestField(P::Selection, QStringLiteral("Side"),
                                             { QStringLiteral("Bride"), QStringLiteral("Groom"),
                                               QStringLiteral("Both"), QStringLiteral("Staff") },
                                             QVariant(0), QString(), 1.0, 2),
                          MNCustomGuestField(P::YesNo, QStringLiteral("Vegan"), {}, QVariant(false),
                                             QString(), 1.0, 3) },
                        {}, false);
    // Read back from the document, so the guests' values are set against the fields as the plan
    // holds them and not against the literals above.
    const QList<MNCustomGuestField> fields = doc.customFields();
    MNPlanBuilder plan(doc);
    // Dee gets no guest, so a test can delete the group without taking a guest out of any order
    // that is compared.
    plan.group(QStringLiteral("Dee"));
    MNGroup *lee = plan.group(QStringLiteral("Lee"));
    MNGroup *ray = plan.group(QStringLiteral("Ray"));
    // For the two Selection fields a row gives an index into the choice list, not the text. Ann's
    // side 3 is Staff and Bob's side 1 is Groom. Sorting goes by the text: Both (Cy), Bride (Di),
    // Groom (Bob), Staff (Ann) gives Cy Di Bob Ann, whereas the indexes would give Di Bob Cy Ann.
    // Changing a value here changes the expected strings in choicesStayOnTheirField_data().
    const struct
    {
        const char *first;
        const char *last;
        MNGroup *group;
        const char *town;
        int colour;
        int side;
        bool vegan;
    } rows[] = { { "Ann", "Lee", lee, "York", 0, 3, false },
                 { "Bob", "Ray", ray, "Leeds", 1, 1, true },
                 { "Cy", "Lee", lee, "Hull", 2, 2, false },
                 { "Di", "Lee", lee, "Bath", 3, 0, true } };
    for (const auto &row : rows) {
        plan.guest(QLatin1String(row.first), QLatin1String(row.last))
                .group(row.group)
                .customValue(fields.at(0), QLatin1String(row.town))
                .customValue(fields.at(1), row.colour)
                .customValue(fields.at(2), row.side)
                .customValue(fields.at(3), row.vegan)
                .add();
    }
    // Both calls come after the last guest, so the panes are told to refresh when the plan is
    // complete.
    markPlanSaved(&doc);
    emit doc.eventRefresh();
}

// The fixture's guests in the list's order, under each of the given rows.
QString pcOrder(const QList<QTreeWidgetItem *> &rows)
{
    // Just the rows handed in are looked at, not their children, so a caller with a tree passes
    // the guest rows themselves. Rows that are no guest rows fail the cast and are skipped. Eve
    // from the import is dropped by the name check, which lets the Import OK rows use the same
    // expected order as the others.
    QStringList names;
    for (QTreeWidgetItem *row : rows) {
        auto *guestRow = dynamic_cast<MNGuestListViewItem *>(row);
        if (guestRow && pcGuests.contains(guestRow->guest()->firstName()))
            names << guestRow->guest()->firstName();
    }
    return names.join(QLatin1Char(' '));
}

// Gives the logical column, which stays the same when the header section is dragged elsewhere;
// callers that need the place on screen must convert it. The text has to match exactly, and -1
// means no column has it.
int pcColumnNamed(const QTreeWidget *list, const QString &name)
{
    for (int column = 0; column < list->columnCount(); ++column) {
        if (list->headerItem()->text(column) == name)
            return column;
    }
    return -1;
}

// The header's sort column by its text, its order, and the rows.
QString pcSortShown(MNGuestsListView *list, const QList<QTreeWidgetItem *> &rows)
{
    const QHeaderView *header = list->header();
    // A header can remember a sort section while its arrow is hidden, so both are checked before
    // the list counts as sorted.
    if (header->sortIndicatorSection() < 0 || !header->isSortIndicatorShown())
        return QStringLiteral("unsorted: ") + pcOrder(rows);
    // Reads for example "Side ^: Cy Di Bob Ann", with ^ for ascending and v for descending. The
    // column's text is used instead of its number, so the result shows which field the sort is on
    // after columns have shifted.
    return list->headerItem()->text(header->sortIndicatorSection())
            + (header->sortIndicatorOrder() == Qt::AscendingOrder ? QStringLiteral(" ^: ")
                                                                  : QStringLiteral(" v: "))
            + pcOrder(rows);
}

// A click on the column's header, scrolled into view first.
void pcClickHeader(QTreeWidget *list, const QString &name)
{
    const int column = pcColumnNamed(list, name);
    // A failed check here ends this helper but not its caller. The test is marked as failed all
    // the same.
    QVERIFY2(column >= 0, qPrintable(name));
    // The click below goes to a real pixel, so a column scrolled out of sight has to be brought
    // into the viewport first. The index is taken in row 0, so the list needs at least one row.
    list->scrollTo(list->model()->index(0, column));
    QHeaderView *header = list->header();
    // The section's position already includes the scroll offset. Adding half the width aims at the
    // middle, away from the edges where a press would grab the resize handle.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QVERIFY(header->viewport()->rect().contains(at));
    // The header is a scroll area, so its viewport is the widget that gets the mouse events.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// Finds a column's check box in the filter bar by its label, or gives null when the bar has no box
// for that name. Both makeChoice() and choiceShown() test for null.
QCheckBox *pcColumnBox(MNGuestViewFilterImpl *bar, const QString &name)
{
    auto *columns = bar->findChild<QWidget *>(QStringLiteral("m_columnsGroupBox"));
    for (QCheckBox *box : columns->findChildren<QCheckBox *>()) {
        if (box->text() == name)
            return box;
    }
    return nullptr;
}

} // namespace

// Each data row makes a choice in a pane, reads it back as text, changes the plan around it and
// reads it again. The names of choices and changes are plain strings shared by the data functions,
// makeChoice(), choiceShown() and applyChange(), so a new one has to be spelled the same in each
// of them. The expected text is built from what the user would see, not from column numbers,
// because the numbers are what the changes move.
class tst_PaneChoices : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void choicesStayOnTheirField_data();
    void choicesStayOnTheirField();
    void proximityGridStaysOnItsGroup_data();
    void proximityGridStaysOnItsGroup();

private:
    MNMainWinImpl *window() { return m_shell->window(); }
    MNDocument *document() { return m_shell->document(); }
    // Triggering a disabled action does nothing in Qt, so the check turns a step that would be
    // silently skipped into a failure that names the action.
    void trigger(const char *name)
    {
        QAction *action = window()->findChild<QAction *>(QLatin1String(name));
        QVERIFY2(action && action->isEnabled(), name);
        action->trigger();
    }
    MNGuestsListView *showGuests();
    MNGroupsListView *showGroups();
    // Edit > Custom Fields, the grid worked by edit, then OK.
    void editFields(const std::function<void(MNCustomFieldsDlgImpl *)> &edit);
    void applyChange(const QString &change);
    void makeChoice(const QString &choice);
    QString choiceShown(const QString &choice);
    void showGroupInGrid(const QString &name);
    QString gridShown();

    std::unique_ptr<MNShellFixture> m_shell;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before each data row, so no choice made in one row is still set in the next.
void tst_PaneChoices::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    // Headers and tabs are clicked by position, so the window gets a fixed size and must be
    // exposed before any test goes on.
    window()->resize(1400, 900);
    window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    // The plan is built after the window is up, so the refresh at its end reaches panes that
    // already exist.
    pcBuildPlan(*document());
}

void tst_PaneChoices::cleanup()
{
    // The hook is static and outlives the test object's helpers. Left in place, it would hand a
    // later import a path in a directory that is removed below.
    MNImportDataDlgImpl::setFileChooserTestHook(nullptr);
    // The window goes before the directory, since after "Save and re-open" its plan is a file in
    // there. Left to the destructor, the members would go in the opposite order.
    m_shell.reset();
    m_dir.reset();
}

// Brings the pane and its page to the front before handing out the list. The test reads and clicks
// it as a user would, so makeChoice() and choiceShown() both come through here instead of keeping
// a pointer.
MNGuestsListView *tst_PaneChoices::showGuests()
{
    MNLeftTab *left = window()->getLeftPane();
    if (!left->isVisible())
        trigger("m_addGuestsTaskAction");
    left->setCurrentPage(left->getGuestsPane());
    return left->getGuestsView();
}

MNGroupsListView *tst_PaneChoices::showGroups()
{
    MNLeftTab *left = window()->getLeftPane();
    if (!left->isVisible())
        trigger("m_addGuestsTaskAction");
    left->setCurrentPage(left->getGroupsPane());
    return left->getGroupsView();
}

void tst_PaneChoices::editFields(const std::function<void(MNCustomFieldsDlgImpl *)> &edit)
{
    QObject context;
    bool accepted = false;
    // The handler has to be in place before the action is triggered, because the dialog is worked
    // from inside that call. The locals it captures by reference are read right after the trigger,
    // so the dialog must have closed by then.
    onModalDialog<MNCustomFieldsDlgImpl>(&context, [&](MNCustomFieldsDlgImpl *dialog) {
        edit(dialog);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        accepted = dialog->result() == QDialog::Accepted;
        // If OK was refused, the dialog is closed by hand so that the modal loop ends and the test
        // fails instead of waiting.
        if (!accepted)
            dialog->done(QDialog::Rejected);
    });
    trigger("m_editCustomFieldsAction");
    // Also catches a dialog that never opened, since accepted then stays false. The texts of the
    // messages shown so far are printed as the likely reason for a refusal.
    QVERIFY2(accepted, qPrintable(m_shell->messages().texts().join(QLatin1Char('\n'))));
}

namespace {

// The old selection is cleared first, so the tool button clicked next acts on this one field. The
// early return matters: falling out of the loop means the name was not found and is a failure.
void pcSelectField(MNCustomFieldsTable *table, const QString &name)
{
    table->clearSelection();
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->fieldName(row) == name) {
            table->selectRow(row);
            return;
        }
    }
    QFAIL(qPrintable(name));
}

void pcClickTool(MNCustomFieldsDlgImpl *dialog, const char *name)
{
    dialog->findChild<QToolButton *>(QLatin1String(name))->click();
}

} // namespace

// Carries out one named change to the plan, the way the user would. The custom fields start as
// Town 0, Colour 1, Side 2, Vegan 3, and apart from the import, the re-open and the rename, the
// changes aim at moving Side off position 2 or removing it. A choice stored by position would then
// show a neighbour's field.
void tst_PaneChoices::applyChange(const QString &change)
{
    // Side goes from position 2 to 1 and Colour from 1 to 2. Undo and Redo start from the same
    // move.
    const auto moveSideUp = [this] {
        editFields([](MNCustomFieldsDlgImpl *dialog) {
            pcSelectField(dialog->table(), QStringLiteral("Side"));
            pcClickTool(dialog, "m_upButton");
        });
    };
    if (change == QLatin1String("Up")) {
        moveSideUp();
    } else if (change == QLatin1String("Down")) {
        editFields([](MNCustomFieldsDlgImpl *dialog) {
            pcSelectField(dialog->table(), QStringLiteral("Side"));
            pcClickTool(dialog, "m_downButton");
        });
    } else if (change == QLatin1String("delete it")) {
        editFields([](MNCustomFieldsDlgImpl *dialog) {
            pcSelectField(dialog->table(), QStringLiteral("Side"));
            pcClickTool(dialog, "m_deleteButton");
        });
    } else if (change == QLatin1String("delete another")) {
        // Colour stands before Side, so deleting it shifts Side from 2 to 1 without touching Side
        // itself.
        editFields([](MNCustomFieldsDlgImpl *dialog) {
            pcSelectField(dialog->table(), QStringLiteral("Colour"));
            pcClickTool(dialog, "m_deleteButton");
        });
    } else if (change == QLatin1String("delete and add")) {
        // Town goes and Diet is added at the end, so there are four fields before and after while
        // Side moves from 2 to 1. Code that looked just at the number of fields would see no
        // change.
        editFields([](MNCustomFieldsDlgImpl *dialog) {
            MNCustomFieldsTable *table = dialog->table();
            pcSelectField(table, QStringLiteral("Town"));
            pcClickTool(dialog, "m_deleteButton");
            pcClickTool(dialog, "m_addButton");
            // The added field is the last row, and column 1 holds the name, as in the rename
            // below.
            table->item(table->rowCount() - 1, 1)->setText(QStringLiteral("Diet"));
        });
    } else if (change == QLatin1String("rename")) {
        editFields([](MNCustomFieldsDlgImpl *dialog) {
            MNCustomFieldsTable *table = dialog->table();
            for (int row = 0; row < table->rowCount(); ++row) {
                if (table->fieldName(row) == QLatin1String("Side"))
                    table->item(row, 1)->setText(QStringLiteral("Party"));
            }
        });
    } else if (change == QLatin1String("Undo")) {
        // Moves Side to 1 and back to 2, so the choice has to follow the field both ways.
        moveSideUp();
        trigger("m_editUndoAction");
    } else if (change == QLatin1String("Redo")) {
        moveSideUp();
        trigger("m_editUndoAction");
        trigger("m_editRedoAction");
    } else if (change == QLatin1String("Import OK")) {
        const QString path = m_dir->filePath(QStringLiteral("more.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One heading line and one guest, so exactly one guest is added.
        file.write("Name\nEve Fox\n");
        file.close();
        QObject context;
        // The path is captured by value because the hook stays set after this function returns,
        // until cleanup() clears it.
        MNImportDataDlgImpl::setFileChooserTestHook(
                [path](QWidget *, const QString &) { return path; });
        // The import goes through two dialogs, the choice of source and then the wizard. Both
        // handlers are set before the action is triggered, since everything runs inside that call.
        onModalDialog<MNImportChoiceDlgImpl>(
                &context, [](MNImportChoiceDlgImpl *choice) { choice->accept(); });
        bool imported = false;
        onModalDialog<MNImportDataDlgImpl>(&context, [&imported](MNImportDataDlgImpl *wizard) {
            QComboBox *combo = wizard->fieldCombo(0);
            combo->setCurrentIndex(combo->findText(QStringLiteral("Full name(s)")));
            wizard->findChild<QPushButton *>(QStringLiteral("m_nextButton"))->click();
            if (!wizard->isOnResultPage())
                return;
            wizard->findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"))
                    ->button(QDialogButtonBox::Ok)
                    ->click();
            // Set after OK on the result page, so a wizard that stops earlier leaves it false and
            // fails the check below.
            imported = true;
        });
        // No mapping kept for the next import.
        m_shell->messages().answerWith(QStringLiteral("Don't save"));
        trigger("m_fileImportAction");
        QVERIFY(imported);
        // The four guests of the plan and Eve.
        QCOMPARE(document()->guestCount(), 5);
    } else if (change == QLatin1String("Save and re-open")) {
        // The choice must come through the file and a plan loaded anew: the expected text is the
        // same as before saving.
        const QString path = m_dir->filePath(QStringLiteral("party.mn"));
        QVERIFY(window()->saveToFile(path));
        QVERIFY(window()->openPlanFile(path, false, true));
        QCOMPARE(document()->guestCount(), 4);
    } else {
        // Reached when a data row names a change that has no branch here, so a misspelt name fails
        // instead of testing nothing.
        QFAIL(qPrintable(change));
    }
}

void tst_PaneChoices::makeChoice(const QString &choice)
{
    if (choice == QLatin1String("Guests pane sort")) {
        // One click on a column not yet sorted by gives ascending order, which the expected text
        // shows as ^.
        pcClickHeader(showGuests(), QStringLiteral("Side"));
    } else if (choice == QLatin1String("Groups pane sort")) {
        pcClickHeader(showGroups(), QStringLiteral("Side"));
    } else if (choice == QLatin1String("multi-level sort")) {
        // Called for its effect of bringing the Guests pane to the front; the list itself is not
        // needed.
        MNGuestsListView *list = showGuests();
        Q_UNUSED(list);
        QObject context;
        onModalDialog<MNSortGuestsDlgImpl>(&context, [](MNSortGuestsDlgImpl *dialog) {
            // Levels left from before are removed first, so the two added below land in rows 0 and
            // 1, which the loop relies on.
            dialog->m_table->selectAll();
            dialog->m_deleteButton->click();
            // The number is the entry in the order box: 0 is Ascending, 1 is Descending. Side is
            // the second level, so its removal leaves Vegan behind as a sort of its own.
            const QList<QPair<QString, int>> levels = { { QStringLiteral("Vegan"), 0 },
                                                        { QStringLiteral("Side"), 1 } };
            for (int row = 0; row < levels.size(); ++row) {
                dialog->m_addButton->click();
                auto *column = qobject_cast<QComboBox *>(dialog->m_table->cellWidget(row, 0));
                auto *order = qobject_cast<QComboBox *>(dialog->m_table->cellWidget(row, 1));
                column->setCurrentIndex(column->findText(levels.at(row).first));
                order->setCurrentIndex(levels.at(row).second);
            }
            dialog->m_buttonBox->button(QDialogButtonBox::Ok)->click();
        });
        window()->getLeftPane()
                ->getGuestsFilter()
                ->findChild<QPushButton *>(QStringLiteral("m_sortButton"))
                ->click();
    } else if (choice == QLatin1String("hidden column")) {
        showGuests();
        MNGuestViewFilterImpl *bar = window()->getLeftPane()->getGuestsFilter();
        bar->findChild<MNRevealButton *>(QStringLiteral("m_revealButton"))->setRevealed(true);
        QCheckBox *box = pcColumnBox(bar, QStringLiteral("Side"));
        // The box has to start checked, because the click toggles it and would otherwise show the
        // column instead of hiding it.
        QVERIFY(box && box->isChecked());
        box->click();
    } else if (choice == QLatin1String("moved column")) {
        MNGuestsListView *list = showGuests();
        QHeaderView *header = list->header();
        // Where a drag of the header section puts it: before Display name.
        header->moveSection(header->visualIndex(pcColumnNamed(list, QStringLiteral("Side"))), 1);
    } else if (choice == QLatin1String("proximity page")) {
        trigger("m_setProximityTaskAction");
        MNBottomTab *bottom = window()->getBottomPane();
        QTabBar *tabs = bottom->tabBar();
        for (int i = 0; i < bottom->count(); ++i) {
            if (bottom->tabText(i) == QLatin1String("Side"))
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        }
        // Fails too when no tab is called Side, in which case the loop clicked nothing.
        QCOMPARE(bottom->tabText(bottom->currentIndex()), QStringLiteral("Side"));
    } else {
        QFAIL(qPrintable(choice));
    }
}

// Describes a choice as the user sees it now, in the form the data rows use. It looks up panes,
// groups and columns afresh on each call, so it works both before and after the plan has been
// changed or loaded again. An unknown choice gives an empty string, which fails the test's check
// for Side.
QString tst_PaneChoices::choiceShown(const QString &choice)
{
    if (choice == QLatin1String("Guests pane sort")) {
        MNGuestsListView *list = showGuests();
        QList<QTreeWidgetItem *> rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i);
        return pcSortShown(list, rows);
    }
    if (choice == QLatin1String("Groups pane sort")) {
        MNGroupsListView *list = showGroups();
        // Looked up by name each time, so no pointer to the group is carried across an undo or a
        // re-open. Bob is in Ray, which is why the expected order here is just Cy Di Ann.
        MNGroupListViewItem *lee = list->findGroupItem(document()->findGroupByName("Lee"));
        QList<QTreeWidgetItem *> rows;
        for (int i = 0; lee && i < lee->childCount(); ++i)
            rows << lee->child(i);
        return pcSortShown(list, rows);
    }
    if (choice == QLatin1String("multi-level sort")) {
        MNGuestsListView *list = showGuests();
        QStringList levels;
        QObject context;
        // The levels are read from the dialog itself, which is then cancelled so that looking does
        // not alter the sort.
        onModalDialog<MNSortGuestsDlgImpl>(&context, [&levels](MNSortGuestsDlgImpl *dialog) {
            for (int row = 0; row < dialog->m_table->rowCount(); ++row) {
                auto *column = qobject_cast<QComboBox *>(dialog->m_table->cellWidget(row, 0));
                auto *order = qobject_cast<QComboBox *>(dialog->m_table->cellWidget(row, 1));
                levels << column->currentText() + QLatin1Char(' ') + order->currentText();
            }
            dialog->m_buttonBox->button(QDialogButtonBox::Cancel)->click();
        });
        window()->getLeftPane()
                ->getGuestsFilter()
                ->findChild<QPushButton *>(QStringLiteral("m_sortButton"))
                ->click();
        QList<QTreeWidgetItem *> rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i);
        return levels.join(QStringLiteral(", ")) + QStringLiteral(": ") + pcOrder(rows);
    }
    if (choice == QLatin1String("hidden column")) {
        MNGuestsListView *list = showGuests();
        MNGuestViewFilterImpl *bar = window()->getLeftPane()->getGuestsFilter();
        QStringList hidden;
        QStringList unchecked;
        // The columns before FixedColumnCount are skipped. The list's hidden columns and the bar's
        // unchecked boxes are gathered separately, so a bar that disagrees with its list shows up
        // as two different names. A missing box counts as unchecked.
        for (int column = MNGuestsListView::FixedColumnCount; column < list->columnCount();
             ++column) {
            const QString name = list->headerItem()->text(column);
            if (list->isColumnHidden(column))
                hidden << name;
            QCheckBox *box = pcColumnBox(bar, name);
            if (!box || !box->isChecked())
                unchecked << name;
        }
        return QStringLiteral("hidden: ") + hidden.join(QLatin1Char(' '))
                + QStringLiteral("; unchecked: ") + unchecked.join(QLatin1Char(' '));
    }
    if (choice == QLatin1String("moved column")) {
        MNGuestsListView *list = showGuests();
        QStringList shown;
        // Goes through the places on screen and turns each into its logical column, so the texts
        // come out in the order seen. The first three are enough to show Side between the blank
        // heading and Display name.
        for (int position = 0; position < 3; ++position)
            shown << list->headerItem()->text(list->header()->logicalIndex(position));
        return shown.join(QLatin1Char('|'));
    }
    if (choice == QLatin1String("proximity page")) {
        MNBottomTab *bottom = window()->getBottomPane();
        return bottom->tabText(bottom->currentIndex());
    }
    return QString();
}

void tst_PaneChoices::choicesStayOnTheirField_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("shown");

    // What each choice shows of the field Side (the name is filled in), and
    // once Side is deleted.
    const struct
    {
        const char *choice;
        // Each %1 stands for the field's name, so "hidden: %1; unchecked: %1" has both filled in
        // at once.
        const char *shown;
        // The whole text once Side is deleted. The Guests pane falls back to Last, where three
        // times Lee comes before Ray: Ann Cy Di Bob. The proximity tabs were Proximity, Colour,
        // Side, Vegan, so with Side gone from place 2 Vegan stands there.
        const char *gone;
    } choices[] = {
        { "Guests pane sort", "%1 ^: Cy Di Bob Ann", "Last ^: Ann Cy Di Bob" },
        { "Groups pane sort", "%1 ^: Cy Di Ann", "Group name ^: Ann Cy Di" },
        { "multi-level sort", "Vegan Ascending, %1 Descending: Bob Di Ann Cy",
          "Vegan Ascending: Bob Di Ann Cy" },
        { "hidden column", "hidden: %1; unchecked: %1", "hidden: ; unchecked: " },
        { "moved column", "|%1|Display name", "|Display name|Title" },
        // The page at the same place.
        { "proximity page", "%1", "Vegan" },
    };
    const QStringList changes = {
        "Up",   "Down", "delete another", "delete and add",   "rename",
        "Undo", "Redo", "Import OK",      "Save and re-open", "delete it"
    };
    // Six choices times ten changes make 60 rows.
    for (const auto &choice : choices) {
        for (const QString &change : changes) {
            // After the rename the choice must appear under the new name. The guests' values are
            // untouched, so the order stays: "Party ^: Cy Di Bob Ann".
            const QString name = change == QLatin1String("rename") ? QStringLiteral("Party")
                                                                   : QStringLiteral("Side");
            const QString shown = change == QLatin1String("delete it")
                    ? QLatin1String(choice.gone)
                    : QString::fromLatin1(choice.shown).arg(name);
            QTest::addRow("%s, %s", choice.choice, qPrintable(change))
                    << QString::fromLatin1(choice.choice) << change << shown;
        }
    }
}

void tst_PaneChoices::choicesStayOnTheirField()
{
    QFETCH(QString, choice);
    QFETCH(QString, change);
    QFETCH(QString, shown);

    makeChoice(choice);
    const QString before = choiceShown(choice);
    // Makes sure the choice took hold on Side, since a change that leaves an unset choice alone
    // would prove nothing.
    QVERIFY2(before.contains(QLatin1String("Side")), qPrintable(before));
    // The state before the change is the expected one with the old name put back. Deletion is left
    // out because its expected text describes the fallback, not the choice.
    if (change != QLatin1String("delete it"))
        QCOMPARE(before, QString(shown).replace(QStringLiteral("Party"), QStringLiteral("Side")));
    applyChange(change);
    QCOMPARE(choiceShown(choice), shown);
}

// Sets the Proximity grid to one group through its filter bar, so the bar's own handling of a
// user's choice is what gets tested.
void tst_PaneChoices::showGroupInGrid(const QString &name)
{
    trigger("m_setProximityTaskAction");
    MNBottomTab *bottom = window()->getBottomPane();
    bottom->setCurrentPage(bottom->getAffinityPane());
    MNAffinityViewFilterImpl *bar = bottom->getAffinityFilter();
    Ui::MNAffinityViewFilter *form = bar->form();
    form->m_revealButton->setRevealed(true);
    form->m_showByCombo->setCurrentIndex(1);
    // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the user,
    // so it is sent by hand. The same goes for the group box below.
    emit form->m_showByCombo->activated(1);
    const int entry = form->m_groupCombo->findText(name);
    QVERIFY(entry >= 0);
    form->m_groupCombo->setCurrentIndex(entry);
    emit form->m_groupCombo->activated(entry);
}

// Gives the group in the bar, then the grid's row headings as "last, first". "Ray: Ray, Bob" is
// the group Ray holding the one guest Bob Ray.
QString tst_PaneChoices::gridShown()
{
    MNBottomTab *bottom = window()->getBottomPane();
    MNAffinityView *grid = bottom->getAffinityView();
    QStringList rows;
    for (int row = 0; row < grid->rowCount(); ++row)
        rows << grid->headerText(Qt::Vertical, row);
    return bottom->getAffinityFilter()->form()->m_groupCombo->currentText() + QStringLiteral(": ")
            + rows.join(QStringLiteral("; "));
}

void tst_PaneChoices::proximityGridStaysOnItsGroup_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("shown");

    // Just the group takes the new name. Bob's last name is still Ray, so the heading of his row
    // does not change.
    QTest::newRow("renamed in the Groups pane") << "rename"
                                                << "Rayner: Ray, Bob";
    QTest::newRow("another group deleted") << "delete another"
                                           << "Ray: Ray, Bob";
    QTest::newRow("Undo") << "Undo"
                          << "Ray: Ray, Bob";
    QTest::newRow("Redo") << "Redo"
                          << "Rayner: Ray, Bob";
    QTest::newRow("Import OK") << "Import OK"
                               << "Ray: Ray, Bob";
    QTest::newRow("Save and re-open") << "Save and re-open"
                                      << "Ray: Ray, Bob";
}

void tst_PaneChoices::proximityGridStaysOnItsGroup()
{
    QFETCH(QString, change);
    QFETCH(QString, shown);

    showGroupInGrid(QStringLiteral("Ray"));
    QCOMPARE(gridShown(), QStringLiteral("Ray: Ray, Bob"));

    // Shared by the rename, Undo and Redo rows. It leaves the Groups pane in Edit mode.
    const auto renameRay = [this] {
        // In place, in the Groups pane's Edit mode.
        MNGroupsListView *groups = showGroups();
        auto *mode = window()->getLeftPane()->getGroupsFilter()->findChild<QComboBox *>(
                QStringLiteral("m_modeCombo"));
        mode->setCurrentIndex(1);
        emit mode->activated(1);
        QVERIFY(groups->isVisible());
        MNGroupListViewItem *row = groups->findGroupItem(document()->findGroupByName("Ray"));
        QVERIFY(row);
        // In Edit mode, making the name cell current is what opens the editor; no double click is
        // sent.
        groups->setCurrentItem(row, 0);
        QLineEdit *editor = nullptr;
        // The editor may appear after control returns to the event loop, so the check is repeated
        // until it does. Item views make their editors children of the viewport.
        QTRY_VERIFY((editor = groups->viewport()->findChild<QLineEdit *>()));
        editor->setText(QStringLiteral("Rayner"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The same group object must be found under the new name: it was renamed, not replaced by
        // another.
        QCOMPARE(document()->findGroupByName("Rayner"), row->group());
    };
    // Names such as rename and delete another are caught here first, because here they concern
    // groups while applyChange() uses them for custom fields. Import OK and Save and re-open mean
    // the same for both and are passed on.
    if (change == QLatin1String("rename")) {
        renameRay();
    } else if (change == QLatin1String("delete it")) {
        editFields([](MNCustomFieldsDlgImpl *dialog) {
            pcSelectField(dialog->table(), QStringLiteral("Side"));
            pcClickTool(dialog, "m_deleteButton");
        });
    } else if (change == QLatin1String("delete another")) {
        MNGroupsListView *groups = showGroups();
        MNGroupListViewItem *dee = groups->findGroupItem(document()->findGroupByName("Dee"));
        QVERIFY(dee);
        groups->clearSelection();
        dee->setSelected(true);
        // The delete action works on the active view, so the Groups pane is made active after the
        // row is selected.
        window()->setActiveView(groups);
        // "Delete 1 group(s)?": Yes.
        setConfigurableWarningTestHook([](MNConfigurableWarningDlgImpl &) { return 0; });
        trigger("m_editDeleteAction");
        QVERIFY(!document()->findGroupByName("Dee"));
    } else if (change == QLatin1String("Undo")) {
        renameRay();
        trigger("m_editUndoAction");
    } else if (change == QLatin1String("Redo")) {
        renameRay();
        trigger("m_editUndoAction");
        trigger("m_editRedoAction");
    } else {
        applyChange(change);
    }
    // The steps above may have left another pane in front, so the Proximity task is called up
    // again before the grid is read.
    trigger("m_setProximityTaskAction");
    QCOMPARE(gridShown(), shown);
}

// The test class has Q_OBJECT and is declared in a .cpp, so its .moc file has to be included
// below, after the class.
MN_TEST_MAIN(tst_PaneChoices)
#include "tst_panechoices.moc"
