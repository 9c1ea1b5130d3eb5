// The legend beside the shown table: its exact HTML for the options, the
// header of a seat row, plan texts escaped (display names excepted), guests
// listed in seat label order, and the side it is placed on.
#include "mndocument.h"
#include "mnguest.h"
#include "mnkorvelgraphicsscene.h"
#include "mnlegendgraphicsitem.h"
#include "mnplanbuilder.h"
#include "mnseats.h"
#include "mntable.h"
#include "mntestmain.h"
#include "mntexthelpers.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QtTest>

#include <algorithm>
#include <memory>

// Checks the legend text and geometry of MNLegendGraphicsItem, and the ordering of seat labels it
// lists guests by, against plans built in memory. Most tests build a table with MNPlanBuilder,
// seat guests through the document, ask for the legend's HTML and look for exact fragments in it.
// The placement and label key tests need no plan and run from data rows instead. The last test
// goes beyond the HTML and compares rendered pixels. The tests share only the document, which is
// made anew around each of them, so they may run in any order.
class tst_KorvelLegend : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, and for data-driven tests before each row, so
    // no table, guest or event name carries over.
    void init();
    void cleanup();

    void everyOptionOffGivesTheGuestColumnOnly();
    void headerOfASeatRowAndTheEventName();
    void planTextsAreEscapedButDisplayNamesAreNot();
    void notesBlockBreaksLines();
    void customNumbersListGuestsInLabelOrder();
    void sectionsWithGuestsStandSideBySide();
    // Qt Test pairs this with placementBySide by the _data suffix; renaming one without the other
    // leaves the test without its rows.
    void placementBySide_data();
    void placementBySide();
    void seatLabelKeys_data();
    void seatLabelKeys();
    void seatLabelsSortStrictly();
    void laidOutLegendLooksAsItsHtml();

private:
    // The sole owner of the document; the tests pass it on as a raw pointer and never delete the
    // tables and guests they get from the builder.
    std::unique_ptr<MNDocument> m_doc;
};

void tst_KorvelLegend::init()
{
    m_doc = std::make_unique<MNDocument>();
}

void tst_KorvelLegend::cleanup()
{
    m_doc.reset();
}

void tst_KorvelLegend::everyOptionOffGivesTheGuestColumnOnly()
{
    MNTable *table = MNPlanBuilder(*m_doc).table(QStringLiteral("Top"), 4).add();
    // Only two flags are cleared here. Because the whole HTML is compared, the defaults of the
    // remaining options must add nothing either.
    MNLegendOptions off;
    off.header = false;
    off.seatNumbers = false;
    // Both tables carry the same attributes, so one arg() call fills both %1 markers. Any change
    // of spacing or attribute order in the generated HTML fails this test.
    const QString wide = QStringLiteral("style=\"width: 100%; text-align: left;\" border=\"0\" "
                                        "cellpadding=\"0\" cellspacing=\"0\"");
    const QString expected = QStringLiteral("<br/><table %1><tbody><tr><td><table %1><tbody><tr>"
                                            "<td style=\"padding: 2px 20px 2px 2px;\"><b>Guest</b>"
                                            "</td></tr></tbody></table></td></tr></tbody></table>"
                                            "<br/><br/>")
                                     .arg(wide);
    QCOMPARE(MNLegendGraphicsItem::legendHtml(m_doc.get(), table, off), expected);
}

void tst_KorvelLegend::headerOfASeatRowAndTheEventName()
{
    // The shape, not the name, decides the caption: a SeatRow is announced as "Seat row:" where
    // "Table:" must not appear.
    MNTable *row = MNPlanBuilder(*m_doc)
                           .table(QStringLiteral("Front"), 5)
                           .shape(MNTable::SeatRow)
                           .seats(5)
                           .add();
    MNLegendOptions options;
    QString html = MNLegendGraphicsItem::legendHtml(m_doc.get(), row, options);
    QVERIFY2(html.contains(QStringLiteral("<b>Seat row:</b></td><td>Front</td>")),
             qPrintable(html));
    QVERIFY(!html.contains(QStringLiteral("Table:")));
    // No event name has been set on the fresh document yet, so the event line must be left out
    // rather than shown empty.
    QVERIFY(!html.contains(QStringLiteral("Event:")));
    QVERIFY(html.contains(QStringLiteral("<b>Guests:</b></td><td>0</td>")));
    // An unsectioned table shows its heading row even with nobody seated.
    QVERIFY(html.contains(QStringLiteral("<b>Seat</b>")));

    // The blanks around the name must be gone in the legend: "  Gala  " is expected as "Gala"
    // directly between the cell tags.
    m_doc->setEventInfo(QStringLiteral("  Gala  "), QString(), QDate(), QString());
    html = MNLegendGraphicsItem::legendHtml(m_doc.get(), row, options);
    QVERIFY(html.contains(QStringLiteral("<b>Event:</b></td><td>Gala</td>")));
}

void tst_KorvelLegend::planTextsAreEscapedButDisplayNamesAreNot()
{
    MNPlanBuilder plan(*m_doc);
    MNTable *table = plan.table(QStringLiteral("A & B")).add();
    // The display name carries real markup that has to reach the HTML untouched, while meal and
    // notes hold characters that would break the HTML if they were not escaped.
    MNGuest *guest = plan.guest(QStringLiteral("Ann"))
                             .displayName(QStringLiteral("Ann <i>(bride)</i>"))
                             .meal(QStringLiteral("Fish <3 & chips"))
                             .notes(QStringLiteral("x < y > z"))
                             .add();
    m_doc->assignGuest(guest, table, 0, false, false);
    MNLegendOptions options;
    // Meal and notes are switched on explicitly so that their texts are present to be checked at
    // all.
    options.meal = true;
    options.notes = true;
    const QString html = MNLegendGraphicsItem::legendHtml(m_doc.get(), table, options);
    QVERIFY2(html.contains(QStringLiteral("<td>A &amp; B</td>")), qPrintable(html));
    QVERIFY(html.contains(QStringLiteral("Fish &lt;3 &amp; chips")));
    QVERIFY(html.contains(QStringLiteral("x &lt; y &gt; z")));
    QVERIFY(html.contains(QStringLiteral("Ann <i>(bride)</i>")));

    // A name order other than the display name is plan text again.
    options.nameOrder = 1;
    // This guest has no display name set, so the angle brackets come from the plain name and must
    // turn into &lt; and &gt;.
    MNGuest *tom = plan.guest(QStringLiteral("<Tom>")).add();
    m_doc->assignGuest(tom, table, 1, false, false);
    QVERIFY(MNLegendGraphicsItem::legendHtml(m_doc.get(), table, options)
                    .contains(QStringLiteral("&lt;Tom&gt;")));
}

void tst_KorvelLegend::notesBlockBreaksLines()
{
    MNTable *table = MNPlanBuilder(*m_doc)
                             .table(QStringLiteral("Top"))
                             .notes(QStringLiteral("line one\nline two"))
                             .add();
    // The same table is rendered twice, first with the default options and then with notes on, so
    // the difference comes from that one flag.
    MNLegendOptions options;
    QString html = MNLegendGraphicsItem::legendHtml(m_doc.get(), table, options);
    QVERIFY(html.endsWith(QStringLiteral("<br/><br/>")));
    options.notes = true;
    html = MNLegendGraphicsItem::legendHtml(m_doc.get(), table, options);
    QVERIFY(html.contains(QStringLiteral("<b>Table notes:</b>")));
    // A raw line feed counts as mere white space in HTML, so it has to become a <br/> to keep the
    // two lines apart.
    QVERIFY(html.contains(QStringLiteral("line one<br/>line two")));
}

void tst_KorvelLegend::customNumbersListGuestsInLabelOrder()
{
    MNPlanBuilder plan(*m_doc);
    // Seat 0 is labelled 10, seat 1 is B and seat 2 is 9. The expected order 9, 10, B differs both
    // from the seat order and from plain text order, which would put "10" before "9".
    MNTable *table = plan.table(QStringLiteral("Top"), 3)
                             .customSeatNumbers({ QStringLiteral("10"), QStringLiteral("B"),
                                                  QStringLiteral("9") })
                             .add();
    const QStringList names = { QStringLiteral("Ten"), QStringLiteral("Bee"),
                                QStringLiteral("Nine") };
    for (int i = 0; i < 3; ++i)
        m_doc->assignGuest(plan.guest(names.at(i)).add(), table, i, false, false);
    const QString html = MNLegendGraphicsItem::legendHtml(m_doc.get(), table, MNLegendOptions());
    const int nine = html.indexOf(QStringLiteral("Nine"));
    const int ten = html.indexOf(QStringLiteral("Ten"));
    const int bee = html.indexOf(QStringLiteral("Bee"));
    // indexOf gives -1 for a missing name. Checking nine alone is enough, since the other two must
    // then be greater still.
    QVERIFY(nine >= 0 && nine < ten && ten < bee);
}

void tst_KorvelLegend::sectionsWithGuestsStandSideBySide()
{
    MNPlanBuilder plan(*m_doc);
    // The table itself gets no seats; they all come from the three sections.
    MNTable *table = plan.table(QStringLiteral("E"), 0)
                             .shape(MNTable::EShaped)
                             .seats(0)
                             .sections({ MNSection(QStringLiteral("Top"), 2, 0, 0),
                                         MNSection(QStringLiteral("Middle"), 0, 2, 2),
                                         MNSection(QStringLiteral("Bottom"), 0, 2, 2) })
                             .add();
    QVERIFY(table->hasSections());
    int first = 0;
    int last = 0;
    // seatRange writes the first and last seat index of a section into its two arguments. Ann
    // takes the first seat of section 0 and Bob the last of section 2, so both ends of a range are
    // used and the middle section stays empty.
    table->seatRange(0, first, last);
    m_doc->assignGuest(plan.guest(QStringLiteral("Ann")).add(), table, first, false, false);
    table->seatRange(2, first, last);
    m_doc->assignGuest(plan.guest(QStringLiteral("Bob")).add(), table, last, false, false);

    MNLegendOptions options;
    // With the header off, the "Guests:" count is absent, so the word "Guest" can later stand only
    // for a column heading.
    options.header = false;
    options.seatNumbers = false;
    const QString html = MNLegendGraphicsItem::legendHtml(m_doc.get(), table, options);
    QVERIFY2(html.contains(QStringLiteral("<b>Top</b>")), qPrintable(html));
    QVERIFY(html.contains(QStringLiteral("<b>Bottom</b>")));
    QVERIFY(!html.contains(QStringLiteral("Middle")));
    // Two sections have guests and two spacer cells are expected; the empty middle section must
    // not add one.
    QCOMPARE(html.count(QStringLiteral("<td width=75></td>")), 2);
    // Each guest row ends in the spacer column.
    QVERIFY(html.contains(QStringLiteral(">Ann</td><td></td></tr>")));
    QVERIFY(html.indexOf(QStringLiteral("Ann")) < html.indexOf(QStringLiteral("Bob")));

    // A sectioned table without guests shows no part at all.
    m_doc->unassignGuests(m_doc->assignedGuests(), false, false);
    QVERIFY(!MNLegendGraphicsItem::legendHtml(m_doc.get(), table, options)
                     .contains(QStringLiteral("Guest")));
}

void tst_KorvelLegend::placementBySide_data()
{
    QTest::addColumn<QRectF>("table");
    // 0 lets the table's proportions decide, 1 asks for the right side and 2 for below.
    QTest::addColumn<int>("position");
    QTest::addColumn<QPointF>("topLeft");

    const QSizeF size(100, 40);
    Q_UNUSED(size)
    QTest::newRow("tall table, automatic: right")
            << QRectF(0, 0, 100, 200) << 0 << QPointF(100, 80);
    // Below, the legend starts at the table's bottom edge, here y = 100, with x at the table's
    // left edge.
    QTest::newRow("square table, automatic: below")
            << QRectF(0, 0, 100, 100) << 0 << QPointF(0, 100);
    // To the right, the legend starts at x = 100 and is centred vertically: (100 - 40) / 2 = 30.
    // The tall table gives (200 - 40) / 2 = 80 in the same way.
    QTest::newRow("square table, right asked") << QRectF(0, 0, 100, 100) << 1 << QPointF(100, 30);
    QTest::newRow("tall table, below asked") << QRectF(0, 0, 100, 200) << 2 << QPointF(0, 200);
}

void tst_KorvelLegend::placementBySide()
{
    QFETCH(QRectF, table);
    QFETCH(int, position);
    QFETCH(QPointF, topLeft);
    // The size given here is the one the expected points were worked out for; changing it means
    // recalculating the rows.
    QCOMPARE(MNLegendGraphicsItem::placement(table, QSizeF(100, 40), position), topLeft);
}

void tst_KorvelLegend::seatLabelKeys_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("key");
    // A label that is a number is padded with zeros to ten digits, so that comparing keys as text
    // gives numeric order: 0000000009 comes before 0000000010. Qt Test stores the string literals
    // as QString, matching the columns.
    QTest::newRow("number") << "12"
                            << "0000000012";
    QTest::newRow("blanks around text") << " B3 "
                                        << "B3";
    // A label that only begins with a digit is not a number and keeps its text unpadded.
    QTest::newRow("number and letter") << "7a"
                                       << "7a";
}

void tst_KorvelLegend::seatLabelKeys()
{
    QFETCH(QString, label);
    QFETCH(QString, key);
    QCOMPARE(MNSeatIndexAndName(0, label).sortKey(), key);
}

void tst_KorvelLegend::seatLabelsSortStrictly()
{
    // The seat index goes in first and is what the result is read back by. Labels "5" and "005"
    // mean the same number, which tests a tie.
    QList<MNSeatIndexAndName> seats = { MNSeatIndexAndName(0, QStringLiteral("10")),
                                        MNSeatIndexAndName(1, QStringLiteral("9")),
                                        MNSeatIndexAndName(2, QStringLiteral("B")),
                                        MNSeatIndexAndName(3, QStringLiteral("5")),
                                        MNSeatIndexAndName(4, QStringLiteral("005")) };
    std::stable_sort(seats.begin(), seats.end());
    QStringList order;
    for (const MNSeatIndexAndName &seat : seats)
        order << QString::number(seat.seatIndex());
    // By label this reads 5, 005, 9, 10, B: numbers by value, the tied pair with the lower index
    // first, then text.
    QCOMPARE(order.join(QLatin1Char(',')), QStringLiteral("3,4,1,0,2"));
    // Irreflexive and asymmetric, also for keys the collation may call equal.
    for (const MNSeatIndexAndName &a : seats) {
        QVERIFY(!(a < a));
        for (const MNSeatIndexAndName &b : seats)
            QVERIFY(!(a < b && b < a));
    }
    const MNSeatIndexAndName upper(1, QStringLiteral("a")), lower(0, QStringLiteral("A"));
    // Exactly one of the two comparisons must hold, so labels differing only in case still have a
    // definite order. Which one comes first is left open.
    QVERIFY((upper < lower) != (lower < upper));
}

// Printing shows each legend from a document laid out once: it must draw
// exactly what the legend set from its HTML draws.
void tst_KorvelLegend::laidOutLegendLooksAsItsHtml()
{
    MNPlanBuilder plan(*m_doc);
    // The name holds an ampersand and a tag-like word, so an escaping mistake would show in the
    // drawn text as well.
    MNTable *table = plan.table(QStringLiteral("Top & <table>"), 4)
                             .notes(QStringLiteral("Near\nthe door"))
                             .add();
    m_doc->assignGuest(plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee"))
                               .meal(QStringLiteral("Fish"))
                               .add(),
                       table, 0, false, false);
    // Seat 1 is left free between the two guests, and each guest fills a different column, meal or
    // special, leaving the other cell empty.
    m_doc->assignGuest(plan.guest(QStringLiteral("Bob")).special(QStringLiteral("no nuts")).add(),
                       table, 2, false, false);
    MNLegendOptions options;
    options.meal = true;
    options.special = true;
    options.notes = true;
    QFont font(QStringLiteral("Sans Serif"), 11);
    font.setItalic(true);
    const QColor colour(0x20, 0x40, 0x60);
    QGraphicsScene scene;
    // The legend as a text item shows its HTML, each letter its own glyph as
    // in every text that may be printed.
    auto *fromHtml = new QGraphicsTextItem;
    scene.addItem(fromHtml);
    fromHtml->setDefaultTextColor(colour);
    fromHtml->setFont(lettersKeptApart(font));
    fromHtml->setHtml(MNLegendGraphicsItem::legendHtml(m_doc.get(), table, options));
    fromHtml->setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
    QObject owner;
    // The font goes in as it is, while the text item got it through lettersKeptApart. The font
    // comparison below therefore holds only if the legend's side applies the same treatment.
    QTextDocument *laidOut = MNLegendGraphicsItem::legendDocument(
            MNLegendGraphicsItem::legendHtml(m_doc.get(), table, options), font, &owner);
    const auto *shared = new MNLegendGraphicsItem(&scene, m_doc.get(), table, laidOut, colour);
    // A failing QCOMPARE leaves the function, so a difference in size, font or text is reported by
    // itself before any pixels are compared.
    QCOMPARE(shared->boundingRect(), fromHtml->boundingRect());
    QCOMPARE(shared->font(), fromHtml->font());
    QCOMPARE(shared->toPlainText(), fromHtml->toPlainText());
    // Draws the item's scene rectangle at a scale of one, with its top left corner moved to the
    // image origin. toSize() rounds, so 120.4 by 60.6 becomes 120 by 61, and the two extra pixels
    // keep the edge from being cut off.
    const auto drawn = [&scene](const QGraphicsItem *item) {
        const QRectF rect = item->sceneBoundingRect();
        QImage image(rect.size().toSize() + QSize(2, 2), QImage::Format_ARGB32);
        // A new QImage has undefined contents, so without the fill two equal drawings could still
        // compare as different.
        image.fill(Qt::white);
        QPainter painter(&image);
        // This renders whatever is visible in the rectangle, not just the item passed in, which is
        // why the other legend has to be hidden before each call.
        scene.render(&painter, QRectF(QPointF(0, 0), rect.size()), rect);
        return image;
    };
    // The cast is well defined because the object was created non-const; only the pointer to it is
    // const.
    const_cast<MNLegendGraphicsItem *>(shared)->setVisible(false);
    const QImage htmlImage = drawn(fromHtml);
    const_cast<MNLegendGraphicsItem *>(shared)->setVisible(true);
    fromHtml->setVisible(false);
    QCOMPARE(drawn(shared), htmlImage);
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class, for the program to link.
MN_TEST_MAIN(tst_KorvelLegend)
#include "tst_korvellegend.moc"
