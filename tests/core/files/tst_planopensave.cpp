// Opening a plan and saving it again loses and changes nothing of the file
// but what the reader converts. Every plan of the test data and the sample
// plan are read, written, and both files compared as element trees.
#include "mnplanreader.h"
#include "mnplanwriter.h"

#include "mndocument.h"
#include "mntestsupport.h"
#include "mnviewsettings.h"
#include "mnxmlcompare.h"
#include "mnxmldocument.h"
#include "mntestmain.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QSet>
#include <QTest>

namespace {

// The changes a save may make to the file it was read from: the save's own
// stamps and the reader's conversions. Everything else the file holds must
// come back; the writer may add only what the file left to defaults.
//
// - "version" becomes the current one; "last_saved_by" and "muid" are
//   stamped by each save.
// - Elements without an id, or with a blank one, get a new id; an empty
//   attribute may be left out; the date is written in its own form; a
//   picture is saved anew in its format; an automatically sized table or
//   section has the size its seats give.
// - Older versions: display notes after "**" (below 23), group member order
//   (below 22), font sizes and name orders and seat display (below 15),
//   place settings and column widths (below 12).
// - Older forms: "floor_plan_font", "floor_plan_name_order" and
//   "table_plan_name_order" are read into their successors;
//   "vdu_chart_headings" is written from the display and by choices; table
//   shapes 2-5 become head tables turned by their angle; X and Y in plan
//   units follow X_metres and Y_metres when both are given; fonts are
//   written in this toolkit's form; empty structure elements are added.
// - Elements the reader passes over: blank floor-plan texts, floor-plan
//   images without a stored picture, tables of an unknown shape, empty seat
//   entries, neutral or self proximities.
// - Picture stores keep only used pictures, each once: references (guest
//   and floor-plan pictures, texture fills) are compared by the picture.
// - Guests without a group in a plan without groups get the group "all".
// - Visualization colours are added for values in use.

const QStringList &containers()
{
    static const QStringList names = { QStringLiteral("guest_custom_fields"),
                                       QStringLiteral("images"),
                                       QStringLiteral("guest_images"),
                                       QStringLiteral("textures"),
                                       QStringLiteral("guests"),
                                       QStringLiteral("groups"),
                                       QStringLiteral("tables"),
                                       QStringLiteral("floorplan_shapes"),
                                       QStringLiteral("floorplan_text"),
                                       QStringLiteral("floorplan_walls"),
                                       QStringLiteral("floorplan_images"),
                                       QStringLiteral("floorplan_colour_key"),
                                       QStringLiteral("korvel_colour_key"),
                                       QStringLiteral("affinities"),
                                       QStringLiteral("stationery"),
                                       QStringLiteral("selection_filters"),
                                       QStringLiteral("viz_colours") };
    return names;
}

// Settings the reader converts, or the save stamps, in files older than the
// version given (0: none).
int settingConvertedBelow(const QString &tag)
{
    const int always = MNPlanFormatVersion + 1;
    static const QHash<QString, int> below = {
        { QStringLiteral("last_saved_by"), always },
        { QStringLiteral("muid"), always },
        { QStringLiteral("version"), always },
        { QStringLiteral("floor_plan_font"), always },
        { QStringLiteral("floor_plan_name_order"), always },
        { QStringLiteral("table_plan_name_order"), always },
        { QStringLiteral("vdu_chart_headings"), always },
        { QStringLiteral("vdu_chart_display"), 17 },
        { QStringLiteral("vdu_chart_by"), 17 },
        { QStringLiteral("table_chart_name_order"), 15 },
        { QStringLiteral("guest_chart_name_order"), 15 },
        { QStringLiteral("affinity_name_order"), 15 },
        { QStringLiteral("schematic_name_order"), 15 },
        { QStringLiteral("floor_plan_show_seats"), 15 },
        { QStringLiteral("table_plan_show_seats"), 15 },
        { QStringLiteral("floor_plan_table_font"), 15 },
        { QStringLiteral("floor_plan_seat_font"), 15 },
        { QStringLiteral("table_plan_table_font"), 15 },
        { QStringLiteral("table_plan_seat_font"), 15 },
        { QStringLiteral("korvel_legend_font"), 15 },
        { QStringLiteral("floor_plan_show_place_settings"), 12 },
        { QStringLiteral("table_plan_show_place_settings"), 12 },
        { QStringLiteral("guests_num_col_widths"), 12 },
        { QStringLiteral("groups_num_col_widths"), 12 },
    };
    if (tag.startsWith(QLatin1String("guests_col_width_"))
        || tag.startsWith(QLatin1String("groups_col_width_")))
        return 12;
    return below.value(tag, 0);
}

QList<QDomElement> childElements(const QDomElement &element)
{
    QList<QDomElement> list;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        list << e;
    return list;
}

QString decodedAttribute(const QDomElement &element, const QString &name)
{
    return MNXMLDocument::attributeString(element, name);
}

// One plan file, parsed, with its picture stores.
struct PlanTree
{
    QDomDocument xml;
    QDomElement root;
    int version = MNPlanFormatVersion;
    QList<QDomElement> images;
    QList<QDomElement> guestImages;
    QList<QDomElement> textures;

    bool parse(const QByteArray &text)
    {
        if (!xml.setContent(text))
            return false;
        root = xml.documentElement();
        const QString versionText = MNXMLDocument::childValue(root, QStringLiteral("version"));
        version = versionText.isEmpty() ? MNPlanFormatVersion : versionText.toInt();
        images = childElements(root.firstChildElement(QStringLiteral("images")));
        guestImages = childElements(root.firstChildElement(QStringLiteral("guest_images")));
        textures = childElements(root.firstChildElement(QStringLiteral("textures")));
        return true;
    }
};

// A picture of a store by its index as text: its name and pixels.
QString picture(const QList<QDomElement> &store, const QString &indexText)
{
    bool ok = false;
    const int index = indexText.toInt(&ok);
    if (!ok || index < 0 || index >= store.size())
        return QStringLiteral("no picture");
    const QDomElement e = store.at(index);
    const QString format =
            MNXMLDocument::attributeString(e, QStringLiteral("format"), QStringLiteral("JPG"));
    const QImage image = MNXMLDocument::attributeImage(e, QStringLiteral("data"), format, QImage())
                                 .convertToFormat(QImage::Format_ARGB32);
    const QByteArray pixels(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
    return decodedAttribute(e, QStringLiteral("name")) + QLatin1Char(' ')
            + QString::number(image.width()) + QLatin1Char('x') + QString::number(image.height())
            + QLatin1Char(' ')
            + QString::fromLatin1(
                    QCryptographicHash::hash(pixels, QCryptographicHash::Md5).toHex());
}

class Comparison
{
public:
    Comparison(const PlanTree &read, const PlanTree &written) : a(read), b(written) { }

    QStringList run()
    {
        compareRoot();
        return m_differences;
    }

private:
    const PlanTree &a;
    const PlanTree &b;
    QStringList m_differences;

    void differ(const QString &where, const QString &what)
    {
        m_differences << where + QStringLiteral(": ") + what;
    }

    // A texture fill refers to its picture by position in the store.
    bool sameTextureFill(const QString &textA, const QString &textB) const
    {
        const QStringList partsA = textA.split(QLatin1Char(','));
        const QStringList partsB = textB.split(QLatin1Char(','));
        const QString texture = QStringLiteral("255,255,255,255,255,255,0");
        if (partsA.size() != 10 || partsB.size() != 10
            || partsA.mid(0, 7).join(QLatin1Char(',')) != texture
            || partsB.mid(0, 7).join(QLatin1Char(',')) != texture || partsA.mid(8) != partsB.mid(8))
            return false;
        return picture(a.textures, partsA.at(7)) == picture(b.textures, partsB.at(7));
    }

    static bool sameFont(const QString &rawA, const QString &rawB)
    {
        QFont fontA;
        QFont fontB;
        return fontA.fromString(MNXMLDocument::decoded(rawA))
                && fontB.fromString(MNXMLDocument::decoded(rawB)) && fontA == fontB;
    }

    bool sameValue(const QString &rawA, const QString &rawB) const
    {
        if (rawA == rawB)
            return true;
        const QString textA = MNXMLDocument::decoded(rawA);
        const QString textB = MNXMLDocument::decoded(rawB);
        bool okA = false;
        bool okB = false;
        const double numberA = textA.toDouble(&okA);
        const double numberB = textB.toDouble(&okB);
        if (okA && okB)
            return numberA == numberB;
        return sameTextureFill(textA, textB);
    }

    // Whether the reader may change this attribute of the element.
    bool converted(const QDomElement &element, const QString &name) const
    {
        const QString tag = element.tagName();
        const QString value = element.attribute(name);
        if (name == QLatin1String("id"))
            return MNXMLDocument::decoded(value).trimmed().isEmpty();
        if (tag == QLatin1String("guest")) {
            return (name == QLatin1String("display_name") && a.version < 23)
                    || (name == QLatin1String("group_member") && a.version < 22);
        }
        if (tag == QLatin1String("shape") || tag == QLatin1String("text")) {
            if (name == QLatin1String("font") && a.version < 15)
                return true;
        }
        if ((tag == QLatin1String("table") || tag == QLatin1String("section"))
            && (name == QLatin1String("size_across") || name == QLatin1String("size_down"))
            && MNXMLDocument::attributeBool(element, QStringLiteral("auto_size"), true))
            return true;
        if (tag == QLatin1String("table")) {
            const int shape = MNXMLDocument::attributeInt(element, QStringLiteral("shape"), 0);
            if ((name == QLatin1String("shape") || name == QLatin1String("angle")) && shape >= 2
                && shape <= 5)
                return true;
        }
        if ((name == QLatin1String("X") && element.hasAttribute(QStringLiteral("X_metres")))
            || (name == QLatin1String("Y") && element.hasAttribute(QStringLiteral("Y_metres"))))
            return true;
        return false;
    }

    void compareAttributes(const QString &where, const QDomElement &ea, const QDomElement &eb)
    {
        const QDomNamedNodeMap attributes = ea.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QString name = attributes.item(i).toAttr().name();
            const QString here = where + QLatin1Char('@') + name;
            if (converted(ea, name))
                continue;
            if (!eb.hasAttribute(name) && ea.attribute(name).isEmpty())
                continue;
            if (!eb.hasAttribute(name)) {
                differ(here, QStringLiteral("dropped (was \"%1\")").arg(ea.attribute(name)));
                continue;
            }
            const QString va = ea.attribute(name);
            const QString vb = eb.attribute(name);
            bool same = false;
            if (name == QLatin1String("image") && ea.tagName() == QLatin1String("guest"))
                same = picture(a.guestImages, va) == picture(b.guestImages, vb);
            else if (name == QLatin1String("image")
                     && ea.tagName() == QLatin1String("floorplan_image"))
                same = picture(a.images, va) == picture(b.images, vb);
            else if (name == QLatin1String("data"))
                same = picture({ ea }, QStringLiteral("0")) == picture({ eb }, QStringLiteral("0"));
            else if (name == QLatin1String("font") || ea.tagName().endsWith(QLatin1String("_font")))
                same = sameFont(va, vb);
            else if (ea.tagName() == QLatin1String("date"))
                same = QDate::fromString(MNXMLDocument::decoded(va), Qt::TextDate)
                        == QDate::fromString(MNXMLDocument::decoded(vb), Qt::TextDate);
            else if (name == QLatin1String("assigned"))
                same = MNXMLDocument::decoded(va).split(QLatin1Char(','), Qt::SkipEmptyParts)
                        == MNXMLDocument::decoded(vb).split(QLatin1Char(','));
            else
                same = sameValue(va, vb);
            if (!same)
                differ(here, QStringLiteral("\"%1\" became \"%2\"").arg(va.left(60), vb.left(60)));
        }
    }

    // Elements of a list the reader passes over.
    bool passedOver(const QDomElement &e) const
    {
        const QString tag = e.tagName();
        if (tag == QLatin1String("text"))
            return decodedAttribute(e, QStringLiteral("name")).trimmed().isEmpty();
        if (tag == QLatin1String("floorplan_image"))
            return picture(a.images, e.attribute(QStringLiteral("image")))
                    == QLatin1String("no picture");
        if (tag == QLatin1String("table")) {
            const int shape = decodedAttribute(e, QStringLiteral("shape")).toInt();
            return shape < 0 || shape > 14;
        }
        return false;
    }

    // Same tags in the same order, each kept in full; the written side has
    // no elements of its own.
    void compareElement(const QString &where, const QDomElement &ea, const QDomElement &eb)
    {
        compareAttributes(where, ea, eb);
        QList<QDomElement> childrenA = childElements(ea);
        childrenA.erase(std::remove_if(childrenA.begin(), childrenA.end(),
                                       [this](const QDomElement &e) { return passedOver(e); }),
                        childrenA.end());
        const QList<QDomElement> childrenB = childElements(eb);
        for (int i = 0; i < childrenA.size(); ++i) {
            const QString here = where + QLatin1Char('/') + childrenA.at(i).tagName()
                    + QStringLiteral("[%1]").arg(i);
            if (i >= childrenB.size()) {
                differ(here, QStringLiteral("dropped"));
                continue;
            }
            if (childrenB.at(i).tagName() != childrenA.at(i).tagName()) {
                differ(here, QStringLiteral("became %1").arg(childrenB.at(i).tagName()));
                continue;
            }
            compareElement(here, childrenA.at(i), childrenB.at(i));
        }
        for (int i = int(childrenA.size()); i < childrenB.size(); ++i) {
            // Structure the writer always writes, holding nothing.
            if (!childrenB.at(i).hasAttributes() && childrenB.at(i).firstChildElement().isNull())
                continue;
            // The group every guest without one joins, in a plan without groups.
            if (ea.tagName() == QLatin1String("groups") && childrenA.isEmpty()
                && decodedAttribute(childrenB.at(i), QStringLiteral("name"))
                        == QLatin1String("all"))
                continue;
            differ(where + QLatin1Char('/') + childrenB.at(i).tagName()
                           + QStringLiteral("[%1]").arg(i),
                   QStringLiteral("added"));
        }
    }

    QSet<QString> proximities(const PlanTree &tree) const
    {
        const int guests =
                int(childElements(tree.root.firstChildElement(QStringLiteral("guests"))).size());
        QSet<QString> set;
        for (const QDomElement &e :
             childElements(tree.root.firstChildElement(QStringLiteral("affinities")))) {
            const int first = decodedAttribute(e, QStringLiteral("guest1")).toInt();
            const int second = decodedAttribute(e, QStringLiteral("guest2")).toInt();
            const int value = decodedAttribute(e, QStringLiteral("value")).toInt();
            if (first == second || value < 0 || value > 5 || value == 2 || first < 0 || second < 0
                || first >= guests || second >= guests)
                continue;
            set.insert(QStringLiteral("%1-%2:%3")
                               .arg(qMin(first, second))
                               .arg(qMax(first, second))
                               .arg(value));
        }
        return set;
    }

    // Each property's values keep their colours; values in use may be added.
    void compareVisualizationColours(const QDomElement &ea, const QDomElement &eb)
    {
        QHash<QString, QDomElement> written;
        for (const QDomElement &e : childElements(eb))
            written.insert(decodedAttribute(e, QStringLiteral("name")), e);
        for (const QDomElement &property : childElements(ea)) {
            const QString name = decodedAttribute(property, QStringLiteral("name"));
            const QString where = QStringLiteral("viz_colours/") + name;
            if (name.isEmpty())
                continue;
            const QDomElement other = written.value(name);
            if (other.isNull()) {
                differ(where, QStringLiteral("dropped"));
                continue;
            }
            for (const QString &attribute :
                 { QStringLiteral("num_colours"), QStringLiteral("max_colours") }) {
                if (property.hasAttribute(attribute)
                    && !sameValue(property.attribute(attribute), other.attribute(attribute)))
                    differ(where + QLatin1Char('@') + attribute, QStringLiteral("changed"));
            }
            QHash<QString, QDomElement> values;
            for (const QDomElement &e : childElements(other))
                values.insert(decodedAttribute(e, QStringLiteral("value")), e);
            for (const QDomElement &value : childElements(property)) {
                const QString text = decodedAttribute(value, QStringLiteral("value"));
                if (text.isEmpty())
                    continue;
                const QDomElement kept = values.value(text);
                if (kept.isNull())
                    differ(where + QLatin1Char('/') + text, QStringLiteral("dropped"));
                else
                    compareAttributes(where + QLatin1Char('/') + text, value, kept);
            }
        }
    }

    void compareRoot()
    {
        QSet<QString> seen;
        for (const QDomElement &ea : childElements(a.root)) {
            const QString tag = ea.tagName();
            // The reader takes the first of each.
            if (seen.contains(tag))
                continue;
            seen.insert(tag);
            const QDomElement eb = b.root.firstChildElement(tag);
            if (!containers().contains(tag)) {
                if (a.version < settingConvertedBelow(tag))
                    continue;
                if (eb.isNull())
                    differ(tag, QStringLiteral("dropped"));
                else
                    compareAttributes(tag, ea, eb);
                continue;
            }
            if (eb.isNull()) {
                differ(tag, QStringLiteral("dropped"));
                continue;
            }
            if (tag == QLatin1String("images") || tag == QLatin1String("guest_images")
                || tag == QLatin1String("textures")) {
                continue;
            } else if (tag == QLatin1String("affinities")) {
                if (proximities(a) != proximities(b))
                    differ(tag, QStringLiteral("changed"));
            } else if (tag == QLatin1String("viz_colours")) {
                compareVisualizationColours(ea, eb);
            } else if (tag == QLatin1String("stationery")) {
                const QString difference = firstXmlDifference(ea, eb);
                if (!difference.isEmpty())
                    differ(tag, difference);
            } else {
                compareElement(tag, ea, eb);
            }
        }
        // A colour key is made only when it is first shown.
        for (const QString &key :
             { QStringLiteral("floorplan_colour_key"), QStringLiteral("korvel_colour_key") }) {
            if (a.root.firstChildElement(key).isNull() && !b.root.firstChildElement(key).isNull())
                differ(key, QStringLiteral("added"));
        }
    }
};

} // namespace

class TestPlanOpenSave : public QObject
{
    Q_OBJECT

private slots:
    void keepsWhatTheFileHolds_data();
    void keepsWhatTheFileHolds();

private:
    MNTestSettings m_settings;
};

void TestPlanOpenSave::keepsWhatTheFileHolds_data()
{
    QTest::addColumn<QString>("path");

    const QDir plans(testDataPath(QStringLiteral("plans")));
    const QStringList files = plans.entryList({ QStringLiteral("*.mn") }, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QString &file : files)
        QTest::newRow(qPrintable(file)) << plans.filePath(file);
    QTest::newRow("sample wedding") << QStringLiteral(MN_SAMPLES_DIR "/wedding-120.mn");
}

void TestPlanOpenSave::keepsWhatTheFileHolds()
{
    QFETCH(QString, path);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    PlanTree read;
    QVERIFY(read.parse(file.readAll()));

    MNDocument doc;
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;
    QCOMPARE(readPlanFile(doc, path, vs, differentVersion, alignment), int(PlanReadOk));
    const double nextZ = doc.nextZOrder();
    PlanTree written;
    QVERIFY(written.parse(planFileText(doc, vs, QStringLiteral("Tester"))));
    QCOMPARE(doc.nextZOrder(), nextZ);

    const QStringList differences = Comparison(read, written).run();
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
}

MN_TEST_MAIN(TestPlanOpenSave)
#include "tst_planopensave.moc"
