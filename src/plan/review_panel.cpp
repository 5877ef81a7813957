// The plan view's panel "今日の復習": how many answered questions are due
// for review today and how many are overdue, and a button that loads them
// as the current set and opens the answer page.
#include "plan/page_parts.h"

#include "app/form1.h"
#include "plan/page.h"
#include "plan/review.h"
#include "plan/store.h"
#include "selection/handlers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace plan {

namespace {

// The red of the overdue count while it is above zero; otherwise RefreshReviewQueue gives that
// field the text colour of the today field.
const QColor kOverdueRed(255, 0, 0);

// A count field of 72 × 34 at (x, y) in a 20-point font, bold for the total.
QLineEdit *countField(QWidget *view, const char *name, int x, int y, bool bold)
{
    QLineEdit *created = field(view, name, QRect(x, y, 72, 34));
    created->setFont(sizedFont(created, 20, bold));
    return created;
}

} // namespace

// Lays the panel out inside kFreeArea and keeps its widgets in the plan page so that
// RefreshReviewQueue can fill them. It then connects the start button and the tab change. Every x
// offset below is a fixed pixel position counted from left.
void buildReviewPanel(TForm1 &form)
{
    Widgets &page = *form.planPage;
    QWidget *view = page.planView;
    const QRect area = kFreeArea;
    titledBox(view, QStringLiteral("今日の復習"), QRect(area.x(), area.y(), area.width(), 268));
    const int left = area.x() + 12;
    note(view,
         QStringLiteral("解答したことのある問題を、最後に解答した日から次の日数がたった日に復習します。"
                        "最後の解答が不正解なら翌日、そのあと正解した日が1日なら1日後、2日で3日後、"
                        "3日で7日後、4日で14日後、5日で30日後、6日以上で60日後。"
                        "試験日を設定すると、試験日以降になる復習は試験日の前日に早めます。"),
         QRect(left, area.y() + 32, area.width() - 24, 84), 15);

    const int firstRow = area.y() + 124;
    label(view, QStringLiteral("今日が復習日"), left, firstRow + 6, 18);
    page.edtReviewToday = countField(view, "edtReviewToday", left + 130, firstRow, false);
    label(view, QStringLiteral("問"), left + 208, firstRow + 6, 18);
    label(view, QStringLiteral("復習日を過ぎた問題"), left + 262, firstRow + 6, 18);
    page.edtReviewOverdue = countField(view, "edtReviewOverdue", left + 438, firstRow, false);
    label(view, QStringLiteral("問"), left + 516, firstRow + 6, 18);

    const int secondRow = firstRow + 46;
    label(view, QStringLiteral("合計"), left, secondRow + 6, 18, true);
    page.edtReviewTotal = countField(view, "edtReviewTotal", left + 130, secondRow, true);
    label(view, QStringLiteral("問"), left + 208, secondRow + 6, 18);
    page.btnReviewStart =
        button(view, "btnReviewStart", QStringLiteral("今日の復習を始める"), QRect(left + 262, secondRow - 2, 326, 38));
    page.btnReviewStart->setToolTip(
        QStringLiteral("復習する問題を［問題と解答］に読み込みます（復習日の古い問題から順に）。"));
    page.lblReviewStatus = note(view, QString(), QRect(left, secondRow + 46, area.width() - 24, 44), 16);
    page.lblReviewStatus->setObjectName(QStringLiteral("lblReviewStatus"));

    QObject::connect(page.btnReviewStart, &QPushButton::clicked, &form, &TForm1::btnReviewStartClick);
    // The queue moves on at midnight as well: the page shows it afresh.
    QObject::connect(form.PageControl1, &QTabWidget::currentChanged, &form, [&form](int) {
        // Refreshes only once reviewReady is set, that is after RefreshReviewQueue has created the
        // table once, so switching tabs never creates it. guard wraps the refresh so an error it
        // throws goes to the form.
        if (form.PageControl1->currentWidget() == form.TabSheet11 && form.planPage->reviewReady)
            form.guard([&form] { form.RefreshReviewQueue(); });
    });
}

} // namespace plan

// Creates review_state and its triggers on the first call for the plan page. It then reads the
// counts for today with the stored exam date and shows them. Returns the total, or 0 when there is
// no plan page or no open database, which btnReviewStartClick takes as an empty queue.
qint64 TForm1::RefreshReviewQueue()
{
    if (!planPage || !database.isOpen())
        return 0;
    // reviewReady is set only after ensureReviewTable returns, so after a throw the next call
    // tries again.
    if (!planPage->reviewReady) {
        plan::ensureReviewTable(database);
        planPage->reviewReady = true;
    }
    const plan::ReviewCounts counts =
        plan::reviewCounts(database, clock().today(), plan::storedExamDate(database));
    planPage->edtReviewToday->setText(QString::number(counts.dueToday));
    planPage->edtReviewOverdue->setText(QString::number(counts.overdue));
    setTextColor(planPage->edtReviewOverdue,
                 counts.overdue > 0 ? plan::kOverdueRed : planPage->edtReviewToday->palette().color(QPalette::Text));
    planPage->edtReviewTotal->setText(QString::number(counts.total()));
    // The button is enabled only while a question is due.
    planPage->btnReviewStart->setEnabled(counts.total() > 0);
    planPage->lblReviewStatus->setText(
        counts.total() > 0 ? QStringLiteral("復習日の古い問題から順に［問題と解答］に読み込みます。")
                           : QStringLiteral("今日復習する問題はありません。"));
    return counts.total();
}

void TForm1::btnReviewStartClick()
{
    guard([this] {
        // The counts on screen may be from yesterday: the queue is read anew.
        if (RefreshReviewQueue() == 0) {
            showMessage(QStringLiteral("今日復習する問題はありません"));
            return;
        }
        // The statement is built from today's date once more, so it lists what the counts just
        // shown say, unless the day changes between the two calls.
        selection::replaceQuestionSet(*this,
                                      plan::reviewQuestions(clock().today(), plan::storedExamDate(database)));
        PageControl1->setCurrentWidget(TabSheet2);
    });
}
