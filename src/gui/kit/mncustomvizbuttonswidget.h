// The strip of toggle buttons in the picture panes' filter bars that colours
// the seats by one custom field: one button per field whose values colours
// can tell apart, at most one down, and the down one can be released again.
#pragma once

#include <QList>
#include <QMap>
#include <QWidget>

class MNCustomGuestField;
class QAbstractButton;

class MNCustomVizButtonsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MNCustomVizButtonsWidget(QWidget *parent = nullptr);

    // Rebuilds the buttons, five to a row; the first follows tabPredecessor
    // in the tab order. The button of the field whose button was down is
    // pressed again and its field announced, wherever the field stands now;
    // none is when that field is gone.
    void setFields(const QList<MNCustomGuestField> &fields, QWidget *tabPredecessor);
    bool anyChecked() const;
    // The lowest field index whose button is down; -1 for none.
    int checkedIndex() const;
    // One flag per field of the last rebuild.
    QList<bool> checkedStates() const;
    // For restoring a plan's choice: emits nothing and lets several stay down.
    void setCheckedStates(const QList<bool> &states);
    // Emits showCustomType(-1) when a button was down.
    void uncheckAll();
    QAbstractButton *buttonForField(int fieldIndex) const;
    int fieldCount() const { return m_fieldCount; }

signals:
    // The field chosen for colouring, or -1 for none.
    void showCustomType(int fieldIndex);

public slots:
    void onButtonClicked(bool checked);

private:
    struct ButtonField
    {
        int index = -1;
        // Which field it is, whatever its place after an edit of the fields.
        quint64 identity = 0;
    };
    QMap<QAbstractButton *, ButtonField> m_buttons;
    int m_fieldCount = 0;
};

// The name the floor plan's bar knows the strip by.
using MNCustomVisualizationButtons = MNCustomVizButtonsWidget;
