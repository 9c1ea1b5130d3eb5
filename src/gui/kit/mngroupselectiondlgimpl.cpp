/*
 * Splits the document's groups between the two lists of the base dialog, with those in the current
 * filter on the selected side. Each item carries its group as a pointer in Qt::UserRole, which is
 * how accept gets from rows back to groups. Nothing here changes the document until accept stores
 * the new filter.
 */
#include "mngroupselectiondlgimpl.h"

#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"

#include <QIcon>
#include <QListWidget>

MNGroupSelectionDlgImpl::MNGroupSelectionDlgImpl(QWidget *parent, MNDocument *document)
    : MNDoubleListSelectionDlgImpl(parent, tr("Select Groups"),
                                   QStringLiteral("Select_groups_window.htm")),
      m_document(document)
{
    if (m_document) {
        const QList<MNGroup *> &filter = m_document->groupFilter();
        const QList<MNGroup *> groups = m_document->sortedGroups();
        for (MNGroup *group : groups) {
            if (!filter.contains(group))
                addGroupItem(group, false);
        }
        // Added in the filter's own order, not the sorted one, since accept saves the list by row.
        for (MNGroup *group : filter)
            addGroupItem(group, true);
    }
    updateButtonStatus();
}

MNGroup *MNGroupSelectionDlgImpl::groupOf(const QListWidgetItem *item)
{
    return item ? static_cast<MNGroup *>(item->data(Qt::UserRole).value<void *>()) : nullptr;
}

QString MNGroupSelectionDlgImpl::groupItemText(const MNGroup *group)
{
    const QList<MNGuest *> members = group->guests();
    QString text = group->name() + QStringLiteral(" (%1) ").arg(members.size());
    // A group without members ends at "(0) "; two members show both names, and only a third brings
    // the trailing dots.
    if (!members.isEmpty())
        text += QStringLiteral(": ") + members.at(0)->displayName();
    if (members.size() >= 2)
        text += QStringLiteral(", ") + members.at(1)->displayName();
    if (members.size() > 2)
        text += QStringLiteral(" ,...");
    return text;
}

void MNGroupSelectionDlgImpl::addGroupItem(MNGroup *group, bool selected)
{
    auto *item = new QListWidgetItem(QIcon(group->icon()), groupItemText(group));
    // Stored as void * because groupOf asks the variant for exactly that type; change both
    // together.
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(group)));
    addItem(item, selected);
}

void MNGroupSelectionDlgImpl::accept()
{
    QList<MNGroup *> groups;
    const QListWidget *list = selectedList();
    for (int row = 0; row < list->count(); ++row) {
        if (MNGroup *group = groupOf(list->item(row)))
            groups << group;
    }
    if (m_document)
        m_document->setGroupFilter(groups);
    MNDoubleListSelectionDlgImpl::accept();
}
