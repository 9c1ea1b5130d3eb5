// Select Guests: chooses the plan's guest filter, the guests that outputs
// and charts restricted to selected guests show.
#pragma once

#include "mndoublelistselectiondlgimpl.h"

class MNDocument;
class MNGuest;

class MNGuestSelectionDlgImpl : public MNDoubleListSelectionDlgImpl
{
    Q_OBJECT
public:
    MNGuestSelectionDlgImpl(QWidget *parent, MNDocument *document);

    // The guest an item of either list stands for; null for none.
    static MNGuest *guestOf(const QListWidgetItem *item);

public slots:
    // Stores the Selected list, in its order, as the plan's guest filter.
    void accept() override;

private:
    void addGuestItem(MNGuest *guest, bool selected);

    MNDocument *m_document;
};
