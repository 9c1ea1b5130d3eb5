/*
 * Shows an event's name, venue, date and notes for editing and writes them back to the document
 * when the user confirms. The constructor builds the form, loads it from the document and only
 * then connects the change slots, so loading does not count as an edit. From there the slots mark
 * the dialog modified, and accept() uses that flag to decide whether the document is touched at
 * all. Cancelling goes to the base class and stores none of the fields.
 */
#include "mninfodlgimpl.h"

#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnshellservices.h"
#include "mnusersettings.h"
#include "mnwidgethelpers.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

MNInfoDlgImpl::MNInfoDlgImpl(QWidget *parent, MNDocument *document)
    : MNDialog(parent), m_document(document)
{
    setObjectName(QStringLiteral("MNInfoDlg"));
    // Qt replaces "[*]" with its unsaved-changes marker while the window's windowModified property
    // is set, and hides it otherwise.
    setWindowTitle(tr("Event Information[*]"));
    setWindowIcon(QIcon(QStringLiteral(":/pngs/info_32.png")));

    auto *eventLabel = new QLabel(tr("Event:"), this);
    m_eventLineEdit = new QLineEdit(this);
    m_eventLineEdit->setObjectName(QStringLiteral("m_eventLineEdit"));
    m_eventLineEdit->setToolTip(tr("Name of the event."));
    eventLabel->setBuddy(m_eventLineEdit);
    auto *venueLabel = new QLabel(tr("Venue:"), this);
    m_venueLineEdit = new QLineEdit(this);
    m_venueLineEdit->setObjectName(QStringLiteral("m_venueLineEdit"));
    m_venueLineEdit->setToolTip(tr("Venue for the event."));
    venueLabel->setBuddy(m_venueLineEdit);
    m_dateLabel = new QLabel(tr("Date:"), this);
    m_dateLabel->setObjectName(QStringLiteral("m_dateLabel"));
    m_dateEdit = new QDateEdit(this);
    m_dateEdit->setObjectName(QStringLiteral("m_dateEdit"));
    m_dateEdit->setCalendarPopup(true);
    m_dateEdit->setToolTip(tr("Date of the event."));
    m_dateLabel->setBuddy(m_dateEdit);
    m_dateFormatLabel = new QLabel(this);
    m_dateFormatLabel->setObjectName(QStringLiteral("m_dateFormatLabel"));
    textLabel4 = new QLabel(tr("Days remaining:"), this);
    textLabel4->setObjectName(QStringLiteral("textLabel4"));
    m_daysRemainingLabel = new QLabel(this);
    m_daysRemainingLabel->setObjectName(QStringLiteral("m_daysRemainingLabel"));
    m_notesTextLabel5 = new QLabel(tr("Notes:"), this);
    m_notesTextLabel5->setObjectName(QStringLiteral("m_notesTextLabel5"));
    // Keeps the caption level with the first line of the tall notes editor instead of centred
    // beside it.
    m_notesTextLabel5->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_notesTextEdit = new QPlainTextEdit(this);
    m_notesTextEdit->setObjectName(QStringLiteral("m_notesTextEdit"));
    // Tab moves on to the next control instead of typing a tab character into the notes.
    m_notesTextEdit->setTabChangesFocus(true);
    m_notesTextEdit->setToolTip(tr("Notes about the event."));
    m_notesTextLabel5->setBuddy(m_notesTextEdit);
    m_stampButton = new QPushButton(tr("Stamp>>"), this);
    m_stampButton->setObjectName(QStringLiteral("m_stampButton"));
    m_stampButton->setToolTip(tr("Add date/time stamp to notes.\nOptionally include a user name "
                                 "set in 'Preferences>General>User name for stamp'."));
    m_buttonBox = new QDialogButtonBox(
            QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_buttonBox->setObjectName(QStringLiteral("m_buttonBox"));

    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(m_dateEdit);
    dateRow->addWidget(m_dateFormatLabel);
    dateRow->addStretch();
    dateRow->addWidget(textLabel4);
    dateRow->addWidget(m_daysRemainingLabel);
    auto *grid = new QGridLayout(this);
    grid->addWidget(eventLabel, 0, 0);
    grid->addWidget(m_eventLineEdit, 0, 1);
    grid->addWidget(venueLabel, 1, 0);
    grid->addWidget(m_venueLineEdit, 1, 1);
    grid->addWidget(m_dateLabel, 2, 0);
    grid->addLayout(dateRow, 2, 1);
    grid->addWidget(m_notesTextLabel5, 3, 0);
    grid->addWidget(m_notesTextEdit, 3, 1);
    grid->addWidget(m_stampButton, 4, 1, Qt::AlignLeft);
    grid->addWidget(m_buttonBox, 5, 0, 1, 2);
    // The notes row takes the spare height when the dialog grows.
    grid->setRowStretch(3, 1);
    setTabOrder(m_eventLineEdit, m_venueLineEdit);
    setTabOrder(m_venueLineEdit, m_dateEdit);
    setTabOrder(m_dateEdit, m_notesTextEdit);
    setTabOrder(m_notesTextEdit, m_stampButton);
    setupDialog(true);

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &MNInfoDlgImpl::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &MNDialog::reject);
    connect(m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);

    const QString format = MNUserSettings::dateFormat();
    // Only the hint is upper-cased: a setting of "dd/MM/yyyy" reads "(DD/MM/YYYY)". The editor
    // needs the original case, since Qt reads MM as months and mm as minutes.
    m_dateFormatLabel->setText(QStringLiteral("(%1)").arg(format.toUpper()));
    m_dateEdit->setDisplayFormat(format);

    m_eventLineEdit->setText(m_document->eventName());
    m_venueLineEdit->setText(m_document->venue());
    m_dateEdit->setDate(m_document->eventDate());
    // As plain text: notes that look like markup keep every character.
    m_notesTextEdit->setPlainText(m_document->eventNotes());
    // Called by hand because dateChanged is not connected yet when the date is loaded.
    updateDaysRemaining();

    // Connected after the fields are filled; any earlier, and loading the values would run these
    // slots.
    connect(m_eventLineEdit, &QLineEdit::textChanged, this, &MNInfoDlgImpl::eventChanged);
    connect(m_dateEdit, &QDateEdit::dateChanged, this, &MNInfoDlgImpl::dateChanged);
    connect(m_venueLineEdit, &QLineEdit::textChanged, this, &MNInfoDlgImpl::venueChanged);
    connect(m_notesTextEdit, &QPlainTextEdit::textChanged, this, &MNInfoDlgImpl::notesChanged);
    connect(m_stampButton, &QPushButton::clicked, this, &MNInfoDlgImpl::stamp);

    restoreDialogGeometry(this);
    // Comes last, so the dialog opens unmodified whatever the setup above did.
    clearModified();
}

MNInfoDlgImpl::~MNInfoDlgImpl()
{
    // Saving here covers every way of closing the dialog, OK and Cancel alike. The child widgets
    // still exist at this point.
    saveWidgetGeometry(this);
    // The document is not owned here: the pointer is dropped, not deleted.
    m_document = nullptr;
}

QString MNInfoDlgImpl::helpPage() const
{
    return QStringLiteral("Information_window.htm");
}

void MNInfoDlgImpl::eventChanged()
{
    setModified();
}

void MNInfoDlgImpl::venueChanged()
{
    setModified();
}

void MNInfoDlgImpl::notesChanged()
{
    setModified();
}

void MNInfoDlgImpl::dateChanged()
{
    setModified();
    updateDaysRemaining();
}

// Counts whole days from today to the date in the editor, not the one stored in the document. With
// today at 10 June, 15 June gives 5, 10 June gives 0 and 8 June gives -2.
void MNInfoDlgImpl::updateDaysRemaining()
{
    m_daysRemainingLabel->setText(QString::number(QDate::currentDate().daysTo(m_dateEdit->date())));
}

void MNInfoDlgImpl::stamp()
{
    // Text inserted into the editor emits textChanged, so notesChanged() marks the dialog modified
    // without a call here.
    prependTimeStamp(m_notesTextEdit);
}

void MNInfoDlgImpl::accept()
{
    // Confirming an untouched dialog adds no undo checkpoint and leaves the document alone.
    if (isModified() && m_document) {
        // The shell may be null; the values are then still stored, but without an undo checkpoint.
        MNShellServices *shell = shellServices();
        if (shell)
            shell->addUndoCheckpointFor(m_document, tr("Edit Information"));
        // Must follow the checkpoint, which has to be taken while the document still holds the old
        // values. All four fields go in one call, including those the user did not change.
        m_document->setEventInfo(m_eventLineEdit->text(), m_venueLineEdit->text(),
                                 m_dateEdit->date(), m_notesTextEdit->toPlainText());
        // Edited back to what it was: no step.
        if (shell && m_document == shell->getDocument())
            shell->settlePlanChanges();
    }
    // Closes the dialog with the Accepted result whether or not anything was stored.
    QDialog::accept();
}
