/*
 * Puts the field grid in a dialog with its buttons and carries the edited rows back to the plan.
 * The constructor copies the plan's fields into the table, and from then on edits stay in the
 * table, so Cancel has nothing to undo. tableSelectionChanged() keeps the buttons in step with
 * what the table allows. accept() asks, reads and checks first, and only then rebuilds the fields
 * and applies them.
 */
#include "mncustomfieldsdlgimpl.h"

#include "mnstationeryfields.h"

#include "mncursors.h"
#include "mncustomfieldsedit.h"
#include "mncustomfieldstable.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnguestproperty.h"
#include "mnmessages.h"
#include "mnsharedwidgets.h"
#include "mnshellservices.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>

// mayEdit is not passed on to the table: it governs the four buttons and add(), not the editing of
// cells.
MNCustomFieldsDlgImpl::MNCustomFieldsDlgImpl(QWidget *parent, MNDocument *document, bool mayEdit)
    : MNDialog(parent), m_document(document), m_mayEdit(mayEdit)
{
    setObjectName(QStringLiteral("MNCustomFieldsDlg"));
    setWindowTitle(tr("Custom Fields[*]"));
    setWindowIcon(QIcon(QStringLiteral(":/pngs/custom_field_32.png")));
    resize(820, 500);

    m_table = new MNCustomFieldsTable(this);
    m_table->setObjectName(QStringLiteral("m_table"));
    m_addButton = makeToolButton(this, "m_addButton", tr("Add"), tr("Add new field."),
                                 QKeySequence(QStringLiteral("Alt+A")),
                                 QStringLiteral(":/pngs/add_32.png"));
    m_deleteButton =
            makeToolButton(this, "m_deleteButton", tr("Del"), tr("Delete selected field(s)."),
                           QKeySequence(Qt::Key_Delete), QStringLiteral(":/pngs/delete_32.png"));
    m_upButton = makeToolButton(this, "m_upButton", tr("Up"), tr("Move selected field(s) up."),
                                QKeySequence(QStringLiteral("Alt+U")),
                                QStringLiteral(":/pngs/up_arrow_32.png"));
    m_downButton = makeToolButton(
            this, "m_downButton", tr("Down"), tr("Move selected field(s) down."),
            QKeySequence(QStringLiteral("Alt+D")), QStringLiteral(":/pngs/down_arrow_32.png"));
    // The button box is made here, so its signals can be connected only after this call.
    m_buttonBox = layOutListDialog(this, m_table,
                                   { m_addButton, m_deleteButton, m_upButton, m_downButton });
    setupDialog(true);

    // Add goes through the dialog's own slot, which checks again. The other three go straight to
    // the table, so the enabled state of their buttons is what applies mayEdit to them.
    connect(m_addButton, &QToolButton::clicked, this, &MNCustomFieldsDlgImpl::add);
    connect(m_deleteButton, &QToolButton::clicked, m_table, &MNCustomFieldsTable::del);
    connect(m_upButton, &QToolButton::clicked, m_table, &MNCustomFieldsTable::up);
    connect(m_downButton, &QToolButton::clicked, m_table, &MNCustomFieldsTable::down);
    // Both signals are needed: moving or deleting rows can change what is possible just as a new
    // selection can.
    connect(m_table, &QTableWidget::itemSelectionChanged, this,
            &MNCustomFieldsDlgImpl::tableSelectionChanged);
    connect(m_table, &MNTableWidget::contentChanged, this,
            &MNCustomFieldsDlgImpl::tableSelectionChanged);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &MNCustomFieldsDlgImpl::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &MNDialog::reject);
    connect(m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);

    const QList<MNCustomGuestField> &fields = m_document->customFields();
    // The rows must exist before setField() writes into them. The false passed below marks each
    // field as an existing one, whose type is fixed.
    m_table->setRowCount(int(fields.size()));
    for (int row = 0; row < fields.size(); ++row)
        m_table->setField(row, fields.at(row), false);
    // Keeps the numbering of new rows from dropping below the plan's field count after rows are
    // deleted.
    m_table->setFirstNewIndex(int(fields.size()));
    tableSelectionChanged();

    // Connected only after the rows are filled, so that loading the plan's fields does not count
    // as a change by the user.
    connect(m_table, &MNTableWidget::contentChanged, this, [this] { setModified(); });
    clearModified();
    restoreDialogGeometry(this);
}

MNCustomFieldsDlgImpl::~MNCustomFieldsDlgImpl()
{
    saveWidgetGeometry(this);
}

QString MNCustomFieldsDlgImpl::helpPage() const
{
    return QStringLiteral("Custom_fields_window.htm");
}

// Also called directly by the constructor, as the buttons need a correct state before the first
// signal arrives.
void MNCustomFieldsDlgImpl::tableSelectionChanged()
{
    m_addButton->setEnabled(m_mayEdit && m_table->canAdd());
    m_deleteButton->setEnabled(m_mayEdit && m_table->canDelete());
    m_upButton->setEnabled(m_mayEdit && m_table->canMoveUp());
    m_downButton->setEnabled(m_mayEdit && m_table->canMoveDown());
}

// A public slot can be called without the button, so the conditions are tested here again.
void MNCustomFieldsDlgImpl::add()
{
    if (!m_mayEdit || !m_table->canAdd())
        return;
    m_table->add();
}

// Works whatever mayEdit says: that flag restrains the user's buttons, not the calling code.
void MNCustomFieldsDlgImpl::addField(int type, const QString &name, const QStringList &values,
                                     const QString &defaultText)
{
    m_table->appendField(type, name, values, defaultText);
}

// Takes the first row whose name cell matches exactly, case included. Without a match nothing
// changes, and the table ignores a row that is not a Selection.
void MNCustomFieldsDlgImpl::appendAllowedValues(const QString &name, const QStringList &values)
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (cellText(m_table, row, 1) == name) {
            m_table->appendAllowedValues(row, values);
            return;
        }
    }
}

void MNCustomFieldsDlgImpl::accept()
{
    // Ends a cell edit in progress, so its text is read.
    m_table->setCurrentItem(nullptr);

    // The flag is set by edits to the allowed values of existing fields and is not cleared again,
    // so the question also comes when the user has typed the old list back. Without guests there
    // are no values to disturb.
    if (m_table->selectionsChanged() && m_document->guestCount() > 0) {
        const QString text = tr("You have changed the allowed selections for one or more selection "
                                "properties.")
                + QLatin1Char('\n')
                + tr("This may change the corresponding selection values for any existing "
                     "guests.")
                + QLatin1Char('\n')
                + tr("You can avoid this problem by only adding new selections values to the end "
                     "of the 'allowed values' list.")
                + QLatin1Char('\n') + tr("Do you wish to continue?");
        // The answer is the position of the button: 0 is Continue. Anything else returns to the
        // open dialog with the edits intact.
        if (showWarningMessage(text, tr("Continue"), tr("Cancel")) != 0)
            return;
    }

    // Every check before anything is applied or the dialog is accepted: a
    // refused list leaves both the plan and the dialog as they were.
    const QList<MNCustomFieldRow> rows = m_table->fieldRows();
    QStringList builtInNames;
    for (const MNGuestProperty *property : m_document->guestProperties(false, true, false))
        builtInNames << property->name();
    // An empty text means the rows passed; otherwise it is the message to show.
    const QString problem = MNCustomFieldsEdit::checkRows(rows, builtInNames);
    if (!problem.isEmpty()) {
        showCriticalMessage(problem, tr("OK"));
        return;
    }
    // A name that reads as a built-in stationery field cannot be used on
    // stationery; said once, when the name is new.
    QStringList names;
    for (const MNCustomFieldRow &row : rows)
        names << row.name;
    // Collisions the plan already had are left out below, so an old name does not bring up the
    // question on each OK.
    const QStringList before = stationeryFieldCollisions(m_document->customFields());
    for (const QString &name : stationeryFieldCollisions(names)) {
        if (before.contains(name))
            continue;
        const QString text =
                tr("The custom field '%1' cannot be used on stationery: its field name is taken "
                   "by the built-in fields. Rename it to use it on stationery.")
                        .arg(name)
                + QLatin1Char('\n') + tr("Do you wish to continue?");
        if (showWarningMessage(text, tr("Continue"), tr("Cancel")) != 0)
            return;
        // One Continue covers the whole list; later new collisions are not asked about.
        break;
    }

    {
        MNBusyCursor busy;
        const MNCustomFieldsEdit::Result result = MNCustomFieldsEdit::rebuild(*m_document, rows);
        // An unchanged list leaves no empty step in the undo history. Otherwise the checkpoint has
        // to come before apply(), while the document still holds the old fields. Without a shell
        // the change is applied with no checkpoint.
        if (!result.unchanged) {
            if (MNShellServices *shell = shellServices())
                shell->addUndoCheckpointFor(m_document, tr("Edit custom fields"));
            MNCustomFieldsEdit::apply(*m_document, result);
        }
    }
    QDialog::accept();
}
