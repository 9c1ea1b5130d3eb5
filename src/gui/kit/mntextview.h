// The read-only rich-text pane on which every report and chart page is
// shown. A derived view builds its page into the view's MNHTMLDocument; the
// base keeps it up to date with the plan (at once when visible, else when
// next shown), prints it page by page, copies it as HTML and text, paints a
// grey hint over an empty pane and passes dropped files to the import.
#pragma once

#include "mnchartoptions.h"
#include "mnheaderfooter.h"
#include "mnhtmldocument.h"
#include "mnprintable.h"
#include "mnview.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QTextEdit>

#include <memory>

class MNDocument;
class MNGridRows;
class MNGroup;
class MNGuest;
class MNTable;
class QMimeData;
class QPagedPaintDevice;
struct TableSeat;

class MNTextView : public QTextEdit, public MNView, public MNPrintable
{
    Q_OBJECT
public:
    MNTextView(QWidget *parent, MNDocument *document);
    ~MNTextView() override;

    // The plan; the widget's own text is textDocument().
    using MNView::document;
    QTextDocument *textDocument() const { return QTextEdit::document(); }

    MNHTMLDocument &page() { return m_page; }
    const MNHTMLDocument &page() const { return m_page; }
    // The chart options; the reports pane ignores them.
    const MNChartOptions &options() const { return m_options; }
    // Takes every option at once, as a plan's saved view state, without
    // telling the plan: the refresh that follows an opened plan (or the next
    // show) builds the page once.
    void restoreOptions(const MNChartOptions &options);

    // The page as HTML, as delimited text without leading or repeated blank
    // lines, and as rows of cells.
    virtual QString html() const;
    QString squeezeBlankLines(const QString &separator) const;
    QList<QStringList> textRows() const;
    bool isEmptyText() const;
    // The shown text as toPlainText gives it, with each row of a large
    // table (drawn by the view itself) as its cells separated by tabs.
    QString shownText() const;
    // Fills the widget's background role with the colour.
    void setBackgroundColour(const QColor &colour);
    // One flag per custom field at its place in the plan's list now; each
    // stays with its field from then on (see followCustomFields).
    void setCustomFieldsShown(const QList<bool> &flags);
    // Moves each custom-field flag to where its field stands now: a field
    // moved, renamed, brought back by an undo keeps its flag, a new one
    // comes unshown, a deleted one takes its flag with it.
    void followCustomFields();

    virtual MNHeaderFooter header() const = 0;
    virtual void setHeader(const MNHeaderFooter &header) = 0;
    virtual MNHeaderFooter footer() const = 0;
    virtual void setFooter(const MNHeaderFooter &footer) = 0;
    virtual QString emptyHint() const = 0;

    // How many times the page was built, for tests and benchmarks.
    int buildCount() const { return m_buildCount; }

    // MNView
    void deleteSelection() override { }
    void editProperties() override { }
    void unassignSelection() override { }
    void insertSeat() override { }
    void print() override;
    void copyToClipboard() override;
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
    bool canPrint() const override;
    bool canCopy() const override;
    bool printsWhatItBuilt() const override { return true; }
    bool canSetProximity() const override { return false; }
    bool canRotate() const override { return false; }
    bool canChangeGroup() const override { return false; }
    bool canMoveToBack() const override { return false; }
    void selectAll() override;
    void getSelection(QList<MNGuest *> &, QList<MNGuest *> &, QList<MNTable *> &,
                      QList<TableSeat> &) const override
    {
    }
    void selectObjects(const QList<MNGuest *> &, const QList<MNGuest *> &,
                       const QList<MNTable *> &, bool) override
    {
    }
    bool canSelectAll() const override;
    void clearView() override;
    // While suspended, changes only mark the page stale: a bulk change (an
    // opened plan) builds it once, when the last suspension ends.
    void suspendUpdates() override;
    void resumeUpdates() override;
    bool isHeld() const { return m_holdDepth > 0; }

    // Draws the page into a PDF (or any paged device), returning the pages
    // drawn or 0 when the device cannot be drawn on. A page that fits one
    // sheet at its shown size fills that sheet, centred; a longer one keeps
    // its shown size (narrowed to the sheet's width when wider) and runs
    // over as many sheets as it needs, never cutting a line. A table whose
    // first row and column head it (a matrix) is never narrowed below a
    // readable size: it goes over bands of columns, its headings on every
    // sheet. A page that would take more than MNPrintPages::kMaxPdfPages
    // sheets is not drawn: 0, with the sheets it needs in needed.
    int paintPages(QPagedPaintDevice *device, int *needed = nullptr);

    // MNPrintable
    QBrush backgroundBrush() const override;
    // Pages are sheets of whole lines, as the PDF export lays them out.
    int pagesForScale(int pageWidth, int pageHeight, double scale, int *across,
                      int *down) const override;
    // Moved down or up, the whole printout moves over its sheets: the lines
    // pushed past a sheet's foot start the next, those moved above the first
    // sheet's top end a sheet before it, and sheets left blank are no pages.
    // Across, the move is held within the pages the text's width takes.
    int pagesForPrintout(int pageWidth, int pageHeight, double scale, bool centred, int hAdjust,
                         int vAdjust, int *across, int *down) const override;
    // A headed table is printed no smaller than it can be read.
    double smallestScale() const override;
    double startScale(int pageWidth, int pageHeight) override;
    void render(int pageWidth, int pageHeight, double scale, bool centred, int hAdjust,
                int vAdjust, int page, QPainter *painter) override;
    QRectF printRect() const override;

public slots:
    virtual void updateOnNewTable(MNTable *table);
    virtual void updateOnNewGuest(MNGuest *guest);
    virtual void updateOnEditTables();
    virtual void updateOnEditSeats();
    virtual void updateOnEditGuests();
    virtual void updateOnDeleteTable();
    virtual void updateOnDeleteGuest();
    virtual void updateOnClear();
    virtual void updateOnRefresh();
    virtual void updateOnEditGroup();
    // The widget's own copy of the selected text.
    virtual void copySelection();

    // Each stores its value, refreshes and tells the plan it was modified.
    virtual void setNumColumns(int columns);
    virtual void setShowNotes(bool on);
    virtual void setShowMeal(bool on);
    virtual void setShowSpecial(bool on);
    virtual void setShowColumnHeaders(bool on);
    virtual void setShowTables(bool on);
    virtual void setShowTableSections(bool on);
    virtual void setShowSeatNumbers(bool on);
    virtual void setShowRsvp(bool on);
    virtual void setNameOrder(int order);
    virtual void setGuestFilter(int filter);
    virtual void setByGuest(bool byGuest, int nameOrder);
    virtual void setShowGroup(bool on);
    virtual void setShowNumberInGroup(bool on);
    virtual void setSortOrder(int order);
    virtual void setShowCustomField(int index, bool shown);

    // Builds and shows the page under a busy cursor; no refresh is pending
    // afterwards.
    virtual void refresh();
    virtual void showContent();

signals:
    // The shown text changed: what the pane can print and copy may differ.
    void contentShown();

protected:
    // Another page is chosen: it starts at the top, whatever change of the
    // plan came before it was shown.
    void startAtTop() { m_keepPlace = false; }
    // Builds the page through refresh, shown or not.
    bool rebuildNow() override;
    // Fills page() for the current plan and options.
    virtual void buildContent() = 0;
    // Runs buildContent and counts it.
    void buildPage();
    // A copy of the shown text that lays out and draws as the view does;
    // drawn by paperRows, when given, which takes the view's grids to lay
    // them out for paper.
    std::unique_ptr<QTextDocument> shownCopy(MNGridRows *paperRows = nullptr) const;
    QMimeData *createMimeDataFromSelection() const override;
    // After an option changed: refresh, then the plan's eventModified.
    void optionChanged();
    // For the options only a derived view uses.
    MNChartOptions &editableOptions() { return m_options; }

    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The flags of m_options.customFields were given for these fields.
    void pinCustomFields();
    // Rebuilds for a change of the plan, keeping the scroll position.
    void updateForPlanChange();

    MNChartOptions m_options;
    // The identity of the field each custom-field flag stands for.
    QList<quint64> m_flagFields;
    MNHTMLDocument m_page;
    // The page's text as the widget was last given it; null once the
    // widget's text changed otherwise.
    QString m_shownHtml;
    // The page's next showing keeps the scroll position (a rebuild for a
    // change of the plan or an Undo).
    bool m_keepPlace = false;
    int m_buildCount = 0;
    int m_holdDepth = 0;
    // What draws the printed copy's large tables when they are laid out
    // for paper (headed tables), and the bands of columns they take.
    mutable std::unique_ptr<MNGridRows> m_printRows;
    mutable int m_printBands = 1;
    // The page laid out at the print width, kept while printing goes from
    // page to page; dropped whenever other text is shown.
    mutable std::unique_ptr<QTextDocument> m_printCopy;
    MNGridRows *m_gridRows = nullptr;
    mutable qreal m_printCopyWidth = -1.0;
    mutable qreal m_printCopySheet = -1.0;
    // The blank the first sheet starts with, and the first sheet with ink.
    mutable qreal m_printCopyLead = 0.0;
    mutable int m_printFirstSheet = 0;
    mutable int m_printSheets = 1;
    // Whether the copy's headed tables are laid out for paper.
    mutable bool m_printCopyPaged = false;
    // The shifts that centre a printout longer than a page, by the width
    // and sheet they were found at: the print and its preview each keep
    // theirs.
    mutable QMap<QPair<qreal, qreal>, qreal> m_centredShifts;
    // Lays the copy out at the width in sheets, starting lead units down
    // the first; kept while those stay the same.
    void layOutForPrint(double width, double sheet, double lead, bool paged) const;
    // How far down centring moves a printout of the height laid out at the
    // width in sheets.
    double centringShift(double width, double sheet, double height, bool paged) const;
    void dropPrintCopy();
    // The page laid out for printing at a scale, in sheets of the page's
    // height, centred when asked and moved down by vAdjust; null when
    // nothing can be printed at it.
    QTextDocument *printCopy(int pageWidth, int pageHeight, double scale, bool centred,
                             int vAdjust, int *across, int *down) const;
};
