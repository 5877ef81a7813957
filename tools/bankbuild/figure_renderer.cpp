/*
 * Loads one figure file and returns either the PNG bytes to store or a Japanese error message for
 * the report. A file with a .svg suffix, matched without regard to case, is drawn at its default
 * size onto white and encoded as PNG. Any other file must decode as PNG and is kept byte for byte.
 * Both paths apply the same limit through sizeError.
 */
#include "bankbuild/figure_renderer.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

namespace bankbuild {

namespace {

// Only the error is set, so ok() is false and png stays empty.
RenderedFigure failure(const QString &message)
{
    RenderedFigure figure;
    figure.error = message;
    return figure;
}

// An empty result means the size is accepted. An empty size is checked first, so a 0 × 0 SVG gets
// the width and height advice rather than the limit message. For example, 601 × 200 fails on width
// and 600 × 300 passes.
QString sizeError(const QSize &size)
{
    if (size.isEmpty())
        return QStringLiteral("SVG に大きさがありません。svg 要素に width と height（または viewBox）を書いてください");
    if (size.width() > kMaxFigureWidth || size.height() > kMaxFigureHeight) {
        return QStringLiteral("図が %1 × %2 px で、大きすぎます。幅 %3 px、高さ %4 px 以内で描いてください")
            .arg(size.width()).arg(size.height()).arg(kMaxFigureWidth).arg(kMaxFigureHeight);
    }
    return QString();
}

RenderedFigure renderSvg(const QByteArray &bytes)
{
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid())
        return failure(QStringLiteral("SVG の図として読めません。SVG を書き出し直してください"));
    const QSize size = renderer.defaultSize();
    const QString error = sizeError(size);
    if (!error.isEmpty())
        return failure(error);

    // One image pixel per SVG unit, without an alpha channel: the answer page
    // shows the figure on white, and the PNG stays small.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    renderer.render(&painter);
    painter.end();

    RenderedFigure figure;
    QBuffer buffer(&figure.png);
    // The buffer writes straight into figure.png, so a successful write leaves the encoded bytes
    // in the returned figure.
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return failure(QStringLiteral("変換した図を PNG にできません: %1").arg(writer.errorString()));
    figure.size = size;
    return figure;
}

RenderedFigure checkPng(const QByteArray &bytes)
{
    QImage image;
    if (!image.loadFromData(bytes, "PNG"))
        return failure(QStringLiteral("PNG の図として読めません。PNG を書き出し直してください"));
    const QString error = sizeError(image.size());
    if (!error.isEmpty())
        return failure(error);
    RenderedFigure figure;
    figure.png = bytes;
    // The size is taken from the decoded image and checked against the same limits as an SVG.
    figure.size = image.size();
    return figure;
}

} // namespace

RenderedFigure renderFigure(const QString &filePath)
{
    const QFileInfo info(filePath);
    if (!info.exists())
        return failure(QStringLiteral("図のファイル %1 がありません").arg(filePath));
    if (!info.isFile())
        return failure(QStringLiteral("%1 はファイルではありません").arg(filePath));
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("%1 を読めません: %2").arg(filePath, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(QStringLiteral("%1 を読めません: %2").arg(filePath, file.errorString()));

    // Any other suffix, or none, goes to the PNG check.
    if (info.suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0)
        return renderSvg(bytes);
    return checkPng(bytes);
}

} // namespace bankbuild
