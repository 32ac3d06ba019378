/*
 * Drives SpreadsheetWriter against an SQLite test database. Cells are set one by one or copied
 * from a Recordset, and column widths are fitted. Then saveAndOpen or run writes an xlsx file into
 * a folder and hands it to the opener. SheetRuns, built on the same AppContext, lists the files
 * handed over, reads parts and sheets back out of a saved workbook, and can make opening fail. A
 * last test calls openOnDesktop directly with a scripted xdg-open on PATH.
 */
#include "ScriptedMessageService.h"
#include "SheetRuns.h"
#include "TestDatabase.h"
#include "core/AppContext.h"
#include "data/Recordset.h"
#include "sheets/DesktopOpen.h"
#include "sheets/SpreadsheetWriter.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

class SpreadsheetWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = openTestDatabase(Backend::SQLite);
        // messages and clock are declared before app, and db before all three, so each is
        // destroyed after the objects built on it.
        app = std::make_unique<AppContext>(*db, messages, clock);
        runs = std::make_unique<SheetRuns>(*app);
    }

    std::unique_ptr<Database> db;
    ScriptedMessageService messages;
    FixedClock clock{QDate(2026, 12, 8)};
    std::unique_ptr<AppContext> app;
    std::unique_ptr<SheetRuns> runs;
};

TEST_F(SpreadsheetWriterTest, CopyWritesEveryFieldInSelectOrderFromItsRowAndColumn)
{
    db->exec(u"insert into customer_data (c_code, name) values (7, '林小姐')"_s);
    db->exec(u"insert into order_date (c_code, date_d, names, subscribe_num, refund) values "
             "(7, '2026-12-08', 'milk', 2, 0), (7, '2026-12-09', 'tea', 1.5, 1)"_s);
    Recordset records(*db);
    // A join: its fields take their types from the columns of the same name.
    records.load(u"select order_date.c_code, name, date_d, subscribe_num, refund, order_date.bottle_type "
                 "from customer_data, order_date where customer_data.c_code = order_date.c_code order by date_d"_s);

    SpreadsheetWriter sheet(*app, u"listing"_s);
    // Rows start at 4 and fields at column 2, so the six selected fields land in columns 2 to 7 of
    // rows 4 and 5. The return value is the number of records copied.
    EXPECT_EQ(sheet.copyRecords(records, 4, 2), 2);

    EXPECT_EQ(sheet.rowCount(), 5);
    EXPECT_EQ(sheet.columnCount(), 7);
    // Column 1 lies left of the copy and stays empty.
    EXPECT_EQ(sheet.cell(4, 1), QVariant());
    EXPECT_EQ(sheet.cell(4, 2).toInt(), 7);
    EXPECT_EQ(sheet.cell(4, 3), QVariant(u"林小姐"_s));
    EXPECT_EQ(sheet.cell(4, 4), QVariant(QDate(2026, 12, 8)));
    EXPECT_EQ(sheet.cell(5, 5).toDouble(), 1.5);
    // refund held the integers 0 and 1, which come out as false and true.
    EXPECT_EQ(sheet.cell(4, 6), QVariant(false));
    EXPECT_EQ(sheet.cell(5, 6), QVariant(true));
    // bottle_type was never inserted, so the last column of the second row holds a null.
    EXPECT_TRUE(sheet.cell(5, 7).isNull());

    records.load(u"select c_code, name from customer_data where c_code = 0"_s);
    // A query that returns no rows copies nothing and leaves the sheet's size as it was.
    EXPECT_EQ(sheet.copyRecords(records, 6, 1), 0);
    EXPECT_EQ(sheet.rowCount(), 5);
}

TEST_F(SpreadsheetWriterTest, SavedWorkbookKeepsNumbersDatesFlagsTextAndEmptyCells)
{
    SpreadsheetWriter sheet(*app, u"goods address"_s);
    sheet.setCell(1, 1, 12.5);
    sheet.setCell(1, 2, QDate(2026, 12, 8));
    sheet.setCell(1, 3, true);
    sheet.setCell(1, 4, u"鮮乳 全脂"_s);
    sheet.setCell(1, 5, QVariant());
    sheet.setCell(2, 1, 3);
    sheet.fitColumns();
    // fitColumns runs before the save, so the saved file carries the width checked below.
    const QString file = sheet.saveAndOpen();

    // The saved name begins with the sheet's title and a space.
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(u"goods address 20"_s)) << file.toStdString();
    EXPECT_EQ(QFileInfo(file).suffix(), u"xlsx"_s);
    const QString cells = SheetRuns::partOf(file, u"xl/worksheets/sheet1.xml"_s);
    // Plain numbers carry no style. The date and the flag use styles 1 and 2, the flag is also
    // typed b, and text is written inline with the cell.
    EXPECT_TRUE(cells.contains(u"<c r=\"A1\"><v>12.5</v></c>"_s)) << cells.toStdString();
    // 2026/12/8 is day 46364 of the spreadsheet's calendar, shown through the date format.
    EXPECT_TRUE(cells.contains(u"<c r=\"B1\" s=\"1\"><v>46364</v></c>"_s)) << cells.toStdString();
    EXPECT_TRUE(cells.contains(u"<c r=\"C1\" s=\"2\" t=\"b\"><v>1</v></c>"_s)) << cells.toStdString();
    EXPECT_TRUE(cells.contains(u"<c r=\"D1\" t=\"inlineStr\"><is><t>鮮乳 全脂</t></is></c>"_s)) << cells.toStdString();
    // A cell set to an empty QVariant is not written at all.
    EXPECT_FALSE(cells.contains(u"r=\"E1\""_s));
    EXPECT_TRUE(cells.contains(u"<c r=\"A2\"><v>3</v></c>"_s));
    // "鮮乳 全脂" is nine characters wide, so its column ten.
    EXPECT_TRUE(cells.contains(u"<col min=\"4\" max=\"4\" width=\"10.7109375\" customWidth=\"1\"/>"_s)) << cells.toStdString();
    EXPECT_TRUE(SheetRuns::partOf(file, u"xl/styles.xml"_s).contains(u"formatCode=\"yyyy/m/d\""_s));

    // SheetRuns reads each opened workbook back, and the text cell survives the round trip.
    ASSERT_EQ(runs->sheets().size(), 1);
    EXPECT_EQ(runs->sheets()[0].cell(1, 4), QVariant(u"鮮乳 全脂"_s));
    // saveAndOpen returns the same path it handed to the opener.
    EXPECT_EQ(runs->opened(), QStringList{file});
}

TEST_F(SpreadsheetWriterTest, EachRunSavesANewFileReadableByItsOwnerOnlyAndOpensIt)
{
    QStringList files;
    // umask returns the old mask, which is restored once both files are written so later tests run
    // under it again.
    const mode_t umaskBefore = ::umask(0); // a umask that would let every account read and write
    for (int run = 0; run < 2; ++run) {
        // Both writers share one title, so only the time in the name, or a number after it, can
        // tell the files apart.
        SpreadsheetWriter sheet(*app, u"customer subscribe date"_s);
        sheet.setCell(4, 1, run);
        files << sheet.saveAndOpen();
    }
    ::umask(umaskBefore);
    EXPECT_NE(files[0], files[1]);
    EXPECT_TRUE(QFile::exists(files[0]) && QFile::exists(files[1]));
    EXPECT_EQ(runs->opened(), files);
    // Readable by the clerk's account only, as the books are, whatever the umask lets through.
    for (const QString& file : files)
        EXPECT_EQ(QFileInfo(file).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser)
            << file.toStdString();
    // Two runs within one second: the second name takes a number.
    const QString firstStem = files[0].chopped(5);
    // chopped(5) drops ".xlsx". When the two runs fall in different seconds the stems differ and
    // no number is checked.
    if (files[1].startsWith(firstStem)) {
        EXPECT_EQ(files[1], firstStem + u" (2).xlsx"_s);
    }
}

TEST_F(SpreadsheetWriterTest, AFolderThatCannotBeMadeStopsTheSaveAndOpensNothing)
{
    // A plain file sits where the folder's parent should be, so no directory can be made beneath
    // it.
    QFile blocker(runs->folder() + u"/plain file"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    app->spreadsheets.folder = blocker.fileName() + u"/listings"_s;

    SpreadsheetWriter sheet(*app, u"goods address"_s);
    sheet.setCell(4, 1, 1);
    // The failure comes out of saveAndOpen as SheetError, and no opener is called.
    EXPECT_THROW(sheet.saveAndOpen(), SheetError);
    EXPECT_TRUE(runs->opened().isEmpty());
}

TEST_F(SpreadsheetWriterTest, ARunThatFailsPartWaySavesAndOpensNothing)
{
    // run calls the body. On SheetError it returns false and keeps the message for failure(). On
    // success it saves and opens.
    const auto failing = [](SpreadsheetWriter& sheet, bool writeFirst) {
        return sheet.run([&] {
            if (writeFirst)
                sheet.setCell(4, 1, u"first line"_s);
            throw SheetError(u"refused"_s);
        });
    };
    SpreadsheetWriter partial(*app, u"goods address"_s);
    // Cells written before the throw are dropped along with the rest.
    EXPECT_FALSE(failing(partial, true));
    EXPECT_EQ(partial.failure(), u"refused"_s);

    SpreadsheetWriter nothing(*app, u"goods address"_s);
    EXPECT_FALSE(failing(nothing, false));
    EXPECT_TRUE(runs->opened().isEmpty());
    // Neither failed run leaves a file behind, whether partial or empty.
    EXPECT_TRUE(QDir(runs->folder()).isEmpty());

    SpreadsheetWriter empty(*app, u"goods address"_s);
    // A body that writes nothing still saves and opens one file.
    EXPECT_TRUE(empty.run([] {}));
    EXPECT_EQ(runs->opened().size(), 1);
}

TEST_F(SpreadsheetWriterTest, RowsEndAtTheSheetsLastRow)
{
    SpreadsheetWriter sheet(*app, u"listing"_s);
    // lastRow is the highest row setCell accepts, and rows and columns both start at 1.
    sheet.setCell(SpreadsheetWriter::lastRow, 1, 1);
    EXPECT_THROW(sheet.setCell(SpreadsheetWriter::lastRow + 1, 1, 1), SheetError);
    EXPECT_THROW(sheet.setCell(0, 1, 1), SheetError);
    EXPECT_THROW(sheet.setCell(1, 0, 1), SheetError);

    db->exec(u"insert into milk_area (milk_area) values (1), (2), (3)"_s);
    Recordset areas(*db);
    areas.load(u"select milk_area from milk_area order by milk_area"_s);
    // A copy that runs past the last row keeps what fits.
    EXPECT_THROW(sheet.copyRecords(areas, SpreadsheetWriter::lastRow - 1, 2), SheetError);
    // Records 1 and 2 landed on lastRow - 1 and lastRow before the third threw.
    EXPECT_EQ(sheet.cell(SpreadsheetWriter::lastRow, 2).toInt(), 2);
}

TEST_F(SpreadsheetWriterTest, FittedWidthsFollowTheWidestCellWithinACap)
{
    SpreadsheetWriter sheet(*app, u"listing"_s);
    sheet.setCell(1, 1, u"牛奶"_s);               // two wide characters: 4
    sheet.setCell(2, 1, u"abc"_s);
    sheet.setCell(1, 2, QDate(2026, 1, 2));       // "2026/1/2": 8
    sheet.setCell(1, 3, -1234.0);                 // 5
    sheet.setCell(1, 4, 0.125);                   // 5
    sheet.setCell(1, 5, false);                   // "FALSE": 5
    sheet.setCell(1, 7, QString(200, u'x'));
    sheet.setCell(1, 27, u"beyond Z"_s);
    sheet.fitColumns();

    // Each width is the widest cell's shown length plus one: column 1 is 4 + 1 and the date is 8 +
    // 1. Column 6 has no cell and stays 0, and column 7's 200 characters are held to 60.
    const QList<double> expected{5, 9, 6, 6, 6, 0, 60};
    for (int column = 1; column <= expected.size(); ++column)
        EXPECT_EQ(sheet.columnWidth(column), expected[column - 1]) << "column " << column;
    // Column 27 lies past Z, and fitColumns leaves it unsized.
    EXPECT_EQ(sheet.columnWidth(27), 0);
}

TEST_F(SpreadsheetWriterTest, ColumnsFittedBlockByBlockTakeLaterAndRewrittenCellsInto)
{
    SpreadsheetWriter sheet(*app, u"goods address"_s);
    sheet.setCell(4, 1, u"林"_s);
    sheet.setCell(5, 2, 12.0);
    // A first fit, made before more cells arrive.
    sheet.fitColumns();
    sheet.setCell(20, 1, u"0912345678"_s); // a later block
    sheet.setCell(4, 2, 123456.0);         // a cell of an earlier block, written again
    sheet.fitColumns();
    // In column 1 the ten digits give 11. In column 2, "123456" gives 7, replacing the 3 that "12"
    // gave.
    EXPECT_EQ(sheet.columnWidth(1), 11);
    EXPECT_EQ(sheet.columnWidth(2), 7);

    // The widths reach the saved file.
    const QString cells = SheetRuns::partOf(sheet.saveAndOpen(), u"xl/worksheets/sheet1.xml"_s);
    // The saved width is the fitted 11 plus 0.7109375, just as 10 became 10.7109375 earlier.
    EXPECT_TRUE(cells.contains(u"<col min=\"1\" max=\"1\" width=\"11.7109375\" customWidth=\"1\"/>"_s))
        << cells.toStdString();
}

TEST_F(SpreadsheetWriterTest, AFileNothingOpensIsNamedInOneBox)
{
    // From here on the opener reports failure for every file.
    runs->failOpening();
    SpreadsheetWriter sheet(*app, u"goods address"_s);
    // A save that cannot be opened still counts as a successful run.
    EXPECT_TRUE(sheet.run([&] { sheet.setCell(4, 1, 1); }));

    ASSERT_EQ(messages.count(), 1);
    // opened() lists the file even though nothing opened it.
    const QString file = runs->opened().value(0);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(messages.last().text,
              u"The listing was saved as\n%1\nbut no program on this computer opens it."_s.arg(file));
    EXPECT_EQ(messages.last().title, u"goods address"_s);
    EXPECT_EQ(messages.last().flags, MessageService::Exclamation);
}

// The desktop's opener as it ends: a success, a failure (no program for the kind), or none on the PATH;
// and a failure that comes after the context it would tell is gone, which calls nothing.
TEST(DesktopOpenTest, TheOpenersFailureIsToldWhileItsContextLives)
{
    struct Case {
        const char* opener; // the script's body; none: no xdg-open
        // Destroys the context right after the call.
        bool contextGone;
        // Whether the failure callback is expected to run.
        bool told;
    };
    const Case cases[]{{"exit 0", false, false}, {"exit 3", false, true}, {nullptr, false, true},
                       {"sleep 0.3; exit 3", true, false}};
    // PATH is saved once and put back after each case.
    const QByteArray path = qgetenv("PATH");
    for (const Case& c : cases) {
        // A fresh directory for each case, removed along with its script when the loop turns.
        QTemporaryDir bin;
        if (c.opener) {
            QFile script(bin.filePath(u"xdg-open"_s));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(QByteArray("#!/bin/sh\n") + c.opener + "\n");
            script.close();
            // Owner read and execute only, which is enough for the shell to run it.
            script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        // Without an opener Qt finds no launcher either.
        qputenv("PATH", bin.path().toLocal8Bit());
        auto context = std::make_unique<QObject>();
        auto told = std::make_shared<bool>(false); // outlives the context, so a late call would be seen
        // The callback is expected to run on failure only, and only while context is alive.
        openOnDesktop(bin.filePath(u"list.xlsx"_s), context.get(), [told] { *told = true; });
        if (c.contextGone)
            context.reset();
        // A success, or a context gone, says nothing: it is given a second to say otherwise.
        static_cast<void>(QTest::qWaitFor([&] { return *told; }, c.told ? 10000 : 1000));
        // PATH comes back before the check, so a failed expectation still leaves it as found.
        qputenv("PATH", path);
        EXPECT_EQ(*told, c.told) << (c.opener ? c.opener : "no opener");
    }
}

TEST_F(SpreadsheetWriterTest, ALongRunShowsItsProgressWithoutCancel)
{
    QWidget window;
    window.show();
    // The window becomes the progress dialog's parent, which is how findChild finds it afterwards.
    SpreadsheetWriter sheet(*app, u"goods address"_s, &window);
    for (int row = 1; row <= 2048; ++row)
        sheet.setCell(row, 1, row);
    // Filling cells alone shows no progress.
    EXPECT_EQ(window.findChild<QProgressDialog*>(), nullptr);
    // The pause lets time pass before the save. The dialog is expected only after the save.
    QTest::qWait(600);
    sheet.saveAndOpen();

    auto* progress = window.findChild<QProgressDialog*>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->labelText(), u"goods address"_s);
    // There is no push button inside the dialog, so it offers no cancel.
    EXPECT_EQ(progress->findChild<QPushButton*>(), nullptr);
}

} // namespace
