// The answer-history page: every answer ever given, slow answers in orange,
// the history CSV export and the jump to the answer page.
#include "app/form1.h"
#include "export/export_dialog.h"
#include "export/history.h"
#include "export/page_parts.h"
#include "stats/fitdelegate.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

void TForm1::buildHistoryPage()
{
    auto *page = new QVBoxLayout(TabSheet4);
    page->setContentsMargins(8, 6, 8, 6);
    page->setSpacing(6);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    Button31 = new QPushButton(QStringLiteral("選択中の問題を［問題と解答］画面に表示(&D)"), TabSheet4);
    Button31->setObjectName(QStringLiteral("Button31"));
    Button31->setMinimumHeight(36);
    top->addWidget(Button31);
    top->addSpacing(16);
    top->addWidget(makeLabel(TabSheet4, QStringLiteral("選択中の問題"), 0, 0));
    top->addSpacing(8);
    top->addWidget(makeLabel(TabSheet4, QStringLiteral("ID"), 0, 0));
    // This edit is bound to the current row's id column; Button31Click reads the question to show
    // from its text.
    dbeAnsRecordID = makeBoundEdit(dsoAnsRecord, "id", TabSheet4, "dbeAnsRecordID");
    dbeAnsRecordID->setFixedSize(90, 32);
    top->addWidget(dbeAnsRecordID);
    top->addStretch(1);
    Button30 = new QPushButton(QStringLiteral("全解答履歴をCSV出力"), TabSheet4);
    Button30->setObjectName(QStringLiteral("Button30"));
    Button30->setMinimumHeight(36);
    top->addWidget(Button30);
    page->addLayout(top);

    auto *second = new QHBoxLayout;
    second->setSpacing(8);
    second->addWidget(exportparts::colourSwatch(history::kSlowAnswerColor, TabSheet4, "Edit14"));
    QLabel *legend = makeBoldLabel(TabSheet4, QStringLiteral("解答時間が1分30秒以上"), 0, 0, "Label137");
    setTextColor(legend, history::kSlowAnswerColor);
    second->addWidget(legend);
    second->addStretch(1);
    second->addWidget(makeLabel(TabSheet4, QStringLiteral("解答数"), 0, 0));
    edtAnsRC = makeCounter(TabSheet4, "edtAnsRC", 0, 0, 100);
    edtAnsRC->setFixedSize(100, 32);
    second->addWidget(edtAnsRC);
    page->addLayout(second);

    // The navigator is kept out of the layout; Button30Click uses it to move the grid to the last
    // row.
    dbnAnsRecord = new DBNavigator(dsoAnsRecord, TabSheet4);
    dbnAnsRecord->setObjectName(QStringLiteral("dbnAnsRecord"));

    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    dbgAnsRecord = exportparts::makeGrid(dsoAnsRecord,
                                         {
                                             {QStringLiteral("id"), QStringLiteral("ID"), -1, centre},
                                             {QStringLiteral("exam_name"), QStringLiteral("試験"), 214, left},
                                             {QStringLiteral("number"), QStringLiteral("問題"), 52, centre},
                                             {QStringLiteral("category"), QStringLiteral("中分類"), 205, left},
                                             {QStringLiteral("keyword"), QStringLiteral("キーワード"), 238, left},
                                             {QStringLiteral("ans"), QStringLiteral("解答"), 49, centre},
                                             {QStringLiteral("hantei"), QStringLiteral("判定"), 48, centre},
                                             {QStringLiteral("ans_time"), QStringLiteral("解答時間"), 88, centre},
                                             {QStringLiteral("date_time"), QStringLiteral("解答日時"), 207, centre},
                                         },
                                         TabSheet4, "dbgAnsRecord");
    // Indexes 3 and 4 are the category and keyword entries of the column list above, counting id
    // as 0.
    stats::fitCategoryAndKeyword(dbgAnsRecord, 3, 4);
    // Every cell paint asks dbgAnsRecordDrawColumnCell for its fill.
    dbgAnsRecord->setCellColorHook(
        [this](int row, int column, bool selectedRow) { return dbgAnsRecordDrawColumnCell(row, column, selectedRow); });
    page->addWidget(dbgAnsRecord, 1);

    connect(Button30, &QPushButton::clicked, this, &TForm1::Button30Click);
    connect(Button31, &QPushButton::clicked, this, &TForm1::Button31Click);
}

QColor TForm1::dbgAnsRecordDrawColumnCell(int row, int, bool selectedRow) const
{
    // Painting must never fail: a history that is not open paints plainly.
    const int column = tblAnsRecord->columnIndex(QStringLiteral("ans_time"));
    // The column is looked up by name on every paint; when it is missing, a null value reaches
    // slowAnswerFill and counts as no time.
    const QVariant ansTime = column < 0 ? QVariant() : tblAnsRecord->value(row, column);
    return history::slowAnswerFill(ansTime, selectedRow);
}

void TForm1::Button30Click()
{
    guard([this] {
        builtPage(TabSheet4);
        const QString path = exportdialog::askCsvFileName(*this);
        // An empty path means the dialog was cancelled, and no file is written.
        if (path.isEmpty())
            return;
        // forEachRow reads past the page cache and does not move the current row.
        history::writeCsv(path, *tblAnsRecord);
        // The export went through the whole history: the grid ends on its last row.
        dbnAnsRecord->last();
    });
}

void TForm1::Button31Click()
{
    guard([this] {
        builtPage(TabSheet4);
        // The ID edit's text decides which question is loaded, so the current history row
        // determines the question shown.
        loadSingleQuestion(dbeAnsRecordID->text());
    });
}
