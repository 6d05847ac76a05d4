/*
 * Loads a call's rows into a dataset; a failure is reported and answers false.
 */
#include "windowload.h"

#include "clientdataset.h"

bool takeRows(CallResult<TableData> &&rows, TClientDataSet &ds)
{
    if (rows.failed()) {
        rows.reportError();
        return false;
    }
    if (rows)
        ds.loadFromReader(std::move(rows.value()));
    return true;
}
