// The guests' vCards written to a file, through the one card writer.
#include "mndocument.h"

#include "mnfiles.h"
#include "mnvcard.h"

#include <QDir>

bool MNDocument::writeVCardFile(const QList<MNGuest *> &guests, const QString &path,
                                bool version3) const
{
    QString cards;
    for (const MNGuest *guest : guests)
        cards += MNVCard::guestCard(this, guest, version3);
    QString error;
    if (!writeFileAtomically(path, cards.toUtf8(), &error)) {
        qWarning("Unable to write to '%s': %s", qPrintable(QDir::toNativeSeparators(path)),
                 qPrintable(error));
        return false;
    }
    return true;
}
