// .xlsx written through libxlsxwriter, .xls by the layer's own writer. The
// library writes to a path of its own choosing only, so the workbook goes to
// a temporary folder first and then replaces the target in one step: a
// failed export never leaves a half-written file where the old one was.

#include "mnspreadsheet.h"
#include "mnspreadsheetreader.h"

#include "mnfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace {

// The built-in number format that makes a cell text.
constexpr uint8_t TextNumberFormat = 49;

// Stored texts spell characters as "_xHHHH_"; a text that holds such a
// sequence itself gets its underscore spelt so, or it would read back as
// the character.
QByteArray cellText(const QString &text)
{
    static const QRegularExpression escape(QStringLiteral("_(?=x[0-9A-Fa-f]{4}_)"));
    QString cell = text;
    if (cell.contains(QLatin1String("_x")))
        cell.replace(escape, QStringLiteral("_x005F_"));
    return cell.toUtf8();
}

// The characters of UTF-8 text, as the library counts them.
qsizetype utf8Characters(const QByteArray &text)
{
    qsizetype count = 0;
    for (const char c : text)
        count += (uchar(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// A workbook cell holds at most 32,767 characters as stored.
constexpr int MaxXlsxCellChars = 32767;

bool setError(QString *errorText, const QString &text)
{
    if (errorText)
        *errorText = text;
    return false;
}

// The rows and columns up to the last non-empty text.
QPair<int, int> usedSize(const QList<QStringList> &rows)
{
    int usedRows = 0;
    int usedCols = 0;
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = rows.at(r).size() - 1; c >= 0; --c) {
            if (!rows.at(r).at(c).isEmpty()) {
                usedRows = r + 1;
                usedCols = qMax(usedCols, c + 1);
                break;
            }
        }
    }
    return { usedRows, usedCols };
}

} // namespace

bool writeSpreadsheetFile(const QString &path, const QString &sheetName,
                          const QList<QStringList> &rows, bool heading, QString *errorText)
{
    for (const QChar c : { u'\\', u'/', u'*', u'?', u':', u'[', u']' }) {
        if (sheetName.contains(c))
            return setError(errorText, spreadsheetTr("'%1' is not allowed in Excel sheet names.").arg(c));
    }
    const QString cannotOpen =
            spreadsheetTr("Unable to open '%1'. Close the file if it is already open.").arg(path);
    const QString cannotWrite =
            spreadsheetTr("Unable to write to '%1'. Close the file if it is already open.").arg(path);
    if (path.trimmed().isEmpty())
        return setError(errorText, cannotOpen);
    const bool xls =
            QFileInfo(path).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0;
    // A table larger than a sheet is refused whole rather than cut.
    const int maxRows = xls ? 65536 : 1048576;
    const int maxCols = xls ? 256 : 16384;
    const QPair<int, int> size = usedSize(rows);
    if (size.first > maxRows || size.second > maxCols)
        return setError(errorText,
                        spreadsheetTr("Unable to write '%1': the table has %2 rows and %3 columns, "
                                      "and a sheet of this kind of workbook holds at most %4 rows "
                                      "and %5 columns.")
                                .arg(path)
                                .arg(size.first)
                                .arg(size.second)
                                .arg(maxRows)
                                .arg(maxCols));

    if (xls) {
        // The same names the .xlsx library accepts.
        if (sheetName.isEmpty() || sheetName.size() > 31 || sheetName.startsWith(QLatin1Char('\''))
            || sheetName.endsWith(QLatin1Char('\'')))
            return setError(errorText, spreadsheetTr("Unable to write to sheet '%1' to '%2'.")
                                               .arg(sheetName, path));
        // Refused rather than cut: the cell would lose part of a note.
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows.at(r).size(); ++c) {
                if (rows.at(r).at(c).size() > MaxXlsCellChars) {
                    // Named only where the cell fits whole.
                    const bool fitsXlsx =
                            utf8Characters(cellText(rows.at(r).at(c))) <= MaxXlsxCellChars;
                    return setError(
                            errorText,
                            (fitsXlsx ? spreadsheetTr("Unable to write '%1': row %2, column %3 "
                                                      "holds %4 characters, more than the %5 "
                                                      "that fit in a cell of an .xls workbook. "
                                                      "Choose .xlsx or CSV instead.")
                                      : spreadsheetTr("Unable to write '%1': row %2, column %3 "
                                                      "holds %4 characters, more than the %5 "
                                                      "that fit in a cell of an .xls workbook. "
                                                      "Choose CSV instead."))
                                    .arg(path)
                                    .arg(r + 1)
                                    .arg(c + 1)
                                    .arg(rows.at(r).at(c).size())
                                    .arg(MaxXlsCellChars));
                }
            }
        }
        if (!writeFileAtomically(path, xlsWorkbook(sheetName, rows, heading)))
            return setError(errorText, cannotWrite);
        return true;
    }

    QTemporaryDir folder;
    if (!folder.isValid())
        return setError(errorText, cannotOpen);
    const QByteArray tempFolder = QFile::encodeName(QDir::toNativeSeparators(folder.path()));
    const QString tempPath = folder.filePath(QStringLiteral("workbook.xlsx"));
    lxw_workbook_options options = {};
    options.tmpdir = const_cast<char *>(tempFolder.constData());
    lxw_workbook *workbook = workbook_new_opt(QFile::encodeName(tempPath).constData(), &options);
    if (!workbook)
        return setError(errorText, cannotOpen);

    lxw_format *plain = workbook_add_format(workbook);
    format_set_num_format_index(plain, TextNumberFormat);
    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);
    format_set_num_format_index(bold, TextNumberFormat);

    lxw_worksheet *sheet = workbook_add_worksheet(workbook, sheetName.toUtf8().constData());
    if (!sheet) {
        workbook_close(workbook);
        return setError(errorText,
                        spreadsheetTr("Unable to write to sheet '%1' to '%2'.").arg(sheetName, path));
    }
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        lxw_format *format = r == 0 && heading ? bold : plain;
        for (int c = 0; c < row.size(); ++c) {
            if (row.at(c).isEmpty())
                continue;
            const QByteArray text = cellText(row.at(c));
            // Refused rather than cut, as for .xls: the cell would lose part
            // of a note.
            const qsizetype characters = utf8Characters(text);
            if (characters > MaxXlsxCellChars) {
                workbook_close(workbook);
                return setError(errorText,
                                spreadsheetTr("Unable to write '%1': row %2, column %3 holds %4 "
                                              "characters, more than the %5 that fit in a cell "
                                              "of a workbook.")
                                        .arg(path)
                                        .arg(r + 1)
                                        .arg(c + 1)
                                        .arg(characters)
                                        .arg(MaxXlsxCellChars));
            }
            if (worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), text.constData(), format)
                != LXW_NO_ERROR) {
                workbook_close(workbook);
                return setError(errorText, cannotWrite);
            }
        }
    }

    if (workbook_close(workbook) != LXW_NO_ERROR)
        return setError(errorText, cannotWrite);
    QFile written(tempPath);
    if (!written.open(QIODevice::ReadOnly))
        return setError(errorText, cannotWrite);
    if (!writeFileAtomically(path, written.readAll()))
        return setError(errorText, cannotWrite);
    return true;
}

QString spreadsheetLibraryVersion()
{
    // "1.1.4" as 0x01010400: each part a pair of decimal digits.
    const QStringList parts = QString::fromLatin1(lxw_version()).split(QLatin1Char('.'));
    quint32 version = 0;
    for (int i = 0; i < 4; ++i) {
        const int part = qBound(0, parts.value(i).toInt(), 99);
        version = (version << 8) | quint32((part / 10) << 4 | (part % 10));
    }
    return formatSpreadsheetLibraryVersion(version);
}
