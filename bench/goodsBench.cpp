// The goods forms over a year of a 5,000-customer business (about two million order_date rows).
// Goods entry: moving to another product (figures, the day's expected total, the latest movement row)
// under 15 ms, beside the bare day-sum query. Expected shipments: the listing through its data source
// and grid, within 1.2 times the same SELECT read by hand, for a day (under 30 ms), a month (under
// 250 ms) and the year (under 2 s), on SQLite and, where HALCYON_TEST_PG names a server, on PostgreSQL.
// Run: build/bench/goodsBench (the first run fills the sample database).

#include "BenchSample.h"
#include "core/AppContext.h"
#include "data/DataSource.h"
#include "data/Database.h"
#include "stock/StockForms.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

QString g_database;
const QDate kDay(2026, 6, 15);

// A form of the stock folder opened on the sample database, shown as a clerk would see it.
struct OpenForm {
    OpenForm(std::unique_ptr<Database> books, const QString& name, QDate today)
        : db(std::move(books)), clock(today), app(*db, messages, clock)
    {
        registerStockForms(app);
        form = OpenFormCommand(app)(name);
        form->resize(form->sizeHint());
        QApplication::processEvents();
    }
    ~OpenForm() { delete form; }

    Recordset& gridRows() { return form->findChild<DataGrid*>(u"DataGrid1"_s)->dataSource()->recordset(); }

    std::unique_ptr<Database> db;
    SilentMessages messages;
    FixedClock clock;
    AppContext app;
    QWidget* form = nullptr;
};

void goodsEntryMovesToAnotherProduct(benchmark::State& state)
{
    OpenForm entry(Database::open(g_database), u"進貨表單"_s, kDay);
    Recordset& products = entry.gridRows();
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % products.recordCount();
        products.moveTo(row);
        QApplication::processEvents();
    }
}

// The expected total of one product and day, alone.
void bareDaySum(benchmark::State& state)
{
    const auto db = Database::open(g_database);
    QStringList names;
    for (QSqlQuery query = db->exec(u"select names from products_data order by code"_s); query.next();)
        names << query.value(0).toString();
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % names.size();
        benchmark::DoNotOptimize(db->scalar(u"select sum(subscribe_num + give_num + add_num - subtract_num) "
                                            "as 總瓶數 from order_date where names = ? and date_d = ?"_s,
                                            {names[row], kDay}));
    }
}

// The ranges of the listing: a day, a month, the year.
QDate rangeEnd(int days) { return kDay.addDays(days - 1); }
QDate rangeStart(int days) { return days > 31 ? QDate(2026, 1, 1) : kDay; }

// The listing's SELECT: every product name the books hold, found along the delivery rows' index, and
// each name's delivered rows of the range summed along it.
const QString kListing =
    u"with shipped as materialized (select named.code, named.names, products_data.store, "
    "(select sum(case when (order_date.subscribe_num + order_date.give_num + order_date.add_num - "
    "order_date.subtract_num) < 0 then 0 else (order_date.subscribe_num + order_date.give_num + "
    "order_date.add_num - order_date.subtract_num) end) from order_date where order_date.names = named.names "
    "and order_date.date_d >= ? and order_date.date_d <= ? and order_date.refund = 0 and order_date.suspend = 0) "
    "as 預計出貨總瓶數 from (with recursive carried(names) as (select min(names) from order_date union all "
    "select (select min(names) from order_date where names > carried.names) from carried "
    "where carried.names is not null), owner as (select names, code from products_data union "
    "select names, min(code) from complete where code is not null and names not in "
    "(select names from products_data where names is not null) group by names having count(distinct code) = 1) "
    "select names, code from owner union all select names, null from carried where names is not null "
    "and names not in (select names from owner where names is not null)) named "
    "left join products_data on products_data.code = named.code) "
    "select * from shipped where 預計出貨總瓶數 is not null "
    "order by 預計出貨總瓶數, case when code is null then 1 else 0 end, code, names"_s;

// "exit amount sort": the listing's query, its rows into the data source and the grid's model. The
// repaint that follows is left out: it costs the same few milliseconds whatever the range.
void expectedShipmentsListing(benchmark::State& state)
{
    auto db = openBenchSample(state);
    if (!db)
        return;
    const int days = int(state.range(1));
    OpenForm listing(std::move(db), u"日期出貨"_s, kDay);
    listing.form->findChild<QDateEdit*>(u"DTPicker2"_s)->setDate(rangeEnd(days));
    listing.form->findChild<QDateEdit*>(u"DTPicker1"_s)->setDate(rangeStart(days));
    auto* byTotal = listing.form->findChild<QPushButton*>(u"出貨數量排序"_s);
    for (auto _ : state)
        byTotal->click();
    state.counters["rows"] = listing.gridRows().recordCount();
}

// The same SELECT read by hand, every value of every row.
void expectedShipmentsByHand(benchmark::State& state)
{
    const auto db = openBenchSample(state);
    if (!db)
        return;
    const int days = int(state.range(1));
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery query = db->exec(kListing, {rangeStart(days), rangeEnd(days)});
        const int columns = query.record().count();
        for (rows = 0; query.next(); ++rows)
            for (int i = 0; i < columns; ++i)
                benchmark::DoNotOptimize(query.value(i));
    }
    state.counters["rows"] = rows;
}

BENCHMARK(goodsEntryMovesToAnotherProduct)->Unit(benchmark::kMillisecond);
BENCHMARK(bareDaySum)->Unit(benchmark::kMillisecond);
// SQLite and PostgreSQL; 1 day, 30 days, 365 days (from the first of January).
BENCHMARK(expectedShipmentsListing)->ArgsProduct({{0, 1}, {1, 30, 365}})->Unit(benchmark::kMillisecond);
BENCHMARK(expectedShipmentsByHand)->ArgsProduct({{0, 1}, {1, 30, 365}})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, &g_database);
}
