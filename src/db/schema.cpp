#include "db/schema.h"

#include "db/error.h"
#include "db/sql_text.h"
#include "db/summary.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace db {

namespace {

// Dates are stored as YYYY-MM-DD, date-times as YYYY-MM-DD HH:MM:SS and times
// of day as HH:MM:SS, so they sort as text and read plainly in the sqlite3 shell.
const char *const kCreateStatements[] = {
    R"(CREATE TABLE QBANK (
  ID INTEGER PRIMARY KEY,
  EXAM_NAME TEXT NOT NULL,
  NUMBER INTEGER NOT NULL,
  CATEGORY TEXT NOT NULL,
  category_number INTEGER NOT NULL,
  category_main TEXT NOT NULL,
  KEYWORD TEXT NOT NULL,
  QUEST_STATE TEXT NOT NULL,
  QUEST_FIG BLOB,
  ANSWER TEXT NOT NULL,
  CORRECT TEXT NOT NULL,
  EXPLAIN_STATE TEXT NOT NULL,
  EXPLAIN_FIG BLOB,
  POINT TEXT NOT NULL,
  HANTEI TEXT,
  CKMARK TEXT,
  study_date DATE
))",
    R"(CREATE TABLE "qbank:qbrecord" (
  EXAM_NAME TEXT,
  NUMBER INTEGER,
  CATEGORY TEXT,
  category_number INTEGER,
  CATEGORY_main TEXT,
  KEYWORD TEXT,
  ANS TEXT,
  HANTEI TEXT,
  DATE_TIME DATETIME,
  ID INTEGER,
  MIS INTEGER,
  study_date DATE,
  ans_time TIME
))",
    R"(CREATE TABLE "qbank:gcount" (
  START_DATE_TIME DATETIME,
  END_DATE_TIME DATETIME,
  STUDY_TIME TIME,
  STUDY_DATE DATE,
  STUDY_SEC INTEGER
))",
    R"(CREATE TABLE version (softver TEXT))",
    // Filters of the menu and the points page.
    R"(CREATE INDEX qbank_category ON QBANK (CATEGORY, HANTEI))",
    R"(CREATE INDEX qbank_category_main ON QBANK (category_main, HANTEI))",
    R"(CREATE INDEX qbank_exam ON QBANK (EXAM_NAME, HANTEI))",
    R"(CREATE INDEX qbank_hantei ON QBANK (HANTEI))",
    R"(CREATE INDEX qbank_ckmark ON QBANK (CKMARK))",
    // Grouping of the answer history by question, category, exam and day.
    R"(CREATE INDEX qbrecord_question ON "qbank:qbrecord" (ID, EXAM_NAME, NUMBER, CATEGORY, KEYWORD, MIS))",
    R"(CREATE INDEX qbrecord_day ON "qbank:qbrecord" (study_date, MIS))",
};

// Every column of a question but its long texts and figures, which stand
// before the status columns in a row: the question lists read their rows
// from this index alone. It leads with ID so that a list without an order
// still comes in stored order.
const char *const kListIndex =
    "CREATE INDEX IF NOT EXISTS qbank_rows ON QBANK (ID, EXAM_NAME, NUMBER, CATEGORY, category_number,"
    " category_main, KEYWORD, CORRECT, HANTEI, CKMARK, study_date)";

} // namespace

void ensureReadIndexes(QSqlDatabase &database)
{
    QSqlQuery query(database);
    if (!query.exec(db::sqlText(kListIndex)))
        throw Error(query.lastError().text());
}

void createSchema(QSqlDatabase &database)
{
    QSqlQuery query(database);
    for (const char *statement : kCreateStatements) {
        if (!query.exec(db::sqlText(statement)))
            throw Error(query.lastError().text());
    }
    ensureReadIndexes(database);
    ensureSummaries(database);
}

const DeferredColumns &questionContent()
{
    static const DeferredColumns content{
        QStringLiteral("QBANK"),
        QStringLiteral("ID"),
        {QStringLiteral("ID"), QStringLiteral("EXAM_NAME"), QStringLiteral("NUMBER"), QStringLiteral("CATEGORY"),
         QStringLiteral("category_number"), QStringLiteral("category_main"), QStringLiteral("KEYWORD"),
         QStringLiteral("CORRECT"), QStringLiteral("HANTEI"), QStringLiteral("CKMARK"), QStringLiteral("study_date")},
        {QStringLiteral("QUEST_STATE"), QStringLiteral("QUEST_FIG"), QStringLiteral("ANSWER"),
         QStringLiteral("EXPLAIN_STATE"), QStringLiteral("EXPLAIN_FIG"), QStringLiteral("POINT")},
    };
    return content;
}

const QStringList &middleCategories()
{
    static const QStringList names = {
        QStringLiteral("基礎理論"), QStringLiteral("アルゴリズムとプログラミング"),
        QStringLiteral("コンピュータ構成要素"), QStringLiteral("システム構成要素"),
        QStringLiteral("ソフトウェア"), QStringLiteral("ハードウェア"),
        QStringLiteral("ヒューマンインタフェース"), QStringLiteral("マルチメディア"),
        QStringLiteral("データベース"), QStringLiteral("ネットワーク"),
        QStringLiteral("セキュリティ"), QStringLiteral("システム開発技術"),
        QStringLiteral("ソフトウェア開発管理技術"), QStringLiteral("プロジェクトマネジメント"),
        QStringLiteral("サービスマネジメント"), QStringLiteral("システム監査"),
        QStringLiteral("システム戦略"), QStringLiteral("システム企画"),
        QStringLiteral("経営戦略マネジメント"), QStringLiteral("技術戦略マネジメント"),
        QStringLiteral("ビジネスインダストリ"), QStringLiteral("企業活動"),
        QStringLiteral("法務"),
    };
    return names;
}

const QStringList &majorCategories()
{
    static const QStringList names = {
        QStringLiteral("基礎理論"), QStringLiteral("コンピュータシステム"),
        QStringLiteral("技術要素"), QStringLiteral("開発技術"),
        QStringLiteral("プロジェクトマネジメント"), QStringLiteral("サービスマネジメント"),
        QStringLiteral("システム戦略"), QStringLiteral("経営戦略"),
        QStringLiteral("企業と法務"),
    };
    return names;
}

QString majorCategoryOf(const QString &middleCategory)
{
    // Index into majorCategories() for each middle category, in table order.
    static const int kMajorOfMiddle[23] = {0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3,
                                           3, 4, 5, 5, 6, 6, 7, 7, 7, 8, 8};
    const int number = categoryNumberOf(middleCategory);
    return number == 0 ? QString() : majorCategories().at(kMajorOfMiddle[number - 1]);
}

int categoryNumberOf(const QString &middleCategory)
{
    return middleCategories().indexOf(middleCategory) + 1;
}

const QStringList &examNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (int year = 2022; year >= 2009; --year) {
            list << QStringLiteral("%1年クオリム1").arg(year)
                 << QStringLiteral("%1年クオリム2").arg(year);
        }
        for (int year = 2008; year >= 2004; --year)
            list << QStringLiteral("%1年クオリム").arg(year);
        return list;
    }();
    return names;
}

} // namespace db
