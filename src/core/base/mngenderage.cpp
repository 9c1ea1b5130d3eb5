/*
 * Turns gender and age codes into translated names, and English words into codes. The codes index
 * the text tables directly, while reading compares with untranslated words, so a translated name
 * is not generally read back.
 */
#include "mngenderage.h"

#include <QCoreApplication>

#include <array>

namespace {

// The order must follow MNGuestGenderCode, since the code is the index. The texts are only marked
// for translation here and looked up on each call.
constexpr std::array<const char *, 3> genderTexts = {
    QT_TRANSLATE_NOOP("MNGuest", "Undefined"),
    QT_TRANSLATE_NOOP("MNGuest", "Male"),
    QT_TRANSLATE_NOOP("MNGuest", "Female"),
};

constexpr std::array<const char *, 2> ageTexts = {
    QT_TRANSLATE_NOOP("MNGuest", "Adult"),
    QT_TRANSLATE_NOOP("MNGuest", "Child"),
};

} // namespace

QString guestGenderName(int gender)
{
    if (gender < 0 || gender >= int(genderTexts.size()))
        return QString();
    return QCoreApplication::translate("MNGuest", genderTexts[gender]);
}

QString guestAgeName(int age)
{
    if (age < 0 || age >= int(ageTexts.size()))
        return QString();
    return QCoreApplication::translate("MNGuest", ageTexts[age]);
}

int guestGenderFromString(const QString &text)
{
    const QString lower = text.toLower();
    if (lower == QLatin1String("male"))
        return GuestMale;
    if (lower == QLatin1String("female"))
        return GuestFemale;
    return GuestGenderUndefined;
}

int guestAgeFromString(const QString &text)
{
    const QString lower = text.toLower();
    if (lower == QLatin1String("adult"))
        return GuestAdult;
    if (lower == QLatin1String("child"))
        return GuestChild;
    qWarning("undefined age");
    return GuestAdult;
}
