// Storage and display forms of the values kept in the study database.
//
// Dates are stored as YYYY-MM-DD, date-times as YYYY-MM-DD HH:MM:SS and times
// of day as HH:MM:SS. On screen and in CSV files they are shown in the short
// date form yyyy/MM/dd and the long time form H:mm:ss.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

namespace db {

enum class ValueKind { Text, Integer, Real, Date, Time, DateTime, Picture };

// The kind of a column of the study database, by its name (case ignored).
// Columns the program does not know are treated as text or numbers by value.
ValueKind kindOfColumn(const QString &columnName);

QString toStorage(const QDate &date);
QString toStorage(const QTime &time);
QString toStorage(const QDateTime &dateTime);

QDate dateFromStorage(const QVariant &value);
QTime timeFromStorage(const QVariant &value);
QDateTime dateTimeFromStorage(const QVariant &value);

// The text a grid, an edit or a CSV file shows for a value of a column:
// integers plainly, dates yyyy/MM/dd, times H:mm:ss, date-times as the date,
// then one blank and the time unless the time is exactly midnight; null empty.
QString displayText(const QString &columnName, const QVariant &value);
// The same for a column whose kind is known (the fast way for many rows).
QString displayText(ValueKind kind, const QVariant &value);

// Marks and choice letters kept in the database.
inline const QString kRight = QStringLiteral("○");
inline const QString kWrong = QStringLiteral("×");
inline const QString kChecked = QStringLiteral("◆");
inline const QString kUnchecked = QStringLiteral(" ");

} // namespace db
