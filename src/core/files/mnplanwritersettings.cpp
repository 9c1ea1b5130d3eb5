// Header, background picture, view state and appearance of the plan file.
#include "mnplanwriterprivate.h"

#include "mndocument.h"
#include "mnheaderfooter.h"
#include "mninstallation.h"
#include "mnpixmap.h"
#include "mnplanreader.h"
#include "mnsystem.h"
#include "mnviewsettings.h"

#include <QDate>

// Puts the plan's identity, event details, costs, room sizes and grid settings straight under the
// root, in the order of the calls. The document may change on the way, because a plan without an
// id is given one here.
void MNPlanWriterPrivate::writeHeader(const QString &savedBy)
{
    m_xml.appendRootValue(QStringLiteral("version"), MNPlanFormatVersion);
    // The id has to exist before doc_id is written. It is assigned to the document itself, not
    // just to the file, so a later write of the same document finds it and keeps it.
    if (m_doc.id().isEmpty())
        m_doc.assignNewDocId();
    m_xml.appendRootValue(QStringLiteral("doc_id"), m_doc.id());
    // A plan without an export code gets no web_export_code element at all, unlike an invalid
    // event date, which still gets its element with an empty value.
    if (!m_doc.webExportCode().isEmpty())
        m_xml.appendRootValue(QStringLiteral("web_export_code"), m_doc.webExportCode());
    m_xml.appendRootValue(QStringLiteral("last_saved_by"), savedBy);
    // An id of this installation, not of the machine (see machineUniqueId).
    m_xml.appendRootValue(QStringLiteral("muid"), machineUniqueId());
    m_xml.appendRootValue(QStringLiteral("event"), m_doc.eventName());
    m_xml.appendRootValue(QStringLiteral("venue"), m_doc.venue());
    const QDate date = m_doc.eventDate();
    // An invalid date goes out as an empty string. A valid one takes Qt's text form of day name,
    // month, day and year, as in "Sat May 20 1995", so another format here would change what
    // readers of the file have to parse.
    m_xml.appendRootValue(QStringLiteral("date"),
                          date.isValid() ? date.toString(Qt::TextDate) : QString());
    m_xml.appendRootValue(QStringLiteral("fixed_cost"), m_doc.fixedCost());
    m_xml.appendRootValue(QStringLiteral("adult_cost"), m_doc.costPerAdult());
    m_xml.appendRootValue(QStringLiteral("child_cost"), m_doc.costPerChild());
    m_xml.appendRootValue(QStringLiteral("notes"), m_doc.eventNotes());
    m_xml.appendRootValue(QStringLiteral("room_x_size"), m_doc.roomWidth());
    m_xml.appendRootValue(QStringLiteral("room_y_size"), m_doc.roomLength());
    m_xml.appendRootValue(QStringLiteral("chair_size"), m_doc.chairSize());
    m_xml.appendRootValue(QStringLiteral("units"), m_doc.units());

    // The grid sizes are kept in the plan's own unit: asking for them in that
    // unit gives them unchanged.
    double roomWidth = 0.0;
    // The length, like the width and chair size around it, is only here because dimensionsInUnits
    // fills all eight values together. The room and chair values in the file come from the
    // document's own getters above; only the five grid values are used below.
    double roomLength = 0.0;
    double chairSize = 0.0;
    bool drawGrid = false;
    bool printGrid = false;
    bool snapGrid = false;
    int gridSize = 0;
    double snapSize = 0.0;
    m_doc.dimensionsInUnits(m_doc.units(), roomWidth, roomLength, chairSize, drawGrid, printGrid,
                            snapGrid, gridSize, snapSize);
    // The three switches are passed as the integers 1 and 0, so their form in the file does not
    // depend on how a bool would be written.
    m_xml.appendRootValue(QStringLiteral("draw_grid_on"), drawGrid ? 1 : 0);
    m_xml.appendRootValue(QStringLiteral("print_grid_on"), printGrid ? 1 : 0);
    m_xml.appendRootValue(QStringLiteral("snap_grid_on"), snapGrid ? 1 : 0);
    m_xml.appendRootValue(QStringLiteral("draw_grid_size"), gridSize);
    m_xml.appendRootValue(QStringLiteral("snap_grid_size"), snapSize);
    m_xml.appendRootValue(QStringLiteral("floor_plan_custom_name_format"),
                          m_doc.floorPlanCustomNameFormat());
    m_xml.appendRootValue(QStringLiteral("table_plan_custom_name_format"),
                          m_doc.korvelCustomNameFormat());
}

// Adds one element holding the picture, its name, its size and its encoded data. With no picture
// the element is left out entirely, not written empty.
void MNPlanWriterPrivate::writeBackgroundImage()
{
    const MNFloorPlanBackgroundImage &background = m_doc.floorPlanBackgroundImage();
    if (background.picture.isNull())
        return;
    QDomElement element = m_xml.createElement(QStringLiteral("floor_plan_background_image"));
    MNXMLDocument::setAttributeText(element, QStringLiteral("name"), background.name);
    MNXMLDocument::setAttributeBool(element, QStringLiteral("constrained"), background.constrained);
    MNXMLDocument::setAttributeDouble(element, QStringLiteral("width"), background.width);
    MNXMLDocument::setAttributeDouble(element, QStringLiteral("height"), background.height);
    // The format and data attributes must describe the same bytes, so each branch sets both. The
    // stored source keeps its own format name, while a picture encoded here is PNG in both places.
    if (background.source.standsFor(background.picture)) {
        // Shown only as a stand-in: the picture goes back as it was read.
        MNXMLDocument::setAttributeString(element, QStringLiteral("format"),
                                          background.source.format());
        // Hex takes two characters a byte, so the bytes 0x89 0x50 become "8950". The digits are
        // plain ASCII, which makes the Latin-1 conversion lossless.
        MNXMLDocument::setAttributeString(element, QStringLiteral("data"),
                                          QString::fromLatin1(background.source.bytes().toHex()),
                                          true);
    } else {
        // Always PNG, whatever the picture was loaded from.
        MNXMLDocument::setAttributeString(element, QStringLiteral("format"), QStringLiteral("PNG"));
        MNXMLDocument::setAttributeImage(element, QStringLiteral("data"),
                                         background.picture.toImage(), QStringLiteral("PNG"));
    }
    // createElement only makes the element; it becomes part of the plan when it is appended to the
    // root here.
    m_root.appendChild(element);
}

// The view settings come from the caller, not from the document, and are written under the root.
void MNPlanWriterPrivate::writeViewState(const MNViewSettings &viewSettings)
{
    writeViewSettings(m_xml, m_root, viewSettings);
}

// This can add a texture to the document's store, so the fills of the appearance must be turned
// into text before writeElements writes that store.
QString MNPlanWriterPrivate::fillText(const MNGradient &fill)
{
    return m_doc.gradientToText(fill, true);
}

void MNPlanWriterPrivate::appendFill(const QString &tag, const MNGradient &fill)
{
    m_xml.appendRootValue(tag, fillText(fill));
}

// The two flags choose one of four records: tableChart true with header false gives the table
// chart's footer. Nothing checks the tag against the flags, so the caller must keep them matched.
void MNPlanWriterPrivate::appendHeaderFooter(const QString &tag, bool tableChart, bool header)
{
    QDomElement element = m_xml.createElement(tag);
    const MNHeaderFooter &record = tableChart
            ? (header ? m_doc.tableChartHeader() : m_doc.tableChartFooter())
            : (header ? m_doc.guestChartHeader() : m_doc.guestChartFooter());
    record.writeXml(element);
    m_root.appendChild(element);
}

// Shared by the floor plan and the table plan. Values only one of them has, such as the legend's,
// are left to writeAppearance.
void MNPlanWriterPrivate::appendLook(const QString &colourPrefix, const QString &fontPrefix,
                                     const MNPlanLook &look, bool withOutside)
{
    // Joins prefix and name, so "floorplan_colour_" and "seats_edge" give
    // "floorplan_colour_seats_edge". The prefix is captured by reference, which holds because the
    // lambda is used only within this call.
    const auto colourTag = [&colourPrefix](const char *name) {
        return colourPrefix + QLatin1String(name);
    };
    appendFill(colourTag("seats"), look.seatsFill);
    m_xml.appendRootValue(colourTag("seats_edge"), look.seatsEdgeColour);
    appendFill(colourTag("tables"), look.tablesFill);
    m_xml.appendRootValue(colourTag("tables_edge"), look.tablesEdgeColour);
    appendFill(colourTag("inside"), look.insideFill);
    if (withOutside)
        m_xml.appendRootValue(colourTag("outside"), look.outsideColour);
    m_xml.appendRootValue(colourTag("seats_text"), look.seatsTextColour);
    m_xml.appendRootValue(colourTag("table_text"), look.tableTextColour);
    m_xml.appendRootValue(fontPrefix + QLatin1String("table_font"), look.tableFont);
    m_xml.appendRootValue(fontPrefix + QLatin1String("seat_font"), look.seatFont);
    // Only a chosen colour: a plan without one follows the computer that opens it.
    if (look.selectedColour != MNDocument::highlightColour())
        m_xml.appendRootValue(colourTag("selected"), look.selectedColour);
}

void MNPlanWriterPrivate::writeAppearance()
{
    // The document has no other orientation than its initial one yet.
    m_xml.appendRootValue(QStringLiteral("print_orientation"), m_doc.printOrientation() ? 1 : 0);
    // The getters settle a selection colour not chosen yet on the highlight.
    MNPlanLook floorPlan = m_doc.floorPlanLook();
    // Only the local copy of the look is changed. A colour not chosen yet becomes the highlight
    // colour here, compares equal to it in appendLook and so gets no element.
    floorPlan.selectedColour = m_doc.floorPlanSelectedColour();
    appendLook(QStringLiteral("floorplan_colour_"), QStringLiteral("floor_plan_"), floorPlan, true);
    m_xml.appendRootValue(QStringLiteral("floorplan_next_z_order"), m_doc.nextZOrder());

    MNPlanLook tablePlan = m_doc.korvelLook();
    tablePlan.selectedColour = m_doc.korvelSelectedColour();
    // The table plan's colours and fonts go under different prefixes, "korvel_colour_" and
    // "table_plan_", and it has no outside colour to write.
    appendLook(QStringLiteral("korvel_colour_"), QStringLiteral("table_plan_"), tablePlan, false);
    m_xml.appendRootValue(QStringLiteral("korvel_legend_colour"), tablePlan.legendColour);
    m_xml.appendRootValue(QStringLiteral("korvel_legend_font"), tablePlan.legendFont);

    m_xml.appendRootValue(QStringLiteral("table_chart_font"), m_doc.tableChartFont());
    m_xml.appendRootValue(QStringLiteral("table_chart_colour_text"), m_doc.tableChartTextColour());
    appendFill(QStringLiteral("table_chart_colour_background"), m_doc.tableChartBackground());
    // The flags repeat what the tag says: table chart first, then header or footer.
    appendHeaderFooter(QStringLiteral("table_chart_header"), true, true);
    appendHeaderFooter(QStringLiteral("table_chart_footer"), true, false);
    m_xml.appendRootValue(QStringLiteral("guest_chart_font"), m_doc.guestChartFont());
    m_xml.appendRootValue(QStringLiteral("guest_chart_colour_text"), m_doc.guestChartTextColour());
    appendFill(QStringLiteral("guest_chart_colour_background"), m_doc.guestChartBackground());
    appendHeaderFooter(QStringLiteral("guest_chart_header"), false, true);
    appendHeaderFooter(QStringLiteral("guest_chart_footer"), false, false);

    // This chart's title and footer are plain root values, a text, a font and a colour for each,
    // with no record element like those of the charts above.
    m_xml.appendRootValue(QStringLiteral("vdu_chart_title_text"), m_doc.vduChartTitleText());
    m_xml.appendRootValue(QStringLiteral("vdu_chart_title_font"), m_doc.vduChartTitleFont());
    m_xml.appendRootValue(QStringLiteral("vdu_chart_title_colour"), m_doc.vduChartTitleColour());
    m_xml.appendRootValue(QStringLiteral("vdu_chart_footer_text"), m_doc.vduChartFooterText());
    m_xml.appendRootValue(QStringLiteral("vdu_chart_footer_font"), m_doc.vduChartFooterFont());
    m_xml.appendRootValue(QStringLiteral("vdu_chart_footer_colour"), m_doc.vduChartFooterColour());
}
