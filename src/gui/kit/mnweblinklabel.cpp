#include "mnweblinklabel.h"

#include "mnshellservices.h"
#include "mnweblinks.h"

#include <QEvent>
#include <QLabel>
#include <QTextDocumentFragment>

MNShowWebPage::MNShowWebPage(QObject *watched, const QString &target)
    : QObject(watched), m_watched(watched), m_target(target)
{
}

bool MNShowWebPage::eventFilter(QObject *object, QEvent *event)
{
    if (object != m_watched)
        return QObject::eventFilter(object, event);
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    openLinkTarget(m_target);
    return true;
}

bool openLinkTarget(const QString &target)
{
    return isWebAddress(target) ? openUrl(target) : showHelpTopic(target);
}

void makeWebLinkLabel(QLabel *label, const QString &target)
{
    label->setCursor(Qt::PointingHandCursor);
    // Forms give some captions as an anchor already; the caption is its text.
    QString caption = label->text();
    if (Qt::mightBeRichText(caption))
        caption = QTextDocumentFragment::fromHtml(caption).toPlainText();
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setText(QStringLiteral("<html><body><p><span style=\"text-decoration: underline; "
                                  "color:#0000ff;\">%1</span></p></body></html>")
                           .arg(caption.toHtmlEscaped()));
    label->installEventFilter(new MNShowWebPage(label, target));
    if (!isWebAddress(target))
        label->setVisible(isHelpAvailable());
}
