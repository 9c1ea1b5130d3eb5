// The main window's last-used folders, status-bar progress, auto-save timer,
// pane button icons, Find and the check of guest barcode ids.
#include "mnmainwinimpl.h"

#include "mnbusylock.h"

#include "mndocument.h"
#include "mnfiles.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnsharedwidgets.h"
#include "mnstationerydocument.h"
#include "mnstatusbar.h"
#include "mntimer.h"
#include "mnusersettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>

#include <algorithm>

namespace {

// Folders are stored in native form through storeFolder(), and each getter returns the first one
// that is set, with the plans folder as the last resort. Progress, auto-save and Find work on
// widgets the window owns and leave them alone when nothing has changed or a pane is absent. The
// barcode check asks up to three questions in a fixed order, each looking at the ids as the answer
// before left them, and rebuilds the stationery texts once at the end.
const int kMillisecondsPerMinute = 60000;
// Decides both when the question about long ids is asked and which limit renewLongBarcodeIds() is
// given, so the two cannot drift apart.
const int kLongestBarcode = 22;

void storeFolder(QString &member, const QString &path)
{
    member = QDir::toNativeSeparators(path);
    appendDirSeparator(member);
}

// The order of the list is the order of preference. Pointers are passed so that only the folder
// chosen is copied; an empty result means that none of them is set.
QString firstOf(std::initializer_list<const QString *> folders)
{
    for (const QString *folder : folders) {
        if (!folder->isEmpty())
            return *folder;
    }
    return QString();
}

// The search field of a pane's filter bar, when the bar is there to be seen.
MNFindEdit *searchFieldOf(MNViewAndFilterBase *page, bool mustBeVisible)
{
    QWidget *filter = page ? page->pageFilter() : nullptr;
    if (!filter || (mustBeVisible && !filter->isVisible()))
        return nullptr;
    // The search goes through all levels of child widgets and gives null when the bar has no
    // search field, so callers must test the result.
    return filter->findChild<MNFindEdit *>();
}

// Stops at the first item that holds the field. Case is ignored, and null items are skipped.
bool stationeryHasText(const MNStationeryDocument &design, const QString &field)
{
    const QList<MNStationeryDrawingItem *> &items = design.items();
    return std::any_of(items.cbegin(), items.cend(), [&field](const MNStationeryDrawingItem *item) {
        return item && item->text().contains(field, Qt::CaseInsensitive);
    });
}

} // namespace

QString MNMainWinImpl::getPlansFolder() const
{
    return m_plansFolder;
}

QString MNMainWinImpl::getStationeryFolder() const
{
    return firstOf({ &m_stationeryFolder, &m_plansFolder });
}

QString MNMainWinImpl::getImportFolder() const
{
    return firstOf({ &m_importFolder, &m_plansFolder });
}

// The longest chain: with no export folder set, an export starts where the last import was, and
// only then in the plans folder.
QString MNMainWinImpl::getExportFolder() const
{
    return firstOf({ &m_exportFolder, &m_importFolder, &m_plansFolder });
}

QString MNMainWinImpl::getImageFolder() const
{
    return firstOf({ &m_imageFolder, &m_plansFolder });
}

QString MNMainWinImpl::getTextureFolder() const
{
    return firstOf({ &m_textureFolder, &m_plansFolder });
}

void MNMainWinImpl::setPlansFolder(const QString &path)
{
    storeFolder(m_plansFolder, path);
}

void MNMainWinImpl::setStationeryFolder(const QString &path)
{
    storeFolder(m_stationeryFolder, path);
}

void MNMainWinImpl::setImportFolder(const QString &path)
{
    storeFolder(m_importFolder, path);
}

void MNMainWinImpl::setExportFolder(const QString &path)
{
    storeFolder(m_exportFolder, path);
}

void MNMainWinImpl::setImageFolder(const QString &path)
{
    storeFolder(m_imageFolder, path);
}

void MNMainWinImpl::setTextureFolder(const QString &path)
{
    storeFolder(m_textureFolder, path);
}

void MNMainWinImpl::setProgressPercent(int percent, bool processEvents)
{
    // Many calls give the same percentage, so only a change goes further. With 1000 items, items
    // 50 to 59 all give 5, and events are processed for the first of them only.
    if (m_statusBar->progress() == percent)
        return;
    m_statusBar->setProgress(percent);
    // Lets the window repaint while a plan is read or written. Clicks and
    // keys wait: a command started now would work on a half-read plan or
    // change one that is being written.
    if (processEvents && percent % 5 == 0)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MNMainWinImpl::setProgress(int done, int total)
{
    // Nothing to count would mean a division by zero below.
    if (total <= 0)
        return;
    // The product is taken in 64 bits, for done * 100 overflows a 32-bit int above 21,474,836. The
    // division cuts off: 199 of 200 shows 99, and 100 appears only when done reaches total.
    setProgressPercent(int(qint64(done) * 100 / total), true);
}

void MNMainWinImpl::setAutoSaveTimer(bool on, int minutes)
{
    // The timer is made on the first call and reused, so autoSave() is connected once. The window
    // owns it.
    if (!m_autoSaveTimer) {
        m_autoSaveTimer = new MNTimer(this);
        m_autoSaveTimer->setObjectName(QStringLiteral("autoSaveTimer"));
        connect(m_autoSaveTimer, &MNTimer::timeout, this, &MNMainWinImpl::autoSave);
    }
    const int interval = minutes * kMillisecondsPerMinute;
    if (on) {
        // A running timer is not started again, so applying the same settings twice does not put
        // off the next save. A changed interval is dealt with below.
        if (!m_autoSaveTimer->isActive())
            m_autoSaveTimer->start(interval, false);
    } else if (m_autoSaveTimer->isActive()) {
        m_autoSaveTimer->stop();
    }
    // Compared in whole minutes: 300000 ms against 5 gives no change. This also runs when
    // auto-save is off, so the timer keeps the chosen interval for later.
    if (m_autoSaveTimer->interval() < 0
        || minutes != m_autoSaveTimer->interval() / kMillisecondsPerMinute)
        m_autoSaveTimer->setInterval(interval);
}

void MNMainWinImpl::applyToolButtonIconSize()
{
    setPaneIconSizes(paneIconSize(userSettings()->buttonIconSize()));
}

void MNMainWinImpl::clearUnsavedBackupRecord()
{
    if (MNUserSettings *settings = userSettings())
        settings->setLastUnsavedBackup(QString(), QString());
}

// Looks first at the page whose view is active, then at the pages in list order, and puts the
// focus in the first search field found.
void MNMainWinImpl::find()
{
    // The page list below calls into all three panes.
    if (!m_leftPane || !m_topPane || !m_bottomPane)
        return;
    MNViewAndFilterBase *const pages[] = {
        m_leftPane->getGuestsPane(),     m_leftPane->getGroupsPane(),
        m_topPane->getFloorPlanPane(),   m_topPane->getSchematicPane(),
        m_bottomPane->getAffinityPane(),
    };
    MNFindEdit *field = nullptr;
    for (MNViewAndFilterBase *page : pages) {
        if (m_activeView && page && page->pageView() == m_activeView) {
            // The active page may offer its field even while its filter bar is hidden. If it has
            // none the loop still ends, and the next one tries the pages with a visible bar.
            field = searchFieldOf(page, false);
            break;
        }
    }
    for (MNViewAndFilterBase *page : pages) {
        if (field)
            break;
        field = searchFieldOf(page, true);
    }
    if (field)
        field->setFocus(Qt::OtherFocusReason);
}

void MNMainWinImpl::checkStationeryBarcodeIds()
{
    MNDocument *document = m_document.get();
    const MNStationeryDocument &design = document->stationeryDocument();
    // Ids matter here only when the design prints one of the two barcode fields; otherwise no
    // question is asked and no undo step is made.
    if (!stationeryHasText(design, QStringLiteral("{guest_barcode_id}"))
        && !stationeryHasText(design, QStringLiteral("{group_members_barcode_ids_multi_line}")))
        return;

    // New ids are a change of their own: Undo takes them back alone.
    const MNPlanCommandScope command;
    addUndoCheckpoint(tr("New barcode IDs"));

    // Every question offers to change ids that may already be printed, so
    // Escape and the close button keep them (the first button).
    bool changed = false;
    const QList<MNGuest *> &guests = document->guests();
    // An id made only of spaces counts as blank.
    const auto blank = std::count_if(guests.cbegin(), guests.cend(), [](const MNGuest *guest) {
        return guest->barcodeId(false).trimmed().isEmpty();
    });
    // The count is tested first, so the message appears only when there are blank ids. Answer 1 is
    // the second button, the one that changes them.
    if (blank > 0
        && showWarningMessage(tr("%1 barcode IDs are empty").arg(blank),
                              tr("Continue with blank IDs"), tr("Set new unique IDs for blank IDs"),
                              QString(), 0)
                == 1) {
        document->fillBlankBarcodeIds();
        changed = true;
    }

    // Measured after the blanks may have been filled, so the new ids count too.
    qsizetype longest = 0;
    for (const MNGuest *guest : guests)
        longest = std::max(longest, guest->barcodeId(true).trimmed().size());
    // An id of 22 characters passes; one of 23 brings up the question.
    if (longest > kLongestBarcode
        && showWarningMessage(
                   tr("The longest barcodes is %1 characters long. This could be because you "
                      "created these guests in Mensaro v4 (which uses long guest IDs). These "
                      "may be too long to print as a barcode.")
                           .arg(longest),
                   tr("Continue with long IDs"), tr("Change to new shorter unique IDs"), QString(),
                   0)
                == 1) {
        document->renewLongBarcodeIds(kLongestBarcode);
        changed = true;
    }

    // Looked up last, because either step above may have changed ids and with them the duplicates.
    const QStringList duplicated = document->duplicatedBarcodeIds();
    if (!duplicated.isEmpty()) {
        QString question;
        // Up to ten ids are listed by name; from eleven on, only their number is given to keep the
        // message short.
        if (duplicated.size() > 10)
            question = tr("%1 guest barcode IDs are duplicated.").arg(duplicated.size())
                    + QLatin1Char('\n');
        else
            question = tr("The following guest barcode IDs are duplicated at least once:\n%1\n")
                               .arg(duplicated.join(QStringLiteral(", ")));
        question += tr("This will means that scanning barcodes will have unpredictable "
                       "results.\n");
        question += tr("You can automatically change the duplicate, but it means some guests "
                       "will change ID.");
        if (showWarningMessage(question, tr("Continue with duplicates"),
                               tr("Set new unique IDs for duplicates"), QString(), 0)
            == 1) {
            document->makeBarcodeIdsUnique();
            changed = true;
        }
    }

    // Once for all three answers, so that the texts are built from the final ids.
    if (changed)
        document->rebuildStationeryTexts();
}
