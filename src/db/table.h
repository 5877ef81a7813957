// A table opened by name, in stored order, with one pending row to append or
// edit. The pending row is committed when the table moves to another row,
// most often to its last row, and only when a column was set.
//
// Rows are read in pages when they are first shown, so a history of many
// thousand answers opens at once; a page once read is kept as it was read.
#pragma once

#include "db/dataset.h"

#include <QMap>

namespace db {

class Database;

class Table : public DataSet
{
    Q_OBJECT
public:
    enum class State { Browse, Insert, Edit };

    Table(Database &database, QString tableName, QObject *parent = nullptr);

    QString tableName() const { return m_tableName; }
    void open();
    void close();

    // Starts a new row, to be added after the last one.
    void append();
    // Starts changing the current row. Throws AppError when there is none.
    void edit();
    // Sets a column of the pending row: dates, times and date-times are kept
    // in their storage form, everything else as given.
    void setField(const QString &name, const QVariant &value);
    // Commits a pending row that has changes and drops one without.
    void post();
    void cancel();
    State state() const { return m_state; }

    // The rows as they stand, to return to when the writes made since are
    // rolled back: post() counts a row in at once, as if it were stored.
    struct Rows
    {
        int count = 0;
        int current = -1;
        qint64 firstRowId = 1;
        bool dense = true;
        int listedIds = 0;
    };
    Rows rows() const;
    // Drops a pending row and every row counted in since, and makes the
    // remembered row current again; rows are read anew when next shown.
    void restoreRows(const Rows &rows);

    // The stored row id of a row; the current row when row is -1.
    qint64 rowId(int row = -1) const;
    // 0-based position of the row with this stored id, -1 if it is not there.
    int rowOfId(qint64 rowId) const;

    int recordCount() const override { return m_count; }
    // Reads the rows in one pass, past the page cache.
    void forEachRow(const std::function<void(const QVector<QVariant> &row)> &visit) const override;

    void first() override;
    void prior() override;
    void next() override;
    void last() override;
    void moveTo(int row) override;

protected:
    QVariant cell(int row, int column) const override;

private:
    QString quotedName() const;
    const QVector<QVector<QVariant>> &page(int index) const;
    void forgetPageOf(int row);

    Database &m_database;
    QString m_tableName;
    int m_count = 0;
    // Row ids: firstRowId + row while they run without gaps, else the list.
    qint64 m_firstRowId = 1;
    bool m_dense = true;
    QVector<qint64> m_rowIds;
    mutable QHash<int, QVector<QVector<QVariant>>> m_pages;
    State m_state = State::Browse;
    QMap<int, QVariant> m_pending; // column index -> value
};

} // namespace db
