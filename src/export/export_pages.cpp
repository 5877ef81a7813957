// History, points and usage pages (being built).
#include "app/form1.h"

// Creates only the answer counter and the navigator on TabSheet4, outside any layout.
void TForm1::buildHistoryPage()
{
    edtAnsRC = new QLineEdit(TabSheet4);
    dbnAnsRecord = new DBNavigator(dsoAnsRecord, TabSheet4);
}
void TForm1::buildPointsPage() { edtPointAllRC = new QLineEdit(TabSheet10); }
void TForm1::buildUsagePage() { edtStartRC = new QLineEdit(TabSheet5); }
// An invalid colour leaves every history cell unfilled.
QColor TForm1::dbgAnsRecordDrawColumnCell(int, int, bool) const { return {}; }
void TForm1::Button30Click() {}
void TForm1::Button31Click() {}
void TForm1::btnPointAllClick() {}
void TForm1::btnPointcategoryClick() {}
void TForm1::btnPointSelectDispClick() {}
void TForm1::btnPointCSVClick() {}
