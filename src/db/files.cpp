/*
 * Performs whole-file operations with POSIX calls, ending each with an fsync of the written data
 * or of the folder whose entries changed, and turns each failure into an AppError carrying the
 * system's reason text. Descriptor closes its descriptor on every way out, including a throw, and
 * writeAll retries short and interrupted writes. copyDurably chains these pieces: it reads the
 * source into a temporary file beside the target, syncs and closes it, renames it over the target,
 * then syncs the folder. sameContents and sizeOf only read.
 */
#include "db/files.h"

#include "db/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace db::files {

namespace {

// strerror gives the message in the locale's 8-bit encoding, so it is decoded that way.
QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

AppError cannotWrite(const QString &path, int error)
{
    return AppError(QStringLiteral("ファイル %1 に書き込めません（%2）").arg(path, systemReason(error)));
}

// Writes every byte of a buffer; false with errno set when the system refuses.
bool writeAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        // A write may take fewer bytes than asked. For a 1 MiB buffer of which 600 KiB are
        // written, the loop goes on with the remaining 448 KiB.
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            // A write cut short by a signal wrote nothing and is simply tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    // Closes now and reports a failed close (a delayed write error).
    bool close()
    {
        // The member is set to -1 before closing, so the destructor never closes the number a
        // second time, whether or not this close succeeded.
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

} // namespace

void syncFile(const QString &path)
{
    Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    // errno comes from whichever of open or fsync failed.
    if (file.get() < 0 || ::fsync(file.get()) != 0)
        throw cannotWrite(path, errno);
}

void syncFolder(const QString &folder)
{
    // A folder that cannot be synced (some file systems refuse) has still
    // had its entries changed; there is nothing more to do about it.
    Descriptor directory(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0)
        ::fsync(directory.get());
}

void makeFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return;
    // A name that exists but is no folder cannot become one.
    if (QFileInfo::exists(folder))
        throw AppError(QStringLiteral("フォルダー %1 を作成できません（同じ名前のファイルがあります）").arg(folder));
    if (!QDir().mkpath(folder)) {
        // errno is saved before the message is built.
        const int error = errno;
        throw AppError(QStringLiteral("フォルダー %1 を作成できません（%2）").arg(folder, systemReason(error)));
    }
    // The folder above holds the new entry, so it is synced to make the creation durable.
    syncFolder(QFileInfo(folder).absolutePath());
}

void renameDurably(const QString &from, const QString &to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw cannotWrite(to, errno);
    syncFolder(QFileInfo(to).absolutePath());
}

void removeDurably(const QString &path)
{
    // A file that is already gone counts as removed, and the folder is synced in either case.
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        throw AppError(QStringLiteral("ファイル %1 を削除できません（%2）").arg(path, systemReason(errno)));
    syncFolder(QFileInfo(path).absolutePath());
}

void copyDurably(const QString &source, const QString &target)
{
    Descriptor in(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) {
        throw AppError(QStringLiteral("ファイル %1 を読めません（%2）").arg(source, systemReason(errno)));
    }
    // The temporary sits in the target's folder, so the final rename stays within one file system.
    const QString temporary = target + QStringLiteral(".copying");
    const QByteArray temporaryName = QFile::encodeName(temporary);
    Descriptor out(::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (out.get() < 0)
        throw cannotWrite(target, errno);
    // Removes the half-written temporary before building the error. The error code is passed in,
    // so the unlink cannot change it. The reading flag chooses which file the message names.
    const auto fail = [&](int error, bool reading) {
        ::unlink(temporaryName.constData());
        if (reading)
            return AppError(QStringLiteral("ファイル %1 を読めません（%2）").arg(source, systemReason(error)));
        return cannotWrite(target, error);
    };
    // Read fills the buffer before any byte is used, so it need not be zeroed.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw fail(errno, true);
        // A read of 0 bytes is the end of the source.
        if (got == 0)
            break;
        if (!writeAll(out.get(), buffer.constData(), got))
            throw fail(errno, false);
    }
    // The data is synced before the rename, so the target's name never points at unwritten bytes.
    // close() also reports delayed write errors, and after it the destructor has nothing left to
    // close.
    if (::fsync(out.get()) != 0 || !out.close())
        throw fail(errno, false);
    if (::rename(temporaryName.constData(), QFile::encodeName(target).constData()) != 0)
        throw fail(errno, false);
    syncFolder(QFileInfo(target).absolutePath());
}

// A file that cannot be opened, or a size mismatch, gives false without reading. Both files are
// then read in matching 1 MiB chunks, so equal sizes keep the chunks aligned.
bool sameContents(const QString &first, const QString &second)
{
    QFile a(first);
    QFile b(second);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    while (!a.atEnd()) {
        if (a.read(1 << 20) != b.read(1 << 20))
            return false;
    }
    return true;
}

qint64 sizeOf(const QString &path) { return QFileInfo(path).size(); }

} // namespace db::files
