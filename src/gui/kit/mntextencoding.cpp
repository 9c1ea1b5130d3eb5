/*
 * Writes exported text through a text stream whose encoding follows the format code, and reduces
 * text to ASCII when the user asks for it. Only the CSV case looks at the characters and may put a
 * question; the other codes go straight to the stream. The reduction splits letters from their
 * accents, drops the accents and looks up what is left in a fixed table.
 */
#include "mntextencoding.h"

#include "mnmessages.h"

#include <QCoreApplication>
#include <QHash>
#include <QIODevice>
#include <QStringConverter>
#include <QTextStream>

#include <algorithm>

namespace {

// Letters and marks that do not decompose into ASCII with their accents off.
const QHash<char32_t, QString> &asciiSpellings()
{
    // Built once, on the first call, and shared after that. Keys are whole code points, so they
    // match what toUcs4() yields.
    static const QHash<char32_t, QString> spellings {
        { 0x00A0, QStringLiteral(" ") },  { 0x00C6, QStringLiteral("AE") },
        { 0x00D0, QStringLiteral("D") },  { 0x00D8, QStringLiteral("O") },
        { 0x00DE, QStringLiteral("TH") }, { 0x00DF, QStringLiteral("ss") },
        { 0x00E6, QStringLiteral("ae") }, { 0x00F0, QStringLiteral("d") },
        { 0x00F8, QStringLiteral("o") },  { 0x00FE, QStringLiteral("th") },
        { 0x0110, QStringLiteral("D") },  { 0x0111, QStringLiteral("d") },
        { 0x0131, QStringLiteral("i") },  { 0x0141, QStringLiteral("L") },
        { 0x0142, QStringLiteral("l") },  { 0x0152, QStringLiteral("OE") },
        { 0x0153, QStringLiteral("oe") }, { 0x2010, QStringLiteral("-") },
        { 0x2011, QStringLiteral("-") },  { 0x2013, QStringLiteral("-") },
        { 0x2014, QStringLiteral("-") },  { 0x2018, QStringLiteral("'") },
        { 0x2019, QStringLiteral("'") },  { 0x201C, QStringLiteral("\"") },
        { 0x201D, QStringLiteral("\"") }, { 0x2026, QStringLiteral("...") },
    };
    return spellings;
}

bool isCombiningMark(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

} // namespace

QString transliterateToAscii(const QString &text)
{
    // Form D splits an accented letter into its base and combining marks, and UCS-4 makes a
    // surrogate pair one value, so an emoji gives one "?" rather than two. "Łódź" becomes "Lodz":
    // Ł has no decomposition and comes from the table, while ó and ź lose their marks in the loop.
    const QList<uint> codePoints = text.normalized(QString::NormalizationForm_D).toUcs4();
    QString result;
    result.reserve(codePoints.size());
    for (const uint c : codePoints) {
        if (c < 128) {
            result.append(QChar(char16_t(c)));
        } else if (isCombiningMark(c)) {
            continue;
        } else {
            result.append(asciiSpellings().value(c, QStringLiteral("?")));
        }
    }
    return result;
}

bool askConvertToAscii(int formatCode, QIODevice *device, const QString &text)
{
    // Checked before the stream is made, so without a device no question is asked.
    if (!device)
        return false;
    QTextStream stream(device);
    QString output = text;
    switch (formatCode) {
    case 0:
    case 2:
    case 3:
        stream.setEncoding(QStringConverter::Utf8);
        break;
    case 1: {
        // Surrogates are above 127 too, so testing UTF-16 units misses no character outside ASCII.
        const bool beyondAscii =
                std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 127; });
        if (!beyondAscii)
            break;
        // Escape and the close box keep the text as it is: converting loses
        // characters, so it must be chosen on purpose.
        const int answer = showWarningMessage(
                QCoreApplication::translate(
                        "MNTextEncoding",
                        "The text contains Unicode characters. Excel and other applications "
                        "are often unable to correctly handle Unicode characters in CSV files.")
                        + QLatin1Char('\n')
                        + QCoreApplication::translate(
                                "MNTextEncoding",
                                "What would you like to do with the Unicode characters?"),
                QCoreApplication::translate("MNTextEncoding", "Keep Unicode characters"),
                QCoreApplication::translate("MNTextEncoding", "Convert to ASCII"), QString(), 0);
        // Buttons count from 0, so 1 is "Convert to ASCII". The converted text holds only ASCII,
        // which Latin-1 writes as one byte a character.
        if (answer == 1) {
            output = transliterateToAscii(text);
            stream.setEncoding(QStringConverter::Latin1);
        } else {
            stream.setEncoding(QStringConverter::Utf8);
        }
        break;
    }
    default:
        break;
    }
    stream << output;
    // The stream buffers its output, so a failed write may show in the status only after the
    // flush.
    stream.flush();
    return stream.status() == QTextStream::Ok;
}
