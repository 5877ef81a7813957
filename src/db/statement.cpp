/*
 * Wraps one prepared SQLite statement on the native handle of a Database. The constructor prepares
 * it from UTF-16 text, bind converts Qt values into SQLite's storage classes, step runs it, and
 * value reads the current row back as QVariants. Engine failures become AppErrors that carry the
 * engine's message. The Database is held by reference, so a Statement must not outlive it.
 */
#include "db/statement.h"

#include "db/database.h"
#include "db/encoding.h"
#include "db/error.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace db {

Statement::Statement(const Database &database, const QString &text)
    : m_database(database), m_connection(database.nativeHandle())
{
    // The length is given in bytes, not characters: "SELECT 1" has eight QChars and is passed as
    // 16 bytes.
    const int code = sqlite3_prepare16_v2(m_connection, text.utf16(), static_cast<int>(text.size() * sizeof(QChar)),
                                          &m_statement, nullptr);
    check(code);
}

Statement::~Statement() { sqlite3_finalize(m_statement); }

void Statement::check(int code) const
{
    // SQLITE_ROW and SQLITE_DONE also count as success, since they are step results and not
    // errors.
    if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE)
        throw AppError(engineMessage(code, QString::fromUtf8(sqlite3_errmsg(m_connection))));
}

void Statement::bind(const QString &name, const QVariant &value)
{
    // The name is looked up with its leading colon. sqlite3_bind_parameter_index returns 0 for a
    // name the statement lacks, and that is how an unknown name is ignored.
    const int position = sqlite3_bind_parameter_index(m_statement, (QLatin1Char(':') + name).toUtf8().constData());
    if (position > 0)
        bind(position, value);
}

void Statement::bind(int position, const QVariant &value)
{
    int code = SQLITE_OK;
    if (value.isNull()) {
        code = sqlite3_bind_null(m_statement, position);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Bool:
        case QMetaType::Short:
        case QMetaType::Long:
            // Every integer-like type, booleans included, is stored as a 64-bit integer, so true
            // binds as 1.
            code = sqlite3_bind_int64(m_statement, position, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            code = sqlite3_bind_double(m_statement, position, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because the local array ends with this
            // case.
            code = sqlite3_bind_blob(m_statement, position, bytes.constData(), static_cast<int>(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Dates and times go in in their storage form.
            const QString text = value.typeId() == QMetaType::QDate       ? toStorage(value.toDate())
                                 : value.typeId() == QMetaType::QTime     ? toStorage(value.toTime())
                                 : value.typeId() == QMetaType::QDateTime ? toStorage(value.toDateTime())
                                                                          : value.toString();
            code = sqlite3_bind_text16(m_statement, position, text.utf16(),
                                       static_cast<int>(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    check(code);
}

bool Statement::step()
{
    // Only a statement that may change the file first checks that the file is still in place;
    // reads go straight to the engine.
    if (!sqlite3_stmt_readonly(m_statement))
        m_database.requireFileInPlace();
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    throw AppError(engineMessage(code, QString::fromUtf8(sqlite3_errmsg(m_connection))));
}

int Statement::columnCount() const { return sqlite3_column_count(m_statement); }

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_statement, column));
}

QVariant Statement::value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        // The byte count is taken after the text pointer, so that it describes that text, and the
        // explicit length lets text containing a zero character come through whole.
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column)));
    }
    case SQLITE_BLOB: {
        const auto *bytes = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(m_statement, column)));
    }
    default:
        return QVariant();
    }
}

QVector<QVariant> Statement::values(int from) const
{
    // qMax keeps the size at zero when from lies past the last column.
    QVector<QVariant> row(qMax(0, columnCount() - from));
    for (int i = 0; i < row.size(); ++i)
        row[i] = value(from + i);
    return row;
}

// Reports the row ID of the latest insert on the whole connection, not only of this statement.
qint64 Statement::lastInsertRowId() const { return sqlite3_last_insert_rowid(m_connection); }

} // namespace db
