// The bar of the two chart panes: name order, guests or groups, columns,
// the columns shown, title, footer, table order, colours and fonts, terms.
// Each control sets one option of the chart view; the user's changes mark
// the plan as needing saving. The shell stores the bar's state with the
// plan and hands it back through restoreOptions.
#pragma once

#include "mntermspane.h"
#include "mnchartoptions.h"

#include <QList>
#include <QWidget>

class MNRevealButton;
class MNTextView;
class MNView;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

class MNChartViewFilterImpl : public QWidget
{
    Q_OBJECT
public:
    MNChartViewFilterImpl(QWidget *parent, MNTextView *view);
    ~MNChartViewFilterImpl() override;

    void setView(MNView *view);
    MNTextView *view() const { return m_view; }

    // Every control and the view's options at once, from a plan's view
    // state: no undo step, no needs-saving mark, no slot of the bar runs.
    void restoreOptions(const MNChartOptions &options);
    // The custom-field boxes' states, in the plan's field order.
    QList<bool> customFieldFlags() const;
    QList<QCheckBox *> customFieldBoxes() const { return m_customBoxes; }

    // The controls, for the shell's view state and for tests.
    MNRevealButton *revealButton() const { return m_revealButton; }
    QWidget *revealWidget() const { return m_revealWidget; }
    QComboBox *nameOrderCombo() const { return m_nameOrderCombo; }
    QComboBox *byCombo() const { return m_byCombo; }
    QLabel *filterLabel() const { return m_filterLabel; }
    QComboBox *filterCombo() const { return m_filterCombo; }
    QLabel *sortLabel() const { return m_sortLabel; }
    QComboBox *sortCombo() const { return m_sortCombo; }
    QSpinBox *columnsSpinBox() const { return m_colsSpinBox; }
    QPushButton *coloursAndFontsButton() const { return m_coloursAndFontsButton; }
    QCheckBox *columnHeadersBox() const { return m_colHeadersCheckBox; }
    QCheckBox *tableBox() const { return m_tableCheckBox; }
    QCheckBox *sectionBox() const { return m_tableSectionsCheckBox; }
    QCheckBox *seatBox() const { return m_seatNumbers; }
    QCheckBox *notesBox() const { return m_showNotes; }
    QCheckBox *mealBox() const { return m_showMeal; }
    QCheckBox *specialBox() const { return m_showSpecial; }
    QCheckBox *rsvpBox() const { return m_showRSVP; }
    QCheckBox *groupBox() const { return m_groupCheckBox; }
    QCheckBox *numInGroupBox() const { return m_numInGroupCheckBox; }
    QPushButton *titleButton() const { return m_titleButton; }
    QPushButton *footerButton() const { return m_footerButton; }
    QPushButton *tableOrderButton() const { return m_tableOrderButton; }
    QPushButton *termsButton() const { return m_termsButton; }
    // The columns spin box waits this long for the last step.
    static constexpr int ColumnsDelayMs = 100;

public slots:
    // The chart into a new spreadsheet or word-processor document.
    void pasteToExcel();
    void pasteToWord();
    void reveal(bool revealed);
    void numColsChangedAsynch();
    void numColsChanged();
    void nameOrderChanged(int index);
    void byGuestOrGroupChanged();
    void showFilterChanged();
    void sortOrderChanged(int index);
    void showColHeadersChanged(bool on);
    void showTablesChanged(bool on);
    void showTablesSectionsChanged(bool on);
    void showSeatNumbersChanged(bool on);
    void showNotesChanged(bool on);
    void showMealChanged(bool on);
    void showSpecialChanged(bool on);
    void showRSVPChanged(bool on);
    void showGroupChanged(bool on);
    void showNumInGroupChanged(bool on);
    void customCheckBoxToggled(bool on);
    void setHeader();
    void setFooter();
    void changeTableOrder();
    virtual void setColoursAndFont() = 0;
    void onClickTermsButton();
    void updateCustomFields();

protected:
    // Deletes a control the variant does not have.
    void removeControl(QCheckBox *&box);
    // Puts the remaining option boxes back in row 0 of the grid, in order.
    void placeOptionBoxes(const QList<QCheckBox *> &boxes);
    // Runs the colours and fonts dialog on its page for this chart.
    void runColoursAndFonts(int page);
    void fillNameOrderCombo();
    void updateNumInGroupBox();
    void updateGroupBox();
    bool isGroupMode() const;
    void markNeedsSaving();

    MNTextView *m_view = nullptr;
    QGridLayout *m_checkBoxLayout = nullptr;
    QList<QCheckBox *> m_customBoxes;

    // The variants' constructors end with it, once their controls are set.
    void finishConstruction(MNTextView *view);

    MNRevealButton *m_revealButton = nullptr;
    QWidget *m_visibleWidget = nullptr;
    QWidget *m_revealWidget = nullptr;
    QComboBox *m_nameOrderCombo = nullptr;
    QComboBox *m_byCombo = nullptr;
    QLabel *m_filterLabel = nullptr;
    QComboBox *m_filterCombo = nullptr;
    QLabel *m_sortLabel = nullptr;
    QComboBox *m_sortCombo = nullptr;
    QSpinBox *m_colsSpinBox = nullptr;
    QPushButton *m_coloursAndFontsButton = nullptr;
    QPushButton *m_wordExportButton = nullptr;
    QPushButton *m_excelExportButton = nullptr;
    QCheckBox *m_colHeadersCheckBox = nullptr;
    QCheckBox *m_tableCheckBox = nullptr;
    QCheckBox *m_tableSectionsCheckBox = nullptr;
    QCheckBox *m_seatNumbers = nullptr;
    QCheckBox *m_showNotes = nullptr;
    QCheckBox *m_showMeal = nullptr;
    QCheckBox *m_showSpecial = nullptr;
    QCheckBox *m_showRSVP = nullptr;
    QCheckBox *m_groupCheckBox = nullptr;
    QCheckBox *m_numInGroupCheckBox = nullptr;
    QPushButton *m_titleButton = nullptr;
    QPushButton *m_footerButton = nullptr;
    QPushButton *m_tableOrderButton = nullptr;
    QPushButton *m_termsButton = nullptr;
    QTimer *m_columnsTimer = nullptr;

private:
    void build();
    void editHeaderOrFooter(bool title);
    void selectFromDialog();
};

// The Table Chart's bar: no column headers or RSVP, no guest filter, no terms.
class MNTableChartViewFilterImpl : public MNChartViewFilterImpl
{
    Q_OBJECT
public:
    MNTableChartViewFilterImpl(QWidget *parent, MNTextView *view);

public slots:
    void setColoursAndFont() override;
};

// The Guest Chart's bar: a guest filter, no sort order or table order.
class MNGuestChartViewFilterImpl : public MNChartViewFilterImpl, public MNTermsPaneBar
{
    Q_OBJECT
public:
    MNTermsPane termsPane() const override { return MNTermsPane::GuestChart; }
    MNGuestChartViewFilterImpl(QWidget *parent, MNTextView *view);

public slots:
    void setColoursAndFont() override;
};
