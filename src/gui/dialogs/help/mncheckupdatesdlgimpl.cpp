#include "mncheckupdatesdlgimpl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

MNCheckUpdatesDlgImpl::MNCheckUpdatesDlgImpl(QWidget *parent)
    // A tool window above its main window only: the check waits in the
    // background, and the messages and dialogs of other commands must not
    // open under it.
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("MNCheckUpdatesDlg"));
    resize(348, 58);
    setWindowTitle(tr("Checking for Updates[*]"));
    auto *outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("hboxLayout"));
    auto *inner = new QHBoxLayout;
    inner->setObjectName(QStringLiteral("hboxLayout1"));
    outer->addLayout(inner);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("m_icon"));
    m_icon->setPixmap(QPixmap(QStringLiteral(":/pngs/web_download_32.png")));
    m_icon->setAlignment(Qt::AlignCenter);
    m_label = new QLabel(tr("Checking online for Mensaro updates"), this);
    m_label->setObjectName(QStringLiteral("m_label"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHorizontalStretch(1);
    m_label->setSizePolicy(policy);
    m_label->setAlignment(Qt::AlignCenter);
    inner->addWidget(m_icon);
    inner->addWidget(m_label);
}
