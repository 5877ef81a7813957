#include "bankbuild/validator.h"

#include "db/schema.h"

#include <QDir>
#include <QHash>
#include <QPair>
#include <QRegularExpression>

namespace bankbuild {

const QStringList &choiceLetters()
{
    static const QStringList letters = {QStringLiteral("ア"), QStringLiteral("イ"),
                                        QStringLiteral("ウ"), QStringLiteral("エ")};
    return letters;
}

namespace {

const QChar kIdeographicSpace(0x3000);

// A positive whole number written with plain digits, small enough for an int.
int positiveInteger(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(text).hasMatch())
        return 0;
    return text.toInt();
}

QString where(const QString &file, int line)
{
    return QStringLiteral("%1:%2").arg(file).arg(line);
}

class Validator
{
public:
    explicit Validator(ValidatedBank &out) : m_out(out) {}

    void check(const SourceRecord &record)
    {
        m_record = &record;
        Question question;
        question.file = record.file;
        question.line = record.line;
        question.id = checkId();
        for (const QString &name : requiredFieldNames()) {
            if (!record.fields.contains(name))
                report(record.line, name, QStringLiteral("missing (required field)"));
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
        const int id = positiveInteger(m_record->idText);
        if (id == 0) {
            report(m_record->line, QStringLiteral("ID"),
                   QStringLiteral("\"%1\" is not a positive integer").arg(m_record->idText));
            return 0;
        }
        const auto first = m_firstId.constFind(id);
        if (first != m_firstId.constEnd()) {
            report(m_record->line, QStringLiteral("ID"),
                   QStringLiteral("%1 is already used (first at %2)").arg(id).arg(first.value()));
            return id;
        }
        m_firstId.insert(id, where(m_record->file, m_record->line));
        return id;
    }

    QString checkExam()
    {
        const QString field = QStringLiteral("exam");
        const QString exam = value(field);
        if (has(field) && !db::examNames().contains(exam)) {
            report(lineOf(field), field,
                   QStringLiteral("unknown exam name \"%1\" (use one of the 33 names, "
                                  "e.g. \"2022年クオリム1\" or \"2008年クオリム\")")
                       .arg(exam));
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
        const int number = positiveInteger(value(field));
        if (number == 0) {
            report(lineOf(field), field,
                   QStringLiteral("\"%1\" is not a positive integer").arg(value(field)));
            return 0;
        }
        if (!has(examField))
            return number;
        const QPair<QString, int> key(exam, number);
        const auto first = m_firstExamNumber.constFind(key);
        if (first != m_firstExamNumber.constEnd()) {
            report(lineOf(field), field,
                   QStringLiteral("question %1 of \"%2\" is already given (first at %3)")
                       .arg(number).arg(exam, first.value()));
        } else {
            m_firstExamNumber.insert(key, where(m_record->file, lineOf(field)));
        }
        return number;
    }

    QString checkCategory()
    {
        const QString field = QStringLiteral("category");
        const QString category = value(field);
        if (!has(field))
            return category;
        if (db::categoryNumberOf(category) == 0) {
            report(lineOf(field), field,
                   QStringLiteral("unknown middle category \"%1\" (use one of the 23 names, "
                                  "e.g. \"ネットワーク\")")
                       .arg(category));
            return category;
        }
        const QString mainField = QStringLiteral("category_main");
        const QString major = db::majorCategoryOf(category);
        if (has(mainField) && value(mainField) != major) {
            report(lineOf(mainField), mainField,
                   QStringLiteral("\"%1\" does not match the category: \"%2\" belongs to \"%3\"")
                       .arg(value(mainField), category, major));
        }
        return category;
    }

    QString nonEmpty(const QString &field)
    {
        const QString text = value(field);
        if (has(field) && text.trimmed().isEmpty())
            report(lineOf(field), field, QStringLiteral("must not be empty"));
        return text;
    }

    QString checkAnswer()
    {
        const QString field = QStringLiteral("answer");
        const QString text = value(field);
        if (!has(field))
            return text;
        const QStringList lines = text.split(QLatin1Char('\n'));
        const QString rule = QStringLiteral(
            "must be exactly four lines starting with \"ア　\", \"イ　\", \"ウ　\", \"エ　\" "
            "(letter and full-width space) in this order");
        if (text.isEmpty() || lines.size() != 4) {
            report(lineOf(field), field,
                   QStringLiteral("%1; found %2 lines").arg(rule).arg(text.isEmpty() ? 0 : lines.size()));
            return text;
        }
        for (int i = 0; i < 4; ++i) {
            if (!lines.at(i).startsWith(choiceLetters().at(i) + kIdeographicSpace)) {
                report(lineOf(field), field,
                       QStringLiteral("%1; line %2 of the block starts with \"%3\"")
                           .arg(rule).arg(i + 1).arg(lines.at(i).left(2)));
                break;
            }
        }
        return text;
    }

    QString checkCorrect()
    {
        const QString field = QStringLiteral("correct");
        const QString letter = value(field);
        if (has(field) && !choiceLetters().contains(letter)) {
            report(lineOf(field), field,
                   QStringLiteral("\"%1\" is not one of ア, イ, ウ, エ").arg(letter));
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
            report(line, field, QStringLiteral("empty path (leave the field out when there is no figure)"));
            return FigureRef();
        }
        // Figures live inside the bank folder so the bank builds the same anywhere.
        const QString clean = QDir::cleanPath(path);
        if (QDir::isAbsolutePath(path) || clean == QLatin1String("..")
            || clean.startsWith(QLatin1String("../"))) {
            report(line, field,
                   QStringLiteral("\"%1\" must be a relative path inside the bank folder").arg(path));
            return FigureRef();
        }
        const QString suffix = path.section(QLatin1Char('.'), -1).toLower();
        if (suffix != QLatin1String("svg") && suffix != QLatin1String("png")) {
            report(line, field, QStringLiteral("\"%1\" is not an .svg or .png file").arg(path));
            return FigureRef();
        }
        return FigureRef{clean, line};
    }

    ValidatedBank &m_out;
    const SourceRecord *m_record = nullptr;
    QHash<int, QString> m_firstId;
    QHash<QPair<QString, int>, QString> m_firstExamNumber;
};

} // namespace

ValidatedBank validateRecords(const QVector<SourceRecord> &records)
{
    ValidatedBank result;
    Validator validator(result);
    for (const SourceRecord &record : records)
        validator.check(record);
    return result;
}

} // namespace bankbuild
