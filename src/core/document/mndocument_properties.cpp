// The plan document: a guest's value of any guest property, as a value and as
// display text, and the queries on the property registry and custom fields.
#include "mndocument.h"

#include "mnfixedpoint.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestnames.h"
#include "mnpartialgroup.h"
#include "mnpixmap.h"
#include "mntable.h"
#include "mntexthelpers.h"
#include "mnusersettings.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// Passes a text through the user's own terms if the caller wants them. Without settings the text
// comes back unchanged, so display code can call this before any settings exist.
QString withTerms(const QString &text, bool useTerms)
{
    if (!useTerms)
        return text;
    const MNUserSettings *settings = userSettings();
    return settings ? settings->term(text) : text;
}

// The word is translated first and only then looked up as a term, so the lookup receives the word
// in the user's language and not the English source.
QString yesNoText(bool value, bool useTerms)
{
    return withTerms(value ? QCoreApplication::translate("MNDocument", "Yes")
                           : QCoreApplication::translate("MNDocument", "No"),
                     useTerms);
}

// Stands in for a custom field asked for at a position the list does not have.
MNCustomGuestField noCustomField()
{
    return MNCustomGuestField(MNGuestProperty::Undefined, QString(), QStringList(), QVariant(),
                              QString(), 1.0, MNGuestProperty::InvalidId);
}

} // namespace

// Turns one guest's stored value into text according to the field's type. useTerms matters for
// yes/no fields alone; the other types show their value as it is stored or formatted.
QString MNDocument::customValueText(const MNGuest *guest, const MNCustomGuestField &field,
                                    bool useTerms) const
{
    if (!guest)
        return QString();
    const QVariant value = guest->customValue(field);
    switch (field.type()) {
    case MNGuestProperty::YesNo:
        return yesNoText(value.toBool(), useTerms);
    case MNGuestProperty::Text:
    case MNGuestProperty::Tags:
        return value.toString();
    case MNGuestProperty::Number:
        // QVariant::toInt gives 0 for a value that is no number, so such a value shows as "0" and
        // not as an empty text.
        return QString::number(value.toInt());
    case MNGuestProperty::Currency:
        return MNFixedPoint::fromVariant(value).toLocaleString();
    case MNGuestProperty::Selection: {
        // The position may come from a damaged file: anything that is not one
        // of the allowed values has no text.
        bool ok = false;
        const int position = value.toInt(&ok);
        const QStringList allowed = field.allowedValues();
        // With three allowed values the positions 0 to 2 are good. The ok flag is needed because a
        // failed conversion also yields 0, which would otherwise pass for the first choice.
        if (!ok || position < 0 || position >= allowed.size())
            return QString();
        return allowed.at(position);
    }
    default:
        return QString();
    }
}

// Sums up one field over a whole group. Numbers and currency amounts are added up; the other types
// are collected as texts and handed to countedSummary. An empty group gives a sum of zero, or an
// empty list of texts.
QString MNDocument::customFieldSummary(const MNPartialGroup &partialGroup,
                                       const MNCustomGuestField &field) const
{
    const QList<MNGuest *> guests = partialGroup.guests();

    switch (field.type()) {
    case MNGuestProperty::Number: {
        // In 64 bits: many large values must not wrap round.
        qint64 sum = 0;
        // Three guests with 2,000,000,000 each give 6,000,000,000, well past the 2,147,483,647
        // that an int can hold. Each single value is still read as an int.
        for (const MNGuest *guest : guests) {
            if (guest)
                sum += guest->customValue(field).toInt();
        }
        return QString::number(sum);
    }
    case MNGuestProperty::Currency: {
        MNFixedPoint sum;
        for (const MNGuest *guest : guests) {
            if (guest)
                sum += MNFixedPoint::fromVariant(guest->customValue(field));
        }
        return sum.toLocaleString();
    }
    case MNGuestProperty::Undefined:
        return QString();
    default:
        break;
    }

    // Repeats stay in the list on purpose, since countedSummary needs each occurrence. A null
    // guest adds nothing, because customValueText answers it with an empty text.
    QStringList texts;
    for (const MNGuest *guest : guests) {
        // Terms are left out here, so yes/no fields contribute the plain translated words. A "No"
        // is text too and is counted like a "Yes".
        const QString text = customValueText(guest, field, false);
        if (field.type() == MNGuestProperty::Tags) {
            // Each tag counts by itself: "red, blue, ,red" adds "red", "blue" and "red". Trimming
            // makes "blue" and " blue" the same tag, and the blank piece between two commas is
            // dropped.
            const QStringList tags = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
            for (const QString &tag : tags) {
                const QString trimmed = tag.trimmed();
                if (!trimmed.isEmpty())
                    texts << trimmed;
            }
        } else if (!text.isEmpty()) {
            texts << text;
        }
    }
    return countedSummary(texts);
}

// Custom fields go to customValueText. Of the built-in properties, those stored as a code or a
// flag are put into words here; the rest take their text from guestPropertyValue.
QString MNDocument::guestPropertyText(const MNGuest *guest, const MNGuestProperty &property,
                                      bool useTerms) const
{
    if (!guest)
        return QString();
    // Ids from 0 up belong to custom fields, negative ones to the built-in registry. The same
    // split is made in guestPropertyValue and guestPropertyById, so all three must change
    // together.
    if (property.id() >= 0) {
        // By name, and the last field of that name wins.
        for (qsizetype i = m_customFields.size() - 1; i >= 0; --i) {
            if (m_customFields.at(i).name() == property.name())
                return customValueText(guest, m_customFields.at(i), useTerms);
        }
        return QString();
    }

    switch (property.id()) {
    case MNGuestProperty::GenderId:
        // Gender, age and reply would come out of guestPropertyValue as bare numbers, so they need
        // their names looked up here.
        return withTerms(MNGuest::genderName(guest->gender()), useTerms);
    case MNGuestProperty::AgeId:
        return withTerms(MNGuest::ageName(guest->age()), useTerms);
    case MNGuestProperty::VipId:
        return yesNoText(guest->isVip(), useTerms);
    case MNGuestProperty::RsvpId:
        return withTerms(MNGuest::rsvpName(guest->rsvp(), false), useTerms);
    case MNGuestProperty::AnonId:
        return yesNoText(guest->isAnon(), useTerms);
    case MNGuestProperty::LockedId:
        return yesNoText(guest->isLocked(), useTerms);
    case MNGuestProperty::TitleId:
    case MNGuestProperty::FirstNameId:
    case MNGuestProperty::LastNameId:
    case MNGuestProperty::DisplayNameId:
    case MNGuestProperty::MealId:
    case MNGuestProperty::SpecialId:
    case MNGuestProperty::NotesId:
    case MNGuestProperty::GroupId:
    case MNGuestProperty::TableId:
    case MNGuestProperty::SuffixId:
    case MNGuestProperty::WorkPhoneId:
    case MNGuestProperty::HomePhoneId:
    case MNGuestProperty::MobileId:
    case MNGuestProperty::EmailId:
        // An invalid QVariant turns into an empty string, so a guest without a group or a table
        // simply has no text. A new plain-text property must be added both to this case list and
        // to guestPropertyValue.
        return guestPropertyValue(guest, property).toString();
    default:
        return QString();
    }
}

// Gives the raw value, with codes left as numbers and flags as bools. An invalid QVariant stands
// for a null guest, an unknown property, a missing group or an unseated guest.
QVariant MNDocument::guestPropertyValue(const MNGuest *guest, const MNGuestProperty &property) const
{
    if (!guest)
        return QVariant();
    if (property.id() >= 0) {
        // Searches from the back as guestPropertyText does, so that value and text of a property
        // always come from the same field.
        for (qsizetype i = m_customFields.size() - 1; i >= 0; --i) {
            if (m_customFields.at(i).name() == property.name())
                return guest->customValue(m_customFields.at(i));
        }
        return QVariant();
    }

    switch (property.id()) {
    case MNGuestProperty::TitleId:
        return guest->title();
    case MNGuestProperty::FirstNameId:
        return guest->firstName();
    case MNGuestProperty::LastNameId:
        return guest->lastName(false);
    case MNGuestProperty::DisplayNameId:
        return guest->displayName();
    case MNGuestProperty::GenderId:
        return guest->gender();
    case MNGuestProperty::AgeId:
        return guest->age();
    case MNGuestProperty::MealId:
        return guest->meal();
    case MNGuestProperty::SpecialId:
        return guest->special();
    case MNGuestProperty::NotesId:
        return guest->notes(false);
    case MNGuestProperty::VipId:
        return guest->isVip();
    case MNGuestProperty::RsvpId:
        return guest->rsvp();
    case MNGuestProperty::GroupId:
        return guest->group() ? QVariant(guest->group()->name()) : QVariant();
    case MNGuestProperty::TableId: {
        MNTable *table = nullptr;
        // The guest does not know the table; findGuest looks it up in the plan and fills in the
        // pointer.
        if (!findGuest(guest, &table) || !table)
            return QVariant();
        return table->name();
    }
    case MNGuestProperty::SuffixId:
        return guest->suffix();
    case MNGuestProperty::AnonId:
        return guest->isAnon();
    case MNGuestProperty::LockedId:
        return guest->isLocked();
    case MNGuestProperty::WorkPhoneId:
        return guest->contact().workPhone();
    case MNGuestProperty::HomePhoneId:
        return guest->contact().homePhone();
    case MNGuestProperty::MobileId:
        return guest->contact().mobilePhone();
    case MNGuestProperty::EmailId:
        return guest->contact().email();
    default:
        return QVariant();
    }
}

const MNCustomGuestField &MNDocument::customField(int index) const
{
    if (index < 0 || index >= m_customFields.size()) {
        static const MNCustomGuestField none = noCustomField();
        return none;
    }
    return m_customFields.at(index);
}

MNCustomGuestField &MNDocument::modifiableCustomField(int index)
{
    if (index < 0 || index >= m_customFields.size()) {
        // Changes to a field that is not there go nowhere.
        static MNCustomGuestField scratch = noCustomField();
        scratch = noCustomField();
        return scratch;
    }
    return m_customFields[index];
}

// The pointer leads into m_customFields itself and holds only until that list is changed. A
// negative id is refused at once, since those belong to built-in properties.
const MNCustomGuestField *MNDocument::customFieldById(int id) const
{
    if (id < 0)
        return nullptr;
    for (const MNCustomGuestField &field : m_customFields) {
        if (field.id() == id)
            return &field;
    }
    return nullptr;
}

// Same search as customFieldById, but the position found stays usable as an index where a pointer
// would be lost when the list reallocates.
int MNDocument::customFieldPosition(int id) const
{
    if (id < 0)
        return -1;
    for (int i = 0; i < m_customFields.size(); ++i) {
        if (m_customFields.at(i).id() == id)
            return i;
    }
    return -1;
}

const MNCustomGuestField *MNDocument::customFieldByIdentity(quint64 identity) const
{
    const int at = customFieldPositionOfIdentity(identity);
    return at >= 0 ? &m_customFields.at(at) : nullptr;
}

int MNDocument::customFieldPositionOfIdentity(quint64 identity) const
{
    // Zero means "no identity". Without this check a field that had none would be found by anyone
    // asking for nothing.
    if (identity == 0)
        return -1;
    for (int i = 0; i < m_customFields.size(); ++i) {
        if (m_customFields.at(i).identity() == identity)
            return i;
    }
    return -1;
}

// Collects the default of each custom field of the plan into one set of values, keyed by the
// field.
MNCustomValues MNDocument::customFieldDefaults() const
{
    MNCustomValues defaults;
    for (const MNCustomGuestField &field : m_customFields)
        defaults.setValue(field, field.defaultValue());
    return defaults;
}

QString MNDocument::defaultDisplayName(const MNGuest *guest) const
{
    const MNUserSettings *settings = userSettings();
    // With no settings the pattern is empty. guestsWithDefaultDisplayName picks its pattern the
    // same way, and the two must agree for its comparison to hold. A null guest is caught in
    // formatDisplayName.
    return formatDisplayName(guest, settings ? settings->defaultDisplayName() : QString(), true);
}

QString MNDocument::formatDisplayName(const MNGuest *guest, const QString &pattern,
                                      bool removeRemainingFields) const
{
    if (!guest)
        return QString();
    // The custom values go in as texts, so a pattern can name custom fields next to the title,
    // names and suffix.
    const QHash<QString, QString> values = customValueTexts(guest);
    return fillDisplayNamePattern(guest->title(), guest->firstName(), guest->lastName(false),
                                  guest->suffix(), &values, removeRemainingFields, pattern);
}

// The plan's own pictures come first, in stored order, followed by the default pictures if wanted.
// The list holds copies, so callers may keep it when the plan's pictures change.
QList<MNPixmap> MNDocument::guestImageChoices(bool withDefaultPictures) const
{
    QList<MNPixmap> choices;
    for (const MNPixmap *picture : m_guestPictures) {
        if (picture)
            choices << *picture;
    }
    if (!withDefaultPictures)
        return choices;

    // Both loops count through enum values, so GenderUndefined to Female and Adult to Child must
    // stay unbroken runs in MNGuest.
    for (int gender = MNGuest::GenderUndefined; gender <= MNGuest::Female; ++gender) {
        for (int age = MNGuest::Adult; age <= MNGuest::Child; ++age) {
            const MNPixmap picture = MNGuest::defaultPicture(gender, age);
            // choices grows during the loops, so a default is compared with the defaults added
            // before it too. Two combinations sharing one picture offer it once.
            const bool known = std::any_of(choices.cbegin(), choices.cend(),
                                           [&picture](const MNPixmap &choice) {
                                               return pixmapsMatch(choice, picture, false);
                                           });
            if (!known)
                choices << picture;
        }
    }
    return choices;
}

// Lists built-in properties first, then custom fields. The pointers lead into the registry and
// m_customFields, so the result must not be kept across a change to the custom fields.
QList<const MNGuestProperty *> MNDocument::guestProperties(bool onlyTyped, bool excludeCustomFields,
                                                           bool onlyGroupable) const
{
    // Each switch only narrows the choice: with both off everything passes, with both on a
    // property needs typed values and a value kind other than 0.
    const auto wanted = [onlyTyped, onlyGroupable](const MNGuestProperty &property) {
        return !(onlyTyped && !property.hasTypedValues())
                && !(onlyGroupable && property.valueKind() == 0);
    };

    QList<const MNGuestProperty *> properties;
    // Taken by reference because addresses of its elements are handed out; those of a local copy
    // would dangle after the return.
    const QList<MNGuestProperty> &registry = guestPropertyRegistry();
    for (const MNGuestProperty &property : registry) {
        if (wanted(property))
            properties << &property;
    }
    if (!excludeCustomFields) {
        for (const MNCustomGuestField &field : m_customFields) {
            if (wanted(field))
                properties << &field;
        }
    }
    return properties;
}

const MNGuestProperty *MNDocument::guestPropertyById(int id) const
{
    if (id >= 0)
        return customFieldById(id);
    for (const MNGuestProperty &property : guestPropertyRegistry()) {
        if (property.id() == id)
            return &property;
    }
    return nullptr;
}

// Returns a plain copy of name, id and type, so it stays valid whatever happens to the fields.
// Built-in properties are tried before custom ones, and an unknown name gives a default-made
// property.
MNGuestProperty MNDocument::guestPropertyByName(const QString &name) const
{
    for (const MNGuestProperty &property : guestPropertyRegistry()) {
        if (property.name() == name)
            return MNGuestProperty(property.name(), property.id(), property.type());
    }
    for (const MNCustomGuestField &field : m_customFields) {
        if (field.name() == name)
            return MNGuestProperty(field.name(), field.id(), field.type());
    }
    return MNGuestProperty();
}

bool MNDocument::isGuestPropertyName(const QString &name) const
{
    for (const MNGuestProperty &property : guestPropertyRegistry()) {
        if (property.name() == name)
            return true;
    }
    return isCustomFieldName(name);
}

bool MNDocument::isCustomFieldName(const QString &name) const
{
    for (const MNCustomGuestField &field : m_customFields) {
        if (field.name() == name)
            return true;
    }
    return false;
}

QString MNDocument::uniquePropertyName(const QString &text) const
{
    QSet<QString> taken;
    // Names are collected in lower case, built-in and custom alike, so a new name cannot differ
    // from an old one by case alone.
    for (const MNGuestProperty *property : guestProperties(false, false, false))
        taken.insert(property->name().toLower());

    const QString base = text.trimmed();
    // With "Diet" and "diet2" taken, the text " Diet " is trimmed, "Diet" and "Diet2" are refused
    // and "Diet3" is returned. The loop ends because the taken names are finite in number while
    // the candidates are not. A blank text stays blank if no property has an empty name.
    for (int n = 1;; ++n) {
        const QString candidate = n == 1 ? base : base + QString::number(n);
        if (!taken.contains(candidate.toLower()))
            return candidate;
    }
}
