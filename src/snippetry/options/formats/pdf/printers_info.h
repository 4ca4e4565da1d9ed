#pragma once
// Which paper is loaded in which tray, for every printer the PDF printer has
// seen. The wizard's tray page fills it in; the printer component picks a
// tray by page size from it. Saved and loaded with the print options under
// the key "printers".

#include "snippetry/foundation/hash_tables.h"
#include "snippetry/foundation/xml_views.h"

#include <QString>

class IXMLIni;

class TPDFPrinterBINInfo
{
public:
    explicit TPDFPrinterBINInfo(const QString& AName) : FName(AName) {}

    QString Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    // The paper's name as the driver spells it; empty when not set.
    QString Paper() const { return FPaper; }
    void SetPaper(const QString& Value) { FPaper = Value; }

    // The attributes "name" and "paper" of Node.
    void Save(IXMLNode& Node) const;
    void Load(IXMLNode& Node);

private:
    QString FName;
    QString FPaper;
};

class TPDFPrinterInfo
{
public:
    explicit TPDFPrinterInfo(const QString& AName) : FName(AName) {}

    QString Name() const { return FName; }
    // The tray of that name, added with an empty paper when missing.
    TPDFPrinterBINInfo* Find(const QString& BinName);
    const TStringObjectHash<TPDFPrinterBINInfo>& Bins() const { return FBins; }

    // Node gets the attribute "name" and one child "bin" per tray, in hash
    // order, in place of its children.
    void Save(IXMLNode& Node) const;
    // Merges the "bin" children of Node into the trays.
    void Load(IXMLNode& Node);

private:
    QString FName;
    TStringObjectHash<TPDFPrinterBINInfo> FBins{true};
};

class TPDFPrintersInfo
{
public:
    TPDFPrintersInfo() = default;
    TPDFPrintersInfo(const TPDFPrintersInfo&) = delete;
    TPDFPrintersInfo& operator=(const TPDFPrintersInfo&) = delete;

    // The printer of that name, added empty when missing; never null.
    TPDFPrinterInfo* Find(const QString& Name);
    const TStringObjectHash<TPDFPrinterInfo>& Printers() const { return FPrinters; }

    // Rewrites the key "printers" below the store's open key; the open key
    // stays as it was.
    void Save(IXMLIni& Ini) const;
    // Merges the key "printers" below the store's open key into what is
    // remembered: entries are added or updated, never removed.
    void Load(IXMLIni& Ini);

private:
    TStringObjectHash<TPDFPrinterInfo> FPrinters{true};
};
