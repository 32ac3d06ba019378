/*
 * Builds the SQL that maps product names to codes from today's products, the commission rates and
 * the delivery rows; ownerCodes runs owners() and keeps one code a name.
 */
#include "data/ProductNames.h"

#include "data/Database.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace ProductNames {

QString owners()
{
    return u"select names, code from products_data"
           " union select names, min(code) from complete where code is not null"
           " and names not in (select names from products_data where names is not null)"
           " group by names having count(distinct code) = 1"_s;
}

QString everyName()
{
    // Walks order_date's names in order: each step takes the least name above the last one, until
    // none is left.
    return u"with recursive carried(names) as (select min(names) from order_date"
           " union all select (select min(names) from order_date where names > carried.names) from carried"
           " where carried.names is not null), owner as ("_s
        + owners()
        + u") select names, code from owner union all select names, null from carried where names is not null"
          " and names not in (select names from owner where names is not null)"_s;
}

QHash<QString, qint32> ownerCodes(Database& db)
{
    QHash<QString, qint32> codes;
    QSqlQuery query = db.exec(u"select names, code from ("_s + owners() + u") owner order by code"_s);
    while (db.nextRow(query)) {
        const QString name = query.value(0).toString();
        // The rows come lowest code first, so the first code seen for a name is the one kept.
        if (!codes.contains(name))
            codes.insert(name, qint32(query.value(1).toLongLong()));
    }
    return codes;
}

} // namespace ProductNames
