#include "ReportTest.h"

#include "data/DataSource.h"
#include "data/Database.h"
#include "data/ProductLife.h"
#include "widgets/DataGrid.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The daily report, the expected shipments and the goods entry's shipments of 2026/12/4, shown that day
// and again on 12/31, after milk became "fresh milk", juice was deleted and glass became "glass 1l". Area 1 (Oak delivers), glass bottles; tea had no rows.
//   milk:  A 2, B 1                         -> subscribed 3, net 3; ships 3
//   juice: A 2 and 1 added, B 1 refunded    -> subscribed 3, added 1, refunded 1, net 3; ships 3
class PastDayNamesTest : public ReportTest, public ::testing::WithParamInterface<Backend> {
protected:
    PastDayNamesTest() { backend = GetParam(); }

    void SetUp() override
    {
        ReportTest::SetUp();
        if (!db)
            return;
        db->exec(u"insert into milk_area (milk_area) values (1)"_s);
        db->exec(u"insert into bottle_type (bottle_type) values ('glass')"_s);
        db->exec(u"insert into employees_data (e_code, name, milk_area) values (1, 'Oak', 1)"_s);
        db->exec(u"insert into customer_data (c_code, name) values (1, 'A'), (2, 'B')"_s);
        db->exec(u"insert into products_data (code, names, store) values (1, 'milk', 10), (2, 'juice', 5), (3, 'tea', 8)"_s);
        // Each product's commission rates, as its add gave them.
        db->exec(u"insert into complete (names, code) values ('milk', 1), ('juice', 2), ('tea', 3)"_s);
        // customer, product, subscribed, added, refunded
        for (const QVariantList& row : QList<QVariantList>{{1, u"milk"_s, 2, 0, 0},
                                                           {2, u"milk"_s, 1, 0, 0},
                                                           {1, u"juice"_s, 2, 1, 0},
                                                           {2, u"juice"_s, 1, 0, 1}})
            db->exec(u"insert into order_date (c_code, names, subscribe_num, add_num, refund, date_d, milk_area,"
                     " bottle_type) values (?, ?, ?, ?, ?, '2026-12-04', 1, 'glass')"_s,
                     row);
        clock.set(day);
    }

    // The report's filled rows of the day, columns 1 to 10.
    QList<QVariantList> report()
    {
        form = open(u"載入日計報表"_s);
        child<QDateEdit>(form, u"DTPicker1"_s)->setDate(day);
        QTest::mouseClick(child<QRadioButton>(form, u"Option2"_s), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(form, u"OKButton"_s), Qt::LeftButton);
        QList<QVariantList> rows;
        if (runs->sheets().isEmpty())
            return rows;
        const SheetRuns::Sheet& sheet = runs->sheets().last();
        for (int row : sheet.filledRows())
            rows << sheet.row(row, 10);
        return rows;
    }

    // The goods entry's "todat exit" of product 1 on the day.
    QString dayShipmentsOfFirstProduct()
    {
        QWidget* entry = open(u"進貨表單"_s);
        child<QDateEdit>(entry, u"DTPicker2"_s)->setDate(day);
        Recordset& products = child<DataGrid>(entry, u"DataGrid1"_s)->dataSource()->recordset();
        products.moveFirst();
        return child<QLineEdit>(entry, u"text1(8)"_s)->text();
    }

    // The shipments of the day: code, name, safety stock and bottles of each line.
    QStringList shipments()
    {
        QWidget* listing = open(u"日期出貨"_s);
        auto* from = child<QDateEdit>(listing, u"DTPicker1"_s);
        from->setDate(day.addDays(1)); // a range that ends before it starts lists nothing
        child<QDateEdit>(listing, u"DTPicker2"_s)->setDate(day);
        from->setDate(day);
        Recordset& rows = child<DataGrid>(listing, u"DataGrid1"_s)->dataSource()->recordset();
        QStringList lines;
        for (int row = 0; row < rows.recordCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 4; ++column) {
                const QVariant value = rows.valueAt(row, column);
                cells << (value.isNull() ? QString() : value.toString());
            }
            lines << cells.join(u'|');
        }
        return lines;
    }

    const QDate day{2026, 12, 4};
};

TEST_P(PastDayNamesTest, ADaysReportAndShipmentsAreWhatTheyWereThatDayAfterRenamesAndADelete)
{
    const QVariant e;
    const QList<QVariantList> printedThatDay = report();
    ASSERT_EQ(printedThatDay, (QList<QVariantList>{{1, u"Oak"_s, u"milk"_s, u"glass"_s, 3.0, 0.0, 0.0, e, e, 3.0},
                                                   {e, e, u"juice"_s, u"glass"_s, 3.0, 1.0, 0.0, 1.0, e, 3.0},
                                                   {e, e, u"tea"_s, u"glass"_s, e, e, e, e, e, 0.0}}));
    const QStringList shippedThatDay{u"1|milk|10|3"_s, u"2|juice|5|3"_s};
    ASSERT_EQ(shipments(), shippedThatDay);
    ASSERT_EQ(dayShipmentsOfFirstProduct(), u"3"_s);

    clock.set(QDate(2026, 12, 31));
    {
        Transaction transaction(*db);
        db->exec(u"update products_data set names = 'fresh milk' where code = 1"_s);
        ProductLife::change(*db, {1, u"milk"_s, {}}, {1, u"fresh milk"_s, {}}, clock.today());
        db->exec(u"delete from products_data where code = 2"_s);
        ProductLife::remove(*db, {2, u"juice"_s, {}}, clock.today());
        transaction.commit();
    }
    db->exec(u"update bottle_type set bottle_type = 'glass 1l'"_s); // the settings grid's new word

    const QList<QVariantList> printedLater = report();
    ASSERT_EQ(printedLater.size(), 2 * printedThatDay.size()) << "a row of glass 1l, then of glass";
    for (int i = 0; i < printedThatDay.size(); ++i) {
        // The area and the product stand on the block's first row; glass's figures on its own row.
        EXPECT_EQ(printedLater[2 * i].mid(0, 3), printedThatDay[i].mid(0, 3)) << i;
        EXPECT_EQ(printedLater[2 * i].mid(3), (QVariantList{u"glass 1l"_s, e, e, e, e, e, 0.0})) << i;
        EXPECT_EQ(printedLater[2 * i + 1].mid(3), printedThatDay[i].mid(3)) << i;
    }
    EXPECT_EQ(shipments(), (QStringList{u"1|milk|10|3"_s, u"2|juice||3"_s})) << "juice has no safety stock now";
    EXPECT_EQ(dayShipmentsOfFirstProduct(), u"3"_s) << "fresh milk's rows of that day are milk's";

    // Books whose rates lost the old name: its bottles still show, under it, after the known products.
    db->exec(u"delete from complete where names = 'milk'"_s);
    EXPECT_EQ(shipments(), (QStringList{u"2|juice||3"_s, u"|milk||3"_s}));
    EXPECT_EQ(messages.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, PastDayNamesTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return backendName(info.param); });

} // namespace
