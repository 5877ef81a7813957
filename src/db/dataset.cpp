#include "db/dataset.h"

#include "db/error.h"

namespace db {

void DataSet::first() { setCurrent(m_rows.isEmpty() ? -1 : 0); }

void DataSet::prior()
{
    if (m_current > 0)
        setCurrent(m_current - 1);
}

void DataSet::next()
{
    if (m_current >= 0 && m_current + 1 < m_rows.size())
        setCurrent(m_current + 1);
}

void DataSet::last() { setCurrent(m_rows.size() - 1); }

void DataSet::moveTo(int row)
{
    if (row >= 0 && row < m_rows.size())
        setCurrent(row);
}

int DataSet::columnIndex(const QString &name) const
{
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
    if (m_current < 0)
        return QVariant();
    return m_rows.at(m_current).at(index);
}

QVariant DataSet::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return QVariant();
    return m_rows.at(row).at(column);
}

QVariant DataSet::value(int row, const QString &name) const
{
    return value(row, requireColumn(name));
}

void DataSet::setResult(QStringList columns, QVector<QVector<QVariant>> rows)
{
    m_columns = std::move(columns);
    m_columnIndex.clear();
    for (int i = 0; i < m_columns.size(); ++i) {
        // Of two equal names the first one is found, as in a lookup by name.
        const QString key = m_columns.at(i).toLower();
        if (!m_columnIndex.contains(key))
            m_columnIndex.insert(key, i);
    }
    m_rows = std::move(rows);
    m_active = true;
    m_current = m_rows.isEmpty() ? -1 : 0;
    emit rowsChanged();
    emit currentChanged();
}

void DataSet::clearResult()
{
    const bool hadRows = m_active;
    m_rows.clear();
    m_current = -1;
    m_active = false;
    if (hadRows) {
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
