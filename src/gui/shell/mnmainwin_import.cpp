// The ways into the guest import: File > Import..., the vCard import, quick
// add, and files and vCard text dropped on the panes.
#include "mnmainwinimpl.h"

#include "mnballoontips.h"
#include "mnbusylock.h"
#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mndropevents.h"
#include "mnfiles.h"
#include "mnimportchoicedlgimpl.h"
#include "mnimportdatadlgimpl.h"
#include "mnimportwarningdlgimpl.h"
#include "mnmessages.h"
#include "mnquickinsertguestsdlgimpl.h"
#include "mnvcardreader.h"
#include "ui_mnmainwin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QToolBar>

namespace {

// The reference lets setImportFileDialogRunner write the one static runner that fileImportVCard
// later reads. Until one is set it tests false, and the ordinary file dialog is used.
MNMainWinImpl::ImportFileDialogRunner &importFileDialogRunner()
{
    static MNMainWinImpl::ImportFileDialogRunner runner;
    return runner;
}

const QString &importPlainTextFormat()
{
    static const QString format = QStringLiteral("text/plain");
    return format;
}

// The cards read only as far as they went, named (the first twenty; the
// rest counted), after the lead sentence.
QString damagedCardsMessage(const QStringList &cards, const QString &lead)
{
    // With 23 cards the message lists twenty names and then " and 3 more"; with exactly twenty
    // there is no tail.
    constexpr int Named = 20;
    QString names = cards.mid(0, Named).join(QStringLiteral(", "));
    if (cards.size() > Named)
        names += QCoreApplication::translate("MNMainWinImpl", " and %L1 more")
                         .arg(cards.size() - Named);
    return lead + QLatin1Char('\n') + names;
}

// The lead sentence for the cards whose phones lost characters.
QString cleanedPhonesLead(const QStringList &cards)
{
    // The count goes in as the last argument so that the translation can choose the plural form
    // for %n. The names themselves are added by damagedCardsMessage.
    return QCoreApplication::translate("MNMainWinImpl",
                                       "The phone numbers of %n card(s) held control characters "
                                       "or characters that turn the direction of text, which "
                                       "were left out of the numbers:",
                                       nullptr, int(cards.size()));
}

} // namespace

// The runner is shared by the whole process, not kept per window. Setting an empty one brings the
// ordinary file dialog back.
void MNMainWinImpl::setImportFileDialogRunner(ImportFileDialogRunner runner)
{
    importFileDialogRunner() = std::move(runner);
}

// Only queues the work: the import runs later from the event loop, so none of its dialogs opens
// inside this call. The result says whether the data was taken. Qt owns a posted event and deletes
// it, hence the plain new.
bool MNMainWinImpl::postDroppedData(const QMimeData *data)
{
    if (!data)
        return false;
    const QList<QUrl> urls = data->urls();
    // URLs win over text. A drag that carries both is handled as files, and its text is not looked
    // at.
    if (!urls.isEmpty()) {
        QCoreApplication::postEvent(this, new MNDropFilesEvent(urls));
        return true;
    }
    if (data->hasFormat(importPlainTextFormat())) {
        const QByteArray bytes = data->data(importPlainTextFormat());
        if (MNVCardReader::startsWithVCard(bytes)) {
            QCoreApplication::postEvent(this, new MNDropDataEvent(importPlainTextFormat(), bytes));
            return true;
        }
    }
    return false;
}

// Takes the files in order. vCard files are read one after another, while a plan or a data file
// ends the loop. Dropping a.vcf, b.vcf, guests.csv and c.vcf reads the first two, runs the wizard
// on the third and ignores the fourth.
bool MNMainWinImpl::openDroppedFiles(const QList<QUrl> &urls)
{
    MNCommandLock lock;
    if (!lock.acquired())
        return false;
    bool result = false;
    bool undoTaken = false;
    for (const QUrl &url : urls) {
        // A URL that is not a local file gives an empty path and is passed over without a message.
        const QString path = url.toLocalFile();
        if (path.isEmpty())
            continue;
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QLatin1String("mn") || suffix == QLatin1String("mnb")
            || suffix == QLatin1String("mnt")) {
            if (m_document->needsSaving()) {
                const int answer = showWarningMessage(tr("Save changes to this plan?"), tr("Save"),
                                                      tr("Don't save"), tr("Cancel"));
                // Answers count the buttons from 0: Save, Don't save, Cancel. A negative answer is
                // treated as Cancel. Both return true, since the drop has been dealt with although
                // no plan was opened.
                if (answer == 2 || answer < 0)
                    return true;
                if (answer == 0) {
                    MNBusyCursor busy;
                    // A save that fails or is cancelled keeps the plan open.
                    if (!savePlan())
                        return true;
                }
            }
            MNBusyCursor busy;
            openPlanFile(QDir::toNativeSeparators(path), false, true);
            return true;
        }
        if (suffix == QLatin1String("vcf")) {
            // One checkpoint serves all the vCard files of a drop, so three files are undone in a
            // single step. It has to be taken before the first card is added.
            if (!undoTaken) {
                addUndoCheckpoint(tr("Import VCard file"));
                undoTaken = true;
            }
            result = importVCardFile(QDir::toNativeSeparators(path));
            continue;
        }
        // The floor plan adds pictures itself: the same list decides, so a
        // file is a picture or an import, never both.
        if (isPictureSuffix(suffix))
            continue;
        // If cards were read earlier in this drop, the wizard joins their undo step instead of
        // starting another. importDataFile settles that step itself, so returning here skips
        // nothing.
        if (!undoTaken)
            addUndoCheckpoint(tr("Import data file"));
        return importDataFile(QDir::toNativeSeparators(path), QString());
    }
    // Cards that added nothing leave no undo step.
    if (undoTaken)
        settlePlanChanges();
    return result;
}

// Expects the caller to have taken the undo checkpoint, because the settling at the end works on
// that step.
bool MNMainWinImpl::importDataFile(const QString &path, const QString &type)
{
    MNBusyLock lock;
    // Read before the wizard can change the plan, and put back only when it was accepted.
    const KeptSelections selections = keepSelections();
    MNImportDataDlgImpl dialog(this, m_document.get(), path, type);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted)
        restoreSelections(selections);
    // A wizard that imported nothing leaves no undo step.
    settlePlanChanges();
    return accepted;
}

// Takes no checkpoint and settles nothing; openDroppedFiles and fileImportVCard do both around it,
// which is how several files can share a step. True means the file was read and decoded, even if
// it held no card.
bool MNMainWinImpl::importVCardFile(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        showCriticalMessage(tr("Cannot find file '%1'").arg(path), tr("OK"));
        return false;
    }
    // A folder passes the test for existence but fails isFile. The probe lives only as long as
    // this if statement, so the file is closed again before readRegularFile opens it.
    if (QFile probe(path); !QFileInfo(path).isFile() || !probe.open(QIODevice::ReadOnly)) {
        showCriticalMessage(tr("Unable to read '%1'").arg(path), tr("OK"));
        return false;
    }
    MNBusyCursor busy;
    QByteArray bytes;
    QString problem;
    if (!readRegularFile(path, &bytes, &problem)) {
        // Shows the normal pointer over the message while the busy cursor is still in force. The
        // later messages do the same, each in its own block, so the busy cursor returns between
        // them.
        MNArrowCursor arrow;
        showCriticalMessage(problem, tr("OK"));
        return false;
    }
    // The callback puts the question about a duplicate to the user with this window as parent. The
    // reader borrows the document, which m_document still owns.
    MNVCardReader reader(m_document.get(), [this](const QString &first, const QString &last) {
        return MNImportWarningDlgImpl::askAboutDuplicate(this, first, last, true);
    });
    // A file that cannot be decoded adds nothing.
    if (!reader.readFile(bytes, &problem)) {
        // The raw bytes are dropped and the reader finished before a message box holds the
        // function up. The successful path below keeps the same order.
        bytes.clear();
        reader.finish();
        MNArrowCursor arrow;
        showCriticalMessage(tr("Unable to read '%1'. %2").arg(path, problem), tr("OK"));
        return false;
    }
    bytes.clear();
    reader.finish();
    // Nothing a file holds is left out without a word.
    if (!reader.groupsWithoutDefaultsMessage().isEmpty()) {
        MNArrowCursor arrow;
        showWarningMessage(reader.groupsWithoutDefaultsMessage(), tr("OK"));
    }
    // These checks are independent of each other, so one file can bring up several messages in a
    // row.
    if (!reader.damagedCards().isEmpty()) {
        MNArrowCursor arrow;
        showWarningMessage(
                damagedCardsMessage(reader.damagedCards(),
                                    tr("%n card(s) in '%1' did not end before the next card or "
                                       "the end of the file and were read as far as they went:",
                                       nullptr, int(reader.damagedCards().size()))
                                            .arg(path)),
                tr("OK"));
    }
    if (!reader.cardsWithPhonesCleaned().isEmpty()) {
        MNArrowCursor arrow;
        showWarningMessage(damagedCardsMessage(reader.cardsWithPhonesCleaned(),
                                               cleanedPhonesLead(reader.cardsWithPhonesCleaned())),
                           tr("OK"));
    }
    // At most one of these two messages appears. After a cancelled read neither does, since the
    // counts would cover only part of the file.
    if (!reader.cancelled() && reader.cardsFound() == 0) {
        MNArrowCursor arrow;
        showWarningMessage(tr("No vCard was found in '%1'.").arg(path), tr("OK"));
    } else if (!reader.cancelled() && reader.cardsWithoutName() > 0) {
        MNArrowCursor arrow;
        showWarningMessage(tr("%n card(s) in '%1' had no name and were not read.", nullptr,
                              reader.cardsWithoutName())
                                   .arg(path),
                           tr("OK"));
    }
    return true;
}

bool MNMainWinImpl::importVCardData(const QByteArray &data)
{
    // Dropped text comes whole, with no file to measure first: more than a
    // drag of contacts holds is refused before it is decoded, and more
    // cards than are read in a moment before any is read.
    constexpr qsizetype MaxDroppedBytes = qsizetype(16) << 20;
    constexpr qsizetype MaxDroppedCards = 10000;
    // The limit is 16 << 20, or 16,777,216 bytes, and text of exactly that size passes. Dividing
    // as double keeps the decimal: 18,350,080 bytes are reported as 17.5 MB, at most 16 MB.
    if (data.size() > MaxDroppedBytes) {
        showCriticalMessage(tr("The dropped text is too large to be read as vCards: %L1 MB, at "
                               "most %L2 MB.")
                                    .arg(double(data.size()) / (1 << 20), 0, 'f', 1)
                                    .arg(MaxDroppedBytes >> 20),
                            tr("OK"));
        return false;
    }
    MNBusyCursor busy;
    // Decoded as a file of cards is: what cannot be is said with its line,
    // never read as other text.
    QString problem;
    // An empty optional means decoding failed and problem says why. Text that decodes to nothing
    // is a separate case, which ends below without a message.
    const std::optional<QString> decoded = MNVCardReader::decodeFile(data, &problem);
    if (!decoded) {
        MNArrowCursor arrow;
        showCriticalMessage(tr("The dropped text could not be read as vCards. %1").arg(problem),
                            tr("OK"));
        return false;
    }
    // Refers into decoded rather than copying it, so decoded must stay alive and unchanged for as
    // long as text is used.
    const QString &text = *decoded;
    if (text.isEmpty())
        return false;
    if (!MNVCardReader::containsVCards(text)) {
        showCriticalMessage(tr("No vCard(s) detected. If you are dragging from Apple AddressBook "
                               "make sure you drag individual contacts and not groups. You can "
                               "select multiple contacts using the command key."),
                            tr("OK"));
        return false;
    }
    // Counts opening lines in any letter case, whether or not the cards are complete. 10,000 pass
    // and 10,001 are refused before the reader is created.
    if (text.count(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive) > MaxDroppedCards) {
        showCriticalMessage(tr("The dropped text holds more than %L1 vCards, more than are read "
                               "at once. Drop fewer at a time.")
                                    .arg(MaxDroppedCards),
                            tr("OK"));
        return false;
    }
    MNVCardReader reader(m_document.get(), [this](const QString &first, const QString &last) {
        return MNImportWarningDlgImpl::askAboutDuplicate(this, first, last, true);
    });
    reader.readDroppedText(text);
    // Finished before the reports are fetched, as for a file. No message for "no card found" is
    // needed here, because containsVCards has already ruled on that.
    reader.finish();
    if (!reader.groupsWithoutDefaultsMessage().isEmpty()) {
        MNArrowCursor arrow;
        showWarningMessage(reader.groupsWithoutDefaultsMessage(), tr("OK"));
    }
    if (!reader.damagedCards().isEmpty()) {
        MNArrowCursor arrow;
        showWarningMessage(
                damagedCardsMessage(reader.damagedCards(),
                                    tr("%n dropped card(s) did not end before the next card or "
                                       "the end of the text and were read as far as they went:",
                                       nullptr, int(reader.damagedCards().size()))),
                tr("OK"));
    }
    if (!reader.cardsWithPhonesCleaned().isEmpty()) {
        MNArrowCursor arrow;
        showWarningMessage(damagedCardsMessage(reader.cardsWithPhonesCleaned(),
                                               cleanedPhonesLead(reader.cardsWithPhonesCleaned())),
                           tr("OK"));
    }
    return true;
}

void MNMainWinImpl::fileImport()
{
    // Stays -1 when the dialog is cancelled, so neither import starts; 1 stands for a vCard file
    // and 0 for other data.
    int choice = -1;
    {
        // The inner block destroys this dialog before the next one opens.
        MNImportChoiceDlgImpl dialog(this);
        if (dialog.exec() == QDialog::Accepted)
            choice = dialog.isVCardFileChosen() ? 1 : 0;
    }
    // Only this branch checks for a busy application, since fileImportVCard takes the command lock
    // itself.
    if (choice == 0) {
        if (isApplicationBusy())
            showApplicationBusyMessage();
        else
            showImportDialog(QString(), QString());
    } else if (choice == 1) {
        fileImportVCard();
    }
    // Reached after a cancelled choice too: using the command once is enough to retire the tip
    // that showImportBalloonTip shows under the same key.
    markBalloonTipDone(QStringLiteral("import"));
}

void MNMainWinImpl::fileImportData()
{
    if (refuseIfBusy())
        return;
    showImportDialog(QString(), QString());
}

void MNMainWinImpl::fileImportVCard()
{
    // Held until the function returns, so it covers choosing the file as well as reading it.
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    // In English this gives "vCard (*.vcf);;All files (*.*)". Filling all four places in one call
    // keeps a percent sign in a translation from being taken for a placeholder.
    const QString filters = tr("%1 (*.%2);;%3 (*.%4)")
                                    .arg(tr("vCard"), QStringLiteral("vcf"), tr("All files"),
                                         QStringLiteral("*"));
    QString path;
    if (const ImportFileDialogRunner &runner = importFileDialogRunner()) {
        path = runner(this, getImportFolder(), filters);
    } else {
        MNArrowCursor arrow;
        path = QFileDialog::getOpenFileName(this, QString(), getImportFolder(), filters, nullptr,
                                            fileDialogOptions());
    }
    path = QDir::toNativeSeparators(path);
    // Lets the windows repaint where the file dialog was before the import keeps the event loop
    // waiting. The command lock is still held while these events run.
    QCoreApplication::processEvents();
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    // "All files" lets a plan be picked here. The suffix is compared in lower case, so party.MN is
    // refused as well.
    if (info.suffix().toLower() == QLatin1String("mn")) {
        showCriticalMessage(tr("You cannot import a Mensaro plan (.%1) file.\nUse 'File'>'Open%2' "
                               "instead.")
                                    .arg(QStringLiteral("mn"), QStringLiteral("...")),
                            tr("OK"));
        return;
    }
    // The checkpoint must come before the import and the settling after it. The result is not
    // needed, as importVCardFile reports its own failures, and the folder is remembered either
    // way.
    addUndoCheckpoint(tr("Import vCard"));
    importVCardFile(path);
    settlePlanChanges();
    setImportFolder(QDir::toNativeSeparators(info.absolutePath()));
}

void MNMainWinImpl::insertQuickGuests()
{
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    {
        // The block closes the dialog for good before the tips are considered, while the command
        // lock stays held.
        MNQuickInsertGuestsDlgImpl dialog(this, m_document.get());
        dialog.exec();
    }
    checkShowGuestBalloonTips();
}

void MNMainWinImpl::showImportBalloonTip()
{
    QToolBar *bar = m_ui->m_mainToolBar;
    QAction *import = m_ui->m_fileImportAction;
    // The tip needs a button to point at, so it is dropped when the toolbar is hidden or does not
    // contain the action.
    if (!bar->isVisible() || !bar->actions().contains(import))
        return;
    QWidget *button = bar->widgetForAction(import);
    // The toolbar can contain the action and still not show its button, for instance when the
    // window is too narrow for it.
    if (button && button->isVisible())
        showBalloonTip(button, QStringLiteral("import"), tr("Import guests"),
                       tr("Click this button to import guests from an Excel spreadsheet, CSV "
                          "file or vCard file."));
}
