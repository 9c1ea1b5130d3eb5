// Whether two plans hold the same content decides undo steps and the plan's
// mark, so it must agree with the plan writer: different exactly when the
// writer writes the two plans differently. Every value and element of
// written plans is changed one at a time, read back and written again.
#include "mnplanreader.h"
#include "mnplanwriter.h"

#include "mndocument.h"
#include "mngradient.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mntable.h"
#include "mnplanfixture.h"
#include "mnplangenerator.h"
#include "mntestsupport.h"
#include "mnviewsettings.h"
#include "mntestmain.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

// Goes into each text as the saved-by value, so two texts cannot differ through who saved or when.
const QString ContentSavedBy = QStringLiteral("Tester, Mensaro, Linux, Sat Dec 13 2026");

// What says who wrote the file and which file it is, not what the plan holds.
bool isHeaderOnly(const QString &tag)
{
    // mutationsOf asks this only for direct children of the top element, so an element deeper down
    // that shares one of these names is still changed.
    return tag == QLatin1String("version") || tag == QLatin1String("doc_id")
            || tag == QLatin1String("last_saved_by") || tag == QLatin1String("muid");
}

// The selections are sets: their entries in one order, each once.
QByteArray selectionsAsSets(const QByteArray &text)
{
    // Works on whole lines: a selection is found only if its start and end tags stand alone on
    // lines indented by two spaces, and each line between them counts as one entry. A text without
    // the selection comes back unchanged.
    QList<QByteArray> lines = text.split('\n');
    for (const QByteArray tag : { QByteArray("guest_selection_filter"),
                                  QByteArray("group_selection_filter") }) {
        // Looked up afresh for each tag, because dropping duplicates from the first selection
        // moves the lines after it.
        const qsizetype open = lines.indexOf("  <" + tag + ">");
        const qsizetype close = lines.indexOf("  </" + tag + ">");
        if (open < 0 || close < open)
            continue;
        QList<QByteArray> entries = lines.mid(open + 1, close - open - 1);
        // Sorting first is what lets unique drop repeats, as it only removes equal neighbours:
        // entries b, a, b become a, b.
        std::sort(entries.begin(), entries.end());
        entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
        lines = lines.mid(0, open + 1) + entries + lines.mid(close);
    }
    return lines.join('\n');
}

// The plan's text as a save writes it, with the same view state for every
// plan so that only the content tells them apart; lists kept as sets in one
// order.
QByteArray contentText(MNDocument &doc)
{
    return selectionsAsSets(planFileText(doc, MNViewSettings(), ContentSavedBy));
}

// Writes the text to a file and lets the plan reader load it, since the reader takes a path. Each
// call overwrites the same plan.mn in the folder. Returns null when the file cannot be written in
// full or the reader refuses the text; the caller decides whether that is a failure.
std::unique_ptr<MNDocument> readText(const QByteArray &text, const QString &folder)
{
    const QString path = folder + QStringLiteral("/plan.mn");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        return nullptr;
    // Closed before reading, so that buffered bytes have reached the file.
    file.close();
    auto doc = std::make_unique<MNDocument>();
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;
    if (readPlanFile(*doc, path, vs, differentVersion, alignment) != PlanReadOk)
        return nullptr;
    return doc;
}

// Another value of the same kind: a number one up (a flag turned over), the
// first number of a list one up, a text with a letter more.
QString otherValue(const QString &encoded)
{
    // Decoded first, so that an encoded comma still splits a list and an encoded number is still
    // recognised.
    const QString value = QUrl::fromPercentEncoding(encoded.toUtf8());
    // A whole number goes 0 to 1, 1 to 0, 255 to 254 and otherwise one up, so 5 gives 6; the first
    // pair turns flags over and 255 stays within a byte. A fraction gains a half, so 2.5 gives 3.
    // For other text ok is false and the text comes back as it was.
    const auto bumped = [](const QString &number, bool *ok) {
        const int n = number.toInt(ok);
        if (*ok)
            return QString::number(n == 0 ? 1 : n == 1 ? 0 : n == 255 ? 254 : n + 1);
        const double d = number.toDouble(ok);
        return *ok ? QString::number(d + 0.5) : number;
    };
    bool ok = false;
    QString changed = bumped(value, &ok);
    if (!ok) {
        // Reached only when the value as a whole is no number. The first numeric part is changed
        // and the loop stops: 10,20,3 gives 11,20,3.
        QStringList parts = value.split(QLatin1Char(','));
        for (QString &part : parts) {
            const QString next = bumped(part, &ok);
            if (ok) {
                part = next;
                break;
            }
        }
        // After the loop ok tells whether a part was changed. If none was, the value gets a Z, so
        // abc gives abcZ and an empty value gives Z.
        changed = ok && parts.size() > 1 ? parts.join(QLatin1Char(',')) : value + QLatin1Char('Z');
    }
    // Encoded again, so quotes or angle brackets in the value cannot end the attribute or the tag.
    return QString::fromLatin1(QUrl::toPercentEncoding(changed));
}

// A real, decodable picture for attributes that hold one as hex digits; adding a letter to those
// digits would spoil the data instead of giving another picture.
QByteArray pngHex(const QColor &colour)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toHex();
}

// One changed plan: the complete text, and a label for the failure message such as
// root[0]/x[2]@name, or the path followed by what was done to the element.
struct ContentMutation
{
    QString where;
    QByteArray text;
};

// One element of the written text: the writer puts each on lines of its own.
struct WrittenElement
{
    // The tags from the top element down, each with its index among siblings of the same tag,
    // counted from 0: root[0]/x[0]/y[2] is the third y in the first x.
    QString path;
    QByteArray tag;
    // Zero-based index into the list of lines; first and last are both part of the element.
    int first = 0;
    // The line of its end tag (the first line for an empty element).
    int last = 0;
};

// A line scanner rather than an XML parser. It relies on a line holding at most one tag: an
// element with its start tag, text and end tag on one line would be taken as still open. Elements
// are listed in the order of their start tags, so a parent comes before its children, which
// mutationsOf relies on.
QList<WrittenElement> writtenElements(const QList<QByteArray> &lines)
{
    QList<WrittenElement> elements;
    struct Open
    {
        // An index rather than a pointer, because the list of elements grows while its parents are
        // still open.
        int element;
        QHash<QByteArray, int> childCounts;
    };
    // The bottom entry stands for the document itself. It is never removed, so there is always a
    // last entry to count children in.
    QList<Open> open { Open { -1, {} } };
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (!line.startsWith('<') || line.startsWith("<!") || line.startsWith("<?"))
            continue;
        if (line.startsWith("</")) {
            if (open.size() > 1) {
                elements[open.last().element].last = i;
                open.removeLast();
            }
            continue;
        }
        // The tag name ends at a space, a closing bracket or a slash, so a start tag with
        // attributes and an empty element without any both give the bare name.
        qsizetype end = 1;
        while (end < line.size() && line.at(end) != ' ' && line.at(end) != '>'
               && line.at(end) != '/')
            ++end;
        WrittenElement element;
        element.tag = line.mid(1, end - 1);
        // Counted per parent and per tag; the old count is the index, so the first child of a kind
        // gets 0.
        const int index = open.last().childCounts[element.tag]++;
        const QString parentPath =
                open.last().element < 0 ? QString() : elements.at(open.last().element).path + '/';
        element.path = parentPath + QStringLiteral("%1[%2]").arg(QString::fromLatin1(element.tag)).arg(index);
        element.first = element.last = i;
        elements.append(element);
        // An element that closes itself has no children and no end tag line, so it must not become
        // the parent of what follows.
        if (!line.endsWith("/>"))
            open.append(Open { int(elements.size() - 1), {} });
    }
    return elements;
}

// Of many siblings of one kind, the first two and the last stand for all.
bool standsForItsKind(const QList<WrittenElement> &elements, int at)
{
    // Keeps the number of changes down, as each costs a full read and write of the plan. Among 120
    // siblings, indexes 0, 1 and 119 are kept. Only the element's own index counts, not its
    // parent's: the first child of a skipped element is still changed.
    const WrittenElement &element = elements.at(at);
    const QString parent = element.path.section(QLatin1Char('/'), 0, -2);
    // Takes the number out of the last brackets: for root[0]/x[12] the part after the last bracket
    // is 12], and without its final character 12.
    const int index = element.path.section(QLatin1Char('['), -1).chopped(1).toInt();
    if (index < 2)
        return true;
    for (int i = at + 1; i < elements.size(); ++i) {
        const WrittenElement &next = elements.at(i);
        if (next.tag == element.tag && next.path.section(QLatin1Char('/'), 0, -2) == parent)
            return false;
    }
    return true;
}

// The exact reverse of splitting at line ends. The final line end is cut off again, because a text
// that ended in one already has an empty last line.
QByteArray joined(const QList<QByteArray> &lines)
{
    QByteArray text;
    for (const QByteArray &line : lines)
        text += line + '\n';
    text.chop(1);
    return text;
}

// Every value changed, every element taken out and every element swapped
// with the next one of its kind, one at a time, the rest of the text kept
// byte for byte.
QList<ContentMutation> mutationsOf(const QByteArray &text)
{
    QList<ContentMutation> mutations;
    const QList<QByteArray> lines = text.split('\n');
    const QList<WrittenElement> elements = writtenElements(lines);
    const QByteArray otherPicture = pngHex(QColor(1, 2, 3));
    // Works on the raw line: a space, a name and a quoted value. Group 2 is the value without its
    // quotes, and its offsets are used to put the new value in.
    static const QRegularExpression attribute(QStringLiteral(" ([A-Za-z_0-9]+)=\"([^\"]*)\""));
    for (int e = 0; e < elements.size(); ++e) {
        const WrittenElement &element = elements.at(e);
        // One slash in the path means a direct child of the top element.
        if (element.path.count(QLatin1Char('/')) == 1 && isHeaderOnly(QString::fromLatin1(element.tag)))
            continue;
        // The top element is neither changed nor taken out, but its children are still visited, as
        // they have entries of their own.
        if (element.tag == "root" || !standsForItsKind(elements, e))
            continue;
        const QString line = QString::fromUtf8(lines.at(element.first));
        for (auto it = attribute.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString name = match.captured(1);
            const QString value = name == QLatin1String("data")
                    ? QString::fromLatin1(otherPicture)
                    : otherValue(match.captured(2));
            // Starts from the untouched lines each time, so one text carries one change and the
            // offsets of later matches stay right.
            QList<QByteArray> changed = lines;
            changed[element.first] = (line.left(match.capturedStart(2)) + value
                                      + line.mid(match.capturedEnd(2)))
                                             .toUtf8();
            mutations.append({ element.path + QLatin1Char('@') + name, joined(changed) });
        }
        QList<QByteArray> without = lines;
        without.remove(element.first, element.last - element.first + 1);
        mutations.append({ element.path + QStringLiteral(" taken out"), joined(without) });
        // The next element of its kind, right after it.
        if (e + 1 < elements.size()) {
            // Elements inside this one start before its last line and are passed over. What is
            // found may be a sibling or, after a last child, something outside the parent; the
            // check for the directly following line rules the latter out, since the parent's end
            // tag lies between.
            const auto next = std::find_if(elements.cbegin() + e + 1, elements.cend(),
                                           [&](const WrittenElement &n) { return n.first > element.last; });
            if (next != elements.cend() && next->tag == element.tag && next->first == element.last + 1) {
                QList<QByteArray> swapped = lines.mid(0, element.first);
                swapped += lines.mid(next->first, next->last - next->first + 1);
                swapped += lines.mid(element.first, element.last - element.first + 1);
                swapped += lines.mid(next->last + 1);
                mutations.append({ element.path + QStringLiteral(" after the next"), joined(swapped) });
            }
        }
    }
    return mutations;
}

// One name stands for a plan built in memory; names starting with samples/ are looked up in the
// samples folder with those eight characters cut off, and others in the test data. Returns null if
// the reader does not accept the file.
std::unique_ptr<MNDocument> fixturePlan(const QString &name)
{
    auto doc = std::make_unique<MNDocument>();
    if (name == QLatin1String("every kind")) {
        buildFullPlan(*doc);
        return doc;
    }
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;
    const QString path = name.startsWith(QLatin1String("samples/"))
            ? QStringLiteral(MN_SAMPLES_DIR "/") + name.mid(8)
            : testDataPath(name);
    if (readPlanFile(*doc, path, vs, differentVersion, alignment) != PlanReadOk)
        return nullptr;
    return doc;
}

} // namespace

// Qt Test runs the private slots, and each slot ending in _data supplies the rows for the slot of
// the same name. The class is declared in a source file, so the moc output has to be included at
// the end.
class tst_SameContent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void agreesWithTheWriter_data();
    void agreesWithTheWriter();
    void copyChangedAgreesWithTheWriter_data();
    void copyChangedAgreesWithTheWriter();
    void largeCopyAgreesWithTheWriter_data();
    void largeCopyAgreesWithTheWriter();

private:
    // Kept as a member so that it lives through all test functions, not just through initTestCase.
    std::unique_ptr<MNTestSettings> m_settings;
};

void tst_SameContent::initTestCase()
{
    m_settings = std::make_unique<MNTestSettings>();
}

void tst_SameContent::agreesWithTheWriter_data()
{
    QTest::addColumn<QString>("plan");
    QTest::newRow("every element kind") << QStringLiteral("every kind");
    QTest::newRow("stationery design") << QStringLiteral("plans/stationery_v23.mn");
    QTest::newRow("sample wedding") << QStringLiteral("samples/wedding-120.mn");
}

void tst_SameContent::agreesWithTheWriter()
{
    QFETCH(QString, plan);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    std::unique_ptr<MNDocument> fixture = fixturePlan(plan);
    QVERIFY(fixture);
    // The plan as a file holds it: read from what the writer wrote.
    std::unique_ptr<MNDocument> original = readText(contentText(*fixture), folder.path());
    QVERIFY(original);
    // Written again from the plan as read, so the original and each changed plan have gone through
    // the same reading and writing. A value the reader puts into another form then does not count
    // as a difference.
    const QByteArray originalText = contentText(*original);
    QVERIFY(original->sameContent(*original));
    // A copy (what a step keeps and Undo puts back) is the same plan.
    {
        MNDocument copy(*original);
        QVERIFY(copy.sameContent(*original));
        QCOMPARE(contentText(copy), originalText);
    }

    const QList<ContentMutation> mutations = mutationsOf(originalText);
    // Guards against the line scanner finding next to nothing, which would let the loop pass
    // without testing.
    QVERIFY(mutations.size() > 50);
    QStringList wrong;
    int changed = 0;
    for (const ContentMutation &mutation : mutations) {
        std::unique_ptr<MNDocument> other = readText(mutation.text, folder.path());
        // A text the reader refuses gives no plan to compare. It still counts in the total below,
        // so too many refusals fail the test.
        if (!other)
            continue;
        const QByteArray otherText = contentText(*other);
        const bool writtenDiffers = otherText != originalText;
        changed += writtenDiffers ? 1 : 0;
        const bool comparedDiffers = !original->sameContent(*other);
        // Asked both ways round, because a comparison that starts from one plan could miss what
        // only the other one has.
        if (comparedDiffers != writtenDiffers || comparedDiffers != !other->sameContent(*original))
            wrong.append(QStringLiteral("%1: written %2, compared %3")
                                 .arg(mutation.where,
                                      writtenDiffers ? QStringLiteral("differs")
                                                     : QStringLiteral("the same"),
                                      comparedDiffers ? QStringLiteral("different")
                                                      : QStringLiteral("the same")));
    }
    // Many changes must be changes, or the test proves nothing (the reader
    // puts some values of an old design into the form it keeps).
    QVERIFY2(changed > mutations.size() / 4,
             qPrintable(QStringLiteral("%1 of %2").arg(changed).arg(mutations.size())));
    // Disagreements are collected and up to 60 shown together, so one run tells which kinds of
    // values are affected.
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 60).join(QLatin1Char('\n'))));
}

void tst_SameContent::copyChangedAgreesWithTheWriter_data()
{
    // A copy is compared with its source by what changed since (its
    // elements keep their source's revisions): who sits where and who
    // belongs to which group must count as changes.
    QTest::addColumn<QString>("change");
    QTest::newRow("nothing") << QStringLiteral("nothing");
    QTest::newRow("guest unseated") << QStringLiteral("unseat");
    QTest::newRow("guest moved to an empty seat") << QStringLiteral("move");
    QTest::newRow("two guests swap seats") << QStringLiteral("swap");
    QTest::newRow("member moved to another group") << QStringLiteral("regroup");
    QTest::newRow("members of a group reordered") << QStringLiteral("reorder");
    QTest::newRow("guest moved and moved back") << QStringLiteral("back");
    // A table's own values, set on the copy: each is a change, but one set
    // back to what it was.
    QTest::newRow("table renamed") << QStringLiteral("table name");
    QTest::newRow("table moved") << QStringLiteral("table position");
    QTest::newRow("table turned") << QStringLiteral("table angle");
    QTest::newRow("table brought forward") << QStringLiteral("table z");
    QTest::newRow("table filled in another colour") << QStringLiteral("table fill");
    QTest::newRow("table's seats numbered from 5") << QStringLiteral("table numbering");
    QTest::newRow("table given a fixed size") << QStringLiteral("table size");
    QTest::newRow("seat added to a table") << QStringLiteral("table seat");
    QTest::newRow("table renamed and named back") << QStringLiteral("table name back");
    QTest::newRow("chairs made larger") << QStringLiteral("chair size");
}

void tst_SameContent::copyChangedAgreesWithTheWriter()
{
    QFETCH(QString, change);
    std::unique_ptr<MNDocument> original = fixturePlan(QStringLiteral("samples/wedding-120.mn"));
    QVERIFY(original);
    MNDocument copy(*original);
    // Taken from the copy, since the changes below must be made with the copy's own guests.
    QList<MNGuest *> seated;
    for (MNGuest *guest : copy.guests()) {
        if (guest->table())
            seated << guest;
    }
    // More than two, so the first and the last are different guests and a swap really changes
    // something.
    QVERIFY(seated.size() > 2);
    // The first free seat at another table than the given one, or a null table and -1 when there
    // is none.
    const auto emptySeat = [&](MNTable *notAt) -> std::pair<MNTable *, int> {
        for (MNTable *table : copy.tables()) {
            for (int seat = 0; table != notAt && seat < table->seatCount(); ++seat) {
                if (!table->guest(seat))
                    return { table, seat };
            }
        }
        return { nullptr, -1 };
    };
    // Finds the seat by searching the guest's table for the guest. For an unseated guest the loop
    // does not run and the result is a null table and -1.
    const auto seatOf = [&](MNGuest *guest) {
        MNTable *table = guest->table();
        for (int seat = 0; table && seat < table->seatCount(); ++seat) {
            if (table->guest(seat) == guest)
                return std::pair<MNTable *, int>(table, seat);
        }
        return std::pair<MNTable *, int>(nullptr, -1);
    };

    if (change == QLatin1String("unseat")) {
        copy.unassignGuest(seated.first(), false, false);
    } else if (change == QLatin1String("move") || change == QLatin1String("back")) {
        MNGuest *guest = seated.first();
        // Read before the move, as afterwards the guest's table is the new one and the way back
        // would be lost.
        const auto from = seatOf(guest);
        const auto to = emptySeat(from.first);
        QVERIFY(to.first);
        copy.assignGuest(guest, to.first, to.second, false, false);
        if (change == QLatin1String("back"))
            copy.assignGuest(guest, from.first, from.second, false, false);
    } else if (change == QLatin1String("swap")) {
        MNGuest *a = seated.first();
        MNGuest *b = seated.last();
        const auto seatA = seatOf(a);
        const auto seatB = seatOf(b);
        // Both seats are emptied first, so neither guest is put on a seat the other still holds.
        copy.unassignGuests({ a, b }, false, false);
        copy.assignGuest(a, seatB.first, seatB.second, false, false);
        copy.assignGuest(b, seatA.first, seatA.second, false, false);
    } else if (change == QLatin1String("regroup") || change == QLatin1String("reorder")) {
        MNGroup *couple = nullptr;
        MNGroup *another = nullptr;
        // Finds two different groups: the first with at least two members, and the first of the
        // rest whatever its size. Two members are the least for which reversing the order gives
        // another order.
        for (MNGroup *group : copy.groups()) {
            if (!couple && group->guestCount() >= 2)
                couple = group;
            else if (!another)
                another = group;
        }
        QVERIFY(couple && another);
        if (change == QLatin1String("regroup")) {
            copy.moveGuestToGroup(another, couple->guests().last());
        } else {
            QList<MNGuest *> members = couple->guests();
            std::reverse(members.begin(), members.end());
            couple->setGuests(members);
        }
    }

    MNTable *table = copy.tables().first();
    if (change == QLatin1String("table name")) {
        table->setName(table->name() + QStringLiteral(" East"));
    } else if (change == QLatin1String("table name back")) {
        const QString name = table->name();
        table->setName(name + QStringLiteral(" East"));
        table->setName(name);
    } else if (change == QLatin1String("table position")) {
        table->setPosition(table->position() + QPointF(0.5, 0.25));
    } else if (change == QLatin1String("table angle")) {
        // Wrapped to stay below a full turn: 330 becomes 15.
        table->setAngle((table->angle() + 45) % 360);
    } else if (change == QLatin1String("table z")) {
        table->setZ(table->z() + 7);
    } else if (change == QLatin1String("table fill")) {
        table->setGradient(MNGradient(QColor(12, 34, 56)));
    } else if (change == QLatin1String("table numbering")) {
        table->setSeatsNumberedFrom(table->seatsNumberedFrom() + 4);
    } else if (change == QLatin1String("table size")) {
        table->setAutoSize(!table->isAutoSize());
        table->setSizeAcross(table->sizeAcross(copy.chairSize()) + 1.25);
    } else if (change == QLatin1String("table seat")) {
        QVERIFY(table->insertSeat(0));
    } else if (change == QLatin1String("chair size")) {
        copy.setChairSize(copy.chairSize() * 1.5);
    }

    const bool writtenDiffers = contentText(copy) != contentText(*original);
    // Checks the writer first: the three rows that end where they began must be written alike, and
    // the others differently. A change that had no effect on the sample plan fails here instead of
    // passing as agreement.
    QCOMPARE(writtenDiffers, change != QLatin1String("nothing") && change != QLatin1String("back")
                     && change != QLatin1String("table name back"));
    QCOMPARE(!copy.sameContent(*original), writtenDiffers);
    QCOMPARE(!original->sameContent(copy), writtenDiffers);
}

void tst_SameContent::largeCopyAgreesWithTheWriter_data()
{
    // A plan this large is copied and compared in two halves at once: a
    // change in either half, or in the links made after, must tell.
    QTest::addColumn<QString>("change");
    QTest::newRow("nothing") << QStringLiteral("nothing");
    QTest::newRow("first guest's notes") << QStringLiteral("first notes");
    QTest::newRow("last guest's notes") << QStringLiteral("last notes");
    QTest::newRow("last group renamed") << QStringLiteral("last group");
    QTest::newRow("last guest unseated") << QStringLiteral("unseat");
}

void tst_SameContent::largeCopyAgreesWithTheWriter()
{
    QFETCH(QString, change);
    MNDocument original;
    MNPlanGeneratorOptions options;
    options.guestCount = 2600;
    options.pictureCount = 6;
    buildGeneratedPlan(original, options);
    const QList<MNGuest *> &guests = original.guests();
    // Given out of order and spread over the list, so the copy has to find guests from both ends
    // of it; they are checked below as 3, 1700, 2500.
    original.setGuestFilter({ guests.at(2500), guests.at(3), guests.at(1700) });
    original.setGroupFilter({ original.groups().last(), original.groups().first() });

    MNDocument copy(original);
    // Every link of the copy is to its own elements, as its source's are.
    QCOMPARE(copy.guests().size(), guests.size());
    // The two plans hold different objects, so links are compared by position. A copied guest
    // still pointing at the source's group would give -1 in the copy's list but a real index in
    // the source's. A guest without a group or table gives -1 on both sides.
    for (qsizetype i = 0; i < guests.size(); ++i) {
        const MNGuest *here = copy.guests().at(i);
        const MNGuest *there = guests.at(i);
        QCOMPARE(copy.groups().indexOf(here->group()), original.groups().indexOf(there->group()));
        QCOMPARE(copy.tables().indexOf(here->table()), original.tables().indexOf(there->table()));
        // The link must also hold in the other direction: the group has to list this very guest of
        // the copy.
        QVERIFY(!here->group() || here->group()->guests().contains(here));
        QCOMPARE(bool(here->picture()), bool(there->picture()));
    }
    QList<int> filtered;
    for (const MNGuest *guest : copy.guestFilter())
        filtered << int(copy.guests().indexOf(guest));
    // A selection is a set.
    std::sort(filtered.begin(), filtered.end());
    QCOMPARE(filtered, QList<int>({ 3, 1700, 2500 }));

    if (change == QLatin1String("first notes")) {
        copy.setGuestNotes(copy.guests().first(), QStringLiteral("Changed"));
    } else if (change == QLatin1String("last notes")) {
        copy.setGuestNotes(copy.guests().last(), QStringLiteral("Changed"));
    } else if (change == QLatin1String("last group")) {
        MNGroup *group = copy.groups().last();
        group->setName(group->name() + QStringLiteral(" East"));
    } else if (change == QLatin1String("unseat")) {
        MNGuest *seated = nullptr;
        // Runs to the end without stopping, so the last seated guest is the one kept, even if
        // guests after it have no seat.
        for (MNGuest *guest : copy.guests()) {
            if (guest->table())
                seated = guest;
        }
        QVERIFY(seated);
        copy.unassignGuest(seated, false, false);
    }

    const bool writtenDiffers = contentText(copy) != contentText(original);
    QCOMPARE(writtenDiffers, change != QLatin1String("nothing"));
    QCOMPARE(!copy.sameContent(original), writtenDiffers);
    QCOMPARE(!original.sameContent(copy), writtenDiffers);
}

MN_TEST_MAIN(tst_SameContent)
#include "tst_samecontent.moc"
