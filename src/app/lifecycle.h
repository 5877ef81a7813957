// Computations of the program's start-up and shutdown.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

class QGuiApplication;

namespace lifecycle {

// The date of the exam the remaining days count down to.
inline const QDate kExamDate{2023, 10, 15};

// Whole days from today to the exam date: 0 on the exam day, negative after.
qint64 remainingDays(const QDate &today, const QDate &examDate = kExamDate);

// Today's date as the menu shows it: 2023年10月5日(木曜日), with the long
// Japanese weekday name whatever the system's locale.
QString dateCaption(const QDate &today);

// Length of a run in whole seconds, read as a time of day: milliseconds and
// whole days dropped. A negative length (the clock set back) counts as 0.
int studySeconds(const QDateTime &start, const QDateTime &end);

// Ends the application's event loop for good once its last window has been
// closed. Qt's own quit on the last window is a posted event that any event
// loop entered afterwards (a message box, a blocking call of the
// accessibility bridge) or any window shown afterwards silently drops, which
// left the program running with no window to close.
QMetaObject::Connection endWhenTheLastWindowCloses(QGuiApplication &application);

} // namespace lifecycle
