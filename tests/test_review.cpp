// The daily review queue: each answered question's due day from its own
// history, kept by triggers through inserts, edits and deletes of history
// rows, the exam date's cap, and the panel "今日の復習" that loads the queue.
#include "test_answering_helpers.h"
#include "test_plan_helpers.h"

#include "db/database.h"
#include "db/encoding.h"
#include "plan/review.h"
#include "plan/store.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <map>

namespace {

using Rows = QList<ts::Answer>;

// The due-day tests all use question 1; a nonzero mis makes the row a wrong answer, since the
// schedule reads MIS != 0 as wrong.
ts::Answer answerAt(const char *dateTime, int mis)
{
    ts::Answer answer{1, mis};
    answer.dateTime = QString::fromLatin1(dateTime);
    return answer;
}

// Gives an invalid QDate when the text is not an ISO date.
QDate day(const char *text) { return QDate::fromString(QString::fromLatin1(text), Qt::ISODate); }

// The study file opened as the program opens it.
struct Study
{
    db::Database database;
    // The folder is set before open() so that the database opens the fixture's file rather than
    // another one.
    explicit Study(const ts::Fixture &fixture)
    {
        database.setFolder(fixture.folder());
        database.open();
    }
    // The IDs of the queue in its order.
    QList<qint64> queue(const QDate &today, const QDate &exam = QDate())
    {
        // An invalid exam date means no exam, so no due day is moved.
        const selection::Statement statement = plan::reviewQuestions(today, exam);
        db::Query query(database);
        query.replace(statement.sql, statement.params);
        QList<qint64> ids;
        for (int row = 0; row < query.recordCount(); ++row)
            ids.append(query.value(row, QStringLiteral("ID")).toLongLong());
        return ids;
    }
    // The first day from `from` on at which the question is in the queue.
    QDate firstDueDay(qint64 id, const QDate &from, const QDate &exam = QDate())
    {
        // The scan ends after 400 days, well past the longest interval of 60 days; a question
        // never due in that span, such as an unanswered one, gives an invalid QDate.
        for (QDate today = from; today < from.addDays(400); today = today.addDays(1)) {
            if (queue(today, exam).contains(id))
                return today;
        }
        return QDate();
    }
};

QList<QVariantList> reviewState(const ts::Fixture &fixture)
{
    // Ordered by question ID, so that two tables can be compared row for row.
    return fixture.rows(QStringLiteral("SELECT question_id, streak, last_day, due_day FROM review_state ORDER BY 1"));
}

// The table as a fresh fill from the history gives it.
QList<QVariantList> recomputed(const ts::Fixture &fixture)
{
    // Without this trigger, the next ensureReviewTable fills the table again from the history
    // rows, as it does for an older file in the index test. The result is what a fresh fill gives,
    // to set beside what the triggers kept.
    fixture.exec(QStringLiteral("DROP TRIGGER review_inserted"));
    {
        Study study(fixture);
        // The Study closes with this scope, before the fixture reads the table.
        plan::ensureReviewTable(study.database);
    }
    return reviewState(fixture);
}

// ---- The schedule written plainly, for the comparison with the queue -------

struct HistoryRow
{
    // The rowid: the last tie-break, so that of two rows at one moment the one written later is
    // the later answer.
    qint64 appended = 0;
    qint64 id = 0;
    // Taken from study_date, or from the day of DATE_TIME when study_date is empty.
    QDate day;
    QString moment;
    bool wrong = false;
};

struct Due
{
    qint64 id = 0;
    QDate due;
    int streak = 0;
};

// Every answered question's due day, from the history rows as stored.
QList<Due> plainSchedule(const ts::Fixture &fixture, const QDate &today, const QDate &exam)
{
    // A std::map, so the schedule comes out in question ID order.
    std::map<qint64, QList<HistoryRow>> byQuestion;
    for (const QVariantList &row : fixture.rows(
             QStringLiteral("SELECT rowid, ID, study_date, DATE_TIME, MIS FROM \"qbank:qbrecord\" WHERE ID IS NOT NULL"))) {
        HistoryRow h;
        h.appended = row.at(0).toLongLong();
        h.id = row.at(1).toLongLong();
        // Only the first ten characters are read, so a value with a time still gives its day.
        h.day = QDate::fromString(row.at(2).toString().left(10), Qt::ISODate);
        if (!h.day.isValid())
            h.day = QDate::fromString(row.at(3).toString().left(10), Qt::ISODate);
        h.moment = row.at(3).toString();
        h.wrong = row.at(4).toInt() != 0;
        // A row with no day in either column is left out of the schedule.
        if (h.day.isValid())
            byQuestion[h.id].append(h);
    }
    // Indexed by the streak, with 6 and above all taking 60 days. For example, three right days
    // put the due day 7 days after the last one.
    const int intervals[] = {1, 1, 3, 7, 14, 30, 60};
    QList<Due> schedule;
    for (auto &[id, rows] : byQuestion) {
        // Answers are ordered by their day, then by their moment, then by rowid, and not by the
        // order in which they were written.
        std::sort(rows.begin(), rows.end(), [](const HistoryRow &a, const HistoryRow &b) {
            return std::tie(a.day, a.moment, a.appended) < std::tie(b.day, b.moment, b.appended);
        });
        QSet<QDate> rightDays;
        // The loop walks back from the last answer and stops at the first wrong one. Right answers
        // on one day count as one day, so a last answer that is wrong gives streak 0 and the next
        // day.
        for (int i = rows.size() - 1; i >= 0 && !rows.at(i).wrong; --i)
            rightDays.insert(rows.at(i).day);
        const int streak = int(rightDays.size());
        const QDate last = rows.last().day;
        QDate due = last.addDays(intervals[std::min(streak, 6)]);
        // The exam cap applies only to an exam still ahead. With the exam on 09-20 and four right
        // days ending 09-08, the due day 09-22 becomes 09-19. An answer given on 09-19 itself is
        // not capped, so its due day is 09-26.
        if (exam.isValid() && exam > today && due >= exam && last < exam.addDays(-1))
            due = exam.addDays(-1);
        schedule.append({id, due, streak});
    }
    return schedule;
}

QList<qint64> plainQueue(const QList<Due> &schedule, const QDate &today)
{
    QList<Due> due;
    for (const Due &d : schedule) {
        if (d.due <= today)
            due.append(d);
    }
    std::sort(due.begin(), due.end(), [](const Due &a, const Due &b) {
        return std::tie(a.due, a.streak, a.id) < std::tie(b.due, b.streak, b.id);
    });
    QList<qint64> ids;
    for (const Due &d : due)
        ids.append(d.id);
    return ids;
}

} // namespace

class TestReview : public QObject
{
    Q_OBJECT

private slots:
    void dueDayFromTheQuestionsOwnHistory_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QDate>("exam");
        QTest::addColumn<QDate>("due");
        const QDate none;
        QTest::newRow("one wrong answer: the next day") << Rows{answerAt("2023-09-01 10:00:00", 1)} << none
                                                        << day("2023-09-02");
        // A right answer on each of n days after the last wrong one.
        const char *const days[] = {"2023-09-01", "2023-09-02", "2023-09-03", "2023-09-04",
                                    "2023-09-05", "2023-09-06", "2023-09-07"};
        // Each entry is the last right day plus the interval for n: 09-01+1, 09-02+3, 09-03+7,
        // 09-04+14, 09-05+30, 09-06+60, 09-07+60.
        const char *const expected[] = {"2023-09-02", "2023-09-05", "2023-09-10", "2023-09-18",
                                        "2023-10-05", "2023-11-05", "2023-11-06"};
        for (int n = 1; n <= 7; ++n) {
            // The wrong answer of 08-20 comes first, so the streak counts only the n right days
            // after it.
            Rows rows{answerAt("2023-08-20 10:00:00", 1)};
            for (int i = 0; i < n; ++i)
                rows.append(answerAt(qPrintable(QStringLiteral("%1 10:00:00").arg(QString::fromLatin1(days[i]))), 0));
            QTest::addRow("%d right days after a wrong one", n) << rows << none << day(expected[n - 1]);
        }
        // The last answer, on 09-10, is wrong, so the streak is 0 and the question is due on
        // 09-11.
        QTest::newRow("wrong after a streak of five: the next day")
            << Rows{answerAt("2023-09-01 10:00:00", 0), answerAt("2023-09-02 10:00:00", 0), answerAt("2023-09-03 10:00:00", 0),
                    answerAt("2023-09-04 10:00:00", 0), answerAt("2023-09-05 10:00:00", 0), answerAt("2023-09-10 10:00:00", 1)}
            << none << day("2023-09-11");
        // Walking back stops at the wrong answer of 09-03, leaving a streak of 1 from 09-04.
        QTest::newRow("right again after that wrong: the streak starts at 1")
            << Rows{answerAt("2023-09-01 10:00:00", 0), answerAt("2023-09-02 10:00:00", 0), answerAt("2023-09-03 10:00:00", 1),
                    answerAt("2023-09-04 10:00:00", 0)}
            << none << day("2023-09-05");
        QTest::newRow("three right answers on one day count once")
            << Rows{answerAt("2023-09-01 10:00:00", 0), answerAt("2023-09-01 10:05:00", 0), answerAt("2023-09-01 10:10:00", 0)} << none
            << day("2023-09-02");
        // Within 09-02 the 11:00 right answer sorts last and the 10:00 wrong one stops the streak,
        // so the streak is 1 and the due day is 09-03.
        QTest::newRow("wrong, then right on the same day: right is the last answer")
            << Rows{answerAt("2023-09-01 09:00:00", 0), answerAt("2023-09-02 10:00:00", 1), answerAt("2023-09-02 11:00:00", 0)}
            << none << day("2023-09-03");
        QTest::newRow("right, then wrong on the same day")
            << Rows{answerAt("2023-09-01 09:00:00", 0), answerAt("2023-09-02 10:00:00", 0), answerAt("2023-09-02 11:00:00", 1)}
            << none << day("2023-09-03");
        // The streak is two right days whatever the gap, so the due day is 09-01 + 3.
        QTest::newRow("a long gap keeps the streak")
            << Rows{answerAt("2023-01-10 10:00:00", 0), answerAt("2023-09-01 10:00:00", 0)} << none << day("2023-09-04");
        // Sorted by day, the wrong answer of 09-05 is last even though it was written first.
        QTest::newRow("the last answer by its day, not by when the row was written")
            << Rows{answerAt("2023-09-05 10:00:00", 1), answerAt("2023-09-01 10:00:00", 0), answerAt("2023-09-03 10:00:00", 0)}
            << none << day("2023-09-06");
        QTest::newRow("same moment: the row written later is the later answer")
            << Rows{answerAt("2023-09-05 10:00:00", 0), answerAt("2023-09-05 10:00:00", 1)} << none << day("2023-09-06");
        // Exam on 2023-09-20.
        const QDate exam = day("2023-09-20");
        QTest::newRow("exam ahead: a due day before it stays")
            << Rows{answerAt("2023-09-01 10:00:00", 0), answerAt("2023-09-02 10:00:00", 0)} << exam << day("2023-09-05");
        QTest::newRow("exam ahead: a due day after it moves to the day before")
            << Rows{answerAt("2023-09-05 10:00:00", 0), answerAt("2023-09-06 10:00:00", 0), answerAt("2023-09-07 10:00:00", 0),
                    answerAt("2023-09-08 10:00:00", 0)}
            << exam << day("2023-09-19");
        // Three right days ending 09-13 give 09-20, the exam day itself, which moves back to
        // 09-19.
        QTest::newRow("exam ahead: a due day on the exam day moves to the day before")
            << Rows{answerAt("2023-09-11 10:00:00", 0), answerAt("2023-09-12 10:00:00", 0), answerAt("2023-09-13 10:00:00", 0)} << exam
            << day("2023-09-19");
        QTest::newRow("answered the day before the exam: not due again that day")
            << Rows{answerAt("2023-09-17 10:00:00", 0), answerAt("2023-09-18 10:00:00", 0), answerAt("2023-09-19 10:00:00", 0)} << exam
            << day("2023-09-26");
        // From 09-22 on, the exam is no longer after today, so two right days give 09-22 + 3.
        QTest::newRow("exam day passed: the schedule runs without it")
            << Rows{answerAt("2023-09-21 10:00:00", 0), answerAt("2023-09-22 10:00:00", 0)} << exam << day("2023-09-25");
    }

    void dueDayFromTheQuestionsOwnHistory()
    {
        QFETCH(Rows, rows);
        QFETCH(QDate, exam);
        QFETCH(QDate, due);
        // The latest answer day: firstDueDay searches from here.
        QDate last;
        for (const ts::Answer &a : rows)
            last = std::max(last, QDate::fromString(a.dateTime.left(10), Qt::ISODate));

        // Filled from an existing history, and kept by the triggers as the
        // answers come in: the same day either way.
        ts::Fixture filled({ts::question(1), ts::question(2)}, rows);
        // This fixture gets the table before any answer, so only the triggers fill it. The other
        // fixture has its history first, so its table is filled from that history.
        ts::Fixture kept({ts::question(1), ts::question(2)});
        Study fromHistory(filled);
        plan::ensureReviewTable(fromHistory.database);
        Study byTriggers(kept);
        plan::ensureReviewTable(byTriggers.database);
        kept.addAnswers(rows);

        QCOMPARE(fromHistory.firstDueDay(1, last, exam), due);
        QCOMPARE(byTriggers.firstDueDay(1, last, exam), due);
        // The two routes must agree on every field, not only on the due day.
        QCOMPARE(reviewState(kept), reviewState(filled));
        // Unanswered questions are never due.
        QVERIFY(!fromHistory.queue(last.addDays(400), exam).contains(2));
    }

    void editsAndDeletesOfHistoryRowsRescheduleTheQuestion()
    {
        ts::Fixture fixture({ts::question(1), ts::question(2)});
        Study study(fixture);
        plan::ensureReviewTable(study.database);
        // Right on 09-01 and 09-02, wrong on 09-03: due on 09-04.
        fixture.addAnswers({answerAt("2023-09-01 10:00:00", 0), answerAt("2023-09-02 10:00:00", 0), answerAt("2023-09-03 10:00:00", 1)});
        const QDate from = day("2023-09-03");
        QCOMPARE(study.firstDueDay(1, from), day("2023-09-04"));

        // The wrong answer deleted: two right days, 3 days after the last.
        fixture.exec(QStringLiteral("DELETE FROM \"qbank:qbrecord\" WHERE MIS = 1"));
        QCOMPARE(study.firstDueDay(1, from), day("2023-09-05"));
        // A right answer turned wrong.
        fixture.exec(QStringLiteral("UPDATE \"qbank:qbrecord\" SET MIS = 1 WHERE study_date = '2023-09-01'"));
        // Now wrong on 09-01 and right on 09-02: a streak of 1, so due on 09-03.
        QCOMPARE(study.firstDueDay(1, from), day("2023-09-03"));
        // An answer moved to a later day: it becomes the last answer.
        fixture.exec(QStringLiteral("UPDATE \"qbank:qbrecord\" SET study_date = '2023-09-10',"
                                    " DATE_TIME = '2023-09-10 10:00:00' WHERE MIS = 1"));
        // The last answer is now the wrong one of 09-10, so the question is due on 09-11.
        QCOMPARE(study.firstDueDay(1, from), day("2023-09-11"));
        // An answer moved to the other question: both are rescheduled.
        fixture.exec(QStringLiteral("UPDATE \"qbank:qbrecord\" SET ID = 2 WHERE MIS = 1"));
        // Question 1 keeps only its right answer of 09-02, so it is due on 09-03; question 2 gets
        // the wrong answer of 09-10, so it is due on 09-11.
        QCOMPARE(study.firstDueDay(1, from), day("2023-09-03"));
        QCOMPARE(study.firstDueDay(2, from), day("2023-09-11"));
        QCOMPARE(reviewState(fixture), recomputed(fixture));
        // Every row of a question deleted: it leaves the queue.
        fixture.exec(QStringLiteral("DELETE FROM \"qbank:qbrecord\" WHERE ID = 1"));
        QVERIFY(study.queue(day("2024-01-01")) == QList<qint64>{2});
        // An answer to an ID the bank does not have cannot be loaded: never due.
        fixture.exec(QStringLiteral("INSERT INTO \"qbank:qbrecord\" (ID, MIS, study_date, DATE_TIME)"
                                    " VALUES (9, 1, '2023-09-01', '2023-09-01 10:00:00')"));
        // Question 9 is not in the bank, so its row adds nothing to the queue or, below, to the
        // counts.
        QVERIFY(study.queue(day("2024-01-01")) == QList<qint64>{2});
        QCOMPARE(plan::reviewCounts(study.database, day("2024-01-01"), QDate()).total(), 1);
        QCOMPARE(reviewState(fixture), recomputed(fixture));
    }

    void theQueueMatchesAPlainScheduleOfARandomHistory()
    {
        QList<ts::Question> questions;
        for (int id = 1; id <= 60; ++id)
            questions.append(ts::question(id));
        ts::Fixture fixture(questions);
        // A fixed seed makes the same history on every run.
        QRandomGenerator random(17);
        auto randomAnswers = [&](int count) {
            QList<ts::Answer> answers;
            for (int i = 0; i < count; ++i) {
                // Several answers a day, days out of order now and then.
                ts::Answer a{1 + int(random.bounded(50)), int(random.bounded(3) == 0)};
                const QDate d = QDate(2023, 7, 1).addDays(random.bounded(92));
                // Minutes are only 0 or 30, so rows often share a moment and the rowid tie-break
                // is exercised.
                a.dateTime = QDateTime(d, QTime(8 + random.bounded(12), random.bounded(2) * 30))
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                answers.append(a);
            }
            return answers;
        };
        fixture.exec(QStringLiteral("BEGIN"));
        fixture.addAnswers(randomAnswers(1200));
        fixture.exec(QStringLiteral("COMMIT"));
        // Rows that only the day of DATE_TIME places.
        fixture.exec(QStringLiteral("UPDATE \"qbank:qbrecord\" SET study_date = NULL WHERE rowid % 13 = 0"));
        Study study(fixture);
        plan::ensureReviewTable(study.database);

        auto compare = [&] {
            for (const QDate &today : {QDate(2023, 9, 15), QDate(2023, 10, 1), QDate(2023, 10, 20)}) {
                // For each day: no exam, an exam tomorrow, an exam ten days ahead, and an exam
                // three days past.
                for (const QDate &exam : {QDate(), today.addDays(1), today.addDays(10), today.addDays(-3)}) {
                    const QList<Due> schedule = plainSchedule(fixture, today, exam);
                    const QList<qint64> expected = plainQueue(schedule, today);
                    QCOMPARE(study.queue(today, exam), expected);
                    const plan::ReviewCounts counts = plan::reviewCounts(study.database, today, exam);
                    qint64 dueToday = 0;
                    // Only due days equal to today count as due today. The total equals the queue
                    // length, so the remainder are the overdue ones.
                    for (const Due &d : schedule)
                        dueToday += d.due == today;
                    QCOMPARE(counts.dueToday, dueToday);
                    QCOMPARE(counts.total(), qint64(expected.size()));
                }
            }
        };
        compare();
        // Guards against a comparison that passes only because every queue is empty.
        QVERIFY(!study.queue(QDate(2023, 10, 1)).isEmpty());

        // New answers, then edits and deletes made outside the program.
        fixture.exec(QStringLiteral("BEGIN"));
        fixture.addAnswers(randomAnswers(300));
        fixture.exec(QStringLiteral("COMMIT"));
        // MIS flips every seventh row between right and wrong.
        fixture.exec(QStringLiteral("UPDATE \"qbank:qbrecord\" SET MIS = 1 - MIS WHERE rowid % 7 = 0"));
        // IDs 51 to 55 had no answers before, so these edits bring new questions into the
        // schedule.
        fixture.exec(QStringLiteral("UPDATE \"qbank:qbrecord\" SET ID = 51 + rowid % 5 WHERE rowid % 17 = 0"));
        // Rows whose study_date was set to NULL stay NULL here, so their day still comes from
        // DATE_TIME.
        fixture.exec(QStringLiteral("UPDATE \"qbank:qbrecord\" SET study_date = date(study_date, '+3 days'),"
                                    " DATE_TIME = datetime(DATE_TIME, '+3 days') WHERE rowid % 11 = 0"));
        // Removes every answer to question 3, along with every fifth row.
        fixture.exec(QStringLiteral("DELETE FROM \"qbank:qbrecord\" WHERE rowid % 5 = 0 OR ID = 3"));
        compare();
        QCOMPARE(reviewState(fixture), recomputed(fixture));
    }

    void theFirstUseAddsAnIndexOnTheHistorysIdOnlyWhereNoneLeadsWithIt()
    {
        ts::Fixture fixture({ts::question(1)}, {answerAt("2023-09-01 10:00:00", 1)});
        const QString indexes = QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index'"
                                               " AND tbl_name = 'qbank:qbrecord'");
        const int before = fixture.scalar(indexes).toInt();
        {
            Study study(fixture);
            plan::ensureReviewTable(study.database);
        }
        // The fixture's file already has an index on the history, so none is added.
        QCOMPARE(fixture.scalar(indexes).toInt(), before);
        // A file of an older builder without that index.
        fixture.exec(QStringLiteral("DROP TRIGGER review_inserted"));
        fixture.exec(QStringLiteral("DROP INDEX qbrecord_question"));
        {
            Study study(fixture);
            plan::ensureReviewTable(study.database);
        }
        // The count is back to what it was, with review_history_id taking the place of the dropped
        // index.
        QCOMPARE(fixture.scalar(indexes).toInt(), before);
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'review_history_id'"))
                     .toInt(),
                 1);
        // With the trigger dropped, the table was filled again from the one history row.
        QCOMPARE(reviewState(fixture).size(), 1);
    }

    void thePanelCountsTheQueueAndLoadsItMostOverdueFirst()
    {
        // Today is 2023-10-01.
        ts::Fixture fixture(at::questions(6),
                            {{1, 1, QStringLiteral("2023-09-29 10:00:00")},   // due 09-30: overdue
                             {2, 0, QStringLiteral("2023-09-30 10:00:00")},   // due today
                             {3, 0, QStringLiteral("2023-09-29 10:00:00")},   // two right days:
                             {3, 0, QStringLiteral("2023-09-30 10:00:00")},   //   due 10-03
                             {5, 0, QStringLiteral("2023-09-20 10:00:00")},   // due 09-21: most overdue
                             {6, 1, QStringLiteral("2023-10-01 08:00:00")}}); // due tomorrow
        ts::Window window(fixture, ts::Pages::All);
        plan::Widgets &page = *window->planPage;
        // Question 2 is due today; questions 5 and 1 are overdue; questions 3 and 6 are not yet
        // due.
        QCOMPARE(page.edtReviewToday->text(), QStringLiteral("1"));
        QCOMPARE(page.edtReviewOverdue->text(), QStringLiteral("2"));
        QCOMPARE(page.edtReviewTotal->text(), QStringLiteral("3"));
        QVERIFY(page.btnReviewStart->isEnabled());

        window.showPage(window->TabSheet11);
        page.btnReviewStart->click();
        QCOMPARE(window->PageControl1->currentWidget(), window->TabSheet2);
        QCOMPARE(window->edtRC->text(), QStringLiteral("3"));
        QCOMPARE(window->edtSall->text(), QStringLiteral("3"));
        // Loaded by due day: 5 (09-21), then 1 (09-30), then 2 (10-01).
        QCOMPARE(window->dbeID->text(), QStringLiteral("5"));
        QVERIFY(at::looksUnanswered(window));
        window->Button2Click();
        QCOMPARE(window->dbeID->text(), QStringLiteral("1"));
        window->Button2Click();
        QCOMPARE(window->dbeID->text(), QStringLiteral("2"));

        // An answer takes its question out of today's queue at once.
        at::answer(window, QStringLiteral("イ"));
        // A wrong answer today makes question 2 due tomorrow.
        QCOMPARE(page.edtReviewToday->text(), QStringLiteral("0"));
        QCOMPARE(page.edtReviewTotal->text(), QStringLiteral("2"));

        // The exam tomorrow brings what would be due after it forward to today.
        page.dteExamDate->setDate(QDate(2023, 10, 2));
        // Question 3's due day of 10-03 falls on or after the exam, and its last answer of 09-30
        // is before 10-01, so it moves to today. Questions 2 and 6 were last answered on 10-01, so
        // they are not capped.
        window->btnExamDateSetClick();
        QCOMPARE(page.edtReviewToday->text(), QStringLiteral("1"));
        QCOMPARE(page.edtReviewTotal->text(), QStringLiteral("3"));
        QVERIFY(window.dialogs.errors.isEmpty());
    }

    void anEmptyQueueSaysSoAndKeepsTheCurrentSet()
    {
        // A right answer today is due tomorrow at the earliest, so today's queue is empty.
        ts::Fixture fixture(at::questions(3), {{1, 0, QStringLiteral("2023-10-01 08:00:00")}});
        ts::Window window(fixture, ts::Pages::All);
        plan::Widgets &page = *window->planPage;
        QCOMPARE(page.edtReviewTotal->text(), QStringLiteral("0"));
        QVERIFY(!page.btnReviewStart->isEnabled());
        QCOMPARE(page.lblReviewStatus->text(), QStringLiteral("今日復習する問題はありません。"));
        const QString shownCount = window->edtRC->text();
        // The handler is called directly because the button is disabled; it only reports, and
        // leaves the three-question set and the page as they were.
        window->btnReviewStartClick();
        QCOMPARE(window.dialogs.messages, QStringList{QStringLiteral("今日復習する問題はありません")});
        QCOMPARE(window->qryQuestSelect->recordCount(), 3);
        QCOMPARE(window->edtRC->text(), shownCount);
        QCOMPARE(window->PageControl1->currentWidget(), window->TabSheet1);

        // The next day the answer is due: showing the page counts anew.
        window.clock.current = window.clock.current.addDays(1);
        window.showPage(window->TabSheet11);
        // Showing the page recounts against the clock's new day.
        QCOMPARE(page.edtReviewToday->text(), QStringLiteral("1"));
        QVERIFY(page.btnReviewStart->isEnabled());
    }

    void aMockExamsStoredAnswersUpdateTheCount()
    {
        QList<ts::Answer> yesterday;
        for (int id = 1; id <= 5; ++id)
            yesterday.append({id, 1, QStringLiteral("2023-09-30 10:00:00")});
        ts::Fixture fixture(pt::bank(35, 20, 45), yesterday);
        ts::Window window(fixture, ts::Pages::All);
        plan::Widgets &page = *window->planPage;
        // Five wrong answers yesterday: all five are due today.
        QCOMPARE(page.edtReviewTotal->text(), QStringLiteral("5"));
        window->btnMockStartClick();
        for (int position = 0; position < 100; ++position) {
            window->grdMockNumbersClick(position);
            pt::choose(window, true);
        }
        window->btnMockFinishClick();
        QVERIFY(window.dialogs.errors.isEmpty());
        // Any answer stored today, right or wrong, puts the due day at tomorrow or later, so
        // nothing is left in today's queue.
        QCOMPARE(page.edtReviewTotal->text(), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestReview)
#include "test_review.moc"
