// The warnings for text lines that the answer page would break badly: a line
// wider than its box that continues on the next source line, a line broken in
// the middle of a sentence, choices that wrapped take more lines than their box
// shows; and no warning for a whole paragraph, a list, a table or a gap.
#include "bankbuild/text_width.h"

#include <QtTest>

using namespace bankbuild;

class TestBankBuildWidths : public QObject
{
    Q_OBJECT

private slots:
    void warnsAboutBrokenLines_data();
    void warnsAboutBrokenLines();
};

namespace {

// Full-width characters are 20 px wide in the window's font: 29 of them fit
// the question's box (599 px), 30 do not; 24 fit the choices' box (491 px).
QString kana(int count) { return QString(count, QChar(0x3042)); } // あ

} // namespace

void TestBankBuildWidths::warnsAboutBrokenLines_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // "<line> wide", "<line> short" or "<line> overflow"

    const int question = int(TextBox::Question);
    const QString wide = kana(30);
    const auto row = [](const char *name, int box, const QString &text, const QStringList &expected) {
        QTest::newRow(name) << box << text << expected;
    };

    // A line the window wraps on its own is fine when it is a whole paragraph.
    row("paragraph ending with a full stop", question, wide + QStringLiteral("。\n次の文。"), {});
    row("paragraph at the end of the block", question, wide, {});
    row("paragraph before an empty line", question, wide + QStringLiteral("\n\n次の段落。"), {});
    row("sentence closed inside brackets", question, wide + QStringLiteral("。）\n次の文。"), {});
    row("paragraph introducing a list", question, wide + QStringLiteral("：\n表の内容"), {});
    for (const char *item : {"・項目", "(1) 項目", "（ア）項目", "1. 項目", "ア　項目", "  字下げした行", "①項目", "〔条件〕"})
        row(item, question, wide + QStringLiteral("\n") + QString::fromUtf8(item), {});

    // A paragraph wrapped by hand: the long line continues on the next one.
    row("long line continued", question, wide + QStringLiteral("\n続きの文。"), {QStringLiteral("1 wide")});
    row("long line continued by a bracket", question, wide + QStringLiteral("\n（注記）が続く。"),
        {QStringLiteral("1 wide")});
    row("long line continued in the explanation", int(TextBox::Explanation),
        QStringLiteral("前の文。\n") + wide + QStringLiteral("、\n続き。"), {QStringLiteral("2 wide")});
    row("long line just fitting", question, kana(29) + QStringLiteral("\n続きの文。"), {});
    row("spaces at the end take no room", question, kana(29) + QStringLiteral("   \n続きの文。"), {});

    // A short line broken in the middle of a sentence.
    row("broken after a comma", question, QStringLiteral("次の説明のうち、\n適切なものはどれか。"),
        {QStringLiteral("1 short")});
    row("broken after a particle", int(TextBox::Point), QStringLiteral("データを\n送る。\n次に\n受け取る。"),
        {QStringLiteral("1 short"), QStringLiteral("3 short")});
    row("rows of a table", question, QStringLiteral("商品A　120円\n商品B　80円\n合計　200円"), {});
    row("short line ending a word", question, QStringLiteral("関数 f(n) の定義\nn＝0 のとき 1"), {});

    // A choice is a paragraph and may wrap, as long as the four choices fit the
    // nine lines of their box.
    row("choices that fit", int(TextBox::Choices),
        QStringLiteral("ア　") + kana(22) + QStringLiteral("\nイ　短い\nウ　短い\nエ　短い"), {});
    row("a choice that wraps", int(TextBox::Choices),
        QStringLiteral("ア　短い\nイ　") + kana(23) + QStringLiteral("。\nウ　短い\nエ　短い"), {});
    row("four choices of two lines", int(TextBox::Choices),
        QStringLiteral("ア　%1\nイ　%1\nウ　%1\nエ　%1").arg(kana(40)), {});
    row("choices of ten lines", int(TextBox::Choices),
        QStringLiteral("ア　%1\nイ　%2\nウ　%2\nエ　%2").arg(kana(80), kana(40)), {QStringLiteral("1 overflow")});
}

void TestBankBuildWidths::warnsAboutBrokenLines()
{
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);

    LineMeter meter;
    Problems warnings;
    checkTextBlock(QStringLiteral("questions/q.txt"), 1, QStringLiteral("question"), text, TextBox(box), meter,
                   warnings);
    QStringList found;
    for (const Problem &warning : warnings) {
        QVERIFY(warning.warning);
        const bool wide = warning.message.contains(QStringLiteral("枠より広く"));
        const bool brokenShort = warning.message.contains(QStringLiteral("文の途中"));
        const bool overflow = warning.message.contains(QStringLiteral("に収まりません"));
        QVERIFY2(int(wide) + int(brokenShort) + int(overflow) == 1, qPrintable(warning.text()));
        found << QStringLiteral("%1 %2").arg(warning.line).arg(wide          ? QStringLiteral("wide")
                                                               : brokenShort ? QStringLiteral("short")
                                                                             : QStringLiteral("overflow"));
    }
    QCOMPARE(found, expected);
}

QTEST_MAIN(TestBankBuildWidths)
#include "test_bankbuild_widths.moc"
