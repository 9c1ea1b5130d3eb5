// The scrolling chart's Title/Footer Text dialog: one line with its font,
// size, colour and style. It changes nothing in the plan; the caller reads
// text(), colour() and font() after an accepted exec().
#pragma once

#include "mndialog.h"

#include <QColor>
#include <QFont>

#include <memory>

namespace Ui {
class MNTitleFooterDlg;
}

class MNTitleFooterDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    MNTitleFooterDlgImpl(QWidget *parent, const QString &caption, const QString &text,
                         const QColor &colour, const QFont &font);
    ~MNTitleFooterDlgImpl() override;

    QString text() const;
    QColor colour() const;
    QFont font() const;
    Ui::MNTitleFooterDlg *form() const { return m_ui.get(); }

    QString helpPage() const override;

private:
    std::unique_ptr<Ui::MNTitleFooterDlg> m_ui;
};
