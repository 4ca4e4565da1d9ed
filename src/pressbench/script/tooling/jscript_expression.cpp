// An expression's postfix items back to infix JavaScript: each piece on an
// infix stack carries its outermost operator, which decides the
// parentheses around it when it becomes an operand.

#include "jscript_support.h"

#include "pressbench/script/binding/script_class.h"
#include "pressbench/script/engine/expression.h"
#include "pressbench/script/engine/statements.h"

#include <vector>

namespace {

struct TInfixItem
{
    TExOperation Op = eoNot;  // eoNot: a complete operand
    QString Expression;
};

// How tightly JavaScript binds the outermost operator of a piece; pieces
// that are complete operands bind tightest.
int JsPrecedence(TExOperation Op)
{
    switch (Op) {
    case eoMul:
    case eoDiv:
    case eoMod: return 13;
    case eoPlus:
    case eoMinus: return 12;
    case eoShl:
    case eoShr: return 11;
    case eoAbove:
    case eoAboveEq:
    case eoLess:
    case eoLessEq:
    case eoIs:
    case eoIn: return 10;
    case eoEq:
    case eoNotEQ: return 9;
    case eoXor: return 7;
    case eoAnd: return 5;
    case eoOr: return 4;
    case eoNotIn:
    case eoNot:
    case eoUnarMinus: return 15;
    default: return 20;  // eoDivInt is written in parentheses, eoRange as a call
    }
}

const char16_t* BinarySpelling(TExOperation Op)
{
    switch (Op) {
    case eoPlus: return u" + ";
    case eoMinus: return u" - ";
    case eoMul: return u" * ";
    case eoDiv: return u" / ";
    case eoMod: return u"%";
    case eoAnd: return u" && ";
    case eoOr: return u" || ";
    case eoXor: return u" ^ ";
    case eoShl: return u" << ";
    case eoShr: return u" >> ";
    case eoEq: return u" == ";
    case eoNotEQ: return u" !== ";
    case eoAbove: return u" > ";
    case eoAboveEq: return u" >= ";
    case eoLess: return u" < ";
    case eoLessEq: return u" <= ";
    case eoIs: return u" instanceof ";
    default: return u" in ";  // eoIn, and eoNotIn inside its negation
    }
}

QString Enclosed(const TInfixItem& P, bool Parenthesize)
{
    return Parenthesize ? u'(' + P.Expression + u')' : P.Expression;
}

class TInfixWriter
{
public:
    TInfixWriter(const TScriptExpression& AEx, const QString& AOffset, const QString& AAssignExp)
        : Ex(AEx), Offset(AOffset), AssignExp(AAssignExp)
    {}

    QString Write()
    {
        for (int i = 0; i < Ex.ItemsCount(); ++i)
            Item(i);
        return Stack.empty() ? QString() : Stack.back().Expression;
    }

private:
    void Push(const QString& T, TExOperation Op = eoNot) { Stack.push_back({Op, T}); }

    TInfixItem Pop()
    {
        if (Stack.empty())
            throw Exception(QStringLiteral("Infix stack is empty"));
        TInfixItem P = std::move(Stack.back());
        Stack.pop_back();
        return P;
    }

    void Item(int Index)
    {
        const TExItem& I = Ex.GetItem(Index);
        switch (I.ItemType) {
        case xtString: Push(I.StringValue ? JsString(*I.StringValue) : QStringLiteral("''")); break;
        case xtInteger: Push(QString::number(I.IntValue)); break;
        case xtInt64: Push(QString::number(I.Int64Value)); break;
        case xtFloat: Push(JsFloat(I.FloatValue, 8)); break;
        case xtBoolean: Push(I.BoolValue ? QStringLiteral("true") : QStringLiteral("false")); break;
        case xtVar: Push(I.Variable ? JsName(*I.Variable) : QString()); break;
        case xtClass: Push(I.ScriptClass->Name()); break;
        case xtFunction: Call(I, Index == Ex.ItemsCount() - 1); break;
        case xtProcRef: Push(I.SF->AsJScript(false)); break;
        case xtStatement: Push(I.Statement->AsJScript(Offset, QString())); break;
        case xtOperation: Operation(I.Operation); break;
        default: break;  // short-circuit markers and inert items
        }
    }

    void Operation(TExOperation Op)
    {
        switch (Op) {
        case eoNot:
        case eoUnarMinus: {
            const TInfixItem P = Pop();
            const QString Operand = Enclosed(P, ExOperationPriority[P.Op] < 3);
            Push((Op == eoNot ? QStringLiteral("!") : QStringLiteral(" -")) + Operand, Op);
            return;
        }
        case eoRef: throw Exception(QStringLiteral("Pointer reference is not supported in JS"));
        case eoAddress: throw Exception(QStringLiteral("Object is not supported in JS"));
        default: Binary(Op);
        }
    }

    // The script's priorities decide the grouping; JavaScript's own
    // precedence adds parentheses where it would group otherwise (a and
    // b = c is (a and b) = c in the script).
    void Binary(TExOperation Op)
    {
        const TInfixItem R = Pop();
        const TInfixItem L = Pop();
        const int Priority = ExOperationPriority[Op];
        // The operator JavaScript sees between the two operands.
        const int Js = JsPrecedence(Op == eoNotIn ? eoIn : Op == eoDivInt ? eoDiv : Op);
        const QString LText =
            Enclosed(L, ExOperationPriority[L.Op] < Priority || (Op != eoRange && JsPrecedence(L.Op) < Js));
        const QString RText =
            Enclosed(R, ExOperationPriority[R.Op] <= Priority || (Op != eoRange && JsPrecedence(R.Op) <= Js));
        switch (Op) {
        case eoDivInt: Push(u'(' + LText + QStringLiteral(" / ") + RText + QStringLiteral("|0)"), Op); break;
        case eoNotIn: Push(QStringLiteral("!(") + LText + QStringLiteral(" in ") + RText + u')', Op); break;
        // A range stands as an element of a set constructor: its values
        // are spread into the array.
        case eoRange:
            Push(QStringLiteral("..._range(") + L.Expression + QStringLiteral(", ") + R.Expression + u')', Op);
            break;
        default: Push(LText + QString::fromUtf16(BinarySpelling(Op)) + RText, Op);
        }
    }

    void Call(const TExItem& I, bool IsLast)
    {
        QStringList Args;
        for (int k = 0; k < I.ParamCount; ++k)
            Args.prepend(Pop().Expression);
        if (IsLast && !AssignExp.isEmpty())
            Args << AssignExp;
        const QString A = Args.join(QStringLiteral(", "));
        QString Text;
        if (I.FFunc && I.FFunc->FunName() == u"_createarray")
            Text = u'[' + A + u']';
        else
            Text = (I.FFunc ? I.FFunc->Name() : I.MethodName.value_or(QString())) + u'(' + A + u')';
        if (I.FuncType == ftMethod) {
            // A class-level call names its class; the parser keeps no
            // operand item for it.
            const QString Object = I.ScriptClass ? I.ScriptClass->Name() : Pop().Expression;
            Text = Object + u'.' + Text;
        }
        Push(Text);
    }

    const TScriptExpression& Ex;
    const QString& Offset;
    const QString& AssignExp;
    std::vector<TInfixItem> Stack;
};

}  // namespace

QString TScriptExpression::AsJScript(const QString& Offset, const QString& AssignExp) const
{
    return TInfixWriter(*this, Offset, AssignExp).Write();
}
