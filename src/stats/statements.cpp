#include "stats/statements.h"

namespace stats::sql {

const char *const kQuestionRates =
    "SELECT id,exam_name,number,category,keyword,count(id) as ansa,(count(id)-sum(mis)) as coa,"
    "sum(mis) as misa,CAST((1-total(mis)/count(id))*100 AS INTEGER) as corate "
    "FROM \"qbank:qbrecord\" group by id,exam_name,number,category,keyword "
    "order by corate,coa,category,keyword,id";

const char *const kQuestionRatesAfterAnswer =
    "SELECT id,exam_name,number,category,keyword,count(id) as ansa,(count(id)-sum(mis)) as coa,"
    "sum(mis) as misa,CAST((1-total(mis)/count(id))*100 AS INTEGER) as corate "
    "FROM \"qbank:qbrecord\" group by id,exam_name,number,category,keyword "
    "order by corate,coa,category,id";

const char *const kCategoryRates =
    "SELECT category_number,category_main,category,count(id) as ansa,(count(id)-sum(mis)) as coa,"
    "sum(mis) as misa,CAST(round((1-total(mis)/count(id))*100) AS INTEGER) as corate "
    "FROM \"qbank:qbrecord\" group by category_number,category_main,category order by category_number";

const char *const kExamRates =
    "SELECT exam_name,count(id) as ansa,(count(id)-sum(mis)) as coa,sum(mis) as misa,"
    "CAST(round((1-total(mis)/count(id))*100) AS INTEGER) as corate "
    "FROM \"qbank:qbrecord\" group by exam_name order by exam_name";

const char *const kDayRates =
    "SELECT study_date,count(id) as ansc,(count(id)-sum(mis)) as correctc,sum(mis) as misc,"
    "CAST(round(((count(id)-total(mis))/count(id))*100) AS INTEGER) as crate,70 as pass "
    "FROM \"qbank:qbrecord\" group by study_date order by study_date";

const char *const kStudyMinutes =
    "SELECT study_date, CAST(total(study_sec)/60 AS INTEGER) AS studymin FROM \"qbank:gcount\" "
    "where study_sec is not null group by study_date";

QStringList menuCountLines(Count count, bool withCategory)
{
    QStringList lines{QStringLiteral("SELECT count(*)"), QStringLiteral("FROM qbank")};
    if (withCategory) {
        lines << QStringLiteral("WHERE category=:category ");
        if (count == Count::Answered)
            lines << QStringLiteral("and (hantei='○' or hantei='×') ");
        else if (count == Count::Correct)
            lines << QStringLiteral("and hantei='○' ");
    } else if (count == Count::Answered) {
        lines << QStringLiteral("WHERE hantei='○' or hantei='×' ");
    } else if (count == Count::Correct) {
        lines << QStringLiteral("WHERE hantei='○' ");
    }
    return lines;
}

} // namespace stats::sql
