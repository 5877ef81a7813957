// A bank built from source opens in the window, read by the program's own
// code: counts, texts, figures, judging and the version.
#include "support/testsupport.h"

#include "bankbuild/bank_builder.h"

#include <QtTest>

class TestBankBuildWindow : public QObject
{
    Q_OBJECT

private slots:
    void builtBankOpensAndAnswers()
    {
        QTemporaryDir folder;
        const auto result = bankbuild::buildBank(QStringLiteral(BRENQUIL_TEST_DATA "/bank_small"),
                                                 folder.filePath(QStringLiteral("brenquil.db")));
        QCOMPARE(int(result.status), int(bankbuild::BuildStatus::Ok));

        ts::FakeClock clock;
        ts::FakeDialogs dialogs;
        TForm1 window(folder.path(), Services{&clock, &dialogs, nullptr});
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
};

QTEST_MAIN(TestBankBuildWindow)
#include "test_bankbuild_window.moc"
