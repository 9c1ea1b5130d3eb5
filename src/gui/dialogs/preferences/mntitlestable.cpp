/*
 * Editable grids for titles and suffixes, both built on MNTableWidget. Each grid writes a line
 * through setRow and reads it back through row, with column 0 holding text; the titles grid adds
 * three combo boxes whose indexes are the stored values. A blank line comes from add, while bulk
 * additions go through the shared addListToGrid, which calls back into the grid's own setRow. Both
 * ways finish by moving focus to the last line.
 */
#include "mntitlestable.h"

#include "mncursors.h"
#include "mngenderage.h"
#include "mnmessages.h"
#include "mnsignalblocker.h"

#include <QComboBox>
#include <QHeaderView>

namespace {

// List order matters: the position in the combo is the gender number that setRow takes and row
// returns.
QStringList titlesTableGenderNames()
{
    return { guestGenderName(0), guestGenderName(1), guestGenderName(2) };
}

QStringList titlesTableAgeNames()
{
    return { guestAgeName(0), guestAgeName(1) };
}

// No must stay at index 0 and Yes at 1, because setRow and row convert the VIP flag by those
// positions.
QStringList titlesTableVipNames()
{
    return { QObject::tr("No"), QObject::tr("Yes") };
}

// Sorting stays off because a sorted QTableWidget may move a row as soon as a cell is written, and
// the remaining cells would then land in another row.
void setUpListGrid(MNTableWidget *table, const QStringList &headers)
{
    table->setSortingEnabled(false);
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setFocusPolicy(Qt::StrongFocus);
}

void focusLastRow(MNTableWidget *table)
{
    const int last = table->rowCount() - 1;
    if (last < 0)
        return;
    table->scrollToItem(table->item(last, 0));
    table->setFocus();
    table->setCurrentCell(last, 0);
}

// The fallback applies only when the cell holds no combo box; a combo with nothing selected still
// yields -1.
int comboIndexAt(const QTableWidget *table, int row, int column, int fallback)
{
    const auto *combo = qobject_cast<QComboBox *>(table->cellWidget(row, column));
    return combo ? combo->currentIndex() : fallback;
}

// The shared part of addTitles and addSuffixes: writeRow writes the grid's
// new last row.
void addListToGrid(MNTableWidget *table, const QStringList &entries, const QString &limitMessage,
                   const std::function<void(int row, const QString &text)> &writeRow)
{
    {
        // The inner scope ends the busy cursor and the update block before focusLastRow scrolls
        // the grid.
        MNBusyCursor busy;
        MNUpdatesDisabler noUpdates(table);
        const QStringList present = columnTexts(table, 0);
        for (const QString &entry : entries) {
            if (present.contains(entry))
                continue;
            // Checked only for entries not yet in the grid, so a full grid given known entries
            // shows no message. Leaving the loop means one message at most, and rows already added
            // stay.
            if (!table->canAdd()) {
                showCriticalMessage(limitMessage, QObject::tr("OK"));
                break;
            }
            // The qualified call picks the base add; a subclass add would also write a blank line
            // and move focus for each entry.
            table->MNTableWidget::add();
            writeRow(table->rowCount() - 1, entry.trimmed());
        }
    }
    focusLastRow(table);
}

} // namespace

MNTitlesTable::MNTitlesTable(QWidget *parent) : MNTableWidget(parent, 4, kMaxRows)
{
    setUpListGrid(this, { tr("Title"), tr("Default gender"), tr("Default age"), tr("Default VIP") });
}

// Writes or overwrites a line, growing the grid if needed: with 3 rows, row 5 makes 6 and leaves 3
// and 4 unfilled. The row must not be negative.
void MNTitlesTable::setRow(int row, const QString &title, int gender, int age, bool vip)
{
    MNSignalBlocker blocker(this);
    if (row >= rowCount())
        setRowCount(row + 1);
    // A widget set on a cell covers its text, so it is removed first.
    removeCellWidget(row, 0);
    setCellText(this, row, 0, title, true);
    setCellCombo(this, row, 1, titlesTableGenderNames(), gender);
    setCellCombo(this, row, 2, titlesTableAgeNames(), age);
    setCellCombo(this, row, 3, titlesTableVipNames(), vip ? 1 : 0);
}

// Outputs double as defaults: a bad row leaves them all untouched, and a missing combo keeps the
// caller's value, so initialise them before calling.
void MNTitlesTable::row(int row, QString &title, int &gender, int &age, bool &vip) const
{
    if (row < 0 || row >= rowCount())
        return;
    title = cellText(this, row, 0);
    gender = comboIndexAt(this, row, 1, gender);
    age = comboIndexAt(this, row, 2, age);
    vip = comboIndexAt(this, row, 3, vip ? 1 : 0) == 1;
}

void MNTitlesTable::add()
{
    MNTableWidget::add();
    setRow(rowCount() - 1, QString(), 0, 0, false);
    focusLastRow(this);
}

// New titles start with index 0 for gender and age, and without VIP.
void MNTitlesTable::addTitles(const QStringList &titles)
{
    addListToGrid(this, titles, tr("There is a maximum of %1 titles.").arg(kMaxRows),
                  [this](int row, const QString &text) { setRow(row, text, 0, 0, false); });
}

MNSuffixesTable::MNSuffixesTable(QWidget *parent) : MNTableWidget(parent, 1, kMaxRows)
{
    setUpListGrid(this, { tr("Suffix") });
}

void MNSuffixesTable::setRow(int row, const QString &suffix)
{
    MNSignalBlocker blocker(this);
    if (row >= rowCount())
        setRowCount(row + 1);
    removeCellWidget(row, 0);
    setCellText(this, row, 0, suffix, true);
}

// An out-of-range row leaves suffix as the caller set it.
void MNSuffixesTable::row(int row, QString &suffix) const
{
    if (row < 0 || row >= rowCount())
        return;
    suffix = cellText(this, row, 0);
}

void MNSuffixesTable::add()
{
    MNTableWidget::add();
    setRow(rowCount() - 1, QString());
    focusLastRow(this);
}

void MNSuffixesTable::addSuffixes(const QStringList &suffixes)
{
    addListToGrid(this, suffixes, tr("There is a maximum of %1 suffixes.").arg(kMaxRows),
                  [this](int row, const QString &text) { setRow(row, text); });
}
