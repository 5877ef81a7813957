// The names a record must spell exactly (exams, middle categories, field
// names), the valid names offered for a misspelt one, and the listing of the
// categories that `bankbuild --categories` prints.
#pragma once

#include <QString>
#include <QStringList>

namespace bankbuild {

// The three fields of the exam, in category-number order: テクノロジ系,
// マネジメント系, ストラテジ系.
const QStringList &fieldNames();

// The field a major category belongs to (empty for an unknown name).
QString fieldOfMajor(const QString &majorCategory);

// Number of single-character insertions, deletions and substitutions that turn
// one text into the other.
int editDistance(const QString &a, const QString &b);

// The names of `names` nearest to `text`: those at the smallest edit distance,
// if it is at most a third of the text's length (at least 1), or that contain
// the text or are contained in it; at most three, in the order of `names`.
QStringList nearestNames(const QString &text, const QStringList &names);

// What to say about `text`, which is not one of `names`: that only the width
// of its characters is wrong (full-width digits, half-width katakana), or
// which names are near; empty when none is.
QString nameHint(const QString &text, const QStringList &names);

// Text width in columns of a fixed-width terminal font: two for Japanese and
// other wide characters, one for the rest.
int displayColumns(const QString &text);

// `text` followed by spaces up to `columns` display columns.
QString padded(const QString &text, int columns);

// The 23 middle categories with their numbers, major categories and fields.
QString categoryListing();

} // namespace bankbuild
