// Cell texts of an import row turned into guest values: words for RSVP,
// gender, age and VIP, guest counts, pictures and custom-field values.
#pragma once

#include "mnpixmap.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class MNCustomGuestField;

// Line breaks become blanks; trimmed.
QString importSingleLineText(const QString &text);
// Whole words first ("confirmed", "regrets" ...), then the first letter.
int importRsvpState(const QString &text);
int importGender(const QString &text);
int importAge(const QString &text);
bool importVip(const QString &text);
// A whole decimal number, at most 999; 0 for any other text.
int importGuestCount(const QString &text);
// Line breaks and commas become blanks, white-space runs one blank, at most
// 30 characters: the form a Selection value can take.
QString cleanSelectionValue(const QString &text);
constexpr int kImportSelectionValueLength = 30;
// The Selection value of a guest whose cell named no allowed value.
constexpr int kImportNoSelectionValue = -1;

// A cell's value for a custom field, starting from its default. Issue texts
// (a cleaned Selection value, an unrecognised value) are appended to issues.
// A Selection cell that names none of the allowed values gives no value
// (kImportNoSelectionValue), never the default.
QVariant importCustomValue(const MNCustomGuestField &field, const QVariant &defaultValue,
                           const QString &text, QStringList *issues);

// The guest picture a cell names, relative paths resolved against
// sourceFolder, read no larger than 128 pixels a side. On failure the
// picture is null and issue says why.
struct MNImportPicture
{
    MNPixmap picture;
    QString issue;
    bool found = false;
};
MNImportPicture readImportPicture(const QString &path, const QString &sourceFolder);
constexpr int kImportPictureSize = 128;

// The i-th value when there is one, else the first, else the default.
template<typename T>
T importValueFor(const QList<T> &values, int i, const T &defaultValue)
{
    if (i < values.size())
        return values.at(i);
    if (!values.isEmpty())
        return values.first();
    return defaultValue;
}
