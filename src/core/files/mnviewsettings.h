// How the panes of a plan were set up when it was written: the task, the
// front pages and the choices of every filter bar. Gathered from the panes
// before a write, filled by the reader, handed back to the panes after an
// open. Every field starts at the value a plan without view state reads as.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class MNXMLDocument;
class QDomElement;

// The columns, widths, order and sort of the guests or the groups list.
struct MNListViewState
{
    explicit MNListViewState(bool guestsList = true)
        : showGroup(guestsList), searchAllCols(guestsList)
    {
    }

    bool showDisplayName = true;
    bool showLastName = true;
    bool showVip = true;
    bool showTitle = true;
    bool showSuffix = true;
    bool showAssigned = true;
    bool showAccepted = true;
    bool showFirstName = true;
    bool showLocked = true;
    bool showMeal = true;
    bool showNotes = true;
    bool showSpecial = true;
    bool showWorkPhone = false;
    bool showHomePhone = false;
    bool showMobilePhone = false;
    bool showEmail = false;
    bool showGroup;
    bool hoverMarkOn = true;
    // Only the guests list stores it.
    bool searchAllCols;
    // One per custom field.
    QList<bool> customFields;
    // By logical column.
    QList<int> columnWidths;
    // The logical column shown at each visual position.
    QList<int> columnOrder;
    // (column, sort order) from the first level down.
    QList<QPair<int, int>> sortLevels;
};

struct MNViewSettings
{
    MNViewSettings();

    // Main window: the checked task (0-4) and the view names of the pages in
    // front ("guests", "groups"; "floor_plan", "table_plan", ...).
    int task = 0;
    QString frontLeftTab;
    QString frontTopTab;

    struct TableChart
    {
        int cols = 1;
        bool showNotes = false;
        bool showMeal = false;
        bool showSpecial = false;
        bool showTables = true;
        bool showTableSections = false;
        bool showSeatNumbers = false;
        int nameOrder = 0;
        bool byGuest = true;
        bool showGroup = false;
        bool showNumInGroup = false;
        // 0 seat number, 1 name, 2 VIP then name.
        int sortOrder = 0;
        QList<bool> customFields;
    } tableChart;

    struct GuestChart
    {
        int cols = 1;
        bool showNotes = false;
        bool showMeal = false;
        bool showSpecial = false;
        bool showRsvp = false;
        bool showTables = true;
        bool showTableSections = false;
        bool showSeatNumbers = false;
        int nameOrder = 0;
        // A guest filter code; 4 is every guest.
        int filter = 4;
        bool byGuest = true;
        bool showGroup = false;
        bool showNumInGroup = false;
        bool showColHeaders = true;
        QList<bool> customFields;
    } guestChart;

    // The proximity grid of the bottom pane.
    struct Affinity
    {
        int nameOrder = 1;
        int showBy = 0;
        bool assignableOnly = false;
        int showCols = 0;
    } affinity;

    struct Schematic
    {
        int nameOrder = 0;
        bool showScore = false;
    } schematic;

    // What the floor plan's and the table plan's filter bars share; the file
    // keeps it under "floor_plan_" and "table_plan_".
    struct PlanPane
    {
        int nameOrder = 0;
        int showSeats = 0;
        bool showHeatmap = false;
        bool showGender = false;
        bool showAge = false;
        bool showVip = false;
        bool showGroups = false;
        bool showLocked = false;
        bool showSpecial = false;
        bool showMeal = false;
        bool showRsvp = false;
        int showPlaceSettings = 0;
        QList<bool> customFields;
        bool hideEmptySeats = false;
        bool showColourKey = false;
    };

    struct FloorPlan : PlanPane
    {
        // A table display mode code, not a combo position.
        int displayTable = 0;
        int magnificationSize = 200;
        double magnificationLevel = 3.0;
        bool guidesOn = true;
        bool tableSpacingOn = false;
        // Whether the spacing display is in its mode 1. Not stored in the
        // file, so the reader never sets it: the opener keeps the pane's own.
        bool spacingMode = false;
        double tableSpacingWithSeats = 0.75;
        double tableSpacingWithoutSeats = 0.3;
        double seatSpacing = 2.0;
        // Invalid until gathered or read (the reader's default is the
        // palette's highlight).
        QColor tableSpacingColour;
        int tableSpacingTransparency = 75;
        bool freeze = false;
    } floorPlan;

    struct TablePlan : PlanPane
    {
        int arrowDirection = 0;
        bool showLegend = true;
        int legendPosition = 0;
        bool showLegendHeader = true;
        bool legendShowSeatNumbers = true;
        bool legendShowVip = false;
        bool legendShowGender = false;
        bool legendShowAge = false;
        bool legendShowMeal = false;
        bool legendShowSpecial = false;
        bool legendShowNotes = false;
        bool legendShowGroup = false;
        QList<bool> legendCustomFields;
    } tablePlan;

    MNListViewState guests { true };
    MNListViewState groups { false };

    // The scrolling large-screen chart.
    struct VduChart
    {
        int display = 0;
        int by = 0;
        int cols = 1;
        int textWidth = 60;
        int speed = 20;
        QFont scrollingFont;
        QColor scrollingColour;
        QColor backgroundColour;
        bool contrastOn = true;
        QColor contrastColour;
        bool autoSizeText = true;
        int floorPlanPosition = 0;
    } vduChart;

    struct Report
    {
        // A report code, not a combo position.
        int type = 0;
        // The texts of the chosen display and grouping entries.
        QString display;
        QString by;
        // A guest filter code.
        int filter = 4;
        // The plan files of the multi-plan report.
        QStringList plans;
        bool detailed = false;
        int matchBy = 0;
        int multiNearNext = 0;
        int multiTimes = 0;
        bool multiShowSeats = true;
    } report;

    struct Dashboard
    {
        int chartType = 0;
        int legend = 2;
        int numCols = 2;
        QList<bool> charts;
    } dashboard;
};

// Appends the view-state value elements to the plan's root element, in the
// order of the file.
void writeViewSettings(MNXMLDocument &xml, QDomElement &root, const MNViewSettings &vs);
// Reads the view state of a plan file of the given format version into vs,
// with the defaults for what is missing and the conversions of older
// versions. The numbered per-field entries are read for the custom fields the
// file holds.
void readViewSettings(const QDomElement &root, int version, MNViewSettings &vs);
// The name order code a file of that version means by v, in today's codes.
int convertedNameOrder(int v, int version);
