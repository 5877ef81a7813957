// Turns a figure file of the bank into the PNG bytes stored in the database.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace bankbuild {

struct RenderedFigure
{
    QByteArray png;
    QSize size;
    QString error; // empty when the figure is usable
    bool ok() const { return error.isEmpty(); }
};

// Largest figure accepted, in pixels: the answer page shows a figure at its
// own size wherever it fits (see the README on how it shows larger ones).
inline constexpr int kMaxFigureWidth = 600;
inline constexpr int kMaxFigureHeight = 300;

// SVG files are rendered at their own size onto white; PNG files are checked
// and kept byte for byte. Safe to call from several threads at once.
RenderedFigure renderFigure(const QString &filePath);

} // namespace bankbuild
