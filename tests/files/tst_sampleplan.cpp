// The sample wedding shipped with the program opens as the plan it was made
// as and writes back the same file.
#include "mndocument.h"
#include "mnguest.h"
#include "mnplanreader.h"
#include "mnplanwriter.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"

#include <QFile>
#include <QSet>
#include <QTest>

// Reads the 120-guest sample plan into an empty document, checks the guests, table shapes, seating
// and stored view, then writes the plan to text again and compares it with the file. The
// installation id is set before reading and writing, and the document's own id is cut from both
// texts before they are compared.
class TestSamplePlan : public QObject
{
    Q_OBJECT

private slots:
    void weddingOpensAndWritesBack();
};

void TestSamplePlan::weddingOpensAndWritesBack()
{
    MNTestSettings settings;
    // The installation id the sample was written with.
    settings.store()->setInstallationId(QStringLiteral("00000000-0000-4000-8000-000000000120"));
    const QString path = QStringLiteral(MN_SAMPLES_DIR "/wedding-120.mn");
    MNDocument doc;
    MNViewSettings view;
    // Starts as true, so the check below passes only if the reader clears it.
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
    for (const MNGuest *guest : doc.guestList())
        seated += doc.findGuest(guest) ? 1 : 0;
    for (int shape : {0, 1, 6, 7, 8, 9, 10, 11, 12, 13, 14})
        QVERIFY2(shapes.contains(shape), qPrintable(QString::number(shape)));
    QVERIFY(seated > 60);
    QCOMPARE(view.frontTopTab, QStringLiteral("floor_plan"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray original = file.readAll();
    QByteArray again = planFileText(doc, view, QString());
    // The plan's own identifier is made anew for each document.
    const auto withoutDocId = [](QByteArray &text) {
        // Cuts up to the line break but leaves the break itself, so both texts keep their line
        // count and later lines still pair up.
        const qsizetype start = text.indexOf("<doc_id");
        text.remove(start, text.indexOf('\n', start) - start);
    };
    withoutDocId(original);
    withoutDocId(again);
    const QList<QByteArray> want = original.split('\n');
    const QList<QByteArray> got = again.split('\n');
    // Lines are compared before the counts, so a failure shows the first line that differs; the
    // count check then catches lines missing or added at the end.
    for (int i = 0; i < qMin(want.size(), got.size()); ++i)
        QCOMPARE(got.at(i), want.at(i));
    QCOMPARE(got.size(), want.size());
}

QTEST_MAIN(TestSamplePlan)
#include "tst_sampleplan.moc"
