/*
 * Builds a ZIP entirely in memory with libarchive and hands back its exact bytes, so that a test
 * needs no file on disk. The writer holds a raw pointer into one fixed buffer, which therefore
 * must not be resized before the writer is closed.
 */
#pragma once
// ZIP archives built in memory for tests, entry names taken as given
// (hostile ones included).

#include <QByteArray>
#include <QList>
#include <QPair>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

// Name -> content; Deflate packs the entries, else they are stored.
inline QByteArray MakeZipBytes(const QList<QPair<QByteArray, QByteArray>>& Entries, bool Deflate = false)
{
    std::unique_ptr<archive, decltype(&archive_write_free)> Writer(archive_write_new(), archive_write_free);
    archive_write_set_format_zip(Writer.get());
    archive_write_set_options(Writer.get(), Deflate ? "zip:compression=deflate" : "zip:compression=store");
    archive_write_set_bytes_in_last_block(Writer.get(), 1);
    // 8 << 20 is 8388608 bytes, the most the finished archive may take, headers included.
    QByteArray Buffer(qsizetype(8) << 20, '\0');
    size_t Used = 0;
    archive_write_open_memory(Writer.get(), Buffer.data(), size_t(Buffer.size()), &Used);
    for (const auto& [Name, Data] : Entries) {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> Entry(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname(Entry.get(), Name.constData());
        archive_entry_set_filetype(Entry.get(), AE_IFREG);
        archive_entry_set_perm(Entry.get(), 0644);
        archive_entry_set_size(Entry.get(), Data.size());
        archive_write_header(Writer.get(), Entry.get());
        archive_write_data(Writer.get(), Data.constData(), size_t(Data.size()));
    }
    // Closing writes the ZIP's central directory, so Used holds the final length only from here
    // on.
    archive_write_close(Writer.get());
    Buffer.truncate(qsizetype(Used));
    return Buffer;
}
