// Groups 0 (core: conversions, the root class, console, error classes) and
// 1 (members of texts and numbers).

#include "library_support.h"
#include "script_error.h"

#include "pressbench/script/engine/script_console.h"

#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"

#include <QStringList>

#include <cmath>

namespace {

// Sets up the foundation of the script library: the root class with its destructor, the console,
// the error classes, and the helper types that give texts and numbers their members. Entries live
// in the shared host registry, and most describing functions fill an entry only while it has no
// methods, so registering again adds nothing twice. The registrar's Global keeps pointers to the
// root class, the free method and the four helpers. AsDouble lets the conversion functions read
// empty and Null values as 0.
double AsDouble(const Variant& V)
{
    return V.IsEmpty() || V.IsNull() ? 0 : V.ToDouble();
}

const THostClass& RootClass()
{
    THostClass& C = THostRegistry::Instance().AddClass(&QObject::staticMetaObject);
    // The entry is shared and RootClass is called more than once, so the members are added on the
    // first call and later calls just return it.
    if (C.Methods.empty()) {
        THostClassBuilder<QObject>(C).Constructor<>(QStringLiteral("Create"));
        THostMethod& Free = C.Methods.emplace_back();
        Free.Name = QStringLiteral("Free");
        Free.IsDestructor = true;
        // Deleting a null pointer is harmless in C++. After the call any other pointer to the
        // object dangles, which is why the method is marked as a destructor. The invalid QVariant
        // stands for no result.
        Free.Invoke = [](QObject* Self, QVariantList&) {
            delete Self;
            return QVariant();
        };
    }
    return C;
}

// One description for both error classes: a constructor from the message, and the message as a
// property that can be read and set. C must offer Message and SetMessage.
template <class C>
void DescribeError()
{
    THostClass& H = THostRegistry::Instance().AddClass(&C::staticMetaObject);
    if (H.Methods.empty())
        THostClassBuilder<C>(H)
            .template Constructor<QString>(QStringLiteral("Create"), {QStringLiteral("Message")})
            .Property(QStringLiteral("Message"), &C::Message, &C::SetMessage);
}

// Text positions are 0-based here as in the host's helpers; a position
// outside the text is an error, never a read outside it.
void CheckRange(const QString& S, int Start, int Count)
{
    // Comparing Count with S.size() - Start avoids the sum Start + Count, which could overflow.
    // For 'hello', start 5 with count 0 passes and yields an empty text; start 3 with count 3
    // throws, as 2 characters are left.
    if (Start < 0 || Count < 0 || Start > S.size() || Count > S.size() - Start)
        throw EHtScriptException(QStringLiteral("Index out of range (%1)").arg(Start));
}

// An empty type that exists to give the builder a class argument. The members are free functions
// that receive the text as their first argument.
struct TStringHelper
{};

void DescribeStringHelper(THostClass& H)
{
    THostClassBuilder<TStringHelper>(H)
        .Helper(
            QStringLiteral("Length"), +[](const QString& S) { return int(S.size()); })
        .Helper(
            QStringLiteral("ToUpper"), +[](const QString& S) { return S.toUpper(); })
        .Helper(
            QStringLiteral("ToLower"), +[](const QString& S) { return S.toLower(); })
        .Helper(
            QStringLiteral("Trim"), +[](const QString& S) { return S.trimmed(); })
        .Helper(
            QStringLiteral("IsEmpty"), +[](const QString& S) { return S.isEmpty(); })
        .Helper(QStringLiteral("Contains"), +[](const QString& S, const QString& V) { return S.contains(V); },
                {QStringLiteral("Value")})
        .Helper(QStringLiteral("StartsWith"), +[](const QString& S, const QString& V) { return S.startsWith(V); },
                {QStringLiteral("Value")})
        .Helper(QStringLiteral("EndsWith"), +[](const QString& S, const QString& V) { return S.endsWith(V); },
                {QStringLiteral("Value")})
        .Helper(QStringLiteral("IndexOf"), +[](const QString& S, const QString& V) { return int(S.indexOf(V)); },
                {QStringLiteral("Value")})
        .Helper(QStringLiteral("Replace"),
                +[](const QString& S, const QString& A, const QString& B) {
                    // An empty search text returns the input unchanged; Qt would otherwise insert
                    // the new text before every character and at the end. The copy is needed
                    // because replace changes the string it is called on.
                    return A.isEmpty() ? S : QString(S).replace(A, B);
                },
                {QStringLiteral("OldValue"), QStringLiteral("NewValue")})
        .Helper(QStringLiteral("Substring"),
                +[](const QString& S, int Start) {
                    // Count 0 makes this a check of the start alone, so a start equal to the
                    // length is allowed and gives an empty text.
                    CheckRange(S, Start, 0);
                    return S.mid(Start);
                },
                {QStringLiteral("StartIndex")})
        .Helper(QStringLiteral("Substring"),
                +[](const QString& S, int Start, int Count) {
                    // mid would quietly shorten a range that runs past the end; the check turns
                    // that into an error.
                    CheckRange(S, Start, Count);
                    return S.mid(Start, Count);
                },
                {QStringLiteral("StartIndex"), QStringLiteral("Length")})
        .Helper(QStringLiteral("Split"), +[](const QString& S, const QString& D) { return SplitString(S, D); },
                {QStringLiteral("Separators")})
        .Helper(
            QStringLiteral("ToInteger"), +[](const QString& S) { return HtStrToInt(S); })
        .Helper(
            QStringLiteral("ToDouble"), +[](const QString& S) { return StrToFloatSep(S, QLatin1Char('.'), QChar()); });
}

struct TNumberHelper
{};

template <class T>
void DescribeNumberHelper(THostClass& H)
{
    THostClassBuilder<TNumberHelper> B(H);
    // The branch is chosen at compile time, so the integer helper gets no Round and the real ones
    // get no ToHexString.
    if constexpr (std::is_integral_v<T>)
        B.Helper(
            QStringLiteral("ToString"), +[](T V) { return QString::number(V); });
    else
        B.Helper(
            QStringLiteral("ToString"), +[](T V) { return HtFloatToStr(double(V)); });
    // The cast to quint32 shows negative numbers as 32-bit patterns: -1 gives FFFFFFFF, while 255
    // gives FF without leading zeros. Round sends halves to the even neighbour, so 2.5 gives 2.
    if constexpr (std::is_integral_v<T>)
        B.Helper(
            QStringLiteral("ToHexString"), +[](T V) { return QString::number(quint32(V), 16).toUpper(); });
    else
        B.Helper(
            QStringLiteral("Round"), +[](T V) { return qint64(std::nearbyint(double(V))); });
}

const THostClass& HelperType(const QString& Name, const THostType* Helped, void (*Describe)(THostClass&))
{
    THostClass& H = THostRegistry::Instance().AddType(Name, Helped);
    // Describe runs once per entry; a later call with the same name finds the methods in place and
    // just returns the entry.
    if (H.Methods.empty())
        Describe(H);
    return H;
}

}  // namespace

void RegisterCoreGroup(TLibraryRegistrar& R)
{
    R.Func(QStringLiteral("TDateTime(v: variant): TDateTime"),
           Native(+[](const Variant& V) { return THostDateTime{AsDouble(V)}; }), capPure);
    R.Func(QStringLiteral("double(v: variant): double"), Native(+[](const Variant& V) { return AsDouble(V); }),
           capPure);
    // Must come before the lookup of Free below, whose result is dereferenced without a test.
    RootClass();
    R.Global.fTObject =
        R.Class(&QObject::staticMetaObject, QStringLiteral("Create()"), capNative, QStringLiteral("TObject"));
    // The script method reuses the Invoke of the host's Free, so both names delete the object
    // through the same code. The destructor mark does not travel with Invoke and is set again on
    // the script method.
    R.Global.fFreeMethod = R.Global.fTObject->RegisterMethod(
        QStringLiteral("free()"), RootClass().FindDeclaredMethod(QStringLiteral("Free"))->Invoke);
    R.Global.fFreeMethod->IsDestructor = true;
    THostClassBuilder<THtConsole>(THostRegistry::Instance().AddClass(&THtConsole::staticMetaObject))
        .Constructor<>(QStringLiteral("Create"));
    // The console has no described members besides its constructor. Calls by name go to
    // HandleMember, and an instance that is no console answers false.
    R.Class(&THtConsole::staticMetaObject, QStringLiteral("Create()"), capEngine)
        ->SetGenericHandler([](THtScriptParser& Sender, QObject* Instance, const QString& MethodName,
                               TScriptStack& Params, int StackTop, int AParamCount, bool, Variant&) {
            auto* Console = qobject_cast<THtConsole*>(Instance);
            return Console && Console->HandleMember(Sender, MethodName, Params, StackTop, AParamCount);
        });
    // Both classes are described, but the custom one alone is registered as a script class, under
    // the name ECustomException.
    DescribeError<TScriptError>();
    DescribeError<TScriptCustomError>();
    R.Class(&TScriptCustomError::staticMetaObject, QStringLiteral("Create(Message: string)"), capPure,
            QStringLiteral("ECustomException"));
}

void RegisterValueHelpersGroup(TLibraryRegistrar& R)
{
    using HostAdapters::TArg;
    THtScriptGlobal& G = R.Global;
    // Global stores the address of the registry entry, so the entries must stay where they are for
    // as long as scripts use them.
    G.StringHelper = &HelperType(QStringLiteral("string"), TArg<QString>::Type(), DescribeStringHelper);
    G.SingleHelper = &HelperType(QStringLiteral("single"), TArg<float>::Type(), DescribeNumberHelper<float>);
    G.DoubleHelper = &HelperType(QStringLiteral("double"), TArg<double>::Type(), DescribeNumberHelper<double>);
    G.IntegerHelper = &HelperType(QStringLiteral("integer"), TArg<int>::Type(), DescribeNumberHelper<int>);
    // Runs after the four assignments because it reads the pointers back, and registers each
    // helper under the name given to its entry.
    for (const THostClass* H : {G.StringHelper, G.SingleHelper, G.DoubleHelper, G.IntegerHelper})
        R.Helper(H->Name, *H, capPure);
}
