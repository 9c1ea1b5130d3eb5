// The "{token}" fields of a text, read as every substitution reads them: a
// brace, then anything up to the next closing one.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The text with every "{token}" that replace answers for (replace takes the
// token without its braces) written as the answer, in one pass, so an answer
// is never searched for tokens again.
template<typename Replace>
QString replaceBraceTokens(const QString &text, Replace replace)
{
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == QLatin1Char('{')) {
            const qsizetype close = text.indexOf(QLatin1Char('}'), i + 1);
            if (close > i) {
                if (const std::optional<QString> answer =
                            replace(QStringView(text).mid(i + 1, close - i - 1))) {
                    result += *answer;
                    i = close + 1;
                    continue;
                }
            }
        }
        result += text.at(i);
        ++i;
    }
    return result;
}
