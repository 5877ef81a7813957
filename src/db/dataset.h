// Results that the windows' data-bound controls show.
//
// A data set is a snapshot of its result, taken when it was opened and never
// re-read behind the user's back (a subclass may read rows that cannot change
// only when they are first shown). One row is current; moving past either end
// leaves it where it is. Columns are found by name, ignoring case.
#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace db {

class DataSet : public QObject
{
    Q_OBJECT
public:
    explicit DataSet(QObject *parent = nullptr) : QObject(parent) {}

    bool isActive() const { return m_active; }
    virtual int recordCount() const = 0;
    bool isEmpty() const { return recordCount() == 0; }
    // 0-based index of the current row, -1 when the result has no rows.
    int currentRow() const { return m_current; }

    // Moves; each posts a pending edit first where the data set has one.
    virtual void first();
    virtual void prior();
    virtual void next();
    virtual void last();
    virtual void moveTo(int row);

    const QStringList &columns() const { return m_columns; }
    // -1 for a name the result does not have.
    int columnIndex(const QString &name) const;
    // Value of a column of the current row; null when there is no current row.
    // Throws AppError for a column the result does not have, or when a row
    // read on demand cannot be read.
    QVariant field(const QString &name) const;
    // Null outside the rows and columns of the result.
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &name) const;
    // Calls visit with every row in order (all columns), for exports.
    virtual void forEachRow(const std::function<void(const QVector<QVariant> &row)> &visit) const;

signals:
    // The rows were replaced (opened, closed, a row added).
    void rowsChanged();
    // Another row became current, or the current row's values changed.
    void currentChanged();

protected:
    // A value of a row and column within the result.
    virtual QVariant cell(int row, int column) const = 0;
    // Marks the result open with these columns, the first row current.
    void opened(QStringList columns);
    // Marks the result closed and empty.
    void closed();
    void setCurrent(int row);
    int requireColumn(const QString &name) const;

    QStringList m_columns;
    QHash<QString, int> m_columnIndex;
    int m_current = -1;
    bool m_active = false;
};

// A data set together with the controls that show it: bound controls listen to
// the data source, not to the data set, as a page may swap what it shows.
class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(DataSet *dataSet, QObject *parent = nullptr);
    DataSet *dataSet() const { return m_dataSet; }

signals:
    void rowsChanged();
    void currentChanged();

private:
    DataSet *m_dataSet;
};

} // namespace db
