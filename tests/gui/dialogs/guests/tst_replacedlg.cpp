// The find-and-replace dialog: its red input messages, the dry run and the
// applied result, case-insensitive whole-text matches, and inputs edited
// after the last preview checked again before anything is replaced.
#include "mndocument.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnmainwinimpl.h"
#include "mnplanbuilder.h"
#include "mnreplacedlgimpl.h"
#include "mnshellfixture.h"
#include "mntestmain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QMap>
#include <QtTest>

#include <memory>

// Qt Test calls init() before each test and cleanup() after it, so every test starts on a fresh
// shell and document. The tests fill the document through MNPlanBuilder, set the dialog's own
// widgets, and then either call updatePreview() or wait for its timer. After apply() or accept()
// they read the message label, the preview text and the guests. The dialogs are locals of the
// tests, so they are destroyed before cleanup() drops the shell they were given.
class tst_ReplaceDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensAskingForText();
    void previewAndApply();
    void wholeTextIgnoringCase();
    void editsAfterThePreviewAreChecked();
    void customTextFieldsOnly();
    void commandLeavesNoStepWhenCancelled();
    void longPreviewLineKeepsTheButtons();

private:
    bool commitEnabled(MNReplaceDlgImpl &dialog) const;

    std::unique_ptr<MNShellFixture> m_shell;
    // Borrowed from m_shell, so it is usable only between init() and cleanup().
    MNDocument *m_doc = nullptr;
};

void tst_ReplaceDlg::init()
{
    m_shell = std::make_unique<MNShellFixture>();
    m_doc = m_shell->document();
}

void tst_ReplaceDlg::cleanup()
{
    // Cleared before the shell goes, so the member never outlives the fixture it was taken from.
    m_doc = nullptr;
    m_shell.reset();
}

// A preview line wider than the window shows whole, and neither the window
// nor its buttons move under the pointer while it is shown.
void tst_ReplaceDlg::longPreviewLineKeepsTheButtons()
{
    MNPlanBuilder plan(*m_doc);
    // The message further down follows from these loops: 40 groups of 3 guests give 120 last
    // names, and with 40 group names and 12 table names that makes 172 replacements. The
    // expression 3 * i + j runs from 0 to 119, so no first name repeats.
    for (int i = 0; i < 40; ++i) {
        MNGroup *group = plan.group(QStringLiteral("Fishers %1").arg(i));
        for (int j = 0; j < 3; ++j)
            plan.guest(QStringLiteral("G%1").arg(3 * i + j), QStringLiteral("Fisher"))
                    .group(group)
                    .add();
    }
    for (int i = 0; i < 12; ++i)
        plan.table(QStringLiteral("Fisher table %1").arg(i)).add();
    MNReplaceDlgImpl dialog(m_shell->window(), m_doc);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The window and button positions are taken while the message is still short, to be compared
    // once the long one is shown. Buttons are keyed by their text, and their points are global, so
    // a move of the window would show as well.
    const QRect before = dialog.geometry();
    QMap<QString, QPoint> buttons;
    for (QAbstractButton *button : dialog.m_buttonBox->buttons())
        buttons.insert(button->text(), button->mapToGlobal(QPoint(0, 0)));

    for (QCheckBox *box : { dialog.m_guestLastNameCheckBox, dialog.m_groupNameCheckBox,
                            dialog.m_tableNameCheckBox })
        box->setChecked(true);
    QTest::keyClicks(dialog.m_replaceEdit, QStringLiteral("Fisher"));
    QTest::keyClicks(dialog.m_withEdit, QStringLiteral("Fish"));
    // Nothing here calls updatePreview(): the keys are typed as a user would, and the test waits
    // up to ten seconds for the dialog's own delayed preview to enable the buttons.
    QTRY_VERIFY_WITH_TIMEOUT(commitEnabled(dialog), 10000);
    QCOMPARE(dialog.m_messageLabel->text(),
             QString("<i>Click 'Apply' or 'OK' to make 172 replacements in 120 guests, 40 "
                     "groups, 12 tables:</i>"));
    // Lets pending layout work finish, so that the sizes read below are those of the new text.
    QApplication::processEvents();

    QLabel *line = dialog.m_messageLabel;
    // The height a wrapped label needs depends on the width it was given; its size hint serves
    // only when it has no such dependence.
    const int needed = line->hasHeightForWidth() ? line->heightForWidth(line->width())
                                                 : line->sizeHint().height();
    QVERIFY2(line->height() >= needed && line->width() >= line->minimumSizeHint().width(),
             qPrintable(QStringLiteral("%1x%2, needs height %3")
                                .arg(line->width())
                                .arg(line->height())
                                .arg(needed)));
    // Without wrapping, height alone proves nothing: the label must also be as wide as its one
    // line.
    if (!line->wordWrap())
        QVERIFY(line->width() >= line->sizeHint().width());
    QCOMPARE(dialog.geometry(), before);
    for (QAbstractButton *button : dialog.m_buttonBox->buttons())
        QCOMPARE(button->mapToGlobal(QPoint(0, 0)), buttons.value(button->text()));
}

// OK and Apply must be enabled or disabled together, so one answer stands for both. The assertion
// stops a debug build when they differ.
bool tst_ReplaceDlg::commitEnabled(MNReplaceDlgImpl &dialog) const
{
    const bool ok = dialog.m_buttonBox->button(QDialogButtonBox::Ok)->isEnabled();
    const bool apply = dialog.m_buttonBox->button(QDialogButtonBox::Apply)->isEnabled();
    Q_ASSERT(ok == apply);
    return ok;
}

void tst_ReplaceDlg::opensAskingForText()
{
    MNReplaceDlgImpl dialog(m_shell->window(), m_doc);
    QCOMPARE(dialog.m_messageLabel->text(),
             QString("<font color=\"red\"><i>Type text in 'Replace'.</i></font>"));
    QVERIFY(dialog.m_previewText->toPlainText().isEmpty());
    QVERIFY(!commitEnabled(dialog));
}

void tst_ReplaceDlg::previewAndApply()
{
    for (int i = 0; i < 12; ++i)
        MNPlanBuilder(*m_doc).guest(QStringLiteral("G%1").arg(i), "X").meal("Fish").add();
    MNReplaceDlgImpl dialog(m_shell->window(), m_doc);
    dialog.m_replaceEdit->setText("Fish");
    dialog.m_withEdit->setText("Salmon");
    dialog.m_guestMealCheckBox->setChecked(true);
    // Editing the inputs starts the delay; calling updatePreview() directly then spares the test
    // the wait.
    QVERIFY(dialog.previewTimer()->isActive());
    dialog.updatePreview();
    QCOMPARE(dialog.m_messageLabel->text(),
             QString("<i>Click 'Apply' or 'OK' to make 12 replacements in 12 guests:</i>"));
    QCOMPARE(dialog.m_previewText->toPlainText(),
             QString("Changes preview:\nguest meal : 'Fish' -> 'Salmon' [12]"));
    QVERIFY(commitEnabled(dialog));

    QVERIFY(dialog.apply());
    QCOMPARE(dialog.m_messageLabel->text(), QString("<i>12 replacements made in: 12 guests</i>"));
    QCOMPARE(dialog.m_previewText->toPlainText(),
             QString("Changes made:\nguest meal : 'Fish' -> 'Salmon' [12]"));
    // Checks the guests themselves, since the message and the list only report what was done.
    for (const MNGuest *guest : m_doc->guestList())
        QCOMPARE(guest->meal(), QString("Salmon"));
}

void tst_ReplaceDlg::wholeTextIgnoringCase()
{
    MNGuest *upper = MNPlanBuilder(*m_doc).guest("A", "SMITH").add();
    MNGuest *proper = MNPlanBuilder(*m_doc).guest("B", "Smith").add();
    MNGuest *longer = MNPlanBuilder(*m_doc).guest("C", "Smithson").add();
    MNReplaceDlgImpl dialog(m_shell->window(), m_doc);
    // Index 1 selects whole-text matching: "smith" is also part of "Smithson", which has to stay
    // as it is.
    dialog.m_replaceTypeComboBox->setCurrentIndex(1);
    dialog.m_caseSensitiveCheckBox->setChecked(false);
    dialog.m_replaceEdit->setText("smith");
    dialog.m_withEdit->setText("Smith");
    dialog.m_guestLastNameCheckBox->setChecked(true);
    // Accepts without a preview first, so accept() itself has to check the inputs and make the
    // change.
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(upper->lastName(), QString("Smith"));
    QCOMPARE(proper->lastName(), QString("Smith"));
    QCOMPARE(longer->lastName(), QString("Smithson"));
    // Two names match, but "Smith" already equals the new text, so only "SMITH" counts as a
    // replacement.
    QCOMPARE(dialog.m_messageLabel->text(), QString("<i>1 replacement made in: 1 guest</i>"));
}

void tst_ReplaceDlg::editsAfterThePreviewAreChecked()
{
    MNGuest *ann = MNPlanBuilder(*m_doc).guest("Ann", "Smith").notes("abc").add();
    MNReplaceDlgImpl dialog(m_shell->window(), m_doc);
    dialog.m_replaceEdit->setText("b");
    dialog.m_withEdit->setText("-");
    dialog.m_guestNotesCheckBox->setChecked(true);
    dialog.updatePreview();
    QVERIFY(commitEnabled(dialog));

    // Within the preview delay the Replace text is emptied: in part-text mode
    // that would put the With text between every letter.
    dialog.m_replaceEdit->clear();
    QVERIFY(dialog.previewTimer()->isActive());
    // The buttons were enabled for the old text "b", so apply() must check the current text,
    // refuse it, and stop the pending preview because it has just done that check.
    QVERIFY(!dialog.apply());
    QVERIFY(!dialog.previewTimer()->isActive());
    dialog.accept();
    // A refused accept() leaves the dialog without an accepted result, and the notes keep their
    // "b".
    QVERIFY(dialog.result() != QDialog::Accepted);
    QCOMPARE(ann->notes(), QString("abc"));
    QCOMPARE(dialog.m_messageLabel->text(),
             QString("<font color=\"red\"><i>Type text in 'Replace'.</i></font>"));
    QVERIFY(!commitEnabled(dialog));
}

void tst_ReplaceDlg::customTextFieldsOnly()
{
    // One number field and one tags field: only the tags field may be offered for replacing text.
    // The values given to Ann below follow the same order, so 7 belongs to Points and "golf" to
    // Hobbies.
    m_doc->setCustomFields(
            { MNCustomGuestField(MNGuestProperty::Number, "Points", {}, 0, QString(), 1.0, 0),
              MNCustomGuestField(MNGuestProperty::Tags, "Hobbies", {}, QString(), "Free time", 1.0,
                                 1) },
            {}, false);
    MNGuest *ann = MNPlanBuilder(*m_doc).guest("Ann", "Smith").customValues({ 7, "golf" }).add();
    MNReplaceDlgImpl dialog(m_shell->window(), m_doc);
    QList<QCheckBox *> custom;
    // The custom field's box is told from the others in the group by its empty object name. Giving
    // such boxes a name would make this search find none.
    for (QCheckBox *box : dialog.m_guestsGroupBox->findChildren<QCheckBox *>()) {
        if (box->objectName().isEmpty())
            custom << box;
    }
    QCOMPARE(custom.size(), 1);
    QCOMPARE(custom.first()->text(), QString("Hobbies"));
    QCOMPARE(custom.first()->toolTip(), QString("Free time"));
    custom.first()->setChecked(true);
    dialog.m_replaceEdit->setText("golf");
    dialog.m_withEdit->setText("tennis");
    dialog.updatePreview();
    QCOMPARE(dialog.m_previewText->toPlainText(),
             QString("Changes preview:\nguest Hobbies : 'golf' -> 'tennis' [1]"));
    dialog.accept();
    QCOMPARE(ann->customValue(m_doc->customField(1)).toString(), QString("tennis"));
}

void tst_ReplaceDlg::commandLeavesNoStepWhenCancelled()
{
    MNPlanBuilder(*m_doc).guest("Ann", "Smith").add();
    MNMainWinImpl *window = m_shell->window();
    auto *action = window->findChild<QAction *>("m_editReplaceTextAction");
    QVERIFY(action->isEnabled());
    const QString before = window->findChild<QAction *>("m_editUndoAction")->text();
    // trigger() does not return while the modal dialog is open, so the closing call is queued
    // beforehand and runs inside the dialog's event loop. The cast makes it do nothing if another
    // window is the active one.
    QTimer::singleShot(0, this, [] {
        if (auto *dialog = qobject_cast<MNReplaceDlgImpl *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    action->trigger();
    // The text of the Undo command stands for the undo history: it has to read the same as before
    // the command ran.
    QCOMPARE(window->findChild<QAction *>("m_editUndoAction")->text(), before);
}

MN_TEST_MAIN(tst_ReplaceDlg)
#include "tst_replacedlg.moc"
