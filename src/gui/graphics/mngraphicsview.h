// The base of the picture panes' views: one picture scene shown as an MNView,
// so that the main window's commands reach it; zooming by command, wheel and
// pinch, and the hint over a plan with nothing to show.
#pragma once

#include "mnview.h"

#include <QGraphicsView>

class MNGraphicsScene;

class MNGraphicsView : public QGraphicsView, public MNView
{
    Q_OBJECT
public:
    MNGraphicsView(QWidget *parent, MNDocument *document, MNGraphicsScene *scene);
    ~MNGraphicsView() override;

    MNGraphicsScene *graphicsScene() const { return m_scene; }

    // Fits the plan into the viewport; tried again at the next paint while
    // the view cannot be fitted.
    virtual void zoomToFit() = 0;
    void zoomBy(float factor);
    void zoomIn();
    void zoomOut();
    bool canZoomIn() const;
    bool canZoomOut() const;
    double zoomFactor() const;
    bool isZoomToFitPending() const { return m_zoomToFitPending; }

    // MNView: the selection commands come with the selection tools.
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
    bool hasSelectedGuests() const override;
    bool canPrint() const override { return false; }
    bool canCopy() const override { return false; }
    bool canSetProximity() const override { return false; }
    bool canRotate() const override { return false; }
    bool canChangeGroup() const override { return false; }
    bool canMoveToBack() const override { return false; }
    void selectAll() override;
    bool canSelectAll() const override;
    void getSelection(QList<MNGuest *> &guests, QList<MNGuest *> &seatedGuests,
                      QList<MNTable *> &tables, QList<TableSeat> &seats) const override;
    void selectObjects(const QList<MNGuest *> &guests, const QList<MNGuest *> &seatedGuests,
                       const QList<MNTable *> &tables, bool scrollTo) override;

    // Carries a drop of guests out at the scene point: onto a seat or a
    // table, or off their seats on empty floor. False when refused.
    bool dropGuests(const QList<MNGuest *> &guests, const QPointF &scenePos);
    // Selects the seats a drop at the point would fill; false where a drop
    // is refused.
    bool previewGuestDrop(int guestCount, const QPointF &scenePos);
    // The guests a drag from the seat at the press point takes along.
    QList<MNGuest *> guestsToDrag(const QPointF &pressScenePos, Qt::KeyboardModifiers modifiers);

signals:
    void zoomChanged();

protected:
    void setZoomToFitPending(bool pending) { m_zoomToFitPending = pending; }
    // The text painted over the plan, or empty.
    virtual QString emptyHint() const = 0;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    MNGraphicsScene *m_scene;
    bool m_zoomToFitPending = true;
    bool m_guestDragArmed = false;
    QPointF m_pressScenePos;
    Qt::KeyboardModifiers m_pressModifiers;
};
