// The window's tab control. Each page sits in a scroll area of its own: in a
// window smaller than the one the pages are laid out for, the page keeps its
// size and scrolls, and the tab bar stays in view.
//
// Callers see only the pages: widget(), indexOf(), currentWidget(),
// setCurrentWidget(), addTab() and insertTab() take and give the page itself,
// never the scroll area around it.
#pragma once

#include <QTabWidget>

class QScrollArea;

class PageControl : public QTabWidget
{
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);

    // The control's size in a window of full size. A page is never laid out
    // smaller than it is at that size; a larger control makes it larger.
    void setFullSize(const QSize &size);

    int addTab(QWidget *page, const QString &caption);
    int insertTab(int index, QWidget *page, const QString &caption);
    QWidget *widget(int index) const;
    int indexOf(const QWidget *page) const;
    QWidget *currentWidget() const;
    void setCurrentWidget(QWidget *page);

    // The scroll area that holds page; null for a widget that is no page here.
    QScrollArea *scrollAreaOf(const QWidget *page) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The least size of every page: the full size less the tab bar and the
    // frame around the pages.
    void updatePageSize();
    // Scrolls a control that got the keyboard focus into view.
    void showFocused(QWidget *widget);
    // The page scroll area that holds widget; null if none does.
    QScrollArea *pageAreaAround(const QWidget *widget) const;

    QSize m_fullSize;
    QWidget *m_pageArea = nullptr;
    QSize m_pageSize;
};
