/*
 * Builds the panel under the statement: a table of labels, one per aging bucket, and a chart whose
 * two series share one date axis and one value axis. fill ages the rows through ageStatement and
 * writes each bucket's amount into its label in kBuckets order. It then draws the running balance
 * as one point per day and the open amounts summed per due day as scatter points, sizing both axes
 * to hold both series and today. shownAmount finds a label by its bucket name.
 */
#include "ekstreyaslandirma.h"

#include "numfmt.h"
#include "tabledata.h"
#include "wire.h"

#include <QChartView>
#include <QDateTimeAxis>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The member pointer lets one loop read any bucket's amount from an AgingSummary.
struct BucketRow {
    const char *name;
    const char *caption;
    double AgingSummary::*value;
};

// The order matters: m_amounts is built in this order, and fill pairs label i with kBuckets[i].
const BucketRow kBuckets[] = {
    {"vadesiGelmemis", "Vadesi Gelmemiş", &AgingSummary::notDue},
    {"gun1_30", "1-30 Gün", &AgingSummary::days1to30},
    {"gun31_60", "31-60 Gün", &AgingSummary::days31to60},
    {"gun61_90", "61-90 Gün", &AgingSummary::days61to90},
    {"gun90", "90 Günden Fazla", &AgingSummary::over90},
    {"alacakBakiye", "Alacak Bakiye", &AgingSummary::credit},
};

// The date axis takes milliseconds since the epoch, so day numbers are turned into those.
qint64 msAt(int day)
{
    return wire::fromDayNumber(day).toMSecsSinceEpoch();
}

} // namespace

StatementAgingPanel::StatementAgingPanel(QWidget *parent)
    : QWidget(parent),
      m_chartView(new QChartView(this)),
      m_balance(new QLineSeries(this)),
      m_due(new QScatterSeries(this)),
      m_dates(new QDateTimeAxis(this)),
      m_values(new QValueAxis(this))
{
    auto *table = new QGridLayout;
    auto *title = new QLabel(QStringLiteral("Açık Bakiye Yaşlandırma"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    table->addWidget(title, 0, 0, 1, 2);
    // Row 0 holds the title; the buckets start at row 1.
    int row = 1;
    for (const BucketRow &b : kBuckets) {
        table->addWidget(new QLabel(QString::fromUtf8(b.caption), this), row, 0);
        auto *amount = new QLabel(this);
        amount->setObjectName(QString::fromLatin1(b.name));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->addWidget(amount, row++, 1);
        m_amounts.append(amount);
    }
    // The stretch row after the last bucket keeps the rows packed at the top.
    table->setRowStretch(row, 1);

    m_balance->setName(QStringLiteral("Bakiye"));
    m_due->setName(QStringLiteral("Vadesi Gelen Açık Tutar"));
    m_due->setMarkerSize(8);
    m_dates->setFormat(QStringLiteral("dd.MM.yyyy"));
    m_values->setLabelFormat(QStringLiteral("%.0f"));
    QChart *chart = m_chartView->chart();
    chart->addSeries(m_balance);
    chart->addSeries(m_due);
    chart->addAxis(m_dates, Qt::AlignBottom);
    chart->addAxis(m_values, Qt::AlignLeft);
    // Both series are attached to both axes, so they are drawn on one scale.
    for (QAbstractSeries *s : {static_cast<QAbstractSeries *>(m_balance), static_cast<QAbstractSeries *>(m_due)}) {
        s->attachAxis(m_dates);
        s->attachAxis(m_values);
    }
    chart->setLocalizeNumbers(true); // 384.807, as the grid writes amounts
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(2, 2, 2, 2));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumHeight(160);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(table);
    layout->addWidget(m_chartView, 1);
    // Starts from an empty table: every label shows zero and the axes sit around today.
    fill(TableData(), int(wire::toDayNumber(QDateTime(QDate::currentDate(), QTime()))));
}

void StatementAgingPanel::fill(const TableData &rows, int today)
{
    const StatementAging aging = ageStatement(rows, today);
    m_summary = aging.summary;
    // Index i matches the label built for kBuckets[i] in the constructor.
    for (int i = 0; i < m_amounts.size(); ++i)
        m_amounts[i]->setText(formatFloat(moneyFormat(), m_summary.*kBuckets[i].value));

    // One point a day (the balance after its last row), so that a statement
    // of many thousand rows stays a few hundred points.
    std::map<int, double> balanceByDay;
    const int borc = rows.indexOf(QStringLiteral("BORC"));
    const int alacak = rows.indexOf(QStringLiteral("ALACAK"));
    const int tarih = rows.indexOf(QStringLiteral("TARIH"));
    if (borc >= 0 && alacak >= 0 && tarih >= 0) {
        double balance = 0;
        // The balance is summed again from BORC and ALACAK, not read from BAKIYE; a row with an
        // unusable amount or date is skipped, change included, and a later row of the same day
        // overwrites that day's point, so each point is the balance after the day's last row.
        for (int r = 0; r < rows.rowCount(); ++r) {
            const double change = rows.floatValue(r, borc) - rows.floatValue(r, alacak);
            const double day = rows.floatValue(r, tarih);
            if (!std::isfinite(change) || !std::isfinite(day) || rows.isNull(r, tarih) || std::abs(day) > 1e7)
                continue;
            balance += change;
            balanceByDay[int(std::floor(day))] = balance;
        }
    }
    std::map<int, double> dueByDay;
    // Open amounts falling due on the same day are summed into one point.
    for (const OpenItem &item : aging.open)
        dueByDay[item.due] += item.amount;

    QList<QPointF> line, due;
    line.reserve(qsizetype(balanceByDay.size()));
    // Starting low and high at 0 keeps zero on the value axis.
    double low = 0, high = 0;
    // Starting first and last at today keeps today inside the date range.
    int first = today, last = today;
    for (const auto &[day, value] : balanceByDay) {
        line.append(QPointF(double(msAt(day)), value));
        low = std::min(low, value);
        high = std::max(high, value);
    }
    for (const auto &[day, value] : dueByDay) {
        due.append(QPointF(double(msAt(day)), value));
        high = std::max(high, value);
    }
    if (!balanceByDay.empty())
        first = std::min(first, balanceByDay.begin()->first), last = std::max(last, balanceByDay.rbegin()->first);
    if (!dueByDay.empty())
        first = std::min(first, dueByDay.begin()->first), last = std::max(last, dueByDay.rbegin()->first);
    m_balance->replace(line);
    m_due->replace(due);
    // The range spans at least one day, also when every point falls on the same day.
    m_dates->setRange(wire::fromDayNumber(first), wire::fromDayNumber(std::max(last, first + 1)));
    // Example: low −200 and high 800 give a margin of 50 and a range of −250 to 850 before nice
    // numbers; with low 0 the bottom stays 0, and an empty chart gets 0 to 1.
    const double margin = std::max(1.0, (high - low) * 0.05);
    m_values->setRange(low - (low < 0 ? margin : 0), high + margin);
    m_values->applyNiceNumbers();
}

QString StatementAgingPanel::shownAmount(const QString &bucketName) const
{
    // An unknown bucket name gives an empty string.
    for (const QLabel *l : m_amounts)
        if (l->objectName() == bucketName)
            return l->text();
    return {};
}
