#include "app/lifecycle.h"

#include "app/form1.h"
#include "app/language.h"
#include "app/session_end.h"
#include "db/sql_text.h"
#include "db/statement.h"

#include <QGuiApplication>
#include <QTime>

namespace lifecycle {

qint64 remainingDays(const QDate &today, const QDate &examDate) { return today.daysTo(examDate); }

QString dateCaption(const QDate &today)
{
    return QStringLiteral("%1年%2月%3日(%4)")
        .arg(today.year())
        .arg(today.month())
        .arg(today.day())
        .arg(language::japanese().dayName(today.dayOfWeek(), QLocale::LongFormat));
}

int studySeconds(const QDateTime &start, const QDateTime &end)
{
    const qint64 milliseconds = start.msecsTo(end);
    if (milliseconds <= 0)
        return 0;
    return static_cast<int>((milliseconds / 1000) % (24 * 60 * 60));
}

QMetaObject::Connection endWhenTheLastWindowCloses(QGuiApplication &application)
{
    // exit() stops every running event loop and keeps new ones from running.
    return QObject::connect(&application, &QGuiApplication::lastWindowClosed, &application,
                     [] { QCoreApplication::exit(0); });
}

} // namespace lifecycle

namespace {
const char *const kVersionStatement = "SELECT softver FROM version";
const char *const kInitialQuestions = "select * from QBANK";
const char *const kInitialPoints = "select * from qbank order by category_number,keyword,id";
// The number of rows kInitialQuestions gives, without reading them.
const char *const kQuestionCount = "SELECT count(*) FROM QBANK";
} // namespace

void TForm1::showMenuFiguresEarly()
{
    try {
        openDatabaseOnce();
        db::Statement count(database, db::sqlText(kQuestionCount));
        count.step();
        edtAllRC->setText(QString::number(count.value(0).toLongLong()));
        showRemainingDays();
        RefreshMenuStatistics();
        Label44->setText(lifecycle::dateCaption(clock().today()));
    } catch (const AppError &) {
        // FormCreate runs into the same failure and shows it in the error box.
    }
}

void TForm1::openDatabaseOnce()
{
    if (database.isOpen())
        return;
    // A refused file is refused once per start: a file locked by another
    // program would otherwise keep the window waiting for its lock twice.
    if (m_openFailure)
        throw *m_openFailure;
    try {
        database.open();
    } catch (const AppError &error) {
        m_openFailure = std::make_unique<AppError>(error);
        throw;
    }
}

void TForm1::openInitialPoints() { qryPointSelect->replace(db::sqlText(kInitialPoints)); }

void TForm1::FormCreate()
{
    m_pointsListRead = false;
    m_statisticsRead = false;
    guard([this] {
        openDatabaseOnce();
        qryVersion->replace(db::sqlText(kVersionStatement));
        tblAnsRecord->open();
        tblProgSCount->open();

        qryQuestSelect->replace(db::sqlText(kInitialQuestions));
        resetPanel(true); // the answer buttons wait for a question
        // A points page not built yet reads its list when it is built.
        m_pointsListRead = true;
        if (isBuilt(TabSheet10))
            openInitialPoints();

        tblProgSCount->append();
        runStart = clock().now();
        tblProgSCount->setField(QStringLiteral("START_DATE_TIME"), runStart);
        tblProgSCount->last();
        runRowId = tblProgSCount->rowId();
        sessionend::completeRunAtExit(this);

        // The usage, points and history pages not built yet show their
        // counts when they are built; the history grid ends on the newest answer.
        showListCounts();
        edtAllRC->setText(QString::number(qryQuestSelect->recordCount()));
        tblAnsRecord->last();
        showRemainingDays();

        RefreshMenuStatistics();

        Label44->setText(lifecycle::dateCaption(clock().today()));

        openStatisticsAtStart();

        positionCounter = 1;
        edtSall->setText(QString::number(qryQuestSelect->recordCount()));
        edtSnow->setText(QString::number(positionCounter));
    });
}

void TForm1::endWithoutDisplay(Dialogs &dialogs)
{
    m_dialogs = &dialogs;
    // The grid bound to the usage log is not told: the display is gone.
    tblProgSCount->blockSignals(true);
    FormDestroy();
}

void TForm1::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    sessionend::forgetAtExit(this);
    suspendMockExam();
    if (runRowId < 0)
        return; // the run was never logged: start-up stopped before that
    guard([this] { completeRunRow(); });
}

void TForm1::completeRunRow()
{
    tblProgSCount->moveTo(tblProgSCount->rowOfId(runRowId));
    if (tblProgSCount->rowId() != runRowId)
        throw AppError(QStringLiteral("この起動の利用記録が見つかりません"));
    tblProgSCount->edit();
    const QDateTime end = clock().now();
    tblProgSCount->setField(QStringLiteral("END_DATE_TIME"), end);
    const int seconds = lifecycle::studySeconds(runStart, end);
    tblProgSCount->setField(QStringLiteral("STUDY_TIME"), QTime(0, 0).addSecs(seconds));
    tblProgSCount->setField(QStringLiteral("STUDY_DATE"), end.date());
    tblProgSCount->setField(QStringLiteral("STUDY_SEC"), seconds);
    tblProgSCount->last();
}
