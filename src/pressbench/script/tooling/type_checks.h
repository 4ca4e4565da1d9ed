#pragma once
// Compile-time type checks of an expression, run by Compile in the engine's
// tolerant mode (the mode of an editor): a walk over the postfix items on a
// fixed stack of compile-time types. Suspicious constructs become warnings
// of the expression's unit; variable and member items learn their context
// type and class for completion. Evaluation is not affected.

#include "pressbench/script/engine/expression.h"
#include "pressbench/script/engine/variant.h"

#include "platform/core/errors.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class IScriptMetaClass;
class TScriptClass;

// The type stack ran over or under; stops the walk.
DECLARE_EXCEPTION(ERangeError, Exception)

// The compile-time type of one value.
struct THtTypeStackItem
{
    std::int32_t VarType = varUnknown;  // 0x4000: a class used as a value
    TScriptClass* ClassType = nullptr;  // not owned
    Variant ConstValue = Variant::Null();
    std::vector<THtTypeStackItem> ArrayTypes;  // elements of a set constructor
    std::shared_ptr<IScriptMetaClass> MetaObject;
};

// The kind of a class used as a value.
constexpr std::int32_t varClassRef = 0x4000;

// Whether a value of kind V (class VClass) may go where kind D (class
// DClass) is declared; a class is checked only when both are known.
bool TypeCompatible(int D, int V, const TScriptClass* DClass = nullptr, const TScriptClass* VClass = nullptr);

class THtTypeCheck
{
public:
    explicit THtTypeCheck(TScriptExpression& AEx);
    // Walks the items; the type of the whole expression goes to ResultType.
    // "Expression stack overflow" (ERangeError) stops it.
    void Run(THtTypeStackItem* ResultType);

private:
    static constexpr int StackSize = 65;

    void Push(std::int32_t VarType, TScriptClass* ClassType = nullptr, std::shared_ptr<IScriptMetaClass> Meta = {});
    void PushConst(std::int32_t VarType, const Variant& Value);
    // Lowers the top by N; the popped entries stay readable above it.
    void Pop(int N);
    int Count() const { return Top + 1; }
    THtTypeStackItem& TopItem() { return Stack[size_t(Top)]; }
    // The N entries just popped, in order.
    std::vector<THtTypeStackItem> Popped(int N) const;
    std::vector<int> PoppedKinds(int N) const;

    void Item(int Index);
    void Operation(const TExItem& I);
    void Call(int Index);
    void MemberOnClass(TExItem& I, TScriptClass& C, int N);
    void ClassLevelMethod(TExItem& I, TScriptClass& C, int N);
    void MemberOnHelper(TExItem& I, TScriptClass& H, int Kind, int N);
    // Checks a property found for the member; false when there is none.
    bool CheckProperty(const TExItem& I, const THtClassProperty* P, int N);
    void CheckArguments(const TExItem& I, const TScriptFunc& M, int N);
    void Compiled(int Index);
    void Warn(const TExItem& I, const QString& Message, THtWarningType Type = swtWarning);

    TScriptExpression& Ex;
    THtScriptParser& Engine;
    std::array<THtTypeStackItem, StackSize> Stack;
    int Top = -1;
};
