// A small timing harness: medians of repeated runs, and the process's peak
// resident memory.
#pragma once

#include <QString>
#include <QVector>
#include <functional>

namespace bench {

struct Timing
{
    double median = 0; // milliseconds
    double p90 = 0;
    int runs = 0;
};

// Times body() runs times after one warm-up run; prepare() runs untimed
// before each run.
Timing measure(int runs, const std::function<void()> &body, const std::function<void()> &prepare = {});

// Peak resident memory of this process in megabytes (VmHWM).
double peakResidentMegabytes();

// Prints one result line; ratio and target are left out when not positive.
void report(const QString &name, const Timing &timing, double reference = 0, const QString &target = QString());

} // namespace bench
