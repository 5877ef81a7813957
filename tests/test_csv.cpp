// The CSV line rule, the value texts, the CP932 encoding and the file writer
// that both exports share.
#include "db/dataset.h"
#include "db/encoding.h"
#include "db/error.h"
#include "export/csv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives back an empty byte array when the file cannot be opened, so a missing file fails the
// comparison it feeds instead of stopping the test here.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY inside this void helper returns only from the helper on failure. The failure is still
// recorded, and the calling test goes on with whatever content was there before.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A data set with fixed rows, for the writer.
class RowsSet : public db::DataSet
{
public:
    // The default set is never passed to opened(), so the writer sees a closed data set. The
    // closed-set test relies on this to check that the writer refuses it.
    RowsSet() = default; // never opened
    // opened() receives the column names. Each row must hold one value per column in that same
    // order, because cell() looks values up by position only.
    RowsSet(const QStringList &columns, const QVector<QVector<QVariant>> &rows) : m_rows(rows) { opened(columns); }
    int recordCount() const override { return m_rows.size(); }

protected:
    // Reads straight from the stored vectors by row index and column position; the set keeps no
    // cursor logic of its own here.
    QVariant cell(int row, int column) const override { return m_rows.at(row).at(column); }

private:
    QVector<QVector<QVariant>> m_rows;
};

} // namespace

// Checks the CSV rules piece by piece: quoting of one field, joining of a line, CP932 bytes, value
// texts through the data-set writer, the file suffix, and how the writer treats failing targets,
// unfinished writes and closed sets.
class TestCsv : public QObject
{
    Q_OBJECT

private slots:
    // A field is quoted when it holds a blank, a comma, a double quote or a control code from 1 to
    // 31 (tab and CR LF included). Codes 33 and 127 and all non-ASCII text stay bare. Each quote
    // inside a field is doubled before the field is wrapped. For example, `say "hi"` becomes `"say
    // ""hi"""`, and a lone `"` becomes four quotes.
    void fieldQuoting_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("japanese") << QStringLiteral("ネットワーク") << QStringLiteral("ネットワーク");
        QTest::newRow("ideographic space") << QStringLiteral("日本語　全角") << QStringLiteral("日本語　全角");
        QTest::newRow("marks and letters") << QStringLiteral("○×ア◆") << QStringLiteral("○×ア◆");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("exclamation is code 33") << QStringLiteral("!") << QStringLiteral("!");
        QTest::newRow("delete is code 127") << QStringLiteral("a\x7f") << QStringLiteral("a\x7f");
        QTest::newRow("blank") << QStringLiteral("a b") << QStringLiteral("\"a b\"");
        QTest::newRow("comma") << QStringLiteral("a,b") << QStringLiteral("\"a,b\"");
        QTest::newRow("double quotes doubled") << QStringLiteral("say \"hi\"") << QStringLiteral("\"say \"\"hi\"\"\"");
        QTest::newRow("only a quote") << QStringLiteral("\"") << QStringLiteral("\"\"\"\"");
        QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("\"a\tb\"");
        QTest::newRow("line break kept inside") << QStringLiteral("一行目\r\n二行目")
                                                << QStringLiteral("\"一行目\r\n二行目\"");
        QTest::newRow("control character 1") << QStringLiteral("a\x01") << QStringLiteral("\"a\x01\"");
        QTest::newRow("control character 31") << QStringLiteral("\x1f") << QStringLiteral("\"\x1f\"");
        // The blank between the date and the time is enough to make the field quoted.
        QTest::newRow("date-time") << QStringLiteral("2023/10/01 9:05:07") << QStringLiteral("\"2023/10/01 9:05:07\"");
    }

    void fieldQuoting()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        QCOMPARE(csv::field(value), written);
    }

    // Empty values add nothing between the commas. Five values of which three are empty give four
    // commas. One value gives no comma, and an empty list gives an empty string, not a lone comma.
    void lineJoinsWithSingleCommasAndKeepsEmptyValues()
    {
        QCOMPARE(csv::line({QString(), QStringLiteral("a b"), QString(), QStringLiteral("x"), QString()}),
                 QStringLiteral(",\"a b\",,x,"));
        QCOMPARE(csv::line({QStringLiteral("1")}), QStringLiteral("1"));
        QCOMPARE(csv::line({}), QString());
    }

    // Characters CP932 cannot hold become one replacement byte each. A character outside the basic
    // plane takes two UTF-16 units in the QString but still yields a single replacement, and a
    // lone surrogate also yields one.
    void cp932Encoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QStringLiteral("No.,ID \"x\"\r\n") << QByteArray("No.,ID \"x\"\r\n");
        QTest::newRow("fullwidth tilde") << QStringLiteral("～") << QByteArray::fromHex("8160");
        QTest::newRow("circled one, IBM kanji") << QStringLiteral("①髙") << QByteArray::fromHex("8740fbfc");
        QTest::newRow("marks, letters, ideographic space")
            << QStringLiteral("○×アイ　") << QByteArray::fromHex("819b817e834183438140");
        QTest::newRow("halfwidth katakana") << QStringLiteral("ｱｲ") << QByteArray::fromHex("b1b2");
        QTest::newRow("kanji") << QStringLiteral("基礎理論") << QByteArray::fromHex("8aee9162979d985f");
        QTest::newRow("emoji is one question mark") << QStringLiteral("a😀b") << QByteArray("a?b");
        QTest::newRow("supplementary kanji") << QStringLiteral("𠮷野家") << QByteArray::fromHex("3f96ec89c6");
        QTest::newRow("latin letter CP932 lacks") << QStringLiteral("café") << QByteArray("caf?");
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QLatin1Char('x') << QByteArray("?x");
    }

    void cp932Encoding()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(csv::toCp932(text), bytes);
    }

    // Column names arrive in mixed case ("DATE_TIME" and "date_time"), so the column kind must not
    // depend on case. The column's kind decides the format: dates are shown with slashes, and
    // hours lose their leading zero.
    void valueTextsAreTheWindowsTexts_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << "NUMBER" << QVariant(qlonglong(12)) << "12";
        QTest::newRow("negative integer") << "ID" << QVariant(qlonglong(-3)) << "-3";
        QTest::newRow("mis") << "MIS" << QVariant(qlonglong(0)) << "0";
        QTest::newRow("text as stored") << "KEYWORD" << QVariant(QStringLiteral(" a,b ")) << " a,b ";
        QTest::newRow("null") << "KEYWORD" << QVariant() << "";
        QTest::newRow("null date") << "study_date" << QVariant() << "";
        QTest::newRow("date") << "study_date" << QVariant(QStringLiteral("2023-10-01")) << "2023/10/01";
        // The stored "00:01:29" loses the hour's leading zero and is shown as "0:01:29". A
        // two-digit hour is kept as it is.
        QTest::newRow("time drops the hour's zero") << "ans_time" << QVariant(QStringLiteral("00:01:29")) << "0:01:29";
        QTest::newRow("two-digit hour") << "study_time" << QVariant(QStringLiteral("12:00:05")) << "12:00:05";
        QTest::newRow("date-time") << "DATE_TIME" << QVariant(QStringLiteral("2023-10-01 09:05:07"))
                                   << "2023/10/01 9:05:07";
        // A date-time at exactly midnight is shown as the date alone. One second later the time
        // comes back, again with its hour's zero dropped.
        QTest::newRow("date-time at midnight") << "date_time" << QVariant(QStringLiteral("2023-10-02 00:00:00"))
                                               << "2023/10/02";
        QTest::newRow("one second after midnight") << "date_time" << QVariant(QStringLiteral("2023-10-02 00:00:01"))
                                                   << "2023/10/02 0:00:01";
        QTest::newRow("date-time stored as a date") << "start_date_time" << QVariant(QStringLiteral("2023-10-02"))
                                                    << "2023/10/02";
        // A value that does not parse as a real date or time is shown unchanged, with its dashes,
        // instead of being reformatted.
        QTest::newRow("impossible date as stored") << "study_date" << QVariant(QStringLiteral("2023-02-30"))
                                                   << "2023-02-30";
        QTest::newRow("impossible time as stored") << "ans_time" << QVariant(QStringLiteral("24:00:00")) << "24:00:00";
        // A whole real such as 66.0 is shown without a decimal part, as "66".
        QTest::newRow("whole real") << "corate" << QVariant(66.0) << "66";
    }

    // Large exports format the stored forms directly, by the kind of each
    // column; the texts in the file must stay exactly those the window shows.
    void valueTextsAreTheWindowsTexts()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        // The same value is checked twice: once through displayText, and once through a
        // one-column, one-row file written by writeDataSet.
        QCOMPARE(db::displayText(column, value), text);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("value.csv"));
        csv::writeDataSet(path, QStringLiteral("header"), RowsSet({column}, {{value}}), {column});
        // The expected file is built from csv::line and csv::toCp932 themselves. This ties the
        // writer to those helpers rather than to fixed bytes: header, CR LF, the encoded line, CR
        // LF.
        QCOMPARE(readAll(path), QByteArray("header\r\n") + csv::toCp932(csv::line({text})) + QByteArray("\r\n"));
    }

    // Only the file name part is looked at. A dot in a folder name is no extension, so ".csv" is
    // still added. Any existing extension, csv or not, is kept.
    void csvSuffixOnlyForANameWithoutExtension_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "/tmp/out" << "/tmp/out.csv";
        QTest::newRow("csv") << "/tmp/out.csv" << "/tmp/out.csv";
        QTest::newRow("other extension kept") << "/tmp/out.txt" << "/tmp/out.txt";
        QTest::newRow("dot in the folder only") << "/tmp/a.b/out" << "/tmp/a.b/out.csv";
    }

    void csvSuffixOnlyForANameWithoutExtension()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(csv::withCsvSuffix(chosen), written);
    }

    // The column list given to the writer differs in order and case from the set's own columns.
    // The file follows the given order (point, id, keyword), so names are matched regardless of
    // case. A line break inside a value stays a bare LF within quotes, while records end with CR
    // LF. Null and empty text both give empty fields. The file starts directly with the header
    // bytes, with no byte order mark.
    void dataSetFileHasCrLfAfterEveryLineAndNoByteOrderMark()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        RowsSet rows({QStringLiteral("KEYWORD"), QStringLiteral("ID"), QStringLiteral("POINT")},
                     {{QStringLiteral("ア"), qlonglong(1), QStringLiteral("一行目\n二行目")},
                      {QVariant(), qlonglong(2), QString()}});
        // Puts the cursor on the last row before writing, so the check below can see whether the
        // writer moved it. The file still begins with the first row.
        rows.last();
        // The header is passed as one literal line and is not quoted, even though it holds a
        // blank, a comma and quotes.
        csv::writeDataSet(path, QStringLiteral("a b,\"c\""), rows,
                          {QStringLiteral("point"), QStringLiteral("id"), QStringLiteral("keyword")});
        QCOMPARE(readAll(path), QByteArray("a b,\"c\"\r\n") + // the header is written as it stands
                                    "\"" + QByteArray::fromHex("88ea8d7396da") + "\n" +
                                    QByteArray::fromHex("93f18d7396da") + "\",1," + QByteArray::fromHex("8341") +
                                    "\r\n,2,\r\n");
        QCOMPARE(rows.currentRow(), 1); // the writer reads the rows without moving
    }

    // Two ways a target cannot be written: its folder does not exist, or the path names an
    // existing folder.
    void unwritableTargetThrowsAndLeavesNoFile_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("missing folder") << "missing/out.csv";
        QTest::newRow("name of a folder") << "taken.csv";
    }

    void unwritableTargetThrowsAndLeavesNoFile()
    {
        QFETCH(QString, relative);
        QTemporaryDir dir;
        // The folder is made for both rows, so the "missing folder" row also proves that an
        // unrelated folder is left alone.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.csv")));
        RowsSet rows({QStringLiteral("ID")}, {{qlonglong(1)}});
        const QString path = dir.filePath(relative);
        try {
            csv::writeDataSet(path, QStringLiteral("ID"), rows, {QStringLiteral("ID")});
            QFAIL("an unwritable target must fail");
        } catch (const AppError &error) {
            // The error message must name the path that failed.
            QVERIFY2(error.message().contains(path), qPrintable(error.message()));
        }
        // Listing hidden entries too catches any temporary or partial file the writer might leave
        // next to the target.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("taken.csv")});
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken.csv"))).isDir());
    }

    // The Writer keeps its output away from the target until commit. Dropping it uncommitted
    // discards everything written, and the old file stays byte for byte.
    void unfinishedFileNeverReplacesTheOldOne()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        writeFile(path, "old\r\n");
        {
            csv::Writer writer(path);
            writer.writeLiteralLine(QStringLiteral("new"));
            writer.writeRecord({QStringLiteral("1")});
            // dropped without commit, as when a write fails halfway
        }
        QCOMPARE(readAll(path), QByteArray("old\r\n"));
        // Hidden files are listed as well, so a leftover temporary file with a dot name would show
        // up here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.csv")});

        csv::Writer writer(path);
        writer.writeLiteralLine(QStringLiteral("new"));
        // Only commit puts the new content in place of the old file.
        writer.commit();
        QCOMPARE(readAll(path), QByteArray("new\r\n"));
    }

    // A closed set throws an AppError instead of producing a file with just a header, and the
    // target file is never created.
    void closedDataSetIsAnErrorNotAnEmptyFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        RowsSet closed;
        QVERIFY_THROWS_EXCEPTION(AppError, csv::writeDataSet(path, QStringLiteral("ID"), closed, {}));
        QVERIFY(!QFile::exists(path));
    }
};

// Generates main() for this test object, so the file builds as its own test program.
QTEST_MAIN(TestCsv)
#include "test_csv.moc"
