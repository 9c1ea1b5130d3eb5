#include "mnspreadsheetreader.h"

bool MNSpreadsheetReader::readXlsx(const QString &path)
{
    Q_UNUSED(path);
    m_book->m_error = QStringLiteral("Not yet available.");
    return false;
}
