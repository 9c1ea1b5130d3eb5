// The web export's document: the plan's guests, groups and tables as XML
// beside a picture of the floor plan, and the addresses of the service.
#pragma once

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <functional>

class MNDocument;
class MNGuest;

// The longest side of the uploaded picture.
constexpr int MNWebImageMaxSide = 1920;

// The scale at which a source rectangle (items rectangle with its margin)
// is drawn: 1, or less so that neither side exceeds 1920 pixels.
double webExportImageScale(const QRectF &source);

struct MNWebExportImage
{
    QRectF source;
    double scale = 1.0;
    int width = 0;
    int height = 0;
};

// Where a guest's seat is drawn in scene coordinates; false when the guest
// has no seat on the picture.
using MNWebSeatLocator = std::function<bool(const MNGuest *guest, QPointF *scenePos)>;

// The XML text: doctype "korvel_web", root with info, guests, groups,
// tables and floorplan_image, indent 1, no declaration, UTF-8.
QByteArray webExportXml(const MNDocument &document, bool detailed, const QString &code,
                        const QString &created, const MNWebExportImage &image,
                        const MNWebSeatLocator &locateSeat);

// The service's address from the settings, without a trailing "/".
QString webExportBaseAddress();
QUrl webExportUploadUrl(const QString &base);
QString webExportViewAddress(const QString &base, const QString &code);
// Uploads go over HTTPS only; plain HTTP is accepted for the local machine,
// where nothing leaves it.
bool isSecureUploadUrl(const QUrl &url);
