// The plan document: the label shown on a guest's seat, and the counts the
// dashboard draws.
#include "mndocument.h"

#include "mnbracetokens.h"
#include "mncustomfieldnames.h"
#include "mndashboardchartdata.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestnames.h"
#include "mntable.h"
#include "mnusersettings.h"

#include <QCoreApplication>
#include <QHash>

#include <array>
#include <optional>

namespace {

// Turns the plan's guests and tables into two kinds of display data: the rich-text label for a
// guest's seat and the chart records for the dashboard. For a label, the fields of a format go
// through one resolver, which asks seatLabelCustomField whether a custom field takes the key; the
// result is then tidied of what empty fields left. For the charts, one walk over the guests and
// one over the tables fill local counters, from which the built-in charts are made in a fixed
// order, with a further tally for each custom field that gets a chart.
QString chartTerm(const QString &word)
{
    // Without user settings the word comes back unchanged, so charts can still be built.
    const MNUserSettings *settings = userSettings();
    return settings ? settings->term(word) : word;
}

// Replaces every "{key}" that resolve knows (keys compared in lower case) in
// one pass, so a value is never searched for fields again.
template<typename Resolve> QString replaceChartFieldsOnce(const QString &text, Resolve resolve)
{
    // The resolver sees lower-case keys only, "{First}" arriving as "first", so a key literal with
    // a capital in it would never match.
    return replaceBraceTokens(
            text, [&resolve](QStringView key) { return resolve(key.toString().toLower()); });
}

// Drops the commas, line breaks, blanks and empty tags that empty fields
// leave behind, in at most seven passes.
void tidySeatLabel(QString &text)
{
    const QLatin1String lineBreak("<br>");
    // One pass takes at most one comma and one break from each end, and what it removes can expose
    // more. ", <b></b>, Ann" becomes " , Ann", then " Ann", then "Ann"; the fourth pass changes
    // nothing and ends the loop.
    for (int pass = 0; pass < 7; ++pass) {
        const QString before = text;
        text = text.trimmed();
        if (!text.isEmpty()) {
            if (text.startsWith(QLatin1Char(',')))
                text.remove(0, 1);
            if (text.endsWith(QLatin1Char(',')))
                text.chop(1);
            if (text.startsWith(lineBreak))
                text.remove(0, lineBreak.size());
            if (text.endsWith(lineBreak))
                text.chop(lineBreak.size());
            text.replace(QLatin1String("  "), QLatin1String(" "));
            text.replace(QLatin1String(",,"), QLatin1String(","));
            // This can leave two blanks side by side: "A, , B" turns into "A,  B", and the next
            // pass makes it "A, B".
            text.replace(QLatin1String(", ,"), QLatin1String(", "));
            text.replace(QLatin1String("<br><br>"), lineBreak, Qt::CaseInsensitive);
            // Nested empty tags may need a further pass, depending on this order: "<i><b></b></i>"
            // goes in one, while "<b><i></i></b>" first becomes "<b></b>".
            for (const char *empty :
                 { "<b></b>", "<i></i>", "<big></big>", "<small></small>", "()" })
                text.remove(QLatin1String(empty));
        }
        if (text == before)
            break;
    }
}

DashboardSlice slice(const QString &label, int count, const QColor &colour)
{
    return DashboardSlice { label, count, colour };
}

} // namespace

// Gives the index in fields of the custom field that answers to key, which must already be in
// lower case, or -1 if a built-in value takes the key or nothing does; the caller has to tell
// those two apart. A custom field named "Meal" therefore replaces the guest's own meal in
// "{meal}", but one named "Title" can never replace the guest's title.
int seatLabelCustomField(const QString &key, const QList<MNCustomGuestField> &fields)
{
    // The display-name parts come first, then a field by its name (of several
    // with the name, the last one), then the seat's own values, then a field
    // by its placeholder.
    static const QStringList nameParts = { QStringLiteral("title"),  QStringLiteral("first"),
                                           QStringLiteral("last"),   QStringLiteral("suffix"),
                                           QStringLiteral("f"),      QStringLiteral("l") };
    // These keys have to agree with the ones seatLabel handles after its custom field lookup. One
    // missing here could be taken by a custom field's placeholder.
    static const QStringList seatParts = { QStringLiteral("display"), QStringLiteral("seat"),
                                           QStringLiteral("meal"),    QStringLiteral("special"),
                                           QStringLiteral("group"),   QStringLiteral("notes") };
    if (nameParts.contains(key))
        return -1;
    for (qsizetype i = fields.size() - 1; i >= 0; --i) {
        if (fields.at(i).name().toLower() == key)
            return int(i);
    }
    if (seatParts.contains(key))
        return -1;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString placeholder = fields.at(i).substitutionField();
        // The first and last characters are cut off, so "{diet}" is compared as "diet". Unlike the
        // name above, the placeholder is not lowered here and matches only if it is in lower case
        // already.
        if (placeholder.mid(1, placeholder.size() - 2) == key)
            return int(i);
    }
    return -1;
}

// The format is rich text and keeps its markup; only the values put into it are escaped. With
// "{first} {last}<br>({meal})" and no meal, the fields give "Ann Lee<br>()", and tidying drops
// first the brackets and then the break at the end, leaving "Ann Lee".
QString MNDocument::seatLabel(const MNGuest *guest, const QString &format) const
{
    if (!guest)
        return QString();

    // First the display-name fields, then the seat's own; where two fields
    // share a name the earlier one wins. Guest values are plain text going
    // into rich text, so they are escaped.
    const auto resolve = [this, guest](const QString &key) -> std::optional<QString> {
        if (key == QLatin1String("title"))
            return guest->title().trimmed();
        if (key == QLatin1String("first"))
            return guest->firstName().trimmed();
        if (key == QLatin1String("last"))
            return guest->lastName(false).trimmed();
        if (key == QLatin1String("suffix"))
            return guest->suffix().trimmed();
        if (key == QLatin1String("f"))
            return nameInitials(guest->firstName()).trimmed();
        if (key == QLatin1String("l"))
            return nameInitials(guest->lastName(false)).trimmed();
        const int custom = seatLabelCustomField(key, m_customFields);
        if (custom >= 0) {
            const QString value = customValueText(guest, m_customFields.at(custom), false);
            // A field named in the format is trimmed, one by its placeholder not.
            return m_customFields.at(custom).name().toLower() == key ? value.trimmed() : value;
        }
        if (key == QLatin1String("display"))
            return guest->displayName();
        // A guest without a seat gives an empty string, so the field vanishes from the label
        // instead of counting as unknown.
        if (key == QLatin1String("seat")) {
            MNTable *table = nullptr;
            int seat = -1;
            if (findGuest(guest, &table, &seat) && table)
                return table->seatName(seat);
            return QString();
        }
        if (key == QLatin1String("meal"))
            return guest->meal();
        if (key == QLatin1String("special"))
            return guest->special();
        if (key == QLatin1String("group"))
            return guest->group() ? guest->group()->name() : QString();
        if (key == QLatin1String("notes"))
            return guest->notes(false);
        // No value means the key is not a field at all, which differs from an empty string, a
        // known field with nothing to show.
        return std::nullopt;
    };

    // Escaping comes before tidying, so a "<b></b>" typed into a guest's notes is no longer a tag
    // when tidySeatLabel removes the empty ones.
    QString text = replaceChartFieldsOnce(format, [&resolve](const QString &key) {
                       std::optional<QString> value = resolve(key);
                       if (value)
                           value = value->toHtmlEscaped();
                       return value;
                   }).trimmed();
    tidySeatLabel(text);
    return text;
}

// With namesOnly the same charts come back in the same order, but nothing is counted: the built-in
// ones have slices of zero and the custom field ones have no slices.
QList<DashboardChartData> MNDocument::dashboardChartData(bool namesOnly)
{
    // Chooser order of the RSVP states.
    constexpr std::array<int, 6> rsvpOrder = { MNGuest::RsvpUnset,     MNGuest::RsvpSent,
                                               MNGuest::RsvpAccepted,  MNGuest::RsvpDeclined,
                                               MNGuest::RsvpCancelled, MNGuest::RsvpArrived };
    const QColor assignedColour(90, 156, 255);
    const QColor unassignedColour(224, 90, 85);

    // Indexed by code; codes outside the ranges are not counted.
    std::array<int, 6> rsvpAll {};
    std::array<int, 6> rsvpSeated {};
    std::array<int, 6> rsvpUnseated {};
    // The sizes here are also the limits for the codes counted below. The gender and age charts
    // index these arrays by enum value without a check, so a new value there needs a larger array.
    std::array<int, 3> genders {};
    std::array<int, 2> ages {};
    int seatedGuests = 0;
    int unseatedGuests = 0;
    int occupiedSeats = 0;
    int emptySeats = 0;
    int filledTables = 0;
    int unfilledTables = 0;

    if (!namesOnly) {
        for (const MNGuest *guest : std::as_const(m_guests)) {
            const int rsvp = guest->rsvp();
            // A guest with a code out of range still counts as seated or unseated, so the RSVP
            // charts can add up to fewer guests than "Guests Assigned".
            const bool validRsvp = rsvp >= 0 && rsvp < int(rsvpAll.size());
            const bool seated = findGuest(guest);
            if (validRsvp)
                ++rsvpAll[rsvp];
            if (seated) {
                ++seatedGuests;
                if (validRsvp)
                    ++rsvpSeated[rsvp];
            } else {
                ++unseatedGuests;
                if (validRsvp)
                    ++rsvpUnseated[rsvp];
            }
            if (guest->gender() >= 0 && guest->gender() < int(genders.size()))
                ++genders[guest->gender()];
            if (guest->age() >= 0 && guest->age() < int(ages.size()))
                ++ages[guest->age()];
        }
        for (MNTable *table : std::as_const(m_tables)) {
            const int seats = table->seatCount();
            const int occupied = occupiedSeatCount(table);
            occupiedSeats += occupied;
            emptySeats += seats - occupied;
            // A table without seats is neither filled nor unfilled; without this test 0 of 0 would
            // count as filled. A table with 5 of its 8 seats taken adds 5 occupied and 3 empty
            // seats and is unfilled.
            if (seats > 0) {
                if (occupied == seats)
                    ++filledTables;
                else
                    ++unfilledTables;
            }
        }
    }

    const auto tr = [](const char *text) {
        return QCoreApplication::translate("MNDocument", text);
    };
    const auto chart = [&tr](const char *title, const char *name, const char *description) {
        DashboardChartData data;
        // The term is looked up for the translated title, not for the English one.
        data.title = chartTerm(tr(title));
        // The name is neither translated nor replaced by a term, so it stays the same in every
        // language.
        data.name = QString::fromLatin1(name);
        data.description = tr(description);
        return data;
    };
    const auto rsvpSlices = [&](const std::array<int, 6> &counts) {
        QList<DashboardSlice> slices;
        // The order decides only where a slice stands; its count is still found by the code.
        // States that no guest has keep a slice of zero.
        for (int rsvp : rsvpOrder) {
            slices << slice(chartTerm(MNGuest::rsvpName(rsvp, false)), counts[rsvp],
                            MNGuest::rsvpColour(rsvp));
        }
        return slices;
    };

    // Values without colours yet show those they would be given, worked out
    // on a copy: drawing charts never changes the plan.
    MNVisualizationColours colours = m_visualizationColours;

    QList<DashboardChartData> charts;

    DashboardChartData data =
            chart("Guests Assigned", "guests assigned", "Guests with seats assigned/unassigned.");
    data.slices << slice(chartTerm(tr("Assigned")), seatedGuests, assignedColour)
                << slice(chartTerm(tr("Unassigned")), unseatedGuests, unassignedColour);
    charts << data;

    data = chart("Seats Assigned", "seats assigned", "Seats with guests assigned/unassigned.");
    data.slices << slice(chartTerm(tr("Assigned")), occupiedSeats, assignedColour)
                << slice(chartTerm(tr("Unassigned")), emptySeats, unassignedColour);
    charts << data;

    data = chart("Tables/Rows Filled", "tables/rows filled",
                 "Tables/rows with all seats filled/not all seats filled.");
    data.slices << slice(chartTerm(tr("Filled")), filledTables, assignedColour)
                << slice(chartTerm(tr("Unfilled")), unfilledTables, unassignedColour);
    charts << data;

    data = chart("All RSVP", "all RSVP", "RSVP status for all guests.");
    data.slices = rsvpSlices(rsvpAll);
    charts << data;

    data = chart("Unassigned RSVP", "unassigned RSVP",
                 "RSVP status for guests with seats unassigned.");
    data.slices = rsvpSlices(rsvpUnseated);
    charts << data;

    data = chart("Assigned RSVP", "assigned RSVP", "RSVP status for guests with seats assigned.");
    data.slices = rsvpSlices(rsvpSeated);
    charts << data;

    data = chart("Gender", "gender", "Gender for all guests.");
    const QString genderProperty = QStringLiteral("Gender");
    for (int gender : { int(MNGuest::GenderUndefined), int(MNGuest::Male), int(MNGuest::Female) }) {
        // The colours are looked up by this name and not by the term shown as the label, so a
        // changed term does not change the colour.
        const QString name = MNGuest::genderName(gender);
        data.slices << slice(chartTerm(name), genders[gender],
                             colours.colours(genderProperty, name).colour1);
    }
    charts << data;

    data = chart("Age", "age", "Age for all guests.");
    for (int age : { int(MNGuest::Adult), int(MNGuest::Child) })
        data.slices << slice(chartTerm(MNGuest::ageName(age)), ages[age], MNGuest::ageColour(age));
    charts << data;

    for (const MNCustomGuestField &field : std::as_const(m_customFields)) {
        const bool yesNo = field.type() == MNGuestProperty::YesNo;
        // Fields of other types get no chart.
        if (!yesNo && field.type() != MNGuestProperty::Selection)
            continue;
        // The record is reused from chart to chart, so it must start afresh or the slices of the
        // chart before would stay in it.
        data = DashboardChartData();
        data.title = field.name();
        data.name = field.name();
        // Fields may share a name, and then title and name are the same for both charts; the
        // identity comes from the field itself.
        data.fieldIdentity = field.identity();
        data.description = tr("Values for custom field %1 for all guests.").arg(field.name());
        if (!namesOnly) {
            // Guests are tallied by the text they show. A text that is not among the values listed
            // below, such as that of a guest without a choice, gets no slice, so the slices may
            // add up to fewer than all guests.
            QHash<QString, int> counts;
            for (const MNGuest *guest : std::as_const(m_guests))
                ++counts[customValueText(guest, field, false)];
            // Pairs of the value as the colours know it and as guests show it.
            QList<QPair<QString, QString>> values;
            if (yesNo) {
                values << qMakePair(QStringLiteral("Yes"), tr("Yes"))
                       << qMakePair(QStringLiteral("No"), tr("No"));
            } else {
                const QStringList options = field.allowedValues();
                for (const QString &option : options)
                    values << qMakePair(option, option);
            }
            for (const auto &[key, text] : std::as_const(values)) {
                const int count = counts.value(text);
                // Yes and No both stay even at zero, while an option that no guest has is left
                // out.
                if (!yesNo && count == 0)
                    continue;
                // Only Yes and No go through the user's terms; the options of a selection are the
                // plan's own text and are shown as they stand.
                data.slices << slice(yesNo ? chartTerm(text) : text, count,
                                     colours.colours(field.name(), key).colour1);
            }
        }
        charts << data;
    }
    return charts;
}
