// A downloaded component cabinet unpacked into the program folder, as the
// component extractor does it: the input is written as a cabinet and
// unpacked into a folder of its own under the archive layer's default
// limits. Every file written must lie inside that folder and nothing may
// appear beside it.

#include "fuzz_support.h"

#include "platform/archives/archives.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    const QString Folder = fuzz::ScratchFolder("cabinet");
    const QString Cabinet = Folder + QStringLiteral("/component.cab");
    const QString Program = Folder + QStringLiteral("/program");
    fuzz::WriteFile(Cabinet, fuzz::Bytes(Data, Size));
    QDir().mkpath(Program);
    try {
        // Spelled out: with no link below the folder (checked next), a
        // path that names a place inside it is inside it.
        const QString Root = QDir::cleanPath(QFileInfo(Program).absoluteFilePath()) + u'/';
        for (const QString& Written : UnpackArchive(Cabinet, Program))
            fuzz::Check(QDir::cleanPath(QFileInfo(Written).absoluteFilePath()).startsWith(Root),
                        "a file was written elsewhere");
    } catch (const EArchiveError&) {
    }
    fuzz::Check(fuzz::StaysInside(Program), "an entry left the program folder");
    fuzz::Check(QDir(Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size() == 2,
                "something was written beside the program folder");
    fuzz::EmptyFolder(Folder);
    return 0;
}
