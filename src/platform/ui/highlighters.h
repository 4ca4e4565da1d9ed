#pragma once
// The syntax highlighters linked into the program, each with the file
// filter of the code it colours. A highlighter is chosen for a file
// extension by the masks of its filter, the first registered match winning.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QsciLexer;

struct THighlighterClass
{
    QString Name;
    QString DefaultFilter;  // "Description|*.ext;*.ext"
    std::function<std::unique_ptr<QsciLexer>()> Create;
};

class THighlighterRegistry
{
public:
    // Appends Class; classes are asked in the order they were registered.
    void Register(THighlighterClass Class);
    const std::vector<THighlighterClass>& Classes() const { return FClasses; }

    // The first class whose filter's masks (the part after the first "|",
    // split at ";") name Ext, given with or without its ".", case ignored;
    // null when none does.
    const THighlighterClass* FindByExtension(const QString& Ext) const;
    // A new highlighter of that class; null when none matches.
    std::unique_ptr<QsciLexer> CreateForExtension(const QString& Ext) const;

private:
    std::vector<THighlighterClass> FClasses;
};

// Registers batch files, Python, Cython and Visual Basic, in that order.
void RegisterBuiltinHighlighters(THighlighterRegistry& Registry);

// The process-wide registry, holding the built-in highlighters from its first use.
THighlighterRegistry& HighlighterRegistry();
