#include "TestDatabase.h"
#include "data/DataError.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Database, NewSqliteFileIsPrivateAndWriteAhead)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("ledger.sqlite"));
    auto db = Database::open(path);
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(db->kind(), Database::Kind::SQLite);
}

TEST(Database, UnreachableDatabasesAreNamedWithTheReason)
{
    try {
        Database::open(QStringLiteral("postgresql://clerk:secret@127.0.0.1:1/books"));
        ADD_FAILURE() << "opened a server that is not there";
    } catch (const DataError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("127.0.0.1"))) << error.message().toStdString();
        EXPECT_FALSE(error.message().contains(QStringLiteral("secret"))); // the password is never shown
    }
    try {
        Database::open(QStringLiteral("/proc/no-such-folder/books.sqlite"));
        ADD_FAILURE() << "opened a file in a folder that cannot exist";
    } catch (const DataError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("/proc/no-such-folder/books.sqlite")));
    }
    EXPECT_THROW(Database::open(QStringLiteral("postgresql://localhost/books?schema=x;drop")), DataError);
}

// A typing slip in the address or another program's file never becomes empty books; a password with
// a bare '@' is not shown in part; the tools can tell an address that carries a password.
TEST(Database, AddressesThatAreNotTheBooksAreRefusedPlainly)
{
    QTemporaryDir folder;
    const QString missingFolder = QDir(folder.path()).filePath(QStringLiteral("typo/books.sqlite"));
    EXPECT_THROW(Database::open(missingFolder), DataError);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(missingFolder).absolutePath()));

    const QString foreign = QDir(folder.path()).filePath(QStringLiteral("photos.sqlite"));
    Database::open(foreign)->exec(QStringLiteral("CREATE TABLE album (name TEXT)"));
    try {
        Database::open(foreign);
        ADD_FAILURE() << "took another program's file for the books";
    } catch (const DataError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("another program"))) << error.message().toStdString();
    }

    const QString address = QStringLiteral("postgresql://clerk:se@cret@127.0.0.1:1/books");
    EXPECT_FALSE(Database::shownAddress(address).contains(QStringLiteral("cret")));
    try {
        Database::open(address);
        ADD_FAILURE() << "opened an address that does not parse";
    } catch (const DataError& error) {
        EXPECT_FALSE(error.message().contains(QStringLiteral("cret"))) << error.message().toStdString();
    }
    EXPECT_TRUE(Database::holdsPassword(QStringLiteral("postgresql://clerk:s%40cret@db/books")));
    EXPECT_FALSE(Database::holdsPassword(QStringLiteral("postgresql://clerk@db/books")));
    EXPECT_FALSE(Database::holdsPassword(QStringLiteral("/srv/books.sqlite")));
}
