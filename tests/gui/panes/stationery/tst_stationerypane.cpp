// The Stationery pane: what its renderer draws where, design files, the
// printer's page checks, printing into a PDF, and its undo steps in the
// main window.
#include "../../dialogs/print/mnprinttestsupport.h"
#include "mnconfigurablewarningdlgimpl.h"
#include "mncustomfieldsdlgimpl.h"
#include "mncustomfieldstable.h"
#include "mndocument.h"
#include "mnexportchoicedlgimpl.h"
#include "mnexportpdfdlgimpl.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnguestslistview.h"
#include "mnimagepreview.h"
#include "mnimportchoicedlgimpl.h"
#include "mnimportdatadlgimpl.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnmodaldialog.h"
#include "mnpanetabs.h"
#include "mnpixmap.h"
#include "mnplanbuilder.h"
#include "mnplanreader.h"
#include "mnplanwriter.h"
#include "mnshellfixture.h"
#include "mnstationerydocument.h"
#include "mnstationeryfile.h"
#include "mnstationeryimagepropertieswidgetimpl.h"
#include "mnstationeryitems.h"
#include "mnstationerylabel.h"
#include "mnstationerylayout.h"
#include "mnstationerylayoutdlgimpl.h"
#include "mnstationerypropertieswidget.h"
#include "mnstationerysavelayoutdlgimpl.h"
#include "mnstationerytextpropertieswidgetimpl.h"
#include "mnstationeryviewfilterimpl.h"
#include "mnstationeryviewimpl.h"
#include "mntable.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mnstubshell.h"
#include "mnundostack.h"
#include "mnviewsettings.h"
#include "mnweblinks.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStringEncoder>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

// The window's services over one plan, as the pane reaches them: the pane's
// steps and settles go to the plan's history.
class PlanShell : public MNStubShell
{
public:
    // The plan is borrowed and never deleted here, so it must outlive the shell. The two tests
    // that use one declare it right after the plan and don't mention it again, so the variable
    // looks unused but is there for its lifetime alone.
    explicit PlanShell(MNDocument *plan) : m_plan(plan) { }
    MNDocument *getDocument() const override { return m_plan; }
    void addUndoCheckpoint(const QString &label) override
    {
        // A plan without a history gives null here and the label is then dropped, so a pane can
        // ask for a step on any plan without the shell having to know whether it keeps steps.
        if (MNUndoStack *history = MNUndoStack::of(m_plan))
            history->addCheckpoint(label);
    }

private:
    MNDocument *m_plan;
};

} // namespace

namespace {

// Puts in guests named Guest00, Guest01 and so on. The number is padded to two digits so that
// sorting by name gives the order of adding: without it Guest10 would come before Guest2. That
// holds up to 100 guests; the tests here ask for at most 30.
void addGuests(MNDocument &doc, int count)
{
    for (int i = 0; i < count; ++i)
        MNPlanBuilder(doc).guest(QStringLiteral("Guest%1").arg(i, 2, 10, QLatin1Char('0')),
                                 QStringLiteral("Name")).add();
}

// Draws one page or card through a label that already has its document and returns the picture.
// The label keeps the mode it is given here, so a caller that goes on using the label finds it in
// that mode.
QImage renderPage(MNStationeryLabel &label, int mode, int number, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage holds undefined pixels. White is painted first so that whatever the label
    // leaves undrawn reads as paper and not as chance ink.
    image.fill(Qt::white);
    label.setDisplayMode(mode);
    QPainter painter(&image);
    label.render(&painter, width, height, true, number);
    return image;
}

// Every message box answered with its first button, the texts kept.
struct Messages
{
    QStringList texts;
    Messages()
    {
        // The hook keeps a pointer to this object and writes into its list, so the object must
        // stay where it is for as long as the hook is set: keep it a plain local variable and
        // don't copy it.
        setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
            texts << request.text;
            // The answer is the index of the button, counted from 0. No box is ever shown, so a
            // test can't hang waiting for a click.
            return 0;
        });
    }
    // The hook is global to the program. Left set, the next message box in a later test would
    // append to a list that no longer exists.
    ~Messages() { setMessageBoxTestHook({}); }
};

// The first and last pixel rows holding dark ink, the canvas frame along
// the device's edges left out.
QPair<int, int> inkRows(const QImage &image)
{
    // Minus one stands for no ink found yet. An image without ink gives { -1, -1 }, which callers
    // can tell from a real row because rows are searched from 3 on.
    int top = -1;
    int bottom = -1;
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = 3; x < image.width() - 3; ++x) {
            // A grey value under 100 of 255 counts as ink. The pale edge pixels of smoothed
            // letters stay above that, so a row counts once it holds a properly dark pixel.
            if (qGray(image.pixel(x, y)) < 100) {
                if (top < 0)
                    top = y;
                // The top is set once, while the bottom is overwritten by each later row with ink
                // and so ends as the last one. One dark pixel settles a row, hence the break to
                // the next.
                bottom = y;
                break;
            }
        }
    }
    return { top, bottom };
}

// Where a text's anchor stands on its card.
enum TextEdge { CardLeftEdge, CardRightEdge, SafeLeftEdge, SafeRightEdge };

// The plan's stationery design written to a file as its pane saves it.
bool saveDesignOf(MNDocument &plan, const QString &path)
{
    // The pane exists just for this call, since saving is one of its methods. It has no parent
    // widget and is gone on return; the plan itself stays with the caller.
    MNStationeryViewImpl pane(nullptr, &plan);
    return pane.saveDesignFile(path);
}

} // namespace

// QtTest runs the private slots in the order declared. A slot ending in _data fills a table, and
// the slot of the same name without the ending runs once for each row, reading the columns by name
// with QFETCH. The class has no fields, so nothing passes from one test to the next through it;
// what the tests do share are the global hooks, and each test that sets one has to put it back.
class TestStationeryPane : public QObject
{
    Q_OBJECT

private slots:
    void rendererPlacesRecords();
    void printedPagesFollowThePlan();
    void guidesInDesignView();
    void textKeepsDescendersAndAccents_data();
    void textKeepsDescendersAndAccents();
    void textOnTheCardsEdgeStaysOnTheCard_data();
    void textOnTheCardsEdgeStaysOnTheCard();
    void designFileRoundTrip();
    void otherFileRefused();
    void designFileKeepsWhatItCannotUse_data();
    void designFileKeepsWhatItCannotUse();
    void saveNeverPassesWhatIsRead();
    void hostileDesignFilesRefused_data();
    void hostileDesignFilesRefused();
    void picturesPastTheBudgetKeptAsPlaceholders();
    void pageSizeWarnings_data();
    void pageSizeWarnings();
    void printsIntoPdf();
    void printedCardsShareTheirPictures_data();
    void printedCardsShareTheirPictures();
    void previewBoxesApplyOnce();
    void pendingRefreshClearedAfterShowing();
    void undoSteps();
    void everyDesignChangeTakesItsStep_data();
    void everyDesignChangeTakesItsStep();
    void exportFollowsChangesMadeOutOfSight_data();
    void exportFollowsChangesMadeOutOfSight();
    void pictureListFollowsThePoolAfterAWrite_data();
    void pictureListFollowsThePoolAfterAWrite();
    void undoKeepsOnlyThePicturesShown();
    void undoAndRedoReloadTheBar();
    void newPlanKeepsTheSheetTheBarShows();
    void snapAndCentreButtonsOnAWideCard_data();
    void snapAndCentreButtonsOnAWideCard();
    void canvasInsertsSelectsAndMoves();
    void filterBarLoadsWithoutTellingThePane();
    void itemPerWarnsOfFieldsItCannotFill();
    void stripShowsOnePanel();
    void textPanelFieldsAndEditing();
    void textPanelChangesResizeTheText_data();
    void textPanelChangesResizeTheText();
    void imagePanelSizesAndUnits();
    void layoutInOtherUnitsLeavesThePanelsUnits();
    void imagePanelLargePictureWarning();
    void dropHintFitsThePreview();
    void sampleDesignsOpenAndPreview_data();
    void sampleDesignsOpenAndPreview();
    void sampleDesignsFillInTheSamplePlan_data();
    void sampleDesignsFillInTheSamplePlan();
    void videoLinkOpensOnAnyButton_data();
    void videoLinkOpensOnAnyButton();
    void previewBoxesShowWhatThePagesUse_data();
    void previewBoxesShowWhatThePagesUse();
    void stripLetsGoOfASpotDeletedOutOfSight();
    void choicesFollowTheirObjects_data();
    void choicesFollowTheirObjects();
    void tabAndPageStayThroughUndo_data();
    void tabAndPageStayThroughUndo();
};

// 2 across, 3 down, start position 4, 10 guests: page 1 shows records in
// places 4 to 6 only, page 3 one record in place 1.
void TestStationeryPane::rendererPlacesRecords()
{
    MNDocument doc;
    addGuests(doc, 10);
    MNStationeryDocument &d = doc.stationeryDocument();
    d.setFilter(4);
    // Two columns of 100 mm and three rows of 100 mm fill the 200 x 300 mm page exactly, without
    // margins or gaps, so each place's position in the image is a plain multiple of its size.
    MNStationeryLayout layout;
    layout.pageWidth = 200;
    layout.pageHeight = 300;
    layout.itemWidth = 100;
    layout.itemHeight = 100;
    layout.itemsAcross = 2;
    layout.itemsDown = 3;
    d.setLayout(layout);
    // The three places before the start position stay empty on the first page. With 10 guests that
    // makes 13 places at 6 a page: page 1 has records 1 to 3 in places 4 to 6, page 2 records 4 to
    // 9, and page 3 record 10 in place 1.
    d.setStartPosition(4);
    // The border is what the test looks for: a place with a card has a black line along its top,
    // an empty place has none.
    d.setBorderThickness(4);
    d.addText(50, 50, QStringLiteral("{guest_first_name}"));
    // The guests and the design were changed directly on the document, so the test marks the
    // filled-in texts as out of date itself before anything is drawn.
    doc.setStationeryTextsStale(true);
    MNStationeryLabel label;
    label.setDocument(&doc, MNStationeryLabel::PageMode);

    // 2 pixels a millimetre; a place's border runs 1 pixel inside its edge.
    const auto bordered = [](const QImage &page, int place) {
        // Places count from 1, left to right and then down. Place 4 gives column 1 and row 1, so
        // its top border is looked for at pixel (300, 202): halfway along the edge and just inside
        // it.
        const int c = (place - 1) % 2;
        const int r = (place - 1) / 2;
        return page.pixelColor(c * 200 + 100, r * 200 + 2) == QColor(Qt::black);
    };
    const QImage page1 = renderPage(label, MNStationeryLabel::PageMode, 1, 400, 600);
    QList<bool> shown;
    for (int place = 1; place <= 6; ++place)
        shown << bordered(page1, place);
    QCOMPARE(shown, QList<bool>({ false, false, false, true, true, true }));
    // The same label draws a later page straight after the first, so this also shows that the
    // offset of the first page isn't applied again: the last record stands in place 1, not 4.
    const QImage page3 = renderPage(label, MNStationeryLabel::PageMode, 3, 400, 600);
    shown.clear();
    for (int place = 1; place <= 6; ++place)
        shown << bordered(page3, place);
    QCOMPARE(shown, QList<bool>({ true, false, false, false, false, false }));
    // The first record's text is filled in: something dark near place 4's centre.
    bool ink = false;
    // Place 4 covers pixels 200 to 400 both ways and its text is anchored at the card's middle,
    // pixel (300, 300). A single row through the middle crosses the letters, and the search stops
    // at the first dark pixel.
    for (int x = 250; x < 350 && !ink; ++x)
        ink = qGray(page1.pixel(x, 300)) < 128;
    QVERIFY(ink);
}

// The pages of one output share the plan's sorted guests; a guest added
// between two pages is on the next one in its place.
void TestStationeryPane::printedPagesFollowThePlan()
{
    MNDocument doc;
    // Both guests have the same meal, so the first page shows the colour for Fish whichever of the
    // two is sorted first.
    for (const char *first : { "Bob", "Cy" })
        MNPlanBuilder(doc)
                .guest(QString::fromLatin1(first), QStringLiteral("Brown"))
                .meal(QStringLiteral("Fish"))
                .add();
    MNStationeryDocument &d = doc.stationeryDocument();
    d.setFilter(4);
    // The spot is centred on an A4 page and 100 mm each way, so it covers the middle of the page
    // by a wide margin and one pixel there is enough to tell its colour.
    MNStationeryColourSpotDrawingItem *spot = d.addColourSpot(105, 148.5);
    spot->setWidth(100);
    spot->setHeight(100);
    MNStationeryViewImpl pane(nullptr, &doc);
    // Draws page 1 onto a fresh image at one pixel a millimetre and returns the colour in the
    // middle. The pane is the same for both calls, because the point is what it keeps between two
    // pages of one output.
    const auto centre = [&pane] {
        QImage page(210, 297, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        pane.render(page.width(), page.height(), 1.0, false, 0, 0, 1, &painter);
        // The painter is ended before the pixel is read, so that everything drawn has reached the
        // image.
        painter.end();
        return page.pixelColor(105, 148);
    };
    // The colours given to meals are worked out from the guests in the plan, so they are brought
    // up to date after the guests are added and before the page is drawn.
    doc.updateVisualizationColours(false);
    const QColor fish = centre();
    // Without this check a spot that isn't drawn at all would give white here, and the later
    // comparison would have little to say.
    QVERIFY(fish != QColor(Qt::white));

    // Ann Adams sorts ahead of Bob and Cy Brown by first name as well as by surname. Added last,
    // she must still become record 1, so page 1 turns from a Fish card into a Beef card.
    MNGuest *ann = MNPlanBuilder(doc)
                           .guest(QStringLiteral("Ann"), QStringLiteral("Adams"))
                           .meal(QStringLiteral("Beef"))
                           .add();
    doc.updateVisualizationColours(false);
    doc.setStationeryTextsStale(true);
    const QList<QColor> beef = doc.visualizationColoursForGuest(QStringLiteral("Meal"), ann);
    QCOMPARE(beef.size(), 1);
    // The two meals must have different colours, or the last comparison would pass with the old
    // guest still on the page.
    QVERIFY(beef.first() != fish);
    QCOMPARE(centre(), beef.first());
}

// Draws a design with guides and reads single pixels: on the lines, between them and off the card.
// A 100 x 50 mm card on 400 x 400 pixels is scaled by 4 and centred, so it covers rows 100 to 300
// and the full width.
void TestStationeryPane::guidesInDesignView()
{
    MNDocument doc;
    MNStationeryDocument &d = doc.stationeryDocument();
    d.setItemWidth(100);
    d.setItemHeight(50);
    // Three guides each way cut the card into quarters: every 25 mm across, which is columns 100,
    // 200 and 300, and every 12.5 mm down, which is rows 150, 200 and 250.
    d.setGuides(3);
    // At 90, 45 mm the text lands around pixel (360, 280), well away from the pixels read below.
    d.addText(90, 45, QStringLiteral("x"));
    MNStationeryLabel label;
    label.setDocument(&doc, MNStationeryLabel::DesignMode);
    // This image isn't filled first. In design view the label paints the whole device itself, and
    // the last check relies on that by finding its grey above the card.
    QImage image(400, 400, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        label.render(&painter, 400, 400, false, 1);
    }
    // Light grey lines (smoothed) on the white card.
    const auto isGuide = [&image](int x, int y) {
        // A smoothed line one pixel wide can be spread over two rows and so come out paler than
        // its colour. The range accepts such a line but neither the white card, at 255, nor dark
        // ink.
        const int grey = qGray(image.pixel(x, y));
        return grey < 240 && grey >= 150;
    };
    // The rows are read at column 20 and the columns at row 130, both clear of the crossing lines,
    // so a hit can come only from the guide meant.
    for (int row : { 150, 200, 250 })
        QVERIFY2(isGuide(20, row), qPrintable(QString::number(row)));
    for (int column : { 100, 200, 300 })
        QVERIFY2(isGuide(column, 130), qPrintable(QString::number(column)));
    // Points halfway between guides must be plain white. This rules out a card that is grey all
    // over, which would pass the checks on the lines.
    QCOMPARE(image.pixelColor(20, 175), QColor(Qt::white));
    QCOMPARE(image.pixelColor(150, 130), QColor(Qt::white));
    // Outside the card the device is grey.
    QCOMPARE(image.pixelColor(20, 50), QColor(Qt::gray));
}

// The same card of 100 x 70 mm is drawn in three ways at three scales: 4 pixels a millimetre in
// the design view, 3 in the preview and about 5.9 on the page. A text box cut too tightly may show
// at one scale and be hidden by rounding at another.
void TestStationeryPane::textKeepsDescendersAndAccents_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("device");
    QTest::newRow("design view") << int(MNStationeryLabel::DesignMode) << QSize(400, 280);
    QTest::newRow("preview") << int(MNStationeryLabel::RecordMode) << QSize(300, 210);
    // The pane's printed page, as printing and the PDF export draw it: A4
    // at 150 dots an inch.
    QTest::newRow("printed page") << int(MNStationeryLabel::PageMode) << QSize(1240, 1754);
}

// A card's text is drawn with the whole height of its letters: the tails of
// g, j, p, q, y and the underscore reach as far below the line as the font
// has them, and accents stand as high above capitals.
void TestStationeryPane::textKeepsDescendersAndAccents()
{
    QFETCH(int, mode);
    QFETCH(QSize, device);

    // The font is bold and large so that its strokes come out dark at the smallest scale too,
    // where thin strokes would be smoothed to a grey that inkRows passes over.
    QFont font(QStringLiteral("DejaVu Serif"), 22);
    font.setBold(true);
    // Draws one text on a card of its own and returns its first and last ink rows. A new document
    // is made for each text, so the three results differ only by the letters.
    const auto render = [&](const QString &text) {
        MNDocument doc;
        addGuests(doc, 1);
        MNStationeryDocument &d = doc.stationeryDocument();
        MNStationeryLayout layout;
        layout.itemWidth = 100;
        layout.itemHeight = 70;
        d.setLayout(layout);
        MNStationeryTextDrawingItem *item = d.addText(50, 35, text);
        item->setFont(font);
        doc.setStationeryTextsStale(true);
        QImage image(device, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Page mode goes through the pane's render, the road that printing takes, instead of
        // through the label directly. The other two modes are what the label itself shows on the
        // screen.
        if (mode == MNStationeryLabel::PageMode) {
            MNStationeryViewImpl pane(nullptr, &doc);
            pane.render(device.width(), device.height(), 1.0, false, 0, 0, 1, &painter);
        } else {
            MNStationeryLabel label;
            label.setDocument(&doc, mode);
            label.render(&painter, device.width(), device.height(), false, 1);
        }
        painter.end();
        return inkRows(image);
    };

    // The letters' own proportions, from the font at a large size.
    QFont large(font);
    // At 1000 pixels the rounding of the outlines hardly counts, so the ratios taken from these
    // metrics can be applied to any scale.
    large.setPixelSize(1000);
    const QFontMetricsF metrics(large);
    // The rectangle is measured from the baseline with y growing downwards. The top of a capital
    // is therefore negative and is turned round here, while the bottom of the tails below is
    // already positive.
    const qreal cap = -metrics.tightBoundingRect(QStringLiteral("H")).top();
    const qreal tails = metrics.tightBoundingRect(QStringLiteral("gjpqy_")).bottom();
    const qreal accents = -metrics.tightBoundingRect(QString::fromUtf8("\u00c9\u0106")).top();

    // The three texts have the same anchor and font, so they share a baseline. The H alone gives
    // the height of a capital and where the line is; the other two show how far ink reaches below
    // and above it.
    const QPair<int, int> plain = render(QStringLiteral("H"));
    const QPair<int, int> low = render(QStringLiteral("Hgjpqy_"));
    const QPair<int, int> high = render(QString::fromUtf8("\u00c9mile \u0106osi\u0107"));
    // A text that wasn't drawn has -1 as its first row and is caught here, before its rows go into
    // the arithmetic below.
    QVERIFY(plain.first > 0 && low.first > 0 && high.first > 0);
    const qreal capPixels = plain.second - plain.first + 1;
    QVERIFY(capPixels > 10);
    // The last row of the H is the baseline, so the difference is how far the tails hang below it.
    // If they were cut off, both texts would end on the same row and this would be 0.
    const qreal below = low.second - plain.second;
    const qreal above = plain.first - high.first;
    // At least 85 % of the length the font promises must be there; the rest is left for rounding
    // and smoothing. For instance, with a capital of 700, tails of 240 and an H drawn 35 pixels
    // tall, 12 pixels are expected and 10.2 are enough.
    QVERIFY2(below >= 0.85 * capPixels * tails / cap,
             qPrintable(QStringLiteral("%1 of %2 pixels below the line")
                                .arg(below)
                                .arg(capPixels * tails / cap)));
    // The accents are measured from the baseline as well, so the capital's own height is taken off
    // first: what counts is the part standing above the H.
    QVERIFY2(above >= 0.85 * capPixels * (accents - cap) / cap,
             qPrintable(QStringLiteral("%1 of %2 pixels above the capitals")
                                .arg(above)
                                .arg(capPixels * (accents - cap) / cap)));
}

// Builds every combination of three views, three alignments and four edges, 36 rows in all. The
// alignment matters because it decides to which side of its anchor a text runs: left-aligned text
// at the right edge, for one, would run straight off the card.
void TestStationeryPane::textOnTheCardsEdgeStaysOnTheCard_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("edge");
    const QList<QPair<const char *, int>> modes = {
        { "design view", MNStationeryLabel::DesignMode },
        { "preview", MNStationeryLabel::RecordMode },
        { "printed page", MNStationeryLabel::PageMode },
    };
    const QList<QPair<const char *, int>> alignments = {
        { "left", Qt::AlignLeft }, { "right", Qt::AlignRight }, { "centred", Qt::AlignHCenter }
    };
    const QList<QPair<const char *, int>> edges = {
        { "card's left edge", CardLeftEdge },
        { "card's right edge", CardRightEdge },
        { "safe left edge", SafeLeftEdge },
        { "safe right edge", SafeRightEdge },
    };
    // addRow takes a printf format, which gives rows names such as "preview, right, safe left
    // edge" that can be picked out on the command line.
    for (const auto &mode : modes)
        for (const auto &alignment : alignments)
            for (const auto &edge : edges)
                QTest::addRow("%s, %s, %s", mode.first, alignment.first, edge.first)
                        << mode.second << alignment.second << edge.second;
}

// A new layout brings a text back onto the card with its anchor on the
// card's edge, or the anchor stands exactly on the edge of the card's safe
// margin: the text is still drawn on its card, in every view and on the
// printed and exported page, not at the page's corner nor over the card's
// edge, and not left out.
void TestStationeryPane::textOnTheCardsEdgeStaysOnTheCard()
{
    QFETCH(int, mode);
    QFETCH(int, alignment);
    QFETCH(int, edge);

    MNDocument doc;
    addGuests(doc, 1);
    MNStationeryDocument &d = doc.stationeryDocument();
    MNStationeryLayout layout;
    // On the page the card stands at 55, 110 mm, away from the corner. A text wrongly drawn at the
    // corner of the page therefore can't be mistaken for one on the card.
    layout.itemWidth = 100;
    layout.itemHeight = 70;
    layout.leftMargin = 55;
    layout.topMargin = 110;
    d.setLayout(layout);

    // The card with room around it on every device: ink over its edge shows.
    const QSize device = mode == MNStationeryLabel::PageMode ? QSize(1240, 1754) : QSize(500, 280);
    // This label turns millimetres into pixels for every mode, even for the printed page, which
    // the pane draws. The expected positions then come from the same conversion that the canvas
    // uses.
    MNStationeryLabel label;
    label.setDocument(&doc, mode);
    // In page mode positions are counted from the corner of the page, otherwise from the corner of
    // the card. An item's position is always relative to its card, so the margins have to be added
    // for the page.
    const QPoint origin = mode == MNStationeryLabel::PageMode ? QPoint(55, 110) : QPoint(0, 0);
    const QRect card(label.mmToPixel(origin.x(), origin.y(), device.width(), device.height()),
                     label.mmToPixel(origin.x() + 100, origin.y() + 70, device.width(),
                                     device.height()));
    // The safe margin: 2 % of the card's shorter side in pixels.
    const int inset = std::min(int(card.height() * 0.02), int(card.width() * 0.02));
    const bool left = edge == CardLeftEdge || edge == SafeLeftEdge;
    // Both values lie 30 mm outside a card that is 100 mm wide. They are the start for the card's
    // own edges, from where the item is brought back further down.
    double x = left ? -30.0 : 130.0;
    if (edge == SafeLeftEdge || edge == SafeRightEdge) {
        // The anchor has to fall exactly on the pixel where the inset begins, so it is worked out
        // backwards, from the pixel to millimetres, and then made relative to the card.
        const int px = left ? card.left() + inset : card.right() - inset;
        x = label.pixelToMm(px, card.center().y(), device.width(), device.height()).x()
                - origin.x();
    }
    MNStationeryTextDrawingItem *item = d.addText(x, 35, QStringLiteral("EDGE OF THE CARD"));
    item->setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    item->setAlignment(alignment);
    // For the card's edges the document moves the stray item back itself: -30 becomes 0 and 130
    // becomes 100. The return value says that something was moved.
    if (edge == CardLeftEdge || edge == CardRightEdge) {
        QVERIFY(d.keepItemsInside());
        QCOMPARE(item->x(), left ? 0.0 : 100.0);
    } else {
        // An anchor on the inset is already on the card, so nothing may be moved. Converting it
        // back must give the very same pixel: one pixel off through rounding and the row would no
        // longer test the exact edge.
        QVERIFY(!d.keepItemsInside());
        const QPoint anchor = label.mmToPixel(origin.x() + item->x(), origin.y() + item->y(),
                                              device.width(), device.height());
        QCOMPARE(anchor.x(), left ? card.left() + inset : card.right() - inset);
    }
    // The item was moved and changed directly, so its texts are marked as out of date before
    // drawing.
    doc.setStationeryTextsStale(true);

    QImage image(device, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter's life before the pixels are read.
        QPainter painter(&image);
        if (mode == MNStationeryLabel::PageMode) {
            MNStationeryViewImpl pane(nullptr, &doc);
            pane.render(device.width(), device.height(), 1.0, false, 0, 0, 1, &painter);
        } else {
            label.render(&painter, device.width(), device.height(), false, 1);
        }
    }
    // The dark ink, the canvas's frame along the device's edges left out.
    QRect ink;
    // Collects the smallest rectangle around all the dark pixels by uniting it with one pixel at a
    // time. The three outermost pixels on each side hold the canvas frame and are skipped.
    for (int py = 3; py < image.height() - 3; ++py)
        for (int px = 3; px < image.width() - 3; ++px)
            if (qGray(image.pixel(px, py)) < 100)
                ink |= QRect(px, py, 1, 1);
    // An empty rectangle must be caught first: it would fail the next check with a message about a
    // position that means nothing.
    QVERIFY2(!ink.isEmpty(), "no text drawn");
    // One pixel over the edge is allowed on each side, since smoothing and rounding can put a
    // faint edge there. Anything more is a text that runs off its card.
    QVERIFY2(card.adjusted(-1, -1, 1, 1).contains(ink),
             qPrintable(QStringLiteral("text at %1,%2 %3x%4 off the card %5,%6 %7x%8")
                                .arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())
                                .arg(card.x()).arg(card.y()).arg(card.width())
                                .arg(card.height())));
    // Most of the text's width is kept: it is not squeezed to nothing.
    QVERIFY2(ink.width() > card.width() / 5, qPrintable(QString::number(ink.width())));
    // On its line, on the side of the card its anchor is on.
    const QPoint anchor = label.mmToPixel(origin.x() + item->x(), origin.y() + item->y(),
                                          device.width(), device.height());
    // The anchor is the middle of the text's line, so the middle of the ink must be near it. The
    // eighth leaves room for capitals, whose middle isn't exactly that of the line.
    QVERIFY2(qAbs(ink.center().y() - anchor.y()) < card.height() / 8,
             qPrintable(QStringLiteral("text's middle at %1, its line at %2")
                                .arg(ink.center().y())
                                .arg(anchor.y())));
    // Being on the card isn't enough: text pushed across to the far side would pass the checks
    // above, so its near end must lie in the anchor's half.
    if (left)
        QVERIFY(ink.left() < card.center().x());
    else
        QVERIFY(ink.right() > card.center().x());
}

// Saves a design, opens the file in another plan and saves it from there. The two files must be
// the same byte for byte, which covers every value written without having to name it.
void TestStationeryPane::designFileRoundTrip()
{
    QTemporaryDir dir;
    MNDocument doc;
    MNStationeryViewImpl pane(nullptr, &doc);
    MNStationeryDocument &d = doc.stationeryDocument();
    d.setItemWidth(90);
    d.setGuides(2);
    d.addText(10, 20, QStringLiteral("{guest_display_name}"));
    const QString path = dir.filePath(QStringLiteral("cards.mns"));
    QVERIFY(pane.saveDesignFile(path));
    // Saving under a name makes the file's base name the name of the design, without the folder or
    // the ending.
    QCOMPARE(pane.designName(), QStringLiteral("cards"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The exact opening bytes are compared, including the document type and the indentation,
    // because the format is read by its document type and any change of layout would show up as a
    // difference between files.
    QVERIFY(bytes.startsWith("<!DOCTYPE stationery>\n<root>\n <version value=\"4\"/>\n <per "));

    MNDocument other;
    PlanShell shell(&other);
    MNStationeryViewImpl otherPane(nullptr, &other);
    // This item must be gone afterwards: opening a design replaces the one in the plan and does
    // not add to it.
    other.stationeryDocument().addText(1, 1, QStringLiteral("old"));
    // The plan starts out as saved, so that the needsSaving check below can only be true because
    // of the opening.
    markPlanSaved(&other);
    QVERIFY(otherPane.openDesignFile(path));
    const MNStationeryDocument &read = other.stationeryDocument();
    QCOMPARE(read.items().size(), 1);
    QCOMPARE(read.items().first()->text(), QStringLiteral("{guest_display_name}"));
    QCOMPARE(read.itemWidth(), 90.0);
    QCOMPARE(read.guides(), 2);
    // Two different things are tracked. The design equals its file and so isn't modified, while
    // the plan that holds the design has changed and does need saving.
    QVERIFY(!otherPane.isModified());
    QVERIFY(other.needsSaving());

    // Saved again, the design file is the same.
    const QString again = dir.filePath(QStringLiteral("again.mns"));
    QVERIFY(otherPane.saveDesignFile(again));
    QFile second(again);
    QVERIFY(second.open(QIODevice::ReadOnly));
    QCOMPARE(second.readAll(), bytes);
}

// Each row gives raw attributes to put into a file and the form in which they must come back. The
// two forms differ where XML allows several spellings of one value: the value has to survive, and
// the spelling becomes the writer's own.
void TestStationeryPane::designFileKeepsWhatItCannotUse_data()
{
    QTest::addColumn<QByteArray>("note");
    // Values put on the text item, before and after those the program
    // writes, and how a save must write them (each in its place).
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("last");
    QTest::addColumn<QByteArray>("firstWritten");
    QTest::addColumn<QByteArray>("lastWritten");
    const QByteArray yes("future=\"yes\"");
    const QByteArray later("later=\"2\"");
    QTest::newRow("elements only") << QByteArray() << yes << later << yes << later;
    QTest::newRow("with a comment") << QByteArray("<!-- a note -->") << yes << later << yes
                                    << later;
    // On the way out a > stays as it is and &#x41; becomes the letter it stands for. The line
    // break and the tab must remain character references: written as they are, an XML reader would
    // turn both into spaces inside an attribute.
    QTest::newRow("entities") << QByteArray() << QByteArray("future=\"a &amp; b &lt;c&gt; &#x41;\"")
                              << QByteArray("later=\"x&#10;y&#9;z\"")
                              << QByteArray("future=\"a &amp; b &lt;c> A\"")
                              << QByteArray("later=\"x&#xa;y&#x9;z\"");
    // The writer puts its values in double quotes, so a double quote inside one has to become
    // &quot;. An apostrophe needs nothing there.
    QTest::newRow("quotes") << QByteArray() << QByteArray("future='say \"hi\"'")
                            << QByteArray("later=\"it's\"")
                            << QByteArray("future=\"say &quot;hi&quot;\"")
                            << QByteArray("later=\"it's\"");
    // An empty value must be kept as an empty attribute and not be dropped. The other one is UTF-8
    // and must come back as the same bytes, not as character references.
    QTest::newRow("empty and not ASCII")
            << QByteArray() << QByteArray("future=\"\"") << QByteArray("later=\"Zo\xc3\xab \xe2\x9c\x93\"")
            << QByteArray("future=\"\"") << QByteArray("later=\"Zo\xc3\xab \xe2\x9c\x93\"");
    // The prefix is of use only with its declaration beside it, so both have to be kept, and in
    // this order.
    const QByteArray prefixed("xmlns:f=\"urn:f\" f:size=\"3\"");
    QTest::newRow("namespaced") << QByteArray() << prefixed << later << prefixed << later;
    // Long enough that it goes round the parser.
    const QByteArray longValue = "future=\"" + QByteArray(400, 'q') + "\"";
    QTest::newRow("long value") << QByteArray() << longValue << later << longValue << later;
}

// Values and elements a design file holds that this program does not use
// are written back where they were when the design is saved again; a
// picture of the file comes with it.
void TestStationeryPane::designFileKeepsWhatItCannotUse()
{
    QFETCH(QByteArray, note);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, last);
    QFETCH(QByteArray, firstWritten);
    QFETCH(QByteArray, lastWritten);
    QTemporaryDir dir;
    MNDocument doc;
    MNStationeryDocument &d = doc.stationeryDocument();
    d.addText(10, 20, QStringLiteral("{guest_display_name}"));
    // Noise, so that its bytes are a long value the parser is spared.
    QImage image(300, 200, QImage::Format_RGB32);
    // A simple generator with a fixed start gives the same noise on each run. The unsigned numbers
    // wrap round at 32 bits, which C++ defines, so no platform gives other pixels.
    quint32 seed = 12345;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            seed = seed * 1103515245u + 12345u;
            image.setPixel(x, y, qRgb(int(seed >> 24), int(seed >> 16) & 255, 90));
        }
    // One pixel gets a known colour after the noise. Its blue of 5 can't come from the noise,
    // where blue is 90 throughout, and PNG keeps colours exactly, so finding it again proves that
    // the right picture was loaded.
    image.setPixel(10, 10, qRgb(10, 245, 5));
    d.addUserImage(40, 30)->setImage(d.addImage(
            pixmapFromImage(image, QStringLiteral("pic"), QStringLiteral("PNG"))));
    QByteArray bytes = stationeryFileText(d);
    // Checked before the replacing, because replace on a text without the pattern does nothing and
    // says nothing: the test would then pass without having put in what it is about.
    QVERIFY(bytes.contains("<text_item "));
    bytes.replace("<text_item ", "<text_item " + first + " ");
    QVERIFY(bytes.contains(" hAlign="));
    // hAlign is one of the attributes that the program writes itself. With one unknown value in
    // front of them all and one right before this, the test can tell whether an unknown value
    // keeps its place or is moved to the end.
    bytes.replace(" hAlign=", " " + last + " hAlign=");
    // An element of an unknown kind goes in directly under the root, with the comment before it
    // where the row has one. The comment has to be stepped over; only the element is looked for in
    // the saved file.
    bytes.replace("<version value=\"4\"/>",
                  "<version value=\"4\"/>" + note + "\n <future_block kind=\"later\"/>");
    const QString path = dir.filePath(QStringLiteral("future.mns"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    MNDocument other;
    MNStationeryViewImpl pane(nullptr, &other);
    QVERIFY(pane.openDesignFile(path));
    const MNStationeryDocument &read = other.stationeryDocument();
    QCOMPARE(read.items().size(), 2);
    const MNStationeryUserImageDrawingItem *picture = nullptr;
    QString text;
    // The order of the items isn't taken for granted: the text is known by its type, and whatever
    // else there is must turn out to be a user picture, or the pointer stays null and the check
    // below fails.
    for (const MNStationeryDrawingItem *item : read.items()) {
        if (item->type() == MNStationeryDrawingItem::Text)
            text = item->text();
        else
            picture = dynamic_cast<const MNStationeryUserImageDrawingItem *>(item);
    }
    QCOMPARE(text, QStringLiteral("{guest_display_name}"));
    QVERIFY(picture && picture->image());
    QCOMPARE(picture->image()->toImage().pixel(10, 10), qRgb(10, 245, 5));

    const QString again = dir.filePath(QStringLiteral("again.mns"));
    QVERIFY(pane.saveDesignFile(again));
    QFile saved(again);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray written = saved.readAll();
    // The surrounding text fixes the place: straight after the element's name for the first value,
    // straight before hAlign for the last. The message is cut to 600 bytes because the file also
    // holds the whole picture.
    QVERIFY2(written.contains("<text_item " + firstWritten + " "), written.left(600).constData());
    QVERIFY2(written.contains(" " + lastWritten + " hAlign="), written.left(600).constData());
    QVERIFY2(written.contains("<future_block kind=\"later\"/>"), written.left(600).constData());
    // The plan holding the design keeps them too.
    const QByteArray plan = planFileText(other, MNViewSettings(), QStringLiteral("Tester"));
    QVERIFY(plan.contains("<text_item " + firstWritten + " "));
    QVERIFY(plan.contains(" " + lastWritten + " hAlign="));
}

// A plan's text in a file with the ending of a design must be turned away by its document type.
// The design in the pane stays untouched, because the file is judged before anything is replaced.
void TestStationeryPane::otherFileRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.mns"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<!DOCTYPE korvel>\n<root>\n <version value=\"23\"/>\n</root>\n");
    // Closed before it is opened for reading, so that the bytes have left the buffer and are in
    // the file.
    file.close();
    MNDocument doc;
    doc.stationeryDocument().addText(1, 1, QStringLiteral("kept"));
    MNStationeryViewImpl pane(nullptr, &doc);
    Messages messages;
    QVERIFY(!pane.openDesignFile(path));
    QCOMPARE(messages.texts,
             QStringList({ QStringLiteral("'%1' is not recognised as a stationery file.")
                                   .arg(path) }));
    QCOMPARE(doc.stationeryDocument().items().size(), 1);
}

// A design whose file the reader would refuse (more elements than a design
// is read with) is not saved: the pane says why and the file on disk stays
// as it was, and reads back.
void TestStationeryPane::saveNeverPassesWhatIsRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.mns"));
    MNDocument doc;
    MNStationeryDocument &d = doc.stationeryDocument();
    // Counts the elements from the text: each has one opening tag, so closing tags and
    // declarations are taken off the number of < signs. A document type, <root>, <a/> and </root>
    // have 4 signs, less 1 and less 1, which leaves the 2 elements.
    const auto elements = [&d] {
        const QByteArray text = stationeryFileText(d);
        return text.count('<') - text.count("</") - text.count("<!");
    };
    // Filled to the most elements a design is read with.
    const qsizetype without = elements();
    // A text item is one element in the file, so adding the difference fills the design exactly to
    // the limit. The comparison after the loop would fail if an item took more, or if the first
    // item brought along an element around it.
    for (qsizetype i = without; i < MNStationeryFile::MaxElements; ++i)
        d.addText(10, 10, QStringLiteral("T"));
    QCOMPARE(elements(), qsizetype(MNStationeryFile::MaxElements));
    MNStationeryViewImpl pane(nullptr, &doc);
    Messages messages;
    QVERIFY(pane.saveDesignFile(path));
    QCOMPARE(messages.texts, QStringList());
    // The bytes are read in a function called on the spot so that the file is closed again before
    // the next save. They are what the file must still hold after the refused one.
    const QByteArray atLimit = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // An unreadable file gives an empty array, which must not be taken for the contents to compare
    // with.
    QVERIFY(!atLimit.isEmpty());

    // One more item: refused before anything is written.
    d.addText(20, 20, QStringLiteral("One more"));
    // One element over the limit. The refusal must come before the file is opened for writing,
    // since opening it would already empty it.
    QVERIFY(!pane.saveDesignFile(path));
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts.constFirst().startsWith(
                     QStringLiteral("The stationery design is not saved to '%1'").arg(path))
                     && messages.texts.constFirst().contains(QStringLiteral("too many elements")),
             qPrintable(messages.texts.constFirst()));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == atLimit);
    }

    // Read back: the design saved at the limit, whole.
    MNStationeryFile file;
    // This is the other side of the same limit: a file with exactly the largest number is
    // accepted. If the writer and the reader counted differently, either this or the refusal above
    // would fail.
    QCOMPARE(loadStationeryFile(path, file), MNStationeryFileResult::Ok);
    MNDocument back;
    readStationeryDesign(file, back.stationeryDocument());
    // The design in memory still has the extra item that was refused, so the file has one fewer.
    QCOMPARE(back.stationeryDocument().items().size(), d.items().size() - 1);
}

namespace {

// A design file's start and end around the given block.
QByteArray designFile(const QByteArray &block, const QByteArray &docType = "<!DOCTYPE stationery>")
{
    // Gives a block the least that the reader expects around it: document type, root and version.
    // A row that is refused is then refused for its block, and the second argument lets a row
    // spoil the document type instead.
    return docType + "\n<root>\n <version value=\"4\"/>\n" + block + "</root>\n";
}

} // namespace

// A row either gives the bytes of a file or names a special kind of file, never both. The reason
// is the text after the first line of the message; an empty one means that the wording is the
// parser's own, and then the message need only name the text_item element.
void TestStationeryPane::hostileDesignFilesRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("reason");

    QTest::newRow("nested 100,000 deep")
            << designFile(QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000))
            << QString() << "Its elements are nested more than 32 deep, deeper than any "
                            "stationery design.";
    QByteArray texts;
    for (int i = 0; i < 200000; ++i)
        texts += "  <text_item xpos=\"1\" ypos=\"1\" text=\"t\"/>\n";
    // %L1 writes the number with the separators of the user's locale, so the expected text is
    // built in the same way and not typed with a comma.
    QTest::newRow("200,000 text items")
            << designFile(" <text_items>\n" + texts + " </text_items>\n") << QString()
            << QStringLiteral("The design has too many elements to be read: more than %L1.")
                       .arg(20000);
    // Nodes that are no elements fill the tree as much.
    const QString tooManyParts = QStringLiteral(
            "The file has too many parts to be read: more than %L1 elements, texts, comments "
            "and processing instructions.")
                                        .arg(20000);
    QTest::newRow("200,000 comments")
            << designFile(QByteArray("<!---->").repeated(200000)) << QString() << tooManyParts;
    QTest::newRow("200,000 processing instructions")
            << designFile(QByteArray("<?p?>").repeated(200000)) << QString() << tooManyParts;
    // A CDATA section and the ordinary text after it count separately, so 100,000 repeats give at
    // least 200,000 text nodes inside one element. The limit on elements would never notice them.
    QTest::newRow("200,000 texts")
            << designFile(" <text_items>" + QByteArray("<![CDATA[c]]>t&amp;").repeated(100000)
                          + "</text_items>\n")
            << QString() << tooManyParts;
    QTest::newRow("text of 3 MB")
            << designFile(" <text_items>\n  <text_item text=\"" + QByteArray(3 << 20, 'x')
                          + "\"/>\n </text_items>\n")
            << QString() << "";
    // The parser compares an element's attributes pairwise: counted first.
    QByteArray attributes = "  <text_item";
    // The names a0, a1 and so on are all different, because an attribute given twice would be an
    // error in XML and the file would be refused for that instead.
    for (int i = 0; i < 200000; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    const QByteArray manyAttributes = " <text_items>\n" + attributes + "/>\n </text_items>\n";
    QTest::newRow("200,000 attributes in one element")
            << designFile(manyAttributes) << QString()
            << QStringLiteral("The file has too many values to be read: more than %L1 "
                              "attributes in one <text_item> element.")
                       .arg(256);
    // In UTF-16 each character takes two bytes, so a count that looked for patterns in the raw
    // bytes would find nothing. The byte order mark tells the reader which encoding it is.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QTest::newRow("200,000 attributes in UTF-16")
            << QByteArray(utf16(QString::fromUtf8(designFile(manyAttributes))))
            << QString()
            << QStringLiteral("The file has too many values to be read: more than %L1 "
                              "attributes in one <text_item> element.")
                       .arg(256);
    QTest::newRow("entities declared")
            << designFile("", "<!DOCTYPE stationery [<!ENTITY a \"aaaaaaaaaa\">]>") << QString()
            << "Its document type declares entities, which no stationery design does.";
    // Reading /dev/zero never comes to an end and opening a pipe waits for somebody to write to
    // it, so both have to be recognised by the kind of file before they are read.
    QTest::newRow("a device") << QByteArray() << "/dev/zero" << "It is not a regular file.";
    QTest::newRow("a pipe") << QByteArray() << "fifo" << "It is not a regular file.";
    // One megabyte over the limit. The size is expected with one decimal, as 65.0, and the limit
    // as a whole number.
    QTest::newRow("65 MB") << QByteArray() << "large"
                           << QStringLiteral("The file is too large to be a stationery design: "
                                             "%L1 MB, at most %L2 MB.")
                                      .arg(65.0, 0, 'f', 1)
                                      .arg(64);
}

// Files no design can be are refused at once with the reason, and the design
// stays as it was.
void TestStationeryPane::hostileDesignFilesRefused()
{
    // Every row ends up with something at the same path, design.mns, so that the name never gives
    // a hint about what is wrong with the file.
    QFETCH(QByteArray, bytes);
    QFETCH(QString, device);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("design.mns"));
    if (device == QLatin1String("fifo")) {
        // Nobody writes to this pipe. If the pane opened it in the ordinary way the test would
        // hang here, so coming back at all is part of what is checked.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (device == QLatin1String("large")) {
        // The file begins as a valid design and is then stretched. Its start gives no cause for
        // refusal, so the size has to be what is objected to, and it has to be looked at before
        // reading.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(designFile(""));
        // Sparse: nothing is written to the disk.
        QVERIFY(file.resize(qint64(65) << 20));
    } else if (!device.isEmpty()) {
        // The link gives the device a name inside the temporary folder. The reader must therefore
        // judge what the link leads to and not the link itself.
        QVERIFY(QFile::link(device, path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    MNDocument doc;
    doc.stationeryDocument().addText(1, 1, QStringLiteral("kept"));
    MNStationeryViewImpl pane(nullptr, &doc);
    Messages messages;
    QVERIFY(!pane.openDesignFile(path));
    QCOMPARE(messages.texts.size(), 1);
    const QString start = QStringLiteral("Unable to read file '%1'.\n").arg(path);
    // The fixed first line names the file. It is checked apart from the reason, which begins right
    // after it.
    QVERIFY2(messages.texts.first().startsWith(start), qPrintable(messages.texts.first()));
    if (reason.isEmpty())
        QVERIFY(messages.texts.first().contains(QLatin1String("text_item")));
    else
        QCOMPARE(messages.texts.first().mid(start.size()), reason);
    // The item from before must still be there, so a refusal part of the way through a file may
    // not have emptied the design.
    QCOMPARE(doc.stationeryDocument().items().size(), 1);
}

// Pictures past the budget a plan's pictures have are shown as placeholders,
// said once, and written back unchanged.
void TestStationeryPane::picturesPastTheBudgetKeptAsPlaceholders()
{
    QTemporaryDir dir;
    MNDocument doc;
    MNStationeryViewImpl pane(nullptr, &doc);
    MNStationeryDocument &d = doc.stationeryDocument();
    // Three pictures in three colours, so that none can stand in for another. At 4 bytes a pixel
    // each needs 640,000 bytes once it is decoded.
    for (int i = 0; i < 3; ++i) {
        QImage image(400, 400, QImage::Format_ARGB32);
        image.fill(QColor(60 * i, 100, 200));
        auto *item = d.addUserImage(10 + 10 * i, 10);
        item->setImage(d.addImage(
                pixmapFromImage(image, QStringLiteral("p%1").arg(i), QStringLiteral("PNG"))));
    }
    const QString path = dir.filePath(QStringLiteral("pictures.mns"));
    QVERIFY(pane.saveDesignFile(path));

    // Room for one picture of 400 x 400.
    setPlanPictureBudget(1000000);
    MNDocument other;
    MNStationeryViewImpl otherPane(nullptr, &other);
    Messages messages;
    // The result is kept in a variable and checked only after the budget is back. A failing
    // QVERIFY leaves the function at once, and the small budget would then stay in force for the
    // tests that follow.
    const bool opened = otherPane.openDesignFile(path);
    setPlanPictureBudget(-1);
    QVERIFY(opened);
    // One picture of 640,000 bytes fits into the 1,000,000 allowed and a second would make
    // 1,280,000, so two are replaced. There is one message for both, with the count in it.
    QCOMPARE(messages.texts,
             QStringList { "2 picture(s) of this design could not be shown in full and appear "
                           "as placeholders; the design keeps them unchanged." });
    const MNStationeryDocument &read = other.stationeryDocument();
    // The placeholders take the places of their pictures in the pool, so the count stays at 3, and
    // the first picture is the one shown in its full size.
    QCOMPARE(read.imageCount(), 3);
    QCOMPARE(read.image(0)->size(), QSize(400, 400));

    const QString again = dir.filePath(QStringLiteral("again.mns"));
    QVERIFY(otherPane.saveDesignFile(again));
    QFile first(path);
    QFile second(again);
    QVERIFY(first.open(QIODevice::ReadOnly));
    QVERIFY(second.open(QIODevice::ReadOnly));
    // What is saved must be the original bytes of all three pictures, not the placeholders drawn
    // for two of them. Comparing the whole files shows that.
    QCOMPARE(second.readAll(), first.readAll());
}

// Each row sets the size of the stationery against a page set in the printer and lists the
// warnings expected, in order. Where the sheet's size has a name the mismatch is stated as a fact
// with both names; a size without one gets the more careful wording.
void TestStationeryPane::pageSizeWarnings_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QStringList>("messages");
    const QString setup =
            QStringLiteral("Use the Print window 'Setup' button to change the printer settings.");
    const QString orientation =
            QStringLiteral("The portrait/landscape orientation for the printer may not match "
                           "the orientation of the stationery.");
    QTest::newRow("A4 on A4") << 210.0 << 297.0 << int(QPageSize::A4) << false << QStringList();
    // The size is the same and only the orientation differs, so there is a warning about that and
    // none about the size.
    QTest::newRow("A4 on A4 landscape")
            << 210.0 << 297.0 << int(QPageSize::A4) << true << QStringList({ orientation, setup });
    QTest::newRow("A4 on Letter")
            << 210.0 << 297.0 << int(QPageSize::Letter) << false
            << QStringList({ QStringLiteral("The page size set for the printer does not match "
                                            "the size of the stationery."),
                             QStringLiteral("The expected page size is 'A4'."),
                             QStringLiteral("The printer page size is 'Letter'."), setup });
    // 100 x 150 mm isn't a page size with a name, so the warning can't say which page is expected
    // and leaves out the two lines with names.
    QTest::newRow("unnamed sizes")
            << 100.0 << 150.0 << int(QPageSize::B6) << false
            << QStringList({ QStringLiteral("The page size set for the printer may not match the "
                                            "size of the stationery."),
                             setup });
}

void TestStationeryPane::pageSizeWarnings()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(int, pageSize);
    QFETCH(bool, landscape);
    QFETCH(QStringList, messages);
    MNDocument doc;
    doc.stationeryDocument().setPageWidth(width);
    doc.stationeryDocument().setPageHeight(height);
    MNStationeryViewImpl pane(nullptr, &doc);
    QPrinter printer(QPrinter::ScreenResolution);
    // With the PDF format the printer object works on a machine that has no printer installed, and
    // it takes any page size without asking a device.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::PageSizeId(pageSize)));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QCOMPARE(pane.pageSizeWarnings(printer), messages);
}

// Prints 25 guest cards into a PDF and counts its pages. The count comes from the finished file,
// so pages that were planned but not written, or empty ones at the end, would show.
void TestStationeryPane::printsIntoPdf()
{
    QTemporaryDir dir;
    MNDocument doc;
    addGuests(doc, 25);
    MNStationeryDocument &d = doc.stationeryDocument();
    d.setFilter(4);
    // 105 x 59.4 mm, two across and five down, is exactly an A4 sheet of 210 x 297 mm: 10 cards a
    // page, so 25 guests need 3 pages.
    d.setItemWidth(105);
    d.setItemHeight(59.4);
    d.setItemsAcross(2);
    d.setItemsDown(5);
    d.addText(52.5, 29.7, QStringLiteral("{guest_display_name}"));
    doc.setStationeryTextsStale(true);
    MNStationeryViewImpl pane(nullptr, &doc);
    // The page count is asked for without the two optional results. It is compared before printing
    // so that a failure tells wrong counting from wrong printing.
    QCOMPARE(pane.pagesForScale(100, 100, 1.0, nullptr, nullptr), 3);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Full page puts the origin at the corner of the paper instead of inside the printer's
    // margins. The cards reach to the edge of the sheet, so otherwise they would be shifted.
    printer.setFullPage(true);
    const QString path = dir.filePath(QStringLiteral("cards.pdf"));
    printer.setOutputFileName(path);
    QVERIFY(pane.printPages(&printer));
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // A PDF marks each page with /Type /Page and its list of pages with /Type /Pages. The
    // character after the word is part of each pattern so that the list isn't counted, and the
    // three patterns cover the three ways in which the line may go on.
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "),
             3);
}

// One card gives the measure and thirty cards, on three pages, the case that matters. Both must
// stay under the same small number of images.
void TestStationeryPane::printedCardsShareTheirPictures_data()
{
    QTest::addColumn<int>("cards");
    QTest::newRow("1 card") << 1;
    QTest::newRow("30 cards") << 30;
}

// Every card shows the same guest picture and the same floor plan: the PDF
// holds each picture once however many cards there are.
void TestStationeryPane::printedCardsShareTheirPictures()
{
    QFETCH(int, cards);
    QTemporaryDir dir;
    MNDocument doc;
    addGuests(doc, cards);
    // The table gives the floor plan something to show, so the map on the cards is a real picture.
    MNPlanBuilder(doc).table(QStringLiteral("Top"), 8).at(500, 500).add();
    MNStationeryDocument &d = doc.stationeryDocument();
    d.setFilter(4);
    d.setItemWidth(105);
    d.setItemHeight(59.4);
    d.setItemsAcross(2);
    d.setItemsDown(5);
    d.addText(52.5, 20, QStringLiteral("{guest_display_name}"));
    d.addGuestImage(15, 30);
    d.addYouAreHere(80, 30);
    doc.setStationeryTextsStale(true);
    MNStationeryViewImpl pane(nullptr, &doc);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    const QString path = dir.filePath(QStringLiteral("cards.pdf"));
    printer.setOutputFileName(path);
    QVERIFY(pane.printPages(&printer));
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // Each picture and its transparency: four images.
    QVERIFY2(bytes.count("/Subtype /Image") <= 4,
             qPrintable(QString::number(bytes.count("/Subtype /Image"))));
    // The lower bound makes sure that both pictures are in the file at all: a card printed without
    // them would easily stay under the limit above.
    QVERIFY(bytes.count("/Subtype /Image") >= 2);
}

// A burst of changes in the preview boxes applies once, with the last value.
void TestStationeryPane::previewBoxesApplyOnce()
{
    MNDocument doc;
    addGuests(doc, 30);
    doc.stationeryDocument().setFilter(4);
    // Start position 2 has to exist for the box to accept it, so the sheet gets a second place.
    doc.stationeryDocument().setItemsDown(2);
    doc.setStationeryTextsStale(true);
    // The pane is held by a pointer because the test has to destroy it in the middle, while a
    // change is still waiting.
    auto pane = std::make_unique<MNStationeryViewImpl>(nullptr, &doc);
    auto *start = pane->findChild<QSpinBox *>(QStringLiteral("m_startItemSpinBox"));
    QVERIFY(start);
    start->setValue(2);
    // The box shows 2 already, but the design still has its old value: the change is applied after
    // a short delay, not at once.
    QCOMPARE(doc.stationeryDocument().startPosition(), 1);
    QTest::qWait(50);
    // More changes arrive after the first. What reaches the design in the end is the last value in
    // the box, so the 1 in between must leave no trace.
    start->setValue(1);
    start->setValue(2);
    QTRY_COMPARE(doc.stationeryDocument().startPosition(), 2);
    // A pane gone before its delay ends takes the delay with it.
    start->setValue(1);
    // The value 1 is still waiting when the pane goes. The wait afterwards gives a timer that
    // outlived it the time to fire, and the design must then still have 2.
    pane.reset();
    QTest::qWait(150);
    QCOMPARE(doc.stationeryDocument().startPosition(), 2);
}

// A pane that is hidden doesn't reload on a change; it remembers that it has to and does so when
// it is next shown. The test checks that the reminder is set, that showing clears it, and that a
// later showing leaves things alone.
void TestStationeryPane::pendingRefreshClearedAfterShowing()
{
    MNDocument doc;
    QWidget holder;
    // The pane is a child of the holder, which deletes it. Hiding the child while the holder stays
    // open is what happens to a pane when another page comes to the front.
    auto *pane = new MNStationeryViewImpl(&holder, &doc);
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    // Added to the design directly, so the pane has not been told about it and learns of it
    // through the refresh.
    auto *item = doc.stationeryDocument().addText(10, 10, QStringLiteral("Hello"));
    pane->hide();
    emit doc.eventRefresh();
    QVERIFY(pane->isRefreshPending());
    pane->show();
    QVERIFY(!pane->isRefreshPending());
    // Selected after the refresh is done. If the reminder were still set, the second showing would
    // load the design anew, and that is when a selection could get lost.
    pane->designLabel()->selectItem(item);
    pane->hide();
    pane->show();
    // A second showing without a change keeps the selection.
    QCOMPARE(pane->designLabel()->selectedItem(), item);
}

// In the main window: opening a design is one undo step, and so is a delete
// by either road.
void TestStationeryPane::undoSteps()
{
    QTemporaryDir dir;
    MNShellFixture shell;
    MNMainWinImpl *window = shell.window();
    MNDocument *doc = shell.document();
    MNStationeryViewImpl *pane = window->getTopPane()->getStationeryView();
    QAction *undo = window->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    QVERIFY(undo);

    // A second plan serves just to make a file. Writing the design from the window's own plan
    // would leave its pane with that name and state.
    MNDocument source;
    source.stationeryDocument().addText(5, 5, QStringLiteral("From the file"));
    const QString path = dir.filePath(QStringLiteral("design.mns"));
    QVERIFY(saveDesignOf(source, path));
    doc->stationeryDocument().addText(1, 1, QStringLiteral("Mine"));
    markPlanSaved(doc);
    QVERIFY(pane->openDesignFile(path));
    QCOMPARE(undo->text(), QStringLiteral("&Undo Open stationery design"));
    QCOMPARE(doc->stationeryDocument().items().first()->text(), QStringLiteral("From the file"));
    // Undo must bring back the whole design from before the opening: one item, with its old text,
    // and nothing left from the file.
    window->editUndo();
    QCOMPARE(doc->stationeryDocument().items().size(), 1);
    QCOMPARE(doc->stationeryDocument().items().first()->text(), QStringLiteral("Mine"));

    // The pane's delete button: one step.
    window->getTopPane()->setCurrentWidget(window->getTopPane()->getStationeryPane());
    // The item is looked up again. The Undo above put back the design, so a pointer kept from
    // before it might no longer belong to an item of the document.
    pane->designLabel()->selectItem(doc->stationeryDocument().items().first());
    auto *del = pane->findChild<QPushButton *>(QStringLiteral("m_delButton"));
    QVERIFY(del && del->isEnabled());
    del->click();
    QCOMPARE(undo->text(), QStringLiteral("&Undo Delete stationery item"));
    QVERIFY(doc->stationeryDocument().items().isEmpty());
    window->editUndo();
    QCOMPARE(doc->stationeryDocument().items().size(), 1);
    QCOMPARE(doc->stationeryDocument().items().first()->text(), QStringLiteral("Mine"));
    QAction *redo = window->findChild<QAction *>(QStringLiteral("m_editRedoAction"));
    QVERIFY(redo);
    // The step that was undone is offered again under its own name, so the label must have gone
    // over from Undo to Redo.
    QCOMPARE(redo->text(), QStringLiteral("&Redo Delete stationery item"));
}

// The control is the object name of a button or menu action, or the word drag. The test tells them
// apart by the text: names starting with m_edit are taken for actions of the Edit menu, and five
// of the buttons need a click on the canvas as well.
void TestStationeryPane::everyDesignChangeTakesItsStep_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("label");
    // The pane's buttons, pressed while another pane (the Guests list) has
    // the window's Edit menu.
    QTest::newRow("rotate clockwise button") << "m_rotateClockwiseButton" << "Rotate clockwise";
    QTest::newRow("rotate anti-clockwise button")
            << "m_rotateAntiClockwiseButton" << "Rotate anti-clockwise";
    QTest::newRow("move to back button") << "m_moveBackButton" << "Move to back";
    QTest::newRow("centre horizontally button")
            << "m_hCentreButton" << "Horizontally centre stationery item";
    QTest::newRow("centre vertically button")
            << "m_vCentreButton" << "Vertically centre stationery item";
    QTest::newRow("snap horizontally button")
            << "m_hSnapButton" << "Horizontally snap stationery item";
    QTest::newRow("snap vertically button") << "m_vSnapButton" << "Vertically snap stationery item";
    QTest::newRow("mirror button") << "m_mirrorButton" << "Mirror stationery item";
    QTest::newRow("delete button") << "m_delButton" << "Delete stationery item";
    // Insertions: the insert button, then a click on the canvas.
    QTest::newRow("text inserted") << "m_textButton" << "Add stationery text";
    QTest::newRow("picture inserted") << "m_userImageButton" << "Add stationery image";
    QTest::newRow("guest picture inserted")
            << "m_guestImageButton" << "Add stationery guest image";
    QTest::newRow("map inserted")
            << "m_youAreHereImageButton" << "Add stationery 'you are here' image";
    QTest::newRow("colour spot inserted") << "m_colourSpotButton" << "Add stationery colour spot";
    QTest::newRow("item dragged on the canvas") << "drag" << "Move stationery item";
    // The Edit menu, with the pane in charge of it.
    QTest::newRow("Edit > Rotate clockwise") << "m_editRotateClockwiseAction" << "Rotate clockwise";
    QTest::newRow("Edit > Move to Back") << "m_editMoveToBackAction" << "Move to back";
}

// Whichever control changes a design, the change is one step of its own,
// named for what it did, and its Undo gives back the design as it was, with
// the step before it offered again.
void TestStationeryPane::everyDesignChangeTakesItsStep()
{
    QFETCH(QString, control);
    QFETCH(QString, label);

    MNShellFixture shell;
    MNMainWinImpl *window = shell.window();
    MNDocument *doc = shell.document();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The task that shows the lists beside the top pane.
    window->findChild<QAction *>(QStringLiteral("m_assignSeatsTaskAction"))->trigger();
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getStationeryPane());
    MNStationeryViewImpl *pane = top->getStationeryView();
    MNStationeryLabel *canvas = pane->designLabel();
    // The canvas is given its size by the layout some time after the page comes to the front. The
    // clicks below are worked out from that size, so the test waits until it is a usable one.
    QTRY_VERIFY(canvas->isVisible() && canvas->width() > 100 && canvas->height() > 100);
    QAction *undo = window->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    QVERIFY(undo);

    // Two items, so that the order counts: the selected one in front.
    MNStationeryDocument &d = doc->stationeryDocument();
    d.setItemWidth(100);
    d.setItemHeight(50);
    // Neither item stands on a guide, on a centre line or at the other's mirror image, so each
    // command has something to change. With 4 guides on this card, for example, 33 mm goes to 40
    // and 13 mm to 10.
    d.addText(70, 35, QStringLiteral("Back"));
    d.addText(33, 13, QStringLiteral("Front"));
    // Set before the state is first noted down, so the guides are part of what each Undo must
    // return to and not part of the step being tested.
    pane->m_guidesSpinBox->setValue(4);
    // Positions are given in millimetres on the card and converted with the canvas's size at the
    // moment of the click, so they hold for whatever size the window has.
    const auto at = [canvas](double x, double y) {
        return canvas->mmToPixel(x, y, canvas->width(), canvas->height());
    };
    const bool editMenu = control.startsWith(QLatin1String("m_edit"));
    // The front item chosen on the canvas; for the pane's buttons the Guests
    // list then takes the Edit menu, whose commands leave the stationery alone.
    const auto choose = [&] {
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at(33, 13));
        QVERIFY(doc->stationeryDocument().selectedItem());
        QCOMPARE(doc->stationeryDocument().selectedItem()->text(), QStringLiteral("Front"));
        if (editMenu)
            return;
        // A click in the list makes the Guests view the active one. The disabled Rotate action
        // then confirms it: from here on the Edit menu isn't working on the stationery, but the
        // pane's own buttons must still record their steps.
        MNGuestsListView *guests = window->getLeftPane()->getGuestsView();
        QTest::mouseClick(guests->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(window->getActiveView(), static_cast<MNView *>(guests));
        QVERIFY(!window->findChild<QAction *>(QStringLiteral("m_editRotateClockwiseAction"))
                         ->isEnabled());
    };
    // These buttons only choose what to insert. The item appears, and the step is recorded, with
    // the click on the canvas that follows.
    static const QStringList inserts = { QStringLiteral("m_textButton"),
                                         QStringLiteral("m_userImageButton"),
                                         QStringLiteral("m_guestImageButton"),
                                         QStringLiteral("m_youAreHereImageButton"),
                                         QStringLiteral("m_colourSpotButton") };
    const auto act = [&] {
        if (editMenu) {
            QAction *action = window->findChild<QAction *>(control);
            QVERIFY(action && action->isEnabled());
            action->trigger();
        } else if (control == QLatin1String("drag")) {
            // A drag in several moves, from 33, 13 mm to 45, 20. It has to end up as one step and
            // not as one for each move.
            QTest::mousePress(canvas, Qt::LeftButton, {}, at(33, 13));
            QTest::mouseMove(canvas, at(40, 13));
            QTest::mouseMove(canvas, at(45, 20));
            QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(45, 20));
        } else {
            auto *button = pane->findChild<QPushButton *>(control);
            QVERIFY(button && button->isEnabled());
            button->click();
            if (inserts.contains(control))
                QTest::mouseClick(canvas, Qt::LeftButton, {}, at(85, 42));
        }
    };
    // Describes the design as text: kind, text, position and turn of each item, in drawing order.
    // The order is what shows Move to back, and with text a failed comparison can be read.
    const auto state = [doc] {
        QStringList items;
        for (const MNStationeryDrawingItem *item : doc->stationeryDocument().items())
            items << QStringLiteral("%1 '%2' at %3,%4 turned %5")
                             .arg(item->type())
                             .arg(item->text())
                             .arg(item->x())
                             .arg(item->y())
                             .arg(item->rotation());
        return items.join(QLatin1String(" | "));
    };

    // Twice: the second time on the items the Undo put back.
    const QString before = state();
    const QString stepBefore = undo->text();
    // One Undo could work by luck with items that were never replaced. On the second round the
    // item is chosen again from the design that was put back, and the same command must act on
    // that one.
    for (int round = 0; round < 2; ++round) {
        choose();
        act();
        // A failing QVERIFY inside a lambda leaves just the lambda. Without this line the test
        // would go on with an item that wasn't selected or a button that wasn't pressed, and
        // report errors that only follow from the first.
        if (QTest::currentTestFailed())
            return;
        // The design must really have changed. A command that did nothing would otherwise pass the
        // comparison after the Undo.
        QVERIFY2(state() != before, qPrintable(before));
        QCOMPARE(undo->text(), QStringLiteral("&Undo %1").arg(label));

        QVERIFY(undo->isEnabled());
        undo->trigger();
        // Position, turn and order must all be back, which is more than the selected item alone: a
        // delete or a Move to back also affects where the others stand.
        QCOMPARE(state(), before);
        // (After the second, the history still holds the first, undone step.)
        if (round == 0)
            QCOMPARE(undo->text(), stepBefore);
    }
}

// Each row changes the guests in one way and lists the first names on the cards then expected, in
// the order of the pages.
void TestStationeryPane::exportFollowsChangesMadeOutOfSight_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("cards");
    QTest::newRow("guest deleted") << "delete" << QStringList{ "Ann", "Cy" };
    QTest::newRow("guest added") << "add" << QStringList{ "Ann", "Bob", "Cy", "Dee" };
    QTest::newRow("guest renamed") << "rename" << QStringList{ "Ann", "Bert", "Cy" };
}

// The Stationery page was shown once, then another page put in front; the
// plan changed meanwhile. File > Export > stationery writes the cards of the
// plan as it is now: one page a card, none for a deleted guest.
void TestStationeryPane::exportFollowsChangesMadeOutOfSight()
{
    QFETCH(QString, change);
    QFETCH(QStringList, cards);

    QTemporaryDir dir;
    MNShellFixture shell;
    MNMainWinImpl *window = shell.window();
    MNDocument *doc = shell.document();
    MNPlanBuilder plan(*doc);
    plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).add();
    // This guest is kept for the rows that delete or rename him. He is the middle one of three, so
    // a page left over or missing would also move the last card.
    MNGuest *bob = plan.guest(QStringLiteral("Bob"), QStringLiteral("Lee")).add();
    plan.guest(QStringLiteral("Cy"), QStringLiteral("Lee")).add();
    doc->stationeryDocument().addText(105, 148, QStringLiteral("Card of {guest_first_name}"));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The task that shows the lists beside the top pane.
    window->findChild<QAction *>(QStringLiteral("m_assignSeatsTaskAction"))->trigger();
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getStationeryPane());
    MNStationeryViewImpl *pane = top->getStationeryView();
    QTRY_VERIFY(pane->isVisible());
    auto *of = pane->findChild<QSpinBox *>(QStringLiteral("m_displayForSpinBox"));
    // With one card a sheet the three guests make three pages. The pane now holds numbers and
    // texts from this showing, which is just what must not be reused later.
    QCOMPARE(of->maximum(), 3);
    top->setCurrentPage(top->getFloorPlanPane());
    QTRY_VERIFY(!pane->isVisible());

    if (change == QLatin1String("delete")) {
        MNGuestsListView *guests = window->getLeftPane()->getGuestsView();
        guests->selectObjects({ bob }, {}, {}, true);
        // Delete acts on the view that is active. The guest is selected in the list first, and
        // then the list is made the active one.
        window->setActiveView(guests);
        QAction *remove = window->findChild<QAction *>(QStringLiteral("m_editDeleteAction"));
        QVERIFY(remove && remove->isEnabled());
        // "Delete 1 guest(s)?" answered Yes.
        setConfigurableWarningTestHook([](MNConfigurableWarningDlgImpl &) { return 0; });
        remove->trigger();
        QCOMPARE(doc->guestCount(), 2);
    } else if (change == QLatin1String("add")) {
        plan.guest(QStringLiteral("Dee"), QStringLiteral("Lee")).add();
    } else {
        doc->setGuestsProperty({ bob }, MNGuestProperty::FirstNameId, QStringLiteral("Bert"));
    }
    // The pane must still be hidden after the change, otherwise a refresh on being shown could
    // have brought it up to date and the export would have nothing left to prove.
    QVERIFY(!pane->isVisible());

    const QString path = dir.filePath(QStringLiteral("cards.pdf"));
    // Stands in for the file dialog and returns the path as if it had been chosen.
    MNMainWinImpl::setExportFileDialogRunner(
            [path](QWidget *, const QString &, const QString &, const QString &, QString *) {
                return path;
            });
    // Both dialogs are modal, so trigger doesn't return until they are closed. What is to be done
    // in them is therefore arranged beforehand, in the order in which they appear: first the
    // choice of what to export, then the options for the PDF.
    onModalDialog<MNExportChoiceDlgImpl>(this, [](MNExportChoiceDlgImpl *dialog) {
        dialog->findChild<QRadioButton *>(QStringLiteral("m_stationeryButton"))->setChecked(true);
        dialog->accept();
    });
    onModalDialog<MNExportPDFDlgImpl>(this, [](MNExportPDFDlgImpl *dialog) { dialog->accept(); });
    window->findChild<QAction *>(QStringLiteral("m_fileExportAction"))->trigger();
    // The runner is global to the program and is taken away again, so that a later test doesn't
    // export to a path in a folder that is gone.
    MNMainWinImpl::setExportFileDialogRunner({});

    QCOMPARE(pdfPageCount(path), int(cards.size()));
    QStringList written;
    // simplified takes out the line breaks and doubled spaces that reading text from a PDF can
    // bring in, so just the words are compared.
    for (int page = 1; page <= cards.size(); ++page)
        written << pdfText(path, page).simplified();
    QStringList expected;
    for (const QString &first : std::as_const(cards))
        expected << QStringLiteral("Card of %1").arg(first);
    QCOMPARE(written, expected);
}

void TestStationeryPane::pictureListFollowsThePoolAfterAWrite_data()
{
    QTest::addColumn<QString>("write");
    QTest::newRow("File > Save") << "save";
    QTest::newRow("automatic backup") << "backup";
}

// A plan write drops the pictures no item shows. The picture list of the
// selected item then offers the pictures the design still holds, and each
// entry gives the item the picture it names.
void TestStationeryPane::pictureListFollowsThePoolAfterAWrite()
{
    QFETCH(QString, write);

    QTemporaryDir dir;
    MNShellFixture shell;
    MNMainWinImpl *window = shell.window();
    MNDocument *doc = shell.document();
    MNPlanBuilder(*doc).guest(QStringLiteral("Ann"), QStringLiteral("Lee")).add();
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getStationeryPane());
    MNStationeryViewImpl *pane = top->getStationeryView();
    MNStationeryDocument &d = doc->stationeryDocument();
    const auto solid = [](Qt::GlobalColor colour, const QString &name) {
        QPixmap pixels(4, 4);
        pixels.fill(colour);
        return MNPixmap(pixels, name, QStringLiteral("PNG"));
    };
    // This picture is in the pool but on no item yet. It is there to be chosen from the list.
    d.addImage(solid(Qt::red, QStringLiteral("apple")));
    MNPixmap *banana = d.addImage(solid(Qt::yellow, QStringLiteral("banana")));
    MNPixmap *cherry = d.addImage(solid(Qt::darkRed, QStringLiteral("cherry")));
    auto *x = new MNStationeryUserImageDrawingItem(20, 20, 0, banana, 10, 10, true);
    auto *y = new MNStationeryUserImageDrawingItem(60, 20, 0, cherry, 10, 10, true);
    d.appendItem(x);
    d.appendItem(y);

    auto *list = pane->propertiesWidget()->imagePanel()->findChild<QComboBox *>(
            QStringLiteral("m_chooseImageCombo"));
    QVERIFY(list);
    // Reads the names in the list from entry 1 on, because entry 0 is not one of the pictures.
    const auto entries = [list] {
        QStringList names;
        for (int i = 1; i < list->count(); ++i)
            names << list->itemText(i);
        return names;
    };
    const auto choose = [list](const QString &name) {
        const int index = list->findText(name);
        // Must be above 0: -1 means that the name isn't in the list, and 0 is the entry that names
        // no picture.
        QVERIFY2(index > 0, qPrintable(name));
        list->setCurrentIndex(index);
    };
    pane->designLabel()->selectItem(x);
    QCOMPARE(entries(), QStringList({ "apple", "banana", "cherry" }));
    QCOMPARE(list->currentText(), QStringLiteral("banana"));
    // From here on the item shows apple and no item shows banana any more. Banana is in the middle
    // of the pool, so dropping it moves cherry up by one, and a list that still counted the old
    // way would give the wrong picture.
    choose(QStringLiteral("apple"));
    QCOMPARE(x->image()->name(), QStringLiteral("apple"));

    if (write == QLatin1String("save")) {
        // With a path set, Save writes straight away and doesn't ask for a file name.
        doc->setPath(dir.filePath(QStringLiteral("party.mn")));
        markPlanChanged(doc);
        window->findChild<QAction *>(QStringLiteral("m_fileSaveAction"))->trigger();
        QVERIFY(QFileInfo::exists(doc->path()));
    } else {
        // The backup is called directly instead of waiting for its timer. The plan is first
        // reported as modified, since a backup is for a plan that has changes.
        emit doc->eventModified();
        window->autoSave();
    }
    // A write that failed would show a message. The pool might then be unchanged for that reason,
    // so it is ruled out before the pool is looked at.
    QVERIFY2(shell.messages().texts().isEmpty(),
             qPrintable(shell.messages().texts().join(QLatin1Char('\n'))));
    QStringList pool;
    for (const MNPixmap *picture : d.images())
        pool << picture->name();
    // The write has taken banana out of the pool. The list must now follow, although nobody
    // touched the panel and the same item is still selected.
    QCOMPARE(pool, QStringList({ "apple", "cherry" }));

    QCOMPARE(entries(), QStringList({ "apple", "cherry" }));
    QCOMPARE(list->currentText(), QStringLiteral("apple"));
    // Both remaining entries are tried, ending with the one the item had. Each must give exactly
    // the picture it names: a list one place out would hand over the neighbour, or nothing.
    for (const QString &name : { QStringLiteral("cherry"), QStringLiteral("apple") }) {
        choose(name);
        QCOMPARE(x->image()->name(), name);
        QCOMPARE(list->currentText(), name);
    }
    // The other item still has its picture, so choosing went to the selected item and the clean-up
    // kept what was in use.
    QCOMPARE(y->image()->name(), QStringLiteral("cherry"));
}

// Undo and Redo of an opened design bring its options back and the bar
// shows them: every control mirrors the design the step restored.
void TestStationeryPane::undoAndRedoReloadTheBar()
{
    QTemporaryDir dir;
    MNShellFixture shell;
    MNMainWinImpl *window = shell.window();
    MNDocument *doc = shell.document();
    MNStationeryViewImpl *pane = window->getTopPane()->getStationeryView();
    MNStationeryViewFilterImpl *bar = window->getTopPane()->getStationeryFilter();
    QAction *undo = window->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    QAction *redo = window->findChild<QAction *>(QStringLiteral("m_editRedoAction"));
    auto *per = bar->findChild<QComboBox *>(QStringLiteral("m_perComboBox"));
    auto *filter = bar->findChild<QComboBox *>(QStringLiteral("m_filterComboBox"));
    auto *sort = bar->findChild<QComboBox *>(QStringLiteral("m_sortByComboBox"));
    auto *fold = bar->findChild<QComboBox *>(QStringLiteral("m_foldComboBox"));
    auto *thickness = bar->findChild<QSpinBox *>(QStringLiteral("m_thicknessSpinBox"));
    // The two colour buttons show their colour as their background. It is read from the palette
    // further down, so a plain QWidget pointer is enough.
    auto *border = bar->findChild<QWidget *>(QStringLiteral("m_borderColourButton"));
    auto *background = bar->findChild<QWidget *>(QStringLiteral("m_backgroundColourButton"));
    auto *guides = pane->findChild<QSpinBox *>(QStringLiteral("m_guidesSpinBox"));
    auto *cut = pane->findChild<QCheckBox *>(QStringLiteral("m_cutCheckBox"));
    QVERIFY(undo && redo && per && filter && sort && fold && thickness && border && background
            && guides && cut);

    // What the bar and the pane's two boxes show at one moment. The same type also takes the
    // values held by the design, so the controls and the design can be set against each other.
    struct Shown
    {
        int per, filter, sort, fold, thickness, guides;
        bool cut;
        QColor border, background;
        bool operator==(const Shown &o) const
        {
            return per == o.per && filter == o.filter && sort == o.sort && fold == o.fold
                    && thickness == o.thickness && guides == o.guides && cut == o.cut
                    && border == o.border && background == o.background;
        }
    };
    const auto shown = [&] {
        return Shown{ per->currentIndex(), filter->currentIndex(), sort->currentIndex(),
                      fold->currentIndex(), thickness->value(), guides->value(),
                      cut->isChecked(), border->palette().color(border->backgroundRole()),
                      background->palette().color(background->backgroundRole()) };
    };
    // Turned into text before comparing, so that a failure prints both sets of values and shows
    // which one is off.
    const auto text = [](const Shown &s) {
        return QStringLiteral("per %1 for %2 sort %3 fold %4 border %5 %6 guides %7 cut %8 "
                              "background %9")
                .arg(s.per).arg(s.filter).arg(s.sort).arg(s.fold).arg(s.thickness)
                .arg(s.border.name()).arg(s.guides).arg(s.cut).arg(s.background.name());
    };

    // A design whose every option differs from a new plan's.
    MNDocument source;
    // Everything set here must differ from a new plan's value. An option that had the same value
    // before and after would not show whether Undo restored it.
    MNStationeryDocument &design = source.stationeryDocument();
    design.addText(5, 5, QStringLiteral("{table_name}"));
    design.setItemPer(2);
    design.setSortBy(1);
    design.setFolds(true, false);
    design.setBorderThickness(3);
    design.setBorderColour(QColor(200, 0, 0));
    design.setBackgroundColour(QColor(255, 255, 200));
    design.setGuides(4);
    design.setCutMarks(true);
    const QString path = dir.filePath(QStringLiteral("design.mns"));
    QVERIFY(saveDesignOf(source, path));

    const Shown before = shown();
    QVERIFY(pane->openDesignFile(path));
    // The file was opened by calling the pane directly, so the bar, which is a separate widget, is
    // loaded by the test. After the Undo and Redo below it must follow without such help.
    bar->loadFromDesign(doc->stationeryDocument());
    const Shown opened = shown();
    // The filter is the one option the source left alone, so it is expected as it was. Fold 1
    // stands for the horizontal fold, and the colours are 200,0,0 and 255,255,200 in hexadecimal.
    QCOMPARE(text(opened),
             QStringLiteral("per 2 for %1 sort 1 fold 1 border 3 #c80000 guides 4 cut 1 "
                            "background #ffffc8")
                     .arg(before.filter));
    QVERIFY(!(opened == before));

    // What the design holds, as the bar should show it.
    const auto ofDesign = [&] {
        const MNStationeryDocument &d = doc->stationeryDocument();
        // Translates the design's values into what the controls show. The filter needs its place
        // in the list, and the two fold settings become one entry: 1 for horizontal, 2 for
        // vertical, 0 for none.
        return Shown{ d.itemPer(), MNGuest::filterToIndex(d.filter()), d.sortBy(),
                      d.hFold() ? 1 : d.vFold() ? 2 : 0, d.borderThickness(), d.guides(),
                      d.cutMarks(), d.borderColour(), d.backgroundColour() };
    };
    // A step brings back the design's options, its filter and sort order
    // with them: the plan keeps them all.
    const Shown undone = before;

    QVERIFY(undo->isEnabled());
    undo->trigger();
    // The design is compared first and the bar second, so a failure tells whether the step
    // restored too little or the bar just didn't reload.
    QCOMPARE(text(ofDesign()), text(undone));
    QCOMPARE(text(shown()), text(undone));
    QVERIFY(redo->isEnabled());
    redo->trigger();
    QCOMPARE(text(ofDesign()), text(opened));
    QCOMPARE(text(shown()), text(opened));
    // A second Undo, after a Redo, shows that the snapshots aren't used up or changed by being
    // restored once.
    undo->trigger();
    QCOMPARE(text(shown()), text(undone));
}

// A snapshot holds the pictures its items show, in the order they are first
// shown: after an Undo the picture pool has none that no item shows.
void TestStationeryPane::undoKeepsOnlyThePicturesShown()
{
    MNShellFixture shell;
    MNMainWinImpl *window = shell.window();
    MNDocument *doc = shell.document();
    MNStationeryViewImpl *pane = window->getTopPane()->getStationeryView();
    window->getTopPane()->setCurrentWidget(window->getTopPane()->getStationeryPane());
    MNStationeryDocument &d = doc->stationeryDocument();
    const auto solid = [](Qt::GlobalColor colour, const QString &name) {
        QPixmap pixels(4, 4);
        pixels.fill(colour);
        return MNPixmap(pixels, name, QStringLiteral("PNG"));
    };
    // Red is put in first and no item ever shows it, so it must be missing after the Undo. The
    // other two are in the pool as blue, green, but the items show green first.
    d.addImage(solid(Qt::red, QStringLiteral("red")));
    MNPixmap *blue = d.addImage(solid(Qt::blue, QStringLiteral("blue")));
    MNPixmap *green = d.addImage(solid(Qt::green, QStringLiteral("green")));
    d.appendItem(new MNStationeryUserImageDrawingItem(10, 10, 0, green, 10, 10, true));
    d.appendItem(new MNStationeryUserImageDrawingItem(30, 10, 0, blue, 10, 10, true));
    d.appendItem(new MNStationeryUserImageDrawingItem(50, 10, 0, green, 10, 10, true));
    // This is the item to delete. It has no picture, so the delete itself changes nothing about
    // which pictures are in use.
    MNStationeryDrawingItem *text = d.addText(20, 30, QStringLiteral("Hello"));
    QCOMPARE(d.imageCount(), 3);
    markPlanSaved(doc);

    pane->designLabel()->selectItem(text);
    auto *del = pane->findChild<QPushButton *>(QStringLiteral("m_delButton"));
    QVERIFY(del && del->isEnabled());
    del->click();
    QCOMPARE(d.items().size(), 3);
    window->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->trigger();

    const MNStationeryDocument &back = doc->stationeryDocument();
    QCOMPARE(back.items().size(), 4);
    QStringList pool;
    for (const MNPixmap *picture : back.images())
        pool << picture->name();
    // Green comes before blue, the other way round from the pool at the start, because the order
    // is now that of the items. The second item with green adds no second copy.
    QCOMPARE(pool, (QStringList { QStringLiteral("green"), QStringLiteral("blue") }));
    // With the pool in a new order, an item that kept an old number would show another picture.
    // The names must be green, blue, green as before.
    QStringList shown;
    for (const MNStationeryDrawingItem *item : back.items()) {
        if (item->type() == MNStationeryDrawingItem::UserImage)
            shown << static_cast<const MNStationeryUserImageDrawingItem *>(item)->image()->name();
    }
    QCOMPARE(shown, (QStringList { QStringLiteral("green"), QStringLiteral("blue"),
                                   QStringLiteral("green") }));
}

// File > New keeps the design's sheet and options and empties its items; the
// bar, the guides and cut-marks boxes show what the design holds, and
// snapping goes to the guides drawn.
void TestStationeryPane::newPlanKeepsTheSheetTheBarShows()
{
    MNShellFixture shell;
    MNMainWinImpl *window = shell.window();
    MNDocument *doc = shell.document();
    MNStationeryViewImpl *pane = window->getTopPane()->getStationeryView();
    MNStationeryViewFilterImpl *bar = window->getTopPane()->getStationeryFilter();
    QVERIFY(pane->openDesignFile(QStringLiteral(MN_SAMPLES_DIR "/Place cards.mns")));
    bar->loadFromDesign(doc->stationeryDocument());
    auto *guides = pane->findChild<QSpinBox *>(QStringLiteral("m_guidesSpinBox"));
    auto *cut = pane->findChild<QCheckBox *>(QStringLiteral("m_cutCheckBox"));
    auto *per = bar->findChild<QComboBox *>(QStringLiteral("m_perComboBox"));
    auto *fold = bar->findChild<QComboBox *>(QStringLiteral("m_foldComboBox"));
    auto *thickness = bar->findChild<QSpinBox *>(QStringLiteral("m_thicknessSpinBox"));
    QVERIFY(guides && cut && per && fold && thickness);
    // Changed through the controls and not on the design, so the values differ from the sample's
    // file and come by the same road as a user's.
    guides->setValue(3);
    thickness->setValue(4);
    QCOMPARE(doc->stationeryDocument().guides(), 3);
    MNPlanBuilder(*doc).guest(QStringLiteral("Ann"), QStringLiteral("Smith")).add();
    // The plan counts as changed, so File > New asks whether to save it. The answer was not given
    // yet and is arranged just below, before the command is triggered.
    markPlanChanged(doc);

    shell.messages().answerWith(QStringLiteral("Don't save"));
    window->findChild<QAction *>(QStringLiteral("m_fileNewAction"))->trigger();
    // Shows that New really did empty the plan. If it had been cancelled, the sheet would have
    // been kept for the wrong reason.
    QCOMPARE(doc->guestCount(), 0);

    const MNStationeryDocument &d = doc->stationeryDocument();
    QVERIFY(d.items().isEmpty());
    QCOMPARE(d.layout().name, QStringLiteral("Place cards"));
    QCOMPARE(d.guides(), 3);
    QCOMPARE(d.borderThickness(), 4);
    QVERIFY(d.cutMarks());
    // Each control is compared with the design, and not with the numbers above, because the rule
    // is that the two agree whatever the design holds.
    QCOMPARE(guides->value(), d.guides());
    QCOMPARE(cut->isChecked(), d.cutMarks());
    QCOMPARE(per->currentIndex(), d.itemPer());
    QCOMPARE(fold->currentIndex(), d.hFold() ? 1 : d.vFold() ? 2 : 0);
    QCOMPARE(thickness->value(), d.borderThickness());

    // 100 mm across, 3 guides: at 25, 50 and 75 mm.
    MNStationeryDrawingItem *item =
            doc->stationeryDocument().addText(40, 30, QStringLiteral("{guest_display_name}"));
    // The item starts at 40 mm, 10 from the guide at 50 and 15 from the one at 25, so it goes to
    // 50. Snapping by another number of guides than the design has would give a different place.
    pane->designLabel()->selectItem(item);
    auto *snap = pane->findChild<QPushButton *>(QStringLiteral("m_hSnapButton"));
    QVERIFY(snap && snap->isEnabled());
    snap->click();
    QCOMPARE(item->x(), 50.0);
}

// Each row presses one button and gives the item's full position afterwards, so the coordinate
// that the button should leave alone is checked as well.
void TestStationeryPane::snapAndCentreButtonsOnAWideCard_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QPointF>("position");
    // A 100 x 40 mm card, 4 guides, the item at (33, 13): snapping against
    // the other side would give 32 and 20.
    QTest::newRow("snap horizontally") << "m_hSnapButton" << QPointF(40, 13);
    QTest::newRow("snap vertically") << "m_vSnapButton" << QPointF(33, 16);
    QTest::newRow("centre horizontally") << "m_hCentreButton" << QPointF(50, 13);
    QTest::newRow("centre vertically") << "m_vCentreButton" << QPointF(33, 20);
}

// The pane's buttons measure across against the card's width and down
// against its height.
void TestStationeryPane::snapAndCentreButtonsOnAWideCard()
{
    QFETCH(QString, button);
    QFETCH(QPointF, position);

    MNDocument doc;
    MNStationeryDocument &d = doc.stationeryDocument();
    d.setItemWidth(100);
    d.setItemHeight(40);
    MNStationeryDrawingItem *item = d.addText(33, 13, QStringLiteral("Name"));
    MNStationeryViewImpl pane(nullptr, &doc);
    // Four guides cut a side into five parts. Across they stand at 20, 40, 60 and 80 mm, so 33
    // goes to 40; down at 8, 16, 24 and 32 mm, so 13 goes to 16.
    pane.findChild<QSpinBox *>(QStringLiteral("m_guidesSpinBox"))->setValue(4);
    pane.designLabel()->selectItem(item);
    auto *push = pane.findChild<QPushButton *>(button);
    QVERIFY(push);
    push->click();
    QCOMPARE(QPointF(item->x(), item->y()), position);
}

// A 100 x 50 mm card on a 400 x 400 canvas: 4 pixels a millimetre, the card
// from row 100 to 300.
void TestStationeryPane::canvasInsertsSelectsAndMoves()
{
    MNDocument doc;
    MNStationeryDocument &d = doc.stationeryDocument();
    d.setItemWidth(100);
    d.setItemHeight(50);
    MNStationeryLabel label;
    label.setDocument(&doc, MNStationeryLabel::DesignMode);
    label.setFixedSize(400, 400);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    // The spies count signals. They show that the canvas reports an insertion once, and a whole
    // drag as one change.
    QSignalSpy inserted(&label, &MNStationeryLabel::finishedInsert);
    QSignalSpy modified(&label, &MNStationeryLabel::modified);

    label.setInsertMode(MNStationeryLabel::InsertGuestImage);
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(200, 200));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(d.items().size(), 1);
    MNStationeryDrawingItem *item = d.items().first();
    // Pixel (200, 200) is 200 / 4 = 50 mm across. Down, the 100 rows above the card come off
    // first: (200 - 100) / 4 = 25 mm.
    QCOMPARE(QPointF(item->x(), item->y()), QPointF(50, 25));
    QVERIFY(item->isSelected());
    // In insert mode the next press would place another item, so the mode is ended before the
    // drag.
    label.setInsertMode(MNStationeryLabel::InsertNone);

    // A drag over the card moves the item by the pointer's travel.
    modified.clear();
    // The pointer travels 40 pixels across and 8 down in two moves, which is 10 and 2 mm: the item
    // goes from 50, 25 to 60, 27.
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseMove(&label, QPoint(220, 200));
    QTest::mouseMove(&label, QPoint(240, 208));
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(240, 208));
    QCOMPARE(QPointF(item->x(), item->y()), QPointF(60, 27));
    // Two moves but one report, so a drag becomes a single change for whoever listens.
    QCOMPARE(modified.count(), 1);

    // A click on an empty spot drops the selection; an empty text goes
    // when it loses it.
    label.setInsertMode(MNStationeryLabel::InsertText);
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(40, 120));
    QCOMPARE(d.items().size(), 2);
    label.setInsertMode(MNStationeryLabel::InsertNone);
    // Pixel (380, 280) is at 95, 45 mm, still on the card but clear of both items. The text
    // inserted before has no letters and is removed when it is let go, which leaves the one
    // picture item.
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(380, 280));
    QCOMPARE(d.items().size(), 1);
    QVERIFY(!d.selectedItem());
}

// Loads the bar from a design that belongs to no plan and checks that its controls follow. Setting
// a control by program sends the same signals as a user does, so loading must hold them back or it
// would write the loaded values into the plan.
void TestStationeryPane::filterBarLoadsWithoutTellingThePane()
{
    MNDocument doc;
    addGuests(doc, 3);
    markPlanSaved(&doc);
    MNStationeryViewImpl pane(nullptr, &doc);
    MNStationeryViewFilterImpl bar(nullptr, &pane);
    MNStationeryDocument design;
    design.setItemPer(1);
    design.setFilter(2);
    // Both folds are set, though the bar has one list for them. It then shows the horizontal one.
    design.setFolds(true, true);
    design.setBorderThickness(7);
    design.setGuides(3);
    bar.loadFromDesign(design);
    QCOMPARE(bar.findChild<QComboBox *>(QStringLiteral("m_perComboBox"))->currentIndex(), 1);
    QCOMPARE(bar.findChild<QComboBox *>(QStringLiteral("m_filterComboBox"))->currentText(),
             QStringLiteral("RSVP accepted"));
    QCOMPARE(bar.findChild<QComboBox *>(QStringLiteral("m_foldComboBox"))->currentText(),
             QStringLiteral("Horizontal"));
    QCOMPARE(bar.findChild<QSpinBox *>(QStringLiteral("m_thicknessSpinBox"))->value(), 7);
    // The guides box belongs to the pane and not to the bar, yet loading the bar fills it too. The
    // design of the plan must keep its 0 all the same, which is checked below.
    QCOMPARE(pane.m_guidesSpinBox->value(), 3);
    // Per group the order is the groups' own.
    QVERIFY(!bar.findChild<QComboBox *>(QStringLiteral("m_sortByComboBox"))->isEnabled());
    // The plan's own design was not touched, nor the plan marked.
    QCOMPARE(doc.stationeryDocument().borderThickness(), 0);
    QCOMPARE(doc.stationeryDocument().guides(), 0);
    QVERIFY(!doc.needsSaving());
    // Without a layout dialog the layout button is off.
    QVERIFY(!bar.pageLayoutButton()->isEnabled());
}

// Switches the kind of card under texts that use fields of guests and groups. Cards per table can
// fill in neither, so there is one message for each kind of field, in a fixed order.
void TestStationeryPane::itemPerWarnsOfFieldsItCannotFill()
{
    MNDocument doc;
    MNStationeryViewImpl pane(nullptr, &doc);
    doc.stationeryDocument().addText(1, 1, QStringLiteral("Dear {guest_first_name}"));
    doc.stationeryDocument().addText(1, 9, QStringLiteral("{group_name}"));
    Messages messages;
    pane.perGuestOrGroupChanged(2);
    QCOMPARE(messages.texts,
             QStringList({ QStringLiteral("Cannot substitute for {guest_...} when Item per=Table."),
                           QStringLiteral("Cannot substitute for {group_...} when Item "
                                          "per=Table.") }));
    // The messages are a warning and not a refusal: the new kind is set in any case.
    QCOMPARE(doc.stationeryDocument().itemPer(), 2);
    messages.texts.clear();
    // Back to cards per guest, for whom both fields can be filled in, so nothing is said.
    pane.perGuestOrGroupChanged(0);
    QVERIFY(messages.texts.isEmpty());
}

namespace {

// A 40 x 30 mm user image showing an 800 x 400 pixel picture, a text item and
// a you-are-here map on a 100 x 50 mm card.
struct PanelDesign
{
    // These pointers lead to items that belong to the document. They are handed out so that the
    // tests can select and check the items without searching for them.
    MNStationeryUserImageDrawingItem *image = nullptr;
    MNStationeryTextDrawingItem *text = nullptr;
    MNStationeryYouAreHereImageDrawingItem *map = nullptr;
};

PanelDesign addPanelDesign(MNDocument &doc)
{
    MNStationeryDocument &d = doc.stationeryDocument();
    d.setItemWidth(100);
    d.setItemHeight(50);
    // The picture is twice as wide as it is high, while the item below is 40 x 30 mm. The
    // difference is on purpose: when the aspect lock comes into play, a height that follows the
    // picture can be told from one that keeps the item's own shape.
    QPixmap wide(800, 400);
    wide.fill(Qt::blue);
    PanelDesign design;
    MNPixmap *picture = d.addImage(MNPixmap(wide, QStringLiteral("wide"), QString()));
    design.image = new MNStationeryUserImageDrawingItem(20, 20, 0, picture, 40, 30, true);
    // The text is centred on 50, 40 mm. The tests that check where it can be hit count from that
    // point.
    design.text = new MNStationeryTextDrawingItem(50, 40, 0, Qt::black, QStringLiteral("Hello"),
                                                  QFont(), Qt::AlignHCenter, false, false);
    design.map = new MNStationeryYouAreHereImageDrawingItem(80, 20, 0, 20, 20);
    d.appendItem(design.image);
    d.appendItem(design.text);
    d.appendItem(design.map);
    return design;
}

} // namespace

// Selects one item after another and checks that the strip always has exactly one of its three
// panels visible: getting started with nothing selected, the text panel for a text, the image
// panel for a picture or a map.
void TestStationeryPane::stripShowsOnePanel()
{
    MNDocument doc;
    const PanelDesign design = addPanelDesign(doc);
    MNStationeryViewImpl pane(nullptr, &doc);
    pane.show();
    MNStationeryPropertiesWidget *strip = pane.propertiesWidget();
    MNStationeryLabel *canvas = pane.designLabel();
    const auto shown = [strip] {
        // isVisibleTo asks whether the panel would be seen if the strip were, so the answer
        // doesn't depend on the window having come up on the screen yet.
        return QList<bool>{ strip->gettingStartedPanel()->isVisibleTo(strip),
                            strip->textPanel()->isVisibleTo(strip),
                            strip->imagePanel()->isVisibleTo(strip) };
    };
    QCOMPARE(shown(), (QList<bool>{ true, false, false }));
    canvas->selectItem(design.text);
    QCOMPARE(shown(), (QList<bool>{ false, true, false }));
    canvas->selectItem(design.map);
    QCOMPARE(shown(), (QList<bool>{ false, false, true }));
    // A map shows only its size.
    MNStationeryImagePropertiesWidgetImpl *image = strip->imagePanel();
    // The image panel is shared by several kinds of item. For a map its size controls stay and the
    // ones for files, fields, colours and shape are hidden, since a map has none of these.
    for (const char *name : { "m_sizeAcrossSpinBox", "m_sizeDownSpinBox", "m_unitsComboBox" })
        QVERIFY2(image->findChild<QWidget *>(name)->isVisibleTo(image), name);
    for (const char *name : { "m_browseButton", "m_constrainCheckBox", "m_fieldComboBox",
                              "m_coloursButton", "m_imageShapeComboBox", "m_imagePreviewLabel" })
        QVERIFY2(!image->findChild<QWidget *>(name)->isVisibleTo(image), name);
    canvas->selectItem(nullptr);
    QCOMPARE(shown(), (QList<bool>{ true, false, false }));
}

// Goes through the text panel: the list of fields for each kind of card, loading without writing
// back, inserting fields, and leaving the box with Escape.
void TestStationeryPane::textPanelFieldsAndEditing()
{
    MNDocument doc;
    // The name has capitals, spaces and brackets on purpose. In the name of the field it becomes
    // lower case, with an underscore for each character that is no letter: the space and the
    // opening bracket give two in a row.
    doc.setCustomFields({ MNCustomGuestField(MNCustomGuestField::Tags, "Dietary needs (main)",
                                             {}, {}, {}, 1, 0) },
                       {}, false);
    const PanelDesign design = addPanelDesign(doc);
    markPlanSaved(&doc);
    PlanShell shell(&doc);
    MNStationeryViewImpl pane(nullptr, &doc);
    pane.show();
    MNStationeryTextPropertiesWidgetImpl *panel = pane.propertiesWidget()->textPanel();
    QComboBox *fields = panel->addFieldCombo();

    // The heading, then the fields of the kind of card.
    const struct
    {
        int per;
        // Written as the heading, the built-in fields, and for guests the two made from the custom
        // field, so 55, 30 and 20. A field added to the program changes these numbers, and the
        // middle one is to be adapted.
        int count;
    } kinds[] = { { 0, 1 + 52 + 2 }, { 1, 1 + 29 }, { 2, 1 + 19 } };
    for (const auto &kind : kinds) {
        doc.stationeryDocument().setItemPer(kind.per);
        // The kind of card was set on the document directly, so the list is told to rebuild
        // itself.
        pane.propertiesWidget()->updateSubFields();
        QCOMPARE(fields->count(), kind.count);
        QCOMPARE(fields->itemText(0), QStringLiteral("Insert substitution text"));
    }
    doc.stationeryDocument().setItemPer(0);
    pane.propertiesWidget()->updateSubFields();
    QVERIFY(fields->findText("{dietary_needs__main_}") > 0);
    QVERIFY(fields->findText("{dietary_needs__main__multi_line}") > 0);

    // Loading items writes nothing back.
    pane.designLabel()->selectItem(design.text);
    pane.designLabel()->selectItem(design.image);
    pane.designLabel()->selectItem(design.text);
    QVERIFY(!doc.needsSaving());
    QCOMPARE(panel->textEdit()->toPlainText(), QStringLiteral("Hello"));

    // The display name is markup; another field turns markup off again.
    const auto insert = [fields](const QString &field) {
        const int index = fields->findText(field);
        QVERIFY(index > 0);
        fields->setCurrentIndex(index);
        // Setting the index by program doesn't send activated, which Qt keeps for a choice made by
        // the user, so the test sends it. Afterwards the list goes back to its heading, ready for
        // the same field to be chosen again.
        emit fields->activated(index);
        QCOMPARE(fields->currentIndex(), 0);
    };
    // The first insertion takes the place of the text that was there, Hello. The second goes in
    // behind the first, so the text grows to both fields.
    insert(QStringLiteral("{guest_display_name}"));
    QCOMPARE(design.text->text(), QStringLiteral("{guest_display_name}"));
    QVERIFY(design.text->isHtml());
    insert(QStringLiteral("{guest_seat}"));
    QVERIFY(!design.text->isHtml());
    QCOMPARE(design.text->text(), QStringLiteral("{guest_display_name}{guest_seat}"));
    QVERIFY(doc.needsSaving());

    // Escape in the text box ends the editing of the item.
    QTest::keyClick(panel->textEdit(), Qt::Key_Escape);
    QVERIFY(!pane.designLabel()->selectedItem());
    QVERIFY(pane.propertiesWidget()->gettingStartedPanel()->isVisibleTo(pane.propertiesWidget()));
    QCOMPARE(design.text->text(), QStringLiteral("{guest_display_name}{guest_seat}"));
}

void TestStationeryPane::textPanelChangesResizeTheText_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("point size") << QStringLiteral("m_fontSizeSpinBox");
    QTest::newRow("text typed") << QStringLiteral("m_textEdit");
    QTest::newRow("bold") << QStringLiteral("m_boldButton");
}

// The text's size on the card, which the canvas frames and hits it by,
// follows each change made in the text panel once it was drawn.
void TestStationeryPane::textPanelChangesResizeTheText()
{
    QFETCH(QString, control);
    MNDocument doc;
    const PanelDesign design = addPanelDesign(doc);
    MNStationeryViewImpl pane(nullptr, &doc);
    pane.resize(900, 700);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    MNStationeryTextPropertiesWidgetImpl *panel = pane.propertiesWidget()->textPanel();
    pane.designLabel()->selectItem(design.text);
    // repaint draws at once and doesn't wait for the event loop. The text gets its size by being
    // drawn, and that size must be there as the starting point before the change.
    pane.designLabel()->repaint();
    double width = 0;
    double height = 0;
    design.text->naturalSize(width, height);
    QVERIFY(width > 0 && height > 0);

    if (control == QLatin1String("m_fontSizeSpinBox")) {
        auto *size = panel->findChild<QSpinBox *>(control);
        size->setValue(size->value() * 3);
    } else if (control == QLatin1String("m_textEdit")) {
        panel->textEdit()->setPlainText(QStringLiteral("Hello to every one of you"));
    } else {
        panel->findChild<QPushButton *>(control)->click();
    }
    // Editing in the panel must not lose the item. Otherwise the size below would be that of a
    // text no longer being edited.
    QCOMPARE(pane.designLabel()->selectedItem(), design.text);
    pane.designLabel()->repaint();

    double newWidth = 0;
    double newHeight = 0;
    design.text->naturalSize(newWidth, newHeight);
    if (control == QLatin1String("m_fontSizeSpinBox")) {
        // The height follows the point size: about three times as tall.
        QVERIFY2(newHeight > 2.5 * height && newHeight < 3.5 * height,
                 qPrintable(QStringLiteral("%1 from %2").arg(newHeight).arg(height)));
        // Hit where only the larger text reaches.
        QVERIFY(design.text->contains(50, 40 + 0.4 * newHeight));
        // Proves that the point tried just above is a new one: it lies further from the middle
        // than the old half height. At three times the height, 0.4 of the new one is 1.2 of the
        // old, against 0.5.
        QVERIFY(newHeight * 0.4 > height / 2);
    } else {
        QCOMPARE(newHeight, height);
        QVERIFY2(newWidth > width, qPrintable(QString::number(newWidth)));
        // Halfway between the old and the new half width. With widths of 20 and 50 mm that is 17.5
        // mm from the middle: outside the old text, which reached 10, and inside the new one,
        // which reaches 25.
        const double reach = (width / 2 + newWidth / 2) / 2;
        QVERIFY(design.text->contains(50 + reach, 40));
    }
}

// Follows the size boxes of the image panel through typing, a change of unit and a change of item.
// What is typed is applied after a delay, so the test waits for it in one case and in another
// makes sure that the delay can't hit the wrong item.
void TestStationeryPane::imagePanelSizesAndUnits()
{
    MNDocument doc;
    const PanelDesign design = addPanelDesign(doc);
    MNStationeryViewImpl pane(nullptr, &doc);
    pane.show();
    MNStationeryImagePropertiesWidgetImpl *panel = pane.propertiesWidget()->imagePanel();
    auto *across = panel->findChild<QDoubleSpinBox *>("m_sizeAcrossSpinBox");
    auto *down = panel->findChild<QDoubleSpinBox *>("m_sizeDownSpinBox");
    auto *units = panel->findChild<QComboBox *>("m_unitsComboBox");

    // Typed across under the aspect lock: the height follows the picture.
    pane.designLabel()->selectItem(design.image);
    QCOMPARE(across->value(), 40.0);
    // The picture is 800 x 400 pixels, so a width of 60 brings a height of 30 under the lock. The
    // item was 40 x 30 before and would have gone to 45 had it kept its own shape.
    across->setValue(60);
    QTRY_COMPARE_WITH_TIMEOUT(design.image->width(), 60.0, 10000);
    QCOMPARE(design.image->height(), 30.0);
    QCOMPARE(down->value(), 30.0);

    // The boxes convert; the item keeps its millimetres until typed into.
    design.image->setWidth(50);
    pane.designLabel()->selectItem(design.image);
    units->setCurrentIndex(1);
    // 50 mm is 1.9685 inches and the box shows two decimals. Going back, 1.97 inches is 50.038 mm,
    // shown as 50.04. The item must keep its exact 50, so a change of unit may never be written
    // back as if it had been typed.
    QCOMPARE(across->value(), 1.97);
    QCOMPARE(doc.stationeryDocument().units(), 1);
    units->setCurrentIndex(0);
    QCOMPARE(across->value(), 50.04);
    QCOMPARE(design.image->width(), 50.0);

    // A size typed just before another item is chosen goes to its own item.
    across->setValue(44);
    // The 44 is still waiting when the map is chosen. It has to go to the picture first, with its
    // height of 22, and not to the map, which is the selected item by the time the delay ends.
    pane.designLabel()->selectItem(design.map);
    QCOMPARE(design.image->width(), 44.0);
    QCOMPARE(design.image->height(), 22.0);
    QCOMPARE(design.map->width(), 20.0);
    // Long enough for the delay to have passed. Nothing may arrive late, neither on the map nor in
    // the box.
    QTest::qWait(150);
    QCOMPARE(design.map->width(), 20.0);
    QCOMPARE(across->value(), 20.0);
}

// The page layout chosen in inches leaves the picture panel in the unit it
// shows: a 40 mm picture one step up is 41 mm.
void TestStationeryPane::layoutInOtherUnitsLeavesThePanelsUnits()
{
    MNShellFixture shell;
    MNMainWinImpl *window = shell.window();
    MNDocument *doc = shell.document();
    const PanelDesign design = addPanelDesign(*doc);
    MNStationeryViewImpl *pane = window->getTopPane()->getStationeryView();
    window->getTopPane()->setCurrentWidget(window->getTopPane()->getStationeryPane());
    MNStationeryImagePropertiesWidgetImpl *panel = pane->propertiesWidget()->imagePanel();
    auto *across = panel->findChild<QDoubleSpinBox *>("m_sizeAcrossSpinBox");
    auto *units = panel->findChild<QComboBox *>("m_unitsComboBox");
    pane->designLabel()->selectItem(design.image);
    QCOMPARE(across->value(), 40.0);
    QCOMPARE(units->currentText(), QStringLiteral("Millimeters"));

    // Set inside the dialog's handler. If the dialog never opened, the checks on the panel would
    // pass without anything having happened, so this is checked as well.
    bool accepted = false;
    onModalDialog<MNStationeryLayoutDlgImpl>(this, [this, &accepted](MNStationeryLayoutDlgImpl *dialog) {
        auto *choice = dialog->findChild<QComboBox *>(QStringLiteral("m_unitsCombo"));
        choice->setCurrentIndex(1);
        // The dialog reacts to a choice made by the user, and setting the index doesn't count as
        // one, so the signal is sent by hand.
        emit choice->activated(1);
        // Accepting the layout opens a second dialog that offers to save it. That one is modal
        // too, so the answer to it must be arranged before accept is called.
        onModalDialog<MNStationerySaveLayoutDlgImpl>(
                this, [](MNStationerySaveLayoutDlgImpl *save) { save->reject(); });
        dialog->accept();
        accepted = true;
    });
    auto *layout = window->getTopPane()->getStationeryFilter()->findChild<QPushButton *>(
            QStringLiteral("m_pageLayoutButton"));
    QVERIFY(layout);
    layout->click();
    QVERIFY(accepted);
    // The design itself has taken over the inches. The panel, which was showing millimetres, must
    // not follow it.
    QCOMPARE(doc->stationeryDocument().units(), 1);

    QCOMPARE(units->currentText(), QStringLiteral("Millimeters"));
    QCOMPARE(across->value(), 40.0);
    // One step is 1 in the unit of the box. If the panel had silently changed over to inches, the
    // item would come out at another size than 41 mm.
    across->stepBy(1);
    QTRY_COMPARE_WITH_TIMEOUT(design.image->width(), 41.0, 10000);
}

// Loads a 900 x 600 picture twice into the selected item. The first time brings the warning about
// its size and the second doesn't, because the design already has it.
void TestStationeryPane::imagePanelLargePictureWarning()
{
    MNTestSettings settings;
    MNDocument doc;
    const PanelDesign design = addPanelDesign(doc);
    MNStationeryViewImpl pane(nullptr, &doc);
    pane.show();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("big.png");
    QImage big(900, 600, QImage::Format_RGB32);
    big.fill(Qt::red);
    QVERIFY(big.save(path));

    QStringList messages;
    // Records the question and answers with the first button, which lets the picture be loaded, as
    // the checks on the item below show.
    setConfigurableWarningTestHook([&messages](MNConfigurableWarningDlgImpl &dialog) {
        messages.append(dialog.messageLabel()->text());
        return 0;
    });
    pane.designLabel()->selectItem(design.image);
    auto *preview = pane.propertiesWidget()->imagePanel()->findChild<MNImagePreview *>();
    QVERIFY(preview->loadImage(path));
    // The same picture again is already in the design: no second warning.
    QVERIFY(preview->loadImage(path));
    // The hook refers to a local list, so it is taken away before the function ends.
    setConfigurableWarningTestHook(nullptr);
    QCOMPARE(messages, QStringList{ "The image is 900x600 pixels. Using an image this large may "
                                    "cause slow loading, drawing and saving.\nConsider using a "
                                    "smaller image." });
    QCOMPARE(design.image->image()->width(), 900);
    // The picture from the start and the new one. A third would mean that loading the same file
    // again had put in a second copy.
    QCOMPARE(doc.stationeryDocument().images().size(), 2);
}

// The picture box of the image panel shows its whole hint: nothing of it
// reaches the margin inside the white square.
void TestStationeryPane::dropHintFitsThePreview()
{
    MNDocument doc;
    // An item without a picture, which is the case where the box shows its hint instead.
    doc.stationeryDocument().addUserImage(10, 10);
    MNStationeryViewImpl pane(nullptr, &doc);
    pane.designLabel()->selectItem(doc.stationeryDocument().items().first());
    auto *preview = pane.findChild<MNImagePreview *>();
    QVERIFY(preview);
    QVERIFY(preview->pixmap().isNull());
    const QImage image = preview->grab().toImage();
    // The white square is as large as the shorter side allows, centred, without its frame of one
    // pixel. For a box of 200 x 120 it starts at 41, 1 and measures 118 each way; the area for the
    // hint starts at 46, 6 and measures 108.
    const int side = qMin(image.width(), image.height());
    const QRect square((image.width() - side) / 2 + 1, (image.height() - side) / 2 + 1,
                       side - 2, side - 2);
    const QRect box = square.adjusted(5, 5, -5, -5);
    int inked = 0;
    for (int y = square.top() + 1; y < square.bottom(); ++y) {
        for (int x = square.left() + 1; x < square.right(); ++x) {
            // Here anything that isn't practically white counts, unlike in the other tests: even
            // the palest edge of a letter may not reach into the margin.
            const bool dark = qGray(image.pixel(x, y)) < 250;
            if (box.contains(x, y))
                inked += dark ? 1 : 0;
            else
                QVERIFY2(!dark, qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
        }
    }
    // There must be some ink inside, or a box without any hint would pass.
    QVERIFY(inked > 0);
}

// Lists the sample designs with the kind of card each is made for, 0 per guest, 1 per group and 2
// per table, and how many pictures it brings.
void TestStationeryPane::sampleDesignsOpenAndPreview_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("itemPer");
    QTest::addColumn<int>("userImages");
    QTest::newRow("place cards") << "Place cards" << 0 << 0;
    QTest::newRow("badges") << "Name badges" << 0 << 1;
    QTest::newRow("table numbers") << "Table numbers" << 2 << 0;
    QTest::newRow("invitation") << "Invitation" << 1 << 0;
}

// Each sample design opens without a question or warning, fits A4 paper as
// printing checks it, and its first page shows cards.
void TestStationeryPane::sampleDesignsOpenAndPreview()
{
    QFETCH(QString, name);
    QFETCH(int, itemPer);
    QFETCH(int, userImages);

    MNDocument doc;
    MNPlanBuilder plan(doc);
    // The plan has guests, a group and a table, so each kind of card finds at least one to make a
    // card for.
    MNGroup *smiths = plan.group(QStringLiteral("Smith"));
    for (const char *first : { "Ann", "Bob" })
        plan.guest(QString::fromLatin1(first), QStringLiteral("Smith")).group(smiths).add();
    plan.table(QStringLiteral("Table 1"), 8).at(500, 500).add();
    MNStationeryViewImpl pane(nullptr, &doc);
    Messages messages;
    QVERIFY(pane.openDesignFile(QStringLiteral(MN_SAMPLES_DIR "/%1.mns").arg(name)));
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(QLatin1Char('\n'))));
    const MNStationeryDocument &d = doc.stationeryDocument();
    QCOMPARE(d.itemPer(), itemPer);
    QCOMPARE(d.imageCount(), userImages);
    QVERIFY(doc.stationeryItemCount() > 0);

    // No output format or file is set: the printer is never printed to and only gives its page
    // size and orientation to the check.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    QVERIFY(pane.pageSizeWarnings(printer).isEmpty());

    MNStationeryLabel label;
    label.setDocument(&doc, MNStationeryLabel::PageMode);
    // 420 x 594 pixels is an A4 page at 2 pixels a millimetre.
    const QImage page = renderPage(label, MNStationeryLabel::PageMode, 1, 420, 594);
    int inked = 0;
    // Every second pixel in every second row is looked at, about 62,000 in all. More than 50 dark
    // ones show that there is real text or line work, not a speck.
    for (int y = 0; y < page.height(); y += 2) {
        for (int x = 0; x < page.width(); x += 2)
            inked += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    }
    QVERIFY(inked > 50);
}

void TestStationeryPane::sampleDesignsFillInTheSamplePlan_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("place cards") << "Place cards";
    QTest::newRow("badges") << "Name badges";
}

// The guest cards of the sample designs on the sample plan: each card names
// its guest as the plan shows the guest (a party's unnamed guest too) and its
// table as the table is called, with no word doubled.
void TestStationeryPane::sampleDesignsFillInTheSamplePlan()
{
    QFETCH(QString, name);

    // The user's pattern names a party's unnamed guests.
    MNTestSettings settings;
    // The settings above are declared first, so they are in force while the plan is read and the
    // names are made, and until the end of the test.
    MNDocument doc;
    MNViewSettings vs;
    bool differentVersion = false;
    bool alignment = false;
    QCOMPARE(readPlanFile(doc, QStringLiteral(MN_SAMPLES_DIR "/wedding-120.mn"), vs,
                          differentVersion, alignment),
             int(PlanReadOk));
    MNGroup *party = doc.groups().first();
    // The sample plan gets one guest without a name, in a party. What a card calls such a guest is
    // made up from the party, so this is the case where the card and the plan could differ.
    MNPlanBuilder(doc).guest(QString(), QString()).anonymous().group(party).add();
    MNStationeryViewImpl pane(nullptr, &doc);
    Messages messages;
    QVERIFY(pane.openDesignFile(QStringLiteral(MN_SAMPLES_DIR "/%1.mns").arg(name)));

    // A record on the cards is a place in this list, so the guest and the filled-in texts for the
    // same number belong together. The count is compared first to make sure that there is one card
    // for each guest.
    const QList<MNGuest *> guests = doc.stationeryGuests();
    QCOMPARE(doc.stationeryItemCount(), int(guests.size()));
    int seated = 0;
    int unnamed = 0;
    for (int record = 0; record < guests.size(); ++record) {
        const MNGuest *guest = guests.at(record);
        QStringList texts;
        for (const MNStationeryDrawingItem *item : doc.stationeryDocument().items()) {
            if (item->type() == MNStationeryDrawingItem::Text)
                texts << doc.substitutedStationeryText(record, item->text());
        }
        // Joined with a bar for the messages and for the search for doubled words. The bar also
        // keeps the end of one text and the start of the next from looking like a doubled word.
        const QString all = texts.join(QLatin1Char('|'));
        const QString shownName = guest->displayName().simplified();
        QVERIFY2(!shownName.isEmpty(), qPrintable(all));
        // contains on a list compares whole texts. The name has to be a text of its own on the
        // card, not just part of a longer one.
        QVERIFY2(texts.contains(shownName), qPrintable(all));
        QVERIFY2(!all.contains(QLatin1String("Table Table")), qPrintable(all));
        MNTable *table = nullptr;
        // A guest without a seat has no table and is skipped here, since there is no name to look
        // for.
        if (doc.findGuest(guest, &table) && table) {
            QVERIFY2(texts.contains(table->name()), qPrintable(all));
            ++seated;
        }
        unnamed += guest->isAnon() ? 1 : 0;
    }
    // At least one guest must have had a table, or the check on the table's name would never have
    // run.
    QVERIFY(seated > 0);
    // Exactly the guest added above, which shows that the unnamed guest got a card and wasn't left
    // out of the list.
    QCOMPARE(unnamed, 1);
}

// The rows differ by mouse button, because a label with a link of its own would usually react just
// to the left one.
void TestStationeryPane::videoLinkOpensOnAnyButton_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

// As the two tutorial links beside it: a press of any button opens the page.
void TestStationeryPane::videoLinkOpensOnAnyButton()
{
    QFETCH(Qt::MouseButton, button);
    MNTestSettings settings;
    QStringList opened;
    // Catches the address instead of starting a browser, and returns true as if the page had been
    // opened.
    setOpenUrlTestHook([&opened](const QString &address) {
        opened << address;
        return true;
    });
    MNStationeryGettingStartedPropertiesWidgetImpl panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QLabel *video = panel.findChild<QLabel *>(QStringLiteral("m_videoLabel"));
    QVERIFY(video);
    // A press without a release is enough to open the page. The list then has exactly one address,
    // so one press may not open it twice.
    QTest::mousePress(video, button, Qt::NoModifier, video->rect().center());
    setOpenUrlTestHook(nullptr);
    QCOMPARE(opened, QStringList { stationeryVideoPageAddress() });
}

namespace {

// File > Export > stationery into path: the text of each page written.
QStringList exportedStationeryPages(QObject *context, MNMainWinImpl *window, const QString &path)
{
    // What happens in the dialogs is arranged before the command is triggered, since trigger comes
    // back only when they are closed. The file name and both answers are the whole of the user's
    // part.
    MNMainWinImpl::setExportFileDialogRunner([path](QWidget *, const QString &, const QString &,
                                                    const QString &, QString *) { return path; });
    onModalDialog<MNExportChoiceDlgImpl>(context, [](MNExportChoiceDlgImpl *dialog) {
        dialog->findChild<QRadioButton *>(QStringLiteral("m_stationeryButton"))->setChecked(true);
        dialog->accept();
    });
    onModalDialog<MNExportPDFDlgImpl>(context,
                                      [](MNExportPDFDlgImpl *dialog) { dialog->accept(); });
    window->findChild<QAction *>(QStringLiteral("m_fileExportAction"))->trigger();
    MNMainWinImpl::setExportFileDialogRunner({});
    QStringList pages;
    // The pages are counted in the finished file. A caller can so compare the pane's own number of
    // pages with what was really written.
    const int count = pdfPageCount(path);
    for (int page = 1; page <= count; ++page)
        pages << pdfText(path, page).simplified();
    return pages;
}

// Edit > Custom Fields, the table changed by edit, then OK.
void editCustomFieldsThenOk(QObject *context, MNMainWinImpl *window,
                            const std::function<void(MNCustomFieldsDlgImpl *)> &edit)
{
    // The edit runs while the dialog is open and OK is pressed straight after it, so by the time
    // this function returns the changes are in the plan. The function is copied into the handler
    // because that one runs later.
    onModalDialog<MNCustomFieldsDlgImpl>(context, [edit](MNCustomFieldsDlgImpl *dialog) {
        edit(dialog);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    window->findChild<QAction *>(QStringLiteral("m_editCustomFieldsAction"))->trigger();
}

// The field's row chosen in the Custom Fields table.
void chooseCustomFieldRow(MNCustomFieldsDlgImpl *dialog, const QString &name)
{
    MNCustomFieldsTable *table = dialog->table();
    for (int row = 0; row < table->rowCount(); ++row) {
        // Column 1 holds the field's name. A cell may have no item yet, so the pointer is checked
        // before it is used.
        if (table->item(row, 1) && table->item(row, 1)->text() == name) {
            // The buttons of the dialog act on the selected rows. An earlier selection is cleared
            // so that they act on this one alone.
            table->clearSelection();
            table->selectRow(row);
            return;
        }
    }
    // Fails the test if no row has the name. It can't stop the caller, which goes on to press its
    // button.
    QFAIL(qPrintable(QStringLiteral("no field %1").arg(name)));
}

void pressCustomFieldsButton(MNCustomFieldsDlgImpl *dialog, const char *name)
{
    auto *button = dialog->findChild<QToolButton *>(QLatin1String(name));
    // A disabled button would swallow the click without a word, so it is checked first: nothing
    // happening has to show up as a failure here.
    QVERIFY(button && button->isEnabled());
    button->click();
}

MNCustomGuestField selectionField(const QString &name, const QStringList &values, int index)
{
    return MNCustomGuestField(MNGuestProperty::Selection, name, values, QVariant(0), QString(), 1.0,
                              index);
}

} // namespace

// Each row changes the design in another way after the start position was set to 6, and gives the
// position and the number of pages expected then.
void TestStationeryPane::previewBoxesShowWhatThePagesUse_data()
{
    QTest::addColumn<QString>("change");
    // The start position and the number of pages then shown and exported.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("pages");
    // Before: three cards on a sheet of 2 x 3 places, the first in place 6.
    QTest::newRow("layout of one place a sheet") << "layout" << 1 << 3;
    QTest::newRow("plan of one place a sheet opened") << "open" << 1 << 3;
    // A step taken before the start position was chosen brings back its own.
    QTest::newRow("Undo of an earlier step") << "undo" << 1 << 1;
    QTest::newRow("Redo") << "redo" << 1 << 1;
}

// The Start position and page boxes show the values the pages are drawn,
// printed and exported with, whatever changed the design under them.
void TestStationeryPane::previewBoxesShowWhatThePagesUse()
{
    QFETCH(QString, change);
    QFETCH(int, start);
    QFETCH(int, pages);

    QTemporaryDir dir;
    MNShellFixture shell;
    MNMainWinImpl *window = shell.window();
    MNDocument *doc = shell.document();
    // Fills a plan with three guests and one text on the card; the places on the sheet are the
    // part that varies. It serves the window's plan and, in one row, the plan that is opened over
    // it.
    const auto addCards = [](MNDocument &plan, int across, int down) {
        for (const char *first : { "Ann", "Bob", "Cy" })
            MNPlanBuilder(plan).guest(QLatin1String(first), QStringLiteral("Lee")).add();
        MNStationeryDocument &d = plan.stationeryDocument();
        d.setItemWidth(100);
        d.setItemHeight(90);
        d.setItemsAcross(across);
        d.setItemsDown(down);
        d.addText(30, 45, QStringLiteral("Card of {guest_first_name}"));
    };
    addCards(*doc, 2, 3);
    markPlanSaved(doc);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The task that shows the lists beside the top pane.
    window->findChild<QAction *>(QStringLiteral("m_assignSeatsTaskAction"))->trigger();
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getStationeryPane());
    MNStationeryViewImpl *pane = top->getStationeryView();
    MNStationeryLabel *canvas = pane->designLabel();
    QTRY_VERIFY(canvas->isVisible() && canvas->width() > 100 && canvas->height() > 100);
    auto *tabs = pane->findChild<QTabWidget *>(QStringLiteral("m_tabWidget"));
    auto *first = pane->findChild<QSpinBox *>(QStringLiteral("m_startItemSpinBox"));
    auto *shown = pane->findChild<QSpinBox *>(QStringLiteral("m_displayForSpinBox"));
    QAction *undo = window->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    QAction *redo = window->findChild<QAction *>(QStringLiteral("m_editRedoAction"));
    QVERIFY(tabs && first && shown && undo && redo);

    // An earlier step: the card's text centred.
    if (change == QLatin1String("undo") || change == QLatin1String("redo")) {
        QTest::mouseClick(canvas, Qt::LeftButton, {},
                          canvas->mmToPixel(30, 45, canvas->width(), canvas->height()));
        pane->findChild<QPushButton *>(QStringLiteral("m_hCentreButton"))->click();
        QCOMPARE(undo->text(), QStringLiteral("&Undo Horizontally centre stationery item"));
        // For Redo the step is taken back at once, so that it is waiting to be redone when the
        // start position is changed.
        if (change == QLatin1String("redo"))
            undo->trigger();
    }
    tabs->setCurrentIndex(1);
    first->setValue(6);
    // The box applies its value after a delay, so the test waits for the design. With 5 places
    // left empty and 3 cards, 8 places are used, which is 2 sheets of 6.
    QTRY_COMPARE(doc->stationeryDocument().startPosition(), 6);
    QCOMPARE(shown->suffix(), QStringLiteral(" of 2"));

    if (change == QLatin1String("layout")) {
        bool accepted = false;
        onModalDialog<MNStationeryLayoutDlgImpl>(
                this, [this, &accepted](MNStationeryLayoutDlgImpl *dialog) {
                    dialog->findChild<QSpinBox *>(QStringLiteral("m_itemsAcrossSpinBox"))
                            ->setValue(1);
                    dialog->findChild<QSpinBox *>(QStringLiteral("m_itemsDownSpinBox"))
                            ->setValue(1);
                    // Accepting the layout brings up the question whether to save it, so the
                    // answer is arranged inside the handler, before accept.
                    onModalDialog<MNStationerySaveLayoutDlgImpl>(
                            this, [](MNStationerySaveLayoutDlgImpl *save) { save->reject(); });
                    dialog->accept();
                    accepted = true;
                });
        window->getTopPane()
                ->getStationeryFilter()
                ->findChild<QPushButton *>(QStringLiteral("m_pageLayoutButton"))
                ->click();
        QVERIFY(accepted);
        // The sheet now has one place, so a start position of 6 no longer exists. It becomes 1,
        // and three cards take three pages.
        QCOMPARE(doc->stationeryDocument().itemsPerPage(), 1);
    } else if (change == QLatin1String("open")) {
        MNDocument other;
        addCards(other, 1, 1);
        const QString path = dir.filePath(QStringLiteral("one a sheet.mn"));
        // The other plan is written to a file so that it can be opened through File > Open, the
        // road on which the boxes have to be loaded anew. A result of 0 means that it was written.
        QCOMPARE(writePlanFile(other, path, MNViewSettings(), true, QStringLiteral("test")), 0);
        MNMainWinImpl::setOpenFileDialogRunner(
                [path](QWidget *, const QString &, const QString &, QString *) { return path; });
        shell.messages().answerWith(QStringLiteral("Don't save"));
        window->findChild<QAction *>(QStringLiteral("m_fileOpenAction"))->trigger();
        MNMainWinImpl::setOpenFileDialogRunner(nullptr);
        QCOMPARE(doc->path(), path);
        QCOMPARE(doc->stationeryDocument().itemsPerPage(), 1);
    } else if (change == QLatin1String("undo")) {
        QVERIFY(undo->isEnabled());
        undo->trigger();
    } else {
        // Choosing a start position is no step of its own, so the step undone before it can still
        // be redone.
        QVERIFY(redo->isEnabled());
        redo->trigger();
    }

    const MNStationeryDocument &d = doc->stationeryDocument();
    // The design is checked first, then the boxes against it, and last the exported file. Where
    // the snapshot brings back start position 1, the three cards fit on one sheet of 6.
    QCOMPARE(d.startPosition(), start);
    QCOMPARE(first->value(), start);
    QCOMPARE(shown->value(), d.displayedRecord());
    QCOMPARE(shown->suffix(), QStringLiteral(" of %1").arg(pages));
    QCOMPARE(int(exportedStationeryPages(this, window, dir.filePath(QStringLiteral("cards.pdf")))
                         .size()),
             pages);
}

// The colour spot chosen on the Stationery page goes with its field while
// another page is in front: the strip no longer shows it, and a size typed
// for it reaches no other item.
void TestStationeryPane::stripLetsGoOfASpotDeletedOutOfSight()
{
    MNShellFixture shell;
    MNMainWinImpl *window = shell.window();
    MNDocument *doc = shell.document();
    doc->setCustomFields({ selectionField(QStringLiteral("Drink"),
                                          { QStringLiteral("Tea"), QStringLiteral("Coffee") }, 0) },
                         {}, false);
    MNPlanBuilder(*doc).guest(QStringLiteral("Ann"), QStringLiteral("Lee")).add();
    MNStationeryDocument &d = doc->stationeryDocument();
    d.setItemWidth(100);
    d.setItemHeight(80);
    // The spot shows the field that the test is going to delete. Its width of 20 mm differs both
    // from the 33 typed later and from the 10 of a new spot, so any of them can be told apart.
    MNStationeryColourSpotDrawingItem *spot = d.addColourSpot(30, 40);
    spot->setFieldName(QStringLiteral("Drink"));
    spot->setWidth(20);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The task that shows the lists beside the top pane.
    window->findChild<QAction *>(QStringLiteral("m_assignSeatsTaskAction"))->trigger();
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getStationeryPane());
    MNStationeryViewImpl *pane = top->getStationeryView();
    MNStationeryLabel *canvas = pane->designLabel();
    QTRY_VERIFY(canvas->isVisible() && canvas->width() > 100 && canvas->height() > 100);
    const auto at = [canvas](double x, double y) {
        return canvas->mmToPixel(x, y, canvas->width(), canvas->height());
    };
    MNStationeryPropertiesWidget *strip = pane->propertiesWidget();
    MNStationeryImagePropertiesWidgetImpl *panel = strip->imagePanel();
    const auto shownPanels = [strip] {
        return QList<bool> { strip->gettingStartedPanel()->isVisibleTo(strip),
                             strip->textPanel()->isVisibleTo(strip),
                             strip->imagePanel()->isVisibleTo(strip) };
    };

    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(30, 40));
    QCOMPARE(shownPanels(), (QList<bool> { false, false, true }));
    QCOMPARE(panel->findChild<QComboBox *>(QStringLiteral("m_fieldComboBox"))->currentText(),
             QStringLiteral("Drink"));
    // Typed and left without waiting, so it may still be under way when the page is changed. It
    // belongs to this spot and to no other.
    panel->findChild<QDoubleSpinBox *>(QStringLiteral("m_sizeAcrossSpinBox"))->setValue(33);

    top->setCurrentPage(top->getFloorPlanPane());
    QTRY_VERIFY(!pane->isVisible());
    editCustomFieldsThenOk(this, window, [](MNCustomFieldsDlgImpl *dialog) {
        chooseCustomFieldRow(dialog, QStringLiteral("Drink"));
        pressCustomFieldsButton(dialog, "m_deleteButton");
    });
    QVERIFY(doc->customFields().isEmpty());
    // Deleting the field has taken its spot out of the design, while the pane that had it selected
    // was hidden. The pane now must not hold on to an item that no longer exists.
    QVERIFY(d.items().isEmpty());

    top->setCurrentPage(top->getStationeryPane());
    QTRY_VERIFY(pane->isVisible());
    // Back in front, the strip shows the getting-started panel, as it does with nothing selected.
    QCOMPARE(shownPanels(), (QList<bool> { true, false, false }));
    // The card is empty, so the click can't hit anything. It lets the canvas go through dropping a
    // selection once more, now that the old item is gone.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(80, 70));
    QCOMPARE(shownPanels(), (QList<bool> { true, false, false }));

    // A new spot has the size the canvas gives it: an eighth of the card's
    // shorter side.
    pane->findChild<QPushButton *>(QStringLiteral("m_colourSpotButton"))->click();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at(50, 40));
    QCOMPARE(d.items().size(), 1);
    const auto *placed = static_cast<const MNStationeryImageDrawingItem *>(d.items().first());
    // 80 mm is the shorter side and an eighth of it is 10. A width of 33 here would mean that the
    // size typed for the deleted spot had gone to the new one.
    QCOMPARE(placed->width(), 10.0);
    QCOMPARE(shownPanels(), (QList<bool> { false, false, true }));
}

// Puts four kinds of choice together with six changes, 24 rows, and works out what the choice must
// show then. For most of them that is the same as before; the exceptions are explained beside
// them.
void TestStationeryPane::choicesFollowTheirObjects_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("change");
    // What the choice shows afterwards.
    QTest::addColumn<QString>("expected");
    const QStringList choices = { QStringLiteral("selected text"),
                                  QStringLiteral("colour spot's field"), QStringLiteral("picture"),
                                  QStringLiteral("previewed card") };
    const QStringList changes = {
        QStringLiteral("field moved up"), QStringLiteral("other field deleted"),
        QStringLiteral("field renamed"),  QStringLiteral("Undo"),
        QStringLiteral("Redo"),           QStringLiteral("Import OK")
    };
    for (const QString &choice : choices) {
        for (const QString &change : changes) {
            QString expected;
            if (choice == QLatin1String("selected text"))
                expected = QStringLiteral("Hello");
            else if (choice == QLatin1String("colour spot's field"))
                expected = change == QLatin1String("field renamed") ? QStringLiteral("Beverage")
                                                                    : QStringLiteral("Drink");
            // A picture chosen in the panel changes the design, a step of its
            // own: Undo takes it back, and there is nothing left to redo.
            else if (choice == QLatin1String("picture"))
                expected = change == QLatin1String("Undo") ? QStringLiteral("banana")
                                                           : QStringLiteral("apple");
            // Aaron Lee, imported, comes before Bob.
            else
                expected = change == QLatin1String("Import OK") ? QStringLiteral("3 Card of Bob")
                                                                : QStringLiteral("2 Card of Bob");
            // The row takes the three texts as they are; the test then branches on these very
            // words, so a change to one here has to be made there too.
            QTest::addRow("%s, %s", qPrintable(choice), qPrintable(change))
                    << choice << change << expected;
        }
    }
}

// Whatever the Stationery page has chosen (an item, a colour spot's field,
// a picture, the card previewed) stays with what it chose through changes
// of the custom fields, Undo or Redo of a step taken before the choice, and
// an import of guests; the strip shows that object and acts on it.
void TestStationeryPane::choicesFollowTheirObjects()
{
    QFETCH(QString, choice);
    QFETCH(QString, change);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    MNShellFixture shell;
    MNMainWinImpl *window = shell.window();
    MNDocument *doc = shell.document();
    // The order matters: Diet, Town, Drink. Drink is the field chosen later. Moving it up, or
    // deleting one before it, changes its place in the list, so a choice kept by number would end
    // on another field.
    doc->setCustomFields({ selectionField(QStringLiteral("Diet"),
                                          { QStringLiteral("Veg"), QStringLiteral("Fish") }, 0),
                           selectionField(QStringLiteral("Town"),
                                          { QStringLiteral("York"), QStringLiteral("Hull") }, 1),
                           selectionField(QStringLiteral("Drink"),
                                          { QStringLiteral("Tea"), QStringLiteral("Coffee") }, 2) },
                         {}, false);
    for (const char *first : { "Ann", "Bob", "Cy" })
        MNPlanBuilder(*doc)
                .guest(QLatin1String(first), QStringLiteral("Lee"))
                .id(QString::fromLatin1(first).toLower())
                .add();
    MNStationeryDocument &d = doc->stationeryDocument();
    d.setItemWidth(100);
    d.setItemHeight(80);
    const auto solid = [](Qt::GlobalColor colour, const QString &name) {
        QPixmap pixels(4, 4);
        pixels.fill(colour);
        return MNPixmap(pixels, name, QStringLiteral("PNG"));
    };
    // The pool has the pictures in the order apple, banana, cherry and the items show them as
    // banana, apple, cherry. The number of a picture is therefore not the number of its item.
    MNPixmap *apple = d.addImage(solid(Qt::red, QStringLiteral("apple")));
    MNPixmap *banana = d.addImage(solid(Qt::yellow, QStringLiteral("banana")));
    MNPixmap *cherry = d.addImage(solid(Qt::darkRed, QStringLiteral("cherry")));
    d.appendItem(new MNStationeryUserImageDrawingItem(20, 65, 0, banana, 10, 10, true));
    d.appendItem(new MNStationeryUserImageDrawingItem(50, 65, 0, apple, 10, 10, true));
    d.appendItem(new MNStationeryUserImageDrawingItem(80, 65, 0, cherry, 10, 10, true));
    // Two plain texts, so that there is one to choose before the step and another after it.
    d.addText(25, 10, QStringLiteral("Hello"));
    d.addText(75, 10, QStringLiteral("World"));
    d.addText(50, 25, QStringLiteral("Card of {guest_first_name}"));
    for (const auto &spot :
         { qMakePair(20.0, QStringLiteral("Drink")), qMakePair(80.0, QStringLiteral("Diet")) }) {
        MNStationeryColourSpotDrawingItem *item = d.addColourSpot(spot.first, 45);
        item->setFieldName(spot.second);
        item->setWidth(10);
        item->setHeight(10);
    }
    markPlanSaved(doc);

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The task that shows the lists beside the top pane.
    window->findChild<QAction *>(QStringLiteral("m_assignSeatsTaskAction"))->trigger();
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getStationeryPane());
    MNStationeryViewImpl *pane = top->getStationeryView();
    MNStationeryLabel *canvas = pane->designLabel();
    QTRY_VERIFY(canvas->isVisible() && canvas->width() > 100 && canvas->height() > 100);
    auto *tabs = pane->findChild<QTabWidget *>(QStringLiteral("m_tabWidget"));
    auto *display = pane->findChild<QComboBox *>(QStringLiteral("m_displayComboBox"));
    auto *card = pane->findChild<QSpinBox *>(QStringLiteral("m_displayForSpinBox"));
    MNStationeryPropertiesWidget *strip = pane->propertiesWidget();
    MNStationeryImagePropertiesWidgetImpl *panel = strip->imagePanel();
    auto *fields = panel->findChild<QComboBox *>(QStringLiteral("m_fieldComboBox"));
    auto *pictures = panel->findChild<QComboBox *>(QStringLiteral("m_chooseImageCombo"));
    QAction *undo = window->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    QAction *redo = window->findChild<QAction *>(QStringLiteral("m_editRedoAction"));
    QVERIFY(tabs && display && card && fields && pictures && undo && redo);
    const auto clickOn = [canvas](double x, double y) {
        QTest::mouseClick(canvas, Qt::LeftButton, {},
                          canvas->mmToPixel(x, y, canvas->width(), canvas->height()));
    };
    const auto choosePicture = [pictures](const QString &name) {
        const int index = pictures->findText(name);
        QVERIFY2(index > 0, qPrintable(name));
        pictures->setCurrentIndex(index);
    };
    const auto showCard = [&](int number) {
        card->setValue(number);
        QTRY_COMPARE(doc->stationeryDocument().displayedRecord(), number);
    };
    // The card previewed is chosen on the second tab, with the list there turned to its second
    // entry. The other three choices are made on the canvas of the first tab.
    const bool previewed = choice == QLatin1String("previewed card");
    if (previewed) {
        tabs->setCurrentIndex(1);
        display->setCurrentIndex(1);
        emit display->activated(1);
    }

    // Another object chosen before a step was taken.
    const auto chooseBefore = [&] {
        if (choice == QLatin1String("selected text"))
            clickOn(75, 10);
        else if (choice == QLatin1String("colour spot's field"))
            clickOn(80, 45);
        else if (choice == QLatin1String("picture"))
            clickOn(80, 65);
        else
            showCard(3);
    };
    // Makes the choice that has to last. For the picture that is two things: the item at 20, 65 is
    // selected and then given apple in place of its banana.
    const auto chooseNow = [&] {
        if (choice == QLatin1String("selected text")) {
            clickOn(25, 10);
        } else if (choice == QLatin1String("colour spot's field")) {
            clickOn(20, 45);
        } else if (choice == QLatin1String("picture")) {
            clickOn(20, 65);
            choosePicture(QStringLiteral("apple"));
        } else {
            showCard(2);
        }
    };
    // A step of its own: the field Town deleted.
    const auto takeStep = [&] {
        editCustomFieldsThenOk(this, window, [](MNCustomFieldsDlgImpl *dialog) {
            chooseCustomFieldRow(dialog, QStringLiteral("Town"));
            pressCustomFieldsButton(dialog, "m_deleteButton");
        });
        QCOMPARE(undo->text(), QStringLiteral("&Undo Edit custom fields"));
    };

    // Choosing a picture is a change of the design; the other choices are
    // looking.
    const bool choiceIsStep = choice == QLatin1String("picture");
    chooseBefore();
    if (change == QLatin1String("Undo") || change == QLatin1String("Redo")) {
        takeStep();
        if (change == QLatin1String("Redo"))
            undo->trigger();
    }
    chooseNow();

    if (change == QLatin1String("field moved up")) {
        editCustomFieldsThenOk(this, window, [](MNCustomFieldsDlgImpl *dialog) {
            chooseCustomFieldRow(dialog, QStringLiteral("Drink"));
            pressCustomFieldsButton(dialog, "m_upButton");
        });
        // Drink has gone from the last place to the second, so the move did happen before the
        // choice is checked.
        QCOMPARE(doc->customFields().at(1).name(), QStringLiteral("Drink"));
    } else if (change == QLatin1String("other field deleted")) {
        editCustomFieldsThenOk(this, window, [](MNCustomFieldsDlgImpl *dialog) {
            chooseCustomFieldRow(dialog, QStringLiteral("Diet"));
            pressCustomFieldsButton(dialog, "m_deleteButton");
        });
        // Diet was the first field, so the two left have both moved up by one.
        QCOMPARE(doc->customFields().size(), 2);
    } else if (change == QLatin1String("field renamed")) {
        editCustomFieldsThenOk(this, window, [](MNCustomFieldsDlgImpl *dialog) {
            MNCustomFieldsTable *table = dialog->table();
            for (int row = 0; row < table->rowCount(); ++row) {
                if (table->item(row, 1)->text() == QLatin1String("Drink"))
                    table->item(row, 1)->setText(QStringLiteral("Beverage"));
            }
        });
        QCOMPARE(doc->customFields().at(2).name(), QStringLiteral("Beverage"));
    } else if (change == QLatin1String("Undo")) {
        QVERIFY(undo->isEnabled());
        undo->trigger();
        // For a picture the last step is the choice itself: Undo takes that back, and Town stays
        // deleted, which leaves 2 fields. In the other rows the last step is the deletion, and
        // Undo brings Town back, making 3.
        QCOMPARE(doc->customFields().size(), choiceIsStep ? 2 : 3);
    } else if (change == QLatin1String("Redo")) {
        if (choiceIsStep) {
            // A new step after an Undo throws away what could have been redone. Choosing the
            // picture was such a step, so there is nothing to redo and the three fields stay.
            QVERIFY(!redo->isEnabled());
            QCOMPARE(doc->customFields().size(), 3);
        } else {
            QVERIFY(redo->isEnabled());
            redo->trigger();
            QCOMPARE(doc->customFields().size(), 2);
        }
    } else {
        const QString path = dir.filePath(QStringLiteral("guests.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One guest with the surname of the others and a first name that sorts before Ann. He
        // becomes record 1, so Bob goes from record 2 to 3, and the preview must go along with Bob
        // and not stay at 2.
        file.write("Name\nAaron Lee\n");
        file.close();
        MNImportDataDlgImpl::setFileChooserTestHook(
                [path](QWidget *, const QString &) { return path; });
        onModalDialog<MNImportChoiceDlgImpl>(
                this, [](MNImportChoiceDlgImpl *chooser) { chooser->accept(); });
        onModalDialog<MNImportDataDlgImpl>(this, [](MNImportDataDlgImpl *wizard) {
            QComboBox *combo = wizard->fieldCombo(0);
            // The column of the file is assigned to the full name before going on, so that the
            // import takes Aaron Lee as first name and surname.
            combo->setCurrentIndex(combo->findText(QStringLiteral("Full name(s)")));
            wizard->findChild<QPushButton *>(QStringLiteral("m_nextButton"))->click();
            QVERIFY(wizard->isOnResultPage());
            wizard->findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"))
                    ->button(QDialogButtonBox::Ok)
                    ->click();
        });
        shell.messages().answerWith(QStringLiteral("Don't save"));
        window->findChild<QAction *>(QStringLiteral("m_fileImportAction"))->trigger();
        MNImportDataDlgImpl::setFileChooserTestHook(nullptr);
        // The new guest is in the plan. Without this a failed import would leave Bob at 2, and the
        // failure below would look like a mistake of the preview.
        QCOMPARE(doc->guestCount(), 4);
    }
    QTRY_VERIFY(pane->isVisible());

    // Asked for only after the change, because Undo and Redo can put new item objects in the place
    // of the old ones. What must be the same is the item as the user sees it.
    MNStationeryDrawingItem *selected = canvas->selectedItem();
    const auto shownPanels = [strip] {
        return QList<bool> { strip->gettingStartedPanel()->isVisibleTo(strip),
                             strip->textPanel()->isVisibleTo(strip),
                             strip->imagePanel()->isVisibleTo(strip) };
    };
    if (choice == QLatin1String("selected text")) {
        QVERIFY(selected);
        QCOMPARE(selected->text(), expected);
        QCOMPARE(shownPanels(), (QList<bool> { false, true, false }));
        QCOMPARE(strip->textEditor()->toPlainText(), expected);
    } else if (choice == QLatin1String("colour spot's field")) {
        QVERIFY(selected && selected->type() == MNStationeryDrawingItem::ColourSpot);
        QCOMPARE(static_cast<MNStationeryColourSpotDrawingItem *>(selected)->fieldName(), expected);
        QCOMPARE(shownPanels(), (QList<bool> { false, false, true }));
        QCOMPARE(fields->currentText(), expected);
    } else if (choice == QLatin1String("picture")) {
        QVERIFY(selected && selected->type() == MNStationeryDrawingItem::UserImage);
        auto *image = static_cast<MNStationeryUserImageDrawingItem *>(selected);
        // The picture alone wouldn't be enough, since another item shows apple too. The position
        // tells that it is the item that was chosen.
        QCOMPARE(QPointF(image->x(), image->y()), QPointF(20, 65));
        QCOMPARE(image->image()->name(), expected);
        QCOMPARE(shownPanels(), (QList<bool> { false, false, true }));
        QCOMPARE(pictures->currentText(), expected);
        // Each entry still gives the item the picture it names.
        choosePicture(QStringLiteral("cherry"));
        QCOMPARE(image->image()->name(), QStringLiteral("cherry"));
    } else {
        const MNStationeryDocument &now = doc->stationeryDocument();
        QCOMPARE(card->value(), now.displayedRecord());
        QCOMPARE(QStringLiteral("%1 %2")
                         .arg(now.displayedRecord())
                         .arg(doc->substitutedStationeryText(
                                 now.displayedRecord() - 1,
                                 QStringLiteral("Card of {guest_first_name}"))),
                 expected);
    }
}

// Undo and Redo are each tried with either tab in front and with the whole pane out of sight. The
// position of the text shows that the step really was taken: 30 mm before the centring and 50
// after it.
void TestStationeryPane::tabAndPageStayThroughUndo_data()
{
    QTest::addColumn<QString>("step");
    // The tab in front while the step is taken: 0 Design, 1 Preview; -1 the
    // Preview, with the Floor Plan in front of the pane.
    QTest::addColumn<int>("tab");
    // Where the card's text stands after the step.
    QTest::addColumn<double>("textX");
    QTest::newRow("Undo in Preview") << "Undo" << 1 << 30.0;
    QTest::newRow("Undo in Design") << "Undo" << 0 << 30.0;
    QTest::newRow("Redo in Preview") << "Redo" << 1 << 50.0;
    QTest::newRow("Redo in Design") << "Redo" << 0 << 50.0;
    QTest::newRow("Undo out of sight") << "Undo" << -1 << 30.0;
    QTest::newRow("Redo out of sight") << "Redo" << -1 << 50.0;
}

// The tab in front and the page the Preview shows are the user's choices of
// what to look at: Edit > Undo and Redo change the design under them and
// leave them as they were.
void TestStationeryPane::tabAndPageStayThroughUndo()
{
    QFETCH(QString, step);
    QFETCH(int, tab);
    QFETCH(double, textX);

    MNShellFixture shell;
    MNMainWinImpl *window = shell.window();
    MNDocument *doc = shell.document();
    // 230 place cards of 10 a sheet: 23 pages.
    for (int i = 0; i < 230; ++i)
        MNPlanBuilder(*doc)
                .guest(QStringLiteral("Guest%1").arg(i, 3, 10, QLatin1Char('0')),
                       QStringLiteral("Lee"))
                .add();
    MNStationeryDocument &d = doc->stationeryDocument();
    // The centring below moves the text across this width from 30 to 50 mm, and nothing about the
    // number of cards or sheets, so the page chosen stays a valid one.
    d.setItemWidth(100);
    d.setItemHeight(50);
    d.setItemsAcross(2);
    d.setItemsDown(5);
    d.addText(30, 25, QStringLiteral("Card of {guest_first_name}"));
    markPlanSaved(doc);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->findChild<QAction *>(QStringLiteral("m_assignSeatsTaskAction"))->trigger();
    MNTopTab *top = window->getTopPane();
    top->setCurrentPage(top->getStationeryPane());
    MNStationeryViewImpl *pane = top->getStationeryView();
    MNStationeryLabel *canvas = pane->designLabel();
    QTRY_VERIFY(canvas->isVisible() && canvas->width() > 100 && canvas->height() > 100);
    auto *tabs = pane->findChild<QTabWidget *>(QStringLiteral("m_tabWidget"));
    auto *page = pane->findChild<QSpinBox *>(QStringLiteral("m_displayForSpinBox"));
    QAction *undo = window->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    QAction *redo = window->findChild<QAction *>(QStringLiteral("m_editRedoAction"));
    QVERIFY(tabs && page && undo && redo);
    // Clicks the tab like a user does and checks that it came to the front. Setting the index by
    // program might pass by whatever goes with the click, such as the keyboard moving to the tab.
    const auto clickTab = [tabs](int index) {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                          tabs->tabBar()->tabRect(index).center());
        QCOMPARE(tabs->currentIndex(), index);
    };

    // A step of the design: the card's text centred.
    QTest::mouseClick(canvas, Qt::LeftButton, {},
                      canvas->mmToPixel(30, 25, canvas->width(), canvas->height()));
    pane->findChild<QPushButton *>(QStringLiteral("m_hCentreButton"))->click();
    QCOMPARE(undo->text(), QStringLiteral("&Undo Horizontally centre stationery item"));
    // The Redo rows need an undone step. Nothing done from here on to choose a tab or a page may
    // be a step itself, or it would throw that one away.
    if (step == QLatin1String("Redo"))
        undo->trigger();

    clickTab(1);
    QCOMPARE(page->suffix(), QStringLiteral(" of 23"));
    // Typed into the page box, which keeps the keyboard.
    QTest::mouseClick(page, Qt::LeftButton);
    // Selects the number in the box, so that the 5 replaces it and isn't added to it.
    QTest::keyClick(page, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(page, QStringLiteral("5"));
    QVERIFY(page->hasFocus());
    // The page is applied after a short delay, so it is waited for: the step below has to find it
    // settled in the design, not still under way.
    QTRY_COMPARE(d.displayedRecord(), 5);
    if (tab == 0)
        clickTab(0);
    if (tab < 0)
        top->setCurrentPage(top->getFloorPlanPane());
    // With the Floor Plan in front the pane is hidden, but its own tab is still the Preview, which
    // is what it has to show when it comes back.
    const int shownTab = tab < 0 ? 1 : tab;

    (step == QLatin1String("Undo") ? undo : redo)->trigger();
    QCOMPARE(d.items().size(), 1);
    QCOMPARE(d.items().first()->x(), textX);
    // Looked at twice: right after the step, and again once waiting events have been dealt with
    // and the pane is in view. A change of tab that was only put off until then would pass the
    // first look.
    QCOMPARE(tabs->currentIndex(), shownTab);
    QCoreApplication::processEvents();
    if (tab < 0) {
        QVERIFY(!pane->isVisible());
        top->setCurrentPage(top->getStationeryPane());
        QTRY_VERIFY(pane->isVisible());
    }
    QCOMPARE(tabs->currentIndex(), shownTab);
    // The page box is on the Preview, so the rows that end on the Design tab go there before it is
    // read.
    if (tab == 0)
        clickTab(1);
    // Box and design must both still have page 5 of 23. The snapshot was taken while another page
    // was shown, so its own number would give itself away here.
    QCOMPARE(page->value(), 5);
    QCOMPARE(page->suffix(), QStringLiteral(" of 23"));
    QCOMPARE(d.displayedRecord(), 5);
    QVERIFY(shell.messages().texts().isEmpty());
}

// Supplies the main function that runs the class. The moc file is included after it because the
// class with its Q_OBJECT is declared in this source file and not in a header, so its generated
// code has to be compiled along with it.
MN_TEST_MAIN(TestStationeryPane)
#include "tst_stationerypane.moc"
