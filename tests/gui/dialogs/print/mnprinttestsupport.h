// A printable of a given size that records what it was asked to draw, and
// the pages of a PDF file.
#pragma once

#include "mnprintable.h"
#include "mntextview.h"

#include <QFile>
#include <QList>
#include <QMap>
#include <QPainter>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <functional>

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
    // Called after each page is drawn, as the user acts while printing goes on.
    std::function<void(int page)> afterPage;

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
        if (afterPage)
            afterPage(page);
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

// The words of a PDF that do not lie wholly on their page, each told with
// its page and box. A sheet of text is never taller than the page's
// printable area: below a page's last line stay the page's own margin
// (footMargin points) and the text's margin (textMargin points, the four
// pixels a text keeps round it, drawn at the printout's scale), so a line is
// never cut by the page's foot nor shown again at the next page's top.
inline QStringList wordsOffTheirPage(const QList<MNPdfWord> &words, double footMargin = 0.0,
                                     double textMargin = 0.0)
{
    // Glyph boxes are read back to a few hundredths of a point.
    constexpr double tolerance = 0.05;
    QStringList faults;
    for (const MNPdfWord &word : words) {
        if (word.box.left() < -tolerance || word.box.top() < -tolerance
            || word.box.right() > word.pageSize.width() + tolerance
            || word.box.bottom()
                    > word.pageSize.height() - footMargin - textMargin + tolerance)
            faults << QStringLiteral("'%1' off page %2 at %3,%4-%5,%6 of %7 x %8 pt")
                              .arg(word.text)
                              .arg(word.page)
                              .arg(word.box.left())
                              .arg(word.box.top())
                              .arg(word.box.right())
                              .arg(word.box.bottom())
                              .arg(word.pageSize.width())
                              .arg(word.pageSize.height());
    }
    return faults;
}

// The bottom margin, in points, of a PDF printer's pages as the program
// makes it for an export.
inline double pdfPrinterFootMargin()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    return printer.pageLayout().margins(QPageLayout::Point).bottom();
}

// The top margin, in points, of a PDF printer's pages as the program makes
// it for an export.
inline double pdfPrinterHeadMargin()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    return printer.pageLayout().margins(QPageLayout::Point).top();
}

// The pages of a PDF whose last line of text, taken at its full height,
// reaches into the text's margin at the foot of the printable area. A line's
// letters sit inside it, so their boxes alone never show a sheet a unit
// taller than the page. The line's height is the smallest step between two
// lines of the common letter height; how far its letters lie below its top
// shows on the pages that start with such a line, whose top is the page's
// top margin (headMargin points) plus the text's margin. A PDF in which
// nothing can be measured is told as a fault too.
inline QStringList linesIntoThePageFoot(const QList<MNPdfWord> &words, double headMargin,
                                        double footMargin, double textMargin)
{
    // Glyph boxes are read back to a few hundredths of a point.
    constexpr double tolerance = 0.1;
    const auto sameHeight = [](double a, double b) { return std::abs(a - b) < 0.02; };
    QMap<int, QList<QRectF>> pages;
    QMap<int, double> pageHeights;
    QMap<qint64, int> heights;
    for (const MNPdfWord &word : words) {
        pages[word.page].append(word.box);
        pageHeights[word.page] = word.pageSize.height();
        ++heights[qRound64(word.box.height() * 100)];
    }
    if (heights.isEmpty())
        return { QStringLiteral("no words") };
    const qint64 commonKey = std::max_element(heights.cbegin(), heights.cend()).key();
    const double common = commonKey / 100.0;
    double step = 0.0;
    double letterOffset = -1.0;
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        QList<double> tops;
        for (const QRectF &box : it.value()) {
            if (sameHeight(box.height(), common))
                tops.append(box.top());
        }
        std::sort(tops.begin(), tops.end());
        for (qsizetype i = 1; i < tops.size(); ++i) {
            const double d = tops.at(i) - tops.at(i - 1);
            if (d > 0.5 && (step == 0.0 || d < step))
                step = d;
        }
        const QRectF first = *std::min_element(
                it.value().cbegin(), it.value().cend(),
                [](const QRectF &a, const QRectF &b) { return a.top() < b.top(); });
        const double offset = first.top() - headMargin - textMargin;
        if (sameHeight(first.height(), common) && (letterOffset < 0.0 || offset < letterOffset))
            letterOffset = offset;
    }
    if (step == 0.0 || letterOffset < 0.0)
        return { QStringLiteral("no line to measure a line's height by") };
    QStringList faults;
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        const QRectF last = *std::max_element(
                it.value().cbegin(), it.value().cend(),
                [](const QRectF &a, const QRectF &b) { return a.bottom() < b.bottom(); });
        if (!sameHeight(last.height(), common))
            continue;
        const double lineBottom = last.top() - letterOffset + step;
        const double limit = pageHeights.value(it.key()) - footMargin - textMargin;
        if (lineBottom > limit + tolerance)
            faults << QStringLiteral("page %1's last line ends at %2 pt, past %3 pt")
                              .arg(it.key())
                              .arg(lineBottom)
                              .arg(limit);
    }
    return faults;
}

// The margin a text keeps round it, four pixels of its shown size, in
// points on paper at percent of that size.
inline double textMarginPoints(double percent = 100.0)
{
    return 4.0 * 0.75 * percent / 100.0;
}

// The size, in per cent of its shown size, at which a PDF export writes a
// long text pane shownWidth pixels wide on pages pageWidth points wide: its
// shown size, narrowed to the page's width.
inline double exportedPercent(double shownWidth, double pageWidth)
{
    return shownWidth > 0 ? std::min(100.0, 100.0 * pageWidth / 0.75 / shownWidth) : 100.0;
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
