// The delivery-day grid's pages over the sample business (5,000 customers and a year of delivery rows:
// about two million rows, 165,000 of them in a month): the first, a middle and the last page of the
// month view and of the all view, the last page read backwards as Ctrl+End reads it, and the pages of a
// month of two written days and of a month not yet written, each read by the grid's own statement, beside
// a plain read of 256 rows along the primary key in the same run. On SQLite and, where HALCYON_TEST_PG
// names a server, on PostgreSQL. Target: every page within twice the plain read.

#include "BenchSample.h"
#include "data/Database.h"
#include "data/RowReader.h"
#include "data/Schema.h"
#include "widgets/FetchingGrid.h"
#include "widgets/PageStatement.h"

#include <QSqlQuery>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPage = 256; // the grid's page

enum class View { Month, All, TwoDays, Unwritten };
enum class Position { First, Middle, Last, End };

// The rows 訂法全灠 shows, as it asks for them: a month of the sample, every row, the month of the
// sample's last two days, a month none of whose days is written.
FetchingGrid::Query viewRows(View view, Database::Kind kind)
{
    FetchingGrid::Query query;
    query.select = u"select * from order_date"_s;
    query.order = {u"c_code"_s, u"date_d"_s, u"id"_s};
    const QDate month = view == View::Month ? QDate(2026, 6, 1) : view == View::TwoDays ? QDate(2027, 1, 1) : QDate(2027, 2, 1);
    if (view != View::All) {
        query.filter = Schema::monthOf(u"date_d"_s, kind) + u" = ?"_s;
        query.values = {month};
    }
    return query;
}

// The statement of the page at `position`: the grid goes on after the row before it; Ctrl+End reads the
// last page backwards from the end.
PageStatement pageStatement(Database& db, View view, Position position)
{
    const FetchingGrid::Query query = viewRows(view, db.kind());
    if (position == Position::First || position == Position::End)
        return PageStatement::make(query,
                                   position == Position::End ? PageStatement::Direction::Backward : PageStatement::Direction::Forward,
                                   {}, 0, kPage);
    const QString where = query.filter.isEmpty() ? QString() : u" where "_s + query.filter;
    const int rows = db.scalar(u"select count(*) from order_date"_s + where, query.values).toInt();
    const int before = position == Position::Middle ? rows / 2 : rows - kPage;
    QSqlQuery last = db.exec(u"select c_code, date_d, id from order_date%1"
                             " order by c_code nulls first, date_d nulls first, id limit 1 offset ?"_s.arg(where),
                             QVariantList(query.values) << before - 1);
    last.next();
    return PageStatement::make(query, PageStatement::Direction::Forward, {last.value(0), last.value(1), last.value(2)}, 0,
                               kPage);
}

// A page's rows, each value taken as the grid takes it.
qsizetype readPage(Database& db, const QString& sql, const QVariantList& values)
{
    RowReader rows(db, sql, values, RowReader::Size::Page);
    const int columns = rows.record().count();
    QVector<QVector<QVariant>> page;
    while (rows.next()) {
        QVector<QVariant> row(columns);
        for (int i = 0; i < columns; ++i)
            row[i] = rows.value(i);
        page << row;
    }
    return page.size();
}

void BM_GridPage(benchmark::State& state)
{
    const auto db = openBenchSample(state);
    if (!db)
        return;
    const PageStatement page = pageStatement(*db, View(state.range(1)), Position(state.range(2)));
    qsizetype read = 0;
    for (auto _ : state)
        read = readPage(*db, page.sql, page.values);
    state.counters["rows"] = double(read);
}

// The plain way: 256 rows from the middle of the table along its primary key, each value taken as the
// grid takes it.
void BM_PlainIndexRead(benchmark::State& state)
{
    const auto db = openBenchSample(state);
    if (!db)
        return;
    const qint64 from = db->scalar(u"select max(id) / 2 from order_date"_s).toLongLong();
    qsizetype read = 0;
    for (auto _ : state)
        read = readPage(*db, u"select * from order_date where id > ? order by id limit ?"_s, {from, kPage});
    state.counters["rows"] = double(read);
}

// Each database's plain read first, then its pages: the month view's first, middle, last and Ctrl+End
// pages, the all view's, then the first and Ctrl+End pages of a month of two days and of an unwritten one.
void registerBenchmarks()
{
    static const char* const names[] = {"BM_GridPage/month", "BM_GridPage/all", "BM_GridPage/two_days", "BM_GridPage/unwritten"};
    for (int server : {0, 1}) {
        benchmark::RegisterBenchmark("BM_PlainIndexRead", BM_PlainIndexRead)
            ->ArgNames({"pg"})
            ->Arg(server)
            ->Unit(benchmark::kMillisecond);
        for (View view : {View::Month, View::All, View::TwoDays, View::Unwritten})
            for (Position position : {Position::First, Position::Middle, Position::Last, Position::End}) {
                const bool thin = view == View::TwoDays || view == View::Unwritten;
                if (thin && (position == Position::Middle || position == Position::Last))
                    continue;
                benchmark::RegisterBenchmark(names[int(view)], BM_GridPage)
                    ->ArgNames({"pg", "view", "at"})
                    ->Args({server, int(view), int(position)})
                    ->Unit(benchmark::kMillisecond);
            }
    }
}

} // namespace

int main(int argc, char** argv)
{
    registerBenchmarks();
    return runBenchmarks(argc, argv);
}
