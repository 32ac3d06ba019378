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

} // namespace

PageStatement PageStatement::make(const FetchingGrid::Query& query, Direction direction, const QVariantList& key,
                                  int skipped, int rows)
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
    // The page's rows come from parts, each read along the index: the database merges them in order and
    // stops at a page, reading no part further than the page takes.
    QStringList parts;
    auto addPart = [&](const QStringList& conditions, const QVariantList& values) {
        parts << query.select + whereClause(conditions);
        page.values << values;
    };
    addPart({filter, keyCondition}, QVariantList(filterValues) << key);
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
    }
    page.sql = parts.join(u" union all "_s) + u" order by %1 limit %2"_s.arg(sort, QString::number(rows));
    return page;
}
