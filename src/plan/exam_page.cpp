// The mock exam's view and its handlers: one question at a time with its
// figure, a choice that can be changed until the end, the 見直し mark, the
// grid of numbers, free movement and the 120-minute countdown. Nothing is
// judged until 終了. Every change is stored at once, so a closed window or a
// crash leaves the exam resumable.
#include "plan/page_parts.h"

#include "app/dbcontrols.h"
#include "app/form1.h"
#include "db/query.h"
#include "db/schema.h"
#include "plan/exam.h"
#include "plan/number_grid.h"
#include "plan/page.h"
#include "plan/store.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

namespace plan {

namespace {

// The letter is what ExamItem::chosen stores and what showExamQuestion compares with; its index is
// also the button's id in the choice group.
const char *const kLetters[4] = {"ア", "イ", "ウ", "エ"};
// The countdown's display is redrawn four times a second; the time left is
// stored every ten seconds besides every change.
constexpr int kTickMilliseconds = 250;
// tmrMockTimer compares the booked remaining time with the live remaining time; once they differ
// by this much, it settles and stores.
constexpr qint64 kStoreEveryMs = 10 * 1000;
const QColor kCountdownGreen(0, 128, 0);
const QColor kCountdownRed(255, 0, 0);
// The last ten minutes are shown in red.
constexpr qint64 kLastMinutesMs = 10 * 60 * 1000;

void buildStrip(Widgets &page)
{
    QWidget *view = page.examView;
    label(view, QStringLiteral("模擬試験"), 12, 16, 22, true);
    label(view, QStringLiteral("問題"), 124, 18);
    page.edtMockNumber = field(view, "edtMockNumber", QRect(170, 10, 120, 40));
    page.edtMockNumber->setFont(sizedFont(page.edtMockNumber, 22, true));
    label(view, QStringLiteral("残り時間"), 306, 18);
    page.edtMockRemaining = field(view, "edtMockRemaining", QRect(392, 8, 130, 44));
    page.edtMockRemaining->setFont(sizedFont(page.edtMockRemaining, 26, true));
    page.btnMockPrior = button(view, "btnMockPrior", QStringLiteral("前の問題"), QRect(546, 10, 124, 40));
    page.btnMockNext = button(view, "btnMockNext", QStringLiteral("次の問題"), QRect(680, 10, 124, 40));
    page.btnMockReview = button(view, "btnMockReview", QStringLiteral("見直しをつける"), QRect(828, 10, 170, 40));
    page.btnMockFinish = button(view, "btnMockFinish", QStringLiteral("終了"), QRect(1122, 10, 124, 40));
    page.btnMockFinish->setFont(sizedFont(page.btnMockFinish, 20, true));
}

void buildQuestion(Widgets &page)
{
    QWidget *view = page.examView;
    page.dbmMockQuest = new DBMemo(page.dsoMockExam, QStringLiteral("QUEST_STATE"), view);
    page.dbmMockQuest->setObjectName(QStringLiteral("dbmMockQuest"));
    page.dbmMockQuest->setGeometry(8, 62, 826, 290);
    page.dbiMockFig = new DBImage(page.dsoMockExam, QStringLiteral("QUEST_FIG"), view);
    page.dbiMockFig->setObjectName(QStringLiteral("dbiMockFig"));
    page.dbiMockFig->setGeometry(8, 358, 826, 260);
    page.dbmMockAnswer = new DBMemo(page.dsoMockExam, QStringLiteral("ANSWER"), view);
    page.dbmMockAnswer->setObjectName(QStringLiteral("dbmMockAnswer"));
    page.dbmMockAnswer->setGeometry(8, 624, 826, 214);
    label(view, QStringLiteral("解答"), 14, 856);
    // Exclusive, with ids 0 to 3 matching kLetters, so at most one letter is checked at a time.
    auto *group = new QButtonGroup(view);
    group->setExclusive(true);
    for (int choice = 0; choice < 4; ++choice) {
        // The empty name passed here is replaced at once by btnMockChoice0 to btnMockChoice3.
        QPushButton *letter = button(view, "", QString::fromUtf8(kLetters[choice]),
                                     QRect(72 + choice * 112, 846, 100, 48));
        letter->setObjectName(QStringLiteral("btnMockChoice%1").arg(choice));
        letter->setCheckable(true);
        letter->setFont(sizedFont(letter, 26, true));
        group->addButton(letter, choice);
        page.btnMockChoice[choice] = letter;
    }
    note(view, QStringLiteral("［終了］を押すまで、解答は何度でも選び直せます。"), QRect(530, 858, 300, 40), 15);
}

void buildNumbers(Widgets &page)
{
    QWidget *view = page.examView;
    label(view, QStringLiteral("問題一覧（番号を押すとその問題へ）"), 850, 64, 16, true);
    page.grdMockNumbers = new NumberGrid(view);
    page.grdMockNumbers->setObjectName(QStringLiteral("grdMockNumbers"));
    // The grid is square: kColumns cells on each side, plus one pixel.
    page.grdMockNumbers->setGeometry(850, 90, NumberGrid::kColumns * NumberGrid::kCellSize + 1,
                                     NumberGrid::kColumns * NumberGrid::kCellSize + 1);
    const int legendTop = 502;
    // The legend swatches are unnamed fields. The unanswered swatch keeps the default fill, while
    // the others get the answered fill or the mark and shown borders.
    QLineEdit *answered = field(view, nullptr, QRect(852, legendTop, 29, 26));
    stats::setFill(answered, NumberGrid::kAnsweredFill);
    label(view, QStringLiteral("解答済み"), 886, legendTop + 3, 16);
    field(view, nullptr, QRect(972, legendTop, 29, 26));
    label(view, QStringLiteral("未解答"), 1006, legendTop + 3, 16);
    QLineEdit *marked = field(view, nullptr, QRect(1076, legendTop, 29, 26));
    marked->setStyleSheet(QStringLiteral("border: 2px solid rgb(247, 80, 0); background: white;"));
    label(view, QStringLiteral("見直し"), 1110, legendTop + 3, 16);
    QLineEdit *shown = field(view, nullptr, QRect(1176, legendTop, 29, 26));
    shown->setStyleSheet(QStringLiteral("border: 3px solid black; background: white;"));
    label(view, QStringLiteral("表示中"), 1210, legendTop + 3, 16);
    page.lblMockCounts = note(view, QString(), QRect(852, 540, 400, 30), 17);
    page.lblMockCounts->setObjectName(QStringLiteral("lblMockCounts"));
    note(view,
         QStringLiteral("試験中は正解も解説も表示しません。残り時間が0になると自動で終了し、採点します。"
                        "ウィンドウを閉じても、次回［中断した試験を再開］で続きから受けられます。"),
         QRect(852, 580, 400, 110), 15);
}

// The exam's question count as "12 ／ 100".
QString numberText(const MockExam &exam)
{
    // current is 0-based, so it is shown plus one: current 11 of 100 items reads "12 ／ 100".
    return QStringLiteral("%1 ／ %2").arg(exam.current + 1).arg(exam.items.size());
}

// Books the time of the question left and shows another one.
void moveExam(TForm1 &form, int position)
{
    MockExam &exam = form.mockExam->exam();
    // Out-of-range positions and the question already shown are ignored, so nothing is booked or
    // stored.
    if (position < 0 || position >= exam.items.size() || position == exam.current)
        return;
    // The position left is kept before moveTo changes current, so storeProgress writes the item
    // that settle has just charged with its time.
    const int left = exam.current;
    form.mockExam->moveTo(position, form.clock().now());
    showExamQuestion(form);
    storeProgress(form.database, exam, left);
}

// Changes the shown question's choice or mark and stores it; should storing
// fail, the change is undone, so what is shown is what is stored.
void changeShownItem(TForm1 &form, const std::function<void(ExamItem &)> &change,
                     void (*store)(const db::Database &, const MockExam &, int))
{
    MockExam &exam = form.mockExam->exam();
    // A copy of the item is taken before the change so it can be put back. The exception is
    // rethrown so that the caller's guard still sees the failure.
    const ExamItem before = exam.items.at(exam.current);
    change(exam.items[exam.current]);
    try {
        store(form.database, exam, exam.current);
    } catch (...) {
        exam.items[exam.current] = before;
        throw;
    }
}

// Starts running an exam on the exam view.
void runExam(TForm1 &form, const MockExam &exam)
{
    // The countdown starts from the exam's stored remaining time at this moment, so time while the
    // exam was closed is not charged.
    form.mockExam = std::make_shared<ExamSession>(exam, form.clock().now());
    // showExamQuestion moves this query to the row at exam.current, so the rows are taken to be in
    // the same order as the items.
    openExamQuestions(*form.planPage->qryMockExam, exam.id);
    form.planPage->stack->setCurrentWidget(form.planPage->examView);
    // The timer starts only once the session exists; tmrMockTimer stops itself when there is no
    // session.
    form.planPage->tmrMock->start();
    showExamQuestion(form);
}

// The time left, in red for the last ten minutes.
void showCountdown(TForm1 &form, qint64 remaining)
{
    QLineEdit *display = form.planPage->edtMockRemaining;
    display->setText(clockText(remaining));
    // The limit is inclusive: exactly 600000 ms left already shows in red.
    setTextColor(display, remaining <= kLastMinutesMs ? kCountdownRed : kCountdownGreen);
}

} // namespace

QString unfinishedText(const MockExam &exam)
{
    // Uses the stored remainingMs, the time as last booked, not a live countdown.
    return QStringLiteral("中断した模擬試験があります（%1 開始、残り時間 %2、解答 %3／%4問）。")
        .arg(exam.started.toString(QStringLiteral("yyyy/MM/dd HH:mm")), clockText(exam.remainingMs))
        .arg(exam.answeredCount())
        .arg(exam.items.size());
}

void buildExamView(TForm1 &form)
{
    Widgets &page = *form.planPage;
    page.examView = addView(form, "examView");
    page.qryMockExam = new db::Query(form.database, page.examView);
    page.qryMockExam->setObjectName(QStringLiteral("qryMockExam"));
    page.qryMockExam->setDeferredColumns(db::questionContent());
    page.dsoMockExam = new db::DataSource(page.qryMockExam, page.examView);
    buildStrip(page);
    buildQuestion(page);
    buildNumbers(page);
    page.tmrMock = new QTimer(page.examView);
    page.tmrMock->setObjectName(QStringLiteral("tmrMock"));
    page.tmrMock->setInterval(kTickMilliseconds);

    QObject::connect(page.tmrMock, &QTimer::timeout, &form, &TForm1::tmrMockTimer);
    QObject::connect(page.btnMockPrior, &QPushButton::clicked, &form, &TForm1::btnMockPriorClick);
    QObject::connect(page.btnMockNext, &QPushButton::clicked, &form, &TForm1::btnMockNextClick);
    QObject::connect(page.btnMockReview, &QPushButton::clicked, &form, &TForm1::btnMockReviewClick);
    QObject::connect(page.btnMockFinish, &QPushButton::clicked, &form, &TForm1::btnMockFinishClick);
    QObject::connect(page.grdMockNumbers, &NumberGrid::positionClicked, &form, &TForm1::grdMockNumbersClick);
    for (int choice = 0; choice < 4; ++choice) {
        QObject::connect(page.btnMockChoice[choice], &QPushButton::clicked, &form,
                         [&form, choice] { form.btnMockChoiceClick(choice); });
    }
}

void showExamQuestion(TForm1 &form)
{
    Widgets &page = *form.planPage;
    // Without a running session there is nothing to show, for example after the timer-driven
    // finish.
    if (!form.mockExam)
        return;
    const MockExam &exam = form.mockExam->exam();
    const QDateTime now = form.clock().now();
    // The query moves only when its row differs, which avoids reloading the current question on
    // every redraw.
    if (page.qryMockExam->currentRow() != exam.current)
        page.qryMockExam->moveTo(exam.current);
    page.edtMockNumber->setText(numberText(exam));
    const qint64 remaining = form.mockExam->remainingMs(now);
    showCountdown(form, remaining);

    const ExamItem &item = exam.items.at(exam.current);
    for (int choice = 0; choice < 4; ++choice) {
        page.btnMockChoice[choice]->setChecked(item.chosen == QString::fromUtf8(kLetters[choice]));
        // Once no time is left, the letters are disabled, so a choice can't be changed after the
        // clock runs out.
        page.btnMockChoice[choice]->setEnabled(remaining > 0);
    }
    // An exclusive group keeps one button checked: none while unanswered.
    if (item.chosen.isEmpty()) {
        QButtonGroup *group = page.btnMockChoice[0]->group();
        // With the group non-exclusive, a checked button can be unchecked; exclusivity comes back
        // once all four are clear.
        group->setExclusive(false);
        for (QPushButton *letter : page.btnMockChoice)
            letter->setChecked(false);
        group->setExclusive(true);
    }
    page.btnMockReview->setText(item.marked ? QStringLiteral("見直しを外す") : QStringLiteral("見直しをつける"));
    // Prior is disabled on the first question and Next on the last; moveExam checks the range as
    // well.
    page.btnMockPrior->setEnabled(exam.current > 0);
    page.btnMockNext->setEnabled(exam.current + 1 < exam.items.size());

    QVector<NumberGrid::Cell> cells;
    for (const ExamItem &each : exam.items)
        cells.append({!each.chosen.isEmpty(), each.marked});
    page.grdMockNumbers->setCells(cells, exam.current);
    const int answered = exam.answeredCount();
    page.lblMockCounts->setText(QStringLiteral("解答済み %1問　未解答 %2問　見直し %3問")
                                    .arg(answered)
                                    .arg(exam.items.size() - answered)
                                    .arg(exam.markedCount()));
}

void finishRunningExam(TForm1 &form, bool timedOut)
{
    const QDateTime now = form.clock().now();
    // Settling first books the last question's time and the final remaining time into the exam
    // before it is scored.
    form.mockExam->settle(now);
    const ExamResult result = finishExam(form.database, form.mockExam->exam(), now, timedOut);
    form.planPage->tmrMock->stop();
    // If finishExam throws, the lines after it are skipped and the session stays, so 終了 can score
    // it again.
    form.mockExam.reset();
    form.planPage->qryMockExam->close();
    // The answers are in the history now: its page and every statistic
    // show them, as after an answer on the answer page.
    form.tblAnsRecord->open();
    form.showAnswerCount();
    form.refreshStatisticsAfterAnswer();
    showPastResults(form);
    showResult(form, result.examId);
}

} // namespace plan

// Refuses while an exam runs, and refuses when any field would draw no questions. An unfinished
// exam is discarded only after the user agrees.
void TForm1::btnMockStartClick()
{
    guard([this] {
        if (mockExam)
            return;
        // A field with a draw size of 0 makes the start fail, and every such field is named,
        // joined by ・.
        const std::array<int, plan::kFieldCount> sizes = plan::drawSizes(plan::bankSizes(*this));
        QStringList missing;
        for (int field = 0; field < plan::kFieldCount; ++field) {
            if (sizes[field] == 0)
                missing.append(plan::fieldName(field));
        }
        if (!missing.isEmpty()) {
            showMessage(QStringLiteral("問題集に%1の問題がないため、模擬試験を始められません")
                            .arg(missing.join(QStringLiteral("・"))));
            return;
        }
        if (const std::optional<plan::MockExam> left = plan::unfinishedExam(database)) {
            if (!dialogs().ask(this, plan::unfinishedText(*left) +
                                         QStringLiteral("\nこの試験を破棄して、新しい模擬試験を始めますか？")))
                return;
            // Discarding changes the stored history, so the past-results view is refreshed before
            // the new exam is drawn.
            plan::discardExam(database, left->id);
            plan::showPastResults(*this);
        }
        const QVector<plan::ExamItem> items = plan::drawQuestions(database, sizes);
        // createExam is given the drawn items and the start time, and the exam it returns is what
        // runExam shows and times.
        plan::runExam(*this, plan::createExam(database, items, clock().now()));
    });
}

void TForm1::btnMockResumeClick()
{
    guard([this] {
        if (mockExam)
            return;
        const std::optional<plan::MockExam> left = plan::unfinishedExam(database);
        // An exam with no items is treated as none, since showExamQuestion reads the item at the
        // current position.
        if (!left || left->items.isEmpty()) {
            showMessage(QStringLiteral("中断した模擬試験はありません"));
            return;
        }
        plan::runExam(*this, *left);
    });
}

void TForm1::btnMockPriorClick()
{
    guard([this] {
        if (mockExam)
            plan::moveExam(*this, mockExam->exam().current - 1);
    });
}

void TForm1::btnMockNextClick()
{
    guard([this] {
        if (mockExam)
            plan::moveExam(*this, mockExam->exam().current + 1);
    });
}

void TForm1::grdMockNumbersClick(int position)
{
    guard([this, position] {
        if (mockExam)
            plan::moveExam(*this, position);
    });
}

void TForm1::btnMockChoiceClick(int choice)
{
    guard([this, choice] {
        // Choices are ignored with no session, with an index outside 0 to 3, or once the time is
        // up.
        if (!mockExam || choice < 0 || choice > 3 || mockExam->timeIsUp(clock().now()))
            return;
        plan::changeShownItem(*this, [choice](plan::ExamItem &item) { item.chosen = QString::fromUtf8(plan::kLetters[choice]); },
                              plan::storeChoice);
    });
    // What is shown is what is stored, also after a failed write.
    plan::showExamQuestion(*this);
}

void TForm1::btnMockReviewClick()
{
    guard([this] {
        if (mockExam)
            plan::changeShownItem(*this, [](plan::ExamItem &item) { item.marked = !item.marked; }, plan::storeMark);
    });
    plan::showExamQuestion(*this);
}

void TForm1::btnMockFinishClick()
{
    guard([this] {
        if (!mockExam)
            return;
        const plan::MockExam &exam = mockExam->exam();
        // For example, 100 items with 93 answered gives 7, and the question warns that those 7 are
        // scored as wrong.
        const int unanswered = exam.items.size() - exam.answeredCount();
        QString question = QStringLiteral("模擬試験を終了して採点しますか？");
        if (unanswered > 0)
            question = QStringLiteral("未解答の問題が%1問あります（不正解として採点します）。\n").arg(unanswered) + question;
        if (!dialogs().ask(this, question))
            return;
        plan::finishRunningExam(*this, false);
    });
}

void TForm1::tmrMockTimer()
{
    guard([this] {
        // A tick that comes after the session is gone only stops the timer.
        if (!mockExam) {
            planPage->tmrMock->stop();
            return;
        }
        const QDateTime now = clock().now();
        if (mockExam->timeIsUp(now)) {
            // Ended by the clock: scored once; should storing fail, 終了
            // tries again.
            planPage->tmrMock->stop();
            plan::showExamQuestion(*this);
            plan::finishRunningExam(*this, true);
            return;
        }
        plan::showCountdown(*this, mockExam->remainingMs(now));
        // The booked remaining time minus the live remaining time is the time since the last
        // settle. For example, 600000 booked and 589750 live gives 10250, which is at least 10000,
        // so the time is booked and stored.
        if (mockExam->exam().remainingMs - mockExam->remainingMs(now) >= plan::kStoreEveryMs) {
            mockExam->settle(now);
            plan::storeProgress(database, mockExam->exam(), mockExam->exam().current);
        }
    });
}

void TForm1::suspendMockExam()
{
    // Stops the timer, books the time up to now and stores it. The session object is kept, so it
    // can be resumed later.
    if (!mockExam)
        return;
    guard([this] {
        planPage->tmrMock->stop();
        mockExam->settle(clock().now());
        plan::storeProgress(database, mockExam->exam(), mockExam->exam().current);
    });
}
