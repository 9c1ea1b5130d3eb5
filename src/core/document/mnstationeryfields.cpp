/*
 * Builds the sorted list of fields a card's text may use, and picks out custom field names that
 * would clash with the built-in ones. The list is put together from the fixed tables below, chosen
 * by the kind of card, plus the custom fields on guest cards. Both jobs rest on one prefix test,
 * isReservedStationeryField, so the names left out of the list and the names reported as colliding
 * follow the same rule.
 */
#include "mnstationeryfields.h"

#include "mnguestproperty.h"

namespace {

// These go into the list for every kind of card, whatever the value of per.
const char *const StationeryEventFields[] = { "{event_name}", "{event_venue}", "{event_date}",
                                              "{event_notes}", "{current_date}", "{current_time}" };

const char *const StationeryGuestFields[] = {
    "{guest_title}",       "{guest_first_name}",      "{guest_first_name_initials}",
    "{guest_last_name}",   "{guest_last_name_initials}", "{guest_suffix}",
    "{guest_display_name}", "{guest_gender}",         "{guest_age}",
    "{guest_meal}",        "{guest_meal_multi_line}", "{guest_special_req}",
    "{guest_work_phone}",  "{guest_home_phone}",      "{guest_mobile}",
    "{guest_email}",       "{guest_notes}",           "{guest_vip}",
    "{guest_rsvp}",        "{guest_table}",           "{guest_barcode_id}",
    "{guest_table_section}", "{guest_seat}"
};

const char *const StationeryGroupFields[] = {
    "{group_name}",          "{group_num_members}",    "{group_members}",
    "{group_members_first}", "{group_members_multi_line}", "{group_meals}",
    "{group_special_reqs}",  "{group_tables}",         "{group_table_sections}",
    "{group_notes}",         "{group_contact}",        "{group_address}",
    "{group_address1}",      "{group_address2}",       "{group_town_city}",
    "{group_state_county}",  "{group_zip_postcode}",   "{group_country}",
    "{group_work_phone}",    "{group_home_phone}",     "{group_mobile}",
    "{group_email}",         "{group_members_barcode_ids_multi_line}"
};

const char *const StationeryTableFields[] = {
    "{table_name}",          "{table_notes}",           "{table_guests}",
    "{table_guests_multi_line}", "{table_guests_alpha}", "{table_guests_alpha_multi_line}",
    "{table_groups}",        "{table_groups_multi_line}", "{table_num_seats}",
    "{table_shape}",         "{table_meals}",           "{table_meals_multi_line}",
    "{table_guest_meals_multi_line}"
};

// N is deduced from the array, so a table can gain or lose entries without a count to keep in
// step.
template<size_t N>
void appendStationeryFields(QStringList &list, const char *const (&fields)[N])
{
    for (const char *field : fields)
        list.append(QLatin1String(field));
}

// Tests the prefix and not the tables, so "{guest_shoe}" is reserved although no table holds it.
// The comparison is case-sensitive. A built-in field with a new prefix needs that prefix added
// here, or custom fields could take its name.
bool isReservedStationeryField(const QString &field)
{
    static const QStringList prefixes = { QStringLiteral("{guest_"), QStringLiteral("{group_"),
                                          QStringLiteral("{table_"), QStringLiteral("{event_"),
                                          QStringLiteral("{current_") };
    for (const QString &prefix : prefixes) {
        if (field.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

QStringList stationeryInsertableFields(int per, const QList<MNCustomGuestField> &customFields)
{
    QStringList fields;
    appendStationeryFields(fields, StationeryEventFields);
    if (per == 0) {
        appendStationeryFields(fields, StationeryGuestFields);
        for (const MNCustomGuestField &custom : customFields) {
            // A clash drops the multi-line form of a Tags field as well, since the loop moves on
            // before either is appended.
            if (isReservedStationeryField(custom.substitutionField()))
                continue;
            fields.append(custom.substitutionField());
            if (custom.type() == MNCustomGuestField::Tags)
                fields.append(custom.multiLineSubstitutionField());
        }
    }
    // A guest card can also use the fields of a group, while a table card gets neither guest nor
    // group fields.
    if (per == 0 || per == 1)
        appendStationeryFields(fields, StationeryGroupFields);
    if (per == 2)
        appendStationeryFields(fields, StationeryTableFields);
    // Sorting comes last so that custom fields mix with the built-in ones. Equal entries are not
    // merged.
    std::sort(fields.begin(), fields.end());
    return fields;
}

QStringList stationeryFieldCollisions(const QList<MNCustomGuestField> &customFields)
{
    QStringList names;
    for (const MNCustomGuestField &custom : customFields)
        names.append(custom.name());
    return stationeryFieldCollisions(names);
}

QStringList stationeryFieldCollisions(const QStringList &names)
{
    QStringList colliding;
    for (const QString &name : names) {
        // A throwaway field lets MNCustomGuestField turn the name into its substitution field, so
        // that rule is not repeated here. Colliding names come back as given, in their input
        // order.
        const MNCustomGuestField probe(MNCustomGuestField::Text, name, {}, {}, {}, 1.0, 0);
        if (isReservedStationeryField(probe.substitutionField()))
            colliding.append(name);
    }
    return colliding;
}
