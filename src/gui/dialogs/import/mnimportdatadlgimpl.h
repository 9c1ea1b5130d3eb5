// The import wizard: page 1 reads a spreadsheet or delimited text file into
// an editable grid whose row 0 maps each column to a guest property; page 2
// shows the result of the run on a scratch copy of the plan, which OK copies
// into the plan.
#pragma once

#include "mndialog.h"
#include "mndocument.h"
#include "mnimportcells.h"
#include "mnimportmapping.h"

#include <QBitArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class MNGroupsListView;
class MNImportRun;
class QTreeWidgetItem;
class QUrl;
class MNSpreadsheetBook;
class MNGuestsListView;
class QComboBox;
class QPushButton;
class QTableView;
class MNImportGridModel;

namespace Ui {
class MNImportDataDlg;
}

class MNImportDataDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // sourceFile empty: the file chooser opens at once. importType chooses a
    // saved mapping by name.
    MNImportDataDlgImpl(QWidget *parent, MNDocument *plan, const QString &sourceFile,
                        const QString &importType = QString());
    ~MNImportDataDlgImpl() override;

    QString helpPage() const override;

    // The grid and its state, for the column dialogs.
    QTableView *grid() const;
    MNImportGridModel *gridModel() const { return m_gridModel; }
    // Fully selected columns, and fully selected rows below the combo row,
    // ascending.
    QList<int> selectedColumns() const;
    QList<int> selectedDataRows() const;
    QStringList columnHeaders() const { return m_columnHeaders; }
    QStringList allowedFieldLabels() const { return m_allowedFieldLabels; }
    // The import field of the column (0, "<ignore>", when the grid has no
    // combo row) and its text.
    int columnField(int column) const;
    QString columnFieldLabel(int column) const;
    // The column's field chooser, made now when it was not open: as the user
    // changes it, so it is changed. Null outside the columns or without a
    // combo row.
    QComboBox *fieldCombo(int column) const;
    // The texts of the column's data cells.
    QStringList columnCells(int column) const;
    bool isGridEdited() const { return m_gridEdited; }
    QString fieldSeparator() const;
    QString recordSeparator() const;
    // The first column (or every column) whose combo shows the field.
    int comboWithValue(int field) const;
    QList<int> combosWithValue(int field) const;
    bool isOnResultPage() const;
    // Refills every column's combo from the offered texts, each keeping its
    // position.
    void refreshFieldCombos();

    // The file chooser used by Browse; tests answer it.
    using FileChooser = std::function<QString(QWidget *parent, const QString &folder)>;
    static void setFileChooserTestHook(FileChooser chooser);
    // Opens the issues file from the result page's link; tests replace it.
    using FileOpener = std::function<void(const QUrl &url)>;
    static void setFileOpenerTestHook(FileOpener opener);
    // The delivered mappings file read instead of the one beside the
    // program; empty restores it.
    static void setMappingUpdateFileTestHook(const QString &path);

    // The last run, null before the first and after Back.
    const MNImportRun *importRun() const { return m_run.get(); }
    const MNDocument &scratchDocument() const { return m_scratchDocument; }
    MNGuestsListView *guestsView() const { return m_guestsView; }
    MNGroupsListView *groupsView() const { return m_groupsView; }
    bool isImportRunning() const { return m_running; }
    // The first page's settings as a mapping, and the mappings the combo
    // lists (the built-in one first).
    MNImportMapping currentMapping() const;
    const QList<MNImportMapping> &savedMappings() const { return m_savedMappings; }
    // Asks a name and stores the current settings under it.
    bool saveMappingAs();

public slots:
    void accept() override;
    void reject() override;
    void onChangeMergeCombos();
    void onCheckAll();
    void onUncheckAll();
    void onCheckDupes();
    void onUncheckDupes();
    void onUpdateCheckButtonsStatus();
    void onItemClicked(QTreeWidgetItem *item, int column);
    void onMessageLinkClicked(const QUrl &url);
    // Applies the saved mapping of that name; an unknown name changes only
    // the empty cells and the unmapped-columns warning.
    void mappingChanged(const QString &name);
    void next();
    void back();
    void updatePreview();
    void fieldSeparatorComboChanged();
    void recordSeparatorComboChanged();
    void browseSource();
    void cellValueChanged(int row, int column);
    // A column's field chosen by the user (or as the user would).
    void onFieldChosen(int column);
    void updateFromFile();
    void addRow();
    void deleteRow();
    void addCol();
    void deleteCol();
    void updateButtonStatus();
    void changeFormat();
    void reveal(bool more);
    void changeTitles();
    void changeSuffixes();
    void onSplitCols();
    void onJoinCols();
    void onCopyCols();
    void onShowVideoBalloon();
    void onHeaderResized();
    void updateAllowedFields();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void loadSavedMappings();
    void offerToSaveMapping();
    // A new custom field from the column's values ("<custom field>"), or
    // new allowed values for the Selection field the column is mapped to.
    void customFieldFromColumn(int column);
    void runImport();
    // Unchecked new guests and those the merge choices exclude leave the
    // scratch plan before it is copied into the plan.
    void dropLeftOutGuests();
    void markResultLists(int &struckOut, int &flaggedItems, int &checkBoxes);
    void clearResultLists();
    void setMessageLines(int lines);
    void showMergeCounts(int imported, int matches, int existing);
    // mode: 0 imported guests, 1 flagged ones; checked: the new state.
    void setCheckStates(bool flaggedOnly, bool checked);
    void setUpButtons();
    void connectSignals();
    void updatePageButtons();
    void saveSourceSettings();
    void restoreSourceSettings();
    void loadTextFile(const QString &path);
    void chooseWorksheet(const QString &path);
    // A loaded book is read again only when none is given.
    void loadWorksheet(const QString &path, const QString &sheetName,
                       const MNSpreadsheetBook *loaded = nullptr);
    void placeRows(MNImportCells cells);
    void updateColumnHeaders();
    void updateUnmappedColumnsLabel();
    void recountColumns();
    void recountColumn(int column);
    void cellTextChanged(int row, int column);
    // With emptyHeader an empty header text is inserted where the headers
    // reach.
    void insertColumnAt(int column, bool emptyHeader = true);
    void finishEdit(bool busyEdit);
    void showHeaderRowTip();
    void showSeparatorTip(int column);
    void showMealTip(int column);
    void selectColumnsAgain(const QList<int> &columns);
    void emptyGrid();

    std::unique_ptr<Ui::MNImportDataDlg> m_ui;
    MNImportGridModel *m_gridModel = nullptr;
    MNDocument *m_liveDocument;
    QStringList m_allowedFieldLabels;
    QString m_lastSourceFile;
    int m_lastIgnoreFirstRows = -1;
    int m_lastFieldSeparatorIndex = -1;
    QString m_lastCustomFieldSeparator;
    int m_lastRecordSeparatorIndex = -1;
    QString m_lastCustomRecordSeparator;
    // The encoding and kind the grid was read with: a refused re-read puts
    // their combos back too.
    int m_lastEncodingIndex = -1;
    int m_lastFormatIndex = -1;
    bool m_gridEdited = false;
    int m_firstCustomFieldIndex = 0;
    MNDocument m_scratchDocument;
    MNDocument m_savedScratchDocument;
    bool m_scratchSaved = false;
    MNGuestsListView *m_guestsView = nullptr;
    MNGroupsListView *m_groupsView = nullptr;
    QStringList m_columnHeaders;
    // Non-blank data cells per column, and which cells they are, kept so
    // that a cell edit costs the same however large the grid.
    QVector<int> m_nonBlankCells;
    QVector<QBitArray> m_nonBlankMarks;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    // Whether the merge choices were shown, so only then are they remembered.
    bool m_mergeChoicesShown = false;
    bool m_headerRowTipShown = false;
    // The next worksheet loaded guesses its header row, as text sources do
    // when no saved mapping is chosen.
    bool m_guessSheetHeader = false;
    std::unique_ptr<MNImportRun> m_run;
    QList<MNImportMapping> m_savedMappings;
    // Each saved mapping's place in m_savedMappings and its row in the
    // mapping combo, by name.
    QHash<QString, qsizetype> m_savedMappingIndex;
    QHash<QString, int> m_mappingComboRows;
    void indexSavedMappings();
    const MNImportMapping *savedMapping(const QString &name) const;
    int mappingComboRow(const QString &name) const { return m_mappingComboRows.value(name, -1); }
    // Selection fields whose unknown values the user chose to import as the
    // field's default.
    QStringList m_selectionDefaultFields;
    // The settings as the last saved mapping chosen left them.
    std::optional<MNImportMapping> m_appliedMapping;
    // While a run processes events no other run, Back, OK or Cancel starts.
    bool m_running = false;
    // The issues file of the last run: the only link the result page opens.
    QString m_issuesFile;
};
