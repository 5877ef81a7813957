// The points page: questions sorted by middle category and keyword with the
// key point of the selected one, its two filters, the points CSV export and
// the jump to the answer page.
#include "app/form1.h"
#include "db/schema.h"
#include "export/export_dialog.h"
#include "export/page_parts.h"
#include "export/points.h"
#include "stats/fitdelegate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Shown by the category filter while the combo box has no text, which is the case right after the
// page is built because its index starts at -1.
const char *const kNoCategoryChosen = "中分類が選択されていません";
// The same note sits in both filter boxes; it is read with fromUtf8, so the source must stay
// UTF-8.
const char *const kWrongNote = "※最後の解答で間違えている問題";

// A framed filter box laid out as a grid, its bold title at the top left.
QGridLayout *titledGrid(QFrame *box, const QString &title, const char *titleName)
{
    // The grid is installed on the box, so the box owns it. The title takes cell (0,0), so callers
    // put other widgets in column 1 or from row 1 on.
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setSpacing(4);
    grid->addWidget(makeBoldLabel(box, title, 0, 0, titleName), 0, 0);
    return grid;
}

// Object names go through fromLatin1, so the names passed in must be plain ASCII.
QPushButton *button(const QString &caption, QWidget *parent, const char *name)
{
    auto *created = new QPushButton(caption, parent);
    created->setObjectName(QString::fromLatin1(name));
    created->setMinimumHeight(36);
    return created;
}

// The status choice of a filter box and its "選択実行" button, on one row of
// the box's grid.
RadioGroup *addStatusRow(QGridLayout *grid, int row, const char *groupName, QPushButton *&run, const char *runName)
{
    // The grid was created on the box by titledGrid, so its parentWidget is that box, and the
    // group and button become children of the box.
    QWidget *box = grid->parentWidget();
    auto *group = new RadioGroup(points::filterItems(), 2, box);
    group->setObjectName(QString::fromLatin1(groupName));
    // The radio group spans columns 0 and 1 and the run button takes column 2, pinned to the
    // bottom of the row.
    grid->addWidget(group, row, 0, 1, 2);
    // The button is returned through the reference so the caller's member (for example
    // btnPointAll) is set before the connects at the end of buildPointsPage use it.
    run = button(QStringLiteral("選択実行"), box, runName);
    grid->addWidget(run, row, 2, Qt::AlignBottom);
    return group;
}

} // namespace

// Builds the page as two columns: a left one with stretch 0 for the filters and the selected
// question, and a right one with stretch 1 that takes the spare width.
void TForm1::buildPointsPage()
{
    QWidget *page = TabSheet10;
    auto *columns = new QHBoxLayout(page);
    columns->setContentsMargins(8, 6, 8, 6);
    columns->setSpacing(10);

    // ---- Left: the two filter boxes and the selected question --------------
    auto *left = new QVBoxLayout;
    left->setSpacing(6);
    columns->addLayout(left, 0);

    QFrame *allBox = makeFramedBox(page);
    QGridLayout *allGrid = titledGrid(allBox, QStringLiteral("全てからポイント選択"), "Label143");
    // The note shares row 0 with the title, spanning columns 1 and 2, so the status row goes on
    // row 1.
    allGrid->addWidget(makeBlueLabel(allBox, QString::fromUtf8(kWrongNote), 0, 0, "Label145"), 0, 1, 1, 2);
    rgpPointAll = addStatusRow(allGrid, 1, "rgpPointAll", btnPointAll, "btnPointAll");
    left->addWidget(allBox);

    QFrame *categoryBox = makeFramedBox(page);
    QGridLayout *categoryGrid = titledGrid(categoryBox, QStringLiteral("中分類からポイント選択"), "Label144");
    cbxPointCategorySelect = new QComboBox(categoryBox);
    cbxPointCategorySelect->setObjectName(QStringLiteral("cbxPointCategorySelect"));
    cbxPointCategorySelect->addItems(db::middleCategories());
    // Showing as many items as the list holds lets the whole category list drop down without
    // scrolling.
    cbxPointCategorySelect->setMaxVisibleItems(cbxPointCategorySelect->count());
    // Index -1 leaves currentText empty, so the category filter refuses to run until a category is
    // picked.
    cbxPointCategorySelect->setCurrentIndex(-1);
    cbxPointCategorySelect->setToolTip(QStringLiteral("プルダウンで中分類を選択してください"));
    categoryGrid->addWidget(cbxPointCategorySelect, 0, 1, 1, 2);
    // The combo box fills row 0 beside the title, so in this box the note moves to row 1 across
    // all three columns and the status row goes to row 2.
    categoryGrid->addWidget(makeBlueLabel(categoryBox, QString::fromUtf8(kWrongNote), 0, 0, "Label146"), 1, 0, 1, 3);
    rgpPointCategory = addStatusRow(categoryGrid, 2, "rgpPointCategory", btnPointcategory, "btnPointcategory");
    left->addWidget(categoryBox);

    left->addSpacing(4);
    left->addWidget(makeLabel(page, QStringLiteral("選択中の問題"), 0, 0, "Label149"));
    auto *detail = new QGridLayout;
    detail->setHorizontalSpacing(8);
    detail->setVerticalSpacing(6);
    // Each edit is bound to dsopointSelect, so the detail fields follow whichever row is current
    // in the list on the right.
    auto boundEdit = [this, page](const char *field, const char *name) {
        DBEdit *edit = makeBoundEdit(dsopointSelect, field, page, name);
        edit->setFixedHeight(32);
        return edit;
    };
    const Qt::Alignment labelTop = Qt::AlignLeft | Qt::AlignTop;
    // btnPointSelectDispClick reads this edit's text to choose the question to open.
    dbeIDDisp = boundEdit("id", "dbeIDDisp");
    dbeIDDisp->setFixedWidth(80);
    dbeExamNameDisp = boundEdit("exam_name", "dbeExamNameDisp");
    auto *idRow = new QHBoxLayout;
    idRow->setSpacing(8);
    idRow->addWidget(dbeIDDisp);
    idRow->addSpacing(12);
    idRow->addWidget(makeLabel(page, QStringLiteral("試験名"), 0, 0, "Label141"));
    idRow->addWidget(dbeExamNameDisp, 1);
    detail->addWidget(makeLabel(page, QStringLiteral("ID"), 0, 0, "Label138"), 0, 0);
    detail->addLayout(idRow, 0, 1);
    dbeKeywordDisp = boundEdit("keyword", "dbeKeywordDisp");
    detail->addWidget(makeLabel(page, QStringLiteral("キーワード"), 0, 0, "Label142"), 1, 0);
    detail->addWidget(dbeKeywordDisp, 1, 1);

    dbmPointDisp = new DBMemo(dsopointSelect, QStringLiteral("point"), page);
    dbmPointDisp->setObjectName(QStringLiteral("dbmPointDisp"));
    // A copy of the memo's palette is changed and set back: a pale yellow base with navy text.
    QPalette paleYellow = dbmPointDisp->palette();
    paleYellow.setColor(QPalette::Base, QColor(255, 255, 170));
    paleYellow.setColor(QPalette::Text, QColor(0, 0, 128));
    dbmPointDisp->setPalette(paleYellow);
    dbmPointDisp->setFont(boldFont(dbmPointDisp));
    detail->addWidget(makeLabel(page, QStringLiteral("ポイント"), 0, 0, "Label139"), 2, 0, labelTop);
    detail->addWidget(dbmPointDisp, 2, 1);

    dbmQuestStateDisp = new DBMemo(dsopointSelect, QStringLiteral("quest_state"), page);
    dbmQuestStateDisp->setObjectName(QStringLiteral("dbmQuestStateDisp"));
    detail->addWidget(makeLabel(page, QStringLiteral("問題"), 0, 0, "Label140"), 3, 0, labelTop);
    detail->addWidget(dbmQuestStateDisp, 3, 1);

    dbiQuestFigDisp = new DBImage(dsopointSelect, QStringLiteral("quest_fig"), page);
    dbiQuestFigDisp->setObjectName(QStringLiteral("dbiQuestFigDisp"));
    detail->addWidget(dbiQuestFigDisp, 4, 1);
    // Rows 2 to 4 (point, question, figure) share the spare height equally; the ID and keyword
    // rows keep their fixed heights.
    detail->setRowStretch(2, 3);
    detail->setRowStretch(3, 3);
    detail->setRowStretch(4, 3);
    left->addLayout(detail, 1);

    // ---- Right: the buttons, the count and the list -------------------------
    auto *right = new QVBoxLayout;
    right->setSpacing(6);
    columns->addLayout(right, 1);

    auto *showRow = new QHBoxLayout;
    btnPointSelectDisp = button(QStringLiteral("選択中の問題を［問題と解答］画面に表示(&D)"), page, "btnPointSelectDisp");
    showRow->addWidget(btnPointSelectDisp);
    showRow->addStretch(1);
    right->addLayout(showRow);

    auto *csvRow = new QHBoxLayout;
    csvRow->setSpacing(8);
    btnPointCSV = button(QStringLiteral("ポイント一覧をCSV出力(&C)"), page, "btnPointCSV");
    csvRow->addWidget(btnPointCSV);
    csvRow->addStretch(1);
    csvRow->addWidget(makeLabel(page, QStringLiteral("選択ポイント数"), 0, 0, "Label147"));
    // Both filter handlers write the query's record count here after each run.
    edtPointAllRC = makeCounter(page, "edtPointAllRC", 0, 0, 90);
    edtPointAllRC->setFixedSize(90, 32);
    csvRow->addWidget(edtPointAllRC);
    right->addLayout(csvRow);

    const Qt::Alignment number = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment text = Qt::AlignLeft | Qt::AlignVCenter;
    // Column order matters: category and keyword sit at indexes 1 and 2, which is what
    // fitCategoryAndKeyword is given just below.
    dbgPointSelect = exportparts::makeGrid(dsopointSelect,
                                           {
                                               {QStringLiteral("category_number"), QStringLiteral("No."), -1, number},
                                               {QStringLiteral("category"), QStringLiteral("中分類"), 234, text},
                                               {QStringLiteral("keyword"), QStringLiteral("キーワード"), 276, text},
                                           },
                                           page, "dbgPointSelect");
    // Users may drag the columns around; the fitting call still uses the indexes as built.
    dbgPointSelect->setColumnsMovable(true);
    stats::fitCategoryAndKeyword(dbgPointSelect, 1, 2);
    right->addWidget(dbgPointSelect, 1);

    // Each button's only handler is connected here, so the handlers can assume the page was built.
    connect(btnPointAll, &QPushButton::clicked, this, &TForm1::btnPointAllClick);
    connect(btnPointcategory, &QPushButton::clicked, this, &TForm1::btnPointcategoryClick);
    connect(btnPointSelectDisp, &QPushButton::clicked, this, &TForm1::btnPointSelectDispClick);
    connect(btnPointCSV, &QPushButton::clicked, this, &TForm1::btnPointCSVClick);
}

void TForm1::btnPointAllClick()
{
    guard([this] {
        builtPage(TabSheet10);
        // The radio index picks one of the statements; allStatement takes items 0 to 3.
        qryPointSelect->replace(points::allStatement(rgpPointAll->itemIndex()));
        edtPointAllRC->setText(QString::number(qryPointSelect->recordCount()));
    });
}

void TForm1::btnPointcategoryClick()
{
    guard([this] {
        builtPage(TabSheet10);
        // The text is empty while nothing is chosen, since the box starts at index -1.
        const QString category = cbxPointCategorySelect->currentText();
        if (category.isEmpty()) {
            showMessage(QString::fromUtf8(kNoCategoryChosen));
            return;
        }
        // The category name is bound to :category, the parameter that categoryStatement's
        // statement uses.
        qryPointSelect->replace(points::categoryStatement(rgpPointCategory->itemIndex()),
                                {{QStringLiteral("category"), category}});
        edtPointAllRC->setText(QString::number(qryPointSelect->recordCount()));
    });
}

void TForm1::btnPointSelectDispClick()
{
    guard([this] {
        builtPage(TabSheet10);
        // The question opened is the one whose ID the bound edit shows for the current row.
        loadSingleQuestion(dbeIDDisp->text());
    });
}

void TForm1::btnPointCSVClick()
{
    guard([this] {
        builtPage(TabSheet10);
        const QString path = exportdialog::askCsvFileName(*this);
        // An empty path means the dialog was cancelled, so nothing is written.
        if (path.isEmpty())
            return;
        // Rows are written in the list's current order, the order of the last filter run.
        points::writeCsv(path, *qryPointSelect);
        // The export went through the whole list: it ends on its last row.
        qryPointSelect->last();
    });
}
