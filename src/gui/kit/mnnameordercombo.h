// The name-order combo of the picture panes' filter bars.
#pragma once

class MNDocument;
class QComboBox;

// Fills the combo with the guest name orders, the other seat labels,
// "Custom name..." and the plan's custom fields, without signals. Keeps the
// position shown while it still exists; false when it went back to the first.
bool fillNameOrderCombo(QComboBox *combo, const MNDocument *document);
