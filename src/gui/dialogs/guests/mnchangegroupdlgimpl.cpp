/*
 * Shows the guests to be moved beside the groups they can go to, and hands both to the document on
 * OK. The constructor builds the widgets and fills both lists once; m_groupOfItem then ties each
 * group row to its group, and accept() looks the chosen row up there. Document, guests and groups
 * are held as plain pointers that the dialog does not own, so they must stay alive while it is
 * open.
 */
#include "mnchangegroupdlgimpl.h"

#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnmultieditrules.h"
#include "mnpixmap.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

MNChangeGroupDlgImpl::MNChangeGroupDlgImpl(QWidget *parent, MNDocument *document,
                                           const QList<MNGuest *> &guests)
    : MNDialog(parent), m_document(document), m_guests(guests)
{
    MNBusyCursor busy;
    setObjectName(QStringLiteral("MNChangeGroupDlg"));
    // Qt replaces "[*]" with its modified mark, or with nothing while the window is unmodified.
    setWindowTitle(tr("Change Group[*]"));
    setWindowIcon(QIcon(QStringLiteral(":/pngs/group_32.png")));
    resize(489, 311);

    m_label1 = new QLabel(tr("Move guest(s):"), this);
    m_label1->setObjectName(QStringLiteral("m_label1"));
    m_guestsList = new QTreeWidget(this);
    m_guestsList->setObjectName(QStringLiteral("m_guestsList"));
    m_guestsList->setToolTip(tr("Guests to be moved to selected group."));
    m_guestsList->setRootIsDecorated(false);
    // The list is for reading only: accept() moves the whole of m_guests, so a selection here
    // would have no effect.
    m_guestsList->setSelectionMode(QAbstractItemView::NoSelection);
    m_guestsList->setColumnCount(3);
    m_guestsList->setHeaderLabels({ QString(), tr("Display name"), tr("Group") });
    m_guestsList->setColumnWidth(0, 20);
    m_guestsList->setColumnWidth(1, 150);
    m_label2 = new QLabel(tr("To group:"), this);
    m_label2->setObjectName(QStringLiteral("m_label2"));
    m_groupBox = new QListWidget(this);
    m_groupBox->setObjectName(QStringLiteral("m_groupBox"));
    m_groupBox->setToolTip(tr("Select a group to move the guest(s) to."));
    m_groupBox->setSelectionMode(QAbstractItemView::SingleSelection);
    m_groupBox->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_groupBox->setIconSize(QSize(16, 16));
    textLabel5 = new QLabel(
            tr("Note: You can also drag and drop guests between groups in the Groups pane."), this);
    textLabel5->setObjectName(QStringLiteral("textLabel5"));
    textLabel5->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    textLabel5->setWordWrap(true);
    m_buttonBox = new QDialogButtonBox(
            QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_buttonBox->setObjectName(QStringLiteral("m_buttonBox"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label1);
    layout->addWidget(m_guestsList, 1);
    layout->addWidget(m_label2);
    layout->addWidget(m_groupBox, 1);
    layout->addWidget(textLabel5);
    layout->addWidget(m_buttonBox);
    setupDialog(true);

    // Worked out for all the guests together, since one target has to suit the whole set.
    m_groups = MNMultiEdit::offeredGroups(*m_document, m_guests);
    for (MNGuest *guest : std::as_const(m_guests)) {
        auto *item = new QTreeWidgetItem(m_guestsList);
        item->setIcon(0, QIcon(guest->displayPicture()));
        item->setText(1, guest->displayName());
        // A guest may have no group; the cell is then left empty.
        const MNGroup *group = m_document->groupOf(guest);
        item->setText(2, group ? group->name() : QString());
    }
    m_groupBox->clear();
    for (MNGroup *group : std::as_const(m_groups)) {
        auto *item = new QListWidgetItem(QIcon(group->icon()), group->name(), m_groupBox);
        // Keyed by the row and not by its text, so two groups with the same name stay distinct.
        m_groupOfItem.insert(item, group);
    }
    QPushButton *ok = m_buttonBox->button(QDialogButtonBox::Ok);
    // The placeholder row is not entered in m_groupOfItem, so it cannot lead to a move; the list
    // and OK are switched off as well.
    if (m_groups.isEmpty()) {
        m_groupBox->addItem(tr("No group available to move the guest(s) to"));
        m_groupBox->setEnabled(false);
        ok->setEnabled(false);
    } else {
        // Gives OK a valid target from the start.
        m_groupBox->setCurrentRow(0);
    }

    connect(m_groupBox, &QListWidget::itemDoubleClicked, this, &MNChangeGroupDlgImpl::accept);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &MNChangeGroupDlgImpl::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &MNDialog::reject);
    connect(m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    restoreDialogGeometry(this);
}

// Runs after OK and Cancel alike, so the geometry is saved either way.
MNChangeGroupDlgImpl::~MNChangeGroupDlgImpl()
{
    saveWidgetGeometry(this);
}

QString MNChangeGroupDlgImpl::helpPage() const
{
    return QStringLiteral("Change_group_window.htm");
}

// With no current row, or one without a group, value() returns null: nothing is moved, but the
// dialog still closes.
void MNChangeGroupDlgImpl::accept()
{
    {
        // The inner block ends the busy cursor before the dialog closes.
        MNBusyCursor busy;
        if (MNGroup *group = m_groupOfItem.value(m_groupBox->currentItem()))
            m_document->moveGuestsToGroup(group, m_guests);
    }
    QDialog::accept();
}
