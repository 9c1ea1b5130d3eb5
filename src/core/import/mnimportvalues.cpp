/*
 * Each function turns one cell text into a value for a guest and keeps no state between calls, so
 * they can be called in any order. The RSVP, count, custom-field and picture readers first flatten
 * the cell with importSingleLineText; gender, age and VIP look only at its first letter. Text that
 * isn't recognised doesn't stop the import: the word readers fall back to 0 or false, while
 * importCustomValue and readImportPicture also report the problem as a translated text for the
 * user.
 */
#include "mnimportvalues.h"

#include "mnfixedpoint.h"
#include "mnguestproperty.h"
#include "mntexthelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

#include <optional>

namespace {

// A blank cell gives a null QChar, whose code is 0, so it matches none of the letters the callers
// compare with and ends in their fallback.
QChar importValuesFirstLetter(const QString &text)
{
    const QString cleaned = text.toLower().trimmed();
    return cleaned.isEmpty() ? QChar() : cleaned.at(0);
}

QString importValuesTr(const char *text)
{
    return QCoreApplication::translate("MNImportValues", text);
}

} // namespace

QString importSingleLineText(const QString &text)
{
    QString result = text;
    // "\r\n" has to go before the lone "\n"; the other way round, a Windows line break would leave
    // its "\r" in the middle of the text.
    result.replace(QLatin1String("\r\n"), QLatin1String(" "));
    result.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return result.trimmed();
}

int importRsvpState(const QString &text)
{
    const QString word = importSingleLineText(text).toLower();
    // The whole words must be tested before the first letter, which would sort them differently:
    // "confirmed" would give 4 through 'c', "delivered" 3 through 'd' and "regrets" 0.
    if (word == QLatin1String("arrived"))
        return 5;
    if (word == QLatin1String("confirmed"))
        return 1;
    if (word == QLatin1String("delivered") || word == QLatin1String("unconfirmed")
        || word == QLatin1String("unopened") || word == QLatin1String("opened"))
        return 2;
    if (word == QLatin1String("not coming") || word == QLatin1String("regrets"))
        return 3;
    switch (importValuesFirstLetter(word).unicode()) {
    case 'a':
    case 'y':
        return 1;
    case 's':
        return 2;
    case 'd':
    case 'n':
        return 3;
    case 'c':
        return 4;
    default:
        return 0;
    }
}

int importGender(const QString &text)
{
    const QChar letter = importValuesFirstLetter(text);
    return letter == QLatin1Char('f') ? 2 : letter == QLatin1Char('m') ? 1 : 0;
}

int importAge(const QString &text)
{
    return importValuesFirstLetter(text) == QLatin1Char('c') ? 1 : 0;
}

bool importVip(const QString &text)
{
    const QChar letter = importValuesFirstLetter(text);
    return letter == QLatin1Char('y') || letter == QLatin1Char('v');
}

int importGuestCount(const QString &text)
{
    bool ok = false;
    const int value = importSingleLineText(text).toInt(&ok, 10);
    if (!ok)
        return 0;
    // Only the upper end is capped: "1500" gives 999. Text around the number, as in "3 people",
    // makes toInt fail and gives 0.
    return std::min(value, 999);
}

QString cleanSelectionValue(const QString &text)
{
    static const QRegularExpression breaksAndCommas(QStringLiteral("[\\r\\n,]"));
    static const QRegularExpression spaceRuns(QStringLiteral("\\s+"));
    // Commas and breaks turn into blanks before the runs are collapsed, so "Fish, grilled" ends as
    // "Fish grilled" with one blank. The second trim removes a blank that the cut may leave at the
    // end.
    QString result = text;
    result.replace(breaksAndCommas, QStringLiteral(" "));
    result.replace(spaceRuns, QStringLiteral(" "));
    // Blanks around the value take none of its length.
    return result.trimmed().left(kImportSelectionValueLength).trimmed();
}

QVariant importCustomValue(const MNCustomGuestField &field, const QVariant &defaultValue,
                           const QString &cell, QStringList *issues)
{
    const QString text = importSingleLineText(cell);
    // Stays unset while the text is unrecognised, which keeps a real false or 0 apart from a
    // failed reading.
    std::optional<QVariant> value;
    switch (field.type()) {
    case MNGuestProperty::YesNo: {
        const QChar letter = importValuesFirstLetter(text);
        if (letter == QLatin1Char('y') || letter == QLatin1Char('t') || text == QLatin1String("1"))
            value = true;
        else if (letter == QLatin1Char('n') || letter == QLatin1Char('f')
                 || text == QLatin1String("0"))
            value = false;
        break;
    }
    case MNGuestProperty::Number: {
        bool ok = false;
        const int number = text.toInt(&ok, 10);
        if (ok)
            value = number;
        break;
    }
    case MNGuestProperty::Currency: {
        bool ok = false;
        const double amount = stripCurrencySymbols(text).trimmed().toDouble(&ok);
        if (ok)
            value = MNFixedPoint::fromDouble(amount).toVariant();
        break;
    }
    case MNGuestProperty::Selection: {
        // The value stored is the position in allowedValues, not the text. Matching goes from
        // strict to loose: the text as written, the cleaned text, then the cleaned text without
        // regard to case. With "Red" and "red" allowed, the cell "red" therefore gives 1, where
        // the loose pass alone would stop at 0.
        const QStringList allowed = field.allowedValues();
        int index = -1;
        // A value the field holds comes back as it is, even one the
        // cleaning below would change.
        const QString trimmed = text.trimmed();
        for (int i = 0; !trimmed.isEmpty() && index < 0 && i < allowed.size(); ++i) {
            if (allowed.at(i).trimmed() == trimmed)
                index = i;
        }
        if (index >= 0) {
            value = index;
            break;
        }
        const QString cleaned = cleanSelectionValue(text);
        // The change is reported even when the cleaned text then matches an allowed value.
        if (cleaned != text && issues) {
            *issues << importValuesTr("'%1' modified to '%2' in the '%3' column (max selection "
                                      "length=%4, commas not allowed)")
                               .arg(text, cleaned, field.name(),
                                    QString::number(kImportSelectionValueLength));
        }
        for (int i = 0; index < 0 && i < allowed.size(); ++i) {
            if (allowed.at(i).trimmed() == cleaned)
                index = i;
        }
        for (int i = 0; index < 0 && i < allowed.size(); ++i) {
            if (allowed.at(i).trimmed().toLower() == cleaned.toLower())
                index = i;
        }
        if (index >= 0)
            value = index;
        break;
    }
    default:
        // Other field types take the flattened text as it is; a blank cell gives an empty text
        // here, not defaultValue.
        return text;
    }
    if (value)
        return *value;
    // A blank cell counts as nothing entered: no issue, and the default is used. Text such as
    // "abc" in a Number field is reported and then gets the default too.
    if (!text.isEmpty() && issues) {
        *issues << importValuesTr("Unrecognised %1 value '%2' in the '%3' column")
                           .arg(field.typeName(), text, field.name());
    }
    // A refused choice must not turn into another one: the guest is left
    // without a value (no allowed value is at -1).
    if (!text.isEmpty() && field.type() == MNGuestProperty::Selection)
        return kImportNoSelectionValue;
    return defaultValue;
}

MNImportPicture readImportPicture(const QString &cell, const QString &sourceFolder)
{
    MNImportPicture result;
    const QString path = importSingleLineText(cell);
    // No picture named is no failure: found stays false and issue stays empty.
    if (path.isEmpty())
        return result;
    QFileInfo info(path);
    if (info.isRelative() && !sourceFolder.isEmpty())
        info = QFileInfo(QDir(sourceFolder), path);
    if (!info.isFile()) {
        result.issue = importValuesTr("Cannot find guest image file '%1'").arg(path);
        return result;
    }
    // In Qt 6 the allocation limit is a static setting in megabytes, so setting it here affects
    // the other QImageReaders of the process as well.
    QImageReader reader(info.absoluteFilePath());
    // A huge or hostile file must not be decoded whole just to be shrunk.
    reader.setAllocationLimit(256);
    // The size is asked for before decoding, so that the reader can deliver the picture already
    // shrunk. It is invalid for formats that can't tell it in advance.
    const QSize size = reader.size();
    if (size.isValid()
        && (size.width() > kImportPictureSize || size.height() > kImportPictureSize)) {
        // The longer side becomes 128 and the other follows in proportion: 1000 x 500 gives 128 x
        // 64. For 4000 x 10 the short side would round to 0, hence the minimum of 1.
        const QSize scaled = size.height() < size.width()
                ? QSize(kImportPictureSize,
                        std::max(1, qRound(double(size.height()) * kImportPictureSize
                                           / size.width())))
                : QSize(std::max(1, qRound(double(size.width()) * kImportPictureSize
                                           / size.height())),
                        kImportPictureSize);
        reader.setScaledSize(scaled);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        result.issue = importValuesTr("Cannot open guest image file '%1' as image").arg(path);
        return result;
    }
    // Catches pictures whose size wasn't known before decoding and which therefore came in at full
    // size.
    if (image.width() > kImportPictureSize || image.height() > kImportPictureSize) {
        image = image.height() < image.width()
                ? image.scaledToWidth(kImportPictureSize, Qt::FastTransformation)
                : image.scaledToHeight(kImportPictureSize, Qt::FastTransformation);
    }
    const QString fileName = info.fileName();
    // The name ends at the first dot and the format comes from the last one: "anna.k.jpg" gives
    // "anna" and "JPG". The image is moved away here and must not be used afterwards.
    result.picture = pixmapFromImage(std::move(image), fileName.section(QLatin1Char('.'), 0, 0),
                                     info.suffix().toUpper());
    if (result.picture.isNull()) {
        result.issue = importValuesTr("Cannot convert guest image file '%1' to image").arg(path);
        return result;
    }
    result.found = true;
    return result;
}
