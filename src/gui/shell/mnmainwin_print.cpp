// The main window's printing: the one printer of the run, the File menu's
// Print, Page Setup and Order Posters, and the print dialog the panes open.
#include "mnmainwinimpl.h"

#include "mnballoontips.h"
#include "mnbusylock.h"
#include "mndocument.h"
#include "mnfilequestions.h"
#include "mnmessages.h"
#include "mnpanetabs.h"
#include "mnprintdlgimpl.h"
#include "mnusersettings.h"
#include "mnview.h"
#include "mnweblinks.h"
#include "ui_mnmainwin.h"

#include <QAction>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

std::function<bool()> g_printersInstalledHook;

bool printersInstalled()
{
    if (g_printersInstalledHook)
        return g_printersInstalledHook();
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

} // namespace

void MNMainWinImpl::setPrintersInstalledTestHook(std::function<bool()> hook)
{
    g_printersInstalledHook = std::move(hook);
}

// Made once in screen resolution, so page size, orientation, range and
// copies chosen in one print stay for the next.
void MNMainWinImpl::createPrinter()
{
    if (!m_printer)
        m_printer = new QPrinter(QPrinter::ScreenResolution);
    enableCommand(m_ui->m_filePageSetupAction, isPrinterUsable());
}

bool MNMainWinImpl::isPrinterUsable() const
{
    return m_printer && m_printer->isValid();
}

int MNMainWinImpl::printerPageWidth() const
{
    if (!isPrinterUsable())
        return 0;
    return m_printer->pageLayout().paintRectPixels(m_printer->resolution()).width();
}

bool MNMainWinImpl::runPrintDialog(QWidget *parent, MNPrintable *printable, MNDocument *document)
{
    if (!printable || !isPrinterUsable())
        return false;
    MNPrintDlgImpl dialog(parent ? parent : this, printable, document, m_printer);
    return dialog.exec() == QDialog::Accepted;
}

void MNMainWinImpl::filePrint()
{
    // With no printer queue, Qt's PDF output is the printer: the print
    // dialog then writes into a PDF file it asks for.
    if (m_printer && !printersInstalled() && m_printer->outputFormat() != QPrinter::PdfFormat)
        m_printer->setOutputFormat(QPrinter::PdfFormat);
    if (!isPrinterUsable()) {
        showCriticalMessage(tr("No printers found."), tr("OK"));
        return;
    }
    MNCommandLock lock;
    if (!lock.acquired())
        return;
    if (MNUserSettings *settings = userSettings(); settings && settings->backupOnPrint())
        writeBackup(m_document->path(), 0);
    // The pane in front prints itself, from what the plan holds now.
    if (MNView *view = m_topPane ? m_topPane->currentView() : nullptr) {
        view->bringUpToDate();
        if (view->canPrint())
            view->print();
    }
    enableCommand(m_ui->m_filePageSetupAction, isPrinterUsable());
}

QString MNMainWinImpl::askPrintFileName(QWidget *parent)
{
    QString proposal = getExportFolder() + exportBaseName();
    if (MNView *view = m_topPane ? m_topPane->currentView() : nullptr; view)
        proposal += QLatin1Char(' ') + view->viewTitle();
    proposal += QStringLiteral(".pdf");
    QString path = askExportFileName(tr("Print to PDF file"), proposal,
                                     { tr("PDF (*.pdf)") }, nullptr, parent);
    if (path.isEmpty())
        return QString();
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".pdf");
        // The name given was asked about, not the one written.
        if (!mayReplaceFile(path))
            return QString();
    }
    setExportFolder(QFileInfo(path).absolutePath());
    return path;
}

void MNMainWinImpl::filePageSetup()
{
    if (!isPrinterUsable())
        return;
    QPageSetupDialog dialog(m_printer, this);
    dialog.exec();
}

void MNMainWinImpl::fileOrderPrint()
{
    openUrl(stationeryShopAddress());
    markBalloonTipDone(QStringLiteral("order_prints"));
}
