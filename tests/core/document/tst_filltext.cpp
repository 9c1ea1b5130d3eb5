/*
 * Checks the texts and colours a document produces: fills written as comma-separated fields and
 * read back, textures referred to by list index or embedded in the text, the colours that show a
 * guest's properties, and the percent-encoded field lists for the web. Tests with data rows get
 * one fill or text per row; the others build a small plan and compare field by field. By-index
 * fills depend on the document's texture list: writing one may add to the list, and reading one
 * marks the texture as in use. Embedded fills leave the list alone, so a second document can read
 * them.
 */
#include "mncontact.h"
#include "mndocument.h"
#include "mngradient.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnplanfixture.h"
#include "mnsystem.h"
#include "mntable.h"
#include "mntestsupport.h"
#include "mntexthelpers.h"
#include "mntestmain.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QtTest>

#include <memory>

// Needed for fills to be used as a data column and fetched again by the tests.
Q_DECLARE_METATYPE(MNGradient)

namespace {

// A small picture with a pattern, so that two of them differ in their pixels.
MNPixmap texture(const QColor &colour, const QString &name, int size = 6)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, size / 2, size / 2, colour);
    // Painting has to be finished before the image is turned into a pixmap.
    painter.end();
    return pixmapFromImage(image, name, QStringLiteral("PNG"));
}

QColor rgba(int r, int g, int b, int a = 255)
{
    return QColor(r, g, b, a);
}

// The web field string back as pairs.
QList<MNDocument::WebField> decodeWebFields(const QString &text)
{
    QList<MNDocument::WebField> fields;
    const QStringList parts = text.split(QLatin1Char(':'));
    // The text ends in a colon, so the split leaves an empty last part. "Name:A%3AB:" gives three
    // parts; the loop takes the first two and stops at i = 2, as there is no part 3.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts.at(i);
        QString value = parts.at(i + 1);
        percentDecode(label);
        percentDecode(value);
        fields << MNDocument::WebField(label, value);
    }
    return fields;
}

QStringList labels(const QList<MNDocument::WebField> &fields)
{
    QStringList result;
    for (const MNDocument::WebField &field : fields)
        result << field.first;
    return result;
}

// Returns the first match. The marker for a missing label keeps an absent field apart from one
// that is present but empty.
QString valueOf(const QList<MNDocument::WebField> &fields, const QString &label)
{
    for (const MNDocument::WebField &field : fields) {
        if (field.first == label)
            return field.second;
    }
    return QStringLiteral("<missing>");
}

} // namespace

// The fill tests work on an empty document and add textures as they need them; the colour and web
// tests start from buildSmallPlan(), whose guests they pick by index.
class tst_FillText : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this for each data row too, so textures added for one row do not shift the
    // indexes in the next.
    void init()
    {
        m_settings = std::make_unique<MNTestSettings>();
        m_doc = std::make_unique<MNDocument>();
    }
    void cleanup()
    {
        m_doc.reset();
        m_settings.reset();
    }

    void writeColourFills_data();
    void writeColourFills();
    void readColourFills_data();
    void readColourFills();
    void colourFillsRoundTrip_data();
    void colourFillsRoundTrip();
    void tileSizeText_data();
    void tileSizeText();
    void texturesByIndex();
    void textureMissingFromTheListIsStored();
    void badTextureReferencesReadAsDefault_data();
    void badTextureReferencesReadAsDefault();
    void embeddedTextures();
    void embeddedTextureNamesWithCommas_data();
    void embeddedTextureNamesWithCommas();
    void textureIndexNotANumberReadsAsFirst();

    void scoreColour_data();
    void scoreColour();
    void visualizationColoursByProperty();
    void customFieldColours();

    void encodeWebFields();
    void webGuestFields();
    void webGroupAndTableDescriptions();

private:
    // Comes before the document so that it is destroyed after it.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_doc;
};

void tst_FillText::writeColourFills_data()
{
    QTest::addColumn<MNGradient>("fill");
    QTest::addColumn<QString>("text");
    // Fields are red, green and blue of both colours, then the direction. A solid fill repeats its
    // colour.
    QTest::newRow("solid") << MNGradient(rgba(10, 20, 30)) << "10,20,30,10,20,30,0";
    QTest::newRow("solid from two colours")
            << MNGradient(rgba(10, 20, 30), rgba(10, 20, 30), 5) << "10,20,30,10,20,30,5";
    QTest::newRow("gradient") << MNGradient(rgba(255, 0, 0), rgba(0, 0, 255), 2)
                              << "255,0,0,0,0,255,2";
    // As soon as one colour is translucent, both alphas follow the direction, first colour first.
    // The opaque white still gets its 255 here. With two opaque colours they are left out.
    QTest::newRow("translucent gradient") << MNGradient(rgba(255, 255, 255), rgba(0, 0, 0, 128), 3)
                                          << "255,255,255,0,0,0,3,255,128";
    QTest::newRow("translucent solid")
            << MNGradient(rgba(255, 0, 0, 128)) << "255,0,0,255,0,0,0,128,128";
    // This row and the two after it write as an empty text: no fill set, a colour that is invalid,
    // and a texture that has no picture.
    QTest::newRow("default") << MNGradient() << "";
    QTest::newRow("invalid colour") << MNGradient(QColor()) << "";
    QTest::newRow("texture without picture") << MNGradient(MNPixmap(), 1.0, false) << "";
}

void tst_FillText::writeColourFills()
{
    QFETCH(MNGradient, fill);
    QFETCH(QString, text);
    // The flag decides how a texture is referred to. These fills write none, so both settings must
    // give the same text.
    QCOMPARE(m_doc->gradientToText(fill, true), text);
    QCOMPARE(m_doc->gradientToText(fill, false), text);
}

void tst_FillText::readColourFills_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QColor>("colour1");
    QTest::addColumn<QColor>("colour2");
    QTest::addColumn<int>("direction");

    // The reader accepts shorter texts than the writer makes. With three fields the second colour
    // is the first again and the direction is 0.
    QTest::newRow("three fields") << "10,20,30" << int(MNGradient::Solid) << rgba(10, 20, 30)
                                  << rgba(10, 20, 30) << 0;
    QTest::newRow("red") << "255,0,0" << int(MNGradient::Solid) << rgba(255, 0, 0)
                         << rgba(255, 0, 0) << 0;
    QTest::newRow("red to blue") << "255,0,0,0,0,255,2" << int(MNGradient::Gradient)
                                 << rgba(255, 0, 0) << rgba(0, 0, 255) << 2;
    // A lone eighth field is the alpha of both colours. Since they are then equal, the fill counts
    // as solid.
    QTest::newRow("one alpha for both") << "255,0,0,255,0,0,0,128" << int(MNGradient::Solid)
                                        << rgba(255, 0, 0, 128) << rgba(255, 0, 0, 128) << 0;
    // The colours differ in nothing but their alpha, 255 and 100, and that is enough to make this
    // a gradient.
    QTest::newRow("two alphas") << "0,0,0,0,0,0,4,255,100" << int(MNGradient::Gradient)
                                << rgba(0, 0, 0) << rgba(0, 0, 0, 100) << 4;
    // Missing channels are taken as 255, so a single "255" reads as white.
    QTest::newRow("one field") << "255" << int(MNGradient::Solid) << rgba(255, 255, 255)
                               << rgba(255, 255, 255) << 0;
    // No field is left once the empty ones are dropped, so all channels take their default and the
    // result is white. This differs from the empty text below, which gives the default fill.
    QTest::newRow("commas only") << ",,,," << int(MNGradient::Solid) << rgba(255, 255, 255)
                                 << rgba(255, 255, 255) << 0;
    // Empty fields are dropped, so blue falls back to its default.
    QTest::newRow("empty field") << "255,,0" << int(MNGradient::Solid) << rgba(255, 0, 255)
                                 << rgba(255, 0, 255) << 0;
    // A field that is no number counts as 0 but keeps its place, unlike an empty one.
    QTest::newRow("not a number") << "x,0,0" << int(MNGradient::Solid) << rgba(0, 0, 0)
                                  << rgba(0, 0, 0) << 0;
    QTest::newRow("empty") << "" << int(MNGradient::Default) << QColor() << QColor() << 0;
}

void tst_FillText::readColourFills()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QColor, colour1);
    QFETCH(QColor, colour2);
    QFETCH(int, direction);
    for (const bool byIndex : { true, false }) {
        const MNGradient fill = m_doc->gradientFromText(text, byIndex);
        QCOMPARE(fill.kind(), kind);
        // A default fill is checked by its kind alone, so the colours in that row only fill the
        // columns.
        if (kind == MNGradient::Default)
            continue;
        QCOMPARE(fill.colour1(), colour1);
        QCOMPARE(fill.colour2(), colour2);
        QCOMPARE(fill.direction(), direction);
    }
}

void tst_FillText::colourFillsRoundTrip_data()
{
    QTest::addColumn<MNGradient>("fill");
    QTest::newRow("solid") << MNGradient(rgba(1, 2, 3));
    QTest::newRow("gradient") << MNGradient(rgba(200, 100, 0), rgba(0, 100, 200), 7);
    // The ends of the alpha range, with equal colours otherwise. If an alpha of 0 were lost, the
    // two colours could no longer be told apart.
    QTest::newRow("translucent") << MNGradient(rgba(9, 8, 7, 0), rgba(9, 8, 7, 255), 1);
    QTest::newRow("default") << MNGradient();
}

void tst_FillText::colourFillsRoundTrip()
{
    QFETCH(MNGradient, fill);
    // Writing and reading have to use the same mode, since the flag changes what the texture field
    // means.
    QCOMPARE(m_doc->gradientFromText(m_doc->gradientToText(fill, true), true), fill);

    // A channel out of range makes the colour, and so the fill, invalid.
    QVERIFY(!m_doc->gradientFromText(QStringLiteral("300,0,0"), true).isValid());
}

void tst_FillText::tileSizeText_data()
{
    QTest::addColumn<double>("tileSize");
    QTest::addColumn<QString>("text");
    QTest::newRow("1.25") << 1.25 << "1.25";
    QTest::newRow("2") << 2.0 << "2";
    QTest::newRow("0.5") << 0.5 << "0.5";
    // Six significant digits are written, so a longer tile size comes back rounded: 1.2345678 as
    // 1.23457.
    QTest::newRow("seven digits") << 1.2345678 << "1.23457";
}

void tst_FillText::tileSizeText()
{
    QFETCH(double, tileSize);
    QFETCH(QString, text);
    // Stored beforehand, so the fill made from an equal picture below is found at index 0.
    m_doc->addTexture(texture(Qt::red, QStringLiteral("Red")));
    const MNGradient fill(texture(Qt::red, QStringLiteral("Red")), tileSize, false);
    // White stands in both colour places of a texture fill, followed by direction 0, the texture
    // index, the tile size and the mirror flag.
    QCOMPARE(m_doc->gradientToText(fill, true),
             QStringLiteral("255,255,255,255,255,255,0,0,%1,0").arg(text));
}

void tst_FillText::texturesByIndex()
{
    const MNPixmap wood = texture(Qt::darkYellow, QStringLiteral("Wood"));
    const MNPixmap stone = texture(Qt::gray, QStringLiteral("Stone"));
    m_doc->addTexture(wood);
    m_doc->addTexture(stone);
    // One flag per stored texture. Adding a texture does not mark it as used.
    QCOMPARE(m_doc->texturesInUse(), (QList<bool> { false, false }));

    // Found by pixels, not by name.
    const MNGradient fill(texture(Qt::gray, QStringLiteral("Another name")), 1.25, true);
    const QString text = m_doc->gradientToText(fill, true);
    // The last three fields are index 1 for the second texture, tile size 1.25 and 1 for mirrored
    // tiles.
    QCOMPARE(text, QStringLiteral("255,255,255,255,255,255,0,1,1.25,1"));
    // A picture that is already in the list is not stored twice.
    QCOMPARE(m_doc->textures().size(), 2);

    const MNGradient read = m_doc->gradientFromText(text, true);
    QCOMPARE(read.kind(), int(MNGradient::Texture));
    QCOMPARE(read.texture().toImage(), stone.toImage());
    // The name comes from the list, not from the fill that was written. The comparison of the two
    // fills below still holds, so names do not count for equality.
    QCOMPARE(read.texture().name(), QStringLiteral("Stone"));
    QCOMPARE(read.tileSize(), 1.25);
    QVERIFY(read.mirrorAlternateTiles());
    QCOMPARE(read, fill);
    QCOMPARE(m_doc->texturesInUse(), (QList<bool> { false, true }));

    // The flags travel with the textures into a copy.
    const MNDocument copy(*m_doc);
    QCOMPARE(copy.texturesInUse(), (QList<bool> { false, true }));
}

void tst_FillText::textureMissingFromTheListIsStored()
{
    // Written as -1 the fill would come back as the default fill: lost.
    const MNGradient fill(texture(Qt::blue, QStringLiteral("Tiles")), 0.5, false);
    // Writing by index changes the document here: the unknown picture is appended and the text
    // names its new place, 0.
    const QString text = m_doc->gradientToText(fill, true);
    QCOMPARE(text, QStringLiteral("255,255,255,255,255,255,0,0,0.5,0"));
    QCOMPARE(m_doc->textures().size(), 1);
    // The flag list has to grow together with the texture list, as both go by the same index.
    QCOMPARE(m_doc->texturesInUse().size(), 1);
    QCOMPARE(m_doc->gradientFromText(text, true), fill);

    // A second fill of the same picture refers to the stored one.
    const MNGradient again(texture(Qt::blue, QStringLiteral("Tiles copy")), 2.0, true);
    QCOMPARE(m_doc->gradientToText(again, true), QStringLiteral("255,255,255,255,255,255,0,0,2,1"));
    QCOMPARE(m_doc->textures().size(), 1);
}

void tst_FillText::badTextureReferencesReadAsDefault_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("byIndex");
    QTest::newRow("index past the list") << "255,255,255,255,255,255,0,3,1,0" << true;
    QTest::newRow("index -1") << "255,255,255,255,255,255,0,-1,1,0" << true;
    // An embedded reference needs three parts separated by slashes. This one has no name part; the
    // next row has all three, but "zz" gives no picture.
    QTest::newRow("two parts") << "255,255,255,255,255,255,0,PNG/00,1,0" << false;
    QTest::newRow("no picture") << "255,255,255,255,255,255,0,PNG/zz/Name,1,0" << false;
}

void tst_FillText::badTextureReferencesReadAsDefault()
{
    QFETCH(QString, text);
    QFETCH(bool, byIndex);
    // Three textures take up the indexes 0 to 2, so index 3 lies just past the end.
    for (const QColor &colour : { QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue) })
        m_doc->addTexture(texture(colour, colour.name()));
    QCOMPARE(m_doc->gradientFromText(text, byIndex).kind(), int(MNGradient::Default));
    // A reference that fails must not mark a texture as used, in either mode.
    QCOMPARE(m_doc->texturesInUse(), (QList<bool> { false, false, false }));
}

void tst_FillText::embeddedTextures()
{
    // The slash in the name is deliberate, since it is also what separates the parts of an
    // embedded reference. It is dropped on writing, so the name comes back as "Grassgreen".
    const MNPixmap picture = texture(Qt::darkGreen, QStringLiteral("Grass/green"));
    const MNGradient fill(picture, 0.75, true);
    const QString text = m_doc->gradientToText(fill, false);
    // Embedding stores nothing in the plan.
    QVERIFY(m_doc->textures().isEmpty());

    const QStringList fields = text.split(QLatin1Char(','));
    // Seven fields for colours and direction, then the reference, the tile size and the mirror
    // flag. Splitting at commas works because this name has none.
    QCOMPARE(fields.size(), 10);
    QCOMPARE(fields.mid(0, 7).join(QLatin1Char(',')), QStringLiteral("255,255,255,255,255,255,0"));
    QCOMPARE(fields.at(8), QStringLiteral("0.75"));
    QCOMPARE(fields.at(9), QStringLiteral("1"));
    const QStringList reference = fields.at(7).split(QLatin1Char('/'));
    // The parts are the picture's format, its data in lower case and its name.
    QCOMPARE(reference.size(), 3);
    QCOMPARE(reference.at(0), QStringLiteral("PNG"));
    QCOMPARE(reference.at(1), reference.at(1).toLower());
    QCOMPARE(reference.at(2), QStringLiteral("Grassgreen"));

    // A separate document without textures, which shows that the text alone holds the whole
    // picture.
    MNDocument theme;
    const MNGradient read = theme.gradientFromText(text, false);
    QCOMPARE(read.kind(), int(MNGradient::Texture));
    // Both sides are brought to one pixel format first, so that a difference in storage alone does
    // not make equal pictures differ.
    QCOMPARE(read.texture().toImage().convertToFormat(QImage::Format_ARGB32),
             picture.toImage().convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(read.texture().name(), QStringLiteral("Grassgreen"));
    QCOMPARE(read.texture().format(), QStringLiteral("PNG"));
    QCOMPARE(read.tileSize(), 0.75);
    QVERIFY(read.mirrorAlternateTiles());
    // Reading an embedded texture adds nothing to the list, just as writing it does not.
    QVERIFY(theme.textures().isEmpty());

    // A picture in a format that cannot be written goes out as PNG.
    const MNGradient unnamed(MNPixmap(picture, QStringLiteral("Plain"), QStringLiteral("XYZ")), 1.0,
                             false);
    QCOMPARE(theme.gradientFromText(theme.gradientToText(unnamed, false), false).kind(),
             int(MNGradient::Texture));
}

void tst_FillText::embeddedTextureNamesWithCommas_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("tileSize");
    QTest::addColumn<bool>("mirror");
    // The rows put the comma inside, last, first, doubled and alone, so a reader that trims or
    // drops empty pieces would change at least one name.
    QTest::newRow("comma and blank") << "Oak, light" << 2.0 << false;
    QTest::newRow("trailing comma") << "Oak," << 0.5 << true;
    QTest::newRow("leading comma") << ",Oak" << 1.0 << false;
    QTest::newRow("two commas in a row") << "Oak,,light" << 3.0 << true;
    QTest::newRow("only commas") << ",,," << 1.5 << false;
}

// A texture's name may hold commas; it reads back whole, and the tile size
// and mirror flag after it stay theirs.
void tst_FillText::embeddedTextureNamesWithCommas()
{
    QFETCH(QString, name);
    QFETCH(double, tileSize);
    QFETCH(bool, mirror);
    const MNGradient fill(texture(Qt::darkYellow, name), tileSize, mirror);
    const QString text = m_doc->gradientToText(fill, false);
    QVERIFY(text.startsWith(QStringLiteral("255,255,255,255,255,255,0,PNG/")));
    // Tile size and mirror flag are the last two fields whatever the name holds. The row with the
    // trailing comma has to end in ",0.5,1".
    QVERIFY(text.endsWith(QStringLiteral(",%1,%2").arg(tileSize).arg(mirror ? 1 : 0)));

    MNDocument theme;
    const MNGradient read = theme.gradientFromText(text, false);
    QCOMPARE(read.kind(), int(MNGradient::Texture));
    QCOMPARE(read.texture().name(), name);
    QCOMPARE(read.tileSize(), tileSize);
    QCOMPARE(read.mirrorAlternateTiles(), mirror);
    QCOMPARE(read.texture().toImage().convertToFormat(QImage::Format_ARGB32),
             fill.texture().toImage().convertToFormat(QImage::Format_ARGB32));
}

// A reference that is no number counts as 0: the plan's first texture.
void tst_FillText::textureIndexNotANumberReadsAsFirst()
{
    m_doc->addTexture(texture(Qt::red, QStringLiteral("Red")));
    m_doc->addTexture(texture(Qt::blue, QStringLiteral("Blue")));
    const MNGradient read = m_doc->gradientFromText(QStringLiteral("255,255,255,255,255,255,0,x,2,1"), true);
    QCOMPARE(read.kind(), int(MNGradient::Texture));
    QCOMPARE(read.texture().name(), QStringLiteral("Red"));
    // The bad index affects nothing but the choice of the texture; the fields after it are read as
    // usual.
    QCOMPARE(read.tileSize(), 2.0);
    QVERIFY(read.mirrorAlternateTiles());
    // Nothing was written in this test, so reading by index is what marks the texture as used.
    QCOMPARE(m_doc->texturesInUse(), (QList<bool> { true, false }));
}

void tst_FillText::scoreColour_data()
{
    // The hue is the raw sum plus 60, held between 0 and 120: 30 gives 90, -100 would give -40 and
    // stops at 0, and 200 would give 260 and stops at 120.
    QTest::addColumn<int>("rawSum");
    QTest::addColumn<int>("hue");
    QTest::newRow("far below") << -100 << 0;
    QTest::newRow("lowest") << -60 << 0;
    QTest::newRow("zero") << 0 << 60;
    QTest::newRow("30") << 30 << 90;
    QTest::newRow("far above") << 200 << 120;
}

void tst_FillText::scoreColour()
{
    QFETCH(int, rawSum);
    QFETCH(int, hue);
    const MNPlanFixture plan = buildSmallPlan(*m_doc);
    // Bob sits on seat 1 of the round table.
    QList<MNSeatScoreVector> vectors(plan.roundTable->seatCount(), MNSeatScoreVector {});
    vectors[1][MNSeating::RawSumComponent] = rawSum;
    // The scores are put in by hand, so the colour follows from the row's value and not from the
    // scoring of the small plan.
    m_doc->seatScoreVectors().insert(plan.roundTable, vectors);

    const QList<QColor> colours =
            m_doc->visualizationColoursForGuest(QStringLiteral("Score"), plan.guests.at(1));
    QCOMPARE(colours.size(), 1);
    // Only the hue carries the score. Saturation, value and alpha are fixed.
    QCOMPARE(colours.first().hsvHue(), hue);
    QCOMPARE(colours.first().hsvSaturation(), 192);
    QCOMPARE(colours.first().value(), 255);
    QCOMPARE(colours.first().alpha(), 255);

    // Eve has no seat, so no score to show.
    QVERIFY(m_doc->visualizationColoursForGuest(QStringLiteral("Score"), plan.guests.at(4))
                    .isEmpty());
}

void tst_FillText::visualizationColoursByProperty()
{
    const MNPlanFixture plan = buildSmallPlan(*m_doc);
    MNGuest *ann = plan.guests.at(0);
    MNGuest *gina = plan.guests.at(6);
    // Fills the colour table from the values found in the plan, so that the lookups below have
    // entries to compare with.
    m_doc->updateVisualizationColours(false);
    // Queries for colours never mark the plan as changed.
    markPlanSaved(m_doc.get());
    // A copy: changes to it reach the document only through setVisualizationColours(), and entries
    // the document adds later show up only after it is fetched again.
    MNVisualizationColours table = m_doc->visualizationColours();

    QVERIFY(m_doc->visualizationColoursForGuest(QStringLiteral("Gender"), nullptr).isEmpty());
    QCOMPARE(m_doc->visualizationColoursForGuest(QStringLiteral("Gender"), ann),
             QList<QColor> {
                     table.colours(QStringLiteral("Gender"), MNGuest::genderName(MNGuest::Female))
                             .colour1 });

    // Groups show both colours while the table shows two per value.
    const MNColourPair smith { QColor(10, 20, 30), QColor(40, 50, 60) };
    table.setColours(QStringLiteral("Group"), QStringLiteral("Smith"), smith);
    m_doc->setVisualizationColours(table);
    // Setting the table is an edit, so the plan is marked saved again before more queries follow.
    markPlanSaved(m_doc.get());
    QCOMPARE(table.numColours(QStringLiteral("Group")), 2);
    QCOMPARE(m_doc->visualizationColoursForGuest(QStringLiteral("Group"), ann),
             (QList<QColor> { smith.colour1, smith.colour2 }));
    // Gina belongs to no group and gets an empty list, not a substitute colour.
    QVERIFY(m_doc->visualizationColoursForGuest(QStringLiteral("Group"), gina).isEmpty());
    table.setNumColours(QStringLiteral("Group"), 1);
    m_doc->setVisualizationColours(table);
    // With the count down to 1 the second colour is still in the table but is no longer shown.
    QCOMPARE(m_doc->visualizationColoursForGuest(QStringLiteral("Group"), ann),
             QList<QColor> { smith.colour1 });
    // From here to the final check nothing but queries and the change of a meal happens, so
    // needsSaving() there tells about these alone.
    markPlanSaved(m_doc.get());

    // A meal the table has never seen gets colours there and then; empty
    // courses are skipped.
    ann->setMeal(QStringLiteral("Soup,, Fish "));
    // Makes sure that the entry is really absent first; otherwise the check after the query would
    // prove nothing.
    QVERIFY(!m_doc->visualizationColours()
                     .values(QStringLiteral("Meal"))
                     .contains(QStringLiteral("Fish")));
    const QList<QColor> meal = m_doc->visualizationColoursForGuest(QStringLiteral("Meal"), ann);
    // "Soup,, Fish " gives two courses: the empty one is skipped and the blanks around Fish are
    // cut off.
    QCOMPARE(meal.size(), 2);
    QVERIFY(m_doc->visualizationColours()
                    .values(QStringLiteral("Meal"))
                    .contains(QStringLiteral("Fish")));
    // Fetched again because the query has added entries that the earlier copy lacks.
    table = m_doc->visualizationColours();
    QCOMPARE(meal,
             (QList<QColor> {
                     table.colours(QStringLiteral("Meal"), QStringLiteral("Soup")).colour1,
                     table.colours(QStringLiteral("Meal"), QStringLiteral("Fish")).colour1 }));

    // Built-in Yes/No properties go by their type.
    const QList<QColor> vip =
            m_doc->visualizationColoursForGuest(QStringLiteral("VIP"), plan.guests.at(5));
    table = m_doc->visualizationColours();
    QCOMPARE(vip,
             QList<QColor> { table.colours(QStringLiteral("VIP"), QStringLiteral("Yes")).colour1 });
    // Texts and unknown names have no colours.
    QVERIFY(m_doc->visualizationColoursForGuest(QStringLiteral("Notes"), ann).isEmpty());
    QVERIFY(m_doc->visualizationColoursForGuest(QStringLiteral("No such"), ann).isEmpty());
    // Holds although the meal query added an entry to the colour table: colours made on demand are
    // not a change to the plan.
    QVERIFY(!m_doc->needsSaving());
}

void tst_FillText::customFieldColours()
{
    const MNPlanFixture plan = buildSmallPlan(*m_doc);
    MNGuest *ann = plan.guests.at(0);
    const QStringList sizes { QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L") };
    m_doc->setCustomFields({ MNCustomGuestField(MNGuestProperty::Selection, QStringLiteral("Size"),
                                                sizes, QVariant(0), QString(), 1.0, 0),
                             MNCustomGuestField(MNGuestProperty::Tags, QStringLiteral("Likes"), {},
                                                QVariant(), QString(), 1.0, 1) },
                           {}, false);
    // Values stand in the order of the fields. A selection is stored as an index into its options,
    // so 2 means "L"; the tags are one text that splits into jazz, tea and golf.
    setGuestCustomValues(ann, m_doc->customFields(),
                         { QVariant(2), QVariant(QStringLiteral("jazz, tea,,golf")) });
    // Called after the fields and values are set, so that the table can take them in.
    m_doc->updateVisualizationColours(false);
    MNVisualizationColours table = m_doc->visualizationColours();

    const QList<QColor> likes = m_doc->visualizationColoursForGuest(QStringLiteral("Likes"), ann);
    table = m_doc->visualizationColours();
    QCOMPARE(likes,
             (QList<QColor> {
                     table.colours(QStringLiteral("Likes"), QStringLiteral("jazz")).colour1,
                     table.colours(QStringLiteral("Likes"), QStringLiteral("tea")).colour1,
                     table.colours(QStringLiteral("Likes"), QStringLiteral("golf")).colour1 }));

    // A selection shows its second colour once the field shows two.
    const MNColourPair large = table.colours(QStringLiteral("Size"), QStringLiteral("L"));
    // The field shows one colour at first, so the second of the pair is left out.
    QCOMPARE(m_doc->visualizationColoursForGuest(QStringLiteral("Size"), ann),
             QList<QColor> { large.colour1 });
    // The first colour is kept and the second set to a known value, so the result below shows
    // which of the two came from where.
    MNColourPair twoColours = large;
    twoColours.colour2 = QColor(1, 2, 3);
    table.setColours(QStringLiteral("Size"), QStringLiteral("L"), twoColours);
    // Both steps are needed: the pair supplies the second colour, and the count makes it visible.
    table.setNumColours(QStringLiteral("Size"), 2);
    m_doc->setVisualizationColours(table);
    QCOMPARE(m_doc->visualizationColoursForGuest(QStringLiteral("Size"), ann),
             (QList<QColor> { large.colour1, QColor(1, 2, 3) }));
}

void tst_FillText::encodeWebFields()
{
    // A colon follows each label and each value, the last one included. The one inside the value
    // is escaped so that it cannot end the field.
    QCOMPARE(MNDocument::encodeWebFields({ MNDocument::WebField("Name", "A:B") }),
             QStringLiteral("Name:A%3AB:"));
    // Blanks become %20, and letters outside ASCII are escaped byte by byte as UTF-8, so one
    // letter turns into %C3%AB. An empty value still gets its colon, which leaves two in a row at
    // the end.
    QCOMPARE(MNDocument::encodeWebFields({ MNDocument::WebField("Last Name", "Zoë"),
                                           MNDocument::WebField("Notes", "") }),
             QStringLiteral("Last%20Name:Zo%C3%AB:Notes::"));
    QCOMPARE(MNDocument::encodeWebFields({}), QString());
}

void tst_FillText::webGuestFields()
{
    const MNPlanFixture plan = buildSmallPlan(*m_doc);
    m_doc->setCustomFields({ MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Nick"), {},
                                                QVariant(), QString(), 1.0, 0) },
                           {}, false);
    MNGuest *bob = plan.guests.at(1);
    setGuestCustomValues(bob, m_doc->customFields(), { QVariant(QStringLiteral("Bobby")) });
    bob->setNotes(QStringLiteral("Line one\nline two"));

    QVERIFY(m_doc->webGuestFields(nullptr, true).isEmpty());
    QVERIFY(m_doc->webGuestDescription(nullptr, true).isEmpty());

    const QList<MNDocument::WebField> brief = m_doc->webGuestFields(bob, false);
    // Labels are compared as an ordered list, so a field that is added, dropped or moved shows up
    // here. Fields without a value are listed as well.
    QCOMPARE(labels(brief),
             (QStringList { "Display name", "Title", "First name", "Last Name", "Suffix", "Table",
                            "Seat", "Group", "RSVP" }));
    QCOMPARE(valueOf(brief, "Display name"), QStringLiteral("Bob Smith"));
    QCOMPARE(valueOf(brief, "Table"), QStringLiteral("Table 1"));
    QCOMPARE(valueOf(brief, "Seat"), plan.roundTable->seatName(1));
    QCOMPARE(valueOf(brief, "Group"), QStringLiteral("Smith"));
    QCOMPARE(valueOf(brief, "RSVP"), bob->rsvpAsString(false));
    // The description is the encoded form of the same fields; decoding must give them back with
    // their order and empty values intact.
    QCOMPARE(decodeWebFields(m_doc->webGuestDescription(bob, false)), brief);

    const QList<MNDocument::WebField> detailed = m_doc->webGuestFields(bob, true);
    // Details add gender, age, meal, special, VIP and notes. Custom fields such as Nick come after
    // the built-in ones.
    QCOMPARE(labels(detailed),
             (QStringList { "Display name", "Title", "First name", "Last Name", "Suffix", "Table",
                            "Seat", "Group", "Gender", "Age", "Meal", "Special", "RSVP", "VIP",
                            "Notes", "Nick" }));
    QCOMPARE(valueOf(detailed, "VIP"), QStringLiteral("No"));
    QCOMPARE(valueOf(detailed, "Notes"), QStringLiteral("Line one\nline two"));
    QCOMPARE(valueOf(detailed, "Nick"), QStringLiteral("Bobby"));

    // Hugo has neither seat nor group; an unset RSVP still has its name.
    const QList<MNDocument::WebField> hugo = m_doc->webGuestFields(plan.guests.at(7), false);
    QCOMPARE(valueOf(hugo, "Table"), QStringLiteral("N/A"));
    QCOMPARE(valueOf(hugo, "Seat"), QStringLiteral("N/A"));
    // An empty value rather than the marker for a missing one: the field is there even without a
    // group, while table and seat say N/A.
    QCOMPARE(valueOf(hugo, "Group"), QString());
    QCOMPARE(valueOf(m_doc->webGuestFields(plan.guests.at(3), false), "RSVP"),
             MNGuest::rsvpName(MNGuest::RsvpUnset, false));
    // The comparison before this would also pass if both names were empty, so that case is ruled
    // out separately.
    QVERIFY(!valueOf(m_doc->webGuestFields(plan.guests.at(3), false), "RSVP").isEmpty());
}

void tst_FillText::webGroupAndTableDescriptions()
{
    const MNPlanFixture plan = buildSmallPlan(*m_doc);
    MNGroup *smith = plan.groups.at(0);
    smith->setNotes(QStringLiteral("Cousins"));
    // Member names are joined with commas before encoding, so the comma appears as %2C and the
    // list remains a single value.
    QCOMPARE(m_doc->webGroupDescription(smith, false),
             QStringLiteral("Name:Smith:Members:Ann%20Smith%2CBob%20Smith:"));
    QCOMPARE(m_doc->webGroupDescription(smith, true),
             QStringLiteral("Name:Smith:Members:Ann%20Smith%2CBob%20Smith:Notes:Cousins:"));
    QVERIFY(m_doc->webGroupDescription(nullptr, true).isEmpty());
    QVERIFY(m_doc->webTableDescription(nullptr, true).isEmpty());

    // The size text depends on the plan's units, so they are set before the description is asked
    // for.
    m_doc->setUnits(MNUnitMetres);
    const QLocale locale;
    // Sizes are written with two decimals in the default locale. The expected text is built the
    // same way, so the test does not depend on the decimal sign of the machine.
    const auto number = [&](double value) { return locale.toString(value, 'f', 2); };

    plan.roundTable->setNotes(QStringLiteral("  By the window  "));
    const QList<MNDocument::WebField> round =
            decodeWebFields(m_doc->webTableDescription(plan.roundTable, true));
    QCOMPARE(labels(round),
             (QStringList { "Name", "Shape", "Size", "Seats", "Assigned seats", "Unassigned seats",
                            "Guests", "Notes" }));
    QCOMPARE(valueOf(round, "Name"), QStringLiteral("Table 1"));
    QCOMPARE(valueOf(round, "Shape"), MNTable::shapeName(MNTable::Circular, true));
    // A round table has one measure, its width across. The rectangular table further down gives
    // two, joined by an x.
    const double across = plan.roundTable->autoSizeAcross(m_doc->chairSize());
    QCOMPARE(valueOf(round, "Size"), number(across) + QStringLiteral(" metres"));
    // The 8 seats split into 4 assigned and 4 unassigned, in line with the four names in the guest
    // list.
    QCOMPARE(valueOf(round, "Seats"), QStringLiteral("8"));
    QCOMPARE(valueOf(round, "Assigned seats"), QStringLiteral("4"));
    QCOMPARE(valueOf(round, "Unassigned seats"), QStringLiteral("4"));
    QCOMPARE(valueOf(round, "Guests"), QStringLiteral("Ann Smith,Bob Smith,Carl Jones,Dora Jones"));
    // The notes were set with blanks on both sides, which the description removes.
    QCOMPARE(valueOf(round, "Notes"), QStringLiteral("By the window"));

    // The same plan now reports in feet, for the measures as well as for the unit's name.
    m_doc->setUnits(MNUnitFeet);
    const QList<MNDocument::WebField> rect =
            decodeWebFields(m_doc->webTableDescription(plan.rectTable, false));
    // Without details the label is left out altogether, not written with an empty value.
    QVERIFY(!labels(rect).contains(QStringLiteral("Notes")));
    QCOMPARE(valueOf(rect, "Size"),
             QStringLiteral("%1 x %2 feet")
                     .arg(number(m_doc->tableSizeAcross(plan.rectTable, MNUnitFeet)),
                          number(m_doc->tableSizeDown(plan.rectTable, MNUnitFeet))));
    QCOMPARE(valueOf(rect, "Guests"), QStringLiteral("Fred Brown,Gina Green"));
}

MN_TEST_MAIN(tst_FillText)
#include "tst_filltext.moc"
