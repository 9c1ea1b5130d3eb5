// The "Insert Line" tool window: colour, thickness and the 90-degree
// restriction of the next wall, open while walls are drawn on the floor plan.
#pragma once

#include "mntoolwidget.h"

#include <QColor>

#include <memory>

class MNDocument;

namespace Ui {
class MNWallDlg;
}

class MNWallDlgImpl : public MNToolWidget
{
    Q_OBJECT
public:
    MNWallDlgImpl(QWidget *parent, MNDocument *document);
    // Keeps the restriction for the next window.
    ~MNWallDlgImpl() override;

    QColor colour() const;
    bool isAngleRestricted() const;
    // The thickness converted into unit (0 metres, 1 feet, 2 plan units).
    double thickness(int unit) const;
    // The plan's length unit when the window opened.
    int units() const { return m_units; }

    QString helpTopic() const override;

signals:
    void propertyChanged();

private:
    std::unique_ptr<Ui::MNWallDlg> m_ui;
    MNDocument *m_document;
    int m_units;
};
