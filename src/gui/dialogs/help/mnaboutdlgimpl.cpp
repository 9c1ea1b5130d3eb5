/*
 * Shows the product, version, build and libraries of the running program, and the credits page
 * that opens from there. The constructor builds the whole About dialog from values supplied by
 * helper functions. credits() hands over to the runner given to the constructor, or opens
 * MNCreditsDlgImpl itself when there is none. The longer texts come from librariesText() and
 * creditsText(), which need no dialog object and rely on plain text labels to keep their line
 * breaks.
 */
#include "mnaboutdlgimpl.h"

#include "mnappinfo.h"
#include "mnspreadsheet.h"
#include "mnweblinklabel.h"
#include "mnweblinks.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

// The runner is taken by value and moved into the member. Left at its default it is empty, and
// credits() then uses its own dialog.
MNAboutDlgImpl::MNAboutDlgImpl(QWidget *parent, std::function<void()> creditsRunner)
    : MNDialog(parent, true), m_creditsRunner(std::move(creditsRunner))
{
    setObjectName(QStringLiteral("MNAboutDlg"));
    // Qt reads [*] as the place of the modified mark and leaves it out while the window is not
    // marked as modified.
    setWindowTitle(tr("About Mensaro[*]"));
    setWindowIcon(QIcon(QStringLiteral(":/pngs/app_logo_32.png")));
    resize(401, 230);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    // Builds one caption and field row. The name goes to the caption label; the field is returned
    // so that the caller can name it and set what differs.
    auto addRow = [this, grid](int row, const QString &name, const QString &caption,
                               const QString &tip, const QString &text) {
        auto *label = new QLabel(caption, this);
        label->setObjectName(name);
        auto *edit = new QLineEdit(text, this);
        edit->setToolTip(tip);
        // The fields take no focus, so the Tab key passes over them to the buttons.
        edit->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    m_productLineEdit =
            addRow(0, QStringLiteral("label"), tr("Product:"), tr("Product."), productName());
    m_productLineEdit->setObjectName(QStringLiteral("m_productLineEdit"));
    m_versionLineEdit = addRow(1, QStringLiteral("textLabel4"), tr("Version:"),
                               tr("Product version."), versionString());
    m_versionLineEdit->setObjectName(QStringLiteral("m_versionLineEdit"));
    m_versionLineEdit->setReadOnly(true);
    m_builfLineEdit = addRow(2, QStringLiteral("textLabel5"), tr("Build:"),
                             tr("Build time-stamp."), buildDateTime());
    m_builfLineEdit->setObjectName(QStringLiteral("m_builfLineEdit"));
    m_builfLineEdit->setReadOnly(true);

    m_copyrightLabel = new QLabel(tr("Copyright \u00a9 Veltar Digital Ltd. All rights reserved."),
                                  this);
    m_copyrightLabel->setObjectName(QStringLiteral("m_copyrightLabel"));
    m_copyrightLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_copyrightLabel);

    m_veltarLabel = new QLabel(this);
    m_veltarLabel->setObjectName(QStringLiteral("m_veltarLabel"));
    const QPixmap logo(QStringLiteral(":/pngs/veltar_logo.png"));
    // If the picture cannot be loaded, the maker's name stands in, so the label still has
    // something to click.
    if (logo.isNull())
        m_veltarLabel->setText(QStringLiteral("Veltar Digital Ltd"));
    else
        m_veltarLabel->setPixmap(logo);
    m_veltarLabel->setAlignment(Qt::AlignCenter);
    m_veltarLabel->setCursor(Qt::PointingHandCursor);
    m_veltarLabel->setToolTip(tr("Go to Veltar Digital Ltd web page"));
    // A QLabel has no clicked signal, so an event filter watches the label and is given the
    // address of the home page.
    m_veltarLabel->installEventFilter(new MNShowWebPage(m_veltarLabel, homePageAddress()));
    layout->addWidget(m_veltarLabel);

    m_qtLabel = new QLabel(librariesText(), this);
    m_qtLabel->setObjectName(QStringLiteral("m_qtLabel"));
    // As plain text the line breaks of librariesText() are kept; as rich text they would run
    // together into spaces.
    m_qtLabel->setTextFormat(Qt::PlainText);
    m_qtLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_qtLabel);

    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_buttonBox->setObjectName(QStringLiteral("m_buttonBox"));
    layout->addWidget(m_buttonBox);
    setupDialog(true);
    // The button is connected directly, and the rejected signal of the box stays unconnected, so a
    // click closes the dialog once.
    connect(m_buttonBox->button(QDialogButtonBox::Close), &QPushButton::clicked, this,
            &QDialog::close);
    // The action role makes the box emit neither accepted nor rejected, so the About dialog stays
    // open behind the credits.
    QPushButton *creditsButton = m_buttonBox->addButton(tr("Credits"), QDialogButtonBox::ActionRole);
    creditsButton->setObjectName(QStringLiteral("m_creditsButton"));
    connect(creditsButton, &QPushButton::clicked, this, &MNAboutDlgImpl::credits);
}

// The three values are filled in by one arg() call. A percent sign with a digit inside one value
// is therefore not mistaken for a marker, as it could be with chained calls.
QString MNAboutDlgImpl::librariesText()
{
    // The versions of what actually runs, not of what the program was
    // written against.
    return tr("%1 uses the following:\nQt %2\nlibxlsxwriter %3")
            .arg(productName(), QString::fromLatin1(qVersion()), spreadsheetLibraryVersion());
}

void MNAboutDlgImpl::credits()
{
    // A runner replaces the built-in page completely; without the return the credits would be
    // shown twice.
    if (m_creditsRunner) {
        m_creditsRunner();
        return;
    }
    // exec() blocks until the page is closed. The page lives on the stack and is destroyed on
    // return, before its parent, so it is not deleted a second time.
    MNCreditsDlgImpl dialog(this);
    dialog.exec();
}

MNCreditsDlgImpl::MNCreditsDlgImpl(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MNCreditsDlg"));
    setWindowTitle(tr("Credits"));
    setWindowIcon(QIcon(QStringLiteral(":/pngs/app_logo_32.png")));
    resize(621, 565);
    QPalette white = palette();
    // A palette keeps separate colours for each state. Setting all three keeps the page white when
    // the window is inactive or disabled.
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        white.setColor(group, QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    m_textLabel = new QLabel(creditsText(), this);
    m_textLabel->setObjectName(QStringLiteral("textLabel1"));
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Stretch in both directions gives the text the room gained when the window grows, rather than
    // the button box.
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    m_textLabel->setSizePolicy(policy);
    layout->addWidget(m_textLabel);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_buttonBox->setObjectName(QStringLiteral("m_buttonBox"));
    layout->addWidget(m_buttonBox);
    connect(m_buttonBox->button(QDialogButtonBox::Close), &QPushButton::clicked, this,
            &QDialog::close);
    // Runs once the text and buttons are in the layout, and replaces the size set at the top by
    // one that fits them.
    adjustSize();
}

QString MNCreditsDlgImpl::creditsText()
{
    // The pieces join into a single string, which is also the key for its translation: changing
    // one word here needs a matching change in the translations.
    return tr("First development\n"
              "Concept, design, programming, testing, documentation and installer: the "
              "Veltar Digital team.\n\n"
              "Tools\n"
              "Qt, CMake, Ninja, GCC and the GNU tool chain; Google Benchmark.\n\n"
              "Additional programming\n"
              "Our contractors and the people who sent us fixes.\n\n"
              "Code from other parties\n"
              "The Qt libraries (LGPL), minizip, libxlsxwriter and FreeXL.\n\n"
              "Artwork and icons\n"
              "Drawn for Mensaro by the Veltar Digital team.\n\n"
              "Proof reading\n"
              "Our beta testers.\n\n"
              "Further thanks\n"
              "Every event planner who sent us ideas, plans and bug reports.");
}
