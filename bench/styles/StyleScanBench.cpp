// The style catalogue and tree on a full-size Band-in-a-Box folder: 5,000 style files of tens of
// kilobytes with the beats landmark at varying offsets, a bbw.lst naming them all in groups,
// and favourites. The folder is generated once per run into a private temporary folder.
//
// "Cold" variants drop the files from the page cache before each iteration, so they read from
// the disk; RawRead reads every byte of the same files for comparison with the scan.

#include "styles/StyleCatalogue.h"
#include "styles/StyleScan.h"
#include "styles/StyleTree.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace orvanel;

constexpr int kStyles = 5000;

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "orvanel-stylebench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        root_ = pattern;
        biab_ = root_ / "biab";
        fs::create_directory(biab_);
        Generate();
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    const fs::path& Biab() const { return biab_; }
    fs::path Catalogue() const { return root_ / "bb_styles.dat"; }
    const std::vector<fs::path>& Files() const { return files_; }
    std::uint64_t Bytes() const { return bytes_; }

    // Drops the style files from the page cache (they are synced, so the pages are clean).
    void Evict() const {
        for (const fs::path& f : files_) {
            const int fd = ::open(f.c_str(), O_RDONLY);
            if (fd >= 0) {
                ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
                ::close(fd);
            }
        }
    }

private:
    void Generate() {
        std::mt19937 random(2024);
        std::ofstream list(biab_ / kStyleListFileName, std::ios::binary);
        std::ofstream favorites(biab_ / kStyleFavoritesFileName, std::ios::binary);
        std::vector<char> body;
        for (int i = 0; i < kStyles; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "S%05d.STY", i);
            const std::size_t size = 10000 + random() % 60000;
            body.assign(size, 0);
            for (char& c : body)
                c = static_cast<char>(random() % 100); // never 0x64
            // The landmark anywhere in the first two thirds of the file.
            const std::size_t at = 16 + random() % (size * 2 / 3);
            for (std::size_t k = 0; k < 8; ++k)
                body[at + k] = 0x64;
            body[at + 8] = 0;
            body[at + 22] = 0x00;
            body[at + 23] = 0x06;
            body[at + 24] = static_cast<char>(i % 3 == 0 ? 4 : 5);
            const fs::path file = biab_ / name;
            std::ofstream(file, std::ios::binary)
                .write(body.data(), static_cast<std::streamsize>(size));
            files_.push_back(file);
            bytes_ += size;
            if (i % 50 == 0)
                list << "~Group " << i / 50 << "\r\n";
            if (i % 50 == 25)
                list << "~ Sub " << i / 50 << "\r\n";
            if (i % 10 != 9) // a tenth stays unreferenced
                list << "@" << name << ",\\Style number " << i << "^0^1^2\r\n";
            if (i % 100 == 0)
                favorites << name << "\r\n";
        }
        ::sync();
    }

    fs::path root_;
    fs::path biab_;
    std::vector<fs::path> files_;
    std::uint64_t bytes_ = 0;
};

BenchFolder& Folder() {
    static BenchFolder folder;
    return folder;
}

void FirstScan(benchmark::State& state) {
    BenchFolder& f = Folder();
    const bool cold = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(f.Catalogue());
        if (cold)
            f.Evict();
        state.ResumeTiming();
        const std::size_t added = TStyleDividerThread(f.Biab(), f.Catalogue()).Execute();
        if (added != kStyles)
            state.SkipWithError("not every style was catalogued");
    }
    state.counters["styles"] = kStyles;
}
BENCHMARK(FirstScan)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every byte of every style file, one read call per 64 kB: what the disk can give.
void RawRead(benchmark::State& state) {
    BenchFolder& f = Folder();
    const bool cold = state.range(0) != 0;
    std::vector<char> buffer(65536);
    for (auto _ : state) {
        state.PauseTiming();
        if (cold)
            f.Evict();
        state.ResumeTiming();
        std::uint64_t total = 0;
        for (const fs::path& file : f.Files()) {
            const int fd = ::open(file.c_str(), O_RDONLY);
            ssize_t got;
            while ((got = ::read(fd, buffer.data(), buffer.size())) > 0)
                total += static_cast<std::uint64_t>(got);
            ::close(fd);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.Bytes()));
}
BENCHMARK(RawRead)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void LaterStart(benchmark::State& state) {
    BenchFolder& f = Folder();
    if (LoadStyleCatalogue(f.Catalogue()).Count() != kStyles)
        TStyleDividerThread(f.Biab(), f.Catalogue()).Execute();
    for (auto _ : state) {
        if (TStyleDividerThread(f.Biab(), f.Catalogue()).Execute() != 0)
            state.SkipWithError("a later start found new styles");
    }
}
BENCHMARK(LaterStart)->Unit(benchmark::kMillisecond);

void BuildStyleTree(benchmark::State& state) {
    BenchFolder& f = Folder();
    if (LoadStyleCatalogue(f.Catalogue()).Count() != kStyles)
        TStyleDividerThread(f.Biab(), f.Catalogue()).Execute();
    const TDividerList catalogue = LoadStyleCatalogue(f.Catalogue());
    for (auto _ : state) {
        const StyleTree tree = BuildTree(f.Biab(), catalogue);
        if (tree.StyleCount != kStyles)
            state.SkipWithError("styles missing from the tree");
        benchmark::DoNotOptimize(tree.Roots.data());
    }
}
BENCHMARK(BuildStyleTree)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
