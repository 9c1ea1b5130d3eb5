/*
 * Builds a checkable button for each custom field of a colourable type and reports the chosen
 * field through showCustomType. setFields() notes in m_buttons which field each button stands for,
 * and later lookups go through that map. An index is a place in the whole field list, counting
 * fields that have no button. No exclusive group is used: onButtonClicked() releases the other
 * buttons itself, which also lets the user release the last one.
 */
#include "mncustomvizbuttonswidget.h"

#include "mnguestproperty.h"
#include "mnsignalblocker.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>

namespace {

const int kButtonsPerRow = 5;

bool colourable(int type)
{
    return type == MNGuestProperty::YesNo || type == MNGuestProperty::Selection
            || type == MNGuestProperty::Tags;
}

} // namespace

MNCustomVizButtonsWidget::MNCustomVizButtonsWidget(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void MNCustomVizButtonsWidget::setFields(const QList<MNCustomGuestField> &fields,
                                         QWidget *tabPredecessor)
{
    MNUpdatesDisabler noUpdates(this);
    // A widget accepts a new layout only once the old one is gone. The buttons are children of the
    // widget, not of the layout, so they survive this and can still be asked for their state.
    delete layout();

    // The choice stays with its field, not with the button's place: fields
    // added, deleted or moved before it would hand it to another field.
    quint64 downField = 0;
    const QList<QPushButton *> old = findChildren<QPushButton *>(Qt::FindDirectChildrenOnly);
    for (QPushButton *button : old) {
        // After setCheckedStates() several may be down; the last one found wins, so one choice at
        // most is carried over.
        if (button->isChecked())
            downField = m_buttons.value(button).identity;
    }
    // The map holds bare pointers to these buttons, so it has to be emptied along with them.
    qDeleteAll(old);
    m_buttons.clear();
    m_fieldCount = fields.size();

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Equal stretch on both sides keeps the grid centred.
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    row->addLayout(grid);
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    QWidget *previous = tabPredecessor;
    int k = 0;
    for (int j = 0; j < fields.size(); ++j) {
        if (!colourable(fields.at(j).type()))
            continue;
        auto *button = new QPushButton(fields.at(j).name(), this);
        button->setCheckable(true);
        button->setToolTip(
                tr("Show custom fields in different colours.<br>Change the colours by clicking "
                   "the 'Vizualization' button in the 'Fonts and colours' window."));
        // j is the field's place and k the button's. With a text field first and a Tags field
        // second, the Tags button stores index 1 but sits in column 0; the eighth button (k = 7)
        // lands in row 1, column 2.
        m_buttons.insert(button, ButtonField { j, fields.at(j).identity() });
        connect(button, &QPushButton::clicked, this, &MNCustomVizButtonsWidget::onButtonClicked);
        grid->addWidget(button, k / kButtonsPerRow, k % kButtonsPerRow);
        if (previous)
            setTabOrder(previous, button);
        previous = button;
        // setChecked() does not emit clicked, so the choice must be announced here. If the field
        // has gone or is no longer colourable, nothing is emitted, not even -1.
        if (downField != 0 && fields.at(j).identity() == downField) {
            button->setChecked(true);
            emit showCustomType(j);
        }
        ++k;
    }
    setVisible(k > 0);
}

bool MNCustomVizButtonsWidget::anyChecked() const
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        if (it.key()->isChecked())
            return true;
    }
    return false;
}

int MNCustomVizButtonsWidget::checkedIndex() const
{
    // The map is ordered by button address, not by field, so the first button found down need not
    // be the lowest: with fields 3 and 1 down, either may come first and the result is 1.
    int lowest = -1;
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        const int index = it.value().index;
        if (it.key()->isChecked() && index >= 0 && index < m_fieldCount
            && (lowest < 0 || index < lowest))
            lowest = index;
    }
    return lowest;
}

QList<bool> MNCustomVizButtonsWidget::checkedStates() const
{
    // Fields without a button keep false, so the list always lines up with the fields.
    QList<bool> states(m_fieldCount, false);
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        const int index = it.value().index;
        if (index >= 0 && index < m_fieldCount)
            states[index] = it.key()->isChecked();
    }
    return states;
}

void MNCustomVizButtonsWidget::setCheckedStates(const QList<bool> &states)
{
    // States for fields without a button are skipped, and buttons beyond the end of a shorter list
    // keep their state.
    for (int i = 0; i < states.size(); ++i) {
        if (QAbstractButton *button = buttonForField(i)) {
            MNSignalBlocker quiet(button);
            button->setChecked(states.at(i));
        }
    }
}

void MNCustomVizButtonsWidget::uncheckAll()
{
    bool anyDown = false;
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        if (it.key()->isChecked()) {
            anyDown = true;
            it.key()->setChecked(false);
        }
    }
    // Sent once, after every button is up, so a receiver that asks checkedIndex() already gets -1.
    if (anyDown)
        emit showCustomType(-1);
}

QAbstractButton *MNCustomVizButtonsWidget::buttonForField(int fieldIndex) const
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        if (it.value().index == fieldIndex)
            return it.key();
    }
    return nullptr;
}

// checked is the state after the click, so false means the user released the button. The pressed
// button is known only through sender(); a direct call with true finds none and does nothing.
void MNCustomVizButtonsWidget::onButtonClicked(bool checked)
{
    if (!checked) {
        emit showCustomType(-1);
        return;
    }
    auto *button = qobject_cast<QAbstractButton *>(sender());
    const auto it = m_buttons.constFind(button);
    if (it == m_buttons.cend())
        return;
    // Releasing the others by setChecked() emits no clicked, so this slot is not entered again and
    // receivers hear only of the new choice.
    for (auto other = m_buttons.cbegin(); other != m_buttons.cend(); ++other) {
        if (other.key() != button && other.key()->isChecked())
            other.key()->setChecked(false);
    }
    emit showCustomType(it.value().index);
}
