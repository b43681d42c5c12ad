/*
 * Shared by the whole-program benchmarks: how many runs to time, and how to sum them up as
 * minimum, median and maximum printed through `qInfo`.
 */
#pragma once

#include <QVector>
#include <QtGlobal>

#include <algorithm>

// Whole-program timings: runs of the built program, summed up as their median and spread.
constexpr int timedRuns = 9;

struct RunFigures
{
    double minimum;
    double median;
    double maximum;
};

// The list is taken by value, so sorting leaves the caller's list untouched. An odd count takes
// the middle value (index 4 of 9); an even count averages the two middle values: {1, 2, 3, 4}
// gives 2.5. The list must not be empty.
inline RunFigures summarise(QVector<double> milliseconds)
{
    std::sort(milliseconds.begin(), milliseconds.end());
    const int n = milliseconds.size();
    const double median = n % 2 ? milliseconds[n / 2] : (milliseconds[n / 2 - 1] + milliseconds[n / 2]) / 2;
    return {milliseconds.constFirst(), median, milliseconds.constLast()};
}

inline void report(const char *what, const QVector<double> &milliseconds)
{
    const RunFigures figures = summarise(milliseconds);
    qInfo("%s: median %.1f ms (min %.1f, max %.1f) over %d runs", what, figures.median, figures.minimum,
        figures.maximum, int(milliseconds.size()));
}
