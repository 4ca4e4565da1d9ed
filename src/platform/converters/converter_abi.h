#pragma once
// The binary interface of a text converter library: the entry points it
// exports with C linkage and the memory blocks passed to them. A block
// stands for a movable global-memory handle: the library reads and writes
// at most Size bytes at Data and never reallocates it.

#include <cstddef>
#include <cstdint>

extern "C" {

struct TConverterBlock
{
    char* Data;
    std::size_t Size;
};

// Import output: the converter filled the buffer with Count bytes of RTF.
using TConverterOutputProc = std::int32_t (*)(std::int32_t Count, std::int32_t Percent);
// Export input: asks for the next block of RTF; answers the bytes placed.
using TConverterInputProc = std::int32_t (*)(std::int32_t Flags, std::int32_t Percent);

using TInitConverter32 = std::int32_t (*)(void* Window, const char* Module);
using TUninitConverter = void (*)();
using TIsFormatCorrect32 = std::int16_t (*)(TConverterBlock* FileName, TConverterBlock* Class);
using TForeignToRtf32 = std::int16_t (*)(TConverterBlock* FileName, void* Storage, TConverterBlock* Buffer,
                                         TConverterBlock* Class, TConverterBlock* Subset, TConverterOutputProc Output);
using TRtfToForeign32 = std::int16_t (*)(TConverterBlock* FileName, void* Storage, TConverterBlock* Buffer,
                                         TConverterBlock* Class, TConverterInputProc Input);
using TCchFetchLpszError = std::int32_t (*)(std::int32_t Code, char* Text, std::int32_t Size);
}
