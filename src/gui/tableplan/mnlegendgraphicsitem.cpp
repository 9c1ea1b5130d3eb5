/*
 * Builds the legend of one table as HTML and shows it as a text item in a graphics scene. The work
 * falls into steps that a caller joins: the markup is made from the document, table and options,
 * turned into a text document, and handed to the item, with a separate calculation of where it
 * goes beside the table. The markup is built from small helpers nested inside one another, cell in
 * row in table. These pass their content through as markup, so plain text has to be escaped before
 * it reaches them. Painting is narrowed to the painter's clip.
 */
#include "mnlegendgraphicsitem.h"

#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnseats.h"
#include "mntable.h"
#include "mntexthelpers.h"
#include "mnusersettings.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextDocument>

#include <algorithm>

namespace {

const QString kCell = QStringLiteral("style=\"padding: 2px 20px 2px 2px;\"");

QString wideTable()
{
    // Each arg() call fills the lowest marker left, so the three zeros become border, padding and
    // spacing in that order.
    return QStringLiteral("style=\"width: 100%; text-align: left;\" border=\"%1\" "
                          "cellpadding=\"%2\" cellspacing=\"%3\"")
            .arg(0)
            .arg(0)
            .arg(0);
}

QString notesTable()
{
    return QStringLiteral("style=\"text-align: left;\" border=\"%1\" cellpadding=\"%2\" "
                          "cellspacing=\"%3\"")
            .arg(0)
            .arg(0)
            .arg(0);
}

QString term(const QString &word)
{
    // With no settings object the word comes back unchanged, so the legend still has its headings.
    const MNUserSettings *settings = userSettings();
    return settings ? settings->term(word) : word;
}

QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

QString td(const QString &content)
{
    return htmlElement(content, QStringLiteral("td"));
}

QString row(const QString &content)
{
    return htmlElement(content, QStringLiteral("tr"));
}

QString boldCell(const QString &text)
{
    return htmlElement(htmlElement(text, QStringLiteral("b")), QStringLiteral("td"), kCell);
}

QString valueCell(const QString &text)
{
    return htmlElement(text, QStringLiteral("td"), kCell);
}

QString tableOf(const QString &rows, const QString &attributes)
{
    return htmlElement(htmlElement(rows, QStringLiteral("tbody")), QStringLiteral("table"),
                       attributes);
}

} // namespace

MNLegendGraphicsItem::MNLegendGraphicsItem(QGraphicsScene *scene, MNDocument *document,
                                           MNTable *table, QTextDocument *laidOut,
                                           const QColor &colour)
    : QGraphicsTextItem(nullptr), m_document(document), m_table(table)
{
    // Adding the item gives the scene ownership of it; with a null scene it stays with whoever
    // created it.
    if (scene)
        scene->addItem(this);
    setDefaultTextColor(colour);
    // The item does not take ownership of the document, which must outlive it or be replaced
    // first.
    setDocument(laidOut);
    // Without this flag Qt may pass the whole bounding rectangle as the exposed one, instead of
    // the part that needs drawing.
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
}

void MNLegendGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
                                 QWidget *widget)
{
    // An unclipped painter reports an empty clip rectangle, which would make the code below draw
    // nothing, so that case takes the plain path.
    if (!painter || !option || !painter->hasClipping()) {
        QGraphicsTextItem::paint(painter, option, widget);
        return;
    }
    // A scene drawn into a rectangle (a printed page's piece of the plan)
    // draws its items whole, clipped: the rows past the clip would still
    // go into a PDF's text. Only what reaches into the clip is drawn; a row
    // that touches its edge does not reach into it.
    QRectF shown = painter->clipBoundingRect();
    // The slack scales with the clip: one of 1000 by 500 is drawn in by 0.001 on each side, enough
    // to drop a row that only touches the edge.
    const double slack = std::max(shown.width(), shown.height()) * 1e-6;
    shown.adjust(slack, slack, -slack, -slack);
    // The option is const, so the narrowed rectangle goes into a copy. Both rectangles are in item
    // coordinates and can be intersected directly.
    QStyleOptionGraphicsItem within(*option);
    within.exposedRect &= shown;
    if (within.exposedRect.isEmpty())
        return;
    QGraphicsTextItem::paint(painter, &within, widget);
}

QTextDocument *MNLegendGraphicsItem::legendDocument(const QString &html, const QFont &font,
                                                    QObject *owner)
{
    // The owner deletes the document as its QObject parent; with a null owner that is left to the
    // caller.
    auto *text = new QTextDocument(owner);
    text->setDefaultFont(lettersKeptApart(font));
    text->setHtml(html);
    return text;
}

QString MNLegendGraphicsItem::legendHtml(const MNDocument *document, const MNTable *table,
                                         const MNLegendOptions &o)
{
    if (!document || !table)
        return QString();

    QString header;
    if (o.header) {
        QString rows;
        const QString event = document->eventName().trimmed();
        // The colon is added after the term lookup, so the word looked up is the bare one.
        if (!event.isEmpty())
            rows += row(boldCell(esc(term(QStringLiteral("Event")) + QLatin1Char(':')))
                        + td(esc(event)));
        const QString tableWord = table->shape() == MNTable::SeatRow ? QStringLiteral("Seat row")
                                                                     : QStringLiteral("Table");
        rows += row(boldCell(esc(term(tableWord) + QLatin1Char(':'))) + td(esc(table->name())));
        int seated = 0;
        // Counts over the whole table, whatever its sections, so the figure is the total even when
        // the guests are listed by section.
        for (int seat = 0; seat < table->seatCount(); ++seat) {
            if (document->guestAtSeat(table, seat))
                ++seated;
        }
        rows += row(boldCell(esc(term(QStringLiteral("Guests")) + QLatin1Char(':')))
                    + td(QString::number(seated)));
        header = tableOf(rows, wideTable());
    }

    const QList<MNCustomGuestField> &fields = document->customFields();
    QList<int> shownFields;
    // Bounded by both lists: with three fields and two flags, the third field is not shown.
    for (int i = 0; i < fields.size() && i < o.customFields.size(); ++i) {
        if (o.customFields.at(i))
            shownFields.append(i);
    }
    const bool sectioned = table->hasSections();

    QString headings;
    // The calls below set the column order, and guestRows must add its cells in the same order
    // under the same options, or values land under the wrong heading.
    const auto heading = [&headings](bool shown, const char *word) {
        if (shown)
            headings += boldCell(esc(term(QString::fromLatin1(word))));
    };
    heading(o.seatNumbers, "Seat");
    heading(true, "Guest");
    heading(o.vip, "VIP");
    heading(o.gender, "Gender");
    heading(o.age, "Age");
    heading(o.meal, "Meal");
    heading(o.special, "Special");
    heading(o.notes, "Notes");
    heading(o.group, "Group");
    for (int i : std::as_const(shownFields))
        headings += boldCell(esc(fields.at(i).name()));
    // A sectioned table gets an empty last column as a gap before the next section; guestRows adds
    // a matching empty cell to each row.
    if (sectioned)
        headings += htmlElement(QString(), QStringLiteral("td"), QStringLiteral("width=75"));
    const QString headingRow = row(headings);
    // Orders outside 1 to 10 fall back to 0, so 11 is treated as 0.
    const int order = o.nameOrder >= 1 && o.nameOrder <= 10 ? o.nameOrder : 0;

    // Sets any to true on the first guest found but never resets it, so the caller must start it
    // at false.
    const auto guestRows = [&](int section, bool &any) {
        QString rows;
        const QList<MNSeatIndexAndName> seats = table->seatIndexesAndNames(true, section);
        for (const MNSeatIndexAndName &seat : seats) {
            MNGuest *guest = nullptr;
            // Seats without a guest give no row.
            if (!document->guestAtSeat(table, seat.seatIndex(), &guest) || !guest)
                continue;
            any = true;
            QString cells;
            if (o.seatNumbers)
                cells += valueCell(esc(seat.label()));
            const QString name = guest->nameInOrder(order);
            cells += valueCell(order == 0 ? name : esc(name));
            if (o.vip)
                cells += valueCell(guest->isVip() ? esc(term(QStringLiteral("VIP"))) : QString());
            if (o.gender)
                cells += valueCell(esc(term(guest->genderAsString())));
            if (o.age)
                cells += valueCell(esc(term(guest->ageAsString())));
            if (o.meal)
                cells += valueCell(esc(guest->meal()));
            if (o.special)
                cells += valueCell(esc(guest->special()));
            if (o.notes)
                cells += valueCell(esc(guest->notes()));
            if (o.group)
                cells += valueCell(guest->group() ? esc(guest->group()->name()) : QString());
            for (int i : std::as_const(shownFields))
                cells += valueCell(
                        esc(document->customValueText(guest, document->customField(i), true)));
            if (sectioned)
                cells += td(QString());
            rows += row(cells);
        }
        return rows;
    };

    QString parts;
    if (!sectioned) {
        bool any = false;
        // Section -1 stands for a table without sections. Its headings are kept even when nobody
        // is seated.
        const QString rows = guestRows(-1, any);
        parts += td(tableOf(headingRow + rows, wideTable()));
    } else {
        const QList<MNSection> sections = table->sections();
        for (int s = 0; s < sections.size(); ++s) {
            bool any = false;
            const QString rows = guestRows(s, any);
            // A section without guests is left out whole, title and headings included.
            if (!any)
                continue;
            const QString title =
                    row(td(htmlElement(esc(sections.at(s).name()), QStringLiteral("b"))));
            // Each section is a nested table in its own cell of one shared row, so sections stand
            // side by side.
            parts += td(tableOf(title + headingRow + rows, wideTable()));
        }
    }
    const QString guests = tableOf(row(parts), wideTable());

    QString notes;
    const QString tableNotes = table->notes();
    if (o.notes && !tableNotes.isEmpty()) {
        QString text = esc(tableNotes);
        // Line breaks are replaced after escaping; the other way round, the br tags would be
        // escaped and appear as text.
        text.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
        notes = tableOf(row(boldCell(QStringLiteral("Table notes:"))) + row(valueCell(text)),
                        notesTable());
    }
    // The breaks are added even when the header or the notes are empty.
    return header + QStringLiteral("<br/>") + guests + QStringLiteral("<br/><br/>") + notes;
}

// Returns the legend's top left corner: 1 puts it to the right of the table, centred vertically,
// and 2 below it, centred horizontally.
QPointF MNLegendGraphicsItem::placement(const QRectF &t, const QSizeF &size, int position)
{
    bool right = position == 1;
    // Other positions choose by shape: a table 100 wide and 120 high exceeds the limit of 110, so
    // the legend goes to the right; at 105 high it goes below.
    if (position != 1 && position != 2)
        right = t.height() > 1.1 * t.width();
    if (right)
        return QPointF(t.right(), t.center().y() - size.height() / 2.0);
    return QPointF(t.center().x() - size.width() / 2.0, t.bottom());
}
