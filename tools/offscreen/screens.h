// Screens for Qt's offscreen platform, which draws without a display and has
// one screen of 800 x 600 of its own. A tool or test that shows the window
// offscreen gives it the screens it means instead: the window fits itself to
// the screen it opens on.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QRect>
#include <QString>

namespace offscreen {

// The desktop the window is made for, where it opens at its full size.
inline const QRect kDesktop(0, 0, 1280, 1024);

// Sets QT_QPA_PLATFORM to the offscreen platform with these screens, the
// first the primary, unless another platform is set. Call it before the
// application object is made; the description is written into folder, which
// must stay until then (and as long as child processes start that inherit the
// setting). Returns false if the description could not be written.
inline bool useScreens(const QList<QRect> &screens, const QString &folder)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return true;
    QByteArray json = "{\"screens\": [";
    for (int index = 0; index < screens.size(); ++index) {
        const QRect &screen = screens.at(index);
        json += QStringLiteral("%1{\"name\": \"screen%2\", \"x\": %3, \"y\": %4, \"width\": %5, \"height\": %6,"
                               " \"logicalDpi\": 96, \"logicalBaseDpi\": 96}")
                    .arg(index ? QStringLiteral(", ") : QString())
                    .arg(index + 1)
                    .arg(screen.x())
                    .arg(screen.y())
                    .arg(screen.width())
                    .arg(screen.height())
                    .toUtf8();
    }
    json += "]}";
    const QString path = QDir(folder).filePath(QStringLiteral("offscreen-screens.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size())
        return false;
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QDir::toNativeSeparators(path).toLocal8Bit());
    return true;
}

} // namespace offscreen
