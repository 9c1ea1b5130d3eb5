// The guarded read of XML files: what the parser would spend minutes on is
// refused from the raw text, in any encoding the parser reads, before the
// parser builds the element.
#include "mnxmlscan.h"
#include "mntestmain.h"

#include <QDomDocument>
#include <QStringEncoder>
#include <QtTest>

namespace {

// An element <tag> with count attributes, each with a name of its own.
QByteArray xmlScanElement(const QByteArray &tag, qsizetype count, const QByteArray &value = "v")
{
    // The names run a0, a1, a2 and so on, because XML forbids the same attribute twice in one
    // element. A count of 2 gives <tag a0="v" a1="v"/>. The value goes in unescaped between double
    // quotes, so it must not hold one itself.
    QByteArray bytes = "<" + tag;
    for (qsizetype i = 0; i < count; ++i)
        bytes += " a" + QByteArray::number(i) + "=\"" + value + "\"";
    return bytes + "/>";
}

QByteArray xmlScanDocument(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n" + body + "\n</root>\n";
}

QByteArray xmlScanEncoded(const QByteArray &utf8, QStringConverter::Encoding encoding)
{
    // The input must be UTF-8. The encoder puts the byte order mark in front of its first output,
    // and the rows "without a mark" cut it off again.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder(QString::fromUtf8(utf8));
}

} // namespace

class tst_XmlScan : public QObject
{
    Q_OBJECT

private slots:
    void attributesCountedBeforeTheParser_data();
    void attributesCountedBeforeTheParser();
    void countedAlikeInPieces();
    void guardedParseRefusesWithTheElementsName();
};

void tst_XmlScan::attributesCountedBeforeTheParser_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("refusal");

    // The limit is read from the defaults, so the rows at and just over it follow when it is
    // changed.
    const qsizetype limit = MNXmlLimits().maxElementAttributes;
    const QByteArray over = xmlScanElement("guest", 200000);
    QTest::newRow("at the limit") << xmlScanDocument(xmlScanElement("guest", limit))
                                  << int(MNXmlScan::NoRefusal);
    QTest::newRow("one over the limit") << xmlScanDocument(xmlScanElement("guest", limit + 1))
                                        << int(MNXmlScan::TooManyElementAttributes);
    QTest::newRow("200,000 in one element") << xmlScanDocument(over)
                                            << int(MNXmlScan::TooManyElementAttributes);
    // Markup of attributes where there is none: comments, sections, values,
    // processing instructions, texts.
    const QByteArray lookalike = QByteArray(" b=\"\" c='' d=\"\">").repeated(limit);
    QByteArray quoted = lookalike;
    // This copy goes inside a value in double quotes. A double quote left in it would end the
    // value early and turn the rest into real attributes.
    quoted.replace('"', '\'');
    // Each repetition holds three look-alike attributes and there are as many repetitions as the
    // limit, so wrongly counting any one of the comment, the section, the instruction or the value
    // would be enough to cause a refusal.
    QTest::newRow("look-alikes counted as nothing")
            << xmlScanDocument("<!--<a" + lookalike + "-->"
                               + "<![CDATA[<a" + lookalike + "]]>"
                               + "<?p <a" + lookalike + "?>"
                               + "<a v=\"&lt;a" + quoted + "\"/>"
                               + "text &gt; a=\"b\" c=\"d\"")
            << int(MNXmlScan::NoRefusal);
    // Spacing of every kind and the other quote hide none.
    QByteArray spaced = "<x";
    // The loop includes the limit itself and so writes one attribute too many. The value is a bare
    // >, which must not be taken for the end of the tag, or the count would stop at the first
    // attribute.
    for (qsizetype i = 0; i <= limit; ++i)
        spaced += "\n a" + QByteArray::number(i) + "\t=\r\n'>' ";
    QTest::newRow("spaced and quoted the other way")
            << xmlScanDocument(spaced + "/>") << int(MNXmlScan::TooManyElementAttributes);
    // The total is counted before the parser too.
    MNXmlLimits limits;
    // Elements of 200 attributes stay within the limit for one element, so only the total can
    // refuse them. The division rounds down, and the one added element takes the sum past the
    // total in every case.
    QTest::newRow("too many in all")
            << xmlScanDocument(xmlScanElement("a", 200).repeated(limits.maxAttributes / 200 + 1))
            << int(MNXmlScan::TooManyAttributes);
    QTest::newRow("entities declared")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE r [ <!ENTITY e \"x\"> ]>\n<r/>")
            << int(MNXmlScan::InternalSubset);
    QTest::newRow("document type without entities")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE r>\n<r a=\"1\"/>")
            << int(MNXmlScan::NoRefusal);
    // Every encoding the parser reads is counted in its characters.
    const QList<std::pair<const char *, QStringConverter::Encoding>> encodings = {
        { "UTF-16LE", QStringConverter::Utf16LE }, { "UTF-16BE", QStringConverter::Utf16BE },
        { "UTF-32LE", QStringConverter::Utf32LE }, { "UTF-32BE", QStringConverter::Utf32BE },
    };
    for (const auto &[name, encoding] : encodings) {
        QByteArray text = "<?xml version=\"1.0\" encoding=\"" + QByteArray(name) + "\"?>\n<root>"
                + over + "</root>";
        QTest::addRow("%s with a mark", name)
                << xmlScanEncoded(text, encoding) << int(MNXmlScan::TooManyElementAttributes);
        QByteArray bare = xmlScanEncoded(text, encoding);
        // The mark is four bytes long in UTF-32 and two in UTF-16. Without it the encoding has to
        // be told from the bytes of the text, since even the declaration is written in that
        // encoding.
        bare.remove(0, encoding == QStringConverter::Utf32LE || encoding == QStringConverter::Utf32BE ? 4 : 2);
        QTest::addRow("%s without a mark", name)
                << bare << int(MNXmlScan::TooManyElementAttributes);
    }
    // The text is plain ASCII, whose bytes are the same in ISO-8859-1, so it needs no conversion.
    QTest::newRow("declared single-byte encoding")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r>" + over + "</r>")
            << int(MNXmlScan::TooManyElementAttributes);
}

void tst_XmlScan::attributesCountedBeforeTheParser()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, refusal);

    const MNXmlScan scan = scanXml(bytes);
    QCOMPARE(int(scan.refusal), refusal);
    QCOMPARE(scan.result, refusal == MNXmlScan::NoRefusal ? MNXmlScan::WellFormed
                                                          : MNXmlScan::Refused);
    if (refusal != MNXmlScan::NoRefusal)
        QVERIFY(!scan.message.isEmpty());
    if (refusal == MNXmlScan::TooManyElementAttributes) {
        // %L1 writes the number with the separators of the locale, so the expected text is built
        // the same way instead of being spelled out.
        QVERIFY2(scan.message.contains(QStringLiteral("more than %L1 attributes in one <")
                                               .arg(MNXmlLimits().maxElementAttributes)),
                 qPrintable(scan.message));
        // These are the two names used by the rows that expect this refusal.
        QVERIFY(scan.tag == QLatin1String("guest") || scan.tag == QLatin1String("x"));
    }
}

// Text read piece by piece (a workbook part, unpacked as it is read) is
// counted as a whole: a piece may end anywhere, even inside a mark.
void tst_XmlScan::countedAlikeInPieces()
{
    const qsizetype limit = MNXmlLimits().maxElementAttributes;
    // Two elements stand exactly at the limit, so the count must start again at each element.
    // Their values hold the marks that end comments, sections and instructions, and the other
    // quote, none of which may end anything inside a value.
    const QByteArray within = xmlScanDocument("<!-- <a b='' --><![CDATA[ ]]> ]]>"
                                              + xmlScanElement("a", limit, "-->]]>?>") + "<?p ?>"
                                              + xmlScanElement("b", limit, "'"));
    const QByteArray over = xmlScanDocument(xmlScanElement("guest", limit + 1, "x>y"));
    for (const QByteArray &utf8 : { within, over }) {
        for (const QByteArray &bytes : { utf8, xmlScanEncoded(utf8, QStringConverter::Utf16BE) }) {
            // Odd sizes also cut through the two-byte characters of UTF-16: a piece of 3 bytes
            // ends in the middle of the second character.
            for (const qsizetype piece : { 1, 3, 7 }) {
                MNXmlAttributeCount count(limit, 1000000);
                for (qsizetype at = 0; at < bytes.size(); at += piece)
                    count.feed(QByteArrayView(bytes).sliced(at, qMin(piece, bytes.size() - at)));
                // The count is closed before its verdict is read, as no further piece will follow.
                count.finish();
                // The comparison uses the UTF-8 source, not the encoded bytes, so both encodings
                // of one text must give the same verdict.
                QCOMPARE(count.refused(), utf8 == over);
                if (utf8 == over)
                    QCOMPARE(count.tag(), QStringLiteral("guest"));
            }
        }
    }
}

// Files read into a tree (mappings, designs) take the same guard, and the
// message names the element; the parse itself never starts.
void tst_XmlScan::guardedParseRefusesWithTheElementsName()
{
    QDomDocument xml;
    QString message;
    QVERIFY(!parseXmlWithinLimits(xml, xmlScanDocument(xmlScanElement("mapping", 200000)),
                                  &message));
    QCOMPARE(message, QStringLiteral("The file has too many values to be read: more than %L1 "
                                     "attributes in one <mapping> element.")
                              .arg(MNXmlLimits().maxElementAttributes));
    // The refused call must leave the document empty. The same document and message are then used
    // again for an input within the limit.
    QVERIFY(xml.documentElement().isNull());
    QVERIFY(parseXmlWithinLimits(xml, xmlScanDocument(xmlScanElement("mapping", 20)), &message));
    QCOMPARE(xml.documentElement().firstChildElement().attributes().size(), 20);
}

MN_TEST_GUILESS_MAIN(tst_XmlScan)
#include "tst_xmlscan.moc"
