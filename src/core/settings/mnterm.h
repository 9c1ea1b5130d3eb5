// One replaceable built-in label: the panes that show it and the user's word
// for it.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

struct MNTerm
{
    QStringList panes; // in the order they are stored
    QString replacement; // empty: the built-in word is shown

    // The stored form: panes joined by ",", a reserved element, the replacement.
    QStringList toStringList() const;
};

// Built-in word to its record, in plain string order.
using MNTermMap = QMap<QString, MNTerm>;

// The replacement of the word when the table has a non-empty one, else the
// word itself. Never adds an entry.
QString lookupTerm(const MNTermMap &terms, const QString &word);
