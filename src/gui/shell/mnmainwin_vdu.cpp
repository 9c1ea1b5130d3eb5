// The proximity pages' bulk edits and the scrolling chart's title dialog.
#include "mnbulkeditcustomproximitydialogimpl.h"
#include "mnbulkeditproximitydialogimpl.h"
#include "mnbusylock.h"
#include "mndocument.h"
#include "mnmainwinimpl.h"
#include "mntitlefooterdlgimpl.h"

bool MNMainWinImpl::runBulkEditProximities(QWidget *parent, MNDocument *document,
                                           int customFieldIndex)
{
    if (!document)
        return false;
    MNCommandLock lock;
    if (!lock.acquired())
        return false;
    if (customFieldIndex < 0) {
        MNBulkEditProximityDialogImpl dialog(parent ? parent : this, document);
        return dialog.exec() == QDialog::Accepted;
    }
    MNBulkEditCustomProximityDialogImpl dialog(parent ? parent : this, document,
                                               customFieldIndex);
    return dialog.exec() == QDialog::Accepted;
}

bool MNMainWinImpl::editVduTitleFooter(QWidget *parent, const QString &caption, QString &text,
                                       QColor &colour, QFont &font)
{
    MNTitleFooterDlgImpl dialog(parent ? parent : this, caption, text, colour, font);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = dialog.text();
    colour = dialog.colour();
    font = dialog.font();
    return true;
}
