/*
 * Shared widgets and helpers for the pages: a framed grid of radio buttons, event filters that add
 * behaviour to existing widgets, and factories for labels, edits, fonts and boxes. Each filter is
 * a QObject parented to a widget, so it is deleted with that widget. Each returns false, so the
 * watched widget still gets every event. refillWhenShown links its ShowFilter to the function it
 * returns through the filter's pending flag: calls made while the widget is hidden only set the
 * flag, and the next Show event runs the refill.
 */
#include "app/controls.h"

#include "app/dbcontrols.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

RadioGroup::RadioGroup(const QStringList &items, int columns, QWidget *parent)
    : QFrame(parent), m_group(new QButtonGroup(this))
{
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Sunken);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 4, 4);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(0);
    // Items per column, rounded up: 5 items in 2 columns give (5 + 1) / 2 = 3, so items 0–2 fill
    // column 0 and items 3–4 column 1.
    const int perColumn = (items.size() + columns - 1) / qMax(1, columns);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        // The button's id is its index in items, and itemIndex and setItemIndex work with that
        // index.
        m_group->addButton(button, i);
        layout->addWidget(button, i % perColumn, i / perColumn);
    }
    m_group->setExclusive(true);
    // With no items there is no button 0, so nothing is checked and itemIndex returns -1.
    setItemIndex(0);
}

int RadioGroup::itemIndex() const { return m_group->checkedId(); }

void RadioGroup::setItemIndex(int index)
{
    // An index with no button is ignored, and the current choice stays.
    if (QAbstractButton *button = m_group->button(index))
        button->setChecked(true);
}

QString RadioGroup::itemText(int index) const
{
    QAbstractButton *button = m_group->button(index);
    return button ? button->text() : QString();
}


namespace {

class FullWidthFilter : public QObject
{
public:
    FullWidthFilter(QWidget *child) : QObject(child), m_child(child) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter is installed on the parent, so it sees the parent's resizes. The child keeps
        // its x and its height and reaches the parent's right edge.
        if (event->type() == QEvent::Resize && watched == m_child->parentWidget())
            m_child->resize(m_child->parentWidget()->width() - m_child->x(), m_child->height());
        return false;
    }

private:
    QWidget *m_child;
};

class ClickFilter : public QObject
{
public:
    ClickFilter(QWidget *widget, std::function<void()> action) : QObject(widget), m_action(std::move(action)) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        // Runs on the release of the left button only, not on the press.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_action();
        return false;
    }

private:
    std::function<void()> m_action;
};

// Runs a deferred refill when its widget is shown.
class ShowFilter : public QObject
{
public:
    ShowFilter(QWidget *widget, std::function<void()> refill) : QObject(widget), m_refill(std::move(refill)) {}

    bool pending = false;

    bool eventFilter(QObject *, QEvent *event) override
    {
        // Clearing pending first means several changes made while hidden run refill only once, on
        // the next show.
        if (event->type() == QEvent::Show && pending) {
            pending = false;
            m_refill();
        }
        return false;
    }

private:
    std::function<void()> m_refill;
};

} // namespace

std::function<void()> refillWhenShown(QWidget *widget, std::function<void()> refill)
{
    auto *filter = new ShowFilter(widget, refill);
    widget->installEventFilter(filter);
    return [widget, filter, refill] {
        if (!widget->isVisible()) {
            filter->pending = true;
            return;
        }
        // A refill made now makes a deferred one needless.
        filter->pending = false;
        refill();
    };
}

int largestFittingSize(int largest, int smallest, int available, const std::function<int(int)> &widthAt)
{
    const int full = widthAt(largest);
    if (full <= available)
        return largest;
    // Starts from the size scaled by available / full, rounded up and kept in range, then steps
    // down one pixel at a time. For example, largest 20, full width 200 and available 150 give
    // (3000 + 199) / 200 = 15. A negative available counts as 0 and starts at smallest.
    int size = qBound(smallest, (largest * qMax(available, 0) + full - 1) / full, largest);
    while (size > smallest && widthAt(size) > available)
        --size;
    return size;
}

void onClick(QWidget *widget, std::function<void()> action)
{
    widget->installEventFilter(new ClickFilter(widget, std::move(action)));
}

void keepFullWidth(QWidget *child)
{
    // The child must already have a parent. The width is set once now and again on each resize of
    // the parent.
    QWidget *parent = child->parentWidget();
    parent->installEventFilter(new FullWidthFilter(child));
    child->resize(parent->width() - child->x(), child->height());
}

QLineEdit *makeCounter(QWidget *parent, const char *name, int x, int y, int width, int height)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setGeometry(x, y, width, height);
    return edit;
}

QFont sizedFont(const QWidget *widget, int pixels, bool bold)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont boldFont(const QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    return font;
}

void setTextColor(QWidget *widget, const QColor &color)
{
    // A label draws its text in the window-text role, other controls in the text role.
    const QPalette::ColorRole role = qobject_cast<QLabel *>(widget) ? QPalette::WindowText : QPalette::Text;
    QPalette palette = widget->palette();
    // All three groups are set, so the colour stays when the window loses focus or the control is
    // disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, role, color);
    widget->setPalette(palette);
}

QLabel *makeLabel(QWidget *parent, const QString &text, int x, int y, const char *name)
{
    auto *label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    label->adjustSize();
    return label;
}

QLabel *makeBoldLabel(QWidget *parent, const QString &text, int x, int y, const char *name)
{
    QLabel *label = makeLabel(parent, text, x, y, name);
    label->setFont(boldFont(label));
    // Sized again, since the bold font changes the text's width.
    label->adjustSize();
    return label;
}

QLabel *makeBlueLabel(QWidget *parent, const QString &text, int x, int y, const char *name)
{
    QLabel *label = makeLabel(parent, text, x, y, name);
    setTextColor(label, kNoteBlue);
    return label;
}

DBEdit *makeBoundEdit(db::DataSource *source, const char *field, QWidget *parent, const char *name,
                      const QRect &geometry)
{
    auto *edit = new DBEdit(source, QString::fromLatin1(field), parent);
    edit->setObjectName(QString::fromLatin1(name));
    // A default QRect is invalid, so without a geometry the control is left unplaced.
    if (geometry.isValid())
        edit->setGeometry(geometry);
    return edit;
}

QFrame *makeFramedBox(QWidget *parent, const QRect &geometry)
{
    auto *box = new QFrame(parent);
    box->setFrameShape(QFrame::Box);
    box->setFrameShadow(QFrame::Sunken);
    if (geometry.isValid())
        box->setGeometry(geometry);
    return box;
}
