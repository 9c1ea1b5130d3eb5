// What the print dialog and the picture output ask of a printable pane or
// scene: its capabilities, the rectangle of content to print, the page
// background and the drawing of one page. Content units are the printable's
// own; page sizes are device pixels; a scale is pixels per content unit.
#pragma once

#include <QBrush>
#include <QRectF>

class QPainter;
class QPixmap;

class MNPrintable
{
public:
    MNPrintable(bool scalable, bool previewable, bool centrable);
    virtual ~MNPrintable();

    virtual QBrush backgroundBrush() const = 0;
    virtual bool isScalable() const { return m_scalable; }
    virtual bool isPreviewable() const { return m_previewable; }
    virtual bool isCentrable() const { return m_centrable; }
    // The pages across and down needed at the scale; their tiles hold the
    // whole print rectangle (see MNPrintPages::pagesToCover). Either pointer
    // may be null. Returns across x down.
    virtual int pagesForScale(int pageWidth, int pageHeight, double scale, int *across,
                              int *down) const;
    // The pages of the printout render draws: its content placed as render
    // places it, centred or not and moved by the fine adjustments. Those of
    // pagesForScale unless a move can take the content onto more pages.
    virtual int pagesForPrintout(int pageWidth, int pageHeight, double scale, bool centred,
                                 int hAdjust, int vAdjust, int *across, int *down) const;
    // The smallest scale whose printout can still be read; 0 when any will do.
    virtual double smallestScale() const { return 0.0; }
    // The most pages a printout may run to: beyond it the printout is
    // refused with its reason (a range of pages within it still prints).
    virtual int pageLimit() const;
    // The largest scale at which the print rectangle fits one page; 1.0 for
    // an empty one.
    virtual double fitScale(int pageWidth, int pageHeight);
    // The scale the print dialog opens at: fitted to one page unless the
    // printable says otherwise.
    virtual double startScale(int pageWidth, int pageHeight);
    // Draws one page into a new width x height picture; false when the
    // picture cannot be made (silently) or drawn on (with a message).
    virtual bool renderToPixmap(int width, int height, double scale, bool centred, int hAdjust,
                                int vAdjust, int page, QPixmap *pixmap);
    // Page numbers count from 1.
    virtual void render(int pageWidth, int pageHeight, double scale, bool centred, int hAdjust,
                        int vAdjust, int page, QPainter *painter) = 0;
    virtual QRectF printRect() const = 0;

    // Between these calls the content stays as it is (the print window is
    // modal), so a printable may keep what it measured for its pages.
    // Calls nest.
    virtual void beginPrintout() { }
    virtual void endPrintout() { }

private:
    bool m_scalable;
    bool m_previewable;
    bool m_centrable;
};

// A printout held for the length of a block.
class MNPrintoutScope
{
public:
    explicit MNPrintoutScope(MNPrintable *printable) : m_printable(printable)
    {
        if (m_printable)
            m_printable->beginPrintout();
    }
    ~MNPrintoutScope()
    {
        if (m_printable)
            m_printable->endPrintout();
    }
    MNPrintoutScope(const MNPrintoutScope &) = delete;
    MNPrintoutScope &operator=(const MNPrintoutScope &) = delete;

private:
    MNPrintable *m_printable;
};
