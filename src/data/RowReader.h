#pragma once

#include "data/RecentTexts.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

class Database;
class ServerRows;
struct sqlite3_stmt;
struct sqlite3_value;

// The rows of one query, read one after another. On SQLite, where Qt's driver runs on the program's own
// SQLite library, the rows are read from SQLite's statement itself: the driver would first copy every
// value of a row into a cache of its own and then hand out copies, which costs as much again as reading
// the books. On PostgreSQL a query's rows come through a cursor of their own (ServerRows), where the
// driver would ask the server for them one at a time; the connection then runs no other statement until
// the rows are read to their end or the reader is gone. The values are those QSqlQuery gives, type,
// nullness and text alike on every row. A row that cannot be read is refused with a DataError, never
// taken for the end of the rows.
class RowReader {
public:
    // Runs the query with bound values; throws DataError.
    RowReader(Database& db, const QString& sql, const QVariantList& values = {});
    ~RowReader();
    RowReader(RowReader&&) noexcept;

    QSqlRecord record() const;
    // Moves to the next row; false after the last one.
    bool next();
    QVariant value(int column) const;

private:
    QVariant statementValue(int column) const;
    static std::optional<QString> textOf(sqlite3_value* value, std::size_t length);

    Database& m_db;
    std::unique_ptr<ServerRows> m_server; // PostgreSQL: the rows, where not the driver's
    QSqlQuery m_query;
    sqlite3_stmt* m_statement = nullptr; // SQLite: the statement under the query, stepped here after its first row
    bool m_started = false;
    bool m_stepped = false; // the current row is the statement's, not the driver's copy
    mutable std::vector<RecentTexts> m_recentTexts;
};
