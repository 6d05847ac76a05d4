/*
 * Holds the parts of TabLoad that do not depend on the row type. They remember a view's controls
 * as QPointers, drop those already destroyed, put the controls aside before a fetch and back
 * afterwards, and pick the failure message. prepare and restore mirror each other and are used in
 * pairs on one view.
 */
#include "tabload.h"

#include "busyindicator.h"
#include "datagrid.h"
#include "messages.h"

namespace tabload_detail {

Watched watch(const LoadView &view)
{
    return {view.busy, view.grid, view.input};
}

LoadView stillThere(const LoadView &view, const Watched &watched)
{
    LoadView v = view;
    // A destroyed control reads null through its QPointer, so its raw pointer is cleared and never
    // touched.
    if (!watched.busy)
        v.busy = nullptr;
    if (!watched.grid)
        v.grid = nullptr;
    if (!watched.input)
        v.input = nullptr;
    return v;
}

void prepare(const LoadView &view)
{
    if (view.busy)
        view.busy->start();
    if (view.grid) {
        if (view.disableGrid)
            view.grid->setEnabled(false);
        view.grid->detach(); // nothing reads the dataset while it is refilled
        view.grid->beginUpdate();
    }
    if (view.input)
        view.input->setEnabled(false);
}

void restore(const LoadView &view)
{
    if (view.grid) {
        view.grid->attach();
        view.grid->endUpdate();
        view.grid->setEnabled(true);
    }
    if (view.input)
        view.input->setEnabled(true);
    if (view.busy)
        view.busy->stop();
}

void report(LoadFailure failure, const CallError &error)
{
    // For example, a NoConnection error shows the connection text under Tell, and nothing under
    // ReportOnly.
    const bool noConnection = error.kind == CallError::Kind::NoConnection;
    switch (failure) {
    case LoadFailure::TellAlways:
        ShowError(QString::fromUtf8(kConnectionFailedText));
        break;
    case LoadFailure::Tell:
        if (noConnection)
            ShowError(QString::fromUtf8(kConnectionFailedText));
        else
            reportCallError(error);
        break;
    case LoadFailure::ReportOnly:
        if (!noConnection)
            reportCallError(error);
        break;
    }
}

} // namespace tabload_detail
