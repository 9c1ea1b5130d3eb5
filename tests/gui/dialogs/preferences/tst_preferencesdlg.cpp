// The preferences dialog: what OK stores from an empty store and from odd
// stored values, the titles, suffixes and terms tabs, the status-bar
// template, preference files, the settings location and help.
#include "mnappinfo.h"
#include "mndialog.h"
#include "mndocument.h"
#include "mnmessages.h"
#include "mnplanbuilder.h"
#include "mnpreferencesdlgimpl.h"
#include "mnpreferencesform.h"
#include "mnresolutionsettings.h"
#include "mnsettingsstore.h"
#include "mnsystem.h"
#include "mntestsupport.h"
#include "mntitles.h"
#include "mntitlestable.h"
#include "mnusersettings.h"
#include "mnhelpshell.h"
#include "mntestmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

#include <sys/stat.h>

// Drives the preferences dialog through its own controls and checks what reaches the stores, the
// message boxes and the help shell. Qt Test calls init(), one test row and cleanup() in turn, so a
// row starts with a fresh settings store and document. Tests usually put values in the store or a
// preference file, build a dialog with makeDialog(), work the form's widgets, confirm through
// pressOk() and then read the store or a second dialog. Message boxes, file dialogs, list dialogs
// and the settings location go through process-wide hooks, which stand in for the user and must be
// cleared after each row.
class tst_PreferencesDlg : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots by name: initTestCase, init and cleanup are its fixture
    // hooks, and a slot ending in _data fills the table for the test of the same name. Renaming
    // one without the other leaves the test without its rows.
    void initTestCase();
    void init();
    void cleanup();

    void okOnEmptyStoreStoresDefaults_data();
    void okOnEmptyStoreStoresDefaults();
    void comboMappings_data();
    void comboMappings();
    void storedValuesOutsideTheControls_data();
    void storedValuesOutsideTheControls();
    void assignmentOptionsFollowTheRadios();
    void stopRuleStoredAndShownBack_data();
    void stopRuleStoredAndShownBack();

    void titlesStoredWithTheirKeys();
    void titleListsStopAtTheLimit_data();
    void titleListsStopAtTheLimit();
    void predefinedRanksAndPlanImport();
    void importTakesOnlyABackupFolderThisAccountCanWrite_data();
    void importTakesOnlyABackupFolderThisAccountCanWrite();
    void importAsksBeforeASystemBackupFolder_data();
    void importAsksBeforeASystemBackupFolder();

    void termsTab();
    void emailButtonNeedsMostTermsChanged_data();
    void emailButtonNeedsMostTermsChanged();
    void statusBarTab();

    void exportHoldsExactlyTheSavedKeys();
    void exportFailureIsReported();
    void importFillsTheControlsAndLeavesTheFileAlone();
    void importRefusesWhatIsNotAFile_data();
    void importRefusesWhatIsNotAFile();
    void importRefusesDeeplyNestedValues();
    void settingsLocation_data();
    void settingsLocation();
    void helpTopicPerTab_data();
    void helpTopicPerTab();
    void toolTipsBoxByItsKey();

private:
    // Fetched from m_settings on each call, because init() replaces that object for every row; a
    // pointer kept from an earlier row would dangle.
    MNUserSettings *store() const { return m_settings->store(); }
    std::unique_ptr<MNPreferencesDlgImpl> makeDialog();
    // OK, as the user presses it.
    void pressOk(MNPreferencesDlgImpl &dialog);

    // Lives as long as the test object, unlike the members below it, because the native settings
    // path is set once for the whole run and must stay valid until the last test. The directory is
    // removed with the object.
    QTemporaryDir m_nativeHome;
    std::unique_ptr<MNTestSettings> m_settings;
    std::unique_ptr<MNDocument> m_document;
    // The text of each message box in the order it was asked for. Tests compare both the count and
    // the positions, so an extra box anywhere in a flow shows up as a failure.
    QStringList m_messages;
    // What the message-box hook returns, read at the moment of the call, so a test can change it
    // between two steps. The preference import goes ahead on 0 and is left on 1.
    int m_answer = 0;
    QStringList m_helpTopics;
    std::unique_ptr<MNHelpShell> m_helpShell;
};

void tst_PreferencesDlg::initTestCase()
{
    // The interface-scaling store is a native one: keep it away from the user's.
    QVERIFY(m_nativeHome.isValid());
    // Must run before anything opens a native QSettings object, since setPath() has no effect on
    // objects that already exist.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_nativeHome.path());
}

void tst_PreferencesDlg::init()
{
    // The scaling choice lives in its own store, outside MNTestSettings, so a fresh test store
    // does not reset it. Without this, a rounding saved by comboMappings() would still be there
    // when a later test expects the standard value of 5.
    MNResolutionSettings().clear();
    m_settings = std::make_unique<MNTestSettings>();
    m_document = std::make_unique<MNDocument>();
    m_messages.clear();
    m_answer = 0;
    m_helpTopics.clear();
    // Answers message boxes without showing them; a real modal box would stop the run waiting for
    // a click. The lambda captures this and not a value, so it sees later changes to m_answer.
    setMessageBoxTestHook([this](const MNMessageBoxRequest &request) {
        m_messages << request.text;
        return m_answer;
    });
    m_helpShell = std::make_unique<MNHelpShell>();
}

void tst_PreferencesDlg::cleanup()
{
    // The hooks are process-wide and the lambdas given to them capture this object or locals of
    // the finished test by reference. They have to go before the next row, even when the test
    // stopped at a failed check, and Qt Test calls cleanup() in that case too.
    setMessageBoxTestHook(nullptr);
    m_helpShell.reset();
    MNPreferencesDlgImpl::setFileDialogRunner(nullptr);
    MNPreferencesDlgImpl::setListDialogRunner(nullptr);
    setSettingsLocationHandler(nullptr);
    // The document goes before the settings, the reverse of the order in init().
    m_document.reset();
    m_settings.reset();
}

// Alt+I, the key its caption underlines, reaches the box from the General tab.
void tst_PreferencesDlg::toolTipsBoxByItsKey()
{
    // The ampersand in the caption makes the letter after it the shortcut, so "t&ips" gives Alt+I.
    // Moving the ampersand changes the key this test has to send.
    auto dialog = makeDialog();
    QCheckBox *box = dialog->form()->m_showToolTipsCheckBox;
    QCOMPARE(box->text(), QStringLiteral("show tool t&ips"));
    dialog->show();
    // Shortcuts are delivered only in an active window, so the key must wait for activation; sent
    // earlier it could be lost.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    const bool before = box->isChecked();
    QTest::keyClick(dialog.get(), Qt::Key_I, Qt::AltModifier);
    // The key presses the box as a click does: shown pressed for a moment.
    QTRY_COMPARE(box->isChecked(), !before);
    QCOMPARE(dialog->focusWidget(), box);
}

std::unique_ptr<MNPreferencesDlgImpl> tst_PreferencesDlg::makeDialog()
{
    // No parent widget is given, so the unique_ptr is the sole owner. The dialog keeps working
    // with the fixture's document, which therefore has to outlive it.
    return std::make_unique<MNPreferencesDlgImpl>(nullptr, m_document.get());
}

void tst_PreferencesDlg::pressOk(MNPreferencesDlgImpl &dialog)
{
    // Clicks the real button, so the dialog's own accept path runs with whatever it checks and
    // stores. A failed comparison below returns from this helper and not from the calling test,
    // which goes on to its next line although it is already marked as failed.
    dialog.form()->m_buttonBox->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Writes pending values out, so that what follows is checked against a store that has been
    // flushed.
    store()->sync();
}

void tst_PreferencesDlg::okOnEmptyStoreStoresDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected");

    // The key serves as the row's name as well as its data, so a failure names the setting
    // directly. The QVariant keeps the type of the literal, which later decides how the stored
    // value is compared: write true for a flag and 1 for a number.
    const auto row = [](const char *key, const QVariant &value) {
        QTest::newRow(key) << QString::fromLatin1(key) << value;
    };
    row("misc/show_tool_tips", true);
    row("misc/toolbar_text", true);
    row("misc/hide_common_toolbar_icons", false);
    row("misc/export_floorplan_largest", 0);
    row("misc/use_native_file_dialogs", true);
    row("misc/file_locking", 1);
    row("misc/toolbar_icon_size", 1);
    row("misc/button_icon_size", 1);
    row("misc/check_updates_to_plan", 1);
    row("most_recent/show_at_start", 2);
    // The expected unit depends on the machine's locale, so it is worked out with the same
    // function and not fixed: 1 where US measurements apply, 0 elsewhere.
    row("misc/default_units", isUsMeasurementSystem() ? 1 : 0);
    row("appearance/windowsstyle2", QStringLiteral("fusion"));
    row("misc/export_floorplan_margin", 5);
    row("misc/mouse_wheel_zooms", 1);
    row("misc/assignment_rsvp_allow", 0);
    row("updates/check_updates_interval", 0);
    row("solver/force_table_order", false);
    row("solver/auto_assign_method", 0);
    row("solver/auto_assign_animation", true);
    row("solver/stopCriteria2", 5);
    row("solver/maxSeconds", 600);
    row("solver/maxGenerationsUnimproved", 100);
    row("solver/social_distancing", false);
    row("solver/alternate_gender", 1);
    row("solver/score_opposite", 0);
    // Keys have to match the stored spelling letter for letter, here and in the mixed-case family
    // key below. Another spelling would look up a different key and fail the contains() check.
    row("solver/couple_placment", 0);
    row("misc/couple_proximity", 0);
    row("misc/family_adult_adult_proximity", 0);
    row("misc/family_adult_Child_proximity", 1);
    row("misc/family_child_child_proximity", 1);
    row("misc/group_proximity", 1);
    row("backup/auto_interval", 10);
    row("warning/discard_changes", true);
    row("misc/status_bar_text", defaultStatusBarText());
    row("couple/first", QStringLiteral("Mr"));
    row("couple/second", QStringLiteral("Mrs"));
}

void tst_PreferencesDlg::okOnEmptyStoreStoresDefaults()
{
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    // Shows that the key is absent beforehand, so finding it after OK proves that the dialog wrote
    // it. Reading a default through value() alone could not tell a stored value from a missing
    // one.
    QVERIFY(!store()->contains(key));
    auto dialog = makeDialog();
    QVERIFY(!dialog->isModified());
    pressOk(*dialog);
    QVERIFY2(store()->contains(key), qPrintable(key));
    const QVariant stored = store()->value(key);
    // An ini store may hand back text where a flag or number was saved, so both sides are
    // converted to the expected type. Comparing the variants directly could fail on type alone,
    // for instance "true" against true.
    if (expected.typeId() == QMetaType::Bool)
        QCOMPARE(stored.toBool(), expected.toBool());
    else if (expected.typeId() == QMetaType::Int)
        QCOMPARE(stored.toInt(), expected.toInt());
    else
        QCOMPARE(stored.toString(), expected.toString());
    // Nothing to say about an unchanged dialog, and the scaling stays standard.
    QVERIFY(m_messages.isEmpty());
    // Read through MNResolutionSettings because the rounding is not kept in the store that the
    // rows above look into.
    QCOMPARE(MNResolutionSettings().highDpiScaleFactorRounding(), 5);
}

void tst_PreferencesDlg::comboMappings_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("stored");

    // The stored code is not the item's position. For the wheel, items 1 and 2 are crossed: item 1
    // stores 2 and item 2 stores 1. Saving the index itself would pass for item 0 alone.
    QTest::newRow("wheel item 0") << "m_mouseWheelComboBox" << 0 << 0;
    QTest::newRow("wheel item 1") << "m_mouseWheelComboBox" << 1 << 2;
    QTest::newRow("wheel item 2") << "m_mouseWheelComboBox" << 2 << 1;
    QTest::newRow("scaling standard") << "m_uiScalingComboBox" << 0 << 5;
    QTest::newRow("scaling round up") << "m_uiScalingComboBox" << 1 << 2;
    QTest::newRow("scaling round down") << "m_uiScalingComboBox" << 2 << 3;
}

void tst_PreferencesDlg::comboMappings()
{
    QFETCH(QString, combo);
    QFETCH(int, item);
    QFETCH(int, stored);
    auto dialog = makeDialog();
    auto *box = dialog->findChild<QComboBox *>(combo);
    QVERIFY(box);
    // For the two rows that pick item 0, the combo already stands there, so OK stores the default
    // again and the scaling row expects no message.
    box->setCurrentIndex(item);
    pressOk(*dialog);
    const bool scaling = combo == QLatin1String("m_uiScalingComboBox");
    if (scaling) {
        QCOMPARE(MNResolutionSettings().highDpiScaleFactorRounding(), stored);
        // Only a change needs the restart, and says so.
        QCOMPARE(m_messages.size(), stored == 5 ? 0 : 1);
    } else {
        // A second dialog reads the code back and has to turn it into the item again: wheel item 1
        // is stored as 2 and must come back as item 1, so the mapping is checked in both
        // directions.
        QCOMPARE(store()->mouseWheelZooms(), stored);
        // Shown back on the item it came from.
        QCOMPARE(makeDialog()->findChild<QComboBox *>(combo)->currentIndex(), item);
    }
}

void tst_PreferencesDlg::storedValuesOutsideTheControls_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("saved");

    // Out-of-range numbers land on the nearest limit of the spin box: 30 becomes 25, 7 seconds
    // becomes 10 and 90 becomes 60. The second backup row uses 7, which is in range and must pass
    // through unchanged. A wheel code that no item stands for, 5, shows item 0.
    QTest::newRow("margin 30") << "misc/export_floorplan_margin" << 30 << "m_imageMarginSpinBox"
                               << 25 << 25;
    QTest::newRow("seconds 7") << "solver/maxSeconds" << 7 << "m_solverSecondsSpinBox" << 10 << 10;
    QTest::newRow("backup 90") << "backup/auto_interval" << 90 << "m_backupAutoSpinBox" << 60 << 60;
    QTest::newRow("backup 7") << "backup/auto_interval" << 7 << "m_backupAutoSpinBox" << 7 << 7;
    QTest::newRow("wheel 5") << "misc/mouse_wheel_zooms" << 5 << "m_mouseWheelComboBox" << 0 << 0;
}

void tst_PreferencesDlg::storedValuesOutsideTheControls()
{
    QFETCH(QString, key);
    QFETCH(int, stored);
    QFETCH(QString, control);
    QFETCH(int, shown);
    QFETCH(int, saved);
    // Written by key and not through a typed setter, so an out-of-range number reaches the store
    // as it might from an edited or older settings file.
    store()->setValue(key, stored);
    auto dialog = makeDialog();
    QWidget *widget = dialog->findChild<QWidget *>(control);
    QVERIFY(widget);
    if (auto *spin = qobject_cast<QSpinBox *>(widget))
        QCOMPARE(spin->value(), shown);
    else
        QCOMPARE(qobject_cast<QComboBox *>(widget)->currentIndex(), shown);
    // Nothing was touched in the dialog, yet OK saves what the controls show. A stored margin of
    // 30 is therefore replaced by 25 just by confirming.
    pressOk(*dialog);
    QCOMPARE(store()->value(key).toInt(), saved);
}

void tst_PreferencesDlg::assignmentOptionsFollowTheRadios()
{
    auto dialog = makeDialog();
    MNPreferencesForm &ui = *dialog->form();
    // "Decided" leaves both limits off.
    QVERIFY(!ui.m_solverSecondsSpinBox->isEnabled());
    QVERIFY(!ui.m_solverGenerationsSpinBox->isEnabled());
    // The enabled state has to follow each switch of the radios, so "either" comes first and opens
    // both limits; choosing seconds afterwards must close the generations box again and leave the
    // seconds box open.
    ui.m_solverEitherRadioButton->setChecked(true);
    QVERIFY(ui.m_solverSecondsSpinBox->isEnabled());
    QVERIFY(ui.m_solverGenerationsSpinBox->isEnabled());
    ui.m_solverSecondsRadioButton->setChecked(true);
    QVERIFY(ui.m_solverSecondsSpinBox->isEnabled());
    QVERIFY(!ui.m_solverGenerationsSpinBox->isEnabled());
    QVERIFY(dialog->isModified());

    // Random assignment has no use for animation, a stop rule or the layout options, so their
    // boxes close. Going on to proximity checks that they open again and are not left disabled.
    ui.m_randomAssignRadioButton->setChecked(true);
    QVERIFY(!ui.m_animateAutoAssignCheckBox->isEnabled());
    QVERIFY(!ui.m_stopAfterBox->isEnabled());
    QVERIFY(!ui.m_layoutBox->isEnabled());
    ui.m_proximityAssignRadioButton->setChecked(true);
    QVERIFY(ui.m_animateAutoAssignCheckBox->isEnabled());
    QVERIFY(ui.m_stopAfterBox->isEnabled());
    QVERIFY(ui.m_layoutBox->isEnabled());

    ui.m_precedenceAssignRadioButton->setChecked(true);
    pressOk(*dialog);
    QCOMPARE(store()->autoAssignMethod(), 2);
    // The 1 is the seconds rule picked earlier. It shows that passing through random assignment,
    // which disabled the stop box, did not lose the choice made inside it.
    QCOMPARE(store()->solverStopCriteria(), 1);
}

void tst_PreferencesDlg::stopRuleStoredAndShownBack_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("code");

    // The codes are 1, 2, 3 and 5; they do not run on without a gap, so the position of a radio
    // button cannot stand in for its code.
    QTest::newRow("seconds") << "m_solverSecondsRadioButton" << 1;
    QTest::newRow("generations") << "m_solverGenerationsRadioButton" << 2;
    QTest::newRow("either") << "m_solverEitherRadioButton" << 3;
    QTest::newRow("decided") << "m_solverMNXDecidesRadioButton" << 5;
}

void tst_PreferencesDlg::stopRuleStoredAndShownBack()
{
    QFETCH(QString, radio);
    QFETCH(int, code);
    // Start from another rule, so each choice is a change.
    store()->setSolverStopCriteria(code == 2 ? 1 : 2);
    auto dialog = makeDialog();
    dialog->findChild<QRadioButton *>(radio)->setChecked(true);
    pressOk(*dialog);
    QCOMPARE(store()->solverStopCriteria(), code);
    // A new dialog has only the store to go by, so the checked radio proves that the code leads
    // back to the same button.
    QVERIFY(makeDialog()->findChild<QRadioButton *>(radio)->isChecked());
}

void tst_PreferencesDlg::titlesStoredWithTheirKeys()
{
    auto dialog = makeDialog();
    MNPreferencesForm &ui = *dialog->form();
    QCOMPARE(ui.m_titlesTable->rowCount(), 0);
    ui.m_addTitleButton->click();
    ui.m_addTitleButton->click();
    // A slash separates groups in a QSettings key, so a title used as a key cannot hold one as it
    // is. "Dr/Prof" is stored under "titles/Dr}Prof", and the second title has a brace of its own
    // to show that it comes back as a brace and not as a slash.
    ui.m_titlesTable->item(0, 0)->setText(QStringLiteral("Dr/Prof"));
    ui.m_titlesTable->item(1, 0)->setText(QStringLiteral("  Rev}d  "));
    QVERIFY(dialog->isModified());
    // The couple combos offer what the grid holds.
    QCOMPARE(ui.m_firstCoupleTitleCombo->count(), 2);
    // Item 1 of the sort box is the order the user gave, which sortTitlesByPreferenceOrder()
    // confirms after OK.
    ui.m_titlesSortComboBox->setCurrentIndex(1);
    pressOk(*dialog);

    QCOMPARE(store()->stringListValue(QStringLiteral("titles/Dr}Prof")),
             (QStringList { "Undefined", "Adult", "0", "0" }));
    QVERIFY(store()->sortTitlesByPreferenceOrder());
    // Read back in order, braces and all, trimmed.
    auto again = makeDialog();
    QCOMPARE(cellText(again->form()->m_titlesTable, 0, 0), QStringLiteral("Dr/Prof"));
    QCOMPARE(cellText(again->form()->m_titlesTable, 1, 0), QStringLiteral("Rev}d"));
}

void tst_PreferencesDlg::titleListsStopAtTheLimit_data()
{
    QTest::addColumn<bool>("fromPlan");
    QTest::newRow("typed list") << false;
    QTest::newRow("taken from the plan") << true;
}

void tst_PreferencesDlg::titleListsStopAtTheLimit()
{
    QFETCH(bool, fromPlan);
    QList<MNTitle> titles;
    // Fills the store to one short of the limit of 200. With three titles to add, the first fits
    // and the other two do not, so the test covers the last free place and the overflow in one
    // step.
    for (int i = 0; i < 199; ++i) {
        MNTitle title;
        title.text = QStringLiteral("T%1").arg(i);
        title.order = i;
        titles << title;
    }
    store()->setTitles(titles);
    const QStringList newTitles = { "New1", "New2", "New3" };
    MNPlanBuilder plan(*m_document);
    // The same three titles are offered by the plan's guests and by the list dialog below, so both
    // rows of the table expect the same result whichever button is pressed.
    for (const QString &title : newTitles)
        plan.guest(QStringLiteral("Guest"), title).title(title).add();
    // Stands in for the user editing the list: it replaces the lines and returns true for OK.
    MNPreferencesDlgImpl::setListDialogRunner([&](const QString &, QStringList &lines) {
        lines = newTitles;
        return true;
    });
    auto dialog = makeDialog();
    MNPreferencesForm &ui = *dialog->form();
    QVERIFY(ui.m_addTitleButton->isEnabled());
    if (fromPlan)
        ui.m_importTitlesButton->click();
    else
        ui.m_titlesPasteButton->click();
    // Rows count from 0, so the 199 stored titles fill rows 0 to 198 and "New1" takes row 199, the
    // last one allowed. The message reports what was left out, and the Add button closes because
    // the table is full.
    QCOMPARE(ui.m_titlesTable->rowCount(), 200);
    QCOMPARE(cellText(ui.m_titlesTable, 199, 0), QStringLiteral("New1"));
    QVERIFY(m_messages.contains(QStringLiteral("There is a maximum of 200 titles.")));
    QVERIFY(!ui.m_addTitleButton->isEnabled());
}

void tst_PreferencesDlg::predefinedRanksAndPlanImport()
{
    MNPlanBuilder plan(*m_document);
    // Six guests share one title, written with spaces around it. Guests 0 to 2 have gender code 2
    // and guests 3 to 5 have code 1, an even split, so the import has to trim the text, merge the
    // six into one title and settle a tie.
    for (int i = 0; i < 6; ++i)
        plan.guest(QStringLiteral("G%1").arg(i)).title(QStringLiteral(" Dr ")).gender(i < 3 ? 2 : 1).add();
    plan.guest(QStringLiteral("Kid")).title(QStringLiteral("Master")).age(1).vip().add();
    // The suffix field can hold several suffixes, divided at the space: "Jr. PhD" gives two. The
    // next guest repeats "Jr.", so three mentions make two different suffixes.
    plan.guest(QStringLiteral("Jo")).suffix(QStringLiteral("Jr. PhD")).add();
    plan.guest(QStringLiteral("Al")).suffix(QStringLiteral("Jr.")).add();
    QStringList prompts;
    MNPreferencesDlgImpl::setListDialogRunner([&](const QString &prompt, QStringList &) {
        prompts << prompt;
        return true;
    });
    auto dialog = makeDialog();
    MNPreferencesForm &ui = *dialog->form();
    ui.m_ranksComboBox->setCurrentIndex(1);
    QCOMPARE(ui.m_titlesTable->rowCount(), 5);
    QCOMPARE(cellText(ui.m_titlesTable, 0, 0), QStringLiteral("M.W.Bro."));
    // The box returns to item 0 once the ranks have been added, so it works like a menu and the
    // same ranks can be picked again.
    QCOMPARE(ui.m_ranksComboBox->currentIndex(), 0);
    QCOMPARE(prompts, QStringList { "You can edit this list before clicking 'OK'." });

    ui.m_importTitlesButton->click();
    QCOMPARE(m_messages.last(), QStringLiteral("2 title(s) imported"));
    // Start values that no expected result uses, so the checks cannot pass unless row() really
    // fills them in.
    int gender = -1, age = -1;
    bool vip = false;
    QString title;
    // The five predefined ranks occupy rows 0 to 4, so the imported titles start at row 5.
    ui.m_titlesTable->row(5, title, gender, age, vip);
    QCOMPARE(title, QStringLiteral("Dr"));
    QCOMPARE(gender, 1); // three women, three men: the lower code
    ui.m_titlesTable->row(6, title, gender, age, vip);
    QCOMPARE(title, QStringLiteral("Master"));
    QCOMPARE(age, 1);
    QVERIFY(vip);
    // A second import finds both titles already in the table and must add nothing, so importing
    // can be repeated without making duplicates.
    ui.m_importTitlesButton->click();
    QCOMPARE(m_messages.last(), QStringLiteral("No new titles to import."));

    ui.m_importSuffixesButton->click();
    QCOMPARE(m_messages.last(), QStringLiteral("2 suffixes imported"));
    QCOMPARE(columnTexts(ui.m_suffixesTable, 0), (QStringList { "Jr.", "PhD" }));
    QVERIFY(dialog->isModified());
}

void tst_PreferencesDlg::termsTab()
{
    auto dialog = makeDialog();
    MNPreferencesForm &ui = *dialog->form();
    QTableWidget *terms = ui.m_termsTable;
    QCOMPARE(terms->rowCount(), 94);
    QStringList panes;
    for (int i = 0; i < ui.m_termPaneCombo->count(); ++i)
        panes << ui.m_termPaneCombo->itemText(i);
    QCOMPARE(panes, (QStringList { "All panes", "Dashboard pane", "Guest chart pane",
                                   "Report pane", "Table plan pane", "VDU chart pane" }));
    QVERIFY(!ui.m_resetTermDefaults->isEnabled());

    // Filtering by pane.
    ui.m_termPaneCombo->setCurrentIndex(ui.m_termPaneCombo->findText("Report pane"));
    // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the user.
    // The signal is sent by hand so that the filter runs as it would after a real choice.
    emit ui.m_termPaneCombo->activated(ui.m_termPaneCombo->currentIndex());
    int guestRow = -1;
    // Filtering hides rows and does not remove them, so the loop still goes over all the terms and
    // the row number found stays valid for the edits below.
    for (int r = 0; r < terms->rowCount(); ++r) {
        const QString term = terms->item(r, 0)->text();
        if (term == QLatin1String("Event") || term == QLatin1String("First"))
            QVERIFY(terms->isRowHidden(r));
        if (term == QLatin1String("Guest")) {
            QVERIFY(!terms->isRowHidden(r));
            guestRow = r;
        }
    }
    // Without this the checks inside the loop would prove nothing if no row were called "Guest",
    // and the next line would ask for row -1.
    QVERIFY(guestRow >= 0);

    terms->item(guestRow, 1)->setText(QStringLiteral("Invitee"));
    QVERIFY(terms->item(guestRow, 1)->font().bold());
    QVERIFY(ui.m_resetTermDefaults->isEnabled());
    QVERIFY(dialog->isModified());
    pressOk(*dialog);
    QCOMPARE(store()->term(QStringLiteral("Guest")), QStringLiteral("Invitee"));
    // The stored value is a list of three texts. The pane names share the first one, joined by a
    // comma, and the replacement comes last.
    QCOMPARE(store()->stringListValue(QStringLiteral("terms2/Guest")),
             (QStringList { "Table plan pane,Report pane", "1", "Invitee" }));
    // This term was not edited, so its key shows that OK also writes terms that still have their
    // default wording.
    QVERIFY(store()->contains(QStringLiteral("terms2/Tables_rows")));

    // Read back: the replacement shows, bold.
    auto again = makeDialog();
    QTableWidget *reread = again->form()->m_termsTable;
    const auto found = reread->findItems(QStringLiteral("Invitee"), Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    QVERIFY(found.first()->font().bold());
    QVERIFY(again->form()->m_resetTermDefaults->isEnabled());
}

void tst_PreferencesDlg::emailButtonNeedsMostTermsChanged_data()
{
    QTest::addColumn<int>("changed");
    QTest::addColumn<bool>("shown");
    // The button appears somewhere between 65 and 66 changed terms: 65 of 94 is about 69.1 per
    // cent and 66 is about 70.2. Adding or removing terms moves this boundary, so both rows would
    // need new numbers.
    QTest::newRow("65 of 94") << 65 << false;
    QTest::newRow("66 of 94") << 66 << true;
}

void tst_PreferencesDlg::emailButtonNeedsMostTermsChanged()
{
    QFETCH(int, changed);
    QFETCH(bool, shown);
    auto dialog = makeDialog();
    MNPreferencesForm &ui = *dialog->form();
    dialog->show();
    QVERIFY(ui.m_emailTermsButton->isHidden());
    for (int r = 0; r < changed; ++r)
        ui.m_termsTable->item(r, 1)->setText(QStringLiteral("x%1").arg(r));
    // isHidden() reads the button's own flag. isVisible() would also be false while another tab is
    // in front, whatever the dialog had decided about the button.
    QCOMPARE(!ui.m_emailTermsButton->isHidden(), shown);
    ui.m_resetTermDefaults->click();
    QVERIFY(ui.m_emailTermsButton->isHidden());
    QVERIFY(!ui.m_resetTermDefaults->isEnabled());
}

void tst_PreferencesDlg::statusBarTab()
{
    MNPlanBuilder plan(*m_document);
    plan.guest(QStringLiteral("Ann")).add();
    plan.guest(QStringLiteral("Bob")).add();
    auto dialog = makeDialog();
    MNPreferencesForm &ui = *dialog->form();
    QCOMPARE(ui.m_statusBarLineEdit->text(),
             QStringLiteral("Guests: {guests}, Assigned: {assigned}, Unassigned: {unassigned}, "
                            "Seats: {seats}, Score: {score}"));
    QCOMPARE(ui.m_previewStatusBarLineEdit->text(),
             m_document->substituteSummaryFields(ui.m_statusBarLineEdit->text()));
    QVERIFY(ui.m_previewStatusBarLineEdit->text().startsWith(QStringLiteral("Guests: 2,")));
    const QString help = ui.m_statusBarLabel->text();
    // Starting at -1 makes a missing placeholder fail as well, because indexOf() gives -1 for it
    // and that is not greater than the last position. The rising positions prove that the help
    // lists the placeholders in alphabetical order.
    int last = -1;
    for (const char *placeholder : { "{accepted}", "{arrived}", "{assigned}", "{guests}",
                                     "{score}", "{seats}", "{unassigned}" }) {
        const int at = help.indexOf(QLatin1String(placeholder) + QLatin1String(" : "));
        QVERIFY2(at > last, placeholder);
        last = at;
    }
    // Reset on the default changes nothing.
    ui.m_statusBarLineEditResetButton->click();
    QVERIFY(!dialog->isModified());

    // Selecting everything first makes the typed text replace the template and not add to it.
    // Typing sends real key events, so the edit box also emits textEdited(), which setText() would
    // not.
    ui.m_statusBarLineEdit->selectAll();
    QTest::keyClicks(ui.m_statusBarLineEdit, QStringLiteral("{GUESTS} in"));
    QCOMPARE(ui.m_previewStatusBarLineEdit->text(), QStringLiteral("2 in"));
    QVERIFY(dialog->isModified());
    pressOk(*dialog);
    // Placeholders are matched without regard to case, so {GUESTS} previews as 2, but the template
    // is stored exactly as the user typed it.
    QCOMPARE(store()->statusBarText(), QStringLiteral("{GUESTS} in"));
}

void tst_PreferencesDlg::exportHoldsExactlyTheSavedKeys()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MNX_Preferences.mnp"));
    QString caption;
    // An empty path is what a cancelled file dialog gives. Returning it for any other mode or
    // proposed name means that a wrong request leaves no file, and the key comparison further down
    // fails.
    MNPreferencesDlgImpl::setFileDialogRunner(
            [&](bool save, const QString &title, const QString &proposal) {
                caption = title;
                // Proposed under its usual name.
                return save && proposal.endsWith(QStringLiteral("MNX_Preferences.mnp")) ? path
                                                                                         : QString();
            });
    auto dialog = makeDialog();
    dialog->form()->m_solverSecondsSpinBox->setValue(45); // shown, not yet confirmed
    dialog->form()->m_exportPrefsButton->click();
    QCOMPARE(caption, QStringLiteral("Export Preferences"));
    QVERIFY(m_messages.isEmpty());
    // The process's own store is untouched.
    QVERIFY(!store()->contains(QStringLiteral("solver/maxSeconds")));

    // Exactly what saving into a store writes, plus the version.
    QTemporaryDir scratch;
    QStringList expected;
    {
        // The expected keys come from the dialog's own saveSettings() and not from a list written
        // out here, so a new preference is covered without touching this test. The same dialog is
        // used for both, so they see the same controls.
        MNUserSettings fresh(scratch.filePath(QStringLiteral("fresh.ini")));
        fresh.clear();
        dialog->saveSettings(&fresh);
        expected = fresh.allKeys();
    }
    expected << QStringLiteral("MNX_Prefs/version");
    expected.sort();
    // Reads the file with plain QSettings, so the check does not lean on the reading code of
    // MNUserSettings. Both key lists are sorted because the order in which keys come back is not
    // what is being tested.
    QSettings file(path, QSettings::IniFormat);
    QStringList keys = file.allKeys();
    keys.sort();
    QCOMPARE(keys, expected);
    QCOMPARE(file.value(QStringLiteral("MNX_Prefs/version")).toString(), QStringLiteral("7.3.0"));
    QCOMPARE(file.value(QStringLiteral("solver/maxSeconds")).toInt(), 45);
}

void tst_PreferencesDlg::exportFailureIsReported()
{
    QTemporaryDir dir;
    // A folder of that name stands where the file would go.
    const QString path = dir.filePath(QStringLiteral("taken.mnp"));
    // A folder cannot be opened as a file for writing whatever the account's rights, so this
    // failure also happens when the tests run as the superuser, where permission bits would not
    // stop the write.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.mnp")));
    MNPreferencesDlgImpl::setFileDialogRunner([&](bool, const QString &, const QString &) {
        return path;
    });
    auto dialog = makeDialog();
    dialog->form()->m_exportPrefsButton->click();
    QCOMPARE(m_messages, QStringList { QStringLiteral("Unable to write to '%1'.").arg(path) });
}

void tst_PreferencesDlg::importFillsTheControlsAndLeavesTheFileAlone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.mnp"));
    {
        // The braces matter: QSettings writes its values out when it is destroyed, and the bytes
        // read below must be those of the finished file.
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("MNX_Prefs/version"), QStringLiteral("7.1.2"));
        file.setValue(QStringLiteral("solver/maxSeconds"), 120);
        file.setValue(QStringLiteral("misc/status_bar_text"), QStringLiteral("{seats} seats"));
        file.setValue(QStringLiteral("titles/Dr}Prof"), QStringList { "Male", "Adult", "1", "0" });
        file.setValue(QStringLiteral("backup/dir"), dir.filePath(QStringLiteral("missing")));
    }
    // Takes the exact bytes before the import. If the file cannot be opened the result is empty,
    // which the comparison at the end would then catch.
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    MNPreferencesDlgImpl::setFileDialogRunner([&](bool save, const QString &, const QString &) {
        return save ? QString() : path;
    });
    const QString ownBackups = dir.filePath(QStringLiteral("own backups"));
    QVERIFY(QDir().mkpath(ownBackups));
    store()->setBackupDir(ownBackups);
    auto dialog = makeDialog();
    dialog->form()->m_importPrefsButton->click();
    // One notice about importing, one question about this file and one refusal of its backup
    // folder. The hook answers 0 to each, which carries the import on. The five values in the
    // question include the version entry itself.
    QCOMPARE(m_messages.size(), 3);
    QVERIFY(m_messages.at(0).startsWith(QStringLiteral("Importing 'Preferences' from a .mnp file")));
    QCOMPARE(m_messages.at(1),
             QStringLiteral("'%1' appears to be a 'Preferences' file exported from Mensaro 7.1.2. "
                            "It has 5 values. Do you wish to import it?")
                     .arg(path));
    // A folder that is not there is not taken: backups sent there would be lost.
    QCOMPARE(m_messages.at(2),
             QStringLiteral("'Backups>In folder' is not imported: the folder '%1' does not exist "
                            "here. Backups stay in '%2'.")
                     .arg(dir.filePath(QStringLiteral("missing")), ownBackups));
    MNPreferencesForm &ui = *dialog->form();
    QCOMPARE(ui.m_solverSecondsSpinBox->value(), 120);
    QCOMPARE(ui.m_statusBarLineEdit->text(), QStringLiteral("{seats} seats"));
    QCOMPARE(ui.m_titlesTable->rowCount(), 1);
    QCOMPARE(cellText(ui.m_titlesTable, 0, 0), QStringLiteral("Dr/Prof"));
    QCOMPARE(ui.m_backupFolderLineEdit->text(), ownBackups);
    QVERIFY(ui.m_backupFolderWarningLabel->isHidden());
    QVERIFY(dialog->isModified());
    // Nothing is stored until OK, and the file is exactly as it was.
    QVERIFY(!store()->contains(QStringLiteral("solver/maxSeconds")));
    // Destroys the dialog before the file is read again, so that a write made while it closes
    // would be noticed too.
    dialog.reset();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);

    // Cancel at the question changes nothing.
    m_messages.clear();
    // The answer 1 is given to the first notice, so the import ends there with a single message,
    // and the seconds box keeps its default of 600 instead of the file's 120.
    m_answer = 1;
    auto untouched = makeDialog();
    untouched->form()->m_importPrefsButton->click();
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(untouched->form()->m_solverSecondsSpinBox->value(), 600);
}

void tst_PreferencesDlg::importRefusesWhatIsNotAFile_data()
{
    QTest::addColumn<bool>("fifo");
    QTest::newRow("link to an endless device") << false;
    QTest::newRow("pipe") << true;
}

void tst_PreferencesDlg::importRefusesWhatIsNotAFile()
{
    QFETCH(bool, fifo);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.mnp"));
    // Neither path may be opened to find out what it is: reading /dev/zero never reaches an end,
    // and opening a pipe for reading waits until someone writes to it. The dialog has to look at
    // the type first, and through the link, or this test would hang and not fail.
    if (fifo)
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    MNPreferencesDlgImpl::setFileDialogRunner([&](bool save, const QString &, const QString &) {
        return save ? QString() : path;
    });
    auto dialog = makeDialog();
    dialog->form()->m_importPrefsButton->click();
    // The notice comes first and the refusal second. The question about importing is not reached,
    // because nothing could be read from the path.
    QCOMPARE(m_messages.size(), 2);
    QCOMPARE(m_messages.at(1), QStringLiteral("Unable to read '%1': it is not a file.").arg(path));
    QVERIFY(!dialog->isModified());
    QCOMPARE(dialog->form()->m_solverSecondsSpinBox->value(), 600);
}

// A list nested 200,000 deep would exhaust the reader's stack: refused with
// the reason before the store reads it, and nothing is imported.
void tst_PreferencesDlg::importRefusesDeeplyNestedValues()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deep.mnp"));
    {
        QFile file(path);
        // The file also holds an ordinary maxSeconds of 120. If the import took the readable part
        // and skipped the rest, the seconds box would show 120 and not the 600 expected below. The
        // doubled backslashes put the escapes themselves into the file, for the store to decode.
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A stored list (type 9, not null) of one element, again and again,
        // written with the store's escapes.
        file.write("[MNX_Prefs]\nversion=7.1.2\n[solver]\nmaxSeconds=120\n[x]\ny=@Variant("
                   + QByteArray("\\0\\0\\0\\t\\0\\0\\0\\0\\x1").repeated(200000)
                   + "\\0\\0\\0\\x2\\0\\0\\0\\0\\x1)\n");
    }
    MNPreferencesDlgImpl::setFileDialogRunner([&](bool save, const QString &, const QString &) {
        return save ? QString() : path;
    });
    auto dialog = makeDialog();
    dialog->form()->m_importPrefsButton->click();
    QCOMPARE(m_messages.size(), 2);
    QCOMPARE(m_messages.at(1), QStringLiteral("Unable to read '%1': its values hold lists nested "
                                              "more deeply than any preferences file does.")
                                       .arg(path));
    QVERIFY(!dialog->isModified());
    QCOMPARE(dialog->form()->m_solverSecondsSpinBox->value(), 600);
    // Opened as a store all the same (by any other path), it is read as empty.
    MNUserSettings store(path, MNUserSettings::ReadOnly);
    // Not even the plain keys come through, version and maxSeconds included: a file refused for
    // its nesting gives nothing at all.
    QVERIFY(store.allKeys().isEmpty());
}

void tst_PreferencesDlg::importTakesOnlyABackupFolderThisAccountCanWrite_data()
{
    QTest::addColumn<QString>("folder");
    // "missing": another account's folder; "read-only": a folder no account
    // writes, the superuser included.
    QTest::newRow("another account's folder") << "missing";
    QTest::newRow("a folder this account cannot write") << "read-only";
    QTest::newRow("a folder this account can write") << "writable";
}

// Preferences exported on one account and imported on another: a backup
// folder that is not there or cannot be written is not taken, and the
// message says which folder the backups stay in.
void tst_PreferencesDlg::importTakesOnlyABackupFolderThisAccountCanWrite()
{
    QFETCH(QString, folder);
    QTemporaryDir dir;
    // This path is never created, so it stands for a folder that exists on the exporting machine
    // and not on this one.
    QString named = dir.filePath(QStringLiteral("otheruser/Documents/Mensaro/backups"));
    if (folder == QLatin1String("read-only")) {
        // Present on Linux, but nothing can be created in it even by the superuser. An ordinary
        // folder with its write permission taken away would not refuse that account.
        named = QStringLiteral("/proc/self");
    } else if (folder == QLatin1String("writable")) {
        named = dir.filePath(folder);
        QVERIFY(QDir().mkpath(named));
    }
    const QString path = dir.filePath(QStringLiteral("shared.mnp"));
    {
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("MNX_Prefs/version"), QStringLiteral("7.1.2"));
        file.setValue(QStringLiteral("solver/maxSeconds"), 120);
        file.setValue(QStringLiteral("backup/dir"), named);
    }
    const QString own = dir.filePath(QStringLiteral("mine"));
    QVERIFY(QDir().mkpath(own));
    // Gives the dialog a known folder to fall back on, which the refusal message has to name and
    // OK has to store again.
    store()->setBackupDir(own);
    MNPreferencesDlgImpl::setFileDialogRunner([&](bool save, const QString &, const QString &) {
        return save ? QString() : path;
    });
    auto dialog = makeDialog();
    dialog->form()->m_importPrefsButton->click();
    MNPreferencesForm &ui = *dialog->form();
    // The rest of the file is imported either way.
    QCOMPARE(ui.m_solverSecondsSpinBox->value(), 120);
    QVERIFY(dialog->isModified());
    // An accepted folder adds no message, so the count stops at the notice and the question. A
    // refused one adds a third that gives the reason.
    if (folder == QLatin1String("writable")) {
        QCOMPARE(m_messages.size(), 2);
        QCOMPARE(ui.m_backupFolderLineEdit->text(), named);
    } else {
        const QString why = folder == QLatin1String("missing") ? QStringLiteral("does not exist")
                                                                : QStringLiteral("cannot be written");
        QCOMPARE(m_messages.size(), 3);
        QCOMPARE(m_messages.at(2), QStringLiteral("'Backups>In folder' is not imported: the "
                                                  "folder '%1' %2 here. Backups stay in '%3'.")
                                           .arg(named, why, own));
        QCOMPARE(ui.m_backupFolderLineEdit->text(), own);
        QVERIFY(ui.m_backupFolderWarningLabel->isHidden());
    }
    pressOk(*dialog);
    // Checks the store as well as the edit box: a refused folder must not slip in when the dialog
    // is confirmed.
    QCOMPARE(store()->backupDir(), folder == QLatin1String("writable") ? named : own);
}

void tst_PreferencesDlg::importAsksBeforeASystemBackupFolder_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("imported");
    // Here 0 keeps the current folder, whereas in the two boxes before it 0 means going on. The
    // answer that changes nothing is thus the one that leaves a system folder out.
    QTest::newRow("keep the current folder") << 0 << false;
    QTest::newRow("import it") << 1 << true;
}

void tst_PreferencesDlg::importAsksBeforeASystemBackupFolder()
{
    QFETCH(int, answer);
    QFETCH(bool, imported);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.mnp"));
    {
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("MNX_Prefs/version"), QStringLiteral("7.1.2"));
        file.setValue(QStringLiteral("solver/maxSeconds"), 120);
        file.setValue(QStringLiteral("backup/dir"), QStringLiteral("/etc"));
    }
    store()->setBackupDir(dir.path());
    MNPreferencesDlgImpl::setFileDialogRunner([&](bool save, const QString &, const QString &) {
        return save ? QString() : path;
    });
    auto dialog = makeDialog();
    // Continue, import the file, then the folder question.
    int asked = 0;
    // Replaces the hook from init(), so it has to record the texts itself. A single m_answer would
    // not do, since the boxes need different answers: calls 1 and 2 get 0 to reach the folder
    // question, and call 3 gets the row's answer.
    setMessageBoxTestHook([&](const MNMessageBoxRequest &request) {
        m_messages << request.text;
        return ++asked == 3 ? answer : 0;
    });
    dialog->form()->m_importPrefsButton->click();
    QCOMPARE(m_messages.size(), 3);
    QCOMPARE(m_messages.at(2),
             QStringLiteral("'Backups>In folder' in this file is '/etc', a system folder. Backups "
                            "written there could harm the computer or fail. Do you wish to import "
                            "this folder? Otherwise the current folder is kept."));
    MNPreferencesForm &ui = *dialog->form();
    QCOMPARE(ui.m_backupFolderLineEdit->text(), imported ? QStringLiteral("/etc") : dir.path());
    // The rest of the file is imported either way.
    QCOMPARE(ui.m_solverSecondsSpinBox->value(), 120);
}

void tst_PreferencesDlg::settingsLocation_data()
{
    QTest::addColumn<bool>("moves");
    QTest::newRow("moved") << true;
    QTest::newRow("cannot write") << false;
}

void tst_PreferencesDlg::settingsLocation()
{
    QFETCH(bool, moves);
    QList<bool> requests;
    // Takes the place of the real move, so no settings file is touched. It notes which location
    // was asked for, true for the portable file, and on failure fills in the path that the message
    // then names.
    setSettingsLocationHandler([&](bool portable, QString *failedPath) {
        requests << portable;
        if (!moves)
            *failedPath = QStringLiteral("/nowhere/mensaro.ini");
        return moves;
    });
    // The test store is an ini file: the dialog shows it as such.
    auto dialog = makeDialog();
    QComboBox *combo = dialog->form()->m_prefsLocationComboBox;
    QCOMPARE(combo->currentIndex(), 1);
    QVERIFY(combo->itemText(0).contains(QStringLiteral(".conf")));
    QCOMPARE(combo->itemText(1), QStringLiteral("a portable .ini file"));
    QVERIFY(requests.isEmpty());

    // Choosing a location calls the handler at once, without waiting for OK. If the move is
    // refused the box jumps back to item 1, so it keeps showing where the settings really are.
    combo->setCurrentIndex(0);
    QCOMPARE(requests, QList<bool> { false });
    QCOMPARE(combo->currentIndex(), moves ? 0 : 1);
    // In the refused case the box is already back on item 1, so this changes nothing and sends no
    // signal; that is why the handler still has a single request.
    combo->setCurrentIndex(1);
    if (moves) {
        QCOMPARE(requests, (QList<bool> { false, true }));
        QVERIFY(m_messages.isEmpty());
    } else {
        // Refused at once, so nothing more was asked for.
        QCOMPARE(requests, QList<bool> { false });
        QCOMPARE(m_messages,
                 QStringList { "Cannot write to '/nowhere/mensaro.ini'.\nThe preferences stay in '"
                               + iniFilePath() + "'." });
        // And the portable file that cannot be written is named as such.
        m_messages.clear();
        auto fromNative = makeDialog();
        QComboBox *second = fromNative->form()->m_prefsLocationComboBox;
        // Puts the box on the native location without asking the handler, which would refuse and
        // undo it. With signals on again, choosing item 1 is then a real request for the portable
        // file, and its refusal returns the box to item 0.
        second->blockSignals(true);
        second->setCurrentIndex(0);
        second->blockSignals(false);
        second->setCurrentIndex(1);
        QCOMPARE(second->currentIndex(), 0);
        QVERIFY(m_messages.contains(
                "Cannot write to '/nowhere/mensaro.ini'.\nSet the file and folder have write "
                "permission or move the executable to a folder with write permission."));
    }
    // The location acts at once and is no change for OK to store.
    QVERIFY(!dialog->isModified());
}

void tst_PreferencesDlg::helpTopicPerTab_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("anchor");
    // The position in this list is the tab's index, so it has to follow the order of the tabs.
    // Adding or moving a tab means changing the list and the count of 11 in the test.
    const QStringList anchors = { "GENERAL", "AUTOASSIGN", "PROXIMITIES", "NAMES",
                                  "TITLES",  "SUFFIXES",   "STATUSBAR",   "TERMS",
                                  "BACKUPS", "WARNINGS",   "TRANSFER" };
    for (int i = 0; i < anchors.size(); ++i)
        QTest::newRow(qPrintable(anchors.at(i))) << i << anchors.at(i);
}

void tst_PreferencesDlg::helpTopicPerTab()
{
    QFETCH(int, tab);
    QFETCH(QString, anchor);
    auto dialog = makeDialog();
    dialog->setCurrentTab(tab);
    QCOMPARE(dialog->form()->m_tabWidget->count(), 11);
    dialog->help();
    // The help shell created in init() records the topics asked for. Comparing the whole list
    // checks the page and anchor, and also that help() opened one topic and no more.
    m_helpTopics = m_helpShell->topics;
    QCOMPARE(m_helpTopics, QStringList { QStringLiteral("Preferences_window.htm#") + anchor });
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the generated
// moc code has to be included here, after the class it refers to.
MN_TEST_MAIN(tst_PreferencesDlg)
#include "tst_preferencesdlg.moc"
