// An Office Open XML package, plain or encrypted: the package opens (with
// the default password), every part loads as a tree (never null, "<dummy/>"
// when bad) and DrawingML colours of the parts resolve against the theme.

#include "fuzz_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/base/oo_document.h"

namespace {

class TFuzzPackage : public TOODocument
{
    HT_OFFICE_DOCUMENT_CLASS(TFuzzPackage)

public:
    static constexpr bool TextOnlySupport = false;
};

void ResolveColours(TOODocument& Doc, THtXMLNode* Node, int& Budget)
{
    for (int i = 0; i < Node->Count() && Budget > 0; ++i, --Budget) {
        auto* Child = static_cast<THtXMLNode*>(Node->GetNode(i));
        if (Child->Tag().isEmpty())
            continue;
        QString Color;
        Doc.ResolveDrawingMLColor(Child, QStringLiteral("#102030"), Color);
        ResolveColours(Doc, Child, Budget);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    InitHtUtilities();  // character references need the entity tables
    TFuzzPackage Doc;
    try {
        Doc.LoadfromBytes(fuzz::Bytes(Data, Size));
    } catch (const EInOutError&) {
        return 0;  // encrypted or corrupted
    } catch (const EZipError&) {
        return 0;
    }
    Doc.ThemePart = Doc.LoadXMLPart(QStringLiteral("word/theme/theme1.xml"));
    Doc.SettingsPart = Doc.LoadXMLPart(QStringLiteral("word/settings.xml"));
    for (int Index = 0; Index < 12; ++Index) {
        QString Color;
        Doc.ThemeColor(Index, Color);
    }
    int Budget = 20000;
    for (const QString& Name : Doc.Package->FileNames()) {
        if (!Name.endsWith(QStringLiteral(".xml")) && !Name.endsWith(QStringLiteral(".rels")))
            continue;
        std::unique_ptr<THtXMLNode> Part;
        try {
            Part = Doc.LoadXMLPart(Name);
        } catch (const EZipError&) {
            continue;
        }
        fuzz::Check(Part != nullptr && !Part->Tag().isEmpty(), "a part loaded as nothing");
        ResolveColours(Doc, Part.get(), Budget);
    }
    return 0;
}
