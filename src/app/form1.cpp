#include "app/form1.h"

#include "answering/answer_boxes.h"
#include "app/convert.h"
#include "app/window_fit.h"
#include "db/schema.h"
#include "db/sql_text.h"

#include <QTabBar>

namespace {

const char *const kSingleQuestion = "SELECT * FROM qbank WHERE id=:id ";
// Milliseconds a shown window waits for its first drawing before it completes
// the start-up without it; a drawing takes a tenth of that.
const int kUndrawnStartUpDelay = 1000;
// The window's client area on a screen with room for it; on a smaller screen
// the window fits the screen and its pages scroll.
const QSize kFullClientSize(answering::kWindowWidth, answering::kWindowHeight);

} // namespace

QFont TForm1::windowFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(20);
    // Japanese and Latin text need no glyph substitution; skipping the shaper
    // measures and draws the window's texts several times faster.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

PageControl *TForm1::makePageControl(QWidget *parent)
{
    static const char *const captions[] = {"メニュー",       "問題と解答",   "選択問題一覧",
                                           "全解答履歴",     "問題別正解率", "中分類別正解率",
                                           "試験別・解答日別正解率", "ポイント", "利用状況", "学習方法",
                                           "学習計画"};
    static const char *const names[] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4", "TabSheet7",
                                        "TabSheet9", "TabSheet8", "TabSheet10", "TabSheet5", "TabSheet6",
                                        "TabSheet11"};
    auto *control = new PageControl(parent);
    control->setObjectName(QStringLiteral("PageControl1"));
    control->setFullSize(kFullClientSize);
    control->tabBar()->setExpanding(false);
    // In a window narrower than the tabs the tab bar scrolls too.
    control->setUsesScrollButtons(true);
    control->setElideMode(Qt::ElideNone);
    for (int index = 0; index < 11; ++index) {
        auto *page = new QWidget(control);
        page->setObjectName(QString::fromLatin1(names[index]));
        control->addTab(page, QString::fromUtf8(captions[index]));
    }
    control->setCurrentIndex(0);
    // Eleven captions in the window font only fit side by side with slim tabs.
    control->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 2px; }"));
    return control;
}

TForm1::TForm1(const QString &programFolder, Services services, QWidget *parent) : QMainWindow(parent)
{
    if (!services.clock)
        m_ownClock = std::make_unique<Clock>();
    if (!services.dialogs)
        m_ownDialogs = std::make_unique<Dialogs>();
    if (!services.urls)
        m_ownUrls = std::make_unique<UrlOpener>();
    m_clock = services.clock ? services.clock : m_ownClock.get();
    m_dialogs = services.dialogs ? services.dialogs : m_ownDialogs.get();
    m_urls = services.urls ? services.urls : m_ownUrls.get();

    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Brenquil 1.0"));
    setFont(windowFont());
    resize(kFullClientSize);

    database.setFolder(programFolder);
    createDatabaseObjects();

    PageControl1 = makePageControl(this);
    setCentralWidget(PageControl1);
    QWidget **const pages[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4, &TabSheet7,
                               &TabSheet9, &TabSheet8, &TabSheet10, &TabSheet5, &TabSheet6, &TabSheet11};
    for (int index = 0; index < 11; ++index)
        *pages[index] = PageControl1->widget(index);

    // The menu page is what the window opens on: it is built and filled before
    // the window first appears. The other pages and the start-up proper wait
    // until then (startUpWithPagesWhenOpened).
    buildMenuTopBar();
    buildSelectionColumn();
    buildStatisticsPanel();
    showMenuFiguresEarly();

    // A page is built as it is opened, before anything else hears of it.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int index) { builtPage(PageControl1->widget(index)); });
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);

    windowfit::fitToScreen(this, kFullClientSize);
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::startUpWithPagesWhenOpened()
{
    if (m_startUpComplete)
        return;
    m_startUpComplete = true;
    buildAnswerPage();
    FormCreate();
    // A page opened before the start-up completed is built now.
    builtPage(PageControl1->currentWidget());
    backUpAtStart();
}

void TForm1::completeStartUp()
{
    startUpWithPagesWhenOpened();
    for (int index = 0; index < PageControl1->count(); ++index)
        builtPage(PageControl1->widget(index));
}

void TForm1::showAnswerCount()
{
    // A history page not built yet shows the count when it is built.
    if (isBuilt(TabSheet4))
        edtAnsRC->setText(QString::number(tblAnsRecord->recordCount()));
}

void TForm1::showListCounts()
{
    // A page not built yet shows its count when it is built.
    showAnswerCount();
    if (isBuilt(TabSheet10))
        edtPointAllRC->setText(QString::number(qryPointSelect->recordCount()));
    if (isBuilt(TabSheet5))
        edtStartRC->setText(QString::number(tblProgSCount->recordCount()));
}

bool TForm1::isBuilt(const QWidget *page) const
{
    return page == TabSheet1 || page == TabSheet2 || m_builtPages.contains(page);
}

QWidget *TForm1::builtPage(QWidget *page)
{
    if (page && !isBuilt(page)) {
        // The pages are filled from the data the start-up opens.
        if (!m_destroyed)
            startUpWithPagesWhenOpened();
        buildPageGroup(page);
    }
    return page;
}

void TForm1::buildPageGroup(const QWidget *page)
{
    // The three rate pages are built together, as are the usage page and its
    // chart; each group is built in the order the pages were built at once
    // before, so the pages come out the same.
    QList<const QWidget *> group = {page};
    if (page == TabSheet7 || page == TabSheet9 || page == TabSheet8)
        group = {TabSheet7, TabSheet9, TabSheet8};
    m_builtPages.append(group);
    // The page's lists are read before its controls are made on them, from
    // the file the start-up opened, if the start-up got as far as reading them.
    guard([&] {
        if (page == TabSheet10 && m_pointsListRead)
            openInitialPoints();
        else if (group.size() == 3 && m_statisticsRead)
            openRateLists();
        else if (page == TabSheet5 && m_statisticsRead)
            openStudyTimeList();
    });
    const bool started = runRowId >= 0;
    if (page == TabSheet3) {
        buildListPage();
    } else if (page == TabSheet4) {
        buildHistoryPage();
    } else if (group.size() == 3) {
        buildRatePages();
    } else if (page == TabSheet10) {
        buildPointsPage();
    } else if (page == TabSheet5) {
        buildUsagePage();
    } else if (page == TabSheet6) {
        buildHelpPage();
    } else if (page == TabSheet11) {
        buildPlanPage();
        if (started) { // the start-up got as far as the remaining days
            guard([this] {
                showRemainingDays();
                RefreshForecast();
            });
        }
        openPlanPage();
    }
    if (started) // the start-up got as far as counting the lists
        showListCounts();
    // Widgets made on a page already on screen stay hidden until shown; a
    // page not on screen shows them as it is shown.
    for (const QWidget *built : std::as_const(group)) {
        if (!built->isVisible())
            continue;
        for (QWidget *child : built->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
        }
    }
}

bool TForm1::event(QEvent *event)
{
    // Once the window has been drawn the first time, the rest of the start-up
    // runs at once, before the window handles any input. A handler that comes
    // first completes it itself (guard).
    if (event->type() == QEvent::Paint && !m_startUpComplete)
        QMetaObject::invokeMethod(this, &TForm1::startUpWithPagesWhenOpened, Qt::QueuedConnection);
    // A window that is shown but not drawn (started minimized) completes it a
    // little later, so that its run is logged all the same.
    if (event->type() == QEvent::Show && !m_startUpComplete)
        QTimer::singleShot(kUndrawnStartUpDelay, this, &TForm1::startUpWithPagesWhenOpened);
    return QMainWindow::event(event);
}

void TForm1::createDatabaseObjects()
{
    auto query = [this](const char *name) {
        auto *created = new db::Query(database, this);
        created->setObjectName(QString::fromLatin1(name));
        return created;
    };
    auto source = [this](db::DataSet *set, const char *name) {
        auto *created = new db::DataSource(set, this);
        created->setObjectName(QString::fromLatin1(name));
        return created;
    };
    qryVersion = query("qryVersion");
    qryQuestSelect = query("qryQuestSelect");
    qryPointSelect = query("qryPointSelect");
    qryMenuCount = query("qryMenuCount");
    qryHanteiRecord = query("qryHanteiRecord");
    qryAnsDateRecord = query("qryAnsDateRecord");
    qryCheckOnOff = query("qryCheckOnOff");
    qryQuestCRate = query("qryQuestCRate");
    qryMcatCRate = query("qryMcatCRate");
    qryExamCRate = query("qryExamCRate");
    qryAnsDateCRate = query("qryAnsDateCRate");
    qryDateStudyTime = query("qryDateStudyTime");
    // The question lists read the long texts and figures only for the rows shown.
    qryQuestSelect->setDeferredColumns(db::questionContent());
    qryPointSelect->setDeferredColumns(db::questionContent());
    tblAnsRecord = new db::Table(database, QString::fromLatin1(db::kHistoryTable), this);
    tblAnsRecord->setObjectName(QStringLiteral("tblAnsRecord"));
    tblProgSCount = new db::Table(database, QString::fromLatin1(db::kUsageTable), this);
    tblProgSCount->setObjectName(QStringLiteral("tblProgSCount"));

    dsoVersion = source(qryVersion, "dsoVersion");
    dsoQuestSelect = source(qryQuestSelect, "dsoQuestSelect");
    dsopointSelect = source(qryPointSelect, "dsopointSelect");
    dsoAnsRecord = source(tblAnsRecord, "dsoAnsRecord");
    dsoProgSCount = source(tblProgSCount, "dsoProgSCount");
    dsoQuestCRate = source(qryQuestCRate, "dsoQuestCRate");
    dsoMcatCRate = source(qryMcatCRate, "dsoMcatCRate");
    dsoExamCRate = source(qryExamCRate, "dsoExamCRate");
    dsoAnsDateCRate = source(qryAnsDateCRate, "dsoAnsDateCRate");
}

void TForm1::showError(const QString &message)
{
    // While the window is being destroyed the box stands on its own.
    m_dialogs->showError(m_destroyed ? nullptr : this, message);
}

void TForm1::showMessage(const QString &message) { m_dialogs->showMessage(this, message); }

void TForm1::loadSingleQuestion(const QString &idText)
{
    // With an empty list there is no question to show; the current set stays.
    if (idText.trimmed().isEmpty())
        return;
    const double id = textToFloat(idText);
    qryQuestSelect->replace(db::sqlText(kSingleQuestion), {{QStringLiteral("id"), id}});
    ResetAnswerPanel();
    Button2->setEnabled(false);
}
