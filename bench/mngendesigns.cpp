// Writes the sample stationery designs shipped beside the program:
// mngendesigns FOLDER. A tool for making them, not part of the program.
#include "mnpixmap.h"
#include "mnstationerydocument.h"
#include "mnstationeryfile.h"
#include "mnstationeryitems.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Builds four stationery designs in code and saves each as a .mns file in the folder named on the
// command line. Every design is a fresh document in a block of its own, so no setting carries over
// to the next: it takes its sheet layout first, then options and items, and is then written. The
// small helpers hide the repeated calls. A failed write is reported and remembered in the exit
// code, while the remaining designs are still made.
MNStationeryTextDrawingItem *text(MNStationeryDocument &d, double x, double y, const QString &t,
                                  const QString &family, int points, bool bold = false,
                                  const QColor &colour = Qt::black)
{
    MNStationeryTextDrawingItem *item = d.addText(x, y, t);
    item->setFont(QFont(family, points));
    item->setBold(bold);
    item->setColour(colour);
    return item;
}

// Sizes are in millimetres on an A4 portrait page, 210 x 297. Nothing here checks that the grid
// fits, so the caller's margins, items and gaps must add up to no more than the page in each
// direction.
MNStationeryLayout layout(const QString &name, double itemWidth, double itemHeight,
                          double left, double top, double hGap, double vGap, int across,
                          int down)
{
    MNStationeryLayout l;
    l.manufacturer = QStringLiteral("Generic");
    l.type = QStringLiteral("Sample");
    l.name = name;
    l.pageWidth = 210;
    l.pageHeight = 297;
    l.itemWidth = itemWidth;
    l.itemHeight = itemHeight;
    l.leftMargin = left;
    l.topMargin = top;
    l.hGap = hGap;
    l.vGap = vGap;
    l.itemsAcross = across;
    l.itemsDown = down;
    return l;
}

// A small emblem for the badge: a ring of petals.
QImage emblem()
{
    QImage image(160, 160, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(80, 80);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 8; ++i) {
        p.setBrush(QColor(70 + 20 * i, 110, 190 - 10 * i));
        p.drawEllipse(QPointF(0, -46), 20, 30);
        // The turns add up: eight steps of 45 degrees close the circle. Each petal is centred 46
        // from the middle and reaches 30 further, to 76 of the 80 available, so none is clipped at
        // any angle.
        p.rotate(45);
    }
    // Painted last, to cover the petals' inner ends: they start 16 from the middle and the disc
    // reaches 26.
    p.setBrush(QColor(240, 200, 60));
    p.drawEllipse(QPointF(0, 0), 26, 26);
    return image;
}

bool write(MNStationeryDocument &d, const QString &path)
{
    QString error;
    if (!writeStationeryFile(d, path, &error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the application object, which picks its platform as it is constructed. A
    // value the user has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: mngendesigns FOLDER\n");
        return 2;
    }
    // Only joins paths: the folder is not created, so it must already exist.
    const QDir folder(args.at(1));
    bool ok = true;
    const QString serif = QStringLiteral("DejaVu Serif");
    const QString sans = QStringLiteral("DejaVu Sans");

    {
        // Tent cards folded along the middle: the name on the front half.
        MNStationeryDocument d;
        // Fills the page exactly: 5 + 2 x 100 + 5 = 210 across and 8.5 + 4 x 70 + 8.5 = 297 down.
        d.setLayout(layout(QStringLiteral("Place cards"), 100, 70, 5, 8.5, 0, 0, 2, 4));
        d.setFilter(4);
        d.setSortBy(1);
        d.setFolds(true, false);
        d.setCutMarks(true);
        // The fold lies at 35 of 70, so both lines, at 50 and 62, stay on the lower half.
        text(d, 50, 50, QStringLiteral("{guest_display_name}"), serif, 22, true);
        // Tables carry their own names ("Table 7", "Head table").
        text(d, 50, 62, QStringLiteral("{guest_table}"), serif, 11);
        // The write stands before "&& ok" so that it runs even after an earlier failure; the other
        // way round, the first failure would skip every later file.
        ok = write(d, folder.filePath(QStringLiteral("Place cards.mns"))) && ok;
    }
    {
        // Badges the size of a bank card with the event's emblem.
        MNStationeryDocument d;
        // Across, 14 + 86 + 10 + 86 + 14 = 210; down, 13.5 + 5 x 54 + 13.5 = 297.
        d.setLayout(layout(QStringLiteral("Name badges"), 86, 54, 14, 13.5, 10, 0, 2, 5));
        d.setFilter(4);
        d.setBorderThickness(1);
        d.setBorderColour(QColor(70, 110, 190));
        auto *picture = d.addUserImage(14, 14);
        picture->setImage(d.addImage(
                pixmapFromImage(emblem(), QStringLiteral("emblem"), QStringLiteral("PNG"))));
        // Equal sides, as the emblem is square.
        picture->setWidth(18);
        picture->setHeight(18);
        text(d, 50, 14, QStringLiteral("{event_name}"), sans, 9, false, QColor(70, 110, 190));
        // The name as the plan shows it: a party's unnamed guest has one too.
        text(d, 43, 32, QStringLiteral("{guest_display_name}"), sans, 16, true);
        text(d, 43, 46, QStringLiteral("{guest_table}"), sans, 10);
        ok = write(d, folder.filePath(QStringLiteral("Name badges.mns"))) && ok;
    }
    {
        // One folded card a table, two to a sheet.
        MNStationeryDocument d;
        d.setLayout(layout(QStringLiteral("Table numbers"), 210, 148.5, 0, 0, 0, 0, 1, 2));
        d.setItemPer(2);
        d.setFolds(true, false);
        text(d, 105, 111, QStringLiteral("{table_name}"), serif, 48, true);
        // Upside down on the other half, so the folded card reads upright from both sides. The
        // fold is at 74.25, and 111 and 37 lie about 37 either side of it.
        text(d, 105, 37, QStringLiteral("{table_name}"), serif, 48, true)->setRotation(180);
        ok = write(d, folder.filePath(QStringLiteral("Table numbers.mns"))) && ok;
    }
    {
        // One invitation a household, two to a sheet.
        MNStationeryDocument d;
        d.setLayout(layout(QStringLiteral("Invitation"), 210, 148.5, 0, 0, 0, 0, 1, 2));
        d.setItemPer(1);
        d.setBorderThickness(2);
        d.setBorderColour(QColor(150, 120, 60));
        text(d, 105, 28, QStringLiteral("{group_members}"), serif, 16, true);
        text(d, 105, 48, QStringLiteral("You are warmly invited to"), serif, 14);
        text(d, 105, 68, QStringLiteral("{event_name}"), serif, 26, true, QColor(150, 120, 60));
        text(d, 105, 90, QStringLiteral("{event_date}"), serif, 14);
        text(d, 105, 104, QStringLiteral("{event_venue}"), serif, 14);
        text(d, 105, 128, QStringLiteral("Please reply by telephone or email"), serif, 10);
        ok = write(d, folder.filePath(QStringLiteral("Invitation.mns"))) && ok;
    }
    return ok ? 0 : 1;
}
