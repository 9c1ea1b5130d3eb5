#include "mnstationerypropertieswidget.h"

#include "mnstationeryitems.h"
#include "mnstationerylabel.h"
#include "mnsignalblocker.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

MNStationeryPropertiesWidget::MNStationeryPropertiesWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("m_propertiesWidget"));
}

void MNStationeryPropertiesWidget::createPanels(MNStationeryLabel *designLabel)
{
    m_label = designLabel;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_hint = new QLabel(tr("Click a button above, then click on the design to place text or a "
                           "picture. Click an item to select it; drag it to move it."),
                        this);
    m_hint->setWordWrap(true);
    m_textEdit = new QPlainTextEdit(this);
    m_textEdit->setObjectName(QStringLiteral("m_textEdit"));
    m_textEdit->setPlaceholderText(tr("Text and substitution fields, e.g. {guest_display_name}"));
    m_textEdit->setMaximumHeight(80);
    m_textEdit->hide();
    layout->addWidget(m_hint);
    layout->addWidget(m_textEdit);
    connect(m_textEdit, &QPlainTextEdit::textChanged, this,
            &MNStationeryPropertiesWidget::textEdited);
    setMinimumHeight(m_hint->sizeHint().height());
}

void MNStationeryPropertiesWidget::showItem(MNStationeryDrawingItem *item)
{
    m_item = item;
    if (!m_textEdit)
        return;
    const bool text = item && item->type() == MNStationeryDrawingItem::Text;
    m_textEdit->setVisible(text);
    m_hint->setVisible(!text);
    if (text) {
        MNSignalBlocker blocker(m_textEdit);
        m_textEdit->setEnabled(true);
        m_textEdit->setPlainText(item->text());
    }
}

void MNStationeryPropertiesWidget::updateSubFields() { }

void MNStationeryPropertiesWidget::setUnits(int) { }

void MNStationeryPropertiesWidget::textEdited()
{
    if (m_label && m_item && m_item->type() == MNStationeryDrawingItem::Text
        && m_label->selectedItem() == m_item)
        m_label->setSelectedText(m_textEdit->toPlainText());
}
