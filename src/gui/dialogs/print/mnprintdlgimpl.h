// The one print dialog: a live preview of one page, the scale (or fit to
// one page), centring, fine adjustments, orientation and the printer's own
// settings; Print draws the page range through the printable.
#pragma once

#include "mndialog.h"
#include "mnprintable.h"

#include <memory>

class MNDocument;
class MNPrintable;
class QPrinter;
class QPushButton;
class QTimer;

namespace Ui {
class MNPrintDlg;
}

class MNPrintDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    // Neither the printable, the document nor the printer is owned.
    MNPrintDlgImpl(QWidget *parent, MNPrintable *printable, MNDocument *document,
                   QPrinter *printer);
    ~MNPrintDlgImpl() override;

    QString helpTopic() const override;
    // The pages Print sends to the printer, from its print range and the
    // page count; to below from prints nothing.
    void pageRange(int *from, int *to) const;
    bool isFitToPage() const { return m_fitToPage; }
    QPushButton *printButton() const { return m_printButton; }

public slots:
    // Prints; stays open, having said so, when the printer cannot be drawn on.
    void accept() override;

protected slots:
    void changeCentred();
    void changedHAdjust();
    void changedHAdjustAsynch();
    void changedVAdjust();
    void changedVAdjustAsynch();
    void changeScaling();
    void reveal(bool show);
    void setupPrinter();
    void setFitToPage();
    void updateNumPages();
    void changePage();
    void changeOrientation();
    void checkForPrintSetupBalloonTip();

private:
    void updatePreview();
    // The printable's first scale: fitted to one page, or (a long text)
    // its readable size over several pages.
    void openAtStartScale();
    void updatePrinterSummary();
    // The dialog fixed to the size its contents need.
    void fitSize();
    void showStatus(const QString &text, int milliseconds = 0);
    // After the printer's settings changed: fitted again, or counted again.
    void refitOrRecount();
    // Runs the fine adjustments still waiting for typing to pause.
    void flushAdjustments();
    // Tells why a printout of more pages than its limit is not printed.
    void refuseTooManyPages(int pages, int limit);

    std::unique_ptr<Ui::MNPrintDlg> m_ui;
    MNPrintable *m_printable;
    MNDocument *m_document;
    QPrinter *m_printer;
    // The printable keeps what it measures while the window is open.
    MNPrintoutScope m_printout;
    // The output file the user named in Setup, and was asked about there.
    QString m_namedFile;
    bool m_fitToPage = false;
    QPushButton *m_printButton = nullptr;
    // Fine adjustments reach the preview once typing pauses.
    QTimer *m_hAdjustTimer = nullptr;
    QTimer *m_vAdjustTimer = nullptr;
};
