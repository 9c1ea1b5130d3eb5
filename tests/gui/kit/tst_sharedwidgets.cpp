// The small widgets and helpers that forms and filter bars share.
#include "mngroup.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnnamevalidator.h"
#include "mnpartialgroup.h"
#include "mnpartialgroupsort.h"
#include "mnsharedwidgets.h"
#include "mntestsupport.h"
#include "mntextencoding.h"
#include "mntimer.h"

#include <QApplication>
#include <QBuffer>
#include <QColorDialog>
#include <QDialog>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

bool showActive(QWidget *widget)
{
    widget->show();
    widget->activateWindow();
    return QTest::qWaitForWindowActive(widget);
}

// Answers the next colour chooser: picks the colour when valid, else cancels.
void answerColourDialog(const QColor &choice)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, choice] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        if (choice.isValid()) {
            dialog->setCurrentColor(choice);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    poll->start(10);
}

QColor mostCommonColour(const QImage &image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb best = 0;
    int bestCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return QColor::fromRgb(best);
}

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

class tst_SharedWidgets : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void timerIgnoresEarlyTimeouts_data();
    void timerIgnoresEarlyTimeouts();
    void timerRunsOnTheRealClock();

    void nameValidator_data();
    void nameValidator();
    void nameValidatorWhileTyping();

    void partialGroupsSorted_data();
    void partialGroupsSorted();

    void transliteration_data();
    void transliteration();
    void exportEncoding_data();
    void exportEncoding();

    void clickableLabel();
    void labelButton();
    void colourButtonChooser();
    void colourButtonTransparent();
    void revealButton();
    void findEditClearing();
    void findEditHint();
};

void tst_SharedWidgets::cleanup()
{
    MNTimer::setClockForTesting(nullptr);
    setMessageBoxTestHook(nullptr);
}

void tst_SharedWidgets::timerIgnoresEarlyTimeouts_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<bool>("passed");

    QTest::newRow("auto-save, 30 s") << 60000 << qint64(30000) << false;
    QTest::newRow("auto-save, 58.9 s") << 60000 << qint64(58999) << false;
    QTest::newRow("auto-save, 59 s") << 60000 << qint64(59000) << true;
    QTest::newRow("auto-save, late") << 60000 << qint64(600000) << true;
    QTest::newRow("short interval, at once") << 1500 << qint64(0) << true;
}

void tst_SharedWidgets::timerIgnoresEarlyTimeouts()
{
    QFETCH(int, interval);
    QFETCH(qint64, elapsed);
    QFETCH(bool, passed);

    qint64 now = 1000000;
    MNTimer::setClockForTesting([&] { return now; });
    MNTimer timer;
    QCOMPARE(timer.interval(), -1);
    QSignalSpy spy(&timer, &MNTimer::timeout);
    timer.start(interval, false);
    QVERIFY(timer.isActive());

    now += elapsed;
    if (!passed) {
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QString("ignoring spurious timer update after %1 sec "
                                                "(expected %2 msec)")
                                                .arg(elapsed / 1000)
                                                .arg(interval)));
    }
    QVERIFY(QMetaObject::invokeMethod(&timer, "timeoutFired"));
    QCOMPARE(spy.count(), passed ? 1 : 0);

    // Early is measured from the last timeout passed on.
    now += interval;
    QVERIFY(QMetaObject::invokeMethod(&timer, "timeoutFired"));
    QCOMPARE(spy.count(), passed ? 2 : 1);

    timer.stop();
    QVERIFY(!timer.isActive());
    timer.setInterval(5000);
    QCOMPARE(timer.interval(), 5000);
    QVERIFY(!timer.isActive());
}

void tst_SharedWidgets::timerRunsOnTheRealClock()
{
    MNTimer timer;
    QSignalSpy spy(&timer, &MNTimer::timeout);
    timer.start(20, true);
    QVERIFY(spy.wait(2000));
    QCOMPARE(spy.count(), 1);
    QVERIFY(!timer.isActive());

    timer.start(10000, false);
    timer.setInterval(20);
    QCOMPARE(timer.interval(), 20);
    QVERIFY(spy.wait(2000));
}

void tst_SharedWidgets::nameValidator_data()
{
    QTest::addColumn<bool>("capitalise");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fixed");

    QTest::newRow("leading blanks") << true << "  anne" << "Anne";
    QTest::newRow("hyphen and apostrophe") << true << "mary-jane o'neil" << "Mary-Jane O'neil";
    QTest::newRow("capital after apostrophe kept") << true << "o'Neil" << "O'Neil";
    QTest::newRow("after a digit") << true << "3rd" << "3Rd";
    QTest::newRow("accented") << true << "\t\u00e9lodie \u00e5se" << "\u00c9lodie \u00c5se";
    QTest::newRow("not capitalised") << false << "  anne o'neil" << "anne o'neil";
    QTest::newRow("blanks only") << true << "   " << "";
}

void tst_SharedWidgets::nameValidator()
{
    QFETCH(bool, capitalise);
    QFETCH(QString, typed);
    QFETCH(QString, fixed);

    MNNameValidator validator(nullptr, capitalise);
    QString text = typed;
    validator.fixup(text);
    QCOMPARE(text, fixed);

    text = typed;
    int position = int(typed.size());
    QCOMPARE(validator.validate(text, position), QValidator::Acceptable);
    QCOMPARE(text, fixed);
    QCOMPARE(position, int(fixed.size()));
}

void tst_SharedWidgets::nameValidatorWhileTyping()
{
    QLineEdit edit;
    edit.setValidator(new MNNameValidator(&edit, true));
    QVERIFY(showActive(&edit));
    QTest::keyClicks(&edit, "  mary o'neil");
    QCOMPARE(edit.text(), QString("Mary O'neil"));

    // Blanks pasted in front: typing goes on at the end, not one letter early.
    edit.clear();
    edit.insert("   anne");
    QCOMPARE(edit.text(), QString("Anne"));
    QCOMPARE(edit.cursorPosition(), 4);
    QTest::keyClicks(&edit, "x");
    QCOMPARE(edit.text(), QString("Annex"));
}

void tst_SharedWidgets::partialGroupsSorted_data()
{
    // Each entry "name:vips" is inserted in turn; the result lists the names.
    QTest::addColumn<bool>("vipsFirst");
    QTest::addColumn<QStringList>("inserted");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("by name, natural")
            << false << QStringList { "Table 10:0", "table 9:2", "Alder:1" }
            << QStringList { "Alder", "table 9", "Table 10" };
    QTest::newRow("by name, equal names newest first")
            << false << QStringList { "Smith:0", "Jones:0", "smith:0" }
            << QStringList { "Jones", "smith", "Smith" };
    QTest::newRow("VIPs first, whatever the names")
            << true << QStringList { "Adams:1", "Baker:1", "Zane:2", "Carter:0" }
            << QStringList { "Zane", "Adams", "Baker", "Carter" };
    QTest::newRow("VIPs first, equal counts and names newest first")
            << true << QStringList { "Smith:1", "Jones:2", "Smith:1" }
            << QStringList { "Jones", "Smith#2", "Smith#0" };
}

void tst_SharedWidgets::partialGroupsSorted()
{
    QFETCH(bool, vipsFirst);
    QFETCH(QStringList, inserted);
    QFETCH(QStringList, order);

    std::vector<std::unique_ptr<MNGroup>> groups;
    std::vector<std::unique_ptr<MNGuest>> guests;
    std::vector<std::unique_ptr<MNPartialGroup>> partials;
    QHash<MNPartialGroup *, int> insertedAt;
    QList<MNPartialGroup *> list;
    for (int i = 0; i < inserted.size(); ++i) {
        const QStringList parts = inserted.at(i).split(':');
        groups.push_back(std::make_unique<MNGroup>(QString(), MNGroupContact(), parts.at(0),
                                                   QString()));
        QList<MNGuest *> members;
        // Two members, of which the first vips are VIPs.
        for (int m = 0; m < 2; ++m) {
            guests.push_back(std::make_unique<MNGuest>(
                    QString(), false, "Guest", QString(), "Guest", parts.at(0), QString(),
                    QString(), 0, 0, false, QString(), nullptr, m < parts.at(1).toInt(), 0,
                    QString(), MNGuestContact(), QList<QVariant>()));
            guests.back()->setGroup(groups.back().get());
            members.append(guests.back().get());
        }
        partials.push_back(std::make_unique<MNPartialGroup>(members));
        insertedAt.insert(partials.back().get(), i);
        insertPartialGroupSorted(list, partials.back().get(), vipsFirst);
    }

    QStringList names;
    for (MNPartialGroup *group : list) {
        const QString name = group->name(false);
        // Equal names are told apart by when they were inserted.
        names.append(order.contains(name) ? name : name + '#' + QString::number(insertedAt[group]));
    }
    QCOMPARE(names, order);
}

void tst_SharedWidgets::transliteration_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ascii");

    QTest::newRow("plain") << "Table 1, \"Smith\"\t&\n" << "Table 1, \"Smith\"\t&\n";
    QTest::newRow("accents") << "Cr\u00e8me br\u00fbl\u00e9e \u00c5ngstr\u00f6m"
                             << "Creme brulee Angstrom";
    QTest::newRow("already decomposed") << "Jose\u0301" << "Jose";
    QTest::newRow("letters spelled out") << "Stra\u00dfe \u0141\u00f3d\u017a \u0152uvre S\u00f8ren"
                                         << "Strasse Lodz OEuvre Soren";
    QTest::newRow("typographic marks") << "\u201cHi\u201d \u2013 it\u2019s\u2026"
                                       << "\"Hi\" - it's...";
    QTest::newRow("no ASCII form") << "\u65e5\u672c \u20ac5" << "?? ?5";
    QTest::newRow("outside the basic plane") << "party \U0001F389!" << "party ?!";
}

void tst_SharedWidgets::transliteration()
{
    QFETCH(QString, text);
    QFETCH(QString, ascii);
    QCOMPARE(transliterateToAscii(text), ascii);
}

void tst_SharedWidgets::exportEncoding_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answer"); // a button's text, or "Escape"
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QByteArray>("written");

    const QString unicode = "Z\u00fcrich \u65e5";
    const QByteArray utf8 = unicode.toUtf8();
    const QString convert = "Convert to ASCII";
    const QString keep = "Keep Unicode characters";
    QTest::newRow("tab-separated") << 0 << unicode << convert << false << utf8;
    QTest::newRow("HTML") << 2 << unicode << convert << false << utf8;
    QTest::newRow("CSV, plain ASCII")
            << 1 << "Zurich,1" << convert << false << QByteArray("Zurich,1");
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
    setMessageBoxTestHook([&](const MNMessageBoxRequest &request) {
        questions.append(request.text);
        buttons = request.buttons;
        buttons.removeAll(QString());
        if (answer == "Escape") {
            // A shown box answers Escape with its escape button.
            request.box->show();
            QTest::keyClick(request.box, Qt::Key_Escape);
            return -1;
        }
        return int(request.buttons.indexOf(answer));
    });

    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(askConvertToAscii(format, &buffer, text));
    QCOMPARE(buffer.data(), written);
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
    label.resize(40, 20);
    QTest::mousePress(&label, Qt::RightButton);
    QCOMPARE(spy.count(), 1);
    QTest::mouseRelease(&label, Qt::RightButton);
    QCOMPARE(spy.count(), 1);
}

void tst_SharedWidgets::labelButton()
{
    MNLabelButton button;
    button.resize(60, 24);
    QSignalSpy spy(&button, &MNLabelButton::clicked);
    QCOMPARE(button.frameShadow(), QFrame::Raised);
    QTest::mousePress(&button, Qt::LeftButton);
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
    QPalette pal = button.palette();
    pal.setColor(button.backgroundRole(), QColor(10, 120, 200));
    button.setPalette(pal);
    QSignalSpy spy(&button, &MNColourButton::colourChanged);

    // Cancelled: reported all the same, with the colour unchanged.
    answerColourDialog(QColor());
    button.changeColour();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QColor>(), QColor(10, 120, 200));
    QCOMPARE(button.colour(), QColor(10, 120, 200));

    // Space on the focused button opens the chooser too.
    QVERIFY(showActive(&button));
    button.setFocus();
    answerColourDialog(QColor(250, 240, 10));
    QTest::keyClick(&button, Qt::Key_Space);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(button.colour(), QColor(250, 240, 10));
    QCOMPARE(button.palette().color(QPalette::Inactive, button.backgroundRole()),
             QColor(250, 240, 10));

    // The "..." stays readable on a dark colour.
    answerColourDialog(QColor(0, 0, 0));
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(spy.count(), 3);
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
    const QImage opaque = button.grab().toImage();
    QCOMPARE(mostCommonColour(opaque), QColor(255, 0, 0));

    pal.setColor(button.backgroundRole(), QColor(255, 0, 0, 0));
    button.setPalette(pal);
    const QImage transparent = button.grab().toImage();
    // The checker pattern covers the whole button, frame and text included.
    QVERIFY(hasPixel(transparent, QColor(204, 204, 204)));
    QVERIFY(hasPixel(transparent, QColor(255, 255, 255)));
    QVERIFY(!hasPixel(transparent, QColor(255, 0, 0)));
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
    QVERIFY(qAbs(QFontMetricsF(button.font()).horizontalAdvance("more") - 24) < 3);

    button.setRevealed(true);
    button.setRevealed(true);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toBool(), true);
    QCOMPARE(button.text(), QString("less"));
    QCOMPARE(button.toolTip(), QString("Reveal less options."));

    QVERIFY(showActive(&button));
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
    QCOMPARE(spy.count(), 5);
}

void tst_SharedWidgets::findEditClearing()
{
    QDialog dialog;
    auto *edit = new MNFindEdit(&dialog, "Search table names");
    QVERIFY(showActive(&dialog));
    edit->setFocus();
    QToolButton *clear = edit->clearButton();
    QVERIFY(clear->isHidden());

    QTest::keyClicks(edit, "Rose");
    QVERIFY(!clear->isHidden());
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
    other->move(0, 40);
    edit->resize(200, edit->sizeHint().height());
    QVERIFY(edit->cornerRadius() > 0);
    QVERIFY(showActive(&window));

    // Compare the field with and without a hint.
    const auto differsWithHint = [edit] {
        edit->setHintText(QString());
        const QImage without = edit->grab().toImage();
        edit->setHintText("WWWWWWWW");
        return edit->grab().toImage() != without;
    };
    other->setFocus();
    QVERIFY(differsWithHint());
    edit->setFocus();
    QVERIFY(!differsWithHint());
    other->setFocus();
    edit->setText("Oak");
    QVERIFY(!differsWithHint());
    QCOMPARE(edit->hintText(), QString("WWWWWWWW"));
}

QTEST_MAIN(tst_SharedWidgets)
#include "tst_sharedwidgets.moc"
