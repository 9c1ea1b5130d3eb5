// .xls through FreeXL. FreeXL keeps a grid of every sheet's declared size
// in memory, so the sizes are checked on a first pass that reads no cells.

#include "mnspreadsheetreader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <freexl.h>

#include <cmath>

namespace {

// Closes a FreeXL handle, which FreeXL also wants after a failed open.
struct MNFreeXLHandle
{
    const void *handle = nullptr;
    ~MNFreeXLHandle()
    {
        if (handle)
            freexl_close(handle);
    }
};

} // namespace

bool MNSpreadsheetReader::readXls(const QString &path)
{
    const MNSpreadsheetLimits limits = m_book->m_limits;
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(spreadsheetTr("Unable to open '%1'.").arg(path));
    if (info.size() > limits.maxXlsBytes)
        return fail(spreadsheetTr("'%1' is too large to read: it is larger than %2 MB.")
                            .arg(path)
                            .arg(limits.maxXlsBytes / (1024 * 1024)));
    const QByteArray localPath = QFile::encodeName(path);
    const QString notWorkbook = spreadsheetTr("'%1' is not a workbook that can be read.").arg(path);

    // The table of texts is checked before FreeXL reads it (see
    // xlsStringTableProblem).
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(spreadsheetTr("Unable to open '%1'.").arg(path));
        const uchar *mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr;
        QByteArray stream;
        if (!mapped || !xlsStreamOfFile(mapped, file.size(), &stream, nullptr))
            return fail(notWorkbook);
        file.unmap(const_cast<uchar *>(mapped));
        const QString problem = xlsStringTableProblem(stream);
        if (!problem.isEmpty())
            return fail(spreadsheetTr("'%1' is not a workbook that can be read: %2.")
                                .arg(path, problem));
    }

    // Sizes first.
    {
        MNFreeXLHandle probe;
        if (freexl_open_info(localPath.constData(), &probe.handle) != FREEXL_OK)
            return fail(notWorkbook);
        unsigned int count = 0;
        if (freexl_get_info(probe.handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            return fail(notWorkbook);
        if (count > unsigned(limits.maxSheets))
            return fail(spreadsheetTr("'%1' has more than %2 sheets.").arg(path).arg(limits.maxSheets));
        qint64 grid = 0;
        for (unsigned int i = 0; i < count; ++i) {
            unsigned int rows = 0;
            unsigned short columns = 0;
            if (freexl_select_active_worksheet(probe.handle, (unsigned short)i) != FREEXL_OK
                || freexl_worksheet_dimensions(probe.handle, &rows, &columns) != FREEXL_OK)
                return fail(notWorkbook);
            grid += qint64(rows) * columns;
        }
        if (grid > limits.maxCells)
            return fail(spreadsheetTr("The workbook holds more than %1 cells.").arg(limits.maxCells));
    }

    MNFreeXLHandle xls;
    if (freexl_open(localPath.constData(), &xls.handle) != FREEXL_OK)
        return fail(notWorkbook);
    unsigned int count = 0;
    unsigned int dateMode = FREEXL_BIFF_DATEMODE_1900;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return fail(notWorkbook);
    freexl_get_info(xls.handle, FREEXL_BIFF_DATEMODE, &dateMode);
    m_book->m_date1904 = dateMode == FREEXL_BIFF_DATEMODE_1904;

    for (unsigned int i = 0; i < count && i <= 0xffff; ++i) {
        const unsigned short index = (unsigned short)i;
        const char *name = nullptr;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_get_worksheet_name(xls.handle, index, &name) != FREEXL_OK
            || freexl_select_active_worksheet(xls.handle, index) != FREEXL_OK
            || freexl_worksheet_dimensions(xls.handle, &rows, &columns) != FREEXL_OK)
            return fail(notWorkbook);
        MNSpreadsheetBook::SheetEntry entry;
        entry.name = QString::fromUtf8(name);
        entry.type = MNSheetType::Worksheet;
        auto sheet = std::make_unique<MNSpreadsheetSheet>();
        sheet->m_name = entry.name;
        sheet->m_strings = &m_book->m_strings;
        for (unsigned int row = 0; row < rows; ++row) {
            for (unsigned short col = 0; col < columns; ++col) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(xls.handle, row, col, &value) != FREEXL_OK)
                    continue;
                bool added = true;
                switch (value.type) {
                case FREEXL_CELL_INT:
                    added = addCell(sheet.get(), row, col, MNCellType::Number, false,
                                    double(value.value.int_value));
                    break;
                case FREEXL_CELL_DOUBLE:
                    if (std::isfinite(value.value.double_value))
                        added = addCell(sheet.get(), row, col, MNCellType::Number, false,
                                        value.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT: {
                    const qsizetype string = addString(QString::fromUtf8(value.value.text_value));
                    added = string >= 0
                            && addCell(sheet.get(), row, col, MNCellType::String, false,
                                       double(string));
                    break;
                }
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: {
                    // FreeXL gives dates as text; they become serial numbers
                    // again so that both kinds of book read dates alike.
                    // FreeXL's texts for dates from 2100 on are wrong: they
                    // are said to be unreadable rather than read wrong.
                    double serial = 0.0;
                    const QString text = QString::fromLatin1(value.value.text_value);
                    if (!dateSerial(text, m_book->m_date1904, &serial))
                        added = addCell(sheet.get(), row, col, MNCellType::Unreadable, false,
                                        MNSpreadsheetSheet::DateNotReadable);
                    else if (text.size() > 4 && text.at(4) == QLatin1Char('-')
                             && QStringView(text).left(4).toInt() >= 2100)
                        added = addCell(sheet.get(), row, col, MNCellType::Unreadable, false,
                                        MNSpreadsheetSheet::LateXlsDate);
                    else
                        added = addCell(sheet.get(), row, col, MNCellType::Number, true, serial);
                    break;
                }
                default:
                    break;
                }
                if (!added)
                    return false;
            }
        }
        finishSheet(sheet.get());
        entry.sheet = std::move(sheet);
        m_book->m_sheets.push_back(std::move(entry));
    }
    return true;
}
