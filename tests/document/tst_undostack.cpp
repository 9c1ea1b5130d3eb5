// Taking back a snapshot when the command it was taken for changed nothing.
#include "mncontact.h"
#include "mndocument.h"
#include "mnpixmap.h"
#include "mnundostack.h"

#include <QTest>

class tst_UndoStack : public QObject
{
    Q_OBJECT
private slots:
    void dropUnchangedCheckpoint_data();
    void dropUnchangedCheckpoint();
};

void tst_UndoStack::dropUnchangedCheckpoint_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("drops");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("index");

    // Steps: c a snapshot and a change, k a snapshot alone, q a change that
    // only marks the plan as needing saving, u undo, r redo, d take the
    // newest snapshot back if nothing changed. drops: the answer of each d.
    // labels and index: the stack afterwards.
    QTest::newRow("nothing changed") << "kd" << "1" << QStringList() << -1;
    QTest::newRow("after a change") << "ckd" << "1" << QStringList { "C1" } << -1;
    QTest::newRow("changed after the snapshot")
            << "kcd" << "0" << QStringList { "C1", "K" } << -1;
    QTest::newRow("change without a signal") << "kqd" << "0" << QStringList { "K" } << -1;
    QTest::newRow("only once") << "kdd" << "10" << QStringList() << -1;
    QTest::newRow("undo in between") << "ckud" << "0" << QStringList { "", "K", "C1" } << 1;
    // The states undone before keep their redo.
    QTest::newRow("redo history comes back")
            << "ccukd" << "1" << QStringList { "", "C2", "C1" } << 1;
    QTest::newRow("redo after the drop")
            << "ccukdr" << "1" << QStringList { "", "C2", "C1" } << 0;
    // The oldest state pushed out by the limit of ten comes back.
    QTest::newRow("full list")
            << "cccccccccckd" << "1"
            << QStringList { "C10", "C9", "C8", "C7", "C6", "C5", "C4", "C3", "C2", "C1" }
            << -1;
}

void tst_UndoStack::dropUnchangedCheckpoint()
{
    QFETCH(QString, steps);
    QFETCH(QString, drops);
    QFETCH(QStringList, labels);
    QFETCH(int, index);

    // A plan as opened: one group, nothing to save.
    MNDocument doc;
    MNGroup *group = doc.addGroup(QString(), MNGroupContact(), QStringLiteral("Smiths"),
                                  QString());
    doc.setNeedsSaving(false);
    MNUndoStack stack(&doc);

    int changes = 0;
    QString answers;
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        case 'c':
            stack.addCheckpoint(QStringLiteral("C%1").arg(++changes));
            doc.addGuest(QString(), false, QStringLiteral("Guest %1").arg(changes), QString(),
                         QStringLiteral("Guest"), QString::number(changes), QString(),
                         QString(), 2, 0, false, QString(), MNPixmap(), false, 0, QString(),
                         MNGuestContact(), {}, nullptr, false);
            break;
        case 'k':
            stack.addCheckpoint(QStringLiteral("K"));
            break;
        case 'q':
            doc.setGroupNotes(group, QStringLiteral("quiet"));
            break;
        case 'u':
            QVERIFY(stack.undo());
            break;
        case 'r':
            QVERIFY(stack.redo());
            break;
        case 'd':
            answers += stack.dropCheckpointIfUnchanged() ? QLatin1Char('1') : QLatin1Char('0');
            break;
        }
    }
    QCOMPARE(answers, drops);
    QStringList stored;
    for (int position = 0; position < stack.count(); ++position)
        stored << stack.label(position);
    QCOMPARE(stored, labels);
    QCOMPARE(stack.index(), index);
}

QTEST_MAIN(tst_UndoStack)
#include "tst_undostack.moc"
