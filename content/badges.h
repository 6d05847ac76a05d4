#pragma once
// Badges: counts that the server writes into the captions of five tabs.

#include <QList>
#include <QString>

class TableData;

struct Badge {
    QString tab;     // the tab's object name
    QString caption; // count, "=", title
};

// The five captions one row of the badge reader gives, by column position:
// 0 basket, 1 new items, 2 campaign items, 3 announcements (integers),
// 4 balances (a number). Empty when the reader has fewer than five columns.
QList<Badge> badgeCaptions(const TableData &reader, int row);

// A number as the balances badge shows it: the shortest form that reads back
// the same, the locale's decimal separator, no thousands separator.
QString badgeNumber(double value);
