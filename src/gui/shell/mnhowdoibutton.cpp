/*
 * Offers help questions that fit the pane in use and the task steps checked. The constructor gives
 * each pane's view a key and reads the questions file once into lists under those same keys. A
 * click picks the views, gathers their questions into a temporary menu, and the chosen entry opens
 * its help topic or web page. The main window's panes must exist before the button is made,
 * because their views are looked up at that point.
 */
#include "mnhowdoibutton.h"

#include "mnappinfo.h"
#include "mnballoontips.h"
#include "mnfiles.h"
#include "mncursors.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mntextfileencoding.h"
#include "mnview.h"
#include "mnweblinks.h"
#include "ui_mnmainwin.h"

#include <QDebug>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>

MNHowDoIButton::MNHowDoIButton(QWidget *parent, MNMainWinImpl *mainWindow)
    : QPushButton(parent), m_mainWindow(mainWindow)
{
    init();
}

void MNHowDoIButton::init()
{
    setObjectName(QStringLiteral("m_howDoIButton"));
    // Taken before the text and icon are set, so neither of them can raise the height limit.
    setMaximumHeight(sizeHint().height());
    setText(tr("How Do I?"));
    setIcon(QIcon(QStringLiteral(":/pngs/windows_reveal.png")));
    setToolTip(tr("Click to show common questions (context-sensitive)."));

    MNLeftTab *left = m_mainWindow->getLeftPane();
    MNTopTab *top = m_mainWindow->getTopPane();
    MNBottomTab *bottom = m_mainWindow->getBottomPane();
    // Keys are matched exactly and parseQuestions lower-cases the pane names it reads, so a key
    // added here must be lower case or its questions will not be found.
    const QList<QPair<MNView *, QString>> views = {
        { left->getGuestsPane()->pageView(), QStringLiteral("guests") },
        { left->getGroupsPane()->pageView(), QStringLiteral("groups") },
        { bottom->getAffinityPane()->pageView(), QStringLiteral("proximity") },
        { top->getFloorPlanPane()->pageView(), QStringLiteral("floorplan") },
        { top->getKorvelPane()->pageView(), QStringLiteral("korvel") },
        { top->getSchematicPane()->pageView(), QStringLiteral("schematic") },
        { top->getGuestChartPane()->pageView(), QStringLiteral("guestchart") },
        { top->getTableChartPane()->pageView(), QStringLiteral("tablechart") },
        { top->getVduChartPane()->pageView(), QStringLiteral("vduchart") },
        { top->getStationeryPane()->pageView(), QStringLiteral("stationery") },
        { top->getStatsPane()->pageView(), QStringLiteral("stats") },
        { top->getDashboardPane()->pageView(), QStringLiteral("dashboard") },
    };
    for (const auto &entry : views) {
        // A page without a view gets no entry, which keeps a null key out of the map.
        if (entry.first)
            m_paneOfView.insert(entry.first, entry.second);
    }

    // A missing file is no fault; one that cannot be read goes to the log.
    QString problem;
    m_questions = parseQuestions(
            questionLines(programDir().filePath(QStringLiteral("howdoi.txt")), &problem));
    if (!problem.isEmpty())
        qWarning().noquote() << problem;
    connect(this, &QPushButton::clicked, this, &MNHowDoIButton::onClick);
}

// An absent file and an unreadable one both give an empty list; only the problem text tells them
// apart. The caller's string is written on failure only, so it should start out empty.
QStringList MNHowDoIButton::questionLines(const QString &path, QString *problem)
{
    if (!QFileInfo::exists(path))
        return QStringList();
    QByteArray bytes;
    QString why;
    if (!readRegularFile(path, &bytes, &why)) {
        if (problem)
            *problem = why;
        return QStringList();
    }
    const MNDecodedTextFile decoded = decodeTextFile(bytes, QByteArrayLiteral("UTF-8"));
    if (!decoded.problem.isEmpty()) {
        if (problem)
            *problem = tr("Unable to read '%1'. %2").arg(path, decoded.problem);
        return QStringList();
    }
    QStringList lines = decoded.text.split(QLatin1Char('\n'));
    // Splitting at the line feed leaves a carriage return on lines with Windows endings. One is
    // removed from each, so "a\r\nb" gives "a" and "b".
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

// Compares exactly, so the caller has to lower-case the platform first, as parseQuestions does.
bool MNHowDoIButton::isPlatformUsed(const QString &platform)
{
#ifdef Q_OS_WIN
    return platform == QLatin1String("all") || platform == QLatin1String("win");
#else
    return platform == QLatin1String("all");
#endif
}

// As an example, "Guests, groups^1,3^ALL^Add a guest?^add.htm" puts one record with steps "1" and
// "3" under both "guests" and "groups". Lists keep the order of the file.
QMap<QString, QList<MNHowDoIQuestion>> MNHowDoIButton::parseQuestions(const QStringList &lines)
{
    QMap<QString, QList<MNHowDoIQuestion>> questions;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('^'));
        // Empty fields count, but a '^' inside a question makes a sixth field and the whole line
        // is skipped. A line with an empty steps field passes here, yet is not offered, since no
        // step has an empty number.
        if (fields.size() != 5)
            continue;
        const QStringList panes = fields.at(0).trimmed().split(QLatin1Char(','));
        // Step items keep their blanks: "3, 4" offers step 3 only.
        const QStringList steps = fields.at(1).trimmed().toLower().split(QLatin1Char(','));
        const QString platform = fields.at(2).trimmed().toLower();
        const MNHowDoIQuestion record { fields.at(3).trimmed(), fields.at(4).trimmed(), steps };
        if (!isPlatformUsed(platform) || record.question.isEmpty() || record.page.isEmpty())
            continue;
        // A pane named twice on a line gets the record twice; buildMenu drops the repeat by its
        // question text.
        for (const QString &pane : panes) {
            const QString key = pane.trimmed().toLower();
            if (!key.isEmpty())
                questions[key].append(record);
        }
    }
    return questions;
}

// An active view is returned alone, even when it has no questions. Otherwise the order of the list
// below carries through to the menu, where it settles ties between equal questions.
QList<MNView *> MNHowDoIButton::chosenViews() const
{
    if (MNView *active = m_mainWindow->getActiveView())
        return { active };
    MNLeftTab *left = m_mainWindow->getLeftPane();
    MNTopTab *top = m_mainWindow->getTopPane();
    MNBottomTab *bottom = m_mainWindow->getBottomPane();
    const QList<MNView *> order = {
        left->getGuestsPane()->pageView(),     left->getGroupsPane()->pageView(),     top->getFloorPlanPane()->pageView(),
        top->getKorvelPane()->pageView(),      top->getSchematicPane()->pageView(),   top->getGuestChartPane()->pageView(),
        top->getTableChartPane()->pageView(),  top->getStationeryPane()->pageView(),  top->getStatsPane()->pageView(),
        top->getDashboardPane()->pageView(),   bottom->getAffinityPane()->pageView(),
    };
    QList<MNView *> views;
    for (MNView *view : order) {
        const QWidget *widget = viewWidget(view);
        // Visibility is judged relative to the main window, so a page behind another tab is left
        // out, while a hidden main window alone does not exclude its pages.
        if (widget && widget->isVisibleTo(m_mainWindow))
            views << view;
    }
    return views;
}

void MNHowDoIButton::buildMenu(QMenu *menu, const QList<MNView *> &views)
{
    QList<MNHowDoIQuestion> records;
    for (MNView *view : views) {
        // A view without a pane key adds nothing; the menu is still built for the others.
        const auto pane = m_paneOfView.constFind(view);
        if (pane != m_paneOfView.constEnd())
            records += m_questions.value(*pane);
    }
    // Sorting ignores case. It must be stable, so that records with the same question stay in the
    // order of the views and the first one offered supplies the page.
    std::stable_sort(records.begin(), records.end(),
                     [](const MNHowDoIQuestion &a, const MNHowDoIQuestion &b) {
                         return a.question.toLower() < b.question.toLower();
                     });
    Ui::MNMainWin *ui = m_mainWindow->m_ui.get();
    const QList<QPair<QAction *, QString>> stepActions = {
        { ui->m_addGuestsTaskAction, QStringLiteral("1") },
        { ui->m_setProximityTaskAction, QStringLiteral("2") },
        { ui->m_addTablesTaskAction, QStringLiteral("3") },
        { ui->m_assignSeatsTaskAction, QStringLiteral("4") },
        { ui->m_printTaskAction, QStringLiteral("5") },
    };
    QStringList added;
    // A record is offered when at least one checked step is in its list: steps "1" and "3" match
    // when the add-tables action is checked. Only offered records enter the added list, so one
    // that fails here does not block a later record with the same question.
    for (const MNHowDoIQuestion &record : records) {
        bool offered = false;
        for (const auto &step : stepActions)
            offered = offered || (step.first->isChecked() && record.steps.contains(step.second));
        if (!offered || added.contains(record.question))
            continue;
        added << record.question;
        menu->addAction(new MNHowDoIAction(menu, record.question, record.page));
    }
    // Added whatever was found, so the menu is not empty even without a questions file.
    menu->addAction(new MNHowDoIAction(menu, tr("More%1").arg(QStringLiteral("...")),
                                       QStringLiteral("How_to.htm")));
}

// The menu lives on the stack and owns its entries, which works because exec returns only after
// the menu has closed. The busy cursor covers the building alone and is ended before the menu
// opens.
void MNHowDoIButton::onClick()
{
    beginBusyCursor();
    QMenu menu;
    buildMenu(&menu, chosenViews());
    endBusyCursor();
    menu.exec(mapToGlobal(rect().bottomLeft()));
}

MNHowDoIAction::MNHowDoIAction(QObject *parent, const QString &text, const QString &page)
    : QAction(QIcon(QStringLiteral(":/pngs/help_32.png")), text, parent), m_page(page)
{
    connect(this, &QAction::triggered, this, &MNHowDoIAction::onSelect);
}

// Without a main window only web addresses can be opened; the other two cases do nothing. The
// balloon tip is marked done in all of them.
void MNHowDoIAction::onSelect()
{
    auto *window = qobject_cast<MNMainWinImpl *>(mainWindow());
    if (m_page.isEmpty()) {
        if (window)
            window->helpContextSensitive();
    } else if (isWebAddress(m_page)) {
        // Any scheme counts: secure pages are web pages too.
        openUrl(m_page);
    } else if (window) {
        window->showHelpTopic(m_page);
    }
    markBalloonTipDone(QStringLiteral("how_do_i"));
}
