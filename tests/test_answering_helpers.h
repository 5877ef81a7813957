// Small steps the answer-page tests share: choosing a letter, judging,
// moving the mouse over the list and reading a text colour.
#pragma once

#include "support/testsupport.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace at {

inline QList<ts::Question> questions(int count)
{
    QList<ts::Question> list;
    for (int id = 1; id <= count; ++id)
        list.append(ts::question(id));
    return list;
}

// Chooses a letter (an empty text clears the choice) and presses "解答".
inline void answer(ts::Window &window, const QString &letter)
{
    window->cbxAns->setCurrentIndex(window->cbxAns->findText(letter));
    window->Button1->click();
}

inline void moveMouseOverList(ts::Window &window)
{
    QWidget *viewport = window->dbgQuestSelect->viewport();
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), viewport->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
}

inline QColor textColor(const QWidget *widget) { return widget->palette().color(QPalette::Text); }
inline QColor baseColor(const QWidget *widget) { return widget->palette().color(QPalette::Base); }

// The unanswered look: explanation, key point and correct letter painted in
// their background colour, no figure, no choice, no judgement.
inline bool looksUnanswered(ts::Window &window)
{
    return textColor(window->dbmExplain_state) == baseColor(window->dbmExplain_state) &&
           textColor(window->dbmPoint) == baseColor(window->dbmPoint) &&
           textColor(window->dbeCorrect) == baseColor(window->dbeCorrect) && window->dbiExpain_fig->isHidden() &&
           window->Button1->isEnabled() && window->cbxAns->isEnabled() && window->cbxAns->currentText().isEmpty() &&
           window->edtHantei->text().isEmpty();
}

} // namespace at
