// Rate bands: the three colours every rate display of the window is painted
// in, the menu table's own rounding of a rate, and the three-swatch legend.
#pragma once

#include <QColor>
#include <QPoint>
#include <QtGlobal>
#include <array>

class QLineEdit;
class QWidget;

namespace stats {

enum class Band { Low, Middle, Pass };

// 0 to 59 low, 60 to 69 middle, 70 and above pass.
Band bandOf(qint64 rate);
QColor bandFill(Band band);
inline QColor bandFill(qint64 rate) { return bandFill(bandOf(rate)); }

// The menu table's rate of a row with at least one answered question:
// correct × 100 / answered to the nearest whole number, an exact half going
// to the even neighbour (12.5 gives 12, 37.5 gives 38). Computed on whole
// numbers, so no floating-point error can move a value across a half.
qint64 menuRate(qint64 correct, qint64 answered);

// Gives a field its fill in every colour group, so a field in a disabled
// panel shows the colour as well.
void setFill(QWidget *field, const QColor &fill);

// Where one band legend's three swatches and their labels stand.
struct LegendPlaces
{
    std::array<const char *, 3> names; // object names of the swatches
    std::array<QPoint, 3> swatches;
    std::array<QPoint, 3> labels;
};

// Three empty colour boxes 29 × 32, each followed by its label: "～59",
// "60～69", "70～合格圏". Returns the swatches, low band first.
std::array<QLineEdit *, 3> addBandLegend(QWidget *parent, const LegendPlaces &places);

} // namespace stats
