/*
 * Stores the view settings of a plan as named child elements under an XML root and reads them
 * back. Writer appends an element for each value in the order of the calls, and Reader asks for
 * each one by name and supplies a default where none is found. The two halves are tied by those
 * names and defaults alone, so a name, a family's prefix or a default that stands for an unwritten
 * value has to change on both sides together. The file's version, given to Reader, decides which
 * older codes are converted on the way in; writing stores the codes as they stand in memory.
 * writeViewSettings and readViewSettings are the two ways in, and the lists of custom field flags
 * read here take their length from the guest fields found under the same root.
 */
#include "mnviewsettings.h"

#include "mndocument.h"
#include "mntexthelpers.h"
#include "mnxmldocument.h"

#include <cmath>

namespace {

// More entries than any list or dashboard can have: a larger count read from
// a file is damage, not a list to build.
constexpr int MaxCountedEntries = 1024;

// Members of a numbered family count from 0: the prefix "guests_col_width_" with index 3 gives
// "guests_col_width_3". Several loops in readListState join prefix and number themselves and must
// keep to the same form.
QString indexed(const QString &prefix, int index)
{
    return prefix + QString::number(index);
}

QString indexed(const char *prefix, int index)
{
    return indexed(QString(QLatin1String(prefix)), index);
}

// Shared by the constructor and by the reader's default, so that fresh settings and a file without
// this font start alike.
QFont defaultVduFont()
{
    return QFont(QStringLiteral("Arial"), 14);
}

// ---- writing ----

class Writer
{
public:
    // Both are kept by reference and must outlive the writer. The document creates the elements;
    // root is where they are appended.
    Writer(MNXMLDocument &xml, QDomElement &root) : m_xml(xml), m_root(root) { }

    void integer(const QString &name, int value) { m_xml.appendValueElement(m_root, name, value); }
    void integer(const char *name, int value) { integer(QString(QLatin1String(name)), value); }
    // Stored as 1 or 0 rather than as a word, because Reader::flag parses a number and would take
    // the word "true" for 0.
    void flag(const QString &name, bool value) { integer(name, value ? 1 : 0); }
    void flag(const char *name, bool value) { integer(name, value ? 1 : 0); }
    void text(const char *name, const QString &value)
    {
        m_xml.appendValueElement(m_root, QLatin1String(name), value);
    }
    void colour(const char *name, const QColor &value)
    {
        m_xml.appendValueElement(m_root, QLatin1String(name), value);
    }
    // The element is built here so that the number's text form comes from MNXMLDocument.
    // Reader::real takes its default through the matching doubleToText, so a missing value and a
    // written one are parsed alike.
    void real(const char *name, double value)
    {
        QDomElement element = m_xml.createElement(QLatin1String(name));
        MNXMLDocument::setAttributeDouble(element, QStringLiteral("value"), value);
        m_root.appendChild(element);
    }
    // The font goes into the attribute as one piece of text, which Reader::font hands to
    // fontFromText.
    void font(const char *name, const QFont &value)
    {
        QDomElement element = m_xml.createElement(QLatin1String(name));
        MNXMLDocument::setAttributeFont(element, QStringLiteral("value"), value);
        m_root.appendChild(element);
    }
    // Only the set flags, each with value 1.
    void setFlags(const char *prefix, const QList<bool> &flags)
    {
        // A list of false, true, false leaves a single element, the prefix with 1. The length is
        // not stored, so the reader must know it from elsewhere and must use false as the default
        // for whatever is missing. A family whose default is true needs everyFlag instead.
        for (int i = 0; i < flags.size(); ++i) {
            if (flags.at(i))
                m_xml.appendValueElement(m_root, indexed(prefix, i), 1);
        }
    }
    // Writes the cleared flags too. The lists' custom columns read as shown when their element is
    // missing, so a hidden one has to be written as 0 to stay hidden.
    void everyFlag(const char *prefix, const QList<bool> &flags)
    {
        for (int i = 0; i < flags.size(); ++i)
            m_xml.appendValueElement(m_root, indexed(prefix, i), flags.at(i) ? 1 : 0);
    }
    // The count goes in beside the values because the reader loops by it and does not search for
    // the numbered names. It must not pass MaxCountedEntries, or the reader takes the whole list
    // for none.
    void counted(const char *countName, const char *prefix, const QList<int> &values)
    {
        integer(countName, int(values.size()));
        for (int i = 0; i < values.size(); ++i)
            m_xml.appendValueElement(m_root, indexed(prefix, i), values.at(i));
    }
    // Each level is one text of two numbers with a comma between them: the pair 4 and 1 is stored
    // as "4,1". Reader::readListState splits at that comma and drops an entry that does not give
    // exactly two parts.
    void sortLevels(const char *countName, const char *prefix, const QList<QPair<int, int>> &levels)
    {
        integer(countName, int(levels.size()));
        for (int i = 0; i < levels.size(); ++i) {
            m_xml.appendValueElement(
                    m_root, indexed(prefix, i),
                    QStringLiteral("%1,%2").arg(levels.at(i).first).arg(levels.at(i).second));
        }
    }

private:
    MNXMLDocument &m_xml;
    QDomElement &m_root;
};

// The names used here are the ones Reader::readListState builds from the prefixes "guests_" and
// "groups_". A new column therefore goes into both branches and into the reader. The search
// setting is stored for the guests list alone.
void writeListState(Writer &w, const MNListViewState &s, bool guestsList)
{
    // The two lists store the same columns; only the order of meal and
    // locked differs between them.
    if (guestsList) {
        w.flag("guests_show_display_name", s.showDisplayName);
        w.flag("guests_show_last_name", s.showLastName);
        w.flag("guests_show_vip", s.showVip);
        w.flag("guests_show_title", s.showTitle);
        w.flag("guests_show_suffix", s.showSuffix);
        w.flag("guests_show_assigned", s.showAssigned);
        w.flag("guests_show_accepted", s.showAccepted);
        w.flag("guests_show_first_name", s.showFirstName);
        w.flag("guests_show_locked", s.showLocked);
        w.flag("guests_show_notes", s.showNotes);
        w.flag("guests_show_meal", s.showMeal);
        w.flag("guests_show_special", s.showSpecial);
        w.flag("guests_show_work_phone", s.showWorkPhone);
        w.flag("guests_show_home_phone", s.showHomePhone);
        w.flag("guests_show_mobile_phone", s.showMobilePhone);
        w.flag("guests_show_email", s.showEmail);
        w.flag("guests_show_group", s.showGroup);
        w.flag("guests_hover_mark_on", s.hoverMarkOn);
        w.flag("guests_search_all_cols", s.searchAllCols);
        // Written in full, since the reader shows a custom column whose flag is missing.
        w.everyFlag("guests_show_custom_field_", s.customFields);
        w.counted("guests_num_col_widths", "guests_col_width_", s.columnWidths);
        w.counted("guests_num_col_orders", "guests_col_order_", s.columnOrder);
        w.sortLevels("guests_num_sort_levels", "guests_sort_level_", s.sortLevels);
    } else {
        w.flag("groups_show_display_name", s.showDisplayName);
        w.flag("groups_show_last_name", s.showLastName);
        w.flag("groups_show_vip", s.showVip);
        w.flag("groups_show_title", s.showTitle);
        w.flag("groups_show_suffix", s.showSuffix);
        w.flag("groups_show_assigned", s.showAssigned);
        w.flag("groups_show_accepted", s.showAccepted);
        w.flag("groups_show_first_name", s.showFirstName);
        w.flag("groups_show_meal", s.showMeal);
        w.flag("groups_show_locked", s.showLocked);
        w.flag("groups_show_notes", s.showNotes);
        w.flag("groups_show_special", s.showSpecial);
        w.flag("groups_show_work_phone", s.showWorkPhone);
        w.flag("groups_show_home_phone", s.showHomePhone);
        w.flag("groups_show_mobile_phone", s.showMobilePhone);
        w.flag("groups_show_email", s.showEmail);
        w.flag("groups_show_group", s.showGroup);
        w.flag("groups_hover_mark_on", s.hoverMarkOn);
        w.everyFlag("groups_show_custom_field_", s.customFields);
        w.counted("groups_num_col_widths", "groups_col_width_", s.columnWidths);
        w.counted("groups_num_col_orders", "groups_col_order_", s.columnOrder);
        w.sortLevels("groups_num_sort_levels", "groups_sort_level_", s.sortLevels);
    }
}

// The head of the floor plan's and the table plan's entries, alike under
// their prefixes; what follows differs in order between the two.
void writePlanPaneHead(Writer &w, const char *prefix, const MNViewSettings::PlanPane &pane)
{
    // The prefix ends in an underscore, so "floor_plan_" with "show_seats" gives
    // "floor_plan_show_seats". Reader::readPlanPane joins its names in the same way.
    const QString p = QLatin1String(prefix);
    const auto key = [&p](const char *name) { return p + QLatin1String(name); };
    // Stored under the second name, whose value the reader takes as it is. Under "name_order" it
    // would go through the conversion for older versions.
    w.integer(key("name_order2"), pane.nameOrder);
    w.integer(key("show_seats"), pane.showSeats);
    w.flag(key("show_heatmap"), pane.showHeatmap);
    w.flag(key("show_gender"), pane.showGender);
    w.flag(key("show_age"), pane.showAge);
    w.flag(key("show_vip"), pane.showVip);
    w.flag(key("show_groups"), pane.showGroups);
    w.flag(key("show_locked"), pane.showLocked);
    w.flag(key("show_special"), pane.showSpecial);
}

// ---- reading ----

class Reader
{
public:
    // The root is kept by reference and must outlive the reader. The version is that of the file
    // being read and steers the conversions below.
    Reader(const QDomElement &root, int version) : m_root(root), m_version(version) { }

    QString text(const QString &name, const QString &defaultValue) const
    {
        return MNXMLDocument::childValue(m_root, name, defaultValue);
    }
    QString text(const char *name, const QString &defaultValue) const
    {
        return text(QLatin1String(name), defaultValue);
    }
    // Text that is not a number reads as 0.
    int integer(const QString &name, int defaultValue) const
    {
        // The default travels as text through the same parse, so it applies only where no value is
        // found. A damaged "vdu_chart_speed" gives 0, not its default of 20; a number too large
        // for an int gives 0 as well.
        return text(name, QString::number(defaultValue)).trimmed().toInt();
    }
    int integer(const char *name, int defaultValue) const
    {
        return integer(QLatin1String(name), defaultValue);
    }
    bool flag(const QString &name, bool defaultValue) const
    {
        // Any number other than 0 counts as set. Text that is not a number parses as 0 and so
        // clears the flag, even one whose default is true.
        return integer(name, defaultValue ? 1 : 0) != 0;
    }
    bool flag(const char *name, bool defaultValue) const
    {
        return flag(QLatin1String(name), defaultValue);
    }
    // At least minimum, else the default: a size or count of 0 from a damaged
    // file would leave a pane without columns or a magnifier without size.
    int atLeast(const char *name, int defaultValue, int minimum) const
    {
        // The parse comes first and the limit after it: a column count of "abc" becomes 0 and,
        // with a minimum of 1, then the default. With a minimum of 0 that same 0 would be kept.
        const int value = integer(name, defaultValue);
        return value >= minimum ? value : defaultValue;
    }
    // Finite and not below minimum, else the default.
    double real(const char *name, double defaultValue, double minimum, bool strict) const
    {
        bool ok = false;
        const double value =
                text(name, MNXMLDocument::doubleToText(defaultValue)).trimmed().toDouble(&ok);
        // Text that is not a number is treated as 0, as integer does, but only where 0 is an
        // allowed value. A damaged seat spacing thus reads as 0, while a damaged magnification
        // level, which must be above 0, falls back to 3.
        if (!ok)
            return 0.0 >= minimum && !strict ? 0.0 : defaultValue;
        // The text "nan" or "inf" parses as a number, hence the test for a finite value. With
        // strict the minimum itself is refused too.
        if (!std::isfinite(value) || value < minimum || (strict && value == minimum))
            return defaultValue;
        return value;
    }
    QColor colour(const char *name, const QColor &defaultValue) const
    {
        // The default is turned into text and back, so it must be a colour that survives
        // colourToText and colourFromText unchanged.
        return colourFromText(text(name, colourToText(defaultValue)));
    }
    QFont font(const char *name, const QFont &defaultValue) const
    {
        // The default font is returned as it is, without a trip through text. An empty value
        // counts as missing, so fontFromText is not asked to read one.
        const QString value = text(name, QString());
        return value.isEmpty() ? defaultValue : fontFromText(value);
    }
    // A count of a numbered family; out of range reads as none.
    int count(const char *name) const
    {
        // Missing, negative and damaged counts end as 0, and so does 1025 or more. Whatever loops
        // by the result is thereby bounded, and the numbered elements of a refused family are
        // ignored.
        const int n = integer(name, 0);
        return n >= 0 && n <= MaxCountedEntries ? n : 0;
    }
    // The list has exactly n entries, whatever the file holds: missing members take the default
    // and members numbered n or higher are not looked at.
    QList<bool> flags(const QString &prefix, int n, bool defaultValue) const
    {
        QList<bool> list;
        list.reserve(n);
        for (int i = 0; i < n; ++i)
            list.append(flag(indexed(prefix, i), defaultValue));
        return list;
    }
    // For the name orders stored under a single name, whose codes depend on the version that wrote
    // them. A missing one is code 0, which the conversion leaves alone.
    int nameOrder(const QString &name) const
    {
        return convertedNameOrder(integer(name, 0), m_version);
    }
    // The second name orders replaced the first ones; an older file has only
    // those.
    int secondNameOrder(const QString &name, const QString &olderName) const
    {
        // Read as text first, because a missing value must be told from a stored 0: only the
        // former sends the reader to the older name and its conversion.
        const QString value = text(name, QString());
        if (value.isEmpty())
            return nameOrder(olderName);
        // Not converted, whatever the version of the file.
        return value.trimmed().toInt();
    }
    int seatDisplay(const QString &name) const
    {
        // Files before version 15 used 11 and 10 for what are now 7 and 4. From version 15 on a
        // stored 11 or 10 stands as it is, so the version has to be tested before the value.
        const int value = integer(name, 0);
        if (m_version < 15) {
            if (value == 11)
                return 7;
            if (value == 10)
                return 4;
        }
        return value;
    }
    int placeSettings(const QString &name) const
    {
        // In files before version 12 the code 2 means what is now 3; other codes, and all codes of
        // later files, pass unchanged.
        const int value = integer(name, 0);
        return m_version < 12 && value == 2 ? 3 : value;
    }
    void readListState(const char *prefix, MNListViewState &s, int customFieldCount,
                       bool guestsList) const;
    void readPlanPane(const char *prefix, MNViewSettings::PlanPane &pane,
                      int customFieldCount) const;

    int version() const { return m_version; }

private:
    const QDomElement &m_root;
    int m_version;
};

// Fills one list's state from the names under prefix. guestsList must agree with the prefix, as it
// picks the defaults in which the two lists differ. The custom flags, widths and order are emptied
// before they are filled, so reading into a state already in use does not add to them; the sort
// levels follow a rule of their own at the end.
void Reader::readListState(const char *prefix, MNListViewState &s, int customFieldCount,
                           bool guestsList) const
{
    const QString p = QLatin1String(prefix);
    auto f = [&](const char *name, bool defaultValue) {
        return flag(p + QLatin1String(name), defaultValue);
    };
    // These defaults decide what a file without the element shows: the common columns are on, the
    // three phones and the email are off.
    s.showDisplayName = f("show_display_name", true);
    s.showLastName = f("show_last_name", true);
    s.showVip = f("show_vip", true);
    s.showTitle = f("show_title", true);
    s.showSuffix = f("show_suffix", true);
    s.showAssigned = f("show_assigned", true);
    s.showAccepted = f("show_accepted", true);
    s.showFirstName = f("show_first_name", true);
    s.showLocked = f("show_locked", true);
    s.showMeal = f("show_meal", true);
    s.showNotes = f("show_notes", true);
    s.showSpecial = f("show_special", true);
    s.showWorkPhone = f("show_work_phone", false);
    s.showHomePhone = f("show_home_phone", false);
    s.showMobilePhone = f("show_mobile_phone", false);
    s.showEmail = f("show_email", false);
    // The group column is on by default in the guests list and off in the groups list.
    s.showGroup = f("show_group", guestsList);
    s.hoverMarkOn = f("hover_mark_on", true);
    if (guestsList)
        s.searchAllCols = f("search_all_cols", true);

    const QString customPrefix = p + QLatin1String("show_custom_field_");
    // One entry for each guest field the file defines, so the list matches the fields even when
    // the file holds fewer or more flags.
    s.customFields.clear();
    for (int i = 0; i < customFieldCount; ++i)
        s.customFields.append(flag(customPrefix + QString::number(i), true));

    const QByteArray countWidths = (p + QLatin1String("num_col_widths")).toLatin1();
    // Without a usable count no width is read at all. With one, a file from before version 12 that
    // lists 13 widths ends with 14: the one at position 12 moves to 13, and the new one is 75 for
    // guests and 0 for groups. A list of 12 gets the new width at its end, and one of 11 is left
    // alone.
    const int widthCount = count(countWidths.constData());
    s.columnWidths.clear();
    for (int i = 0; i < widthCount; ++i) {
        const int width = integer(p + QLatin1String("col_width_") + QString::number(i), 75);
        // A negative width becomes 75, the same as a missing one. A stored 0 is kept.
        s.columnWidths.append(width >= 0 ? width : 75);
    }
    // Older lists lacked the column now at position 12. A shorter list has no
    // such position and only sizes the columns it names.
    if (m_version < 12 && s.columnWidths.size() >= 12)
        s.columnWidths.insert(12, guestsList ? 75 : 0);

    const QByteArray countOrders = (p + QLatin1String("num_col_orders")).toLatin1();
    const int orderCount = count(countOrders.constData());
    s.columnOrder.clear();
    for (int i = 0; i < orderCount; ++i) {
        const int column = integer(p + QLatin1String("col_order_") + QString::number(i), i);
        // An entry must name a position inside the list, else it stands for its own place: with a
        // count of 3, the values 2, 7 and 0 become 2, 1 and 0. This keeps every entry usable as an
        // index into a list of that length.
        s.columnOrder.append(column >= 0 && column < orderCount ? column : i);
    }

    const QByteArray countLevels = (p + QLatin1String("num_sort_levels")).toLatin1();
    const int levelCount = count(countLevels.constData());
    // Collected apart from the state, so that the levels already there are replaced only once
    // something readable has been found.
    QList<QPair<int, int>> levels;
    for (int i = 0; i < levelCount; ++i) {
        // A missing level gives an empty text, which splits into one empty part and is passed over
        // below. The levels after it move up, so the result can be shorter than the count.
        const QStringList parts =
                text(p + QLatin1String("sort_level_") + QString::number(i), QString())
                        .split(QLatin1Char(','));
        if (parts.size() == 2)
            levels.append({ parts.at(0).trimmed().toInt(), parts.at(1).trimmed().toInt() });
    }
    // When the file has no readable level, the state keeps the levels it came with. This differs
    // from the widths and the order, which end up empty.
    if (!levels.isEmpty())
        s.sortLevels = levels;
}

// Reads what both plan panes have in common. The writer puts the later entries of the two panes in
// different orders, which does not matter here since each is asked for by name.
void Reader::readPlanPane(const char *prefix, MNViewSettings::PlanPane &pane,
                          int customFieldCount) const
{
    const QString p = QLatin1String(prefix);
    const auto key = [&p](const char *name) { return p + QLatin1String(name); };
    // The newer name wins when both are present; the older one is converted by the file's version.
    pane.nameOrder = secondNameOrder(key("name_order2"), key("name_order"));
    pane.showSeats = seatDisplay(key("show_seats"));
    pane.showHeatmap = flag(key("show_heatmap"), false);
    pane.showGender = flag(key("show_gender"), false);
    pane.showAge = flag(key("show_age"), false);
    pane.showVip = flag(key("show_vip"), false);
    pane.showGroups = flag(key("show_groups"), false);
    pane.showLocked = flag(key("show_locked"), false);
    pane.showSpecial = flag(key("show_special"), false);
    pane.showMeal = flag(key("show_meal"), false);
    pane.showRsvp = flag(key("show_rsvp"), false);
    pane.showPlaceSettings = placeSettings(key("show_place_settings"));
    // Missing flags must read as false here, because the writer leaves cleared ones out.
    pane.customFields = flags(key("show_custom_"), customFieldCount, false);
    pane.hideEmptySeats = flag(key("hide_empty_seats"), false);
    pane.showColourKey = flag(key("show_colour_key"), false);
}

} // namespace

// These values repeat the defaults in readViewSettings, so that a new plan and a file without
// these elements look the same. A change to one belongs in the other.
MNViewSettings::MNViewSettings()
{
    vduChart.scrollingFont = defaultVduFont();
    vduChart.scrollingColour = Qt::white;
    vduChart.backgroundColour = Qt::black;
    vduChart.contrastColour = QColor(160, 160, 164);
    report.display = QStringLiteral("Meal");
    report.by = QStringLiteral("Table");
}

// At most one branch applies, and codes below its threshold stay as they are. Code 8 becomes 11
// from a version 7 file, 9 becomes 11 from version 8, and 16 becomes 17 from versions 9 to 14.
// From version 15 on nothing moves. Converting a value twice would shift it again, so it is done
// once, on reading.
int convertedNameOrder(int v, int version)
{
    // Codes were inserted into the list of name orders three times.
    if (version < 8)
        return v >= 8 ? v + 3 : v;
    if (version == 8)
        return v >= 9 ? v + 2 : v;
    if (version < 15)
        return v >= 16 ? v + 1 : v;
    return v;
}

// Appends the settings to root in a fixed order and changes nothing in vs. It does not remove
// elements that root already holds, so root should not yet contain these names. The custom field
// definitions are not written here, although readViewSettings needs them under the same root to
// size its lists.
void writeViewSettings(MNXMLDocument &xml, QDomElement &root, const MNViewSettings &vs)
{
    Writer w(xml, root);
    w.integer("task", vs.task);
    w.text("front_left_tab", vs.frontLeftTab);
    w.text("front_top_tab", vs.frontTopTab);

    const MNViewSettings::TableChart &tc = vs.tableChart;
    w.integer("table_chart_cols", tc.cols);
    w.flag("table_chart_show_notes", tc.showNotes);
    w.flag("table_chart_show_meal", tc.showMeal);
    w.flag("table_chart_show_special", tc.showSpecial);
    w.flag("table_chart_show_tables", tc.showTables);
    w.flag("table_chart_show_table_sections", tc.showTableSections);
    w.flag("table_chart_show_seat_numbers", tc.showSeatNumbers);
    w.integer("table_chart_name_order", tc.nameOrder);
    w.flag("table_chart_by_guest", tc.byGuest);
    w.flag("table_chart_show_group", tc.showGroup);
    w.flag("table_chart_show_num_in_group", tc.showNumInGroup);
    w.integer("table_chart_sort_order", tc.sortOrder);
    // Only the set flags are stored; the reader sizes the list by the guest fields and fills the
    // gaps with false.
    w.setFlags("table_chart_show_custom_field_", tc.customFields);

    const MNViewSettings::GuestChart &gc = vs.guestChart;
    w.integer("guest_chart_cols", gc.cols);
    w.flag("guest_chart_show_notes", gc.showNotes);
    w.flag("guest_chart_show_meal", gc.showMeal);
    w.flag("guest_chart_show_special", gc.showSpecial);
    w.flag("guest_chart_show_RSVP", gc.showRsvp);
    w.flag("guest_chart_show_col_headers", gc.showColHeaders);
    w.flag("guest_chart_show_tables", gc.showTables);
    w.flag("guest_chart_show_table_sections", gc.showTableSections);
    w.flag("guest_chart_show_seat_numbers", gc.showSeatNumbers);
    w.integer("guest_chart_name_order", gc.nameOrder);
    w.setFlags("guest_chart_show_custom_field_", gc.customFields);
    w.integer("guest_chart_filter", gc.filter);
    w.flag("guest_chart_by_guest", gc.byGuest);
    w.flag("guest_chart_show_group", gc.showGroup);
    w.flag("guest_chart_show_num_in_group", gc.showNumInGroup);

    // The display and grouping choices are stored twice, each under its own name and both packed
    // into one number: 1 for the first and 2 for the second, so both set give 3. Files of versions
    // up to 16 are read by that number alone.
    const MNViewSettings::VduChart &vdu = vs.vduChart;
    w.integer("vdu_chart_display", vdu.display);
    // Kept for older versions of the program, which read only this.
    w.integer("vdu_chart_headings", (vdu.display == 1 ? 1 : 0) + (vdu.by == 1 ? 2 : 0));
    w.integer("vdu_chart_by", vdu.by);
    w.integer("vdu_chart_cols", vdu.cols);
    w.integer("vdu_chart_text_width", vdu.textWidth);
    w.integer("vdu_chart_speed", vdu.speed);
    w.font("vdu_chart_scrolling_font", vdu.scrollingFont);
    w.colour("vdu_chart_scrolling_colour", vdu.scrollingColour);
    w.colour("vdu_chart_background_colour", vdu.backgroundColour);
    w.flag("vdu_chart_contrast_on", vdu.contrastOn);
    w.colour("vdu_chart_contrast_colour", vdu.contrastColour);
    w.flag("vdu_chart_auto_size_text", vdu.autoSizeText);
    w.integer("vdu_chart_floor_plan_position", vdu.floorPlanPosition);

    w.integer("affinity_name_order", vs.affinity.nameOrder);
    w.integer("affinity_show_by", vs.affinity.showBy);
    w.flag("affinity_assignable_only", vs.affinity.assignableOnly);
    w.integer("affinity_show_cols", vs.affinity.showCols);
    w.integer("schematic_name_order", vs.schematic.nameOrder);
    w.flag("schematic_show_score", vs.schematic.showScore);

    const MNViewSettings::FloorPlan &fp = vs.floorPlan;
    // The head comes first for both panes. The rest is spelled out for each, because their entries
    // follow in different orders.
    writePlanPaneHead(w, "floor_plan_", fp);
    w.flag("floor_plan_show_meal", fp.showMeal);
    w.flag("floor_plan_show_colour_key", fp.showColourKey);
    w.flag("floor_plan_show_rsvp", fp.showRsvp);
    w.integer("floor_plan_show_place_settings", fp.showPlaceSettings);
    w.integer("floor_plan_display_table", fp.displayTable);
    w.integer("floor_plan_magnification_size", fp.magnificationSize);
    w.real("floor_plan_magnification_level", fp.magnificationLevel);
    w.flag("floor_plan_guides_on", fp.guidesOn);
    w.flag("floor_plan_table_spacing_on", fp.tableSpacingOn);
    w.real("floor_plan_table_spacing_with_seats", fp.tableSpacingWithSeats);
    w.real("floor_plan_table_spacing_without_seats", fp.tableSpacingWithoutSeats);
    w.real("floor_plan_seat_spacing", fp.seatSpacing);
    w.colour("floor_plan_table_spacing_colour", fp.tableSpacingColour);
    w.integer("floor_plan_table_spacing_transparency", fp.tableSpacingTransparency);
    w.setFlags("floor_plan_show_custom_", fp.customFields);
    w.flag("floor_plan_freeze", fp.freeze);
    w.flag("floor_plan_hide_empty_seats", fp.hideEmptySeats);

    const MNViewSettings::TablePlan &tp = vs.tablePlan;
    writePlanPaneHead(w, "table_plan_", tp);
    w.integer("table_plan_show_place_settings", tp.showPlaceSettings);
    w.flag("table_plan_legend_show_group", tp.legendShowGroup);
    w.integer("table_plan_arrow_direction", tp.arrowDirection);
    w.flag("table_plan_show_legend", tp.showLegend);
    w.integer("table_plan_legend_position", tp.legendPosition);
    w.flag("table_plan_show_legend_header", tp.showLegendHeader);
    w.flag("table_plan_legend_show_seat_numbers", tp.legendShowSeatNumbers);
    w.flag("table_plan_legend_show_vip", tp.legendShowVip);
    w.flag("table_plan_legend_show_gender", tp.legendShowGender);
    w.flag("table_plan_legend_show_age", tp.legendShowAge);
    w.flag("table_plan_legend_show_meal", tp.legendShowMeal);
    w.flag("table_plan_legend_show_special", tp.legendShowSpecial);
    w.flag("table_plan_legend_show_notes", tp.legendShowNotes);
    w.flag("table_plan_show_meal", tp.showMeal);
    w.flag("table_plan_show_rsvp", tp.showRsvp);
    w.setFlags("table_plan_show_custom_", tp.customFields);
    w.setFlags("table_plan_show_legend_custom_", tp.legendCustomFields);
    w.flag("table_plan_show_colour_key", tp.showColourKey);
    w.flag("table_plan_hide_empty_seats", tp.hideEmptySeats);

    writeListState(w, vs.guests, true);
    writeListState(w, vs.groups, false);

    const MNViewSettings::Report &r = vs.report;
    w.integer("report_type", r.type);
    w.text("report_display", r.display);
    w.text("report_by", r.by);
    w.integer("report_for", r.filter);
    // The writer has no call for a list of texts, so this element is built here and carries its
    // list in the attribute "plans" instead of "value". It is appended even when the list is
    // empty.
    QDomElement plans = xml.createElement(QStringLiteral("report_plans"));
    MNXMLDocument::setAttributeStringList(plans, QStringLiteral("plans"), r.plans);
    root.appendChild(plans);
    w.flag("report_detailed", r.detailed);
    w.integer("report_match_by", r.matchBy);
    w.integer("report_multi_near_next", r.multiNearNext);
    w.integer("report_multi_times", r.multiTimes);
    w.flag("report_multi_show_seats", r.multiShowSeats);

    w.integer("dashboard_chart_type", vs.dashboard.chartType);
    w.integer("dashboard_legend", vs.dashboard.legend);
    w.integer("dashboard_num_cols", vs.dashboard.numCols);
    // Every flag is written, and the count follows them. The reader fetches the count first by
    // name, so their order in the file does not matter, but the count must equal the number of
    // flags or the last ones are lost.
    w.everyFlag("dashboard_show_chart_", vs.dashboard.charts);
    w.integer("dashboard_num_charts", int(vs.dashboard.charts.size()));
}

// Fills vs from root, where version is that of the file and not of the running program. A missing
// element gives its default, so a file that lacks newer settings still reads completely. Changing
// a default here changes how existing files without that element open.
void readViewSettings(const QDomElement &root, int version, MNViewSettings &vs)
{
    const Reader r(root, version);
    // The number of guest fields comes from the file itself, not from vs. Without the element it
    // is 0, and the custom flag lists come out empty even if flags were stored.
    const QDomElement fields =
            MNXMLDocument::childElement(root, QStringLiteral("guest_custom_fields"));
    const int customFieldCount = fields.isNull()
            ? 0
            : int(MNXMLDocument::elementsByTagName(fields, QStringLiteral("guest_custom_field"))
                          .size());

    vs.task = r.integer("task", 0);
    vs.frontLeftTab = r.text("front_left_tab", QString());
    vs.frontTopTab = r.text("front_top_tab", QString());

    MNViewSettings::TableChart &tc = vs.tableChart;
    // A chart needs at least one column, so 0, a negative number or damaged text gives 1.
    tc.cols = r.atLeast("table_chart_cols", 1, 1);
    tc.showNotes = r.flag("table_chart_show_notes", false);
    tc.showMeal = r.flag("table_chart_show_meal", false);
    tc.showSpecial = r.flag("table_chart_show_special", false);
    tc.showTables = r.flag("table_chart_show_tables", true);
    tc.showTableSections = r.flag("table_chart_show_table_sections", false);
    tc.showSeatNumbers = r.flag("table_chart_show_seat_numbers", false);
    tc.nameOrder = r.nameOrder("table_chart_name_order");
    tc.byGuest = r.flag("table_chart_by_guest", true);
    tc.showGroup = r.flag("table_chart_show_group", false);
    tc.showNumInGroup = r.flag("table_chart_show_num_in_group", false);
    tc.sortOrder = r.integer("table_chart_sort_order", 0);
    tc.customFields = r.flags("table_chart_show_custom_field_", customFieldCount, false);

    MNViewSettings::GuestChart &gc = vs.guestChart;
    gc.cols = r.atLeast("guest_chart_cols", 1, 1);
    gc.showNotes = r.flag("guest_chart_show_notes", false);
    gc.showMeal = r.flag("guest_chart_show_meal", false);
    gc.showSpecial = r.flag("guest_chart_show_special", false);
    gc.showRsvp = r.flag("guest_chart_show_RSVP", false);
    gc.showColHeaders = r.flag("guest_chart_show_col_headers", true);
    gc.showTables = r.flag("guest_chart_show_tables", true);
    gc.showTableSections = r.flag("guest_chart_show_table_sections", false);
    gc.showSeatNumbers = r.flag("guest_chart_show_seat_numbers", false);
    gc.nameOrder = r.nameOrder("guest_chart_name_order");
    gc.customFields = r.flags("guest_chart_show_custom_field_", customFieldCount, false);
    gc.filter = r.integer("guest_chart_filter", 4);
    gc.byGuest = r.flag("guest_chart_by_guest", true);
    gc.showGroup = r.flag("guest_chart_show_group", false);
    gc.showNumInGroup = r.flag("guest_chart_show_num_in_group", false);

    MNViewSettings::VduChart &vdu = vs.vduChart;
    // Up to version 16 the packed number is the source; later files are read by the two separate
    // names.
    if (version <= 16) {
        const int headings = r.integer("vdu_chart_headings", 0);
        // Unpacks the sum made on writing: 1 sets the display, 2 sets the grouping, 3 sets both,
        // and anything else leaves both at 0.
        vdu.display = headings == 1 || headings == 3 ? 1 : 0;
        vdu.by = headings == 2 || headings == 3 ? 1 : 0;
    } else {
        vdu.display = r.integer("vdu_chart_display", 0);
        vdu.by = r.integer("vdu_chart_by", 0);
    }
    vdu.cols = r.atLeast("vdu_chart_cols", 1, 1);
    // Since 0 is allowed, damaged text reads as 0 here as well; only a missing or negative width
    // gives 60.
    vdu.textWidth = r.atLeast("vdu_chart_text_width", 60, 0); // 0 % is a choice
    vdu.speed = r.integer("vdu_chart_speed", 20);
    vdu.scrollingFont = r.font("vdu_chart_scrolling_font", defaultVduFont());
    vdu.scrollingColour = r.colour("vdu_chart_scrolling_colour", Qt::white);
    vdu.backgroundColour = r.colour("vdu_chart_background_colour", Qt::black);
    vdu.contrastOn = r.flag("vdu_chart_contrast_on", true);
    vdu.contrastColour = r.colour("vdu_chart_contrast_colour", QColor(160, 160, 164));
    vdu.autoSizeText = r.flag("vdu_chart_auto_size_text", true);
    vdu.floorPlanPosition = r.integer("vdu_chart_floor_plan_position", 0);

    // Converted directly rather than through Reader::nameOrder, because a missing value means 1
    // here and not 0. The conversion leaves 1 unchanged in every version.
    vs.affinity.nameOrder = convertedNameOrder(r.integer("affinity_name_order", 1), version);
    vs.affinity.showBy = r.integer("affinity_show_by", 0);
    vs.affinity.assignableOnly = r.flag("affinity_assignable_only", false);
    vs.affinity.showCols = r.integer("affinity_show_cols", 0);
    vs.schematic.nameOrder = r.nameOrder("schematic_name_order");
    vs.schematic.showScore = r.flag("schematic_show_score", false);

    MNViewSettings::FloorPlan &fp = vs.floorPlan;
    // The common part goes through the shared reader; what follows belongs to the floor plan
    // alone.
    r.readPlanPane("floor_plan_", fp, customFieldCount);
    fp.displayTable = r.integer("floor_plan_display_table", 0);
    fp.magnificationSize = r.atLeast("floor_plan_magnification_size", 200, 1);
    // The level must be above 0, so a stored 0 gives 3. The spacings below pass false for strict
    // and keep a stored 0.
    fp.magnificationLevel = r.real("floor_plan_magnification_level", 3.0, 0.0, true);
    fp.guidesOn = r.flag("floor_plan_guides_on", true);
    fp.tableSpacingOn = r.flag("floor_plan_table_spacing_on", false);
    fp.tableSpacingWithSeats = r.real("floor_plan_table_spacing_with_seats", 0.75, 0.0, false);
    fp.tableSpacingWithoutSeats = r.real("floor_plan_table_spacing_without_seats", 0.3, 0.0, false);
    fp.seatSpacing = r.real("floor_plan_seat_spacing", 2.0, 0.0, false);
    // A plan without a stored colour takes the highlight colour at the time of reading.
    fp.tableSpacingColour =
            r.colour("floor_plan_table_spacing_colour", MNDocument::highlightColour());
    fp.tableSpacingTransparency = r.integer("floor_plan_table_spacing_transparency", 75);
    fp.freeze = r.flag("floor_plan_freeze", false);

    MNViewSettings::TablePlan &tp = vs.tablePlan;
    r.readPlanPane("table_plan_", tp, customFieldCount);
    tp.legendShowGroup = r.flag("table_plan_legend_show_group", false);
    tp.arrowDirection = r.integer("table_plan_arrow_direction", 0);
    tp.showLegend = r.flag("table_plan_show_legend", true);
    tp.legendPosition = r.integer("table_plan_legend_position", 0);
    tp.showLegendHeader = r.flag("table_plan_show_legend_header", true);
    tp.legendShowSeatNumbers = r.flag("table_plan_legend_show_seat_numbers", true);
    tp.legendShowVip = r.flag("table_plan_legend_show_vip", false);
    tp.legendShowGender = r.flag("table_plan_legend_show_gender", false);
    tp.legendShowAge = r.flag("table_plan_legend_show_age", false);
    tp.legendShowMeal = r.flag("table_plan_legend_show_meal", false);
    tp.legendShowSpecial = r.flag("table_plan_legend_show_special", false);
    tp.legendShowNotes = r.flag("table_plan_legend_show_notes", false);
    // This family has a prefix of its own, apart from the pane's "show_custom_" flags, but the
    // same length and the same default of false.
    tp.legendCustomFields = r.flags("table_plan_show_legend_custom_", customFieldCount, false);

    // The last argument must go with the prefix: true for the guests, false for the groups.
    r.readListState("guests_", vs.guests, customFieldCount, true);
    r.readListState("groups_", vs.groups, customFieldCount, false);

    MNViewSettings::Report &rep = vs.report;
    rep.type = r.integer("report_type", 0);
    rep.display = r.text("report_display", QStringLiteral("Meal"));
    rep.by = r.text("report_by", QStringLiteral("Table"));
    rep.filter = r.integer("report_for", 4);
    rep.plans = MNXMLDocument::attributeStringList(
            MNXMLDocument::childElement(root, QStringLiteral("report_plans")),
            QStringLiteral("plans"));
    rep.detailed = r.flag("report_detailed", false);
    rep.matchBy = r.integer("report_match_by", 0);
    rep.multiNearNext = r.integer("report_multi_near_next", 0);
    rep.multiTimes = r.integer("report_multi_times", 0);
    rep.multiShowSeats = r.flag("report_multi_show_seats", true);

    vs.dashboard.chartType = r.integer("dashboard_chart_type", 0);
    vs.dashboard.legend = r.integer("dashboard_legend", 2);
    vs.dashboard.numCols = r.atLeast("dashboard_num_cols", 2, 1);
    // A missing or refused count gives 0, and then no chart flags are added. Otherwise one flag is
    // added for each number below the count, false where its element is missing.
    const int charts = r.count("dashboard_num_charts");
    vs.dashboard.charts.append(r.flags("dashboard_show_chart_", charts, false));
}
