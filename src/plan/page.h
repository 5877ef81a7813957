// The study plan page (学習計画): its three views and their controls.
//
// The plan view holds the exam date, the forecast per field and the mock
// exam's start with the list and chart of past results; the exam view runs a
// mock exam; the result view shows a finished one. The area right of the
// forecast, under the past results (kFreeArea), is kept free for a further
// panel.
#pragma once

#include <QRect>
#include <array>

class DBGrid;
class DBImage;
class DBMemo;
class QChartView;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class QWidget;

namespace db {
class DataSource;
class Query;
} // namespace db

namespace plan {

class NumberGrid;

// Where a further panel of about 400 × 200 pixels can go on the plan view.
inline const QRect kFreeArea(640, 500, 614, 410);

struct Widgets
{
    QStackedWidget *stack = nullptr;

    // ---- Plan view ---------------------------------------------------------
    QWidget *planView = nullptr;
    QDateEdit *dteExamDate = nullptr;
    QPushButton *btnExamDateSet = nullptr;
    QLabel *lblExamDays = nullptr;
    // Rows: the three fields, then the total. Columns: questions, answered,
    // answered share, correct, forecast score.
    std::array<std::array<QLineEdit *, 5>, 4> edtForecast{};
    std::array<QLabel *, 4> lblForecastVerdict{};
    QLabel *lblMockSizes = nullptr;
    QPushButton *btnMockStart = nullptr;
    QPushButton *btnMockResume = nullptr;
    QLabel *lblUnfinished = nullptr;
    DBGrid *dbgMockResults = nullptr;
    QPushButton *btnMockShowResult = nullptr;
    QChartView *chtMockTotals = nullptr;
    // The review panel "今日の復習" in kFreeArea: due today, overdue, both.
    QLineEdit *edtReviewToday = nullptr;
    QLineEdit *edtReviewOverdue = nullptr;
    QLineEdit *edtReviewTotal = nullptr;
    QPushButton *btnReviewStart = nullptr;
    QLabel *lblReviewStatus = nullptr;
    bool reviewReady = false; // the file has the review table and its triggers

    // ---- Exam view ---------------------------------------------------------
    QWidget *examView = nullptr;
    QLineEdit *edtMockNumber = nullptr;
    QLineEdit *edtMockRemaining = nullptr;
    QPushButton *btnMockPrior = nullptr;
    QPushButton *btnMockNext = nullptr;
    QPushButton *btnMockReview = nullptr;
    QPushButton *btnMockFinish = nullptr;
    DBMemo *dbmMockQuest = nullptr;
    DBImage *dbiMockFig = nullptr;
    DBMemo *dbmMockAnswer = nullptr;
    std::array<QPushButton *, 4> btnMockChoice{};
    NumberGrid *grdMockNumbers = nullptr;
    QLabel *lblMockCounts = nullptr;
    QTimer *tmrMock = nullptr;

    // ---- Result view -------------------------------------------------------
    QWidget *resultView = nullptr;
    QLabel *lblMockVerdict = nullptr;
    QLabel *lblMockSummary = nullptr;
    std::array<QLineEdit *, 4> edtMockScore{}; // the three fields, then the total
    QPushButton *btnMockWrong = nullptr;
    QPushButton *btnMockBack = nullptr;
    QLabel *lblMockLoaded = nullptr;
    DBGrid *dbgMockAnswers = nullptr;

    // ---- Data sets ---------------------------------------------------------
    db::Query *qryMockExam = nullptr;    // the running exam's questions
    db::DataSource *dsoMockExam = nullptr;
    db::Query *qryMockAnswers = nullptr; // the result's question list
    db::DataSource *dsoMockAnswers = nullptr;
    db::Query *qryMockResults = nullptr; // the finished exams
    db::DataSource *dsoMockResults = nullptr;
    qint64 shownResult = -1;             // exam ID of the result view
};

} // namespace plan
