// The Stationery Layout dialog: page, item, margins, gaps and counts of the
// plan's stationery design in millimetres or inches, picked from the user's
// layout library or typed, with a preview of the sheet. It edits a private
// design; the caller reads layout() and units() after an accepted exec().
#pragma once

#include "mndialog.h"
#include "mnstationerylayout.h"
#include "mnstationerylayoutlibrary.h"

#include <memory>

class MNDocument;
class MNFindEdit;
class MNStationeryLabel;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

class MNStationeryLayoutDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // The library is read from userFile, merged from updateFile; empty
    // paths name the user's and the program's files.
    MNStationeryLayoutDlgImpl(QWidget *parent, MNDocument *document,
                              const QString &userFile = QString(),
                              const QString &updateFile = QString());
    ~MNStationeryLayoutDlgImpl() override;

    MNStationeryLayout layout() const { return m_layout; }
    // 0 millimetres, 1 inches.
    int units() const { return m_units; }
    const MNStationeryLayoutLibrary &library() const { return m_library; }
    // The preview's plan: an empty plan holding a copy of the design.
    MNDocument *workingDocument() const { return m_working.get(); }

    QString helpPage() const override;

public slots:
    void accept() override;
    void find(const QString &text);
    void populateList();
    void swapWidthAndHeight();
    void centreItems();
    void changedUnits();
    void changedLayout();
    void changedToPortrait();
    void changedToLandscape();

private:
    struct LengthBox
    {
        QDoubleSpinBox *box;
        double MNStationeryLayout::*field;
    };

    void buildForm();
    void showLayout();
    void lengthEdited(double MNStationeryLayout::*field, double value);
    void countEdited();
    void updateMargins();
    void updateOrientationButtons();
    void saveLayoutToLibrary();
    // The library index of the layout a list entry stands for; -1 for none.
    int listedLayout(const QListWidgetItem *item) const;
    double shown(double millimetres) const;
    double rightMargin() const;
    double bottomMargin() const;

    MNDocument *m_document;
    std::unique_ptr<MNDocument> m_working;
    // The layout being edited, in millimetres.
    MNStationeryLayout m_layout;
    MNStationeryLayoutLibrary m_library;
    QString m_libraryPath;
    QStringList m_sortedManufacturers;
    QStringList m_sortedTypes;
    int m_units = 0;
    int m_suspend = 0;

    QTabWidget *m_tabs = nullptr;
    MNStationeryLabel *m_previewLabel = nullptr;
    QComboBox *m_unitsCombo = nullptr;
    MNFindEdit *m_findEdit = nullptr;
    QComboBox *m_filterManufacturersCombo = nullptr;
    QComboBox *m_filterTypesCombo = nullptr;
    QComboBox *m_filterSizesCombo = nullptr;
    QListWidget *m_layoutsListWidget = nullptr;
    QRadioButton *m_portraitButton = nullptr;
    QRadioButton *m_landscapeButton = nullptr;
    QPushButton *m_centreButton = nullptr;
    QList<LengthBox> m_lengthBoxes;
    QDoubleSpinBox *m_leftMarginSpinBox = nullptr;
    QDoubleSpinBox *m_topMarginSpinBox = nullptr;
    QDoubleSpinBox *m_hGapSpinBox = nullptr;
    QDoubleSpinBox *m_vGapSpinBox = nullptr;
    QSpinBox *m_itemsAcrossSpinBox = nullptr;
    QSpinBox *m_itemsDownSpinBox = nullptr;
    QLabel *m_rightMarginLabel = nullptr;
    QLabel *m_bottomMarginLabel = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};
