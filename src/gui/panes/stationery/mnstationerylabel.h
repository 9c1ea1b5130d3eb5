// The canvas of a stationery design: the pane's design and preview views and
// the page renderer of printing. It maps millimetres to pixels, draws the
// design through render() and, in design mode, inserts, selects and moves
// items and takes dropped pictures.
#pragma once

#include <QLabel>
#include <QPoint>
#include <QRect>

class MNDocument;
class MNStationeryDocument;
class MNStationeryDrawingItem;
class MNStationeryMapping;
class QPainter;

class MNStationeryLabel : public QLabel
{
    Q_OBJECT
public:
    // 0 the design, 1 one filled-in record, 2 a page of records, 3 the bare
    // page layout.
    enum DisplayMode { DesignMode = 0, RecordMode = 1, PageMode = 2, LayoutMode = 3 };
    // What the next click inserts.
    enum InsertMode { InsertNone = 0, InsertText, InsertUserImage, InsertGuestImage,
                      InsertYouAreHere, InsertColourSpot };

    explicit MNStationeryLabel(QWidget *parent = nullptr);
    ~MNStationeryLabel() override;

    void setDocument(MNDocument *document, int mode);
    MNDocument *document() const { return m_document; }
    void setDisplayMode(int mode);
    int displayMode() const { return m_displayMode; }
    void setInsertMode(int kind);
    int insertMode() const { return m_insertMode; }

    // Draws into a width x height device for the display mode: number is the
    // page (page mode) or the 1-based record (record mode); printing leaves
    // out the device background, hints and frame.
    void render(QPainter *painter, int width, int height, bool printing, int number);

    QPoint mmToPixel(double x, double y, int width, int height) const;
    int mmToPixels(double length, int width, int height) const;
    QPointF pixelToMm(int px, int py, int width, int height) const;
    QRect itemPixelRect(const MNStationeryDrawingItem *item, double factor, int width,
                        int height) const;

    MNStationeryDrawingItem *selectedItem() const;
    bool isBackItem(const MNStationeryDrawingItem *item) const;
    void selectItem(MNStationeryDrawingItem *item);
    void setSelectedText(const QString &text);

    // Floor-plan scenes built by renders since the process started (the
    // you-are-here maps build at most one per render).
    static int sceneBuilds();

public slots:
    void unselectAll();

signals:
    void finishedInsert();
    void selected(MNStationeryDrawingItem *item);
    void clicked();
    void modified();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    MNStationeryDocument *design() const;
    MNStationeryMapping mapping(int width, int height) const;
    void checkpoint(const QString &label);

    MNDocument *m_document = nullptr;
    int m_insertMode = InsertNone;
    QPoint m_lastMousePos;
    int m_displayMode = DesignMode;
    bool m_moved = false;
};
