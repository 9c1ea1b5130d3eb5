/*
 * Joins a line edit and a button into one widget without gaps or margins. The line edit's text is
 * the only copy of the list: the dialog gets it split at the commas and, once accepted, its lines
 * are joined back into it. Typing and the dialog both end in textEdited.
 */
#include "mntextlistedit.h"

#include "mnaddlistdlgimpl.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

MNTextListEdit::MNTextListEdit(QWidget *parent, const QString &text)
    : QWidget(parent),
      m_layout(new QHBoxLayout(this)),
      m_lineEdit(new QLineEdit(text, this)),
      m_button(new QToolButton(this))
{
    // A list shows from its first value, not its last.
    m_lineEdit->setCursorPosition(0);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);

    m_lineEdit->setAttribute(Qt::WA_MacSmallSize);
    m_lineEdit->setToolTip(tr("A list of values, separated by commas."));
    // Lets the field grow to the full height it is given, where a line edit would keep its own.
    QSizePolicy policy = m_lineEdit->sizePolicy();
    policy.setVerticalPolicy(QSizePolicy::Expanding);
    m_lineEdit->setSizePolicy(policy);
    m_layout->addWidget(m_lineEdit);

    m_button->setText(QStringLiteral("..."));
    m_button->setAttribute(Qt::WA_MacSmallSize);
    m_button->setToolTip(tr("Click to edit the values."));
    policy = m_button->sizePolicy();
    policy.setVerticalPolicy(QSizePolicy::Expanding);
    m_button->setSizePolicy(policy);
    m_layout->addWidget(m_button);

    // QLineEdit::textEdited comes from typing and not from setText(), which keeps changes by
    // program silent.
    connect(m_lineEdit, &QLineEdit::textEdited, this, &MNTextListEdit::textEdited);
    connect(m_button, &QToolButton::clicked, this, &MNTextListEdit::onEditList);
}

MNTextListEdit::~MNTextListEdit() = default;

void MNTextListEdit::setText(const QString &text)
{
    m_lineEdit->setText(text);
    m_lineEdit->setCursorPosition(0);
}

QString MNTextListEdit::text() const
{
    return m_lineEdit->text();
}

void MNTextListEdit::setEditable(bool editable)
{
    m_lineEdit->setReadOnly(!editable);
    m_button->setVisible(editable);
}

void MNTextListEdit::onEditList()
{
    // Not trimmed: a space before an item belongs to it.
    const QStringList items = m_lineEdit->text().split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Empty parts are gone by now: "a,,b" opens as two lines and, accepted unchanged, returns as
    // "a,b". Cancelling leaves the double comma.
    MNAddListDlgImpl dialog(this, tr("List one item per line."), items);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString joined = dialog.lines().join(QLatin1Char(','));
    m_lineEdit->setText(joined);
    m_lineEdit->setCursorPosition(0);
    // Emitted by hand, as the setText() above does not trigger the connected signal.
    emit textEdited(joined);
}
