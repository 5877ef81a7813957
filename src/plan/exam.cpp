/*
 * Running totals and the countdown of a mock exam. Each call to settle() or moveTo() charges the
 * time since the last stamp to the question shown, takes it off the remaining time and restarts
 * the count at that moment.
 */
#include "plan/exam.h"

namespace plan {

int MockExam::answeredCount() const
{
    int count = 0;
    for (const ExamItem &item : items)
        count += item.chosen.isEmpty() ? 0 : 1;
    return count;
}

int MockExam::markedCount() const
{
    int count = 0;
    for (const ExamItem &item : items)
        count += item.marked ? 1 : 0;
    return count;
}

std::array<int, kFieldCount> MockExam::questionsPerField() const
{
    std::array<int, kFieldCount> counts{};
    for (const ExamItem &item : items)
        ++counts[item.field];
    return counts;
}

qint64 ExamSession::elapsedMs(const QDateTime &now) const
{
    // The time since the last stamp is clamped to zero and the booked remaining time. For example,
    // a stamp at 10:00:00 read at 09:59:50 gives -10000 ms and becomes 0; with 5000 ms left, 8000
    // ms passed gives 5000.
    return qBound<qint64>(0, m_since.msecsTo(now), qMax<qint64>(0, m_exam.remainingMs));
}

qint64 ExamSession::remainingMs(const QDateTime &now) const
{
    return qMax<qint64>(0, m_exam.remainingMs - elapsedMs(now));
}

void ExamSession::settle(const QDateTime &now)
{
    const qint64 elapsed = elapsedMs(now);
    m_exam.remainingMs = qMax<qint64>(0, m_exam.remainingMs - elapsed);
    // A current position outside the items charges no question, but the time still comes off the
    // countdown.
    if (m_exam.current >= 0 && m_exam.current < m_exam.items.size())
        m_exam.items[m_exam.current].spentMs += elapsed;
    m_since = now;
}

void ExamSession::moveTo(int position, const QDateTime &now)
{
    settle(now);
    if (position >= 0 && position < m_exam.items.size())
        m_exam.current = position;
}

} // namespace plan
