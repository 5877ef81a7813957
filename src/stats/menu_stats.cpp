// The menu page's category table: for each middle category and in total, the
// number of questions, answered questions, correctly answered questions and
// the correct rate, all from each question's latest judgement.
#include "app/form1.h"

#include "db/schema.h"
#include "db/sql_text.h"
#include "stats/bands.h"
#include "stats/fitlabel.h"
#include "stats/statements.h"

#include <QFrame>

namespace {

// Row captions, at the left of rows 1 to 23 (the hyphens lead to the counts).
const char *const kRowCaptions[23] = {
    " 1.基礎理論-------------------",    " 2.アルゴリズムとプログラミング-",
    " 3.コンピュータ構成要素------",     " 4.システム構成要素----------",
    " 5.ソフトウェア------------------", " 6.ハードウェア------------------",
    " 7.ヒューマンインタフェース------", " 8.マルチメディア----------------",
    " 9.データベース-----------------",  "10.ネットワーク-----------------",
    "11.セキュリティ------------------", "12.システム開発技術---------",
    "13.ソフトウェア開発管理技術",       "14.プロジェクトマネジメント----",
    "15.サービスマネジメント--------",   "16.システム監査---------------",
    "17.システム戦略---------------",    "18.システム企画---------------",
    "19.経営戦略マネジメント-----",      "20.技術戦略マネジメント-----",
    "21.ビジネスインダストリ---------",  "22.企業活動------------------",
    "23.法務------------------------",
};

// Tops of the fields of rows 1 to 24 (24 is the total row).
const int kRowTop[24] = {36,  71,  106, 141, 177, 212, 247, 283, 318, 353, 389, 424,
                         459, 494, 530, 565, 600, 636, 671, 706, 742, 777, 812, 848};
// Left edges of the questions, answered, correct and rate columns.
const int kColumnLeft[4] = {356, 423, 490, 558};

struct MajorGroup
{
    const char *label; // "\n" where the label goes onto a second line
    int top;
    int height;
    int fontPixels;
};

const MajorGroup kGroups[] = {
    {"基礎理論", 37, 66, 21},
    {"コンピュータ\nシステム", 109, 135, 21},
    {"技術要素", 250, 171, 21},
    {"開発技術", 427, 64, 21},
    {"プロジェクト\nマネジメント", 497, 40, 16},
    {"サービス\nマネジメント", 541, 56, 21},
    {"システム\n戦略", 603, 65, 21},
    {"経営戦略", 674, 96, 21},
    {"企業と法務", 776, 67, 21},
};

constexpr int kGroupLeft = 4;
constexpr int kGroupWidth = 113;
constexpr int kGroupLabelLeft = 12;
constexpr int kCaptionLeft = 123;

// A disabled panel only keeps its children from taking input: its texts and
// fields look as they would in an enabled one.
void keepEnabledLook(QWidget *panel)
{
    QPalette palette = panel->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colorRole = static_cast<QPalette::ColorRole>(role);
        palette.setBrush(QPalette::Disabled, colorRole, palette.brush(QPalette::Active, colorRole));
    }
    panel->setPalette(palette);
}

QLineEdit *makeField(QWidget *parent, const QString &name, int column, int row)
{
    const QByteArray latin = name.toLatin1();
    return makeCounter(parent, latin.constData(), kColumnLeft[column], kRowTop[row], 58, 32);
}

} // namespace

void TForm1::buildStatisticsPanel()
{
    Panel7 = new QWidget(TabSheet1);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel7->setGeometry(624, 39, 635, 882);
    keepEnabledLook(Panel7);

    makeLabel(Panel7, QStringLiteral("問題数"), 354, 7);
    makeLabel(Panel7, QStringLiteral("解答数"), 420, 7);
    makeLabel(Panel7, QStringLiteral("正解数"), 486, 7);
    makeLabel(Panel7, QStringLiteral("正解率%"), 552, 7);
    makeBoldLabel(Panel7, QStringLiteral("大分類　　 　中分類"), 16, 7);

    auto *note = new stats::FitLabel(QStringLiteral("最後の解答から計算→"), Panel7, 244, 2, 101, true);
    note->setFont(boldFont(note));
    // Two lines in a box 48 high: closer than the font's own line height.
    note->setLinePitch(23);
    setTextColor(note, kNoteBlue);

    for (const MajorGroup &group : kGroups) {
        makeFramedBox(Panel7, QRect(kGroupLeft, group.top, kGroupWidth, group.height));
        const int inner = kGroupLeft + kGroupWidth - kGroupLabelLeft - 4;
        auto *label = new stats::FitLabel(QString::fromUtf8(group.label), Panel7, kGroupLabelLeft, 0, inner);
        label->setFont(sizedFont(label, group.fontPixels, false));
        label->setLinePitch(group.fontPixels * 8 / 7);
        label->move(kGroupLabelLeft, group.top + (group.height - label->height()) / 2);
    }

    for (int row = 0; row < 23; ++row) {
        // The captions end just before the first count column.
        new stats::FitLabel(QString::fromUtf8(kRowCaptions[row]), Panel7, kCaptionLeft, kRowTop[row] + 3,
                            kColumnLeft[0] - kCaptionLeft - 3);
    }
    makeLabel(Panel7, QStringLiteral("合計"), 315, 855);

    for (int row = 0; row < 24; ++row) {
        const int number = row + 1;
        edtAll[row] = makeField(Panel7, QStringLiteral("edt%1all").arg(number), 0, row);
        edtAns[row] = makeField(Panel7, QStringLiteral("edt%1ans").arg(number), 1, row);
        edtOk[row] = makeField(Panel7, QStringLiteral("edt%1ok").arg(number), 2, row);
        edtOkRate[row] = makeField(Panel7, QStringLiteral("edtok%1rate").arg(number), 3, row);
    }

    stats::addBandLegend(Panel7, {{"Edit1", "Edit2", "Edit3"},
                                  {QPoint(4, 846), QPoint(76, 846), QPoint(170, 845)},
                                  {QPoint(32, 849), QPoint(105, 849), QPoint(199, 849)}});

    Button14 = new QPushButton(QStringLiteral("正解率更新"), Panel7);
    Button14->setObjectName(QStringLiteral("Button14"));
    Button14->setGeometry(4, 810, 113, 27);
    Button14->hide();
    connect(Button14, &QPushButton::clicked, this, &TForm1::Button14Click);

    Panel7->setEnabled(false);
}

void TForm1::RefreshMenuStatistics()
{
    // One grouped count gives all three columns; the total row counts every
    // question, also one whose category is none of the 23 names.
    qryMenuCount->replace(db::sqlText(stats::sql::kMenuCounts));
    const QStringList &categories = db::middleCategories();
    std::array<qint64, 24> questions{}, answered{}, correct{};
    for (int group = 0; group < qryMenuCount->recordCount(); ++group) {
        const qint64 counts[] = {qryMenuCount->value(group, 1).toLongLong(), qryMenuCount->value(group, 2).toLongLong(),
                                 qryMenuCount->value(group, 3).toLongLong()};
        const QVariant category = qryMenuCount->value(group, 0);
        const int row = category.isNull() ? -1 : categories.indexOf(category.toString());
        for (int target : {row, 23}) {
            if (target < 0)
                continue;
            questions[target] += counts[0];
            answered[target] += counts[1];
            correct[target] += counts[2];
        }
    }
    for (int row = 0; row < 24; ++row) {
        menuCounts[row] = {questions[row], answered[row], correct[row]};
        edtAll[row]->setText(QString::number(questions[row]));
        edtAns[row]->setText(QString::number(answered[row]));
        edtOk[row]->setText(QString::number(correct[row]));
        // A row without answers shows 0 and keeps the fill it had.
        if (answered[row] == 0) {
            edtOkRate[row]->setText(QStringLiteral("0"));
            continue;
        }
        const qint64 rate = stats::menuRate(correct[row], answered[row]);
        edtOkRate[row]->setText(QString::number(rate));
        stats::setFill(edtOkRate[row], stats::bandFill(rate));
    }
    RefreshForecast();
}

void TForm1::Button14Click()
{
    guard([this] { RefreshMenuStatistics(); });
}
