// The base of the picture panes' views: one picture scene shown as an MNView,
// so that the main window's commands reach it; zooming by command, wheel and
// pinch, and the hint over a plan with nothing to show.
#pragma once

#include "mnview.h"

#include <QGraphicsView>
#include <QVector>

#include <memory>

class MNGraphicsScene;
class MNGraphicsTip;
class MNSeatGraphicsItem;
class MNTableGraphicsItem;

class MNGraphicsView : public QGraphicsView, public MNView
{
    Q_OBJECT
public:
    MNGraphicsView(QWidget *parent, MNDocument *document, MNGraphicsScene *scene);
    ~MNGraphicsView() override;

    MNGraphicsScene *graphicsScene() const { return m_scene; }
    MNGraphicsTip *tip() const { return m_tip.get(); }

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

    // MNView: commands on the selected items.
    void deleteSelection() override;
    void editProperties() override;
    void unassignSelection() override;
    void insertSeat() override;
    void print() override { }
    void copyToClipboard() override;
    void rotateClockwise() override { rotate(true); }
    void rotateAntiClockwise() override { rotate(false); }
    void setSelectionProximity(int level) override;
    void changeGroup() override { }
    void moveToBack() override;
    bool canDelete() const override;
    bool canEditProperties() const override;
    bool canUnassign() const override;
    bool canInsertSeat() const override;
    bool canShuffleGuests() const override { return canUnassign(); }
    bool hasSelectedGuests() const override;
    // Printing comes with the print dialog's pages; the picture copy needs
    // none of it.
    bool canPrint() const override { return false; }
    bool canCopy() const override;
    bool canSetProximity() const override;
    bool canRotate() const override;
    bool canChangeGroup() const override { return false; }
    bool canMoveToBack() const override;
    // The next multiple of 45 degrees in the turn's direction.
    static int rotatedAngle(int angle, bool clockwise);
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

    // Selects the guest's seat and scrolls to it; nothing for a guest
    // without a seat on this scene.
    virtual void showGuest(MNGuest *guest);
    virtual void showTable(MNTable *table);
    virtual void showSeat(MNTable *table, int seat);
    // Seat labels and tips follow the same name order.
    virtual void setNameOrder(int order);
    void setTableDisplay(int mode);
    int tableSpacing() const;
    // Selects exactly the selectable items whose text contains the text
    // (any case); an empty text clears the selection.
    virtual void findText(const QString &text);
    // Asks for the seat labels' custom name format; one undo step on OK.
    // True when the user gave another format.
    bool editCustomNameFormat();
    // The help text of the custom name format prompt.
    static QString customNameFormatHelp(const QStringList &customFields);
    MNSeatGraphicsItem *selectedSeatItem() const;
    MNTableGraphicsItem *selectedTableItem() const;
    QGraphicsItem *firstSelectedItem() const;
    // The topmost selectable item under a viewport point, or null.
    QGraphicsItem *topSelectableItemAt(const QPoint &viewportPoint) const;
    bool isPanning() const { return m_panning; }
    // Where the hint over the plan was last painted, in viewport pixels;
    // null while there is none.
    QRect hintPlace() const { return m_hintPlace; }
    bool isHintBehindItems() const { return m_hintBehind; }
    // The first place for a box in the area, from its centre outwards, that
    // none of the rectangles touches; null when there is none.
    static QRect freePlace(const QSize &box, const QRect &area, const QVector<QRect> &taken);

signals:
    void zoomChanged();

public slots:
    virtual void updateOnClear();
    virtual void updateOnRefresh();
    virtual void updateOnEdit();

protected:
    MNSelectionIds selectionIds() const override;
    void selectByIds(const MNSelectionIds &ids) override;
    void setZoomToFitPending(bool pending) { m_zoomToFitPending = pending; }
    // The text painted over the plan, or empty.
    virtual QString emptyHint() const = 0;
    void paintEvent(QPaintEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The hint for what the plan still lacks, or empty.
    QString hintText() const;
    static QFont hintFont();
    QVector<QRect> occupiedViewportRects() const;
    void paintHint(QPainter &painter) const;
    void rotate(bool clockwise);
    // The Edit menu follows the selection, as it does in the lists.
    void onSceneSelectionChanged();
    // Cut as the view goes: the scene may outlive it or die among its
    // children, after the view's own part is gone.
    QMetaObject::Connection m_selectionConnection;
    // Guests at the selected tables (seat order) and on the selected seats.
    QList<MNGuest *> selectedSeatGuests() const;

    MNGraphicsScene *m_scene;
    std::unique_ptr<MNGraphicsTip> m_tip;
    bool m_zoomToFitPending = true;
    QString m_hint;
    QRect m_hintPlace;
    bool m_hintBehind = false;
    bool m_guestDragArmed = false;
    QPointF m_pressScenePos;
    Qt::KeyboardModifiers m_pressModifiers;
    // Right-drag panning over the room.
    bool m_panning = false;
    QPoint m_lastPanPos;
};
