// The small widgets and helpers that forms and filter bars share.
#include "mnmessages.h"
#include "mnnamevalidator.h"
#include "mnhelpshell.h"
#include "mnsharedwidgets.h"
#include "mntestsupport.h"
#include "mntextencoding.h"
#include "mnweblinklabel.h"
#include "mnweblinks.h"
#include "mntestmain.h"

#include <QApplication>
#include <QBuffer>
#include <QColorDialog>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Waits for the window system to make the widget's window active, since setFocus() takes effect
// only in an active window. Returns false if that does not happen within Qt Test's default
// timeout, so callers wrap it in QVERIFY and stop before typing into an inactive window.
bool showWidgetActive(QWidget *widget)
{
    widget->show();
    widget->activateWindow();
    return QTest::qWaitForWindowActive(widget);
}

// Answers the next colour chooser: picks the colour when valid, else cancels.
void answerColourDialog(const QColor &choice)
{
    // Call this before the chooser opens: the chooser runs its own event loop and blocks the test,
    // so the answer has to come from a timer firing inside that loop. The timer is on the heap
    // because it outlives this call, and it goes away once it has answered. Pair each call with
    // one chooser, or the timer keeps polling and answers a later one.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, choice] {
        // Null while no modal window is up, or when the modal window is not a colour chooser; the
        // next tick then looks again.
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the dialog closes, so one call answers one chooser. The timer is in the
        // middle of its own signal here, hence deleteLater() and not delete.
        poll->stop();
        poll->deleteLater();
        // A default-constructed QColor is invalid, which is how a test asks for Cancel.
        if (choice.isValid()) {
            dialog->setCurrentColor(choice);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    poll->start(10);
}

// Counts the pixels of each colour and returns the colour with the highest count, so thin parts
// such as a frame or text do not matter. The result is opaque, because fromRgb() ignores the alpha
// part. On a tie the hash order decides.
QColor mostCommonColour(const QImage &image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb best = 0;
    // Starts below any real count, so the first colour looked at is taken. An image without pixels
    // leaves best at 0 and gives opaque black.
    int bestCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return QColor::fromRgb(best);
}

// Looks for an exact match, alpha included, so a pixel blended at a smoothed edge does not count.
// An empty image gives false.
bool hasPixel(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

} // namespace

// Each slot builds the widgets it needs, drives them with simulated input and checks the visible
// state and the signals. A slot with a _data partner runs once for each row of that table and
// reads the columns by name. Dialogs, web addresses and message boxes are answered through a timer
// or a test hook, so no test waits for a person. The hooks outlive a single test, so they have to
// be reset.
class tst_SharedWidgets : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void nameValidator_data();
    void nameValidator();
    void nameValidatorWhileTyping();

    void transliteration_data();
    void transliteration();
    void exportEncoding_data();
    void exportEncoding();

    void clickableLabel();
    void webLinkLabel_data();
    void webLinkLabel();
    void labelButton();
    void colourButtonChooser();
    void colourButtonTransparent();
    void revealButton();
    void findEditClearing();
    void findEditHint();
};

void tst_SharedWidgets::cleanup()
{
    // Qt Test calls this after each test and each data row, even when a check failed and the test
    // returned early. The hook set by exportEncoding() refers to that test's local variables, so
    // it must be gone before another message box could call it.
    setMessageBoxTestHook(nullptr);
}

void tst_SharedWidgets::nameValidator_data()
{
    // Passed to the validator's constructor. With false, leading blanks still go but the letters
    // stay as typed.
    QTest::addColumn<bool>("capitalise");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fixed");

    QTest::newRow("leading blanks") << true << "  anne"
                                    << "Anne";
    // A letter after a blank or a hyphen is raised, one after an apostrophe is not: "o'neil"
    // becomes "O'neil".
    QTest::newRow("hyphen and apostrophe") << true << "mary-jane o'neil"
                                           << "Mary-Jane O'neil";
    // A capital the user typed in mid-word survives, so the validator must not lower the rest of a
    // word.
    QTest::newRow("capital after apostrophe kept") << true << "o'Neil"
                                                   << "O'Neil";
    // A digit ends a word as a blank does, so the "r" of "3rd" counts as a first letter.
    QTest::newRow("after a digit") << true << "3rd"
                                   << "3Rd";
    // The leading tab goes as a blank would, and letters beyond ASCII are raised too.
    QTest::newRow("accented") << true << "\t\u00e9lodie \u00e5se"
                              << "\u00c9lodie \u00c5se";
    QTest::newRow("not capitalised") << false << "  anne o'neil"
                                     << "anne o'neil";
    // Nothing is left of this one, and nameValidator() still expects the empty result to be
    // Acceptable.
    QTest::newRow("blanks only") << true << "   "
                                 << "";
}

void tst_SharedWidgets::nameValidator()
{
    QFETCH(bool, capitalise);
    QFETCH(QString, typed);
    QFETCH(QString, fixed);

    MNNameValidator validator(nullptr, capitalise);
    QString text = typed;
    // fixup() and validate() both change the text in place and must agree on the result, so each
    // starts from the text as typed.
    validator.fixup(text);
    QCOMPARE(text, fixed);

    text = typed;
    // The cursor starts behind the last character, as it does while typing.
    int position = int(typed.size());
    QCOMPARE(validator.validate(text, position), QValidator::Acceptable);
    QCOMPARE(text, fixed);
    // The cursor has to move back by the blanks removed: for "  anne" it goes from 6 to 4. A
    // cursor left at 6 would lie beyond the shortened text.
    QCOMPARE(position, int(fixed.size()));
}

void tst_SharedWidgets::nameValidatorWhileTyping()
{
    QLineEdit edit;
    // setValidator() does not take ownership, so the parent given here is what deletes the
    // validator.
    edit.setValidator(new MNNameValidator(&edit, true));
    QVERIFY(showWidgetActive(&edit));
    // The validator runs after each key. The two blanks vanish as they arrive, while the blank
    // between the words has to stay.
    QTest::keyClicks(&edit, "  mary o'neil");
    QCOMPARE(edit.text(), QString("Mary O'neil"));

    // Blanks pasted in front: typing goes on at the end, not one letter early.
    edit.clear();
    edit.insert("   anne");
    QCOMPARE(edit.text(), QString("Anne"));
    // Seven characters went in and three blanks came off, which leaves the cursor at 4, behind the
    // last letter.
    QCOMPARE(edit.cursorPosition(), 4);
    QTest::keyClicks(&edit, "x");
    QCOMPARE(edit.text(), QString("Annex"));
}

void tst_SharedWidgets::transliteration_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ascii");

    // Quotes, tabs, ampersands and line breaks are ASCII already and must come through untouched.
    QTest::newRow("plain") << "Table 1, \"Smith\"\t&\n"
                           << "Table 1, \"Smith\"\t&\n";
    QTest::newRow("accents") << "Cr\u00e8me br\u00fbl\u00e9e \u00c5ngstr\u00f6m"
                             << "Creme brulee Angstrom";
    // Here the accent is a combining character of its own after the "e"; it is dropped and does
    // not turn into a question mark.
    QTest::newRow("already decomposed") << "Jose\u0301"
                                        << "Jose";
    // Unicode does not decompose the sharp s, the barred L, the OE ligature or the slashed o, so
    // stripping accents alone would not convert them. The result can be longer than the input, as
    // one letter may become two.
    QTest::newRow("letters spelled out") << "Stra\u00dfe \u0141\u00f3d\u017a \u0152uvre S\u00f8ren"
                                         << "Strasse Lodz OEuvre Soren";
    QTest::newRow("typographic marks") << "\u201cHi\u201d \u2013 it\u2019s\u2026"
                                       << "\"Hi\" - it's...";
    // Each character without a replacement gives one question mark, so two ideographs give two.
    QTest::newRow("no ASCII form") << "\u65e5\u672c \u20ac5"
                                   << "?? ?5";
    // QString holds this character as two code units, a surrogate pair, yet it has to give a
    // single question mark.
    QTest::newRow("outside the basic plane") << "party \U0001F389!"
                                             << "party ?!";
}

void tst_SharedWidgets::transliteration()
{
    QFETCH(QString, text);
    QFETCH(QString, ascii);
    QCOMPARE(transliterateToAscii(text), ascii);
}

void tst_SharedWidgets::exportEncoding_data()
{
    // The rows expect a question for format 1 alone, and there only when the text has characters
    // beyond ASCII. Formats 0, 2 and 7 are written as UTF-8 without asking.
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answer"); // a button's text, or "Escape"
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QByteArray>("written");

    const QString unicode = "Z\u00fcrich \u65e5";
    const QByteArray utf8 = unicode.toUtf8();
    const QString convert = "Convert to ASCII";
    const QString keep = "Keep Unicode characters";
    // The answer is "convert" in the rows that expect no question, so a question asked by mistake
    // would change the bytes of the Unicode texts as well as the count.
    QTest::newRow("tab-separated") << 0 << unicode << convert << false << utf8;
    QTest::newRow("HTML") << 2 << unicode << convert << false << utf8;
    QTest::newRow("CSV, plain ASCII")
            << 1 << "Zurich,1" << convert << false << QByteArray("Zurich,1");
    // The u with its dots becomes a plain "u" and the ideograph a question mark, so the converted
    // bytes are pure ASCII.
    QTest::newRow("CSV, convert") << 1 << unicode << convert << true << QByteArray("Zurich ?");
    QTest::newRow("CSV, keep") << 1 << unicode << keep << true << utf8;
    QTest::newRow("CSV, Escape keeps") << 1 << unicode << "Escape" << true << utf8;
    QTest::newRow("other format") << 7 << unicode << convert << false << utf8;
}

void tst_SharedWidgets::exportEncoding()
{
    QFETCH(int, format);
    QFETCH(QString, text);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    QFETCH(QByteArray, written);

    QStringList questions;
    QStringList buttons;
    // Stands in for the user. It records the question and the captions, then returns the position
    // of the wanted button in request.buttons. The lambda holds references to this function's
    // locals, so it must not be called once the test has returned.
    setMessageBoxTestHook([&](const MNMessageBoxRequest &request) {
        questions.append(request.text);
        buttons = request.buttons;
        // Blank captions are dropped from the copy only. The position returned below counts in the
        // full list, blank entries included.
        buttons.removeAll(QString());
        if (answer == "Escape") {
            // A shown box answers Escape with its escape button.
            request.box->show();
            QTest::keyClick(request.box, Qt::Key_Escape);
            return -1;
        }
        // A caption that is not in the list gives -1, the same value as the Escape branch returns;
        // the checks on the captions below tell the two apart.
        return int(request.buttons.indexOf(answer));
    });

    QBuffer buffer;
    // The buffer has to be open for writing before the call, as the text goes straight into it.
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(askConvertToAscii(format, &buffer, text));
    QCOMPARE(buffer.data(), written);
    // Counts the questions as well, so asking twice fails even when the bytes are right.
    QCOMPARE(questions.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(questions.constFirst(),
                 QString("The text contains Unicode characters. Excel and other applications "
                         "are often unable to correctly handle Unicode characters in CSV files.\n"
                         "What would you like to do with the Unicode characters?"));
        QCOMPARE(buttons.size(), 2);
        QVERIFY(buttons.contains("Convert to ASCII"));
        QVERIFY(buttons.contains("Keep Unicode characters"));
    }
}

void tst_SharedWidgets::clickableLabel()
{
    MNClickableLabel label;
    QSignalSpy spy(&label, &MNClickableLabel::clicked);
    // Qt Test presses in the middle of the widget when no position is given, so the label gets a
    // size of its own.
    label.resize(40, 20);
    // The signal comes with the press, for the right button too, and the release adds no second
    // one.
    QTest::mousePress(&label, Qt::RightButton);
    QCOMPARE(spy.count(), 1);
    QTest::mouseRelease(&label, Qt::RightButton);
    QCOMPARE(spy.count(), 1);
}

void tst_SharedWidgets::webLinkLabel_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("web");

    QTest::newRow("help topic") << "Merging" << "Merge_import.htm" << false;
    // The ":/" in this target must not make it a web address: it is expected to arrive as a help
    // topic, unchanged.
    QTest::newRow("topic with ':/'") << "Clip art" << "qrc:/Find_free_clipart.htm" << false;
    QTest::newRow("web page") << "Video" << "https://example.org/video.html" << true;
    // The caption brings its own link. After the conversion no "href" may be left in the text, or
    // the label would have a link beside the event filter.
    QTest::newRow("caption given as an anchor")
            << "<a href=\"#\">Tutorial</a>" << "9_import_guests.htm" << false;
}

void tst_SharedWidgets::webLinkLabel()
{
    QFETCH(QString, caption);
    QFETCH(QString, target);
    QFETCH(bool, web);

    QStringList opened;
    // Collects the web addresses here; help topics are read from shell.topics below. Together the
    // two lists show which way a target went.
    setOpenUrlTestHook([&opened](const QString &address) {
        opened << address;
        return true;
    });
    MNHelpShell shell;
    QWidget window;
    auto *label = new QLabel(caption, &window);
    makeWebLinkLabel(label, target);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(label->text().contains(QStringLiteral("text-decoration: underline")));
    QVERIFY(label->text().contains(QStringLiteral("color:#0000ff")));
    QVERIFY(!label->text().contains(QStringLiteral("href")));
    QVERIFY(label->isVisible());

    // Any button's press opens the target and goes no further; releases and
    // moves pass.
    // The filter has no meta-object of its own: found by its C++ type.
    MNShowWebPage *filter = nullptr;
    // The filter is a child of the label and so lives as long as it does.
    for (QObject *child : label->children()) {
        if (auto *page = dynamic_cast<MNShowWebPage *>(child))
            filter = page;
    }
    QVERIFY(filter);
    QCOMPARE(filter->target(), target);
    // These events are built by hand so that the filter's return value can be checked directly:
    // true swallows the event, false lets it through.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2),
                        label->mapToGlobal(QPointF(2, 2)), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QVERIFY(filter->eventFilter(label, &press));
    QVERIFY(!filter->eventFilter(label, &release));
    // This click travels through the installed filter. Its press opens the target a second time
    // after the direct call above, hence two entries in the list.
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(web ? opened : shell.topics, (QStringList { target, target }));
    // The list for the other kind of target must stay empty, so a target is not opened both ways.
    QVERIFY((web ? shell.topics : opened).isEmpty());
    // The hook refers to the local list, and cleanup() resets only the message box hook, so this
    // one is dropped here.
    setOpenUrlTestHook(nullptr);

    // A link to help stays hidden while help cannot be shown.
    shell.helpAvailable = false;
    QWidget other;
    auto *later = new QLabel(QStringLiteral("Later"), &other);
    makeWebLinkLabel(later, target);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    // With its window on screen the label is visible unless it was hidden explicitly. Web links do
    // not depend on help and stay.
    QCOMPARE(later->isVisible(), web);
}

void tst_SharedWidgets::labelButton()
{
    MNLabelButton button;
    // Small enough for the point (500, 500) used below to lie well outside.
    button.resize(60, 24);
    QSignalSpy spy(&button, &MNLabelButton::clicked);
    QCOMPARE(button.frameShadow(), QFrame::Raised);
    QTest::mousePress(&button, Qt::LeftButton);
    // The frame shows the pressed state: Plain while the button is held, Raised again after the
    // release. The click is reported with the release, so the count is still 0 here.
    QCOMPARE(button.frameShadow(), QFrame::Plain);
    QCOMPARE(spy.count(), 0);
    // Released away from the button: still a click.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(500, 500));
    QCOMPARE(button.frameShadow(), QFrame::Raised);
    QCOMPARE(spy.count(), 1);
}

void tst_SharedWidgets::colourButtonChooser()
{
    MNColourButton button;
    QCOMPARE(button.text(), QString("..."));
    QVERIFY(button.showAlpha());
    // The chosen colour is kept in the palette under the button's background role, so setting the
    // palette sets the starting colour.
    QPalette pal = button.palette();
    pal.setColor(button.backgroundRole(), QColor(10, 120, 200));
    button.setPalette(pal);
    QSignalSpy spy(&button, &MNColourButton::colourChanged);

    // Cancelled, or the same colour chosen: nothing changed, nothing told.
    answerColourDialog(QColor());
    // Returns once the chooser has closed, which is why the answer is arranged on the line before.
    button.changeColour();
    answerColourDialog(QColor(10, 120, 200));
    button.changeColour();
    QCOMPARE(spy.count(), 0);
    QCOMPARE(button.colour(), QColor(10, 120, 200));

    // Space on the focused button opens the chooser too.
    QVERIFY(showWidgetActive(&button));
    button.setFocus();
    answerColourDialog(QColor(250, 240, 10));
    QTest::keyClick(&button, Qt::Key_Space);
    QCOMPARE(spy.count(), 1);
    // The signal carries the new colour as its first argument.
    QCOMPARE(spy.at(0).at(0).value<QColor>(), QColor(250, 240, 10));
    QCOMPARE(button.colour(), QColor(250, 240, 10));
    // The inactive colour group must change too, or the button would show its old colour whenever
    // its window is not the active one.
    QCOMPARE(button.palette().color(QPalette::Inactive, button.backgroundRole()),
             QColor(250, 240, 10));

    // The "..." stays readable on a dark colour.
    answerColourDialog(QColor(0, 0, 0));
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
    // Grabbing forces a paint, so a text colour picked while painting is in the palette before the
    // next line reads it.
    button.grab();
    QVERIFY(button.palette().color(button.foregroundRole()) != QColor(0, 0, 0));
}

void tst_SharedWidgets::colourButtonTransparent()
{
    MNColourButton button;
    button.resize(60, 30);
    QPalette pal = button.palette();
    pal.setColor(button.backgroundRole(), QColor(255, 0, 0));
    button.setPalette(pal);
    // Rendered off screen, so the test needs no visible window. Red fills most of the button, with
    // the frame and the text in other colours.
    const QImage opaque = button.grab().toImage();
    QCOMPARE(mostCommonColour(opaque), QColor(255, 0, 0));

    // The same red with alpha 0, so what shows should be the checker pattern alone.
    pal.setColor(button.backgroundRole(), QColor(255, 0, 0, 0));
    button.setPalette(pal);
    const QImage transparent = button.grab().toImage();
    // The checker pattern covers the whole button, frame and text included.
    QVERIFY(hasPixel(transparent, QColor(204, 204, 204)));
    QVERIFY(hasPixel(transparent, QColor(255, 255, 255)));
    QVERIFY(!hasPixel(transparent, QColor(255, 0, 0)));
    // The pattern starts white in the top left corner, where a frame would otherwise lie, and has
    // turned grey eight pixels further right.
    QCOMPARE(transparent.pixelColor(1, 1), QColor(255, 255, 255));
    QCOMPARE(transparent.pixelColor(9, 1), QColor(204, 204, 204));
}

void tst_SharedWidgets::revealButton()
{
    MNRevealButton button;
    QSignalSpy spy(&button, &MNRevealButton::reveal);
    QVERIFY(!button.isRevealed());
    QCOMPARE(button.text(), QString("more"));
    QCOMPARE(button.toolTip(), QString("Reveal more options."));
    QCOMPARE(button.size(), QSize(32, 32));
    // The font is fitted to the button: "more" should be about 24 of the 32 pixels wide, which
    // leaves some 4 on either side.
    QVERIFY(qAbs(QFontMetricsF(button.font()).horizontalAdvance("more") - 24) < 3);

    button.setRevealed(true);
    // Setting the same state again still emits the signal, so the count is 2 and not 1.
    button.setRevealed(true);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toBool(), true);
    QCOMPARE(button.text(), QString("less"));
    QCOMPARE(button.toolTip(), QString("Reveal less options."));

    QVERIFY(showWidgetActive(&button));
    // A left click toggles, here from revealed back to hidden, and reports the new state. The
    // right click further down changes nothing.
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(!button.isRevealed());
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(2).at(0).toBool(), false);
    QTest::mouseClick(&button, Qt::RightButton);
    QVERIFY(!button.isRevealed());
    QCOMPARE(spy.count(), 3);

    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Return);
    QVERIFY(button.isRevealed());
    QTest::keyClick(&button, Qt::Key_Space);
    QVERIFY(!button.isRevealed());
    // Return and Space each toggled once, which takes the count from 3 to 5.
    QCOMPARE(spy.count(), 5);
}

void tst_SharedWidgets::findEditClearing()
{
    QDialog dialog;
    auto *edit = new MNFindEdit(&dialog, "Search table names");
    QVERIFY(showWidgetActive(&dialog));
    edit->setFocus();
    QToolButton *clear = edit->clearButton();
    // Asks for the button's own hidden flag, which does not depend on whether the window is on
    // screen.
    QVERIFY(clear->isHidden());

    QTest::keyClicks(edit, "Rose");
    QVERIFY(!clear->isHidden());
    // The button empties the field and with that hides itself again.
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(edit->text(), QString());
    QVERIFY(clear->isHidden());

    // Escape empties the field and leaves the dialog open; on an empty field
    // it reaches the dialog as usual.
    QTest::keyClicks(edit, "Oak");
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(edit->text(), QString());
    QVERIFY(clear->isHidden());
    QVERIFY(dialog.isVisible());
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
}

void tst_SharedWidgets::findEditHint()
{
    QWidget window;
    auto *edit = new MNFindEdit(&window, QString());
    auto *other = new QLineEdit(&window);
    // Moved below the field under test, so the two do not overlap.
    other->move(0, 40);
    edit->resize(200, edit->sizeHint().height());
    QVERIFY(edit->cornerRadius() > 0);
    QVERIFY(showWidgetActive(&window));

    // Compare the field with and without a hint.
    const auto differsWithHint = [edit] {
        // Takes one picture without a hint and one with it. The wide letters make sure a drawn
        // hint changes pixels. The hint stays set afterwards, which the last check of this test
        // relies on.
        edit->setHintText(QString());
        const QImage without = edit->grab().toImage();
        edit->setHintText("WWWWWWWW");
        return edit->grab().toImage() != without;
    };
    other->setFocus();
    // The hint is drawn only when the field is empty and without focus. The next two checks break
    // one of these conditions each.
    QVERIFY(differsWithHint());
    edit->setFocus();
    QVERIFY(!differsWithHint());
    other->setFocus();
    edit->setText("Oak");
    QVERIFY(!differsWithHint());
    // Not drawing the hint must not lose its text.
    QCOMPARE(edit->hintText(), QString("WWWWWWWW"));
}

// The .moc file has to follow the class: a Q_OBJECT class declared in a .cpp file needs its moc
// output included where the full declaration is known.
MN_TEST_MAIN(tst_SharedWidgets)
#include "tst_sharedwidgets.moc"
