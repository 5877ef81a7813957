// The study-method help page: static text, and the link to the maker's home
// page.
#include "app/form1.h"

#include <QFontMetrics>

namespace {

const char *const kHomePage = "https://halvorn.example.jp/";

enum class Style { Plain, Bold, BoldOrange, BoldRed, Blue };

struct HelpLine
{
    const char *name;
    const char *text;
    Style style;
    int indent; // 0 heading, 1 bullet
};

// The page's labels from top to bottom. Label134 stands to the right of
// Label56, Label111 and Label112 in the right half beside Label70 and Label84.
const HelpLine kLines[] = {
    {"Label53", "１．【メニュー】から、学習したい問題を選択", Style::Bold, 0},
    {"Label54", "・プルダウンとラジオボタンを選択して、［選択実行］ボタンをクリックします。", Style::Plain, 1},
    {"Label55", "・選択した問題は、【選択問題一覧】で確認することができます。", Style::Plain, 1},
    {"Label56", "２．【問題と解答】で学習　　【問題と解答】の画面を表示するとタイマーがスタートします。", Style::Bold, 0},
    {"Label57", "・プルダウンで、ア、イ、ウ、エを選択して、［解答］ボタンをクリックします。［解答］ボタンをクリックするとタイマーがストップします。", Style::Plain, 1},
    {"Label58", "・正解だと　○　間違えると　×　が表示されます。", Style::Plain, 1},
    {"Label59", "・画面の右半分に、解説とポイントが表示されます。", Style::Plain, 1},
    {"Label60", "・後からふりかえりたい問題は、［チェックをつける］ボタンをクリックします。", Style::Plain, 1},
    {"Label61", "・ふりかえる必要がなくなった問題は、［チェックをはずす］ボタンをクリックします。", Style::Plain, 1},
    {"Label62", "・次の問題に進む場合は、［次問題］ボタンをクリックします。［次問題］ボタンをクリックするとタイマーがスタートします。", Style::Plain, 1},
    {"Label63", "・［次問題］が押せなくなると選択した問題に全て解答したことになります。", Style::Plain, 1},
    // The keys of the answer page (answering/keys.h).
    {"lblAnswerKeys", "・キー操作：1～4・A～D＝ア～エを選択　Enter＝解答、解答後は次問題　→／←＝次／前の問題　Home／End＝最初／最後の問題　M＝チェックをつける／はずす", Style::Plain, 1},
    {"Label64", "※［チェックをつける］と【メニュー】から問題を簡単に表示することができます。", Style::Plain, 1},
    {"Label65", "３．【全解答履歴】で確認", Style::Bold, 0},
    {"Label66", "・学習した問題の解答結果一覧は、【全解答履歴】で確認できます。", Style::Plain, 1},
    {"Label67", "４．【問題別正解率】【中分類別正解率】【試験別正解率】で弱点を克服", Style::Bold, 0},
    {"Label68", "・正解率は、【全解答履歴】を集計した一覧です。正解率が低い問題を重点的に学習して、弱点を克服します。", Style::Plain, 1},
    {"Label150", "５．【ポイント】で整理", Style::Bold, 0},
    {"Label151", "・問題毎のポイントを整理します。CSVファイルに出力後、EXCEL等で編集加工してご活用ください。", Style::Plain, 1},
    {"Label69", "一般的な学習方法は、未解答問題をなくす→間違えている問題（※）を復習する→チェックした問題の復習、弱点を克服する　となります。", Style::BoldRed, 0},
    {"Label119", "合格圏として一般的に言われている70%を表示していますが、合格を確実なものにするためには75%以上を目指してください。", Style::BoldRed, 0},
    {"Label70", "※間違えている問題とは、最後の解答で間違えている問題のことです。", Style::Blue, 0},
    {"Label84", "最後の解答で正解の場合は、間違えている問題にはなりません。", Style::Blue, 1},
};
const HelpLine kLabel134 = {"Label134", "タイマーの時間は、[00:01:30]からオレンジ色に変わります。", Style::BoldOrange, 0};

constexpr int kLeft = 16;
constexpr int kIndent = 40;
constexpr int kTop = 16;
constexpr int kLineStep = 38;
constexpr int kGap = 16;

QLabel *makeHelpLabel(QWidget *page, const HelpLine &line, const QFont &base)
{
    auto *label = new QLabel(QString::fromUtf8(line.text), page);
    label->setObjectName(QString::fromLatin1(line.name));
    QFont font = base;
    font.setBold(line.style == Style::Bold || line.style == Style::BoldOrange || line.style == Style::BoldRed);
    label->setFont(font);
    QColor colour;
    switch (line.style) {
    case Style::BoldOrange:
        colour = QColor(247, 80, 0);
        break;
    case Style::BoldRed:
        colour = QColor(255, 0, 0);
        break;
    case Style::Blue:
        colour = kNoteBlue;
        break;
    default:
        break;
    }
    if (colour.isValid())
        setTextColor(label, colour);
    label->adjustSize();
    return label;
}

// Width of the widest line of the page in a font: the heading with the timer
// note beside it, or the longest single label.
int widestLine(const QFont &base)
{
    QFont bold = base;
    bold.setBold(true);
    int widest = 0;
    for (const HelpLine &line : kLines) {
        const QFont &font = line.style == Style::Plain || line.style == Style::Blue ? base : bold;
        int width = (line.indent ? kIndent : kLeft) + QFontMetrics(font).horizontalAdvance(QString::fromUtf8(line.text));
        if (QByteArray(line.name) == "Label56")
            width += kGap + QFontMetrics(bold).horizontalAdvance(QString::fromUtf8(kLabel134.text));
        widest = qMax(widest, width);
    }
    return widest;
}

} // namespace

void TForm1::buildHelpPage()
{
    // Each label stays on one line: the window font is used where the longest
    // line fits the page, a smaller size of it where it would not.
    QFont base = font();
    base.setPixelSize(largestFittingSize(base.pixelSize(), 12, 1262 - kLeft, [&base](int size) {
        QFont trial = base;
        trial.setPixelSize(size);
        return widestLine(trial);
    }));

    int y = kTop;
    for (const HelpLine &line : kLines) {
        QLabel *label = makeHelpLabel(TabSheet6, line, base);
        label->move(line.indent ? kIndent : kLeft, y);
        if (QByteArray(line.name) == "Label56") {
            QLabel *timerNote = makeHelpLabel(TabSheet6, kLabel134, base);
            timerNote->move(label->x() + label->width() + kGap, y);
        }
        if (QByteArray(line.name) == "Label70") {
            QLabel *homeCaption = makeHelpLabel(TabSheet6, {"Label111", "Halvornのホームページ", Style::Plain, 0}, base);
            homeCaption->move(760, y);
            Label112 = new QLabel(QString::fromLatin1(kHomePage), TabSheet6);
            Label112->setObjectName(QStringLiteral("Label112"));
            QFont linkFont = font();
            linkFont.setPixelSize(15);
            linkFont.setUnderline(true);
            Label112->setFont(linkFont);
            setTextColor(Label112, kNoteBlue);
            Label112->setCursor(Qt::PointingHandCursor);
            Label112->adjustSize();
            Label112->move(760, y + kLineStep);
        }
        y += kLineStep;
    }
    onClick(Label112, [this] { Label112Click(); });
}

void TForm1::Label112Click()
{
    // The address is opened by the desktop; whether it succeeds is not checked.
    builtPage(TabSheet6);
    m_urls->open(QUrl(Label112->text()));
    setTextColor(Label112, QColor(128, 0, 128));
}
