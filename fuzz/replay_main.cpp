// runner HARNESS INPUT...: runs one of the runner's harnesses over stored
// inputs without libFuzzer: every file named on the command line, and every
// file of a folder named there, in name order. A fault shows as a crash of
// this program; no input at all is a failure too, so that a lost corpus does
// not pass unnoticed, and so is a harness the runner does not hold.

#include "replay_entries.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const TReplayEntry* FindEntry(const char* Name)
{
    for (size_t i = 0; i < ReplayEntryCount; ++i)
        if (std::strcmp(ReplayEntries[i].Name, Name) == 0)
            return &ReplayEntries[i];
    return nullptr;
}

bool RunFile(const TReplayEntry& Harness, const std::filesystem::path& Path)
{
    std::ifstream In(Path, std::ios::binary);
    if (!In) {
        std::fprintf(stderr, "cannot read %s\n", Path.c_str());
        return false;
    }
    const std::vector<char> Data{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
    std::fprintf(stderr, "%s (%zu bytes)\n", Path.c_str(), Data.size());
    // A copy of exactly the input's size, so reads past its end are noticed
    // by the sanitizers as they are under libFuzzer.
    std::vector<uint8_t> Exact(Data.begin(), Data.end());
    Harness.Run(Exact.empty() ? nullptr : Exact.data(), Exact.size());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const TReplayEntry* Harness = argc > 1 ? FindEntry(argv[1]) : nullptr;
    if (!Harness) {
        std::fprintf(stderr, "usage: %s HARNESS INPUT...; the harnesses:", argv[0]);
        for (size_t i = 0; i < ReplayEntryCount; ++i)
            std::fprintf(stderr, " %s", ReplayEntries[i].Name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    std::size_t Count = 0;
    bool Ok = true;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path Arg(argv[i]);
        if (std::filesystem::is_directory(Arg)) {
            std::vector<std::filesystem::path> Files;
            for (const auto& Entry : std::filesystem::recursive_directory_iterator(Arg))
                if (Entry.is_regular_file())
                    Files.push_back(Entry.path());
            std::sort(Files.begin(), Files.end());
            for (const auto& File : Files) {
                Ok = RunFile(*Harness, File) && Ok;
                ++Count;
            }
        } else {
            Ok = RunFile(*Harness, Arg) && Ok;
            ++Count;
        }
    }
    std::fprintf(stderr, "%zu inputs replayed\n", Count);
    return Ok && Count > 0 ? 0 : 1;
}
