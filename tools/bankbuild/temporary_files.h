// The builder's temporary databases: their names, their removal when a build
// is interrupted by a signal, and the removal of those that a killed build
// left behind.
//
// A database is written under a hidden name beside the output and renamed to
// the output when complete: ".<output name>.<process id>-<serial>.bankbuild-tmp",
// with SQLite's journal beside it under that name plus "-journal".
#pragma once

#include <QString>
#include <QStringList>

namespace bankbuild {

// A new temporary name for a database that will become `outputPath`.
QString temporaryDatabasePath(const QString &outputPath);

// Removes from `folder` the temporary databases, and their journals, that
// builds which are no longer running left behind: only files with the name
// above whose process has ended, and of the databases only those that are
// empty or SQLite files. Returns the names removed.
QStringList removeLeftoverTemporaries(const QString &folder);

// From now on SIGINT, SIGTERM and SIGHUP first remove the temporary database
// being written, if any, and its journal; then the process ends by the signal
// as it would have without this. For the command, not for the library's users.
void removeTemporaryOnInterrupt();

// The temporary database that an interrupt removes; an empty path when none.
void setTemporaryToRemoveOnInterrupt(const QString &path);

} // namespace bankbuild
