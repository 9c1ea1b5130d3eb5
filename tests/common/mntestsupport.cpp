/*
 * Swaps the settings store, makes test pictures, drives widgets and sets a plan's saved mark.
 * MNTestSettings works by lifetime: the constructor remembers the current store and the destructor
 * puts it back, so nested objects must end in reverse order. The two mark functions both go
 * through the plan's undo history, which historyOf() finds or makes.
 */
#include "mntestsupport.h"

#include <QAction>

#include "mndocument.h"
#include "mnundostack.h"
#include "mnusersettings.h"

#include <QDir>
#include <QHeaderView>
#include <QTreeView>
#include <QtTest>

MNTestSettings::MNTestSettings()
{
    m_previous = userSettings();
    m_store = new MNUserSettings(iniPath());
    setUserSettings(m_store);
}

MNTestSettings::~MNTestSettings()
{
    // Put back before the delete, so that userSettings() never hands out the deleted store.
    setUserSettings(m_previous);
    delete m_store;
}

QString MNTestSettings::iniPath() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("mensaro.ini"));
}

QString testDataPath(const QString &name)
{
    return QDir(QString::fromLocal8Bit(qgetenv("MENSARO_TEST_DATA"))).filePath(name);
}

QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    const auto crc = [](const QByteArray &data) {
        quint32 c = 0xffffffffu;
        for (const char byte : data) {
            // char may be signed: without the cast a byte from 0x80 up would be sign-extended and
            // spoil the upper bits of the checksum.
            c ^= quint8(byte);
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xffffffffu;
    };
    const auto be = [](quint32 v) {
        const char bytes[4] = { char(v >> 24), char(v >> 16), char(v >> 8), char(v) };
        return QByteArray(bytes, 4);
    };
    // As PNG lays a chunk out, the length counts the data alone, while the checksum covers type
    // and data.
    const auto chunk = [&](const QByteArray &type, const QByteArray &data) {
        return be(quint32(data.size())) + type + data + be(crc(type + data));
    };
    // The length is given because the literal holds zero bytes, where a plain conversion would
    // stop. The header comes to 4 + 4 + 5 = 13 bytes.
    const QByteArray header = be(width) + be(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header)
            + chunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8))
            + chunk("IEND", QByteArray());
}

QAction *windowAction(const QObject *window, const char *name)
{
    return window ? window->findChild<QAction *>(QLatin1String(name)) : nullptr;
}

void clickHeader(QTreeView *list, int column)
{
    // Scrolling comes first because the section's position below is relative to the visible part
    // of the header.
    list->scrollTo(list->model()->index(0, column));
    QHeaderView *header = list->header();
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

namespace {
MNUndoStack *historyOf(MNDocument *plan)
{
    MNUndoStack *history = MNUndoStack::of(plan);
    return history ? history : new MNUndoStack(plan, plan);
}
} // namespace

void markPlanSaved(MNDocument *plan)
{
    historyOf(plan)->markSaved();
}

void markPlanChanged(MNDocument *plan)
{
    historyOf(plan)->forgetSaved();
}
