// What the user selected in the panes that show the plan's elements stays
// selected when the same plan's content is replaced: undo, redo, an import,
// the custom fields edited, the plan re-read after another program changed
// it. What is gone by then drops out. The re-read keeps the Guests search and
// filters; another plan opened empties them.
#include "mncustomfieldsdlgimpl.h"
#include "mncustomfieldstable.h"
#include "mndocument.h"
#include "mnfloorplangraphicsview.h"
#include "mngraphicsscene.h"
#include "mngroup.h"
#include "mngroupslistview.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnguestslistview.h"
#include "mnguestviewfilterimpl.h"
#include "mnimportchoicedlgimpl.h"
#include "mnimportdatadlgimpl.h"
#include "mnkorvelgraphicsview.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnmodaldialog.h"
#include "mnpanetabs.h"
#include "mnplanbuilder.h"
#include "mnplanreader.h"
#include "mnplanwriter.h"
#include "mnschematicitems.h"
#include "mnschematiclistview.h"
#include "mnseatgraphicsitem.h"
#include "mnshellfixture.h"
#include "mntable.h"
#include "mntablegraphicsitem.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"
#include "mntestmain.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Fields Town and Side; groups Lee (Ann, Cy) and Ray (Bob, Di, Eve); the
// tables Top (Ann on seat 1, Bob on seat 2) and Side, both of four seats.
void ksBuildPlan(MNDocument &doc)
{
    using P = MNGuestProperty;
    // Town stands before Side so that the custom fields dialog has something to change: apply()
    // moves Side up one row and expects it first.
    doc.setCustomFields({ MNCustomGuestField(P::Text, QStringLiteral("Town"), {}, QVariant(),
                                             QString(), 1.0, 0),
                          MNCustomGuestField(P::Text, QStringLiteral("Side"), {}, QVariant(),
                                             QString(), 1.0, 1) },
                        {}, false);
    MNPlanBuilder plan(doc);
    MNGroup *lee = plan.group(QStringLiteral("Lee"));
    MNGroup *ray = plan.group(QStringLiteral("Ray"));
    // The last names repeat the group names, so the search for "Lee" in
    // searchAndFiltersOnReading() finds Ann and Cy, of whom Ann alone has a seat.
    MNGuest *ann = plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).group(lee).add();
    MNGuest *bob = plan.guest(QStringLiteral("Bob"), QStringLiteral("Ray")).group(ray).add();
    plan.guest(QStringLiteral("Cy"), QStringLiteral("Lee")).group(lee).add();
    plan.guest(QStringLiteral("Di"), QStringLiteral("Ray")).group(ray).add();
    plan.guest(QStringLiteral("Eve"), QStringLiteral("Ray")).group(ray).add();
    MNTable *top = plan.table(QStringLiteral("Top"), 4).at(400, 400).add();
    plan.table(QStringLiteral("Side"), 4).at(1200, 400).add();
    // Seat indexes count from 0 here, while the selection texts count from 1: index 0 is "seat Top
    // 1". Indexes 2 and 3 stay empty, and select() clicks the empty seat at index 2.
    doc.assignGuest(ann, top, 0, false, false);
    doc.assignGuest(bob, top, 1, false, false);
    markPlanSaved(&doc);
    emit doc.eventRefresh();
}

// Finds by first name alone, so the guests of a plan need distinct first names. The tests look a
// guest up anew after each change instead of keeping a pointer across it, and a null result serves
// as the sign that the guest is gone.
MNGuest *ksGuest(const MNDocument &doc, const QString &first)
{
    for (MNGuest *guest : doc.guests()) {
        if (guest->firstName() == first)
            return guest;
    }
    return nullptr;
}

// Null when no table bears the name; the click helpers then fail on the missing row or item.
MNTable *ksTable(const MNDocument &doc, const QString &name)
{
    for (MNTable *table : doc.tables()) {
        if (table->name() == name)
            return table;
    }
    return nullptr;
}

// A list's selected rows as "guest Ann", "group Lee", "table Side",
// "seat Top 2", in order of their texts.
QString ksListSelection(const QTreeWidget *list)
{
    // Selected elements are written as text because the text can be compared across a replacement
    // of the plan, when rows and elements may be other objects. A row of an unexpected kind reads
    // as "other", so it spoils the comparison instead of being passed over.
    QStringList shown;
    for (QTreeWidgetItem *row : list->selectedItems()) {
        if (auto *guest = dynamic_cast<MNGuestListViewItem *>(row))
            shown << QStringLiteral("guest ") + guest->guest()->firstName();
        else if (auto *group = dynamic_cast<MNGroupListViewItem *>(row))
            shown << QStringLiteral("group ") + group->group()->name();
        else if (auto *table = dynamic_cast<MNTableListViewItem *>(row))
            shown << QStringLiteral("table ") + table->table()->name();
        else if (auto *seat = dynamic_cast<MNSeatListViewItem *>(row))
            shown << QStringLiteral("seat %1 %2").arg(seat->table()->name()).arg(seat->seatIndex() + 1);
        else
            shown << QStringLiteral("other");
    }
    // The order of selectedItems() is not one to rely on. Sorted, "group Lee" comes before "guest
    // Bob" and "seat Top 3" before "table Side", whichever was clicked first.
    shown.sort();
    return shown.join(QStringLiteral(", "));
}

// Uses the same wording as ksListSelection(), so the Schematic list and the Floor Plan can share
// one expected text, such as "seat Top 3, table Side".
QString ksSceneSelection(const QGraphicsScene *scene)
{
    QStringList shown;
    for (QGraphicsItem *item : scene->selectedItems()) {
        if (auto *seat = dynamic_cast<MNSeatGraphicsItem *>(item))
            shown << QStringLiteral("seat %1 %2").arg(seat->table()->name()).arg(seat->seatIndex() + 1);
        else if (auto *table = dynamic_cast<MNTableGraphicsItem *>(item))
            shown << QStringLiteral("table ") + table->table()->name();
        else
            shown << QStringLiteral("other");
    }
    shown.sort();
    return shown.join(QStringLiteral(", "));
}

// A click on a row, with Ctrl to add it to the selection.
void ksClickRow(QTreeWidget *list, QTreeWidgetItem *row, bool add)
{
    // A failed check in a helper records the failure and leaves just the helper; the calling test
    // goes on, and its next comparison runs on whatever is selected by then.
    QVERIFY(row);
    // Scrolling comes first, since the rectangle is measured in viewport coordinates and would be
    // out of date after it. A hidden row gives an invalid rectangle and fails below.
    list->scrollToItem(row);
    const QRect rect = list->visualItemRect(row);
    QVERIFY(rect.isValid());
    // The viewport, not the list itself, receives the mouse events of a scroll area. Ctrl toggles
    // a row, so adding one that is already selected would take it out again.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, add ? Qt::ControlModifier : Qt::NoModifier,
                      QPoint(rect.left() + 30, rect.center().y()));
}

void ksClickItem(QGraphicsView *view, QGraphicsItem *item, bool add)
{
    QVERIFY(item);
    // The view may scroll here, so the point is mapped afterwards; mapped before, it could lie
    // beside the item.
    view->ensureVisible(item);
    const QPoint at = view->mapFromScene(item->sceneBoundingRect().center());
    // A click outside the viewport would reach no item and show up later as a puzzling wrong
    // selection, so it fails here.
    QVERIFY(view->viewport()->rect().contains(at));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, add ? Qt::ControlModifier : Qt::NoModifier,
                      at);
}

// Sets the file's modification time a minute ahead. Two writes in quick succession could otherwise
// bear the same time, and the second would not look like a change. Setting the time needs the file
// open.
void ksTouchLater(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                             QFileDevice::FileModificationTime));
}

} // namespace

// Each data row runs between its own init() and cleanup(), so it starts with a new window, a new
// plan and an empty directory. A row goes through prepare(), select(), apply() and
// selectionShown(); the first two set up the starting point, the third replaces the content, and
// the last reads what is selected afterwards.
class tst_KeptSelection : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void selectionFollowsItsElements_data();
    void selectionFollowsItsElements();
    void goneElementsDropOut_data();
    void goneElementsDropOut();
    void searchAndFiltersOnReading_data();
    void searchAndFiltersOnReading();

private:
    MNMainWinImpl *window() { return m_shell->window(); }
    MNDocument *document() { return m_shell->document(); }
    // Goes through the window's action as a menu would, and fails with the action's name when it
    // is missing or disabled, since triggering a disabled action does nothing.
    void trigger(const char *name)
    {
        QAction *action = window()->findChild<QAction *>(QLatin1String(name));
        QVERIFY2(action && action->isEnabled(), name);
        action->trigger();
    }
    // For looking at an action's state; unlike trigger() it checks nothing, and the result is null
    // for an unknown name.
    QAction *action(const char *name)
    {
        return window()->findChild<QAction *>(QLatin1String(name));
    }
    // The pane in front, laid out.
    QWidget *showPane(const QString &pane);
    // The pane's selection made with the mouse; the text it reads as.
    QString select(const QString &pane);
    // Brings the pane to the front but clicks nothing, so reading leaves the making of the
    // selection to select().
    QString selectionShown(const QString &pane);
    // Opens the plan, written to a file, read-only and watched for changes.
    QString openWatched();
    // Another program saves the plan with the guest Ivy more; the watch
    // re-reads it.
    void changedElsewhere(const QString &path);
    void prepare(const QString &change);
    void apply(const QString &change);
    void importGuest();

    std::unique_ptr<MNShellFixture> m_shell;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Set by prepare() for "re-read" and used by apply() in the same row. init() does not clear
    // it, so in other rows it may still hold the path of an earlier one.
    QString m_planPath;
};

void tst_KeptSelection::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    window()->resize(1400, 900);
    window()->show();
    // The simulated clicks need panes that are on screen and laid out, so nothing goes on before
    // the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    ksBuildPlan(*document());
    // Guests on the left, the picture panes on top.
    trigger("m_assignSeatsTaskAction");
}

void tst_KeptSelection::cleanup()
{
    // The hook is static and outlives the window. It is cleared here rather than in importGuest()
    // because cleanup() also runs after a test that failed halfway.
    MNImportDataDlgImpl::setFileChooserTestHook(nullptr);
    // The shell goes before the directory that holds its open plan file. Left to the destructor,
    // the members would go in the opposite order.
    m_shell.reset();
    m_dir.reset();
}

QWidget *tst_KeptSelection::showPane(const QString &pane)
{
    MNLeftTab *left = window()->getLeftPane();
    MNTopTab *top = window()->getTopPane();
    QWidget *view = nullptr;
    if (pane == QLatin1String("Guests")) {
        left->setCurrentPage(left->getGuestsPane());
        view = left->getGuestsView();
    } else if (pane.startsWith(QLatin1String("Groups"))) {
        left->setCurrentPage(left->getGroupsPane());
        view = left->getGroupsView();
    } else if (pane == QLatin1String("Schematic")) {
        top->setCurrentWidget(top->getSchematicPane());
        view = top->getSchematicView();
    } else if (pane == QLatin1String("Floor Plan")) {
        top->setCurrentWidget(top->getFloorPlanPane());
        view = top->getFloorPlanView();
    } else if (pane == QLatin1String("Table Plan")) {
        top->setCurrentWidget(top->getKorvelPane());
        view = top->getKorvelView();
    }
    // A pane name that matches no branch ends here, and the callers turn the null into a failure
    // or the text "no pane".
    if (!view)
        return nullptr;
    // Changing the page only posts the layout requests. Delivering them, then waiting for a
    // visible view with some height, keeps the clicks from being aimed at stale positions.
    QCoreApplication::sendPostedEvents();
    if (!QTest::qWaitFor([view] { return view->isVisible() && view->height() > 0; }))
        return nullptr;
    return view;
}

// Returns the selection as read right after the clicks, so that the caller can tell a click that
// missed from a selection lost in the change. The first click, without Ctrl, replaces any
// selection there was; the second adds to it.
QString tst_KeptSelection::select(const QString &pane)
{
    QWidget *widget = showPane(pane);
    if (!widget)
        return QStringLiteral("no pane");
    MNDocument &doc = *document();
    if (pane == QLatin1String("Guests")) {
        auto *list = static_cast<MNGuestsListView *>(widget);
        ksClickRow(list, list->findGuestItem(ksGuest(doc, QStringLiteral("Ann"))), false);
        ksClickRow(list, list->findGuestItem(ksGuest(doc, QStringLiteral("Cy"))), true);
        return ksListSelection(list);
    }
    if (pane.startsWith(QLatin1String("Groups"))) {
        auto *list = static_cast<MNGroupsListView *>(widget);
        ksClickRow(list, list->findGroupItem(doc.findGroupByName(QStringLiteral("Lee"))), false);
        // Bob belongs to Ray, not to the selected group Lee, so the selection mixes a group row
        // with a guest row from another group.
        ksClickRow(list, list->findGuestItem(ksGuest(doc, QStringLiteral("Bob"))), true);
        // Read while the Groups page is still in front; the page may be hidden on the next lines,
        // and selectionShown() brings it back after the change.
        const QString shown = ksListSelection(list);
        // Hidden behind the Guests page while the plan changes.
        if (pane.endsWith(QLatin1String("(hidden)")))
            showPane(QStringLiteral("Guests"));
        return shown;
    }
    if (pane == QLatin1String("Schematic")) {
        auto *list = static_cast<MNSchematicListView *>(widget);
        ksClickRow(list, list->findTableItem(ksTable(doc, QStringLiteral("Side"))), false);
        // Index 2 is the third seat, read as "seat Top 3". Nobody sits there, so it can be
        // recognised again by its table and index but not by a guest.
        ksClickRow(list, list->findSeatItem(ksTable(doc, QStringLiteral("Top")), 2), true);
        return ksListSelection(list);
    }
    auto *view = static_cast<MNGraphicsView *>(widget);
    MNGraphicsScene *scene = view->graphicsScene();
    if (pane == QLatin1String("Floor Plan")) {
        // Side stands 800 units to the right of Top; fitted to the view, both can be clicked
        // without the second click having to scroll far.
        view->zoomToFit();
        ksClickItem(view, scene->findTableItem(ksTable(doc, QStringLiteral("Side"))), false);
        ksClickItem(view, scene->seatItem(ksTable(doc, QStringLiteral("Top")), 2), true);
    } else {
        view->zoomToFit();
        ksClickItem(view, scene->seatItem(ksTable(doc, QStringLiteral("Top")), 2), false);
    }
    return ksSceneSelection(scene);
}

QString tst_KeptSelection::selectionShown(const QString &pane)
{
    QWidget *widget = showPane(pane);
    if (!widget)
        return QStringLiteral("no pane");
    // The list panes are tree widgets and the picture panes are not, which is enough to choose the
    // reader without looking at the pane's name.
    if (auto *list = qobject_cast<QTreeWidget *>(widget))
        return ksListSelection(list);
    return ksSceneSelection(static_cast<MNGraphicsView *>(widget)->graphicsScene());
}

// Returns an empty string when the plan could not be written or opened; the callers check for that
// before they rely on the path.
QString tst_KeptSelection::openWatched()
{
    const QString path = m_dir->filePath(QStringLiteral("party.mn"));
    if (writePlanFile(*document(), path, MNViewSettings(), true, QStringLiteral("test")) != 0)
        return QString();
    // Set before the plan is opened, so that the setting already holds when the window takes up
    // the file.
    m_shell->settings()->setCheckUpdatesToPlan(2);
    if (!window()->openPlanFile(path, true, true))
        return QString();
    return path;
}

void tst_KeptSelection::changedElsewhere(const QString &path)
{
    // The other program is played by a second document that reads, changes and writes the file by
    // itself. The window's document can learn of Ivy only by reading the file again.
    MNDocument other;
    MNViewSettings viewSettings;
    bool differentVersion = false;
    bool alignmentChanged = false;
    QCOMPARE(readPlanFile(other, path, viewSettings, differentVersion, alignmentChanged), 0);
    MNPlanBuilder(other).guest(QStringLiteral("Ivy"), QStringLiteral("Lee")).add();
    QCOMPARE(writePlanFile(other, path, MNViewSettings(), true, QStringLiteral("test")), 0);
    // Must follow the writing, which would set the modification time back to the present.
    ksTouchLater(path);
    const int before = document()->guestCount();
    // Called directly, so the test need not wait for the window to check by itself. The count must
    // then rise by one, from 5 to 6 with the built plan: without a re-read the selection would
    // stay for no merit of the code under test.
    window()->onCheckForExternalUpdatesToPlan();
    QCOMPARE(document()->guestCount(), before + 1);
}

void tst_KeptSelection::importGuest()
{
    const QString path = m_dir->filePath(QStringLiteral("more.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A heading and one guest. The column Name is mapped to "Full name(s)" in the wizard, and "Flo
    // Fox" must come out with the first name Flo, as checked at the end.
    file.write("Name\nFlo Fox\n");
    file.close();
    QObject context;
    // Stands in for the file dialog and hands over the path just written.
    MNImportDataDlgImpl::setFileChooserTestHook([path](QWidget *, const QString &) { return path; });
    // Both dialog handlers are set up before the import is triggered, because the modal dialogs
    // run inside trigger() and nothing after it could answer them.
    onModalDialog<MNImportChoiceDlgImpl>(&context,
                                         [](MNImportChoiceDlgImpl *choice) { choice->accept(); });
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
        // Reached only after OK was clicked on the result page, so the check after trigger()
        // catches a wizard that never appeared or stopped before its last page.
        imported = true;
    });
    // No mapping kept for the next import.
    m_shell->messages().answerWith(QStringLiteral("Don't save"));
    trigger("m_fileImportAction");
    QVERIFY(imported);
    QVERIFY(ksGuest(*document(), QStringLiteral("Flo")));
}

// What comes before the selection: the step to undo or redo, the plan
// opened from its file.
void tst_KeptSelection::prepare(const QString &change)
{
    // "Import OK" and "Custom Fields OK" match no branch, as they need no step beforehand.
    MNDocument &doc = *document();
    if (change == QLatin1String("Undo")) {
        // The checkpoint comes before the insertion, so undoing returns to the plan without Flo.
        window()->addUndoCheckpoint(QStringLiteral("Insert guest"));
        MNPlanBuilder(doc).guest(QStringLiteral("Flo"), QStringLiteral("Fox")).add();
    } else if (change == QLatin1String("Undo of a delete")) {
        window()->addUndoCheckpoint(QStringLiteral("Delete"));
        // Eve is in none of the selections that select() makes, so her deletion and return should
        // leave them as they were.
        doc.deleteGuests({ ksGuest(doc, QStringLiteral("Eve")) }, true, false);
    } else if (change == QLatin1String("Redo")) {
        window()->addUndoCheckpoint(QStringLiteral("Insert guest"));
        MNPlanBuilder(doc).guest(QStringLiteral("Flo"), QStringLiteral("Fox")).add();
        // Undone here, Flo's insertion becomes the step that apply() redoes.
        trigger("m_editUndoAction");
    } else if (change == QLatin1String("re-read")) {
        m_planPath = openWatched();
        QVERIFY(!m_planPath.isEmpty());
        // The file's view state brought its own task.
        trigger("m_assignSeatsTaskAction");
    }
}

// Each branch also checks that the change really took place: Flo gone or there, Eve back, Side
// first, one guest more. Without that, a command that did nothing would leave the selection as it
// was and the test would pass.
void tst_KeptSelection::apply(const QString &change)
{
    MNDocument &doc = *document();
    if (change == QLatin1String("Undo")) {
        trigger("m_editUndoAction");
        QVERIFY(!ksGuest(doc, QStringLiteral("Flo")));
    } else if (change == QLatin1String("Undo of a delete")) {
        trigger("m_editUndoAction");
        QVERIFY(ksGuest(doc, QStringLiteral("Eve")));
    } else if (change == QLatin1String("Redo")) {
        trigger("m_editRedoAction");
        QVERIFY(ksGuest(doc, QStringLiteral("Flo")));
    } else if (change == QLatin1String("Import OK")) {
        importGuest();
    } else if (change == QLatin1String("Custom Fields OK")) {
        QObject context;
        bool accepted = false;
        onModalDialog<MNCustomFieldsDlgImpl>(&context, [&accepted](MNCustomFieldsDlgImpl *dialog) {
            MNCustomFieldsTable *table = dialog->table();
            // The up button acts on the selected row, so Side is looked up by name and selected
            // first. One click turns Town, Side into Side, Town.
            for (int row = 0; row < table->rowCount(); ++row) {
                if (table->fieldName(row) == QLatin1String("Side"))
                    table->selectRow(row);
            }
            dialog->findChild<QToolButton *>(QStringLiteral("m_upButton"))->click();
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            // Read straight after the click on OK; a dialog that refused to close would not have
            // the accepted result.
            accepted = dialog->result() == QDialog::Accepted;
        });
        trigger("m_editCustomFieldsAction");
        QVERIFY(accepted);
        QCOMPARE(doc.customFields().constFirst().name(), QStringLiteral("Side"));
    } else if (change == QLatin1String("re-read")) {
        changedElsewhere(m_planPath);
    } else {
        // A change named in the data but not handled here fails instead of passing as a change
        // without effect.
        QFAIL(qPrintable(change));
    }
}

void tst_KeptSelection::selectionFollowsItsElements_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("selected");

    const QList<QPair<QString, QString>> panes = {
        { QStringLiteral("Guests"), QStringLiteral("guest Ann, guest Cy") },
        { QStringLiteral("Groups"), QStringLiteral("group Lee, guest Bob") },
        { QStringLiteral("Groups (hidden)"), QStringLiteral("group Lee, guest Bob") },
        { QStringLiteral("Schematic"), QStringLiteral("seat Top 3, table Side") },
        { QStringLiteral("Floor Plan"), QStringLiteral("seat Top 3, table Side") },
    };
    const QStringList changes = { QStringLiteral("Undo"), QStringLiteral("Undo of a delete"),
                                  QStringLiteral("Redo"), QStringLiteral("Import OK"),
                                  QStringLiteral("Custom Fields OK"), QStringLiteral("re-read") };
    // Crosses five panes with six changes, which gives 30 rows, each named after both, such as
    // "Schematic, Redo".
    for (const auto &pane : panes) {
        for (const QString &change : changes) {
            // The expected text is put into the same order as the text read from the panes, so the
            // table above may list the elements in either order.
            QStringList sorted = pane.second.split(QStringLiteral(", "));
            sorted.sort();
            QTest::addRow("%s, %s", qPrintable(pane.first), qPrintable(change))
                    << pane.first << change << sorted.join(QStringLiteral(", "));
        }
    }
}

void tst_KeptSelection::selectionFollowsItsElements()
{
    QFETCH(QString, pane);
    QFETCH(QString, change);
    QFETCH(QString, selected);

    // Comes before the selection because for "Redo" and "re-read" it replaces the plan's content
    // itself; the selection would otherwise go through two replacements.
    prepare(change);
    QCOMPARE(select(pane), selected);
    apply(change);
    QCOMPARE(selectionShown(pane), selected);
    // A re-read asks first when the plan holds changes of its own.
    QVERIFY2(m_shell->messages().withIcons().isEmpty() || change == QLatin1String("Import OK")
                     || change == QLatin1String("re-read"),
             qPrintable(m_shell->messages().withIcons().join(QLatin1Char('\n'))));
}

void tst_KeptSelection::goneElementsDropOut_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // These texts are compared as they stand, without sorting, so they must be written in sorted
    // order: "table New" before "table Side".
    QTest::newRow("Guests") << "Guests" << "guest Ann, guest Flo" << "guest Ann";
    QTest::newRow("Schematic") << "Schematic" << "table New, table Side" << "table Side";
    QTest::newRow("Floor Plan") << "Floor Plan" << "table New, table Side" << "table Side";
}

// Undo takes away the guest Flo and the table New, both selected: the rest
// of the selection stays.
void tst_KeptSelection::goneElementsDropOut()
{
    QFETCH(QString, pane);
    QFETCH(QString, before);
    QFETCH(QString, after);

    MNDocument &doc = *document();
    // One checkpoint covers both insertions, so a single undo takes away the guest and the table
    // together.
    window()->addUndoCheckpoint(QStringLiteral("Insert"));
    MNPlanBuilder(doc).guest(QStringLiteral("Flo"), QStringLiteral("Fox")).add();
    // Placed clear of Top at 400, 400 and Side at 1200, 400, so that a click on its middle does
    // not land on another table.
    MNPlanBuilder(doc).table(QStringLiteral("New"), 4).at(800, 1200).add();

    QWidget *widget = showPane(pane);
    QVERIFY(widget);
    if (pane == QLatin1String("Guests")) {
        auto *list = static_cast<MNGuestsListView *>(widget);
        ksClickRow(list, list->findGuestItem(ksGuest(doc, QStringLiteral("Ann"))), false);
        ksClickRow(list, list->findGuestItem(ksGuest(doc, QStringLiteral("Flo"))), true);
    } else if (pane == QLatin1String("Schematic")) {
        auto *list = static_cast<MNSchematicListView *>(widget);
        ksClickRow(list, list->findTableItem(ksTable(doc, QStringLiteral("Side"))), false);
        ksClickRow(list, list->findTableItem(ksTable(doc, QStringLiteral("New"))), true);
    } else {
        auto *view = static_cast<MNGraphicsView *>(widget);
        view->zoomToFit();
        MNGraphicsScene *scene = view->graphicsScene();
        ksClickItem(view, scene->findTableItem(ksTable(doc, QStringLiteral("Side"))), false);
        ksClickItem(view, scene->findTableItem(ksTable(doc, QStringLiteral("New"))), true);
    }
    // Makes sure the elements about to go were selected; otherwise their absence after the undo
    // would prove nothing.
    QCOMPARE(selectionShown(pane), before);

    trigger("m_editUndoAction");
    QCOMPARE(selectionShown(pane), after);
    // The commands go by what is left.
    QVERIFY(action("m_editDeleteAction")->isEnabled());
}

void tst_KeptSelection::searchAndFiltersOnReading_data()
{
    QTest::addColumn<bool>("samePlan");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("filtersShown");
    QTest::addColumn<QString>("shown");

    // Ivy Lee, added elsewhere, is searched for and unseated as well.
    QTest::newRow("same plan re-read") << true << "Lee" << true << "Cy, Ivy";
    // The other plan holds the same five guests, so a search or filter left over would show as
    // missing names: "Lee" would hide Bob, Di and Eve.
    QTest::newRow("another plan opened") << false << "" << false << "Ann, Bob, Cy, Di, Eve";
}

void tst_KeptSelection::searchAndFiltersOnReading()
{
    QFETCH(bool, samePlan);
    QFETCH(QString, search);
    QFETCH(bool, filtersShown);
    QFETCH(QString, shown);

    const QString other = m_dir->filePath(QStringLiteral("other.mn"));
    // Written from the same document as the watched plan, before Ivy is added. The two files hold
    // the same guests, so it is the opening of another file that has to empty the search, not a
    // difference in content.
    QCOMPARE(writePlanFile(*document(), other, MNViewSettings(), true, QStringLiteral("test")), 0);
    const QString path = openWatched();
    QVERIFY(!path.isEmpty());

    // Guests named Lee who have no seat.
    showPane(QStringLiteral("Guests"));
    MNGuestViewFilterImpl *bar = window()->getLeftPane()->getGuestsFilter();
    auto *searchEdit = bar->findChild<QLineEdit *>(QStringLiteral("m_findLineEdit"));
    auto *filterButton = bar->findChild<QPushButton *>(QStringLiteral("m_filterButton"));
    auto *assigned = bar->findChild<QComboBox *>(QStringLiteral("m_showAssignedComboBox"));
    QVERIFY(searchEdit && filterButton && assigned);
    // The text is typed key by key and the button clicked, so the filter bar reacts as it does to
    // a user.
    searchEdit->setFocus();
    QTest::keyClicks(searchEdit, QStringLiteral("Lee"));
    filterButton->click();
    QVERIFY(assigned->isVisible());
    // Of the guests found by "Lee", Ann has a seat and drops out. Cy remains, joined by Ivy after
    // the re-read.
    assigned->setCurrentIndex(assigned->findText(QStringLiteral("Unassigned")));

    if (samePlan)
        changedElsewhere(path);
    else
        QVERIFY(window()->openPlanFile(other, false, true));

    QCOMPARE(searchEdit->text(), search);
    QCOMPARE(filterButton->isChecked(), filtersShown);
    QCOMPARE(assigned->isVisible(), filtersShown);
    // The choice is checked even when the box is hidden: a filter that still held "Unassigned" out
    // of sight would go on hiding guests.
    QCOMPARE(assigned->currentText(), filtersShown ? QStringLiteral("Unassigned")
                                                   : QStringLiteral("<Any>"));
    MNGuestsListView *list = window()->getLeftPane()->getGuestsView();
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        auto *row = static_cast<MNGuestListViewItem *>(list->topLevelItem(i));
        // Rows that the filter leaves out stay in the list as hidden rows, so counting the rows
        // would not tell what the user sees.
        if (!row->isHidden())
            names << row->guest()->firstName();
    }
    names.sort();
    QCOMPARE(names.join(QStringLiteral(", ")), shown);
}

// The test class is declared in this source file with Q_OBJECT, so the generated moc code has to
// be included after it.
MN_TEST_MAIN(tst_KeptSelection)
#include "tst_keptselection.moc"
