// Bytes as a compiled-help archive: the headers, the directory with its
// metadata and contents file, the entries the archive names, and the
// conversion of its default page.

#include "fuzz_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/books/chm_container.h"
#include "pressbench/office/books/chm_file.h"
#include "pressbench/office/books/lzx_decoder.h"

#include <QBuffer>

namespace {

// Damaged archives and bad code lengths are reported; anything else
// escapes and stops the run.
template <class TBody>
void QuietlyCHM(TBody Body)
{
    try {
        Body();
    } catch (const EHtOfficeFileCorrupted&) {
    } catch (const ELZXException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    InitHtUtilities();
    const QByteArray Bytes = fuzz::Bytes(Data, Size);
    QuietlyCHM([&] {
        QBuffer Buffer;
        Buffer.setData(Bytes);
        Buffer.open(QIODevice::ReadOnly);
        TCHMFile File(&Buffer, QStringLiteral("/fuzz/input.chm"));
        if (!File.ReadHeaders())
            return;
        File.LoadDirectory();
        for (const QString& Name : {File.DefaultPage(), File.ContentsFileName, File.IndexFileName,
                                    QStringLiteral("#SYSTEM"), QStringLiteral("#URLSTR")}) {
            QByteArray Entry;
            File.GetEntryBytes(Name, Entry);
        }
    });
    QuietlyCHM([&] {
        TCHMContainer Doc;
        Doc.LoadfromBytes(Bytes);
        QString Html;
        Doc.GetFullHTML(Html);
    });
    return 0;
}
