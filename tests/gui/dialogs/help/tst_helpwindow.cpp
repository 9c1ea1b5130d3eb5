// The help window over the compiled help pages: every page the program
// names is there and shows, with its anchor.
#include "mnhelpwindow.h"
#include "mntestsupport.h"
#include "mnweblinks.h"
#include "mntestmain.h"

#include <QDirIterator>
#include <QFile>
#include <QHelpEngine>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <QtTest>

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
    static const QRegularExpression name(QStringLiteral("\"([A-Za-z0-9_]+\\.htm)[#\"]"));
    QSet<QString> found;
    QDirIterator it(QStringLiteral(MENSARO_SOURCE_DIR),
                    { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        auto matches = name.globalMatch(text);
        while (matches.hasNext())
            found.insert(matches.next().captured(1));
    }
    QStringList topics(found.begin(), found.end());
    topics.sort();
    return topics;
}

} // namespace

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

private:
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
    m_window.reset();
}

void tst_HelpWindow::everyNamedPageIsThere_data()
{
    QTest::addColumn<QString>("topic");
    QSet<QString> seen;
    for (const char *topic : kNamedHelpTopics) {
        seen.insert(QLatin1String(topic));
        QTest::newRow(topic) << QString::fromLatin1(topic);
    }
    const QStringList inSources = helpTopicsInTheSources();
    QVERIFY(inSources.size() >= 40);
    for (const QString &topic : inSources) {
        if (!seen.contains(topic))
            QTest::newRow(qPrintable(QStringLiteral("source: ") + topic)) << topic;
    }
}

void tst_HelpWindow::everyNamedPageIsThere()
{
    QFETCH(QString, topic);
    const QUrl url = m_window->topicUrl(topic);
    QVERIFY2(url.isValid(), qPrintable(topic));
    const QByteArray data = m_window->helpEngine()->fileData(url);
    QVERIFY2(!data.isEmpty(), qPrintable(url.toString()));

    // A real page: a title, a heading and some words for the reader.
    QTextDocument page;
    page.setHtml(QString::fromUtf8(data));
    const QString title = page.metaInformation(QTextDocument::DocumentTitle);
    QVERIFY2(!title.isEmpty(), qPrintable(topic));
    const QString text = page.toPlainText();
    QVERIFY2(text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size()
                     >= 60,
             qPrintable(topic));
    QVERIFY2(!text.contains(QLatin1String("TODO"), Qt::CaseInsensitive), qPrintable(topic));

    QVERIFY(m_window->openTopic(topic));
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
    QTest::newRow("empty anchor") << "Preferences_window.htm#" << true << "";
    QTest::newRow("case of the first letter")
            << "use_an_image_of_the_venue.htm" << true << "";
    QTest::newRow("no such page") << "No_such_page.htm" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void tst_HelpWindow::anchorsAndCase()
{
    QFETCH(QString, topic);
    QFETCH(bool, found);
    QFETCH(QString, anchor);

    QCOMPARE(m_window->topicUrl(topic).isValid(), found);
    QCOMPARE(m_window->openTopic(topic), found);
    if (found)
        QCOMPARE(m_window->browser()->source().fragment(), anchor);
}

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

// The texts a window shows: the strings of its form and of its code.
QSet<QString> windowTexts(const QStringList &sources)
{
    static const QRegularExpression uiString(QStringLiteral("<string>([^<]*)</string>"));
    static const QRegularExpression trString(QStringLiteral("tr\\(\"([^\"]*)\""));
    const auto normalised = [](QString text) {
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        text.remove(QLatin1Char('&'));
        text = text.trimmed();
        if (text.endsWith(QLatin1Char(':')))
            text.chop(1);
        return text;
    };
    QSet<QString> texts;
    for (const QString &source : sources) {
        QFile file(testDataPath(QStringLiteral("../../") + source));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString content = QString::fromUtf8(file.readAll());
        const QRegularExpression &pattern = source.endsWith(QLatin1String(".ui")) ? uiString
                                                                                 : trString;
        auto matches = pattern.globalMatch(content);
        while (matches.hasNext())
            texts.insert(normalised(matches.next().captured(1)));
    }
    return texts;
}

} // namespace

// A page quotes the controls of its window in bold: each exists there, and
// the page says nothing of controls the window does not have.
void tst_HelpWindow::pagesQuoteTheirWindows_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QStringList>("sources");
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
            << QStringList { "Proximity menu", "Select several cells" };
    QTest::newRow("dashboard pane") << "Dashboard_pane.htm" << QStringList()
                                    << QStringList { "meals chosen", "how well the seating" };
    QTest::newRow("insert guest") << "Insert_guest_window.htm" << QStringList()
                                  << QStringList { "Locked", "Apply" };
    QTest::newRow("tutorial") << "Tutorial.htm" << QStringList()
                              << QStringList { "Edit &gt; Event Information" };
}

void tst_HelpWindow::pagesQuoteTheirWindows()
{
    QFETCH(QString, topic);
    QFETCH(QStringList, sources);
    QFETCH(QStringList, notSaid);

    const QString html = QString::fromUtf8(
            m_window->helpEngine()->fileData(m_window->topicUrl(topic)));
    QVERIFY2(!html.isEmpty(), qPrintable(topic));
    for (const QString &phrase : notSaid)
        QVERIFY2(!html.contains(phrase), qPrintable(topic + QStringLiteral(": ") + phrase));

    if (sources.isEmpty())
        return;
    const QSet<QString> texts = windowTexts(sources);
    QVERIFY2(!texts.isEmpty(), qPrintable(sources.join(QLatin1Char(' '))));
    static const QRegularExpression bold(QStringLiteral("<b>([^<]*)</b>"));
    auto matches = bold.globalMatch(html);
    int quoted = 0;
    while (matches.hasNext()) {
        QString label = matches.next().captured(1).trimmed();
        if (label.endsWith(QLatin1Char(':')))
            label.chop(1);
        QVERIFY2(texts.contains(label), qPrintable(topic + QStringLiteral(": ") + label));
        ++quoted;
    }
    QVERIFY2(quoted > 0, qPrintable(topic));
}

MN_TEST_MAIN(tst_HelpWindow)
#include "tst_helpwindow.moc"
