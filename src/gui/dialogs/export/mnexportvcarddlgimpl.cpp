/*
 * Lets the user choose which guests go out as vCards, in which format and where, then has the
 * document write them. The constructor narrows the choices to what the selection allows, and
 * accept() reads the widgets back, so the locked combo entries decide which branch runs there.
 * accept() checks the folder from exportFolder(), gathers the guests, asks before it overwrites a
 * file and collects the paths that failed for a report at the end. Only browse() announces a new
 * folder; one typed by hand is used but not signalled.
 */
#include "mnexportvcarddlgimpl.h"

#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnusersettings.h"
#include "ui_mnexportvcarddlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

// The document and the guests are kept as bare pointers and used again in accept(), so they must
// live at least until then.
MNExportVCardDlgImpl::MNExportVCardDlgImpl(QWidget *parent, MNDocument *document,
                                           const QList<MNGuest *> &selected,
                                           const QString &exportFolder)
    : MNDialog(parent, true),
      m_ui(std::make_unique<Ui::MNExportVCardDlg>()),
      m_document(document),
      m_selected(selected)
{
    m_ui->setupUi(this);
    setupDialog(false);
    MNUserSettings *settings = userSettings();
    // A stored format outside the two entries is pulled into range: 5 becomes 1 and -3 becomes 0.
    // Without settings entry 1 is taken, which accept() treats as version 3.
    m_ui->m_formatComboBox->setCurrentIndex(
            qBound(0, settings ? settings->defaultVCardExportFormat() : 1, 1));
    connect(m_ui->m_buttonBox, &QDialogButtonBox::accepted, this, &MNExportVCardDlgImpl::accept);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::rejected, this, &MNExportVCardDlgImpl::reject);
    connect(m_ui->m_buttonBox, &QDialogButtonBox::helpRequested, this, &MNExportVCardDlgImpl::help);
    connect(m_ui->m_browseButton, &QPushButton::clicked, this, &MNExportVCardDlgImpl::browse);
    // One guest makes one file in either mode, so the file box is locked on entry 0 and accept()
    // takes the branch for a common file.
    if (selected.size() == 1) {
        m_ui->m_choiceCombo->setItemText(0, tr("Selected guest: %1").arg(selected.first()->name()));
        m_ui->m_fileCombo->setCurrentIndex(0);
        m_ui->m_fileCombo->setEnabled(false);
    } else if (selected.size() > 1) {
        m_ui->m_choiceCombo->setItemText(0, tr("%1 selected guests").arg(selected.size()));
    } else {
        // With nothing selected only entry 1, all guests, is left.
        m_ui->m_choiceCombo->setCurrentIndex(1);
        m_ui->m_choiceCombo->setEnabled(false);
    }
    m_ui->m_locationEdit->setText(exportFolder);
}

// Defined where the ui header is included, because the unique_ptr needs the complete Ui type to
// delete it.
MNExportVCardDlgImpl::~MNExportVCardDlgImpl() = default;

QString MNExportVCardDlgImpl::helpTopic() const
{
    return QStringLiteral("Export_VCard_window.htm");
}

QString MNExportVCardDlgImpl::exportFolder() const
{
    // An empty location is the working folder, like any relative one (an
    // empty QFileInfo has no absolute path at all, which became "/").
    const QString location = m_ui->m_locationEdit->text();
    QString folder = location.isEmpty() ? QDir::currentPath()
                                        : QFileInfo(location).absoluteFilePath();
    // A root such as "/" already ends in a slash and must not get a second one.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return QDir::toNativeSeparators(folder);
}

// Separators are replaced first and leading dots dropped after that: "../x" turns into ".._x",
// then "_x", and gives "_x.vcf". A name of nothing but dots or blanks ends up empty and gives
// "guest.vcf".
QString MNExportVCardDlgImpl::guestFileName(const QString &folder, const MNGuest *guest)
{
    QString name = guest->nameInOrder(MNGuest::FirstLast);
    QString clean;
    for (const QChar c : name) {
        const bool bad = c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
                         || c.category() == QChar::Other_Control;
        clean += bad ? QLatin1Char('_') : c;
    }
    clean = clean.trimmed();
    // Leading dots would hide the file or name a folder above.
    while (clean.startsWith(QLatin1Char('.')))
        clean.remove(0, 1);
    if (clean.isEmpty())
        clean = QStringLiteral("guest");
    return QDir(folder).filePath(clean + QStringLiteral(".vcf"));
}

void MNExportVCardDlgImpl::browse()
{
    const QString chosen = QDir::toNativeSeparators(QFileDialog::getExistingDirectory(
            this, tr("Choose folder"), m_ui->m_locationEdit->text(),
            fileDialogOptions(QFileDialog::ShowDirsOnly)));
    QCoreApplication::processEvents();
    if (chosen.isEmpty())
        return;
    m_ui->m_locationEdit->setText(chosen);
    emit exportFolderChosen(chosen);
}

void MNExportVCardDlgImpl::accept()
{
    const int format = m_ui->m_formatComboBox->currentIndex();
    // Stored before the folder is checked, so the format is remembered even when the export stops
    // at a missing folder.
    if (MNUserSettings *settings = userSettings())
        settings->setDefaultVCardExportFormat(format);
    const QString folder = exportFolder();
    if (!QFileInfo(folder).isDir()) {
        showCriticalMessage(tr("Cannot find folder '%1'.").arg(folder), tr("OK"));
        return;
    }
    const bool version3 = format == 1;
    QList<MNGuest *> guests;
    if (m_ui->m_choiceCombo->currentIndex() == 1 || m_selected.isEmpty())
        guests = m_document->guestsByFilter(MNGuest::LastFirst, MNGuest::FilterAll, true, nullptr,
                                            false, false);
    else
        guests = m_selected;

    QStringList failed;
    if (m_ui->m_fileCombo->currentIndex() == 1 && m_ui->m_fileCombo->isEnabled()) {
        for (MNGuest *guest : qAsConst(guests)) {
            const QString path = guestFileName(folder, guest);
            // Guests whose cleaned names are equal share a path, so the second one finds the file
            // just written for the first and the question comes up.
            if (QFileInfo::exists(path)) {
                const int answer = showWarningMessage(
                        tr("Do you wish to overwrite existing file '%1'?")
                                .arg(QDir::toNativeSeparators(path)),
                        tr("Overwrite"), tr("Leave"), tr("Cancel"));
                // Answers count the buttons from 0: 1 skips this guest, and anything but 0 or 1
                // ends the loop. Cards written before that stay on disk.
                if (answer == 1)
                    continue;
                if (answer != 0)
                    break;
            }
            if (!m_document->writeVCardFile({guest}, path, version3))
                failed << QDir::toNativeSeparators(path);
        }
    } else {
        const QString path = QDir(folder).filePath(QStringLiteral("Mensaro_guests.vcf"));
        // The question is asked only when the file exists; declining it is not a failure and adds
        // nothing to the report.
        const bool write =
                !QFileInfo::exists(path)
                || showWarningMessage(tr("Do you wish to overwrite existing file '%1'?")
                                              .arg(QDir::toNativeSeparators(path)),
                                      tr("Overwrite"), tr("Cancel"))
                           == 0;
        if (write && !m_document->writeVCardFile(guests, path, version3))
            failed << QDir::toNativeSeparators(path);
    }
    for (const QString &path : qAsConst(failed))
        showCriticalMessage(tr("Unable to write to '%1'.").arg(path), tr("OK"));
    QDialog::accept();
}
