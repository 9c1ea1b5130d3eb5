// In-place editing of guest rows in the guests and groups lists: the editor
// of each column, filled from the guest, and the commit through the plan with
// one undo step named after the column.
#pragma once

#include "mndelegate.h"

#include <functional>

class MNEditableListView;
class MNGuest;
class MNGuestListViewItem;

// What the one-line prompt for a new Selection value asks.
struct MNStringPromptRequest
{
    QWidget *parent = nullptr;
    QString title;
    QString label;
    QString initialText;
    QString notes;
    bool allowEmpty = true;
    int maxLength = -1;
};
// Answers whether the user accepted, with the typed text.
using MNStringPrompt = std::function<bool(const MNStringPromptRequest &request, QString *text)>;

class MNGuestsListViewDelegate : public MNDelegate
{
    Q_OBJECT
public:
    explicit MNGuestsListViewDelegate(MNEditableListView *view);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

    // Replaces the prompt for new Selection values (tests, or the string
    // dialog once it exists); an empty prompt restores the plain one.
    static void setStringPrompt(MNStringPrompt prompt);

protected:
    // The guest row of the index when the list lets the cell be edited.
    MNGuestListViewItem *editableGuestRow(const QModelIndex &index) const;
    // Takes the undo step when the list shows the main window's plan.
    void checkpoint(const QString &label) const;
    MNEditableListView *view() const { return m_view; }

private:
    void commitCustomField(QWidget *editor, MNGuest *guest, int field) const;
    static bool promptForString(const MNStringPromptRequest &request, QString *text);

    MNEditableListView *m_view;
};
