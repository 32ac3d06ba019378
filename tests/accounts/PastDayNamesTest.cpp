#include "ReportTest.h"

#include "data/DataSource.h"
#include "data/Database.h"
#include "widgets/DataGrid.h"

#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The daily report and the expected shipments of 2026/12/4, printed that day and again on 12/31, after
// milk became "fresh milk" and juice was deleted. Area 1 (Oak delivers), glass bottles; tea had no rows.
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

    // The report's lines of the day, columns 3 to 10, each under the product name of its block.
    QMap<QString, QVariantList> reportLines()
    {
        form = open(u"載入日計報表"_s);
        child<QDateEdit>(form, u"DTPicker1"_s)->setDate(day);
        QTest::mouseClick(child<QRadioButton>(form, u"Option2"_s), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(form, u"OKButton"_s), Qt::LeftButton);
        QMap<QString, QVariantList> lines;
        if (runs->sheets().isEmpty())
            return lines;
        const SheetRuns::Sheet& sheet = runs->sheets().last();
        for (int row : sheet.filledRows())
            lines.insert(sheet.cell(row, 3).toString(), sheet.row(row, 10).mid(3));
        return lines;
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

TEST_P(PastDayNamesTest, ADaysReportAndShipmentsKeepTheNamesItWasDeliveredUnder)
{
    const QVariant e;
    const QMap<QString, QVariantList> printedThatDay = reportLines();
    ASSERT_EQ(printedThatDay.value(u"milk"_s), (QVariantList{u"glass"_s, 3.0, 0.0, 0.0, e, e, 3.0}));
    ASSERT_EQ(printedThatDay.value(u"juice"_s), (QVariantList{u"glass"_s, 3.0, 1.0, 0.0, 1.0, e, 3.0}));
    ASSERT_EQ(printedThatDay.value(u"tea"_s), (QVariantList{u"glass"_s, e, e, e, e, e, 0.0}));
    ASSERT_EQ(shipments(), (QStringList{u"1|milk|10|3"_s, u"2|juice|5|3"_s}));

    clock.set(QDate(2026, 12, 31));
    db->exec(u"update products_data set names = 'fresh milk' where code = 1"_s);
    db->exec(u"delete from products_data where code = 2"_s);

    const QMap<QString, QVariantList> printedLater = reportLines();
    ASSERT_EQ(messages.count(), 0);
    for (const QString& product : {u"milk"_s, u"juice"_s, u"tea"_s})
        EXPECT_EQ(printedLater.value(product), printedThatDay.value(product)) << product.toStdString();
    EXPECT_EQ(printedLater.value(u"fresh milk"_s), (QVariantList{u"glass"_s, e, e, e, e, e, 0.0}))
        << "today's products keep their blocks";
    // The names no product has now come last, so no block of that day moves among today's products.
    EXPECT_EQ(runs->sheets().last().cell(6, 3), u"juice"_s);
    EXPECT_EQ(runs->sheets().last().cell(7, 3), u"milk"_s);

    EXPECT_EQ(shipments(), (QStringList{u"|juice||3"_s, u"|milk||3"_s}))
        << "the bottles of that day under its names; no product has them now";
}

INSTANTIATE_TEST_SUITE_P(Backends, PastDayNamesTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return backendName(info.param); });

} // namespace
