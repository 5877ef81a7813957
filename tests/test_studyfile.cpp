// Which study database a run opens: beside the program, or in the user's data
// folder of an installed program, made from the sample bank on first start.
#include "app/studyfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestStudyFile : public QObject
{
    Q_OBJECT

private:
    enum Sample { NoSample, SampleFile, SampleIsFolder };

    // "@" in a path stands for the test's temporary root folder.
    static QString at(const QTemporaryDir &root, const QString &path)
    {
        // at() works on a copy because QString::replace changes the string in place and path is a
        // const reference. For example, with root /tmp/r, "@/usr/bin" becomes "/tmp/r/usr/bin".
        // Strings without '@', such as "" or "xdg", come back unchanged, so a relative
        // XDG_DATA_HOME stays relative.
        QString expanded = path;
        return expanded.replace(QLatin1Char('@'), root.path());
    }

    static void write(const QString &path, const QByteArray &content)
    {
        // The parent chain is made first so that a case can write a file several folders deep, as
        // the sample bank under @/usr/share/brenquil needs.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The whole byte count must match, so a short write fails the case instead of leaving a
        // partial file.
        QCOMPARE(file.write(content), content.size());
    }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        // A file that cannot be opened reads as an empty array, which the checks treat the same as
        // no file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void dataFolderFollowsTheXdgRule_data()
    {
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("folder");
        // An empty XDG_DATA_HOME falls back to home plus .local/share, then the program's folder
        // name.
        QTest::newRow("unset") << "" << "/home/u" << "/home/u/.local/share/brenquil";
        // The trailing slash is dropped: "/data/x/" gives "/data/x/brenquil", not a doubled slash.
        QTest::newRow("absolute") << "/data/x/" << "/home/u" << "/data/x/brenquil";
        // A relative XDG_DATA_HOME counts as unset.
        QTest::newRow("relative is ignored") << "data/x" << "/home/u" << "/home/u/.local/share/brenquil";
        // With no absolute home and no usable XDG_DATA_HOME there is no data folder, shown as an
        // empty string.
        QTest::newRow("no usable home") << "" << "" << "";
        QTest::newRow("relative home") << "" << "u" << "";
    }

    void dataFolderFollowsTheXdgRule()
    {
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, home);
        QFETCH(QString, folder);
        QCOMPARE(studyfile::dataFolder(xdgDataHome, home), folder);
    }

    void choosesTheStudyFile_data()
    {
        QTest::addColumn<bool>("besideProgram");   // brenquil.db in the program's folder
        QTest::addColumn<bool>("writable");        // the program's folder is writable
        QTest::addColumn<int>("sample");           // the installed sample bank
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QByteArray>("dataBefore"); // the data folder's file before; empty: none
        QTest::addColumn<QString>("folder");        // chosen folder; empty: an error
        QTest::addColumn<QString>("error");         // a text the error names
        QTest::addColumn<QByteArray>("dataAfter");  // the data folder's file after; empty: none

        // These paths still contain '@'. They are expanded per case by at(), and sample is the
        // same path that sampleBank gets, so the error column can name it.
        const QString bin = QStringLiteral("@/usr/bin");
        const QString homeData = QStringLiteral("@/home/.local/share/brenquil");
        const QString sample = QStringLiteral("@/usr/share/brenquil/brenquil.db");
        // A brenquil.db beside the program wins, even in a read-only folder as the next row shows,
        // and nothing is copied anywhere.
        QTest::newRow("portable copy") << true << true << int(SampleFile) << "" << QByteArray() << bin << ""
                                       << QByteArray();
        QTest::newRow("portable in a read-only folder") << true << false << int(NoSample) << "" << QByteArray()
                                                        << bin << "" << QByteArray();
        // A writable program folder with no database and no sample bank is still chosen, and no
        // data folder is made.
        QTest::newRow("build without a file") << false << true << int(NoSample) << "" << QByteArray() << bin
                                              << "" << QByteArray();
        // With a sample bank present, the data folder is chosen even though the program folder is
        // writable, and the sample's bytes are copied in.
        QTest::newRow("installed, first start") << false << true << int(SampleFile) << "" << QByteArray()
                                                << homeData << "" << QByteArray("SAMPLE");
        QTest::newRow("read-only folder, first start") << false << false << int(SampleFile) << "" << QByteArray()
                                                       << homeData << "" << QByteArray("SAMPLE");
        // An existing data file is kept as it is: "MINE" is not replaced by the sample.
        QTest::newRow("installed, later start") << false << false << int(SampleFile) << "" << QByteArray("MINE")
                                                << homeData << "" << QByteArray("MINE");
        QTest::newRow("later start, sample gone") << false << false << int(NoSample) << "" << QByteArray("MINE")
                                                  << homeData << "" << QByteArray("MINE");
        QTest::newRow("XDG_DATA_HOME absolute") << false << false << int(SampleFile) << "@/xdg" << QByteArray()
                                                << "@/xdg/brenquil" << "" << QByteArray("SAMPLE");
        QTest::newRow("XDG_DATA_HOME relative") << false << false << int(SampleFile) << "xdg" << QByteArray()
                                                << homeData << "" << QByteArray("SAMPLE");
        // Nothing to open and nothing to copy: no folder is chosen, and the error names the sample
        // bank's path.
        QTest::newRow("no sample bank") << false << false << int(NoSample) << "" << QByteArray() << ""
                                        << sample << QByteArray();
        QTest::newRow("sample bank unreadable") << false << false << int(SampleIsFolder) << "" << QByteArray()
                                                << "" << sample << QByteArray();
        // "@/file" is a regular file made at run time, so the folder "@/file/below/brenquil"
        // cannot be created, and the error names that folder.
        QTest::newRow("data folder cannot be made") << false << false << int(SampleFile) << "@/file/below"
                                                    << QByteArray() << "" << "@/file/below/brenquil"
                                                    << QByteArray();
    }

    void choosesTheStudyFile()
    {
        QFETCH(bool, besideProgram);
        QFETCH(bool, writable);
        QFETCH(int, sample);
        QFETCH(QString, xdgDataHome);
        QFETCH(QByteArray, dataBefore);
        QFETCH(QString, folder);
        QFETCH(QString, error);
        QFETCH(QByteArray, dataAfter);

        // Each data row gets its own fresh root, so no files carry over between cases.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        studyfile::Situation situation;
        situation.programFolder = at(root, QStringLiteral("@/usr/bin"));
        situation.programFolderWritable = writable;
        situation.sampleBank = at(root, QStringLiteral("@/usr/share/brenquil/brenquil.db"));
        // An empty or relative XDG_DATA_HOME passes through at() unchanged. This is what the
        // relative row relies on.
        situation.xdgDataHome = at(root, xdgDataHome);
        // Home is always "@/home", so by the XDG rule the default data folder is the homeData path
        // of the table.
        situation.home = at(root, QStringLiteral("@/home"));
        QVERIFY(QDir().mkpath(situation.programFolder));
        // A placeholder program file gives the snapshot taken before the call some content to
        // compare against.
        write(situation.programFolder + QStringLiteral("/brenquil-program"), "ELF");
        if (besideProgram)
            write(situation.programFolder + QStringLiteral("/brenquil.db"), "PORTABLE");
        if (sample == SampleFile)
            write(situation.sampleBank, "SAMPLE");
        // Making the sample path as a folder leaves a bank that exists but cannot be read as a
        // file.
        if (sample == SampleIsFolder)
            QVERIFY(QDir().mkpath(situation.sampleBank));
        // A regular file where a folder would have to be made: fails for root too.
        write(at(root, QStringLiteral("@/file")), "not a folder");
        // The same rule the first test checks gives the folder to inspect afterwards. For the
        // "@/file/below" row it names a folder that can never exist, so its listing stays empty.
        const QString dataFolder = studyfile::dataFolder(situation.xdgDataHome, situation.home);
        if (!dataBefore.isEmpty())
            write(dataFolder + QStringLiteral("/brenquil.db"), dataBefore);
        // This snapshot is taken before the call and includes hidden entries, so a hidden
        // temporary copy would also show up.
        const QStringList programFiles = QDir(situation.programFolder).entryList(QDir::AllEntries | QDir::Hidden);

        const studyfile::Choice choice = studyfile::choose(situation);

        QCOMPARE(choice.folder, at(root, folder));
        // An empty error column demands no error at all. Otherwise the expanded text must appear
        // in the message, which is printed if the check fails.
        if (error.isEmpty())
            QCOMPARE(choice.error, QString());
        else
            QVERIFY2(choice.error.contains(at(root, error)), qPrintable(choice.error));
        // Nothing is ever written into the program's folder.
        QCOMPARE(QDir(situation.programFolder).entryList(QDir::AllEntries | QDir::Hidden), programFiles);
        // The data folder holds the whole study file or nothing: no half copy
        // under either name, and a relative XDG_DATA_HOME made no folder anywhere.
        const QStringList left = QDir(dataFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // Listing a folder that does not exist gives an empty list, so rows that expect no file
        // pass whether or not the folder was made.
        QCOMPARE(left, dataAfter.isEmpty() ? QStringList() : QStringList{QStringLiteral("brenquil.db")});
        if (!dataAfter.isEmpty())
            QCOMPARE(read(dataFolder + QStringLiteral("/brenquil.db")), dataAfter);
        // A relative "xdg" would resolve against the current working directory, and this checks
        // that nothing was made there.
        QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("xdg"))));
    }
};

QTEST_MAIN(TestStudyFile)
#include "test_studyfile.moc"
