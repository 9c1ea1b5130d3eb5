/*
 * Lets the user choose the document's guest filter: the constructor deals the guests out to the
 * two lists, and accept turns the selected rows back into guests through the pointer kept in each
 * item. Without a document both lists get no guests from here, and accept stores nothing.
 */
#include "mnguestselectiondlgimpl.h"

#include "mndocument.h"
#include "mnguest.h"

#include <QIcon>
#include <QListWidget>

MNGuestSelectionDlgImpl::MNGuestSelectionDlgImpl(QWidget *parent, MNDocument *document)
    : MNDoubleListSelectionDlgImpl(parent, tr("Select Guests"),
                                   QStringLiteral("Select_guests_window.htm")),
      m_document(document)
{
    if (m_document) {
        const QList<MNGuest *> &filter = m_document->guestFilter();
        const QList<MNGuest *> &guests = m_document->guests();
        for (MNGuest *guest : guests) {
            if (!filter.contains(guest))
                addGuestItem(guest, false);
        }
        // Follows the filter's order, while the guests left out above keep the document's order.
        for (MNGuest *guest : filter)
            addGuestItem(guest, true);
    }
    updateButtonStatus();
}

MNGuest *MNGuestSelectionDlgImpl::guestOf(const QListWidgetItem *item)
{
    // An item without this data yields null too, which accept skips.
    return item ? static_cast<MNGuest *>(item->data(Qt::UserRole).value<void *>()) : nullptr;
}

void MNGuestSelectionDlgImpl::addGuestItem(MNGuest *guest, bool selected)
{
    auto *item = new QListWidgetItem(QIcon(guest->displayPicture()), guest->nameInOrder(1));
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(guest)));
    addItem(item, selected);
}

void MNGuestSelectionDlgImpl::accept()
{
    QList<MNGuest *> guests;
    const QListWidget *list = selectedList();
    for (int row = 0; row < list->count(); ++row) {
        if (MNGuest *guest = guestOf(list->item(row)))
            guests << guest;
    }
    // An empty selected list is stored as well, as an empty filter.
    if (m_document)
        m_document->setGuestFilter(guests);
    MNDoubleListSelectionDlgImpl::accept();
}
