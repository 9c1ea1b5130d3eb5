/*
 * Computes the geometry and texts of a scrolling chart from plain numbers and strings, without
 * touching a widget. The functions hold no state and can be called in any order, but textRect and
 * floorPlanRect split the same area and must change together. Positions are whole pixels, column
 * widths are fractions of 1.
 */
#include "mnmarqueelayout.h"

#include <QCoreApplication>

#include <cmath>

namespace MNMarqueeLayout {

int rowsPerColumn(int rowCount, int columns)
{
    if (rowCount <= 0)
        return 0;
    // A column count of 0 or less is taken as 1, which also keeps the division valid: 7 rows in 3
    // columns give 3 per column.
    columns = qMax(1, columns);
    return int(std::ceil(double(rowCount) / double(columns)));
}

QString rangeLabel(const QString &text, const QString &neighbour, int maxLength)
{
    if (text.isEmpty() && !neighbour.isEmpty())
        return neighbour.left(1).toUpper();
    // Without a neighbour one letter is enough. Otherwise the first differing letter is still
    // included: "smith" beside "snow" gives "SM".
    QString result = neighbour.isEmpty() ? text.left(1) : QString();
    const int n = qMin(qMin(text.size(), neighbour.size()), maxLength);
    for (int i = 0; i < n; ++i) {
        result += text.at(i);
        if (text.at(i).toUpper() != neighbour.at(i).toUpper())
            break;
    }
    return result.toUpper();
}

QRect textRect(const QRect &inner, int textPercent, int titleHeight, int footerHeight,
               int floorPlanPosition)
{
    const int w = inner.width();
    const int h = inner.height();
    QRect r = inner;
    if (floorPlanPosition == 0) {
        // With a width of 200 and 60 percent text, the text starts 80 pixels in and floorPlanRect
        // takes 120 off its right side, so the two meet without overlapping.
        r.setLeft(r.left() + w * (100 - textPercent) / 100);
        r.setTop(r.top() + titleHeight);
        r.setBottom(r.bottom() - footerHeight);
    } else {
        r.setTop(r.top() + (100 - textPercent) * (h - titleHeight - footerHeight) / 100
                 + titleHeight);
        r.setBottom(r.bottom() - footerHeight);
    }
    return r;
}

QRect floorPlanRect(const QRect &inner, int textPercent, int titleHeight, int footerHeight,
                    int floorPlanPosition)
{
    const int w = inner.width();
    const int h = inner.height();
    QRect r = inner;
    if (floorPlanPosition == 0) {
        r.setRight(r.right() - textPercent * w / 100);
        r.setTop(r.top() + titleHeight);
        r.setBottom(r.bottom() - footerHeight);
    } else {
        r.setTop(r.top() + titleHeight);
        r.setBottom(r.bottom() - ((h - titleHeight - footerHeight) * textPercent / 100
                                  + footerHeight));
    }
    return r;
}

void columnShares(const QStringList &headerWords, const QList<QStringList> &cells,
                  int fieldCount, QList<float> *shares, QList<float> *offsets)
{
    // Starting at 2 keeps some width for a field that is empty in every row. Widths of 2 and 6
    // give shares 0.25 and 0.75 at offsets 0 and 0.25.
    QList<int> widths(qMax(0, fieldCount), 2);
    for (int j = 0; j < fieldCount; ++j) {
        if (j < headerWords.size())
            widths[j] = qMax(widths[j], int(headerWords.at(j).size()));
    }
    for (const QStringList &row : cells) {
        const int n = qMin(fieldCount, int(row.size()));
        for (int j = 0; j < n; ++j)
            widths[j] = qMax(widths[j], int(row.at(j).size()));
    }
    int total = 0;
    for (int width : widths)
        total += width;
    shares->clear();
    offsets->clear();
    float sum = 0.0f;
    for (int width : widths) {
        const float share = total > 0 ? float(width) / float(total) : 0.0f;
        offsets->append(sum);
        shares->append(share);
        sum += share;
    }
}

int rowOffset(int place, int rowHeight, int frame, int rowsPerColumn)
{
    // A row wraps once it is wholly above the top: with 5 rows of 20 pixels, place 0 stays at -19
    // for frame 19 and moves to 80 at frame 20. One cycle is added at most, so the frame has to
    // restart with each cycle.
    int offset = place * rowHeight - frame;
    if (offset <= -rowHeight)
        offset += rowsPerColumn * rowHeight;
    return offset;
}

QRect fittedPictureRect(const QSize &picture, const QRect &area)
{
    if (picture.width() <= 0 || picture.height() <= 0 || area.width() <= 0
        || area.height() <= 0)
        return QRect();
    const double aspect = double(picture.width()) / double(picture.height());
    QRect r = area;
    // A picture wider than the area keeps the full width and gets margins above and below: 400x200
    // in 100x100 leaves 25 on each side. Otherwise the margins go left and right.
    if (aspect > double(area.width()) / double(area.height())) {
        const int margin = int(area.height() - area.width() / aspect) / 2;
        r.adjust(0, margin, 0, -margin);
    } else {
        const int margin = int(area.width() - area.height() * aspect) / 2;
        r.adjust(margin, 0, -margin, 0);
    }
    return r;
}

QString cycleTimeText(int milliseconds)
{
    if (milliseconds < 1000)
        return QCoreApplication::translate("MNVduChartViewFilterImpl", "<1 second per cycle");
    return QCoreApplication::translate("MNVduChartViewFilterImpl", "%1 seconds per cycle")
            .arg(milliseconds / 1000);
}

QStringList compressSeatRanges(const QStringList &labels)
{
    QStringList pieces;
    int start = 0;
    auto closeRun = [&](int end) {
        if (end < start)
            return;
        pieces.append(end == start ? labels.at(start)
                                   : labels.at(start) + QLatin1Char('-') + labels.at(end));
    };
    // Runs one step past the last label so that the final run is closed as well; an empty list
    // never enters the loop.
    for (int i = 1; i <= labels.size(); ++i) {
        bool continues = false;
        if (i < labels.size()) {
            bool previousOk = false;
            bool currentOk = false;
            const qlonglong previous = labels.at(i - 1).toLongLong(&previousOk, 10);
            const qlonglong current = labels.at(i).toLongLong(&currentOk, 10);
            continues = previousOk && currentOk && current == previous + 1;
        }
        if (!continues) {
            closeRun(i - 1);
            start = i;
        }
    }
    return pieces;
}

} // namespace MNMarqueeLayout
