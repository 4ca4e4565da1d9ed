#pragma once
// THtEnumSet: the engine's set of enumeration members, small enough for the
// canvas and text headers to carry without the style headers.

#include <cstdint>
#include <initializer_list>

// A small set over the members of an enumeration with at most as many
// members as TBits has bits.
template <class TEnum, class TBits = std::uint64_t>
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
    static constexpr TBits Bit(TEnum M) { return TBits(1) << unsigned(M); }
    TBits FBits = 0;
};
