// The import wizard's first page: the source settings guessed and read into
// the grid, the field combos' rules, Next's checks, grid editing with the
// split and join dialogs, and what the wizard keeps of the user's settings.
#include "mnballoontips.h"
#include "mndelimitedtext.h"
#include "mndocument.h"
#include "mnexportdata.h"
#include "mnexportdatadlgimpl.h"
#include "mngroup.h"
#include "mnplanreader.h"
#include "mnviewsettings.h"
#include "mnexportroundtrip.h"
#include "mnfiles.h"
#include "mncustomfieldsdlgimpl.h"
#include "mncustomfieldsedit.h"
#include "mncustomfieldstable.h"
#include "mngetlistselectiondlgimpl.h"
#include "mngetstringdlgimpl.h"
#include "mnimportdatadlgimpl.h"
#include "mnimportfields.h"
#include "mnimportgridmodel.h"
#include "mnimportmapping.h"
#include "mnjoincolsdlgimpl.h"
#include "mnmessages.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnguestslistview.h"
#include "mngroupslistview.h"
#include "mnimportrun.h"
#include "mnplanbuilder.h"
#include "mnsharedwidgets.h"
#include "mnshellfixture.h"
#include "mnspreadsheet.h"
#include "mnsplitcolsdlgimpl.h"
#include "mnspreadsheetreader.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mnusersettings.h"

#include "mnhostileimports.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QHash>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTextBrowser>
#include <QTreeWidgetItemIterator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <sys/stat.h>
#include <memory>

namespace {

// Finds a widget by type and object name anywhere below the parent. A missing widget ends the
// whole test program through qFatal, which is why callers use the pointer without a null check.
// The widget stays owned by its parent, so the pointer is good only as long as the wizard lives.
template<typename T> T *child(const QWidget &parent, const char *name)
{
    T *widget = parent.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

QString cell(const MNImportDataDlgImpl &wizard, int row, int column)
{
    const MNImportGridModel *model = wizard.gridModel();
    if (row < 0 || row >= model->rowCount() || column < 0 || column >= model->columnCount())
        return QStringLiteral("<none>");
    return model->text(row, column);
}

// An .xls workbook whose 8,000-character text says it has 20,000: the rest
// would run on through a third record.
void writeLongerXlsText(const QString &path)
{
    // A QVERIFY that fails in this helper returns from the helper alone. The calling test goes on,
    // already marked as failed.
    QVERIFY(writeSpreadsheetFile(path, QStringLiteral("Data"),
                                 { { QStringLiteral("a"), QString(8000, QLatin1Char('Q')) } },
                                 false, nullptr));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The bytes sought are the stored length, low byte first (0x1F40 is 8,000), one more byte and
    // the start of the text in two-byte characters. The size 6 must be given because the literal
    // holds a zero byte, at which a plain C string would end.
    const qsizetype at = bytes.indexOf(QByteArray("\x40\x1f\x01Q\0Q", 6));
    QVERIFY(at > 0);
    // Writes 0x4E20, which is 20,000, over the length, again low byte first. The text itself is
    // left at 8,000 characters, so the length and the content no longer agree.
    bytes[at] = char(0x20);
    bytes[at + 1] = char(0x4E);
    // Reading left the position at the end of the file. Without going back to the start, the
    // changed bytes would be appended instead of replacing the old ones; the size does not change,
    // so nothing is left over.
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Takes as many cells as the grid has columns, so comparing the result with a list checks the
// number of columns too.
QStringList rowTexts(const MNImportDataDlgImpl &wizard, int row)
{
    QStringList texts;
    for (int column = 0; column < wizard.gridModel()->columnCount(); ++column)
        texts.append(cell(wizard, row, column));
    return texts;
}

// Selects exactly the given columns, counted from 0. The view is switched to MultiSelection
// meanwhile, so that each selectColumn adds to the columns before it instead of replacing them,
// and then gets its own mode back, since the wizard's code is to be tested with the mode it set.
void selectColumns(MNImportDataDlgImpl &wizard, const QList<int> &columns)
{
    QTableView *table = wizard.grid();
    table->clearSelection();
    const auto mode = table->selectionMode();
    table->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const int column : columns)
        table->selectColumn(column);
    table->setSelectionMode(mode);
}

// The same for rows. The numbers are those of the grid model: 1 is the first data row, and 0 would
// be the row of field choosers.
void selectRows(MNImportDataDlgImpl &wizard, const QList<int> &rows)
{
    QTableView *table = wizard.grid();
    table->clearSelection();
    const auto mode = table->selectionMode();
    table->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const int row : rows)
        table->selectRow(row);
    table->setSelectionMode(mode);
}

// Runs act on the modal dialog of type T once it shows; events processed
// before it opens do not use the turn up.
template<typename T> void onModal(QObject *context, std::function<void(T *)> act)
{
    // The timer belongs to the context. If the dialog never opens, the watch lasts until the
    // context is destroyed, so a test that may see no dialog should pass an object of its own.
    auto *timer = new QTimer(context);
    // The timer and the action are captured by value, because this function has returned long
    // before the dialog shows. What the action itself captures by reference must still be alive at
    // that time.
    QObject::connect(timer, &QTimer::timeout, context, [timer, act] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            // Stopped before the action runs: the action may process events, and a timer still
            // running would call it a second time for the same dialog. deleteLater is used because
            // the timer is at this moment delivering its own signal.
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    // With an interval of 0 the timer fires on each pass of the event loop, also of the loop a
    // modal dialog runs inside exec(). This call must therefore come before the step that opens
    // the dialog, as that step does not return until the dialog is closed.
    timer->start(0);
}

// The user's mappings file in the home folder, holding `content`; empty
// where it could not be written.
QString writeUserMappings(const MNTestHome &home, const QByteArray &content)
{
    // Tests that read the file back after a save or merge build or keep this same path, so it must
    // match the place where the wizard looks for the user's mappings below the test home.
    const QString path = QDir(home.path()).filePath(QStringLiteral("data/Mensaro/imports.xml"));
    QFile file(path);
    // The order matters: the folder is made first, since opening a file for writing does not
    // create missing folders. Callers check the returned path for being empty before they go on.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly)
        || file.write(content) != content.size())
        return QString();
    return path;
}

// The delivered mappings, in a file newer than the user's: the next wizard
// merges them into the user's file.
bool deliverMappings(const QString &path, const QList<MNImportMapping> &mappings)
{
    // If the file cannot be written the hook is left as it was and the caller's QVERIFY fails.
    // Call this before the wizard is opened, since the merge takes place while it opens; cleanup()
    // sets the hook back to an empty path.
    if (!writeImportMappingFile(path, mappings))
        return false;
    QFile(path).setFileTime(QDateTime::currentDateTime().addSecs(60),
                            QFileDevice::FileModificationTime);
    MNImportDataDlgImpl::setMappingUpdateFileTestHook(path);
    return true;
}

} // namespace

// Qt Test runs the private slots one by one, with init() before and cleanup() after each row of
// data. The methods in the plain private section are helpers and are not run as tests. The tests
// share the plan the wizards import into, and the texts of the message boxes together with the one
// answer given to them, so that no box waits for a user.
class tst_ImportWizard : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sourceSettingsGuessed_data();
    void sourceSettingsGuessed();
    void gridShowsHeadersAndRows();
    void longListShownAndImportedFromTheGrid();
    void nextChecksTheMapping_data();
    void nextChecksTheMapping();
    void singleColumnFieldsMoveAndGroupOption();
    void headerRowTipShownOnce();
    void customFieldEntryAndUnmappedWarning();
    void unmappedWarningFollowsCellEdits();
    void addRowBelowSelection();
    void deleteKeysOnlyInTheGridOnPageOne();
    void copyColumns();
    void joinColumns();
    void joinRefusesFiveColumns();
    void splitColumns();
    void splitGuessesSeparator_data();
    void splitGuessesSeparator();
    void splitRefusesColumnWithoutSeparator();
    void mergeChoicesKeptWhenHidden();
    void unreadableSourceIsNamed();
    void refusedRereadRestoresEveryCombo();
    void browseRefusesPlanFiles_data();
    void browseRefusesPlanFiles();
    void worksheetChosenFromList();
    void worksheetChoiceCancelled();
    void worksheetOfTheExactNameChosen();
    void resultPageMergesAndLeavesOutUnchecked();
    void resultListsShowEveryColumnWithoutSelection();
    void mergeChoiceChangedTwice();
    void duplicatesFlaggedWithButtons();
    void cancelAfterRunLeavesPlan();
    void allRowsSkippedIsSaid();
    void onlyTheIssuesFileOpens();
    void customFieldFromColumn();
    void customFieldCancelledIgnoresColumn();
    void mappingSavedAppliedAndRefused();
    void mappingFileKeptWholeWhenTheWizardOpens_data();
    void mappingFileKeptWholeWhenTheWizardOpens();
    void mappingFileStaysReadableAfterTheMerge();
    void mappingMergeRefusedPastTheLimits();
    void mappingSaveRefusedPastTheLimits();
    void mappingSaveNeverPassesTheReadSize_data();
    void mappingSaveNeverPassesTheReadSize();
    void mappingAfterEditsAsksOnce_data();
    void mappingAfterEditsAsksOnce();
    void mappingQuestionTakesNoStrayReturn_data();
    void mappingQuestionTakesNoStrayReturn();
    void workbookSizedByCellsThatExist();
    void workbookBooleansAndFormulaResultsImported_data();
    void workbookBooleansAndFormulaResultsImported();
    void moreViewStartsAtTheTop();
    void hostileSourcesSayWhy_data();
    void hostileSourcesSayWhy();
    void deliveredTypesBringAnExportBack_data();
    void deliveredTypesBringAnExportBack();
    void runShowsProgressAndCountsLeftOutRows();
    void importTypeChoosesTheLastMappingNamingIt();
    void fieldChooserMadeOnlyForTheColumnOpened();
    void unknownSelectionValuesOfASavedMapping_data();
    void worksheetRowPromptFromTenThousandRows_data();
    void worksheetRowPromptFromTenThousandRows();
    void unknownSelectionValuesOfASavedMapping();
    void deliveredTypeAsksNothingOfAPlanWithCustomFields();
    void deliveredTypesReadASampleExport_data();
    void deliveredTypesReadASampleExport();
    void deliveredTypesMatchHeadingsOnlyForExports_data();
    void deliveredTypesMatchHeadingsOnlyForExports();

private:
    // The result page's guest items for a guest shown "first last", in both lists.
    QList<QTreeWidgetItem *> resultItems(const MNImportDataDlgImpl &wizard, const QString &name);
    // The wizard comes back after Next was clicked, whether or not it reached the result page, so
    // a caller that needs that page checks isOnResultPage().
    std::unique_ptr<MNImportDataDlgImpl> runThrough(const QByteArray &csv, const QList<int> &fields);
    QString writeSource(const QString &name, const QByteArray &content);
    std::unique_ptr<MNImportDataDlgImpl> open(const QString &path);

    // Made anew for each test, so a merge choice or an export format stored by one test is not met
    // by the next.
    std::unique_ptr<MNTestSettings> m_settings;
    // Holds the source files of one test; the folder and what is in it are removed when the
    // pointer is reset in cleanup().
    std::unique_ptr<QTemporaryDir> m_dir;
    // Wizards get the address of this plan, so it has to outlive them. They are locals of the test
    // functions and are gone before init() assigns a new plan.
    MNDocument m_plan;
    // The texts of the message boxes in the order they were asked for. Many tests compare the
    // whole list, which also proves that no other question came up.
    QStringList m_messages;
    // The index of the button that answers a box, counted from 0. In the questions met here 0 goes
    // on ("Import", "Continue", "Save") and 1 holds back ("Cancel", "Don't save").
    int m_answer = 0;
};

// Gives each test, and each data row of a test, an empty plan, no recorded messages and the answer
// that goes on.
void tst_ImportWizard::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_plan = MNDocument();
    m_messages.clear();
    m_answer = 0;
    // The hook takes the place of the box on the screen: it notes the text and returns the chosen
    // answer. The answer is read when the box is asked for, so a test can change m_answer between
    // two steps of the same wizard.
    setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
        m_messages.append(request.text);
        return m_answer;
    });
}

void tst_ImportWizard::cleanup()
{
    // The hooks are set on the program and on the dialog's class, not on one wizard, so one left
    // in place would reach the wizards of the next test. The message hook also captures this
    // object.
    setMessageBoxTestHook(nullptr);
    MNImportDataDlgImpl::setFileChooserTestHook(nullptr);
    MNImportDataDlgImpl::setMappingUpdateFileTestHook(QString());
    m_dir.reset();
    m_settings.reset();
}

// Writes the bytes unchanged, so that a test decides on encoding and line ends itself, and
// replaces an earlier file of that name. The file is closed when the function returns, so the
// wizard finds the complete content.
QString tst_ImportWizard::writeSource(const QString &name, const QByteArray &content)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write source");
    return path;
}

// The constructor already reads the source. Questions, error messages and the choice of a
// worksheet come up inside this call, so answers, hooks and onModal watches have to be set before
// it.
std::unique_ptr<MNImportDataDlgImpl> tst_ImportWizard::open(const QString &path)
{
    return std::make_unique<MNImportDataDlgImpl>(nullptr, &m_plan, path);
}

// firstRow is what grid row 1 must show, the first row after those ignored. A wrong separator or a
// wrong header guess therefore shows up there as well as in the combos.
void tst_ImportWizard::sourceSettingsGuessed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("ignoreFirst");
    QTest::addColumn<QStringList>("firstRow");
    // Semicolon has no entry of its own in the combo: it shows as "other-->" with ";" in the line
    // edit beside it. The ";" and "," inside quotes belong to the values, so the first data row
    // has two cells.
    QTest::newRow("semicolon csv")
            << "eu.csv" << QByteArray("Name;Notes\n\"Smith; John\";\"a, b\"\nAnn;c\n") << "CSV"
            << "other-->" << 1 << QStringList { "Smith; John", "a, b" };
    // One line speaks for ";" and the other for ",", and comma wins. The first line then is a
    // single cell, "Ann;x", and is filled up with an empty one because the second line has two.
    QTest::newRow("tie") << "tie.csv" << QByteArray("Ann;x\nBob,y\n") << "CSV"
                         << "COMMA" << 0 << QStringList { "Ann;x", "" };
    // A .txt file gets the format "custom" where a .csv gets "CSV"; the separator is guessed from
    // the content in both cases.
    QTest::newRow("tab text") << "g.txt" << QByteArray("Ann\tSmith\nBob\tJones\n") << "custom"
                              << "TAB" << 0 << QStringList { "Ann", "Smith" };
    // The same headings as in the next row, but with a guest below them: here the first row is
    // taken as a header and ignored.
    QTest::newRow("header") << "h.csv" << QByteArray("First Name,Last Name\nAnn,Smith\n") << "CSV"
                            << "COMMA" << 1 << QStringList { "Ann", "Smith" };
    // A heading line with nothing below it is kept as data. Were it ignored, the grid would have
    // no row to show.
    QTest::newRow("header alone") << "h1.csv" << QByteArray("First Name,Last Name\n") << "CSV"
                                  << "COMMA" << 0 << QStringList { "First Name", "Last Name" };
    // "л" and "в" hold the bytes of ";" and "2" in UTF-16: the separator is
    // guessed from the characters.
    QByteArray utf16("\xff\xfe", 2);
    // Low byte first, to agree with the byte order mark FF FE. For example "л" is U+043B and is
    // written as 3B 04, and 3B on its own is the code of ";". Counting bytes would find semicolons
    // where there are none.
    for (const QChar c : QStringLiteral("Павел,Волков\r\nОлга,Блинова\r\n")) {
        utf16.append(char(c.unicode() & 0xff));
        utf16.append(char(c.unicode() >> 8));
    }
    QTest::newRow("utf-16 csv") << "ru.csv" << utf16 << "CSV" << "COMMA" << 0
                                << QStringList { "Павел", "Волков" };
}

void tst_ImportWizard::sourceSettingsGuessed()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, format);
    QFETCH(QString, separator);
    QFETCH(int, ignoreFirst);
    QFETCH(QStringList, firstRow);
    auto wizard = open(writeSource(name, content));
    QCOMPARE(child<QComboBox>(*wizard, "m_formatComboBox")->currentText(), format);
    QCOMPARE(child<QComboBox>(*wizard, "m_fieldSeparatorComboBox")->currentText(), separator);
    // The line edit matters only for a separator the combo has no entry for, so it is not compared
    // in the other rows.
    if (separator == QLatin1String("other-->"))
        QCOMPARE(child<QLineEdit>(*wizard, "m_fieldSeparatorLineEdit")->text(),
                 QStringLiteral(";"));
    QCOMPARE(child<QSpinBox>(*wizard, "m_ignoreRecordsSpinBox")->value(), ignoreFirst);
    QCOMPARE(rowTexts(*wizard, 1), firstRow);
    QVERIFY(m_messages.isEmpty());
    // Guessing sets combos and the spin box while the wizard opens. None of that may count as a
    // change by the user, or the first re-read would ask about edits that nobody made.
    QVERIFY(!wizard->isModified());
    QVERIFY(!wizard->isGridEdited());
}

// Of the five lines the first becomes the headings, while the blank line and the one holding just
// separators are dropped. With the row of field choosers that leaves three rows: choosers, Ann,
// Bob.
void tst_ImportWizard::gridShowsHeadersAndRows()
{
    auto wizard = open(writeSource(QStringLiteral("g.csv"),
                                   "Name,Seat\n\nAnn,1\n,,\nBob,2,extra\n")); // one header
    const MNImportGridModel *table = wizard->gridModel();
    QCOMPARE(table->rowCount(), 3);
    // The longest line sets the width. Bob's third value makes a third column, so Ann gets an
    // empty cell there and the column, which has no heading, is called "column 3".
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(table->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QCOMPARE(table->headerData(2, Qt::Horizontal).toString(), QStringLiteral("column 3"));
    QCOMPARE(table->headerData(0, Qt::Vertical).toString(), QStringLiteral("property"));
    // Data rows are numbered from 1 in the grid, whatever line of the file they stood on: Bob
    // comes from the fifth line and is "row 2".
    QCOMPARE(table->headerData(2, Qt::Vertical).toString(), QStringLiteral("row 2"));
    QCOMPARE(rowTexts(*wizard, 1), (QStringList { "Ann", "1", "" }));
    QCOMPARE(rowTexts(*wizard, 2), (QStringList { "Bob", "2", "extra" }));
    for (int column = 0; column < 3; ++column)
        QCOMPARE(wizard->fieldCombo(column)->currentIndex(), 0);
}

void tst_ImportWizard::longListShownAndImportedFromTheGrid()
{
    // The run writes files below the home folder, so a test that goes on to the result page has a
    // home folder of its own for them.
    MNTestHome home;
    QByteArray csv = "First name,Last name,Notes\n";
    // One note of 5,000 characters is put at r == 2. Grid rows are one further on because of the
    // chooser row, so it is found at row 3 below.
    for (int r = 0; r < 20000; ++r)
        csv += "Ann" + QByteArray::number(r) + ",Lee," + (r == 2 ? QByteArray(5000, 'x') : "") + "\n";
    auto wizard = open(writeSource(QStringLiteral("long.csv"), csv));
    QCOMPARE(m_messages.size(), 1); // the row count, answered "Import"
    const MNImportGridModel *model = wizard->gridModel();
    // 20,000 guests and the chooser row; the heading line is not among them. The last guest,
    // Ann19999, is in row 20000.
    QCOMPARE(model->rowCount(), 20001);
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->headerData(0, Qt::Vertical).toString(), QStringLiteral("property"));
    QCOMPARE(model->headerData(20000, Qt::Vertical).toString(), QStringLiteral("row 20000"));
    QCOMPARE(model->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QStringLiteral("Notes"));
    QCOMPARE(rowTexts(*wizard, 20000), (QStringList { "Ann19999", "Lee", "" }));
    // The field of a column can be read from the model at row 0, without a combo box having been
    // made for it.
    QCOMPARE(model->data(model->index(0, 0)).toString(), QStringLiteral("<ignore>"));
    QVERIFY(wizard->fieldCombo(2));
    // A long cell shows its start; the cell keeps the whole text.
    const QModelIndex note = model->index(3, 2);
    // The two roles differ for a long text: EditRole gives all 5,000 characters, and the display
    // gives the first 2,000 followed by an ellipsis. Code that needs the value must not take it
    // from the display role.
    QCOMPARE(model->data(note, Qt::EditRole).toString(), QString(5000, QLatin1Char('x')));
    QCOMPARE(model->data(note).toString(), QString(2000, QLatin1Char('x')) + QChar(0x2026));
    // The chooser row is not edited as text, while the data rows are.
    QVERIFY(!(model->flags(model->index(0, 1)) & Qt::ItemIsEditable));
    QVERIFY(model->flags(note) & Qt::ItemIsEditable);

    // Rows 2 to 19999 selected and deleted at once: the rest are numbered again.
    QTableView *table = wizard->grid();
    // Rows 2 to 19999 are 19,998 rows. What stays is the chooser row, Ann0 in row 1 and Ann19999,
    // which moves up from row 20000 to row 2.
    table->selectionModel()->select(QItemSelection(model->index(2, 0), model->index(19999, 2)),
                                    QItemSelectionModel::ClearAndSelect);
    QCOMPARE(wizard->selectedDataRows().size(), 19998);
    child<QPushButton>(*wizard, "m_deleteRowButton")->click();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->headerData(2, Qt::Vertical).toString(), QStringLiteral("row 2"));
    QCOMPARE(rowTexts(*wizard, 2), (QStringList { "Ann19999", "Lee", "" }));

    // The run reads the grid as edited.
    wizard->gridModel()->setText(1, 0, QStringLiteral("Anne"));
    // Entries 2 and 3 are the first and the last name. The notes column stays ignored, which does
    // not keep Next from going on.
    wizard->fieldCombo(0)->setCurrentIndex(2);
    wizard->fieldCombo(1)->setCurrentIndex(3);
    child<QPushButton>(*wizard, "m_nextButton")->click();
    QVERIFY(wizard->isOnResultPage());
    QStringList names;
    // After Next the guests are in the scratch document; the plan itself gets them when the wizard
    // is accepted.
    for (const MNGuest *guest : wizard->scratchDocument().guests())
        names << guest->firstName() + QLatin1Char(' ') + guest->lastName();
    // Sorted because the test is about which guests came through, not about their order.
    names.sort();
    QCOMPARE(names, (QStringList { "Ann19999 Lee", "Anne Lee" }));
}

// fields holds the entry chosen in each column's combo, 0 being "<ignore>". An empty message means
// that Next must go on without saying anything.
void tst_ImportWizard::nextChecksTheMapping_data()
{
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("resultPage");
    const QString name = QStringLiteral(
            "You must import at least a full name, first name or last name.\nChoose the "
            "appropriate guest property for each column using the drop-down boxes with red text.");
    QTest::newRow("no name") << QList<int> { 0, 0, 0 } << name << false;
    // Both a name and a table are missing here. One message comes, the one about the name, so that
    // rule is checked before the one about seats.
    QTest::newRow("seat, no name: name first") << QList<int> { 0, 35, 0 } << name << false;
    QTest::newRow("seat without table")
            << QList<int> { 5, 35, 0 }
            << "If you want to import the seat number, you must also import the table name."
            << false;
    // Full name, seat number and table together: the seat is accepted because the column with its
    // table is there too.
    QTest::newRow("good") << QList<int> { 5, 35, 34 } << QString() << true;
}

void tst_ImportWizard::nextChecksTheMapping()
{
    QFETCH(QList<int>, fields);
    QFETCH(QString, message);
    QFETCH(bool, resultPage);
    auto wizard = open(writeSource(QStringLiteral("g.csv"), "Ann Smith,3,T1\nBob Jones,4,T1\n"));
    for (int column = 0; column < fields.size(); ++column)
        wizard->fieldCombo(column)->setCurrentIndex(fields.at(column));
    child<QPushButton>(*wizard, "m_nextButton")->click();
    // The list is compared whole, so a second message, or any message in the good case, fails the
    // test.
    QCOMPARE(m_messages, message.isEmpty() ? QStringList() : QStringList { message });
    QCOMPARE(wizard->isOnResultPage(), resultPage);
    // Back and Next are each other's opposite: on the first page only Next can be pressed, on the
    // result page only Back.
    QCOMPARE(child<QPushButton>(*wizard, "m_backButton")->isEnabled(), resultPage);
    QCOMPARE(child<QPushButton>(*wizard, "m_nextButton")->isEnabled(), !resultPage);
    if (resultPage) {
        // Going back must show the grid as it was left, not read the source again or lose rows to
        // the run.
        child<QPushButton>(*wizard, "m_backButton")->click();
        QVERIFY(!wizard->isOnResultPage());
        QCOMPARE(rowTexts(*wizard, 2), (QStringList { "Bob Jones", "4", "T1" }));
    }
}

// Some fields may be taken by one column at a time. The column chosen last wins and the earlier
// one falls back to "<ignore>", without a message. Choosing a group field also decides whether
// grouping by last name is on offer.
void tst_ImportWizard::singleColumnFieldsMoveAndGroupOption()
{
    auto wizard = open(writeSource(QStringLiteral("g.csv"), "a,b,c,d\ne,f,g,h\n"));
    QCheckBox *byLastName = child<QCheckBox>(*wizard, "m_groupSameLastNameCheckBox");
    byLastName->setChecked(true);
    wizard->fieldCombo(0)->setCurrentIndex(26); // Group postcode/ZIP
    wizard->fieldCombo(2)->setCurrentIndex(26);
    QCOMPARE(wizard->fieldCombo(0)->currentText(), QStringLiteral("<ignore>"));
    QCOMPARE(wizard->fieldCombo(2)->currentText(), QStringLiteral("Group postcode/ZIP"));

    // These two exclude each other although they are different entries: choosing the second in
    // column 3 sets column 1 back to "<ignore>".
    wizard->fieldCombo(1)->setCurrentIndex(18); // Num. guests
    wizard->fieldCombo(3)->setCurrentIndex(19); // Num. in group
    QCOMPARE(wizard->fieldCombo(1)->currentIndex(), 0);
    QCOMPARE(wizard->fieldCombo(3)->currentIndex(), 19);

    wizard->fieldCombo(0)->setCurrentIndex(2);
    wizard->fieldCombo(1)->setCurrentIndex(2); // first names may fill several columns
    QCOMPARE(wizard->combosWithValue(2), (QList<int> { 0, 1 }));

    // A group column leaves nothing for grouping by last name to do, so the check box is both
    // cleared and disabled. When the column is ignored again the box can be used once more, but
    // its old check mark does not return.
    wizard->fieldCombo(1)->setCurrentIndex(20); // Group
    QVERIFY(!byLastName->isChecked());
    QVERIFY(!byLastName->isEnabled());
    wizard->fieldCombo(1)->setCurrentIndex(0);
    QVERIFY(byLastName->isEnabled());
    QVERIFY(!byLastName->isChecked());
    // -1 stands for no column having the field, since 0 is a valid column.
    QCOMPARE(wizard->comboWithValue(20), -1);
}

// The tip comes up when a field is chosen while the row of headings still counts as data. One
// wizard shows it one time, whatever is chosen later.
void tst_ImportWizard::headerRowTipShownOnce()
{
    auto wizard = open(writeSource(QStringLiteral("g.csv"), "First Name,Email\nAnn,a@b\n"));
    // The headings were recognised on opening, so the count is put back to 0 here. The heading
    // line becomes a data row and there is a reason for the tip.
    child<QSpinBox>(*wizard, "m_ignoreRecordsSpinBox")->setValue(0);
    // Takes away any balloon still open, so that the one found below must come from the choice
    // made next.
    MNBalloonTip::hideBalloon();
    wizard->fieldCombo(1)->setCurrentIndex(13);
    // A balloon pointing at the rows to ignore, not a tool tip that the next
    // mouse move takes away.
    const MNBalloonTip *tip = MNBalloonTip::currentBalloon();
    QVERIFY(tip);
    QCOMPARE(tip->title(), QStringLiteral("Ignore header row"));
    QCOMPARE(tip->text(),
             QStringLiteral("Set this value to 1 if the first row of the guest list is a header."));
    MNBalloonTip::hideBalloon();
    wizard->fieldCombo(0)->setCurrentIndex(2);
    QVERIFY(!MNBalloonTip::currentBalloon()); // once per wizard
}

// The combo lists the fields between "<ignore>" at the start and "<custom field>" at the end: 43
// entries, 0 to 42, for a plan without custom fields.
void tst_ImportWizard::customFieldEntryAndUnmappedWarning()
{
    auto wizard = open(writeSource(QStringLiteral("g.csv"), "Name,Diet,Empty\nAnn,fish,\n"));
    QComboBox *combo = wizard->fieldCombo(0);
    QCOMPARE(combo->count(), 43);
    QCOMPARE(combo->itemText(0), QStringLiteral("<ignore>"));
    QCOMPARE(combo->itemText(42), QStringLiteral("<custom field>"));
    QLabel *label = child<QLabel>(*wizard, "m_unmappedColsLabel");
    // The column "Empty" has a heading but no value, so ignoring it loses nothing and it is not
    // named. The label drops a column as soon as that column gets a field, and hides when none is
    // left.
    QCOMPARE(label->text(), QStringLiteral("2 unmapped non-empty column(s): Name, Diet"));
    QVERIFY(!label->isHidden());
    wizard->fieldCombo(1)->setCurrentIndex(6);
    QCOMPARE(label->text(), QStringLiteral("1 unmapped non-empty column(s): Name"));
    wizard->fieldCombo(0)->setCurrentIndex(5);
    QVERIFY(label->isHidden());
}

// The warning has to follow the cells too, not just the combos: a column that was empty when the
// file was read becomes worth a warning once something is typed into it.
void tst_ImportWizard::unmappedWarningFollowsCellEdits()
{
    auto wizard = open(writeSource(QStringLiteral("g.csv"), "Name,Notes\nAnn,\n"));
    wizard->fieldCombo(0)->setCurrentIndex(5);
    QLabel *label = child<QLabel>(*wizard, "m_unmappedColsLabel");
    QVERIFY(label->isHidden());
    wizard->gridModel()->setText(1, 1, QStringLiteral("late"));
    QCOMPARE(label->text(), QStringLiteral("1 unmapped non-empty column(s): Notes"));
    QVERIFY(wizard->isGridEdited());
    QVERIFY(wizard->isModified());
    // Blanks alone count as empty, so the warning goes away again though the cell is not an empty
    // string.
    wizard->gridModel()->setText(1, 1, QStringLiteral("  "));
    QVERIFY(label->isHidden());
}

// With rows 3 and 5 selected the new row goes below the last of them, to row 6, and r6 moves on to
// row 7. Six rows, the chooser row and the new one make eight.
void tst_ImportWizard::addRowBelowSelection()
{
    auto wizard = open(writeSource(QStringLiteral("g.csv"), "r1\nr2\nr3\nr4\nr5\nr6\n"));
    selectRows(*wizard, { 3, 5 });
    child<QPushButton>(*wizard, "m_addRowButton")->click();
    QCOMPARE(wizard->gridModel()->rowCount(), 8);
    QCOMPARE(cell(*wizard, 5, 0), QStringLiteral("r5"));
    QCOMPARE(cell(*wizard, 6, 0), QString());
    QCOMPARE(cell(*wizard, 7, 0), QStringLiteral("r6"));
    // The selection stays on the rows selected before, so pressing the button again would add
    // another row at the same place.
    QCOMPARE(wizard->selectedDataRows(), (QList<int> { 3, 5 }));
    QVERIFY(wizard->isGridEdited());
    QCOMPARE(wizard->gridModel()->headerData(7, Qt::Vertical).toString(), QStringLiteral("row 7"));
}

// Delete and Backspace remove the selected rows when the grid itself has the focus on page one.
// Elsewhere they belong to whatever widget has it, and in a cell being edited to its text. Each
// step below sends the key to a different place and counts the rows: three guests and the chooser
// row are four.
void tst_ImportWizard::deleteKeysOnlyInTheGridOnPageOne()
{
    auto wizard = open(writeSource(QStringLiteral("g.csv"), "Ann,T1\nBob,T2\nCyd,T3\n"));
    // The window must be shown and exposed, because focus and key presses depend on it.
    wizard->show();
    QVERIFY(QTest::qWaitForWindowExposed(wizard.get()));
    wizard->fieldCombo(0)->setCurrentIndex(5);
    selectRows(*wizard, { 1 });
    // Away from the grid the keys do nothing.
    child<QLineEdit>(*wizard, "m_sourceLineEdit")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(wizard->gridModel()->rowCount(), 4);

    child<QPushButton>(*wizard, "m_nextButton")->click();
    QVERIFY(wizard->isOnResultPage());
    // The selected row is still there behind the result page, so a key getting through to the grid
    // would show up as a lost row.
    child<QWidget>(*wizard, "m_messageText")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(wizard->gridModel()->rowCount(), 4);

    child<QPushButton>(*wizard, "m_backButton")->click();
    // While a cell is edited the keys edit its text, and Return ends the
    // edit without leaving the page.
    selectRows(*wizard, { 1 });
    wizard->grid()->setCurrentIndex(wizard->gridModel()->index(1, 0));
    wizard->grid()->edit(wizard->gridModel()->index(1, 0));
    // The cell's editor is a QLineEdit that opens and takes the focus a little later; keys sent
    // before that would go to the grid and delete the row.
    QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    // An editor opens with its text selected. End drops that selection, so Backspace then removes
    // one letter, "Ann" to "An", and not the whole name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The editor hands its text over after the Return has been processed, so the value is waited
    // for.
    QTRY_COMPARE(cell(*wizard, 1, 0), QStringLiteral("An"));
    QVERIFY(!wizard->isOnResultPage());
    QCOMPARE(wizard->gridModel()->rowCount(), 4);
    selectRows(*wizard, { 1 });
    wizard->grid()->setFocus();
    // Now the grid has the focus and no cell is being edited, so the same key deletes the selected
    // row and Bob moves up.
    QTest::keyClick(wizard->grid(), Qt::Key_Delete);
    QCOMPARE(wizard->gridModel()->rowCount(), 3);
    QCOMPARE(cell(*wizard, 1, 0), QStringLiteral("Bob"));
    // The combo row is never deleted.
    wizard->grid()->selectAll();
    // Everything is selected, the chooser row included. The three-row grid goes down to one row,
    // and the columns keep their field choosers.
    QTest::keyClick(wizard->grid(), Qt::Key_Backspace);
    QCOMPARE(wizard->gridModel()->rowCount(), 1);
    QVERIFY(wizard->fieldCombo(0));
}

// Each selected column gets its copy directly to its right, with the blanks around the values
// removed. Columns 1 and 3 of four are copied, so the result has six: " b " is followed by "b" and
// "d " by "d", while the originals keep their blanks.
void tst_ImportWizard::copyColumns()
{
    auto wizard =
            open(writeSource(QStringLiteral("g.csv"), "Name1,Name2,Name3,Name4\na,\" b \",c,d \n"));
    wizard->fieldCombo(1)->setCurrentIndex(2);
    selectColumns(*wizard, { 1, 3 });
    child<QPushButton>(*wizard, "m_copyColsButton")->click();
    QCOMPARE(rowTexts(*wizard, 1), (QStringList { "a", " b ", "b", "c", "d ", "d" }));
    // A copy takes over the heading but not the field. The original keeps its field, and the copy
    // starts at "<ignore>", so the same value is not imported twice by itself.
    QCOMPARE(wizard->columnHeaders(),
             (QStringList { "Name1", "Name2", "Name2", "Name3", "Name4", "Name4" }));
    QCOMPARE(wizard->fieldCombo(1)->currentIndex(), 2);
    QCOMPARE(wizard->fieldCombo(2)->currentText(), QStringLiteral("<ignore>"));
    QCOMPARE(wizard->fieldCombo(5)->currentText(), QStringLiteral("<ignore>"));
    QCOMPARE(wizard->gridModel()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Name4"));
}

// The joined column is added to the right of the joined ones, which stay as they are. An empty
// cell is normally left out together with its separator; the second join asks for it to be kept.
void tst_ImportWizard::joinColumns()
{
    auto wizard = open(writeSource(QStringLiteral("g.csv"), "First,Last\n,Smith\nAnn,Jones\n"));
    selectColumns(*wizard, { 0, 1 });
    QStringList orders;
    // The watch has to be set before the button is clicked, because the click returns only after
    // the dialog is closed. Locals can be captured by reference for that reason.
    onModal<MNJoinColsDlgImpl>(this, [&](MNJoinColsDlgImpl *dialog) {
        auto *order = dialog->findChild<QComboBox *>(QStringLiteral("m_orderCombo"));
        for (int i = 0; i < order->count(); ++i)
            orders.append(order->itemText(i));
        // Order "2,1" puts the last name first: "Ann" and "Jones" give "Jones Ann". In the row
        // without a first name the result is "Smith" alone, without a blank at its end.
        order->setCurrentIndex(1);
        dialog->findChild<QLineEdit *>(QStringLiteral("m_tokenEdit"))->setText(QStringLiteral(" "));
        dialog->accept();
    });
    child<QPushButton>(*wizard, "m_joinColsButton")->click();
    QCOMPARE(orders, (QStringList { "1,2", "2,1" }));
    QCOMPARE(rowTexts(*wizard, 1), (QStringList { "", "Smith", "Smith" }));
    QCOMPARE(rowTexts(*wizard, 2), (QStringList { "Ann", "Jones", "Jones Ann" }));
    // The new column is left selected, ready for a field or for another step; so the columns to
    // join must be selected afresh below.
    QCOMPARE(wizard->selectedColumns(), QList<int> { 2 });

    // Keeping empty cells keeps the separator of the empty first name.
    selectColumns(*wizard, { 0, 1 });
    onModal<MNJoinColsDlgImpl>(this, [](MNJoinColsDlgImpl *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("m_tokenEdit"))->setText(QStringLiteral(" "));
        dialog->findChild<QComboBox *>(QStringLiteral("m_emptyCellCombo"))->setCurrentIndex(1);
        dialog->accept();
    });
    child<QPushButton>(*wizard, "m_joinColsButton")->click();
    // In the order "1,2" the empty first name, the blank and "Smith" give " Smith". This newer
    // column stands at index 2 and pushes the one joined before further right.
    QCOMPARE(cell(*wizard, 1, 2), QStringLiteral(" Smith"));
}

// The limit is reported when the join is tried, not by a disabled button. The slot is called
// directly; it must return with the message and open no dialog, since nothing here would close
// one.
void tst_ImportWizard::joinRefusesFiveColumns()
{
    auto wizard = open(writeSource(QStringLiteral("g.csv"), "a,b,c,d,e\n"));
    selectColumns(*wizard, { 0, 1, 2, 3, 4 });
    QVERIFY(child<QPushButton>(*wizard, "m_joinColsButton")->isEnabled());
    wizard->onJoinCols();
    QCOMPARE(m_messages,
             QStringList { "The maximum number of columns you can join in one operation is 4.\n"
                           "Do multiple join operations to join more columns." });
    QCOMPARE(wizard->gridModel()->columnCount(), 5);
}

// First a split that cannot be done for both columns at once, then one of a single column. The
// parts go into new columns to the right of the original, which keeps its text.
void tst_ImportWizard::splitColumns()
{
    auto wizard = open(
            writeSource(QStringLiteral("g.csv"), "Name,Tags\n\"Smith, John\",x+y\nAnn,p+q+r\n"));
    selectColumns(*wizard, { 0, 1 });
    QString description;
    onModal<MNSplitColsDlgImpl>(this, [&](MNSplitColsDlgImpl *dialog) {
        description = dialog->findChild<QLabel *>(QStringLiteral("m_colsLabel"))->text();
        // No one separator splits both columns: "," is offered, and refused.
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("m_tokenEdit"))->text(),
                 QStringLiteral(","));
        // accept() checks the columns first. As "," does not occur in the second column the dialog
        // stays open with a message, and has to be rejected here so that the click below can
        // return.
        dialog->accept();
        QVERIFY(dialog->isVisible());
        dialog->reject();
    });
    child<QPushButton>(*wizard, "m_splitColsButton")->click();
    // The user sees columns counted from 1, along with the field each one has, while the code
    // counts from 0: "column 2" in the message is index 1.
    QCOMPARE(description, QStringLiteral("column 1 (\"<ignore>\"), column 2 (\"<ignore>\")"));
    QCOMPARE(m_messages, QStringList { "',' not found in column 2. No split possible." });
    QCOMPARE(wizard->gridModel()->columnCount(), 2);

    selectColumns(*wizard, { 0 });
    // Accepted as offered: for the first column alone the guessed "," fits.
    onModal<MNSplitColsDlgImpl>(this, [](MNSplitColsDlgImpl *dialog) { dialog->accept(); });
    child<QPushButton>(*wizard, "m_splitColsButton")->click();
    // "Smith, John" gives "Smith" and "John", without the blank after the comma. "Ann" has no
    // separator, so it goes whole into the first new column and leaves the second empty. One cell
    // with the separator is enough for the column to be split.
    QCOMPARE(rowTexts(*wizard, 1), (QStringList { "Smith, John", "Smith", "John", "x+y" }));
    QCOMPARE(rowTexts(*wizard, 2), (QStringList { "Ann", "Ann", "", "p+q+r" }));
    // The new columns have no heading, since the old one described the undivided text. They end up
    // selected instead of the column they were made from.
    QCOMPARE(wizard->columnHeaders(), (QStringList { "Name", "", "", "Tags" }));
    QCOMPARE(wizard->selectedColumns(), (QList<int> { 1, 2 }));
    QVERIFY(wizard->fieldCombo(2));
}

// A separator need not be a single character: " and " is recognised with its blanks. When nothing
// in the column looks like a separator, "," is offered.
void tst_ImportWizard::splitGuessesSeparator_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("separator");
    QTest::newRow("semicolon") << QByteArray("\"Smith; John\"\nAnn\n") << ";";
    QTest::newRow("and") << QByteArray("Tom and Ann\nBob\n") << " and ";
    QTest::newRow("none") << QByteArray("Ann\nBob\n") << ",";
}

void tst_ImportWizard::splitGuessesSeparator()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, separator);
    auto wizard = open(writeSource(QStringLiteral("g.txt"), content));
    selectColumns(*wizard, { 0 });
    // The guess is made while the dialog is constructed, from the columns selected in the wizard.
    // The selection must come first, and the dialog need not be shown.
    MNSplitColsDlgImpl dialog(wizard.get());
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("m_tokenEdit"))->text(), separator);
}

void tst_ImportWizard::splitRefusesColumnWithoutSeparator()
{
    auto wizard = open(writeSource(QStringLiteral("g.csv"), "a,b\n"));
    selectColumns(*wizard, { 0 });
    MNSplitColsDlgImpl dialog(wizard.get());
    auto *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    dialog.findChild<QLineEdit *>(QStringLiteral("m_tokenEdit"))->clear();
    // An empty separator cannot split anything, so OK is disabled. Any text enables it again;
    // whether that text occurs in the columns is not looked at before checkColumns().
    QVERIFY(!ok->isEnabled());
    dialog.findChild<QLineEdit *>(QStringLiteral("m_tokenEdit"))->setText(QStringLiteral("x"));
    QVERIFY(ok->isEnabled());
    // Starts with a value that is not a column number, so finding 0 afterwards proves that
    // checkColumns() named the failing column.
    int failing = -2;
    QVERIFY(!dialog.checkColumns(&failing));
    QCOMPARE(failing, 0);
}

// The merge combos are hidden when the plan has no guests to merge with. A wizard closed in that
// state must leave the stored choices as they are; one that shows them stores what was chosen.
void tst_ImportWizard::mergeChoicesKeptWhenHidden()
{
    MNUserSettings *settings = userSettings();
    settings->setImportNewMerge(1);
    settings->setImportExistingReimportedMerge(2);
    settings->setImportExistingNotReimportedMerge(1);
    const QString path = writeSource(QStringLiteral("g.csv"), "Ann\n");
    {
        // The braces end the wizard's life before the settings are read, so the settings are
        // checked after anything it stores on closing.
        auto wizard = open(path);
        QVERIFY(child<QComboBox>(*wizard, "m_newMergeComboBox")->isHidden());
    }
    QCOMPARE(settings->importNewMerge(), 1);
    QCOMPARE(settings->importExistingReimportedMerge(), 2);
    QCOMPARE(settings->importExistingNotReimportedMerge(), 1);

    // One guest in the plan is enough for the choice to be shown, and it comes up with the stored
    // value 2.
    MNPlanBuilder(m_plan).guest(QStringLiteral("Ann"), QStringLiteral("Old")).add();
    {
        auto wizard = open(path);
        QComboBox *combo = child<QComboBox>(*wizard, "m_existingReimportedMergeComboBox");
        QVERIFY(!combo->isHidden());
        QCOMPARE(combo->currentIndex(), 2);
        combo->setCurrentIndex(0);
    }
    QCOMPARE(settings->importExistingReimportedMerge(), 0);
}

// The wizard opens in spite of the missing file, with an empty grid and one message giving the
// full path, so that another source can be picked.
void tst_ImportWizard::unreadableSourceIsNamed()
{
    const QString path = m_dir->filePath(QStringLiteral("missing.csv"));
    auto wizard = open(path);
    QCOMPARE(m_messages, QStringList { QStringLiteral("Unable to read '%1'.").arg(path) });
    QCOMPARE(wizard->gridModel()->columnCount(), 0);
}

// Changing a reading option reads the source again, which drops edits made in the grid. If the
// user cancels, the option must jump back too: otherwise it would show a setting the grid was not
// read with.
void tst_ImportWizard::refusedRereadRestoresEveryCombo()
{
    auto wizard = open(writeSource(QStringLiteral("g.csv"), "Ann,Smith\n"));
    wizard->gridModel()->setText(1, 0, QStringLiteral("Anne"));
    m_answer = 1; // Cancel
    QComboBox *encoding = child<QComboBox>(*wizard, "m_encodingComboBox");
    encoding->setCurrentIndex(4);
    // Changing the index from code does not send activated(), which stands for a choice by the
    // user, so the test sends it itself. The spin box further down needs no such help, as
    // setValue() alone sets off its reaction.
    emit encoding->activated(4);
    QCOMPARE(m_messages, QStringList { "Re-importing the data may lose edits you have made." });
    QCOMPARE(encoding->currentIndex(), 0);
    QComboBox *format = child<QComboBox>(*wizard, "m_formatComboBox");
    format->setCurrentIndex(2);
    emit format->activated(2);
    QCOMPARE(format->currentText(), QStringLiteral("CSV"));
    QSpinBox *ignore = child<QSpinBox>(*wizard, "m_ignoreRecordsSpinBox");
    ignore->setValue(1);
    // The value is already back at 0 when setValue() returns, and the box can still be used.
    QCOMPARE(ignore->value(), 0);
    QVERIFY(ignore->isEnabled());
    QCOMPARE(cell(*wizard, 1, 0), QStringLiteral("Anne"));

    m_answer = 0; // Continue
    ignore->setValue(1);
    // The one line of the file is now ignored, so just the chooser row remains. The edited "Anne"
    // is gone, and with it the mark that the grid was edited.
    QCOMPARE(wizard->gridModel()->rowCount(), 1);
    QVERIFY(!wizard->isGridEdited());
}

// The check goes by the suffix, in any case of letters. All the files hold the same plain text, so
// the name alone makes the difference.
void tst_ImportWizard::browseRefusesPlanFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("plan") << "p.mn" << true;
    QTest::newRow("plan in capitals") << "p.MN" << true;
    // Only plans are refused; any other file is read as a source.
    QTest::newRow("template") << "p.mnt" << false;
    QTest::newRow("backup") << "p.mnb" << false;
    QTest::newRow("text") << "p.txt" << false;
}

void tst_ImportWizard::browseRefusesPlanFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, refused);
    const QString first = writeSource(QStringLiteral("g.csv"), "Ann\n");
    const QString chosen = writeSource(name, "Bob\n");
    auto wizard = open(first);
    // Stands in for the file chooser and returns the prepared path at once. The path is captured
    // by value, since the hook stays set until cleanup().
    MNImportDataDlgImpl::setFileChooserTestHook(
            [chosen](QWidget *, const QString &) { return chosen; });
    child<QPushButton>(*wizard, "m_browsePushButton")->click();
    QCOMPARE(m_messages.size(), refused ? 1 : 0);
    if (refused)
        QCOMPARE(m_messages.first(), QStringLiteral("You cannot import a Mensaro plan (.mn) "
                                                    "file.\nUse 'File'>'Open...' instead."));
    // After a refusal both the shown path and the grid still belong to the first source. The path
    // is compared in the platform's own notation, as the line edit shows it.
    QCOMPARE(child<QLineEdit>(*wizard, "m_sourceLineEdit")->text(),
             QDir::toNativeSeparators(refused ? first : chosen));
    QCOMPARE(cell(*wizard, 1, 0), refused ? QStringLiteral("Ann") : QStringLiteral("Bob"));
}

void tst_ImportWizard::worksheetChosenFromList()
{
    // Two worksheets hold values; a third is empty.
    const QString path = testDataPath(QStringLiteral("spreadsheet/guests.xls"));
    QStringList items;
    QString title;
    // The question comes up inside the wizard's constructor, so the watch is set before open(). It
    // notes what was offered and then picks the first worksheet.
    onModal<MNGetListSelectionDlgImpl>(this, [&](MNGetListSelectionDlgImpl *dialog) {
        title = dialog->windowTitle();
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("m_listWidget"));
        for (int i = 0; i < list->count(); ++i)
            items.append(list->item(i)->text());
        list->setCurrentRow(0);
        dialog->accept();
    });
    auto wizard = open(path);
    QCOMPARE(title, QStringLiteral("Select worksheet"));
    // The empty worksheet is not offered, though it can be named by hand, as the end of this test
    // does.
    QCOMPARE(items.size(), 2);
    QVERIFY2(QRegularExpression(QStringLiteral("^Guests \\(\\d+ columns x \\d+ rows\\)$"))
                     .match(items.value(0))
                     .hasMatch(),
             qPrintable(items.join(QLatin1Char('|'))));
    QVERIFY(items.value(1).startsWith(QStringLiteral("Tables (1 columns x 2 rows)")));
    QCOMPARE(child<QComboBox>(*wizard, "m_formatComboBox")->currentText(), QStringLiteral("Excel"));
    QCOMPARE(child<QLineEdit>(*wizard, "m_worksheetEdit")->text(), QStringLiteral("Guests"));
    // The header row is guessed as for text.
    QSpinBox *ignore = child<QSpinBox>(*wizard, "m_ignoreRecordsSpinBox");
    QCOMPARE(ignore->value(), 1);
    QCOMPARE(wizard->gridModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Last name"));
    QCOMPARE(cell(*wizard, 1, 0), QStringLiteral("Anna"));
    // With nothing ignored the headings become the first data row and Anna moves to row 2; with 1
    // they go back into the column headers.
    ignore->setValue(0);
    QCOMPARE(cell(*wizard, 1, 0), QStringLiteral("First name"));
    QCOMPARE(cell(*wizard, 2, 0), QStringLiteral("Anna"));

    // The header row is counted among rows that hold something.
    ignore->setValue(1);
    QCOMPARE(wizard->gridModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Last name"));
    QCOMPARE(cell(*wizard, 1, 0), QStringLiteral("Anna"));
    QVERIFY(m_messages.isEmpty());

    QLineEdit *sheet = child<QLineEdit>(*wizard, "m_worksheetEdit");
    sheet->setText(QStringLiteral("Empty"));
    // setText() does not send editingFinished(), which a user's Return or leaving the field would,
    // so it is sent here. The empty worksheet leaves no row at all, not even the chooser row.
    emit sheet->editingFinished();
    QCOMPARE(m_messages, QStringList { "No data found in this worksheet" });
    QCOMPARE(wizard->gridModel()->rowCount(), 0);
}

void tst_ImportWizard::worksheetOfTheExactNameChosen()
{
    // "Guests" and "GUESTS" are two sheets: the one picked is read.
    namespace hi = mnhostileimports;
    // Starts from a package with one worksheet whose single cell reads "lower". A second worksheet
    // part is made as a copy that reads "upper", so the text read tells which of the two was
    // opened.
    QMap<QString, QByteArray> parts =
            hi::package("<row r=\"1\">" + hi::inlineCell("A1", "lower") + "</row>");
    parts["xl/worksheets/upper.xml"] = QByteArray(parts.value("xl/worksheets/data.xml"))
                                               .replace("lower", "upper");
    // The order of this list matters: the new sheet is fourth, and the workbook below refers to it
    // as rId4, while the first keeps rId1.
    parts["xl/_rels/workbook.xml.rels"] = hi::relationships(
            { { "worksheet", "worksheets/data.xml" }, { "sharedStrings", "sharedStrings.xml" },
              { "styles", "styles.xml" }, { "worksheet", "worksheets/upper.xml" } });
    // The one sheet entry is replaced by two whose names differ in case alone. A search that
    // ignored case would find "Guests" for both.
    parts["xl/workbook.xml"] = QByteArray(parts.value("xl/workbook.xml"))
                                       .replace("<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>",
                                                "<sheet name=\"Guests\" sheetId=\"1\" r:id=\"rId1\"/>"
                                                "<sheet name=\"GUESTS\" sheetId=\"2\" r:id=\"rId4\"/>");
    const QString path = m_dir->filePath(QStringLiteral("twins.xlsx"));
    QVERIFY(hi::writeZip(path, parts));
    onModal<MNGetListSelectionDlgImpl>(this, [&](MNGetListSelectionDlgImpl *dialog) {
        dialog->findChild<QListWidget *>(QStringLiteral("m_listWidget"))->setCurrentRow(1);
        dialog->accept();
    });
    auto wizard = open(path);
    QCOMPARE(child<QLineEdit>(*wizard, "m_worksheetEdit")->text(), QStringLiteral("GUESTS"));
    // The single row must stay in the grid as data, so no header row is taken off, whatever was
    // guessed.
    child<QSpinBox>(*wizard, "m_ignoreRecordsSpinBox")->setValue(0);
    QCOMPARE(rowTexts(*wizard, 1), QStringList { "upper" });
    QVERIFY(m_messages.isEmpty());
}

void tst_ImportWizard::worksheetChoiceCancelled()
{
    onModal<MNGetListSelectionDlgImpl>(this,
                                       [](MNGetListSelectionDlgImpl *dialog) { dialog->reject(); });
    auto wizard = open(testDataPath(QStringLiteral("spreadsheet/guests.xls")));
    QCOMPARE(child<QLineEdit>(*wizard, "m_worksheetEdit")->text(),
             QStringLiteral("<none selected>"));
    QCOMPARE(wizard->gridModel()->rowCount(), 0);
    // Later reads do not ask again until the name changes.
    child<QSpinBox>(*wizard, "m_ignoreRecordsSpinBox")->setValue(1);
    // The watch has done its work and is gone, so a second question would stay open here and hold
    // up the test. Changing the number of rows to ignore reads again, and finds nothing chosen.
    QCOMPARE(wizard->gridModel()->rowCount(), 0);
    QVERIFY(m_messages.isEmpty());
}

// Looks through the guest list first and the group list second, so a guest shown in both gives two
// items in that order. The comparison is exact, including case: "ann lee" and "Ann Lee" are found
// separately.
QList<QTreeWidgetItem *> tst_ImportWizard::resultItems(const MNImportDataDlgImpl &wizard,
                                                       const QString &name)
{
    QList<QTreeWidgetItem *> items;
    for (QTreeWidget *view : {static_cast<QTreeWidget *>(wizard.guestsView()),
                              static_cast<QTreeWidget *>(wizard.groupsView())}) {
        for (QTreeWidgetItemIterator it(view); *it; ++it) {
            // The lists may hold rows that are not guests; the cast and the check for a guest pass
            // over them. The iterator also visits items below others, as guests in a group list
            // are.
            auto *item = dynamic_cast<MNGuestListViewItem *>(*it);
            if (item && item->guest()
                && item->guest()->firstName() + QLatin1Char(' ') + item->guest()->lastName()
                        == name)
                items << item;
        }
    }
    return items;
}

// Writes the source, sets the fields from the first column on and clicks Next. Columns beyond the
// given fields keep what the wizard chose. Settings, plan and answers that the run depends on must
// be in place before the call.
std::unique_ptr<MNImportDataDlgImpl> tst_ImportWizard::runThrough(const QByteArray &csv,
                                                                  const QList<int> &fields)
{
    auto wizard = open(writeSource(QStringLiteral("g.csv"), csv));
    for (int column = 0; column < fields.size(); ++column)
        wizard->fieldCombo(column)->setCurrentIndex(fields.at(column));
    child<QPushButton>(*wizard, "m_nextButton")->click();
    return wizard;
}

// One guest of the file matches a guest in the plan, two are new, and one of the new ones is
// unchecked. The scratch result is shown and changed first; the plan is looked at before and after
// accept().
void tst_ImportWizard::resultPageMergesAndLeavesOutUnchecked()
{
    MNTestHome home;
    userSettings()->setImportExistingReimportedMerge(0);
    MNPlanBuilder builder(m_plan);
    // The id is kept rather than the pointer, because accepting the import may put other objects
    // in the plan; the id tells at the end that this is still the same guest.
    const QString johnId = builder.guest(QStringLiteral("John"), QStringLiteral("Smith"))
                                   .meal(QStringLiteral("Fish")).add()->id();
    builder.guest(QStringLiteral("Eve"), QStringLiteral("Ray")).add();
    // " john " and " smith " match John Smith: blanks around a name and its case are not part of
    // the comparison. His third cell is empty, which with merge choice 0 clears the meal he had.
    auto wizard = runThrough(" john , smith ,\nNew,Guest,Meat\nOther,One,Soup\n", {2, 3, 6});
    QVERIFY(wizard->isOnResultPage());
    const QString message = child<QTextBrowser>(*wizard, "m_messageText")->toPlainText();
    QVERIFY2(message.contains(QStringLiteral(
                     "Matches by First name+Last name between imported and existing guests: 1")),
             qPrintable(message));
    // The counts are drawn into the delivered diagram, which names its circles.
    const QImage bare(QStringLiteral(":/pngs/import-venn.png"));
    const QImage venn = child<QLabel>(*wizard, "m_vennLabel")->pixmap().toImage();
    QVERIFY(!bare.isNull());
    QCOMPARE(venn.size(), bare.size());
    // Both pictures are brought to the same format first, so that a difference comes from the
    // drawn counts and not from the way the pixels are stored.
    QVERIFY(venn.convertToFormat(QImage::Format_ARGB32) != bare.convertToFormat(QImage::Format_ARGB32));
    const QString prompt = child<QLabel>(*wizard, "m_promptLabel")->text();
    QVERIFY2(prompt.contains(QStringLiteral("1 existing value will be cleared by an empty cell")),
             qPrintable(prompt));
    QVERIFY(prompt.contains(QStringLiteral("Uncheck any guests you don't wish to import")));

    // John's row is darkened where the merge changed it, with the change as
    // tooltip; the names take the file's spelling.
    const QList<QTreeWidgetItem *> johns = resultItems(*wizard, QStringLiteral("john smith"));
    QVERIFY(!johns.isEmpty());
    // The tooltip gives the old and the new value around the arrow. Nothing follows it here
    // because the new meal is empty.
    QCOMPARE(johns.first()->toolTip(MNGuestsListView::MealColumn), QStringLiteral("Meal: Fish -> "));
    QCOMPARE(johns.first()->background(MNGuestsListView::MealColumn).color(),
             QColor(196, 162, 214).darker(125));
    // A guest merged into an existing one has no check box; only new guests such as Other One can
    // be left out.
    QVERIFY(!(johns.first()->flags() & Qt::ItemIsUserCheckable));

    const QList<QTreeWidgetItem *> others = resultItems(*wizard, QStringLiteral("Other One"));
    // One item in each of the two lists, both standing for the same guest.
    QCOMPARE(others.size(), 2);
    QPushButton *checkAll = child<QPushButton>(*wizard, "m_checkAllButton");
    QVERIFY(!checkAll->isEnabled());
    others.first()->setCheckState(0, Qt::Unchecked);
    // setCheckState() changes this one item. The wizard's slot for a click is called as well, and
    // that passes the state on to the same guest in the other list and enables the button for
    // checking all.
    wizard->onItemClicked(others.first(), 0);
    QCOMPARE(others.last()->checkState(0), Qt::Unchecked); // the other list follows
    QVERIFY(checkAll->isEnabled());

    // Merging and unchecking have so far touched the scratch document alone: John and Eve are
    // still the only guests in the plan.
    QCOMPARE(m_plan.guests().size(), 2); // nothing reaches the plan before OK
    m_answer = 1; // no mapping saved
    wizard->accept();
    QCOMPARE(m_messages, QStringList{"Save this import mapping to use again?"});
    QStringList names;
    for (const MNGuest *guest : m_plan.guests())
        names << guest->firstName() + QLatin1Char(' ') + guest->lastName() + QLatin1Char('/')
                        + guest->meal();
    // John has the spelling and the empty meal of the file, Eve was not in the file and stays, New
    // Guest is added, and the unchecked Other One is missing.
    QCOMPARE(names, QStringList({"john smith/", "Eve Ray/", "New Guest/Meat"}));
    // The merged guest is John, whichever object holds him now.
    QCOMPARE(m_plan.guests().first()->id(), johnId);
}

// The result lists are for reading and checking off: no selection, no editing, and no column
// hidden, so the user sees each imported value before accepting.
void tst_ImportWizard::resultListsShowEveryColumnWithoutSelection()
{
    MNTestHome home;
    // Gives the number of a field for its key, so this test does not depend on the order of the
    // entries.
    const QMap<QString, int> keys = importFieldKeys();
    auto wizard = runThrough("Ann Lee,01 23,45 67,89 01,ann@example.org\n",
                             {MNImportField::FullName, keys.value("guest_work_phone"),
                              keys.value("guest_home_phone"), keys.value("guest_mobile_phone"),
                              keys.value("guest_email")});
    QVERIFY(wizard->isOnResultPage());
    for (MNGuestsListView *view :
         {wizard->guestsView(), static_cast<MNGuestsListView *>(wizard->groupsView())}) {
        QVERIFY(!view->alternatingRowColors());
        QCOMPARE(view->selectionMode(), QAbstractItemView::NoSelection);
        QVERIFY(!view->allowEdits());
        for (int column = 0; column < view->columnCount(); ++column)
            QVERIFY2(!view->isColumnHidden(column),
                     qPrintable(view->headerItem()->text(column)));
        // The imported values can be read before OK.
        const QList<QTreeWidgetItem *> anns = resultItems(*wizard, QStringLiteral("Ann Lee"));
        QTreeWidgetItem *ann = nullptr;
        // resultItems() searches both lists, so the item that belongs to the list being checked is
        // picked out here.
        for (QTreeWidgetItem *item : anns) {
            if (item->treeWidget() == view)
                ann = item;
        }
        QVERIFY(ann);
        QCOMPARE(ann->text(MNGuestsListView::WorkPhoneColumn), QStringLiteral("01 23"));
        QCOMPARE(ann->text(MNGuestsListView::HomePhoneColumn), QStringLiteral("45 67"));
        QCOMPARE(ann->text(MNGuestsListView::MobileColumn), QStringLiteral("89 01"));
        QCOMPARE(ann->text(MNGuestsListView::EmailColumn), QStringLiteral("ann@example.org"));
    }
}

// Each change of the merge choice must work out the result from the plan and the file again, not
// from the result shown before. Otherwise going back and forth would add up guests or lose old
// values.
void tst_ImportWizard::mergeChoiceChangedTwice()
{
    MNTestHome home;
    userSettings()->setImportExistingReimportedMerge(0);
    MNPlanBuilder(m_plan).guest(QStringLiteral("Ann"), QStringLiteral("Lee"))
            .meal(QStringLiteral("Fish")).add();
    auto wizard = runThrough("Ann,Lee,Soup\nBo,Day,Meat\n", {2, 3, 6});
    // Describes the scratch document as one text of first names and meals, so that two states can
    // be compared whole, including the order and number of the guests.
    const auto snapshot = [&] {
        QStringList texts;
        for (const MNGuest *guest : wizard->scratchDocument().guests())
            texts << guest->firstName() + QLatin1Char('/') + guest->meal();
        return texts.join(QLatin1Char(','));
    };
    const QString merged = snapshot();
    QCOMPARE(merged, QStringLiteral("Ann/Soup,Bo/Meat"));
    QComboBox *combo = child<QComboBox>(*wizard, "m_existingReimportedMergeComboBox");
    combo->setCurrentIndex(1);
    const QString asDuplicates = snapshot();
    // Choice 1 keeps the plan's Ann with Fish and adds the imported Ann with Soup beside her,
    // where choice 0 gave one Ann with Soup.
    QCOMPARE(asDuplicates, QStringLiteral("Ann/Fish,Ann/Soup,Bo/Meat"));
    // Goes through choice 2 on the way back to 1; the result must equal the one that came from
    // choice 0.
    combo->setCurrentIndex(2);
    combo->setCurrentIndex(1);
    QCOMPARE(snapshot(), asDuplicates);
    combo->setCurrentIndex(0);
    QCOMPARE(snapshot(), merged);
}

// The file names the same guest twice, in different case and with blanks around. Both stay
// separate guests but are flagged, and one button unchecks them together.
void tst_ImportWizard::duplicatesFlaggedWithButtons()
{
    MNTestHome home;
    auto wizard = runThrough("Ann Lee\n ann lee \nBo Day\n", {5});
    // The names keep the case they have in the file, so the two spellings are looked up
    // separately. Two guests in two lists make four items.
    const QList<QTreeWidgetItem *> anns = resultItems(*wizard, QStringLiteral("Ann Lee"))
            + resultItems(*wizard, QStringLiteral("ann lee"));
    QCOMPARE(anns.size(), 4);
    const QImage flag = QIcon(QStringLiteral(":/pngs/critical_issues_32.png")).pixmap(16).toImage();
    QVERIFY(!flag.isNull());
    for (QTreeWidgetItem *item : anns) {
        // The flag is in the last column of either list. Icons cannot be compared directly, so
        // their pixels at the same size are.
        const int last = item->treeWidget()->columnCount() - 1;
        QCOMPARE(item->treeWidget()->headerItem()->text(last), QStringLiteral("Duplicate"));
        QCOMPARE(item->icon(last).pixmap(16).toImage(), flag);
    }
    const QList<QTreeWidgetItem *> bos = resultItems(*wizard, QStringLiteral("Bo Day"));
    QVERIFY(bos.first()->icon(bos.first()->treeWidget()->columnCount() - 1).isNull());
    QVERIFY(child<QLabel>(*wizard, "m_promptLabel")->text().contains(
            QStringLiteral("Guests with duplicate names are flagged")));
    // The log gives the name in lower case, the form in which the two spellings are equal.
    QVERIFY(child<QTextBrowser>(*wizard, "m_messageText")->toPlainText().contains(
            QStringLiteral("First name='ann' Last name='lee' (2 duplicates)")));

    QPushButton *uncheckDupes = child<QPushButton>(*wizard, "m_uncheckDupesButton");
    QVERIFY(!uncheckDupes->isHidden());
    // Both spellings are unchecked, not just the second one, so after accepting the plan has Bo
    // alone.
    uncheckDupes->click();
    QVERIFY(!uncheckDupes->isEnabled());
    QCOMPARE(bos.first()->checkState(0), Qt::Checked);
    m_answer = 1;
    wizard->accept();
    QCOMPARE(m_plan.guests().size(), 1);
}

// The settings are chosen so that the run would change both guests of the plan: Ann's meal meets
// an empty cell, and Kim is not in the file. After reject() the plan must be as before.
void tst_ImportWizard::cancelAfterRunLeavesPlan()
{
    MNTestHome home;
    userSettings()->setImportExistingReimportedMerge(0);
    userSettings()->setImportExistingNotReimportedMerge(1);
    MNPlanBuilder builder(m_plan);
    builder.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).meal(QStringLiteral("Fish")).add();
    builder.guest(QStringLiteral("Kim"), QStringLiteral("Ode")).add();
    auto wizard = runThrough("Ann,Lee,\n", {2, 3, 6});
    QVERIFY(wizard->isOnResultPage());
    wizard->reject();
    QCOMPARE(m_plan.guests().size(), 2);
    QCOMPARE(m_plan.guests().first()->meal(), QStringLiteral("Fish"));
}

// The result page shows text from the source and also a link to the file of issues. Text from the
// source must appear as written and not become a link, and of the links clicked only the one to
// the issues file is opened.
void tst_ImportWizard::onlyTheIssuesFileOpens()
{
    MNTestHome home;
    QList<QUrl> opened;
    // Notes the links the wizard wants to open, in place of starting another program.
    MNImportDataDlgImpl::setFileOpenerTestHook([&opened](const QUrl &url) { opened << url; });
    // The plan has no file of its own, so there is no folder beside it; the issues file is then
    // expected in the home folder's Documents.
    m_plan.setPath(QString());
    MNPlanBuilder(m_plan).table(QStringLiteral("T1"), 2).add();
    // The table cell holds markup and does not name the plan's table T1, so it is reported as an
    // issue and its text appears on the page.
    auto wizard = runThrough("Ann Lee,<a href='file:///bin/sh'>T9</a>\n", {5, 34});
    QTextBrowser *text = child<QTextBrowser>(*wizard, "m_messageText");
    QVERIFY(text->toHtml().contains(QStringLiteral("&lt;a href=")));
    // Clicking a link is played by sending the signal. This address is not the one of the issues
    // file, so nothing may be opened.
    emit text->anchorClicked(QUrl(QStringLiteral("file:///bin/sh")));
    QVERIFY(opened.isEmpty());
    const QString issues = QDir(home.path()).filePath(QStringLiteral("Documents"));
    QString file;
    const QRegularExpression link(QStringLiteral("href=\"([^\"]*import_issues.txt)\""));
    // The address is taken from the page as the user would click it, so the test also covers that
    // the link on the page is the one the wizard accepts.
    const QRegularExpressionMatch match = link.match(text->toHtml());
    QVERIFY2(match.hasMatch(), qPrintable(text->toHtml()));
    emit text->anchorClicked(QUrl(match.captured(1)));
    QCOMPARE(opened.size(), 1);
    QVERIFY2(opened.first().toLocalFile().startsWith(issues), qPrintable(opened.first().toString()));
    MNImportDataDlgImpl::setFileOpenerTestHook(nullptr);
}

// Choosing "<custom field>" proposes a new field from the column: name from the heading, type and
// allowed values from the cells. The field lives in the scratch plan until the import is accepted.
void tst_ImportWizard::customFieldFromColumn()
{
    MNTestHome home;
    m_plan.setCustomFields({MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("dietary"),
                                               {}, QVariant(), QString(), 1.0, 0)},
                           {}, false);
    auto wizard = open(writeSource(QStringLiteral("g.csv"),
                                   "Name,Dietary\nAnn Lee,A\nBo Day,B\nCy Fox,A\n"));
    child<QSpinBox>(*wizard, "m_ignoreRecordsSpinBox")->setValue(1);
    QCOMPARE(wizard->gridModel()->rowCount(), 4);
    MNCustomFieldRow proposed;
    onModal<MNCustomFieldsDlgImpl>(this, [&](MNCustomFieldsDlgImpl *dialog) {
        // The proposed field is added after those the plan already has, so it is the last row of
        // the table.
        proposed = dialog->table()->fieldRows().last();
        dialog->accept();
    });
    QComboBox *combo = wizard->fieldCombo(1);
    // "<custom field>" is the last entry however many custom fields are listed before it. Choosing
    // it opens the dialog, and the call returns when that is closed.
    combo->setCurrentIndex(combo->count() - 1);
    // The plan has a field "dietary". Names are compared without regard to case, so "Dietary" is
    // taken and a 2 is added.
    QCOMPARE(proposed.name, QStringLiteral("Dietary2"));
    // The cells A, B, A repeat a small set of values, so a selection is proposed whose allowed
    // values are A and B, each once, with the first as default.
    QCOMPARE(proposed.type, int(MNGuestProperty::Selection));
    QCOMPARE(proposed.allowedValues, QStringList({"A", "B"}));
    QCOMPARE(proposed.defaultValue.toInt(), 0);
    QCOMPARE(combo->currentText(), QStringLiteral("Dietary2"));
    QCOMPARE(m_plan.customFields().size(), 1); // only the scratch plan has it

    wizard->fieldCombo(0)->setCurrentIndex(5);
    child<QPushButton>(*wizard, "m_nextButton")->click();
    QVERIFY(wizard->isOnResultPage());
    m_answer = 1; // no mapping saved
    wizard->accept();
    QCOMPARE(m_plan.customFields().size(), 2);
    QCOMPARE(m_plan.guests().size(), 3);
    // Custom field 1 is the new one, after the existing field 0; guest 1 is Bo, whose cell held B.
    QCOMPARE(m_plan.customValueText(m_plan.guests().at(1), m_plan.customField(1), false),
             QStringLiteral("B"));
}

// A column of "Yes" and an empty cell is proposed as a yes/no field. Cancelling must leave no
// trace: the column goes back to "<ignore>" and the scratch plan has no new field.
void tst_ImportWizard::customFieldCancelledIgnoresColumn()
{
    MNTestHome home;
    auto wizard = open(writeSource(QStringLiteral("g.csv"), "Ann Lee,Yes\nBo Day,\n"));
    int type = -1;
    onModal<MNCustomFieldsDlgImpl>(this, [&](MNCustomFieldsDlgImpl *dialog) {
        type = dialog->table()->fieldRows().last().type;
        dialog->done(QDialog::Rejected);
    });
    QComboBox *combo = wizard->fieldCombo(1);
    combo->setCurrentIndex(combo->count() - 1);
    QCOMPARE(type, int(MNGuestProperty::YesNo));
    QCOMPARE(combo->currentIndex(), 0);
    QVERIFY(wizard->scratchDocument().customFields().isEmpty());
}

void tst_ImportWizard::mappingFileKeptWholeWhenTheWizardOpens_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("listed");
    // Both mappings must survive: the second gets a new name instead of replacing the first. They
    // map different fields and columns, so it can be seen that the second kept its own content.
    QTest::newRow("same name twice")
            << mnhostileimports::mappingFile(
                       "<mapping name=\"List\"><field property_name=\"first_name\" "
                       "field_index=\"0\"/></mapping><mapping name=\"List\"><field "
                       "property_name=\"last_name\" field_index=\"4\"/></mapping>")
            << "Two saved import settings are named 'List': the second is listed as 'List (2)'."
            << QStringList { "custom", "List", "List (2)", "Delivered" };
    // A file the reader refuses. The delivered mapping is still listed for this wizard, but the
    // file must not be rewritten from the little that was read.
    QTest::newRow("500,001 processing instructions")
            << mnhostileimports::mappingFile(QByteArray("<?p?>").repeated(500001))
            << "The file has too many parts to be read" << QStringList { "custom", "Delivered" };
}

// The first File > Import after the delivered mappings change writes the
// user's file again: with all it held, or not at all when it cannot be
// read, and the user is told.
void tst_ImportWizard::mappingFileKeptWholeWhenTheWizardOpens()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFETCH(QStringList, listed);
    MNTestHome home;
    const QString mappingFile = writeUserMappings(home, content);
    QVERIFY(!mappingFile.isEmpty());
    const QString update = m_dir->filePath(QStringLiteral("imports_update.xml"));
    MNImportMapping delivered;
    delivered.name = QStringLiteral("Delivered");
    delivered.setField(0, QStringLiteral("first_name"));
    QVERIFY(deliverMappings(update, { delivered }));

    auto wizard = open(writeSource(QStringLiteral("g.csv"), "Ann;Lee\n"));
    // Several messages may come up while the wizard opens, so the expected one is looked for among
    // them.
    QVERIFY2(m_messages.join(QLatin1Char('\n')).contains(message), qPrintable(m_messages.join('|')));
    QComboBox *mappings = child<QComboBox>(*wizard, "m_mappingCombo");
    QStringList names;
    for (int i = 0; i < mappings->count(); ++i)
        names << mappings->itemText(i);
    QCOMPARE(names, listed);

    QFile file(mappingFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray after = file.readAll();
    // In the row whose file could not be read the content must be the same byte for byte; there is
    // nothing else to look for in it.
    if (!listed.contains(QStringLiteral("List"))) {
        QCOMPARE(after, content);
        return;
    }
    QVERIFY(after.contains("name=\"List\""));
    // Names are written percent-encoded: the blank is %20 and the brackets are %28 and %29, so
    // "List (2)" is found in this form.
    QVERIFY(after.contains("name=\"List%20%282%29\""));
    QVERIFY(after.contains("field_index=\"4\""));
}

// The first File > Import after the delivered mappings change writes the
// user's file again with every mapping it read in the form it had: 9,000
// small mappings read and 10,000 kept unread (each naming a column past
// the last) must still read afterwards.
void tst_ImportWizard::mappingFileStaysReadableAfterTheMerge()
{
    MNTestHome home;
    QByteArray all;
    for (int i = 0; i < 9000; ++i)
        all += mnhostileimports::mapping("m" + QByteArray::number(i));
    // These mappings are passed over when the file is read, and so are not listed; they still have
    // to be in the file after it is written.
    for (int i = 0; i < 10000; ++i)
        all += mnhostileimports::mapping("far" + QByteArray::number(i),
                                         "  <field property_name=\"last_name\" "
                                         "field_index=\"20000\"/>\n");
    const QString mappingFile = writeUserMappings(home, mnhostileimports::mappingFile(all));
    QVERIFY(!mappingFile.isEmpty());
    const QString update = m_dir->filePath(QStringLiteral("imports_update.xml"));
    MNImportMapping delivered;
    delivered.name = QStringLiteral("Delivered");
    delivered.setField(0, QStringLiteral("first_name"));
    QVERIFY(deliverMappings(update, { delivered }));
    const QString source = writeSource(QStringLiteral("g.csv"), "Ann;Lee\n");
    // The first opening merges the delivered mapping into the file, and the second reads the file
    // that was written. Both must list the same, so the merge neither loses a mapping nor adds the
    // delivered one twice.
    for (int opening = 0; opening < 2; ++opening) {
        m_messages.clear();
        auto wizard = open(source);
        // A box may hold several lines, so the messages are joined and split again into single
        // lines. Messages about passed-over mappings are fine; only lines that say something could
        // not be done count as failures.
        const QStringList failures =
                m_messages.join(QLatin1Char('\n')).split(QLatin1Char('\n')).filter(
                        QLatin1String("could not"));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('|'))));
        QComboBox *mappings = child<QComboBox>(*wizard, "m_mappingCombo");
        // "custom", the 9,000 mappings read and the delivered one.
        QCOMPARE(mappings->count(), 9002);
        QCOMPARE(mappings->itemText(1), QStringLiteral("m0"));
        QCOMPARE(mappings->itemText(9000), QStringLiteral("m8999"));
        QCOMPARE(mappings->itemText(9001), QStringLiteral("Delivered"));
        // A mapping listed is found and applied by its name.
        wizard->mappingChanged(QStringLiteral("m8999"));
        QCOMPARE(wizard->fieldCombo(0)->currentIndex(), 2);
    }
    QList<MNImportMapping> read;
    QVERIFY(readImportMappingFile(mappingFile, read));
    // One fewer than in the combo, since "custom" is the wizard's own entry and not in the file.
    QCOMPARE(read.size(), 9001);
}

// A merge that would leave the delivered mapping unread (the file holds
// 10,000 read already) is refused with the reason; the file stays as it was.
void tst_ImportWizard::mappingMergeRefusedPastTheLimits()
{
    MNTestHome home;
    // Far more mappings than the 10,000 that are read. The delivered one would be added behind
    // them, where the reader no longer reaches it, so the merge has to be refused rather than seem
    // to succeed.
    const QByteArray content = mnhostileimports::manyMappings(30000);
    const QString mappingFile = writeUserMappings(home, content);
    QVERIFY(!mappingFile.isEmpty());
    const QString update = m_dir->filePath(QStringLiteral("imports_update.xml"));
    MNImportMapping delivered;
    delivered.name = QStringLiteral("Delivered");
    QVERIFY(deliverMappings(update, { delivered }));
    auto wizard = open(writeSource(QStringLiteral("g.csv"), "Ann;Lee\n"));
    QVERIFY2(m_messages.join(QLatin1Char('\n'))
                     .contains(QStringLiteral("The delivered import settings could not be added "
                                              "to '%1': With these settings the file could not "
                                              "be read again ('Delivered': the file would hold "
                                              "more than 10,000 mappings), so nothing was "
                                              "written and it is as it was.")
                                       .arg(QDir::toNativeSeparators(mappingFile))),
             qPrintable(m_messages.join(QLatin1Char('\n')).right(600)));
    QFile file(mappingFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The message promises that nothing was written; this holds it to that.
    QCOMPARE(file.readAll(), content);
}

// A save that would take the file past what its reader takes is refused
// before anything is written; the file reads as before.
void tst_ImportWizard::mappingSaveRefusedPastTheLimits()
{
    MNTestHome home;
    // 9,999 mappings of ten elements each: 99,992 elements with the root
    // and version, eight short of the 100,000 read.
    QByteArray all;
    for (int i = 0; i < 9999; ++i)
        all += mnhostileimports::mapping("m" + QByteArray::number(i),
                                         QByteArray("<x/>").repeated(7));
    const QByteArray content = mnhostileimports::mappingFile(all);
    const QString mappingFile = writeUserMappings(home, content);
    QVERIFY(!mappingFile.isEmpty());
    // No file has this name, so there are no delivered mappings to merge and the user's file stays
    // as the test wrote it.
    MNImportDataDlgImpl::setMappingUpdateFileTestHook(m_dir->filePath(QStringLiteral("none.xml")));
    const QString source = writeSource(QStringLiteral("g.csv"), "Ann;Lee\n");
    {
        auto wizard = open(source);
        QCOMPARE(m_messages, QStringList());
        // The 9,999 of the file and "custom". The file is within the limits and opens without a
        // message.
        QCOMPARE(wizard->savedMappings().size(), 10000);
        // A new mapping's ten elements would pass the limit.
        wizard->fieldCombo(0)->setCurrentIndex(2);
        // The name is asked for as usual and accepted; the refusal comes after it, when the file
        // is about to be written. 99,992 elements and ten more would make 100,002, over the
        // 100,000 that are read.
        onModal<MNGetStringDlgImpl>(this, [](MNGetStringDlgImpl *dialog) {
            dialog->findChild<QLineEdit *>()->setText(QStringLiteral("New"));
            dialog->accept();
        });
        QVERIFY(!wizard->saveMappingAs());
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.constFirst().startsWith(
                         QStringLiteral("Your import settings could not be saved to '%1'.\n")
                                 .arg(QDir::toNativeSeparators(mappingFile))),
                 qPrintable(m_messages.constFirst()));
        QVERIFY2(m_messages.constFirst().contains(QLatin1String("100,000 elements")),
                 qPrintable(m_messages.constFirst()));
    }
    QFile file(mappingFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared whole, so even a rewrite that held the same mappings in another form would be
    // noticed.
    QCOMPARE(file.readAll(), content);
    file.close();
    // Read again, every mapping is there.
    m_messages.clear();
    auto wizard = open(source);
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(wizard->savedMappings().size(), 10000);
}

void tst_ImportWizard::mappingSaveNeverPassesTheReadSize_data()
{
    // Bytes past the size any file is read to that the saved file would have.
    QTest::addColumn<qint64>("over");
    QTest::newRow("at the size read") << qint64(0);
    QTest::newRow("one byte past it") << qint64(1);
}

// A mapping file of a few mappings with long notes, just under the size any
// file is read to; one more mapping saved: a file the reader takes is
// written, one byte more is refused and the file is left byte for byte.
void tst_ImportWizard::mappingSaveNeverPassesTheReadSize()
{
    // The saved file is to come out at exactly the size limit, or one byte over it. Rather than
    // count the bytes of the format, the test measures them on a small file and then makes the
    // notes as long as needed.
    QFETCH(qint64, over);
    MNTestHome home;
    MNImportDataDlgImpl::setMappingUpdateFileTestHook(m_dir->filePath(QStringLiteral("none.xml")));
    const QString source = writeSource(QStringLiteral("g.csv"), "Ann;Lee\n");
    const QString mappingFile = writeUserMappings(home, QByteArray());
    QVERIFY(!mappingFile.isEmpty());
    // Writing an empty file and removing it leaves the folder in place, which the writes further
    // down need.
    QVERIFY(QFile::remove(mappingFile));
    // Five mappings of eight Text fields, whose notes of plain letters hold
    // the given bytes between them.
    constexpr int fieldCount = 40;
    // Shares the bytes evenly among the 40 notes and gives the first one the remainder, so they
    // add up exactly. For 85 bytes, each note gets 2 and the first 5 more, 7 in all: 39 times 2
    // and 7 are 85.
    const auto withNotes = [](qint64 noteBytes) {
        QList<MNImportMapping> mappings;
        for (int m = 0; m < fieldCount / 8; ++m) {
            MNImportMapping mapping;
            mapping.name = QStringLiteral("Long %1").arg(m);
            mapping.setField(0, QStringLiteral("first_name"));
            for (int f = 0; f < 8; ++f) {
                const int i = m * 8 + f;
                const qint64 length = noteBytes / fieldCount + (i == 0 ? noteBytes % fieldCount : 0);
                mapping.customFields << MNCustomGuestField(MNGuestProperty::Text,
                                                           QStringLiteral("F%1").arg(i), {},
                                                           QVariant(QString()),
                                                           QString(length, QLatin1Char('n')), 1.0, f);
            }
            mappings << mapping;
        }
        return mappings;
    };
    // Opens a new wizard each time, so that it reads the file as it is now, maps the first column
    // and saves that as "New". The result tells whether the file was written.
    const auto saveNew = [&] {
        auto wizard = open(source);
        wizard->fieldCombo(0)->setCurrentIndex(2);
        onModal<MNGetStringDlgImpl>(this, [](MNGetStringDlgImpl *dialog) {
            dialog->findChild<QLineEdit *>()->setText(QStringLiteral("New"));
            dialog->accept();
        });
        return wizard->saveMappingAs();
    };
    // What the file holds besides the notes, and what the new mapping
    // adds, measured on a small one.
    QVERIFY(writeImportMappingFile(mappingFile, withNotes(fieldCount)));
    // The size with 40 notes of one letter each.
    const qint64 small = QFileInfo(mappingFile).size();
    QVERIFY(saveNew());
    QCOMPARE(m_messages, QStringList());
    // The growth of the file by the mapping "New". The large file gets the same mapping under the
    // same name, so it grows by the same number of bytes.
    const qint64 added = QFileInfo(mappingFile).size() - small;
    QVERIFY(added > over);
    // What is left of the small file without its 40 letters. A plain letter takes one byte, so a
    // file with n bytes of notes has frame + n bytes.
    const qint64 frame = small - fieldCount;
    QVERIFY(QFile::remove(mappingFile));
    // Notes of limit + over - added - frame bytes make a file of limit + over - added bytes, and
    // saving "New" brings it to limit + over. The file before the save is below the limit in both
    // rows and can be read.
    QVERIFY(writeImportMappingFile(mappingFile,
                                   withNotes(MaxReadFileBytes + over - added - frame)));
    QFile file(mappingFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    file.close();
    QCOMPARE(content.size(), MaxReadFileBytes + over - added);

    // Saving succeeds at the limit itself; one byte more is refused, so the limit is the largest
    // size allowed, not the first one too large.
    QCOMPARE(saveNew(), over == 0);
    if (over > 0) {
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.constFirst().startsWith(
                         QStringLiteral("Your import settings could not be saved to '%1'.\n")
                                 .arg(QDir::toNativeSeparators(mappingFile))),
                 qPrintable(m_messages.constFirst()));
        QVERIFY2(m_messages.constFirst().contains(QLatin1String("larger than the 64 MB")),
                 qPrintable(m_messages.constFirst()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == content);
        return;
    }
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(QFileInfo(mappingFile).size(), MaxReadFileBytes);
    // Read again whole, the new one with the others.
    auto wizard = open(source);
    QCOMPARE(m_messages, QStringList());
    QStringList names;
    for (const MNImportMapping &mapping : wizard->savedMappings())
        names << mapping.name;
    // The new mapping comes last, after the five that were there, and "custom" heads the list
    // though it is not in the file.
    QCOMPARE(names, (QStringList { "custom", "Long 0", "Long 1", "Long 2", "Long 3", "Long 4",
                                   "New" }));
}

void tst_ImportWizard::mappingSavedAppliedAndRefused()
{
    MNTestHome home;
    const QString path = writeSource(QStringLiteral("g.csv"), "Ann;Lee;Fish\nBo;Day;Meat\n");
    QString mappingFile;
    {
        auto wizard = open(path);
        wizard->fieldCombo(0)->setCurrentIndex(2);
        wizard->fieldCombo(1)->setCurrentIndex(3);
        // "custom" is the name of the wizard's own entry and is refused. The other name has blanks
        // around it, which are removed, so it is listed as "Semicolons".
        QList<QString> names = {QStringLiteral("custom"), QStringLiteral(" Semicolons ")};
        for (const QString &name : names) {
            onModal<MNGetStringDlgImpl>(this, [name](MNGetStringDlgImpl *dialog) {
                dialog->findChild<QLineEdit *>()->setText(name);
                dialog->accept();
            });
            const bool saved = wizard->saveMappingAs();
            QCOMPARE(saved, name != QLatin1String("custom"));
        }
        QCOMPARE(m_messages,
                 QStringList{"The name 'custom' cannot be used to save your settings."});
        QComboBox *mappings = child<QComboBox>(*wizard, "m_mappingCombo");
        QCOMPARE(mappings->currentText(), QStringLiteral("Semicolons"));
        QCOMPARE(wizard->savedMappings().size(), 2);
        // Columns are stored by the key of their field, not by its number in the combo. The third
        // column is ignored and has no entry, which is why the file below has just two field
        // elements.
        QCOMPARE(wizard->savedMappings().last().columns,
                 (QMap<int, QString>{{0, "first_name"}, {1, "last_name"}}));
        mappingFile = QDir(home.path()).filePath(QStringLiteral("data/Mensaro/imports.xml"));
    }
    QFile file(mappingFile);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(mappingFile));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("<!DOCTYPE import_map>"));
    QCOMPARE(text.count("<field "), 2);

    // A new wizard lists it and applies it when picked.
    auto wizard = open(path);
    QComboBox *mappings = child<QComboBox>(*wizard, "m_mappingCombo");
    QCOMPARE(mappings->count(), 2);
    // The first column is given another field beforehand, so finding entry 2 afterwards shows that
    // the mapping was applied.
    wizard->fieldCombo(0)->setCurrentIndex(6);
    mappings->setCurrentIndex(1);
    // Setting the index from code is not a choice by the user, so the slot that follows such a
    // choice is called directly.
    wizard->mappingChanged(mappings->currentText());
    QCOMPARE(wizard->fieldCombo(0)->currentIndex(), 2);
    QCOMPARE(wizard->fieldCombo(1)->currentIndex(), 3);
    // A column the mapping says nothing about ends up ignored.
    QCOMPARE(wizard->fieldCombo(2)->currentIndex(), 0);
    QCOMPARE(cell(*wizard, 1, 2), QStringLiteral("Fish"));
}

// Answer 0 drops the edit and shows the source as the mapping reads it, in two columns. Answer 1
// keeps the edited cell, in the one column it was read into.
void tst_ImportWizard::mappingAfterEditsAsksOnce_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("firstRow");
    QTest::newRow("continue reads with the mapping") << 0 << QStringList{"Bo", "Day"};
    QTest::newRow("cancel keeps the edited grid") << 1 << QStringList{"Anne;Lee"};
}

void tst_ImportWizard::mappingAfterEditsAsksOnce()
{
    QFETCH(int, answer);
    QFETCH(QStringList, firstRow);
    MNTestHome home;
    const QString path = writeSource(QStringLiteral("g.csv"), "First;Last\nBo;Day\n");
    {
        // Saved: one header row, ";" columns.
        auto wizard = open(path);
        // The first line is not a guest, so the mapping is saved with one row to ignore; applying
        // it later changes this setting along with the separator.
        child<QSpinBox>(*wizard, "m_ignoreRecordsSpinBox")->setValue(1);
        wizard->fieldCombo(0)->setCurrentIndex(2);
        onModal<MNGetStringDlgImpl>(this, [](MNGetStringDlgImpl *dialog) {
            dialog->findChild<QLineEdit *>()->setText(QStringLiteral("Semi"));
            dialog->accept();
        });
        QVERIFY(wizard->saveMappingAs());
    }
    auto wizard = open(path);
    // Both settings are changed away from what the mapping holds. Applying it must then change two
    // settings, each of which would read the source again, and ask, if handled alone.
    child<QSpinBox>(*wizard, "m_ignoreRecordsSpinBox")->setValue(0);
    child<QComboBox>(*wizard, "m_fieldSeparatorComboBox")->setCurrentIndex(0);
    // A combo's activated() comes from a user's choice, not from setCurrentIndex(), so it is sent
    // here to make the source be read with this separator. Each line is now a single cell.
    emit child<QComboBox>(*wizard, "m_fieldSeparatorComboBox")->activated(0);
    wizard->gridModel()->setText(1, 0, QStringLiteral("Anne;Lee"));
    // Drops what the steps above may have brought up, so that the questions counted below come
    // from applying the mapping.
    m_messages.clear();
    m_answer = answer;
    child<QComboBox>(*wizard, "m_mappingCombo")->setCurrentIndex(1);
    wizard->mappingChanged(QStringLiteral("Semi"));
    // Applying a mapping reads the source once, so an edited grid asks once.
    QCOMPARE(m_messages, QStringList{"Re-importing the data may lose edits you have made."});
    QStringList row;
    for (int column = 0; column < wizard->gridModel()->columnCount(); ++column)
        row << cell(*wizard, 1, column);
    QCOMPARE(row, firstRow);
}

void tst_ImportWizard::mappingQuestionTakesNoStrayReturn_data()
{
    QTest::addColumn<int>("key"); // 0: "Save" clicked
    QTest::addColumn<bool>("saved");

    QTest::newRow("Return") << int(Qt::Key_Return) << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    QTest::newRow("Save clicked") << 0 << true;
}

// The question after an import may meet a Return still meant for the wizard:
// only a click on "Save" saves the mapping.
void tst_ImportWizard::mappingQuestionTakesNoStrayReturn()
{
    QFETCH(int, key);
    QFETCH(bool, saved);
    MNTestHome home;
    auto wizard = runThrough("Ann,Lee\nBo,Day\n", {2, 3});
    QVERIFY(wizard->isOnResultPage());
    bool prompted = false;
    // The watch for the name prompt ends with this test.
    QObject watch;
    // In two of the rows the prompt must not appear at all. The watch then ends with the local
    // object instead of lasting on and answering a dialog of a later test.
    onModal<MNGetStringDlgImpl>(&watch, [&prompted](MNGetStringDlgImpl *dialog) {
        prompted = true;
        dialog->findChild<QLineEdit *>()->setText(QStringLiteral("Lees"));
        dialog->accept();
    });
    QString byDefault;
    // Replaces the hook set by init() for this test: the box is needed itself, not just its text,
    // to read its default button and to send it a key.
    setMessageBoxTestHook([&](const MNMessageBoxRequest &request) {
        m_messages.append(request.text);
        if (request.text != QLatin1String("Save this import mapping to use again?"))
            return 0;
        byDefault = request.box->defaultButton()->text();
        // Index 0 is the "Save" button, as if it had been clicked.
        if (key == 0)
            return 0;
        request.box->show();
        // The key goes to the real box, as one typed a moment too late would. Return presses the
        // default button, which is "Don't save", so a stray key does not open the name prompt.
        QTest::keyClick(request.box, Qt::Key(key));
        return -1;
    });
    wizard->accept();
    QVERIFY(m_messages.contains(QStringLiteral("Save this import mapping to use again?")));
    QCOMPARE(byDefault, QStringLiteral("Don't save"));
    QCOMPARE(prompted, saved);
    QCOMPARE(child<QComboBox>(*wizard, "m_mappingCombo")->findText(QStringLiteral("Lees")) >= 0,
             saved);
    // Whether or not the mapping is saved, the import itself is done.
    QCOMPARE(m_plan.guests().size(), 2);
}

// Column 2 says whether a row is to be imported. "no" begins with n and the other cell is empty,
// so neither row counts. The result page still opens, but there is nothing to accept and OK is
// disabled.
void tst_ImportWizard::allRowsSkippedIsSaid()
{
    MNTestHome home;
    auto wizard = runThrough("Ann Lee,no\nBo Day,\n", {5, 32});
    QVERIFY(wizard->isOnResultPage());
    QCOMPARE(m_messages, QStringList{"All rows skipped. Only rows with 'Import this row Y/N?' "
                                     "values that are not empty or begin with 'n' or 'f' are "
                                     "imported."});
    QVERIFY(!child<QDialogButtonBox>(*wizard, "m_buttonBox")->button(QDialogButtonBox::Ok)->isEnabled());
    QVERIFY(wizard->scratchDocument().guests().isEmpty());
}




void tst_ImportWizard::workbookSizedByCellsThatExist()
{
    // A header, two guests and one cell 200,000 rows down: four rows, the
    // header guessed as for text.
    namespace hi = mnhostileimports;
    const QString path = m_dir->filePath(QStringLiteral("far.xlsx"));
    QVERIFY(hi::writeZip(path, hi::package(hi::farCellSheet(2, "AB200000", 200000))));
    auto wizard = open(path);
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
    QCOMPARE(child<QSpinBox>(*wizard, "m_ignoreRecordsSpinBox")->value(), 1);
    // The chooser row, the two guests and the far row; the header is taken off. The empty rows
    // between the guests and the far cell are not made.
    QCOMPARE(wizard->gridModel()->rowCount(), 4);
    // Column AB is the 28th, 26 for A to Z and two more, so the far cell is found at index 27
    // below.
    QCOMPARE(wizard->gridModel()->columnCount(), 28);
    QCOMPARE(wizard->gridModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Last name"));
    QCOMPARE(cell(*wizard, 1, 0), QStringLiteral("Ann0"));
    QCOMPARE(cell(*wizard, 3, 27), QStringLiteral("far"));
}

void tst_ImportWizard::workbookBooleansAndFormulaResultsImported_data()
{
    namespace hi = mnhostileimports;
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // empty: the .xlsx below
    QTest::addColumn<QByteArray>("boVip"); // the .xlsx's true/false value for Bo
    QTest::addColumn<QString>("boVipText");
    QTest::addColumn<QStringList>("messages");
    // Writes a plain workbook of texts and then puts the given cell records into its sheet. The
    // table leaves those cells out: Ann has no last name and Bo no VIP value until the records
    // supply them.
    const auto xls = [](const QByteArray &cells) {
        return xlsCompoundDocument(
                QStringLiteral("Workbook"),
                hi::withSheetRecords(xlsWorkbookStream(QStringLiteral("Data"),
                                                       { { "First name", "Last name", "VIP",
                                                           "Notes" },
                                                         { "Ann" },
                                                         { "Bo", "Day" } },
                                                       false),
                                     cells, 3, 4));
    };
    // Rows and columns of the records count from 0: (1, 1) is Ann's last name in B2 and (2, 2) is
    // Bo's VIP value in C3. The row below gives the same values, with the true and false ones as
    // results of formulas.
    QTest::newRow("xls")
            << "guests.xls"
            << xls(hi::biffFormulaText(1, 1, "Smith") + hi::biffBoolErr(1, 2, 1)
                   + hi::biffFormulaNumber(1, 3, 42) + hi::biffBoolErr(2, 2, 0))
            << QByteArray() << "No" << QStringList();
    QTest::newRow("xls, true/false by formulas")
            << "guests.xls"
            << xls(hi::biffFormulaText(1, 1, "Smith") + hi::biffFormulaSpecial(1, 2, 1, 1)
                   + hi::biffFormulaNumber(1, 3, 42) + hi::biffFormulaSpecial(2, 2, 1, 0))
            << QByteArray() << "No" << QStringList();
    QTest::newRow("xlsx") << "guests.xlsx" << QByteArray() << QByteArray("0") << "No"
                          << QStringList();
    QTest::newRow("xlsx, false spelt out") << "guests.xlsx" << QByteArray() << QByteArray("false")
                                           << "No" << QStringList();
    // The spelling "TRUE" is not read as a value, while "0" and "false" are. The cell is left
    // empty and named in a message, and Bo is then not a VIP.
    QTest::newRow("xlsx, a value no true/false takes")
            << "guests.xlsx" << QByteArray() << QByteArray("TRUE") << ""
            << QStringList { "1 cell(s) of this worksheet could not be read and are left empty:\n"
                             "C3: a true/false value that cannot be read (TRUE)" };
}

// A TRUE makes a VIP; a formula's result and text in a number cell are
// imported as they show.
void tst_ImportWizard::workbookBooleansAndFormulaResultsImported()
{
    namespace hi = mnhostileimports;
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, boVip);
    QFETCH(QString, boVipText);
    QFETCH(QStringList, messages);
    const QString path = m_dir->filePath(name);
    if (content.isEmpty()) {
        // The .xlsx carries the same guests as the .xls rows: "Smith" stands as text in a cell
        // marked as a number, and the notes are the stored result 42 of a formula, which is taken
        // without working the formula out.
        const QByteArray sheet = "<row r=\"1\">" + hi::inlineCell("A1", "First name")
                + hi::inlineCell("B1", "Last name") + hi::inlineCell("C1", "VIP")
                + hi::inlineCell("D1", "Notes") + "</row><row r=\"2\">"
                + hi::inlineCell("A2", "Ann")
                + "<c r=\"B2\" t=\"n\"><v>Smith</v></c><c r=\"C2\" t=\"b\"><v>1</v></c>"
                  "<c r=\"D2\" t=\"str\"><f>6*7</f><v>42</v></c></row><row r=\"3\">"
                + hi::inlineCell("A3", "Bo") + hi::inlineCell("B3", "Day")
                + "<c r=\"C3\" t=\"b\"><v>" + boVip + "</v></c></row>";
        QVERIFY(hi::writeZip(path, hi::package(sheet)));
    } else {
        writeSource(name, content);
    }
    auto wizard = open(path);
    QCOMPARE(m_messages, messages);
    m_messages.clear();
    QCOMPARE(rowTexts(*wizard, 1), (QStringList { "Ann", "Smith", "Yes", "42" }));
    QCOMPARE(rowTexts(*wizard, 2), (QStringList { "Bo", "Day", boVipText, "" }));
    // Fields 15 and 14 take the VIP and the notes column, which the checks on Ann at the end
    // confirm.
    const QList<int> fields { MNImportField::FirstName, MNImportField::LastName, 15, 14 };
    for (int column = 0; column < fields.size(); ++column)
        wizard->fieldCombo(column)->setCurrentIndex(fields.at(column));
    child<QPushButton>(*wizard, "m_nextButton")->click();
    QVERIFY(wizard->isOnResultPage());
    m_answer = 1; // "Don't save", were it asked
    wizard->accept();
    QCOMPARE(m_plan.guests().size(), 2);
    const MNGuest *ann = m_plan.guests().at(0);
    const MNGuest *bo = m_plan.guests().at(1);
    QCOMPARE(ann->lastName(), QStringLiteral("Smith"));
    QVERIFY(ann->isVip());
    QCOMPARE(ann->notes(), QStringLiteral("42"));
    QCOMPARE(bo->firstName(), QStringLiteral("Bo"));
    // Holds for "No" and for the cell left empty alike.
    QVERIFY(!bo->isVip());
}

// In each message %1 stands for the path of the file. Some contents are a keyword instead of
// bytes: the test makes those files itself, because they need a zip package, a patched workbook or
// a special kind of file.
void tst_ImportWizard::hostileSourcesSayWhy_data()
{
    namespace hi = mnhostileimports;
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // "fifo": made a FIFO
    QTest::addColumn<QString>("message");
    QTest::newRow("encrypted workbook")
            << "locked.xlsx" << hi::encryptedWorkbook()
            << "Can't import any worksheets.\n'%1' cannot be read: it is protected by a password "
               "(or is an .xls workbook under another name). Save it without a password as .xlsx "
               "and import it again.";
    // A known workbook suffix on a text file does not make the wizard fall back to reading it as
    // text.
    QTest::newRow("CSV named .xlsx") << "list.xlsx" << hi::manyRows(3)
                                     << "Can't import any worksheets.\n'%1' is not a workbook "
                                        "that can be read.";
    // Refused from the count of its values, before a cell is read.
    QTest::newRow("workbook over the cell limit")
            << "cells2m.xlsx" << QByteArray("manycells")
            << "Can't import any worksheets.\nThe workbook holds more than 2000000 cells.";
    QTest::newRow("1,000 sheets of one part")
            << "shared.xlsx" << QByteArray("sharedpart")
            << "Can't import any worksheets.\n'%1' is not a workbook that can be read: its sheets "
               "'S0' and 'S1' are one and the same part of the file.";
    // A text whose length says it runs on through a third record.
    QTest::newRow(".xls text through three records")
            << "notes.xls" << QByteArray("xlstable")
            << "Can't import any worksheets.\n'%1' is not a workbook that can be read: a text "
               "runs through more than two records.";
    QTest::newRow("FIFO named .csv") << "pipe.csv" << QByteArray("fifo")
                                     << "Unable to read '%1': it is not a file.";
    // Cells that cannot be read do not stop the import of the others: each is left empty and
    // listed with its place and reason.
    QTest::newRow("unreadable cells")
            << "cells.xlsx" << QByteArray("cells")
            << "3 cell(s) of this worksheet could not be read and are left empty:\n"
               "B2: a date out of range (2958466)\nC2: a formula without a stored result\n"
               "D2: an error value";
}

void tst_ImportWizard::hostileSourcesSayWhy()
{
    namespace hi = mnhostileimports;
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = m_dir->filePath(name);
    // Opening a pipe that nobody writes to would wait without end. The wizard must see what kind
    // of file it is before opening it, or this row would hang instead of failing.
    if (content == "fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (content == "manycells")
        QVERIFY(hi::writeZip(path, hi::package(hi::wideRows(100001, 20))));
    else if (content == "sharedpart")
        QVERIFY(hi::writeZip(path, hi::sharedPartPackage(1000, hi::wideRows(10, 2))));
    else if (content == "xlstable")
        writeLongerXlsText(path);
    else if (content == "cells")
        QVERIFY(hi::writeZip(path, hi::package(hi::unreadableCells().replace(
                                           "<c r=\"E2\" s=\"1\"><v>3000000</v></c>", ""))));
    else
        writeSource(name, content);
    // The messages are compared letter for letter and hold numbers, which must not be grouped by
    // the habits of the machine's locale: "2000000" stays as it is.
    QLocale::setDefault(QLocale::c());
    auto wizard = open(path);
    // The list has exactly one message, so one file does not bring up two boxes in a row.
    QCOMPARE(m_messages, QStringList { QString(message).replace(QLatin1String("%1"), path) });
}

void tst_ImportWizard::moreViewStartsAtTheTop()
{
    auto wizard = open(writeSource(QStringLiteral("g.csv"), "Ann,Lee\n"));
    wizard->show();
    QVERIFY(QTest::qWaitForWindowExposed(wizard.get()));
    auto *reveal = wizard->findChild<MNRevealButton *>(QStringLiteral("m_revealButton"));
    QVERIFY(reveal);
    reveal->setRevealed(true);
    // Revealing the options may take several passes of the event loop, so the test waits for the
    // box to show before it measures.
    QTRY_VERIFY(child<QWidget>(*wizard, "m_importBox")->isVisible());
    // The mapping row is the first thing shown: no empty band above it.
    const QWidget *first = child<QWidget>(*wizard, "m_mappingCombo");
    // The position is taken relative to the wizard, however many containers lie between; it can
    // then be compared with the top margin of the wizard's layout.
    const int top = first->mapTo(wizard.get(), QPoint(0, 0)).y();
    const int margin = wizard->layout()->contentsMargins().top();
    // (The combo stands centred in a row as tall as the reveal button.)
    QVERIFY2(top < margin + 12, qPrintable(QStringLiteral("top %1, margin %2").arg(top).arg(margin)));
}

// The macro and the generated code need the class declaration, not the bodies, so the members
// defined further down are still part of the test. The .moc file has to be included because a
// class with Q_OBJECT is declared in this source file.
MN_TEST_MAIN(tst_ImportWizard)
#include "tst_importwizard.moc"



void tst_ImportWizard::deliveredTypesBringAnExportBack_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("type");
    QTest::newRow("CSV") << "csv" << "Data export, all fields (CSV)";
    QTest::newRow("workbook") << "xlsx" << "Data export, all fields (workbook)";
    QTest::newRow("Excel 97-2003 workbook") << "xls" << "Data export, all fields (workbook)";
}

// Exports a full plan, imports the file with the delivered type into a plan that has tables but no
// guests, and compares the two plans. Nothing may be asked or reported on the way.
void tst_ImportWizard::deliveredTypesBringAnExportBack()
{
    QFETCH(QString, suffix);
    QFETCH(QString, type);
    MNTestHome home;
    // Uses the mappings the program is delivered with, not ones made up by the test, so a change
    // to the export's fields that is not followed there shows up here.
    MNImportDataDlgImpl::setMappingUpdateFileTestHook(
            QStringLiteral(MN_PROGRAM_DIR "/imports_update.xml"));
    // Every field of every guest, as the data export writes them.
    MNDocument source;
    fillExportRoundTripPlan(source);
    MNExportDataRecords records(&source);
    MNExportDataChoice choice;
    // Every field is exported, as the types named "all fields" expect it.
    choice.fields.fill(true);
    choice.format = suffix == QLatin1String("csv") ? MNExportDataChoice::Csv
                                                   : MNExportDataChoice::Excel;
    records.setChoice(choice);
    const QString path = m_dir->filePath(QStringLiteral("plan data.") + suffix);
    if (suffix == QLatin1String("csv")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(records.textRecords(-1).toUtf8());
    } else {
        QString error;
        QVERIFY2(writeSpreadsheetFile(path, QStringLiteral("Guests"), records.tableRecords(-1),
                                      true, &error),
                 qPrintable(error));
    }

    // Delimited text carries a line break in a value as a blank.
    if (suffix == QLatin1String("csv")) {
        // The comparison at the end is with the source plan, so its notes are changed in the same
        // way as the file changed them.
        for (MNGuest *guest : source.guests())
            guest->setNotes(guest->notes().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    }

    // A new plan of the same tables, no guests.
    MNPlanBuilder(m_plan).table(QStringLiteral("Top"), 8).add();
    // The tables have the names used in the exported plan, so the guests can be given their seats
    // again.
    MNPlanBuilder(m_plan).table(QStringLiteral("Side"), 6).add();
    auto wizard = open(path);
    QComboBox *types = child<QComboBox>(*wizard, "m_mappingCombo");
    // Index 0 is the "custom" entry and -1 means not found, so a delivered type must have an index
    // above 0.
    for (const QString &offered : {QStringLiteral("Data export, all fields (CSV)"),
                                   QStringLiteral("Data export, all fields (workbook)"),
                                   QStringLiteral("First name, Last name, Group, Table, Meal, RSVP")})
        QVERIFY2(types->findText(offered) > 0, qPrintable(offered));
    types->setCurrentIndex(types->findText(type));
    wizard->mappingChanged(type);
    child<QPushButton>(*wizard, "m_nextButton")->click();
    QVERIFY(wizard->isOnResultPage());
    QVERIFY(wizard->importRun());
    QCOMPARE(wizard->importRun()->issueCount, 0);
    wizard->accept();
    const QStringList differences = exportRoundTripDifferences(source, m_plan);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    // The empty list also shows that no offer to save the mapping was made after a delivered type
    // was used unchanged.
    QVERIFY(m_messages.isEmpty());
}

void tst_ImportWizard::runShowsProgressAndCountsLeftOutRows()
{
    QStringList lines{QStringLiteral("First,Last,Meal")};
    // Forty guests with names, and after them a row with a meal but no name, which is left out and
    // counted.
    for (int row = 0; row < 40; ++row)
        lines << QStringLiteral("Ann%1,Lee,Fish").arg(row);
    lines << QStringLiteral(",,Beef");
    auto wizard = open(writeSource(QStringLiteral("g.csv"), lines.join(QLatin1Char('\n')).toUtf8()));
    wizard->fieldCombo(0)->setCurrentIndex(2);
    wizard->fieldCombo(1)->setCurrentIndex(3);
    wizard->fieldCombo(2)->setCurrentIndex(6);
    // The bar is seen, and moves, while the run handles events.
    QList<int> seen;
    QTimer watch;
    // The bar exists just while the run lasts, so it is looked up anew on each tick. The timer can
    // fire only if the run processes events, so values in the list prove that it does.
    connect(&watch, &QTimer::timeout, this, [&] {
        if (auto *bar = wizard->findChild<QProgressBar *>(QStringLiteral("m_importProgressBar")))
            seen << bar->value();
    });
    watch.start(0);
    child<QPushButton>(*wizard, "m_nextButton")->click();
    watch.stop();
    QVERIFY(!seen.isEmpty());
    // The bar may stand still between two ticks, but must not go back.
    QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));
    QVERIFY(!wizard->findChild<QProgressBar *>(QStringLiteral("m_importProgressBar")));
    QCOMPARE(wizard->importRun()->importedGuests.size(), 40);
    QVERIFY(wizard->importRun()->resultLines().contains(
            MNImportRun::redText(QStringLiteral("Rows not imported (no first or last name): 1"))));
}


// An import type is a piece of text looked for in the names of the saved mappings, without regard
// to case. The last one that contains it is applied while the wizard opens.
void tst_ImportWizard::importTypeChoosesTheLastMappingNamingIt()
{
    MNTestHome home;
    const QString path = writeSource(QStringLiteral("g.csv"), "Ann,Lee,Fish\nBo,Day,Meat\n");
    {
        auto wizard = open(path);
        // The three mappings choose different fields, so the fields found later tell which mapping
        // was applied.
        const QList<QPair<QString, QList<int>>> saved = {
                {QStringLiteral("Guests SEMI"), {2, 3, 0}},
                {QStringLiteral("semi guests, meals"), {3, 2, 6}},
                {QStringLiteral("Other"), {5, 0, 0}}};
        for (const auto &[name, fields] : saved) {
            for (int column = 0; column < fields.size(); ++column)
                wizard->fieldCombo(column)->setCurrentIndex(fields.at(column));
            // The name is copied under its own name in the capture, because a structured binding
            // could not be captured directly before C++20.
            onModal<MNGetStringDlgImpl>(this, [name = name](MNGetStringDlgImpl *dialog) {
                dialog->findChild<QLineEdit *>()->setText(name);
                dialog->accept();
            });
            QVERIFY(wizard->saveMappingAs());
        }
    }
    const auto fieldsOf = [](const MNImportDataDlgImpl &wizard) {
        QList<int> fields;
        for (int column = 0; column < wizard.gridModel()->columnCount(); ++column)
            fields << wizard.fieldCombo(column)->currentIndex();
        return fields;
    };
    {
        // Both names hold "Semi" in some case: the later one is chosen and applied.
        MNImportDataDlgImpl wizard(nullptr, &m_plan, path, QStringLiteral("Semi"));
        QCOMPARE(child<QComboBox>(wizard, "m_mappingCombo")->currentText(),
                 QStringLiteral("semi guests, meals"));
        // The fields of "semi guests, meals", not those of "Guests SEMI", which stands before it
        // in the list.
        QCOMPARE(fieldsOf(wizard), QList<int>({3, 2, 6}));
        QCOMPARE(cell(wizard, 1, 2), QStringLiteral("Fish"));
    }
    {
        // "custom" and a type no mapping names leave the first entry, nothing applied.
        for (const QString &type : {QStringLiteral("CUSTOM"), QStringLiteral("none such")}) {
            MNImportDataDlgImpl wizard(nullptr, &m_plan, path, type);
            QCOMPARE(child<QComboBox>(wizard, "m_mappingCombo")->currentIndex(), 0);
            QCOMPARE(fieldsOf(wizard), QList<int>({0, 0, 0}));
        }
    }
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
}

// The plan has a custom field that the export knows nothing about. Using a delivered type must not
// bring up questions about that field, nor the offer to save the mapping at the end.
void tst_ImportWizard::deliveredTypeAsksNothingOfAPlanWithCustomFields()
{
    MNTestHome home;
    MNImportDataDlgImpl::setMappingUpdateFileTestHook(
            QStringLiteral(MN_PROGRAM_DIR "/imports_update.xml"));
    MNDocument source;
    fillExportRoundTripPlan(source);
    MNExportDataRecords records(&source);
    MNExportDataChoice choice;
    choice.fields.fill(true);
    choice.format = MNExportDataChoice::Csv;
    records.setChoice(choice);
    const QString path = writeSource(QStringLiteral("plan data.csv"),
                                     records.textRecords(-1).toUtf8());

    // The plan imported into has custom fields the file does not fill.
    m_plan.setCustomFields({MNCustomGuestField(4, QStringLiteral("Side"),
                                               {QStringLiteral("Bride"), QStringLiteral("Groom")},
                                               0, QString(), 1.0, 0)},
                           {}, false);
    // Part of the delivered name is enough to choose it, and the wizard applies it in its
    // constructor.
    MNImportDataDlgImpl wizard(nullptr, &m_plan, path, QStringLiteral("all fields (CSV)"));
    QCOMPARE(child<QComboBox>(wizard, "m_mappingCombo")->currentText(),
             QStringLiteral("Data export, all fields (CSV)"));
    child<QPushButton>(wizard, "m_nextButton")->click();
    QVERIFY(wizard.isOnResultPage());
    m_answer = 1; // "Don't save", were it asked
    wizard.accept();
    QCOMPARE(m_plan.guests().size(), source.guests().size());
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
}

// The delivered types have fixed places for the fields. Custom fields come between them in these
// exports, so the columns are not where the type expects them and have to be matched by their
// headings.
void tst_ImportWizard::deliveredTypesReadASampleExport_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("allFields"); // else the window's default fields
    QTest::newRow("CSV") << int(MNExportDataChoice::Csv) << "Data export, all fields (CSV)"
                         << true;
    QTest::newRow("xlsx") << int(MNExportDataChoice::Excel)
                          << "Data export, all fields (workbook)" << true;
    QTest::newRow("xls") << int(MNExportDataChoice::Excel97)
                         << "Data export, all fields (workbook)" << true;
    // Ten custom-field columns among fewer export columns.
    QTest::newRow("CSV of the default fields") << int(MNExportDataChoice::Csv)
                                               << "Data export, all fields (CSV)" << false;
    QTest::newRow("xlsx of the default fields") << int(MNExportDataChoice::Excel)
                                                << "Data export, all fields (workbook)" << false;
}

void tst_ImportWizard::deliveredTypesReadASampleExport()
{
    QFETCH(int, format);
    QFETCH(QString, type);
    QFETCH(bool, allFields);
    MNTestHome home;
    MNImportDataDlgImpl::setMappingUpdateFileTestHook(
            QStringLiteral(MN_PROGRAM_DIR "/imports_update.xml"));
    MNDocument source;
    {
        // The view and the two flags are required by the reader but not used by this test; 0 is
        // the result expected for a plan read without an error.
        MNViewSettings view;
        bool differentVersion = false;
        bool alignment = false;
        QCOMPARE(readPlanFile(source, testDataPath(QStringLiteral("../../samples/wedding-120.mn")),
                              view, differentVersion, alignment),
                 0);
    }
    // The test rests on the sample having custom fields; without them no column would be out of
    // its place.
    QVERIFY(source.customFields().size() >= 5);
    if (!allFields) {
        QList<MNCustomGuestField> fields = source.customFields();
        // Fills up to ten custom fields, as this row calls for. The current count goes into the
        // name, so the added fields have different names.
        while (fields.size() < 10)
            fields << MNCustomGuestField(MNGuestProperty::Text,
                                         QStringLiteral("Extra %1").arg(fields.size()), {},
                                         QVariant(), QString(), 1.0, int(fields.size()));
        source.setCustomFields(fields, {}, false);
    }

    // Exported through the window: the custom fields' columns come between
    // the guest's and the group's.
    m_settings->store()->setValue(QStringLiteral("export/format_v7"), format);
    QString path;
    {
        MNExportDataDlgImpl dialog(nullptr, &source, m_dir->path() + QLatin1Char('/'));
        if (allFields)
            child<QPushButton>(dialog, "m_selectAllPushButton")->click();
        // Asked before the export, as this is the file that apply() is then expected to write.
        path = dialog.destination();
        QVERIFY(dialog.apply());
    }
    QVERIFY(QFileInfo::exists(path));
    if (format == MNExportDataChoice::Csv) {
        // A line break in a note comes back from CSV as a blank; the notes of guests and groups in
        // the source are adapted so that the comparison looks for what the file can carry.
        for (MNGuest *guest : source.guests())
            guest->setNotes(guest->notes().replace(QLatin1Char('\n'), QLatin1Char(' ')));
        for (MNGroup *group : source.groups())
            group->setNotes(group->notes().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    }

    // Into a new plan, by the delivered type.
    m_messages.clear();
    MNImportDataDlgImpl wizard(nullptr, &m_plan, path, type);
    QCOMPARE(child<QComboBox>(wizard, "m_mappingCombo")->currentText(), type);
    // Exactly the custom fields' columns are named, left for the user to
    // map; the columns the import makes itself are not.
    QStringList customNames;
    // The names in the order of the plan's fields, which is also the order of their columns and so
    // that of the list in the message.
    for (const MNCustomGuestField &field : source.customFields())
        customNames << field.name();
    QCOMPARE(m_messages,
             QStringList(QStringLiteral("The columns of this file are not where '%1' expects "
                                        "them, so they were matched by their headings. These "
                                        "columns are left for you to map:\n%2")
                                 .arg(type, customNames.join(QStringLiteral(", ")))));
    m_messages.clear();
    child<QPushButton>(wizard, "m_nextButton")->click();
    QVERIFY(wizard.isOnResultPage());
    m_answer = 1; // "Don't save", were it asked
    wizard.accept();
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
    // The new plan has no tables: the seats are left out of the comparison.
    source.unassignGuests(source.guests(), false, false);
    // With all fields exported the plans can be compared as a whole. The default fields carry
    // less, so for those rows only the values listed further down are compared.
    if (allFields) {
        const QStringList differences = exportRoundTripDifferences(source, m_plan);
        QVERIFY2(differences.isEmpty(),
                 qPrintable(differences.mid(0, 5).join(QLatin1Char('\n'))));
        return;
    }
    // The guests' own fields come back in their places.
    QCOMPARE(m_plan.guests().size(), source.guests().size());
    // Guests are paired by their id, so neither their order nor two equal names matter.
    QHash<QString, const MNGuest *> byId;
    for (const MNGuest *guest : m_plan.guests())
        byId.insert(guest->id(), guest);
    for (const MNGuest *want : source.guests()) {
        const MNGuest *got = byId.value(want->id());
        QVERIFY2(got, qPrintable(want->id()));
        // Puts the compared values of a guest in one list, so that a value landing in a
        // neighbouring field shows up as a difference.
        const auto values = [](const MNGuest *guest) {
            return QStringList { guest->id(), guest->title(), guest->firstName(),
                                 guest->lastName(), guest->meal(), guest->notes(),
                                 QString::number(guest->gender()), QString::number(guest->age()),
                                 QString::number(guest->isVip()),
                                 QString::number(guest->rsvp()) };
        };
        QCOMPARE(values(got), values(want));
    }
}

// Matching by headings is for the types of the data export. Another delivered type goes by
// position and says nothing; an export type that finds no known heading takes no column at all,
// rather than fill fields with the wrong values.
void tst_ImportWizard::deliveredTypesMatchHeadingsOnlyForExports_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<QString>("message"); // %1: the type
    // Not a data export's type: its columns by position, whatever their
    // headings.
    QTest::newRow("type of six fields on its own headings")
            << QByteArray("First name,Last name,Group,Table,Meal,RSVP\nAnn,Lee,Lees,T1,Fish,"
                          "Yes\n")
            << "First name, Last name, Group, Table, Meal, RSVP"
            << QList<int> { MNImportField::FirstName, MNImportField::LastName,
                            MNImportField::Group, MNImportField::Table, MNImportField::Meal, 16 }
            << QString();
    // A data export's type on headings it does not read: nothing is taken
    // by position, every column is named.
    QTest::newRow("export type on other headings")
            << QByteArray("Vorname,Nachname,Essen\nAnn,Lee,Fish\n")
            << "Data export, all fields (CSV)" << QList<int> { 0, 0, 0 }
            << "The columns of this file are not where '%1' expects them, and none of them "
               "bears a heading it reads. These columns are left for you to map:\nVorname, "
               "Nachname, Essen";
}

void tst_ImportWizard::deliveredTypesMatchHeadingsOnlyForExports()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, type);
    QFETCH(QList<int>, fields);
    QFETCH(QString, message);
    MNTestHome home;
    MNImportDataDlgImpl::setMappingUpdateFileTestHook(
            QStringLiteral(MN_PROGRAM_DIR "/imports_update.xml"));
    const QString path = writeSource(QStringLiteral("guests.csv"), content);
    auto wizard = open(path);
    QComboBox *types = child<QComboBox>(*wizard, "m_mappingCombo");
    QVERIFY2(types->findText(type) > 0, qPrintable(type));
    types->setCurrentIndex(types->findText(type));
    // Sends the signal of a user's choice and so tests the connection to the wizard too, where
    // other tests call mappingChanged() themselves.
    emit types->textActivated(type);
    QCOMPARE(m_messages, message.isEmpty() ? QStringList() : QStringList(message.arg(type)));
    QList<int> chosen;
    for (int column = 0; column < wizard->gridModel()->columnCount(); ++column)
        chosen << wizard->fieldCombo(column)->currentIndex();
    QCOMPARE(chosen, fields);
}

// A combo box per column would be slow for a wide file, so one is made when the user opens a
// column's field or fieldCombo() asks for it. The number of combo boxes below the grid shows when
// that happens.
void tst_ImportWizard::fieldChooserMadeOnlyForTheColumnOpened()
{
    // 2,000 columns (asked about, answered "Import"): no chooser is made up front.
    QStringList header, row;
    for (int column = 0; column < 2000; ++column) {
        header << QStringLiteral("H%1").arg(column);
        row << QStringLiteral("v%1").arg(column);
    }
    const QString path = writeSource(
            QStringLiteral("wide.csv"),
            (header.join(QLatin1Char(',')) + QLatin1Char('\n') + row.join(QLatin1Char(','))
             + QLatin1Char('\n'))
                    .toUtf8());
    auto wizard = open(path);
    // Shown before counting, because painting the grid must not create choosers either.
    wizard->show();
    QVERIFY(QTest::qWaitForWindowExposed(wizard.get()));
    QTableView *grid = wizard->grid();
    QCOMPARE(wizard->gridModel()->columnCount(), 2000);
    QCOMPARE(grid->findChildren<QComboBox *>().size(), 0);
    // Every column still shows its field.
    QCOMPARE(wizard->gridModel()->index(0, 1500).data().toString(), QStringLiteral("<ignore>"));

    // Pressing a column's field opens its chooser, and only its.
    const QModelIndex target = wizard->gridModel()->index(0, 1500);
    // The column has to be scrolled into view first: a mouse press needs a place inside the
    // viewport.
    grid->scrollTo(target);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(target).center());
    QList<QComboBox *> choosers = grid->findChildren<QComboBox *>();
    QCOMPARE(choosers.size(), 1);
    QComboBox *chooser = choosers.first();
    // The press alone opens the list of fields; no second click is needed.
    QTRY_VERIFY(chooser->view()->isVisible());
    chooser->hidePopup();
    QCOMPARE(chooser->count(), wizard->allowedFieldLabels().size());
    chooser->setCurrentIndex(2);
    // columnField() gives the field of a column without making a combo box, unlike fieldCombo().
    QCOMPARE(wizard->columnField(1500), 2);
    QCOMPARE(wizard->gridModel()->index(0, 1500).data().toString(), QStringLiteral("First name(s)"));
    // A single-column field chosen elsewhere takes it away from here.
    QVERIFY(wizard->fieldCombo(7));
    wizard->fieldCombo(7)->setCurrentIndex(MNImportField::Group);
    wizard->fieldCombo(9)->setCurrentIndex(MNImportField::Group);
    // The earlier column gives up the field in the model and in its combo box, which already
    // exists and has to be updated.
    QCOMPARE(wizard->columnField(7), 0);
    QCOMPARE(wizard->fieldCombo(7)->currentIndex(), 0);
    // Columns 1500, 7 and 9: the one opened with the mouse and the two asked for through
    // fieldCombo().
    QCOMPARE(grid->findChildren<QComboBox *>().size(), 3);
}

// golfer is the value Bo ends up with. An added value is taken as it stands in the cell; without
// adding it he gets the field's default, "Family", the first allowed value.
void tst_ImportWizard::unknownSelectionValuesOfASavedMapping_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("golfer");
    QTest::newRow("add values") << 0 << QByteArray("Golf") << "Golf" << "Golf";
    QTest::newRow("import as default value") << 1 << QByteArray("Golf") << "Golf" << "Family";
    // Blanks around a value of the longest allowed length are not part of it.
    const QString longest = QStringLiteral("Golf club of the old town hall");
    // Makes sure the row tests what it says: with the blanks around it the cell is longer than the
    // 30 characters allowed, without them it is not.
    QCOMPARE(longest.size(), 30);
    // The quotes keep the blanks in the cell, which is " Golf club of the old town hall ", while
    // the question and the imported value have none.
    QTest::newRow("longest value after a blank")
            << 0 << QByteArray("\" ") + longest.toUtf8() + QByteArray(" \"") << longest << longest;
}

void tst_ImportWizard::unknownSelectionValuesOfASavedMapping()
{
    QFETCH(int, answer);
    QFETCH(QByteArray, cell);
    QFETCH(QString, offered);
    QFETCH(QString, golfer);
    MNTestHome home;
    const QString path = writeSource(QStringLiteral("circles.csv"),
                                     "Name,Circle\nAnn Lee,Work\nBo Day," + cell + "\nCy Fox,\n");
    {
        // Saved from a plan that has the field.
        MNDocument withField;
        // This plan exists for saving the mapping only. The plan imported into afterwards lacks
        // the field, so its definition has to come from the saved mapping.
        withField.setCustomFields({MNCustomGuestField(4, QStringLiteral("Circle"),
                                                      {QStringLiteral("Family"),
                                                       QStringLiteral("Work")},
                                                      0, QString(), 1.0, 0)},
                                  {}, false);
        MNImportDataDlgImpl wizard(nullptr, &withField, path);
        wizard.fieldCombo(0)->setCurrentIndex(MNImportField::FullName);
        onModal<MNCustomFieldsDlgImpl>(this, [](MNCustomFieldsDlgImpl *dialog) { dialog->reject(); });
        // Custom fields follow the built-in ones, so the entry at Count is the plan's first custom
        // field. A dialog that opens at this choice is rejected, and the column must still keep
        // the field.
        wizard.fieldCombo(1)->setCurrentIndex(MNImportField::Count);
        QCOMPARE(wizard.columnField(1), int(MNImportField::Count));
        onModal<MNGetStringDlgImpl>(this, [](MNGetStringDlgImpl *dialog) {
            dialog->findChild<QLineEdit *>()->setText(QStringLiteral("Circles"));
            dialog->accept();
        });
        QVERIFY(wizard.saveMappingAs());
    }
    // Into a plan without it: the mapping brings the field and asks about Golf.
    auto wizard = open(path);
    m_messages.clear();
    m_answer = answer;
    child<QComboBox>(*wizard, "m_mappingCombo")->setCurrentIndex(1);
    wizard->mappingChanged(QStringLiteral("Circles"));
    // "Work" is allowed already and an empty cell is no value, so just the unknown one is asked
    // about, without the blanks around it.
    QCOMPARE(m_messages, QStringList{"Do you wish to add these as allowed values for custom field "
                                     "'Circle'?:\n" + offered});
    m_messages.clear();
    child<QPushButton>(*wizard, "m_nextButton")->click();
    QVERIFY(wizard->isOnResultPage());
    // An added value is one the guest's cell holds.
    const QString log = child<QTextBrowser>(*wizard, "m_messageText")->toPlainText();
    // If the value had been added in one form and looked up in another, the run would report it as
    // unrecognised. When the user declines, such a line may appear.
    if (answer == 0)
        QVERIFY2(!log.contains(QStringLiteral("Unrecognised")), qPrintable(log));
    m_answer = 1;
    wizard->accept();
    // A field given new values is a new mapping: it may be saved.
    m_messages.removeAll(QStringLiteral("Save this import mapping to use again?"));
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
    QMap<QString, QString> circles;
    for (MNGuest *guest : m_plan.guests())
        circles.insert(guest->displayName(),
                       m_plan.customValueText(guest, m_plan.customField(0), false));
    // Cy's empty cell gives the default "Family", whichever answer was given about Golf.
    QCOMPARE(circles, (QMap<QString, QString>{{"Ann Lee", "Work"},
                                                {"Bo Day", golfer},
                                                {"Cy Fox", "Family"}}));
}

void tst_ImportWizard::worksheetRowPromptFromTenThousandRows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("asked");
    QTest::newRow("9,999 rows") << 9999 << false;
    QTest::newRow("10,000 rows") << 10000 << true;
}

// The question counts the rows of the worksheet with its header, so 10,000 rows are reached with
// 9,999 guests. It is answered with 0, which goes on.
void tst_ImportWizard::worksheetRowPromptFromTenThousandRows()
{
    QFETCH(int, rows);
    QFETCH(bool, asked);
    // A header row and data rows: the worksheet's rows are counted whole.
    QList<QStringList> table{{QStringLiteral("First name"), QStringLiteral("Last name")}};
    // Starts at 1 because the header is already in the table, which makes the total equal to rows.
    for (int row = 1; row < rows; ++row)
        table << QStringList{QStringLiteral("Ann%1").arg(row), QStringLiteral("Lee")};
    const QString path = m_dir->filePath(QStringLiteral("rows.xlsx"));
    QString error;
    QVERIFY2(writeSpreadsheetFile(path, QStringLiteral("Guests"), table, true, &error),
             qPrintable(error));
    auto wizard = open(path);
    const QString prompt = QStringLiteral("This spreadsheet has %1 rows and could take a very long "
                                          "time to read. Are you sure you want to import it?")
                                   .arg(rows);
    QCOMPARE(m_messages, asked ? QStringList{prompt} : QStringList());
    // The header leaves the grid and the chooser row is added, so the count comes out the same as
    // in the worksheet: for 9,999 rows, 9,998 guests and the chooser row.
    QCOMPARE(wizard->gridModel()->rowCount(), rows);
}
