/*
 * Builds the strip's three panels and passes each selection on to them. The strip starts out
 * empty: createPanels makes the panels and gives the text and picture panels the design label, and
 * until then the forwarding methods do nothing or return null. After that, showItem sorts an item
 * by its type and hands it to one editing panel while the other gets null. Edits travel the other
 * way, as the changed signal of either editing panel leaves the strip as modified. The
 * getting-started panel is a static page of hints and links with a delayed balloon tip.
 */
#include "mnstationerypropertieswidget.h"

#include "mnballoontips.h"
#include "mndialoghelpers.h"
#include "mnstationeryimagepropertieswidgetimpl.h"
#include "mnstationeryitems.h"
#include "mnstationerylabel.h"
#include "mnstationerytextpropertieswidgetimpl.h"
#include "mnweblinklabel.h"
#include "mnweblinks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The path goes into the markup as it stands, so it must hold no quotes or other HTML characters.
// With sized, the picture is drawn at 16 by 16 whatever the size of its file; without it, the
// file's own size counts.
QString gettingStartedPicture(const char *path, bool sized = true)
{
    return sized ? QStringLiteral("<img src=\"%1\" width=\"16\" height=\"16\">").arg(QLatin1String(path))
                 : QStringLiteral("<img src=\"%1\">").arg(QLatin1String(path));
}

// Makes one piece of a sentence as a grey rich text label owned by the parent. Only the first and
// the last character are looked at, so " or " followed by a picture starts with "&nbsp;or", while
// the blank before the picture lies inside the text and stays as it is.
QLabel *gettingStartedLabel(QWidget *parent, const char *name, const QString &html)
{
    // Rich text drops blanks at the ends of a label: the sentence runs on
    // across labels.
    QString text = html;
    if (text.startsWith(QLatin1Char(' ')))
        text.replace(0, 1, QStringLiteral("&nbsp;"));
    // For a text of a single blank, the replacement above has already left "&nbsp;", which ends in
    // a semicolon, so the blank is not replaced twice. An empty text passes both tests untouched.
    if (text.endsWith(QLatin1Char(' ')))
        text.replace(text.size() - 1, 1, QStringLiteral("&nbsp;"));
    auto *label = new QLabel(
            QStringLiteral("<span style=\"color:#404040\">%1</span>").arg(text), parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::RichText);
    return label;
}

} // namespace

MNStationeryGettingStartedPropertiesWidgetImpl::MNStationeryGettingStartedPropertiesWidgetImpl(
        QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MNStationeryGettingStartedPropertiesWidget"));
    const QString click = tr("Click above on ");
    QLabel *load = gettingStartedLabel(
            this, "m_loadLabel",
            click + gettingStartedPicture(":/pngs/stationery_open_32.png")
                    + tr(" to load a stationery template"));
    auto *second = new QHBoxLayout;
    // No gap between the labels, so that the five pieces read as one sentence; the commas and
    // blanks come from the texts themselves.
    second->setSpacing(0);
    second->addStretch();
    second->addWidget(gettingStartedLabel(
            this, "m_textLabel", click + gettingStartedPicture(":/pngs/add_text_32.png") + tr("to add text")));
    second->addWidget(gettingStartedLabel(
            this, "m_imageLabel", ", " + gettingStartedPicture(":/pngs/image_32.png") + tr(" to add an image")));
    second->addWidget(gettingStartedLabel(this, "m_guestImageLabel",
                                          ", " + gettingStartedPicture(":/pngs/unknown_adult_32.png")
                                                  + tr(" to add a guest image")));
    second->addWidget(gettingStartedLabel(this, "m_colourSpotLabel",
                                          ", " + gettingStartedPicture(":/pngs/colour_spot_32.png")
                                                  + tr(" to add a colour spot")));
    second->addWidget(gettingStartedLabel(this, "m_yahLabel",
                                          tr(" or ") + gettingStartedPicture(":/pngs/you_are_here_32.png")
                                                  + tr(" to add a 'You are here' image")));
    second->addStretch();

    // This label is kept in a member because the balloon tip needs it later; the other labels are
    // reached only through the parent or by object name.
    m_videoLabel = new QLabel(tr("Video"), this);
    m_videoLabel->setObjectName(QStringLiteral("m_videoLabel"));
    m_videoLabel->setToolTip(
            tr("Click here to view a video on how to create place cards and other stationery."));
    makeWebLinkLabel(m_videoLabel, stationeryVideoPageAddress());
    auto *tutorial = new QLabel(tr("Stationery tutorial"), this);
    tutorial->setObjectName(QStringLiteral("m_stationeryTutorialLabel"));
    tutorial->setAlignment(Qt::AlignCenter);
    tutorial->setToolTip(tr("Click to view a tutorial on creating place cards and other stationery."));
    makeWebLinkLabel(tutorial, QStringLiteral("8_print_stationery.htm"));
    auto *barcodes = new QLabel(tr("Barcode check-in tutorial"), this);
    barcodes->setObjectName(QStringLiteral("m_barcodeTutorialLabel"));
    barcodes->setAlignment(Qt::AlignCenter);
    barcodes->setToolTip(tr("Click to view a tutorial on creating barcodes for check-in."));
    makeWebLinkLabel(barcodes, QStringLiteral("10_Check_in_guests.htm"));
    auto *third = new QHBoxLayout;
    third->setSpacing(10);
    third->addStretch();
    third->addWidget(m_videoLabel);
    third->addWidget(tutorial);
    third->addWidget(barcodes);
    third->addStretch();

    auto *lines = new QVBoxLayout;
    lines->addStretch();
    lines->addWidget(load, 0, Qt::AlignHCenter);
    lines->addLayout(second);
    lines->addLayout(third);
    lines->addStretch();
    // Passing this installs the layout on the panel; the inner layouts are made without a parent
    // and get their owner when they are added. The stretches on all four sides keep the block of
    // lines centred.
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(0);
    outer->addStretch();
    outer->addLayout(lines);
    outer->addStretch();
}

void MNStationeryGettingStartedPropertiesWidgetImpl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Every show starts a timer of its own and hiding stops none: shown at 0 s and again at 5 s,
    // the panel gets calls at 20 s and 25 s. With this as the context object, a call still due is
    // dropped when the panel is destroyed.
    QTimer::singleShot(20000, this,
                       &MNStationeryGettingStartedPropertiesWidgetImpl::showVideoBalloonTip);
}

void MNStationeryGettingStartedPropertiesWidgetImpl::showVideoBalloonTip()
{
    // The tip rules leave out a label that was hidden again meanwhile.
    showBalloonTip(m_videoLabel, QStringLiteral("stationery_video"), tr("Watch video"),
                   tr("Click this link to see a video on creating place cards and other "
                      "stationery."),
                   QString(), 10000);
}

MNStationeryPropertiesWidget::MNStationeryPropertiesWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("m_propertiesWidget"));
}

// To be called once, before the other methods can have an effect: a widget takes only one layout,
// and a second call would overwrite the panel pointers.
void MNStationeryPropertiesWidget::createPanels(MNStationeryLabel *designLabel)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_gettingStartedPanel = new MNStationeryGettingStartedPropertiesWidgetImpl(this);
    m_textPanel = new MNStationeryTextPropertiesWidgetImpl(this, designLabel);
    m_imagePanel = new MNStationeryImagePropertiesWidgetImpl(this, designLabel);
    layout->addWidget(m_gettingStartedPanel);
    layout->addWidget(m_textPanel);
    layout->addWidget(m_imagePanel);
    // Gives the same picture as having no item selected, until the first showItem; without the
    // explicit hide, both panels would appear along with the strip.
    m_textPanel->hide();
    m_imagePanel->hide();
    connect(m_textPanel, &MNStationeryTextPropertiesWidgetImpl::changed, this,
            &MNStationeryPropertiesWidget::modified);
    connect(m_imagePanel, &MNStationeryImagePropertiesWidgetImpl::changed, this,
            &MNStationeryPropertiesWidget::modified);
    // Measured once, here. An explicit minimum takes precedence over the layout's own hint, so the
    // strip's minimum height stays the same when the panels change places.
    setMinimumHeight(m_gettingStartedPanel->minimumSizeHint().height());
    layout->activate();
}

void MNStationeryPropertiesWidget::showItem(MNStationeryDrawingItem *item, bool takeFocus)
{
    // The three panels are created together, so this one test stands for all of them.
    if (!m_textPanel)
        return;
    m_gettingStartedPanel->setVisible(!item);
    const bool text = item && item->type() == MNStationeryDrawingItem::Text;
    // Both panels are told on every call, so the one that does not fit the item gets null and lets
    // go of its earlier item. With no item, both get null.
    m_textPanel->showItem(text ? static_cast<MNStationeryTextDrawingItem *>(item) : nullptr,
                          takeFocus);
    // Whatever is not text is cast unchecked to the image item class, so a new kind of item that
    // does not derive from it needs a branch of its own here.
    m_imagePanel->showItem(item && !text ? static_cast<MNStationeryImageDrawingItem *>(item)
                                         : nullptr);
}

// Only the picture panel is asked; nothing is dropped in the text panel.
void MNStationeryPropertiesWidget::dropPendingEdits()
{
    if (m_imagePanel)
        m_imagePanel->dropPendingSizes();
}

void MNStationeryPropertiesWidget::updateSubFields()
{
    if (m_textPanel)
        m_textPanel->updateSubFields();
}

// The value is passed on, not stored: units set before createPanels are lost and must be set again
// afterwards.
void MNStationeryPropertiesWidget::setUnits(int units)
{
    if (m_imagePanel)
        m_imagePanel->setUnits(units);
}

// Null until createPanels has run, so early callers must check the result.
QTextEdit *MNStationeryPropertiesWidget::textEditor() const
{
    return m_textPanel ? m_textPanel->textEdit() : nullptr;
}
