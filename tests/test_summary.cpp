// The history's running totals give exactly what grouping the whole history
// gives, after inserts, updates and deletes in any order.
#include "support/testsupport.h"

#include "db/database.h"
#include "db/query.h"
#include "db/schema.h"
#include "selection/statements.h"
#include "stats/statements.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Each pair: a plain statement over the whole history, and the program's own
// statement that reads the running totals. Each plain statement gives the
// program's columns in the program's order, so rows compare 1:1.
struct Pair
{
    // This is SQL run directly by the fixture over the raw history table. It is the reference
    // result.
    const char *plain;
    selection::Statement program;
};

// A fresh list is built on each call, so every comparison pass uses the same statements.
QList<Pair> pairs()
{
    const auto statistics = [](const char *sql) { return selection::Statement{QString::fromUtf8(sql), {}}; };
    // total() always returns a float, so the division is not integer division. For example, 3
    // answers with 1 wrong give (1-1/3.0)*100=66.67: this first pair truncates it to 66, while the
    // rounded pairs below give 67.
    return {
        {"SELECT id,exam_name,number,category,keyword,count(id),count(id)-sum(mis),sum(mis),"
         "CAST((1-total(mis)/count(id))*100 AS INTEGER) AS corate FROM \"qbank:qbrecord\""
         " GROUP BY id,exam_name,number,category,keyword ORDER BY corate,7,category,keyword,id",
         statistics(stats::sql::kQuestionRates)},
        {"SELECT category_number,category_main,category,count(id),count(id)-sum(mis),sum(mis),"
         "CAST(round((1-total(mis)/count(id))*100) AS INTEGER) FROM \"qbank:qbrecord\""
         " GROUP BY 1,2,3 ORDER BY 1",
         statistics(stats::sql::kCategoryRates)},
        {"SELECT exam_name,count(id),count(id)-sum(mis),sum(mis),CAST(round((1-total(mis)/count(id))*100) AS INTEGER)"
         " FROM \"qbank:qbrecord\" GROUP BY 1 ORDER BY 1",
         statistics(stats::sql::kExamRates)},
        {"SELECT study_date,count(id),count(id)-sum(mis),sum(mis),"
         "CAST(round(((count(id)-total(mis))/count(id))*100) AS INTEGER),70"
         " FROM \"qbank:qbrecord\" GROUP BY 1 ORDER BY 1",
         statistics(stats::sql::kDayRates)},
        // The history-based selections: the questions with a group in a band.
        {"SELECT * FROM qbank WHERE id IN (SELECT id FROM \"qbank:qbrecord\""
         " GROUP BY id,exam_name,number,category,keyword"
         " HAVING (1-total(mis)/count(id))*100>=60 AND (1-total(mis)/count(id))*100<80)"
         " ORDER BY category_number,exam_name DESC,number",
         selection::rateBandStatement(4)},
        {"SELECT * FROM qbank WHERE id IN (SELECT id FROM \"qbank:qbrecord\""
         " GROUP BY id,exam_name,number,category,keyword HAVING total(mis)=1)"
         " ORDER BY category_number,exam_name DESC,number",
         selection::answerCountStatement(false, 0)},
    };
}

} // namespace

class TestSummary : public QObject
{
    Q_OBJECT

private:
    // everyPairHasRows: no pair passes by giving nothing on both sides.
    static void compareAll(const ts::Fixture &fixture, bool everyPairHasRows = false)
    {
        // A new connection is opened for each comparison, so it reads the database as the fixture
        // last left it.
        db::Database database;
        database.setFolder(fixture.folder());
        database.open();
        db::Query query(database);
        for (const Pair &pair : pairs()) {
            const QList<QVariantList> expected = fixture.rows(QString::fromUtf8(pair.plain));
            query.replace(pair.program.sql, pair.program.params);
            // Row counts are checked first, so the loops below only index rows that exist.
            QCOMPARE(query.recordCount(), expected.size());
            QVERIFY(!everyPairHasRows || !expected.isEmpty());
            for (int row = 0; row < expected.size(); ++row) {
                QCOMPARE(query.columns().size(), expected.at(row).size());
                for (int column = 0; column < expected.at(row).size(); ++column)
                    QCOMPARE(query.value(row, column).toString(), expected.at(row).at(column).toString());
            }
        }
    }

private slots:
    void runningTotalsMatchTheGroupedHistory()
    {
        QList<ts::Question> questions;
        const QStringList &categories = db::middleCategories();
        // The 40 questions spread over the categories by id modulo their count, and over five exam
        // names by id modulo 5.
        for (int id = 1; id <= 40; ++id)
            questions.append(ts::question(id, categories.at(id % categories.size()), db::examNames().at(id % 5)));
        ts::Fixture fixture(questions);
        // The fixed seed gives the same 1500-answer history on every run.
        QRandomGenerator random(7);
        QList<ts::Answer> answers;
        for (int i = 0; i < 1500; ++i) {
            // Ids run from 1 to 40, and about one answer in three is marked wrong.
            ts::Answer answer{1 + int(random.bounded(40)), int(random.bounded(3) == 0)};
            answer.dateTime = QDateTime(QDate(2023, 9, 1).addDays(random.bounded(30)), QTime(10, 0)).toString(
                QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // About one answer in fifty gets a different keyword, so that question has two groups
            // in the by-question totals.
            if (random.bounded(50) == 0)
                answer.keyword = QStringLiteral("変更前のキーワード"); // a second group for the question
            answers.append(answer);
        }
        // All the inserts run in one transaction.
        fixture.exec(QStringLiteral("BEGIN"));
        fixture.addAnswers(answers);
        fixture.exec(QStringLiteral("COMMIT"));
        // Here every pair must return rows, so a band or count selection cannot pass by matching
        // nothing on both sides.
        compareAll(fixture, true);

        // Changes made outside the program keep the totals right as well.
        fixture.exec(QStringLiteral("UPDATE \"qbank:qbrecord\" SET MIS = 1 - MIS WHERE rowid % 7 = 0"));
        fixture.exec(QStringLiteral("UPDATE \"qbank:qbrecord\" SET KEYWORD = NULL WHERE rowid % 11 = 0"));
        fixture.exec(QStringLiteral("DELETE FROM \"qbank:qbrecord\" WHERE rowid % 5 = 0 OR ID = 3"));
        compareAll(fixture);
        // A question whose history is gone leaves no totals row, rather than a row with zero
        // counts.
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM history_by_question WHERE id = 3")).toInt(), 0);

        fixture.exec(QStringLiteral("DELETE FROM \"qbank:qbrecord\""));
        for (const char *table : {"history_by_question", "history_by_category", "history_by_exam", "history_by_day"})
            QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table))).toInt(), 0);
    }

    void anOlderDatabaseGetsItsTotalsWhenOpened()
    {
        ts::Fixture fixture({ts::question(1), ts::question(2)}, {{1, 1}, {1, 0}, {2, 1}});
        // Dropping the insert trigger and the per-question totals stands in for an older database.
        // The row inserted next is then counted by no trigger.
        fixture.exec(QStringLiteral("DROP TRIGGER history_inserted"));
        fixture.exec(QStringLiteral("DROP TABLE history_by_question"));
        fixture.exec(QStringLiteral("INSERT INTO \"qbank:qbrecord\" (ID, MIS) VALUES (2, 0)"));
        {
            // The window lives only in this block, so it is gone before the comparison opens its
            // own connection. Opening it must rebuild the totals without raising an error dialog.
            ts::Window window(fixture);
            QVERIFY2(window.dialogs.errors.isEmpty(), qPrintable(window.dialogs.errors.join('\n')));
        }
        compareAll(fixture);
    }
};

QTEST_MAIN(TestSummary)
#include "test_summary.moc"
