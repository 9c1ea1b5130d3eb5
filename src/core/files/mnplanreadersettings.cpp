// Reading the plan's own settings (event, room and grid, name formats,
// background picture), its appearance (colours, fills, fonts, chart titles)
// and handing the view state to its reader. Absent values take the defaults
// of a new plan; values no plan can have (a chair of no size, a grid of no
// spacing) take them too.
#include "mndocument.h"
#include "mnfiles.h"
#include "mnheaderfooter.h"
#include "mnpixmap.h"
#include "mnplanreaderprivate.h"
#include "mnsystem.h"
#include "mntablesizes.h"
#include "mntexthelpers.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"
#include "mnxmldocument.h"

#include <QCoreApplication>
#include <QDate>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// A positive single-precision length, else the fallback.
double positiveLength(const std::optional<QString> &text, float fallback)
{
    // Missing text, text that is no number, infinities, zero, negative lengths and lengths above
    // MaxSizeMetres (10000) all give the fallback, so callers can divide by the result or step
    // along it without a check of their own.
    if (!text)
        return double(fallback);
    bool ok = false;
    // Reading in single precision and widening afterwards makes a stored "0.87" equal to the
    // fallback 0.87f, which is widened the same way.
    const float value = text->trimmed().toFloat(&ok);
    if (!ok || !std::isfinite(value) || value <= 0.0f
        || value > float(MNPlanReaderPrivate::MaxSizeMetres))
        return double(fallback);
    return double(value);
}

// The fallback stands in only for a missing value. Text that is present but no whole number reads
// as 0, so a flag whose default is 1 is switched off by a malformed value.
int intValue(const std::optional<QString> &text, int fallback)
{
    return text ? text->trimmed().toInt() : fallback;
}

} // namespace

std::optional<QString> MNPlanReaderPrivate::rootValue(const QString &tag) const
{
    const MNPlanElement e = m_root.childElement(tag);
    // An element without the attribute counts as missing, while value="" gives an empty string.
    // Callers using value_or therefore keep a text that was stored empty and replace only an
    // absent one.
    if (e.isNull() || !e.hasAttribute(QStringLiteral("value")))
        return std::nullopt;
    return e.string(QStringLiteral("value"));
}

QColor MNPlanReaderPrivate::colourValue(const QString &tag, const QColor &defaultColour) const
{
    const std::optional<QString> text = rootValue(tag);
    if (!text)
        return defaultColour;
    const QColor colour = colourFromText(*text);
    // A colour that does not read would be drawn as black.
    return colour.isValid() ? colour : defaultColour;
}

MNGradient MNPlanReaderPrivate::fillValue(const QString &tag, const MNGradient &defaultFill)
{
    const std::optional<QString> text = rootValue(tag);
    // Fills from the file go through fillFromText, which looks positions up in m_textureIndex, so
    // that list must be filled before a fill is read; otherwise every texture position becomes -1.
    // The default fill is already in the document's terms and skips this.
    return text ? fillFromText(*text) : defaultFill;
}

QFont MNPlanReaderPrivate::fontValue(const QString &tag, const QFont &defaultFont) const
{
    const std::optional<QString> text = rootValue(tag);
    // Unlike in fillValue, an empty text counts as missing here. The default is returned as it was
    // passed, without boundedFont, which is applied only to fonts from the file.
    if (!text || text->isEmpty())
        return defaultFont;
    return boundedFont(fontFromText(*text));
}

void MNPlanReaderPrivate::readPlanSettings(MNViewSettings &viewSettings)
{
    const QString dateText = rootValue(QStringLiteral("date")).value_or(QString());
    // A missing and an empty date both mean today; any other text is read in Qt's TextDate form.
    const QDate date =
            dateText.isEmpty() ? QDate::currentDate() : QDate::fromString(dateText, Qt::TextDate);
    m_doc.setEventInfo(rootValue(QStringLiteral("event")).value_or(QString()),
                       rootValue(QStringLiteral("venue")).value_or(QString()), date,
                       rootValue(QStringLiteral("notes")).value_or(QString()));
    m_doc.setFixedCost(intValue(rootValue(QStringLiteral("fixed_cost")), 0));
    m_doc.setCostPerAdult(intValue(rootValue(QStringLiteral("adult_cost")), 0));
    m_doc.setCostPerChild(intValue(rootValue(QStringLiteral("child_cost")), 0));

    // The checked room sizes are kept because they also serve below as the fallback size of the
    // background picture.
    const double roomWidth = positiveLength(rootValue(QStringLiteral("room_x_size")), 20.0f);
    const double roomLength = positiveLength(rootValue(QStringLiteral("room_y_size")), 20.0f);
    const double chairSize = positiveLength(rootValue(QStringLiteral("chair_size")), 0.87f);
    // Spacings of no size would draw grid lines without end.
    int gridSize = intValue(rootValue(QStringLiteral("draw_grid_size")), 1);
    // This also catches malformed text, which intValue turns into 0: "abc" becomes 0 and then 1.
    if (gridSize <= 0)
        gridSize = 1;
    const double snapSize = positiveLength(rootValue(QStringLiteral("snap_grid_size")), 0.5f);
    // The lengths are handed over as metres whatever the file's units element says; that choice is
    // set separately below.
    m_doc.setDimensions(MNUnitMetres, roomWidth, roomLength, chairSize,
                        intValue(rootValue(QStringLiteral("draw_grid_on")), 1) != 0,
                        intValue(rootValue(QStringLiteral("print_grid_on")), 0) != 0,
                        intValue(rootValue(QStringLiteral("snap_grid_on")), 0) != 0, gridSize,
                        snapSize);
    // The last plan read decides the chair size of callers without a plan.
    setChairSizeMetres(chairSize);

    // Without user settings the default is metres. The same default replaces a stored number that
    // is neither of the two known units.
    const int defaultUnits = userSettings() ? userSettings()->defaultUnits() : MNUnitMetres;
    int units = intValue(rootValue(QStringLiteral("units")), defaultUnits);
    if (units != MNUnitMetres && units != MNUnitFeet)
        units = defaultUnits;
    m_doc.setUnits(units);

    const QString defaultNameFormat = MNPlanLook().customNameFormat;
    m_doc.setFloorPlanCustomNameFormat(
            rootValue(QStringLiteral("floor_plan_custom_name_format")).value_or(defaultNameFormat));
    m_doc.setKorvelCustomNameFormat(
            rootValue(QStringLiteral("table_plan_custom_name_format")).value_or(defaultNameFormat));

    // When the file has no background element, this empty one is still set, so the document does
    // not keep an earlier background.
    MNFloorPlanBackgroundImage background;
    const MNPlanElement image =
            m_root.childElement(QStringLiteral("floor_plan_background_image"));
    if (!image.isNull()) {
        background.name = image.string(QStringLiteral("name"));
        background.constrained =
                image.toInt(QStringLiteral("constrained"), 0) != 0;
        // A width or height that is missing, not positive or too large takes the room's own, so
        // the picture then spans the room. NaN fails both comparisons and falls back as well.
        const auto size = [&image](const QString &name, double fallback) {
            const double value = image.toDouble(name, fallback);
            return value > 0.0 && value <= MaxSizeMetres ? value : fallback;
        };
        background.width = size(QStringLiteral("width"), roomWidth);
        background.height = size(QStringLiteral("height"), roomLength);
        // This draws on the picture budget. planPictures plans the pictures in the order they are
        // read, with the background first, so this read must stay ahead of the textures and the
        // other pictures.
        const MNPixmap picture = readPicture(image, QStringLiteral("JPG"));
        background.picture = picture;
        if (const MNPictureSource *source = picture.keptSource())
            background.source = *source;
    }
    m_doc.setFloorPlanBackgroundImage(background);

    readViewSettings(m_settingsRoot, m_version, viewSettings);
    m_doc.setPrintOrientation(intValue(rootValue(QStringLiteral("print_orientation")), 1) != 0);
    // The settings count for 229 steps in all: 188 here and the remaining 41 at the end of
    // readAppearance. Change one share and the other must follow, or the progress no longer adds
    // up.
    step(SettingsSteps - 41);
}

void MNPlanReaderPrivate::readLookColours(const QString &prefix, bool withOutside, MNPlanLook &look)
{
    // Absent values come from a fresh look, not from the one passed in.
    const MNPlanLook defaults;
    const auto tag = [&prefix](const char *name) { return prefix + QLatin1String(name); };
    look.seatsFill = fillValue(tag("seats"), defaults.seatsFill);
    look.seatsEdgeColour = colourValue(tag("seats_edge"), defaults.seatsEdgeColour);
    look.tablesFill = fillValue(tag("tables"), defaults.tablesFill);
    look.tablesEdgeColour = colourValue(tag("tables_edge"), defaults.tablesEdgeColour);
    look.insideFill = fillValue(tag("inside"), defaults.insideFill);
    // Without withOutside the look keeps the outside colour it came with.
    if (withOutside)
        look.outsideColour = colourValue(tag("outside"), defaults.outsideColour);
    look.seatsTextColour = colourValue(tag("seats_text"), defaults.seatsTextColour);
    look.tableTextColour = colourValue(tag("table_text"), defaults.tableTextColour);
    look.selectedColour = colourValue(tag("selected"), MNDocument::highlightColour());
}

void MNPlanReaderPrivate::readAppearance()
{
    const QColor white(Qt::white);
    const QColor black(Qt::black);

    // Working on a copy of the document's look keeps the fields not read here when the whole look
    // is set back below.
    MNPlanLook floorPlan = m_doc.floorPlanLook();
    readLookColours(QStringLiteral("floorplan_colour_"), true, floorPlan);
    const std::optional<QString> nextZ = rootValue(QStringLiteral("floorplan_next_z_order"));
    // A missing value gives 1000, but malformed text reads as 0. The result is also kept in the
    // member, because making colour keys later draws on the same counter.
    m_nextZOrder = nextZ ? finiteOr(nextZ->trimmed().toDouble(), 1000.0) : 1000.0;
    m_doc.setNextZOrder(m_nextZOrder);

    MNPlanLook tablePlan = m_doc.korvelLook();
    readLookColours(QStringLiteral("korvel_colour_"), false, tablePlan);
    tablePlan.legendColour = colourValue(QStringLiteral("korvel_legend_colour"), black);

    // Plan fonts. Each is converted once, as it is read; a font copied from
    // another one is copied after that one's conversion and is not shrunk
    // a second time.
    const QFont base = fontValue(QStringLiteral("floor_plan_font"), QFont());
    // The base font is still unconverted at this point, so a table or seat font that falls back to
    // it is converted here exactly once, like one with its own text.
    floorPlan.tableFont = convertedFont(fontValue(QStringLiteral("floor_plan_table_font"), base));
    floorPlan.seatFont = convertedFont(fontValue(QStringLiteral("floor_plan_seat_font"), base));
    // fontValue would not tell whether it returned the file's font or the default, and only the
    // file's font still needs converting. The text is therefore tested here, and the copy is
    // returned untouched.
    const auto readOrCopy = [this](const QString &tag, const QFont &copy) {
        const std::optional<QString> text = rootValue(tag);
        if (!text || text->isEmpty())
            return copy;
        return convertedFont(boundedFont(fontFromText(*text)));
    };
    tablePlan.tableFont = readOrCopy(QStringLiteral("table_plan_table_font"), floorPlan.tableFont);
    tablePlan.seatFont = readOrCopy(QStringLiteral("table_plan_seat_font"), floorPlan.seatFont);
    // The legend falls back to the floor plan's seat font, not to the table plan's, even when the
    // file gives the table plan a seat font of its own.
    tablePlan.legendFont = readOrCopy(QStringLiteral("korvel_legend_font"), floorPlan.seatFont);
    m_doc.setFloorPlanLook(floorPlan);
    m_doc.setKorvelLook(tablePlan);

    // Chart fonts stay as they are when the plan has none.
    m_doc.setTableChartFont(fontValue(QStringLiteral("table_chart_font"), m_doc.tableChartFont()));
    m_doc.setTableChartTextColour(colourValue(QStringLiteral("table_chart_colour_text"), black));
    m_doc.setTableChartBackground(
            fillValue(QStringLiteral("table_chart_colour_background"), MNGradient(white)));
    m_doc.setGuestChartFont(fontValue(QStringLiteral("guest_chart_font"), m_doc.guestChartFont()));
    m_doc.setGuestChartTextColour(colourValue(QStringLiteral("guest_chart_colour_text"), black));
    m_doc.setGuestChartBackground(
            fillValue(QStringLiteral("guest_chart_colour_background"), MNGradient(white)));

    // Headers and footers come from the settings tree because readXml takes a DOM element, while
    // the values above come from m_root. Each starts from a new object, so nothing of the
    // document's previous header is carried over.
    const auto headerFooter = [this](const QString &tag) {
        MNHeaderFooter header;
        header.readXml(MNXMLDocument::childElement(m_settingsRoot, tag));
        return header;
    };
    m_doc.setTableChartHeader(headerFooter(QStringLiteral("table_chart_header")));
    m_doc.setTableChartFooter(headerFooter(QStringLiteral("table_chart_footer")));
    m_doc.setGuestChartHeader(headerFooter(QStringLiteral("guest_chart_header")));
    m_doc.setGuestChartFooter(headerFooter(QStringLiteral("guest_chart_footer")));

    // The credit line is only for files from before the footer existed: a footer
    // the user emptied is written as an element without a value and stays empty.
    std::optional<QString> footerText = rootValue(QStringLiteral("vdu_chart_footer_text"));
    // rootValue gives nothing both for a missing element and for one without a value, so the
    // element itself is looked up to tell them apart. Only a missing element leaves footerText
    // unset and brings in the credit line below.
    if (!footerText
        && !m_root.childElement(QStringLiteral("vdu_chart_footer_text")).isNull())
        footerText = QString();
    m_doc.setVduChartTitle(
            rootValue(QStringLiteral("vdu_chart_title_text")).value_or(QString()),
            fontValue(QStringLiteral("vdu_chart_title_font"), QFont(QStringLiteral("Arial"), 18)),
            colourValue(QStringLiteral("vdu_chart_title_colour"), white));
    m_doc.setVduChartFooter(
            footerText.value_or(QCoreApplication::translate(
                    "MNPlanReader", "Seating plan by Mensaro - www.mensaro.app")),
            fontValue(QStringLiteral("vdu_chart_footer_font"), QFont(QStringLiteral("Arial"), 14)),
            colourValue(QStringLiteral("vdu_chart_footer_colour"), white));
    step(41);
}

// Textures

void MNPlanReaderPrivate::markTextureUse(const QString &fillText)
{
    // A texture fill has ten fields, the eighth its texture's position.
    const QStringList fields = MNDocument::fillTextFields(fillText);
    if (fields.size() <= 9)
        return;
    // A part that is not a number reads as 0, as in every fill.
    const int index = fields.at(7).toInt();
    // The index comes from the file, so a negative one or one past the last texture is ignored
    // instead of reaching outside the list.
    if (index >= 0 && index < m_textureUsed.size())
        m_textureUsed[index] = true;
}

void MNPlanReaderPrivate::collectUsedTextures()
{
    // One mark for each texture in the file, all cleared first. The texture, table and shape
    // blocks must already be gathered, since their sizes and fills are read here.
    m_textureUsed = QList<bool>(m_textures.size(), false);
    if (m_textures.isEmpty())
        return;
    // These are the root fills that readLookColours and readAppearance read through fillValue. A
    // fill added there belongs in this list too, or its texture is not marked as used.
    for (const char *tag :
         { "floorplan_colour_seats", "floorplan_colour_tables", "floorplan_colour_inside",
           "korvel_colour_seats", "korvel_colour_tables", "korvel_colour_inside",
           "table_chart_colour_background", "guest_chart_colour_background" }) {
        if (const std::optional<QString> text = rootValue(QLatin1String(tag)))
            markTextureUse(*text);
    }
    for (int i = 0; i < m_tables.size(); ++i)
        markTextureUse(m_tables.at(i).string(QStringLiteral("colour")));
    for (int i = 0; i < m_shapes.size(); ++i)
        markTextureUse(m_shapes.at(i).string(QStringLiteral("inside_gradient")));
}

MNGradient MNPlanReaderPrivate::fillFromText(const QString &text)
{
    QStringList fields = MNDocument::fillTextFields(text);
    // Fewer than ten fields means no texture, so the text passes unchanged; markTextureUse applies
    // the same test, and the two must agree.
    if (fields.size() <= 9)
        return m_doc.gradientFromText(text, true);
    // The texture's position in the file becomes its position in the plan.
    // A part that is not a number reads as 0, as in every fill.
    const int fileIndex = fields.at(7).toInt();
    // If the second of three textures gave nothing, m_textureIndex holds 0, -1, 1: a fill naming 2
    // is rewritten to 1, and one naming 1 gets -1. Positions outside the list also give -1.
    fields[7] = QString::number(m_textureIndex.value(fileIndex, -1));
    return m_doc.gradientFromText(fields.join(QLatin1Char(',')), true);
}
