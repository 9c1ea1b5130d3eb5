#include "mnnamevalidator.h"

#include <QRegularExpression>

namespace {

bool isApostrophe(QChar c)
{
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

int leadingSpaceCount(const QString &text)
{
    static const QRegularExpression leadingSpace(QStringLiteral("^\\s+"));
    const QRegularExpressionMatch match = leadingSpace.match(text);
    return match.hasMatch() ? int(match.capturedLength()) : 0;
}

} // namespace

MNNameValidator::MNNameValidator(QObject *parent, bool capitalise)
    : QValidator(parent), m_capitalise(capitalise)
{
}

void MNNameValidator::fixup(QString &text) const
{
    text.remove(0, leadingSpaceCount(text));
    if (!m_capitalise)
        return;
    // After an apostrophe the letter keeps the case it was typed in, so both
    // "O'neil" and "O'Neil" can be written.
    for (int i = 0; i < text.size(); ++i) {
        if (i > 0 && (text.at(i - 1).isLetter() || isApostrophe(text.at(i - 1))))
            continue;
        text[i] = text.at(i).toUpper();
    }
}

QValidator::State MNNameValidator::validate(QString &text, int &position) const
{
    // The cursor moves back by the blanks removed in front of it, so typing
    // goes on where it was.
    const int removed = leadingSpaceCount(text);
    fixup(text);
    position = qBound(0, position - removed, int(text.size()));
    return Acceptable;
}
