/*
 * Remembers a paper for each bin of each printer and moves this tree to and from an XML store.
 * Every level writes its own node and passes child nodes on to the level below. Saving clears the
 * old nodes first, while loading goes through Find and so merges into the entries already held.
 */
#include "snippetry/options/formats/pdf/printers_info.h"

#include "platform/core/code_page.h"
#include "snippetry/foundation/xml_ini.h"

#include <memory>

namespace {

const QString PrintersKey = QStringLiteral("\\printers");
const QString PrinterElement = QStringLiteral("printer");
const QString BinElement = QStringLiteral("bin");
const QString NameAttr = QStringLiteral("name");
const QString PaperAttr = QStringLiteral("paper");

// Brings the store's open key back when the printers' key has been used.
class TKeyRestorer
{
public:
    // The mark is taken on construction, so the object must be created before OpenKey. The
    // destructor then restores the key on early returns and exceptions too.
    explicit TKeyRestorer(IXMLIni& Ini) : FIni(Ini), FMark(Ini.GetBookmark()) {}
    ~TKeyRestorer() { FIni.SetBookmark(FMark); }
    TKeyRestorer(const TKeyRestorer&) = delete;
    TKeyRestorer& operator=(const TKeyRestorer&) = delete;

private:
    IXMLIni& FIni;
    quint32 FMark;
};

// Objects under the same key that a lookup creates when missing.
template <class T>
T* FindOrAdd(TStringObjectHash<T>& Items, const QString& Name)
{
    if (T* Found = Items.Get(Name))
        return Found;
    auto Item = std::make_unique<T>(Name);
    // Taken before release, which leaves Item null.
    T* Result = Item.get();
    Items.Update(UnicodeToAnsi(Name), Item.release());  // also replaces a stored null
    return Result;
}

}  // namespace

void TPDFPrinterBINInfo::Save(IXMLNode& Node) const
{
    Node.SetValues(NameAttr, FName);
    Node.SetValues(PaperAttr, FPaper);
}

void TPDFPrinterBINInfo::Load(IXMLNode& Node)
{
    FName = Node.GetValues(NameAttr);
    FPaper = Node.GetValues(PaperAttr);
}

TPDFPrinterBINInfo* TPDFPrinterInfo::Find(const QString& BinName)
{
    return FindOrAdd(FBins, BinName);
}

void TPDFPrinterInfo::Save(IXMLNode& Node) const
{
    // Clearing drops bins saved earlier, and the name has to be written after it.
    Node.Clear();
    Node.SetValues(NameAttr, FName);
    for (int I = 0; I < FBins.Count(); ++I)
        FBins.GetObject(I)->Save(*Node.Add(BinElement));
}

void TPDFPrinterInfo::Load(IXMLNode& Node)
{
    const INodeListPtr Bins = Node.List(BinElement);
    // Of two bins with the same name, the later one's paper wins.
    for (const IXMLNodePtr Bin : *Bins)
        Find(Bin->GetValues(NameAttr))->Load(*Bin);
}

TPDFPrinterInfo* TPDFPrintersInfo::Find(const QString& Name)
{
    return FindOrAdd(FPrinters, Name);
}

void TPDFPrintersInfo::Save(IXMLIni& Ini) const
{
    TKeyRestorer Restorer(Ini);
    if (!Ini.OpenKey(PrintersKey, true))
        return;
    const IXMLNodePtr Key = Ini.GetKeyNode();
    if (!Key)
        return;
    // Reached only once the key's node is at hand, so a failed opening leaves the stored printers
    // alone.
    Key->Clear();
    for (int I = 0; I < FPrinters.Count(); ++I)
        FPrinters.GetObject(I)->Save(*Key->Add(PrinterElement));
}

void TPDFPrintersInfo::Load(IXMLIni& Ini)
{
    TKeyRestorer Restorer(Ini);
    if (!Ini.OpenKey(PrintersKey, false))
        return;
    const IXMLNodePtr Key = Ini.GetKeyNode();
    if (!Key)
        return;
    const INodeListPtr Printers = Key->List(PrinterElement);
    // Find gives a new printer its name, which is why TPDFPrinterInfo::Load reads only the bins.
    for (const IXMLNodePtr Printer : *Printers)
        Find(Printer->GetValues(NameAttr))->Load(*Printer);
}
