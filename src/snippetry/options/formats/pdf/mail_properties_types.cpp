/*
 * Turns a convert type into its file extension by using the enum value as an index into a constant
 * table.
 */
#include "snippetry/options/formats/pdf/mail_properties_types.h"

#include <array>

namespace {

constexpr std::array<const char*, size_t(TMailTypes::mctVCard) + 1> ConvertTypeExts{
    "html", "pdf", "txt", "docx", "rtf", "xlsx", "tiff", "jpg",
    "emf",  "eml", "msg", "html", "pst", "xps",  "mbox", "vcf"};

}  // namespace

QString MailConvertTypeExt(TMailConvertType Value)
{
    return QLatin1String(ConvertTypeExts.at(size_t(Value)));
}
