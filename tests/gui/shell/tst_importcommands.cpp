// The ways into the guest import in the main window: drops of files and
// vCard text, File > Import... with its choice, the vCard file command and
// quick add, each with its undo step.
#include "mnballoontips.h"
#include "mndocument.h"
#include "mndropevents.h"
#include "mnfiles.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mngroupslistview.h"
#include "mnguestslistview.h"
#include "mnpanetabs.h"
#include "mnimportchoicedlgimpl.h"
#include "mnimportdatadlgimpl.h"
#include "mnimportgridmodel.h"
#include "mnimportwarningdlgimpl.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnmodaldialog.h"
#include "mnplanbuilder.h"
#include "mnplanwriter.h"
#include "mnquickinsertguestsdlgimpl.h"
#include "mnshellfixture.h"
#include "mntestsupport.h"
#include "mnusersettings.h"
#include "mnviewsettings.h"
#include "mntestmain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <memory>

namespace {

// Builds one vCard 3.0 of six CRLF lines. N takes the last name first, FN the first name first,
// hence the swapped placeholders. An empty category still writes its CATEGORIES line, which keeps
// the number of lines and the size predictable for the tests that count them.
QString importCard(const QString &first, const QString &last, const QString &category)
{
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:%2;%1;;;\r\nFN:%1 %2\r\n"
                          "CATEGORIES:%3\r\nEND:VCARD\r\n")
            .arg(first, last, category);
}

} // namespace

// Each test row gets a window, a document and a directory of its own from init(). Answers are
// arranged before the command that needs them: hooks stand in for file prompts, onModalDialog()
// handles a dialog while the command is still running, and answerWith() sets the reply to a
// message. Afterwards the tests read the document, undoText() and the recorded messages. Drops
// given to postDroppedData() are only queued, so sendPostedEvents() has to run before anything can
// be checked.
class tst_ImportCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void droppedDataIsPosted_data();
    void droppedDataIsPosted();
    void twoVCardFilesMakeOneUndoStep();
    void onlyTheFirstPlanOrDataFileActs_data();
    void onlyTheFirstPlanOrDataFileActs();
    void droppedPlanAsksAboutChanges_data();
    void droppedPlanAsksAboutChanges();
    void picturesAreAcceptedButImportNothing_data();
    void picturesAreAcceptedButImportNothing();
    void droppedVCardText();
    void droppedTextWithoutCards();
    void droppedTextThatCannotBeDecoded();
    void droppedTextTooLarge_data();
    void droppedTextTooLarge();
    void fileImportTakesTheUndoStepBeforeTheWizard();
    void mergedImportLeavesNoRowOnAReplacedGuest();
    void cancelledChoiceStillRecordsTheTip();
    void vCardFileCommand();
    void vCardDamagedCardCostsOnlyItself();
    void vCardPhonesLeftUnfitCharactersOutSaid_data();
    void vCardPhonesLeftUnfitCharactersOutSaid();
    void vCardFileCommandRefusesPlans_data();
    void vCardFileCommandRefusesPlans();
    void vCardDuplicateIsAsked();
    void vCardGroupsWithoutDefaultsAreListed_data();
    void vCardGroupsWithoutDefaultsAreListed();
    void vCardFileInUtf16WithoutAMark();
    void textFileDecodedWholeOrRefused_data();
    void textFileDecodedWholeOrRefused();
    void quickAddIsOneUndoStep();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    QString undoText();
    // Both accessors hand out objects the fixture owns. They are good from init() to cleanup() and
    // must not be kept beyond that.
    MNMainWinImpl *window() { return m_shell->window(); }
    MNDocument *document() { return m_shell->document(); }

    std::unique_ptr<MNShellFixture> m_shell;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before each data row, not only before each test, so rows never see one another's guests,
// settings or undo steps.
void tst_ImportCommands::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_shell->settings()->initDefaultTitlesAndSuffixes();
    m_dir = std::make_unique<QTemporaryDir>();
    // Save As answers as if the user cancelled its file prompt.
    MNMainWinImpl::setSaveFileDialogRunner(
            [](QWidget *, const QString &, const QString &) { return QString(); });
    // The wizard without a source asks for one: none is chosen.
    MNImportDataDlgImpl::setFileChooserTestHook(
            [](QWidget *, const QString &) { return QString(); });
}

void tst_ImportCommands::cleanup()
{
    // The hook belongs to the class, not to a wizard, and would otherwise stay in place after the
    // test that set it.
    MNImportDataDlgImpl::setFileChooserTestHook(nullptr);
    // The window goes before the directory, since its plan may have been opened from a file in
    // there.
    m_shell.reset();
    m_dir.reset();
}

// Returns the full path in the test's own directory and replaces a file of the same name. A failed
// or short write aborts the run, because a test on incomplete input would prove nothing. The file
// is closed as it goes out of scope, so the caller finds all bytes on disk.
QString tst_ImportCommands::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Gives the menu text with its ampersand, or an empty string while Undo is disabled. One
// comparison can therefore check both that a step exists and what it is called, and an empty
// result means there is nothing to undo.
QString tst_ImportCommands::undoText()
{
    QAction *undo = window()->findChild<QAction *>(QStringLiteral("m_editUndoAction"));
    return undo->isEnabled() ? undo->text() : QString();
}

void tst_ImportCommands::droppedDataIsPosted_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("withUrl");
    QTest::addColumn<bool>("posted");
    QTest::addColumn<int>("eventType");

    QTest::newRow("a file") << QByteArray() << true << true << 1009;
    // Files win over text: with both in the drop, 1009 is expected and not the 1010 of card text.
    QTest::newRow("a file and text") << QByteArray("BEGIN:VCARD") << true << true << 1009;
    QTest::newRow("vCard text") << QByteArray("BEGIN:VCARD\nFN:A\nEND:VCARD") << false << true
                                << 1010;
    QTest::newRow("lower-case vCard text")
            << QByteArray("begin:vcard\nfn:A\nend:vcard") << false << true << 1010;
    QTest::newRow("other text") << QByteArray("Ann Smith") << false << false << 0;
    // The card has to stand at the start. With "Hi" in front the drop is refused, although a card
    // follows.
    QTest::newRow("card later in the text")
            << QByteArray("Hi\nBEGIN:VCARD\nEND:VCARD") << false << false << 0;
    QTest::newRow("nothing") << QByteArray() << false << false << 0;
}

void tst_ImportCommands::droppedDataIsPosted()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, withUrl);
    QFETCH(bool, posted);
    QFETCH(int, eventType);

    // An object that records what is posted in the window's place is not
    // possible: the window posts to itself, so the test looks at the queue
    // through an event filter.
    MNMainWinImpl *main = window();
    QList<int> seen;
    // Needs no Q_OBJECT, which a local type could not have anyway: it only overrides a virtual
    // method and has no signals or slots.
    struct Recorder : QObject
    {
        QList<int> *types;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // Returning true keeps the two drop events from the window, so no import starts here.
            // Other events go through to it untouched.
            if (event->type() == QEvent::Type(1009) || event->type() == QEvent::Type(1010)) {
                types->append(int(event->type()));
                return true;
            }
            return false;
        }
    } recorder;
    recorder.types = &seen;
    main->installEventFilter(&recorder);

    QMimeData data;
    // A null array leaves the text format out of the drop altogether, which is not the same as
    // offering an empty text.
    if (!text.isNull())
        data.setData(QStringLiteral("text/plain"), text);
    if (withUrl)
        data.setUrls({ QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("x.vcf"))) });
    QCOMPARE(main->postDroppedData(&data), posted);
    // A drop without data is refused and must post nothing. The comparison of the recorded events
    // below would show an extra one.
    QVERIFY(!main->postDroppedData(nullptr));
    // Delivers the window's queue now, while the filter is still installed.
    QCoreApplication::sendPostedEvents(main);
    main->removeEventFilter(&recorder);
    QCOMPARE(seen, posted ? QList<int> { eventType } : QList<int>());
}

void tst_ImportCommands::twoVCardFilesMakeOneUndoStep()
{
    MNPlanBuilder(document()).guest(QStringLiteral("Old"), QStringLiteral("Guest")).add();
    // The plan as built is where the history starts.
    window()->resetHistory();
    const QString first = writeFile(QStringLiteral("a.vcf"),
                                    (importCard(QStringLiteral("Ann"), QStringLiteral("Smith"),
                                                QStringLiteral("Family"))
                                     + importCard(QStringLiteral("Bob"), QStringLiteral("Smith"),
                                                  QStringLiteral("Family")))
                                            .toUtf8());
    // The upper-case suffix is deliberate: the file must be taken for a vCard file all the same.
    const QString second = writeFile(
            QStringLiteral("B.VCF"),
            importCard(QStringLiteral("Cy"), QStringLiteral("Jones"), QString()).toUtf8());
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(first), QUrl::fromLocalFile(second) });
    QVERIFY(window()->postDroppedData(&data));
    QCoreApplication::sendPostedEvents(window());

    // One guest from the builder, two from the first file and one from the second.
    QCOMPARE(document()->guestCount(), 4);
    QCOMPARE(document()->groupCount(), 2);
    QCOMPARE(document()->findGroupByName(QStringLiteral("Family"))->guests().size(), 2);
    QVERIFY(document()->needsSaving());
    QCOMPARE(undoText(), QStringLiteral("&Undo Import VCard file"));
    // A single undo has to remove the cards of both files. If each file had its own step, Ann and
    // Bob would still be there and Undo would stay enabled.
    window()->editUndo();
    QCOMPARE(document()->guestCount(), 1);
    QCOMPARE(undoText(), QString());
    QVERIFY(m_shell->messages().entries.isEmpty());
}

void tst_ImportCommands::onlyTheFirstPlanOrDataFileActs_data()
{
    QTest::addColumn<bool>("planFirst");
    // The flag also serves as the expected result of openDroppedFiles(): true for the opened plan,
    // false for the wizard that is cancelled.
    QTest::newRow("plan first") << true;
    QTest::newRow("data file first") << false;
}

void tst_ImportCommands::onlyTheFirstPlanOrDataFileActs()
{
    QObject context;
    QFETCH(bool, planFirst);
    MNDocument other;
    MNPlanBuilder(other).guest(QStringLiteral("Plan"), QStringLiteral("Guest")).add();
    const QString plan = m_dir->filePath(QStringLiteral("other.mn"));
    // A result of 0 means the plan was written; the test needs it on disk before the drop.
    QCOMPARE(writePlanFile(other, plan, MNViewSettings(), true, QStringLiteral("test")), 0);
    const QString csv = writeFile(QStringLiteral("guests.csv"), "First name,Last name\nAnn,Smith\n");

    QString wizardSource;
    // Registered for both rows. In the plan-first row it must not run, which shows in wizardSource
    // staying empty.
    onModalDialog<MNImportDataDlgImpl>(&context, [&](MNImportDataDlgImpl *wizard) {
        wizardSource = wizard->findChild<QLineEdit *>(QStringLiteral("m_sourceLineEdit"))->text();
        wizard->reject();
    });
    const QList<QUrl> urls = planFirst
            ? QList<QUrl> { QUrl::fromLocalFile(plan), QUrl::fromLocalFile(csv) }
            : QList<QUrl> { QUrl::fromLocalFile(csv), QUrl::fromLocalFile(plan) };
    // The result is the wizard's, cancelled here.
    QCOMPARE(window()->openDroppedFiles(urls), planFirst);
    if (planFirst) {
        QCOMPARE(document()->path(), QDir::toNativeSeparators(plan));
        // The one guest is the one from the plan file. Ann from the data file behind it must not
        // be added.
        QCOMPARE(document()->guestCount(), 1);
        QVERIFY(wizardSource.isEmpty());
        // The poll that waited for a wizard closes nothing else.
        QTest::qWait(100);
    } else {
        // The wizard was given the first file, and the checks below show that the plan behind it
        // was not opened.
        QCOMPARE(wizardSource, QDir::toNativeSeparators(csv));
        QVERIFY(document()->path().isEmpty());
        QCOMPARE(document()->guestCount(), 0);
        // The cancelled wizard leaves no undo step.
        QCOMPARE(undoText(), QString());
    }
}

void tst_ImportCommands::droppedPlanAsksAboutChanges_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("opened");

    QTest::newRow("cancel") << "Cancel" << false;
    QTest::newRow("don't save") << "Don't save" << true;
    // The plan was never saved and its file prompt is cancelled: the save
    // fails, and the unsaved plan stays open.
    QTest::newRow("save that does not happen") << "Save" << false;
}

void tst_ImportCommands::droppedPlanAsksAboutChanges()
{
    QFETCH(QString, answer);
    QFETCH(bool, opened);
    MNDocument other;
    MNPlanBuilder(other).guest(QStringLiteral("Plan"), QStringLiteral("Guest")).add();
    const QString plan = m_dir->filePath(QStringLiteral("other.mn"));
    QCOMPARE(writePlanFile(other, plan, MNViewSettings(), true, QStringLiteral("test")), 0);

    // Gives the open plan an unsaved change, without which there would be nothing to ask about.
    MNPlanBuilder(document()).guest(QStringLiteral("Unsaved"), QStringLiteral("Work")).add();
    QVERIFY(document()->needsSaving());
    // Set before the drop, because the question comes up while openDroppedFiles() is still
    // running.
    m_shell->messages().answerWith(answer);
    // True is expected for all three answers, even where the dropped plan is not opened in the
    // end.
    QVERIFY(window()->openDroppedFiles({ QUrl::fromLocalFile(plan) }));
    QCOMPARE(m_shell->messages().withButtons().value(0),
             QStringLiteral("Save changes to this plan?|Save|Don't save|Cancel"));
    // Either plan holds exactly one guest, so the count alone cannot tell them apart. The first
    // name below shows which of them is open.
    QCOMPARE(document()->guestCount(), 1);
    QCOMPARE(document()->guests().constFirst()->firstName(),
             opened ? QStringLiteral("Plan") : QStringLiteral("Unsaved"));
    // The freshly opened plan is unmarked, while the one that stayed open keeps its unsaved mark.
    QCOMPARE(document()->needsSaving(), !opened);
}

void tst_ImportCommands::picturesAreAcceptedButImportNothing_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : { "p.PNG", "p.jpg", "p.gif", "p.tif", "p.tiff", "p.ico", "p.xpm",
                              "p.bmp", "p.webp" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Every file the floor plan takes for a picture: the window opens no import
// wizard on it.
void tst_ImportCommands::picturesAreAcceptedButImportNothing()
{
    QFETCH(QString, name);
    // Which picture formats are known can depend on the Qt installation, so a row for an unknown
    // suffix is skipped instead of failed.
    if (!isPictureSuffix(QFileInfo(name).suffix()))
        QSKIP("this Qt reads no such pictures");
    QObject context;
    bool wizardShown = false;
    onModalDialog<MNImportDataDlgImpl>(
            &context,
            [&wizardShown](MNImportDataDlgImpl *wizard) {
                wizardShown = true;
                wizard->reject();
            },
            25);
    // The content is no picture at all, so the outcome rests on the file's name.
    const QString picture = writeFile(name, "not really");
    QMimeData data;
    // The second address is not a local file. Its .vcf suffix must not lead to an import.
    data.setUrls({ QUrl::fromLocalFile(picture), QUrl(QStringLiteral("https://a.example/x.vcf")) });
    // The drop is accepted although it adds no guest, so the result cannot be read as "something
    // was imported".
    QVERIFY(window()->postDroppedData(&data));
    QCoreApplication::sendPostedEvents(window());
    QVERIFY(!wizardShown);
    QCOMPARE(document()->guestCount(), 0);
    QCOMPARE(undoText(), QString());
    QVERIFY(m_shell->messages().entries.isEmpty());
}

void tst_ImportCommands::droppedVCardText()
{
    QMimeData data;
    // The second card differs in form: lower-case keywords, bare line feeds and no VERSION or FN
    // line. It must still be read next to the regular one.
    data.setData(QStringLiteral("text/plain"),
                 (importCard(QStringLiteral("Ann"), QStringLiteral("Smith"), QString())
                  + QStringLiteral("begin:vcard\nn:Jones;Bob;;;\nend:vcard\n"))
                         .toUtf8());
    QVERIFY(window()->postDroppedData(&data));
    QCoreApplication::sendPostedEvents(window());
    QCOMPARE(document()->guestCount(), 2);
    // Dropped text has its own wording, "vCard(s)", where dropped files give "VCard file". Both
    // cards belong to this one step.
    QCOMPARE(undoText(), QStringLiteral("&Undo Import vCard(s)"));
    window()->editUndo();
    QCOMPARE(document()->guestCount(), 0);
}

void tst_ImportCommands::droppedTextWithoutCards()
{
    // The text starts like a card but has no END line and no N line, and nothing in it may count
    // as a card. The event is sent straight to the window, past postDroppedData(), so it is
    // handled before sendEvent() returns.
    MNDropDataEvent drop(QStringLiteral("text/plain"), QByteArray("BEGIN:VCARD\nFN:Ann Smith\n"));
    QCoreApplication::sendEvent(window(), &drop);
    QCOMPARE(m_shell->messages().texts(),
             QStringList { QStringLiteral(
                     "No vCard(s) detected. If you are dragging from Apple AddressBook make sure "
                     "you drag individual contacts and not groups. You can select multiple "
                     "contacts using the command key.") });
    QCOMPARE(document()->guestCount(), 0);
    QCOMPARE(undoText(), QString());
    // Another format is not read at all.
    m_shell->messages().clear();
    // The event has a different format name, so the card start in its text must raise neither a
    // guest nor the message above.
    MNDropDataEvent other(QStringLiteral("text/html"), QByteArray("<b>BEGIN:VCARD</b>"));
    QCoreApplication::sendEvent(window(), &other);
    QVERIFY(m_shell->messages().entries.isEmpty());
}

// Dropped bytes are decoded as a card file's are: a line that cannot be is
// named, and no guest is made of it.
void tst_ImportCommands::droppedTextThatCannotBeDecoded()
{
    // Fixes how numbers are written, so that the line number in the expected message does not
    // depend on the machine's language.
    QLocale::setDefault(QLocale::c());
    QMimeData data;
    data.setData(QStringLiteral("text/plain"),
                 importCard(QStringLiteral("Ann"), QStringLiteral("Smith"), QString()).toUtf8()
                         + "BEGIN:VCARD\nN:Jones;B\xf6\x62;;;\nEND:VCARD\n");
    QVERIFY(window()->postDroppedData(&data));
    QCoreApplication::sendPostedEvents(window());
    QCOMPARE(m_shell->messages().texts(),
             QStringList { QStringLiteral("The dropped text could not be read as vCards. Line 8 "
                                          "is not UTF-8 text and names no character set.") });
    // Ann's card is readable by itself, yet she is not added: one undecodable line refuses the
    // whole drop.
    QCOMPARE(document()->guestCount(), 0);
    QCOMPARE(undoText(), QString());
}

void tst_ImportCommands::droppedTextTooLarge_data()
{
    // The first row comes to 838,860 times 80, or 67,108,800 bytes, just under 64 MB and far above
    // the limit of 16 MB.
    QTest::addColumn<int>("cards");
    QTest::addColumn<QString>("message");
    // Each card takes 80 bytes.
    QTest::newRow("64 MB of cards")
            << 838860
            << QStringLiteral("The dropped text is too large to be read as vCards: %1 MB, at most "
                              "16 MB.");
    // One card over the limit of 10,000. At 80 bytes each that is about 0.8 MB, well below the
    // size limit, so this row can only fail on the number of cards.
    QTest::newRow("10,001 cards")
            << 10001
            << QStringLiteral("The dropped text holds more than %1 vCards, more than are read at "
                              "once. Drop fewer at a time.")
                       .arg(QLocale().toString(10000));
}

void tst_ImportCommands::droppedTextTooLarge()
{
    // Refused at once with what is wrong: no guest read, no undo step.
    QFETCH(int, cards);
    QFETCH(QString, message);
    const QByteArray card = importCard(QStringLiteral("Ann"), QStringLiteral("Smith"), QString())
                                    .toUtf8();
    QByteArray text;
    // Reserved in one go, so the 64 MB text is not copied again and again while it grows.
    text.reserve(qsizetype(cards) * card.size());
    for (int i = 0; i < cards; ++i)
        text += card;
    // Only the size row still has its placeholder open. Its 67,108,800 bytes divided by 1,048,576
    // round to "64.0". The other message was completed when the row was made.
    if (message.contains(QLatin1String("%1")))
        message = message.arg(QLocale().toString(double(text.size()) / (1 << 20), 'f', 1));
    QMimeData data;
    data.setData(QStringLiteral("text/plain"), text);
    QVERIFY(window()->postDroppedData(&data));
    QCoreApplication::sendPostedEvents(window());
    QCOMPARE(m_shell->messages().texts(), QStringList { message });
    QCOMPARE(document()->guestCount(), 0);
    QCOMPARE(undoText(), QString());
}

void tst_ImportCommands::fileImportTakesTheUndoStepBeforeTheWizard()
{
    QObject context;
    MNPlanBuilder(document()).guest(QStringLiteral("Ann"), QStringLiteral("Smith")).add();
    // Compared with later readings instead of assuming an empty text, so it does not matter
    // whether building the guest left a step behind.
    const QString before = undoText();
    // Both handlers are in place before trigger(), which returns only after the choice and the
    // wizard have been closed.
    onModalDialog<MNImportChoiceDlgImpl>(&context, [](MNImportChoiceDlgImpl *choice) {
        // The data file is the choice already made when the dialog opens, so accepting it without
        // a click leads to the wizard.
        QVERIFY(choice->isDataFileChosen());
        choice->accept();
    });
    QString undoWhileOpen;
    onModalDialog<MNImportDataDlgImpl>(&context, [&](MNImportDataDlgImpl *wizard) {
        // Read from inside the wizard's handler, the one moment at which the command is under way
        // and the wizard is still open.
        undoWhileOpen = undoText();
        wizard->reject();
    });
    window()->findChild<QAction *>(QStringLiteral("m_fileImportAction"))->trigger();
    // The import is one command: its step is taken when it ends, and a
    // cancelled wizard takes none.
    QCOMPARE(undoWhileOpen, before);
    QCOMPARE(document()->guestCount(), 1);
    QCOMPARE(undoText(), before);
    // The tip counts as done although the wizard was cancelled.
    QVERIFY(isBalloonTipDone(QStringLiteral("import")));
}

// OK puts the wizard's copy of the plan in place of the plan, every guest
// object with it: the lists must let go of the guests they showed before
// anyone hears of the change, or a selected guest's row would be read
// after it is gone.
void tst_ImportCommands::mergedImportLeavesNoRowOnAReplacedGuest()
{
    QObject context;
    userSettings()->setImportExistingReimportedMerge(0); // merge
    MNPlanBuilder builder(document());
    // The id is kept to show later that John was updated in place and not replaced by a new guest
    // of the same name.
    const QString johnId = builder.guest(QStringLiteral("John"), QStringLiteral("Smith"))
                                   .meal(QStringLiteral("Fish")).add()->id();
    builder.guest(QStringLiteral("Eve"), QStringLiteral("Ray")).add();
    window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    // Announces the built guests, so that the lists have rows to mark.
    emit document()->eventRefresh();
    MNLeftTab *left = window()->getLeftPane();
    QList<QTreeWidget *> lists { left->getGuestsView(), left->getGroupsView() };
    // The rows shown now are marked: none may be left once the plan is replaced.
    const int oldRow = Qt::UserRole + 177;
    int marked = 0;
    for (QTreeWidget *list : lists) {
        // The iterator also visits rows nested below others. The mark is stored with the row
        // itself, so a row made anew does not have it and reads as false.
        for (QTreeWidgetItemIterator it(list); *it; ++it) {
            (*it)->setData(0, oldRow, true);
            ++marked;
        }
    }
    // At least the two guests must have been found. With nothing marked, the count of old rows
    // would be 0 without proving anything.
    QVERIFY(marked >= 2);
    MNGuestsListView *guests = left->getGuestsView();
    // The selected guest is the critical case, since the lists look at the selection again when
    // the plan changes.
    guests->selectObjects({ document()->guests().first() }, {}, {}, true);
    QCOMPARE(guests->selectedGuests().size(), 1);
    guests->setThisViewActive();

    // Starts at -1 so that a signal which never comes fails the comparison with 0 further down.
    int oldRowsWhenModified = -1;
    // The rows are counted while the signal is being delivered, not afterwards, when the lists may
    // have been refilled. If it comes more than once, the highest count is kept.
    connect(document(), &MNDocument::eventModified, &context, [&] {
        int found = 0;
        for (QTreeWidget *list : lists) {
            for (QTreeWidgetItemIterator it(list); *it; ++it)
                found += (*it)->data(0, oldRow).toBool() ? 1 : 0;
        }
        oldRowsWhenModified = std::max(oldRowsWhenModified, found);
    });

    // No heading row: the three values are matched to fields by the combo boxes set below.
    const QString source = writeFile(QStringLiteral("guests.csv"), "John,Smith,Soup\n");
    MNImportDataDlgImpl::setFileChooserTestHook(
            [source](QWidget *, const QString &) { return source; });
    onModalDialog<MNImportChoiceDlgImpl>(&context,
                                         [](MNImportChoiceDlgImpl *choice) { choice->accept(); });
    onModalDialog<MNImportDataDlgImpl>(&context, [](MNImportDataDlgImpl *wizard) {
        wizard->fieldCombo(0)->setCurrentIndex(2); // first name
        wizard->fieldCombo(1)->setCurrentIndex(3); // last name
        wizard->fieldCombo(2)->setCurrentIndex(6); // meal
        // Moves on to the result page. The OK click after it is what puts the wizard's copy in
        // place of the plan.
        wizard->findChild<QPushButton *>(QStringLiteral("m_nextButton"))->click();
        QVERIFY(wizard->isOnResultPage());
        wizard->findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"))
                ->button(QDialogButtonBox::Ok)
                ->click();
    });
    // Declines keeping the column mapping for another import, a question this test does not look
    // at.
    m_shell->messages().answerWith(QStringLiteral("Don't save"));
    window()->findChild<QAction *>(QStringLiteral("m_fileImportAction"))->trigger();

    QCOMPARE(oldRowsWhenModified, 0);
    // Still two guests: the row for John Smith was merged into the existing guest and not added as
    // a third.
    QCOMPARE(document()->guestCount(), 2);
    const MNGuest *john = document()->guests().first();
    QCOMPARE(john->id(), johnId);
    QCOMPARE(john->meal(), QStringLiteral("Soup"));
    // The row is looked up again through the new guest object and must show the new meal, so the
    // list has followed the replacement.
    QTreeWidgetItem *shown = guests->findGuestItem(document()->guests().first());
    QVERIFY(shown);
    QCOMPARE(shown->text(MNGuestsListView::MealColumn), QStringLiteral("Soup"));
    // The import stays one undo step.
    QCOMPARE(undoText(), QStringLiteral("&Undo Import data"));
    window()->editUndo();
    QCOMPARE(document()->guests().first()->meal(), QStringLiteral("Fish"));
}

void tst_ImportCommands::cancelledChoiceStillRecordsTheTip()
{
    QObject context;
    // Each test starts with fresh settings, so the tip cannot have been recorded earlier.
    QVERIFY(!isBalloonTipDone(QStringLiteral("import")));
    QAction *import = window()->findChild<QAction *>(QStringLiteral("m_fileImportAction"));
    QVERIFY(import->isEnabled());
    QCOMPARE(import->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
    onModalDialog<MNImportChoiceDlgImpl>(&context,
                                         [](MNImportChoiceDlgImpl *choice) { choice->reject(); });
    import->trigger();
    // Choosing the command is enough to record the tip; no import has to take place.
    QVERIFY(isBalloonTipDone(QStringLiteral("import")));
    QCOMPARE(undoText(), QString());
}

void tst_ImportCommands::vCardFileCommand()
{
    QObject context;
    const QString path = writeFile(
            QStringLiteral("cards.vcf"),
            importCard(QStringLiteral("Ann"), QStringLiteral("Smith"), QString()).toUtf8());
    QString shownFolder;
    QString shownFilters;
    // Stands in for the file prompt and notes what it was asked for. It stays set, so the later
    // calls in this test get the same path again.
    MNMainWinImpl::setImportFileDialogRunner(
            [&](QWidget *, const QString &folder, const QString &filters) {
                shownFolder = folder;
                shownFilters = filters;
                return path;
            });
    onModalDialog<MNImportChoiceDlgImpl>(&context, [](MNImportChoiceDlgImpl *choice) {
        // The vCard choice has to be clicked, because the dialog opens with the data file chosen.
        choice->findChild<QRadioButton *>(QStringLiteral("m_guestvCardButton"))->click();
        choice->accept();
    });
    window()->fileImport();
    QCOMPARE(shownFilters, QStringLiteral("vCard (*.vcf);;All files (*.*)"));
    QCOMPARE(document()->guestCount(), 1);
    QCOMPARE(undoText(), QStringLiteral("&Undo Import vCard"));
    // The folder of the chosen file is remembered. Cleaning both paths drops the trailing
    // separator here, and the next check makes sure the stored one has it.
    QCOMPARE(QDir::cleanPath(window()->getImportFolder()), QDir::cleanPath(m_dir->path()));
    QVERIFY(window()->getImportFolder().endsWith(QDir::separator()));

    // A file that went away since.
    QFile::remove(path);
    window()->fileImportVCard();
    // The recorded messages add up over the test: this one is at index 0, the next two are read at
    // 1 and 2. value() gives an empty string if a message is missing, so the test fails without
    // crashing.
    QCOMPARE(m_shell->messages().texts(),
             QStringList { QStringLiteral("Cannot find file '%1'").arg(
                     QDir::toNativeSeparators(path)) });
    QCOMPARE(document()->guestCount(), 1);

    // A name that cannot be opened as a file.
    QVERIFY(QDir().mkdir(path));
    window()->fileImportVCard();
    QCOMPARE(m_shell->messages().texts().value(1),
             QStringLiteral("Unable to read '%1'").arg(QDir::toNativeSeparators(path)));
    QCOMPARE(document()->guestCount(), 1);

    // A whole card, then a line that cannot be decoded: nothing is added.
    const QString mixed = writeFile(
            QStringLiteral("mixed.vcf"),
            "BEGIN:VCARD\r\nN;CHARSET=ISO-8859-1:M\xfcller;Zo\xeb;;;\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nN:Lee;Ann;;;\r\nNOTE:caf\xe9\r\nEND:VCARD\r\n");
    MNMainWinImpl::setImportFileDialogRunner(
            [&](QWidget *, const QString &, const QString &) { return mixed; });
    window()->fileImportVCard();
    QCOMPARE(m_shell->messages().texts().value(2),
             QStringLiteral("Unable to read '%1'. Line 6 is not UTF-8 text and names no "
                            "character set.")
                     .arg(mixed));
    QCOMPARE(document()->guestCount(), 1);
}

// The file has four BEGIN lines but gives three guests. Ann's card is kept as far as it went, the
// helper nested in her AGENT entry becomes no guest, and Bob and Cy are read as usual.
void tst_ImportCommands::vCardDamagedCardCostsOnlyItself()
{
    QObject context;
    // A card holding another that never ends, then two whole cards.
    const QString path = writeFile(
            QStringLiteral("damaged.vcf"),
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Boss;Ann;;;\r\nAGENT:\r\nBEGIN:VCARD\r\n"
            "N:Helper;Hal;;;\r\n"
            "BEGIN:VCARD\r\nN:Day;Bob;;;\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nN:Cole;Cy;;;\r\nEND:VCARD\r\n");
    MNMainWinImpl::setImportFileDialogRunner(
            [&](QWidget *, const QString &, const QString &) { return path; });
    onModalDialog<MNImportChoiceDlgImpl>(&context, [](MNImportChoiceDlgImpl *choice) {
        choice->findChild<QRadioButton *>(QStringLiteral("m_guestvCardButton"))->click();
        choice->accept();
    });
    window()->fileImport();
    QStringList names;
    for (const MNGuest *guest : document()->guests())
        names << guest->firstName() + QLatin1Char(' ') + guest->lastName();
    // Sorted because the order in which the guests were added is not part of this test.
    names.sort();
    QCOMPARE(names, (QStringList { "Ann Boss", "Bob Day", "Cy Cole" }));
    // The nested card did not end either, yet one card is counted and it is named after Ann, the
    // outer one.
    QCOMPARE(m_shell->messages().texts(),
             QStringList { QStringLiteral("1 card(s) in '%1' did not end before the next card or "
                                          "the end of the file and were read as far as they "
                                          "went:\nAnn Boss")
                                   .arg(QDir::toNativeSeparators(path)) });
}

void tst_ImportCommands::vCardPhonesLeftUnfitCharactersOutSaid_data()
{
    QTest::addColumn<bool>("dropped");
    QTest::newRow("file") << false;
    QTest::newRow("dropped text") << true;
}

// A zero byte or a direction override encoded in a phone never reaches the
// guest, and the card is named.
void tst_ImportCommands::vCardPhonesLeftUnfitCharactersOutSaid()
{
    QFETCH(bool, dropped);
    // In these addresses %00 is a zero byte, %E2%80%AE the right-to-left override U+202E, and %3B
    // and %3D are ";" and "=". Ann's card has one bad character in each number, Bo's has none.
    const QByteArray cards = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann Smith\r\nN:Smith;Ann;;;\r\n"
                             "TEL;VALUE=uri;TYPE=home:tel:+1-555%000104\r\n"
                             "TEL;VALUE=uri;TYPE=cell:tel:%E2%80%AE+1-555-0105%3Bext%3D5\r\n"
                             "END:VCARD\r\n"
                             "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Lee;Bo;;;\r\n"
                             "TEL;VALUE=uri;TYPE=home:tel:+1-555-0106\r\nEND:VCARD\r\n";
    QString path;
    if (dropped) {
        MNDropDataEvent drop(QStringLiteral("text/plain"), cards);
        QCoreApplication::sendEvent(window(), &drop);
    } else {
        path = writeFile(QStringLiteral("phones.vcf"), cards);
        MNMainWinImpl::setImportFileDialogRunner(
                [&](QWidget *, const QString &, const QString &) { return path; });
        window()->fileImportVCard();
    }
    QCOMPARE(document()->guestCount(), 2);
    // Keyed by last name, so the checks do not depend on the order of the guests.
    QMap<QString, QStringList> phones;
    for (const MNGuest *guest : document()->guests())
        phones.insert(guest->lastName(),
                      { guest->contact().homePhone(), guest->contact().mobilePhone() });
    // The zero byte vanishes and the digits around it close up, giving "+1-5550104". The override
    // is dropped as well, and ";ext=5" becomes " ext. 5".
    QCOMPARE(phones.value(QStringLiteral("Smith")),
             (QStringList { "+1-5550104", "+1-555-0105 ext. 5" }));
    QCOMPARE(phones.value(QStringLiteral("Lee")), (QStringList { "+1-555-0106", "" }));
    // Both of Ann's numbers were changed, but the message counts cards, so it says 1 and leaves Bo
    // out.
    QCOMPARE(m_shell->messages().texts(),
             QStringList { QStringLiteral("The phone numbers of 1 card(s) held control characters "
                                          "or characters that turn the direction of text, which "
                                          "were left out of the numbers:\nAnn Smith") });
}

void tst_ImportCommands::vCardFileCommandRefusesPlans_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("mn") << "plan.mn" << true;
    QTest::newRow("upper-case MN") << "PLAN.MN" << true;
    // The suffix has to match as a whole: .mnt begins with .mn but must not bring up the refusal.
    QTest::newRow("template") << "plan.mnt" << false;
}

void tst_ImportCommands::vCardFileCommandRefusesPlans()
{
    QFETCH(QString, name);
    QFETCH(bool, refused);
    const QString path = writeFile(name, "not a card");
    MNMainWinImpl::setImportFileDialogRunner(
            [&](QWidget *, const QString &, const QString &) { return path; });
    window()->fileImportVCard();
    const QString refusal = QStringLiteral("You cannot import a Mensaro plan (.mn) file.\n"
                                           "Use 'File'>'Open...' instead.");
    // Looks for the refusal among the messages instead of comparing the full list, since the
    // template row may bring up a different message about its content.
    QCOMPARE(m_shell->messages().texts().contains(refusal), refused);
    QCOMPARE(document()->guestCount(), 0);
}

void tst_ImportCommands::vCardGroupsWithoutDefaultsAreListed_data()
{
    QTest::addColumn<bool>("dropped");
    QTest::newRow("File > Import, vCard file") << false;
    QTest::newRow("dropped vCard text") << true;
}

// 600 cards of one category would give 179,700 default proximities, past
// what a plan may hold: the group gets none, and the user is told.
void tst_ImportCommands::vCardGroupsWithoutDefaultsAreListed()
{
    QFETCH(bool, dropped);
    QString cards;
    for (int i = 0; i < 600; ++i)
        cards += importCard(QStringLiteral("Ann%1").arg(i), QStringLiteral("Lee"),
                            QStringLiteral("Phone"));
    cards += importCard(QStringLiteral("Bob"), QStringLiteral("Day"), QStringLiteral("Family"))
            + importCard(QStringLiteral("Cy"), QStringLiteral("Day"), QStringLiteral("Family"));
    if (dropped) {
        MNDropDataEvent drop(QStringLiteral("text/plain"), cards.toUtf8());
        QCoreApplication::sendEvent(window(), &drop);
    } else {
        const QString path = writeFile(QStringLiteral("phone.vcf"), cards.toUtf8());
        MNMainWinImpl::setImportFileDialogRunner(
                [&](QWidget *, const QString &, const QString &) { return path; });
        window()->fileImportVCard();
    }
    // Leaving out the proximities costs no guest: all 600 and the two of the small group are
    // there.
    QCOMPARE(document()->guestCount(), 602);
    // %L1 and %L2 are filled in with the default locale's digit grouping, so the expected text
    // follows the language the test runs in.
    QCOMPARE(m_shell->messages().texts(),
             QStringList { QStringLiteral("These groups are given no default proximities: the "
                                          "plan would hold more than %L1 proximities.\n'Phone' "
                                          "(%L2 members)")
                                   .arg(150000)
                                   .arg(600) });
    // The one proximity is that between Bob and Cy.
    QCOMPARE(document()->proximityCount(), 1);
}

void tst_ImportCommands::vCardFileInUtf16WithoutAMark()
{
    // The text opens with an empty line and a lower-case card, so the file does not start with the
    // usual BEGIN.
    const QString cards = QStringLiteral("\r\nbegin:vcard\r\nn:Lee;Ann;;;\r\nend:vcard\r\n")
            + importCard(QStringLiteral("Zo\u00eb"), QStringLiteral("Day"), QString());
    // QStringEncoder writes no byte order mark unless asked to, so the reader has to find the
    // encoding from the bytes alone.
    const QString path = writeFile(QStringLiteral("utf16.vcf"),
                                   QStringEncoder(QStringConverter::Utf16BE).encode(cards));
    MNMainWinImpl::setImportFileDialogRunner(
            [&](QWidget *, const QString &, const QString &) { return path; });
    window()->fileImportVCard();
    QCOMPARE(document()->guestCount(), 2);
    // The non-ASCII letter shows that the text was decoded correctly and not just split into two
    // cards.
    QCOMPARE(document()->guests().at(1)->firstName(), QStringLiteral("Zo\u00eb"));
    QVERIFY(m_shell->messages().entries.isEmpty());
}

void tst_ImportCommands::textFileDecodedWholeOrRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // The guests imported, "first last" each; the message when refused.
    QTest::addColumn<QStringList>("guests");
    QTest::addColumn<QString>("message");
    // 300 letters whose UTF-16 holds no zero byte before the rows of ASCII
    // names: the first 512 bytes show no pattern, the whole text does.
    const QString text = QString(300, QChar(0x5c71))
            + QStringLiteral(",Ann,Lee\n,Bob,Day\n,\u5c71,\u7530\n");
    // The first row carries the 300 letters in its notes column, the other two leave that column
    // empty. The third guest has non-ASCII names.
    const QStringList guests { QStringLiteral("Ann Lee"), QStringLiteral("Bob Day"),
                               QStringLiteral("\u5c71 \u7530") };
    QTest::newRow("UTF-16 LE without a mark, letters first")
            << "guests.csv" << QByteArray(QStringEncoder(QStringConverter::Utf16LE).encode(text))
            << guests << QString();
    QTest::newRow("UTF-16 BE without a mark, letters first")
            << "guests.csv" << QByteArray(QStringEncoder(QStringConverter::Utf16BE).encode(text))
            << guests << QString();
    // A byte that is no UTF-8 after lines that are: named with its line, and
    // nothing is imported in its place.
    QByteArray stray = QByteArray("Zo\xc3\xab,Lee\n").repeated(2000);
    stray += "Ann,D\xe9y\nBob,Day\n";
    QTest::newRow("stray byte after UTF-8")
            << "stray.csv" << stray << QStringList()
            << "Unable to read '%1'. Line 2001 is not valid UTF-8 text.";
    // Zero bytes in no pattern of UTF-16: the encoding cannot be told.
    QTest::newRow("zero bytes")
            << "zeros.txt" << QByteArray("Ann,Lee\nBob\0\0\0,Day\n", 19) << QStringList()
            << "Unable to read '%1'. Line 2 holds a null character (a zero byte), which no UTF-8 "
               "text holds: the encoding of the text cannot be told.";
}

// A text file imported through File > Import is decoded whole, in the
// encoding its bytes show, or refused naming the line it cannot read: no
// guest is made of what could not be decoded.
void tst_ImportCommands::textFileDecodedWholeOrRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, guests);
    QFETCH(QString, message);
    QObject context;
    QLocale::setDefault(QLocale::c());
    // The array carries its own length, so zero bytes do not cut it short: all 19 bytes of the
    // last row reach the file.
    const QString source = writeFile(name, bytes);
    MNImportDataDlgImpl::setFileChooserTestHook(
            [source](QWidget *, const QString &) { return source; });
    onModalDialog<MNImportChoiceDlgImpl>(&context,
                                         [](MNImportChoiceDlgImpl *choice) { choice->accept(); });
    int rows = -1;
    onModalDialog<MNImportDataDlgImpl>(&context, [&](MNImportDataDlgImpl *wizard) {
        // Read while the wizard is open, because its grid is not available once the command has
        // returned.
        rows = wizard->gridModel()->rowCount();
        // In the rows that are refused there are no columns to assign, so the wizard is just
        // closed.
        if (!message.isEmpty()) {
            wizard->reject();
            return;
        }
        wizard->fieldCombo(0)->setCurrentIndex(14); // notes
        wizard->fieldCombo(1)->setCurrentIndex(2); // first name
        wizard->fieldCombo(2)->setCurrentIndex(3); // last name
        wizard->findChild<QPushButton *>(QStringLiteral("m_nextButton"))->click();
        QVERIFY(wizard->isOnResultPage());
        wizard->findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"))
                ->button(QDialogButtonBox::Ok)
                ->click();
    });
    // The offer to keep the columns' fields as a mapping is declined.
    m_shell->messages().answerWith(QStringLiteral("Don't save"));
    window()->findChild<QAction *>(QStringLiteral("m_fileImportAction"))->trigger();
    // One message is expected in every row: the refusal with the file's path, or the question
    // about the mapping after an import that went through.
    QCOMPARE(m_shell->messages().texts(),
             QStringList { message.isEmpty() ? QStringLiteral("Save this import mapping to use "
                                                              "again?")
                                             : message.arg(source) });
    QStringList imported;
    for (const MNGuest *guest : document()->guests()) {
        imported << guest->firstName() + QLatin1Char(' ') + guest->lastName();
        // A zero character inside a name would show that bytes were taken over without being
        // decoded.
        QVERIFY(!imported.constLast().contains(QChar(0)));
    }
    QCOMPARE(imported, guests);
    // The grid's first row holds the columns' fields.
    QCOMPARE(rows, guests.isEmpty() ? 0 : int(guests.size()) + 1);
    // The notes must hold all 300 letters, neither cut off nor altered.
    if (!guests.isEmpty())
        QCOMPARE(document()->guests().constFirst()->notes(), QString(300, QChar(0x5c71)));
}

void tst_ImportCommands::vCardDuplicateIsAsked()
{
    QObject context;
    MNPlanBuilder(document()).guest(QStringLiteral("Ann"), QStringLiteral("Smith")).add();
    const QString path = writeFile(
            QStringLiteral("cards.vcf"),
            (importCard(QStringLiteral("Ann"), QStringLiteral("Smith"), QString())
             + importCard(QStringLiteral("Bob"), QStringLiteral("Jones"), QString()))
                    .toUtf8());
    QString message;
    bool allowAll = false;
    // The question is about Ann, whose name is already in the plan. Its text and the state of the
    // third button are read before the click, since the dialog is gone afterwards. The second
    // button leaves this one card out and lets the import go on.
    onModalDialog<MNImportWarningDlgImpl>(&context, [&](MNImportWarningDlgImpl *question) {
        message = question->findChild<QLabel *>(QStringLiteral("m_message"))->text();
        allowAll = question->findChild<QPushButton *>(QStringLiteral("m_button3"))->isEnabled();
        question->findChild<QPushButton *>(QStringLiteral("m_button2"))->click();
    });
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(path) });
    QVERIFY(window()->postDroppedData(&data));
    QCoreApplication::sendPostedEvents(window());
    QCOMPARE(message, QStringLiteral("Add guest with duplicate name 'Ann Smith'?"));
    QVERIFY(allowAll);
    // The Ann who was there before and Bob from the file; the second Ann was left out.
    QCOMPARE(document()->guestCount(), 2);
    QCOMPARE(document()->guests().constLast()->firstName(), QStringLiteral("Bob"));
}

void tst_ImportCommands::quickAddIsOneUndoStep()
{
    QObject context;
    MNPlanBuilder(document()).guest(QStringLiteral("Ann"), QStringLiteral("Smith")).add();
    QAction *quickAdd = window()->findChild<QAction *>(QStringLiteral("m_insertQuickGuestsAction"));
    QVERIFY(quickAdd->isEnabled());
    QCOMPARE(quickAdd->shortcut(), QKeySequence(QStringLiteral("Ctrl+J")));
    // The three lines hold two, three and one named guests, and "+ 2" adds two more to the last,
    // which makes eight.
    onModalDialog<MNQuickInsertGuestsDlgImpl>(&context, [](MNQuickInsertGuestsDlgImpl *dialog) {
        dialog->findChild<QTextEdit *>(QStringLiteral("m_textEdit"))
                ->setPlainText(QStringLiteral("Mr John Smith and Mrs Jane Brown\n"
                                              "Mr H Jones, Mrs A Brown, Miss C Brown\n"
                                              "Sir T. Digby-Smythe + 2"));
        dialog->nextButton()->click();
        dialog->okButton()->click();
    });
    // Taken before the command, so the checks count only what quick add brings.
    const int groups = document()->groupCount();
    quickAdd->trigger();
    // Eight new guests and Ann. The three new groups below match the three lines typed.
    QCOMPARE(document()->guestCount(), 9);
    QCOMPARE(document()->groupCount(), groups + 3);
    QCOMPARE(undoText(), QStringLiteral("&Undo Quick Add Guests"));
    // A single undo has to take back all eight guests and the three groups, leaving Ann alone.
    window()->editUndo();
    QCOMPARE(document()->guestCount(), 1);
    QCOMPARE(document()->groupCount(), groups);
    QCOMPARE(document()->guests().constFirst()->firstName(), QStringLiteral("Ann"));
}

MN_TEST_MAIN(tst_ImportCommands)
#include "tst_importcommands.moc"
