// The selected-question list: the rows of the current set as they were read
// when the set was loaded. Its current row is the answer page's question.
#include "app/form1.h"
#include "stats/fitdelegate.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {

// Runs the list grid's mouse-move handler on every move over its cells,
// whether a button is held or not.
class MouseMoveFilter : public QObject
{
public:
    MouseMoveFilter(TForm1 *form, QObject *parent) : QObject(parent), m_form(form) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            m_form->dbgQuestSelectMouseMove();
        return false;
    }

private:
    TForm1 *m_form;
};

} // namespace

void TForm1::buildListPage()
{
    auto *layout = new QVBoxLayout(TabSheet3);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *note = new QLabel(
        QStringLiteral("（注意）判定、チェック、解答日は、メニューで［選択実行］をすると更新されます。"), TabSheet3);
    note->setObjectName(QStringLiteral("Label23"));
    layout->addWidget(note);

    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    dbgQuestSelect = new DBGrid(dsoQuestSelect,
                                {
                                    {QStringLiteral("id"), QStringLiteral("ID"), -1, centre},
                                    {QStringLiteral("exam_name"), QStringLiteral("試験"), 221, left},
                                    {QStringLiteral("number"), QStringLiteral("問題"), 60, centre},
                                    {QStringLiteral("category"), QStringLiteral("中分類"), 213, left},
                                    {QStringLiteral("keyword"), QStringLiteral("キーワード"), 274, left},
                                    {QStringLiteral("hantei"), QStringLiteral("判定"), 68, centre},
                                    {QStringLiteral("ckmark"), QStringLiteral("チェック"), 67, centre,
                                     QColor(255, 0, 0), 15},
                                    {QStringLiteral("study_date"), QStringLiteral("解答日"), 183, centre},
                                },
                                TabSheet3);
    dbgQuestSelect->setObjectName(QStringLiteral("dbgQuestSelect"));
    stats::fitCategoryAndKeyword(dbgQuestSelect, 3, 4);
    dbgQuestSelect->viewport()->setMouseTracking(true);
    dbgQuestSelect->viewport()->installEventFilter(new MouseMoveFilter(this, dbgQuestSelect));
    // A row picked with the keys (or the mouse) is a new question on the
    // answer page: it gets the same unanswered look as a mouse move gives.
    connect(dbgQuestSelect, &DBGrid::rowPicked, this, [this] { resetPanel(true); });
    layout->addWidget(dbgQuestSelect, 1);
}

void TForm1::dbgQuestSelectMouseMove()
{
    // Only the look of the answer page changes: no data set, timer or counter.
    resetPanel(true);
}
