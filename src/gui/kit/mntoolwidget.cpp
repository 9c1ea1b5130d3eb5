/*
 * Gives a tool window its two closing shortcuts, looks up its help topic through a virtual call,
 * and creates a style helper on request.
 */
#include "mntoolwidget.h"

#include "mndialog.h"
#include "mnmessages.h"
#include "mnshellservices.h"

#include <QKeySequence>

MNToolWidget::MNToolWidget(QWidget *parent)
    : QWidget(parent,
              Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
{
    addShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_W), this, &QWidget::close);
    addShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_F4), this, &QWidget::close);
}

MNToolWidget::~MNToolWidget() = default;

QString MNToolWidget::helpTopic() const
{
    return QString();
}

void MNToolWidget::help()
{
    const QString topic = helpTopic();
    if (!topic.isEmpty())
        showHelpTopic(topic);
}

void MNToolWidget::setupWidget(bool useStyleHelper)
{
    // Repeated calls keep the first helper, and passing false neither creates nor removes one.
    if (useStyleHelper && !m_styleHelper)
        m_styleHelper = new MNStyleHelper(this);
}
