// The readers that fill a book: .xlsx/.xlsm from their zipped XML, .xls
// through FreeXL. Private to this layer.
#pragma once

#include "mnspreadsheet.h"

class MNSpreadsheetReader
{
public:
    explicit MNSpreadsheetReader(MNSpreadsheetBook *book) : m_book(book) {}

    bool readXlsx(const QString &path);
    bool readXls(const QString &path);

private:
    MNSpreadsheetBook *m_book;
};
