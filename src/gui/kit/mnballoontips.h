// Getting-started tips: small yellow balloons pointing at the widget they are
// about. Each key is shown at most once per user, one tip at a time, only
// while tool tips are switched on and after the tip named as its
// prerequisite.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

class QMouseEvent;
class QPaintEvent;
class QTimerEvent;

class MNBalloonTip : public QWidget
{
    Q_OBJECT
public:
    MNBalloonTip(QWidget *widget, const QString &title, const QString &text);
    ~MNBalloonTip() override;

    // Replaces any showing tip by one at the widget, without the show-once
    // rules. msecs < 0 means 10000, 0 no closing by itself; pos (0,0) the
    // widget's centre. False, with no tip left, when pos lies on no screen.
    static bool showBalloon(QWidget *widget, const QString &title, const QString &text,
                            int msecs = -1, bool showArrow = true, QPoint pos = QPoint());
    static void hideBalloon();
    static bool isBalloonVisible();
    // The tip that is showing; null when none is.
    static MNBalloonTip *currentBalloon();

    // Shapes, places and shows the tip with its pointer's end at pos; false
    // when pos lies on no screen.
    bool balloon(const QPoint &pos, int msecs, bool showArrow);

    QString title() const { return m_title; }
    QString text() const { return m_text; }
    // Whether the pointer is drawn on the top edge (box below the anchor).
    bool pointsUp() const { return m_pointsUp; }

public slots:
    void onCheckParentVis();

protected:
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint widgetPosition() const;
    void forwardMouseEvent(QMouseEvent *event);

    QPixmap m_pixmap;
    int m_closeTimerId = -1;
    QPoint m_lastWidgetPosition;
    QString m_title;
    QString m_text;
    bool m_pointsUp = true;
    // The widget under the pointer that a press on the tip was meant for.
    QPointer<QWidget> m_pressTarget;
};

// Whether the tip was shown already; with record it also counts as shown
// from now on.
bool isBalloonTipDone(const QString &key, bool record = false);
// Records the tip as shown (the user has done what it would teach); returns
// whether it had been before.
bool markBalloonTipDone(const QString &key);
// Shows the tip unless one is showing, its prerequisite was not shown, a
// modal window covers the widget, the widget cannot be seen or used, tool
// tips are off or the key was shown already. The key is recorded only once
// the tip is on screen, so a tip that could not show is asked again later.
void showBalloonTip(QWidget *widget, const QString &key, const QString &title, const QString &text,
                    const QString &prerequisiteKey = QString(), int msecs = 10000,
                    bool showArrow = true, QPoint pos = QPoint());
// Hides the tip that is showing, if any.
void hideBalloonTip();
