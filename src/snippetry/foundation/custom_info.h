#pragma once
// Named data hung off an entry (of a file list, for one): a chain of
// entries, each an info id and a data block that the chain owns. Info names
// map to small ids process-wide (case-insensitive, handed out from 1 in
// order of first use; the empty name is 0), and a disposer registered per
// name knows how to release what a data block holds.

#include "platform/core/errors.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

DECLARE_EXCEPTION(ECustomInfoError, Exception)

struct TCustomInfo;
using PCustomInfo = TCustomInfo*;

struct TCustomInfo
{
    std::int32_t FName = 0;              // id of the info name; 0 in an empty head
    void* FData = nullptr;               // block from AllocCustomInfoData, owned
    std::unique_ptr<TCustomInfo> FNext;  // the next entry
};

// Releases what Data holds (not Data itself, which is freed afterwards).
using TDisposeInfoRef = std::function<void(const QString& Name, void* Data)>;

// A zero-filled data block for an entry (null when none can be had), and
// its release, for the setters of data without a registered disposer.
void* AllocCustomInfoData(std::size_t Size);
void FreeCustomInfoData(void* Data);

// The id of Name, assigned on first use; and the name of an id (empty when
// unknown).
std::int32_t CustomInfoId(const QString& Name);
QString CustomInfoName(std::int32_t Id);

// A new entry with the id of Name, Data and no successor.
std::unique_ptr<TCustomInfo> NewCustomInfo(const QString& Name, void* Data);
// Sets the data of Name in Chain: an empty head takes Name; a present entry
// has its old data disposed first; otherwise an entry is appended. Returns
// the entry. Raises ECustomInfoError for a null chain.
PCustomInfo SetCustomInfo(PCustomInfo Chain, const QString& Name, void* Data);
// The data of Name in Chain, or null.
void* FindCustomInfo(PCustomInfo Chain, const QString& Name);
// Disposes the data of every entry and frees every entry but the head.
void DisposeCustomInfo(PCustomInfo Chain);

// Registers the disposer of Name; a later registration of the same name
// leaves the first in place. Data without a disposer is never freed by the
// chain: its setter keeps the responsibility.
void RegisterCustomInfoDispose(const QString& Name, TDisposeInfoRef Proc);
