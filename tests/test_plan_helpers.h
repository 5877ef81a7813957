// Small steps the study plan tests share: a bank with a given number of
// questions per field, and running a mock exam through the page's handlers.
#pragma once

#include "support/testsupport.h"

#include "db/query.h"
#include "plan/exam.h"
#include "plan/page.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace pt {

// The middle categories of each field, written out here so that the tests
// check the program's own mapping.
inline const QStringList kFieldCategories[3] = {
    {QStringLiteral("システム戦略"), QStringLiteral("システム企画"), QStringLiteral("経営戦略マネジメント"),
     QStringLiteral("技術戦略マネジメント"), QStringLiteral("ビジネスインダストリ"), QStringLiteral("企業活動"),
     QStringLiteral("法務")},
    {QStringLiteral("システム開発技術"), QStringLiteral("ソフトウェア開発管理技術"),
     QStringLiteral("プロジェクトマネジメント"), QStringLiteral("サービスマネジメント"), QStringLiteral("システム監査")},
    {QStringLiteral("基礎理論"), QStringLiteral("アルゴリズムとプログラミング"), QStringLiteral("コンピュータ構成要素"),
     QStringLiteral("システム構成要素"), QStringLiteral("ソフトウェア"), QStringLiteral("ハードウェア"),
     QStringLiteral("ヒューマンインタフェース"), QStringLiteral("マルチメディア"), QStringLiteral("データベース"),
     QStringLiteral("ネットワーク"), QStringLiteral("セキュリティ")},
};

inline const QStringList kLetters = {QStringLiteral("ア"), QStringLiteral("イ"), QStringLiteral("ウ"),
                                     QStringLiteral("エ")};

// The field of a middle category by the lists above; -1 for none.
inline int fieldOf(const QString &category)
{
    for (int field = 0; field < 3; ++field) {
        if (kFieldCategories[field].contains(category))
            return field;
    }
    return -1;
}

// A bank with this many questions of each field, spread over the field's
// categories; IDs from 1 in field order, the correct letter by ID.
inline QList<ts::Question> bank(int strategy, int management, int technology)
{
    QList<ts::Question> questions;
    int id = 0;
    const int counts[3] = {strategy, management, technology};
    for (int field = 0; field < 3; ++field) {
        for (int i = 0; i < counts[field]; ++i) {
            ts::Question q = ts::question(++id, kFieldCategories[field].at(i % kFieldCategories[field].size()));
            q.correct = kLetters.at(id % 4);
            questions.append(q);
        }
    }
    return questions;
}

inline const plan::MockExam &exam(ts::Window &window) { return window->mockExam->exam(); }

inline QString correctLetter(qint64 questionId) { return kLetters.at(questionId % 4); }

// Chooses the right (or a wrong) letter for the question shown.
inline void choose(ts::Window &window, bool right)
{
    const int correct = kLetters.indexOf(correctLetter(exam(window).items.at(exam(window).current).questionId));
    window->btnMockChoiceClick(right ? correct : (correct + 1) % 4);
}

// Copies the study file as it is on disk at this moment (with its
// write-ahead log) into a folder: what a crash right now would leave.
inline void copyAsCrashed(const ts::Fixture &from, const QString &folder)
{
    const QString target = QDir(folder).filePath(QStringLiteral("brenquil.db"));
    for (const QString &suffix : {QString(), QStringLiteral("-wal")}) {
        if (QFile::exists(from.databasePath() + suffix))
            QFile::copy(from.databasePath() + suffix, target + suffix);
    }
}

} // namespace pt
