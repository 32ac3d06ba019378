#pragma once

#include "data/RecentTexts.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

class Database;
class RowStore;
class ServerRows;
struct sqlite3_stmt;
struct sqlite3_value;

// The rows of one query, read one after another. On SQLite, where Qt's driver runs on the program's own
// SQLite library, the rows are read from SQLite's statement itself: the driver would first copy every
// value of a row into a cache of its own and then hand out copies, which costs as much again as reading
// the books. On PostgreSQL a query's rows come through a cursor of their own (ServerRows), a page's in
// one answer, where the driver would ask the server for them one at a time; the connection then runs no
// other statement until the rows are read to their end or the reader is gone. The values are those
// QSqlQuery gives, type, nullness and text alike on every row. A row that cannot be read is refused with
// a DataError, never taken for the end of the rows.
class RowReader {
public:
    // How many rows the query may give: any number, or at most a page of them (a limit in the query
    // says so), which PostgreSQL then sends in one answer with no cursor.
    enum class Size { Any, Page };

    // Runs the query with bound values; throws DataError.
    RowReader(Database& db, const QString& sql, const QVariantList& values = {}, Size size = Size::Any);
    ~RowReader();
    RowReader(RowReader&&) noexcept;

    QSqlRecord record() const;
    // Moves to the next row; false after the last one.
    bool next();
    QVariant value(int column) const;
    // Where the current value is a text that is not null, adds it to `column` of `store`, which keeps that
    // column as characters, written there with no text made for it: the characters value() would give.
    // False for any other value, which the store is then given as value() gives it.
    bool addTextTo(RowStore& store, int column) const;

private:
    QVariant statementValue(int column) const;
    static std::optional<QString> textOf(sqlite3_value* value, std::size_t length);
    // SQLite had no memory to convert a text.
    [[noreturn]] void refuseOutOfMemory() const;

    Database& m_db;
    std::unique_ptr<ServerRows> m_server; // PostgreSQL: the rows, where not the driver's
    QSqlQuery m_query;
    sqlite3_stmt* m_statement = nullptr; // SQLite: the statement under the query, stepped here after its first row
    bool m_started = false;
    bool m_stepped = false; // the current row is the statement's, not the driver's copy
    mutable std::vector<RecentTexts> m_recentTexts;
    // PostgreSQL's texts as QString::fromUtf8 reads them, the driver's way: a leading byte-order mark
    // dropped, each text on its own.
    mutable QStringDecoder m_utf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};
