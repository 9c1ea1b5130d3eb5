/*
 * Builds the XML that describes a plan for the web service, and the addresses it is sent to and
 * viewed at. webExportXml walks the document's guests, groups and tables; a guest refers to its
 * table and group by their position in those lists, so the order of the elements carries meaning.
 * Seats are turned from scene coordinates into picture pixels with the source rectangle and scale
 * of the image passed in. The address functions build on one base without a trailing slash, and
 * isSecureUploadUrl decides whether an upload address may be used.
 */
#include "mnwebexport.h"

#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mntable.h"
#include "mnusersettings.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>

#include <cmath>

namespace {

// Writes the value percent-encoded, "Anna Bo" as "Anna%20Bo". The encoded text is plain ASCII, so
// Latin-1 loses nothing. An empty value leaves the attribute out altogether.
void setWebAttribute(QDomElement &element, const QString &name, const QString &value)
{
    if (!value.isEmpty())
        element.setAttribute(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
}

// Descriptions come encoded already.
void setWebRawAttribute(QDomElement &element, const QString &name, const QString &value)
{
    // Encoding such a value again would turn its "%20" into "%2520".
    if (!value.isEmpty())
        element.setAttribute(name, value);
}

} // namespace

double webExportImageScale(const QRectF &source)
{
    double scale = 1.0;
    // Sides are compared in whole pixels, so a width of 1920.9 still keeps scale 1.
    if (int(source.width()) > MNWebImageMaxSide)
        scale = MNWebImageMaxSide / source.width();
    // The height is tested as already reduced by the width's scale, and the new scale replaces the
    // old one. For 3840 x 4320 the width gives 0.5, the height would still be 2160, and the result
    // is 1920 / 4320, about 0.444. It is always the smaller of the two, so the width still fits.
    if (int(source.height() * scale) > MNWebImageMaxSide)
        scale = MNWebImageMaxSide / source.height();
    return scale;
}

QByteArray webExportXml(const MNDocument &document, bool detailed, const QString &code,
                        const QString &created, const MNWebExportImage &image,
                        const MNWebSeatLocator &locateSeat)
{
    QDomDocument xml(QStringLiteral("korvel_web"));
    QDomElement root = xml.createElement(QStringLiteral("root"));
    xml.appendChild(root);

    // The lists are fetched once, so that the indexes below and the order of the written elements
    // come from the same sequence.
    const QList<MNGuest *> guests = document.guestList();
    const QList<MNGroup *> groups = document.groupList();
    const QList<MNTable *> tables = document.tableList();

    QDomElement info = xml.createElement(QStringLiteral("info"));
    QString title = document.eventName();
    if (title.trimmed().isEmpty())
        title = QFileInfo(document.path()).completeBaseName();
    setWebAttribute(info, QStringLiteral("title"), title);
    info.setAttribute(QStringLiteral("version"), 1);
    setWebAttribute(info, QStringLiteral("created"), created);
    int accepted = 0;
    int arrived = 0;
    // A guest has one rsvp value, so those who arrived are not counted among the accepted.
    for (const MNGuest *guest : guests) {
        accepted += guest->rsvp() == MNGuest::RsvpAccepted ? 1 : 0;
        arrived += guest->rsvp() == MNGuest::RsvpArrived ? 1 : 0;
    }
    // The text goes through tr(), so its language follows the installed translation.
    setWebAttribute(info, QStringLiteral("status"),
                    QObject::tr("Guests: %1, Accepted: %2, Arrived: %3, Assigned: %4, Seats: %5")
                            .arg(guests.size())
                            .arg(accepted)
                            .arg(arrived)
                            .arg(document.assignedGuestCount())
                            .arg(document.totalSeatCount()));
    setWebAttribute(info, QStringLiteral("id"), code);
    root.appendChild(info);

    QHash<const MNTable *, int> tableIndex;
    for (int i = 0; i < tables.size(); ++i)
        tableIndex.insert(tables.at(i), i);
    QHash<const MNGroup *, int> groupIndex;
    for (int i = 0; i < groups.size(); ++i)
        groupIndex.insert(groups.at(i), i);

    QDomElement guestsElement = xml.createElement(QStringLiteral("guests"));
    for (const MNGuest *guest : guests) {
        QDomElement element = xml.createElement(QStringLiteral("guest"));
        setWebAttribute(element, QStringLiteral("title"), guest->title());
        setWebAttribute(element, QStringLiteral("first_name"), guest->firstName());
        setWebAttribute(element, QStringLiteral("last_name"), guest->lastName());
        setWebAttribute(element, QStringLiteral("suffix"), guest->suffix());
        if (detailed)
            element.setAttribute(QStringLiteral("vip"), guest->isVip() ? 1 : 0);
        element.setAttribute(QStringLiteral("rsvp"), guest->rsvp());
        MNTable *table = nullptr;
        const bool seated = document.findGuest(guest, &table) && table;
        // -1 stands for a guest without a table, and also for a table that is not in the list.
        element.setAttribute(QStringLiteral("table"), seated ? tableIndex.value(table, -1) : -1);
        int x = -1;
        int y = -1;
        QPointF scenePos;
        // An empty locateSeat is allowed and must be tested before the call, since calling an
        // empty std::function throws. Without a position x and y both stay -1.
        if (seated && locateSeat && locateSeat(guest, &scenePos)) {
            // Scene x 350 with a source starting at 100 and scale 0.5 becomes pixel 125.
            x = int(std::round((scenePos.x() - image.source.left()) * image.scale));
            y = int(std::round((scenePos.y() - image.source.top()) * image.scale));
        }
        element.setAttribute(QStringLiteral("x"), x);
        element.setAttribute(QStringLiteral("y"), y);
        setWebRawAttribute(element, QStringLiteral("description"),
                           document.webGuestDescription(guest, detailed));
        // Unlike the table, a missing group is shown by leaving the attribute out.
        if (guest->group() && groupIndex.contains(guest->group()))
            element.setAttribute(QStringLiteral("group"), groupIndex.value(guest->group()));
        guestsElement.appendChild(element);
    }
    root.appendChild(guestsElement);

    QDomElement groupsElement = xml.createElement(QStringLiteral("groups"));
    // Written in list order without an index of their own: the position must equal the number in
    // groupIndex.
    for (const MNGroup *group : groups) {
        QDomElement element = xml.createElement(QStringLiteral("group"));
        setWebAttribute(element, QStringLiteral("name"), group->name());
        setWebRawAttribute(element, QStringLiteral("description"),
                           document.webGroupDescription(group, detailed));
        groupsElement.appendChild(element);
    }
    root.appendChild(groupsElement);

    QDomElement tablesElement = xml.createElement(QStringLiteral("tables"));
    // The same holds here for tableIndex.
    for (const MNTable *table : tables) {
        QDomElement element = xml.createElement(QStringLiteral("table"));
        setWebAttribute(element, QStringLiteral("name"), table->name());
        setWebRawAttribute(element, QStringLiteral("description"),
                           document.webTableDescription(table, detailed));
        tablesElement.appendChild(element);
    }
    root.appendChild(tablesElement);

    QDomElement picture = xml.createElement(QStringLiteral("floorplan_image"));
    picture.setAttribute(QStringLiteral("width"), image.width);
    picture.setAttribute(QStringLiteral("height"), image.height);
    picture.setAttribute(QStringLiteral("format"), QStringLiteral("PNG"));
    root.appendChild(picture);

    return xml.toString(1).toUtf8();
}

QString webExportBaseAddress()
{
    // Trimmed before the loop, as a blank after the last slash would hide it.
    QString base = userSettings()->webExportAddress().trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QUrl webExportUploadUrl(const QString &base)
{
    // An empty base gives a URL without a host, which isSecureUploadUrl refuses.
    return QUrl(base + QStringLiteral("/plans/update"), QUrl::TolerantMode);
}

QString webExportViewAddress(const QString &base, const QString &code)
{
    // The code is appended as it is, without encoding.
    return base + QLatin1Char('/') + code;
}

bool isSecureUploadUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    // QUrl keeps scheme and host in lower case, so plain comparisons are enough.
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    // No name lookup is made: a host name gives a null address, so over http the only name
    // accepted is "localhost".
    const QHostAddress host(url.host());
    return url.host() == QLatin1String("localhost") || (!host.isNull() && host.isLoopback());
}
