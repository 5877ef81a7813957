// The data-aware layer on SQLite, and the arithmetic the statistics and the
// selections rely on.
#include "support/testsupport.h"

#include "db/database.h"
#include "db/encoding.h"
#include "db/query.h"
#include "db/sqlite_library.h"
#include "db/table.h"
#include "db/transaction.h"
#include "selection/statements.h"
#include "stats/statements.h"

#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

// Runs each check against a database built by a fixture folder and opened through db::Database.
// The checks cover SQL arithmetic, query and table cursors, parameter binding, transactions, the
// SQLite build check, error sentences and stored-text parsing.
class TestDatabase : public QObject
{
    Q_OBJECT

private:
    // Opens the fixture's database at construction. open() throws AppError on failure, so a broken
    // fixture ends the test at once. The Database lives as long as this helper.
    struct Open
    {
        db::Database database;
        explicit Open(const ts::Fixture &fixture)
        {
            database.setFolder(fixture.folder());
            database.open();
        }
    };

    // Runs one statement and returns the first column of its first row. Parameters are bound by
    // name.
    static QVariant single(db::Database &database, const QString &statement, const QMap<QString, QVariant> &params = {})
    {
        db::Query query(database);
        query.replace(statement, params);
        return query.value(0, 0);
    }

private slots:
    // The program's own rate statements and rate bands: the cut rate per
    // question, the rounded rate per category and per exam, and the band of
    // the selection column that the uncut rate falls in.
    void rateArithmeticMatchesTheStatistics_data()
    {
        // One question with a history of `answers` answers, of which `wrong` are wrong. Take four
        // wrong of five: (1-4/5)*100 is 19.999999999999996 in doubles, which cuts to 19 but rounds
        // to 20. One of three gives 66.66…, so the cut rate is 66 and the rounded one 67.
        QTest::addColumn<int>("answers");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<int>("cutRate");
        QTest::addColumn<int>("roundedRate");
        QTest::addColumn<int>("band");
        QTest::newRow("four wrong of five") << 5 << 4 << 19 << 20 << 1;
        QTest::newRow("one wrong of three") << 3 << 1 << 66 << 67 << 4;
        // 17 of 40 gives 57.49999999999999, not 57.5, so both the cut and the rounded rate are 57.
        QTest::newRow("seventeen wrong of forty") << 40 << 17 << 57 << 57 << 3;
        // 3 of 8 gives exactly 62.5, which rounds away from zero to 63.
        QTest::newRow("three wrong of eight") << 8 << 3 << 62 << 63 << 4;
        QTest::newRow("all right") << 2 << 0 << 100 << 100 << 5;
        QTest::newRow("all wrong") << 3 << 3 << 0 << 0 << 0;
    }

    void rateArithmeticMatchesTheStatistics()
    {
        QFETCH(int, answers);
        QFETCH(int, wrong);
        QFETCH(int, cutRate);
        QFETCH(int, roundedRate);
        QFETCH(int, band);
        QList<ts::Answer> history;
        // The first `wrong` entries carry the flag 1 and the rest 0, so the count of wrong answers
        // is exactly `wrong`.
        for (int i = 0; i < answers; ++i)
            history.append({1, i < wrong ? 1 : 0});
        ts::Fixture fixture({ts::question(1)}, history);
        Open open(fixture);
        db::Query query(open.database);
        query.replace(QString::fromUtf8(stats::sql::kQuestionRates));
        QCOMPARE(query.recordCount(), 1);
        // The same column is read as "CORATE" and "corate", so field lookup does not depend on
        // case.
        QCOMPARE(query.field(QStringLiteral("CORATE")).toInt(), cutRate);
        // The window's text for a rate is the cut whole number, with no decimal part.
        QCOMPARE(db::displayText(QStringLiteral("corate"), query.field(QStringLiteral("corate"))),
                 QString::number(cutRate));
        // With a single question, the per-category and per-exam statements both give that
        // question's rounded rate.
        for (const char *rounded : {stats::sql::kCategoryRates, stats::sql::kExamRates}) {
            query.replace(QString::fromUtf8(rounded));
            QCOMPARE(query.recordCount(), 1);
            QCOMPARE(query.field(QStringLiteral("corate")).toInt(), roundedRate);
        }
        // Each of the six bands is queried. Exactly one must return the question, so at these
        // rates the bands neither overlap nor leave gaps.
        for (int index = 0; index < 6; ++index) {
            const selection::Statement inBand = selection::rateBandStatement(index);
            query.replace(inBand.sql, inBand.params);
            QCOMPARE(query.recordCount(), index == band ? 1 : 0);
        }
    }

    // Pins the engine's double results that the rate cases above depend on. round() takes halves
    // away from zero for negative values as well.
    void realValuesBehindTheCutRates()
    {
        ts::Fixture fixture({ts::question(1)});
        Open open(fixture);
        QCOMPARE(single(open.database, QStringLiteral("SELECT (1-4.0/5)*100")).toDouble(), 19.999999999999996);
        QCOMPARE(single(open.database, QStringLiteral("SELECT (1-17.0/40)*100")).toDouble(), 57.49999999999999);
        QCOMPARE(single(open.database, QStringLiteral("SELECT round(62.5)")).toDouble(), 63.0);
        QCOMPARE(single(open.database, QStringLiteral("SELECT round(-62.5)")).toDouble(), -63.0);
    }

    // Seconds are summed per day before being cut to minutes. 100 + 50 = 150 s gives 2 minutes,
    // and 59 s gives 0 minutes, yet that day still appears. The row with NULL seconds leaves its
    // day out.
    void studyMinutesAreCutToWholeMinutes()
    {
        ts::Fixture fixture({ts::question(1)});
        fixture.exec(QStringLiteral("INSERT INTO \"qbank:gcount\" (STUDY_DATE, STUDY_SEC) VALUES"
                                    " ('2023-10-01', 100), ('2023-10-01', 50), ('2023-10-02', 59),"
                                    " ('2023-10-03', NULL)"));
        Open open(fixture);
        db::Query query(open.database);
        query.replace(QString::fromUtf8(stats::sql::kStudyMinutes));
        QMap<QString, int> minutes;
        for (int row = 0; row < query.recordCount(); ++row)
            minutes.insert(query.value(row, QStringLiteral("study_date")).toString(),
                           query.value(row, QStringLiteral("studymin")).toInt());
        // A run that never ended (no seconds) is no study day.
        QCOMPARE(minutes, (QMap<QString, int>{{QStringLiteral("2023-10-01"), 2}, {QStringLiteral("2023-10-02"), 0}}));
    }

    // The second argument of randomStatement picks a size by index. Thirty questions make a pool
    // smaller than the largest size.
    void randomOrderWithALimit()
    {
        QList<ts::Question> questions;
        for (int id = 1; id <= 30; ++id)
            questions.append(ts::question(id));
        ts::Fixture fixture(questions);
        Open open(fixture);
        db::Query query(open.database);
        const auto draw = [&](int size) {
            const selection::Statement statement = selection::randomStatement(0, size);
            query.replace(statement.sql, statement.params);
            QStringList ids;
            for (int row = 0; row < query.recordCount(); ++row)
                ids.append(query.value(row, QStringLiteral("id")).toString());
            return ids;
        };
        // When more are asked than exist, the whole pool comes back rather than an error or
        // repeats.
        QCOMPARE(draw(3).size(), 30); // 100 asked, the whole pool of 30
        const QStringList first = draw(0);
        QCOMPARE(first.size(), 25);
        // Index 0 yields 25 ids, all different, so the draw is without repeats.
        QCOMPARE(QSet<QString>(first.cbegin(), first.cend()).size(), 25);
        // A second draw compares unequal in content or order. A repeat of the same 25 ids in the
        // same order is not expected by chance.
        QVERIFY(draw(0) != first);
    }

    // The day is handed to mistakeDayStatement instead of being read from a clock, so the ranges
    // are counted from a fixed day.
    void dayNumbersCountFromTheProgramsDate()
    {
        ts::Question a = ts::question(1);
        a.studyDate = QStringLiteral("2023-09-24");
        a.hantei = QStringLiteral("×");
        ts::Question b = ts::question(2);
        b.studyDate = QStringLiteral("2023-09-30");
        b.hantei = QStringLiteral("×");
        ts::Fixture fixture({a, b});
        Open open(fixture);
        db::Query query(open.database);
        // Seven days before today is in "3 to 7 days ago", one day in "yesterday".
        const QDate today(2023, 10, 1);
        // Each pair is a range index and the one question id it must return. A question studied
        // seven days before `today` falls in index 3, one studied the day before in index 1.
        for (const auto &[index, id] : {std::pair{3, 1}, std::pair{1, 2}}) {
            const selection::Statement days = selection::mistakeDayStatement(index, today);
            query.replace(days.sql, days.params);
            QCOMPARE(query.recordCount(), 1);
            QCOMPARE(query.field(QStringLiteral("id")).toInt(), id);
        }
    }

    // Moving past either end leaves the cursor where it is instead of failing. An unknown column
    // name throws AppError.
    void queryMovesNeverFailAtEitherEnd()
    {
        ts::Fixture fixture({ts::question(1), ts::question(2), ts::question(3)});
        Open open(fixture);
        db::Query query(open.database);
        query.replace(QStringLiteral("select * from QBANK"));
        QCOMPARE(query.recordCount(), 3);
        QCOMPARE(query.currentRow(), 0);
        query.prior();
        QCOMPARE(query.field(QStringLiteral("Id")).toInt(), 1);
        query.last();
        query.next();
        QCOMPARE(query.field(QStringLiteral("ID")).toInt(), 3);
        QVERIFY_THROWS_EXCEPTION(AppError, query.field(QStringLiteral("no_such_column")));

        // The id is bound as a double, 99.0. SQLite compares it numerically with the integer ids,
        // and none match.
        query.replace(QStringLiteral("select * from QBANK where id = :id"), {{QStringLiteral("id"), 99.0}});
        QCOMPARE(query.recordCount(), 0);
        // On an empty result, moves do nothing, the row stays -1, and field() returns a null value
        // instead of throwing.
        query.next();
        query.prior();
        QCOMPARE(query.currentRow(), -1);
        QVERIFY(query.field(QStringLiteral("id")).isNull());
    }

    // A statement the engine refuses throws with the engine's own text. It also discards the
    // earlier result, so the query is left inactive with no rows.
    void aFailedOpenLeavesTheQueryClosedWithTheEnginesMessage()
    {
        ts::Fixture fixture({ts::question(1)});
        Open open(fixture);
        db::Query query(open.database);
        query.replace(QStringLiteral("select * from QBANK"));
        try {
            query.replace(QStringLiteral("select * from no_such_table"));
            QFAIL("the statement should have been refused");
        } catch (const AppError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("no such table")), qPrintable(error.message()));
        }
        QVERIFY(!query.isActive());
        QCOMPARE(query.recordCount(), 0);
    }

    // The search text is bound as a parameter. An apostrophe in it neither ends the string nor
    // changes the statement.
    void typedTextIsBoundNeverPasted()
    {
        ts::Question quoted = ts::question(1);
        quoted.quest = QStringLiteral("It's a 100% match");
        ts::Fixture fixture({quoted, ts::question(2)});
        Open open(fixture);
        db::Query query(open.database);
        const auto search = [&](const QString &text) {
            query.replace(QStringLiteral("SELECT * FROM qbank WHERE quest_state like '%' || :text || '%'"),
                          {{QStringLiteral("text"), text}});
            return query.recordCount();
        };
        QCOMPARE(search(QStringLiteral("It's")), 1);
        // The injection text is matched literally and finds nothing.
        QCOMPARE(search(QStringLiteral("' OR '1'='1")), 0);
        // Because the pattern is built by concatenation in SQL, a % or _ in the bound text still
        // acts as a LIKE wildcard. "100%" matches, since % also matches the literal percent sign.
        QCOMPARE(search(QStringLiteral("100%")), 1);
        QCOMPARE(search(QStringLiteral("問題文_")), 1); // "_" still stands for one character
    }

    // append() and setField() only buffer the row. Nothing reaches the file until a move such as
    // last() posts it.
    void tableAppendIsCommittedByMovingToTheLastRow()
    {
        ts::Fixture fixture({ts::question(1)});
        Open open(fixture);
        db::Table table(open.database, QStringLiteral("qbank:gcount"));
        table.open();
        QCOMPARE(table.recordCount(), 0);
        table.append();
        // A QDateTime is stored as text in the form yyyy-MM-dd HH:mm:ss, as the read-back below
        // shows.
        table.setField(QStringLiteral("start_date_time"), QDateTime(QDate(2023, 10, 1), QTime(9, 5, 7)));
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM \"qbank:gcount\"")).toInt(), 0);
        table.last();
        QCOMPARE(table.recordCount(), 1);
        QCOMPARE(table.currentRow(), 0);
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT START_DATE_TIME FROM \"qbank:gcount\"")).toString(),
                 QStringLiteral("2023-10-01 09:05:07"));

        // A row without changes is dropped, not written.
        table.append();
        table.last();
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM \"qbank:gcount\"")).toInt(), 1);

        // edit() followed by a move writes an update. The table's own value reflects the stored
        // one afterwards.
        table.edit();
        table.setField(QStringLiteral("STUDY_SEC"), 42);
        table.last();
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT STUDY_SEC FROM \"qbank:gcount\"")).toInt(), 42);
        QCOMPARE(table.field(QStringLiteral("study_sec")).toInt(), 42);
    }

    // Gaps in the row ids make sure rows are found by position and not by id arithmetic.
    void tableRowsReadInPagesMatchTheStoredRows_data()
    {
        QTest::addColumn<bool>("withGaps");
        QTest::newRow("row ids without gaps") << false;
        QTest::newRow("row ids with gaps") << true;
    }

    void tableRowsReadInPagesMatchTheStoredRows()
    {
        QFETCH(bool, withGaps);
        ts::Fixture fixture({ts::question(1)});
        // The ? is bound to 3 or 1, so row ids are either 3, 6, 9, … or 1, 2, 3, …. STUDY_SEC is
        // i, so the row at position r holds r + 1.
        fixture.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 700)"
                                    " INSERT INTO \"qbank:gcount\" (rowid, STUDY_SEC) SELECT i * ?, i FROM n"),
                     {withGaps ? 3 : 1});
        Open open(fixture);
        db::Table table(open.database, QStringLiteral("qbank:gcount"));
        table.open();
        QCOMPARE(table.recordCount(), 700);
        // After open() the cursor stands on the last row, 699 of 700.
        QCOMPARE(table.currentRow(), 699);
        // Rows on both sides of 256 and 512 are read, as well as the first and last.
        for (int row : {0, 255, 256, 511, 512, 699})
            QCOMPARE(table.value(row, QStringLiteral("study_sec")).toInt(), row + 1);
        // rowId and rowOfId must round-trip even when ids have gaps. With gaps, position 300 has
        // id 903.
        QCOMPARE(table.rowOfId(table.rowId(300)), 300);

        table.append();
        table.setField(QStringLiteral("STUDY_SEC"), 9999);
        table.last();
        // The appended row becomes number 701, and the cursor is on it. Earlier rows keep their
        // values.
        QCOMPARE(table.recordCount(), 701);
        QCOMPARE(table.field(QStringLiteral("study_sec")).toInt(), 9999);
        QCOMPARE(table.value(698, QStringLiteral("study_sec")).toInt(), 699);
        // An edit at position 10 must be written to the row with that position's id, read back by
        // that id.
        table.moveTo(10);
        table.edit();
        table.setField(QStringLiteral("STUDY_SEC"), -1);
        table.last();
        QCOMPARE(table.value(10, QStringLiteral("study_sec")).toInt(), -1);
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT STUDY_SEC FROM \"qbank:gcount\" WHERE rowid = ?"),
                                {table.rowId(10)}).toInt(), -1);
    }

    // Every 50th question gets a figure, so ids 50, 100 and 150 have one.
    void questionTextsAndFiguresAreReadWhenShown()
    {
        QList<ts::Question> questions;
        for (int id = 1; id <= 150; ++id) {
            ts::Question q = ts::question(id);
            q.point = QStringLiteral("ポイント%1").arg(id);
            if (id % 50 == 0)
                q.questFig = QByteArray("figure") + QByteArray::number(id);
            questions.append(q);
        }
        ts::Fixture fixture(questions);
        Open open(fixture);
        db::Query query(open.database);
        // The arguments name the table, its key column, the columns read with the statement, and
        // the columns fetched later by id when a row is shown.
        query.setDeferredColumns({QStringLiteral("QBANK"), QStringLiteral("ID"),
                                  {QStringLiteral("ID"), QStringLiteral("KEYWORD")},
                                  {QStringLiteral("POINT"), QStringLiteral("QUEST_FIG")}});
        query.add(QStringLiteral("SELECT *, 7 AS key FROM qbank WHERE quest_state like '%' || :text || '%' ORDER BY id DESC"));
        query.setParam(QStringLiteral("text"), QStringLiteral("問題文1"));
        // The * is replaced by the listed columns. The extra computed column and the rest of the
        // statement are kept.
        QVERIFY(query.effectiveSql().startsWith(QStringLiteral("SELECT ID,KEYWORD, 7 AS key FROM qbank")));
        query.open();
        // 1, 10-19 and 100-150 contain "問題文1".
        QCOMPARE(query.recordCount(), 62);
        // The deferred columns still appear in columns(), after the listed ones and before the
        // computed one.
        QCOMPARE(query.columns(), (QStringList{QStringLiteral("ID"), QStringLiteral("KEYWORD"), QStringLiteral("POINT"),
                                               QStringLiteral("QUEST_FIG"), QStringLiteral("key")}));
        for (int row = 0; row < query.recordCount(); ++row) {
            const int id = query.value(row, QStringLiteral("id")).toInt();
            QCOMPARE(query.value(row, QStringLiteral("point")).toString(), QStringLiteral("ポイント%1").arg(id));
            // With descending order, deferred values must still follow their own row's id. Ids 100
            // and 150 have figures; the others have empty ones.
            QCOMPARE(query.value(row, QStringLiteral("quest_fig")).toByteArray(),
                     id % 50 == 0 ? QByteArray("figure") + QByteArray::number(id) : QByteArray());
            QCOMPARE(query.value(row, QStringLiteral("key")).toInt(), 7);
        }
        // Other statements run as written.
        query.replace(QStringLiteral("SELECT count(*) AS n FROM qbank"));
        QCOMPARE(query.field(QStringLiteral("n")).toInt(), 150);
    }

    // A Transaction left without commit undoes its writes when it goes out of scope.
    void transactionStoresItsWritesTogetherOrNotAtAll()
    {
        ts::Fixture fixture({ts::question(1), ts::question(2)});
        Open open(fixture);
        db::Query update(open.database);
        const QString mark = QStringLiteral("update QBANK set hantei=:mark where id=:id");
        {
            db::Transaction transaction(open.database);
            update.replaceAndExecute(mark, {{QStringLiteral("mark"), QStringLiteral("×")}, {QStringLiteral("id"), 1}});
            // Left without commit: the write is undone.
        }
        QVERIFY(fixture.scalar(QStringLiteral("SELECT hantei FROM qbank WHERE id=1")).isNull());
        {
            db::Transaction transaction(open.database);
            update.replaceAndExecute(mark, {{QStringLiteral("mark"), QStringLiteral("○")}, {QStringLiteral("id"), 1}});
            // A failed second write ends the transaction before its commit.
            QVERIFY_THROWS_EXCEPTION(AppError, update.replaceAndExecute(QStringLiteral("update nosuchtable set a=1"), {}));
        }
        QVERIFY(fixture.scalar(QStringLiteral("SELECT hantei FROM qbank WHERE id=1")).isNull());
        {
            db::Transaction transaction(open.database);
            update.replaceAndExecute(mark, {{QStringLiteral("mark"), QStringLiteral("○")}, {QStringLiteral("id"), 1}});
            update.replaceAndExecute(mark, {{QStringLiteral("mark"), QStringLiteral("×")}, {QStringLiteral("id"), 2}});
            // commit() stores both updates together and ends the transaction, so the destructor
            // has nothing left to undo.
            transaction.commit();
            QVERIFY(!transaction.isActive());
        }
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT hantei FROM qbank WHERE id=1")).toString(), QStringLiteral("○"));
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT hantei FROM qbank WHERE id=2")).toString(), QStringLiteral("×"));
    }

    // The start-up check that the program and Qt's driver use one SQLite:
    // any other version or source id is refused with both builds named.
    void oneSqliteLibraryForTheProgramAndTheDriver()
    {
        // A build is a version and a source id. Identical builds give an empty message.
        const db::SqliteBuild program{QStringLiteral("3.40.1"),
                                      QStringLiteral("2022-12-28 14:03:47 df5c253c0b3dd24916e4ec7cf77d3db5294cc9fd45ae")};
        QCOMPARE(db::sqliteMismatch(program, program), QString());
        // Three mismatches: another version, the same version with another source id, and the same
        // version with no source id. Each must be refused.
        const db::SqliteBuild others[] = {
            {QStringLiteral("3.45.1"), QStringLiteral("2024-01-30 16:01:20 e876e51a0ed5c5b3126f52e532044363a014bc594c")},
            {program.version, QStringLiteral("2022-12-28 14:03:47 0000000000000000000000000000000000000000000000")},
            {program.version, QString()},
        };
        for (const db::SqliteBuild &driver : others) {
            const QString message = db::sqliteMismatch(program, driver);
            QVERIFY2(message.contains(QStringLiteral("別々の SQLite ライブラリ")), qPrintable(message));
            // The message names all four strings, from the program's build and the driver's build.
            for (const QString &named : {program.version, program.sourceId, driver.version, driver.sourceId})
                QVERIFY2(message.contains(named), qPrintable(message));
        }

        // This build passes the check: the driver names the program's library.
        ts::Fixture fixture({ts::question(1)});
        Open open(fixture);
        // The driver's build is read through the open connection's handle and must equal the build
        // the program itself reports.
        const db::SqliteBuild driver = db::driverSqlite(open.database.handle());
        QVERIFY(!driver.sourceId.isEmpty());
        QCOMPARE(driver.version, db::programSqlite().version);
        QCOMPARE(driver.sourceId, db::programSqlite().sourceId);
    }

    // open() on a folder without the database throws AppError. It never lets SQLite create an
    // empty file in its place.
    void missingDatabaseIsNeverCreated()
    {
        QTemporaryDir empty;
        db::Database database;
        database.setFolder(empty.path());
        QVERIFY_THROWS_EXCEPTION(AppError, database.open());
        QVERIFY(!QFile::exists(database.filePath()));
    }

    // The sentence in front of the engine's words for each primary code, also
    // when the engine hands over an extended code.
    void engineErrorsGetTheirSentence_data()
    {
        // SQLite keeps the primary code in the low 8 bits of an extended code. 5 | (1 << 8) is
        // 261, and 261 & 0xFF gives 5, which earns the same sentence as plain 5.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // The engine's words are trimmed (" words " becomes "words") and placed in full-width
        // brackets after the sentence.
        const QString inUse = QStringLiteral("データベースは別のプログラムが使用中です（words）");
        const QString corrupt = QStringLiteral("データベースが壊れています（words）");
        QTest::newRow("busy") << 5 << inUse;
        QTest::newRow("busy, recovering") << (5 | (1 << 8)) << inUse;
        QTest::newRow("locked") << 6 << inUse;
        QTest::newRow("read-only") << 8 << QStringLiteral("データベースに書き込めません（words）");
        QTest::newRow("I/O, reading") << (10 | (1 << 8)) << QStringLiteral("データベースの読み書きに失敗しました（words）");
        QTest::newRow("corrupt") << 11 << corrupt;
        QTest::newRow("not a database") << 26 << corrupt;
        QTest::newRow("full") << 13
                              << QStringLiteral("ディスクに空きがないため、データベースに書き込めません（words）");
        QTest::newRow("cannot open") << 14 << QStringLiteral("データベースのファイルを開けません（words）");
        // Codes without a sentence of their own, and the -1 for no code, give the trimmed words
        // alone.
        QTest::newRow("constraint: the words alone") << 19 << QStringLiteral("words");
        QTest::newRow("no code: the words alone") << -1 << QStringLiteral("words");
    }

    void engineErrorsGetTheirSentence()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        QCOMPARE(db::engineMessage(code, QStringLiteral(" words ")), message);
    }

    // Date columns change dashes to slashes. Time columns drop the hour's leading zero. A
    // date-time at midnight shows the date alone. A whole real shows no decimal part.
    void displayTexts_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("date") << "study_date" << QVariant("2023-10-05") << "2023/10/05";
        QTest::newRow("time") << "ans_time" << QVariant("00:01:29") << "0:01:29";
        QTest::newRow("date-time") << "DATE_TIME" << QVariant("2023-10-05 14:03:09") << "2023/10/05 14:03:09";
        QTest::newRow("midnight") << "date_time" << QVariant("2023-10-05 00:00:00") << "2023/10/05";
        QTest::newRow("null") << "study_date" << QVariant() << "";
        QTest::newRow("integer") << "number" << QVariant(12) << "12";
        QTest::newRow("whole real") << "corate" << QVariant(57.0) << "57";
    }

    void displayTexts()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        QCOMPARE(db::displayText(column, stored), shown);
    }

    // Only yyyy-MM-dd with ASCII digits and a real calendar day is a date. Years start at 1, a
    // leap day must exist that year, and a trailing time must itself be a valid time.
    void onlyWholeDatesAreDates_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDate>("date"); // invalid: not a date
        QTest::newRow("date") << "2023-10-01" << QDate(2023, 10, 1);
        QTest::newRow("leap day") << "2024-02-29" << QDate(2024, 2, 29);
        QTest::newRow("date and time") << "2023-10-01 08:30:00" << QDate(2023, 10, 1);
        QTest::newRow("letters for the year") << "abcd-10-01" << QDate();
        QTest::newRow("a letter in the year") << "20x3-10-01" << QDate();
        QTest::newRow("negative year") << "-999-10-01" << QDate();
        QTest::newRow("year zero") << "0000-10-01" << QDate();
        QTest::newRow("a letter in the month") << "2023-1x-01" << QDate();
        QTest::newRow("a sign in the day") << "2023-10-+1" << QDate();
        QTest::newRow("month 13") << "2023-13-01" << QDate();
        QTest::newRow("no leap day") << "2023-02-29" << QDate();
        QTest::newRow("wide digits") << "２０２３-10-01" << QDate();
        QTest::newRow("slashes") << "2023/10/01" << QDate();
        QTest::newRow("time that is no time") << "2023-10-01 ab:cd:ef" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }

    void onlyWholeDatesAreDates()
    {
        QFETCH(QString, stored);
        QFETCH(QDate, date);
        QCOMPARE(db::dateFromStorage(stored), date);
        // A value that is not a date is shown as it is stored.
        QCOMPARE(db::displayText(QStringLiteral("study_date"), stored),
                 date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) : stored);
        // Only 10-character values get the " 12:00:00" check, so a value that already has a time
        // is not extended. The wide-digit value has 10 characters as well and is checked.
        if (stored.size() == 10) {
            const QString dateTime = stored + QStringLiteral(" 12:00:00");
            QCOMPARE(db::dateTimeFromStorage(dateTime).date(), date);
            QCOMPARE(db::displayText(QStringLiteral("DATE_TIME"), dateTime),
                     date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" 12:00:00") : dateTime);
        }
    }
};

// Generates main() for this test object, so the file builds as its own test program.
QTEST_MAIN(TestDatabase)
#include "test_database.moc"
