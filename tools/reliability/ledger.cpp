/*
 * Checks a question-bank SQLite file against the output lines of the processes that ran on it.
 * check opens its own connection, runs integrity_check, and turns each Process's lines into answer
 * and mark actions through parse. It then compares the history rows, the four running-total
 * tables, the question rows and the usage-log rows with what the processes reported. Reported work
 * that is not found goes into Findings.lost, and values that no action explains go into
 * Findings.wrong. With lastRoundOnly set, the per-action checks look only at processes of the last
 * listed round, while stray history rows, totals and half-stored answers are always checked across
 * the whole file.
 */
#include "ledger.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <optional>
#include <utility>

namespace crash {

namespace {

// SQLite returns one row per problem, or a single row "ok"; the rows are joined below, so a sound
// file yields exactly "ok".
const char *const kIntegrity = "PRAGMA integrity_check";
// History rows are counted by question ID plus DATE_TIME, the same pair parse builds for each
// reported answer.
const char *const kHistory = "SELECT ID, DATE_TIME FROM \"qbank:qbrecord\"";
// Read by position: 0 ID, 1 judgement, 2 study day, 3 check mark.
const char *const kQuestions = "SELECT ID, HANTEI, study_date, CKMARK FROM QBANK";
// Questions whose judgement or study date is not that of their last history
// row: an answer stored in part (the judgement without its row, or the reverse).
const char *const kHalfStored =
    "SELECT q.ID, q.HANTEI, q.study_date, h.HANTEI, h.study_date FROM QBANK q"
    " LEFT JOIN \"qbank:qbrecord\" h ON h.rowid = (SELECT max(rowid) FROM \"qbank:qbrecord\" WHERE ID = q.ID)"
    " WHERE q.HANTEI IS NOT h.HANTEI OR q.study_date IS NOT h.study_date";
// A null END_DATE_TIME means the row was never completed; rows are grouped by START_DATE_TIME.
const char *const kUsage = "SELECT rowid, START_DATE_TIME, END_DATE_TIME FROM \"qbank:gcount\"";

// The running totals of the history and the columns they group by; each must
// agree with the history it sums up, rows the same, in both directions.
const std::pair<const char *, const char *> kTotals[] = {
    {"history_by_question", "ID, EXAM_NAME, NUMBER, CATEGORY, KEYWORD"},
    {"history_by_category", "category_number, CATEGORY_main, CATEGORY"},
    {"history_by_exam", "EXAM_NAME"},
    {"history_by_day", "study_date"},
};
// %1 is a totals table and %2 its grouping columns. The query counts table rows absent from a
// fresh GROUP BY over the history, plus recomputed rows absent from the table. So 0 means they
// agree, and one group whose stored rows is 3 but recomputes to 4 adds 1 in each direction, giving
// 2.
const char *const kTotalsDiffer =
    "SELECT count(*) FROM (SELECT %2, rows, answers, wrong FROM %1"
    " EXCEPT SELECT %2, count(*), count(ID), CAST(total(MIS) AS INTEGER) FROM \"qbank:qbrecord\" GROUP BY %2)"
    " + (SELECT count(*) FROM (SELECT %2, count(*), count(ID), CAST(total(MIS) AS INTEGER)"
    " FROM \"qbank:qbrecord\" GROUP BY %2 EXCEPT SELECT %2, rows, answers, wrong FROM %1))";

// Same text layout as the stored DATE_TIME and START_DATE_TIME, so a QDateTime matches stored
// values by plain string comparison.
QString stamp(const QDateTime &time) { return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
// Joined key so a QHash or QSet can hold an ID and a time together.
QString key(const QString &id, const QString &dateTime) { return id + QLatin1Char('|') + dateTime; }

// One reported action on a question: an answer or a check mark, and whether
// the handler returned (the "done" line came).
struct Action
{
    // The question ID exactly as the process printed it.
    QString id;
    QString value;    // the judgement or the mark; empty until done
    QString dateTime; // answers only
    // Set only when the completion line arrived; an action without it may or may not have reached
    // the file.
    bool done = false;
};

// The actions of one process in printed order; kept parallel to the process list by index.
struct Parsed
{
    QList<Action> answers;
    QList<Action> marks;
};

// Pairs each opening line with the next closing line; unknown or short lines are skipped.
Parsed parse(const Process &process)
{
    Parsed parsed;
    int judged = 0;
    for (const QString &line : process.lines) {
        const QStringList words = line.split(QLatin1Char(' '));
        const QString &kind = words.first();
        if (kind == QLatin1String("judging") && words.size() >= 2) {
            // An answer's expected time is the run's start plus one second per answer judged so
            // far, so the third "judging" line of a run started at 08:00:00 expects 08:00:03.
            ++judged;
            parsed.answers.append({words.at(1), {}, stamp(process.start.addSecs(judged)), false});
        } else if (kind == QLatin1String("answered") && words.size() >= 5 && !parsed.answers.isEmpty()) {
            Action &last = parsed.answers.last();
            last.done = true;
            last.value = words.at(4);
            // Date and time arrive as two words because the stamp holds a space; a mismatch
            // replaces the value with text no stored judgement can equal.
            if (last.dateTime != words.at(2) + QLatin1Char(' ') + words.at(3) || last.id != words.at(1))
                last.value = QStringLiteral("(report out of order)");
        } else if (kind == QLatin1String("marking") && words.size() >= 3) {
            // A mark's value comes from its opening line, unlike an answer's, which comes from the
            // "answered" line.
            parsed.marks.append({words.at(1), words.at(2), {}, false});
        } else if (kind == QLatin1String("marked") && !parsed.marks.isEmpty()) {
            parsed.marks.last().done = true;
        }
    }
    return parsed;
}

// The values a question may hold after the last round that acted on it:
// nothing when some action of that round may or may not have reached the
// file (the process was killed inside the handler), else the set of values
// the processes of that round left last.
std::optional<QSet<QString>> expectedValues(const QList<Process> &processes, const QList<Parsed> &parsed,
                                            const QString &id, bool marks, int *lastRound)
{
    *lastRound = -1;
    // First pass: the highest round holding any action on this question.
    for (int i = 0; i < processes.size(); ++i) {
        for (const Action &action : marks ? parsed[i].marks : parsed[i].answers) {
            if (action.id == id)
                *lastRound = qMax(*lastRound, processes[i].round);
        }
    }
    QSet<QString> values;
    // No action ever: an empty set with round -1, which the caller reads as never touched.
    if (*lastRound < 0)
        return values;
    // Second pass: in that round only the newest action of each process counts, so a pair round
    // can allow two values.
    for (int i = 0; i < processes.size(); ++i) {
        if (processes[i].round != *lastRound)
            continue;
        const QList<Action> &actions = marks ? parsed[i].marks : parsed[i].answers;
        for (int a = actions.size() - 1; a >= 0; --a) {
            if (actions[a].id != id)
                continue;
            // Killed inside the handler, so any value is possible and nothing is checked.
            if (!actions[a].done)
                return std::nullopt;
            // Answers compare as judgement|day, with the day being the first 10 characters of the
            // stamp, matching how the question row is combined below.
            values.insert(marks ? actions[a].value : actions[a].value + QLatin1Char('|') + actions[a].dateTime.left(10));
            break;
        }
    }
    return values;
}

} // namespace

bool Process::started() const { return usageRow() >= 0; }

// The number after the first "started " line, which is the usage-log rowid the run reported; -1 if
// no such line came.
qint64 Process::usageRow() const
{
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("started ")))
            return line.mid(8).toLongLong();
    }
    return -1;
}

Findings check(const QString &databasePath, const QList<Process> &processes, bool lastRoundOnly)
{
    // Connection names are global in QSqlDatabase, and reusing one replaces that connection; the
    // atomic counter gives each call its own name.
    static QAtomicInt counter;
    const QString name = QStringLiteral("crashcheck-%1").arg(counter.fetchAndAddRelaxed(1));
    Findings findings;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(databasePath);
        // Waits up to 5 s on a locked file instead of failing at once.
        database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!database.open()) {
            // The error text stands in for the integrity result, so it differs from "ok" and the
            // caller counts the file as damaged.
            findings.integrity = database.lastError().text();
        } else {
            QSqlQuery query(database);
            QStringList integrity;
            if (!query.exec(QString::fromLatin1(kIntegrity)))
                integrity.append(query.lastError().text());
            while (query.next())
                integrity.append(query.value(0).toString());
            findings.integrity = integrity.join(QLatin1String("; "));

            // Processes are expected in round order, so the last one carries the newest round.
            const int lastRound = processes.isEmpty() ? -1 : processes.last().round;
            QList<Parsed> parsed;
            for (const Process &process : processes)
                parsed.append(parse(process));

            // Answers: every reported one stored once, no row nobody tried to write.
            QHash<QString, int> stored;
            query.exec(QString::fromLatin1(kHistory));
            while (query.next())
                ++stored[key(query.value(0).toString(), query.value(1).toString())];
            findings.historyRows = 0;
            for (int count : std::as_const(stored))
                findings.historyRows += count;
            QSet<QString> attempted;
            for (int i = 0; i < processes.size(); ++i) {
                for (const Action &answer : std::as_const(parsed[i].answers)) {
                    // Every opened answer of every process, done or not and in scope or not, may
                    // legitimately be in the file.
                    attempted.insert(key(answer.id, answer.dateTime));
                    // Only completed answers must be stored.
                    if (!answer.done || (lastRoundOnly && processes[i].round != lastRound))
                        continue;
                    ++findings.answersChecked;
                    if (!stored.contains(key(answer.id, answer.dateTime)))
                        findings.lost.append(QStringLiteral("answer %1 %2").arg(answer.id, answer.dateTime));
                }
            }
            for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
                if (!attempted.contains(it.key()))
                    findings.wrong.append(QStringLiteral("history row %1 that no process wrote").arg(it.key()));
                else if (it.value() > 1)
                    findings.wrong.append(QStringLiteral("history row %1 stored %2 times").arg(it.key()).arg(it.value()));
            }

            for (const auto &[table, keys] : kTotals) {
                if (!query.exec(QString::fromLatin1(kTotalsDiffer).arg(QString::fromLatin1(table), QString::fromLatin1(keys))))
                    continue; // a file from before the running totals
                // A query that fails skips the table; a non-zero count reports how many rows
                // differ.
                if (query.next() && query.value(0).toInt() != 0)
                    findings.wrong.append(QStringLiteral("%1 disagrees with the history in %2 rows")
                                              .arg(QString::fromLatin1(table))
                                              .arg(query.value(0).toInt()));
            }

            // Each answer whole: the question row agrees with its last history row.
            query.exec(QString::fromLatin1(kHalfStored));
            // Each row is a question whose own values disagree with its newest history row,
            // counted as a lost answer.
            while (query.next()) {
                const auto shown = [&](int column) {
                    return query.isNull(column) ? QStringLiteral("null") : query.value(column).toString();
                };
                findings.lost.append(QStringLiteral("question %1 holds %2 %3 but its last history row %4 %5")
                                         .arg(query.value(0).toString(), shown(1), shown(2), shown(3), shown(4)));
            }

            // Question rows: judgement, day and check mark of the last round.
            query.exec(QString::fromLatin1(kQuestions));
            while (query.next()) {
                const QString id = query.value(0).toString();
                // Null becomes an empty string, so an empty string means never written.
                const QString hantei = query.isNull(1) ? QString() : query.value(1).toString();
                const QString day = query.isNull(2) ? QString() : query.value(2).toString();
                const QString mark = query.isNull(3) ? QString() : query.value(3).toString();
                int round = -1;
                const auto judged = expectedValues(processes, parsed, id, false, &round);
                // Done answers to this question: in the last round only, or in any.
                bool answeredDone = false;
                // With lastRoundOnly set, only done answers of the newest round require a stored
                // judgement.
                for (int i = 0; i < processes.size(); ++i) {
                    if (lastRoundOnly && processes[i].round != lastRound)
                        continue;
                    for (const Action &answer : std::as_const(parsed[i].answers))
                        answeredDone = answeredDone || (answer.done && answer.id == id);
                }
                if (answeredDone) {
                    if (hantei.isEmpty() || day.isEmpty())
                        findings.lost.append(QStringLiteral("question %1 lost its judgement").arg(id));
                }
                // Compared only when the question's last acting round is in scope and a judgement
                // is present; a nullopt result accepts any value.
                if (round >= 0 && (!lastRoundOnly || round == lastRound) && !hantei.isEmpty()) {
                    if (judged && !judged->contains(hantei + QLatin1Char('|') + day))
                        findings.wrong.append(QStringLiteral("question %1 holds %2 %3").arg(id, hantei, day));
                } else if (round < 0 && !lastRoundOnly && (!hantei.isEmpty() || !day.isEmpty())) {
                    findings.wrong.append(QStringLiteral("question %1 was never answered but holds %2 %3")
                                              .arg(id, hantei, day));
                }
                // Reuses round for the last round that marked this question.
                const auto marked = expectedValues(processes, parsed, id, true, &round);
                if (lastRoundOnly)
                    continue;
                // A stored single space compares as "-", and an unset mark compares as an empty
                // string.
                const QString shown = mark.isEmpty() ? QString() : mark == QLatin1String(" ") ? QStringLiteral("-") : mark;
                if (round >= 0) {
                    ++findings.marksChecked;
                    if (marked && !marked->contains(shown))
                        findings.wrong.append(QStringLiteral("question %1 holds the mark '%2'").arg(id, mark));
                } else if (!mark.isEmpty()) {
                    findings.wrong.append(QStringLiteral("question %1 was never marked but holds '%2'").arg(id, mark));
                }
            }

            // Usage log: one row per start, the reported row for each run
            // that got through its start-up, completed only by runs that ended.
            QHash<QString, QList<std::pair<qint64, bool>>> rowsByStart;
            // Each start stamp maps to its rows' rowids and whether each row was completed.
            query.exec(QString::fromLatin1(kUsage));
            while (query.next()) {
                ++findings.usageRows;
                rowsByStart[query.value(1).toString()].append({query.value(0).toLongLong(), !query.isNull(2)});
            }
            QSet<QString> launched;
            for (const Process &process : processes) {
                const QString start = stamp(process.start);
                // Collected for every process, so the stray-row check below sees all launches.
                launched.insert(start);
                if (lastRoundOnly && process.round != lastRound)
                    continue;
                const auto rows = rowsByStart.value(start);
                const bool ended = !process.lines.isEmpty() && process.lines.last().startsWith(QLatin1String("ended "));
                // Checks in this order: duplicates first, then a started run's reported rowid,
                // then completion against a normal end. A run killed before printing "started" may
                // still own a row, which then reaches only the completion check.
                if (rows.size() > 1)
                    findings.wrong.append(QStringLiteral("run of %1 logged %2 times").arg(start).arg(rows.size()));
                else if (process.started() && (rows.isEmpty() || rows.first().first != process.usageRow()))
                    findings.lost.append(QStringLiteral("usage-log row of the run of %1").arg(start));
                else if (!rows.isEmpty() && rows.first().second != ended)
                    findings.wrong.append(QStringLiteral("usage-log row of the run of %1 %2")
                                              .arg(start, ended ? QStringLiteral("not completed")
                                                                : QStringLiteral("completed by a killed run")));
            }
            // Rows with no launch are only reported in the full check.
            if (!lastRoundOnly) {
                for (auto it = rowsByStart.cbegin(); it != rowsByStart.cend(); ++it) {
                    if (!launched.contains(it.key()))
                        findings.wrong.append(QStringLiteral("usage-log row of %1 that no run wrote").arg(it.key()));
                }
            }
        }
        database.close();
    }
    // The inner block has destroyed the QSqlDatabase and QSqlQuery objects by this point, so the
    // connection can be dropped.
    QSqlDatabase::removeDatabase(name);
    return findings;
}

} // namespace crash
