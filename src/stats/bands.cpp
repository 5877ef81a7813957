/*
 * Sorts a whole-number rate into three bands with fixed fills, rounds the menu table's rate in
 * integer arithmetic, and builds the legend fields. bandFill(qint64) in the header runs a rate
 * through bandOf and then bandFill, and addBandLegend colours its swatches through setFill.
 */
#include "stats/bands.h"

#include "app/controls.h"

#include <QLabel>
#include <QLineEdit>

namespace stats {

Band bandOf(qint64 rate)
{
    // The checks run from the top, so 70 is Pass and 69 is Middle; anything under 60, negatives
    // included, is Low.
    if (rate >= 70)
        return Band::Pass;
    if (rate >= 60)
        return Band::Middle;
    return Band::Low;
}

QColor bandFill(Band band)
{
    switch (band) {
    case Band::Low:
        return QColor(255, 155, 255);
    case Band::Middle:
        return QColor(255, 255, 128);
    case Band::Pass:
        break;
    }
    return QColor(132, 198, 251);
}

qint64 menuRate(qint64 correct, qint64 answered)
{
    Q_ASSERT(answered > 0);
    const qint64 scaled = correct * 100;
    qint64 quotient = scaled / answered;
    const qint64 twiceRest = 2 * (scaled % answered);
    // This rounds on the remainder. For 2 correct of 3, 200 / 3 gives 66 with rest 2, and since 4
    // > 3 the result becomes 67. A remainder of exactly half goes up only from an odd quotient.
    if (twiceRest > answered || (twiceRest == answered && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

void setFill(QWidget *field, const QColor &fill)
{
    QPalette palette = field->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, fill);
    field->setPalette(palette);
}

std::array<QLineEdit *, 3> addBandLegend(QWidget *parent, const LegendPlaces &places)
{
    // The pass swatch is a shade lighter than the pass band itself.
    const QColor fills[3] = {QColor(255, 155, 255), QColor(255, 255, 128), QColor(134, 197, 249)};
    const char *const texts[3] = {"～59", "60～69", "70～合格圏"};
    std::array<QLineEdit *, 3> swatches{};
    for (int i = 0; i < 3; ++i) {
        auto *swatch = new QLineEdit(parent);
        swatch->setObjectName(QString::fromLatin1(places.names[i]));
        swatch->setReadOnly(true);
        swatch->setFocusPolicy(Qt::NoFocus);
        swatch->setGeometry(places.swatches[i].x(), places.swatches[i].y(), 29, 32);
        setFill(swatch, fills[i]);
        swatches[i] = swatch;
        makeLabel(parent, QString::fromUtf8(texts[i]), places.labels[i].x(), places.labels[i].y());
    }
    setTextColor(swatches[0], QColor(255, 128, 255));
    return swatches;
}

} // namespace stats
