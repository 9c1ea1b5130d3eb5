// The guest editing widget: gender, age and VIP following the title, the
// custom-field editors paired with their own fields, unset values staying
// unset, currency texts without exponents, and picture names kept whole.
#include "mndocument.h"
#include "mnfixedpoint.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnguestwidgetimpl.h"
#include "mnmainwinimpl.h"
#include "mnimagepreview.h"
#include "mnobject.h"
#include "mnshellfixture.h"
#include "mntitles.h"
#include "mnusersettings.h"
#include "mntestmain.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

namespace {

// Varies only the parts the tests care about; the empty string and the 1.0 are the same for each
// field. Callers number index from 0 in the order of the list they hand to setCustomFields.
MNCustomGuestField widgetField(int type, const QString &name, int index,
                               const QStringList &values = {}, const QVariant &defaultValue = {})
{
    return MNCustomGuestField(type, name, values, defaultValue, QString(), 1.0, index);
}

// Pairs each value with the document's field at the same position, so setCustomFields must have
// run first and the list must not be longer than the fields. An invalid QVariant stands for a
// value that was never set. The guest starts with gender 2 and age 0.
MNGuest *addWidgetGuest(MNDocument &doc, const QList<QVariant> &inListOrder)
{
    MNCustomValues values;
    for (int i = 0; i < inListOrder.size(); ++i)
        values.setValue(doc.customField(i), inListOrder.at(i));
    return doc.addGuest(newObjectId(), false, QStringLiteral("Ann X"), QString(),
                        QStringLiteral("Ann"), QStringLiteral("X"), QString(), QString(), 2, 0,
                        false, QString(), MNPixmap(), false, MNGuest::RsvpAccepted, QString(),
                        MNGuestContact(), values, nullptr, false);
}

// As the user picks an entry.
void choose(QComboBox *combo, int index)
{
    // setCurrentIndex alone does not emit activated, which Qt keeps for picks made by the user, so
    // the signal is sent by hand. It goes out even when index was already current.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

} // namespace

// Each test drives a MNGuestWidgetImpl directly through its child controls and then reads back
// what it would store: picture(), customFieldValues() or isModified(). The tests on custom fields
// first define the fields on the fixture's document, then add a guest holding values, and only
// then call setCustomFields on the widget, since each step needs the one before.
class tst_GuestWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void titleSetsGenderAgeVip();
    void userChoiceStopsFollowing();
    void editorsPairWithTheirFields();
    void untouchedEmptyValuesStayEmpty_data();
    void untouchedEmptyValuesStayEmpty();
    void currencyTextIsFixedPoint();
    void pictureNameKeptWhole();
    void defaultPictureFollowsGender();
    void browseStartsInAndRemembersTheImageFolder();

private:
    // Made anew for each test and each data row. The widgets are locals of the tests, so they are
    // gone before cleanup drops the shell.
    std::unique_ptr<MNShellFixture> m_shell;
};

void tst_GuestWidget::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    // The titles are set before a test builds its widget. "Dr" carries gender 2, age 0 and VIP,
    // "Master" gender 1 and age 1, and "Prof" the undefined gender 0 and no VIP.
    m_shell->settings()->setTitles({ MNTitle(QStringLiteral("Dr"), 2, 0, true, 0),
                                     MNTitle(QStringLiteral("Master"), 1, 1, false, 1),
                                     MNTitle(QStringLiteral("Prof"), 0, 0, false, 2) });
}

void tst_GuestWidget::cleanup()
{
    m_shell.reset();
}

void tst_GuestWidget::titleSetsGenderAgeVip()
{
    MNGuestWidgetImpl widget;
    // Case and full stops are ignored.
    widget.m_titleCombo->setEditText(QStringLiteral("dr."));
    QCOMPARE(widget.m_genderComboBox->currentIndex(), 2);
    QCOMPARE(widget.m_ageComboBox->currentIndex(), 0);
    QVERIFY(widget.m_vipCheckBox->isChecked());

    // An undefined gender leaves the gender alone; a title without VIP never
    // clears the box.
    widget.m_titleCombo->setEditText(QStringLiteral("Prof"));
    // "Prof" carries gender 0 and no VIP, so the 2 and the checked box are what "Dr" left behind.
    QCOMPARE(widget.m_genderComboBox->currentIndex(), 2);
    QVERIFY(widget.m_vipCheckBox->isChecked());
}

void tst_GuestWidget::userChoiceStopsFollowing()
{
    MNGuestWidgetImpl widget;
    // Goes through choose so that the widget sees a pick by the user and not a change made by
    // code.
    choose(widget.m_genderComboBox, 1);
    widget.m_titleCombo->setEditText(QStringLiteral("Dr"));
    // "Dr" would have set gender 2, so 1 shows that the user's pick held.
    QCOMPARE(widget.m_genderComboBox->currentIndex(), 1);
    // "Dr" left the age at 0, so the 1 checked next comes from this title: picking a gender stops
    // only the gender from following.
    widget.m_titleCombo->setEditText(QStringLiteral("Master"));
    // Age still follows.
    QCOMPARE(widget.m_ageComboBox->currentIndex(), 1);
    QCOMPARE(widget.m_genderComboBox->currentIndex(), 1);
}

// A field of no known type gets no editor and must not shift the later ones
// onto the wrong field.
void tst_GuestWidget::editorsPairWithTheirFields()
{
    MNDocument *doc = m_shell->document();
    doc->setCustomFields({ widgetField(MNGuestProperty::Text, QStringLiteral("Team"), 0),
                           widgetField(MNGuestProperty::Undefined, QStringLiteral("Odd"), 1),
                           widgetField(MNGuestProperty::Number, QStringLiteral("Table no"), 2) },
                         {}, false);
    MNGuest *guest = addWidgetGuest(*doc, { QStringLiteral("Blue"), QStringLiteral("?"), 7 });

    MNGuestWidgetImpl widget;
    widget.setCustomFields(doc, guest);
    const QList<MNCustomGuestField> fields = doc->customFields();
    // The middle field has no editor. Were the editors matched by position alone, the spin box
    // would be taken for field 1 and the 7 would go astray.
    QVERIFY(!widget.customFieldEditor(fields.at(1)));
    auto *number = qobject_cast<QSpinBox *>(widget.customFieldEditor(fields.at(2)));
    QVERIFY(number);
    QCOMPARE(number->value(), 7);
    number->setValue(9);
    const MNCustomValues values = widget.customFieldValues(doc);
    QCOMPARE(values.value(fields.at(0)).toString(), QStringLiteral("Blue"));
    QCOMPARE(values.value(fields.at(2)).toInt(), 9);
    // A field without an editor gives no value, so an edit keeps what it held.
    QVERIFY(!values.contains(fields.at(1)));
    // Everything but the custom values is handed back as the guest has it. The values lack field
    // 1, so its "?" can only survive if editGuest leaves fields it is not given alone.
    doc->editGuest(guest, false, guest->displayName(), QString(), guest->firstName(),
                   guest->lastName(), QString(), QString(), guest->gender(), guest->age(), false,
                   QString(), MNPixmap(), false, guest->rsvp(), QString(), MNGuestContact(),
                   values);
    QCOMPARE(guest->customValue(fields.at(1)).toString(), QStringLiteral("?"));
    QCOMPARE(guest->customValue(fields.at(2)).toInt(), 9);
    // The texts are keyed by field name and follow the editor, hence "9" and not the 7 the guest
    // started with.
    QCOMPARE(widget.customFieldTexts(doc).value(QStringLiteral("Table no")), QStringLiteral("9"));
}

// One row for each type whose editor always shows something, so that an unset value could be
// mistaken for a first entry, a zero or an unchecked box.
void tst_GuestWidget::untouchedEmptyValuesStayEmpty_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("selection") << int(MNGuestProperty::Selection);
    QTest::newRow("number") << int(MNGuestProperty::Number);
    QTest::newRow("currency") << int(MNGuestProperty::Currency);
    QTest::newRow("yes/no") << int(MNGuestProperty::YesNo);
}

void tst_GuestWidget::untouchedEmptyValuesStayEmpty()
{
    QFETCH(int, type);
    MNDocument *doc = m_shell->document();
    doc->setCustomFields({ widgetField(type, QStringLiteral("F"), 0,
                                       { QStringLiteral("a"), QStringLiteral("b") }) },
                         {}, false);
    MNGuest *guest = addWidgetGuest(*doc, { QVariant() });

    MNGuestWidgetImpl widget;
    widget.setCustomFields(doc, guest);
    const MNCustomGuestField &field = doc->customField(0);
    MNCustomValues values = widget.customFieldValues(doc);
    // The field is present but its value is invalid. That differs from a field without an editor,
    // which is left out altogether.
    QCOMPARE(values.size(), 1);
    QVERIFY(values.contains(field));
    QVERIFY(!values.value(field).isValid());

    // Once the user sets a value it is stored.
    QWidget *editor = widget.customFieldEditor(field);
    // One branch runs per row, picked by the editor's class. The combo needs choose for its
    // activated signal; the other setters emit their own change signals.
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        choose(combo, 1);
    else if (auto *spin = qobject_cast<QSpinBox *>(editor))
        spin->setValue(4);
    else if (auto *money = qobject_cast<QDoubleSpinBox *>(editor))
        money->setValue(4);
    else if (auto *box = qobject_cast<QCheckBox *>(editor))
        box->setChecked(true);
    values = widget.customFieldValues(doc);
    QVERIFY(values.value(doc->customField(0)).isValid());
    QVERIFY(widget.isModified());
}

void tst_GuestWidget::currencyTextIsFixedPoint()
{
    MNDocument *doc = m_shell->document();
    doc->setCustomFields({ widgetField(MNGuestProperty::Currency, QStringLiteral("Gift"), 0) }, {},
                         false);
    // The amount is large enough to show an exponent: with six significant digits, the default of
    // QString::number, it would read 1e+06.
    MNGuest *guest = addWidgetGuest(*doc, { MNFixedPoint::fromDouble(1000000.5).toVariant() });
    MNGuestWidgetImpl widget;
    widget.setCustomFields(doc, guest);
    QCOMPARE(widget.customFieldTexts(doc).value(QStringLiteral("Gift")),
             QStringLiteral("1000000.50"));
    // The stored value must come back equal and in the same variant form, so opening the editor
    // does not alter an amount.
    QCOMPARE(widget.customFieldValues(doc).value(doc->customField(0)),
             MNFixedPoint::fromDouble(1000000.5).toVariant());
}

// Names longer than the combo shows are shortened for display only.
void tst_GuestWidget::pictureNameKeptWhole()
{
    QPixmap pixels(20, 20);
    pixels.fill(Qt::red);
    const QString name = QStringLiteral("a_very_long_picture_name_26");
    MNGuestWidgetImpl widget;
    // One choice gives two entries, as index 0 is there besides the pictures. The 27 characters of
    // the name are cut to 15, which shows "a_very_long_pic...".
    widget.setPictureChoices({ MNPixmap(pixels, name, QString()) });
    QCOMPARE(widget.m_guestImageComboBox->count(), 2);
    QCOMPARE(widget.m_guestImageComboBox->itemText(1), name.left(15) + QStringLiteral("..."));
    // Here the plain index change is enough to take the picture; no activated signal is sent. The
    // full name must come from the picture, not from the entry's text.
    widget.m_guestImageComboBox->setCurrentIndex(1);
    QCOMPARE(widget.picture().name(), name);
    QVERIFY(widget.isModified());
}

void tst_GuestWidget::defaultPictureFollowsGender()
{
    MNGuestWidgetImpl widget;
    QVERIFY(widget.isDefaultPicture());
    choose(widget.m_genderComboBox, 2);
    // The label shows the default picture for the new gender, while picture() stays null: a
    // default is displayed but not handed out as the guest's own.
    QVERIFY(pixmapsMatch(MNPixmap(widget.m_guestImageLabel->pixmap(), QString(), QString()),
                         MNGuest::defaultPicture(2, 0), false));
    QVERIFY(widget.picture().isNull());
}

// Browse starts where pictures were last taken from and remembers the folder
// of the one taken, as the floor plan's image dialog does.
void tst_GuestWidget::browseStartsInAndRemembersTheImageFolder()
{
    QTemporaryDir start;
    QTemporaryDir pictures;
    const QString file = pictures.filePath(QStringLiteral("ann.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(file));
    MNMainWinImpl *window = m_shell->window();
    window->setImageFolder(start.path());
    MNGuestWidgetImpl widget;
    widget.show();
    QStringList shownFolders;
    const auto browse = [&] {
        // Queued before the click, because the click blocks in the dialog's own event loop and the
        // timer fires inside it. The captured locals outlive the call for the same reason.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Noted before selectFile, which may move the dialog to another folder. Canonical
            // paths are compared because a temporary folder can be reached through a symbolic
            // link.
            shownFolders << QFileInfo(dialog->directory().absolutePath()).canonicalFilePath();
            dialog->selectFile(file);
            // accept is protected in QFileDialog but public in QDialog; the call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog *>(dialog)->accept();
        });
        widget.m_guestImageBrowseButton->click();
    };
    browse();
    // The picture is named after the file without its suffix: ann.png gives "ann".
    QCOMPARE(widget.picture().name(), QStringLiteral("ann"));
    QVERIFY(widget.isModified());
    QCOMPARE(QFileInfo(window->getImageFolder()).canonicalFilePath(),
             QFileInfo(pictures.path()).canonicalFilePath());
    // The second round must open in the folder the first picture came from, not in the one set at
    // the start.
    browse();
    QCOMPARE(shownFolders, (QStringList { QFileInfo(start.path()).canonicalFilePath(),
                                          QFileInfo(pictures.path()).canonicalFilePath() }));
}

MN_TEST_MAIN(tst_GuestWidget)
#include "tst_guestwidget.moc"
