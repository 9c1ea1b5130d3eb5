// The text prompt and the single list chooser: the empty-text rule, the
// length limit, what is hidden, the icon, and how a choice is made.
#include "mndialog.h"
#include "mngetlistselectiondlgimpl.h"
#include "mngetstringdlgimpl.h"
#include "mntestsupport.h"
#include "mntestmain.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <QtTest>

// The tests reach the dialogs' widgets by object name, such as "m_stringEdit" or "m_listWidget",
// so renaming one in a form breaks them. Most results are read after a dialog has closed, while
// its object still exists.
class tst_GetStringDlg : public QObject
{
    Q_OBJECT
private slots:
    void okFollowsEmptyRule_data();
    void okFollowsEmptyRule();
    void lengthLimitCutsInitialText();
    void notesAndHelpHiddenWhenEmpty();
    void iconFromParentOrForm();
    void textAsTyped();

    void chooserSelectsFirst();
    void chooserEmptyListYieldsEmptyText();
    void chooserDoubleClickAccepts();
    void chooserRestoresGeometry();

private:
    // One for the whole run, as QtTest calls the test functions on a single object. Settings that
    // a dialog writes in one function are still there in the next.
    MNTestSettings m_settings;
};

namespace {

// Gives null if the dialog has no such box or button. The callers use the result unchecked, so a
// Help button has to exist even where it is expected to be hidden.
QPushButton *button(QDialog &dialog, QDialogButtonBox::StandardButton which)
{
    auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"));
    return box ? box->button(which) : nullptr;
}

} // namespace

// okAtStart is the state before any typing: OK is refused only if the text is empty and empty text
// is not allowed.
void tst_GetStringDlg::okFollowsEmptyRule_data()
{
    QTest::addColumn<bool>("allowEmpty");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<bool>("okAtStart");
    QTest::newRow("empty refused, empty text") << false << QString() << false;
    QTest::newRow("empty refused, initial text") << false << QStringLiteral("Smith") << true;
    QTest::newRow("empty allowed") << true << QString() << true;
}

void tst_GetStringDlg::okFollowsEmptyRule()
{
    QFETCH(bool, allowEmpty);
    QFETCH(QString, initial);
    QFETCH(bool, okAtStart);
    MNGetStringDlgImpl dialog(nullptr, QStringLiteral("Name"), QStringLiteral("Name:"), initial,
                              QString(), allowEmpty, -1, QString(), QPixmap(), true);
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("m_stringEdit"));
    QPushButton *ok = button(dialog, QDialogButtonBox::Ok);
    QCOMPARE(ok->isEnabled(), okAtStart);

    // From here on the initial text no longer matters and allowEmpty alone decides.
    edit->clear();
    QCOMPARE(ok->isEnabled(), allowEmpty);
    // One key makes the text valid, Backspace makes it empty again. OK has to follow typing just
    // as it followed the clear() above.
    QTest::keyClick(edit, Qt::Key_A);
    QVERIFY(ok->isEnabled());
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(ok->isEnabled(), allowEmpty);
    // Only this row can go on to accept: click() does nothing on a disabled button.
    if (allowEmpty) {
        ok->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.text(), QString());
    }
}

// The limit of 30 holds for the text handed in too, not just for typing: 40 letters come out as
// the first 30.
void tst_GetStringDlg::lengthLimitCutsInitialText()
{
    const QString forty(40, QLatin1Char('x'));
    MNGetStringDlgImpl dialog(nullptr, QStringLiteral("New selection value"),
                              QStringLiteral("Value:"), forty, QString(), true, 30);
    QCOMPARE(dialog.text(), QString(30, QLatin1Char('x')));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("New selection value"));
}

void tst_GetStringDlg::notesAndHelpHiddenWhenEmpty()
{
    MNGetStringDlgImpl plain(nullptr, QStringLiteral("Name"), QStringLiteral("Name:"), QString());
    // isVisible() is false for any widget of a window not yet shown, so without this the checks
    // for hidden parts would prove nothing.
    plain.show();
    QVERIFY(!plain.findChild<QLabel *>(QStringLiteral("m_notesLabel"))->isVisible());
    QVERIFY(!button(plain, QDialogButtonBox::Help)->isVisible());

    MNGetStringDlgImpl full(nullptr, QStringLiteral("Name"), QStringLiteral("Name:"), QString(),
                            QStringLiteral("Use {first} and {last}."), false, -1,
                            QStringLiteral("Names.htm"));
    full.show();
    auto *notes = full.findChild<QLabel *>(QStringLiteral("m_notesLabel"));
    QVERIFY(notes->isVisible());
    QCOMPARE(notes->text(), QStringLiteral("Use {first} and {last}."));
    // The Help button is offered only once help can be shown.
    QCOMPARE(button(full, QDialogButtonBox::Help)->isVisible(), MNDialog::isHelpAvailable());
    QCOMPARE(full.helpPage(), QStringLiteral("Names.htm"));
    // The hidden notes take up no room, so the plain dialog is the lower one.
    QVERIFY(plain.height() < full.height());
}

// Three sources in rising rank: the form's own icon without a parent, the parent's icon, and a
// picture handed to the dialog, which wins even over a parent.
void tst_GetStringDlg::iconFromParentOrForm()
{
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QWidget parent;
    parent.setWindowIcon(QIcon(red));
    MNGetStringDlgImpl child(&parent, QStringLiteral("Name"), QStringLiteral("Name:"), QString());
    // QIcon has no comparison, so the icons are drawn at 16 pixels and the images compared.
    QCOMPARE(child.windowIcon().pixmap(16).toImage(), parent.windowIcon().pixmap(16).toImage());

    MNGetStringDlgImpl orphan(nullptr, QStringLiteral("Name"), QStringLiteral("Name:"), QString());
    QVERIFY(!orphan.windowIcon().isNull());
    // Not red, so the icon is not one left over from the dialog before.
    QVERIFY(orphan.windowIcon().pixmap(16).toImage() != red.toImage());

    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    MNGetStringDlgImpl given(&parent, QStringLiteral("Name"), QStringLiteral("Name:"), QString(),
                             QString(), false, -1, QString(), blue);
    QCOMPARE(given.windowIcon().pixmap(16).toImage(), blue.toImage());
}

// Blanks count as text: two of them are enough for OK, and text() keeps those at both ends. A
// caller that wants them gone has to trim the text itself.
void tst_GetStringDlg::textAsTyped()
{
    MNGetStringDlgImpl dialog(nullptr, QStringLiteral("Name"), QStringLiteral("Name:"), QString());
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("m_stringEdit"));
    QTest::keyClicks(edit, QStringLiteral("  "));
    QVERIFY(button(dialog, QDialogButtonBox::Ok)->isEnabled());
    QTest::keyClicks(edit, QStringLiteral("Ann "));
    QCOMPARE(dialog.text(), QStringLiteral("  Ann "));
}

// The list keeps the order it is given, so "Zeta" stays first and is the choice if the user does
// nothing.
void tst_GetStringDlg::chooserSelectsFirst()
{
    MNGetListSelectionDlgImpl dialog(
            nullptr, QStringLiteral("Select worksheet"),
            QStringLiteral("Select the Excel worksheet (tab)\nyou wish "
                           "to import from."),
            { QStringLiteral("Zeta"), QStringLiteral("Alpha"), QStringLiteral("Mid") });
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("m_listWidget"));
    QCOMPARE(list->item(0)->text(), QStringLiteral("Zeta"));
    QVERIFY(list->item(0)->isSelected());
    QCOMPARE(dialog.selectedText(), QStringLiteral("Zeta"));
    // Moves the choice to the third row, so the text read after OK cannot be the one selected at
    // the start.
    list->setCurrentRow(2);
    button(dialog, QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedText(), QStringLiteral("Mid"));
}

// OK works with an empty list too. The result is Accepted all the same, so a caller can tell that
// nothing was chosen only by the empty text.
void tst_GetStringDlg::chooserEmptyListYieldsEmptyText()
{
    MNGetListSelectionDlgImpl dialog(nullptr, QStringLiteral("Choose"), QString(), {});
    dialog.show();
    QVERIFY(!dialog.findChild<QLabel *>(QStringLiteral("m_label"))->isVisible());
    QVERIFY(!button(dialog, QDialogButtonBox::Help)->isVisible());
    QPushButton *ok = button(dialog, QDialogButtonBox::Ok);
    QVERIFY(ok->isEnabled());
    ok->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedText(), QString());
}

void tst_GetStringDlg::chooserDoubleClickAccepts()
{
    MNGetListSelectionDlgImpl dialog(nullptr, QStringLiteral("Choose"), QStringLiteral("Sheet:"),
                                     { QStringLiteral("One"), QStringLiteral("Two") });
    dialog.show();
    // The rows need their place on the screen before the mouse can aim at one.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("m_listWidget"));
    // The rectangle is relative to the viewport, which is why the clicks go there and not to the
    // list.
    const QRect second = list->visualItemRect(list->item(1));
    // Makes the second row the choice before the double click. The first row is selected at the
    // start, so "Two" at the end shows that the mouse chose it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    // Nothing here closes the dialog, so the double click must have done it.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedText(), QStringLiteral("Two"));
}

// The first dialog is neither accepted nor cancelled: its size has to be stored by the time it is
// destroyed at the end of the block. The second is not shown, so it must take the size over while
// it is built.
void tst_GetStringDlg::chooserRestoresGeometry()
{
    {
        MNGetListSelectionDlgImpl first(nullptr, QStringLiteral("Choose"), QString(),
                                        { QStringLiteral("One") });
        first.show();
        first.resize(420, 333);
    }
    MNGetListSelectionDlgImpl second(nullptr, QStringLiteral("Choose"), QString(),
                                     { QStringLiteral("One") });
    QCOMPARE(second.size(), QSize(420, 333));
}

MN_TEST_MAIN(tst_GetStringDlg)
#include "tst_getstringdlg.moc"
