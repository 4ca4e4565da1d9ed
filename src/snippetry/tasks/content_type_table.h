#pragma once
// The content type to file extension table that names attachments without
// a file name.

#include <QString>

#include <span>

struct TContentTypeExt
{
    const char* ContentType;  // lower case
    const char* Ext;          // with its dot
};

// Every row, ordered by content type (generated table).
std::span<const TContentTypeExt> ContentTypeExtTable() noexcept;

// The extension with its dot for ContentType (any case; parameters after
// ";" are ignored), or empty when the table has none.
QString ContentTypeToExt(const QString& ContentType);
