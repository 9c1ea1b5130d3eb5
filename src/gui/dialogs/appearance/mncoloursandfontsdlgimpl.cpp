/*
 * Lets the user edit the colours, fills and fonts of a floor plan, a table plan or one of two
 * charts, with a live preview and a list of named themes. The document's values are loaded into
 * widgets and font members, and edits stay there until apply() writes them back. Each edit runs
 * updatePreview(), which in the plan modes writes the same widgets into a private preview plan
 * through the functions that apply() uses on the real one. A theme is a second way in and out of
 * those widgets, through setFromTheme() and currentTheme(). The mode fixed at construction decides
 * which widgets show and which part of the document is touched. Construction order matters: the
 * form is built, loaded and previewed before changes start to count as modifications.
 */
#include "mncoloursandfontsdlgimpl.h"

#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mnfloorplangraphicsscene.h"
#include "mngetstringdlgimpl.h"
#include "mngradientwidgetimpl.h"
#include "mngraphicsscene.h"
#include "mngroup.h"
#include "mnguest.h"
#include "mnkorvelgraphicsscene.h"
#include "mnmessages.h"
#include "mnobject.h"
#include "mnseatdisplay.h"
#include "mnseattextgraphicsitem.h"
#include "mnshellservices.h"
#include "mnsharedwidgets.h"
#include "mnsignalblocker.h"
#include "mntable.h"
#include "mnthemes.h"
#include "mnusersettings.h"
#include "mnvisualizationdlgimpl.h"
#include "mnweblinks.h"
#include "mnfiles.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDialog>
#include <QFrame>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionGraphicsItem>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtDebug>

#include <algorithm>
#include <memory>

namespace {

// Posted to the dialog itself: the preview is fitted once it is laid out.
constexpr int coloursFitPreviewEvent = QEvent::User + 6;

// Stores the colour in the button's own palette, under whatever role the button uses for its
// background. Code that sets colours this way, such as setDefault() and loadTheme(), follows up
// with updatePreview() and setModified() itself, so it does not depend on the button announcing
// the change.
void coloursSetColour(MNColourButton *button, const QColor &colour)
{
    QPalette pal = button->palette();
    pal.setColor(QPalette::All, button->backgroundRole(), colour);
    button->setPalette(pal);
}

// The caller places the result in a layout; the parent owns it. Focus comes through the Tab key
// and not through a click, and the tab chain set up at the end of buildForm() counts on these
// buttons accepting it.
MNColourButton *coloursButton(QWidget *parent, const QString &name, const QString &toolTip)
{
    auto *button = new MNColourButton(parent);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// Fill counterpart of coloursButton(): same ownership and same Tab-only focus, but the widget
// holds a whole gradient or texture where the button holds one colour.
MNGradientWidgetImpl *coloursFill(QWidget *parent, const QString &name, const QString &toolTip)
{
    auto *fill = new MNGradientWidgetImpl(parent);
    fill->setObjectName(name);
    fill->setToolTip(toolTip);
    fill->setFocusPolicy(Qt::TabFocus);
    return fill;
}

// An empty shortcut means none is set, which is how the auto size button is made.
QPushButton *coloursFontButton(QWidget *parent, const QString &name, const QString &text,
                               const QString &shortcut, const QString &toolTip)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    if (!shortcut.isEmpty())
        button->setShortcut(QKeySequence(shortcut));
    // A push button inside a dialog is auto-default unless told otherwise, so without this the
    // Return key could press a font button in place of OK.
    button->setAutoDefault(false);
    return button;
}

// Centred labels serve as column headings; the others stand at the left of a row and are later
// tied to their first control with setBuddy().
QLabel *coloursLabel(QWidget *parent, const QString &name, const QString &text, bool centred)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    if (centred)
        label->setAlignment(Qt::AlignCenter);
    return label;
}

// Starts from the application's default font, so the family follows the system and just the size
// is fixed here.
QFont coloursDefaultFont(int pointSize)
{
    QFont font;
    font.setPointSize(pointSize);
    return font;
}

// Paints every seat label of the scene once, as the scene's first view
// would, without showing anything: the labels work out their fitting size.
QList<MNSeatTextGraphicsItem *> coloursPaintSeatLabels(QGraphicsScene *scene,
                                                        const QTransform &viewTransform)
{
    // The one-pixel image is there to give the painter a device; what is drawn on it is thrown
    // away. The wanted result is the side effect of paint(), after which fittedPixelSize() can be
    // asked of each returned label. The labels still belong to the scene, so the list must not be
    // used once the scene is gone.
    QList<MNSeatTextGraphicsItem *> labels;
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items) {
        auto *label = dynamic_cast<MNSeatTextGraphicsItem *>(item);
        // Items of other kinds fail the cast and are passed over. Hidden labels are left out as
        // well, so a seat text that is not shown cannot influence the measured size.
        if (!label || !label->isVisible())
            continue;
        // The order of the product matters: a point goes from label to scene first, then from
        // scene to view. With a view scaled by 0.5, a label placed at scene position (100, 50) is
        // painted at (50, 25), so the text is fitted at the zoom the user sees.
        painter.setWorldTransform(label->sceneTransform() * viewTransform);
        label->paint(&painter, &option, nullptr);
        labels.append(label);
    }
    return labels;
}

} // namespace

// The document and live scene are used through the pointers given here, so the document must
// outlive the dialog. The live scene may be null, in which case the preview and the font
// measurement keep their scenes' own display settings. An empty deliveredThemes means the standard
// update file is used for themes.
MNColoursAndFontsDlgImpl::MNColoursAndFontsDlgImpl(QWidget *parent, MNDocument *document,
                                                   int mode, const QString &colourByFieldName,
                                                   MNGraphicsScene *liveScene,
                                                   const QString &deliveredThemes)
    : MNDialog(parent, true),
      m_document(document),
      m_mode(mode),
      m_colourByFieldName(colourByFieldName),
      m_liveScene(liveScene),
      m_deliveredThemes(deliveredThemes)
{
    MNBusyCursor busy;
    buildPreviewPlan();
    buildForm();
    setupDialog(true);

    // Auto sizing measures the seat labels that carry text, so with nobody seated there is nothing
    // to measure and the button stays off.
    m_seatAutoSizeButton->setEnabled(m_document->assignedGuestCount() > 0);
    for (MNGradientWidgetImpl *fill :
         {m_tablesGradientWidget, m_seatsGradientWidget, m_insideGradientWidget})
        fill->setDocument(m_document);
    // The drawing area fill, the colour outside it and both chart colours are offered without
    // transparency, unlike the table, seat, legend and selection colours.
    m_insideGradientWidget->setAlphaAllowed(false);
    for (MNColourButton *button :
         {m_outsideColourButton, m_chartBackgroundColourButton, m_chartTextColourButton})
        button->setShowAlpha(false);

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &MNColoursAndFontsDlgImpl::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &MNDialog::reject);
    connect(m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNDialog::help);
    connect(m_buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            &MNColoursAndFontsDlgImpl::apply);
    // These two lists are used twice: here to refresh the preview, and again near the end of the
    // constructor to mark the form modified. A new colour button or fill has to be added to them
    // to get both behaviours.
    const QList<MNColourButton *> colourButtons = {
        m_tableEdgeColourButton,  m_tableTextColourButton,  m_seatEdgeColourButton,
        m_seatTextColourButton,   m_legendTextColourButton, m_outsideColourButton,
        m_selectedColourButton,   m_chartBackgroundColourButton, m_chartTextColourButton};
    const QList<MNGradientWidgetImpl *> fills = {m_tablesGradientWidget, m_seatsGradientWidget,
                                                 m_insideGradientWidget};
    for (MNColourButton *button : colourButtons)
        connect(button, &MNColourButton::colourChanged, this,
                &MNColoursAndFontsDlgImpl::updatePreview);
    for (MNGradientWidgetImpl *fill : fills)
        connect(fill, &MNFillPicker::gradientChanged, this,
                &MNColoursAndFontsDlgImpl::updatePreview);
    connect(m_tableFontButton, &QPushButton::clicked, this,
            &MNColoursAndFontsDlgImpl::changeTablesFont);
    connect(m_seatFontButton, &QPushButton::clicked, this,
            &MNColoursAndFontsDlgImpl::changeSeatsFont);
    connect(m_textFontButton, &QPushButton::clicked, this,
            &MNColoursAndFontsDlgImpl::changeTextFont);
    connect(m_legendFontButton, &QPushButton::clicked, this,
            &MNColoursAndFontsDlgImpl::changeLegendFont);
    connect(m_seatAutoSizeButton, &QPushButton::clicked, this,
            &MNColoursAndFontsDlgImpl::autoSizeSeatsFont);
    connect(m_defaultButton, &QPushButton::clicked, this, &MNColoursAndFontsDlgImpl::setDefault);
    connect(m_moreFontsButton, &QPushButton::clicked, this, &MNColoursAndFontsDlgImpl::moreFonts);
    connect(m_loadThemeButton, &QToolButton::clicked, this, &MNColoursAndFontsDlgImpl::loadTheme);
    connect(m_saveThemeButton, &QToolButton::clicked, this, &MNColoursAndFontsDlgImpl::saveTheme);
    connect(m_deleteThemeButton, &QToolButton::clicked, this,
            &MNColoursAndFontsDlgImpl::deleteTheme);
    connect(m_themeListBox, &QListWidget::currentRowChanged, this,
            &MNColoursAndFontsDlgImpl::updateButtonStatus);
    // A double click reaches loadTheme() without passing through the Load button, so that slot
    // checks for a current item itself.
    connect(m_themeListBox, &QListWidget::itemDoubleClicked, this,
            &MNColoursAndFontsDlgImpl::loadTheme);

    // The widgets must hold the document's values before updatePreview() runs, because the preview
    // is painted from the widgets and not from the document. The mode's widgets are hidden before
    // the focus is given, so that it lands on one that stays visible.
    loadFromDocument();
    applyModeVisibility();
    if (isPlanMode())
        m_tablesGradientWidget->setFocus();
    else
        m_chartBackgroundColourButton->setFocus();
    updatePreview();
    populateThemes();

    // Connected only now, after loading and the first preview, so that signals sent while the
    // widgets were being filled cannot mark the form as changed. Qt calls slots in the order they
    // were connected, so on a user edit the preview is refreshed first and the modified mark
    // follows.
    auto modified = [this] { setModified(true); };
    for (MNColourButton *button : colourButtons)
        connect(button, &MNColourButton::colourChanged, this, modified);
    for (MNGradientWidgetImpl *fill : fills)
        connect(fill, &MNFillPicker::gradientChanged, this, modified);
    connect(m_vizButton, &QPushButton::clicked, this,
            &MNColoursAndFontsDlgImpl::onVizButtonClicked);
    // Gives the dialog a clean starting state, whatever the set-up steps above did to the modified
    // mark.
    clearModified();

    // Backspace works as a second delete key beside the button's own Del shortcut. It calls
    // deleteTheme() directly, whether or not the button is enabled, and relies on the null check
    // there.
    addShortcut(this, QKeySequence(Qt::Key_Backspace), this,
                &MNColoursAndFontsDlgImpl::deleteTheme);
    restoreDialogGeometry(this);
    // A posted event is delivered when control is back in the event loop, after the constructor
    // has returned. The fit made by updatePreview() above used whatever size the view had at that
    // moment; customEvent() repeats it. Qt deletes the event after delivery.
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(coloursFitPreviewEvent)));
}

MNColoursAndFontsDlgImpl::~MNColoursAndFontsDlgImpl()
{
    // Saving in the destructor covers OK, Cancel and closing the window alike. It pairs with
    // restoreDialogGeometry() in the constructor.
    saveWidgetGeometry(this);
}

void MNColoursAndFontsDlgImpl::onVizButtonClicked()
{
    // The visualization dialog writes into the live plan itself, which
    // announces the new colours to every view.
    MNVisualizationDlgImpl dialog(this, m_document, m_colourByFieldName);
    // The result is not looked at, and nothing is read back into this dialog's own widgets.
    // Cancelling this dialog afterwards does not undo what was changed there.
    dialog.exec();
}

QString MNColoursAndFontsDlgImpl::helpPage() const
{
    return QStringLiteral("Fonts_and_colours_window.htm");
}

// Copies both looks whatever the mode is. The preview table and its guests are not made here but
// on the first updatePreview(), and from then on each preview overwrites the values that have a
// widget.
void MNColoursAndFontsDlgImpl::buildPreviewPlan()
{
    // Only the look, the chair size and the textures are needed: copying the
    // whole plan would cost time linear in its guests and pictures.
    m_previewPlan.setFloorPlanLook(m_document->floorPlanLook());
    m_previewPlan.setKorvelLook(m_document->korvelLook());
}

// Creates the widgets of all modes without looking at m_mode; applyModeVisibility() later hides
// those that do not belong. The other methods can therefore use any widget pointer without a null
// check. The preview frame is the exception: it is left empty for updatePreview() to fill.
void MNColoursAndFontsDlgImpl::buildForm()
{
    setObjectName(QStringLiteral("MNColoursAndFontsDlg"));
    setWindowTitle(tr("Fonts and Colours[*]"));
    setWindowIcon(QIcon(QStringLiteral(":/pngs/colours_and_fonts_32.png")));
    resize(791, 566);

    // Column 0 holds the row label, 1 the inside fill, 2 the edge colour, 3 the text colour, 4 the
    // font button and 5 the auto size button. Rows 1 to 5 belong to the plan modes, rows 6 and 7
    // to the charts; rows whose widgets are all hidden take up no height for them.
    auto *grid = new QGridLayout;
    grid->setSpacing(6);
    m_insideLabel = coloursLabel(this, QStringLiteral("m_insideLabel"), tr("Inside"), true);
    m_outsideLabel = coloursLabel(this, QStringLiteral("m_outsideLabel"), tr("Edge"), true);
    m_textLabel = coloursLabel(this, QStringLiteral("m_textLabel"), tr("Text"), true);
    grid->addWidget(m_insideLabel, 0, 1);
    grid->addWidget(m_outsideLabel, 0, 2);
    grid->addWidget(m_textLabel, 0, 3);

    m_tableLabel = coloursLabel(this, QStringLiteral("m_tableLabel"), tr("Table:"), false);
    m_tablesGradientWidget = coloursFill(this, QStringLiteral("m_tablesGradientWidget"),
                                         tr("Change table shape fill colour/gradient/texture."));
    m_tableEdgeColourButton = coloursButton(this, QStringLiteral("m_tableEdgeColourButton"),
                                            tr("Change table edge colour."));
    m_tableTextColourButton = coloursButton(this, QStringLiteral("m_tableTextColourButton"),
                                            tr("Change table text colour."));
    // Alt+F is also given to the chart's text font button further down. The two do not clash
    // because applyModeVisibility() hides one of them in every mode, and a hidden button does not
    // answer its shortcut.
    m_tableFontButton = coloursFontButton(this, QStringLiteral("m_tableFontButton"), tr("Font..."),
                                          QStringLiteral("Alt+F"), tr("Change table font."));
    m_tableLabel->setBuddy(m_tablesGradientWidget);
    grid->addWidget(m_tableLabel, 1, 0);
    grid->addWidget(m_tablesGradientWidget, 1, 1);
    grid->addWidget(m_tableEdgeColourButton, 1, 2);
    grid->addWidget(m_tableTextColourButton, 1, 3);
    grid->addWidget(m_tableFontButton, 1, 4);

    m_seatLabel = coloursLabel(this, QStringLiteral("m_seatLabel"), tr("Seat:"), false);
    m_seatsGradientWidget = coloursFill(this, QStringLiteral("m_seatsGradientWidget"),
                                        tr("Change seat fill colour/gradient/texture."));
    m_seatEdgeColourButton = coloursButton(this, QStringLiteral("m_seatEdgeColourButton"),
                                           tr("Change seat edge colour."));
    m_seatTextColourButton = coloursButton(this, QStringLiteral("m_seatTextColourButton"),
                                           tr("Change seat text colour."));
    m_seatFontButton = coloursFontButton(this, QStringLiteral("m_seatFontButton"), tr("Font..."),
                                         QStringLiteral("Alt+N"), tr("Change seat/guest font."));
    m_seatAutoSizeButton = coloursFontButton(
            this, QStringLiteral("m_seatAutoSizeButton"), tr("Auto size"), QString(),
            tr("Set the font size to the largest size that fits the available space for all "
               "seats.\nRequires at least 1 guest to be seated."));
    m_seatLabel->setBuddy(m_seatsGradientWidget);
    grid->addWidget(m_seatLabel, 2, 0);
    grid->addWidget(m_seatsGradientWidget, 2, 1);
    grid->addWidget(m_seatEdgeColourButton, 2, 2);
    grid->addWidget(m_seatTextColourButton, 2, 3);
    grid->addWidget(m_seatFontButton, 2, 4);
    grid->addWidget(m_seatAutoSizeButton, 2, 5);

    m_legendLabel = coloursLabel(this, QStringLiteral("m_legendLabel"), tr("Legend:"), false);
    m_legendTextColourButton = coloursButton(this, QStringLiteral("m_legendTextColourButton"),
                                             tr("Change legend text colour."));
    m_legendFontButton = coloursFontButton(this, QStringLiteral("m_legendFontButton"),
                                           tr("Font..."), QStringLiteral("Alt+T"),
                                           tr("Change legend font."));
    m_legendLabel->setBuddy(m_legendTextColourButton);
    grid->addWidget(m_legendLabel, 3, 0);
    // The legend has neither fill nor edge, so its colour button goes straight to column 3, under
    // the Text heading.
    grid->addWidget(m_legendTextColourButton, 3, 3);
    grid->addWidget(m_legendFontButton, 3, 4);

    m_drawAreaLabel =
            coloursLabel(this, QStringLiteral("m_drawAreaLabel"), tr("Drawing area:"), false);
    m_insideGradientWidget = coloursFill(this, QStringLiteral("m_insideGradientWidget"),
                                         tr("Change drawing area fill colour/gradient/texture."));
    m_outsideColourButton = coloursButton(this, QStringLiteral("m_outsideColourButton"),
                                          tr("Change outside drawing area colour."));
    m_drawAreaLabel->setBuddy(m_insideGradientWidget);
    grid->addWidget(m_drawAreaLabel, 4, 0);
    grid->addWidget(m_insideGradientWidget, 4, 1);
    grid->addWidget(m_outsideColourButton, 4, 2);

    m_selectedLabel = coloursLabel(this, QStringLiteral("m_selectedLabel"), tr("Selected:"), false);
    m_selectedColourButton = coloursButton(this, QStringLiteral("m_selectedColourButton"),
                                           tr("Change selected (highlight) colour."));
    m_selectedLabel->setBuddy(m_selectedColourButton);
    grid->addWidget(m_selectedLabel, 5, 0);
    // Spans columns 2 and 3, since the selection has one colour where other rows have separate
    // edge and text colours.
    grid->addWidget(m_selectedColourButton, 5, 2, 1, 2);

    m_chartBackgroundLabel = coloursLabel(this, QStringLiteral("m_chartBackgroundLabel"),
                                          tr("Background:"), false);
    m_chartBackgroundColourButton = coloursButton(
            this, QStringLiteral("m_chartBackgroundColourButton"), tr("Change background fill."));
    m_chartBackgroundLabel->setBuddy(m_chartBackgroundColourButton);
    grid->addWidget(m_chartBackgroundLabel, 6, 0);
    grid->addWidget(m_chartBackgroundColourButton, 6, 1, 1, 3);

    m_chartTextLabel = coloursLabel(this, QStringLiteral("m_chartTextLabel"), tr("Text:"), false);
    m_chartTextColourButton = coloursButton(this, QStringLiteral("m_chartTextColourButton"),
                                            tr("Change text colour."));
    m_textFontButton = coloursFontButton(this, QStringLiteral("m_textFontButton"), tr("Font..."),
                                         QStringLiteral("Alt+F"), tr("Change text font."));
    m_chartTextLabel->setBuddy(m_chartTextColourButton);
    grid->addWidget(m_chartTextLabel, 7, 0);
    grid->addWidget(m_chartTextColourButton, 7, 1, 1, 3);
    grid->addWidget(m_textFontButton, 7, 4);

    m_vizButton = new QPushButton(tr("Visualization..."), this);
    m_vizButton->setObjectName(QStringLiteral("m_vizButton"));
    m_vizButton->setToolTip(tr("Change vizualization colours."));
    m_moreFontsButton = coloursFontButton(this, QStringLiteral("m_moreFontsButton"),
                                          tr("More fonts..."), QStringLiteral("Alt+M"),
                                          tr("Show Mensaro fonts web page."));
    m_moreFontsButton->setMinimumWidth(60);
    m_defaultButton = coloursFontButton(this, QStringLiteral("m_defaultButton"), tr("Default"),
                                        QStringLiteral("Alt+D"),
                                        tr("Revert to default fonts and colours."));
    m_defaultButton->setMinimumWidth(60);
    auto *buttonsRow = new QHBoxLayout;
    buttonsRow->addStretch();
    buttonsRow->addWidget(m_vizButton);
    buttonsRow->addWidget(m_moreFontsButton);
    buttonsRow->addWidget(m_defaultButton);
    buttonsRow->addStretch();

    m_themesGroup = new QGroupBox(tr("Themes"), this);
    m_themesGroup->setObjectName(QStringLiteral("groupBox"));
    m_themeListBox = new QListWidget(m_themesGroup);
    m_themeListBox->setObjectName(QStringLiteral("m_themeListBox"));
    m_themeListBox->setToolTip(tr("Available themes."));
    m_themeListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    m_themeListBox->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_themeListBox->setIconSize(QSize(16, 16));
    m_themeListBox->setUniformItemSizes(true);
    // Builds the three theme buttons alike. It reads m_themesGroup when called, so the group box
    // must exist before the first use; the buttons are parented to it and not to the dialog.
    auto themeButton = [this](const QString &name, const QString &text, const QString &icon,
                              const QString &toolTip) {
        auto *button = new MNToolButton(m_themesGroup);
        button->setObjectName(name);
        button->setText(text);
        button->setIcon(QIcon(icon));
        button->setIconSize(QSize(24, 24));
        button->setToolTip(toolTip);
        return button;
    };
    m_loadThemeButton = themeButton(QStringLiteral("m_loadThemeButton"), tr("Load"),
                                    QStringLiteral(":/pngs/right_arrow_32.png"),
                                    tr("Load selected theme."));
    m_saveThemeButton = themeButton(QStringLiteral("m_saveThemeButton"), tr("Save"),
                                    QStringLiteral(":/pngs/left_arrow_32.png"),
                                    tr("Save current as new theme."));
    m_deleteThemeButton = themeButton(QStringLiteral("m_deleteThemeButton"), tr("Del"),
                                      QStringLiteral(":/pngs/delete_32.png"),
                                      tr("Delete selected theme."));
    // A disabled button ignores its shortcut, so Del does nothing while no theme is current.
    m_deleteThemeButton->setShortcut(QKeySequence(QStringLiteral("Del")));
    // The list is still empty at this point. From here on updateButtonStatus() decides, while Save
    // stays enabled because it needs no selected theme.
    m_loadThemeButton->setEnabled(false);
    m_deleteThemeButton->setEnabled(false);
    auto *themeButtons = new QVBoxLayout;
    themeButtons->addStretch();
    themeButtons->addWidget(m_loadThemeButton);
    themeButtons->addWidget(m_saveThemeButton);
    themeButtons->addWidget(m_deleteThemeButton);
    themeButtons->addStretch();
    auto *themesLayout = new QHBoxLayout(m_themesGroup);
    themesLayout->addWidget(m_themeListBox, 1);
    themesLayout->addLayout(themeButtons);

    auto *left = new QVBoxLayout;
    left->addLayout(grid);
    left->addLayout(buttonsRow);
    left->addWidget(m_themesGroup, 1);

    m_previewGroupBox = new QGroupBox(tr("Preview"), this);
    m_previewGroupBox->setObjectName(QStringLiteral("m_previewGroupBox"));
    // The stretch factors in the policy, with the stretch of 1 given to the right-hand column
    // below, hand extra window width to the preview rather than to the controls.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHorizontalStretch(2);
    policy.setVerticalStretch(3);
    m_previewGroupBox->setSizePolicy(policy);
    // Gets its content from the first updatePreview(): a graphics view for the plans, a text box
    // for the charts.
    m_frame = new QFrame(m_previewGroupBox);
    m_frame->setObjectName(QStringLiteral("m_frame"));
    m_frame->setFrameShape(QFrame::Box);
    auto *previewLayout = new QVBoxLayout(m_previewGroupBox);
    previewLayout->addWidget(m_frame);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                               | QDialogButtonBox::Apply | QDialogButtonBox::Help,
                                       this);
    m_buttonBox->setObjectName(QStringLiteral("m_buttonBox"));
    auto *right = new QVBoxLayout;
    right->addWidget(m_previewGroupBox, 1);
    right->addWidget(m_buttonBox);

    // Passing the dialog as parent installs this as its main layout, the one updatePreview()
    // activates through layout().
    auto *top = new QHBoxLayout(this);
    top->setContentsMargins(11, 11, 11, 11);
    top->setSpacing(6);
    top->addLayout(left);
    top->addLayout(right, 1);

    // The keyboard order, which differs from the order of creation: the theme list comes last,
    // after its buttons. Hidden widgets can stay in the chain, because Tab skips them.
    const QList<QWidget *> order = {
        m_tablesGradientWidget, m_tableEdgeColourButton, m_tableTextColourButton,
        m_tableFontButton,      m_seatsGradientWidget,   m_seatEdgeColourButton,
        m_seatTextColourButton, m_seatFontButton,        m_seatAutoSizeButton,
        m_legendTextColourButton, m_legendFontButton,    m_insideGradientWidget,
        m_outsideColourButton,  m_selectedColourButton,  m_chartBackgroundColourButton,
        m_chartTextColourButton, m_textFontButton,       m_vizButton,
        m_moreFontsButton,      m_defaultButton,         m_loadThemeButton,
        m_saveThemeButton,      m_deleteThemeButton,     m_themeListBox};
    // Links neighbours pairwise and must run front to back, since each call places the second
    // widget right after the first. The first pass, with i = 1, puts the table edge button after
    // the table fill.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

// Starts from a form on which everything is visible and only hides, so it is meant to run once.
// Widgets hidden explicitly stay hidden when the dialog itself is shown. A widget added to
// buildForm() appears in all modes unless it is listed here.
void MNColoursAndFontsDlgImpl::applyModeVisibility()
{
    QList<QWidget *> hidden;
    if (m_mode == FloorPlan) {
        hidden = {m_legendLabel,          m_legendTextColourButton, m_legendFontButton,
                  m_chartBackgroundLabel, m_chartBackgroundColourButton, m_chartTextLabel,
                  m_chartTextColourButton, m_textFontButton};
    } else if (m_mode == TablePlan) {
        // Unlike the floor plan, this mode keeps the legend row but has no colour for the area
        // outside the drawing; writeKorvelAppearance() leaves that value alone to match.
        hidden = {m_chartBackgroundLabel, m_chartBackgroundColourButton, m_chartTextLabel,
                  m_chartTextColourButton, m_textFontButton, m_outsideColourButton};
    } else {
        // Both chart modes end up here and keep just the background and text rows, the theme group
        // and the buttons common to all modes.
        hidden = {m_insideLabel,           m_outsideLabel,          m_textLabel,
                  m_tableLabel,            m_tablesGradientWidget,  m_tableEdgeColourButton,
                  m_tableTextColourButton, m_tableFontButton,       m_seatLabel,
                  m_seatsGradientWidget,   m_seatEdgeColourButton,  m_seatTextColourButton,
                  m_seatFontButton,        m_seatAutoSizeButton,    m_legendLabel,
                  m_legendTextColourButton, m_legendFontButton,     m_drawAreaLabel,
                  m_insideGradientWidget,  m_outsideColourButton,   m_selectedLabel,
                  m_selectedColourButton,  m_vizButton};
    }
    for (QWidget *widget : hidden)
        widget->hide();
}

// Fills the widgets that the current mode shows, plus the font members, which have no widget of
// their own to hold them. It is the inverse of the write...Appearance() functions: a value added
// to one side must be added to the other, or apply() would store something that was never loaded.
void MNColoursAndFontsDlgImpl::loadFromDocument()
{
    switch (m_mode) {
    case FloorPlan: {
        const MNPlanLook &look = m_document->floorPlanLook();
        m_tablesGradientWidget->setGradient(look.tablesFill);
        coloursSetColour(m_tableEdgeColourButton, look.tablesEdgeColour);
        coloursSetColour(m_tableTextColourButton, look.tableTextColour);
        m_tableFont = look.tableFont;
        m_seatsGradientWidget->setGradient(look.seatsFill);
        coloursSetColour(m_seatEdgeColourButton, look.seatsEdgeColour);
        coloursSetColour(m_seatTextColourButton, look.seatsTextColour);
        m_seatFont = look.seatFont;
        m_insideGradientWidget->setGradient(look.insideFill);
        coloursSetColour(m_outsideColourButton, look.outsideColour);
        // The selection colour is read from the document itself and not from the look, so code
        // that copies a look has to carry this colour over separately.
        coloursSetColour(m_selectedColourButton, m_document->floorPlanSelectedColour());
        break;
    }
    case TablePlan: {
        const MNPlanLook &look = m_document->korvelLook();
        m_tablesGradientWidget->setGradient(look.tablesFill);
        coloursSetColour(m_tableEdgeColourButton, look.tablesEdgeColour);
        coloursSetColour(m_tableTextColourButton, look.tableTextColour);
        m_tableFont = look.tableFont;
        m_seatsGradientWidget->setGradient(look.seatsFill);
        coloursSetColour(m_seatEdgeColourButton, look.seatsEdgeColour);
        coloursSetColour(m_seatTextColourButton, look.seatsTextColour);
        m_seatFont = look.seatFont;
        coloursSetColour(m_legendTextColourButton, look.legendColour);
        m_legendFont = look.legendFont;
        m_insideGradientWidget->setGradient(look.insideFill);
        coloursSetColour(m_selectedColourButton, m_document->korvelSelectedColour());
        break;
    }
    case TableChart:
        // A chart background is stored as a gradient but edited with a plain colour button, so the
        // average of the gradient stands in for it.
        coloursSetColour(m_chartBackgroundColourButton,
                         m_document->tableChartBackground().averageColour());
        coloursSetColour(m_chartTextColourButton, m_document->tableChartTextColour());
        m_textFont = m_document->tableChartFont();
        break;
    // Any mode other than the three above is treated as the guest chart. The other switches in
    // this class use the same fallback.
    default:
        coloursSetColour(m_chartBackgroundColourButton,
                         m_document->guestChartBackground().averageColour());
        coloursSetColour(m_chartTextColourButton, m_document->guestChartTextColour());
        m_textFont = m_document->guestChartFont();
        break;
    }
}

// Takes the target as an argument because it serves three documents: the live plan in apply(), the
// preview plan in updatePreview() and the scratch plan in differsFromDocument(). It must therefore
// have no effects beyond the document it is given.
void MNColoursAndFontsDlgImpl::writeFloorPlanAppearance(MNDocument *document)
{
    document->setFloorPlanSeatsColour(m_seatsGradientWidget->gradient());
    document->setFloorPlanSeatsEdgeColour(m_seatEdgeColourButton->colour());
    document->setFloorPlanTablesColour(m_tablesGradientWidget->gradient());
    document->setFloorPlanTablesEdgeColour(m_tableEdgeColourButton->colour());
    document->setFloorPlanSeatsTextColour(m_seatTextColourButton->colour());
    document->setFloorPlanTableTextColour(m_tableTextColourButton->colour());
    document->setFloorPlanTableFont(m_tableFont);
    document->setFloorPlanSeatFont(m_seatFont);
    document->setFloorPlanSelectedColour(m_selectedColourButton->colour());
    document->setFloorPlanInsideColour(m_insideGradientWidget->gradient());
    document->setFloorPlanOutsideColour(m_outsideColourButton->colour());
    // Each of the three fills may be a texture. For those the texture is handed to the document as
    // well as the fill that uses it; plain colours and gradients have none to add. The braces hold
    // copies of the fills that live until the loop ends, so the reference stays valid.
    for (const MNGradient &fill : {m_seatsGradientWidget->gradient(),
                                   m_tablesGradientWidget->gradient(),
                                   m_insideGradientWidget->gradient()}) {
        if (fill.kind() == MNGradient::Texture)
            document->addTexture(fill.texture());
    }
}

// Korvel counterpart of writeFloorPlanAppearance(), used on the same three kinds of document. It
// writes the legend's colour and font, which the floor plan lacks, and no outside colour.
void MNColoursAndFontsDlgImpl::writeKorvelAppearance(MNDocument *document)
{
    document->setKorvelSeatsColour(m_seatsGradientWidget->gradient());
    document->setKorvelSeatsEdgeColour(m_seatEdgeColourButton->colour());
    document->setKorvelTablesColour(m_tablesGradientWidget->gradient());
    document->setKorvelTablesEdgeColour(m_tableEdgeColourButton->colour());
    document->setKorvelSeatsTextColour(m_seatTextColourButton->colour());
    document->setKorvelTableTextColour(m_tableTextColourButton->colour());
    document->setKorvelTableFont(m_tableFont);
    document->setKorvelSeatFont(m_seatFont);
    document->setKorvelSelectedColour(m_selectedColourButton->colour());
    document->setKorvelLegendColour(m_legendTextColourButton->colour());
    document->setKorvelLegendFont(m_legendFont);
    document->setKorvelInsideColour(m_insideGradientWidget->gradient());
}

// Header and footer follow the text colour as long as they had the same colour before. With black
// text, a black header and a red footer, choosing blue turns text and header blue and leaves the
// footer red, since that was a choice of its own.
void MNColoursAndFontsDlgImpl::writeChartAppearance(MNDocument *document)
{
    const QColor text = m_chartTextColourButton->colour();
    const MNGradient background(m_chartBackgroundColourButton->colour());
    if (m_mode == TableChart) {
        // The old colour must be read before setTableChartTextColour() below replaces it;
        // afterwards the header and footer would be compared with the new colour and the link
        // would be lost.
        const QColor old = document->tableChartTextColour();
        if (document->tableChartHeader().colour() == old) {
            MNHeaderFooter header = document->tableChartHeader();
            header.setColour(text);
            document->setTableChartHeader(header);
        }
        if (document->tableChartFooter().colour() == old) {
            MNHeaderFooter footer = document->tableChartFooter();
            footer.setColour(text);
            document->setTableChartFooter(footer);
        }
        document->setTableChartBackground(background);
        document->setTableChartTextColour(text);
        document->setTableChartFont(m_textFont);
    } else {
        // The guest chart follows the same steps and depends on the same order: compare with the
        // old colour first, store the new one last.
        const QColor old = document->guestChartTextColour();
        if (document->guestChartHeader().colour() == old) {
            MNHeaderFooter header = document->guestChartHeader();
            header.setColour(text);
            document->setGuestChartHeader(header);
        }
        if (document->guestChartFooter().colour() == old) {
            MNHeaderFooter footer = document->guestChartFooter();
            footer.setColour(text);
            document->setGuestChartFooter(footer);
        }
        document->setGuestChartBackground(background);
        document->setGuestChartTextColour(text);
        document->setGuestChartFont(m_textFont);
    }
}

// Tells apply() whether writing the widgets would change anything. The plan modes carry out the
// write on a throwaway document and compare the looks, so they need no field-by-field list; the
// chart modes compare their three values directly.
bool MNColoursAndFontsDlgImpl::differsFromDocument()
{
    // Written into a scratch plan that starts as the live one looks.
    MNDocument scratch;
    switch (m_mode) {
    case FloorPlan:
        // The starting copy matters because the write functions do not set every field. The Korvel
        // one, for instance, leaves the outside colour alone, so in an unprepared scratch plan
        // that field could differ although the user changed nothing.
        scratch.setFloorPlanLook(m_document->floorPlanLook());
        scratch.setFloorPlanSelectedColour(m_document->floorPlanSelectedColour());
        writeFloorPlanAppearance(&scratch);
        return scratch.floorPlanLook() != m_document->floorPlanLook();
    case TablePlan:
        scratch.setKorvelLook(m_document->korvelLook());
        scratch.setKorvelSelectedColour(m_document->korvelSelectedColour());
        writeKorvelAppearance(&scratch);
        return scratch.korvelLook() != m_document->korvelLook();
    case TableChart:
        // Header and footer need no test of their own: writeChartAppearance() changes them just
        // when the text colour changes, and that is compared here.
        return !(m_document->tableChartBackground() == MNGradient(m_chartBackgroundColourButton->colour()))
                || m_document->tableChartTextColour() != m_chartTextColourButton->colour()
                || m_document->tableChartFont() != m_textFont;
    default:
        return !(m_document->guestChartBackground() == MNGradient(m_chartBackgroundColourButton->colour()))
                || m_document->guestChartTextColour() != m_chartTextColourButton->colour()
                || m_document->guestChartFont() != m_textFont;
    }
}

// Writes the widgets into the live document. False means the user backed out at the warning and
// nothing was written; accept() then keeps the dialog open. True is returned even when there was
// nothing to change.
bool MNColoursAndFontsDlgImpl::apply()
{
    if (isPlanMode()) {
        const MNGradient selectedFill(m_selectedColourButton->colour());
        // The selected colour is turned into a plain fill so that it can be compared with the
        // drawing area's fill. A gradient or texture inside is a different fill and brings up no
        // warning.
        if (m_insideGradientWidget->gradient() == selectedFill) {
            const int answer = showWarningMessage(
                    tr("The 'Selected' colour and the 'Drawing area/Inside' colours are the "
                       "same. This could be very confusing. Are you sure you want to do this?"),
                    tr("OK"), tr("Cancel"));
            // Zero is the first button, OK. Any other answer makes the two colours differ again
            // before returning. If the selected colour is not the standard highlight, it is reset
            // to that; if it is, the drawing area turns white instead. Resetting the highlight in
            // the second case would change nothing, and the same warning would come back on the
            // next try.
            if (answer != 0) {
                if (m_selectedColourButton->colour() != MNDocument::highlightColour())
                    coloursSetColour(m_selectedColourButton, MNDocument::highlightColour());
                else
                    m_insideGradientWidget->setGradient(MNGradient(QColor(Qt::white)));
                updatePreview();
                return false;
            }
        }
    }
    // Set after the question, so the message box above appears with the normal cursor.
    MNBusyCursor busy;
    // An unchanged look takes no undo step, which would push real history
    // out of the short undo list.
    if (differsFromDocument()) {
        // The checkpoint is taken before the first write, while the document still has the look
        // that undo should bring back. Without shell services no undo step is made, but the change
        // itself still goes through.
        if (MNShellServices *shell = shellServices())
            shell->addUndoCheckpointFor(m_document, tr("Change colours and fonts"));
        switch (m_mode) {
        case FloorPlan:
            writeFloorPlanAppearance(m_document);
            break;
        case TablePlan:
            writeKorvelAppearance(m_document);
            break;
        // Serves both charts; writeChartAppearance() looks at the mode again to choose between
        // them.
        default:
            writeChartAppearance(m_document);
            break;
        }
    }
    // Sent even when nothing differed, so Apply always makes the views refresh.
    emit m_document->eventRefresh();
    clearModified();
    return true;
}

void MNColoursAndFontsDlgImpl::accept()
{
    // The base class is called directly, so the dialog closes just when the values have been
    // stored.
    if (apply())
        QDialog::accept();
}

// Works on a reference to one of the font members, so the four callers below differ only in the
// member they pass. On Cancel the member, the preview and the modified mark are all left alone.
// The document gets the font later, through apply().
void MNColoursAndFontsDlgImpl::pickFont(QFont &font)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, this, QString());
    if (!ok)
        return;
    font = chosen;
    updatePreview();
    setModified(true);
}

void MNColoursAndFontsDlgImpl::changeTablesFont()
{
    pickFont(m_tableFont);
}

void MNColoursAndFontsDlgImpl::changeSeatsFont()
{
    pickFont(m_seatFont);
}

void MNColoursAndFontsDlgImpl::changeTextFont()
{
    pickFont(m_textFont);
}

void MNColoursAndFontsDlgImpl::changeLegendFont()
{
    pickFont(m_legendFont);
}

// Finds the largest pixel size at which the text of all seats fits. It rebuilds the scene from a
// copy of the plan, has the labels fit themselves by painting them once, and takes the smallest
// size they report. It uses its arguments and no state of the dialog. The result is 0 when no
// visible label has text or a fitted size.
int MNColoursAndFontsDlgImpl::measureSeatFontPixelSize(const MNDocument *document,
                                                       const MNGraphicsScene *scene,
                                                       bool floorPlan)
{
    // A copy of the plan with the largest font: the live plan, its panes and
    // its needs-saving flag stay as they are whatever happens here.
    MNDocument copy(*document);
    MNGraphicsScene *measuring = nullptr;
    QTransform viewTransform;
    // The live view's transform brings its zoom into the measurement. With no scene, or a scene
    // shown in no view, the transform stays the identity and the labels are measured unscaled.
    if (scene && !scene->views().isEmpty())
        viewTransform = scene->views().first()->viewportTransform();
    if (floorPlan) {
        // The size of 100 pixels is the starting point from which the labels fit themselves.
        // Family, weight and style stay as in the plan's own seat font, because they affect the
        // width of the text.
        QFont font = copy.floorPlanSeatFont();
        font.setPixelSize(100);
        copy.setFloorPlanSeatFont(font);
        measuring = new MNFloorPlanGraphicsScene(nullptr, &copy);
    } else {
        QFont font = copy.korvelSeatFont();
        font.setPixelSize(100);
        copy.setKorvelSeatFont(font);
        auto *korvel = new MNKorvelGraphicsScene(nullptr, &copy);
        const auto *live = qobject_cast<const MNKorvelGraphicsScene *>(scene);
        // Takes the table shown in the live scene when there is one. Otherwise the first table is
        // used, or -1 when the plan has no tables.
        korvel->setCurrentTableIndex(live ? live->currentTableIndex() : (copy.tableCount() > 0 ? 0 : -1));
        measuring = korvel;
    }
    // Declared after the copy, so it is destroyed first. The scene points into the copy and must
    // not outlive it, and this order holds on every way out of the function.
    std::unique_ptr<MNGraphicsScene> owner(measuring);
    if (scene) {
        // Display style and name order determine what text a label holds and the room it has, so
        // they must match the live scene before the refresh below builds on them.
        measuring->setSeatDisplay(scene->seatDisplay());
        measuring->setNameOrder(scene->nameOrder());
    }
    measuring->updateOnRefresh();
    int smallest = 0;
    const QList<MNSeatTextGraphicsItem *> labels =
            coloursPaintSeatLabels(measuring, viewTransform);
    for (const MNSeatTextGraphicsItem *label : labels) {
        // Empty seats are passed over, as their labels say nothing about fitting text. With fitted
        // sizes of 18, 12 and 25 and one empty label the result is 12; the zero start value of
        // smallest means that no size has been seen yet.
        if (label->labelIsEmpty() || label->fittedPixelSize() <= 0)
            continue;
        if (smallest == 0 || label->fittedPixelSize() < smallest)
            smallest = label->fittedPixelSize();
    }
    return smallest;
}

// Changes the dialog's seat font and not the document, so the result can still be cancelled. When
// nothing could be measured the font stays as it was and the form is not marked modified.
void MNColoursAndFontsDlgImpl::autoSizeSeatsFont()
{
    if (!isPlanMode())
        return;
    MNBusyCursor busy;
    // The measurement reads the live plan: a family just chosen in this dialog plays no part until
    // Apply has stored it.
    const int size = measureSeatFontPixelSize(m_document, m_liveScene, m_mode == FloorPlan);
    if (size <= 0)
        return;
    m_seatFont.setPixelSize(size);
    updatePreview();
    setModified(true);
}

// Puts the default values into the widgets and font members; the document keeps its look until
// apply(). The colours of the unused chart branch in currentTheme() repeat the plan values given
// here, so the two places should be changed together.
void MNColoursAndFontsDlgImpl::setDefault()
{
    if (isPlanMode()) {
        m_tablesGradientWidget->setGradient(MNGradient(Qt::white, QColor(234, 234, 234), 0));
        coloursSetColour(m_tableEdgeColourButton, QColor(214, 214, 214));
        coloursSetColour(m_tableTextColourButton, QColor(86, 86, 86));
        m_tableFont = coloursDefaultFont(28);
        m_seatsGradientWidget->setGradient(MNGradient(Qt::white, QColor(229, 220, 184), 0));
        coloursSetColour(m_seatEdgeColourButton, QColor(214, 165, 90));
        coloursSetColour(m_seatTextColourButton, QColor(86, 66, 36));
        m_seatFont = coloursDefaultFont(16);
        m_insideGradientWidget->setGradient(MNGradient(Qt::white, Qt::white, 0));
        coloursSetColour(m_outsideColourButton, QColor(204, 204, 204));
        coloursSetColour(m_selectedColourButton, MNDocument::highlightColour());
        // The legend row is shown in this mode alone, so the floor plan leaves its values
        // untouched.
        if (m_mode == TablePlan) {
            m_legendFont = coloursDefaultFont(18);
            coloursSetColour(m_legendTextColourButton, QColor(Qt::black));
        }
    } else {
        coloursSetColour(m_chartBackgroundColourButton, QColor(Qt::white));
        coloursSetColour(m_chartTextColourButton, QColor(Qt::black));
        m_textFont = coloursDefaultFont(10);
    }
    updatePreview();
    setModified(true);
}

void MNColoursAndFontsDlgImpl::moreFonts()
{
    openUrl(fontsPageAddress());
}

// Shows the current widget values. The first call also builds the preview, as its content depends
// on the mode and the live scene; later calls find m_previewLayout set and go straight to the
// refresh. It writes to the preview plan or the text box and leaves the live document as it is.
void MNColoursAndFontsDlgImpl::updatePreview()
{
    MNBusyCursor busy;
    MNUpdatesDisabler noUpdates(this);
    if (!m_previewLayout) {
        m_previewLayout = new QVBoxLayout(m_frame);
        m_previewLayout->setContentsMargins(1, 1, 1, 1);
        m_previewLayout->setSpacing(1);
        if (isPlanMode()) {
            // Name-only displays get a preview room of 7.0 by 7.0 units, others one of 4.5 by 4.5.
            const bool nameOnly = m_liveScene
                    && (m_liveScene->seatDisplay() == MNSeatDisplay::NameOnlyRadial
                        || m_liveScene->seatDisplay() == MNSeatDisplay::NameOnlyBanquet);
            const double room = nameOnly ? 7.0 : 4.5;
            double across = 0, down = 0, chair = 0, snap = 0;
            bool draw = false, print = false, snapOn = false;
            int gridSize = 1;
            // Of all the values fetched here only the chair size is used, so that chairs in the
            // preview have the same size as in the real plan. The rest are needed to make the
            // call.
            m_document->dimensionsInUnits(0, across, down, chair, draw, print, snapOn, gridSize,
                                          snap);
            // Has to come before the scene is created and its rectangle read: the table is placed
            // at the centre of that rectangle.
            m_previewPlan.setDimensions(0, room, room, chair, false, false, false, 1, 1.0);
            MNGraphicsScene *scene = nullptr;
            if (m_mode == FloorPlan)
                scene = new MNFloorPlanGraphicsScene(this, &m_previewPlan);
            else
                scene = new MNKorvelGraphicsScene(this, &m_previewPlan);
            if (m_liveScene) {
                scene->setSeatDisplay(m_liveScene->seatDisplay());
                scene->setNameOrder(m_liveScene->nameOrder());
            }
            m_previewScene = scene;

            const QRectF rect = scene->sceneRect();
            MNTable *table = m_previewPlan.addTable(
                    newObjectId(), MNTable::Rectangular, QStringLiteral("Table"), 2, 2, 0, 0, {},
                    rect.center(), 0, QString(), true, true, 0, 0, 0, false, {}, 1, true, false,
                    true, MNGradient(), 0, 0);
            MNGroup *group = m_previewPlan.addGroup(newObjectId(), MNGroupContact(),
                                                    QStringLiteral("group"), QString());
            // Fills all seats so that the seat text can be judged. Titles alternate by seat
            // number: seat 0 gets a Mr, seat 1 a Mrs, seat 2 a Mr again.
            for (int i = 0; i < table->seatCount(-1); ++i) {
                const bool man = i % 2 == 0;
                const QString title = man ? QStringLiteral("Mr") : QStringLiteral("Mrs");
                const QString first = QStringLiteral("First");
                const QString last = QStringLiteral("Last");
                MNGuest *guest = m_previewPlan.addGuest(
                        newObjectId(), false,
                        MNGuest::defaultDisplayName(title, first, last, QString()), title, first,
                        last, QString(), QString(), man ? 1 : 2, 0, false, QString(),
                        MNGuest::defaultPicture(man ? 1 : 2, 0), false, 1, QString(),
                        MNGuestContact(), {}, group, false);
                m_previewPlan.assignGuest(guest, table, i, false, false);
            }
            // The current table can be chosen only after addTable() above has put one in the plan;
            // it is the first and sole table there, so its index is 0. For a floor plan the cast
            // gives null and nothing is chosen.
            if (auto *korvel = qobject_cast<MNKorvelGraphicsScene *>(scene))
                korvel->setCurrentTable(0);
            m_previewView = new QGraphicsView(m_frame);
            m_previewView->setObjectName(QStringLiteral("m_previewView"));
            m_previewView->setToolTip(tr("Preview."));
            // Scroll bars would take space from the view and change its size while the content is
            // being fitted to it.
            m_previewView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_previewView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_previewView->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            // Keeps mouse and key events from reaching the scene, so the sample table cannot be
            // selected or moved.
            m_previewView->setInteractive(false);
            m_previewView->setScene(scene);
            m_previewLayout->addWidget(m_previewView);
        } else {
            m_previewTextBox = new QTextEdit(m_frame);
            m_previewTextBox->setObjectName(QStringLiteral("m_previewTextBox"));
            m_previewTextBox->setReadOnly(true);
            m_previewTextBox->setLineWrapMode(QTextEdit::NoWrap);
            m_previewTextBox->setToolTip(tr("Preview."));
            m_previewTextBox->setHtml(
                    m_mode == TableChart
                            ? QStringLiteral("<b>table</b><br/>guest<br/>guest<br/>guest<br/>"
                                             "guest<br/>guest")
                            : QStringLiteral("<b>Guest Table</b><br/>guest table<br/>guest "
                                             "table<br/>guest table<br/>guest table"));
            m_previewLayout->addWidget(m_previewTextBox);
        }
        // Forces the new view to receive its geometry now rather than at the next event;
        // scalePreview() below needs a view size to fit into.
        m_previewLayout->activate();
        if (layout())
            layout()->activate();
    }
    if (m_mode == FloorPlan || m_mode == TablePlan) {
        // The preview plan must have the new values before updateOnRefresh() rebuilds the scene
        // from it, and the fit comes last because a changed font or chair layout can alter the
        // extent of the items.
        if (m_mode == FloorPlan)
            writeFloorPlanAppearance(&m_previewPlan);
        else
            writeKorvelAppearance(&m_previewPlan);
        if (auto *scene = qobject_cast<MNGraphicsScene *>(m_previewScene))
            scene->updateOnRefresh();
        scalePreview();
    } else if (m_previewTextBox) {
        m_previewTextBox->setFont(m_textFont);
        // The chart preview imitates the chart with the text box's own font and palette, so it
        // needs neither plan nor scene.
        QPalette pal = m_previewTextBox->palette();
        pal.setBrush(QPalette::All, QPalette::Base, m_chartBackgroundColourButton->colour());
        pal.setBrush(QPalette::All, QPalette::Text, m_chartTextColourButton->colour());
        m_previewTextBox->setPalette(pal);
        m_previewTextBox->update();
    }
}

// Called from updatePreview(), on resize and from the posted event. A resize can arrive before the
// preview exists, and the chart modes never create a view, hence the test for both pointers.
void MNColoursAndFontsDlgImpl::scalePreview()
{
    if (!m_previewView || !m_previewScene)
        return;
    QRectF rect = m_previewScene->itemsBoundingRect().normalized();
    // Adds a twentieth of the size on every side. Items 200 wide and 100 high get margins of 10
    // and 5, so a rectangle of 220 by 110 is fitted. All four arguments are computed before the
    // rectangle changes, so the margins are equal on opposite sides.
    rect.adjust(-rect.width() / 20, -rect.height() / 20, rect.width() / 20, rect.height() / 20);
    m_previewView->fitInView(rect, Qt::KeepAspectRatio);
    m_previewView->viewport()->update();
}

// Receives the event posted at the end of the constructor and fits the preview again with the size
// the view has by then. Custom events of other types are ignored.
void MNColoursAndFontsDlgImpl::customEvent(QEvent *event)
{
    if (event->type() == QEvent::Type(coloursFitPreviewEvent))
        scalePreview();
}

void MNColoursAndFontsDlgImpl::resizeEvent(QResizeEvent *event)
{
    // The base class goes first; the preview is then fitted to the view again, keeping its
    // proportions.
    MNDialog::resizeEvent(event);
    scalePreview();
}

// Themes

std::pair<int, int> MNColoursAndFontsDlgImpl::themeRows(const QString &name) const
{
    // Binary search, which requires m_themeNames to be sorted by this same case-insensitive
    // comparison. The result is a half-open range of rows. In the list Blue, Green, green, Red the
    // name GREEN gives {1, 3}, while Pink, which is absent, gives the empty range {3, 3}.
    const auto rows = std::equal_range(
            m_themeNames.cbegin(), m_themeNames.cend(), name,
            [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return { int(rows.first - m_themeNames.cbegin()), int(rows.second - m_themeNames.cbegin()) };
}

int MNColoursAndFontsDlgImpl::indexForThemeWithName(const QString &name) const
{
    // Gives the first row of the range, or -1 when it is empty. Because the search ignores case,
    // saving "blue" beside an existing "Blue" counts as a clash in saveTheme().
    const auto [first, end] = themeRows(name);
    return first < end ? first : -1;
}

// Runs when the current row changes, and once more at the end of populateThemes(), so the buttons
// are right even if refilling the list changed no row.
void MNColoursAndFontsDlgImpl::updateButtonStatus()
{
    const bool current = m_themeListBox->currentItem() != nullptr;
    m_loadThemeButton->setEnabled(current);
    m_deleteThemeButton->setEnabled(current);
}

// Merges the delivered themes into the user's library where due and refills the list from it.
// Besides the constructor, saveTheme() and deleteTheme() call it after changing the library, so
// that the list box, m_themeNames and m_themeLines are replaced together and their rows keep
// matching.
void MNColoursAndFontsDlgImpl::populateThemes()
{
    MNBusyCursor busy;
    const MNThemeLibrary standard = MNThemeLibrary::standard();
    // The user's own file is always the standard one; deliveredThemes replaces just the file that
    // updates come from. That is why saving and deleting can go through the plain standard
    // library.
    const MNThemeLibrary library(standard.userFile(), m_deliveredThemes.isEmpty()
                                                              ? standard.updateFile()
                                                              : m_deliveredThemes);
    MNUserSettings *settings = userSettings();
    // Without settings the merge time falls back to the start of 2000, and whatever populate()
    // makes of it is not remembered.
    QDateTime lastMerge = settings ? settings->lastUpdatedThemes()
                                   : QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    const QDateTime before = lastMerge;
    QString warning;
    QString unlisted;
    QStringList names;
    // A merge refused for the files as they are is said once, and not tried
    // again until one of them changes.
    MNThemeMergeRefusal refusal;
    if (settings)
        refusal.refusedFiles = settings->refusedThemesMerge();
    const QString refusedBefore = refusal.refusedFiles;
    // lastMerge and refusal go in with the stored state and may come back changed. The old values
    // were kept above, so the settings are written only when something is new.
    const QStringList lines = library.populate(lastMerge, &warning, &unlisted, &names, &refusal);
    if (!warning.isEmpty())
        qDebug().noquote() << warning;
    if (settings && lastMerge != before)
        settings->setLastUpdatedThemes(lastMerge);
    if (settings && refusal.refusedFiles != refusedBefore)
        settings->setRefusedThemesMerge(refusal.refusedFiles);
    m_themeListBox->clear();
    // The list is filled in one insertion, its rows all of one height: a
    // file of many themes of long names shows at once.
    m_themeNames = names;
    // Row n of this list is the text of the theme named in row n of m_themeNames; loadTheme() uses
    // the row found by name to index it.
    m_themeLines = lines;
    m_themeListBox->addItems(names);
    names.clear();
    const QIcon icon(cachedPixmap(QStringLiteral(":/pngs/colours_and_fonts_32.png")));
    {
        // Each item's icon, without a change signal per item: the rows'
        // layout is still to come.
        const QSignalBlocker quiet(m_themeListBox->model());
        for (int row = 0; row < m_themeListBox->count(); ++row)
            m_themeListBox->item(row)->setIcon(icon);
    }
    m_themeListBox->viewport()->update();
    updateButtonStatus();
    // Themes left out of the list are said, not dropped in silence.
    QStringList said;
    for (const QString &text : { unlisted, refusal.problem }) {
        if (!text.isEmpty())
            said << text;
    }
    if (!said.isEmpty()) {
        // The busy cursor of this function is still active, so the arrow is put over it while the
        // message waits for an answer.
        MNArrowCursor arrow;
        showWarningMessage(said.join(QLatin1String("\n\n")), tr("OK"));
    }
}

// Collects the widgets and fonts into a theme for saveTheme(), which adds the name. A theme
// describes a plan, so the chart modes have to supply values for parts they do not show.
MNTheme MNColoursAndFontsDlgImpl::currentTheme() const
{
    MNTheme theme;
    if (isPlanMode()) {
        theme.tablesFill = m_tablesGradientWidget->gradient();
        theme.tablesEdgeColour = m_tableEdgeColourButton->colour();
        theme.seatsFill = m_seatsGradientWidget->gradient();
        theme.seatsEdgeColour = m_seatEdgeColourButton->colour();
        theme.insideFill = m_insideGradientWidget->gradient();
        theme.outsideColour = m_outsideColourButton->colour();
        theme.seatsTextColour = m_seatTextColourButton->colour();
        theme.tableTextColour = m_tableTextColourButton->colour();
        theme.tableFont = m_tableFont;
        theme.selectedColour = m_selectedColourButton->colour();
        theme.seatFont = m_seatFont;
    } else {
        // Tables, seats and the outside area get the same colours that setDefault() gives a plan.
        // The chart's background becomes the inside fill, its text colour the table text, and its
        // font serves both tables and seats.
        theme.tablesFill = MNGradient(Qt::white, QColor(234, 234, 234), 0);
        theme.tablesEdgeColour = QColor(214, 214, 214);
        theme.seatsFill = MNGradient(Qt::white, QColor(229, 220, 184), 0);
        theme.seatsEdgeColour = QColor(214, 165, 90);
        theme.insideFill = MNGradient(m_chartBackgroundColourButton->colour());
        theme.outsideColour = QColor(204, 204, 204);
        theme.seatsTextColour = QColor(86, 66, 36);
        theme.tableTextColour = m_chartTextColourButton->colour();
        theme.tableFont = m_textFont;
        theme.selectedColour = m_previewTextBox
                ? m_previewTextBox->palette().color(QPalette::Highlight)
                : palette().color(QPalette::Highlight);
        theme.seatFont = m_textFont;
    }
    return theme;
}

// Puts a theme into the widgets and font members; the caller refreshes the preview and marks the
// form. The chart branch reads back the fields that currentTheme() fills from a chart: the inside
// fill, the table text colour and the table font.
void MNColoursAndFontsDlgImpl::setFromTheme(const MNTheme &theme)
{
    if (isPlanMode()) {
        m_tablesGradientWidget->setGradient(theme.tablesFill);
        coloursSetColour(m_tableEdgeColourButton, theme.tablesEdgeColour);
        m_seatsGradientWidget->setGradient(theme.seatsFill);
        coloursSetColour(m_seatEdgeColourButton, theme.seatsEdgeColour);
        m_insideGradientWidget->setGradient(theme.insideFill);
        coloursSetColour(m_outsideColourButton, theme.outsideColour);
        coloursSetColour(m_seatTextColourButton, theme.seatsTextColour);
        coloursSetColour(m_tableTextColourButton, theme.tableTextColour);
        // The legend takes its colour here, and its font below, from the table text, as no legend
        // value is taken from the theme itself.
        coloursSetColour(m_legendTextColourButton, theme.tableTextColour);
        m_tableFont = theme.tableFont;
        m_legendFont = theme.tableFont;
        // An invalid colour means the theme has no selection colour; the standard highlight is
        // used so that selected items stay recognisable.
        coloursSetColour(m_selectedColourButton, theme.selectedColour.isValid()
                                                         ? theme.selectedColour
                                                         : MNDocument::highlightColour());
        m_seatFont = theme.seatFont;
    } else {
        // The chart's button can show one colour only. A texture becomes white, and any other fill
        // is reduced to its average colour.
        coloursSetColour(m_chartBackgroundColourButton,
                         theme.insideFill.kind() == MNGradient::Texture
                                 ? QColor(Qt::white)
                                 : theme.insideFill.averageColour());
        coloursSetColour(m_chartTextColourButton, theme.tableTextColour);
        m_textFont = theme.tableFont;
    }
}

// Changes the widgets and the preview, not the document, so a loaded theme can still be abandoned
// with Cancel.
void MNColoursAndFontsDlgImpl::loadTheme()
{
    QListWidgetItem *item = m_themeListBox->currentItem();
    if (!item)
        return;
    const MNThemeLibrary library = MNThemeLibrary::standard();
    MNTheme theme;
    theme.insideFill = MNGradient();
    QString error;
    QString problem;
    // The line listed for the name (the last of its rows), found without
    // reading the file again.
    const auto [first, end] = themeRows(item->text());
    if (first < end) {
        QStringList problems;
        MNThemes::parseThemeLine(m_themeLines.at(end - 1), theme, &problems);
        problem = problems.join(QLatin1Char('\n'));
    } else if (!library.findTheme(item->text(), theme, &error, &problem)) {
        if (!error.isEmpty())
            showCriticalMessage(error, tr("OK"));
        return;
    }
    // A problem is not a failure: the user is told, and what could be read of the theme is still
    // loaded.
    if (!problem.isEmpty())
        showWarningMessage(problem, tr("OK"));
    setFromTheme(theme);
    updatePreview();
    setModified(true);
}

void MNColoursAndFontsDlgImpl::saveTheme()
{
    QListWidgetItem *item = m_themeListBox->currentItem();
    // Offers the current theme's name as a start, which makes replacing that theme a matter of
    // confirming twice.
    MNGetStringDlgImpl prompt(this, tr("Theme name"), tr("Theme name:"),
                              item ? item->text() : QString());
    if (prompt.exec() != QDialog::Accepted)
        return;
    // Cleaned before both tests, so the empty check and the search for an existing theme see the
    // very name that will be stored. Input of which nothing is left after cleaning is refused.
    const QString name = MNThemes::cleanThemeName(prompt.text());
    if (name.isEmpty()) {
        showCriticalMessage(tr("Invalid theme name"), tr("OK"));
        return;
    }
    // The question appears only for a name already in the list; the second operand is not
    // evaluated otherwise. Zero is Overwrite, any other answer leaves the library as it is.
    if (indexForThemeWithName(name) != -1
        && showWarningMessage(tr("Overwrite theme '%1'?").arg(name), tr("Overwrite"), tr("Cancel"))
                != 0)
        return;
    MNTheme theme = currentTheme();
    theme.name = name;
    QString error;
    if (!MNThemeLibrary::standard().saveTheme(theme, &error)) {
        showCriticalMessage(error, tr("OK"));
        return;
    }
    // Reads the library again rather than adding one row, which keeps the names sorted as
    // themeRows() needs them.
    populateThemes();
}

void MNColoursAndFontsDlgImpl::deleteTheme()
{
    // The Backspace shortcut can call this with no theme selected, so the check cannot be left to
    // the button's enabled state.
    QListWidgetItem *item = m_themeListBox->currentItem();
    if (!item)
        return;
    if (showWarningMessage(tr("Delete theme '%1'?").arg(item->text()), tr("Delete"), tr("Cancel"))
        != 0)
        return;
    QString error;
    if (!MNThemeLibrary::standard().removeTheme(item->text(), &error))
        showCriticalMessage(error, tr("OK"));
    // Runs after a failure as well, so the list shows what the library really holds.
    populateThemes();
}
