/*
 * Lets the user choose scale, centring, fine shifts, orientation and printer for a printout, shows
 * the result page by page and prints it. A changed setting first goes through updateNumPages,
 * which asks the printable for its page count and adapts the printer's range and the page map;
 * then the preview renders the page the map has as current. accept prints from the same controls
 * and the same printer. m_fitToPage records whether the scale came from fitting, and
 * refitOrRecount uses it to decide what a change of paper does to the scale.
 */
#include "mnprintdlgimpl.h"

#include "mnballoontips.h"
#include "mncursors.h"
#include "mnfilequestions.h"
#include "mnmessages.h"
#include "mnpagesizes.h"
#include "mnprintable.h"
#include "mnprintpages.h"
#include "mnshellservices.h"
#include "mntextview.h"
#include "mnusersettings.h"
#include "mnview.h"
#include "ui_mnprintdlg.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <cmath>

namespace {

// Each change of a shift starts its timer afresh, so five steps 50 ms apart cause one recount and
// one render, 100 ms after the last step.
const int kAdjustDelayMilliseconds = 100;
// Printouts longer than this show their progress.
const int kPagesPrintedQuietly = 10;

// Switches a widget's painting off for the length of a block.
class MNNoUpdates
{
public:
    // The earlier state is remembered so that a block nested in another one on the same widget
    // does not switch painting back on too early.
    explicit MNNoUpdates(QWidget *widget) : m_widget(widget), m_was(widget->updatesEnabled())
    {
        m_widget->setUpdatesEnabled(false);
    }
    ~MNNoUpdates() { m_widget->setUpdatesEnabled(m_was); }
    // A copy would restore the state a second time, at the wrong moment.
    MNNoUpdates(const MNNoUpdates &) = delete;
    MNNoUpdates &operator=(const MNNoUpdates &) = delete;

private:
    QWidget *m_widget;
    bool m_was;
};

// A range from 0 to 0 means that no range was set, so it counts as all pages.
bool printsAllPages(const QPrinter *printer)
{
    return printer->printRange() == QPrinter::AllPages
            || (printer->printRange() == QPrinter::PageRange && printer->fromPage() == 0
                && printer->toPage() == 0);
}

} // namespace

MNPrintDlgImpl::MNPrintDlgImpl(QWidget *parent, MNPrintable *printable, MNDocument *document,
                               QPrinter *printer)
    : MNDialog(parent, true),
      m_ui(std::make_unique<Ui::MNPrintDlg>()),
      m_printable(printable),
      m_document(document),
      m_printer(printer),
      m_printout(printable)
{
    m_ui->setupUi(this);
    setupDialog(false);
    m_printButton = m_ui->m_buttonBox->addButton(tr("Print"), QDialogButtonBox::AcceptRole);

    m_hAdjustTimer = new QTimer(this);
    m_hAdjustTimer->setSingleShot(true);
    m_hAdjustTimer->setInterval(kAdjustDelayMilliseconds);
    connect(m_hAdjustTimer, &QTimer::timeout, this, &MNPrintDlgImpl::changedHAdjust);
    m_vAdjustTimer = new QTimer(this);
    m_vAdjustTimer->setSingleShot(true);
    m_vAdjustTimer->setInterval(kAdjustDelayMilliseconds);
    connect(m_vAdjustTimer, &QTimer::timeout, this, &MNPrintDlgImpl::changedVAdjust);

    connect(m_printButton, &QPushButton::clicked, this, &MNPrintDlgImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNPrintDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNPrintDlgImpl::help);
    connect(m_ui->m_centredCheckBox, &QCheckBox::toggled, this, &MNPrintDlgImpl::changeCentred);
    connect(m_ui->m_hSpinBox, &QSpinBox::valueChanged, this, &MNPrintDlgImpl::changedHAdjustAsynch);
    connect(m_ui->m_vSpinBox, &QSpinBox::valueChanged, this, &MNPrintDlgImpl::changedVAdjustAsynch);
    connect(m_ui->m_scaleSpinBox, &QSpinBox::valueChanged, this, &MNPrintDlgImpl::changeScaling);
    connect(m_ui->m_revealButton, &MNRevealButton::reveal, this, &MNPrintDlgImpl::reveal);
    connect(m_ui->m_setupButton, &QPushButton::clicked, this, &MNPrintDlgImpl::setupPrinter);
    connect(m_ui->m_fitButton, &QPushButton::clicked, this, &MNPrintDlgImpl::setFitToPage);
    connect(m_ui->m_navWidget, &MNPreviewNavigatorWidgetImpl::currentPageChanged, this,
            &MNPrintDlgImpl::changePage);
    // activated comes only from a choice by the user, so setting the index in updatePrinterSummary
    // does not lead back into changeOrientation.
    connect(m_ui->m_orientationCombo, &QComboBox::activated, this,
            &MNPrintDlgImpl::changeOrientation);

    reveal(false);

    m_ui->m_preview->setPrintable(m_printer, m_printable, m_ui->m_centredCheckBox->isChecked(),
                                  m_ui->m_navWidget->currentPage());
    // A printout that cannot be read below a size never goes below it.
    if (const double smallest = m_printable->smallestScale(); smallest > 0.0)
        m_ui->m_scaleSpinBox->setMinimum(
                qBound(MNPrintPages::kMinPercentage, int(std::ceil(smallest * 100.0 - 1e-6)),
                       MNPrintPages::kMaxPercentage));
    const bool scalable = m_printable->isScalable();
    m_ui->m_sizeLabel->setVisible(scalable);
    m_ui->m_scaleSpinBox->setVisible(scalable);
    m_ui->m_fitButton->setVisible(scalable);
    m_ui->m_navWidget->setBackgroundColour(palette().color(backgroundRole()));
    m_ui->m_navWidget->setVisible(scalable && m_printable->isPreviewable());
    m_ui->m_centredCheckBox->setVisible(m_printable->isCentrable());

    // This has to come before openAtStartScale: it gives the preview its fixed size, and the
    // rendering there reduces the picture to that size.
    updatePrinterSummary();
    if (MNUserSettings *settings = userSettings(); !settings || settings->printerCentered()) {
        // With its signal let through, the box would call changeCentred, which counts and renders
        // before the start scale is set. openAtStartScale passes the box's state to the preview
        // anyway.
        const QSignalBlocker blocker(m_ui->m_centredCheckBox);
        m_ui->m_centredCheckBox->setChecked(true);
    }
    openAtStartScale();
    m_printButton->setDefault(false);
    m_printButton->setAutoDefault(false);
    // With this as the receiver, the call is dropped when the dialog is destroyed within the three
    // seconds.
    QTimer::singleShot(3000, this, &MNPrintDlgImpl::checkForPrintSetupBalloonTip);
}

MNPrintDlgImpl::~MNPrintDlgImpl() = default;

QString MNPrintDlgImpl::helpTopic() const
{
    return QStringLiteral("Print_window.htm");
}

void MNPrintDlgImpl::showStatus(const QString &text, int milliseconds)
{
    if (QMainWindow *window = mainWindow())
        window->statusBar()->showMessage(text, milliseconds);
}

// Both ends belong to the range, so 3 to 5 is three pages. For all pages the end comes from the
// page map, so updateNumPages must have run for the current settings before this is called.
void MNPrintDlgImpl::pageRange(int *from, int *to) const
{
    if (printsAllPages(m_printer)) {
        *from = 1;
        *to = m_ui->m_navWidget->pageCount();
    } else if (m_printer->printRange() == QPrinter::PageRange) {
        *from = m_printer->fromPage();
        *to = m_printer->toPage();
    } else {
        *from = 1;
        *to = 1;
    }
}

// Whatever can refuse the print comes before painter.begin(), which starts the job: the page
// limit, the missing file name and the file that would be replaced. Each refusal, failure or
// cancellation returns with the dialog still open, so that the settings can be changed; only a
// finished print reaches MNDialog::accept().
void MNPrintDlgImpl::accept()
{
    // A fine adjustment typed just before Print still decides the pages.
    flushAdjustments();
    int from = 1;
    int to = 0;
    pageRange(&from, &to);
    // A limit of 0 or less means there is none. A range from 2 to 5 counts as 5 - 2 + 1 = 4 pages.
    if (const int limit = m_printable->pageLimit(); limit > 0 && to - from + 1 > limit) {
        refuseTooManyPages(to - from + 1, limit);
        return;
    }
    // Printing into a PDF with no file named yet asks for one each time, so
    // one print never silently overwrites the last.
    QString askedFile;
    const QString remembered = m_printer->outputFileName();
    if (m_printer->outputFormat() == QPrinter::PdfFormat && remembered.isEmpty()) {
        MNShellServices *shell = shellServices();
        askedFile = shell ? shell->askPrintFileName(this) : QString();
        if (askedFile.isEmpty())
            return;
        m_printer->setOutputFileName(askedFile);
    } else if (remembered != m_namedFile && !mayReplaceFile(remembered)) {
        // A file kept from an earlier print: the user named it then, not now.
        return;
    }
    // Covers every way out below, including failure and cancellation. It runs only when the method
    // returns, so the cancelled branch can still read the file name to remove the file.
    const auto forgetAskedFile = qScopeGuard([this, &askedFile] {
        if (!askedFile.isEmpty())
            m_printer->setOutputFileName(QString());
    });

    MNBusyCursor busy;
    showStatus(tr("Printing%1").arg(QStringLiteral("...")));

    QPainter painter;
    if (!painter.begin(m_printer)) {
        showStatus(QString());
        showCriticalMessage(tr("Unable to write to printer."), tr("OK"));
        return;
    }
    // A long print shows how far it is and can be stopped.
    std::unique_ptr<QProgressDialog> progress;
    if (to - from + 1 > kPagesPrintedQuietly) {
        progress = std::make_unique<QProgressDialog>(tr("Printing..."), tr("Cancel"), 0,
                                                     to - from + 1, this);
        progress->setWindowTitle(windowTitle());
        progress->setWindowModality(Qt::WindowModal);
        // Without this the progress dialog would wait to see whether the work takes long enough.
        // Closing is left to progress.reset() below and not to its own count of steps.
        progress->setMinimumDuration(0);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        progress->show();
    }
    const double scale = m_ui->m_scaleSpinBox->value() / 100.0;
    bool cancelled = false;
    for (int page = from; page <= to; ++page) {
        if (progress) {
            progress->setLabelText(
                    tr("Printing page %L1 of %L2").arg(page - from + 1).arg(to - from + 1));
            // Lets a click on Cancel through.
            progress->setValue(page - from);
            if (progress->wasCanceled()) {
                cancelled = true;
                break;
            }
        }
        showStatus(tr("Printing page %1").arg(page));
        // The painter starts on a fresh page, so only the later pages need newPage(); calling it
        // for the first one too would print an empty sheet.
        if (page > from)
            m_printer->newPage();
        // The name is compared after the drawing and put back if it changed, so that the following
        // pages keep the chosen printer.
        const QString name = m_printer->printerName();
        m_printable->render(m_printer->width(), m_printer->height(), scale,
                            m_ui->m_centredCheckBox->isChecked(), m_ui->m_hSpinBox->value(),
                            m_ui->m_vSpinBox->value(), page, &painter);
        if (m_printer->printerName() != name)
            m_printer->setPrinterName(name);
    }
    if (cancelled) {
        // The job is aborted while the painter is still active, because painter.end() would finish
        // it as a normal print.
        m_printer->abort();
        painter.end();
        // A PDF of some of its pages would pass for the whole printout.
        if (m_printer->outputFormat() == QPrinter::PdfFormat)
            QFile::remove(m_printer->outputFileName());
        progress.reset();
        showStatus(tr("Printing cancelled"), 2000);
        return;
    }
    progress.reset();
    // Ending the painter finishes the job, so a failure can still appear here. The choices below
    // are stored only after a success, and a failed or cancelled print leaves the stored ones as
    // they were.
    if (!painter.end()) {
        showStatus(QString());
        showCriticalMessage(tr("Unable to write to printer."), tr("OK"));
        return;
    }
    if (MNUserSettings *settings = userSettings()) {
        settings->setPrinterCentered(m_ui->m_centredCheckBox->isChecked());
        settings->setPrinterFitToPage(m_fitToPage);
    }
    showStatus(tr("Printing complete"), 2000);
    MNDialog::accept();
}

// Takes the scale at which the printout fits the current paper, turns it into a whole percentage
// and then counts and renders with it. The spin box is silenced meanwhile, because changeScaling
// would do the same work once more. The flag is set so that a later change of paper fits the
// printout again.
void MNPrintDlgImpl::setFitToPage()
{
    MNBusyCursor busy;
    const double scale = m_printable->fitScale(m_printer->width(), m_printer->height());
    {
        const QSignalBlocker blocker(m_ui->m_scaleSpinBox);
        m_ui->m_scaleSpinBox->setValue(MNPrintPages::fitPercentage(scale));
    }
    updateNumPages();
    updatePreview();
    m_fitToPage = true;
}

void MNPrintDlgImpl::openAtStartScale()
{
    const int width = m_printer->width();
    const int height = m_printer->height();
    const double scale = m_printable->startScale(width, height);
    // A start scale equal to the fitting one goes through setFitToPage, so that the dialog opens
    // in fitting mode and not with a fixed percentage that happens to match.
    if (scale == m_printable->fitScale(width, height)) {
        setFitToPage();
        return;
    }
    // Rounds down, so the printout does not come out larger than asked unless the lower bound
    // raises it. The small addition absorbs floating point error: 0.29 * 100 comes out slightly
    // under 29, and floor alone would make 28 of it.
    const int start = qBound(MNPrintPages::kMinPercentage, int(std::floor(scale * 100.0 + 1e-6)),
                             MNPrintPages::kMaxPercentage);
    {
        const QSignalBlocker blocker(m_ui->m_scaleSpinBox);
        m_ui->m_scaleSpinBox->setValue(start);
    }
    updateNumPages();
    updatePreview();
    m_fitToPage = false;
}

// Must run before the preview renders, since a smaller grid can lower the current page. It only
// stores that page in the preview; the callers start the rendering, so one change renders once.
void MNPrintDlgImpl::updateNumPages()
{
    MNBusyCursor busy;
    int across = 0;
    int down = 0;
    const int pages = m_printable->pagesForPrintout(
            m_printer->width(), m_printer->height(), m_ui->m_scaleSpinBox->value() / 100.0,
            m_ui->m_centredCheckBox->isChecked(), m_ui->m_hSpinBox->value(),
            m_ui->m_vSpinBox->value(), &across, &down);
    // The range chosen for an earlier page count may no longer fit. The printer and the summary
    // are touched only if clamping changed something.
    const MNPrintPages::Range before { m_printer->fromPage(), m_printer->toPage() };
    const MNPrintPages::Range after = MNPrintPages::clampRange(before, pages);
    if (after.from != before.from || after.to != before.to)
        m_printer->setFromTo(after.from, after.to);
    const int height = m_printer->height();
    // A height of 0 is passed on as aspect 0.0, which makes the page map keep the shape it had.
    m_ui->m_navWidget->setPageGrid(across, down,
                                   height > 0 ? double(m_printer->width()) / height : 0.0);
    // The page map takes room of its own: the dialog grows to hold it, so
    // the fixed-size preview is never squeezed.
    const bool navigatorShown = !m_ui->m_navWidget->isHidden();
    // The state before was read with isHidden() because isVisible() is false for every child until
    // the dialog itself is shown, and this already runs in the constructor. The dialog is refitted
    // only when the map appears or disappears.
    m_ui->m_navWidget->setVisible(pages > 1);
    if (navigatorShown != (pages > 1))
        fitSize();
    m_ui->m_preview->setPage(m_ui->m_navWidget->currentPage(), false);
    if (after.from != before.from || after.to != before.to)
        updatePrinterSummary();
}

// Stores scale, page and centring without rendering and then renders once, where three separate
// renders would show two outdated pictures. The shifts are not passed here; changedHAdjust and
// changedVAdjust hand them over.
void MNPrintDlgImpl::updatePreview()
{
    MNBusyCursor busy;
    m_ui->m_preview->setScale(m_ui->m_scaleSpinBox->value() / 100.0, false);
    m_ui->m_preview->setPage(m_ui->m_navWidget->currentPage(), false);
    m_ui->m_preview->setCentred(m_ui->m_centredCheckBox->isChecked(), false);
    m_ui->m_preview->renderPage();
    m_ui->m_preview->update();
}

void MNPrintDlgImpl::changeScaling()
{
    updateNumPages();
    m_ui->m_preview->setScale(m_ui->m_scaleSpinBox->value() / 100.0, true);
    // A percentage chosen by the user ends fitting mode, so later changes of paper keep it.
    // setFitToPage blocks the signal and therefore does not end up here.
    m_fitToPage = false;
}

void MNPrintDlgImpl::changeCentred()
{
    // Centred, a page may move onto more pages or fewer.
    updateNumPages();
    m_ui->m_preview->setCentred(m_ui->m_centredCheckBox->isChecked(), true);
}

// Turning to another page changes neither the count nor the grid, so rendering is enough.
void MNPrintDlgImpl::changePage()
{
    m_ui->m_preview->setPage(m_ui->m_navWidget->currentPage(), true);
}

void MNPrintDlgImpl::changedHAdjustAsynch()
{
    m_hAdjustTimer->start();
}

void MNPrintDlgImpl::changedVAdjustAsynch()
{
    m_vAdjustTimer->start();
}

// Reached from the timer or from flushAdjustments. The count comes first, so that the preview
// renders a page which still exists after the shift.
void MNPrintDlgImpl::changedHAdjust()
{
    updateNumPages();
    m_ui->m_preview->setHAdjust(m_ui->m_hSpinBox->value(), true);
}

void MNPrintDlgImpl::changedVAdjust()
{
    // Moved, the printout may take more pages or fewer.
    updateNumPages();
    m_ui->m_preview->setVAdjust(m_ui->m_vSpinBox->value(), true);
}

// A running timer means a shift that has not been counted yet. It is stopped before the work is
// done at once; otherwise it would fire later and could recount during the print, while the
// progress dialog handles events.
void MNPrintDlgImpl::flushAdjustments()
{
    if (m_hAdjustTimer->isActive()) {
        m_hAdjustTimer->stop();
        changedHAdjust();
    }
    if (m_vAdjustTimer->isActive()) {
        m_vAdjustTimer->stop();
        changedVAdjust();
    }
}

void MNPrintDlgImpl::refuseTooManyPages(int pages, int limit)
{
    // Named as the pane names itself: the printout is a pane's, or a scene
    // its pane shows.
    const MNView *view = dynamic_cast<const MNView *>(m_printable);
    // A printable that is no view leaves the parent widget to give the name. If that is no view
    // either, or there is no parent, the general word is used.
    if (!view)
        view = dynamic_cast<const MNView *>(parentWidget());
    const QString what = view ? view->viewTitle() : tr("printout");
    const int percent = m_ui->m_scaleSpinBox->value();
    QString text;
    if (dynamic_cast<const MNTextView *>(m_printable)) {
        // Printing smaller is suggested only while the spin box is above its minimum; at the
        // minimum, exporting is the one way left.
        text = percent > m_ui->m_scaleSpinBox->minimum()
                ? tr("The %1 is too large to print: at %2 % it takes %L3 pages, more than the %L4 "
                     "a printout may have. Print it smaller, or export it with the \"Excel\" file "
                     "type (File > Export), a workbook that holds it whole.")
                : tr("The %1 is too large to print: at the smallest size that can be read, %2 %, "
                     "it takes %L3 pages, more than the %L4 a printout may have. Export it with "
                     "the \"Excel\" file type (File > Export), a workbook that holds it whole.");
        text = text.arg(what).arg(percent).arg(pages).arg(limit);
    } else if (m_printable->isScalable()) {
        text = tr("The %1 is too large to print: at %2 % it takes %L3 pages, more than the %L4 "
                  "a printout may have. Print it smaller, or print a range of its pages "
                  "(Setup...).")
                       .arg(what)
                       .arg(percent)
                       .arg(pages)
                       .arg(limit);
    } else {
        // The percentage is left out here because the scale controls are hidden for a printout
        // that cannot be scaled.
        text = tr("The %1 is too large to print: it takes %L2 pages, more than the %L3 a "
                  "printout may have. Print a range of its pages (Setup...).")
                       .arg(what)
                       .arg(pages)
                       .arg(limit);
    }
    showCriticalMessage(text, tr("OK"));
}

// Hiding the shift controls does not reset them: their values still count for the page count and
// the print. Painting is off so that the four changes appear together.
void MNPrintDlgImpl::reveal(bool show)
{
    MNNoUpdates noUpdates(this);
    m_ui->m_hAdjustLabel->setVisible(show);
    m_ui->m_hSpinBox->setVisible(show);
    m_ui->m_vAdjustLabel->setVisible(show);
    m_ui->m_vSpinBox->setVisible(show);
}

// For use after the paper has changed. In fitting mode the percentage is worked out anew for the
// new page size; a percentage the user chose stays, and only the page count and the preview
// follow.
void MNPrintDlgImpl::refitOrRecount()
{
    if (m_fitToPage) {
        setFitToPage();
    } else {
        updateNumPages();
        updatePreview();
    }
}

void MNPrintDlgImpl::changeOrientation()
{
    MNBusyCursor busy;
    MNNoUpdates noUpdates(m_ui->m_preview);
    // Index 0 is landscape and 1 is portrait. updatePrinterSummary sets the combo box by the same
    // order, so the two must change together.
    const QPageLayout::Orientation wanted = m_ui->m_orientationCombo->currentIndex() == 0
            ? QPageLayout::Landscape
            : QPageLayout::Portrait;
    if (m_printer->pageLayout().orientation() != wanted)
        m_printer->setPageOrientation(wanted);
    // The summary comes first because it gives the preview the shape of the turned page, and the
    // rendering after it fills that size. Painting of the preview stays off until both are done.
    updatePrinterSummary();
    refitOrRecount();
}

void MNPrintDlgImpl::setupPrinter()
{
    // This key must match the one in checkForPrintSetupBalloonTip, or the tip would not be
    // recognised as the one for this button.
    markBalloonTipDone(QStringLiteral("print_setup_button"));
    const int pages = m_ui->m_navWidget->pageCount();
    // Offers the whole printout as the range to start from, unless the user has already chosen
    // one.
    if (m_printer->printRange() != QPrinter::PageRange)
        m_printer->setFromTo(1, pages);
    if (m_printer->copyCount() == 0)
        m_printer->setCopyCount(1);
    QPrintDialog dialog(m_printer, this);
    dialog.setMinMax(1, pages);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Named here, and asked about here when it was there already.
    m_namedFile = m_printer->outputFileName();
    // As in changeOrientation, the preview gets its new shape before anything is rendered; the
    // page size may have changed as well as the orientation.
    updatePrinterSummary();
    refitOrRecount();
}

void MNPrintDlgImpl::checkForPrintSetupBalloonTip()
{
    showBalloonTip(m_ui->m_setupButton, QStringLiteral("print_setup_button"), tr("Print setup"),
                   tr("Click here to change printer settings such as page size."), QString(),
                   10000);
}

// Activating the layout makes widgets just shown, hidden or resized count in minimumSizeHint(),
// which could otherwise still describe the old contents. The size is then fixed, so the dialog
// changes size only through this method.
void MNPrintDlgImpl::fitSize()
{
    if (layout())
        layout()->activate();
    setFixedSize(minimumSizeHint());
    adjustSize();
}

// Does more than write the text: it also sets the orientation box, gives the preview the shape of
// the page, refits the dialog and moves it to the middle of the screen. Callers that render must
// call it first. It does not count pages, so updateNumPages can call it without a loop.
void MNPrintDlgImpl::updatePrinterSummary()
{
    MNBusyCursor busy;
    {
        MNNoUpdates noUpdates(this);
        QString name = m_printer->printerName();
        if (m_printer->outputFormat() == QPrinter::PdfFormat)
            name = tr("PDF file");
        else if (name.isEmpty())
            name = tr("Unknown");
        QString text = tr("Printer: %1").arg(name);
        const QString size = pageSizeName(m_printer->pageLayout().pageSize());
        if (!size.isEmpty())
            text += tr("\nSize:  %1").arg(size);
        const bool landscape = m_printer->pageLayout().orientation() == QPageLayout::Landscape;
        {
            const QSignalBlocker blocker(m_ui->m_orientationCombo);
            m_ui->m_orientationCombo->setCurrentIndex(landscape ? 0 : 1);
        }
        text += tr(", Orientation: %1").arg(landscape ? tr("Landscape") : tr("Portrait"));
        QString pages;
        if (printsAllPages(m_printer))
            pages = tr("All");
        else if (m_printer->printRange() == QPrinter::PageRange)
            pages = tr("%1 to %2").arg(m_printer->fromPage()).arg(m_printer->toPage());
        text += tr(", Pages: %1").arg(pages);
        text += tr(", Copies: %1").arg(m_printer->copyCount());
        m_ui->m_printerNameLabel->setText(text);

        QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        // The limit is the length of the preview's longer side, with room kept for the rest of the
        // dialog. On 1920 x 1040 it is min(1820, 640) = 640, so a portrait page of 210 x 297 gets
        // 453 x 640 and a landscape one 640 x 453. It never drops below 100.
        const int limit = qMax(100, qMin(available.width() - 100, available.height() - 400));
        const int height = m_printer->height();
        const double aspect = height > 0 ? double(m_printer->width()) / height : 1.0;
        if (aspect > 1.0)
            m_ui->m_preview->setFixedSize(limit, qRound(limit / aspect));
        else
            m_ui->m_preview->setFixedSize(qRound(limit * aspect), limit);
    }
    // The dialog takes its new size before the move, as the centring below is worked out from its
    // frame.
    fitSize();
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        // The area's own origin is added because it is not 0 on a second screen or beside a task
        // bar. A frame 600 wide in an area of 1920 starts 660 from its left edge.
        move(available.x() + (available.width() - frameGeometry().width()) / 2,
             available.y() + (available.height() - frameGeometry().height()) / 2);
    }
}
