// The grid of one custom field's values: its labels by field type, storing a
// level with its undo step, an unchanged level costing nothing, and a field
// replaced or removed under the grid.
#include "mncustomfieldaffinitytable.h"
#include "mntestsupport.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnsignallog.h"
#include "mnstubshell.h"
#include "mntestmain.h"

#include <QHeaderView>
#include <QtTest>

#include <memory>

namespace {

// Records the undo steps and active-view notices of the grid.
class FieldGridShell : public MNStubShell
{
public:
    // The shell holds a bare pointer to the plan. The grids below are built without a shell
    // argument, so the tests rely on this object being alive while they edit.
    explicit FieldGridShell(MNDocument *document) : m_document(document) { }
    MNDocument *getDocument() const override { return m_document; }
    void addUndoCheckpoint(const QString &label) override { checkpoints << label; }
    void setActiveView(MNView *view) override { activeViews << view; }

    // Labels are kept in order of arrival, and tests clear the list between phases so that a
    // comparison covers only the edits after it.
    QStringList checkpoints;
    QList<MNView *> activeViews;

private:
    MNDocument *m_document;
};

// The type is passed as a plain int so that data rows can carry it in an int column. The values
// stay empty for types that take no list.
MNCustomGuestField fieldOfType(int type, const QString &name, const QStringList &values = {})
{
    return MNCustomGuestField(type, name, values, QVariant(), QString(), 1.0, 0);
}

// The count comes from the grid itself, so a grid without rows or columns gives an empty list,
// which compares equal to the empty label lists of the data rows.
QStringList headerTexts(const MNAffinityTable &grid, Qt::Orientation orientation)
{
    QStringList texts;
    const int count = orientation == Qt::Horizontal ? grid.columnCount() : grid.rowCount();
    for (int i = 0; i < count; ++i)
        texts << grid.headerText(orientation, i);
    return texts;
}

} // namespace

class tst_CustomFieldGrid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void labelsFollowTheFieldType_data();
    void labelsFollowTheFieldType();
    void levelIsStoredWithItsUndoStep_data();
    void levelIsStoredWithItsUndoStep();
    void unchangedLevelTakesNoStep();
    void replacedFieldIsLookedUpAgain();
    void clickMeansNoActivePane();

private:
    // Declared before the shell, so that even without cleanup() the shell, which points at the
    // plan, would be destroyed first.
    std::unique_ptr<MNDocument> m_doc;
    std::unique_ptr<FieldGridShell> m_shell;
};

void tst_CustomFieldGrid::init()
{
    // The plan has to exist before the shell, which takes its raw pointer.
    m_doc = std::make_unique<MNDocument>();
    m_shell = std::make_unique<FieldGridShell>(m_doc.get());
}

void tst_CustomFieldGrid::cleanup()
{
    // Reverse order of init(): the shell goes while the plan it points at still exists.
    m_shell.reset();
    m_doc.reset();
}

void tst_CustomFieldGrid::labelsFollowTheFieldType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("labels");

    const QStringList wines = { "Red", "White", "Rosé" };
    QTest::newRow("yes/no") << int(MNGuestProperty::YesNo) << QStringList() << QStringList{ "No", "Yes" };
    QTest::newRow("selection") << int(MNGuestProperty::Selection) << wines << wines;
    QTest::newRow("text") << int(MNGuestProperty::Text) << QStringList() << QStringList();
    QTest::newRow("number") << int(MNGuestProperty::Number) << QStringList() << QStringList();
    // The same values as the selection row, but no labels expected: the type decides, not whether
    // the field has a value list.
    QTest::newRow("tags") << int(MNGuestProperty::Tags) << wines << QStringList();
}

void tst_CustomFieldGrid::labelsFollowTheFieldType()
{
    QFETCH(int, type);
    QFETCH(QStringList, values);
    QFETCH(QStringList, labels);
    m_doc->setCustomFields({ fieldOfType(type, QStringLiteral("Field"), values) }, {}, false);

    // Index 0 picks the field just set. The grid lives on the stack and so is gone before
    // cleanup() destroys the plan.
    MNCustomFieldAffinityTable grid(nullptr, m_doc.get(), 0);
    QCOMPARE(grid.rowCount(), int(labels.size()));
    QCOMPARE(grid.columnCount(), int(labels.size()));
    QCOMPARE(headerTexts(grid, Qt::Horizontal), labels);
    QCOMPARE(headerTexts(grid, Qt::Vertical), labels);
    QVERIFY(grid.diagonalEditable());
    // A text field does exist at index 0, yet field() must be null for it, because its type gives
    // the grid no labels.
    QCOMPARE(grid.field() != nullptr, !labels.isEmpty());
}

void tst_CustomFieldGrid::levelIsStoredWithItsUndoStep_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    // Cell (2, 0) has a separate mirror cell (0, 2), while (1, 1) is its own mirror. The two rows
    // cover both forms of the symmetric store.
    QTest::newRow("off the diagonal") << 2 << 0;
    QTest::newRow("on the diagonal") << 1 << 1;
}

void tst_CustomFieldGrid::levelIsStoredWithItsUndoStep()
{
    QFETCH(int, row);
    QFETCH(int, column);
    m_doc->setCustomFields({ fieldOfType(MNGuestProperty::Selection, QStringLiteral("Wine"),
                                         { "Red", "White", "Rosé" }) },
                           {}, false);
    MNCustomFieldAffinityTable grid(nullptr, m_doc.get(), 0);
    // Marked saved after the fields are set, so that needsSaving() at the end can come only from
    // the level stored below.
    markPlanSaved(m_doc);
    MNSignalLog log(m_doc.get(), { { "eventEditCustomAffinity", "custom" } });

    grid.setProximityAt(row, column, MNGuest::NotNextTo);
    // Comparing the whole list also proves that there was one step and not two, although two
    // mirrored cells take the level.
    QCOMPARE(m_shell->checkpoints, QStringList{ "Edit custom proximity" });
    QCOMPARE(m_doc->customField(0).affinity(row, column), int(MNGuest::NotNextTo));
    QCOMPARE(m_doc->customField(0).affinity(column, row), int(MNGuest::NotNextTo));
    QCOMPARE(grid.proximityAt(column, row), int(MNGuest::NotNextTo));
    QCOMPARE(log.names, QStringList{ "custom" });
    QVERIFY(m_doc->needsSaving());
}

void tst_CustomFieldGrid::unchangedLevelTakesNoStep()
{
    m_doc->setCustomFields({ fieldOfType(MNGuestProperty::YesNo, QStringLiteral("Vegan")) }, {},
                           false);
    MNCustomFieldAffinityTable grid(nullptr, m_doc.get(), 0);
    // Gives the pair its starting level. The step this records is cleared next, so the checks
    // below start from nothing.
    grid.setProximityAt(0, 1, MNGuest::NearTo);
    m_shell->checkpoints.clear();
    markPlanSaved(m_doc);
    MNSignalLog log(m_doc.get());

    // Again the level it has, and neutral on a cell that holds none.
    grid.setProximityAt(1, 0, MNGuest::NearTo);
    // The call before this one names the mirror (1, 0) of the cell set as (0, 1), so the grid must
    // recognise the level through the symmetry too.
    grid.setProximityAt(1, 1, MNGuest::Neutral);
    QCOMPARE(m_shell->checkpoints, QStringList());
    QCOMPARE(log.names, QStringList());
    QVERIFY(!m_doc->needsSaving());
}

void tst_CustomFieldGrid::replacedFieldIsLookedUpAgain()
{
    m_doc->setCustomFields({ fieldOfType(MNGuestProperty::YesNo, QStringLiteral("Vegan")),
                             fieldOfType(MNGuestProperty::Selection, QStringLiteral("Wine"),
                                         { "Red", "White" }) },
                           {}, false);
    // Index 1 is the Wine field. The grid keeps to this place in the list while the fields are
    // exchanged below.
    MNCustomFieldAffinityTable grid(nullptr, m_doc.get(), 1);
    grid.setProximityAt(0, 1, MNGuest::NotNearTo);

    // A snapshot put back, as undo does: the grid reads the restored field.
    const MNDocument before(*m_doc);
    // The live plan now differs from the snapshot: NextTo here, NotNearTo there. Reading NotNearTo
    // afterwards proves that the grid uses the restored field.
    grid.setProximityAt(0, 1, MNGuest::NextTo);
    *m_doc = before;
    // The assignment is followed by this signal by hand, which tells listeners that the plan's
    // content was exchanged.
    emit m_doc->eventRefresh();
    QCOMPARE(grid.proximityAt(1, 0), int(MNGuest::NotNearTo));

    // The fields replaced: the grid follows the field now at its place.
    m_doc->setCustomFields({ fieldOfType(MNGuestProperty::YesNo, QStringLiteral("Vegan")),
                             fieldOfType(MNGuestProperty::Selection, QStringLiteral("Wine"),
                                         { "Red", "White", "Sparkling" }) },
                           {}, true);
    QCOMPARE(headerTexts(grid, Qt::Horizontal), (QStringList{ "Red", "White", "Sparkling" }));
    // Cell (2, 2) did not exist while the field had two values, so storing here works only if the
    // grid has taken on the new size.
    grid.setProximityAt(2, 2, MNGuest::NearTo);
    QCOMPARE(m_doc->customField(1).affinity(2, 2), int(MNGuest::NearTo));

    // The field gone: an empty grid that stores nothing.
    m_doc->setCustomFields({ fieldOfType(MNGuestProperty::YesNo, QStringLiteral("Vegan")) }, {},
                           true);
    // One field is left, at index 0, so the grid's index 1 is now past the end of the list.
    QCOMPARE(grid.rowCount(), 0);
    QCOMPARE(grid.columnCount(), 0);
    QVERIFY(!grid.field());
    m_shell->checkpoints.clear();
    // Editing without a field must do nothing: no undo step, and the cell still reads as neutral.
    grid.setProximityAt(0, 1, MNGuest::NextTo);
    QCOMPARE(grid.proximityAt(0, 1), int(MNGuest::Neutral));
    QCOMPARE(m_shell->checkpoints, QStringList());
}

void tst_CustomFieldGrid::clickMeansNoActivePane()
{
    m_doc->setCustomFields({ fieldOfType(MNGuestProperty::YesNo, QStringLiteral("Vegan")) }, {},
                           false);
    MNCustomFieldAffinityTable grid(nullptr, m_doc.get(), 0);
    grid.resize(400, 200);
    grid.show();
    // The cell's rectangle and the mouse click need a window that is laid out and on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // visualRect() answers in viewport coordinates, which is why the click goes to the viewport
    // and not to the grid.
    const QRect cell = grid.visualRect(grid.model()->index(0, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    // The header's signal is emitted directly in place of a click on the second column's heading.
    emit grid.horizontalHeader()->sectionClicked(1);
    // One null for the cell and one for the heading. A further notice from either would make the
    // list longer and fail.
    QCOMPARE(m_shell->activeViews, (QList<MNView *>{ nullptr, nullptr }));
}

MN_TEST_MAIN(tst_CustomFieldGrid)
#include "tst_customfieldgrid.moc"
