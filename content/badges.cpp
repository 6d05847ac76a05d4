/*
 * Turns one row of the badge reader into five tab captions, and formats the balance figure for its
 * badge.
 */
#include "badges.h"

#include "tabledata.h"

#include <QLocale>
#include <cmath>

namespace {
struct Slot {
    const char *tab;
    const char *title;
};
// The order is the column order 0 to 4; badgeCaptions indexes this table by column number.
const Slot kSlots[] = {
    {"ssepet", "Sepet"},
    {"syeniler", "Yeni Stoklar"},
    {"skampanyali", "Kampanyalı"},
    {"sTabSheetduyuru", "Duyurular"},
    {"sTabbakiyeler", "Bakiyeler"},
};
constexpr int kBalanceColumn = 4;
} // namespace

QString badgeNumber(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Plain digits for the figures a balance takes; exponents only far outside them.
    const double magnitude = std::fabs(value);
    // Zero and magnitudes from 1e-5 up to below 1e15 use fixed notation, e.g. 1234.5 or 0.00001.
    // Anything else, such as 1e20, uses exponent form.
    const bool plain = value == 0 || (magnitude >= 1e-5 && magnitude < 1e15);
    return locale.toString(value, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
}

QList<Badge> badgeCaptions(const TableData &reader, int row)
{
    QList<Badge> out;
    if (reader.columnCount() <= kBalanceColumn)
        return out;
    for (int c = 0; c <= kBalanceColumn; ++c) {
        QString count;
        if (c == kBalanceColumn)
            count = badgeNumber(reader.isNull(row, c) ? 0.0 : reader.floatValue(row, c));
        else
            count = QString::number(reader.isNull(row, c) ? 0 : qint32(reader.intValue(row, c)));
        // For example, a count of 3 in column 0 gives tab "ssepet" the caption "3=Sepet".
        out.append({QLatin1String(kSlots[c].tab), count + u'=' + QString::fromUtf8(kSlots[c].title)});
    }
    return out;
}
