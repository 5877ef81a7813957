#include "answering/recording.h"

#include "db/encoding.h"
#include "db/query.h"
#include "db/sql_text.h"
#include "db/table.h"
#include "db/transaction.h"

namespace answering {

const char *const kHanteiRecord = "update QBANK set hantei=:nowhantei where id=:nowid";
const char *const kAnsDateRecord = "update QBANK set study_date=:nowstudy_date where id=:nowid";

} // namespace answering

namespace {

void runUpdate(db::Query &query, const char *statement, const QString &param, const QVariant &value, double id)
{
    query.replaceAndExecute(db::sqlText(statement), {{param, value}, {QStringLiteral("nowid"), id}});
}

void appendHistoryRow(db::Table &history, const answering::AnswerRecord &answer)
{
    history.append();
    history.setField(QStringLiteral("EXAM_NAME"), answer.examName);
    history.setField(QStringLiteral("NUMBER"), answer.number);
    history.setField(QStringLiteral("CATEGORY"), answer.category);
    history.setField(QStringLiteral("category_number"), answer.categoryNumber);
    history.setField(QStringLiteral("CATEGORY_main"), answer.categoryMain);
    history.setField(QStringLiteral("KEYWORD"), answer.keyword);
    history.setField(QStringLiteral("ANS"), answer.chosen);
    history.setField(QStringLiteral("HANTEI"), answer.judgement.mark);
    history.setField(QStringLiteral("DATE_TIME"), answer.answeredAt);
    history.setField(QStringLiteral("ID"), answer.idNumber);
    history.setField(QStringLiteral("MIS"), answer.judgement.mis);
    history.setField(QStringLiteral("study_date"), answer.answeredAt.date());
    history.setField(QStringLiteral("ans_time"), answer.ansTime);
    // Moving to the last row commits the row to the open transaction.
    history.last();
}

} // namespace

namespace answering {

void storeAnswer(const AnswerStore &store, const AnswerRecord &answer)
{
    const db::Table::Rows shown = store.history.rows();
    try {
        db::Transaction transaction(store.database);
        runUpdate(store.markUpdate, kHanteiRecord, QStringLiteral("nowhantei"), answer.judgement.mark, answer.id);
        runUpdate(store.dateUpdate, kAnsDateRecord, QStringLiteral("nowstudy_date"),
                  db::toStorage(answer.answeredAt.date()), answer.id);
        appendHistoryRow(store.history, answer);
        transaction.commit();
    } catch (...) {
        // The transaction is rolled back by now. The history table counted
        // its row in when the row was written, and a row that failed stays
        // pending: neither may show, nor be written by the table's next move.
        store.history.restoreRows(shown);
        throw;
    }
}

} // namespace answering
