/*
 * Makes the editors that item views open in their cells, reads them back, and ends an edit early
 * on a combo change or a wheel turn. Both early ends emit commitData before closeEditor, because
 * the view must take the value while the editor is still there. editorValue() is the counterpart
 * of the create functions and tells their widgets apart by type.
 */
#include "mndelegate.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLineEdit>
#include <QSpinBox>

MNDelegate::MNDelegate(QObject *parent) : QStyledItemDelegate(parent) { }

QComboBox *MNDelegate::createComboEditor(QWidget *parent) const
{
    auto *combo = new QComboBox(parent);
    // Connected before any entry exists, so adding the first one, which moves the index from -1 to
    // 0, already calls the slot.
    connect(combo, &QComboBox::currentIndexChanged, this, &MNDelegate::onComboChanged);
    return combo;
}

QLineEdit *MNDelegate::createLineEditor(QWidget *parent) const
{
    auto *edit = new QLineEdit(parent);
    edit->selectAll();
    return edit;
}

QSpinBox *MNDelegate::createSpinEditor(QWidget *parent) const
{
    auto *spin = new QSpinBox(parent);
    spin->selectAll();
    return spin;
}

QDoubleSpinBox *MNDelegate::createDoubleSpinEditor(QWidget *parent) const
{
    auto *spin = new QDoubleSpinBox(parent);
    spin->selectAll();
    return spin;
}

QVariant MNDelegate::editorValue(QWidget *editor)
{
    // With the second entry chosen, a fixed list gives 1 and an editable combo gives that entry's
    // text.
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->isEditable() ? QVariant(combo->currentText())
                                   : QVariant(combo->currentIndex());
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        return edit->text();
    if (auto *spin = qobject_cast<QSpinBox *>(editor))
        return spin->value();
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor))
        return spin->value();
    return QVariant();
}

void MNDelegate::onComboChanged()
{
    // Works only when called by a combo's signal. Typing in an editable combo leaves the index
    // alone and does not by itself lead here.
    auto *combo = qobject_cast<QComboBox *>(sender());
    if (!combo)
        return;
    // While the view fills a new editor it has not registered it yet, so
    // these find no editor and do nothing.
    emit commitData(combo);
    emit closeEditor(combo, QAbstractItemDelegate::NoHint);
}

// The view installs its delegate as event filter on the editors it opens, so a wheel turn arrives
// here before the editor sees it.
bool MNDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (event && event->type() == QEvent::Wheel) {
        if (auto *editor = qobject_cast<QWidget *>(watched)) {
            // The value shown before the turn; the turn itself changes nothing.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

void MNDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                      const QModelIndex &) const
{
    // The whole cell, the icon's place included.
    if (editor)
        editor->setGeometry(option.rect);
}
