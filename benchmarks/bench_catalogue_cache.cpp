// Saving the catalogue kept for the time the daemon is away: encoding and
// the atomic write of 500 and 5,000 filesets with 4 KB Base64 icons, as the
// link does on the UI thread at most every 2 seconds; and reading it back
// at start.

#include "zpcld/catalogue_store/catalogue_cache.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

CachedCatalogue catalogueOf(int filesets)
{
    CachedCatalogue catalogue;
    catalogue.receivedAt = QDateTime::currentDateTimeUtc();
    // The 3072 bytes start uninitialised because the inner loop fills all of them for each
    // fileset; as a multiple of three, they encode to 4096 Base64 characters without padding.
    QByteArray image(3072, Qt::Uninitialized);
    for (int i = 0; i < filesets; ++i) {
        for (qsizetype b = 0; b < image.size(); ++b) {
            // The icon depends on the index modulo 256: fileset 0 starts with byte 0, fileset 1
            // with 7, and fileset 256 has the same icon as fileset 0.
            image[b] = char((b * 31 + i * 7) & 0xFF);
        }
        KioskFileset fileset;
        fileset.filesetId = i;
        fileset.filesetRevisionId = 100000 + i;
        fileset.status = i % 3 ? KioskFilesetStatus::installed : KioskFilesetStatus::notInstalled;
        fileset.kioskInfo.categoryId = i % 20;
        fileset.kioskInfo.title = QStringLiteral("Application %1").arg(i);
        fileset.kioskInfo.iconData = Utf8Text(image.toBase64());
        fileset.kioskInfo.description = QStringLiteral("A useful program, number %1.").arg(i);
        fileset.kioskInfo.publisher = QStringLiteral("Publisher %1").arg(i % 40);
        catalogue.filesets.append(fileset);
    }
    return catalogue;
}

const CachedCatalogue &fixture(int filesets)
{
    // Both catalogues are built on the first call, whichever size is asked for, and live until the
    // program ends. The callers fetch theirs before the timed loop, so building is not measured.
    static const CachedCatalogue small = catalogueOf(500);
    static const CachedCatalogue large = catalogueOf(5000);
    return filesets == 500 ? small : large;
}

void BM_CatalogueSave(benchmark::State &state)
{
    const CachedCatalogue &catalogue = fixture(int(state.range(0)));
    QTemporaryDir folder;
    const CatalogueCache cache(folder.filePath(QStringLiteral("catalogue.json")));
    for (auto _ : state) {
        // An empty result means the save worked. Each iteration writes to the same path.
        if (!cache.save(catalogue).isEmpty()) {
            state.SkipWithError("not saved");
        }
    }
}

void BM_CatalogueLoad(benchmark::State &state)
{
    QTemporaryDir folder;
    const CatalogueCache cache(folder.filePath(QStringLiteral("catalogue.json")));
    // Saved once ahead of the loop, so only reading is timed; the size check below also catches a
    // list that came back short.
    cache.save(fixture(int(state.range(0))));
    for (auto _ : state) {
        QString problem;
        const std::optional<CachedCatalogue> loaded = cache.load(problem);
        if (!loaded || loaded->filesets.size() != state.range(0)) {
            state.SkipWithError("not loaded");
        }
    }
}

} // namespace

BENCHMARK(BM_CatalogueSave)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogueLoad)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
