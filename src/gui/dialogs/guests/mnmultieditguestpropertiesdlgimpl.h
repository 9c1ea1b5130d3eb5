// The "Edit Guest Property" dialog: one property of many guests edited at
// once, starting from the value they share or "<<varies>>" when they differ.
#pragma once

#include "mndialog.h"

#include <QList>

class MNDocument;
class MNGuest;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

class MNMultiEditGuestPropertiesDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    MNMultiEditGuestPropertiesDlgImpl(QWidget *parent, MNDocument *document,
                                      const QList<MNGuest *> &guests, int propertyId);
    ~MNMultiEditGuestPropertiesDlgImpl() override;

    QString helpPage() const override;

    QLabel *m_guestsLabel;
    QLabel *m_propertyLabel;
    QComboBox *m_comboBox;
    QLineEdit *m_lineEdit;
    QCheckBox *m_checkBox;
    QPlainTextEdit *m_textEdit;
    QSpinBox *m_intSpinBox;
    QDoubleSpinBox *m_doubleSpinBox;
    QDialogButtonBox *m_buttonBox;

public slots:
    void accept() override;
    void onVariesIntSpinBoxValueChanged();
    void onVariesDoubleSpinBoxValueChanged();

private:
    void setUpEditor();
    void setUpEditableCombo(const QStringList &choices);
    // The value the shown editor holds; the marker while it shows "<<varies>>".
    QVariant editorValue() const;

    MNDocument *m_document;
    QList<MNGuest *> m_guests;
    int m_propertyId;
    int m_type = 6;
    QString m_mostCommon;
    bool m_varies = false;
    QStringList m_heldTexts;
    int m_variesInt = 0;
    double m_variesDouble = 0;
};
