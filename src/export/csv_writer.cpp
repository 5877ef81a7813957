#include "export/csv.h"

#include "db/dataset.h"
#include "db/encoding.h"
#include "db/error.h"

#include <QFileInfo>

namespace csv {

namespace {
// The encoded text is handed to the file in pieces of about this size.
constexpr int kFlushSize = 1 << 16;
} // namespace

Writer::Writer(const QString &path) : m_path(path), m_file(path)
{
    if (QFileInfo(path).isDir())
        throw AppError(QStringLiteral("ファイル %1 を作成できません: 同じ名前のフォルダがあります").arg(path));
    if (!m_file.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("ファイル %1 を作成できません: %2").arg(path, m_file.errorString()));
    m_buffer.reserve(kFlushSize + 4096);
}

void Writer::writeLiteralLine(const QString &text)
{
    appendCp932(m_buffer, text);
    writeLineEnd();
}

void Writer::addValue(const QString &value)
{
    if (!m_firstValue)
        m_line += QLatin1Char(',');
    m_firstValue = false;
    appendField(m_line, value);
}

void Writer::endRecord()
{
    appendCp932(m_buffer, m_line);
    m_line.truncate(0);
    m_firstValue = true;
    writeLineEnd();
}

void Writer::writeRecord(const QStringList &values)
{
    for (const QString &value : values)
        addValue(value);
    endRecord();
}

void Writer::writeLineEnd()
{
    m_buffer.append("\r\n", 2);
    flushIfFull();
}

void Writer::flushIfFull()
{
    if (m_buffer.size() >= kFlushSize)
        flush();
}

void Writer::flush()
{
    if (m_buffer.isEmpty())
        return;
    // The file keeps a buffer of its own; pushing it out here makes a failed
    // write show. QSaveFile::commit() would put a file whose last write failed
    // in place as if it were whole (its closing flush is not checked).
    if (m_file.write(m_buffer) != m_buffer.size() || !m_file.flush())
        fail(QStringLiteral("書き込めません"));
    m_buffer.truncate(0);
}

void Writer::commit()
{
    flush();
    if (!m_file.commit())
        fail(QStringLiteral("書き込めません"));
}

void Writer::fail(const QString &what)
{
    const QString reason = m_file.errorString();
    m_file.cancelWriting();
    throw AppError(QStringLiteral("ファイル %1 に%2: %3").arg(m_path, what, reason));
}

void writeDataSet(const QString &path, const QString &header, const db::DataSet &rows,
                  const QStringList &columns)
{
    if (!rows.isActive())
        throw AppError(QStringLiteral("出力するデータが開かれていません"));
    QVector<int> indexes;
    QVector<db::ValueKind> kinds;
    for (const QString &column : columns) {
        const int index = rows.columnIndex(column);
        if (index < 0)
            throw AppError(QStringLiteral("項目 '%1' が見つかりません").arg(column));
        indexes.append(index);
        kinds.append(db::kindOfColumn(column));
    }

    Writer writer(path);
    writer.writeLiteralLine(header);
    rows.forEachRow([&](const QVector<QVariant> &row) {
        for (int i = 0; i < indexes.size(); ++i)
            writer.addValue(db::displayText(kinds.at(i), row.at(indexes.at(i))));
        writer.endRecord();
    });
    writer.commit();
}

} // namespace csv
