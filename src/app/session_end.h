// Ends that do not come through the window's close button: a logout or a
// shutdown (SIGTERM), a closed terminal (SIGHUP), Ctrl+C (SIGINT), and a lost
// connection to the display. Each ends the run as a normal close does, so its
// usage-log row is completed.
#pragma once

class TForm1;

namespace sessionend {

// Makes SIGTERM, SIGHUP and SIGINT end the event loop, after which the
// window is destroyed and its shutdown runs as after a close. The signal
// handler only writes a byte into a pipe; the event loop reads it. A second
// signal of the same kind ends the program at once. Call once, after the
// application object is made.
void closeOnTerminationSignals();

// The window whose run is completed when the process ends through exit()
// while the window still exists: Qt's display plugin ends the program that
// way when the connection to the display breaks. The first call registers
// the handler that runs at exit; call it after the database is open, so that
// the handler runs before the database layer's own objects are torn down.
void completeRunAtExit(TForm1 *form);
// Called by a window whose shutdown has run: nothing is left to complete.
void forgetAtExit(TForm1 *form);

} // namespace sessionend
