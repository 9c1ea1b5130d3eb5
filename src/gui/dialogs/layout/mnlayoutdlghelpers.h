// What the picture, texture, shape and text dialogs share: colour buttons,
// the picture combo, the size boxes in metres or feet and the large-picture
// question.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>

#include <functional>

class MNColourButton;
class MNDocument;
class MNGraphicalObject;
class MNPixmap;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPixmap;
class QWidget;

namespace MNLayoutDlg {

// Names of pictures are shown cut to this many characters; the whole name
// is kept.
constexpr int kShownNameLength = 18;
// A plan-unit margin of one metre around a new object.
constexpr double kNewObjectMargin = 167.0;

void setButtonColour(MNColourButton *button, const QColor &colour);

// Fills the combo with "<Select …>" (data -1) and then each picture under
// its shortened name with a small icon and its store index as data, sorted
// by name regardless of case; equal names keep the store's order.
void fillPictureCombo(QComboBox *combo, const QString &selectText,
                      const QList<MNPixmap *> &pictures);
// Selects the item whose data is index; the first item when none has it.
void selectPictureInCombo(QComboBox *combo, int index);

// Shows the whole name shortened, with the whole name as tool tip.
void showPictureName(QLabel *label, const QString &name);

// width / height of the picture; 1.0 without one.
double aspectRatio(const QPixmap &picture);

// Converts the boxes' values between units (0 metres, 1 feet) with their
// signals blocked when asked.
void convertBoxes(const QList<QDoubleSpinBox *> &boxes, int fromUnit, int toUnit,
                  bool blockSignals);
// Sets a box's value without its signals.
void setQuietly(QDoubleSpinBox *box, double value);

// The units combo (0 metres, 1 feet) set to the plan's unit, metres for a
// plan in any other; returns the unit shown.
int showPlanUnit(QComboBox *units, const MNDocument *document);
// The unit the combo shows.
int comboUnit(const QComboBox *units);
// After the combo changed: the boxes' values go from shownUnit into the
// combo's unit, which becomes shownUnit.
void switchUnit(const QComboBox *units, const QList<QDoubleSpinBox *> &boxes, int &shownUnit,
                bool blockSignals);
// A size box as it was loaded: a size left alone keeps the stored value, of
// which the box shows two decimals; only a size the user changed is read
// from the box.
struct ShownSize
{
    double shown = -1.0;
    int unit = -1;
    double storedMetres = 0.0;

    void load(const QDoubleSpinBox *box, int shownUnit, double metres);
    double metres(const QDoubleSpinBox *box, int shownUnit) const;
};

// A new picture of the given width / height ratio: the larger box keeps its
// value and the other follows the picture's proportions.
void fitSizeToPicture(QDoubleSpinBox *across, QDoubleSpinBox *down, double ratio);

// The font dialog; false when cancelled. Tests put their own chooser in.
using FontChooser = std::function<bool(QFont &font, QWidget *parent)>;
bool chooseFont(QFont &font, QWidget *parent);
void setFontChooserTestHook(FontChooser chooser);


// Whether a picture this large may be used: asks under
// "warning/large_floor_plan_image" when it is wider or taller than 512
// pixels. texture picks the texture's wording.
bool acceptLargePicture(const QPixmap &picture, bool texture);

// Adds a new floor-plan object where a model of it finds room inside the
// walls, a margin clear of everything on the plan. add takes the place; the
// shell then selects the object and warns of one left overlapping or larger
// than the room.
MNGraphicalObject *addInFreePlace(MNDocument *document, const MNGraphicalObject &model,
                                  const std::function<MNGraphicalObject *(const QPointF &)> &add);

} // namespace MNLayoutDlg
