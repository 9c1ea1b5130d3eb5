/*
 * Offers one copied page to the clipboard in three forms. formats() and hasFormat() announce the
 * forms, and retrieveData() answers from the two strings given at construction, so nothing is put
 * in the base class's own store. Only "HTML format" takes work: htmlClipboardText() puts a header
 * of byte offsets before the page.
 */
#include "mntextmimedata.h"

#include <QRegularExpression>

namespace {

const QString kHtmlFormat = QStringLiteral("HTML format");
const QString kTextHtml = QStringLiteral("text/html");
const QString kTextPlain = QStringLiteral("text/plain");

// Where a character position lies in the UTF-8 bytes of the text.
int utf8Offset(const QString &text, qsizetype position)
{
    return int(QStringView(text).left(position).toUtf8().size());
}

} // namespace

MNTextMimeData::MNTextMimeData(const QString &html, const QString &text)
    : m_html(html), m_text(text)
{
}

QStringList MNTextMimeData::formats() const
{
    return { kHtmlFormat, kTextHtml, kTextPlain };
}

bool MNTextMimeData::hasFormat(const QString &format) const
{
    return formats().contains(format, Qt::CaseInsensitive);
}

QString MNTextMimeData::htmlClipboardText(const QString &html)
{
    // Each placeholder is as wide as the eight-digit number that replaces it.
    QString text = QStringLiteral("Version:0.9\r\nStartHTML:<  %1  >\r\nEndHTML:<  %2  >\r\n"
                                  "StartFragment:<  %3  >\r\nEndFragment:<  %4  >\r\n")
            + html;
    static const QRegularExpression htmlStart(QStringLiteral("<html.*>"));
    static const QRegularExpression bodyStart(QStringLiteral("<body.*>"));
    const qsizetype startHtml = text.indexOf(htmlStart);
    const qsizetype endHtml = text.indexOf(QStringLiteral("</html>"));
    const qsizetype body = text.indexOf(bodyStart);
    // The search starts one past the body tag's own "<", so it finds the first tag inside the
    // body; a body holding only text yields "</body>" itself.
    const qsizetype startFragment = body >= 0 ? text.indexOf(QLatin1Char('<'), body + 1) : -1;
    const qsizetype endFragment = text.indexOf(QStringLiteral("</body>"));
    if (startHtml < 0 || endHtml < 0 || startFragment < 0 || endFragment < 0)
        return QString();
    // The header takes 97 bytes, so "<html><body><p>é</p></body></html>" gives StartHTML 00000097
    // and StartFragment 00000109. EndFragment is 00000118, although its character position is 117,
    // because é takes two bytes.
    const auto number = [&](qsizetype position) {
        return QStringLiteral("%1").arg(utf8Offset(text, position), 8, 10, QLatin1Char('0'));
    };
    const QString values[4] = { number(startHtml), number(endHtml), number(startFragment),
                                number(endFragment) };
    // "%%1" keeps one percent sign, so i = 0 looks for "<  %1  >".
    for (int i = 0; i < 4; ++i)
        text.replace(QStringLiteral("<  %%1  >").arg(i + 1), values[i]);
    return text;
}

QVariant MNTextMimeData::retrieveData(const QString &format, QMetaType) const
{
    if (format.compare(kHtmlFormat, Qt::CaseInsensitive) == 0)
        return htmlClipboardText(m_html);
    if (format.compare(kTextHtml, Qt::CaseInsensitive) == 0)
        return m_html;
    // Qt asks for the UTF-8 flavour of plain text before plain text itself.
    if (format.compare(kTextPlain, Qt::CaseInsensitive) == 0
        || format.compare(QLatin1String("text/plain;charset=utf-8"), Qt::CaseInsensitive) == 0)
        return m_text;
    return QString();
}
