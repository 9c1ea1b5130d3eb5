// Custom values stay with their fields when Edit > Custom Fields moves the
// fields up or down: every reader and writer of a guest's values shows and
// writes the same values before and after the move, and the guest import
// puts each value into the field its column names.
#include "mnchartoptions.h"
#include "mntestsupport.h"
#include "mnchartpage.h"
#include "mncheckin.h"
#include "mncustomfieldsdlgimpl.h"
#include "mncustomfieldstable.h"
#include "mncustomvizbuttonswidget.h"
#include "mndashboardchartdata.h"
#include "mndocument.h"
#include "mnexportdata.h"
#include "mnfloorplangraphicsscene.h"
#include "mnfloorplangraphicsview.h"
#include "mnfloorplangraphicsviewfilterimpl.h"
#include "mngraphicsscene.h"
#include "mnguest.h"
#include "mnguestchartpage.h"
#include "mnguestdlgimpl.h"
#include "mnguestfamilydlgimpl.h"
#include "mnguestproperty.h"
#include "mnguestsdelegate.h"
#include "mnguestslistview.h"
#include "mnguestsscrollview.h"
#include "mnguestwidgetimpl.h"
#include "mnhtmldocument.h"
#include "mnimportchoicedlgimpl.h"
#include "mnimportdatadlgimpl.h"
#include "mnmainwinimpl.h"
#include "mnmodaldialog.h"
#include "mnmultieditguestpropertiesdlgimpl.h"
#include "mnpanetabs.h"
#include "mnplanbuilder.h"
#include "mnreplacedlgimpl.h"
#include "mnreportframe.h"
#include "mnseatgraphicsitem.h"
#include "mnshellfixture.h"
#include "mnsummaryreport.h"
#include "mntable.h"
#include "mntestmain.h"
#include "mnundostack.h"
#include "mnusersettings.h"
#include "mnvduchartview.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDomDocument>
#include <QDomElement>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// Slots 0-3 in this order; Edit > Custom Fields then shows them as Colour,
// Side, Town, Number, so no field stands at its slot.
const QStringList rfFieldNames = { QStringLiteral("Town"), QStringLiteral("Colour"),
                                   QStringLiteral("Number"), QStringLiteral("Side") };

// Makes a plan whose values differ enough to betray a mix-up: the towns all differ, the numbers
// are 3, 4 and 5, and Ann and Cy share Red and Groom while Bob has Blue and Bride. All three
// accept and sit at one table, so summaries and charts have something to count.
void rfBuildPlan(MNDocument &doc)
{
    // Selection values are held as positions: 0 is Bride, 1 Groom, 2 Both. The default here is 0,
    // and the last argument, 3, is the slot that stays with the field when the list is reordered.
    MNCustomGuestField side(
            MNGuestProperty::Selection, QStringLiteral("Side"),
            { QStringLiteral("Bride"), QStringLiteral("Groom"), QStringLiteral("Both") },
            QVariant(0), QString(), 1.0, 3);
    // Two Groom guests want to be next to each other, and Bride and Groom not near. With Ann and
    // Cy at Groom this yields the pair that the proximity lines row expects.
    side.setAffinity(1, 1, MNGuest::NextTo);
    side.setAffinity(0, 1, MNGuest::NotNearTo);
    doc.setCustomFields({ MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Town"), {},
                                             QVariant(QStringLiteral("Rome")), QString(), 1.0, 0),
                          MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Colour"), {},
                                             QVariant(), QString(), 1.0, 1),
                          MNCustomGuestField(MNGuestProperty::Number, QStringLiteral("Number"), {},
                                             QVariant(7), QString(), 1.0, 2),
                          side },
                        {}, false);
    // Read back while the list is still in slot order, so at(0) to at(3) below are Town, Colour,
    // Number and Side.
    const QList<MNCustomGuestField> fields = doc.customFields();
    MNPlanBuilder plan(doc);
    MNTable *table = plan.table(QStringLiteral("T1"), 8).at(1500, 1500).add();
    const struct
    {
        const char *first;
        const char *last;
        const char *town;
        const char *colour;
        int number;
        int side;
    } rows[] = { { "Ann", "Lee", "Leeds", "Red", 3, 1 },
                 { "Bob", "Ray", "York", "Blue", 4, 0 },
                 { "Cy", "Dee", "Hull", "Red", 5, 1 } };
    // Cy sits in Ann's group, so the group's summaries count two.
    QHash<QString, MNGroup *> groups;
    groups.insert(QStringLiteral("Lee"), plan.group(QStringLiteral("Lee")));
    groups.insert(QStringLiteral("Dee"), groups.value(QStringLiteral("Lee")));
    groups.insert(QStringLiteral("Ray"), plan.group(QStringLiteral("Ray")));
    int seat = 0;
    for (const auto &row : rows) {
        MNGuest *guest = plan.guest(QLatin1String(row.first), QLatin1String(row.last))
                                 .group(groups.value(QLatin1String(row.last)))
                                 .customValue(fields.at(0), QLatin1String(row.town))
                                 .customValue(fields.at(1), QLatin1String(row.colour))
                                 .customValue(fields.at(2), row.number)
                                 .customValue(fields.at(3), row.side)
                                 .rsvp(MNGuest::RsvpAccepted)
                                 .add();
        doc.assignGuest(guest, table, seat, false, false);
        seat += 2;
    }
    doc.rescore();
    // Marked saved only after the guests are seated and scored, so the tests begin with an
    // unmodified plan; the views are told to refresh after that.
    markPlanSaved(&doc);
    emit doc.eventRefresh();
}

// Looks a field up by name, which does not change when fields move. The result refers to the
// element in the list and is not a copy, so it is used at once and looked up again after a move.
const MNCustomGuestField &rfField(const MNDocument &doc, const QString &name)
{
    for (const MNCustomGuestField &field : doc.customFields()) {
        if (field.name() == name)
            return field;
    }
    qFatal("no field %s", qPrintable(name));
    return doc.customFields().first();
}

// Gives the first guest with this first name, or null when there is none; the plan built above
// keeps first names distinct.
MNGuest *rfGuest(const MNDocument &doc, const QString &first)
{
    for (MNGuest *guest : doc.guestList()) {
        if (guest->firstName() == first)
            return guest;
    }
    return nullptr;
}

// Every guest's values, each under its field's name, fields by name.
QString rfValues(const MNDocument &doc)
{
    // A sorted copy fixes the order as Colour, Number, Side, Town whatever the order of the plan's
    // fields, so texts taken before and after a move can be compared as they are.
    QStringList names = rfFieldNames;
    names.sort();
    QStringList lines;
    // Guest list order is kept, so Ann's line comes first; several tests take section 0 for that
    // reason.
    for (const MNGuest *guest : doc.guestList()) {
        QStringList parts;
        for (const QString &name : std::as_const(names))
            parts << name + QLatin1Char('=')
                            + doc.customValueText(guest, rfField(doc, name), false);
        lines << guest->firstName() + QLatin1Char(' ') + guest->lastName() + QStringLiteral(": ")
                        + parts.join(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

// For probes that walk fields or columns in list order: a move may change the order of their lines
// but must not change the set of lines.
QString rfSorted(QStringList lines)
{
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Compares the same reading or edit before and after the fields are moved. probe() runs one path
// and turns its outcome into text; moveFields() reorders the list through the dialog;
// eachPathFollowsTheField() runs probe() on both sides of the move. The import tests check values
// by field name in the same way, one of them looking at the result page as well.
class tst_ReorderedFields : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void movingFieldsKeepsEveryValue();
    void eachPathFollowsTheField_data();
    void eachPathFollowsTheField();
    void importPutsValuesInTheirFields_data();
    void importPutsValuesInTheirFields();
    void resultPageMarksTheChangedFieldsColumn();

private:
    MNMainWinImpl *window() { return m_shell->window(); }
    MNDocument *document() { return m_shell->document(); }
    QAction *action(const char *name)
    {
        return window()->findChild<QAction *>(QLatin1String(name));
    }
    // The stack is made with the first step.
    int undoCount()
    {
        auto *stack = window()->findChild<MNUndoStack *>();
        return stack ? stack->count() : 0;
    }
    void moveFields();
    void selectGuests(const QStringList &firstNames);
    MNGuestsListView *shownGuestsList();
    QString probe(const QString &path);
    QString writeFile(const QString &name, const QByteArray &bytes);
    // File > Import of the file, each column mapped to the field whose label
    // is given, as far as OK; acts on the result page first when asked.
    void importFile(const QString &path, const QStringList &columnFields,
                    const std::function<void(MNImportDataDlgImpl *)> &onResult = {});

    std::unique_ptr<MNShellFixture> m_shell;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_ReorderedFields::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_shell->settings()->initDefaultTitlesAndSuffixes();
    m_dir = std::make_unique<QTemporaryDir>();
    window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    rfBuildPlan(*document());
}

void tst_ReorderedFields::cleanup()
{
    // The hook is static and would outlive this test, so it is taken out here whether or not an
    // import ran. The shell goes before the directory, so the window is gone when its files are
    // removed.
    MNImportDataDlgImpl::setFileChooserTestHook(nullptr);
    m_shell.reset();
    m_dir.reset();
}

QString tst_ReorderedFields::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Edit > Custom Fields: Colour Up, Side Up twice, OK.
void tst_ReorderedFields::moveFields()
{
    QObject context;
    // Set up before the action is triggered, because the trigger does not return until the dialog
    // is closed.
    onModalDialog<MNCustomFieldsDlgImpl>(&context, [](MNCustomFieldsDlgImpl *dialog) {
        MNCustomFieldsTable *table = dialog->table();
        auto *up = dialog->findChild<QToolButton *>(QStringLiteral("m_upButton"));
        // Finds the row by the name in column 1, selects it alone and presses Up. The dialog must
        // keep the moved row selected, or the second press for Side would move something else.
        const auto moveUp = [&](const QString &name, int times) {
            for (int row = 0; row < table->rowCount(); ++row) {
                if (table->item(row, 1) && table->item(row, 1)->text() == name) {
                    table->clearSelection();
                    table->selectRow(row);
                    break;
                }
            }
            for (int i = 0; i < times; ++i)
                up->click();
        };
        // Town, Colour, Number, Side becomes Colour, Town, Number, Side after the first call, and
        // Colour, Side, Town, Number after the second moves Side up two places.
        moveUp(QStringLiteral("Colour"), 1);
        moveUp(QStringLiteral("Side"), 2);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    action("m_editCustomFieldsAction")->trigger();
    QStringList shown;
    QList<int> ids;
    for (const MNCustomGuestField &field : document()->customFields()) {
        shown << field.name();
        ids << field.id();
    }
    QCOMPARE(shown, (QStringList { "Colour", "Side", "Town", "Number" }));
    // The ids travel with the fields. Code that used a position as an id would now read another
    // field in each case: position 0, for one, holds id 1.
    QCOMPARE(ids, (QList<int> { 1, 3, 0, 2 }));
}

void tst_ReorderedFields::selectGuests(const QStringList &firstNames)
{
    QList<MNGuest *> guests;
    for (const QString &first : firstNames)
        guests << rfGuest(*document(), first);
    MNLeftTab *left = window()->getLeftPane();
    left->setCurrentPage(left->getGuestsPane());
    MNGuestsListView *list = left->getGuestsView();
    // Cleared first, so that the last line is a real change of active view even when the list was
    // active already. The selection is complete by then.
    window()->setActiveView(nullptr);
    list->selectObjects(guests, {}, {}, true);
    window()->setActiveView(list);
}

// Brings the Guests page up and refreshes the list at once, so that its columns match the fields
// before a probe reads or edits them.
MNGuestsListView *tst_ReorderedFields::shownGuestsList()
{
    MNLeftTab *left = window()->getLeftPane();
    left->setCurrentPage(left->getGuestsPane());
    MNGuestsListView *list = left->getGuestsView();
    list->updateOnRefresh();
    return list;
}

void tst_ReorderedFields::importFile(const QString &path, const QStringList &columnFields,
                                     const std::function<void(MNImportDataDlgImpl *)> &onResult)
{
    QObject context;
    // The import passes through three prompts: this hook answers the file chooser, the next
    // handler accepts the choice dialog, and the last one works the wizard. All are in place
    // before the trigger at the end, which blocks until the wizard closes.
    MNImportDataDlgImpl::setFileChooserTestHook(
            [path](QWidget *, const QString &) { return path; });
    onModalDialog<MNImportChoiceDlgImpl>(&context,
                                         [](MNImportChoiceDlgImpl *choice) { choice->accept(); });
    onModalDialog<MNImportDataDlgImpl>(&context, [columnFields, onResult](MNImportDataDlgImpl *w) {
        for (int column = 0; column < columnFields.size(); ++column) {
            QComboBox *combo = w->fieldCombo(column);
            // The label must match an entry exactly; findText() gives -1 otherwise, and the check
            // below names the missing label.
            const int index = combo->findText(columnFields.at(column));
            QVERIFY2(index >= 0, qPrintable(columnFields.at(column)));
            combo->setCurrentIndex(index);
        }
        w->findChild<QPushButton *>(QStringLiteral("m_nextButton"))->click();
        QVERIFY(w->isOnResultPage());
        // The callback sees the result page before OK, while the change marks are on show.
        if (onResult)
            onResult(w);
        w->findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"))
                ->button(QDialogButtonBox::Ok)
                ->click();
    });
    m_shell->messages().answerWith(QStringLiteral("Don't save"));
    action("m_fileImportAction")->trigger();
}

void tst_ReorderedFields::movingFieldsKeepsEveryValue()
{
    const QString before = rfValues(*document());
    // Pins the starting values, so that the comparison after the move cannot succeed on blank or
    // default text.
    QCOMPARE(before.section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("Ann Lee: Colour=Red Number=3 Side=Groom Town=Leeds"));
    moveFields();
    QCOMPARE(rfValues(*document()), before);
}

void tst_ReorderedFields::eachPathFollowsTheField_data()
{
    // The text in shown is searched for as part of the probe's result, so it may name just one
    // guest or field. The full result is compared later, before the move against after it.
    QTest::addColumn<QString>("path");
    // What the path must show or leave, as a line of what it gives.
    QTest::addColumn<QString>("shown");

    // Writers: each leaves every guest's values, by field name.
    QTest::newRow("in-place editor") << "in-place editor"
                                     << "Ann Lee: Colour=Green Number=9 Side=Both Town=Leeds";
    QTest::newRow("guest dialog") << "guest dialog"
                                  << "Ann Lee: Colour=Green Number=9 Side=Groom Town=Leeds";
    // Di is given a Colour alone, so Number 7, Side Bride and Town Rome are the defaults. They
    // would land in other fields if defaults were taken by position.
    QTest::newRow("couple dialog") << "couple dialog"
                                   << "Di Fox: Colour=Green Number=7 Side=Bride Town=Rome";
    QTest::newRow("Edit > Guest Property > Custom")
            << "guest property"
            << "Ann Lee: Colour=Green Number=3 Side=Both Town=Leeds";
    // Cy is checked because Ann is not the only guest with Red: Replace must change both and leave
    // Bob's Blue.
    QTest::newRow("Edit > Replace") << "replace"
                                    << "Cy Dee: Colour=Green Number=5 Side=Groom Town=Hull";
    // Readers: what each shows, by field name.
    QTest::newRow("Guests pane columns") << "guests columns"
                                         << "Ann: Colour=Red";
    QTest::newRow("guest dialog shows") << "guest dialog shows"
                                        << "Colour=Red";
    QTest::newRow("Export Data columns") << "export data"
                                         << "Ann Lee: Colour=Red";
    // The numbers add up to 3 + 4 + 5 = 12, and all three guests have accepted and are assigned,
    // so the three sums agree.
    QTest::newRow("Summary report") << "summary"
                                    << "Number | Accepted | Assigned | Total / Sum | 12 | 12 | 12";
    QTest::newRow("Dashboard charts") << "dashboard"
                                      << "Side: Bride 1, Groom 2";
    QTest::newRow("seat labels") << "seat labels"
                                 << "Colour: Ann Lee: Red";
    QTest::newRow("floor plan colouring") << "colouring"
                                          << "Side";
    QTest::newRow("proximity lines") << "proximity lines"
                                     << "next to: Ann Lee + Cy Dee";
    // An empty string is contained in any text, so no score is fixed here; the test compares the
    // score before the move with the one after.
    QTest::newRow("score") << "score"
                           << "";
    // The tags are joined in the order of rfFieldNames, hence Town, Colour, Number, Side in this
    // line.
    QTest::newRow("stationery") << "stationery"
                                << "Ann Lee: Leeds|Red|3|Groom";
    QTest::newRow("web description") << "web"
                                     << "Ann Lee: Colour=Red";
    QTest::newRow("check-in") << "check-in"
                              << "Ann Lee: Colour=Red";
    QTest::newRow("Table Chart") << "table chart"
                                 << "Ann Lee ( Red )";
    QTest::newRow("Guest Chart") << "guest chart"
                                 << "Ann Lee / T1 / Red";
    QTest::newRow("group summaries") << "group summaries"
                                     << "Ann Lee & Cy Dee ( 8 )";
    QTest::newRow("VDU chart") << "vdu chart"
                               << "Groom|T1";
}

// Runs the path on the plan as it is and gives what it shows or leaves.
QString tst_ReorderedFields::probe(const QString &path)
{
    // Each branch finds fields by name at the time of the call, and is to give text that does not
    // depend on the fields' order. The same path can therefore run on both sides of a move and be
    // compared as plain text.
    MNDocument &doc = *document();
    MNGuest *ann = rfGuest(doc, QStringLiteral("Ann"));
    QObject context;
    QStringList lines;

    if (path == QLatin1String("in-place editor")) {
        MNGuestsListView *list = shownGuestsList();
        list->setAllowEdits(true);
        auto *delegate = qobject_cast<MNGuestsListViewDelegate *>(list->itemDelegate());
        // Goes through the delegate's editing cycle by hand: create the editor, load it, change
        // it, write it back. No view keeps the editor, so it is deleted here.
        const auto commit = [&](const QString &header, const std::function<void(QWidget *)> &set) {
            int column = -1;
            // The column is found by its header text, since its number changes with the move.
            for (int c = 0; c < list->columnCount(); ++c) {
                if (list->headerItem()->text(c) == header)
                    column = c;
            }
            // The row is looked up for each commit, so no item pointer is kept across a change to
            // the plan.
            MNGuestListViewItem *row = list->findGuestItem(rfGuest(doc, QStringLiteral("Ann")));
            const QModelIndex index = list->model()->index(list->indexOfTopLevelItem(row), column);
            QWidget *editor = delegate->createEditor(list->viewport(), {}, index);
            delegate->setEditorData(editor, index);
            set(editor);
            delegate->setModelData(editor, list->model(), index);
            delete editor;
        };
        commit(QStringLiteral("Colour"), [](QWidget *editor) {
            qobject_cast<QLineEdit *>(editor)->setText(QStringLiteral("Green"));
        });
        commit(QStringLiteral("Number"),
               [](QWidget *editor) { qobject_cast<QSpinBox *>(editor)->setValue(9); });
        // Entry 2 is Both. The casts also state the editor kinds: line edit for text, spin box for
        // a number, combo box for a selection.
        commit(QStringLiteral("Side"),
               [](QWidget *editor) { qobject_cast<QComboBox *>(editor)->setCurrentIndex(2); });
        return rfValues(doc);
    }
    if (path == QLatin1String("guest dialog") || path == QLatin1String("guest dialog shows")) {
        const bool write = path == QLatin1String("guest dialog");
        // Both paths are handled alike as far as collecting the editors' texts: the reading path
        // then rejects the dialog, so the plan stays as it was, while the writing path sets two
        // fields and presses OK.
        onModalDialog<MNGuestDlgImpl>(&context, [&](MNGuestDlgImpl *dialog) {
            MNGuestWidgetImpl *w = dialog->guestWidget();
            QStringList names = rfFieldNames;
            names.sort();
            for (const QString &name : std::as_const(names)) {
                QWidget *editor = w->customFieldEditor(rfField(doc, name));
                QString text;
                if (auto *edit = qobject_cast<QLineEdit *>(editor))
                    text = edit->text();
                else if (auto *spin = qobject_cast<QSpinBox *>(editor))
                    text = spin->text();
                else if (auto *combo = qobject_cast<QComboBox *>(editor))
                    text = combo->currentText();
                lines << name + QLatin1Char('=') + text;
            }
            if (!write) {
                dialog->reject();
                return;
            }
            qobject_cast<QLineEdit *>(w->customFieldEditor(rfField(doc, QStringLiteral("Colour"))))
                    ->setText(QStringLiteral("Green"));
            qobject_cast<QSpinBox *>(w->customFieldEditor(rfField(doc, QStringLiteral("Number"))))
                    ->setValue(9);
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        selectGuests({ QStringLiteral("Ann") });
        action("m_editPropertiesAction")->trigger();
        // The writing path answers with the plan's values and not with the editors' texts, so it
        // shows what OK stored.
        return write ? rfValues(doc) : lines.join(QLatin1Char(' '));
    }
    if (path == QLatin1String("couple dialog")) {
        onModalDialog<MNGuestFamilyDlgImpl>(&context, [&](MNGuestFamilyDlgImpl *dialog) {
            const QList<MNGuestWidgetImpl *> members = dialog->column()->members();
            members.at(0)->m_firstNameLineEdit->setText(QStringLiteral("Di"));
            members.at(0)->m_lastNameLineEdit->setText(QStringLiteral("Fox"));
            members.at(1)->m_firstNameLineEdit->setText(QStringLiteral("Ed"));
            members.at(1)->m_lastNameLineEdit->setText(QStringLiteral("Fox"));
            qobject_cast<QLineEdit *>(
                    members.at(0)->customFieldEditor(rfField(doc, QStringLiteral("Colour"))))
                    ->setText(QStringLiteral("Green"));
            qobject_cast<QLineEdit *>(
                    members.at(1)->customFieldEditor(rfField(doc, QStringLiteral("Town"))))
                    ->setText(QStringLiteral("Bath"));
            // Ed takes Groom by hand, with activated sent as a user's choice would. His line is
            // not in the expected text but is part of rfValues(), so it is still compared across
            // the move.
            auto *side = qobject_cast<QComboBox *>(
                    members.at(1)->customFieldEditor(rfField(doc, QStringLiteral("Side"))));
            side->setCurrentIndex(1);
            emit side->activated(1);
            dialog->accept();
        });
        action("m_insertGuestCoupleAction")->trigger();
        return rfValues(doc);
    }
    if (path == QLatin1String("guest property")) {
        selectGuests({ QStringLiteral("Ann") });
        auto *custom = window()->findChild<QMenu *>(QStringLiteral("m_customMenu"));
        // Menu texts may carry & for a shortcut key, so it is removed before comparing; the text
        // comes in by value because remove() changes it.
        const auto plain = [](QString text) { return text.remove(QLatin1Char('&')); };
        QAction *both = nullptr;
        QAction *colour = nullptr;
        for (QAction *entry : custom->actions()) {
            // A selection field shows as a submenu of its values, a text field as an entry that
            // opens a dialog; startsWith() allows for text after the name.
            if (entry->menu() && plain(entry->text()) == QLatin1String("Side")) {
                for (QAction *value : entry->menu()->actions()) {
                    if (plain(value->text()) == QLatin1String("Both"))
                        both = value;
                }
            } else if (plain(entry->text()).startsWith(QLatin1String("Colour"))) {
                colour = entry;
            }
        }
        // This text does not contain the expected line, so the test fails with a readable message
        // instead of using a null action.
        if (!both || !colour)
            return QStringLiteral("no menu entries");
        both->trigger();
        onModalDialog<MNMultiEditGuestPropertiesDlgImpl>(
                &context, [](MNMultiEditGuestPropertiesDlgImpl *dialog) {
                    dialog->m_lineEdit->setText(QStringLiteral("Green"));
                    dialog->accept();
                });
        colour->trigger();
        return rfValues(doc);
    }
    if (path == QLatin1String("replace")) {
        onModalDialog<MNReplaceDlgImpl>(&context, [](MNReplaceDlgImpl *dialog) {
            for (QCheckBox *box : dialog->m_guestsGroupBox->findChildren<QCheckBox *>())
                box->setChecked(box->text() == QLatin1String("Colour"));
            dialog->m_replaceEdit->setText(QStringLiteral("Red"));
            dialog->m_withEdit->setText(QStringLiteral("Green"));
            dialog->accept();
        });
        action("m_editReplaceTextAction")->trigger();
        return rfValues(doc);
    }
    if (path == QLatin1String("guests columns")) {
        MNGuestsListView *list = shownGuestsList();
        for (QTreeWidgetItemIterator it(list); *it; ++it) {
            // Rows that stand for something other than a guest give null here and are skipped.
            auto *row = dynamic_cast<MNGuestListViewItem *>(*it);
            if (!row)
                continue;
            // Custom fields start after the fixed columns. A cell with an icon but no text is
            // written as (icon), so that it is not taken for an empty one.
            for (int c = MNGuestsListView::FixedColumnCount; c < list->columnCount(); ++c) {
                const QString shown = row->text(c).isEmpty() && !row->icon(c).isNull()
                        ? QStringLiteral("(icon)")
                        : row->text(c);
                lines << row->guest()->firstName() + QStringLiteral(": ")
                                + list->headerItem()->text(c) + QLatin1Char('=') + shown;
            }
        }
        return rfSorted(lines);
    }
    if (path == QLatin1String("export data")) {
        MNExportDataRecords records(&doc);
        MNExportDataChoice choice = records.choice();
        // One flag for each custom field, all on. The header is read after setChoice(), because
        // the choice decides which columns there are.
        choice.customFields = QVector<bool>(doc.customFields().size(), true);
        records.setChoice(choice);
        const QStringList header = records.headerRecord();
        for (const MNGuest *guest : doc.guestList()) {
            const QStringList record = records.guestRecord(guest);
            for (const QString &name : rfFieldNames) {
                // The value is taken from the place where the header has the name. A missing
                // header gives index -1, for which value() returns an empty string.
                lines << guest->firstName() + QLatin1Char(' ') + guest->lastName()
                                + QStringLiteral(": ") + name + QLatin1Char('=')
                                + record.value(header.indexOf(name));
            }
        }
        return rfSorted(lines);
    }
    if (path == QLatin1String("summary")) {
        MNHTMLDocument page;
        buildSummaryReport(page, doc, MNReportColours { QColor(1, 1, 1), QColor(2, 2, 2) });
        // Each table as its rows, cells joined by " | ", as the page is
        // written (large tables are held as rows until then).
        QDomDocument written;
        // Parsing the page as XML needs well-formed markup; if it fails, the empty result does not
        // contain the expected row and the test fails.
        if (!written.setContent(page.toString()))
            return {};
        const QDomElement body =
                written.documentElement().firstChildElement(QStringLiteral("body"));
        for (QDomElement child = body.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            const QDomNodeList rows = child.elementsByTagName(QStringLiteral("tr"));
            QStringList table;
            for (int r = 0; r < rows.count(); ++r) {
                QStringList cells;
                const QDomNodeList tds =
                        rows.item(r).toElement().elementsByTagName(QStringLiteral("td"));
                for (int c = 0; c < tds.count(); ++c)
                    cells << tds.item(c).toElement().text();
                table << cells.join(QStringLiteral(" | "));
            }
            // The title table holds the time of building.
            if (!table.isEmpty() && !table.first().startsWith(QLatin1String("Mensaro")))
                lines << table.join(QStringLiteral(" / "));
        }
        return rfSorted(lines);
    }
    if (path == QLatin1String("dashboard")) {
        for (const DashboardChartData &chart : doc.dashboardChartData(false)) {
            if (!rfFieldNames.contains(chart.name))
                continue;
            QStringList slices;
            for (const DashboardSlice &slice : chart.slices)
                slices << slice.label + QLatin1Char(' ') + QString::number(slice.count);
            lines << chart.name + QStringLiteral(": ") + slices.join(QStringLiteral(", "));
        }
        return rfSorted(lines);
    }
    if (path == QLatin1String("seat labels") || path == QLatin1String("colouring")) {
        MNTopTab *top = window()->getTopPane();
        top->setCurrentPage(top->getFloorPlanPane());
        MNFloorPlanGraphicsViewFilterImpl *bar = top->getFloorPlanFilter();
        MNGraphicsScene *scene = top->getFloorPlanView()->floorPlanScene();
        scene->updateOnRefresh();
        if (path == QLatin1String("seat labels")) {
            auto *names = bar->findChild<QComboBox *>(QStringLiteral("m_nameOrderComboBox"));
            for (const QString &name : rfFieldNames) {
                // Found by name each time, because the entry's index may shift with the fields;
                // activated is sent since setCurrentIndex() does not send it.
                const int index = names->findText(name);
                names->setCurrentIndex(index);
                emit names->activated(index);
                for (const MNGuest *guest : doc.guestList())
                    lines << name + QStringLiteral(": ") + guest->name() + QStringLiteral(": ")
                                    + scene->seatItemOfGuest(guest)->labelText();
            }
            return rfSorted(lines);
        }
        auto *strip = bar->findChild<MNCustomVizButtonsWidget *>();
        // The strip is addressed by position in the list. Side has id 3 and stands at position 3
        // at first and at position 1 after the move; customFieldPosition() translates.
        QAbstractButton *button = strip->buttonForField(
                doc.customFieldPosition(rfField(doc, QStringLiteral("Side")).id()));
        button->click();
        // The key goes into the compared text, so it must name the field in a way that the move
        // does not alter.
        lines << scene->colourKeyProperty();
        for (const MNGuest *guest : doc.guestList()) {
            QStringList colours;
            for (const QColor &colour :
                 doc.visualizationColoursForGuest(scene->colourKeyProperty(), guest))
                colours << colour.name();
            lines << guest->firstName() + QStringLiteral(": ") + colours.join(QLatin1Char(','));
        }
        // A second click takes the colouring off again, so that the run after the move starts from
        // the same state.
        button->click();
        return lines.join(QLatin1Char('\n'));
    }
    if (path == QLatin1String("proximity lines")) {
        QSet<MNGuestPair> levels[5];
        doc.proximityPairsByLevel(true, true, false, {}, levels[0], levels[1], levels[2], levels[3],
                                  levels[4]);
        // These labels must stand in the order in which proximityPairsByLevel() takes its five
        // sets.
        const char *names[] = { "next to", "near", "not next to", "not near", "near not next to" };
        for (int level = 0; level < 5; ++level) {
            for (const MNGuestPair &pair : std::as_const(levels[level])) {
                // Which guest comes first in a pair is not relied on, and a QSet has no fixed
                // order either. Sorting the two names, and then the lines, makes the text
                // repeatable.
                QStringList two { pair.first->name(), pair.second->name() };
                two.sort();
                lines << QLatin1String(names[level]) + QStringLiteral(": ")
                                + two.join(QStringLiteral(" + "));
            }
        }
        return rfSorted(lines);
    }
    if (path == QLatin1String("score")) {
        doc.rescore();
        return QString::number(doc.totalScore());
    }
    if (path == QLatin1String("stationery")) {
        QStringList fields;
        for (const QString &name : rfFieldNames)
            fields << rfField(doc, name).substitutionField();
        for (const MNGuest *guest : doc.guestList())
            lines << guest->name() + QStringLiteral(": ")
                            + doc.substituteGuestFields(fields.join(QLatin1Char('|')), guest);
        return rfSorted(lines);
    }
    if (path == QLatin1String("web")) {
        for (const MNGuest *guest : doc.guestList()) {
            for (const MNDocument::WebField &field : doc.webGuestFields(guest, true)) {
                if (rfFieldNames.contains(field.first))
                    lines << guest->name() + QStringLiteral(": ") + field.first + QLatin1Char('=')
                                    + field.second;
            }
        }
        return rfSorted(lines);
    }
    if (path == QLatin1String("check-in")) {
        for (const MNGuest *guest : doc.guestList()) {
            for (const MNCheckInDetail &detail : checkInDetails(doc, guest, {})) {
                if (rfFieldNames.contains(detail.label))
                    lines << guest->name() + QStringLiteral(": ") + detail.label + QLatin1Char('=')
                                    + detail.value;
            }
        }
        return rfSorted(lines);
    }
    if (path == QLatin1String("table chart") || path == QLatin1String("guest chart")
        || path == QLatin1String("group summaries")) {
        // One field shown at a time, chosen by its place in the list now.
        for (const QString &name : rfFieldNames) {
            MNChartOptions options;
            options.customFields = QList<bool>(doc.customFields().size(), false);
            // Exactly one flag is on. For Colour that is index 1 before the move and index 0
            // after; a chart reading flags by id would show another field's values.
            options.customFields[doc.customFieldPosition(rfField(doc, name).id())] = true;
            MNHTMLDocument page;
            if (path == QLatin1String("guest chart")) {
                buildGuestChartPage(page, doc, options);
            } else {
                // One builder serves both paths: with byGuest on it gives the table chart, with it
                // off the group summaries.
                options.byGuest = path == QLatin1String("table chart");
                buildTableChartPage(page, doc, options);
            }
            // The whole page becomes one entry, headed by the field's name. Qt's paragraph and
            // line separators are turned into plain newlines.
            lines << name + QStringLiteral(": ")
                            + page.plainText(QStringLiteral(" / "))
                                      .replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
                                      .replace(QChar::LineSeparator, QLatin1Char('\n'));
        }
        return rfSorted(lines);
    }
    if (path == QLatin1String("vdu chart")) {
        // Each Side value with the tables of its holders; the chart is
        // chosen by the field's place in the list now.
        MNVduChartView view(nullptr, &doc);
        view.resize(800, 600);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            return QStringLiteral("not shown");
        // Displays from 4 on stand for the custom fields in list order: Side is 4 + 3 = 7 before
        // the move and 4 + 1 = 5 after.
        view.onSetDisplay(4 + doc.customFieldPosition(rfField(doc, QStringLiteral("Side")).id()));
        // Rows are not sorted: their order has to survive the move as well.
        for (const MNMarqueeRow &row : view.rows())
            lines << row.first.join(QLatin1Char('|'));
        return lines.join(QLatin1Char('\n'));
    }
    Q_UNUSED(ann)
    return QStringLiteral("unknown path");
}

void tst_ReorderedFields::eachPathFollowsTheField()
{
    QFETCH(QString, path);
    QFETCH(QString, shown);

    // The count is taken first, so the difference afterwards is the number of steps the probe
    // made: none for a reader.
    const int steps = undoCount();
    const QString before = probe(path);
    QVERIFY2(before.contains(shown), qPrintable(before));
    // A writer's change is taken back, so both runs start from the same plan.
    for (int taken = undoCount() - steps; taken > 0; --taken)
        window()->editUndo();
    QCOMPARE(rfValues(*document()).section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("Ann Lee: Colour=Red Number=3 Side=Groom Town=Leeds"));

    moveFields();
    // The whole text has to agree, not just the part named in shown, so a mix-up at another guest
    // or field is caught too.
    QCOMPARE(probe(path), before);
}

void tst_ReorderedFields::importPutsValuesInTheirFields_data()
{
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("columns");
    // The guest's values after OK, as the last line or Ann's line.
    QTest::addColumn<QString>("values");

    // Eve is not in the plan and is added; Ann is, and is updated. Each file runs with the fields
    // as made and moved, four rows in all.
    const QByteArray newGuest = "Name,Town,Colour\nEve Orr,Bath,Pink\n";
    const QStringList newColumns { "Full name(s)", "Town", "Colour" };
    // Number and Side have no column: each takes its own default.
    const QString newValues = "Eve Orr: Colour=Pink Number=7 Side=Bride Town=Bath";
    const QByteArray update = "Name,Colour\nAnn Lee,Green\n";
    const QStringList updateColumns { "Full name(s)", "Colour" };
    // Only Colour is imported: Ann keeps her other values.
    const QString updateValues = "Ann Lee: Colour=Green Number=3 Side=Groom Town=Leeds";
    for (bool moved : { false, true }) {
        const char *fields = moved ? "fields moved" : "fields as made";
        QTest::addRow("new guest, %s", fields) << moved << newGuest << newColumns << newValues;
        QTest::addRow("update, %s", fields) << moved << update << updateColumns << updateValues;
    }
}

// A new guest takes each column's value in that column's field and the
// default of a field without a column; an update of an existing guest
// changes only the field it imports. No other guest changes.
void tst_ReorderedFields::importPutsValuesInTheirFields()
{
    QFETCH(bool, moved);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, columns);
    QFETCH(QString, values);
    if (moved)
        moveFields();
    userSettings()->setImportExistingReimportedMerge(0); // merge
    // Taken after the move, so that any difference found later comes from the import.
    const QStringList before = rfValues(*document()).split(QLatin1Char('\n'));

    importFile(writeFile(QStringLiteral("guests.csv"), file), columns);
    QStringList after = rfValues(*document()).split(QLatin1Char('\n'));
    const int changed = int(after.indexOf(values));
    QVERIFY2(changed >= 0, qPrintable(after.join(QLatin1Char('\n'))));
    after.removeAt(changed);
    QStringList untouched = before;
    // Drops the guest's old line, found by the name before the colon. For Ann that removes one
    // line; for Eve none matches, and the other lines must equal the full earlier list.
    untouched.removeIf([&](const QString &line) {
        return line.section(QLatin1Char(':'), 0, 0) == values.section(QLatin1Char(':'), 0, 0);
    });
    QCOMPARE(after, untouched);
}

// The update's change tip and darker cell stand under the column of the
// field that changed, wherever that field stands in the list.
void tst_ReorderedFields::resultPageMarksTheChangedFieldsColumn()
{
    moveFields();
    userSettings()->setImportExistingReimportedMerge(0); // merge
    QStringList marked;
    // The marks are gathered on the result page, before OK, and checked after the import has
    // ended.
    importFile(writeFile(QStringLiteral("update.csv"), "Name,Colour\nAnn Lee,Green\n"),
               { QStringLiteral("Full name(s)"), QStringLiteral("Colour") },
               [&marked](MNImportDataDlgImpl *wizard) {
                   MNGuestsListView *list = wizard->guestsView();
                   for (QTreeWidgetItemIterator it(list); *it; ++it) {
                       auto *row = dynamic_cast<MNGuestListViewItem *>(*it);
                       if (!row || row->guest()->firstName() != QLatin1String("Ann"))
                           continue;
                       // The background of LastColumn serves as this row's plain colour; a cell
                       // counts as darker when its background differs from it.
                       const QColor plain = row->background(MNGuestsListView::LastColumn).color();
                       for (int c = 1; c < list->columnCount(); ++c) {
                           if (!row->toolTip(c).isEmpty())
                               marked << list->headerItem()->text(c) + QStringLiteral(": ")
                                               + row->toolTip(c);
                           if (row->background(c).color() != plain)
                               marked << list->headerItem()->text(c) + QStringLiteral(" darker");
                       }
                   }
               });
    // Exact equality also shows that no other column is marked. In the first entry, the first
    // Colour is the header and the rest is the tip.
    QCOMPARE(marked, (QStringList { "Colour: Colour: Red -> Green", "Colour darker" }));
    QCOMPARE(rfValues(*document()).section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("Ann Lee: Colour=Green Number=3 Side=Groom Town=Leeds"));
}

MN_TEST_MAIN(tst_ReorderedFields)
#include "tst_reorderedfields.moc"
