// JSON read into XML nodes, written back as JSON and read again; and the
// member reader token by token.

#include "fuzz_support.h"

#include "pressbench/dom/ht_json.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/json_import.h"
#include "pressbench/dom/xml_node.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    InitHtUtilities();
    const QString Input = fuzz::Text(Data, Size);
    try {
        auto Node = THtXMLNode::CreatefromJSON(Input);
        const QString Json = Node->JSON();
        Node->Code();
        THtXMLNode::CreatefromJSON(Json);
    } catch (const Exception&) {
    }
    try {
        THtJSONParser P(Input);
        if (P.Tokenizer) {
            // Bounded: a token is consumed per round or the reader raises.
            for (int Round = 0; Round < 100000 && P.Tokenizer->NextNSToken(); ++Round) {
                if (P.Tokenizer->TokenType == jtObjectStart || P.Tokenizer->TokenType == jtComma) {
                    if (!P.Tokenizer->NextNSToken())
                        break;
                    P.NextNameValue();
                }
            }
        }
    } catch (const Exception&) {
    }
    return 0;
}
