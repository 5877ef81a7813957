// Statement texts are kept as constants beside the code that runs them, in
// the source's encoding (UTF-8) like every other text of the program; this
// is the one conversion they are read with, so that a Japanese name or text
// in a statement reads the same wherever it is run.
#pragma once

#include <QByteArray>
#include <QString>

namespace db {

inline QString sqlText(const char *statement) { return QString::fromUtf8(statement); }
inline QString sqlText(const QByteArray &statement) { return QString::fromUtf8(statement); }

} // namespace db
