// The answer page: a strip across the top that identifies the question and
// holds the check mark, the timer, the position and the moves; the question
// with its choices and the answer column on the left half; the explanation,
// its figure and the key point on the right half.
#include "answering/answer_boxes.h"
#include "answering/answering.h"
#include "answering/keys.h"
#include "app/form1.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace answering {

// Returns the edit's own background colour. resetPanel paints the explanation, the key point and
// the correct letter in it, so their texts stay in the fields but cannot be seen until the answer
// is judged.
QColor windowColor(const QWidget *widget) { return widget->palette().color(QPalette::Base); }

// Reads the application palette for this widget rather than widget->palette(), so a text colour
// set on the widget's own palette does not change the result; showAnswered uses it to make the
// hidden texts readable again.
QColor windowTextColor(const QWidget *widget)
{
    // The colour the control has before anything was painted in it.
    return QApplication::palette(widget).color(QPalette::Text);
}

} // namespace answering

namespace {

// Sets the object name and hands back the same pointer with its own type, so it can wrap a `new`
// expression in one assignment. The name goes through fromLatin1, so it must be plain ASCII.
template <typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A field of the strip: fixed width, or stretching from a small minimum.
void addField(QHBoxLayout *row, QWidget *field, int width, int stretch = 0)
{
    // A stretching field has only a minimum width and takes the row's leftover room. In the first
    // row only the keyword uses this (minimum 80, stretch 1); ID, exam, category and number keep
    // 54, 166, 255 and 40 pixels.
    if (stretch > 0) {
        field->setMinimumWidth(width);
        row->addWidget(field, stretch);
    } else {
        field->setFixedWidth(width);
        row->addWidget(field);
    }
}

QLabel *stripLabel(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    // Right alignment keeps each label against the field that follows it.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QHBoxLayout *stripRow()
{
    auto *row = new QHBoxLayout;
    row->setSpacing(3);
    return row;
}

// Display-only boxes for the timer and the position counters: read-only and without focus, so the
// key filter's takesTyping test never treats them as typing fields.
QLineEdit *bigReadOnlyEdit(QWidget *parent, const char *name, int pixelSize, const QColor &color)
{
    auto *edit = named(new QLineEdit(parent), name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setFont(sizedFont(edit, pixelSize, true));
    edit->setAlignment(Qt::AlignCenter);
    setTextColor(edit, color);
    return edit;
}

// Pictures may be larger than their place: they never push the page around,
// and a hidden one keeps its place so the texts do not jump.
void keepPlace(QWidget *widget)
{
    // Ignored tells the layout to disregard the picture's size hint, so a large figure cannot
    // enlarge its half. Keeping the size when hidden means hiding the explanation figure in
    // resetPanel leaves its share empty instead of giving it to the memos.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

void fillArea(QWidget *widget)
{
    // The same ignored policy without the retained place: the memo gets exactly the share its
    // stretch factor gives it, whatever its text needs.
    widget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

} // namespace

void TForm1::buildAnswerPage()
{
    auto *page = new QVBoxLayout(TabSheet2);
    // Zero margins and spacing let the strip and the two halves reach the tab's edges and touch
    // each other.
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    // ---- Strip across the top: two rows, 88 pixels ----------------------
    pnlCommon = named(new QFrame(TabSheet2), "pnlCommon");
    // pnlCommon was created as a QFrame on the line above, so this cast holds.
    static_cast<QFrame *>(pnlCommon)->setFrameShape(QFrame::StyledPanel);
    // With margins of 2 above and below and a spacing of 2, 82 of the 88 pixels are left for the
    // two rows.
    pnlCommon->setFixedHeight(88);
    page->addWidget(pnlCommon);
    auto *strip = new QVBoxLayout(pnlCommon);
    strip->setContentsMargins(4, 2, 4, 2);
    strip->setSpacing(2);

    // Every field of the strip is bound to dsoQuestSelect, so each follows the current question
    // row when the set moves.
    auto dbEdit = [this](QWidget *parent, const char *field, const char *name) {
        return makeBoundEdit(dsoQuestSelect, field, parent, name);
    };

    QHBoxLayout *first = stripRow();
    strip->addLayout(first);
    // A field of the first row with its label in front.
    auto labelledField = [&](const QString &label, const char *field, const char *name, int width, int stretch) {
        first->addWidget(stripLabel(pnlCommon, label));
        DBEdit *edit = dbEdit(pnlCommon, field, name);
        addField(first, edit, width, stretch);
        return edit;
    };
    // ID is what writeMark and readAnswer parse as a number, so this field must hold the row's ID
    // column.
    dbeID = labelledField(QStringLiteral("ID"), "ID", "dbeID", 54, 0);
    first->addSpacing(5);
    dbeExam_name = labelledField(QStringLiteral("試験"), "EXAM_NAME", "dbeExam_name", 166, 0);
    first->addSpacing(5);
    dbeCategory_main = labelledField(QStringLiteral("分類"), "category_main", "dbeCategory_main", 255, 0);
    first->addSpacing(5);
    dbeNumber = labelledField(QStringLiteral("問題"), "NUMBER", "dbeNumber", 40, 0);
    first->addSpacing(5);
    dbeKeyword = labelledField(QStringLiteral("キーワード"), "KEYWORD", "dbeKeyword", 80, 1);
    // The longest keywords do not fit beside the timer: the whole text is
    // also the field's tooltip.
    connect(dbeKeyword, &QLineEdit::textChanged, dbeKeyword, &QWidget::setToolTip);
    first->addSpacing(5);
    first->addWidget(stripLabel(pnlCommon, QStringLiteral("タイマー")));
    // The timer starts green with the text of zero elapsed time; turnsOrange later reads this same
    // text.
    edtTimer = bigReadOnlyEdit(pnlCommon, "edtTimer", 24, answering::kTimerGreen);
    edtTimer->setText(QStringLiteral("00:00:00"));
    addField(first, edtTimer, 124);

    QHBoxLayout *second = stripRow();
    strip->addLayout(second);
    dbeCategory_number = dbEdit(pnlCommon, "category_number", "dbeCategory_number");
    dbeCategory_number->setAlignment(Qt::AlignCenter);
    addField(second, dbeCategory_number, 40);
    dbeCategory = dbEdit(pnlCommon, "CATEGORY", "dbeCategory");
    addField(second, dbeCategory, 292);
    second->addSpacing(6);
    dbeCheck = dbEdit(pnlCommon, "CKMARK", "dbeCheck");
    dbeCheck->setFont(sizedFont(dbeCheck, 32, false));
    dbeCheck->setAlignment(Qt::AlignCenter);
    {
        // The check mark is drawn in red on the button colour, not on the usual edit background.
        QPalette palette = dbeCheck->palette();
        palette.setColor(QPalette::Text, QColor(255, 0, 0));
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        dbeCheck->setPalette(palette);
    }
    addField(second, dbeCheck, 44);
    Button11 = named(new QPushButton(QStringLiteral("チェックをつける"), pnlCommon), "Button11");
    second->addWidget(Button11);
    Button12 = named(new QPushButton(QStringLiteral("チェックをはずす"), pnlCommon), "Button12");
    second->addWidget(Button12);
    // The stretch pushes the position, the total and the move buttons to the right end of the row.
    second->addStretch(1);
    // ResetAnswerPanel writes 1 here and the set's record count into edtSall, giving for example
    // "1 ／ 50".
    edtSnow = bigReadOnlyEdit(pnlCommon, "edtSnow", 24, answering::kNavy);
    addField(second, edtSnow, 66);
    auto *slash = new QLabel(QStringLiteral("／"), pnlCommon);
    slash->setFont(sizedFont(slash, 24, true));
    setTextColor(slash, answering::kNavy);
    second->addWidget(slash);
    edtSall = bigReadOnlyEdit(pnlCommon, "edtSall", 24, answering::kNavy);
    addField(second, edtSall, 66);
    second->addSpacing(6);
    Button3 = named(new QPushButton(QStringLiteral("前の問題"), pnlCommon), "Button3");
    second->addWidget(Button3);
    Button4 = named(new QPushButton(QStringLiteral("最初の問題"), pnlCommon), "Button4");
    second->addWidget(Button4);
    Button5 = named(new QPushButton(QStringLiteral("最後の問題"), pnlCommon), "Button5");
    second->addWidget(Button5);

    // This field is bound to HANTEI and kept hidden. Like the navigator below it, it is added to
    // no layout, so neither takes room in the strip.
    dbeHantei = dbEdit(pnlCommon, "HANTEI", "dbeHantei");
    dbeHantei->hide();
    dbnQuestAns = named(new DBNavigator(dsoQuestSelect, pnlCommon), "dbnQuestAns");

    // ---- The two halves ----------------------------------------------------
    auto *halves = new QHBoxLayout;
    halves->setSpacing(0);
    // Stretch 1 gives the halves all the height below the fixed 88-pixel strip.
    page->addLayout(halves, 1);
    pnlQuest = named(new QFrame(TabSheet2), "pnlQuest");
    pnlExplain = named(new QFrame(TabSheet2), "pnlExplain");
    static_cast<QFrame *>(pnlQuest)->setFrameShape(QFrame::StyledPanel);
    static_cast<QFrame *>(pnlExplain)->setFrameShape(QFrame::StyledPanel);
    // Equal stretches split the width evenly between the two halves, as answer_boxes.h assumes.
    halves->addWidget(pnlQuest, 1);
    halves->addWidget(pnlExplain, 1);

    // Left: question text, its figure, then the choices beside the answer column.
    auto *quest = new QVBoxLayout(pnlQuest);
    quest->setContentsMargins(answering::kHalfMargin, answering::kHalfMargin, answering::kHalfMargin,
                              answering::kHalfMargin);
    quest->setSpacing(answering::kHalfSpacing);
    dbmQuest_state = named(new DBMemo(dsoQuestSelect, QStringLiteral("QUEST_STATE"), pnlQuest), "dbmQuest_state");
    fillArea(dbmQuest_state);
    // The stretches 27, 38 and 35 add up to 100. Of 400 free pixels, the question text gets 108,
    // the figure 152 and the choices row 140.
    quest->addWidget(dbmQuest_state, 27);
    dbiQuest_fig = named(new DBImage(dsoQuestSelect, QStringLiteral("QUEST_FIG"), pnlQuest), "dbiQuest_fig");
    keepPlace(dbiQuest_fig);
    quest->addWidget(dbiQuest_fig, 38);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(answering::kHalfSpacing);
    quest->addLayout(bottom, 35);
    dbmAnswer = named(new DBMemo(dsoQuestSelect, QStringLiteral("ANSWER"), pnlQuest), "dbmAnswer");
    fillArea(dbmAnswer);
    // Only the choices memo stretches; the column keeps kAnswerColumnWidth, so the memo gets the
    // rest of the row.
    bottom->addWidget(dbmAnswer, 1);

    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    bottom->addLayout(column);
    const int columnWidth = answering::kAnswerColumnWidth;
    cbxAns = named(new QComboBox(pnlQuest), "cbxAns");
    // The indexes 0 to 3 are the ones keyCommand produces for the keys 1–4 and a–d. judge compares
    // the chosen letter's text with CORRECT character for character.
    cbxAns->addItems({QStringLiteral("ア"), QStringLiteral("イ"), QStringLiteral("ウ"), QStringLiteral("エ")});
    // Index -1 leaves no choice: Button1Click then finds an empty text and asks for an answer, and
    // the Enter key does not click at all.
    cbxAns->setCurrentIndex(-1);
    cbxAns->setFont(sizedFont(cbxAns, 27, false));
    cbxAns->setToolTip(QStringLiteral("回答を選択してください。"));
    cbxAns->setFixedWidth(columnWidth);
    column->addWidget(cbxAns);
    Button1 = named(new QPushButton(QStringLiteral("解答"), pnlQuest), "Button1");
    Button1->setFixedWidth(columnWidth);
    column->addWidget(Button1);
    // Shows ○ or × after judging; showAnswered colours it blue or red, and resetPanel clears it.
    edtHantei = named(new QLineEdit(pnlQuest), "edtHantei");
    edtHantei->setReadOnly(true);
    edtHantei->setFocusPolicy(Qt::NoFocus);
    edtHantei->setFont(sizedFont(edtHantei, 40, true));
    edtHantei->setAlignment(Qt::AlignCenter);
    edtHantei->setFixedWidth(columnWidth);
    column->addWidget(edtHantei);
    auto *correctLabel = new QLabel(QStringLiteral("正解は"), pnlQuest);
    column->addWidget(correctLabel);
    // The correct letter is always loaded; resetPanel only hides it by colour. judge reads its
    // text, so hiding it this way keeps the value available.
    dbeCorrect = makeBoundEdit(dsoQuestSelect, "CORRECT", pnlQuest, "dbeCorrect");
    dbeCorrect->setFont(sizedFont(dbeCorrect, 27, false));
    dbeCorrect->setAlignment(Qt::AlignCenter);
    // Without focus this bound edit never becomes the focus widget, so the key filter's
    // takesTyping check cannot block the answer keys through it.
    dbeCorrect->setFocusPolicy(Qt::NoFocus);
    dbeCorrect->setFixedWidth(columnWidth);
    column->addWidget(dbeCorrect);
    Button2 = named(new QPushButton(QStringLiteral("次問題"), pnlQuest), "Button2");
    Button2->setFixedWidth(columnWidth);
    column->addWidget(Button2);
    // The stretch keeps the column's controls packed at the top.
    column->addStretch(1);

    // Right: explanation text, its figure, the key point.
    auto *explain = new QVBoxLayout(pnlExplain);
    explain->setContentsMargins(answering::kHalfMargin, answering::kHalfMargin, answering::kHalfMargin,
                                answering::kHalfMargin);
    explain->setSpacing(answering::kHalfSpacing);
    dbmExplain_state =
        named(new DBMemo(dsoQuestSelect, QStringLiteral("EXPLAIN_STATE"), pnlExplain), "dbmExplain_state");
    fillArea(dbmExplain_state);
    explain->addWidget(dbmExplain_state, 38);
    // The figure stays hidden until an answer is judged; keepPlace holds its 34 share open
    // meanwhile.
    dbiExpain_fig = named(new DBImage(dsoQuestSelect, QStringLiteral("EXPLAIN_FIG"), pnlExplain), "dbiExpain_fig");
    keepPlace(dbiExpain_fig);
    explain->addWidget(dbiExpain_fig, 34);
    dbmPoint = named(new DBMemo(dsoQuestSelect, QStringLiteral("POINT"), pnlExplain), "dbmPoint");
    // The key point is drawn in bold at the memo's current pixel size.
    dbmPoint->setFont(sizedFont(dbmPoint, dbmPoint->font().pixelSize(), true));
    fillArea(dbmPoint);
    explain->addWidget(dbmPoint, 28);

    // ---- Handlers and the question timer ----------------------------------
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(0); // stopped until the first restart
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    // The key filter clicks these same buttons through clickIfEnabled, so keys and the mouse go
    // through one handler and both respect the enabled states resetPanel sets.
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Button11, &QPushButton::clicked, this, &TForm1::Button11Click);
    connect(Button12, &QPushButton::clicked, this, &TForm1::Button12Click);

    // The button tooltips are read through member pointers here, so every listed button must
    // already exist. The filter is parented to the form and watches the whole application from
    // this point on.
    answering::installAnswerKeys(*this);

    // The page opens with the panel unanswered.
    resetPanel(true);
}
