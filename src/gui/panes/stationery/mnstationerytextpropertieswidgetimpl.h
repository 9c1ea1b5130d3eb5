// The text panel of the stationery property strip: font, size, style,
// colour, alignment, word wrap and HTML of the selected text item, the list
// of substitution fields and the text itself. Changes apply at once.
#pragma once

#include <QObject>
#include <QWidget>

class MNColourButton;
class MNStationeryLabel;
class MNStationeryTextDrawingItem;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTextEdit;

// Reports presses of one key (-1 any) on the object it watches, and
// swallows them when asked.
class MNKeyEventFilter : public QObject
{
    Q_OBJECT
public:
    MNKeyEventFilter(QObject *parent, int key, bool consume);
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void keyPressed();

private:
    int m_key;
    bool m_consume;
};

class MNStationeryTextPropertiesWidgetImpl : public QWidget
{
    Q_OBJECT
public:
    MNStationeryTextPropertiesWidgetImpl(QWidget *parent, MNStationeryLabel *designLabel);

    // takeFocus puts the keys into the text box of an item shown.
    void showItem(MNStationeryTextDrawingItem *item, bool takeFocus = true);
    QTextEdit *textEdit() const { return m_textEdit; }
    QComboBox *addFieldCombo() const { return m_addFieldCombo; }

public slots:
    void updateSubFields();

signals:
    // The design changed: repaint the canvases, mark the plan.
    void changed();

private:
    MNStationeryTextDrawingItem *selectedText() const;
    void applied();
    void align(int alignment);
    void selectedAddField(int index);
    void changeSelectedFont();
    void selectedTextChanged();

    MNStationeryLabel *m_label;
    QComboBox *m_addFieldCombo;
    QPushButton *m_fontButton;
    QSpinBox *m_fontSizeSpinBox;
    QPushButton *m_italicButton;
    QPushButton *m_boldButton;
    QPushButton *m_underlineButton;
    QPushButton *m_htmlButton;
    MNColourButton *m_textColourButton;
    QPushButton *m_leftAlignButton;
    QPushButton *m_centreAlignButton;
    QPushButton *m_rightAlignButton;
    QPushButton *m_wordWrapButton;
    QTextEdit *m_textEdit;
};
