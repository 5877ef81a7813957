// One transaction on the study database: several writes that are stored
// together or not at all. Begun when constructed; rolled back when destroyed
// without commit(), so an exception between the writes leaves the file as it
// was before the first of them.
#pragma once

namespace db {

class Database;

class Transaction
{
public:
    // Begins the transaction, taking the write lock at once (so a file held by
    // another program is reported before the first write). Throws AppError.
    explicit Transaction(const Database &database);
    // Rolls back what was not committed.
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Stores every write since the start. Throws AppError; the writes are
    // then rolled back.
    void commit();
    bool isActive() const { return m_active; }

private:
    const Database &m_database;
    bool m_active = false;
};

} // namespace db
