/*
 * Name helpers for reports: the field a major category falls in, hints for a misspelt name or one
 * with the wrong character width, and an aligned category listing. nameHint normalises with NFKC
 * and then falls back to nearestNames, which ranks names by editDistance. Alignment depends on
 * displayColumns counting wide characters as two columns.
 */
#include "bankbuild/names.h"

#include "db/schema.h"

#include <QVector>

#include <algorithm>

namespace bankbuild {

const QStringList &fieldNames()
{
    static const QStringList names = {QStringLiteral("テクノロジ系"), QStringLiteral("マネジメント系"),
                                      QStringLiteral("ストラテジ系")};
    return names;
}

// Indexes 0–2 map to field 0, 3–5 to field 1 and 6–8 to field 2; for example, index 4 gives
// fieldNames().at(1).
QString fieldOfMajor(const QString &majorCategory)
{
    // The nine major categories come three to a field, in the same order.
    const qsizetype index = db::majorCategories().indexOf(majorCategory);
    return index < 0 ? QString() : fieldNames().at(index / 3);
}

// Keeps only two rows of the table and swaps them after each character of a, comparing UTF-16
// units. For example, "kitten" to "sitting" gives 3.
int editDistance(const QString &a, const QString &b)
{
    QVector<int> previous(b.size() + 1);
    QVector<int> current(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int substitution = previous[j - 1] + (a.at(i - 1) == b.at(j - 1) ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

QStringList nearestNames(const QString &text, const QStringList &names)
{
    constexpr int kMostShown = 3;
    // A 7-character text allows a distance of 2, and texts of up to 5 characters allow 1.
    const int limit = std::max<int>(1, int(text.size()) / 3);
    int best = -1;
    QStringList nearest;
    for (const QString &name : names) {
        const int distance = editDistance(text, name);
        // Containment counts only when both are at least 2 characters, so a single character does
        // not match every name that includes it.
        const bool contained = std::min(text.size(), name.size()) >= 2
                               && (name.contains(text) || text.contains(name));
        if (distance > limit && !contained)
            continue;
        // A smaller distance starts the list afresh, so only the first three names at the best
        // distance remain.
        if (best < 0 || distance < best) {
            best = distance;
            nearest.clear();
        }
        if (distance == best && nearest.size() < kMostShown)
            nearest << name;
    }
    return nearest;
}

QString nameHint(const QString &text, const QStringList &names)
{
    // NFKC makes full-width digits and Latin letters half-width and half-width katakana
    // full-width, so an exact match afterwards means only the width was wrong.
    const QString normalized = text.normalized(QString::NormalizationForm_KC);
    if (normalized != text && names.contains(normalized)) {
        return QStringLiteral("全角と半角の違いです（数字と英字は半角、カタカナは全角）。「%1」と書いてください")
            .arg(normalized);
    }
    const QStringList nearest = nearestNames(normalized, names);
    if (nearest.isEmpty())
        return QString();
    return QStringLiteral("近い名前: 「%1」").arg(nearest.join(QStringLiteral("」「")));
}

int displayColumns(const QString &text)
{
    int columns = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // A surrogate pair counts once, as wide, through its high half.
        if (c.isLowSurrogate())
            continue;
        const bool halfWidthKatakana = u >= 0xFF61 && u <= 0xFF9F;
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF && u != 0x303F)
                          || (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF)
                          || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60)
                          || (u >= 0xFFE0 && u <= 0xFFE6) || c.isHighSurrogate();
        columns += wide && !halfWidthKatakana ? 2 : 1;
    }
    return columns;
}

QString padded(const QString &text, int columns)
{
    // Text already wider than columns gets no padding and is not cut.
    return text + QString(std::max(0, columns - displayColumns(text)), QLatin1Char(' '));
}

QString categoryListing()
{
    // The header widths match the rows: a 4-column number, a space and a middle category padded to
    // 29 make 34.
    QString text = padded(QStringLiteral("番号 中分類（category）"), 34)
                   + padded(QStringLiteral("大分類（category_main）"), 26) + QStringLiteral("分野\n");
    const QStringList &middle = db::middleCategories();
    for (qsizetype i = 0; i < middle.size(); ++i) {
        const QString major = db::majorCategoryOf(middle.at(i));
        text += QStringLiteral("%1 %2%3%4\n")
                    .arg(i + 1, 4)
                    .arg(padded(middle.at(i), 29), padded(major, 26), fieldOfMajor(major));
    }
    return text;
}

} // namespace bankbuild
