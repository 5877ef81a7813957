/*
 * Keeps a cursor over the rows of a result set. Every move goes through setCurrent, which signals
 * only when the row really changes. Lookups by name use a lowercased index that opened() rebuilds
 * from the column names, and closed() drops the current row. DataSource passes on the set's two
 * signals.
 */
#include "db/dataset.h"

#include "db/error.h"

namespace db {

// On an empty set the current row becomes -1, meaning no row.
void DataSet::first() { setCurrent(isEmpty() ? -1 : 0); }

void DataSet::prior()
{
    if (m_current > 0)
        setCurrent(m_current - 1);
}

void DataSet::next()
{
    // Does nothing at the last row, and also when there is no current row (-1).
    if (m_current >= 0 && m_current + 1 < recordCount())
        setCurrent(m_current + 1);
}

// On an empty set this is 0 - 1 = -1, which means no current row.
void DataSet::last() { setCurrent(recordCount() - 1); }

void DataSet::moveTo(int row)
{
    if (row >= 0 && row < recordCount())
        setCurrent(row);
}

int DataSet::columnIndex(const QString &name) const
{
    // Names match without regard to case, so "Name" and "name" find the same column; an unknown
    // name gives -1.
    return m_columnIndex.value(name.toLower(), -1);
}

int DataSet::requireColumn(const QString &name) const
{
    const int index = columnIndex(name);
    if (index < 0)
        throw AppError(QStringLiteral("項目 '%1' が見つかりません").arg(name));
    return index;
}

QVariant DataSet::field(const QString &name) const
{
    const int index = requireColumn(name);
    // An unknown name throws even when there is no current row; a known name with no current row
    // gives an empty QVariant.
    if (m_current < 0)
        return QVariant();
    return cell(m_current, index);
}

QVariant DataSet::value(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= m_columns.size())
        return QVariant();
    return cell(row, column);
}

void DataSet::forEachRow(const std::function<void(const QVector<QVariant> &)> &visit) const
{
    // The same vector is filled again for each row, so visit must copy any values it wants to
    // keep.
    QVector<QVariant> values(m_columns.size());
    for (int row = 0; row < recordCount(); ++row) {
        for (int column = 0; column < values.size(); ++column)
            values[column] = cell(row, column);
        visit(values);
    }
}

QVariant DataSet::value(int row, const QString &name) const
{
    return value(row, requireColumn(name));
}

void DataSet::opened(QStringList columns)
{
    m_columns = std::move(columns);
    m_columnIndex.clear();
    for (int i = 0; i < m_columns.size(); ++i) {
        // Of two equal names the first one is found, as in a lookup by name.
        const QString key = m_columns.at(i).toLower();
        if (!m_columnIndex.contains(key))
            m_columnIndex.insert(key, i);
    }
    m_active = true;
    m_current = isEmpty() ? -1 : 0;
    emit rowsChanged();
    emit currentChanged();
}

void DataSet::closed()
{
    const bool wasOpen = m_active;
    m_current = -1;
    m_active = false;
    // A second close emits nothing.
    if (wasOpen) {
        emit rowsChanged();
        emit currentChanged();
    }
}

void DataSet::setCurrent(int row)
{
    if (row == m_current)
        return;
    m_current = row;
    emit currentChanged();
}

DataSource::DataSource(DataSet *dataSet, QObject *parent) : QObject(parent), m_dataSet(dataSet)
{
    connect(dataSet, &DataSet::rowsChanged, this, &DataSource::rowsChanged);
    connect(dataSet, &DataSet::currentChanged, this, &DataSource::currentChanged);
}

} // namespace db
