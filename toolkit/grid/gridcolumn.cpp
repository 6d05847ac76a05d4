/*
 * Computes weightUnit, 0 for no weights or a grid of 30 pixels or less.
 */
#include "gridcolumn.h"

int weightUnit(int gridWidth, int weightSum)
{
    if (weightSum <= 0 || gridWidth <= 30)
        return 0;
    return (gridWidth - 30) / weightSum;
}
