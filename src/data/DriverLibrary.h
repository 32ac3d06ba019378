#pragma once

class QSqlDriver;

// Whether Qt's database driver calls the same library function as this program: `symbol`, which this
// program finds at `ours`. A handle of the driver's (a statement, a connection) is used here only then:
// another library's functions would read a handle they did not make. The driver's class lives in Qt's
// plugin, whose file its virtual table names.
bool driverUses(const QSqlDriver* driver, const char* symbol, const void* ours);
