// Moving seated guests from the main window: the shuffle keys (Ctrl+} one
// seat clockwise, Ctrl+{ anti-clockwise), the Shuffle Seats dialog, whose
// Applies undo as one step, and a seat's guest suggestions.
#include "mnassignmentchangeitem.h"
#include "mndocument.h"
#include "mntestsupport.h"
#include "mnguest.h"
#include "mnguestslistview.h"
#include "mngraphicsscene.h"
#include "mngraphicsview.h"
#include "mnmainwinimpl.h"
#include "mnmodaldialog.h"
#include "mnpanetabs.h"
#include "mnplanfixture.h"
#include "mnschematicitems.h"
#include "mnschematiclistview.h"
#include "mnseatingsolution.h"
#include "mnshellfixture.h"
#include "mnshuffledlgimpl.h"
#include "mntable.h"
#include "mntestmain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <memory>

class tst_SeatCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void shuffleKeys_data();
    void shuffleKeys();
    void shuffleDialogAppliesAsOneStep();
    void suggestedGuestIsOneStep();
    void undoShowsThePlanAsItWas_data();
    void undoShowsThePlanAsItWas();
    void everyPaneLooksAsBeforeAfterUndo_data();
    void everyPaneLooksAsBeforeAfterUndo();
    void assignmentArrowsGoWithTheirUndo();

private:
    // The schematic shown and active, the guests selected in it.
    MNSchematicListView *showSchematic(const QList<MNGuest *> &guests);
    // The seat of the guest of that first name in the plan as it is now (an
    // undo puts back copies); -1 without one.
    int seatOf(const QString &firstName) const;
    QString undoText() const;

    std::unique_ptr<MNShellFixture> m_shell;
    MNPlanFixture m_plan;
};

void tst_SeatCommands::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_plan = buildSmallPlan(*m_shell->document());
    markPlanSaved(m_shell->document());
}

void tst_SeatCommands::cleanup()
{
    m_shell.reset();
}

MNSchematicListView *tst_SeatCommands::showSchematic(const QList<MNGuest *> &guests)
{
    MNMainWinImpl *window = m_shell->window();
    emit m_shell->document()->eventRefresh();
    window->resize(1200, 800);
    window->show();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    window->findChild<QAction *>(QStringLiteral("m_assignSeatsTaskAction"))->trigger();
    for (const char *name : { "rightSplitter", "topPane" })
        window->findChild<QWidget *>(QLatin1String(name))->show();
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getSchematicPane());
    MNSchematicListView *schematic = top->getSchematicView();
    schematic->updateOnRefresh();
    schematic->setFocus(Qt::MouseFocusReason);
    window->setActiveView(schematic);
    schematic->clearSelection();
    for (MNGuest *guest : guests) {
        for (QTreeWidgetItemIterator it(schematic); *it; ++it) {
            auto *item = dynamic_cast<MNSeatListViewItem *>(*it);
            if (item && item->guest() == guest)
                item->setSelected(true);
        }
    }
    return schematic;
}

int tst_SeatCommands::seatOf(const QString &firstName) const
{
    for (const MNGuest *guest : m_shell->document()->guests()) {
        int seat = -1;
        if (guest->firstName() == firstName)
            return m_shell->document()->findGuest(guest, nullptr, &seat) ? seat : -1;
    }
    return -1;
}

QString tst_SeatCommands::undoText() const
{
    return m_shell->window()->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->text();
}

void tst_SeatCommands::shuffleKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("annSeat");
    QTest::addColumn<int>("bobSeat");
    // Ann and Bob on seats 0 and 1 of eight; seat indexes rise clockwise.
    QTest::newRow("Ctrl+} clockwise") << int(Qt::Key_BraceRight) << "&Undo Shuffle clockwise" << 1
                                      << 2;
    QTest::newRow("Ctrl+{ anti-clockwise")
            << int(Qt::Key_BraceLeft) << "&Undo Shuffle anti-clockwise" << 7 << 0;
}

void tst_SeatCommands::shuffleKeys()
{
    QFETCH(int, key);
    QFETCH(QString, label);
    QFETCH(int, annSeat);
    QFETCH(int, bobSeat);
    MNGuest *ann = m_plan.guests.at(0);
    MNGuest *bob = m_plan.guests.at(1);
    QCOMPARE(seatOf("Ann"), 0);
    MNSchematicListView *schematic = showSchematic({ ann, bob });
    QVERIFY(schematic);
    QCOMPARE(seatOf("Ann"), 0);
    QCOMPARE(seatOf("Bob"), 1);

    QTest::keyClick(schematic, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(seatOf("Ann"), annSeat);
    QCOMPARE(seatOf("Bob"), bobSeat);
    QCOMPARE(undoText(), label);
    // Still selected: the key again moves them on.
    QList<MNGuest *> selected, seated;
    QList<MNTable *> tables;
    QList<TableSeat> seats;
    schematic->getSelection(selected, seated, tables, seats);
    QCOMPARE(QSet<MNGuest *>(seated.cbegin(), seated.cend()), (QSet<MNGuest *> { ann, bob }));

    m_shell->window()->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->trigger();
    QCOMPARE(seatOf("Ann"), 0);
    QCOMPARE(seatOf("Bob"), 1);
}

// Edit > Shuffle Seats: two Applies of two seats clockwise, then Cancel:
// both stay, and one undo takes both back.
void tst_SeatCommands::shuffleDialogAppliesAsOneStep()
{
    MNGuest *ann = m_plan.guests.at(0);
    MNGuest *bob = m_plan.guests.at(1);
    QVERIFY(showSchematic({ ann, bob }));
    const QString before = undoText();
    QAction *command = m_shell->window()->findChild<QAction *>(QStringLiteral("m_editShuffleSeatsAction"));
    QVERIFY(command);
    QVERIFY(command->isEnabled());

    QList<int> afterFirst;
    onModalDialog<MNShuffleDlgImpl>(this, [&](MNShuffleDlgImpl *dialog) {
        dialog->findChild<QSpinBox *>(QStringLiteral("m_numSeatsSpinBox"))->setValue(2);
        dialog->findChild<QComboBox *>(QStringLiteral("m_directionComboBox"))->setCurrentIndex(0);
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"));
        buttons->button(QDialogButtonBox::Apply)->click();
        afterFirst = { seatOf("Ann"), seatOf("Bob") };
        buttons->button(QDialogButtonBox::Apply)->click();
        buttons->button(QDialogButtonBox::Cancel)->click();
    });
    command->trigger();
    QCOMPARE(afterFirst, (QList<int> { 2, 3 }));
    QCOMPARE(seatOf("Ann"), 4);
    QCOMPARE(seatOf("Bob"), 5);
    QCOMPARE(undoText(), QString("&Undo Shuffle guests"));

    m_shell->window()->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->trigger();
    QCOMPARE(seatOf("Ann"), 0);
    QCOMPARE(seatOf("Bob"), 1);
    QCOMPARE(undoText(), before);
}

// A seat's context menu offers guests for it; choosing one seats that guest
// as one undo step "Assign suggested".
void tst_SeatCommands::suggestedGuestIsOneStep()
{
    MNDocument *document = m_shell->document();
    MNGuest *bob = m_plan.guests.at(1);
    // Bob away from Ann, whom he should sit next to; seat 1 free beside her.
    document->assignGuest(bob, m_plan.roundTable, 5, true, true);
    MNSchematicListView *schematic = showSchematic({});
    QVERIFY(schematic);
    const QString before = undoText();
    MNSeatListViewItem *seatItem = nullptr;
    for (QTreeWidgetItemIterator it(schematic); *it; ++it) {
        auto *item = dynamic_cast<MNSeatListViewItem *>(*it);
        if (item && item->table() == m_plan.roundTable && item->seatIndex() == 1)
            seatItem = item;
    }
    QVERIFY(seatItem);
    schematic->setCurrentItem(seatItem);
    QTest::mouseClick(schematic->viewport(), Qt::LeftButton, {},
                      schematic->visualItemRect(seatItem).center());
    QVERIFY(seatItem->isSelected());

    QStringList offered;
    int chosenIndex = -1;
    QString chosenText;
    bool done = false;
    auto polls = std::make_shared<int>(0);
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [&, polls, timer] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu && ++*polls < 250)
            return;
        timer->stop();
        timer->deleteLater();
        done = true;
        if (!menu)
            return;
        QMenu *suggestions = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->menu() && action->text() == QLatin1String("Guest suggestions"))
                suggestions = action->menu();
        }
        QAction *chosen = nullptr;
        if (suggestions) {
            // As the submenu opens, it is filled.
            suggestions->popup(menu->pos());
            for (QAction *action : suggestions->actions()) {
                offered << action->text();
                if (!chosen && action->data().toInt() >= 0)
                    chosen = action;
            }
        }
        if (chosen) {
            chosenIndex = chosen->data().toInt();
            chosenText = chosen->text();
            chosen->trigger();
        }
        if (suggestions)
            suggestions->close();
        menu->close();
    });
    timer->start(20);
    QTest::keyClick(schematic, Qt::Key_Menu);
    QTRY_VERIFY(done);
    QVERIFY2(chosenIndex >= 0, qPrintable(offered.join(QLatin1Char('|'))));
    // The best first: Bob beside Ann.
    QCOMPARE(chosenIndex, document->guests().indexOf(bob));
    QVERIFY2(chosenText.contains(QLatin1String("Bob")) && chosenText.contains(QLatin1String("(+")),
             qPrintable(chosenText));
    QCOMPARE(seatOf("Bob"), 1);
    QCOMPARE(seatOf("Ann"), 0);
    QCOMPARE(undoText(), QString("&Undo Assign suggested"));
    m_shell->window()->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->trigger();
    QCOMPARE(seatOf("Bob"), 5);
    QCOMPARE(undoText(), before);
}

void tst_SeatCommands::undoShowsThePlanAsItWas_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("Edit > Unassign") << "m_editUnassignSeatAction";
    QTest::newRow("Edit > Gender > Male") << "m_editGenderMaleAction";
    QTest::newRow("Edit > RSVP > Declined") << "m_editRSVPDeclinedAction";
}

// A command on a seated guest, then Edit > Undo: the Guests list and the
// Schematic show every row as before, and the plan's elements and the floor
// plan's items are the ones that were there (nothing was rebuilt).
void tst_SeatCommands::undoShowsThePlanAsItWas()
{
    QFETCH(QString, action);
    MNGuest *ann = m_plan.guests.at(0);
    MNSchematicListView *schematic = showSchematic({ ann });
    QVERIFY(schematic);
    MNMainWinImpl *window = m_shell->window();
    MNDocument *plan = m_shell->document();
    MNTable *table = nullptr;
    QVERIFY(plan->findGuest(ann, &table));
    auto *guestsList = static_cast<MNGuestsListView *>(window->getLeftPane()->getGuestsView());
    guestsList->updateOnRefresh();
    auto *floorPlan =
            static_cast<MNGraphicsScene *>(window->getTopPane()->getFloorPlanView()->scene());
    const auto rowsOf = [](QTreeWidget *list) {
        QStringList rows;
        for (QTreeWidgetItemIterator it(list); *it; ++it) {
            QStringList cells;
            for (int column = 0; column < (*it)->columnCount(); ++column)
                cells << (*it)->text(column);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    };
    QCoreApplication::processEvents();
    const QStringList guestRows = rowsOf(guestsList);
    const QStringList seatRows = rowsOf(schematic);
    const QList<MNGuest *> guests = plan->guests();
    const QList<MNTable *> tables = plan->tables();
    const MNTableGraphicsItem *item = floorPlan->findTableItem(table);
    QVERIFY(item);

    window->setActiveView(schematic);
    QAction *command = window->findChild<QAction *>(action);
    QVERIFY(command && command->isEnabled());
    const quint64 stepBefore = window->currentUndoStep();
    command->trigger();
    QCoreApplication::processEvents();
    QVERIFY(window->currentUndoStep() != stepBefore);

    window->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(rowsOf(guestsList), guestRows);
    QCOMPARE(rowsOf(schematic), seatRows);
    QCOMPARE(plan->guests(), guests);
    QCOMPARE(plan->tables(), tables);
    QCOMPARE(floorPlan->findTableItem(table), item);
    QCOMPARE(seatOf("Ann"), 0);
}

void tst_SeatCommands::everyPaneLooksAsBeforeAfterUndo_data()
{
    QTest::addColumn<int>("pane");
    QTest::addColumn<QString>("action");
    const QList<QPair<const char *, QString>> commands = {
        { "unassign", QStringLiteral("m_editUnassignSeatAction") },
        { "declined", QStringLiteral("m_editRSVPDeclinedAction") },
    };
    // The panes that draw the plan as it stands (the scrolling chart and
    // the dashboard's charts move with time).
    const char *const panes[] = { "floor plan", "table chart", "guest chart", "stationery",
                                  "report" };
    for (const auto &command : commands) {
        for (int pane = 0; pane < 5; ++pane)
            QTest::addRow("%s, %s", panes[pane], command.first) << pane << command.second;
    }
}

// A command on a seated guest chosen in the Guests list, then Edit > Undo,
// with another pane in front all along: the pane is drawn as it was before
// the command, scrolled where it was.
void tst_SeatCommands::everyPaneLooksAsBeforeAfterUndo()
{
    QFETCH(int, pane);
    QFETCH(QString, action);
    QVERIFY(showSchematic({}));
    MNMainWinImpl *window = m_shell->window();
    MNTopTab *top = window->getTopPane();
    QWidget *const pages[] = { top->getFloorPlanPane(), top->getTableChartPane(),
                               top->getGuestChartPane(), top->getStationeryPane(),
                               top->getStatsPane() };
    QWidget *page = pages[pane];
    top->setCurrentPage(page);
    // As drawn once the window has found its sizes (a text page takes the
    // width it is shown at after its first layout).
    const auto picture = [&] {
        QImage shown;
        for (int round = 0; round < 5; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            QImage next = page->grab().toImage();
            if (next == shown)
                break;
            shown = std::move(next);
        }
        return shown;
    };
    auto *guestsList = static_cast<MNGuestsListView *>(window->getLeftPane()->getGuestsView());
    guestsList->updateOnRefresh();
    guestsList->clearSelection();
    for (int i = 0; i < guestsList->topLevelItemCount(); ++i) {
        auto *row = static_cast<MNGuestListViewItem *>(guestsList->topLevelItem(i));
        row->setSelected(row->guest() == m_plan.guests.at(0));
    }
    guestsList->setFocus(Qt::MouseFocusReason);
    window->setActiveView(guestsList);
    picture();
    // A text page scrolled down, as a user reading on would have it.
    for (QTextEdit *text : page->findChildren<QTextEdit *>()) {
        if (text->isVisible())
            text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum() / 2);
    }
    const QImage before = picture();

    QAction *command = window->findChild<QAction *>(action);
    QVERIFY(command && command->isEnabled());
    const quint64 stepBefore = window->currentUndoStep();
    command->trigger();
    QVERIFY(window->currentUndoStep() != stepBefore);
    const QImage during = picture();
    if (pane != 3)
        QVERIFY(during != before);

    window->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->trigger();
    QVERIFY(picture() == before);
}

// The floor plan's arrows show the moves of the last automatic assignment:
// Undo takes the moves back and the arrows with them, and Redo brings the
// seating back without them, as a plan opened with it would show.
void tst_SeatCommands::assignmentArrowsGoWithTheirUndo()
{
    QVERIFY(showSchematic({}));
    MNMainWinImpl *window = m_shell->window();
    MNDocument *plan = m_shell->document();
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getFloorPlanPane());
    QGraphicsScene *floorPlan = top->getFloorPlanView()->scene();
    const auto arrows = [floorPlan] {
        int count = 0;
        for (QGraphicsItem *item : floorPlan->items())
            count += dynamic_cast<MNAssignmentChangeItem *>(item) != nullptr;
        return count;
    };

    // Ann moves to the rectangular table, applied as the search applies it.
    window->addUndoCheckpoint(QStringLiteral("Auto assign"));
    MNSeatingSolution seating(plan, true);
    seating.assignGuest(m_plan.guests.at(0), m_plan.rectTable, 2, false);
    seating.rescore();
    plan->applySeatingSolution(&seating, true);
    emit plan->eventAutoAssignUpdate();
    window->settlePlanChanges();
    QCoreApplication::processEvents();
    QCOMPARE(arrows(), 1);

    QAction *undo = window->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    QAction *redo = window->findChild<QAction *>(QStringLiteral("m_editRedoAction"));
    undo->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(seatOf("Ann"), 0);
    QCOMPARE(arrows(), 0);
    redo->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(seatOf("Ann"), 2);
    QCOMPARE(arrows(), 0);
}

MN_TEST_MAIN(tst_SeatCommands)
#include "tst_seatcommands.moc"
