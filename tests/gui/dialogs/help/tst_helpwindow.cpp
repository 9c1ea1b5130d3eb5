// The help window over the compiled help pages: every page the program
// names is there and shows, with its anchor.
#include "mnhelpwindow.h"
#include "mntestsupport.h"
#include "mnweblinks.h"
#include "mntestmain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QHelpEngine>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The pages the help and context-help commands, dialogs, tool windows and
// link labels ask for.
const char *const kNamedHelpTopics[] = {
    // dialogs and tool windows
    "Guest_properties_window.htm", "Group_properties_window.htm", "Insert_guest_window.htm",
    "Insert_couple_window.htm", "Insert_family_window.htm", "Insert_group_window.htm",
    "Table_properties_window.htm", "Insert_table_window.htm", "Shape_properties_window.htm",
    "Insert_shape_window.htm", "Text_properties_window.htm", "Insert_text_window.htm",
    "Floor_plan_image_properties_window.htm", "Insert_floor_plan_image_window.htm",
    "Preferences_window.htm", "Replace_text_window.htm", "Export_data_window.htm",
    "Import_data_window.htm", "Information_window.htm", "Dimensions_window.htm",
    "Improve_auto_seat_assignment.htm", "Fonts_and_colours_window.htm",
    "Most_recently_accessed_window.htm", "Print_window.htm", "Table_order_window.htm",
    "Export_VCard_window.htm", "Numbers_and_budget_window.htm", "Export_window.htm",
    "Import_window.htm", "Change_group_window.htm", "Stationery_layout_window.htm",
    "Chart_title_footer_window.htm", "Save_stationery_layout_window.htm",
    "Quick_add_guests_window.htm", "Select_gradient_window.htm", "Export_PDF_window.htm",
    "Select_guests_window.htm", "Select_groups_window.htm", "Custom_fields_window.htm",
    "Split_columns_window.htm", "Join_columns_window.htm", "Custom_seat_numbering_window.htm",
    "Find_plan_files_window.htm", "Table_section_properties_window.htm",
    "Edit_guest_property_window.htm", "Check_in_guests_window.htm",
    "Bulk_edit_proximity_window.htm", "Choose_plans_window.htm",
    "visualization_colours_window.htm", "Select_texture_window.htm",
    "Bulk_edit_custom_proximity_window.htm", "Auto_assign_multiple_window.htm",
    "Show_guest_details_window.htm", "Shuffle_seats_window.htm", "Table_Layout_window.htm",
    "Edit_table_colour_window.htm", "Edit_table_seats_window.htm", "Edit_table_size_window.htm",
    "Multi_Level_Sort_window.htm", "Renumber_tables_window.htm", "Wall_drawing_window.htm",
    // link labels
    "9_import_guests.htm", "Example_import_formats.htm", "Merge_import.htm",
    "Importing_guests_from_text_and_csv_files.htm", "Import_guest_details_from_a_website.htm",
    "Importing_guests_from_excel_files.htm", "Import_guest_details_from_Outlook.htm",
    "use_an_image_of_the_venue.htm", "Find_free_clipart.htm", "Find_free_textures.htm",
    "8_print_stationery.htm", "10_Check_in_guests.htm",
    // panes, their tool windows and the Help menu
    "Guests_pane.htm", "Groups_pane.htm", "Proximity_pane.htm", "Space_tables_correctly.htm",
    "Use_an_image_of_the_venue.htm", "Add_walls_to_the_floor_plan.htm", "Floor_plan_pane.htm",
    "Table_plan_pane.htm", "Schematic_pane.htm", "Guest_chart_pane.htm", "Table_chart_pane.htm",
    "VDU_Chart_pane.htm", "Stationery_pane.htm", "Report_pane.htm", "Dashboard_pane.htm",
    "Introduction.htm", "Expert_tips.htm", "Quick_start_guide.htm", "How_to.htm", "Tutorial.htm"
};

// Every page name written in the program's sources.
QStringList helpTopicsInTheSources()
{
    // The name must follow an opening quote and end at a closing quote or at "#", so
    // "Preferences_window.htm#GENERAL" gives Preferences_window.htm, while a name ending in
    // ".html" does not match.
    static const QRegularExpression name(QStringLiteral("\"([A-Za-z0-9_]+\\.htm)[#\"]"));
    QSet<QString> found;
    QDirIterator it(QStringLiteral(MENSARO_SOURCE_DIR),
                    { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // An unreadable file is passed over here; the caller's lower bound on the number of names
        // catches a scan that found too little.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        auto matches = name.globalMatch(text);
        while (matches.hasNext())
            found.insert(matches.next().captured(1));
    }
    // A set has no fixed order, so the names are sorted to give the test rows the same order in
    // each run.
    QStringList topics(found.begin(), found.end());
    topics.sort();
    return topics;
}

} // namespace

// One help window is opened in initTestCase() and shared by all the tests, which ask it for a
// page's address, its raw bytes or its display. The first tests check that pages exist and open.
// The later ones compare the pages' HTML with the program's forms and sources, so renaming a
// control or a menu command without changing its page fails here. Since the browser keeps the page
// of an earlier row, a test has to open its own topic before it reads what is shown.
class tst_HelpWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void everyNamedPageIsThere_data();
    void everyNamedPageIsThere();
    void anchorsAndCase_data();
    void anchorsAndCase();
    void linksBetweenPagesResolve();
    void pagesQuoteTheirWindows_data();
    void pagesQuoteTheirWindows();
    void pagesSayWhatControlsDo_data();
    void pagesSayWhatControlsDo();
    void menuPathsExist();

private:
    // Made once for the whole run. If initTestCase() fails, Qt Test runs none of the test
    // functions, so they use the pointer without checking it.
    std::unique_ptr<MNHelpWindow> m_window;
};

void tst_HelpWindow::initTestCase()
{
    // The collection is built beside the test programs.
    m_window = std::make_unique<MNHelpWindow>(helpFilePath());
    QVERIFY2(m_window->isReady(), qPrintable(helpFilePath()));
}

void tst_HelpWindow::cleanupTestCase()
{
    // Released here rather than with the test object, so the window goes while the test run is
    // still under way.
    m_window.reset();
}

void tst_HelpWindow::everyNamedPageIsThere_data()
{
    QTest::addColumn<QString>("topic");
    // Names already in the list above get no second row. The comparison heeds case, so a source
    // that spells a page differently still gets a row of its own.
    QSet<QString> seen;
    for (const char *topic : kNamedHelpTopics) {
        seen.insert(QLatin1String(topic));
        QTest::newRow(topic) << QString::fromLatin1(topic);
    }
    const QStringList inSources = helpTopicsInTheSources();
    // A wrong source directory would give an empty list and quietly add no rows; the lower bound
    // turns that into a failure.
    QVERIFY(inSources.size() >= 40);
    for (const QString &topic : inSources) {
        if (!seen.contains(topic))
            QTest::newRow(qPrintable(QStringLiteral("source: ") + topic)) << topic;
    }
}

// Follows a topic along the way the program takes it: name to address, address to stored bytes,
// then opening it in the window. Each step has its own check, so a failure tells whether the page
// is missing, empty, too thin or not shown.
void tst_HelpWindow::everyNamedPageIsThere()
{
    QFETCH(QString, topic);
    const QUrl url = m_window->topicUrl(topic);
    QVERIFY2(url.isValid(), qPrintable(topic));
    const QByteArray data = m_window->helpEngine()->fileData(url);
    QVERIFY2(!data.isEmpty(), qPrintable(url.toString()));

    // A real page: a title, a heading and some words for the reader.
    QTextDocument page;
    // The document parses the HTML, so the title is read as meta information and the word count
    // below sees only text for the reader, without tags.
    page.setHtml(QString::fromUtf8(data));
    const QString title = page.metaInformation(QTextDocument::DocumentTitle);
    QVERIFY2(!title.isEmpty(), qPrintable(topic));
    const QString text = page.toPlainText();
    // Counts the runs between white space; skipping empty parts keeps leading and trailing space
    // from counting as words.
    QVERIFY2(text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size()
                     >= 60,
             qPrintable(topic));
    // Case and word limits are ignored, so these four letters in a row anywhere in the text fail
    // the page.
    QVERIFY2(!text.contains(QLatin1String("TODO"), Qt::CaseInsensitive), qPrintable(topic));

    QVERIFY(m_window->openTopic(topic));
    // Compared in lower case because a topic may be named in another case than its page: the list
    // holds both "use_an_image_of_the_venue.htm" and "Use_an_image_of_the_venue.htm".
    QCOMPARE(m_window->currentTopic().toLower(), topic.toLower());
    QVERIFY(!m_window->browser()->toPlainText().isEmpty());
}

void tst_HelpWindow::anchorsAndCase_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("anchor");

    QTest::newRow("anchor kept") << "Preferences_window.htm#GENERAL" << true << "GENERAL";
    QTest::newRow("another tab") << "Preferences_window.htm#AUTOASSIGN" << true << "AUTOASSIGN";
    // A bare "#" at the end must neither hide the page nor leave anything as the anchor.
    QTest::newRow("empty anchor") << "Preferences_window.htm#" << true << "";
    QTest::newRow("case of the first letter")
            << "use_an_image_of_the_venue.htm" << true << "";
    QTest::newRow("no such page") << "No_such_page.htm" << false << "";
    // An empty topic counts as not found, rather than opening some default page.
    QTest::newRow("empty") << "" << false << "";
}

void tst_HelpWindow::anchorsAndCase()
{
    QFETCH(QString, topic);
    QFETCH(bool, found);
    QFETCH(QString, anchor);

    // topicUrl() and openTopic() must agree on whether a topic exists, as callers may use either.
    QCOMPARE(m_window->topicUrl(topic).isValid(), found);
    QCOMPARE(m_window->openTopic(topic), found);
    // When the topic is not found the browser may still show the page of an earlier row, so its
    // anchor says nothing about this one.
    if (found)
        QCOMPARE(m_window->browser()->source().fragment(), anchor);
}

// The pattern takes the page name after href and stops before any "#", so a link to a section is
// checked as a link to its page; the section itself is not looked up. A colon is not allowed in
// the name, which leaves out web and mail addresses. The pages read are those of the list above.
void tst_HelpWindow::linksBetweenPagesResolve()
{
    // Links between pages lead to pages that exist.
    static const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+\\.htm)"));
    for (const char *topic : kNamedHelpTopics) {
        const QString html = QString::fromUtf8(
                m_window->helpEngine()->fileData(m_window->topicUrl(QLatin1String(topic))));
        auto matches = link.globalMatch(html);
        while (matches.hasNext()) {
            const QString target = matches.next().captured(1);
            QVERIFY2(m_window->topicUrl(target).isValid(),
                     qPrintable(QStringLiteral("%1 -> %2").arg(QLatin1String(topic), target)));
        }
    }
}

namespace {

// The order matters: "&amp;" comes last so that text is decoded just once. "&amp;lt;" becomes
// "&lt;", as written; with "&amp;" first it would go on to become "<".
QString unescapedHtml(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// The texts a window shows: the strings of its form and of its code.
QSet<QString> windowTexts(const QStringList &sources)
{
    // A form is XML, so markup inside a string is escaped there and the text up to the next "<" is
    // the whole string. The pattern wants a plain <string> tag, so strings whose tag has
    // attributes are not taken.
    static const QRegularExpression uiString(QStringLiteral("<string>([^<]*)</string>"));
    // Takes the literal that stands directly after "tr(", up to its next quote. Of a text split
    // over several literals only the first piece is collected, so a page can quote only labels
    // that stand in one piece.
    static const QRegularExpression trString(QStringLiteral("tr\\(\"([^\"]*)\""));
    // Brings a text to the form in which a page quotes it. For example,
    // "&lt;b&gt;&amp;Seats:&lt;/b&gt;" in a form is unescaped to "<b>&Seats:</b>", then loses its
    // tags, its accelerator mark and its colon, and ends as "Seats".
    const auto normalised = [](QString text) {
        // Unescaping has to come first, because a form's tags and accelerator marks can be
        // recognised only once they are decoded.
        text = unescapedHtml(text);
        static const QRegularExpression tag(
                QStringLiteral("</?(a|b|i|u|p|br|html|head|body|span|font)\\b[^>]*>"));
        text.remove(tag);
        // An accelerator's mark; "Drag & drop" keeps its own.
        static const QRegularExpression accelerator(QStringLiteral("&(?=\\w)"));
        text.remove(accelerator);
        text = text.trimmed();
        // The test drops a final colon from the page's label too, so "Seats:" and "Seats" count as
        // the same on either side.
        if (text.endsWith(QLatin1Char(':')))
            text.chop(1);
        return text;
    };
    QSet<QString> texts;
    for (const QString &source : sources) {
        // The sources are given relative to the project's root, which lies two levels above the
        // test data.
        QFile file(testDataPath(QStringLiteral("../../") + source));
        // A file that cannot be read adds no texts. The test then fails on the first label it
        // misses, or at once if none of the sources gave any.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString content = QString::fromUtf8(file.readAll());
        const QRegularExpression &pattern = source.endsWith(QLatin1String(".ui")) ? uiString
                                                                                 : trString;
        auto matches = pattern.globalMatch(content);
        while (matches.hasNext())
            texts.insert(normalised(matches.next().captured(1)));
        // The standard buttons of a button box show the style's words.
        static const QList<QPair<const char *, const char *>> standardButtons = {
            { "QDialogButtonBox::Ok", "OK" },         { "QDialogButtonBox::Cancel", "Cancel" },
            { "QDialogButtonBox::Apply", "Apply" },   { "QDialogButtonBox::Help", "Help" },
            { "QDialogButtonBox::Close", "Close" },   { "QDialogButtonBox::Open", "Open" },
            { "QDialogButtonBox::Save", "Save" },     { "QDialogButtonBox::Yes", "Yes" },
            { "QDialogButtonBox::No", "No" },         { "QDialogButtonBox::Reset", "Reset" }
        };
        // These labels appear neither as a form's string nor in a tr() call, so they are added
        // whenever the file mentions the button's constant.
        for (const auto &[code, label] : standardButtons) {
            if (content.contains(QLatin1String(code)))
                texts.insert(QLatin1String(label));
        }
    }
    return texts;
}

// The menu bar's commands as "File > Import...", submenus included, read
// from the main window's form.
QStringList menuPaths()
{
    QFile file(QStringLiteral(MENSARO_SOURCE_DIR "/gui/shell/mnmainwin.ui"));
    // The empty list makes menuPathsExist() fail at its first check, so a moved form does not go
    // unnoticed.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The form is read in one pass that only collects: the actions' texts, the menus' titles, and
    // the names each menu lists. The paths are put together afterwards, because an entry refers to
    // its action or submenu by object name and that may be declared later in the file.
    QXmlStreamReader xml(&file);
    QHash<QString, QString> actionTexts;
    struct Menu
    {
        QString title;
        QStringList entries; // action or submenu names
    };
    // Holds the QMenu widgets only. The menu bar is left out, and that is how its entries are told
    // from a menu's entries further down.
    QHash<QString, Menu> menus;
    QStringList barEntries;
    // Each widget pushes one item, whether it is a menu or not, so that each closing tag can pop
    // one. The last item is thus the innermost open widget, and an empty one means that the reader
    // is not directly inside a menu or the bar.
    QStringList open; // widgets being read: a menu's name, else empty
    QString action;   // the action being read
    QString property; // the property being read
    while (!xml.atEnd()) {
        xml.readNext();
        const QString tag = xml.name().toString();
        if (xml.isStartElement()) {
            if (tag == QLatin1String("widget")) {
                const QString cls = xml.attributes().value(QLatin1String("class")).toString();
                const QString name = xml.attributes().value(QLatin1String("name")).toString();
                open << (cls == QLatin1String("QMenu") || cls == QLatin1String("QMenuBar")
                                 ? name
                                 : QString());
                if (cls == QLatin1String("QMenu"))
                    menus.insert(name, Menu());
            } else if (tag == QLatin1String("action")) {
                action = xml.attributes().value(QLatin1String("name")).toString();
            } else if (tag == QLatin1String("property")) {
                property = xml.attributes().value(QLatin1String("name")).toString();
            } else if (tag == QLatin1String("string")) {
                // This reads past the closing tag of the string as well, so the loop never sees
                // that tag. The text comes back with its XML entities decoded.
                const QString text = xml.readElementText();
                // An action has other strings besides, such as tool tips, so only its "text"
                // property is kept. In the same way a menu gives only its "title", and only while
                // no action is being read.
                if (!action.isEmpty() && property == QLatin1String("text"))
                    actionTexts.insert(action, text);
                else if (action.isEmpty() && property == QLatin1String("title") && !open.isEmpty()
                         && menus.contains(open.last()))
                    menus[open.last()].title = text;
            } else if (tag == QLatin1String("addaction") && !open.isEmpty()
                       && !open.last().isEmpty()) {
                const QString name = xml.attributes().value(QLatin1String("name")).toString();
                // The innermost widget is a menu or the bar at this point; if it is not among the
                // menus, it is the bar.
                if (menus.contains(open.last()))
                    menus[open.last()].entries << name;
                else
                    barEntries << name;
            }
        } else if (xml.isEndElement()) {
            // The names are cleared as their elements close, so a later string cannot be credited
            // to an action or property that has ended.
            if (tag == QLatin1String("widget") && !open.isEmpty())
                open.removeLast();
            else if (tag == QLatin1String("action"))
                action.clear();
            else if (tag == QLatin1String("property"))
                property.clear();
        }
    }
    // Drops the accelerator marks, since pages name the commands without them.
    const auto plain = [](QString text) { return text.remove(QLatin1Char('&')); };
    QStringList paths;
    // A std::function rather than auto, because the lambda calls itself for submenus. A menu
    // titled "&File" with an action "&Import..." gives "File" and "File > Import..."; a submenu
    // passes its own path on as the prefix of its entries.
    std::function<void(const QString &, const QString &)> walk = [&](const QString &menu,
                                                                     const QString &prefix) {
        const QString path = prefix + plain(menus.value(menu).title);
        paths << path;
        for (const QString &entry : menus.value(menu).entries) {
            // Entries that are neither a menu nor an action with a text, such as the separators,
            // match neither branch and add no path.
            if (menus.contains(entry))
                walk(entry, path + QStringLiteral(" > "));
            else if (actionTexts.contains(entry))
                paths << path + QStringLiteral(" > ") + plain(actionTexts.value(entry));
        }
    };
    for (const QString &entry : std::as_const(barEntries))
        walk(entry, QString());
    return paths;
}

} // namespace

// A page quotes the controls of its window in bold: each exists there, and
// the page says nothing of controls the window does not have.
void tst_HelpWindow::pagesQuoteTheirWindows_data()
{
    QTest::addColumn<QString>("topic");
    // Files whose strings make up the window. With an empty list the row checks only the phrases
    // that must not appear.
    QTest::addColumn<QStringList>("sources");
    // Searched for in the raw HTML, case included, so a phrase is written as the page's source has
    // it: "Insert &gt; Guest " with the entity, "<b>Text</b> colour" with the tags. A final space
    // or full stop is part of the phrase: "Insert &gt; Guest..." does not contain "Insert &gt;
    // Guest ".
    QTest::addColumn<QStringList>("notSaid");

    QTest::newRow("bulk edit proximity")
            << "Bulk_edit_proximity_window.htm"
            << QStringList { "src/gui/dialogs/proximity/mnbulkeditproximitydialog.ui" }
            << QStringList { "first set", "second set" };
    QTest::newRow("auto assign multiple")
            << "Auto_assign_multiple_window.htm"
            << QStringList { "src/gui/dialogs/assign/mnmultiseatingdlg.ui" }
            << QStringList { "Click Start" };
    QTest::newRow("proximity pane")
            << "Proximity_pane.htm"
            << QStringList { "src/gui/panes/proximity/mnaffinityviewfilter.ui" }
            << QStringList { "Proximity menu", "Select several cells", "bottom of the window" };
    QTest::newRow("dashboard pane") << "Dashboard_pane.htm" << QStringList()
                                    << QStringList { "meals chosen", "how well the seating" };
    // Windows put together in code list several sources, because a label may come from the dialog
    // or from a widget placed in it. The texts of all the files are pooled.
    QTest::newRow("insert guest")
            << "Insert_guest_window.htm"
            << QStringList { "src/gui/dialogs/guests/mnguestwidgetimpl.cpp",
                             "src/gui/dialogs/guests/mnguestdlgimpl.cpp",
                             "src/gui/dialogs/guests/mngroupwidgetimpl.cpp" }
            << QStringList { "Locked", "Apply", "Insert &gt; Guest " };
    QTest::newRow("tutorial") << "Tutorial.htm" << QStringList()
                              << QStringList { "Edit &gt; Event Information" };
    // The other windows, each held to its form and code.
    const QString guests = QStringLiteral("src/gui/dialogs/guests/");
    // Several rows below share these files: the couple, family and group windows all draw their
    // texts from the family dialog together with the guest and group widgets.
    const QString guestWindow = guests + QStringLiteral("mnguestwidgetimpl.cpp");
    const QString guestDialog = guests + QStringLiteral("mnguestdlgimpl.cpp");
    const QString groupWidget = guests + QStringLiteral("mngroupwidgetimpl.cpp");
    const QString family = guests + QStringLiteral("mnguestfamilydlgimpl.cpp");
    // A plain table keeps a window to a few lines. To add one, give it a row name of its own, the
    // page, the files that hold its labels and any phrases the page must not use.
    const struct
    {
        // Shown in the test's output and usable to run one row alone, so it should stay unique
        // among the rows above as well.
        const char *row;
        const char *topic;
        QStringList sources;
        QStringList notSaid;
    } windows[] = {
        { "guest properties", "Guest_properties_window.htm",
          { guestWindow, guestDialog, groupWidget }, { "Contacts tab", "Picture tab" } },
        { "group properties", "Group_properties_window.htm",
          { guestDialog, groupWidget, guests + "mngroupmemberssortwidgetimpl.cpp" },
          { "members' names and details" } },
        { "insert couple", "Insert_couple_window.htm", { family, guestWindow, groupWidget },
          { "Apply", "Insert &gt; Couple" } },
        { "insert family", "Insert_family_window.htm", { family, guestWindow, groupWidget },
          { "Apply", "Insert &gt; Family" } },
        { "insert group", "Insert_group_window.htm", { family, guestWindow, groupWidget },
          { "Apply", "Insert &gt; Group" } },
        { "edit guest property", "Edit_guest_property_window.htm",
          { guests + "mnmultieditguestpropertiesdlgimpl.cpp" }, { "Choose the property" } },
        { "change group", "Change_group_window.htm", { guests + "mnchangegroupdlgimpl.cpp" },
          { "New group" } },
        { "custom fields", "Custom_fields_window.htm",
          { guests + "mncustomfieldsdlgimpl.cpp", guests + "mncustomfieldstable.cpp" },
          { "weighting" } },
        { "replace text", "Replace_text_window.htm", { guests + "mnreplacedlgimpl.cpp" },
          { "Replace All", "Whole words only" } },
        { "multi-level sort", "Multi_Level_Sort_window.htm",
          { guests + "mnsortguestsdlgimpl.cpp", guests + "mnsortgueststable.cpp" }, {} },
        { "event information", "Information_window.htm", { guests + "mninfodlgimpl.cpp" },
          { "host" } },
        { "numbers and budget", "Numbers_and_budget_window.htm",
          { guests + "mnnumbersandbudgetdlgimpl.cpp" }, { "per table" } },
        { "table properties", "Table_properties_window.htm",
          { "src/gui/dialogs/tables/mntabledlg.ui", "src/gui/dialogs/tables/mntabledlgimpl.cpp",
            "src/gui/dialogs/tables/mntabledlg_shapes.cpp" },
          { "seats on each side" } },
        { "insert table", "Insert_table_window.htm",
          { "src/gui/dialogs/tables/mntabledlg.ui", "src/gui/dialogs/tables/mntabledlgimpl.cpp",
            "src/gui/dialogs/tables/mntabledlg_shapes.cpp" },
          { "Insert &gt; Table ", "seats on each side" } },
        { "table colour", "Edit_table_colour_window.htm",
          { "src/gui/dialogs/tables/mnedittablecolourdlg.ui" }, { "colour of the seats" } },
        { "table seats", "Edit_table_seats_window.htm",
          { "src/gui/dialogs/tables/mnedittableseatsdlg.ui" },
          { "grow to fit", "of guests", "on each side" } },
        { "table size", "Edit_table_size_window.htm",
          { "src/gui/dialogs/tables/mnedittablesizedlg.ui" }, { "diameter" } },
        { "table order", "Table_order_window.htm", { "src/gui/dialogs/tables/mntableorder.ui" },
          { "Drag tables" } },
        { "renumber tables", "Renumber_tables_window.htm",
          { "src/gui/dialogs/tables/mnrenametablesdlg.ui" }, { "the step" } },
        { "insert shape", "Insert_shape_window.htm", { "src/gui/dialogs/layout/mnshapedlg.ui" },
          { "Insert &gt; Shape", "a line" } },
        { "shape properties", "Shape_properties_window.htm",
          { "src/gui/dialogs/layout/mnshapedlg.ui" }, { "a line" } },
        { "insert text", "Insert_text_window.htm", { "src/gui/dialogs/layout/mntextdlg.ui" },
          { "Insert &gt; Text", "background colour" } },
        { "text properties", "Text_properties_window.htm",
          { "src/gui/dialogs/layout/mntextdlg.ui" }, { "background colour" } },
        { "insert image", "Insert_floor_plan_image_window.htm",
          { "src/gui/dialogs/layout/mnimagedlg.ui" }, { "Insert &gt; Image", "caption" } },
        { "image properties", "Floor_plan_image_properties_window.htm",
          { "src/gui/dialogs/layout/mnimagedlg.ui" }, { "caption" } },
        { "texture", "Select_texture_window.htm", { "src/gui/dialogs/layout/mntexturedlg.ui" },
          {} },
        { "gradient", "Select_gradient_window.htm",
          { "src/gui/graphics/mngradientdlg.ui", "src/gui/graphics/mngradientwidget.ui" }, {} },
        { "custom seat numbering", "Custom_seat_numbering_window.htm",
          { "src/gui/tableplan/mncustomseatsdlg.ui" }, { "fill buttons" } },
        { "table sections", "Table_section_properties_window.htm",
          { "src/gui/dialogs/layout/mneshapedtabledlg.ui",
            "src/gui/dialogs/layout/mneshapedtabledlgimpl.cpp" },
          {} },
        { "table layout", "Table_Layout_window.htm",
          { "src/gui/dialogs/layout/mntablelayoutdialog.ui" }, { "single row" } },
        { "wall drawing", "Wall_drawing_window.htm", { "src/gui/graphics/mnwalldlg.ui" },
          { "snap to grid" } },
        { "select guests", "Select_guests_window.htm",
          { "src/gui/kit/mndoublelistselectiondlg.ui" }, { "search box" } },
        { "select groups", "Select_groups_window.htm",
          { "src/gui/kit/mndoublelistselectiondlg.ui" }, {} },
        { "shuffle", "Shuffle_seats_window.htm", { "src/gui/dialogs/assign/mnshuffledlg.ui" },
          { "random" } },
        { "assign progress", "Improve_auto_seat_assignment.htm",
          { "src/gui/dialogs/assign/mnautolayoutprogressdlg.ui" }, { "Click Stop" } },
        { "find plans", "Find_plan_files_window.htm", { "src/gui/dialogs/files/mnfindplansdlg.ui" },
          {} },
        { "recent plans", "Most_recently_accessed_window.htm",
          { "src/gui/dialogs/files/mnrecentlyopeneddlg.ui" }, { "search box" } },
        { "chart title", "Chart_title_footer_window.htm",
          { "src/gui/dialogs/charts/mnheaderfooterdlg.ui",
            "src/gui/dialogs/charts/mntitlefooterdlg.ui" },
          { "event name or date" } },
        { "check in", "Check_in_guests_window.htm", { "src/gui/dialogs/checkin/mncheckindlg.ui" },
          { "Click Check in" } },
        { "guest details", "Show_guest_details_window.htm",
          { "src/gui/dialogs/checkin/mncheckindetailsdlg.ui" }, { "undo their check-in" } },
        { "bulk edit custom proximity", "Bulk_edit_custom_proximity_window.htm",
          { "src/gui/dialogs/proximity/mnbulkeditcustomproximitydialog.ui" },
          { "first set" } },
        { "choose plans", "Choose_plans_window.htm",
          { "src/gui/dialogs/reports/mnselectmultipleplansdlg.ui" }, { "event names" } },
        { "export", "Export_window.htm", { "src/gui/dialogs/export/mnexportchoicedlg.ui" },
          { "Upload a web version" } },
        { "export data", "Export_data_window.htm",
          { "src/gui/dialogs/export/mnexportdatadlg.ui" }, { "drag them" } },
        { "export PDF", "Export_PDF_window.htm", { "src/gui/dialogs/export/mnexportpdfdlg.ui" },
          { "across several" } },
        { "export vCard", "Export_VCard_window.htm",
          { "src/gui/dialogs/export/mnexportvcarddlg.ui" }, {} },
        { "print", "Print_window.htm",
          { "src/gui/dialogs/print/mnprintdlg.ui", "src/gui/dialogs/print/mnprintdlgimpl.cpp" },
          { "number of copies." } },
        { "import", "Import_window.htm", { "src/gui/dialogs/import/mnimportchoicedlg.ui" }, {} },
        { "quick add", "Quick_add_guests_window.htm",
          { "src/gui/dialogs/import/mnquickinsertguestsdlg.ui",
            "src/gui/dialogs/import/mnquickinsertguestsdlgimpl.cpp" },
          { "&quot;and&quot;" } },
        { "split columns", "Split_columns_window.htm",
          { "src/gui/dialogs/import/mnsplitcolsdlg.ui" }, { "how many columns" } },
        { "join columns", "Join_columns_window.htm", { "src/gui/dialogs/import/mnjoincolsdlg.ui" },
          { "new line" } },
        { "import data", "Import_data_window.htm",
          { "src/gui/dialogs/import/mnimportdatadlg.ui",
            "src/gui/dialogs/import/mnimportdatadlgimpl.cpp" },
          { "Click Import" } },
        { "stationery layout", "Stationery_layout_window.htm",
          { "src/gui/dialogs/stationery/mnstationerylayoutdlgimpl.cpp" }, {} },
        { "save stationery layout", "Save_stationery_layout_window.htm",
          { "src/gui/dialogs/stationery/mnstationerysavelayoutdlgimpl.cpp" }, {} },
        { "dimensions", "Dimensions_window.htm",
          { "src/gui/dialogs/appearance/mndimensionsdlgimpl.cpp" }, { "Dimensions button" } },
        { "visualization colours", "visualization_colours_window.htm",
          { "src/gui/dialogs/appearance/mnvisualizationdlgimpl.cpp" }, {} },
        { "fonts and colours", "Fonts_and_colours_window.htm",
          { "src/gui/dialogs/appearance/mncoloursandfontsdlgimpl.cpp" }, {} },
        { "preferences", "Preferences_window.htm",
          { "src/gui/dialogs/preferences/mnpreferencesform.cpp" }, {} },
        // Guides, held to the windows they lead through.
        { "walls", "Add_walls_to_the_floor_plan.htm", { "src/gui/graphics/mnwalldlg.ui" },
          { "reveal area", "snap to grid" } },
        { "table spacing", "Space_tables_correctly.htm",
          { "src/gui/graphics/mntablespacingdlg.ui" }, { "reveal area" } },
        { "venue picture", "Use_an_image_of_the_venue.htm",
          { "src/gui/dialogs/layout/mnbackgroundimagesizingdlg.ui",
            "src/gui/dialogs/layout/mnbackgroundimagesizingdlg2.ui" },
          { "drag a line" } },
        // Panes, held to their bars.
        { "guests pane", "Guests_pane.htm", { "src/gui/panes/lists/mnguestviewfilter.ui" },
          { "filters by table" } },
        { "floor plan pane", "Floor_plan_pane.htm",
          { "src/gui/graphics/mnfloorplanviewfilter.ui" }, { "Tick Freeze" } },
        { "table plan pane", "Table_plan_pane.htm",
          { "src/gui/tableplan/mnkorvelviewfilter.ui",
            "src/gui/tableplan/mnkorvelgraphicsviewfilterimpl.cpp" },
          {} },
        { "schematic pane", "Schematic_pane.htm",
          { "src/gui/panes/lists/mnschematicviewfilter.ui" }, { "reveal button" } },
        { "VDU chart pane", "VDU_Chart_pane.htm", { "src/gui/panes/vdu/mnvduchartviewfilter.ui" },
          { "Click Run", "<b>Text</b> colour" } },
        { "guest chart pane", "Guest_chart_pane.htm",
          { "src/gui/panes/charts/mnchartviewfilterimpl.cpp" }, {} },
        { "table chart pane", "Table_chart_pane.htm",
          { "src/gui/panes/charts/mnchartviewfilterimpl.cpp" }, {} },
        { "stationery pane", "Stationery_pane.htm",
          { "src/gui/panes/stationery/mnstationeryviewfilterimpl.cpp" }, {} },
        { "report pane", "Report_pane.htm", { "src/gui/panes/reports/mnstatsviewfilter.ui" },
          {} },
    };
    // The page name is a C string here, and Qt Test stores it as a QString, which is the type the
    // column was declared with.
    for (const auto &window : windows)
        QTest::newRow(window.row) << window.topic << window.sources << window.notSaid;
}

// Checks both directions: first that the page does not say what the window cannot do, then that
// what it prints in bold is a text of the window. As a result, a page tied to sources cannot use
// bold for mere emphasis.
void tst_HelpWindow::pagesQuoteTheirWindows()
{
    QFETCH(QString, topic);
    QFETCH(QStringList, sources);
    QFETCH(QStringList, notSaid);

    // The raw HTML is needed, since the bold tags mark the quoted controls and would be lost in
    // plain text.
    const QString html = QString::fromUtf8(
            m_window->helpEngine()->fileData(m_window->topicUrl(topic)));
    QVERIFY2(!html.isEmpty(), qPrintable(topic));
    for (const QString &phrase : notSaid)
        QVERIFY2(!html.contains(phrase), qPrintable(topic + QStringLiteral(": ") + phrase));

    if (sources.isEmpty())
        return;
    const QSet<QString> texts = windowTexts(sources);
    // Catches sources that were moved or renamed, with a clearer message than a missing label
    // would give.
    QVERIFY2(!texts.isEmpty(), qPrintable(sources.join(QLatin1Char(' '))));
    // Matches only a bare bold tag with no markup inside it; bold text that holds another tag is
    // not compared.
    static const QRegularExpression bold(QStringLiteral("<b>([^<]*)</b>"));
    auto matches = bold.globalMatch(html);
    int quoted = 0;
    while (matches.hasNext()) {
        // The label goes through the same unescaping, trimming and colon removal as the window's
        // texts, so "<b>Seats:</b>" is looked up as "Seats". The comparison that follows is exact,
        // case included.
        QString label = unescapedHtml(matches.next().captured(1)).trimmed();
        if (label.endsWith(QLatin1Char(':')))
            label.chop(1);
        QVERIFY2(texts.contains(label), qPrintable(topic + QStringLiteral(": ") + label));
        ++quoted;
    }
    // A page without any bold label would pass the loop without a single comparison, so at least
    // one is required.
    QVERIFY2(quoted > 0, qPrintable(topic));
}

namespace {

// The tool tip a form gives the named widget; empty when it has none.
QString formToolTip(const QString &form, const QString &object)
{
    // The form's path starts at the project's root, one level above the source directory.
    QFile file(QStringLiteral(MENSARO_SOURCE_DIR "/../") + form);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader xml(&file);
    // Counts the open elements, the current one included. It lets a property of the widget itself
    // be told from one of a widget nested in it.
    int depth = 0;
    // The depth of the named widget while it is open, else -1. No element has that depth, so the
    // comparisons below cannot match by accident.
    int objectDepth = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            // With the widget at depth 4, its own properties are at 5. A child widget is at 5 too,
            // but its properties are at 6, so a child's tool tip is not taken for the widget's
            // own.
            if (xml.name() == QLatin1String("widget")
                && xml.attributes().value(QLatin1String("name")) == object)
                objectDepth = depth;
            else if (objectDepth >= 0 && depth == objectDepth + 1
                     && xml.name() == QLatin1String("property")
                     && xml.attributes().value(QLatin1String("name")) == QLatin1String("toolTip")) {
                // Steps from the property into the element that holds its value, then returns the
                // text. Returning here also means that the depth need not be kept in step with
                // these two reads.
                xml.readNextStartElement();
                return xml.readElementText();
            }
        } else if (xml.isEndElement()) {
            // The depth still counts the element that is closing, so the comparison has to come
            // before the decrement.
            if (depth == objectDepth)
                objectDepth = -1;
            --depth;
        }
    }
    return QString();
}

// The list item or paragraph of the page that names the label in bold, as
// plain text.
QString pageItemNaming(const QString &html, const QString &label)
{
    // The back reference ends an item at the closing tag of its own kind, and the lazy match ends
    // it at the first one. Items run over several lines in the pages, hence the option that lets
    // the dot match line breaks.
    static const QRegularExpression items(QStringLiteral("<(li|p)[^>]*>(.*?)</\\1>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    auto matches = items.globalMatch(html);
    while (matches.hasNext()) {
        const QString item = matches.next().captured(2);
        // The label is escaped because it is searched for in raw HTML. It has to fill the bold tag
        // exactly, colon included, and the first item that names it wins.
        if (item.contains(QStringLiteral("<b>%1</b>").arg(label.toHtmlEscaped()))) {
            QTextDocument text;
            // Going through a document removes the tags, decodes the entities and folds line
            // breaks into spaces, so "number of columns" is found even where the page's source
            // breaks the line within it.
            text.setHtml(item);
            return text.toPlainText();
        }
    }
    return QString();
}

} // namespace

// Where a control has a tool tip, the page says of it what the tip says: the
// words of each row stand in both.
void tst_HelpWindow::pagesSayWhatControlsDo_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("form");
    // The object name of the widget in the form. Renaming the widget there means changing its rows
    // here.
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("label"); // as the page names it in bold
    // Pieces of text rather than whole words: "scroll" is satisfied by "scrolling" too. Each piece
    // must stand in both the tool tip and the page's item.
    QTest::addColumn<QStringList>("words");

    const QString vdu = QStringLiteral("src/gui/panes/vdu/mnvduchartviewfilter.ui");
    QTest::newRow("scrolling chart, Text") << "VDU_Chart_pane.htm" << vdu << "m_widthSpinBox"
                                           << "Text" << QStringList { "space", "text" };
    QTest::newRow("scrolling chart, Speed") << "VDU_Chart_pane.htm" << vdu << "m_speedSlider"
                                            << "Speed" << QStringList { "scroll", "left", "right" };
    QTest::newRow("scrolling chart, Columns") << "VDU_Chart_pane.htm" << vdu << "m_colsSpinBox"
                                              << "Columns" << QStringList { "number of columns" };
    QTest::newRow("scrolling chart, auto size")
            << "VDU_Chart_pane.htm" << vdu << "m_autoSizeCheckBox" << "auto size"
            << QStringList { "size", "automatically" };
    QTest::newRow("scrolling chart, Background")
            << "VDU_Chart_pane.htm" << vdu << "m_backgroundColourButton" << "Background"
            << QStringList { "background colour" };
    QTest::newRow("scrolling chart, contrast")
            << "VDU_Chart_pane.htm" << vdu << "m_contrastCheckBox" << "contrast"
            << QStringList { "contrast colour", "alternate rows" };
    QTest::newRow("scrolling chart, Floor plan")
            << "VDU_Chart_pane.htm" << vdu << "m_floorPlanComboBox" << "Floor plan"
            << QStringList { "left", "top", "text" };
    // Both the insert and the properties page describe this one form, so its controls get a row
    // for each page.
    const QString table = QStringLiteral("src/gui/dialogs/tables/mntabledlg.ui");
    QTest::newRow("insert table, Seats") << "Insert_table_window.htm" << table
                                         << "m_seatsTotalSpinBox" << "Seats"
                                         << QStringList { "total" };
    QTest::newRow("insert table, Size") << "Insert_table_window.htm" << table
                                        << "m_sizeAcrossSpinBox" << "Size"
                                        << QStringList { "diameter", "across" };
    QTest::newRow("table properties, Seats") << "Table_properties_window.htm" << table
                                             << "m_seatsTotalSpinBox" << "Seats"
                                             << QStringList { "total" };
    QTest::newRow("table properties, Size") << "Table_properties_window.htm" << table
                                            << "m_sizeAcrossSpinBox" << "Size"
                                            << QStringList { "diameter", "across" };
    QTest::newRow("table seats, Seats")
            << "Edit_table_seats_window.htm" << "src/gui/dialogs/tables/mnedittableseatsdlg.ui"
            << "m_seatsTotalSpinBox" << "Seats" << QStringList { "total" };
    QTest::newRow("table size, Size")
            << "Edit_table_size_window.htm" << "src/gui/dialogs/tables/mnedittablesizedlg.ui"
            << "m_sizeAcrossSpinBox" << "Size" << QStringList { "across" };
}

// Reads the tool tip from the form and the matching item from the page, then looks for the row's
// words in both. The two need not be worded alike, they only have to share these words.
void tst_HelpWindow::pagesSayWhatControlsDo()
{
    QFETCH(QString, topic);
    QFETCH(QString, form);
    QFETCH(QString, object);
    QFETCH(QString, label);
    QFETCH(QStringList, words);
    const QString tip = formToolTip(form, object);
    // Empty when the form cannot be read, the widget is gone or it has no tip of its own; the
    // message names both form and widget.
    QVERIFY2(!tip.isEmpty(), qPrintable(form + QStringLiteral(": ") + object));
    const QString html = QString::fromUtf8(
            m_window->helpEngine()->fileData(m_window->topicUrl(topic)));
    const QString said = pageItemNaming(html, label);
    // Fails when no list item or paragraph names the label in bold, which is also what happens
    // when the label is renamed on the page.
    QVERIFY2(!said.isEmpty(), qPrintable(topic + QStringLiteral(": ") + label));
    for (const QString &word : words) {
        // Tip and page are checked separately, each with its full text in the message, so a
        // failure shows which of the two lacks the word.
        QVERIFY2(tip.contains(word, Qt::CaseInsensitive),
                 qPrintable(object + QStringLiteral(" tip: ") + tip + QStringLiteral(" | ") + word));
        QVERIFY2(said.contains(word, Qt::CaseInsensitive),
                 qPrintable(topic + QStringLiteral(": ") + said + QStringLiteral(" | ") + word));
    }
}

// Every menu path a page names ("File &gt; Import and pick the file") starts
// with a command of the menu bar, word for word.
void tst_HelpWindow::menuPathsExist()
{
    QStringList known;
    for (QString path : menuPaths()) {
        if (!path.contains(QLatin1String(" > ")))
            continue; // a menu's own title names no command
        // A page may leave out the dots of a command: "File > Import..." is kept as "File >
        // Import", which fits a page that writes either form.
        if (path.endsWith(QLatin1String("...")))
            path.chop(3);
        known << path;
    }
    // Proves that the form was read and its paths were built as expected before any page is judged
    // by them.
    QVERIFY(known.contains(QStringLiteral("File > Import")));
    // The second part runs on to the next tag, so it takes in the words after the command as well.
    // Only paths under these five menus are looked at; a new menu has to be added here for its
    // paths to be checked.
    static const QRegularExpression named(
            QStringLiteral("\\b(File|Edit|View|Insert|Help) ?&gt; ?([^<]*)"));
    // Reads the page files themselves rather than the compiled collection, so pages that are not
    // in the list above are checked too.
    const QDir pages(testDataPath(QStringLiteral("../../resources/help")));
    const QStringList files = pages.entryList({ QStringLiteral("*.htm") }, QDir::Files);
    // A wrong directory would give no files, and the loop would then check nothing.
    QVERIFY(files.size() > 80);
    int checked = 0;
    for (const QString &page : files) {
        QFile file(pages.filePath(page));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        auto matches = named.globalMatch(html);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            QString said = match.captured(1) + QStringLiteral(" > ") + match.captured(2);
            // The spaced form has to be replaced first. If the bare entity came first, " &gt; "
            // would end up with two spaces on each side and match no known path.
            said.replace(QStringLiteral(" &gt; "), QStringLiteral(" > "));
            said.replace(QStringLiteral("&gt;"), QStringLiteral(" > "));
            // The text passes if it begins with a known path that ends at a word's end. "File >
            // Import and pick the file" begins with "File > Import" followed by a space, whereas
            // "File > Imports" goes on with a letter and is refused.
            const bool found = std::any_of(known.cbegin(), known.cend(), [&said](const QString &path) {
                if (!said.startsWith(path))
                    return false;
                // Where the text ends with the path there is no next character to read; the null
                // QChar used instead is no letter or digit, so the path is accepted.
                const QChar next = said.size() > path.size() ? said.at(path.size()) : QChar();
                return !next.isLetterOrNumber();
            });
            QVERIFY2(found, qPrintable(page + QStringLiteral(": ") + said));
            ++checked;
        }
    }
    // If the pages changed how they write menu paths, the pattern would find none and the loop
    // would pass; the lower bound prevents that.
    QVERIFY(checked >= 20);
}

MN_TEST_MAIN(tst_HelpWindow)
#include "tst_helpwindow.moc"
