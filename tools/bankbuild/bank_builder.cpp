#include "bankbuild/bank_builder.h"

#include "bankbuild/bank_writer.h"
#include "bankbuild/figure_renderer.h"
#include "bankbuild/source_encoding.h"
#include "bankbuild/source_parser.h"
#include "bankbuild/temporary_files.h"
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

// Parsed records and the faults found while reading, kept apart so the caller can validate the
// records and still report both.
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
        problems.append({name, 0, field,
                         QStringLiteral("ありません。問題集のバージョン（例: 2024年版 1.0）を1行目に書いた "
                                        "version.txt を作ってください")});
        return QString();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        problems.append({name, 0, field, QStringLiteral("読めません: %1").arg(file.errorString())});
        return QString();
    }
    const QByteArray content = file.readAll();
    const EncodingFault encoding = checkEncoding(content);
    // Encoding faults stop here, so the version text is only decoded from bytes that passed the
    // check.
    if (encoding.isSet()) {
        problems.append({name, encoding.firstLine, field, encoding.message});
        return QString();
    }
    QByteArrayView line(content);
    // A leading UTF-8 byte order mark is dropped so it does not become part of the version text.
    if (line.startsWith("\xEF\xBB\xBF"))
        line = line.sliced(3);
    const qsizetype end = line.indexOf('\n');
    // With no newline the whole content is the first line; trimmed() also drops a trailing
    // carriage return, so "1.0\r\n..." gives "1.0".
    const QString version = QString::fromUtf8(end < 0 ? line : line.first(end)).trimmed();
    if (version.isEmpty())
        problems.append({name, 1, field, QStringLiteral("1行目が空です。問題集のバージョンを1行目に書いてください")});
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
        // An unreadable file is reported and skipped, so the remaining files are still parsed and
        // all their faults come out in one run; the continue also skips its progress step.
        if (!file.open(QIODevice::ReadOnly)) {
            source.problems.append({label, 0, QStringLiteral("file"),
                                    QStringLiteral("読めません: %1").arg(file.errorString())});
            continue;
        }
        ParsedFile parsed = parseQuestionFile(label, file.readAll());
        source.records += parsed.records;
        source.problems += parsed.problems;
        if (progress)
            progress(QStringLiteral("読み込み"), i + 1, names.size());
    }
    // Files that could not be read are reported already.
    if (source.records.isEmpty() && source.problems.isEmpty()) {
        // Raised only when nothing else explains the empty result, so a folder whose files all
        // failed does not get a second, misleading fault.
        source.problems.append({QString::fromLatin1(kQuestionFolder), 0, QStringLiteral("record"),
                                QStringLiteral("問題が一つもありません。questions フォルダの .txt ファイルに"
                                               "レコードを書いてください")});
    }
    return source;
}

// Renders every figure named by the questions once, and reports a fault at every
// line that names a figure that cannot be used.
QHash<QString, QByteArray> renderFigures(const QDir &folder, const QVector<Question> &questions,
                                         Problems &problems, const BuildProgress &progress)
{
    // Collects each figure path once, in first-use order, with a question's own figure before its
    // explanation figure, so a file named by many questions is rendered once.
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
    // With 95 paths the batches are 0–39, 40–79 and 80–94, and progress reports 40/95, 80/95 and
    // 95/95.
    for (int start = 0; start < paths.size(); start += kBatch) {
        const QStringList batch = paths.mid(start, kBatch);
        // blockingMapped waits for the whole batch and returns results in input order, so
        // rendered.at(i) belongs to batch.at(i); this is also why capturing folder by reference is
        // sound.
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

    // A second pass over the questions turns each failed path into a fault at every line that
    // names it, so a broken figure used by three questions gives three faults.
    for (const Question &q : questions) {
        const QPair<const FigureRef *, QString> uses[] = {
            {&q.questFig, QStringLiteral("quest_fig")}, {&q.explainFig, QStringLiteral("explain_fig")}};
        for (const auto &use : uses) {
            const auto error = errors.constFind(use.first->path);
            // Only references that are set are reported.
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
    // Categories are numbered from 1, hence the index is the category number minus one.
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

CheckedSource checkSource(const QString &sourceFolder, const BuildProgress &progress)
{
    // The folder is made absolute so relative figure and question paths resolve the same however
    // the caller named it.
    const QDir folder(QFileInfo(sourceFolder).absoluteFilePath());
    CheckedSource checked;
    checked.version = readVersion(folder, checked.problems);
    SourceFiles source = readQuestionFiles(folder, progress);
    checked.problems += source.problems;
    // Validation runs even when reading already found faults, so one run lists version, file and
    // record faults together.
    checked.bank = validateRecords(source.records);
    checked.problems += checked.bank.problems;
    checked.warnings = checked.bank.warnings;
    return checked;
}

BuildResult buildBank(const QString &sourceFolder, const QString &outputPath,
                      const BuildProgress &progress)
{
    const QFileInfo sourceInfo(sourceFolder);
    // The source folder is checked first, so a missing folder gives one plain error instead of a
    // list of unreadable files.
    if (!sourceInfo.isDir())
        return failed(QStringLiteral("問題集のフォルダ %1 がありません").arg(sourceFolder));
    // Checked first so a long build is not wasted; checked again when renaming.
    const QFileInfo outputInfo(outputPath);
    // isSymLink() also catches a dangling link, for which exists() is false because it follows the
    // link.
    if (outputInfo.exists() || outputInfo.isSymLink())
        return failed(outputExistsMessage(outputPath));
    if (!outputInfo.absoluteDir().exists())
        return failed(QStringLiteral("出力先のフォルダ %1 がありません").arg(outputInfo.absolutePath()));
    // What a killed build left behind goes before anything else is written.
    const QStringList removed = removeLeftoverTemporaries(outputInfo.absolutePath());

    // Problems is a reference into checked, so the render faults below join the read and
    // validation faults in one list.
    CheckedSource checked = checkSource(sourceFolder, progress);
    Problems &problems = checked.problems;
    const QDir folder(sourceInfo.absoluteFilePath());
    // Figures are rendered even when faults are already known, so broken figures are reported in
    // the same run.
    const QHash<QString, QByteArray> figures = renderFigures(folder, checked.bank.questions, problems, progress);

    BuildResult result;
    result.removedTemporaries = removed;
    result.warnings = checked.warnings;
    sortByPlace(result.warnings);
    // Any fault stops the build before writeBank, so an Invalid result never leaves an output
    // file.
    if (!problems.isEmpty()) {
        sortByPlace(problems);
        result.status = BuildStatus::Invalid;
        result.problems = problems;
        return result;
    }

    // writeBank reports every failure as an AppError, which becomes a Failed result carrying its
    // message.
    try {
        writeBank(outputPath, checked.bank.questions, figures, checked.version, [&](int done, int total) {
            if (progress)
                progress(QStringLiteral("書き込み"), done, total);
        });
    } catch (const AppError &error) {
        result.status = BuildStatus::Failed;
        result.error = error.message();
        return result;
    }
    result.status = BuildStatus::Ok;
    // No fault was found, so every named figure rendered, and the map's size is the number of
    // distinct figure files stored.
    result.summary = summarize(outputPath, checked.version, checked.bank.questions, figures.size());
    return result;
}

} // namespace bankbuild
