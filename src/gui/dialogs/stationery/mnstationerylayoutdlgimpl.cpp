/*
 * Edits the page layout of a stationery design: page, margins, items and gaps, typed in or taken
 * from a library of layouts. m_layout holds the values in millimetres and is the one source; the
 * boxes show it in the chosen unit, and edits are written back to it. updateMargins then works out
 * the remaining margins and copies m_layout to a working document that the preview draws. While
 * m_suspend is above 0 the edit handlers do nothing, so the dialog can fill its own boxes. OK may
 * add a new layout to the library; the given document is only read here.
 */
#include "mnstationerylayoutdlgimpl.h"

#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnmessages.h"
#include "mnpagesizes.h"
#include "mnsharedwidgets.h"
#include "mnsignalblocker.h"
#include "mnstationerydocument.h"
#include "mnstationerylabel.h"
#include "mnstationerysavelayoutdlgimpl.h"
#include "mnusersettings.h"

#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include <cmath>

namespace {

// Applied only where a length is shown or typed; everything stored in m_layout stays in
// millimetres.
constexpr double LayoutDlgMillimetresPerInch = 25.4;

// The limits apply to the number in the box, whichever unit is chosen. The parent owns the box.
QDoubleSpinBox *layoutLengthBox(QWidget *parent, const char *name, double minimum,
                                const QString &toolTip)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setDecimals(2);
    box->setRange(minimum, MNStationeryLayoutLibrary::MaximumLength);
    box->setSingleStep(1);
    box->setToolTip(toolTip);
    return box;
}

// Margins are judged at the two decimals that are shown: -0.004 becomes zero and counts as
// fitting, while -0.006 becomes -0.01 and counts as too large.
double roundedToHundredths(double value)
{
    return std::round(value * 100) / 100;
}

} // namespace

// The form comes first, because everything after it fills its controls. Filling happens with the
// edit handlers suspended, then the margins and the preview are brought up to date once. The
// handlers that set the modified flag are connected near the end, so the filling does not count as
// an edit.
MNStationeryLayoutDlgImpl::MNStationeryLayoutDlgImpl(QWidget *parent, MNDocument *document,
                                                     const QString &userFile,
                                                     const QString &updateFile)
    : MNDialog(parent), m_document(document), m_working(std::make_unique<MNDocument>())
{
    MNBusyCursor busy;
    setObjectName(QStringLiteral("MNStationeryLayoutDlg"));
    buildForm();
    setupDialog(true);

    // A counter and not a flag: showLayout raises and lowers it too, and its end must not lift the
    // suspension that still holds here.
    ++m_suspend;
    // Only the design is copied: the preview draws no guest or picture of
    // the plan.
    if (m_document) {
        const MNStationeryDocument &design = m_document->stationeryDocument();
        // Kept to 0 or 1, as m_units is also the row in the units list: 0 for millimetres, 1 for
        // inches.
        m_units = design.units() == 1 ? 1 : 0;
        m_working->stationeryDocument() = design;
    }
    if (m_units == 1) {
        MNSignalBlocker blocker(m_unitsCombo);
        m_unitsCombo->setCurrentIndex(1);
    }
    MNStationeryDocument &workingDesign = m_working->stationeryDocument();
    // Changes the working copy only; the border thickness in the plan's own design stays 0.
    if (workingDesign.borderThickness() == 0)
        workingDesign.setBorderThickness(1);
    // Taken from the working copy, so without a document the dialog starts from a new document's
    // default layout.
    m_layout = workingDesign.layout();
    m_previewLabel->setDocument(m_working.get(), MNStationeryLabel::LayoutMode);
    showLayout();

    // The path is kept because saveLayoutToLibrary writes to the same file later.
    m_libraryPath = userFile.isEmpty() ? MNStationeryLayoutLibrary::userFilePath() : userFile;
    MNUserSettings *settings = userSettings();
    QDateTime lastUpdate = settings ? settings->lastUpdateStationery()
                                    : QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    // load may move lastUpdate forward; the old value shows afterwards whether there is something
    // new to store in the settings.
    const QDateTime before = lastUpdate;
    QString error;
    // A failure here is only logged, and the dialog goes on with the layouts the library holds.
    if (!m_library.load(m_libraryPath,
                        updateFile.isEmpty() ? MNStationeryLayoutLibrary::updateFilePath()
                                             : updateFile,
                        lastUpdate, &error))
        qWarning("Unable to write stationery layouts to '%s': %s",
                 qUtf8Printable(m_libraryPath), qUtf8Printable(error));
    if (settings && lastUpdate != before)
        settings->setLastUpdateStationery(lastUpdate);
    // What the library could not list is said, not left out in silence.
    if (!m_library.readProblem().isEmpty())
        showWarningMessage(m_library.readProblem(), tr("OK"));
    // Sorted once for the filter lists and kept, because the save dialog is given the same lists.
    m_sortedManufacturers = m_library.manufacturers();
    m_sortedManufacturers.sort(Qt::CaseSensitive);
    m_sortedTypes = m_library.types();
    m_sortedTypes.sort(Qt::CaseSensitive);
    // Appended after the heading in row 0, which stands for no filter.
    m_filterManufacturersCombo->addItems(m_sortedManufacturers);
    m_filterTypesCombo->addItems(m_sortedTypes);
    populateList();
    // Must come before updateMargins, which returns at once while suspended and would leave the
    // margin labels and the preview unset.
    --m_suspend;

    updateOrientationButtons();
    updateMargins();

    // Shows which library entry the design's layout corresponds to; without a match no entry is
    // selected.
    const int match = m_library.matchingLayoutIndex(m_layout);
    if (match >= 0) {
        for (int row = 0; row < m_layoutsListWidget->count(); ++row) {
            QListWidgetItem *item = m_layoutsListWidget->item(row);
            if (listedLayout(item) != match)
                continue;
            // Blocked so that selecting the entry does not run changedLayout, which would load the
            // library's values into m_layout just because the window was opened.
            MNSignalBlocker blocker(m_layoutsListWidget);
            item->setSelected(true);
            m_layoutsListWidget->setCurrentItem(item);
            m_layoutsListWidget->scrollToItem(item);
            m_layoutsListWidget->setFocus();
            break;
        }
    }

    // Every later change of a control, the dialog's own included, is a change.
    connect(m_unitsCombo, QOverload<int>::of(&QComboBox::activated), this,
            [this] { setModified(); });
    for (QRadioButton *button : { m_portraitButton, m_landscapeButton })
        connect(button, &QRadioButton::toggled, this, [this] { setModified(); });
    for (const LengthBox &length : std::as_const(m_lengthBoxes))
        connect(length.box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                [this] { setModified(); });
    for (QSpinBox *box : { m_itemsAcrossSpinBox, m_itemsDownSpinBox })
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { setModified(); });
    restoreDialogGeometry(this);
    // Last, so that nothing done while opening makes accept offer to save a layout.
    clearModified();
}

// The window's geometry is remembered after Cancel as well as after OK.
MNStationeryLayoutDlgImpl::~MNStationeryLayoutDlgImpl()
{
    saveWidgetGeometry(this);
}

// Builds the form in code and connects the controls to their handlers. Since the handlers are live
// from here on, whoever sets a box afterwards has to suspend them or block its signals.
void MNStationeryLayoutDlgImpl::buildForm()
{
    setWindowTitle(tr("Stationery Layout[*]"));
    setWindowIcon(QIcon(QStringLiteral(":/pngs/stationery_layout_32.png")));
    resize(785, 600);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabWidget4"));
    m_previewLabel = new MNStationeryLabel(m_tabs);
    m_previewLabel->setObjectName(QStringLiteral("m_previewLabel"));
    m_previewLabel->setToolTip(tr("Preview of page layout"));
    m_tabs->addTab(m_previewLabel, tr("Preview"));
    auto *nomenclature = new QLabel(m_tabs);
    nomenclature->setObjectName(QStringLiteral("pixmapLabel1"));
    nomenclature->setPixmap(QPixmap(QStringLiteral(":/pngs/stationery_nomenclature.png")));
    nomenclature->setAlignment(Qt::AlignCenter);
    nomenclature->setFrameShape(QFrame::Box);
    nomenclature->setAutoFillBackground(true);
    QPalette palette = nomenclature->palette();
    palette.setColor(QPalette::Window, QColor(230, 230, 230));
    nomenclature->setPalette(palette);
    nomenclature->setToolTip(tr("Terms used in this window"));
    m_tabs->addTab(nomenclature, tr("Nomenclature"));

    auto *right = new QVBoxLayout;
    auto *unitsRow = new QHBoxLayout;
    m_unitsCombo = new QComboBox(this);
    m_unitsCombo->setObjectName(QStringLiteral("m_unitsCombo"));
    m_unitsCombo->addItems({ tr("Millimetres"), tr("Inches") });
    m_unitsCombo->setToolTip(tr("Units used for dimensions."));
    auto *unitsLabel = new QLabel(tr("&Units:"), this);
    unitsLabel->setBuddy(m_unitsCombo);
    unitsRow->addWidget(unitsLabel);
    unitsRow->addWidget(m_unitsCombo);
    unitsRow->addStretch();
    right->addLayout(unitsRow);

    auto *group = new QGroupBox(tr("Pre-defined"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto *groupLayout = new QVBoxLayout(group);
    m_findEdit = new MNFindEdit(group, tr("Search"));
    m_findEdit->setObjectName(QStringLiteral("m_findEdit"));
    m_findEdit->setToolTip(tr("Type id to hide non-matching stationery types."));
    groupLayout->addWidget(m_findEdit);
    auto *filters = new QHBoxLayout;
    m_filterManufacturersCombo = new QComboBox(group);
    m_filterManufacturersCombo->setObjectName(QStringLiteral("m_filterManufacturersCombo"));
    // Row 0 is a heading and means no filter; populateList tests for that row, so it has to stay
    // first.
    m_filterManufacturersCombo->addItem(tr("Manufacturers"));
    m_filterManufacturersCombo->setToolTip(tr("Filter list by manufacturer."));
    m_filterTypesCombo = new QComboBox(group);
    m_filterTypesCombo->setObjectName(QStringLiteral("m_filterTypesCombo"));
    m_filterTypesCombo->addItem(tr("Types"));
    m_filterTypesCombo->setToolTip(tr("Filter list by stationery types."));
    m_filterSizesCombo = new QComboBox(group);
    m_filterSizesCombo->setObjectName(QStringLiteral("m_filterSizesCombo"));
    // populateList depends on these positions: rows 1 and 2 are compared by text with the paper
    // names, which is why they are not translated, and row 3 takes the rest.
    m_filterSizesCombo->addItems({ tr("Paper sizes"), QStringLiteral("A4"),
                                   QStringLiteral("Letter"), tr("other") });
    m_filterSizesCombo->setToolTip(tr("Filter list by paper sizes."));
    filters->addWidget(m_filterManufacturersCombo);
    filters->addWidget(m_filterTypesCombo);
    filters->addWidget(m_filterSizesCombo);
    groupLayout->addLayout(filters);
    m_layoutsListWidget = new QListWidget(group);
    m_layoutsListWidget->setUniformItemSizes(true);
    m_layoutsListWidget->setObjectName(QStringLiteral("m_layoutsListWidget"));
    // populateList puts the entries in in order; a sorting list would put
    // entries of one text in any order.
    m_layoutsListWidget->setSortingEnabled(false);
    m_layoutsListWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_layoutsListWidget->setToolTip(tr("List of pre-defined stationery types."));
    groupLayout->addWidget(m_layoutsListWidget);
    right->addWidget(group, 1);

    auto *orientation = new QHBoxLayout;
    orientation->addWidget(new QLabel(tr("Orientation:"), this));
    m_portraitButton = new QRadioButton(tr("&Portrait"), this);
    m_portraitButton->setObjectName(QStringLiteral("m_portraitButton"));
    m_portraitButton->setChecked(true);
    m_portraitButton->setToolTip(tr("Set paper to portrait format (height > width)."));
    m_landscapeButton = new QRadioButton(tr("&Landscape"), this);
    m_landscapeButton->setObjectName(QStringLiteral("m_landscapeButton"));
    m_landscapeButton->setToolTip(tr("Set paper to landscape format (width > height)."));
    m_centreButton = new QPushButton(tr("Ce&ntre items"), this);
    m_centreButton->setObjectName(QStringLiteral("m_centreButton"));
    m_centreButton->setToolTip(tr("Change left and top margin to centre items."));
    orientation->addWidget(m_portraitButton);
    orientation->addWidget(m_landscapeButton);
    orientation->addStretch();
    orientation->addWidget(m_centreButton);
    right->addLayout(orientation);

    // Margins may go below 0 where centring makes them: the boxes show what
    // the layout holds.
    const double lowest = -MNStationeryLayoutLibrary::MaximumLength;
    const double smallest = MNStationeryLayoutLibrary::MinimumLength;
    auto *pageWidth = layoutLengthBox(this, "m_pageWidthSpinBox", smallest, tr("Width of the page."));
    auto *pageHeight = layoutLengthBox(this, "m_pageHeightSpinBox", smallest, tr("Height of the page."));
    m_leftMarginSpinBox = layoutLengthBox(this, "m_leftMarginSpinBox", lowest,
                                          tr("Horizontal gap from left page edge to first item."));
    m_topMarginSpinBox = layoutLengthBox(this, "m_topMarginSpinBox", lowest,
                                         tr("Vertical gap from top page edge to first item."));
    auto *itemWidth = layoutLengthBox(this, "m_itemWidthSpinBox", smallest, tr("Width of each item."));
    auto *itemHeight = layoutLengthBox(this, "m_itemHeightSpinBox", smallest, tr("Height of each item."));
    m_hGapSpinBox = layoutLengthBox(this, "m_hGapSpinBox", 0, tr("Horizontal gap between items."));
    m_vGapSpinBox = layoutLengthBox(this, "m_vGapSpinBox", 0, tr("Vertical gap between items."));
    // Ties each box to the layout member it edits. showLayout and the edit handlers go through
    // this list, so a new length needs only an entry here to be shown and stored.
    m_lengthBoxes = { { pageWidth, &MNStationeryLayout::pageWidth },
                      { pageHeight, &MNStationeryLayout::pageHeight },
                      { m_leftMarginSpinBox, &MNStationeryLayout::leftMargin },
                      { m_topMarginSpinBox, &MNStationeryLayout::topMargin },
                      { itemWidth, &MNStationeryLayout::itemWidth },
                      { itemHeight, &MNStationeryLayout::itemHeight },
                      { m_hGapSpinBox, &MNStationeryLayout::hGap },
                      { m_vGapSpinBox, &MNStationeryLayout::vGap } };
    m_itemsAcrossSpinBox = new QSpinBox(this);
    m_itemsAcrossSpinBox->setObjectName(QStringLiteral("m_itemsAcrossSpinBox"));
    m_itemsAcrossSpinBox->setRange(1, MNStationeryLayoutLibrary::MaximumCount);
    m_itemsAcrossSpinBox->setToolTip(tr("The number of items across the page."));
    m_itemsDownSpinBox = new QSpinBox(this);
    m_itemsDownSpinBox->setObjectName(QStringLiteral("m_itemsDownSpinBox"));
    m_itemsDownSpinBox->setRange(1, MNStationeryLayoutLibrary::MaximumCount);
    m_itemsDownSpinBox->setToolTip(tr("The number of items down the page."));
    m_rightMarginLabel = new QLabel(QStringLiteral("0"), this);
    m_rightMarginLabel->setObjectName(QStringLiteral("m_rightMarginLabel"));
    m_bottomMarginLabel = new QLabel(QStringLiteral("0"), this);
    m_bottomMarginLabel->setObjectName(QStringLiteral("m_bottomMarginLabel"));

    auto *grid = new QGridLayout;
    const QList<QPair<QString, QWidget *>> cells = {
        { tr("Page &width:"), pageWidth },        { tr("Page &height:"), pageHeight },
        { tr("Le&ft margin:"), m_leftMarginSpinBox }, { tr("&Top margin:"), m_topMarginSpinBox },
        { tr("&Item width:"), itemWidth },         { tr("Item h&eight:"), itemHeight },
        { tr("Items ac&ross:"), m_itemsAcrossSpinBox }, { tr("Items &down:"), m_itemsDownSpinBox },
        { tr("&Gap width:"), m_hGapSpinBox },      { tr("G&ap height:"), m_vGapSpinBox },
        { tr("Right margin:"), m_rightMarginLabel }, { tr("Bottom margin:"), m_bottomMarginLabel },
    };
    // Two pairs of label and field share a row of four columns. Entry 5, the item height, goes to
    // row 2 with its label in column 2 and its box in column 3.
    for (int i = 0; i < cells.size(); ++i) {
        auto *label = new QLabel(cells.at(i).first, this);
        // The right and bottom margins are results shown in labels, which cannot take the focus,
        // so their captions get no buddy.
        if (!qobject_cast<QLabel *>(cells.at(i).second))
            label->setBuddy(cells.at(i).second);
        grid->addWidget(label, i / 2, (i % 2) * 2);
        grid->addWidget(cells.at(i).second, i / 2, (i % 2) * 2 + 1);
    }
    right->addLayout(grid);
    m_buttonBox = new QDialogButtonBox(
            QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_buttonBox->setObjectName(QStringLiteral("m_buttonBox"));
    right->addWidget(m_buttonBox);

    // Becomes the dialog's layout and takes ownership of the right column, which was created
    // without a parent.
    auto *top = new QHBoxLayout(this);
    top->addWidget(m_tabs, 1);
    top->addLayout(right);

    QWidget *order[] = { m_tabs, m_unitsCombo, m_findEdit, m_filterManufacturersCombo,
                         m_filterTypesCombo, m_filterSizesCombo, m_layoutsListWidget,
                         m_portraitButton, m_landscapeButton, m_centreButton, pageWidth,
                         pageHeight, m_leftMarginSpinBox, m_topMarginSpinBox, itemWidth,
                         itemHeight, m_itemsAcrossSpinBox, m_itemsDownSpinBox, m_hGapSpinBox,
                         m_vGapSpinBox };
    // Links each control to the one before it, so the tab order is the order of the array.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &MNStationeryLayoutDlgImpl::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &MNDialog::reject);
    connect(m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    for (const LengthBox &length : std::as_const(m_lengthBoxes)) {
        // Copied so that the lambda holds the member pointer itself and no reference to the loop's
        // entry.
        const auto field = length.field;
        connect(length.box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                [this, field](double value) { lengthEdited(field, value); });
    }
    for (QSpinBox *box : { m_itemsAcrossSpinBox, m_itemsDownSpinBox })
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this,
                &MNStationeryLayoutDlgImpl::countEdited);
    connect(m_unitsCombo, QOverload<int>::of(&QComboBox::activated), this,
            &MNStationeryLayoutDlgImpl::changedUnits);
    // clicked comes only from the user, unlike toggled. Setting the buttons from code to match the
    // page therefore cannot swap the page's sides.
    connect(m_portraitButton, &QRadioButton::clicked, this,
            &MNStationeryLayoutDlgImpl::changedToPortrait);
    connect(m_landscapeButton, &QRadioButton::clicked, this,
            &MNStationeryLayoutDlgImpl::changedToLandscape);
    connect(m_layoutsListWidget, &QListWidget::itemSelectionChanged, this,
            &MNStationeryLayoutDlgImpl::changedLayout);
    connect(m_findEdit, &QLineEdit::textChanged, this, &MNStationeryLayoutDlgImpl::find);
    // activated is not sent when code changes a list, so adding the filter entries in the
    // constructor does not fill the list early.
    for (QComboBox *combo : { m_filterManufacturersCombo, m_filterTypesCombo, m_filterSizesCombo })
        connect(combo, QOverload<int>::of(&QComboBox::activated), this,
                &MNStationeryLayoutDlgImpl::populateList);
    connect(m_centreButton, &QPushButton::clicked, this, &MNStationeryLayoutDlgImpl::centreItems);
}

QString MNStationeryLayoutDlgImpl::helpPage() const
{
    return QStringLiteral("Stationery_layout_window.htm");
}

// From stored millimetres to the chosen unit: 50.8 is shown as 2 in inches and as 50.8 in
// millimetres.
double MNStationeryLayoutDlgImpl::shown(double millimetres) const
{
    return m_units == 1 ? millimetres / LayoutDlgMillimetresPerInch : millimetres;
}

// Writes m_layout to the boxes without letting them write back. The boxes round to two decimals:
// 99.1 mm is shown as 3.90 inches, and reading that back would store 99.06 mm. Margins and preview
// are not updated here; callers run updateMargins afterwards.
void MNStationeryLayoutDlgImpl::showLayout()
{
    ++m_suspend;
    const MNStationeryLayout &l = m_layout;
    for (const LengthBox &length : std::as_const(m_lengthBoxes))
        length.box->setValue(shown(l.*length.field));
    // The suspension matters here too, as countEdited reads both boxes. When 3 across and 7 down
    // are swapped, setting this box to 7 would otherwise store the old 7 from the other box over
    // the new 3 down.
    m_itemsAcrossSpinBox->setValue(l.itemsAcross);
    m_itemsDownSpinBox->setValue(l.itemsDown);
    --m_suspend;
}

// One handler for all length boxes; the member pointer says which value was edited. Ignored while
// the dialog itself fills the boxes.
void MNStationeryLayoutDlgImpl::lengthEdited(double MNStationeryLayout::*field, double value)
{
    if (m_suspend > 0)
        return;
    m_layout.*field = m_units == 1 ? value * LayoutDlgMillimetresPerInch : value;
    // Only the page's own sides decide the orientation, so other lengths leave the buttons alone.
    if (field == &MNStationeryLayout::pageWidth || field == &MNStationeryLayout::pageHeight)
        updateOrientationButtons();
    updateMargins();
}

// Serves both count boxes and reads both, whichever of them changed.
void MNStationeryLayoutDlgImpl::countEdited()
{
    if (m_suspend > 0)
        return;
    m_layout.itemsAcross = m_itemsAcrossSpinBox->value();
    m_layout.itemsDown = m_itemsDownSpinBox->value();
    updateMargins();
}

// What is left of the page width after the left margin, the items and the gaps between them, in
// the chosen unit. There is one gap fewer than items: a page of 210 with a left margin of 7, 3
// items of 63 and gaps of 2 leaves 210 - 196 - 4 = 10. Negative when the items reach past the
// edge.
double MNStationeryLayoutDlgImpl::rightMargin() const
{
    const MNStationeryLayout &l = m_layout;
    return shown(l.pageWidth) - (l.itemsAcross * shown(l.itemWidth) + shown(l.leftMargin))
            - (l.itemsAcross - 1) * shown(l.hGap);
}

// The same sum down the page, with the top margin, the item height and the gap height.
double MNStationeryLayoutDlgImpl::bottomMargin() const
{
    const MNStationeryLayout &l = m_layout;
    return shown(l.pageHeight) - (l.itemsDown * shown(l.itemHeight) + shown(l.topMargin))
            - (l.itemsDown - 1) * shown(l.vGap);
}

// The last step after each change to m_layout: it refreshes the two computed margins and hands the
// layout to the working document for the preview. While suspended it does nothing, so a series of
// changes ends in one call after the suspension.
void MNStationeryLayoutDlgImpl::updateMargins()
{
    if (m_suspend > 0)
        return;
    MNBusyCursor busy;
    const auto showMargin = [this](QLabel *label, double value) {
        // Adding 0.0 turns a negative zero into a plain one; a margin of -0.004 would otherwise be
        // shown as "-0.00".
        label->setText(locale().toString(roundedToHundredths(value) + 0.0, 'f', 2));
        // Judged on the rounded value, so the colour agrees with the number on the label and with
        // the warnings in accept.
        label->setStyleSheet(roundedToHundredths(value) < 0 ? QStringLiteral("color: red")
                                                            : QStringLiteral("color: black"));
    };
    showMargin(m_rightMarginLabel, rightMargin());
    showMargin(m_bottomMarginLabel, bottomMargin());
    // A single column or row has no gap, and its value has no part in the margins. The stored gap
    // is kept and counts again once there are more items.
    m_hGapSpinBox->setEnabled(m_layout.itemsAcross > 1);
    m_vGapSpinBox->setEnabled(m_layout.itemsDown > 1);
    // The preview draws the working document, so the layout has to be there before the repaint is
    // asked for.
    m_working->stationeryDocument().setLayout(m_layout);
    m_previewLabel->update();
}

// Makes the buttons follow the page's sides; 297 by 210 selects landscape. Both are blocked, so
// this does not set the modified flag by itself.
void MNStationeryLayoutDlgImpl::updateOrientationButtons()
{
    const bool landscape = m_layout.pageWidth >= m_layout.pageHeight;
    MNSignalBlocker portrait(m_portraitButton);
    MNSignalBlocker other(m_landscapeButton);
    // The checked button of an exclusive pair cannot be unchecked directly. The call that passes
    // true makes the switch, and both calls together cover both directions.
    m_landscapeButton->setChecked(landscape);
    m_portraitButton->setChecked(!landscape);
}

// Choosing the same unit again also sends activated and is ignored. A real change touches no
// stored length: 25.4 mm stays as it is and is shown as 1.00 inch. The computed margins are in the
// chosen unit too, so they are redone.
void MNStationeryLayoutDlgImpl::changedUnits()
{
    if (m_unitsCombo->currentIndex() == m_units)
        return;
    {
        MNBusyCursor busy;
        m_units = m_unitsCombo->currentIndex();
        showLayout();
    }
    updateMargins();
}

// Loads the selected library entry. With nothing selected, as after the list was cleared for a new
// filter, the current layout stays.
void MNStationeryLayoutDlgImpl::changedLayout()
{
    const QList<QListWidgetItem *> selected = m_layoutsListWidget->selectedItems();
    const int index = selected.isEmpty() ? -1 : listedLayout(selected.constFirst());
    if (index < 0)
        return;
    {
        MNBusyCursor busy;
        const MNStationeryLayout &chosen = m_library.layouts().at(index);
        MNStationeryLayout &l = m_layout;
        // Only the measures and counts are taken over; the name, manufacturer and type held in
        // m_layout stay as they are.
        l.pageWidth = chosen.pageWidth;
        l.pageHeight = chosen.pageHeight;
        l.itemWidth = chosen.itemWidth;
        l.itemHeight = chosen.itemHeight;
        l.leftMargin = chosen.leftMargin;
        l.topMargin = chosen.topMargin;
        l.hGap = chosen.hGap;
        l.vGap = chosen.vGap;
        l.itemsAcross = chosen.itemsAcross;
        l.itemsDown = chosen.itemsDown;
        showLayout();
        // Blocked because the buttons are only being matched to the new page here.
        MNSignalBlocker portrait(m_portraitButton);
        MNSignalBlocker other(m_landscapeButton);
        m_portraitButton->setChecked(l.pageHeight >= l.pageWidth);
        m_landscapeButton->setChecked(l.pageWidth > l.pageHeight);
    }
    updateMargins();
}

// Turns the page only if it is wider than high. Clicking the button again finds the page already
// upright and changes nothing, where an unconditional swap would turn it back.
void MNStationeryLayoutDlgImpl::changedToPortrait()
{
    m_landscapeButton->setChecked(false);
    if (m_layout.pageWidth > m_layout.pageHeight)
        swapWidthAndHeight();
}

// The counterpart of changedToPortrait; a square page is swapped by neither of them.
void MNStationeryLayoutDlgImpl::changedToLandscape()
{
    m_portraitButton->setChecked(false);
    if (m_layout.pageWidth < m_layout.pageHeight)
        swapWidthAndHeight();
}

// Exchanges everything horizontal with its vertical partner, so the arrangement is mirrored along
// the page's diagonal. A page of 210 by 297 with 3 across and 7 down becomes 297 by 210 with 7
// across and 3 down. All pairs must be swapped together for the items to fit as before; a second
// swap restores the layout.
void MNStationeryLayoutDlgImpl::swapWidthAndHeight()
{
    MNStationeryLayout &l = m_layout;
    std::swap(l.pageWidth, l.pageHeight);
    std::swap(l.itemWidth, l.itemHeight);
    std::swap(l.leftMargin, l.topMargin);
    std::swap(l.hGap, l.vGap);
    std::swap(l.itemsAcross, l.itemsDown);
    showLayout();
    updateMargins();
}

// Splits the free space evenly between both sides, working in stored millimetres. A width of 210
// with 2 items of 100 and a gap of 5 leaves 5, so the left margin is 2.5. Two items of 110 with no
// gap give -5: too wide a block sticks out equally on both sides.
void MNStationeryLayoutDlgImpl::centreItems()
{
    MNStationeryLayout &l = m_layout;
    l.leftMargin = (l.pageWidth - l.itemsAcross * l.itemWidth - (l.itemsAcross - 1) * l.hGap) * 0.5;
    l.topMargin = (l.pageHeight - l.itemsDown * l.itemHeight - (l.itemsDown - 1) * l.vGap) * 0.5;
    showLayout();
    updateMargins();
}

// Rebuilds the list for the current filters. A column that is filtered leaves the entry's text,
// since it would be the same in each row: with no filter the text is manufacturer, paper, type and
// name, and with A4 chosen the paper is left out. The selection goes with the old entries, but
// m_layout is kept.
void MNStationeryLayoutDlgImpl::populateList()
{
    MNBusyCursor busy;
    m_layoutsListWidget->clear();
    // Each entry knows its layout: two layouts may show the same text.
    QList<QPair<QString, int>> entries;
    const int sizeFilter = m_filterSizesCombo->currentIndex();
    for (int i = 0; i < m_library.layouts().size(); ++i) {
        const MNStationeryLayout &l = m_library.layouts().at(i);
        QStringList parts;
        if (m_filterManufacturersCombo->currentIndex() == 0)
            parts.append(l.manufacturer);
        else if (l.manufacturer != m_filterManufacturersCombo->currentText())
            continue;
        // The paper is derived from the page's sides; a size with no known name is listed as
        // "other".
        QString paper = pageSizes()->nameForSize(l.pageWidth, l.pageHeight);
        if (paper.isEmpty())
            paper = QStringLiteral("other");
        // Row 3 takes whatever is neither A4 nor Letter, so it includes papers with a name of
        // their own.
        if (sizeFilter == 0)
            parts.append(paper);
        else if ((sizeFilter == 1 || sizeFilter == 2)
                 && paper != m_filterSizesCombo->currentText())
            continue;
        else if (sizeFilter == 3
                 && (paper == m_filterSizesCombo->itemText(1)
                     || paper == m_filterSizesCombo->itemText(2)))
            continue;
        if (m_filterTypesCombo->currentIndex() == 0)
            parts.append(l.type);
        else if (l.type != m_filterTypesCombo->currentText())
            continue;
        parts.append(l.name);
        entries.append({ parts.join(QStringLiteral(" : ")), i });
    }
    // Sorted first; equal texts keep the library's order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const QPair<QString, int> &a, const QPair<QString, int> &b) {
                         // Compares character codes, so capitals come before small letters.
                         return a.first < b.first;
                     });
    for (const auto &entry : std::as_const(entries)) {
        auto *item = new QListWidgetItem(entry.first);
        // The index into the library's layouts travels with the entry, because sorting makes the
        // row number useless for finding the layout.
        item->setData(Qt::UserRole, entry.second);
        m_layoutsListWidget->addItem(item);
    }
    // New entries start visible, so the search text has to be applied to them again.
    find(m_findEdit->text());
}

// Turns an entry into its index in the library, or -1 for a null entry, one without a number or
// one out of range. Callers can use any other result as an index directly.
int MNStationeryLayoutDlgImpl::listedLayout(const QListWidgetItem *item) const
{
    bool ok = false;
    const int index = item ? item->data(Qt::UserRole).toInt(&ok) : -1;
    return ok && index >= 0 && index < m_library.layouts().size() ? index : -1;
}

// Hides the entries that do not contain the text, ignoring case, and keeps them in the list, so
// clearing the text brings them back. Only visibility changes, not the layout.
void MNStationeryLayoutDlgImpl::find(const QString &text)
{
    MNBusyCursor busy;
    const bool all = text.trimmed().isEmpty();
    // Not trimmed: blanks alone show everything, but "a4 " with a blank behind it has to be found
    // with the blank.
    const QString wanted = text.toLower();
    for (int row = 0; row < m_layoutsListWidget->count(); ++row) {
        QListWidgetItem *item = m_layoutsListWidget->item(row);
        item->setHidden(!all && !item->text().toLower().contains(wanted));
    }
}

// Warns about items that reach past the right or bottom edge, and the dialog stays open unless the
// user accepts that. A changed layout the library does not know is then offered for saving.
// Cancelling that offer does not stop the dialog from closing.
void MNStationeryLayoutDlgImpl::accept()
{
    // The answer is the number of the button, with 0 for OK; anything else returns to editing. The
    // rounded margin is tested, so a difference too small to be shown raises no question.
    if (roundedToHundredths(rightMargin()) < 0
        && showWarningMessage(tr("Stationery items wider than page. Continue?"), tr("OK"),
                              tr("Cancel"))
                != 0)
        return;
    if (roundedToHundredths(bottomMargin()) < 0
        && showWarningMessage(tr("Stationery items higher than page. Continue?"), tr("OK"),
                              tr("Cancel"))
                != 0)
        return;
    // Choosing a library entry changes the boxes and so sets the modified flag as well. The second
    // test prevents an offer to save a layout that is already there.
    if (isModified() && m_library.matchingLayoutIndex(m_layout) < 0)
        saveLayoutToLibrary();
    QDialog::accept();
}

// Asks for a name, manufacturer and type and stores the layout under them. The selected entry's
// names are proposed, which suits a variation of it; with nothing selected the fields start empty.
void MNStationeryLayoutDlgImpl::saveLayoutToLibrary()
{
    QString name, manufacturer, type;
    const QList<QListWidgetItem *> selected = m_layoutsListWidget->selectedItems();
    const int index = selected.isEmpty() ? -1 : listedLayout(selected.constFirst());
    if (index >= 0) {
        const MNStationeryLayout &proposed = m_library.layouts().at(index);
        name = proposed.name;
        manufacturer = proposed.manufacturer;
        type = proposed.type;
    }
    MNStationerySaveLayoutDlgImpl dialog(this, name, manufacturer, type, m_sortedManufacturers,
                                         m_sortedTypes);
    if (dialog.exec() != QDialog::Accepted)
        return;

    // A copy, so the names entered go into the library and m_layout keeps its own.
    MNStationeryLayout saved = m_layout;
    saved.name = dialog.name();
    saved.manufacturer = dialog.manufacturer();
    saved.type = dialog.type();
    // Manufacturer, type and name together identify an entry, so the same name may occur under
    // another type. Replacing an entry needs the user's consent.
    const int existing = m_library.findLayout(saved.manufacturer, saved.type, saved.name);
    if (existing < 0) {
        m_library.addLayout(saved);
    } else if (showWarningMessage(tr("Replace existing layout?"), tr("Replace"), tr("Cancel"), {},
                                  1)
               == 0) {
        m_library.replaceLayout(existing, saved);
    }
    QString error;
    // The library in memory already holds the change at this point. If the file cannot be written
    // the user is told, and accept still closes the dialog.
    if (!m_library.write(m_libraryPath, &error))
        showWarningMessage(tr("Unable to write stationery layouts to '%1'.\n%2")
                                   .arg(QDir::toNativeSeparators(m_libraryPath), error),
                           tr("OK"));
}
