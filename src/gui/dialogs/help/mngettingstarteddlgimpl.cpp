/*
 * Holds two help dialogs: a greeting with ways into the guides and sample plans, and a list of
 * support choices. The greeting acts on its own buttons: two open help topics, one stores a picked
 * plan in m_chosenSample and accepts. Its check box reaches the user settings only through
 * closeEvent(). hasSamplePlans() decides whether the greeting mentions samples at all. The support
 * dialog just offers radio buttons and ends as accepted or rejected, without acting on the choice.
 */
#include "mngettingstarteddlgimpl.h"

#include "mncursors.h"
#include "mnshellservices.h"
#include "mndialoghelpers.h"
#include "mnusersettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

MNGettingStartedDlgImpl::MNGettingStartedDlgImpl(QWidget *parent, const QString &samplesFolder)
    : MNDialog(parent, true), m_samplesFolder(samplesFolder)
{
    setObjectName(QStringLiteral("MNGettingStartedDlg"));
    setWindowTitle(tr("Getting Started"));
    setWindowIcon(QIcon(QStringLiteral(":/pngs/app_logo_32.png")));
    resize(492, 276);
    auto *layout = new QVBoxLayout(this);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Plain);
    QPalette white = frame->palette();
    // Base and Window are set for each of the three states, so the panel stays white when the
    // window loses the focus.
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        white.setColor(group, QPalette::Base, Qt::white);
        white.setColor(group, QPalette::Window, Qt::white);
    }
    frame->setPalette(white);
    // A child widget does not paint its own background by default; without this the white palette
    // would not show behind the labels.
    frame->setAutoFillBackground(true);
    frame->setToolTip(tr("Starting instructions"));
    auto *frameLayout = new QVBoxLayout(frame);
    m_textLabel1 = new QLabel(frame);
    m_textLabel1->setObjectName(QStringLiteral("m_textLabel1"));
    m_textLabel1->setTextFormat(Qt::RichText);
    m_textLabel1->setWordWrap(true);
    m_textLabel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    frameLayout->addWidget(m_textLabel1);
    auto *steps = new QHBoxLayout;
    // This stretch and the one after the loop keep the row of pictures centred at any width.
    steps->addStretch();
    const QStringList stepNames = { QStringLiteral("pixmapLabel1"),
                                    QStringLiteral("pixmapLabel1_2"),
                                    QStringLiteral("pixmapLabel1_2_2"),
                                    QStringLiteral("pixmapLabel1_2_2_2"),
                                    QStringLiteral("pixmapLabel1_2_2_2_2") };
    // The list of names sets how many pictures there are. The files count from 1: index 0 loads
    // flowarrow1_64.png and index 4 loads flowarrow5_64.png, so a further name needs a further
    // picture.
    for (int i = 0; i < stepNames.size(); ++i) {
        auto *picture = new QLabel(frame);
        picture->setObjectName(stepNames.at(i));
        picture->setPixmap(QPixmap(QStringLiteral(":/pngs/flowarrow%1_64.png").arg(i + 1)));
        steps->addWidget(picture);
    }
    steps->addStretch();
    frameLayout->addLayout(steps);
    m_textLabel2 = new QLabel(frame);
    m_textLabel2->setObjectName(QStringLiteral("m_textLabel2"));
    m_textLabel2->setTextFormat(Qt::RichText);
    m_textLabel2->setWordWrap(true);
    frameLayout->addWidget(m_textLabel2);
    layout->addWidget(frame);

    m_showNextTimeCheckBox = new QCheckBox(tr("&show this message next time"), this);
    m_showNextTimeCheckBox->setObjectName(QStringLiteral("m_showNextTimeCheckBox"));
    // Starts checked without asking the stored setting. Closing the window untouched therefore
    // stores that the greeting is to be shown again.
    m_showNextTimeCheckBox->setChecked(true);
    m_showNextTimeCheckBox->setToolTip(
            tr("Leaved checked to show this message next time you re-start the application."));
    layout->addWidget(m_showNextTimeCheckBox);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Adds the buttons from left to right in the order of the calls. A minimum width of 0 sets no
    // lower limit of its own.
    auto makeButton = [this, buttons](const QString &name, const QString &text,
                                      const QString &tip, int minimumWidth) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setMinimumWidth(minimumWidth);
        // Push buttons in a dialog are auto-default, so the one with the focus would take over the
        // Enter key. Switching that off leaves it to the button made default below.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    m_quickStartButton = makeButton(QStringLiteral("m_quickStartButton"), tr("&Quick start"),
                                    tr("Show the quick start documentation."), 80);
    m_tutorialButton = makeButton(QStringLiteral("m_tutorialButton"), tr("&Tutorial"),
                                  tr("Show the tutorial documentation."), 80);
    m_samplesButton = makeButton(QStringLiteral("m_samplesButton"), tr("Samples"),
                                 tr("Open a sample plan and close this window."), 0);
    m_closeButton = makeButton(QStringLiteral("m_closeButton"), tr("&Continue"),
                               tr("Close this window and continue with Mensaro."), 80);
    m_closeButton->setDefault(true);
    layout->addLayout(buttons);
    // Each call puts its second widget right after its first, so the chain has to run in this
    // order to lead from the check box through the buttons from left to right.
    setTabOrder(m_showNextTimeCheckBox, m_quickStartButton);
    setTabOrder(m_quickStartButton, m_tutorialButton);
    setTabOrder(m_tutorialButton, m_samplesButton);
    setTabOrder(m_samplesButton, m_closeButton);

    setupDialog(false);
    // Looked up once and used for both the button and the paragraph below, so the two cannot
    // disagree. Plans added to the folder while the window is open do not bring the button up.
    const bool samplesFound = hasSamplePlans(samplesFolder);
    m_samplesButton->setVisible(samplesFound);
    // close() sends the close event in which closeEvent() stores the check box; accept() would
    // hide the window without that event.
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_quickStartButton, &QPushButton::clicked, this, &MNGettingStartedDlgImpl::quickStart);
    connect(m_tutorialButton, &QPushButton::clicked, this, &MNGettingStartedDlgImpl::tutorial);
    connect(m_samplesButton, &QPushButton::clicked, this, &MNGettingStartedDlgImpl::samples);

    QFont font = m_textLabel1->font();
    // The font is set before adjustSize() at the end, so that the window is measured with the size
    // the text really has.
    font.setPointSize(10);
    m_textLabel1->setFont(font);
    m_textLabel2->setFont(font);
    m_textLabel1->setText(tr(
            "<html><body><p>We strongly recommend you read the 5 step <b>Quick Start "
            "Guide</b>. This will get you started creating your first table plan within "
            "minutes.</p><p>If you have some time to spare and you want a more in-depth "
            "introduction we recommend the <b>Tutorial</b>.</p><p>If you don't want to read "
            "any documentation at all, just click on the numbered buttons (shown below) to take "
            "you through the 5 simple steps required to create your table plan.</p></body></html>"));
    // The folder is a path put into rich text, so it is escaped: "A&B" goes in as "A&amp;B" and
    // shows as "A&B". Without samples the string is empty and only the hint about getting stuck
    // remains.
    const QString samplesText =
            samplesFound ? tr("<p><b>Sample</b> table plans and stationery have been installed "
                              "to:</p><p><i>%1</i></p>")
                                   .arg(samplesFolder.toHtmlEscaped())
                         : QString();
    m_textLabel2->setText(tr("<html><body><p>%1</p><p>If you get stuck, click on the <b>How do "
                             "I?</b> button in the tool bar.</p></body></html>")
                                  .arg(samplesText));
    // Comes after the texts are set and the samples button is shown or hidden, since both affect
    // the size needed.
    adjustSize();
}

// True when the folder itself holds at least one readable file ending in .mn; subfolders are not
// searched. QDir matches the name filter without regard to case, so PLAN.MN counts too.
bool MNGettingStartedDlgImpl::hasSamplePlans(const QString &folder)
{
    // QDir takes an empty path as the current directory, so without this check plans lying there
    // could be reported as samples.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    const QFileInfoList plans = QDir(folder).entryInfoList({ QStringLiteral("*.mn") },
                                                           QDir::Files | QDir::Readable);
    return !plans.isEmpty();
}

// Shows the topic and leaves the greeting open, so the user can go on to the tutorial or the
// samples afterwards.
void MNGettingStartedDlgImpl::quickStart()
{
    showHelpTopic(QStringLiteral("Quick_start_guide.htm"));
}

void MNGettingStartedDlgImpl::tutorial()
{
    showHelpTopic(QStringLiteral("Tutorial.htm"));
}

void MNGettingStartedDlgImpl::samples()
{
    MNBusyCursor busy;
    // QFileDialog returns paths with forward slashes; the conversion gives the form of the
    // platform, on Windows C:\Plans\a.mn for C:/Plans/a.mn. An empty result stays empty, so the
    // test below still detects a cancelled choice.
    const QString file = QDir::toNativeSeparators(QFileDialog::getOpenFileName(
            this, QString(), m_samplesFolder,
            QStringLiteral("%1 (*.%2)").arg(QStringLiteral("Mensaro"), QStringLiteral("mn")),
            nullptr, fileDialogOptions()));
    // Cancelling the file dialog returns to the greeting and leaves m_chosenSample as it was.
    if (file.isEmpty())
        return;
    // Stored before accept(), because that call ends the dialog and whoever waits for it may read
    // the file at once.
    m_chosenSample = file;
    accept();
}

// Runs for the Continue button and for the close button of the title bar, as both send a close
// event.
void MNGettingStartedDlgImpl::closeEvent(QCloseEvent *event)
{
    // Without a settings object the choice is not stored, but the window closes all the same.
    if (MNUserSettings *settings = userSettings())
        settings->setShowGettingStarted(m_showNextTimeCheckBox->isChecked());
    // The base class has to see the event too, or its own handling of closing would be skipped.
    MNDialog::closeEvent(event);
}

MNGetHelpDlgImpl::MNGetHelpDlgImpl(QWidget *parent) : MNDialog(parent, true)
{
    setObjectName(QStringLiteral("MNGetHelpDlg"));
    setWindowTitle(tr("Technical Support"));
    setWindowIcon(QIcon(QStringLiteral(":/pngs/help_32.png")));
    resize(500, 252);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    auto *text = new QLabel(tr("Many issues can be resolved by reading our Frequently Asked "
                               "Questions page or the help documentation. If your issue is "
                               "still unresolved please email us."),
                            this);
    text->setObjectName(QStringLiteral("textLabel1"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(text);
    // The radio buttons are children of this box. Qt makes radio buttons with the same parent
    // exclusive, so choosing one clears the others.
    auto *group = new QGroupBox(tr("Action"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto *groupLayout = new QVBoxLayout(group);
    // Creates a choice, adds it below the earlier ones and returns it for the member, so the order
    // of the calls is the order on screen.
    auto addChoice = [group, groupLayout](const QString &name, const QString &caption,
                                          const QString &tip) {
        auto *radio = new QRadioButton(caption, group);
        radio->setObjectName(name);
        radio->setToolTip(tip);
        groupLayout->addWidget(radio);
        return radio;
    };
    m_faqRadioButton = addChoice(QStringLiteral("m_faqRadioButton"),
                                 tr("Read the 'Frequently Asked Questions' page on our website"),
                                 tr("Go to our website to read the FAQ."));
    m_helpRadioButton = addChoice(QStringLiteral("m_helpRadioButton"),
                                  tr("Read the help documentation"),
                                  tr("Open help documentation."));
    m_quickStartRadioButton = addChoice(QStringLiteral("m_quickStartRadioButton"),
                                        tr("Read the 'quick start guide'"),
                                        tr("Open help documentation 'quick start' guide."));
    m_tutorialRadioButton = addChoice(QStringLiteral("m_tutorialRadioButton"),
                                      tr("Read the step-by-step tutorial"),
                                      tr("Open help documentation step-by-step tutorial."));
    m_howToRadioButton = addChoice(QStringLiteral("m_howToRadioButton"),
                                   tr("Read the 'how do I?' help"),
                                   tr("Open help documentation 'how do I?' guide."));
    m_emailSupportRadioButton = addChoice(QStringLiteral("m_emailSupportRadioButton"),
                                          tr("Email technical support"),
                                          tr("Email our technical support."));
    // One choice is set from the start, and a click can only move it, so OK is never pressed with
    // nothing chosen.
    m_faqRadioButton->setChecked(true);
    layout->addWidget(group);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonBox->setObjectName(QStringLiteral("m_buttonBox"));
    layout->addWidget(m_buttonBox);
    setupDialog(true);
    // OK and Cancel only set the result of the dialog; the radio buttons keep their state for
    // reading afterwards.
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Done last, so the size follows the wrapped text and the six choices instead of the fixed
    // size set above.
    adjustSize();
}
