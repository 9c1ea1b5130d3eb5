// The stationery pane's design files, page layout, Item per check and
// printing.
#include "mnstationeryviewimpl.h"

#include "mnballoontips.h"
#include "mnbusylock.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnfilequestions.h"
#include "mnmessages.h"
#include "mnpagesizes.h"
#include "mnshellservices.h"
#include "mnstationerydocument.h"
#include "mnstationeryfile.h"
#include "mnstationerylabel.h"
#include "mnstationerypropertieswidget.h"
#include "mnusersettings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRegularExpression>

namespace {

Q_LOGGING_CATEGORY(lcStationeryFiles, "mensaro.stationery.files")

QString filterText()
{
    // The translated name fills %1 and the extension, which is kept out of translation, fills %2.
    // Without a translation this gives "Mensaro stationery (*.mns)".
    return QCoreApplication::translate("MNStationeryViewImpl", "%1 (*.%2)")
            .arg(QCoreApplication::translate("MNStationeryViewImpl", "Mensaro stationery"),
                 QStringLiteral("mns"));
}

QString stationeryFolder()
{
    // Without shell services the folder is empty, and saveDesign then proposes a bare file name.
    MNShellServices *shell = shellServices();
    return shell ? shell->getStationeryFolder() : QString();
}

void rememberFolder(const QString &path)
{
    // Stores the directory of path, not the file. It is called once a design has been read or
    // written, so a cancelled dialog or a failed load or save leaves the remembered folder alone.
    if (MNShellServices *shell = shellServices())
        shell->setStationeryFolder(QFileInfo(path).absolutePath());
}

} // namespace

// Defined beside the pane's construction.
MNStationeryViewImpl::FileDialogRunner &stationeryFileDialogRunner();

// Settles the question of unsaved changes, gets a path and leaves the reading to openDesignFile.
// False covers a refusal, a cancelled dialog and a failed load alike.
bool MNStationeryViewImpl::openDesign()
{
    // The result 0 stands for Discard, the first button; any other answer keeps the current
    // design. An unmodified design is replaced without asking.
    if (m_modified
        && showWarningMessage(tr("Discard changes to current stationery?"), tr("Discard"),
                              tr("Cancel"))
                != 0)
        return false;
    QString path;
    // A runner that has been set takes the place of the file dialog. For opening, its proposal is
    // the folder; saveDesign passes a full file path instead.
    if (const auto &runner = stationeryFileDialogRunner())
        path = runner(false, stationeryFolder(), filterText());
    else
        path = QFileDialog::getOpenFileName(this, QString(), stationeryFolder(), filterText(),
                                            nullptr, fileDialogOptions());
    path = QDir::toNativeSeparators(path);
    // Handles the events left waiting by the dialog before the reading begins. Their handlers may
    // run other code here, so openDesignFile asks for the document itself afterwards.
    QCoreApplication::processEvents();
    if (path.isEmpty())
        return false;
    return openDesignFile(path);
}

bool MNStationeryViewImpl::openDesignFile(const QString &path)
{
    MNDocument *doc = document();
    if (!doc)
        return false;
    MNStationeryFile file;
    // The file is read into a local object first. Every result but Ok returns from here, so the
    // plan's design and its undo steps are untouched by a file that cannot be used.
    switch (loadStationeryFile(path, file)) {
    case MNStationeryFileResult::CannotOpen:
        return false;
    case MNStationeryFileResult::Malformed:
        showCriticalMessage(
                tr("Unable to read file '%1'.\nThe file might incorrectly formatted.").arg(path),
                tr("OK"));
        // The log gets the parser's message and position, which the message box leaves out.
        qCWarning(lcStationeryFiles, "error=%s, line=%d, col=%d",
                  qPrintable(file.errorMessage), file.errorLine, file.errorColumn);
        return false;
    case MNStationeryFileResult::Refused:
        showCriticalMessage(tr("Unable to read file '%1'.").arg(path) + QLatin1Char('\n')
                                    + file.refusal,
                            tr("OK"));
        return false;
    case MNStationeryFileResult::NotStationery:
        showCriticalMessage(tr("'%1' is not recognised as a stationery file.").arg(path),
                            tr("OK"));
        return false;
    case MNStationeryFileResult::Ok:
        break;
    }
    // Any version other than the current one asks, whether older or newer. Cancelling still leaves
    // the plan unchanged.
    if (file.version != StationeryFileVersion
        && showWarningMessage(tr("This file was created with a different version of Mensaro.\n"
                                 "Some data may be lost or changed. Do you wish to continue?"),
                              tr("Continue"), tr("Cancel"))
                != 0)
        return false;

    // The design the plan had (whether from the plan or a file) can be had
    // back with Undo: the whole opening is one command of that name.
    bool aligned = false;
    {
        // The block ends the command before the warnings below open, so no message box is shown
        // while the command is still running.
        MNPlanCommandScope command;
        // Must come before the first change, so that the step holds the old design.
        checkpoint(tr("Open stationery design"));
        // The selection belongs to the old design's items, so it is let go before the reading
        // replaces them.
        m_designLabel->unselectAll();
        doc->invalidateStationeryRecords();
        // The result is kept for the alignment warning at the end, which has to wait until the
        // command is over.
        aligned = readStationeryDesign(file, doc->stationeryDocument());
        doc->setStationeryTextsStale(true);
        m_designName = QFileInfo(path).completeBaseName();
        // Comes after the reading, because the design present at this moment becomes the one later
        // changes are compared with.
        setModified(false);
        rememberFolder(path);
        selected(nullptr);
    }
    if (file.droppedPictures > 0)
        showWarningMessage(tr("%n picture(s) of this design could not be shown in full and "
                              "appear as placeholders; the design keeps them unchanged.",
                              nullptr, file.droppedPictures),
                           tr("OK"));
    // Both conditions are needed: a version 1 file without aligned text opens with no warning, and
    // so does a version 2 file that has some.
    if (file.version < 2 && aligned)
        showWarningMessage(tr("The way Mensaro handles left and right text alignment in the "
                              "Stationery pane has changed since this plan was created. You will "
                              "need to reposition any left or right aligned text in the "
                              "Stationery pane."),
                           tr("OK"));
    return true;
}

// Proposes the design's name, else the plan's file name, else "stationery". With the folder /cards
// and the design "menu" the proposal is /cards/menu.mns; without a folder it is menu.mns.
bool MNStationeryViewImpl::saveDesign()
{
    markBalloonTipDone(QStringLiteral("save_stationery"));
    QString name = m_designName;
    if (name.isEmpty() && document())
        name = QFileInfo(document()->path()).completeBaseName();
    if (name.isEmpty())
        name = QStringLiteral("stationery");
    QString folder = stationeryFolder();
    const QString proposal =
            (folder.isEmpty() ? name : QDir(folder).filePath(name)) + QStringLiteral(".mns");
    QString path;
    if (const auto &runner = stationeryFileDialogRunner())
        path = runner(true, proposal, filterText());
    else
        path = QFileDialog::getSaveFileName(this, QString(), proposal, filterText(), nullptr,
                                            fileDialogOptions());
    // A path that ends in a separator names no file and is treated like a cancelled dialog.
    if (path.isEmpty() || QFileInfo(path).fileName().isEmpty())
        return false;
    path = QDir::toNativeSeparators(path);
    QCoreApplication::processEvents();
    // The dialog saw the name as typed, without the extension added here. For "menu" the file
    // written is menu.mns, so the question about replacing an existing file has to be asked for
    // that name. A name that already has a suffix is kept as it is.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".mns");
        if (!mayReplaceFile(path))
            return false;
    }
    return saveDesignFile(path);
}

bool MNStationeryViewImpl::saveDesignFile(const QString &path)
{
    MNDocument *doc = document();
    if (!doc)
        return false;
    MNStationeryDocument &design = doc->stationeryDocument();
    // Pictures no longer used are dropped before writing, so the file does not carry them. If any
    // went, the selected item is announced again to bring its display up to date.
    if (design.pruneUnusedImages())
        selected(m_designLabel->selectedItem());
    QString error;
    // Written whole through a temporary file: a failed save leaves any old
    // file as it was.
    bool refused = false;
    // On failure the name, the modified state and the remembered folder all stay as they were.
    if (!writeStationeryFile(design, path, &error, &refused)) {
        if (refused) {
            showCriticalMessage(tr("The stationery design is not saved to '%1': the file could "
                                   "not be opened again.\n%2\nThe file is left as it was.")
                                        .arg(path, error),
                                tr("OK"));
            return false;
        }
        // Looked up after the failure, just to choose the wording. A folder that is not writable,
        // or an existing file that is not, points to permissions; otherwise the message also
        // mentions lack of space.
        const QFileInfo info(path);
        const bool cannotOpen = !QFileInfo(info.absolutePath()).isWritable()
                || (info.exists() && !info.isWritable());
        showCriticalMessage(
                cannotOpen ? tr("Unable to save stationery to '%1'.\nYou may have insufficient "
                                "permission to write to this file.")
                                     .arg(path)
                           : tr("Failed saving stationery to '%1'.\nYou may have run out of space "
                                "or have insufficient permission to write to this file.")
                                     .arg(path),
                tr("OK"));
        return false;
    }
    m_designName = QFileInfo(path).completeBaseName();
    // Makes the written design the one to compare with. setModified(false) would also mark the
    // plan as needing saving.
    keepDesignAsItIs();
    rememberFolder(path);
    return true;
}

bool MNStationeryViewImpl::editPageLayout()
{
    markBalloonTipDone(QStringLiteral("layout_stationery"));
    MNShellServices *shell = shellServices();
    MNDocument *doc = document();
    if (!shell || !doc || !shell->isDialogAvailable(MNShellDialog::StationeryLayout))
        return false;
    // The dialog works on a copy: a cancelled dialog leaves no undo step.
    MNStationeryLayout layout = doc->stationeryDocument().layout();
    int units = doc->stationeryDocument().units();
    if (!shell->runStationeryLayoutDialog(this, doc, layout, units))
        return false;
    // Taken after the dialog was accepted but before the layout is set, so Undo returns to the old
    // layout.
    checkpoint(tr("Edit stationery layout"));
    MNStationeryDocument &design = doc->stationeryDocument();
    design.setLayout(layout);
    // The picture panel keeps showing its sizes in its own units until a
    // plan or design is opened.
    design.setUnits(units);
    // Needs the new layout to be in place, since items are moved to fit it. The message about
    // moved items waits until both canvases have been repainted.
    const bool moved = design.keepItemsInside();
    updatePreviewControls();
    repaintBoth();
    setModified(true);
    if (moved)
        showCriticalMessage(tr("Text has been moved to stay within the new layout."), tr("OK"));
    return true;
}

// The index is 0 for one item per guest, 1 per group and 2 per table, as the table of checks below
// uses it.
void MNStationeryViewImpl::perGuestOrGroupChanged(int index)
{
    MNDocument *doc = document();
    if (!doc)
        return;
    MNStationeryDocument &design = doc->stationeryDocument();
    // The choice shown already, chosen again: no change.
    if (design.itemPer() == index)
        return;
    design.setItemPer(index);
    // The texts were filled in for the old kind of card, so they are marked stale before the
    // preview and its boxes are refreshed.
    doc->setStationeryTextsStale(true);
    updatePreviewControls();
    m_previewLabel->update();
    m_propertiesWidget->updateSubFields();
    setModified(true);

    struct Check
    {
        int per;
        const char *pattern;
        const char *message;
    };
    // Each row pairs a choice with a kind of placeholder it cannot fill. A pattern needs at least
    // one word character after the underscore: {table_name} matches, {table_} does not. Group
    // placeholders have no row for guests, so they raise no warning there.
    static const Check checks[] = {
        { 0, "\\{table_(\\w)+\\}",
          QT_TRANSLATE_NOOP("MNStationeryViewImpl",
                            "Cannot substitute for {table_%1} when Item per=Guest.") },
        { 1, "\\{guest_(\\w)+\\}",
          QT_TRANSLATE_NOOP("MNStationeryViewImpl",
                            "Cannot substitute for {guest_%1} when Item per=Group.") },
        { 1, "\\{table_(\\w)+\\}",
          QT_TRANSLATE_NOOP("MNStationeryViewImpl",
                            "Cannot substitute for {table_%1} when Item per=Group.") },
        { 2, "\\{guest_(\\w)+\\}",
          QT_TRANSLATE_NOOP("MNStationeryViewImpl",
                            "Cannot substitute for {guest_%1} when Item per=Table.") },
        { 2, "\\{group_(\\w)+\\}",
          QT_TRANSLATE_NOOP("MNStationeryViewImpl",
                            "Cannot substitute for {group_%1} when Item per=Table.") },
    };
    // More than one row can apply: choosing Group for a design with both guest and table
    // placeholders shows two messages. The texts themselves are not changed.
    for (const Check &check : checks) {
        if (check.per == index
            && design.anyTextMatches(QRegularExpression(QString::fromLatin1(check.pattern))))
            showWarningMessage(tr(check.message).arg(QStringLiteral("...")), tr("OK"));
    }
}

QStringList MNStationeryViewImpl::pageSizeWarnings(const QPrinter &printer) const
{
    QStringList messages;
    if (!document())
        return messages;
    const MNStationeryDocument &d = document()->stationeryDocument();
    const QString printerName = pageSizeName(printer.pageLayout().pageSize());
    bool rotated = false;
    const QString designName = pageSizes()->nameForSize(d.pageWidth(), d.pageHeight(), &rotated);
    // Sizes are compared by name. Two empty names also count as equal, but then neither size is
    // known, so the wording is a cautious "may not match".
    if (printerName == designName) {
        if (printerName.isEmpty())
            messages << tr("The page size set for the printer may not match the size of the "
                           "stationery.");
    } else {
        messages << tr("The page size set for the printer does not match the size of the "
                       "stationery.");
        if (!designName.isEmpty())
            messages << tr("The expected page size is '%1'.").arg(designName);
        if (!printerName.isEmpty())
            messages << tr("The printer page size is '%1'.").arg(printerName);
    }
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    // Checked apart from the names, so a printer with the right paper size can still be reported
    // for its orientation.
    if (rotated != landscape)
        messages << tr("The portrait/landscape orientation for the printer may not match the "
                       "orientation of the stationery.");
    // The hint is added to other messages and never stands alone, which keeps an empty list
    // meaning that printer and design agree.
    if (!messages.isEmpty())
        messages << tr("Use the Print window 'Setup' button to change the printer settings.");
    return messages;
}

void MNStationeryViewImpl::print()
{
    // Brings the cards up to date with the plan before anything is counted or drawn.
    bringUpToDate();
    MNShellServices *shell = shellServices();
    if (shell)
        shell->checkStationeryBarcodeIds();
    QPrinter *printer = shell ? shell->getPrinter() : nullptr;
    if (!printer || !printer->isValid()) {
        showCriticalMessage(tr("No printer detected. Please install a printer and re-start "
                               "Mensaro."),
                            tr("OK"));
        return;
    }
    showWholePages();

    // The printer belongs to the shell, so its full page setting and margins are kept here and put
    // back after the dialog.
    const bool fullPage = printer->fullPage();
    const QMarginsF margins = printer->pageLayout().margins(QPageLayout::Millimeter);
    // Full page comes first: in the standard mode Qt refuses margins smaller than the printer's
    // minimum, so zero margins might not be taken.
    printer->setFullPage(true);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    const QStringList messages = pageSizeWarnings(*printer);
    if (!messages.isEmpty())
        showConfigurableWarning(userSettings(), QStringLiteral("warning/wrong_print_page_size"),
                                messages.join(QLatin1Char('\n')), tr("OK"), QString());
    shell->runPrintDialog(this, this, document());
    printer->setFullPage(fullPage);
    printer->setPageMargins(margins, QPageLayout::Millimeter);
}

void MNStationeryViewImpl::showWholePages()
{
    m_displayComboBox->setCurrentIndex(0);
    // Set directly as well, because the combo box sends no change signal when index 0 is already
    // current.
    m_previewLabel->setDisplayMode(MNStationeryLabel::PageMode);
    updatePreviewControls();
    m_previewLabel->update();
}

bool MNStationeryViewImpl::printPages(QPrinter *printer)
{
    bringUpToDate();
    // The pages are drawn with the whole page display chosen, and the user's choice is put back on
    // both ways out.
    const int current = m_displayComboBox->currentIndex();
    m_displayComboBox->setCurrentIndex(0);
    const int pages = pagesForScale(0, 0, 1.0, nullptr, nullptr);
    QPainter painter;
    if (!printer || !painter.begin(printer)) {
        m_displayComboBox->setCurrentIndex(current);
        return false;
    }
    // The whole sheet in the printer's own pixels, margins included: A4 upright at 300 dpi is
    // about 2480 by 3508.
    const QRect page = printer->pageLayout().fullRectPixels(printer->resolution());
    for (int n = 1; n <= pages; ++n) {
        // Beginning the painter already opened the first page. Three pages therefore take two
        // calls, and no blank sheet follows the last.
        if (n > 1)
            printer->newPage();
        render(page.width(), page.height(), 1.0, false, 0, 0, n, &painter);
    }
    // Ending the painter finishes the job, so its result decides what is reported to the caller.
    const bool ok = painter.end();
    m_displayComboBox->setCurrentIndex(current);
    return ok;
}
