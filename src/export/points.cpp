// Filter statements and the CSV file of the points list.
#include "db/sql_text.h"
#include "export/csv.h"
#include "export/points.h"

#include "db/dataset.h"

namespace points {

namespace {

// Over all questions: by middle-category number, keyword, exam (newest
// first) and question number.
const char *const kAllStatements[] = {
    "SELECT * FROM qbank WHERE HANTEI is null order by category_number,keyword,exam_name desc,number ",
    "SELECT * FROM qbank WHERE HANTEI='×' order by category_number,keyword,exam_name desc,number ",
    "SELECT * FROM qbank WHERE CKMARK='◆' order by category_number,keyword,exam_name desc,number ",
    "SELECT * FROM qbank order by category_number,keyword,exam_name desc,number ",
};

// Within the middle category bound to :category: by keyword, exam (newest
// first) and question number.
const char *const kCategoryStatements[] = {
    "SELECT * FROM qbank WHERE category=:category and hantei is null order by keyword,exam_name desc,number ",
    "SELECT * FROM qbank WHERE category=:category and hantei='×' order by keyword,exam_name desc,number ",
    "SELECT * FROM qbank WHERE category=:category and ckmark='◆' order by keyword,exam_name desc,number ",
    "SELECT * FROM qbank WHERE category=:category order by keyword,exam_name desc,number ",
};

QString statementOf(const char *const (&statements)[4], int item)
{
    // The radio groups always have one of their four items chosen.
    return db::sqlText(statements[qBound(0, item, 3)]);
}

} // namespace

const char *const kCsvHeader = "No.,大分類,中分類,キーワード,ID,試験名,ポイント";

QStringList filterItems()
{
    return {QStringLiteral("未解答の問題"), QStringLiteral("間違えている問題※"), QStringLiteral("チェックした問題"),
            QStringLiteral("全ての問題")};
}

QString allStatement(int item) { return statementOf(kAllStatements, item); }

QString categoryStatement(int item) { return statementOf(kCategoryStatements, item); }

const QStringList &csvColumns()
{
    static const QStringList columns = {
        QStringLiteral("category_number"), QStringLiteral("category_main"), QStringLiteral("category"),
        QStringLiteral("keyword"),         QStringLiteral("id"),            QStringLiteral("exam_name"),
        QStringLiteral("point"),
    };
    return columns;
}

void writeCsv(const QString &path, const db::DataSet &pointsList)
{
    csv::writeDataSet(path, QString::fromUtf8(kCsvHeader), pointsList, csvColumns());
}

} // namespace points
