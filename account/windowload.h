#pragma once
// What an order or document window does with the rows of one of its calls.

#include "callframe.h"

class TClientDataSet;

// The rows go into the dataset when they came. A failed call is reported and
// answers false: the window is not shown. Without a connection the dataset
// stays as it was (the connect helper has said so).
bool takeRows(CallResult<TableData> &&rows, TClientDataSet &ds);
