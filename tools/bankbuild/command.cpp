/*
 * Parses the bankbuild arguments, runs one of four actions (help, category listing, statistics or
 * a build) and turns the outcome into an exit code. A build passes buildBank a progress callback
 * that feeds ProgressPrinter, then prints warnings and faults on the error stream, sorted by
 * place, and the summary on the output stream. Statistics run checkSource and computeStats and
 * write nothing to disk. Each path flushes the streams it wrote to before returning.
 */
#include "bankbuild/command.h"

#include "bankbuild/bank_builder.h"
#include "bankbuild/bank_stats.h"
#include "bankbuild/names.h"
#include "db/schema.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

namespace bankbuild {

namespace {

// Progress on stderr, only once a build has run long enough to be worth it:
// redrawn in place on a terminal, an occasional line otherwise (build logs).
class ProgressPrinter
{
public:
    ProgressPrinter(QTextStream &err, bool terminal) : m_err(err), m_terminal(terminal)
    {
        m_clock.start();
    }

    // Nothing is shown in the first 500 ms, so a short build prints no progress at all. After
    // that, a stage end (done == total) skips the interval, so each stage's final count appears.
    // Other calls show only once the interval has passed: 100 ms on a terminal, 2000 ms in a log.
    // For example, on a terminal a call at 750 ms after one shown at 700 ms is skipped, unless it
    // ends its stage.
    void update(const QString &stage, int done, int total)
    {
        const qint64 now = m_clock.elapsed();
        const bool stageEnd = done == total;
        if (now < kQuietStartMs)
            return;
        const qint64 interval = m_terminal ? kTerminalIntervalMs : kLogIntervalMs;
        if (!stageEnd && m_lastShown >= 0 && now - m_lastShown < interval)
            return;
        // Log lines stay on screen, so a second call for the same finished stage and count would
        // repeat a line. Redrawing it on a terminal is harmless.
        if (!m_terminal && stageEnd && stage == m_lastStage && done == m_lastDone)
            return;
        m_lastShown = now;
        m_lastStage = stage;
        m_lastDone = done;
        const QString text = QStringLiteral("%1 %2/%3").arg(stage).arg(done).arg(total);
        if (m_terminal) {
            // The carriage return and the erase-line control sequence overwrite the previous
            // progress text instead of adding a new line.
            m_err << "\r\x1b[K" << text;
            m_shownInPlace = true;
        } else {
            m_err << text << '\n';
        }
        m_err.flush();
    }

    // Clears the in-place line so that later messages start on a clean line. Nothing is written if
    // no line was ever drawn in place.
    void finish()
    {
        if (m_shownInPlace) {
            m_err << "\r\x1b[K";
            m_err.flush();
        }
    }

private:
    static constexpr qint64 kQuietStartMs = 500;
    static constexpr qint64 kTerminalIntervalMs = 100;
    static constexpr qint64 kLogIntervalMs = 2000;

    QTextStream &m_err;
    const bool m_terminal;
    QElapsedTimer m_clock;
    // -1 means nothing has been shown yet, so the first call past the quiet start is never held
    // back by the interval.
    qint64 m_lastShown = -1;
    QString m_lastStage;
    int m_lastDone = -1;
    bool m_shownInPlace = false;
};

// Names come from db::middleCategories and db::examNames at the same index as each count. Counts
// are right-aligned to 5 columns and category numbers, counted from 1, to 4.
void printSummary(QTextStream &out, const BankSummary &summary)
{
    out << QStringLiteral("問題数 %1（バージョン %2）\n").arg(summary.questions).arg(summary.version);
    out << QStringLiteral("中分類別:\n");
    for (int i = 0; i < summary.perCategory.size(); ++i) {
        out << QStringLiteral("%1 %2  %3\n")
                   .arg(i + 1, 4).arg(summary.perCategory.at(i), 5).arg(db::middleCategories().at(i));
    }
    out << QStringLiteral("試験別:\n");
    for (int i = 0; i < summary.perExam.size(); ++i)
        out << QStringLiteral("     %1  %2\n").arg(summary.perExam.at(i), 5).arg(db::examNames().at(i));
    out << QStringLiteral("図 %1\n").arg(summary.figures);
    out << QStringLiteral("出力 %1\n").arg(summary.output);
}

// Faults and warnings together, in file and line order.
void printProblems(QTextStream &err, const Problems &faults, const Problems &warnings)
{
    // Faults are placed first and the sort is stable, so on a shared line faults print before
    // warnings.
    Problems all = faults + warnings;
    sortByPlace(all);
    for (const Problem &problem : all)
        err << problem.text() << '\n';
}

const char *const kUsageLine =
    "使い方: bankbuild [--quiet] SOURCE_FOLDER OUTPUT.db\n"
    "        bankbuild --stats SOURCE_FOLDER\n"
    "        bankbuild --categories | --help\n";

int usageError(QTextStream &err, const QString &message)
{
    err << "bankbuild: " << message << '\n' << QString::fromUtf8(kUsageLine);
    err.flush();
    return ExitUsageOrIo;
}

// A missing or non-folder path exits with 2 before any check. Otherwise the report is printed even
// when the source has problems, and only the exit code of 1 tells the two cases apart.
int runStats(const QString &sourceFolder, QTextStream &out, QTextStream &err)
{
    if (!QFileInfo(sourceFolder).isDir()) {
        err << QStringLiteral("bankbuild: 問題集のフォルダ %1 がありません\n").arg(sourceFolder);
        err.flush();
        return ExitUsageOrIo;
    }
    const CheckedSource source = checkSource(sourceFolder);
    out << statsReport(computeStats(source));
    out.flush();
    return source.problems.isEmpty() ? ExitOk : ExitInvalidSource;
}

} // namespace

QString usageText()
{
    return QString::fromUtf8(kUsageLine) + QStringLiteral(R"(
SOURCE_FOLDER の問題集から、Brenquil の問題集データベース OUTPUT.db を作ります。
先にすべてのファイルを確かめ、誤りは一つずつ「ファイル:行: 項目: 何が誤りか」の
形で示します。誤りが一つでもあれば何も書き込みません。既にある OUTPUT.db は
上書きしません。解答ページで崩れて表示される行（枠より広いまま次の行に続く行、
文の途中での改行、1行に収まらない選択肢）は「警告:」として示しますが、
データベースは作ります。

  --quiet        誤りと警告だけを示す（進み具合と結果の集計を出さない）
  --stats        問題集を確かめて統計を示す（分類・試験・正解の記号の数など）。
                 何も書き込まない
  --categories   23 の中分類と、その大分類・分野を示す
  --help         この説明を示す

問題集のフォルダ:
  version.txt        1行目: 問題集のバージョン
  questions/*.txt    問題のレコード（UTF-8、ファイル名の順に読む）
  figures/           レコードが指す SVG または PNG の図（600 × 300 px 以内）

レコード（「#」で始まる行はメモ）:
  === 101
  exam: 2022年クオリム1
  number: 1
  category: ネットワーク
  category_main: 技術要素        （省略できる。書くなら中分類に合うこと）
  keyword: IPアドレス
  correct: ウ
  quest_fig: figures/101.svg     （省略できる）
  explain_fig: figures/101e.svg  （省略できる）
  question:
    問題文。各行は半角空白2文字（またはタブ）で字下げします。
    段落は改行せず1行に書きます（窓が枠の幅で折り返します）。
  answer:
    ア　選択肢
    イ　選択肢
    ウ　選択肢
    エ　選択肢
  explain:
    解説
  point:
    ポイント

終了コード: 0 作成した（警告があっても 0）、1 問題集に誤りがある（何も書き込まない）、
2 使い方の誤りやファイルの誤り（OUTPUT.db が既にあるときなど）。
--stats は、誤りがなければ 0、あれば 1。
)");
}

// Arguments are read left to right. --help, -h and --categories act at once and ignore the rest,
// but an unknown option met before them gives a usage error instead. Options may follow positional
// arguments. After "--" every argument is positional, and a lone "-" is positional because option
// matching needs more than one character.
int runCommand(const QStringList &arguments, QTextStream &out, QTextStream &err, bool errIsTerminal)
{
    bool quiet = false;
    bool stats = false;
    bool optionsEnded = false;
    QStringList positional;
    for (const QString &argument : arguments) {
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            out << usageText();
            out.flush();
            return ExitOk;
        } else if (!optionsEnded && argument == QLatin1String("--categories")) {
            out << categoryListing();
            out.flush();
            return ExitOk;
        } else if (!optionsEnded && argument == QLatin1String("--quiet")) {
            quiet = true;
        } else if (!optionsEnded && argument == QLatin1String("--stats")) {
            stats = true;
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            return usageError(err, QStringLiteral("知らないオプション %1 です").arg(argument));
        } else {
            positional << argument;
        }
    }
    // --stats takes exactly one folder and ignores --quiet.
    if (stats) {
        if (positional.size() != 1)
            return usageError(err, QStringLiteral("--stats には SOURCE_FOLDER を一つ指定してください"));
        return runStats(positional.at(0), out, err);
    }
    if (positional.size() != 2)
        return usageError(err, QStringLiteral("SOURCE_FOLDER と OUTPUT.db を指定してください"));

    // The printer exists even under --quiet so that finish() can be called on every path; it is
    // only fed through the callback, which --quiet leaves unset.
    ProgressPrinter printer(err, errIsTerminal);
    BuildProgress progress;
    if (!quiet) {
        progress = [&printer](const QString &stage, int done, int total) {
            printer.update(stage, done, total);
        };
    }
    const BuildResult result = buildBank(positional.at(0), positional.at(1), progress);
    printer.finish();

    for (const QString &name : result.removedTemporaries)
        err << QStringLiteral("bankbuild: 中断されたビルドが残した一時ファイル %1 を削除しました\n").arg(name);
    switch (result.status) {
    case BuildStatus::Ok:
        // On success only warnings can remain, and they never change the exit code of 0.
        printProblems(err, {}, result.warnings);
        if (!result.warnings.isEmpty()) {
            err << QStringLiteral("bankbuild: 警告 %1 件。データベースは作りました（警告は終了コードを変えません）\n")
                       .arg(result.warnings.size());
        }
        err.flush();
        if (!quiet) {
            printSummary(out, result.summary);
            out.flush();
        }
        return ExitOk;
    case BuildStatus::Invalid:
        printProblems(err, result.problems, result.warnings);
        err << QStringLiteral("bankbuild: 誤り %1 件、警告 %2 件。データベースは作っていません"
                              "（誤りを直して、もう一度実行してください）\n")
                   .arg(result.problems.size()).arg(result.warnings.size());
        err.flush();
        return ExitInvalidSource;
    // Failed leaves the switch to print result.error; any status the cases above do not return
    // from also reaches that message and exit code 2.
    case BuildStatus::Failed:
        break;
    }
    err << "bankbuild: " << result.error << '\n';
    err.flush();
    return ExitUsageOrIo;
}

} // namespace bankbuild
