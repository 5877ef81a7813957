// Judging an answer and the two looks of the answer panel. A judgement is
// stored whole (the question's mark and day and the history row) before the
// panel shows it.
#include "answering/answering.h"
#include "answering/recording.h"
#include "app/convert.h"
#include "app/form1.h"
#include "db/encoding.h"

namespace {

// The answer to the current question as the fields show it. The numbers are
// read before anything is written, so a field that is not a number stops the
// answer unrecorded.
answering::AnswerRecord readAnswer(const TForm1 &form, const QString &chosen, const answering::Judgement &judgement)
{
    answering::AnswerRecord answer;
    answer.id = textToFloat(form.dbeID->text());
    answer.idNumber = textToInteger(form.dbeID->text());
    answer.examName = form.dbeExam_name->text();
    answer.number = textToInteger(form.dbeNumber->text());
    answer.category = form.dbeCategory->text();
    answer.categoryNumber = textToInteger(form.dbeCategory_number->text());
    answer.categoryMain = form.dbeCategory_main->text();
    answer.keyword = form.dbeKeyword->text();
    answer.chosen = chosen;
    answer.judgement = judgement;
    answer.answeredAt = form.clock().now();
    answer.ansTime = QTime::fromString(form.edtTimer->text(), QStringLiteral("HH:mm:ss"));
    if (!answer.ansTime.isValid())
        throw AppError(QStringLiteral("'%1' は有効な時刻ではありません").arg(form.edtTimer->text()));
    return answer;
}

// The answered look: explanation, figure, key point and correct letter shown,
// no second answer, the judgement in its colour.
void showAnswered(TForm1 &form, const answering::Judgement &judgement)
{
    setTextColor(form.dbmExplain_state, answering::windowTextColor(form.dbmExplain_state));
    setTextColor(form.dbmPoint, answering::kNavy);
    form.dbiExpain_fig->setVisible(true);
    form.Button1->setEnabled(false);
    form.cbxAns->setEnabled(false);
    setTextColor(form.dbeCorrect, answering::windowTextColor(form.dbeCorrect));
    form.edtHantei->setText(judgement.mark);
    setTextColor(form.edtHantei, judgement.mis == 0 ? answering::kRightBlue : answering::kWrongRed);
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
    // Without a current question (an empty set, or none loaded yet) there is
    // nothing to answer or mark: the buttons say so by being disabled.
    const bool hasQuestion = qryQuestSelect->currentRow() >= 0;
    setTextColor(dbmExplain_state, answering::windowColor(dbmExplain_state));
    setTextColor(dbmPoint, answering::windowColor(dbmPoint));
    dbiExpain_fig->setVisible(false);
    Button1->setEnabled(hasQuestion);
    cbxAns->setEnabled(hasQuestion);
    cbxAns->setCurrentIndex(-1);
    setTextColor(dbeCorrect, answering::windowColor(dbeCorrect));
    edtHantei->clear();
    Button2->setEnabled(nextEnabled);
    Button11->setEnabled(hasQuestion);
    Button12->setEnabled(hasQuestion);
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
        const answering::Judgement judgement = answering::judge(chosen, dbeCorrect->text());
        // Stored first: a failure leaves the panel unanswered, with the error box.
        answering::storeAnswer({database, *qryHanteiRecord, *qryAnsDateRecord, *tblAnsRecord},
                               readAnswer(*this, chosen, judgement));
        showAnswered(*this, judgement);
        showAnswerCount();

        refreshStatisticsAfterAnswer();
    });
}
