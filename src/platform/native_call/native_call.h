#pragma once
// Loading shared libraries and calling their C entries with a list of
// machine-word arguments (the C calling convention of the platform).

#include "platform/core/errors.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

DECLARE_EXCEPTION(ENativeCallError, Exception)

// One loaded library; unloaded when destroyed.
class TNativeLibrary
{
public:
    // nullptr when the file cannot be loaded.
    static std::unique_ptr<TNativeLibrary> Load(const QString& Path);
    ~TNativeLibrary();
    TNativeLibrary(const TNativeLibrary&) = delete;
    TNativeLibrary& operator=(const TNativeLibrary&) = delete;

    // The entry named Name, or nullptr.
    void* Resolve(const QString& Name) const;

private:
    explicit TNativeLibrary(void* AHandle) : FHandle(AHandle) {}
    void* FHandle;
};

// Calls Entry(Args...) with intptr_t arguments; the result is the whole
// machine word, or 0 when WithResult is false (a procedure).
std::intptr_t CallNativeEntry(void* Entry, const std::vector<std::intptr_t>& Args, bool WithResult);
