// The scrolling chart's display: rows of text in one to six columns that
// scroll up without end, a header row, title and footer strips and a picture
// of the floor plan. It knows nothing of plans: the pane deriving from it
// supplies rows, words, texts and the picture.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

class QTimeLine;

// The cells of a row (one per field) and its sort keys (only the first used).
using MNMarqueeRow = QPair<QStringList, QStringList>;

// The deriving class must keep fieldCount, the length of headerWords and the cells of a row in
// agreement, since shares and offsets are worked out per field. Nothing scrolls until setRows has
// made a time line and it has been started.
class MNMarqueeWidget : public QLabel
{
    Q_OBJECT
public:
    explicit MNMarqueeWidget(QWidget *parent = nullptr);
    ~MNMarqueeWidget() override;

    void setRows(const QList<MNMarqueeRow> &rows);
    void clearRows();
    int rowCount() const { return int(m_rows.size()); }
    // Refers to the sorted list, not the order passed to setRows; its contents change with the
    // next setRows or clearRows.
    const QList<MNMarqueeRow> &rows() const { return m_rows; }
    int rowsPerColumn() const;
    int cycleTime() const;
    // 0 not running, 1 paused, 2 running.
    int animationState() const;
    void setPaused(bool pause);

    int msPerRow() const { return m_msPerRow; }
    void setMsPerRow(int ms);
    int numCols() const { return m_numCols; }
    int textWidth() const { return m_textWidth; }
    QFont displayFont() const { return m_font; }
    void setDisplayFont(const QFont &font);
    // The font rows are drawn in: the fitted one while sizing automatically.
    QFont fontInUse() const { return m_autoSize ? m_fittedFont : m_font; }
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    QColor textColour() const;
    QColor backgroundColour() const;
    void setTextColour(const QColor &colour);
    void setBackgroundColour(const QColor &colour);
    bool contrast() const { return m_contrast; }
    void setContrast(bool on);
    QColor contrastColour() const { return m_contrastColour; }
    void setContrastColour(const QColor &colour);
    int floorPlanPosition() const { return m_floorPlanPosition; }
    void setFloorPlanPosition(int position);
    // Only stores the picture; the caller must see to the repaint.
    void setFloorPlanPixmap(const QPixmap &pixmap) { m_floorPlanPixmap = pixmap; }
    QPixmap floorPlanPixmap() const { return m_floorPlanPixmap; }
    bool isExitHintShown() const { return m_exitHintShown; }

    int titleHeight() const;
    int footerHeight() const;
    int rowHeight() const;
    QRect innerRect() const;
    QRect textRect() const;
    QRect floorPlanRect() const;
    QRect rowsRect() const;

    static QString rangeLabel(const QString &text, const QString &neighbour, int maxLength);

    virtual QString titleText() const = 0;
    virtual QColor titleColour() const = 0;
    virtual QFont titleFont() const = 0;
    virtual QString footerText() const = 0;
    virtual QColor footerColour() const = 0;
    virtual QFont footerFont() const = 0;
    virtual void autoSizeFont();
    virtual void computeColumnWidths();
    // Index of the field whose header word gets the key range when there is more than one column;
    // it must be below fieldCount.
    virtual int sortField() const = 0;
    virtual int fieldCount() const = 0;
    // With the placeholder the words are measured for shares and font size; without it they are
    // drawn, and paintFrame adds the real range.
    virtual QStringList headerWords(bool withPlaceholder) const = 0;
    virtual QString emptyHint() const { return QString(); }
    virtual QString term(const QString &word) const { return word; }
    // Called when text width or picture position changes, as both alter the area the picture has
    // to fit.
    virtual void updateFloorPlanPixmap() = 0;
    virtual QString tableWord() const = 0;

signals:
    void fullScreenReleased();
    void stateChanged();
    void dataChanged();

public slots:
    void onStart();
    void onStop();
    void onSetNumCols(int cols);
    void onSetTextWidth(int percent);
    void onHideFullEscapeScreenMessage();
    virtual void onFullScreenOn();
    virtual void onFullScreenOff();

protected slots:
    void onFrameChanged(int frame);
    void onStateChanged();
    void drawHintText(QPainter &p, const QString &text, bool clear);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

    QTimeLine *timeLine() const { return m_timeLine; }

private:
    void updateTimeLine();
    void paintRows(QPainter &p, const QRect &rows, QStringList *firstKeys, QStringList *lastKeys);
    void paintFrame(QPainter &p, const QStringList &firstKeys, const QStringList &lastKeys);

    QList<MNMarqueeRow> m_rows;
    // A child of the widget, null until the first setRows. Each setRows replaces it, so a pointer
    // taken from timeLine() must not be kept across that call.
    QTimeLine *m_timeLine = nullptr;
    // Pixels scrolled within the current loop, from 0 to rows per column times row height.
    int m_frame = 0;
    int m_msPerRow = 500;
    int m_numCols = 1;
    QFont m_font;
    int m_textWidth = 60;
    QPixmap m_floorPlanPixmap;
    // Becomes null by itself if the parent is deleted while the widget is full screen.
    QPointer<QWidget> m_homeParent;
    bool m_exitHintShown = false;
    bool m_autoSize = true;
    // Follows m_font in all but the pixel size, which autoSizeFont finds; drawn with while
    // m_autoSize is on.
    QFont m_fittedFont;
    // Fractions of one column's width by field: how wide the field is here, where it begins in
    // m_fieldOffsets.
    QList<float> m_widthShares;
    QList<float> m_fieldOffsets;
    int m_floorPlanPosition = 0;
    bool m_contrast = true;
    QColor m_contrastColour = Qt::gray;
};
