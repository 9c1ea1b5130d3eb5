/*
 * Edits the colours that the values of one field are drawn with, one table row per value and one
 * or two colour buttons per row. Choosing a field fills the table from m_working, the dialog's own
 * set of colours; a changed button only raises the modified flag. Before the rows are rebuilt,
 * keepRows writes them back to m_working, so edits to several fields gather there. Apply and OK
 * add the rows now on show and hand the whole set to the document. m_rowsProperty ties the rows to
 * their field, as the combo box may already show another.
 */
#include "mnvisualizationdlgimpl.h"

#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnsharedwidgets.h"
#include "mnsignalblocker.h"
#include "mnusersettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

void setVizButtonColour(MNColourButton *button, const QColor &colour)
{
    QPalette palette = button->palette();
    // QPalette::All sets the active, inactive and disabled groups alike, so the colour does not
    // shift when the window loses focus.
    palette.setColor(QPalette::All, button->backgroundRole(), colour);
    button->setPalette(palette);
}

} // namespace

MNVisualizationDlgImpl::MNVisualizationDlgImpl(QWidget *parent, MNDocument *document,
                                               const QString &property)
    : MNDialog(parent), m_document(document)
{
    MNBusyCursor busy;
    setObjectName(QStringLiteral("MNVisualizationDlg"));
    setWindowTitle(tr("Visualization Colours[*]"));
    setWindowIcon(QIcon(QStringLiteral(":/pngs/visualization_colours_32.png")));
    resize(800, 400);

    m_fieldComboBox = new QComboBox(this);
    m_fieldComboBox->setObjectName(QStringLiteral("m_fieldComboBox"));
    m_fieldComboBox->setToolTip(
            tr("Choose the property whose visualization colours you wish to edit."));
    m_numColoursSpinBox = new QSpinBox(this);
    m_numColoursSpinBox->setObjectName(QStringLiteral("m_numColoursSpinBox"));
    m_numColoursSpinBox->setRange(1, 2);
    m_numColoursSpinBox->setToolTip(
            tr("Whether to use a 1 or 2 colour scheme (2 colour schemes are only available for "
               "groups and custom fields of type selection)."));
    m_tableWidget = new QTableWidget(this);
    m_tableWidget->setObjectName(QStringLiteral("m_tableWidget"));
    m_tableWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_tableWidget->setFocusPolicy(Qt::TabFocus);
    m_tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableWidget->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableWidget->setDropIndicatorShown(false);
    m_tableWidget->horizontalHeader()->hide();
    m_tableWidget->verticalHeader()->hide();
    m_tableWidget->setToolTip(tr("Click on colours to edit them."));
    m_defaultButton = new QPushButton(tr("Set colours automatically"), this);
    m_defaultButton->setObjectName(QStringLiteral("m_defaultButton"));
    m_defaultButton->setToolTip(tr("Automatically select colours."));
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                               | QDialogButtonBox::Help | QDialogButtonBox::Apply,
                                       this);
    m_buttonBox->setObjectName(QStringLiteral("m_buttonBox"));

    auto *form = new QFormLayout;
    form->addRow(tr("Field:"), m_fieldComboBox);
    form->addRow(tr("Colours per value:"), m_numColoursSpinBox);
    form->addRow(m_tableWidget);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_defaultButton);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_buttonBox);
    setTabOrder(m_fieldComboBox, m_numColoursSpinBox);
    setTabOrder(m_numColoursSpinBox, m_tableWidget);
    setTabOrder(m_tableWidget, m_defaultButton);
    setupDialog(true);

    // The document updates its colours before they are taken into m_working; the combo box and the
    // rows below are filled from that result. With a null document the dialog works on m_working
    // as it was constructed.
    if (m_document) {
        m_document->updateVisualizationColours(false);
        m_working = m_document->visualizationColours();
    }
    m_fieldComboBox->addItems(m_working.propertyNames(true, true));
    QString wanted = property;
    MNUserSettings *settings = userSettings();
    if (wanted.isEmpty() && settings)
        wanted = settings->lastEditedVizProperty();
    // An empty name, or one no longer in the list, gives -1 and leaves the combo box on the entry
    // it selected when filled.
    const int index = wanted.isEmpty() ? -1 : m_fieldComboBox->findText(wanted, Qt::MatchExactly
                                                                                  | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_fieldComboBox->setCurrentIndex(index);

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &MNVisualizationDlgImpl::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &MNDialog::reject);
    connect(m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    connect(m_buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            &MNVisualizationDlgImpl::apply);
    // Connected only after the combo box has its starting index, so the choice above does not run
    // onFieldComboChanged. The first fill is therefore done by the direct calls to buildRows and
    // showNumColours below.
    connect(m_fieldComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MNVisualizationDlgImpl::onFieldComboChanged);
    connect(m_numColoursSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &MNVisualizationDlgImpl::onNumColoursSpinBoxChanged);
    connect(m_defaultButton, &QPushButton::clicked, this, &MNVisualizationDlgImpl::onRestoreDefault);
    buildRows();
    showNumColours();
    restoreDialogGeometry(this);
    clearModified();
}

MNVisualizationDlgImpl::~MNVisualizationDlgImpl()
{
    saveWidgetGeometry(this);
}

QString MNVisualizationDlgImpl::helpPage() const
{
    return QStringLiteral("visualization_colours_window.htm");
}

QString MNVisualizationDlgImpl::currentProperty() const
{
    return m_fieldComboBox->currentText();
}

// Null when the cell is outside the table or holds no colour button, so callers can ask for a
// second column or a row that may not exist, as long as they test the result.
MNColourButton *MNVisualizationDlgImpl::colourButton(int row, int column) const
{
    return qobject_cast<MNColourButton *>(m_tableWidget->cellWidget(row, column));
}

void MNVisualizationDlgImpl::buildRows()
{
    MNUpdatesDisabler updates(m_tableWidget);
    m_tableWidget->clear();
    const QString property = currentProperty();
    // Remembered because the combo box has already moved on when onFieldComboChanged runs;
    // keepRows and apply must file these rows under the field they were built for.
    m_rowsProperty = property;
    const QStringList values = m_working.values(property);
    const int n = property.isEmpty() ? 1 : m_working.numColours(property);
    // The counts come before the labels, since labels are given only to rows and columns that
    // exist. With n at 1 the "Inner colour" label is simply dropped.
    m_tableWidget->setColumnCount(n);
    m_tableWidget->setRowCount(values.size());
    QHeaderView *vertical = m_tableWidget->verticalHeader();
    vertical->show();
    // Stretched once the cells are filled: each placed button would lay out
    // every row again.
    vertical->setSectionResizeMode(QHeaderView::Fixed);
    m_tableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vertical->setMinimumWidth(150);
    // The lower bound keeps the maximum from falling below the minimum set above: a table 200 wide
    // gives max(150, 100) = 150, one 700 wide gives 350.
    vertical->setMaximumWidth(std::max(150, m_tableWidget->width() / 2));
    vertical->setTextElideMode(Qt::ElideRight);
    // These labels are also the keys: keepRows and apply read the value's name back from the
    // header item, so the text must stay exactly the value. Eliding affects only the painting.
    m_tableWidget->setVerticalHeaderLabels(values);
    m_tableWidget->setHorizontalHeaderLabels({ tr("Outer colour"), tr("Inner colour") });
    m_tableWidget->horizontalHeader()->setVisible(n == 2);
    // Coloured once in the cell: taking a parent resets the palette.
    const auto button = [this](int row, int column, const QColor &colour, const QString &tip) {
        auto *b = new MNColourButton(this);
        b->setMaximumHeight(999);
        b->setFocusPolicy(Qt::TabFocus);
        b->setToolTip(tip);
        m_tableWidget->setCellWidget(row, column, b);
        setVizButtonColour(b, colour);
        // Connected after the colouring, so filling the table cannot mark the dialog modified.
        connect(b, &MNColourButton::colourChanged, this, &MNVisualizationDlgImpl::onColourChanged);
    };
    for (int row = 0; row < values.size(); ++row) {
        const QString &value = values.at(row);
        const MNColourPair pair = m_working.colours(property, value);
        button(row, 0, pair.colour1,
               n == 1 ? tr("Click to change the colour for '%1'.").arg(value)
                      : tr("Click to change the outer colour for '%1'.").arg(value));
        if (n == 2)
            button(row, 1, pair.colour2, tr("Click to change the inner colour for '%1'.").arg(value));
    }
    // Stretching stops at two text lines per row: with a font 16 pixels high no row goes under 32,
    // and a long list scrolls instead of being squeezed.
    vertical->setMinimumSectionSize(2 * m_tableWidget->fontMetrics().height());
    vertical->setSectionResizeMode(QHeaderView::Stretch);
    m_tableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

void MNVisualizationDlgImpl::showNumColours()
{
    const QString property = currentProperty();
    // Without the blocker, setValue would run onNumColoursSpinBoxChanged, which rebuilds the rows
    // and marks the dialog modified merely because another field was chosen.
    MNSignalBlocker blocker(m_numColoursSpinBox);
    m_numColoursSpinBox->setValue(m_working.numColours(property));
    m_numColoursSpinBox->setEnabled(m_working.maxColours(property) > 1);
}

// Writes the buttons' colours into m_working under m_rowsProperty. It must run before buildRows,
// which replaces the buttons. While nothing is modified it returns early, as the rows still show
// what m_working gave them.
void MNVisualizationDlgImpl::keepRows()
{
    if (m_rowsProperty.isEmpty() || !isModified())
        return;
    const bool two = m_tableWidget->columnCount() == 2;
    for (int row = 0; row < m_tableWidget->rowCount(); ++row) {
        const MNColourButton *outer = colourButton(row, 0);
        if (!outer)
            continue;
        const QString value = m_tableWidget->verticalHeaderItem(row)->text();
        // Starts from the known pair so that a second colour not on show survives. With red and
        // blue stored and one column showing, changing red to green stores green and blue; only an
        // invalid second colour is replaced by the first.
        MNColourPair pair = m_working.knownColours(m_rowsProperty, value);
        pair.colour1 = outer->colour();
        if (two && colourButton(row, 1))
            pair.colour2 = colourButton(row, 1)->colour();
        else if (!pair.colour2.isValid())
            pair.colour2 = pair.colour1;
        m_working.setColours(m_rowsProperty, value, pair);
    }
}

void MNVisualizationDlgImpl::onFieldComboChanged()
{
    keepRows();
    buildRows();
    showNumColours();
}

void MNVisualizationDlgImpl::onNumColoursSpinBoxChanged()
{
    // The rows are kept while the table still has its old column count, so going from two colours
    // to one stores both before the second column disappears.
    keepRows();
    m_working.setNumColours(currentProperty(), m_numColoursSpinBox->value());
    buildRows();
    setModified(true);
}

void MNVisualizationDlgImpl::onColourChanged()
{
    setModified(true);
}

void MNVisualizationDlgImpl::onRestoreDefault()
{
    // Gender colours go by row position, not by the value's name, and a missing row is skipped.
    // Other fields take palette entries by row number, with a second colour only where the second
    // column exists.
    if (currentProperty() == QLatin1String("Gender")) {
        const QColor gender[] = { QColor(253, 181, 242), QColor(118, 193, 245),
                                  QColor(217, 217, 217) };
        for (int row = 0; row < 3; ++row) {
            if (MNColourButton *b = colourButton(row, 0))
                setVizButtonColour(b, gender[row]);
        }
    } else {
        const MNColourCombinator palette;
        for (int row = 0; row < m_tableWidget->rowCount(); ++row) {
            if (MNColourButton *b = colourButton(row, 0))
                setVizButtonColour(b, palette.colour(row));
            if (MNColourButton *b = colourButton(row, 1))
                setVizButtonColour(b, palette.secondColour(row));
        }
    }
    // Only the buttons have changed so far. The flag is what lets keepRows or apply carry the new
    // colours into m_working, since both return early without it.
    setModified(true);
}

void MNVisualizationDlgImpl::apply()
{
    if (!isModified())
        return;
    const bool two = m_tableWidget->columnCount() == 2;
    // Reads only the rows on show; edits to fields visited earlier reached m_working through
    // keepRows when the field was changed.
    for (int row = 0; row < m_tableWidget->rowCount(); ++row) {
        const MNColourButton *outer = colourButton(row, 0);
        if (!outer)
            continue;
        MNColourPair pair;
        pair.colour1 = outer->colour();
        pair.colour2 = two && colourButton(row, 1) ? colourButton(row, 1)->colour()
                                                   : pair.colour1;
        m_working.setColours(m_rowsProperty, m_tableWidget->verticalHeaderItem(row)->text(), pair);
    }
    if (m_document)
        m_document->setVisualizationColours(m_working);
    clearModified();
}

void MNVisualizationDlgImpl::accept()
{
    if (isModified())
        apply();
    QDialog::accept();
    // The field is remembered on OK even when no colour was changed, and is used at the next
    // opening if the caller names no property. Apply alone does not store it.
    if (MNUserSettings *settings = userSettings())
        settings->setLastEditedVizProperty(currentProperty());
}

void MNVisualizationDlgImpl::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Lets the value names take up to half the dialog, 400 of 800 pixels. The table exists by now
    // although the constructor calls resize before creating it, because Qt holds back the resize
    // event of a hidden widget until it is shown.
    m_tableWidget->verticalHeader()->setMaximumWidth(width() / 2);
}
