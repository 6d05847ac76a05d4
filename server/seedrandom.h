/*
 * Wraps a seeded QRandomGenerator to draw demo values: bounded integers, doubles, chances, and
 * strings of digits or capital letters.
 */
#pragma once
// The demo data's random numbers: seeded, so the same seed gives the same data.

#include <QRandomGenerator>
#include <QString>

class Gen
{
public:
    explicit Gen(quint32 seed) : m_rng(seed) {}
    // Returns 0 to n-1; n must be positive.
    int below(int n) { return int(m_rng.bounded(quint32(n))); }
    // Inclusive at both ends: between(1, 6) gives 1 to 6.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    double unit() { return m_rng.generateDouble(); }
    // True with probability p, using one unit() draw.
    bool chance(double p) { return unit() < p; }
    QString digits(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s.append(QChar(u'0' + below(10)));
        return s;
    }
    QString letters(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s.append(QChar(u'A' + below(26)));
        return s;
    }
    // Part numbers in seven shapes; any style outside 0-5 takes the default shape.
    QString oem(int style)
    {
        switch (style) {
        case 0: return QStringLiteral("77") + digits(8);
        case 1: return QStringLiteral("5") + digits(7);
        case 2: return letters(2) + digits(2) + QLatin1Char('-') + digits(1) + letters(1) + digits(3) + QLatin1Char('-') + letters(2);
        case 3: return digits(5) + QLatin1Char('-') + digits(2) + letters(1) + digits(2);
        case 4: return digits(1) + letters(1) + digits(1) + QLatin1Char(' ') + digits(3) + QLatin1Char(' ') + digits(3);
        case 5: return digits(2) + QLatin1Char(' ') + digits(3) + QLatin1Char(' ') + digits(3);
        default: return digits(4) + QLatin1Char('.') + letters(1) + digits(1);
        }
    }

private:
    QRandomGenerator m_rng;
};
