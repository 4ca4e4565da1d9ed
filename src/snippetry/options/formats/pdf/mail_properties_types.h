/*
 * Gathers the mail converter's enumerations in one class so that Qt's meta-object system knows
 * their member names. Choices that exclude each other are plain enums registered with Q_ENUM,
 * while options that combine are single-bit enums wrapped in QFlags and registered with Q_FLAG.
 * The aliases and using-enum declarations after the class let including code drop the class prefix
 * from names such as mctPDF.
 */
#pragma once
// Names of the enumerations and sets of the mail converter options. The
// member names are the text forms of persistence and of command-line
// subkeys.

#include <QFlags>
#include <QObject>
#include <QString>

class TMailTypes
{
    Q_GADGET

public:
    // The values run from 0 without gaps because MailConvertTypeExt uses them as table indexes, so
    // a new member needs its extension at the same position in that table. The table's size is
    // taken from mctVCard, the last member. mctHTML and mctXHTML share "html", so an extension
    // does not always lead back to one type.
    enum TMailConvertType
    {
        mctHTML,
        mctPDF,
        mctTXT,
        mctDOC,
        mctRTF,
        mctXLS,
        mctTIFF,
        mctJPEG,
        mctEMF,
        mctEML,
        mctMSG,
        mctXHTML,
        mctPST,
        mctXPS,
        mctMBox,
        mctVCard
    };
    Q_ENUM(TMailConvertType)
    enum TAttachOptionType
    {
        // Each member is a separate bit, so sets combine by "or": aotSave with aotUnpack is 0x1 |
        // 0x8 = 0x9.
        aotSave = 0x1,
        aotAttachPDF = 0x2,
        aotInfo = 0x4,
        aotUnpack = 0x8,
        aotEmbedImages = 0x10,
        aotFitImages = 0x20,
        aotConvertMsg = 0x40,
        aotSeparateMsg = 0x80,
        aotConvertDocuments = 0x100,
        aotSeparateDocuments = 0x200,
        aotAttachesFirst = 0x400,
        aotOneAttachPerMail = 0x800,
        aotManualSelect = 0x1000
    };
    Q_DECLARE_FLAGS(TAttachOptions, TAttachOptionType)
    Q_FLAG(TAttachOptions)
    enum TMailFieldType
    {
        // The bit order matters to the masks below the class: mitSender to mitBody add up to 0x7F,
        // and mitRFCHeaders (0x80) makes 0xFF. mitDateUTC and mitSenderIP lie outside both masks.
        mitSender = 0x1,
        mitRecipient = 0x2,
        mitCC = 0x4,
        mitBCC = 0x8,
        mitDate = 0x10,
        mitSubject = 0x20,
        mitBody = 0x40,
        mitRFCHeaders = 0x80,
        mitDateUTC = 0x100,
        mitSenderIP = 0x200
    };
    Q_DECLARE_FLAGS(TMailFields, TMailFieldType)
    Q_FLAG(TMailFields)
    enum TFileNameOptionType
    {
        fnoClearSubject = 0x1,
        fnoSharepointCompatible = 0x2,
        fnoAnsiOnly = 0x4
    };
    Q_DECLARE_FLAGS(TFileNameOptions, TFileNameOptionType)
    Q_FLAG(TFileNameOptions)
    enum TFormatOptionType
    {
        fotXHTML = 0x1,
        fotHTMLEmbedImages = 0x2
    };
    Q_DECLARE_FLAGS(TFormatOptions, TFormatOptionType)
    Q_FLAG(TFormatOptions)
    enum TTextExportOptionType
    {
        tetUseHTMLBody = 0x1
    };
    Q_DECLARE_FLAGS(TTextExportOptions, TTextExportOptionType)
    Q_FLAG(TTextExportOptions)
    enum TPrintMeta
    {
        pmNone,
        pmTop,
        pmNext
    };
    Q_ENUM(TPrintMeta)
    enum TMsgFilterAttachments
    {
        // The message filter indexes its table of words with these values, so both must keep the
        // same order.
        mfaAll,
        mfaInclude,
        mfaExclude
    };
    Q_ENUM(TMsgFilterAttachments)
    enum TFileNameTemplateStyle
    {
        fntsKeepOriginal,
        fntsAddPostfix,
        fntsBates,
        fntsTemplate
    };
    Q_ENUM(TFileNameTemplateStyle)
};
// Without these operators, "or" of two enumerators would give a plain int instead of a flag set.
Q_DECLARE_OPERATORS_FOR_FLAGS(TMailTypes::TAttachOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMailTypes::TMailFields)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMailTypes::TFileNameOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMailTypes::TFormatOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMailTypes::TTextExportOptions)

using TMailConvertType = TMailTypes::TMailConvertType;
using TAttachOptionType = TMailTypes::TAttachOptionType;
using TAttachOptions = TMailTypes::TAttachOptions;
using TMailFieldType = TMailTypes::TMailFieldType;
using TMailFields = TMailTypes::TMailFields;
using TFileNameOptions = TMailTypes::TFileNameOptions;
using TFormatOptions = TMailTypes::TFormatOptions;
using TTextExportOptions = TMailTypes::TTextExportOptions;
// The members of TPrintMeta stay qualified: "pmTop" also names a paper margin.
using TPrintMeta = TMailTypes::TPrintMeta;
using TMsgFilterAttachments = TMailTypes::TMsgFilterAttachments;
using TFileNameTemplateStyle = TMailTypes::TFileNameTemplateStyle;
using enum TMailTypes::TMailConvertType;
using enum TMailTypes::TAttachOptionType;
using enum TMailTypes::TMailFieldType;
using enum TMailTypes::TFileNameOptionType;
using enum TMailTypes::TFormatOptionType;
using enum TMailTypes::TTextExportOptionType;
using enum TMailTypes::TMsgFilterAttachments;
using enum TMailTypes::TFileNameTemplateStyle;

// mitSender .. mitBody: the fields of a message summary.
inline constexpr TMailFields::Int MailSummaryFields = 0x7F;
// The summary fields and mitRFCHeaders: what a mail-format target exports.
inline constexpr TMailFields::Int MailFormatFields = 0xFF;

// The file extension of a convert type ("html", "pdf", ... "vcf").
QString MailConvertTypeExt(TMailConvertType Value);
