// Show Guest Details: which guest properties the check-in window lists. The
// plan keeps the names of the unchecked ones.
#pragma once

#include "mndialog.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>

class MNDocument;
class QCheckBox;

namespace Ui {
class MNCheckInDetailsDlg;
}

class MNCheckInDetailsDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    MNCheckInDetailsDlgImpl(QWidget *parent, MNDocument *document);
    ~MNCheckInDetailsDlgImpl() override;

    // The names of the unchecked boxes, in box order.
    QStringList hiddenFields() const;
    const QList<QCheckBox *> &checkBoxes() const { return m_checkBoxes; }
    Ui::MNCheckInDetailsDlg *form() const { return m_ui.get(); }

    QString helpPage() const override;

public slots:
    void selectAll();
    void unselectAll();
    void invertSelection();

private:
    void addCustomFieldCheckBoxes();
    void applyHiddenFields(const QStringList &hidden);
    void registerBox(QCheckBox *box, const QString &name);
    template<typename F>
    void setAll(F state);

    MNDocument *m_document;
    std::unique_ptr<Ui::MNCheckInDetailsDlg> m_ui;
    QList<QCheckBox *> m_checkBoxes;
    QList<QCheckBox *> m_customCheckBoxes;
    QHash<QCheckBox *, QString> m_names;
};
