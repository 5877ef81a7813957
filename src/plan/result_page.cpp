// A finished mock exam: the verdict, the scores per field and in total, the
// time used, every question with ○ or ×, and loading the wrong ones as the
// current set of the answer page. Also the plan view's list and chart of all
// finished exams.
#include "plan/page_parts.h"

#include "app/dbcontrols.h"
#include "app/form1.h"
#include "db/encoding.h"
#include "db/query.h"
#include "plan/number_grid.h"
#include "plan/page.h"
#include "plan/store.h"
#include "plan/totals_chart.h"
#include "selection/handlers.h"
#include "stats/bands.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace plan {

namespace {

// Verdict colours for pass and fail.
const QColor kPassBlue(0, 0, 255);
const QColor kFailRed(255, 0, 0);

GridColumn column(const char *field, const char *title, int width, Qt::Alignment alignment = Qt::AlignCenter)
{
    // Field names are ASCII, while titles are Japanese and so are read as UTF-8.
    return GridColumn{QString::fromLatin1(field), QString::fromUtf8(title), width, alignment};
}

void smallGridFont(DBGrid *grid, int pixels)
{
    const QFont font = sizedFont(grid, pixels, false);
    grid->setFont(font);
    grid->horizontalHeader()->setFont(font);
    // Rows are the font height plus 6, so a smaller font gives shorter rows.
    grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
}

void buildSummary(Widgets &page)
{
    QWidget *view = page.resultView;
    page.lblMockVerdict = label(view, QString(), 20, 8, 44, true);
    page.lblMockVerdict->setObjectName(QStringLiteral("lblMockVerdict"));
    page.lblMockSummary = note(view, QString(), QRect(200, 12, 1050, 62), 20);
    page.lblMockSummary->setObjectName(QStringLiteral("lblMockSummary"));
    const int top = 84;
    const struct
    {
        const char *caption;
        int labelX;
        int fieldX;
    } scores[4] = {{"ストラテジ系", 20, 150}, {"マネジメント系", 262, 414}, {"テクノロジ系", 526, 656}, {"合計", 770, 824}};
    for (int i = 0; i < 4; ++i) {
        label(view, QString::fromUtf8(scores[i].caption), scores[i].labelX, top + 6, 20, i == 3);
        const QByteArray name = QStringLiteral("edtMockScore%1").arg(i).toLatin1();
        // The names run edtMockScore0 to edtMockScore3, with 3 as the total.
        page.edtMockScore[i] = field(view, name.constData(), QRect(scores[i].fieldX, top, 96, 34));
    }
    note(view, QStringLiteral("合格ライン：合計600点・各分野300点"), QRect(934, top + 8, 320, 24), 15);
    page.btnMockWrong =
        button(view, "btnMockWrong", QStringLiteral("間違えた問題を［問題と解答］に読み込む"), QRect(20, 130, 420, 38));
    page.btnMockBack = button(view, "btnMockBack", QStringLiteral("学習計画に戻る"), QRect(452, 130, 200, 38));
    page.lblMockLoaded = note(view, QString(), QRect(666, 138, 590, 30), 16);
    page.lblMockLoaded->setObjectName(QStringLiteral("lblMockLoaded"));
}

void buildAnswerList(Widgets &page)
{
    page.dbgMockAnswers = new DBGrid(page.dsoMockAnswers,
                                     {column("no", "番号", 60), column("field_name", "分野", 146),
                                      column("CATEGORY", "中分類", 262, Qt::AlignLeft | Qt::AlignVCenter),
                                      column("EXAM_NAME", "試験", 196, Qt::AlignLeft | Qt::AlignVCenter),
                                      column("NUMBER", "問題", 64),
                                      column("KEYWORD", "キーワード", 280, Qt::AlignLeft | Qt::AlignVCenter),
                                      column("chosen", "解答", 64), column("CORRECT", "正解", 64),
                                      column("outcome", "判定", 64)},
                                     page.resultView);
    page.dbgMockAnswers->setObjectName(QStringLiteral("dbgMockAnswers"));
    page.dbgMockAnswers->setGeometry(8, 178, 1246, 734);
    // The hook captures the query pointer and reads it by row when cells are painted.
    const db::DataSet *rows = page.qryMockAnswers;
    page.dbgMockAnswers->setCellColorHook([rows](int row, int column, bool) {
        // Only column 8, the outcome, is coloured. Other cells get an invalid QColor, which is
        // left to the grid.
        if (column != 8)
            return QColor();
        // Any outcome other than db::kRight, an unanswered one included, gets the low fill.
        const bool right = rows->value(row, QStringLiteral("outcome")).toString() == db::kRight;
        return stats::bandFill(right ? stats::Band::Pass : stats::Band::Low);
    });
}

// "1:43:20", "64／100問": the figures of the summary line.
QString summaryText(const ExamResult &result)
{
    // clockText is given milliseconds. For example, 6200 seconds become 6,200,000, shown as
    // "1:43:20". The two-string arg fills %4 and %5 together.
    QString text = QStringLiteral("合計 %1点／1000点　正解 %2／%3問　所要時間 %4　（%5 終了）")
                       .arg(result.score.total)
                       .arg(result.correctCount())
                       .arg(result.questionCount())
                       .arg(clockText(result.usedSeconds * 1000),
                            result.finished.toString(QStringLiteral("yyyy/MM/dd HH:mm")));
    QStringList reasons;
    // Every failed line is listed, so the total and several fields can appear at once.
    if (result.score.total < kTotalPassLine)
        reasons.append(QStringLiteral("合計が600点未満"));
    for (int field = 0; field < kFieldCount; ++field) {
        if (result.score.fields[field] < kFieldPassLine)
            reasons.append(QStringLiteral("%1が300点未満").arg(fieldName(field)));
    }
    if (!reasons.isEmpty())
        text += QLatin1Char('\n') + QStringLiteral("不合格の理由：") + reasons.join(QStringLiteral("、"));
    // The time-out note starts its own line only when no reasons line was added. Otherwise it
    // follows the reasons after a full-width space.
    if (result.timedOut)
        text += (reasons.isEmpty() ? QStringLiteral("\n") : QStringLiteral("　")) + QStringLiteral("時間切れで終了しました。");
    return text;
}

} // namespace

void buildResultView(TForm1 &form)
{
    Widgets &page = *form.planPage;
    page.resultView = addView(form, "resultView");
    // The query and its data source are created before the answer list, because the grid needs
    // dsoMockAnswers. Both are parented to the view.
    page.qryMockAnswers = new db::Query(form.database, page.resultView);
    page.qryMockAnswers->setObjectName(QStringLiteral("qryMockAnswers"));
    page.dsoMockAnswers = new db::DataSource(page.qryMockAnswers, page.resultView);
    buildSummary(page);
    buildAnswerList(page);
    QObject::connect(page.btnMockWrong, &QPushButton::clicked, &form, &TForm1::btnMockWrongClick);
    QObject::connect(page.btnMockBack, &QPushButton::clicked, &form, &TForm1::btnMockBackClick);
}

void buildPastResultsBox(TForm1 &form)
{
    Widgets &page = *form.planPage;
    QWidget *view = page.planView;
    titledBox(view, QStringLiteral("これまでの模擬試験"), QRect(640, 6, 614, 488));
    page.qryMockResults = new db::Query(form.database, view);
    page.qryMockResults->setObjectName(QStringLiteral("qryMockResults"));
    page.dsoMockResults = new db::DataSource(page.qryMockResults, view);
    page.dbgMockResults = new DBGrid(page.dsoMockResults,
                                     {column("finished", "実施日時", 136), column("used", "所要時間", 76),
                                      column("total", "合計", 50), column("strategy", "ストラテジ", 80),
                                      column("management", "マネジメント", 94), column("technology", "テクノロジ", 80),
                                      column("verdict", "判定", 56)},
                                     view);
    page.dbgMockResults->setObjectName(QStringLiteral("dbgMockResults"));
    smallGridFont(page.dbgMockResults, 15);
    page.dbgMockResults->verticalHeader()->hide();
    page.dbgMockResults->setGeometry(652, 36, 590, 196);
    const db::DataSet *rows = page.qryMockResults;
    // Only columns 2 to 5 are coloured: the total against kTotalPassLine, the fields against
    // kFieldPassLine. The selected row is skipped so the selection stays visible.
    page.dbgMockResults->setCellColorHook([rows](int row, int column, bool selectedRow) {
        if (selectedRow || column < 2 || column > 5)
            return QColor();
        // Reads by column index, so the result query's column order must match the grid's columns.
        const int score = rows->value(row, column).toInt();
        return stats::bandFill(scoreBand(score, column == 2 ? kTotalPassLine : kFieldPassLine));
    });
    page.btnMockShowResult =
        button(view, "btnMockShowResult", QStringLiteral("選んだ試験の結果を表示"), QRect(652, 238, 250, 32));
    page.btnMockShowResult->setFont(sizedFont(page.btnMockShowResult, 16, false));
    // The chart reads the same query, so reopening it in showPastResults feeds both the list and
    // the chart.
    page.chtMockTotals = buildTotalsChart(view, page.qryMockResults, QRect(652, 276, 590, 210));
    QObject::connect(page.btnMockShowResult, &QPushButton::clicked, &form, &TForm1::btnMockShowResultClick);
}

void showPastResults(TForm1 &form)
{
    Widgets &page = *form.planPage;
    // A file without the exam tables shows an empty list, no resume button and no notice.
    if (!hasExamTables(form.database)) {
        page.qryMockResults->close();
        page.btnMockResume->setEnabled(false);
        page.lblUnfinished->clear();
        return;
    }
    openPastResults(*page.qryMockResults);
    page.qryMockResults->last();
    const std::optional<MockExam> left = unfinishedExam(form.database);
    // Resuming is offered only while no exam runs in this window (form.mockExam is empty).
    page.btnMockResume->setEnabled(left.has_value() && !form.mockExam);
    page.lblUnfinished->setText(left && !form.mockExam ? unfinishedText(*left) : QString());
}

void showResult(TForm1 &form, qint64 examId)
{
    Widgets &page = *form.planPage;
    // The exam ID is kept in shownResult so btnMockWrongClick knows which exam's wrong answers to
    // load.
    const ExamResult result = storedResult(form.database, examId);
    openExamAnswers(*page.qryMockAnswers, examId);
    page.shownResult = examId;
    page.lblMockVerdict->setText(result.score.passed ? QStringLiteral("合格") : QStringLiteral("不合格"));
    page.lblMockVerdict->adjustSize();
    setTextColor(page.lblMockVerdict, result.score.passed ? kPassBlue : kFailRed);
    page.lblMockSummary->setText(summaryText(result));
    for (int i = 0; i < 4; ++i) {
        const int score = i < 3 ? result.score.fields[i] : result.score.total;
        page.edtMockScore[i]->setText(QStringLiteral("%1点").arg(score));
        stats::setFill(page.edtMockScore[i],
                       stats::bandFill(scoreBand(score, i < 3 ? kFieldPassLine : kTotalPassLine)));
    }
    // Disabled when every question was right, since there is nothing to load.
    page.btnMockWrong->setEnabled(result.correctCount() < result.questionCount());
    // Clears the message of a load from an earlier result.
    page.lblMockLoaded->clear();
    page.stack->setCurrentWidget(page.resultView);
}

void clearShownExams(TForm1 &form)
{
    Widgets &page = *form.planPage;
    page.stack->setCurrentWidget(page.planView);
    page.qryMockExam->close();
    page.qryMockAnswers->close();
    page.shownResult = -1;
    for (QLabel *text : {page.lblMockVerdict, page.lblMockSummary, page.lblMockLoaded, page.lblMockCounts})
        text->clear();
    for (QLineEdit *score : page.edtMockScore) {
        score->clear();
        score->setPalette(QPalette()); // the page's own colours again
    }
    page.edtMockNumber->clear();
    page.edtMockRemaining->clear();
    // No cells and current -1, so no black frame remains.
    page.grdMockNumbers->setCells({}, -1);
}

} // namespace plan

void TForm1::btnMockWrongClick()
{
    guard([this] {
        // -1 means no result is shown, as clearShownExams leaves it.
        if (planPage->shownResult < 0)
            return;
        selection::replaceQuestionSet(*this, plan::wrongQuestions(planPage->shownResult));
        planPage->lblMockLoaded->setText(
            QStringLiteral("%1問を［問題と解答］に読み込みました。解説を見ながら復習できます。").arg(qryQuestSelect->recordCount()));
    });
}

void TForm1::btnMockBackClick()
{
    guard([this] {
        planPage->stack->setCurrentWidget(planPage->planView);
        // Reloaded because finishing an exam may have added a row and changed the unfinished
        // notice.
        plan::showPastResults(*this);
    });
}

void TForm1::btnMockShowResultClick()
{
    guard([this] {
        const int row = planPage->qryMockResults->currentRow();
        // No selected row in the list means nothing is shown.
        if (row < 0)
            return;
        plan::showResult(*this, planPage->qryMockResults->value(row, QStringLiteral("exam_id")).toLongLong());
    });
}
