// Statements and routines in JavaScript. Each statement class has its form;
// O is the offset of the current line, I the offset one level deeper.

#include "jscript_support.h"

#include "pressbench/script/engine/script_func.h"
#include "pressbench/script/engine/statements.h"

#include <algorithm>
#include <vector>

namespace {

const QString Indent = QStringLiteral("  ");
const QString CRLF = QString::fromUtf16(JsLineBreak);

// A missing expression gives empty text, so optional parts need no check at the call.
QString Js(const TScriptExpression* Ex, const QString& Offset = {})
{
    return Ex ? Ex->AsJScript(Offset) : QString();
}

// Hands the name of the result variable down to nested statements, where an exit needs it; a
// missing statement gives empty text.
QString Sub(const TScriptStatement* S, const QString& Offset, const QString& ReturnVar)
{
    return S ? S->AsJScript(Offset, ReturnVar) : QString();
}

// The caller has already written the offset of the first line, so O goes only between statements.
// Two statements at offset "  " give "a;", a break, "  b;" and a break; the line after the last
// one starts without an offset, and the caller supplies it.
QString Sequence(const TScriptStatementSequence& S, const QString& O, const QString& R)
{
    QString T;
    for (size_t i = 0; i < S.List.size(); ++i)
        T += S.List[i]->AsJScript(O, R) + CRLF + (i + 1 < S.List.size() ? O : QString());
    return T;
}

QString Assign(const TAssignStatement& S)
{
    // Without a right side the statement is a bare expression, such as a routine call.
    if (!S.Right)
        return Js(S.Left.get()) + u';';
    const TScriptExpression& Left = *S.Left;
    const QString Right = S.Right->AsJScript();
    // In postfix order the last item is the outermost one, so a function there means that the
    // target is reached through a call and not a plain variable.
    const TExItem* Last = Left.Empty() ? nullptr : &Left.GetItem(Left.ItemsCount() - 1);
    if (Last && Last->ItemType == xtFunction) {
        // With parameters, the value becomes one more argument after them: Items(i) set to 5 is
        // written as Items(i, 5).
        if (Last->ParamCount > 0)
            return Left.AsJScript({}, Right) + u';';
        // A property setter: the getter call loses its "()".
        const QString Getter = Left.AsJScript().trimmed();
        // "lbl.Caption()" loses two characters and becomes "lbl.Caption = 5;". The bound keeps the
        // cut within a shorter text.
        return Getter.chopped(std::min<qsizetype>(2, Getter.size())) + QStringLiteral(" = ") + Right + u';';
    }
    // Compound assignments keep their operator.
    static const char16_t* const Operators[] = {u" = ", u" += ", u" -= ", u" *= ", u" /= "};
    // The operation's number is the index into the table, so the enumerators up to eoDiv must keep
    // the table's order. Anything above eoDiv is written as a plain assignment.
    const int Op = S.Operation <= eoDiv ? int(S.Operation) : 0;
    return Left.AsJScript() + QString::fromUtf16(Operators[Op]) + Right + u';';
}

// The braces are required even around a single statement: the semicolon that closes a nested if
// would otherwise separate the outer if from its else.
QString If(const TIfStatement& S, const QString& O, const QString& R)
{
    const QString I = O + Indent;
    QString T = QStringLiteral("if (") + Js(S.Condition.get()) + QStringLiteral(") { ") + CRLF + O + Indent
                + Sub(S.StThen.get(), I, R) + CRLF + O + u'}';
    if (S.StElse)
        T += QStringLiteral(" else {") + CRLF + O + Indent + Sub(S.StElse.get(), I, R) + CRLF + O + u'}';
    return T + u';';
}

// The expression writer takes an inline statement as a complete operand, so the enclosing
// parentheses have to come from here.
QString Ternary(const TTernaryStatement& S, const QString& O)
{
    return QStringLiteral("( ") + Js(S.Condition.get(), O) + QStringLiteral(" ? ") + Js(S.StThen.get(), O)
           + QStringLiteral(" : ") + Js(S.StElse.get(), O) + u')';
}

QString For(const TForStatement& S, const QString& O, const QString& R)
{
    const QString Name = S.LoopVar ? JsName(*S.LoopVar) : QString();
    // The body is the same for both loop forms; only the heads differ.
    const QString Body = u'{' + CRLF + O + Indent + Sub(S.Loop.get(), O + Indent, R) + CRLF + QStringLiteral("};");
    // The values of a collection, as the script visits them.
    if (S.IsIn)
        return QStringLiteral("for (var ") + Name + QStringLiteral(" of ") + Js(S.FromValue.get())
               + QStringLiteral(") ") + Body;
    // A missing start expression means that the start is the constant kept in the statement. Both
    // bounds are included: 10 downto 1 becomes "for (var i=10; i >= 1;i--)".
    const QString Start = S.FromValue ? S.FromValue->AsJScript() : QString::number(S.ConstFromValue);
    const QString Test = S.IsDownto ? QStringLiteral(" >= ") : QStringLiteral(" <= ");
    const QString Step = S.IsDownto ? QStringLiteral("--)") : QStringLiteral("++)");
    return QStringLiteral("for (var ") + Name + u'=' + Start + QStringLiteral("; ") + Name + Test + Js(S.ToValue.get())
           + u';' + Name + Step + Body;
}

QString While(const TWhileStatement& S, const QString& O, const QString& R)
{
    QString T = QStringLiteral("while(") + Js(S.Condition.get()) + QStringLiteral("){") + CRLF + O;
    if (S.Loop)
        T += Indent + S.Loop->AsJScript(O + Indent, R) + CRLF + O;
    return T + QStringLiteral("};");
}

// The script's condition ends the loop while JavaScript's continues it, hence the negation. Its
// own parentheses make it cover the whole condition: until i > 5 becomes "while(!(i > 5))".
QString Repeat(const TRepeatStatement& S, const QString& O, const QString& R)
{
    QString T = QStringLiteral("do {") + CRLF + O;
    if (S.Loop)
        T += Indent + S.Loop->AsJScript(O + Indent, R) + CRLF + O;
    return T + QStringLiteral("} while(!(") + Js(S.Condition.get()) + QStringLiteral("));");
}

QString Case(const TCaseStatement& S, const QString& O, const QString& R)
{
    QString T = QStringLiteral("switch (") + Js(S.Selector.get()) + QStringLiteral("){") + CRLF + O;
    for (const TCaseItem& Item : S.Cases) {
        // Labels of one item are written one after another and share its statement: values 1 and 2
        // give "case 1:" followed by "case 2:".
        for (const auto& Label : Item.Values)
            T += QStringLiteral("  case ") + Js(Label.get()) + u':' + CRLF;
        if (Item.Statement)
            T += QStringLiteral("    ") + Item.Statement->AsJScript(O, R);
        // The break is written even for an item without a statement, because JavaScript would
        // otherwise run on into the next item.
        T += CRLF + O + QStringLiteral("    break;") + CRLF + O;
    }
    if (S.ElseItem)
        T += QStringLiteral("  default: ") + S.ElseItem->AsJScript(O, R) + CRLF + O;
    return T + QStringLiteral("};");
}

QString Flow(const TFlowControlStatement& S, const QString& R)
{
    switch (S.Kind) {
    case erBreak: return QStringLiteral("break;");
    case erContinue: return QStringLiteral("continue;");
    // An exit without a value returns the result variable inside a function, "return result;". In
    // a procedure R is empty and a bare return remains.
    default: return QStringLiteral("return ") + (S.ExitExp ? Js(S.ExitExp.get()) : R) + u';';
    }
}

// The name an except handler gives the exception it caught.
QString HandlerVariable(const TTryExceptStatement& S)
{
    return S.ExceptVar ? JsName(*S.ExceptVar) : QStringLiteral("_e");
}

// The name thrown must be the one the catch clause declares, so both take it from HandlerVariable.
// The walk up the parents passes over finally blocks, which catch nothing and have no name.
QString Raise(const TRaiseStatement& S)
{
    if (S.Ex && !S.Ex->Empty())
        return QStringLiteral("throw ") + Js(S.Ex.get()) + u';';
    // A re-raise throws what the enclosing handler caught.
    for (const TScriptStatement* P = S.Parent(); P; P = P->Parent())
        if (const auto* Try = dynamic_cast<const TTryExceptStatement*>(P); Try && !Try->IsFinally)
            return QStringLiteral("throw ") + HandlerVariable(*Try) + u';';
    return QStringLiteral("throw _e;");
}

QString Try(const TTryExceptStatement& S, const QString& O, const QString& R)
{
    QString T = QStringLiteral("try {") + CRLF + O + Sub(S.StTry.get(), O, R) + u'}';
    // StExcept holds the finally part or the handler, depending on IsFinally.
    if (S.IsFinally)
        return T + QStringLiteral("finally {") + CRLF + O + Indent + Sub(S.StExcept.get(), O, R) + u'}';
    return T + QStringLiteral("catch(") + HandlerVariable(S) + QStringLiteral("){ ") + CRLF + O + Indent
           + Sub(S.StExcept.get(), O + Indent, R) + u'}';
}

// The initial value of a local, when its kind has a JavaScript form.
QString InitialValue(const Variant& V)
{
    const int K = V.Kind();
    // The second test relies on the integer kinds from varShortInt to varInt64 having consecutive
    // numbers.
    if (K == varSmallint || K == varInteger || (K >= varShortInt && K <= varInt64))
        return QString::number(V.ToInt64());
    if (K == varSingle || K == varDouble || K == varCurrency)
        return JsFloat(V.ToDouble(), 6);
    if (K == varUString)
        return JsString(V.RawText());
    // Other kinds, booleans among them, give empty text, and the local is then declared without a
    // value.
    return {};
}

}  // namespace

// The first matching class wins, so a class derived from a listed one must be tested before its
// base. Nested statements come back here through the helpers. The text's first line carries no
// offset, as the caller has already placed it; Offset serves the lines that follow.
QString TScriptStatement::AsJScript(const QString& Offset, const QString& ReturnVar) const
{
    const QString& O = Offset;
    const QString& R = ReturnVar;
    if (const auto* S = dynamic_cast<const TScriptStatementSequence*>(this))
        return Sequence(*S, O, R);
    if (const auto* S = dynamic_cast<const TAssignStatement*>(this))
        return Assign(*S);
    if (const auto* S = dynamic_cast<const TIfStatement*>(this))
        return If(*S, O, R);
    if (const auto* S = dynamic_cast<const TTernaryStatement*>(this))
        return Ternary(*S, O);
    if (const auto* S = dynamic_cast<const TForStatement*>(this))
        return For(*S, O, R);
    if (const auto* S = dynamic_cast<const TWhileStatement*>(this))
        return While(*S, O, R);
    if (const auto* S = dynamic_cast<const TRepeatStatement*>(this))
        return Repeat(*S, O, R);
    if (const auto* S = dynamic_cast<const TCaseStatement*>(this))
        return Case(*S, O, R);
    if (const auto* S = dynamic_cast<const TFlowControlStatement*>(this))
        return Flow(*S, R);
    if (const auto* S = dynamic_cast<const TRaiseStatement*>(this))
        return Raise(*S);
    if (const auto* S = dynamic_cast<const TTryExceptStatement*>(this))
        return Try(*S, O, R);
    throw Exception(QStringLiteral("Inline case statement cannot be translated into JavaScript"));
}

// Writes the header, the locals, the result variable, the body and the final return. BodyOnly
// leaves out just the header and the closing brace.
QString TScriptFunc::AsJScript(bool BodyOnly) const
{
    // A routine that refers to itself ("@Fact" in Fact) names itself there
    // instead of being written out again without end.
    thread_local std::vector<const TScriptFunc*> Open;
    if (std::find(Open.begin(), Open.end(), this) != Open.end())
        return fName;
    Open.push_back(this);
    // The entry is removed on every way out, including an exception from an expression that has no
    // JavaScript form. Left behind, it would reduce the routine to its bare name in later
    // translations on this thread.
    const struct TClose
    {
        ~TClose() { Open.pop_back(); }
    } Close;
    const QString Line = CRLF + Indent;
    QString T;
    if (!BodyOnly) {
        QStringList Names;
        for (int i = 0; i < ParamCount; ++i)
            Names << JsName(Params[size_t(i)].Name);
        T = QStringLiteral("function ") + fName + u'(' + Names.join(QStringLiteral(", ")) + QStringLiteral("){") + Line;
    }
    const bool IsFunction = ResultType != 0;
    // LocalVars starts with the parameters, followed by the result in a function. With two
    // parameters and a result, First is 3 and slots 0 to 2 are skipped, since the header and the
    // result line declare them.
    const int First = std::max(ParamCount, 0) + (IsFunction ? 1 : 0);
    for (int i = First; LocalVars && i < LocalVars->Count(); ++i) {
        T += QStringLiteral("var ") + JsName(*LocalVars->GetVar(i));
        // Values share the index of their variables, but the list may be shorter. An empty string
        // still counts as a value, because JsString turns it into two apostrophes.
        const QString Value = size_t(i) < LocalVarsValues.size() ? InitialValue(LocalVarsValues[size_t(i)]) : QString();
        if (!Value.isEmpty())
            T += QStringLiteral(" = ") + Value;
        T += u';' + Line;
    }
    if (IsFunction)
        T += QStringLiteral("var result;") + Line;
    // The offset matches the indentation that the preceding Line has already written.
    T += Sub(fBody.get(), Indent, IsFunction ? QStringLiteral("result") : QString());
    if (IsFunction)
        T += QStringLiteral("  return result;") + CRLF;
    if (!BodyOnly)
        T += u'}';
    return T;
}
