#include "mnplanwriter.h"

#include "mndocument.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnplanguestnames.h"
#include "mnplanprescan.h"
#include "mnplanwriterprivate.h"
#include "mnundostack.h"
#include "mnviewsettings.h"
#include "mnxmlscan.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QReadWriteLock>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <climits>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

class SignalBlock
{
public:
    explicit SignalBlock(MNDocument &doc) : m_doc(doc) { m_doc.beginSignalBlock(); }
    ~SignalBlock() { release(); }
    void release()
    {
        if (m_held)
            m_doc.endSignalBlock();
        m_held = false;
    }
    SignalBlock(const SignalBlock &) = delete;
    SignalBlock &operator=(const SignalBlock &) = delete;

private:
    MNDocument &m_doc;
    bool m_held = true;
};

void setError(QString *errorText, const QString &text)
{
    // A failed write often comes back without a reason; a full disk is by far
    // the most likely one then.
    if (errorText)
        *errorText = text.isEmpty() || text == QLatin1String("Unknown error")
                ? QStringLiteral("Disk full?")
                : text;
}

// The new file replaces the old one, so it takes over the old one's group and
// mode: a plan shared through a group stays shared. Where the system does not
// allow the group (the saver is not in it), the new file keeps the saver's.
void keepGroupAndMode(QSaveFile &file, const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat old;
    if (::stat(QFile::encodeName(path).constData(), &old) != 0 || !S_ISREG(old.st_mode))
        return;
    const int fd = file.handle();
    if (fd < 0)
        return;
    if (::fchown(fd, uid_t(-1), old.st_gid) != 0)
        return;
    // A change of group may clear mode bits; the old mode goes back on.
    (void)::fchmod(fd, old.st_mode & 0777);
#else
    Q_UNUSED(file);
    Q_UNUSED(path);
#endif
}

// What every write does to the document first, whatever the outcome.
void prepareDocument(MNDocument &doc)
{
    doc.pruneUnusedPictures();
    if (doc.id().isEmpty())
        doc.assignNewDocId();
    // Every value the reader would give a colour has its colour in the file:
    // a plan read and saved again is written as it was, and the limits are
    // checked on all the writer writes.
    doc.updateVisualizationColours(false);
}

// The file is too large to be a plan: the reader's words, for a file of so
// many bytes.
QString tooLargePlanText(qint64 bytes)
{
    return QCoreApplication::translate("MNPlanReader",
                                       "The file is too large to be a plan: %L1 MB, at most %L2 "
                                       "MB.")
            .arg(double(bytes) / (1 << 20), 0, 'f', 1)
            .arg(MNPlanPrescan::MaxFileBytes >> 20);
}

// Why a plan is refused before its text is made: a quick pass sizes its
// guests, who hold nearly all of a large plan's text. Past a limit of
// theirs, or with the file past its size, the refusal is the one the text
// would give; empty when the text must be made to tell.
QString refusalBeforeText(MNDocument &doc, const MNViewSettings &viewSettings,
                          const QString &savedBy, int *total)
{
    const MNDeterministicHashSeed seed;
    MNPlanWriterPrivate writer(doc, MNPlanWriteProgress());
    if (total)
        *total = writer.progressTotal();
    // The reader's own words: it refuses such a plan for the same reason.
    if (doc.customFields().size() > MNPlanMaxCustomFields)
        return QCoreApplication::translate("MNPlanReader",
                                           "The plan has %L1 custom fields, more than a plan "
                                           "file keeps for every guest: at most %L2.")
                .arg(qint64(doc.customFields().size()))
                .arg(MNPlanMaxCustomFields);
    for (const MNCustomGuestField &field : doc.customFields()) {
        if (field.type() == MNGuestProperty::Selection
            && field.allowedValues().size() > MNPlanMaxSelectionValues)
            return planTooManySelectionsText(field.name());
    }
    if (writer.guestsSurelyWithinLimits())
        return QString();
    const qsizetype guestBytes = writer.sizeGuests();
    if (total)
        *total = writer.progressTotal();
    if (!writer.guestBeyondLimits().isEmpty())
        return writer.guestBeyondLimits();
    if (guestBytes <= MNPlanPrescan::MaxFileBytes)
        return QString();
    // The rest of the plan is small: its text is made, the guests' sized.
    writer.leaveGuestsOut();
    writer.writeHeader(savedBy);
    writer.writeBackgroundImage();
    writer.writeViewState(viewSettings);
    writer.writeAppearance();
    writer.writeElements();
    finishPlanPictureWrite();
    const qsizetype rest = writer.text().size();
    return tooLargePlanText(
            rest + MNPlanWriterPrivate::filledBlockBytes(QStringLiteral("guests"), guestBytes));
}

// What the user is told of the values written with U+FFFD in place of a
// half of a surrogate pair alone: how many, and the guests' by name.
QString unpairedSurrogateNotice(qsizetype values, const QStringList &named)
{
    if (values == 0)
        return QString();
    constexpr int Named = 20;
    QString notice = QCoreApplication::translate(
            "MNPlanWriter",
            "%n value(s) of the plan held half of a two-part character without its other half, "
            "which no plan file can hold: each such half was written as \"\uFFFD\".",
            nullptr, int(std::min<qsizetype>(values, INT_MAX)));
    if (!named.isEmpty())
        notice += QLatin1Char('\n') + named.mid(0, Named).join(QLatin1Char('\n'));
    if (named.size() > Named)
        notice += QCoreApplication::translate("MNPlanWriter", "\nand %L1 more guest values")
                          .arg(named.size() - Named);
    return notice;
}

QByteArray buildText(MNDocument &doc, const MNViewSettings &viewSettings, const QString &savedBy,
                     const MNPlanWriteProgress &progress, int *total = nullptr,
                     QString *guestBeyondLimits = nullptr, QString *notice = nullptr)
{
    const MNDeterministicHashSeed seed;
    const MNUnpairedSurrogateCount unpaired;
    MNPlanWriterPrivate writer(doc, progress);
    writer.writeHeader(savedBy);
    writer.writeBackgroundImage();
    writer.writeViewState(viewSettings);
    writer.writeAppearance();
    writer.showProgress(230);
    writer.writeElements();
    finishPlanPictureWrite();
    if (total)
        *total = writer.progressTotal();
    if (guestBeyondLimits)
        *guestBeyondLimits = writer.guestBeyondLimits();
    QByteArray text = writer.text();
    if (notice)
        *notice = unpairedSurrogateNotice(unpaired.values(), writer.unpairedSurrogateValues());
    return text;
}

QString writerText(const char *text)
{
    return QCoreApplication::translate("MNPlanWriter", text);
}

// Whether the text the writer made is surely within the reader's limits:
// one pass over its bytes bounds the elements (each starts with "<"), the
// attributes of each element and of all (each has an "=" outside quotes),
// the depth and the longest value other than picture data. False only says
// the whole check must decide.
bool planTextSurelyWithinLimits(const QByteArray &text)
{
    const char *at = text.constData();
    const char *const end = at + text.size();
    qsizetype elements = 0;
    qsizetype attributes = 0;
    int depth = 0;
    int deepest = 0;
    while (at < end) {
        at = static_cast<const char *>(std::memchr(at, '<', end - at));
        if (!at)
            break;
        ++at;
        if (at < end && (*at == '?' || *at == '!')) {
            // The declaration and document type hold no elements.
            continue;
        }
        const bool closing = at < end && *at == '/';
        if (!closing) {
            ++elements;
            deepest = std::max(deepest, ++depth);
        } else {
            --depth;
        }
        // The tag to its ">" outside quotes, counting its values.
        const char *name = at;
        qsizetype own = 0;
        while (at < end && *at != '>') {
            if (*at == '=') {
                ++own;
                const char *open = static_cast<const char *>(std::memchr(at, '"', end - at));
                if (!open)
                    return false;
                const char *close =
                        static_cast<const char *>(std::memchr(open + 1, '"', end - open - 1));
                if (!close)
                    return false;
                // The attribute's name ends at the "=": "data" may be long.
                const bool data = at - name >= 5 && std::memcmp(at - 5, " data", 5) == 0;
                if (!data && close - open - 1 > MNPlanPrescan::MaxValueBytes / 4)
                    return false;
                at = close + 1;
                continue;
            }
            ++at;
        }
        if (!closing && at > name && at[-1] == '/')
            --depth;
        attributes += own;
        if (own >= MNXmlLimits().maxElementAttributes)
            return false;
    }
    return elements < MNPlanPrescan::MaxElements && attributes < MNPlanPrescan::MaxAttributes
            && deepest < MNPlanPrescan::MaxDepth;
}

// Why the plan reader would refuse a text, as it refuses a file.
struct PlanTextProblem
{
    // Empty when it would read it.
    QString message;
    MNXmlScan::Refusal refusal = MNXmlScan::NoRefusal;
};

// Its size, then the prescan, then the streaming pass with the plan's
// limits.
PlanTextProblem planTextProblem(const QByteArray &text)
{
    PlanTextProblem problem;
    if (text.size() <= MNPlanPrescan::MaxFileBytes && planTextSurelyWithinLimits(text))
        return problem;
    if (text.size() > MNPlanPrescan::MaxFileBytes) {
        problem.message = tooLargePlanText(text.size());
        return problem;
    }
    const MNPlanPrescan prescan = prescanPlan(text);
    if (prescan.refused) {
        problem.message = prescan.message;
        problem.refusal = MNXmlScan::ValueTooLong;
        return problem;
    }
    MNXmlLimits limits;
    limits.maxDepth = MNPlanPrescan::MaxDepth;
    limits.maxElements = MNPlanPrescan::MaxElements;
    limits.maxAttributes = MNPlanPrescan::MaxAttributes;
    limits.maxValueBytes = MNPlanPrescan::MaxValueBytes;
    const MNXmlScan scan = scanXml(prescan.text, limits);
    if (scan.result == MNXmlScan::Refused) {
        problem.message = scan.message;
        problem.refusal = scan.refusal;
    }
    return problem;
}

// For a plan of more elements or attributes than a file holds: how many it
// has, the limit, and the kind of element that makes up most of them.
QString countedProblem(const QByteArray &text, bool attributes)
{
    QHash<QString, qsizetype> counts;
    qsizetype total = 0;
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const qsizetype n = attributes ? reader.attributes().size() : 1;
        counts[reader.name().toString()] += n;
        total += n;
    }
    QString most;
    qsizetype mostCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > mostCount || (it.value() == mostCount && it.key() < most)) {
            most = it.key();
            mostCount = it.value();
        }
    }
    if (attributes)
        return writerText("The plan has more values than a plan file holds: %L1 attributes, at "
                          "most %L2. Most of them are in <%3> elements: %L4.")
                .arg(qint64(total))
                .arg(qint64(MNPlanPrescan::MaxAttributes))
                .arg(most)
                .arg(qint64(mostCount));
    return writerText("The plan has more elements than a plan file holds: %L1, at most %L2. "
                      "Most of them are <%3> elements: %L4.")
            .arg(qint64(total))
            .arg(qint64(MNPlanPrescan::MaxElements))
            .arg(most)
            .arg(qint64(mostCount));
}

QString writerGuestLabel(const MNGuest &guest)
{
    return planGuestLabel(guest.firstName(), guest.lastName(), guest.displayName());
}

// The n-th value is the one of the field in slot n - 1.
QString writerFieldLabel(const MNDocument &doc, const QString &attribute)
{
    return planGuestFieldLabel(doc, attribute, [&doc](int n) {
        const MNCustomGuestField *field = doc.customFieldById(n - 1);
        return field ? field->name() : QString();
    });
}

} // namespace

static_assert(MNPlanMaxCustomFields + MNPlanGuestOwnAttributes
                      == MNXmlLimits().maxElementAttributes,
              "a guest with every custom field fits one element");

void MNPlanWriterPrivate::checkGuestLimits(const MNGuest &guest, const MNPlanTextElement &element)
{
    for (const QString &attribute : element.unpairedSurrogateAttributes())
        m_unpairedValues << writerText("Guest \"%1\": \"%2\"")
                                    .arg(writerGuestLabel(guest), writerFieldLabel(m_doc, attribute));
    if (!m_guestBeyondLimits.isEmpty())
        return;
    // The reader's own limits on one element, as it counts them.
    const QList<QPair<QString, QString>> &values = element.attributes();
    const qsizetype most = MNXmlLimits().maxElementAttributes;
    if (values.size() > most) {
        m_guestBeyondLimits =
                writerText("Guest \"%1\" has too many values for a plan file: %L2, at most %L3 "
                           "in one guest (the plan has %L4 custom fields).")
                        .arg(writerGuestLabel(guest))
                        .arg(qint64(values.size()))
                        .arg(qint64(most))
                        .arg(qint64(m_doc.customFields().size()));
        return;
    }
    for (qsizetype i = 0; i < values.size(); ++i) {
        const qsizetype size = element.valueSize(i);
        if (size > MNPlanPrescan::MaxValueBytes) {
            m_guestBeyondLimits =
                    writerText("Guest \"%1\": the value of \"%2\" is too long for a plan "
                               "file: %L3 characters as stored, at most %L4.")
                            .arg(writerGuestLabel(guest),
                                 writerFieldLabel(m_doc, values.at(i).first))
                            .arg(qint64(size))
                            .arg(qint64(MNPlanPrescan::MaxValueBytes));
            return;
        }
    }
}

QString planTooManySelectionsText(const QString &fieldName)
{
    return QCoreApplication::translate("MNPlanReader",
                                       "The custom field \"%1\" has more values to choose from "
                                       "than a plan file keeps: at most %L2.")
            .arg(fieldName)
            .arg(MNPlanMaxSelectionValues);
}

QReadWriteLock &planFileLock()
{
    static QReadWriteLock lock(QReadWriteLock::NonRecursive);
    return lock;
}

// MNPlanWriterPrivate: the parts shared by the procedure

MNPlanWriterPrivate::MNPlanWriterPrivate(MNDocument &doc, const MNPlanWriteProgress &progress)
    : m_doc(doc), m_xml(QStringLiteral("korvel")), m_progress(progress)
{
    m_root = m_xml.createElement(QStringLiteral("root"));
    m_xml.appendChild(m_root);

    const MNVisualizationColours &colours = doc.visualizationColours();
    m_total = doc.guestCount() + doc.groupCount() + doc.tableCount() + doc.shapeCount()
            + doc.textCount() + doc.wallCount() + doc.imageCount() + doc.proximityCount()
            + int(doc.guestFilter().size()) + int(doc.groupFilter().size())
            + int(colours.propertyNames(true, false).size()) + int(doc.customFields().size())
            + int(doc.imagePictures().size()) + int(doc.guestPictures().size())
            + int(doc.textures().size()) + 231;
}

void MNPlanWriterPrivate::step()
{
    showProgress(++m_done);
}

void MNPlanWriterPrivate::showProgress(int done)
{
    m_done = done;
    if (!m_progress || m_total <= 0)
        return;
    // Textures added by fills may take the count past the total.
    const int percent = qMin(100, int(qint64(done) * 100 / m_total));
    if (percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    m_progress(qMin(done, m_total), m_total);
}

QByteArray MNPlanWriterPrivate::text() const
{
    return m_xml.text(1);
}

// The procedure

QByteArray planFileText(MNDocument &doc, const MNViewSettings &viewSettings, const QString &savedBy,
                        const MNPlanWriteProgress &progress)
{
    prepareDocument(doc);
    SignalBlock block(doc);
    return buildText(doc, viewSettings, savedBy, progress);
}

int writePlanFile(MNDocument &doc, const QString &path, const MNViewSettings &viewSettings,
                  bool isCopy, const QString &savedBy, QString *errorText,
                  const MNPlanWriteProgress &progress, QString *notice)
{
    if (notice)
        notice->clear();
    // Progress lets events run: a second write started from one of them on
    // this thread would dead-lock on the lock, so it is refused instead.
    if (!planFileLock().tryLockForWrite()) {
        setError(errorText, QStringLiteral("Another plan is being written."));
        return PlanWriteCannotOpen;
    }
    struct Unlock
    {
        ~Unlock() { planFileLock().unlock(); }
    } unlock;

    prepareDocument(doc);
    SignalBlock block(doc);
    int total = 0;
    const auto finish = [&](int result) {
        if (progress)
            progress(total, total);
        return result;
    };
    if (const QString refusal = refusalBeforeText(doc, viewSettings, savedBy, &total);
        !refusal.isEmpty()) {
        setError(errorText, refusal);
        block.release();
        return finish(PlanWriteTooLarge);
    }
    QString guestBeyondLimits;
    QString written;
    const QByteArray text = buildText(doc, viewSettings, savedBy, progress, &total,
                                      &guestBeyondLimits, &written);

    if (const PlanTextProblem problem = planTextProblem(text); !problem.message.isEmpty()) {
        // A guest past the limits is named; a plan of too many parts by the
        // kind that makes up most of them.
        QString reason = guestBeyondLimits;
        if (reason.isEmpty() && problem.refusal == MNXmlScan::TooManyElements)
            reason = countedProblem(text, false);
        else if (reason.isEmpty() && problem.refusal == MNXmlScan::TooManyAttributes)
            reason = countedProblem(text, true);
        setError(errorText, reason.isEmpty() ? problem.message : reason);
        block.release();
        return finish(PlanWriteTooLarge);
    }

    // Only a complete file ever replaces the one at path; a failure leaves it
    // (or its absence) as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        setError(errorText, file.errorString());
        block.release();
        return finish(PlanWriteCannotOpen);
    }
    keepGroupAndMode(file, path);
    if (file.write(text) != text.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        setError(errorText, file.errorString());
        file.cancelWriting();
        block.release();
        return finish(PlanWriteFailed);
    }
    if (!file.commit()) {
        setError(errorText, file.errorString());
        block.release();
        return finish(PlanWriteCannotCommit);
    }

    if (isCopy) {
        block.release();
    } else {
        const QString nativePath = QDir::toNativeSeparators(path);
        doc.setPath(nativePath);
        block.release();
        emit doc.eventDocumentNameChange(nativePath);
    }
    emit doc.eventModified();
    // The plan's file now holds the plan as it is: the mark compares with it.
    if (!isCopy) {
        if (MNUndoStack *history = MNUndoStack::of(&doc))
            history->markSaved();
    }
    if (notice)
        *notice = written;
    return finish(PlanWriteOk);
}
