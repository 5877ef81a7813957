// The CSV files of the history and points exports: the line rule, the value
// texts, the CP932 encoding and the file writer.
//
// A line is its values joined by single commas. A value is quoted, with its
// double quotes doubled, when it contains a comma, a double quote or a
// character with code 1 to 32 (blank, tab, line breaks and the other control
// characters); any other value, Japanese text included, stands as it is. Files
// are written in CP932 (Windows-31J) without a byte-order mark, and every
// line, the last one included, ends with CR LF.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace db {
class DataSet;
}

namespace csv {

// Whether a value must be quoted by the line rule.
bool needsQuotes(QStringView value);
// The value as it stands in a line.
QString field(const QString &value);
// Appends the value as it stands in a line.
void appendField(QString &line, const QString &value);
// The values joined by the line rule (without the line end).
QString line(const QStringList &values);

// Appends the text in CP932. Every code point CP932 cannot represent (an
// emoji, a character outside the Basic Multilingual Plane, a lone surrogate)
// becomes one "?".
void appendCp932(QByteArray &out, QStringView text);
QByteArray toCp932(QStringView text);

// The file name with ".csv" added when it has no extension.
QString withCsvSuffix(const QString &fileName);

// Writes a CSV file through a temporary file beside it. The file under the
// chosen name is created or replaced only by commit(), once everything was
// written; a writer dropped before that leaves no trace. Every failure throws
// AppError with the file's name and the system's reason.
class Writer
{
public:
    explicit Writer(const QString &path);
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // A line written as given (a header), not by the line rule.
    void writeLiteralLine(const QString &text);
    // One record: the values added one by one, then endRecord().
    void addValue(const QString &value);
    void endRecord();
    void writeRecord(const QStringList &values);
    // Writes what is buffered and puts the file in place.
    void commit();

private:
    void writeLineEnd();
    void flushIfFull();
    void flush();
    [[noreturn]] void fail(const QString &what);

    QString m_path;
    QSaveFile m_file;
    QByteArray m_buffer;
    QString m_line;
    bool m_firstValue = true;
};

// Writes the header line and, for every row of the data set in its order,
// the texts of the given columns by the line rule: each value as the window
// shows it (db::displayText: integers plainly, dates yyyy/MM/dd, times
// H:mm:ss, a date-time as date, blank and time or the date alone at midnight,
// null as nothing). The data set's current
// row is not moved. Throws AppError when the data set is not open or the
// file cannot be written.
void writeDataSet(const QString &path, const QString &header, const db::DataSet &rows,
                  const QStringList &columns);

} // namespace csv
