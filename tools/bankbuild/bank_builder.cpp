#include "bankbuild/bank_builder.h"

#include "bankbuild/bank_writer.h"
#include "bankbuild/figure_renderer.h"
#include "bankbuild/source_parser.h"
#include "bankbuild/validator.h"
#include "db/error.h"
#include "db/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

namespace bankbuild {

namespace {

const char *const kVersionFile = "version.txt";
const char *const kQuestionFolder = "questions";

struct SourceFiles
{
    QVector<SourceRecord> records;
    Problems problems;
};

// The first line of version.txt is the bank's version text.
QString readVersion(const QDir &folder, Problems &problems)
{
    const QString name = QString::fromLatin1(kVersionFile);
    const QString field = QStringLiteral("version");
    QFile file(folder.filePath(name));
    if (!file.exists()) {
        problems.append({name, 0, field, QStringLiteral("missing: put the bank's version text on its first line")});
        return QString();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        problems.append({name, 0, field, QStringLiteral("cannot read: %1").arg(file.errorString())});
        return QString();
    }
    QByteArray line = file.readLine();
    if (line.startsWith("\xEF\xBB\xBF"))
        line.remove(0, 3);
    if (!QByteArrayView(line).isValidUtf8()) {
        problems.append({name, 1, field, QStringLiteral("invalid UTF-8 on this line (save the file as UTF-8)")});
        return QString();
    }
    const QString version = QString::fromUtf8(line).trimmed();
    if (version.isEmpty())
        problems.append({name, 1, field, QStringLiteral("the first line is empty")});
    return version;
}

SourceFiles readQuestionFiles(const QDir &folder, const BuildProgress &progress)
{
    SourceFiles source;
    const QDir questions(folder.filePath(QString::fromLatin1(kQuestionFolder)));
    QStringList names = questions.entryList({QStringLiteral("*.txt")}, QDir::Files);
    std::sort(names.begin(), names.end()); // plain file-name order on every system
    for (int i = 0; i < names.size(); ++i) {
        const QString label = QStringLiteral("%1/%2").arg(QString::fromLatin1(kQuestionFolder), names.at(i));
        QFile file(questions.filePath(names.at(i)));
        if (!file.open(QIODevice::ReadOnly)) {
            source.problems.append({label, 0, QStringLiteral("file"),
                                    QStringLiteral("cannot read: %1").arg(file.errorString())});
            continue;
        }
        ParsedFile parsed = parseQuestionFile(label, file.readAll());
        source.records += parsed.records;
        source.problems += parsed.problems;
        if (progress)
            progress(QStringLiteral("読み込み"), i + 1, names.size());
    }
    if (source.records.isEmpty()) {
        source.problems.append({QString::fromLatin1(kQuestionFolder), 0, QStringLiteral("record"),
                                QStringLiteral("no questions at all (records go in questions/*.txt)")});
    }
    return source;
}

// Renders every figure named by the questions once, and reports a fault at every
// line that names a figure that cannot be used.
QHash<QString, QByteArray> renderFigures(const QDir &folder, const QVector<Question> &questions,
                                         Problems &problems, const BuildProgress &progress)
{
    QStringList paths;
    QSet<QString> seen;
    for (const Question &q : questions) {
        for (const FigureRef *ref : {&q.questFig, &q.explainFig}) {
            if (ref->isSet() && !seen.contains(ref->path)) {
                seen.insert(ref->path);
                paths.append(ref->path);
            }
        }
    }

    // Figures are independent of each other, so batches of them are rendered on
    // all cores; between batches the progress is reported from this thread.
    QHash<QString, QByteArray> figures;
    QHash<QString, QString> errors;
    constexpr int kBatch = 40;
    for (int start = 0; start < paths.size(); start += kBatch) {
        const QStringList batch = paths.mid(start, kBatch);
        const QList<RenderedFigure> rendered = QtConcurrent::blockingMapped(
            batch, [&folder](const QString &path) { return renderFigure(folder.filePath(path)); });
        for (int i = 0; i < batch.size(); ++i) {
            if (rendered.at(i).ok())
                figures.insert(batch.at(i), rendered.at(i).png);
            else
                errors.insert(batch.at(i), rendered.at(i).error);
        }
        if (progress)
            progress(QStringLiteral("図の変換"), start + batch.size(), paths.size());
    }

    for (const Question &q : questions) {
        const QPair<const FigureRef *, QString> uses[] = {
            {&q.questFig, QStringLiteral("quest_fig")}, {&q.explainFig, QStringLiteral("explain_fig")}};
        for (const auto &use : uses) {
            const auto error = errors.constFind(use.first->path);
            if (use.first->isSet() && error != errors.constEnd())
                problems.append({q.file, use.first->line, use.second, error.value()});
        }
    }
    return figures;
}

BankSummary summarize(const QString &output, const QString &version,
                      const QVector<Question> &questions, int figures)
{
    BankSummary summary;
    summary.output = output;
    summary.version = version;
    summary.questions = questions.size();
    summary.figures = figures;
    summary.perCategory.fill(0, db::middleCategories().size());
    summary.perExam.fill(0, db::examNames().size());
    for (const Question &q : questions) {
        ++summary.perCategory[db::categoryNumberOf(q.category) - 1];
        ++summary.perExam[db::examNames().indexOf(q.exam)];
    }
    return summary;
}

BuildResult failed(const QString &error)
{
    BuildResult result;
    result.status = BuildStatus::Failed;
    result.error = error;
    return result;
}

} // namespace

BuildResult buildBank(const QString &sourceFolder, const QString &outputPath,
                      const BuildProgress &progress)
{
    const QFileInfo sourceInfo(sourceFolder);
    if (!sourceInfo.isDir())
        return failed(QStringLiteral("the source folder %1 does not exist").arg(sourceFolder));
    // Checked first so a long build is not wasted; checked again when renaming.
    const QFileInfo outputInfo(outputPath);
    if (outputInfo.exists() || outputInfo.isSymLink())
        return failed(QStringLiteral("%1 already exists; it is not replaced").arg(outputPath));
    if (!outputInfo.absoluteDir().exists())
        return failed(QStringLiteral("the folder %1 does not exist").arg(outputInfo.absolutePath()));

    const QDir folder(sourceInfo.absoluteFilePath());
    Problems problems;
    const QString version = readVersion(folder, problems);
    SourceFiles source = readQuestionFiles(folder, progress);
    problems += source.problems;
    ValidatedBank bank = validateRecords(source.records);
    problems += bank.problems;
    const QHash<QString, QByteArray> figures = renderFigures(folder, bank.questions, problems, progress);

    if (!problems.isEmpty()) {
        std::stable_sort(problems.begin(), problems.end(), [](const Problem &a, const Problem &b) {
            return a.file != b.file ? a.file < b.file : a.line < b.line;
        });
        BuildResult result;
        result.status = BuildStatus::Invalid;
        result.problems = problems;
        return result;
    }

    try {
        writeBank(outputPath, bank.questions, figures, version, [&](int done, int total) {
            if (progress)
                progress(QStringLiteral("書き込み"), done, total);
        });
    } catch (const AppError &error) {
        return failed(error.message());
    }
    BuildResult result;
    result.status = BuildStatus::Ok;
    result.summary = summarize(outputPath, version, bank.questions, figures.size());
    return result;
}

} // namespace bankbuild
