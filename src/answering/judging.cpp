// Judging an answer and the two looks of the answer panel. A judgement is
// written to the question row (mark and day) and appended to the answer
// history, each statement committed on its own.
#include "answering/answering.h"
#include "app/convert.h"
#include "app/form1.h"
#include "db/encoding.h"

namespace {

const char *const kHanteiRecord = "update QBANK set hantei=:nowhantei where id=:nowid";
const char *const kAnsDateRecord = "update QBANK set study_date=:nowstudy_date where id=:nowid";

void runUpdate(db::Query *query, const char *statement, const QString &param, const QVariant &value, double id)
{
    query->replaceAndExecute(QString::fromLatin1(statement), {{param, value}, {QStringLiteral("nowid"), id}});
}

// The numbers the writes need, read from the fields before anything is
// written, so a field that is not a number stops the answer unrecorded.
struct AnswerKeys
{
    double id = 0;
    qint64 idNumber = 0;
    qint64 number = 0;
    qint64 categoryNumber = 0;
    QTime ansTime;
};

AnswerKeys readKeys(const TForm1 &form)
{
    AnswerKeys keys;
    keys.id = textToFloat(form.dbeID->text());
    keys.idNumber = textToInteger(form.dbeID->text());
    keys.number = textToInteger(form.dbeNumber->text());
    keys.categoryNumber = textToInteger(form.dbeCategory_number->text());
    keys.ansTime = QTime::fromString(form.edtTimer->text(), QStringLiteral("HH:mm:ss"));
    if (!keys.ansTime.isValid())
        throw AppError(QStringLiteral("'%1' は有効な時刻ではありません").arg(form.edtTimer->text()));
    return keys;
}

} // namespace

namespace answering {

Judgement judge(const QString &chosen, const QString &correct)
{
    if (chosen == correct)
        return {db::kRight, 0};
    return {db::kWrong, 1};
}

} // namespace answering

void TForm1::ResetAnswerPanel()
{
    edtRC->setText(QString::number(qryQuestSelect->recordCount()));
    resetPanel(true);
    positionCounter = 1;
    edtSall->setText(QString::number(qryQuestSelect->recordCount()));
    edtSnow->setText(QString::number(positionCounter));
}

void TForm1::resetPanel(bool nextEnabled)
{
    answering::setTextColor(dbmExplain_state, answering::windowColor(dbmExplain_state));
    answering::setTextColor(dbmPoint, answering::windowColor(dbmPoint));
    dbiExpain_fig->setVisible(false);
    Button1->setEnabled(true);
    cbxAns->setEnabled(true);
    cbxAns->setCurrentIndex(-1);
    answering::setTextColor(dbeCorrect, answering::windowColor(dbeCorrect));
    edtHantei->clear();
    Button2->setEnabled(nextEnabled);
}

void TForm1::Button1Click()
{
    guard([this] {
        // Without a current question there is nothing to judge or record.
        if (qryQuestSelect->currentRow() < 0)
            return;
        const QString chosen = cbxAns->currentText();
        if (chosen.isEmpty()) {
            showMessage(QStringLiteral("解答が選択されていません"));
            return;
        }
        answering::stopQuestionTimer(*this);

        answering::setTextColor(dbmExplain_state, answering::windowTextColor(dbmExplain_state));
        answering::setTextColor(dbmPoint, answering::kNavy);
        dbiExpain_fig->setVisible(true);
        Button1->setEnabled(false);
        cbxAns->setEnabled(false);
        answering::setTextColor(dbeCorrect, answering::windowTextColor(dbeCorrect));

        const answering::Judgement judgement = answering::judge(chosen, dbeCorrect->text());
        edtHantei->setText(judgement.mark);
        answering::setTextColor(edtHantei, judgement.mis == 0 ? answering::kRightBlue : answering::kWrongRed);

        const AnswerKeys keys = readKeys(*this);
        const QDateTime now = clock().now();
        const QDate today = now.date();

        runUpdate(qryHanteiRecord, kHanteiRecord, QStringLiteral("nowhantei"), judgement.mark, keys.id);
        runUpdate(qryAnsDateRecord, kAnsDateRecord, QStringLiteral("nowstudy_date"), db::toStorage(today),
                  keys.id);

        try {
            tblAnsRecord->append();
            tblAnsRecord->setField(QStringLiteral("EXAM_NAME"), dbeExam_name->text());
            tblAnsRecord->setField(QStringLiteral("NUMBER"), keys.number);
            tblAnsRecord->setField(QStringLiteral("CATEGORY"), dbeCategory->text());
            tblAnsRecord->setField(QStringLiteral("category_number"), keys.categoryNumber);
            tblAnsRecord->setField(QStringLiteral("CATEGORY_main"), dbeCategory_main->text());
            tblAnsRecord->setField(QStringLiteral("KEYWORD"), dbeKeyword->text());
            tblAnsRecord->setField(QStringLiteral("ANS"), chosen);
            tblAnsRecord->setField(QStringLiteral("HANTEI"), judgement.mark);
            tblAnsRecord->setField(QStringLiteral("DATE_TIME"), now);
            tblAnsRecord->setField(QStringLiteral("ID"), keys.idNumber);
            tblAnsRecord->setField(QStringLiteral("MIS"), judgement.mis);
            tblAnsRecord->setField(QStringLiteral("study_date"), today);
            tblAnsRecord->setField(QStringLiteral("ans_time"), keys.ansTime);
            tblAnsRecord->last();
        } catch (...) {
            // A row that could not be committed must not be written later by
            // the next move of the history.
            tblAnsRecord->cancel();
            throw;
        }
        edtAnsRC->setText(QString::number(tblAnsRecord->recordCount()));

        refreshStatisticsAfterAnswer();
    });
}
