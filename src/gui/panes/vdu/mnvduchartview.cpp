/*
 * Turns the plan's seated guests, groups or field values into rows for the scrolling display and
 * renders a picture of the floor plan beside them. Guest, group, seat and refresh events lead to
 * rebuild, whose buildRows passes cells and keys to setRows and then brings the scrolling back to
 * its former state; adding or deleting a table only renders the picture again. Choices taken from
 * a file just set a pending flag, which makes showEvent rebuild. Display and seat choices decide
 * the cells, so buildRows, fieldCount and headerWords must change together.
 */
#include "mnvduchartview.h"

#include "mncursors.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnmarqueelayout.h"
#include "mnqueuedrefresh.h"
#include "mnshellservices.h"
#include "mntable.h"
#include "mntexthelpers.h"
#include "mnusersettings.h"
#include "mnwidgethelpers.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QTimeLine>

#include <algorithm>
#include <cmath>

namespace {

// Where one group (or one value of a field) sits: its tables in plan order,
// the seat labels gathered per table and, for a plan of one E-shaped table,
// the sections.
struct VduPlaces
{
    QList<MNTable *> tables;
    QHash<MNTable *, QStringList> seats;
    QList<int> sections;

    // Called once per seated person: a table is listed when first met, while its seat labels pile
    // up. Sections are gathered only for a single E-shaped table, each once, and a negative
    // section is left out.
    void add(MNTable *table, int seat, bool singleE)
    {
        if (!tables.contains(table))
            tables.append(table);
        seats[table].append(table->seatName(seat).trimmed());
        if (singleE) {
            const int section = table->sectionOfSeat(seat);
            if (section >= 0 && !sections.contains(section))
                sections.append(section);
        }
    }

    QString tableText() const
    {
        QStringList names;
        // Section names replace the table's name once a section was found, in ascending order:
        // sections met as 2, 0 are named as 0, 2.
        if (!sections.isEmpty() && !tables.isEmpty()) {
            QList<int> sorted = sections;
            std::sort(sorted.begin(), sorted.end());
            MNTable *table = tables.first();
            for (int section : std::as_const(sorted)) {
                if (section < table->sections().size())
                    names.append(table->section(section).name().trimmed());
            }
        } else {
            for (MNTable *table : tables)
                names.append(table->name().trimmed());
        }
        return names.join(QLatin1Char(','));
    }

    // The list of tables sets the order, as the hash has none, so the pieces follow the order of
    // the table names. Labels are sorted within one table only.
    QString seatText() const
    {
        QStringList pieces;
        for (MNTable *table : tables) {
            QStringList labels = seats.value(table);
            sortNumerically(labels);
            pieces.append(MNMarqueeLayout::compressSeatRanges(labels));
        }
        return pieces.join(QLatin1Char(','));
    }
};

} // namespace

// The document must exist, since it is connected to here and asked for texts later. Its events get
// one of three answers: rebuild the rows, empty the chart, or render only the picture.
MNVduChartView::MNVduChartView(QWidget *parent, MNDocument *document)
    : MNVduChartPane(parent), MNView(document)
{
    connect(document, &MNDocument::eventAfterDeleteGuest, this, &MNVduChartView::updateOnRefresh);
    connect(document, &MNDocument::eventEditGuests, this, &MNVduChartView::updateOnRefresh);
    connect(document, &MNDocument::eventEditGroups, this, &MNVduChartView::updateOnRefresh);
    connect(document, &MNDocument::eventEditSeats, this, &MNVduChartView::updateOnRefresh);
    connect(document, &MNDocument::eventRefresh, this, &MNVduChartView::updateOnRefresh);
    connect(document, &MNDocument::eventClear, this, &MNVduChartView::updateOnRefresh);
    connect(document, &MNDocument::eventEditTables, this, &MNVduChartView::updateOnRefresh);
    connect(document, &MNDocument::eventPrepareAutoLayout, this,
            &MNVduChartView::updateOnPrepareAutoLayout);
    connect(document, &MNDocument::eventNewTable, this, &MNVduChartView::updateOnFloorPlanChange);
    connect(document, &MNDocument::eventAfterDeleteTable, this,
            &MNVduChartView::updateOnFloorPlanChange);
    // Never built yet: the first show builds the rows.
    setRefreshPending(true);
    setToolTip(tr("<b>VDU chart pane</b><br/>Displays a scrolling chart, suitable for "
                  "displaying on a VDU or plasma screen."));
}

MNVduChartView::~MNVduChartView() = default;

// ---- Words and texts

QString MNVduChartView::term(const QString &word) const
{
    return userSettings() ? userSettings()->term(word) : word;
}

QString MNVduChartView::tableColumnHeader() const
{
    if (document()->isSingleEShapedTable())
        return QStringLiteral("Section");
    return document()->tableOrRowWord();
}

QString MNVduChartView::titleText() const
{
    return document()->vduChartTitleText();
}

QColor MNVduChartView::titleColour() const
{
    return document()->vduChartTitleColour();
}

QFont MNVduChartView::titleFont() const
{
    return document()->vduChartTitleFont();
}

QString MNVduChartView::footerText() const
{
    return document()->vduChartFooterText();
}

QColor MNVduChartView::footerColour() const
{
    return document()->vduChartFooterColour();
}

QFont MNVduChartView::footerFont() const
{
    return document()->vduChartFooterFont();
}

int MNVduChartView::display() const
{
    if (m_display < 4)
        return m_display;
    // The position is looked up on each call, as fields can be moved or removed: position 2 gives
    // 6, a field no longer there gives -1.
    const int position = m_displayField.fieldPosition(document());
    return position >= 0 ? 4 + position : -1;
}

// Rows are sorted by last name for either order of names, so the key range belongs over the last
// name, which is the second field in "First Last".
int MNVduChartView::sortField() const
{
    return m_display == 1 ? 1 : 0;
}

// Name fields, then table, then seat if chosen: last and first name with seats give 2 + 1 + 1 = 4,
// a group without seats 1 + 1 = 2.
int MNVduChartView::fieldCount() const
{
    return (m_display == 0 || m_display == 1 ? 2 : 1) + 1 + (m_by == 1 ? 1 : 0);
}

QStringList MNVduChartView::headerWords(bool withPlaceholder) const
{
    QStringList words;
    switch (m_display) {
    case 0:
        words << term(QStringLiteral("Last")) << term(QStringLiteral("First"));
        break;
    case 1:
        words << term(QStringLiteral("First")) << term(QStringLiteral("Last"));
        break;
    case 2:
        words << term(QStringLiteral("Name"));
        break;
    case 3:
        words << term(QStringLiteral("Group"));
        break;
    default: {
        // A field gone since (the bar moves on at once) heads nothing.
        const MNCustomGuestField *field = m_displayField.findField(document());
        words << (field ? field->name() : QString());
        break;
    }
    }
    words << term(tableColumnHeader());
    if (m_by == 1)
        words << term(QStringLiteral("Seat"));
    // Two characters on each side of the dash, the length paintFrame asks of rangeLabel, so the
    // measured width leaves room for the real range.
    if (withPlaceholder)
        words[sortField()] += QStringLiteral(" (XX-XX)");
    return words;
}

QString MNVduChartView::emptyHint() const
{
    return document()->guestCount() > 0 ? tr("Assign guests to seats")
                                        : tr("Insert/import guests");
}

// ---- Choices

bool MNVduChartView::takeDisplay(int display)
{
    const MNPropertyChoice field =
            display >= 4 ? MNPropertyChoice::fieldAt(document(), display - 4) : MNPropertyChoice();
    const int code = display >= 4 ? 4 : display;
    if (code == m_display && field == m_displayField)
        return false;
    m_display = code;
    m_displayField = field;
    return true;
}

void MNVduChartView::onSetDisplay(int display)
{
    if (takeDisplay(display))
        rebuild();
}

void MNVduChartView::onSetBy(int by)
{
    if (by == m_by)
        return;
    m_by = by;
    rebuild();
}

void MNVduChartView::setDisplayChoice(int display)
{
    if (takeDisplay(display))
        setRefreshPending(true);
}

void MNVduChartView::setByChoice(int by)
{
    if (by == m_by)
        return;
    m_by = by;
    setRefreshPending(true);
}

// ---- Refresh

void MNVduChartView::updateOnRefresh()
{
    // defer is given a call back to this method and answers whether it took it; only if not are
    // the rows rebuilt now.
    if (!MNQueuedRefreshes::defer(this, [this] { updateOnRefresh(); }))
        rebuild();
}

void MNVduChartView::updateOnFloorPlanChange()
{
    renderFloorPlan();
    repaint();
}

void MNVduChartView::updateOnPrepareAutoLayout()
{
    clearView();
}

void MNVduChartView::clearView()
{
    clearRows();
    // Lets a later show start the scrolling by itself again.
    m_autoStarted = false;
}

void MNVduChartView::rebuild()
{
    MNBusyCursor busy;
    buildRows();
    repaint();
    setRefreshPending(false);
}

bool MNVduChartView::rebuildNow()
{
    rebuild();
    return true;
}

void MNVduChartView::buildRows()
{
    // Read before anything else: setRows makes a new time line that is not running, and the end of
    // this method needs the old state to start or pause it.
    const int state = animationState();
    if (state == QTimeLine::Running)
        onStop();
    renderFloorPlan();

    MNDocument *doc = document();
    const bool singleE = doc->isSingleEShapedTable();
    QList<MNMarqueeRow> rows;

    if (m_display >= 0 && m_display <= 2) {
        const bool withoutParticles = userSettings() && userSettings()->particlesIgnoredInSorting();
        for (MNGuest *guest : doc->assignedGuests()) {
            if (guest->isAnon())
                continue;
            MNTable *table = nullptr;
            int seat = -1;
            if (!doc->findGuest(guest, &table, &seat) || !table)
                continue;
            QStringList cells;
            if (m_display == 0)
                cells << guest->lastName().trimmed() << guest->firstName().trimmed();
            else if (m_display == 1)
                cells << guest->firstName().trimmed() << guest->lastName().trimmed();
            else
                cells << guest->displayName().trimmed();
            if (singleE) {
                // A missing section still gets an empty cell, so that a seat label after it stays
                // under its own heading.
                const int section = table->sectionOfSeat(seat);
                cells << (section >= 0 && section < table->sections().size()
                                  ? table->section(section).name().trimmed()
                                  : QString());
            } else {
                cells << doc->tableAndSeatText(guest, false, QString()).trimmed();
            }
            if (m_by == 1)
                cells << table->seatName(seat).trimmed();
            // Lower-cased for sorting only; the cells keep the names as written. The first key
            // also feeds the header's range, where its first letter is upper-cased again.
            const QStringList keys { guest->lastName(withoutParticles).trimmed().toLower(),
                                     guest->firstName().trimmed().toLower() };
            rows.append({ cells, keys });
        }
    } else {
        // Groups, or the values of a Selection field: where their people sit,
        // table by table in plan order.
        const QList<MNTable *> tables = doc->filteredTables(true, true);
        QHash<MNTable *, int> tableOrder;
        for (int i = 0; i < tables.size(); ++i)
            tableOrder.insert(tables.at(i), i);

        auto placesOf = [&](const QList<MNGuest *> &people) {
            // Per table in plan order, the people in the order given.
            QList<QList<QPair<MNTable *, int>>> byTable(tables.size());
            // One list per table keeps both orders: guests at the third, first and third table
            // come out as first, third, third, the last two still in the order given. People at a
            // table missing from tables are left out.
            for (MNGuest *guest : people) {
                MNTable *table = nullptr;
                int seat = -1;
                if (!doc->findGuest(guest, &table, &seat) || !table)
                    continue;
                const int order = tableOrder.value(table, -1);
                if (order >= 0)
                    byTable[order].append({ table, seat });
            }
            VduPlaces places;
            for (const auto &list : std::as_const(byTable)) {
                for (const auto &place : list)
                    places.add(place.first, place.second, singleE);
            }
            return places;
        };
        auto addRow = [&](const QString &name, const QString &key, const VduPlaces &places) {
            // A group or value with nobody seated gets no row.
            if (places.tables.isEmpty())
                return;
            QStringList cells { name, places.tableText() };
            if (m_by == 1)
                cells << places.seatText();
            rows.append({ cells, { key } });
        };

        if (m_display == 3) {
            for (MNGroup *group : doc->sortedGroups()) {
                const QString name = group->name().trimmed();
                addRow(name, name.toLower(), placesOf(group->guests()));
            }
        } else if (const MNCustomGuestField *field = m_displayField.findField(doc)) {
            // Fields of other types yield no rows, so the chart shows its hint.
            if (field->type() == MNGuestProperty::Selection) {
                // Each value's holders in seat order, table by table.
                QStringList values;
                QHash<QString, QList<MNGuest *>> holders;
                for (MNTable *table : tables) {
                    for (MNGuest *guest : doc->guestsAtTable(table, 3)) {
                        const QString value = doc->customValueText(guest, *field, false);
                        if (!holders.contains(value))
                            values.append(value);
                        holders[value].append(guest);
                    }
                }
                for (const QString &value : std::as_const(values))
                    addRow(value, value, placesOf(holders.value(value)));
            }
        }
    }

    setRows(rows);
    // Starting goes back to frame 0, so a running chart begins again at its first row, and a
    // paused one is started and paused there. Without rows the new time line is left not running.
    if (state == QTimeLine::Running) {
        if (rows.isEmpty())
            repaint();
        else
            onStart();
    } else if (state == QTimeLine::Paused) {
        if (rows.isEmpty())
            repaint();
        else
            setPaused(true);
    }
}

void MNVduChartView::updateFloorPlanPixmap()
{
    renderFloorPlan();
}

void MNVduChartView::setFloorPlanSource(MNGraphicsScene *scene)
{
    m_floorPlanSource = scene;
}

int MNVduChartView::pictureSeatNumbers() const
{
    // Small and large follow the main floor plan; anything else is medium.
    const int main = m_floorPlanSource ? m_floorPlanSource->showPlaceSettings() : 0;
    return main == 2 || main == 4 ? main : 3;
}

void MNVduChartView::renderFloorPlan()
{
    // showEvent renders the picture once the pane appears, so a hidden pane can skip the work.
    if (!isVisible())
        return;
    const QRect area = floorPlanRect();
    if (area.width() <= 0 || area.height() <= 0) {
        setFloorPlanPixmap(QPixmap());
        return;
    }
    // A scene of its own with plain options; seat numbers only with seats.
    MNFloorPlanGraphicsScene *scene =
            MNFloorPlanGraphicsScene::createFloorPlanScene(nullptr, true, document());
    if (m_by == 1) {
        scene->setShowPlaceSettings(pictureSeatNumbers());
        scene->updateOnRefresh();
    }
    const QRectF items = scene->itemsRect(0);
    if (items.width() <= 0 || items.height() <= 0) {
        delete scene;
        setFloorPlanPixmap(QPixmap());
        return;
    }
    // Shrinks the side with room to spare, by an even number of pixels so that both margins match.
    // For an area of 400 by 300 and items of 200 by 100, the aspect 2 exceeds 1.33 and the height
    // drops by 2 * 50 to 200.
    double width = area.width();
    double height = area.height();
    const double aspect = items.width() / items.height();
    if (aspect > width / height)
        height -= 2 * std::round((height - width / aspect) / 2);
    else
        width -= 2 * std::round((width - height * aspect) / 2);
    QPixmap picture(qMax(1, int(width)), qMax(1, int(height)));
    // A new QPixmap has undefined contents, and the scene need not cover all of it.
    picture.fill(palette().color(QPalette::Window));
    {
        // This painter must end before the pixmap is handed on and the scene deleted.
        QPainter painter(&picture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                               | QPainter::SmoothPixmapTransform);
        scene->renderForOutput(&painter, false, QRectF(picture.rect()), items,
                               Qt::KeepAspectRatio, false);
    }
    delete scene;
    setFloorPlanPixmap(picture);
}

// ---- Lifecycle

void MNVduChartView::showEvent(QShowEvent *event)
{
    MNVduChartPane::showEvent(event);
    // Comes before the checks of the animation state, because the first rebuild creates the time
    // line that onStart needs. A rebuild renders the picture too.
    if (isRefreshPending()) {
        if (isVisible())
            rebuild();
    } else {
        renderFloorPlan();
    }
    // Starting begins at frame 0, so a chart that hideEvent paused scrolls from its first row
    // again.
    if (animationState() == QTimeLine::Paused) {
        onStart();
    } else if (animationState() == QTimeLine::NotRunning && !m_autoStarted
               && document()->guestCount() > 0) {
        // Started even before anyone is seated: a rebuild starts a running
        // chart again, so the first guest seated scrolls.
        onStart();
        // Keeps a chart that is stopped later from being started by the next show, until clearView
        // resets it.
        m_autoStarted = true;
    }
}

// Paused instead of stopped, so that showEvent can tell a scrolling chart from a stopped one.
// Going to and from full screen passes here too, since a change of parent hides a visible widget.
void MNVduChartView::hideEvent(QHideEvent *event)
{
    MNVduChartPane::hideEvent(event);
    if (animationState() == QTimeLine::Running)
        setPaused(true);
}

void MNVduChartView::resizeEvent(QResizeEvent *event)
{
    // The picture's area does not depend on the row font, so it can be rendered before the base
    // class fits that font to the new size.
    renderFloorPlan();
    MNVduChartPane::resizeEvent(event);
}

void MNVduChartView::mousePressEvent(QMouseEvent *event)
{
    // The click that ends full screen too: the pane is back in its page.
    MNVduChartPane::mousePressEvent(event);
    if (MNShellServices *shell = shellServices())
        shell->setActiveView(this);
}

void MNVduChartView::onFullScreenOn()
{
    MNVduChartPane::onFullScreenOn();
    setToolTipsSuppressed(true);
}

void MNVduChartView::onFullScreenOff()
{
    // The base class's key and mouse handlers get here by virtual call, so tool tips come back
    // whichever of them ends full screen.
    MNVduChartPane::onFullScreenOff();
    setToolTipsSuppressed(false);
}
