// The study plan page: the pass rules of a score, the forecast per field
// from the menu table's counts, and the learner's exam date with the menu's
// remaining days.
#include "test_plan_helpers.h"

#include "app/lifecycle.h"
#include "plan/rules.h"
#include "plan/store.h"
#include "support/screens_main.h"
#include "stats/bands.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTabBar>
#include <QtTest>

using Fields = std::array<int, plan::kFieldCount>;
// These declarations let the std::array of three fields and the per-field counts travel through
// QTest data columns and QFETCH.
Q_DECLARE_METATYPE(Fields)
Q_DECLARE_METATYPE(plan::FieldCounts)

namespace {

// The tables the study plan may add to a file.
int planTables(const ts::Fixture &fixture)
{
    // sqlite_master lists the file's tables, so a result of 0 means the plan has created none of
    // its three.
    return fixture
        .scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN"
                               " ('plan_settings', 'mock_exam', 'mock_exam_question')"))
        .toInt();
}

// Rows 0 to 2 are the fields and row 3 is the total. Column 4 holds the score in thousandths.
QString forecastCell(ts::Window &window, int row, int column)
{
    return window->planPage->edtForecast[row][column]->text();
}

} // namespace

// The pass rules, the forecast, the bands and the category mapping are checked as plain functions
// first. The plan page is then checked inside windows on the desktop screen set up by main.
class TestPlan : public QObject
{
    Q_OBJECT

private slots:
    // The total is all right answers over all questions in thousandths, truncated: 60 of 100 gives
    // 600 and 2299 of 3000 gives 766. Each field is scored the same way (11 of 35 gives 314). A
    // pass needs a total of at least 600 and every field at least 300.
    void examScoreAndVerdict_data()
    {
        QTest::addColumn<Fields>("questions");
        QTest::addColumn<Fields>("correct");
        QTest::addColumn<int>("total");
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<bool>("passed");
        const Fields full{35, 20, 45};
        QTest::newRow("60 right, every field at its line or above")
            << full << Fields{11, 6, 43} << 600 << Fields{314, 300, 955} << true;
        QTest::newRow("59 right") << full << Fields{11, 6, 42} << 590 << Fields{314, 300, 933} << false;
        QTest::newRow("60 right, management 5 of 20") << full << Fields{12, 5, 43} << 600 << Fields{342, 250, 955}
                                                     << false;
        QTest::newRow("60 right, strategy 10 of 35 is 285") << full << Fields{10, 7, 43} << 600
                                                            << Fields{285, 350, 955} << false;
        // Other sizes reach the boundaries exactly.
        const Fields thousand{350, 200, 450};
        QTest::newRow("total 599") << thousand << Fields{300, 100, 199} << 599 << Fields{857, 500, 442} << false;
        QTest::newRow("total 600") << thousand << Fields{300, 100, 200} << 600 << Fields{857, 500, 444} << true;
        const Fields even{1000, 1000, 1000};
        QTest::newRow("a field at 299") << even << Fields{299, 1000, 1000} << 766 << Fields{299, 1000, 1000} << false;
        QTest::newRow("a field at 300") << even << Fields{300, 1000, 1000} << 766 << Fields{300, 1000, 1000} << true;
        QTest::newRow("a third is cut, not rounded up") << Fields{3, 3, 3} << Fields{2, 2, 2} << 666
                                                        << Fields{666, 666, 666} << true;
        // A field with no questions scores 0 and fails the exam, even with a total of 1000.
        QTest::newRow("a field without questions never passes")
            << Fields{35, 0, 45} << Fields{35, 0, 45} << 1000 << Fields{1000, 0, 1000} << false;
    }

    void examScoreAndVerdict()
    {
        QFETCH(Fields, questions);
        QFETCH(Fields, correct);
        QFETCH(int, total);
        QFETCH(Fields, fields);
        QFETCH(bool, passed);
        const plan::Score score = plan::examScore(questions, correct);
        QCOMPARE(score.total, total);
        QCOMPARE(score.fields, fields);
        QCOMPARE(score.passed, passed);
    }

    // Each field's rate is its right answers over its questions in thousandths, truncated (29 of
    // 100 gives 290). The same pass rule applies: a total of 600 and every field at 300.
    void forecastWeighsTheFields_data()
    {
        QTest::addColumn<plan::FieldCounts>("counts");
        QTest::addColumn<int>("total");
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<bool>("passed");
        // Shorthand that gives each field equal first two counts and its right answers as the
        // third.
        auto counts = [](qint64 qs, qint64 cs, qint64 qm, qint64 cm, qint64 qt, qint64 ct) {
            return plan::FieldCounts{plan::Counts{qs, qs, cs}, plan::Counts{qm, qm, cm}, plan::Counts{qt, qt, ct}};
        };
        QTest::newRow("nothing answered") << plan::FieldCounts{plan::Counts{40, 0, 0}, plan::Counts{30, 0, 0},
                                                               plan::Counts{60, 0, 0}}
                                          << 0 << Fields{0, 0, 0} << false;
        QTest::newRow("all right") << counts(40, 40, 30, 30, 60, 60) << 1000 << Fields{1000, 1000, 1000} << true;
        // Strategy weighs 35 %, management 20 %, technology 45 %, whatever
        // their share of the bank.
        QTest::newRow("only technology right") << counts(400, 0, 100, 0, 10, 10) << 450 << Fields{0, 0, 1000} << false;
        QTest::newRow("only strategy right") << counts(10, 10, 100, 0, 400, 0) << 350 << Fields{1000, 0, 0} << false;
        // 105 + 60 + 435 = 600 exactly, and 598.5 just below.
        QTest::newRow("total exactly 600") << counts(100, 30, 100, 30, 300, 290) << 600 << Fields{300, 300, 966}
                                           << true;
        QTest::newRow("total 598.5 is 598") << counts(100, 30, 100, 30, 300, 289) << 598 << Fields{300, 300, 963}
                                            << false;
        QTest::newRow("total high, management below 300") << counts(10, 10, 100, 29, 10, 10) << 858
                                                           << Fields{1000, 290, 1000} << false;
        // A default Counts scores its field 0 and fails it, while the other two weights still add
        // up: 350 + 450 = 800.
        QTest::newRow("a field the bank lacks scores 0")
            << plan::FieldCounts{plan::Counts{10, 10, 10}, plan::Counts{}, plan::Counts{10, 10, 10}} << 800
            << Fields{1000, 0, 1000} << false;
    }

    void forecastWeighsTheFields()
    {
        QFETCH(plan::FieldCounts, counts);
        QFETCH(int, total);
        QFETCH(Fields, fields);
        QFETCH(bool, passed);
        const plan::Score score = plan::forecast(counts);
        QCOMPARE(score.total, total);
        QCOMPARE(score.fields, fields);
        QCOMPARE(score.passed, passed);
    }

    // A score below its line is Low and a score at the line is Middle. 699 stays Middle even with
    // the line at 300 while 700 is Pass, so the Pass band does not follow the line.
    void scoreBandsAroundTheLines()
    {
        using stats::Band;
        const struct
        {
            int score;
            int line;
            Band band;
        } cases[] = {{299, 300, Band::Low},   {300, 300, Band::Middle}, {599, 600, Band::Low},
                     {600, 600, Band::Middle}, {699, 300, Band::Middle}, {700, 600, Band::Pass}};
        for (const auto &c : cases)
            QCOMPARE(plan::scoreBand(c.score, c.line), c.band);
    }

    // The plan's field lists must match the helpers' table. A category in none of them maps to -1.
    void everyCategoryBelongsToItsField()
    {
        for (int field = 0; field < 3; ++field)
            QCOMPARE(plan::categoriesOfField(field), pt::kFieldCategories[field]);
        QCOMPARE(plan::fieldOfCategory(QStringLiteral("量子計算")), -1);
    }

    // A random bank and history: the page's forecast equals the one worked
    // out here from every question's latest answer, also after an answer
    // given in the window.
    void forecastMatchesAPlainComputationOnARandomHistory()
    {
        // The fixed seed makes the random bank and history the same on every run.
        QRandomGenerator random(20231015);
        QList<ts::Question> questions;
        for (int id = 1; id <= 240; ++id) {
            // A field is drawn first and then a category from that field, so all three fields are
            // filled.
            const int field = random.bounded(3);
            const QStringList &categories = pt::kFieldCategories[field];
            questions.append(ts::question(id, categories.at(random.bounded(int(categories.size())))));
        }
        // A question of no known category counts in no field.
        questions.append(ts::question(241, QStringLiteral("量子計算")));
        QList<ts::Answer> answers;
        QDateTime moment(QDate(2023, 6, 1), QTime(8, 0));
        for (int i = 0; i < 700; ++i) {
            // Each answer is 1 to 3999 s after the previous one, so every question's latest answer
            // is unique.
            moment = moment.addSecs(random.bounded(1, 4000));
            answers.append({int(random.bounded(1, 242)), int(random.bounded(2)),
                            moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        }
        ts::Fixture fixture(questions, answers);
        // Each question's mark is that of its latest answer.
        fixture.exec(QStringLiteral(
            "UPDATE qbank SET hantei = (SELECT hantei FROM \"qbank:qbrecord\" r WHERE r.id = qbank.id"
            " ORDER BY date_time DESC LIMIT 1)"));

        // Counts per field the questions, the answered ones (mark not NULL) and the right ones
        // (mark "○"). Questions of no known category are skipped.
        auto plain = [&fixture] {
            std::array<qint64, 3> total{}, answered{}, right{};
            for (const QVariantList &row : fixture.rows(QStringLiteral("SELECT category, hantei FROM qbank"))) {
                const int field = pt::fieldOf(row.at(0).toString());
                if (field < 0)
                    continue;
                ++total[field];
                answered[field] += row.at(1).isNull() ? 0 : 1;
                right[field] += row.at(1).toString() == QStringLiteral("○") ? 1 : 0;
            }
            // 1000 × (0.35 s + 0.20 m + 0.45 t) on one common denominator.
            const qint64 numerator = 350 * right[0] * total[1] * total[2] + 200 * right[1] * total[0] * total[2] +
                                     450 * right[2] * total[0] * total[1];
            // Integer division truncates once, after weighting, as the page must.
            const qint64 sum = numerator / (total[0] * total[1] * total[2]);
            QStringList cells;
            for (int field = 0; field < 3; ++field) {
                cells << QString::number(total[field]) << QString::number(answered[field])
                      << QString::number(right[field]) << QString::number(right[field] * 1000 / total[field]);
            }
            cells << QString::number(sum);
            return cells;
        };
        // Reads the question, answered and right counts and the score of each field, plus the
        // total score, for comparison with the plain result.
        auto shown = [](ts::Window &window) {
            QStringList cells;
            for (int field = 0; field < 3; ++field) {
                cells << forecastCell(window, field, 0) << forecastCell(window, field, 1)
                      << forecastCell(window, field, 3) << forecastCell(window, field, 4);
            }
            cells << forecastCell(window, 3, 4);
            return cells;
        };

        ts::Window window(fixture, ts::Pages::All);
        QCOMPARE(shown(window), plain());
        // The total row counts the 240 categorised questions and leaves out the 241st.
        QCOMPARE(forecastCell(window, 3, 0), QStringLiteral("240")); // the fields' questions only
        for (int answer = 0; answer < 6; ++answer) {
            // Rows 0, 37, … 185 select six different questions. The panel is reset before each
            // answer, and the choice cycles through the first four.
            window->qryQuestSelect->moveTo(answer * 37);
            window->resetPanel(true);
            window->cbxAns->setCurrentIndex(answer % 4);
            window->Button1Click();
            // After every answer the page must have recomputed from the new latest marks.
            QCOMPARE(shown(window), plain());
        }
        QVERIFY(window.dialogs.errors.isEmpty());
    }

    void theForecastSaysWhichFieldWouldFail()
    {
        // Strategy 4 of 10 right (400), management 2 of 10 (200), technology
        // 10 of 10: the total of 900 is not enough.
        QList<ts::Question> questions = pt::bank(10, 10, 10);
        for (ts::Question &q : questions) {
            // Under the field order the comment above gives, this marks IDs 1 to 4, 11 to 12 and
            // 21 to 30 right.
            const bool right = q.id <= 4 || (q.id > 10 && q.id <= 12) || q.id > 20;
            q.hantei = right ? QStringLiteral("○") : QStringLiteral("×");
        }
        ts::Fixture fixture(questions);
        ts::Window window(fixture, ts::Pages::All);
        QCOMPARE(forecastCell(window, 1, 4), QStringLiteral("200"));
        // Management's 200 is below its line, so the cell is filled with the Low band's colour.
        QCOMPARE(window->planPage->edtForecast[1][4]->palette().color(QPalette::Base), stats::bandFill(stats::Band::Low));
        QCOMPARE(window->planPage->lblForecastVerdict[1]->text(), QStringLiteral("300点未満"));
        // Strategy's 400 is at or above its line and below 700, so it is Middle.
        QCOMPARE(window->planPage->edtForecast[0][4]->palette().color(QPalette::Base),
                 stats::bandFill(stats::Band::Middle));
        // 0.35 × 400 + 0.20 × 200 + 0.45 × 1000 = 630.
        QCOMPARE(forecastCell(window, 3, 4), QStringLiteral("630"));
        // The total clears 600, yet the verdict is a fail because management is below 300.
        QCOMPARE(window->planPage->lblForecastVerdict[3]->text(), QStringLiteral("不合格"));
        // Column 2 shows the answered share as a percentage.
        QCOMPARE(forecastCell(window, 2, 2), QStringLiteral("100%"));
    }

    void withoutAStoredDateTheMenuCountsToTheProgramsDateAndTheFileStaysAsItWas()
    {
        // One question per field is enough, since only dates are checked here.
        ts::Fixture fixture(pt::bank(1, 1, 1));
        {
            ts::Window window(fixture, QDateTime(QDate(2023, 10, 5), QTime(9, 0)), ts::Pages::All);
            // With no stored date, the menu counts ten days to the program's own exam day.
            QCOMPARE(window->edtRemainderday->text(), QStringLiteral("10"));
            QVERIFY2(window->edtRemainderday->toolTip().contains(QStringLiteral("［学習計画］")),
                     qPrintable(window->edtRemainderday->toolTip()));
            QCOMPARE(window->planPage->dteExamDate->text(), QStringLiteral("未設定"));
            QVERIFY(window->planPage->lblExamDays->text().contains(QStringLiteral("未設定")));
        }
        // Opening, showing the page and closing add no table of the plan.
        QCOMPARE(planTables(fixture), 0);
    }

    // The window starts at 23:59, so the count uses the calendar date and not the hours left.
    // Setting a date updates the menu at once, stores it, and a later start reads it back.
    void aSetDateCountsInTheMenuAtOnceAndAtTheNextStart()
    {
        ts::Fixture fixture(pt::bank(1, 1, 1));
        {
            ts::Window window(fixture, QDateTime(QDate(2023, 10, 5), QTime(23, 59)), ts::Pages::All);
            window->planPage->dteExamDate->setDate(QDate(2024, 4, 21));
            window->btnExamDateSetClick();
            QVERIFY(window.dialogs.errors.isEmpty());
            QCOMPARE(window->edtRemainderday->text(), QStringLiteral("199"));
            QVERIFY(window->edtRemainderday->toolTip().contains(QStringLiteral("2024/04/21")));
            QVERIFY(window->planPage->lblExamDays->text().contains(QStringLiteral("あと 199 日")));
            // A date in the past counts below zero, as the menu always has.
            window->planPage->dteExamDate->setDate(QDate(2023, 10, 2));
            window->btnExamDateSetClick();
            QCOMPARE(window->edtRemainderday->text(), QStringLiteral("-3"));
            window->planPage->dteExamDate->setDate(QDate(2024, 4, 21));
            // The date is set three times but ends on the later one. The single stored row shows
            // that each set replaces the key rather than adding a row.
            window->btnExamDateSetClick();
        }
        QCOMPARE(fixture.rows(QStringLiteral("SELECT key, value FROM plan_settings")),
                 (QList<QVariantList>{{QStringLiteral("exam_date"), QStringLiteral("2024-04-21")}}));
        // The menu is filled before the window first appears, from the
        // stored date too.
        ts::FakeClock clock;
        clock.current = QDateTime(QDate(2024, 4, 20), QTime(8, 0));
        ts::FakeDialogs dialogs;
        // This window is only constructed, never shown. The menu must already count from the
        // stored date (one day left), and completing the start-up keeps that value.
        TForm1 early(fixture.folder(), Services{&clock, &dialogs, nullptr});
        QCOMPARE(early.edtRemainderday->text(), QStringLiteral("1"));
        early.completeStartUp();
        QCOMPARE(early.edtRemainderday->text(), QStringLiteral("1"));
        QCOMPARE(early.planPage->dteExamDate->date(), QDate(2024, 4, 21));
    }

    // Both the untouched placeholder and an erased text count as empty. Each is refused with the
    // same message, with no change to the menu and no table created.
    void anEmptyDateIsRefusedAndChangesNothing()
    {
        ts::Fixture fixture(pt::bank(1, 1, 1));
        ts::Window window(fixture, QDateTime(QDate(2023, 10, 5), QTime(9, 0)), ts::Pages::All);
        // Left at its "未設定" placeholder.
        window->btnExamDateSetClick();
        // Its text erased.
        window->planPage->dteExamDate->setDate(QDate(2024, 4, 21));
        // The date edit's inner line edit is cleared directly, so no valid date remains.
        window->planPage->dteExamDate->findChild<QLineEdit *>()->clear();
        window->btnExamDateSetClick();
        QCOMPARE(window.dialogs.messages,
                 (QStringList{QStringLiteral("試験日が入力されていません"), QStringLiteral("試験日が入力されていません")}));
        QCOMPARE(window->edtRemainderday->text(), QStringLiteral("10"));
        QCOMPARE(planTables(fixture), 0);
    }

    // The trigger makes every insert fail. The error box shows SQLite's message, and the menu and
    // the table stay as they were.
    void aDateThatCannotBeStoredIsReportedAndChangesNothing()
    {
        ts::Fixture fixture(pt::bank(1, 1, 1));
        fixture.exec(QStringLiteral("CREATE TABLE plan_settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)"));
        fixture.exec(QStringLiteral("CREATE TRIGGER disk_full BEFORE INSERT ON plan_settings"
                                    " BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        ts::Window window(fixture, QDateTime(QDate(2023, 10, 5), QTime(9, 0)), ts::Pages::All);
        window->planPage->dteExamDate->setDate(QDate(2024, 4, 21));
        window->btnExamDateSetClick();
        QCOMPARE(window.dialogs.errors, QStringList{QStringLiteral("disk full")});
        QCOMPARE(window->edtRemainderday->text(), QStringLiteral("10"));
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT count(*) FROM plan_settings")).toInt(), 0);
    }

    void aDateForAFileWithoutTheTableCreatesItInOneStep()
    {
        // Held by another program: nothing of the plan is created.
        const ts::ShortBusyTimeout shortWait;
        ts::Fixture fixture(pt::bank(1, 1, 1));
        ts::Window window(fixture, QDateTime(QDate(2023, 10, 5), QTime(9, 0)), ts::Pages::All);
        // Holding a write lock from the fixture's connection makes the window's write fail as if
        // another program held the file.
        fixture.exec(QStringLiteral("BEGIN IMMEDIATE"));
        window->planPage->dteExamDate->setDate(QDate(2024, 4, 21));
        window->btnExamDateSetClick();
        fixture.exec(QStringLiteral("ROLLBACK"));
        QCOMPARE(window.dialogs.errors.size(), 1);
        QVERIFY2(window.dialogs.errors.first().contains(QStringLiteral("別のプログラムが使用中")),
                 qPrintable(window.dialogs.errors.first()));
        // None of the three tables exists after the failure, so table creation and storing the
        // date succeed or fail together.
        QCOMPARE(planTables(fixture), 0);
        QCOMPARE(window->edtRemainderday->text(), QStringLiteral("10"));
    }

    void theElevenTabsFitTheWindow()
    {
        ts::Fixture fixture(pt::bank(1, 1, 1));
        ts::Window window(fixture);
        window.showPage(window->TabSheet11);
        QCOMPARE(window->PageControl1->tabText(10), QStringLiteral("学習計画"));
        // The bar's preferred width must fit the 1270-pixel window that the desktop screen gives
        // it.
        QVERIFY2(window->PageControl1->tabBar()->sizeHint().width() <= 1270,
                 qPrintable(QString::number(window->PageControl1->tabBar()->sizeHint().width())));
        QCOMPARE(window->width(), 1270);
        // Side by side, with no tab scrolled out of the bar.
        const QTabBar *bar = window->PageControl1->tabBar();
        // The first and last tabs both lie inside the bar, so no tab is scrolled out of view.
        QVERIFY2(bar->tabRect(0).left() >= 0 && bar->tabRect(10).right() < bar->width(),
                 qPrintable(QString::number(bar->tabRect(10).right())));
    }
};

int main(int argc, char *argv[])
{
    // On the desktop the window is made for, where it opens at its full size.
    return ts::runOnScreens<TestPlan>({offscreen::kDesktop}, argc, argv);
}

#include "test_plan.moc"
