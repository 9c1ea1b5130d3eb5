/*
 * Builds the form for one guest and keeps its fields in step with one another. A title suggests
 * gender, age and VIP until the user sets them by hand, and the default picture follows gender and
 * age until another picture is shown. The plan's custom fields get editors below the fixed ones:
 * setCustomFields builds and fills them, customFieldValues and customFieldTexts read them back, so
 * it has to come first. Edits raise a modified flag, and several setters block signals so that
 * filling a field by code does not pass for an edit.
 */
#include "mnguestwidgetimpl.h"

#include "mnballoontips.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnfiles.h"
#include "mnfixedpoint.h"
#include "mngetstringdlgimpl.h"
#include "mnguest.h"
#include "mnguestproperty.h"
#include "mnimagepreview.h"
#include "mnmessages.h"
#include "mnnamevalidator.h"
#include "mnsignalblocker.h"
#include "mnusersettings.h"
#include "mnwidgethelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace {

// Edge of the square preview in pixels, and also the largest image size the preview is given.
constexpr int pictureSize = 128;
constexpr int pictureNameLength = 18;
// With more pictures than this the combo stays empty and hidden: 200 are listed, 201 are not.
constexpr int maxPictureChoices = 200;

QLabel *buddyLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QComboBox *editableCombo(const char *name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    // Return in the edit field must not add an item to this one box. The lists come from outside
    // through the setters, and a new text is reported by signal.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

QLineEdit *lineEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

void replaceItems(QComboBox *combo, const QStringList &choices)
{
    // Clearing empties the edit text and adding items puts the first one there, so what was typed
    // is read before and written back after. It need not be among the choices.
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(choices);
    if (combo->isEditable())
        combo->setEditText(text);
}

} // namespace

MNGuestWidgetImpl::MNGuestWidgetImpl(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MNGuestWidget"));
    buildForm();

    // activated and clicked fire for the user's own choice, not for setCurrentIndex or setChecked,
    // so a value set from the title does not end the following of the title.
    connect(m_genderComboBox, &QComboBox::activated, this, &MNGuestWidgetImpl::userUpdatedGender);
    connect(m_ageComboBox, &QComboBox::activated, this, &MNGuestWidgetImpl::userUpdatedAge);
    connect(m_titleCombo, &QComboBox::editTextChanged, this,
            &MNGuestWidgetImpl::updateGenderAgeVipFromTitle);
    connect(m_vipCheckBox, &QCheckBox::clicked, this, &MNGuestWidgetImpl::userUpdatedVip);
    connect(m_stampButton, &QPushButton::clicked, this, &MNGuestWidgetImpl::stamp);

    // toggled and the text signals also fire when code sets a value, so whoever fills the form has
    // to clear the flag afterwards.
    connect(m_anonCheckBox, &QCheckBox::toggled, this, &MNGuestWidgetImpl::setModified);
    connect(m_titleCombo, &QComboBox::editTextChanged, this, &MNGuestWidgetImpl::setModified);
    connect(m_suffixCombo, &QComboBox::editTextChanged, this, &MNGuestWidgetImpl::setModified);
    for (QLineEdit *edit : { m_firstNameLineEdit, m_lastNameLineEdit, m_displayNameLineEdit,
                             m_workPhoneEdit, m_homePhoneEdit, m_mobilePhoneEdit, m_emailEdit })
        connect(edit, &QLineEdit::textChanged, this, &MNGuestWidgetImpl::setModified);
    connect(m_genderComboBox, &QComboBox::activated, this, &MNGuestWidgetImpl::setModified);
    connect(m_ageComboBox, &QComboBox::activated, this, &MNGuestWidgetImpl::setModified);
    connect(m_mealCombo, &QComboBox::editTextChanged, this, &MNGuestWidgetImpl::setModified);
    connect(m_specialCombo, &QComboBox::editTextChanged, this, &MNGuestWidgetImpl::setModified);
    connect(m_notesTextEdit, &QTextEdit::textChanged, this, &MNGuestWidgetImpl::setModified);
    connect(m_vipCheckBox, &QCheckBox::toggled, this, &MNGuestWidgetImpl::setModified);
    connect(m_lockedCheckBox, &QCheckBox::toggled, this, &MNGuestWidgetImpl::setModified);
    connect(m_rsvpComboBox, &QComboBox::activated, this, &MNGuestWidgetImpl::setModified);

    connect(m_guestImageBrowseButton, &QPushButton::clicked, this,
            &MNGuestWidgetImpl::onBrowseGuestImage);
    connect(m_guestImageLabel, &MNImagePreview::imageClicked, this,
            &MNGuestWidgetImpl::onBrowseGuestImage);
    connect(m_guestImageDefaultButton, &QPushButton::clicked, this,
            &MNGuestWidgetImpl::onSetDefaultGuestImage);
    connect(m_guestImageLabel, &MNImagePreview::imageChanged, this,
            &MNGuestWidgetImpl::onImageChanged);
    // currentIndexChanged also fires when code moves the row, so the methods that refill or
    // reselect this combo block its signals first.
    connect(m_guestImageComboBox, &QComboBox::currentIndexChanged, this,
            &MNGuestWidgetImpl::onImageSelectedFromCombo);

    // Choosing an item moves on to the next field.
    const auto moveOn = [this](QComboBox *from, QWidget *to) {
        // With the target as context the connection ends when either widget goes.
        connect(from, &QComboBox::activated, to, [to] { to->setFocus(); });
    };
    moveOn(m_titleCombo, m_firstNameLineEdit);
    moveOn(m_suffixCombo, m_displayNameLineEdit);
    moveOn(m_genderComboBox, m_ageComboBox);
    moveOn(m_ageComboBox, m_mealCombo);
    moveOn(m_mealCombo, m_specialCombo);
    moveOn(m_specialCombo, m_notesTextEdit);

    const auto finished = [this](QComboBox *combo,
                                 void (MNGuestWidgetImpl::*signal)(const QString &)) {
        // editingFinished comes with Return or the loss of focus, so half-typed text, such as "M"
        // on the way to "Mr", is not offered as a choice.
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this,
                [this, combo, signal] { emit(this->*signal)(combo->currentText()); });
    };
    finished(m_titleCombo, &MNGuestWidgetImpl::titleTextChanged);
    finished(m_suffixCombo, &MNGuestWidgetImpl::suffixTextChanged);
    finished(m_mealCombo, &MNGuestWidgetImpl::mealTextChanged);
    finished(m_specialCombo, &MNGuestWidgetImpl::specialTextChanged);

    // Choosing a title first changes the edit text, which sets gender and age, and then fires
    // activated, so the picture is picked by the new values.
    for (QComboBox *combo : { m_titleCombo, m_genderComboBox, m_ageComboBox })
        connect(combo, &QComboBox::activated, this, &MNGuestWidgetImpl::onUpdateDefaultGuestImage);

    // Both combos start at row 0, so this is the default for what they show and the picture starts
    // out as one that follows them.
    showPicture(MNGuest::defaultPicture(0, 0));
    // With the widget as context the tip is dropped when the widget is deleted within the two
    // seconds.
    QTimer::singleShot(2000, this, [this] {
        showBalloonTip(m_guestImageLabel, QStringLiteral("drag_guest_image"), tr("Set guest image"),
                       tr("Drag an image here for the guest."), QString(), 10000);
    });
    m_modified = false;
}

void MNGuestWidgetImpl::buildForm()
{
    m_anonCheckBox = new QCheckBox(tr("Anon"), this);
    m_anonCheckBox->setObjectName(QStringLiteral("m_anonCheckBox"));
    m_anonCheckBox->setToolTip(tr("Check if the guest name is unknown."));

    m_titleCombo = editableCombo("m_titleCombo", this);
    m_titleCombo->setDuplicatesEnabled(false);
    m_titleCombo->setToolTip(
            tr("Type or select a guest title, e.g. \"Mr\" or \"Dr\".\nAuto-capitalisation can be "
               "turned on in the 'Preferences' window.\nThe drop-down list is automatically "
               "populated from all the titles in this plan and 'Preferences>Titles'."));
    fitTitleCombo();
    m_titleLabel = buddyLabel(tr("Title:"), m_titleCombo, this);
    m_titleLabel->setObjectName(QStringLiteral("m_titleLabel"));

    m_firstNameLineEdit = lineEdit("m_firstNameLineEdit", this);
    m_firstNameLineEdit->setToolTip(tr("First (given) and middle names.\nAuto-capitalisation can "
                                       "be turned on in the Preferences window."));
    m_firstNameLineEdit->setMinimumWidth(80);
    m_lastNameLineEdit = lineEdit("m_lastNameLineEdit", this);
    m_lastNameLineEdit->setToolTip(tr("Last (family) name(s).\nAuto-capitalisation can be turned "
                                      "on in the Preferences window."));
    m_lastNameLineEdit->setMinimumWidth(80);

    m_suffixCombo = editableCombo("m_suffixCombo", this);
    m_suffixCombo->setToolTip(
            tr("Type or select a guest post-nominal title or role, e.g. \"Master of Ceremonies\" "
               "or \"CEO\".\nAuto-capitalisation can be turned on in the Preferences window.\nThe "
               "drop-down list is automatically populated from all the suffixes in this plan and "
               "'Preferences>Suffixes'."));

    m_displayNameLineEdit = lineEdit("m_displayNameLineEdit", this);
    m_displayNameLineEdit->setToolTip(
            tr("The display name for the guest.\n\n%1")
                    .arg(tr("The following HTML tags are supported:\nLine break: <br>\nBold: "
                            "<b>...</b>\nItalic: <i>...</i>\nBig: <big>...</big>\nSmall: "
                            "<small>...</small>")));

    m_genderComboBox = new QComboBox(this);
    m_genderComboBox->setObjectName(QStringLiteral("m_genderComboBox"));
    m_genderComboBox->setToolTip(tr("Gender of guest."));
    // The row is the gender value itself: 0 undefined, 1 male, 2 female. The order must stay,
    // since row numbers are passed to MNGuest::defaultPicture and set from the title defaults.
    m_genderComboBox->addItem(QIcon(cachedPixmap(QStringLiteral(":/pngs/unknown_adult_32.png"))),
                              tr("Undefined"));
    m_genderComboBox->addItem(QIcon(cachedPixmap(QStringLiteral(":/pngs/male_adult_32.png"))),
                              tr("Male"));
    m_genderComboBox->addItem(QIcon(cachedPixmap(QStringLiteral(":/pngs/female_adult_32.png"))),
                              tr("Female"));
    m_ageComboBox = new QComboBox(this);
    m_ageComboBox->setObjectName(QStringLiteral("m_ageComboBox"));
    m_ageComboBox->setToolTip(tr("Age of guest."));
    // Here too the row is the value: 0 adult, 1 child.
    m_ageComboBox->addItem(QIcon(cachedPixmap(QStringLiteral(":/pngs/unknown_adult_32.png"))),
                           tr("Adult"));
    m_ageComboBox->addItem(QIcon(cachedPixmap(QStringLiteral(":/pngs/unknown_child_32.png"))),
                           tr("Child"));

    m_mealCombo = editableCombo("m_mealCombo", this);
    m_mealCombo->setToolTip(
            tr("Type or select the meal choice for the guest.\nSeparate multiple courses with "
               "commas, e.g. \"soup,fish,flan\".\nThe drop-down list is automatically populated "
               "from all the meal choices in this plan."));
    m_specialCombo = editableCombo("m_specialCombo", this);
    m_specialCombo->setToolTip(
            tr("Type or select special requirements for the guest.\nSeparate multiple "
               "requirements with commas e.g. \"wheelchair,nut allergy\".\nThe drop-down list is "
               "automatically populated from all the special requirements in this plan."));

    m_notesTextEdit = new QTextEdit(this);
    m_notesTextEdit->setObjectName(QStringLiteral("m_notesTextEdit"));
    m_notesTextEdit->setToolTip(tr("Notes for guest."));
    // Tab leaves the notes for the next field instead of typing a tab.
    m_notesTextEdit->setTabChangesFocus(true);
    m_notesTextEdit->setAcceptRichText(false);
    m_stampButton = new QPushButton(tr("Stamp>>"), this);
    m_stampButton->setObjectName(QStringLiteral("m_stampButton"));
    m_stampButton->setToolTip(tr("Add date/time stamp to notes.\nOptionally include a user name "
                                 "set in 'Preferences>General>User name for stamp'."));
    // The caption's width plus four letters, so the button follows font and translation.
    m_stampButton->setFixedWidth(m_stampButton->fontMetrics().horizontalAdvance(
            m_stampButton->text() + QStringLiteral("xxxx")));

    m_guestImageBrowseButton = new QPushButton(tr("Browse..."), this);
    m_guestImageBrowseButton->setObjectName(QStringLiteral("m_guestImageBrowseButton"));
    m_guestImageBrowseButton->setToolTip(tr("Browse to an image to use for the guest."));
    m_guestImageComboBox = new QComboBox(this);
    m_guestImageComboBox->setObjectName(QStringLiteral("m_guestImageComboBox"));
    m_guestImageComboBox->setToolTip(tr("Choose an image to use for the guest."));
    // Stays hidden until setPictureChoices has something to list.
    m_guestImageComboBox->hide();
    m_guestImageDefaultButton = new QPushButton(tr("Default"), this);
    m_guestImageDefaultButton->setObjectName(QStringLiteral("m_guestImageDefaultButton"));
    m_guestImageDefaultButton->setToolTip(
            tr("Set the image to the default for the guest gender and age."));
    m_guestImageLabel = new MNImagePreview(this);
    m_guestImageLabel->setMaximumImageSize(pictureSize);
    m_guestImageLabel->setObjectName(QStringLiteral("m_guestImageLabel"));
    m_guestImageLabel->setFixedSize(pictureSize, pictureSize);
    m_guestImageLabel->setAlignment(Qt::AlignCenter);
    // Both buttons share one limit, one and a half times the wider hint: hints of 70 and 80 give
    // 120.
    const int buttonWidth = qMax(m_guestImageBrowseButton->sizeHint().width(),
                                 m_guestImageDefaultButton->sizeHint().width());
    m_guestImageBrowseButton->setMaximumWidth(buttonWidth * 3 / 2);
    m_guestImageDefaultButton->setMaximumWidth(buttonWidth * 3 / 2);

    m_vipCheckBox = new QCheckBox(tr("&VIP"), this);
    m_vipCheckBox->setObjectName(QStringLiteral("m_vipCheckBox"));
    m_vipCheckBox->setToolTip(tr("Check this box for the most important guests."));
    m_lockedCheckBox = new QCheckBox(tr("loc&ked"), this);
    m_lockedCheckBox->setObjectName(QStringLiteral("m_lockedCheckBox"));
    m_lockedCheckBox->setToolTip(
            tr("Check this box if you want to stop this guest being reassigned."));
    // Tab reaches the box, but a click on it leaves the focus where it was.
    m_lockedCheckBox->setFocusPolicy(Qt::TabFocus);
    m_rsvpComboBox = new QComboBox(this);
    m_rsvpComboBox->setObjectName(QStringLiteral("m_rsvpComboBox"));
    m_rsvpComboBox->setToolTip(tr("Set guest RSVP status."));
    // Rows go through MNGuest::rsvpFromIndex, so code that reads or sets this combo has to map the
    // row in the same way rather than take it for the status.
    for (int index = 0; index < 6; ++index) {
        const int rsvp = MNGuest::rsvpFromIndex(index);
        m_rsvpComboBox->addItem(QIcon(MNGuest::rsvpIcon(rsvp)), MNGuest::rsvpName(rsvp, true));
    }

    m_workPhoneEdit = lineEdit("m_workPhoneEdit", this);
    m_homePhoneEdit = lineEdit("m_homePhoneEdit", this);
    m_mobilePhoneEdit = lineEdit("m_mobilePhoneEdit", this);
    m_emailEdit = lineEdit("m_emailEdit", this);

    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName(QStringLiteral("m_gridLayout"));
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_anonCheckBox);
    nameRow->addWidget(m_titleLabel);
    nameRow->addWidget(m_titleCombo);
    nameRow->addWidget(buddyLabel(tr("First name(s):"), m_firstNameLineEdit, this));
    nameRow->addWidget(m_firstNameLineEdit, 1);
    nameRow->addWidget(buddyLabel(tr("Last name(s):"), m_lastNameLineEdit, this));
    nameRow->addWidget(m_lastNameLineEdit, 1);
    nameRow->addWidget(buddyLabel(tr("Suffix:"), m_suffixCombo, this));
    nameRow->addWidget(m_suffixCombo);
    // The grid has four columns: label, field, label, field. The name row has a layout of its own
    // across them, whose stretch factors share the spare width between the two name edits.
    m_gridLayout->addLayout(nameRow, 0, 0, 1, 4);

    m_gridLayout->addWidget(buddyLabel(tr("Display name:"), m_displayNameLineEdit, this), 1, 0);
    m_gridLayout->addWidget(m_displayNameLineEdit, 1, 1, 1, 3);
    m_gridLayout->addWidget(buddyLabel(tr("Gender:"), m_genderComboBox, this), 2, 0);
    m_gridLayout->addWidget(m_genderComboBox, 2, 1);
    m_gridLayout->addWidget(buddyLabel(tr("Age:"), m_ageComboBox, this), 2, 2);
    m_gridLayout->addWidget(m_ageComboBox, 2, 3);
    m_gridLayout->addWidget(buddyLabel(tr("Meal:"), m_mealCombo, this), 3, 0);
    m_gridLayout->addWidget(m_mealCombo, 3, 1);
    m_gridLayout->addWidget(buddyLabel(tr("Special req.:"), m_specialCombo, this), 3, 2);
    m_gridLayout->addWidget(m_specialCombo, 3, 3);

    // Notes, picture buttons and picture span rows 5 to 8 together, while the stamp button sits at
    // the top of row 8 beside the notes.
    m_gridLayout->addWidget(buddyLabel(tr("Notes:"), m_notesTextEdit, this), 5, 0);
    m_gridLayout->addWidget(m_stampButton, 8, 0, Qt::AlignTop);
    m_gridLayout->addWidget(m_notesTextEdit, 5, 1, 4, 1);
    auto *pictureButtons = new QVBoxLayout;
    pictureButtons->addWidget(new QLabel(tr("Image:"), this));
    pictureButtons->addWidget(m_guestImageBrowseButton);
    pictureButtons->addWidget(m_guestImageComboBox);
    pictureButtons->addWidget(m_guestImageDefaultButton);
    pictureButtons->addStretch();
    m_gridLayout->addLayout(pictureButtons, 5, 2, 4, 1);
    m_gridLayout->addWidget(m_guestImageLabel, 5, 3, 4, 1);

    auto *flags = new QHBoxLayout;
    flags->addWidget(m_vipCheckBox);
    flags->addWidget(m_lockedCheckBox);
    flags->addStretch();
    m_gridLayout->addLayout(flags, 9, 0, 1, 2);
    m_gridLayout->addWidget(buddyLabel(tr("RSVP:"), m_rsvpComboBox, this), 9, 2);
    m_gridLayout->addWidget(m_rsvpComboBox, 9, 3);
    // Rows 10 and 11 are the last fixed ones. setCustomFields starts at row 12, so a row added
    // here means moving its first row too.
    m_gridLayout->addWidget(buddyLabel(tr("Work phone:"), m_workPhoneEdit, this), 10, 0);
    m_gridLayout->addWidget(m_workPhoneEdit, 10, 1);
    m_gridLayout->addWidget(buddyLabel(tr("Home phone:"), m_homePhoneEdit, this), 10, 2);
    m_gridLayout->addWidget(m_homePhoneEdit, 10, 3);
    m_gridLayout->addWidget(buddyLabel(tr("Mobile:"), m_mobilePhoneEdit, this), 11, 0);
    m_gridLayout->addWidget(m_mobilePhoneEdit, 11, 1);
    m_gridLayout->addWidget(buddyLabel(tr("Email:"), m_emailEdit, this), 11, 2);
    m_gridLayout->addWidget(m_emailEdit, 11, 3);

    // Stops a tight layout from pressing these fields below their natural height.
    for (QWidget *edit :
         { static_cast<QWidget *>(m_titleCombo), static_cast<QWidget *>(m_firstNameLineEdit),
           static_cast<QWidget *>(m_lastNameLineEdit), static_cast<QWidget *>(m_suffixCombo) })
        edit->setMinimumHeight(edit->sizeHint().height());
}

QSize MNGuestWidgetImpl::sizeHint() const
{
    // Caps the wished width, not the real one: a hint of 620 becomes 400, and a layout may still
    // stretch the widget. The height passes through.
    QSize hint = QWidget::sizeHint();
    if (hint.width() > 400)
        hint.setWidth(400);
    return hint;
}

void MNGuestWidgetImpl::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_drawBottomLine)
        return;
    QPainter painter(this);
    painter.setPen(Qt::gray);
    // The lowest row of pixels is height() - 1; height() itself lies outside the widget.
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void MNGuestWidgetImpl::setTitleChoices(const QStringList &choices)
{
    // Without the block the refill would look like typing: updateGenderAgeVipFromTitle would run
    // for the first item and the widget would count as modified.
    MNSignalBlocker blocker(m_titleCombo);
    replaceItems(m_titleCombo, choices);
    fitTitleCombo();
}

void MNGuestWidgetImpl::fitTitleCombo()
{
    // Room to type a short title, and every offered title shown whole. A
    // combo keeps the size it measured first, so a new one measures the list.
    const int typed = m_titleCombo->fontMetrics().horizontalAdvance(QStringLiteral("Mrs.xxxxxx"));
    // A child, so that it takes this widget's font; it is gone when the method returns.
    QComboBox probe(this);
    probe.hide();
    probe.setEditable(true);
    for (int i = 0; i < m_titleCombo->count(); ++i)
        probe.addItem(m_titleCombo->itemText(i));
    m_titleCombo->setMinimumWidth(qMax(typed, probe.minimumSizeHint().width()));
}

void MNGuestWidgetImpl::setSuffixChoices(const QStringList &choices)
{
    MNSignalBlocker blocker(m_suffixCombo);
    replaceItems(m_suffixCombo, choices);
}

void MNGuestWidgetImpl::setMealChoices(const QStringList &choices)
{
    // Signals stay on here, so a refill can raise the modified flag.
    // MNGuestsScrollView::setNumGuests clears it after filling.
    replaceItems(m_mealCombo, choices);
    m_mealCombo->lineEdit()->setPlaceholderText(
            choices.isEmpty() ? tr("Type meal choice (optional)") : QString());
}

void MNGuestWidgetImpl::setSpecialChoices(const QStringList &choices)
{
    replaceItems(m_specialCombo, choices);
    m_specialCombo->lineEdit()->setPlaceholderText(
            choices.isEmpty() ? tr("Type special requirements (optional)") : QString());
}

void MNGuestWidgetImpl::setPictureChoices(const QList<MNPixmap> &pictures)
{
    // The combo's item data are indexes into this list, so the two have to be replaced together.
    m_pictureChoices = pictures;
    // The first item added becomes current, and row 0 would open the file browser if the signal
    // got through.
    MNSignalBlocker blocker(m_guestImageComboBox);
    m_guestImageComboBox->clear();
    if (!pictures.isEmpty() && pictures.size() <= maxPictureChoices) {
        // The browse entry keeps row 0, with data that is no index; the names start at row 1.
        m_guestImageComboBox->addItem(tr("<Select image>"), -1);
        for (int i = 0; i < pictures.size(); ++i) {
            const QString text = pictures.at(i).name(pictureNameLength);
            int position = m_guestImageComboBox->count();
            // Finds the place by name without regard to case. For Tom, ann, Bob (0, 1, 2) the rows
            // become ann, Bob, Tom with data 1, 2, 0, so a row number does not tell the place in
            // m_pictureChoices. Equal names keep their order.
            for (int row = 1; row < m_guestImageComboBox->count(); ++row) {
                if (m_guestImageComboBox->itemText(row).toLower() > text.toLower()) {
                    position = row;
                    break;
                }
            }
            m_guestImageComboBox->insertItem(position, QIcon(scaledPixmap(pictures.at(i), 32)),
                                             text, i);
        }
    }
    m_guestImageComboBox->setVisible(m_guestImageComboBox->count() > 0);
}

void MNGuestWidgetImpl::setPicture(const MNPixmap &picture)
{
    m_guestImageLabel->setPixmap(picture);
    showPicture(picture);
}

// Steps shared by every way a picture arrives: name, tool tip, combo entry and
// whether it is the default one.
void MNGuestWidgetImpl::showPicture(const MNPixmap &picture)
{
    // Stored first because the tool tip is built from m_picture.
    m_picture = picture;
    m_guestImageLabel->setPixmap(picture);
    updatePictureToolTip();
    selectPictureInCombo(picture);
    // Compared with the default for the present gender and age. The answer is remembered, so
    // onUpdateDefaultGuestImage still knows it after one of these has changed.
    m_pictureIsDefault = pixmapsMatch(picture, defaultPictureForChoices(), false);
}

MNPixmap MNGuestWidgetImpl::defaultPictureForChoices() const
{
    return MNGuest::defaultPicture(m_genderComboBox->currentIndex(), m_ageComboBox->currentIndex());
}

// The full name is kept; only what is shown is shortened.
void MNGuestWidgetImpl::updatePictureToolTip()
{
    QString tip = tr("Drag an image here to use for the guest. Or click the image to navigate "
                     "to an image file.");
    if (!m_picture.isNull()) {
        tip += tr("\nCurrent image name: %1").arg(m_picture.name());
        tip += tr("\nCurrent image size: %1 x %2").arg(m_picture.width()).arg(m_picture.height());
    }
    m_guestImageLabel->setToolTip(tip);
}

void MNGuestWidgetImpl::selectPictureInCombo(const MNPixmap &picture)
{
    // Selecting by code must not count as the user's choice, which would show the picture again
    // and mark the widget modified.
    MNSignalBlocker blocker(m_guestImageComboBox);
    int found = -1;
    for (int i = 0; i < m_pictureChoices.size(); ++i) {
        if (pixmapsMatch(m_pictureChoices.at(i), picture, false)) {
            found = i;
            break;
        }
    }
    // found is a place in the list, and findData turns it into a row. A picture that is not listed
    // goes to row 0; with too many pictures the combo has no rows and is left alone.
    const int row = found < 0 ? 0 : m_guestImageComboBox->findData(found);
    if (m_guestImageComboBox->count() > 0)
        m_guestImageComboBox->setCurrentIndex(qMax(0, row));
}

void MNGuestWidgetImpl::onUpdateDefaultGuestImage()
{
    // A picture of the guest's own stays when gender or age changes. A default one is swapped, for
    // instance the adult for the child when the age goes from 0 to 1.
    if (m_pictureIsDefault)
        showPicture(defaultPictureForChoices());
}

void MNGuestWidgetImpl::onSetDefaultGuestImage()
{
    // Done without asking, so it also replaces a picture of the guest's own; from then on the
    // picture follows gender and age again.
    showPicture(defaultPictureForChoices());
}

void MNGuestWidgetImpl::onImageSelectedFromCombo(int index)
{
    // The browse entry has no picture of its own; the chosen file comes back through
    // onImageChanged.
    if (index == 0) {
        onBrowseGuestImage();
        return;
    }
    // The row's data, not the row, names the picture, and a number outside the list changes
    // nothing.
    const int choice = m_guestImageComboBox->itemData(index).toInt();
    if (choice < 0 || choice >= m_pictureChoices.size())
        return;
    showPicture(m_pictureChoices.at(choice));
    setModified();
}

void MNGuestWidgetImpl::onBrowseGuestImage()
{
    m_guestImageLabel->browseForImage();
}

// A picture loaded through Browse or dropped on the preview.
void MNGuestWidgetImpl::onImageChanged(const QString &path)
{
    const QPixmap shown = m_guestImageLabel->pixmap();
    // baseName cuts at the first dot, so table.top.png is named "table".
    showPicture(MNPixmap(shown, QFileInfo(path).baseName(), QString()));
    setModified();
}

MNPixmap MNGuestWidgetImpl::picture() const
{
    // A null pixmap tells the caller that there is no picture of the guest's own; the default one
    // is not handed out.
    if (m_pictureIsDefault || m_picture.isNull())
        return MNPixmap();
    return MNPixmap(m_picture, m_picture.name(), QString());
}

void MNGuestWidgetImpl::setNameValidators(bool capitalise)
{
    // Besides checking the input, a validator holds back editingFinished while the text is not
    // acceptable, so such a title or suffix is not offered as a choice either.
    m_titleCombo->setValidator(new MNNameValidator(this, capitalise));
    m_firstNameLineEdit->setValidator(new MNNameValidator(this, capitalise));
    m_lastNameLineEdit->setValidator(new MNNameValidator(this, capitalise));
    m_suffixCombo->setValidator(new MNNameValidator(this, capitalise));
}

void MNGuestWidgetImpl::setDrawBottomLine(bool draw)
{
    m_drawBottomLine = draw;
    // paintEvent reads the flag, so a repaint has to be asked for.
    update();
}

MNGuestContact MNGuestWidgetImpl::contact() const
{
    return MNGuestContact(m_workPhoneEdit->text(), m_homePhoneEdit->text(),
                          m_mobilePhoneEdit->text(), m_emailEdit->text());
}

// Ends the link for gender alone; age and VIP go on following the title.
void MNGuestWidgetImpl::userUpdatedGender()
{
    m_genderFollowsTitle = false;
}

void MNGuestWidgetImpl::userUpdatedAge()
{
    m_ageFollowsTitle = false;
}

void MNGuestWidgetImpl::userUpdatedVip()
{
    m_vipFollowsTitle = false;
}

// Runs at each change of the title text, so half-typed titles count as well: if the settings give
// "Mr" as male and "Mrs" as female, typing "Mrs" passes through Male and ends at Female.
void MNGuestWidgetImpl::updateGenderAgeVipFromTitle(const QString &text)
{
    const MNUserSettings *settings = userSettings();
    if (!settings)
        return;
    int gender = m_genderComboBox->currentIndex();
    int age = m_ageComboBox->currentIndex();
    bool vip = m_vipCheckBox->isChecked();
    // The call below may change the values in place, so the old ones are kept for comparison.
    const int oldGender = gender;
    const int oldAge = age;
    settings->titleDefaults(text, gender, age, vip);
    // Gender 0 is not applied, so a title that says nothing of gender does not undo one already
    // set. Age may go either way, while VIP is switched on here but not off.
    if (m_genderFollowsTitle && gender != 0 && gender != oldGender)
        m_genderComboBox->setCurrentIndex(gender);
    if (m_ageFollowsTitle && age != oldAge)
        m_ageComboBox->setCurrentIndex(age);
    if (m_vipFollowsTitle && vip)
        m_vipCheckBox->setChecked(true);
}

void MNGuestWidgetImpl::stamp()
{
    prependTimeStamp(m_notesTextEdit);
}

void MNGuestWidgetImpl::setModified()
{
    // The signal goes out for a further edit too, when the flag is already set, so a listener can
    // follow the typing.
    m_modified = true;
    emit modified();
}

// ---- custom fields

void MNGuestWidgetImpl::setCustomFields(MNDocument *document, const MNGuest *guest)
{
    if (!document)
        return;
    const QList<MNCustomGuestField> &fields = document->customFields();
    // Editors are made once per widget, on the first call with a document; later calls refill
    // them. A field added to the plan afterwards gets no editor in this widget, and the flag is
    // set even when there are no fields yet.
    if (!m_customEditorsBuilt) {
        m_customEditorsBuilt = true;
        const int firstRow = 12;
        QWidget *previous = m_emailEdit;
        int slot = 0;
        for (int position = 0; position < fields.size(); ++position) {
            const MNCustomGuestField &field = fields.at(position);
            QWidget *editor = nullptr;
            switch (field.type()) {
            case MNGuestProperty::YesNo: {
                auto *box = new QCheckBox(field.name(), this);
                connect(box, &QCheckBox::toggled, this, [this, box] { markEditorTouched(box); });
                editor = box;
                break;
            }
            case MNGuestProperty::Text:
            case MNGuestProperty::Tags: {
                auto *edit = new QLineEdit(this);
                connect(edit, &QLineEdit::textChanged, this,
                        [this, edit] { markEditorTouched(edit); });
                editor = edit;
                break;
            }
            case MNGuestProperty::Number: {
                auto *spin = new QSpinBox(this);
                // QSpinBox starts with a range of 0 to 99, which would cut off negative and larger
                // values.
                spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
                connect(spin, &QSpinBox::valueChanged, this,
                        [this, spin] { markEditorTouched(spin); });
                editor = spin;
                break;
            }
            case MNGuestProperty::Currency: {
                auto *spin = new QDoubleSpinBox(this);
                spin->setDecimals(2);
                // The default range would end at 99.99; these limits are those of the fixed-point
                // type the amount is read back as.
                spin->setRange(MNFixedPoint::minimum().toDouble(),
                               MNFixedPoint::maximum().toDouble());
                connect(spin, &QDoubleSpinBox::valueChanged, this,
                        [this, spin] { markEditorTouched(spin); });
                editor = spin;
                break;
            }
            case MNGuestProperty::Selection: {
                auto *combo = new QComboBox(this);
                combo->addItems(field.allowedValues());
                // The last row is the entry for a new value, so a real choice has a row below
                // count() - 1. The code that reads these boxes relies on it.
                combo->addItem(tr("<new value>"));
                connect(combo, &QComboBox::activated, this, [this, combo] {
                    // The order matters: a new value may first be asked for in a dialog, and
                    // customFieldChanged goes out when the answer is in the box. That is why
                    // markEditorTouched leaves this signal out for combo boxes.
                    markEditorTouched(combo);
                    askNewSelectionValue(combo);
                    emit customFieldChanged();
                });
                editor = combo;
                break;
            }
            default:
                // Goes on with the next field, not just out of the switch. The slot is not used
                // up, so a type without an editor leaves no gap.
                continue;
            }
            editor->setToolTip(field.description());
            // Two fields to a row: slot 0 takes row 12, columns 0 and 1; slot 3 takes row 13 with
            // its label in column 2 and its editor in column 3.
            const int row = firstRow + slot / 2;
            const int column = 2 * (slot % 2);
            // A check box carries the field's name itself, so its label column stays empty.
            if (qobject_cast<QCheckBox *>(editor)) {
                m_gridLayout->addWidget(editor, row, column + 1, 1, column == 0 ? 1 : 1);
            } else {
                auto *label = new QLabel(tr("%1:").arg(field.name()), this);
                label->setBuddy(editor);
                m_gridLayout->addWidget(label, row, column);
                m_gridLayout->addWidget(editor, row, column + 1);
            }
            // Choosing a value in a selection box moves on to the editor after it. The chain
            // starts at the e-mail edit, which is no combo box, so nothing is linked there.
            if (auto *combo = qobject_cast<QComboBox *>(previous))
                connect(combo, &QComboBox::activated, editor, [editor] { editor->setFocus(); });
            previous = editor;
            CustomEditor entry;
            entry.editor = editor;
            entry.fieldId = field.id();
            m_customEditors << entry;
            ++slot;
        }
    }

    for (CustomEditor &entry : m_customEditors) {
        // A field deleted from the plan keeps its editor here but is passed over.
        const MNCustomGuestField *field = document->customFieldById(entry.fieldId);
        if (!field)
            continue;
        // Without a guest, as for a new member of the column, the field's default is shown.
        const QVariant value = guest ? guest->customValue(*field) : field->defaultValue();
        // 0 and false are values, not empty ones: their texts are "0" and "false".
        const bool empty = !value.isValid() || value.toString().isEmpty();
        // Unblocked, setting the value would run markEditorTouched, and showing a guest would
        // count as editing one.
        MNSignalBlocker blocker(entry.editor);
        if (auto *box = qobject_cast<QCheckBox *>(entry.editor))
            box->setChecked(value.toBool());
        else if (auto *edit = qobject_cast<QLineEdit *>(entry.editor))
            edit->setText(value.toString());
        else if (auto *spin = qobject_cast<QSpinBox *>(entry.editor))
            spin->setValue(value.toInt());
        else if (auto *spin = qobject_cast<QDoubleSpinBox *>(entry.editor))
            spin->setValue(MNFixedPoint::fromVariant(value).toDouble());
        else if (auto *combo = qobject_cast<QComboBox *>(entry.editor)) {
            // The plan's choices only: one typed for the last guest and
            // discarded is gone.
            combo->clear();
            combo->addItems(field->allowedValues());
            combo->addItem(tr("<new value>"));
            // A selection is stored as an index into the allowed values. With three choices the
            // box has four rows, so 0 to 2 are taken and 3, the entry for a new value, gives -1.
            const int index = value.toInt();
            // An unset value selects nothing rather than the first choice.
            combo->setCurrentIndex(empty || index < 0 || index >= combo->count() - 1 ? -1 : index);
        }
        // A number box cannot show an unset value: it shows 0, and a check box shows unchecked.
        // This flag keeps the difference until the user changes the editor.
        entry.emptyUntouched = empty;
        // What the user starts from; customFieldValues compares with it to find the changed
        // fields.
        entry.shown = shownValue(entry.editor);
    }
}

// Gives one comparable value per kind of editor. The snapshot in setCustomFields and the later
// comparison must both come from here, or unchanged fields would look changed.
QVariant MNGuestWidgetImpl::shownValue(const QWidget *editor)
{
    if (auto *box = qobject_cast<const QCheckBox *>(editor))
        return box->isChecked();
    if (auto *edit = qobject_cast<const QLineEdit *>(editor))
        return edit->text();
    if (auto *spin = qobject_cast<const QSpinBox *>(editor))
        return spin->value();
    if (auto *spin = qobject_cast<const QDoubleSpinBox *>(editor))
        return spin->value();
    if (auto *combo = qobject_cast<const QComboBox *>(editor)) {
        // By text: a choice typed meanwhile may move the others.
        const int row = combo->currentIndex();
        // No choice and the entry for a new value both read as an empty text.
        return row >= 0 && row < combo->count() - 1 ? combo->itemText(row) : QString();
    }
    return QVariant();
}

void MNGuestWidgetImpl::markEditorTouched(QWidget *editor)
{
    // From the first change the editor's value counts, even if it is 0: an unset number moved to 5
    // and back to 0 is given as 0 when customFieldValues is called without changedOnly.
    for (CustomEditor &entry : m_customEditors) {
        if (entry.editor == editor)
            entry.emptyUntouched = false;
    }
    setModified();
    if (!qobject_cast<QComboBox *>(editor))
        emit customFieldChanged();
}

// Gives null for a field without an editor, for instance one added after the editors were built.
QWidget *MNGuestWidgetImpl::customFieldEditor(const MNCustomGuestField &field) const
{
    for (const CustomEditor &entry : m_customEditors) {
        if (entry.fieldId == field.id())
            return entry.editor;
    }
    return nullptr;
}

void MNGuestWidgetImpl::onCustomSelectionChange()
{
    askNewSelectionValue(qobject_cast<QComboBox *>(sender()));
}

void MNGuestWidgetImpl::askNewSelectionValue(QComboBox *combo)
{
    bool ours = false;
    for (const CustomEditor &entry : m_customEditors)
        ours = ours || entry.editor == combo;
    // ours has to be tested first: a null pointer, as from a sender that is no combo box, matches
    // no editor and is not used further. A row above the last is a real choice and needs no
    // question.
    if (!ours || combo->currentIndex() != combo->count() - 1)
        return;
    MNGetStringDlgImpl dialog(this, tr("New selection value"), tr("Value:"), QString(), QString(),
                              false, 30);
    // After Cancel or an empty answer the box stays on the entry for a new value, which the
    // reading methods treat as no choice.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString text = dialog.text().trimmed();
    if (text.isEmpty())
        return;
    MNSignalBlocker blocker(combo);
    int index = -1;
    // A text already offered is selected instead of added twice; the comparison is exact.
    for (int row = 0; row < combo->count() - 1; ++row) {
        if (combo->itemText(row) == text) {
            index = row;
            break;
        }
    }
    if (index < 0) {
        index = combo->count() - 1;
        // Goes in before the last row: with three choices the new one takes row 3 and the entry
        // for a new value moves to 4. The plan itself learns of it in customFieldValues.
        combo->insertItem(index, text);
    }
    combo->setCurrentIndex(index);
}

// Collects the values to store and on the way writes choices typed in the boxes into the plan, so
// reading can change the document. With changedOnly, unset or unchanged fields are left out of the
// result, but new choices are still added.
MNCustomValues MNGuestWidgetImpl::customFieldValues(MNDocument *document, bool changedOnly)
{
    MNCustomValues values;
    if (!document)
        return values;
    bool choicesAdded = false;
    for (const CustomEditor &entry : m_customEditors) {
        // Looked up by id, since a position kept from earlier may have shifted; a deleted field is
        // skipped.
        const int position = document->customFieldPosition(entry.fieldId);
        if (position < 0)
            continue;
        // A copy: a choice added below changes the plan's own.
        const MNCustomGuestField field = document->customField(position);
        QVariant value;
        if (auto *box = qobject_cast<QCheckBox *>(entry.editor)) {
            value = box->isChecked();
        } else if (auto *edit = qobject_cast<QLineEdit *>(entry.editor)) {
            value = edit->text();
        } else if (auto *spin = qobject_cast<QSpinBox *>(entry.editor)) {
            value = spin->value();
        } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(entry.editor)) {
            value = MNFixedPoint::fromDouble(spin->value()).toVariant();
        } else if (auto *combo = qobject_cast<QComboBox *>(entry.editor)) {
            // A choice is new when the field lacks its text: another member's
            // widget may have added a choice since this combo was filled.
            QStringList choices = field.allowedValues();
            // If two members both typed "Vegan" beside "Fish", the first call appends it as index
            // 1. The second finds it in the field and appends nothing, so both get index 1.
            for (int row = 0; row < combo->count() - 1; ++row) {
                const QString text = combo->itemText(row);
                if (choices.contains(text))
                    continue;
                document->modifiableCustomField(position).appendAllowedValue(text);
                choices << text;
                choicesAdded = true;
            }
            const int row = combo->currentIndex();
            // The index is taken from the field's list, not from the row. With "Kosher" in row 1
            // of this box, after another member has added "Vegan", the field holds Fish, Vegan,
            // Kosher and the value is 2.
            if (row >= 0 && row < combo->count() - 1)
                value = int(choices.indexOf(combo->itemText(row)));
        }
        if (changedOnly && (entry.emptyUntouched || shownValue(entry.editor) == entry.shown))
            continue;
        // An unset field stays unset: the 0 or the unchecked box on show is not stored as a value.
        if (entry.emptyUntouched)
            value = QVariant();
        values.setValue(field, value);
    }
    // Sent once after the loop, when the new choices are complete, rather than for one choice at a
    // time.
    if (choicesAdded)
        emit document->eventEditCustomFields();
    return values;
}

// Gives the fields as text by field name, from the editors as they stand. Unlike customFieldValues
// it leaves the document alone. Two fields of the same name would share one entry, the later one
// winning.
QHash<QString, QString> MNGuestWidgetImpl::customFieldTexts(MNDocument *document) const
{
    QHash<QString, QString> texts;
    if (!document)
        return texts;
    for (const CustomEditor &entry : m_customEditors) {
        const MNCustomGuestField *field = document->customFieldById(entry.fieldId);
        if (!field)
            continue;
        const QString name = field->name();
        QString text;
        if (auto *box = qobject_cast<QCheckBox *>(entry.editor))
            text = box->isChecked() ? tr("Yes") : tr("No");
        else if (auto *edit = qobject_cast<QLineEdit *>(entry.editor))
            text = edit->text();
        else if (auto *spin = qobject_cast<QSpinBox *>(entry.editor))
            text = QString::number(spin->value());
        else if (auto *spin = qobject_cast<QDoubleSpinBox *>(entry.editor))
            // Fixed point, as the plan stores it: never an exponent.
            text = QString::number(spin->value(), 'f', 2);
        else if (auto *combo = qobject_cast<QComboBox *>(entry.editor))
            text = combo->currentIndex() < combo->count() - 1 ? combo->currentText() : QString();
        // Without this an unset number would read as "0" and an unset yes/no field as "No".
        if (entry.emptyUntouched)
            text.clear();
        texts.insert(name, text);
    }
    return texts;
}

QList<QWidget *> MNGuestWidgetImpl::focusWidgets() const
{
    // MNGuestsScrollView::focusWidgets joins these lists member by member, so the order here is
    // kept there. Hidden fields are included, such as the lock box in that column.
    QList<QWidget *> widgets = { m_anonCheckBox,
                                 m_titleCombo,
                                 m_firstNameLineEdit,
                                 m_lastNameLineEdit,
                                 m_suffixCombo,
                                 m_displayNameLineEdit,
                                 m_genderComboBox,
                                 m_ageComboBox,
                                 m_mealCombo,
                                 m_specialCombo,
                                 m_notesTextEdit,
                                 m_stampButton,
                                 m_guestImageComboBox,
                                 m_guestImageBrowseButton,
                                 m_guestImageDefaultButton,
                                 m_vipCheckBox,
                                 m_lockedCheckBox,
                                 m_rsvpComboBox,
                                 m_workPhoneEdit,
                                 m_homePhoneEdit,
                                 m_mobilePhoneEdit,
                                 m_emailEdit };
    for (const CustomEditor &entry : m_customEditors)
        widgets << entry.editor;
    return widgets;
}

// Has to match the head of focusWidgets; the page-down key of the column enters the form here.
QWidget *MNGuestWidgetImpl::firstFocusWidget() const
{
    return m_anonCheckBox;
}

QWidget *MNGuestWidgetImpl::lastFocusWidget() const
{
    // Custom editors follow the fixed fields, so the e-mail edit is the last one when there are
    // none. It has to match the tail of focusWidgets.
    return m_customEditors.isEmpty() ? static_cast<QWidget *>(m_emailEdit)
                                     : m_customEditors.last().editor;
}
