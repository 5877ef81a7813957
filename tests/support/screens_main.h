// A test program's main for tests that show the window on screens of their
// own choosing, in place of QTEST_MAIN: the window fits itself to the screen
// it opens on, and the offscreen platform's own screen is a small one.
#pragma once

#include "offscreen/screens.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace ts {

// Runs the tests of Test offscreen on these screens, the first the primary.
template <class Test>
int runOnScreens(const QList<QRect> &screens, int argc, char *argv[])
{
    QTemporaryDir platformFolder;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!offscreen::useScreens(screens, platformFolder.path()))
        return 1;
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace ts
