// Whole-file operations on the study file and the copies kept beside it, each
// finished on the disk before it returns: a copy is written under a temporary
// name, synced, renamed into place, and its folder synced, so a crash or a
// power loss leaves either the old file or the whole new one.
#pragma once

#include <QString>

namespace db::files {

// Copies source to target (replacing target). Throws AppError naming the file
// that could not be read or written; a temporary file is never left behind.
void copyDurably(const QString &source, const QString &target);
// Renames from onto to and syncs the folder. Throws AppError.
void renameDurably(const QString &from, const QString &to);
// Removes a file and syncs its folder; a missing file is no error. Throws
// AppError.
void removeDurably(const QString &path);
// Writes a file's data to the disk. Throws AppError.
void syncFile(const QString &path);
// Makes a folder's entries (created, renamed and removed names) durable.
void syncFolder(const QString &folder);
// Creates a folder and the folders above it where missing. Throws AppError.
void makeFolder(const QString &folder);
// True when both files exist and hold the same bytes.
bool sameContents(const QString &first, const QString &second);
// The size of a file, 0 when it is missing.
qint64 sizeOf(const QString &path);

} // namespace db::files
