// A printable of a given size that records what it was asked to draw, and
// the pages of a PDF file.
#pragma once

#include "mnprintable.h"
#include "mntextview.h"

#include <QFile>
#include <QList>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
#include <QXmlStreamReader>

class MNRecordingPrintable : public MNPrintable
{
public:
    explicit MNRecordingPrintable(const QRectF &rect, bool scalable = true)
        : MNPrintable(scalable, true, true), m_rect(rect)
    {
    }

    struct Call
    {
        int page;
        double scale;
        bool centred;
        int hAdjust;
        int vAdjust;
        QPaintDevice *device;
    };
    QList<Call> calls;

    void setRect(const QRectF &rect) { m_rect = rect; }
    QBrush backgroundBrush() const override { return QBrush(Qt::white); }
    QRectF printRect() const override { return m_rect; }
    void render(int pageWidth, int pageHeight, double scale, bool centred, int hAdjust, int vAdjust,
                int page, QPainter *painter) override
    {
        calls.append({ page, scale, centred, hAdjust, vAdjust, painter->device() });
        painter->fillRect(QRect(0, 0, pageWidth, pageHeight), Qt::white);
        painter->fillRect(
                QRectF(pageWidth / 4.0, pageHeight / 4.0, pageWidth / 2.0, pageHeight / 2.0),
                Qt::darkBlue);
    }
    QList<int> pagesDrawnOn(QPaintDevice *device) const
    {
        QList<int> pages;
        for (const Call &call : calls) {
            if (call.device == device)
                pages.append(call.page);
        }
        return pages;
    }

private:
    QRectF m_rect;
};

// A text pane of groups, each a table headed by a bold "Group = g" over
// its rows "Guest g-i"; the groups differ in length, so headings fall at
// many places of a page.
class MNGroupedTextView : public MNTextView
{
public:
    MNGroupedTextView(QWidget *parent, int groups) : MNTextView(parent, nullptr), m_groups(groups)
    {
        setLineWrapMode(QTextEdit::WidgetWidth);
    }
    static int rowsOf(int group) { return group % 7 + 1; }

    MNHeaderFooter header() const override { return MNHeaderFooter(); }
    void setHeader(const MNHeaderFooter &) override { }
    MNHeaderFooter footer() const override { return MNHeaderFooter(); }
    void setFooter(const MNHeaderFooter &) override { }
    QString emptyHint() const override { return QString(); }
    QString viewName() const override { return QStringLiteral("grouped"); }

protected:
    void buildContent() override
    {
        page().startPage(QStringLiteral("Groups"), QColor(), QStringLiteral("text/html"));
        for (int g = 0; g < m_groups; ++g) {
            page().addBreaks(page().body(), 2);
            const QDomElement table = page().addTable(page().body(), QStringLiteral("100%"), 0, 0,
                                                      2, QStringLiteral("center"), QColor(),
                                                      QColor(), QFont());
            page().setCellStyle(QStringLiteral("center"), QStringLiteral("100%"), Qt::black,
                                QColor(220, 220, 220), true, QFont(), 1);
            page().addCell(page().addRow(table, true), QStringLiteral("Group = %1").arg(g));
            for (int i = 0; i < rowsOf(g); ++i)
                page().addStyledCell(page().addRow(table, true),
                                     QStringLiteral("Guest %1-%2").arg(g).arg(i),
                                     QStringLiteral("center"), QString(), QColor(), QColor(),
                                     false, QFont(), QStringLiteral("top"), false, false,
                                     QString(), 0);
        }
    }

private:
    int m_groups;
};

// The pages a PDF file holds; -1 when it cannot be read.
inline int pdfPageCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// The text of a PDF file (of one page from 1, or of all with 0) as
// pdftotext reads it; a null string when the file cannot be read or the
// tool (poppler-utils) is missing.
inline QString pdfText(const QString &path, int page = 0)
{
    QStringList arguments;
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    arguments << path << QStringLiteral("-");
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A word of a PDF as pdftotext places it: its page (from 1), its box and
// its page's size, in points.
struct MNPdfWord
{
    int page = 0;
    QString text;
    QRectF box;
    QSizeF pageSize;
};

// The words of a PDF with their boxes; empty when the file cannot be read
// or the tool (poppler-utils) is missing.
inline QList<MNPdfWord> pdfWords(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  { QStringLiteral("-bbox"), path, QStringLiteral("-") });
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return {};
    QList<MNPdfWord> words;
    int page = 0;
    QSizeF size;
    QXmlStreamReader xml(process.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const auto number = [&a](const char *name) {
            return a.value(QLatin1String(name)).toDouble();
        };
        if (xml.name() == QLatin1String("page")) {
            ++page;
            size = QSizeF(number("width"), number("height"));
        } else if (xml.name() == QLatin1String("word")) {
            const QRectF box(QPointF(number("xMin"), number("yMin")),
                             QPointF(number("xMax"), number("yMax")));
            words.append({ page, xml.readElementText(), box, size });
        }
    }
    return words;
}

// The non-empty lines of each page of a PDF, read back by pdftotext; empty
// when it cannot be read.
inline QList<QStringList> pdfPageLines(const QString &path, int pages)
{
    QList<QStringList> all;
    for (int page = 1; page <= pages; ++page) {
        QStringList lines;
        const QString text = pdfText(path, page);
        if (text.isNull())
            return {};
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty() && !line.startsWith(QChar(0x0c)))
                lines << line.trimmed();
            else if (line.startsWith(QChar(0x0c)) && !line.mid(1).trimmed().isEmpty())
                lines << line.mid(1).trimmed();
        }
        all << lines;
    }
    return all;
}

// Where a grouped pane's printout goes wrong: a guest not on exactly one
// page, or a heading that ends a page; empty when none does.
inline QStringList groupedPrintFaults(const QList<QStringList> &pages, int groups)
{
    QStringList faults;
    QMap<QString, int> seen;
    for (int p = 0; p < pages.size(); ++p) {
        for (const QString &line : pages[p]) {
            if (line.startsWith(QStringLiteral("Guest ")))
                ++seen[line];
        }
        if (!pages[p].isEmpty() && pages[p].last().startsWith(QStringLiteral("Group = ")))
            faults << QStringLiteral("'%1' ends page %2").arg(pages[p].last()).arg(p + 1);
    }
    for (int g = 0; g < groups; ++g) {
        for (int i = 0; i < MNGroupedTextView::rowsOf(g); ++i) {
            const QString name = QStringLiteral("Guest %1-%2").arg(g).arg(i);
            if (seen.value(name) != 1)
                faults << QStringLiteral("%1 on %2 pages").arg(name).arg(seen.value(name));
        }
    }
    return faults;
}
