// The line that heads the bulk table dialogs: how many tables are selected
// and which.
#pragma once

#include <QList>
#include <QString>

class MNTable;

// "N tables selected:" and the names, sorted by code unit, at most 10 lines.
QString selectedTablesSummary(const QList<MNTable *> &tables);
