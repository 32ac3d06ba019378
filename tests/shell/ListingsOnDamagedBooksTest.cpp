#include "DamagedBooks.h"
#include "FormTest.h"
#include "SheetRuns.h"

#include "app/FormCatalog.h"
#include "data/Database.h"

#include <QAbstractButton>
#include <QDir>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A listing, a pick list or a report, and the table or index whose middle page the disk lost under it.
struct Listing {
    const char* form;
    const char* damagedTable;
    const char* option; // the option chosen before the run; none where the form reads as it opens
};

void PrintTo(const Listing& listing, std::ostream* out)
{
    *out << listing.form;
}

// Three hundred customers of three areas, each with ten deliveries on the working day (every one with
// a bottle not back, for the lost-bottle report) and an invoice wanted; three thousand employees and
// expense areas. Every table the listings read, and every index a list is read along, holds rows on
// many pages.
class ListingsOnDamagedBooksTest : public FormTest, public ::testing::WithParamInterface<Listing> {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        Transaction transaction(*db);
        const QString longText = u"a long way down the valley past the mill and the old school"_s;
        for (int area : {1, 2, 3})
            db->exec(u"insert into milk_area (milk_area) values (?)"_s, {area});
        PreparedStatement customer(*db, u"insert into customer_data (c_code, name, addr, goods_addr, milk_area, bill2) "
                                        "values (?, ?, ?, ?, ?, 1)"_s);
        PreparedStatement moved(*db, u"insert into different_move (c_code) values (?)"_s);
        PreparedStatement delivery(*db, u"insert into order_date (c_code, date_d, names, subscribe_num, expense, "
                                        "not_bottle, milk_area) values (?, '2026-12-08', ?, 1, 30, 1, ?)"_s);
        for (int code = 1; code <= 300; ++code) {
            const int area = 1 + code % 3;
            customer.run({code, u"Customer %1"_s.arg(code), longText, longText, area});
            moved.run({code});
            for (int product = 1; product <= 10; ++product)
                delivery.run({code, u"product %1 %2"_s.arg(product).arg(longText), area});
        }
        PreparedStatement employee(*db, u"insert into employees_data (e_code, name, addr) values (?, ?, ?)"_s);
        PreparedStatement expenseArea(*db, u"insert into expense_area (expense_area) values (?)"_s);
        for (int code = 1; code <= 3000; ++code) {
            employee.run({code, u"Employee %1 %2"_s.arg(code).arg(longText), longText});
            expenseArea.run({code});
        }
        transaction.commit();
    }
};

// None ends with what it read before the damage as if it were all: each says in its critical box that
// the books are damaged, and no sheet is saved or opened.
TEST_P(ListingsOnDamagedBooksTest, RefusedWithTheReasonAndNoFileLeft)
{
    const Listing& listing = GetParam();
    app.reset(); // the forms' context holds the connection, which the damage opens anew
    ASSERT_NO_FATAL_FAILURE(damageMiddlePageOf(db, QString::fromLatin1(listing.damagedTable)));
    app = std::make_unique<AppContext>(*db, messages, clock);
    registerForms(*app);
    SheetRuns runs(*app);

    QWidget* form = open(QString::fromUtf8(listing.form));
    if (listing.option) {
        QTest::mouseClick(child<QAbstractButton>(form, QString::fromUtf8(listing.option)), Qt::LeftButton);
        QTest::mouseClick(child<QAbstractButton>(form, u"OKButton"_s), Qt::LeftButton);
    }

    ASSERT_GE(messages.count(), 1);
    for (const auto& box : messages.shown()) {
        EXPECT_EQ(box.flags, MessageService::Critical);
        // A form's own text with the reason below it, or the reason alone.
        const QString reason = box.detail.isEmpty() ? box.text : box.detail;
        EXPECT_TRUE(reason.startsWith(u"The books are damaged"_s)) << reason.toStdString();
    }
    EXPECT_TRUE(runs.opened().isEmpty());
    EXPECT_TRUE(QDir(runs.folder()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryListing, ListingsOnDamagedBooksTest,
    ::testing::Values(Listing{"載入送貨地址", "order_date", "全部"},
                      Listing{"載入客戶訂的日期", "order_date", "Option2"},
                      Listing{"載入發票明細", "order_date", "Option1"},
                      Listing{"載入日計報表", "order_date", "Option2"},
                      Listing{"載入應收帳款扣薪明細表", "order_date", "Option2"},
                      Listing{"客戶全灠", "customer_data", nullptr},
                      Listing{"客戶一灠", "customer_data", nullptr},
                      Listing{"員工全灠", "employees_data", nullptr},
                      Listing{"客戶基本資料", "employees_data", nullptr},
                      Listing{"員工基本資料表", "sqlite_autoindex_expense_area_1", nullptr},
                      Listing{"差假表單", "sqlite_autoindex_employees_data_1", nullptr}));

} // namespace
