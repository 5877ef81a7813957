// Moving through the current set with the four buttons of the answer page,
// the position counter, the end of a set, and the question timer.
#include "answering/answering.h"
#include "app/form1.h"

namespace answering {

QString timerText(qint64 elapsedMilliseconds)
{
    constexpr qint64 kDay = 24 * 60 * 60;
    const qint64 seconds = qMax<qint64>(0, elapsedMilliseconds) / 1000 % kDay;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

bool turnsOrange(const QString &timerDisplay)
{
    const QStringList fields = timerDisplay.split(QLatin1Char(':'));
    if (fields.size() != 3)
        return false;
    return fields.at(1).toInt() >= 1 && fields.at(2).toInt() >= 30;
}

void restartQuestionTimer(TForm1 &form)
{
    setTextColor(form.edtTimer, kTimerGreen);
    form.Timer1->setInterval(kTickMilliseconds);
    form.questionStart = form.clock().now();
    form.Timer1->start();
}

void stopQuestionTimer(TForm1 &form)
{
    form.Timer1->stop();
    form.Timer1->setInterval(0);
}

} // namespace answering

void TForm1::Button2Click()
{
    guard([this] {
        const QString noted = dbeID->text();
        dbnQuestAns->next();
        answering::restartQuestionTimer(*this);
        if (dbeID->text() == noted) {
            // The move did not happen: the set is done. An answered last
            // question keeps its judgement on screen.
            answering::stopQuestionTimer(*this);
            Button1->setEnabled(false);
            Button2->setEnabled(false);
            return;
        }
        resetPanel(true);
        ++positionCounter;
        edtSnow->setText(QString::number(positionCounter));
    });
}

void TForm1::Button3Click()
{
    guard([this] {
        resetPanel(true);
        dbnQuestAns->prior();
        answering::restartQuestionTimer(*this);
        // An empty set shows 0 after "最後の問題"; the counter never goes below it.
        if (positionCounter > 1)
            --positionCounter;
        edtSnow->setText(QString::number(positionCounter));
    });
}

void TForm1::Button4Click()
{
    guard([this] {
        resetPanel(true);
        dbnQuestAns->first();
        answering::restartQuestionTimer(*this);
        positionCounter = 1;
        edtSnow->setText(QString::number(positionCounter));
    });
}

void TForm1::Button5Click()
{
    guard([this] {
        resetPanel(false);
        dbnQuestAns->last();
        answering::restartQuestionTimer(*this);
        positionCounter = qryQuestSelect->recordCount();
        edtSnow->setText(QString::number(positionCounter));
    });
}

void TForm1::PageControl1Change()
{
    guard([this] {
        // Only an unjudged question counts again from zero.
        if (Button1->isEnabled())
            answering::restartQuestionTimer(*this);
    });
}

void TForm1::Timer1Timer()
{
    guard([this] {
        const QString text = answering::timerText(questionStart.msecsTo(clock().now()));
        edtTimer->setText(text);
        if (answering::turnsOrange(text))
            setTextColor(edtTimer, answering::kTimerOrange);
    });
}
