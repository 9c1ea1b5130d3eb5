#include "mnprintable.h"

#include "mnmessages.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {

// A count with a fraction goes to the next whole number away from zero.
int pagesNeeded(double extent)
{
    if (!std::isfinite(extent))
        return 0;
    return int(extent >= 0.0 ? std::ceil(extent) : std::floor(extent));
}

} // namespace

MNPrintable::MNPrintable(bool scalable, bool previewable, bool centrable)
    : m_scalable(scalable), m_previewable(previewable), m_centrable(centrable)
{
}

MNPrintable::~MNPrintable() = default;

int MNPrintable::pagesForScale(int pageWidth, int pageHeight, double scale, int *across,
                               int *down) const
{
    const QRectF r = printRect();
    const double s = scale * 0.99;
    const int a = pageWidth != 0 ? pagesNeeded(r.width() * s / pageWidth) : 0;
    const int d = pageHeight != 0 ? pagesNeeded(r.height() * s / pageHeight) : 0;
    if (across)
        *across = a;
    if (down)
        *down = d;
    return a * d;
}

double MNPrintable::fitScale(int pageWidth, int pageHeight)
{
    const QRectF r = printRect();
    if (r.width() <= 0.0 || r.height() <= 0.0)
        return 1.0;
    return qMin(pageWidth / r.width(), pageHeight / r.height());
}

bool MNPrintable::renderToPixmap(int width, int height, double scale, bool centred, int hAdjust,
                                 int vAdjust, int page, QPixmap *pixmap)
{
    if (!pixmap)
        return false;
    *pixmap = QPixmap(width, height);
    if (pixmap->isNull())
        return false;
    QPainter painter;
    if (painter.begin(pixmap)) {
        render(width, height, scale, centred, hAdjust, vAdjust, page, &painter);
        painter.end();
    } else {
        showCriticalMessage(QCoreApplication::translate("MNPrintable", "Unable to write to image."),
                            QCoreApplication::translate("MNPrintable", "OK"));
    }
    return !pixmap->isNull();
}
