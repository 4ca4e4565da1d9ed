#pragma once
// A script function Tag(Name) that records the thread of every call, for
// tests of where background work and its completions run.

#include "pressbench/script/engine/engine.h"

#include <QString>

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// The threads on which the script called Tag(Name), in call order.
class TThreadLog
{
public:
    void Register(THtScriptParser& Engine)
    {
        Engine.RegisterMagicFunc(
            QStringLiteral("Tag"),
            [this](THtScriptParser&, TScriptStack& Params, int StackTop, int, Variant&) {
                const std::lock_guard Guard(FLock);
                FCalls.emplace_back(Params[size_t(StackTop)]->Value().ToString(), std::this_thread::get_id());
            },
            1, QStringLiteral("procedure Tag(Name: string)"), false);
    }
    std::vector<std::pair<QString, std::thread::id>> Calls()
    {
        const std::lock_guard Guard(FLock);
        return FCalls;
    }

private:
    std::mutex FLock;
    std::vector<std::pair<QString, std::thread::id>> FCalls;
};

// Work(a) answers a * 2 and Done(a, r) sets total to a + r; each first calls
// Tag with its own name.
inline const QString TaggedWorkAndDone = QStringLiteral("function Work(a: integer): integer;\n"
                                                        "begin\n"
                                                        "  Tag('work');\n"
                                                        "  result := a * 2;\n"
                                                        "end;\n"
                                                        "procedure Done(a, r: integer);\n"
                                                        "begin\n"
                                                        "  Tag('done');\n"
                                                        "  total := a + r;\n"
                                                        "end;\n");
