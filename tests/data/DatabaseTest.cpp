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
    const QString path = QDir(folder.path()).filePath(QStringLiteral("books/ledger.sqlite"));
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
