#pragma once
// The width rule the lists share: on a screen wider than kWideWindow the
// columns share the width by weight, otherwise they fit their content.

class DataGrid;

constexpr int kWideWindow = 1152;

void GridDuzenle(DataGrid *grid);
