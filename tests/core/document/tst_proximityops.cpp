// Proximities among many guests, the group proximity defaults, custom-field
// proximities and values, and seating together.
#include "mndocument.h"

#include "mngradient.h"
#include "mngroup.h"
#include "mngroupproximitydefaults.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnsignallog.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnundostack.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QMetaMethod>
#include <QPointF>
#include <QTest>

#include <memory>

namespace {

// Builds an accepted guest whose surname is always "Family" and whose display name is the first
// name, so guests in a test differ only in what the test passes. A null group makes a guest
// without a group. Custom values are given in the order of the plan's custom fields.
MNGuest *addPerson(MNDocument &doc, const QString &first, int gender, int age, MNGroup *group,
                   const QList<QVariant> &customValues = {})
{
    return MNPlanBuilder(doc)
            .guest(first, QStringLiteral("Family"))
            .displayName(first)
            .gender(gender)
            .age(age)
            .rsvp(MNGuest::RsvpAccepted)
            .customValues(customValues)
            .group(group)
            .add();
}

// Takes the shape before the name, the reverse of the builder's order, and leaves the table at the
// default point unless a position is given. A table made of sections passes 0 for across and
// describes its seats in the sections instead.
MNTable *addProximityTable(MNDocument &doc, int shape, const QString &name, int across,
                           const QList<MNSection> &sections = {},
                           const QPointF &position = QPointF())
{
    return MNPlanBuilder(doc)
            .table(name, across)
            .shape(shape)
            .sections(sections)
            .at(position)
            .add();
}

// Gives the total a complete rescore would reach, as the yardstick for the total the document
// keeps up to date while it is edited. If an edit changes a wish or a value but misses part of the
// score, the two numbers differ.
int fullProximityRescoreOf(const MNDocument &doc)
{
    // The rescore runs on a copy because it would replace the very total being checked. The
    // caller's document keeps its score and its saved state.
    MNDocument copy(doc);
    copy.rescore();
    return copy.totalScore();
}

} // namespace

// Qt Test runs the private slots as tests, with init and cleanup around each of them, so no test
// sees another's plan. The slot ending in _data only supplies rows to the test of the same name.
class TestProximityOps : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void amongGuests();
    void amongGuestsRefusals();

    void groupDefaults_data();
    void groupDefaults();
    void groupDefaultsKeepExistingLevels();
    void groupDefaultsOnlyTouchGivenGuests();
    void groupDefaultsNeutralSetting();
    void groupDefaultsWithinThePlansLimit();

    void customFieldProximitiesChanged();
    void customValue();
    void customValueWithoutNotify();

    void seatedTogether();

private:
    // Declared before the document, so the document is also destroyed first when the members are
    // destroyed without cleanup.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
};

// Runs before each test function and again before each data row. The settings come first so that
// they are in place when the document is constructed.
void TestProximityOps::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_doc = std::make_unique<MNDocument>();
}

void TestProximityOps::cleanup()
{
    // Reverse order of init: the document goes while the settings it was made under still exist.
    m_doc.reset();
    m_settings.reset();
}

void TestProximityOps::amongGuests()
{
    const MNPlanFixture plan = buildSmallPlan(*m_doc);
    const QList<MNGuest *> &g = plan.guests;
    // The plan is scored and marked saved before the log starts, so the single score change and
    // the unsaved state checked below can only come from the call under test.
    m_doc->rescore();
    markPlanSaved(m_doc.get());

    MNSignalLog log(m_doc.get());
    QList<QPair<MNGuest *, MNGuest *>> pairs;
    // The names in the log do not tell which guests a signal was about, so this connection records
    // the arguments in the order they arrive.
    connect(m_doc.get(), &MNDocument::eventEditAffinity, this,
            [&pairs](MNGuest *a, MNGuest *b) { pairs.append(qMakePair(a, b)); });

    // A guest named twice is never paired with itself.
    m_doc->setProximityAmongGuests({ g.at(2), g.at(4), g.at(2), g.at(7) }, MNGuest::NotNearTo,
                                   true);

    QCOMPARE(m_doc->proximity(g.at(2), g.at(4)), int(MNGuest::NotNearTo));
    // Asked with the guests swapped compared with the order they were given in: a proximity
    // belongs to the pair, not to a direction.
    QCOMPARE(m_doc->proximity(g.at(7), g.at(2)), int(MNGuest::NotNearTo));
    QCOMPARE(m_doc->proximity(g.at(4), g.at(7)), int(MNGuest::NotNearTo));
    // Each pair once: met again, it has the level already.
    const QList<QPair<MNGuest *, MNGuest *>> expectedPairs { { g.at(2), g.at(4) },
                                                             { g.at(2), g.at(7) },
                                                             { g.at(4), g.at(7) } };
    // Four entries make six index pairs: (2,4), (2,2), (2,7), (4,2), (4,7), (2,7). One is a guest
    // with itself and two are repeats, which leaves these three, in the order first met.
    QCOMPARE(pairs, expectedPairs);
    // One rescore after the pairs, then one eventModified for the whole list.
    QCOMPARE(log.names.count(QStringLiteral("eventEditAffinity")), 3);
    // With three such signals in total and none from index 3 on, they must be the first three
    // names in the log, ahead of any score signal.
    QCOMPARE(log.names.mid(3).filter(QStringLiteral("eventEditAffinity")).size(), 0);
    QCOMPARE(log.names.constLast(), QStringLiteral("eventModified"));
    QCOMPARE(log.names.count(QStringLiteral("eventModified")), 1);
    QCOMPARE(log.names.count(QStringLiteral("eventScoreChange")), 1);
    QVERIFY(m_doc->needsSaving());
    QCOMPARE(m_doc->totalScore(), fullProximityRescoreOf(*m_doc));

    // Neutral removes the pairs again.
    m_doc->setProximityAmongGuests({ g.at(2), g.at(4), g.at(7) }, MNGuest::Neutral, false);
    QCOMPARE(m_doc->proximity(g.at(2), g.at(7)), int(MNGuest::Neutral));
    // The three pairs are gone from the count rather than stored as Neutral; the five left are the
    // small plan's own proximities.
    QCOMPARE(m_doc->proximityCount(), 5);
}

void TestProximityOps::amongGuestsRefusals()
{
    const MNPlanFixture plan = buildSmallPlan(*m_doc);
    const QList<MNGuest *> &g = plan.guests;
    // Built by the same fixture, so its guests have the same indices and its proximity count
    // equals that of the first plan, which lets one number check both documents below.
    MNDocument other;
    const MNPlanFixture otherPlan = buildSmallPlan(other);
    const int before = m_doc->proximityCount();

    MNSignalLog log(m_doc.get());
    // A level that is none, fewer than two guests of this plan, or only
    // guests of another plan change nothing and announce nothing.
    m_doc->setProximityAmongGuests({ g.at(2), g.at(4) }, 9, true);
    // The null entry is dropped, and the one guest left has nobody to be paired with.
    m_doc->setProximityAmongGuests({ g.at(2), nullptr }, MNGuest::NextTo, true);
    m_doc->setProximityAmongGuests({ otherPlan.guests.at(2), otherPlan.guests.at(4) },
                                   MNGuest::NextTo, true);
    m_doc->setProximityAmongGuests({}, MNGuest::NextTo, true);
    QCOMPARE(m_doc->proximityCount(), before);
    // The guests of the other plan must not get a proximity in their own document either.
    QCOMPARE(other.proximityCount(), before);
    QVERIFY(log.names.isEmpty());

    // Nor does the level every pair has already: no mark either.
    m_doc->setProximityAmongGuests({ g.at(2), g.at(4), g.at(7) }, MNGuest::NotNearTo, false);
    markPlanSaved(m_doc.get());
    // Cleared after the plan is marked saved, so signals from the preparation do not count against
    // the repeated call.
    log.names.clear();
    // The same three guests in another order: the pairs are the same, so the order makes no
    // difference.
    m_doc->setProximityAmongGuests({ g.at(7), g.at(2), g.at(4) }, MNGuest::NotNearTo, true);
    QVERIFY(log.names.isEmpty());
    QVERIFY(!m_doc->needsSaving());
}

// In each row genders and ages run in parallel, one entry per member, and levels has n * (n - 1) /
// 2 entries: 1 for two members, 6 for four, none for one.
void TestProximityOps::groupDefaults_data()
{
    QTest::addColumn<QList<int>>("genders");
    QTest::addColumn<QList<int>>("ages");
    // Levels of the pairs (0,1), (0,2), ... in that order; -1 for none stored.
    QTest::addColumn<QList<int>>("levels");

    const int m = MNGuest::Male;
    const int f = MNGuest::Female;
    const int a = MNGuest::Adult;
    const int c = MNGuest::Child;
    // One man and one woman, both adults, get the couple level, 0. In the family row the same two
    // adults still get it, because the children do not count towards the couple.
    QTest::newRow("couple") << QList<int> { m, f } << QList<int> { a, a } << QList<int> { 0 };
    // Pairs: man-woman, man-child, man-child, woman-child, woman-child, child-child.
    QTest::newRow("family") << QList<int> { m, f, m, f } << QList<int> { a, a, c, c }
                            << QList<int> { 0, 1, 1, 1, 1, 1 };
    // Four of these six pairs are a man and a woman, yet all get 1: with two adults of each gender
    // no pair is taken for the couple.
    QTest::newRow("friends") << QList<int> { m, m, f, f } << QList<int> { a, a, a, a }
                             << QList<int> { 1, 1, 1, 1, 1, 1 };
    // Without a pair the comparing loop never runs, so the count of 0 is what this row checks.
    QTest::newRow("single") << QList<int> { f } << QList<int> { a } << QList<int> {};
}

void TestProximityOps::groupDefaults()
{
    QFETCH(QList<int>, genders);
    QFETCH(QList<int>, ages);
    QFETCH(QList<int>, levels);

    MNGroup *group =
            m_doc->addGroup(QString(), MNGroupContact(), QStringLiteral("Party"), QString());
    QList<MNGuest *> members;
    for (int i = 0; i < genders.size(); ++i)
        members << addPerson(*m_doc, QStringLiteral("P%1").arg(i), genders.at(i), ages.at(i),
                             group);

    MNSignalLog log(m_doc.get());
    m_doc->applyGroupProximityDefaults(members);

    // Walks the expected levels in step with the two loops. For four members (0,1) is entry 0,
    // (0,3) is entry 2, (1,2) is entry 3 and (2,3) is entry 5.
    int pair = 0;
    for (int i = 0; i < members.size(); ++i) {
        for (int k = i + 1; k < members.size(); ++k) {
            QCOMPARE(m_doc->proximity(members.at(i), members.at(k)), levels.at(pair));
            ++pair;
        }
    }
    // The loops compare only the pairs they visit; the count also shows that nothing was stored
    // beyond them.
    QCOMPARE(m_doc->proximityCount(), int(levels.size()));
    // Applying the defaults announces neither the single pairs nor a change of the plan; that is
    // left to the caller.
    QVERIFY(!log.names.contains(QStringLiteral("eventEditAffinity")));
    QVERIFY(!log.names.contains(QStringLiteral("eventModified")));
}

void TestProximityOps::groupDefaultsKeepExistingLevels()
{
    MNGroup *group =
            m_doc->addGroup(QString(), MNGroupContact(), QStringLiteral("Family"), QString());
    MNGuest *father = addPerson(*m_doc, QStringLiteral("Al"), MNGuest::Male, MNGuest::Adult, group);
    MNGuest *mother =
            addPerson(*m_doc, QStringLiteral("Bea"), MNGuest::Female, MNGuest::Adult, group);
    MNGuest *son = addPerson(*m_doc, QStringLiteral("Cy"), MNGuest::Male, MNGuest::Child, group);
    // Set before the defaults are applied. A parent and child would otherwise get NearTo, as
    // mother and son do below, so finding NotNextTo afterwards proves the earlier level was kept.
    m_doc->setProximity(father, son, MNGuest::NotNextTo, false, false);

    m_doc->applyGroupProximityDefaults({ father, mother, son });

    QCOMPARE(m_doc->proximity(father, son), int(MNGuest::NotNextTo));
    QCOMPARE(m_doc->proximity(father, mother), int(MNGuest::NextTo));
    QCOMPARE(m_doc->proximity(mother, son), int(MNGuest::NearTo));
}

void TestProximityOps::groupDefaultsOnlyTouchGivenGuests()
{
    MNGroup *group =
            m_doc->addGroup(QString(), MNGroupContact(), QStringLiteral("Family"), QString());
    MNGuest *father = addPerson(*m_doc, QStringLiteral("Al"), MNGuest::Male, MNGuest::Adult, group);
    MNGuest *mother =
            addPerson(*m_doc, QStringLiteral("Bea"), MNGuest::Female, MNGuest::Adult, group);
    MNGuest *son = addPerson(*m_doc, QStringLiteral("Cy"), MNGuest::Male, MNGuest::Child, group);
    MNGuest *loner =
            addPerson(*m_doc, QStringLiteral("Di"), MNGuest::Female, MNGuest::Adult, nullptr);
    // Father and son sit on neighbouring seats, so the wish they are about to get has an effect on
    // the score.
    MNTable *table = addProximityTable(*m_doc, MNTable::Circular, QStringLiteral("T"), 4);
    m_doc->setOccupant(table, 0, father);
    m_doc->setOccupant(table, 1, son);
    // Scored before the call, so the total compared at the end is right only if applying the
    // defaults updates it.
    m_doc->rescore();

    // A guest without a group, and a null entry, are passed over.
    m_doc->applyGroupProximityDefaults({ son, loner, nullptr });

    // A pair gets its default as soon as one of its two guests is given. Father and mother were
    // not passed in, yet each gets a level with the son.
    QCOMPARE(m_doc->proximity(son, father), int(MNGuest::NearTo));
    QCOMPARE(m_doc->proximity(son, mother), int(MNGuest::NearTo));
    // These two would be a couple, but neither was given, so their pair is left alone. That makes
    // two stored proximities, not three.
    QCOMPARE(m_doc->proximity(father, mother), int(MNGuest::Neutral));
    QCOMPARE(m_doc->proximityCount(), 2);
    // The new wish between the two seated guests is in the score.
    QCOMPARE(m_doc->totalScore(), fullProximityRescoreOf(*m_doc));
}

void TestProximityOps::groupDefaultsNeutralSetting()
{
    // The two settings are made to differ, so the result shows which one each group used. They
    // must be set before the defaults are applied.
    m_settings->store()->setGroupProximity(MNGuest::Neutral);
    m_settings->store()->setCoupleProximity(MNGuest::NotNearTo);
    MNGroup *friends =
            m_doc->addGroup(QString(), MNGroupContact(), QStringLiteral("Friends"), QString());
    MNGroup *couple =
            m_doc->addGroup(QString(), MNGroupContact(), QStringLiteral("Couple"), QString());
    QList<MNGuest *> guests;
    for (int i = 0; i < 3; ++i)
        guests << addPerson(*m_doc, QStringLiteral("F%1").arg(i), MNGuest::Male, MNGuest::Adult,
                            friends);
    guests << addPerson(*m_doc, QStringLiteral("Ed"), MNGuest::Male, MNGuest::Adult, couple)
           << addPerson(*m_doc, QStringLiteral("Flo"), MNGuest::Female, MNGuest::Adult, couple);
    markPlanSaved(m_doc.get());

    // Quiet: the command that applies them is the change.
    MNUndoStack *history = MNUndoStack::of(m_doc.get());
    // The defaults emit no change of their own, so the command around them is what leaves the
    // saved plan in need of saving once it ends.
    history->beginCommand();
    m_doc->applyGroupProximityDefaults(guests);
    history->endCommand();

    // The three friends make three pairs, but a Neutral default stores nothing; only the couple's
    // single pair is counted.
    QCOMPARE(m_doc->proximityCount(), 1);
    QCOMPARE(m_doc->proximity(guests.at(3), guests.at(4)), int(MNGuest::NotNearTo));
    QVERIFY(m_doc->needsSaving());
}

void TestProximityOps::groupDefaultsWithinThePlansLimit()
{
    // A category of contacts is a group too: its pairs would pass what a plan
    // may hold, so it gets none, while a party beside it gets its own.
    MNGroup *work = m_doc->addGroup(QString(), MNGroupContact(), QStringLiteral("Work"), QString());
    MNGroup *party = m_doc->addGroup(QString(), MNGroupContact(), QStringLiteral("Party"), QString());
    QList<MNGuest *> guests;
    for (int i = 0; i < 600; ++i)
        guests << addPerson(*m_doc, QStringLiteral("W%1").arg(i), MNGuest::Male, MNGuest::Adult,
                            work);
    for (int i = 0; i < 4; ++i)
        guests << addPerson(*m_doc, QStringLiteral("P%1").arg(i), MNGuest::Female, MNGuest::Adult,
                            party);
    // Guards the premise: 600 members make 179700 pairs. If the limit were raised to that number
    // or above, the group would no longer be passed over and the checks below would lose their
    // meaning.
    QVERIFY(600 * 599 / 2 > MNMaxDefaultProximities);

    // The return value lists the groups that got no defaults because of the limit, here only the
    // large one.
    QCOMPARE(applyGroupProximityDefaultsWithinLimit(*m_doc, guests), QList<MNGroup *>{work});
    // Four women in the party make 4 * 3 / 2 = 6 pairs, and nothing from the other group is added,
    // not even a part of its pairs.
    QCOMPARE(m_doc->proximityCount(), 6);
    // Indices 600 and 603 are the first and last party guests, since the 600 others were appended
    // before them.
    QCOMPARE(m_doc->proximity(guests.at(600), guests.at(603)), int(MNGuest::NearTo));
    QCOMPARE(m_doc->proximity(guests.at(0), guests.at(1)), int(MNGuest::Neutral));
    // Giving the defaults again adds nothing and passes the same group over.
    QCOMPARE(applyGroupProximityDefaultsWithinLimit(*m_doc, guests), QList<MNGroup *>{work});
    m_doc->applyGroupProximityDefaults(guests);
    QCOMPARE(m_doc->proximityCount(), 6);
}

void TestProximityOps::customFieldProximitiesChanged()
{
    const MNPlanFixture plan = buildSmallPlan(*m_doc);
    m_doc->setCustomFields({ MNCustomGuestField(MNGuestProperty::Selection, QStringLiteral("Team"),
                                                { QStringLiteral("Red"), QStringLiteral("Blue") },
                                                QVariant(0), QString(), 1.0, 0) },
                           {}, false);
    // Every guest gets option 0, so a level for the option pair (0, 0) applies between any two of
    // them.
    for (MNGuest *guest : plan.guests)
        setGuestCustomValues(guest, m_doc->customFields(), { QVariant(0) });
    QVERIFY(!m_doc->hasCustomFieldProximities());
    m_doc->rescore();
    markPlanSaved(m_doc.get());

    // Writes straight into the document's own field, which does not update the score.
    // customFieldProximitiesChanged must follow to bring the plan in line.
    m_doc->modifiableCustomField(0).setAffinity(0, 0, MNGuest::NotNearTo);
    MNSignalLog log(m_doc.get());
    m_doc->customFieldProximitiesChanged();

    QVERIFY(m_doc->hasCustomFieldProximities());
    QCOMPARE(log.names.constLast(), QStringLiteral("eventModified"));
    const qsizetype custom = log.names.indexOf(QStringLiteral("eventEditCustomAffinity"));
    // indexOf gives -1 when the signal is missing, and 0 would leave no name before it; either
    // would make the next lookup run out of range.
    QVERIFY(custom > 0);
    // The score is settled before the custom proximity signal, so a listener to that signal
    // already reads the new total.
    QCOMPARE(log.names.at(custom - 1), QStringLiteral("eventScoreChange"));
    QVERIFY(m_doc->needsSaving());
    QCOMPARE(m_doc->totalScore(), fullProximityRescoreOf(*m_doc));
}

void TestProximityOps::customValue()
{
    MNDocument &doc = *m_doc;
    MNCustomGuestField team(MNGuestProperty::Selection, QStringLiteral("Team"),
                            { QStringLiteral("Red"), QStringLiteral("Blue") }, QVariant(0),
                            QString(), 1.0, 0);
    // Only two guests who both have option 0 wish to sit next to each other. Ann starts with 1 and
    // Bob with 0, so the wish does not apply until Ann's value changes.
    team.setAffinity(0, 0, MNGuest::NextTo);
    const MNCustomGuestField note(MNGuestProperty::Text, QStringLiteral("Note"), {}, QVariant(),
                                  QString(), 1.0, 1);
    doc.setCustomFields({ team, note }, {}, false);
    MNGuest *ann = addPerson(doc, QStringLiteral("Ann"), MNGuest::Female, MNGuest::Adult, nullptr,
                             { QVariant(1), QVariant(QString()) });
    MNGuest *bob = addPerson(doc, QStringLiteral("Bob"), MNGuest::Male, MNGuest::Adult, nullptr,
                             { QVariant(0), QVariant(QString()) });
    // Neighbouring seats, so that the wish has an effect on the score once both guests have the
    // same option.
    MNTable *table = addProximityTable(doc, MNTable::Circular, QStringLiteral("T"), 4);
    doc.setOccupant(table, 0, ann);
    doc.setOccupant(table, 1, bob);
    doc.rescore();
    markPlanSaved(&doc);

    MNSignalLog log(&doc);
    // The value the guest has already, a field the plan does not have and a
    // null guest: nothing.
    const MNCustomGuestField stranger(MNGuestProperty::Text, QStringLiteral("Stranger"), {},
                                      QVariant(), QString(), 1.0, 2);
    doc.setGuestCustomValue(ann, team, QVariant(1), true);
    doc.setGuestCustomValue(ann, stranger, QVariant(0), true);
    doc.setGuestCustomValue(nullptr, team, QVariant(0), true);
    QVERIFY(log.names.isEmpty());
    QVERIFY(!doc.needsSaving());

    // A Selection field with proximities: the score follows.
    const int before = doc.totalScore();
    doc.setGuestCustomValue(ann, team, QVariant(0), true);
    QCOMPARE(ann->customValue(team), QVariant(0));
    // The exact order matters: the table's score, then the total, then the guest, then the unsaved
    // state, and the general change last, when everything else is up to date.
    QCOMPARE(log.names,
             QStringList({ QStringLiteral("eventScoreChangeTable"),
                           QStringLiteral("eventScoreChange"), QStringLiteral("eventEditGuests"),
                           QStringLiteral("eventNeedsSavingChange"),
                           QStringLiteral("eventModified") }));
    QVERIFY(doc.totalScore() != before);
    QCOMPARE(doc.totalScore(), fullProximityRescoreOf(doc));
    QVERIFY(doc.needsSaving());

    // A text field is not scored.
    log.names.clear();
    doc.setGuestCustomValue(bob, note, QStringLiteral("vegan"), true);
    QCOMPARE(bob->customValue(note), QVariant(QStringLiteral("vegan")));
    // No score signals, and no eventNeedsSavingChange either: the previous edit already left the
    // plan unsaved, so that state does not change again.
    QCOMPARE(log.names,
             QStringList({ QStringLiteral("eventEditGuests"), QStringLiteral("eventModified") }));
}

void TestProximityOps::customValueWithoutNotify()
{
    MNCustomGuestField team(MNGuestProperty::YesNo, QStringLiteral("Dancer"), {}, QVariant(false),
                            QString(), 1.0, 0);
    // The level is for the option pair (1, 1). Ann has true from the start and Bob false, so the
    // edit below gives both the same answer.
    team.setAffinity(1, 1, MNGuest::NextTo);
    m_doc->setCustomFields({ team }, {}, false);
    MNGuest *ann = addPerson(*m_doc, QStringLiteral("Ann"), MNGuest::Female, MNGuest::Adult,
                             nullptr, { QVariant(true) });
    MNGuest *bob = addPerson(*m_doc, QStringLiteral("Bob"), MNGuest::Male, MNGuest::Adult, nullptr,
                             { QVariant(false) });
    MNTable *table = addProximityTable(*m_doc, MNTable::Circular, QStringLiteral("T"), 4);
    m_doc->setOccupant(table, 0, ann);
    m_doc->setOccupant(table, 1, bob);
    m_doc->rescore();
    markPlanSaved(m_doc.get());

    MNSignalLog log(m_doc.get());
    MNUndoStack *history = MNUndoStack::of(m_doc.get());
    history->beginCommand();
    m_doc->setGuestCustomValue(bob, m_doc->customField(0), QVariant(true), false);

    // The caller announces the change, but the value is saved and scored:
    // the command making it is a change to save.
    QVERIFY(!log.names.contains(QStringLiteral("eventModified")));
    QVERIFY(!log.names.contains(QStringLiteral("eventEditGuests")));
    history->endCommand();
    QVERIFY(m_doc->needsSaving());
    QCOMPARE(m_doc->totalScore(), fullProximityRescoreOf(*m_doc));
}

void TestProximityOps::seatedTogether()
{
    // The index in this list is the section number: 0 is "Top", and 1 and 2 are the two sections
    // whose seats are looked up below.
    const QList<MNSection> sections { MNSection(QStringLiteral("Top"), 4),
                                      MNSection(QStringLiteral("1"), 0, 2, 2),
                                      MNSection(QStringLiteral("2"), 0, 2, 2) };
    MNTable *eTable = addProximityTable(*m_doc, MNTable::EShaped, QStringLiteral("E"), 0, sections);
    // Placed well away from the first table, which stays at the default position.
    MNTable *round = addProximityTable(*m_doc, MNTable::Circular, QStringLiteral("Round"), 6, {},
                                       QPointF(3000, 0));
    // Six guests for five seats used below: the last one stays unseated on purpose.
    QList<MNGuest *> g;
    for (int i = 0; i < 6; ++i)
        g << addPerson(*m_doc, QStringLiteral("G%1").arg(i), MNGuest::Male, MNGuest::Adult,
                       nullptr);
    int first = 0;
    int last = 0;
    // Fills first and last with the seat numbers of section 1. Both variables are reused for
    // section 2, so the guests must be seated before the next call overwrites them.
    eTable->seatRange(1, first, last);
    m_doc->setOccupant(eTable, first, g.at(0));
    m_doc->setOccupant(eTable, last, g.at(1));
    eTable->seatRange(2, first, last);
    m_doc->setOccupant(eTable, first, g.at(2));
    m_doc->setOccupant(round, 0, g.at(3));
    m_doc->setOccupant(round, 3, g.at(4));

    // Two ends of the same section count as together.
    QVERIFY(m_doc->seatedTogether(g.at(0), g.at(1)));
    // Sharing the table is not enough here: on a table with sections, guests in different sections
    // are not together.
    QVERIFY(!m_doc->seatedTogether(g.at(0), g.at(2)));
    // Seats 0 and 3 of six face each other, yet a round table counts as a whole, so being together
    // does not mean being neighbours.
    QVERIFY(m_doc->seatedTogether(g.at(3), g.at(4)));
    QVERIFY(!m_doc->seatedTogether(g.at(2), g.at(3)));
    // One seated and one unseated guest are not together, and in the next check a null guest
    // simply gives false.
    QVERIFY(!m_doc->seatedTogether(g.at(3), g.at(5)));
    QVERIFY(!m_doc->seatedTogether(g.at(5), nullptr));
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// here as well; without it the meta-object code would be missing at link time.
MN_TEST_GUILESS_MAIN(TestProximityOps)
#include "tst_proximityops.moc"
