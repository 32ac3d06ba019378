#include "TestDatabase.h"
#include "data/Database.h"
#include "data/DayRows.h"
#include "samplegen/SampleBusiness.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <functional>
#include <iostream>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace {

using namespace Qt::StringLiterals;

// A small sample business whose books hold what years of use leave behind: a second row of one
// customer, day and product (some with a bottle added by the round), rows of a name no product has any
// more, a delivery type's row naming no product and one naming a product twice, customers' own
// suspends, and a holiday. Every kind of change, in shuffled orders, must leave the written days as a
// fresh write gives them, and no day may deliver one customer's product twice.
class DayRowChangesTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        REQUIRE_BACKEND(GetParam());
    }

    void makeBusiness()
    {
        db = openTestDatabase(GetParam());
        SampleBusiness::fill(*db, SampleSize{.customers = 16, .employees = 2, .products = 4, .days = 21,
                                             .firstDay = QDate(2026, 3, 2), .seed = 5});
        db->exec(u"INSERT INTO order_date (c_code, date_d, names, subscribe_num, expense, milk_area, bottle_type, add_num)"
                 " SELECT c_code, date_d, names, subscribe_num, expense, milk_area, bottle_type, id % 2 FROM order_date"
                 " WHERE date_d >= ? AND id % 5 = 0"_s,
                 {today});
        db->exec(u"INSERT INTO order_date (c_code, date_d, names, subscribe_num, refund, milk_area)"
                 " SELECT c_code, date_d, ?, 2, id % 2, milk_area FROM order_date WHERE date_d >= ? AND id % 9 = 0"_s,
                 {oldName, today});
        db->exec(u"UPDATE order_date SET suspend = 1 WHERE id % 11 = 0"_s);
        const QString type = db->scalar(u"SELECT min(send_type) FROM send_type"_s).toString();
        db->exec(u"INSERT INTO send_type (serial, send_type, names) SELECT max(serial) + 1, ?, NULL FROM send_type"_s, {type});
        db->exec(u"INSERT INTO send_type (serial, send_type, names) SELECT max(serial) + 1, ?, '' FROM send_type"_s, {type});
        db->exec(u"INSERT INTO send_type (serial, send_type, names) SELECT (SELECT max(serial) + 1 FROM send_type), send_type,"
                 " names FROM send_type WHERE serial = (SELECT min(serial) FROM send_type)"_s);
        DayRows::suspendDay(*db, today.addDays(2), today);
        DayRows::write(*db, today, lastWritten(), today);
        pastBefore = past();
    }

    QDate lastWritten() { return db->scalar(u"SELECT max(date_d) FROM order_date"_s).toDate(); }

    // Every row before today, in one text.
    QStringList past()
    {
        QStringList lines;
        QSqlQuery query = db->exec(u"SELECT id, c_code, date_d, names, subscribe_num, add_num, expense, suspend"
                                   " FROM order_date WHERE date_d < ? ORDER BY id"_s,
                                   {today});
        while (query.next())
            lines << QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                                 query.value(3).toString(), query.value(4).toString(), query.value(5).toString(),
                                 query.value(6).toString(), query.value(7).toString()}
                         .join(u'|');
        return lines;
    }

    int keysDeliveredTwice()
    {
        return db
            ->scalar(u"SELECT count(*) FROM (SELECT c_code, date_d, names FROM order_date WHERE date_d >= ?"
                     " AND subscribe_num <> 0 GROUP BY c_code, date_d, names HAVING count(*) > 1) twice"_s,
                     {today})
            .toInt();
    }

    // The `n`th value of a one-column query, `n` taken round its rows; null where it gives none.
    QVariant pick(const QString& sql, const QVariantList& values = {})
    {
        QVariantList found;
        QSqlQuery query = db->exec(sql, values);
        while (query.next())
            found << query.value(0);
        return found.isEmpty() ? QVariant() : found.at(qsizetype(dice() % found.size()));
    }

    QDate aDayAhead() { return today.addDays(qint64(dice() % 17)); }

    struct Change {
        const char* name;
        std::function<void()> make;
    };

    std::vector<Change> changes()
    {
        const auto customerOf = [this](const QVariant& order) {
            return db->scalar(u"SELECT c_code FROM order_data WHERE o_code = ?"_s, {order}).toInt();
        };
        const auto someOrder = [this] { return pick(u"SELECT o_code FROM order_data ORDER BY o_code"_s); };
        const auto someCustomer = [this] { return pick(u"SELECT c_code FROM customer_data ORDER BY c_code"_s); };
        const auto someSendType = [this] { return pick(u"SELECT DISTINCT send_type FROM send_type ORDER BY send_type"_s).toString(); };
        const auto someCalendar = [this] { return pick(u"SELECT DISTINCT subscribe_type FROM subscribe_type ORDER BY subscribe_type"_s).toString(); };
        const auto someProduct = [this] { return pick(u"SELECT names FROM products_data ORDER BY code"_s).toString(); };
        return {
            {"an order's amount",
             [=, this] {
                 const QVariant order = someOrder();
                 db->exec(u"UPDATE order_data SET amount = amount + 1 WHERE o_code = ?"_s, {order});
                 DayRows::followOrders(*db, {customerOf(order)}, today);
             }},
            {"an order cancelled",
             [=, this] {
                 const QVariant order = someOrder();
                 db->exec(u"UPDATE order_data SET cancel = 1 WHERE o_code = ?"_s, {order});
                 DayRows::followOrders(*db, {customerOf(order)}, today);
             }},
            {"an order deleted",
             [=, this] {
                 const QVariant order = someOrder();
                 const int customer = customerOf(order);
                 db->exec(u"DELETE FROM order_data WHERE o_code = ?"_s, {order});
                 DayRows::followOrders(*db, {customer}, today);
             }},
            {"a new order",
             [=, this] {
                 const QVariant customer = someCustomer();
                 db->exec(u"INSERT INTO order_data (c_code, start_date, input_date, amount, subscribe_type, send_type,"
                          " bottle_type) VALUES (?, ?, ?, 2, ?, ?, '紙盒')"_s,
                          {customer, today, today, someCalendar(), someSendType()});
                 DayRows::followOrders(*db, {customer.toInt()}, today);
             }},
            {"a customer's milk area",
             [=, this] {
                 const QVariant customer = someCustomer();
                 db->exec(u"UPDATE customer_data SET milk_area = milk_area % 8 + 1 WHERE c_code = ?"_s, {customer});
                 DayRows::followOrders(*db, {customer.toInt()}, today);
             }},
            {"a customer's standing",
             [=, this] {
                 const QVariant customer = someCustomer();
                 db->exec(u"UPDATE customer_data SET cancel = 1 - cancel WHERE c_code = ?"_s, {customer});
                 DayRows::followOrders(*db, {customer.toInt()}, today);
             }},
            {"a customer deleted",
             [=, this] {
                 const QVariant customer = someCustomer();
                 db->exec(u"DELETE FROM order_data WHERE c_code = ?"_s, {customer});
                 db->exec(u"DELETE FROM customer_data WHERE c_code = ?"_s, {customer});
                 DayRows::followCustomerDeleted(*db, customer.toInt(), today);
             }},
            {"a delivery type gains a product",
             [=, this] {
                 const QString type = someSendType(), product = someProduct();
                 db->exec(u"INSERT INTO send_type (serial, send_type, names) SELECT max(serial) + 1, ?, ? FROM send_type"_s,
                          {type, product});
                 DayRows::followDeliveryType(*db, type, {product}, {}, today);
             }},
            {"a delivery type loses a product",
             [=, this] {
                 const QString type = someSendType();
                 const QString product = pick(u"SELECT names FROM send_type WHERE send_type = ? AND names <> '' ORDER BY serial"_s, {type}).toString();
                 db->exec(u"DELETE FROM send_type WHERE send_type = ? AND names = ?"_s, {type, product});
                 DayRows::followDeliveryType(*db, type, {}, {product}, today);
             }},
            {"a delivery type taken away",
             [=, this] {
                 const QString type = someSendType();
                 db->exec(u"DELETE FROM send_type WHERE send_type = ?"_s, {type});
                 DayRows::followDeliveryTypeRemoved(*db, type, today);
             }},
            {"a calendar day added", [=, this] { DayRows::addSubscriptionDay(*db, someCalendar(), aDayAhead(), today); }},
            {"a calendar day taken out",
             [=, this] {
                 const QString calendar = someCalendar();
                 const QDate day = pick(u"SELECT date_d FROM subscribe_type WHERE subscribe_type = ? AND date_d >= ?"
                                        " ORDER BY date_d"_s,
                                        {calendar, today})
                                       .toDate();
                 DayRows::removeSubscriptionDay(*db, calendar, day, today);
             }},
            {"a calendar taken away",
             [=, this] {
                 const QString calendar = someCalendar();
                 db->exec(u"DELETE FROM subscribe_type WHERE subscribe_type = ?"_s, {calendar});
                 DayRows::followSubscriptionType(*db, calendar, today);
             }},
            {"a price",
             [=, this] {
                 const QString product = someProduct();
                 db->exec(u"UPDATE products_data SET price = price + 3 WHERE names = ?"_s, {product});
                 DayRows::followPrice(*db, product, today);
             }},
            {"a holiday", [=, this] { DayRows::suspendDay(*db, aDayAhead(), today); }},
            {"a holiday's end", [=, this] { DayRows::resumeDay(*db, aDayAhead(), today); }},
            {"a product renamed onto a name old rows carry",
             [=, this] {
                 const QString product = someProduct();
                 const QString name = product == oldName || db->scalar(u"SELECT count(*) FROM products_data WHERE names = ?"_s, {oldName}).toInt()
                                          ? product + u"新"_s
                                          : oldName;
                 db->exec(u"UPDATE products_data SET names = ? WHERE names = ?"_s, {name, product});
                 DayRows::followProductRenamed(*db, product, name, today);
             }},
            {"a customer's own suspend",
             [=, this] {
                 db->exec(u"UPDATE order_date SET suspend = 1 WHERE id = ?"_s,
                          {pick(u"SELECT id FROM order_date WHERE date_d >= ? ORDER BY id"_s, {today})});
             }},
            {"a login", [=, this] { DayRows::writeComingDays(*db, today); }},
        };
    }

    const QDate today = QDate(2026, 3, 6);
    const QString oldName = u"舊品"_s;
    std::mt19937 dice;
    std::unique_ptr<Database> db;
    QStringList pastBefore;
};

TEST_P(DayRowChangesTest, EveryChangeInAnyOrderLeavesWhatAFreshWriteGives)
{
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        dice.seed(seed);
        makeBusiness();
        ASSERT_EQ(DayRows::write(*db, today, lastWritten(), today), 0);
        ASSERT_GT(db->scalar(u"SELECT count(*) FROM order_date WHERE names = ?"_s, {oldName}).toInt(), 0);
        std::vector<Change> all = changes();
        std::shuffle(all.begin(), all.end(), dice);
        for (const Change& change : all) {
            SCOPED_TRACE(change.name);
            // Half the changes are made in a transaction of their own, as the forms make them.
            if (dice() % 2) {
                Transaction transaction(*db);
                change.make();
                transaction.commit();
            } else {
                change.make();
            }
            EXPECT_EQ(DayRows::write(*db, today, lastWritten(), today), 0) << "a fresh write changes nothing";
            EXPECT_EQ(keysDeliveredTwice(), 0);
        }
        EXPECT_EQ(past(), pastBefore);
    }
}

// A clerk saves orders over and over while a delivery type with most customers loses its product across
// many days written ahead, from the moment the type's own change is committed: every save succeeds, none
// waits long, and some are made before the change is through.
TEST_P(DayRowChangesTest, AClerkSavesWhileALongChangeRuns)
{
    db = openTestDatabase(GetParam());
    SampleBusiness::fill(*db, SampleSize{.customers = 1500, .employees = 2, .products = 2, .days = 200,
                                         .firstDay = today, .seed = 3});
    if (db->kind() == Database::Kind::PostgreSQL)
        db->exec(u"ANALYZE"_s); // as the server's autovacuum would before long
    const QString type = db->scalar(u"SELECT send_type FROM order_data GROUP BY send_type ORDER BY count(*) DESC, send_type"_s)
                             .toString();
    const QString product = db->scalar(u"SELECT min(names) FROM send_type WHERE send_type = ?"_s, {type}).toString();

    std::atomic<bool> changing = true;
    int savesDuring = 0;
    qint64 longestWait = 0;
    std::string failure;
    std::thread saves([&] {
        // A connection belongs to the thread that opened it.
        const auto clerk = openSecondConnection(*db);
        try {
            // The type's own change is committed: its later days are being followed.
            while (clerk->scalar(u"SELECT count(*) FROM send_type WHERE send_type = ? AND names = ?"_s, {type, product}).toInt())
                std::this_thread::yield();
            for (int order = 1; changing; ++order) {
                QElapsedTimer waited;
                waited.start();
                Transaction transaction(*clerk);
                clerk->exec(u"UPDATE order_data SET amount = amount + 1 WHERE o_code = ?"_s, {order});
                DayRows::followOrders(*clerk, {clerk->scalar(u"SELECT c_code FROM order_data WHERE o_code = ?"_s, {order}).toInt()},
                                      today);
                transaction.commit();
                longestWait = std::max(longestWait, waited.elapsed());
                savesDuring += changing ? 1 : 0;
            }
        } catch (const DataError& error) {
            failure = error.message().toStdString();
        }
    });
    QElapsedTimer change;
    change.start();
    {
        Transaction transaction(*db);
        db->exec(u"DELETE FROM send_type WHERE send_type = ? AND names = ?"_s, {type, product});
        DayRows::followDeliveryType(*db, type, {}, {product}, today);
        transaction.commit();
    }
    changing = false;
    saves.join();
    std::cout << "the change took " << change.elapsed() << " ms, the longest save " << longestWait << " ms, "
              << savesDuring << " saves\n";

    EXPECT_EQ(failure, "");
    EXPECT_LT(longestWait, 1000);
    EXPECT_GE(savesDuring, 1);
    EXPECT_EQ(DayRows::write(*db, today, lastWritten(), today), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, DayRowChangesTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return backendName(info.param); });

} // namespace
