// The visualization colours dialog: which property it opens on, one or two
// colours per value, the automatic colours, and edits kept across switches
// until they are applied.
#include "mndocument.h"
#include "mnplanbuilder.h"
#include "mnsharedwidgets.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnvisualizationdlgimpl.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

namespace {

// Thirteen groups of one guest each, meals Fish and Meat.
void buildVizPlan(MNDocument &doc)
{
    // The group number is padded to two digits, G00 to G12, so that order by text equals order by
    // number and table row 12 is G12. Without the padding G10 would sort before G2. Even guests
    // get Meat and odd ones Fish.
    MNPlanBuilder plan(doc);
    for (int i = 0; i < 13; ++i) {
        MNGroup *group = plan.group(QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0')));
        plan.guest(QStringLiteral("Guest%1").arg(i), QStringLiteral("Smith"))
                .meal(i % 2 ? QStringLiteral("Fish") : QStringLiteral("Meat"))
                .group(group)
                .add();
    }
}

// Stands in for a user's pick. The colour goes into the palette under the button's own background
// role, and colourChanged() is emitted by hand so that whoever listens hears of it.
void setVizColour(MNColourButton *button, const QColor &colour)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::All, button->backgroundRole(), colour);
    button->setPalette(palette);
    emit button->colourChanged(colour);
}

QComboBox *vizField(MNVisualizationDlgImpl &dialog)
{
    return dialog.findChild<QComboBox *>(QStringLiteral("m_fieldComboBox"));
}

QSpinBox *vizCount(MNVisualizationDlgImpl &dialog)
{
    return dialog.findChild<QSpinBox *>(QStringLiteral("m_numColoursSpinBox"));
}

} // namespace

// The tests work on dialogs that are never shown, reaching the table, the property list and the
// colour count as child widgets. Results are read from the buttons, from the document's stored
// colours and from the settings store.
class TestVisualizationDlg : public QObject
{
    Q_OBJECT
private slots:
    // Every test function and every data row gets fresh settings, so a last edited property stored
    // by one cannot decide what the next one opens on.
    void init() { m_settings = std::make_unique<MNTestSettings>(); }
    void cleanup() { m_settings.reset(); }
    void opensOnProperty_data();
    void opensOnProperty();
    void automaticColours();
    void editsKeptAcrossSwitches();
    void okWithoutChanges();

private:
    std::unique_ptr<MNTestSettings> m_settings;
};

void TestVisualizationDlg::opensOnProperty_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("lastEdited");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("countEnabled");

    // The property passed in wins over the last edited one.
    QTest::newRow("given") << "Gender" << "Meal" << "Gender" << 1 << false;
    // An empty name falls back on the last edited property.
    QTest::newRow("last edited") << "" << "Meal" << "Meal" << 1 << false;
    // In these rows Group alone has two colours per value, and alone lets the user change their
    // number.
    QTest::newRow("groups in two colours") << "Group" << "" << "Group" << 2 << true;
    // A name that is given but not in the list leads to the first entry, not to the last edited
    // Meal.
    QTest::newRow("no entry: the first") << "Score" << "Meal" << "Gender" << 1 << false;
}

void TestVisualizationDlg::opensOnProperty()
{
    QFETCH(QString, given);
    QFETCH(QString, lastEdited);
    QFETCH(QString, shown);
    QFETCH(int, columns);
    QFETCH(bool, countEnabled);

    MNDocument doc;
    buildVizPlan(doc);
    // Must be stored before the dialog is built, since the property is chosen on opening.
    m_settings->store()->setLastEditedVizProperty(lastEdited);
    MNVisualizationDlgImpl dialog(nullptr, &doc, given);
    QCOMPARE(dialog.currentProperty(), shown);
    auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("m_tableWidget"));
    QCOMPARE(table->columnCount(), columns);
    // The dialog is not on screen, so isVisible() would be false in any case; isVisibleTo() tells
    // whether the header would show along with it. Column titles are needed only for two colours.
    QCOMPARE(table->horizontalHeader()->isVisibleTo(&dialog), columns == 2);
    QCOMPARE(vizCount(dialog)->value(), columns);
    QCOMPARE(vizCount(dialog)->isEnabled(), countEnabled);
    QVERIFY(!dialog.isModified());
}

void TestVisualizationDlg::automaticColours()
{
    MNDocument doc;
    buildVizPlan(doc);
    MNVisualizationDlgImpl dialog(nullptr, &doc, QStringLiteral("Group"));
    QCOMPARE(dialog.findChild<QTableWidget *>()->rowCount(), 13);
    // Thirteen groups are enough to make the colours repeat: row 12 gets the same outer colour as
    // row 0, and only its inner colour tells the two apart.
    dialog.onRestoreDefault();
    QVERIFY(dialog.isModified());
    QCOMPARE(dialog.colourButton(0, 0)->colour(), QColor(251, 128, 114));
    QCOMPARE(dialog.colourButton(0, 1)->colour(), QColor(251, 128, 114));
    QCOMPARE(dialog.colourButton(12, 0)->colour(), QColor(251, 128, 114));
    QCOMPARE(dialog.colourButton(12, 1)->colour(), QColor(190, 186, 218));
    dialog.apply();
    QVERIFY(!dialog.isModified());
    // Colours are stored by property and value name, not by row: row 12 of the table is found
    // again as G12.
    const MNColourPair stored = doc.visualizationColours().knownColours("Group", "G12");
    QCOMPARE(stored.colour1, QColor(251, 128, 114));
    QCOMPARE(stored.colour2, QColor(190, 186, 218));

    vizField(dialog)->setCurrentText(QStringLiteral("Gender"));
    dialog.onRestoreDefault();
    const QColor gender[] = { QColor(253, 181, 242), QColor(118, 193, 245), QColor(217, 217, 217) };
    // Gender has one colour per value, so only column 0 is compared.
    for (int row = 0; row < 3; ++row)
        QCOMPARE(dialog.colourButton(row, 0)->colour(), gender[row]);
}

// Colours chosen for one property survive a look at another and a change
// of the number of colours; OK stores them all.
void TestVisualizationDlg::editsKeptAcrossSwitches()
{
    MNDocument doc;
    buildVizPlan(doc);
    MNVisualizationDlgImpl dialog(nullptr, &doc, QStringLiteral("Meal"));
    // Row 0 is Fish although the first guest has Meat: the rows do not follow the order in which
    // guests were added.
    setVizColour(dialog.colourButton(0, 0), QColor(1, 2, 3));
    vizField(dialog)->setCurrentText(QStringLiteral("Group"));
    setVizColour(dialog.colourButton(1, 0), QColor(4, 5, 6));
    setVizColour(dialog.colourButton(1, 1), QColor(7, 8, 9));
    // Going down to one colour keeps the outer one, 4, 5, 6, for G01; the inner 7, 8, 9 is not
    // stored on OK.
    vizCount(dialog)->setValue(1);
    QCOMPARE(dialog.colourButton(1, 0)->colour(), QColor(4, 5, 6));
    vizField(dialog)->setCurrentText(QStringLiteral("Meal"));
    QCOMPARE(dialog.colourButton(0, 0)->colour(), QColor(1, 2, 3));
    // The property on show at accept() is the one remembered as last edited, so this last switch
    // decides the final check.
    vizField(dialog)->setCurrentText(QStringLiteral("Group"));
    QVERIFY(dialog.isModified());
    dialog.accept();

    const MNVisualizationColours &stored = doc.visualizationColours();
    QCOMPARE(stored.knownColours("Meal", "Fish").colour1, QColor(1, 2, 3));
    QCOMPARE(stored.numColours("Group"), 1);
    // One colour per value: the outer colour is both.
    QCOMPARE(stored.knownColours("Group", "G01").colour1, QColor(4, 5, 6));
    QCOMPARE(stored.knownColours("Group", "G01").colour2, QColor(4, 5, 6));
    QCOMPARE(m_settings->store()->lastEditedVizProperty(), QStringLiteral("Group"));
}

void TestVisualizationDlg::okWithoutChanges()
{
    MNDocument doc;
    buildVizPlan(doc);
    // The colours are brought up to date before the plan is marked as saved. Any need to save
    // found later can then only come from the dialog.
    doc.updateVisualizationColours(false);
    markPlanSaved(&doc);
    MNVisualizationDlgImpl dialog(nullptr, &doc, QStringLiteral("Meal"));
    dialog.accept();
    QVERIFY(!doc.needsSaving());
    // The property is remembered even though nothing was edited: it goes to the settings and
    // leaves the plan untouched.
    QCOMPARE(m_settings->store()->lastEditedVizProperty(), QStringLiteral("Meal"));
}

MN_TEST_MAIN(TestVisualizationDlg)
#include "tst_visualizationdlg.moc"
