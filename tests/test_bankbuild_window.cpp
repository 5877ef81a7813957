// A bank built from source opens in the window, read by the program's own
// code: counts, texts, figures, judging and the version.
#include "support/testsupport.h"

#include "bankbuild/bank_builder.h"
#include "bankbuild/text_width.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QtTest>

namespace {

// The number of lines the box shows `text` in, as laid out at its width.
int linesShown(QPlainTextEdit *box, const QString &text)
{
    box->setPlainText(text);
    auto *layout = qobject_cast<QPlainTextDocumentLayout *>(box->document()->documentLayout());
    const QTextBlock block = box->document()->firstBlock();
    layout->ensureBlockLayout(block);
    return block.layout()->lineCount();
}

} // namespace

class TestBankBuildWindow : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;

private slots:
    void initTestCase()
    {
        const auto result = bankbuild::buildBank(QStringLiteral(BRENQUIL_TEST_DATA "/bank_small"),
                                                 m_folder.filePath(QStringLiteral("brenquil.db")));
        QCOMPARE(int(result.status), int(bankbuild::BuildStatus::Ok));
    }

    void builtBankOpensAndAnswers()
    {
        ts::FakeClock clock;
        ts::FakeDialogs dialogs;
        TForm1 window(m_folder.path(), Services{&clock, &dialogs, nullptr});
        window.completeStartUp();
        QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join('\n')));
        QCOMPARE(window.edtAllRC->text(), QStringLiteral("6"));
        QCOMPARE(window.dbeSoftver->text(), QStringLiteral("テスト問題集 1.0"));

        // Stored order is ID order; question 3 carries the figure.
        window.qryQuestSelect->moveTo(2);
        QCOMPARE(window.dbeID->text(), QStringLiteral("3"));
        QCOMPARE(window.dbmQuest_state->toPlainText(),
                 QStringLiteral("図のネットワーク構成の名称はどれか。\n\n（中央の装置はハブである）"));
        QCOMPARE(window.dbmAnswer->toPlainText().split(QLatin1Char('\n')).size(), 4);
        QVERIFY(window.dbiQuest_fig->hasPicture());
        QCOMPARE(window.dbeCategory_number->text(), QStringLiteral("10"));

        window.PageControl1->setCurrentIndex(1);
        window.cbxAns->setCurrentText(QStringLiteral("イ"));
        window.Button1Click();
        QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join('\n')));
        QCOMPARE(window.edtHantei->text(), QStringLiteral("○"));
        QCOMPARE(window.edtAnsRC->text(), QStringLiteral("1"));
    }

    // The builder measures a source's lines against the text boxes of the
    // answer page: the widths it uses are those of the shown window, and a line
    // it lets fit is one line in the box while one more character wraps it.
    void builderMeasuresLikeTheAnswerPage()
    {
        ts::FakeClock clock;
        ts::FakeDialogs dialogs;
        TForm1 window(m_folder.path(), Services{&clock, &dialogs, nullptr});
        window.show();
        window.completeStartUp();
        window.PageControl1->setCurrentIndex(1);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();

        const QPair<QPlainTextEdit *, bankbuild::TextBox> boxes[] = {
            {window.dbmQuest_state, bankbuild::TextBox::Question},
            {window.dbmAnswer, bankbuild::TextBox::Choices},
            {window.dbmExplain_state, bankbuild::TextBox::Explanation},
            {window.dbmPoint, bankbuild::TextBox::Point},
        };
        const QString probes[] = {
            QStringLiteral("情報処理の試験では、問題文を読み解く力が問われる。").repeated(3),
            QStringLiteral("IPv4アドレスは32ビット、IPv6アドレスは128ビットである。").repeated(3),
            QStringLiteral("Plan Do Check Act, WPA3 and TLS 1.3 (2018). ").repeated(3),
            QStringLiteral("0110 0100 1,000,000 ").repeated(6),
        };
        bankbuild::LineMeter meter;
        for (const auto &[box, kind] : boxes) {
            const QString name = box->objectName();
            QCOMPARE(box->viewport()->width() - 2 * int(box->document()->documentMargin()),
                     bankbuild::textWidthOf(kind));
            for (const QString &probe : probes) {
                qsizetype fitting = 0;
                while (fitting < probe.size() && meter.fits(probe.left(fitting + 1), kind))
                    ++fitting;
                QVERIFY(fitting < probe.size());
                QVERIFY2(linesShown(box, probe.left(fitting)) == 1, qPrintable(name + probe.left(fitting)));
                QVERIFY2(linesShown(box, probe.left(fitting + 1)) == 2, qPrintable(name + probe.left(fitting + 1)));
            }
            if (kind == bankbuild::TextBox::Choices) {
                // Wrapped choices are counted against the lines the box shows.
                const int shown = (box->viewport()->height() - 2 * int(box->document()->documentMargin())) /
                                  QFontMetrics(box->font()).lineSpacing();
                QCOMPARE(bankbuild::choicesVisibleLines(), shown);
                const QString choice = QStringLiteral("ア　") + probes[0].left(30);
                QCOMPARE(meter.lineCount(choice, kind), linesShown(box, choice));
            }
            // Spaces after the last character never wrap a line.
            const QString full = QString(int(bankbuild::textWidthOf(kind) / 20), QChar(0x3042));
            QVERIFY(meter.fits(full + QStringLiteral("  \u3000"), kind));
            QCOMPARE(linesShown(box, full + QStringLiteral("  \u3000")), 1);
        }
    }
};

QTEST_MAIN(TestBankBuildWindow)
#include "test_bankbuild_window.moc"
