/*
 * Chooses a column-width rule from the width of the grid's screen, or of the primary screen, and
 * applies it between beginUpdate and endUpdate.
 */
#include "gridlayout.h"

#include "datagrid.h"

#include <QGuiApplication>
#include <QScreen>

void GridDuzenle(DataGrid *grid)
{
    const QScreen *screen = grid->screen() ? grid->screen() : QGuiApplication::primaryScreen();
    grid->beginUpdate();
    if (screen && screen->size().width() > kWideWindow)
        grid->layoutByWeights();
    else
        grid->bestFit();
    grid->endUpdate();
}
