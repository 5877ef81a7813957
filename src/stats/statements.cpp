#include "stats/statements.h"

namespace stats::sql {

// The rates read the history's running totals (one row per group of
// history rows, see db/summary.h): answers is count(id), wrong is total(mis).
// The expressions are those of the plain grouped statements, in the same
// order of operations, so the doubles, the cut and the rounded rates agree.
const char *const kQuestionRates =
    "SELECT id,exam_name,number,category,keyword,answers as ansa,(answers-wrong) as coa,"
    "wrong as misa,CAST((1-CAST(wrong AS REAL)/answers)*100 AS INTEGER) as corate "
    "FROM history_by_question "
    "order by corate,coa,category,keyword,id";

const char *const kQuestionRatesAfterAnswer =
    "SELECT id,exam_name,number,category,keyword,answers as ansa,(answers-wrong) as coa,"
    "wrong as misa,CAST((1-CAST(wrong AS REAL)/answers)*100 AS INTEGER) as corate "
    "FROM history_by_question "
    "order by corate,coa,category,id";

const char *const kCategoryRates =
    "SELECT category_number,category_main,category,answers as ansa,(answers-wrong) as coa,"
    "wrong as misa,CAST(round((1-CAST(wrong AS REAL)/answers)*100) AS INTEGER) as corate "
    "FROM history_by_category order by category_number";

const char *const kExamRates =
    "SELECT exam_name,answers as ansa,(answers-wrong) as coa,wrong as misa,"
    "CAST(round((1-CAST(wrong AS REAL)/answers)*100) AS INTEGER) as corate "
    "FROM history_by_exam order by exam_name";

const char *const kDayRates =
    "SELECT study_date,answers as ansc,(answers-wrong) as correctc,wrong as misc,"
    "CAST(round(((answers-CAST(wrong AS REAL))/answers)*100) AS INTEGER) as crate,70 as pass "
    "FROM history_by_day order by study_date";

// A run's seconds are those of less than a day (the shutdown drops whole
// days); a value outside 0 to 86399 can only come from a damaged or foreign
// file and is left out, so that it cannot swamp the chart.
const char *const kStudyMinutes =
    "SELECT study_date, CAST(total(study_sec)/60 AS INTEGER) AS studymin FROM \"qbank:gcount\" "
    "where study_sec is not null and study_sec between 0 and 86399 group by study_date";

const char *const kMenuCounts =
    "SELECT category, count(*) AS questions,"
    " count(CASE WHEN hantei='○' OR hantei='×' THEN 1 END) AS answered,"
    " count(CASE WHEN hantei='○' THEN 1 END) AS correct"
    " FROM qbank GROUP BY category";

} // namespace stats::sql
