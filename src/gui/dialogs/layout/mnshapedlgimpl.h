// The dialog that puts a new shape on the floor plan ("Insert Shape") or
// changes one ("Shape Properties"): text, font and colour, kind, angle,
// fill, edge, size and notes. It applies its changes through the plan.
#pragma once

#include "mndialog.h"
#include "mngradient.h"
#include "mnlayoutdlghelpers.h"

#include <QFont>

#include <memory>

class MNDocument;
class MNFillPicker;
class MNShape;
class QPushButton;

namespace Ui {
class MNShapeDlg;
}

class MNShapeDlgImpl : public MNDialog
{
    Q_OBJECT
public:
    MNShapeDlgImpl(QWidget *parent, MNDocument *document);
    MNShapeDlgImpl(QWidget *parent, MNDocument *document, MNShape *shape);
    ~MNShapeDlgImpl() override;

    QString helpPage() const override;
    MNShape *addedShape() const { return m_addedShape; }
    QFont chosenFont() const { return m_font; }
    MNGradient fill() const;
    // The shape kind of each entry of the kind combo, in combo order.
    static int kindOfComboIndex(int index);
    static int comboIndexOfKind(int kind);

public slots:
    void accept() override;
    bool apply();
    void onShapeChange();
    void onChangeFont();
    void stamp();
    void updateUnits();

private:
    void setup();
    void loadValues();
    void setFill(const MNGradient &fill);
    bool hasDownSize() const;

    std::unique_ptr<Ui::MNShapeDlg> m_ui;
    MNDocument *m_document;
    MNShape *m_shape;
    MNShape *m_addedShape = nullptr;
    MNFillPicker *m_fillPicker = nullptr;
    // The fill while no picker is available.
    MNGradient m_fill;
    QFont m_font;
    int m_shownUnit = 0;
    MNLayoutDlg::ShownSize m_shownAcross;
    MNLayoutDlg::ShownSize m_shownDown;
};
