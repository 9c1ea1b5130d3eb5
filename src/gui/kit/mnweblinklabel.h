// Link labels: a label that reads as a web link and, when pressed, opens a
// help topic or, for a target holding "://", a web page.
#pragma once

#include <QObject>
#include <QString>

class QEvent;
class QLabel;

// Watches one object; a press of any mouse button on it opens the target and
// is consumed. Owned by the watched object.
class MNShowWebPage : public QObject
{
public:
    MNShowWebPage(QObject *watched, const QString &target);

    QString target() const { return m_target; }

    bool eventFilter(QObject *object, QEvent *event) override;

private:
    QObject *m_watched;
    QString m_target;
};

// Gives the label (its caption already set) a pointing hand and an underlined
// blue caption, and opens the target when it is pressed. A label leading to
// a help topic stays hidden while help cannot be shown.
void makeWebLinkLabel(QLabel *label, const QString &target);
// Opens the target: a web page through the desktop, else a help topic.
bool openLinkTarget(const QString &target);
