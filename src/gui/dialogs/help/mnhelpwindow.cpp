/*
 * Shows the pages of a compiled Qt help collection in a window of its own, with the contents tree
 * and the index beside the page. The constructor opens the collection and lists its page names,
 * and that list decides whether the window is ready and which topics it can find. A topic name
 * becomes a qthelp address in topicUrl(), openTopic() hands that to the browser, and the browser
 * fetches the bytes from the help engine. Web and mail links leave through openUrl() instead.
 * attachTo() and eventFilter() together move the window between a dialog and its home window.
 */
#include "mnhelpwindow.h"

#include "mnweblinks.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QIcon>
#include <QKeySequence>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Used both to list the collection's pages and to build their addresses, so it must equal the
// namespace the collection was compiled with, or no page is found.
const char kHelpNamespace[] = "app.mensaro.help";
const char kHelpFolder[] = "doc";
const char kHelpHomePage[] = "Introduction.htm";

} // namespace

MNHelpBrowser::MNHelpBrowser(QHelpEngine *engine, QWidget *parent)
    : QTextBrowser(parent), m_engine(engine)
{
    // With external links off, a clicked web link comes to doSetSource() like every other link,
    // and the choice between page and desktop is made there.
    setOpenLinks(true);
    setOpenExternalLinks(false);
}

QVariant MNHelpBrowser::loadResource(int type, const QUrl &name)
{
    // Images and style sheets named by a page come through here too, so they are also read from
    // the collection.
    if (name.scheme() == QLatin1String("qthelp"))
        return m_engine->fileData(name);
    return QTextBrowser::loadResource(type, name);
}

void MNHelpBrowser::doSetSource(const QUrl &name, QTextDocument::ResourceType type)
{
    // Links out of the help go to the browser; the page stays.
    if (name.scheme() == QLatin1String("http") || name.scheme() == QLatin1String("https")
        || name.scheme() == QLatin1String("mailto")) {
        // Returning without the base call leaves the source and the back and forward history as
        // they were.
        openUrl(name.toString());
        return;
    }
    QTextBrowser::doSetSource(name, type);
}

MNHelpWindow::MNHelpWindow(const QString &collectionFile, QWidget *parent)
    : QWidget(parent, Qt::Window), m_collectionFile(collectionFile)
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(tr("Mensaro Help"));
    // Closing only hides the window, so the page and its history are still there when it is shown
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Help left open must not keep the program running once the main window
    // has closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_engine = new QHelpEngine(collectionFile, this);
    // The collection lies beside the program, which may not write there.
    m_engine->setReadOnly(true);
    m_ready = m_engine->setupData();
    if (m_ready) {
        // Only files ending in htm count as topics; topicUrl() searches these bare file names.
        const QList<QUrl> files = m_engine->files(QLatin1String(kHelpNamespace), QString(),
                                                  QStringLiteral("htm"));
        for (const QUrl &file : files)
            m_pageNames.append(file.fileName());
        // A collection that opens but lists no page counts as not ready.
        m_ready = !m_pageNames.isEmpty();
    }

    m_browser = new MNHelpBrowser(m_engine, this);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));

    m_sideTabs = new QTabWidget(this);
    m_sideTabs->setObjectName(QStringLiteral("helpSideTabs"));
    QHelpContentWidget *contents = m_engine->contentWidget();
    QHelpIndexWidget *index = m_engine->indexWidget();
    m_sideTabs->addTab(contents, tr("Contents"));
    m_sideTabs->addTab(index, tr("Index"));
    connect(contents, &QHelpContentWidget::linkActivated, m_browser,
            [this](const QUrl &url) { m_browser->setSource(url); });
    connect(index, &QHelpIndexWidget::documentActivated, m_browser,
            [this](const QHelpLink &link, const QString &) { m_browser->setSource(link.url); });
    // The tree can be expanded only once its model has been filled, which the engine reports by
    // this signal. Depth 0 opens the top-level entries.
    connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, contents,
            [contents] { contents->expandToDepth(0); });

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("helpToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction *back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), tr("Back"));
    QAction *forward =
            bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), tr("Forward"));
    QAction *home = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), tr("Home"));
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    // There is no history yet; from here on the browser's two availability signals switch these
    // actions.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(home, &QAction::triggered, this, &MNHelpWindow::goHome);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // Keeps the contents tree on the page showing, however it was reached. Setting the current
    // entry does not activate it, so this does not load the page again.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this, contents](const QUrl &url) {
        const QModelIndex at = contents->indexOf(url);
        if (at.isValid())
            contents->setCurrentIndex(at);
    });

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->addWidget(m_sideTabs);
    m_splitter->addWidget(m_browser);
    // The side tabs keep a stretch of 0, so extra width goes to the page. The two sizes add up to
    // the 1020 the window is given below.
    m_splitter->setStretchFactor(1, 3);
    m_splitter->setSizes({ 260, 760 });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_splitter);

    auto *close = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    auto *closeEscape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeEscape, &QShortcut::activated, this, &QWidget::close);
    resize(1020, 700);
}

MNHelpWindow::~MNHelpWindow() = default;

bool MNHelpWindow::isReady() const
{
    return m_ready;
}

// Splits the topic at its first "#", finds the page in the list and builds the address from the
// spelling stored there. For "introduction.htm#top" the hash is at 16, the page matches
// "Introduction.htm", and the path becomes /doc/Introduction.htm with the fragment "top".
QUrl MNHelpWindow::topicUrl(const QString &topic) const
{
    if (!m_ready)
        return QUrl();
    const int hash = topic.indexOf(QLatin1Char('#'));
    const QString page = hash < 0 ? topic : topic.left(hash);
    QString name;
    for (const QString &candidate : m_pageNames) {
        // An exact match ends the search and replaces a looser one found earlier; otherwise the
        // first name that differs only in case is used.
        if (candidate == page) {
            name = candidate;
            break;
        }
        if (name.isEmpty() && candidate.compare(page, Qt::CaseInsensitive) == 0)
            name = candidate;
    }
    if (name.isEmpty())
        return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("qthelp"));
    url.setHost(QLatin1String(kHelpNamespace));
    url.setPath(QStringLiteral("/%1/%2").arg(QLatin1String(kHelpFolder), name));
    // A topic that ends in a bare "#" gets no fragment.
    if (hash >= 0 && hash + 1 < topic.size())
        url.setFragment(topic.mid(hash + 1));
    return url;
}

bool MNHelpWindow::openTopic(const QString &topic)
{
    const QUrl url = topicUrl(topic);
    // The page is read once before it is shown, so an empty page counts as missing and the browser
    // stays where it was.
    if (!url.isValid() || m_engine->fileData(url).isEmpty())
        return false;
    m_browser->setSource(url);
    return true;
}

QString MNHelpWindow::currentTopic() const
{
    const QUrl url = m_browser->source();
    if (url.isEmpty())
        return QString();
    // The folder is dropped, so the result has the form openTopic() takes.
    QString topic = url.fileName();
    if (url.hasFragment())
        topic += QLatin1Char('#') + url.fragment();
    return topic;
}

void MNHelpWindow::goHome()
{
    openTopic(QLatin1String(kHelpHomePage));
}

void MNHelpWindow::attachTo(QWidget *owner, QWidget *home)
{
    // Stored before the early return, so home is updated even when the parent stays the same.
    m_home = home;
    if (!owner || owner == parentWidget())
        return;
    if (m_owner && m_owner != home)
        m_owner->removeEventFilter(this);
    // Giving a widget a new parent hides it and may move it, so place and visibility are read
    // first and restored afterwards.
    const QRect place = geometry();
    const bool shown = isVisible();
    setParent(owner, Qt::Window);
    setGeometry(place);
    m_owner = owner;
    // Only a temporary owner is watched; the home window hiding must not move the help.
    if (owner != home)
        owner->installEventFilter(this);
    if (shown)
        show();
}

// Acts when the watched owner hides, then passes the event on. Both pointers are QPointers, so an
// owner or home already deleted reads as null and fails the test.
bool MNHelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The dialog goes away: help stays open over the main window.
    if (watched == m_owner && m_owner != m_home && event->type() == QEvent::Hide && m_home)
        attachTo(m_home, m_home);
    return QWidget::eventFilter(watched, event);
}
