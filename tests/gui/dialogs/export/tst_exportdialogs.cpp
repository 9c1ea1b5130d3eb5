// The export dialogs: the PDF page, the export choice and its after-export
// boxes, and the data export's destination, keys and file.
#include "mndocument.h"
#include "mnexportchoicedlgimpl.h"
#include "mnexportdatadlgimpl.h"
#include "mnexportpdfdlgimpl.h"
#include "mnexportvcarddlgimpl.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mncontact.h"
#include "mnguestproperty.h"
#include "mnmessages.h"
#include "mnplanbuilder.h"
#include "mnspreadsheet.h"
#include "mntestmain.h"
#include "mntestsupport.h"
#include "mnusersettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Finds a widget by object name and type. A missing name or a wrong type ends the whole run
// through qFatal(), which names the widget, so callers may use the pointer without checking it.
template<class T>
T *exportDlgChild(QWidget *dialog, const char *name)
{
    T *child = dialog->findChild<T *>(QLatin1String(name));
    if (!child)
        qFatal("no child %s", name);
    return child;
}

} // namespace

// The dialogs are filled in and accepted in code. Tests that write files do so in a QTemporaryDir,
// and remembered choices are put in through m_settings->store() before the dialog that should read
// them is built.
class TestExportDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pdfRememberedSizeInInches();
    void pdfUnitsRoundTrip();
    void pdfSheetSizes_data();
    void pdfSheetSizes();
    void pdfAcceptPreparesPrinter();

    void choicePreselectsFloorPlanWithoutGuests();
    void choiceVCardTurnsOffDocumentBoxes();
    void choiceNeverPreselectsDisabledWebExport();

    void dataDefaultDestination();
    void dataKeysOfSimilarFieldNames();
    void dataWritesCsv();
    void dataWritesWorkbooks_data();
    void dataWritesWorkbooks();
    void dataUnnamedGuestHasABoxOfItsOwn();

    void vcardFileNamesStayInTheFolder_data();
    void vcardFileNamesStayInTheFolder();
    void vcardPerGuestFiles();
    void vcardMissingFolder();
    void vcardEmptyLocationIsWorkingFolder();

private:
    std::unique_ptr<MNTestSettings> m_settings;
    // Texts of the message boxes asked for during one test; emptied by init().
    QStringList m_messages;
};

void TestExportDialogs::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_messages.clear();
    // Answers 0 to each box. A test that needs another answer installs its own hook over this one,
    // and cleanup() removes whichever is in place.
    setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
        m_messages << request.text;
        return 0;
    });
}

void TestExportDialogs::cleanup()
{
    setMessageBoxTestHook(nullptr);
    m_settings.reset();
}

void TestExportDialogs::pdfRememberedSizeInInches()
{
    // The 2 selects inches here, although in the combo itself inches are index 1, as
    // pdfUnitsRoundTrip() shows. The two numberings must not be mixed up.
    MNExportPDFDlgImpl dialog(nullptr, 0, QPageSize(QPageSize::Letter), 2, nullptr);
    QCOMPARE(exportDlgChild<QComboBox>(&dialog, "m_pageSizeCombo")->currentText(),
             QStringLiteral("Letter"));
    QCOMPARE(exportDlgChild<QComboBox>(&dialog, "m_unitsComboBox")->currentText(),
             QStringLiteral("Inches"));
    // 8.27 by 11.69 inches is A4, 210 by 297 mm, and not Letter's 8.5 by 11. The size boxes don't
    // follow the chosen page name.
    QCOMPARE(exportDlgChild<QDoubleSpinBox>(&dialog, "m_widthSpinBox")->value(), 8.27);
    QCOMPARE(exportDlgChild<QDoubleSpinBox>(&dialog, "m_heightSpinBox")->value(), 11.69);

    // A remembered name in another case is no entry.
    m_settings->store()->setLastPdfPageSize(QStringLiteral("letter"));
    // With no matching entry the dialog falls back to the page size it was given, here A3.
    MNExportPDFDlgImpl lower(nullptr, 0, QPageSize(QPageSize::A3), 0, nullptr);
    QCOMPARE(exportDlgChild<QComboBox>(&lower, "m_pageSizeCombo")->currentText(),
             QStringLiteral("A3"));
}

void TestExportDialogs::pdfUnitsRoundTrip()
{
    MNExportPDFDlgImpl dialog(nullptr, 0, QPageSize(QPageSize::A4), 0, nullptr);
    auto *units = exportDlgChild<QComboBox>(&dialog, "m_unitsComboBox");
    auto *width = exportDlgChild<QDoubleSpinBox>(&dialog, "m_widthSpinBox");
    QCOMPARE(width->value(), 210.0);
    units->setCurrentIndex(1);
    // QComboBox sends activated() only for a user's choice, not for setCurrentIndex(), so the test
    // has to send it to start the conversion.
    emit units->activated(1);
    QCOMPARE(width->value(), 8.27);
    units->setCurrentIndex(0);
    emit units->activated(0);
    // The value was rounded to two decimals in inches: 8.27 times 25.4 is 210.058, shown as
    // 210.06. The original 210 isn't remembered.
    QCOMPARE(width->value(), 210.06);
}

void TestExportDialogs::pdfSheetSizes_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<bool>("customShown");
    // Both orders of A4's sides must be recognised, with the longer side across meaning landscape.
    // 100 by 150 matches no named size and becomes custom.
    QTest::newRow("A4 across") << 297.0 << 210.0 << "A4" << "Landscape" << false;
    QTest::newRow("A4 upright") << 210.0 << 297.0 << "A4" << "Portrait" << false;
    QTest::newRow("custom") << 100.0 << 150.0 << "<Custom>" << "Portrait" << true;
}

void TestExportDialogs::pdfSheetSizes()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QString, size);
    QFETCH(QString, orientation);
    QFETCH(bool, customShown);
    MNExportPDFDlgImpl dialog(nullptr, width, height, 0, nullptr);
    // isVisible() is false for any widget of a window that isn't shown, so the visibility checks
    // need this.
    dialog.show();
    QCOMPARE(exportDlgChild<QComboBox>(&dialog, "m_pageSizeCombo")->currentText(), size);
    QCOMPARE(exportDlgChild<QComboBox>(&dialog, "m_orientationCombo")->currentText(), orientation);
    QCOMPARE(exportDlgChild<QDoubleSpinBox>(&dialog, "m_widthSpinBox")->isVisible(), customShown);
    // Size boxes and orientation exclude each other: a custom size gives its own sides, a named
    // one only needs turning.
    QCOMPARE(exportDlgChild<QComboBox>(&dialog, "m_orientationCombo")->isVisible(), !customShown);
}

void TestExportDialogs::pdfAcceptPreparesPrinter()
{
    QPrinter printer(QPrinter::HighResolution);
    // The leading 1 asks for landscape. The dialog writes its result into the printer passed here;
    // tests that don't accept pass null instead.
    MNExportPDFDlgImpl dialog(nullptr, 1, QPageSize(QPageSize::A3), 0, &printer);
    dialog.accept();
    QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A3);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    // Accepting also remembers the page name, which the next dialog looks up.
    QCOMPARE(m_settings->store()->lastPdfPageSize(), QStringLiteral("A3"));

    // A custom size is always upright; its sides decide the shape.
    QPrinter custom(QPrinter::HighResolution);
    MNExportPDFDlgImpl sheet(nullptr, 300.0, 100.0, 0, &custom);
    sheet.accept();
    // A landscape layout would swap the two sides, and 300 by 100 would come out as 100 by 300.
    QCOMPARE(custom.pageLayout().orientation(), QPageLayout::Portrait);
    // Compared within 1 mm, because a page size rounded to whole points isn't exact: 300 mm is
    // about 850.4 points, and 850 points are about 299.9 mm.
    const QSizeF mm = custom.pageLayout().pageSize().size(QPageSize::Millimeter);
    QVERIFY2(qAbs(mm.width() - 300.0) < 1.0 && qAbs(mm.height() - 100.0) < 1.0,
             qPrintable(QStringLiteral("%1 x %2").arg(mm.width()).arg(mm.height())));
}

void TestExportDialogs::choicePreselectsFloorPlanWithoutGuests()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    // A table but no guest: the floor plan has something to export while the guest formats have
    // not.
    plan.table(QStringLiteral("Top")).add();
    MNExportChoiceDlgImpl dialog(nullptr, &doc, MNExportChoiceFacts());
    QCOMPARE(dialog.checkedButton(), exportDlgChild<QRadioButton>(&dialog, "m_floorPlanButton"));
    for (const char *name : {"m_guestTextCSVButton", "m_guestVCardButton", "m_guestChartButton"})
        QVERIFY2(!exportDlgChild<QRadioButton>(&dialog, name)->isEnabled(), name);
    // Not every export depends on guests; this one stays available for a plan without them.
    QVERIFY(exportDlgChild<QRadioButton>(&dialog, "m_korvelAllButton")->isEnabled());
}

void TestExportDialogs::choiceVCardTurnsOffDocumentBoxes()
{
    // All four boxes are remembered as ticked, so any that end up unticked were turned off by the
    // dialog.
    m_settings->store()->setExportDisplay(true);
    m_settings->store()->setExportClipboard(true);
    m_settings->store()->setExportEmail(true);
    m_settings->store()->setExportFolder(true);
    MNDocument doc;
    MNPlanBuilder plan(doc);
    plan.guest(QStringLiteral("Ann")).add();
    MNExportChoiceFacts facts;
    // Set so that the vCard choice can be clicked below.
    facts.vCardAvailable = true;
    MNExportChoiceDlgImpl dialog(nullptr, &doc, facts);
    auto *vcard = exportDlgChild<QRadioButton>(&dialog, "m_guestVCardButton");
    vcard->click();
    const char *offBoxes[] = {"m_displayDocumentCheckBox", "m_copyToClipboardCheckBox",
                              "m_addToEmailCheckBox"};
    for (const char *name : offBoxes) {
        auto *box = exportDlgChild<QCheckBox>(&dialog, name);
        QVERIFY2(!box->isEnabled() && !box->isChecked(), name);
    }
    // The folder box still makes sense for vCards and keeps its remembered tick.
    QVERIFY(exportDlgChild<QCheckBox>(&dialog, "m_displayFolderCheckBox")->isChecked());
    // Going back to CSV enables the three boxes again but doesn't restore their ticks; what vCard
    // cleared stays cleared.
    exportDlgChild<QRadioButton>(&dialog, "m_guestTextCSVButton")->click();
    for (const char *name : offBoxes) {
        auto *box = exportDlgChild<QCheckBox>(&dialog, name);
        QVERIFY2(box->isEnabled() && !box->isChecked(), name);
    }
    // Back to vCard before accepting, so the settings are stored while the boxes are disabled.
    vcard->click();
    dialog.accept();
    // Disabled boxes are stored as off, replacing the remembered values set at the start; only the
    // folder choice stays on.
    QVERIFY(!m_settings->store()->exportDisplay());
    QVERIFY(!m_settings->store()->exportClipboard());
    QVERIFY(!m_settings->store()->exportEmail());
    QVERIFY(m_settings->store()->exportFolder());
}

void TestExportDialogs::choiceNeverPreselectsDisabledWebExport()
{
    // The last export went to the web, so this is the choice the dialog would like to offer first.
    m_settings->store()->setExportLastToWebDetailed(true);
    MNDocument doc;
    MNPlanBuilder plan(doc);
    plan.guest(QStringLiteral("Ann")).add();
    MNExportChoiceFacts facts;
    facts.webAddress = QStringLiteral("https://web.example.org");
    MNExportChoiceDlgImpl idle(nullptr, &doc, facts);
    // The remembered choice is honoured while the web export is idle, and its label ends with the
    // address it would go to.
    QCOMPARE(idle.checkedButton(), exportDlgChild<QRadioButton>(&idle, "m_webDetailedExportButton"));
    QVERIFY(idle.checkedButton()->text().endsWith(QStringLiteral("https://web.example.org")));

    facts.webExportInProgress = true;
    MNExportChoiceDlgImpl busy(nullptr, &doc, facts);
    QVERIFY(!exportDlgChild<QRadioButton>(&busy, "m_webDetailedExportButton")->isEnabled());
    // A running export disables the remembered choice. The dialog then moves to the guest CSV
    // button, since a disabled button must not be the checked one.
    QCOMPARE(busy.checkedButton(), exportDlgChild<QRadioButton>(&busy, "m_guestTextCSVButton"));
}

void TestExportDialogs::dataDefaultDestination()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    plan.guest(QStringLiteral("Ann")).add();
    // The proposed file name is built from this: the base name "wedding", then " data", then the
    // extension of the remembered format.
    doc.setPath(QStringLiteral("/plans/wedding.mn"));
    // The dialog shows native separators, so the expected folder is converted in the same way.
    const QString folder = QDir::toNativeSeparators(QStringLiteral("/exports/"));
    {
        // Format 2 leads to a .csv name and format 0, further down, to .xlsx.
        m_settings->store()->setValue(QStringLiteral("export/format_v7"), 2);
        MNExportDataDlgImpl dialog(nullptr, &doc, folder);
        QCOMPARE(dialog.destination(), folder + QStringLiteral("wedding data.csv"));
    }
    m_settings->store()->setValue(QStringLiteral("export/format_v7"), 0);
    MNExportDataDlgImpl dialog(nullptr, &doc, folder);
    QCOMPARE(dialog.destination(), folder + QStringLiteral("wedding data.xlsx"));

    // No field ticked: nothing to export.
    exportDlgChild<QPushButton>(&dialog, "m_unselectAllPushButton")->click();
    // OK depends on at least one ticked field; ticking a single one below is enough to enable it
    // again.
    QVERIFY(!exportDlgChild<QDialogButtonBox>(&dialog, "m_buttonBox")
                     ->button(QDialogButtonBox::Ok)
                     ->isEnabled());
    exportDlgChild<QCheckBox>(&dialog, "m_vipCheckBox")->setChecked(true);
    QVERIFY(exportDlgChild<QDialogButtonBox>(&dialog, "m_buttonBox")
                    ->button(QDialogButtonBox::Ok)
                    ->isEnabled());
}

void TestExportDialogs::dataKeysOfSimilarFieldNames()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    plan.guest(QStringLiteral("Ann")).add();
    QList<MNCustomGuestField> fields;
    // The names differ only in a blank and an underscore, which would become equal if a settings
    // key simply replaced blanks.
    fields << MNCustomGuestField(0, QStringLiteral("Room number"), {}, QVariant(), QString(), 1.0, 0)
           << MNCustomGuestField(0, QStringLiteral("Room_number"), {}, QVariant(), QString(), 1.0, 1);
    doc.setCustomFields(fields, {}, false);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.csv"));
    {
        MNExportDataDlgImpl dialog(nullptr, &doc, dir.path());
        QCOMPARE(dialog.customCheckBoxes().size(), 2);
        // Only the first box is unticked. If both names shared one key, the two boxes would come
        // back alike in the next dialog.
        dialog.customCheckBoxes().at(0)->setChecked(false);
        exportDlgChild<QLineEdit>(&dialog, "m_destinationLineEdit")->setText(target);
        // apply() stores the ticks but also writes the file, so a usable target has to be set
        // first.
        QVERIFY(dialog.apply());
    }
    MNExportDataDlgImpl again(nullptr, &doc, dir.path());
    QVERIFY(!again.customCheckBoxes().at(0)->isChecked());
    QVERIFY(again.customCheckBoxes().at(1)->isChecked());
}

void TestExportDialogs::dataWritesCsv()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).vip().add();
    QTemporaryDir dir;
    m_settings->store()->setValue(QStringLiteral("export/format_v7"), 2);
    MNExportDataDlgImpl dialog(nullptr, &doc, dir.path());
    // Clears the default selection first, so the columns are exactly the three ticked below.
    exportDlgChild<QPushButton>(&dialog, "m_unselectAllPushButton")->click();
    exportDlgChild<QCheckBox>(&dialog, "m_firstNameCheckBox")->setChecked(true);
    exportDlgChild<QCheckBox>(&dialog, "m_vipCheckBox")->setChecked(true);
    exportDlgChild<QCheckBox>(&dialog, "m_rsvpCheckBox")->setChecked(true);
    const QString target = dir.filePath(QStringLiteral("guests.csv"));
    exportDlgChild<QLineEdit>(&dialog, "m_destinationLineEdit")->setText(target);
    QVERIFY(dialog.apply());
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Values and headings are all quoted and lines end in CR LF, the last one too. A flag is
    // written as Yes, and an RSVP nobody has set as Unset.
    QCOMPARE(file.readAll(), QByteArray("\"first name\",\"VIP\",\"RSVP\"\r\n\"Ann\",\"Yes\",\"Unset\"\r\n"));
    QVERIFY(m_messages.isEmpty());

    // An existing file typed by hand is asked about; Cancel writes nothing.
    QVERIFY(file.remove());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old");
    // Closing writes the buffered text out, so the file has its content before apply() meets it.
    file.close();
    // Replaces the hook from init(): 1 presses Cancel in the overwrite question.
    setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
        m_messages << request.text;
        return 1;
    });
    // Cancel makes apply() return false, so a caller can tell it from a finished export.
    QVERIFY(!dialog.apply());
    QCOMPARE(m_messages, QStringList{QStringLiteral("Do you wish to overwrite existing file '%1'?")
                                             .arg(QDir::toNativeSeparators(target))});
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old"));
}

void TestExportDialogs::dataWritesWorkbooks_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("file");
    // The file extension goes with the format: the book that reads the result back is created from
    // the file's path.
    QTest::newRow("Excel") << int(MNExportDataChoice::Excel) << "guests.xlsx";
    QTest::newRow("Excel 97-2003") << int(MNExportDataChoice::Excel97) << "guests.xls";
}

void TestExportDialogs::dataWritesWorkbooks()
{
    QFETCH(int, format);
    QFETCH(QString, file);
    MNDocument doc;
    MNPlanBuilder plan(doc);
    // The Greek name doesn't fit into Latin-1, so both formats must carry full Unicode text and
    // not just accented letters.
    plan.guest(QStringLiteral("Zoë"), QStringLiteral("Παπαδοπούλου")).vip().add();
    QTemporaryDir dir;
    m_settings->store()->setValue(QStringLiteral("export/format_v7"), format);
    MNExportDataDlgImpl dialog(nullptr, &doc, dir.path());
    exportDlgChild<QPushButton>(&dialog, "m_unselectAllPushButton")->click();
    exportDlgChild<QCheckBox>(&dialog, "m_firstNameCheckBox")->setChecked(true);
    exportDlgChild<QCheckBox>(&dialog, "m_lastNameCheckBox")->setChecked(true);
    exportDlgChild<QCheckBox>(&dialog, "m_vipCheckBox")->setChecked(true);
    const QString target = dir.filePath(file);
    exportDlgChild<QLineEdit>(&dialog, "m_destinationLineEdit")->setText(target);
    QVERIFY(dialog.apply());
    // The message texts are printed on failure, which shows why an export complained.
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));

    // The sheet pointer below comes from this book, so the book has to stay alive until the cells
    // are read.
    std::unique_ptr<MNSpreadsheetBook> book = createSpreadsheetBook(target);
    QVERIFY2(book->load(target), qPrintable(book->errorText()));
    const MNSpreadsheetSheet *sheet = findSpreadsheetSheet(book.get(), QStringLiteral("Mensaro"));
    QVERIFY(sheet);
    QStringList cells;
    // lastRow() and lastCol() are one past the end. Two rows of three columns give the six texts
    // compared below, and an extra row or column would fail the comparison.
    for (int r = 0; r < sheet->lastRow(); ++r) {
        for (int c = 0; c < sheet->lastCol(); ++c)
            cells << spreadsheetCellText(book.get(), sheet, r, c);
    }
    QCOMPARE(cells, QStringList({ "first name", "last name", "VIP", "Zoë", "Παπαδοπούλου", "Yes" }));
}

void TestExportDialogs::dataUnnamedGuestHasABoxOfItsOwn()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNGroup *party = doc.addGroup(QStringLiteral("G1"), MNGroupContact(), QStringLiteral("Kim"),
                                  QString());
    plan.guest(QStringLiteral("Ann"), QStringLiteral("Kim")).group(party).add();
    // This guest has no name of its own; the group's name supplies the "Kim guest" expected in the
    // CSV.
    plan.guest(QString()).anonymous().group(party).add();
    QTemporaryDir dir;
    m_settings->store()->setValue(QStringLiteral("export/format_v7"), 2);
    // Takes the first line of the preview and strips its quotes, so headings can be compared as
    // plain text while the boxes change.
    const auto header = [](MNExportDataDlgImpl &dialog) {
        return exportDlgChild<QPlainTextEdit>(&dialog, "m_previewTextEdit")
                ->toPlainText()
                .section(QLatin1Char('\n'), 0, 0)
                .trimmed()
                .remove(QLatin1Char('"'));
    };
    // The headings in column order, without "unnamed guest", which must not slip into a default
    // export.
    const QString guestHeadings = QStringLiteral(
            "title,first name,last name,suffix,display name,gender,age,meal,special req.,"
            "work phone,home phone,mobile,email,guest notes,VIP,RSVP,table,table section,seat,"
            "table notes,ID,Next to,Near to,Near not next to,Not next to,Not near to");
    {
        // The default guest export writes the columns its boxes show, no more.
        MNExportDataDlgImpl dialog(nullptr, &doc, dir.path());
        QCheckBox *unnamed = exportDlgChild<QCheckBox>(&dialog, "m_unnamedGuestCheckBox");
        QVERIFY(!unnamed->isChecked());
        QVERIFY(exportDlgChild<QCheckBox>(&dialog, "m_displayNameCheckBox")->isChecked());
        QCOMPARE(header(dialog), guestHeadings + QStringLiteral(",group name"));

        // Its own box adds the column right after the display name.
        exportDlgChild<QPushButton>(&dialog, "m_unselectAllPushButton")->click();
        exportDlgChild<QCheckBox>(&dialog, "m_displayNameCheckBox")->setChecked(true);
        // The preview follows the boxes at once; nothing has to be applied in between.
        QCOMPARE(header(dialog), QStringLiteral("display name"));
        unnamed->setChecked(true);
        QCOMPARE(header(dialog), QStringLiteral("display name,unnamed guest"));
        const QString target = dir.filePath(QStringLiteral("party.csv"));
        exportDlgChild<QLineEdit>(&dialog, "m_destinationLineEdit")->setText(target);
        // Also stores the ticked boxes, which the dialog in the next block is expected to find.
        QVERIFY(dialog.apply());
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The made-up display name looks like a real one in the file; only the second column tells
        // that the guest is unnamed.
        QCOMPARE(file.readAll(), QByteArray("\"display name\",\"unnamed guest\"\r\n\"Ann Kim\",\"No\"\r\n"
                                            "\"Kim guest\",\"Yes\"\r\n"));
    }
    {
        // Remembered like every box; "Select all" ticks it too.
        MNExportDataDlgImpl dialog(nullptr, &doc, dir.path());
        QCheckBox *unnamed = exportDlgChild<QCheckBox>(&dialog, "m_unnamedGuestCheckBox");
        // Ticked only because the dialog before stored it, as its default is off.
        QVERIFY(unnamed->isChecked());
        exportDlgChild<QPushButton>(&dialog, "m_unselectAllPushButton")->click();
        QVERIFY(!unnamed->isChecked());
        exportDlgChild<QPushButton>(&dialog, "m_selectAllPushButton")->click();
        QVERIFY(unnamed->isChecked());
        // The column's place is fixed after the display name, whatever order the boxes were ticked
        // in.
        QVERIFY(header(dialog).startsWith(
                QStringLiteral("title,first name,last name,suffix,display name,unnamed guest,gender")));
        // Records per group leave it out.
        exportDlgChild<QComboBox>(&dialog, "m_recordPerCombo")->setCurrentIndex(1);
        // A group isn't a single guest, so switching the record type unticks the box as well as
        // dropping the column.
        QVERIFY(!unnamed->isChecked());
        QVERIFY(!header(dialog).contains(QStringLiteral("unnamed guest")));
    }
}

void TestExportDialogs::vcardFileNamesStayInTheFolder_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << "Ann" << "Lee" << "Ann Lee.vcf";
    // Slashes become underscores, giving ".._.._etc_x", and the leading dots go, which leaves
    // "_.._etc_x".
    QTest::newRow("climbing") << "../../etc/x" << "" << "_.._etc_x.vcf";
    // Both kinds of slash are replaced on every platform, so a name gives the same file
    // everywhere. The blank between first and last name stays.
    QTest::newRow("separators") << "A/B" << "C\\D" << "A_B C_D.vcf";
    QTest::newRow("control") << "A\tB" << "" << "A_B.vcf";
    // Without any name a fixed word is used, since ".vcf" alone would be a file without a base
    // name.
    QTest::newRow("empty") << "" << "" << "guest.vcf";
}

void TestExportDialogs::vcardFileNamesStayInTheFolder()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, file);
    MNDocument doc;
    MNGuest *guest = MNPlanBuilder(doc).guest(first, last).add();
    QTemporaryDir dir;
    // Called without a dialog, so only the making of the name is tested and nothing is written.
    const QString path = MNExportVCardDlgImpl::guestFileName(dir.path(), guest);
    QCOMPARE(QFileInfo(path).fileName(), file);
    // The folder must be exactly the one given; a separator left in the name would show up here as
    // another level.
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
}

void TestExportDialogs::vcardPerGuestFiles()
{
    MNDocument doc;
    MNPlanBuilder plan(doc);
    MNGuest *ann = plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).add();
    // The same name twice makes both cards want the same file.
    MNGuest *twin = plan.guest(QStringLiteral("Ann"), QStringLiteral("Lee")).add();
    QTemporaryDir dir;
    {
        // One guest: one file only.
        MNExportVCardDlgImpl single(nullptr, &doc, {ann}, dir.path());
        QVERIFY(!exportDlgChild<QComboBox>(&single, "m_fileCombo")->isEnabled());
    }
    MNExportVCardDlgImpl dialog(nullptr, &doc, {ann, twin}, dir.path());
    // Index 1 asks for one file per guest.
    exportDlgChild<QComboBox>(&dialog, "m_fileCombo")->setCurrentIndex(1);
    // The second card of the same name asks; Leave keeps the first.
    setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
        m_messages << request.text;
        return 1;
    });
    dialog.accept();
    // Leaving one file out isn't a failure: the dialog still closes as accepted.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Ann Lee.vcf"));
    // Asked once only: the first card finds no file, and the second finds the one just written.
    QCOMPARE(m_messages, QStringList{QStringLiteral("Do you wish to overwrite existing file '%1'?")
                                             .arg(QDir::toNativeSeparators(path))});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // One card shows that the second was neither appended to the file nor written next to the
    // first.
    QCOMPARE(file.readAll().count("BEGIN:VCARD"), 1);
}

void TestExportDialogs::vcardMissingFolder()
{
    MNDocument doc;
    MNPlanBuilder(doc).guest(QStringLiteral("Ann")).add();
    MNExportVCardDlgImpl dialog(nullptr, &doc, {}, QStringLiteral("/no/such/folder"));
    // Shown so that isVisible() at the end can tell a dialog kept open from one that was closed.
    dialog.show();
    dialog.accept();
    QCOMPARE(m_messages.size(), 1);
    // Only the start of the message is compared, as the folder's spelling after it may depend on
    // the platform.
    QVERIFY(m_messages.first().startsWith(QStringLiteral("Cannot find folder '")));
    QVERIFY(dialog.isVisible());
}

void TestExportDialogs::vcardEmptyLocationIsWorkingFolder()
{
    MNDocument doc;
    MNPlanBuilder(doc).guest(QStringLiteral("Ann")).add();
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    // The current folder belongs to the whole process, so it's put back even if a check returns
    // early. The guard is declared after dir and so runs first, before the temporary folder is
    // removed.
    const auto restore = qScopeGuard([&before] { QDir::setCurrent(before); });
    MNExportVCardDlgImpl dialog(nullptr, &doc, {}, QString());
    // Checked before writing, so a wrong folder is never written to.
    QCOMPARE(QDir::fromNativeSeparators(dialog.exportFolder()),
             QDir(dir.path()).absolutePath() + QLatin1Char('/'));
    dialog.accept();
    QVERIFY(m_messages.isEmpty());
    // An empty guest list still exports: all goes into one file with a fixed name in the working
    // folder.
    QVERIFY(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("Mensaro_guests.vcf"))));
}

MN_TEST_MAIN(TestExportDialogs)
#include "tst_exportdialogs.moc"
