// Reads one question file of a bank's source into raw records. The parser only
// checks the layout (headers, field lines, text blocks, UTF-8); what the values
// mean is checked by the validator.
#pragma once

#include "bankbuild/problem.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVector>

namespace bankbuild {

struct SourceField
{
    QString value; // single-line value trimmed; block text with the indent removed
    int line = 0;  // line of the field name
};

struct SourceRecord
{
    QString file;   // path relative to the bank folder
    int line = 0;   // line of the "=== <ID>" header
    QString idText; // text after "===", trimmed
    QMap<QString, SourceField> fields;
};

struct ParsedFile
{
    QVector<SourceRecord> records;
    Problems problems;
};

// Field names, as written in the source.
const QStringList &singleLineFieldNames();
const QStringList &blockFieldNames();
const QStringList &requiredFieldNames();

// Parses the bytes of one question file; `file` is the name used in problems.
ParsedFile parseQuestionFile(const QString &file, const QByteArray &content);

} // namespace bankbuild
