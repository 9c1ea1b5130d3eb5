// The "Event Information" dialog: the event's name, venue, date and notes,
// with the days left until the date and a date/time stamp for the notes.
#pragma once

#include "mndialog.h"

class MNDocument;
class QDateEdit;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class MNInfoDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    MNInfoDlgImpl(QWidget *parent, MNDocument *document);
    ~MNInfoDlgImpl() override;

    QString helpPage() const override;
    void updateDaysRemaining();
    // "date time user\n\n---\n": the stamp put at the top of the notes.

    QLineEdit *m_eventLineEdit;
    QLineEdit *m_venueLineEdit;
    QLabel *m_dateLabel;
    QDateEdit *m_dateEdit;
    QLabel *m_dateFormatLabel;
    QLabel *textLabel4;
    QLabel *m_daysRemainingLabel;
    QLabel *m_notesTextLabel5;
    QPlainTextEdit *m_notesTextEdit;
    QPushButton *m_stampButton;
    QDialogButtonBox *m_buttonBox;

public slots:
    void eventChanged();
    void dateChanged();
    void venueChanged();
    void notesChanged();
    void stamp();
    void accept() override;

private:
    MNDocument *m_document;
};
