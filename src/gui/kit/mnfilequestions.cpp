#include "mnfilequestions.h"

#include "mnmessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

bool mayReplaceFile(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return true;
    // Cancel is what Return and Escape pick: nothing is lost by a key press.
    return showWarningMessage(
                   QCoreApplication::translate("MNFileQuestions",
                                               "\"%1\" already exists.\nDo you want to replace it?")
                           .arg(QDir::toNativeSeparators(path)),
                   QCoreApplication::translate("MNFileQuestions", "Replace"),
                   QCoreApplication::translate("MNFileQuestions", "Cancel"), QString(), 1, 1)
            == 0;
}
