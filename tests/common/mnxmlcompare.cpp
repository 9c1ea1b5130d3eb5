/*
 * Walks two element trees side by side, depth first, and stops at the first difference.
 * firstXmlDifference() deals with null elements, then difference() compares tag, attributes and
 * text before it calls itself for each pair of children. An empty string means no difference and
 * is what lets the walk go on.
 */
#include "mnxmlcompare.h"

#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QStringList>

namespace {

QString describe(const QDomElement &element)
{
    if (element.isNull())
        return QStringLiteral("(none)");
    QStringList attributes;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i) {
        const QDomAttr attribute = map.item(i).toAttr();
        attributes << attribute.name() + QStringLiteral("=\"") + attribute.value().left(40)
                        + QLatin1Char('"');
    }
    // Sorted so that the two sides of a report line up whatever order the map gives.
    attributes.sort();
    return QLatin1Char('<') + element.tagName() + QLatin1Char(' ')
            + attributes.join(QLatin1Char(' ')) + QLatin1Char('>');
}

// The path grows by tag and child index: a difference in the second child, guest, of the root plan
// is reported at /plan[1]/guest.
QString difference(const QString &path, const QDomElement &a, const QDomElement &b)
{
    const QString here = path + QLatin1Char('/') + a.tagName();
    const auto report = [&here, &a, &b](const QString &what) {
        // All four values go into one arg() call, so a %1 inside an attribute value is not taken
        // for a placeholder.
        return QStringLiteral("%1: %2\n  expected %3\n  actual   %4")
                .arg(here, what, describe(a), describe(b));
    };
    if (a.tagName() != b.tagName())
        return report(QStringLiteral("other element"));
    const QDomNamedNodeMap attributesA = a.attributes();
    const QDomNamedNodeMap attributesB = b.attributes();
    for (int i = 0; i < attributesA.count(); ++i) {
        const QDomAttr attribute = attributesA.item(i).toAttr();
        // Asked separately because attribute() gives an empty string for a missing attribute,
        // which would pass as equal to an empty value.
        if (!b.hasAttribute(attribute.name()))
            return report(QStringLiteral("attribute %1 missing").arg(attribute.name()));
        if (b.attribute(attribute.name()) != attribute.value())
            return report(QStringLiteral("attribute %1 differs").arg(attribute.name()));
    }
    // Values were compared above, so only names that the expected element lacks are left to find.
    for (int i = 0; i < attributesB.count(); ++i) {
        const QString name = attributesB.item(i).toAttr().name();
        if (!a.hasAttribute(name))
            return report(QStringLiteral("attribute %1 added").arg(name));
    }
    // text() also gathers the text of all descendants, so it is compared only where the expected
    // element has no child elements; otherwise the recursion compares it lower down.
    if (a.firstChildElement().isNull() && a.text().trimmed() != b.text().trimmed())
        return report(QStringLiteral("text differs"));

    QDomElement childA = a.firstChildElement();
    QDomElement childB = b.firstChildElement();
    int index = 0;
    // Runs until both sides are used up, so a surplus child on either side is seen: with two
    // expected and three actual children, child 2 is reported as added.
    while (!childA.isNull() || !childB.isNull()) {
        if (childA.isNull() || childB.isNull()) {
            return QStringLiteral("%1: child %2 %3\n  expected %4\n  actual   %5")
                    .arg(here, QString::number(index),
                         childA.isNull() ? QStringLiteral("added") : QStringLiteral("missing"),
                         describe(childA), describe(childB));
        }
        const QString inner = difference(here + QStringLiteral("[%1]").arg(index), childA, childB);
        if (!inner.isEmpty())
            return inner;
        childA = childA.nextSiblingElement();
        childB = childB.nextSiblingElement();
        ++index;
    }
    return QString();
}

} // namespace

QString firstXmlDifference(const QDomElement &expected, const QDomElement &actual)
{
    // difference() expects two real elements, so a null on either side is settled here; two nulls
    // count as the same.
    if (expected.isNull() || actual.isNull()) {
        if (expected.isNull() && actual.isNull())
            return QString();
        return QStringLiteral("expected %1, actual %2").arg(describe(expected), describe(actual));
    }
    return difference(QString(), expected, actual);
}
