// Building the current question set from the menu page's selection column:
// every panel and item against small fixtures whose data sit on the edges of
// the filters, the day counts, the rate bands and the answer counts.
#include "support/testsupport.h"

#include "selection/statements.h"

#include <QtTest>
#include <algorithm>
#include <memory>

namespace {

// The three marks stored in a question's hantei and ckmark fields. The fixtures use these exact
// characters, so a question with hantei kWrong counts as last answered wrong.
const QString kWrong = QStringLiteral("×");
const QString kRight = QStringLiteral("○");
const QString kChecked = QStringLiteral("◆");

// Builds one question on top of ts::question. Optional arguments left null or empty keep whatever
// ts::question set.
ts::Question make(int id, const QString &category, const QString &exam, int number, const QVariant &hantei,
                  const QVariant &ckmark = QVariant(), const QString &quest = QString(),
                  const QVariant &studyDate = QVariant())
{
    ts::Question q = ts::question(id, category, exam);
    q.number = number;
    q.hantei = hantei;
    q.ckmark = ckmark;
    // An answered question given no study date gets 2023-07-01, so each judged question has a
    // date. A null hantei keeps a null date unless one is passed. For example, make(2, …, kWrong)
    // gets 2023-07-01, while make(40, …, QVariant()) stays null.
    q.studyDate = studyDate.isNull() && !hantei.isNull() ? QVariant(QStringLiteral("2023-07-01")) : studyDate;
    // An empty quest keeps the text ts::question put there, so only the text-search fixtures set
    // it.
    if (!quest.isEmpty())
        q.quest = quest;
    return q;
}

// Seven questions without history for the five filters. In exam-descending,
// number order they come 6, 2, 4, 7, 3, 1, 5.
QList<ts::Question> filterQuestions()
{
    const QString basics = QStringLiteral("基礎理論");     // middle #1, major 基礎理論
    const QString algorithms = QStringLiteral("アルゴリズムとプログラミング"); // #2, major 基礎理論
    const QString network = QStringLiteral("ネットワーク"); // #10, major 技術要素
    const QString database = QStringLiteral("データベース"); // #9, major 技術要素
    // The two 2022 exam names differ only in the last character. Sorted descending, e22b comes
    // before e22a.
    const QString e22a = QStringLiteral("2022年クオリム1");
    const QString e22b = QStringLiteral("2022年クオリム2");
    // The exam-descending, number order is worked like this: e22b gives 6 (#1) then 2 (#3), e22a
    // gives 4, 7, 3, then the 2021 exam gives 1 and the 2008 exam gives 5. Question 3's ckmark is
    // a single blank and 1 and 4 have no judgement, which the all-panel rows rely on.
    return {
        make(1, basics, QStringLiteral("2021年クオリム1"), 5, QVariant(), QVariant(), QStringLiteral("ABCの計算")),
        make(2, basics, e22b, 3, kWrong, kChecked, QStringLiteral("100%の確率")),
        make(3, algorithms, e22a, 7, kRight, QStringLiteral(" "), QStringLiteral("It's a_b test")),
        make(4, network, e22a, 2, QVariant(), kChecked, QStringLiteral("二つの  空白")),
        make(5, database, QStringLiteral("2008年クオリム"), 1, kWrong, QVariant(), QStringLiteral("aXb%def")),
        make(6, network, e22b, 1, kRight, QVariant(), QStringLiteral("ネットワークの問題")),
        make(7, basics, e22a, 4, kWrong, QVariant(), QStringLiteral("基礎の問題")),
    };
}

// The fixed program date for the history window, so each day band in the data rows lands on the
// same questions on every run.
const QDate kToday(2023, 10, 15);

// Questions for the answer-history panels. 10 to 21 have no history and sit on
// the day counts from kToday; 30 to 39 have history rows on the rate bands and
// answer counts; 40 to 49 were never answered.
QList<ts::Question> historyQuestions()
{
    const QString basics = QStringLiteral("基礎理論");
    const QString e22a = QStringLiteral("2022年クオリム1");
    const QString e22b = QStringLiteral("2022年クオリム2");
    // day(n) is the ISO date n days before kToday. A negative n moves forward, so day(-1) is
    // 2023-10-16 and falls in no day band.
    const auto day = [](int daysAgo) { return QVariant(kToday.addDays(-daysAgo).toString(Qt::ISODate)); };
    QList<ts::Question> questions = {
        make(10, basics, e22a, 10, kWrong, QVariant(), QString(), day(0)),
        make(11, basics, e22a, 11, kWrong, QVariant(), QString(), day(1)),
        make(12, basics, e22a, 12, kWrong, QVariant(), QString(), day(2)),
        make(13, basics, e22a, 13, kWrong, QVariant(), QString(), day(3)),
        make(14, basics, e22b, 14, kWrong, QVariant(), QString(), day(7)),
        make(15, basics, e22a, 15, kWrong, QVariant(), QString(), day(8)),
        make(16, basics, e22a, 16, kWrong, QVariant(), QString(), day(14)),
        make(17, basics, e22a, 17, kWrong, QVariant(), QString(), day(15)),
        make(18, basics, e22a, 18, kWrong, QVariant(), QString(), day(-1)), // a date after today
        make(19, basics, e22a, 19, kRight, QVariant(), QString(), day(0)),  // wrong, then right today
        make(20, basics, e22a, 20, QVariant()),
        make(21, basics, e22b, 21, kWrong, QVariant(), QString(), QStringLiteral("2022-12-31")),
    };
    // The history questions' judgement is their last answer's; they were
    // answered long ago.
    const QString longAgo = QStringLiteral("2023-01-10");
    // Questions 30 to 39 share exam e22a and are numbered by their id, so the rate and count rows
    // come out in id order. The exception is 35: its middle category ネットワーク sorts after 基礎理論, so
    // 35 comes last in its bands.
    for (int id = 30; id <= 39; ++id) {
        const bool lastWrong = id == 30 || id == 38;
        questions.append(make(id, id == 35 ? QStringLiteral("ネットワーク") : basics, e22a, id,
                              lastWrong ? kWrong : kRight, QVariant(), QString(), longAgo));
    }
    // These have no judgement, so make leaves their study date null. Together with 20 they form
    // the unanswered random pool.
    for (int id = 40; id <= 49; ++id)
        questions.append(make(id, basics, e22a, id, QVariant()));
    return questions;
}

QList<ts::Answer> historyAnswers()
{
    QList<ts::Answer> answers;
    // Appends one Answer row per entry of mis, all with the same time and keyword. An entry of 1
    // is a wrong answer and 0 a right one, so {1} alone gives rate 0.
    const auto answer = [&](int id, const QList<int> &mis, const QString &keyword = QString()) {
        for (int wrong : mis) {
            ts::Answer a{id, wrong};
            a.dateTime = QStringLiteral("2023-01-10 10:00:00");
            a.keyword = keyword;
            answers.append(a);
        }
    };
    answer(30, {1});             // rate 0
    answer(31, {0});             // rate 100
    // One right of five worked out in floating point lands just under 20. The rate row therefore
    // expects 32 in the 1 to 19 band, not the 20 to 39 band.
    answer(32, {1, 1, 1, 1, 0}); // 19.999999999999996
    answer(33, {1, 1, 1, 0, 0}); // 40
    answer(34, {1, 1, 0, 0, 0}); // 60
    answer(35, {1, 0, 0, 0, 0}); // 80
    // The keyword changed between answers: one group wrong once (rate 0), one
    // right twice (rate 100); together they would be 66.7 and one wrong.
    answer(36, {1}, QStringLiteral("旧キーワード"));
    // No keyword here, so these two right answers form a group of their own, apart from the 旧キーワード
    // answer.
    answer(36, {0, 0});
    answer(37, {1, 1, 1, 0});          // rate 25
    // Exactly eight wrong answers sit on the lower edge of the last count item, the one for 8 or
    // more.
    answer(38, {1, 1, 1, 1, 1, 1, 1, 1}); // exactly 8 wrong, rate 0
    // Seven wrong answers followed by ten right ones. 10 of 17 gives the 58.8 rate in the 40 to 59
    // band, and the counts hit "7 wrong" and "8 or more right".
    QList<int> mixed(7, 1);
    mixed.append(QList<int>(10, 0));
    answer(39, mixed); // 7 wrong, 10 right, rate 58.8
    return answers;
}

// Each value names one panel of the selection column and matches one case of select. It is used as
// a data column, hence the Q_DECLARE_METATYPE below.
enum Panel { AllPanel, MajorPanel, MiddlePanel, ExamPanel, TextPanel, DayPanel, RatePanel, CountPanel, RandomPanel };

// Sets the panel's controls as a user would and presses its button.
void select(TForm1 &form, Panel panel, int first, int second = 0, const QString &value = QString())
{
    // Picks the item whose text equals value. The current test is marked failed when value is not
    // among the box's items.
    const auto pick = [&](QComboBox *box) {
        const int index = box->findText(value);
        QVERIFY2(index >= 0, qPrintable(value));
        box->setCurrentIndex(index);
    };
    // Each case sets the panel's radio group to first, and for the count and random panels a
    // second group to second. It then calls that panel's button handler directly.
    switch (panel) {
    case AllPanel:
        form.rgpAll->setItemIndex(first);
        form.Button8Click();
        break;
    case MajorPanel:
        pick(form.cbxCategorySelect);
        form.rgpExamCate->setItemIndex(first);
        form.Button6Click();
        break;
    case MiddlePanel:
        pick(form.cbxCategorySelect2);
        form.rgpCategory->setItemIndex(first);
        form.Button10Click();
        break;
    case ExamPanel:
        pick(form.cbxExamSelect2);
        form.rgpExam->setItemIndex(first);
        form.Button9Click();
        break;
    case TextPanel:
        form.edtQuestChar->setText(value);
        form.rgpQuestChar->setItemIndex(first);
        form.Button19Click();
        break;
    case DayPanel:
        form.rgpMistake->setItemIndex(first);
        form.Button7Click();
        break;
    case RatePanel:
        form.rgpCRate->setItemIndex(first);
        form.Button18Click();
        break;
    case CountPanel:
        form.rgpCorM->setItemIndex(first);
        form.rgpCount->setItemIndex(second);
        form.Button28Click();
        break;
    case RandomPanel:
        form.rgpAllM1->setItemIndex(first);
        form.rgpRand->setItemIndex(second);
        form.Button32Click();
        break;
    }
}

// Reads the ID column of every row of qryQuestSelect in row order, so the comparisons also check
// the order the set was built in.
QList<int> setIds(const TForm1 &form)
{
    QList<int> ids;
    for (int row = 0; row < form.qryQuestSelect->recordCount(); ++row)
        ids.append(form.qryQuestSelect->value(row, QStringLiteral("ID")).toInt());
    return ids;
}

using Ids = QList<int>;

} // namespace

// Needed so QTest::addColumn<Panel> and QFETCH can carry the enum.
Q_DECLARE_METATYPE(Panel)

class TestSelection : public QObject
{
    Q_OBJECT

    std::unique_ptr<ts::Fixture> m_filterFixture;
    // One fixture and window per data set, shared by all data rows. Each row therefore starts from
    // the state the previous row left in its window.
    std::unique_ptr<ts::Fixture> m_historyFixture;
    std::unique_ptr<ts::Window> m_filterWindow;
    std::unique_ptr<ts::Window> m_historyWindow;

private slots:
    // Each window is built from its fixture after that fixture exists. Both must open without an
    // error box, or every later test would start from a failed form.
    void initTestCase()
    {
        m_filterFixture = std::make_unique<ts::Fixture>(filterQuestions());
        m_historyFixture = std::make_unique<ts::Fixture>(historyQuestions(), historyAnswers());
        m_filterWindow = std::make_unique<ts::Window>(*m_filterFixture);
        // 08:00 in Tokyo is still the previous day in UTC.
        m_historyWindow = std::make_unique<ts::Window>(*m_historyFixture, QDateTime(kToday, QTime(8, 0)));
        QVERIFY(m_filterWindow->dialogs.errors.isEmpty());
        QVERIFY(m_historyWindow->dialogs.errors.isEmpty());
    }

    // Destroys in reverse order of construction: the windows first, then the fixtures they were
    // built from.
    void cleanupTestCase()
    {
        m_filterWindow.reset();
        m_historyWindow.reset();
        m_filterFixture.reset();
        m_historyFixture.reset();
    }

    // history chooses the window, and first and second are radio indexes. value is the combo item
    // or typed text, expected lists IDs in set order, and ordered false compares the two sides as
    // sorted lists.
    void everyPanelAndItem_data()
    {
        QTest::addColumn<bool>("history");
        QTest::addColumn<Panel>("panel");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("value");
        QTest::addColumn<Ids>("expected");
        QTest::addColumn<bool>("ordered");

        // ordered defaults to true; only the random rows pass false.
        const auto row = [](const char *name, bool history, Panel panel, int first, int second, const QString &value,
                            const Ids &expected, bool ordered = true) {
            QTest::newRow(name) << history << panel << first << second << value << expected << ordered;
        };
        // An empty value for panels that have no combo box or text field.
        const QString none;
        // All questions, newest exam first, then by number.
        row("all: unanswered", false, AllPanel, 0, 0, none, {4, 1});
        row("all: last answer wrong", false, AllPanel, 1, 0, none, {2, 7, 5});
        // Question 3's ckmark is a blank, so only 2 and 4 count as checked.
        row("all: checked (a blank is no mark)", false, AllPanel, 2, 0, none, {2, 4});
        row("all: every question", false, AllPanel, 3, 0, none, {6, 2, 4, 7, 3, 1, 5});
        // Major category: by middle-category number first.
        const QString basics = QStringLiteral("基礎理論");
        row("major: unanswered", false, MajorPanel, 0, 0, basics, {1});
        row("major: wrong", false, MajorPanel, 1, 0, basics, {2, 7});
        row("major: checked", false, MajorPanel, 2, 0, basics, {2});
        // 基礎理論 is middle #1, giving 2, 7, 1 in exam order, before アルゴリズム… (#2), which gives 3.
        row("major: all", false, MajorPanel, 3, 0, basics, {2, 7, 1, 3});
        // データベース (#9) gives 5 before ネットワーク (#10), which gives 6 from e22b then 4 from e22a.
        row("major: other category", false, MajorPanel, 3, 0, QStringLiteral("技術要素"), {5, 6, 4});
        // Middle category: the other column, so 3 (アルゴリズム…) is not in 基礎理論.
        row("middle: wrong", false, MiddlePanel, 1, 0, basics, {2, 7});
        // Matches the middle-category column alone, so question 3 drops out here though it was in
        // the major set.
        row("middle: all", false, MiddlePanel, 3, 0, basics, {2, 7, 1});
        row("middle: unanswered", false, MiddlePanel, 0, 0, QStringLiteral("ネットワーク"), {4});
        row("middle: checked", false, MiddlePanel, 2, 0, QStringLiteral("ネットワーク"), {4});
        // Exam: by ID.
        const QString exam = QStringLiteral("2022年クオリム1");
        row("exam: unanswered", false, ExamPanel, 0, 0, exam, {4});
        row("exam: wrong", false, ExamPanel, 1, 0, exam, {7});
        row("exam: checked", false, ExamPanel, 2, 0, exam, {4});
        // The exam panel orders by ID, so 3, 4, 7 rather than the number order 4, 7, 3.
        row("exam: all", false, ExamPanel, 3, 0, exam, {3, 4, 7});
        // An exam name with no trailing digit still selects just its own question, 5.
        row("exam: without a digit", false, ExamPanel, 3, 0, QStringLiteral("2008年クオリム"), {5});
        // pick requires the combo box to list this exam, yet no question carries it, so the set is
        // empty.
        row("exam: no question of it", false, ExamPanel, 3, 0, QStringLiteral("2019年クオリム1"), {});
        // Text search: typed characters are data; "%" and "_" stay patterns.
        row("text: quote", false, TextPanel, 3, 0, QStringLiteral("'"), {3});
        // The whole string is searched for as text; no question contains it.
        row("text: injection attempt", false, TextPanel, 3, 0, QStringLiteral("' OR ''='"), {});
        // "_" matches any single character, so "a_b" in 3 and "aXb" in 5 both match.
        row("text: underscore is one character", false, TextPanel, 3, 0, QStringLiteral("a_b"), {3, 5});
        // With status checked, "%" matches any text, giving every checked question: 2 and 4.
        row("text: percent is any run", false, TextPanel, 2, 0, QStringLiteral("%"), {2, 4});
        // Only question 4's text contains two blanks in a row.
        row("text: blanks only", false, TextPanel, 3, 0, QStringLiteral("  "), {4});
        row("text: wrong only", false, TextPanel, 1, 0, QStringLiteral("問題"), {7});
        row("text: unanswered", false, TextPanel, 0, 0, QStringLiteral("計算"), {1});
        row("text: checked", false, TextPanel, 2, 0, QStringLiteral("確率"), {2});
        row("text: nothing matches", false, TextPanel, 3, 0, QStringLiteral("見つからない"), {});

        // Day of the last wrong answer, counted from the program's date.
        row("day: today (not the one answered right today)", true, DayPanel, 0, 0, none, {10});
        row("day: yesterday", true, DayPanel, 1, 0, none, {11});
        row("day: two days ago", true, DayPanel, 2, 0, none, {12});
        // Both ends of the 3-to-7 band count. 14 is in e22b, so it comes before 13.
        row("day: 3 and 7 days", true, DayPanel, 3, 0, none, {14, 13});
        row("day: 8 and 14 days", true, DayPanel, 4, 0, none, {15, 16});
        // 21 is 288 days back; 30 and 38 are last wrong long ago. 20 has no date and the
        // right-answered ones are left out.
        row("day: 15 days and more", true, DayPanel, 5, 0, none, {21, 17, 30, 38});

        // Correct-rate bands, by middle-category number, exam, number; a
        // question's history groups are tested one by one (36).
        row("rate: 0", true, RatePanel, 0, 0, none, {30, 36, 38});
        row("rate: 1 to 19 (4 wrong of 5)", true, RatePanel, 1, 0, none, {32});
        row("rate: 20 to 39", true, RatePanel, 2, 0, none, {37});
        row("rate: 40 to 59 (exactly 40)", true, RatePanel, 3, 0, none, {33, 39});
        // 36's merged rate of 66.7 would land in this band; the expected set shows it does not.
        row("rate: 60 to 79 (exactly 60, groups not merged)", true, RatePanel, 4, 0, none, {34});
        row("rate: 80 to 100", true, RatePanel, 5, 0, none, {31, 36, 35});

        // Wrong (first 0) and right (first 1) answer counts.
        row("wrong once", true, CountPanel, 0, 0, none, {30, 36, 35});
        row("wrong twice", true, CountPanel, 0, 1, none, {34});
        row("wrong 3 times", true, CountPanel, 0, 2, none, {33, 37});
        row("wrong 4 times", true, CountPanel, 0, 3, none, {32});
        row("wrong 5 times", true, CountPanel, 0, 4, none, {});
        // Item 6 is exactly seven; 39's seven wrong answers land here, not in the 8-or-more item.
        row("wrong 7 times (not 8)", true, CountPanel, 0, 6, none, {39});
        row("wrong 8 times or more (exactly 8)", true, CountPanel, 0, 7, none, {38});
        row("right once", true, CountPanel, 1, 0, none, {31, 32, 37});
        row("right twice (a group of 36)", true, CountPanel, 1, 1, none, {33, 36});
        row("right 3 times", true, CountPanel, 1, 2, none, {34});
        row("right 4 times", true, CountPanel, 1, 3, none, {35});
        row("right 7 times", true, CountPanel, 1, 6, none, {});
        // 39's ten right answers land in the 8-or-more item.
        row("right 8 times or more", true, CountPanel, 1, 7, none, {39});

        // Random draws from pools smaller than the size: the whole pool.
        Ids everyQuestion;
        for (const ts::Question &q : historyQuestions())
            everyQuestion.append(q.id);
        Ids unanswered = {20};
        for (int id = 40; id <= 49; ++id)
            unanswered.append(id);
        row("random: all, 50 of 32", true, RandomPanel, 0, 1, none, everyQuestion, false);
        // Questions 10 to 18 are judged wrong but have no answer rows, and they are absent. 31 was
        // never wrong.
        row("random: wrong once or more, 25 (also later right)", true, RandomPanel, 1, 0, none,
            {30, 32, 33, 34, 35, 36, 37, 38, 39}, false);
        // The pool is the 11 questions with no judgement: 20 and 40 to 49.
        row("random: unanswered, 100", true, RandomPanel, 2, 3, none, unanswered, false);
    }

    void everyPanelAndItem()
    {
        QFETCH(bool, history);
        QFETCH(Panel, panel);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QString, value);
        QFETCH(Ids, expected);
        QFETCH(bool, ordered);

        // The shared window for the row's data set; its earlier selections remain.
        ts::Window &window = history ? *m_historyWindow : *m_filterWindow;
        // Sets the button to the opposite of the expected outcome, so the final check proves the
        // handler changed it rather than the previous row.
        window->Button1->setEnabled(expected.isEmpty()); // the reset sets it the other way
        select(*window.form, panel, first, second, value);
        QVERIFY2(window.dialogs.errors.isEmpty(), qPrintable(window.dialogs.errors.join('\n')));
        QVERIFY2(window.dialogs.messages.isEmpty(), qPrintable(window.dialogs.messages.join('\n')));

        Ids ids = setIds(*window.form);
        // Random sets have no fixed order, so both sides are sorted before comparing.
        if (!ordered) {
            std::sort(ids.begin(), ids.end());
            std::sort(expected.begin(), expected.end());
        }
        QCOMPARE(ids, expected);
        // A new set puts its size in both edtRC and edtSall and restarts edtSnow at 1. It sits on
        // row 0, or on -1 when the set is empty.
        const QString size = QString::number(expected.size());
        QCOMPARE(window->edtRC->text(), size);
        QCOMPARE(window->edtSall->text(), size);
        QCOMPARE(window->edtSnow->text(), QStringLiteral("1"));
        QCOMPARE(window->qryQuestSelect->currentRow(), expected.isEmpty() ? -1 : 0);
        // Only a set with a question can be answered.
        QCOMPARE(window->Button1->isEnabled(), !expected.isEmpty());
    }

    // Second index 0 asks for 25 questions from all 32 in the history fixture.
    void randomDrawsAreCutToTheSizeAndDiffer()
    {
        ts::Window &window = *m_historyWindow;
        const auto draw = [&] {
            select(*window.form, RandomPanel, 0, 0);
            return setIds(*window.form);
        };
        const Ids first = draw();
        QCOMPARE(first.size(), 25);
        // Converting to a set keeps 25 elements, so no question was drawn twice.
        QCOMPARE(QSet<int>(first.begin(), first.end()).size(), 25);
        QCOMPARE(window->edtRC->text(), QStringLiteral("25"));
        // The key each row was drawn by is kept, and the set is in its order.
        const db::DataSet &set = *window->qryQuestSelect;
        // The draw key is the last column, and each row's key is no greater than the next row's.
        QCOMPARE(set.columns().last(), QStringLiteral("key"));
        for (int row = 1; row < set.recordCount(); ++row)
            QVERIFY(set.value(row - 1, QStringLiteral("key")).toLongLong() <= set.value(row, QStringLiteral("key")).toLongLong());
        // Two draws of 25 from 32 are the same set in the same order with a
        // chance far below one in a billion.
        QVERIFY(draw() != first);
        QVERIFY(window.dialogs.errors.isEmpty());
    }

    // Each filter panel paired with the one message it shows when its value is empty.
    void emptyValuesAreRefusedAndChangeNothing_data()
    {
        QTest::addColumn<Panel>("panel");
        QTest::addColumn<QString>("message");
        QTest::newRow("major") << MajorPanel << QStringLiteral("大分類が選択されていません");
        QTest::newRow("middle") << MiddlePanel << QStringLiteral("中分類が選択されていません");
        QTest::newRow("exam") << ExamPanel << QStringLiteral("試験が選択されていません");
        QTest::newRow("text") << TextPanel << QStringLiteral("検索する文字列が入力されていません");
    }

    void emptyValuesAreRefusedAndChangeNothing()
    {
        QFETCH(Panel, panel);
        QFETCH(QString, message);
        // A fresh window whose combo boxes have no item picked and whose search text is empty, so
        // the shared windows are untouched.
        ts::Window window(*m_filterFixture);
        // Builds the set 2, 7, 5, moves to its second row and sets edtSnow to 2. With the SQL
        // recorded, the checks below can show that a refusal leaves everything as it was.
        select(*window.form, AllPanel, 1); // a set of three
        window->qryQuestSelect->next();
        window->edtSnow->setText(QStringLiteral("2"));
        const QString sql = window->qryQuestSelect->sqlText();

        // Status 3 on every panel, so the empty value is the only reason left to refuse.
        window->rgpExamCate->setItemIndex(3);
        window->rgpCategory->setItemIndex(3);
        window->rgpExam->setItemIndex(3);
        window->rgpQuestChar->setItemIndex(3);
        switch (panel) {
        case MajorPanel: window->Button6Click(); break;
        case MiddlePanel: window->Button10Click(); break;
        case ExamPanel: window->Button9Click(); break;
        default: window->Button19Click(); break;
        }
        // Exactly the one message and no error box.
        QCOMPARE(window.dialogs.messages, QStringList{message});
        QVERIFY(window.dialogs.errors.isEmpty());
        QCOMPARE(window->qryQuestSelect->sqlText(), sql);
        QCOMPARE(setIds(*window.form), (Ids{2, 7, 5}));
        QCOMPARE(window->qryQuestSelect->currentRow(), 1);
        QCOMPARE(window->edtRC->text(), QStringLiteral("3"));
        QCOMPARE(window->edtSnow->text(), QStringLiteral("2"));
    }

    void aDatabaseErrorShowsTheBoxAndKeepsTheCounters()
    {
        // One answer row for question 1. The first selection succeeds and fills the counters with
        // 7 before the table is renamed away.
        ts::Fixture fixture(filterQuestions(), {{1, 1}});
        ts::Window window(fixture);
        select(*window.form, AllPanel, 3);
        QCOMPARE(window->edtRC->text(), QStringLiteral("7"));
        fixture.exec(QStringLiteral("ALTER TABLE QBANK RENAME TO qbank_moved"));

        // Every combo box gets item 0 and the text field gets 問題. The value checks pass and each
        // handler reaches the database, which the empty message list at the end confirms.
        window->cbxCategorySelect->setCurrentIndex(0);
        window->cbxCategorySelect2->setCurrentIndex(0);
        window->cbxExamSelect2->setCurrentIndex(0);
        window->edtQuestChar->setText(QStringLiteral("問題"));
        // All nine panel handlers, each run against the missing table.
        const QList<void (TForm1::*)()> handlers = {
            &TForm1::Button8Click,  &TForm1::Button6Click,  &TForm1::Button10Click,
            &TForm1::Button9Click,  &TForm1::Button19Click, &TForm1::Button7Click,
            &TForm1::Button18Click, &TForm1::Button28Click, &TForm1::Button32Click,
        };
        for (const auto handler : handlers) {
            const int before = window.dialogs.errors.size();
            (window.form.get()->*handler)();
            QCOMPARE(window.dialogs.errors.size(), before + 1);
            QVERIFY2(window.dialogs.errors.last().contains(QStringLiteral("no such table")),
                     qPrintable(window.dialogs.errors.last()));
            // After a failed query the set is closed and empty, but edtRC and edtSall keep the 7
            // from the last good selection.
            QVERIFY(!window->qryQuestSelect->isActive());
            QCOMPARE(window->qryQuestSelect->recordCount(), 0);
            QCOMPARE(window->edtRC->text(), QStringLiteral("7"));
            QCOMPARE(window->edtSall->text(), QStringLiteral("7"));
        }
        QVERIFY(window.dialogs.messages.isEmpty());
    }

    void typedAndPickedValuesAreBoundNeverPasted()
    {
        const QString typed = QStringLiteral("x' OR 1=1 --");
        // Each filter and the named parameter its statement must use: the text filter binds :text,
        // the others :value.
        const QList<std::pair<selection::Filter, QString>> members = {
            {selection::Filter::MajorCategory, QStringLiteral("value")},
            {selection::Filter::MiddleCategory, QStringLiteral("value")},
            {selection::Filter::Exam, QStringLiteral("value")},
            {selection::Filter::QuestionText, QStringLiteral("text")},
        };
        for (const auto &[member, parameter] : members) {
            // Status 0 to 3, the four items each filter panel offers.
            for (int status = 0; status < 4; ++status) {
                // The typed value must appear only in params, never inside the SQL text, for every
                // filter and status.
                const selection::Statement statement = selection::filterStatement(member, status, typed);
                QVERIFY(!statement.sql.contains(QStringLiteral("OR 1=1")));
                QVERIFY(statement.sql.contains(QLatin1Char(':') + parameter));
                QCOMPARE(statement.params.value(parameter).toString(), typed);
            }
        }
        // The day statement binds the given date in ISO form under "today". A leap day shows the
        // date is passed as given.
        QCOMPARE(selection::mistakeDayStatement(1, QDate(2024, 2, 29)).params.value(QStringLiteral("today")),
                 QVariant(QStringLiteral("2024-02-29")));
        // An index outside each panel's items throws AppError: status 4, day 6, band -1, count
        // item 8, and random size index 4, beyond the 0 to 3 used above.
        QVERIFY_THROWS_EXCEPTION(AppError, selection::filterStatement(selection::Filter::All, 4));
        QVERIFY_THROWS_EXCEPTION(AppError, selection::mistakeDayStatement(6, kToday));
        QVERIFY_THROWS_EXCEPTION(AppError, selection::rateBandStatement(-1));
        QVERIFY_THROWS_EXCEPTION(AppError, selection::answerCountStatement(true, 8));
        QVERIFY_THROWS_EXCEPTION(AppError, selection::randomStatement(0, 4));
    }
};

// Runs every private slot above in order under a Qt application. The moc include is needed because
// TestSelection is declared in this .cpp file.
QTEST_MAIN(TestSelection)
#include "test_selection.moc"
