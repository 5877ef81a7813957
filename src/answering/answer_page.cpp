// Answer page (being built): the controls other parts of the window rely on.
#include "app/form1.h"

void TForm1::buildAnswerPage()
{
    dbeID = new DBEdit(dsoQuestSelect, QStringLiteral("ID"), TabSheet2);
    edtSnow = new QLineEdit(TabSheet2);
    edtSall = new QLineEdit(TabSheet2);
    Button1 = new QPushButton(QStringLiteral("解答"), TabSheet2);
    Button2 = new QPushButton(QStringLiteral("次問題"), TabSheet2);
    Timer1 = new QTimer(this);
}

void TForm1::ResetAnswerPanel()
{
    edtRC->setText(QString::number(qryQuestSelect->recordCount()));
    resetPanel(true);
    positionCounter = 1;
    edtSall->setText(QString::number(qryQuestSelect->recordCount()));
    edtSnow->setText(QString::number(positionCounter));
}

void TForm1::resetPanel(bool nextEnabled)
{
    Button1->setEnabled(true);
    Button2->setEnabled(nextEnabled);
}

void TForm1::Button1Click() {}
void TForm1::Button2Click() {}
void TForm1::Button3Click() {}
void TForm1::Button4Click() {}
void TForm1::Button5Click() {}
void TForm1::Button11Click() {}
void TForm1::Button12Click() {}
void TForm1::PageControl1Change() {}
void TForm1::Timer1Timer() {}
