// One page of the printout as the printer will get it: the printable draws
// the page at twice the print scale (at least at the printer's resolution)
// and the picture is reduced smoothly to the label.
#pragma once

#include <QLabel>
#include <QPixmap>

class MNPrintable;
class QPaintDevice;

class MNPreviewPage : public QLabel
{
    Q_OBJECT
public:
    explicit MNPreviewPage(QWidget *parent = nullptr);

    // The page size comes from printer; neither is owned. Resets the scale
    // and the adjustments and renders.
    void setPrintable(QPaintDevice *printer, MNPrintable *printable, bool centred, int page);

    // Each stores its value and, with render, draws the page again.
    void setScale(double scale, bool render);
    void setCentred(bool centred, bool render);
    void setPage(int page, bool render);
    void setHAdjust(int adjust, bool render);
    void setVAdjust(int adjust, bool render);

    double scale() const { return m_scale; }
    int page() const { return m_page; }
    bool isCentred() const { return m_centred; }
    const QPixmap &pagePixmap() const { return m_pixmap; }

    void renderPage();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void renderAndRepaint(bool render);

    QPaintDevice *m_printer = nullptr;
    MNPrintable *m_printable = nullptr;
    double m_scale = 1.0;
    bool m_centred = true;
    int m_page = 0;
    int m_hAdjust = 0;
    int m_vAdjust = 0;
    QPixmap m_pixmap;
};
