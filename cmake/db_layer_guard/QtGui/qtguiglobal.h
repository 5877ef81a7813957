// Stands in front of Qt's own QtGui/qtguiglobal.h for the sources of the database
// layer only (src/db), where every header of that module includes it.
#error "src/db uses Qt Core, Qt Sql and SQLite only: this QtGui header belongs to the user interface"
