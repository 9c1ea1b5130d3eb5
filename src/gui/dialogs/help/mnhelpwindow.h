// The help window: the pages of the compiled help collection with their
// contents and index beside them.
#pragma once

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

class QHelpEngine;
class QSplitter;
class QTabWidget;
class QToolButton;

// Shows pages of the help collection, and web addresses through the desktop.
class MNHelpBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    MNHelpBrowser(QHelpEngine *engine, QWidget *parent);

    QVariant loadResource(int type, const QUrl &name) override;

protected:
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override;

private:
    QHelpEngine *m_engine;
};

class MNHelpWindow : public QWidget
{
    Q_OBJECT
public:
    // Opens the collection read-only; isReady() tells whether it holds pages.
    explicit MNHelpWindow(const QString &collectionFile, QWidget *parent = nullptr);
    ~MNHelpWindow() override;

    bool isReady() const;
    QString collectionFile() const { return m_collectionFile; }
    // The page's address in the collection, with its "#anchor" kept; names
    // that differ only in case find the same page. Invalid when there is
    // no such page.
    QUrl topicUrl(const QString &topic) const;
    // Loads the page; false when the collection has no such page.
    bool openTopic(const QString &topic);
    // The page showing, as its file name with any anchor.
    QString currentTopic() const;

    // Makes the window a child window of owner (a modal dialog, which would
    // otherwise block it) until owner hides, then of home again; the window
    // keeps its place and size.
    void attachTo(QWidget *owner, QWidget *home);

    QHelpEngine *helpEngine() const { return m_engine; }
    MNHelpBrowser *browser() const { return m_browser; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void goHome();

    QString m_collectionFile;
    QHelpEngine *m_engine = nullptr;
    MNHelpBrowser *m_browser = nullptr;
    QSplitter *m_splitter = nullptr;
    QTabWidget *m_sideTabs = nullptr;
    bool m_ready = false;
    QStringList m_pageNames;
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_home;
};
