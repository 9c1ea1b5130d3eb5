/*
 * Copies the view to the clipboard first, then hands its content to the target application.
 */
#include "mnpastetextview.h"

#include "mncursors.h"
#include "mnmessages.h"
#include "mntextview.h"

#include <QObject>

void pasteTextViewIntoApplication(MNTextView *view, MNPasteTarget target)
{
    if (!view)
        return;
    MNBusyCursor busy;
    view->copyToClipboard();
    QString error;
    // Only the form the target needs is built; the other argument stays empty.
    const bool sheet = target == MNPasteTarget::Spreadsheet;
    if (!pasteIntoApplication(target, sheet ? view->textRows() : QList<QStringList>(),
                              sheet ? QString() : view->html(), &error))
        showWarningMessage(error, QObject::tr("OK"));
}
