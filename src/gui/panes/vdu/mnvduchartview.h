// The VDU Chart pane: who sits where, for a large screen at the entrance.
// It builds the rows from the plan (guests, groups or the values of a
// Selection field, with their tables and seats) and a picture of the floor
// plan; the display scrolls them.
#pragma once

#include "mnpropertychoice.h"
#include "mnvduchartpane.h"
#include "mnview.h"

#include <QPointer>

class MNGraphicsScene;

class MNVduChartView : public MNVduChartPane, public MNView
{
    Q_OBJECT
public:
    MNVduChartView(QWidget *parent, MNDocument *document);
    ~MNVduChartView() override;

    // 4 + i for the custom field at position i now; -1 when the field shown
    // is gone from the plan.
    int display() const;
    int by() const { return m_by; }
    bool autoStarted() const { return m_autoStarted; }
    // The word for the table column: the term for "Section" for a plan of one
    // E-shaped table, else the plan's word for its tables.
    QString tableColumnHeader() const;

    // The display.
    QString titleText() const override;
    QColor titleColour() const override;
    QFont titleFont() const override;
    QString footerText() const override;
    QColor footerColour() const override;
    QFont footerFont() const override;
    int sortField() const override;
    int fieldCount() const override;
    QStringList headerWords(bool withPlaceholder) const override;
    QString emptyHint() const override;
    QString term(const QString &word) const override;
    void updateFloorPlanPixmap() override;
    QString tableWord() const override { return tableColumnHeader(); }

    // The bar.
    MNDocument *vduDocument() const override { return document(); }
    void setDisplayChoice(int display) override;
    void setByChoice(int by) override;
    void markVduNeedsSaving() override { markNeedsSaving(); }

    // MNView: the pane offers none of the menu commands.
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
    bool canDelete() const override { return false; }
    bool canEditProperties() const override { return false; }
    bool canUnassign() const override { return false; }
    bool canInsertSeat() const override { return false; }
    bool canShuffleGuests() const override { return false; }
    bool hasSelectedGuests() const override { return false; }
    bool canPrint() const override { return false; }
    bool canCopy() const override { return false; }
    bool canSetProximity() const override { return false; }
    bool canRotate() const override { return false; }
    bool canChangeGroup() const override { return false; }
    bool canMoveToBack() const override { return false; }
    void selectAll() override { }
    void getSelection(QList<MNGuest *> &, QList<MNGuest *> &, QList<MNTable *> &,
                      QList<TableSeat> &) const override
    {
    }
    void selectObjects(const QList<MNGuest *> &, const QList<MNGuest *> &,
                       const QList<MNTable *> &, bool) override
    {
    }
    bool canSelectAll() const override { return false; }
    QString viewName() const override { return QStringLiteral("vdu_chart"); }
    void clearView() override;
    // The main floor plan, whose seat-number size the picture follows.
    void setFloorPlanSource(MNGraphicsScene *scene);
    // The place-setting option of the picture's scene when seats are shown.
    int pictureSeatNumbers() const;

public slots:
    void updateOnRefresh();
    void updateOnFloorPlanChange();
    void updateOnPrepareAutoLayout();
    void onFullScreenOn() override;
    void onFullScreenOff() override;
    void onSetDisplay(int display) override;
    void onSetBy(int by) override;
    virtual void rebuild();

protected:
    // The rows of the plan as it is now, shown or hidden.
    bool rebuildNow() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildRows();
    void renderFloorPlan();
    // Takes the display code as the bar gives it; false when it is the one
    // shown already.
    bool takeDisplay(int display);

    // 0-3; 4 for a custom field, held by what it is in m_displayField so
    // that moves and renames of the fields leave it on its field.
    int m_display = 0;
    MNPropertyChoice m_displayField;
    int m_by = 0;
    bool m_autoStarted = false;
    QPointer<MNGraphicsScene> m_floorPlanSource;
};
