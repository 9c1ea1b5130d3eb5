/*
 * Lets the user edit the sort levels of the guests list and gives them back through sortLevels().
 * The dialog keeps no copy of the levels: the table holds them from the constructor's
 * setSortLevels() until the caller reads them. The table reports edits by signal, and two slots
 * then refresh the button states and the hint. OK goes through accept(), which refuses a repeated
 * column and has the document update its title and suffix sort orders before the dialog closes.
 */
#include "mnsortguestsdlgimpl.h"

#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnmessages.h"
#include "mnsharedwidgets.h"
#include "mnsortgueststable.h"
#include "mnsortlevelrules.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

MNSortGuestsDlgImpl::MNSortGuestsDlgImpl(QWidget *parent, MNDocument *document,
                                         const QStringList &columnNames,
                                         const QList<QPair<int, int>> &levels)
    : MNDialog(parent), m_document(document)
{
    setObjectName(QStringLiteral("MNSortGuestsDlg"));
    setWindowTitle(tr("Multi-Level Sort"));
    setWindowIcon(QIcon(QStringLiteral(":/pngs/sort_32.png")));

    m_table = new MNSortGuestsTable(this);
    m_table->setObjectName(QStringLiteral("m_table"));
    m_table->setToolTip(tr("Sort levels. The guests are sorted by the first level, then the "
                           "second level etc."));
    m_addButton = makeToolButton(this, "m_addButton", tr("Add"), tr("Add new sort level."),
                                 QKeySequence(QStringLiteral("Alt+A")),
                                 QStringLiteral(":/pngs/add_32.png"));
    m_deleteButton =
            makeToolButton(this, "m_deleteButton", tr("Del"), tr("Delete selected sort level(s)."),
                           QKeySequence(Qt::Key_Delete), QStringLiteral(":/pngs/delete_32.png"));
    m_upButton = makeToolButton(this, "m_upButton", tr("Up"), tr("Move selected sort level(s) up."),
                                QKeySequence(QStringLiteral("Alt+U")),
                                QStringLiteral(":/pngs/up_arrow_32.png"));
    m_downButton = makeToolButton(
            this, "m_downButton", tr("Down"), tr("Move selected level(s) down."),
            QKeySequence(QStringLiteral("Alt+D")), QStringLiteral(":/pngs/down_arrow_32.png"));
    m_hintLabel = new QLabel(this);
    m_hintLabel->setObjectName(QStringLiteral("m_hintLabel"));
    m_hintLabel->setTextFormat(Qt::RichText);
    m_buttonBox = layOutListDialog(
            this, m_table, { m_addButton, m_deleteButton, m_upButton, m_downButton }, m_hintLabel);
    setupDialog(true);

    // The names go in before the levels, because setSortLevels() drops levels whose column is not
    // among the names.
    m_table->setColumnNames(columnNames);
    m_table->setSortLevels(levels);

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &MNSortGuestsDlgImpl::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &MNDialog::reject);
    connect(m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    connect(m_addButton, &QToolButton::clicked, m_table, &MNSortGuestsTable::add);
    connect(m_deleteButton, &QToolButton::clicked, m_table, &MNSortGuestsTable::del);
    connect(m_upButton, &QToolButton::clicked, m_table, &MNSortGuestsTable::up);
    connect(m_downButton, &QToolButton::clicked, m_table, &MNSortGuestsTable::down);
    connect(m_table, &QTableWidget::itemSelectionChanged, this,
            &MNSortGuestsDlgImpl::selectionChanged);
    // A change of content can alter the hint as well as what the buttons may do, so it drives both
    // slots.
    connect(m_table, &MNTableWidget::contentChanged, this, &MNSortGuestsDlgImpl::updateHintText);
    connect(m_table, &MNTableWidget::contentChanged, this, &MNSortGuestsDlgImpl::selectionChanged);

    // The table was filled before the signals were connected, so the first button states and hint
    // are set by hand.
    selectionChanged();
    updateHintText();
    restoreDialogGeometry(this);
}

MNSortGuestsDlgImpl::~MNSortGuestsDlgImpl()
{
    // Saving here keeps the geometry whether the dialog was accepted or cancelled.
    saveWidgetGeometry(this);
}

QString MNSortGuestsDlgImpl::helpPage() const
{
    return QStringLiteral("Multi_Level_Sort_window.htm");
}

// Reads the table on each call, so it needs a living dialog. After Cancel it still returns the
// edited rows: check the result of the dialog first.
QList<QPair<int, int>> MNSortGuestsDlgImpl::sortLevels() const
{
    return m_table->sortLevels();
}

void MNSortGuestsDlgImpl::selectionChanged()
{
    m_addButton->setEnabled(m_table->canAdd());
    m_deleteButton->setEnabled(m_table->canDelete());
    m_upButton->setEnabled(m_table->canMoveUp());
    m_downButton->setEnabled(m_table->canMoveDown());
}

void MNSortGuestsDlgImpl::updateHintText()
{
    m_hintLabel->setText(MNSortLevels::hintText(m_table->levelColumnNames()));
}

void MNSortGuestsDlgImpl::accept()
{
    const QStringList names = m_table->levelColumnNames();
    // The result is an index into names, negative when no column repeats. With "Last", "First",
    // "Last" both 0 and 2 would give the same name for the message.
    const int repeated = MNSortLevels::firstRepeatedColumn(names);
    if (repeated >= 0) {
        showCriticalMessage(MNSortLevels::repeatedColumnMessage(names.at(repeated)), tr("OK"));
        // The dialog stays open with its rows unchanged, so the user can correct the level.
        return;
    }
    {
        // The block limits the busy cursor to the two updates. Without a document they are skipped
        // and the dialog still closes.
        MNBusyCursor busy;
        if (m_document) {
            m_document->updateTitleSortOrder();
            m_document->updateSuffixSortOrder();
        }
    }
    // The class name is needed: a plain accept() would call this function again.
    QDialog::accept();
}
