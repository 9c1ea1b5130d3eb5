#include "mnwidgethelpers.h"

#include "mnmessages.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStyle>

void finishTypingInProgress()
{
    // Leaving the box ends the edit as Return would; the focus goes back.
    static bool finishing = false;
    QWidget *focus = QApplication::focusWidget();
    if (!focus || finishing)
        return;
    finishing = true;
    if (qobject_cast<QAbstractSpinBox *>(focus)) {
        focus->clearFocus();
        focus->setFocus();
    } else {
        // A cell editor lies on its view's viewport; the delegate commits it
        // when it loses the focus.
        for (QWidget *editor = focus; editor && editor->parentWidget();
             editor = editor->parentWidget()) {
            auto *view = qobject_cast<QAbstractItemView *>(editor->parentWidget()->parentWidget());
            if (view && editor->parentWidget() == view->viewport()) {
                view->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    finishing = false;
}

QColor pickColour(const QColor &initial, QWidget *parent, QColorDialog::ColorDialogOptions options)
{
    const QColor chosen = QColorDialog::getColor(
            initial, parent, QCoreApplication::translate("MNWidgetHelpers", "Select Colour"),
            options);
    return chosen.isValid() ? chosen : initial;
}

QColor highlightColour()
{
    if (!mainWindow())
        return QColor(Qt::red);
    return QApplication::palette().color(QPalette::Highlight);
}

#include "mninstallation.h"
#include "mnsystem.h"

#include <QTextCursor>
#include <QTextEdit>

namespace {

// Either kind of text edit: both have the cursor calls used here.
template<class Edit> void prependStampTo(Edit *textEdit)
{
    if (!textEdit)
        return;
    QTextCursor cursor = textEdit->textCursor();
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::Start);
    cursor.beginEditBlock();
    cursor.insertText(QStringLiteral("%1\n\n---\n").arg(timeStamp()));
    cursor.endEditBlock();
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::NextBlock);
    textEdit->setTextCursor(cursor);
    textEdit->setFocus();
    textEdit->ensureCursorVisible();
}

} // namespace

void prependTimeStamp(QTextEdit *textEdit)
{
    prependStampTo(textEdit);
}

void prependTimeStamp(QPlainTextEdit *textEdit)
{
    prependStampTo(textEdit);
}

QColor alternateBaseColour()
{
    if (QApplication::style()->objectName() == QLatin1String("windows11"))
        return QColor(233, 231, 227);
    return QApplication::palette().color(QPalette::AlternateBase);
}

QColor darkerAlternateBaseColour()
{
    return alternateBaseColour().darker(105);
}

void paintViewportHint(QAbstractScrollArea *view, const QString &text)
{
    if (!view || text.isEmpty())
        return;
    QPainter painter(view->viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::gray);
    QFont font = QApplication::font();
    font.setPointSize(10);
    painter.setFont(font);
    painter.drawText(view->viewport()->rect(), Qt::AlignCenter, text);
}

namespace {
bool g_toolTipsSuppressed = false;
} // namespace

void setToolTipsSuppressed(bool suppressed)
{
    g_toolTipsSuppressed = suppressed;
}

bool toolTipsSuppressed()
{
    return g_toolTipsSuppressed;
}
