// Gender and age codes of guests and titles, with their names.
#pragma once

#include <QString>

enum MNGuestGenderCode { GuestGenderUndefined = 0, GuestMale = 1, GuestFemale = 2 };
enum MNGuestAgeCode { GuestAdult = 0, GuestChild = 1 };

// Translated names; empty for a code out of range.
QString guestGenderName(int gender);
QString guestAgeName(int age);
// Case-insensitive "male"/"female", anything else undefined.
int guestGenderFromString(const QString &text);
// Case-insensitive "adult"/"child", anything else adult.
int guestAgeFromString(const QString &text);
