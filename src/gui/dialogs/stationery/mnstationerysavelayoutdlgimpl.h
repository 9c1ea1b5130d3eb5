// The Save Stationery Layout dialog: name, manufacturer and type under which
// a layout joins the user's library. OK stays off while a text is empty or
// holds what a library line cannot ("^", line breaks).
#pragma once

#include "mndialog.h"

class QComboBox;
class QDialogButtonBox;
class QLineEdit;

class MNStationerySaveLayoutDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    MNStationerySaveLayoutDlgImpl(QWidget *parent, const QString &name,
                                  const QString &manufacturer, const QString &type,
                                  const QStringList &manufacturers, const QStringList &types);
    ~MNStationerySaveLayoutDlgImpl() override;

    // As typed, not trimmed.
    QString name() const;
    QString manufacturer() const;
    QString type() const;

    QString helpPage() const override;

public slots:
    void updateButtons();

private:
    QLineEdit *m_nameEdit;
    QComboBox *m_manufacturerCombo;
    QComboBox *m_typeCombo;
    QDialogButtonBox *m_buttonBox;
};
