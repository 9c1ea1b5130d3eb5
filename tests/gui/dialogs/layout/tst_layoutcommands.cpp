// The main window's floor-plan object commands: inserting a shape, text or
// picture runs its dialog and leaves one undo step; the object editors open
// on objects of the plan only; the fill picker and the sections dialog are
// offered to the other dialogs.
#include "mndocument.h"
#include "mnfillpicker.h"
#include "mnfloorplanobjects.h"
#include "mnimagedlgimpl.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnmodaldialog.h"
#include "mnobject.h"
#include "mnshapedlgimpl.h"
#include "mnshellfixture.h"
#include "mntable.h"
#include "mntablelayoutdialogimpl.h"
#include "mntextdlgimpl.h"
#include "mntestmain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

void clickButton(QDialog *dialog, const QString &text)
{
    const auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("m_buttonBox"));
    for (QAbstractButton *button : box->buttons()) {
        if (button->text().remove(QLatin1Char('&')) == text) {
            button->click();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no button ") + text));
}

} // namespace

class tst_LayoutCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void insertsOpenTheirDialogs();
    void insertTextIsOneUndoStep();
    void editorsOnlyForObjectsOfThePlan();
    void otherDialogsGetPickerAndSections();
    void layoutTablesIsOneUndoStep();
    void cancelledLayoutRestoresTableOrder();

private:
    QString undoText() const;
    QList<MNTable *> addTables(int count);

    std::unique_ptr<MNShellFixture> m_fixture;
    MNMainWinImpl *m_window = nullptr;
    MNDocument *m_document = nullptr;
};

void tst_LayoutCommands::init()
{
    m_fixture = std::make_unique<MNShellFixture>();
    m_window = m_fixture->window();
    m_document = m_fixture->document();
}

void tst_LayoutCommands::cleanup()
{
    m_fixture.reset();
}

QString tst_LayoutCommands::undoText() const
{
    return m_window->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->text();
}

void tst_LayoutCommands::insertsOpenTheirDialogs()
{
    QString title;
    const auto record = [&title](QDialog *dialog) {
        title = dialog->windowTitle();
        dialog->reject();
    };
    onModalDialog<MNShapeDlgImpl>(this, record);
    QVERIFY(m_window->insertNewShape());
    QCOMPARE(title, QStringLiteral("Insert Shape[*]"));
    onModalDialog<MNTextDlgImpl>(this, record);
    QVERIFY(m_window->insertNewText());
    QCOMPARE(title, QStringLiteral("Insert Text[*]"));
    onModalDialog<MNImageDlgImpl>(this, record);
    QVERIFY(m_window->insertNewImage());
    QCOMPARE(title, QStringLiteral("Insert Image[*]"));
    QCOMPARE(undoText(), QStringLiteral("&Undo"));
}

void tst_LayoutCommands::insertTextIsOneUndoStep()
{
    onModalDialog<MNTextDlgImpl>(this, [](MNTextDlgImpl *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("m_textEdit"))
                ->setText(QStringLiteral("Dance floor"));
        clickButton(dialog, QStringLiteral("Add"));
    });
    QVERIFY(m_window->insertNewText());
    QCOMPARE(m_document->textCount(), 1);
    QCOMPARE(undoText(), QStringLiteral("&Undo New floor plan text"));
    m_window->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->trigger();
    QCOMPARE(m_document->textCount(), 0);
}

void tst_LayoutCommands::editorsOnlyForObjectsOfThePlan()
{
    MNDocument other;
    MNShape *foreign =
            other.addShape(newObjectId(), MNShape::Circle, QString(), QPointF(), 1, QString(), 1, 1,
                           0, QFont(), Qt::black, MNGradient(QColor(Qt::white)), Qt::black);
    QVERIFY(!m_window->editShape(foreign));
    QVERIFY(!m_window->editText(nullptr));
    QVERIFY(!m_window->editImage(nullptr));

    MNShape *shape = m_document->addShape(newObjectId(), MNShape::Circle, QStringLiteral("Bar"),
                                          QPointF(), 1, QString(), 1, 1, 0, QFont(), Qt::black,
                                          MNGradient(QColor(Qt::white)), Qt::black);
    QString title;
    onModalDialog<MNShapeDlgImpl>(this, [&title](MNShapeDlgImpl *dialog) {
        title = dialog->windowTitle();
        clickButton(dialog, QStringLiteral("OK"));
    });
    QVERIFY(m_window->editShape(shape));
    QCOMPARE(title, QStringLiteral("Shape Properties[*]"));
    QCOMPARE(undoText(), QStringLiteral("&Undo Edit shape"));
}

void tst_LayoutCommands::otherDialogsGetPickerAndSections()
{
    QWidget parent;
    MNFillPicker *picker = m_window->createFillPicker(&parent);
    QVERIFY(picker);
    QCOMPARE(picker->parent(), &parent);
    QVERIFY(m_window->hasTextureDialog());
    QVERIFY(m_window->hasTableSectionsDialog());
}

QList<MNTable *> tst_LayoutCommands::addTables(int count)
{
    QList<MNTable *> tables;
    for (int i = 0; i < count; ++i)
        tables << m_document->addTable(
                newObjectId(), MNTable::Circular, QString::number(i + 1), 4, 0, 0, 0, {},
                QPointF(200 + 300 * (i % 3), 200 + 300 * (i / 3)), m_document->takeNextZOrder(),
                QString(), false, true, 0.0, 0.0, 0, false, QStringList(), 1, true, false, true,
                MNGradient(), 0, 0);
    return tables;
}

void tst_LayoutCommands::layoutTablesIsOneUndoStep()
{
    const QList<MNTable *> tables = addTables(6);
    QVERIFY(!m_window->layoutTables({ tables.first() }));
    const QPointF before = tables.at(1)->position();
    onModalDialog<MNTableLayoutDialogImpl>(this, [](MNTableLayoutDialogImpl *dialog) {
        dialog->findChild<QComboBox *>(QStringLiteral("m_orderFromSequenceComboBox"))
                ->setCurrentIndex(1);
        clickButton(dialog, QStringLiteral("OK"));
    });
    QVERIFY(m_window->layoutTables(tables));
    QCOMPARE(undoText(), QStringLiteral("&Undo Layout tables"));
    // Snake: the fourth table stands under the third.
    QCOMPARE(tables.at(3)->position().x(), tables.at(2)->position().x());
    QVERIFY(tables.at(3)->position().y() > tables.at(2)->position().y());
    m_window->findChild<QAction *>(QStringLiteral("m_editUndoAction"))->trigger();
    QCOMPARE(m_document->tables().at(1)->position(), before);
}

void tst_LayoutCommands::cancelledLayoutRestoresTableOrder()
{
    const QList<MNTable *> tables = addTables(3);
    // Cancelled without a change: no step to undo.
    onModalDialog<MNTableLayoutDialogImpl>(
            this, [](MNTableLayoutDialogImpl *dialog) { dialog->reject(); });
    QVERIFY(m_window->layoutTables(tables));
    QCOMPARE(undoText(), QStringLiteral("&Undo"));

    MNMainWinImpl::setTableOrderDialogRunner([](QWidget *, MNDocument *document) {
        QList<MNTable *> reversed = document->tables();
        std::reverse(reversed.begin(), reversed.end());
        document->setTableOrder(reversed);
    });
    onModalDialog<MNTableLayoutDialogImpl>(this, [](MNTableLayoutDialogImpl *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("m_tableOrderButton"))->click();
        QDialog *layout = dialog;
        // Discard the changed layout.
        setConfigurableWarningTestHook([](MNConfigurableWarningDlgImpl &) { return 0; });
        layout->reject();
        setConfigurableWarningTestHook(nullptr);
    });
    QVERIFY(m_window->layoutTables(tables));
    MNMainWinImpl::setTableOrderDialogRunner(nullptr);
    QCOMPARE(m_document->tables(), tables);
}

MN_TEST_MAIN(tst_LayoutCommands)
#include "tst_layoutcommands.moc"
