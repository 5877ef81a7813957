// Selection column of the menu page (being built).
#include "app/form1.h"

void TForm1::buildSelectionColumn() {}
void TForm1::Button8Click() {}
void TForm1::Button6Click() {}
void TForm1::Button10Click() {}
void TForm1::Button9Click() {}
void TForm1::Button19Click() {}
void TForm1::Button7Click() {}
void TForm1::Button18Click() {}
void TForm1::Button28Click() {}
void TForm1::Button32Click() {}
