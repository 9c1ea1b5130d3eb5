/*
 * Supplies defaults that rest on two things each printable provides: printRect for the measuring
 * and render for the drawing. Page counts go from pagesForPrintout through pagesForScale, and the
 * opening scale comes from fitScale, so overriding the inner method changes the outer one too.
 */
#include "mnprintable.h"

#include "mnmessages.h"
#include "mnprintpages.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>

MNPrintable::MNPrintable(bool scalable, bool previewable, bool centrable)
    : m_scalable(scalable), m_previewable(previewable), m_centrable(centrable)
{
}

MNPrintable::~MNPrintable() = default;

int MNPrintable::pagesForScale(int pageWidth, int pageHeight, double scale, int *across,
                               int *down) const
{
    const QRectF r = printRect();
    const int a = MNPrintPages::pagesToCover(r.width(), scale, pageWidth);
    const int d = MNPrintPages::pagesToCover(r.height(), scale, pageHeight);
    if (across)
        *across = a;
    if (down)
        *down = d;
    return a * d;
}

int MNPrintable::pagesForPrintout(int pageWidth, int pageHeight, double scale, bool, int, int,
                                  int *across, int *down) const
{
    // Centring and fine adjustments are ignored; a printable whose render can push content onto
    // further pages must override this.
    return pagesForScale(pageWidth, pageHeight, scale, across, down);
}

int MNPrintable::pageLimit() const
{
    return MNPrintPages::kMaxPdfPages;
}

double MNPrintable::fitScale(int pageWidth, int pageHeight)
{
    const QRectF r = printRect();
    if (r.width() <= 0.0 || r.height() <= 0.0)
        return 1.0;
    // The tighter direction decides: content of 200 x 100 on a page of 1000 x 800 gives min(5, 8)
    // = 5. The test above keeps an empty rectangle from dividing by zero.
    return qMin(pageWidth / r.width(), pageHeight / r.height());
}

double MNPrintable::startScale(int pageWidth, int pageHeight)
{
    return fitScale(pageWidth, pageHeight);
}

bool MNPrintable::renderToPixmap(int width, int height, double scale, bool centred, int hAdjust,
                                 int vAdjust, int page, QPixmap *pixmap)
{
    if (!pixmap)
        return false;
    *pixmap = QPixmap(width, height);
    // Caught before painting starts, since begin would fail on a null pixmap and bring up the
    // message.
    if (pixmap->isNull())
        return false;
    QPainter painter;
    if (!painter.begin(pixmap)) {
        showCriticalMessage(QCoreApplication::translate("MNPrintable", "Unable to write to image."),
                            QCoreApplication::translate("MNPrintable", "OK"));
        return false;
    }
    // A new pixmap's pixels are undefined, so render has to paint the whole page, background
    // included.
    render(width, height, scale, centred, hAdjust, vAdjust, page, &painter);
    painter.end();
    return true;
}
