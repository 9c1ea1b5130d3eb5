/*
 * Lets the user pick one fill for a list of tables and hands it to the document on OK. The
 * constructor starts the picker at the fill most of the tables have, or at the default fill when
 * that result is not valid. Each gradientChanged signal then marks the dialog modified and decides
 * whether the Default button shows. accept() turns a fill equal to the default into an empty
 * gradient and stores it between an undo checkpoint and a settle call.
 */
#include "mnedittablecolourdlgimpl.h"

#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnselectedtables.h"
#include "mnshellservices.h"
#include "mnsolidfillpicker.h"
#include "mntable.h"
#include "ui_mnedittablecolourdlg.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>
#include <utility>

MNEditTableColourDlgImpl::MNEditTableColourDlgImpl(QWidget *parent, MNDocument *document,
                                                   const QList<MNTable *> &tables,
                                                   const MNGradient &defaultFill)
    : MNDialog(parent, true),
      m_ui(std::make_unique<Ui::MNEditTableColourDlg>()),
      m_document(document),
      m_tables(tables),
      m_defaultFill(defaultFill)
{
    m_ui->setupUi(this);
    setupDialog(true);

    // The floor plan's picker when the shell has one, else a solid colour.
    auto *layout = new QHBoxLayout(m_ui->m_gradientWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    MNShellServices *shell = shellServices();
    // Having no shell and having a shell that returns no picker both end in the null test below,
    // so m_picker can be used without a check from there on.
    m_picker = shell ? shell->createFillPicker(m_ui->m_gradientWidget) : nullptr;
    if (!m_picker)
        m_picker = new MNSolidFillPicker(m_ui->m_gradientWidget);
    m_picker->setToolTip(m_ui->m_gradientWidget->toolTip());
    layout->addWidget(m_picker);
    m_ui->m_gradientWidget->setFocusProxy(m_picker);
    // Made after the form: first in the Tab order, then Default and the
    // buttons.
    placeInTabOrder(nullptr, m_picker, m_ui->m_defaultButton);
    placeInTabOrder(m_ui->m_defaultButton, m_ui->m_buttonBox, nullptr);
    m_picker->setDocument(m_document);

    // A table that follows the plan's colour has no fill of its own to show.
    const MNGradient common = mostCommonFill(m_tables);
    // An empty table list also ends here with the default, since mostCommonFill() then returns a
    // default-built gradient.
    m_picker->setGradient(common.isValid() ? common : m_defaultFill);
    m_ui->m_label->setText(selectedTablesSummary(m_tables));
    // The row keeps its height when the Default button hides.
    m_picker->setMinimumHeight(m_ui->m_defaultButton->sizeHint().height());

    // Connected only after the picker has its starting fill, so filling it in does not run the
    // slots.
    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this,
            &MNEditTableColourDlgImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this,
            &MNEditTableColourDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    connect(m_ui->m_defaultButton, &QPushButton::clicked, this,
            &MNEditTableColourDlgImpl::onDefaultClicked);
    connect(m_picker, &MNFillPicker::gradientChanged, this,
            &MNEditTableColourDlgImpl::onChangeGradient);
    connect(m_picker, &MNFillPicker::gradientChanged, this, [this] { setModified(); });

    // Called by hand because the starting fill was set before the signals were connected. It comes
    // before adjustSize(), which must measure the row with the Default button already shown or
    // hidden.
    onChangeGradient();
    adjustSize();
    restoreDialogGeometry(this);
    clearModified();
}

MNEditTableColourDlgImpl::~MNEditTableColourDlgImpl()
{
    // In the destructor body the form and the child widgets still exist, so the geometry can still
    // be read, however the dialog was closed.
    saveWidgetGeometry(this);
}

QString MNEditTableColourDlgImpl::helpTopic() const
{
    return QStringLiteral("Edit_table_colour_window.htm");
}

// Counts by linear search, which needs no more of MNGradient than equality. Fills A, B, B, A give
// the counts A 2 and B 2, and A is returned. The empty fill of tables that have none of their own
// is counted like any other value.
MNGradient MNEditTableColourDlgImpl::mostCommonFill(const QList<MNTable *> &tables)
{
    QList<std::pair<MNGradient, int>> counts;
    for (const MNTable *table : tables) {
        const MNGradient fill = table->gradient();
        auto found = std::find_if(
                counts.begin(), counts.end(),
                [&fill](const std::pair<MNGradient, int> &entry) { return entry.first == fill; });
        if (found != counts.end())
            ++found->second;
        else
            counts.append({ fill, 1 });
    }
    MNGradient best;
    int bestCount = 0;
    for (const auto &entry : std::as_const(counts)) {
        // Strictly more, so the first met wins a tie.
        if (entry.second > bestCount) {
            best = entry.first;
            bestCount = entry.second;
        }
    }
    return best;
}

void MNEditTableColourDlgImpl::onChangeGradient()
{
    m_ui->m_defaultButton->setVisible(m_picker->gradient() != m_defaultFill);
}

void MNEditTableColourDlgImpl::onDefaultClicked()
{
    // Compared before the picker is set, because afterwards the two fills would be equal and the
    // change would go unnoticed.
    if (m_picker->gradient() != m_defaultFill)
        setModified();
    m_picker->setGradient(m_defaultFill);
    // Makes the button hide whether or not setGradient() emits gradientChanged.
    onChangeGradient();
}

void MNEditTableColourDlgImpl::accept()
{
    MNBusyCursor busy;
    MNGradient fill = m_picker->gradient();
    // The pane's own colour is stored as "follow the pane", not as a copy.
    if (fill == m_defaultFill)
        fill = MNGradient();
    if (m_document) {
        MNShellServices *shell = shellServices();
        if (shell)
            shell->addUndoCheckpointFor(m_document, tr("Edit Table Colour"));
        // Each listed table gets this fill, including those that had a different one from the fill
        // shown at the start.
        m_document->setTablesFill(m_tables, fill);
        // Nothing changed: no step to undo.
        if (shell)
            shell->settlePlanChangesFor(m_document);
    }
    MNDialog::accept();
}
