// The titles, suffixes, status-bar and terms tabs of the preferences dialog.
#include "mnpreferencesdlgimpl.h"

#include "mnaddlistdlgimpl.h"
#include "mnappinfo.h"
#include "mncursors.h"
#include "mndialoghelpers.h"
#include "mndocument.h"
#include "mnguest.h"
#include "mnmessages.h"
#include "mnpreferencesform.h"
#include "mnsignalblocker.h"
#include "mntermspane.h"
#include "mntitles.h"
#include "mntitlestable.h"
#include "mnusersettings.h"
#include "mnweblinks.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace {

// Fills and runs the tabs whose content is a list or a template: titles, suffixes, status bar and
// terms. The load functions put a settings store into the controls; the slots then work on the
// tables themselves, so the table contents are the current state and the couple's combo boxes and
// the buttons are derived from them. Titles and suffixes can come from a typed list, a rank list
// or the guests of the open plan. Code that changes a table has to refresh what depends on it, and
// blocks signals where its own change would call it back.
MNPreferencesDlgImpl::ListDialogRunner g_prefsListDialogRunner;

// Gives the titles for an entry of the ranks combo box, highest rank first. The case numbers
// follow the order of the entries there, so both must change together. Index 0 and unknown indexes
// give an empty list, which onRanksComboChanged takes as nothing to add.
QStringList prefsRankList(int index)
{
    // The texts are read as Latin-1 and are not translated.
    const auto l = [](std::initializer_list<const char *> texts) {
        QStringList list;
        for (const char *text : texts)
            list << QString::fromLatin1(text);
        return list;
    };
    switch (index) {
    case 1:
        return l({ "M.W.Bro.", "R.W.Bro.", "V.W.Bro.", "W.Bro.", "Bro." });
    case 2:
        return l({ "General", "Lieutenant General", "Major General", "Brigadier General",
                   "Colonel", "Lieutenant Colonel", "Major", "Captain", "First Lieutenant",
                   "Second Lieutenant", "Chief Master Sergeant of the Air Force",
                   "Command Chief Master Sergeant", "Chief Master Sergeant",
                   "Senior Master Sergeant", "Master Sergeant", "Technical Sergeant",
                   "Staff Sergeant", "Senior Airman", "Airman First Class", "Airman",
                   "Airman Basic" });
    case 3:
        return l({ "Gen", "Lt Gen", "Maj Gen", "Brig Gen", "Col", "Lt Col", "Maj", "Capt", "1Lt",
                   "2Lt", "CMSAF", "CMSgt", "SMSgt", "MSgt", "TSgt", "SSgt", "SrA", "A1C", "Amn",
                   "AB" });
    case 4:
        return l({ "General", "Lieutenant General", "Major General", "Brigadier General",
                   "Colonel", "Lieutenant Colonel", "Major", "Captain", "First Lieutenant",
                   "Second Lieutenant", "Chief Warrant Officer", "Chief Warrant Officer 4",
                   "Chief Warrant Officer 3", "Chief Warrant Officer 2", "Warrant Officer 1",
                   "Sergeant Major of the Army", "Sergeant Major ", "Command Sergeant Major",
                   "Master Sergeant", "First Sergeant", "Sergeant First Class", "Staff Sergeant",
                   "Sergeant", "Corporal", "Specialist", "Private First Class", "Private E-2",
                   "Private" });
    case 5:
        return l({ "GEN", "LTG", "MG",  "BG",  "COL", "LTC", "MAJ", "CPT", "1LT", "2LT",
                   "CW5", "CW4", "CW3", "CW2", "WO1", "SMA", "SGM", "CSM", "MSG", "1SG",
                   "SFC", "SSG", "SGT", "CPL", "SPC", "PFC", "PV2", "Private" });
    default:
        return {};
    }
}

// Placeholders of the status-bar template and what each stands for, in text
// order.
QList<QPair<QString, QString>> statusBarPlaceholders()
{
    // These are used for the help text only. The replacing is done by substituteSummaryFields of
    // the document, so a name changed here must be changed there too.
    return { { QStringLiteral("{accepted}"), MNPreferencesDlgImpl::tr("Number of guests with RSVP=accepted") },
             { QStringLiteral("{arrived}"), MNPreferencesDlgImpl::tr("Number of guests with RSVP=arrived") },
             { QStringLiteral("{assigned}"), MNPreferencesDlgImpl::tr("Number of guests assigned to a seat") },
             { QStringLiteral("{guests}"), MNPreferencesDlgImpl::tr("Number of guests") },
             { QStringLiteral("{score}"), MNPreferencesDlgImpl::tr("The seat assignment score") },
             { QStringLiteral("{seats}"), MNPreferencesDlgImpl::tr("Number of seats") },
             { QStringLiteral("{unassigned}"),
               MNPreferencesDlgImpl::tr("Number of guests whose RSVP allows them to be assigned "
                                        "to a seat, but aren't") } };
}

} // namespace

void MNPreferencesDlgImpl::setListDialogRunner(ListDialogRunner runner)
{
    g_prefsListDialogRunner = std::move(runner);
}

// The lines go in as the initial text and come out edited. With the real window they are written
// back only on OK, so after false the caller still has its own list.
bool MNPreferencesDlgImpl::askForList(const QString &prompt, QStringList &lines)
{
    if (g_prefsListDialogRunner)
        return g_prefsListDialogRunner(prompt, lines);
    MNAddListDlgImpl dialog(this, prompt, lines);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    lines = dialog.lines();
    return true;
}

// Titles and suffixes

void MNPreferencesDlgImpl::loadTitles(MNUserSettings *settings)
{
    MNPreferencesForm &ui = *m_ui;
    // Importing needs a plan with at least one guest; the document may be null.
    ui.m_importTitlesButton->setEnabled(m_document && m_document->guestCount() > 0);
    // The combo boxes are emptied and refilled below, and these passing states must not be
    // reported as choices of the user.
    MNSignalBlocker blocker;
    blocker.add(ui.m_firstCoupleTitleCombo).add(ui.m_secondCoupleTitleCombo);
    ui.m_firstCoupleTitleCombo->clear();
    ui.m_secondCoupleTitleCombo->clear();
    const QList<MNTitle> titles = settings->titles();
    {
        // The new rows have no content yet, so the change of the row count is kept quiet until
        // setRow fills them.
        MNSignalBlocker tableBlocker(ui.m_titlesTable);
        ui.m_titlesTable->setRowCount(int(titles.size()));
    }
    for (int i = 0; i < titles.size(); ++i) {
        const MNTitle &title = titles.at(i);
        ui.m_titlesTable->setRow(i, title.text, title.gender, title.age, title.vip);
        ui.m_firstCoupleTitleCombo->addItem(title.text);
        ui.m_secondCoupleTitleCombo->addItem(title.text);
    }
    // Selected last, because the entries must exist before a stored title can be found among them.
    selectComboText(ui.m_firstCoupleTitleCombo, settings->coupleFirstTitle());
    selectComboText(ui.m_secondCoupleTitleCombo, settings->coupleSecondTitle());
    ui.m_titlesSortComboBox->setCurrentIndex(settings->sortTitlesByPreferenceOrder() ? 1 : 0);
    // Signals were blocked during part of the loading, so the button states are brought up to date
    // by hand.
    titlesSelectionChanged();
}

void MNPreferencesDlgImpl::loadSuffixes(MNUserSettings *settings)
{
    MNPreferencesForm &ui = *m_ui;
    ui.m_importSuffixesButton->setEnabled(m_document && m_document->guestCount() > 0);
    const QList<MNSuffix> suffixes = settings->suffixes();
    {
        // As with the titles, the table is sized silently first and filled afterwards.
        MNSignalBlocker tableBlocker(ui.m_suffixesTable);
        ui.m_suffixesTable->setRowCount(int(suffixes.size()));
    }
    for (int i = 0; i < suffixes.size(); ++i)
        ui.m_suffixesTable->setRow(i, suffixes.at(i).text);
    ui.m_suffixesSortComboBox->setCurrentIndex(settings->sortSuffixesByPreferenceOrder() ? 1 : 0);
    suffixSelectionChanged();
}

// Takes every button state from the table, which knows its selection and row limit. Call it after
// any change of rows made in code, as loadTitles and importTitles do.
void MNPreferencesDlgImpl::titlesSelectionChanged()
{
    MNPreferencesForm &ui = *m_ui;
    MNTitlesTable *table = ui.m_titlesTable;
    ui.m_addTitleButton->setEnabled(table->canAdd());
    ui.m_deleteTitleButton->setEnabled(table->canDelete());
    ui.m_upTitleButton->setEnabled(table->canMoveUp());
    ui.m_downTitleButton->setEnabled(table->canMoveDown());
    ui.m_sortTitleButton->setEnabled(table->canSort());
}

void MNPreferencesDlgImpl::suffixSelectionChanged()
{
    MNPreferencesForm &ui = *m_ui;
    MNSuffixesTable *table = ui.m_suffixesTable;
    ui.m_addSuffixButton->setEnabled(table->canAdd());
    ui.m_deleteSuffixButton->setEnabled(table->canDelete());
    ui.m_upSuffixButton->setEnabled(table->canMoveUp());
    ui.m_downSuffixButton->setEnabled(table->canMoveDown());
    ui.m_sortSuffixButton->setEnabled(table->canSort());
}

// Rebuilds both combo boxes from the titles table, so that a title added, renamed or deleted there
// can be chosen or disappears.
void MNPreferencesDlgImpl::updateCoupleCombos()
{
    MNPreferencesForm &ui = *m_ui;
    QComboBox *first = ui.m_firstCoupleTitleCombo;
    QComboBox *second = ui.m_secondCoupleTitleCombo;
    // Read before clear(), which would lose the current choices.
    const QString firstText = first->currentText();
    const QString secondText = second->currentText();
    MNSignalBlocker blocker;
    blocker.add(first).add(second);
    first->clear();
    second->clear();
    for (int r = 0; r < ui.m_titlesTable->rowCount(); ++r) {
        const QString text = cellText(ui.m_titlesTable, r, 0);
        // A row still blank or holding only spaces offers nothing to choose. The text is added as
        // typed, untrimmed, so it matches the cell.
        if (!text.trimmed().isEmpty()) {
            first->addItem(text);
            second->addItem(text);
        }
    }
    selectComboText(first, firstText);
    selectComboText(second, secondText);
}

void MNPreferencesDlgImpl::addTitlesList()
{
    QStringList lines;
    if (askForList(tr("Add a list of titles. One title per line."), lines))
        m_ui->m_titlesTable->addTitles(lines);
}

void MNPreferencesDlgImpl::addSuffixesList()
{
    QStringList lines;
    if (askForList(tr("Add a list of suffixes. One suffix per line."), lines))
        m_ui->m_suffixesTable->addSuffixes(lines);
}

void MNPreferencesDlgImpl::onRanksComboChanged()
{
    QComboBox *combo = m_ui->m_ranksComboBox;
    QStringList lines = prefsRankList(combo->currentIndex());
    // Also ends the call that setCurrentIndex(0) below can cause, because index 0 has no list.
    if (lines.isEmpty())
        return;
    if (askForList(tr("You can edit this list before clicking 'OK'."), lines))
        m_ui->m_titlesTable->addTitles(lines);
    // Done after Cancel as well, so the same rank list can be chosen again: picking the entry that
    // is already current changes no index.
    combo->setCurrentIndex(0);
}

// Takes the most frequent gender code among the guests with this title; codes outside 0 to 2 are
// not counted. A tie goes to the lower code: counts of 2, 3 and 3 give 1. Without any match the
// result is 0. The document must not be null, which importTitles checks.
int MNPreferencesDlgImpl::titleGenderFromPlan(const QString &title) const
{
    int counts[3] = { 0, 0, 0 };
    for (const MNGuest *guest : m_document->guests()) {
        if (guest->title().trimmed() == title && guest->gender() >= 0 && guest->gender() < 3)
            ++counts[guest->gender()];
    }
    int best = 0;
    for (int code = 1; code < 3; ++code) {
        if (counts[code] > counts[best])
            best = code;
    }
    return best;
}

// Gives 1 only if guests of age code 1 outnumber all others with this title. Two against two gives
// 0, as does a title nobody has.
int MNPreferencesDlgImpl::titleAgeFromPlan(const QString &title) const
{
    int adults = 0;
    int children = 0;
    for (const MNGuest *guest : m_document->guests()) {
        if (guest->title().trimmed() != title)
            continue;
        if (guest->age() == 1)
            ++children;
        else
            ++adults;
    }
    return children > adults ? 1 : 0;
}

// A title counts as VIP only with a strict majority: 3 of 5 guests give true, 2 of 4 give false.
bool MNPreferencesDlgImpl::titleVipFromPlan(const QString &title) const
{
    int vips = 0;
    int others = 0;
    for (const MNGuest *guest : m_document->guests()) {
        if (guest->title().trimmed() != title)
            continue;
        if (guest->isVip())
            ++vips;
        else
            ++others;
    }
    return vips > others;
}

void MNPreferencesDlgImpl::importTitles()
{
    if (!m_document)
        return;
    MNTitlesTable *table = m_ui->m_titlesTable;
    int added = 0;
    bool full = false;
    {
        MNBusyCursor busy;
        // Starts with the table's titles and grows with each import, so a title shared by many
        // guests is added once. The comparison is case-sensitive.
        QStringList present;
        for (int r = 0; r < table->rowCount(); ++r)
            present << cellText(table, r, 0);
        for (const MNGuest *guest : m_document->guests()) {
            const QString title = guest->title().trimmed();
            if (title.isEmpty() || present.contains(title))
                continue;
            // The same limit as every other way of adding titles.
            if (!table->canAdd()) {
                full = true;
                break;
            }
            // The row number is one past the last row, so the title is appended. Gender, age and
            // VIP are worked out from all guests with the title, not just from this one.
            table->setRow(table->rowCount(), title, titleGenderFromPlan(title),
                          titleAgeFromPlan(title), titleVipFromPlan(title));
            present << title;
            ++added;
        }
    }
    // Marked once after the loop, and not at all if nothing was added.
    if (added > 0)
        table->setModified();
    // A limit reached halfway gives two messages, the limit and then the number imported. If the
    // table was full from the start, only the limit is shown, without the claim that there was
    // nothing new.
    if (full)
        showCriticalMessage(tr("There is a maximum of %1 titles.").arg(MNTitlesTable::kMaxRows),
                            tr("OK"));
    if (added > 0)
        showInformationMessage(tr("%1 title(s) imported").arg(added), tr("OK"));
    else if (!full)
        showWarningMessage(tr("No new titles to import."), tr("OK"));
    // The new titles must also appear in the couple's combo boxes, and the table may now be too
    // full for the add button.
    updateCoupleCombos();
    titlesSelectionChanged();
}

// Works like importTitles, but one guest can supply several suffixes and no further values are
// derived.
void MNPreferencesDlgImpl::importSuffixes()
{
    if (!m_document)
        return;
    MNSuffixesTable *table = m_ui->m_suffixesTable;
    int added = 0;
    bool full = false;
    {
        MNBusyCursor busy;
        QStringList present;
        for (int r = 0; r < table->rowCount(); ++r)
            present << cellText(table, r, 0);
        for (const MNGuest *guest : m_document->guests()) {
            // A guest's suffix is split at spaces: "Jr. PhD" gives "Jr." and "PhD", each checked
            // and added on its own. Repeated spaces give no empty parts.
            const QStringList parts =
                    guest->suffix().trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString &part : parts) {
                if (present.contains(part))
                    continue;
                if (!table->canAdd()) {
                    full = true;
                    break;
                }
                table->setRow(table->rowCount(), part);
                present << part;
                ++added;
            }
            // The break above leaves only the loop over the parts; this one ends the loop over the
            // guests.
            if (full)
                break;
        }
    }
    if (added > 0)
        table->setModified();
    if (full)
        showCriticalMessage(tr("There is a maximum of %1 suffixes.").arg(MNSuffixesTable::kMaxRows),
                            tr("OK"));
    if (added > 0)
        showInformationMessage(tr("%1 suffixes imported").arg(added), tr("OK"));
    else if (!full)
        showWarningMessage(tr("No new suffixes to import."), tr("OK"));
    suffixSelectionChanged();
}

// Status bar

void MNPreferencesDlgImpl::loadStatusBarTab(MNUserSettings *settings)
{
    QString help = tr("You can use the following substitution text to customize the status bar:\n");
    // Both values go in with one arg() call, so a percent sign in the first cannot be taken for
    // the place of the second.
    for (const auto &placeholder : statusBarPlaceholders())
        help += QStringLiteral("\n%1 : %2").arg(placeholder.first, placeholder.second);
    help += QLatin1Char('\n');
    m_ui->m_statusBarLabel->setText(help);
    m_ui->m_statusBarLineEdit->setText(settings->statusBarText());
    onUpdateStatusBarPreview();
}

// Shows the template with the figures of the open plan. Without a document the template appears
// unchanged, placeholders included.
void MNPreferencesDlgImpl::onUpdateStatusBarPreview()
{
    MNBusyCursor busy;
    const QString text = m_ui->m_statusBarLineEdit->text();
    m_ui->m_previewStatusBarLineEdit->setText(m_document ? m_document->substituteSummaryFields(text)
                                                         : text);
}

void MNPreferencesDlgImpl::onResetStatusBarLineEdit()
{
    // If the default is already there, the dialog must not be marked as modified.
    if (m_ui->m_statusBarLineEdit->text() == defaultStatusBarText())
        return;
    m_ui->m_statusBarLineEdit->setText(defaultStatusBarText());
    setModified(true);
    onUpdateStatusBarPreview();
}

// Terms

void MNPreferencesDlgImpl::loadTerms(MNUserSettings *settings)
{
    QTableWidget *table = m_ui->m_termsTable;
    bool anyChanged = false;
    QStringList panes;
    {
        MNSignalBlocker blocker(table);
        // Also removes the header labels, which is why they are set again below, once the column
        // count is known.
        table->clear();
        table->verticalHeader()->hide();
        table->setColumnCount(3);
        // Column 2 holds the term in lower case and serves only as the sort key, so it is hidden.
        table->setColumnHidden(2, true);
        table->setHorizontalHeaderLabels({ tr("Default term"), tr("Change to") });
        const MNTermMap &terms = settings->terms();
        table->setRowCount(int(terms.size()));
        int row = 0;
        for (auto it = terms.cbegin(); it != terms.cend(); ++it, ++row) {
            auto *term = new QTableWidgetItem(it.key());
            term->setFlags(term->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsSelectable));
            table->setItem(row, 0, term);
            // A term without a replacement shows itself in the second column. Equal texts in both
            // columns therefore mean "not changed" throughout this tab.
            table->setItem(row, 1,
                           new QTableWidgetItem(it->replacement.isEmpty() ? it.key()
                                                                          : it->replacement));
            table->setItem(row, 2, new QTableWidgetItem(it.key().toLower()));
            if (updateTermRowFont(row))
                anyChanged = true;
            for (const QString &pane : it->panes) {
                if (!panes.contains(pane))
                    panes << pane;
            }
        }
        // Sorts without regard to case. From here on a row number says nothing about the position
        // in the map, so other functions find a term by the text in column 0.
        table->sortItems(2, Qt::AscendingOrder);
    }
    std::sort(panes.begin(), panes.end());
    m_ui->m_termPaneCombo->clear();
    // The first entry added to an empty combo box becomes the current one, so the list starts
    // unfiltered.
    m_ui->m_termPaneCombo->addItem(tr("All panes"));
    m_ui->m_termPaneCombo->addItems(panes);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_ui->m_resetTermDefaults->setEnabled(anyChanged);
    updateEmailTermsButton();
}

// Sets a changed replacement in bold and returns whether it differs from the term, which loadTerms
// uses to enable the reset button.
bool MNPreferencesDlgImpl::updateTermRowFont(int row)
{
    QTableWidget *table = m_ui->m_termsTable;
    QTableWidgetItem *term = table->item(row, 0);
    QTableWidgetItem *replacement = table->item(row, 1);
    if (!term || !replacement)
        return true;
    const bool differs = term->text() != replacement->text();
    QFont font = replacement->font();
    font.setWeight(differs ? QFont::Bold : QFont::Normal);
    // A new font is a change of the item too. Unblocked, it would be reported by the table like an
    // edit and could lead back here through onTermsTableModified.
    MNSignalBlocker blocker(table);
    replacement->setFont(font);
    return differs;
}

void MNPreferencesDlgImpl::updateEmailTermsButton()
{
    QTableWidget *table = m_ui->m_termsTable;
    int changed = 0;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem *term = table->item(r, 0);
        const QTableWidgetItem *replacement = table->item(r, 1);
        if (term && replacement && term->text() != replacement->text())
            ++changed;
    }
    const int rows = table->rowCount();
    // Offered only for something close to a full translation: more than 20 rows and over 70
    // percent of them changed. With 30 rows, 22 changes show the button and 20 do not; a table of
    // 20 rows does not show it at all.
    m_ui->m_emailTermsButton->setVisible(changed > 0.7 * rows && rows > 20);
}

// Hides the rows whose term does not occur in the pane. The panes come from the application's own
// settings, not from the table, so a term unknown there is hidden under every pane except "All
// panes".
void MNPreferencesDlgImpl::filterTermsByPane(const QString &pane)
{
    QTableWidget *table = m_ui->m_termsTable;
    // Compared with the translated text, so it must be the same tr() string that loadTerms adds to
    // the combo box.
    const bool all = pane == tr("All panes");
    const MNUserSettings *settings = userSettings();
    for (int r = 0; r < table->rowCount(); ++r) {
        bool show = all;
        if (!show && settings) {
            const QTableWidgetItem *term = table->item(r, 0);
            show = term && settings->terms().value(term->text()).panes.contains(pane);
        }
        table->setRowHidden(r, !show);
    }
}

void MNPreferencesDlgImpl::onChangeTermsPaneCombo()
{
    filterTermsByPane(m_ui->m_termPaneCombo->currentText());
}

void MNPreferencesDlgImpl::showTermsForPane(QWidget *filter)
{
    // A null pointer or a widget of another type gives a null bar and so an empty name; the combo
    // box then keeps its entry.
    const auto *bar = dynamic_cast<const MNTermsPaneBar *>(filter);
    const QString name = bar ? termsPaneName(bar->termsPane()) : QString();
    QComboBox *combo = m_ui->m_termPaneCombo;
    const int index = name.isEmpty() ? -1 : combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo->setCurrentIndex(index);
    // Called directly because setCurrentIndex sends no signal when the entry is already current.
    filterTermsByPane(combo->currentText());
}

void MNPreferencesDlgImpl::onTermsTableModified(int row, int col)
{
    // Only the replacement column affects the font; the other steps run for a change in any
    // column.
    if (col == 1)
        updateTermRowFont(row);
    m_ui->m_resetTermDefaults->setEnabled(true);
    setModified(true);
    updateEmailTermsButton();
}

void MNPreferencesDlgImpl::onResetTermDefaults()
{
    QTableWidget *table = m_ui->m_termsTable;
    for (int r = 0; r < table->rowCount(); ++r) {
        QTableWidgetItem *term = table->item(r, 0);
        QTableWidgetItem *replacement = table->item(r, 1);
        if (term && replacement)
            replacement->setText(term->text());
    }
    // Set after the loop: onTermsTableModified enables the reset button, so an edit reported while
    // the texts are being restored would undo an earlier disabling.
    m_ui->m_resetTermDefaults->setEnabled(false);
    m_ui->m_emailTermsButton->setVisible(false);
}

void MNPreferencesDlgImpl::onEmailUsTerms()
{
    // A mail to support listing the changed terms; each part encoded on its
    // own so no term can add fields to the address.
    QTableWidget *table = m_ui->m_termsTable;
    // One line for each changed term, in table order, such as "Guest = Visitor". Rows hidden by
    // the pane filter are included.
    QStringList lines;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem *term = table->item(r, 0);
        const QTableWidgetItem *replacement = table->item(r, 1);
        if (term && replacement && term->text() != replacement->text())
            lines << QStringLiteral("%1 = %2").arg(term->text(), replacement->text());
    }
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"),
                       QString::fromLatin1(QUrl::toPercentEncoding(
                               tr("%1 terms translation").arg(productName()))));
    // Encoding turns "A & B" into "A%20%26%20B" and the line breaks into %0A, so the whole list
    // stays a single body value.
    query.addQueryItem(QStringLiteral("body"),
                       QString::fromLatin1(QUrl::toPercentEncoding(lines.join(QLatin1Char('\n')))));
    QUrl url(QStringLiteral("mailto:") + supportEmailAddress());
    url.setQuery(query);
    // Written out fully encoded, so the escapes made above are still in place when the address is
    // opened.
    openUrl(url.toString(QUrl::FullyEncoded));
}
