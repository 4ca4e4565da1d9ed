// An archive attachment unpacked into memory: the input is any archive
// bytes (ZIP, TAR, 7z, compressed single files...), unpacked under the
// memory limits. Every entry name must come out relative and free of "..".

#include "fuzz_support.h"

#include "platform/archives/archive_memory.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QByteArray Archive = fuzz::Bytes(Data, Size);
    try {
        UnpackArchiveToMemory(QStringLiteral("attachment.zip"), Archive, [](const QString& Name, QByteArray) {
            if (Name.isEmpty() || Name.startsWith(u'/') || Name.split(u'/').contains(QStringLiteral(".."))) {
                std::fprintf(stderr, "unsafe entry name %s\n", qPrintable(Name));
                std::abort();
            }
        });
    } catch (const Exception&) {
    }
    return 0;
}
