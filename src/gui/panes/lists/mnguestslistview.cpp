/*
 * Shows a plan's guests as rows of a sortable tree, one column per guest property and one per
 * custom field of the plan. Rows are found through a guest-to-row map, which the handlers
 * connected to the document's signals use to add, refill or remove just the rows concerned. While
 * the list is hidden most changes are only noted, and showing it rebuilds the rows once. When an
 * undo replaces the plan, rows are parked by guest id and handed to the new guest objects in the
 * next rebuild. Sort levels are stored by column identity and turned into column numbers, which
 * the row comparison reads back from the list.
 */
#include "mnguestslistview.h"

#include "mnbusylock.h"
#include "mncursors.h"
#include "mncustomvalues.h"
#include "mndocument.h"
#include "mndrag.h"
#include "mnfiles.h"
#include "mnfixedpoint.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnguestsdelegate.h"
#include "mnmessages.h"
#include "mnpixmap.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnsortkeys.h"
#include "mntable.h"
#include "mntexthelpers.h"
#include "mnusersettings.h"
#include "mnviewcommands.h"

#include <QAbstractItemDelegate>
#include <QCollator>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QTreeWidgetItemIterator>

namespace {

// The two numbers belong together: a text over 256 characters keeps 253 and gains three dots, so
// it ends at 256 again. A text of exactly 256 is shown whole.
const int kNotesLimit = 256;
const int kNotesShown = 253;
const int kCustomColumnWidth = 90;
const int kBalloonTipDelay = 11000;
// The mouse must travel more than this, counted as horizontal plus vertical distance. A move of 2
// right and 1 down (3) is still a click, while 2 and 2 (4) starts the drag.
const int kDragDistance = 3;
// Beyond this many rows an edit re-sorts once instead of row by row.
const int kBulkEditRows = 50;

// Indexed by column number, so the order must follow the column enumeration. A width left out here
// would compile and silently become 0.
const int kInitialWidths[MNGuestsListView::FixedColumnCount] = { 40,  240, 60,  100, 100, 90,
                                                                 90,  90,  90,  90,  100, 100,
                                                                 110, 110, 100, 100, 100, 240 };

QIcon resourceIcon(const char *path)
{
    return QIcon(cachedPixmap(QLatin1String(path)));
}

// Built on first use and never freed, so no icon is destroyed after the application object has
// gone at exit. The other icon helpers below keep theirs the same way.
const QIcon &guestLockIcon()
{
    static const QIcon *icon = new QIcon(resourceIcon(":/pngs/lock_32.png"));
    return *icon;
}

const QIcon &starIcon()
{
    static const QIcon *icon = new QIcon(resourceIcon(":/pngs/star_32.png"));
    return *icon;
}

const QIcon &greyTickIcon()
{
    static const QIcon *icon = new QIcon(resourceIcon(":/pngs/grey_tick_32.png"));
    return *icon;
}

// The list position is the RSVP state itself, from 0 to RsvpArrived. Any other number gets the
// empty icon, which is static because the function returns a reference.
const QIcon &rsvpIcon(int rsvp)
{
    static QList<QIcon> *icons = nullptr;
    if (!icons) {
        icons = new QList<QIcon>;
        for (int state = 0; state <= MNGuest::RsvpArrived; ++state)
            icons->append(QIcon(MNGuest::rsvpIcon(state)));
    }
    static const QIcon none;
    return rsvp >= 0 && rsvp < icons->size() ? icons->at(rsvp) : none;
}

// One collator for every list: keys made by it compare as byte strings.
QCollator &listCollator()
{
    static QCollator *collator = new QCollator;
    return *collator;
}

bool isGuestRow(const QTreeWidgetItem *item)
{
    return item && item->type() == MNListViewItem::GuestItem;
}

// One handler for all lists, set through setDroppedDataHandler(). While it is null, dropped data
// goes to the shell services.
MNGuestsListView::DroppedDataHandler droppedDataHandler = nullptr;

// Which entries make up the longest run of rising numbers (the first such
// run when several are as long).
QList<bool> longestOrderedRun(const QList<int> &numbers)
{
    // length[i] is the longest rising run ending at i and before[i] the entry it came from;
    // walking back from the best end marks the run. For 0, 2, 1, 3 the lengths are 1, 2, 2, 3 and
    // the walk goes 3, 2, 0, so only the 1 is left out. Equal lengths never replace an earlier
    // find, and an empty list leaves end at -1 and returns an empty list.
    const int count = int(numbers.size());
    QList<int> length(count, 1);
    QList<int> before(count, -1);
    int end = -1;
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < i; ++j) {
            if (numbers.at(j) < numbers.at(i) && length.at(j) + 1 > length.at(i)) {
                length[i] = length.at(j) + 1;
                before[i] = j;
            }
        }
        if (end < 0 || length.at(i) > length.at(end))
            end = i;
    }
    QList<bool> inRun(count, false);
    for (int i = end; i >= 0; i = before.at(i))
        inRun[i] = true;
    return inRun;
}

} // namespace

// ---- MNGuestListViewItem ----

MNGuestListViewItem::MNGuestListViewItem(QTreeWidget *parent, MNDocument *document, MNGuest *guest)
    : MNListViewItem(GuestItem), m_document(document), m_guest(guest)
{
    // Filled before it joins the tree, so a sorted tree places it once.
    fill();
    // Without a parent the row stays outside any tree and the caller owns it. rebuildRows() makes
    // its rows like this and adds them in one go.
    if (parent)
        parent->addTopLevelItem(this);
}

MNGuestListViewItem::MNGuestListViewItem(QTreeWidgetItem *parent, MNDocument *document,
                                         MNGuest *guest)
    : MNListViewItem(GuestItem), m_document(document), m_guest(guest)
{
    fill();
    if (parent)
        parent->addChild(this);
}

// With a null guest fill() returns at once, so the row keeps its old texts and collator keys.
// Parked rows rely on this: when the guest comes back unchanged, the keys are still good and need
// not be made again.
void MNGuestListViewItem::setGuest(MNGuest *guest)
{
    m_guest = guest;
    fill();
}

QString MNGuestListViewItem::notesCellText(const QString &notes)
{
    QString text = notes;
    if (text.size() > kNotesLimit)
        text = text.left(kNotesShown) + QStringLiteral("...");
    // The pair goes first, so that a Windows line end becomes one space and not two: "a\r\nb"
    // gives "a b". The single characters left over are replaced after it.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

void MNGuestListViewItem::updateContent()
{
    QTreeWidget *tree = treeWidget();
    if (!tree) {
        fill();
        return;
    }
    {
        // One change report for the whole row instead of one per cell.
        MNSignalBlocker quiet(tree->model());
        fill();
    }
    // Must stand outside the block above, since a report sent while the model's signals are
    // blocked would be lost. In a sorted tree it is also what moves the row to its new place.
    emitDataChanged();
}

// Rewrites all cells from the guest and the plan, then drops the collator keys that no longer fit.
// It does nothing while the guest or the document is null, which leaves the cells as they were.
void MNGuestListViewItem::fill()
{
    if (!m_guest || !m_document)
        return;
    const MNGuest *g = m_guest;
    setIcon(MNGuestsListView::PictureColumn, pictureIcon(g->displayPicture()));
    setText(MNGuestsListView::DisplayNameColumn, g->displayName());
    setText(MNGuestsListView::TitleColumn, g->title());
    setText(MNGuestsListView::FirstColumn, g->firstName());
    setText(MNGuestsListView::LastColumn, g->lastName(false));
    setText(MNGuestsListView::SuffixColumn, g->suffix());
    setText(MNGuestsListView::AssignedColumn, m_document->tableAndSeatText(g, false, QString()));
    setIcon(MNGuestsListView::LockedColumn, g->isLocked() ? guestLockIcon() : QIcon());
    setIcon(MNGuestsListView::VipColumn, g->isVip() ? starIcon() : QIcon());
    setIcon(MNGuestsListView::RsvpColumn, rsvpIcon(g->rsvp()));
    setText(MNGuestsListView::MealColumn, g->meal());
    setText(MNGuestsListView::SpecialColumn, g->special());
    const MNGuestContact contact = g->contact();
    setText(MNGuestsListView::WorkPhoneColumn, contact.workPhone());
    setText(MNGuestsListView::HomePhoneColumn, contact.homePhone());
    setText(MNGuestsListView::MobileColumn, contact.mobilePhone());
    setText(MNGuestsListView::EmailColumn, contact.email());
    const MNGroup *group = m_document->groupOf(g);
    setText(MNGuestsListView::GroupColumn, group ? group->name() : QString());
    setText(MNGuestsListView::NotesColumn, notesCellText(g->notes(false)));

    // The position of a field in the plan's list decides its column: field 0 stands in column
    // FixedColumnCount, field 1 in the next. The header must have been built from the same list,
    // or values would show under the wrong title.
    const QList<MNCustomGuestField> &fields = m_document->customFields();
    for (int i = 0; i < fields.size(); ++i) {
        const int column = MNGuestsListView::FixedColumnCount + i;
        const MNCustomGuestField &field = fields.at(i);
        const QVariant value = g->customValue(field);
        QString text;
        QIcon icon;
        switch (field.type()) {
        case MNGuestProperty::YesNo:
            if (value.toBool())
                icon = greyTickIcon();
            break;
        case MNGuestProperty::Number:
            text = value.toString();
            break;
        case MNGuestProperty::Currency:
            if (value.isValid() && !value.toString().isEmpty())
                text = MNFixedPoint::fromVariant(value).toLocaleString();
            break;
        // A selection is stored as a position in the list of choices, not as text. With the
        // choices Red and Blue, a stored 1 shows Blue and a stored 2 shows nothing.
        case MNGuestProperty::Selection: {
            bool ok = false;
            const int index = value.toInt(&ok);
            const QStringList allowed = field.allowedValues();
            // A stored position outside the choices shows nothing.
            if (ok && index >= 0 && index < allowed.size())
                text = allowed.at(index);
            break;
        }
        case MNGuestProperty::Text:
        case MNGuestProperty::Tags:
            text = value.toString();
            break;
        default:
            break;
        }
        // Both are set even when empty, because the row may be reused: a cleared value, or a
        // column that now belongs to a field of another type, must lose its old text or icon.
        setText(column, text);
        setIcon(column, icon);
    }
    // Runs after the cells are set, because sortKey() reads their texts. Only keys whose source
    // text changed, or whose column is gone, are dropped; the others spare the next sort the cost
    // of making them again.
    for (int column = 0; column < int(m_collatorKeys.size()); ++column) {
        std::optional<CollatorKey> &key = m_collatorKeys[column];
        if (key && (column >= columnCount() || sortKey(column) != key->source))
            key.reset();
    }
}

// Gives a number for columns where the shown text is no guide to the order: icons, yes/no fields,
// and titles and suffixes once ranks for them exist. No value means the column is compared by
// amount or by text instead.
std::optional<int> MNGuestListViewItem::sortRank(int column) const
{
    if (!m_guest)
        return std::nullopt;
    switch (column) {
    case MNGuestsListView::PictureColumn:
        // Sorts by age first and by gender within it. Age 1 with gender 2 gives 5 and age 2 with
        // gender 0 gives 6, so the ages stay apart as long as gender is below 3.
        return 3 * m_guest->age() + m_guest->gender();
    case MNGuestsListView::TitleColumn:
        if (MNGuest::titleRanksExist())
            return MNGuest::titleRank(m_guest->title());
        return std::nullopt;
    case MNGuestsListView::SuffixColumn:
        if (MNGuest::suffixRanksExist())
            return MNGuest::suffixRank(m_guest->suffix());
        return std::nullopt;
    case MNGuestsListView::LockedColumn:
        // Set comes before unset, so an ascending sort brings locked guests to the top. VIP and
        // yes/no columns follow the same rule.
        return m_guest->isLocked() ? 0 : 1;
    case MNGuestsListView::VipColumn:
        return m_guest->isVip() ? 0 : 1;
    case MNGuestsListView::RsvpColumn:
        return MNGuest::rsvpToIndex(m_guest->rsvp());
    default:
        break;
    }
    const int field = column - MNGuestsListView::FixedColumnCount;
    if (m_document && field >= 0 && field < m_document->customFields().size()
        && m_document->customFields().at(field).type() == MNGuestProperty::YesNo)
        return m_guest->customValue(m_document->customFields().at(field)).toBool() ? 0 : 1;
    return std::nullopt;
}

// The text a column sorts by, in lower case so that case makes no difference. Ranks are written
// with four digits, since as text 10 would come before 9 but 0010 comes after 0009. A row without
// a guest, or a column it lacks, gives an empty key.
QString MNGuestListViewItem::sortKey(int column) const
{
    if (!m_guest || column < 0 || column >= columnCount())
        return QString();
    if (const std::optional<int> rank = sortRank(column))
        return paddedNumber(*rank, 4, '0');
    QString key;
    switch (column) {
    case MNGuestsListView::LastColumn: {
        key = naturalSortKey(text(column));
        MNUserSettings *settings = userSettings();
        // The particle rule is applied to the finished natural key, not to the shown name, so the
        // cell keeps the full last name while the sort passes over the particle.
        if (settings && settings->particlesIgnoredInSorting())
            key = settings->lastNameSortKey(key);
        break;
    }
    case MNGuestsListView::AssignedColumn:
        key = naturalSortKey(text(column));
        break;
    default: {
        const int field = column - MNGuestsListView::FixedColumnCount;
        if (m_document && field >= 0 && field < m_document->customFields().size()) {
            const int type = m_document->customFields().at(field).type();
            key = type == MNGuestProperty::Number || type == MNGuestProperty::Currency
                    ? naturalSortKey(text(column))
                    : text(column);
        } else {
            key = text(column);
        }
        break;
    }
    }
    return key.toLower();
}

// Makes the key on first request and keeps it with its source text, which fill() later checks
// against the new cells. The column must not be negative. The result refers into m_collatorKeys,
// so asking the same row for a higher column can resize the vector and leave the reference
// dangling.
const QCollatorSortKey &MNGuestListViewItem::collatorKey(int column) const
{
    if (int(m_collatorKeys.size()) <= column)
        m_collatorKeys.resize(column + 1);
    std::optional<CollatorKey> &key = m_collatorKeys[column];
    if (!key) {
        QString source = sortKey(column);
        QCollatorSortKey sortable = listCollator().sortKey(source);
        key.emplace(CollatorKey { std::move(source), std::move(sortable) });
    }
    return key->key;
}

// Returns below, at or above zero as this row comes before, with or after the other, in ascending
// order. Ranks are tried first, then stored amounts, then collated text. Ranks count only if both
// rows have one, as a rank and a text cannot be compared.
int MNGuestListViewItem::compareColumn(const MNGuestListViewItem &other, int column) const
{
    if (column < 0)
        return 0;
    const std::optional<int> rank = sortRank(column);
    const std::optional<int> otherRank = other.sortRank(column);
    if (rank && otherRank)
        return *rank < *otherRank ? -1 : (*rank > *otherRank ? 1 : 0);
    // Amounts by their stored values: the shown text ("1,234.50") is for
    // reading, and would put -10 after -2 and 9999 after 12000.
    const int field = column - MNGuestsListView::FixedColumnCount;
    if (m_document && m_guest && other.m_guest && field >= 0
        && field < m_document->customFields().size()) {
        const MNCustomGuestField &custom = m_document->customFields().at(field);
        if (custom.type() == MNGuestProperty::Number || custom.type() == MNGuestProperty::Currency)
            return compareCustomAmounts(custom.type(), m_guest->customValue(custom),
                                        other.m_guest->customValue(custom));
    }
    return collatorKey(column).compare(other.collatorKey(column));
}

bool MNGuestListViewItem::operator<(const QTreeWidgetItem &other) const
{
    // Multi-level sorting needs the list's keys and a guest row on both sides. In any other tree,
    // or against a row of another kind, the plain text of the sort column decides.
    auto *view = qobject_cast<MNGuestsListView *>(treeWidget());
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    if (!view || !isGuestRow(&other) || view->sortKeysRef().isEmpty())
        return text(column) < other.text(column);
    const auto &otherRow = static_cast<const MNGuestListViewItem &>(other);
    const QList<MNSortKey> &keys = view->sortKeysRef();
    // Suppose the keys are last name ascending, then first name descending. For Ann and Bob with
    // the same last name the first key ties, the second says Ann is less, and since its order
    // differs from the first key's the answer is turned round, which puts Bob on top.
    const Qt::SortOrder firstOrder = keys.first().second;
    for (const MNSortKey &key : keys) {
        const int result = compareColumn(otherRow, key.first);
        if (result == 0)
            continue;
        // The tree reverses the whole comparison for a descending first key,
        // so a key in the other order answers the other way round.
        const bool less = result < 0;
        return key.second == firstOrder ? less : !less;
    }
    // Rows equal in all keys must answer false both ways round, as the sort needs a strict order.
    // Returning true here would make two rows each come before the other.
    return false;
}

void MNGuestListViewItem::showContextMenu(const QPoint &globalPos)
{
    MNGuestsListView::execContextMenu(globalPos);
}

// ---- MNGuestsListView ----

MNGuestsListView::MNGuestsListView(QWidget *parent, MNDocument *document)
    : MNEditableListView(parent, document, false)
{
    // Ours first: the keys must change before the tree sorts by a clicked header.
    connect(header(), &QHeaderView::sortIndicatorChanged, this,
            &MNGuestsListView::onSortIndicatorChanged);
    setSortingEnabled(true);
    header()->setSectionsMovable(true);
    setRootIsDecorated(false);
    setUpColumns();
    showInitialColumns();
    // Sets up both the sort levels and the header's indicator, so comparisons find a key from the
    // start. It needs the columns made by setUpColumns().
    setSingleSortKey(defaultSortColumn(), defaultSortOrder());
    for (int column = 0; column < FixedColumnCount; ++column)
        setKeptColumnWidth(column, kInitialWidths[column]);

    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);

    connect(document, &MNDocument::eventNewGuest, this, &MNGuestsListView::updateOnNewGuest);
    connect(document, &MNDocument::eventBeforeDeleteGuest, this,
            &MNGuestsListView::updateOnDeleteGuest);
    connect(document, &MNDocument::eventEditGuests, this, &MNGuestsListView::updateOnEditGuests);
    connect(document, &MNDocument::eventEditGroups, this, &MNGuestsListView::updateOnEditGroups);
    connect(document, &MNDocument::eventGuestsChangeGroup, this,
            &MNGuestsListView::updateOnGuestsChangeGroup);
    connect(document, &MNDocument::eventEditTables, this, &MNGuestsListView::updateOnEditTables);
    connect(document, &MNDocument::eventRefresh, this, &MNGuestsListView::updateOnRefresh);
    connect(document, &MNDocument::eventClear, this, &MNGuestsListView::updateOnClear);
    connect(document, &MNDocument::eventEditCustomFields, this,
            &MNGuestsListView::updateOnEditCustomFields);

    connect(this, &QTreeWidget::itemDoubleClicked, this, &MNGuestsListView::onItemDoubleClick);
    connect(this, &QTreeWidget::itemClicked, this, &MNGuestsListView::clickedOnItem);
    // Connected after the initial widths are set, so that building the list does not count as a
    // change by the user and mark it for saving.
    connect(header(), &QHeaderView::sectionMoved, this, &MNGuestsListView::onHeaderModified);
    connect(header(), &QHeaderView::sectionResized, this, &MNGuestsListView::onSectionResized);

    setToolTip(tr("<b>Guests pane</b><br/>Displays individual guests. Click on a column header "
                  "to sort rows. Drag a column header to re-order columns. Drag Excel, CSV, text "
                  "or vCard files here to import guest information. Guests can be dragged from "
                  "this pane to seats or tables in the <b>Schematic</b>, <b>Floor Plan</b> or "
                  "<b>Table Plan</b> panes to assign them. Guests shown in bold have not been "
                  "assigned a seat."));
    setItemDelegate(new MNGuestsListViewDelegate(this));
}

// Parked rows are outside the tree, which therefore does not delete them with its own.
MNGuestsListView::~MNGuestsListView()
{
    dropKeptRows();
}

void MNGuestsListView::setUpColumns()
{
    // The labels follow the column enumeration position by position, so a new fixed column needs
    // its entry here, in the enumeration and in kInitialWidths at the same place.
    const QStringList labels = {
        QString(),        tr("Display name"), tr("Title"),  tr("First"), tr("Last"),  tr("Suffix"),
        tr("Assigned"),   tr("Locked"),       tr("VIP"),    tr("RSVP"),  tr("Meal"),  tr("Special"),
        tr("Work phone"), tr("Home phone"),   tr("Mobile"), tr("Email"), tr("Group"), tr("Notes"),
    };
    setColumnCount(FixedColumnCount);
    setHeaderLabels(labels);
}

void MNGuestsListView::showInitialColumns()
{
    for (int column : { WorkPhoneColumn, HomePhoneColumn, MobileColumn, EmailColumn })
        setColumnHidden(column, true);
}

QStringList MNGuestsListView::headerLabels() const
{
    QStringList labels;
    for (int column = 0; column < columnCount(); ++column)
        labels.append(headerItem()->text(column));
    return labels;
}

void MNGuestsListView::setSearchAll(bool all)
{
    m_searchAllColumns = all;
}

// Builds the menu from the shell's own actions, so their enabled state and handling are shared
// with the rest of the program. The menu lives only for this call. Actions that come back null are
// left out, and without shell services no menu opens.
void MNGuestsListView::execContextMenu(const QPoint &globalPos, const QList<QAction *> &extra)
{
    MNShellServices *services = shellServices();
    if (!services)
        return;
    auto action = [services](MNCommand command) { return services->commandAction(command); };
    QMenu menu;
    auto add = [&menu](QAction *a) {
        if (a)
            menu.addAction(a);
    };
    add(action(MNCommand::EditProperties));
    menu.addSeparator();
    if (!extra.isEmpty()) {
        for (QAction *a : extra)
            add(a);
        menu.addSeparator();
    }
    add(action(MNCommand::GuestPropertyMenu));
    QMenu *proximity = menu.addMenu(tr("Pro&ximity"));
    proximity->addActions(services->proximityActions());
    add(action(MNCommand::EditUnassignSeat));
    add(action(MNCommand::EditChangeGroup));
    menu.addSeparator();
    add(action(MNCommand::EditDelete));
    menu.addSeparator();
    add(action(MNCommand::ShowSelectedInMenu));
    showShortcutsInContextMenus(&menu);
    menu.exec(globalPos);
}

void MNGuestsListView::setDroppedDataHandler(DroppedDataHandler handler)
{
    droppedDataHandler = handler;
}

bool MNGuestsListView::handOverDroppedData(const QMimeData *data)
{
    if (droppedDataHandler)
        return droppedDataHandler(data);
    MNShellServices *services = shellServices();
    return services && services->postDroppedData(data);
}

// ---- rows ----

MNGuestListViewItem *MNGuestsListView::createGuestRow(MNGuest *guest, QTreeWidgetItem *parentRow)
{
    MNGuestListViewItem *row = parentRow ? new MNGuestListViewItem(parentRow, document(), guest)
                                         : new MNGuestListViewItem(this, document(), guest);
    // Still the last row: the list finds it at once.
    checkIfAskedFor(row);
    // A guest shown in more than one row maps to the row made last. forgetRow() takes account of
    // this.
    m_guestRows.insert(guest, row);
    return row;
}

void MNGuestsListView::checkIfAskedFor(MNGuestListViewItem *row)
{
    if (m_checkedRows.contains(row->guest())) {
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Checked);
    }
}

// Removes the list's own pointers to a row and its children, and must run before the row is
// deleted. It deletes nothing itself.
void MNGuestsListView::forgetRow(QTreeWidgetItem *row)
{
    if (!row)
        return;
    if (row == m_dropTargetItem)
        m_dropTargetItem = nullptr;
    if (isGuestRow(row)) {
        auto *guestRow = static_cast<MNGuestListViewItem *>(row);
        auto it = m_guestRows.find(guestRow->guest());
        // The entry goes only if it points to this very row. Another row of the same guest may
        // have taken it over, and that one must still be found.
        if (it != m_guestRows.end() && it.value() == guestRow)
            m_guestRows.erase(it);
    }
    for (int i = 0; i < row->childCount(); ++i)
        forgetRow(row->child(i));
}

void MNGuestsListView::keepRowsThroughReplace()
{
    // An editor still open would write into the plan as its row goes.
    if (state() == EditingState) {
        if (QWidget *editor = indexWidget(currentIndex()))
            closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    // Rows kept by an earlier step that the pane, out of sight, has not
    // shown since stay kept.
    m_guestRows.clear();
    m_dropTargetItem = nullptr;
    // Taking the children hands their ownership to this method, so from here each row must be
    // either parked in m_keptRows or deleted.
    const QList<QTreeWidgetItem *> rows = invisibleRootItem()->takeChildren();
    m_keptRows.reserve(m_keptRows.size() + rows.size());
    for (QTreeWidgetItem *row : rows) {
        MNGuest *guest = isGuestRow(row) && row->childCount() == 0
                ? static_cast<MNGuestListViewItem *>(row)->guest()
                : nullptr;
        // The id is what links a row to its guest across the replacement, as the guest objects
        // themselves are about to change. Rows with children, rows without an id and a second row
        // with the same id cannot be matched later and are deleted.
        const QString id = guest ? guest->id() : QString();
        if (id.isEmpty() || m_keptRows.contains(id)) {
            delete row;
            continue;
        }
        auto *guestRow = static_cast<MNGuestListViewItem *>(row);
        // The pointer is cleared because the old guest may be gone before the row is used again.
        // The id above had to be read first.
        guestRow->setGuest(nullptr);
        m_keptRows.insert(id, guestRow);
    }
}

MNGuestListViewItem *MNGuestsListView::takeKeptRow(MNGuest *guest)
{
    if (m_keptRows.isEmpty() || !guest)
        return nullptr;
    // Takes the row out of the hash, which makes the caller its owner and keeps one row from being
    // handed out twice. It gives null when no row was parked under this id.
    MNGuestListViewItem *row = m_keptRows.take(guest->id());
    if (!row)
        return nullptr;
    // As a row made new: no check box, until the list asks for one.
    if (row->flags() & Qt::ItemIsUserCheckable) {
        row->setData(0, Qt::CheckStateRole, QVariant());
        row->setFlags(row->flags() & ~Qt::ItemIsUserCheckable);
    }
    row->setGuest(guest);
    return row;
}

void MNGuestsListView::dropKeptRows()
{
    qDeleteAll(m_keptRows);
    m_keptRows.clear();
}

void MNGuestsListView::removeAllRows()
{
    dropKeptRows();
    // An editor still open would write into the plan as its row goes, in
    // the middle of an undo that is replacing the plan.
    if (state() == EditingState) {
        if (QWidget *editor = indexWidget(currentIndex()))
            closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    // The map and the drop target are cleared before the tree deletes its rows, so that nothing
    // reacting to the deletion can reach a dead row through them.
    m_guestRows.clear();
    m_dropTargetItem = nullptr;
    clear();
}

void MNGuestsListView::deleteRowKeepingSelection(QTreeWidgetItem *row, QTreeWidgetItem *next,
                                                 QTreeWidgetItem *previous)
{
    if (!row)
        return;
    if (row->isSelected()) {
        // A selected row passes its selection on before it goes: to the row below, or the one
        // above if it was the last. The selection therefore does not fall empty in between.
        // NoUpdate moves the current cell without changing the selection just made.
        QTreeWidgetItem *neighbour = next ? next : previous;
        if (neighbour) {
            neighbour->setSelected(true);
            setCurrentItem(neighbour, currentColumn() < 0 ? 0 : currentColumn(),
                           QItemSelectionModel::NoUpdate);
        }
    }
    forgetRow(row);
    delete row;
}

MNGuestListViewItem *MNGuestsListView::findGuestItem(MNGuest *guest) const
{
    return m_guestRows.value(guest, nullptr);
}

void MNGuestsListView::withSortingDeferred(const std::function<void()> &fn)
{
    // Calls may be nested. The outermost one switches sorting off and raises the counter to 1; an
    // inner one goes to 2 and back to 1 without sorting; the outer one reaches 0 and sorts once. A
    // list that was not sorted at the start stays unsorted.
    const bool sorting = isSortingEnabled() || m_sortingDeferred > 0;
    ++m_sortingDeferred;
    if (isSortingEnabled())
        setSortingEnabled(false);
    fn();
    --m_sortingDeferred;
    if (m_sortingDeferred == 0 && sorting)
        applySortIndicator(header()->sortIndicatorSection(), header()->sortIndicatorOrder());
}

void MNGuestsListView::applySortIndicator(int column, Qt::SortOrder order)
{
    // The header must stay silent here: its signal leads to onSortIndicatorChanged(), which would
    // replace all sort levels with the one column of the indicator.
    MNSignalBlocker quiet(header());
    header()->setSortIndicator(column, order);
    // Sorts once by the indicator.
    setSortingEnabled(true);
}

// ---- sort keys ----

MNGuestsListView::ColumnRef MNGuestsListView::columnRef(int column) const
{
    ColumnRef ref;
    if (column >= 0 && column < FixedColumnCount)
        ref.fixed = column;
    else if (column >= FixedColumnCount && column - FixedColumnCount < m_columnFields.size())
        ref.field = m_columnFields.at(column - FixedColumnCount);
    return ref;
}

int MNGuestsListView::columnOf(const ColumnRef &ref) const
{
    if (ref.fixed >= 0)
        return ref.fixed;
    const int index = ref.field.isField() ? int(m_columnFields.indexOf(ref.field)) : -1;
    return index < 0 ? -1 : FixedColumnCount + index;
}

// Translates the stored levels into present column numbers and sorts by them. Levels whose field
// has been removed are dropped for good. If none is left, the default column takes over, so
// m_sortKeys is not empty afterwards.
void MNGuestsListView::applySortLevels()
{
    MNBusyCursor busy;
    QList<SortLevel> kept;
    m_sortKeys.clear();
    for (const SortLevel &level : std::as_const(m_sortLevels)) {
        const int column = columnOf(level.column);
        if (column < 0)
            continue;
        kept.append(level);
        m_sortKeys.append(MNSortKey(column, level.order));
    }
    if (kept.isEmpty()) {
        kept.append({ columnRef(defaultSortColumn()), defaultSortOrder() });
        m_sortKeys.append(MNSortKey(defaultSortColumn(), defaultSortOrder()));
    }
    m_sortLevels = kept;
    const MNSortKey first = m_sortKeys.first();
    // Inside withSortingDeferred() only the indicator is moved, because the outermost call reads
    // it at the end and sorts then. Sorting here would undo the saving.
    if (m_sortingDeferred > 0) {
        MNSignalBlocker quiet(header());
        header()->setSortIndicator(first.first, first.second);
        return;
    }
    applySortIndicator(first.first, first.second);
}

void MNGuestsListView::setSortKeys(const QList<MNSortKey> &keys)
{
    m_sortLevels.clear();
    for (const MNSortKey &key : keys)
        m_sortLevels.append({ columnRef(key.first), key.second });
    applySortLevels();
}

void MNGuestsListView::setSingleSortKey(int column, Qt::SortOrder order)
{
    setSortKeys({ MNSortKey(column < 0 ? defaultSortColumn() : column, order) });
}

// A click on a header replaces any multi-level sort with that one column. Title and suffix orders
// are refreshed first, as sortRank() reads them during the sort. Nothing is sorted here, since the
// tree does that itself on the same signal.
void MNGuestsListView::onSortIndicatorChanged(int column, Qt::SortOrder order)
{
    m_sortKeys.clear();
    m_sortLevels.clear();
    if (column == TitleColumn)
        document()->updateTitleSortOrder();
    else if (column == SuffixColumn)
        document()->updateSuffixSortOrder();
    m_sortKeys.append(MNSortKey(column, order));
    m_sortLevels.append({ columnRef(column), order });
}

void MNGuestsListView::onHeaderModified()
{
    markNeedsSaving();
}

// Walks from the right end in the order shown, not in column numbers, because the user may have
// moved columns. Hidden ones are passed over; -1 means that no column is stretched.
int MNGuestsListView::stretchedColumn() const
{
    const QHeaderView *head = header();
    if (!head->stretchLastSection())
        return -1;
    for (int position = head->count() - 1; position >= 0; --position) {
        const int column = head->logicalIndex(position);
        if (!head->isSectionHidden(column))
            return column;
    }
    return -1;
}

int MNGuestsListView::keptColumnWidth(int column) const
{
    // The stretched column reports the width last chosen for it, not the one on screen. If it was
    // set to 240 and now fills 600 pixels, the answer is 240, so a wide window does not become a
    // saved width.
    if (column == stretchedColumn())
        return m_keptWidths.value(column, columnWidth(column));
    return columnWidth(column);
}

void MNGuestsListView::setKeptColumnWidth(int column, int width)
{
    // Recorded directly, because onSectionResized() ignores the stretched column and is not
    // reached at all while the header's signals are blocked.
    m_keptWidths.insert(column, width);
    setColumnWidth(column, width);
}

void MNGuestsListView::onSectionResized(int column, int, int newWidth)
{
    // The stretched column follows the list's width: no choice of the user.
    if (column == stretchedColumn())
        return;
    m_keptWidths.insert(column, newWidth);
    markNeedsSaving();
}

// ---- queries ----

QList<MNGuest *> MNGuestsListView::guestsOfSelectedRows() const
{
    QList<MNGuest *> guests;
    // A guest may be shown in several selected rows but must appear once in the result. The set
    // answers that quickly, while the list keeps the order of the selection.
    QSet<MNGuest *> seen;
    for (MNListViewItem *item : selectedListItems()) {
        if (!isGuestRow(item))
            continue;
        MNGuest *guest = static_cast<MNGuestListViewItem *>(item)->guest();
        if (guest && !seen.contains(guest)) {
            seen.insert(guest);
            guests.append(guest);
        }
    }
    return guests;
}

QList<MNGuest *> MNGuestsListView::selectedGuests() const
{
    return guestsOfSelectedRows();
}

QList<MNGuest *> MNGuestsListView::guestsInListOrder(bool includeLocked,
                                                     bool includeRsvpExcluded) const
{
    QList<MNGuest *> guests;
    // Visits rows from top to bottom as currently sorted, including those hidden by the filter.
    // The cast is needed because the iterator takes only a non-const tree; nothing is changed.
    for (QTreeWidgetItemIterator it(const_cast<MNGuestsListView *>(this)); *it; ++it) {
        if (!isGuestRow(*it))
            continue;
        MNGuest *guest = static_cast<MNGuestListViewItem *>(*it)->guest();
        if (!guest)
            continue;
        if (!includeLocked && guest->isLocked())
            continue;
        if (!includeRsvpExcluded && !isAssignableByRsvp(guest))
            continue;
        guests.append(guest);
    }
    return guests;
}

void MNGuestsListView::setHoverMarking(bool on)
{
    m_hoverMarkEnabled = on;
    // Without mouse tracking the widget receives move events only while a button is held, and
    // hovering would go unnoticed.
    setMouseTracking(on);
}

QString MNGuestsListView::searchHintText() const
{
    return m_searchAllColumns ? tr("Search all columns") : tr("Search guest name columns");
}

QString MNGuestsListView::searchToolTipText() const
{
    return m_searchAllColumns
            ? tr("Guests not containing this text in any column will be hidden. (Ctrl+F)")
            : tr("Guest names not containing this text in a name column will be hidden. "
                 "(Ctrl+F)");
}

void MNGuestsListView::addCustomFieldColumns()
{
    const QList<MNCustomGuestField> &fields = document()->customFields();
    if (fields.isEmpty())
        return;
    // Expects the fixed columns alone, as left by removeCustomFieldColumns(). With field columns
    // still present, m_columnFields would no longer match the column numbers.
    const int first = columnCount();
    setColumnCount(first + fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        m_columnFields.append(MNPropertyChoice::field(fields.at(i)));
        headerItem()->setText(first + i, fields.at(i).name());
        setColumnHidden(first + i, false);
        setKeptColumnWidth(first + i, kCustomColumnWidth);
    }
}

void MNGuestsListView::removeCustomFieldColumns()
{
    if (columnCount() > FixedColumnCount)
        setColumnCount(FixedColumnCount);
    // Widths are stored by column number, and the same number may belong to another field once the
    // columns are built again, so the old entries must not stay.
    for (auto it = m_keptWidths.begin(); it != m_keptWidths.end();) {
        if (it.key() >= FixedColumnCount)
            it = m_keptWidths.erase(it);
        else
            ++it;
    }
    m_columnFields.clear();
}

void MNGuestsListView::reportHoverItem(QTreeWidgetItem *item)
{
    QList<MNGuest *> guests;
    if (isGuestRow(item)) {
        if (MNGuest *guest = static_cast<MNGuestListViewItem *>(item)->guest())
            guests.append(guest);
    }
    emit hoveringOver(guests);
}

bool MNGuestsListView::isColumnEditable(int column, QTreeWidgetItem *) const
{
    // A hidden column has width 0, so this also keeps an editor from opening in a column the user
    // cannot see. Picture and seat are never edited in place.
    return column != -1 && column != PictureColumn && column != AssignedColumn
            && columnWidth(column) > 0;
}

int MNGuestsListView::lastSearchColumn() const
{
    return m_searchAllColumns ? columnCount() : LastColumn;
}

bool MNGuestsListView::isItemAssigned(QTreeWidgetItem *item) const
{
    if (!isGuestRow(item))
        return false;
    return document()->findGuest(static_cast<MNGuestListViewItem *>(item)->guest());
}

int MNGuestsListView::itemRsvp(QTreeWidgetItem *item) const
{
    if (!isGuestRow(item))
        return 6;
    const MNGuest *guest = static_cast<MNGuestListViewItem *>(item)->guest();
    return guest ? guest->rsvp() : 6;
}

// ---- view commands ----

bool MNGuestsListView::canDelete() const
{
    // One row of another kind in the selection is enough to refuse, even when guests are selected
    // too.
    const QList<MNListViewItem *> items = selectedListItems();
    if (items.isEmpty())
        return false;
    for (MNListViewItem *item : items) {
        if (!isGuestRow(item))
            return false;
    }
    return true;
}

bool MNGuestsListView::canEditProperties() const
{
    return selectedItemCount() == 1;
}

// One seated, unlocked guest is enough. Locked guests in the same selection do not prevent the
// command; unassignUnlocked() leaves them seated and counts them.
bool MNGuestsListView::canUnassign() const
{
    for (MNGuest *guest : selectedGuests()) {
        // The plan is asked first, the guest's own flag after.
        if (document()->findGuest(guest) && !guest->isLocked())
            return true;
    }
    return false;
}

bool MNGuestsListView::hasSelectedGuests() const
{
    for (MNListViewItem *item : selectedListItems()) {
        if (isGuestRow(item))
            return true;
    }
    return false;
}

bool MNGuestsListView::canSetProximity() const
{
    return selectedItemCount() >= 1;
}

bool MNGuestsListView::canChangeGroup() const
{
    // With fewer than two groups there is no other group to move a guest to.
    return document()->groupCount() >= 2 && !selectedGuests().isEmpty();
}

void MNGuestsListView::changeGroup()
{
    const QList<MNGuest *> guests = selectedGuests();
    if (guests.isEmpty() || !isMainWindowDocument())
        return;
    shell()->changeGroupOfGuests(guests);
}

void MNGuestsListView::deleteSelection()
{
    const QList<MNGuest *> guests = guestsOfSelectedRows();
    if (guests.isEmpty())
        return;
    // The answer is the position of the button, so 0 is Yes and anything else leaves the plan
    // untouched.
    const int answer = showConfigurableWarning(
            userSettings(), QStringLiteral("warning/delete_guest"),
            tr("Delete %1 guest(s)?").arg(guests.size()), tr("Yes"), tr("No"));
    if (answer != 0)
        return;
    {
        // Both guards last for the block, so deleting many guests repaints and reports the
        // selection once instead of per row. The rescoring waits until they are released.
        MNUpdatesDisabler noUpdates(this);
        const SelectionBatch oneUpdate(this);
        document()->deleteGuests(guests, false, true);
    }
    document()->rescore();
}

void MNGuestsListView::unassignSelection()
{
    unassignUnlocked(guestsOfSelectedRows());
}

void MNGuestsListView::unassignUnlocked(const QList<MNGuest *> &guests)
{
    QList<MNGuest *> unseat;
    int locked = 0;
    for (MNGuest *guest : guests) {
        if (guest->isLocked())
            ++locked;
        else
            unseat.append(guest);
    }
    // Called even when no guest is left to unseat, so that the count of locked ones still reaches
    // the user.
    unassignGuestsTellingLocked(document(), unseat, locked);
}

void MNGuestsListView::setSelectionProximity(int level)
{
    const QList<MNGuest *> guests = guestsOfSelectedRows();
    // Proximity needs two different guests. Two selected rows of the same guest give a list of one
    // and are refused as well.
    if (selectedItemCount() == 1 || guests.size() < 2) {
        refuseProximityOfOneGuest();
        return;
    }
    document()->setProximityAmongGuests(guests, level, false);
    document()->rescore();
}

void MNGuestsListView::getSelection(QList<MNGuest *> &guests, QList<MNGuest *> &seatedGuests,
                                    QList<MNTable *> &, QList<TableSeat> &) const
{
    // Adds to lists that may already hold guests from elsewhere. A guest already present is
    // skipped completely, so it is not added to the seated ones either.
    for (MNGuest *guest : selectedGuests()) {
        if (guests.contains(guest))
            continue;
        guests.append(guest);
        if (document()->findGuest(guest))
            seatedGuests.append(guest);
    }
}

void MNGuestsListView::selectObjects(const QList<MNGuest *> &guests, const QList<MNGuest *> &,
                                     const QList<MNTable *> &, bool scrollTo)
{
    MNUpdatesSuspender frozen(this);
    // This follows a selection made elsewhere, so it must not be announced as a new one, which
    // could send it round again. Guests without a row here are passed over.
    MNSignalBlocker quiet(this);
    clearSelection();
    for (MNGuest *guest : guests) {
        if (MNGuestListViewItem *row = findGuestItem(guest))
            row->setSelected(true);
    }
    if (scrollTo && !guests.isEmpty()) {
        if (MNGuestListViewItem *row = findGuestItem(guests.first()))
            scrollToItem(row, QAbstractItemView::EnsureVisible);
    }
}

void MNGuestsListView::clearView()
{
    removeAllRows();
    setSingleSortKey(defaultSortColumn(), defaultSortOrder());
}

void MNGuestsListView::onItemDoubleClick(QTreeWidgetItem *item)
{
    if (!isMainWindowDocument() || !isGuestRow(item))
        return;
    if (MNGuest *guest = static_cast<MNGuestListViewItem *>(item)->guest())
        shell()->editGuest(guest);
}

// ---- following the plan ----

void MNGuestsListView::updateOnNewGuest(MNGuest *guest)
{
    // A hidden list skips the change and is rebuilt as a whole when next shown, so single changes
    // need not be remembered.
    if (deferRefreshWhileHidden())
        return;
    if (!guest || findGuestItem(guest))
        return;
    applyFilterToItem(createGuestRow(guest, nullptr));
}

void MNGuestsListView::updateOnDeleteGuest(MNGuest *guest)
{
    // Never deferred: a row kept while hidden would outlive its guest.
    MNGuestListViewItem *row = findGuestItem(guest);
    if (!row)
        return;
    QTreeWidgetItem *parent = row->parent();
    const int index = parent ? parent->indexOfChild(row) : indexOfTopLevelItem(row);
    // The neighbours are looked up among the rows of the same parent before the row goes. A
    // position past the end gives null, which means there is no row below.
    QTreeWidgetItem *next = parent ? parent->child(index + 1) : topLevelItem(index + 1);
    QTreeWidgetItem *previous =
            index > 0 ? (parent ? parent->child(index - 1) : topLevelItem(index - 1)) : nullptr;
    deleteRowKeepingSelection(row, next, previous);
}

void MNGuestsListView::updateOnEditGuests(const QList<MNGuest *> &guests)
{
    if (deferRefreshWhileHidden())
        return;
    auto update = [this, &guests] {
        for (MNGuest *guest : guests) {
            if (MNGuestListViewItem *row = findGuestItem(guest)) {
                row->updateContent();
                // The filter comes after the refill because it judges the new texts: an edited
                // name may now match the search or stop matching it.
                applyFilterToItem(row);
            }
        }
    };
    // Up to 50 guests, each refilled row finds its place by itself. From 51 on, sorting is
    // switched off meanwhile and done once at the end.
    if (guests.size() > kBulkEditRows)
        withSortingDeferred(update);
    else
        update();
}

void MNGuestsListView::updateOnEditGroups(const QList<MNGroup *> &groups)
{
    QList<MNGuest *> guests;
    for (MNGroup *group : groups) {
        if (group)
            guests += document()->groupMembers(group);
    }
    // The class name rules out virtual dispatch, so this class's own handling runs here even if a
    // derived list replaces updateOnEditGuests().
    MNGuestsListView::updateOnEditGuests(guests);
}

void MNGuestsListView::updateOnGuestsChangeGroup(const QList<MNGuest *> &guests)
{
    updateOnEditGuests(guests);
}

void MNGuestsListView::updateOnEditTables(const QList<MNTable *> &tables)
{
    if (deferRefreshWhileHidden())
        return;
    QList<MNGuest *> guests;
    for (MNTable *table : tables) {
        if (!table)
            continue;
        // The Assigned column names the table and seat, so a change to a table concerns the guests
        // sitting at it. Empty seats are passed over.
        const int seats = table->seatCount();
        for (int seat = 0; seat < seats; ++seat) {
            MNGuest *guest = nullptr;
            if (document()->guestAtSeat(table, seat, &guest) && guest)
                guests.append(guest);
        }
    }
    updateOnEditGuests(guests);
}

void MNGuestsListView::updateOnRefresh()
{
    rebuildView([this] { rebuildRows(); });
}

void MNGuestsListView::rebuildRows()
{
    withSortingDeferred([this] {
        MNUpdatesSuspender frozen(this);
        // The rows kept through an Undo go back in the plan's order; those
        // of guests the plan no longer has go.
        QHash<QString, MNGuestListViewItem *> kept;
        // removeAllRows() also deletes the parked rows. Swapping them into a local hash hides them
        // from it, and the second swap puts them back for takeKeptRow() to use.
        kept.swap(m_keptRows);
        removeAllRows();
        kept.swap(m_keptRows);
        const QList<MNGuest *> guests = document()->guestList();
        QList<QTreeWidgetItem *> rows;
        rows.reserve(guests.size());
        for (MNGuest *guest : guests) {
            if (!guest)
                continue;
            MNGuestListViewItem *row = takeKeptRow(guest);
            if (!row)
                row = new MNGuestListViewItem(static_cast<QTreeWidget *>(nullptr), document(),
                                              guest);
            m_guestRows.insert(guest, row);
            rows.append(row);
        }
        // What is still parked belongs to guests that are no longer in the plan, as the others
        // were taken out in the loop.
        dropKeptRows();
        addTopLevelItems(rows);
        // Waits until the rows are in the tree, since hiding a row has no effect on one that
        // belongs to no tree.
        for (QTreeWidgetItem *row : std::as_const(rows)) {
            checkIfAskedFor(static_cast<MNGuestListViewItem *>(row));
            applyFilterToItem(row);
        }
    });
}

bool MNGuestsListView::rebuildNow()
{
    rebuildRows();
    return true;
}

void MNGuestsListView::updateOnClear()
{
    // The same plan put back (undo, redo, an import) keeps its sort; the
    // shell clears the view itself before another plan comes.
    MNBusyCursor busy;
    // Only parks the rows; the rebuild that follows fits them to the guests of the plan put back
    // in place.
    keepRowsThroughReplace();
}

bool MNGuestsListView::rowIdentity(QTreeWidgetItem *row, MNSelectionIds::Entry &entry) const
{
    if (!isGuestRow(row))
        return false;
    const MNGuest *guest = static_cast<MNGuestListViewItem *>(row)->guest();
    if (!guest)
        return false;
    // The guest's id and not its address, so that a selection can be found again after an undo has
    // replaced the guest objects. rowOfIdentity() goes the other way, from id to present guest to
    // row, and gives null if either is missing.
    entry = MNSelectionIds::Entry { MNSelectionIds::Guest, guest->id(), -1 };
    return true;
}

QTreeWidgetItem *MNGuestsListView::rowOfIdentity(const MNSelectionIds::Entry &entry,
                                                 MNElementsById &elements) const
{
    if (entry.kind != MNSelectionIds::Guest)
        return nullptr;
    MNGuest *guest = elements.guest(entry.id);
    return guest ? findGuestItem(guest) : nullptr;
}

void MNGuestsListView::clickedOnItem(QTreeWidgetItem *)
{
    setThisViewActive();
}

void MNGuestsListView::updateOnEditCustomFields()
{
    {
        // Columns are removed, added, resized and moved below. With the header's signals let
        // through, each step would count as a change by the user.
        MNSignalBlocker quiet(header());
        // What the user made of each field's column: hidden, or its width.
        QHash<quint64, int> widths;
        for (int i = 0; i < m_columnFields.size(); ++i) {
            const int column = FixedColumnCount + i;
            // -1 stands for hidden, as no real width is negative. Keyed by the field's identity,
            // because its column number may change.
            widths.insert(m_columnFields.at(i).fieldIdentity(),
                          isColumnHidden(column) ? -1 : keptColumnWidth(column));
        }
        // The columns the user moved: those off the longest run that still
        // stands in column order. Each is kept behind the column it followed.
        const int oldCount = header()->count();
        QList<ColumnRef> shown;
        QList<int> logical;
        for (int position = 0; position < oldCount; ++position) {
            logical.append(header()->logicalIndex(position));
            shown.append(columnRef(logical.last()));
        }
        // With fields in columns 18 and 19 and column 18 dragged behind column 1, the header reads
        // 0, 1, 18, 2 to 17, 19. The longest run is 0 to 17 and 19, so only 18 counts as moved.
        const QList<bool> inRun = longestOrderedRun(logical);

        // The widths and the order had to be saved before this, as removing the columns loses
        // them. From here on columnOf() answers for the new fields and gives -1 for a field that
        // is gone.
        removeCustomFieldColumns();
        addCustomFieldColumns();
        for (int i = 0; i < m_columnFields.size(); ++i) {
            const auto it = widths.constFind(m_columnFields.at(i).fieldIdentity());
            if (it == widths.constEnd())
                continue;
            if (it.value() < 0)
                setColumnHidden(FixedColumnCount + i, true);
            else
                setKeptColumnWidth(FixedColumnCount + i, it.value());
        }

        // Unmoved columns in column order, so fields show in the plan's
        // order; a moved one behind the column it followed, or first.
        QHash<int, QList<int>> movedAfter;
        QSet<int> moved;
        // The last unmoved column met so far. In the example above, 18 is filed under 1. Several
        // moved columns in a row share one anchor and keep their order; if an unmoved column has
        // been removed, the one before it serves.
        int anchor = -1;
        for (int position = 0; position < oldCount; ++position) {
            const int column = columnOf(shown.at(position));
            if (column < 0)
                continue;
            if (inRun.at(position)) {
                anchor = column;
            } else {
                movedAfter[anchor].append(column);
                moved.insert(column);
            }
        }
        QList<int> order = movedAfter.value(-1);
        for (int column = 0; column < header()->count(); ++column) {
            if (moved.contains(column))
                continue;
            order.append(column);
            order += movedAfter.value(column);
        }
        // Fills the positions from the left. A column still to be placed stands at or to the right
        // of its target, so moving it does not disturb those already set.
        for (int position = 0; position < order.size(); ++position)
            header()->moveSection(header()->visualIndex(order.at(position)), position);
        // The sort levels must be translated again, as a field may have a new column number or be
        // gone.
        applySortLevels();
    }
    // Runs after the header's signals are released. The rows need refilling because their cells
    // follow the column numbers.
    updateOnRefresh();
}

void MNGuestsListView::populate()
{
    MNBusyCursor busy;
    // Makes each row anew and drops parked ones, unlike rebuildRows(), which reuses them.
    withSortingDeferred([this] {
        removeAllRows();
        for (MNGuest *guest : document()->guestList())
            applyFilterToItem(createGuestRow(guest, nullptr));
    });
}

// ---- drawing, mouse, drag and drop ----

QFont MNGuestsListView::guestRowFont(const QFont &base, const MNGuest *guest) const
{
    // Three marks that can be combined: struck out for a guest who declined or cancelled,
    // underlined for a locked one, bold for one without a seat.
    QFont font = base;
    if (!guest)
        return font;
    if (guest->rsvp() == MNGuest::RsvpDeclined || guest->rsvp() == MNGuest::RsvpCancelled)
        font.setStrikeOut(true);
    if (guest->isLocked())
        font.setUnderline(true);
    if (!document()->findGuest(guest))
        font.setWeight(QFont::Bold);
    return font;
}

void MNGuestsListView::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    QTreeWidgetItem *item = itemFromIndex(index);
    if (!isGuestRow(item)) {
        MNEditableListView::drawRow(painter, option, index);
        return;
    }
    QStyleOptionViewItem rowOption(option);
    rowOption.font = guestRowFont(option.font, static_cast<MNGuestListViewItem *>(item)->guest());
    MNEditableListView::drawRow(painter, rowOption, index);
}

bool MNGuestsListView::isFloorPlanVisible() const
{
    MNShellServices *services = shell();
    return services && services->isFloorPlanViewVisible();
}

void MNGuestsListView::mouseMoveEvent(QMouseEvent *event)
{
    // Replaces the tree's handling: dragging the mouse never selects rows.
    const QPoint position = event->position().toPoint();
    if (m_hoverMarkEnabled && isFloorPlanVisible())
        reportHoverItem(itemAt(position));
    // While in-place editing is on, dragging is off, so moving the mouse in a cell does not pick
    // up guests.
    if (allowEdits() || !m_leftButtonPressed)
        return;
    if ((position - m_pressPosition).manhattanLength() <= kDragDistance)
        return;
    const QList<MNGuest *> guests = dragGuests(m_pressModifiers);
    // Cleared before the drag runs, because the drag can take the release of the button for
    // itself. The next move would otherwise start another drag.
    m_leftButtonPressed = false;
    if (guests.isEmpty())
        return;
    auto *drag = new MNDrag(document(), guests, viewport());
    drag->exec(Qt::MoveAction);
}

QList<MNGuest *> MNGuestsListView::dragGuests(Qt::KeyboardModifiers modifiers) const
{
    // With Shift held, the whole group of each selected guest comes along: one selected guest from
    // a group of five drags all five. Guests already in the list are not added again, and the loop
    // runs over a copy because the list grows meanwhile.
    QList<MNGuest *> guests = selectedGuests();
    if (!(modifiers & Qt::ShiftModifier))
        return guests;
    const QList<MNGuest *> selected = guests;
    for (MNGuest *guest : selected) {
        MNGroup *group = document()->groupOf(guest);
        if (!group)
            continue;
        for (MNGuest *member : document()->groupMembers(group)) {
            if (!guests.contains(member))
                guests.append(member);
        }
    }
    return guests;
}

void MNGuestsListView::leaveEvent(QEvent *event)
{
    MNEditableListView::leaveEvent(event);
    // An empty list tells the receivers that no guest is under the mouse any more. Without it the
    // last one would stay marked.
    emit hoveringOver({});
}

void MNGuestsListView::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data->hasFormat(MNDrag::guestMimeType())) {
        // Guests of another plan come in as contact cards; ours are no import.
        if (!MNDrag::isFromPlan(document(), data))
            event->acceptProposedAction();
        else
            event->ignore();
        return;
    }
    if (data->hasFormat(QStringLiteral("text/plain")) || data->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MNGuestsListView::dragMoveEvent(QDragMoveEvent *event)
{
    MNEditableListView::dragMoveEvent(event);
    // Comes after the base class's handling so that it has the last word, and a drop is possible
    // anywhere in the list, not just where the tree would take a row. dragEnterEvent() has already
    // decided which data may come in.
    event->acceptProposedAction();
}

void MNGuestsListView::dropEvent(QDropEvent *event)
{
    MNEditableListView::dropEvent(event);
    if (!isMainWindowDocument())
        return;
    // Without the lock the drop does nothing, so an import cannot start in the middle of another
    // command. It is held until the data has been handed over.
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    const QMimeData *data = event->mimeData();
    if (MNDrag::isFromPlan(document(), data)) {
        event->ignore();
        return;
    }
    if (handOverDroppedData(data))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MNGuestsListView::showEvent(QShowEvent *event)
{
    MNEditableListView::showEvent(event);
    // Catches up on the changes skipped while hidden with a single rebuild, and announces it only
    // if there was something to catch up on.
    if (refreshIfPending([this] { updateOnRefresh(); }))
        emit refreshed();
    // The list is given as context, so the timer is dropped if the list is destroyed first. The
    // services are asked for when it fires, as they may have gone by then.
    QTimer::singleShot(kBalloonTipDelay, this, [] {
        if (MNShellServices *services = shellServices())
            services->checkForAddGuestBalloonTip();
    });
}

QString MNGuestsListView::emptyHintText() const
{
    if (document()->guestCount() == 0)
        return tr("Insert/Import guests\nImport formats include:\n")
                + tr("CSV, Excel .XLS, Excel .XLSX and vCard");
    // The rows are counted only if the first one is hidden. A visible first row already proves
    // that something is shown, which keeps this cheap on repainting.
    QTreeWidgetItem *first = firstTopLevelItem();
    if (first && first->isHidden() && visibleItemCount(true) == 0)
        return tr("All hidden by filtering");
    return QString();
}

void MNGuestsListView::paintEvent(QPaintEvent *event)
{
    MNEditableListView::paintEvent(event);
    // Drawn after the tree has painted itself, or the tree's background would cover the hint.
    paintEmptyHint(this, emptyHintText());
}
