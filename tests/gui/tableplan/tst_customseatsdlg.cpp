// The custom seat numbering dialog: one row per seat headed "seat n", the
// labels read back in row order, the preview table carrying the labels and
// marking the current row's seat, and the question before edits are lost.
#include "mnconfigurablewarningdlgimpl.h"
#include "mntestsupport.h"
#include "mncustomseatsdlgimpl.h"
#include "mncustomseatsrequest.h"
#include "mndocument.h"
#include "mnfloorplangraphicsscene.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnplanbuilder.h"
#include "mnseatgraphicsitem.h"
#include "mntable.h"
#include "ui_mncustomseatsdlg.h"
#include "mntestmain.h"

#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include <memory>

class tst_CustomSeatsDlg : public QObject
{
    Q_OBJECT

private slots:
    void rowsAreSeatsAndLabelsComeBackInOrder();
    void editsReachThePreviewNotThePlan();
    void selectingARowMarksOneSeat();
    void cancelAfterAnEditAsks();

private:
    MNCustomSeatsRequest request(MNDocument &doc, int seats) const;
};

// Describes a round table with labels "1" up to the number of seats, one label per seat. The
// request keeps the address of the document, so the tests declare the document before the dialog
// and it is destroyed after it.
MNCustomSeatsRequest tst_CustomSeatsDlg::request(MNDocument &doc, int seats) const
{
    MNCustomSeatsRequest q;
    q.document = &doc;
    q.tableName = QStringLiteral("Top");
    q.shape = MNTable::Circular;
    q.seatsAcross = seats;
    for (int i = 0; i < seats; ++i)
        q.labels << QString::number(i + 1);
    return q;
}

void tst_CustomSeatsDlg::rowsAreSeatsAndLabelsComeBackInOrder()
{
    MNDocument doc;
    MNCustomSeatsDlgImpl dialog(nullptr, request(doc, 5));
    QTableWidget *table = dialog.form()->m_customNumbersTableWidget;
    QCOMPARE(table->rowCount(), 5);
    // Rows count from 0 and headings from 1: row 0 is headed "seat 1".
    for (int i = 0; i < 5; ++i)
        QCOMPARE(table->verticalHeaderItem(i)->text(), QStringLiteral("seat %1").arg(i + 1));
    // Rows 1 and 3 are the second and fourth seats. The emptied label has to come back as an empty
    // entry; if it were dropped, "5" would move up to the fourth seat.
    table->item(1, 0)->setText(QStringLiteral("Bride"));
    table->item(3, 0)->setText(QString());
    QCOMPARE(dialog.seatLabels(),
             (QStringList { QStringLiteral("1"), QStringLiteral("Bride"), QStringLiteral("3"),
                            QString(), QStringLiteral("5") }));
    QVERIFY(dialog.isModified());
}

void tst_CustomSeatsDlg::editsReachThePreviewNotThePlan()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    // Guests and a table in the real plan that would show up in the counts below if the preview
    // were drawn on that plan.
    for (int i = 0; i < 50; ++i)
        plan.guest(QStringLiteral("G%1").arg(i)).add();
    plan.table(QStringLiteral("Other")).add();
    markPlanSaved(&doc);
    MNCustomSeatsDlgImpl dialog(nullptr, request(doc, 4));
    // The preview draws on a plan of its own with just the one table.
    QCOMPARE(dialog.previewDocument()->guestCount(), 0);
    QCOMPARE(dialog.previewDocument()->tableCount(), 1);
    QCOMPARE(dialog.previewDocument()->korvelLook().legendFont, doc.korvelLook().legendFont);
    dialog.form()->m_customNumbersTableWidget->item(2, 0)->setText(QStringLiteral("B3"));
    QCOMPARE(dialog.previewTable()->seatName(2), QStringLiteral("B3"));
    // The real plan still has its one table, "Other", and stays unmarked although a label was
    // edited.
    QCOMPARE(doc.tableCount(), 1);
    QVERIFY(!doc.needsSaving());
}

void tst_CustomSeatsDlg::selectingARowMarksOneSeat()
{
    MNDocument doc;
    MNCustomSeatsDlgImpl dialog(nullptr, request(doc, 6));
    dialog.form()->m_customNumbersTableWidget->setCurrentCell(4, 0);
    // Counted as well as compared, since the loop on its own would also pass with no seat marked.
    int marked = 0;
    for (MNSeatGraphicsItem *seat : dialog.previewScene()->seatItems()) {
        if (seat->isMarked()) {
            ++marked;
            QCOMPARE(seat->seatIndex(), 4);
        }
    }
    QCOMPARE(marked, 1);
    // The mark has to outlast a new size of the dialog, and of the preview with it.
    dialog.resize(900, 500);
    QCOMPARE(dialog.previewScene()->seatItem(dialog.previewTable(), 4)->isMarked(), true);
    // Typing a label draws the seats anew; the mark stays on the row's seat.
    dialog.form()->m_customNumbersTableWidget->item(4, 0)->setText(QStringLiteral("Best man"));
    QCOMPARE(dialog.previewScene()->seatItem(dialog.previewTable(), 4)->isMarked(), true);
}

void tst_CustomSeatsDlg::cancelAfterAnEditAsks()
{
    MNDocument doc;
    QStringList asked;
    // Answers the question in place of a user and records its text, so the test can tell whether
    // it was asked and how often.
    setConfigurableWarningTestHook([&asked](MNConfigurableWarningDlgImpl &question) {
        asked << question.messageLabel()->text();
        return 1;
    });
    {
        MNCustomSeatsDlgImpl dialog(nullptr, request(doc, 3));
        // Nothing was edited, so the dialog closes without a question.
        dialog.reject();
        QVERIFY(asked.isEmpty());
    }
    {
        // A fresh dialog, so the edit is the one difference from the case above. The comparison
        // also fails if the question comes twice.
        MNCustomSeatsDlgImpl dialog(nullptr, request(doc, 3));
        dialog.form()->m_customNumbersTableWidget->item(0, 0)->setText(QStringLiteral("A"));
        dialog.reject();
        QCOMPARE(asked, QStringList { QStringLiteral("Discard changes?") });
    }
    setConfigurableWarningTestHook(nullptr);
}

MN_TEST_MAIN(tst_CustomSeatsDlg)
#include "tst_customseatsdlg.moc"
