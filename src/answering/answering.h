// The answer page's plain rules and the small steps its handlers share:
// judging a chosen letter, the question timer's display and colour, and the
// text colours that hide or show the parts of the answer panel.
#pragma once

#include <QColor>
#include <QString>

class QWidget;
class TForm1;

namespace answering {

// ---- Judging -------------------------------------------------------------

struct Judgement
{
    QString mark; // "○" or "×"
    int mis = 0;  // 0 for a right answer, 1 for a wrong one
};

// A right answer only when the chosen letter equals the correct text exactly,
// character for character.
Judgement judge(const QString &chosen, const QString &correct);

// ---- Question timer ------------------------------------------------------

inline constexpr int kTickMilliseconds = 100;
inline const QColor kTimerGreen = QColor(0, 128, 0);
inline const QColor kTimerOrange = QColor(247, 80, 0);

// "hh:nn:ss" of an elapsed time in hours of the day (a day or more starts
// again from 00); parts of a second are dropped, a negative time reads 0.
QString timerText(qint64 elapsedMilliseconds);
// The display turns orange when its minutes field is at least 1 and its
// seconds field at least 30 at the same tick.
bool turnsOrange(const QString &timerDisplay);

// Restart: green display, period 100 ms, start stamp now, running.
void restartQuestionTimer(TForm1 &form);
// Stop: period 0, so the timer no longer fires; the display keeps its text.
void stopQuestionTimer(TForm1 &form);

// ---- Colours of the answer panel -----------------------------------------

inline const QColor kNavy = QColor(0, 0, 128);
inline const QColor kRightBlue = QColor(0, 0, 255);
inline const QColor kWrongRed = QColor(255, 0, 0);

// The background colour of an edit (the window colour): text painted in it
// is there but cannot be seen.
QColor windowColor(const QWidget *widget);
// The system's text colour on that background.
QColor windowTextColor(const QWidget *widget);

} // namespace answering
