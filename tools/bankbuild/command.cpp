#include "bankbuild/command.h"

#include "bankbuild/bank_builder.h"
#include "db/schema.h"

#include <QElapsedTimer>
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

    void update(const QString &stage, int done, int total)
    {
        const qint64 now = m_clock.elapsed();
        const bool stageEnd = done == total;
        if (now < kQuietStartMs)
            return;
        const qint64 interval = m_terminal ? kTerminalIntervalMs : kLogIntervalMs;
        if (!stageEnd && m_lastShown >= 0 && now - m_lastShown < interval)
            return;
        if (!m_terminal && stageEnd && stage == m_lastStage && done == m_lastDone)
            return;
        m_lastShown = now;
        m_lastStage = stage;
        m_lastDone = done;
        const QString text = QStringLiteral("%1 %2/%3").arg(stage).arg(done).arg(total);
        if (m_terminal) {
            m_err << "\r\x1b[K" << text;
            m_shownInPlace = true;
        } else {
            m_err << text << '\n';
        }
        m_err.flush();
    }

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
    qint64 m_lastShown = -1;
    QString m_lastStage;
    int m_lastDone = -1;
    bool m_shownInPlace = false;
};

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

int usageError(QTextStream &err, const QString &message)
{
    err << "bankbuild: " << message << '\n'
        << "Usage: bankbuild [--quiet] [--help] SOURCE_FOLDER OUTPUT.db\n";
    return ExitUsageOrIo;
}

} // namespace

QString usageText()
{
    return QStringLiteral(R"(Usage: bankbuild [--quiet] [--help] SOURCE_FOLDER OUTPUT.db

Builds the Brenquil study database OUTPUT.db (問題集データベース) from the
question bank in SOURCE_FOLDER. Every file is checked first; each fault is
printed as "file:line: field: what is wrong" and nothing is written until the
whole bank is correct. An existing OUTPUT.db is never replaced.

  --quiet   print only faults and errors (no progress, no summary)
  --help    show this text

Source folder:
  version.txt        first line: the bank's version text
  questions/*.txt    question records, UTF-8, read in file-name order
  figures/           SVG or PNG figures named by the records

A record (lines starting with "#" are comments):
  === 101
  exam: 2022年クオリム1
  number: 1
  category: ネットワーク
  category_main: 技術要素        (optional; must match the category)
  keyword: IPアドレス
  correct: ウ
  quest_fig: figures/101.svg     (optional)
  explain_fig: figures/101e.svg  (optional)
  question:
    問題文。各行は空白2文字で字下げします。
  answer:
    ア　選択肢
    イ　選択肢
    ウ　選択肢
    エ　選択肢
  explain:
    解説
  point:
    ポイント

Exit codes: 0 built, 1 faults in the source, 2 usage or file error.
)");
}

int runCommand(const QStringList &arguments, QTextStream &out, QTextStream &err, bool errIsTerminal)
{
    bool quiet = false;
    bool optionsEnded = false;
    QStringList positional;
    for (const QString &argument : arguments) {
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            out << usageText();
            out.flush();
            return ExitOk;
        } else if (!optionsEnded && argument == QLatin1String("--quiet")) {
            quiet = true;
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            return usageError(err, QStringLiteral("unknown option %1").arg(argument));
        } else {
            positional << argument;
        }
    }
    if (positional.size() != 2)
        return usageError(err, QStringLiteral("expected SOURCE_FOLDER and OUTPUT.db"));

    ProgressPrinter printer(err, errIsTerminal);
    BuildProgress progress;
    if (!quiet) {
        progress = [&printer](const QString &stage, int done, int total) {
            printer.update(stage, done, total);
        };
    }
    const BuildResult result = buildBank(positional.at(0), positional.at(1), progress);
    printer.finish();

    switch (result.status) {
    case BuildStatus::Ok:
        if (!quiet) {
            printSummary(out, result.summary);
            out.flush();
        }
        return ExitOk;
    case BuildStatus::Invalid:
        for (const Problem &problem : result.problems)
            err << problem.text() << '\n';
        err << QStringLiteral("bankbuild: %1 fault(s) found; nothing was written\n").arg(result.problems.size());
        err.flush();
        return ExitInvalidSource;
    case BuildStatus::Failed:
        break;
    }
    err << "bankbuild: " << result.error << '\n';
    err.flush();
    return ExitUsageOrIo;
}

} // namespace bankbuild
