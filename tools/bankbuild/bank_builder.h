// Builds a study database from a bank's source folder: reads and checks every
// file, renders the figures and writes the database, or reports every fault
// found and writes nothing.
#pragma once

#include "bankbuild/problem.h"
#include "bankbuild/validator.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace bankbuild {

struct BankSummary
{
    QString output;
    QString version;
    int questions = 0;
    int figures = 0;           // distinct figure files stored
    QVector<int> perCategory;  // question counts in db::middleCategories() order
    QVector<int> perExam;      // question counts in db::examNames() order
};

enum class BuildStatus {
    Ok,      // the database was written
    Invalid, // the source has faults, listed in `problems`; nothing was written
    Failed,  // the folders or the output could not be used; see `error`
};

struct BuildResult
{
    BuildStatus status = BuildStatus::Failed;
    Problems problems; // faults, in file and line order
    Problems warnings; // lines the answer page would break badly, in file and line order
    QString error;
    BankSummary summary;
    QStringList removedTemporaries; // left behind by a killed build and removed
};

// Reports the steps as they go: `stage` is "読み込み" (files read), "図の変換" (figures
// rendered) or "書き込み" (questions written).
using BuildProgress = std::function<void(const QString &stage, int done, int total)>;

// Every fault and warning found by reading and checking the source; figures are
// only checked for a sound path, not rendered.
struct CheckedSource
{
    QString version;
    ValidatedBank bank;
    Problems problems;
    Problems warnings;
};

CheckedSource checkSource(const QString &sourceFolder, const BuildProgress &progress = {});

BuildResult buildBank(const QString &sourceFolder, const QString &outputPath,
                      const BuildProgress &progress = {});

} // namespace bankbuild
