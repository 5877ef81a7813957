// Checks the raw records of a whole bank and turns them into questions ready to
// be written. Figures are only checked for a sound path here; whether the file
// exists and renders is checked when it is rendered.
#pragma once

#include "bankbuild/problem.h"
#include "bankbuild/source_parser.h"

#include <QString>
#include <QVector>

namespace bankbuild {

// A figure named by a record: the path as written, relative to the bank folder.
struct FigureRef
{
    QString path;
    int line = 0;
    bool isSet() const { return !path.isEmpty(); }
};

struct Question
{
    QString file; // where the record was written, for later problems
    int line = 0;
    int id = 0;
    QString exam;
    int number = 0;
    QString category;
    QString keyword;
    QString question;
    QString answer;
    QString correct;
    QString explain;
    QString point;
    FigureRef questFig;
    FigureRef explainFig;
};

struct ValidatedBank
{
    // One question per record, in source order, also for records with faults so
    // that their figures can still be checked; nothing may be written from it
    // unless `problems` is empty.
    QVector<Question> questions;
    Problems problems;
    // Text lines that the answer page would break badly; they do not stop a build.
    Problems warnings;
};

// Checks every record; duplicates of IDs and of (exam, number) pairs are looked
// for across all records, so pass the records of every file at once.
ValidatedBank validateRecords(const QVector<SourceRecord> &records);

// The four choice letters, in order.
const QStringList &choiceLetters();

} // namespace bankbuild
