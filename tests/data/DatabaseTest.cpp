#include "TestDatabase.h"
#include "data/DataError.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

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

// Books copied in readable by everyone are narrowed to their owner as they open, -wal and -shm too.
TEST(Database, AnExistingBooksFileIsNarrowedToItsOwner)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("ledger.sqlite"));
    Schema::openBooks(path).reset();
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadOther | QFileDevice::ReadUser | QFileDevice::WriteUser;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        QFile companion(path + QLatin1String(suffix));
        if (!companion.exists())
            companion.open(QIODevice::WriteOnly);
        ASSERT_TRUE(companion.setPermissions(everyone));
    }
    auto db = Database::open(path);
    db->scalar(QStringLiteral("SELECT count(*) FROM customer_data"));
    for (const char* suffix : {"", "-wal", "-shm"})
        EXPECT_EQ(QFileInfo(path + QLatin1String(suffix)).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            << suffix;
}

// A start on a disk with no room names the books and the cause, and leaves no file it made.
TEST(Database, AStartThatFailsForWantOfRoomLeavesNoBooksBehind)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("ledger.sqlite"));
    rlimit before {};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 8192; // a file may grow to two pages: the tables do not fit
    ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
        Schema::openBooks(path);
        ADD_FAILURE() << "made the books on a disk without room";
    } catch (const DataError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Cannot open the database %1: ").arg(path)))
            << error.message().toStdString();
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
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

// A typing slip in the address never becomes empty books; a password with a bare '@' is not shown in
// part; the tools can tell an address that carries a password.
TEST(Database, AddressesThatAreNotTheBooksAreRefusedPlainly)
{
    QTemporaryDir folder;
    const QString missingFolder = QDir(folder.path()).filePath(QStringLiteral("typo/books.sqlite"));
    EXPECT_THROW(Database::open(missingFolder), DataError);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(missingFolder).absolutePath()));

    // A bare '@' alone, or an '@' then a '/' (which would make the middle of the password a host and its
    // tail a path): nothing of the password is shown, and nothing of it is tried as a host.
    for (const QString& address : {QStringLiteral("postgresql://clerk:se@cret@127.0.0.1:1/books"),
                                  QStringLiteral("postgresql://clerk:pq@zx/wv@127.0.0.1:1/books")}) {
        const QString shown = Database::shownAddress(address);
        try {
            Database::open(address);
            ADD_FAILURE() << "opened an address that does not parse";
        } catch (const DataError& error) {
            for (const char* piece : {"cret", "pq", "zx", "wv"}) {
                EXPECT_FALSE(shown.contains(QLatin1String(piece))) << shown.toStdString();
                EXPECT_FALSE(error.message().contains(QLatin1String(piece))) << error.message().toStdString();
            }
        }
    }
    EXPECT_TRUE(Database::holdsPassword(QStringLiteral("postgresql://clerk:s%40cret@db/books")));
    EXPECT_FALSE(Database::holdsPassword(QStringLiteral("postgresql://clerk@db/books")));
    EXPECT_FALSE(Database::holdsPassword(QStringLiteral("/srv/books.sqlite")));
}

namespace {

// A SQLite file made by a plain connection of another program, as `make` leaves it.
void makeWithAnotherConnection(const QString& path, const std::function<void(QSqlQuery&)>& make)
{
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-program"));
        other.setDatabaseName(path);
        ASSERT_TRUE(other.open());
        QSqlQuery query(other);
        make(query);
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-program"));
}

} // namespace

// Files refused at the start, as another program left them (readable by others, not write-ahead): not a
// byte, not their mode changed, no log or shared-memory file left beside them.
TEST(Database, BooksRefusedAtTheStartAreLeftAsTheyWere)
{
    QTemporaryDir folder;
    const QString foreign = QDir(folder.path()).filePath(QStringLiteral("photos.sqlite"));
    makeWithAnotherConnection(foreign, [](QSqlQuery& query) { query.exec(QStringLiteral("CREATE TABLE album (name TEXT)")); });
    const QString newer = QDir(folder.path()).filePath(QStringLiteral("newer.sqlite"));
    Schema::openBooks(newer).reset();
    makeWithAnotherConnection(newer, [](QSqlQuery& query) {
        query.exec(QStringLiteral("UPDATE schema_version SET version = 900, least_writer = 800"));
        query.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    });
    const struct {
        QString path;
        QString refusal;
    } cases[] = {
        {foreign, QStringLiteral("the file holds the tables of another program")},
        {newer, QStringLiteral("the books are of version 900 and are written only by programs of version 800 or later;"
                               " this program is of version %1.").arg(Schema::currentVersion())},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.path.toStdString());
        QFile file(refused.path);
        ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                        | QFileDevice::ReadOther));
        const auto contents = [&file] {
            file.open(QIODevice::ReadOnly);
            const QByteArray bytes = file.readAll();
            file.close();
            return bytes;
        };
        const QByteArray bytesBefore = contents();
        const QFileDevice::Permissions modeBefore = file.permissions();
        try {
            Schema::openBooks(refused.path);
            ADD_FAILURE() << "took the file for books of this program";
        } catch (const DataError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Cannot open the database %1: %2").arg(refused.path, refused.refusal));
        }
        EXPECT_EQ(contents(), bytesBefore);
        EXPECT_EQ(file.permissions(), modeBefore);
        for (const char* companion : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(QFileInfo::exists(refused.path + QLatin1String(companion))) << companion;
    }
}

// On the server, a statement refused inside an action takes back what the action did, never the
// transaction around it: the action's lock is held until it ends, and nothing it ran after the failure
// is written on its own.
TEST(Database, AFailedStatementKeepsTheActionsLockAndWritesNothingUntilTheActionEnds)
{
    REQUIRE_BACKEND(Backend::PostgreSQL);
    auto db = openTestDatabase(Backend::PostgreSQL);
    auto otherClerk = openSecondConnection(*db);
    const auto otherTakesTheLock = [&otherClerk] {
        Transaction other(*otherClerk);
        const bool taken = otherClerk->tryLock(Database::Lock::GoodsEntries);
        other.commit();
        return taken;
    };
    {
        Transaction action(*db);
        db->lock(Database::Lock::GoodsEntries);
        db->exec(QStringLiteral("INSERT INTO milk_area (milk_area) VALUES (1)"));
        EXPECT_THROW(db->exec(QStringLiteral("INSERT INTO milk_area (milk_area) VALUES (1)")), DataError);
        db->exec(QStringLiteral("INSERT INTO milk_area (milk_area) VALUES (2)"));
        EXPECT_FALSE(otherTakesTheLock());
        EXPECT_THROW(action.commit(), DataError);
    }
    EXPECT_TRUE(otherTakesTheLock());
    EXPECT_EQ(otherClerk->scalar(QStringLiteral("SELECT count(*) FROM milk_area")).toInt(), 0);
}

// Books in two schemas of one server database keep their writer locks apart: a clerk of one is never
// refused, or kept waiting, by a clerk of the other.
TEST(Database, BooksInAnotherSchemaHaveWriterLocksOfTheirOwn)
{
    REQUIRE_BACKEND(Backend::PostgreSQL);
    auto books = openTestDatabase(Backend::PostgreSQL);
    auto otherBooks = openTestDatabase(Backend::PostgreSQL);
    Transaction running(*books);
    ASSERT_TRUE(books->tryLock(Database::Lock::MonthEnd));
    Transaction other(*otherBooks);
    EXPECT_TRUE(otherBooks->tryLock(Database::Lock::MonthEnd));
}
