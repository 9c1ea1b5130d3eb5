// The terminology table of the settings store: the built-in labels the user
// may replace, and their stored form under "terms2" (older stores: "terms").
#include "mnterm.h"
#include "mnusersettings.h"

namespace {

const QString kTermsGroup = QStringLiteral("terms2");
const QString kOldTermsGroup = QStringLiteral("terms");

// Keys of the store cannot hold "/", so it is written as "_".
QString termToKey(QString term)
{
    // QSettings takes "/" as a group separator, so "Tables/Rows Filled" would end up in a subgroup
    // instead of being a direct key. It is stored as "Tables_Rows Filled".
    return term.replace(QLatin1Char('/'), QLatin1Char('_'));
}

// Undoes termToKey only for terms that hold no "_" of their own, since each one comes back as "/".
// None of the built-in words has one.
QString keyToTerm(QString key)
{
    return key.replace(QLatin1Char('_'), QLatin1Char('/'));
}

// Words that share one comma-joined pane list. Two groups may name the same panes in a different
// order, as for "Seat" and "Table", because that order is what gets stored.
struct BuiltInTerms
{
    const char *panes;
    QStringList terms;
};

// A word belongs in one group only: initTerms defines the groups in turn, and a repeated word
// would take the panes of the later one. Matching is exact, so "Tables/rows" and "Tables/Rows
// Filled" are separate entries.
QList<BuiltInTerms> builtInTerms()
{
    const auto l = [](const char *text) { return QString::fromLatin1(text); };
    return {
        { "Dashboard pane",
          { l("All RSVP"), l("Assigned RSVP"), l("Filled"), l("Guests Assigned"),
            l("Seats Assigned"), l("Tables/Rows Filled"), l("Unassigned RSVP"), l("Undefined"),
            l("Unfilled"), l("Unsent") } },
        { "Guest chart pane", { l("Num. guests"), l("Rows") } },
        { "Report pane",
          { l("All"),
            l("Anon"),
            l("Banquet"),
            l("by"),
            l("Catering Report"),
            l("Circular"),
            l("Course"),
            l("Custom"),
            l("Date/time"),
            l("Detailed Guest Report"),
            l("Detailed Summary Report"),
            l("Displaying"),
            l("E-shaped"),
            l("feet"),
            l("for"),
            l("Grand Total"),
            l("Groups"),
            l("Half serpentine"),
            l("Head"),
            l("Locked"),
            l("metres"),
            l("Multi-Plan Report"),
            l("No data"),
            l("None"),
            l("Not assigned"),
            l("Oval"),
            l("Plan"),
            l("Proximities"),
            l("Rectangular"),
            l("Report type"),
            l("RSVP accepted"),
            l("RSVP cancelled"),
            l("RSVP declined"),
            l("RSVP not accepted"),
            l("RSVP sent"),
            l("RSVP unset"),
            l("Seats"),
            l("Selected%1").arg(l("...")),
            l("Semi-circular"),
            l("Serpentine"),
            l("Size"),
            l("Sum"),
            l("Summary"),
            l("Summary Report"),
            l("Tables"),
            l("Tables/rows"),
            l("Total"),
            l("Troubleshooting Report") } },
        { "Guest chart pane,Report pane,Dashboard pane",
          { l("Accepted"), l("Arrived"), l("Cancelled"), l("Declined"), l("Sent"), l("Unset") } },
        { "Table plan pane,Report pane,Dashboard pane",
          { l("Adult"), l("Age"), l("Child"), l("Female"), l("Gender"), l("Male") } },
        { "VDU chart pane", { l("First"), l("Last"), l("Name") } },
        { "Table plan pane,Report pane", { l("Guest"), l("Seat row"), l("VIP") } },
        { "Table plan pane,Guest chart pane,Report pane",
          { l("Guests"), l("Meal"), l("Special") } },
        { "Guest chart pane,VDU chart pane", { l("Row"), l("Section"), l("Table/row") } },
        { "Report pane,Dashboard pane", { l("Assigned"), l("Unassigned") } },
        { "Guest chart pane,Report pane", { l("Group"), l("RSVP") } },
        { "Guest chart pane,Table plan pane,Report pane,Dashboard pane", { l("No"), l("Yes") } },
        { "Table plan pane", { l("Event") } },
        { "Table plan pane,Guest chart pane", { l("Notes") } },
        { "Table plan pane,Guest chart pane,VDU chart pane,Report pane", { l("Seat") } },
        { "Table plan pane,Guest chart pane,Report pane,VDU chart pane", { l("Table") } },
    };
}

} // namespace

// For "Assigned" replaced by "Placed" this gives "Report pane,Dashboard pane", "1", "Placed".
// loadTerms reads positions 0 and 2, so the order must not change.
QStringList MNTerm::toStringList() const
{
    // The middle element is reserved and ignored by readers. It is never empty,
    // so a list stored as one "^e"-joined text (which drops empty pieces)
    // keeps the replacement in third place.
    return { panes.join(QLatin1Char(',')), QStringLiteral("1"), replacement };
}

QString lookupTerm(const MNTermMap &terms, const QString &word)
{
    if (word.isEmpty())
        return word;
    // Unknown words come back unchanged, so a caller may pass a label that is not in the table.
    const auto it = terms.constFind(word);
    if (it == terms.constEnd() || it->replacement.isEmpty())
        return word;
    return it->replacement;
}

QString MNUserSettings::term(const QString &word) const
{
    return lookupTerm(m_terms, word);
}

// Changes only a term already in the table and keeps its panes; an unknown term is ignored. An
// empty replacement brings the built-in word back.
void MNUserSettings::setTerm(const QString &term, const QString &replacement)
{
    const auto it = m_terms.find(term);
    if (it != m_terms.end())
        it->replacement = replacement;
}

// Replaces an existing record whole, its replacement included, which is how loadTerms puts stored
// values over the built-in defaults.
void MNUserSettings::defineTerm(const QString &term, const QString &panes,
                                const QString &replacement)
{
    // The panes keep the order they are given in: it is the stored order.
    m_terms.insert(term, MNTerm { panes.split(QLatin1Char(','), Qt::KeepEmptyParts), replacement });
}

// The defaults must come before the load: setTerm finds only defined terms, and defining them
// afterwards would wipe the loaded replacements with empty ones.
void MNUserSettings::initTerms()
{
    for (const BuiltInTerms &group : builtInTerms()) {
        const QString panes = QString::fromLatin1(group.panes);
        for (const QString &term : group.terms)
            defineTerm(term, panes, QString());
    }
    loadTerms();
}

// Uses one group or the other, never a mix: a single key under "terms2" is enough for the old
// group to be ignored.
void MNUserSettings::loadTerms()
{
    const QStringList keys = childKeysOf(kTermsGroup);
    if (!keys.isEmpty()) {
        for (const QString &key : keys) {
            const QStringList list = stringListValue(kTermsGroup + QLatin1Char('/') + key);
            // value(0) gives an empty string for an empty list, and a list of fewer than three
            // elements counts as having no replacement, so a damaged entry still loads and shows
            // the built-in word.
            const QString panes = list.value(0);
            const QString replacement = list.size() > 2 ? list.at(2) : QString();
            defineTerm(keyToTerm(key), panes, replacement);
        }
        // Going on to the old group would overwrite newer replacements with outdated ones.
        return;
    }

    // Stores written before "terms2" existed: only the replacements carry over.
    for (const QString &key : childKeysOf(kOldTermsGroup)) {
        // The replacement is in third place here too. The old panes are skipped, so the term keeps
        // those from builtInTerms.
        const QStringList list = stringListValue(kOldTermsGroup + QLatin1Char('/') + key);
        if (list.size() > 2)
            setTerm(keyToTerm(key), list.at(2));
    }
}

// Terms without a replacement are written too, so that a cleared one overwrites its earlier stored
// value. Once this has run, the next loadTerms finds keys under "terms2" and no longer reads the
// old group, which is left in place here.
void MNUserSettings::saveTerms()
{
    for (auto it = m_terms.cbegin(); it != m_terms.cend(); ++it)
        setValue(kTermsGroup + QLatin1Char('/') + termToKey(it.key()), it->toStringList());
}
