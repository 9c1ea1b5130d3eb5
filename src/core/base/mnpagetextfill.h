// A page of large tables shown as QTextDocument::setHtml shows it, in a
// fraction of the time: Qt's importer reads the page with every table cut
// to one empty cell, and one small template per kind of cell (the same
// markup with each text replaced by a placeholder); the tables are then
// grown by cursor and each cell takes its template's formats with its own
// texts. Parsing tens of thousands of styled cells is what made large
// reports slow to show.
#pragma once

#include <QDomElement>
#include <QList>
#include <QString>

class MNHTMLDocument;
class QTextDocument;

class MNPageTextFill
{
public:
    explicit MNPageTextFill(const MNHTMLDocument &page);

    // False for a page this cannot fill exactly as the importer would
    // (tables inside tables or below the body, row spans, header rows,
    // white-space rules): such a page goes through setHtml.
    bool isPossible() const { return m_possible; }
    // The page with each table cut to its last cell (and any empty rows
    // after it); set it as HTML first.
    QString skeletonHtml() const;
    // Fills the tables of the document that holds the skeleton. False when
    // a template came out other than expected, before anything changed: the
    // caller then sets the whole page as HTML.
    bool fillTables(QTextDocument &document) const;

private:
    const MNHTMLDocument &m_page;
    QList<QDomElement> m_tables;
    // Per table its last cell and the empty rows after that cell's row: the
    // skeleton keeps them, for what follows a table takes its format from
    // how the table ends.
    QList<QDomElement> m_lastCells;
    QList<int> m_trailingEmptyRows;
    bool m_possible = false;
};
