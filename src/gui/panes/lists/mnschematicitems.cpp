/*
 * Builds and refreshes the rows that show tables, their sections and their seats. A table row
 * holds either section rows, which hold the seat rows, or the seat rows directly; each constructor
 * calls refresh(), so making a table row builds everything beneath it. Rows point to the document
 * and table without owning them, while parent rows own their child rows. Cells are written through
 * fillRow() and reported once per row; child rows are added and removed outside it, because the
 * tree must hear of those changes.
 */
#include "mnschematicitems.h"

#include "mncontextmenus.h"
#include "mndocument.h"
#include "mnfiles.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnpixmap.h"
#include "mnschematiclistview.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mntable.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QCoreApplication>
#include <QFont>
#include <QIcon>
#include <QMenu>

namespace {

const QIcon &seatIcon()
{
    // Made on the first call, when the application object a pixmap needs exists, and never
    // deleted, so no pixmap is destroyed after that object at exit. The other shared icons follow
    // the same rule.
    static const QIcon *icon = new QIcon(cachedPixmap(QStringLiteral(":/pngs/seat_32.png")));
    return *icon;
}

const QIcon &lockIcon()
{
    static const QIcon *icon = new QIcon(cachedPixmap(QStringLiteral(":/pngs/lock_32.png")));
    return *icon;
}

const QIcon &sectionIcon(int section)
{
    static const QIcon *head = new QIcon(MNTable::shapeIcon(MNTable::Head));
    static const QIcon *banquet = new QIcon(MNTable::shapeIcon(MNTable::Banquet));
    return section == 0 ? *head : *banquet;
}

// Runs fill with the model's change reports held back; true when the row is
// in a tree and must report the change of the whole row once: a score change
// rewrites a dozen cells of every seat row.
template<typename Fill> bool fillRow(QTreeWidgetItem *item, Fill fill)
{
    QTreeWidget *tree = item->treeWidget();
    if (!tree) {
        fill();
        return false;
    }
    // The hold ends when this function returns, which is why the report is left to the caller: an
    // emitDataChanged() in here would be held back too. Fill must only write cells, since a view
    // that misses added or removed rows no longer matches its model.
    MNSignalBlocker quiet(tree->model());
    fill();
    return true;
}

void addSeatRows(QTreeWidgetItem *parent, MNDocument *document, MNTable *table, int first, int last)
{
    for (int seat = first; seat <= last; ++seat)
        new MNSeatListViewItem(parent, document, table, seat);
}

void deleteChildren(QTreeWidgetItem *item)
{
    // The rows leave the tree together before they are deleted, and each takes its own children
    // with it. Pointers to any of them are invalid afterwards.
    const QList<QTreeWidgetItem *> children = item->takeChildren();
    qDeleteAll(children);
}

void expandInTree(QTreeWidgetItem *item)
{
    // Expansion and spanning are kept by the view, not the row, so a row built outside a tree
    // needs expandRow() once it has joined one.
    if (!item->treeWidget())
        return;
    item->setExpanded(true);
    item->setFirstColumnSpanned(true);
}

void addIfPresent(QMenu &menu, QAction *action)
{
    // The menu does not take ownership of the action, so a command's action outlives the
    // short-lived menu that shows it.
    if (action)
        menu.addAction(action);
}

} // namespace

// ---- MNTableListViewItem ----

MNTableListViewItem::MNTableListViewItem(QTreeWidget *parent, MNDocument *document, MNTable *table)
    : MNTableListViewItem(document, table, MNSchematicListView::nameOrderOfTree(parent))
{
    if (!parent)
        return;
    // The section and seat rows already exist at this point, so the tree is told of one new row
    // instead of one per seat. Expanding has to wait until the row is in the tree.
    parent->addTopLevelItem(this);
    expandRow();
}

MNTableListViewItem::MNTableListViewItem(MNDocument *document, MNTable *table, int nameOrder)
    : MNListViewItem(TableItem), m_document(document), m_table(table), m_nameOrder(nameOrder)
{
    refresh();
}

void MNTableListViewItem::expandRow()
{
    expandInTree(this);
    for (int i = 0; i < childCount(); ++i) {
        QTreeWidgetItem *row = child(i);
        if (row->type() == SectionItem)
            expandInTree(row);
    }
}

MNTable *MNTableListViewItem::tableOf(const QTreeWidgetItem *item)
{
    if (!item)
        return nullptr;
    // The casts rely on the type number alone: a row made with one of these types must be of the
    // matching class.
    switch (item->type()) {
    case TableItem:
        return static_cast<const MNTableListViewItem *>(item)->table();
    case SectionItem:
        return static_cast<const MNSectionListViewItem *>(item)->table();
    case SeatItem:
        return static_cast<const MNSeatListViewItem *>(item)->table();
    default:
        return nullptr;
    }
}

void MNTableListViewItem::refresh()
{
    if (!m_table)
        return;
    if (fillRow(this, [this] {
            setText(0, m_table->name());
            setIcon(0, QIcon(m_table->icon()));
        }))
        emitDataChanged();
    if (m_table->hasSections()) {
        // Section rows are made anew at every refresh, even when their number is the same, so
        // pointers to them or to their seat rows do not survive it.
        deleteChildren(this);
        const int count = m_table->sections().size();
        for (int section = 0; section < count; ++section)
            new MNSectionListViewItem(this, m_document, m_table, section);
        return;
    }
    const int seats = m_table->seatCount();
    // With an unchanged number of seats the seat rows stay as they are, cells included. A new
    // guest or score shows only after refresh() on the seat row itself.
    if (childCount() == seats)
        return;
    deleteChildren(this);
    addSeatRows(this, m_document, m_table, 0, seats - 1);
}

QString MNTableListViewItem::sortKey(int column) const
{
    if (column != 0 || !m_document)
        return QString();
    return QString::number(m_document->tableIndex(m_table)).rightJustified(4, QLatin1Char(' '));
}

bool MNTableListViewItem::operator<(const QTreeWidgetItem &other) const
{
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    if (other.type() == TableItem) {
        const auto &row = static_cast<const MNTableListViewItem &>(other);
        // The plan position as a number: padded text keys compare by collation,
        // which may weigh the blanks of the padding differently.
        if (column == 0 && m_document)
            return m_document->tableIndex(m_table) < m_document->tableIndex(row.table());
        // Reached for the other columns, where both keys are empty: neither table is less than the
        // other, so sorting by a score leaves tables tied.
        return QString::localeAwareCompare(sortKey(column), row.sortKey(column)) < 0;
    }
    return QString::localeAwareCompare(text(column), other.text(column)) < 0;
}

void MNTableListViewItem::showContextMenu(const QPoint &globalPos)
{
    showTableContextMenu(globalPos);
}

// ---- MNSectionListViewItem ----

MNSectionListViewItem::MNSectionListViewItem(MNTableListViewItem *parent, MNDocument *document,
                                             MNTable *table, int section)
    : MNListViewItem(SectionItem), m_document(document), m_table(table), m_section(section)
{
    // In place first: the seat rows take the name order from the tree.
    if (parent)
        parent->addChild(this);
    refresh();
    expandInTree(this);
}

MNSectionListViewItem::~MNSectionListViewItem()
{
    m_section = -1;
}

void MNSectionListViewItem::refresh()
{
    // The table may have lost sections since this row was made, so the index is checked before it
    // is used.
    if (!m_table || m_section < 0 || m_section >= m_table->sections().size())
        return;
    const MNSection &section = m_table->section(m_section);
    if (fillRow(this, [this, &section] {
            setText(0, section.name());
            setIcon(0, sectionIcon(m_section));
        }))
        emitDataChanged();
    if (childCount() == section.seatCount())
        return;
    deleteChildren(this);
    int first = 0;
    int last = -1;
    m_table->seatRange(m_section, first, last);
    // Seat numbers run through the whole table, not from 0 in each section: a section of 10 seats
    // starting at seat 5 gets rows for 5 to 14, an empty one gets none.
    addSeatRows(this, m_document, m_table, first, first + section.seatCount() - 1);
}

// ---- MNSeatListViewItem ----

MNSeatListViewItem::MNSeatListViewItem(QTreeWidgetItem *parent, MNDocument *document,
                                       MNTable *table, int seat)
    : MNListViewItem(SeatItem), m_document(document), m_table(table), m_seat(seat)
{
    if (parent)
        parent->addChild(this);
    refresh();
}

MNGuest *MNSeatListViewItem::guest() const
{
    MNGuest *occupant = nullptr;
    if (!m_table || !m_document || !m_document->guestAtSeat(m_table, m_seat, &occupant))
        return nullptr;
    return occupant;
}

QString MNSeatListViewItem::scoreText(int value)
{
    if (value > 0)
        return QLatin1Char('+') + QString::number(value);
    if (value < 0)
        return QString::number(value);
    return QString();
}

void MNSeatListViewItem::refresh()
{
    if (!m_table)
        return;
    if (fillRow(this, [this] { fill(); }))
        emitDataChanged();
}

void MNSeatListViewItem::fill()
{
    const int scoreColumns =
            MNSchematicListView::LastScoreColumn - MNSchematicListView::FirstScoreColumn + 1;
    if (MNGuest *occupant = guest()) {
        // Both flags are copies from the last fill: isLocked() and isStruckOut() follow a change
        // of the guest only after refresh().
        m_locked = occupant->isLocked();
        m_struckOut = occupant->rsvp() == MNGuest::RsvpDeclined
                || occupant->rsvp() == MNGuest::RsvpCancelled;
        setIcon(0, pictureIcon(occupant->displayPicture()));
        setText(0, occupant->nameInOrder(MNSchematicListView::nameOrderOf(this)));
        for (int i = 0; i < scoreColumns; ++i)
            setText(MNSchematicListView::FirstScoreColumn + i,
                    scoreText(m_document->seatScoreComponent(m_table, m_seat, i)));
    } else {
        // An empty seat scores nothing: its cells are cleared at once, never
        // left with the score of the guest who sat there.
        m_locked = false;
        m_struckOut = false;
        setIcon(0, seatIcon());
        setText(0, QString());
        for (int i = 0; i < scoreColumns; ++i)
            setText(MNSchematicListView::FirstScoreColumn + i, QString());
    }
    QFont nameFont = font(0);
    // Both attributes are set either way, because the font read back from the cell may still carry
    // those of an earlier guest.
    nameFont.setStrikeOut(m_struckOut);
    nameFont.setUnderline(m_locked);
    setFont(0, nameFont);
    static const QBrush red(Qt::red);
    static const QBrush black(Qt::black);
    // The colour is read from the cell's text: "-10" gives -10 and red, while "+3" gives 3 and an
    // empty cell 0, both black.
    for (int column = 1; column < MNSchematicListView::ColumnCount; ++column)
        setForeground(column, text(column).toInt() < 0 ? red : black);
    setIcon(MNSchematicListView::LockedColumn, m_locked ? lockIcon() : QIcon());
}

void MNSeatListViewItem::showContextMenu(const QPoint &globalPos)
{
    MNShellServices *main = shellServices();
    if (!main)
        return;
    QMenu menu;
    addIfPresent(menu, main->commandAction(MNCommand::EditProperties));
    menu.addSeparator();
    QMenu *suggestions =
            menu.addMenu(QCoreApplication::translate("MNSchematicItems", "Guest suggestions"));
    // The submenu is filled only when it is about to open. It belongs to the menu, so the captured
    // pointer stays valid as long as the connection.
    QObject::connect(suggestions, &QMenu::aboutToShow, suggestions,
                     [main, suggestions] { main->showSuggestionMenu(suggestions); });
    menu.addSeparator();
    addIfPresent(menu, main->commandAction(MNCommand::GuestPropertyMenu));
    addProximityMenu(menu, main);
    for (MNCommand command :
         { MNCommand::EditInsertSeat, MNCommand::EditShuffleSeats, MNCommand::EditUnassignSeat })
        addIfPresent(menu, main->commandAction(command));
    menu.addSeparator();
    addIfPresent(menu, main->commandAction(MNCommand::EditDelete));
    menu.addSeparator();
    addIfPresent(menu, main->commandAction(MNCommand::ShowSelectedInMenu));
    showShortcutsInContextMenus(&menu);
    menu.exec(globalPos);
}
