#include "db/transaction.h"

#include "db/database.h"
#include "db/sql_text.h"
#include "db/statement.h"

namespace db {

namespace {
const char *const kBegin = "BEGIN IMMEDIATE";
const char *const kCommit = "COMMIT";
const char *const kRollback = "ROLLBACK";

void run(const Database &database, const char *text)
{
    Statement statement(database, db::sqlText(text));
    statement.step();
}
} // namespace

Transaction::Transaction(const Database &database) : m_database(database)
{
    m_database.requireFileInPlace();
    run(m_database, kBegin);
    m_active = true;
}

Transaction::~Transaction()
{
    if (!m_active)
        return;
    try {
        run(m_database, kRollback);
    } catch (const AppError &) {
        // The engine has already rolled back (a failed commit or a closed
        // connection): nothing is left to undo.
    }
}

void Transaction::commit()
{
    // A commit that fails (a full disk, a lost lock) leaves the transaction
    // open; the destructor rolls it back.
    run(m_database, kCommit);
    m_active = false;
}

} // namespace db
