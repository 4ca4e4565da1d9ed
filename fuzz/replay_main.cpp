// Runs a harness over stored inputs without libFuzzer: every file named on
// the command line, and every file of a folder named there, in name order.
// A fault shows as a crash of this program; no input at all is a failure
// too, so that a lost corpus does not pass unnoticed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* Argc, char*** Argv);

namespace {

bool RunFile(const std::filesystem::path& Path)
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
    LLVMFuzzerTestOneInput(Exact.empty() ? nullptr : Exact.data(), Exact.size());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    std::size_t Count = 0;
    bool Ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path Arg(argv[i]);
        if (std::filesystem::is_directory(Arg)) {
            std::vector<std::filesystem::path> Files;
            for (const auto& Entry : std::filesystem::recursive_directory_iterator(Arg))
                if (Entry.is_regular_file())
                    Files.push_back(Entry.path());
            std::sort(Files.begin(), Files.end());
            for (const auto& File : Files) {
                Ok = RunFile(File) && Ok;
                ++Count;
            }
        } else {
            Ok = RunFile(Arg) && Ok;
            ++Count;
        }
    }
    std::fprintf(stderr, "%zu inputs replayed\n", Count);
    return Ok && Count > 0 ? 0 : 1;
}
