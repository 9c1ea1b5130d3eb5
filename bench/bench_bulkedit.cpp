// Bulk guest edits at the sizes a large event reaches: a find-and-replace dry
// run over 10,000 guests with every box checked and a regular expression,
// custom fields OK with 10,000 guests and 30 fields while 5 are deleted, and
// one Guest Property edit of 1,000 guests reaching the panes of a main window,
// and Edit > Delete of every guest selected in the Guests pane.
#include "mnbenchmain.h"
#include "mnbenchplan.h"
#include "mnconfigurablewarningdlgimpl.h"
#include "mncustomfieldsedit.h"
#include "mnguestproperty.h"
#include "mnguestslistview.h"
#include "mnmainwinimpl.h"
#include "mnmessages.h"
#include "mnmultieditguestproperties.h"
#include "mnusersettings.h"
#include "mnpanetabs.h"

#include <QAction>
#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The generated plan with 28 Text fields added after its two Selection ones.
std::unique_ptr<MNDocument> planWithFields(int guests, int fields)
{
    auto doc = std::make_unique<MNDocument>();
    buildBenchPlan(*doc, guests);
    QList<MNCustomGuestField> list = doc->customFields();
    // Fields already made by buildBenchPlan keep their places and new ones continue from there:
    // with two present and fields at 30, "Text 2" to "Text 29" are added. If fields is no larger
    // than first, nothing is added.
    const int first = int(list.size());
    for (int f = first; f < fields; ++f)
        list.append(MNCustomGuestField(MNGuestProperty::Text, QStringLiteral("Text %1").arg(f), {},
                                       QVariant(), QString(), 1.0, f));
    doc->setCustomFields(list, {}, false);
    int i = 0;
    for (MNGuest *guest : doc->guestList()) {
        for (int f = first; f < fields; ++f) {
            // The text differs by field and guest, so no two values are alike: field 5 of guest 7
            // gets "value 5 of guest 7".
            guest->setCustomValue(list.at(f), QStringLiteral("value %1 of guest %2").arg(f).arg(i));
        }
        ++i;
    }
    return doc;
}

// Kept between runs; dropped while the application still exists.
std::unique_ptr<MNDocument> g_replacePlan;
std::unique_ptr<MNMainWinImpl> g_window;

void replaceDryRun(benchmark::State &state)
{
    // The plan is not keyed by size. The library may call this function several times to settle
    // the iteration count and later calls reuse the plan, so only one size may be registered for
    // it.
    if (!g_replacePlan)
        g_replacePlan = planWithFields(int(state.range(0)), 30);
    MNDocument *doc = g_replacePlan.get();
    // Positions 2 to 29, the Text fields from planWithFields. The limits 2 and 30 must stay in
    // step with the field counts there.
    QList<int> textFields;
    for (int f = 2; f < 30; ++f)
        textFields << f;
    int values = 0;
    for (auto _ : state) {
        // The counts and the map start empty in each run, so no run adds to the results of the one
        // before.
        int guests = 0;
        int groups = 0;
        int tables = 0;
        QMap<QString, int> changes;
        // The leading false makes this the dry run: the plan keeps its text, so every iteration
        // searches the same data. The expression needs digits straight after the word and swaps
        // the two parts, so "Guest12" would become "12-Guest".
        values = doc->replaceText(false, QStringLiteral("(Guest|Family|value)(\\d+)"),
                                  QStringLiteral("\\2-\\1"), Qt::CaseInsensitive,
                                  MNDocument::ReplaceRegExp, true, true, true, true, true, true,
                                  true, true, true, true, true, true, true, true, textFields,
                                  guests, groups, tables, changes);
        benchmark::DoNotOptimize(changes);
    }
    state.counters["values"] = values;
}

void customFieldsOk(benchmark::State &state)
{
    const int guests = int(state.range(0));
    // Built once per call, outside the timed loop, and only copied from afterwards.
    const auto source = planWithFields(guests, 30);
    for (auto _ : state) {
        state.PauseTiming();
        MNDocument doc;
        // Applying the rows removes fields from the document, so each iteration needs its own full
        // copy. The copying is kept out of the timing.
        doc = *source;
        QList<MNCustomFieldRow> rows;
        const QList<MNCustomGuestField> &fields = doc.customFields();
        // Fields 3, 9, 15, 21 and 27 get no row, which is how a deletion is expressed; 25 rows
        // remain, with both Selection fields, 0 and 1, among them.
        for (int f = 0; f < fields.size(); ++f) {
            // Every sixth field goes: five of thirty.
            if (f % 6 == 3)
                continue;
            const MNCustomGuestField &field = fields.at(f);
            MNCustomFieldRow row;
            row.type = field.type();
            row.name = field.name();
            row.allowedValues = field.allowedValues();
            row.defaultValue = field.defaultValue();
            // This is the field's id, not the row's position. The two part after the first gap:
            // the row at position 3 comes from the field at position 4.
            row.index = field.id();
            rows.append(row);
        }
        state.ResumeTiming();

        // The timed step. rebuild runs first, as the argument, while the copy still has all its
        // fields; apply then changes the copy.
        MNCustomFieldsEdit::apply(doc, MNCustomFieldsEdit::rebuild(doc, rows));

        state.PauseTiming();
        benchmark::DoNotOptimize(doc.customFields().size());
        state.ResumeTiming();
    }
}

void guestPropertyEdit(benchmark::State &state)
{
    const int count = int(state.range(0));
    // Opening the window and loading 5,000 guests happens once, however often the library calls
    // this function. The argument sets only how many guests are edited, not the plan's size.
    if (!g_window) {
        g_window = std::make_unique<MNMainWinImpl>();
        g_window->initialise();
        g_window->show();
        // Panes that are hidden would have nothing to repaint. The names must match the widgets'
        // object names, because the result of findChild is used directly.
        for (const char *name : { "leftPane", "rightSplitter", "topPane" })
            g_window->findChild<QWidget *>(QLatin1String(name))->show();
        g_window->getLeftPane()->setCurrentPage(g_window->getLeftPane()->getGuestsPane());
        g_window->getTopPane()->setCurrentPage(g_window->getTopPane()->getSchematicPane());
        MNDocument plan;
        buildBenchPlan(plan, 5000);
        MNDocument *doc = g_window->getDocument();
        // The plan is assigned inside the signal block and announced by one eventRefresh after it
        // ends. processEvents then finishes the resulting updates before anything is timed.
        doc->beginSignalBlock();
        *doc = plan;
        doc->endSignalBlock();
        emit doc->eventRefresh();
        QCoreApplication::processEvents();
    }
    MNDocument *doc = g_window->getDocument();
    // Taken after the assignment above, since the pointers must belong to the window's own
    // document. mid returns fewer if the plan has less than count guests.
    const QList<MNGuest *> guests = doc->guestList().mid(0, count);
    int rsvp = MNGuest::RsvpSent;
    for (auto _ : state) {
        g_window->multiEditGuestProperties()->applyValue(guests, MNGuestProperty::RsvpId, rsvp);
        QCoreApplication::processEvents();
        // The value alternates between Sent and Accepted, so each edit after the first really
        // changes all the chosen guests.
        rsvp = rsvp == MNGuest::RsvpSent ? MNGuest::RsvpAccepted : MNGuest::RsvpSent;
    }
}

// Edit > Delete with every guest of the plan selected in the Guests pane, the
// list's and panes' updates that follow; Edit > Undo brings them back between
// runs.
void deleteSelectedGuests(benchmark::State &state)
{
    // Both hooks answer 0 at once, so no warning or message box can hold up the run waiting for a
    // click. They are in place before the window exists.
    setConfigurableWarningTestHook([](MNConfigurableWarningDlgImpl &) { return 0; });
    setMessageBoxTestHook([](const MNMessageBoxRequest &) { return 0; });
    {
        MNUserSettings *settings = userSettings();
        // Set before the window is initialised, to keep start-up extras out of the run.
        settings->setShowGettingStarted(false);
        settings->setRecentShowAtStart(0);
        settings->setBackupCheckAtStartup(false);
        // A window of its own, because this benchmark empties the plan; the shared g_window stays
        // untouched.
        MNMainWinImpl window;
        window.initialise();
        window.show();
        for (const char *name : { "leftPane", "rightSplitter", "topPane" })
            window.findChild<QWidget *>(QLatin1String(name))->show();
        MNLeftTab *left = window.getLeftPane();
        left->setCurrentPage(left->getGuestsPane());
        MNDocument plan;
        buildBenchPlan(plan, int(state.range(0)));
        MNDocument *doc = window.getDocument();
        doc->beginSignalBlock();
        *doc = plan;
        doc->endSignalBlock();
        emit doc->eventRefresh();
        QCoreApplication::processEvents();
        MNGuestsListView *guests = left->getGuestsView();
        auto *remove = window.findChild<QAction *>(QStringLiteral("m_editDeleteAction"));
        auto *undo = window.findChild<QAction *>(QStringLiteral("m_editUndoAction"));
        const int count = doc->guestCount();
        for (auto _ : state) {
            state.PauseTiming();
            // The first iteration finds the plan complete and skips the undo. With the single
            // iteration registered below, the undo is never reached; it matters once more
            // iterations are asked for.
            if (doc->guestCount() != count)
                undo->trigger();
            QCoreApplication::processEvents();
            guests->setFocus();
            // The guests list is made the active view before selecting, so that the Delete command
            // acts on its selection. The selection's own updates are handled before timing
            // resumes.
            window.setActiveView(guests);
            guests->selectAll();
            QCoreApplication::processEvents();
            state.ResumeTiming();
            remove->trigger();
            // Inside the timing on purpose: updates that the deletion leaves in the event queue
            // are part of its cost.
            QCoreApplication::processEvents();
        }
        state.counters["guests"] = double(count);
        state.counters["after"] = double(doc->guestCount());
    }
    // Cleared only after the block above has destroyed the window, so questions raised while it
    // closes are still answered.
    setMessageBoxTestHook({});
    setConfigurableWarningTestHook(nullptr);
}

} // namespace

BENCHMARK(deleteSelectedGuests)->Arg(120)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(replaceDryRun)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(customFieldsOk)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(guestPropertyEdit)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] {
        // A widget must not outlive its QApplication, and globals are otherwise destroyed only
        // after main returns.
        g_window.reset();
        g_replacePlan.reset();
    });
}
