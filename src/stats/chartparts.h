// Pieces the three statistics charts share: fonts, a chart with a fixed
// plot area, text laid over a chart, axes, and the date labels under a plot.
#pragma once

#include "stats/chartoverlay.h"

#include <QColor>
#include <QFont>
#include <QPair>
#include <QRectF>
#include <QStringList>
#include <memory>

class QChart;
class QValueAxis;
class QXYSeries;

namespace stats {

inline const QColor kChartBlue(0, 0, 255);
inline const QColor kChartOrange(255, 128, 0);
inline const QColor kChartTeal(0, 128, 128);
inline const QColor kChartGrey(128, 128, 128);

// The window's face at a size in pixels.
QFont chartFont(int pixels, bool bold = false);
// A flat chart without legend whose plot area stands where given, so that
// the labels laid over it have their places.
QChart *plainChart(const QRectF &plot);
// A text laid over a chart, its top left corner at (x, y).
void addText(QChart *chart, const QString &text, int x, int y, const QFont &font, const QColor &color = Qt::black);
// The chart's title at the top, centred between left and right, and narrowed
// where it would reach the labels beside it.
void addTitle(QChart *chart, double left, double right, const QString &text, const QFont &font);
// A value axis in a fixed range with a label every step from anchor.
QValueAxis *valueAxis(const QString &name, QPair<double, double> range, double anchor, double step,
                      const QFont &labels);
// Gives axes that share their series (and so their range) a new range and
// label step. No axis holds the new range with the old step on the way: a
// small step over a vast range would build a label for every step.
void setTickedRange(const QList<QValueAxis *> &axes, QPair<double, double> range, double step);
// A date axis that shows nothing of its own: dateLabels() draws the dates.
QValueAxis *dayAxis(const QString &name);
// Each point's date under the plot area, turned to read upwards; of labels
// closer than spacing × the label's height only the first is drawn.
ChartOverlay::Painter dateLabels(QXYSeries *series, std::shared_ptr<QStringList> labels, QValueAxis *x,
                                 double spacing);
// The full date range of points sorted by day, with half a day of room at
// each end.
QPair<double, double> dayRange(const QList<QPointF> &points);
// How the two dated charts are zoomed and slid, as their titles tell.
extern const QString kGestureHelp;

} // namespace stats
