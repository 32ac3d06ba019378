/*
 * Runs on both backends: it seeds types A and B and three products, opens the form 設定送法 with its
 * grid, and reads send_type back through rows() as "serial type name" strings. Tests move the
 * highlight in List1, gather products into List3 with the Command buttons and confirm with 確定.
 * Each box is answered ahead with messages.answer, and the tests check the box text and the rows
 * written. A subclass run only on SQLite checks what the checkboxes unlock, a trigger-refused
 * insert, and the tab order.
 */
#include "FormTest.h"

#include "data/DataSource.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "widgets/DataCombo.h"
#include "widgets/DataGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// Types "A" and "B" with no rows yet; products milk, tea and juice.
class DeliveryTypesTest : public FormTest, public ::testing::WithParamInterface<Backend> {
protected:
    // The backend comes from the test parameter in the constructor, so it is set before
    // FormTest::SetUp runs.
    DeliveryTypesTest() { backend = GetParam(); }

    void SetUp() override
    {
        FormTest::SetUp();
        if (IsSkipped())
            return;
        // The two types are ordered by type_order 1 and 2, and send_type starts with no rows.
        db->exec(u"insert into send_kind (send_type, type_order) values ('A', 1), ('B', 2)"_s);
        db->exec(u"insert into products_data (code, names) values (1, 'milk'), (2, 'tea'), (3, 'juice')"_s);
    }

    void openTypes()
    {
        form = open(u"設定送法"_s);
        grid = child<DataGrid>(form, u"DataGrid1"_s);
    }
    // List1 holds the types, List2 the products, and List3 the products gathered for the next add.
    QListWidget* list(int index) { return child<QListWidget>(form, u"List%1"_s.arg(index)); }
    void click(const QString& name) { QTest::mouseClick(child<QAbstractButton>(form, name), Qt::LeftButton); }
    void pickType(const QString& type)
    {
        QListWidget* types = list(1);
        QListWidgetItem* item = types->findItems(type, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr);
        // The item is clicked at its centre, so the list changes its selection as it would for a
        // user's click.
        QTest::mouseClick(types->viewport(), Qt::LeftButton, {}, types->visualItemRect(item).center());
    }
    QStringList rows()
    {
        QStringList lines;
        QSqlQuery query = db->exec(u"select serial, send_type, names from send_type order by serial"_s);
        // Each row becomes a line such as "10 A milk", in serial order.
        while (query.next())
            lines << u"%1 %2 %3"_s.arg(query.value(0).toInt()).arg(query.value(1).toString(), query.value(2).toString());
        return lines;
    }

    QWidget* form = nullptr;
    DataGrid* grid = nullptr;
};

// The arrow keys move the highlight; the highlighted type is the one the caption, the grid, "ok" and the
// delete act on, and "ok" names what it adds before it writes.
TEST_P(DeliveryTypesTest, TheHighlightedTypeIsTheOneTheButtonsActOnAndOkNamesWhatItAdds)
{
    db->exec(u"insert into send_type (serial, send_type, names) values (10, 'A', 'milk')"_s);
    form = openActive(u"設定送法"_s);
    grid = child<DataGrid>(form, u"DataGrid1"_s);
    QListWidget* types = list(1);
    types->setFocus();
    // Down moves the highlight from A to B, and the text box, label and combo all follow it.
    QTest::keyClick(types, Qt::Key_Down);
    EXPECT_EQ(child<QLineEdit>(form, u"text1"_s)->text(), u"B"_s);
    EXPECT_EQ(child<QLabel>(form, u"Label5"_s)->text(), u"B"_s);
    EXPECT_EQ(child<DataCombo>(form, u"DataCombo1"_s)->currentText(), u"B"_s);

    click(u"Check1"_s);
    list(2)->setCurrentRow(1);
    click(u"Command2"_s);
    click(u"Command1"_s);
    // Answered 7, nothing is written and only A's row remains.
    messages.answer(7);
    click(u"確定"_s);
    EXPECT_EQ(messages.last().text, u"add <tea, milk, juice> to <B> polling type???"_s);
    EXPECT_EQ(messages.last().flags, 36);
    EXPECT_EQ(rows().size(), 1);
    messages.answer(6);
    click(u"確定"_s);
    // New serials continue from the highest, 10, so B's rows get 11, 12 and 13 in the order the
    // box named the products.
    const QStringList typeB{u"11 B tea"_s, u"12 B milk"_s, u"13 B juice"_s};
    EXPECT_EQ(rows(), QStringList{u"10 A milk"_s} + typeB);
    // List3 is emptied once the rows are written.
    EXPECT_EQ(list(3)->count(), 0);
    EXPECT_EQ(grid->model()->rowCount(), 3) << "the grid shows the type's rows";

    // Gathering the same three for B again is refused with the "already" box, and nothing is
    // written.
    click(u"Command1"_s);
    click(u"確定"_s);
    EXPECT_EQ(messages.last().text, u"<B> polling type has <milk, tea, juice> already!!!"_s);
    EXPECT_EQ(rows().size(), 4);

    // Up returns the highlight to A, which the delete then removes together with its send_type
    // row.
    QTest::keyClick(types, Qt::Key_Up);
    messages.answer(6);
    click(u"刪除"_s);
    EXPECT_EQ(messages.last().text, u"delete the data <A >polling type???"_s);
    EXPECT_EQ(db->scalar(u"select count(*) from send_kind where send_type = 'A'"_s).toInt(), 0);
    EXPECT_EQ(rows(), typeB) << "the type goes with its rows";
    EXPECT_EQ(child<QLineEdit>(form, u"text1"_s)->text(), u"B"_s);
    // Every answer queued in this test has been used.
    EXPECT_TRUE(messages.allAnswersUsed());
}

// A misspelt product typed into the unlocked grid, an emptied one, one the type sends already, and one
// renamed by another clerk since the form read its products: each refused with the reason, no row changed.
TEST_P(DeliveryTypesTest, AProductNoProductHasIsRefusedOnEveryPathAndNothingChanges)
{
    db->exec(u"insert into send_type (serial, send_type, names) values (1, 'A', 'milk'), (2, 'A', 'tea')"_s);
    openTypes();
    // Check2 unlocks the grid for editing.
    click(u"Check2"_s);
    Recordset& gridRows = grid->dataSource()->recordset();
    const int names = gridRows.fieldIndex(u"names"_s);
    grid->setCurrentIndex(grid->model()->index(0, names));
    grid->edit(grid->currentIndex());
    // The names cell is edited through a combo named choice that lists the three products.
    auto* offered = child<QComboBox>(grid, u"choice"_s);
    EXPECT_EQ(offered->currentText(), u"milk"_s);
    EXPECT_EQ(offered->count(), 3) << "the cell offers the products";
    // Escape closes the editor before values are set directly through the model.
    QTest::keyClick(offered, Qt::Key_Escape);
    // Each value is written to the model, the row's commit fails, and the box gives the reason. An
    // empty value gives "needs a name", tea is already sent by A, and any other text is quoted
    // back.
    for (const QString& typed : {u"juce"_s, QString(), u"tea"_s}) {
        const QModelIndex cell = grid->model()->index(0, names);
        grid->setCurrentIndex(cell);
        ASSERT_TRUE(grid->model()->setData(cell, typed));
        EXPECT_FALSE(grid->commitRow());
        const QString reason = typed.isEmpty() ? u"needs a name"_s
                               : typed == u"tea"_s ? u"'A' sends 'tea' already"_s
                                                   : u"'juce'"_s;
        EXPECT_TRUE(messages.last().text.contains(reason))
            << messages.last().text.toStdString();
        // cancelUpdate drops the refused edit, so the next pass starts again from the stored row.
        gridRows.cancelUpdate();
        EXPECT_EQ(rows(), (QStringList{u"1 A milk"_s, u"2 A tea"_s}));
    }

    // products_data changes under the open form, whose List2 still shows the old name tea.
    db->exec(u"update products_data set names = 'green tea' where names = 'tea'"_s);
    click(u"Check1"_s);
    list(2)->setCurrentRow(1);
    click(u"Command2"_s);
    // Adding the old name tea to A is refused as an input error naming 'tea', and nothing is
    // written.
    click(u"確定"_s);
    EXPECT_EQ(messages.last().text, u"input Err.!!!"_s);
    EXPECT_TRUE(messages.last().detail.contains(u"'tea'"_s)) << messages.last().detail.toStdString();
    EXPECT_EQ(rows(), (QStringList{u"1 A milk"_s, u"2 A tea"_s}));
    // After the refusal, List2 is read again and shows the new name.
    EXPECT_EQ(list(2)->item(1)->text(), u"green tea"_s) << "the products are read again";
}

INSTANTIATE_TEST_SUITE_P(Backends, DeliveryTypesTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return backendName(info.param); });

class DeliveryTypesFormTest : public DeliveryTypesTest {};

TEST_P(DeliveryTypesFormTest, TheArrowsAndOkWaitForTheUnlockAndTheGridOnlyChanges)
{
    openTypes();
    // These five stay disabled until Check1 is ticked, and 確定 goes off again when Check1 is
    // cleared.
    const QStringList gated{u"Command1"_s, u"Command2"_s, u"Command3"_s, u"Command4"_s, u"確定"_s};
    for (const QString& name : gated)
        EXPECT_FALSE(child<QPushButton>(form, name)->isEnabled()) << name.toStdString();
    click(u"Check1"_s);
    for (const QString& name : gated)
        EXPECT_TRUE(child<QPushButton>(form, name)->isEnabled()) << name.toStdString();
    click(u"Check1"_s);
    EXPECT_FALSE(child<QPushButton>(form, u"確定"_s)->isEnabled());

    // Check2 lets grid cells change, but rows cannot be added or deleted.
    click(u"Check2"_s);
    EXPECT_TRUE(grid->allowUpdate());
    EXPECT_FALSE(grid->allowAddNew());
    EXPECT_FALSE(grid->allowDelete());
}

TEST_P(DeliveryTypesFormTest, NothingSelectedAddsNothingAndAFailedRowWritesNone)
{
    openTypes();
    click(u"Check1"_s);
    // Command2 with nothing picked in List2 moves nothing into List3.
    click(u"Command2"_s);
    EXPECT_EQ(list(3)->count(), 0);

    // The trigger, in SQLite syntax, aborts any insert of tea.
    db->exec(u"create trigger refuse before insert on send_type when new.names = 'tea' "
             "begin select raise(abort, 'refused'); end"_s);
    click(u"Command1"_s);
    messages.answer(6);
    click(u"確定"_s);
    EXPECT_EQ(messages.last().text, u"input Err.!!!"_s);
    EXPECT_EQ(messages.last().title, u"Err."_s);
    // No send_type row remains, even though only tea is refused, and List3 still holds its three
    // products.
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(list(3)->count(), 3);
}

TEST_P(DeliveryTypesFormTest, TabGoesInReadingOrderOnceThroughTheGridAndEveryStopHasAName)
{
    form = openActive(u"設定送法"_s);
    // Both checkboxes are ticked first, so every gated control is enabled and takes its place in
    // the order.
    click(u"Check1"_s);
    click(u"Check2"_s);
    QStringList order;
    // tabStops walks from List1, and every stop must have a spoken name that is not empty.
    for (const TabStop& stop : tabStops(list(1))) {
        order << stop.objectName;
        EXPECT_FALSE(stop.spokenName.isEmpty()) << stop.objectName.toStdString();
    }
    EXPECT_EQ(order, (QStringList{u"List1"_s, u"text1"_s, u"List2"_s, u"Command1"_s, u"Command2"_s, u"Command3"_s,
                                  u"Command4"_s, u"List3"_s, u"Check1"_s, u"取消"_s, u"確定"_s, u"DataCombo1"_s,
                                  u"Check2"_s, u"送法全灠"_s, u"排序"_s, u"移出"_s, u"DataGrid1"_s, u"新增"_s,
                                  u"刪除"_s, u"離開"_s}));
}

// Only SQLite; the refusal test's trigger is written in SQLite syntax.
INSTANTIATE_TEST_SUITE_P(SQLite, DeliveryTypesFormTest, ::testing::Values(Backend::SQLite),
                         [](const auto& info) { return backendName(info.param); });
