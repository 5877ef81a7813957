// The study plan page and its plan view: the learner's exam date, the
// forecast per field, the mock exam's start and the past results. The page
// is the window's eleventh; everything it stores lives in tables of its own.
#include "plan/page_parts.h"

#include "app/form1.h"
#include "app/lifecycle.h"
#include "db/schema.h"
#include "plan/exam.h"
#include "plan/page.h"
#include "plan/rules.h"
#include "plan/store.h"
#include "stats/bands.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace plan {

namespace {

// Used for the date field and its calendar, so month and day names show in Japanese.
const QLocale kJapanese(QLocale::Japanese, QLocale::Japan);
// The earliest date of the date field stands for "not set".
const QDate kUnsetDate(2000, 1, 1);

// Columns of the forecast table: left edges and widths.
const int kForecastLeft[5] = {170, 232, 294, 356, 418};
// Columns start 62 pixels apart and are 58 pixels wide, which leaves 4-pixel gaps. The score
// column is 76 wide, so it spans 418 to 494, just left of the verdict labels at 504.
const int kForecastWidth[5] = {58, 58, 58, 58, 76};
// This offset is measured from the box's top. The heads sit 26 pixels above it, and rows are 38
// apart with 32-pixel fields.
const int kForecastTop = 70;
const int kForecastPitch = 38;

// Uses the same format as the date field's display, so dates in messages read like the field.
QString shownDate(const QDate &date) { return date.toString(QStringLiteral("yyyy/MM/dd")); }

// The menu field's tooltip: which date it counts to and where to set it.
QString remainingDaysHint(const QDate &stored)
{
    // An invalid stored date means none is set. The menu then counts to lifecycle's fallback date,
    // and the hint names that date.
    if (stored.isValid())
        return QStringLiteral("試験日 %1 までの日数です。試験日は［学習計画］で変更できます。").arg(shownDate(stored));
    return QStringLiteral("試験日が未設定のため %1 までの日数です。試験日は［学習計画］で設定できます。")
        .arg(shownDate(lifecycle::kExamDate));
}

// Opens the date field's calendar on this month while no date is set,
// rather than on the placeholder date.
class CalendarOnToday : public QObject
{
public:
    CalendarOnToday(QDateEdit *edit, TForm1 &form) : QObject(edit), m_edit(edit), m_form(form) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        // This acts only on Show and only while the placeholder is in the field. Returning false
        // lets the calendar show as usual, and a set date still opens on its own month.
        if (event->type() == QEvent::Show && m_edit->date() == kUnsetDate) {
            const QDate today = m_form.clock().today();
            // The form's clock supplies "today", the same one the remaining-days count uses.
            m_edit->calendarWidget()->setCurrentPage(today.year(), today.month());
        }
        return false;
    }

private:
    QDateEdit *m_edit;
    TForm1 &m_form;
};

void buildExamDateBox(TForm1 &form, Widgets &page)
{
    QWidget *view = page.planView;
    titledBox(view, QStringLiteral("試験日"), QRect(8, 6, 616, 96));
    label(view, QStringLiteral("受験する日"), 20, 40);
    page.dteExamDate = new QDateEdit(view);
    page.dteExamDate->setObjectName(QStringLiteral("dteExamDate"));
    page.dteExamDate->setLocale(kJapanese);
    page.dteExamDate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    page.dteExamDate->setCalendarPopup(true);
    page.dteExamDate->calendarWidget()->setLocale(kJapanese);
    // The minimum doubles as "unset": QDateEdit shows the special value text when its date equals
    // the minimum, so kUnsetDate reads 未設定.
    page.dteExamDate->setDateRange(kUnsetDate, QDate(2099, 12, 31));
    page.dteExamDate->setSpecialValueText(QStringLiteral("未設定"));
    page.dteExamDate->setDate(kUnsetDate);
    page.dteExamDate->setGeometry(130, 36, 170, 34);
    page.dteExamDate->setToolTip(QStringLiteral("▼でカレンダーを開いて試験日を選び、［試験日を設定］を押してください。"));
    // The filter's QObject parent is the date edit, so it is deleted with it.
    page.dteExamDate->calendarWidget()->installEventFilter(new CalendarOnToday(page.dteExamDate, form));
    page.btnExamDateSet = button(view, "btnExamDateSet", QStringLiteral("試験日を設定"), QRect(312, 36, 150, 34));
    // Left empty here; showRemainingDays fills it.
    page.lblExamDays = note(view, QString(), QRect(20, 74, 596, 24), 16);
    page.lblExamDays->setObjectName(QStringLiteral("lblExamDays"));
}

void buildForecastBox(Widgets &page)
{
    QWidget *view = page.planView;
    QFrame *box = titledBox(view, QStringLiteral("合格予想（各問題の最後の解答から計算）"), QRect(8, 108, 616, 334));
    // Heads and rows are placed relative to the frame's top, so moving the box's rectangle moves
    // the whole table.
    const int top = box->y();
    const char *const heads[] = {"問題数", "解答済", "解答率", "正解数", "予想得点"};
    for (int column = 0; column < 5; ++column) {
        // The head is created at x 0 because its width is known only after sizing. It is then
        // centred over its column.
        QLabel *head = label(view, QString::fromUtf8(heads[column]), 0, top + kForecastTop - 26, 16);
        head->move(kForecastLeft[column] + (kForecastWidth[column] - head->width()) / 2, head->y());
    }
    label(view, QStringLiteral("判定"), 504, top + kForecastTop - 26, 16);
    for (int row = 0; row < 4; ++row) {
        const int y = top + kForecastTop + row * kForecastPitch;
        // Rows 0 to 2 are fields by index and row 3 is the total, matching edtForecast and the
        // loop in RefreshForecast.
        const QString caption = row < 3 ? fieldName(row) : QStringLiteral("合計");
        label(view, caption, 20, y + 4, 20, row == 3);
        for (int column = 0; column < 5; ++column) {
            // Names such as edtForecast32 mean row 3, column 2.
            const QByteArray name = QStringLiteral("edtForecast%1%2").arg(row).arg(column).toLatin1();
            page.edtForecast[row][column] =
                field(view, name.constData(), QRect(kForecastLeft[column], y, kForecastWidth[column], 32));
        }
        // Created empty; RefreshForecast sets the text and resizes the label.
        page.lblForecastVerdict[row] = label(view, QString(), 504, y + 5, 18, true);
    }
    note(view,
         QStringLiteral("予想得点は、分野の問題のうち最後の解答が正解の問題の割合を1000点に換算したものです。"
                        "合計はストラテジ系35・マネジメント系20・テクノロジ系45の配分で重み付けします。"
                        "合格は合計600点以上、かつ各分野300点以上です。"),
         QRect(20, top + kForecastTop + 4 * kForecastPitch + 4, 596, 62), 14);
    // The score cells' colours.
    const int legendTop = top + kForecastTop + 4 * kForecastPitch + 70;
    // The box ends under the legend.
    const struct
    {
        stats::Band band;
        const char *text;
        int x;
    } legend[] = {{stats::Band::Low, "合格ライン未満", 20},
                  {stats::Band::Middle, "合格ライン～699点", 210},
                  {stats::Band::Pass, "700点以上", 430}};
    for (const auto &entry : legend) {
        // An empty read-only field serves as the swatch, so setFill colours it exactly like the
        // score cells.
        QLineEdit *swatch = field(view, nullptr, QRect(entry.x, legendTop, 29, 26));
        stats::setFill(swatch, stats::bandFill(entry.band));
        label(view, QString::fromUtf8(entry.text), entry.x + 34, legendTop + 3, 16);
    }
}

void buildMockBox(Widgets &page)
{
    QWidget *view = page.planView;
    titledBox(view, QStringLiteral("模擬試験（100問・120分）"), QRect(8, 450, 616, 230));
    note(view,
         QStringLiteral("本番と同じ配分で出題します。試験中は正解も解説も表示しません。［終了］で採点し、"
                        "解答は通常の解答と同じく全解答履歴と正解率に記録されます（未解答の問題は不正解として採点し、"
                        "記録しません）。"),
         QRect(20, 482, 596, 66), 15);
    // Filled by RefreshForecast through drawSizesText.
    page.lblMockSizes = note(view, QString(), QRect(20, 550, 596, 44), 16);
    page.lblMockSizes->setObjectName(QStringLiteral("lblMockSizes"));
    page.btnMockStart = button(view, "btnMockStart", QStringLiteral("模擬試験を開始"), QRect(20, 598, 190, 36));
    page.btnMockResume = button(view, "btnMockResume", QStringLiteral("中断した試験を再開"), QRect(222, 598, 220, 36));
    // Filled by showPastResults only while an unfinished exam exists.
    page.lblUnfinished = note(view, QString(), QRect(20, 638, 596, 38), 16);
    page.lblUnfinished->setObjectName(QStringLiteral("lblUnfinished"));
    setTextColor(page.lblUnfinished, QColor(247, 80, 0));
}

// "ストラテジ系 35問・…（計100問）", with the fields the bank has too few of.
QString drawSizesText(const std::array<qint64, kFieldCount> &available)
{
    // A field whose size from drawSizes is zero is listed as missing.
    const std::array<int, kFieldCount> sizes = drawSizes(available);
    QStringList parts;
    QStringList missing;
    int total = 0;
    for (int field = 0; field < kFieldCount; ++field) {
        parts.append(QStringLiteral("%1%2問").arg(fieldName(field)).arg(sizes[field]));
        total += sizes[field];
        if (sizes[field] == 0)
            missing.append(fieldName(field));
    }
    QString text = QStringLiteral("出題数：%1（計%2問）").arg(parts.join(QStringLiteral("・"))).arg(total);
    // A missing field takes precedence: then only the cannot-start message is added. Otherwise, a
    // total below kExamQuestions adds the shorter-exam message; for example, sizes 35, 20 and 30
    // give "85問で出題".
    if (!missing.isEmpty())
        text += QStringLiteral("\n問題集に%1の問題がないため、模擬試験を始められません。").arg(missing.join(QStringLiteral("・")));
    else if (total < kExamQuestions)
        text += QStringLiteral("\n問題集の問題が足りないため、本番より少ない%1問で出題します。").arg(total);
    return text;
}

} // namespace

void buildPlanView(TForm1 &form)
{
    Widgets &page = *form.planPage;
    // The view is added first because every box builder uses page.planView. The past-results box
    // and the review panel take the form because they need its database.
    page.planView = addView(form, "planView");
    buildExamDateBox(form, page);
    buildForecastBox(page);
    buildMockBox(page);
    buildPastResultsBox(form);
    buildReviewPanel(form);
    // Handlers are connected only after the builders, once the buttons exist.
    QObject::connect(page.btnExamDateSet, &QPushButton::clicked, &form, &TForm1::btnExamDateSetClick);
    QObject::connect(page.btnMockStart, &QPushButton::clicked, &form, &TForm1::btnMockStartClick);
    QObject::connect(page.btnMockResume, &QPushButton::clicked, &form, &TForm1::btnMockResumeClick);
}

std::array<qint64, kFieldCount> bankSizes(const TForm1 &form)
{
    std::array<qint64, kFieldCount> sizes{};
    // menuCounts rows follow middleCategories' order, and column 0 is the question count.
    // Categories whose field is negative are left out.
    const QStringList &categories = db::middleCategories();
    for (int row = 0; row < categories.size(); ++row) {
        const int field = fieldOfCategory(categories.at(row));
        if (field >= 0)
            sizes[field] += form.menuCounts[row][0];
    }
    return sizes;
}

} // namespace plan

void TForm1::buildPlanPage()
{
    // Created before building, since every builder dereferences form.planPage.
    planPage = std::make_shared<plan::Widgets>();
    auto *layout = new QVBoxLayout(TabSheet11);
    layout->setContentsMargins(0, 0, 0, 0);
    planPage->stack = new QStackedWidget(TabSheet11);
    planPage->stack->setObjectName(QStringLiteral("stkPlan"));
    layout->addWidget(planPage->stack);
    // Build order fixes the stack: plan view, exam view, result view. The explicit
    // setCurrentWidget below shows the plan view whatever the order.
    plan::buildPlanView(*this);
    plan::buildExamView(*this);
    plan::buildResultView(*this);
    planPage->stack->setCurrentWidget(planPage->planView);
}

void TForm1::openPlanPage()
{
    // A page not built yet is opened when it is built.
    if (!planPage)
        return;
    // After a restore the page may still show an exam of the file replaced.
    plan::clearShownExams(*this);
    // A window whose start-up failed has shown that failure already.
    if (!database.isOpen())
        return;
    // The file may be another than the page last read (a restore): whether
    // it has the review table is asked again.
    planPage->reviewReady = false;
    // An invalid stored date is shown as the placeholder, so the field reads 未設定.
    guard([this] {
        const QDate stored = plan::storedExamDate(database);
        planPage->dteExamDate->setDate(stored.isValid() ? stored : plan::kUnsetDate);
        plan::showPastResults(*this);
        // Runs after reviewReady has been reset, so the review panel checks the current file.
        RefreshReviewQueue();
    });
}

void TForm1::btnExamDateSetClick()
{
    guard([this] {
        QDateEdit *edit = planPage->dteExamDate;
        const QDate date = edit->date();
        // Refused in three cases: empty text, text the field does not accept, or the placeholder
        // minimum that displays as 未設定.
        if (edit->text().trimmed().isEmpty() || !edit->hasAcceptableInput() || date == edit->minimumDate()) {
            showMessage(QStringLiteral("試験日が入力されていません"));
            return;
        }
        plan::storeExamDate(database, date);
        showRemainingDays();
        // The exam date caps the review schedule.
        RefreshReviewQueue();
    });
}

void TForm1::showRemainingDays()
{
    const QDate stored = plan::storedExamDate(database);
    // Without a stored date, the days count to lifecycle's fallback date, as the tooltip says.
    const QDate examDate = stored.isValid() ? stored : lifecycle::kExamDate;
    const qint64 days = lifecycle::remainingDays(clock().today(), examDate);
    // The menu field is updated even before the page is built; the return below only skips the
    // plan view's label.
    edtRemainderday->setText(QString::number(days));
    edtRemainderday->setToolTip(plan::remainingDaysHint(stored));
    if (!planPage)
        return;
    if (!stored.isValid()) {
        planPage->lblExamDays->setText(
            QStringLiteral("試験日は未設定です（メニューの残り日数は %1 までの日数です）。")
                .arg(plan::shownDate(lifecycle::kExamDate)));
    } else if (days >= 0) {
        planPage->lblExamDays->setText(
            QStringLiteral("試験日 %1 まで、あと %2 日です。").arg(plan::shownDate(stored)).arg(days));
    } else {
        // Days are negative once the date has passed, so the message uses the magnitude. For
        // example, days = -3 shows "3 日前".
        planPage->lblExamDays->setText(
            QStringLiteral("試験日 %1 は %2 日前に過ぎました。次の試験日を設定してください。")
                .arg(plan::shownDate(stored))
                .arg(-days));
    }
}

void TForm1::RefreshForecast()
{
    if (!planPage)
        return;
    // Sums the menu counts per field as bankSizes does. Columns 0, 1 and 2 are questions, answered
    // and correct.
    plan::FieldCounts counts;
    const QStringList &categories = db::middleCategories();
    for (int row = 0; row < categories.size(); ++row) {
        const int field = plan::fieldOfCategory(categories.at(row));
        if (field < 0)
            continue;
        counts[field].questions += menuCounts[row][0];
        counts[field].answered += menuCounts[row][1];
        counts[field].correct += menuCounts[row][2];
    }
    const plan::Score score = plan::forecast(counts);
    // Plain sums for the total row's count cells only. The total points come from score.total, not
    // from these sums.
    plan::Counts all;
    for (const plan::Counts &c : counts) {
        all.questions += c.questions;
        all.answered += c.answered;
        all.correct += c.correct;
    }
    for (int row = 0; row < 4; ++row) {
        const plan::Counts &c = row < 3 ? counts[row] : all;
        const int points = row < 3 ? score.fields[row] : score.total;
        const int passLine = row < 3 ? plan::kFieldPassLine : plan::kTotalPassLine;
        auto &cells = planPage->edtForecast[row];
        cells[0]->setText(QString::number(c.questions));
        cells[1]->setText(QString::number(c.answered));
        // Integer percent, truncated: 37 of 120 gives 3700 / 120 = 30%. A field with no questions
        // shows 0% instead of dividing by zero.
        cells[2]->setText(QStringLiteral("%1%").arg(c.questions > 0 ? c.answered * 100 / c.questions : 0));
        cells[3]->setText(QString::number(c.correct));
        cells[4]->setText(QString::number(points));
        stats::setFill(cells[4], stats::bandFill(plan::scoreBand(points, passLine)));
        // The total row takes score.passed rather than comparing with its line, so its verdict
        // follows forecast's whole pass rule, field lines included.
        const bool reached = row < 3 ? points >= passLine : score.passed;
        QString verdict;
        if (row < 3)
            verdict = reached ? QStringLiteral("%1点以上").arg(passLine) : QStringLiteral("%1点未満").arg(passLine);
        else
            verdict = reached ? QStringLiteral("合格圏") : QStringLiteral("不合格");
        planPage->lblForecastVerdict[row]->setText(verdict);
        // The label was created empty, so it is resized to fit the new text.
        planPage->lblForecastVerdict[row]->adjustSize();
        setTextColor(planPage->lblForecastVerdict[row], reached ? QColor(0, 0, 255) : QColor(255, 0, 0));
    }
    // The draw sizes depend on the same menu counts, so they are refreshed here too.
    planPage->lblMockSizes->setText(plan::drawSizesText(plan::bankSizes(*this)));
}
