// The window on a screen smaller than itself: the size it opens at, pages
// that keep their layout and scroll, controls reached after scrolling, and a
// move between a small and a large screen.
#include "support/screens_main.h"
#include "support/testsupport.h"

#include "app/window_fit.h"

#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <QtTest>

namespace {

const QSize kFull(1270, 960);
const int kBar = 16;

// Two screens side by side: a laptop's 1280 x 720, where the program opens,
// and a desktop's 1920 x 1200 to its right.
const QRect kLaptop(0, 0, 1280, 720);
const QRect kDesktop(1280, 0, 1920, 1200);

QScreen *screenAt(const QRect &geometry)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->geometry() == geometry)
            return screen;
    return nullptr;
}

// The part of a page that its scroll area shows, in page coordinates.
QRect shownPart(const QScrollArea *area)
{
    return QRect(-area->widget()->pos(), area->viewport()->size());
}

// A click where a learner would make it: at the control's centre, delivered
// to the window, which hands it to whatever is drawn there.
void clickOnScreen(TForm1 &form, QWidget *control, QPoint at = {})
{
    const QPoint point = control->mapTo(&form, at.isNull() ? control->rect().center() : at);
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    QCoreApplication::processEvents();
}

bool shownOnScreen(TForm1 &form, QWidget *control)
{
    const QRect inWindow(control->mapTo(&form, QPoint()), control->size());
    return form.rect().contains(inWindow) && control->visibleRegion().boundingRect() == control->rect();
}

// The window on a small study database, shown, active and settled on the
// laptop's screen, where it opens.
struct Shown
{
    ts::Fixture fixture;
    ts::Window window;
    TForm1 &form;
    bool exposed = false;

    explicit Shown(const QList<ts::Question> &questions = {ts::question(1)}, const QList<ts::Answer> &answers = {})
        : fixture(questions, answers), window(fixture), form(*window.form)
    {
        form.show();
        exposed = QTest::qWaitForWindowExposed(&form);
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void fitsTheScreen_data()
    {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<bool>("sideways");
        QTest::addColumn<bool>("upright");

        const QMargins titled(1, 27, 1, 1);
        // The window grows by a bar's width so that only one bar is needed.
        QTest::newRow("1366x768") << QSize(1366, 768) << titled << 1.0 << QSize(1286, 740) << false << true;
        QTest::newRow("1366x768 with a panel") << QSize(1366, 736) << titled << 1.0 << QSize(1286, 708) << false
                                               << true;
        QTest::newRow("1280x720") << QSize(1280, 720) << titled << 1.0 << QSize(1278, 692) << true << true;
        // 1920 x 1080 at 125 % and 150 %: fractional ratios keep two pixels clear.
        QTest::newRow("1536x864 at 1.25") << QSize(1536, 864) << QMargins(1, 22, 1, 1) << 1.25 << QSize(1286, 839)
                                          << false << true;
        QTest::newRow("1920x1080 at 1.5") << QSize(1280, 720) << QMargins(1, 25, 1, 1) << 1.5 << QSize(1276, 692)
                                          << true << true;
        QTest::newRow("3840x2160 at 2") << QSize(1920, 1080) << titled << 2.0 << kFull << false << false;
        QTest::newRow("1280x1024") << QSize(1280, 1024) << titled << 1.0 << kFull << false << false;
        QTest::newRow("1280x1024 without frame") << QSize(1280, 1024) << QMargins() << 1.0 << kFull << false
                                                 << false;
        QTest::newRow("1920x1200") << QSize(1920, 1200) << titled << 1.0 << kFull << false << false;
        QTest::newRow("exactly the full size") << QSize(1272, 988) << titled << 1.0 << kFull << false << false;
        QTest::newRow("one pixel short") << QSize(1272, 987) << titled << 1.0 << QSize(1270, 959) << true << true;
        QTest::newRow("room for a bar beside") << QSize(1288, 728) << titled << 1.0 << QSize(1286, 700) << false
                                               << true;
        QTest::newRow("narrow and tall") << QSize(1202, 1024) << titled << 1.0 << QSize(1200, 976) << true << false;
        QTest::newRow("narrow, the bar below takes the height") << QSize(1202, 998) << titled << 1.0
                                                                << QSize(1200, 970) << true << true;
        QTest::newRow("no room at all") << QSize(0, 0) << titled << 1.0 << QSize(1, 1) << true << true;
    }

    void fitsTheScreen()
    {
        QFETCH(QSize, available);
        QFETCH(QMargins, frame);
        QFETCH(double, ratio);
        QFETCH(QSize, client);
        QFETCH(bool, sideways);
        QFETCH(bool, upright);
        const windowfit::Fit fit = windowfit::fitWindow(available, frame, ratio, kBar, kFull);
        QCOMPARE(fit.client, client);
        QCOMPARE(fit.horizontalBar, sideways);
        QCOMPARE(fit.verticalBar, upright);
    }

    void placesTheFrameWithinTheScreen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("inside stays") << QRect(100, 50, 800, 600) << QPoint(100, 50);
        QTest::newRow("below moves up") << QRect(100, 300, 800, 600) << QPoint(100, 120);
        QTest::newRow("left of the screen moves right") << QRect(-30, 0, 800, 600) << QPoint(0, 0);
        QTest::newRow("larger goes to the top left") << QRect(200, 200, 1400, 800) << QPoint(0, 0);
    }

    void placesTheFrameWithinTheScreen()
    {
        QFETCH(QRect, frame);
        QFETCH(QPoint, place);
        QCOMPARE(windowfit::placeFrame(QRect(0, 0, 1280, 720), frame), place);
    }

    void opensWithinASmallScreenAndItsPagesScroll()
    {
        Shown shown;
        QVERIFY(shown.exposed);
        TForm1 &form = shown.form;

        QScreen *laptop = screenAt(kLaptop);
        QCOMPARE(form.screen(), laptop);
        const QRect available = laptop->availableGeometry();
        QVERIFY2(available.contains(form.frameGeometry()), "the window and its frame lie on the screen");
        // The screen limits both sides, so the window takes all of it.
        QCOMPARE(form.frameGeometry().size(), available.size());

        // Each page keeps the size it has in a full-size window; the areas
        // scroll it both ways.
        const QSize fullPage = kFull - (form.PageControl1->size() - form.PageControl1->scrollAreaOf(form.TabSheet1)->size());
        for (int index = 0; index < form.PageControl1->count(); ++index) {
            form.PageControl1->setCurrentIndex(index);
            QCoreApplication::processEvents();
            QWidget *page = form.PageControl1->widget(index);
            QScrollArea *area = form.PageControl1->scrollAreaOf(page);
            QVERIFY(area);
            QCOMPARE(page->size(), fullPage);
            QVERIFY(area->verticalScrollBar()->isVisible());
            QVERIFY(area->horizontalScrollBar()->isVisible());
        }
        // The answer page's halves end at the page's bottom, as in a full window.
        QCOMPARE(form.pnlQuest->geometry().bottom(), fullPage.height() - 1);
    }

    void lastMenuButtonWorksAfterScrolling()
    {
        Shown shown({ts::question(1), ts::question(2)}, {ts::Answer{1, 1}});
        QVERIFY(shown.exposed);
        TForm1 &form = shown.form;
        QScrollArea *area = form.PageControl1->scrollAreaOf(form.TabSheet1);

        // Below the window at first: a click there reaches nothing.
        QVERIFY(!shownOnScreen(form, form.Button28));
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QVERIFY(shownOnScreen(form, form.Button28));
        form.edtRC->clear();
        clickOnScreen(form, form.Button28); // wrong once: question 1
        QCOMPARE(form.edtRC->text(), QStringLiteral("1"));
        QCOMPARE(shown.window.dialogs.errors, QStringList());
    }

    void nextQuestionWorksAfterScrolling()
    {
        Shown shown({ts::question(1), ts::question(2), ts::question(3)});
        QVERIFY(shown.exposed);
        TForm1 &form = shown.form;
        form.PageControl1->setCurrentWidget(form.TabSheet2);
        QCoreApplication::processEvents();
        QCOMPARE(form.PageControl1->currentWidget(), form.TabSheet2);
        QScrollArea *area = form.PageControl1->scrollAreaOf(form.TabSheet2);

        QVERIFY(!shownOnScreen(form, form.Button2));
        area->ensureWidgetVisible(form.Button2);
        QCoreApplication::processEvents();
        QVERIFY(shownOnScreen(form, form.Button2));
        QCOMPARE(form.edtSnow->text(), QStringLiteral("1"));
        clickOnScreen(form, form.Button2);
        QCOMPARE(form.edtSnow->text(), QStringLiteral("2"));
    }

    void keyboardFocusScrollsTheControlIntoView()
    {
        Shown shown;
        QVERIFY(shown.exposed);
        TForm1 &form = shown.form;
        QScrollArea *area = form.PageControl1->scrollAreaOf(form.TabSheet1);

        // Tab from the control before it, with the page scrolled to the top.
        form.rgpCount->findChildren<QAbstractButton *>().first()->setFocus(Qt::TabFocusReason);
        area->verticalScrollBar()->setValue(0);
        QVERIFY(!shownOnScreen(form, form.Button28));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.Button28);
        QVERIFY(shownOnScreen(form, form.Button28));

        // Focus moved by the program scrolls the same way.
        form.rgpAll->findChildren<QAbstractButton *>().first()->setFocus(Qt::BacktabFocusReason);
        QVERIFY(shownOnScreen(form, form.rgpAll->findChildren<QAbstractButton *>().first()));
    }

    void aButtonHalfInViewTakesItsClick()
    {
        // A click on the visible half of a button must not scroll the page
        // between press and release, or the release misses the button.
        Shown shown({ts::question(1), ts::question(2)}, {ts::Answer{1, 1}});
        QVERIFY(shown.exposed);
        TForm1 &form = shown.form;
        QScrollArea *area = form.PageControl1->scrollAreaOf(form.TabSheet1);

        const int buttonTop = form.Button28->mapTo(form.TabSheet1, QPoint()).y();
        area->verticalScrollBar()->setValue(buttonTop + form.Button28->height() / 2 - area->viewport()->height());
        QCoreApplication::processEvents();
        const int before = area->verticalScrollBar()->value();
        QVERIFY(!shownOnScreen(form, form.Button28));
        form.edtRC->clear();
        clickOnScreen(form, form.Button28, QPoint(form.Button28->width() / 2, 5));
        QCOMPARE(form.edtRC->text(), QStringLiteral("1"));
        QCOMPARE(area->verticalScrollBar()->value(), before);
    }

    void wheelOverAListScrollsThePageUnlessTheListHasTheFocus()
    {
        Shown shown;
        QVERIFY(shown.exposed);
        TForm1 &form = shown.form;
        QScrollArea *area = form.PageControl1->scrollAreaOf(form.TabSheet1);
        QComboBox *list = form.cbxExamSelect2;
        auto turnDown = [&] {
            const QPointF at = list->rect().center();
            QWheelEvent wheel(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(list, &wheel);
        };
        // A wheel turn from the window system would give the focus to a list
        // that takes it by the wheel before anything else sees the turn.
        QCOMPARE(list->focusPolicy(), Qt::StrongFocus);

        form.Button8->setFocus(Qt::OtherFocusReason);
        area->verticalScrollBar()->setValue(0);
        turnDown();
        QCOMPARE(list->currentIndex(), -1);
        QVERIFY(area->verticalScrollBar()->value() > 0);

        list->setFocus(Qt::TabFocusReason);
        const int scrolled = area->verticalScrollBar()->value();
        turnDown();
        QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(area->verticalScrollBar()->value(), scrolled);
    }

    void movingToALargeScreenRestoresTheFullWindow()
    {
        Shown shown;
        QVERIFY(shown.exposed);
        TForm1 &form = shown.form;
        QScreen *desktop = screenAt(kDesktop);
        QVERIFY(desktop);

        int resizes = 0;
        struct Counter : QObject
        {
            int *count;
            explicit Counter(int *c) : count(c) {}
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Resize)
                    ++*count;
                return false;
            }
        } counter(&resizes);
        form.installEventFilter(&counter);

        form.move(desktop->geometry().topLeft() + QPoint(100, 50));
        QTRY_COMPARE(form.screen(), desktop);
        QTRY_COMPARE(form.size(), kFull);
        QVERIFY(desktop->availableGeometry().contains(form.frameGeometry()));
        for (int index = 0; index < form.PageControl1->count(); ++index) {
            form.PageControl1->setCurrentIndex(index);
            QCoreApplication::processEvents();
            QScrollArea *area = form.PageControl1->scrollAreaOf(form.PageControl1->widget(index));
            QVERIFY(!area->verticalScrollBar()->isVisible());
            QVERIFY(!area->horizontalScrollBar()->isVisible());
            QCOMPARE(area->widget()->size(), area->viewport()->size());
        }

        // Back on the laptop the window fits again; one resize each way.
        QScreen *laptop = screenAt(kLaptop);
        form.move(QPoint(20, 10));
        QTRY_COMPARE(form.screen(), laptop);
        QTRY_VERIFY(laptop->availableGeometry().contains(form.frameGeometry()));
        QTest::qWait(50);
        QCOMPARE(resizes, 2);
        form.removeEventFilter(&counter);
    }

    void aPageAddedLaterScrollsLikeTheOthers()
    {
        Shown shown;
        QVERIFY(shown.exposed);
        TForm1 &form = shown.form;

        auto *page = new QWidget;
        const int index = form.PageControl1->addTab(page, QStringLiteral("追加"));
        QCOMPARE(form.PageControl1->widget(index), page);
        QCOMPARE(form.PageControl1->indexOf(page), index);
        form.PageControl1->setCurrentWidget(page);
        QCoreApplication::processEvents();
        QCOMPARE(page->size(), form.TabSheet1->size());
        QVERIFY(form.PageControl1->scrollAreaOf(page)->verticalScrollBar()->isVisible());
    }
};

int main(int argc, char *argv[]) { return ts::runOnScreens<TestWindowFit>({kLaptop, kDesktop}, argc, argv); }

#include "test_window_fit.moc"
