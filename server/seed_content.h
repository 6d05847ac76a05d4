#pragma once
// Demo content of the main window: announcements (which are also the opening
// screens), the ticker text and the three banners, drawn here at seed time.

#include <QSqlDatabase>

// Fills the content tables of a new database; part of the seed's transaction.
void seedContent(QSqlDatabase &d);
