// Select Groups: chooses the plan's group filter, the groups that outputs
// and charts restricted to selected groups show.
#pragma once

#include "mndoublelistselectiondlgimpl.h"

class MNDocument;
class MNGroup;

class MNGroupSelectionDlgImpl : public MNDoubleListSelectionDlgImpl
{
    Q_OBJECT
public:
    MNGroupSelectionDlgImpl(QWidget *parent, MNDocument *document);

    // The group an item of either list stands for; null for none.
    static MNGroup *groupOf(const QListWidgetItem *item);
    // "Smith (3) : Ann Smith, Bob Smith ,...": the name, the member count and
    // the first two members.
    static QString groupItemText(const MNGroup *group);

public slots:
    // Stores the Selected list, in its order, as the plan's group filter.
    void accept() override;

private:
    void addGroupItem(MNGroup *group, bool selected);

    MNDocument *m_document;
};
