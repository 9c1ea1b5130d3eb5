/*
 * Writes a pane's content to a numbered file in a temporary folder and asks the desktop to open
 * it. pasteIntoApplication() first calls writePasteFile(), which gets the folder from
 * pasteFolder(), and goes on to open the file only if the write succeeded. The folder and the file
 * counter are static, so they are shared by all pastes of a run.
 */
#include "mnpastefile.h"

#include "mnfiles.h"
#include "mnspreadsheet.h"

#include <QDir>
#include <QObject>
#include <QTemporaryDir>

#include <memory>

namespace {

QTemporaryDir *pasteFolder()
{
    // The static pointer keeps ownership, and its destruction at exit removes the folder and its
    // files. If creation failed, the next call tries again.
    static std::unique_ptr<QTemporaryDir> folder;
    if (!folder || !folder->isValid())
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath()
                                                 + QStringLiteral("/mensaro-paste-XXXXXX"));
    return folder->isValid() ? folder.get() : nullptr;
}

} // namespace

bool writePasteFile(MNPasteTarget target, const QList<QStringList> &rows, const QString &html,
                    QString *path, QString *errorText)
{
    QTemporaryDir *folder = pasteFolder();
    if (!folder) {
        if (errorText)
            *errorText = QObject::tr("Unable to create a temporary folder.");
        return false;
    }
    static int counter = 0;
    const bool sheet = target == MNPasteTarget::Spreadsheet;
    const QString file = folder->filePath(QStringLiteral("Mensaro paste %1.%2")
                                                  .arg(++counter)
                                                  .arg(sheet ? QStringLiteral("xlsx")
                                                             : QStringLiteral("html")));
    QString error;
    const bool written =
            sheet ? writeSpreadsheetFile(file, QStringLiteral("Mensaro"), rows, true, &error)
                  : writeFileAtomically(file, html.toUtf8(), &error);
    if (!written) {
        if (errorText)
            *errorText = QObject::tr("Unable to write to '%1'.").arg(QDir::toNativeSeparators(file))
                         + QLatin1Char('\n') + error;
        return false;
    }
    // Set only on success; on failure the caller's string stays unchanged.
    if (path)
        *path = QDir::toNativeSeparators(file);
    return true;
}

bool pasteIntoApplication(MNPasteTarget target, const QList<QStringList> &rows,
                          const QString &html, QString *errorText)
{
    QString path;
    if (!writePasteFile(target, rows, html, &path, errorText))
        return false;
    // The file is left in place afterwards, because the application may read it after this call
    // has returned.
    if (openLocalFileOrUrl(path))
        return true;
    if (errorText)
        *errorText = QObject::tr("Unable to display '%1'. Please ensure there is an application "
                                 "associated with documents of this type.")
                             .arg(path);
    return false;
}
