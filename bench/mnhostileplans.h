// Plan files built to stress the reader: huge counts, deep nesting, entity
// expansion, many pictures, pictures that name other files, stacked tables.
// Each is small to build; the fuzz tool and the reader tests share them.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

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

} // namespace mnhostile
