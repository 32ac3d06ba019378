#include "data/DayRows.h"

#include "data/DataError.h"
#include "data/Database.h"
#include "data/DayRowSets.h"
#include "data/ProductLife.h"
#include "data/TextRules.h"

#include <QElapsedTimer>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <functional>
#include <optional>

namespace DayRows {

namespace {

using namespace Qt::StringLiterals;

// Two writers of one day would each find it empty and write it twice; they take turns, and the bulk
// suspend waits for the rows being written. `work` runs in one scope holding the turn.
qint64 inTurn(Database& db, const std::function<qint64()>& work)
{
    Transaction transaction(db);
    db.lock(Database::Lock::DayRows);
    const qint64 written = work();
    transaction.commit();
    return written;
}

QDate lastComingDay(QDate today)
{
    return today.addDays(kComingDays - 1);
}

// The last written day: the last one holding rows, or the last of the coming days.
QDate lastWrittenDay(Database& db, QDate today)
{
    const QDate lastHolding = db.scalar(u"SELECT max(date_d) FROM order_date"_s).toDate();
    return lastHolding.isValid() ? std::max(lastHolding, lastComingDay(today)) : lastComingDay(today);
}

bool isWrittenDay(Database& db, QDate day, QDate today)
{
    if (day < today)
        return false;
    return day <= lastComingDay(today) || db.scalar(u"SELECT min(date_d) FROM order_date WHERE date_d >= ?"_s, {day}).toDate() == day;
}

// Work on the days from `first` to `last`, both included: the rows written, added or removed.
using DaysWork = std::function<qint64(QDate first, QDate last)>;

// How long one chunk of days holds the turn, about: a clerk saving meanwhile waits no longer than that.
constexpr qint64 kChunkMs = 500;
// The days of a first chunk that nothing sized, the most days a chunk may have, and how fast chunks grow.
constexpr qint64 kFirstChunkDays = 7;
constexpr qint64 kMostChunkDays = 400;
constexpr qint64 kMostGrowth = 8;
// The days of a chunk of days written in the caller's transaction.
constexpr qint64 kMonthDays = 31;
// So many customers' days, a year of them, are written in about as long as the statements' own time.
constexpr qsizetype kFewCustomers = 20;
// A SQLite writer waiting for the books tries again every so often, at most this far apart; a chunk that
// took as long as that leaves the books free as long before the next, so the waiter gets its turn.
constexpr qint64 kSqliteRetryMs = 100;

// As many days as take about kChunkMs at the pace of `days` that took `elapsedMs`, but no more than `most`.
qint64 daysFitting(qint64 days, qint64 elapsedMs, qint64 most)
{
    return std::clamp(days * kChunkMs / std::max<qint64>(1, elapsedMs), qint64(1), std::min(most, kMostChunkDays));
}

// The days from `from` to `until` (the last written day where none is given), a few whole days at a
// time, each chunk in a transaction of its own holding the turn: a clerk's save waits for one chunk,
// never for the whole run, and sees each day as before or as after it, never half of each. The first
// chunk has `days` days; each next one is sized from the work of the one before, the wait for the turn
// left out, so that it takes about kChunkMs.
qint64 inChunks(Database& db, QDate from, std::optional<QDate> until, QDate today, qint64 days, const DaysWork& work)
{
    qint64 written = 0;
    for (QDate first = from;;) {
        QElapsedTimer timer;
        bool more = false;
        written += inTurn(db, [&] {
            timer.start();
            const QDate last = until.value_or(lastWrittenDay(db, today));
            if (first > last)
                return qint64(0);
            const QDate chunkLast = std::min(first.addDays(days - 1), last);
            const qint64 done = work(first, chunkLast);
            first = chunkLast.addDays(1);
            more = first <= last;
            return done;
        });
        if (!more)
            return written;
        const qint64 elapsed = timer.elapsed();
        days = daysFitting(days, elapsed, days * kMostGrowth);
        if (db.kind() == Database::Kind::SQLite)
            QThread::msleep(std::min(elapsed, kSqliteRetryMs));
    }
}

// The written days after the coming ones, once a change and its coming days are written (which took
// `comingMs`): in chunks at once where the change had a transaction of its own (counting their rows),
// else once the caller's transaction is committed. The first chunk is sized from the coming days.
qint64 followLaterDays(Database& db, bool ownTransaction, QDate today, qint64 comingMs, const DaysWork& work)
{
    const QDate later = today.addDays(kComingDays);
    const qint64 days = daysFitting(kComingDays, comingMs, kMostChunkDays);
    if (ownTransaction)
        return inChunks(db, later, std::nullopt, today, days, work);
    db.afterCommit([&db, later, today, days, work] {
        try {
            inChunks(db, later, std::nullopt, today, days, work);
        } catch (const DataError& error) {
            // The change itself is in the books by now: the clerk is told so, not that it failed.
            throw DataError(error.kind(), error.reason(), error.message(),
                            QStringLiteral("The change is saved, but the delivery days from %1 on could not follow "
                                           "it (%2): halcyon-dayrows brings them up to date.")
                                .arg(TextRules::dateText(later), error.detail()));
        }
    });
    return 0;
}

// How many customers a change reaches.
enum class Reach { FewCustomers, ManyCustomers };

// A change's written days. The change itself, where `change` is given (false from it: nothing to
// follow), and its coming days in the change's transaction. A change that reaches few customers has
// their later days written in the same turn, so an order's save and all its days are one; the later
// days of a wider change follow it in chunks.
qint64 onWrittenDays(Database& db, QDate today, Reach reach, const DaysWork& work,
                     const std::function<bool(qint64&)>& change = {})
{
    const bool ownTransaction = !db.inTransaction();
    QElapsedTimer timer;
    bool changed = true;
    const qint64 written = inTurn(db, [&] {
        qint64 rows = 0;
        if (change && !(changed = change(rows)))
            return rows;
        timer.start();
        rows += work(today, lastComingDay(today));
        const QDate later = today.addDays(kComingDays), last = lastWrittenDay(db, today);
        return reach == Reach::FewCustomers && later <= last ? rows + work(later, last) : rows;
    });
    if (!changed || reach == Reach::FewCustomers)
        return written;
    return written + followLaterDays(db, ownTransaction, today, timer.elapsed(), work);
}

// The rows of `scope` on the days given; days up to `lastComing` are written whether rows stand on them or not.
DaysWork rowsOf(Database& db, DayRowSets::Scope scope, QDate lastComing)
{
    scope.lastComing = lastComing;
    return [&db, scope](QDate first, QDate last) mutable {
        scope.first = first;
        scope.last = last;
        return DayRowSets::bringUpToDate(db, scope);
    };
}

// The customers given by their codes.
DayRowSets::Scope named(const QList<qint32>& customers)
{
    DayRowSets::Scope scope;
    scope.customers = QStringList(customers.size(), u"?"_s).join(u", "_s);
    for (qint32 code : customers)
        scope.customerValues << code;
    return scope;
}

// The customers with an order whose `column` is `value`: those a type's change reaches.
DayRowSets::Scope ordering(const QString& column, const QString& value, const QStringList& products = {},
                           bool onlyGains = false)
{
    DayRowSets::Scope scope;
    scope.customers = u"SELECT c_code FROM order_data WHERE %1 = ?"_s.arg(column);
    scope.customerValues = {value};
    scope.products = products;
    scope.onlyGains = onlyGains;
    return scope;
}

// A type's change on the written days of its customers.
qint64 followType(Database& db, const DayRowSets::Scope& scope, QDate today, Reach reach = Reach::ManyCustomers)
{
    return onWrittenDays(db, today, reach, rowsOf(db, scope, lastComingDay(today)));
}

// A subscription type that gained or lost `day`: that day's rows of the customers with an order of the
// type, where the day is a written one. Runs in the caller's turn.
qint64 followSubscriptionDay(Database& db, const QString& subscribeType, QDate day, bool gained, QDate today)
{
    if (!isWrittenDay(db, day, today))
        return 0;
    return rowsOf(db, ordering(u"subscribe_type"_s, subscribeType, {}, gained), lastComingDay(today))(day, day);
}

// The day brought up to date for every customer where it is a written one. Runs in the caller's turn.
qint64 followDay(Database& db, QDate day, QDate today)
{
    if (!isWrittenDay(db, day, today))
        return 0;
    return rowsOf(db, {}, lastComingDay(today))(day, day);
}

} // namespace

qint64 write(Database& db, QDate first, QDate last, QDate today)
{
    first = std::max(first, today);
    if (first > last)
        return 0;
    const DaysWork everyCustomer = rowsOf(db, {}, last);
    if (db.inTransaction())
        return inTurn(db, [&] {
            // A month at a time, so no one statement runs long.
            qint64 written = 0;
            for (QDate chunkFirst = first; chunkFirst <= last; chunkFirst = chunkFirst.addDays(kMonthDays))
                written += everyCustomer(chunkFirst, std::min(chunkFirst.addDays(kMonthDays - 1), last));
            return written;
        });
    return inChunks(db, first, last, today, kFirstChunkDays, everyCustomer);
}

qint64 writeComingDays(Database& db, QDate today)
{
    return write(db, today, lastComingDay(today), today);
}

qint64 followOrders(Database& db, const QList<qint32>& customers, QDate today)
{
    if (customers.isEmpty())
        return 0;
    return followType(db, named(customers), today,
                      customers.size() <= kFewCustomers ? Reach::FewCustomers : Reach::ManyCustomers);
}

bool addSubscriptionDay(Database& db, const QString& subscribeType, QDate day, QDate today)
{
    return inTurn(db, [&] {
        if (db.scalar(u"SELECT count(*) FROM subscribe_type WHERE subscribe_type = ? AND date_d = ?"_s,
                      {subscribeType, day})
                .toInt()
            > 0)
            return qint64(0);
        db.exec(u"INSERT INTO subscribe_type (subscribe_type, date_d) VALUES (?, ?)"_s, {subscribeType, day});
        followSubscriptionDay(db, subscribeType, day, true, today);
        return qint64(1);
    }) != 0;
}

bool removeSubscriptionDay(Database& db, const QString& subscribeType, QDate day, QDate today)
{
    return inTurn(db, [&] {
        const qint64 removed = db.exec(u"DELETE FROM subscribe_type WHERE subscribe_type = ? AND date_d = ?"_s,
                                       {subscribeType, day})
                                   .numRowsAffected();
        if (removed > 0)
            followSubscriptionDay(db, subscribeType, day, false, today);
        return removed;
    }) != 0;
}

qint64 followSubscriptionType(Database& db, const QString& subscribeType, QDate today)
{
    return followType(db, ordering(u"subscribe_type"_s, subscribeType), today);
}

qint64 followDeliveryType(Database& db, const QString& sendType, const QStringList& added, const QStringList& removed,
                          QDate today)
{
    if (added.isEmpty() && removed.isEmpty())
        return 0;
    return followType(db, ordering(u"send_type"_s, sendType, added + removed, removed.isEmpty()), today);
}

qint64 followDeliveryTypeRemoved(Database& db, const QString& sendType, QDate today)
{
    return followType(db, ordering(u"send_type"_s, sendType), today);
}

// Only the money changes: the rows stand as they are, each priced as the writer prices it.
qint64 followPrice(Database& db, const QString& product, QDate today)
{
    static const QString statement = u"UPDATE order_date SET expense = "_s
                                     + DayRowSets::expenseOf(u"?"_s, u"coalesce(subscribe_num, 0)"_s)
                                     + u" WHERE names = ? AND date_d >= ? AND date_d <= ?"_s;
    return onWrittenDays(db, today, Reach::ManyCustomers, [&db, product](QDate first, QDate last) {
        const QVariant price = db.scalar(u"SELECT max(price) FROM products_data WHERE names = ?"_s, {product});
        return qint64(db.exec(statement, {price.isNull() ? 0.0 : price.toDouble(), product, first, last}).numRowsAffected());
    });
}

// The day's own rows and those written onto it later are suspended; a row that only the day's suspend
// would keep goes where no order gives it, as a fresh write of the day has it.
qint64 suspendDay(Database& db, QDate day, QDate today)
{
    return inTurn(db, [&] {
        if (!db.scalar(u"SELECT count(*) FROM suspended_day WHERE date_d = ?"_s, {day}).toInt())
            db.exec(u"INSERT INTO suspended_day (date_d) VALUES (?)"_s, {day});
        const qint64 suspended = db.exec(u"UPDATE order_date SET suspend = 1 WHERE date_d = ?"_s, {day}).numRowsAffected();
        return suspended + followDay(db, day, today);
    });
}

// The suspend cleared on every row, then the day written afresh where it is a written one: rows that
// only the holiday kept go, and what the round recorded stays.
qint64 resumeDay(Database& db, QDate day, QDate today)
{
    return inTurn(db, [&] {
        db.exec(u"DELETE FROM suspended_day WHERE date_d = ?"_s, {day});
        const qint64 resumed = db.exec(u"UPDATE order_date SET suspend = 0 WHERE date_d = ?"_s, {day}).numRowsAffected();
        return resumed + followDay(db, day, today);
    });
}

// The rows are renamed a chunk of days at a time; where rows of the new name stood already (rows an
// earlier product of that name left), a customer's day may then hold two rows of it, and the writer
// keeps the one the orders give.
qint64 followProductRenamed(Database& db, const QString& from, const QString& to, QDate today)
{
    if (from == to)
        return 0;
    const DaysWork rename = [&db, from, to, today](QDate first, QDate last) {
        const qint64 renamed =
            db.exec(u"UPDATE order_date SET names = ? WHERE names = ? AND date_d >= ? AND date_d <= ?"_s, {to, from, first, last})
                .numRowsAffected();
        // Read first: as a subquery of the writer's statements, the server would count them again for
        // every row it looks at.
        QSet<qint32> twice;
        QSqlQuery rows = db.exec(u"SELECT c_code FROM order_date WHERE names = ? AND date_d >= ? AND date_d <= ?"
                                 " GROUP BY c_code, date_d HAVING count(*) > 1"_s,
                                 {to, first, last});
        while (db.nextRow(rows))
            twice.insert(rows.value(0).toInt());
        if (twice.isEmpty())
            return renamed;
        DayRowSets::Scope doubled = named(twice.values());
        doubled.products = {to};
        return renamed + rowsOf(db, doubled, lastComingDay(today))(first, last);
    };
    return onWrittenDays(db, today, Reach::ManyCustomers, rename, [&](qint64& types) {
        if (db.scalar(u"SELECT count(*) FROM products_data WHERE names = ?"_s, {to}).toInt() > 1)
            throw DataError(DataError::Kind::Usage, u"Another product is already named %1."_s.arg(to));
        if (ProductLife::named(db, from))
            return false;
        types = db.exec(u"UPDATE send_type SET names = ? WHERE names = ?"_s, {to, from}).numRowsAffected();
        return true;
    });
}

qint64 followProductDeleted(Database& db, const QString& product, QDate today)
{
    return inTurn(db, [&] {
        if (ProductLife::named(db, product))
            return qint64(0);
        return qint64(db.exec(u"DELETE FROM order_date WHERE names = ? AND date_d >= ?"_s, {product, today}).numRowsAffected());
    });
}

qint64 followCustomerDeleted(Database& db, qint32 customer, QDate today)
{
    return inTurn(db, [&] {
        return qint64(db.exec(u"DELETE FROM order_date WHERE c_code = ? AND date_d >= ?"_s, {customer, today}).numRowsAffected());
    });
}

} // namespace DayRows
