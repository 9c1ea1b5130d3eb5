// The "How Do I?" button of the main tool bar: common questions for the pane
// the user works in and the task step chosen, read from howdoi.txt beside the
// program.
#pragma once

#include <QAction>
#include <QMap>
#include <QPushButton>
#include <QStringList>

class MNMainWinImpl;
class MNView;
class QMenu;

struct MNHowDoIQuestion
{
    QString question;
    QString page;
    QStringList steps;
};

class MNHowDoIButton : public QPushButton
{
    Q_OBJECT
public:
    MNHowDoIButton(QWidget *parent, MNMainWinImpl *mainWindow);

    // Questions per pane key from the lines of howdoi.txt: five '^' fields
    // (panes, steps, platform, question, page); other lines are skipped.
    static QMap<QString, QList<MNHowDoIQuestion>> parseQuestions(const QStringList &lines);
    // The lines of a questions file, decoded as every text file is; none,
    // with the reason naming the line, when it cannot be read (problem set
    // only for a file that exists).
    static QStringList questionLines(const QString &path, QString *problem = nullptr);
    // Whether a line's platform field applies here: "all" everywhere, "win"
    // only on Windows (its pages describe Windows-only steps).
    static bool isPlatformUsed(const QString &platform);

    // The pane key of each view, and the questions read.
    QMap<MNView *, QString> paneOfView() const { return m_paneOfView; }
    void setQuestions(const QMap<QString, QList<MNHowDoIQuestion>> &questions)
    {
        m_questions = questions;
    }
    // The views whose questions a click offers: the active one, else every
    // visible pane's.
    QList<MNView *> chosenViews() const;
    void buildMenu(QMenu *menu, const QList<MNView *> &views);

public slots:
    void onClick();

private:
    void init();

    MNMainWinImpl *m_mainWindow;
    QMap<MNView *, QString> m_paneOfView;
    QMap<QString, QList<MNHowDoIQuestion>> m_questions;
};

class MNHowDoIAction : public QAction
{
    Q_OBJECT
public:
    MNHowDoIAction(QObject *parent, const QString &text, const QString &page);
    QString page() const { return m_page; }

public slots:
    void onSelect();

private:
    QString m_page;
};
