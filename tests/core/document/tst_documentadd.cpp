// Adding plan elements, default table names, table stepping and plan counts.
#include "mndocument.h"

#include "mnfloorplanobjects.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnseats.h"
#include "mnsignallog.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntablegeometry.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QFontMetrics>
#include <QImage>
#include <QLineF>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Gives an 8 x 8 picture of a single colour. Two calls with the same colour yield equal pixels
// whatever name is passed, and the checks on shared pictures depend on that.
MNPixmap solidPicture(const QColor &colour, const QString &name)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    return pixmapFromImage(image, name, QStringLiteral("PNG"));
}

// Adds the table through the plan builder, so it is cleaned, scored and announced like any other
// addition. Tests that need a table outside a plan use madeTable() instead. Passing 0 seats is
// allowed and gives the empty tables used for stepping and for refused seats.
MNTable *newTable(MNDocument &doc, const QString &name, int shape = MNTable::Circular,
                  int seats = 8)
{
    return MNPlanBuilder(doc).table(name, seats).shape(shape).add();
}

// The first name doubles as the display name and the surname is fixed. With the defaults the guest
// has no picture and no group, and the plan's score is left as it was.
MNGuest *newGuest(MNDocument &doc, const QString &first, const MNPixmap &picture = MNPixmap(),
                  MNGroup *group = nullptr, bool rescore = false)
{
    return MNPlanBuilder(doc)
            .guest(first, QStringLiteral("Doe"))
            .displayName(first)
            .picture(picture)
            .group(group)
            .rescore(rescore)
            .add();
}

// A table made apart from any plan, as a batch of new tables is.
MNTable *madeTable(const QString &name, int shape, int seats, const QPointF &position,
                   int angle = 0)
{
    // Returned as a bare new, so the caller decides what becomes of it: floorPlanExtents() holds
    // it in a unique_ptr and has no plan own it, while addTablesAnnouncedOnce() passes it on to
    // addTables(). The seat count goes in twice, and the name is taken as given; cleaning it is
    // left to addTables().
    return new MNTable(QString(), shape, name, seats, 0, seats, 0, {}, position, 1.0, QString(),
                       false, true, 0.0, 0.0, angle, false, {}, 1, true, false, true, MNGradient(),
                       0, 0);
}

// Everything but the picture index is fixed, with no group and no rescore, so differences between
// the rows of addGuestWithPictureIndex() can come from the index alone.
MNGuest *addGuestAt(MNDocument &doc, int pictureIndex)
{
    return doc.addGuestWithPictureIndex(QString(), false, QStringLiteral("X"), QString(),
                                        QStringLiteral("X"), QString(), QString(), QString(), 0, 0,
                                        false, QString(), pictureIndex, false, 0, QString(),
                                        MNGuestContact(), {}, nullptr, false);
}

// The signals the checks follow, under short names.
const MNSignalLog::Labels kSignals = {
    { "eventNewGroup", "newGroup" },
    { "eventEditGroups", "editGroups" },
    { "eventNewGuest", "newGuest" },
    { "eventNewTable", "newTable" },
    { "eventBeforeDeleteTable", "beforeDeleteTable" },
    { "eventEditTables", "editTables" },
    { "eventNewShape", "newShape" },
    { "eventNewText", "newText" },
    { "eventNewWall", "newWall" },
    { "eventNewImage", "newImage" },
    { "eventScoreChange", "score" },
    { "eventRefresh", "refresh" },
    { "eventModified", "modified" },
    { "eventNeedsSavingChange", "needsSaving" },
};

// The tables the table signals carried, in order.
QList<MNTable *> tablesOf(const MNSignalLog &log)
{
    // Two signals carry one table and the third carries a list, which is appended item by item;
    // entries of other signals are skipped. A seat inserted in place therefore gives one table,
    // whereas deleting the table and making it again would give two.
    QList<MNTable *> tables;
    for (const MNSignalLog::Entry &entry : log.entries) {
        if (entry.name == QLatin1String("newTable")
            || entry.name == QLatin1String("beforeDeleteTable"))
            tables << entry.arguments.at(0).value<MNTable *>();
        else if (entry.name == QLatin1String("editTables"))
            tables << entry.arguments.at(0).value<QList<MNTable *>>();
    }
    return tables;
}

} // namespace

// Qt Test runs each private slot as a test, apart from init(), cleanup() and the slots ending in
// _data, which fill the rows for the test of the same name. Every test builds its own MNDocument,
// so the user settings are the state that could leak from one test to the next.
class tst_DocumentAdd : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds init() and cleanup() by these exact names and calls them round every test, and
    // round every data row of a test as well.
    void init();
    void cleanup();

    void addGroup();
    void addGuest();
    void addGuestPictures();
    void addGuestWithPictureIndex_data();
    void addGuestWithPictureIndex();
    void addGuestRescores();
    void addTable();
    void addFloorPlanObjects();
    void addTablesAnnouncedOnce();
    void floorPlanExtents();
    void freePlacesInsideTheRoom_data();
    void freePlacesInsideTheRoom();
    void addFloorPlanImageWithPictureIndex_data();
    void addFloorPlanImageWithPictureIndex();
    void insertSeat();
    void insertSeatRefused();
    void nextTableName_data();
    void nextTableName();
    void nextTableNameLetters();
    void nextSeatRowName();
    void findSeatRowByName();
    void nextAndPreviousTable();

    void countsOfEmptyPlan();
    void counts();
    void seatCounts();
    void incompatibleRsvpSeated_data();
    void incompatibleRsvpSeated();

private:
    // Lives from init() to cleanup(), giving each run a settings object of its own. Several tests
    // write to userSettings(), for instance the pattern for new table names, and do not put the
    // old value back themselves.
    std::unique_ptr<MNTestSettings> m_settings;
};

void tst_DocumentAdd::init()
{
    m_settings = std::make_unique<MNTestSettings>();
}

void tst_DocumentAdd::cleanup()
{
    // Destroying the object here leaves the pointer empty for the next init(). Otherwise the
    // assignment there would construct the new settings object first and destroy the old one
    // afterwards, so the two would overlap.
    m_settings.reset();
}

// Covers both the signals of a new group and the cleaning of its text. Name and address are
// single-line fields: " The\nSmiths " becomes "The Smiths". Notes keep their line breaks.
void tst_DocumentAdd::addGroup()
{
    MNDocument doc;
    // Needed for the needsSaving entry expected below, since that signal tells of a change of
    // state. addFloorPlanObjects() leaves this call out and sees only "modified" after each
    // addition.
    markPlanSaved(&doc);
    // Made after the plan is marked as saved, so the log starts with the signals of the call under
    // test.
    MNSignalLog log(&doc, kSignals);
    const MNGroupContact contact(QStringLiteral("1 High\nStreet "), QString(),
                                 QStringLiteral("York"), QString(), QString(), QString(), QString(),
                                 QString(), QString(), QString());
    MNGroup *group = doc.addGroup(QStringLiteral("G1"), contact, QStringLiteral(" The\nSmiths "),
                                  QStringLiteral("line 1\nline 2"));
    // The order matters to listeners: the new object is announced first, then the change of the
    // saved state, and "modified" closes the sequence. The other additions to a saved plan follow
    // the same pattern.
    QCOMPARE(log.names, (QStringList { QStringLiteral("newGroup"), QStringLiteral("needsSaving"),
                                       QStringLiteral("modified") }));
    QCOMPARE(doc.groups(), QList<MNGroup *> { group });
    QCOMPARE(group->id(), QStringLiteral("G1"));
    QCOMPARE(group->name(), QStringLiteral("The Smiths"));
    QCOMPARE(group->contact().address1(), QStringLiteral("1 High Street"));
    QCOMPARE(group->notes(), QStringLiteral("line 1\nline 2"));
    QCOMPARE(group->guestCount(), 0);
    QVERIFY(doc.needsSaving());
}

void tst_DocumentAdd::addGuest()
{
    MNDocument doc;
    MNGroup *group = doc.addGroup(QString(), MNGroupContact(), QStringLiteral("Smith"), QString());
    // An earlier member of the group, so the checks below can show that a new guest is appended
    // after it both in the plan and in the group.
    MNGuest *first = newGuest(doc, QStringLiteral("Bob"), MNPixmap(), group);
    markPlanSaved(&doc);

    // Listed out of slot order; the third field is given no value.
    const MNCustomGuestField text(MNGuestProperty::Text, QStringLiteral("Text"), {}, QVariant(),
                                  QString(), 1.0, 0);
    const MNCustomGuestField number(MNGuestProperty::Number, QStringLiteral("Number"), {},
                                    QVariant(7), QString(), 1.0, 1);
    // The QVariant is the field's default and the last number its slot. This field is left out of
    // the values given to the guest, so its default is what the guest should show.
    const MNCustomGuestField town(MNGuestProperty::Text, QStringLiteral("Town"), {},
                                  QVariant(QStringLiteral("Rome")), QString(), 1.0, 2);
    doc.setCustomFields({ number, town, text }, {}, false);
    // Setting the custom fields changes the plan again, so it has to be marked as saved once more;
    // the earlier call no longer counts for the needsSaving signal expected below.
    markPlanSaved(&doc);
    // Covers three cases at once: text has a value and no default, number has a value of 42 that
    // must win over its default of 7, and town has no value and falls back to "Rome".
    MNCustomValues values;
    values.setValue(text, QStringLiteral("a\nb"));
    values.setValue(number, 42);

    MNSignalLog log(&doc, kSignals);
    const MNGuestContact contact(QStringLiteral("01\n23"), QString(), QString(),
                                 QStringLiteral(" ann@example.org "));
    // Most text arguments carry a line break or an outer blank, to show which fields are cleaned.
    // The id is given as "P7" and must be kept, and the last argument asks for no rescore, which
    // is why no score signal is expected.
    MNGuest *guest = doc.addGuest(
            QStringLiteral("P7"), false, QStringLiteral("Ann\nMarie Smith"), QStringLiteral("Dr\n"),
            QStringLiteral("Ann\nMarie "), QStringLiteral("Smith"), QString(),
            QStringLiteral("Fish\nChips"), MNGuest::Female, MNGuest::Adult, false,
            QStringLiteral("Two\nlines"), MNPixmap(), true, MNGuest::RsvpAccepted,
            QStringLiteral("Nuts\n"), contact, values, group, false);

    // The guest joins its group last, without a group edit signal.
    QCOMPARE(log.names, (QStringList { QStringLiteral("newGuest"), QStringLiteral("needsSaving"),
                                       QStringLiteral("modified") }));
    QCOMPARE(doc.guests(), (QList<MNGuest *> { first, guest }));
    QCOMPARE(group->guests(), (QList<MNGuest *> { first, guest }));
    QCOMPARE(guest->group(), group);
    QCOMPARE(guest->table(), nullptr);
    QVERIFY(doc.needsSaving());

    // In single-line fields a line break inside the text becomes a space and blanks or breaks at
    // the ends go: "Dr\n" becomes "Dr" and "Fish\nChips" becomes "Fish Chips". The same holds for
    // the contact and for custom text, where "a\nb" becomes "a b". Only the notes keep
    // "Two\nlines".
    QCOMPARE(guest->id(), QStringLiteral("P7"));
    QCOMPARE(guest->firstName(), QStringLiteral("Ann Marie"));
    QCOMPARE(guest->displayName(), QStringLiteral("Ann Marie Smith"));
    QCOMPARE(guest->title(), QStringLiteral("Dr"));
    QCOMPARE(guest->meal(), QStringLiteral("Fish Chips"));
    QCOMPARE(guest->special(), QStringLiteral("Nuts"));
    QCOMPARE(guest->notes(), QStringLiteral("Two\nlines"));
    QCOMPARE(guest->contact().workPhone(), QStringLiteral("01 23"));
    QCOMPARE(guest->contact().email(), QStringLiteral("ann@example.org"));
    QCOMPARE(guest->customValue(text), QVariant(QStringLiteral("a b")));
    QCOMPARE(guest->customValue(number), QVariant(42));
    QCOMPARE(guest->customValue(town), QVariant(QStringLiteral("Rome")));
    // The call holds a single true among several flags, so this also shows that the value was not
    // mixed up with one of its neighbours.
    QVERIFY(guest->isVip());
    QCOMPARE(guest->picture(), nullptr);
}

void tst_DocumentAdd::addGuestPictures()
{
    MNDocument doc;
    MNGuest *a = newGuest(doc, QStringLiteral("A"), solidPicture(Qt::red, QStringLiteral("r")));
    // Same red pixels as the first picture under another name. The comparison goes by pixels, so
    // nothing is stored for it and the name "r" of the first one stays.
    MNGuest *b = newGuest(doc, QStringLiteral("B"), solidPicture(Qt::red, QStringLiteral("r2")));
    MNGuest *c = newGuest(doc, QStringLiteral("C"), solidPicture(Qt::blue, QStringLiteral("b")));
    MNGuest *d = newGuest(doc, QStringLiteral("D"));

    // Equal pixels share one stored picture; a null picture stores nothing.
    QCOMPARE(doc.guestPictures().size(), 2);
    QCOMPARE(a->picture(), doc.guestPictures().at(0));
    QCOMPARE(b->picture(), a->picture());
    QCOMPARE(c->picture(), doc.guestPictures().at(1));
    QCOMPARE(d->picture(), nullptr);
    QCOMPARE(a->picture()->name(), QStringLiteral("r"));
    // Guest pictures and floor plan pictures are kept in two separate stores; adding to one must
    // leave the other empty.
    QVERIFY(doc.imagePictures().isEmpty());
}

void tst_DocumentAdd::addGuestWithPictureIndex_data()
{
    QTest::addColumn<int>("index");
    // The position of the guest's picture in the store, or -1 when the guest should have none.
    QTest::addColumn<int>("expected");
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("last") << 1 << 1;
    QTest::newRow("none") << -1 << -1;
    // The store holds two pictures, at 0 and 1, so 2 is the first index past the end and catches
    // an off-by-one in the range check.
    QTest::newRow("store size") << 2 << -1;
    QTest::newRow("far beyond") << 1000 << -1;
}

void tst_DocumentAdd::addGuestWithPictureIndex()
{
    QFETCH(int, index);
    QFETCH(int, expected);
    MNDocument doc;
    // Two different colours keep the stored pictures distinct, so that index 0 and index 1 can be
    // told apart below.
    doc.addGuestPicture(solidPicture(Qt::red, QString()));
    doc.addGuestPicture(solidPicture(Qt::blue, QString()));

    MNSignalLog log(&doc, kSignals);
    MNGuest *guest = addGuestAt(doc, index);
    // An index outside the store costs the guest the picture, not the place in the plan. Floor
    // plan images behave differently: there a bad index means that nothing is added.
    QVERIFY(guest);
    QCOMPARE(doc.guests().size(), 1);
    // indexOf() gives -1 for a null picture, as null is not in the store, so one comparison serves
    // both the valid and the invalid rows.
    QCOMPARE(doc.guestPictures().indexOf(guest->picture()), expected);
    QCOMPARE(log.names, (QStringList { QStringLiteral("newGuest"), QStringLiteral("modified") }));
}

void tst_DocumentAdd::addGuestRescores()
{
    MNDocument doc;
    buildSmallPlan(doc);
    // Brings the score up to date first. Without it, the later rescore could also pick up changes
    // left from building the plan, and the difference checked at the end would mean nothing.
    doc.rescore();
    const int before = doc.score();

    MNSignalLog log(&doc, kSignals);
    // The guest joins the plan but the score stays as it was, now out of date until something asks
    // for a rescore.
    newGuest(doc, QStringLiteral("Quiet"), MNPixmap(), nullptr, false);
    QVERIFY(!log.names.contains(QStringLiteral("score")));
    QCOMPARE(doc.score(), before);

    // Asked to, it rescores before announcing the guest: the new unseated
    // guest is counted.
    log.names.clear();
    newGuest(doc, QStringLiteral("Counted"), MNPixmap(), nullptr, true);
    // Looks at the last three entries only, so further signals logged before the score do not
    // matter. What counts is that listeners to newGuest can already read the new score.
    QCOMPARE(log.names.mid(log.names.size() - 3),
             (QStringList { QStringLiteral("score"), QStringLiteral("newGuest"),
                            QStringLiteral("modified") }));
    // Measured from before either guest was added. The first rescore since then runs with both
    // Quiet and Counted in the plan, so the drop of 200 is not the effect of Counted alone.
    QCOMPARE(doc.score(), before - 200);
}

// A table needs more than its place in the list: score vectors, a table score and its relation to
// nearby tables must all be there as soon as the call returns, without a separate rescore.
void tst_DocumentAdd::addTable()
{
    MNDocument doc;
    markPlanSaved(&doc);
    MNSignalLog log(&doc, kSignals);
    MNTable *table = newTable(doc, QStringLiteral(" Top\ntable "), MNTable::Circular, 6);
    QCOMPARE(log.names, (QStringList { QStringLiteral("newTable"), QStringLiteral("needsSaving"),
                                       QStringLiteral("modified") }));
    QCOMPARE(tablesOf(log), QList<MNTable *> { table });
    QCOMPARE(doc.tables(), QList<MNTable *> { table });
    QCOMPARE(table->name(), QStringLiteral("Top table"));
    QCOMPARE(table->seatCount(), 6);
    QVERIFY(!table->hasGuests());
    QVERIFY(doc.needsSaving());

    // A score vector of zeros for every seat, and a table score of 0.
    QCOMPARE(doc.seatScoreVectors().value(table).size(), 6);
    // The size is checked before this loop for a reason: over an empty list the loop would compare
    // nothing and pass.
    for (const MNSeatScoreVector &vector : doc.seatScoreVectors().value(table))
        QCOMPARE(vector, MNSeatScoreVector {});
    // Checks that an entry exists at all, which the score of 0 on the next line could not prove by
    // itself.
    QVERIFY(doc.tableScores().contains(table));
    QCOMPARE(doc.tableScore(table), 0);

    // A new table is near the tables around it at once.
    QVERIFY(doc.nearbyTables(table).isEmpty());
    MNTable *neighbour = newTable(doc, QStringLiteral("Next"));
    // The list of the older table has changed although only the newer one was added, so adding a
    // table updates its neighbours too. A table is not listed as near itself, and the others come
    // in the order in which they were added.
    QCOMPARE(doc.nearbyTables(table), QList<MNTable *> { neighbour });
    MNTable *third = newTable(doc, QStringLiteral("Third"));
    QCOMPARE(doc.nearbyTables(table), (QList<MNTable *> { neighbour, third }));
}

// Shapes, texts, walls and images follow one pattern: each gets its own announcement followed by
// "modified". The plan is not marked as saved first, so no needsSaving entry is expected.
void tst_DocumentAdd::addFloorPlanObjects()
{
    MNDocument doc;
    MNSignalLog log(&doc, kSignals);
    QFont font;
    font.setPointSize(13);

    MNShape *shape =
            doc.addShape(QStringLiteral("S"), MNShape::Rectangle, QStringLiteral("Stage\nleft"),
                         QPointF(1, 2), 3.0, QStringLiteral("n"), 4.0, 2.0, 45, font, Qt::red,
                         MNGradient(QColor(Qt::green)), Qt::blue);
    MNText *text = doc.addText(QStringLiteral("T"), QStringLiteral("Bar\nhere"), QPointF(3, 4), 5.0,
                               30, font, Qt::red);
    MNWall *wall = doc.addWall(QStringLiteral("W"), QPointF(5, 6),
                               { QPointF(0, 0), QPointF(2, 0), QPointF(2, 2) }, 0.3, Qt::gray, 6.0);
    MNFloorPlanImage *image = doc.addFloorPlanImage(
            QStringLiteral("I"), solidPicture(Qt::red, QStringLiteral("logo")), QPointF(7, 8), 7.0,
            QString(), true, 1.5, 1.0, 90);
    // Same pixels as the image above under another name. It is a second object on the floor plan,
    // yet both objects point to one stored picture.
    MNFloorPlanImage *same =
            doc.addFloorPlanImage(QString(), solidPicture(Qt::red, QStringLiteral("logo copy")),
                                  QPointF(), 8.0, QString(), false, 1.0, 1.0, 0);

    QCOMPARE(log.names,
             (QStringList { QStringLiteral("newShape"), QStringLiteral("modified"),
                            QStringLiteral("newText"), QStringLiteral("modified"),
                            QStringLiteral("newWall"), QStringLiteral("modified"),
                            QStringLiteral("newImage"), QStringLiteral("modified"),
                            QStringLiteral("newImage"), QStringLiteral("modified") }));
    QCOMPARE(doc.shapes(), QList<MNShape *> { shape });
    QCOMPARE(doc.texts(), QList<MNText *> { text });
    QCOMPARE(doc.walls(), QList<MNWall *> { wall });
    QCOMPARE(doc.floorPlanImages(), (QList<MNFloorPlanImage *> { image, same }));

    // Texts keep their line breaks.
    QCOMPARE(shape->name(), QStringLiteral("Stage\nleft"));
    QCOMPARE(text->name(), QStringLiteral("Bar\nhere"));
    QCOMPARE(shape->sizeAcross(), 4.0);
    QCOMPARE(shape->angle(), 45);
    QCOMPARE(text->font().pointSize(), 13);
    QCOMPARE(wall->points().size(), 3);
    QCOMPARE(wall->thickness(), 0.3);
    QVERIFY(image->isConstrained());
    QCOMPARE(image->angle(), 90);
    QCOMPARE(doc.imagePictures().size(), 1);
    QCOMPARE(image->pixmap(), doc.imagePictures().first());
    QCOMPARE(same->pixmap(), image->pixmap());
    QVERIFY(doc.guestPictures().isEmpty());
}

// Adding a batch gives a single refresh instead of one newTable signal for each table, and the
// list handed over may hold entries that have to be left out.
void tst_DocumentAdd::addTablesAnnouncedOnce()
{
    MNDocument doc;
    MNTable *existing = newTable(doc, QStringLiteral("Top"));
    markPlanSaved(&doc);
    MNTable *first =
            madeTable(QStringLiteral(" Side\nleft "), MNTable::Circular, 8, QPointF(500, 500));
    MNTable *second =
            madeTable(QStringLiteral("Side right"), MNTable::Circular, 6, QPointF(900, 500));

    MNSignalLog log(&doc, kSignals);
    // Of the five entries two are added. The null, the table already in the plan and the second
    // mention of first are dropped, and the rest keep the order of their first mention.
    doc.addTables({ first, nullptr, second, existing, first });
    QCOMPARE(doc.tables(), (QList<MNTable *> { existing, first, second }));
    QCOMPARE(log.names, (QStringList { QStringLiteral("refresh"), QStringLiteral("needsSaving"),
                                       QStringLiteral("modified") }));
    // Tables from a batch are given the same care as single ones: the name is cleaned and a score
    // vector is set up for each seat, six for the second table.
    QCOMPARE(first->name(), QStringLiteral("Side left"));
    QCOMPARE(doc.seatScoreVectors().value(second).size(), 6);
    QVERIFY(doc.needsSaving());

    // Nothing new, nothing said.
    log.names.clear();
    doc.addTables({ existing, nullptr });
    QVERIFY(log.names.isEmpty());
}

// What an object covers round its position: a table with its chairs, a
// shape, picture or text with the margin of its selection, all as turned.
void tst_DocumentAdd::floorPlanExtents()
{
    // Extents are measured from the item's own position, not from the corner of the room. That is
    // why freePlacesInsideTheRoom() has to translate them before comparing them with other places.
    // The document is needed for its chair size, and none of the items here are added to it.
    MNDocument doc;
    const double chair = doc.chairSize(MNUnitPlan);
    std::unique_ptr<MNTable> round(madeTable(QStringLiteral("R"), MNTable::Circular, 8, QPointF()));
    // The table top alone, without chairs. The geometry takes the chair size in metres, while the
    // extent and the variable chair above are in plan units.
    const QRectF top = MNTableGeometry(*round, doc.chairSize(MNUnitMetres)).objectRect();
    const QRectF covered = doc.floorPlanExtent(round.get());
    QVERIFY(QLineF(covered.center(), QPointF(0, 0)).length() < 0.01);
    QVERIFY(covered.contains(top));
    // A chair stands out on either side.
    QVERIFY(covered.width() > top.width() + chair);

    std::unique_ptr<MNTable> row(madeTable(QStringLiteral("Row"), MNTable::SeatRow, 6, QPointF()));
    std::unique_ptr<MNTable> turned(
            madeTable(QStringLiteral("Row"), MNTable::SeatRow, 6, QPointF(), 90));
    const QRectF across = doc.floorPlanExtent(row.get());
    const QRectF down = doc.floorPlanExtent(turned.get());
    // Makes sure that the row is not square. With equal sides, the swap of width and height
    // checked next would pass even if the angle were ignored.
    QVERIFY(across.width() > across.height());
    QCOMPARE(down.width(), across.height());
    QCOMPARE(down.height(), across.width());

    // Two metres by one, turned by 90 degrees. At 167 plan units to the metre that is 334 by 167,
    // and the margin adds 7 to each side: 341 by 174. The turn swaps them to 174 wide and 341
    // high, so centred on the position the rectangle starts at -87, -170.5.
    const MNShape stage(QString(), MNShape::Rectangle, QString(), QPointF(), 1.0, QString(), 2, 1,
                        90, QFont(), Qt::black, MNGradient(), Qt::black);
    QCOMPARE(doc.floorPlanExtent(&stage), QRectF(-87, -170.5, 174, 341));
    QFont font;
    font.setPointSize(30);
    const MNText text(QString(), QStringLiteral("Bar"), QPointF(), 1.0, 0, font, Qt::black);
    // Text size depends on the fonts of the machine, so the expected size is measured at run time
    // rather than written down. The margin of a text adds 21 in each direction, against 7 for a
    // shape.
    const QFontMetrics metrics(font);
    QCOMPARE(doc.floorPlanExtent(&text).size(),
             QSizeF(metrics.horizontalAdvance(QStringLiteral("Bar")) + 21, metrics.height() + 21));
    QVERIFY(doc.floorPlanExtent(doc.floorPlanColourKey()).isEmpty());
}

void tst_DocumentAdd::freePlacesInsideTheRoom_data()
{
    // Room 10 x 6 m: 1670 x 1002 plan units; new items a metre apart.
    QTest::addColumn<QRectF>("obstacle"); // a shape, plan units
    // Relative to the position to be found, so -150, -100, 300, 200 is an item of 300 by 200
    // centred on it. The lopsided row has -20 to 100 in height, which shows that the search may
    // not assume a centred item.
    QTest::addColumn<QRectF>("extent");
    QTest::addColumn<int>("overlapping");
    QTest::addColumn<bool>("outside");
    QTest::addColumn<bool>("walled"); // walls along the four sides

    QTest::newRow("empty room: its centre")
            << QRectF() << QRectF(-150, -100, 300, 200) << 0 << false << false;
    // The obstacle fills the upper left quarter of the room and ends at the centre, 835, 501. An
    // item centred there would overlap it, so the search has to move away.
    QTest::newRow("centre taken") << QRectF(0, 0, 835, 501) << QRectF(-150, -100, 300, 200) << 0
                                  << false << false;
    // A row of seats has its chairs on one side only.
    QTest::newRow("lopsided, along a wall")
            << QRectF(0, 167, 1670, 668) << QRectF(-600, -20, 1200, 120) << 0 << false << false;
    // The obstacle covers the whole room. A position is returned even so, and it still has to lie
    // inside the room; the item is merely counted as overlapping.
    QTest::newRow("no room left") << QRectF(0, 0, 1670, 1002) << QRectF(-150, -100, 300, 200) << 1
                                  << false << false;
    // The item is 2000 wide in a room of 1670, so no position can hold it. It still gets one and
    // is reported as outside instead.
    QTest::newRow("larger than the room")
            << QRectF() << QRectF(-1000, -50, 2000, 100) << 0 << true << false;
    // Walls stand in the way along their lines only.
    QTest::newRow("walls round the room")
            << QRectF() << QRectF(-150, -100, 300, 200) << 0 << false << true;
}

void tst_DocumentAdd::freePlacesInsideTheRoom()
{
    QFETCH(QRectF, obstacle);
    QFETCH(QRectF, extent);
    QFETCH(int, overlapping);
    QFETCH(bool, outside);
    QFETCH(bool, walled);
    MNDocument doc;
    // Sets the room to 10 by 6 metres, which is 1670 by 1002 plan units. The current chair size is
    // passed back in so that it stays as it was.
    doc.setDimensions(MNUnitMetres, 10, 6, doc.chairSize(MNUnitMetres), false, false, false, 1,
                      0.5);
    QRectF taken;
    // Rows without an obstacle hold a default QRectF, for which isNull() is true. In that case
    // taken stays null as well.
    if (!obstacle.isNull()) {
        // Position and size use different units here: the position is in plan units, the size in
        // metres. A width of 835 is therefore divided by 167 and passed as 5.
        MNShape *shape =
                doc.addShape(QString(), MNShape::Rectangle, QString(), obstacle.center(), 1.0,
                             QString(), obstacle.width() / 167.0, obstacle.height() / 167.0, 0,
                             QFont(), Qt::black, MNGradient(), Qt::black);
        // What has to stay free is the shape with its margin, not the bare rectangle. In the
        // lopsided row the 668 become 675, which leaves strips of 163.5 above and below, enough
        // for an item 120 high.
        taken = doc.floorPlanExtent(shape).translated(shape->position());
    }
    // Wall points are in metres, unlike the position of the shape above. The first point is
    // repeated at the end, since otherwise the left side would stay open and only three sides
    // would have a wall.
    if (walled)
        doc.addWall(QString(), QPointF(0, 0),
                    { QPointF(0, 0), QPointF(10, 0), QPointF(10, 6), QPointF(0, 6), QPointF(0, 0) },
                    0.2, Qt::black, 1.0);
    const MNFreePlaces::Result places = doc.findFreePlaces({ extent }, 167);
    QCOMPARE(places.positions.size(), 1);
    QCOMPARE(places.overlapping, overlapping);
    QCOMPARE(places.outside, outside);
    const QRectF placed = extent.translated(places.positions.first());
    const QRectF room(0, 0, 1670, 1002);
    // Skipped when the item is reported as outside, as it cannot lie within the room then.
    if (!outside)
        QVERIFY(room.contains(placed));
    // With no obstacle, taken is a null rectangle, which intersects nothing, so this holds without
    // a condition of its own.
    if (overlapping == 0)
        QVERIFY(!placed.intersects(taken));
    // An empty room gives its exact centre. The row with walls comes here too, so this also proves
    // that the area enclosed by a wall does not count as taken.
    if (obstacle.isNull() && !outside)
        QCOMPARE(places.positions.first(), QPointF(835, 501));
}

void tst_DocumentAdd::addFloorPlanImageWithPictureIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("added");
    QTest::newRow("first") << 0 << true;
    QTest::newRow("none") << -1 << false;
    // One picture is stored, so 1 is the first index past the end.
    QTest::newRow("store size") << 1 << false;
}

void tst_DocumentAdd::addFloorPlanImageWithPictureIndex()
{
    QFETCH(int, index);
    QFETCH(bool, added);
    MNDocument doc;
    // Stored before the plan is marked as saved, so a needsSaving signal can come only from adding
    // the image itself.
    doc.addImagePicture(solidPicture(Qt::red, QString()));
    markPlanSaved(&doc);

    MNSignalLog log(&doc, kSignals);
    MNFloorPlanImage *image = doc.addFloorPlanImageWithPictureIndex(
            QString(), index, QPointF(), 1.0, QString(), false, 1.0, 1.0, 0);
    QCOMPARE(image != nullptr, added);
    QCOMPARE(doc.floorPlanImages().size(), added ? 1 : 0);
    if (added) {
        // Read only when the image was added; in the other rows the index lies outside the list
        // and at() must not be called with it.
        QCOMPARE(image->pixmap(), doc.imagePictures().at(index));
        QCOMPARE(log.names,
                 (QStringList { QStringLiteral("newImage"), QStringLiteral("needsSaving"),
                                QStringLiteral("modified") }));
    } else {
        // A refused image leaves no trace: null is returned, nothing is announced and the plan
        // still counts as saved.
        QVERIFY(log.names.isEmpty());
        QVERIFY(!doc.needsSaving());
    }
}

void tst_DocumentAdd::insertSeat()
{
    MNDocument doc;
    const MNPlanFixture plan = buildSmallPlan(doc);
    MNTable *table = plan.roundTable;
    // Remembered before the insertion, because afterwards this guest is expected one seat further
    // on.
    MNGuest *onSeat2 = table->guest(2);
    markPlanSaved(&doc);

    MNSignalLog log(&doc, kSignals);
    QVERIFY(doc.insertSeat(table, 2, false));
    // The table stays: it is changed, never deleted and made again.
    QCOMPARE(log.names, (QStringList { QStringLiteral("editTables"), QStringLiteral("needsSaving"),
                                       QStringLiteral("modified") }));
    QCOMPARE(tablesOf(log), (QList<MNTable *> { table }));
    // The new seat takes the index it was given and is empty, and the guests from there on move up
    // by one: the guest of seat 2 is now on seat 3 and the 8 seats have become 9. The score
    // vectors have to grow along with them, one for each seat.
    QCOMPARE(table->seatCount(), 9);
    QCOMPARE(table->guest(2), nullptr);
    QCOMPARE(table->guest(3), onSeat2);
    QCOMPARE(doc.seatScoreVectors().value(table).size(), 9);
    QVERIFY(doc.needsSaving());

    // With a rescore, the score is new before the table is announced.
    log.names.clear();
    // Seat 0 is a valid place too, so a seat can be put before all the others, making 10. The plan
    // already needs saving from the first insertion, hence no needsSaving entry this time.
    QVERIFY(doc.insertSeat(table, 0, true));
    QCOMPARE(log.names.mid(log.names.size() - 3),
             (QStringList { QStringLiteral("score"), QStringLiteral("editTables"),
                            QStringLiteral("modified") }));
    QVERIFY(!log.names.contains(QStringLiteral("beforeDeleteTable")));
    QCOMPARE(doc.seatScoreVectors().value(table).size(), 10);
}

// Each refusal has to return false without a signal or a changed seat count. Covered are indexes
// outside the table, a table without seats, a table of another plan and a null table.
void tst_DocumentAdd::insertSeatRefused()
{
    MNDocument doc;
    MNTable *table = newTable(doc, QStringLiteral("T"), MNTable::Circular, 4);
    MNTable *empty = newTable(doc, QStringLiteral("E"), MNTable::Circular, 0);
    MNDocument other;
    MNTable *foreign = newTable(other, QStringLiteral("F"));

    MNSignalLog log(&doc, kSignals);
    QVERIFY(!doc.insertSeat(table, -1, false));
    // With four seats the valid indexes are 0 to 3. Index 4 would mean adding at the end, which is
    // refused, and by the same rule a table without seats has no valid index at all.
    QVERIFY(!doc.insertSeat(table, 4, false));
    QVERIFY(!doc.insertSeat(empty, 0, false));
    QVERIFY(!doc.insertSeat(foreign, 0, false));
    QVERIFY(!doc.insertSeat(nullptr, 0, false));
    QVERIFY(log.names.isEmpty());
    QCOMPARE(table->seatCount(), 4);
    QCOMPARE(foreign->seatCount(), 8);
}

// Each row gives a name pattern, the names already in use by tables and by seat rows, the next
// name and the next three. A null pattern means that the setting is left at its default.
void tst_DocumentAdd::nextTableName_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("expected");
    // The next three at once.
    QTest::addColumn<QStringList>("batch");

    QTest::newRow("empty plan") << QString() << QStringList() << QStringList()
                                << QStringLiteral("Table 1")
                                << QStringList { "Table 1", "Table 2", "Table 3" };
    // "table 2 " takes the number 2 in spite of its small letter and trailing blank, so 3 is the
    // first free number.
    QTest::newRow("trimmed, any case")
            << QString() << QStringList { QStringLiteral("Table 1"), QStringLiteral("table 2 ") }
            << QStringList() << QStringLiteral("Table 3")
            << QStringList { "Table 3", "Table 4", "Table 5" };
    QTest::newRow("seat rows count")
            << QString() << QStringList { QStringLiteral("Table 1"), QStringLiteral("table 2 ") }
            << QStringList { QStringLiteral("TABLE 3") } << QStringLiteral("Table 4")
            << QStringList { "Table 4", "Table 5", "Table 6" };
    // The lowest free number is used, not the highest plus one. A batch goes on from there and
    // steps over what is taken: 1, then 3 and 4.
    QTest::newRow("gap filled") << QString() << QStringList { QStringLiteral("Table 2") }
                                << QStringList() << QStringLiteral("Table 1")
                                << QStringList { "Table 1", "Table 3", "Table 4" };
    // Once the lower-case placeholder is present, the upper-case spelling in the same pattern is
    // replaced too. "t1-1" is in use, so both become 2.
    QTest::newRow("placeholder in any case replaced")
            << QStringLiteral("T{next_table_num}-{NEXT_TABLE_NUM}")
            << QStringList { QStringLiteral("t1-1") } << QStringList() << QStringLiteral("T2-2")
            << QStringList { "T2-2", "T3-3", "T4-4" };
    // With nothing to replace, no other name can be formed. The pattern itself is returned
    // although it is taken, and a batch simply repeats it.
    QTest::newRow("no placeholder, taken")
            << QStringLiteral("Top table") << QStringList { QStringLiteral("Top table") }
            << QStringList() << QStringLiteral("Top table")
            << QStringList { "Top table", "Top table", "Top table" };
    // The number placeholder is only found in its own spelling.
    QTest::newRow("upper-case placeholder is plain text")
            << QStringLiteral("T{NEXT_TABLE_NUM}") << QStringList() << QStringList()
            << QStringLiteral("T{NEXT_TABLE_NUM}")
            << QStringList { "T{NEXT_TABLE_NUM}", "T{NEXT_TABLE_NUM}", "T{NEXT_TABLE_NUM}" };
    QTest::newRow("letters") << QStringLiteral("Table {next_table_letter}")
                             << QStringList { QStringLiteral("Table A"), QStringLiteral("table b") }
                             << QStringList() << QStringLiteral("Table C")
                             << QStringList { "Table C", "Table D", "Table E" };
}

void tst_DocumentAdd::nextTableName()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, tables);
    QFETCH(QStringList, rows);
    QFETCH(QString, expected);
    QFETCH(QStringList, batch);

    if (!pattern.isNull())
        userSettings()->setNewTableName(pattern);
    MNDocument doc;
    for (const QString &name : tables) {
        // Added with the name as given: trailing blanks stay on the table.
        MNTable *table = newTable(doc, QStringLiteral("x"));
        // Adding a table trims its name, as addTable() shows, while setName() keeps the blank at
        // the end. Set this way, "table 2 " reaches the name search unchanged.
        table->setName(name);
    }
    for (const QString &name : rows)
        newTable(doc, name, MNTable::SeatRow, 5);
    // Asking for a name does not reserve it. The batch on the next line therefore starts again at
    // the same name, and expected equals the first entry of batch.
    QCOMPARE(doc.nextTableName(), expected);
    QCOMPARE(doc.nextTableNames(3), batch);
}

void tst_DocumentAdd::nextTableNameLetters()
{
    userSettings()->setNewTableName(QStringLiteral("Table {next_table_letter}"));
    MNDocument doc;
    doc.beginSignalBlock();
    // Starts after the tables already present, so the calls build on each other: fill(52) after
    // fill(26) adds only numbers 27 to 52. The plan must hold nothing but these tables for the
    // numbering to fit.
    const auto fill = [&](int upTo) {
        for (int n = doc.tables().size() + 1; n <= upTo; ++n)
            newTable(doc, QStringLiteral("Table ") + numberToLetters(n));
    };
    // 26 tables use up A to Z, so the next name needs two letters.
    fill(26);
    QCOMPARE(doc.nextTableName(), QStringLiteral("Table AA"));
    // 52 tables reach AZ. Number 53 is 2 x 26 + 1, which gives BA.
    fill(52);
    QCOMPARE(doc.nextTableName(), QStringLiteral("Table BA"));
    // One letter gives 26 names and two letters give 26 x 26 = 676, together 702. Number 703 is
    // the first with three letters.
    fill(702);
    QCOMPARE(doc.nextTableName(), QStringLiteral("Table AAA"));
    doc.endSignalBlock();
}

void tst_DocumentAdd::nextSeatRowName()
{
    MNDocument doc;
    QCOMPARE(doc.nextSeatRowName(), QStringLiteral("Row 1"));
    newTable(doc, QStringLiteral("ROW 1"), MNTable::SeatRow, 5);
    // A round table with a row's name takes that name from the rows as well: names are compared
    // across all shapes. Together with "ROW 1" this makes 3 the next number.
    newTable(doc, QStringLiteral("row 2"), MNTable::Circular, 5);
    QCOMPARE(doc.nextSeatRowName(), QStringLiteral("Row 3"));
    // A name about to be given counts as taken, in any letter case.
    QCOMPARE(doc.nextSeatRowNames(2, { QStringLiteral("ROW 3") }),
             (QStringList { QStringLiteral("Row 4"), QStringLiteral("Row 5") }));

    // The setting is read at each call, so a new pattern applies at once to the same document. No
    // table is called "Row A", so the letters begin at A even though two numbered names exist.
    userSettings()->setNewRowName(QStringLiteral("Row {next_row_letter}"));
    QCOMPARE(doc.nextSeatRowName(), QStringLiteral("Row A"));
    userSettings()->setNewRowName(QStringLiteral("Balcony"));
    QCOMPARE(doc.nextSeatRowName(), QStringLiteral("Balcony"));
}

// The flag changes two things. With false, letter case is ignored and a table of any shape
// matches, the first in plan order winning. With true, the case must agree and only seat rows are
// considered.
void tst_DocumentAdd::findSeatRowByName()
{
    MNDocument doc;
    // Added before the row of the same name, so the search without the flag meets it first and the
    // strict search has to pass over it.
    MNTable *round = newTable(doc, QStringLiteral("Front"), MNTable::Circular, 5);
    MNTable *row = newTable(doc, QStringLiteral("Front"), MNTable::SeatRow, 5);
    MNTable *padded = newTable(doc, QStringLiteral("Back"), MNTable::SeatRow, 5);
    padded->setName(QStringLiteral("Back "));

    QCOMPARE(doc.findSeatRowByName(QStringLiteral("front"), false), round);
    QCOMPARE(doc.findSeatRowByName(QStringLiteral("Front"), true), row);
    QCOMPARE(doc.findSeatRowByName(QStringLiteral("front"), true), nullptr);
    // Blanks count here, unlike in the search for the next free name: "Back" does not find "Back
    // ", while "back " does.
    QCOMPARE(doc.findSeatRowByName(QStringLiteral("Back"), false), nullptr);
    QCOMPARE(doc.findSeatRowByName(QStringLiteral("back "), false), padded);
}

void tst_DocumentAdd::nextAndPreviousTable()
{
    MNDocument doc;
    MNTable *a = newTable(doc, QStringLiteral("A"));
    // Has no seats, which is what the flag of nextTable() and previousTable() looks at: with true
    // such tables are passed over.
    MNTable *b = newTable(doc, QStringLiteral("B"), MNTable::Circular, 0);
    MNTable *c = newTable(doc, QStringLiteral("C"));

    // With A, B and C in plan order, the step from A goes to B, or to C when B is skipped. Both
    // directions wrap round, so C is followed by A and A is preceded by C.
    QCOMPARE(doc.nextTable(a, false), b);
    QCOMPARE(doc.nextTable(a, true), c);
    QCOMPARE(doc.nextTable(c, false), a);
    QCOMPARE(doc.previousTable(a, false), c);
    QCOMPARE(doc.previousTable(c, true), a);
    QCOMPARE(doc.previousTable(c, false), b);

    // When every other table is skipped the table itself is the answer.
    MNDocument lonely;
    MNTable *only = newTable(lonely, QStringLiteral("Only"));
    newTable(lonely, QStringLiteral("Empty 1"), MNTable::Circular, 0);
    newTable(lonely, QStringLiteral("Empty 2"), MNTable::Circular, 0);
    QCOMPARE(lonely.nextTable(only, true), only);
    QCOMPARE(lonely.previousTable(only, true), only);

    // A table of another plan has no place in this one.
    QCOMPARE(doc.nextTable(only, false), nullptr);
    // Null gets the same answer as a table of another plan: null rather than the first or last
    // table.
    QCOMPARE(doc.previousTable(nullptr, true), nullptr);
}

void tst_DocumentAdd::countsOfEmptyPlan()
{
    MNDocument doc;
    QCOMPARE(doc.guestCount(), 0);
    QCOMPARE(doc.groupCount(), 0);
    QCOMPARE(doc.tableCount(), 0);
    QCOMPARE(doc.shapeCount(), 0);
    QCOMPARE(doc.textCount(), 0);
    QCOMPARE(doc.wallCount(), 0);
    QCOMPARE(doc.imageCount(), 0);
    QCOMPARE(doc.proximityCount(), 0);
    QCOMPARE(doc.acceptedGuestCount(), 0);
    QCOMPARE(doc.unlockedGuestCount(), 0);
    QCOMPARE(doc.incompatibleRsvpSeatedCount(), 0);
    // A null group, and the null table two lines below, must give 0 and not be followed.
    QCOMPARE(doc.movableGroupMemberCount(nullptr, false), 0);
    QCOMPARE(doc.totalSeatCount(), 0);
    QCOMPARE(doc.lockedSeatCount(nullptr), 0);
    QCOMPARE(doc.totalUnlockedSeatCount(), 0);
    QCOMPARE(doc.unlockedSeatTotal(), 0);
    QCOMPARE(doc.tableCountOfShape(MNTable::Circular), 0);
    // Filled with 9 beforehand, so a counter that countGuestsByRsvp() adds to or leaves alone,
    // instead of setting it, shows up as something other than 0.
    int counters[6] = { 9, 9, 9, 9, 9, 9 };
    doc.countGuestsByRsvp(counters[0], counters[1], counters[2], counters[3], counters[4],
                          counters[5]);
    for (int counter : counters)
        QCOMPARE(counter, 0);
}

void tst_DocumentAdd::counts()
{
    MNDocument doc;
    const MNPlanFixture plan = buildSmallPlan(doc);
    // Adds a third table and a second shape of table to the two of the small plan, so the counts
    // by shape differ from the total.
    newTable(doc, QStringLiteral("Row"), MNTable::SeatRow, 4);
    doc.addText(QString(), QStringLiteral("Exit"), QPointF(), 1.0, 0, QFont(), Qt::black);

    QCOMPARE(doc.guestCount(), 8);
    QCOMPARE(doc.groupCount(), 3);
    QCOMPARE(doc.tableCount(), 3);
    QCOMPARE(doc.textCount(), 1);
    QCOMPARE(doc.shapeCount(), 0);
    QCOMPARE(doc.proximityCount(), 5);
    QCOMPARE(doc.tableCountOfShape(MNTable::Circular), 1);
    QCOMPARE(doc.tableCountOfShape(MNTable::SeatRow), 1);
    QCOMPARE(doc.totalSeatCount(), 8 + 6 + 4);

    // Ann, Bob and Gina accepted; Fred arrived, which is not accepted.
    QCOMPARE(doc.acceptedGuestCount(), 3);
    QCOMPARE(doc.acceptedGuests(),
             (QList<MNGuest *> { plan.guests.at(0), plan.guests.at(1), plan.guests.at(6) }));
    // One of the eight guests is locked in the small plan, which leaves seven.
    QCOMPARE(doc.unlockedGuestCount(), 7);

    // Note the order: unset, sent, accepted, declined, cancelled, arrived.
    int unset, sent, accepted, declined, cancelled, arrived;
    // The six variables go in without a value, so the call has to write each one, including those
    // for answers nobody gave.
    doc.countGuestsByRsvp(unset, sent, accepted, declined, cancelled, arrived);
    // The six counts below add up to 1 + 1 + 3 + 1 + 1 + 1 = 8, the number of guests, so nobody is
    // left out or counted twice.
    QCOMPARE(unset, 1);
    QCOMPARE(sent, 1);
    QCOMPARE(accepted, 3);
    QCOMPARE(declined, 1);
    QCOMPARE(cancelled, 1);
    QCOMPARE(arrived, 1);

    // Jones: Carl (sent) and Dora (unset) may move, Eve has declined.
    QCOMPARE(doc.movableGroupMemberCount(plan.groups.at(1), false), 2);
    // The same group as above with the flag set: neither Carl nor Dora counts any longer.
    QCOMPARE(doc.movableGroupMemberCount(plan.groups.at(1), true), 0);
    QCOMPARE(doc.movableGroupMemberCount(plan.groups.at(2), true), 1);
    // A locked guest may not be moved, so the count for the group falls from 2 to 1.
    plan.guests.at(2)->setLocked(true);
    QCOMPARE(doc.movableGroupMemberCount(plan.groups.at(1), false), 1);
}

void tst_DocumentAdd::seatCounts()
{
    MNDocument doc;
    const MNPlanFixture plan = buildSmallPlan(doc);
    // Gina is locked on seat 1 of the rectangular table.
    QCOMPARE(doc.lockedSeatCount(plan.rectTable), 1);
    // Empty seats count as unlocked. Of the 6 seats only the one with the locked guest drops out,
    // which leaves 5.
    QCOMPARE(doc.unlockedSeatCount(plan.rectTable), 5);
    QCOMPARE(doc.lockedSeatCount(plan.roundTable), 0);

    // A table whose every seat holds a locked guest has no unlocked seat.
    MNTable *small = newTable(doc, QStringLiteral("Two"), MNTable::Circular, 2);
    // Both seats are filled before the guests are locked, so the count has to follow a lock set on
    // a guest who is already seated.
    doc.setOccupant(small, 0, plan.guests.at(4));
    doc.setOccupant(small, 1, plan.guests.at(7));
    plan.guests.at(4)->setLocked(true);
    plan.guests.at(7)->setLocked(true);
    QCOMPARE(doc.lockedSeatCount(small), 2);
    QCOMPARE(doc.unlockedSeatCount(small), 0);

    // The rule behind all these counts: every seat is either locked or unlocked, so for each table
    // the two numbers add up to its seats.
    for (MNTable *table : doc.tables())
        QCOMPARE(doc.lockedSeatCount(table) + doc.unlockedSeatCount(table), table->seatCount());
    // Eight at the round table, five at the rectangular one and none at the small one. The two
    // functions for the total have to agree.
    QCOMPARE(doc.totalUnlockedSeatCount(), 8 + 5 + 0);
    QCOMPARE(doc.unlockedSeatTotal(), doc.totalUnlockedSeatCount());
}

void tst_DocumentAdd::incompatibleRsvpSeated_data()
{
    QTest::addColumn<int>("allow");
    QTest::addColumn<int>("expected");
    // Seated: Ann, Bob, Gina accepted; Carl sent; Dora unset; Fred arrived;
    // Eve (declined) is seated for this test.
    QTest::newRow("all but declined and cancelled") << 0 << 1;
    // Dora, who has no answer set, now joins Eve: 2.
    QTest::newRow("sent, accepted, arrived") << 1 << 2;
    // Carl, whose invitation is only sent, no longer fits either: 3.
    QTest::newRow("accepted, arrived") << 2 << 3;
    QTest::newRow("any") << 3 << 0;
}

void tst_DocumentAdd::incompatibleRsvpSeated()
{
    QFETCH(int, allow);
    QFETCH(int, expected);
    // Set afresh in every row, because the count depends on this setting as well as on the
    // seating.
    userSettings()->setAssignmentRsvpAllow(allow);
    MNDocument doc;
    const MNPlanFixture plan = buildSmallPlan(doc);
    // Seats the guest who has declined. Without her, the strictest and the loosest setting would
    // not differ, since setting 0 would also give 0. The setting does not keep her from being
    // seated here; the count only reports the mismatch.
    doc.setOccupant(plan.roundTable, 5, plan.guests.at(4));
    QCOMPARE(doc.incompatibleRsvpSeatedCount(), expected);
}

// The class with Q_OBJECT is defined in a .cpp file, so the code that moc makes for it has to be
// included below. It must come after the class, whose full definition it needs.
MN_TEST_MAIN(tst_DocumentAdd)
#include "tst_documentadd.moc"
