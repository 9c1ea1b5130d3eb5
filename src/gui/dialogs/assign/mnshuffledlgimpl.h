// Shuffles the selected guests round their tables by any number of seats;
// Apply shuffles and keeps the dialog open.
#pragma once

#include "mndialog.h"

#include <QList>

#include <memory>

class MNDocument;
class MNGuest;

namespace Ui {
class MNShuffleDlg;
}

class MNShuffleDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // parent is normally the main window, which then does the shuffling and
    // keeps the panes' selection.
    MNShuffleDlgImpl(QWidget *parent, MNDocument *document, const QList<MNGuest *> &guests);
    ~MNShuffleDlgImpl() override;

    QString helpTopic() const override;

public slots:
    void accept() override;
    bool apply();

private:
    std::unique_ptr<Ui::MNShuffleDlg> m_ui;
    MNDocument *m_document;
    QList<MNGuest *> m_guests;
};
