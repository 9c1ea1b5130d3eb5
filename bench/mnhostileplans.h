// Plan files built to stress the reader: huge counts, deep nesting, entity
// expansion, many pictures, pictures that name other files, stacked tables.
// Each is small to build; the fuzz tool and the reader tests share them.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>

namespace mnhostile {

inline QByteArray header(int version = 23)
{
    return "<!DOCTYPE korvel>\n<root>\n <version value=\"" + QByteArray::number(version) + "\"/>\n";
}

inline QByteArray plan(const QByteArray &body, int version = 23)
{
    return header(version) + body + "</root>\n";
}

// A Selection field with count allowed values and one value proximity, which
// once sized a count x count table.
inline QByteArray selectionValues(int count)
{
    QByteArray values;
    values.reserve(count * 6);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            values += "%2C";
        values += "v" + QByteArray::number(i);
    }
    return plan(" <guest_custom_fields>\n  <guest_custom_field type=\"4\" name=\"S\" index=\"0\" "
                "selections=\""
                + values
                + "\">\n   <custom_affinity index1=\"0\" index2=\"1\" value=\"3\"/>\n"
                  "  </guest_custom_field>\n </guest_custom_fields>\n");
}

// depth elements nested inside the guests block.
inline QByteArray deepNesting(int depth)
{
    QByteArray body = " <guests>\n";
    body.reserve(depth * 8 + 32);
    for (int i = 0; i < depth; ++i)
        body += "<a>";
    for (int i = 0; i < depth; ++i)
        body += "</a>";
    return plan(body + "\n </guests>\n");
}

// One long internal entity referenced many times.
inline QByteArray entityExpansion(int references)
{
    QByteArray bytes = "<!DOCTYPE korvel [\n<!ENTITY e \"" + QByteArray(4000, 'x')
            + "\">\n]>\n<root>\n <version value=\"23\"/>\n <guests>\n  <guest first_name=\"";
    for (int i = 0; i < references; ++i)
        bytes += "&e;";
    return bytes + "\"/>\n </guests>\n</root>\n";
}

inline QByteArray pngData(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// count guest pictures of side x side pixels, each a different colour (so
// none is a duplicate of another), and one guest using each.
inline QByteArray manyPictures(int count, int side)
{
    QByteArray images = " <guest_images>\n";
    QByteArray guests = " <guests>\n";
    for (int i = 0; i < count; ++i) {
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(QColor::fromRgb(QRgb(0xff000000u | quint32(i * 2654435761u >> 8))));
        image.setPixel(0, 0, qRgb(i & 0xff, (i >> 8) & 0xff, 7));
        images += "  <image name=\"p" + QByteArray::number(i) + "\" format=\"PNG\" data=\""
                + pngData(image).toHex() + "\"/>\n";
        guests += "  <guest first_name=\"g" + QByteArray::number(i) + "\" image=\""
                + QByteArray::number(i) + "\" group=\"0\"/>\n";
    }
    return plan(images + " </guest_images>\n <groups>\n  <group name=\"G\"/>\n </groups>\n" + guests
                + " </guests>\n");
}

// One guest whose picture is an SVG drawing a picture file of this computer.
inline QByteArray svgWithReference(const QByteArray &href)
{
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"8\" "
                           "height=\"8\"><image xlink:href=\""
            + href + "\" width=\"8\" height=\"8\"/></svg>";
    return plan(" <guest_images>\n  <image name=\"s\" format=\"SVG\" data=\"" + svg.toHex()
                + "\"/>\n </guest_images>\n <groups>\n  <group name=\"G\"/>\n </groups>\n"
                  " <guests>\n  <guest first_name=\"A\" image=\"0\" group=\"0\"/>\n"
                  " </guests>\n");
}

// count round tables of four at one spot.
inline QByteArray stackedTables(int count)
{
    QByteArray body = " <tables>\n";
    for (int i = 0; i < count; ++i)
        body += "  <table table=\"" + QByteArray::number(i)
                + "\" shape=\"0\" assigned=\"-1%2C-1%2C-1%2C-1\" X_metres=\"5\" "
                  "Y_metres=\"5\"/>\n";
    return plan(body + " </tables>\n");
}

// count guests in one group, each listed repeats times, in a file of that
// version.
inline QByteArray oneLargeGroup(int count, int repeats, int version)
{
    QByteArray guests = " <guests>\n";
    for (int i = 0; i < count; ++i) {
        const QByteArray line = "  <guest id=\"G" + QByteArray::number(100000 + i)
                + "\" first_name=\"g" + QByteArray::number(count - i)
                + "\" group=\"0\" group_member=\"" + QByteArray::number(count - i) + "\"/>\n";
        for (int r = 0; r < repeats; ++r)
            guests += line;
    }
    return plan(" <groups>\n  <group name=\"G\"/>\n </groups>\n" + guests + " </guests>\n",
                version);
}


// A text of about size bytes: piece repeated, joined by separator.
inline QByteArray repeated(const QByteArray &piece, const QByteArray &separator, qint64 size)
{
    QByteArray text;
    const qint64 step = piece.size() + separator.size();
    text.reserve(size + step);
    while (text.size() + step <= size) {
        if (!text.isEmpty())
            text += separator;
        text += piece;
    }
    return text;
}

// One attribute of about size bytes in each of the places a value can be
// large: the kinds whose reading once took seconds and gigabytes.
enum class HugeValue {
    TableFill,
    AssignedList,
    SelectionValues,
    HiddenFields,
    ReportPlans,
    Font,
    GuestName,
    EventNote,
    CustomSeatNumbers,
    ShapeFill
};

// count elements each with one value of about size bytes of that kind.
inline QByteArray hugeValue(HugeValue kind, qint64 size, int count = 1)
{
    const auto times = [count](const QByteArray &element) {
        QByteArray elements;
        elements.reserve(element.size() * count);
        for (int i = 0; i < count; ++i)
            elements += element;
        return elements;
    };
    switch (kind) {
    case HugeValue::TableFill:
        return plan(" <tables>\n"
                    + times("  <table table=\"T\" shape=\"0\" assigned=\"-1%2C-1\" colour=\""
                            + repeated("1", "%2C", size) + "\"/>\n")
                    + " </tables>\n");
    case HugeValue::AssignedList:
        return plan(" <groups>\n  <group name=\"G\"/>\n </groups>\n <guests>\n"
                    "  <guest first_name=\"A\" group=\"0\"/>\n </guests>\n <tables>\n"
                    + times("  <table table=\"T\" shape=\"0\" assigned=\""
                            + repeated("0", "%2C", size) + "\"/>\n")
                    + " </tables>\n");
    case HugeValue::SelectionValues:
        return plan(" <guest_custom_fields>\n"
                    + times("  <guest_custom_field type=\"4\" name=\"S\" index=\"0\" "
                            "selections=\""
                            + repeated("v", "%2C", size) + "\"/>\n")
                    + " </guest_custom_fields>\n");
    case HugeValue::HiddenFields:
        return plan(" <selection_filters>\n"
                    + times("  <hidden_checkin_fields value=\"" + repeated("f", "%2C", size)
                            + "\"/>\n")
                    + " </selection_filters>\n");
    case HugeValue::ReportPlans:
        return plan(times(" <report_plans plans=\"" + repeated("p", "%2C", size) + "\"/>\n"));
    case HugeValue::Font:
        return plan(times(" <floor_plan_font value=\"" + repeated("Arial", "%2C", size)
                          + "\"/>\n"));
    case HugeValue::GuestName:
        return plan(" <groups>\n  <group name=\"G\"/>\n </groups>\n <guests>\n"
                    + times("  <guest first_name=\"" + repeated("Ann", " ", size)
                            + "\" group=\"0\"/>\n")
                    + " </guests>\n");
    case HugeValue::EventNote:
        return plan(times(" <notes value=\"" + repeated("note", " ", size) + "\"/>\n"));
    case HugeValue::CustomSeatNumbers:
        return plan(" <tables>\n"
                    + times("  <table table=\"T\" shape=\"0\" assigned=\"-1%2C-1\" "
                            "uses_custom_seat_numbers=\"1\" custom_seat_numbers=\""
                            + repeated("A1", "%2C", size) + "\"/>\n")
                    + " </tables>\n");
    case HugeValue::ShapeFill:
        return plan(" <floorplan_shapes>\n"
                    + times("  <shape shape=\"0\" name=\"S\" inside_gradient=\""
                            + repeated("1", "%2C", size) + "\"/>\n")
                    + " </floorplan_shapes>\n");
    }
    return QByteArray();
}

inline const char *hugeValueName(HugeValue kind)
{
    switch (kind) {
    case HugeValue::TableFill:
        return "table fill";
    case HugeValue::AssignedList:
        return "assigned list";
    case HugeValue::SelectionValues:
        return "selection values";
    case HugeValue::HiddenFields:
        return "hidden fields";
    case HugeValue::ReportPlans:
        return "report plan list";
    case HugeValue::Font:
        return "font";
    case HugeValue::GuestName:
        return "guest name";
    case HugeValue::EventNote:
        return "event note";
    case HugeValue::CustomSeatNumbers:
        return "custom seat numbers";
    case HugeValue::ShapeFill:
        return "shape fill";
    }
    return "";
}

inline QList<HugeValue> hugeValueKinds()
{
    return { HugeValue::TableFill,      HugeValue::AssignedList, HugeValue::SelectionValues,
             HugeValue::HiddenFields,   HugeValue::ReportPlans,  HugeValue::Font,
             HugeValue::GuestName,      HugeValue::EventNote,    HugeValue::CustomSeatNumbers,
             HugeValue::ShapeFill };
}

// One guest picture of width x height pixels of noise, which PNG cannot make
// smaller: a file mostly of picture data.
inline QByteArray noisePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 state = 2463534242u;
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            line[x] = 0xff000000u | state;
        }
    }
    return plan(" <guest_images>\n  <image name=\"noise\" format=\"PNG\" data=\""
                + pngData(image).toHex()
                + "\"/>\n </guest_images>\n <groups>\n  <group name=\"G\"/>\n </groups>\n"
                  " <guests>\n  <guest first_name=\"A\" image=\"0\" group=\"0\"/>\n"
                  " </guests>\n");
}

// count floor-plan pictures of width x height pixels of one colour each:
// small files that take much memory decoded.
inline QByteArray largeFlatPictures(int count, int width, int height)
{
    QByteArray images = " <images>\n";
    QByteArray objects = " <floorplan_images>\n";
    for (int i = 0; i < count; ++i) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor::fromRgb(QRgb(0xff000000u | quint32(i * 2654435761u >> 8))));
        images += "  <image name=\"p" + QByteArray::number(i) + "\" format=\"PNG\" data=\""
                + pngData(image).toHex() + "\"/>\n";
        objects += "  <floorplan_image image=\"" + QByteArray::number(i)
                + "\" X_metres=\"1\" Y_metres=\"1\" size_across=\"2\" size_down=\"1\"/>\n";
    }
    return plan(images + " </images>\n" + objects + " </floorplan_images>\n");
}

// count copies of one table of ten seats that names guests, as a damaged
// copy repeating a line might hold.
inline QByteArray repeatedTables(int count)
{
    QByteArray guests = " <groups>\n  <group name=\"G\"/>\n </groups>\n <guests>\n";
    for (int i = 0; i < 10; ++i)
        guests += "  <guest first_name=\"g" + QByteArray::number(i) + "\" group=\"0\"/>\n";
    guests += " </guests>\n";
    const QByteArray line = "  <table id=\"T1\" table=\"Table 1\" shape=\"0\" "
                            "assigned=\"0%2C1%2C2%2C3%2C4%2C5%2C6%2C7%2C8%2C9\" X=\"500\" "
                            "Y=\"500\" X_metres=\"3\" Y_metres=\"3\" Z=\"1001\" "
                            "colour=\"250%2C245%2C230%2C220%2C200%2C170%2C1\" notes=\"\" "
                            "auto_size=\"1\" size_across=\"1.5\" size_down=\"1.5\" "
                            "angle=\"0\" vip_table=\"0\"/>\n";
    QByteArray tables = " <tables>\n";
    tables.reserve(line.size() * count + 32);
    for (int i = 0; i < count; ++i)
        tables += line;
    return plan(guests + tables + " </tables>\n");
}

} // namespace mnhostile
