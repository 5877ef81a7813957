// Storing one answer: the question's judgement and day and the history row,
// written together or not at all. Any writer of answers calls storeAnswer.
#pragma once

#include "answering/answering.h"

#include <QDateTime>
#include <QString>
#include <QTime>

namespace db {
class Database;
class Query;
class Table;
} // namespace db

namespace answering {

// The two updates of a question's row that every stored answer runs, before
// its history row: its mark, then its study date.
extern const char *const kHanteiRecord;
extern const char *const kAnsDateRecord;

// What an answer writes: the question's key and the columns copied from it,
// the chosen letter, its judgement, when it was given and how long it took.
struct AnswerRecord
{
    double id = 0;       // the key of the question's updates
    qint64 idNumber = 0; // the history's ID
    QString examName;
    qint64 number = 0;
    QString category;
    qint64 categoryNumber = 0;
    QString categoryMain;
    QString keyword;
    QString chosen;
    Judgement judgement;
    QDateTime answeredAt; // its date is the study date
    QTime ansTime;
};

// Where an answer goes: the database, the two updates of the question row
// and the history table (whose new row becomes its current row).
struct AnswerStore
{
    const db::Database &database;
    db::Query &markUpdate;
    db::Query &dateUpdate;
    db::Table &history;
};

// Writes the question's judgement, then its study date, then appends the
// history row, in one transaction. On any failure all three are rolled back,
// the history table shows the rows it showed before, and AppError is thrown.
void storeAnswer(const AnswerStore &store, const AnswerRecord &answer);

} // namespace answering
