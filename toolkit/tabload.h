#pragma once
// "Load this view in the background", written once. A view keeps one
// TabLoad for its life and calls start() whenever it should reload (its tab
// shown, Enter in the search box):
//
//   1. UI thread: the plan gives this load's steps; the busy animation
//      starts, the grid is disabled, detached and frozen, the input disabled;
//   2. worker: `fetch` calls the server on its own clone of the main
//      connection and returns the rows or the error;
//   3. UI thread: `apply` puts fresh rows into the dataset (still detached),
//      the view is restored, `finish` does the view's own work (captions,
//      totals, column widths), and a failure is reported as chosen.
//
// Asked to start while a load runs, it loads exactly once more afterwards,
// so the view always ends with data fetched after the last request. A load
// made meanwhile on the UI thread calls supersede(): the running load's rows
// are older and are dropped.

#include "async.h"
#include "callframe.h"
#include "sessioncontext.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class BusyIndicator;
class DataGrid;
class QWidget;

// What a load shows to the user when it fails, after the view is restored.
// Fetches meant for Tell and TellAlways connect with Report::Attempts.
enum class LoadFailure {
    Tell,       // no connection: "Bağlantı Kurulamıyor ...!"; a failed call: the error report with its text
    TellAlways, // any failure: "Bağlantı Kurulamıyor ...!"
    ReportOnly, // no connection: nothing more (the connect helper said it); a failed call: the error report
};

enum class LoadOutcome {
    Applied, // fresh rows are in the dataset
    Stale,   // rows arrived after a newer load and were dropped
    Failed,  // no rows; the failure is reported right after finish
};

// The controls a load puts aside while it runs.
struct LoadView {
    BusyIndicator *busy = nullptr;
    DataGrid *grid = nullptr;
    bool disableGrid = true; // false: the grid is only detached and frozen
    QWidget *input = nullptr;
};

template <typename T>
struct LoadSteps {
    std::function<CallResult<T>(DSConnection &clone)> fetch; // worker
    std::function<void(T &&)> apply;                         // UI thread, fresh rows only
    std::function<void(LoadOutcome)> finish = {};            // UI thread, always
};

namespace tabload_detail {
// The view's controls, watched so that a control already gone is skipped.
struct Watched {
    QPointer<QObject> busy, grid, input;
};
Watched watch(const LoadView &view);
LoadView stillThere(const LoadView &view, const Watched &watched);
void prepare(const LoadView &view);
void restore(const LoadView &view);
void report(LoadFailure failure, const CallError &error);
} // namespace tabload_detail

template <typename T>
class TabLoad
{
public:
    using Plan = std::function<LoadSteps<T>()>;

    TabLoad(const SessionContext &session, LoadView view, LoadFailure failure, Plan plan)
        : m_session(session), m_view(view), m_watched(tabload_detail::watch(view)), m_failure(failure),
          m_plan(std::move(plan)), m_state(std::make_shared<State>())
    {
    }
    ~TabLoad() { m_state->alive = false; }
    TabLoad(const TabLoad &) = delete;
    TabLoad &operator=(const TabLoad &) = delete;

    void start();
    void supersede() { ++m_state->generation; }
    bool running() const { return m_state->running; }

private:
    struct State {
        bool alive = true;
        bool running = false;
        bool again = false;
        int generation = 0;
    };
    LoadView liveView() const { return tabload_detail::stillThere(m_view, m_watched); }
    void finishLoad(LoadSteps<T> &steps, std::optional<CallResult<T>> &result, int generation);

    const SessionContext &m_session;
    LoadView m_view;
    tabload_detail::Watched m_watched;
    LoadFailure m_failure;
    Plan m_plan;
    std::shared_ptr<State> m_state;
};

template <typename T>
void TabLoad<T>::start()
{
    if (m_state->running) {
        m_state->again = true; // the running load reloads once more when it ends
        return;
    }
    m_state->running = true;
    auto steps = std::make_shared<LoadSteps<T>>(m_plan());
    tabload_detail::prepare(liveView());
    std::shared_ptr<DSConnection> clone = m_session.clone();
    auto result = std::make_shared<std::optional<CallResult<T>>>();
    const int generation = m_state->generation;
    RunAsync([clone, steps, result] { result->emplace(steps->fetch(*clone)); })
        ->Await([this, state = m_state, steps, result, generation] {
            if (state->alive)
                finishLoad(*steps, *result, generation);
        });
}

template <typename T>
void TabLoad<T>::finishLoad(LoadSteps<T> &steps, std::optional<CallResult<T>> &result, int generation)
{
    // `finish` may end the view and this load with it.
    const std::shared_ptr<State> state = m_state;
    const LoadFailure failure = m_failure;
    state->running = false;
    LoadOutcome outcome = LoadOutcome::Failed;
    if (result && result->ok()) {
        if (generation != state->generation) {
            outcome = LoadOutcome::Stale;
        } else {
            steps.apply(std::move(result->value()));
            outcome = LoadOutcome::Applied;
        }
    }
    tabload_detail::restore(liveView());
    if (steps.finish)
        steps.finish(outcome);
    // A fetch that threw has no result: the background-load pattern reports it.
    if (outcome == LoadOutcome::Failed && result)
        tabload_detail::report(failure, result->error());
    if (std::exchange(state->again, false) && state->alive)
        start();
}
