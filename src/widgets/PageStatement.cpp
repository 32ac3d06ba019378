#include "widgets/PageStatement.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Conditions joined by "and" into a where clause, the empty ones left out.
QString whereClause(QStringList conditions)
{
    conditions.removeAll(QString());
    return conditions.isEmpty() ? QString() : u" where "_s + conditions.join(u" and "_s);
}

QString placeholders(qsizetype count)
{
    return QStringList(count, u"?"_s).join(u", "_s);
}

// The condition that the filter keeps a row of the table at all. SQLite finds one along the filter's own
// index. PostgreSQL, where the costs tie, would rather scan the table for it than seek that index, and
// books written day by day hold a late month's rows at the table's far end: asked for the first row in
// the grid's order, it seeks the order's index instead.
QString anyRowKept(const QString& table, const QString& filter, const QString& sort, Database::Kind kind)
{
    if (kind == Database::Kind::SQLite)
        return u"exists (select 1 from %1 where %2)"_s.arg(table, filter);
    return u"(select 1 from %1 where %2 order by %3 limit 1) is not null"_s.arg(table, filter, sort);
}

} // namespace

PageStatement PageStatement::make(const FetchingGrid::Query& query, const QString& table, Database::Kind kind,
                                  Direction direction, const QVariantList& key, int skipped, int rows)
{
    const bool backward = direction == Direction::Backward;
    QStringList terms;
    for (const QString& column : query.order)
        terms << column + (backward ? u" desc nulls last"_s : u" nulls first"_s);
    const QString sort = terms.join(u", "_s);
    const QString filter = query.filter.isEmpty() ? QString() : u"(%1)"_s.arg(query.filter);
    const QVariantList& filterValues = query.values;

    PageStatement page;
    // A null compares with no value: the rows are counted off instead.
    if (std::any_of(key.cbegin(), key.cend(), [](const QVariant& value) { return value.isNull(); })) {
        page.sql = query.select + whereClause({filter}) + u" order by %1 limit ? offset ?"_s.arg(sort);
        page.values = QVariantList(filterValues) << rows << skipped;
        return page;
    }

    const bool keyed = !key.isEmpty();
    const QString keyCondition = keyed ? u"(%1) %2 (%3)"_s.arg(query.order.join(u", "_s), backward ? u"<"_s : u">"_s,
                                                             placeholders(key.size()))
                                       : QString();
    const QString first = query.order.constFirst();
    const bool seek = query.fewPerFirstValue && !table.isEmpty();
    if (seek) {
        // The values of the first column from the key's on, each found by a seek, with the rows the page
        // would take from each counted, until there are enough; none where the filter keeps no row at all.
        const QString extreme = backward ? u"max"_s : u"min"_s;
        page.sql = u"with recursive leading_values (leading_value, rows_found) as (select (select %1(%2) from %3%4),"
                   " cast(0 as bigint)%5 union all select (select %1(%2) from %3 where %2 %6 leading_value),"
                   " rows_found + (select count(*) from %3 where %2 = leading_value%7%8) from leading_values"
                   " where leading_value is not null and rows_found < %9) "_s
                       .arg(extreme, first, table,
                            keyed ? u" where %1 %2 ?"_s.arg(first, backward ? u"<="_s : u">="_s) : QString(),
                            filter.isEmpty() ? QString() : u" where "_s + anyRowKept(table, filter, sort, kind),
                            backward ? u"<"_s : u">"_s, filter.isEmpty() ? QString() : u" and "_s + filter,
                            keyed ? u" and "_s + keyCondition : QString(), QString::number(rows));
        if (keyed)
            page.values << key.constFirst();
        page.values << filterValues << filterValues << key;
    }

    // The page's rows come from parts, each read along the index: the database merges them in order and
    // stops at a page, reading no part further than the page takes.
    QStringList parts;
    auto addPart = [&](const QStringList& conditions, const QVariantList& values) {
        parts << query.select + whereClause(conditions);
        page.values << values;
    };
    addPart({filter, keyCondition, seek ? first + u" in (select leading_value from leading_values)"_s : QString()},
            QVariantList(filterValues) << key);
    // Rows that hold a null in an order column sort before every row that shares the columns before it
    // and holds a value there: no comparison finds them, so they are sought apart where the page may hold
    // them. Read on after a key, there are none; the first column's nulls come first of all.
    if (keyed && backward) {
        for (qsizetype column = 0; column + 1 < query.order.size(); ++column) { // the last is the key, never null
            QStringList same;
            for (qsizetype before = 0; before < column; ++before)
                same << query.order[before] + u" = ?"_s;
            same << query.order[column] + u" is null"_s;
            addPart({filter, same.join(u" and "_s)}, QVariantList(filterValues) << key.mid(0, column));
        }
    } else if (!keyed && seek) {
        addPart({filter, first + u" is null"_s}, filterValues);
    }
    page.sql += parts.join(u" union all "_s) + u" order by %1 limit %2"_s.arg(sort, QString::number(rows));
    return page;
}
