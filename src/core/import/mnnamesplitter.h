// Turns the name cells of one import row (or one typed line) into one name
// per guest: couples written with two titles, lists joined by ",", "&", "+",
// "/" or " and ", a last name written once for several guests, partner
// placeholders and "+ N" further guests.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct MNSplitName
{
    // A guest without a name of its own (a partner, one of a "+ 2").
    bool anonymous = false;
    QString title;
    QString firstName;
    QString lastName;
    QString suffix;
    QString displayName;
};

class MNNameSplitter
{
public:
    // titles and suffixes: the plan's choices, longest first so "Mrs" is
    // tried before "Mr". The value lists hold one text per source column.
    // additionalGuests anonymous names are appended, and the list padded up
    // to minimumGuests, only when a name was found.
    MNNameSplitter(const QStringList &titles, const QStringList &suffixes,
                   const QStringList &titleValues, const QStringList &firstValues,
                   const QStringList &lastValues, const QStringList &suffixValues,
                   const QStringList &fullNameValues, int additionalGuests, int minimumGuests,
                   bool singleGuestPerRow);

    // The display name from the parts when it is empty, else the empty parts
    // from the display name.
    void completeName(MNSplitName &name) const;
    // One person's name into its parts; titles and suffixes from the lists,
    // name particles kept with the last name.
    void parseFullName(const QString &text, QString &title, QString &firstName,
                       QString &lastName, QString &suffix) const;

    QList<MNSplitName> names;
    QStringList titles;
    QStringList suffixes;

private:
    void splitEntry(const QString &titleText, const QString &firstText, const QString &lastText,
                    const QString &suffixText, const QString &fullText);
    bool splitCouple(const QString &fullText);
};

// The parts of a text that stand for single guests, untrimmed, blank ones
// dropped.
QStringList splitGuestList(const QString &text);
