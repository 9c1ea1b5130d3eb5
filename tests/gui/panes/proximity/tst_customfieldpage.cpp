// The page of a custom field: its weighting, applied once after a run of
// changes and without an undo step, and its bulk edit for Selection fields.
#include "mncustomfieldaffinitytable.h"
#include "mntestsupport.h"
#include "mncustomfieldaffinityview.h"
#include "mndocument.h"
#include "mnguestproperty.h"
#include "mnstubshell.h"
#include "mntestmain.h"

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

class FieldPageShell : public MNStubShell
{
public:
    explicit FieldPageShell(MNDocument *document) : m_document(document) { }
    MNDocument *getDocument() const override { return m_document; }
    void addUndoCheckpoint(const QString &label) override { checkpoints << label; }
    bool isDialogAvailable(MNShellDialog dialog) const override
    {
        // The bulk edit is the one dialog offered; any other is reported as unavailable.
        return dialog == MNShellDialog::BulkEditProximities;
    }
    bool runBulkEditProximities(QWidget *, MNDocument *, int fieldIndex) override
    {
        // Keeps the field index instead of opening a dialog, so a test can tell which field the
        // button acted for.
        bulkEdits << fieldIndex;
        return true;
    }

    QStringList checkpoints;
    QList<int> bulkEdits;

private:
    MNDocument *m_document;
};

// Puts Smoker at index 0 and Room at index 1, both with weighting 1.0. Calling it again replaces
// the fields and so resets the weighting.
void setPageFields(MNDocument &doc)
{
    doc.setCustomFields(
            { MNCustomGuestField(MNGuestProperty::YesNo, QStringLiteral("Smoker"), {}, QVariant(),
                                 QString(), 1.0, 0),
              MNCustomGuestField(MNGuestProperty::Selection, QStringLiteral("Room"),
                                 { "A", "B", "C" }, QVariant(), QString(), 1.0, 1) },
            {}, false);
}

} // namespace

class tst_CustomFieldPage : public QObject
{
    Q_OBJECT

private slots:
    void bulkEditOnlyForSelectionFields();
    void weightingAppliedOnceWithoutUndo();
    void weightingFollowsAReplacedField();
};

void tst_CustomFieldPage::bulkEditOnlyForSelectionFields()
{
    MNDocument doc;
    FieldPageShell shell(&doc);
    setPageFields(doc);
    MNCustomFieldAffinityView yesNo(nullptr, &doc, 0);
    MNCustomFieldAffinityView selection(nullptr, &doc, 1);
    // Both pages are shown first, because isVisible() is false for a child of an unshown page and
    // the check for yes/no would then prove nothing.
    yesNo.show();
    selection.show();
    QVERIFY(!yesNo.bulkEditButton()->isVisible());
    QVERIFY(selection.bulkEditButton()->isVisible());
    QVERIFY(selection.bulkEditButton()->isEnabled());
    QCOMPARE(selection.fieldName(), QStringLiteral("Room"));
    QCOMPARE(selection.weightingSpinBox()->minimum(), 0.1);
    QCOMPARE(selection.weightingSpinBox()->maximum(), 10.0);
    selection.bulkEditButton()->click();
    QCOMPARE(shell.bulkEdits, QList<int> { 1 });
}

void tst_CustomFieldPage::weightingAppliedOnceWithoutUndo()
{
    MNDocument doc;
    FieldPageShell shell(&doc);
    setPageFields(doc);
    markPlanSaved(&doc);
    MNCustomFieldAffinityView page(nullptr, &doc, 1);
    QSignalSpy rescored(&doc, &MNDocument::eventEditCustomAffinity);
    for (int i = 0; i < 10; ++i)
        page.weightingSpinBox()->stepUp();
    // No event loop has run during the ten steps, so a timer started by them cannot have fired
    // yet.
    QCOMPARE(rescored.count(), 0);
    QTRY_COMPARE(rescored.count(), 1);
    // Waits on after the first signal, so that a second, late one would be counted.
    QTest::qWait(150);
    QCOMPARE(rescored.count(), 1);
    // Ten steps of 0.1 take the weighting from 1.0 to 2.0, so the single signal carried the sum of
    // the run.
    QCOMPARE(doc.customField(1).weighting(), 2.0);
    QVERIFY(doc.needsSaving());
    QVERIFY(shell.checkpoints.isEmpty());
}

void tst_CustomFieldPage::weightingFollowsAReplacedField()
{
    MNDocument doc;
    FieldPageShell shell(&doc);
    setPageFields(doc);
    // Held by pointer so that the page can be destroyed in mid-test while the plan lives on.
    auto page = std::make_unique<MNCustomFieldAffinityView>(nullptr, &doc, 1);
    page->weightingSpinBox()->setValue(0.5);
    // The fields are replaced (as by an undo) before the change applies.
    setPageFields(doc);
    // The replaced field began again at 1.0, so reaching 0.5 shows that the pending change went to
    // the field now at index 1.
    QTRY_COMPARE(doc.customField(1).weighting(), 0.5);

    // A page gone before its timer fires applies nothing.
    page->weightingSpinBox()->setValue(3.0);
    page.reset();
    // Long enough for a change still pending to be applied. Had it outlived the page, the
    // weighting would now be 3.0.
    QTest::qWait(150);
    QCOMPARE(doc.customField(1).weighting(), 0.5);
}

MN_TEST_MAIN(tst_CustomFieldPage)
#include "tst_customfieldpage.moc"
