/*
 * Decides which folder holds the study database and, on an installed program's first start,
 * creates the file from the sample bank. situationOfThisRun reads the executable's folder, whether
 * that folder is writable, where the sample bank should be and the environment. choose turns that
 * situation into a folder or an error text without showing anything, and folderOfThisRun joins the
 * two and shows the error box. copySample writes through a temporary file and a rename, so the
 * target name only ever appears on a complete copy.
 */
#include "app/studyfile.h"

#include "app/services.h"
#include "db/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <unistd.h>

// Where an install puts the sample bank, relative to the program's folder
// (bin/ and share/ under one prefix); the build sets it from its install
// folders.
#ifndef BRENQUIL_SAMPLE_BANK_FROM_PROGRAM
#define BRENQUIL_SAMPLE_BANK_FROM_PROGRAM "../share/brenquil/brenquil.db"
#endif

namespace studyfile {

namespace {

const QString kFileName = QString::fromLatin1(db::kDatabaseFileName);

// Copies the sample bank to target through a temporary file in the same
// folder: the copy is written and synced whole before it gets its name.
// Another start that got there first wins; its file is kept.
QString copySample(const QString &sampleBank, const QString &target)
{
    // Every failure text starts with this sentence naming the target, followed by the cause.
    const QString cannotCreate = QStringLiteral("データベース %1 を作れません。").arg(target);
    QFile source(sampleBank);
    if (!source.open(QIODevice::ReadOnly))
        return cannotCreate + QStringLiteral("見本の問題集 %1 を読めません（%2）").arg(sampleBank, source.errorString());
    const QString folder = QFileInfo(target).absolutePath();
    QTemporaryFile copy(QDir(folder).filePath(QStringLiteral(".%1.XXXXXX").arg(kFileName)));
    if (!copy.open())
        return cannotCreate + QStringLiteral("フォルダー %1 に書き込めません（%2）").arg(folder, copy.errorString());
    QByteArray chunk;
    // Reads in 1 MiB chunks; an empty chunk means either the end of the file or a read error, and
    // the check after the loop tells the two apart.
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        if (copy.write(chunk) != chunk.size())
            return cannotCreate + QStringLiteral("フォルダー %1 に書き込めません（%2）").arg(folder, copy.errorString());
    }
    if (source.error() != QFileDevice::NoError)
        return cannotCreate + QStringLiteral("見本の問題集 %1 を読めません（%2）").arg(sampleBank, source.errorString());
    // fsync puts the data on disk before the rename gives it its name; flush alone only empties
    // Qt's buffer into the file.
    if (!copy.flush() || ::fsync(copy.handle()) != 0)
        return cannotCreate + QStringLiteral("フォルダー %1 に書き込めません（%2）").arg(folder, copy.errorString());
    // rename() never replaces an existing file.
    if (copy.rename(target)) {
        // Without this, the QTemporaryFile destructor would delete the file that now has the
        // target's name.
        copy.setAutoRemove(false);
        return {};
    }
    // The rename failed but the target exists, so another start created it meanwhile and its file
    // is used; the temporary copy is removed when copy goes out of scope.
    if (QFileInfo::exists(target))
        return {};
    return cannotCreate + QStringLiteral("フォルダー %1 に書き込めません（%2）").arg(folder, copy.errorString());
}

} // namespace

QString dataFolder(const QString &xdgDataHome, const QString &home)
{
    // Example: an XDG_DATA_HOME of "/data/x/" gives "/data/x/brenquil" after cleanPath, while a
    // relative "share" falls through to HOME.
    if (QDir::isAbsolutePath(xdgDataHome))
        return QDir::cleanPath(xdgDataHome + QStringLiteral("/brenquil"));
    if (QDir::isAbsolutePath(home))
        return QDir::cleanPath(home + QStringLiteral("/.local/share/brenquil"));
    return {};
}

Choice choose(const Situation &situation)
{
    const QString programFolder = QDir(situation.programFolder).absolutePath();
    // A writable program folder without the sample bank counts as a build or a portable copy, not
    // an install.
    const bool installed = !situation.programFolderWritable || QFileInfo::exists(situation.sampleBank);
    // A database beside the program is used whether or not the program is installed; a program
    // that is not installed also uses its own folder when no file is there yet.
    if (QFileInfo::exists(QDir(programFolder).filePath(kFileName)) || !installed)
        return {programFolder, {}};

    const QString folder = dataFolder(situation.xdgDataHome, situation.home);
    if (folder.isEmpty()) {
        return {{}, QStringLiteral("データベースの置き場所が決まりません。環境変数 HOME か XDG_DATA_HOME に"
                                   "絶対パスのフォルダーを指定してください")};
    }
    const QString target = QDir(folder).filePath(kFileName);
    // An existing file in the data folder is used as it is; the sample bank is copied only when
    // there is none.
    if (QFileInfo::exists(target))
        return {folder, {}};
    if (!QFileInfo::exists(situation.sampleBank)) {
        return {{}, QStringLiteral("データベース %1 を作れません。見本の問題集 %2 がありません")
                        .arg(target, QDir::cleanPath(situation.sampleBank))};
    }
    if (!QDir().mkpath(folder)) {
        return {{}, QStringLiteral("データベース %1 を作れません。フォルダー %2 を作れません")
                        .arg(target, folder)};
    }
    const QString error = copySample(situation.sampleBank, target);
    if (!error.isEmpty())
        return {{}, error};
    return {folder, {}};
}

Situation situationOfThisRun()
{
    Situation situation;
    situation.programFolder = QCoreApplication::applicationDirPath();
    // access() tests whether this process may write into the folder itself.
    situation.programFolderWritable = ::access(QFile::encodeName(situation.programFolder).constData(), W_OK) == 0;
    situation.sampleBank = QDir::cleanPath(situation.programFolder + QLatin1Char('/') +
                                           QString::fromUtf8(BRENQUIL_SAMPLE_BANK_FROM_PROGRAM));
    situation.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    situation.home = qEnvironmentVariable("HOME");
    return situation;
}

QString folderOfThisRun()
{
    const Choice choice = choose(situationOfThisRun());
    if (!choice.error.isEmpty())
        Dialogs().showError(nullptr, choice.error);
    return choice.folder;
}

} // namespace studyfile
