// Asks the user to choose one entry of a list of texts, such as a worksheet.
// The caller reads selectedText() after an accepted exec().
#pragma once

#include "mndialog.h"

#include <QPixmap>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class MNGetListSelectionDlg;
}

class MNGetListSelectionDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // The items keep their order; an empty label is hidden, as is the Help
    // button without a help page.
    MNGetListSelectionDlgImpl(QWidget *parent, const QString &caption, const QString &label,
                              const QStringList &items, const QString &helpPage = QString(),
                              const QPixmap &icon = QPixmap(), bool modal = true,
                              Qt::WindowFlags flags = Qt::WindowFlags());
    ~MNGetListSelectionDlgImpl() override;

    // The current item's text; empty when there is none, which callers take
    // as no choice.
    QString selectedText() const;

public slots:
    QString helpPage() const override;

private:
    std::unique_ptr<Ui::MNGetListSelectionDlg> m_ui;
    QString m_helpPage;
};
