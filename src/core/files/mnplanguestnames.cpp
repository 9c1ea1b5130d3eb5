/*
 * Turns the names and attribute names found in a plan file into wording fit for a message. One
 * function builds a guest's label, the other a field's label, and they share no state. Both work
 * by fallback: a better name is tried first, and the raw attribute is returned when no field name
 * is found.
 */
#include "mnplanguestnames.h"

#include "mndocument.h"
#include "mnguestproperty.h"
#include "mnusersettings.h"

#include <QChar>
#include <QHash>

QString planGuestLabel(const QString &firstName, const QString &lastName,
                       const QString &displayName)
{
    // simplified() also strips the joining space, so two empty names give an empty string and the
    // fallback below applies.
    QString name = (firstName + QLatin1Char(' ') + lastName).simplified();
    if (name.isEmpty())
        name = displayName.simplified();
    // The ellipsis counts towards the limit: a name of 61 characters becomes 59 plus the ellipsis,
    // 60 in all.
    constexpr int Longest = 60;
    if (name.size() > Longest)
        name = name.left(Longest - 1) + QChar(0x2026);
    return name;
}

QString planGuestFieldLabel(const MNDocument &doc, const QString &attribute,
                            const std::function<QString(int)> &customFieldName)
{
    const QString customPrefix = QStringLiteral("custom_value_");
    // "custom_value_3" asks customFieldName for 3. A suffix that is no number, an empty function
    // or an empty answer all give back the attribute unchanged.
    if (attribute.startsWith(customPrefix)) {
        bool ok = false;
        const int n = attribute.mid(customPrefix.size()).toInt(&ok);
        const QString name = ok && customFieldName ? customFieldName(n) : QString();
        return name.isEmpty() ? attribute : name;
    }
    static const QHash<QString, int> builtIn = {
        { QStringLiteral("display_name"), MNGuestProperty::DisplayNameId },
        { QStringLiteral("title"), MNGuestProperty::TitleId },
        { QStringLiteral("first_name"), MNGuestProperty::FirstNameId },
        { QStringLiteral("last_name"), MNGuestProperty::LastNameId },
        { QStringLiteral("suffix"), MNGuestProperty::SuffixId },
        { QStringLiteral("meal"), MNGuestProperty::MealId },
        { QStringLiteral("notes"), MNGuestProperty::NotesId },
        { QStringLiteral("special"), MNGuestProperty::SpecialId },
        { QStringLiteral("guest_work_phone"), MNGuestProperty::WorkPhoneId },
        { QStringLiteral("guest_home_phone"), MNGuestProperty::HomePhoneId },
        { QStringLiteral("guest_mobile_phone"), MNGuestProperty::MobileId },
        { QStringLiteral("guest_email"), MNGuestProperty::EmailId },
    };
    // An attribute missing from the table maps to InvalidId, which skips the document lookup and
    // ends in the raw attribute.
    const int id = builtIn.value(attribute, MNGuestProperty::InvalidId);
    const MNGuestProperty *property =
            id == MNGuestProperty::InvalidId ? nullptr : doc.guestPropertyById(id);
    if (!property)
        return attribute;
    const MNUserSettings *settings = userSettings();
    return settings ? settings->term(property->name()) : property->name();
}
