// Product schemes with includes: the input holds up to eight documents
// separated by NUL bytes. The first is the scheme Main.xml, the others are
// F1.xml to F7.xml, the odd ones beside it and the even ones in its
// "Formats/" folder. The scheme is loaded with its includes expanded; a
// scheme that loads holds no include any more.

#include "fuzz_support.h"

#include "platform/core/message_service.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/scheme_xml.h"

#include <memory>
#include <vector>

namespace {

class TSilentMessages : public IMessageService
{
public:
    void ShowMessage(const QString&) override {}
};

bool HoldsInclude(TxmlNode* Top)
{
    std::vector<TxmlNode*> Pending{Top};
    while (!Pending.empty()) {
        TxmlNode* Node = Pending.back();
        Pending.pop_back();
        for (int i = 0; i < Node->Count(); ++i) {
            TxmlNode* Child = Node->GetNodes(i);
            if (Child->NodeType() != xnComment && Child->IsName("include"))
                return true;
            Pending.push_back(Child);
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    static const bool Silenced = [] {
        SetMessageService(std::make_unique<TSilentMessages>());
        return true;
    }();
    (void)Silenced;
    const QString Folder = fuzz::ScratchFolder("scheme");
    const QList<QByteArray> Parts = fuzz::Bytes(Data, Size).split('\0');
    for (qsizetype i = 0; i < Parts.size() && i < 8; ++i) {
        const QString Name = i == 0 ? QStringLiteral("Main.xml") : QStringLiteral("F%1.xml").arg(i);
        fuzz::WriteFile(Folder + (i % 2 == 0 && i > 0 ? QStringLiteral("/Formats/") : QStringLiteral("/")) + Name,
                        Parts[i]);
    }
    try {
        const std::unique_ptr<TxmlNode> Scheme = LoadSchemeXml(Folder + QStringLiteral("/Main.xml"));
        fuzz::Check(!HoldsInclude(Scheme.get()), "an include was left in the loaded scheme");
    } catch (const Exception&) {
    }
    fuzz::EmptyFolder(Folder);
    return 0;
}
