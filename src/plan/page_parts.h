// Small pieces the study plan page's three views share, and the steps the
// page's handlers run besides the handlers themselves.
#pragma once

#include "plan/exam.h"
#include "plan/rules.h"

#include <QColor>
#include <QFont>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TForm1;

namespace plan {

// A new view of the page's stack, named.
QWidget *addView(TForm1 &form, const char *name);
// A label in the window's font at a size, bold or not, sized to its text.
QLabel *label(QWidget *parent, const QString &text, int x, int y, int pixels = 20, bool bold = false);
// A label wrapped into a box of this width and height.
QLabel *note(QWidget *parent, const QString &text, const QRect &box, int pixels = 16);
// A read-only field, its text centred.
QLineEdit *field(QWidget *parent, const char *name, const QRect &box);
QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QRect &box);
// A framed box with a bold title at its top left; returns the frame.
QFrame *titledBox(QWidget *parent, const QString &title, const QRect &box);

// The three views of the page, built into planPage->stack.
void buildPlanView(TForm1 &form);
void buildExamView(TForm1 &form);
void buildResultView(TForm1 &form);
// The plan view's list and chart of finished exams.
void buildPastResultsBox(TForm1 &form);

// The review panel "今日の復習" in the plan view's free area.
void buildReviewPanel(TForm1 &form);

// Questions of each field in the bank, from the menu table's counts.
std::array<qint64, kFieldCount> bankSizes(const TForm1 &form);

// "中断した模擬試験があります（… 開始、残り時間 …、解答 …／…問）。"
QString unfinishedText(const MockExam &exam);

// Shows the running exam's question, its choice and mark, the numbers and
// the time left.
void showExamQuestion(TForm1 &form);
// Reloads the list and chart of finished exams and the unfinished notice.
void showPastResults(TForm1 &form);
// Shows the result view of a finished exam.
void showResult(TForm1 &form, qint64 examId);
// Shows the plan view with nothing left of an exam shown before: the exam
// and result views are emptied (their figures came from the file open then).
void clearShownExams(TForm1 &form);
// Scores and stores the running exam and shows its result. On a failure the
// exam keeps running (or stays resumable) and nothing of it is stored.
void finishRunningExam(TForm1 &form, bool timedOut);

} // namespace plan
