// The field combo in row 0 of every column of the import grid: red text
// while the column is left at "<ignore>", green once it is mapped.
#pragma once

#include <QComboBox>

class MNImportComboTableItem : public QComboBox
{
    Q_OBJECT
public:
    explicit MNImportComboTableItem(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showPopup() override;
    void hidePopup() override;

private:
    bool m_popupOpen = false;
};
