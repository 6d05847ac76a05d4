#pragma once
// The columns of an order line, as every view of order lines shows them
// (order detail, order movements, open balances): field, caption and weight
// once, and what each view does with the column.

#include "gridcolumn.h"

#include <vector>

enum class OrderLineView {
    Detail,    // Tayrinti_siparis; the weights lay it out
    Movements, // Ttumsiparisler
    Balances,  // Tbakiyesiparisler; the way of opening shows some more
};

std::vector<GridColumn> orderLineColumns(OrderLineView view);
