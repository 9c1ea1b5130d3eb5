// The name-order combo of the picture panes' filter bars.
#pragma once

class MNDocument;
class QComboBox;

// The name order code of the plan's first custom field; each next field
// counts one more.
constexpr int kFirstFieldNameOrder = 17;

// Fills the combo with the guest name orders, the other seat labels,
// "Custom name..." and the plan's custom fields, without signals, and shows
// the item of the name order code; false, with the first item shown, when
// the combo has none for it.
bool fillNameOrderCombo(QComboBox *combo, const MNDocument *document, int nameOrder);
