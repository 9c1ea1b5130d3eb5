// The base of every list and grid delegate: the editor factory, and the rule
// that a combo box commits as soon as its entry changes and a turn of the
// mouse wheel over an editor commits what it shows and ends the edit.
#pragma once

#include <QStyledItemDelegate>
#include <QVariant>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

class MNDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit MNDelegate(QObject *parent = nullptr);

    QComboBox *createComboEditor(QWidget *parent) const;
    QLineEdit *createLineEditor(QWidget *parent) const;
    QSpinBox *createSpinEditor(QWidget *parent) const;
    QDoubleSpinBox *createDoubleSpinEditor(QWidget *parent) const;
    // An editable combo's text, another combo's index, a line edit's text, a
    // spin box's value; invalid for anything else.
    static QVariant editorValue(QWidget *editor);

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

protected slots:
    void onComboChanged();
};
