#pragma once
// Decides whether an attached document can be converted into an output
// format and hands the conversion to the converter of the document's kind,
// chosen by file extension. The kind converters are plug-in points: here
// they convert nothing, except that a PDF asked for EMF becomes an EMF of
// its first page.

#include "snippetry/options/formats/pdf/mail_properties_types.h"

#include <QString>

#include <functional>

class QIODevice;
class TCustomProperties;

// FileName, InStream, ErrorMessage, Properties, ConvertType, OutStream.
using TAttachConvertHandler = std::function<bool(const QString& FileName, QIODevice& InStream, QString& ErrorMessage,
                                                 TCustomProperties* Properties, int ConvertType, QIODevice& OutStream)>;
// Optional handlers of the ZIP and XML rows; empty unless assigned.
extern TAttachConvertHandler ZipConvertHandler;
extern TAttachConvertHandler XMLConvertHandler;

class TEmbeddedConverters
{
public:
    using TConverter = bool (*)(const QString& FileName, QIODevice& InStream, QString& ErrorMessage,
                                TCustomProperties* Properties, int ConvertType, QIODevice& OutStream);

    // The first row listing the extension of FileName allows ConvertType.
    static bool CanConvert(const QString& FileName, int ConvertType);
    // Reads SrcFile and writes DestFile; a temporary option set is used
    // when Properties is null.
    static bool Convert(const QString& SrcFile, const QString& DestFile, QString& ErrorMessage, int ConvertType,
                        TCustomProperties* Properties);
    // FileName only selects the row.
    static bool Convert(const QString& FileName, QIODevice& InStream, QString& ErrorMessage, int ConvertType,
                        TCustomProperties* Properties, QIODevice& OutStream);
    static void CheckContent(QString&) {}
    // The command-line switches an outside converter would take.
    static QString Params(TCustomProperties* Properties, int ConvertType);

    // The kind converters, one per row; a converter implementation plugs
    // in by replacing one. Here all answer false without writing, except
    // that the XML and ZIP rows call their handlers when assigned.
    static TConverter ConvertPDF;
    static TConverter ConvertHTML;
    static TConverter ConvertDoc;
    static TConverter ConvertExcel;
    static TConverter ConvertXML;
    static TConverter ConvertImage;
    static TConverter ConvertMail;
    static TConverter ConvertPPT;
    static TConverter ConvertVisio;
    static TConverter ConvertMSProject;
    static TConverter ConvertZip;

    // Rewinds OutStream, reads it as a PDF and writes an EMF of its first
    // page over it from the start; false when it is no readable PDF.
    static bool RenderFirstPageToEMF(QIODevice& OutStream);
};
