/*
 * Decides how much of each picture in a plan is decoded, so that the total stays within a memory
 * budget and a decoding budget. Each picture is shown whole, as a reduced image or as a plain grey
 * tile, in that order of preference. A call to plan beforehand settles the decisions in list order
 * and decodes some pictures on several threads; read then collects each result by its key, or
 * decides on the spot for a picture that was not planned. Both budgets only shrink, so earlier
 * pictures are favoured over later ones.
 */
#include "mnpicturebudget.h"

#include "mnfiles.h"
#include "mnplanreader.h"
#include "mnplanwriterprivate.h"

#include <QColor>
#include <QImage>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// The pixels decoded to read a picture of size scaled down to fit a side x
// side square: a JPEG is decoded at up to an eighth of its size, other kinds
// at their full size, then scaled.
qint64 reducedReadPixels(const QByteArray &bytes, const QSize &size, int side)
{
    const qint64 pixels = qint64(size.width()) * size.height();
    if (!bytes.startsWith("\xff\xd8\xff"))
        return pixels;
    // The scale doubles while the longer side stays at least side. For 4000 x 3000 and a side of
    // 500 it goes 2, 4, 8, as 4000 / 8 is still 500, and the cost is 12,000,000 / 64 = 187,500
    // pixels.
    const int longest = std::max(size.width(), size.height());
    int scale = 1;
    while (scale < 8 && longest / (scale * 2) >= side)
        scale *= 2;
    return pixels / (qint64(scale) * scale);
}

} // namespace

// m_budget counts bytes held at four per pixel, m_pixels the pixels decoded. They start equal in
// worth, but reduced pictures can use up m_pixels sooner, because a large source may have to be
// decoded for a small result.
MNPictureBudget::MNPictureBudget()
    : m_budget(planPictureBudget()), m_pixels(planPictureBudget() / 4)
{
}

MNPictureBudget::Decision MNPictureBudget::decide(QByteArray bytes, const QString &format)
{
    Decision decision;
    decision.size = bytes.isEmpty() ? QSize() : decodedPictureSize(bytes, format);
    decision.bytes = std::move(bytes);
    const QSize size = decision.size;
    // Without a usable size there is no cost to work out, so neither budget is charged.
    if (!size.isValid() || size.isEmpty())
        return decision;
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels * 4 <= m_budget && pixels <= m_pixels) {
        m_budget -= pixels * 4;
        m_pixels -= pixels;
        decision.use = Whole;
        return decision;
    }
    // The bound keeps a small picture from being enlarged, and the minimum keeps a thin one from
    // vanishing: 4000 x 2 fitted into a side of 100 gives 100 x 0, which becomes 100 x 1.
    const QSize reduced = size.boundedTo(size.scaled(StandInSide, StandInSide, Qt::KeepAspectRatio))
                                  .expandedTo(QSize(1, 1));
    const qint64 reducedBytes = qint64(reduced.width()) * reduced.height() * 4;
    const qint64 readPixels = reducedReadPixels(decision.bytes, size, StandInSide);
    if (reducedBytes <= m_budget && readPixels <= m_pixels) {
        m_budget -= reducedBytes;
        m_pixels -= readPixels;
        decision.use = Reduced;
        return decision;
    }
    decision.use = Tile;
    return decision;
}

void MNPictureBudget::plan(const QList<Entry> &pictures)
{
    struct Planned
    {
        quint64 key;
        Decision decision;
        QString format;
    };
    std::vector<Planned> planned;
    std::vector<std::pair<Decision *, QString>> jobs;
    planned.reserve(size_t(pictures.size()));
    QSet<quint64> keys;
    for (const Entry &entry : pictures) {
        // A key that is repeated or already planned is skipped, or the same picture would be
        // charged twice.
        if (entry.hex.isEmpty() || m_plan.contains(entry.key) || keys.contains(entry.key))
            continue;
        keys.insert(entry.key);
        planned.push_back({ entry.key, decide(bytesFromHex(entry.hex), entry.format),
                            entry.format });
    }
    // Large pictures decode apart from each other, a few at a time; the
    // pixels are shown (and the stores compared) in order afterwards, on
    // this thread. Small ones decode as they are read, unless there are so
    // many of them that sharing them out costs less than the threads.
    const auto decodes = [](const Decision &decision) {
        return decision.use == Whole || decision.use == Reduced;
    };
    const auto large = [](const Decision &decision) {
        return qint64(decision.size.width()) * decision.size.height() >= AheadPixels;
    };
    const auto smallCount = std::count_if(planned.cbegin(), planned.cend(),
                                          [&](const Planned &picture) {
                                              return decodes(picture.decision)
                                                      && !large(picture.decision);
                                          });
    // Jobs hold pointers into planned, so they are gathered only once it is complete and can no
    // longer move its elements.
    for (Planned &picture : planned) {
        const Decision &decision = picture.decision;
        if (decodes(decision) && (large(decision) || smallCount >= ManySmallPictures))
            jobs.emplace_back(&picture.decision, picture.format);
    }
    // This thread counts as one of the three: five jobs start two workers, one job starts none.
    const int threads = int(std::min<size_t>(jobs.size(), 3));
    std::atomic<size_t> next { 0 };
    const auto work = [&] {
        // The atomic counter hands each index to a single thread, and each job writes to its own
        // decision, so no lock is needed.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            Decision &decision = *jobs[i].first;
            decision.image = decode(decision, jobs[i].second);
            decision.decoded = true;
        }
    };
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    // Every worker must have finished before the decisions are moved into m_plan below.
    for (std::thread &worker : workers)
        worker.join();
    for (Planned &picture : planned)
        m_plan.insert(picture.key, std::move(picture.decision));
}

// Works from its arguments alone and leaves the budgets untouched, which lets the workers in plan
// call it at the same time. A null image means there is nothing to show.
QImage MNPictureBudget::decode(const Decision &decision, const QString &format)
{
    switch (decision.use) {
    case Whole:
        // The budget was taken when it was decided; any amount given lifts
        // the image reader's own limit.
        return decodePicture(decision.bytes, format,
                             qint64(decision.size.width()) * decision.size.height() * 4);
    case Reduced:
        return decodeReducedPicture(decision.bytes, format, StandInSide,
                                    qint64(StandInSide) * StandInSide * 4);
    default:
        return QImage();
    }
}

MNPixmap MNPictureBudget::read(const QString &hex, const QString &format, const QString &name,
                               quint64 key)
{
    if (hex.isEmpty())
        return MNPixmap();
    Decision decision;
    // A planned decision is used once and then removed; reading the same key again decides anew
    // and charges the budgets again. A key of zero never matches a plan.
    if (auto it = m_plan.find(key); key != 0 && it != m_plan.end()) {
        decision = std::move(it.value());
        m_plan.erase(it);
    } else {
        decision = decide(bytesFromHex(hex), format);
    }
    if (decision.use == Whole) {
        QImage image = decision.decoded ? std::move(decision.image) : decode(decision, format);
        if (!image.isNull()) {
            MNPixmap picture = pixmapFromImage(std::move(image), name, format);
            if (m_remembersPlanPictures)
                rememberReadPlanPicture(picture, format, decision.bytes);
            return picture;
        }
    }
    // Reached by reduced and tiled pictures, and by whole ones that failed to decode; what those
    // were charged is not given back.
    ++m_dropped;
    if (decision.bytes.isEmpty())
        return MNPixmap();
    return standIn(decision, format, name);
}

MNPixmap MNPictureBudget::standIn(Decision &decision, const QString &format, const QString &name)
{
    MNPixmap picture;
    if (decision.use == Reduced) {
        QImage image = decision.decoded ? std::move(decision.image) : decode(decision, format);
        if (!image.isNull())
            picture = pixmapFromImage(std::move(image), name, format);
    }
    if (picture.isNull())
        picture = MNPixmap(standInTile(decision.size), name, format);
    picture.keepSource(decision.bytes, format, decision.size);
    return picture;
}

QPixmap MNPictureBudget::standInTile(const QSize &size)
{
    QSize shape(TileSide, TileSide);
    if (size.isValid() && !size.isEmpty())
        shape = size.scaled(shape, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    // Width fills the upper 32 bits and height the lower, so 3 x 4 and 4 x 3 stay apart, while
    // pictures that scale to the same shape share one tile.
    const quint64 key = quint64(shape.width()) << 32 | quint64(shape.height());
    auto it = m_standInTiles.constFind(key);
    if (it == m_standInTiles.cend()) {
        QPixmap tile(shape);
        tile.fill(QColor(208, 208, 208));
        it = m_standInTiles.insert(key, tile);
    }
    return it.value();
}
