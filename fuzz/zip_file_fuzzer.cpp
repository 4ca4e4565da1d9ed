// The script host's ZIP class over a hostile archive: it is checked,
// opened for reading, listed, single entries and the whole archive are
// extracted, and what was extracted is packed into a new archive that must
// list the same files. Nothing may land outside the extraction folder.

#include "fuzz_support.h"

#include "platform/rtl/zip_file.h"

#include <QDirIterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    const QString Folder = fuzz::ScratchFolder("zip");
    const QString Archive = Folder + QStringLiteral("/input.zip");
    const QString Out = Folder + QStringLiteral("/out");
    fuzz::WriteFile(Archive, fuzz::Bytes(Data, Size));
    (void)TZipFile::IsValid(Archive);
    try {
        TZipFile Zip;
        Zip.Open(Archive, TZipFile::zmRead);
        const QStringList Names = Zip.FileNames();
        fuzz::Check(Zip.FileCount() == Names.size(), "file count differs from the names");
        for (qsizetype i = 0; i < Names.size() && i < 4; ++i)
            Zip.Extract(Names[i], Out + QStringLiteral("/single"));
        Zip.ExtractAll(Out + QStringLiteral("/all"));
        Zip.Close();
        fuzz::Check(fuzz::StaysInside(Out), "an entry left the extraction folder");

        // What was extracted packs again under the same names.
        const QString Packed = Folder + QStringLiteral("/packed.zip");
        TZipFile Writer;
        Writer.Open(Packed, TZipFile::zmWrite);
        const QDir All(Out + QStringLiteral("/all"));
        QStringList Written;
        for (QDirIterator It(All.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); It.hasNext();) {
            const QString File = It.next();
            Written << All.relativeFilePath(File);
            Writer.Add(File, Written.last());
        }
        Writer.Close();
        if (!Written.isEmpty()) {
            TZipFile Again;
            Again.Open(Packed, TZipFile::zmRead);
            QStringList Listed = Again.FileNames();
            Listed.sort();
            Written.sort();
            fuzz::Check(Listed == Written, "the packed archive lists other files");
        }
    } catch (const Exception&) {
    }
    fuzz::EmptyFolder(Folder);
    return 0;
}
