// Writes a study database at the scale of months of study, for benchmarks:
// genfull OUTPUT.db [--questions N] [--answers N] [--runs N] [--seed S]
// Defaults: 3,300 questions (a figure on one in three), 100,000 answers over
// two years and 2,000 program runs. The same seed gives the same file.
#include "db/encoding.h"
#include "db/error.h"
#include "db/schema.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace {

struct Options
{
    QString output;
    int questions = 3300;
    int answers = 100000;
    int runs = 2000;
    quint32 seed = 20231015;
};

// Walks the arguments once. A numeric flag takes the next argument through the lambda, which
// advances i, so "--runs 50 out.db" sets runs to 50 and then takes out.db as the output. Returns
// false on an unknown flag, a second positional argument, a missing or negative number, or no
// output path.
bool parse(const QStringList &args, Options &options)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        auto number = [&](int &target) {
            bool ok = false;
            // When the flag is the last argument, target becomes 0 and ok stays false, so the flag
            // is rejected instead of being read past the end.
            target = i + 1 < args.size() ? args.at(++i).toInt(&ok) : 0;
            return ok && target >= 0;
        };
        if (arg == QLatin1String("--questions")) {
            // Zero questions is refused because each answer later picks a question with
            // bounded(options.questions), which needs a positive bound, and it reads rows.at(id -
            // 1), which needs a row.
            if (!number(options.questions) || options.questions == 0)
                return false;
        } else if (arg == QLatin1String("--answers")) {
            if (!number(options.answers))
                return false;
        } else if (arg == QLatin1String("--runs")) {
            if (!number(options.runs))
                return false;
        } else if (arg == QLatin1String("--seed")) {
            // The seed is read as a non-negative int and then converted to quint32, so only seeds
            // up to the int maximum can be given.
            int seed = 0;
            if (!number(seed))
                return false;
            options.seed = static_cast<quint32>(seed);
        } else if (arg.startsWith(QLatin1String("--")) || !options.output.isEmpty()) {
            return false;
        } else {
            options.output = arg;
        }
    }
    return !options.output.isEmpty();
}

// Japanese text of about the given length, built from exam-like phrases.
QString text(QRandomGenerator &random, int length)
{
    static const QStringList phrases = {
        QStringLiteral("情報システムの"), QStringLiteral("データベースにおいて、"), QStringLiteral("次の記述のうち、"),
        QStringLiteral("最も適切なものはどれか。"), QStringLiteral("ネットワークの構成要素として"),
        QStringLiteral("セキュリティ対策の"), QStringLiteral("プロジェクトの進捗を"), QStringLiteral("管理するために"),
        QStringLiteral("利用者の要求を"), QStringLiteral("満たすように設計する。"), QStringLiteral("処理時間は"),
        QStringLiteral("平均して 25 ミリ秒である。"), QStringLiteral("表に示す条件で"), QStringLiteral("稼働率を求める。"),
    };
    QString result;
    // Whole phrases are appended until the length is reached, so the result can be longer than
    // asked by up to one phrase less one character.
    while (result.size() < length)
        result += phrases.at(random.bounded(phrases.size()));
    return result;
}

// Draws four boxes at random heights, joined by horizontal lines, and returns the image as PNG
// bytes. Each figure draws four numbers from the shared generator, so the bytes follow from the
// seed like the rest of the file.
QByteArray figure(QRandomGenerator &random)
{
    QImage image(560, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 2));
    for (int box = 0; box < 4; ++box) {
        // Boxes are 100 wide at a pitch of 135, so box 3 spans 425 to 525, inside the 560 width.
        // Each connector runs from the previous box's right edge (x - 35) to this box's left edge.
        const int x = 20 + box * 135;
        painter.drawRect(x, 60 + random.bounded(80), 100, 60);
        if (box > 0)
            painter.drawLine(x - 35, 120, x, 120);
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Binds the values by position in list order, so each list must match the placeholders of the
// statement prepared last. A failed exec throws and ends generation.
void run(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        throw AppError(query.lastError().text());
}

void generate(const Options &options)
{
    if (QFile::exists(options.output))
        throw AppError(QStringLiteral("%1 exists already; it is not replaced").arg(options.output));
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("genfull"));
    database.setDatabaseName(options.output);
    if (!database.open())
        throw AppError(database.lastError().text());
    db::createSchema(database);
    QRandomGenerator random(options.seed);
    // Every insert and update runs in this one transaction, committed at the end. A thrown error
    // leaves it uncommitted, and main then removes the output file.
    database.transaction();
    QSqlQuery query(database);
    query.exec(QStringLiteral("INSERT INTO version (softver) VALUES ('生成データ 1')"));

    const QStringList &categories = db::middleCategories();
    const QStringList &exams = db::examNames();
    query.prepare(QStringLiteral(
        "INSERT INTO QBANK (ID, EXAM_NAME, NUMBER, CATEGORY, category_number, category_main, KEYWORD, QUEST_STATE,"
        " QUEST_FIG, ANSWER, CORRECT, EXPLAIN_STATE, EXPLAIN_FIG, POINT) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    const QStringList letters = {QStringLiteral("ア"), QStringLiteral("イ"), QStringLiteral("ウ"), QStringLiteral("エ")};
    struct Row { QString exam; int number; QString category; QString keyword; };
    QVector<Row> rows;
    for (int id = 1; id <= options.questions; ++id) {
        // Exam names are cycled so that successive IDs go to successive exams and the number
        // counts within each exam. With three exams, ID 4 becomes the first exam's question 2.
        const QString &exam = exams.at((id - 1) % exams.size());
        const int number = (id - 1) / exams.size() + 1;
        const QString &category = categories.at(random.bounded(categories.size()));
        const QString keyword = QStringLiteral("用語%1").arg(random.bounded(900) + 100);
        QString answer;
        for (const QString &letter : letters)
            answer += letter + QStringLiteral("　") + text(random, 20 + random.bounded(20)) + QLatin1Char('\n');
        // Every third ID (3, 6, 9, …) gets a figure, one question in three. The others store a
        // null byte array, as does the explanation figure of every question.
        const bool withFigure = id % 3 == 0;
        run(query, {id, exam, number, category, db::categoryNumberOf(category), db::majorCategoryOf(category), keyword,
                    text(random, 120 + random.bounded(200)),
                    withFigure ? QVariant(figure(random)) : QVariant(QMetaType(QMetaType::QByteArray)),
                    answer.trimmed(), letters.at(random.bounded(4)), text(random, 300 + random.bounded(400)),
                    QVariant(QMetaType(QMetaType::QByteArray)), text(random, 40 + random.bounded(80))});
        // Kept so that each answer row can repeat its question's exam, number, category and
        // keyword without reading them back from the database.
        rows.append({exam, number, category, keyword});
    }

    // Answers spread over two years up to 2023-10-14; the last one per
    // question sets its judgement and date.
    const QDate firstDay(2021, 10, 15);
    // The +1 makes the last day one of the values that bounded(days) can give.
    const int days = firstDay.daysTo(QDate(2023, 10, 14)) + 1;
    QVector<QDateTime> stamps;
    stamps.reserve(options.answers);
    // The hour is 7 plus 0 to 14, so answers fall between 7:00:00 and 21:59:59.
    for (int i = 0; i < options.answers; ++i)
        stamps.append(QDateTime(firstDay.addDays(random.bounded(days)),
                                QTime(7 + random.bounded(15), random.bounded(60), random.bounded(60))));
    // Sorting puts the history rows in time order, so the entry left in latest for each question
    // is its last answer.
    std::sort(stamps.begin(), stamps.end());
    query.prepare(QStringLiteral("INSERT INTO \"qbank:qbrecord\" VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    QHash<int, QPair<QString, QDate>> latest;
    for (const QDateTime &stamp : stamps) {
        const int id = 1 + random.bounded(options.questions);
        const Row &row = rows.at(id - 1);
        // About 35 percent of answers are wrong: the values 0 to 34 out of 0 to 99.
        const int mis = random.bounded(100) < 35 ? 1 : 0;
        const QString mark = mis ? db::kWrong : db::kRight;
        run(query, {row.exam, row.number, row.category, db::categoryNumberOf(row.category),
                    db::majorCategoryOf(row.category), row.keyword, letters.at(random.bounded(4)), mark,
                    db::toStorage(stamp), id, mis, db::toStorage(stamp.date()),
                    db::toStorage(QTime(0, 0).addSecs(10 + random.bounded(170)))});
        // insert replaces any earlier entry for the ID, keeping only the latest mark and date.
        latest.insert(id, {mark, stamp.date()});
    }
    query.prepare(QStringLiteral("UPDATE QBANK SET HANTEI = ?, study_date = ?, CKMARK = ? WHERE ID = ?"));
    // Only questions answered at least once are updated. About one in ten gets the check mark; the
    // rest get a null string.
    for (auto it = latest.cbegin(); it != latest.cend(); ++it) {
        const QVariant mark = random.bounded(10) == 0 ? QVariant(db::kChecked) : QVariant(QMetaType(QMetaType::QString));
        run(query, {it.value().first, db::toStorage(it.value().second), mark, it.key()});
    }

    query.prepare(QStringLiteral("INSERT INTO \"qbank:gcount\" VALUES (?,?,?,?,?)"));
    for (int i = 0; i < options.runs; ++i) {
        // Run starts are spread over the days by integer division, so run i starts on day i * days
        // / runs. With 4 runs over 8 days, runs start on days 0, 2, 4 and 6. qMax keeps a zero run
        // count from dividing by zero.
        const QDateTime start(firstDay.addDays(i * days / qMax(1, options.runs)), QTime(19, random.bounded(60)));
        // A run lasts 300 to 7499 seconds. The duration is stored both as a time counted from
        // midnight and as plain seconds.
        const int seconds = 300 + random.bounded(7200);
        const QDateTime end = start.addSecs(seconds);
        run(query, {db::toStorage(start), db::toStorage(end), db::toStorage(QTime(0, 0).addSecs(seconds)),
                    db::toStorage(end.date()), seconds});
    }
    if (!database.commit())
        throw AppError(database.lastError().text());
    database.close();
}

} // namespace

int main(int argc, char *argv[])
{
    // Chooses the offscreen platform before the application object reads it, so figures can be
    // painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // QPainter on images needs the GUI fonts
    Options options;
    // mid(1) drops the program name before parsing.
    if (!parse(app.arguments().mid(1), options)) {
        std::fprintf(stderr, "usage: genfull OUTPUT.db [--questions N] [--answers N] [--runs N] [--seed S]\n");
        return 2;
    }
    try {
        generate(options);
    } catch (const AppError &error) {
        std::fprintf(stderr, "genfull: %s\n", error.what());
        QFile::remove(options.output);
        return 1;
    }
    std::printf("%s: %d questions, %d answers, %d runs\n", qPrintable(options.output), options.questions,
                options.answers, options.runs);
    return 0;
}
