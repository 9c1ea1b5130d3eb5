/*
 * Builds the panel that edits the selected text item of a stationery label and keeps the controls
 * and that item in step. showItem copies an item into the controls with their signals blocked.
 * User changes go the other way: the handlers ask selectedText for the current item, write the
 * change and call applied, which repaints the label and emits changed. The panel keeps no pointer
 * to the item, so the label's selection decides what an edit reaches, and it has to match the item
 * last given to showItem.
 */
#include "mnstationerytextpropertieswidgetimpl.h"

#include "mnballoontips.h"
#include "mndocument.h"
#include "mnsharedwidgets.h"
#include "mnsignalblocker.h"
#include "mnstationerydocument.h"
#include "mnstationeryfields.h"
#include "mnstationeryitems.h"
#include "mnstationerylabel.h"

#include <QComboBox>
#include <QFile>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Fills row 0 of the field list as a prompt and is not a field itself, which is why
// selectedAddField ignores index 0.
const QString TextPanelFieldHeading = QObject::tr("Insert substitution text");

// Changes the role the button paints its background with, in the active, inactive and disabled
// groups alike, so the colour stays the same when the panel is disabled.
void setTextPanelButtonColour(MNColourButton *button, const QColor &colour)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::All, button->backgroundRole(), colour);
    button->setPalette(palette);
}

} // namespace

// The parent owns the filter, but nothing is watched until the caller passes it to
// installEventFilter.
MNKeyEventFilter::MNKeyEventFilter(QObject *parent, int key, bool consume)
    : QObject(parent), m_key(key), m_consume(consume)
{
}

bool MNKeyEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched || !event)
        return true;
    // The type test has to come before the cast, since only key events may be read as QKeyEvent.
    if (watched != this && event->type() == QEvent::KeyPress
        && (m_key == -1 || static_cast<QKeyEvent *>(event)->key() == m_key)) {
        emit keyPressed();
        // True ends the event here, so the watched object never sees the key; false lets it
        // through after the signal has been sent.
        return m_consume;
    }
    return QObject::eventFilter(watched, event);
}

// Creates the controls, lays them out, disables them and only then connects them, so the starting
// values set here reach no handler. The label is not owned and may be null: selectedText then
// finds no item and edits have no effect.
MNStationeryTextPropertiesWidgetImpl::MNStationeryTextPropertiesWidgetImpl(
        QWidget *parent, MNStationeryLabel *designLabel)
    : QWidget(parent), m_label(designLabel)
{
    setObjectName(QStringLiteral("MNStationeryTextPropertiesWidget"));
    // Shared recipe for the on/off buttons. They are checkable because their checked state mirrors
    // a property of the item.
    const auto button = [this](const char *name, const char *icon, const QString &tip,
                               const QString &fallback) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setCheckable(true);
        // A short text where the picture is missing, so the button still reads.
        if (QFile::exists(QLatin1String(icon))) {
            b->setIcon(QIcon(QLatin1String(icon)));
            b->setIconSize(QSize(32, 32));
        } else {
            b->setText(fallback);
        }
        // Reached by Tab but not by a click, so clicking a style button leaves the cursor and the
        // typing in the text box.
        b->setFocusPolicy(Qt::TabFocus);
        b->setToolTip(tip);
        return b;
    };
    m_addFieldCombo = new QComboBox(this);
    m_addFieldCombo->setObjectName(QStringLiteral("m_addFieldCombo"));
    m_addFieldCombo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_addFieldCombo->setToolTip(tr("Select a field to insert - these fields will be replaced "
                                   "with the appropriate Mensaro data (like a mail merge)."));
    m_fontButton = new QPushButton(tr("F&ont..."), this);
    m_fontButton->setObjectName(QStringLiteral("m_fontButton"));
    m_fontButton->setFocusPolicy(Qt::TabFocus);
    m_fontButton->setToolTip(tr("Change the font of the selected text."));
    m_fontSizeSpinBox = new QSpinBox(this);
    m_fontSizeSpinBox->setObjectName(QStringLiteral("m_fontSizeSpinBox"));
    // setValue clamps to this range: an item of 4 pt is shown as 5 pt by showItem, yet keeps its 4
    // pt because the signal is blocked there.
    m_fontSizeSpinBox->setRange(5, 512);
    m_fontSizeSpinBox->setValue(10);
    m_fontSizeSpinBox->setSuffix(tr(" pt"));
    m_fontSizeSpinBox->setToolTip(tr("Change the point size of the selected text."));
    m_italicButton = button("m_italicButton", ":/pngs/text_italic_32.png",
                            tr("Toggle italic on/off for selected text."), tr("I"));
    m_boldButton = button("m_boldButton", ":/pngs/text_bold_32.png",
                          tr("Toggle bold on/off for selected text."), tr("B"));
    m_underlineButton = button("m_underlineButton", ":/pngs/text_underline_32.png",
                               tr("Toggle underline on/off for selected text."), tr("U"));
    m_htmlButton = button("m_htmlButton", ":/pngs/html_text_32.png",
                          tr("Toggle interpret as HTML on/off for selected text.\nToggle on if "
                             "the text contains HTML tags, such as <br> or <b>..</b>."), tr("HTML"));
    m_textColourButton = new MNColourButton(this);
    m_textColourButton->setObjectName(QStringLiteral("m_textColourButton"));
    m_textColourButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_textColourButton->setToolTip(tr("Set colour of selected text"));
    m_leftAlignButton = button("m_leftAlignButton", ":/pngs/align_left_32.png",
                               tr("Left align selected text."), tr("Left"));
    m_centreAlignButton = button("m_centreAlignButton", ":/pngs/align_centre_32.png",
                                 tr("Centre align selected text."), tr("Centre"));
    m_rightAlignButton = button("m_rightAlignButton", ":/pngs/align_right_32.png",
                                tr("Right align selected text."), tr("Right"));
    m_wordWrapButton = button("m_wordWrapButton", ":/pngs/word_wrap_32.png",
                              tr("Add line breaks if too long to fit on one line."), tr("Wrap"));
    m_textEdit = new QTextEdit(this);
    m_textEdit->setObjectName(QStringLiteral("m_textEdit"));
    m_textEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The box has a fixed 12 pt font of its own; the item's font is not shown here, so long or
    // huge texts stay editable.
    QFont editFont = m_textEdit->font();
    editFont.setPointSize(12);
    m_textEdit->setFont(editFont);
    m_textEdit->setFocusPolicy(Qt::StrongFocus);
    // Tab moves on to the next control instead of putting a tab character into the text.
    m_textEdit->setTabChangesFocus(true);
    m_textEdit->setToolTip(tr("Edit text of selected item"));
    // Room for one and a quarter lines: a line height of 20 gives a minimum of 25. Measured after
    // setFont, as the height depends on the font.
    m_textEdit->setMinimumHeight(int(std::round(m_textEdit->fontMetrics().height() * 1.25)));

    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_addFieldCombo);
    row->addSpacing(15);
    for (QWidget *w : std::initializer_list<QWidget *>{
                 m_fontButton, m_fontSizeSpinBox, m_italicButton, m_boldButton,
                 m_underlineButton, m_htmlButton, m_textColourButton, m_leftAlignButton,
                 m_centreAlignButton, m_rightAlignButton, m_wordWrapButton })
        row->addWidget(w);
    row->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(row);
    layout->addWidget(m_textEdit, 2);
    // Takes its height from a neighbour to keep the row even, so the italic button must already
    // have its icon or fallback text.
    m_textColourButton->setFixedHeight(m_italicButton->sizeHint().height());

    // Text box first, then the row from left to right. The same array serves to disable the
    // controls below.
    QWidget *order[] = { m_textEdit, m_addFieldCombo, m_fontButton, m_fontSizeSpinBox,
                         m_italicButton, m_boldButton, m_underlineButton, m_htmlButton,
                         m_textColourButton, m_leftAlignButton, m_centreAlignButton,
                         m_rightAlignButton, m_wordWrapButton };
    // Links neighbours pairwise, (0,1), (1,2) and so on; the chain only comes out right when the
    // pairs are set in this order.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    for (QWidget *w : order)
        w->setEnabled(false);

    // The alignment buttons use clicked, not toggled: align calls setChecked on all three, which
    // emits toggled but not clicked, so it does not call itself again.
    connect(m_leftAlignButton, &QPushButton::clicked, this, [this] { align(Qt::AlignLeft); });
    connect(m_centreAlignButton, &QPushButton::clicked, this, [this] { align(Qt::AlignHCenter); });
    connect(m_rightAlignButton, &QPushButton::clicked, this, [this] { align(Qt::AlignRight); });
    connect(m_fontButton, &QPushButton::clicked, this,
            &MNStationeryTextPropertiesWidgetImpl::changeSelectedFont);
    // activated comes only from a user's choice, so refilling the list or setting its index from
    // code inserts nothing.
    connect(m_addFieldCombo, QOverload<int>::of(&QComboBox::activated), this,
            &MNStationeryTextPropertiesWidgetImpl::selectedAddField);
    // Ties a button to one bool setter of the item. The item is looked up at each toggle, so the
    // connection follows the selection. toggled also fires for setChecked from code, which
    // selectedAddField and changeSelectedFont build on and showItem blocks.
    const auto flag = [this](QPushButton *b, void (MNStationeryTextDrawingItem::*set)(bool)) {
        connect(b, &QPushButton::toggled, this, [this, set](bool on) {
            if (MNStationeryTextDrawingItem *item = selectedText()) {
                (item->*set)(on);
                applied();
            }
        });
    };
    flag(m_boldButton, &MNStationeryTextDrawingItem::setBold);
    flag(m_italicButton, &MNStationeryTextDrawingItem::setItalic);
    flag(m_underlineButton, &MNStationeryTextDrawingItem::setUnderline);
    flag(m_wordWrapButton, &MNStationeryTextDrawingItem::setWordWrap);
    flag(m_htmlButton, &MNStationeryTextDrawingItem::setHtml);
    connect(m_textColourButton, &MNColourButton::colourChanged, this, [this](const QColor &c) {
        if (MNStationeryTextDrawingItem *item = selectedText()) {
            item->setColour(c);
            applied();
        }
    });
    // Fires while a number is being typed: for 120 the "1" is below the minimum and waits, then 12
    // and 120 are applied in turn.
    connect(m_fontSizeSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int size) {
        if (MNStationeryTextDrawingItem *item = selectedText()) {
            item->setPointSize(size);
            applied();
        }
    });
    connect(m_textEdit, &QTextEdit::textChanged, this,
            &MNStationeryTextPropertiesWidgetImpl::selectedTextChanged);
    // Tests the item selected in the label, not the marked text, so the list stays on when the
    // cursor marks nothing.
    connect(m_textEdit, &QTextEdit::selectionChanged, this,
            [this] { m_addFieldCombo->setEnabled(selectedText() != nullptr); });

    updateSubFields();
    // Escape ends the editing of the item.
    auto *escape = new MNKeyEventFilter(m_textEdit, Qt::Key_Escape, true);
    m_textEdit->installEventFilter(escape);
    if (m_label)
        connect(escape, &MNKeyEventFilter::keyPressed, m_label, &MNStationeryLabel::unselectAll);
}

// Null without a label, without a selection or when the selected item is not a text. The type is
// checked before the cast, and a result other than null also proves that m_label is set, which
// callers rely on.
MNStationeryTextDrawingItem *MNStationeryTextPropertiesWidgetImpl::selectedText() const
{
    MNStationeryDrawingItem *item = m_label ? m_label->selectedItem() : nullptr;
    return item && item->type() == MNStationeryDrawingItem::Text
            ? static_cast<MNStationeryTextDrawingItem *>(item)
            : nullptr;
}

// Last step of an edit, to be called after the item has its new value, so that the repaint and the
// listeners of changed see it.
void MNStationeryTextPropertiesWidgetImpl::applied()
{
    if (m_label)
        m_label->update();
    emit changed();
}

// Loads an item into the controls, or empties, disables and hides the panel for null.
void MNStationeryTextPropertiesWidgetImpl::showItem(MNStationeryTextDrawingItem *item,
                                                    bool takeFocus)
{
    // Holds back painting until the controls are filled, so the panel does not flicker through
    // half-set states.
    setUpdatesEnabled(false);
    {
        // Without the blocking, each value set below would be written back to the selected item as
        // if the user had changed it. The inner scope ends it before the panel is shown and
        // focused.
        MNSignalBlocker blocker;
        const bool on = item != nullptr;
        for (QWidget *w : std::initializer_list<QWidget *>{
                     m_textEdit, m_addFieldCombo, m_fontButton, m_fontSizeSpinBox, m_italicButton,
                     m_boldButton, m_underlineButton, m_htmlButton, m_textColourButton,
                     m_leftAlignButton, m_centreAlignButton, m_rightAlignButton,
                     m_wordWrapButton }) {
            blocker.add(w);
            w->setEnabled(on);
        }
        if (on) {
            // An empty item shows a hint instead. It is not stored, because textChanged is
            // blocked, and selectAll below makes the first key typed replace it.
            if (item->text().isEmpty())
                m_textEdit->setPlainText(
                        tr("Type text and/or select from the 'Insert substitution text' "
                           "drop-down list, e.g.:\nGuest name: {guest_display_name}"));
            else
                m_textEdit->setText(item->text());
            m_textEdit->selectAll();
        } else {
            m_textEdit->clear();
        }
        // The test of on comes first in each of these, so a null item is never read and leaves the
        // buttons unchecked.
        m_leftAlignButton->setChecked(on && item->alignment() == Qt::AlignLeft);
        m_centreAlignButton->setChecked(on && item->alignment() == Qt::AlignHCenter);
        m_rightAlignButton->setChecked(on && item->alignment() == Qt::AlignRight);
        m_italicButton->setChecked(on && item->isItalic());
        m_boldButton->setChecked(on && item->isBold());
        m_underlineButton->setChecked(on && item->isUnderline());
        m_wordWrapButton->setChecked(on && item->wordWrap());
        m_htmlButton->setChecked(on && item->isHtml());
        setTextPanelButtonColour(m_textColourButton, on ? item->colour() : QColor(Qt::lightGray));
        m_fontSizeSpinBox->setValue(on ? item->pointSize() : 10);
    }
    setVisible(item != nullptr);
    setUpdatesEnabled(true);
    // Done last, since a disabled widget cannot take the focus. Without takeFocus the balloon tip
    // is left out too.
    if (item && takeFocus) {
        m_textEdit->setFocus();
        showBalloonTip(m_addFieldCombo, QStringLiteral("add_sub_text"),
                       tr("Insert substitution text"), tr("Use this to merge data from your plan."),
                       QString(), 10000);
    }
}

// The fields depend on the plan's custom fields and on what an item is made for, so this has to
// run again when either changes. Without a document it uses 0 and no custom fields.
void MNStationeryTextPropertiesWidgetImpl::updateSubFields()
{
    MNDocument *doc = m_label ? m_label->document() : nullptr;
    const int per = doc ? doc->stationeryDocument().itemPer() : 0;
    const QStringList fields =
            stationeryInsertableFields(per, doc ? doc->customFields() : QList<MNCustomGuestField>());
    MNSignalBlocker blocker(m_addFieldCombo);
    m_addFieldCombo->clear();
    m_addFieldCombo->addItems(fields);
    m_addFieldCombo->insertItem(0, TextPanelFieldHeading);
    // Inserting the heading pushes the current row down: with two fields, row 0 was current and is
    // now row 1. This returns to the heading.
    m_addFieldCombo->setCurrentIndex(0);
}

void MNStationeryTextPropertiesWidgetImpl::align(int alignment)
{
    // A click on the checked button unchecks it, so all three are set again: clicking Left twice
    // leaves Left checked, and exactly the chosen one is on.
    m_leftAlignButton->setChecked(alignment == Qt::AlignLeft);
    m_centreAlignButton->setChecked(alignment == Qt::AlignHCenter);
    m_rightAlignButton->setChecked(alignment == Qt::AlignRight);
    if (MNStationeryTextDrawingItem *item = selectedText()) {
        item->setAlignment(alignment);
        applied();
    }
}

// Inserts the chosen field at the cursor in place of any marked text. After showItem the whole
// text is marked, so a field chosen at once replaces all of it, hint included. The item gets the
// text through textChanged and selectedTextChanged, not here.
void MNStationeryTextPropertiesWidgetImpl::selectedAddField(int index)
{
    if (index <= 0 || !selectedText())
        return;
    const QString field = m_addFieldCombo->itemText(index);
    m_textEdit->insertPlainText(field);
    m_textEdit->setFocus();
    // The display name carries markup; other fields are plain text.
    m_htmlButton->setChecked(field == QLatin1String("{guest_display_name}"));
    if (MNDocument *doc = m_label->document())
        doc->setStationeryTextsStale(true);
    // Back to the heading, so the same field can be picked again; this does not emit activated.
    m_addFieldCombo->setCurrentIndex(0);
    markBalloonTipDone(QStringLiteral("add_sub_text"));
}

void MNStationeryTextPropertiesWidgetImpl::changeSelectedFont()
{
    MNStationeryTextDrawingItem *item = selectedText();
    if (!item)
        return;
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, item->font(), this, QString());
    // Cancelling leaves both item and controls as they were.
    if (!ok)
        return;
    item->setFont(font);
    applied();
    // Not blocked: a control that changes applies its state again.
    m_boldButton->setChecked(font.weight() > 500);
    // Oblique counts as italic too, as does any style other than normal.
    m_italicButton->setChecked(font.style() != QFont::StyleNormal);
    m_underlineButton->setChecked(font.underline());
    m_fontSizeSpinBox->setValue(font.pointSize());
    m_wordWrapButton->setChecked(item->wordWrap());
    m_htmlButton->setChecked(item->isHtml());
}

// Runs for each edit of the box, whether typed or inserted by selectedAddField. The text goes
// through the label, and the document's stationery records are invalidated before applied
// announces the change.
void MNStationeryTextPropertiesWidgetImpl::selectedTextChanged()
{
    if (!selectedText())
        return;
    m_label->setSelectedText(m_textEdit->toPlainText());
    if (MNDocument *doc = m_label->document())
        doc->invalidateStationeryRecords();
    applied();
}
