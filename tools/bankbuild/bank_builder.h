// Builds a study database from a bank's source folder: reads and checks every
// file, renders the figures and writes the database, or reports every fault
// found and writes nothing.
#pragma once

#include "bankbuild/problem.h"

#include <QString>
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
    Problems problems;
    QString error;
    BankSummary summary;
};

// Reports the steps as they go: `stage` is "読み込み" (files read), "図の変換" (figures
// rendered) or "書き込み" (questions written).
using BuildProgress = std::function<void(const QString &stage, int done, int total)>;

BuildResult buildBank(const QString &sourceFolder, const QString &outputPath,
                      const BuildProgress &progress = {});

} // namespace bankbuild
