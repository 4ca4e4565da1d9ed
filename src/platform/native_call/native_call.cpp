#include "native_call.h"

#include <dlfcn.h>
#include <ffi.h>

std::unique_ptr<TNativeLibrary> TNativeLibrary::Load(const QString& Path)
{
    void* Handle = dlopen(Path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!Handle)
        return nullptr;
    return std::unique_ptr<TNativeLibrary>(new TNativeLibrary(Handle));
}

TNativeLibrary::~TNativeLibrary()
{
    dlclose(FHandle);
}

void* TNativeLibrary::Resolve(const QString& Name) const
{
    return dlsym(FHandle, Name.toLatin1().constData());
}

std::intptr_t CallNativeEntry(void* Entry, const std::vector<std::intptr_t>& Args, bool WithResult)
{
    static_assert(sizeof(std::intptr_t) == 8 || sizeof(std::intptr_t) == 4);
    ffi_type* Word = sizeof(std::intptr_t) == 8 ? &ffi_type_sint64 : &ffi_type_sint32;
    std::vector<ffi_type*> Types(Args.size(), Word);
    std::vector<void*> Values(Args.size());
    for (size_t i = 0; i < Args.size(); ++i)
        Values[i] = const_cast<std::intptr_t*>(&Args[i]);
    ffi_cif Cif;
    if (ffi_prep_cif(&Cif, FFI_DEFAULT_ABI, unsigned(Args.size()), WithResult ? Word : &ffi_type_void, Types.data())
        != FFI_OK)
        throw ENativeCallError(QStringLiteral("Cannot prepare a native call"));
    ffi_arg Result = 0;
    ffi_call(&Cif, FFI_FN(Entry), &Result, Values.data());
    return WithResult ? std::intptr_t(Result) : 0;
}
