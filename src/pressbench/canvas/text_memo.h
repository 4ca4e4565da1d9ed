#pragma once
// A bounded memo of values per text: a font keeps what it measured for the
// words of a document, looked up by a view of the text so that the look-up
// copies nothing. Full, it starts over: documents repeat their words, and
// a few distinct ones must not grow it without end.

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <unordered_map>

template <typename T>
class THtTextMemo
{
public:
    explicit THtTextMemo(std::size_t ALimit) : FLimit(ALimit) {}

    const T* Find(QStringView Text) const
    {
        const auto It = FValues.find(Text);
        return It == FValues.end() ? nullptr : &It->second;
    }
    void Store(QStringView Text, const T& Value)
    {
        if (FValues.size() >= FLimit)
            FValues.clear();
        FValues.insert_or_assign(Text.toString(), Value);
    }
    void Clear() { FValues.clear(); }
    std::size_t Count() const { return FValues.size(); }

private:
    struct THash
    {
        using is_transparent = void;
        std::size_t operator()(QStringView Text) const { return qHash(Text); }
    };
    struct TEqual
    {
        using is_transparent = void;
        bool operator()(QStringView A, QStringView B) const { return A == B; }
    };

    std::size_t FLimit;
    std::unordered_map<QString, T, THash, TEqual> FValues;
};
