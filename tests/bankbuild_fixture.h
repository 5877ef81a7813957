// Helpers of the bank builder tests: writing a small bank source into a
// temporary folder and reading a built database back.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QTest>

namespace bankfixture {

// Relative path -> file content. A null QByteArray means "no such file".
using SourceFiles = QMap<QString, QByteArray>;

inline const char *const kValidSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
    "<rect x=\"10\" y=\"10\" width=\"180\" height=\"80\" fill=\"none\" stroke=\"black\"/>"
    "<text x=\"20\" y=\"55\" font-size=\"16\">図</text></svg>\n";

// A correct record; its line numbers are relied on by the fault table.
//  1 === 1          6 correct: ア     11   イ　二     16 point:
//  2 exam: ...      7 question:      12   ウ　三     17   要点
//  3 number: 1      8   問題文        13   エ　四
//  4 category: ...  9 answer:        14 explain:
//  5 keyword: LAN  10   ア　一        15   解説
inline QString validRecord(int id = 1, int number = 1)
{
    return QStringLiteral("=== %1\n"
                          "exam: 2022年クオリム1\n"
                          "number: %2\n"
                          "category: ネットワーク\n"
                          "keyword: LAN\n"
                          "correct: ア\n"
                          "question:\n"
                          "  問題文\n"
                          "answer:\n"
                          "  ア　一\n"
                          "  イ　二\n"
                          "  ウ　三\n"
                          "  エ　四\n"
                          "explain:\n"
                          "  解説\n"
                          "point:\n"
                          "  要点\n")
        .arg(id)
        .arg(number);
}

// The valid record with `count` lines from line `first` (1-based) replaced by
// `replacement` (which may hold several lines, or none).
inline QString editedRecord(int first, int count, const QString &replacement)
{
    QStringList lines = validRecord().split(QLatin1Char('\n'));
    for (int i = 0; i < count; ++i)
        lines.removeAt(first - 1);
    if (!replacement.isNull())
        lines.insert(first - 1, replacement);
    return lines.join(QLatin1Char('\n'));
}

// A bank with a version, one good figure and the given files on top (a null
// content removes a default file).
inline void writeSource(const QString &folder, const SourceFiles &overrides)
{
    SourceFiles files = {
        {QStringLiteral("version.txt"), QByteArray("試験用 1\n")},
        {QStringLiteral("figures/ok.svg"), QByteArray(kValidSvg)},
    };
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        files.insert(it.key(), it.value());
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.value().isNull())
            continue;
        const QString path = QDir(folder).filePath(it.key());
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
        file.write(it.value());
    }
}

// Opens a built database under its own connection name; remove the connection
// with QSqlDatabase::removeDatabase(name) once every query is gone.
inline QSqlDatabase openBuilt(const QString &path, const QString &name)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    database.setDatabaseName(path);
    database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    database.open();
    return database;
}

} // namespace bankfixture
