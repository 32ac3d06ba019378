#include "AprilPayroll.h"
#include "FormTest.h"

#include "payroll/Commission.h"
#include "records/RecordToolbar.h"

#include <QAction>
#include <QLineEdit>

using namespace Qt::StringLiterals;

// Lin sells; his old customer 101 takes 2 milk a day. Milk earns 0.5 a bottle, juice (deleted, its
// rates kept) 0.3. December has 7 days of milk before today (12/8) and 3 written from today on:
// 20 bottles × 0.5 = 10.
class RenamedProductCommission : public FormTest, public ::testing::WithParamInterface<Backend> {
protected:
    RenamedProductCommission() { backend = GetParam(); }

    void SetUp() override
    {
        FormTest::SetUp();
        if (IsSkipped())
            return;
        db->exec(u"INSERT INTO products_data (code, names, price) VALUES (1, 'milk', 30)"_s);
        db->exec(u"INSERT INTO complete (code, names, o_c) VALUES (1, 'milk', 0.5), (3, 'juice', 0.3)"_s);
        AprilPayroll::addCustomer(*db, 101, u"Lin"_s, QDate(2026, 1, 1));
        for (int day = 1; day <= 10; ++day)
            AprilPayroll::addDelivery(*db, 101, QDate(2026, 12, day), u"milk"_s, 2);
    }

    QString commission()
    {
        return CommissionCalculator(*db)
            .compute({u"Lin"_s, 1, 2026, 12, QDate(2026, 12, 31), u"業務"_s, false})
            .oldBottles.toString();
    }

    void rename(const QString& name)
    {
        QWidget* form = open(u"產品基本資料"_s);
        auto* toolbar = child<RecordToolbar>(form, u"Toolbar1"_s);
        clickTool(toolbar, 7);
        typeOver(child<QLineEdit>(form, u"text1(1)"_s), name);
        clickTool(toolbar, 7);
        if (toolbar->button(7)->text() != u"modify"_s)
            clickTool(toolbar, 8);
    }
};

// Onto juice's name, the last 3 days would earn juice's 0.3 (14 × 0.5 + 6 × 0.3 = 8.8): refused. As
// fresh milk, the past days keep milk's rate and the coming ones earn it under the new name.
TEST_P(RenamedProductCommission, PastDaysKeepTheirRatesAndADeletedProductsRatesAreNotTakenOver)
{
    ASSERT_EQ(commission(), u"10"_s);
    rename(u"juice"_s);
    EXPECT_EQ(messages.last().detail, u"The commission rates of a deleted product still carry the name juice."_s);
    EXPECT_EQ(commission(), u"10"_s);

    messages.clear();
    rename(u"fresh milk"_s);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(db->scalar(u"SELECT count(*) FROM order_date WHERE names = 'fresh milk'"_s).toInt(), 3);
    EXPECT_EQ(commission(), u"10"_s);
}

INSTANTIATE_TEST_SUITE_P(Backends, RenamedProductCommission, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return backendName(info.param); });
