#pragma once
// Hyphenation languages: per language code, a dictionary of hyphenated words
// a host loads from text, and a built-in rule for Russian. The line builder
// asks for the break positions of a word that does not fit.
//
// A break position is the one-based index of the first character after the
// break: 3 in МОЛОКО means МО-ЛОКО.

#include "pressbench/dom/ht_dictionary.h"
#include "pressbench/dom/ht_text.h"

#include <QString>

#include <memory>
#include <shared_mutex>

class QIODevice;

struct THtHyphenItem
{
    QString Word;  // upper case
    TCardinalArray Positions;
};

class THtLanguage
{
public:
    // A language of its own, outside the process-wide dictionary.
    explicit THtLanguage(const QString& AName);
    ~THtLanguage();
    THtLanguage(const THtLanguage&) = delete;
    THtLanguage& operator=(const THtLanguage&) = delete;

    // The language registered under exactly LangCode (case-sensitive),
    // created without words when absent. Safe from any thread: one code
    // gives one object, which lives until the program ends.
    static THtLanguage* GetLanguage(const QString& LangCode);

    const QString& Name() const { return FName; }

    // Upper-casing maps letter by letter, keeping the word's length.
    // Stores the positions under the upper-cased word, replacing an entry
    // of the same word. May run while other threads look words up.
    void AddHyphenation(const QString& Word, const TCardinalArray& APositions);
    // Reads lines "word hy-phen-at-ed" from the current position to the end;
    // a byte-order mark selects the encoding, UTF-8 without one. The hyphens
    // give the positions (3, 7, 9 here); a line without a space stores its
    // positions under the empty word.
    void LoadHyphenationfromStream(QIODevice* ST);
    // The positions of Word: none for 3 characters or fewer, the loaded
    // ones, else the Russian rule for the language "ru".
    TCardinalArray GetHyphenationPositions(const QString& Word) const;

private:
    static TCardinalArray RussianPositions(const QString& W);

    QString FName;
    mutable std::shared_mutex FLock;                              // guards FHyphen
    std::unique_ptr<THtObjectDictionary<THtHyphenItem>> FHyphen;  // created by the first AddHyphenation
};
