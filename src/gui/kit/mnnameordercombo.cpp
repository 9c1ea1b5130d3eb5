/*
 * Fills the combo in a fixed order: name orders, the six fixed labels, then the plan's custom
 * fields. MNGuest::nameOrderToIndex must count in this same order, because its result is used
 * directly as the item index.
 */
#include "mnnameordercombo.h"

#include "mndocument.h"
#include "mnguest.h"
#include "mnsignalblocker.h"

#include <QComboBox>
#include <QCoreApplication>

bool fillNameOrderCombo(QComboBox *combo, const MNDocument *document, int nameOrder)
{
    const int position = MNGuest::nameOrderToIndex(nameOrder);
    // Lives to the end of the function, so clearing, filling and selecting all stay silent.
    MNSignalBlocker quiet(combo);
    combo->clear();
    combo->addItems(MNGuest::nameOrderNames());
    const char *context = "MNNameOrderCombo";
    combo->addItems({ QCoreApplication::translate(context, "Seat number"),
                      QCoreApplication::translate(context, "Meal"),
                      QCoreApplication::translate(context, "Special req."),
                      QCoreApplication::translate(context, "Notes"),
                      QCoreApplication::translate(context, "Group"),
                      QCoreApplication::translate(context, "Custom name...") });
    if (document) {
        for (const MNCustomGuestField &field : document->customFields())
            combo->addItem(field.name());
    }
    // A code for a custom field the plan does not have, or any such code without a document, lands
    // past the last item.
    if (position >= 0 && position < combo->count()) {
        combo->setCurrentIndex(position);
        return true;
    }
    combo->setCurrentIndex(0);
    return false;
}
