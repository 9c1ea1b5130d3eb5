// The picture label through which dialogs take a picture: shows it fitted,
// takes pictures and picture files dropped on it, loads files (shrunk to a
// limit when one is set) and reports a click so the owner can browse.
#pragma once

#include <QLabel>

// The file chooser for a picture, starting in folder; empty when cancelled.
QString browseForPicture(QWidget *parent, const QString &folder);

class MNImagePreview : public QLabel
{
    Q_OBJECT
public:
    explicit MNImagePreview(QWidget *parent = nullptr);

    // The largest width or height a loaded or dropped picture keeps; -1 none.
    void setMaximumImageSize(int pixels) { m_maximumImageSize = pixels; }
    int maximumImageSize() const { return m_maximumImageSize; }
    // Shows the picture of the file; false, with the picture unchanged, when
    // it cannot be read.
    bool loadImage(const QString &path);
    // The rectangle the picture of this size is drawn in.
    static QRect fittedRect(const QSize &picture, const QSize &widget);
    // Browse: the file chooser starts in the image folder; a picture loaded
    // makes its folder the image folder, a file that cannot be loaded is
    // told. Whether a picture was loaded.
    bool browseForImage();

signals:
    void imageChanged(const QString &pathOrUrl);
    void imageClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool shrinks(const QImage &image) const;
    QImage shrunk(const QImage &image) const;

    int m_maximumImageSize = -1;
};
