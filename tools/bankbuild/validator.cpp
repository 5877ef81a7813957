/*
 * Checks what the parsed records mean and turns each into a Question, adding errors to the bank's
 * problems and badly broken text lines to its warnings. validateRecords runs one Validator over
 * all records in order, so its maps of first-seen IDs and exam/number pairs find duplicates across
 * files and name the earlier place. For each record, check validates the ID, reports missing
 * required fields, then checks each field. A missing field reads as an empty string or zero
 * through value and lineOf, and each check skips its own rules when its field is absent, so a
 * missing field is reported once. The question is appended whatever was found.
 */
#include "bankbuild/validator.h"

#include "bankbuild/names.h"
#include "bankbuild/text_width.h"
#include "db/schema.h"

#include <QDir>
#include <QHash>
#include <QPair>
#include <QRegularExpression>

namespace bankbuild {

// The order matters: checkAnswer expects line i to begin with letter i, and checkCorrect accepts
// only these four.
const QStringList &choiceLetters()
{
    static const QStringList letters = {QStringLiteral("ア"), QStringLiteral("イ"),
                                        QStringLiteral("ウ"), QStringLiteral("エ")};
    return letters;
}

namespace {

const QChar kIdeographicSpace(0x3000);
constexpr int kLargestNumber = 2147483647;

// A positive whole number written with half-width digits, small enough for
// the database's integer columns; `fault` says what is wrong otherwise.
struct ParsedNumber
{
    int value = 0;
    QString fault;
};

// Accepts only ASCII digits; NFKC serves only the message, turning "１０１" into the "101" it
// suggests. Zero and values above kLargestNumber, the largest 32-bit int, are refused.
ParsedNumber positiveInteger(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    ParsedNumber number;
    if (text.isEmpty()) {
        number.fault = QStringLiteral("空です。半角数字で1以上の整数を書いてください（例: 101）");
        return number;
    }
    const QString halfWidth = text.normalized(QString::NormalizationForm_KC);
    if (!digits.match(text).hasMatch()) {
        if (digits.match(halfWidth).hasMatch()) {
            number.fault = QStringLiteral("「%1」は全角数字です。半角数字で「%2」と書いてください").arg(text, halfWidth);
        } else {
            number.fault = QStringLiteral("「%1」は正の整数ではありません。半角数字で1以上の整数を書いてください"
                                          "（例: 101）")
                               .arg(text);
        }
        return number;
    }
    QString significant = text;
    // Leading zeros are dropped but one digit stays: "007" becomes "7", and "000" becomes "0",
    // which is refused below.
    while (significant.size() > 1 && significant.startsWith(QLatin1Char('0')))
        significant.remove(0, 1);
    // More than ten significant digits always exceed 2147483647, so such text is not converted at
    // all; "2147483648" has ten digits and fails the comparison below.
    const qint64 value = significant.size() > 10 ? qint64(kLargestNumber) + 1 : significant.toLongLong();
    if (value > kLargestNumber) {
        number.fault = QStringLiteral("「%1」は大きすぎます。%2 以下の整数にしてください").arg(text).arg(kLargestNumber);
    } else if (value == 0) {
        number.fault = QStringLiteral("0 は使えません。1以上の整数にしてください");
    } else {
        number.value = int(value);
    }
    return number;
}

// The "file:line" form used to point at a first occurrence in duplicate messages.
QString where(const QString &file, int line)
{
    return QStringLiteral("%1:%2").arg(file).arg(line);
}

// " 近い名前: …" or " (hint)" after a message about an unknown name.
QString withHint(const QString &message, const QString &text, const QStringList &names, const QString &otherwise)
{
    // The hint from nameHint replaces `otherwise` when it is not empty; checkCategory passes an
    // empty `otherwise` and appends its own note after.
    const QString hint = nameHint(text, names);
    return message + (hint.isEmpty() ? otherwise : hint);
}

class Validator
{
public:
    explicit Validator(ValidatedBank &out) : m_out(out) {}

    void check(const SourceRecord &record)
    {
        // Valid only during this call; the helpers below read the current record through it.
        m_record = &record;
        Question question;
        question.file = record.file;
        question.line = record.line;
        question.id = checkId();
        // A missing field has no line of its own, so it is reported at the header's line.
        for (const QString &name : requiredFieldNames()) {
            if (record.fields.contains(name))
                continue;
            const bool block = blockFieldNames().contains(name);
            report(record.line, name,
                   block ? QStringLiteral("必須の項目がありません。「%1:」の行と、その下に半角空白2文字で"
                                          "字下げした文章を加えてください").arg(name)
                         : QStringLiteral("必須の項目がありません。「%1: 値」の行を加えてください").arg(name));
        }
        question.exam = checkExam();
        question.number = checkNumber(question.exam);
        question.category = checkCategory();
        question.keyword = nonEmpty(QStringLiteral("keyword"));
        question.question = nonEmpty(QStringLiteral("question"));
        question.answer = checkAnswer();
        question.correct = checkCorrect();
        question.explain = nonEmpty(QStringLiteral("explain"));
        question.point = nonEmpty(QStringLiteral("point"));
        question.questFig = checkFigure(QStringLiteral("quest_fig"));
        question.explainFig = checkFigure(QStringLiteral("explain_fig"));
        checkWidths();
        m_out.questions.append(question);
    }

private:
    bool has(const QString &name) const { return m_record->fields.contains(name); }
    QString value(const QString &name) const { return m_record->fields.value(name).value; }
    int lineOf(const QString &name) const { return m_record->fields.value(name).line; }

    void report(int line, const QString &field, const QString &message)
    {
        m_out.problems.append(Problem{m_record->file, line, field, message});
    }

    int checkId()
    {
        const ParsedNumber id = positiveInteger(m_record->idText);
        if (!id.fault.isEmpty()) {
            report(m_record->line, QStringLiteral("ID"), id.fault);
            return 0;
        }
        // A repeated ID names the place of its first use, and only that first place is stored, so
        // a third copy also points at the first.
        const auto first = m_firstId.constFind(id.value);
        if (first != m_firstId.constEnd()) {
            report(m_record->line, QStringLiteral("ID"),
                   QStringLiteral("ID %1 は既に使われています（最初は %2）。ほかの番号にしてください")
                       .arg(id.value).arg(first.value()));
            // The repeated ID is still returned, so the question keeps it.
            return id.value;
        }
        m_firstId.insert(id.value, where(m_record->file, m_record->line));
        return id.value;
    }

    QString checkExam()
    {
        const QString field = QStringLiteral("exam");
        const QString exam = value(field);
        // An unknown exam is still returned and becomes part of the key in checkNumber.
        if (has(field) && !db::examNames().contains(exam)) {
            report(lineOf(field), field,
                   withHint(QStringLiteral("試験名「%1」はありません。").arg(exam), exam, db::examNames(),
                            QStringLiteral("33 の試験名「2022年クオリム1」…「2009年クオリム2」、"
                                           "「2008年クオリム」…「2004年クオリム」のどれかを書いてください")));
        }
        return exam;
    }

    // Also finds a second question with the same exam and number.
    int checkNumber(const QString &exam)
    {
        const QString examField = QStringLiteral("exam");
        const QString field = QStringLiteral("number");
        if (!has(field))
            return 0;
        const ParsedNumber number = positiveInteger(value(field));
        if (!number.fault.isEmpty()) {
            report(lineOf(field), field, number.fault);
            return 0;
        }
        // Without an exam there is no pair to compare, so no duplicate is looked for.
        if (!has(examField))
            return number.value;
        const QPair<QString, int> key(exam, number.value);
        const auto first = m_firstExamNumber.constFind(key);
        if (first != m_firstExamNumber.constEnd()) {
            report(lineOf(field), field,
                   QStringLiteral("「%1」の問 %2 は既にあります（最初は %3）。番号か試験名を変えてください")
                       .arg(exam).arg(number.value).arg(first.value()));
        } else {
            m_firstExamNumber.insert(key, where(m_record->file, lineOf(field)));
        }
        return number.value;
    }

    QString checkCategory()
    {
        const QString field = QStringLiteral("category");
        const QString category = value(field);
        if (!has(field))
            return category;
        // A result of 0 is taken as an unknown name, and the main category is then not compared.
        if (db::categoryNumberOf(category) == 0) {
            report(lineOf(field), field,
                   withHint(QStringLiteral("中分類「%1」はありません。").arg(category), category,
                            db::middleCategories(), QString())
                       + QStringLiteral("（23 の中分類は bankbuild --categories で一覧できます）"));
            return category;
        }
        const QString mainField = QStringLiteral("category_main");
        const QString major = db::majorCategoryOf(category);
        // category_main is optional; when absent nothing is compared.
        if (has(mainField) && value(mainField) != major) {
            report(lineOf(mainField), mainField,
                   QStringLiteral("大分類「%1」は中分類に合いません。「%2」は「%3」に属します。「%3」と書くか、"
                                  "この行を消してください（大分類は中分類から決まります）")
                       .arg(value(mainField), category, major));
        }
        return category;
    }

    QString nonEmpty(const QString &field)
    {
        const QString text = value(field);
        // Text of only whitespace counts as empty; a missing field was already reported in check.
        if (has(field) && text.trimmed().isEmpty())
            report(lineOf(field), field, QStringLiteral("空です。内容を書いてください"));
        return text;
    }

    QString checkAnswer()
    {
        const QString field = QStringLiteral("answer");
        const QString text = value(field);
        if (!has(field))
            return text;
        const QStringList lines = text.split(QLatin1Char('\n'));
        const QString rule = QStringLiteral("選択肢は「ア　」「イ　」「ウ　」「エ　」（記号と全角空白）で始まる"
                                            "4行を、この順に書いてください");
        // Splitting an empty text gives one line, so it is counted as zero; a trailing empty line
        // makes five lines and fails.
        if (text.isEmpty() || lines.size() != 4) {
            report(lineOf(field), field,
                   QStringLiteral("選択肢が %1 行あります。%2（空行も1行に数えます）")
                       .arg(text.isEmpty() ? 0 : lines.size()).arg(rule));
            return text;
        }
        for (int i = 0; i < 4; ++i) {
            const QString &letter = choiceLetters().at(i);
            const QString &line = lines.at(i);
            if (line.startsWith(letter + kIdeographicSpace))
                continue;
            QString fault;
            if (line.startsWith(letter + QLatin1Char(' ')))
                fault = QStringLiteral("記号「%1」の後の空白が半角です。全角空白「　」にしてください").arg(letter);
            else if (line.startsWith(letter))
                fault = QStringLiteral("記号「%1」の後に全角空白「　」を入れてください").arg(letter);
            else
                fault = QStringLiteral("%1行目が「%2」で始まっていません。%3").arg(i + 1).arg(letter + kIdeographicSpace, rule);
            // The block starts on the line below "answer:", so choice i is on lineOf + 1 + i; only
            // the first bad line is reported.
            report(lineOf(field) + 1 + i, field, fault);
            break;
        }
        return text;
    }

    QString checkCorrect()
    {
        const QString field = QStringLiteral("correct");
        const QString letter = value(field);
        if (has(field) && !choiceLetters().contains(letter)) {
            // NFKC maps half-width katakana to full width, so "ｱ" is recognized and the message
            // suggests "ア".
            const QString normalized = letter.normalized(QString::NormalizationForm_KC);
            report(lineOf(field), field,
                   choiceLetters().contains(normalized)
                       ? QStringLiteral("「%1」は半角カタカナです。全角で「%2」と書いてください").arg(letter, normalized)
                       : QStringLiteral("「%1」はア、イ、ウ、エのどれでもありません。正解の記号を1文字で書いてください")
                             .arg(letter));
        }
        return letter;
    }

    FigureRef checkFigure(const QString &field)
    {
        if (!has(field))
            return FigureRef();
        const QString path = value(field);
        const int line = lineOf(field);
        if (path.isEmpty()) {
            report(line, field, QStringLiteral("パスが空です。図がないときはこの行を消してください"));
            return FigureRef();
        }
        // Figures live inside the bank folder so the bank builds the same anywhere.
        const QString clean = QDir::cleanPath(path);
        if (QDir::isAbsolutePath(path) || clean == QLatin1String("..")
            || clean.startsWith(QLatin1String("../"))) {
            report(line, field,
                   QStringLiteral("「%1」は問題集のフォルダの外を指しています。フォルダの中への相対パスで"
                                  "書いてください（例: figures/101.svg）")
                       .arg(path));
            return FigureRef();
        }
        // The text after the last dot, lowercased, so "a.SVG" passes; a name with no dot yields
        // the whole name and fails.
        const QString suffix = path.section(QLatin1Char('.'), -1).toLower();
        if (suffix != QLatin1String("svg") && suffix != QLatin1String("png")) {
            report(line, field,
                   QStringLiteral("「%1」は .svg でも .png でもありません。図は SVG か PNG で用意してください").arg(path));
            return FigureRef();
        }
        // The cleaned path is stored, not the text as written.
        return FigureRef{clean, line};
    }

    // Warnings for text lines that the answer page would break badly.
    void checkWidths()
    {
        const QPair<QString, TextBox> blocks[] = {
            {QStringLiteral("question"), TextBox::Question},
            {QStringLiteral("answer"), TextBox::Choices},
            {QStringLiteral("explain"), TextBox::Explanation},
            {QStringLiteral("point"), TextBox::Point},
        };
        for (const auto &block : blocks) {
            if (has(block.first)) {
                // A block's first text line is the one below its field name.
                checkTextBlock(m_record->file, lineOf(block.first) + 1, block.first, value(block.first),
                               block.second, m_meter, m_out.warnings);
            }
        }
    }

    ValidatedBank &m_out;
    const SourceRecord *m_record = nullptr;
    // Each ID mapped to the "file:line" of the record that first used it.
    QHash<int, QString> m_firstId;
    // Keyed by the exam text as written and the number, mapped to the place of the number field's
    // first use.
    QHash<QPair<QString, int>, QString> m_firstExamNumber;
    LineMeter m_meter;
};

} // namespace

// One Validator serves all records, so duplicate IDs and exam numbers are found across files, the
// first in record order being the one kept.
ValidatedBank validateRecords(const QVector<SourceRecord> &records)
{
    ValidatedBank result;
    Validator validator(result);
    for (const SourceRecord &record : records)
        validator.check(record);
    return result;
}

} // namespace bankbuild
