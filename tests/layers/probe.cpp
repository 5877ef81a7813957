// Compiled as a source of the database layer is (its include directories,
// options and usage requirements): the layer's own headers and Qt Sql must
// compile, and LAYER_PROBE_INCLUDE, when given, must not.
#include "db/database.h"
#include "db/statement.h"

#include <QSqlQuery>
#include <sqlite3.h>

#ifdef LAYER_PROBE_INCLUDE
#include LAYER_PROBE_INCLUDE
#endif

int layerProbe() { return QSqlQuery().isActive() ? 1 : sqlite3_libversion_number(); }
