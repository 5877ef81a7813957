// Fitting the main window to the screen: on a screen with less room than the
// window's full size the window opens as large as the room allows and its
// pages scroll (PageControl); on a screen large enough it keeps its full size.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace windowfit {

struct Fit
{
    QSize client;               // the window without its frame
    bool horizontalBar = false; // the pages scroll sideways
    bool verticalBar = false;   // the pages scroll up and down
};

// The largest client size, up to full, whose window with its frame lies within
// the screen's available area. Sizes are in device-independent pixels, dpr is
// the device pixels per such pixel, scrollBar the width of a scroll bar. Where
// the pages need one scroll bar and there is room, the window grows by the
// bar's width, so that the bar takes nothing off the page and the other bar
// is not needed.
Fit fitWindow(const QSize &available, const QMargins &frame, qreal dpr, int scrollBar, const QSize &full);

// The top left corner for a window frame so that it lies within available:
// where it is if it does; otherwise moved in the least, to the left or top
// edge where it is wider or taller than available.
QPoint placeFrame(const QRect &available, const QRect &frame);

// Fits window (full: its client size on a large screen) to its screen now,
// centred, and again when its frame becomes known, when it moves to another
// screen and when the screen's available area changes. A size the learner
// has given the window is kept as far as the screen allows.
void fitToScreen(QWidget *window, const QSize &full);

} // namespace windowfit
