// The one dialog through which tables come into the plan and the properties
// of a single table change. Insert mode (a shape preset) creates one or many
// tables at once; edit mode writes back into one table and steps from table
// to table in plan order.
#pragma once

#include "mndialog.h"
#include "mngradient.h"
#include "mntable.h"

#include <QList>
#include <QStringList>

#include <memory>

class MNDocument;
class MNFillPicker;
class QPushButton;
class QWidget;

namespace Ui {
class MNTableDlg;
}

class MNTableDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // Edit mode on table. defaultFill is the fill of the pane's tables: a
    // table with it keeps following that pane's colour.
    MNTableDlgImpl(QWidget *parent, MNDocument *document, MNTable *table,
                   const MNGradient &defaultFill);
    // Insert mode with a shape code preset.
    MNTableDlgImpl(QWidget *parent, MNDocument *document, int shape, const MNGradient &defaultFill);
    ~MNTableDlgImpl() override;

    QString helpTopic() const override;

    static int shapeForIndex(int index);
    static int indexForShape(int shape);

    // Null in insert mode.
    MNTable *table() const { return m_table; }
    // The picker's fill when it is a fill of its own, else the default kind.
    MNGradient chosenFill() const;

public slots:
    void accept() override;
    // Validates, then inserts or edits behind one undo step; false after a
    // refusal was shown, with nothing changed.
    bool apply();

    void updateTotal();
    void updateNumTablesLabel();
    void updateDimensions();
    void updateUnits();
    void stamp();
    void shapeSelected(int index);
    void navFirst();
    void navPrev();
    void navNext();
    void navLast();
    void updateHeightFromWidth();
    void onShowHelpButtonBalloon();
    void onSetColourDefault();
    void updateColourDefaultStatus();
    void updateSeatSpacing();
    void onChangeCustomSeatingCombo();
    void onClickedChangeCustomSeatingButton();
    void onClickedEditEShaped();
    void onToggledChangeNumberBySection();
    void onShowSectionButtonBalloon();
    void onUpdateStartEachNewCheckbox();

private:
    // The current shape of an insert dialog before its first shape is shown.
    static constexpr int NoShapeYet = 15;

    // Shared by both constructors.
    MNTableDlgImpl(QWidget *parent, MNDocument *document, MNTable *table, int shape,
                   const MNGradient &defaultFill);
    void initWidgets();
    void finishSetup();
    void loadTable(MNTable *table);
    void takeDefaultsFromLastTable();
    void navigate(int direction);
    void updateSeatNumberingVisibility();
    void setSectionsButtonText(int count);
    void carrySeatCounts(int from, int to);
    void createDefaultSections();
    void updateNavigationButtons();

    int shape() const;
    int unitsIndex() const;
    bool isCustomNumbering() const;
    // The size fields in metres.
    double sizeAcrossMetres() const;
    double sizeDownMetres() const;
    double chairSizeInUnits() const;
    MNGradient pickerFill() const;
    void setPickerFill(const MNGradient &fill);
    // The four side counts passed with the table, by shape.
    void sideCounts(bool inserting, int &across, int &down, int &across2, int &down2) const;
    // The first check that refuses the values, with its message; empty when
    // all pass.
    QString refusal() const;
    void applyEdit();
    void applyInsert();

    std::unique_ptr<Ui::MNTableDlg> m_ui;
    MNDocument *m_document;
    MNTable *m_table;
    int m_currentShape;
    int m_units;
    MNGradient m_defaultFill;
    // The sizes as the fields showed them once the table was loaded: a size
    // left as shown keeps the value the table holds, of which the field
    // shows two decimals.
    struct ShownSizes
    {
        double across = -1.0;
        double down = -1.0;
        int units = -1;
    };
    ShownSizes m_shownSizes;
    QStringList m_customSeatNumbers;
    QList<MNSection> m_sections;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_applyButton = nullptr;
    QPushButton *m_addButton = nullptr;
    // The shell's fill picker; without one the dialog keeps the fill itself
    // and shows it.
    MNFillPicker *m_fillPicker = nullptr;
    QWidget *m_fillSwatch = nullptr;
    MNGradient m_fill;
};
