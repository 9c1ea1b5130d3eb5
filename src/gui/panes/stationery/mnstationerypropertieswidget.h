// The property area under the stationery design canvas. The text and
// picture panels come with the stationery property strip; until then it
// offers the selected text's text for editing and a getting-started line.
#pragma once

#include <QWidget>

class MNStationeryDrawingItem;
class MNStationeryLabel;
class QLabel;
class QPlainTextEdit;

class MNStationeryPropertiesWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MNStationeryPropertiesWidget(QWidget *parent = nullptr);

    // The panels for the pane, editing through its design canvas.
    void createPanels(MNStationeryLabel *designLabel);
    void showItem(MNStationeryDrawingItem *item);
    // The substitution fields the text panel offers.
    void updateSubFields();
    // The units the picture panel shows: 0 millimetres, 1 inches.
    void setUnits(int units);
    // The text editor, which opening a design file empties and disables.
    QPlainTextEdit *textEditor() const { return m_textEdit; }

private:
    void textEdited();

    MNStationeryLabel *m_label = nullptr;
    MNStationeryDrawingItem *m_item = nullptr;
    QLabel *m_hint = nullptr;
    QPlainTextEdit *m_textEdit = nullptr;
};
