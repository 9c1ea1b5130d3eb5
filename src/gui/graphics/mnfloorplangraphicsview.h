// The view of the Floor Plan pane, over the floor plan scene it owns for the
// whole run. It adds freezing, the bookkeeping of the tool windows that float
// over the pane, and the pictures painted over the plan.
#pragma once

#include "mngraphicsview.h"
#include "mnseatdisplay.h"

#include <QBitmap>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QSet>

class MNGraphicalObject;
class MNGraphicsItem;
class MNFloorPlanGraphicsScene;
class MNPixmap;
class QTimer;
class MNRenameTablesWindow;
class MNTableSpacingDlgImpl;
class MNWallDlgImpl;
class MNWallDrawingFilter;

class MNFloorPlanGraphicsView : public MNGraphicsView
{
    Q_OBJECT
public:
    // The tool windows of the pane. All but the magnifier exclude each other.
    enum class ToolWindow { RenameTables, Wall, Magnification, TableSpacing, BackgroundSizing };

    MNFloorPlanGraphicsView(QWidget *parent, MNDocument *document);
    ~MNFloorPlanGraphicsView() override;

    MNFloorPlanGraphicsScene *floorPlanScene() const { return m_floorPlanScene; }

    void zoomToFit() override;
    QString viewName() const override { return QStringLiteral("floor_plan"); }
    void clearView() override;

    // Freezing: items cannot be dragged, the room cannot be resized and the
    // editing commands refuse.
    bool isFrozen() const { return m_frozen; }
    void setFrozen(bool frozen);
    // Applies the frozen state to the items, which rebuilding makes anew.
    void applyFreeze();

    // Tool windows: each is a child of the view, deleted when closed; the
    // view forgets it as it goes.
    bool isRenameTablesWindowOpen() const { return !m_renameToolWindow.isNull(); }
    bool isTableSpacingWindowOpen() const { return !m_tableSpacingWindow.isNull(); }
    bool isBackgroundSizingActive() const { return !m_backgroundSizingWindow.isNull(); }
    QWidget *toolWindow(ToolWindow kind) const;
    // Takes the window as the pane's tool of that kind. Callers close the
    // other tools first (closeToolWindows) where they exclude each other.
    void setToolWindow(ToolWindow kind, QWidget *window);
    // Deletes the rename-tables, wall, table spacing and background sizing
    // windows; the magnifier stays.
    virtual void closeToolWindows();
    bool isMagnifierOn() const { return m_magnifierOn; }
    void setMagnifierOn(bool on);

    // MNView
    void deleteSelection() override;
    void insertSeat() override;
    void rotateClockwise() override;
    void rotateAntiClockwise() override;
    void moveToBack() override;
    // A plan of walls alone has nothing to print.
    bool canPrint() const override;
    void print() override;
    bool canMoveToBack() const override;
    void selectObjects(const QList<MNGuest *> &guests, const QList<MNGuest *> &seatedGuests,
                       const QList<MNTable *> &tables, bool scrollTo) override;

    // Guide lines through the key points of the one item being dragged.
    bool showGuideLines() const { return m_showGuideLinesOn; }
    void setShowGuideLines(bool on);
    QGraphicsItem *guideItem() const { return m_guideItem.item; }
    // Lining up the selected items on the row of the leftmost, or the column
    // of the topmost; true when one moved.
    bool canAlignSelection() const;
    bool alignHorizontally();
    bool alignVertically();

    // Whether the desktop moves the pointer onto a dialog's default button,
    // which makes double clicks move items unintentionally. Unknown here:
    // treated as off.
    static bool pointerSnapsToDefaultButton() { return false; }

signals:
    void visibilityChange(bool visible);

public slots:
    void updateOnRefresh() override;

protected slots:
    void onResizedByDrag();
    void onHideGuideLines();

protected:
    QString emptyHint() const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    MNFloorPlanGraphicsView(QWidget *parent, MNDocument *document, MNFloorPlanGraphicsScene *scene);
    // The critical refusal of a command while frozen; true when refused.
    bool refuseWhileFrozen(const QString &message) const;
    QPointer<QWidget> &toolWindowPointer(ToolWindow kind);
    void paintGuideLines(QPainter &painter, MNGraphicsItem *item);
    bool align(bool horizontally);

    MNFloorPlanGraphicsScene *m_floorPlanScene;
    QPointer<QWidget> m_renameToolWindow;
    QPointer<QWidget> m_wallToolWindow;
    QPointer<QWidget> m_magnificationWindow;
    bool m_magnifierOn = false;
    QPoint m_pointerPosition;
    bool m_pointerInView = true;
    QPointer<QWidget> m_tableSpacingWindow;
    QPointer<QWidget> m_backgroundSizingWindow;
    bool m_frozen = false;
    bool m_showGuideLinesOn = true;
    // The item the guide lines follow, not owned, with its serial: it is
    // found again among the selected items before it is drawn, never by its
    // address alone, which a new item may take over from a deleted one.
    struct GuideItem
    {
        GuideItem &operator=(QGraphicsItem *item);
        explicit operator bool() const { return item != nullptr; }
        QGraphicsItem *item = nullptr;
        quint64 serial = 0;
    };
    GuideItem m_guideItem;
    // The guide item while it is still selected; null otherwise.
    MNGraphicsItem *shownGuideItem() const;

    // ---- Renumbering tool: each table clicked while its window is open gets
    // the window's next name; all of it is one undo step.
public:
    // Opens the window at the view's top-left corner, or shows it again.
    // False when the shell offers none.
    bool openRenameTablesWindow();
    void closeRenameTablesWindow();
    MNRenameTablesWindow *renameTablesWindow() const { return m_renameTablesWindow; }
    // The table at a point of the viewport gets the next name.
    void renameTableAt(const QPoint &viewportPos);

public slots:
    void renameTablesDlgDestroyed();

private:
    MNRenameTablesWindow *m_renameTablesWindow = nullptr;
    QObject *m_renameClickFilter = nullptr;
    // The undo step of the names given since the window opened; 0 before
    // the first.
    quint64 m_renameUndoStep = 0;

    // Wall drawing: the "Insert Line" window, and the presses, moves,
    // double-clicks and Escape that draw a wall while it is open.
public:
    void openWallWindow();
    void closeWallWindow();
    bool isWallWindowOpen() const { return m_wallWindow || !m_wallToolWindow.isNull(); }
    MNWallDlgImpl *wallWindow() const { return m_wallWindow; }

protected slots:
    void wallDlgPropertyChanged();
    void wallDlgDestroyed();

private:
    friend class MNWallDrawingFilter;
    // Each answers whether the event was a wall-drawing step.
    bool wallMousePress(QMouseEvent *event);
    void wallMouseMove(QMouseEvent *event);
    bool wallMouseDoubleClick(QMouseEvent *event);
    bool wallEscape();

    MNWallDlgImpl *m_wallWindow = nullptr;
    QObject *m_wallDrawingFilter = nullptr;

    // ---- Table and seat spacing: the spacing window, which edits the values
    // shared by every spacing area, and the scene's spacing display.
public:
    // On: opens the window (closing the other tools) or shows it again, and
    // the scene shades what the window chooses. Off: no shading, the window
    // is hidden but kept.
    void showTableSpacing(bool on);
    void openTableSpacingWindow() { showTableSpacing(true); }
    MNTableSpacingDlgImpl *tableSpacingWindow() const;
    // The shared values, for the pane's saved state; distances in metres.
    double seatsSpacing() const;
    double withSeatsSpacing() const;
    double withoutSeatsSpacing() const;
    QColor tableSpacingColour() const;
    int tableSpacingTransparency() const;
    // Restores the shared values; neither repaints nor changes the display.
    void setSpacingSettings(bool spacesTables, double withSeatsSpacing,
                            double withoutSeatsSpacing, double seatsSpacing, QColor colour,
                            int transparency);

protected slots:
    void onTableOrSeatsChange(MNShowSpacing::Enum showSpacing);
    void onWithSeatsSpacingChange(double spacing);
    void onWithoutSeatsSpacingChange(double spacing);
    void onSeatsSpacingChange(double spacing);
    void onTableSpacingColourChange(QColor colour);
    void onTableSpacingTransparencyChange(int transparency);
    void tableSpacingDlgDestroyed();

    // ---- Keyboard: Alt+arrows and Ctrl+[ ] step between tables and seats,
    // the arrows nudge the selection (one undo step per burst of presses).
public:
    // The gap after which the next nudge starts a new undo step.
    static constexpr int nudgeBurstGapMs = 1000;
    static constexpr int nudgeGuideLinesMs = 750;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // True when something moved.
    bool nudgeSelection(int key, Qt::KeyboardModifiers modifiers);
    void navigateTables(bool forward);
    void navigateSeats(bool down);

    QTimer *m_nudgeGuideTimer = nullptr;
    // The burst of nudges going on: its undo step, the scene whose items it
    // moved and the plan objects moved (only compared, never read).
    struct NudgeBurst
    {
        QElapsedTimer clock;
        quint64 undoStep = 0;
        quint64 sceneClears = 0;
        QSet<const MNGraphicalObject *> objects;
    };
    NudgeBurst m_nudgeBurst;
    // ---- Dropped pictures and auto-scroll: a picture dropped on the plan
    // becomes a floor-plan image at the drop point; any drag near an edge
    // scrolls the view.
public:
    // The image's size in metres: 0.005 m a pixel, each side within 0.5-5 m.
    static QSizeF droppedImageSize(const QSize &pixels);
    // Whether the picture is large enough to ask before it is used.
    static bool isLargeDroppedImage(const QSize &pixels);
    // Adds the picture as an image at the viewport point: refused while
    // frozen, and nothing (no undo step either) for an empty picture or when
    // the user declines a large one. True when an image was added.
    bool addDroppedPicture(const MNPixmap &picture, const QPoint &viewportPos);

    // Whether a drag near an edge has the view scrolling, or about to.
    bool isAutoScrolling() const { return m_autoScrollDelayTimer || m_autoScrollRepeatTimer; }

public slots:
    // One step of scrolling towards the edge the dragging pointer is near.
    void autoScroll();

protected:
    void dropEvent(QDropEvent *event) override;

private:
    // Takes a drag of raw image data the base view would turn away.
    void acceptPictureDrag(QDragEnterEvent *event);
    // Starts the delay before the first step unless it runs already.
    void startAutoScrollDelay();
    void stopAutoScroll();

    QTimer *m_autoScrollDelayTimer = nullptr;
    QTimer *m_autoScrollRepeatTimer = nullptr;
    // ---- Magnifier: an enlarged circle of the plan round the pointer, with
    // its settings window.
public:
    int magnifierSize() const { return m_magnifierSize; }
    double magnificationLevel() const { return m_magnificationLevel; }
    // Restores the saved values; an open window shows them.
    void setMagnification(int size, double level);
    // The viewport squares of a circle of size round pos: where it is drawn,
    // the neighbourhood it enlarges, and what a pointer move repaints.
    static QRect magnifierTargetRect(QPoint pos, int size);
    static QRect magnifierSourceRect(QPoint pos, int size, double level);
    static QRect magnifierArea(QPoint pos, int size);
    const QBitmap &magnifierMask() const { return m_magnifierMask; }
    const QPixmap &magnifierImage() const { return m_magnifierImage; }

protected slots:
    void magnificationDlgDestroyed();
    void magnificationSizeChanged(int size);
    void magnificationLevelChanged(double level);

private:
    friend class MNMagnifierTracker;
    void updateMagnifierArea();
    void updateMagnifierAreaAt(QPoint pos);
    void paintMagnifier(QPainter &painter);

    int m_magnifierSize = 200;
    double m_magnificationLevel = 3.0;
    QBitmap m_magnifierMask;
    QPixmap m_magnifierImage;
    QObject *m_magnifierTracker = nullptr;
    // ---- Background picture scaling
    // The user clicks the two ends of a feature of the background picture,
    // enters its real length, and the picture (and the room, if asked) takes
    // the size that makes the measured stretch that long.
public:
    // The measuring direction the sizing window offers.
    enum SizingDirection { SizingFree = 0, SizingHorizontal = 1, SizingVertical = 2 };
    // The picture's new size in metres when a stretch measured as
    // measuredMetres is really enteredMetres long. delta is the first point
    // less the second, in plan units; it chooses the side that scales when
    // the direction is free. An empty size when nothing can change: a zero
    // distance, or a picture without pixels.
    static QSizeF scaledBackgroundImageSize(const QSizeF &currentSize, const QSize &pixels,
                                            double measuredMetres, double enteredMetres,
                                            int direction, const QPointF &delta);
    // Sizes outside 5 to 200 metres either way are asked about first.
    static bool isUnusualBackgroundImageSize(const QSizeF &metres);
    // The second point under the pointer, held to the direction.
    static QPointF constrainedSizingPoint(const QPointF &start, const QPointF &pointer,
                                          int direction);
    // The two filled heads of the arrow between viewport points; none when
    // the points lie too close to draw an arrow.
    static QList<QPolygon> measureArrowHeads(const QPoint &from, const QPoint &to);

    // Opens the sizing window, or shows it again; nothing when the shell
    // offers none.
    void startBackgroundImageSizing();
    // 0 idle, 1 waiting for the first point, 2 the second point follows the
    // pointer, 3 the length is being asked.
    int sizingState() const { return m_sizingState; }
    QPointF sizingStart() const { return m_sizingStart; }
    QPointF sizingEnd() const { return m_sizingEnd; }

public slots:
    void backgroundImageSizingDlgDestroyed();

private:
    // The direction chosen in the window now.
    int sizingDirection() const;
    void backgroundSizingMouseMove(QMouseEvent *event);
    void backgroundSizingMouseRelease(QMouseEvent *event);
    // The second click: asks for the length and scales the picture.
    void finishBackgroundImageMeasurement(int direction);
    void applyBackgroundImageSize(const QSizeF &metres, bool autoSizeRoom);
    void paintMeasureArrow(QPainter &painter);
    void suppressToolTips(bool suppress);

    int m_sizingState = 0;
    QPointF m_sizingStart;
    QPointF m_sizingEnd;
    QObject *m_toolTipBlocker = nullptr;
    // Context of the window's destroyed() connection: a member, so the
    // connection ends before the base class deletes the window as a child.
    QObject m_sizingWindowWatch;
};
