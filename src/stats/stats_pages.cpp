// Statistics (being built).
#include "app/form1.h"

void TForm1::buildStatisticsPanel() {}
// Makes DBNavigator5 over dsoAnsDateCRate on TabSheet8. No other widget of the rate pages is built
// here.
void TForm1::buildRatePages() { DBNavigator5 = new DBNavigator(dsoAnsDateCRate, TabSheet8); }
void TForm1::RefreshMenuStatistics() {}
void TForm1::openStatisticsAtStart() {}
void TForm1::refreshStatisticsAfterAnswer() {}
void TForm1::Button14Click() {}
void TForm1::Button16Click() {}
void TForm1::Button17Click() {}
// Each colour handler returns an invalid QColor, the value the rate pages return for a cell given
// no band fill.
QColor TForm1::dbgQuestCRateDrawColumnCell(int, int, bool) const { return {}; }
QColor TForm1::dbgMcatCRateDrawColumnCell(int, int, bool) const { return {}; }
QColor TForm1::dbgExamCRateDrawColumnCell(int, int, bool) const { return {}; }
QColor TForm1::dbgAnsDateCRateDrawColumnCell(int, int, bool) const { return {}; }
