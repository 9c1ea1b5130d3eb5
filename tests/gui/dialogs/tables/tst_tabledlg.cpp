// The table dialog: what insert mode starts with, how seats carry over from
// shape to shape, the sizes and seats it refuses, seat numbering, the line on
// seats and guests, editing one table and stepping between tables.
#include "mnconfigurablewarningdlgimpl.h"
#include "mncontact.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnobject.h"
#include "mnpixmap.h"
#include "mnsystem.h"
#include "mntabledlgimpl.h"
#include "mntabledlgtestshell.h"
#include "mntestsupport.h"
#include "mntestmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Finds a widget by type and object name. A missing one ends the whole run through qFatal, so
// callers use the result without a null check. To test that a widget is absent, call findChild
// directly, as insertStartsFromPresets does.
template<class T> T *field(const QWidget &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

QSpinBox *spin(const QWidget &dialog, const char *name)
{
    return field<QSpinBox>(dialog, name);
}

QDoubleSpinBox *size(const QWidget &dialog, const char *name)
{
    return field<QDoubleSpinBox>(dialog, name);
}

// As the user picks an entry: the combo changes and reports the activation.
void choose(const QWidget &dialog, const char *comboName, int index)
{
    auto *combo = field<QComboBox>(dialog, comboName);
    combo->setCurrentIndex(index);
    // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so it is emitted
    // by hand. Without it a slot connected to that signal would not run.
    emit combo->activated(index);
}

void chooseShape(const MNTableDlgImpl &dialog, int shape)
{
    // A shape's value is not its place in the combo box, so it is translated first.
    choose(dialog, "m_shapeComboBox", MNTableDlgImpl::indexForShape(shape));
}

// Turns auto size off and types the sizes.
void typeSizes(const MNTableDlgImpl &dialog, double across, double down)
{
    // The values are taken in the unit the dialog shows at that moment, so a test that wants feet
    // changes the unit before calling this.
    field<QCheckBox>(dialog, "m_autoSizeCheckBox")->setChecked(false);
    size(dialog, "m_sizeAcrossSpinBox")->setValue(across);
    size(dialog, "m_sizeDownSpinBox")->setValue(down);
}

// Compares labels without the mnemonic ampersand. The return after qFatal is never reached and
// only satisfies the compiler.
QPushButton *button(const MNTableDlgImpl &dialog, const QString &text)
{
    const auto *box = field<QDialogButtonBox>(dialog, "m_buttonBox");
    for (QAbstractButton *candidate : box->buttons()) {
        if (candidate->text().remove(QLatin1Char('&')) == text)
            return qobject_cast<QPushButton *>(candidate);
    }
    qFatal("no button %s", qPrintable(text));
    return nullptr;
}

// Puts a table straight into the document, past the dialog and the shell, so it leaves nothing in
// the shell's undo labels. It has auto size on and numbers its seats clockwise from firstNumber.
// The tables share one position, which does not matter to the tests that use this.
MNTable *addTable(MNDocument &doc, int shape, const QString &name, int across, int down = 0,
                  int across2 = 0, int down2 = 0, int firstNumber = 1)
{
    return doc.addTable(newObjectId(), shape, name, across, down, across2, down2, {},
                        QPointF(100, 100), doc.takeNextZOrder(), QString(), false, true, 0.0, 0.0,
                        0, false, QStringList(), firstNumber, true, false, true, MNGradient(), 0,
                        0);
}

// The guest has accepted the invitation, which the count in insertToolTipProposesTables relies on.
// A locked guest holds on to the seat it was given.
MNGuest *addGuest(MNDocument &doc, const QString &name, bool locked = false)
{
    return doc.addGuest(newObjectId(), false, name, QString(), name, QStringLiteral("X"), QString(),
                        QString(), 1, 0, locked, QString(), MNPixmap(), false,
                        MNGuest::RsvpAccepted, QString(), MNGuestContact(), {}, nullptr, false);
}

// Gives the side fields that the current shape shows, in the order across, down, second across,
// second down. isVisibleTo also works on a dialog that has not been shown, where isVisible would
// be false for each field. A round table shows no side fields and gives an empty list.
QStringList sideValues(const MNTableDlgImpl &dialog)
{
    QStringList values;
    for (const char *name : { "m_seatsAcrossSpinBox", "m_seatsDownSpinBox",
                              "m_seatsAcrossSpinBox_2", "m_seatsDownSpinBox_2" }) {
        QSpinBox *side = spin(dialog, name);
        if (side->isVisibleTo(&dialog))
            values << QString::number(side->value());
    }
    return values;
}

// Types the counts into the side fields the user can change, in field order.
void typeSides(const MNTableDlgImpl &dialog, const QList<int> &counts)
{
    // The same field order as in sideValues, so a list typed here can be compared with what that
    // returns.
    const char *names[] = { "m_seatsAcrossSpinBox", "m_seatsDownSpinBox", "m_seatsAcrossSpinBox_2",
                            "m_seatsDownSpinBox_2" };
    for (int i = 0; i < 4; ++i) {
        QSpinBox *side = spin(dialog, names[i]);
        // Hidden or disabled fields are passed over, as a user could not type there.
        // counts.value(i) gives 0 past the end, so two counts will do for a shape that shows two
        // fields.
        if (side->isVisibleTo(&dialog) && side->isEnabled())
            side->setValue(counts.value(i));
    }
}

QStringList asTexts(const QList<int> &counts)
{
    QStringList texts;
    for (int count : counts)
        texts << QString::number(count);
    return texts;
}

// The four counts from the table itself, in the order of the dialog's fields, whether or not the
// shape uses them.
QList<int> storedSides(const MNTable *table)
{
    return { table->seatsAcross(), table->seatsDown(), table->seatsAcross2(),
             table->seatsDown2() };
}

// The counts as stored: the fields a shape does not show are 0.
QList<int> padded(QList<int> counts)
{
    while (counts.size() < 4)
        counts << 0;
    return counts;
}

// One word per section in the form name:across+down+down2, for example "Top:13+0+0 1:1+14+14". A
// table without sections gives an empty string.
QString sectionsText(const MNTable *table)
{
    QStringList parts;
    for (const MNSection &section : table->sections()) {
        parts << QStringLiteral("%1:%2+%3+%4")
                         .arg(section.name())
                         .arg(section.seatsAcross())
                         .arg(section.seatsDown())
                         .arg(section.seatsDown2());
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

// The tests work on the dialog directly, with a test shell in place of the main window. They fill
// in fields through the helpers above, then press a button or call apply(), and look at the
// document, the shell's undo labels and the messages asked for. Dialogs that the table dialog
// would open are replaced by functions set on the shell, and message boxes by the hook set in
// init.
class tst_TableDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void insertStartsFromPresets_data();
    void insertStartsFromPresets();
    void insertBatch();
    void ownNameThenGeneratedNames();
    void seatsCarryOver_data();
    void seatsCarryOver();
    void refusals_data();
    void refusals();
    void lockedGuestsKeepTheirSeats_data();
    void lockedGuestsKeepTheirSeats();
    void startEachWithNewNumber_data();
    void startEachWithNewNumber();
    void numberingContinuesFromLastTable();
    void customNumbersCancelledGiveSeatNumbers();
    void customNumbersFromLabelsDialog();
    void customNumbersNeedSeats();
    void startEachNewToolTip();
    void insertToolTipProposesTables();
    void defaultsFromLastTableOfShape();
    void unitsConvert();
    void ovalDepthFollowsWidth();
    void spaceEvenlyOnlyWhenRoomy();
    void sectionsFromSectionsDialog();
    void editWithoutChangeRecordsUndo();
    void sizeTypedBackAfterApplyIsStored();
    void editStoresDefaultFillAsDefault();
    void editKeepsSeatsBeyondTypedCap();
    void sideCountsStoredAsTyped_data();
    void sideCountsStoredAsTyped();
    void navigationButtons_data();
    void navigationButtons();
    void navigationSaveRefusedStays();
    void navigationAnswers_data();
    void navigationAnswers();
    void numberingChangesAreNotLost_data();
    void numberingChangesAreNotLost();

private:
    std::unique_ptr<MNTestSettings> m_settings;
    // Stands in for the main window: it owns the document and keeps the undo labels, the tables
    // passed on for selection and the requests for custom seat labels, which the tests read back.
    std::unique_ptr<MNTableDlgTestShell> m_shell;
    MNDocument *m_doc = nullptr;
    QStringList m_messages;
    // Answers for coming message boxes, used up from the front. A test fills this before the click
    // that brings up the question.
    QList<int> m_answers;
};

void tst_TableDlg::init()
{
    m_settings = std::make_unique<MNTestSettings>();
    m_shell = std::make_unique<MNTableDlgTestShell>();
    m_doc = &m_shell->doc();
    m_messages.clear();
    m_answers.clear();
    setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
        m_messages << request.text;
        // With no answer queued a box gets 0, which is OK on a refusal and Save in "Save
        // changes?". In that question 1 discards and 2 cancels.
        return m_answers.isEmpty() ? 0 : m_answers.takeFirst();
    });
}

void tst_TableDlg::cleanup()
{
    // The hook captures this object, so it is removed before anything it might report on is torn
    // down.
    setMessageBoxTestHook(nullptr);
    m_shell.reset();
    m_settings.reset();
}

void tst_TableDlg::insertStartsFromPresets_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("sides");
    QTest::addColumn<bool>("vip");

    // For shapes that show no side fields and take only a total.
    const QStringList none;
    QTest::newRow("circular") << int(MNTable::Circular) << "Insert Circular Table[*]"
                              << "Table 1" << 8 << none << false;
    // The two counts each stand for a pair of opposite sides, so 2 and 2 make 2 * (2 + 2) = 8
    // seats. Custom below has a field for each of its four sides and reaches 8 as 2 + 2 + 2 + 2.
    QTest::newRow("rectangular") << int(MNTable::Rectangular) << "Insert Rectangular Table[*]"
                                 << "Table 1" << 8 << QStringList { "2", "2" } << false;
    QTest::newRow("custom") << int(MNTable::Custom) << "Insert Custom Table[*]"
                            << "Table 1" << 8 << QStringList { "2", "2", "2", "2" } << false;
    // The head table is the one shape here that starts as a VIP table.
    QTest::newRow("head") << int(MNTable::Head) << "Insert Head Table[*]"
                          << "Table 1" << 8 << none << true;
    // Banquet counts double as well: 8 and 0 give 16.
    QTest::newRow("banquet") << int(MNTable::Banquet) << "Insert Banquet Table[*]"
                             << "Table 1" << 16 << QStringList { "8", "0" } << false;
    QTest::newRow("semi-circular") << int(MNTable::SemiCircular) << "Insert Semi-circular Table[*]"
                                   << "Table 1" << 8 << QStringList { "4", "4" } << false;
    QTest::newRow("oval") << int(MNTable::Oval) << "Insert Oval Table[*]"
                          << "Table 1" << 8 << none << false;
    QTest::newRow("seat row") << int(MNTable::SeatRow) << "Insert Seat row[*]"
                              << "Row 1" << 8 << none << false;
    // The 60 seats come from the sections: 9 along the top and three sections of 1 + 8 + 8 = 17,
    // so 9 + 51.
    QTest::newRow("E-shaped") << int(MNTable::EShaped) << "Insert E-shaped Table[*]"
                              << "Table 1" << 60 << none << false;
    QTest::newRow("serpentine") << int(MNTable::Serpentine) << "Insert Serpentine Table[*]"
                                << "Table 1" << 16 << QStringList { "11", "0", "5", "0" } << false;
    QTest::newRow("half serpentine")
            << int(MNTable::HalfSerpentine) << "Insert Half serpentine Table[*]"
            << "Table 1" << 7 << QStringList { "5", "0", "2", "0" } << false;
}

void tst_TableDlg::insertStartsFromPresets()
{
    QFETCH(int, shape);
    QFETCH(QString, title);
    QFETCH(QString, name);
    QFETCH(int, total);
    QFETCH(QStringList, sides);
    QFETCH(bool, vip);
    MNTableDlgImpl dialog(m_shell.get(), m_doc, shape, m_doc->floorPlanTablesColour());
    QCOMPARE(dialog.windowTitle(), title);
    QVERIFY(!dialog.isModified());
    QCOMPARE(field<QLineEdit>(dialog, "m_nameLineEdit")->text(), name);
    QCOMPARE(spin(dialog, "m_seatsTotalSpinBox")->value(), total);
    QCOMPARE(sideValues(dialog), sides);
    QCOMPARE(field<QCheckBox>(dialog, "m_vipTableCheckBox")->isChecked(), vip);
    // Insert mode has no buttons for stepping between tables. This uses findChild itself, since
    // field() would end the run on a missing widget.
    QVERIFY(!dialog.findChild<QToolButton *>(QStringLiteral("m_firstButton")));
    QVERIFY(field<QCheckBox>(dialog, "m_startNewSeatCheckBox")->isVisibleTo(&dialog));
    QCOMPARE(dialog.helpTopic(), QStringLiteral("Insert_table_window.htm"));

    button(dialog, QStringLiteral("Add"))->click();
    // Adding without touching a field stores what was shown: shape, seat total and name must match
    // the row.
    QCOMPARE(m_doc->tableCount(), 1);
    const MNTable *table = m_doc->tableAt(0);
    QCOMPARE(table->shape(), shape);
    QCOMPARE(table->seatCount(), total);
    QCOMPARE(table->name(), name);
}

void tst_TableDlg::insertBatch()
{
    MNTableDlgImpl dialog(m_shell.get(), m_doc, MNTable::Circular, MNGradient());
    spin(dialog, "m_numTablesSpinBox")->setValue(3);
    dialog.show();
    button(dialog, QStringLiteral("Add"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_doc->tableCount(), 3);
    QStringList names;
    for (const MNTable *table : m_doc->tables()) {
        names << table->name();
        QCOMPARE(table->seatCount(), 8);
    }
    QCOMPARE(names, QStringList({ "Table 1", "Table 2", "Table 3" }));
    // Each new table takes the next place in the stacking order, so a later one lies above an
    // earlier one.
    QCOMPARE(m_doc->tableAt(1)->z(), m_doc->tableAt(0)->z() + 1);
    QCOMPARE(m_doc->tableAt(2)->z(), m_doc->tableAt(1)->z() + 1);
    QCOMPARE(m_shell->undoLabels, QStringList({ "New table(s)" }));
    // All three come in two rows of two cells centred on the centre of the
    // 20 m room, clear of each other, and go to the floor plan together to
    // be selected.
    QCOMPARE(m_shell->selected, m_doc->tables());
    // The layout is first and second side by side with the third below the first. The midpoint of
    // the first two therefore gives the centre in x, and that of the first and third the centre in
    // y.
    const QPointF first = m_doc->tableAt(0)->position();
    const QPointF second = m_doc->tableAt(1)->position();
    const QPointF third = m_doc->tableAt(2)->position();
    QCOMPARE((first.x() + second.x()) / 2, 1670.0);
    QCOMPARE((first.y() + third.y()) / 2, 1670.0);
    QCOMPARE(second.y(), first.y());
    QVERIFY(second.x() > first.x());
    QCOMPARE(third.x(), first.x());
    QVERIFY(third.y() > first.y());
    for (const MNTable *table : m_doc->tables()) {
        // The extent is relative to the table, so it is moved to the table's position before it is
        // compared. Two rectangles that only share an edge do not count as intersecting.
        const QRectF extent = m_doc->floorPlanExtent(table).translated(table->position());
        for (const MNTable *other : m_doc->tables()) {
            if (other != table)
                QVERIFY(!extent.intersects(
                        m_doc->floorPlanExtent(other).translated(other->position())));
        }
    }
}

void tst_TableDlg::ownNameThenGeneratedNames()
{
    addTable(*m_doc, MNTable::Circular, QStringLiteral("Table 1"), 8);
    MNTableDlgImpl dialog(m_shell.get(), m_doc, MNTable::Circular, MNGradient());
    // "Table 1" is taken, so the proposal is the next free name.
    QCOMPARE(field<QLineEdit>(dialog, "m_nameLineEdit")->text(), QStringLiteral("Table 2"));
    field<QLineEdit>(dialog, "m_nameLineEdit")->setText(QStringLiteral("Top"));
    spin(dialog, "m_numTablesSpinBox")->setValue(3);
    // apply() stores without closing, so the same dialog can be looked at afterwards.
    QVERIFY(dialog.apply());
    QStringList names;
    for (const MNTable *table : m_doc->tables())
        names << table->name();
    // The typed name goes to the first new table only. The other two take generated names,
    // starting with "Table 2", which the typed name left free.
    QCOMPARE(names, QStringList({ "Table 1", "Top", "Table 2", "Table 3" }));
    // A second Add goes on with the next free name.
    QCOMPARE(field<QLineEdit>(dialog, "m_nameLineEdit")->text(), QStringLiteral("Table 4"));
    QVERIFY(!dialog.isModified());
}

void tst_TableDlg::seatsCarryOver_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("seats");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("sides");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("sections");

    const int circular = MNTable::Circular;
    // Ten seats are five pairs, split 3 across and 2 down, with the odd pair going to the longer
    // count: 2 * (3 + 2) = 10.
    QTest::newRow("10 round to rectangular") << circular << 10 << int(MNTable::Rectangular)
                                             << QStringList { "3", "2" } << 10 << QString();
    // Seats come in pairs here, so an odd number is rounded up: 7 becomes 2 * (2 + 2) = 8, and the
    // single seat in the next row becomes 2.
    QTest::newRow("7 round to rectangular") << circular << 7 << int(MNTable::Rectangular)
                                            << QStringList { "2", "2" } << 8 << QString();
    QTest::newRow("1 round to rectangular") << circular << 1 << int(MNTable::Rectangular)
                                            << QStringList { "1", "0" } << 2 << QString();
    QTest::newRow("2 round to rectangular") << circular << 2 << int(MNTable::Rectangular)
                                            << QStringList { "1", "0" } << 2 << QString();
    QTest::newRow("0 round to custom") << circular << 0 << int(MNTable::Custom)
                                       << QStringList { "0", "0", "0", "0" } << 0 << QString();
    // Nine seats need five pairs, all on the long sides, which makes 10.
    QTest::newRow("9 round to banquet") << circular << 9 << int(MNTable::Banquet)
                                        << QStringList { "5", "0" } << 10 << QString();
    // The first side gets six seats more than the third: 13 + 7 = 20, just as the preset of 16 is
    // 11 + 5. With 7 seats, in the next row, all of them fit on the first side.
    QTest::newRow("20 round to serpentine")
            << circular << 20 << int(MNTable::Serpentine) << QStringList { "13", "0", "7", "0" }
            << 20 << QString();
    QTest::newRow("7 round to serpentine") << circular << 7 << int(MNTable::Serpentine)
                                           << QStringList { "7", "0", "0", "0" } << 7 << QString();
    // The whole number goes into the second field and the first stays 0, unlike the preset of 4
    // and 4.
    QTest::newRow("10 round to semi-circular") << circular << 10 << int(MNTable::SemiCircular)
                                               << QStringList { "0", "10" } << 10 << QString();
    QTest::newRow("12 head to custom") << int(MNTable::Head) << 12 << int(MNTable::Custom)
                                       << QStringList { "12", "0", "0", "0" } << 12 << QString();
    QTest::newRow("10 round to oval")
            << circular << 10 << int(MNTable::Oval) << QStringList() << 10 << QString();
    // The seats are spread over the preset's four sections: 13 along the top and three times 1 +
    // 14 + 14 = 29, so 13 + 87 = 100.
    QTest::newRow("100 round to E-shaped")
            << circular << 100 << int(MNTable::EShaped) << QStringList() << 100
            << "Top:13+0+0 1:1+14+14 2:1+14+14 3:1+14+14";
    // Eight seats are not spread. The sections stay as in the preset, so the total rises to 60.
    QTest::newRow("8 round to E-shaped") << circular << 8 << int(MNTable::EShaped) << QStringList()
                                         << 60 << "Top:9+0+0 1:1+8+8 2:1+8+8 3:1+8+8";
}

void tst_TableDlg::seatsCarryOver()
{
    QFETCH(int, from);
    QFETCH(int, seats);
    QFETCH(int, to);
    QFETCH(QStringList, sides);
    QFETCH(int, total);
    QFETCH(QString, sections);
    MNTableDlgImpl dialog(m_shell.get(), m_doc, from, MNGradient());
    // The total has to be typed while the first shape is still chosen, because the change of shape
    // works from it.
    spin(dialog, "m_seatsTotalSpinBox")->setValue(seats);
    chooseShape(dialog, to);
    QCOMPARE(sideValues(dialog), sides);
    QCOMPARE(spin(dialog, "m_seatsTotalSpinBox")->value(), total);
    QVERIFY(dialog.isModified());

    QVERIFY(dialog.apply());
    const MNTable *table = m_doc->tableAt(0);
    QCOMPARE(table->shape(), to);
    QCOMPARE(table->seatCount(), total);
    // The text is empty for the shapes without sections, so this also shows that none are left
    // behind on them.
    QCOMPARE(sectionsText(table), sections);
}

void tst_TableDlg::refusals_data()
{
    // Units are 0 for metres and 1 for feet, end1 is the curvature of the first end, and an empty
    // message means that the size is accepted.
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("units");
    QTest::addColumn<double>("across");
    QTest::addColumn<double>("down");
    QTest::addColumn<int>("end1");
    QTest::addColumn<QString>("message");

    const int circular = MNTable::Circular;
    // The limit has a little slack: 0.18 is refused and 0.19 goes through, although the message
    // speaks of 0.20. At the upper end 100.01 passes and 100.02 does not.
    QTest::newRow("0.18 m") << circular << 0 << 0.18 << 1.0 << 0
                            << "The minimum table size is 0.20.";
    QTest::newRow("0.19 m") << circular << 0 << 0.19 << 1.0 << 0 << QString();
    // The message gives the limit in the unit shown: 0.20 m is about 0.66 ft, and the 0.59 ft
    // typed is about 0.18 m.
    QTest::newRow("0.59 ft") << circular << 1 << 0.59 << 3.0 << 0
                             << "The minimum table size is 0.66.";
    QTest::newRow("100.02 m") << circular << 0 << 100.02 << 1.0 << 0
                              << "The maximum table size is 100.00.";
    QTest::newRow("100.01 m") << circular << 0 << 100.01 << 1.0 << 0 << QString();
    // 328.10 is 100 m at 3.281 feet to the metre, and 328.17 ft is a little more than 100.02 m.
    QTest::newRow("328.17 ft") << circular << 1 << 328.17 << 3.0 << 0
                               << "The maximum table size is 328.10.";
    // A round table has no depth of its own, so the 0.05 is ignored. The same depth is refused for
    // a rectangular table in the next row.
    QTest::newRow("hidden depth not checked") << circular << 0 << 1.5 << 0.05 << 0 << QString();
    QTest::newRow("rectangular depth checked") << int(MNTable::Rectangular) << 0 << 1.5 << 0.05 << 0
                                               << "The minimum table size is 0.20.";
    // The least diameter named is three times the width of 0.8, that is 2.40. So 2.0 is refused
    // and 2.5 in the next row passes.
    QTest::newRow("serpentine too narrow")
            << int(MNTable::Serpentine) << 0 << 2.0 << 0.8 << 0
            << "The diameter of a Serpentine table of this width must be at least 2.40.";
    QTest::newRow("serpentine wide enough")
            << int(MNTable::Serpentine) << 0 << 2.5 << 0.8 << 0 << QString();
    QTest::newRow("curved custom within tolerance")
            << int(MNTable::Custom) << 0 << 0.6 << 0.8 << 180 << QString();
    // One hundredth below the limit is already refused here, while the general minimum size lets
    // the same difference through.
    QTest::newRow("curved custom too narrow")
            << int(MNTable::Custom) << 0 << 0.59 << 0.8 << 180
            << "The width of a Custom table with this curvature must be at least 0.60.";
}

void tst_TableDlg::refusals()
{
    QFETCH(int, shape);
    QFETCH(int, units);
    QFETCH(double, across);
    QFETCH(double, down);
    QFETCH(int, end1);
    QFETCH(QString, message);
    MNTableDlgImpl dialog(m_shell.get(), m_doc, shape, MNGradient());
    // Shown so that the checks on a refusal can tell an open dialog from one that has closed.
    dialog.show();
    // The unit comes before the sizes. Changed afterwards, it would convert the numbers already
    // typed.
    if (units == 1)
        choose(dialog, "m_unitsComboBox", 1);
    spin(dialog, "m_end1CurvatureSpinBox")->setValue(end1);
    typeSizes(dialog, across, down);
    QVERIFY(size(dialog, "m_sizeAcrossSpinBox")->isEnabled());
    button(dialog, QStringLiteral("Add"))->click();
    // An accepted size adds the table and closes the dialog with no message, and the test ends
    // here.
    if (message.isEmpty()) {
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(m_doc->tableCount(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        return;
    }
    QCOMPARE(m_messages, QStringList({ message }));
    QCOMPARE(m_doc->tableCount(), 0);
    // A refusal must come before anything is recorded: no table, no undo label, and the dialog
    // stays open with the typed size still in it.
    QCOMPARE(m_shell->undoLabels, QStringList());
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.isModified());
    QCOMPARE(size(dialog, "m_sizeAcrossSpinBox")->value(), across);
}

void tst_TableDlg::lockedGuestsKeepTheirSeats_data()
{
    QTest::addColumn<int>("lockedSeat");
    QTest::addColumn<bool>("refused");
    // Seats count from 0, so ten seats are 0 to 9 and cutting down to eight keeps 0 to 7. Guests
    // locked on 8 or 9 stand in the way, and one on 7 does not.
    QTest::newRow("last seat") << 9 << true;
    QTest::newRow("seat 8") << 8 << true;
    QTest::newRow("seat 7 stays") << 7 << false;
}

void tst_TableDlg::lockedGuestsKeepTheirSeats()
{
    QFETCH(int, lockedSeat);
    QFETCH(bool, refused);
    MNTable *table = addTable(*m_doc, MNTable::Circular, QStringLiteral("Head table"), 10);
    MNGuest *guest = addGuest(*m_doc, QStringLiteral("Ann"), true);
    // The guest must be seated before the dialog is built on this table.
    m_doc->assignGuest(guest, table, lockedSeat, false, false);
    MNTableDlgImpl dialog(m_shell.get(), m_doc, table, MNGradient());
    spin(dialog, "m_seatsTotalSpinBox")->setValue(8);
    const bool applied = dialog.apply();
    QCOMPARE(applied, !refused);
    if (refused) {
        QCOMPARE(m_messages,
                 QStringList({ "You must unlock guests on table 'Head table' before "
                               "you can remove these seats." }));
        // The refusal leaves the table whole. Its seats are not cut down part of the way.
        QCOMPARE(table->seatCount(), 10);
        QCOMPARE(m_shell->undoLabels, QStringList());
    } else {
        QCOMPARE(table->seatCount(), 8);
        // The accepted cut leaves the locked guest on the same seat and does not reseat anyone
        // there.
        QCOMPARE(table->guest(lockedSeat), guest);
    }
}

void tst_TableDlg::startEachWithNewNumber_data()
{
    QTest::addColumn<bool>("startEachNew");
    QTest::addColumn<QList<int>>("firstNumbers");
    // Each table has the preset eight seats, so consecutive numbering starts at 101, 101 + 8 = 109
    // and 109 + 8 = 117.
    QTest::newRow("start each new") << true << QList<int> { 101, 109, 117 };
    QTest::newRow("same start") << false << QList<int> { 101, 101, 101 };
}

void tst_TableDlg::startEachWithNewNumber()
{
    QFETCH(bool, startEachNew);
    QFETCH(QList<int>, firstNumbers);
    MNTableDlgImpl dialog(m_shell.get(), m_doc, MNTable::Circular, MNGradient());
    auto *startNew = field<QCheckBox>(dialog, "m_startNewSeatCheckBox");
    // With one table there is nothing to continue from, so the box is enabled only once more
    // tables are asked for. That is why the number of tables is set before the box is ticked.
    QVERIFY(!startNew->isEnabled());
    spin(dialog, "m_numTablesSpinBox")->setValue(3);
    QVERIFY(startNew->isEnabled());
    spin(dialog, "m_seatsStartAtSpinBox")->setValue(101);
    startNew->setChecked(startEachNew);
    QVERIFY(dialog.apply());
    QList<int> numbers;
    for (const MNTable *table : m_doc->tables())
        numbers << table->seatsNumberedFrom();
    QCOMPARE(numbers, firstNumbers);
}

void tst_TableDlg::numberingContinuesFromLastTable()
{
    MNTable *last = addTable(*m_doc, MNTable::Rectangular, QStringLiteral("A"), 3, 2, 0, 0, 101);
    // The edit turns the seat direction to anticlockwise, which addTable cannot do, and keeps the
    // start at 101.
    m_doc->editTable(last, last->name(), last->shape(), 3, 2, 0, 0, {}, QString(), false, true, 0.0,
                     0.0, 0, false, {}, 101, false, false, true, MNGradient(), 0, 0);
    MNTableDlgImpl dialog(m_shell.get(), m_doc, MNTable::Circular, MNGradient());
    // The last table has 2 * (3 + 2) = 10 seats, numbered 101 to 110, so the proposal goes on with
    // 111.
    QCOMPARE(spin(dialog, "m_seatsStartAtSpinBox")->value(), 111);
    // Index 0 is clockwise and index 1 the other way round, taken over from the last table.
    QCOMPARE(field<QComboBox>(dialog, "m_seatsDirectionCombo")->currentIndex(), 1);
    // Only numbering comes from a table of another shape.
    QCOMPARE(spin(dialog, "m_seatsTotalSpinBox")->value(), 8);
}

void tst_TableDlg::customNumbersCancelledGiveSeatNumbers()
{
    // Returning false stands for Cancel in the labels dialog.
    m_shell->customSeatsDialog = [](QStringList &) { return false; };
    MNTableDlgImpl dialog(m_shell.get(), m_doc, MNTable::Circular, MNGradient());
    choose(dialog, "m_seatNumberingCombo", 1);
    QCOMPARE(m_shell->requests.size(), 1);
    // The labels dialog is offered the plain seat numbers as a start, one for each of the eight
    // seats.
    QCOMPARE(m_shell->requests.first().labels,
             QStringList({ "1", "2", "3", "4", "5", "6", "7", "8" }));
    QVERIFY(field<QPushButton>(dialog, "m_customSeatsButton")->isVisibleTo(&dialog));
    QVERIFY(!spin(dialog, "m_seatsStartAtSpinBox")->isVisibleTo(&dialog));
    QVERIFY(!field<QCheckBox>(dialog, "m_startNewSeatCheckBox")->isEnabled());
    button(dialog, QStringLiteral("Add"))->click();
    const MNTable *table = m_doc->tableAt(0);
    // Cancelling the labels dialog does not take back the choice of custom numbers. The table is
    // stored with the labels that were offered.
    QVERIFY(table->usesCustomSeatNumbers());
    QCOMPARE(table->customSeatNumbers(), QStringList({ "1", "2", "3", "4", "5", "6", "7", "8" }));
}

void tst_TableDlg::customNumbersFromLabelsDialog()
{
    // The labels are passed by reference and changed in place. Returning true stands for OK.
    m_shell->customSeatsDialog = [](QStringList &labels) {
        labels = QStringList({ "A", "B", "C", "D", "E", "F" });
        return true;
    };
    MNTableDlgImpl dialog(m_shell.get(), m_doc, MNTable::Rectangular, MNGradient());
    // One seat across and the preset two down give 2 * (1 + 2) = 6 seats, to match the six labels
    // handed back.
    spin(dialog, "m_seatsAcrossSpinBox")->setValue(1);
    QCOMPARE(spin(dialog, "m_seatsTotalSpinBox")->value(), 6);
    field<QLineEdit>(dialog, "m_nameLineEdit")->setText(QStringLiteral("Family"));
    choose(dialog, "m_seatNumberingCombo", 1);
    // The request carries the name and side counts as they stand in the fields, although no table
    // has been added yet.
    const MNCustomSeatsRequest &request = m_shell->requests.first();
    QCOMPARE(request.tableName, QStringLiteral("Family"));
    QCOMPARE(request.shape, int(MNTable::Rectangular));
    QCOMPARE(request.seatsAcross, 1);
    QCOMPARE(request.seatsDown, 2);
    QVERIFY(field<QPushButton>(dialog, "m_customSeatsButton")->isEnabled());

    // Fewer seats keep the first labels, more get their numbers.
    spin(dialog, "m_seatsAcrossSpinBox")->setValue(2);
    // Two across make eight seats again. The six labels stay on the first six seats, and seats 7
    // and 8, which have none, are labelled with their numbers.
    QVERIFY(dialog.apply());
    QCOMPARE(m_doc->tableAt(0)->customSeatNumbers(),
             QStringList({ "A", "B", "C", "D", "E", "F", "7", "8" }));
}

void tst_TableDlg::customNumbersNeedSeats()
{
    MNTableDlgImpl dialog(m_shell.get(), m_doc, MNTable::Circular, MNGradient());
    spin(dialog, "m_seatsTotalSpinBox")->setValue(0);
    choose(dialog, "m_seatNumberingCombo", 1);
    // With no seats there is nothing to label, so a message takes the place of the labels dialog.
    // The combo box still keeps the custom entry.
    QCOMPARE(m_messages,
             QStringList({ "Add seats to the table before assigning custom seat numbers." }));
    QCOMPARE(field<QComboBox>(dialog, "m_seatNumberingCombo")->currentIndex(), 1);
    QVERIFY(m_shell->requests.isEmpty());
    // Without the labels dialog the button that opens it stays disabled.
    QVERIFY(!field<QPushButton>(dialog, "m_customSeatsButton")->isEnabled());
}

void tst_TableDlg::startEachNewToolTip()
{
    MNTableDlgImpl dialog(m_shell.get(), m_doc, MNTable::Circular, MNGradient());
    auto *startNew = field<QCheckBox>(dialog, "m_startNewSeatCheckBox");
    const QString plain = QStringLiteral(
            "Start each table/row with a new seat number, consecutive from the previous one.");
    // For a single table there is no second start to give as an example, so the text stays plain.
    QCOMPARE(startNew->toolTip(), plain);
    spin(dialog, "m_numTablesSpinBox")->setValue(2);
    spin(dialog, "m_seatsStartAtSpinBox")->setValue(5);
    // The example follows the fields: eight seats from number 5 end at 12, so the second table
    // starts at 13.
    QCOMPARE(startNew->toolTip(),
             plain + "\nE.g. start the first table/row at seat 5 and the second at seat 13.");
}

void tst_TableDlg::insertToolTipProposesTables()
{
    // Six tables of 10 give 60 seats for the 80 guests added next, which leaves 20 short.
    for (int i = 0; i < 6; ++i)
        addTable(*m_doc, MNTable::Circular, QStringLiteral("T%1").arg(i), 10);
    for (int i = 0; i < 80; ++i)
        addGuest(*m_doc, QStringLiteral("G%1").arg(i));
    MNTableDlgImpl dialog(m_shell.get(), m_doc, MNTable::Oval, MNGradient());
    // The round tables are of another shape, so the oval starts with its preset of 8 and not with
    // their 10.
    QCOMPARE(spin(dialog, "m_seatsTotalSpinBox")->value(), 8);
    const QString tip = spin(dialog, "m_numTablesSpinBox")->toolTip();
    // Twenty missing seats at 8 a table need three tables, and 60 + 24 = 84. The label below
    // speaks of the single table now set: 60 + 8 = 68.
    QVERIFY2(tip.startsWith(QStringLiteral("Create 3 to give a total of 84 seats for 80 "
                                           "guests.\n")),
             qPrintable(tip));
    QCOMPARE(field<QLabel>(dialog, "m_numTablesLabel")->text(),
             QStringLiteral("giving a total of 68 seats for 80 guests (80 accepted)"));
    // Tables without seats could never make up the shortage, so there is nothing to propose and
    // only the general text remains.
    spin(dialog, "m_seatsTotalSpinBox")->setValue(0);
    QCOMPARE(spin(dialog, "m_numTablesSpinBox")->toolTip(),
             QStringLiteral("The number of tables/rows to create."));
}

void tst_TableDlg::defaultsFromLastTableOfShape()
{
    MNTable *rect = addTable(*m_doc, MNTable::Rectangular, QStringLiteral("R"), 4, 1);
    // Sets what addTable leaves at fixed values: VIP, an angle of 45 and a red fill. Each differs
    // from what a new table would have, so it shows if one is not taken over.
    m_doc->editTable(rect, rect->name(), rect->shape(), 4, 1, 0, 0, {}, QString(), true, true, 0.0,
                     0.0, 45, false, {}, 1, true, false, true, MNGradient(Qt::red), 0, 0);
    // Added last on purpose. The defaults must come from the last table of the same shape and not
    // simply from the last table.
    addTable(*m_doc, MNTable::Circular, QStringLiteral("C"), 6);

    MNTableDlgImpl dialog(m_shell.get(), m_doc, MNTable::Rectangular, MNGradient());
    QCOMPARE(sideValues(dialog), QStringList({ "4", "1" }));
    QCOMPARE(spin(dialog, "m_angleSpinBox")->value(), 45);
    QVERIFY(field<QCheckBox>(dialog, "m_vipTableCheckBox")->isChecked());
    QCOMPARE(dialog.chosenFill(), MNGradient(Qt::red));
    // Values taken over from another table are a starting point and do not count as changes by the
    // user.
    QVERIFY(!dialog.isModified());
}

void tst_TableDlg::unitsConvert()
{
    MNTableDlgImpl dialog(m_shell.get(), m_doc, MNTable::Circular, MNGradient());
    typeSizes(dialog, 1.5, 1.5);
    choose(dialog, "m_unitsComboBox", 1);
    // 1.5 m is 4.92 ft at two decimals. Going back, 4.92 ft is slightly under 1.5 m, and rounding
    // to two decimals must bring back 1.50 without drift.
    QCOMPARE(size(dialog, "m_sizeAcrossSpinBox")->value(), 4.92);
    choose(dialog, "m_unitsComboBox", 0);
    QCOMPARE(size(dialog, "m_sizeAcrossSpinBox")->value(), 1.5);
}

void tst_TableDlg::ovalDepthFollowsWidth()
{
    MNTableDlgImpl dialog(m_shell.get(), m_doc, MNTable::Oval, MNGradient());
    field<QCheckBox>(dialog, "m_autoSizeCheckBox")->setChecked(false);
    QVERIFY(size(dialog, "m_sizeAcrossSpinBox")->isEnabled());
    // The depth cannot be typed for an oval even with auto size off. It is worked out from the
    // width at 1.6 to 1, so 3.2 gives 2.0.
    QVERIFY(!size(dialog, "m_sizeDownSpinBox")->isEnabled());
    size(dialog, "m_sizeAcrossSpinBox")->setValue(3.2);
    QCOMPARE(size(dialog, "m_sizeDownSpinBox")->value(), 2.0);
}

void tst_TableDlg::spaceEvenlyOnlyWhenRoomy()
{
    MNTableDlgImpl dialog(m_shell.get(), m_doc, MNTable::Circular, MNGradient());
    auto *evenly = field<QCheckBox>(dialog, "m_spaceSeatsEvenlyCheckBox");
    // An automatic size leaves no spare room around the seats, so there is no choice to offer. A 5
    // m table with eight seats has room.
    QVERIFY(!evenly->isEnabled());
    typeSizes(dialog, 5.0, 5.0);
    QVERIFY(evenly->isEnabled());
    // Unticked first, so that the check below can tell that the dialog itself ticks the box again
    // when the choice goes away with a single seat.
    evenly->setChecked(false);
    spin(dialog, "m_seatsTotalSpinBox")->setValue(1);
    QVERIFY(!evenly->isEnabled());
    QVERIFY(evenly->isChecked());
}

void tst_TableDlg::sectionsFromSectionsDialog()
{
    int unitAsked = -1;
    // Takes the place of the sections dialog: it notes the unit it was given, swaps in two
    // sections and a new size, and returns true for OK.
    m_shell->sectionsDialog = [&unitAsked](QList<MNSection> &sections, int unit, double &width,
                                           double &depth) {
        unitAsked = unit;
        sections = { MNSection(MNSection::defaultName(0), 10, 0, 0),
                     MNSection(MNSection::defaultName(1), 1, 5, 5) };
        width = 9.5;
        depth = 4.25;
        return true;
    };
    MNTableDlgImpl dialog(m_shell.get(), m_doc, MNTable::EShaped, MNGradient());
    auto *sections = field<QPushButton>(dialog, "m_eShapedEditButton");
    // The preset has the top and three sections below it.
    QCOMPARE(sections->text(), QStringLiteral("4 sections..."));
    QVERIFY(sections->isEnabled());
    sections->click();
    // 0 stands for metres, the unit the dialog starts with, so the width and depth handed back are
    // in metres too.
    QCOMPARE(unitAsked, 0);
    QCOMPARE(sections->text(), QStringLiteral("2 sections..."));
    // The total is counted anew from the sections: 10 + (1 + 5 + 5) = 21.
    QCOMPARE(spin(dialog, "m_seatsTotalSpinBox")->value(), 21);
    QCOMPARE(size(dialog, "m_sizeAcrossSpinBox")->value(), 9.5);
    QVERIFY(dialog.apply());
    QCOMPARE(sectionsText(m_doc->tableAt(0)), QStringLiteral("Top:10+0+0 1:1+5+5"));
    QCOMPARE(m_doc->tableAt(0)->seatCount(), 21);
}

void tst_TableDlg::editWithoutChangeRecordsUndo()
{
    MNTable *table = addTable(*m_doc, MNTable::Circular, QStringLiteral("Top"), 10);
    MNTableDlgImpl dialog(m_shell.get(), m_doc, table, MNGradient());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Circular Table Properties[*]"));
    QCOMPARE(dialog.helpTopic(), QStringLiteral("Table_properties_window.htm"));
    // The number of tables and the choice to start each with a new number make sense only for
    // inserting, so they are hidden when one table is edited.
    QVERIFY(!field<QSpinBox>(dialog, "m_numTablesSpinBox")->isVisibleTo(&dialog));
    QVERIFY(!field<QCheckBox>(dialog, "m_startNewSeatCheckBox")->isVisibleTo(&dialog));
    QVERIFY(!dialog.isModified());
    button(dialog, QStringLiteral("OK"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // OK stores the table and records a step even when no field was changed.
    QCOMPARE(m_shell->undoLabels, QStringList({ "Edit table" }));

    MNTableDlgImpl again(m_shell.get(), m_doc, table, MNGradient());
    spin(again, "m_seatsTotalSpinBox")->setValue(12);
    // Apply stores and keeps the dialog open with the modified state cleared, and it records a
    // step of its own.
    button(again, QStringLiteral("Apply"))->click();
    QCOMPARE(table->seatCount(), 12);
    QVERIFY(!again.isModified());
    QCOMPARE(m_shell->undoLabels, QStringList({ "Edit table", "Edit table" }));
}

void tst_TableDlg::sizeTypedBackAfterApplyIsStored()
{
    MNTable *table = addTable(*m_doc, MNTable::Rectangular, QStringLiteral("Top"), 10);
    // Turns auto size off and stores 1.5 by 1.0, so the dialog opens with a size that can be typed
    // over.
    m_doc->setTablesSize({ table }, false, 1.5, 1.0);
    const double chair = m_doc->chairSize();
    MNTableDlgImpl dialog(m_shell.get(), m_doc, table, MNGradient());
    QCOMPARE(size(dialog, "m_sizeAcrossSpinBox")->value(), 1.5);
    size(dialog, "m_sizeAcrossSpinBox")->setValue(2.0);
    button(dialog, QStringLiteral("Apply"))->click();
    // The stored size is now 2.0, and later typing has to be judged against that. Judged against
    // the 1.5 read when the dialog opened, the next edit would look like no change and be lost.
    QCOMPARE(table->sizeAcross(chair), 2.0);

    // The size first shown, typed back after Apply, is what OK stores.
    size(dialog, "m_sizeAcrossSpinBox")->setValue(1.5);
    button(dialog, QStringLiteral("OK"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(table->sizeAcross(chair), 1.5);
}

void tst_TableDlg::editStoresDefaultFillAsDefault()
{
    const MNGradient red(Qt::red);
    MNTable *table = addTable(*m_doc, MNTable::Circular, QStringLiteral("Top"), 10);
    m_doc->setTablesFill({ table }, red);
    // The last argument is the default colour. The table's fill is the same red, so there is
    // nothing to go back to and the button stays hidden.
    MNTableDlgImpl same(m_shell.get(), m_doc, table, red);
    QVERIFY(!field<QPushButton>(same, "m_defaultColourButton")->isVisibleTo(&same));
    QVERIFY(same.apply());
    // A fill equal to the default is stored as "default" and not as red, so the table is no longer
    // tied to one fixed colour.
    QCOMPARE(table->gradient().kind(), int(MNGradient::Default));

    m_doc->setTablesFill({ table }, MNGradient(Qt::blue));
    MNTableDlgImpl other(m_shell.get(), m_doc, table, red);
    auto *defaultButton = field<QPushButton>(other, "m_defaultColourButton");
    QVERIFY(defaultButton->isVisibleTo(&other));
    QCOMPARE(other.chosenFill(), MNGradient(Qt::blue));
    // Going back to the default counts as a change and hides the button again, since the fill
    // shown is then the default.
    defaultButton->click();
    QVERIFY(!defaultButton->isVisibleTo(&other));
    QVERIFY(other.isModified());
    QVERIFY(other.apply());
    QCOMPARE(table->gradient().kind(), int(MNGradient::Default));
}

void tst_TableDlg::editKeepsSeatsBeyondTypedCap()
{
    MNTable *row = addTable(*m_doc, MNTable::Circular, QStringLiteral("Hall"), 150);
    MNGuest *guest = addGuest(*m_doc, QStringLiteral("Zoe"));
    m_doc->assignGuest(guest, row, 149, false, false);
    MNTableDlgImpl dialog(m_shell.get(), m_doc, row, MNGradient());
    // The field must show all 150 seats. If it cut the number to a lower limit, a plain apply()
    // would remove seats, and with them the guest on seat 149, the last one.
    QCOMPARE(spin(dialog, "m_seatsTotalSpinBox")->value(), 150);
    QVERIFY(dialog.apply());
    QCOMPARE(row->seatCount(), 150);
    QCOMPARE(row->guest(149), guest);
}

void tst_TableDlg::sideCountsStoredAsTyped_data()
{
    QTest::addColumn<int>("shape");
    // The shown side fields in order: on Add, then typed on a later edit.
    QTest::addColumn<QList<int>>("added");
    QTest::addColumn<QList<int>>("edited");

    // Every count differs from the others, so a count in the wrong field shows.
    QTest::newRow("half serpentine") << int(MNTable::HalfSerpentine) << QList<int> { 6, 1, 3, 2 }
                                     << QList<int> { 7, 2, 4, 1 };
    QTest::newRow("serpentine") << int(MNTable::Serpentine) << QList<int> { 9, 2, 5, 1 }
                                << QList<int> { 8, 1, 4, 3 };
    QTest::newRow("custom") << int(MNTable::Custom) << QList<int> { 5, 3, 2, 1 }
                            << QList<int> { 4, 2, 6, 1 };
    // Two counts are enough here, since this shape shows two fields. The other two are expected to
    // be stored as 0.
    QTest::newRow("rectangular") << int(MNTable::Rectangular) << QList<int> { 4, 2 }
                                 << QList<int> { 3, 1 };
    QTest::newRow("semi-circular") << int(MNTable::SemiCircular) << QList<int> { 3, 5 }
                                   << QList<int> { 2, 6 };
    QTest::newRow("banquet") << int(MNTable::Banquet) << QList<int> { 6, 0 } << QList<int> { 5, 0 };
}

void tst_TableDlg::sideCountsStoredAsTyped()
{
    QFETCH(int, shape);
    QFETCH(QList<int>, added);
    QFETCH(QList<int>, edited);
    // Works out the seats from the counts independently of the dialog. Rectangular and banquet
    // counts stand for two opposite sides, so 4 and 2 make 12, while the serpentine's 9, 2, 5 and
    // 1 simply add up to 17.
    const auto total = [](const QList<int> &counts, int shape) {
        int seats = 0;
        for (int count : counts)
            seats += count;
        return shape == MNTable::Rectangular || shape == MNTable::Banquet ? 2 * seats : seats;
    };
    {
        // The dialog lives in a block of its own, so it is gone before the table is opened again
        // and nothing can be carried over in its fields.
        MNTableDlgImpl dialog(m_shell.get(), m_doc, shape, MNGradient());
        typeSides(dialog, added);
        // Checked before Add, so that a field changed by typing in another one shows up here and
        // is not mistaken for a fault in storing.
        QCOMPARE(sideValues(dialog), asTexts(added));
        button(dialog, QStringLiteral("Add"))->click();
    }
    QCOMPARE(m_doc->tableCount(), 1);
    MNTable *table = m_doc->tableAt(0);
    QCOMPARE(storedSides(table), padded(added));
    QCOMPARE(table->seatCount(), total(added, shape));

    // Opened again, each count is in its own field, and OK alone keeps them.
    {
        MNTableDlgImpl dialog(m_shell.get(), m_doc, table, MNGradient());
        QCOMPARE(sideValues(dialog), asTexts(added));
        button(dialog, QStringLiteral("OK"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(storedSides(table), padded(added));

    MNTableDlgImpl dialog(m_shell.get(), m_doc, table, MNGradient());
    typeSides(dialog, edited);
    button(dialog, QStringLiteral("Apply"))->click();
    // After Apply both sides are compared: what the table holds and what the still open dialog
    // shows.
    QCOMPARE(storedSides(table), padded(edited));
    QCOMPARE(table->seatCount(), total(edited, shape));
    QCOMPARE(sideValues(dialog), asTexts(edited));
}

void tst_TableDlg::navigationButtons_data()
{
    QTest::addColumn<int>("tables");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("back");
    QTest::addColumn<bool>("forward");
    // First and Previous share one state, Next and Last the other. A table at either end of the
    // list loses one pair, and an only table loses both.
    QTest::newRow("only table") << 1 << 0 << false << false;
    QTest::newRow("first") << 3 << 0 << false << true;
    QTest::newRow("middle") << 3 << 1 << true << true;
    QTest::newRow("last") << 3 << 2 << true << false;
}

void tst_TableDlg::navigationButtons()
{
    QFETCH(int, tables);
    QFETCH(int, index);
    QFETCH(bool, back);
    QFETCH(bool, forward);
    for (int i = 0; i < tables; ++i)
        addTable(*m_doc, MNTable::Circular, QStringLiteral("T%1").arg(i), 8);
    // The place in the list is the table's index in the document.
    MNTableDlgImpl dialog(m_shell.get(), m_doc, m_doc->tableAt(index), MNGradient());
    QCOMPARE(field<QToolButton>(dialog, "m_firstButton")->isEnabled(), back);
    QCOMPARE(field<QToolButton>(dialog, "m_prevButton")->isEnabled(), back);
    QCOMPARE(field<QToolButton>(dialog, "m_nextButton")->isEnabled(), forward);
    QCOMPARE(field<QToolButton>(dialog, "m_lastButton")->isEnabled(), forward);
}

void tst_TableDlg::navigationSaveRefusedStays()
{
    MNTable *first = addTable(*m_doc, MNTable::Circular, QStringLiteral("One"), 8);
    addTable(*m_doc, MNTable::Rectangular, QStringLiteral("Two"), 2, 2);
    MNTableDlgImpl dialog(m_shell.get(), m_doc, first, MNGradient());
    // Both sizes are below the minimum, so saving will be refused. Typing them also turns auto
    // size off in the dialog.
    typeSizes(dialog, 0.1, 0.1);
    m_answers = { 0, 0 }; // Save, then OK on the refusal
    field<QToolButton>(dialog, "m_nextButton")->click();
    // Two boxes come up in this order: the question on leaving the table, answered with Save, and
    // then the refusal from the save itself.
    QCOMPARE(m_messages, QStringList({ "Save changes?", "The minimum table size is 0.20." }));
    // The values entered stay for the user to mend.
    QCOMPARE(dialog.table(), first);
    QCOMPARE(size(dialog, "m_sizeAcrossSpinBox")->value(), 0.1);
    QVERIFY(dialog.isModified());
    // The table in the document is untouched: it still has the auto size it was made with.
    QVERIFY(first->isAutoSize());
}

void tst_TableDlg::navigationAnswers_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QStringList>("undo");
    // An answer of -1 queues nothing, because no question is expected. Only Save changes the first
    // table and leaves a step. Cancel stays on the first table with the typed name still in the
    // field.
    QTest::newRow("unchanged: no question") << false << -1 << "Two"
                                            << "One" << QStringList();
    QTest::newRow("save") << true << 0 << "Two"
                          << "Uno" << QStringList { "Edit table" };
    QTest::newRow("discard") << true << 1 << "Two"
                             << "One" << QStringList();
    QTest::newRow("cancel") << true << 2 << "Uno"
                            << "One" << QStringList();
}

void tst_TableDlg::navigationAnswers()
{
    QFETCH(bool, change);
    QFETCH(int, answer);
    QFETCH(QString, shownName);
    QFETCH(QString, firstName);
    QFETCH(QStringList, undo);
    MNTable *first = addTable(*m_doc, MNTable::Circular, QStringLiteral("One"), 8);
    addTable(*m_doc, MNTable::Rectangular, QStringLiteral("Two"), 2, 2);
    MNTableDlgImpl dialog(m_shell.get(), m_doc, first, MNGradient());
    if (change)
        field<QLineEdit>(dialog, "m_nameLineEdit")->setText(QStringLiteral("Uno"));
    if (answer >= 0)
        m_answers = { answer };
    field<QToolButton>(dialog, "m_nextButton")->click();
    // An unchanged dialog moves on without asking. A changed one asks exactly once.
    QCOMPARE(m_messages, change ? QStringList({ "Save changes?" }) : QStringList());
    QCOMPARE(field<QLineEdit>(dialog, "m_nameLineEdit")->text(), shownName);
    QCOMPARE(first->name(), firstName);
    QCOMPARE(m_shell->undoLabels, undo);
    // Save, discard and the unchanged case reach the second table. The dialog takes on that
    // table's shape in its title, counts as unmodified, and has no next table to go to.
    if (shownName == QStringLiteral("Two")) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Rectangular Table Properties[*]"));
        QVERIFY(!dialog.isModified());
        QVERIFY(!field<QToolButton>(dialog, "m_nextButton")->isEnabled());
        // Previous goes back to the first table.
        field<QToolButton>(dialog, "m_prevButton")->click();
        QCOMPARE(dialog.table(), first);
    }
}

void tst_TableDlg::numberingChangesAreNotLost_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("start at") << "start at";
    QTest::newRow("direction") << "direction";
    QTest::newRow("by section") << "by section";
}

// A change to the numbering alone is asked about before Next or Cancel drop it.
void tst_TableDlg::numberingChangesAreNotLost()
{
    QFETCH(QString, change);
    {
        // The E-shaped table is added through the dialog, which gives it the preset sections that
        // numbering by section needs.
        MNTableDlgImpl insert(m_shell.get(), m_doc, MNTable::EShaped, MNGradient());
        button(insert, QStringLiteral("Add"))->click();
    }
    addTable(*m_doc, MNTable::Rectangular, QStringLiteral("Two"), 2, 2);
    MNTable *first = m_doc->tableAt(0);
    QCOMPARE(first->shape(), int(MNTable::EShaped));
    // These are the starting values. Each row changes one of them, so the end of the test can tell
    // which one was saved.
    QCOMPARE(first->seatsNumberedFrom(), 1);
    QVERIFY(first->seatsNumberedClockwise());
    QVERIFY(!first->numberSeatsBySection());
    // Makes the one change named by the row and touches nothing else, so the dialog must notice it
    // by that field alone.
    const auto makeChange = [&change](const MNTableDlgImpl &dialog) {
        if (change == QStringLiteral("start at"))
            spin(dialog, "m_seatsStartAtSpinBox")->setValue(5);
        else if (change == QStringLiteral("direction"))
            choose(dialog, "m_seatsDirectionCombo", 1);
        else
            field<QCheckBox>(dialog, "m_numberBySectionCheckBox")->setChecked(true);
    };

    {
        MNTableDlgImpl dialog(m_shell.get(), m_doc, first, MNGradient());
        makeChange(dialog);
        QVERIFY(dialog.isModified());
        // "Cancel" in the question keeps the dialog and its change.
        setConfigurableWarningTestHook([this](MNConfigurableWarningDlgImpl &question) {
            m_messages << question.messageLabel()->text();
            return 1;
        });
        button(dialog, QStringLiteral("Cancel"))->click();
        // Removed as soon as the question has been answered, since it captures this test object.
        setConfigurableWarningTestHook(nullptr);
        QCOMPARE(m_messages, QStringList({ "Discard changes?" }));
        m_messages.clear();
        m_answers = { 0 }; // Save
        // The change survived the cancelled Cancel, so leaving the table asks again. This time it
        // is saved and the dialog moves to the second table.
        field<QToolButton>(dialog, "m_nextButton")->click();
        QCOMPARE(m_messages, QStringList({ "Save changes?" }));
        QCOMPARE(dialog.table(), m_doc->tableAt(1));
    }
    // Only the changed setting may differ from its start. The other two must still be 1, clockwise
    // and not by section.
    QCOMPARE(first->seatsNumberedFrom(), change == QStringLiteral("start at") ? 5 : 1);
    QCOMPARE(first->seatsNumberedClockwise(), change != QStringLiteral("direction"));
    QCOMPARE(first->numberSeatsBySection(), change == QStringLiteral("by section"));
}

// The class is defined in this .cpp, so its moc output is included below it.
MN_TEST_MAIN(tst_TableDlg)
#include "tst_tabledlg.moc"
