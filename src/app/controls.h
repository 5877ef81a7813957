// Small plain controls that the pages share.
#pragma once

#include <QButtonGroup>
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QRect>
#include <QStringList>
#include <functional>

// A framed group of radio buttons laid out in columns filled top to bottom.
// Exactly one item is chosen at all times: the first at start, and the user
// can move the choice but not clear it.
class RadioGroup : public QFrame
{
    Q_OBJECT
public:
    RadioGroup(const QStringList &items, int columns, QWidget *parent = nullptr);
    int itemIndex() const;
    void setItemIndex(int index);
    int count() const { return m_group->buttons().size(); }
    QString itemText(int index) const;

private:
    QButtonGroup *m_group;
};

// Keeps a child as wide as its parent (a bar aligned to the parent's top),
// at its own top position and height.
void keepFullWidth(QWidget *child);

// Runs an action when the left mouse button is released over a widget.
void onClick(QWidget *widget, std::function<void()> action);

// Runs refill now if the widget is on screen, or else when it is next shown:
// views of pages the learner is not looking at are not redrawn after every
// answer, nor filled before the window first appears.
// Returns the function to call when the widget's data changed.
std::function<void()> refillWhenShown(QWidget *widget, std::function<void()> refill);

// The largest pixel size from largest down to smallest at which widthAt(size)
// is at most available; smallest where none is. Widths grow with the size, so
// the search starts at largest scaled down by the overflow, which is never
// below the answer: each size tried loads that font.
int largestFittingSize(int largest, int smallest, int available, const std::function<int(int)> &widthAt);

// A read-only edit for a number, right-aligned.
class QLineEdit;
QLineEdit *makeCounter(QWidget *parent, const char *name, int x, int y, int width, int height = 32);

// ---- Fonts, text colours, labels, bound edits and boxes of every page ------
class QLabel;
class DBEdit;
namespace db {
class DataSource;
}

// The widget's font at another pixel size, bold or not.
QFont sizedFont(const QWidget *widget, int pixels, bool bold);
// The widget's font, bold.
QFont boldFont(const QWidget *widget);
// The colour a control draws its text in, in every state of the window: the
// window-text colour of a label, the text colour of an edit or memo. Only
// that one colour changes: a memo's palette also reaches its scroll bars,
// whose arrows are drawn in the window-text colour.
void setTextColor(QWidget *widget, const QColor &color);
// The blue of the notes under captions and beside tables.
inline const QColor kNoteBlue = QColor(0, 0, 255);

// A label at a position, sized to its text; name is its object name when
// given. A label placed by a layout is made at (0, 0).
QLabel *makeLabel(QWidget *parent, const QString &text, int x, int y, const char *name = nullptr);
// The same in bold.
QLabel *makeBoldLabel(QWidget *parent, const QString &text, int x, int y, const char *name = nullptr);
// The same in blue: a note.
QLabel *makeBlueLabel(QWidget *parent, const QString &text, int x, int y, const char *name = nullptr);
// An edit showing one field of a data source's current row, named; placed at
// geometry when that is given.
DBEdit *makeBoundEdit(db::DataSource *source, const char *field, QWidget *parent, const char *name,
                      const QRect &geometry = QRect());
// A plain sunken box framing a group of controls; placed at geometry when
// that is given.
QFrame *makeFramedBox(QWidget *parent, const QRect &geometry = QRect());
