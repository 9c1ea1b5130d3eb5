// For tests of what every pane shares: a view that shows nothing and
// supports no command unless told otherwise, and its empty filter bar.
#pragma once

#include "mnview.h"

#include <QFlags>
#include <QWidget>

class MNDocument;

class MNStandInView : public QWidget, public MNView
{
public:
    // The queries the view answers true; none by default.
    enum Answer {
        NoAnswer = 0,
        Delete = 0x1,
        EditProperties = 0x2,
        Unassign = 0x4,
        InsertSeat = 0x8,
        ShuffleGuests = 0x10,
        SelectedGuests = 0x20,
        Print = 0x40,
        Copy = 0x80,
        SetProximity = 0x100,
        Rotate = 0x200,
        ChangeGroup = 0x400,
        MoveToBack = 0x800,
        SelectAll = 0x1000
    };
    Q_DECLARE_FLAGS(Answers, Answer)

    MNStandInView(QWidget *parent, MNDocument *document) : QWidget(parent), MNView(document) { }

    // The name of the pane the view stands in for.
    void setViewName(const QString &name) { m_viewName = name; }
    void setAnswers(Answers answers) { m_answers = answers; }
    Answers answers() const { return m_answers; }
    // How many times the plan was about to be replaced.
    int clearCount() const { return m_clearCount; }

    void deleteSelection() override { }
    void editProperties() override { }
    void unassignSelection() override { }
    void insertSeat() override { }
    void print() override { }
    void copyToClipboard() override { }
    void rotateClockwise() override { }
    void rotateAntiClockwise() override { }
    void setSelectionProximity(int) override { }
    void changeGroup() override { }
    void moveToBack() override { }

    bool canDelete() const override { return m_answers.testFlag(Delete); }
    bool canEditProperties() const override { return m_answers.testFlag(EditProperties); }
    bool canUnassign() const override { return m_answers.testFlag(Unassign); }
    bool canInsertSeat() const override { return m_answers.testFlag(InsertSeat); }
    bool canShuffleGuests() const override { return m_answers.testFlag(ShuffleGuests); }
    bool hasSelectedGuests() const override { return m_answers.testFlag(SelectedGuests); }
    bool canPrint() const override { return m_answers.testFlag(Print); }
    bool canCopy() const override { return m_answers.testFlag(Copy); }
    bool canSetProximity() const override { return m_answers.testFlag(SetProximity); }
    bool canRotate() const override { return m_answers.testFlag(Rotate); }
    bool canChangeGroup() const override { return m_answers.testFlag(ChangeGroup); }
    bool canMoveToBack() const override { return m_answers.testFlag(MoveToBack); }

    void selectAll() override { }
    void getSelection(QList<MNGuest *> &, QList<MNGuest *> &, QList<MNTable *> &,
                      QList<TableSeat> &) const override
    {
    }
    void selectObjects(const QList<MNGuest *> &, const QList<MNGuest *> &, const QList<MNTable *> &,
                       bool) override
    {
    }
    bool canSelectAll() const override { return m_answers.testFlag(SelectAll); }

    QString viewName() const override { return m_viewName; }
    void clearView() override { ++m_clearCount; }

private:
    QString m_viewName;
    Answers m_answers;
    int m_clearCount = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(MNStandInView::Answers)

// The filter bar of a stand-in page: empty.
class MNStandInFilter : public QWidget
{
public:
    MNStandInFilter(QWidget *parent, MNView *view) : QWidget(parent), m_view(view) { }

    void setView(MNView *view) { m_view = view; }
    MNView *view() const { return m_view; }
    // The floor plan's bar carries a link to a video.
    void setVideoLinkVisible(bool visible) { m_videoLinkVisible = visible; }
    bool isVideoLinkVisible() const { return m_videoLinkVisible; }

private:
    MNView *m_view = nullptr;
    bool m_videoLinkVisible = false;
};
