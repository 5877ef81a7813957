// Tables, columns and indexes of the study database, and the fixed lists of
// categories and exams that the question bank and the menu page share.
#pragma once

#include "db/query.h"

#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace db {

// The questions table and its two companion tables. The colon in the names of
// the history and the usage log is part of the name, so they are always quoted.
inline const char *const kQuestionsTable = "QBANK";
inline const char *const kHistoryTable = "qbank:qbrecord";
inline const char *const kUsageTable = "qbank:gcount";
inline const char *const kVersionTable = "version";

// Creates every table, index and summary in an empty database. Throws db::Error.
void createSchema(QSqlDatabase &database);

// Adds the indexes the program reads through where a database lacks them
// (one built by an older builder). Throws db::Error.
void ensureReadIndexes(QSqlDatabase &database);

// The columns of whole question rows a question list reads with every row,
// and the long texts and figures it reads by ID only for the rows shown.
const DeferredColumns &questionContent();

// The 23 middle categories in table order; their 1-based position is the
// category number.
const QStringList &middleCategories();
// The major category a middle category belongs to (empty for an unknown name).
QString majorCategoryOf(const QString &middleCategory);
// The nine major categories in menu order.
const QStringList &majorCategories();
// The 33 exam names in menu order.
const QStringList &examNames();

// 1-based number of a middle category, 0 for an unknown name.
int categoryNumberOf(const QString &middleCategory);

} // namespace db
