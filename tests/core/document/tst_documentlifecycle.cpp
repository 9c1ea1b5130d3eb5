// A plan's construction, copies, resets and signal blocking.
#include "mndocument.h"

#include "mnfloorplanobjects.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnpixmap.h"
#include "mnplanfixture.h"
#include "mnsignallog.h"
#include "mnstationerydocument.h"
#include "mnstationeryitems.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnundostack.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QImage>
#include <QLocale>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QSet>

#include <memory>
#include <vector>

namespace {

// The pixels depend on colour and size alone, so two calls that differ only in name give pictures
// with equal content. pictureStores() relies on this to show that names don't count when pictures
// are matched.
MNPixmap solidLifecyclePicture(const QColor &colour, const QString &name, int size = 8)
{
    QImage image(size, size, QImage::Format_ARGB32);
    // A QImage made from a size starts with undefined pixels. Without the fill, two pictures of
    // one colour could differ.
    image.fill(colour);
    return pixmapFromImage(image, name, QStringLiteral("PNG"));
}

// The signals the checks follow, under short names; a change of name with
// the new path.
const MNSignalLog::Labels kLifecycleSignals = {
    { "eventDocumentNameChange", "name" },
    { "eventClear", "clear" },
    { "eventEditCustomFields", "customFields" },
    { "eventModified", "modified" },
    { "eventNeedsSavingChange", "needsSaving" },
    { "eventRefresh", "refresh" },
    { "eventNewGroup", "newGroup" },
};

// Turns one log entry into the text that clearAnnouncesReset() compares. Only the entry labelled
// "name" has its first argument read, so an emptied path comes out as "name:" with nothing after
// the colon; other entries give just their label.
QString describeLifecycleSignal(const MNSignalLog::Entry &entry)
{
    if (entry.name == QLatin1String("name"))
        return QStringLiteral("name:") + entry.arguments.at(0).toString();
    return entry.name;
}

// Makes a field with exactly two choices, Red and Blue. visualisationColours() counts on that pair
// when it expects room for two colours. The index is the field's place in the list handed to
// setCustomFields(), counted from 0.
MNCustomGuestField selectionField(const QString &name, int index)
{
    return MNCustomGuestField(MNGuestProperty::Selection, name,
                              { QStringLiteral("Red"), QStringLiteral("Blue") }, QVariant(0),
                              QString(), 1.0, index);
}

} // namespace

// Each test builds its own plans on the stack or in a unique_ptr, so tests share no plan and can
// run in any order. Checks on copies compare positions in lists, because a copy holds its own
// objects and pointers from two plans are never equal.
class tst_DocumentLifecycle : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, and for a data-driven
    // test around each row, so no row sees the settings object of the one before.
    void init();
    void cleanup();

    void newDocument();
    void registryFilledOnce();
    void needsSaving();
    void signalBlockNesting();
    void clearAnnouncesReset_data();
    void clearAnnouncesReset();
    void clearKeepsSettings();
    void newPlansNeverShareAnIdentity();
    void completeClearIsSilent();
    void clearKeepsStationeryLayout_data();
    void clearKeepsStationeryLayout();
    void copyMirrorsPlan();
    void copyIsIndependent();
    void copiedProximitiesFollowTheirGuests_data();
    void copiedProximitiesFollowTheirGuests();
    void copyMapsPicturesByPosition();
    void copyFiltersFollowListOrder();
    void copyKeepsScoresAndFlags();
    void selfAssignment();
    void assignmentInsideBlock();
    void pictureStores();
    void tableDescription_data();
    void tableDescription();
    void eShapedDescription();
    void visualisationColours();

private:
    // Lives from init() to cleanup(), one object for each test or data row.
    std::unique_ptr<MNTestSettings> m_settings;
};

void tst_DocumentLifecycle::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    // Numbers formatted through a default QLocale then use a point whatever the machine is set to.
    // tableDescription() compares texts such as "3.00 x 1.50 metres", which a decimal comma would
    // break.
    QLocale::setDefault(QLocale::c());
}

void tst_DocumentLifecycle::cleanup()
{
    // Destroys the settings object before the next init() makes another. Left to the assignment in
    // init(), the new object would be built while the old one still existed.
    m_settings.reset();
}

void tst_DocumentLifecycle::newDocument()
{
    MNDocument doc;
    QVERIFY(doc.tables().isEmpty());
    QVERIFY(doc.guests().isEmpty());
    QVERIFY(doc.groups().isEmpty());
    QVERIFY(!doc.needsSaving());
    QCOMPARE(doc.roomWidth(), 20.0);
    QCOMPARE(doc.roomLength(), 20.0);
    // The expected value goes through float on purpose: double(0.87f) is off from 0.87 by about
    // 5e-9, which is more than QCOMPARE's tolerance for doubles, so a plain 0.87 would fail here.
    QCOMPARE(doc.chairSize(), double(0.87f));
    QVERIFY(doc.path().isEmpty());
    // An id is exactly eleven upper-case hexadecimal digits. The id is also the failure message,
    // so a malformed one shows in the test output.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-F]{11}$")).match(doc.id()).hasMatch(),
             qPrintable(doc.id()));
}

// Two plans are constructed before the registry is read. If each constructor added the properties
// again, the size would be 40 rather than 20.
void tst_DocumentLifecycle::registryFilledOnce()
{
    MNDocument first;
    MNDocument second;
    const QList<MNGuestProperty> &registry = guestPropertyRegistry();
    QCOMPARE(registry.size(), 20);
    // The registry isn't sorted by id: it starts at -15 and ends at -21. First and last pin the
    // order of the list as well as its contents.
    QCOMPARE(registry.first().name(), QStringLiteral("Anon"));
    QCOMPARE(registry.first().id(), -15);
    QCOMPARE(registry.last().name(), QStringLiteral("Email"));
    QCOMPARE(registry.last().id(), -21);
    const auto workPhone =
            std::find_if(registry.cbegin(), registry.cend(), [](const MNGuestProperty &p) {
                return p.name() == QStringLiteral("Work phone");
            });
    // This check must come before the iterator is used: QVERIFY returns from the test on failure,
    // so the line below never dereferences the end iterator.
    QVERIFY(workPhone != registry.cend());
    QCOMPARE(workPhone->id(), -18);
    // The ids have a gap: -18 is taken by "Work phone", but no property may carry -17.
    QVERIFY(std::none_of(registry.cbegin(), registry.cend(),
                         [](const MNGuestProperty &p) { return p.id() == -17; }));
}

// Runs the same kind of edits on two plans. The first never goes through markPlanSaved() and stays
// unmarked; the second does so before its edit and then follows each change of state.
void tst_DocumentLifecycle::needsSaving()
{
    // The plan never marks itself: the history that follows it derives the
    // mark, for any plan, empty or not.
    MNDocument doc;
    // The spy is attached before the first edit, so the count of 0 below covers adding the group,
    // filling the plan and the outside change together.
    QSignalSpy spy(&doc, &MNDocument::eventNeedsSavingChange);
    doc.addGroup(QString(), MNGroupContact(), QStringLiteral("Smith"), QString());
    buildSmallPlan(doc, false);
    doc.noteOutsideChange();
    QVERIFY(!doc.needsSaving());
    QCOMPARE(spy.count(), 0);

    MNDocument empty;
    QSignalSpy emptySpy(&empty, &MNDocument::eventNeedsSavingChange);
    // Marking a plan saved that has nothing to save must not emit: the spy is already listening,
    // and the count of 1 further down leaves room only for the change that follows.
    markPlanSaved(&empty);
    empty.addGroup(QString(), MNGroupContact(), QStringLiteral("Smith"), QString());
    empty.noteOutsideChange();
    QVERIFY(empty.needsSaving());
    QCOMPARE(emptySpy.count(), 1);
    markPlanSaved(&empty);
    QVERIFY(!empty.needsSaving());
    // The signal reports both directions of the flip: one emission when the plan came to need
    // saving, the second when it was marked saved again.
    QCOMPARE(emptySpy.count(), 2);
}

// Checks that the block is counted for each plan separately and that the count never drops below
// zero. Groups named "lost" are added while their plan is blocked, those named "seen" after it is
// released, so each spy should hold one signal.
void tst_DocumentLifecycle::signalBlockNesting()
{
    MNDocument a;
    MNDocument b;
    QSignalSpy spyA(&a, &MNDocument::eventNewGroup);
    QSignalSpy spyB(&b, &MNDocument::eventNewGroup);

    // Interleaved blocks of two plans leave neither blocked.
    a.beginSignalBlock();
    // The blocks overlap instead of nesting: a begins, b begins, a ends, b ends. With one counter
    // shared by all plans, a would still be blocked by b's open level and its "seen" group would
    // go unreported.
    b.beginSignalBlock();
    a.addGroup(QString(), MNGroupContact(), QStringLiteral("lost"), QString());
    a.endSignalBlock();
    b.addGroup(QString(), MNGroupContact(), QStringLiteral("lost"), QString());
    a.addGroup(QString(), MNGroupContact(), QStringLiteral("seen"), QString());
    b.endSignalBlock();
    b.addGroup(QString(), MNGroupContact(), QStringLiteral("seen"), QString());
    QCOMPARE(spyA.count(), 1);
    QCOMPARE(spyB.count(), 1);
    QVERIFY(!a.signalsBlocked());
    QVERIFY(!b.signalsBlocked());

    // Nested levels: only the last end unblocks; a stray end does no harm.
    a.beginSignalBlock();
    a.beginSignalBlock();
    a.endSignalBlock();
    // Two begins and one end leave one level open, so the plan is still blocked here; the next end
    // brings the count to 0.
    QVERIFY(a.signalsBlocked());
    a.endSignalBlock();
    QVERIFY(!a.signalsBlocked());
    // An end with no open level must leave the count at 0. If it went to -1, the begin that
    // follows would only bring it back to 0 and the plan would wrongly stay unblocked.
    a.endSignalBlock();
    a.beginSignalBlock();
    QVERIFY(a.signalsBlocked());
    a.endSignalBlock();
    QVERIFY(!a.signalsBlocked());
}

// The rows differ in one expected signal: the change of custom fields is announced only when there
// were fields to remove.
void tst_DocumentLifecycle::clearAnnouncesReset_data()
{
    QTest::addColumn<bool>("withCustomFields");
    QTest::newRow("custom fields") << true;
    QTest::newRow("no custom fields") << false;
}

// Checks the signals of an announced reset in exact order, then the emptied state. With custom
// fields the log reads "name:", "clear", "customFields", "clear", "modified"; without them the
// middle entry is missing and the two clears stand next to each other.
void tst_DocumentLifecycle::clearAnnouncesReset()
{
    QFETCH(bool, withCustomFields);
    MNDocument doc;
    buildSmallPlan(doc);
    if (withCustomFields)
        doc.setCustomFields({ selectionField(QStringLiteral("Colour"), 0) }, {}, false);
    // A path is set so that its removal can be seen twice: in the empty text after "name:" and in
    // path() at the end.
    doc.setPath(QStringLiteral("/tmp/plan.mnx"));
    const QString oldId = doc.id();
    // The plan must need saving before the reset; otherwise the later check that the mark is still
    // there would show nothing about clear().
    markPlanChanged(&doc);
    QVERIFY(doc.needsSaving());

    // The log is attached after the plan has been filled, so signals from the set-up don't get
    // into the compared list.
    MNSignalLog log(&doc, kLifecycleSignals);
    log.describe = describeLifecycleSignal;
    doc.clear(false, false);

    // The emptied plan is a change like any other: the mark stays until the
    // new plan's history starts afresh.
    QStringList expected { QStringLiteral("name:"), QStringLiteral("clear") };
    if (withCustomFields)
        expected << QStringLiteral("customFields");
    expected << QStringLiteral("clear") << QStringLiteral("modified");
    QCOMPARE(log.names, expected);
    QVERIFY(doc.needsSaving());
    // Lifting the mark is the job of the history, not of clear(): only after the stack is reset
    // does needsSaving() turn false.
    MNUndoStack::of(&doc)->reset();
    QVERIFY(!doc.needsSaving());
    QVERIFY(doc.id() != oldId);
    QCOMPARE(doc.id().size(), 11);
    QVERIFY(doc.path().isEmpty());
    QVERIFY(doc.guests().isEmpty());
    QVERIFY(doc.groups().isEmpty());
    QVERIFY(doc.tables().isEmpty());
    QVERIFY(doc.proximityTable().isEmpty());
    QVERIFY(doc.customFields().isEmpty());
    QCOMPARE(doc.score(), 0);
    QVERIFY(doc.seatScoreVectors().isEmpty());
    QVERIFY(doc.tableScores().isEmpty());
}

// Separates what belongs to the plan's contents from what outlives them. With false as the first
// argument, clear() keeps textures, undo label and chair size but drops guest pictures and
// filters; with true the textures go too.
void tst_DocumentLifecycle::clearKeepsSettings()
{
    MNDocument doc;
    buildSmallPlan(doc);
    MNPixmap *texture = doc.addTexture(solidLifecyclePicture(Qt::red, QStringLiteral("wood")));
    doc.addGuestPicture(solidLifecyclePicture(Qt::blue, QStringLiteral("face")));
    doc.setUndoLabel(QStringLiteral("Add guest"));
    doc.setChairSize(0.6);
    // The filter holds pointers to guests that the reset removes from the plan, so it has to be
    // emptied along with them.
    doc.setGuestFilter(doc.guests());

    doc.clear(false, true);
    QCOMPARE(doc.textures().size(), 1);
    // Compares pointers: the texture must be the very same object after the reset, so that
    // pointers to it obtained earlier still match.
    QCOMPARE(doc.textures().first(), texture);
    // The flags run parallel to the textures, one for each position, so the two lists must keep
    // the same length through every kind of reset.
    QCOMPARE(doc.texturesInUse().size(), doc.textures().size());
    QVERIFY(doc.guestPictures().isEmpty());
    QVERIFY(doc.guestFilter().isEmpty());
    QCOMPARE(doc.undoLabel(), QStringLiteral("Add guest"));
    QCOMPARE(doc.chairSize(), 0.6);
    QCOMPARE(doc.roomWidth(), 20.0);

    // The reset plan takes new elements as a new plan does.
    buildSmallPlan(doc);
    // Eight guests rather than sixteen show that nothing of the first filling was left behind.
    QCOMPARE(doc.guests().size(), 8);

    // Only a complete reset drops the textures, and their flags with them.
    doc.clear(true, true);
    QVERIFY(doc.textures().isEmpty());
    QVERIFY(doc.texturesInUse().isEmpty());
}

// Plans made, emptied for File > New or renamed by Save As in the same
// millisecond each get an identity of their own: the undo history is kept
// or dropped by it.
void tst_DocumentLifecycle::newPlansNeverShareAnIdentity()
{
    const QRegularExpression form(QStringLiteral("^[0-9A-F]{11}$"));
    QSet<QString> seen;
    // Accepts an id only when it has the right form and hasn't come up before, and records it in
    // the same step. Call it once for each new id: a second call with the same id returns false.
    const auto fresh = [&](const QString &id) {
        if (!form.match(id).hasMatch() || seen.contains(id))
            return false;
        seen.insert(id);
        return true;
    };
    MNDocument doc;
    QVERIFY(fresh(doc.id()));
    // Each round takes three ids, from a reset, a renaming and a new plan, which makes 901 with
    // the first one. The loop is tight so that many ids fall into the same millisecond, where an
    // id drawn from the clock alone would repeat.
    for (int i = 0; i < 300; ++i) {
        doc.clear(false, true);
        QVERIFY2(fresh(doc.id()), qPrintable(doc.id()));
        doc.assignNewDocId();
        QVERIFY2(fresh(doc.id()), qPrintable(doc.id()));
        // This plan is destroyed at the end of the round, yet its id stays in the set: an identity
        // may not come back even when its plan is gone.
        const MNDocument other;
        QVERIFY2(fresh(other.id()), qPrintable(other.id()));
    }
}

// The opposite of clearAnnouncesReset(): with true as the first argument the plan is emptied just
// as thoroughly, but it emits nothing and keeps its id.
void tst_DocumentLifecycle::completeClearIsSilent()
{
    MNDocument doc;
    buildSmallPlan(doc);
    // Custom fields are set because removing them is announced in the other kind of reset; here
    // that signal has to be missing too.
    doc.setCustomFields({ selectionField(QStringLiteral("Colour"), 0) }, {}, false);
    const QString id = doc.id();

    // Every signal of the document.
    MNSignalLog all(&doc);
    doc.clear(true, true);
    QCOMPARE(all.names.size(), 0);
    QCOMPARE(doc.id(), id);
    QVERIFY(!doc.needsSaving());
    QVERIFY(doc.guests().isEmpty());
    QVERIFY(doc.customFields().isEmpty());
}

// The column is passed on as the first argument of clear(), so the layout must survive both the
// announced reset and the silent one.
void tst_DocumentLifecycle::clearKeepsStationeryLayout_data()
{
    QTest::addColumn<bool>("complete");
    QTest::newRow("new plan") << false;
    QTest::newRow("plan reader") << true;
}

// A reset empties the design's items and pictures; the label sheet and the
// page options chosen stay for the next plan.
void tst_DocumentLifecycle::clearKeepsStationeryLayout()
{
    QFETCH(bool, complete);
    MNDocument doc;
    buildSmallPlan(doc);
    // The reference is taken before the reset and read after it, so the test also needs the plan
    // to keep the same stationery object instead of replacing it.
    MNStationeryDocument &d = doc.stationeryDocument();
    MNStationeryLayout sheet;
    sheet.name = QStringLiteral("Tent cards");
    sheet.manufacturer = QStringLiteral("Maker");
    sheet.itemWidth = 100;
    sheet.itemHeight = 70;
    sheet.itemsAcross = 2;
    sheet.itemsDown = 4;
    d.setLayout(sheet);
    d.setGuides(3);
    d.setCutMarks(true);
    // The two folds get different values, so a reset that swapped them or set both alike would be
    // noticed.
    d.setFolds(true, false);
    d.setBorderThickness(2);
    d.setBorderColour(Qt::blue);
    d.setBackgroundColour(Qt::yellow);
    d.setItemPer(1);
    d.setFilter(2);
    d.setSortBy(1);
    d.setUnits(1);
    d.addText(50, 35, QStringLiteral("{group_name}"));
    // The picture is stored in the design and then given to the item, so the reset has both an
    // item and a stored picture to remove. Items and imageCount() are checked separately for that
    // reason.
    d.addUserImage(10, 10)->setImage(
            d.addImage(solidLifecyclePicture(Qt::green, QStringLiteral("logo"))));

    doc.clear(complete, true);

    QVERIFY(d.items().isEmpty());
    QCOMPARE(d.imageCount(), 0);
    QVERIFY(d.layout() == sheet);
    QCOMPARE(d.guides(), 3);
    QVERIFY(d.cutMarks());
    QVERIFY(d.hFold());
    QVERIFY(!d.vFold());
    QCOMPARE(d.borderThickness(), 2);
    QCOMPARE(d.borderColour(), QColor(Qt::blue));
    QCOMPARE(d.backgroundColour(), QColor(Qt::yellow));
    QCOMPARE(d.itemPer(), 1);
    QCOMPARE(d.filter(), 2);
    QCOMPARE(d.sortBy(), 1);
    QCOMPARE(d.units(), 1);
    QCOMPARE(doc.stationeryItemCount(), 0);
}

// Compares a const copy with its source element by element. Plain values are compared directly;
// links between guests, groups and tables are compared as positions in each plan's own lists.
void tst_DocumentLifecycle::copyMirrorsPlan()
{
    MNDocument source;
    const MNPlanFixture plan = buildSmallPlan(source);
    source.setPath(QStringLiteral("/plans/wedding.mnx"));
    source.setUndoLabel(QStringLiteral("Move guest"));
    source.addShape(QStringLiteral("S1"), MNShape::Circle, QStringLiteral("Stage"), QPointF(10, 20),
                    3.0, QString(), 2.0, 2.0, 0, QFont(), Qt::black, MNGradient(), Qt::gray);
    source.addText(QStringLiteral("T1"), QStringLiteral("Exit"), QPointF(5, 5), 4.0, 90, QFont(),
                   Qt::red);
    source.addWall(QStringLiteral("W1"), QPointF(0, 0), { QPointF(0, 0), QPointF(3, 0) }, 0.2,
                   Qt::black, 5.0);
    source.setCustomFields({ selectionField(QStringLiteral("Colour"), 0) }, {}, false);

    const MNDocument copy(source);
    QCOMPARE(copy.id(), source.id());
    QCOMPARE(copy.path(), source.path());
    QCOMPARE(copy.undoLabel(), source.undoLabel());
    QCOMPARE(copy.needsSaving(), source.needsSaving());
    QCOMPARE(copy.customFields().size(), 1);
    QCOMPARE(copy.customFields().first().name(), QStringLiteral("Colour"));

    QCOMPARE(copy.guests().size(), source.guests().size());
    for (int i = 0; i < source.guests().size(); ++i) {
        const MNGuest *a = source.guests().at(i);
        const MNGuest *b = copy.guests().at(i);
        QVERIFY(a != b);
        QCOMPARE(b->id(), a->id());
        QCOMPARE(b->firstName(), a->firstName());
        // If the copy's guest still pointed to a group of the source, indexOf() would give -1 on
        // the left and a real position on the right. A guest without a table gives -1 on both
        // sides, which counts as equal.
        QCOMPARE(copy.groups().indexOf(b->group()), source.groups().indexOf(a->group()));
        QCOMPARE(copy.tables().indexOf(b->table()), source.tables().indexOf(a->table()));
    }
    for (int i = 0; i < source.groups().size(); ++i) {
        const MNGroup *a = source.groups().at(i);
        const MNGroup *b = copy.groups().at(i);
        QCOMPARE(b->id(), a->id());
        QCOMPARE(b->guestCount(), a->guestCount());
        for (int m = 0; m < a->guestCount(); ++m)
            QCOMPARE(copy.guests().indexOf(b->guests().at(m)),
                     source.guests().indexOf(a->guests().at(m)));
    }
    for (int i = 0; i < source.tables().size(); ++i) {
        const MNTable *a = source.tables().at(i);
        const MNTable *b = copy.tables().at(i);
        QCOMPARE(b->id(), a->id());
        QCOMPARE(b->seatCount(), a->seatCount());
        // Compares seat by seat, so the same guests in a different order around the table would
        // fail.
        for (int s = 0; s < a->seatCount(); ++s)
            QCOMPARE(copy.guests().indexOf(b->guest(s)), source.guests().indexOf(a->guest(s)));
    }

    QCOMPARE(copy.proximityTable().size(), source.proximityTable().size());
    // Walks through all ordered pairs, so each pair is asked in both directions and each guest
    // also against itself.
    for (int i = 0; i < plan.guests.size(); ++i) {
        for (int j = 0; j < plan.guests.size(); ++j) {
            QCOMPARE(copy.proximity(copy.guests().at(i), copy.guests().at(j)),
                     source.proximity(plan.guests.at(i), plan.guests.at(j)));
        }
    }

    QCOMPARE(copy.shapes().size(), 1);
    QCOMPARE(copy.shapes().first()->id(), QStringLiteral("S1"));
    QCOMPARE(copy.shapes().first()->name(), QStringLiteral("Stage"));
    QCOMPARE(copy.texts().first()->angle(), 90);
    QCOMPARE(copy.walls().first()->points(), source.walls().first()->points());
    QVERIFY(copy.shapes().first() != source.shapes().first());
}

void tst_DocumentLifecycle::copyIsIndependent()
{
    // The source is on the heap so that it can be destroyed halfway through while the copy is
    // still in use.
    auto source = std::make_unique<MNDocument>();
    buildSmallPlan(*source);
    source->addGuestPicture(solidLifecyclePicture(Qt::green, QStringLiteral("g")));
    MNDocument copy(*source);

    // A change in the copy leaves the source alone, and the reverse.
    copy.guests().first()->setFirstName(QStringLiteral("Anna"));
    QCOMPARE(source->guests().first()->firstName(), QStringLiteral("Ann"));
    source->tables().first()->setName(QStringLiteral("Top table"));
    QCOMPARE(copy.tables().first()->name(), QStringLiteral("Table 1"));

    // Emptying the copy leaves the source whole.
    MNDocument scratch(*source);
    scratch.clear(false, true);
    QCOMPARE(source->guests().size(), 8);
    // The links inside the source are checked as well as its sizes: a shallow copy could leave the
    // lists full but the seats and groups emptied by the scratch plan's reset.
    QCOMPARE(source->tables().first()->guest(0), source->guests().first());
    QCOMPARE(source->guests().at(1)->group(), source->groups().first());

    // Destroying the source leaves the copy whole.
    source.reset();
    QCOMPARE(copy.guests().size(), 8);
    QCOMPARE(copy.tables().first()->guest(0), copy.guests().first());
    QCOMPARE(copy.guests().first()->firstName(), QStringLiteral("Anna"));
    QCOMPARE(copy.guests().at(1)->group()->name(), QStringLiteral("Smith"));
    QCOMPARE(copy.guestPictures().size(), 1);
    QCOMPARE(copy.guestPictures().first()->name(), QStringLiteral("g"));
    QCOMPARE(copy.proximity(copy.guests().at(0), copy.guests().at(1)), int(MNGuest::NextTo));
}

namespace {

// The stored pairs as "first id-second id=level", sorted.
QStringList pairsById(const MNDocument &plan)
{
    QStringList pairs;
    const MNProximityTable &table = plan.proximityTable();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        QString a = it.key().first->id();
        QString b = it.key().second->id();
        if (b < a)
            std::swap(a, b);
        pairs << QStringLiteral("%1-%2=%3").arg(a, b).arg(it.value());
    }
    // The order of the entries in the table isn't tied to the ids, so only sorted lists can be
    // compared.
    pairs.sort();
    return pairs;
}

} // namespace

void tst_DocumentLifecycle::copiedProximitiesFollowTheirGuests_data()
{
    // A copy takes its source's pairs over unasked; each row reaches them
    // only after its own path.
    QTest::addColumn<QString>("path");
    QTest::newRow("copy of a copy, source gone") << QStringLiteral("copy of copy");
    QTest::newRow("source changed after copying") << QStringLiteral("source changed");
    QTest::newRow("copy changed before asked") << QStringLiteral("copy changed");
    QTest::newRow("guest deleted before asked") << QStringLiteral("guest deleted");
    QTest::newRow("copy assigned back") << QStringLiteral("assigned back");
    QTest::newRow("own copy merged in, then copied") << QStringLiteral("merged");
}

// The small plan starts with five pairs: G0-G1=0, G0-G7=4, G1-G2=5, G2-G3=1 and G5-G6=3. The
// literal lists in the branches are these five with the branch's own changes applied.
void tst_DocumentLifecycle::copiedProximitiesFollowTheirGuests()
{
    QFETCH(QString, path);
    auto source = std::make_unique<MNDocument>();
    buildSmallPlan(*source);
    // Every guest its own id, so pairs can be named.
    for (int i = 0; i < source->guests().size(); ++i)
        source->guests().at(i)->setId(QStringLiteral("G%1").arg(i));
    const QStringList before = pairsById(*source);
    QCOMPARE(before.size(), 5);

    if (path == QLatin1String("copy of copy")) {
        auto first = std::make_unique<MNDocument>(*source);
        const MNDocument second(*first);
        // Both earlier plans are gone before the second copy is asked for its pairs for the first
        // time, so it can't depend on either of them.
        source.reset();
        first.reset();
        QCOMPARE(pairsById(second), before);
        QCOMPARE(second.proximity(second.guests().at(0), second.guests().at(1)),
                 int(MNGuest::NextTo));
    } else if (path == QLatin1String("source changed")) {
        const MNDocument copy(*source);
        // Setting a pair to Neutral removes it from the table, while a level for an unrelated pair
        // adds one. G0-G1 goes and G4-G5=1 comes, so the source still has five pairs, but not the
        // same ones.
        source->setProximity(source->guests().at(0), source->guests().at(1), MNGuest::Neutral,
                             false, false);
        source->setProximity(source->guests().at(4), source->guests().at(5), MNGuest::NearTo,
                             false, false);
        QCOMPARE(pairsById(copy), before);
        QCOMPARE(pairsById(*source),
                 (QStringList { "G0-G7=4", "G1-G2=5", "G2-G3=1", "G4-G5=1", "G5-G6=3" }));
        // A copy made now takes the changed pairs.
        QCOMPARE(pairsById(MNDocument(*source)), pairsById(*source));
    } else if (path == QLatin1String("copy changed")) {
        MNDocument copy(*source);
        copy.setProximity(copy.guests().at(2), copy.guests().at(3), MNGuest::NotNearTo, false,
                          false);
        QCOMPARE(pairsById(*source), before);
        QCOMPARE(pairsById(copy),
                 (QStringList { "G0-G1=0", "G0-G7=4", "G1-G2=5", "G2-G3=4", "G5-G6=3" }));
    } else if (path == QLatin1String("guest deleted")) {
        MNDocument copy(*source);
        // Deleting G1 must take along the pairs it belongs to, G0-G1 and G1-G2, so three of the
        // five remain.
        copy.deleteGuests({ copy.guests().at(1) }, false, false);
        QCOMPARE(pairsById(copy), (QStringList { "G0-G7=4", "G2-G3=1", "G5-G6=3" }));
        QCOMPARE(copy.proximityCount(), 3);
        QCOMPARE(pairsById(*source), before);
    } else if (path == QLatin1String("assigned back")) {
        // As Undo puts a kept state back into the plan the window shows.
        const MNDocument kept(*source);
        source->setProximity(source->guests().at(5), source->guests().at(6), MNGuest::Neutral,
                             false, false);
        *source = kept;
        QCOMPARE(pairsById(*source), before);
        source->setProximity(source->guests().at(0), source->guests().at(2), MNGuest::NearTo,
                             false, false);
        QCOMPARE(pairsById(*source).size(), 6);
        QCOMPARE(pairsById(kept), before);
    } else if (path == QLatin1String("merged")) {
        // The scratch plan is a copy of this one: its guests come in with
        // their own pairs, never taking the pairs of the guests they copy.
        MNDocument scratch(*source);
        for (int i = 0; i < scratch.guests().size(); ++i)
            scratch.guests().at(i)->setId(QStringLiteral("M%1").arg(i));
        // Makes one pair differ between the scratch plan and its origin, NotNextTo (3) instead of
        // 0. Should the merge look up the pairs of the original guests, M0-M1 would come out as 0.
        scratch.setProximity(scratch.guests().at(0), scratch.guests().at(1), MNGuest::NotNextTo,
                             false, false);
        source->takeContentsOf(scratch);
        QStringList merged = before;
        // The expected list holds ten pairs: the five of the source and the same five renamed from
        // G to M, with M0-M1 raised to 3. The loop variable is a copy, so replacing letters leaves
        // the original list as it was.
        for (QString pair : before) {
            pair.replace(QLatin1Char('G'), QLatin1Char('M'));
            merged << (pair == QLatin1String("M0-M1=0") ? QStringLiteral("M0-M1=3") : pair);
        }
        merged.sort();
        QCOMPARE(pairsById(*source), merged);
        const MNDocument copy(*source);
        QCOMPARE(pairsById(copy), merged);
    }
}

void tst_DocumentLifecycle::copyMapsPicturesByPosition()
{
    MNDocument source;
    const MNPixmap red = solidLifecyclePicture(Qt::red, QStringLiteral("red"));
    const MNPixmap blue = solidLifecyclePicture(Qt::blue, QStringLiteral("blue"));
    const auto addGuest = [&](const QString &name, const MNPixmap &picture) {
        return source.addGuest(QString(), false, name, QString(), name, QString(), QString(),
                               QString(), 0, 0, false, QString(), picture, false, 0, QString(),
                               MNGuestContact(), {}, nullptr, false);
    };
    addGuest(QStringLiteral("A"), red);
    addGuest(QStringLiteral("B"), blue);
    addGuest(QStringLiteral("C"), red);
    addGuest(QStringLiteral("D"), MNPixmap());
    source.addFloorPlanImage(QStringLiteral("I1"), blue, QPointF(1, 1), 2.0, QString(), true, 1.0,
                             1.0, 0);
    source.addFloorPlanImage(QStringLiteral("I2"), MNPixmap(), QPointF(1, 1), 2.0, QString(), true,
                             1.0, 1.0, 0);
    QCOMPARE(source.guestPictures().size(), 2);

    // Starts from an empty plan and assigns, so this covers the assignment operator where most
    // other tests use the copy constructor.
    MNDocument copy;
    copy = source;
    QCOMPARE(copy.guestPictures().size(), 2);
    // Guests A and C share the red picture at position 0, B has the blue one at 1, and D has none,
    // for which indexOf() gives -1. Sharing must survive the copy: two stored pictures, not three.
    const QList<int> expected { 0, 1, 0, -1 };
    for (int i = 0; i < expected.size(); ++i) {
        MNPixmap *picture = copy.guests().at(i)->picture();
        QCOMPARE(copy.guestPictures().indexOf(picture), expected.at(i));
        QVERIFY(!picture || !source.guestPictures().contains(picture));
    }
    QCOMPARE(copy.floorPlanImages().size(), 2);
    QCOMPARE(copy.floorPlanImages().first()->pixmap(), copy.imagePictures().first());
    QCOMPARE(copy.floorPlanImages().first()->pixmap()->name(), QStringLiteral("blue"));
    QCOMPARE(copy.floorPlanImages().last()->pixmap(), nullptr);
}

void tst_DocumentLifecycle::copyFiltersFollowListOrder()
{
    MNDocument source;
    const MNPlanFixture plan = buildSmallPlan(source);
    // The guests are handed over in the order 5, 1, 3 and come back from the copy as 1, 3, 5: the
    // copied filter follows the guest list, not the order of the call.
    source.setGuestFilter({ plan.guests.at(5), plan.guests.at(1), plan.guests.at(3) });
    source.setGroupFilter({ plan.groups.at(2), plan.groups.at(0) });

    const MNDocument copy(source);
    QCOMPARE(copy.guestFilter().size(), 3);
    QCOMPARE(copy.guestFilter().at(0), copy.guests().at(1));
    QCOMPARE(copy.guestFilter().at(1), copy.guests().at(3));
    QCOMPARE(copy.guestFilter().at(2), copy.guests().at(5));
    QCOMPARE(copy.groupFilter(), (QList<MNGroup *> { copy.groups().at(0), copy.groups().at(2) }));

    // The filters only ever name the plan's own guests and groups.
    MNDocument other;
    other.setGuestFilter({ plan.guests.first() });
    other.setGroupFilter({ plan.groups.first() });
    QVERIFY(other.guestFilter().isEmpty());
    QVERIFY(other.groupFilter().isEmpty());
}

void tst_DocumentLifecycle::copyKeepsScoresAndFlags()
{
    MNDocument source;
    buildSmallPlan(source);
    source.setChairSize(0.7);
    source.rescore();
    markPlanSaved(&source);
    // Guards the comparisons below: if the score were 0, a copy that had lost its scores would
    // pass them too.
    QVERIFY(source.score() != 0);

    const MNDocument copy(source);
    QCOMPARE(copy.score(), source.score());
    QCOMPARE(copy.chairSize(), 0.7);
    for (int i = 0; i < source.tables().size(); ++i) {
        MNTable *a = source.tables().at(i);
        // Scores are asked for with the copy's own table pointer, so they must have been carried
        // over to the new tables and not just copied under the old keys.
        MNTable *b = copy.tables().at(i);
        QCOMPARE(copy.tableScore(b), source.tableScore(a));
        for (int s = 0; s < a->seatCount(); ++s)
            QCOMPARE(copy.seatScoreComponent(b, s, MNSeating::SeatScoreComponent),
                     source.seatScoreComponent(a, s, MNSeating::SeatScoreComponent));
    }
    // Re-entering the proximities must not mark a saved plan as changed.
    QVERIFY(!copy.needsSaving());

    // A rescore of the copy gives what it took over.
    MNDocument rescored(source);
    rescored.rescore();
    QCOMPARE(rescored.score(), source.score());
}

void tst_DocumentLifecycle::selfAssignment()
{
    MNDocument doc;
    buildSmallPlan(doc);
    const QList<MNGuest *> guests = doc.guests();
    QSignalSpy modified(&doc, &MNDocument::eventModified);
    QSignalSpy cleared(&doc, &MNDocument::eventClear);

    // Assigning through a reference gives the operator the same object on both sides without
    // writing doc = doc, which some compilers warn about.
    MNDocument &self = doc;
    doc = self;
    QCOMPARE(modified.count(), 1);
    QCOMPARE(cleared.count(), 0);
    // Compares pointers with those taken before the assignment. An operator that cleared its
    // target before copying would have lost the guests, since the target is also the source.
    QCOMPARE(doc.guests(), guests);
    QCOMPARE(doc.tables().first()->guest(0), guests.first());
    QVERIFY(!doc.signalsBlocked());
}

void tst_DocumentLifecycle::assignmentInsideBlock()
{
    MNDocument source;
    buildSmallPlan(source);
    MNDocument target;
    QSignalSpy modified(&target, &MNDocument::eventModified);

    target.beginSignalBlock();
    target = source;
    QCOMPARE(modified.count(), 0);
    // The assignment copies the contents but not the state of blocking: the target stays blocked
    // although the source isn't, and the single end below is enough to release it.
    QVERIFY(target.signalsBlocked());
    target.endSignalBlock();
    QVERIFY(!target.signalsBlocked());

    target = source;
    // A count of 1 also shows that the signal held back inside the block was dropped, not put off:
    // if it had been delivered later, there would be two by now.
    QCOMPARE(modified.count(), 1);
    QCOMPARE(target.guests().size(), 8);
}

// The store keeps its own object and returns a pointer to it. Adding a picture whose content is
// already there returns the earlier pointer, so the same face used by many guests is held once.
void tst_DocumentLifecycle::pictureStores()
{
    MNDocument doc;
    const MNPixmap face = solidLifecyclePicture(Qt::blue, QStringLiteral("face"));
    MNPixmap *stored = doc.addGuestPicture(face);
    QVERIFY(stored && stored != &face);
    QCOMPARE(doc.addGuestPicture(face), stored);
    // Same pixels under another name are the same picture.
    QCOMPARE(doc.addGuestPicture(solidLifecyclePicture(Qt::blue, QStringLiteral("other"))), stored);
    QCOMPARE(doc.guestPictures().size(), 1);

    MNPixmap *larger =
            doc.addGuestPicture(solidLifecyclePicture(Qt::blue, QStringLiteral("big"), 16));
    // Same colour but 16 pixels a side instead of 8, so it counts as a different picture and gets
    // an entry of its own.
    QVERIFY(larger != stored);
    QCOMPARE(doc.guestPictures().size(), 2);

    // The two stores are separate.
    MNPixmap *image = doc.addImagePicture(face);
    QVERIFY(image != stored);
    QCOMPARE(doc.imagePictures().size(), 1);
    QCOMPARE(doc.findFloorPlanImagePixmap(face), image);
    // Looking up a picture that isn't in the store gives null and adds nothing.
    QCOMPARE(doc.findFloorPlanImagePixmap(solidLifecyclePicture(Qt::red, QString())), nullptr);
}

void tst_DocumentLifecycle::tableDescription_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("size");

    QTest::newRow("rectangular, metres")
            << 0 << int(MNTable::Rectangular) << QStringLiteral("Rectangular")
            << QStringLiteral("3.00 x 1.50 metres");
    // The stored sizes are metres, converted for display: 3 / 0.3048 is 9.8425 and 1.5 / 0.3048 is
    // 4.9213, shown with two decimals. A circular table shows just the first of the two sizes.
    QTest::newRow("rectangular, feet")
            << 1 << int(MNTable::Rectangular) << QStringLiteral("Rectangular")
            << QStringLiteral("9.84 x 4.92 feet");
    QTest::newRow("circular, feet") << 1 << int(MNTable::Circular) << QStringLiteral("Circular")
                                    << QStringLiteral("9.84 feet");
}

void tst_DocumentLifecycle::tableDescription()
{
    QFETCH(int, units);
    QFETCH(int, shape);
    QFETCH(QString, kind);
    QFETCH(QString, size);

    // Unit 0 stands for metres and 1 for feet, as the rows show. It is set before the plan is made
    // and described.
    userSettings()->setDefaultUnits(units);
    MNDocument doc;
    // Stored sizes: 3 m wide and 1.5 m deep.
    MNTable *table = doc.addTable(QString(), shape, QStringLiteral("T"), 4, 2, 4, 2, {}, QPointF(),
                                  0.0, QString(), false, false, 3.0, 1.5, 0, false, {}, 1, true,
                                  false, true, MNGradient(), 0, 0);
    const QStringList description = doc.tableDescription(table);
    QCOMPARE(description.size(), 3);
    QCOMPARE(description.at(0), kind);
    QCOMPARE(description.at(1), size);
    QCOMPARE(description.at(2), QString::number(table->seatCount()));
}

void tst_DocumentLifecycle::eShapedDescription()
{
    MNDocument doc;
    const QList<MNSection> sections { MNSection(QStringLiteral("Top"), 6),
                                      MNSection(QStringLiteral("1"), 0, 4, 4),
                                      MNSection(QStringLiteral("2"), 0, 4, 4) };
    MNTable *table = doc.addTable(QString(), MNTable::EShaped, QStringLiteral("E"), 0, 0, 0, 0,
                                  sections, QPointF(), 0.0, QString(), false, true, 0.0, 0.0, 0,
                                  false, {}, 1, true, false, true, MNGradient(), 0, 0);
    const QStringList description = doc.tableDescription(table);
    QCOMPARE(description.at(0), QStringLiteral("E-shaped"));
    // Both sizes are passed as 0, and the test doesn't fix the measure that comes out; only the
    // unit and the number of sections at the end are checked.
    QVERIFY2(description.at(1).endsWith(QStringLiteral(" metres (3 sections)")),
             qPrintable(description.at(1)));
    // The seats of the three sections add up: 6 for the top, then 4 + 4 for each of the two
    // others, which makes 22.
    QCOMPARE(description.at(2), QStringLiteral("22"));
}

void tst_DocumentLifecycle::visualisationColours()
{
    MNDocument doc;
    MNVisualizationColours colours = doc.visualizationColours();
    QVERIFY(colours.contains(QStringLiteral("Gender")));
    QCOMPARE(colours.colours(QStringLiteral("Gender"), QStringLiteral("Male")).colour1,
             QColor(118, 193, 245));

    // Colourable custom fields get entries; a renamed field's entry follows the name.
    doc.setCustomFields({ selectionField(QStringLiteral("Colour"), 0),
                          MNCustomGuestField(MNGuestProperty::Number, QStringLiteral("Budget"), {},
                                             QVariant(0), QString(), 1.0, 1) },
                        {}, false);
    // Setting the fields isn't relied on to refresh the colours; the test calls the update after
    // each change of fields and only then reads the entries.
    doc.updateVisualizationColours(false);
    QVERIFY(doc.visualizationColours().contains(QStringLiteral("Colour")));
    QCOMPARE(doc.visualizationColours().numColours(QStringLiteral("Colour")), 1);
    QCOMPARE(doc.visualizationColours().maxColours(QStringLiteral("Colour")), 2);
    // A number field has no fixed choices to colour, so "Budget" gets no entry, while the
    // selection field next to it does.
    QVERIFY(!doc.visualizationColours().contains(QStringLiteral("Budget")));

    doc.setCustomFields({ selectionField(QStringLiteral("Shade"), 0) }, {}, false);
    doc.updateVisualizationColours(false);
    // The update removes the entry of a field that is no longer in the list, but "Gender", which
    // isn't a custom field, has to stay.
    QVERIFY(!doc.visualizationColours().contains(QStringLiteral("Colour")));
    QVERIFY(doc.visualizationColours().contains(QStringLiteral("Shade")));
    QVERIFY(doc.visualizationColours().contains(QStringLiteral("Gender")));
}

// The moc output is included after this because the class with Q_OBJECT is declared in a source
// file; without it the class's meta-object code would be missing at link time.
MN_TEST_MAIN(tst_DocumentLifecycle)
#include "tst_documentlifecycle.moc"
