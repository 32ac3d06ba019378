#include "data/ServerRows.h"

#include "data/Database.h"
#include "data/DriverLibrary.h"

#include <QDate>
#include <QtEndian>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <libpq-fe.h>
#include <optional>
#include <utility>

namespace {

// The first block holds a few hundred rows, so a short read takes one fetch. Later blocks hold about
// half a megabyte of the client library's entries for their values, since every fetch costs the server a
// statement and the reader a wait; narrow rows come at most a couple of thousand to a block, since the
// server makes a block row by row and the reader waits for it whole: it reads one while the server makes
// the next.
constexpr int kFirstBlock = 300;
constexpr int kBlockBytes = 512 * 1024;
constexpr int kMostBlockRows = 2048;
constexpr int kValueBytes = 16; // the client library's entry for one value of a row

// The server's types whose values are read here: each as the driver reads it from its text.
enum : Oid {
    kBool = 16, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat4 = 700, kFloat8 = 701,
    kUnknown = 705, kBpchar = 1042, kVarchar = 1043, kDate = 1082, kNumeric = 1700,
};

// What the driver makes of a column of the server's type `oid`; nothing for a type whose rows the driver
// reads (times, bytes, and the kinds of value the program's tables do not hold).
std::optional<QMetaType> valueType(Oid oid)
{
    switch (oid) {
    case kBool:
        return QMetaType::fromType<bool>();
    case kInt8:
        return QMetaType::fromType<qlonglong>();
    case kInt2: case kInt4:
        return QMetaType::fromType<int>();
    case kNumeric: case kFloat4: case kFloat8:
        return QMetaType::fromType<double>();
    case kDate:
        return QMetaType::fromType<QDate>();
    case kName: case kText: case kUnknown: case kBpchar: case kVarchar:
        return QMetaType::fromType<QString>();
    default:
        return std::nullopt;
    }
}

template <typename Number>
Number bigEndian(const char* bytes)
{
    return qFromBigEndian<Number>(bytes);
}

// A numeric's text as the server writes it, from its form on the wire: digits of base 10,000 from the
// `weight`th power down, and `scale` decimals.
QByteArray numericText(const char* bytes)
{
    const int digits = bigEndian<qint16>(bytes);
    const int weight = bigEndian<qint16>(bytes + 2);
    const quint16 sign = bigEndian<quint16>(bytes + 4);
    const int scale = bigEndian<qint16>(bytes + 6);
    if (sign == 0xC000)
        return "NaN";
    if (sign == 0xD000 || sign == 0xF000)
        return sign == 0xD000 ? "Infinity" : "-Infinity";
    const auto digit = [&](int i) { return i >= 0 && i < digits ? int(bigEndian<qint16>(bytes + 8 + 2 * i)) : 0; };
    QByteArray text = sign == 0x4000 ? "-" : "";
    for (int i = 0; i <= std::max(weight, 0); ++i) {
        const int value = i <= weight ? digit(i) : 0;
        text += i == 0 ? QByteArray::number(value) : QByteArray::number(value).rightJustified(4, '0');
    }
    if (scale > 0) {
        QByteArray decimals;
        for (int i = weight + 1; decimals.size() < scale; ++i)
            decimals += QByteArray::number(digit(i)).rightJustified(4, '0');
        text += '.' + decimals.left(scale);
    }
    return text;
}

double decimalOf(const char* text, qsizetype length)
{
    double number = 0;
    if (std::from_chars(text, text + length, number).ptr == text + length)
        return number;
    if (qstrnicmp(text, length, "NaN", 3) == 0)
        return qQNaN();
    return text[0] == '-' ? -qInf() : qInf();
}

// A day as the driver reads the server's text of it: a day before the year 1, written with "BC", and the
// endless days are no date it knows.
QDate dayOf(qint32 daysFrom2000)
{
    if (daysFrom2000 == std::numeric_limits<qint32>::min() || daysFrom2000 == std::numeric_limits<qint32>::max())
        return {};
    // Told by its number, since asking a day its year works out its whole calendar date.
    constexpr qint64 kFirstDayOfYear1 = 1721426;
    constexpr qint64 k2000 = 2451545;
    const QDate day = QDate::fromJulianDay(k2000 + daysFrom2000);
    if (k2000 + daysFrom2000 >= kFirstDayOfYear1)
        return day;
    return QDate::fromString(QStringLiteral("%1-%2-%3 BC").arg(-day.year(), 4, 10, QLatin1Char('0'))
                                 .arg(day.month(), 2, 10, QLatin1Char('0'))
                                 .arg(day.day(), 2, 10, QLatin1Char('0')),
                             Qt::ISODate);
}

// A value's text as the server reads it, or nothing for a null. The driver prepares a statement with its
// values' types left to the server, which gives each the type of where it stands, and then writes each
// value as a literal of that type: here the value goes apart as text of no type of its own, which the
// server reads as that type. A figure with a fraction is refused where a whole number stands, where the
// driver's literal would have been rounded to it.
using Bound = std::optional<QByteArray>;

std::optional<Bound> bound(const QVariant& value)
{
    if (value.isNull())
        return Bound();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Bound(value.toBool() ? "true" : "false");
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong: case QMetaType::ULongLong:
        return Bound(value.toString().toLatin1());
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (std::isnan(number))
            return Bound("NaN");
        if (std::isinf(number))
            return Bound(number < 0 ? "-Infinity" : "Infinity");
        return Bound(QByteArray::number(number, 'g', QLocale::FloatingPointShortest));
    }
    case QMetaType::QString:
        return Bound(value.toString().toUtf8());
    case QMetaType::QDate:
        if (!value.toDate().isValid())
            return Bound();
        return Bound(value.toDate().toString(Qt::ISODate).toLatin1());
    default:
        return std::nullopt;
    }
}

// The statement with each `?` outside quotes and comments numbered as the server's $1, $2, ...
QByteArray numberedPlaceholders(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    QByteArray numbered;
    numbered.reserve(text.size() + 16);
    int count = 0;
    char quote = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            numbered += c;
            if (c == quote || (quote == '\n' && c == '\n'))
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
            numbered += c;
        } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            quote = '\n';
            numbered += c;
        } else if (c == '?') {
            numbered += '$' + QByteArray::number(++count);
        } else {
            numbered += c;
        }
    }
    return numbered;
}

// Whether a statement is a query a cursor may read: one that begins with SELECT or WITH (a WITH that
// writes is refused by the server as the cursor is declared).
bool isQuery(const QString& sql)
{
    const QString start = sql.trimmed().left(7);
    for (const QLatin1String word : {QLatin1String("select"), QLatin1String("with")})
        if (start.startsWith(word, Qt::CaseInsensitive) && (start.size() == word.size() || !start.at(word.size()).isLetterOrNumber()))
            return true;
    return false;
}

} // namespace

std::unique_ptr<ServerRows> ServerRows::open(Database& db, const QString& sql, const QVariantList& values,
                                             RowReader::Size size)
{
    if (db.kind() != Database::Kind::PostgreSQL || !isQuery(sql))
        return nullptr;
    std::vector<Bound> bounds;
    bounds.reserve(std::size_t(values.size()));
    for (const QVariant& value : values) {
        std::optional<Bound> text = bound(value);
        if (!text)
            return nullptr;
        bounds.push_back(std::move(*text));
    }
    try {
        return tryOpen(db, sql, bounds, size);
    } catch (const DataError&) {
        // A read that found the connection gone is asked again at once on a new one, as every read is.
        if (!db.m_lost || db.inTransaction())
            throw;
        return tryOpen(db, sql, bounds, size);
    }
}

std::unique_ptr<ServerRows> ServerRows::tryOpen(Database& db, const QString& sql, const std::vector<Bound>& bounds,
                                                RowReader::Size size)
{
    db.reconnectIfLost();
    const QSqlDriver* driver = db.connection().driver();
    static const bool ourLibrary = driverUses(driver, "PQexecParams", reinterpret_cast<const void*>(&PQexecParams));
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!ourLibrary || !handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return nullptr;
    auto* connection = *static_cast<PGconn* const*>(handle.constData());
    // A statement of the driver's still running, or a transaction that already failed, stays with the driver.
    const PGTransactionStatusType status = PQtransactionStatus(connection);
    if (status != PQTRANS_IDLE && status != PQTRANS_INTRANS)
        return nullptr;
    // One statement needs no transaction of its own to read a consistent whole.
    const bool ownTransaction = status == PQTRANS_IDLE && size == RowReader::Size::Any;
    std::unique_ptr<ServerRows> rows(new ServerRows(db, connection, ownTransaction, size));
    if (!rows->start(sql, bounds))
        return nullptr;
    return rows;
}

ServerRows::ServerRows(Database& db, pg_conn* connection, bool ownTransaction, RowReader::Size size)
    : m_db(db), m_connection(connection), m_ownTransaction(ownTransaction), m_inBlocks(size == RowReader::Size::Any)
{
    static std::atomic<int> cursors = 0;
    m_cursor = "halcyon_rows_" + QByteArray::number(++cursors);
}

ServerRows::~ServerRows()
{
    if (m_ahead)
        PQclear(takeAhead());
    if (m_result)
        PQclear(m_result);
    if (!m_finished && m_inBlocks && PQstatus(m_connection) == CONNECTION_OK)
        PQclear(PQexec(m_connection, m_ownTransaction ? "ROLLBACK" : ("CLOSE " + m_cursor).constData()));
}

bool ServerRows::start(const QString& sql, const std::vector<Bound>& bounds)
{
    std::vector<const char*> texts;
    for (const Bound& value : bounds)
        texts.push_back(value ? value->constData() : nullptr);
    if (!m_inBlocks) {
        PGresult* answer = PQexecParams(m_connection, numberedPlaceholders(sql).constData(), int(bounds.size()),
                                        nullptr, texts.data(), nullptr, nullptr, 1);
        if (PQresultStatus(answer) != PGRES_TUPLES_OK)
            refuse(answer);
        m_result = answer;
        m_rows = PQntuples(m_result);
        m_lastBlock = true;
    } else {
        if (m_ownTransaction) {
            PGresult* begun = PQexec(m_connection, "BEGIN");
            if (PQresultStatus(begun) != PGRES_COMMAND_OK)
                refuse(begun);
            PQclear(begun);
        }
        const QByteArray statement = "DECLARE " + m_cursor + " BINARY NO SCROLL CURSOR FOR " + numberedPlaceholders(sql);
        PGresult* declared = PQexecParams(m_connection, statement.constData(), int(bounds.size()), nullptr,
                                          texts.data(), nullptr, nullptr, 0);
        if (PQresultStatus(declared) != PGRES_COMMAND_OK)
            refuse(declared);
        PQclear(declared);
        // A row the first block cannot give is refused as the rows are read, as any row after it would be:
        // what the query holds is known by then, its columns are not.
        try {
            fetch();
        } catch (const DataError& error) {
            m_failure = error;
            return true;
        }
    }
    for (int i = 0; i < PQnfields(m_result); ++i) {
        const Oid oid = PQftype(m_result, i);
        const std::optional<QMetaType> type = valueType(oid);
        if (!type)
            return false;
        m_columns.push_back({*type, oid});
        m_record.append(QSqlField(QString::fromUtf8(PQfname(m_result, i)), *type));
    }
    m_recentTexts.resize(m_columns.size());
    return true;
}

int ServerRows::blockAfterFirst() const
{
    return std::clamp(kBlockBytes / (kValueBytes * std::max(PQnfields(m_result), 1)), 100, kMostBlockRows);
}

// The server makes each block after the first while the one before is read here: it is asked for as soon
// as that one has come.
void ServerRows::fetch()
{
    int block = kFirstBlock;
    PGresult* fetched = nullptr;
    if (m_ahead) {
        block = m_aheadBlock;
        fetched = takeAhead();
    } else {
        if (m_result)
            block = blockAfterFirst();
        fetched = PQexec(m_connection, fetchStatement(block).constData());
    }
    PQclear(m_result);
    m_result = nullptr;
    if (PQresultStatus(fetched) != PGRES_TUPLES_OK)
        refuse(fetched);
    m_result = fetched;
    m_rows = PQntuples(m_result);
    m_row = -1;
    m_lastBlock = m_rows < block;
    if (!m_lastBlock) {
        m_aheadBlock = blockAfterFirst();
        m_ahead = PQsendQuery(m_connection, fetchStatement(m_aheadBlock).constData()) == 1;
    }
}

QByteArray ServerRows::fetchStatement(int rows) const
{
    return "FETCH FORWARD " + QByteArray::number(rows) + " FROM " + m_cursor;
}

PGresult* ServerRows::takeAhead()
{
    m_ahead = false;
    PGresult* fetched = PQgetResult(m_connection);
    while (PGresult* more = PQgetResult(m_connection))
        PQclear(more);
    return fetched;
}

bool ServerRows::next()
{
    if (m_failure)
        throw *std::exchange(m_failure, std::nullopt);
    if (m_finished)
        return false;
    if (++m_row < m_rows)
        return true;
    if (!m_lastBlock) {
        fetch();
        if (++m_row < m_rows)
            return true;
    }
    finish();
    return false;
}

void ServerRows::finish()
{
    if (!m_inBlocks) {
        m_finished = true;
        return;
    }
    PGresult* ended = PQexec(m_connection, m_ownTransaction ? ("CLOSE " + m_cursor + "; COMMIT").constData()
                                                            : ("CLOSE " + m_cursor).constData());
    if (PQresultStatus(ended) != PGRES_COMMAND_OK)
        refuse(ended);
    PQclear(ended);
    m_finished = true;
}

void ServerRows::refuse(pg_result* result)
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString code = state ? QString::fromLatin1(state) : QString(); // the result holds it until it is cleared
    const QString message = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(m_connection)).trimmed();
    PQclear(result);
    if (m_ahead)
        PQclear(takeAhead());
    // The read's own transaction ends with it; within the clerk's, the failed scope is taken back as
    // after any statement.
    if (m_ownTransaction && PQstatus(m_connection) == CONNECTION_OK)
        PQclear(PQexec(m_connection, "ROLLBACK"));
    m_finished = true;
    throw m_db.failure(QSqlError(QStringLiteral("Unable to fetch row"), message, QSqlError::StatementError, code));
}

// The values come in the server's binary form, which it makes more cheaply than text and which needs
// no reading of digits here; each is made what the driver makes of the same value's text.
QVariant ServerRows::value(int column) const
{
    const Column& kind = m_columns[std::size_t(column)];
    if (PQgetisnull(m_result, m_row, column))
        return QVariant(kind.type);
    const char* bytes = PQgetvalue(m_result, m_row, column);
    switch (kind.oid) {
    case kBool:
        return bytes[0] != 0;
    case kInt2:
        return int(bigEndian<qint16>(bytes));
    case kInt4:
        return int(bigEndian<qint32>(bytes));
    case kInt8: {
        // As the driver: a number below 0 is a qlonglong, any other a qulonglong.
        const qint64 number = bigEndian<qint64>(bytes);
        return number < 0 ? QVariant(qlonglong(number)) : QVariant(qulonglong(number));
    }
    case kFloat4: {
        // The driver reads the float's shortest text as a double, not the float itself.
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, std::bit_cast<float>(bigEndian<quint32>(bytes)));
        return decimalOf(text, written.ptr - text);
    }
    case kFloat8:
        return std::bit_cast<double>(bigEndian<quint64>(bytes));
    case kNumeric: {
        const QByteArray text = numericText(bytes);
        return decimalOf(text.constData(), text.size());
    }
    case kDate:
        return dayOf(bigEndian<qint32>(bytes));
    default:
    {
        const QByteArrayView text(bytes, PQgetlength(m_result, m_row, column));
        std::optional<QString> made = m_recentTexts[std::size_t(column)].text(
            {text.data(), std::size_t(text.size())}, [&] { return std::optional<QString>(QString::fromUtf8(text)); });
        return QVariant(std::move(*made));
    }
    }
}

std::optional<QByteArrayView> ServerRows::textBytes(int column) const
{
    if (m_columns[std::size_t(column)].type != QMetaType::fromType<QString>() || PQgetisnull(m_result, m_row, column))
        return std::nullopt;
    return QByteArrayView(PQgetvalue(m_result, m_row, column), PQgetlength(m_result, m_row, column));
}
