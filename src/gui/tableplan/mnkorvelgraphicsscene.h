// The scene of the Table Plan pane: one table of the plan at a time (the
// current table) with its seats, and around it the colour key, a direction
// arrow and the legend. It follows the plan's changes, steps between tables,
// draws proximity lines among the current table's guests and prints one
// table per page.
#pragma once

#include "mngraphicsscene.h"
#include "mnlegendgraphicsitem.h"
#include "mnseating.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

class MNArrowGraphicsItem;
class QTextDocument;

class MNKorvelGraphicsScene : public MNGraphicsScene
{
    Q_OBJECT
    Q_MOC_INCLUDE("mndocument.h")
    Q_MOC_INCLUDE("mngroup.h")
    Q_MOC_INCLUDE("mnguest.h")
    Q_MOC_INCLUDE("mntable.h")
public:
    MNKorvelGraphicsScene(QObject *parent, MNDocument *document);
    ~MNKorvelGraphicsScene() override;

    // The current table is kept by its id: it stays current through moves,
    // deletions of other tables, undo, redo and imports.
    int currentTableIndex() const;
    MNTable *currentTable() const;
    void navFirst();
    void navLast();
    void navNext();
    void navPrev();
    // index: -1 or a valid table index.
    void setCurrentTable(int index);
    // Stores the index without a rebuild or an availability report.
    void setCurrentTableIndex(int index);
    void emitNavAvailability();

    // 0 none, 1 up, 2 right, 3 down, 4 left, 5 + i towards table i. The
    // table is kept by its id, so the choice read back names the place it
    // stands now; once it is gone the arrow points nowhere (0).
    void setArrowDirection(int choice);
    int arrowDirection() const;
    MNArrowGraphicsItem *arrowItem() const { return m_arrowItem; }
    MNLegendGraphicsItem *legendItem() const { return m_legendItem; }

    // Legend options; each setter rebuilds.
    void setShowLegend(bool show);
    bool showLegend() const { return m_showLegend; }
    // 0 automatic, 1 right of the table, 2 below it.
    void setLegendPosition(int position);
    int legendPosition() const { return m_legendPosition; }
    void setLegendShowHeader(bool show);
    void setLegendShowSeatNumbers(bool show);
    void setLegendShowVip(bool show);
    void setLegendShowGender(bool show);
    void setLegendShowAge(bool show);
    void setLegendShowMeal(bool show);
    void setLegendShowSpecial(bool show);
    void setLegendShowNotes(bool show);
    void setLegendShowGroup(bool show);
    void setLegendCustomFields(const QList<bool> &flags);
    MNLegendOptions legendOptions() const;
    // Stores every legend option at once, without a rebuild (a plan's view
    // state).
    void storeLegendOptions(bool show, int position, const MNLegendOptions &options);

    void rebuild();
    void clearItems();

    QFont arrowLabelFont() const;
    QColor legendColour() const;

    // Proximity lines among the guests of the current table. selectedOnly
    // keeps the pairs with a guest at the selected tables or seats;
    // includeCustom adds those that the custom fields' proximities give.
    // The lines are the base's links; its slots show one kind and hide them.
    void displayProximities(int kind, const QColor &colour, bool selectedOnly,
                            bool includeCustom) override;
    void showAllAffinity(bool selectedOnly, bool includeCustom);
    bool showConflicts(bool selectedOnly, bool includeCustom);
    bool showCriticalConflicts(bool selectedOnly, bool includeCustom);

    // MNGraphicsScene
    MNGradient insideColour() const override;
    QColor outsideColour() const override;
    MNGradient seatsColour() const override;
    QFont seatFont() const override;
    QColor seatsEdgeColour() const override;
    QColor seatsTextColour() const override;
    MNGradient tablesColour() const override;
    QFont tableFont() const override;
    QColor tablesEdgeColour() const override;
    QColor tableTextColour() const override;
    QColor selectedColour() const override;
    QString guestLabel(MNGuest *guest) const override;
    QString customNameFormat() const override;
    void setCustomNameFormat(const QString &format) override;
    QRectF itemsRect(double fraction) const override;
    void setNameOrder(int order) override;
    void setShowColourKey(bool show) override;
    // The rebuild puts the key beside the table and in front, on screen
    // only: showing a table never changes the plan.
    void raiseColourKeyItem() override { }
    void snapToGrid(QGraphicsItem *) override { }
    void snapAllToGrid(bool) override { }
    bool isFloorPlan() const override { return false; }
    MNColourKey *colourKey() const override;
    QList<MNGuest *> shownGuests() const override;

    // MNPrintable: the tables one after another in the plan's order, all at
    // one scale, each on as many pages as it needs (one when fitted), its
    // pages' edges falling between seats and legend rows where they can.
    // Printing shows each table in turn and puts the shown one back,
    // unannounced: looking at a printout never changes the table shown.
    int pagesForScale(int pageWidth, int pageHeight, double scale, int *across,
                      int *down) const override;
    double fitScale(int pageWidth, int pageHeight) override;
    void render(int pageWidth, int pageHeight, double scale, bool centred, int hAdjust, int vAdjust,
                int page, QPainter *painter) override;
    void beginPrintout() override;
    void endPrintout() override;
    using QGraphicsScene::render;

signals:
    void currentTableChanged();
    void navFirstAvailable(bool available);
    void navLastAvailable(bool available);
    void navNextAvailable(bool available);
    void navPrevAvailable(bool available);
    void navComboAvailable(bool available);
    // The tables, their names or their order may have changed.
    void updateTables();

public slots:
    void updateOnNewTable(MNTable *table) override;
    void updateOnEditTables(const QList<MNTable *> &tables) override;
    void updateOnDeleteTable(MNTable *table) override;
    void updateReorderTables() override { updateOnRefresh(); }
    void updateOnDeleteGuest(MNGuest *) override { }
    void updateOnEditGuests(const QList<MNGuest *> &guests) override;
    void updateOnEditGroups(const QList<MNGroup *> &groups) override;
    void updateOnChangeColourKey() override;
    void updateOnEditSeats(const QList<TableSeat> &seats) override;
    void updateOnRefresh() override;
    void updateOnClear() override;
    void updatePrepareAutoLayout() override;
    void updateAfterDeleteTable();
    void updateAfterDeleteGuest();

private:
    // A table held by its id. Where it stood when last seen tells apart
    // tables that share an id (a damaged plan) or have none.
    struct TableRef
    {
        QString id;
        int at = -1;
    };
    TableRef tableRefAt(int index) const;
    MNTable *findTable(const TableRef &ref) const;
    void setCurrent(int index);
    void emitNavAvailability(int current, int count);
    // Makes the arrow item for the stored choice; a table it pointed to that
    // is gone leaves no arrow.
    void updateArrowItem();
    void placeArrow(QRectF &sceneRect);
    QSet<MNGuest *> guestsAtCurrentTable() const;
    // The pairs of each level with both guests at the current table.
    void pairsAtTable(bool selectedOnly, bool includeCustom, QList<MNGuestPair> (&pairs)[6]) const;
    void reportLines(bool issues);
    // The table's legend laid out, kept by its text and font: printing
    // measures every table and then draws it, and stepping between tables
    // comes back to the same ones.
    QTextDocument *legendDocument(const MNTable *table);

    bool m_showLegend = true;
    int m_legendPosition = 0;
    MNLegendOptions m_legend;
    TableRef m_current;
    // Where the current table stood before a table was deleted.
    int m_indexBeforeDelete = -1;
    MNArrowGraphicsItem *m_arrowItem = nullptr;
    int m_arrowDirection = 0;
    TableRef m_arrowTarget;
    MNLegendGraphicsItem *m_legendItem = nullptr;
    QHash<QString, QTextDocument *> m_legendDocuments;

    // Printing
    class ShownTableKept;
    // A table as printed: its print rectangle and the stretches across and
    // down that hold something to read (a seat and its name, a row of the
    // legend, the key), which a page's edge does not cut when it can help it.
    struct PrintedTable
    {
        QRectF rect;
        QList<QPair<double, double>> keptAcross;
        QList<QPair<double, double>> keptDown;
        // Where something is drawn: a page that shows none of it is no page.
        QList<QRectF> marks;
    };
    // Where a table's sheets begin and end across and down at a page size
    // in content units.
    struct TableSheets
    {
        // The table's pieces, along each row of sheets and then down.
        QList<QRectF> pieces;
        int count() const { return int(pieces.size()); }
    };
    static TableSheets sheetsOf(const PrintedTable &table, double pageWidth, double pageHeight);
    // Every table in the plan's order; kept while a printout lasts.
    QList<PrintedTable> printedTables();
    PrintedTable measureShownTable() const;
    // Shows the table at the index for printing; only inside a
    // ShownTableKept, which puts the shown table back.
    void showForPrint(int index);
    // Hides every item shown for print that does not reach into the piece.
    void hideAllBut(const QRectF &piece);
    int m_printouts = 0;
    QList<PrintedTable> m_printedTables;
    bool m_printedTablesKnown = false;
    int m_keptDepth = 0;
    bool m_shownForPrint = false;
};
