/*
 * Builds a find-and-replace window and hands the replacement to the document, first as a dry run
 * and then for real. An edit restarts one timer, and when it runs out the preview checks the
 * inputs, asks the document what would change and sets OK and Apply by the answer. Applying
 * cancels a waiting preview, repeats the check and takes the same route with the apply flag set.
 * The check boxes choose the properties to search; those for custom fields are made at run time
 * and tied to positions in the document's field list.
 */
#include "mnreplacedlgimpl.h"

#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnguestproperty.h"
#include "mnreplacerules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Counted from the last edit, not the first: keys pressed at 0, 300 and 600 ms give one preview at
// 1350 ms.
constexpr int PreviewDelayMs = 750;
constexpr int GuestColumns = 3;

// The parent owns the box and deletes it. It must be the group box whose layout will hold it.
QCheckBox *makeBox(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(tip);
    return box;
}

} // namespace

// Fills and arranges the widgets first, runs one preview directly and connects the signals last,
// so that setting up combo items and check states starts no timer. Child widgets belong to their
// Qt parents, so the destructor has none to delete.
MNReplaceDlgImpl::MNReplaceDlgImpl(QWidget *parent, MNDocument *document)
    : MNDialog(parent), m_document(document)
{
    setObjectName(QStringLiteral("MNReplaceDlg"));
    setWindowTitle(tr("Replace Text"));
    setWindowIcon(QIcon(QStringLiteral(":/pngs/replace_32.png")));

    auto *replaceLabel = new QLabel(tr("Replace:"), this);
    m_replaceTypeComboBox = new QComboBox(this);
    m_replaceTypeComboBox->setObjectName(QStringLiteral("m_replaceTypeComboBox"));
    replaceLabel->setBuddy(m_replaceTypeComboBox);
    m_replaceEdit = new QLineEdit(this);
    m_replaceEdit->setObjectName(QStringLiteral("m_replaceEdit"));
    // The row shares its width with the type combo and the check box; the
    // text to find keeps room for a few words.
    m_replaceEdit->setMinimumWidth(
            m_replaceEdit->fontMetrics().horizontalAdvance(QString(12, QLatin1Char('x'))));
    m_caseSensitiveCheckBox = makeBox(this, "m_caseSensitiveCheckBox", tr("case sensitive"),
                                      tr("Check for case sensitive matching."));
    // Matching starts out case sensitive. Set before the signal is connected, so it counts as no
    // edit.
    m_caseSensitiveCheckBox->setChecked(true);
    auto *withLabel = new QLabel(tr("With:"), this);
    m_withEdit = new QLineEdit(this);
    m_withEdit->setObjectName(QStringLiteral("m_withEdit"));
    m_withEdit->setToolTip(
            tr("The text to replace the match with, in all the checked properties."));
    withLabel->setBuddy(m_withEdit);

    m_guestsGroupBox = new QGroupBox(tr("In guest"), this);
    m_guestsGroupBox->setObjectName(QStringLiteral("m_guestsGroupBox"));
    auto *guestGrid = new QGridLayout(m_guestsGroupBox);
    m_guestTitleCheckBox = makeBox(m_guestsGroupBox, "m_guestTitleCheckBox", tr("title"),
                                   tr("Replace in guest titles."));
    m_guestFirstNameCheckBox = makeBox(m_guestsGroupBox, "m_guestFirstNameCheckBox",
                                       tr("first name"), tr("Replace in guest first names."));
    m_guestLastNameCheckBox = makeBox(m_guestsGroupBox, "m_guestLastNameCheckBox", tr("last name"),
                                      tr("Replace in guest last names."));
    m_guestSuffixCheckBox = makeBox(m_guestsGroupBox, "m_guestSuffixCheckBox", tr("suffix"),
                                    tr("Replace in guest suffixes."));
    m_guestDisplayNameCheckBox = makeBox(m_guestsGroupBox, "m_guestDisplayNameCheckBox",
                                         tr("display name"), tr("Replace in guest display names."));
    m_guestMealCheckBox = makeBox(m_guestsGroupBox, "m_guestMealCheckBox", tr("meal"),
                                  tr("Replace in guest meals."));
    m_guestSpecialCheckBox = makeBox(m_guestsGroupBox, "m_guestSpecialCheckBox", tr("special"),
                                     tr("Replace in guest special requirements."));
    m_guestContactCheckBox =
            makeBox(m_guestsGroupBox, "m_guestContactCheckBox", tr("contact"),
                    tr("Replace in guest: work phone, home phone, mobile and email."));
    m_guestNotesCheckBox = makeBox(m_guestsGroupBox, "m_guestNotesCheckBox", tr("notes"),
                                   tr("Replace in guest notes."));
    const QList<QCheckBox *> guestBoxes { m_guestTitleCheckBox,       m_guestFirstNameCheckBox,
                                          m_guestLastNameCheckBox,    m_guestSuffixCheckBox,
                                          m_guestDisplayNameCheckBox, m_guestMealCheckBox,
                                          m_guestSpecialCheckBox,     m_guestContactCheckBox,
                                          m_guestNotesCheckBox };
    // Fills the grid row by row: box 5 goes to row 1, column 2, and the nine boxes take up rows 0
    // to 2 exactly. The custom boxes added later rely on there being no gaps.
    for (int i = 0; i < guestBoxes.size(); ++i)
        guestGrid->addWidget(guestBoxes.at(i), i / GuestColumns, i % GuestColumns);

    m_groupsGroupBox = new QGroupBox(tr("In group"), this);
    m_groupsGroupBox->setObjectName(QStringLiteral("m_groupsGroupBox"));
    auto *groupRow = new QHBoxLayout(m_groupsGroupBox);
    m_groupNameCheckBox = makeBox(m_groupsGroupBox, "m_groupNameCheckBox", tr("name"),
                                  tr("Replace in group names."));
    m_groupContactCheckBox = makeBox(
            m_groupsGroupBox, "m_groupContactCheckBox", tr("contact"),
            tr("Replace in group: address 1, address 2, town/city, state/country, zip/postcode,\n"
               "country, work phone, home phone, mobile and email."));
    m_groupNotesCheckBox = makeBox(m_groupsGroupBox, "m_groupNotesCheckBox", tr("notes"),
                                   tr("Replace in group notes."));
    for (QCheckBox *box : { m_groupNameCheckBox, m_groupContactCheckBox, m_groupNotesCheckBox })
        groupRow->addWidget(box);

    m_tablesGroupBox = new QGroupBox(tr("In table"), this);
    m_tablesGroupBox->setObjectName(QStringLiteral("m_tablesGroupBox"));
    auto *tableRow = new QHBoxLayout(m_tablesGroupBox);
    m_tableNameCheckBox = makeBox(m_tablesGroupBox, "m_tableNameCheckBox", tr("name"),
                                  tr("Replace in table names."));
    m_tableNotesCheckBox = makeBox(m_tablesGroupBox, "m_tableNotesCheckBox", tr("notes"),
                                   tr("Replace in table notes."));
    tableRow->addWidget(m_tableNameCheckBox);
    tableRow->addWidget(m_tableNotesCheckBox);
    // An empty label takes a third place in the row, so the two table boxes are spread much like
    // the three group boxes above.
    tableRow->addWidget(new QLabel(m_tablesGroupBox));

    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(QStringLiteral("m_messageLabel"));
    m_messageLabel->setAlignment(Qt::AlignCenter);
    // The messages are set with italic and colour tags, which would show as plain characters in a
    // plain text label.
    m_messageLabel->setTextFormat(Qt::RichText);
    // A long count wraps onto a second line: the window keeps its width and
    // its buttons stay under the pointer.
    m_messageLabel->setWordWrap(true);
    // Room for the second line from the start, so wrapping never grows the
    // window.
    m_messageLabel->setText(QStringLiteral("<i>x<br>x</i>"));
    // The sample text is two lines high, so its size hint gives the height to reserve. It has to
    // be measured before the label is cleared.
    m_messageLabel->setMinimumHeight(m_messageLabel->sizeHint().height());
    m_messageLabel->clear();
    m_previewText = new QPlainTextEdit(this);
    m_previewText->setObjectName(QStringLiteral("m_previewText"));
    m_previewText->setReadOnly(true);
    m_previewText->setTabChangesFocus(true);
    m_previewText->setToolTip(tr("Previews or shows changes."));
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                               | QDialogButtonBox::Apply | QDialogButtonBox::Help,
                                       this);
    m_buttonBox->setObjectName(QStringLiteral("m_buttonBox"));

    auto *top = new QGridLayout;
    top->addWidget(replaceLabel, 0, 0);
    top->addWidget(m_replaceTypeComboBox, 0, 1);
    top->addWidget(m_replaceEdit, 0, 2);
    top->addWidget(m_caseSensitiveCheckBox, 0, 3);
    top->addWidget(withLabel, 1, 0);
    top->addWidget(m_withEdit, 1, 1, 1, 3);
    // Spare width goes to the column of the text to find; the combo and the check box keep their
    // natural size.
    top->setColumnStretch(2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_guestsGroupBox);
    layout->addWidget(m_groupsGroupBox);
    layout->addWidget(m_tablesGroupBox);
    layout->addWidget(m_messageLabel);
    layout->addWidget(m_previewText, 1);
    layout->addWidget(m_buttonBox);
    setupDialog(true);

    const QStringList tips { tr("Part text: Replace any part(s) of the text that matches the text "
                                "in 'Replace'."),
                             tr("Whole text: Replace only text that the whole text in 'Replace'."),
                             tr("Empty text: Replace only text that is empty (text containing "
                                "whitespace is not empty)."),
                             tr("Regex: Replace text using a regular expression. If you don't know "
                                "what a regular expression is, you can ignore this!") };
    // Each item carries its mode as data, so the rows can be reordered or translated without
    // touching replaceMode(). Adding the first item to an empty combo also selects it, which makes
    // "Part text" the starting mode.
    m_replaceTypeComboBox->addItem(tr("Part text"), int(MNDocument::ReplacePart));
    m_replaceTypeComboBox->addItem(tr("Whole text"), int(MNDocument::ReplaceWhole));
    m_replaceTypeComboBox->addItem(tr("Empty text"), int(MNDocument::ReplaceEmpty));
    m_replaceTypeComboBox->addItem(tr("Regex"), int(MNDocument::ReplaceRegExp));
    m_replaceTypeComboBox->setToolTip(
            (tips + QStringList { tr("Click 'Help' for more details.") }).join(QLatin1Char('\n')));

    // This list serves three purposes: the test that something is checked, the tab order and the
    // change signals. A new property box must be added here as well as to the call in
    // runReplace().
    m_propertyBoxes = guestBoxes;
    m_propertyBoxes << m_groupNameCheckBox << m_groupContactCheckBox << m_groupNotesCheckBox
                    << m_tableNameCheckBox << m_tableNotesCheckBox;
    const QList<MNCustomGuestField> &fields = m_document->customFields();
    for (int i = 0; i < fields.size(); ++i) {
        const MNCustomGuestField &field = fields.at(i);
        // Fields of other types get no box but still use up an index. If field 0 is skipped and
        // fields 1 and 2 are text, the first two custom boxes stand for fields 1 and 2, so a box's
        // place in the list is not its field index.
        if (field.type() != MNGuestProperty::Text && field.type() != MNGuestProperty::Tags)
            continue;
        auto *box = new QCheckBox(field.name(), m_guestsGroupBox);
        box->setToolTip(field.description());
        // The item count, taken before adding, is the next free cell: with nine boxes placed, the
        // first custom box goes to row 3, column 0, and the second to row 3, column 1.
        const int placed = guestGrid->count();
        guestGrid->addWidget(box, placed / GuestColumns, placed % GuestColumns);
        m_propertyBoxes << box;
        m_customBoxes << box;
        // The stored index holds only while the document's field list keeps its order, since the
        // boxes are not rebuilt after construction.
        m_customFieldOfBox.insert(box, i);
    }
    // Qt's default tab order follows creation, and the custom boxes are created after the preview
    // and the buttons. Each call links a widget to the one before it, so the chain runs from the
    // "With" edit through every property box to the preview.
    QWidget *previous = m_withEdit;
    setTabOrder(m_replaceTypeComboBox, m_replaceEdit);
    setTabOrder(m_replaceEdit, m_caseSensitiveCheckBox);
    setTabOrder(m_caseSensitiveCheckBox, m_withEdit);
    for (QCheckBox *box : std::as_const(m_propertyBoxes)) {
        setTabOrder(previous, box);
        previous = box;
    }
    setTabOrder(previous, m_previewText);

    // Called directly rather than through the timer, so the window opens with its message and
    // buttons already set for the starting inputs.
    updatePreview();

    // One start gives one preview. A repeating timer would run the search again every 750 ms while
    // the window is idle.
    m_timer.setSingleShot(true);
    m_timer.setInterval(PreviewDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &MNReplaceDlgImpl::onTimeOut);
    // The list already includes the custom boxes, so this loop must come after they are added.
    for (QCheckBox *box : std::as_const(m_propertyBoxes))
        connect(box, &QCheckBox::stateChanged, this, &MNReplaceDlgImpl::onChange);
    connect(m_caseSensitiveCheckBox, &QCheckBox::stateChanged, this, &MNReplaceDlgImpl::onChange);
    connect(m_replaceEdit, &QLineEdit::textChanged, this, &MNReplaceDlgImpl::onChange);
    connect(m_withEdit, &QLineEdit::textChanged, this, &MNReplaceDlgImpl::onChange);
    // The mode has its own slot because it also changes which inputs are visible.
    connect(m_replaceTypeComboBox, &QComboBox::currentIndexChanged, this,
            &MNReplaceDlgImpl::onReplaceTypeChanged);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &MNReplaceDlgImpl::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &MNDialog::reject);
    // The button box emits accepted and rejected for OK and Cancel but has no such signal for
    // Apply, so the button's own click is connected. The bool that apply() returns is dropped
    // here.
    connect(m_buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            &MNReplaceDlgImpl::apply);
    connect(m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);

    // adjustSize() comes first so that it cannot undo the geometry restored after it.
    adjustSize();
    restoreDialogGeometry(this);
}

// Saving here covers every way of closing the window. The widget is still usable at this point,
// because the base class destructors run afterwards.
MNReplaceDlgImpl::~MNReplaceDlgImpl()
{
    saveWidgetGeometry(this);
}

QString MNReplaceDlgImpl::helpPage() const
{
    return QStringLiteral("Replace_text_window.htm");
}

int MNReplaceDlgImpl::replaceMode() const
{
    return m_replaceTypeComboBox->currentData().toInt();
}

// Starting a running timer resets it, so a burst of edits ends in a single preview.
void MNReplaceDlgImpl::onChange()
{
    m_timer.start(PreviewDelayMs);
}

// With "Empty text" there is nothing to find, so the find text and the case box are hidden. Hiding
// does not clear them: runReplace() still passes their values, and they come back unchanged when
// another mode is chosen.
void MNReplaceDlgImpl::onReplaceTypeChanged()
{
    const bool usesFind = replaceMode() != MNDocument::ReplaceEmpty;
    m_replaceEdit->setVisible(usesFind);
    m_caseSensitiveCheckBox->setVisible(usesFind);
    m_timer.start(PreviewDelayMs);
}

void MNReplaceDlgImpl::onTimeOut()
{
    updatePreview();
}

// OK and Apply are switched together because accept() goes through apply(), so both start the same
// replacement.
void MNReplaceDlgImpl::enableCommit(bool enable)
{
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(enable);
    m_buttonBox->button(QDialogButtonBox::Apply)->setEnabled(enable);
}

// An empty string from the rules means the inputs are fine. In that case the message and buttons
// are left alone, and the caller sets them from its own counts.
bool MNReplaceDlgImpl::checkInputs()
{
    bool anyChecked = false;
    for (const QCheckBox *box : std::as_const(m_propertyBoxes))
        anyChecked = anyChecked || box->isChecked();
    const QString problem = MNReplaceRules::inputError(replaceMode(), m_replaceEdit->text(),
                                                       m_withEdit->text(), anyChecked);
    if (problem.isEmpty())
        return true;
    m_messageLabel->setText(QStringLiteral("<font color=\"red\"><i>%1</i></font>").arg(problem));
    enableCommit(false);
    return false;
}

// Clears the old preview before checking, so a failed check leaves the red message with no
// outdated list of changes under it.
void MNReplaceDlgImpl::updatePreview()
{
    MNBusyCursor busy;
    m_previewText->clear();
    if (!checkInputs())
        return;
    // The counts and the map are filled by reference and start from zero on each run, so nothing
    // carries over from an earlier preview.
    int guests = 0;
    int groups = 0;
    int tables = 0;
    QMap<QString, int> changes;
    const int values = runReplace(false, guests, groups, tables, changes);
    showChanges(tr("Changes preview"), changes);
    // The message is escaped before it goes between the tags, or a "<" in it would be read as
    // markup by the rich text label.
    m_messageLabel->setText(
            QStringLiteral("<i>%1</i>")
                    .arg(MNReplaceRules::previewMessage(values, guests, groups, tables)
                                 .toHtmlEscaped()));
    // One affected guest, group or table is enough: 2 guests, 0 groups and 1 table add up to 3 and
    // enable both buttons, while three zeros disable them.
    enableCommit(guests + groups + tables > 0);
}

// Preview and replacement both come through here, so they read the inputs in the same way and
// differ only in the apply flag. Returns the number of values, while the reference parameters
// receive the guests, groups and tables affected and the changes to list.
int MNReplaceDlgImpl::runReplace(bool apply, int &guests, int &groups, int &tables,
                                 QMap<QString, int> &changes)
{
    QList<int> customFields;
    for (QCheckBox *box : std::as_const(m_customBoxes)) {
        if (box->isChecked())
            customFields << m_customFieldOfBox.value(box);
    }
    const Qt::CaseSensitivity cs =
            m_caseSensitiveCheckBox->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Fourteen check box states are passed by position: nine for guests, three for groups and two
    // for tables. Swapping two of them still compiles but searches the wrong property, so keep the
    // order in line with replaceText().
    return m_document->replaceText(
            apply, m_replaceEdit->text(), m_withEdit->text(), cs, replaceMode(),
            m_guestTitleCheckBox->isChecked(), m_guestFirstNameCheckBox->isChecked(),
            m_guestLastNameCheckBox->isChecked(), m_guestSuffixCheckBox->isChecked(),
            m_guestDisplayNameCheckBox->isChecked(), m_guestMealCheckBox->isChecked(),
            m_guestSpecialCheckBox->isChecked(), m_guestContactCheckBox->isChecked(),
            m_guestNotesCheckBox->isChecked(), m_groupNameCheckBox->isChecked(),
            m_groupContactCheckBox->isChecked(), m_groupNotesCheckBox->isChecked(),
            m_tableNameCheckBox->isChecked(), m_tableNotesCheckBox->isChecked(), customFields,
            guests, groups, tables, changes);
}

void MNReplaceDlgImpl::showChanges(const QString &title, const QMap<QString, int> &changes)
{
    m_previewText->setPlainText(MNReplaceRules::changesText(title, changes));
}

// Returns false only when the inputs fail the check. A run that replaced nothing still returns
// true, so accept() then closes the window.
bool MNReplaceDlgImpl::apply()
{
    // A pending preview must not overwrite the result, and inputs edited
    // since the last preview are checked before anything is replaced.
    m_timer.stop();
    if (!checkInputs()) {
        // The text still showing belongs to older inputs. checkInputs() has already put up the
        // message and disabled the buttons.
        m_previewText->clear();
        return false;
    }
    MNBusyCursor busy;
    int guests = 0;
    int groups = 0;
    int tables = 0;
    QMap<QString, int> changes;
    const int values = runReplace(true, guests, groups, tables, changes);
    m_messageLabel->setText(
            QStringLiteral("<i>%1</i>")
                    .arg(MNReplaceRules::resultMessage(values, guests, groups, tables)
                                 .toHtmlEscaped()));
    showChanges(tr("Changes made"), changes);
    // Goes by the number of values replaced, not by the guests, groups and tables as the preview
    // does. No new preview is started here, so the list of changes made stays until the next edit.
    enableCommit(values > 0);
    return true;
}

// Closes the window only after apply() has gone through. If the inputs fail the check, it stays
// open with the problem in red.
void MNReplaceDlgImpl::accept()
{
    if (apply())
        QDialog::accept();
}
