#pragma once
// Template adapters that describe host members from C++ member pointers:
// the type of each parameter and result is deduced, and the invoker converts
// the QVariant arguments to the C++ types and back. By-reference parameters
// (non-const references) are written back into the argument list.

#include "host_reflection.h"

#include "platform/core/errors.h"

#include <QByteArray>
#include <QChar>
#include <QStringList>

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace HostAdapters {

template <class T>
struct TArg;

// A type made once per C++ type.
template <class T>
const THostType* MakeType(THostTypeKind Kind, const char* Name, auto&&... Setup)
{
    static const THostType Type = [&] {
        THostType R;
        R.Kind = Kind;
        R.Name = QString::fromLatin1(Name);
        (Setup(R), ...);
        return R;
    }();
    return &Type;
}

template <class T>
struct TPlainArg
{
    static T From(const QVariant& V) { return V.value<T>(); }
    static QVariant To(const T& V) { return QVariant::fromValue(V); }
};

template <>
struct TArg<int> : TPlainArg<int>
{
    static const THostType* Type() { return MakeType<int>(THostTypeKind::Integer, "Integer"); }
};
template <>
struct TArg<uint> : TPlainArg<uint>
{
    static const THostType* Type() { return MakeType<uint>(THostTypeKind::Int64, "Cardinal"); }
};
template <>
struct TArg<qint64> : TPlainArg<qint64>
{
    static const THostType* Type() { return MakeType<qint64>(THostTypeKind::Int64, "Int64"); }
};
template <>
struct TArg<bool> : TPlainArg<bool>
{
    static const THostType* Type() { return MakeType<bool>(THostTypeKind::Boolean, "Boolean"); }
};
template <>
struct TArg<double> : TPlainArg<double>
{
    static const THostType* Type() { return MakeType<double>(THostTypeKind::Float, "Double"); }
};
template <>
struct TArg<float> : TPlainArg<float>
{
    static const THostType* Type()
    {
        return MakeType<float>(THostTypeKind::Float, "Single",
                               [](THostType& T) { T.FloatType = THostFloatType::Single; });
    }
};
template <>
struct TArg<QString> : TPlainArg<QString>
{
    static const THostType* Type() { return MakeType<QString>(THostTypeKind::UString, "string"); }
};
template <>
struct TArg<QByteArray> : TPlainArg<QByteArray>
{
    static const THostType* Type() { return MakeType<QByteArray>(THostTypeKind::AnsiString, "AnsiString"); }
};
template <>
struct TArg<QChar> : TPlainArg<QChar>
{
    static const THostType* Type() { return MakeType<QChar>(THostTypeKind::WChar, "Char"); }
};
template <>
struct TArg<QVariant>
{
    static QVariant From(const QVariant& V) { return V; }
    static QVariant To(const QVariant& V) { return V; }
    static const THostType* Type() { return MakeType<QVariant>(THostTypeKind::Variant, "Variant"); }
};
template <>
struct TArg<THostDateTime> : TPlainArg<THostDateTime>
{
    static const THostType* Type()
    {
        return MakeType<THostDateTime>(THostTypeKind::Float, "TDateTime", [](THostType& T) { T.IsDateTime = true; });
    }
};
template <>
struct TArg<THostPointer> : TPlainArg<THostPointer>
{
    static const THostType* Type() { return MakeType<THostPointer>(THostTypeKind::Pointer, "Pointer"); }
};
template <>
struct TArg<THostSet>
{
    static THostSet From(const QVariant& V) { return THostSet{V.toUInt()}; }
    static QVariant To(const THostSet& V) { return QVariant(V.Mask); }
    static const THostType* Type() { return MakeType<THostSet>(THostTypeKind::Set, "TIntegerSet"); }
};
template <>
struct TArg<QStringList> : TPlainArg<QStringList>
{
    static const THostType* Type()
    {
        return MakeType<QStringList>(THostTypeKind::DynArray, "TArray<string>",
                                     [](THostType& T) { T.Element = TArg<QString>::Type(); });
    }
};
template <>
struct TArg<QByteArrayList> : TPlainArg<QByteArrayList>
{
    static const THostType* Type()
    {
        return MakeType<QByteArrayList>(THostTypeKind::DynArray, "TArray<AnsiString>",
                                        [](THostType& T) { T.Element = TArg<QByteArray>::Type(); });
    }
};
template <class E>
struct TArg<QList<E>>
{
    static QList<E> From(const QVariant& V)
    {
        QList<E> R;
        for (const QVariant& Item : V.toList())
            R.push_back(TArg<E>::From(Item));
        return R;
    }
    static QVariant To(const QList<E>& V)
    {
        QVariantList R;
        for (const E& Item : V)
            R.push_back(TArg<E>::To(Item));
        return R;
    }
    static const THostType* Type()
    {
        return MakeType<QList<E>>(THostTypeKind::DynArray, "TArray", [](THostType& T) { T.Element = TArg<E>::Type(); });
    }
};

#define HOST_EVENT_ARG(EventType)                                                                                      \
    template <>                                                                                                        \
    struct TArg<EventType> : TPlainArg<EventType>                                                                      \
    {                                                                                                                  \
        static const THostType* Type() { return MakeType<EventType>(THostTypeKind::Method, #EventType); }              \
    };
HOST_EVENT_ARG(TNotifyEvent)
HOST_EVENT_ARG(TCloseQueryEvent)
HOST_EVENT_ARG(TMouseEvent)
HOST_EVENT_ARG(TMouseMoveEvent)
#undef HOST_EVENT_ARG

// Objects of a QObject class.
template <class C>
requires std::is_base_of_v<QObject, C>
struct TArg<C*>
{
    static C* From(const QVariant& V) { return qobject_cast<C*>(V.value<QObject*>()); }
    static QVariant To(C* V) { return QVariant::fromValue(static_cast<QObject*>(V)); }
    static const THostType* Type()
    {
        return MakeType<C*>(THostTypeKind::Class, C::staticMetaObject.className(),
                            [](THostType& T) { T.MetaType = &C::staticMetaObject; });
    }
};

// Records: gadgets, read field by field through their meta object.
template <class R>
requires requires
{
    R::staticMetaObject;
} &&(!std::is_base_of_v<QObject, R>)struct TArg<R> : TPlainArg<R>
{
    static const THostType* Type()
    {
        return MakeType<R>(THostTypeKind::Record, R::staticMetaObject.className(),
                           [](THostType& T) { T.MetaType = &R::staticMetaObject; });
    }
};

// Enumerations as their ordinal.
template <class E>
requires std::is_enum_v<E>
struct TArg<E>
{
    static E From(const QVariant& V) { return E(V.toInt()); }
    static QVariant To(E V) { return QVariant(int(V)); }
    static const THostType* Type() { return MakeType<E>(THostTypeKind::Enumeration, "Enumeration"); }
};

template <class T>
using TBare = std::remove_cvref_t<T>;

template <class T>
constexpr bool IsByRef = std::is_lvalue_reference_v<T> && !std::is_const_v<std::remove_reference_t<T>>;

template <class A>
THostParam ParamOf(const QStringList& Names, int i)
{
    THostParam P;
    P.Name = i < Names.size() ? Names[i] : QStringLiteral("P%1").arg(i + 1);
    P.Type = TArg<TBare<A>>::Type();
    P.ByRef = IsByRef<A>;
    P.IsConst = std::is_reference_v<A> && std::is_const_v<std::remove_reference_t<A>>;
    return P;
}

template <class... A, std::size_t... I>
std::vector<THostParam> Params(const QStringList& Names, std::index_sequence<I...>)
{
    return {ParamOf<A>(Names, int(I))...};
}

// Calls F with the converted arguments; by-reference ones are written back.
template <class... A, class TCall, std::size_t... I>
auto CallWith(QVariantList& Args, TCall&& Call, std::index_sequence<I...>)
{
    std::tuple<TBare<A>...> Values{TArg<TBare<A>>::From(Args.value(qsizetype(I)))...};
    auto WriteBack = [&] {
        ((IsByRef<A> ? void(Args[qsizetype(I)] = TArg<TBare<A>>::To(std::get<I>(Values))) : void()), ...);
    };
    using R = decltype(Call(std::get<I>(Values)...));
    if constexpr (std::is_void_v<R>) {
        Call(std::get<I>(Values)...);
        WriteBack();
        return QVariant();
    } else {
        QVariant Res = TArg<TBare<R>>::To(Call(std::get<I>(Values)...));
        WriteBack();
        return Res;
    }
}

template <class R>
const THostType* ResultType()
{
    if constexpr (std::is_void_v<R>)
        return nullptr;
    else
        return TArg<TBare<R>>::Type();
}

}  // namespace HostAdapters

// Fills a class description from member pointers of C.
template <class C>
class THostClassBuilder
{
public:
    explicit THostClassBuilder(THostClass& AClass) : Class(AClass) {}

    template <class R, class... A>
    THostClassBuilder& Method(const QString& Name, R (C::*F)(A...), const QStringList& Names = {})
    {
        return AddMethod<R, A...>(Name, Names, [F](QObject* Self, auto&&... V) { return (Self2(Self)->*F)(V...); });
    }
    template <class R, class... A>
    THostClassBuilder& Method(const QString& Name, R (C::*F)(A...) const, const QStringList& Names = {})
    {
        return AddMethod<R, A...>(Name, Names, [F](QObject* Self, auto&&... V) { return (Self2(Self)->*F)(V...); });
    }
    // A class method or a static utility: no instance.
    template <class R, class... A>
    THostClassBuilder& Static(const QString& Name, R (*F)(A...), const QStringList& Names = {})
    {
        THostMethod& M = AddMethod<R, A...>(Name, Names, [F](QObject*, auto&&... V) { return F(V...); }).Last();
        M.IsStatic = true;
        M.IsClassMethod = true;
        return *this;
    }
    // A helper member: the helped value is the first argument.
    template <class R, class V, class... A>
    THostClassBuilder& Helper(const QString& Name, R (*F)(V, A...), const QStringList& Names = {})
    {
        THostMethod& M =
            AddMethod<R, V, A...>(Name, QStringList{QStringLiteral("Self")} + Names, [F](QObject*, auto&&... X) {
                return F(X...);
            }).Last();
        M.Params.erase(M.Params.begin());  // the helped value is no declared parameter
        return *this;
    }
    template <class... A>
    THostClassBuilder& Constructor(const QString& Name, const QStringList& Names = {})
    {
        THostMethod& M = AddMethod<C*, A...>(Name, Names, [](QObject*, auto&&... V) { return new C(V...); }).Last();
        M.IsConstructor = true;
        M.IsClassMethod = true;
        return *this;
    }
    // Get and Set: member functions (or callables taking C*); no Set:
    // read-only.
    template <class TGet, class TSet = std::nullptr_t>
    THostClassBuilder& Property(const QString& Name, TGet Get, TSet Set = nullptr)
    {
        using T = HostAdapters::TBare<std::invoke_result_t<TGet, C*>>;
        THostProperty& P = Class.Properties.emplace_back();
        P.Name = Name;
        P.Type = HostAdapters::TArg<T>::Type();
        P.Read = [Get](QObject* Self) { return HostAdapters::TArg<T>::To(std::invoke(Get, Self2(Self))); };
        if constexpr (!std::is_null_pointer_v<TSet>)
            P.Write = [Set](QObject* Self, const QVariant& X) {
                std::invoke(Set, Self2(Self), HostAdapters::TArg<T>::From(X));
            };
        return *this;
    }
    // An event published as a data member of its shape.
    template <class E>
    THostClassBuilder& Event(const QString& Name, E C::*Member)
    {
        THostProperty& P = Class.Properties.emplace_back();
        P.Name = Name;
        P.Type = HostAdapters::TArg<E>::Type();
        P.Visibility = THostVisibility::Published;
        P.Read = [Member](QObject* Self) { return QVariant::fromValue(Self2(Self)->*Member); };
        P.Write = [Member](QObject* Self, const QVariant& X) { Self2(Self)->*Member = X.value<E>(); };
        return *this;
    }
    // A field with public access.
    template <class V>
    THostClassBuilder& Field(const QString& Name, V C::*Member)
    {
        THostField& F = Class.Fields.emplace_back();
        F.Name = Name;
        F.Type = HostAdapters::TArg<V>::Type();
        F.Read = [Member](QObject* Self) { return HostAdapters::TArg<V>::To(Self2(Self)->*Member); };
        F.Write = [Member](QObject* Self, const QVariant& X) { Self2(Self)->*Member = HostAdapters::TArg<V>::From(X); };
        return *this;
    }
    // An indexed property over two methods already described (the setter may
    // be empty).
    THostClassBuilder& Indexed(const QString& Name, const QString& Getter, const QString& Setter, bool IsDefault)
    {
        THostIndexedProperty& P = Class.IndexedProperties.emplace_back();
        P.Name = Name;
        P.ReadMethod = Class.FindDeclaredMethod(Getter);
        P.WriteMethod = Setter.isEmpty() ? nullptr : Class.FindDeclaredMethod(Setter);
        P.Type = P.ReadMethod ? P.ReadMethod->Result : nullptr;
        P.IsDefault = IsDefault;
        return *this;
    }
    THostMethod& Last() { return Class.Methods.back(); }

private:
    // Self is checked: a method reached without an instance of C fails.
    static C* Self2(QObject* Self)
    {
        C* Obj = qobject_cast<C*>(Self);
        if (!Obj)
            throw Exception(QStringLiteral("Object instance expected"));
        return Obj;
    }

    template <class R, class... A, class TCall>
    THostClassBuilder& AddMethod(const QString& Name, const QStringList& Names, TCall Call)
    {
        THostMethod& M = Class.Methods.emplace_back();
        M.Name = Name;
        M.Params = HostAdapters::Params<A...>(Names, std::index_sequence_for<A...>{});
        M.Result = HostAdapters::ResultType<R>();
        M.Invoke = [Call](QObject* Self, QVariantList& Args) {
            return HostAdapters::CallWith<A...>(
                Args, [&](auto&... V) { return Call(Self, V...); }, std::index_sequence_for<A...>{});
        };
        return *this;
    }

    THostClass& Class;
};
