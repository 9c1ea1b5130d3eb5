// A stand-in for the main window in the table dialog tests: it records the
// undo steps and the tables handed over for selecting, and answers the
// sections and custom-seat dialogs the way the test asks.
#pragma once

#include "mncustomseatsrequest.h"
#include "mndocument.h"
#include "mnstubshell.h"

#include <QStringList>

#include <functional>
#include <memory>

class MNTableDlgTestShell : public MNStubShell
{
public:
    MNDocument *getDocument() const override { return m_document.get(); }
    MNDocument &doc() { return *m_document; }
    void addUndoCheckpoint(const QString &label) override { undoLabels << label; }

    bool hasTableSectionsDialog() const override { return bool(sectionsDialog); }
    bool editTableSections(QWidget *, MNDocument *, QList<MNSection> &sections, int unit,
                           double &width, double &depth) override
    {
        return sectionsDialog && sectionsDialog(sections, unit, width, depth);
    }
    bool hasCustomSeatsDialog() const override { return bool(customSeatsDialog); }
    bool editCustomSeatNumbers(QWidget *, const MNCustomSeatsRequest &request,
                               QStringList &labels) override
    {
        requests << request;
        return customSeatsDialog && customSeatsDialog(labels);
    }
    void newTablesPlaced(const QList<MNTable *> &tables, const MNFreePlaces::Result &) override
    {
        selected = tables;
    }

    QStringList undoLabels;
    QList<MNTable *> selected;
    QList<MNCustomSeatsRequest> requests;
    // Answer true for OK after changing what they were given.
    std::function<bool(QList<MNSection> &, int, double &, double &)> sectionsDialog;
    std::function<bool(QStringList &)> customSeatsDialog;

private:
    std::unique_ptr<MNDocument> m_document = std::make_unique<MNDocument>();
};
