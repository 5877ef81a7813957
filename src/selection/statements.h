// The statements that build the current question set from the menu page's
// selection column, as pure functions of the panel's choices. Every value the
// user picks or types is bound as a parameter; only fixed texts and the marks
// are part of the statement.
#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariant>

namespace selection {

// A statement for qryQuestSelect and the values of its named parameters.
struct Statement
{
    QString sql;
    QMap<QString, QVariant> params;
};

// The five filter panels.
enum class Filter { All, MajorCategory, MiddleCategory, Exam, QuestionText };

// Items of a filter panel's status choice.
enum Status { Unanswered = 0, LastAnswerWrong = 1, Checked = 2, AnyStatus = 3 };

// A filter panel's statement for a status index (0 to 3) and the value of its
// combo box or search edit (ignored for Filter::All). Throws AppError for an
// index out of range.
Statement filterStatement(Filter member, int status, const QString &value = QString());

// Questions whose last answer was wrong, by how many days ago it was given
// (rgpMistake index 0 to 5), counted from today's local date.
Statement mistakeDayStatement(int index, const QDate &today);

// Questions by their correct rate over the whole history (rgpCRate index 0 to 5).
Statement rateBandStatement(int index);

// Questions by how often they were answered wrongly (rightAnswers false) or
// rightly (true): rgpCount index 0 to 6 means exactly 1 to 7 times, 7 means
// 8 times or more.
Statement answerCountStatement(bool rightAnswers, int countIndex);

// A random draw: pool rgpAllM1 index 0 (all), 1 (wrong at least once), 2
// (never answered); size rgpRand index 0 to 3 (25, 50, 75, 100 questions).
Statement randomStatement(int pool, int size);

} // namespace selection
