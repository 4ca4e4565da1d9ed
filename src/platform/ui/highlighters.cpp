/*
 * Keeps a list of highlighter classes and picks one by file extension, parsing each class's filter
 * string at lookup and testing its masks. Creation goes through that same lookup, then calls the
 * class's factory. The shared registry is filled with the built-in classes before its first caller
 * sees it.
 */
#include "platform/ui/highlighters.h"

#include "platform/ui/file_filter.h"
#include "platform/ui/lexers.h"

#include <Qsci/qscilexerbatch.h>

#include <algorithm>

namespace {

// Gives each lexer type a factory with the signature Create needs; the lexer gets no parent, so
// the returned pointer is its sole owner.
template <class TLexer>
std::unique_ptr<QsciLexer> Make()
{
    return std::make_unique<TLexer>();
}

}  // namespace

void THighlighterRegistry::Register(THighlighterClass Class)
{
    FClasses.push_back(std::move(Class));
}

// The result points into FClasses, so a later Register may move the elements and leave it
// dangling. Masks are compared whole: "pyx" does not match "*.py" and goes on to Cython.
const THighlighterClass* THighlighterRegistry::FindByExtension(const QString& Ext) const
{
    for (const THighlighterClass& Class : FClasses) {
        const QList<TFileFilterItem> Filter = ParseFileFilter(Class.DefaultFilter);
        if (Filter.isEmpty())
            continue;
        const QStringList& Masks = Filter.first().Masks;
        if (std::any_of(Masks.begin(), Masks.end(),
                        [&Ext](const QString& Mask) { return MaskMatchesExtension(Mask, Ext); }))
            return &Class;
    }
    return nullptr;
}

std::unique_ptr<QsciLexer> THighlighterRegistry::CreateForExtension(const QString& Ext) const
{
    const THighlighterClass* Class = FindByExtension(Ext);
    return Class ? Class->Create() : nullptr;
}

void RegisterBuiltinHighlighters(THighlighterRegistry& Registry)
{
    Registry.Register(
        {QStringLiteral("Batch"), QStringLiteral("Batch files (*.bat;*.cmd)|*.bat;*.cmd"), Make<QsciLexerBatch>});
    Registry.Register(
        {QStringLiteral("Python"), QStringLiteral("Python files (*.py;*.pyw)|*.py;*.pyw"), Make<QsciLexerPython>});
    Registry.Register({QStringLiteral("Cython"), QStringLiteral("Cython files (*.pyx;*.pxd;*.pxi)|*.pyx;*.pxd;*.pxi"),
                       Make<TCythonLexer>});
    Registry.Register({QStringLiteral("Visual Basic"), QStringLiteral("Visual Basic files (*.vbs;*.vb)|*.vbs;*.vb"),
                       Make<TVisualBasicLexer>});
}

THighlighterRegistry& HighlighterRegistry()
{
    static THighlighterRegistry Registry = [] {
        THighlighterRegistry Filled;
        RegisterBuiltinHighlighters(Filled);
        return Filled;
    }();
    return Registry;
}
