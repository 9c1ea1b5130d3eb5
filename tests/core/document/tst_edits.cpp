// Editing guests, groups, tables and floor-plan objects; moving guests between
// groups; bulk proximity edits; and the values in use the dialogs offer.
#include "mndocument.h"

#include "mncontact.h"
#include "mnfloorplanobjects.h"
#include "mngradient.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnsignallog.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnundostack.h"
#include "mntitles.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QImage>
#include <QTest>

#include <memory>

namespace {

// The change signals the checks follow, under short names.
const MNSignalLog::Labels kEditSignals = {
    { "eventEditGuests", "guests" },       { "eventEditGroups", "groups" },
    { "eventEditTables", "tables" },       { "eventGuestsChangeGroup", "changeGroup" },
    { "eventEditSeats", "seats" },         { "eventEditShape", "shape" },
    { "eventEditImage", "image" },         { "eventEditText", "text" },
    { "eventBulkEditAffinities", "bulk" }, { "eventScoreChange", "score" },
    { "eventModified", "modified" },       { "eventNeedsSavingChange", "needsSaving" },
};

// The values the guest dialog shows for a guest, to be changed and applied.
struct GuestValues
{
    // The picture is held by pointer in the guest but by value here, so a guest without one gets a
    // null MNPixmap. That is also the value editGuest takes as "no picture", which lets an
    // untouched copy count as no change.
    explicit GuestValues(const MNGuest *g)
        : anon(g->isAnon()),
          displayName(g->displayName()),
          title(g->title()),
          firstName(g->firstName()),
          lastName(g->lastName()),
          suffix(g->suffix()),
          meal(g->meal()),
          gender(g->gender()),
          age(g->age()),
          locked(g->isLocked()),
          notes(g->notes()),
          picture(g->picture() ? *g->picture() : MNPixmap()),
          vip(g->isVip()),
          rsvp(g->rsvp()),
          special(g->special()),
          contact(g->contact()),
          customValues(g->customValues())
    {
    }
    // Hands back every value, changed or not, so a test that alters one field checks that field
    // alone. It leaves the copy as it was, so the same values can be altered again and applied a
    // second time.
    void apply(MNDocument &doc, MNGuest *guest) const
    {
        // The arguments go by position, and neighbours often share a type. Two names or two flags
        // swapped here would still compile and would make the tests check the wrong field.
        doc.editGuest(guest, anon, displayName, title, firstName, lastName, suffix, meal, gender,
                      age, locked, notes, picture, vip, rsvp, special, contact, customValues);
    }

    // Members are initialised in the order declared here, not in the order of the constructor's
    // list, so keep the two the same when adding one.
    bool anon;
    QString displayName, title, firstName, lastName, suffix, meal;
    int gender, age;
    bool locked;
    QString notes;
    MNPixmap picture;
    bool vip;
    int rsvp;
    QString special;
    MNGuestContact contact;
    MNCustomValues customValues;
};

// The values the table dialog shows for a table.
struct TableValues
{
    // Table sizes are asked for with a chair size, so pass the chair size of the table's own
    // document; another one could make an unchanged table look resized.
    TableValues(const MNTable *t, double chair)
        : name(t->name()),
          shape(t->shape()),
          across(t->seatsAcross()),
          down(t->seatsDown()),
          across2(t->seatsAcross2()),
          down2(t->seatsDown2()),
          sections(t->sections()),
          notes(t->notes()),
          vip(t->isVipTable()),
          autoSize(t->isAutoSize()),
          sizeAcross(t->sizeAcross(chair)),
          sizeDown(t->sizeDown(chair)),
          angle(t->angle()),
          usesLabels(t->usesCustomSeatNumbers()),
          labels(t->customSeatNumbers()),
          from(t->seatsNumberedFrom()),
          clockwise(t->seatsNumberedClockwise()),
          bySection(t->numberSeatsBySection()),
          evenly(t->spaceSeatsEvenly()),
          fill(t->gradient()),
          end1(t->end1Curve()),
          end2(t->end2Curve())
    {
        // Round tables, and E-shaped ones, pass their seat count as across.
        if (shape != MNTable::Rectangular && shape != MNTable::Banquet
            && shape != MNTable::SemiCircular && shape != MNTable::Custom
            && shape != MNTable::Serpentine && shape != MNTable::HalfSerpentine)
            across = t->seatCount();
    }
    // Sends all the values at once, in the order editTable takes them. The many ints, bools and
    // doubles convert into each other silently, so a slip in the order would not be caught by the
    // compiler.
    void apply(MNDocument &doc, MNTable *table) const
    {
        doc.editTable(table, name, shape, across, down, across2, down2, sections, notes, vip,
                      autoSize, sizeAcross, sizeDown, angle, usesLabels, labels, from, clockwise,
                      bySection, evenly, fill, end1, end2);
    }

    QString name;
    // For round and E-shaped tables, across is the whole seat count rather than the seats along
    // one side. The constructor sets it so, and tests that change the shape have to set it to suit
    // the new one.
    int shape, across, down, across2, down2;
    QList<MNSection> sections;
    QString notes;
    bool vip, autoSize;
    double sizeAcross, sizeDown;
    int angle;
    bool usesLabels;
    QStringList labels;
    int from;
    bool clockwise, bySection, evenly;
    MNGradient fill;
    int end1, end2;
};

// Adds a table for tests that need a shape or seat count the small plan lacks. The sections matter
// for E-shaped tables, which take their seats from them and so are added with 0 across and 0 down.
MNTable *addEditTable(MNDocument &doc, int shape, const QString &name, int across, int down,
                      const QList<MNSection> &sections = {})
{
    // The across value is given twice: as the seat count that goes with the name, and as the side
    // length in seats().
    return MNPlanBuilder(doc)
            .table(name, across)
            .shape(shape)
            .seats(across, down)
            .sections(sections)
            .at(4000, 4000)
            .add();
}

// Makes a picture of one plain colour. Two calls with the same colour give equal pixels whatever
// the name, which is how the tests ask for the same picture under two names.
MNPixmap filledEditPicture(const QColor &colour, const QString &name)
{
    // A new QImage has undefined pixels until it is filled; without the fill two pictures of one
    // colour might not compare equal.
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(colour);
    return MNPixmap(QPixmap::fromImage(image), name, QStringLiteral("PNG"));
}

// The score after a full rescore of a copy, so the plan itself is untouched.
int fullEditScore(const MNDocument &doc)
{
    // Comparing the document's own total with this result shows whether an edit kept the running
    // score right. Rescoring the document itself would hide a stale total, as it would correct the
    // very number being checked.
    MNDocument copy(doc);
    copy.rescore();
    return copy.totalScore();
}

// Gives the seat count an E-shaped table should report. Sections of 6, 1, 1 and 2, 3, 3 seats give
// 8 + 8 = 16.
int sectionSeats(const QList<MNSection> &sections)
{
    int total = 0;
    for (const MNSection &section : sections)
        total += section.seatCount();
    return total;
}

// Keeps the order of the list, so a comparison checks the order of a group's members as well as
// who they are.
QStringList editFirstNames(const QList<MNGuest *> &guests)
{
    QStringList names;
    for (const MNGuest *guest : guests)
        names << guest->firstName();
    return names;
}

} // namespace

// Each test edits the small plan through MNDocument and then compares two things: the signals
// noted by an MNSignalLog, in order, and the resulting state. Qt Test runs init() and cleanup()
// around every test function and every data row, so no test sees another's edits. A slot whose
// name ends in _data supplies the rows for the test it is named after.
class tst_Edits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editGuestUnchanged_data();
    void editGuestUnchanged();
    void editGuestRsvpUnseats();
    void editGuestAgeAndVip();
    void assignabilityKeepsScore_data();
    void assignabilityKeepsScore();
    void editGuestPicture();
    void guestSetters();

    void editGroupAndRename();
    void editGroupMembers();

    void editTableSeats();
    void editTableUnchanged();
    void editTableSizeOnly();
    void editTableEShaped();
    void setTablesFill();
    void setTablesSeatCountsAndSize();
    void setTablesShape();
    void editFloorPlanObjects();

    void moveGuestsToGroup();
    void moveGuestIntoOwnGroup();
    void moveGuestToGroup();

    void bulkEditProximities_data();
    void bulkEditProximities();
    void bulkEditProximitiesMatchesEveryPair();
    void bulkEditSections();
    void bulkEditCustomProximities();

    void usedValues();
    void titleChoices_data();
    void titleChoices();
    void guestIdsAreUnique();
    void isTableFullyLocked();
    void countReplacement();

private:
    // Declared before m_doc so that it is destroyed after it, even when cleanup() has not run.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
    // Points at guests, groups and tables that belong to the current m_doc, so it is only good
    // until cleanup() and is filled anew by each init().
    MNPlanFixture m_plan;
};

// Builds the settings first, then the document, then the plan inside it. The tests rely on the
// fixed positions in the fixture: for example guest 0 is Ann, guest 2 is Carl and group 1 is the
// Jones group.
void tst_Edits::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_doc = std::make_unique<MNDocument>();
    m_plan = buildSmallPlan(*m_doc);
    // Starts each test from a full score, so a later difference from fullEditScore() comes from
    // the edit under test and not from building the plan.
    m_doc->rescore();
}

void tst_Edits::cleanup()
{
    // Taken down in the reverse order of init(), so the settings outlive the document.
    m_doc.reset();
    m_settings.reset();
}

// The second row differs from the stored name only by outer blanks and a line break. The document
// tidies names before comparing them, so both rows have to count as no change.
void tst_Edits::editGuestUnchanged_data()
{
    QTest::addColumn<QString>("firstName");
    QTest::newRow("same") << QStringLiteral("Ann");
    QTest::newRow("blanks and line break") << QStringLiteral("  Ann\n");
}

void tst_Edits::editGuestUnchanged()
{
    QFETCH(QString, firstName);
    MNGuest *ann = m_plan.guests.at(0);
    // Marked as saved before the log is attached: needsSaving() can then show that the edit left
    // the plan alone, and signals from the marking are not noted.
    markPlanSaved(m_doc.get());
    GuestValues values(ann);
    values.firstName = firstName;
    MNSignalLog log(m_doc.get(), kEditSignals);

    values.apply(*m_doc, ann);

    QVERIFY(log.names.isEmpty());
    QVERIFY(!m_doc->needsSaving());
    // The stored name must still be the tidy one, not the text with blanks that was passed in.
    QCOMPARE(ann->firstName(), QStringLiteral("Ann"));
}

// One edit has to do three things here: store the answer, take the lock off and free the seat. The
// score has to follow as well.
void tst_Edits::editGuestRsvpUnseats()
{
    // Gina is locked, accepted and seated; declined guests may not sit.
    MNGuest *gina = m_plan.guests.at(6);
    // The copy still says locked, since Gina was locked when it was taken. The declined answer
    // therefore has to win over the lock passed in the same call.
    GuestValues values(gina);
    values.rsvp = MNGuest::RsvpDeclined;
    MNSignalLog log(m_doc.get(), kEditSignals);

    values.apply(*m_doc, gina);

    QVERIFY(!gina->isLocked());
    QVERIFY(!m_doc->findGuest(gina));
    // Guests and modified are each announced twice in this one edit. Only the counts and the last
    // pair are fixed; where other signals fall before them is left open.
    QCOMPARE(log.names.count("guests"), 2);
    QCOMPARE(log.names.count("modified"), 2);
    QCOMPARE(log.names.mid(log.names.size() - 2), QStringList({ "guests", "modified" }));
    QCOMPARE(m_doc->totalScore(), fullEditScore(*m_doc));
}

// Shows that the signals depend on what changed. An age change announces the guest's group and no
// score, while a VIP change announces the score and no group.
void tst_Edits::editGuestAgeAndVip()
{
    MNGuest *carl = m_plan.guests.at(2);
    GuestValues values(carl);
    values.age = MNGuest::Child;
    MNSignalLog log(m_doc.get(), kEditSignals);
    values.apply(*m_doc, carl);
    QCOMPARE(log.names, QStringList({ "guests", "groups", "modified" }));
    QCOMPARE(log.arguments<QList<MNGroup *>>("groups"),
             QList<QList<MNGroup *>> { { m_plan.groups.at(1) } });

    // The copy still holds the child age, which the guest now has too, so the VIP mark is the only
    // difference left for the second edit.
    log.names.clear();
    values.vip = true;
    values.apply(*m_doc, carl);
    QCOMPARE(log.names, QStringList({ "score", "guests", "modified" }));
    QCOMPARE(m_doc->totalScore(), fullEditScore(*m_doc));
}

// The operation number picks a case in assignabilityKeepsScore(), and the guest index is a
// position in the fixture. The numbers need not be in order: 6 stands beside 3, as both go through
// the guest dialog's edit.
void tst_Edits::assignabilityKeepsScore_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("guestIndex");
    // Eve (declined) and Hugo (cancelled) have no seat; Ann and Gina have one.
    QTest::newRow("rsvp of unseated, now allowed") << 0 << 4;
    // Hugo goes from cancelled to declined. Both answers bar him from a seat, so the answer
    // changes but whether he may sit does not.
    QTest::newRow("rsvp of unseated, still barred") << 1 << 7;
    QTest::newRow("lock an unseated guest") << 2 << 4;
    QTest::newRow("edit the rsvp of an unseated guest") << 3 << 7;
    QTest::newRow("edit the lock of an unseated guest") << 6 << 7;
    // Gina is the guest to use here because the plan has her both seated and locked.
    QTest::newRow("unlock a seated guest") << 4 << 6;
    // Ann goes from accepted to cancelled, which must also take her off her seat; case 5 checks
    // that before the score.
    QTest::newRow("rsvp of seated, now barred") << 5 << 0;
}

// Whatever changes whether a guest may sit or be moved, the running score must still equal a full
// rescore. Each case makes one such change by a different route, and all of them end in the one
// check at the bottom.
void tst_Edits::assignabilityKeepsScore()
{
    QFETCH(int, operation);
    QFETCH(int, guestIndex);
    MNGuest *guest = m_plan.guests.at(guestIndex);
    switch (operation) {
    case 0:
        m_doc->setGuestRsvp(guest, MNGuest::RsvpAccepted);
        break;
    case 1:
        m_doc->setGuestRsvp(guest, MNGuest::RsvpDeclined);
        break;
    case 2:
        // Allowed to sit first, behind the document's back, then locked.
        guest->setRsvp(MNGuest::RsvpSent);
        // The guest was changed directly, so the document could not adjust its running score.
        // Without this rescore the final check would meet a total that was stale before the lock
        // was set.
        m_doc->rescore();
        m_doc->setGuestLocked(guest, true, true);
        break;
    case 3: {
        // Goes through editGuest rather than the setter, so both ways of changing the answer are
        // held to the same score.
        GuestValues values(guest);
        values.rsvp = MNGuest::RsvpUnset;
        values.apply(*m_doc, guest);
        break;
    }
    case 6: {
        guest->setRsvp(MNGuest::RsvpAccepted);
        m_doc->rescore();
        // Taken only after the answer was changed above. An earlier copy would hold the cancelled
        // answer, and applying it would put that back together with the lock.
        GuestValues values(guest);
        values.locked = true;
        values.apply(*m_doc, guest);
        // Makes sure the lock was really taken; if it had been refused, the score check would pass
        // without testing anything.
        QVERIFY(guest->isLocked());
        break;
    }
    case 4:
        m_doc->setGuestLocked(guest, false, false);
        break;
    case 5:
        m_doc->setGuestRsvp(guest, MNGuest::RsvpCancelled);
        // The seat has to go with the answer, as it does when the same change comes through
        // editGuest.
        QVERIFY(!m_doc->findGuest(guest));
        break;
    }
    QCOMPARE(m_doc->totalScore(), fullEditScore(*m_doc));
}

// Guests share pictures through a store in the document. The test follows the size of that store
// while a picture is added, added again under another name, and taken away.
void tst_Edits::editGuestPicture()
{
    MNGuest *ann = m_plan.guests.at(0);
    MNGuest *bob = m_plan.guests.at(1);
    GuestValues values(ann);
    values.picture = filledEditPicture(Qt::blue, QStringLiteral("ann"));
    values.apply(*m_doc, ann);
    QVERIFY(ann->picture());
    QCOMPARE(m_doc->guestPictures().size(), 1);

    // The same pixels under another name are stored once.
    GuestValues bobValues(bob);
    bobValues.picture = filledEditPicture(Qt::blue, QStringLiteral("bob"));
    MNSignalLog log(m_doc.get(), kEditSignals);
    bobValues.apply(*m_doc, bob);
    // This compares pointers, so it shows that both guests use the one stored picture and not two
    // equal copies.
    QCOMPARE(bob->picture(), ann->picture());
    QCOMPARE(m_doc->guestPictures().size(), 1);
    QCOMPARE(log.names, QStringList({ "guests", "modified" }));

    // A null picture takes it away; the store keeps it.
    values.picture = MNPixmap();
    // The copy dates from before the first edit, when Ann had no picture. Nothing but the picture
    // differs from her present state.
    values.apply(*m_doc, ann);
    QVERIFY(!ann->picture());
    // Bob still uses the stored picture, so taking it from Ann must not disturb the store.
    QCOMPARE(m_doc->guestPictures().size(), 1);
}

// The setters change one value each. The last argument of setGuestLocked says whether the change
// is announced at once, and setting a value that is already there is silent.
void tst_Edits::guestSetters()
{
    MNGuest *ann = m_plan.guests.at(0);
    markPlanSaved(m_doc.get());
    MNSignalLog log(m_doc.get(), kEditSignals);

    // Said nothing of, the change is taken in where the command making it
    // ends.
    MNUndoStack *history = MNUndoStack::of(m_doc.get());
    // The open command holds back the check for unsaved changes, so the log is still empty after
    // the lock and gets its single entry from endCommand().
    history->beginCommand();
    m_doc->setGuestLocked(ann, true, false);
    QVERIFY(ann->isLocked());
    QVERIFY(log.names.isEmpty());
    history->endCommand();
    QVERIFY(m_doc->needsSaving());
    QCOMPARE(log.names, QStringList({ "needsSaving" }));
    log.names.clear();
    // Back as saved.
    m_doc->setGuestLocked(ann, false, true);
    // Undoing the lock by hand brings the plan back to what was saved, so needsSaving fires again,
    // this time because it turns false. It comes between guests and modified.
    QCOMPARE(log.names, QStringList({ "guests", "needsSaving", "modified" }));
    QVERIFY(!m_doc->needsSaving());

    log.names.clear();
    // This call and the next three set what Ann already has: unlocked, not a VIP, no notes,
    // accepted. Only the answer 42 changes anything, so the five calls together leave one round of
    // signals.
    m_doc->setGuestLocked(ann, false, true);
    m_doc->setGuestVip(ann, false);
    m_doc->setGuestNotes(ann, QString());
    m_doc->setGuestRsvp(ann, MNGuest::RsvpAccepted);
    m_doc->setGuestRsvp(ann, 42); // no state: taken as unset
    QCOMPARE(ann->rsvp(), int(MNGuest::RsvpUnset));
    QCOMPARE(log.names, QStringList({ "guests", "needsSaving", "modified" }));

    log.names.clear();
    m_doc->setGuestVip(ann, true);
    m_doc->setGuestNotes(ann, QStringLiteral("Line 1\nLine 2"));
    QCOMPARE(ann->notes(), QStringLiteral("Line 1\nLine 2"));
    // The VIP mark moves the score, the notes do not. There is no needsSaving here, because the
    // plan already had unsaved changes from the call with 42.
    QCOMPARE(log.names, QStringList({ "score", "guests", "modified", "guests", "modified" }));
    QCOMPARE(m_doc->totalScore(), fullEditScore(*m_doc));
}

// Covers the ways to change a group's details: editGroup, renameGroup and groupEdited, which
// announce, and the two setters, which do not.
void tst_Edits::editGroupAndRename()
{
    MNGroup *smith = m_plan.groups.at(0);
    MNGuest *bob = m_plan.guests.at(1);
    // Bob is made anonymous so that a change of the group's name concerns him too. The guests
    // signal below must list him and leave out Ann, who is not anonymous.
    bob->setAnon(true);
    MNSignalLog log(m_doc.get(), kEditSignals);

    m_doc->editGroup(smith, smith->contact(), QStringLiteral(" The\nSmiths "), smith->notes(),
                     smith->guests());
    // Outer blanks are dropped and the line break inside the name becomes a blank.
    QCOMPARE(smith->name(), QStringLiteral("The Smiths"));
    QCOMPARE(log.names, QStringList({ "guests", "groups", "modified" }));
    QCOMPARE(log.arguments<QList<MNGuest *>>("guests"), QList<QList<MNGuest *>> { { bob } });

    log.names.clear();
    // The name is already the tidy one, so neither this rename nor the edit after it has anything
    // to change or announce.
    m_doc->renameGroup(smith, QStringLiteral("The Smiths"));
    m_doc->editGroup(smith, smith->contact(), smith->name(), smith->notes(), smith->guests());
    QVERIFY(log.names.isEmpty());

    m_doc->renameGroup(smith, QStringLiteral("Smith"));
    QCOMPARE(log.names, QStringList({ "guests", "groups", "modified" }));

    log.names.clear();
    // Announces the group without looking for a difference: nothing has changed since the rename,
    // yet both signals come.
    m_doc->groupEdited(smith);
    QCOMPARE(log.names, QStringList({ "groups", "modified" }));

    // The import's setters change quietly.
    log.names.clear();
    const MNGroupContact contact(QStringLiteral("1 High St\n"), QString(), QStringLiteral("Leeds"),
                                 QString(), QString(), QString(), QString(), QString(), QString(),
                                 QString());
    // The address passed in ends in a line break, and the contact read back below has lost it. The
    // same setter is called with no group further down and has to ignore that.
    m_doc->setGroupContact(smith, contact);
    m_doc->setGroupNotes(smith, QStringLiteral("Note"));
    m_doc->setGroupContact(nullptr, contact);
    QCOMPARE(smith->contact().address1(), QStringLiteral("1 High St"));
    QCOMPARE(smith->notes(), QStringLiteral("Note"));
    QVERIFY(log.names.isEmpty());
}

// editGroup may put a group's members in a new order but may not change who they are. Moving
// guests between groups is the work of the move functions, which update both groups.
void tst_Edits::editGroupMembers()
{
    MNGroup *jones = m_plan.groups.at(1);
    MNGuest *carl = m_plan.guests.at(2);
    MNGuest *dora = m_plan.guests.at(3);
    MNGuest *eve = m_plan.guests.at(4);
    MNSignalLog log(m_doc.get(), kEditSignals);

    // The same three members in a new order are accepted. No guests signal comes, only the
    // group's.
    m_doc->editGroup(jones, jones->contact(), jones->name(), jones->notes(), { eve, carl, dora });
    QCOMPARE(jones->guests(), QList<MNGuest *>({ eve, carl, dora }));
    QCOMPARE(log.names, QStringList({ "groups", "modified" }));

    // Guests of another group, or a member left out, would break the links.
    log.names.clear();
    // Ann takes Dora's place, so the number of members is still three. A check of the count alone
    // would let this list through; each guest has to belong to the group.
    m_doc->editGroup(jones, jones->contact(), jones->name(), jones->notes(),
                     { eve, carl, m_plan.guests.at(0) });
    m_doc->editGroup(jones, jones->contact(), jones->name(), jones->notes(), { eve, carl });
    QCOMPARE(jones->guests(), QList<MNGuest *>({ eve, carl, dora }));
    QVERIFY(log.names.isEmpty());
}

// Resizes a table twice, the second time with a guest on a seat that disappears, and checks where
// the guest ends up and that the score is announced last.
void tst_Edits::editTableSeats()
{
    MNTable *table = addEditTable(*m_doc, MNTable::Rectangular, QStringLiteral("Long"), 1, 1);
    m_doc->rescore();
    const double chair = m_doc->chairSize();
    TableValues values(table, chair);
    values.across = 4;
    values.down = 2;
    values.apply(*m_doc, table);
    // A rectangular table has seats on both long and both short sides: 2 × 4 + 2 × 2 = 12.
    QCOMPARE(table->seatCount(), 12);

    // Seats count from 0, so 11 is the last of the 12 and is sure to go when the table shrinks to
    // 10.
    m_doc->seatGuests({ GuestTableSeat { m_plan.guests.at(7), table, 11 } }, true, false);
    // Read again because the table has changed since the first copy; the shape and across are then
    // the only differences.
    values = TableValues(table, chair);
    values.shape = MNTable::Banquet;
    values.across = 5;
    MNSignalLog log(m_doc.get(), kEditSignals);
    values.apply(*m_doc, table);

    // A banquet table seats both long sides and no ends: 2 × 5 = 10. The 2 down still held in the
    // values is dropped, and the table reports 0.
    QCOMPARE(table->seatCount(), 10);
    QCOMPARE(table->seatsAcross(), 5);
    QCOMPARE(table->seatsDown(), 0);
    // The guest on a seat that went was moved into a free one.
    QVERIFY(m_doc->findGuest(m_plan.guests.at(7)));
    QCOMPARE(log.names.last(), QStringLiteral("score"));
    // The score must come after the last tables signal, so that whoever listens to it sees the
    // table in its new form.
    QVERIFY(log.names.lastIndexOf("tables") < log.names.lastIndexOf("score"));
    QCOMPARE(m_doc->totalScore(), fullEditScore(*m_doc));
}

// Applying a table's own values must do nothing, whatever its shape. This depends on TableValues
// giving each shape's seat numbers in the form editTable takes them.
void tst_Edits::editTableUnchanged()
{
    MNTable *table = addEditTable(*m_doc, MNTable::Custom, QStringLiteral("Odd"), 3, 2);
    markPlanSaved(m_doc.get());
    MNSignalLog log(m_doc.get(), kEditSignals);
    for (MNTable *t : { m_plan.roundTable, m_plan.rectTable, table }) {
        TableValues values(t, m_doc->chairSize());
        // The padding is trimmed off before the names are compared, so it is no change either.
        values.name = QStringLiteral(" ") + values.name + QStringLiteral("\n");
        values.apply(*m_doc, t);
    }
    // An unknown shape code keeps the table's shape.
    TableValues values(m_plan.roundTable, m_doc->chairSize());
    values.shape = 99;
    values.apply(*m_doc, m_plan.roundTable);
    QVERIFY(log.names.isEmpty());
    QVERIFY(!m_doc->needsSaving());
    // Repeats the seat count on purpose: a shape code that is not known must not cost the table
    // its seats.
    QCOMPARE(m_plan.roundTable->seatCount(), 8);
}

// Changes the size and leaves shape and seats alone. The new size takes effect only because
// automatic sizing is switched off in the same edit.
void tst_Edits::editTableSizeOnly()
{
    MNTable *table = m_plan.rectTable;
    TableValues values(table, m_doc->chairSize());
    values.autoSize = false;
    values.sizeAcross = 3.0;
    values.sizeDown = 1.0;
    MNSignalLog log(m_doc.get(), kEditSignals);

    values.apply(*m_doc, table);

    // editTable sends modified both before and after tables here, and the score last. The bulk
    // function setTablesSize sends modified once, so the two orders are not interchangeable.
    QCOMPARE(log.names, QStringList({ "modified", "tables", "modified", "score" }));
    QCOMPARE(table->storedSizeAcross(), 3.0);
    // With automatic sizing off, the size asked for by chair size is the stored one.
    QCOMPARE(table->sizeDown(m_doc->chairSize()), 1.0);
    QCOMPARE(m_doc->totalScore(), fullEditScore(*m_doc));
}

// Takes a round table to an E shape, gives it another prong and makes it round again. The score is
// checked once at the end, after all three edits.
void tst_Edits::editTableEShaped()
{
    MNTable *table = m_plan.roundTable;
    const QList<MNSection> sections { MNSection(QStringLiteral("Top"), 6, 1, 1),
                                      MNSection(QStringLiteral("1"), 2, 3, 3) };
    TableValues values(table, m_doc->chairSize());
    values.shape = MNTable::EShaped;
    values.sections = sections;
    // across disagrees with the sections; the sections decide.
    values.across = 8;
    values.apply(*m_doc, table);
    QCOMPARE(table->seatCount(), sectionSeats(sections));
    // The sections have 6 + 1 + 1 and 2 + 3 + 3 seats, 16 in all, and the 8 passed as across is
    // ignored.
    QCOMPARE(table->seatCount(), 16);
    // Dora sat here before the change of shape and must still be at the table after it.
    QCOMPARE(m_plan.guests.at(3)->table(), table);

    const QList<MNSection> more { sections.at(0), sections.at(1),
                                  MNSection(QStringLiteral("2"), 2, 4, 4) };
    values = TableValues(table, m_doc->chairSize());
    values.sections = more;
    // Again at odds with the sections, which now add up to 8 + 8 + 10 = 26.
    values.across = 3;
    values.apply(*m_doc, table);
    QCOMPARE(table->seatCount(), sectionSeats(more));

    // Back to a round table: the sections go.
    values = TableValues(table, m_doc->chairSize());
    values.shape = MNTable::Circular;
    values.across = 10;
    values.apply(*m_doc, table);
    // For a round table across is the seat count again, so the 10 that would have been ignored
    // above now decides.
    QCOMPARE(table->seatCount(), 10);
    QVERIFY(table->sections().isEmpty());
    QCOMPARE(m_doc->totalScore(), fullEditScore(*m_doc));
}

// A fill for several tables is one change with one round of signals, and none at all when every
// table already has it.
void tst_Edits::setTablesFill()
{
    MNTable *third = addEditTable(*m_doc, MNTable::Circular, QStringLiteral("Third"), 4, 0);
    const MNGradient red(QColor(Qt::red));
    // Two of the three tables get the fill beforehand and directly, so the rectangular one is the
    // only one the call really changes.
    m_plan.roundTable->setGradient(red);
    third->setGradient(red);
    const QList<MNTable *> all { m_plan.roundTable, m_plan.rectTable, third };
    MNSignalLog log(m_doc.get(), kEditSignals);

    m_doc->setTablesFill(all, red);
    QCOMPARE(log.names, QStringList({ "tables", "modified" }));
    // The signal carries the whole list passed in, including the two tables that were red already.
    QCOMPARE(log.arguments<QList<MNTable *>>("tables"), QList<QList<MNTable *>> { all });
    QCOMPARE(m_plan.rectTable->gradient(), red);

    log.names.clear();
    m_doc->setTablesFill(all, red);
    QVERIFY(log.names.isEmpty());
}

// The same numbers mean different things for each shape, and the bulk functions have to read them
// as each table needs. Sizes are tested on the rectangular table alone.
void tst_Edits::setTablesSeatCountsAndSize()
{
    const QList<MNSection> sections { MNSection(QStringLiteral("Top"), 4, 1, 1) };
    MNTable *eShaped = addEditTable(*m_doc, MNTable::EShaped, QStringLiteral("E"), 0, 0, sections);
    MNTable *round = m_plan.roundTable;
    MNTable *rect = m_plan.rectTable;
    round->setUsesCustomSeatNumbers(true);
    round->setCustomSeatNumbers({ "A", "B", "C", "D", "E", "F", "G", "H" });
    MNSignalLog log(m_doc.get(), kEditSignals);

    m_doc->setTablesSeatCounts({ round, rect, eShaped }, 5, 1, 0, 0);

    // The round table takes 5 as its seat count. The rectangular one takes 5 across and 1 down, 2
    // × 5 + 2 × 1 = 12, and the E-shaped one keeps to its section, 4 + 1 + 1 = 6.
    QCOMPARE(round->seatCount(), 5);
    // Custom labels are cut to the new seat count from the end, so the seats that stay keep their
    // labels.
    QCOMPARE(round->customSeatNumbers(), QStringList({ "A", "B", "C", "D", "E" }));
    QCOMPARE(rect->seatCount(), 12);
    QCOMPARE(eShaped->seatCount(), 6);
    QCOMPARE(log.names, QStringList({ "tables", "modified", "score" }));
    QCOMPARE(log.arguments<QList<MNTable *>>("tables").first().size(), 3);
    QCOMPARE(m_doc->totalScore(), fullEditScore(*m_doc));

    // With automatic sizing the stored sizes stay for when it is switched off.
    rect->setAutoSize(false);
    // Set to values other than the 9.0 passed below, so that an overwritten size would show.
    rect->setSizeAcross(2.5);
    rect->setSizeDown(1.5);
    log.names.clear();
    m_doc->setTablesSize({ rect }, true, 9.0, 9.0);
    QVERIFY(rect->isAutoSize());
    QCOMPARE(rect->storedSizeAcross(), 2.5);
    QCOMPARE(rect->storedSizeDown(), 1.5);
    QCOMPARE(log.names, QStringList({ "tables", "modified", "score" }));

    // Nothing to change: nothing announced.
    log.names.clear();
    m_doc->setTablesSize({ rect }, true, 9.0, 9.0);
    // The null entry has to be skipped, and the round table already has 5 seats.
    m_doc->setTablesSeatCounts({ round, nullptr }, 5, 1, 0, 0);
    QVERIFY(log.names.isEmpty());
}

// Tables that had no sections must be given some when they become E-shaped, as the sections then
// decide the seat count.
void tst_Edits::setTablesShape()
{
    MNTable *round = m_plan.roundTable;
    MNTable *rect = m_plan.rectTable;
    MNSignalLog log(m_doc.get(), kEditSignals);

    m_doc->setTablesShape({ round, rect }, MNTable::EShaped);

    for (MNTable *table : { round, rect }) {
        QCOMPARE(table->shape(), int(MNTable::EShaped));
        QVERIFY(table->hasSections());
        QCOMPARE(table->seatCount(), sectionSeats(table->sections()));
    }
    // The score comes before tables here, while setTablesSeatCounts announces it last.
    QCOMPARE(log.names, QStringList({ "score", "tables", "modified" }));
    QCOMPARE(m_doc->totalScore(), fullEditScore(*m_doc));

    log.names.clear();
    m_doc->setTablesShape({ round }, MNTable::EShaped);
    // A code that is not a shape changes nothing, as in editTable.
    m_doc->setTablesShape({ round }, -3);
    QVERIFY(log.names.isEmpty());
}

// Each object is first edited with its own values, which must stay silent, and then with one real
// change, which must give one signal for its kind and one modified.
void tst_Edits::editFloorPlanObjects()
{
    // Added with a height of 0.0. For a square the width counts for both, which is why the edit
    // below may pass 2.0 and 2.0 without changing it.
    MNShape *shape =
            m_doc->addShape(QString(), MNShape::Square, QStringLiteral("Bar"), QPointF(), 0,
                            QString(), 2.0, 0.0, 0, QFont(), Qt::black, MNGradient(), Qt::black);
    MNText *text =
            m_doc->addText(QString(), QStringLiteral("Stage"), QPointF(), 0, 0, QFont(), Qt::black);
    const MNPixmap red = filledEditPicture(Qt::red, QStringLiteral("red"));
    MNFloorPlanImage *image =
            m_doc->addFloorPlanImage(QString(), red, QPointF(), 0, QString(), true, 3.0, 2.0, 0);
    MNSignalLog log(m_doc.get(), kEditSignals);

    // A square reports its width as its height.
    m_doc->editShape(shape, MNShape::Square, QStringLiteral("Bar"), QString(), 2.0, 2.0, 0, QFont(),
                     Qt::black, MNGradient(), Qt::black);
    m_doc->editText(text, QStringLiteral("Stage"), 0, QFont(), Qt::black);
    // Equal pixels make it the same picture, whatever its name. The height is read back from the
    // image, so that it cannot differ from the stored one.
    m_doc->editFloorPlanImage(image, filledEditPicture(Qt::red, QStringLiteral("other name")),
                              QString(), true, 3.0, image->sizeDown(), 0);
    QVERIFY(log.names.isEmpty());

    m_doc->editShape(shape, MNShape::Circle, QStringLiteral("Bar"), QString(), 2.0, 2.0, 0, QFont(),
                     Qt::black, MNGradient(), Qt::black);
    m_doc->editText(text, QStringLiteral("Main\nstage"), 90, QFont(), Qt::black);
    m_doc->editFloorPlanImage(image, filledEditPicture(Qt::green, QStringLiteral("green")),
                              QString(), true, 3.0, image->sizeDown(), 0);
    QCOMPARE(log.names,
             QStringList({ "shape", "modified", "text", "modified", "image", "modified" }));
    QCOMPARE(shape->shape(), int(MNShape::Circle));
    // A text keeps its line break, unlike a group's name, where it becomes a blank.
    QCOMPARE(text->name(), QStringLiteral("Main\nstage"));
    QCOMPARE(text->angle(), 90);
    // The green picture joins the red one, which stays in the store though the image has stopped
    // using it.
    QCOMPARE(m_doc->imagePictures().size(), 2);
    QVERIFY(image->pixmap() != m_doc->imagePictures().first());
}

// Moves several guests at once, from a group and from none, and checks that listeners are told
// once for the whole move.
void tst_Edits::moveGuestsToGroup()
{
    MNGroup *jones = m_plan.groups.at(1);
    MNGroup *smith = m_plan.groups.at(0);
    MNGuest *carl = m_plan.guests.at(2);
    MNGuest *dora = m_plan.guests.at(3);
    MNGuest *gina = m_plan.guests.at(6);
    MNGroup *fresh = m_doc->addGroup(QString(), MNGroupContact(), QStringLiteral("New"), QString());
    MNSignalLog log(m_doc.get(), kEditSignals);

    // The guests are passed out of plan order on purpose; the new group has to take them in the
    // order given.
    m_doc->moveGuestsToGroup(fresh, { carl, gina, dora });

    QCOMPARE(log.names, QStringList({ "changeGroup", "groups", "modified" }));
    QCOMPARE(log.arguments<QList<MNGuest *>>("changeGroup"),
             QList<QList<MNGuest *>>({ { carl, gina, dora } }));
    // Jones is listed once although two guests leave it, and the group they join comes last. Gina
    // had no group, so she adds none to the list.
    QCOMPARE(log.arguments<QList<MNGroup *>>("groups"),
             QList<QList<MNGroup *>>({ { jones, fresh } }));
    QCOMPARE(fresh->guests(), QList<MNGuest *>({ carl, gina, dora }));
    QCOMPARE(jones->guests(), QList<MNGuest *> { m_plan.guests.at(4) });
    QCOMPARE(carl->group(), fresh);
    QCOMPARE(gina->group(), fresh);

    // No group, or only guests of another plan: nothing to move.
    log.names.clear();
    m_doc->moveGuestsToGroup(nullptr, { carl });
    MNDocument other;
    // Ann of the other document has the same details as this plan's Ann but is a different object.
    // Neither she nor the null entry may end up in the group.
    m_doc->moveGuestsToGroup(smith, { buildSmallPlan(other).guests.at(0), nullptr });
    QVERIFY(log.names.isEmpty());
    QCOMPARE(smith->guestCount(), 2);
}

// A guest moved into the group it is already in goes to the end of it. The group is then both the
// one left and the one joined, and so appears twice in the signal.
void tst_Edits::moveGuestIntoOwnGroup()
{
    MNGroup *jones = m_plan.groups.at(1);
    MNGuest *carl = m_plan.guests.at(2);
    MNSignalLog log(m_doc.get(), kEditSignals);

    m_doc->moveGuestsToGroup(jones, { carl });

    QCOMPARE(editFirstNames(jones->guests()), QStringList({ "Dora", "Eve", "Carl" }));
    QCOMPARE(log.arguments<QList<MNGroup *>>("groups"),
             QList<QList<MNGroup *>>({ { jones, jones } }));
}

// Moving a single guest is announced differently from moving a list: the old group comes first in
// a signal of its own, and the new one follows after changeGroup.
void tst_Edits::moveGuestToGroup()
{
    MNGroup *smith = m_plan.groups.at(0);
    MNGroup *brown = m_plan.groups.at(2);
    MNGuest *ann = m_plan.guests.at(0);
    MNSignalLog log(m_doc.get(), kEditSignals);

    m_doc->moveGuestToGroup(brown, ann);

    QCOMPARE(log.names, QStringList({ "groups", "changeGroup", "groups", "modified" }));
    QCOMPARE(log.arguments<QList<MNGroup *>>("groups"),
             QList<QList<MNGroup *>>({ { smith }, { brown } }));
    QCOMPARE(editFirstNames(brown->guests()), QStringList({ "Fred", "Ann" }));
    QCOMPARE(ann->group(), brown);
    QCOMPARE(smith->guestCount(), 1);
}

// The pairs and guests columns say how many pairs change level and how many different guests are
// in them. The plan's 8 guests make 8 × 7 / 2 = 28 pairs, and a pair that already has the new
// level is not counted.
void tst_Edits::bulkEditProximities_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<bool>("anyLevel");
    QTest::addColumn<int>("fromLevel");
    QTest::addColumn<int>("toLevel");
    QTest::addColumn<int>("pairs");
    QTest::addColumn<int>("guests");

    // Stored: Ann-Bob next to, Carl-Dora near, Fred-Gina not next to, Ann-Hugo
    // not near, Bob-Carl near not next to. Seated: Ann, Bob, Carl, Dora round
    // the round table; Fred and Gina side by side at the other.
    QTest::newRow("all, any to neutral") << 0 << true << 0 << 2 << 5 << 7;
    // Of the 28 pairs 5 have a stored level, so 23 are neutral, and between them they include
    // every guest.
    QTest::newRow("all, neutral to next to") << 0 << false << 2 << 0 << 23 << 8;
    // Ann and Bob are already next to each other in the stored levels, so 28 - 1 = 27 pairs are
    // left.
    QTest::newRow("all, any to next to") << 0 << true << 0 << 0 << 27 << 8;
    // Only Carl and Dora have the plain near level. Bob and Carl's near not next to is a level of
    // its own and does not match.
    QTest::newRow("all, near to not near") << 0 << false << 1 << 4 << 1 << 2;
    // Ann and Hugo are the one pair at level 4, and they do not share a group.
    QTest::newRow("same group, nothing matches") << 1 << false << 4 << 3 << 0 << 0;
    // Carl, Dora and Eve make three pairs. Ann and Bob share a group too, but already have level
    // 0.
    QTest::newRow("same group") << 1 << true << 0 << 0 << 3 << 3;
    // Ann-Bob, Bob-Carl and Carl-Dora sit side by side. So do Fred and Gina, but their level is
    // already 3.
    QTest::newRow("next to each other") << 2 << true << 0 << 3 << 3 << 4;
    // The four guests at the round table make 4 × 3 / 2 = 6 pairs, and Fred and Gina again have
    // the level already.
    QTest::newRow("same table") << 3 << true << 0 << 3 << 6 << 4;
    QTest::newRow("same section, none") << 4 << true << 0 << 3 << 0 << 0;
    QTest::newRow("no such scope") << 9 << true << 0 << 3 << 0 << 0;
}

// Each row runs three times: a count that must change nothing, the real edit with its signals, and
// a second count that must find nothing left to do.
void tst_Edits::bulkEditProximities()
{
    QFETCH(int, scope);
    QFETCH(bool, anyLevel);
    QFETCH(int, fromLevel);
    QFETCH(int, toLevel);
    QFETCH(int, pairs);
    QFETCH(int, guests);
    markPlanSaved(m_doc.get());
    const MNProximityTable before = m_doc->proximityTable();
    MNSignalLog log(m_doc.get(), kEditSignals);

    // The guest count is overwritten by the call, so any start value will do. The pair count is
    // added to, so it has to start at 0.
    int guestCount = -1;
    int pairCount = 0;
    m_doc->bulkEditProximities(scope, anyLevel, fromLevel, toLevel, false, true, &guestCount,
                               &pairCount);
    QCOMPARE(pairCount, pairs);
    QCOMPARE(guestCount, guests);
    QVERIFY(log.names.isEmpty());
    QCOMPARE(m_doc->proximityTable(), before);

    m_doc->bulkEditProximities(scope, anyLevel, fromLevel, toLevel, true, false, nullptr, nullptr);
    // The score, bulk and modified signals come even when no pair matched; only needsSaving shows
    // whether the plan really changed.
    QCOMPARE(log.names,
             pairs > 0 ? QStringList({ "score", "bulk", "needsSaving", "modified" })
                       : QStringList({ "score", "bulk", "modified" }));
    QCOMPARE(m_doc->needsSaving(), pairs > 0);
    QCOMPARE(m_doc->totalScore(), fullEditScore(*m_doc));
    // Applied once, the same edit finds nothing more to change.
    pairCount = 0;
    m_doc->bulkEditProximities(scope, anyLevel, fromLevel, toLevel, false, true, &guestCount,
                               &pairCount);
    QCOMPARE(pairCount, 0);
    QCOMPARE(guestCount, 0);
    if (scope == 0 && toLevel == MNGuest::Neutral)
        QCOMPARE(m_doc->proximityCount(), 0);
    // Filling the 23 neutral pairs beside the 5 stored ones gives every pair an entry, 28 in all.
    if (scope == 0 && fromLevel == MNGuest::Neutral && !anyLevel)
        QCOMPARE(m_doc->proximityCount(), 28);
}

void tst_Edits::bulkEditProximitiesMatchesEveryPair()
{
    // Against a direct count over every pair of guests, for every choice of
    // levels, in a plan large enough for the shortcuts.
    QList<MNGuest *> guests = m_plan.guests;
    // With the plan's 8 guests this makes 32 guests and 32 × 31 / 2 = 496 pairs.
    for (int i = 0; i < 24; ++i) {
        guests << m_doc->addGuest(QString(), false, QString(), QString(), QString::number(i),
                                  QString(), QString(), QString(), 0, 0, false, QString(),
                                  MNPixmap(), false, 0, QString(), MNGuestContact(), {}, nullptr,
                                  false);
    }
    for (int i = 0; i < guests.size(); ++i) {
        // The step between partners varies from 3 to 6 with i, which leaves many pairs neutral and
        // spreads the levels unevenly. For i = 2 the partners are 3, 8, 13, 18 and so on, with
        // levels 5, 4, 3, 2.
        for (int j = i + 1; j < guests.size(); j += 3 + i % 4)
            m_doc->setProximity(guests.at(i), guests.at(j), (i + j) % 6, false, false);
    }
    // A copy, not a reference: it gives the old levels to check against and is used to put the
    // plan back after each round.
    const MNProximityTable stored = m_doc->proximityTable();

    for (int any = 0; any < 2; ++any) {
        for (int from = 0; from < 6; ++from) {
            for (int to = 0; to < 6; ++to) {
                int expectedPairs = 0;
                QSet<MNGuest *> expectedGuests;
                for (int i = 0; i < guests.size(); ++i) {
                    for (int j = i + 1; j < guests.size(); ++j) {
                        const int level = m_doc->proximity(guests.at(i), guests.at(j));
                        // The rule the document must follow: a pair counts when its level differs
                        // from the new one and either any level will do or it has the level looked
                        // for. With the same level on both sides and any off, nothing matches.
                        if (level != to && (any || level == from)) {
                            ++expectedPairs;
                            // A set, because a guest in several changed pairs is counted once.
                            expectedGuests << guests.at(i) << guests.at(j);
                        }
                    }
                }
                int guestCount = -1;
                int pairCount = 0;
                m_doc->bulkEditProximities(0, any, from, to, false, true, &guestCount, &pairCount);
                QCOMPARE(pairCount, expectedPairs);
                QCOMPARE(guestCount, int(expectedGuests.size()));

                m_doc->bulkEditProximities(0, any, from, to, false, false, nullptr, nullptr);
                for (int i = 0; i < guests.size(); ++i) {
                    for (int j = i + 1; j < guests.size(); ++j) {
                        const MNGuestPair pair = MNDocument::guestPair(guests.at(i), guests.at(j));
                        // A pair without an entry is neutral, so the missing value has to be read
                        // as that level and not as 0, which means next to.
                        const int old = stored.value(pair, MNGuest::Neutral);
                        const int wanted = old != to && (any || old == from) ? to : old;
                        QCOMPARE(m_doc->proximity(guests.at(i), guests.at(j)), wanted);
                    }
                }
                // No entry is ever kept for neutral.
                for (auto it = m_doc->proximityTable().cbegin();
                     it != m_doc->proximityTable().cend(); ++it)
                    QVERIFY(it.value() != MNGuest::Neutral);
                // Clears every level and then restores the stored ones, so each choice of levels
                // starts from the same plan. The loop goes over the copy because setProximity
                // changes the live table.
                m_doc->bulkEditProximities(0, true, 0, MNGuest::Neutral, false, false, nullptr,
                                           nullptr);
                for (auto it = stored.cbegin(); it != stored.cend(); ++it)
                    m_doc->setProximity(it.key().first, it.key().second, it.value(), false, false);
            }
        }
    }
}

// Sections limit the pairs more tightly than the table does: two guests at one E-shaped table
// count only when they sit in the same section.
void tst_Edits::bulkEditSections()
{
    MNDocument doc;
    const MNPlanFixture plan = buildSmallPlan(doc, false);
    // The top section has 2 + 1 + 1 = 4 seats, numbers 0 to 3, and the prong 1 + 2 + 2 = 5 seats,
    // numbers 4 to 8.
    const QList<MNSection> sections { MNSection(QStringLiteral("Top"), 2, 1, 1),
                                      MNSection(QStringLiteral("1"), 1, 2, 2) };
    MNTable *table = addEditTable(doc, MNTable::EShaped, QStringLiteral("E"), 0, 0, sections);
    // Ann and Bob in the top section, Carl, Dora and Eve in the prong.
    doc.seatGuests({ GuestTableSeat { plan.guests.at(0), table, 0 },
                     GuestTableSeat { plan.guests.at(1), table, 3 },
                     GuestTableSeat { plan.guests.at(2), table, 4 },
                     GuestTableSeat { plan.guests.at(3), table, 6 },
                     GuestTableSeat { plan.guests.at(4), table, 8 } },
                   false, false);
    int guestCount = -1;
    int pairCount = 0;
    doc.bulkEditProximities(4, true, 0, 4, false, true, &guestCount, &pairCount);
    // Ann and Bob make one pair, and Carl, Dora and Eve make three. Counting the whole table would
    // give 10.
    QCOMPARE(pairCount, 4);
    QCOMPARE(guestCount, 5);
    // Without a guest count, only the pairs are counted (and added on).
    doc.bulkEditProximities(4, true, 0, 4, false, true, nullptr, &pairCount);
    QCOMPARE(pairCount, 8);
}

// Works on the levels between the choices of a custom field, kept as a grid with a row and a
// column for each choice. Both the count and the real edit are checked, as for the guests' own
// levels.
void tst_Edits::bulkEditCustomProximities()
{
    m_doc->setCustomFields(
            { MNCustomGuestField(MNGuestProperty::Selection, QStringLiteral("Colour"),
                                 { "Red", "Green", "Blue" }, QVariant(), QString(), 1.0, 0),
              MNCustomGuestField(MNGuestProperty::YesNo, QStringLiteral("Band"), {}, QVariant(),
                                 QString(), 1.0, 1) },
            {}, false);
    // Copied before the edit, to check further down that a change to the document's field does not
    // reach into the copy.
    const MNDocument snapshot(*m_doc);
    MNSignalLog log(m_doc.get(), kEditSignals);

    int cells = 0;
    m_doc->bulkEditCustomProximities(0, 1, true, 0, 0, false, true, &cells);
    // Three choices make 9 cells, 6 of them between different choices. Red with Green and Green
    // with Red count separately.
    QCOMPARE(cells, 6);
    QVERIFY(log.names.isEmpty());
    QVERIFY(!m_doc->hasCustomFieldProximities());

    m_doc->bulkEditCustomProximities(0, 1, true, 0, 0, true, false, nullptr);
    QCOMPARE(log.names, QStringList({ "score", "bulk", "modified" }));
    const MNCustomGuestField &field = m_doc->customField(0);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            QCOMPARE(field.affinity(i, j), i == j ? 2 : 0);
    }
    QVERIFY(m_doc->hasCustomFieldProximities());
    // The snapshot keeps its own levels.
    QCOMPARE(snapshot.customField(0).affinity(0, 1), 2);

    // Reset before each count, as the result is added to what is already there.
    cells = 0;
    m_doc->bulkEditCustomProximities(0, 0, false, 2, 3, false, true, &cells);
    // After the edit only the three cells of a choice with itself still have level 2.
    QCOMPARE(cells, 3);
    cells = 0;
    m_doc->bulkEditCustomProximities(0, 2, false, 0, 3, false, true, &cells);
    // These are the six cells that the edit above set to level 0.
    QCOMPARE(cells, 6);

    // Yes/No fields and positions outside the list are left alone.
    log.names.clear();
    cells = 0;
    // Field 1 is the Yes/No field, and there is no field at position 5. Both calls are real edits,
    // so the empty log shows that they were turned away.
    m_doc->bulkEditCustomProximities(1, 2, true, 0, 0, true, false, &cells);
    m_doc->bulkEditCustomProximities(5, 2, true, 0, 0, true, false, &cells);
    QVERIFY(log.names.isEmpty());
    QCOMPARE(cells, 0);
}

// Gathers the different values in use, which are trimmed or kept as typed depending on the field.
// Case counts throughout: Fish and fish are two values.
void tst_Edits::usedValues()
{
    const QList<MNGuest *> &g = m_plan.guests;
    g.at(0)->setMeal(QStringLiteral(" Fish, Soup"));
    g.at(1)->setMeal(QStringLiteral("Fish, Soup "));
    g.at(2)->setMeal(QStringLiteral("fish, ,Cake"));
    g.at(3)->setMeal(QStringLiteral(" , Tart"));
    g.at(0)->setSpecial(QStringLiteral("Vegan"));
    g.at(1)->setSpecial(QStringLiteral(" Vegan"));
    g.at(2)->setSpecial(QStringLiteral("Vegan"));

    // Meals are trimmed at both ends, so the first two guests share one entry. The sorting puts
    // punctuation before capitals and capitals before small letters.
    QCOMPARE(m_doc->usedMealValues(), QStringList({ ", Tart", "Fish, Soup", "fish, ,Cake" }));
    // Each meal is split at its commas into courses, which are trimmed, and blank ones are left
    // out.
    QCOMPARE(m_doc->usedMealCourses(), QStringList({ "Cake", "Fish", "Soup", "Tart", "fish" }));
    // The key is the course's place in the meal, counted from 0. A blank course still holds its
    // place: in "fish, ,Cake" the cake is course 2, and in " , Tart" the tart is course 1.
    const QMap<int, QStringList> courses = m_doc->mealCourseValues();
    QCOMPARE(courses.keys(), QList<int>({ 0, 1, 2 }));
    QCOMPARE(courses.value(0), QStringList({ "Fish", "fish" }));
    QCOMPARE(courses.value(1), QStringList({ "Soup", "Tart" }));
    QCOMPARE(courses.value(2), QStringList({ "Cake" }));
    // Special requests are not trimmed, so the leading blank makes a value of its own.
    QCOMPARE(m_doc->usedSpecialValues(), QStringList({ " Vegan", "Vegan" }));

    m_doc->setCustomFields({ MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Note"), {},
                                                QVariant(), QString(), 1.0, 0),
                             MNCustomGuestField(MNGuestProperty::Tags, QStringLiteral("Tags"), {},
                                                QVariant(), QString(), 1.0, 1) },
                           {}, false);
    // The values go with the fields by position: the first is for Note, the second for Tags.
    setGuestCustomValues(g.at(0), m_doc->customFields(),
                         { QStringLiteral("x, y"), QStringLiteral("band, ,choir") });
    setGuestCustomValues(g.at(1), m_doc->customFields(),
                         { QString(), QStringLiteral(" choir,Band") });
    // Tags are split and trimmed like courses, so both guests' choir becomes one entry while Band
    // and band stay apart.
    QCOMPARE(m_doc->usedTagValues(m_doc->customField(1)), QStringList({ "Band", "band", "choir" }));
    // Commas in a plain text field do not make tags, and a position outside the list gives a field
    // without any.
    QVERIFY(m_doc->usedTagValues(m_doc->customField(0)).isEmpty());
    QVERIFY(m_doc->usedTagValues(m_doc->customField(7)).isEmpty());
}

// The order matters: presets come first in their own order, then the used titles that are not
// among them, sorted, and the empty choice last.
void tst_Edits::titleChoices_data()
{
    QTest::addColumn<bool>("presets");
    QTest::addColumn<bool>("used");
    QTest::addColumn<bool>("lowerCase");
    QTest::addColumn<bool>("withEmpty");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("presets") << true << false << false << false << QStringList({ "Mr", "Dr" });
    QTest::newRow("used") << false << true << false << false << QStringList({ "DR", "Dr", "Revd" });
    QTest::newRow("both") << true << true << false << true
                          << QStringList({ "Mr", "Dr", "DR", "Revd", "" });
    // Duplicates are removed before the change to lower case, so Dr and DR both survive and appear
    // as two entries reading dr.
    QTest::newRow("both, lower case")
            << true << true << true << false << QStringList({ "mr", "dr", "dr", "revd" });
}

void tst_Edits::titleChoices()
{
    QFETCH(bool, presets);
    QFETCH(bool, used);
    QFETCH(bool, lowerCase);
    QFETCH(bool, withEmpty);
    QFETCH(QStringList, expected);
    // The presets live in the settings store, which init() makes anew, so they do not carry over
    // to the next row.
    m_settings->store()->setTitles({ MNTitle(QStringLiteral("Mr"), 1, 0, false, 0),
                                     MNTitle(QStringLiteral("Dr"), 0, 0, false, 1) });
    const QList<MNGuest *> &g = m_plan.guests;
    g.at(0)->setTitle(QStringLiteral("Revd"));
    g.at(1)->setTitle(QStringLiteral("DR"));
    g.at(2)->setTitle(QStringLiteral("Dr"));
    // A title of blanks must not turn up as a used one, and the second Revd below must not be
    // listed twice.
    g.at(3)->setTitle(QStringLiteral("  "));
    g.at(4)->setTitle(QStringLiteral("Revd"));

    QCOMPARE(m_doc->titleChoices(presets, used, lowerCase, withEmpty, false), expected);

    const QStringList longest = m_doc->titleChoices(presets, used, lowerCase, withEmpty, true);
    // Asking for the longest first may only change the order, never the number of choices. Where
    // titles are equally long, their order is left open.
    QCOMPARE(longest.size(), expected.size());
    for (int i = 1; i < longest.size(); ++i)
        QVERIFY(longest.at(i - 1).size() >= longest.at(i).size());

    m_settings->store()->setSuffixes({ MNSuffix(QStringLiteral("Jr"), 0) });
    g.at(5)->setSuffix(QStringLiteral("III"));
    // Suffixes follow the same rule as titles: the preset first, then the one in use.
    QCOMPARE(m_doc->suffixChoices(true, true, false, false, false), QStringList({ "Jr", "III" }));
}

// Ids are compared exactly as they stand. "P0 " with a blank at the end differs from "P0", but an
// id of blanks alone fails the check even though no other guest has it. A plan without guests
// passes.
void tst_Edits::guestIdsAreUnique()
{
    QVERIFY(m_doc->guestIdsAreUnique());
    m_plan.guests.at(3)->setId(QStringLiteral("P0 "));
    QVERIFY(m_doc->guestIdsAreUnique());
    m_plan.guests.at(3)->setId(QStringLiteral("P0"));
    QVERIFY(!m_doc->guestIdsAreUnique());
    m_plan.guests.at(3)->setId(QStringLiteral("   "));
    QVERIFY(!m_doc->guestIdsAreUnique());
    QVERIFY(MNDocument().guestIdsAreUnique());
}

// A table is fully locked only when every seat holds a locked guest, so one empty seat or one
// unlocked guest is enough to fail.
void tst_Edits::isTableFullyLocked()
{
    MNTable *rect = m_plan.rectTable;
    MNTable *pair = addEditTable(*m_doc, MNTable::Circular, QStringLiteral("Pair"), 2, 0);
    MNTable *bare = addEditTable(*m_doc, MNTable::Circular, QStringLiteral("Bare"), 0, 0);
    m_doc->seatGuests({ GuestTableSeat { m_plan.guests.at(0), pair, 0 },
                        GuestTableSeat { m_plan.guests.at(1), pair, 1 } },
                      false, false);
    m_doc->setGuestLocked(m_plan.guests.at(0), true, false);
    QVERIFY(!m_doc->isTableFullyLocked(pair));
    m_doc->setGuestLocked(m_plan.guests.at(1), true, false);
    QVERIFY(m_doc->isTableFullyLocked(pair));
    // Gina is locked, but the other seats are empty or Fred's.
    QVERIFY(!m_doc->isTableFullyLocked(rect));
    // A table with no seats has nothing left unlocked and counts as locked, while no table at all
    // does not.
    QVERIFY(m_doc->isTableFullyLocked(bare));
    QVERIFY(!m_doc->isTableFullyLocked(nullptr));
}

// The tally is keyed by a line of text made from the field, the old value and the new one, so the
// same replacement made twice raises one count instead of adding a line.
void tst_Edits::countReplacement()
{
    QMap<QString, int> tally;
    MNDocument::countReplacement(tally, QStringLiteral("Meal"), QStringLiteral("Fish"),
                                 QStringLiteral("Beef"));
    MNDocument::countReplacement(tally, QStringLiteral("Meal"), QStringLiteral("Fish"),
                                 QStringLiteral("Beef"));
    // Long values are shortened for the key: of these 36 characters the first 27 are kept, and the
    // three dots bring the text to 30. An empty new value appears as a pair of quotes.
    const QString longText = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    MNDocument::countReplacement(tally, QStringLiteral("Notes"), longText, QString());
    QCOMPARE(tally.value(QStringLiteral("Meal : 'Fish' -> 'Beef'")), 2);
    QCOMPARE(tally.value(QStringLiteral("Notes : 'abcdefghijklmnopqrstuvwxyz0...' -> ''")), 1);
    QCOMPARE(tally.size(), 2);
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code has to be included after it.
MN_TEST_MAIN(tst_Edits)
#include "tst_edits.moc"
