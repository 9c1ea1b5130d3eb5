/*
 * Escapes all markup in a display name, then turns one escaped line break with its closing italic
 * note back into real tags.
 */
#include "mngraphicstexts.h"

QString displayNameMarkup(const QString &displayName)
{
    QString text = displayName.toHtmlEscaped();
    const QString noteStart = QStringLiteral("&lt;br/&gt;&lt;i&gt;");
    const QString noteEnd = QStringLiteral("&lt;/i&gt;");
    const qsizetype at = text.indexOf(noteStart);
    if (at >= 0 && text.endsWith(noteEnd)
        && at + noteStart.size() <= text.size() - noteEnd.size()) {
        // The end is cut first, so the position found for the opening mark still holds.
        text.chop(noteEnd.size());
        text.replace(at, noteStart.size(), QStringLiteral("<br/><i>"));
        text.append(QStringLiteral("</i>"));
    }
    return text;
}
