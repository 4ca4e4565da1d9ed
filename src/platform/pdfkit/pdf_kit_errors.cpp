/*
 * Looks up the English text for a numeric result code in a fixed table, so a caller can build a
 * message from whatever code it holds without checking it first. Nothing is stored between calls
 * apart from the constant table, and no code makes the lookup fail.
 */
#include "platform/pdfkit/pdf_kit_errors.h"

#include <array>
#include <utility>

// The array length has to grow with the list: with a length above the number of entries, the spare
// slots would hold code 0 and a null text, and 0 would then match one of them.
QString PdfKitErrorText(int Code)
{
    // Also the texts of codes the kit never sets itself (barcodes, file
    // handles): callers show whatever code they were handed.
    static const std::array<std::pair<int, const char*>, 22> Texts{{
        {101, "The Strength parameter was invalid"},
        {102, "The Permissions parameter was invalid"},
        {103, "The document already encrypted"},
        {104, "The Encrypt function failed for an unknown reason"},
        {201, "The SetInformation function failed because the document is encrypted"},
        {202, "The Key parameter passed to the SetInformation function was out of range"},
        {301, "An invalid combination of barcode and option was sent to the DrawBarcode"},
        {302, "Non-numeric characters were sent to DrawBarcode using EAN-13"},
        {303, "The EAN-13 barcode has an invalid checksum character"},
        {401, "Could not open input file"},
        {402, "Output file already exists and could not be deleted"},
        {403, "Could not open output file"},
        {404, "Invalid password"},
        {405, "Document is not encrypted"},
        {406, "Document is already encrypted"},
        {407, "Invalid encryption strength"},
        {408, "Invalid permissions"},
        {409, "Invalid file structure, file is damaged"},
        {410, "One of the input files is encrypted"},
        {411, "File not found"},
        {412, "Invalid page range list"},
        {501, "The specified FileHandle was invalid"},
    }};
    for (const auto& [Number, Text] : Texts)
        if (Number == Code)
            return QString::fromLatin1(Text);
    // Code 0 (pkeNone) has no entry either, so it comes out as "Unknown error: 0".
    return QStringLiteral("Unknown error: ") + QString::number(Code);
}
