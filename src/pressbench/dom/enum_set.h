#pragma once
// THtEnumSet: the engine's set of enumeration members, small enough for the
// canvas and text headers to carry without the style headers.

#include <cstdint>
#include <initializer_list>

// A small set over the members of an enumeration with at most 64 members.
template <class TEnum>
class THtEnumSet
{
public:
    constexpr THtEnumSet() = default;
    constexpr THtEnumSet(std::initializer_list<TEnum> Members)
    {
        for (TEnum M : Members)
            Include(M);
    }
    constexpr bool Has(TEnum M) const { return (FBits & Bit(M)) != 0; }
    constexpr void Include(TEnum M) { FBits |= Bit(M); }
    constexpr void Exclude(TEnum M) { FBits &= ~Bit(M); }
    constexpr void Set(TEnum M, bool Value) { Value ? Include(M) : Exclude(M); }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr bool operator==(const THtEnumSet&) const = default;

private:
    static constexpr std::uint64_t Bit(TEnum M) { return std::uint64_t(1) << unsigned(M); }
    std::uint64_t FBits = 0;
};
