// One SQL statement run directly on the SQLite connection of a Database.
// The program reads whole results into its snapshots; doing that through the
// engine's own interface costs a fraction of a generic row-by-row driver.
#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Database;

class Statement
{
public:
    // Prepares the text. Throws AppError with the engine's message.
    Statement(const Database &database, const QString &text);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Binds ":name" (ignored when the statement has no such parameter).
    void bind(const QString &name, const QVariant &value);
    // Binds the 1-based position.
    void bind(int position, const QVariant &value);

    // Runs to the next row: true while there is one. Throws AppError. A
    // statement that writes first makes sure the file is still in its place.
    bool step();
    int columnCount() const;
    QString columnName(int column) const;
    // The value of a column of the current row: integer, real, text, bytes
    // or null as the engine holds it.
    QVariant value(int column) const;
    // The values of the current row from a column on.
    QVector<QVariant> values(int from = 0) const;
    qint64 lastInsertRowId() const;

private:
    void check(int code) const;

    const Database &m_database;
    sqlite3 *m_connection = nullptr;
    sqlite3_stmt *m_statement = nullptr;
};

} // namespace db
