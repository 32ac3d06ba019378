#include "BenchSample.h"

#include "data/DataError.h"
#include "data/Database.h"
#include "data/ReadHeap.h"
#include "data/Schema.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QUrl>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Raised whenever the generator writes other rows, or the schema's indexes change within one schema
// version, so no benchmark reads a database filled before.
constexpr int kSampleRevision = 5; // 2: goods entries; 3: the covering index of order_date; 4: the days suspended for every customer;
                                   // 5: the round's changes made on the rows once written

} // namespace

// Filled under another name and renamed, so a run cut short leaves nothing behind to be taken for a
// full one.
QString benchSampleDatabase()
{
    const SampleSize& size = kBenchSample;
    const QString path = QDir::temp().filePath(u"halcyon-bench-v%1-c%2-e%3-p%4-d%5-%6-s%7-r%8.sqlite"_s
                                                   .arg(Schema::currentVersion())
                                                   .arg(size.customers)
                                                   .arg(size.employees)
                                                   .arg(size.products)
                                                   .arg(size.days)
                                                   .arg(size.firstDay.toString(u"yyyyMMdd"_s))
                                                   .arg(size.seed)
                                                   .arg(kSampleRevision));
    if (QFile::exists(path))
        return path;
    const QString partial = path + u".part"_s;
    QFile::remove(partial);
    QTextStream(stderr) << "Filling " << path << " once...\n";
    {
        // Closing the last connection folds the write-ahead log into the file.
        const auto db = Database::open(partial);
        SampleBusiness::fill(*db, size);
    }
    QFile::rename(partial, path);
    return path;
}

namespace {

// The sample's address on the server, filled at the first benchmark that asks for it. A schema cut short
// is found without its mark and filled again.
QString serverSample()
{
    static QString location;
    if (!location.isEmpty())
        return location;
    const SampleSize& size = kBenchSample;
    const QString schema = u"bench_sample_v%1_c%2_d%3_s%4_r%5"_s.arg(Schema::currentVersion())
                               .arg(size.customers)
                               .arg(size.days)
                               .arg(size.seed)
                               .arg(kSampleRevision);
    QUrl url(qEnvironmentVariable("HALCYON_TEST_PG"));
    url.setQuery(u"schema="_s + schema);
    const auto db = Database::open(url.toString());
    const bool filled = db->scalar(u"select count(*) from information_schema.tables"
                                   " where table_schema = ? and table_name = 'bench_sample_filled'"_s,
                                   {schema})
                            .toInt() > 0;
    if (!filled) {
        QTextStream(stderr) << "Filling the sample business on the server once...\n";
        db->exec(u"drop schema %1 cascade"_s.arg(schema));
        db->exec(u"create schema %1"_s.arg(schema));
        SampleBusiness::fill(*db, size);
        // The statistics the books in use have from the server's own upkeep.
        db->exec(u"analyze"_s);
        db->exec(u"create table bench_sample_filled (filled integer)"_s);
    }
    location = url.toString();
    return location;
}

} // namespace

std::unique_ptr<Database> openBenchSample(benchmark::State& state)
{
    const bool server = state.range(0) == 1;
    state.SetLabel(server ? "PostgreSQL" : "SQLite");
    if (!server)
        return Database::open(benchSampleDatabase());
    if (qEnvironmentVariableIsEmpty("HALCYON_TEST_PG")) {
        state.SkipWithError("HALCYON_TEST_PG is not set");
        return nullptr;
    }
    return Database::open(serverSample());
}

int runBenchmarks(int argc, char** argv, QString* sample)
{
    keepHeapForReads(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (sample) {
        try {
            *sample = benchSampleDatabase();
        } catch (const DataError& error) {
            QTextStream(stderr) << "Cannot fill the sample database: " << error.message() << '\n';
            return 1;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
