#pragma once
// Under the account statement: the open balance by how long it is past due,
// and a chart of the running balance with the open amounts at their due dates.

#include "ekstrehesap.h"

#include <QWidget>

class QChartView;
class QDateTimeAxis;
class QLabel;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
class TableData;

class StatementAgingPanel : public QWidget
{
    Q_OBJECT
public:
    explicit StatementAgingPanel(QWidget *parent = nullptr);

    // From the statement as the grid shows it; `today` is a day number.
    void fill(const TableData &rows, int today);

    const AgingSummary &summary() const { return m_summary; }
    // The bucket's amount as shown ("1.234,50").
    QString shownAmount(const QString &bucketName) const;
    QLineSeries *balanceSeries() const { return m_balance; }
    QScatterSeries *dueSeries() const { return m_due; }

private:
    AgingSummary m_summary;
    QList<QLabel *> m_amounts;
    QChartView *m_chartView;
    QLineSeries *m_balance;
    QScatterSeries *m_due;
    QDateTimeAxis *m_dates;
    QValueAxis *m_values;
};
