#include "TestDatabase.h"
#include "data/DataError.h"
#include "data/Database.h"
#include "data/ProductLife.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

const QDate today(2026, 12, 8);

// Milk (code 1, once named "old milk") and tea are in the books. Juice (code 3) was deleted, leaving its
// rates and a movement; cocoa (code 5) left a movement and a past row; kefir (code 7) its rates only.
// A delivery type still carries the typo "juce". Milk moved on 12/1 and was delivered on 12/7 and 12/9.
class ProductLifeTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        REQUIRE_BACKEND(GetParam());
        db = openTestDatabase(GetParam());
        db->exec(u"INSERT INTO products_data (code, names, price) VALUES (1, 'milk', 36.5), (2, 'tea', 20)"_s);
        db->exec(u"INSERT INTO complete (code, names, o_c) VALUES (1, 'old milk', 1.5), (1, 'milk', 1.5), (2, 'tea', 1),"
                 " (3, 'juice', 2), (7, 'kefir', 1)"_s);
        db->exec(u"INSERT INTO pass_goods (serial, code, date_d, today_enter) VALUES (1, 3, '2026-11-30', 10),"
                 " (2, 5, '2026-11-30', 4), (3, 1, '2026-12-01', 40)"_s);
        db->exec(u"INSERT INTO send_type (serial, send_type, names) VALUES (1, 'M', 'milk'), (2, 'T', 'juce')"_s);
        db->exec(u"INSERT INTO order_date (c_code, date_d, names, subscribe_num, expense) VALUES"
                 " (1, '2026-11-20', 'old milk', 1, 36.5), (1, '2026-12-02', 'cocoa', 1, 15),"
                 " (1, '2026-12-07', 'milk', 2, 73), (1, '2026-12-09', 'milk', 2, 73)"_s);
    }

    // Every row of every table that names a product.
    QString books()
    {
        QStringList found;
        for (const QString& sql : {u"SELECT code, names, price FROM products_data ORDER BY code"_s,
                                   u"SELECT code, names, o_c FROM complete ORDER BY id"_s,
                                   u"SELECT serial, code FROM pass_goods ORDER BY serial"_s,
                                   u"SELECT serial, send_type, names FROM send_type ORDER BY serial"_s,
                                   u"SELECT c_code, date_d, names, expense FROM order_date ORDER BY date_d, names"_s})
            for (QSqlQuery query = db->exec(sql); query.next();) {
                QStringList values;
                for (int i = 0; i < query.record().count(); ++i)
                    values << query.value(i).toString();
                found << values.join(u'|');
            }
        return found.join(u'\n');
    }

    // The product's own row written as the product form writes it, then the owner in the same transaction.
    void change(const ProductIdentity& before, const ProductIdentity& after)
    {
        Transaction transaction(*db);
        db->exec(u"UPDATE products_data SET code = ?, names = ?, price = ? WHERE code = ?"_s,
                 {after.code, after.name, after.price, before.code});
        ProductLife::change(*db, before, after, today);
        transaction.commit();
    }
    void add(const ProductIdentity& product)
    {
        Transaction transaction(*db);
        db->exec(u"INSERT INTO products_data (code, names, price) VALUES (?, ?, ?)"_s,
                 {product.code, product.name, product.price});
        ProductLife::add(*db, product);
        transaction.commit();
    }

    std::unique_ptr<Database> db;
};

const ProductIdentity milk{1, u"milk"_s, 36.5};

// Each refusal says why, and the books stay as they were: the product's own row too.
TEST_P(ProductLifeTest, ANameOrCodeThatIsNotTheProductsOwnIsRefusedAndNothingIsWritten)
{
    struct Case {
        std::optional<ProductIdentity> before; // none: a new product
        ProductIdentity after;
        QString why;
    };
    const QString deletedRows = u"The delivery types or rows of a deleted product still carry the name %1."_s;
    const QList<Case> cases = {
        {{}, {6, u""_s, 10}, u"A product needs a name."_s},
        {milk, {1, u"  "_s, 36.5}, u"A product needs a name."_s},
        {{}, {6, u"tea"_s, 10}, u"Another product is already named tea."_s},
        {milk, {1, u"tea"_s, 36.5}, u"Another product is already named tea."_s},
        {{}, {6, u"juice"_s, 10}, u"The commission rates of a deleted product still carry the name juice."_s},
        {milk, {1, u"juice"_s, 36.5}, u"The commission rates of a deleted product still carry the name juice."_s},
        {milk, {1, u"cocoa"_s, 36.5}, deletedRows.arg(u"cocoa"_s)},
        {{}, {6, u"juce"_s, 10}, deletedRows.arg(u"juce"_s)},
        {{}, {3, u"lemonade"_s, 10}, u"The goods movements of a deleted product still carry the code 3."_s},
        {milk, {5, u"milk"_s, 36.5}, u"The goods movements of a deleted product still carry the code 5."_s},
        {milk, {7, u"milk"_s, 36.5}, u"The commission rates of a deleted product still carry the code 7."_s},
    };
    const QString before = books();
    for (const Case& c : cases) {
        SCOPED_TRACE((c.after.name + u' ' + QString::number(c.after.code)).toStdString());
        try {
            c.before ? change(*c.before, c.after) : add(c.after);
            ADD_FAILURE() << "taken";
        } catch (const DataError& error) {
            EXPECT_EQ(error.detail(), c.why);
        }
        EXPECT_EQ(books(), before);
    }
}

// Recoded and renamed at once, milk takes its movement and rates to code 9, its types and its rows from
// today on to "fresh milk" at the new price (2 × 40); 12/7 keeps "milk" and the rates under that name.
// Named milk again, it takes back its own name: no second row of rates.
TEST_P(ProductLifeTest, ARecodeTakesTheHistoryAlongAndANameTakenBackIsTheProductsOwn)
{
    change(milk, {9, u"fresh milk"_s, 40});
    EXPECT_EQ(books(), QStringList({
                           u"2|tea|20"_s, u"9|fresh milk|40"_s,
                           u"9|old milk|1.5"_s, u"9|milk|1.5"_s, u"2|tea|1"_s, u"3|juice|2"_s, u"7|kefir|1"_s,
                           u"9|fresh milk|1.5"_s,
                           u"1|3"_s, u"2|5"_s, u"3|9"_s,
                           u"1|M|fresh milk"_s, u"2|T|juce"_s,
                           u"1|2026-11-20|old milk|36.5"_s, u"1|2026-12-02|cocoa|15"_s, u"1|2026-12-07|milk|73"_s,
                           u"1|2026-12-09|fresh milk|80"_s,
                       })
                           .join(u'\n'));

    change({9, u"fresh milk"_s, 40}, {9, u"milk"_s, 40});
    EXPECT_EQ(db->scalar(u"SELECT count(*) FROM complete WHERE code = 9"_s).toInt(), 3);
    EXPECT_EQ(db->scalar(u"SELECT names FROM order_date WHERE date_d = '2026-12-09'"_s).toString(), u"milk"_s);
}

// Two clerks save a new product named soy at the same moment, each on his own connection: one of them
// is told the name is taken, whichever came second, and the books hold one soy.
TEST_P(ProductLifeTest, TwoClerksGivingOneNameAtOnceLeaveOneProductOfIt)
{
    const QString location = db->location();
    QStringList refusals;
    std::mutex refused;
    std::latch ready(2);
    std::vector<std::thread> clerks;
    for (const int code : {6, 8})
        clerks.emplace_back([&, code] {
            auto clerk = Database::open(location);
            ready.arrive_and_wait();
            try {
                Transaction transaction(*clerk);
                clerk->exec(u"INSERT INTO products_data (code, names, price) VALUES (?, 'soy', 15)"_s, {code});
                ProductLife::add(*clerk, {code, u"soy"_s, 15});
                transaction.commit();
            } catch (const DataError& error) {
                const std::lock_guard lock(refused);
                refusals << error.detail();
            }
        });
    for (std::thread& clerk : clerks)
        clerk.join();

    EXPECT_EQ(refusals, QStringList{u"Another product is already named soy."_s});
    EXPECT_EQ(db->scalar(u"SELECT count(*) FROM products_data WHERE names = 'soy'"_s).toInt(), 1);
    EXPECT_EQ(db->scalar(u"SELECT count(*) FROM complete WHERE names = 'soy'"_s).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, ProductLifeTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return backendName(info.param); });

} // namespace
