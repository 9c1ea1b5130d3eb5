// A list of short texts typed or pasted one item a line; commas split items
// too. The caller reads lines() after an accepted exec().
#pragma once

#include "mndialog.h"

#include <QStringList>

#include <memory>

namespace Ui {
class MNAddListDlg;
}

class MNAddListDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    MNAddListDlgImpl(QWidget *parent, const QString &message, const QStringList &items);
    ~MNAddListDlgImpl() override;

    // Items in text order, duplicates kept, blank lines dropped; nothing is
    // trimmed, so a line of spaces is an item.
    QStringList lines() const;

protected slots:
    void onPaste();
    void onClear();

private:
    std::unique_ptr<Ui::MNAddListDlg> m_ui;
};
