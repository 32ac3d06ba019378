/*
 * Tests adding and removing the products of a delivery type on SQLite and PostgreSQL. Each test
 * starts with milk and tea, a daily order of 2 milk under type A, and day rows written from today.
 * books() flattens the type's products and the day rows, totalled per product, so a refused call
 * can be checked to leave everything as it was. The second test holds the day-row lock on another
 * connection.
 */
#include "TestDatabase.h"
#include "data/DataError.h"
#include "data/Database.h"
#include "data/DayRows.h"
#include "data/DeliveryTypeProducts.h"

#include <QSqlQuery>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

const QDate today(2026, 12, 8);

// Type "A" sends milk; Ash orders 2 of type A every day and his coming days are written. Tea exists too.
class DeliveryTypeProductsTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        REQUIRE_BACKEND(GetParam());
        db = openTestDatabase(GetParam());
        db->exec(u"insert into products_data (code, names, price) values (1, 'milk', 36.5), (2, 'tea', 20)"_s);
        db->exec(u"insert into order_kind (subscribe_type) values ('daily')"_s);
        // Every December day is marked as a 'daily' day, so the order falls on each written day.
        for (QDate day(2026, 12, 1); day.month() == 12; day = day.addDays(1))
            db->exec(u"insert into subscribe_type (subscribe_type, date_d) values ('daily', ?)"_s, {day});
        db->exec(u"insert into send_kind (send_type) values ('A')"_s);
        db->exec(u"insert into send_type (serial, send_type, names) values (1, 'A', 'milk')"_s);
        db->exec(u"insert into customer_data (c_code, name, milk_area) values (1, 'Ash', 1)"_s);
        db->exec(u"insert into order_data (c_code, start_date, amount, subscribe_type, send_type) values"
                 " (1, '2026-12-01', 2, 'daily', 'A')"_s);
        // Writes the day rows from today on; the fixture's books show three of them for milk.
        DayRows::writeComingDays(*db, today);
    }

    // The type's products and the products of the written days, with their money.
    QStringList books()
    {
        QStringList lines;
        QSqlQuery types = db->exec(u"select serial, send_type, names from send_type order by serial"_s);
        while (types.next())
            lines << u"%1 %2 %3"_s.arg(types.value(0).toInt()).arg(types.value(1).toString(), types.value(2).toString());
        // Grouping by name gives one line per product: three milk rows at 2 × 36.5 = 73 each make
        // 219.
        QSqlQuery days = db->exec(u"select names, count(*), sum(expense) from order_date group by names order by names"_s);
        while (days.next())
            lines << u"%1 x%2 %3"_s.arg(days.value(0).toString()).arg(days.value(1).toInt()).arg(days.value(2).toDouble());
        return lines;
    }

    std::unique_ptr<Database> db;
};

TEST_P(DeliveryTypeProductsTest, ANameNoProductHasIsRefusedWithItsReasonAndNothingWritten)
{
    // After the rename, "tea" names no product; "juce" never did, and an empty name has none.
    db->exec(u"update products_data set names = 'green tea' where names = 'tea'"_s); // renamed since a list was read
    const QStringList before = books();
    ASSERT_EQ(before, (QStringList{u"1 A milk"_s, u"milk x3 219"_s}));
    for (const QString& product : {u"juce"_s, QString(), u"tea"_s}) {
        try {
            // The list also holds a good name, yet the whole call is refused, so green tea is not
            // added either.
            DeliveryTypeProducts::add(*db, u"A"_s, {u"green tea"_s, product}, 2, today);
            ADD_FAILURE() << "taken: '" << product.toStdString() << "'";
        } catch (const DataError& error) {
            EXPECT_TRUE(error.message().contains(product.isEmpty() ? u"needs a name"_s : u"'%1'"_s.arg(product)))
                << error.message().toStdString();
        }
        EXPECT_EQ(books(), before) << product.toStdString();
    }

    // Milk is already sent and green tea comes twice, so only one green tea is returned and added:
    // three rows at 2 × 20 = 40 give 120.
    EXPECT_EQ(DeliveryTypeProducts::add(*db, u"A"_s, {u"milk"_s, u"green tea"_s, u"green tea"_s}, 2, today),
              QStringList{u"green tea"_s})
        << "what the type sends already is not added again";
    EXPECT_EQ(books(), (QStringList{u"1 A milk"_s, u"2 A green tea"_s, u"green tea x3 120"_s, u"milk x3 219"_s}));

    // Removing milk also drops its day rows; a second remove finds nothing and returns false.
    EXPECT_TRUE(DeliveryTypeProducts::remove(*db, u"A"_s, u"milk"_s, today));
    EXPECT_FALSE(DeliveryTypeProducts::remove(*db, u"A"_s, u"milk"_s, today));
    EXPECT_EQ(books(), (QStringList{u"2 A green tea"_s, u"green tea x3 120"_s}));
}

// Another clerk renames tea in the day-row writers' turn: the check waits for the turn, and then finds
// no tea, rather than writing a name that is gone by the time the rename is seen.
TEST_P(DeliveryTypeProductsTest, TheNamesAreLookedUpInTheDayRowWritersTurn)
{
    auto other = openSecondConnection(*db);
    const QStringList before = books();
    {
        Transaction renaming(*other);
        other->lock(Database::Lock::DayRows);
        other->exec(u"update products_data set names = 'green tea' where names = 'tea'"_s);
        // A short wait turns the held turn into a Busy refusal rather than a long block.
        db->setLockTimeout(200);
        try {
            DeliveryTypeProducts::add(*db, u"A"_s, {u"tea"_s}, 2, today);
            ADD_FAILURE() << "written while another writer held the turn";
        } catch (const DataError& error) {
            EXPECT_EQ(error.reason(), DataError::Reason::Busy) << error.message().toStdString();
        }
        // The usual timeout is restored before the rename commits, so the next add waits normally.
        db->useUsualLockTimeout();
        renaming.commit();
    }
    // Now that the rename is seen, tea no longer exists and the add is refused.
    EXPECT_THROW(DeliveryTypeProducts::add(*db, u"A"_s, {u"tea"_s}, 2, today), DataError);
    EXPECT_EQ(books(), before);
}

INSTANTIATE_TEST_SUITE_P(Backends, DeliveryTypeProductsTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return backendName(info.param); });

} // namespace
