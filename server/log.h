#pragma once
// One line to stderr per event: refusals, closed connections, limits.

#include <QString>

void serverLog(const QString &line);
