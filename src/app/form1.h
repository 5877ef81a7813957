// The main window: eleven pages, every control and database object of the
// program, and one handler method per user action. The handlers are defined in
// the folder of the subsystem they serve (answering/, selection/, stats/,
// export/); this folder holds the window, its life cycle and the shared pages.
#pragma once

#include "app/controls.h"
#include "app/dbcontrols.h"
#include "app/page_control.h"
#include "app/services.h"
#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "db/table.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <array>
#include <memory>

class QChartView;
namespace plan {
class ExamSession;
struct Widgets;
} // namespace plan

class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    // Builds the window on the database in programFolder with its menu page
    // filled. The rest of the start-up follows when the window is first drawn.
    explicit TForm1(const QString &programFolder, Services services = {}, QWidget *parent = nullptr);
    // Runs FormDestroy once, while every database object is still open.
    ~TForm1() override;

    // The rest of the start-up, run once by itself right after the window is
    // first drawn: builds the answer page (nearly every handler reaches it),
    // runs FormCreate and builds the page that is open. The other pages are
    // built when first opened: builtPage(TabSheetN) builds the page (with the
    // pages built together with it) and fills it as the start-up and the
    // answers since would have, then returns it. Code that reaches a lazily
    // built page's controls from elsewhere goes through it, or skips a page
    // that is not built yet (isBuilt): the page shows the same when it is
    // built later.
    void startUpWithPagesWhenOpened();
    QWidget *builtPage(QWidget *page);
    bool isBuilt(const QWidget *page) const;
    // The history page's answer count, if that page is built.
    void showAnswerCount();
    // The start-up with every page built now: where the window is never
    // drawn (tests and tools that reach any control), and before a handler
    // that comes ahead of the first drawing.
    void completeStartUp();

    // The window's font, and its page control with the ten empty pages.
    static QFont windowFont();
    static PageControl *makePageControl(QWidget *parent);

    Clock &clock() const { return *m_clock; }
    Dialogs &dialogs() const { return *m_dialogs; }

    // ---- Life cycle --------------------------------------------------------
    void FormCreate();
    void FormDestroy();
    // FormDestroy when the process ends without its display (at exit()):
    // errors go to the given dialogs, the bound grids are not updated.
    void endWithoutDisplay(Dialogs &dialogs);

    // ---- Handlers ----------------------------------------------------------
    // Answering
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button11Click();
    void Button12Click();
    void PageControl1Change();
    void Timer1Timer();
    // Selection
    void Button8Click();
    void Button6Click();
    void Button10Click();
    void Button9Click();
    void Button19Click();
    void Button7Click();
    void Button18Click();
    void Button28Click();
    void Button32Click();
    // Statistics
    void Button14Click();
    void Button16Click();
    void Button17Click();
    QColor dbgQuestCRateDrawColumnCell(int row, int column, bool selectedRow) const;
    QColor dbgMcatCRateDrawColumnCell(int row, int column, bool selectedRow) const;
    QColor dbgExamCRateDrawColumnCell(int row, int column, bool selectedRow) const;
    QColor dbgAnsDateCRateDrawColumnCell(int row, int column, bool selectedRow) const;
    // History, points and usage
    QColor dbgAnsRecordDrawColumnCell(int row, int column, bool selectedRow) const;
    void Button30Click();
    void Button31Click();
    void btnPointAllClick();
    void btnPointcategoryClick();
    void btnPointSelectDispClick();
    void btnPointCSVClick();
    // List and help pages
    void dbgQuestSelectMouseMove();
    void Label112Click();

    // ---- Pages ------------------------------------------------------------
    PageControl *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;  // メニュー
    QWidget *TabSheet2 = nullptr;  // 問題と解答
    QWidget *TabSheet3 = nullptr;  // 選択問題一覧
    QWidget *TabSheet4 = nullptr;  // 全解答履歴
    QWidget *TabSheet7 = nullptr;  // 問題別正解率
    QWidget *TabSheet9 = nullptr;  // 中分類別正解率
    QWidget *TabSheet8 = nullptr;  // 試験別・解答日別正解率
    QWidget *TabSheet10 = nullptr; // ポイント
    QWidget *TabSheet5 = nullptr;  // 利用状況
    QWidget *TabSheet6 = nullptr;  // 学習方法
    QWidget *TabSheet11 = nullptr; // 学習計画

    // ---- Menu page: top bar ----------------------------------------------
    QWidget *Panel1 = nullptr;
    QLineEdit *edtAllRC = nullptr;
    QLineEdit *edtRC = nullptr;
    QLabel *Label44 = nullptr;
    QLineEdit *edtRemainderday = nullptr;

    // ---- Answer page -------------------------------------------------------
    QWidget *pnlCommon = nullptr;
    QWidget *pnlQuest = nullptr;
    QWidget *pnlExplain = nullptr;
    DBEdit *dbeID = nullptr;
    DBEdit *dbeExam_name = nullptr;
    DBEdit *dbeCategory_main = nullptr;
    DBEdit *dbeCategory_number = nullptr;
    DBEdit *dbeCategory = nullptr;
    DBEdit *dbeNumber = nullptr;
    DBEdit *dbeKeyword = nullptr;
    DBEdit *dbeHantei = nullptr;
    DBEdit *dbeCheck = nullptr;
    QPushButton *Button11 = nullptr;
    QPushButton *Button12 = nullptr;
    QLineEdit *edtTimer = nullptr;
    QLineEdit *edtSnow = nullptr;
    QLineEdit *edtSall = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button5 = nullptr;
    DBNavigator *dbnQuestAns = nullptr;
    DBMemo *dbmQuest_state = nullptr;
    DBImage *dbiQuest_fig = nullptr;
    DBMemo *dbmAnswer = nullptr;
    QComboBox *cbxAns = nullptr;
    QPushButton *Button1 = nullptr;
    QLineEdit *edtHantei = nullptr;
    DBEdit *dbeCorrect = nullptr;
    QPushButton *Button2 = nullptr;
    DBMemo *dbmExplain_state = nullptr;
    DBImage *dbiExpain_fig = nullptr;
    DBMemo *dbmPoint = nullptr;
    QTimer *Timer1 = nullptr;
    // The 1-based position of the current question in the current set.
    int positionCounter = 1;
    // When the question timer was last restarted.
    QDateTime questionStart;

    // ---- Menu page: selection column ---------------------------------------
    RadioGroup *rgpAll = nullptr;
    QComboBox *cbxCategorySelect = nullptr;
    RadioGroup *rgpExamCate = nullptr;
    QComboBox *cbxCategorySelect2 = nullptr;
    RadioGroup *rgpCategory = nullptr;
    QComboBox *cbxExamSelect2 = nullptr;
    RadioGroup *rgpExam = nullptr;
    QLineEdit *edtQuestChar = nullptr;
    RadioGroup *rgpQuestChar = nullptr;
    RadioGroup *rgpAllM1 = nullptr;
    RadioGroup *rgpRand = nullptr;
    RadioGroup *rgpMistake = nullptr;
    RadioGroup *rgpCRate = nullptr;
    RadioGroup *rgpCorM = nullptr;
    RadioGroup *rgpCount = nullptr;
    QPushButton *Button8 = nullptr;
    QPushButton *Button6 = nullptr;
    QPushButton *Button10 = nullptr;
    QPushButton *Button9 = nullptr;
    QPushButton *Button19 = nullptr;
    QPushButton *Button32 = nullptr;
    QPushButton *Button7 = nullptr;
    QPushButton *Button18 = nullptr;
    QPushButton *Button28 = nullptr;

    // ---- Menu page: statistics panel and the rate pages -----------------
    QWidget *Panel7 = nullptr;
    // Rows 1 to 24 (index 0 to 23): edt1all … edt24all, edt1ans … edt24ans,
    // edt1ok … edt24ok and edtok1rate … edtok24rate.
    std::array<QLineEdit *, 24> edtAll{};
    std::array<QLineEdit *, 24> edtAns{};
    std::array<QLineEdit *, 24> edtOk{};
    std::array<QLineEdit *, 24> edtOkRate{};
    QPushButton *Button14 = nullptr;
    QPushButton *Button16 = nullptr;
    QPushButton *Button17 = nullptr;
    DBGrid *dbgQuestCRate = nullptr;
    DBEdit *dbeMisID = nullptr;
    DBEdit *DBEdit1 = nullptr;
    DBEdit *DBEdit2 = nullptr;
    DBEdit *DBEdit3 = nullptr;
    DBEdit *DBEdit4 = nullptr;
    DBGrid *dbgMcatCRate = nullptr;
    DBGrid *dbgExamCRate = nullptr;
    DBGrid *dbgAnsDateCRate = nullptr;
    DBNavigator *DBNavigator5 = nullptr;
    QChartView *DBChart1 = nullptr;
    QChartView *DBChart2 = nullptr;
    QChartView *DBChart3 = nullptr;
    // The menu table's figures of rows 1 to 24 as last computed: questions,
    // answered and correct (the forecast reads them).
    std::array<std::array<qint64, 3>, 24> menuCounts{};

    // ---- History, points and usage pages ----------------------------------
    QPushButton *Button31 = nullptr;
    DBEdit *dbeAnsRecordID = nullptr;
    QLineEdit *edtAnsRC = nullptr;
    QPushButton *Button30 = nullptr;
    DBNavigator *dbnAnsRecord = nullptr;
    DBGrid *dbgAnsRecord = nullptr;
    RadioGroup *rgpPointAll = nullptr;
    QPushButton *btnPointAll = nullptr;
    QComboBox *cbxPointCategorySelect = nullptr;
    RadioGroup *rgpPointCategory = nullptr;
    QPushButton *btnPointcategory = nullptr;
    QPushButton *btnPointSelectDisp = nullptr;
    QPushButton *btnPointCSV = nullptr;
    QLineEdit *edtPointAllRC = nullptr;
    DBEdit *dbeIDDisp = nullptr;
    DBEdit *dbeExamNameDisp = nullptr;
    DBEdit *dbeKeywordDisp = nullptr;
    DBMemo *dbmPointDisp = nullptr;
    DBMemo *dbmQuestStateDisp = nullptr;
    DBImage *dbiQuestFigDisp = nullptr;
    DBGrid *dbgPointSelect = nullptr;
    QLineEdit *edtStartRC = nullptr;
    DBGrid *dbgProgSDateTime = nullptr;
    DBNavigator *dbnProgSCount = nullptr;
    DBEdit *dbeSoftver = nullptr;
    // The file name the save dialog proposes; shared by both exports.
    QString saveDialogFileName;

    // ---- Usage page: the study file and its backups -------------------------
    QLineEdit *edtStudyFile = nullptr;
    QLineEdit *edtBackupFolder = nullptr;
    QPushButton *btnRestore = nullptr;
    void btnRestoreClick();
    // Writes the day's backup once the start-up is done; a failure is told
    // once, in a plain message, and studying goes on.
    void backUpAtStart();
    // Puts a backup in place of the study file and runs the start-up on it
    // (never while a mock exam runs: btnRestoreClick refuses that).
    void restoreBackup(const QString &backupPath);

    // ---- List and help pages ------------------------------------------------
    DBGrid *dbgQuestSelect = nullptr;
    QLabel *Label112 = nullptr;

    // ---- Study plan page (src/plan) ----------------------------------------
    std::shared_ptr<plan::Widgets> planPage;
    std::shared_ptr<plan::ExamSession> mockExam; // the running mock exam; null when none runs
    void btnExamDateSetClick();
    void btnMockStartClick();
    void btnMockResumeClick();
    void btnMockPriorClick();
    void btnMockNextClick();
    void btnMockReviewClick();
    void btnMockChoiceClick(int choice);
    void grdMockNumbersClick(int position);
    void btnMockFinishClick();
    void tmrMockTimer();
    void btnMockWrongClick();
    void btnMockBackClick();
    void btnMockShowResultClick();
    // The forecast per field from menuCounts; runs after every refresh of
    // the menu table.
    void RefreshForecast();
    // The menu's days left until the learner's exam date, or the program's
    // own date while none is set.
    void showRemainingDays();
    void buildPlanPage();
    // Fills the page from the study file at the end of the start-up.
    void openPlanPage();
    // Books a running mock exam's time at shutdown, so it resumes there.
    void suspendMockExam();
    // The review panel: loads the questions due today as the current set and
    // opens the answer page; its counts, refreshed after every answer.
    // Returns the number of questions due.
    void btnReviewStartClick();
    qint64 RefreshReviewQueue();

    // ---- Database objects --------------------------------------------------
    db::Database database;
    db::Query *qryVersion = nullptr;
    db::Query *qryQuestSelect = nullptr;
    db::Query *qryPointSelect = nullptr;
    db::Query *qryMenuCount = nullptr;
    db::Query *qryHanteiRecord = nullptr;
    db::Query *qryAnsDateRecord = nullptr;
    db::Query *qryCheckOnOff = nullptr;
    db::Query *qryQuestCRate = nullptr;
    db::Query *qryMcatCRate = nullptr;
    db::Query *qryExamCRate = nullptr;
    db::Query *qryAnsDateCRate = nullptr;
    db::Query *qryDateStudyTime = nullptr;
    db::Table *tblAnsRecord = nullptr;
    db::Table *tblProgSCount = nullptr;
    db::DataSource *dsoVersion = nullptr;
    db::DataSource *dsoQuestSelect = nullptr;
    db::DataSource *dsopointSelect = nullptr;
    db::DataSource *dsoAnsRecord = nullptr;
    db::DataSource *dsoProgSCount = nullptr;
    db::DataSource *dsoQuestCRate = nullptr;
    db::DataSource *dsoMcatCRate = nullptr;
    db::DataSource *dsoExamCRate = nullptr;
    db::DataSource *dsoAnsDateCRate = nullptr;

    // The run's start stamp and the stored id of its usage-log row.
    QDateTime runStart;
    qint64 runRowId = -1;

    // Runs a handler body; an AppError (or any other exception) ends it and is
    // shown in the standard error box. Returns false when it failed.
    template <typename Body>
    bool guard(Body &&body)
    {
        if (!m_destroyed && !m_startUpComplete)
            completeStartUp();
        try {
            body();
            return true;
        } catch (const AppError &error) {
            showError(error.message());
        } catch (const std::exception &error) {
            showError(QString::fromLocal8Bit(error.what()));
        }
        return false;
    }
    void showError(const QString &message);
    void showMessage(const QString &message);

    // ---- Shared steps of several subsystems ------------------------------
    // Shows the size of a newly loaded set and prepares the answer page for
    // its first question.
    void ResetAnswerPanel();
    // The unanswered look of the answer page; "次問題" enabled or not;
    // "解答", the choice and the check-mark buttons only with a question.
    void resetPanel(bool nextEnabled = true);
    // Recomputes the menu page's category table.
    void RefreshMenuStatistics();
    // Opens the rate queries and the study-time query at start, those of
    // the pages built so far; the others open as their page is built.
    void openStatisticsAtStart();
    // Reopens the rate queries (of built rate pages) after an answer and
    // refreshes the menu table.
    void refreshStatisticsAfterAnswer();
    // The lists of a page group, read when the page is built: the rate
    // pages' four queries (the day grid on the newest day), the usage page's
    // study times, the points page's list of every question.
    void openRateLists();
    void openStudyTimeList();
    void openInitialPoints();
    // Loads the one question with this ID text as the current set (the three
    // show-question buttons). An empty ID text leaves the current set as it is.
    void loadSingleQuestion(const QString &idText);

protected:
    bool event(QEvent *event) override;

private:
    void createDatabaseObjects();
    // Fills the menu page's figures before the window first appears; FormCreate
    // sets them again in its order and reports any failure.
    void showMenuFiguresEarly();
    // Opens the database unless it is open; a failed open is remembered and
    // thrown again, so that start-up tries the file only once.
    void openDatabaseOnce();
    void buildMenuTopBar();
    void buildAnswerPage();
    void buildListPage();
    void buildSelectionColumn();
    void buildStatisticsPanel();
    void buildRatePages();
    void buildHistoryPage();
    void buildPointsPage();
    void buildUsagePage();
    void buildBackupPanel();
    // Completes this run's usage-log row (the shutdown's writes).
    void completeRunRow();
    void buildHelpPage();
    // Builds the group of pages that page belongs to and fills it.
    void buildPageGroup(const QWidget *page);
    // The history, points and usage pages' row counts, on the pages built.
    void showListCounts();

    std::unique_ptr<Clock> m_ownClock;
    std::unique_ptr<Dialogs> m_ownDialogs;
    std::unique_ptr<UrlOpener> m_ownUrls;
    Clock *m_clock = nullptr;
    Dialogs *m_dialogs = nullptr;
    UrlOpener *m_urls = nullptr;
    bool m_destroyed = false;
    bool m_startUpComplete = false;
    std::unique_ptr<AppError> m_openFailure;
    // The lazily built pages that exist so far.
    QList<const QWidget *> m_builtPages;
    // The order the question-rate grid shows now: the start's, or the one
    // after an answer; a rate page built later opens in it.
    const char *m_questionRatesStatement = nullptr;
    // Whether this start got as far as reading the points list and the
    // statistics: a page built later reads them then, or leaves them closed
    // as the start-up did.
    bool m_pointsListRead = false;
    bool m_statisticsRead = false;
};
