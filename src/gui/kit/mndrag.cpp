#include "mndrag.h"

#include "mndocument.h"
#include "mnfiles.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnusersettings.h"
#include "mnvcard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

namespace {

const QString kSeparator = QStringLiteral(":::");

// Splits drag data of the format into its key and its positions; false when
// the data has no such format.
bool splitDragData(const QMimeData *data, const QString &format, QStringList &parts)
{
    if (!data || !data->hasFormat(format))
        return false;
    parts = QString::fromUtf8(data->data(format)).split(kSeparator, Qt::KeepEmptyParts);
    return true;
}

// A position read from drag data; -1 for anything that is not a plain
// decimal number.
int dragPosition(const QString &part)
{
    bool ok = false;
    const int position = part.toInt(&ok, 10);
    return ok ? position : -1;
}

} // namespace

MNDrag::MNDrag(MNDocument *document, const QList<MNGuest *> &guests, QObject *dragSource)
    : QDrag(dragSource)
{
    auto *mimeData = new QMimeData;

    // Guests of another plan have no position here and are left out.
    QList<MNGuest *> dragged;
    QStringList positions;
    const MNUserSettings *settings = userSettings();
    const bool reversed = settings && settings->solverCouplePlacement() == 1;
    for (MNGuest *guest : guests) {
        const int index = document ? document->guestIndex(guest) : -1;
        if (index < 0)
            continue;
        dragged << guest;
        if (reversed)
            positions.prepend(QString::number(index));
        else
            positions.append(QString::number(index));
    }
    positions.prepend(documentKey(document));
    m_data = positions.join(kSeparator).toUtf8();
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
    const int index = document && table ? document->tableIndex(table) : -1;
    m_data = (documentKey(document) + kSeparator + QString::number(index)).toUtf8();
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

QList<MNGuest *> MNDrag::draggedGuests(const MNDocument *document, const QMimeData *data)
{
    QList<MNGuest *> guests;
    QStringList parts;
    if (!document || !splitDragData(data, guestMimeType(), parts) || parts.size() < 2)
        return guests;
    if (parts.constFirst() != documentKey(document))
        return guests;
    const int count = document->guestCount();
    for (int i = 1; i < parts.size(); ++i) {
        const int position = dragPosition(parts.at(i));
        if (position >= 0 && position < count)
            guests << document->guestAt(position);
    }
    return guests;
}

MNTable *MNDrag::draggedTables(const MNDocument *document, const QMimeData *data)
{
    QStringList parts;
    if (!document || !splitDragData(data, tableMimeType(), parts) || parts.size() != 2)
        return nullptr;
    if (parts.constFirst() != documentKey(document))
        return nullptr;
    const int position = dragPosition(parts.at(1));
    if (position < 0 || position >= document->tableCount())
        return nullptr;
    return document->tableAt(position);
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
