// Asks the user for one line of text: a name, a new value, a format. The
// caller reads text() after an accepted exec(); the prompt changes nothing.
#pragma once

#include "mndialog.h"

#include <QPixmap>
#include <QString>

#include <memory>

namespace Ui {
class MNGetStringDlg;
}

class MNGetStringDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // maxLength -1 sets no limit; an empty helpPage hides the Help button; a
    // null icon takes the parent's.
    MNGetStringDlgImpl(QWidget *parent, const QString &caption, const QString &label,
                       const QString &text, const QString &notes = QString(),
                       bool allowEmpty = false, int maxLength = -1,
                       const QString &helpPage = QString(), const QPixmap &icon = QPixmap(),
                       bool modal = true, Qt::WindowFlags flags = Qt::WindowFlags());
    ~MNGetStringDlgImpl() override;

    // As typed: not trimmed, so a text of spaces counts as not empty.
    QString text() const;

public slots:
    QString helpPage() const override;

protected slots:
    void updateButtons();

private:
    std::unique_ptr<Ui::MNGetStringDlg> m_ui;
    bool m_allowEmpty;
    QString m_helpPage;
};
