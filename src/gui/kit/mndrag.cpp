#include "mndrag.h"

#include "mndocument.h"
#include "mnfiles.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnseating.h"
#include "mntable.h"
#include "mnusersettings.h"
#include "mnvcard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QMainWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

namespace {

const QString kSeparator = QStringLiteral(":::");

// Splits drag data of the format into its key and its parts; false when
// the data has no such format.
bool splitDragData(const QMimeData *data, const QString &format, QStringList &parts)
{
    if (!data || !data->hasFormat(format))
        return false;
    parts = QString::fromUtf8(data->data(format)).split(kSeparator, Qt::KeepEmptyParts);
    return true;
}

// One element as a part of drag data: its id, percent-encoded so that an id
// read from a file can never hold a separator, and its place in its list.
QString dragPart(const QString &id, qsizetype position)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id)) + QLatin1Char('@')
            + QString::number(position);
}

// The elements the parts name, in the parts' order; empty when any part names
// none. An id held by one element finds it wherever it stands by now; an id
// that several elements share finds only the one at the place the part
// gives, for a plan may hold repeated ids.
template<typename T>
QList<T *> elementsOfDragParts(const QList<T *> &elements, const QStringList &parts)
{
    struct Named
    {
        QString id;
        qsizetype position = -1;
    };
    QList<Named> named;
    QHash<QString, T *> holder;
    for (const QString &part : parts) {
        const qsizetype at = part.lastIndexOf(QLatin1Char('@'));
        bool ok = false;
        const qsizetype position = at > 0 ? part.mid(at + 1).toLongLong(&ok) : -1;
        const QString id = QString::fromUtf8(QByteArray::fromPercentEncoding(part.left(at).toLatin1()));
        if (!ok || position < 0 || id.isEmpty())
            return {};
        named.append({ id, position });
        holder.insert(id, nullptr);
    }
    QSet<QString> shared;
    for (T *element : elements) {
        const auto found = holder.find(element->id());
        if (found == holder.end())
            continue;
        if (found.value())
            shared.insert(found.key());
        found.value() = element;
    }
    QList<T *> result;
    for (const Named &part : std::as_const(named)) {
        T *atPlace = part.position < elements.size() ? elements.at(part.position) : nullptr;
        if (atPlace && atPlace->id() == part.id)
            result << atPlace;
        else if (T *only = holder.value(part.id); only && !shared.contains(part.id))
            result << only;
        else
            return {};
    }
    return result;
}

} // namespace

MNDrag::MNDrag(MNDocument *document, const QList<MNGuest *> &guests, QObject *dragSource)
    : QDrag(dragSource)
{
    auto *mimeData = new QMimeData;

    // Guests of another plan are left out.
    QList<MNGuest *> dragged;
    QStringList ids;
    const MNUserSettings *settings = userSettings();
    const bool reversed = settings && settings->solverCouplePlacement() == 1;
    for (MNGuest *guest : guests) {
        if (!document || document->guestIndex(guest) < 0)
            continue;
        dragged << guest;
        const QString part = dragPart(guest->id(), document->guestIndex(guest));
        if (reversed)
            ids.prepend(part);
        else
            ids.append(part);
    }
    ids.prepend(documentKey(document));
    m_data = ids.join(kSeparator).toUtf8();
    mimeData->setData(guestMimeType(), m_data);

    if (document && !dragged.isEmpty()) {
        writeVCardFile(document, dragged);
        if (!m_vCardFile.isEmpty())
            mimeData->setUrls({ QUrl::fromLocalFile(m_vCardFile) });
    }

    QPixmap image = cachedPixmap(QStringLiteral(":/pngs/guest_cursor_32.png"));
    if (image.isNull()) {
        image = QPixmap(32, 32);
        image.fill(Qt::transparent);
    }
    {
        QPainter painter(&image);
        QFont font = QGuiApplication::font();
        font.setPixelSize(countFontPixelSize(int(dragged.size())));
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(12, 12, 16, 16), Qt::AlignCenter, QString::number(dragged.size()));
    }
    setPixmap(image);
    // The image hangs below and right of the pointer, clear of the drop spot.
    setHotSpot(QPoint(-8, -8));
    setMimeData(mimeData);
}

MNDrag::MNDrag(MNDocument *document, MNTable *table, QObject *dragSource) : QDrag(dragSource)
{
    auto *mimeData = new QMimeData;
    const bool own = document && table && document->tableIndex(table) >= 0;
    m_data = (documentKey(document) + kSeparator + (own ? dragPart(table->id(), document->tableIndex(table)) : QString()))
                     .toUtf8();
    mimeData->setData(tableMimeType(), m_data);
    setPixmap(cachedPixmap(QStringLiteral(":/pngs/table_circular_16.png")));
    setMimeData(mimeData);
}

// The contact file goes with its folder.
MNDrag::~MNDrag() = default;

QString MNDrag::guestMimeType()
{
    return QStringLiteral("application/seatory.guest");
}

QString MNDrag::tableMimeType()
{
    return QStringLiteral("application/seatory.table");
}

QString MNDrag::documentKey(const MNDocument *document)
{
    if (!document)
        return QString();
    // A copy of a plan (an undo step, a scratch plan) shares its id; the
    // object's address tells them apart while both are alive.
    return QStringLiteral("%1-%2-%3")
            .arg(document->id())
            .arg(QCoreApplication::applicationPid())
            .arg(quintptr(document), 0, 16);
}

bool MNDrag::isFromPlan(const MNDocument *document, const QMimeData *data)
{
    if (!document || !data)
        return false;
    for (const QString &format : { guestMimeType(), tableMimeType() }) {
        QStringList parts;
        if (splitDragData(data, format, parts) && parts.constFirst() == documentKey(document))
            return true;
    }
    return false;
}

QList<MNGuest *> MNDrag::draggedGuests(const MNDocument *document, const QMimeData *data)
{
    QStringList parts;
    if (!document || !splitDragData(data, guestMimeType(), parts) || parts.size() < 2)
        return {};
    if (parts.constFirst() != documentKey(document))
        return {};
    return elementsOfDragParts(document->guests(), parts.mid(1));
}

MNTable *MNDrag::draggedTables(const MNDocument *document, const QMimeData *data)
{
    QStringList parts;
    if (!document || !splitDragData(data, tableMimeType(), parts) || parts.size() != 2)
        return nullptr;
    if (parts.constFirst() != documentKey(document))
        return nullptr;
    return elementsOfDragParts(document->tables(), parts.mid(1)).value(0);
}

QString MNDrag::seatingRefusal(const QList<MNGuest *> &guests)
{
    for (const MNGuest *guest : guests) {
        if (!guest)
            continue;
        if (guest->isLocked())
            return tr("Guest '%1' is locked.\nUnlock before (re)assigning.").arg(guest->name());
        if (!isAssignableByRsvp(guest))
            return tr("Cannot assign guest '%1' as their RSVP status is '%2'.\nChange their RSVP "
                      "status or your preferences to allow them to be assigned.")
                    .arg(guest->name(), guest->rsvpAsString(false));
    }
    return QString();
}

QString MNDrag::vCardFilePath() const
{
    return m_vCardFile;
}

int MNDrag::countFontPixelSize(int count)
{
    if (count < 100)
        return 12;
    if (count < 1000)
        return 8;
    return 7;
}

// The cards go into a new folder only this user can enter, never under a
// fixed name in the shared temporary folder; the folder goes with the drag.
// A file that cannot be written leaves the drag without cards.
void MNDrag::writeVCardFile(const MNDocument *document, const QList<MNGuest *> &guests)
{
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath()
                                                  + QStringLiteral("/mensaro-drag-XXXXXX"));
    if (!folder->isValid())
        return;
    QString cards;
    for (const MNGuest *guest : guests)
        cards += MNVCard::guestCard(document, guest);

    const QString path = folder->filePath(QStringLiteral("Mensaro_guests.vcf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qWarning("Unable to write to '%s'", qPrintable(QDir::toNativeSeparators(path)));
        return;
    }
    const QByteArray bytes = cards.toUtf8();
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        qWarning("Unable to write to '%s'", qPrintable(QDir::toNativeSeparators(path)));
        return;
    }
    m_vCardFolder = std::move(folder);
    m_vCardFile = path;
}

MNWarnOnDragEventFilter::MNWarnOnDragEventFilter(QObject *parent) : QObject(parent) { }

bool MNWarnOnDragEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched || !event)
        return true;
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *button = qobject_cast<QToolButton *>(watched);
        // Only a true mouse event says where the pointer was let go.
        const auto *mouse = button ? dynamic_cast<const QMouseEvent *>(event) : nullptr;
        if (mouse && !button->rect().contains(mouse->position().toPoint())) {
            if (QMainWindow *main = mainWindow())
                QCoreApplication::postEvent(main, new QEvent(QEvent::Type(DragAttemptEvent)));
        }
    }
    return QObject::eventFilter(watched, event);
}
