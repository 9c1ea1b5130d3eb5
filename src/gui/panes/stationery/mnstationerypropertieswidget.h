// The property strip under the stationery design canvas: the getting-started
// panel while nothing is selected, the text panel for a text item and the
// picture panel for the picture kinds; exactly one of them shows.
#pragma once

#include <QWidget>

class MNStationeryDrawingItem;
class MNStationeryImagePropertiesWidgetImpl;
class MNStationeryLabel;
class MNStationeryTextPropertiesWidgetImpl;
class QLabel;
class QTextEdit;

class MNStationeryGettingStartedPropertiesWidgetImpl : public QWidget
{
    Q_OBJECT
public:
    explicit MNStationeryGettingStartedPropertiesWidgetImpl(QWidget *parent = nullptr);

    QLabel *videoLabel() const { return m_videoLabel; }

public slots:
    void showVideoBalloonTip();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_videoLabel = nullptr;
};

class MNStationeryPropertiesWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MNStationeryPropertiesWidget(QWidget *parent = nullptr);

    // The panels for the pane, editing through its design canvas.
    void createPanels(MNStationeryLabel *designLabel);
    // takeFocus lets the text panel take the keys for a text item.
    void showItem(MNStationeryDrawingItem *item, bool takeFocus = true);
    // Sizes typed but not yet applied are dropped (their item is going).
    void dropPendingEdits();
    // The substitution fields the text panel offers.
    void updateSubFields();
    // The units the picture panel shows: 0 millimetres, 1 inches.
    void setUnits(int units);
    // The text panel's text box.
    QTextEdit *textEditor() const;
    MNStationeryGettingStartedPropertiesWidgetImpl *gettingStartedPanel() const
    {
        return m_gettingStartedPanel;
    }
    MNStationeryTextPropertiesWidgetImpl *textPanel() const { return m_textPanel; }
    MNStationeryImagePropertiesWidgetImpl *imagePanel() const { return m_imagePanel; }

signals:
    // A panel changed the design.
    void modified();

private:
    MNStationeryGettingStartedPropertiesWidgetImpl *m_gettingStartedPanel = nullptr;
    MNStationeryTextPropertiesWidgetImpl *m_textPanel = nullptr;
    MNStationeryImagePropertiesWidgetImpl *m_imagePanel = nullptr;
};
