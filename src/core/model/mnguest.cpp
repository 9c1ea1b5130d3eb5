/*
 * Holds a guest's data and maps the numeric codes for gender, age, RSVP, proximity, filter and
 * name order to texts, icons, colours and list rows. Gender, age and RSVP codes pass through
 * validCode() in the constructor and the setters, so the stored ones stay in range, while the
 * table lookups check their argument themselves. Tables are kept either by code or in list order,
 * and the ToIndex and FromIndex methods convert between the two. Gaps are filled on reading: a
 * missing picture by gender and age, a missing phone or email by asking the group.
 */
#include "mnguest.h"
#include "mngenderage.h"

#include "mnfiles.h"
#include "mngroup.h"
#include "mnguestproperty.h"
#include "mnpixmap.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QtDebug>

#include <array>

namespace {

// A code read from a file that is not one of ours is taken as 0.
int validCode(int code, int last)
{
    // Negative codes and codes above last both become 0, so an RSVP of 9 is stored as Unset.
    return code >= 0 && code <= last ? code : 0;
}

QString guestTranslated(const char *text)
{
    return QCoreApplication::translate("MNGuest", text);
}

// By code.
constexpr std::array<const char *, 6> rsvpTexts = {
    QT_TRANSLATE_NOOP("MNGuest", "Unset"),     QT_TRANSLATE_NOOP("MNGuest", "Accepted"),
    QT_TRANSLATE_NOOP("MNGuest", "Sent"),      QT_TRANSLATE_NOOP("MNGuest", "Declined"),
    QT_TRANSLATE_NOOP("MNGuest", "Cancelled"), QT_TRANSLATE_NOOP("MNGuest", "Arrived"),
};
// List row of each code: Sent (2) comes at row 1, ahead of Accepted (1) at row 2. rsvpFromIndex()
// uses the same table the other way round, so a new order that is not its own inverse needs a
// second table.
constexpr std::array<int, 6> rsvpPositions = { 0, 2, 1, 3, 4, 5 };
constexpr std::array<const char *, 6> rsvpIcons = {
    ":/pngs/blank_32.png",   ":/pngs/tick_32.png",     ":/pngs/mail_32.png",
    ":/pngs/decline_32.png", ":/pngs/embarass_32.png", ":/pngs/arrived_32.png",
};

// By code.
constexpr std::array<const char *, 6> proximityTexts = {
    QT_TRANSLATE_NOOP("MNGuest", "Next to"),     QT_TRANSLATE_NOOP("MNGuest", "Near to"),
    QT_TRANSLATE_NOOP("MNGuest", "Neutral"),     QT_TRANSLATE_NOOP("MNGuest", "Not next to"),
    QT_TRANSLATE_NOOP("MNGuest", "Not near to"), QT_TRANSLATE_NOOP("MNGuest", "Near not next to"),
};
constexpr std::array<const char *, 6> proximityIcons = {
    ":/pngs/heart_32.png", ":/pngs/happy_32.png", ":/pngs/blank_32.png",
    ":/pngs/sad_32.png",   ":/pngs/skull_32.png", ":/pngs/yinyang_32.png",
};
// Codes in display order.
constexpr std::array<int, 6> proximityCodes = { 0, 1, 5, 2, 3, 4 };

// The place in the table is the list row and code the value it stands for; the two differ, so
// neither may be used for the other.
struct CodeText
{
    int code;
    const char *text;
};

// In list order.
constexpr std::array<CodeText, 11> filters = { {
        { 0, QT_TRANSLATE_NOOP("MNGuest", "Assigned") },
        { 1, QT_TRANSLATE_NOOP("MNGuest", "Not assigned") },
        { 2, QT_TRANSLATE_NOOP("MNGuest", "RSVP accepted") },
        { 3, QT_TRANSLATE_NOOP("MNGuest", "RSVP not accepted") },
        { 5, QT_TRANSLATE_NOOP("MNGuest", "RSVP unset") },
        { 6, QT_TRANSLATE_NOOP("MNGuest", "RSVP sent") },
        { 7, QT_TRANSLATE_NOOP("MNGuest", "RSVP declined") },
        { 8, QT_TRANSLATE_NOOP("MNGuest", "RSVP cancelled") },
        { 10, QT_TRANSLATE_NOOP("MNGuest", "RSVP arrived") },
        { 4, QT_TRANSLATE_NOOP("MNGuest", "All") },
        { 9, QT_TRANSLATE_NOOP("MNGuest", "Selected...") },
} };

// In list order (the texts alphabetically).
constexpr std::array<CodeText, 11> nameOrders = { {
        { 0, QT_TRANSLATE_NOOP("MNGuest", "Display name") },
        { 4, QT_TRANSLATE_NOOP("MNGuest", "F. Last") },
        { 7, QT_TRANSLATE_NOOP("MNGuest", "First L.") },
        { 3, QT_TRANSLATE_NOOP("MNGuest", "First Last") },
        { 2, QT_TRANSLATE_NOOP("MNGuest", "Last, F.") },
        { 1, QT_TRANSLATE_NOOP("MNGuest", "Last, First") },
        { 8, QT_TRANSLATE_NOOP("MNGuest", "Last, Title First") },
        { 6, QT_TRANSLATE_NOOP("MNGuest", "Title F. Last") },
        { 9, QT_TRANSLATE_NOOP("MNGuest", "Title F. Last Suffix") },
        { 5, QT_TRANSLATE_NOOP("MNGuest", "Title First Last") },
        { 10, QT_TRANSLATE_NOOP("MNGuest", "Title First Last Suffix") },
} };

struct DefaultPicture
{
    const char *path;
    const char *name;
};

// [gender][age]
constexpr DefaultPicture defaultPictures[3][2] = {
    { { ":/pngs/unknown_adult_64.png", QT_TRANSLATE_NOOP("MNGuest", "Adult") },
      { ":/pngs/unknown_child_64.png", QT_TRANSLATE_NOOP("MNGuest", "Child") } },
    { { ":/pngs/male_adult_64.png", QT_TRANSLATE_NOOP("MNGuest", "Man") },
      { ":/pngs/male_child_64.png", QT_TRANSLATE_NOOP("MNGuest", "Boy") } },
    { { ":/pngs/female_adult_64.png", QT_TRANSLATE_NOOP("MNGuest", "Woman") },
      { ":/pngs/female_child_64.png", QT_TRANSLATE_NOOP("MNGuest", "Girl") } },
};

} // namespace

MNGuest::MNGuest(const QString &id, bool anonymous, const QString &displayName,
                 const QString &title, const QString &firstName, const QString &lastName,
                 const QString &suffix, const QString &meal, int gender, int age, bool locked,
                 const QString &notes, MNPixmap *picture, bool vip, int rsvp,
                 const QString &special, const MNGuestContact &contact,
                 const MNCustomValues &customValues)
    : MNObject(id, notes), d(new Values), m_picture(picture)
{
    d->anonymous = anonymous;
    d->displayName = displayName;
    d->title = title;
    d->firstName = firstName;
    d->lastName = lastName;
    d->suffix = suffix;
    d->meal = meal;
    d->gender = validCode(gender, Female);
    d->age = validCode(age, Child);
    d->locked = locked;
    d->vip = vip;
    d->rsvp = validCode(rsvp, RsvpArrived);
    d->special = special;
    d->contact = contact;
    const QMap<int, QVariant> &values = customValues.m_values;
    // The values become a vector indexed by slot, sized by the highest key, which a QMap keeps
    // last. Keys 0 and 3 give four slots, with 1 and 2 left as invalid QVariants. lastKey() needs
    // a map that is not empty, and keys must not be negative.
    if (!values.isEmpty())
        d->customValues.resize(values.lastKey() + 1);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        d->customValues[it.key()] = it.value();
}

// The copy shares the data but takes no picture, so displayPicture() gives the default one for its
// gender and age.
MNGuest::MNGuest(const MNGuest &other) : MNObject(other), d(other.d), m_picture(nullptr) { }

MNGuest::~MNGuest() = default;

QString MNGuest::name() const
{
    return nameInOrder(DisplayNameOrder, false);
}

QString MNGuest::displayName() const
{
    return d->anonymous ? anonymousName() : d->displayName;
}

void MNGuest::setGender(int gender)
{
    d->gender = validCode(gender, Female);
    touch();
}

void MNGuest::setAge(int age)
{
    d->age = validCode(age, Child);
    touch();
}

void MNGuest::setRsvp(int rsvp)
{
    d->rsvp = validCode(rsvp, RsvpArrived);
    touch();
}

QVariant MNGuest::customValue(const MNCustomGuestField &field) const
{
    // value() returns an invalid QVariant for a slot past the end, so a field that was never set
    // needs no check.
    return d->customValues.value(field.id());
}

void MNGuest::setCustomValue(const MNCustomGuestField &field, const QVariant &value)
{
    const int slot = field.id();
    if (!field.isCustom())
        return;
    // Grows the vector up to the slot: with two slots, writing slot 4 makes five and leaves 2 and
    // 3 invalid. Fields that are not custom have been turned away above without a touch().
    if (slot >= d->customValues.size())
        d->customValues.resize(slot + 1);
    d->customValues[slot] = value;
    touch();
}

MNCustomValues MNGuest::customValues() const
{
    MNCustomValues values;
    // Slots that were never set are included, so keys 0 and 3 passed to the constructor come back
    // as 0 to 3.
    for (int slot = 0; slot < d->customValues.size(); ++slot)
        values.m_values.insert(slot, d->customValues.at(slot));
    return values;
}

QStringList MNGuest::splitMeal(const QString &meal)
{
    // Only the outer ends are trimmed: "Soup, Fish" gives "Soup" and " Fish" with its space. An
    // empty meal gives a list of one empty text, not an empty list.
    return meal.trimmed().split(QLatin1Char(','));
}

MNPixmap MNGuest::displayPicture() const
{
    return m_picture ? MNPixmap(*m_picture) : genderAgePicture();
}

MNPixmap MNGuest::genderAgePicture() const
{
    return defaultPicture(d->gender, d->age);
}

MNPixmap MNGuest::defaultPicture(int gender, int age)
{
    // Guards the table indexes, since callers may pass any numbers; the result is then a
    // default-constructed MNPixmap.
    if (gender < 0 || gender > Female || age < 0 || age > Child)
        return MNPixmap();
    const DefaultPicture &picture = defaultPictures[gender][age];
    return MNPixmap(cachedPixmap(QLatin1String(picture.path)), guestTranslated(picture.name),
                    QString());
}

bool MNGuest::hasDefaultPicture() const
{
    // A picture that was set also counts as default if it matches the one for the current gender
    // and age, so setGender() or setAge() can change the answer.
    return !m_picture || pixmapsMatch(*m_picture, genderAgePicture(), false);
}

// The group's phone counts for each of its guests, and a guest with no group has only their own.
// hasEmail() works the same way.
bool MNGuest::hasPhone() const
{
    if (d->contact.hasPhone())
        return true;
    return m_group && m_group->hasPhone();
}

bool MNGuest::hasEmail() const
{
    if (d->contact.hasEmail())
        return true;
    return m_group && m_group->hasEmail();
}

QString MNGuest::genderName(int gender)
{
    return guestGenderName(gender);
}

QString MNGuest::ageName(int age)
{
    return guestAgeName(age);
}

QString MNGuest::rsvpName(int rsvp, bool unsetIsEmpty)
{
    if (rsvp < 0 || rsvp >= int(rsvpTexts.size()) || (rsvp == RsvpUnset && unsetIsEmpty))
        return QString();
    return guestTranslated(rsvpTexts[rsvp]);
}

QString MNGuest::proximityName(int proximity, bool neutralIsEmpty)
{
    if (proximity < 0 || proximity >= int(proximityTexts.size())
        || (proximity == Neutral && neutralIsEmpty))
        return QString();
    return guestTranslated(proximityTexts[proximity]);
}

QString MNGuest::filterName(int filter)
{
    // Searched by code, because the table is in list order: code 4 is at row 9.
    for (const CodeText &entry : filters) {
        if (entry.code == filter)
            return guestTranslated(entry.text);
    }
    return QString();
}

int MNGuest::genderFromString(const QString &text)
{
    return guestGenderFromString(text);
}

int MNGuest::ageFromString(const QString &text)
{
    return guestAgeFromString(text);
}

QColor MNGuest::rsvpColour(int rsvp)
{
    switch (rsvp) {
    case RsvpAccepted:
        return QColor(Qt::darkGreen);
    case RsvpSent:
        return QColor(Qt::gray);
    case RsvpDeclined:
        return QColor(Qt::blue);
    case RsvpCancelled:
        return QColor(Qt::darkRed);
    case RsvpArrived:
        return QColor(Qt::darkMagenta);
    // Unset and unknown codes share this colour.
    default:
        return QColor(Qt::lightGray);
    }
}

QColor MNGuest::ageColour(int age)
{
    return age == Child ? QColor(185, 212, 255) : QColor(40, 100, 255);
}

QPixmap MNGuest::rsvpIcon(int rsvp)
{
    if (rsvp < 0 || rsvp >= int(rsvpIcons.size()))
        return QPixmap();
    return cachedPixmap(QLatin1String(rsvpIcons[rsvp]));
}

QPixmap MNGuest::proximityIcon(int proximity, bool neutralIcon)
{
    // neutralIcon works the other way round from neutralIsEmpty in proximityName(): here false is
    // what gives the empty result.
    if (proximity < 0 || proximity >= int(proximityIcons.size())
        || (proximity == Neutral && !neutralIcon))
        return QPixmap();
    return cachedPixmap(QLatin1String(proximityIcons[proximity]));
}

int MNGuest::rsvpToIndex(int rsvp)
{
    if (rsvp < 0 || rsvp >= int(rsvpPositions.size()))
        return 0;
    return rsvpPositions[rsvp];
}

int MNGuest::rsvpFromIndex(int index)
{
    // The position map only swaps 1 and 2, so it is its own inverse.
    if (index < 1 || index >= int(rsvpPositions.size()))
        return RsvpUnset;
    return rsvpPositions[index];
}

QList<int> MNGuest::proximityOrder()
{
    return QList<int>(proximityCodes.begin(), proximityCodes.end());
}

int MNGuest::proximityToIndex(int proximity)
{
    for (int i = 0; i < int(proximityCodes.size()); ++i) {
        if (proximityCodes[i] == proximity)
            return i;
    }
    // Callers have to expect -1 for an unknown code, unlike with rsvpToIndex() and
    // filterToIndex(), which give 0. proximityFromIndex() turns -1 into Neutral.
    return -1;
}

int MNGuest::proximityFromIndex(int index)
{
    if (index < 0 || index >= int(proximityCodes.size()))
        return Neutral;
    return proximityCodes[index];
}

QStringList MNGuest::filterNames()
{
    QStringList names;
    // Row i has to name the filter that filterFromIndex(i) returns, which holds because both read
    // the same table in order.
    for (const CodeText &entry : filters)
        names.append(guestTranslated(entry.text));
    return names;
}

int MNGuest::filterToIndex(int filter)
{
    for (int i = 0; i < int(filters.size()); ++i) {
        if (filters[i].code == filter)
            return i;
    }
    return 0;
}

int MNGuest::filterFromIndex(int index)
{
    if (index < 0 || index >= int(filters.size()))
        return FilterAll;
    return filters[index].code;
}

QStringList MNGuest::nameOrderNames()
{
    QStringList names;
    for (const CodeText &entry : nameOrders)
        names.append(guestTranslated(entry.text));
    return names;
}

int MNGuest::nameOrderToIndex(int order)
{
    if (order < 0)
        return 0;
    for (int i = 0; i < int(nameOrders.size()); ++i) {
        if (nameOrders[i].code == order)
            return i;
    }
    // The table holds exactly the codes 0 to 10, so a higher code such as 12 is its own row, and
    // nameOrderFromIndex() returns it unchanged. Code 4 maps to row 1 and back. A gap in the
    // table's codes would let two orders share a row.
    return order;
}

int MNGuest::nameOrderFromIndex(int index)
{
    if (index < 0)
        return 0;
    // Rows past the table stand for themselves, matching nameOrderToIndex().
    if (index < int(nameOrders.size()))
        return nameOrders[index].code;
    return index;
}
