/*
 * Works out what an edit of many guests shows and offers: a summary of the values they hold, the
 * label above them, the choices of menu and combo, and the groups to move to. The functions keep
 * no state and change neither the guests nor the document. Widgets can therefore call them in any
 * order and again after each change.
 */
#include "mnmultieditrules.h"

#include "mndocument.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mntexthelpers.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>

namespace {

constexpr int MaxMenuTexts = 10;
constexpr int MaxComboTexts = 50;
constexpr int MaxLabelLines = 10;

} // namespace

namespace MNMultiEdit {

QString variesMarker()
{
    return QStringLiteral("<<varies>>");
}

bool isVariesMarker(const QVariant &value)
{
    // The type is tested first, so a value that is not a string is never converted to text for the
    // comparison.
    return value.typeId() == QMetaType::QString && value.toString() == variesMarker();
}

ValueSummary summarize(const MNDocument &document, const QList<MNGuest *> &guests,
                       const MNGuestProperty &property)
{
    ValueSummary summary;
    for (const MNGuest *guest : guests) {
        summary.displayNames << guest->displayName();
        ++summary.counts[document.guestPropertyText(guest, property, false)];
    }
    // With no guests the counts are empty, so varies is false and mostCommon stays empty.
    summary.varies = summary.counts.size() > 1;
    int best = 0;
    // The map is in text order, so the first of equal counts wins.
    for (auto it = summary.counts.cbegin(); it != summary.counts.cend(); ++it) {
        if (it.value() > best) {
            best = it.value();
            summary.mostCommon = it.key();
        }
    }
    return summary;
}

QString guestsLabel(const QStringList &displayNames)
{
    const int n = int(displayNames.size());
    return QCoreApplication::translate("MNMultiEditGuestPropertiesDlgImpl", "%1 %2 selected:")
                   .arg(n)
                   .arg(n < 2 ? QCoreApplication::translate("MNMultiEditGuestPropertiesDlgImpl",
                                                            "guest")
                              : QCoreApplication::translate("MNMultiEditGuestPropertiesDlgImpl",
                                                            "guests"))
            + QLatin1Char('\n')
            + abbreviateList(displayNames, MaxLabelLines).join(QLatin1Char('\n'));
}

QStringList menuChoices(const QStringList &texts)
{
    // Cut before sorting, so the caller's order decides which ten are kept. Empty and "..."
    // entries are taken out only after the cut: ten texts with one empty among them leave nine,
    // and eleven entries with the two added below.
    QStringList kept = texts.mid(0, MaxMenuTexts);
    std::sort(kept.begin(), kept.end());
    const QString choose = QStringLiteral("...");
    kept.removeIf([&choose](const QString &text) { return text.isEmpty() || text == choose; });
    kept << QString() << choose;
    return kept;
}

QStringList comboChoices(const QStringList &choices, const QStringList &heldTexts)
{
    QStringList list = choices;
    // Grows along with the list, so a held text shared by several guests is added once.
    QSet<QString> present(list.cbegin(), list.cend());
    for (const QString &text : heldTexts) {
        if (!present.contains(text)) {
            present.insert(text);
            list << text;
        }
    }
    std::sort(list.begin(), list.end());
    // Cut after sorting, so the first fifty in text order stay. An empty text sorts first and
    // survives the cut; when there is none it is added at the end, which can make fifty-one
    // entries.
    list = list.mid(0, MaxComboTexts);
    if (!list.contains(QString()))
        list << QString();
    return list;
}

QList<MNGroup *> offeredGroups(const MNDocument &document, const QList<MNGuest *> &guests)
{
    QSet<const MNGroup *> present;
    // One guest in a group is enough to withhold it: with guests from two groups, neither is
    // offered.
    for (const MNGuest *guest : guests)
        present.insert(document.groupOf(guest));
    QList<MNGroup *> groups = document.sortedGroups();
    groups.removeIf([&present](MNGroup *group) { return present.contains(group); });
    return groups;
}

} // namespace MNMultiEdit
