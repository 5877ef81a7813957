// What the crashloop processes reported, and the checks of a study database
// against it after they were killed.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace crash {

// One crashloop process: its start stamp, what it reported, how it ended.
struct Process
{
    int round = 0;
    QDateTime start;
    QStringList lines; // complete lines only; a line cut by the kill is dropped
    bool killed = false;
    int exitCode = -1;

    bool started() const;
    qint64 usageRow() const; // -1 before "started"
};

// The findings of one check; empty lists mean nothing was wrong.
struct Findings
{
    QString integrity; // "ok" or what the engine reported
    QStringList lost;    // answers reported as done but not stored
    QStringList wrong;   // stored values that no reported action explains
    int answersChecked = 0;
    int marksChecked = 0;
    int historyRows = 0;
    int usageRows = 0;

    bool clean() const { return integrity == QLatin1String("ok") && lost.isEmpty() && wrong.isEmpty(); }
};

// Checks the database file against the given processes: the integrity of
// the file, every reported answer stored with its question's judgement and
// day, every question's judgement and day those of its last history row (no
// answer stored in part, whoever wrote it), no history row that no process
// tried to write, running totals that agree with the history, the check
// marks and judgements left by the last round that touched each question,
// and one usage-log row per start. With lastRoundOnly only the answers and
// the usage rows of the last round are checked (the quick check after a
// kill); the whole-answer check covers every question either way.
Findings check(const QString &databasePath, const QList<Process> &processes, bool lastRoundOnly);

} // namespace crash
