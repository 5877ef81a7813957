#include "app/form1.h"

#include "app/convert.h"
#include "db/schema.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>

namespace {

QFont windowFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(20);
    return font;
}

const char *const kSingleQuestion = "SELECT * FROM qbank WHERE id=:id ";

} // namespace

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
    resize(1270, 960);

    database.setFolder(programFolder);
    createDatabaseObjects();

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Ten captions in the window font only fit side by side with slim tabs.
    PageControl1->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 5px; }"));
    PageControl1->tabBar()->setExpanding(false);
    PageControl1->setUsesScrollButtons(false);
    PageControl1->setElideMode(Qt::ElideNone);
    setCentralWidget(PageControl1);
    const std::pair<QWidget **, const char *> pages[] = {
        {&TabSheet1, "メニュー"},       {&TabSheet2, "問題と解答"},
        {&TabSheet3, "選択問題一覧"},   {&TabSheet4, "全解答履歴"},
        {&TabSheet7, "問題別正解率"},   {&TabSheet9, "中分類別正解率"},
        {&TabSheet8, "試験別・解答日別正解率"}, {&TabSheet10, "ポイント"},
        {&TabSheet5, "利用状況"},       {&TabSheet6, "学習方法"},
    };
    const char *const names[] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4", "TabSheet7",
                                 "TabSheet9", "TabSheet8", "TabSheet10", "TabSheet5", "TabSheet6"};
    int index = 0;
    for (const auto &[page, caption] : pages) {
        *page = new QWidget(PageControl1);
        (*page)->setObjectName(QString::fromLatin1(names[index++]));
        PageControl1->addTab(*page, QString::fromUtf8(caption));
    }
    PageControl1->setCurrentIndex(0);

    buildMenuTopBar();
    buildSelectionColumn();
    buildStatisticsPanel();
    buildAnswerPage();
    buildListPage();
    buildHistoryPage();
    buildRatePages();
    buildPointsPage();
    buildUsagePage();
    buildHelpPage();

    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    FormCreate();
}

TForm1::~TForm1() { FormDestroy(); }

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
    const db::DeferredColumns content{
        QStringLiteral("QBANK"),
        QStringLiteral("ID"),
        {QStringLiteral("ID"), QStringLiteral("EXAM_NAME"), QStringLiteral("NUMBER"), QStringLiteral("CATEGORY"),
         QStringLiteral("category_number"), QStringLiteral("category_main"), QStringLiteral("KEYWORD"),
         QStringLiteral("CORRECT"), QStringLiteral("HANTEI"), QStringLiteral("CKMARK"), QStringLiteral("study_date")},
        {QStringLiteral("QUEST_STATE"), QStringLiteral("QUEST_FIG"), QStringLiteral("ANSWER"),
         QStringLiteral("EXPLAIN_STATE"), QStringLiteral("EXPLAIN_FIG"), QStringLiteral("POINT")},
    };
    qryQuestSelect->setDeferredColumns(content);
    qryPointSelect->setDeferredColumns(content);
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
    qryQuestSelect->replace(QString::fromLatin1(kSingleQuestion), {{QStringLiteral("id"), id}});
    ResetAnswerPanel();
    Button2->setEnabled(false);
}
