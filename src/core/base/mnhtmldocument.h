// The HTML page builder of the reports and charts: a DOM document with the
// few elements the text views render, two remembered cell styles, row
// banding, and the page read back as delimited text or rows of cells.
#pragma once

#include <QColor>
#include <QDomDocument>
#include <QDomElement>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class MNPageGrid;

class MNHTMLDocument : public QDomDocument
{
public:
    MNHTMLDocument();
    virtual ~MNHTMLDocument();

    // Clears everything and builds html, head (meta, title) and body.
    QDomElement startPage(const QString &title, const QColor &background,
                          const QString &contentType);
    QDomElement body() const { return m_body; }
    // No page at all: nothing to show, copy or export.
    void clearPage();

    // Returns the table's tbody; the row count starts again.
    QDomElement addTable(QDomNode parent, const QString &width, int border, int cellspacing,
                         int cellpadding, const QString &textAlign, const QColor &textColour,
                         const QColor &background, const QFont &font);
    QDomElement addRow(QDomNode parent, bool counted);
    QDomElement addCell(QDomNode row, const QString &text);
    QDomElement addSecondaryCell(QDomNode row, const QString &text);
    // Every text is data: it reaches the page as the characters written.
    // A size other than the relative font sizes (-7 to +7) is left out.
    QDomElement addStyledCell(QDomNode row, const QString &text, const QString &align,
                              const QString &width, const QColor &textColour,
                              const QColor &background, bool bold, const QFont &font,
                              const QString &verticalAlign, bool italic, bool underline,
                              const QString &size, int colspan);
    // b, i and u around the text, outermost first; returns the text node.
    QDomText addFormattedText(QDomNode container, const QString &text, bool bold, bool italic,
                              bool underline);
    // The last br added; null for a count of 0 or less.
    QDomElement addBreaks(QDomNode parent, int count);
    QDomElement addDiv(QDomNode parent);
    // A table too large for the DOM: its rows are recorded in the grid and
    // stand in tbody (from addTable, left empty) wherever the page is
    // written or read as text.
    MNPageGrid &addGrid(const QDomElement &tbody, int border, int cellpadding);
    // As addCell and addSecondaryCell, into a grid's last row. The cell
    // styles' widths are not kept: the charts that use these give none.
    void addGridCell(MNPageGrid &grid, const QString &text) const;
    void addGridSecondaryCell(MNPageGrid &grid, const QString &text) const;
    int gridCount() const { return int(m_grids.size()); }
    const MNPageGrid *grid(int index) const;
    std::shared_ptr<const MNPageGrid> sharedGrid(int index) const;
    // The grid standing in tbody, or null; its index, or -1.
    const MNPageGrid *gridOf(const QDomNode &tbody) const;
    int gridIndexOf(const QDomNode &tbody) const;
    // Writes every grid's rows into its tbody: the page's DOM as the calls
    // would have made it.
    void expandGrids();
    // The page with each grid's table written as a paragraph holding only
    // gridMarker(index), for a view that draws the rows itself.
    QString toStringWithGridMarkers() const;
    static QString gridMarker(int index);

    void setCellStyle(const QString &align, const QString &width, const QColor &textColour,
                      const QColor &background, bool bold, const QFont &font, int colspan);
    void setSecondaryCellStyle(const QString &align, const QString &width,
                               const QColor &textColour, const QColor &background, bool bold,
                               const QFont &font);
    // An invalid colour turns banding off.
    void setAlternateRowColour(const QColor &colour);
    int rowCount() const { return m_rowCount; }

    // The page serialised, one blank of indentation per level. Texts stay
    // escaped, so no name a user typed can become markup.
    QString toString() const;
    // One node as toString writes it, at the indentation depth; textOf, when
    // given, supplies the text written for each text node.
    static QString nodeToString(const QDomNode &node, int depth,
                                const std::function<QString(const QDomNode &)> &textOf = {});
    static QString colourToHtml(const QColor &colour);
    // "+2", "0", "-7": the sizes a font element may carry.
    static bool isValidFontSize(const QString &size);
    // Each row starts with "\r\n" and every cell ends with the separator;
    // with "," every text is a quoted field.
    QString plainText(const QString &separator) const;
    // One row per table, row and line break, one cell per text node; no
    // empty rows.
    QList<QStringList> textRows() const;

private:
    QDomElement m_body;
    QList<std::pair<QDomElement, std::shared_ptr<MNPageGrid>>> m_grids;
    QString m_cellAlign = QStringLiteral("center");
    QString m_cellWidth;
    QColor m_cellTextColour;
    QColor m_cellBackground;
    bool m_cellBold = true;
    QFont m_cellFont;
    int m_cellColspan = 0;
    QString m_secondaryAlign = QStringLiteral("center");
    QString m_secondaryWidth;
    QColor m_secondaryTextColour;
    QColor m_secondaryBackground;
    bool m_secondaryBold = true;
    QFont m_secondaryFont;
    int m_rowCount = 0;
    QColor m_alternateRowColour;
};
