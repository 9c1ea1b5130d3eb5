// The list editor dialog and the one-line text list edit: how lines become
// items, paste and clear, and the round trip between the two.
#include "mnaddlistdlgimpl.h"
#include "mntestsupport.h"
#include "mntextlistedit.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

QPlainTextEdit *textEdit(QWidget &dialog)
{
    return dialog.findChild<QPlainTextEdit *>(QStringLiteral("m_textEdit"));
}

// Runs act on the list dialog once it is shown modally.
void onListDialog(QObject *context, std::function<void(MNAddListDlgImpl *)> act)
{
    // The tool button's click opens the dialog modally and does not return until it closes. The
    // timer therefore has to be set before the click, and fires inside the dialog's own event
    // loop. act must accept or reject the dialog, or the click never returns.
    QTimer::singleShot(0, context, [act] {
        auto *dialog = qobject_cast<MNAddListDlgImpl *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        act(dialog);
    });
}

} // namespace

class tst_AddListDlg : public QObject
{
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void itemsShownOneALine();
    void clearAndPaste();
    void textListRoundTrip();
    void textListCancelKeepsText();
    void textListReadOnly();
    void dialogRestoresGeometry();

private:
    // One settings object serves the whole run, unlike a fixture rebuilt in init(), so what one
    // test stores is still there for the next.
    MNTestSettings m_settings;
};

void tst_AddListDlg::lines_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("lines");
    // Commas separate items just as line ends do, and empty pieces are dropped: the two line ends
    // after b add nothing.
    QTest::newRow("comma and blank line") << "a,b\n\n" << QStringList { "a", "b" };
    // Only truly empty lines are dropped. A line of blanks counts as an item, and nothing is
    // trimmed.
    QTest::newRow("spaces kept") << "  \n x \nx" << QStringList { "  ", " x ", "x" };
    QTest::newRow("duplicates kept") << "Mr\nMr" << QStringList { "Mr", "Mr" };
    QTest::newRow("nothing") << "" << QStringList();
}

void tst_AddListDlg::lines()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, lines);
    MNAddListDlgImpl dialog(nullptr, QStringLiteral("List one item per line."), {});
    textEdit(dialog)->setPlainText(typed);
    // lines() reads the current text, so the dialog need not be shown or accepted first.
    QCOMPARE(dialog.lines(), lines);
}

void tst_AddListDlg::itemsShownOneALine()
{
    MNAddListDlgImpl dialog(nullptr, QStringLiteral("Add a list of titles. One title per line."),
                            { "Mr", "Dr" });
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add List"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("m_label"))->text(),
             QStringLiteral("Add a list of titles. One title per line."));
    QCOMPARE(textEdit(dialog)->toPlainText(), QStringLiteral("Mr\nDr"));
    // The cursor starts before the first item, which decides where pasted text goes.
    QCOMPARE(textEdit(dialog)->textCursor().position(), 0);
    QCOMPARE(dialog.lines(), QStringList({ "Mr", "Dr" }));
}

void tst_AddListDlg::clearAndPaste()
{
    MNAddListDlgImpl dialog(nullptr, QStringLiteral("List one item per line."), { "Mr", "Dr" });
    auto *paste = dialog.findChild<QPushButton *>(QStringLiteral("m_pasteButton"));
    auto *clear = dialog.findChild<QPushButton *>(QStringLiteral("m_clearButton"));

    // Pasting from an empty clipboard must leave the existing items alone.
    QApplication::clipboard()->clear();
    paste->click();
    QCOMPARE(textEdit(dialog)->toPlainText(), QStringLiteral("Mr\nDr"));

    QApplication::clipboard()->setText(QStringLiteral("Rev\nProf\nSir\n"));
    paste->click();
    // The text goes in at the cursor, ahead of the old items. Its final line end keeps Sir and Mr
    // on separate lines.
    QCOMPARE(dialog.lines(), QStringList({ "Rev", "Prof", "Sir", "Mr", "Dr" }));

    clear->click();
    QCOMPARE(dialog.lines(), QStringList());
}

void tst_AddListDlg::textListRoundTrip()
{
    MNTextListEdit edit(nullptr, QStringLiteral("a, b,,c"));
    QSignalSpy edited(&edit, &MNTextListEdit::textEdited);
    QStringList shown;
    onListDialog(this, [&shown](MNAddListDlgImpl *dialog) {
        shown = textEdit(*dialog)->toPlainText().split(QLatin1Char('\n'));
        dialog->accept();
    });
    edit.findChild<QToolButton *>()->click();
    // The text is split at commas on the way into the dialog: the empty piece between b and c is
    // lost, while the blank before b stays.
    QCOMPARE(shown, QStringList({ "a", " b", "c" }));
    QCOMPARE(edit.text(), QStringLiteral("a, b,c"));
    // Accepting reports one edit carrying the rejoined text, which has one comma fewer than before
    // although nothing was typed.
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).toString(), QStringLiteral("a, b,c"));

    // Setting the text by program is no edit.
    edit.setText(QStringLiteral("x"));
    QCOMPARE(edited.count(), 1);
}

void tst_AddListDlg::textListCancelKeepsText()
{
    MNTextListEdit edit(nullptr, QStringLiteral("a,b"));
    QSignalSpy edited(&edit, &MNTextListEdit::textEdited);
    onListDialog(this, [](MNAddListDlgImpl *dialog) {
        textEdit(*dialog)->setPlainText(QStringLiteral("changed"));
        dialog->reject();
    });
    edit.findChild<QToolButton *>()->click();
    QCOMPARE(edit.text(), QStringLiteral("a,b"));
    // Rejecting throws away the dialog's changes and emits no signal.
    QCOMPARE(edited.count(), 0);
}

void tst_AddListDlg::textListReadOnly()
{
    MNTextListEdit edit(nullptr, QStringLiteral("a,b"));
    // isVisible() is true only while the parent is shown too, so the button checks below need the
    // edit on screen.
    edit.show();
    auto *line = edit.findChild<QLineEdit *>();
    QCOMPARE(line->toolTip(), QStringLiteral("A list of values, separated by commas."));
    edit.setEditable(false);
    QVERIFY(!edit.findChild<QToolButton *>()->isVisible());
    // Typed keys must have no effect on the line while editing is off.
    QTest::keyClicks(line, QStringLiteral("zz"));
    QCOMPARE(edit.text(), QStringLiteral("a,b"));
    edit.setEditable(true);
    QVERIFY(edit.findChild<QToolButton *>()->isVisible());
}

void tst_AddListDlg::dialogRestoresGeometry()
{
    {
        MNAddListDlgImpl first(nullptr, QString(), {});
        first.show();
        first.resize(400, 380);
    }
    MNAddListDlgImpl second(nullptr, QString(), {});
    // The first dialog's size was stored by the time its block ended, and the second takes it up
    // on construction, before being shown.
    QCOMPARE(second.size(), QSize(400, 380));
}

QTEST_MAIN(tst_AddListDlg)
#include "tst_addlistdlg.moc"
