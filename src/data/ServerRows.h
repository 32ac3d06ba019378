#pragma once

#include "data/DataError.h"
#include "data/RecentTexts.h"
#include "data/RowReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class Database;
struct pg_conn;
struct pg_result;

// The rows of one PostgreSQL query, read from the server through a cursor some thousands at a time and
// converted here from the server's text. Qt's driver would ask the server for one row at a time, make
// each value through its own conversions and hand out a copy. The values are those QSqlQuery gives:
// type, nullness and text alike. A read outside a transaction runs in one of its own that ends with
// the rows, so no read stays open once its rows are read. While rows are read the server makes the next
// block, so the connection runs no other statement until the rows are read to their end or the reader is
// gone. A row that cannot be read is refused with a DataError, never taken for the end of the rows.
class ServerRows {
public:
    // The rows of `sql` with its values bound, or nothing where this way cannot read them as the driver
    // would (another database, a statement that is not a query, a value of another kind, the connection
    // busy): the driver reads them then. A page of rows comes in one answer: no cursor, no transaction of
    // the read's own, one wait on the server instead of three or four. Throws DataError.
    static std::unique_ptr<ServerRows> open(Database& db, const QString& sql, const QVariantList& values,
                                            RowReader::Size size);
    ~ServerRows();
    ServerRows(const ServerRows&) = delete;
    ServerRows& operator=(const ServerRows&) = delete;

    const QSqlRecord& record() const { return m_record; }
    bool next();
    QVariant value(int column) const;
    // The current value's bytes where it is a text that is not null; nothing for any other value.
    std::optional<QByteArrayView> textBytes(int column) const;

private:
    struct Column {
        QMetaType type;
        unsigned int oid = 0;
    };
    // A bound value's text as the server reads it; nothing for a null.
    using Bound = std::optional<QByteArray>;
    static std::unique_ptr<ServerRows> tryOpen(Database& db, const QString& sql, const std::vector<Bound>& bounds,
                                               RowReader::Size size);
    ServerRows(Database& db, pg_conn* connection, bool ownTransaction, RowReader::Size size);
    // Runs the query, opening the cursor and reading the first block where the rows come in blocks; false
    // where a column is of a type read only by the driver.
    bool start(const QString& sql, const std::vector<Bound>& bounds);
    void fetch();
    int blockAfterFirst() const;
    QByteArray fetchStatement(int rows) const;
    // The block asked for ahead, and the connection free again.
    pg_result* takeAhead();
    void finish();
    // Ends what this read began on the server after a failure, and throws the failure.
    [[noreturn]] void refuse(pg_result* result);

    Database& m_db;
    pg_conn* m_connection;
    bool m_ownTransaction;
    bool m_inBlocks; // through a cursor, where not a page sent at once
    QByteArray m_cursor;
    pg_result* m_result = nullptr;
    int m_rows = 0;      // in the fetched block
    int m_row = -1;      // within it
    bool m_lastBlock = false;
    bool m_ahead = false; // the next block is asked for and not yet taken
    int m_aheadBlock = 0;
    bool m_finished = false;
    std::optional<DataError> m_failure; // the first block's, said at the first row
    QSqlRecord m_record;
    std::vector<Column> m_columns;
    mutable std::vector<RecentTexts> m_recentTexts;
};
