/*
 * Tests the dialog that lists a month's delivered orders into a spreadsheet. SetUp seeds five
 * customers and December 2026 rows in order_date, plus rows just outside the month. run() fills
 * the year and month boxes, clicks one of three options, fills that option's combo and presses OK.
 * listed() then reads the last sheet that SheetRuns recorded, from row 4 down. The tests cover the
 * opening defaults, arrow and key stepping, Tab order, listing by customer, by every customer and
 * by area, the empty month and refused input, and a subclass repeats one listing on PostgreSQL.
 */
#include "FormTest.h"
#include "SheetRuns.h"

#include "data/Database.h"
#include "widgets/DataCombo.h"
#include "widgets/UpDown.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// December 2026: customer 1 (area 1) on the 9th and the 10th, customer 2 (area 2), customer 5 whose
// flags were never set; customers 3 and 4 returned their bottles or lapsed. Rows of November and
// January around the month.
class OrderDateListingTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // Without a database from FormTest::SetUp there is nothing to seed, and runs stays unset.
        if (!db)
            return;
        // runs must exist before run(), because listed() and every check on sheets or opened files
        // read it.
        runs = std::make_unique<SheetRuns>(*app);
        // A null int QVariant binds as SQL NULL, so customer 5's returnss and timeout stay unset;
        // the all-customer listing still includes customer 5.
        const QVariant unset(QMetaType::fromType<int>());
        // Each entry is c_code, name, returnss, timeout. Customer 3 has returnss 1 and customer 4
        // has timeout 1, and these are the two customers the listings leave out.
        const QList<QVariantList> customers = {
            {1, u"王大明"_s, 0, 0}, {2, u"Lee"_s, 0, 0}, {3, u"Gone"_s, 1, 0}, {4, u"Late"_s, 0, 1}, {5, u"New"_s, unset, unset}};
        for (const QVariantList& c : customers)
            db->exec(u"insert into customer_data (c_code, name, returnss, timeout) values (?, ?, ?, ?)"_s, c);
        delivery(1, u"2026-12-10"_s, u"milk"_s, 1);
        delivery(1, u"2026-12-09"_s, u"tea"_s, 1);
        delivery(1, u"2026-12-09"_s, u"milk"_s, 1);
        delivery(1, u"2026-12-09"_s, u"milk"_s, 1); // the same row twice is listed once
        // November 30 and January 1 sit on either side of December; neither appears in a December
        // listing.
        delivery(1, u"2026-11-30"_s, u"milk"_s, 1);
        delivery(1, u"2027-01-01"_s, u"milk"_s, 1);
        delivery(2, u"2026-12-01"_s, u"milk"_s, 2);
        delivery(3, u"2026-12-05"_s, u"milk"_s, 1);
        delivery(4, u"2026-12-05"_s, u"milk"_s, 1);
        delivery(5, u"2026-12-31"_s, u"milk"_s, 1);
    }

    void delivery(int code, const QString& day, const QString& product, int area)
    {
        // Every row carries the same figures, so the column checks in
        // OneCustomerListsTheMonthFromRowFourWithEveryColumn can name them: 2, 1, 0.5, 1, 0, 42.5,
        // then refund 0, suspend 1 and the area.
        db->exec(u"insert into order_date (c_code, date_d, names, subscribe_num, give_num, add_num, subtract_num, "
                 "not_bottle, expense, refund, suspend, milk_area) values (?, ?, ?, 2, 1, 0.5, 1, 0, 42.5, 0, 1, ?)"_s,
                 {code, day, product, area});
    }

    // The defaults pick December 2026. Option1 takes a customer code in DataCombo1, Option3 takes
    // an area in DataCombo2, and Option2 takes no combo value.
    void run(const QString& option, const QString& combo, const QString& year = u"2026"_s,
             const QString& month = u"12"_s)
    {
        form = open(u"載入客戶訂的日期"_s);
        child<QLineEdit>(form, u"text1"_s)->setText(year);
        child<QLineEdit>(form, u"Text2"_s)->setText(month);
        QTest::mouseClick(child<QRadioButton>(form, option), Qt::LeftButton);
        if (option != u"Option2"_s)
            child<DataCombo>(form, option == u"Option1"_s ? u"DataCombo1"_s : u"DataCombo2"_s)->setText(combo);
        QTest::mouseClick(child<QPushButton>(form, u"OKButton"_s), Qt::LeftButton);
    }

    // Customer, day and product of each listed row, from row 4 down.
    QStringList listed() const
    {
        QStringList rows;
        // Only the last sheet is read, so after two run() calls the checks see the second listing.
        const SheetRuns::Sheet& sheet = runs->sheets().last();
        // Cells are addressed from 1: column 1 holds the customer code, column 3 the date and
        // column 4 the product.
        for (int row = 4; row <= sheet.rows.size(); ++row)
            rows << u"%1 %2 %3"_s.arg(sheet.cell(row, 1).toString(), sheet.cell(row, 3).toDate().toString(u"M/d"_s),
                                     sheet.cell(row, 4).toString());
        return rows;
    }

    bool closed() const
    {
        // Deletions queued with deleteLater happen only when DeferredDelete events are delivered,
        // so they are sent first and the QPointer can turn null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A form that is deleted and a form that is only hidden both count as closed.
        return form.isNull() || !form->isVisible();
    }

    std::unique_ptr<SheetRuns> runs;
    QPointer<QWidget> form;
};

// Up and Down in the year and month boxes step them; Tab goes from the month through each choice and
// its list to the buttons, each named for a screen reader, and past the arrows.
TEST_F(OrderDateListingTest, UpAndDownStepTheBoxesAndTabGoesAsTheDialogReads)
{
    form = openActive(u"載入客戶訂的日期"_s);
    auto* month = child<QLineEdit>(form, u"Text2"_s);
    month->setFocus();
    QTest::keyClick(month, Qt::Key_Down);
    EXPECT_EQ(month->text(), u"11"_s);
    QTest::keyClick(child<QLineEdit>(form, u"text1"_s), Qt::Key_Up);
    EXPECT_EQ(child<QLineEdit>(form, u"text1"_s)->text(), u"2027"_s);

    QStringList reached;
    // A stop with no spoken name gets " (unnamed)" added, so the plain expected list also asserts
    // that every stop is named. UpDown1 and UpDown2 are absent from it, so Tab skips the arrows.
    for (const TabStop& stop : tabStops(child<QLineEdit>(form, u"text1"_s)))
        reached << stop.objectName + (stop.spokenName.isEmpty() ? u" (unnamed)"_s : QString());
    EXPECT_EQ(reached, (QStringList{u"text1"_s, u"Text2"_s, u"Option1"_s, u"DataCombo1"_s, u"DataCombo2"_s,
                                    u"OKButton"_s, u"CancelButton"_s}));
}

TEST_F(OrderDateListingTest, OpensOnThisMonthForOneCustomer)
{
    form = open(u"載入客戶訂的日期"_s);
    EXPECT_EQ(form->windowTitle(), u"customer subscribe date"_s);
    EXPECT_EQ(child<QLineEdit>(form, u"text1"_s)->text(), u"2026"_s);
    EXPECT_EQ(child<QLineEdit>(form, u"Text2"_s)->text(), u"12"_s);
    EXPECT_TRUE(child<QRadioButton>(form, u"Option1"_s)->isChecked());
    // All five seeded customers are offered, including the returned and lapsed ones.
    EXPECT_EQ(child<DataCombo>(form, u"DataCombo1"_s)->count(), 5);
}

TEST_F(OrderDateListingTest, TheArrowsStepTheirOwnValueIntoTheBoxes)
{
    form = open(u"載入客戶訂的日期"_s);
    auto* year = child<QLineEdit>(form, u"text1"_s);
    auto* month = child<QLineEdit>(form, u"Text2"_s);
    // The arrow keeps its own value: after 2030 is typed, stepUp gives 2027 from 2026, not 2031.
    year->setText(u"2030"_s); // typing moves no arrow
    child<UpDown>(form, u"UpDown1"_s)->stepUp();
    EXPECT_EQ(year->text(), u"2027"_s);
    child<UpDown>(form, u"UpDown2"_s)->stepUp(); // December is the last month
    EXPECT_EQ(month->text(), u"12"_s);
    child<UpDown>(form, u"UpDown2"_s)->stepDown();
    EXPECT_EQ(month->text(), u"11"_s);
}

TEST_F(OrderDateListingTest, OneCustomerListsTheMonthFromRowFourWithEveryColumn)
{
    // For customer 1 the rows of 11/30 and 1/1 are left out and the duplicate on the 9th is listed
    // once. Rows run by date, then by product on the same day.
    run(u"Option1"_s, u"1"_s);
    ASSERT_EQ(runs->sheets().size(), 1);
    EXPECT_EQ(listed(), (QStringList{u"1 12/9 milk"_s, u"1 12/9 tea"_s, u"1 12/10 milk"_s}));
    const SheetRuns::Sheet& sheet = runs->sheets()[0];
    // Row 3 is 13 empty cells, and the data starts below it.
    EXPECT_TRUE(sheet.row(3, 13) == QVariantList(13));
    const QVariantList first = sheet.row(4, 14);
    EXPECT_EQ(first[0].toInt(), 1);
    EXPECT_EQ(first[1], QVariant(u"王大明"_s));
    EXPECT_EQ(first[2], QVariant(QDate(2026, 12, 9)));
    // The numeric columns come back as doubles, even the whole ones.
    EXPECT_EQ(first.mid(4, 6), (QVariantList{2.0, 1.0, 0.5, 1.0, 0.0, 42.5}));
    EXPECT_EQ(first.mid(10, 4), (QVariantList{false, true, 1, QVariant()}));
    // Column index 11 holds suspend 1 as true, and index 12 holds the area 1.
    EXPECT_EQ(first[10].typeId(), QMetaType::Bool); // a flag, not the number 0
    // Columns are fitted: the date "2026/12/10" is the widest of C.
    EXPECT_EQ(sheet.widths[2], 11);
    // A listing writes one sheet, opens it, and closes the form.
    EXPECT_EQ(runs->opened().size(), 1);
    EXPECT_TRUE(closed());
}

TEST_F(OrderDateListingTest, EveryCustomerAndOneAreaLeaveOutReturnedAndLapsedCustomers)
{
    // Spaces around the year are accepted. The every-customer listing keeps customer 5, whose
    // flags are NULL, and drops customers 3 and 4.
    run(u"Option2"_s, {}, u" 2026 "_s);
    EXPECT_EQ(listed(), (QStringList{u"1 12/9 milk"_s, u"1 12/9 tea"_s, u"1 12/10 milk"_s, u"2 12/1 milk"_s,
                                     u"5 12/31 milk"_s}));
    // The form is opened again for the second listing; area 2 holds only customer 2's row.
    run(u"Option3"_s, u"2"_s);
    EXPECT_EQ(listed(), (QStringList{u"2 12/1 milk"_s}));
    EXPECT_TRUE(closed());
}

TEST_F(OrderDateListingTest, AnEmptyMonthGivesAnEmptySheetAndCloses)
{
    // February has no rows, yet a sheet is still written and opened, and the form still closes.
    run(u"Option2"_s, {}, u"2026"_s, u"2"_s);
    ASSERT_EQ(runs->sheets().size(), 1);
    EXPECT_TRUE(runs->sheets()[0].rows.isEmpty());
    EXPECT_EQ(runs->opened().size(), 1);
    EXPECT_TRUE(closed());
}

// The box says which box is wrong and what it must hold.
TEST_F(OrderDateListingTest, InputThatIsNotAWholeNumberInRangeGivesInputErrWithTheReasonAndNoSheet)
{
    const QString year = u"The year must be a whole number from 1 to 9999."_s;
    const QString month = u"The month must be a whole number from 1 to 12."_s;
    const QString customer = u"The customer code must be a whole number from -2147483648 to 2147483647."_s;
    // Each case holds the option, the combo text, the year, the month and the expected detail
    // line. Text around a number, as in "1 or 1=1", is refused as a whole.
    const QList<QStringList> cases = {
        {u"Option2"_s, {}, u"20x6"_s, u"12"_s, year},          {u"Option2"_s, {}, u"0"_s, u"12"_s, year},
        {u"Option2"_s, {}, u"2026"_s, u"13"_s, month},         {u"Option2"_s, {}, u"2026"_s, u""_s, month},
        {u"Option2"_s, {}, u"2026"_s, u"1.5"_s, month},        {u"Option1"_s, u""_s, u"2026"_s, u"12"_s, customer},
        {u"Option1"_s, u"1 or 1=1"_s, u"2026"_s, u"12"_s, customer},
        {u"Option3"_s, u"a"_s, u"2026"_s, u"12"_s, u"The milk area must be a whole number from -2147483648 to 2147483647."_s},
    };
    for (const QStringList& c : cases) {
        messages.clear();
        run(c[0], c[1], c[2], c[3]);
        // Each case must give exactly one message; the joined case is printed when it does not.
        ASSERT_EQ(messages.count(), 1) << c.join(u'|').toStdString();
        EXPECT_EQ(messages.last().text, u"input Err.!!!"_s);
        EXPECT_EQ(messages.last().flags, 16);
        EXPECT_EQ(messages.last().title, u"Err."_s);
        EXPECT_EQ(messages.last().detail, c[4]);
        EXPECT_FALSE(closed());
    }
    // No refused case writes or opens a sheet.
    EXPECT_TRUE(runs->sheets().isEmpty());
    EXPECT_TRUE(runs->opened().isEmpty());
}

class OrderDateListingOnServerTest : public OrderDateListingTest {
protected:
    // The backend is set in the constructor so that it is in place before FormTest::SetUp creates
    // the database.
    OrderDateListingOnServerTest() { backend = Backend::PostgreSQL; }
};

TEST_F(OrderDateListingOnServerTest, EveryCustomerListsTheSameRows)
{
    run(u"Option2"_s, {});
    EXPECT_EQ(listed(), (QStringList{u"1 12/9 milk"_s, u"1 12/9 tea"_s, u"1 12/10 milk"_s, u"2 12/1 milk"_s,
                                     u"5 12/31 milk"_s}));
    // On the server the date still comes back as a QDate, and the suspend column (12) as a bool.
    EXPECT_EQ(runs->sheets()[0].cell(4, 3), QVariant(QDate(2026, 12, 9)));
    EXPECT_EQ(runs->sheets()[0].cell(4, 12), QVariant(true));
}

} // namespace
