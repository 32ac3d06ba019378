#include "accounts/DailyReport.h"

#include "data/Database.h"
#include "data/Decimal.h"
#include "data/DeliveredRows.h"
#include "data/ProductNames.h"
#include "sheets/SpreadsheetWriter.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

constexpr int firstRow = 4;

// The bottles a row takes off from: its added ones and, unless the row is refunded or suspended, its
// subscribed ones, which the refunded and suspended sums take off themselves.
const QString heldBottles = u"add_num + case when "_s + DeliveredRows::condition() + u" then subscribe_num else 0 end"_s;

// The day's five sums of every area, product and bottle type in one pass. Rows whose customer is
// gone do not count; a refund or suspend sum over rows of which none is flagged stays null. Each row
// nets what it delivers, never below 0: bottles taken off count up to those it holds, and a row both
// refunded and suspended is cancelled once, with the refunded ones.
const QString sumsStatement =
    u"select order_date.milk_area, names, bottle_type, sum(subscribe_num), sum(add_num), sum("_s
    + DeliveredRows::takenOff(heldBottles)
    + u"), sum(case when refund = 1 then subscribe_num end), sum(case when suspend = 1 and refund = 0 then subscribe_num end)"
      " from order_date, customer_data"
      " where order_date.c_code = customer_data.c_code and order_date.date_d = ?"_s;
const QString sumsGrouping = u" group by order_date.milk_area, names, bottle_type"_s;

// The day's product blocks, as the day showed them: each product by code, today's and those deleted
// since, under the names the day's rows carry for it, or today's product under its own name where they
// carry none; last, by name, the names whose product the books do not know.
QStringList productBlocks(Database& db, const QDate& day)
{
    const QHash<QString, qint32> owners = ProductNames::ownerCodes(db);
    std::map<qint32, QStringList> namesByCode;
    QStringList ownerless;
    QSqlQuery carried = db.exec(u"select distinct order_date.names from order_date, customer_data"
                                " where order_date.c_code = customer_data.c_code and order_date.date_d = ?"
                                " order by order_date.names"_s,
                                {day});
    while (db.nextRow(carried)) {
        const QString name = carried.value(0).toString();
        if (const auto owner = owners.constFind(name); owner != owners.cend())
            namesByCode[*owner] << name;
        else
            ownerless << name;
    }
    QSqlQuery products = db.exec(u"select code, names from products_data order by code"_s);
    while (db.nextRow(products)) {
        QStringList& names = namesByCode[qint32(products.value(0).toLongLong())];
        if (names.isEmpty())
            names << products.value(1).toString();
    }
    QStringList blocks;
    for (const auto& [code, names] : namesByCode)
        blocks << names;
    return blocks << ownerless;
}

QStringList column(Database& db, const QString& statement, const QVariantList& values = {})
{
    QStringList found;
    QSqlQuery query = db.exec(statement, values);
    while (db.nextRow(query))
        found << query.value(0).toString();
    return found;
}

} // namespace

DailyReport::DailyReport(Database& db, const QDate& day, std::optional<int> area)
{
    QSqlQuery areas = area ? db.exec(u"select milk_area from milk_area where milk_area = ?"_s, {*area})
                           : db.exec(u"select milk_area from milk_area order by milk_area"_s);
    while (db.nextRow(areas))
        m_areas << areas.value(0).toInt();

    QSqlQuery employees = db.exec(u"select milk_area, name from employees_data"
                                  " where milk_area is not null order by e_code"_s);
    while (db.nextRow(employees)) {
        const int employeeArea = employees.value(0).toInt();
        if (!m_deliveryEmployee.contains(employeeArea)) // the first by code serves the area
            m_deliveryEmployee.insert(employeeArea, employees.value(1).toString());
    }

    m_products = productBlocks(db, day);
    m_bottleTypes = column(db, u"select bottle_type from bottle_type order by bottle_type"_s);
    // A bottle type taken out of the settings since keeps its rows of the day, after today's types.
    for (const QString& carried : column(db, u"select distinct order_date.bottle_type from order_date, customer_data"
                                             " where order_date.c_code = customer_data.c_code and order_date.date_d = ?"
                                             " and order_date.bottle_type is not null order by order_date.bottle_type"_s,
                                         {day}))
        if (!m_bottleTypes.contains(carried))
            m_bottleTypes << carried;

    QVariantList values{day};
    QString statement = sumsStatement;
    if (area) {
        statement += u" and order_date.milk_area = ?"_s;
        values << *area;
    }
    QSqlQuery sums = db.exec(statement + sumsGrouping, values);
    while (db.nextRow(sums)) {
        Sums& counted = m_sums[{sums.value(0).toInt(), sums.value(1).toString(), sums.value(2).toString()}];
        for (int i = 0; i < int(counted.size()); ++i)
            counted[i] = sums.value(3 + i);
    }
}

void DailyReport::write(SpreadsheetWriter& sheet) const
{
    int row = firstRow;
    for (int area : m_areas) {
        sheet.setCell(row, 1, area);
        if (const auto employee = m_deliveryEmployee.constFind(area); employee != m_deliveryEmployee.cend())
            sheet.setCell(row, 2, *employee);
        for (const QString& product : m_products) {
            sheet.setCell(row, 3, product);
            for (const QString& bottleType : m_bottleTypes) {
                sheet.setCell(row, 4, bottleType);
                const auto counted = m_sums.find({area, product, bottleType});
                std::array<Decimal, 5> figures;
                if (counted != m_sums.end()) {
                    for (int i = 0; i < int(figures.size()); ++i) {
                        const QVariant& sum = counted->second[i];
                        if (sum.isNull())
                            continue;
                        figures[i] = Decimal::fromVariant(sum);
                        sheet.setCell(row, 5 + i, figures[i].toDouble());
                    }
                }
                const Decimal net = figures[0] + figures[1] - figures[2] - figures[3] - figures[4];
                sheet.setCell(row, 10, net.toDouble());
                ++row;
            }
        }
    }
}
