// Plan clean-up and the small document operations: empty seats, pictures,
// barcode ids, the table order, event information, rotation, the background
// image, the signal block, and the visualisation colours.
#include "mndocument.h"

#include "mnfloorplanobjects.h"
#include "mngradient.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnsignallog.h"
#include "mnstationerydocument.h"
#include "mnstationeryitems.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QMetaMethod>
#include <QPixmap>
#include <QPointF>
#include <QTest>

#include <memory>

namespace {

// The position defaults to the origin; tests pass one where tables must stand apart. Zero seats is
// a valid request and is used to make a table that can hold nobody.
MNTable *addRoundTable(MNDocument &doc, const QString &name, int seats,
                       const QPointF &position = QPointF())
{
    return MNPlanBuilder(doc).table(name, seats).at(position).add();
}

// Each guest made here has accepted and shows the first name as display name. Custom values are
// matched to the document's custom fields by position, so setCustomFields() has to run before a
// guest is added with values.
MNGuest *addGuest(MNDocument &doc, const QString &id, const QString &first,
                  const QString &meal = QString(), MNGroup *group = nullptr,
                  const QList<QVariant> &customValues = {}, const MNPixmap &picture = MNPixmap())
{
    return MNPlanBuilder(doc)
            .guest(first, QStringLiteral("Guest"))
            .id(id)
            .displayName(first)
            .meal(meal)
            .picture(picture)
            .rsvp(MNGuest::RsvpAccepted)
            .customValues(customValues)
            .group(group)
            .add();
}

// Two calls with the same colour give separate objects with the same content, which is what the
// picture test needs to see sharing at work. QPixmap needs a running GUI application, so call this
// from inside a test and not from a static initialiser.
MNPixmap filledPicture(const QColor &colour)
{
    QPixmap pixmap(8, 8);
    pixmap.fill(colour);
    return MNPixmap(pixmap, colour.name(), QStringLiteral("PNG"));
}

// Scores a copy from scratch, leaving the document under test untouched. Comparing the result with
// totalScore() shows whether an operation kept the running total correct.
int fullRescoreOf(const MNDocument &doc)
{
    MNDocument copy(doc);
    copy.rescore();
    return copy.totalScore();
}

} // namespace

// Each test works on the fresh m_doc made by init(). The usual pattern is to build the plan, mark
// it saved, attach an MNSignalLog and only then make the call under test, so that neither the
// unsaved state nor the logged signals can come from the set-up.
class TestCleanup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void removeEmptySeats();
    void removeEmptySeatsOfFullPlan();
    void pruneUnusedPictures();
    void renewLongBarcodeIds();
    void fillBlankBarcodeIds();
    void moveTable();
    void tableOrderRefusals();
    void eventInfoAndFixedCost();
    void rotation();
    void backgroundImage();
    void rsvpRuleChanged();
    void nestedSignalBlocks();
    void isEmpty();

    void visualisationColoursKeepChoices();
    void visualisationColoursFollowValues();

private:
    // Declared ahead of m_doc: members are destroyed in reverse order, so the settings outlive the
    // document here too.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
};

// The settings come first and cleanup() releases the two in the opposite order, so m_doc never
// exists without them.
void TestCleanup::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_doc = std::make_unique<MNDocument>();
}

void TestCleanup::cleanup()
{
    // The document goes while its settings are still alive.
    m_doc.reset();
    m_settings.reset();
}

void TestCleanup::removeEmptySeats()
{
    MNTable *table = addRoundTable(*m_doc, QStringLiteral("One"), 8);
    // Two kinds of table without guests, one with six free seats and one with no seats at all.
    // Both have to disappear.
    addRoundTable(*m_doc, QStringLiteral("Empty"), 6, QPointF(3000, 0));
    addRoundTable(*m_doc, QStringLiteral("No seats"), 0, QPointF(6000, 0));
    QList<MNGuest *> guests;
    for (int i = 0; i < 3; ++i)
        guests << addGuest(*m_doc, QString(), QStringLiteral("G%1").arg(i));
    // Seats 0, 2 and 5 of 8 are taken, which leaves gaps between the guests as well as after the
    // last one.
    m_doc->setOccupant(table, 0, guests.at(0));
    m_doc->setOccupant(table, 2, guests.at(1));
    m_doc->setOccupant(table, 5, guests.at(2));
    // Brings the total up to date first, so the comparison at the end tests what the removal did
    // to it.
    m_doc->rescore();
    markPlanSaved(m_doc.get());

    MNSignalLog log(m_doc.get());
    m_doc->removeEmptySeats(true);

    QCOMPARE(m_doc->tables(), QList<MNTable *> { table });
    QCOMPARE(table->seatCount(), 3);
    // The guests close up without changing their order: seats 0, 2 and 5 become 0, 1 and 2.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(table->guest(i), guests.at(i));
    QVERIFY(m_doc->needsSaving());
    // Listeners get eventModified after the more specific signals, when the whole change has been
    // made.
    QCOMPARE(log.names.constLast(), QStringLiteral("eventModified"));
    QVERIFY(log.names.contains(QStringLiteral("eventAfterDeleteTable")));
    QCOMPARE(m_doc->totalScore(), fullRescoreOf(*m_doc));
}

void TestCleanup::removeEmptySeatsOfFullPlan()
{
    MNTable *table = addRoundTable(*m_doc, QStringLiteral("One"), 2);
    m_doc->setOccupant(table, 0, addGuest(*m_doc, QString(), QStringLiteral("A")));
    m_doc->setOccupant(table, 1, addGuest(*m_doc, QString(), QStringLiteral("B")));
    markPlanSaved(m_doc.get());

    MNSignalLog log(m_doc.get());
    m_doc->removeEmptySeats(true);
    // With no seat to remove, the call must not touch the plan: no signal, and it still counts as
    // saved.
    QVERIFY(log.names.isEmpty());
    QVERIFY(!m_doc->needsSaving());
    QCOMPARE(table->seatCount(), 2);
}

void TestCleanup::pruneUnusedPictures()
{
    // Ann and Bob are given separately made but identical red pictures, to be stored once and
    // shared.
    MNGuest *ann = addGuest(*m_doc, QString(), QStringLiteral("Ann"), QString(), nullptr, {},
                            filledPicture(Qt::red));
    MNGuest *bob = addGuest(*m_doc, QString(), QStringLiteral("Bob"), QString(), nullptr, {},
                            filledPicture(Qt::red));
    MNGuest *cy = addGuest(*m_doc, QString(), QStringLiteral("Cy"), QString(), nullptr, {},
                           filledPicture(Qt::green));
    MNFloorPlanImage *image = m_doc->addFloorPlanImage(
            QString(), filledPicture(Qt::blue), QPointF(), 1.0, QString(), true, 1.0, 1.0, 0);
    m_doc->addFloorPlanImage(QString(), filledPicture(Qt::yellow), QPointF(), 1.0, QString(), true,
                             1.0, 1.0, 0);
    // The same pointer for both guests, so three guests need two stored pictures, red and green.
    QCOMPARE(ann->picture(), bob->picture());
    QCOMPARE(m_doc->guestPictures().size(), 2);
    // Nobody shows the green picture and the blue one any more.
    cy->setPicture(nullptr);
    m_doc->deleteFloorPlanImage(image);
    // Deleting the floor plan image leaves its picture in the store, so blue and yellow are both
    // still there until the pruning.
    QCOMPARE(m_doc->imagePictures().size(), 2);
    // The design's own store: a logo its card shows and one it no longer does.
    MNStationeryDocument &design = m_doc->stationeryDocument();
    MNStationeryUserImageDrawingItem *logo = design.addUserImage(10, 10);
    logo->setImage(design.addImage(filledPicture(Qt::darkRed)));
    MNStationeryUserImageDrawingItem *old = design.addUserImage(20, 10);
    old->setImage(design.addImage(filledPicture(Qt::darkBlue)));
    // removeItem() takes the item out of the design but does not free it, so the test deletes it.
    // The dark blue picture stays in the design's store.
    design.removeItem(old);
    delete old;
    QCOMPARE(design.imageCount(), 2);

    // One call covers all three stores: guest pictures, floor plan pictures and those of the
    // stationery design.
    m_doc->pruneUnusedPictures();

    QCOMPARE(design.images(), QList<MNPixmap *> { logo->image() });

    // Red survives because guests still show it, while green, dropped by Cy, is gone.
    QCOMPARE(m_doc->guestPictures(), QList<MNPixmap *> { ann->picture() });
    // Only the yellow picture is left, the one belonging to the remaining floor plan image.
    QCOMPARE(m_doc->imagePictures(),
             QList<MNPixmap *> { m_doc->floorPlanImages().first()->pixmap() });
}

void TestCleanup::renewLongBarcodeIds()
{
    // 21 characters against 20, one on each side of the boundary. The limit of 22 passed below is
    // not for the bare id: the id of 21 is replaced although it is shorter than that, and the id
    // of 20 stays.
    const QString id21 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTU");
    const QString id20 = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    MNGuest *longer = addGuest(*m_doc, id21, QStringLiteral("Long"));
    MNGuest *fits = addGuest(*m_doc, id20, QStringLiteral("Fits"));
    markPlanSaved(m_doc.get());

    m_doc->renewLongBarcodeIds(22);

    QVERIFY(longer->id() != id21);
    // The limit applies to the text from barcodeId(true), so that is what the new id is measured
    // by.
    QVERIFY(longer->barcodeId(true).size() <= 22);
    QCOMPARE(fits->id(), id20);
    QVERIFY(m_doc->needsSaving());
}

void TestCleanup::fillBlankBarcodeIds()
{
    // This id is not an empty string but counts as blank all the same, so the guest is given a new
    // one.
    MNGuest *blank = addGuest(*m_doc, QStringLiteral("{--}"), QStringLiteral("Blank"));
    MNGuest *kept = addGuest(*m_doc, QStringLiteral("K1"), QStringLiteral("Kept"));
    markPlanSaved(m_doc.get());
    MNSignalLog log(m_doc.get());

    m_doc->fillBlankBarcodeIds();
    QVERIFY(!blank->barcodeId(false).isEmpty());
    QCOMPARE(kept->id(), QStringLiteral("K1"));
    QVERIFY(m_doc->needsSaving());

    // Nothing left to fill: nothing happens.
    log.names.clear();
    m_doc->fillBlankBarcodeIds();
    QVERIFY(log.names.isEmpty());
}

void TestCleanup::moveTable()
{
    MNTable *first = addRoundTable(*m_doc, QStringLiteral("1"), 4);
    MNTable *second = addRoundTable(*m_doc, QStringLiteral("2"), 4, QPointF(3000, 0));
    MNTable *third = addRoundTable(*m_doc, QStringLiteral("3"), 4, QPointF(500, 0));
    // Nearness goes by position, not by place in the list: third stands 500 from first, second
    // 3000.
    QCOMPARE(m_doc->nearbyTables(first), QList<MNTable *> { third });
    markPlanSaved(m_doc.get());

    QList<QPair<MNTable *, MNTable *>> moves;
    // Records the arguments as well, since the log holds names only: the moved table comes first,
    // then the one it was placed before.
    connect(m_doc.get(), &MNDocument::eventReorder2Tables, this,
            [&moves](MNTable *a, MNTable *b) { moves.append(qMakePair(a, b)); });
    MNSignalLog log(m_doc.get());

    // The first argument is put directly before the second, turning 1, 2, 3 into 3, 1, 2.
    QVERIFY(m_doc->moveTable(third, first));
    QCOMPARE(m_doc->tables(), QList<MNTable *>({ third, first, second }));
    QCOMPARE(moves, (QList<QPair<MNTable *, MNTable *>> { { third, first } }));
    // eventNeedsSavingChange appears because the plan was marked saved just before; the reorder
    // signal precedes it and eventModified closes the sequence.
    QCOMPARE(log.names,
             QStringList({ QStringLiteral("eventReorder2Tables"),
                           QStringLiteral("eventNeedsSavingChange"),
                           QStringLiteral("eventModified") }));
    QVERIFY(m_doc->needsSaving());

    // Moving down: the next table goes before it.
    QVERIFY(m_doc->moveTable(second, first));
    QCOMPARE(m_doc->tables(), QList<MNTable *>({ third, second, first }));

    // Refused: the table itself, null, a table of another plan, or a move
    // that keeps the order.
    MNDocument other;
    MNTable *foreign = addRoundTable(other, QStringLiteral("F"), 4);
    log.names.clear();
    QVERIFY(!m_doc->moveTable(first, first));
    QVERIFY(!m_doc->moveTable(nullptr, first));
    QVERIFY(!m_doc->moveTable(first, nullptr));
    QVERIFY(!m_doc->moveTable(foreign, first));
    QVERIFY(!m_doc->moveTable(first, foreign));
    // Third already stands directly before second, so this move would change nothing.
    QVERIFY(!m_doc->moveTable(third, second));
    QCOMPARE(m_doc->tables(), QList<MNTable *>({ third, second, first }));
    QVERIFY(log.names.isEmpty());
    QCOMPARE(other.tables(), QList<MNTable *> { foreign });
}

void TestCleanup::tableOrderRefusals()
{
    MNTable *first = addRoundTable(*m_doc, QStringLiteral("1"), 4);
    MNTable *second = addRoundTable(*m_doc, QStringLiteral("2"), 4);
    MNDocument other;
    MNTable *foreign = addRoundTable(other, QStringLiteral("F"), 4);
    const QList<MNTable *> order { first, second };
    MNSignalLog log(m_doc.get());

    // A new order must name each table of the plan exactly once. These lists break that in turn:
    // one table missing, one repeated at the right length, one from another plan, one too many,
    // and a null entry.
    m_doc->setTableOrder({ second });
    m_doc->setTableOrder({ second, second });
    m_doc->setTableOrder({ second, foreign });
    m_doc->setTableOrder({ second, first, first });
    m_doc->setTableOrder({ second, nullptr });
    // A refused list is refused as a whole: no part of it is applied and no signal is sent.
    QCOMPARE(m_doc->tables(), order);
    QVERIFY(log.names.isEmpty());

    m_doc->setTableOrder({ second, first });
    QCOMPARE(m_doc->tables(), QList<MNTable *>({ second, first }));
}

void TestCleanup::eventInfoAndFixedCost()
{
    markPlanSaved(m_doc.get());
    MNSignalLog log(m_doc.get());
    const QDate date(2030, 6, 1);

    // Stored as given, blanks at the ends too.
    m_doc->setEventInfo(QStringLiteral(" Summer\nparty "), QStringLiteral("Hall  "), date,
                        QStringLiteral("Line 1\nLine 2"));
    QCOMPARE(m_doc->eventName(), QStringLiteral(" Summer\nparty "));
    QCOMPARE(m_doc->venue(), QStringLiteral("Hall  "));
    QCOMPARE(m_doc->eventDate(), date);
    QCOMPARE(m_doc->eventNotes(), QStringLiteral("Line 1\nLine 2"));
    // The specific signal comes first, then the change of the unsaved state, then the general one.
    QCOMPARE(log.names,
             QStringList({ QStringLiteral("eventInfoChanged"),
                           QStringLiteral("eventNeedsSavingChange"),
                           QStringLiteral("eventModified") }));
    QVERIFY(m_doc->needsSaving());

    log.names.clear();
    // Equal values are not a change. The same holds for the fixed cost, which is 0 in a new plan.
    m_doc->setEventInfo(QStringLiteral(" Summer\nparty "), QStringLiteral("Hall  "), date,
                        QStringLiteral("Line 1\nLine 2"));
    m_doc->setFixedCost(0);
    QVERIFY(log.names.isEmpty());

    m_doc->setFixedCost(1200);
    QCOMPARE(m_doc->fixedCost(), 1200);
    // The fixed cost has no signal of its own; listeners learn of it through eventModified.
    QCOMPARE(log.names, QStringList { QStringLiteral("eventModified") });
}

void TestCleanup::rotation()
{
    MNTable *table = addRoundTable(*m_doc, QStringLiteral("T"), 4);
    // Walls, tables and text all go through floorPlanObjectEdited() below, but differ in the
    // signals they cause and in whether the plan then needs saving.
    MNWall *wall = m_doc->addWall(QString(), QPointF(), { QPointF(), QPointF(1, 0) }, 0.1,
                                  QColor(Qt::black), 1.0);
    MNText *text = m_doc->addText(QString(), QStringLiteral("Hi"), QPointF(), 1.0, 0, QFont(),
                                  QColor(Qt::black));
    MNDocument other;
    MNWall *foreign = other.addWall(QString(), QPointF(), { QPointF(), QPointF(1, 0) }, 0.1,
                                    QColor(Qt::black), 1.0);
    markPlanSaved(m_doc.get());
    MNSignalLog log(m_doc.get());

    m_doc->floorPlanObjectEdited(wall, 90);
    QCOMPARE(wall->angle(), 90);
    // A wall has no edit signal of its own here, so eventModified is all a listener gets.
    QCOMPARE(log.names, QStringList { QStringLiteral("eventModified") });
    // The plan file keeps no angle for a wall: nothing to save.
    QVERIFY(!m_doc->needsSaving());

    log.names.clear();
    m_doc->floorPlanObjectEdited(table, 45);
    m_doc->floorPlanObjectEdited(text, 180);
    // Rotating the table makes the plan unsaved, which is reported once. The text follows while
    // the plan is already unsaved, so its group has no eventNeedsSavingChange.
    QCOMPARE(log.names,
             QStringList({ QStringLiteral("eventEditTables"),
                           QStringLiteral("eventNeedsSavingChange"),
                           QStringLiteral("eventModified"), QStringLiteral("eventEditText"),
                           QStringLiteral("eventModified") }));
    QVERIFY(m_doc->needsSaving());

    // The same angle, a null object and another plan's object: nothing.
    log.names.clear();
    m_doc->floorPlanObjectEdited(wall, 90);
    m_doc->floorPlanObjectEdited(nullptr, 10);
    m_doc->floorPlanObjectEdited(foreign, 10);
    QVERIFY(log.names.isEmpty());
    // The other plan's wall keeps its starting angle, so the refusal happens before anything is
    // written to the object.
    QCOMPARE(foreign->angle(), 0);
}

void TestCleanup::backgroundImage()
{
    MNFloorPlanBackgroundImage image;
    image.name = QStringLiteral("hall.png");
    image.picture = filledPicture(Qt::gray);
    image.width = 20.0;
    image.height = 12.5;
    image.constrained = true;
    markPlanSaved(m_doc.get());
    MNSignalLog log(m_doc.get());

    m_doc->setFloorPlanBackgroundImage(image);
    const MNFloorPlanBackgroundImage &stored = m_doc->floorPlanBackgroundImage();
    QCOMPARE(stored.name, image.name);
    QCOMPARE(stored.picture.size(), image.picture.size());
    QCOMPARE(stored.width, 20.0);
    QCOMPARE(stored.height, 12.5);
    QVERIFY(stored.constrained);
    // Saved with the plan, so the plan needs saving.
    QVERIFY(m_doc->needsSaving());
    // There is no signal just for the background image, so a view that shows it has to react to
    // eventModified.
    QCOMPARE(log.names,
             QStringList({ QStringLiteral("eventNeedsSavingChange"),
                           QStringLiteral("eventModified") }));

    log.names.clear();
    // The stored image is compared with the new one by value, so setting it again is silent.
    m_doc->setFloorPlanBackgroundImage(image);
    QVERIFY(log.names.isEmpty());
}

void TestCleanup::rsvpRuleChanged()
{
    const MNPlanFixture plan = buildSmallPlan(*m_doc);
    // Eve (declined) is seated; under rule 3 every state may hold a seat.
    m_doc->setOccupant(plan.roundTable, 5, plan.guests.at(4));
    m_doc->rescore();
    // The total under the rule in force at the start, kept to show that the new rule alters the
    // score.
    const int before = m_doc->totalScore();
    MNSignalLog log(m_doc.get());

    // Passing false leaves the plan as it is and sends nothing.
    m_doc->notifyAssignmentAllowedForRsvpChanged(false);
    QVERIFY(log.names.isEmpty());

    // The rule has to be stored before the call that follows, because the rescoring done there
    // must already use it.
    m_settings->store()->setAssignmentRsvpAllow(3);
    m_doc->notifyAssignmentAllowedForRsvpChanged(true);
    QCOMPARE(log.names.constLast(), QStringLiteral("eventAssignmentAllowedForRSVPChanged"));
    // Hugo, cancelled and without a seat, now counts against the plan.
    QVERIFY(m_doc->totalScore() != before);
    // The copy is scored under the new rule as well, so both totals rest on the same setting.
    QCOMPARE(m_doc->totalScore(), fullRescoreOf(*m_doc));
}

void TestCleanup::nestedSignalBlocks()
{
    MNSignalLog log(m_doc.get());
    // Blocks are counted. Two begins need two ends, so after the inner end the count is still one
    // and the cost of 2 goes unannounced.
    m_doc->beginSignalBlock();
    m_doc->beginSignalBlock();
    m_doc->setFixedCost(1);
    m_doc->endSignalBlock();
    m_doc->setFixedCost(2);
    QVERIFY(log.names.isEmpty());
    m_doc->endSignalBlock();
    m_doc->setFixedCost(3);
    // A single entry, for the cost of 3. Signals held off by a block are dropped, not delivered
    // later, so the changes to 1 and 2 never show up.
    QCOMPARE(log.names, QStringList { QStringLiteral("eventModified") });

    // A block of one plan leaves another plan's signals alone.
    MNDocument other;
    MNSignalLog otherLog(&other);
    m_doc->beginSignalBlock();
    other.setFixedCost(5);
    m_doc->endSignalBlock();
    QCOMPARE(otherLog.names, QStringList { QStringLiteral("eventModified") });
}

void TestCleanup::isEmpty()
{
    QVERIFY(m_doc->isEmpty());
    // Shapes and text are decoration: a plan with nothing else still counts as empty.
    m_doc->addShape(QString(), MNShape::Square, QStringLiteral("Stage"), QPointF(), 1.0, QString(),
                    2.0, 2.0, 0, QFont(), QColor(Qt::black), MNGradient(), QColor(Qt::black));
    m_doc->addText(QString(), QStringLiteral("Exit"), QPointF(), 1.0, 0, QFont(),
                   QColor(Qt::black));
    QVERIFY(m_doc->isEmpty());

    MNDocument withGuest;
    addGuest(withGuest, QString(), QStringLiteral("A"));
    QVERIFY(!withGuest.isEmpty());
    MNDocument withTable;
    // A table counts even without a single seat.
    addRoundTable(withTable, QStringLiteral("T"), 0);
    QVERIFY(!withTable.isEmpty());
}

void TestCleanup::visualisationColoursKeepChoices()
{
    const MNColourPair chosen { QColor(1, 2, 3), QColor(4, 5, 6) };
    // This is a copy, so the chosen colours reach the document only through
    // setVisualizationColours().
    MNVisualizationColours colours = m_doc->visualizationColours();
    colours.setColours(QStringLiteral("Gender"), QStringLiteral("Male"), chosen);
    m_doc->setVisualizationColours(colours);

    // With false, colours already set are kept and missing ones are filled in: Male stays as
    // chosen and Female gets its default pair.
    m_doc->updateVisualizationColours(false);
    MNVisualizationColours updated = m_doc->visualizationColours();
    QCOMPARE(updated.colours(QStringLiteral("Gender"), QStringLiteral("Male")), chosen);
    const MNColourPair female { QColor(253, 181, 242), QColor(253, 181, 242) };
    QCOMPARE(updated.colours(QStringLiteral("Gender"), QStringLiteral("Female")), female);

    // Starting afresh gives Gender its own colours again.
    m_doc->updateVisualizationColours(true);
    updated = m_doc->visualizationColours();
    // With true the earlier choices are thrown away, so the pair chosen for Male is gone.
    QCOMPARE(updated.colours(QStringLiteral("Gender"), QStringLiteral("Male")).colour1,
             QColor(118, 193, 245));
    QCOMPARE(updated.colours(QStringLiteral("Gender"), QStringLiteral("Undefined")).colour2,
             QColor(217, 217, 217));
}

void TestCleanup::visualisationColoursFollowValues()
{
    // Two field types that yield a list of values to colour, yes/no and tags, and two that do not,
    // free text and numbers.
    const QList<MNCustomGuestField> fields {
        MNCustomGuestField(MNGuestProperty::YesNo, QStringLiteral("Dancer"), {}, QVariant(false),
                           QString(), 1.0, 0),
        MNCustomGuestField(MNGuestProperty::Tags, QStringLiteral("Tags"), {}, QVariant(), QString(),
                           1.0, 1),
        MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Remark"), {}, QVariant(),
                           QString(), 1.0, 2),
        MNCustomGuestField(MNGuestProperty::Number, QStringLiteral("Count"), {}, QVariant(0),
                           QString(), 1.0, 3),
    };
    m_doc->setCustomFields(fields, {}, false);
    MNGroup *group =
            m_doc->addGroup(QString(), MNGroupContact(), QStringLiteral("Oaks"), QString());
    // The custom values follow the order of the fields above: Dancer, Tags, Remark, Count. The
    // meal text holds two courses separated by a comma.
    MNGuest *ann =
            addGuest(*m_doc, QString(), QStringLiteral("Ann"), QStringLiteral("Soup, Fish"), group,
                     { QVariant(false), QStringLiteral("a,b"), QString(), QVariant(0) });
    MNGuest *bob =
            addGuest(*m_doc, QString(), QStringLiteral("Bob"), QStringLiteral("Fish"), nullptr,
                     { QVariant(true), QStringLiteral("b,c"), QString(), QVariant(0) });

    m_doc->updateVisualizationColours(false);
    MNVisualizationColours colours = m_doc->visualizationColours();
    // Meals are split into courses, duplicates merged and the result sorted: Soup, Fish from Ann
    // and Fish from Bob give Fish, Soup.
    QCOMPARE(colours.values(QStringLiteral("Meal")),
             QStringList({ QStringLiteral("Fish"), QStringLiteral("Soup") }));
    // Bob has no group and adds no empty entry for it, unlike guests without tags further down.
    QCOMPARE(colours.values(QStringLiteral("Group")), QStringList { QStringLiteral("Oaks") });
    QCOMPARE(colours.values(QStringLiteral("Dancer")),
             QStringList({ QStringLiteral("No"), QStringLiteral("Yes") }));
    // Tags are split in the same way: a,b and b,c give three values, with b listed once.
    QCOMPARE(colours.values(QStringLiteral("Tags")),
             QStringList({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));
    QVERIFY(!colours.contains(QStringLiteral("Remark")));
    QVERIFY(!colours.contains(QStringLiteral("Count")));
    // Remembered so that the second update can be shown to leave it alone.
    const MNColourPair fish = colours.colours(QStringLiteral("Meal"), QStringLiteral("Fish"));

    // A course nobody has and a renamed group lose their colours; a kept
    // course keeps its colour. Guests without tags give one empty value.
    ann->setMeal(QStringLiteral("Fish"));
    group->setName(QStringLiteral("Elms"));
    // Field 1 is Tags. Both guests have to lose theirs, or the remaining tags would still be
    // listed.
    ann->setCustomValue(fields.at(1), QString());
    bob->setCustomValue(fields.at(1), QString());
    m_doc->updateVisualizationColours(false);
    colours = m_doc->visualizationColours();
    QCOMPARE(colours.values(QStringLiteral("Meal")), QStringList { QStringLiteral("Fish") });
    QCOMPARE(colours.colours(QStringLiteral("Meal"), QStringLiteral("Fish")), fish);
    QCOMPARE(colours.values(QStringLiteral("Group")), QStringList { QStringLiteral("Elms") });
    // A list holding one empty string, which is not the same as an empty list.
    QCOMPARE(colours.values(QStringLiteral("Tags")), QStringList { QString() });
}

// The test class is declared in this source file, so its moc output has to be included below;
// without it the code behind Q_OBJECT would be missing when linking.
MN_TEST_MAIN(TestCleanup)
#include "tst_cleanup.moc"
