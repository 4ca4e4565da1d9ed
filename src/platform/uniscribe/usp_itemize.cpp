#include "platform/uniscribe/usp_script.h"

#include "platform/text/stack/text_bidi.h"

#include <hb.h>

#include <QString>

namespace {

// Scripts written glyph by glyph from the character map.
bool IsSimpleScript(quint32 Script)
{
    switch (hb_script_t(Script)) {
    case HB_SCRIPT_COMMON:
    case HB_SCRIPT_INHERITED:
    case HB_SCRIPT_UNKNOWN:
    case HB_SCRIPT_LATIN:
    case HB_SCRIPT_GREEK:
    case HB_SCRIPT_CYRILLIC:
    case HB_SCRIPT_ARMENIAN:
    case HB_SCRIPT_GEORGIAN:
    case HB_SCRIPT_HAN:
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
    case HB_SCRIPT_BOPOMOFO:
    case HB_SCRIPT_HANGUL:
    case HB_SCRIPT_YI: return true;
    default: return false;
    }
}

bool IsNeutralScript(hb_script_t Script)
{
    return Script == HB_SCRIPT_COMMON || Script == HB_SCRIPT_INHERITED || Script == HB_SCRIPT_UNKNOWN;
}

bool IsControl(char32_t Ch)
{
    return Ch < 0x20 || (Ch >= 0x7F && Ch < 0xA0);
}

// Control characters are items of their own, whatever their script.
constexpr quint32 ControlScript = 0xFFFFFFFFu;

// The script of every UTF-16 unit; neutral characters take the script of
// the text before them (of the text after them at the start).
std::vector<quint32> UnitScripts(const char16_t* Chars, int Count)
{
    hb_unicode_funcs_t* Funcs = hb_unicode_funcs_get_default();
    std::vector<quint32> Scripts(size_t(Count), HB_SCRIPT_COMMON);
    hb_script_t Current = HB_SCRIPT_COMMON;
    int FirstReal = -1;
    for (int i = 0; i < Count; ++i) {
        char32_t Ch = Chars[i];
        const bool Pair = QChar::isHighSurrogate(Ch) && i + 1 < Count && QChar::isLowSurrogate(Chars[i + 1]);
        if (Pair)
            Ch = QChar::surrogateToUcs4(Chars[i], Chars[i + 1]);
        quint32 Script;
        if (IsControl(Ch))
            Script = ControlScript;
        else {
            const hb_script_t Own = hb_unicode_script(Funcs, Ch);
            if (!IsNeutralScript(Own)) {
                Current = Own;
                if (FirstReal < 0)
                    FirstReal = i;
            }
            Script = quint32(Current);
        }
        Scripts[size_t(i)] = Script;
        if (Pair)
            Scripts[size_t(++i)] = Script;
    }
    for (int i = 0; i < FirstReal; ++i)
        if (Scripts[size_t(i)] != ControlScript)
            Scripts[size_t(i)] = Scripts[size_t(FirstReal)];
    return Scripts;
}

}  // namespace

SCRIPT_PROPERTIES ScriptGetProperties(quint32 eScript)
{
    SCRIPT_PROPERTIES Props;
    Props.fComplex = !IsSimpleScript(eScript);
    return Props;
}

HRESULT ScriptItemize(const char16_t* Chars, int Count, int MaxItems, const SCRIPT_CONTROL*, const SCRIPT_STATE* State,
                      SCRIPT_ITEM* Items, int* ItemCount)
{
    if (!Chars || Count <= 0 || !Items || !ItemCount || MaxItems < 2)
        return E_INVALIDARG;
    *ItemCount = 0;
    const bool BaseRtl = State && (State->uBidiLevel & 1);
    // Unit for unit: fromUtf16 would take a leading U+FEFF or U+FFFE for a
    // byte-order mark and leave the levels shorter than the items.
    const QString Text = QStringView(Chars, Count).toString();
    const std::vector<quint8> Levels = BidiLevels(Text, BaseRtl);
    const std::vector<quint32> Scripts = UnitScripts(Chars, Count);
    int N = 0;
    for (int i = 0; i < Count; ++i) {
        const size_t u = size_t(i);
        if (i > 0 && Levels[u] == Levels[u - 1] && Scripts[u] == Scripts[u - 1])
            continue;
        // The closing entry needs a slot too.
        if (N + 1 >= MaxItems)
            return E_OUTOFMEMORY;
        SCRIPT_ITEM& Item = Items[N++];
        Item = SCRIPT_ITEM();
        Item.iCharPos = i;
        Item.a.eScript = Scripts[u] == ControlScript ? quint32(HB_SCRIPT_COMMON) : Scripts[u];
        Item.a.s.uBidiLevel = Levels[u];
        Item.a.fRTL = Levels[u] & 1;
    }
    Items[N] = SCRIPT_ITEM();
    Items[N].iCharPos = Count;
    *ItemCount = N;
    return S_OK;
}

HRESULT ScriptLayout(int Runs, const quint8* Levels, int* VisualToLogical, int* LogicalToVisual)
{
    if (Runs < 0 || (Runs > 0 && !Levels))
        return E_INVALIDARG;
    std::vector<TBidiRun> BidiRuns(static_cast<size_t>(Runs));
    for (int r = 0; r < Runs; ++r)
        BidiRuns[size_t(r)] = {r, 1, Levels[r]};
    const std::vector<int> Order = BidiVisualOrder(BidiRuns);
    for (int v = 0; v < Runs; ++v) {
        if (VisualToLogical)
            VisualToLogical[v] = Order[size_t(v)];
        if (LogicalToVisual)
            LogicalToVisual[Order[size_t(v)]] = v;
    }
    return S_OK;
}
