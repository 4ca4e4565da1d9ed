/*
 * Packs named parts into a ZIP in memory with libarchive; MakeXlsx only chooses the parts and
 * leaves the packing to MakeXlsxParts.
 */
#include "xlsx_fixture.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <vector>

QByteArray MakeXlsxParts(const QList<QPair<QByteArray, QByteArray>>& Parts)
{
    // The whole archive has to fit into these 64 MiB. Buffer and Used are declared before Writer
    // because libarchive writes to both until the writer is freed.
    std::vector<char> Buffer(size_t(64) << 20);
    size_t Used = 0;
    std::unique_ptr<archive, int (*)(archive*)> Writer(archive_write_new(), archive_write_free);
    archive_write_set_format_zip(Writer.get());
    archive_write_open_memory(Writer.get(), Buffer.data(), Buffer.size(), &Used);
    for (const auto& [Name, Data] : Parts) {
        std::unique_ptr<archive_entry, void (*)(archive_entry*)> Entry(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname(Entry.get(), Name.constData());
        archive_entry_set_size(Entry.get(), Data.size());
        archive_entry_set_filetype(Entry.get(), AE_IFREG);
        archive_entry_set_perm(Entry.get(), 0644);
        archive_write_header(Writer.get(), Entry.get());
        archive_write_data(Writer.get(), Data.constData(), size_t(Data.size()));
    }
    // Closing writes the ZIP's central directory, so Used is the full size only after this call.
    archive_write_close(Writer.get());
    return QByteArray(Buffer.data(), qsizetype(Used));
}

QByteArray MakeXlsx(const QByteArray& Sheet, const QByteArray& SharedStrings, bool WithSheet)
{
    QList<QPair<QByteArray, QByteArray>> Parts;
    Parts.append(qMakePair(QByteArray("[Content_Types].xml"), QByteArray("<Types/>")));
    if (WithSheet)
        Parts.append(qMakePair(QByteArray("xl/worksheets/sheet1.xml"), Sheet));
    // Empty shared strings leave the part out altogether; a package with an empty part has to come
    // from MakeXlsxParts.
    if (!SharedStrings.isEmpty())
        Parts.append(qMakePair(QByteArray("xl/sharedStrings.xml"), SharedStrings));
    return MakeXlsxParts(Parts);
}
