// Figures about a bank's source for the people who edit it: how the questions
// spread over categories, fields and exams, how the correct letters balance,
// how often the one longest choice is the keyed one, the figures, the lines the
// builder warns about, and checks of the sample bank's house style.
#pragma once

#include "bankbuild/bank_builder.h"

#include <QList>
#include <QString>
#include <QVector>

namespace bankbuild {

struct BankStats
{
    QString version;
    int questions = 0;
    int faults = 0;   // faults the builder reports (the counts below still use what could be read)
    int warnings = 0; // lines the answer page would break badly
    QVector<int> perCategory; // in db::middleCategories() order
    QVector<int> perMajor;    // in db::majorCategories() order
    QVector<int> perField;    // in fieldNames() order
    QVector<int> perExam;     // in db::examNames() order
    QVector<int> perLetter;   // correct letters, in choiceLetters() order

    // Questions where one choice is longer than each other (in characters),
    // and how many of them key that choice.
    int withOneLongestChoice = 0;
    int longestIsKeyed = 0;

    int figureFiles = 0;        // distinct files named
    int questionFigures = 0;    // questions with a figure beside the question
    int explanationFigures = 0; // questions with a figure in the explanation

    // House style: the IDs of the questions that break it.
    int choicesWithFullStop = 0;            // choices ending with "。"
    QList<int> idsWithFullStopChoice;
    QList<int> idsWithoutVerdict;           // no "よって、Xが正しい。" for the keyed X ...
    QList<int> idsWithOtherVerdict;         // ... of which these name another letter
    int linesWithSpacedLatin = 0;           // a half-width space between Japanese and Latin text
    QList<int> idsWithSpacedLatin;
};

BankStats computeStats(const CheckedSource &source);

// The figures as text, the same for the same source, ready to paste.
QString statsReport(const BankStats &stats);

// True when `line` has a half-width space between Japanese text and half-width
// letters, digits or symbols ("IPv4 アドレス", "32 ビット").
bool hasSpacedLatin(const QString &line);

} // namespace bankbuild
