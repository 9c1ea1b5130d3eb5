/*
 * Free functions that let several layout dialogs handle pictures, sizes, fonts and placement
 * alike. Sizes pass through the boxes in the unit a dialog shows: showPlanUnit() picks it,
 * switchUnit() converts the boxes when the combo changes, and ShownSize turns a box back into
 * metres. Apart from the font chooser hook, nothing is remembered here between calls; the caller
 * owns the shown unit and the loaded sizes.
 */
#include "mnlayoutdlghelpers.h"

#include "mndialog.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnmessages.h"
#include "mnpixmap.h"
#include "mnsharedwidgets.h"
#include "mnshellservices.h"
#include "mnsignalblocker.h"
#include "mnsystem.h"
#include "mnusersettings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QIcon>
#include <QLabel>
#include <QPalette>

namespace MNLayoutDlg {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MNLayoutDlg", text);
}

} // namespace

void setButtonColour(MNColourButton *button, const QColor &colour)
{
    QPalette pal = button->palette();
    pal.setColor(QPalette::All, button->backgroundRole(), colour);
    button->setPalette(pal);
    button->update();
}

void fillPictureCombo(QComboBox *combo, const QString &selectText,
                      const QList<MNPixmap *> &pictures)
{
    // Clearing and adding items move the current index, so the combo's signals are held back until
    // the function ends.
    MNSignalBlocker blocker(combo);
    combo->clear();
    combo->addItem(selectText, -1);
    for (int i = 0; i < pictures.size(); ++i) {
        // Null entries get no row, but i still counts them, so the data stays a store index and
        // can differ from the row.
        const MNPixmap *picture = pictures.at(i);
        if (!picture)
            continue;
        const QString name = picture->name(kShownNameLength);
        const QString key = name.toLower();
        int row = combo->count();
        // Row 0 holds the prompt, so the search starts at 1. The strict comparison puts a name
        // after its equals: "Oak", "ash", "oak" end up as ash (data 1), Oak (0), oak (2).
        for (int j = 1; j < combo->count(); ++j) {
            if (combo->itemText(j).toLower() > key) {
                row = j;
                break;
            }
        }
        combo->insertItem(row, QIcon(scaledPixmap(*picture, 32)), name, i);
    }
}

void selectPictureInCombo(QComboBox *combo, int index)
{
    MNSignalBlocker blocker(combo);
    // A negative index is not looked up; it and an index without a row both end on row 0.
    const int row = index < 0 ? -1 : combo->findData(index);
    combo->setCurrentIndex(row < 0 ? 0 : row);
}

void showPictureName(QLabel *label, const QString &name)
{
    // The label is cut by MNPixmap::name(), as the combo's entries are, so a picture reads the
    // same in both; only the name matters here, hence the empty pixmap.
    MNPixmap named(QPixmap(), name, QString());
    label->setText(named.name(kShownNameLength));
    label->setToolTip(name);
}

double aspectRatio(const QPixmap &picture)
{
    return pixmapAspectRatio(picture);
}

void convertBoxes(const QList<QDoubleSpinBox *> &boxes, int fromUnit, int toUnit, bool blockSignals)
{
    for (QDoubleSpinBox *box : boxes) {
        // The box rounds and clamps the new value to its own decimals and range, so repeated
        // conversions can drift.
        const double value = convertLength(box->value(), fromUnit, toUnit);
        if (blockSignals)
            setQuietly(box, value);
        else
            box->setValue(value);
    }
}

void setQuietly(QDoubleSpinBox *box, double value)
{
    MNSignalBlocker blocker(box);
    box->setValue(value);
}

bool acceptLargePicture(const QPixmap &picture, bool texture)
{
    MNUserSettings *settings = userSettings();
    if (!settings || !settings->warningLargeFloorPlanImage())
        return true;
    // The limit is inclusive: 512x512 passes unasked, 513x100 asks.
    if (picture.width() <= 512 && picture.height() <= 512)
        return true;
    const QString first = texture
            ? tr("The texture is %1x%2 pixels. Using a texture this large may cause slow "
                 "loading, drawing and saving.")
            : tr("The image is %1x%2 pixels. Using an image this large may cause slow loading, "
                 "drawing and saving.");
    const QString text = first.arg(picture.width()).arg(picture.height()) + QLatin1Char('\n')
            + tr("Consider using a smaller image. Do you wish to use this image?");
    return showConfigurableWarning(settings, QStringLiteral("warning/large_floor_plan_image"), text,
                                   tr("Yes"), tr("No"))
            == 0;
}

int showPlanUnit(QComboBox *units, const MNDocument *document)
{
    const int unit = document && document->units() == MNUnitFeet ? MNUnitFeet : MNUnitMetres;
    // Metres leaves the combo as it is, so the form must not start on item 1.
    if (unit == MNUnitFeet)
        units->setCurrentIndex(1);
    return unit;
}

int comboUnit(const QComboBox *units)
{
    return units->currentIndex() == 1 ? MNUnitFeet : MNUnitMetres;
}

void switchUnit(const QComboBox *units, const QList<QDoubleSpinBox *> &boxes, int &shownUnit,
                bool blockSignals)
{
    const int unit = comboUnit(units);
    // QComboBox::activated also fires when the current item is picked again; leaving here spares
    // the boxes a needless conversion.
    if (unit == shownUnit)
        return;
    // The conversion needs the old unit, so shownUnit changes only afterwards.
    convertBoxes(boxes, shownUnit, unit, blockSignals);
    shownUnit = unit;
}

void ShownSize::load(const QDoubleSpinBox *box, int shownUnit, double metres)
{
    // Reads back what the box made of the value, rounding included, so the box must be filled
    // before load() is called.
    shown = box->value();
    unit = shownUnit;
    storedMetres = metres;
}

double ShownSize::metres(const QDoubleSpinBox *box, int shownUnit) const
{
    // A stored 1.234 m shows as 1.23; while the box still reads 1.23 in the loading unit the
    // result is 1.234, and after an edit to 1.5 it is 1.5. Without a load() unit stays -1, which
    // matches neither metres nor feet, so the box is read.
    if (shownUnit == unit && box->value() == shown)
        return storedMetres;
    return convertLength(box->value(), shownUnit, MNUnitMetres);
}

void fitSizeToPicture(QDoubleSpinBox *across, QDoubleSpinBox *down, double ratio)
{
    if (across->value() > down->value())
        setQuietly(across, down->value() * ratio);
    else
        setQuietly(down, across->value() / ratio);
}

namespace {

FontChooser &fontChooserHook()
{
    static FontChooser chooser;
    return chooser;
}

} // namespace

bool chooseFont(QFont &font, QWidget *parent)
{
    // An empty hook tests false and leads on to the real dialog.
    if (const FontChooser &hook = fontChooserHook())
        return hook(font, parent);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent, QString());
    // Written only on OK, so cancelling leaves the caller's font untouched.
    if (ok)
        font = chosen;
    return ok;
}

void setFontChooserTestHook(FontChooser chooser)
{
    fontChooserHook() = std::move(chooser);
}

MNGraphicalObject *addInFreePlace(MNDocument *document, const MNGraphicalObject &model,
                                  const std::function<MNGraphicalObject *(const QPointF &)> &add)
{
    // The model only lends its extent to the search; the object that joins the plan is the one
    // add() creates.
    const MNFreePlaces::Result place =
            document->findFreePlaces({ document->floorPlanExtent(&model) }, kNewObjectMargin);
    // value(0) gives a default point, (0, 0), when the search returned no position, so add() still
    // runs.
    MNGraphicalObject *object = add(place.positions.value(0));
    if (MNShellServices *shell = shellServices())
        shell->newFloorPlanObjectPlaced(object, place);
    return object;
}

} // namespace MNLayoutDlg
