#include "mnspreadsheet.h"

bool writeSpreadsheetFile(const QString &path, const QString &sheetName,
                          const QList<QStringList> &rows, bool heading, QString *errorText)
{
    Q_UNUSED(path);
    Q_UNUSED(sheetName);
    Q_UNUSED(rows);
    Q_UNUSED(heading);
    if (errorText)
        *errorText = QStringLiteral("Not yet available.");
    return false;
}

QString spreadsheetLibraryVersion()
{
    return QString();
}
