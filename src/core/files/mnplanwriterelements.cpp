// The element containers of the plan file: custom fields, picture stores,
// guests, groups, tables, floor-plan objects, proximities, stationery,
// selection filters and visualisation colours.
#include "mnplanwriterprivate.h"

#include "mncustomvalues.h"
#include "mndocument.h"
#include "mnfiles.h"
#include "mnfloorplanobjects.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnpixmap.h"
#include "mnplanprescan.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntexthelpers.h"
#include "mnxmlscan.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QThread>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QPointF>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// The file holds these words whatever language the program shows.
QString genderText(int gender)
{
    // A number outside 0 to 2 gives a null string rather than one of the words.
    switch (gender) {
    case 0:
        return QStringLiteral("Undefined");
    case 1:
        return QStringLiteral("Male");
    case 2:
        return QStringLiteral("Female");
    default:
        return QString();
    }
}

// Gives fixed words like genderText, with a null string for any number but 0 and 1.
QString ageText(int age)
{
    switch (age) {
    case 0:
        return QStringLiteral("Adult");
    case 1:
        return QStringLiteral("Child");
    default:
        return QString();
    }
}

// The encoded bytes of the pictures of the last write, and of those the
// last plan read took whole from its file, by the pixmap's key and format:
// encoding a picture takes far longer than writing the rest of its plan, and
// a picture's key changes with its pixels. A picture read and not changed
// goes back as the file held it. Each write keeps only what it wrote, so the
// cache holds one plan's pictures at most.
class EncodedPictures
{
public:
    // Takes the bytes from the last write, then from the last read, and encodes the picture only
    // when both lookups come back null. Whatever it ends up with is noted for the write now
    // running. Null bytes, the sign of a failed encoding, give an empty string, and writePictures
    // then leaves the data attribute out.
    QString hex(const QPixmap &picture, const QString &format)
    {
        const Key key { picture.cacheKey(), format };
        QByteArray bytes;
        {
            // The lock covers the two lookups only. It is released at the end of this block, so
            // the slow encoding below does not hold up another thread.
            const QMutexLocker lock(&m_mutex);
            // A key that is not in the hash gives a default QByteArray, which is null, so isNull()
            // is the test for "not found". A stored null result counts as not found too, and the
            // picture is encoded again.
            bytes = m_last.value(key);
            if (bytes.isNull())
                bytes = m_read.value(key);
        }
        if (bytes.isNull())
            bytes = encodedImage(picture.toImage(), format);
        const QMutexLocker lock(&m_mutex);
        // Stored even when the bytes came from m_last or m_read. finishWrite replaces m_last by
        // m_current, so a picture found in the cache but not noted here would be forgotten and
        // encoded again at the next write.
        m_current.insert(key, bytes);
        return bytes.isNull() ? QString() : QString::fromLatin1(bytes.toHex());
    }
    // Encodes on several threads at once the pictures that the last write did
    // not encode, so that hex() finds them. Each is encoded by itself as hex()
    // would encode it, so the bytes are the same. Large pictures, and those past
    // the memory their copies may take together, are left to hex().
    void encodeAhead(const QList<QPair<QPixmap, QString>> &pictures)
    {
        // Each job owns its image and its result, so the threads share no picture data. The images
        // are QImage because a QPixmap is meant for the GUI thread, while a QImage may be used on
        // any thread.
        struct Job
        {
            Key key;
            QImage image;
            QByteArray bytes;
        };
        std::vector<Job> jobs;
        qint64 bytes = 0;
        {
            // Two entries can be copies of one pixmap with the same cache key. Without this set
            // such a picture would be encoded twice and charged twice to the memory budget.
            QSet<Key> seen;
            const QMutexLocker lock(&m_mutex);
            for (const auto &picture : pictures) {
                const QPixmap &pixmap = picture.first;
                const Key key { pixmap.cacheKey(), picture.second };
                // Four bytes for each pixel. The cast comes before the multiplication, so a very
                // large picture cannot overflow int.
                const qint64 size = qint64(pixmap.width()) * pixmap.height() * 4;
                // One picture may take a 64th of MaxAheadBytes, which is 4 MiB: 1024 by 1024
                // pixels make exactly 4194304 bytes and are accepted, while 4000 by 3000 make
                // 48000000 and are left to hex(). The loop goes on after a picture that no longer
                // fits the total, since a smaller one further on still may.
                if (pixmap.isNull() || size > MaxAheadBytes / 64 || bytes + size > MaxAheadBytes
                    || m_last.contains(key) || m_read.contains(key) || seen.contains(key))
                    continue;
                seen.insert(key);
                bytes += size;
                jobs.push_back({ key, QImage(), QByteArray() });
                // The conversion from pixmap to image happens here, on the calling thread and
                // before any worker starts. The workers then touch images only.
                jobs.back().image = pixmap.toImage();
            }
        }
        // One thread for every eight jobs, at most four and no more than the machine suggests.
        // With 15 jobs 15 / 8 is 1, so nothing is encoded here and hex() does it one by one; 16
        // jobs give two threads, and 40 give 5, cut to 4.
        const int threads = std::min({ QThread::idealThreadCount(), 4, int(jobs.size() / 8) });
        if (threads < 2)
            return;
        // The shared position of the next job not yet taken. The atomic post-increment hands each
        // index to one thread only, so the threads write to different elements of jobs and need no
        // lock. The vector must not grow or shrink while they run.
        std::atomic<size_t> next { 0 };
        const auto work = [&jobs, &next] {
            for (size_t i = next++; i < jobs.size(); i = next++)
                jobs[i].bytes = encodedImage(jobs[i].image, jobs[i].key.second);
        };
        std::vector<std::thread> workers;
        // Counting starts at 1 because the calling thread takes jobs as well: for four threads,
        // three are started here.
        for (int t = 1; t < threads; ++t)
            workers.emplace_back(work);
        work();
        // The workers hold references to jobs and next, which live on this stack, so they must
        // have ended before the function returns. The joins also make their results visible to
        // this thread before the loop below reads them.
        for (std::thread &worker : workers)
            worker.join();
        const QMutexLocker lock(&m_mutex);
        // The results go into m_last, where hex() looks first. hex() then carries each one over to
        // m_current when the picture is really written.
        for (const Job &job : jobs)
            m_last.insert(job.key, job.bytes);
    }
    // The pictures of the write that ends are the ones kept.
    void finishWrite()
    {
        // Entries of m_read that the write used have already reached m_last by way of m_current,
        // so emptying m_read loses only pictures that the write did not need. The clear of
        // m_current is needed because a moved-from container is not promised to be empty.
        const QMutexLocker lock(&m_mutex);
        m_last = std::move(m_current);
        m_current.clear();
        m_read.clear();
    }
    // Drops what an earlier read left behind. m_last stays, so pictures of the last write can
    // still be found.
    void startRead()
    {
        const QMutexLocker lock(&m_mutex);
        m_read.clear();
    }
    // The key holds the pixmap's cacheKey, which copies of a pixmap share until one of them is
    // changed. hex() therefore finds these bytes for a copy in the plan's store, but no longer
    // once its pixels were edited.
    void remember(const QPixmap &picture, const QString &format, const QByteArray &bytes)
    {
        const QMutexLocker lock(&m_mutex);
        m_read.insert({ picture.cacheKey(), format }, bytes);
    }

private:
    using Key = QPair<qint64, QString>;
    // Copies of pictures being encoded at once take at most this much.
    static constexpr qint64 MaxAheadBytes = qint64(256) << 20;
    // Guards the three hashes below. It is not recursive, so no method may call another one of
    // this class while holding it; each takes it for lookups and inserts and lets go before
    // encoding.
    QMutex m_mutex;
    // The pictures of the last finished write, and those that encodeAhead has just made for the
    // running one.
    QHash<Key, QByteArray> m_last;
    // The pictures that the running write has asked for so far. They become m_last in finishWrite.
    QHash<Key, QByteArray> m_current;
    // Bytes taken unchanged from the plan file that was read last, kept until the next write
    // finishes or the next read starts.
    QHash<Key, QByteArray> m_read;
};

EncodedPictures &encodedPictures()
{
    // One cache for the whole process, made at the first call. This is how bytes remembered while
    // reading a plan are at hand when it is written later.
    static EncodedPictures pictures;
    return pictures;
}

// The order in which the tree writes the attributes of an element that were
// set in this order: that of its hash of attributes, which the writer's fixed
// seed makes the same on every write. Positions in the order they were set.
const QList<int> &attributeOrder(const QList<QPair<QString, QString>> &attributes)
{
    // Elements of one kind mostly set the same names.
    thread_local QHash<QString, QList<int>> orders;
    // The names alone decide the order, so values stay out of the key. The zero character after
    // each name keeps lists apart that would otherwise run together, such as "ab", "c" and "a",
    // "bc".
    QString key;
    for (const auto &attribute : attributes) {
        key += attribute.first;
        key += QChar(0);
    }
    auto it = orders.constFind(key);
    if (it == orders.cend()) {
        // Filled one name at a time in the order of setting, since the iteration order of a hash
        // can depend on how it was filled as well as on its seed. If the iteration gives the names
        // set third, first and second, the result is 2, 0, 1, and write() starts with the third
        // attribute.
        QHash<QString, int> names;
        for (int i = 0; i < attributes.size(); ++i)
            names.insert(attributes.at(i).first, i);
        QList<int> order;
        order.reserve(names.size());
        for (auto name = names.cbegin(); name != names.cend(); ++name)
            order.append(name.value());
        it = orders.insert(key, order);
    }
    // The reference points into the hash of this thread, and a later insert may move the entry.
    // write() is done with its order before it goes on to the children, whose calls may insert new
    // ones. A caller that keeps the reference across another call has to copy the list.
    return it.value();
}

// The UTF-8 bytes of a value escaped as an attribute's (appendEscaped).
qsizetype planEscapedBytes(QStringView text)
{
    // Counts what appendEscaped would write without building the text, so the two must change
    // together, or writtenSize no longer matches what write() makes. For a<" the count is 1 + 4 +
    // 6 = 11.
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text.at(i).unicode()) {
        case u'<':
            bytes += 4;
            break;
        case u'&':
            bytes += 5;
            break;
        case u'>':
            // A ">" grows to four bytes only as the end of "]]>": that text counts 1 + 1 + 4 = 6,
            // while a ">" elsewhere counts one. The test of i keeps the two looks back inside the
            // text.
            bytes += i >= 2 && text.at(i - 1) == u']' && text.at(i - 2) == u']' ? 4 : 1;
            break;
        case u'"':
            bytes += 6;
            break;
        case u'\n':
        case u'\r':
        case u'\t':
            bytes += 5;
            break;
        default:
            bytes += utf8CharacterBytes(text, i);
            break;
        }
    }
    return bytes;
}

} // namespace

// Sets an attribute, replacing one of the same name in its old place, since an XML element may not
// hold a name twice. The lists of attributes, sizes and bytes run in parallel, so an entry must be
// added to or changed in all three together.
void MNPlanTextElement::addValue(const QString &name, const QString &value, qsizetype size,
                                 qsizetype bytes)
{
    for (qsizetype i = 0; i < m_attributes.size(); ++i) {
        if (m_attributes.at(i).first == name) {
            m_attributes[i].second = value;
            m_valueSizes[i] = size;
            m_valueBytes[i] = bytes;
            return;
        }
    }
    m_attributes.append({ name, value });
    m_valueSizes.append(size);
    m_valueBytes.append(bytes);
}

// A sizing element keeps the length and the escaped byte count but drops the text, so measuring a
// large plan does not hold all its values in memory. A writing element keeps the text and stores 0
// bytes, because writtenSize then counts from the text itself.
void MNPlanTextElement::setAttribute(const QString &name, const QString &value)
{
    if (m_sizing)
        addValue(name, QString(), value.size(), planEscapedBytes(value));
    else
        addValue(name, value, value.size(), 0);
}

// skipEmpty leaves the attribute out altogether when the value is empty, instead of writing it
// with an empty value. encode false is for text that percent-encoding would not change; it still
// passes through the XML escaping in write().
void MNPlanTextElement::setString(const QString &name, const QString &value, bool skipEmpty,
                                  bool encode)
{
    if (skipEmpty && value.isEmpty())
        return;
    // Only the length of the encoded text is worked out here, not the text. That text is ASCII, so
    // its characters and bytes are the same number and one value serves for both: a "%" becomes
    // "%25" and counts three either way.
    if (m_sizing && encode) {
        // What percent-encoding makes holds nothing to escape.
        const qsizetype bytes = percentEncodedSize(value);
        addValue(name, QString(), bytes, bytes);
        return;
    }
    if (!encode) {
        setAttribute(name, value);
        return;
    }
    bool replaced = false;
    // encoded() reports through replaced that it could not keep the value as it was, and the
    // attribute's name is then noted on the element. Sizing has returned above by now, so such
    // names are gathered only from elements that are really written.
    setAttribute(name, MNXMLDocument::encoded(value, &replaced));
    if (replaced)
        m_unpaired.append(name);
}

void MNPlanTextElement::setDouble(const QString &name, double value)
{
    setString(name, MNXMLDocument::doubleToText(value));
}

void MNPlanTextElement::setBool(const QString &name, bool value)
{
    setAttribute(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// An invalid colour leaves the attribute out, so no made-up colour gets into the file.
void MNPlanTextElement::setColour(const QString &name, const QColor &colour)
{
    if (colour.isValid())
        setString(name, colourToText(colour));
}

// The text of a QFont is a list of fields with commas between them. It goes through setString as
// one value and is percent-encoded as a whole.
void MNPlanTextElement::setFont(const QString &name, const QFont &font)
{
    setString(name, font.toString());
}

// Passing true for skipEmpty means that an empty list leaves no attribute behind.
void MNPlanTextElement::setStringList(const QString &name, const QStringList &list)
{
    setString(name, MNXMLDocument::joinList(list), true);
}

// Must follow write() character for character, since it stands for the bytes that write() would
// make. For a guest at depth 2 whose one attribute is id="7": 2 spaces, "<" and the tag make 8,
// the attribute with its leading space makes 7, and "/>" with the line end makes 3, together 18.
qsizetype MNPlanTextElement::writtenSize(int depth) const
{
    // As write() lays it out; tags and names are ASCII.
    qsizetype bytes = depth + 1 + m_tag.size();
    for (qsizetype i = 0; i < m_attributes.size(); ++i) {
        // A sizing element no longer has its texts, so the count made when the value was set is
        // used. Counting from the empty text it holds would give 0.
        const qsizetype value = m_sizing ? m_valueBytes.at(i)
                                         : planEscapedBytes(m_attributes.at(i).second);
        bytes += 1 + m_attributes.at(i).first.size() + 2 + value + 1;
    }
    if (m_children.isEmpty())
        return bytes + 3;
    // The two bytes are ">" and the line end after the opening tag. The return below adds the
    // closing line: the indent, "</", the tag, and ">" with its line end.
    bytes += 2;
    for (const MNPlanTextElement &child : m_children)
        bytes += child.writtenSize(depth + 1);
    return bytes + depth + 2 + m_tag.size() + 2;
}

// Appends the element and its children, one line for each tag and one space of indent for each
// level. A sizing element must not come here, because its values are empty and the file would lose
// them without any error.
void MNPlanTextElement::write(QString &out, int depth) const
{
    Q_ASSERT(!m_sizing);
    const auto indent = [&out](int spaces) {
        for (int i = 0; i < spaces; ++i)
            out += QLatin1Char(' ');
    };
    indent(depth);
    out += QLatin1Char('<');
    out += m_tag;
    if (!m_attributes.isEmpty()) {
        // Goes through positions in m_attributes rather than the list itself, so the attributes
        // come out in the order the tree would use and not in the order they were set.
        for (int i : attributeOrder(m_attributes)) {
            const auto &attribute = m_attributes.at(i);
            out += QLatin1Char(' ');
            out += attribute.first;
            out += QLatin1String("=\"");
            MNXMLDocument::appendEscaped(out, attribute.second, true);
            out += QLatin1Char('"');
        }
    }
    if (m_children.isEmpty()) {
        out += QLatin1String("/>\n");
        return;
    }
    out += QLatin1String(">\n");
    for (const MNPlanTextElement &child : m_children)
        child.write(out, depth + 1);
    indent(depth);
    out += QLatin1String("</");
    out += m_tag;
    out += QLatin1String(">\n");
}

// To be called once the pictures of a write have been put out. Called between two picture stores,
// it would leave only the later store's pictures in the cache for the next write.
void finishPlanPictureWrite()
{
    encodedPictures().finishWrite();
}

// To be called before the first rememberReadPlanPicture of a read, since it empties what that
// function fills.
void startPlanPictureRead()
{
    encodedPictures().startRead();
}

// The format test matters for the lookup too: writePictures asks for a picture under the format
// that writablePictureFormat gives, so bytes kept under a format that it would change could not be
// found by that key.
void rememberReadPlanPicture(const QPixmap &picture, const QString &format,
                             const QByteArray &bytes)
{
    // Only bytes of the kind a write gives the picture can stand for it.
    if (!picture.isNull() && !bytes.isEmpty() && writablePictureFormat(format) == format)
        encodedPictures().remember(picture, format, bytes);
}

// The element returned is a handle on the node in the tree, not a copy, so what is added to it
// later still lands under the root. Its place in the file is settled here, by the order of these
// calls.
QDomElement MNPlanWriterPrivate::appendContainer(const QString &tag)
{
    QDomElement element = m_xml.createElement(tag);
    m_root.appendChild(element);
    return element;
}

// Reserves the container's place in the file now, while its contents may follow later.
// writeElements uses this for the textures.
MNPlanWriterPrivate::TextBlock MNPlanWriterPrivate::appendTextBlock(const QString &tag)
{
    return TextBlock(m_xml, appendContainer(tag));
}

// Takes a position in plan units and writes it in metres in either case. With planUnits the plain
// X and Y are written as well: tables, shapes and texts ask for them, walls and floor-plan images
// do not.
void MNPlanWriterPrivate::setPosition(MNPlanTextElement &element, const QPointF &position,
                                      bool planUnits)
{
    if (planUnits) {
        element.setDouble(QStringLiteral("X"), position.x());
        element.setDouble(QStringLiteral("Y"), position.y());
    }
    element.setDouble(QStringLiteral("X_metres"),
                      convertLength(position.x(), MNUnitPlan, MNUnitMetres));
    element.setDouble(QStringLiteral("Y_metres"),
                      convertLength(position.y(), MNUnitPlan, MNUnitMetres));
}

// The same attributes for an element that lives in the tree. A change to the names or units in one
// of the two must be made in the other.
void MNPlanWriterPrivate::setPosition(QDomElement &element, const QPointF &position, bool planUnits)
{
    if (planUnits) {
        MNXMLDocument::setAttributeDouble(element, QStringLiteral("X"), position.x());
        MNXMLDocument::setAttributeDouble(element, QStringLiteral("Y"), position.y());
    }
    MNXMLDocument::setAttributeDouble(element, QStringLiteral("X_metres"),
                                      convertLength(position.x(), MNUnitPlan, MNUnitMetres));
    MNXMLDocument::setAttributeDouble(element, QStringLiteral("Y_metres"),
                                      convertLength(position.y(), MNUnitPlan, MNUnitMetres));
}

// Builds the maps from guest and group to their positions, by which the file refers to them.
// sizeGuests and writeElements both call it and the second call returns early, so the two lists
// must not change in between, or the stored positions would be stale. A plan with neither guests
// nor groups runs through again and adds nothing.
void MNPlanWriterPrivate::indexElements()
{
    if (!m_guestIndex.isEmpty() || !m_groupIndex.isEmpty())
        return;
    const QList<MNGuest *> &guests = m_doc.guests();
    for (int i = 0; i < guests.size(); ++i)
        m_guestIndex.insert(guests.at(i), i);
    const QList<MNGroup *> &groups = m_doc.groups();
    for (int i = 0; i < groups.size(); ++i)
        m_groupIndex.insert(groups.at(i), i);
}

// The bytes that an empty container line gains once it is filled. For "guests" with 100 bytes of
// children: the empty line takes 11 bytes, and the filled block takes 10 for the opening line,
// 100, and 11 for the closing line, 121 in all. The difference is 110, which is what the sum
// gives: 2 + 100 + 1 + 2 + 6 + 1 - 2.
qsizetype MNPlanWriterPrivate::filledBlockBytes(const QString &tag, qsizetype children)
{
    // "<tag>\n", the children, " </tag>" in place of "<tag/>".
    return children > 0 ? 2 + children + 1 + 2 + tag.size() + 1 - 2 : 0;
}

void MNPlanWriterPrivate::writeElements()
{
    // Has to come first: guests name their group by its position, and tables, proximities and
    // selection filters name guests and groups the same way.
    indexElements();

    writeCustomFields();
    TextBlock images = appendTextBlock(QStringLiteral("images"));
    writePictures(images, QStringLiteral("image"), m_doc.imagePictures());
    TextBlock guestImages = appendTextBlock(QStringLiteral("guest_images"));
    writePictures(guestImages, QStringLiteral("image"), m_doc.guestPictures());
    // Filled at the end: the fills below may still add textures.
    TextBlock textures = appendTextBlock(QStringLiteral("textures"));
    writeGuests();
    writeGroups();
    writeTables();
    writeShapes();
    writeTexts();
    writeWalls();
    writeFloorPlanImages();
    writeColourKeys();
    writeProximities();
    writeStationery();
    writeSelectionFilters();
    writeVisualizationColours();
    writePictures(textures, QStringLiteral("texture"), m_doc.textures());
}

void MNPlanWriterPrivate::writeCustomFields()
{
    TextBlock container = appendTextBlock(QStringLiteral("guest_custom_fields"));
    for (const MNCustomGuestField &field : m_doc.customFields()) {
        MNPlanTextElement element(QStringLiteral("guest_custom_field"));
        element.setInt(QStringLiteral("type"), field.type());
        element.setText(QStringLiteral("name"), field.name());
        element.setString(QStringLiteral("default_value"),
                                          field.defaultValue().toString());
        element.setInt(QStringLiteral("index"), field.id());
        // Only a Selection field has a set of values to choose from, so for other types the
        // attribute is absent.
        if (field.type() == MNGuestProperty::Selection)
            element.setStringList(QStringLiteral("selections"),
                                                  field.allowedValues());
        element.setText(QStringLiteral("notes"), field.notes());
        // The usual weighting of 1.0 is left out, so only a field with another value, such as 1.5,
        // carries the attribute.
        if (!qFuzzyCompare(field.weighting(), 1.0))
            element.setDouble(QStringLiteral("weighting"),
                                              field.weighting());
        const int n = field.valueCount();
        if (n > 0 && field.hasAffinities()) {
            for (int a = 0; a < n; ++a) {
                // Starting at a writes each unordered pair once, including a value with itself:
                // three values give 6 pairs. The number grows with the square, and 1000 values
                // give up to 500500 elements.
                for (int b = a; b < n; ++b) {
                    const int level = field.affinity(a, b);
                    // Level 2 is not written, just as in writeProximities, so a missing pair in
                    // the file stands for 2. Most of the square can stay out of the file this way.
                    if (level == 2)
                        continue;
                    MNPlanTextElement pair(QStringLiteral("custom_affinity"));
                    pair.setInt(QStringLiteral("index1"), a);
                    pair.setInt(QStringLiteral("index2"), b);
                    pair.setInt(QStringLiteral("value"), level);
                    element.appendChild(pair);
                }
            }
        }
        container.append(element);
        step();
    }
}

// Goes through the store twice: first to gather the pictures that need encoding, so that
// encodeAhead can share them among threads, then to write every entry in store order.
void MNPlanWriterPrivate::writePictures(TextBlock &store, const QString &tag,
                                        const QList<MNPixmap *> &pictures)
{
    QList<QPair<QPixmap, QString>> toEncode;
    for (const MNPixmap *picture : pictures) {
        // The format is part of the cache key, so it must be worked out here exactly as in the
        // loop below. Otherwise hex() would not find the bytes made ahead and would encode the
        // picture again.
        if (picture && !picture->keptSource() && !picture->isNull())
            toEncode.append({ *picture, writablePictureFormat(picture->format()) });
    }
    encodedPictures().encodeAhead(toEncode);
    for (const MNPixmap *picture : pictures) {
        // An empty entry keeps its place, so later positions stay right.
        MNPlanTextElement element(tag);
        if (const MNPictureSource *source = picture ? picture->keptSource() : nullptr) {
            // Shown only as a stand-in: the picture goes back as it was read.
            element.setText(QStringLiteral("name"), picture->name());
            element.setText(QStringLiteral("format"), source->format());
            element.setString(QStringLiteral("data"),
                                              QString::fromLatin1(source->bytes().toHex()), true);
        } else if (picture && !picture->isNull()) {
            const QString format = writablePictureFormat(picture->format());
            element.setText(QStringLiteral("name"), picture->name());
            element.setText(QStringLiteral("format"), format);
            // Hex digits hold nothing that percent-encoding would change, so encoding is switched
            // off and a long text is not worked through for nothing. If the picture could not be
            // encoded, the text is empty and the entry keeps its name and format without data.
            element.setString(QStringLiteral("data"),
                                              encodedPictures().hex(*picture, format), true, false);
        }
        store.append(element);
        step();
    }
}

// Builds the element for measuring and for writing with the same code, so an attribute added here
// counts in both. A new one also has to fit the allowance of MNPlanGuestOwnAttributes, from which
// the greatest number of custom fields is derived.
MNPlanTextElement MNPlanWriterPrivate::guestElement(const MNGuest &guest, bool sizing)
{
    MNPlanTextElement e(QStringLiteral("guest"), sizing);
    e.setText(QStringLiteral("id"), guest.id());
    e.setBool(QStringLiteral("anon"), guest.isAnon());
    e.setText(QStringLiteral("display_name"), guest.displayName());
    e.setText(QStringLiteral("title"), guest.title());
    e.setText(QStringLiteral("first_name"), guest.firstName());
    e.setText(QStringLiteral("last_name"), guest.lastName(false));
    e.setText(QStringLiteral("suffix"), guest.suffix());
    e.setText(QStringLiteral("meal"), guest.meal());
    // genderText and ageText turn the numbers into words that do not depend on the program's
    // language.
    e.setText(QStringLiteral("gender"), genderText(guest.gender()));
    e.setText(QStringLiteral("age"), ageText(guest.age()));
    e.setBool(QStringLiteral("locked"), guest.isLocked());
    e.setText(QStringLiteral("notes"), guest.notes());
    e.setBool(QStringLiteral("vip"), guest.isVip());
    e.setInt(QStringLiteral("accepted"), guest.rsvp());
    e.setText(QStringLiteral("special"), guest.special());
    const MNGuestContact contact = guest.contact();
    e.setText(QStringLiteral("guest_work_phone"), contact.workPhone());
    e.setText(QStringLiteral("guest_home_phone"), contact.homePhone());
    e.setText(QStringLiteral("guest_mobile_phone"), contact.mobilePhone());
    e.setText(QStringLiteral("guest_email"), contact.email());
    const MNGroup *group = guest.group();
    // A negative position means that the group is not in the plan's list. Both group attributes
    // are then left out, so the file does not refer to a group it does not hold.
    const int groupPosition = groupIndex(group);
    // The guest's place within its group, from 0. The group element itself does not list its
    // guests, so their order in the group is recorded only here.
    if (group && groupPosition >= 0)
        e.setInt(QStringLiteral("group_member"), int(group->guests().indexOf(&guest)));
    e.setInt(QStringLiteral("image"), m_doc.guestPicturePixmapIndex(guest.picture()));
    if (group && groupPosition >= 0)
        e.setInt(QStringLiteral("group"), groupPosition);
    // In slot order, each under its field's id counted from 1. A guest made
    // before a field was added has no slot for it yet: written empty, as
    // the reader gives it one, so a plan read saves as it was written.
    const QList<QVariant> values = MNCustomValueSlots::of(guest);
    // Covers the longer of the two lists, so neither a value nor a field is dropped. With three
    // fields and a guest that has one slot, custom_value_1 takes its text and custom_value_2 and
    // custom_value_3 are written empty.
    const qsizetype slotCount = std::max(values.size(), m_doc.customFields().size());
    // The names are kept from guest to guest and only grow, so each is put together once for a
    // write and not again for every guest.
    while (m_valueNames.size() < slotCount)
        m_valueNames.append(QStringLiteral("custom_value_%1").arg(m_valueNames.size() + 1));
    // Past the guest's own slots value(k) gives an invalid QVariant, whose text is empty, so no
    // bounds check is needed.
    for (qsizetype k = 0; k < slotCount; ++k)
        e.setString(m_valueNames.at(k), values.value(k).toString());
    return e;
}

// A quick estimate from text lengths alone, which spares building or encoding any guest. False
// means only that this rough count cannot tell, not that the guests are too large; sizeGuests
// gives the exact number.
bool MNPlanWriterPrivate::guestsSurelyWithinLimits() const
{
    // A character is written as at most nine (three UTF-8 bytes, each
    // percent-encoded); an attribute's name, quotes and a number at most
    // forty, and a guest has fewer than thirty attributes besides its custom
    // values.
    constexpr qint64 MostPerCharacter = 9;
    constexpr qint64 MostPerAttribute = 40;
    constexpr qsizetype OwnAttributes = 30;
    qint64 bound = 0;
    for (const MNGuest *guest : m_doc.guests()) {
        const QList<QVariant> values = MNCustomValueSlots::of(*guest);
        // Thirty is a round allowance above the attributes a guest really has. With a limit of
        // 256, a guest with 226 slots passes and one with 227 gives false, although the header
        // allows plans of up to 234 custom fields.
        if (OwnAttributes + values.size() > MNXmlLimits().maxElementAttributes)
            return false;
        const MNGuestContact contact = guest->contact();
        qsizetype longest = 0;
        qint64 characters = 0;
        // Feeds both tests from each text: the longest one is held against the limit for a single
        // value, and the sum against the limit for the file.
        const auto add = [&](qsizetype size) {
            longest = std::max(longest, size);
            characters += size;
        };
        // The texts of free length. Gender, age, flags and positions are missing on purpose,
        // because their short values fit into MostPerAttribute: gender="Undefined" with its
        // leading space takes 19 bytes of the forty.
        for (const QString &text :
             { guest->id(), guest->displayName(), guest->title(), guest->firstName(),
               guest->lastName(false), guest->suffix(), guest->meal(), guest->notes(),
               guest->special(), contact.workPhone(), contact.homePhone(), contact.mobilePhone(),
               contact.email() })
            add(text.size());
        for (const QVariant &value : values)
            add(value.toString().size());
        if (MostPerCharacter * longest > MNPlanPrescan::MaxValueBytes)
            return false;
        // Runs on over all guests. A guest with 200 characters and 5 custom values adds 9 * 200 +
        // 40 * 35 = 3200. Testing after each guest lets a huge plan stop early.
        bound += MostPerCharacter * characters
                + MostPerAttribute * (OwnAttributes + values.size());
        if (bound > MNPlanPrescan::MaxFileBytes)
            return false;
    }
    return true;
}

// The bytes that the guests would take inside their container, without the container's own tags;
// filledBlockBytes takes such a sum as children. The limits are checked here as well, so a guest
// over them is noticed before any text is made.
qsizetype MNPlanWriterPrivate::sizeGuests()
{
    indexElements();
    qsizetype bytes = 0;
    for (const MNGuest *guest : m_doc.guests()) {
        const MNPlanTextElement e = guestElement(*guest, true);
        checkGuestLimits(*guest, e);
        // Depth 2, since the root stands at 0 and the container at 1. A wrong depth would miscount
        // the indent of every guest.
        bytes += e.writtenSize(2);
    }
    return bytes;
}

void MNPlanWriterPrivate::writeGuests()
{
    // The container is appended even when the guests are left out, so it stays in its place as an
    // empty element.
    TextBlock container = appendTextBlock(QStringLiteral("guests"));
    if (m_guestsLeftOut)
        return;
    for (const MNGuest *guest : m_doc.guests()) {
        const MNPlanTextElement e = guestElement(*guest, false);
        checkGuestLimits(*guest, e);
        container.append(e);
        step();
    }
}

void MNPlanWriterPrivate::writeGroups()
{
    TextBlock container = appendTextBlock(QStringLiteral("groups"));
    // The position of a group in this container is the number that a guest's "group" attribute
    // gives. Every group must therefore be written, in the order of the plan's list; skipping one
    // would shift the guests of all later groups.
    for (const MNGroup *group : m_doc.groups()) {
        MNPlanTextElement e(QStringLiteral("group"));
        e.setText(QStringLiteral("id"), group->id());
        const MNGroupContact contact = group->contact();
        e.setText(QStringLiteral("address1"), contact.address1());
        e.setText(QStringLiteral("address2"), contact.address2());
        e.setText(QStringLiteral("city"), contact.city());
        e.setText(QStringLiteral("state"), contact.state());
        e.setText(QStringLiteral("zip"), contact.zip());
        e.setText(QStringLiteral("country"), contact.country());
        e.setText(QStringLiteral("work_phone"), contact.workPhone());
        e.setText(QStringLiteral("home_phone"), contact.homePhone());
        e.setText(QStringLiteral("mobile_phone"), contact.mobilePhone());
        e.setText(QStringLiteral("email"), contact.email());
        e.setText(QStringLiteral("name"), group->name());
        e.setText(QStringLiteral("notes"), group->notes());
        container.append(e);
        step();
    }
}

void MNPlanWriterPrivate::writeTables()
{
    TextBlock container = appendTextBlock(QStringLiteral("tables"));
    const double chairSize = m_doc.chairSize();
    for (MNTable *table : m_doc.tables()) {
        MNPlanTextElement e(QStringLiteral("table"));
        const int shape = table->shape();
        e.setText(QStringLiteral("id"), table->id());
        e.setText(QStringLiteral("table"), table->name());
        e.setInt(QStringLiteral("shape"), shape);
        // Writes just the seat counts that the shape uses. A new shape that is not named here
        // falls to the default and loses its counts.
        switch (shape) {
        case MNTable::Rectangular:
        case MNTable::SemiCircular:
            e.setInt(QStringLiteral("seats_across"), table->seatsAcross());
            e.setInt(QStringLiteral("seats_down"), table->seatsDown());
            break;
        case MNTable::Banquet:
            e.setInt(QStringLiteral("seats_across"), table->seatsAcross());
            break;
        case MNTable::Custom:
        case MNTable::Serpentine:
        case MNTable::HalfSerpentine:
            e.setInt(QStringLiteral("seats_across"), table->seatsAcross());
            e.setInt(QStringLiteral("seats_down"), table->seatsDown());
            e.setInt(QStringLiteral("seats_across_2"),
                                           table->seatsAcross2());
            e.setInt(QStringLiteral("seats_down_2"), table->seatsDown2());
            break;
        default:
            // Round, head, oval and seat-row tables count their seats by
            // "assigned"; E-shaped ones by their sections.
            break;
        }
        // A table with sections has no mark of its own here; for an E-shaped one it is written
        // with each section below.
        if (!table->hasSections())
            e.setBool(QStringLiteral("vip_table"), table->isVipTable());
        e.setText(QStringLiteral("notes"), table->notes());
        e.setBool(QStringLiteral("auto_size"), table->isAutoSize());
        e.setDouble(QStringLiteral("size_across"),
                                          table->sizeAcross(chairSize));
        e.setDouble(QStringLiteral("size_down"),
                                          table->sizeDown(chairSize));
        const int seats = table->seatCount();
        if (seats > 0) {
            QStringList occupants;
            occupants.reserve(seats);
            // Every seat gets an entry, whether or not its guest is in the plan's list, so the
            // place in the list is the seat's number from 0. Guests at positions 7 and 3 in the
            // first two seats give "7,3". Leaving out free seats would move the later guests and,
            // for tables counted by this list, change the number of seats.
            for (int seat = 0; seat < seats; ++seat)
                occupants.append(QString::number(guestIndex(table->guest(seat))));
            e.setString(QStringLiteral("assigned"),
                                              occupants.join(QLatin1Char(',')));
        }
        setPosition(e, table->position(), true);
        e.setDouble(QStringLiteral("Z"), table->z());
        e.setInt(QStringLiteral("angle"), table->angle());
        if (shape == MNTable::Custom || shape == MNTable::SeatRow)
            e.setInt(QStringLiteral("end_1_curve"), table->end1Curve());
        if (shape == MNTable::Custom)
            e.setInt(QStringLiteral("end_2_curve"), table->end2Curve());
        e.setText(QStringLiteral("colour"), fillText(table->gradient()));
        e.setBool(QStringLiteral("uses_custom_seat_numbers"),
                                        table->usesCustomSeatNumbers());
        // The flag above is written in either case, and the labels only while they are in use.
        if (table->usesCustomSeatNumbers())
            e.setStringList(QStringLiteral("custom_seat_numbers"),
                                                  table->customSeatNumbers());
        e.setBool(QStringLiteral("seats_numbered_clockwise"),
                                        table->seatsNumberedClockwise());
        e.setInt(QStringLiteral("seats_numbered_from"),
                                       table->seatsNumberedFrom());
        if (shape == MNTable::Circular)
            e.setBool(QStringLiteral("space_seats_evenly"),
                                            table->spaceSeatsEvenly());
        if (shape == MNTable::EShaped) {
            e.setBool(QStringLiteral("number_seats_by_section"),
                                            table->numberSeatsBySection());
            // Sections become children of the table in their own order. Each carries its own seat
            // counts and sizes, since the switch above writes none for this shape.
            for (const MNSection &section : table->sections()) {
                MNPlanTextElement s(QStringLiteral("section"));
                s.setText(QStringLiteral("section"), section.name());
                s.setBool(QStringLiteral("vip_table"),
                                                section.isVipTable());
                s.setBool(QStringLiteral("auto_size"), section.autoSize());
                s.setDouble(QStringLiteral("size_across"),
                                                  section.sizeAcross(chairSize));
                s.setDouble(QStringLiteral("size_down"),
                                                  section.sizeDown(chairSize));
                s.setInt(QStringLiteral("seats_across"),
                                               section.seatsAcross());
                s.setInt(QStringLiteral("seats_down"),
                                               section.seatsDown());
                s.setInt(QStringLiteral("seats_down_2"),
                                               section.seatsDown2());
                e.appendChild(s);
            }
        }
        container.append(e);
        step();
    }
}

void MNPlanWriterPrivate::writeShapes()
{
    TextBlock container = appendTextBlock(QStringLiteral("floorplan_shapes"));
    for (const MNShape *shape : m_doc.shapes()) {
        MNPlanTextElement e(QStringLiteral("shape"));
        e.setText(QStringLiteral("id"), shape->id());
        e.setText(QStringLiteral("name"), shape->name());
        e.setInt(QStringLiteral("shape"), shape->shape());
        e.setText(QStringLiteral("notes"), shape->notes());
        e.setDouble(QStringLiteral("size_across"), shape->sizeAcross());
        e.setDouble(QStringLiteral("size_down"), shape->sizeDown());
        // Both plan units and metres are written, as for tables and texts.
        setPosition(e, shape->position(), true);
        e.setDouble(QStringLiteral("Z"), shape->z());
        e.setInt(QStringLiteral("angle"), shape->angle());
        e.setFont(QStringLiteral("font"), shape->font());
        e.setColour(QStringLiteral("font_colour"), shape->fontColour());
        e.setText(QStringLiteral("inside_gradient"),
                                        fillText(shape->insideGradient()));
        e.setColour(QStringLiteral("outside_colour"),
                                          shape->outsideColour());
        container.append(e);
        step();
    }
}

void MNPlanWriterPrivate::writeTexts()
{
    TextBlock container = appendTextBlock(QStringLiteral("floorplan_text"));
    for (const MNText *text : m_doc.texts()) {
        MNPlanTextElement e(QStringLiteral("text"));
        e.setText(QStringLiteral("id"), text->id());
        e.setText(QStringLiteral("name"), text->name());
        setPosition(e, text->position(), true);
        e.setDouble(QStringLiteral("Z"), text->z());
        e.setInt(QStringLiteral("angle"), text->angle());
        e.setFont(QStringLiteral("font"), text->font());
        e.setColour(QStringLiteral("font_colour"), text->colour());
        container.append(e);
        step();
    }
}

void MNPlanWriterPrivate::writeWalls()
{
    TextBlock container = appendTextBlock(QStringLiteral("floorplan_walls"));
    for (const MNWall *wall : m_doc.walls()) {
        MNPlanTextElement e(QStringLiteral("wall"));
        e.setText(QStringLiteral("id"), wall->id());
        e.setDouble(QStringLiteral("Z"), wall->z());
        e.setColour(QStringLiteral("colour"), wall->colour());
        e.setDouble(QStringLiteral("thickness"), wall->thickness());
        setPosition(e, wall->position(), false);
        // Added even for a wall without corners, so the wall has a points child in every case.
        MNPlanTextElement points(QStringLiteral("points"));
        for (const QPointF &corner : wall->points()) {
            MNPlanTextElement point(QStringLiteral("point"));
            // The corners go out under the metre names without convertLength, unlike the wall's
            // position, which setPosition converts from plan units.
            point.setDouble(QStringLiteral("X_metres"), corner.x());
            point.setDouble(QStringLiteral("Y_metres"), corner.y());
            points.appendChild(point);
        }
        e.appendChild(points);
        container.append(e);
        step();
    }
}

void MNPlanWriterPrivate::writeFloorPlanImages()
{
    TextBlock container = appendTextBlock(QStringLiteral("floorplan_images"));
    for (const MNFloorPlanImage *image : m_doc.floorPlanImages()) {
        const int pictureIndex = m_doc.floorPlanImagePixmapIndex(image->pixmap());
        // An image whose picture is not in the plan's store is left out, since its number would
        // point to nothing.
        if (pictureIndex >= 0) {
            MNPlanTextElement e(QStringLiteral("floorplan_image"));
            e.setText(QStringLiteral("id"), image->id());
            e.setDouble(QStringLiteral("size_across"),
                                              image->sizeAcross());
            e.setDouble(QStringLiteral("size_down"), image->sizeDown());
            setPosition(e, image->position(), false);
            e.setDouble(QStringLiteral("Z"), image->z());
            e.setInt(QStringLiteral("angle"), image->angle());
            e.setBool(QStringLiteral("constrain"), image->isConstrained());
            e.setText(QStringLiteral("notes"), image->notes());
            e.setInt(QStringLiteral("image"), pictureIndex);
            container.append(e);
        }
        // Outside the test, so an image that was left out still counts and the progress follows
        // the length of the plan's list.
        step();
    }
}

void MNPlanWriterPrivate::writeColourKeys()
{
    // Puts the key straight under the root as a tree element, with no container around it. A plan
    // without a key gets no element, unlike the lists, whose empty containers stay.
    const auto writeKey = [this](const QString &tag, const MNColourKey *key) {
        QDomElement e = appendContainer(tag);
        setPosition(e, key->position(), false);
        MNXMLDocument::setAttributeDouble(e, QStringLiteral("Z"), key->z());
    };
    // Only a key the plan has: asking for one would make it.
    if (m_doc.hasFloorPlanColourKey())
        writeKey(QStringLiteral("floorplan_colour_key"), m_doc.floorPlanColourKey());
    if (m_doc.hasKorvelColourKey())
        writeKey(QStringLiteral("korvel_colour_key"), m_doc.korvelColourKey());
}

void MNPlanWriterPrivate::writeProximities()
{
    TextBlock container = appendTextBlock(QStringLiteral("affinities"));
    // Sorted by the pair of positions, each pair once.
    QMap<QPair<int, int>, int> sorted;
    const MNProximityTable &table = m_doc.proximityTable();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        // The table is keyed by guests, and the file needs their positions.
        const int a = guestIndex(it.key().first);
        const int b = guestIndex(it.key().second);
        // Leaves out pairs with a guest that is not in the plan, a guest paired with itself, and
        // the value 2, which a missing pair stands for.
        if (a < 0 || b < 0 || a == b || it.value() == 2)
            continue;
        // The smaller position goes first, so guests at 5 and 2 are stored under 2, 5 whichever
        // way round the table holds them. The map then gives the pairs in rising order, which does
        // not depend on how the table is iterated, so the same plan gives the same bytes.
        sorted.insert(qMakePair(qMin(a, b), qMax(a, b)), it.value());
    }
    for (auto it = sorted.cbegin(); it != sorted.cend(); ++it) {
        MNPlanTextElement e(QStringLiteral("affinity"));
        e.setInt(QStringLiteral("guest1"), it.key().first);
        e.setInt(QStringLiteral("guest2"), it.key().second);
        e.setInt(QStringLiteral("value"), it.value());
        container.append(e);
        step();
    }
}

void MNPlanWriterPrivate::writeStationery()
{
    QDomElement container = appendContainer(QStringLiteral("stationery"));
    // The stationery writes itself into the tree, so it does not go through the text elements used
    // for the other lists.
    m_doc.stationeryDocument().writeXml(m_xml, container);
}

void MNPlanWriterPrivate::writeSelectionFilters()
{
    TextBlock container = appendTextBlock(QStringLiteral("selection_filters"));
    MNPlanTextElement guestFilter(QStringLiteral("guest_selection_filter"));
    for (const MNGuest *guest : m_doc.guestFilter()) {
        const int index = guestIndex(guest);
        // A guest in the filter who is no longer in the plan's list is passed over, but still
        // counts as a step. The group filter below does the same.
        if (index >= 0) {
            MNPlanTextElement e(QStringLiteral("selected"));
            e.setInt(QStringLiteral("index"), index);
            guestFilter.appendChild(e);
        }
        step();
    }
    container.append(guestFilter);
    MNPlanTextElement groupFilter(QStringLiteral("group_selection_filter"));
    for (const MNGroup *group : m_doc.groupFilter()) {
        const int index = groupIndex(group);
        if (index >= 0) {
            MNPlanTextElement e(QStringLiteral("selected"));
            e.setInt(QStringLiteral("index"), index);
            groupFilter.appendChild(e);
        }
        step();
    }
    container.append(groupFilter);
    MNPlanTextElement hidden(QStringLiteral("hidden_checkin_fields"));
    hidden.setStringList(QStringLiteral("value"),
                                          m_doc.hiddenCheckInFields());
    container.append(hidden);
    step();
}

void MNPlanWriterPrivate::writeVisualizationColours()
{
    TextBlock container = appendTextBlock(QStringLiteral("viz_colours"));
    // A copy: reading an entry must not create one in the plan.
    MNVisualizationColours colours = m_doc.visualizationColours();
    const QStringList properties = colours.propertyNames(true, true);
    for (const QString &property : properties) {
        MNPlanTextElement e(QStringLiteral("viz_colour"));
        e.setText(QStringLiteral("name"), property);
        e.setInt(QStringLiteral("num_colours"),
                                       colours.numColours(property));
        e.setInt(QStringLiteral("max_colours"),
                                       colours.maxColours(property));
        // A reference into the local copy, so colours has to outlive the loop body and must not be
        // swapped for another object while entry is in use.
        const MNVisualizationEntry &entry = colours.entry(property);
        // The colours of a value without a text (a guest without tags) are not
        // kept, so neither is the number it took: read back, the plan colours
        // that value again and counts on to the number written before.
        const int unkept = entry.colours.contains(QString()) ? 1 : 0;
        // With colours for "", "A" and "B" and a next number of 3, the file gets 2 and two
        // children. When the value without a text is coloured again after reading, the count is
        // back at 3. The lower bound of 0 keeps the subtraction from writing a negative number.
        e.setInt(QStringLiteral("next_colour"),
                                       std::max(0, colours.nextColour(property) - unkept));
        for (auto it = entry.colours.cbegin(); it != entry.colours.cend(); ++it) {
            // Matches the test for unkept above, since a null and an empty QString compare equal:
            // the value skipped here is the one subtracted there.
            if (it.key().isEmpty())
                continue;
            MNPlanTextElement value(QStringLiteral("viz_colour"));
            value.setText(QStringLiteral("value"), it.key());
            value.setColour(QStringLiteral("colour1"), it.value().colour1);
            value.setColour(QStringLiteral("colour2"), it.value().colour2);
            e.appendChild(value);
        }
        container.append(e);
        step();
    }
}
