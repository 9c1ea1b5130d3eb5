// The main window's exports: File > Export and its choices, the pane and
// scene writers, the web export with its upload, and mailing the plan.
#include "mnmainwinimpl.h"

#include "formpost.h"
#include "mnbusylock.h"
#include "mncursors.h"
#include "mndashboardview.h"
#include "mndesktopopen.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnemail.h"
#include "mnexportchoicedlgimpl.h"
#include "mnexportdatadlgimpl.h"
#include "mnexportpdfdlgimpl.h"
#include "mnexportvcarddlgimpl.h"
#include "mnguestslistview.h"
#include "mnfilequestions.h"
#include "mnfiles.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mninstallation.h"
#include "mnkorvelgraphicsscene.h"
#include "mnkorvelgraphicsview.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnpngwriter.h"
#include "mnprintable.h"
#include "mnprintpages.h"
#include "mnseatgraphicsitem.h"
#include "mnspreadsheet.h"
#include "mnstatsview.h"
#include "mnstationerydocument.h"
#include "mnstationeryviewimpl.h"
#include "mnstatusbar.h"
#include "mntablechartview.h"
#include "mntextencoding.h"
#include "mntextview.h"
#include "mnusersettings.h"
#include "mnwebexport.h"
#include "mnweblinks.h"
#include "ui_mnmainwin.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QFile>
#include <QImageWriter>
#include <QNetworkReply>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cmath>
#include <type_traits>

namespace {

// Images never exceed this many pixels a side.
constexpr int exportImageMaxSide = 4096;

// The function-local static is built at the first call, so nothing depends on the order in which
// globals are set up. It is returned by reference: setExportFileDialogRunner assigns to the very
// object that askExportFileName later tests and calls.
MNMainWinImpl::ExportFileDialogRunner &exportFileDialogRunner()
{
    static MNMainWinImpl::ExportFileDialogRunner runner;
    return runner;
}

// An opaque picture goes through the quick PNG writer: the same pixels in a
// file a little larger, in a fraction of the time the general writer takes
// on a poster-sized plan.
bool writeExportPicture(const QImage &image, const QString &path, const QByteArray &format)
{
    if (format == "PNG" && !image.hasAlphaChannel()) {
        QFile file(path);
        // The flush belongs to the result. QFile buffers what it is given, so a full disk may show
        // only when the buffer is written out, after writeOpaquePng has already reported success.
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                && writeOpaquePng(image, file) && file.flush();
    }
    return QImageWriter(path, format).write(image);
}

// Makes the form Qt's file dialog expects, such as "PDF (*.pdf)". exportFilterExtension takes the
// same form apart again, so the two have to change together: one extension per filter, with the
// closing bracket as the last character.
QString exportFilter(const QString &label, const QString &extension)
{
    return QStringLiteral("%1 (*.%2)").arg(label, extension);
}

QString cannotWriteMessage(const QString &path)
{
    return MNMainWinImpl::tr("Unable to write to '%1'.\nFile may be open in another application "
                             "or not writable.")
            .arg(path);
}

// The extension of the filter "Label (*.ext)".
QString exportFilterExtension(const QString &filter)
{
    // For "Excel (*.xlsx)" the star is at index 7, mid(9) leaves "xlsx)" and chop(1) drops the
    // bracket, which gives "xlsx". A filter without "*.", such as the empty string left when the
    // dialog reported no filter, gives an empty result, and the callers then fall back to a format
    // of their own.
    const int star = filter.lastIndexOf(QStringLiteral("*."));
    if (star < 0)
        return QString();
    QString extension = filter.mid(star + 2);
    extension.chop(1);
    return extension;
}

// A file that does not exist yet passes, because only an existing one can be tested here. Passing
// is therefore no promise that the write will work, and the writers still check their own result.
bool existsNotWritable(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isWritable();
}

// The PDF page dialog for a picture of this shape on the metric or US page
// of the plan's units; false when cancelled.
bool runExportPageDialog(QWidget *parent, const QRectF &shape, bool feet, QPrinter *printer)
{
    // A square shape counts as upright, since only a greater width gives 1. The dialog works on
    // the caller's printer, and the callers draw on that same printer afterwards, so the page
    // chosen here reaches them through it and not through the return value.
    MNExportPDFDlgImpl pageDialog(parent, shape.width() > shape.height() ? 1 : 0,
                                  QPageSize(feet ? QPageSize::Letter : QPageSize::A4),
                                  feet ? 2 : 0, printer);
    return pageDialog.exec() == QDialog::Accepted;
}

// The pane's text view; null for a pane whose view is no text view.
template<class View>
MNTextView *exportTextViewOf(View *view)
{
    // The choice is made at compile time from the declared type of the pointer, not from the
    // object behind it. The branch not taken is never instantiated, so a view class unrelated to
    // MNTextView still compiles and simply gives null. A null text view comes back as null too.
    if constexpr (std::is_base_of_v<MNTextView, View>)
        return view;
    else
        return nullptr;
}

QString exportDownloadAddress()
{
    return webLinkWithVersion(QStringLiteral("https://www.mensaro.app/download"));
}

} // namespace

// The runner takes the place of Qt's save dialog for every later call of askExportFileName in the
// process, not just for one window. Passing an empty runner brings Qt's dialog back.
void MNMainWinImpl::setExportFileDialogRunner(ExportFileDialogRunner runner)
{
    exportFileDialogRunner() = std::move(runner);
}

QString MNMainWinImpl::askExportFileName(const QString &caption, const QString &proposal,
                                         const QStringList &filters, QString *selectedFilter,
                                         QWidget *parent)
{
    // Qt separates the filters of a file dialog with two semicolons. The filter the user picked
    // comes back through selectedFilter, which may be null when there is only one, as in
    // askPdfExportPath.
    const QString joined = filters.join(QStringLiteral(";;"));
    if (!parent)
        parent = this;
    QString chosen;
    if (const auto &runner = exportFileDialogRunner())
        chosen = runner(parent, caption, proposal, joined, selectedFilter);
    else
        chosen = QFileDialog::getSaveFileName(parent, caption, proposal, joined, selectedFilter,
                                              fileDialogOptions());
    // A cancelled dialog gives an empty string, and converting the separators leaves it empty. The
    // callers rely on that and take an empty name as the sign to stop.
    chosen = QDir::toNativeSeparators(chosen);
    // Lets the windows behind the closed dialog repaint before a long export begins. Other queued
    // events run here as well, which is why the exporters take their MNCommandLock before they ask
    // for a name.
    QCoreApplication::processEvents();
    return chosen;
}

QString MNMainWinImpl::exportBaseName() const
{
    // Only the last extension is cut off, so a plan saved as "hall.v2.plan" proposes "hall.v2". A
    // plan without a path has no base name and is exported as "plan".
    const QString base = QFileInfo(m_document->path()).completeBaseName();
    return base.isEmpty() ? QStringLiteral("plan") : base;
}

bool MNMainWinImpl::isPlanModified() const
{
    return m_document && m_document->needsSaving();
}

// ---- File > Export ----

void MNMainWinImpl::fileExport()
{
    // The facts are gathered first because the dialog takes them as they are and opens modally. No
    // MNCommandLock is taken here: each exporter reached from the switch below takes its own, and
    // one held here would be asked for a second time.
    MNExportChoiceFacts facts;
    if (m_topPane) {
        // Whether each has something to export, from the plan as it is now,
        // even when the pane was never shown.
        MNStatsView *report = m_topPane->getStatsView();
        if (report)
            report->bringUpToDate();
        facts.reportHasText = report && !report->isEmptyText();
        facts.guestChartExists = exportTextViewOf(m_topPane->getGuestChartView()) != nullptr;
        // A front pane is named only while the top pane is showing and the left pane exists but is
        // hidden. In all other layouts frontPane keeps the value it was created with.
        if (m_topPane->isVisible() && m_leftPane && !m_leftPane->isVisible()) {
            const MNView *current = m_topPane->currentView();
            // Both sides have to be MNView pointers before they are compared as plain addresses.
            // In a class with several bases the MNView part can lie at another address than the
            // object itself, hence the static_cast at each call. The test of current keeps a
            // missing view from matching a missing current one.
            const auto same = [current](const void *view) { return current && view == current; };
            if (same(static_cast<MNView *>(m_topPane->getFloorPlanView())))
                facts.frontPane = MNExportChoiceFacts::FloorPlanPane;
            else if (same(static_cast<MNView *>(m_topPane->getKorvelView())))
                facts.frontPane = MNExportChoiceFacts::TablePlanPane;
            else if (same(static_cast<MNView *>(m_topPane->getTableChartView())))
                facts.frontPane = MNExportChoiceFacts::TableChartPane;
            else if (exportTextViewOf(m_topPane->getGuestChartView())
                     && same(static_cast<MNView *>(exportTextViewOf(m_topPane->getGuestChartView()))))
                facts.frontPane = MNExportChoiceFacts::GuestChartPane;
            else if (same(static_cast<MNView *>(m_topPane->getStationeryView())))
                facts.frontPane = MNExportChoiceFacts::StationeryPane;
            else if (same(static_cast<MNView *>(m_topPane->getStatsView())))
                facts.frontPane = MNExportChoiceFacts::ReportPane;
            else if (same(static_cast<MNView *>(m_topPane->getDashboardView())))
                facts.frontPane = MNExportChoiceFacts::DashboardPane;
        }
        MNDashboardView *dashboard = m_topPane->getDashboardView();
        if (dashboard)
            dashboard->bringUpToDate();
        facts.dashboardHasContent = dashboard && !dashboard->isEmpty();
    }
    // This only tells the dialog how things stand when it opens. fileExportToWeb asks again before
    // it starts, so the rule of one upload at a time does not depend on the dialog.
    facts.webExportInProgress = isWebExportInProgress();
    facts.vCardAvailable = true;
    facts.stationeryAvailable = m_topPane && m_topPane->getStationeryView();
    facts.webAddress = webExportBaseAddress();

    MNExportChoiceDlgImpl dialog(this, m_document.get(), facts);
    if (dialog.exec() != QDialog::Accepted)
        return;
    switch (dialog.choice()) {
    case MNExportChoiceDlgImpl::GuestData:
        fileExportData();
        break;
    case MNExportChoiceDlgImpl::GuestVCard:
        fileExportVCard();
        break;
    case MNExportChoiceDlgImpl::FloorPlan:
        fileExportFloorPlan();
        break;
    case MNExportChoiceDlgImpl::TablePlanCurrent:
        fileExportKorvelCurrent();
        break;
    case MNExportChoiceDlgImpl::TablePlanAll:
        fileExportKorvelAll();
        break;
    case MNExportChoiceDlgImpl::TableChart:
        fileExportTableChart();
        break;
    case MNExportChoiceDlgImpl::GuestChart:
        fileExportGuestChart();
        break;
    case MNExportChoiceDlgImpl::Stationery:
        fileExportStationery();
        break;
    case MNExportChoiceDlgImpl::Report:
        fileExportStats();
        break;
    case MNExportChoiceDlgImpl::Dashboard:
        fileExportDashboard();
        break;
    case MNExportChoiceDlgImpl::WebDetailed:
        fileExportToWeb(true);
        break;
    case MNExportChoiceDlgImpl::WebMinimal:
        fileExportToWeb(false);
        break;
    default:
        break;
    }
}

void MNMainWinImpl::fileExportData()
{
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    QCoreApplication::processEvents();
    // The backup is written before the dialog opens, so it is made even when the export is then
    // cancelled. The other exporters keep the same order.
    if (MNUserSettings *settings = userSettings(); settings && settings->backupOnExport())
        writeBackup(m_document->path(), 0);
    MNExportDataDlgImpl dialog(this, m_document.get(), getExportFolder());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString path = dialog.destination();
    // Remembered once the dialog was accepted and before the file is shown, so the next export
    // starts in this folder even if showExportedFile finds no file and complains.
    setExportFolder(QFileInfo(path).absolutePath());
    showExportedFile(path);
}

void MNMainWinImpl::fileExportVCard()
{
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    QCoreApplication::processEvents();
    if (MNUserSettings *settings = userSettings(); settings && settings->backupOnExport())
        writeBackup(m_document->path(), 0);
    // The guests selected where the user works: the left pane's list while
    // it shows, else the pane in front. A hidden list's selection is one the
    // user no longer sees.
    QList<MNGuest *> selected;
    // qobject_cast gives null both for a missing list and for a list of another class. Either way
    // the code below goes on to the active view.
    auto *list =
            qobject_cast<MNGuestsListView *>(m_leftPane ? m_leftPane->currentListView() : nullptr);
    if (list && list->isVisible()) {
        selected = list->selectedGuests();
    } else if (const QWidget *front = viewWidget(m_activeView); front && front->isVisible()) {
        // getSelection fills four lists at once. Only the guests in the first are handed to the
        // dialog; the seated guests, tables and seats are collected because the call needs
        // somewhere to put them.
        QList<MNGuest *> seated;
        QList<MNTable *> tables;
        QList<TableSeat> seats;
        m_activeView->getSelection(selected, seated, tables, seats);
    }
    MNExportVCardDlgImpl dialog(this, m_document.get(), selected, getExportFolder());
    // The folder is remembered as soon as the dialog announces it, whatever the dialog's result
    // turns out to be. That is why no setExportFolder follows the exec, unlike in the other
    // exporters.
    connect(&dialog, &MNExportVCardDlgImpl::exportFolderChosen, this,
            &MNMainWinImpl::setExportFolder);
    // What is shown here is a folder, not a single file. It passes the test in showExportedFile
    // because QFileInfo::exists is true for folders too.
    if (dialog.exec() == QDialog::Accepted)
        showExportedFile(dialog.exportFolder());
}

void MNMainWinImpl::fileExportFloorPlan()
{
    if (!m_topPane || !m_topPane->getFloorPlanView())
        return;
    // The warning needs both settings: a grid that is drawn but not printed does not reach the
    // export. It informs and does not ask, so the export goes on after OK.
    if (m_document->drawGridOn() && m_document->printGridOn()) {
        MNUserSettings *settings = userSettings();
        if (settings && settings->takeWarningPrintExportGridLines())
            showWarningMessage(
                    tr("The grid lines will be exported. If there are a lot of grid lines this can "
                       "slow down exporting significantly. To hide grid lines click on the "
                       "'Dimensions' (ruler) button at the top of the 'Floor plan' pane."),
                    tr("OK"));
    }
    exportGraphicsScene(m_topPane->getFloorPlanView()->floorPlanScene(), tr("Export floor plan"),
                        tr("floor plan"));
}

void MNMainWinImpl::fileExportKorvelCurrent()
{
    if (m_topPane && m_topPane->getKorvelView())
        exportGraphicsScene(m_topPane->getKorvelView()->korvelScene(), tr("Export table plan"),
                            tr("table plan"));
}

void MNMainWinImpl::fileExportTableChart()
{
    if (m_topPane)
        exportTextView(m_topPane->getTableChartView(), tr("Export table chart"));
}

void MNMainWinImpl::fileExportGuestChart()
{
    if (m_topPane)
        exportTextView(exportTextViewOf(m_topPane->getGuestChartView()), tr("Export guest chart"));
}

void MNMainWinImpl::fileExportStats()
{
    if (m_topPane)
        exportTextView(m_topPane->getStatsView(), tr("Export statistics"));
}

// ---- pane writers ----

void MNMainWinImpl::exportTextView(MNTextView *view, const QString &caption)
{
    // fileExportGuestChart passes null when the guest chart is no text view. The test comes before
    // the lock and the backup, so such a call leaves no trace.
    if (!view)
        return;
    // Held until the method returns, so the file dialog, the page dialog and the processEvents
    // calls all run under it. If it cannot be had, the export is dropped without a message.
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    QCoreApplication::processEvents();
    if (MNUserSettings *settings = userSettings(); settings && settings->backupOnExport())
        writeBackup(m_document->path(), 0);

    // The two lists are matched by position. A new format needs an entry at the same place in both
    // and a branch further down; without a branch its file would be filled with HTML, since the
    // last else takes whatever is left.
    const QStringList labels = {tr("PDF"), tr("Excel"), tr("Excel 97-2003"),
                                tr("Comma Separated Value"), tr("Text"), tr("HTML")};
    const QStringList extensions = {QStringLiteral("pdf"), QStringLiteral("xlsx"),
                                    QStringLiteral("xls"), QStringLiteral("csv"),
                                    QStringLiteral("txt"), QStringLiteral("htm")};
    QStringList filters;
    for (int i = 0; i < labels.size(); ++i)
        filters << exportFilter(labels.at(i), extensions.at(i));
    // The folder is joined without a separator, so getExportFolder has to end in one. No extension
    // is proposed; it comes from the dialog or from the chosen filter below.
    const QString proposal = getExportFolder() + exportBaseName() + QLatin1Char(' ')
                             + view->viewTitle();
    QString selected;
    QString path = askExportFileName(caption, proposal, filters, &selected);
    if (path.isEmpty())
        return;
    // Lower case is used for the comparisons only. A name typed as "CHART.PDF" is written as a PDF
    // under exactly that spelling.
    QString extension = QFileInfo(path).suffix().toLower();
    if (extension.isEmpty()) {
        extension = exportFilterExtension(selected);
        if (!extensions.contains(extension))
            extension = QStringLiteral("htm");
        path += QLatin1Char('.') + extension;
        // The dialog could only ask about replacing the name it saw. If "chart" was typed with the
        // filter "Excel (*.xlsx)", the file to be written is now "chart.xlsx", so an existing file
        // of that name has to be asked about here.
        if (!mayReplaceFile(path))
            return;
    } else if (!extensions.contains(extension) && extension != QLatin1String("html")) {
        // A name of another kind keeps its name; the filter says what to write.
        const QString chosen = exportFilterExtension(selected);
        // "chart.doc" with the Excel filter keeps its name, and extension becomes "xlsx" to pick
        // the writer. A filter that gives no known extension leads to HTML. The suffix "html"
        // never comes here: it is not in the list, but the last branch below writes it correctly.
        extension = extensions.contains(chosen) ? chosen : QStringLiteral("htm");
    }

    // Done once the questions about the name are over and before anything is read from the view.
    // The page dialog takes its shape from printRect, and the page, workbook and text writers all
    // use the view's content, which may be out of date for a pane that was hidden.
    view->bringUpToDate();

    if (extension == QLatin1String("pdf")) {
        const QRectF rect = view->printRect();
        const bool feet = m_document->units() == 1;
        QPrinter printer(QPrinter::HighResolution);
        // Cancelling the page dialog writes nothing, yet the folder is remembered, since the user
        // did choose a place there.
        if (!runExportPageDialog(this, rect, feet, &printer)) {
            setExportFolder(QFileInfo(path).absolutePath());
            return;
        }
        if (existsNotWritable(path)) {
            showCriticalMessage(cannotWriteMessage(path), tr("OK"));
            return;
        }
        bool drawn = false;
        // paintPages reports through this when it refuses to draw: above 0 it is the number of
        // pages the view would take. It is tested before drawn, so a chart that is too large gets
        // the advice to use Excel and not the general message about a file that cannot be written.
        int needed = 0;
        {
            // The cursor object lives only in this block. It is gone before a message box appears
            // or the finished file is opened.
            MNBusyCursor busy;
            printer.setOutputFileName(path);
            drawn = view->paintPages(&printer, &needed) > 0;
        }
        if (needed > 0)
            showCriticalMessage(tr("The %1 is too large for pages: at a size that can be read it "
                                   "takes %L2 pages, more than the %L3 a PDF is written with. "
                                   "Nothing was written to '%4'. Export it with the \"Excel\" "
                                   "file type, a workbook that holds it whole.")
                                        .arg(view->viewTitle())
                                        .arg(needed)
                                        .arg(MNPrintPages::kMaxPdfPages)
                                        .arg(path),
                                tr("OK"));
        else if (!drawn)
            showCriticalMessage(tr("Unable to write to %1.").arg(path), tr("OK"));
        else
            showExportedFile(path);
    } else if (extension == QLatin1String("xlsx") || extension == QLatin1String("xls")) {
        // The spreadsheet writer supplies its own message, so its text is shown as it is. A
        // failure returns at once and leaves the remembered export folder as it was.
        QString error;
        bool written = false;
        {
            MNBusyCursor busy;
            written = writeSpreadsheetFile(path, QStringLiteral("Mensaro"), view->textRows(), true,
                                           &error);
        }
        if (!written) {
            showCriticalMessage(error, tr("OK"));
            return;
        }
        showExportedFile(path);
    } else {
        // The number tells askConvertToAscii what sort of text it gets: 0 for tab-separated text,
        // 1 for comma-separated values and 2 for HTML, which is the starting value because the
        // last branch does not set it.
        int kind = 2;
        QString text;
        {
            MNBusyCursor busy;
            if (extension == QLatin1String("csv")) {
                kind = 1;
                text = view->squeezeBlankLines(QStringLiteral(","));
            } else if (extension == QLatin1String("txt")) {
                kind = 0;
                text = view->squeezeBlankLines(QStringLiteral("\t"));
            } else {
                text = view->html();
            }
        }
        // The text is complete before the file is touched. askConvertToAscii writes it to the
        // device, and its result is what the callback returns, so a false from there counts as a
        // failed write and leads to the message below.
        const bool written = writeFileAtomically(
                path, [&](QIODevice &device, QString *) {
                    return askConvertToAscii(kind, &device, text);
                });
        if (!written) {
            showCriticalMessage(cannotWriteMessage(path), tr("OK"));
            return;
        }
        showExportedFile(path);
    }
    setExportFolder(QFileInfo(path).absolutePath());
}

// Gives back an empty path when the dialog is cancelled, a replacement is refused or the file is
// read-only, and leaves format untouched then. With a path, format may still be empty, which means
// an unknown suffix; the caller has to report that. The callers take their MNCommandLock first,
// because events are processed in here.
QString MNMainWinImpl::askPictureExportFile(const QString &caption, const QString &proposal,
                                            QString *format)
{
    if (MNUserSettings *settings = userSettings(); settings && settings->backupOnExport())
        writeBackup(m_document->path(), 0);
    const QStringList filters = {exportFilter(tr("PDF"), QStringLiteral("pdf")),
                                 exportFilter(tr("PNG image"), QStringLiteral("png")),
                                 exportFilter(tr("JPEG image"), QStringLiteral("jpg")),
                                 exportFilter(tr("WEBP image"), QStringLiteral("webp")),
                                 exportFilter(tr("Bitmap image"), QStringLiteral("bmp"))};
    QString selected;
    QString path = askExportFileName(caption, proposal, filters, &selected);
    if (path.isEmpty())
        return QString();
    if (QFileInfo(path).suffix().isEmpty()) {
        const QString extension = exportFilterExtension(selected);
        // "hall floor plan" with the filter "PNG image (*.png)" becomes "hall floor plan.png";
        // without a usable filter it becomes a PDF. As in exportTextView, the completed name is a
        // new one, so replacing it has to be asked about again.
        path += QLatin1Char('.') + (extension.isEmpty() ? QStringLiteral("pdf") : extension);
        if (!mayReplaceFile(path))
            return QString();
    }
    // Tested after the extension was added, so it is the final name that is checked.
    if (existsNotWritable(path)) {
        showCriticalMessage(cannotWriteMessage(path), tr("OK"));
        return QString();
    }
    QCoreApplication::processEvents();
    // Maps the suffix to the format name that the writers and the messages use, so "plan.JPG"
    // gives "JPEG". A suffix outside this table gives an empty format. The filters offered above
    // and this table have to list the same extensions.
    static const QHash<QString, QString> formats = {
        { QStringLiteral("pdf"), QStringLiteral("PDF") },
        { QStringLiteral("jpg"), QStringLiteral("JPEG") },
        { QStringLiteral("png"), QStringLiteral("PNG") },
        { QStringLiteral("webp"), QStringLiteral("WEBP") },
        { QStringLiteral("bmp"), QStringLiteral("BMP") },
    };
    *format = formats.value(QFileInfo(path).suffix().toLower());
    return path;
}

void MNMainWinImpl::exportGraphicsScene(MNGraphicsScene *scene, const QString &caption,
                                        const QString &nameWord)
{
    if (!scene)
        return;
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    QString format;
    const QString path = askPictureExportFile(
            caption, getExportFolder() + exportBaseName() + QLatin1Char(' ') + nameWord, &format);
    if (path.isEmpty())
        return;

    MNUserSettings *settings = userSettings();
    // The setting is a percentage, 5 when there are no settings, while the scene wants a fraction:
    // 5 becomes 0.05. Dividing by 100.0 keeps the result from being cut to 0 by integer division.
    const double margin = (settings ? settings->exportFloorPlanMargin() : 5) / 100.0;
    const bool largest = settings && settings->exportFloorPlanLargest();

    if (format.isEmpty()) {
        showCriticalMessage(tr("Unknown image format '%1'").arg(QFileInfo(path).suffix()),
                            tr("OK"));
    } else if (format == QLatin1String("PDF")) {
        const QRectF items = scene->itemsRect(margin);
        const bool feet = m_document->units() == 1;
        QPrinter printer(QPrinter::HighResolution);
        // The page is turned as the room is.
        if (runExportPageDialog(this, scene->sceneRect(), feet, &printer)) {
            // Stays false when the painter cannot begin, for instance because the file cannot be
            // opened. The result is then reported after the block, once the busy cursor is gone.
            bool drawn = false;
            {
                MNBusyCursor busy;
                printer.setOutputFileName(path);
                QPainter painter;
                if (painter.begin(&printer)) {
                    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                                           | QPainter::SmoothPixmapTransform);
                    QRectF r = items;
                    const QSizeF page = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
                    const bool landscape =
                            printer.pageLayout().orientation() == QPageLayout::Landscape;
                    // q is the height of the page divided by its width, as it will lie. QPageSize
                    // gives the sheet in its own upright form whatever the orientation, so for
                    // landscape the two sides are swapped: A4 gives 297 / 210, about 1.414,
                    // upright and 210 / 297, about 0.707, on its side.
                    const double q = landscape ? page.width() / page.height()
                                               : page.height() / page.width();
                    if (r.width() > 0 && r.height() / r.width() > q) {
                        // The plan is taller than the page's shape, so room is added left and
                        // right. For items of 10 by 20 on upright A4, 20 / 1.414 is 14.14, so each
                        // side grows by 2.07 and the items stay in the middle. The width test
                        // before it keeps an empty plan from dividing by zero.
                        const double grow = (r.height() / q - r.width()) / 2;
                        r.adjust(-grow, 0, grow, 0);
                    } else {
                        // The plan is wider than the page's shape, so room is added above and
                        // below. For items of 20 by 10 on upright A4, 1.414 * 20 is 28.28, so each
                        // edge moves out by 9.14.
                        const double grow = (q * r.width() - r.height()) / 2;
                        r.adjust(0, -grow, 0, grow);
                    }
                    const QRect target = printer.pageLayout().paintRectPixels(printer.resolution());
                    // The painter's origin already lies at the corner of the paintable area, so
                    // the target starts at 0,0 and takes only the size of that area. The source
                    // was fitted to the whole sheet, and margins can give the area a slightly
                    // different shape; keeping the aspect ratio stops the plan from being
                    // stretched.
                    scene->renderForOutput(&painter, false, QRectF(QPointF(0, 0), target.size()),
                                           r, Qt::KeepAspectRatio, false);
                    drawn = painter.end();
                }
            }
            if (drawn)
                showExportedFile(path);
            else
                showCriticalMessage(tr("Unable to write to %1.").arg(path), tr("OK"));
        }
    } else {
        MNBusyCursor busy;
        const QRectF r = scene->itemsRect(margin);
        // Pixels per scene unit, cut down until both sides fit. With the largest setting, a plan
        // of 2000 by 1500 would be 6000 wide, so k becomes 4096 / 2000 = 2.048 and the height
        // 3072. The height is tested with the k already reduced, so the second step can only lower
        // it further. A small plan stays at 3 and is not blown up to the limit.
        double k = largest ? 3.0 : 1.0;
        if (r.width() > 0 && int(r.width() * k) > exportImageMaxSide)
            k = exportImageMaxSide / r.width();
        if (r.height() > 0 && int(r.height() * k) > exportImageMaxSide)
            k = exportImageMaxSide / r.height();
        const QString hint =
                largest ? tr("\nTry unchecking the 'export image as large as possible'\nbox in the "
                             "'General' tab of the 'Preferences' window.")
                        : tr("\nTry closing some other applications.");
        QPixmap pixmap;
        scene->renderToPixmap(margin, pixmap, k);
        QString failure;
        if (pixmap.isNull()) {
            failure = tr("Unable to convert to image.\nYou may have insufficient memory.%1").arg(hint);
        } else {
            const QImage image = pixmap.toImage();
            // Each step can run out of memory by itself, so they are tested in order and the first
            // failure picks the message. The writer is called in the last condition, so only an
            // image of the full size gets to the file.
            if (image.isNull())
                failure = tr("Unable to convert to '%1' format image.\nYou may have insufficient "
                             "memory.%2")
                                  .arg(format, hint);
            else if (image.size() != pixmap.size())
                failure = tr("Unable to create '%1' format image.\nYou may have insufficient "
                             "memory.%2")
                                  .arg(format, hint);
            else if (!writeExportPicture(image, path, format.toLatin1()))
                failure = tr("Unable to save to '%1' as '%2' format image.\nYou may have "
                             "insufficient memory.%3")
                                  .arg(path, format, hint);
        }
        if (failure.isEmpty())
            showExportedFile(path);
        else
            showCriticalMessage(failure, tr("OK"));
    }
    // Once a file was named, its folder is remembered however the export ended: written, failed,
    // unknown format or page dialog cancelled.
    setExportFolder(QFileInfo(path).absolutePath());
}

QString MNMainWinImpl::askPdfExportPath(const QString &caption, const QString &nameEnd)
{
    if (MNUserSettings *settings = userSettings(); settings && settings->backupOnExport())
        writeBackup(m_document->path(), 0);
    // nameEnd carries its own leading space and final dot, so "hall", " table plan." and "pdf"
    // make "hall table plan.pdf". A translation of nameEnd has to keep both, or the proposal loses
    // its extension.
    QString path = askExportFileName(caption,
                                     getExportFolder() + exportBaseName() + nameEnd
                                             + QStringLiteral("pdf"),
                                     {exportFilter(tr("PDF"), QStringLiteral("pdf"))}, nullptr);
    if (path.isEmpty())
        return path;
    // Only a name with no suffix at all gets one. A name that ends in something else is kept as it
    // was typed.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".pdf");
        if (!mayReplaceFile(path))
            return QString();
    }
    QCoreApplication::processEvents();
    return path;
}

// ---- all tables ----

void MNMainWinImpl::fileExportKorvelAll()
{
    MNKorvelGraphicsView *korvelView = m_topPane ? m_topPane->getKorvelView() : nullptr;
    MNKorvelGraphicsScene *scene = korvelView ? korvelView->korvelScene() : nullptr;
    if (!scene)
        return;
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    const QString path = askPdfExportPath(tr("Export table plan"), tr(" table plan."));
    if (path.isEmpty())
        return;

    const QRectF rect = scene->printRect();
    const bool feet = m_document->units() == 1;
    QPrinter printer(QPrinter::HighResolution);
    if (!runExportPageDialog(this, rect, feet, &printer)) {
        setExportFolder(QFileInfo(path).absolutePath());
        return;
    }
    if (existsNotWritable(path)) {
        showCriticalMessage(cannotWriteMessage(path), tr("OK"));
        return;
    }
    bool drawn = false;
    {
        MNBusyCursor busy;
        // Each table measured once for all its pages.
        const MNPrintoutScope printout(scene);
        printer.setOutputFileName(path);
        // Read after the page dialog, since the size in device pixels depends on the paper,
        // orientation and margins chosen there.
        const int width = printer.width();
        const int height = printer.height();
        // One scale serves the whole document. The page count and each render call have to use the
        // same width, height and scale, or the pages counted would not be the pages drawn.
        const double scale = scene->fitScale(width, height);
        const int pages = scene->pagesForScale(width, height, scale, nullptr, nullptr);
        QPainter painter;
        if (painter.begin(&printer)) {
            drawn = true;
            for (int page = 1; page <= pages && drawn; ++page) {
                // A printer begins on its first page, so a new one is asked for from page 2 on;
                // asking before page 1 would put an empty sheet in front. If newPage fails, drawn
                // becomes false and ends the loop.
                if (page > 1)
                    drawn = printer.newPage();
                scene->render(width, height, scale, true, 0, 0, page, &painter);
            }
            // end() stands first so that it runs even when drawn is already false. The other way
            // round, && would skip it after a failed page.
            drawn = painter.end() && drawn;
        }
    }
    // A failed file is never followed by the after-export actions, which
    // could open an older file of the same name.
    if (drawn)
        showExportedFile(path);
    else
        showCriticalMessage(tr("Unable to write to %1.").arg(path), tr("OK"));
    setExportFolder(QFileInfo(path).absolutePath());
}

// ---- dashboard ----

void MNMainWinImpl::fileExportDashboard()
{
    MNDashboardView *view = m_topPane ? m_topPane->getDashboardView() : nullptr;
    if (!view)
        return;
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    QString format;
    // A failed backup or a declined name aside, the format decides the rest: PDF goes through a
    // printer and a page dialog, the picture formats are saved straight from the view's picture.
    const QString path = askPictureExportFile(
            tr("Export dashboard"), getExportFolder() + exportBaseName() + tr(" dashboard"),
            &format);
    if (path.isEmpty())
        return;

    const QString hint = tr("\nYou may have insufficient memory.\nTry closing some other "
                            "applications.");
    const QString cannotConvert = tr("Unable to convert to '%1' format image.").arg(format) + hint;
    const QString cannotSave =
            tr("Unable to save to '%1' as '%2' format image.").arg(path, format) + hint;
    if (format.isEmpty()) {
        showCriticalMessage(tr("Unknown image format '%1'").arg(QFileInfo(path).suffix()),
                            tr("OK"));
    } else if (format == QLatin1String("PDF")) {
        const bool feet = m_document->units() == 1;
        QPrinter printer(QPrinter::HighResolution);
        // Makes this a PDF printer before the page dialog uses it. Without it the printer would
        // stand for the system's default printer until a file name is set.
        printer.setOutputFormat(QPrinter::PdfFormat);
        if (runExportPageDialog(this, QRectF(view->rect()), feet, &printer)) {
            // Empty means success. The text is set inside the block and shown after it, when the
            // painter is closed and the busy cursor has gone.
            QString failure;
            {
                MNBusyCursor busy;
                printer.setOutputFileName(path);
                QPainter painter;
                if (!painter.begin(&printer)) {
                    failure = tr("Unable to write to %1.").arg(path);
                } else {
                    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                                           | QPainter::SmoothPixmapTransform);
                    const QPixmap pixmap = view->picture();
                    const QImage image = pixmap.isNull() ? QImage() : pixmap.toImage();
                    if (pixmap.isNull()) {
                        failure = cannotConvert;
                    } else if (image.isNull()) {
                        failure = cannotSave;
                    } else {
                        // Centred on the free axis of the paintable area. The
                        // PDF scales the picture: at the printer's resolution
                        // a scaled copy would take hundreds of megabytes.
                        QRectF target = printer.pageLayout().paintRectPixels(printer.resolution());
                        // The size the picture takes when fitted into the area; one side fills it
                        // and the other leaves room. A picture of 1600 by 900 in an area of 4000
                        // by 6000 is scaled to 4000 by 2250.
                        const QSize scaled = image.size().scaled(
                                QSize(int(std::round(target.width())),
                                      int(std::round(target.height()))),
                                Qt::KeepAspectRatio);
                        const QPointF corner = target.topLeft();
                        if (target.height() > scaled.height()) {
                            // In that example 6000 - 2250 leaves 3750, so the top moves down and
                            // the bottom moves up by 1875. The other branch does the same with
                            // left and right for a picture that fills the height.
                            const double spare = (target.height() - scaled.height()) / 2;
                            target.adjust(0, spare, 0, -spare);
                        } else {
                            const double spare = (target.width() - scaled.width()) / 2;
                            target.adjust(spare, 0, -spare, 0);
                        }
                        // The painter already counts from the corner of the paintable area, while
                        // paintRectPixels counts from the edge of the sheet. Without this shift
                        // the margins would be applied twice. The corner was saved before the
                        // centring, so the spare room stays in the target.
                        target.translate(-corner);
                        painter.drawImage(target, image);
                    }
                    // end() is the first operand, so the painter is closed on every path. An
                    // earlier failure keeps its own message, because it is the cause and the
                    // failed end only follows from it.
                    if (!painter.end() && failure.isEmpty())
                        failure = tr("Unable to write to %1.").arg(path);
                }
            }
            // A failed file is never followed by the after-export actions.
            if (failure.isEmpty())
                showExportedFile(path);
            else
                showCriticalMessage(failure, tr("OK"));
        }
    } else {
        QString failure;
        {
            MNBusyCursor busy;
            const QPixmap pixmap = view->picture();
            const QImage image = pixmap.isNull() ? QImage() : pixmap.toImage();
            if (pixmap.isNull())
                failure = cannotConvert;
            else if (image.isNull() || !image.save(path, format.toLatin1().constData()))
                failure = cannotSave;
        }
        if (failure.isEmpty())
            showExportedFile(path);
        else
            showCriticalMessage(failure, tr("OK"));
    }
    setExportFolder(QFileInfo(path).absolutePath());
}

// ---- stationery ----

void MNMainWinImpl::fileExportStationery()
{
    MNStationeryViewImpl *view = m_topPane ? m_topPane->getStationeryView() : nullptr;
    if (!view)
        return;
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    const QString path = askPdfExportPath(tr("Export stationery"), tr(" stationery."));
    if (path.isEmpty())
        return;
    checkStationeryBarcodeIds();

    // The whole sheet is paintable: the design places its items from the
    // paper's edge.
    const MNStationeryDocument &design = m_document->stationeryDocument();
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    // The dialog gets the page size of the design itself, not A4 or Letter as in
    // runExportPageDialog, because the items are placed for that sheet.
    MNExportPDFDlgImpl pageDialog(this, design.pageWidth(), design.pageHeight(),
                                  m_document->units() == 1 ? 2 : 0, &printer);
    if (pageDialog.exec() != QDialog::Accepted) {
        setExportFolder(QFileInfo(path).absolutePath());
        return;
    }
    if (existsNotWritable(path)) {
        showCriticalMessage(cannotWriteMessage(path), tr("OK"));
        return;
    }
    bool drawn = false;
    {
        MNBusyCursor busy;
        printer.setOutputFileName(path);
        // With setFullPage these are the dimensions of the whole sheet, margins included, and the
        // painter starts at the sheet's corner. The call above therefore has to come before they
        // are read.
        const int width = printer.width();
        const int height = printer.height();
        // Whole sheets whatever the preview showed, as printing counts them,
        // of the plan as it is now, even when the pane was out of sight.
        view->bringUpToDate();
        view->showWholePages();
        // Counted only after the view was refreshed and set to whole pages, since both can change
        // the number. The scale of 1.0 and the dimensions are the ones passed to render below.
        const int pages = view->pagesForScale(width, height, 1.0, nullptr, nullptr);
        QPainter painter;
        if (painter.begin(&printer)) {
            drawn = true;
            for (int page = 1; page <= pages && drawn; ++page) {
                if (page > 1)
                    drawn = printer.newPage();
                view->render(width, height, 1.0, true, 0, 0, page, &painter);
            }
            drawn = painter.end() && drawn;
        }
    }
    // A failed file is never followed by the after-export actions, which
    // could open an older file of the same name.
    if (drawn)
        showExportedFile(path);
    else
        showCriticalMessage(tr("Unable to write to %1.\nFile may be open in another application "
                               "or not writable.")
                                    .arg(path),
                            tr("OK"));
    setExportFolder(QFileInfo(path).absolutePath());
}

// ---- after an export ----

void MNMainWinImpl::showExportedFile(const QString &pathOrLink)
{
    // The prefix covers "https" as well. Anything else is taken for a file or folder and has to
    // exist, which also catches an exporter that reported success without leaving a file.
    const bool link = pathOrLink.startsWith(QLatin1String("http"));
    if (!link && !QFileInfo::exists(pathOrLink)) {
        showCriticalMessage(tr("Cannot find document '%1'").arg(pathOrLink), tr("OK"));
        return;
    }
    // Up to four actions follow: show the export, open its folder, copy its path or link, and mail
    // it. Each has its own setting and none waits for another. Without settings none of them runs.
    MNUserSettings *settings = userSettings();
    if (!settings)
        return;
    // The desktop's helpers answer later; their failures are told then.
    QPointer<MNMainWinImpl> self(this);
    if (settings->exportDisplay()) {
        // The window may have been closed by the time the answer arrives, so self is tested before
        // anything is shown. It captures copies, as this method has long returned by then. Success
        // is silent.
        const auto displayed = [self, pathOrLink, link](bool opened) {
            if (!self || opened)
                return;
            showCriticalMessage(
                    link ? tr("Unable to display '%1'. Please ensure your web browser is "
                              "correctly set-up.")
                                   .arg(pathOrLink)
                         : tr("Unable to display '%1'. Please ensure there is an application "
                              "associated with documents of this type.")
                                   .arg(pathOrLink),
                    tr("OK"));
        };
        if (link)
            openUrlThen(pathOrLink, this, displayed);
        else
            openLocalFileThen(pathOrLink, this, displayed);
    }
    if (settings->exportFolder()) {
        const QString folder = QDir::toNativeSeparators(QFileInfo(pathOrLink).absolutePath());
        openLocalFileThen(folder, this, [self, folder](bool opened) {
            if (self && !opened)
                showCriticalMessage(tr("Unable to display the '%1' folder.").arg(folder),
                                          tr("OK"));
        });
    }
    if (settings->exportClipboard())
        QApplication::clipboard()->setText(pathOrLink);
    if (settings->exportEmail()) {
        if (link) {
            // A link travels as the text of a mail, so a mailto address is enough. It is fully
            // encoded so that spaces, as %20, and special characters in the link reach the mail
            // program as part of the text.
            const QString address = mailtoLink(QString(), QString(), QString(), tr("My table plan"),
                                               pathOrLink)
                                            .toString(QUrl::FullyEncoded);
            openUrlThen(address, this, [self, pathOrLink](bool opened) {
                if (!self || opened)
                    return;
                // The clipboard is filled only when the mail program could not be opened, and
                // before the message, which tells the user that the link is already there.
                QApplication::clipboard()->setText(pathOrLink);
                showCriticalMessage(
                        tr("We are unable to integrate with the email on your computer.\nWe "
                           "have copied the link to your clipboard.\nPlease email the link "
                           "using your standard email software."),
                        tr("OK"));
            });
        } else {
            // A file has to be attached, which a mailto address has no standard way to do, so it
            // goes through the mail helper instead.
            sendMailWithAttachment(
                    QString(), tr("My table plan"), tr("Please find my table plan attached."),
                    pathOrLink, this, [self, pathOrLink](bool sent, const QString &) {
                        if (self && !sent)
                            showCriticalMessage(
                                    tr("We are unable to integrate with the email on your "
                                       "computer.\nPlease email the document using your "
                                       "standard email software to attach '%1'.")
                                            .arg(pathOrLink),
                                    tr("OK"));
                    });
        }
    }
}

// ---- mail ----

void MNMainWinImpl::fileEmailPlan()
{
    // Before the busy test: the answer does not depend on what else runs.
    if (m_document->path().isEmpty() || m_document->needsSaving()) {
        // The mail attaches the plan's file from disk. Unsaved changes would be missing from it
        // without anyone noticing, and a plan without a path has no file to attach.
        showCriticalMessage(tr("You need to save any changes before you try to email this plan."),
                            tr("OK"));
        return;
    }
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    MNBusyCursor busy;
    const QString body = tr("Please find my table plan attached.\n\nMensaro is required to read "
                            "the attached table plan. You can download a free trial from:\n%1")
                                 .arg(exportDownloadAddress());
    // Copied for the callback, which may run after this method has returned. The message then
    // names the file that was meant for the mail, even if another plan has been opened meanwhile.
    const QString path = m_document->path();
    QPointer<MNMainWinImpl> self(this);
    sendMailWithAttachment(
            QString(), tr("Table Plan"), body, path, this,
            [self, path](bool sent, const QString &error) {
                if (self && !sent)
                    showCriticalMessage(
                            tr("We are unable to integrate with your email package.\n(Error: "
                               "%1)\nThis may be due to how your PC and email is configured.\n"
                               "Please create an email as usual and attach this file:\n'%2'")
                                    .arg(error, path),
                            tr("OK"));
            });
}

// ---- web export ----

QString MNMainWinImpl::webExportCode()
{
    return m_document->ensureWebExportCode();
}

QString MNMainWinImpl::webExportAddress()
{
    // Uses the same base address and code as the upload in fileExportToWeb, so the link given to
    // the user leads to what was sent.
    return webExportViewAddress(webExportBaseAddress(), webExportCode());
}

void MNMainWinImpl::fileExportToWeb(bool detailed)
{
    // One upload at a time: a second would leave the first one's reply
    // without its owner.
    if (isWebExportInProgress())
        return;
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    QCoreApplication::processEvents();
    MNUserSettings *settings = userSettings();
    if (settings && settings->backupOnExport())
        writeBackup(m_document->path(), 0);
    const QString termsKey = QStringLiteral("warning/export_to_web");
    const int answer = showConfigurableWarning(
            settings, termsKey,
            tr("Mensaro web export terms of use:\n - The web export service is provided free of "
               "charge to Mensaro users 'as is' with no warranty of any kind.\n - We cannot "
               "guarantee 100% availability of our server.\n - We can withdraw this service at "
               "any time, without notice.\n - We may delete your exported data from our server at "
               "any time. Typically we will do this after 30 days where it\n  has not been "
               "accessed. However you can export it again as many times as required.\n - The "
               "exported plan is not password protected. Its address holds a long random code "
               "that only those you give it to can know; anyone with the address can see the "
               "exported data, but not the plan on your computer.\n - Every export sends the "
               "guests' names, titles and suffixes, their tables, seats, groups and RSVP, the "
               "groups and their members, the tables with their shapes, sizes and seats, and a "
               "picture of the floor plan.\n - A detailed export also sends each guest's "
               "gender, age, meal, special requirements, VIP and notes, the custom fields, and "
               "the notes of groups and tables."),
            tr("Accept"), tr("Cancel"));
    // 1 is Cancel, the second button, and -1 stops the export in the same way. Nothing has been
    // created or sent by then. On a refusal the value under termsKey is written as true, whatever
    // the warning left there.
    if (answer == 1 || answer == -1) {
        if (settings)
            settings->setValue(termsKey, true);
        return;
    }
    // Tested before the code, the picture and the files are made, so an address that is not https
    // ends the export without any of the plan being prepared for it.
    const QUrl uploadUrl = webExportUploadUrl(webExportBaseAddress());
    if (!isSecureUploadUrl(uploadUrl)) {
        showCriticalMessage(tr("The web export address '%1' is not a secure (https) address.")
                                    .arg(uploadUrl.toString()),
                            tr("OK"));
        return;
    }

    MNBusyCursor busy;
    const QString code = webExportCode();
    // A folder of our own, gone once the files are read into the upload.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        showCriticalMessage(tr("Failed to open XML file %1").arg(folder.path()), tr("OK"));
        return;
    }
    const QString xmlPath = folder.filePath(QStringLiteral("MensaroUpload.xml"));
    const QString imagePath = xmlPath + QStringLiteral(".png");

    // The picture and the guests' positions come from a scene built for this export, not from the
    // one on screen, so the export works without a floor plan pane. The unique_ptr frees the scene
    // on each of the returns below.
    MNFloorPlanGraphicsView *floorView = m_topPane ? m_topPane->getFloorPlanView() : nullptr;
    std::unique_ptr<MNFloorPlanGraphicsScene> scene(MNFloorPlanGraphicsScene::createFloorPlanScene(
            floorView ? static_cast<QObject *>(floorView->floorPlanScene()) : this, true,
            m_document.get()));
    const double margin = (settings ? settings->exportFloorPlanMargin() : 5) / 100.0;
    MNWebExportImage picture;
    picture.source = scene->itemsRect(margin);
    QPixmap pixmap;
    if (picture.source.width() > 0 && picture.source.height() > 0) {
        // The scale is kept in picture and used for the rendering, so what webExportXml is told
        // about the image matches the image that is sent.
        picture.scale = webExportImageScale(picture.source);
        scene->renderToPixmap(margin, pixmap, picture.scale);
    } else {
        // A plan with nothing on its floor has an empty rectangle and nothing to scale. A small
        // blank picture takes its place, because the upload below always needs an image file.
        pixmap = QPixmap(QStringLiteral(":/pngs/blank_32.png"));
        picture.scale = 1.0;
    }
    const QString format = QStringLiteral("PNG");
    QString failure;
    if (pixmap.isNull()) {
        failure = tr("Unable to convert to image.\nYou may have insufficient memory.");
    } else {
        const QImage image = pixmap.toImage();
        if (image.isNull())
            failure = tr("Unable to convert to '%1' format image.\nYou may have insufficient "
                         "memory.")
                              .arg(format);
        else if (image.size() != pixmap.size())
            failure = tr("Unable to create '%1' format image.\nYou may have insufficient memory.")
                              .arg(format);
        else if (!image.save(imagePath, "PNG"))
            failure = tr("Unable to save to '%1' as '%2' format image.\nYou may have insufficient "
                         "memory.")
                              .arg(imagePath, format);
        // Taken from the image itself and not worked out from source and scale, so rounding in the
        // rendering cannot make the XML disagree with the file. After a failure the values go
        // unused, as the method returns just below.
        picture.width = image.width();
        picture.height = image.height();
    }
    if (!failure.isEmpty()) {
        showCriticalMessage(failure, tr("OK"));
        return;
    }
    MNFloorPlanGraphicsScene *exportScene = scene.get();
    const QByteArray xml = webExportXml(
            *m_document, detailed, code, timeStamp(), picture,
            [exportScene](const MNGuest *guest, QPointF *pos) {
                // Looks up the guest's seat in the export scene and gives its origin in scene
                // coordinates, the same ones as picture.source. A guest without a seat item gives
                // false and leaves pos alone. The raw pointer is good here because scene lives
                // until the method ends.
                const MNSeatGraphicsItem *item = exportScene->seatItemOfGuest(guest);
                if (!item)
                    return false;
                *pos = item->mapToScene(QPointF(0, 0));
                return true;
            });
    QSaveFile file(xmlPath);
    if (!file.open(QIODevice::WriteOnly)) {
        showCriticalMessage(tr("Failed to open XML file %1").arg(xmlPath), tr("OK"));
        return;
    }
    // write returns the number of bytes it took, so anything but the full size is a failure.
    // QSaveFile puts the file under its name only in commit; without that call addFile would find
    // nothing at xmlPath.
    if (file.write(xml) != xml.size() || !file.commit()) {
        showCriticalMessage(tr("Failed to write XML file to %1").arg(xmlPath), tr("OK"));
        return;
    }

    auto *post = new FormPost;
    // Goes with the window, and with it the reply its slots answer.
    post->setParent(this);
    post->setUserAgent(QStringLiteral("Mensaro"));
    post->addField(QStringLiteral("hexCode"), code);
    if (!post->addFile(QStringLiteral("xmlFile"), xmlPath, QStringLiteral("text/xml"))
        || !post->addFile(QStringLiteral("imageFile"), imagePath, QStringLiteral("image/png"))) {
        // Nothing has been posted or connected yet and m_pendingUpload does not point here, so the
        // object can be deleted directly.
        delete post;
        showCriticalMessage(tr("Unable to read the export files for the upload."), tr("OK"));
        return;
    }
    // Set only once both files are in the form, so a failed preparation leaves no upload marked as
    // pending. The finished slot clears it.
    m_pendingUpload = post;
    // Connecting after the post is early enough, because the reply sends its signals from the
    // event loop, which does not run again before this method has set up its slots.
    QNetworkReply *reply = post->postData(uploadUrl);
    const QString address = webExportAddress();
    // Every slot answers its own reply and upload.
    connect(reply, &QNetworkReply::uploadProgress, post, [](qint64 sent, qint64 total) {
        // Qt reports a total of -1 when the size is unknown, and it can be 0, which must not be
        // divided by. Sent 150000 of 600000 shows 25. The sum is done in 64 bits and only the
        // result is cut to int.
        if (total > 0)
            setStatusProgress(int(sent * 100 / total));
    });
    // Qt sends errorOccurred before finished, so the code stored here is there when the finished
    // slot reads it. NoError is 0, hence the test against 0 below.
    connect(reply, &QNetworkReply::errorOccurred, post,
            [post](QNetworkReply::NetworkError error) { post->setErrorCode(int(error)); });
    connect(reply, &QNetworkReply::finished, post, [this, post, address] {
        // A finished bar leaves the status bar.
        setStatusProgress(100);
        if (post->errorCode() != 0) {
            showCriticalMessage(tr("Upload to '%1' failed with error code: %2.\nPlease ensure you "
                                   "have a working Internet connection and that the upload is not "
                                   "being blocked by a firewall.")
                                        .arg(address)
                                        .arg(post->errorCode()),
                                tr("OK"));
        } else {
            showInformationMessage(
                    tr("Your plan has been successfully exported to:\n%1").arg(address), tr("OK"));
            showExportedFile(address);
        }
        // Clears the member only if it still points to this upload, so a late answer cannot wipe
        // out the mark of another.
        if (m_pendingUpload == post)
            m_pendingUpload.clear();
        // The slot runs with post as its context object, so deleting it here directly would
        // destroy it in the middle of a call. deleteLater waits until control is back in the event
        // loop.
        post->deleteLater();
    });
}
