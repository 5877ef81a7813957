// The three correct-rate pages: per question, per middle category, and per
// exam and answer day, each computed from the whole answer history; their
// opening at start and their refresh after every answer.
#include "app/form1.h"

#include "db/sql_text.h"
#include "stats/bands.h"
#include "stats/charts.h"
#include "stats/fitdelegate.h"
#include "stats/fitlabel.h"
#include "stats/statements.h"

#include <QFontMetrics>
#include <QHeaderView>

namespace {

const Qt::Alignment kCentre = Qt::AlignCenter;
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

// The largest font size, at most the window's, at which a button's caption
// fits on the button.
void fitCaption(QPushButton *button)
{
    QString shown = button->text();
    shown.remove(QLatin1Char('&'));
    QFont font = button->font();
    while (font.pixelSize() > 12 && QFontMetrics(font).horizontalAdvance(shown) + 16 > button->width())
        font.setPixelSize(font.pixelSize() - 1);
    button->setFont(font);
}

// The band fill of a row of a rate result, read from its whole-number rate.
QColor rowFill(const db::DataSet *rows, int row, const char *rateColumn)
{
    const int column = rows->columnIndex(QString::fromLatin1(rateColumn));
    const QVariant rate = rows->value(row, column);
    if (column < 0 || rate.isNull() || !rate.isValid())
        return QColor();
    return stats::bandFill(rate.toLongLong());
}

const QString kWholeHistory = QStringLiteral("全解答履歴から計算");

// A grid of the rate pages: its data source and place, the text columns
// drawn narrowed to fit, and the handler that fills its rows.
struct RateGrid
{
    DBGrid *TForm1::*grid;
    const char *name;
    db::DataSource *TForm1::*source;
    QWidget *TForm1::*page;
    QRect geometry;
    bool rowSelect;
    QList<int> fittedColumns;
    QColor (TForm1::*drawColumnCell)(int row, int column, bool selectedRow) const;
};

enum RateGridIndex { kQuestionGrid, kCategoryGrid, kExamGrid, kDayGrid };

const RateGrid kRateGrids[] = {
    {&TForm1::dbgQuestCRate, "dbgQuestCRate", &TForm1::dsoQuestCRate, &TForm1::TabSheet7, QRect(3, 150, 1246, 768),
     true, {1}, &TForm1::dbgQuestCRateDrawColumnCell},
    {&TForm1::dbgMcatCRate, "dbgMcatCRate", &TForm1::dsoMcatCRate, &TForm1::TabSheet9, QRect(3, 64, 830, 773), false,
     {1, 2}, &TForm1::dbgMcatCRateDrawColumnCell},
    {&TForm1::dbgExamCRate, "dbgExamCRate", &TForm1::dsoExamCRate, &TForm1::TabSheet8, QRect(3, 43, 677, 543), false,
     {0}, &TForm1::dbgExamCRateDrawColumnCell},
    {&TForm1::dbgAnsDateCRate, "dbgAnsDateCRate", &TForm1::dsoAnsDateCRate, &TForm1::TabSheet8,
     QRect(696, 43, 563, 543), false, {}, &TForm1::dbgAnsDateCRateDrawColumnCell},
};

// The columns of the rate grids, each grid's from left to right: the field,
// the title, the width (-1: sized to the contents) and the alignment.
struct RateColumn
{
    RateGridIndex grid;
    const char *field;
    const char *title;
    int width;
    Qt::Alignment alignment;
};

const RateColumn kRateColumns[] = {
    {kQuestionGrid, "id", "ID", -1, kCentre},
    {kQuestionGrid, "exam_name", "試験", 216, kLeft},
    {kQuestionGrid, "number", "問題", 54, kCentre},
    {kQuestionGrid, "category", "中分類", 216, kLeft},
    {kQuestionGrid, "keyword", "キーワード", 252, kLeft},
    {kQuestionGrid, "ansa", "解答数", 80, kCentre},
    {kQuestionGrid, "coa", "正解数", 87, kCentre},
    {kQuestionGrid, "misa", "間違い数", 81, kCentre},
    {kQuestionGrid, "corate", "正解率（％）", 105, kCentre},
    {kCategoryGrid, "category_number", "No.", 52, kCentre},
    {kCategoryGrid, "category_main", "大分類", 201, kLeft},
    {kCategoryGrid, "category", "中分類", 215, kLeft},
    {kCategoryGrid, "ansa", "解答", 70, kCentre},
    {kCategoryGrid, "coa", "正解", 71, kCentre},
    {kCategoryGrid, "misa", "間違い", 68, kCentre},
    {kCategoryGrid, "corate", "正解率(%)", 110, kCentre},
    {kExamGrid, "exam_name", "試験", -1, kLeft},
    {kExamGrid, "ansa", "解答数", 76, kCentre},
    {kExamGrid, "coa", "正解数", 83, kCentre},
    {kExamGrid, "misa", "間違い数", 95, kCentre},
    {kExamGrid, "corate", "正解率（％）", 113, kCentre},
    {kDayGrid, "study_date", "解答日", -1, kCentre},
    {kDayGrid, "ansc", "解答数", 76, kCentre},
    {kDayGrid, "correctc", "正解数", 85, kCentre},
    {kDayGrid, "misc", "間違い数", 91, kCentre},
    {kDayGrid, "crate", "正解率（％）", 122, kCentre},
};

QList<GridColumn> columnsOf(RateGridIndex grid)
{
    QList<GridColumn> columns;
    for (const RateColumn &column : kRateColumns) {
        if (column.grid == grid)
            columns.append(GridColumn{QString::fromLatin1(column.field), QString::fromUtf8(column.title), column.width,
                                      column.alignment});
    }
    return columns;
}

// Builds one rate grid on its page and stores it in the window.
void addRateGrid(TForm1 &form, RateGridIndex index)
{
    const RateGrid &gridShape = kRateGrids[index];
    auto *grid = new DBGrid(form.*gridShape.source, columnsOf(index), form.*gridShape.page);
    grid->setObjectName(QString::fromLatin1(gridShape.name));
    grid->setGeometry(gridShape.geometry);
    grid->setRowSelect(gridShape.rowSelect);
    if (!gridShape.fittedColumns.isEmpty())
        stats::fitTextColumns(grid, gridShape.fittedColumns);
    TForm1 *window = &form;
    const auto drawColumnCell = gridShape.drawColumnCell;
    grid->setCellColorHook([window, drawColumnCell](int row, int column, bool selectedRow) {
        return (window->*drawColumnCell)(row, column, selectedRow);
    });
    form.*gridShape.grid = grid;
}

} // namespace

void TForm1::buildRatePages()
{
    // ---- 問題別正解率 -----------------------------------------------------
    QWidget *page = TabSheet7;
    Button17 = new QPushButton(QStringLiteral("選択中の問題を［問題と解答］画面に表示(&D)"), page);
    Button17->setObjectName(QStringLiteral("Button17"));
    Button17->setGeometry(16, 15, 385, 50);
    fitCaption(Button17);
    connect(Button17, &QPushButton::clicked, this, &TForm1::Button17Click);

    makeLabel(page, QStringLiteral("選択中の問題"), 439, 3);
    makeLabel(page, QStringLiteral("ID"), 439, 36);
    dbeMisID = makeBoundEdit(dsoQuestCRate, "id", page, "dbeMisID", QRect(474, 33, 107, 32));
    makeLabel(page, QStringLiteral("試験"), 603, 3);
    DBEdit1 = makeBoundEdit(dsoQuestCRate, "exam_name", page, "DBEdit1", QRect(649, 3, 236, 32));
    makeLabel(page, QStringLiteral("問題"), 899, 3);
    DBEdit2 = makeBoundEdit(dsoQuestCRate, "number", page, "DBEdit2", QRect(982, 3, 84, 32));
    makeLabel(page, QStringLiteral("分野"), 603, 41);
    DBEdit3 = makeBoundEdit(dsoQuestCRate, "category", page, "DBEdit3", QRect(649, 41, 236, 32));
    // Narrowed to end before its field.
    new stats::FitLabel(QStringLiteral("キーワード"), page, 899, 41, 982 - 899 - 3);
    DBEdit4 = makeBoundEdit(dsoQuestCRate, "keyword", page, "DBEdit4", QRect(982, 41, 261, 32));

    makeBlueLabel(page,
                  QStringLiteral("※上のボタンをクリックすると選択中の問題（カーソル反転表示）の問題を【問題と解答】"
                                 "画面に表示します。"),
                  16, 87);
    stats::addBandLegend(page, {{"Edit10", "Edit11", "Edit12"},
                                {QPoint(129, 114), QPoint(199, 115), QPoint(294, 114)},
                                {QPoint(155, 118), QPoint(228, 118), QPoint(322, 118)}});
    makeLabel(page, kWholeHistory, 968, 122);

    addRateGrid(*this, kQuestionGrid);
    // The selected row looks the same whether the grid has the focus or not.
    QPalette selection = dbgQuestCRate->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        selection.setColor(QPalette::Inactive, role, selection.color(QPalette::Active, role));
    dbgQuestCRate->setPalette(selection);
    stats::fitCategoryAndKeyword(dbgQuestCRate, 3, 4);

    Button16 = new QPushButton(QStringLiteral("更新"), page);
    Button16->setObjectName(QStringLiteral("Button16"));
    Button16->setGeometry(391, 61, 53, 27);
    Button16->hide();
    connect(Button16, &QPushButton::clicked, this, &TForm1::Button16Click);

    // ---- 中分類別正解率 ---------------------------------------------------
    page = TabSheet9;
    stats::addBandLegend(page, {{"Edit4", "Edit5", "Edit6"},
                                {QPoint(120, 20), QPoint(190, 21), QPoint(285, 20)},
                                {QPoint(146, 24), QPoint(219, 24), QPoint(313, 24)}});
    makeLabel(page, kWholeHistory, 551, 26);
    addRateGrid(*this, kCategoryGrid);
    // Rows low enough for all 23 categories to show without scrolling.
    dbgMcatCRate->verticalHeader()->setMinimumSectionSize(30);
    dbgMcatCRate->verticalHeader()->setDefaultSectionSize(30);
    DBChart1 = stats::buildCategoryChart(page, qryMcatCRate);

    // ---- 試験別・解答日別正解率 -------------------------------------------
    page = TabSheet8;
    makeBoldLabel(page, QStringLiteral("試験別正解率"), 3, 13);
    stats::addBandLegend(page, {{"Edit7", "Edit8", "Edit9"},
                                {QPoint(141, 8), QPoint(211, 9), QPoint(305, 8)},
                                {QPoint(167, 12), QPoint(240, 12), QPoint(334, 12)}});
    makeLabel(page, kWholeHistory, 473, 12);
    makeBoldLabel(page, QStringLiteral("解答日別正解率"), 696, 13);
    makeLabel(page, kWholeHistory, 912, 13);
    addRateGrid(*this, kExamGrid);
    addRateGrid(*this, kDayGrid);
    DBNavigator5 = new DBNavigator(dsoAnsDateCRate, page);
    DBNavigator5->setObjectName(QStringLiteral("DBNavigator5"));
    DBChart2 = stats::buildDailyRateChart(page, qryAnsDateCRate);
}

void TForm1::openStatisticsAtStart()
{
    m_questionRatesStatement = stats::sql::kQuestionRates;
    m_statisticsRead = true;
    if (isBuilt(TabSheet7))
        openRateLists();
    if (isBuilt(TabSheet5))
        openStudyTimeList();
}

void TForm1::openRateLists()
{
    qryQuestCRate->replace(db::sqlText(m_questionRatesStatement));
    qryMcatCRate->replace(db::sqlText(stats::sql::kCategoryRates));
    qryExamCRate->replace(db::sqlText(stats::sql::kExamRates));
    qryAnsDateCRate->replace(db::sqlText(stats::sql::kDayRates));
    // The day grid (DBNavigator5) ends on the newest day.
    qryAnsDateCRate->last();
}

void TForm1::openStudyTimeList() { qryDateStudyTime->replace(db::sqlText(stats::sql::kStudyMinutes)); }

void TForm1::refreshStatisticsAfterAnswer()
{
    // Rate pages not built yet read the rates when they are.
    m_questionRatesStatement = stats::sql::kQuestionRatesAfterAnswer;
    m_statisticsRead = true;
    if (isBuilt(TabSheet7))
        openRateLists();
    RefreshMenuStatistics();
    RefreshReviewQueue();
}

void TForm1::Button16Click()
{
    guard([this] {
        m_questionRatesStatement = stats::sql::kQuestionRates;
        qryQuestCRate->replace(db::sqlText(m_questionRatesStatement));
    });
}

void TForm1::Button17Click()
{
    // With an empty list there is no ID: the current set stays as it is.
    guard([this] {
        builtPage(TabSheet7);
        loadSingleQuestion(dbeMisID->text());
    });
}

QColor TForm1::dbgQuestCRateDrawColumnCell(int row, int, bool selectedRow) const
{
    // The selected row keeps the grid's selection colours.
    if (selectedRow)
        return QColor();
    return rowFill(qryQuestCRate, row, "corate");
}

QColor TForm1::dbgMcatCRateDrawColumnCell(int row, int, bool) const
{
    return rowFill(qryMcatCRate, row, "corate");
}

QColor TForm1::dbgExamCRateDrawColumnCell(int row, int, bool) const
{
    return rowFill(qryExamCRate, row, "corate");
}

QColor TForm1::dbgAnsDateCRateDrawColumnCell(int row, int, bool) const
{
    return rowFill(qryAnsDateCRate, row, "crate");
}
