// The stationery layout dialog as the user drives it: margins and overruns,
// units, orientation, centring, the library list with its filters, and
// saving a new geometry to the library.
#include "mndocument.h"
#include "mnmessages.h"
#include "mnmodaldialog.h"
#include "mnplanbuilder.h"
#include "mnstationerydocument.h"
#include "mnstationerylayoutdlgimpl.h"
#include "mnstationerylayoutlibrary.h"
#include "mnstationerysavelayoutdlgimpl.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mnusersettings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray LayoutDlgLibrary = "Acme^Label^L100^210^297^63.5^38.1^7.25^15.15^2.5^0^3^7\r\n"
                                    "Acme^page^Plain A4^210^297^210^297^0^0^0^0^1^1\r\n"
                                    "Zeta^Card^Z5^148^210^70^50^4^5^0^0^2^4\r\n";

// Finds a box by its object name in the form. A name the form does not have gives null, and the
// callers use the result unchecked, so renaming a widget means changing the name here too.
QDoubleSpinBox *lengthBox(QWidget *dialog, const char *name)
{
    return dialog->findChild<QDoubleSpinBox *>(QLatin1String(name));
}

QSpinBox *countBox(QWidget *dialog, const char *name)
{
    return dialog->findChild<QSpinBox *>(QLatin1String(name));
}

QLabel *marginLabel(QWidget *dialog, const char *name)
{
    return dialog->findChild<QLabel *>(QLatin1String(name));
}

// Texts of the entries the user can see, in list order. Hidden rows are skipped, so the result
// follows the filters and the search even where the items stay in the list.
QStringList visibleEntries(QWidget *dialog)
{
    auto *list = dialog->findChild<QListWidget *>(QStringLiteral("m_layoutsListWidget"));
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        if (!list->item(row)->isHidden())
            texts.append(list->item(row)->text());
    }
    return texts;
}

// Raw bytes, with line ends untouched. A file that cannot be opened reads as empty, so a test that
// must tell a missing library from an empty one asks QFile::exists() instead.
QByteArray layoutDlgFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The tests work on a library file in a temporary directory and on a message hook in place of real
// message boxes. init() sets both up before a test or data row and cleanup() takes them down after
// it, so nothing carries over from one to the next.
class TestStationeryLayoutDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void marginsAndOverrun();
    void unitsOrientationCentring();
    void libraryListAndFilters();
    void saveToLibrary();
    void saveNeverPassesWhatIsListed_data();
    void saveNeverPassesWhatIsListed();
    void saveDialogRefusesUnstorableTexts_data();
    void saveDialogRefusesUnstorableTexts();
    void copiesOnlyTheDesign();
    void unlistedLayoutsAreSaid();
    void shippedLayoutsMergedWholeOrNotAtAll_data();
    void shippedLayoutsMergedWholeOrNotAtAll();
    void shortcutsAreDistinct();
    void entriesOfOneTextKeepTheirLayouts_data();
    void entriesOfOneTextKeepTheirLayouts();

private:
    // The file is there only once writeLibrary() or a save has written it; until then the dialog
    // opens without a library.
    QString libraryPath() const { return m_dir->filePath("stationery.txt"); }
    // No test creates this file, so a dialog given this path has no shipped layouts to merge.
    QString noUpdatePath() const { return m_dir->filePath("none.txt"); }
    void writeLibrary(const QByteArray &bytes);

    // Created first and released last, so the test settings are in place for as long as the test
    // runs.
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Texts of the messages shown, oldest first. A test that checks a second step clears it in
    // between.
    QStringList m_messages;
    // Answers for the coming messages, taken from the front. Once it is empty the hook answers 0,
    // which lets the dialog go on; 1 cancels the overrun warning.
    QList<int> m_answers;
};

void TestStationeryLayoutDlg::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_messages.clear();
    m_answers.clear();
    // Stands in for the message box: notes the text and answers at once, so no test waits for a
    // user.
    setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
        m_messages.append(request.text);
        return m_answers.isEmpty() ? 0 : m_answers.takeFirst();
    });
}

void TestStationeryLayoutDlg::cleanup()
{
    // The hook holds a pointer to this object and writes to its lists, so it has to go before they
    // do.
    setMessageBoxTestHook(nullptr);
    m_dir.reset();
    m_settings.reset();
}

// Replaces the whole library. The file is not opened in text mode, so CR LF reaches the disk as
// written, and it is closed on return, before a dialog reads it.
void TestStationeryLayoutDlg::writeLibrary(const QByteArray &bytes)
{
    QFile file(libraryPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void TestStationeryLayoutDlg::marginsAndOverrun()
{
    // Apart from the item size the layout keeps its defaults: a 210 x 297 page, one item, and no
    // margins or gaps.
    MNDocument doc;
    MNStationeryLayout start;
    start.itemWidth = 70;
    start.itemHeight = 50;
    doc.stationeryDocument().setLayout(start);
    MNStationeryLayoutDlgImpl dialog(nullptr, &doc, libraryPath(), noUpdatePath());

    QSpinBox *across = countBox(&dialog, "m_itemsAcrossSpinBox");
    QDoubleSpinBox *gapWidth = lengthBox(&dialog, "m_hGapSpinBox");
    // With a single item across there is no gap to set; the box comes alive as soon as there are
    // more.
    QVERIFY(!gapWidth->isEnabled());
    across->setValue(3);
    QVERIFY(gapWidth->isEnabled());
    QLabel *right = marginLabel(&dialog, "m_rightMarginLabel");
    // 210 - 3 x 70 = 0: an exact fit leaves no margin but is no overrun, so the label stays free
    // of red.
    QCOMPARE(right->text(), QStringLiteral("0.00"));
    QVERIFY(!right->styleSheet().contains("red"));

    across->setValue(4);
    // 210 - 4 x 70 = -70: the label shows the overrun as a negative margin and turns red.
    QCOMPARE(right->text(), QStringLiteral("-70.00"));
    QVERIFY(right->styleSheet().contains("red"));

    // Cancel on the warning keeps the dialog open and the plan as it was.
    m_answers = { 1 };
    dialog.accept();
    QCOMPARE(m_messages, QStringList{ "Stationery items wider than page. Continue?" });
    // Rejected is 0, the result of a dialog that has not been finished, so this shows that
    // accept() did not go through.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(doc.stationeryDocument().layout().itemsAcross, 1);

    // OK goes on: the new geometry matches nothing, so the save dialog is
    // offered; cancelling it still applies the layout.
    m_messages.clear();
    bool offered = false;
    // Has to be set up before accept(), which returns only after the save dialog has been
    // answered.
    onModalDialog<MNStationerySaveLayoutDlgImpl>(this, [&](MNStationerySaveLayoutDlgImpl *save) {
        offered = true;
        save->reject();
    });
    // No answer is queued now, so the hook gives 0 and the overrun warning is passed.
    dialog.accept();
    QVERIFY(offered);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.layout().itemsAcross, 4);
    // Cancelling the save dialog must not even create the library file.
    QVERIFY(!QFile::exists(libraryPath()));
}

void TestStationeryLayoutDlg::unitsOrientationCentring()
{
    MNDocument doc;
    MNStationeryLayout start;
    // Every pair of values differs, so a turn that forgot to swap one of them would show up below.
    start.itemWidth = 60;
    start.itemHeight = 30;
    start.itemsAcross = 3;
    start.itemsDown = 8;
    start.leftMargin = 5;
    start.topMargin = 7;
    start.hGap = 2;
    start.vGap = 1;
    doc.stationeryDocument().setLayout(start);
    MNStationeryLayoutDlgImpl dialog(nullptr, &doc, libraryPath(), noUpdatePath());

    // Landscape turns the whole sheet.
    auto *landscape = dialog.findChild<QRadioButton *>(QStringLiteral("m_landscapeButton"));
    QVERIFY(!landscape->isChecked());
    landscape->click();
    // Width trades places with height all through: page 210 x 297, items 60 x 30, 3 across and 8
    // down, margins 5 and 7, gaps 2 and 1.
    MNStationeryLayout turned = dialog.layout();
    QCOMPARE(turned.pageWidth, 297.0);
    QCOMPARE(turned.pageHeight, 210.0);
    QCOMPARE(turned.itemWidth, 30.0);
    QCOMPARE(turned.itemHeight, 60.0);
    QCOMPARE(turned.itemsAcross, 8);
    QCOMPARE(turned.itemsDown, 3);
    QCOMPARE(turned.leftMargin, 7.0);
    QCOMPARE(turned.topMargin, 5.0);
    QCOMPARE(turned.hGap, 1.0);
    QCOMPARE(turned.vGap, 2.0);
    QCOMPARE(countBox(&dialog, "m_itemsAcrossSpinBox")->value(), 8);
    dialog.findChild<QRadioButton *>(QStringLiteral("m_portraitButton"))->click();
    // Turning back swaps the same pairs again and must give the starting layout exactly.
    QCOMPARE(dialog.layout(), start);

    // Inches show the millimetres divided; a typed value is stored back.
    auto *units = dialog.findChild<QComboBox *>(QStringLiteral("m_unitsCombo"));
    units->setCurrentIndex(1);
    // Qt emits activated() only when the user chooses, not for setCurrentIndex(), so the test
    // sends it itself. The same goes for the filter boxes in the later tests.
    emit units->activated(1);
    QDoubleSpinBox *pageWidth = lengthBox(&dialog, "m_pageWidthSpinBox");
    // 210 / 25.4 = 8.2677, shown as 8.27.
    QCOMPARE(pageWidth->value(), 8.27);
    // The stored width stays 210. Reading the rounded 8.27 back from the box would give 210.058
    // and change the layout by a mere switch of units.
    QCOMPARE(dialog.layout().pageWidth, 210.0);
    pageWidth->setValue(8.28);
    // 8.28 x 25.4 = 210.312; the tolerance allows for floating point rounding.
    QVERIFY(qAbs(dialog.layout().pageWidth - 210.312) < 1e-9);
    QCOMPARE(dialog.units(), 1);
    // Back to millimetres, as the lengths set below are meant in them.
    units->setCurrentIndex(0);
    emit units->activated(0);

    // Centring two 90 mm items with a 10 mm gap on a 210 mm page; items
    // larger than the page keep the negative margins the boxes show.
    pageWidth->setValue(210);
    countBox(&dialog, "m_itemsAcrossSpinBox")->setValue(2);
    lengthBox(&dialog, "m_itemWidthSpinBox")->setValue(90);
    lengthBox(&dialog, "m_hGapSpinBox")->setValue(10);
    dialog.findChild<QPushButton *>(QStringLiteral("m_centreButton"))->click();
    // The items take 2 x 90 + 10 = 190, and half of the remaining 20 goes to the left.
    QCOMPARE(dialog.layout().leftMargin, 10.0);
    QCOMPARE(lengthBox(&dialog, "m_leftMarginSpinBox")->value(), 10.0);
    QCOMPARE(marginLabel(&dialog, "m_rightMarginLabel")->text(), QStringLiteral("10.00"));
    lengthBox(&dialog, "m_itemWidthSpinBox")->setValue(110);
    dialog.findChild<QPushButton *>(QStringLiteral("m_centreButton"))->click();
    // Now they take 2 x 110 + 10 = 230, so (210 - 230) / 2 = -10. The margin is not cut off at 0,
    // neither in the layout nor in the box.
    QCOMPARE(dialog.layout().leftMargin, -10.0);
    QCOMPARE(lengthBox(&dialog, "m_leftMarginSpinBox")->value(), -10.0);
    QCOMPARE(marginLabel(&dialog, "m_rightMarginLabel")->text(), QStringLiteral("-10.00"));
}

void TestStationeryLayoutDlg::libraryListAndFilters()
{
    writeLibrary(LayoutDlgLibrary);
    MNDocument doc;
    MNStationeryLayoutDlgImpl dialog(nullptr, &doc, libraryPath(), noUpdatePath());

    // The default design is one A4 page: the plain page layout is chosen.
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("m_layoutsListWidget"));
    QCOMPARE(list->selectedItems().size(), 1);
    // The text runs maker, paper, type, name. The paper is not in the file; it comes from the page
    // size, 210 x 297 for A4 and 148 x 210 for A5.
    QCOMPARE(list->selectedItems().constFirst()->text(), QStringLiteral("Acme : A4 : page : Plain A4"));
    QCOMPARE(visibleEntries(&dialog),
             (QStringList{ "Acme : A4 : Label : L100", "Acme : A4 : page : Plain A4",
                           "Zeta : A5 : Card : Z5" }));
    // Choosing the matching entry on opening must not count as a change by the user.
    QVERIFY(!dialog.isModified());

    auto *sizes = dialog.findChild<QComboBox *>(QStringLiteral("m_filterSizesCombo"));
    sizes->setCurrentIndex(3);
    emit sizes->activated(3);
    // Filtered to A5, the entry drops the paper from its text, since the filter already says it.
    QCOMPARE(visibleEntries(&dialog), QStringList{ "Zeta : Card : Z5" });
    sizes->setCurrentIndex(1);
    emit sizes->activated(1);
    QCOMPARE(visibleEntries(&dialog),
             (QStringList{ "Acme : Label : L100", "Acme : page : Plain A4" }));

    auto *makers = dialog.findChild<QComboBox *>(QStringLiteral("m_filterManufacturersCombo"));
    // One entry for all makers, then Acme and Zeta; each maker is there once, though Acme has two
    // layouts.
    QCOMPARE(makers->count(), 3);
    makers->setCurrentIndex(1);
    emit makers->activated(1);
    // Both filters hold together, here A4 and Acme, and both parts drop out of the texts.
    QCOMPARE(visibleEntries(&dialog), (QStringList{ "Label : L100", "page : Plain A4" }));

    // Both filters go back to showing everything, as the searches below expect full texts from all
    // three layouts.
    sizes->setCurrentIndex(0);
    makers->setCurrentIndex(0);
    emit makers->activated(0);
    auto *search = dialog.findChild<QLineEdit *>(QStringLiteral("m_findEdit"));
    // The search looks for the typed text anywhere in the entry, whatever the case. Spaces alone
    // count as no search. Otherwise a trailing space matters: "card " is found because a space
    // follows Card in the text, while "l100 " finds nothing because L100 ends it.
    const struct
    {
        const char *text;
        QStringList shown;
    } searches[] = {
        { "   ", { "Acme : A4 : Label : L100", "Acme : A4 : page : Plain A4", "Zeta : A5 : Card : Z5" } },
        { "l100", { "Acme : A4 : Label : L100" } },
        { "acme", { "Acme : A4 : Label : L100", "Acme : A4 : page : Plain A4" } },
        { "card ", { "Zeta : A5 : Card : Z5" } },
        { "l100 ", {} },
    };
    for (const auto &s : searches) {
        search->setText(QLatin1String(s.text));
        QCOMPARE(visibleEntries(&dialog), s.shown);
    }
    // An entry still hidden by the last search could not be chosen as a user would.
    search->clear();

    // Choosing an entry copies its geometry, not its texts.
    const QList<QListWidgetItem *> labels =
            list->findItems(QStringLiteral("Acme : A4 : Label : L100"), Qt::MatchExactly);
    QCOMPARE(labels.size(), 1);
    // Takes away the choice made on opening, so that the layout below comes from the entry chosen
    // here.
    list->clearSelection();
    labels.constFirst()->setSelected(true);
    QCOMPARE(dialog.layout().itemWidth, 63.5);
    QCOMPARE(dialog.layout().itemsDown, 7);
    QVERIFY(dialog.layout().name.isEmpty());
    QCOMPARE(lengthBox(&dialog, "m_topMarginSpinBox")->value(), 15.15);
    QVERIFY(dialog.isModified());
}

void TestStationeryLayoutDlg::saveToLibrary()
{
    writeLibrary(LayoutDlgLibrary);
    MNDocument doc;

    // A new geometry under a new name joins the end of the file.
    {
        MNStationeryLayoutDlgImpl dialog(nullptr, &doc, libraryPath(), noUpdatePath());
        // Page and item shrink together: an item left at 210 on a page of 200 would bring up the
        // overrun warning on accept().
        lengthBox(&dialog, "m_pageWidthSpinBox")->setValue(200);
        lengthBox(&dialog, "m_itemWidthSpinBox")->setValue(200);
        onModalDialog<MNStationerySaveLayoutDlgImpl>(this, [](MNStationerySaveLayoutDlgImpl *save) {
            auto *ok = save->findChild<QDialogButtonBox *>("m_buttonBox")->button(QDialogButtonBox::Ok);
            // The plain page entry is proposed.
            QCOMPARE(save->name(), QStringLiteral("Plain A4"));
            QCOMPARE(save->manufacturer(), QStringLiteral("Acme"));
            save->findChild<QLineEdit *>("m_nameEdit")->clear();
            // A layout cannot be saved without a name, so OK goes off as soon as the box is empty.
            QVERIFY(!ok->isEnabled());
            save->findChild<QLineEdit *>("m_nameEdit")->setText("Narrow");
            QVERIFY(ok->isEnabled());
            ok->click();
        });
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // The existing lines stay byte for byte and the new one follows them.
    QCOMPARE(layoutDlgFileBytes(libraryPath()),
             LayoutDlgLibrary + "Acme^page^Narrow^200^297^200^297^0^0^0^0^1^1\r\n");

    // The same key again asks before replacing, in place.
    {
        // The plan still has its A4 layout, because accepting the first dialog did not write to
        // it. That is why the expected line below keeps 210 as the width.
        MNStationeryLayoutDlgImpl dialog(nullptr, &doc, libraryPath(), noUpdatePath());
        lengthBox(&dialog, "m_pageHeightSpinBox")->setValue(100);
        lengthBox(&dialog, "m_itemHeightSpinBox")->setValue(100);
        onModalDialog<MNStationerySaveLayoutDlgImpl>(this, [](MNStationerySaveLayoutDlgImpl *save) {
            // Maker, type and name together make the key, and all three match the second line of
            // the library.
            save->findChild<QLineEdit *>("m_nameEdit")->setText("Plain A4");
            save->findChild<QComboBox *>("m_manufacturerCombo")->setEditText("Acme");
            save->findChild<QComboBox *>("m_typeCombo")->setEditText("page");
            save->accept();
        });
        // 0 agrees to the replacement.
        m_answers = { 0 };
        dialog.accept();
        QCOMPARE(m_messages, QStringList{ "Replace existing layout?" });
    }
    // The changed layout keeps its place as the second line, and Narrow from the first save stays
    // last.
    QCOMPARE(layoutDlgFileBytes(libraryPath()),
             "Acme^Label^L100^210^297^63.5^38.1^7.25^15.15^2.5^0^3^7\r\n"
             "Acme^page^Plain A4^210^100^210^100^0^0^0^0^1^1\r\n"
             "Zeta^Card^Z5^148^210^70^50^4^5^0^0^2^4\r\n"
             "Acme^page^Narrow^200^297^200^297^0^0^0^0^1^1\r\n");
}

void TestStationeryLayoutDlg::saveNeverPassesWhatIsListed_data()
{
    QTest::addColumn<int>("layouts");
    // Also tells the two cases apart: up to 8 the test fills the library first, above that it uses
    // a name of this length.
    QTest::addColumn<int>("nameLength");
    QTest::addColumn<QString>("refusal");
    // The library holds one layout fewer than are listed: the first save
    // fills it, the next would list one fewer than the file holds.
    QTest::newRow("most layouts") << MNStationeryLayoutLibrary::MaximumLayouts - 1 << 8
                                  << "layouts, more than are listed";
    // A name whose line would be longer than any layout's.
    QTest::newRow("long name") << 3 << 1990 << "characters, longer than is listed";
}

// A save that would leave the library holding what is not listed (a layout
// past the most, a line too long) is refused with a message before the file
// is written, and the file reads back as it was.
void TestStationeryLayoutDlg::saveNeverPassesWhatIsListed()
{
    QFETCH(int, layouts);
    QFETCH(int, nameLength);
    QFETCH(QString, refusal);
    // What the file should hold, kept in step with the saves that are expected to succeed.
    QByteArray bytes;
    // The number makes the names differ, so the layouts have different keys.
    for (int i = 0; i < layouts; ++i)
        bytes += QStringLiteral("Acme^Label^L%1^210^297^63.5^38.1^7.25^15.15^2.5^0^3^7\r\n")
                         .arg(i)
                         .toUtf8();
    writeLibrary(bytes);
    MNDocument doc;
    // Saves one new layout through a dialog of its own. The width is 200 the first time and 190
    // the second, so the geometry matches no listed layout and the save dialog is offered. Page
    // and item have the same width, which avoids the overrun warning.
    const auto save = [&](double width, const QString &name) {
        MNStationeryLayoutDlgImpl dialog(nullptr, &doc, libraryPath(), noUpdatePath());
        lengthBox(&dialog, "m_pageWidthSpinBox")->setValue(width);
        lengthBox(&dialog, "m_itemWidthSpinBox")->setValue(width);
        onModalDialog<MNStationerySaveLayoutDlgImpl>(this, [name](MNStationerySaveLayoutDlgImpl *dlg) {
            dlg->findChild<QLineEdit *>("m_nameEdit")->setText(name);
            dlg->findChild<QComboBox *>("m_manufacturerCombo")->setEditText("Acme");
            dlg->findChild<QComboBox *>("m_typeCombo")->setEditText("Label");
            dlg->accept();
        });
        dialog.accept();
    };
    const QString longName = QString(nameLength, QLatin1Char('w'));
    if (nameLength <= 8) {
        // At the limit: the save fills the library to the most listed.
        save(200, QStringLiteral("Filled"));
        QCOMPARE(m_messages, QStringList());
        bytes += "Acme^Label^Filled^200^297^200^297^0^0^0^0^1^1\r\n";
        QCOMPARE(layoutDlgFileBytes(libraryPath()), bytes);
    }
    // Once more: refused, the file untouched.
    save(190, nameLength <= 8 ? QStringLiteral("Past") : longName);
    // A refusal is said once, with one message and no further question.
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.constFirst().startsWith("Unable to write stationery layouts to")
                     && m_messages.constFirst().contains(refusal),
             qPrintable(m_messages.constFirst()));
    QCOMPARE(layoutDlgFileBytes(libraryPath()), bytes);
    // Read back: every layout listed, nothing said.
    m_messages.clear();
    MNStationeryLayoutDlgImpl dialog(nullptr, &doc, libraryPath(), noUpdatePath());
    QCOMPARE(m_messages, QStringList());
    // The limit case lists one more than it began with, from Filled; the long name leaves the
    // three it had.
    QCOMPARE(visibleEntries(&dialog).size(), layouts + (nameLength <= 8 ? 1 : 0));
}

void TestStationeryLayoutDlg::saveDialogRefusesUnstorableTexts_data()
{
    // ^ parts the fields and a line break ends the layout, so either one inside a text would make
    // the line read back as something else.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("manufacturer");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("plain") << "L100" << "Acme" << true;
    QTest::newRow("trailing space kept") << "L100 " << "Acme" << true;
    QTest::newRow("spaces only") << "   " << "Acme" << false;
    QTest::newRow("separator in name") << "L^100" << "Acme" << false;
    QTest::newRow("separator in manufacturer") << "L100" << "Ac^me" << false;
    QTest::newRow("line break") << "L100" << "Ac\nme" << false;
}

void TestStationeryLayoutDlg::saveDialogRefusesUnstorableTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, manufacturer);
    QFETCH(bool, enabled);

    // The three empty texts propose nothing; the lists fill the boxes for maker and type.
    MNStationerySaveLayoutDlgImpl dialog(nullptr, QString(), QString(), QString(),
                                         { "Acme", "Zeta" }, { "Card", "Label" });
    // Without a proposal the boxes start on the first entry of their lists, so only the name is
    // missing for OK.
    QCOMPARE(dialog.manufacturer(), QStringLiteral("Acme"));
    QCOMPARE(dialog.type(), QStringLiteral("Card"));
    auto *ok = dialog.findChild<QDialogButtonBox *>("m_buttonBox")->button(QDialogButtonBox::Ok);
    QVERIFY(!ok->isEnabled());
    dialog.findChild<QLineEdit *>("m_nameEdit")->setText(name);
    dialog.findChild<QComboBox *>("m_manufacturerCombo")->setEditText(manufacturer);
    QCOMPARE(ok->isEnabled(), enabled);
    // The name comes back as typed: "L100 " keeps its trailing space.
    QCOMPARE(dialog.name(), name);
}

// The preview needs the design only: the plan's guests stay out of the
// dialog's copy, and a cancelled dialog leaves the plan alone.
void TestStationeryLayoutDlg::unlistedLayoutsAreSaid()
{
    // A line longer than any layout's is not listed, and the window says so
    // when it opens.
    writeLibrary(LayoutDlgLibrary + "Acme^Label^" + QByteArray(1 << 20, 'n')
                 + "^210^297^63.5^38.1^7.25^15.15^2.5^0^3^7\r\n");
    // The last line has a name of 1,048,576 characters.
    MNDocument doc;
    MNStationeryLayoutDlgImpl dialog(nullptr, &doc, libraryPath(), noUpdatePath());
    // One overlong line does not cost the others: the three ordinary layouts are still listed.
    QCOMPARE(visibleEntries(&dialog).size(), 3);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.constFirst().contains("1 line(s) of"), qPrintable(m_messages.constFirst()));
}

void TestStationeryLayoutDlg::shippedLayoutsMergedWholeOrNotAtAll_data()
{
    QTest::addColumn<int>("layouts"); // in the user's library
    QTest::addColumn<QByteArray>("shipped");
    // <library> and <update> stand for paths in the temporary directory, which are known only when
    // the test runs.
    QTest::addColumn<QString>("refusal"); // empty: merged
    QByteArray fourteen;
    for (int i = 0; i < 14; ++i)
        fourteen += QStringLiteral("Zeta^Card^Z%1^148^210^70^50^4^5^0^0^2^4\r\n").arg(i).toUtf8();
    // Fourteen shipped layouts on top of most - 14 fill the library exactly and are merged; on top
    // of most - 5 they would make most + 9, so not even the five that would fit are taken.
    const int most = MNStationeryLayoutLibrary::MaximumLayouts;
    QTest::newRow("room for all") << most - 14 << fourteen << QString();
    QTest::newRow("room for five of fourteen")
            << most - 5 << fourteen
            << QStringLiteral("The 14 layout(s) that come with the program are not added to "
                              "'<library>': it would then hold more than %1 layouts, more than are "
                              "listed. They are added once it has room for them.")
                       .arg(QLocale().toString(most));
    // A line that cannot be decoded stops the merge, naming it.
    QTest::newRow("shipped file with a stray byte")
            << 3 << QByteArray("Zeta^Caf\xc3\xa9^Z1^148^210^70^50^4^5^0^0^2^4\r\n"
                               "Zeta^Card^Z\xff^148^210^70^50^4^5^0^0^2^4\r\n")
            << QStringLiteral("Unable to read '<update>'. Line 2 is not valid UTF-8 text. The "
                              "layouts that come with the program are not added.");
}

// Opening the window merges the layouts that come with the program when
// they are newer: all of them and the date moved on, or none, the library
// left as it was, the date left for the next time, and the reason said.
void TestStationeryLayoutDlg::shippedLayoutsMergedWholeOrNotAtAll()
{
    QFETCH(int, layouts);
    QFETCH(QByteArray, shipped);
    QFETCH(QString, refusal);
    QByteArray bytes;
    for (int i = 0; i < layouts; ++i)
        bytes += QStringLiteral("Acme^Label^L%1^210^297^63.5^38.1^7.25^15.15^2.5^0^3^7\r\n")
                         .arg(i)
                         .toUtf8();
    writeLibrary(bytes);
    const QString update = m_dir->filePath("stationery_update.txt");
    {
        // The block closes the file, so its content is on disk before the dialog reads it.
        QFile file(update);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(shipped);
    }
    // Well before the update file just written, so the shipped layouts count as newer.
    const QDateTime before(QDate(2020, 5, 1), QTime(12, 0));
    userSettings()->setLastUpdateStationery(before);
    MNDocument doc;
    {
        MNStationeryLayoutDlgImpl dialog(nullptr, &doc, libraryPath(), update);
        if (refusal.isEmpty()) {
            QCOMPARE(m_messages, QStringList());
            // The only row without a refusal is the one that ships fourteen layouts.
            QCOMPARE(visibleEntries(&dialog).size(), layouts + 14);
            QVERIFY(userSettings()->lastUpdateStationery() > before);
            // The shipped lines are added at the end, byte for byte, and the user's own lines stay
            // as they were.
            QCOMPARE(layoutDlgFileBytes(libraryPath()), bytes + shipped);
            return;
        }
        // The whole message is compared, with the real paths put in the way the user sees them.
        QCOMPARE(m_messages,
                 QStringList { QString(refusal)
                                       .replace(QLatin1String("<library>"),
                                                QDir::toNativeSeparators(libraryPath()))
                                       .replace(QLatin1String("<update>"),
                                                QDir::toNativeSeparators(update)) });
        QCOMPARE(visibleEntries(&dialog).size(), layouts);
    }
    // Checked after the dialog is gone, so closing it must not have moved the date either.
    QCOMPARE(userSettings()->lastUpdateStationery(), before);
    QCOMPARE(layoutDlgFileBytes(libraryPath()), bytes);
    // The next window tries again, and says so again.
    m_messages.clear();
    MNStationeryLayoutDlgImpl again(nullptr, &doc, libraryPath(), update);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(userSettings()->lastUpdateStationery(), before);
}

// The dialog works on a document of its own that takes over the layout and the units but no
// guests. Changes go to that copy, and the plan keeps its layout when the dialog is cancelled.
void TestStationeryLayoutDlg::copiesOnlyTheDesign()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    for (int i = 0; i < 20; ++i)
        plan.guest(QStringLiteral("Guest%1").arg(i), QStringLiteral("Smith")).add();
    // 1 stands for inches, the same number as the index in the units box.
    doc.stationeryDocument().setUnits(1);
    const MNStationeryLayout before = doc.stationeryDocument().layout();
    {
        MNStationeryLayoutDlgImpl dialog(nullptr, &doc, libraryPath(), noUpdatePath());
        QCOMPARE(dialog.workingDocument()->guestCount(), 0);
        QCOMPARE(dialog.workingDocument()->stationeryDocument().layout(), before);
        QCOMPARE(dialog.units(), 1);
        QCOMPARE(dialog.findChild<QComboBox *>("m_unitsCombo")->currentIndex(), 1);
        // A change the plan would show if the dialog worked on it directly.
        lengthBox(&dialog, "m_pageWidthSpinBox")->setValue(5);
        dialog.done(QDialog::Rejected);
    }
    QCOMPARE(doc.stationeryDocument().layout(), before);
    QCOMPARE(doc.guestCount(), 20);
}

// Each label and button of the form answers its own Alt key; a shared
// letter would send the second field's key to the first.
void TestStationeryLayoutDlg::shortcutsAreDistinct()
{
    MNDocument doc;
    MNStationeryLayoutDlgImpl dialog(nullptr, &doc, libraryPath(), noUpdatePath());
    QMap<QKeySequence, QString> owners;
    // Takes the Alt key marked by & in a text and notes its owner; a key already taken fails the
    // test and names both texts. A text without & has no key and is passed over.
    const auto claim = [&owners](const QString &text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (key.isEmpty())
            return;
        QVERIFY2(!owners.contains(key),
                 qPrintable(QStringLiteral("%1 and %2").arg(owners.value(key), text)));
        owners.insert(key, text);
    };
    const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        // The key of a label moves the focus to its buddy, so a label without one has no key to
        // claim.
        if (label->buddy())
            claim(label->text());
    }
    // The buttons claim from the same map as the labels, so a clash between a button and a label
    // is found too.
    const QList<QAbstractButton *> buttons = dialog.findChildren<QAbstractButton *>();
    for (const QAbstractButton *button : buttons)
        claim(button->text());
    // The texts themselves stay as the form shows them.
    QStringList shown;
    for (const QLabel *label : labels) {
        // The & only marks the key and is not shown, so it is removed before comparing.
        if (label->buddy())
            shown.append(QString(label->text()).remove(QLatin1Char('&')));
    }
    QVERIFY(shown.contains(QStringLiteral("Items across:")));
    QVERIFY(shown.contains(QStringLiteral("Page height:")));
    QVERIFY(shown.contains(QStringLiteral("Gap height:")));
}

void TestStationeryLayoutDlg::entriesOfOneTextKeepTheirLayouts_data()
{
    // The row to choose, and the items across that tell which of the two sheets was taken.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("across");
    // Two sheets of one maker, paper, type and name: one text, listed in the
    // library's order.
    QTest::newRow("first entry") << 0 << 3;
    QTest::newRow("second entry") << 1 << 2;
}

// Each entry stands for its own layout, whatever its text: choosing it gives
// that sheet, and the dialog opened again on that sheet shows it chosen.
void TestStationeryLayoutDlg::entriesOfOneTextKeepTheirLayouts()
{
    QFETCH(int, row);
    QFETCH(int, across);

    // Maker, type, name and page size are the same, so only the geometry differs: 3 across of 60
    // mm against 2 across of 90 mm.
    writeLibrary("Acme^Label^L1^210^297^60^30^15^10^0^0^3^8\r\n"
                 "Acme^Label^L1^210^297^90^50^15^10^0^0^2^5\r\n");
    MNDocument doc;
    {
        MNStationeryLayoutDlgImpl dialog(nullptr, &doc, libraryPath(), noUpdatePath());
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("m_layoutsListWidget"));
        QCOMPARE(visibleEntries(&dialog),
                 (QStringList { "Acme : A4 : Label : L1", "Acme : A4 : Label : L1" }));
        list->clearSelection();
        list->item(row)->setSelected(true);
        QCOMPARE(countBox(&dialog, "m_itemsAcrossSpinBox")->value(), across);
        QCOMPARE(lengthBox(&dialog, "m_itemWidthSpinBox")->value(), across == 3 ? 60.0 : 90.0);
        // The geometry is that of a listed layout and fits its page, so neither the save dialog
        // nor a warning is expected, and no handler is set up for one.
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(m_messages.isEmpty());
        // The dialog leaves the plan alone; the layout is handed over here, so that the second
        // dialog starts from it.
        doc.stationeryDocument().setLayout(dialog.layout());
    }
    MNStationeryLayoutDlgImpl dialog(nullptr, &doc, libraryPath(), noUpdatePath());
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("m_layoutsListWidget"));
    QCOMPARE(list->selectedItems().size(), 1);
    // The text would fit either row, so finding the right one has to rest on the geometry.
    QCOMPARE(list->row(list->selectedItems().constFirst()), row);
    QCOMPARE(countBox(&dialog, "m_itemsAcrossSpinBox")->value(), across);
}

// The class uses Q_OBJECT in a source file, so the code moc generates for it is included below.
MN_TEST_MAIN(TestStationeryLayoutDlg)
#include "tst_stationerylayoutdlg.moc"
