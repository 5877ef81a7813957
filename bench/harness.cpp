/*
 * Times callables and prints the results. measure runs prepare and then body once, untimed, as a
 * warm-up, then runs them runs times with only body under the clock, and sorts the samples for the
 * median and the 90th percentile. report prints one Timing as a line. peakResidentMegabytes reads
 * the kernel's high-water mark of resident memory.
 */
#include "harness.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>

namespace bench {

Timing measure(int runs, const std::function<void()> &body, const std::function<void()> &prepare)
{
    if (prepare)
        prepare();
    body();
    QVector<double> samples;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        body();
        samples.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(samples.begin(), samples.end());
    Timing timing;
    timing.runs = runs;
    // With 41 runs the median is sample 20 and p90 is sample min(40, 369 / 10 = 36) = 36; with 3
    // runs, p90 is the slowest sample.
    timing.median = samples.at(samples.size() / 2);
    timing.p90 = samples.at(std::min<int>(samples.size() - 1, samples.size() * 9 / 10));
    return timing;
}

double peakResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line such as "VmHWM:  153600 kB" gives 153600 / 1024 = 150 MB; the result is 0 when
        // the file or the line is missing.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

void report(const QString &name, const Timing &timing, double reference, const QString &target)
{
    QString line = QStringLiteral("%1  median %2 ms  p90 %3 ms  (%4 runs)")
                       .arg(name, -34)
                       .arg(timing.median, 8, 'f', 2)
                       .arg(timing.p90, 8, 'f', 2)
                       .arg(timing.runs);
    if (reference > 0)
        line += QStringLiteral("  ratio %1 to reference %2 ms").arg(timing.median / reference, 0, 'f', 2).arg(reference, 0, 'f', 2);
    if (!target.isEmpty())
        line += QStringLiteral("  [target %1]").arg(target);
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace bench
