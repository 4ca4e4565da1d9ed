#include "object_handles.h"

#include <QMetaObject>
#include <QPointer>

#include <mutex>
#include <unordered_map>

namespace {

struct THandleTable
{
    std::mutex Lock;
    std::unordered_map<std::uint64_t, QPointer<QObject>> Objects;
    std::unordered_map<const QObject*, std::uint64_t> Handles;
    // Above every 32-bit value: an Integer never names a live object.
    std::uint64_t Next = std::uint64_t(1) << 32;
};

THandleTable& Table()
{
    static THandleTable T;
    return T;
}

}  // namespace

namespace ObjectHandles {

std::uint64_t HandleOf(QObject* Obj)
{
    if (!Obj)
        return 0;
    THandleTable& T = Table();
    const std::lock_guard<std::mutex> Guard(T.Lock);
    const auto Found = T.Handles.find(Obj);
    if (Found != T.Handles.end()) {
        const auto Live = T.Objects.find(Found->second);
        if (Live != T.Objects.end() && Live->second.data() == Obj)
            return Found->second;
        // A freed object's address reused by a new one gets a new handle.
        if (Live != T.Objects.end())
            T.Objects.erase(Live);
        T.Handles.erase(Found);
    }
    const std::uint64_t Handle = T.Next++;
    T.Objects.emplace(Handle, QPointer<QObject>(Obj));
    T.Handles.emplace(Obj, Handle);
    // Direct: the entry goes while the object is being destroyed, on the
    // destroying thread.
    QObject::connect(Obj, &QObject::destroyed, [Obj] { Forget(Obj); });
    return Handle;
}

QObject* Lookup(std::uint64_t Handle)
{
    if (Handle == 0)
        return nullptr;
    THandleTable& T = Table();
    const std::lock_guard<std::mutex> Guard(T.Lock);
    const auto Found = T.Objects.find(Handle);
    if (Found == T.Objects.end())
        return nullptr;
    return Found->second.data();
}

void Forget(QObject* Obj)
{
    if (!Obj)
        return;
    THandleTable& T = Table();
    const std::lock_guard<std::mutex> Guard(T.Lock);
    const auto Found = T.Handles.find(Obj);
    if (Found == T.Handles.end())
        return;
    T.Objects.erase(Found->second);
    T.Handles.erase(Found);
}

}  // namespace ObjectHandles

bool IsRecordWrapper(const QObject* Obj)
{
    // The binding's wrapper lives in a namespace; the class name decides.
    return Obj && QByteArrayView(Obj->metaObject()->className()).endsWith("THtRecordWrapper");
}
