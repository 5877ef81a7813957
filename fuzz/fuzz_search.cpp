// Fuzz target for the text search of the selection column: for any typed
// text and any question texts, the statement prepares, runs, and selects
// exactly the questions whose text contains the typed text, with "%" standing
// for any run of characters and "_" for any one character, ASCII letters
// matched without regard to case (as SQLite's LIKE does), and the status
// condition of the chosen item. A reference matcher written here decides.
#include "db/schema.h"
#include "selection/statements.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <set>
#include <string>
#include <vector>

namespace {

// Characters that matter to the pattern, the quoting, the case rule and the
// encoding; drawn often.
const char32_t kInteresting[] = {
    U'%', U'_', U'a', U'A', U'b', U'B', U'z', U'Z', U' ', U'\'', U'"', U'\\', U';', U'-', U'[', U'*', U'?',
    U'\t', U'\n', U'\u00e9', U'\u00c9', U'\u30a2', U'\u3042', U'\uff21', U'\uff41', U'\u3000', U'\uff05',
    U'\uff3f', U'\U0001F600', U'\U00020B9F', U'\u00df', U'\u0130', U'\u212a', U'k', U'K',
};

// These are the judgement and mark values the status conditions compare against; each row takes
// one of them, a null, or a blank mark.
const QString kRight = QStringLiteral("○");
const QString kWrong = QStringLiteral("×");
const QString kMarked = QStringLiteral("◆");

// Draws up to maxLength characters. A pick below 200 takes one of the interesting characters (pick
// modulo their count); any other pick takes a code point from 1 to U+10FFFF, so NUL is never
// drawn. Once the fuzzer's input is used up, every consume returns its minimum, which gives an
// empty text.
std::u32string draw(FuzzedDataProvider &input, int maxLength)
{
    std::u32string text;
    const int length = input.ConsumeIntegralInRange(0, maxLength);
    for (int i = 0; i < length; ++i) {
        const uint8_t pick = input.ConsumeIntegral<uint8_t>();
        if (pick < 200) {
            text.push_back(kInteresting[pick % (sizeof kInteresting / sizeof *kInteresting)]);
        } else {
            char32_t point = input.ConsumeIntegralInRange<char32_t>(1, 0x10ffff);
            if (point >= 0xd800 && point <= 0xdfff) // typed and stored texts are valid Unicode
                point = U'x';
            text.push_back(point);
        }
    }
    return text;
}

QString toQString(const std::u32string &text)
{
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

// Only A–Z fold, so 'K' becomes 'k', but the KELVIN SIGN U+212A, FULLWIDTH A and É keep their case
// and match only themselves.
char32_t foldAscii(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }

// LIKE with "%" and "_" and no escape character, ASCII letters folded.
bool like(const std::u32string &pattern, const std::u32string &text)
{
    // matched[j]: the pattern so far matches the first j characters of text.
    std::vector<char> matched(text.size() + 1, 0);
    // The empty pattern matches only the empty prefix.
    matched[0] = 1;
    for (char32_t p : pattern) {
        std::vector<char> next(text.size() + 1, 0);
        // '%' sets next[j] when any prefix up to j matched, so it takes zero or more characters;
        // any other character advances one position and leaves next[0] false. Tracing "%a%" on
        // "bA" gives [1,0,0], then [1,1,1], then [0,0,1] because 'a' folds equal to 'A' at
        // position 2, then [0,0,1], so the text matches.
        if (p == U'%') {
            bool any = false;
            for (size_t j = 0; j <= text.size(); ++j) {
                any = any || matched[j];
                next[j] = any;
            }
        } else {
            for (size_t j = 1; j <= text.size(); ++j)
                next[j] = matched[j - 1] && (p == U'_' || foldAscii(p) == foldAscii(text[j - 1]));
        }
        matched.swap(next);
    }
    return matched[text.size()];
}

// One question row as it is inserted; id also fills NUMBER and picks the exam name.
struct Row
{
    int id;
    std::u32string text;
    QString hantei; // empty: null
    QString ckmark; // empty: null
};

// A status not named here adds no condition. Only the exact mark "◆" counts as checked, so a blank
// mark does not.
bool statusHolds(int status, const Row &row)
{
    switch (status) {
    case selection::Unanswered:
        return row.hantei.isEmpty();
    case selection::LastAnswerWrong:
        return row.hantei == kWrong;
    case selection::Checked:
        return row.ckmark == kMarked;
    default:
        return true;
    }
}

// One in-memory connection, opened and given the schema on the first call and shared by every
// input; each input empties QBANK first.
QSqlDatabase &database()
{
    static QSqlDatabase connection = [] {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open())
            std::abort();
        db::createSchema(db);
        return db;
    }();
    return connection;
}

// Prints the status, the typed text and each row as code points, then aborts so that the fuzzer
// keeps the input.
void fail(const char *what, const std::u32string &typed, const std::vector<Row> &rows, int status)
{
    std::fprintf(stderr, "%s; status %d; typed:", what, status);
    for (char32_t c : typed)
        std::fprintf(stderr, " U+%04X", unsigned(c));
    std::fprintf(stderr, "\n");
    for (const Row &row : rows) {
        std::fprintf(stderr, "  row %d [%s|%s]:", row.id, qPrintable(row.hantei), qPrintable(row.ckmark));
        for (char32_t c : row.text)
            std::fprintf(stderr, " U+%04X", unsigned(c));
        std::fprintf(stderr, "\n");
    }
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The database is opened here, so its schema is built once before any input runs.
    static QCoreApplication app(*argc, *argv);
    database();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const int status = input.ConsumeIntegralInRange(0, 3);
    const std::u32string typed = draw(input, 8);
    std::vector<Row> rows;
    const int rowCount = input.ConsumeIntegralInRange(0, 6);
    // A blank mark is a non-null value other than "◆", which the Checked condition must not
    // accept.
    const QString hanteis[] = {QString(), kRight, kWrong};
    const QString marks[] = {QString(), kMarked, QStringLiteral(" ")};
    for (int i = 0; i < rowCount; ++i) {
        Row row{i + 1, draw(input, 16), hanteis[input.ConsumeIntegralInRange(0, 2)],
                marks[input.ConsumeIntegralInRange(0, 2)]};
        rows.push_back(row);
    }

    QSqlQuery query(database());
    // Removes the rows of the previous input, since the connection is shared.
    if (!query.exec(QStringLiteral("DELETE FROM QBANK")))
        std::abort();
    query.prepare(QStringLiteral(
        "INSERT INTO QBANK (ID, EXAM_NAME, NUMBER, CATEGORY, category_number, category_main, KEYWORD, QUEST_STATE,"
        " ANSWER, CORRECT, EXPLAIN_STATE, POINT, HANTEI, CKMARK) VALUES (?, ?, ?, '基礎理論', 1, '基礎理論',"
        " 'k', ?, 'a', 'ア', 'e', 'p', ?, ?)"));
    for (const Row &row : rows) {
        query.addBindValue(row.id);
        query.addBindValue(row.id % 2 ? QStringLiteral("2022年クオリム1") : QStringLiteral("2021年クオリム2"));
        query.addBindValue(row.id);
        query.addBindValue(toQString(row.text));
        // A null QVariant of string type binds SQL NULL, as an unanswered or unmarked row has.
        query.addBindValue(row.hantei.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(row.hantei));
        query.addBindValue(row.ckmark.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(row.ckmark));
        if (!query.exec())
            std::abort();
    }

    const selection::Statement statement =
        selection::filterStatement(selection::Filter::QuestionText, status, toQString(typed));
    QSqlQuery search(database());
    if (!search.prepare(statement.sql))
        fail("the statement does not prepare", typed, rows, status);
    // The parameter names come without the colon that the prepared SQL uses.
    for (auto it = statement.params.cbegin(); it != statement.params.cend(); ++it)
        search.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!search.exec())
        fail(qPrintable(QStringLiteral("the statement fails: ") + search.lastError().text()), typed, rows, status);
    // Both sides are multisets, so a row selected twice also counts as a difference.
    std::multiset<int> found;
    while (search.next())
        found.insert(search.value(QStringLiteral("ID")).toInt());

    std::multiset<int> wanted;
    // The typed text is wrapped in "%" to mean "contains", and its own "%" and "_" stay wildcards
    // because no escape is used. For example, typed "a_" matches the text "xAby": 'a' matches the
    // folded 'A' and '_' takes the 'b'.
    const std::u32string pattern = U"%" + typed + U"%";
    for (const Row &row : rows) {
        if (like(pattern, row.text) && statusHolds(status, row))
            wanted.insert(row.id);
    }
    if (found != wanted)
        fail("selected other rows than the reference", typed, rows, status);
    return 0;
}
