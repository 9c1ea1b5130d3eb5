// The stationery pane's filter bar: open, page layout and save of designs,
// and the design-wide settings (item per, guests, order, folds, border,
// background), reloaded from the design whenever one comes in.
#pragma once

#include <QWidget>

class MNColourButton;
class MNRevealButton;
class MNStationeryDocument;
class MNStationeryViewImpl;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

class MNStationeryViewFilterImpl : public QWidget
{
    Q_OBJECT
public:
    MNStationeryViewFilterImpl(QWidget *parent, MNStationeryViewImpl *view);

    void setView(MNStationeryViewImpl *view);
    // Sets every control from the design without telling the pane.
    void loadFromDesign(const MNStationeryDocument &design);
    void updateComboStates();

    QPushButton *pageLayoutButton() const { return m_pageLayoutButton; }

protected slots:
    void reveal(bool show);
    void openStationery();
    void pageLayout();
    void saveStationery();
    void updateFromPerCombo();
    void updateFromFilterCombo();
    void checkForLoadStationeryBalloonTip();
    void checkForLayoutStationeryBalloonTip();
    void checkForSaveStationeryBalloonTip();
    void checkForTextStationeryBalloonTip();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void connectView();

    MNStationeryViewImpl *m_view = nullptr;
    MNRevealButton *m_revealButton = nullptr;
    QPushButton *m_openButton = nullptr;
    QPushButton *m_pageLayoutButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QComboBox *m_perComboBox = nullptr;
    QComboBox *m_filterComboBox = nullptr;
    QComboBox *m_sortByComboBox = nullptr;
    QWidget *m_revealWidget = nullptr;
    QComboBox *m_foldComboBox = nullptr;
    QSpinBox *m_thicknessSpinBox = nullptr;
    MNColourButton *m_borderColourButton = nullptr;
    MNColourButton *m_backgroundColourButton = nullptr;
};
