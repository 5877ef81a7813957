// The usage page: the number of this run, the log of all runs, the version
// of the question database and the study time per day. Everything on it is
// filled at start-up or shown through its data sources; the chart of the
// study time along the bottom is drawn by the statistics' chart code.
#include "app/form1.h"
#include "export/page_parts.h"
#include "stats/charts.h"

#include <QHBoxLayout>

namespace {

// The page's right edge and the top of the chart along the bottom; the
// controls of this page stay above it.
constexpr int kRightEdge = 1259;
constexpr int kChartTop = 579;

} // namespace

void TForm1::buildUsagePage()
{
    QWidget *page = TabSheet5;
    // The study-time chart along the bottom (statistics) comes first.
    DBChart3 = stats::buildStudyTimeChart(page, qryDateStudyTime);

    QLabel *versionLabel = makeLabel(page, QStringLiteral("データベースバージョン"), 16, 16, "Label153");
    versionLabel->setEnabled(false);
    dbeSoftver = makeBoundEdit(dsoVersion, "softver", page, "dbeSoftver", QRect(16, 50, 320, 32));
    dbeSoftver->setEnabled(false);

    // "現在 N 回目のプログラム起動です。" read as one sentence at the top right.
    auto *sentence = new QWidget(page);
    auto *row = new QHBoxLayout(sentence);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(makeLabel(sentence, QStringLiteral("現在"), 0, 0, "Label48"));
    edtStartRC = makeCounter(sentence, "edtStartRC", 0, 0, 80);
    edtStartRC->setFixedSize(80, 32);
    row->addWidget(edtStartRC);
    row->addWidget(makeLabel(sentence, QStringLiteral("回目のプログラム起動です。"), 0, 0, "Label49"));
    sentence->adjustSize();
    sentence->move(kRightEdge - sentence->width(), 8);

    const Qt::Alignment centre = Qt::AlignCenter;
    const QList<GridColumn> columns = {
        {QStringLiteral("start_date_time"), QStringLiteral("プログラム起動日時"), -1, centre},
        {QStringLiteral("end_date_time"), QStringLiteral("プログラム終了時間"), 222, centre},
        {QStringLiteral("study_time"), QStringLiteral("学習時間"), 141, centre},
    };
    dbgProgSDateTime = exportparts::makeGrid(dsoProgSCount, columns, page, "dbgProgSDateTime");
    const int gridWidth = 640;
    const int gridTop = 50;
    dbgProgSDateTime->setGeometry(kRightEdge - gridWidth, gridTop, gridWidth, kChartTop - 8 - gridTop);

    dbnProgSCount = new DBNavigator(dsoProgSCount, page);
    dbnProgSCount->setObjectName(QStringLiteral("dbnProgSCount"));

    buildBackupPanel();
}
