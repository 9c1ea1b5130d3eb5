// Guest and table drag data, the contact file a guest drag carries, the drag
// image, and the warning filter on the insert tool bar's buttons.
#include "mndocument.h"
#include "mndrag.h"
#include "mnguest.h"
#include "mntable.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnplanfixture.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

// The expected texts take the key from MNDrag itself, so its format is not repeated here.
QString key(const MNDocument &doc)
{
    return MNDrag::documentKey(&doc);
}

// The text with every "G<n>" replaced by the id and place "<id>@<n>" of the
// plan's guest n, every "I<n>" by that guest's id alone, and every "T<n>" by
// the id and place of its table n.
QString withIds(QString text, const MNDocument &doc)
{
    // Counts down so that "G1" cannot eat the start of "G10": guest 10 is replaced before guest 1
    // gets its turn. Ids go in as they are, without escaping, so a test with an odd id has to
    // write the escaped form itself.
    for (int i = doc.guestCount() - 1; i >= 0; --i) {
        text.replace(QStringLiteral("G%1").arg(i),
                     QStringLiteral("%1@%2").arg(doc.guestAt(i)->id()).arg(i));
        text.replace(QStringLiteral("I%1").arg(i), doc.guestAt(i)->id());
    }
    for (int i = doc.tableCount() - 1; i >= 0; --i)
        text.replace(QStringLiteral("T%1").arg(i),
                     QStringLiteral("%1@%2").arg(doc.tableAt(i)->id()).arg(i));
    return text;
}

// Builds drag data by hand, which lets a test give the decoder texts that MNDrag would not write.
// The caller owns the result.
std::unique_ptr<QMimeData> mimeData(const QString &format, const QString &text)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(format, text.toUtf8());
    return data;
}

// Counts the events of one type that reach an object.
class EventCounter : public QObject
{
public:
    explicit EventCounter(QEvent::Type type) : m_type(type) { }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            ++count;
        // Lets the event go on to its object. The warning test needs this, as the window itself
        // has to handle the event after it is counted.
        return false;
    }

private:
    QEvent::Type m_type;
};

} // namespace

class tst_Drag : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void guestDataRoundTrip_data();
    void guestDataRoundTrip();
    void foreignGuestDataIsRefused_data();
    void foreignGuestDataIsRefused();
    void malformedGuestData_data();
    void malformedGuestData();
    void guestsOfAnotherPlanAreNotEncoded();

    void tableData_data();
    void tableData();

    void vCardFileIsPrivateAndGoesWithTheDrag();
    void dragsDoNotShareTheirVCardFile();
    void dragEndRemovesTheVCardFile();

    void countFontSize_data();
    void countFontSize();
    void dragImage();

    void warningFilter_data();
    void warningFilter();
    void warningFilterConsumesNullArguments();

private:
    // Set up before the document and dropped after it.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
    // Points at guests and tables of *m_doc, so init() has to fill it again for each new document.
    MNPlanFixture m_plan;
};

void tst_Drag::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_doc = std::make_unique<MNDocument>();
    m_plan = buildSmallPlan(*m_doc);
}

void tst_Drag::cleanup()
{
    m_doc.reset();
    m_settings.reset();
}

// With couple placement 1 the guests are written in reverse, so 3, 5, 7 becomes G7, G5, G3; the
// values 0 and 2 keep their order. The last row shows the escaping: in the id "a:::b %@3" each
// colon becomes %3A, the blank %20, the percent sign %25 and the at sign %40. The "@3" at the end
// stays plain, as it is the separator and place of guest 3.
void tst_Drag::guestDataRoundTrip_data()
{
    QTest::addColumn<int>("couplePlacement");
    QTest::addColumn<QList<int>>("dragged");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QString>("oddId"); // given to the first dragged guest

    QTest::newRow("two guests") << 0 << QList<int> { 3, 7 } << ":::G3:::G7" << "";
    QTest::newRow("list order kept") << 0 << QList<int> { 7, 0, 3 } << ":::G7:::G0:::G3" << "";
    QTest::newRow("couple placement reverses")
            << 1 << QList<int> { 3, 5, 7 } << ":::G7:::G5:::G3" << "";
    QTest::newRow("other placement keeps order") << 2 << QList<int> { 3, 7 } << ":::G3:::G7" << "";
    QTest::newRow("one guest") << 0 << QList<int> { 0 } << ":::G0" << "";
    // An id read from a file may hold anything, the separator too.
    QTest::newRow("id holding the separator")
            << 0 << QList<int> { 3, 7 } << ":::a%3A%3A%3Ab%20%25%403@3:::G7" << "a:::b %@3";
}

void tst_Drag::guestDataRoundTrip()
{
    QFETCH(int, couplePlacement);
    QFETCH(QList<int>, dragged);
    QFETCH(QString, ids);
    QFETCH(QString, oddId);

    // Has to be set before the drag is built, as it decides the order of the ids.
    m_settings->store()->setSolverCouplePlacement(couplePlacement);
    QList<MNGuest *> guests;
    for (int index : dragged)
        guests << m_plan.guests.at(index);
    // Also before the drag is built, so that the odd id is the one encoded.
    if (!oddId.isEmpty())
        guests.first()->setId(oddId);

    // A failing check leaves the function at once; the drag then goes with its parent, the test
    // object.
    auto *drag = new MNDrag(m_doc.get(), guests, this);
    const QString expected = key(*m_doc) + withIds(ids, *m_doc);
    QCOMPARE(drag->encodedData(), expected.toUtf8());
    QCOMPARE(drag->mimeData()->data(MNDrag::guestMimeType()), expected.toUtf8());

    QList<MNGuest *> decoded = MNDrag::draggedGuests(m_doc.get(), drag->mimeData());
    // Decoding follows the order of the text, which placement 1 has reversed, so the list is
    // turned back before it is compared with the guests dragged.
    if (couplePlacement == 1)
        std::reverse(decoded.begin(), decoded.end());
    QCOMPARE(decoded, guests);
    // Guest data must not pass for a table.
    QVERIFY(!MNDrag::draggedTables(m_doc.get(), drag->mimeData()));
    delete drag;
}

// The last two rows are used as keys just as they stand, the others are worked out in the test.
void tst_Drag::foreignGuestDataIsRefused_data()
{
    QTest::addColumn<QString>("dragKey");

    // "OTHER" stands for another live plan's key, "OWN" for this plan's.
    QTest::newRow("another plan") << "OTHER";
    QTest::newRow("this plan in another process") << "OWN+1";
    QTest::newRow("upper case") << "OWN upper";
    QTest::newRow("empty key") << "";
    QTest::newRow("file path") << "/home/ann/party.mn";
}

void tst_Drag::foreignGuestDataIsRefused()
{
    QFETCH(QString, dragKey);

    // Two plans never saved have the same empty path, and plans made within
    // a millisecond the same id; their keys still differ.
    MNDocument other;
    // Gives the other plan guests 3 and 7 as well, which the "OTHER" row drags and reads back.
    buildSmallPlan(other);
    QVERIFY(key(other) != key(*m_doc));
    if (dragKey == QLatin1String("OTHER")) {
        dragKey = key(other);
    } else if (dragKey == QLatin1String("OWN+1")) {
        const QString pid = QString::number(QCoreApplication::applicationPid());
        dragKey = key(*m_doc);
        // Searches for the process number with its dashes, so the same digits elsewhere in the key
        // are not hit. The match starts at the dash, hence at + 1 below: the number alone changes
        // and the rest of the key stays.
        const int at = dragKey.indexOf(QLatin1Char('-') + pid + QLatin1Char('-'));
        QVERIFY(at > 0);
        dragKey.replace(at + 1, pid.size(),
                        QString::number(QCoreApplication::applicationPid() + 1));
    } else if (dragKey == QLatin1String("OWN upper")) {
        // Falls back to lower case if the key has no small letters to change. The check after it
        // makes sure that the two keys differ in case, so the row really tests that case counts.
        dragKey = key(*m_doc).toUpper();
        if (dragKey == key(*m_doc))
            dragKey = key(*m_doc).toLower();
        QVERIFY(dragKey != key(*m_doc));
    }

    // The ids come from the plan that the key names, or from this plan if it names neither. In the
    // rows with a changed key the ids would fit this plan, so the key is the one reason for
    // refusing the data.
    const MNDocument &named = dragKey == key(other) ? other : *m_doc;
    const auto data = mimeData(MNDrag::guestMimeType(),
                               dragKey + withIds(QStringLiteral(":::G3:::G7"), named));
    QVERIFY(MNDrag::draggedGuests(m_doc.get(), data.get()).isEmpty());
    QVERIFY(!MNDrag::isFromPlan(m_doc.get(), data.get()));
    // The plan the data came from takes it.
    if (dragKey == key(other)) {
        QCOMPARE(MNDrag::draggedGuests(&other, data.get()),
                 (QList<MNGuest *> { other.guestAt(3), other.guestAt(7) }));
        QVERIFY(MNDrag::isFromPlan(&other, data.get()));
    }
}

// The ids column is what follows this plan's key. An empty expected list means that the whole drop
// is refused, even if some of its guests could be found.
void tst_Drag::malformedGuestData_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<int>("twin"); // a guest given guest 2's id first, -1 for none
    QTest::addColumn<QList<int>>("expected");

    const QString guest = MNDrag::guestMimeType();
    QTest::newRow("key only") << guest << "" << -1 << QList<int> {};
    QTest::newRow("empty id") << guest << ":::" << -1 << QList<int> {};
    // A drop takes exactly the guests dragged, or none.
    QTest::newRow("a guest gone refuses all") << guest << ":::G7:::NOPE@4" << -1 << QList<int> {};
    QTest::newRow("a position is no id") << guest << ":::3" << -1 << QList<int> {};
    QTest::newRow("an id without its place") << guest << ":::I3" << -1 << QList<int> {};
    QTest::newRow("a place that is no number") << guest << ":::I3@x" << -1 << QList<int> {};
    // Unlike "x" in the row above, 99 is a number. It points at no guest, but the id belongs to
    // one guest alone, so that guest is found without the help of the place.
    QTest::newRow("a place past the list") << guest << ":::I3@99" << -1 << QList<int> { 3 };
    // Text that would name guest 3 counts for nothing under the table's format.
    QTest::newRow("table format") << MNDrag::tableMimeType() << ":::G3" << -1 << QList<int> {};
    // Repeated entries are not merged: two entries give the guest twice.
    QTest::newRow("same guest twice") << guest << ":::G2:::G2" << -1 << QList<int> { 2, 2 };
    // A lone id finds its guest wherever the guest stands by now.
    QTest::newRow("a guest moved since") << guest << ":::I3@4" << -1 << QList<int> { 3 };
    // Of two guests sharing an id, the one at the place dragged from.
    QTest::newRow("an id two guests share, first")
            << guest << ":::G2:::G3" << 5 << QList<int> { 2, 3 };
    // Guests 2 and 5 share an id here, and the place decides: "@5" gives guest 5, although guest 2
    // comes first in the plan.
    QTest::newRow("an id two guests share, second")
            << guest << ":::I2@5" << 5 << QList<int> { 5 };
    // Place 4 holds neither of the two guests sharing the id, so there is no telling which was
    // meant and the drop is refused.
    QTest::newRow("a shared id at another place") << guest << ":::I2@4" << 5 << QList<int> {};
    // The shared id of guests 2 and 5 does not get in the way of guest 3, whose own id is still
    // unique.
    QTest::newRow("other guests may share ids") << guest << ":::G3" << 5 << QList<int> { 3 };
}

void tst_Drag::malformedGuestData()
{
    QFETCH(QString, format);
    QFETCH(QString, ids);
    QFETCH(int, twin);
    QFETCH(QList<int>, expected);

    const auto data = mimeData(format, key(*m_doc) + withIds(ids, *m_doc));
    // Makes the twin share guest 2's id, so that the place is all that tells them apart.
    if (twin >= 0)
        m_plan.guests.at(twin)->setId(m_plan.guests.at(2)->id());
    QList<MNGuest *> guests;
    for (int index : expected)
        guests << m_plan.guests.at(index);
    QCOMPARE(MNDrag::draggedGuests(m_doc.get(), data.get()), guests);
    // Missing data and a missing plan both give an empty list.
    QVERIFY(MNDrag::draggedGuests(m_doc.get(), nullptr).isEmpty());
    QVERIFY(MNDrag::draggedGuests(nullptr, data.get()).isEmpty());
}

// The guest of the other plan is left out, while the plan's own guest is still encoded. The drag
// is neither empty nor refused.
void tst_Drag::guestsOfAnotherPlanAreNotEncoded()
{
    MNDocument other;
    const MNPlanFixture otherPlan = buildSmallPlan(other);
    MNDrag drag(m_doc.get(), { m_plan.guests.at(1), otherPlan.guests.at(2) }, this);
    QCOMPARE(drag.encodedData(), (key(*m_doc) + withIds(QStringLiteral(":::G1"), *m_doc)).toUtf8());
}

// The number is the index of the table expected, -1 for none. A table drag has exactly two parts,
// key and table, so a separator at the end, which starts a third part, is enough to refuse it.
void tst_Drag::tableData_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    // "OWN" stands for this plan's key, "OTHER" for another plan's.
    QTest::newRow("second table") << "OWN:::T1" << 1;
    QTest::newRow("first table") << "OWN:::T0" << 0;
    QTest::newRow("three parts") << "OWN:::T1:::" << -1;
    QTest::newRow("key only") << "OWN" << -1;
    QTest::newRow("a table gone") << "OWN:::NOPE@1" << -1;
    QTest::newRow("a position is no id") << "OWN:::1" << -1;
    QTest::newRow("empty id") << "OWN:::" << -1;
    QTest::newRow("another plan") << "OTHER:::T1" << -1;
    QTest::newRow("empty key") << ":::T1" << -1;
}

void tst_Drag::tableData()
{
    QFETCH(QString, text);
    QFETCH(int, expected);

    MNDocument other;
    // Runs before the keys are put in, so that a "T1" or "G1" that happens to be in a key is left
    // alone. The "OTHER" row therefore carries a table id of this plan, and its key alone makes it
    // foreign.
    text = withIds(text, *m_doc);
    text.replace(QStringLiteral("OWN"), key(*m_doc)).replace(QStringLiteral("OTHER"), key(other));
    const auto data = mimeData(MNDrag::tableMimeType(), text);
    MNTable *table = MNDrag::draggedTables(m_doc.get(), data.get());
    QCOMPARE(table, expected < 0 ? nullptr : m_doc->tableAt(expected));
    QVERIFY(MNDrag::draggedGuests(m_doc.get(), data.get()).isEmpty());

    // What a table drag writes reads back as its table.
    MNDrag drag(m_doc.get(), m_plan.rectTable, this);
    // The place is looked up with tableIndex(), so the test does not depend on where the fixture
    // puts this table.
    QCOMPARE(drag.encodedData(),
             (key(*m_doc) + withIds(QStringLiteral(":::T%1").arg(m_doc->tableIndex(m_plan.rectTable)),
                                    *m_doc))
                     .toUtf8());
    QCOMPARE(MNDrag::draggedTables(m_doc.get(), drag.mimeData()), m_plan.rectTable);
    // The contact file goes with guest drags; a table has no URL to offer.
    QVERIFY(!drag.mimeData()->hasUrls());
    QVERIFY(!drag.pixmap().isNull());
}

// Follows the file through the drag's life: its folder, the rights on both, its content, and its
// removal together with the drag.
void tst_Drag::vCardFileIsPrivateAndGoesWithTheDrag()
{
    auto *drag = new MNDrag(m_doc.get(), { m_plan.guests.at(3), m_plan.guests.at(7) }, this);
    const QString path = drag->vCardFilePath();
    QVERIFY(!path.isEmpty());
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    QCOMPARE(file.fileName(), QStringLiteral("Mensaro_guests.vcf"));
    // Never directly in the shared temporary folder.
    QVERIFY(QFileInfo(QDir::tempPath()).canonicalFilePath() != folder.canonicalFilePath());
    // Qt reports the rights of the current user apart from those of the owner, who are the same
    // here, so both pairs are expected.
    QCOMPARE(file.permissions(),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                     | QFileDevice::WriteUser);
    // Looks at the bits for group and others alone: none of them may be set, whatever the owner's
    // rights are.
    QCOMPARE(folder.permissions()
                     & (QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                        | QFileDevice::ExeOther | QFileDevice::WriteGroup
                        | QFileDevice::WriteOther),
             QFileDevice::Permissions());

    QCOMPARE(drag->mimeData()->urls(), QList<QUrl> { QUrl::fromLocalFile(path) });
    QFile in(path);
    // Opened without the Text flag, so line ends are compared just as they were written.
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QString cards = QString::fromUtf8(in.readAll());
    QCOMPARE(cards.count(QStringLiteral("BEGIN:VCARD\nVERSION:3.0\n")), 2);
    QCOMPARE(cards.count(QStringLiteral("END:VCARD\n")), 2);
    const MNGuest *first = m_plan.guests.at(3);
    const MNGuest *second = m_plan.guests.at(7);
    const QString firstName =
            QStringLiteral("N:%1;%2;;").arg(first->lastName(), first->firstName());
    const QString secondName =
            QStringLiteral("N:%1;%2;;").arg(second->lastName(), second->firstName());
    QVERIFY(cards.contains(firstName));
    // The second name needs no check of its own: if it were missing, its position would be -1 and
    // the comparison would fail.
    QVERIFY(cards.indexOf(firstName) < cards.indexOf(secondName));
    // Closed before the drag goes, as Windows does not remove a file that is still open.
    in.close();

    // The drag takes the file and its folder along. The static exists() asks the file system anew,
    // while a QFileInfo made earlier may answer from its cache.
    delete drag;
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(folder.absoluteFilePath()));
}

// Both drags are alive at once, so the second must not replace or remove the file of the first.
void tst_Drag::dragsDoNotShareTheirVCardFile()
{
    MNDrag first(m_doc.get(), { m_plan.guests.at(0) }, this);
    MNDrag second(m_doc.get(), { m_plan.guests.at(1) }, this);
    QVERIFY(!first.vCardFilePath().isEmpty());
    QVERIFY(first.vCardFilePath() != second.vCardFilePath());
    QVERIFY(QFileInfo::exists(first.vCardFilePath()));
    QVERIFY(QFileInfo::exists(second.vCardFilePath()));
}

void tst_Drag::dragEndRemovesTheVCardFile()
{
    auto *source = new QWidget;
    // The QPointer turns null when the drag is destroyed, which is how the test sees its end.
    QPointer<MNDrag> drag = new MNDrag(m_doc.get(), { m_plan.guests.at(3) }, source);
    // Kept apart, as the drag may no longer be there to ask after exec().
    const QString path = drag->vCardFilePath();
    QVERIFY(QFileInfo::exists(path));
    drag->exec(Qt::MoveAction | Qt::CopyAction);
    // The drag is done with once exec returns; Qt disposes of it.
    QTRY_VERIFY(drag.isNull());
    QVERIFY(!QFileInfo::exists(path));
    // Deleted last, so the drag's end above cannot come from losing its parent.
    delete source;
}

// The size follows the number of digits: 12 for up to two, 8 for three, 7 for four. The rows stand
// on both sides of each step, as 99 gives 12 and 100 gives 8.
void tst_Drag::countFontSize_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pixels");

    QTest::newRow("1") << 1 << 12;
    QTest::newRow("99") << 99 << 12;
    QTest::newRow("100") << 100 << 8;
    QTest::newRow("150") << 150 << 8;
    QTest::newRow("999") << 999 << 8;
    QTest::newRow("1000") << 1000 << 7;
}

void tst_Drag::countFontSize()
{
    QFETCH(int, count);
    QFETCH(int, pixels);
    QCOMPARE(MNDrag::countFontPixelSize(count), pixels);
}

void tst_Drag::dragImage()
{
    MNDrag drag(m_doc.get(), { m_plan.guests.at(3), m_plan.guests.at(7) }, this);
    // A negative hot spot puts the image 8 pixels to the right of and below the pointer, so the
    // pointer does not cover it.
    QCOMPARE(drag.hotSpot(), QPoint(-8, -8));
    const QImage image = drag.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(32, 32));

    // The count is drawn in black inside the badge square, nowhere else.
    int dark = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QColor c = image.pixelColor(x, y);
            // More than half opaque and nearly black. The limits leave out the paler pixels where
            // the edges of the digits blend into the badge.
            if (c.alpha() > 128 && c.red() < 40 && c.green() < 40 && c.blue() < 40) {
                // The square covers 12 to 27 in both directions; its edges count as inside.
                QVERIFY2(QRect(12, 12, 16, 16).contains(x, y),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                ++dark;
            }
        }
    }
    // An image without a count would pass the loop, having no dark pixel in a wrong place.
    QVERIFY(dark > 0);
}

// The points are relative to a button of 30 by 30: (5, 5) lies on it, (-20, 40) to the left and
// below. A press ends either in a click or in a warning, not in both.
void tst_Drag::warningFilter_data()
{
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("posted");

    QTest::newRow("released on the button") << QPoint(5, 5) << 1 << 0;
    QTest::newRow("released elsewhere") << QPoint(-20, 40) << 0 << 1;
}

void tst_Drag::warningFilter()
{
    QFETCH(QPoint, release);
    QFETCH(int, clicks);
    QFETCH(int, posted);

    MNMainWinImpl main;
    // Watches the window, as the filter reports a drag attempt there and not to the button.
    EventCounter counter(QEvent::Type(MNWarnOnDragEventFilter::DragAttemptEvent));
    main.installEventFilter(&counter);

    QToolButton button;
    button.resize(30, 30);
    MNWarnOnDragEventFilter filter;
    button.installEventFilter(&filter);
    QSignalSpy clicked(&button, &QToolButton::clicked);

    QStringList warnings;
    // Answers in place of a message box, which would wait for a user, and keeps the text for the
    // count below.
    setMessageBoxTestHook([&warnings](const MNMessageBoxRequest &request) {
        warnings << request.text;
        return 0;
    });

    // The press is on the button in both rows; where the release falls makes the difference.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, release);
    // The attempt is posted, not sent, so it has to be delivered before anything is counted, and
    // while the hook is still in place to catch the window's message.
    QCoreApplication::sendPostedEvents(&main);
    // The hook refers to the local list of warnings, so it must not outlive this function.
    setMessageBoxTestHook(nullptr);
    QCOMPARE(clicked.count(), clicks);
    QCOMPARE(counter.count, posted);
    // The window tells the user how to use the button instead.
    QCOMPARE(warnings.size(), posted);
}

// A missing object or a missing event is reported as handled, with true. Other cases without a
// warning give false, so the event goes on.
void tst_Drag::warningFilterConsumesNullArguments()
{
    MNWarnOnDragEventFilter filter;
    // The same point off the button that leads to a warning above, so the position is no reason
    // for the false below.
    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(-20, 40), QPointF(-20, 40),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QVERIFY(filter.eventFilter(nullptr, &event));
    QVERIFY(filter.eventFilter(&filter, nullptr));
    // The filter object itself is no widget, so there is no area the release could have left.
    QVERIFY(!filter.eventFilter(&filter, &event));

    // A release that is no mouse event says nothing about where the pointer
    // went: no warning.
    MNMainWinImpl main;
    EventCounter counter(QEvent::Type(MNWarnOnDragEventFilter::DragAttemptEvent));
    main.installEventFilter(&counter);
    QToolButton button;
    button.resize(30, 30);
    // Has the type of a release but is no QMouseEvent, so it carries no position; the type alone
    // must not be taken as proof of one.
    QEvent bare(QEvent::MouseButtonRelease);
    QVERIFY(!filter.eventFilter(&button, &bare));
    // Anything posted would arrive here, so a count of 0 means that nothing was.
    QCoreApplication::sendPostedEvents(&main);
    QCOMPARE(counter.count, 0);
}

MN_TEST_MAIN(tst_Drag)
#include "tst_drag.moc"
