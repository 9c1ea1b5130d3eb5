/*
 * Takes a picture from the file chooser, a path or a drop and keeps it as the label's pixmap,
 * which painting scales afresh to the widget's current size. Browsing and dropped files both go
 * through loadImage, which reads, decodes, shrinks and shows the picture and then emits
 * imageChanged. Dropped picture data skips that route: dropEvent shrinks and shows it itself. A
 * picture that fails to load leaves the pixmap as it was and emits nothing.
 */
#include "mnimagepreview.h"

#include "mnballoontips.h"
#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mnfiles.h"
#include "mnmessages.h"
#include "mnshellservices.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

MNImagePreview::MNImagePreview(QWidget *parent) : QLabel(parent)
{
    setAcceptDrops(true);
}

QString browseForPicture(QWidget *parent, const QString &folder)
{
    // The four arguments give "Image (*.png ...);;All files (*.*)", with the two labels translated
    // and the patterns not.
    const QString filter =
            QStringLiteral("%1 (%2);;%3 (*.%4)")
                    .arg(MNImagePreview::tr("Image"),
                         QStringLiteral("*.png *.jpg *.jpeg *.webp *.bmp"),
                         MNImagePreview::tr("All files"), QStringLiteral("*"));
    const QString path = QDir::toNativeSeparators(QFileDialog::getOpenFileName(
            parent, QString(), folder, filter, nullptr, fileDialogOptions()));
    // Events already waiting, such as repaints of what the chooser covered, are handled before the
    // caller starts to load the file.
    QCoreApplication::processEvents();
    return path;
}

bool MNImagePreview::browseForImage()
{
    // Without a shell the chooser gets an empty start folder, and no folder is remembered
    // afterwards.
    MNShellServices *shell = shellServices();
    const QString path = browseForPicture(window(), shell ? shell->getImageFolder() : QString());
    if (path.isEmpty())
        return false;
    if (!loadImage(path)) {
        showCriticalMessage(tr("Unable to load '%1'").arg(path), tr("OK"));
        return false;
    }
    // Reached only after a successful load, so a cancelled chooser or an unreadable file leaves
    // the image folder alone.
    if (shell)
        shell->setImageFolder(QFileInfo(path).absolutePath());
    return true;
}

bool MNImagePreview::shrinks(const QImage &image) const
{
    // A side exactly at the limit is kept. Only a negative limit switches shrinking off; 0 counts
    // as a limit.
    return m_maximumImageSize >= 0
            && (image.width() > m_maximumImageSize || image.height() > m_maximumImageSize);
}

QImage MNImagePreview::shrunk(const QImage &image) const
{
    if (!shrinks(image))
        return image;
    MNBusyCursor busy;
    // The longer side becomes the limit and the other follows in proportion: with a limit of 1000,
    // 4000 x 3000 becomes 1000 x 750. A square picture takes the height branch, with the same
    // result.
    return image.width() > image.height()
            ? image.scaledToWidth(m_maximumImageSize, Qt::FastTransformation)
            : image.scaledToHeight(m_maximumImageSize, Qt::FastTransformation);
}

bool MNImagePreview::loadImage(const QString &path)
{
    QImage image;
    {
        // The inner block ends the busy cursor before the balloon tip or the signal. A failed read
        // leaves image null, so it takes the same way out as a failed decode.
        MNBusyCursor busy;
        // Only a regular file of a picture's size, and only the kinds of
        // picture a plan takes: an SVG that names other files is not drawn.
        QByteArray bytes;
        if (readRegularFile(path, &bytes))
            image = decodePicture(bytes, QString());
    }
    if (image.isNull())
        return false;
    // shrunk makes this test too; it is repeated here because the balloon must appear only when
    // the size really changes.
    if (shrinks(image)) {
        image = shrunk(image);
        showBalloonTip(this, QStringLiteral("resize_guest_image"), tr("Resize image"),
                       tr("The image has been automatically resized to a maximum width and "
                          "height of %1 pixels.")
                               .arg(m_maximumImageSize),
                       QString(), 10000);
    }
    setPixmap(QPixmap::fromImage(image));
    // Sent after the pixmap is set, so a receiver already finds the new picture here. The path
    // names the file at its full size, not the shrunk picture.
    emit imageChanged(path);
    return true;
}

void MNImagePreview::mousePressEvent(QMouseEvent *)
{
    emit imageClicked();
}

void MNImagePreview::dragEnterEvent(QDragEnterEvent *event)
{
    // Every drag is accepted, whatever it carries; dropEvent sorts out the content and tells the
    // user when it is no picture.
    event->acceptProposedAction();
}

void MNImagePreview::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    // Picture data wins over URLs when a drop carries both. It is shrunk without the balloon tip.
    if (data->hasImage()) {
        const QImage image = shrunk(qvariant_cast<QImage>(data->imageData()));
        setPixmap(QPixmap::fromImage(image));
        const QString url = data->hasUrls() && !data->urls().isEmpty()
                ? data->urls().first().toString()
                : QString();
        // This is a URL in text form, or empty when the drop had none, while loadImage sends a
        // plain file path; receivers must cope with both.
        emit imageChanged(url);
    } else if (data->hasUrls()) {
        const QString path =
                data->urls().isEmpty() ? QString() : data->urls().first().toLocalFile();
        if (!path.isEmpty() && !loadImage(path))
            showCriticalMessage(tr("'%1' is not recognized as an image file.").arg(path), tr("OK"));
    } else {
        showCriticalMessage(tr("Not recognized as an image"), tr("OK"));
    }
    event->acceptProposedAction();
}

QRect MNImagePreview::fittedRect(const QSize &picture, const QSize &widget)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return QRect();
    // A 400 x 200 picture in a 300 x 300 widget has ratio 2 against the widget's 1, so the width
    // decides: the size is 300 x 150, placed at (0, 75). The qMax avoids dividing by a widget
    // height of 0.
    const double ratio = double(picture.width()) / picture.height();
    QSize size;
    if (double(widget.width()) / qMax(1, widget.height()) > ratio)
        size = QSize(int(widget.height() * ratio), widget.height());
    else
        size = QSize(widget.width(), int(widget.width() / ratio));
    return QRect(QPoint((widget.width() - size.width()) / 2, (widget.height() - size.height()) / 2),
                 size);
}

void MNImagePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    const QPixmap shown = pixmap();
    if (!shown.isNull() && shown.width() > 0 && shown.height() > 0) {
        painter.drawPixmap(fittedRect(shown.size(), size()), shown);
        // A one-pixel outline is drawn one pixel beyond a rectangle's width and height, so without
        // the -1 the right and bottom edges would be cut off.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    const int side = qMin(width(), height());
    QRect square((width() - side) / 2, (height() - side) / 2, side, side);
    square.adjust(1, 1, -1, -1);
    painter.fillRect(square, Qt::white);
    painter.drawRect(square);
    // The button's text carries an & for its shortcut key, which must not show in the hint.
    const QString text = tr("Drop image here or click ")
            + QStringLiteral("\"%1\"").arg(tr("Browse...").remove(QLatin1Char('&')));
    // The hint shrinks until it fits the square, whatever the font's shapes.
    const QRect box = square.adjusted(5, 5, -5, -5);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    QFont font = painter.font();
    // A square 198 pixels high starts at 33 pixels and goes down one at a time. The lower bound of
    // 1 keeps setPixelSize from getting 0, and if nothing fits the text is drawn at 1 pixel.
    for (int pixels = qMax(1, square.height() / 6); pixels >= 1; --pixels) {
        font.setPixelSize(pixels);
        if (box.contains(QFontMetrics(font).boundingRect(box, flags, text)))
            break;
    }
    painter.setFont(font);
    painter.drawText(box, flags, text);
}
