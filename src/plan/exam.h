// A mock exam while it runs: its drawn questions with the learner's choices,
// review marks and time spent on each, and the countdown. Plain data and
// time keeping; the store (plan/store.h) keeps it durable, the page shows it.
#pragma once

#include "plan/rules.h"

#include <QDateTime>
#include <QString>
#include <QVector>

namespace plan {

struct ExamItem
{
    qint64 questionId = 0;
    int field = Strategy;
    QString chosen;      // "ア" … "エ", empty while unanswered
    bool marked = false; // the 見直し mark
    qint64 spentMs = 0;  // time this question was the one shown
};

struct MockExam
{
    qint64 id = -1;
    QDateTime started;
    qint64 remainingMs = kExamMilliseconds;
    int current = 0; // 0-based position of the question shown
    QVector<ExamItem> items;

    int answeredCount() const;
    int markedCount() const;
    std::array<int, kFieldCount> questionsPerField() const;
};

// The countdown of a running exam. Time between two stamps is charged to
// the question shown and taken off the remaining time; settle() books it
// into the exam so that it can be stored. Time never runs backwards (a clock
// set back charges nothing) nor past zero.
class ExamSession
{
public:
    ExamSession(MockExam exam, const QDateTime &now) : m_exam(std::move(exam)), m_since(now) {}

    const MockExam &exam() const { return m_exam; }
    MockExam &exam() { return m_exam; }

    qint64 remainingMs(const QDateTime &now) const;
    bool timeIsUp(const QDateTime &now) const { return remainingMs(now) <= 0; }
    // Books the time since the last stamp and restarts the count at now.
    void settle(const QDateTime &now);
    // Settles, then shows another question.
    void moveTo(int position, const QDateTime &now);
    // Milliseconds used of the exam's time, as booked.
    qint64 usedMs() const { return kExamMilliseconds - m_exam.remainingMs; }

private:
    qint64 elapsedMs(const QDateTime &now) const;

    MockExam m_exam;
    QDateTime m_since;
};

} // namespace plan
