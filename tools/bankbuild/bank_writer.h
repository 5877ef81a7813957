// Writes a checked bank as a new study database, all or nothing.
#pragma once

#include "bankbuild/validator.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

#include <functional>

namespace bankbuild {

// The error for an output file that already exists: it is never replaced.
QString outputExistsMessage(const QString &outputPath);

// Called now and then with the number of questions written so far.
using WriteProgress = std::function<void(int done, int total)>;

// Creates `outputPath` holding the schema, one QBANK row per question and the
// version row. `figures` maps a figure path as kept in the questions to its PNG
// bytes. The database is built in a temporary file beside the output and renamed
// to it only when complete; an existing file is never replaced. Throws AppError
// and leaves nothing behind on any failure.
void writeBank(const QString &outputPath, const QVector<Question> &questions,
               const QHash<QString, QByteArray> &figures, const QString &version,
               const WriteProgress &progress = {});

} // namespace bankbuild
