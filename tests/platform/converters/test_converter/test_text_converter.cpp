// A text converter library for the tests: imports files beginning with
// "TESTDOC" as "{\rtf1 <content>}" and exports RTF into a file as it comes.
// Content beginning with "FAIL" makes the import fail with code -3, and
// "OVERRUN" makes it report more bytes than the buffer holds. Built three
// times: normal, with an init that answers 0, and without an init.

#include "platform/converters/converter_abi.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Text(const TConverterBlock* Block)
{
    return Block ? std::string(Block->Data, strnlen(Block->Data, Block->Size)) : std::string();
}

std::string ReadFile(const std::string& Name)
{
    std::ifstream File(Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" {

#ifndef TEST_CONVERTER_WITHOUT_INIT
__attribute__((visibility("default"))) std::int32_t InitConverter32(void*, const char* Module)
{
    return Module && *Module ? TEST_CONVERTER_INIT_RESULT : 0;
}
#endif

__attribute__((visibility("default"))) void UninitConverter()
{}

__attribute__((visibility("default"))) std::int16_t IsFormatCorrect32(TConverterBlock* FileName, TConverterBlock*)
{
    return ReadFile(Text(FileName)).rfind("TESTDOC", 0) == 0 ? 1 : 0;
}

__attribute__((visibility("default"))) std::int16_t ForeignToRtf32(TConverterBlock* FileName, void*,
                                                                   TConverterBlock* Buffer, TConverterBlock*,
                                                                   TConverterBlock*, TConverterOutputProc Output)
{
    const std::string Content = ReadFile(Text(FileName));
    if (Content.rfind("FAIL", 0) == 0)
        return -3;
    if (Content.rfind("OVERRUN", 0) == 0)
        return std::int16_t(Output(std::int32_t(Buffer->Size) + 1, 50));
    const std::string Rtf = "{\\rtf1 " + Content + "}";
    for (std::size_t Pos = 0; Pos < Rtf.size(); Pos += Buffer->Size) {
        const std::size_t Count = std::min(Buffer->Size, Rtf.size() - Pos);
        std::memcpy(Buffer->Data, Rtf.data() + Pos, Count);
        if (const std::int32_t Result = Output(std::int32_t(Count), std::int32_t((Pos + Count) * 100 / Rtf.size())))
            return std::int16_t(Result);
    }
    return 0;
}

__attribute__((visibility("default"))) std::int16_t
RtfToForeign32(TConverterBlock* FileName, void*, TConverterBlock* Buffer, TConverterBlock*, TConverterInputProc Input)
{
    std::ofstream File(Text(FileName), std::ios::binary);
    for (std::int32_t Count; (Count = Input(1, 0)) > 0;)
        File.write(Buffer->Data, Count);
    return File ? 0 : -2;
}

__attribute__((visibility("default"))) std::int32_t CchFetchLpszError(std::int32_t Code, char* Text, std::int32_t Size)
{
    const std::string Message = "Test converter failed with " + std::to_string(Code);
    const std::size_t Count = std::min(Message.size(), std::size_t(Size > 0 ? Size - 1 : 0));
    std::memcpy(Text, Message.data(), Count);
    Text[Count] = 0;
    return std::int32_t(Count);
}
}
