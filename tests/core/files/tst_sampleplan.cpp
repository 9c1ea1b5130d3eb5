// The sample wedding shipped with the program opens as the plan it was made
// as and writes back the same file.
#include "mndocument.h"
#include "mnguest.h"
#include "mnplangenerator.h"
#include "mnplanreader.h"
#include "mnplanwriter.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"
#include "mntestmain.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <cmath>

// Opens a sample plan of 120 guests, checks its content and colours, then writes it out in memory
// and compares that text line by line with the file on disk. A second, data-driven test judges
// titles, suffixes and notes, both in the sample and in generated plans, through one shared
// helper. Each test builds its own document and settings object, so neither depends on the other
// having run.
class TestSamplePlan : public QObject
{
    Q_OBJECT

private slots:
    void weddingOpensAndWritesBack();
    void titlesFitTheGuests_data();
    void titlesFitTheGuests();
};

namespace {

// What a first look at the guests should never show: a title or suffix for
// the other gender, a title for a child, or markup in a note.
QStringList guestsThatLookWrong(const MNDocument &doc)
{
    // The empty QString() in both lists lets untitled guests pass, since a null and an empty
    // QString compare equal.
    static const QStringList male = { QString(), QStringLiteral("Dr"), QStringLiteral("Mr") };
    static const QStringList female = { QString(), QStringLiteral("Dr"), QStringLiteral("Ms"),
                                        QStringLiteral("Mrs"), QStringLiteral("Miss") };
    // Recognises a tag by its start alone: "</b" matches, while "5 < 6" does not because no letter
    // follows the sign.
    static const QRegularExpression markup(QStringLiteral("<\\s*/?\\s*[A-Za-z]"));
    QStringList wrong;
    // The checks are independent, so one guest can add several entries: a male child titled "Mrs"
    // is listed as (male) and again as (child).
    for (const MNGuest *guest : doc.guestList()) {
        const QString who = guest->title() + QLatin1Char(' ') + guest->firstName()
                + QLatin1Char(' ') + guest->lastName();
        if (guest->gender() == MNGuest::Male && !male.contains(guest->title()))
            wrong << who + QStringLiteral(" (male)");
        if (guest->gender() == MNGuest::Female
            && (!female.contains(guest->title()) || !guest->suffix().isEmpty()))
            wrong << who + QLatin1Char(' ') + guest->suffix() + QStringLiteral(" (female)");
        if (guest->age() == MNGuest::Child && !guest->title().isEmpty())
            wrong << who + QStringLiteral(" (child)");
        if (guest->notes().contains(markup))
            wrong << who + QStringLiteral(": ") + guest->notes();
    }
    return wrong;
}

} // namespace

void TestSamplePlan::weddingOpensAndWritesBack()
{
    MNTestSettings settings;
    // The installation id the sample was written with.
    settings.store()->setInstallationId(QStringLiteral("00000000-0000-4000-8000-000000000120"));
    const QString path = QStringLiteral(MN_SAMPLES_DIR "/wedding-120.mn");
    MNDocument doc;
    MNViewSettings view;
    // Starts as true so that the check after the read proves the reader cleared it.
    bool differentVersion = true;
    bool alignment = true;
    QString error;
    QCOMPARE(readPlanFile(doc, path, view, differentVersion, alignment, &error), int(PlanReadOk));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!differentVersion);

    QCOMPARE(doc.guestList().size(), 120);
    QSet<int> shapes;
    int seated = 0;
    for (const MNTable *table : doc.tableList())
        shapes.insert(table->shape());
    // findGuest() must return something for more than half of the 120 guests, so 61 is the lowest
    // count that passes.
    for (const MNGuest *guest : doc.guestList())
        seated += doc.findGuest(guest) ? 1 : 0;
    // Shapes 2 to 5 are not asked for. A shape no table has is named by its number in the failure
    // message.
    for (int shape : { 0, 1, 6, 7, 8, 9, 10, 11, 12, 13, 14 })
        QVERIFY2(shapes.contains(shape), qPrintable(QString::number(shape)));
    QVERIFY(seated > 60);
    QCOMPARE(view.frontTopTab, QStringLiteral("floor_plan"));
    // The scrolling chart's text reads on both of its row colours (contrast
    // ratio of at least 4.5 to 1).
    const auto luminance = [](const QColor &c) {
        // Turns an sRGB channel between 0 and 1 into linear light, which the weights below expect.
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF())
                + 0.0722 * channel(c.blueF());
    };
    // The lighter colour is always the numerator, so argument order does not matter: black and
    // white give (1 + 0.05) / (0 + 0.05) = 21, two equal colours give 1.
    const auto ratio = [&](const QColor &a, const QColor &b) {
        const double la = luminance(a);
        const double lb = luminance(b);
        return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
    };
    QVERIFY(ratio(view.vduChart.scrollingColour, view.vduChart.backgroundColour) >= 4.5);
    if (view.vduChart.contrastOn)
        QVERIFY(ratio(view.vduChart.scrollingColour, view.vduChart.contrastColour) >= 4.5);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray original = file.readAll();
    QByteArray again = planFileText(doc, view, QString());
    // The plan's own identifier is made anew for each document.
    const auto withoutDocId = [](QByteArray &text) {
        // Removes the text up to but not including the line break, so both texts keep their line
        // count and the later lines still pair up.
        const qsizetype start = text.indexOf("<doc_id");
        text.remove(start, text.indexOf('\n', start) - start);
    };
    withoutDocId(original);
    withoutDocId(again);
    const QList<QByteArray> want = original.split('\n');
    const QList<QByteArray> got = again.split('\n');
    // Comparing line by line makes a failure show the first line that differs. The size check
    // after the loop catches lines that only the longer text has.
    for (int i = 0; i < qMin(want.size(), got.size()); ++i)
        QCOMPARE(got.at(i), want.at(i));
    QCOMPARE(got.size(), want.size());
}

void TestSamplePlan::titlesFitTheGuests_data()
{
    QTest::addColumn<int>("guests");
    QTest::addColumn<quint32>("seed");

    // A guest count of 0 selects the sample file instead of the generator. The u suffix matters
    // because a streamed value must have its column's type, here quint32.
    QTest::newRow("the sample file") << 0 << 0u;
    QTest::newRow("generated, seed 1") << 120 << 1u;
    QTest::newRow("generated, 600 guests") << 600 << 7u;
}

void TestSamplePlan::titlesFitTheGuests()
{
    QFETCH(int, guests);
    QFETCH(quint32, seed);

    MNTestSettings settings;
    MNDocument doc;
    if (guests == 0) {
        MNViewSettings view;
        bool differentVersion = false;
        bool alignment = false;
        QCOMPARE(readPlanFile(doc, QStringLiteral(MN_SAMPLES_DIR "/wedding-120.mn"), view,
                              differentVersion, alignment),
                 int(PlanReadOk));
    } else {
        MNPlanGeneratorOptions options;
        options.guestCount = guests;
        options.seed = seed;
        buildGeneratedPlan(doc, options);
    }
    QVERIFY(!doc.guestList().isEmpty());
    int titled = 0;
    for (const MNGuest *guest : doc.guestList())
        titled += guest->title().isEmpty() ? 0 : 1;
    // Titles are there to be checked.
    QVERIFY(titled > 0);
    const QStringList wrong = guestsThatLookWrong(doc);
    // The helper's entries are joined into the failure message, so one run names each guest to
    // correct.
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
}

// The class with Q_OBJECT stands in a source file, so its moc output has to be included after it.
MN_TEST_MAIN(TestSamplePlan)
#include "tst_sampleplan.moc"
