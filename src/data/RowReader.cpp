#include "data/RowReader.h"

#include "data/Database.h"
#include "data/DriverLibrary.h"
#include "data/RowStore.h"
#include "data/ServerRows.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>
#include <algorithm>
#include <sqlite3.h>

namespace {

// The statement of a SQLite query, or null for any other database.
sqlite3_stmt* statementOf(const QSqlQuery& query)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(handle.constData());
}

} // namespace

RowReader::RowReader(Database& db, const QString& sql, const QVariantList& values, Size size)
    : m_db(db), m_server(ServerRows::open(db, sql, values, size))
{
    if (!m_server)
        m_query = db.exec(sql, values);
}

RowReader::~RowReader() = default;
RowReader::RowReader(RowReader&&) noexcept = default;

QSqlRecord RowReader::record() const
{
    return m_server ? m_server->record() : m_query.record();
}

bool RowReader::next()
{
    if (m_server)
        return m_server->next();
    if (m_statement) {
        m_stepped = true;
        switch (sqlite3_step(m_statement)) {
        case SQLITE_ROW:
            return true;
        case SQLITE_DONE:
            return false;
        default: {
            sqlite3* connection = sqlite3_db_handle(m_statement);
            throw m_db.failure(QSqlError(QStringLiteral("Unable to fetch row"),
                                         QString::fromUtf8(sqlite3_errmsg(connection)), QSqlError::StatementError,
                                         QString::number(sqlite3_extended_errcode(connection))));
        }
        }
    }
    const bool first = !m_started;
    m_started = true;
    if (!m_db.nextRow(m_query))
        return false;
    // The driver has read the first row and its statement stands on it: from that row on, every value is
    // read from the statement, so each row reads alike. A statement found anywhere else, or under another
    // SQLite library, stays with the driver.
    if (first) {
        static const bool ourSqlite =
            driverUses(m_query.driver(), "sqlite3_step", reinterpret_cast<const void*>(&sqlite3_step));
        sqlite3_stmt* statement = statementOf(m_query);
        if (ourSqlite && statement && m_query.isForwardOnly()
            && sqlite3_data_count(statement) == m_query.record().count()) {
            m_statement = statement;
            m_stepped = true;
            m_recentTexts.resize(std::size_t(m_query.record().count()));
        }
    }
    return true;
}

QVariant RowReader::value(int column) const
{
    if (m_server)
        return m_server->value(column);
    return m_stepped ? statementValue(column) : m_query.value(column);
}

bool RowReader::addTextTo(RowStore& store, int column) const
{
    if (m_server) {
        const std::optional<QByteArrayView> bytes = m_server->textBytes(column);
        if (!bytes)
            return false;
        // UTF-8 never takes more UTF-16 characters than it has bytes.
        QChar* room = store.characterRoom(column, bytes->size());
        store.endCharacters(column, m_utf8.appendToBuffer(room, *bytes));
        return true;
    }
    if (!m_stepped)
        return false;
    sqlite3_value* value = sqlite3_column_value(m_statement, column);
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return false;
    // An empty text is asked for no characters, which SQLite may not give for it.
    const QChar* utf16 = nullptr;
    qsizetype length = 0;
    if (sqlite3_value_bytes(value) > 0) {
        utf16 = static_cast<const QChar*>(sqlite3_value_text16(value));
        if (!utf16)
            refuseOutOfMemory();
        length = sqlite3_value_bytes16(value) / qsizetype(sizeof(QChar));
    }
    QChar* room = store.characterRoom(column, length);
    std::copy_n(utf16, length, room);
    store.endCharacters(column, room + length);
    return true;
}

// What the driver makes of each kind of value: a null is a null text, a text is what SQLite makes of it
// in UTF-16, also where the stored bytes are not UTF-8. The value is taken whole, one call into SQLite
// where asking its type and then its content would be two; such a value is not to be read from two
// threads at once, and a connection is used by one thread only.
QVariant RowReader::statementValue(int column) const
{
    sqlite3_value* value = sqlite3_column_value(m_statement, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const void* bytes = sqlite3_value_blob(value);
        return QByteArray(static_cast<const char*>(bytes), sqlite3_value_bytes(value));
    }
    default: {
        // The text first, then its length: asking the length first could convert the value twice.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        const std::size_t length = text ? std::size_t(sqlite3_value_bytes(value)) : 0;
        const std::optional<QString> made = text ? m_recentTexts[std::size_t(column)].text({text, length}, [&] {
            return textOf(value, length);
        }) : std::nullopt;
        if (!made)
            refuseOutOfMemory();
        return *made;
    }
    }
}

void RowReader::refuseOutOfMemory() const
{
    throw m_db.failure(QSqlError(QStringLiteral("Unable to fetch row"), QStringLiteral("out of memory"),
                                 QSqlError::StatementError, QString::number(SQLITE_NOMEM)));
}

// A value's text in UTF-16, as the driver makes it; nothing where SQLite has no memory to convert it. An
// empty text is not a null one.
std::optional<QString> RowReader::textOf(sqlite3_value* value, std::size_t length)
{
    if (length == 0)
        return QStringLiteral("");
    const auto* utf16 = static_cast<const QChar*>(sqlite3_value_text16(value));
    if (!utf16)
        return std::nullopt;
    return QString(utf16, sqlite3_value_bytes16(value) / qsizetype(sizeof(QChar)));
}
