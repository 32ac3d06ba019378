/*
 * Drives the goods analysis chart form through its own widgets on SQLite and on PostgreSQL. It
 * checks that the chart's 31 day rows show each day's received and shipped totals for the chosen
 * product, year and month. SetUp seeds three products, opens the form and keeps pointers to the
 * chart, the product list, the year box, its spinner and the month list. Each test writes
 * pass_goods rows with movement, then acts as a clerk would: pick fires activated as a real list
 * choice does, and clickYear presses a spinner arrow. shown reads the chart back, to be compared
 * with zeros or with an edited copy of it.
 */
#include "FormTest.h"

#include "data/Database.h"
#include "widgets/CellChart.h"
#include "widgets/DataCombo.h"
#include "widgets/UpDown.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Row by row, the received and shipped bottles the chart shows.
using Rows = QList<std::pair<double, double>>;

} // namespace

class GoodsChartTest : public FormTest, public ::testing::WithParamInterface<Backend> {
protected:
    // The parameter is stored in the constructor so that it is already set when FormTest::SetUp
    // runs.
    GoodsChartTest() { backend = GetParam(); }

    void SetUp() override
    {
        FormTest::SetUp();
        // After a skip in SetUp, gtest runs no test body, so the pointers left null are never
        // read.
        if (IsSkipped())
            return;
        int code = 0;
        // ++code numbers the products in list order: fresh milk 1, Lin's yoghurt 2, soy milk 3.
        // They are written before the form opens, which is why its list holds three.
        for (const QString& name : {u"fresh milk"_s, u"Lin's yoghurt"_s, u"soy milk"_s})
            db->exec(u"insert into products_data (code, names) values (?, ?)"_s, {++code, name});
        form = open(u"進出貨分析"_s);
        chart = child<CellChart>(form, u"MSChart1"_s);
        product = child<DataCombo>(form, u"DataCombo1"_s);
        yearText = child<QLineEdit>(form, u"text1"_s);
        year = child<UpDown>(form, u"UpDown1"_s);
        month = child<QComboBox>(form, u"Combo1"_s);
    }

    void movement(int product, const QDate& day, double received, double shipped)
    {
        db->exec(u"insert into pass_goods (serial, code, date_d, today_enter, today_exit) values (?, ?, ?, ?, ?)"_s,
                 {++serial, product, day, received, shipped});
    }

    // As the clerk's pick from the list.
    static void pick(QComboBox* combo, const QString& text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice.
        // Emitting it here runs the form's handler for a pick.
        emit combo->activated(index);
    }

    void clickYear(const QString& arrow)
    {
        // The spinner's tool buttons are found by object name, "up" or "down" as the tests pass
        // it.
        QTest::mouseClick(year->findChild<QToolButton*>(arrow), Qt::LeftButton);
    }

    // The 31 rows of the chart, one a day.
    Rows shown() const
    {
        Rows rows;
        // Rows 1 to 31 and columns 1 and 2 are counted as the chart counts them. Index 0 of the
        // result is day 1, so expected[8] is the 9th.
        for (int row = 1; row <= 31; ++row)
            rows << std::pair{chart->data(row, 1), chart->data(row, 2)};
        return rows;
    }

    static Rows zeros() { return Rows(31, {0, 0}); }

    // Each movement takes the next serial, so the pass_goods rows of one test never share a
    // serial.
    int serial = 0;
    QWidget* form = nullptr;
    CellChart* chart = nullptr;
    DataCombo* product = nullptr;
    QLineEdit* yearText = nullptr;
    UpDown* year = nullptr;
    QComboBox* month = nullptr;
};

TEST_P(GoodsChartTest, OpensOnThisMonthAsALineChartOfZeros)
{
    EXPECT_EQ(form->windowTitle(), u"goods analysis table"_s);
    EXPECT_EQ(child<QLabel>(form, u"Label6"_s)->text(), u"incomeing & outing chart"_s);
    // The boxes open on the clock's month, and with no product picked, every row reads zero.
    EXPECT_EQ(yearText->text(), u"2026"_s);
    EXPECT_EQ(month->currentText(), u"12"_s);
    EXPECT_TRUE(product->text().isEmpty());
    EXPECT_EQ(product->count(), 3);
    EXPECT_TRUE(child<QRadioButton>(form, u"平面圖"_s)->isChecked());
    EXPECT_TRUE(child<QRadioButton>(form, u"折線圖"_s)->isChecked());
    EXPECT_EQ(chart->chartType(), 3);
    EXPECT_EQ(chart->rowCount(), 31);
    EXPECT_EQ(chart->rowLabel(31), u"31"_s);
    EXPECT_EQ(chart->columnLabel(1), u"today_enter"_s);
    EXPECT_EQ(chart->columnLabel(2), u"today_exit"_s);
    EXPECT_EQ(shown(), zeros());
    EXPECT_EQ(messages.count(), 0);
}

TEST_P(GoodsChartTest, WithoutAProductNoChangeRedraws)
{
    movement(1, QDate(2026, 11, 3), 10, 4);
    // The 99 planted in row 1 can only survive if no redraw happens, even though the year box does
    // move from 2026 to 2025.
    chart->setData(1, 1, 99);
    clickYear(u"down"_s);
    pick(month, u"11"_s);
    EXPECT_EQ(yearText->text(), u"2025"_s);
    EXPECT_EQ(chart->data(1, 1), 99);
}

// Each day's movements stand on that day, two entries of one day added up: a day without an entry, or
// one with two, shifts no later day.
TEST_P(GoodsChartTest, ShowsEachDaysMovementsOnItsDay)
{
    movement(1, QDate(2026, 12, 20), 30, 12);
    movement(1, QDate(2026, 12, 9), 10, 5);
    movement(1, QDate(2026, 12, 3), 24, 20);
    movement(1, QDate(2026, 12, 9), 38, 31);   // a second entry on the 9th
    movement(1, QDate(2027, 1, 1), 50, 50);    // the next month
    movement(2, QDate(2026, 12, 4), 7, 7);     // another product
    movement(1, QDate(2026, 11, 30), 60, 60);  // the month before
    pick(product, u"fresh milk"_s);
    Rows expected = zeros();
    expected[2] = {24, 20};
    // The two entries on the 9th add up to 10 + 38 = 48 received and 5 + 31 = 36 shipped. They
    // land at index 8, for day 9.
    expected[8] = {48, 36};
    expected[19] = {30, 12};
    EXPECT_EQ(shown(), expected);

    pick(month, u"11"_s);
    expected = zeros();
    // November 30th is index 29, and the 31st that November lacks stays at 0.
    expected[29] = {60, 60};
    EXPECT_EQ(shown(), expected) << "a month of 30 days leaves the 31st at 0";

    pick(month, u"12"_s);
    // The month goes back to 12 before the product changes, so the yoghurt's 4 December entry
    // shows at index 3.
    pick(product, u"Lin's yoghurt"_s);
    expected = zeros();
    expected[3] = {7, 7};
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(messages.count(), 0);
}

// A product typed whole, or begun and completed, draws as the clerk leaves the box by Enter or Tab, as
// a pick does, also where the list already stood on that product; a month typed the same way too.
TEST_P(GoodsChartTest, ATypedProductIsDrawnOnEnterOrTab)
{
    movement(1, QDate(2026, 12, 4), 7, 5);
    movement(1, QDate(2026, 11, 6), 9, 1);
    activate(form);
    // selectAll makes the typed text replace the box's text. The leaving key goes to whichever
    // widget holds focus after the typing.
    const auto typeAndLeave = [](QComboBox* combo, const QString& text, Qt::Key leaving) {
        combo->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), text);
        QTest::keyClick(QApplication::focusWidget(), leaving);
    };
    const struct {
        QString typed;
        Qt::Key leaving;
    } entries[] = {{u"fresh milk"_s, Qt::Key_Return}, {u"fre"_s, Qt::Key_Return}, {u"fresh"_s, Qt::Key_Tab}};
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.typed.toStdString());
        // Soy milk has no movements, so its pick draws zeros and clears the row the last entry
        // drew.
        pick(product, u"soy milk"_s);
        ASSERT_EQ(shown(), zeros());
        // This silent move raises no activated signal, so only the typed entry can redraw.
        // shown()[3] holding the 4th's 7 and 5 proves that it did.
        product->setCurrentIndex(0); // the list stands on the product, as it does on opening
        typeAndLeave(product, entry.typed, entry.leaving);
        EXPECT_EQ(product->text(), u"fresh milk"_s);
        EXPECT_EQ(shown()[3], (std::pair<double, double>{7, 5}));
    }

    // Setting the month to 11 first means typing 11 and Tab must redraw even though the list
    // already stands there. Index 5 is 6 November: 9 and 1.
    month->setCurrentIndex(month->findText(u"11"_s));
    typeAndLeave(month, u"11"_s, Qt::Key_Tab);
    EXPECT_EQ(shown()[5], (std::pair<double, double>{9, 1}));
    EXPECT_EQ(messages.count(), 0);
}

TEST_P(GoodsChartTest, TheSpinnerWritesTheYearBeforeTheRedrawAndTypingWaitsForAPick)
{
    movement(1, QDate(1999, 6, 5), 11, 2);
    movement(1, QDate(2027, 6, 9), 8, 3);
    pick(product, u"fresh milk"_s);
    chart->setData(1, 1, 99);

    yearText->clear();
    QTest::keyClicks(yearText, u"1999"_s);
    month->setEditText({});
    QTest::keyClicks(month, u"6"_s);
    // The 99 left in row 1 shows that keys typed into the year box or the month box draw nothing
    // by themselves.
    EXPECT_EQ(chart->data(1, 1), 99) << "typing draws nothing";
    pick(month, u"6"_s);
    EXPECT_EQ(shown()[4], (std::pair<double, double>{11, 2})) << "the pick reads the typed year";

    // The spinner's value is still 2026, untouched by the typed 1999. So Up gives 2027, and the
    // redraw shows 9 June 2027 at index 8.
    clickYear(u"up"_s);
    EXPECT_EQ(yearText->text(), u"2027"_s) << "the spinner steps from its own value";
    EXPECT_EQ(shown()[8], (std::pair<double, double>{8, 3})) << "and the redraw reads the year it wrote";
    QTest::keyClick(yearText, Qt::Key_Down);
    EXPECT_EQ(yearText->text(), u"2026"_s) << "Down in the box steps the spinner";
    EXPECT_EQ(shown(), zeros());

    // 9999 and 0 are the spinner's ends. A step past either one leaves the text as it was.
    year->setValue(9999);
    clickYear(u"up"_s);
    EXPECT_EQ(yearText->text(), u"9999"_s);
    year->setValue(0);
    clickYear(u"down"_s);
    EXPECT_EQ(yearText->text(), u"0"_s);
}

TEST_P(GoodsChartTest, BoxesThatNameNoMonthGiveZerosWithoutAMessage)
{
    movement(1, QDate(2026, 12, 5), 8, 3);
    movement(1, QDate(9999, 12, 31), 5, 1);
    pick(product, u"fresh milk"_s);
    ASSERT_EQ(shown()[4], (std::pair<double, double>{8, 3}));
    // With the month box empty, stepping up and back to 2026 draws zeros, not the 5th's 8 and 3,
    // and shows no message.
    month->setEditText({});
    clickYear(u"up"_s);
    clickYear(u"down"_s);
    EXPECT_EQ(shown(), zeros());
    month->setEditText(u"12"_s);
    year->setValue(0);
    EXPECT_EQ(shown(), zeros());
    // December of 9999 is still read, and its 31st appears at index 30.
    year->setValue(9999);
    EXPECT_EQ(shown()[30], (std::pair<double, double>{5, 1})) << "the last month there is";
    EXPECT_EQ(messages.count(), 0);
}

TEST_P(GoodsChartTest, ARefusedQueryIsReportedAndShowsZeros)
{
    movement(1, QDate(2026, 12, 5), 8, 3);
    pick(product, u"fresh milk"_s);
    ASSERT_EQ(shown()[4], (std::pair<double, double>{8, 3}));
    // With the table gone, the next redraw's query fails. This yields one critical box titled
    // Err., and the chart falls back to zeros instead of keeping 8 and 3.
    db->exec(u"drop table pass_goods"_s);
    pick(product, u"soy milk"_s);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, u"Err."_s);
    EXPECT_EQ(messages.last().flags, MessageService::Critical);
    EXPECT_FALSE(messages.last().text.isEmpty());
    EXPECT_EQ(shown(), zeros());
}

// Each test runs once per backend and is named after it by backendName.
INSTANTIATE_TEST_SUITE_P(Backends, GoodsChartTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return backendName(info.param); });
