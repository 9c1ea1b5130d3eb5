/*
 * Checks what happens when one property is set on a list of guests: the data stored, the signals
 * sent, the unsaved mark and the score. The tests work on a small plan that is built anew and
 * marked as saved before each of them, and change it through setGuestsProperty or, by name,
 * setGuestsPropertyByField. Negative ids stand for built-in properties, while ids from 0 up are
 * positions in the document's custom fields. Where the score matters, it is compared with that of
 * a copy rescored from scratch.
 */
#include "mncontact.h"
#include "mndocument.h"
#include "mngradient.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QImage>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <memory>

namespace {

// These numbers have to agree with the ids that setGuestsProperty understands. An id it does not
// know is ignored without an error, so a wrong number here would show up as a change that does not
// happen.
enum Ids {
    TitleId = -1,
    FirstNameId = -2,
    LastNameId = -3,
    DisplayNameId = -4,
    GenderId = -5,
    AgeId = -6,
    NotesId = -9,
    VipId = -10,
    RsvpId = -11,
    GroupId = -12,
    TableId = -13,
    AnonId = -15,
    LockedId = -16,
    PictureId = -17,
    MobileId = -20
};

// The guest has accepted, so the reply does not stand in the way of a seat. Without a group
// argument the guest belongs to none.
MNGuest *addPropertyGuest(MNDocument &doc, bool anonymous, const QString &display,
                          const QString &first, const QString &last, MNGroup *group = nullptr)
{
    return MNPlanBuilder(doc)
            .guest(first, last)
            .anonymous(anonymous)
            .displayName(display)
            .gender(MNGuest::Male)
            .rsvp(MNGuest::RsvpAccepted)
            .group(group)
            .add();
}

// The score that a rescore from scratch gives.
int fullPropertyScore(const MNDocument &doc)
{
    // The rescore runs on a copy, so the document keeps the score it worked out itself and the two
    // can be compared.
    MNDocument copy(doc);
    copy.rescore();
    return copy.score();
}

QString writeImage(const QString &dir, const QString &name, const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    const QString path = dir + QLatin1Char('/') + name;
    // An empty path tells the caller that saving failed, which is checked before the file is used.
    return image.save(path) ? path : QString();
}

} // namespace

class tst_SetProperty : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the locale, so that results do not depend on the machine that runs the tests.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init()
    {
        m_settings = std::make_unique<MNTestSettings>();
        m_doc = std::make_unique<MNDocument>();
        m_plan = buildSmallPlan(*m_doc);
        // Building the plan leaves it unsaved. After this, needsSaving is true only if the test
        // itself changed something.
        markPlanSaved(m_doc.get());
    }
    void cleanup()
    {
        m_doc.reset();
        m_settings.reset();
    }

    void signalsInOrder();
    void nothingChangedEmitsNothing_data();
    void nothingChangedEmitsNothing();
    void displayNameFollowsPattern();
    void namingAnonymousGuests();
    void clearingAnonymity();
    void textsAreSingleLine();
    void scoreEqualsFullRescore_data();
    void scoreEqualsFullRescore();
    void declinedGuestIsUnseated();
    void vipOnlyChangedGuestsListed();
    void customFieldAlwaysChanges();
    void genderCollectsGroupOnce();
    void pictureFromFile();
    void pictureChoices();
    void byField();

private:
    // Declared before the document and reset after it, so the settings outlast the document that
    // uses them.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
    MNPlanFixture m_plan;
};

void tst_SetProperty::signalsInOrder()
{
    QStringList order;
    connect(m_doc.get(), &MNDocument::eventEditGuests, this,
            [&](QList<MNGuest *>) { order << QStringLiteral("guests"); });
    connect(m_doc.get(), &MNDocument::eventEditGroups, this,
            [&](QList<MNGroup *>) { order << QStringLiteral("groups"); });
    // The unsaved mark must already be set when this signal arrives, since a listener may ask for
    // it at once.
    connect(m_doc.get(), &MNDocument::eventModified, this, [&]() {
        order << QStringLiteral("modified");
        QVERIFY(m_doc->needsSaving());
    });

    // A phone number touches no group, yet the groups signal is sent as well, between guests and
    // modified.
    m_doc->setGuestsProperty({ m_plan.guests.at(0) }, MobileId, QStringLiteral("0123"));
    QCOMPARE(order, QStringList({ "guests", "groups", "modified" }));
    QCOMPARE(m_plan.guests.at(0)->contact().mobilePhone(), QStringLiteral("0123"));
}

void tst_SetProperty::nothingChangedEmitsNothing_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QVariant>("value");

    // Built-in properties are compared with what the guest has; Ann's own name and gender are no
    // change.
    QTest::newRow("same first name") << int(FirstNameId) << QVariant(QStringLiteral("Ann"));
    QTest::newRow("same gender") << int(GenderId) << QVariant(int(MNGuest::Female));
    // Ann is not in this group, so the value does differ. Groups and tables are simply not set
    // through this call.
    QTest::newRow("group") << int(GroupId) << QVariant(QStringLiteral("Jones"));
    QTest::newRow("table") << int(TableId) << QVariant(QStringLiteral("Table 2"));
    QTest::newRow("unknown id") << -99 << QVariant(1);
    // An id from 0 up is a position in the custom fields, and the plan has none at 3.
    QTest::newRow("no such custom field") << 3 << QVariant(1);
    // The value -1 says that the picture comes from the file named in a further argument, which is
    // missing here.
    QTest::newRow("picture file without a file") << int(PictureId) << QVariant(-1);
    QTest::newRow("picture choice out of range") << int(PictureId) << QVariant(999);
    // The largest int asks for the picture to be removed, and Ann has none of her own.
    QTest::newRow("no picture to remove")
            << int(PictureId) << QVariant(std::numeric_limits<int>::max());
}

void tst_SetProperty::nothingChangedEmitsNothing()
{
    QFETCH(int, id);
    QFETCH(QVariant, value);

    QSignalSpy modified(m_doc.get(), &MNDocument::eventModified);
    QSignalSpy edited(m_doc.get(), &MNDocument::eventEditGuests);
    m_doc->setGuestsProperty({ m_plan.guests.at(0) }, id, value);
    QCOMPARE(modified.count(), 0);
    QCOMPARE(edited.count(), 0);
    QVERIFY(!m_doc->needsSaving());

    // Nor do guests of another plan, nulls or an empty list.
    MNDocument other;
    // The list is checked guest by guest: one that belongs to another document is passed over like
    // a null pointer, and its name stays "X".
    MNGuest *foreign = addPropertyGuest(other, false, QStringLiteral("X Y"), QStringLiteral("X"),
                                        QStringLiteral("Y"));
    m_doc->setGuestsProperty({ foreign, nullptr }, FirstNameId, QStringLiteral("Zed"));
    m_doc->setGuestsProperty({}, FirstNameId, QStringLiteral("Zed"));
    QCOMPARE(foreign->firstName(), QStringLiteral("X"));
    QCOMPARE(modified.count(), 0);
}

void tst_SetProperty::displayNameFollowsPattern()
{
    MNGuest *ann = m_plan.guests.at(0);
    MNGuest *bob = m_plan.guests.at(1);
    // A display name that does not follow from the first and last name counts as chosen by hand.
    bob->setDisplayName(QStringLiteral("Bobby"));

    // Ann's display name still follows the pattern and is built again with the title. Bob gets the
    // title too, but "Bobby" is kept.
    m_doc->setGuestsProperty({ ann, bob }, TitleId, QStringLiteral("Dr"));
    QCOMPARE(ann->displayName(), QStringLiteral("Dr Ann Smith"));
    QCOMPARE(bob->title(), QStringLiteral("Dr"));
    QCOMPARE(bob->displayName(), QStringLiteral("Bobby"));

    // The display name itself is set as given.
    m_doc->setGuestsProperty({ ann }, DisplayNameId, QStringLiteral("Annie"));
    QCOMPARE(ann->displayName(), QStringLiteral("Annie"));
    // After "Annie" the name no longer follows the pattern, so a new last name leaves it alone.
    m_doc->setGuestsProperty({ ann }, LastNameId, QStringLiteral("Jones"));
    QCOMPARE(ann->displayName(), QStringLiteral("Annie"));
}

void tst_SetProperty::namingAnonymousGuests()
{
    MNGuest *anon = addPropertyGuest(*m_doc, true, QString(), QString(), QString());
    markPlanSaved(m_doc.get());
    QSignalSpy modified(m_doc.get(), &MNDocument::eventModified);

    // Blanks alone are no name once they are trimmed, so the guest stays anonymous and nothing is
    // announced.
    m_doc->setGuestsProperty({ anon }, FirstNameId, QStringLiteral("   "));
    QVERIFY(anon->isAnon());
    QCOMPARE(modified.count(), 0);

    // A real name ends the anonymity in the same step and also fills the empty display name, with
    // one signal for all of it.
    m_doc->setGuestsProperty({ anon }, FirstNameId, QStringLiteral("Zoe"));
    QVERIFY(!anon->isAnon());
    QCOMPARE(anon->firstName(), QStringLiteral("Zoe"));
    QCOMPARE(anon->displayName(), QStringLiteral("Zoe"));
    QCOMPARE(modified.count(), 1);
}

void tst_SetProperty::clearingAnonymity()
{
    MNGuest *anon =
            addPropertyGuest(*m_doc, true, QStringLiteral("Guest of Smith"), QString(), QString());
    // A guest who is no longer anonymous needs names, so empty ones become "unnamed". The display
    // name was already set and is kept.
    m_doc->setGuestsProperty({ anon }, AnonId, false);
    QVERIFY(!anon->isAnon());
    QCOMPARE(anon->firstName(), QStringLiteral("unnamed"));
    QCOMPARE(anon->lastName(), QStringLiteral("unnamed"));
    QCOMPARE(anon->displayName(), QStringLiteral("Guest of Smith"));

    MNGuest *ann = m_plan.guests.at(0);
    // The other way round the names are wiped. Clearing the mark again would give "unnamed", not
    // Ann Smith.
    m_doc->setGuestsProperty({ ann }, AnonId, true);
    QVERIFY(ann->isAnon());
    QVERIFY(ann->firstName().isEmpty());
    QVERIFY(ann->lastName().isEmpty());
}

void tst_SetProperty::textsAreSingleLine()
{
    MNGuest *ann = m_plan.guests.at(0);
    m_doc->setGuestsProperty({ ann }, FirstNameId, QStringLiteral(" Ann\nMarie "));
    QCOMPARE(ann->firstName(), QStringLiteral("Ann Marie"));
    // Notes are the exception: they may have several lines and keep their breaks.
    m_doc->setGuestsProperty({ ann }, NotesId, QStringLiteral("line 1\nline 2"));
    QCOMPARE(ann->notes(), QStringLiteral("line 1\nline 2"));
}

void tst_SetProperty::scoreEqualsFullRescore_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("guest");
    QTest::addColumn<QVariant>("value");

    // Bob sits between Ann and Carl; Dora is unseated for these cases.
    QTest::newRow("gender") << int(GenderId) << 1 << QVariant(int(MNGuest::Female));
    QTest::newRow("vip") << int(VipId) << 2 << QVariant(true);
    QTest::newRow("locking an unseated guest") << int(LockedId) << 3 << QVariant(true);
    // Hugo (7) starts out with a reply that keeps him off the seats. Accepting adds him to those
    // who could have one, which changes the score without any move.
    QTest::newRow("an unseated guest may now have a seat")
            << int(RsvpId) << 7 << QVariant(int(MNGuest::RsvpAccepted));
    QTest::newRow("an unseated guest may no longer have a seat")
            << int(RsvpId) << 3 << QVariant(int(MNGuest::RsvpDeclined));
    QTest::newRow("a seated guest may no longer have a seat")
            << int(RsvpId) << 2 << QVariant(int(MNGuest::RsvpCancelled));
    // Id 0 is the Vegan field. Bob is given Yes in the test, so Yes for Ann, his neighbour, brings
    // the NextTo level into play.
    QTest::newRow("custom field with proximities") << 0 << 0 << QVariant(true);
}

void tst_SetProperty::scoreEqualsFullRescore()
{
    QFETCH(int, id);
    QFETCH(int, guest);
    QFETCH(QVariant, value);

    MNCustomGuestField vegan(MNGuestProperty::YesNo, QStringLiteral("Vegan"), {}, false, QString(),
                             1.0, 0);
    vegan.setAffinity(1, 1, MNGuest::NextTo);
    m_doc->setCustomFields({ vegan }, {}, false);
    m_doc->setGuestsProperty({ m_plan.guests.at(1) }, 0, true);
    // Dora is taken off her seat without a rescore or signals; the full rescore below takes in the
    // whole setup at once.
    m_doc->unassignGuest(m_plan.guests.at(3), false, false);
    m_doc->rescore();
    const int before = m_doc->score();

    m_doc->setGuestsProperty({ m_plan.guests.at(guest) }, id, value);
    // Without this the next check could pass for a property that leaves the score alone and would
    // prove nothing.
    QVERIFY(m_doc->score() != before);
    QCOMPARE(m_doc->score(), fullPropertyScore(*m_doc));
}

void tst_SetProperty::declinedGuestIsUnseated()
{
    // With this setting a guest who has declined may not keep a seat.
    m_settings->store()->setAssignmentRsvpAllow(2);
    MNGuest *gina = m_plan.guests.at(6);
    QVERIFY(gina->isLocked());
    m_doc->rescore();
    QSignalSpy seats(m_doc.get(), &MNDocument::eventEditSeats);
    QSignalSpy score(m_doc.get(), &MNDocument::eventScoreChange);

    // Gina is seated and locked. The lock does not hold her in place: declining lifts it and frees
    // the seat.
    m_doc->setGuestsProperty({ gina }, RsvpId, int(MNGuest::RsvpDeclined));
    QCOMPARE(gina->rsvp(), int(MNGuest::RsvpDeclined));
    QVERIFY(!gina->isLocked());
    QVERIFY(!m_doc->findGuest(gina));
    QCOMPARE(seats.count(), 1);
    // The new reply and the lost seat lead to a single score signal, not one for each.
    QCOMPARE(score.count(), 1);
    QCOMPARE(m_doc->score(), fullPropertyScore(*m_doc));
}

void tst_SetProperty::vipOnlyChangedGuestsListed()
{
    MNGuest *fred = m_plan.guests.at(5);
    MNGuest *ann = m_plan.guests.at(0);
    QVERIFY(fred->isVip());
    QSignalSpy edited(m_doc.get(), &MNDocument::eventEditGuests);
    QSignalSpy score(m_doc.get(), &MNDocument::eventScoreChange);

    // Fred is a VIP already. He is in the request, but the signal lists only guests whose value
    // changed.
    m_doc->setGuestsProperty({ fred, ann }, VipId, true);
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).value<QList<MNGuest *>>(), QList<MNGuest *> { ann });
    QCOMPARE(score.count(), 1);
}

void tst_SetProperty::customFieldAlwaysChanges()
{
    m_doc->setCustomFields({ MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Note"), {},
                                                QString(), QString(), 1.0, 0) },
                           {}, false);
    const QList<MNGuest *> two { m_plan.guests.at(0), m_plan.guests.at(1) };
    // Text fields are made single-line before they are stored, so "a\nb" is kept as "a b".
    m_doc->setGuestsProperty(two, 0, QStringLiteral("a\nb"));
    QCOMPARE(m_plan.guests.at(0)->customValue(m_doc->customField(0)).toString(),
             QStringLiteral("a b"));

    QSignalSpy edited(m_doc.get(), &MNDocument::eventEditGuests);
    QSignalSpy modified(m_doc.get(), &MNDocument::eventModified);
    QSignalSpy score(m_doc.get(), &MNDocument::eventScoreChange);
    // Exactly the text both guests already have. Unlike built-in properties, custom values are not
    // compared first, so both are listed and a score signal follows.
    m_doc->setGuestsProperty(two, 0, QStringLiteral("a b"));
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).value<QList<MNGuest *>>(), two);
    QCOMPARE(modified.count(), 1);
    QCOMPARE(score.count(), 1);
}

void tst_SetProperty::genderCollectsGroupOnce()
{
    QSignalSpy groups(m_doc.get(), &MNDocument::eventEditGroups);
    // Ann and Bob are both in the Smith group, which must appear in the list once.
    m_doc->setGuestsProperty({ m_plan.guests.at(0), m_plan.guests.at(1), m_plan.guests.at(6) },
                             GenderId, int(MNGuest::Male));
    QCOMPARE(groups.count(), 1);
    QCOMPARE(groups.at(0).at(0).value<QList<MNGroup *>>(),
             QList<MNGroup *> { m_plan.groups.at(0) });

    // Other properties collect no groups.
    m_doc->setGuestsProperty({ m_plan.guests.at(0) }, TitleId, QStringLiteral("Mx"));
    // The groups signal is sent here too, but with an empty list, so listeners have to cope with
    // one.
    QCOMPARE(groups.count(), 2);
    QVERIFY(groups.at(1).at(0).value<QList<MNGroup *>>().isEmpty());
}

void tst_SetProperty::pictureFromFile()
{
    QTemporaryDir dir;
    const QString big =
            writeImage(dir.path(), QStringLiteral("portrait.png"), QSize(300, 600), Qt::red);
    QVERIFY(!big.isEmpty());
    const QList<MNGuest *> three { m_plan.guests.at(0), m_plan.guests.at(1), m_plan.guests.at(2) };
    // Compared by difference below, so the test does not depend on how many pictures the plan
    // brings along.
    const int stored = int(m_doc->guestPictures().size());

    m_doc->setGuestsProperty(three, PictureId, -1, big);
    QCOMPARE(m_doc->guestPictures().size(), stored + 1);
    MNPixmap *picture = m_doc->guestPictures().constLast();
    // The picture is scaled down with its proportions kept: 600 becomes 128, and 300 becomes 300 *
    // 128 / 600 = 64.
    QCOMPARE(picture->size(), QSize(64, 128));
    // The name is that of the file, without its folder and ending.
    QCOMPARE(picture->name(), QStringLiteral("portrait"));
    // The document holds one picture and all three guests point to it.
    for (MNGuest *guest : three)
        QCOMPARE(guest->picture(), picture);

    // The same picture again is stored once; a file that is no image changes nothing.
    m_doc->setGuestsProperty({ m_plan.guests.at(3) }, PictureId, -1, big);
    QCOMPARE(m_doc->guestPictures().size(), stored + 1);
    QCOMPARE(m_plan.guests.at(3)->picture(), picture);
    QSignalSpy modified(m_doc.get(), &MNDocument::eventModified);
    m_doc->setGuestsProperty(three, PictureId, -1, dir.path() + QStringLiteral("/missing.png"));
    QCOMPARE(modified.count(), 0);

    // Removing takes the own pictures away.
    m_doc->setGuestsProperty(three, PictureId, std::numeric_limits<int>::max());
    QCOMPARE(m_plan.guests.at(0)->picture(), nullptr);
    // One signal for the three guests together; the missing file before it added none.
    QCOMPARE(modified.count(), 1);
}

void tst_SetProperty::pictureChoices()
{
    QPixmap blue(20, 20);
    blue.fill(Qt::blue);
    // The document keeps its own picture and returns a pointer to it, which is what guests refer
    // to.
    MNPixmap *stored = m_doc->addGuestPicture(MNPixmap(blue, QStringLiteral("blue"), QString()));
    MNGuest *ann = m_plan.guests.at(0);

    // The stored picture is choice 0.
    m_doc->setGuestsProperty({ ann }, PictureId, 0);
    QCOMPARE(ann->picture(), stored);

    // Choosing the default picture of her own gender and age removes hers.
    const QList<MNPixmap> choices = m_doc->guestImageChoices(true);
    int own = -1;
    int other = -1;
    // A choice is given by its position in this list, so the default pictures are found by
    // comparing them and not by fixed numbers.
    for (int i = 0; i < choices.size(); ++i) {
        if (pixmapsMatch(choices.at(i), ann->genderAgePicture(), false))
            own = i;
        else if (pixmapsMatch(choices.at(i), MNGuest::defaultPicture(MNGuest::Male, MNGuest::Adult),
                              false))
            other = i;
    }
    // Position 0 holds the blue picture and -1 means not found, so both numbers must be above 0.
    QVERIFY(own > 0 && other > 0);
    // A guest without a picture shows the default for gender and age anyway, so choosing that one
    // stores nothing.
    m_doc->setGuestsProperty({ ann }, PictureId, own);
    QCOMPARE(ann->picture(), nullptr);

    // Another default picture is stored as a picture of her own.
    const int before = int(m_doc->guestPictures().size());
    // The adult male picture is not what Ann would show by default, so it has to be stored and
    // linked to her.
    m_doc->setGuestsProperty({ ann }, PictureId, other);
    QVERIFY(ann->picture());
    QCOMPARE(m_doc->guestPictures().size(), before + 1);
    QVERIFY(pixmapsMatch(*ann->picture(), choices.at(other), false));
}

void tst_SetProperty::byField()
{
    // Two fields with the same name, told apart only by their slots 0 and 1.
    m_doc->setCustomFields({ MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Note"), {},
                                                QString(), QString(), 1.0, 0),
                             MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Note"), {},
                                                QString(), QString(), 1.0, 1) },
                           {}, false);
    MNGuest *ann = m_plan.guests.at(0);

    // Of two fields with the name, the last one.
    m_doc->setGuestsPropertyByField({ ann }, MNGuestProperty(QStringLiteral("Note"), 0, 1),
                                    QStringLiteral("hi"));
    QCOMPARE(ann->customValue(m_doc->customField(1)).toString(), QStringLiteral("hi"));
    QVERIFY(ann->customValue(m_doc->customField(0)).toString().isEmpty());

    QSignalSpy modified(m_doc.get(), &MNDocument::eventModified);
    // The name is matched with its case: "note" finds no field, and the call changes nothing.
    m_doc->setGuestsPropertyByField({ ann }, MNGuestProperty(QStringLiteral("note"), 0, 1),
                                    QStringLiteral("x"));
    QCOMPARE(modified.count(), 0);

    // Built-in properties go by their id.
    m_doc->setGuestsPropertyByField({ ann }, MNGuestProperty(QStringLiteral("Age"), AgeId, 4),
                                    int(MNGuest::Child));
    QCOMPARE(ann->age(), int(MNGuest::Child));
    QCOMPARE(modified.count(), 1);
}

MN_TEST_MAIN(tst_SetProperty)
#include "tst_setproperty.moc"
