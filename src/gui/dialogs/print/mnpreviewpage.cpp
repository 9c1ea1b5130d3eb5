/*
 * Renders one page of a printable into a pixmap and paints that pixmap over the label. The setters
 * only store values unless told to render, so a caller can change several and then call renderPage
 * once. paintEvent draws the stored pixmap and never renders, so a changed value shows only after
 * a render.
 */
#include "mnpreviewpage.h"

#include "mncursors.h"
#include "mnprintable.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

namespace {

// A preview picture larger than this (64 MB) counts as one that cannot be
// made: the label shows a few hundred pixels, and a 1000 % page at twice its
// scale would otherwise ask for over a gigabyte and seconds of drawing.
constexpr double kMaxPreviewPixels = 16.0 * 1024 * 1024;

} // namespace

MNPreviewPage::MNPreviewPage(QWidget *parent) : QLabel(parent) { }

void MNPreviewPage::setPrintable(QPaintDevice *printer, MNPrintable *printable, bool centred,
                                 int page)
{
    m_printer = printer;
    m_printable = printable;
    m_centred = centred;
    m_page = page;
    m_scale = 1.0;
    m_hAdjust = 0;
    m_vAdjust = 0;
    if (m_printable) {
        QPalette palette = this->palette();
        palette.setBrush(QPalette::All, backgroundRole(), m_printable->backgroundBrush());
        setPalette(palette);
    }
    setScaledContents(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    renderPage();
}

void MNPreviewPage::renderAndRepaint(bool render)
{
    if (!render)
        return;
    renderPage();
    update();
}

void MNPreviewPage::setScale(double scale, bool render)
{
    m_scale = scale;
    renderAndRepaint(render);
}

void MNPreviewPage::setCentred(bool centred, bool render)
{
    m_centred = centred;
    renderAndRepaint(render);
}

void MNPreviewPage::setPage(int page, bool render)
{
    m_page = page;
    renderAndRepaint(render);
}

void MNPreviewPage::setHAdjust(int adjust, bool render)
{
    m_hAdjust = adjust;
    renderAndRepaint(render);
}

void MNPreviewPage::setVAdjust(int adjust, bool render)
{
    m_vAdjust = adjust;
    renderAndRepaint(render);
}

void MNPreviewPage::renderPage()
{
    if (!m_printer || !m_printable)
        return;
    MNBusyCursor busy;
    const int pageWidth = m_printer->width();
    const int pageHeight = m_printer->height();
    // Twice the print scale, and never below the printer's own resolution;
    // halved while a picture that large cannot be made.
    bool rendered = false;
    // Each pass halves the factor. At scale 1.0 a page of 5000 x 7000 dots is too large at 2 and
    // at 1, and is drawn at 0.5 as 2500 x 3500. The next factor, 0.25, ends the loop.
    for (double factor = qMax(1.0, 2.0 * m_scale); factor > 0.25 && !rendered; factor *= 0.5) {
        const int w = int(pageWidth * factor);
        const int h = int(pageHeight * factor);
        if (double(w) * h > kMaxPreviewPixels)
            continue;
        // The scale is multiplied by the same factor as the page size, so the printout keeps its
        // proportion to the page.
        rendered = m_printable->renderToPixmap(w, h, factor * m_scale, m_centred, m_hAdjust,
                                               m_vAdjust, m_page, &m_pixmap);
    }
    const QImage image = rendered ? m_pixmap.toImage() : QImage();
    if (!image.isNull() && image.width() == m_pixmap.width()) {
        QSize target = size();
        // On a high density screen the picture needs the screen's own pixels: a label of 300 x 400
        // at ratio 2 is filled from a picture fitted into 600 x 800.
        const qreal ratio = devicePixelRatioF();
        if (ratio > 1.0)
            target = QSize(qRound(target.width() * ratio), qRound(target.height() * ratio));
        m_pixmap = QPixmap::fromImage(
                image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        return;
    }
    // The last resort draws straight at the label's size: a label 300 wide for a page 3000 wide
    // turns scale 1.0 into 0.1. The test keeps a printer without a width from causing a division
    // by zero.
    if (pageWidth > 0) {
        m_printable->renderToPixmap(width(), height(), width() * m_scale / pageWidth, m_centred,
                                    m_hAdjust, m_vAdjust, m_page, &m_pixmap);
    }
}

void MNPreviewPage::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (m_pixmap.isNull())
        return;
    MNBusyCursor busy;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is stretched to the whole label, so it keeps the page's shape only while the
    // label has that shape; the print dialog sees to this with setFixedSize.
    painter.drawImage(rect(), m_pixmap.toImage());
}
