// Suggested guests for a seat: trials on a copy, gains, tags, order, the cut
// to five, the placeholders and the RSVP rule.
#include "mnassigntestplan.h"
#include "mnseatsuggestions.h"
#include "mntestsupport.h"
#include "mntestmain.h"

#include <QTest>

namespace {

// The total score after seating the guest on the seat of a fresh copy.
int scoreWithGuestOnSeat(const MNDocument &doc, int guestIndex, int tableIndex, int seat)
{
    // The guest and the table are looked up again in the copy by index, because pointers taken
    // from doc would name objects of the original plan. The copy is rescored before its total is
    // read, so the result includes the new seating.
    MNDocument copy(doc);
    copy.assignGuest(copy.guestAt(guestIndex), copy.tableAt(tableIndex), seat, false, false);
    copy.rescore();
    return copy.totalScore();
}

} // namespace

// Qt Test runs the private slots one by one, and sortAndCut_data() feeds sortAndCut(). The plan
// tests each build their own MNDocument, so no seating or score carries over from one to the next.
class TestSuggestions : public QObject
{
    Q_OBJECT
private slots:
    void gainsAreRealAndOrdered();
    void rsvpBarredGuestsAreNotTried();
    void taggedEntries();
    void noSuggestions();
    void sortAndCut_data();
    void sortAndCut();
    void planIsUnchanged();

private:
    MNTestSettings m_settings;
};

// Seat 1 lies beside A on seat 0, so wishes about A decide the gains. Each listed gain is checked
// against a trial done independently by scoreWithGuestOnSeat().
void TestSuggestions::gainsAreRealAndOrdered()
{
    MNDocument doc;
    MNTable *table = addRoundTable(doc, 4, QPointF(500, 500));
    addRoundTable(doc, 4, QPointF(3000, 3000));
    // One character stands for one seat: A sits on seat 0 and the dashes leave seats 1 to 3 empty.
    seatLayout(doc, table, QStringLiteral("A---"));
    MNGuest *a = guestNamed(doc, QStringLiteral("A"));
    // Seven unseated guests: more improvers than the list shows.
    const QStringList names = { "B", "C", "D", "E", "F", "G", "H" };
    for (const QString &name : names)
        addNamedGuest(doc, name);
    // Three different wishes about A spread the gains. B, wished right next to A, has to come out
    // on top.
    doc.setProximity(a, guestNamed(doc, "B"), MNGuest::NextTo, false, false);
    doc.setProximity(a, guestNamed(doc, "C"), MNGuest::NearTo, false, false);
    doc.setProximity(a, guestNamed(doc, "D"), MNGuest::NotNearTo, false, false);
    // The total must be up to date here, since it is the baseline the gains below are subtracted
    // from.
    doc.rescore();

    const QList<MNSeatSuggestion> entries = seatSuggestions(doc, table, 1, -1);
    // Seven guests are free, so a list of five shows that the cut took place.
    QCOMPARE(entries.size(), 5);
    QCOMPARE(entries.first().guestIndex, doc.guestIndex(guestNamed(doc, "B")));
    for (int i = 0; i < entries.size(); ++i) {
        const MNSeatSuggestion &entry = entries.at(i);
        QVERIFY(entry.gain > 0);
        QVERIFY(entry.guestIndex != doc.guestIndex(a));
        // Table 0 is the one added first, and seat 1 is the seat asked about above.
        QCOMPARE(entry.gain, scoreWithGuestOnSeat(doc, entry.guestIndex, 0, 1) - doc.totalScore());
        QCOMPARE(entry.text,
                 QStringLiteral("%1 (+%2)")
                         .arg(doc.guestAt(entry.guestIndex)->name())
                         .arg(entry.gain));
        if (i > 0) {
            const MNSeatSuggestion &before = entries.at(i - 1);
            // Equal gains fall back on the text, which then differs in the name alone. The strict
            // comparison also rejects the same entry listed twice.
            QVERIFY(before.gain > entry.gain
                    || (before.gain == entry.gain && before.text < entry.text));
        }
    }
}

void TestSuggestions::rsvpBarredGuestsAreNotTried()
{
    MNDocument doc;
    MNTable *table = addRoundTable(doc, 4, QPointF(500, 500));
    seatLayout(doc, table, QStringLiteral("A---"));
    MNGuest *declined = addNamedGuest(doc, QStringLiteral("D"), false, MNGuest::RsvpDeclined);
    MNGuest *cancelled = addNamedGuest(doc, QStringLiteral("C"), false, MNGuest::RsvpCancelled);
    // Wished next to A, either would raise the score if it could sit.
    doc.setProximity(guestNamed(doc, "A"), declined, MNGuest::NextTo, false, false);
    doc.setProximity(guestNamed(doc, "A"), cancelled, MNGuest::NextTo, false, false);
    doc.rescore();
    // This guards the premise: seating the declined guest really would raise the score. Without
    // it, an empty list could simply mean that nobody improves the plan.
    QVERIFY(scoreWithGuestOnSeat(doc, doc.guestIndex(declined), 0, 1) > doc.totalScore());

    const QList<MNSeatSuggestion> entries = seatSuggestions(doc, table, 1, -1);
    // When nobody qualifies the list still holds one entry, a placeholder whose guest index is -1,
    // so callers must not look up a guest from it.
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().text, QStringLiteral("<No suggestions>"));
    QCOMPARE(entries.first().guestIndex, -1);
}

void TestSuggestions::taggedEntries()
{
    // Both B and C are wished next to A but sit together at a distant table, where they are wished
    // apart. Moving either one therefore gains, and F covers the case of a guest without a seat.
    MNDocument doc;
    MNTable *table = addRoundTable(doc, 4, QPointF(500, 500));
    MNTable *far = addRoundTable(doc, 2, QPointF(4000, 4000));
    seatLayout(doc, table, QStringLiteral("A---"));
    seatLayout(doc, far, QStringLiteral("BC"));
    MNGuest *a = guestNamed(doc, "A");
    MNGuest *b = guestNamed(doc, "B");
    MNGuest *c = guestNamed(doc, "C");
    b->setLocked(true);
    MNGuest *free = addNamedGuest(doc, QStringLiteral("F"));
    doc.setProximity(a, b, MNGuest::NextTo, false, false);
    doc.setProximity(a, c, MNGuest::NextTo, false, false);
    doc.setProximity(b, c, MNGuest::NotNearTo, false, false);
    doc.rescore();

    const QList<MNSeatSuggestion> entries = seatSuggestions(doc, table, 1, -1);
    QStringList texts;
    for (const MNSeatSuggestion &entry : entries)
        texts << entry.text;
    // Finds the guest's entry by index and compares its whole text, gain included, so a wrong or
    // extra tag fails. A guest who is not listed gives false.
    const auto hasEntry = [&](const MNGuest *guest, const QString &tags) {
        for (const MNSeatSuggestion &entry : entries) {
            if (entry.guestIndex == doc.guestIndex(guest))
                return entry.text
                        == QStringLiteral("%1 (+%2)%3")
                                   .arg(guest->name())
                                   .arg(entry.gain)
                                   .arg(tags);
        }
        return false;
    };
    // The joined texts are printed on failure, to show what the list held instead.
    QVERIFY2(hasEntry(b, QStringLiteral(" [assigned/locked]")), qPrintable(texts.join('|')));
    QVERIFY2(hasEntry(c, QStringLiteral(" [assigned]")), qPrintable(texts.join('|')));
    QVERIFY2(hasEntry(free, QString()), qPrintable(texts.join('|')));
}

void TestSuggestions::noSuggestions()
{
    // A and B are wished apart and already sit at distant tables, so bringing B to seat 1 cannot
    // raise the score.
    MNDocument doc;
    MNTable *table = addRoundTable(doc, 4, QPointF(500, 500));
    MNTable *far = addRoundTable(doc, 4, QPointF(4000, 4000));
    seatLayout(doc, table, QStringLiteral("A---"));
    seatLayout(doc, far, QStringLiteral("B---"));
    doc.setProximity(guestNamed(doc, "A"), guestNamed(doc, "B"), MNGuest::NotNearTo, false, false);
    doc.rescore();
    const QList<MNSeatSuggestion> entries = seatSuggestions(doc, table, 1, -1);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().text, QStringLiteral("<No suggestions>"));
    QCOMPARE(entries.first().gain, 0);

    // A seat the table does not have suggests nobody either.
    QCOMPARE(seatSuggestions(doc, table, 9, -1).first().text, QStringLiteral("<No suggestions>"));
    // This second placeholder also carries guest index -1, so the index alone does not tell the
    // two apart.
    QCOMPARE(selectSingleSeatSuggestion().text, QStringLiteral("<Select a single seat>"));
    QCOMPARE(selectSingleSeatSuggestion().guestIndex, -1);
}

void TestSuggestions::sortAndCut_data()
{
    // The texts and gains are parallel lists: gains 1, 3, 2 for a, b, c must come out as b, c, a.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("gains");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("by gain") << QStringList { "a", "b", "c" } << QList<int> { 1, 3, 2 }
                             << QStringList { "b", "c", "a" };
    // The order goes by character code, not by dictionary: "A" is 65, "B" is 66 and "b" is 98.
    QTest::newRow("equal gains by text, capitals first")
            << QStringList { "bob", "Bob", "Amy" } << QList<int> { 4, 4, 4 }
            << QStringList { "Amy", "Bob", "bob" };
    QTest::newRow("six cut to five")
            << QStringList { "a", "b", "c", "d", "e", "f" } << QList<int> { 6, 5, 4, 3, 2, 1 }
            << QStringList { "a", "b", "c", "d", "e" };
}

void TestSuggestions::sortAndCut()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, gains);
    QFETCH(QStringList, expected);
    QList<MNSeatSuggestion> entries;
    // The position serves as the guest index, which the comparison below leaves out.
    for (int i = 0; i < texts.size(); ++i)
        entries << MNSeatSuggestion { texts.at(i), gains.at(i), i };
    sortAndCutSuggestions(entries);
    QStringList result;
    for (const MNSeatSuggestion &entry : entries)
        result << entry.text;
    QCOMPARE(result, expected);
}

void TestSuggestions::planIsUnchanged()
{
    // The result of seatSuggestions() is dropped on purpose: what counts is that its trials leave
    // the seats and the score of the real plan as they were. A's wish for D at the other table
    // gives those trials something to move.
    MNDocument doc;
    MNTable *table = addRoundTable(doc, 4, QPointF(500, 500));
    MNTable *other = addRoundTable(doc, 4, QPointF(1000, 500));
    seatLayout(doc, table, QStringLiteral("AB--"));
    seatLayout(doc, other, QStringLiteral("CD--"));
    addNamedGuest(doc, QStringLiteral("E"));
    doc.setProximity(guestNamed(doc, "A"), guestNamed(doc, "D"), MNGuest::NextTo, false, false);
    doc.rescore();
    const int score = doc.totalScore();
    seatSuggestions(doc, table, 1, -1);
    QCOMPARE(layoutOf(table), QStringLiteral("AB--"));
    QCOMPARE(layoutOf(other), QStringLiteral("CD--"));
    QCOMPARE(doc.totalScore(), score);
}

// The class with Q_OBJECT is declared in this source file, so the generated moc code has to be
// included after it.
MN_TEST_GUILESS_MAIN(TestSuggestions)
#include "tst_suggestions.moc"
