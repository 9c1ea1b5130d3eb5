// Helpers that the dialogs share: remembered geometry, combo boxes, whole
// rows and columns of tables, and file dialog options.
#pragma once

#include <QFileDialog>
#include <QList>
#include <QString>

class MNToolButton;
class QComboBox;
class QKeySequence;
class QDialogButtonBox;
class QLabel;
class QTableWidget;
class QWidget;

// "dialog_size/<object name>7"; empty for a widget without an object name.
QString dialogSizeKey(const QWidget *widget);
void saveWidgetGeometry(const QWidget *widget);
void restoreDialogGeometry(QWidget *dialog);
// Restores the geometry stored under the key. A widget with none stored, or
// stored partly off its screen, is centred on the window it opens over (its
// parent's, else the main window; the screen without one) inside the screen;
// one with none stored is placed when shown, by the size its layout gives it.
void restoreWidgetGeometry(QWidget *widget, const QString &key);

// Puts a widget made after its form, and its own parts in their order,
// between two controls of the Tab order (before or after may be null).
void placeInTabOrder(QWidget *before, QWidget *widget, QWidget *after);

// Widens the combo so its widest item fits, up to 250 pixels.
void fitComboWidthToItems(QComboBox *combo);
// Selects the item with exactly this text; without one, an editable combo shows
// the text and any other gets it as a new item.
void selectComboText(QComboBox *combo, const QString &text);

// Columns (rows) covered by a selected range spanning every row (column).
QList<int> fullySelectedColumns(const QTableWidget *table);
QList<int> fullySelectedRows(const QTableWidget *table);

// The options with Qt's own dialog asked for unless the user prefers the
// system's.
QFileDialog::Options fileDialogOptions(QFileDialog::Options options = QFileDialog::Options());

// A named tool button with a 24-pixel icon, as the list dialogs put beside
// their tables.
MNToolButton *makeToolButton(QWidget *parent, const char *name, const QString &text,
                             const QString &tip, const QKeySequence &shortcut, const QString &icon);
// Lays out a list dialog: the table with its buttons in a column on the
// right, then the widget below (if any), then OK, Cancel and Help, which it
// returns (named "m_buttonBox").
QDialogButtonBox *layOutListDialog(QWidget *dialog, QWidget *table,
                                   const QList<QWidget *> &buttons, QWidget *below = nullptr);

