#include "pressbench/canvas/ladder/fallback_hooks.h"

#include "pressbench/canvas/canvas_registry.h"

#include "pressbench/canvas/ladder/family_resolution.h"
#include "pressbench/canvas/ladder/ladder_text.h"
#include "pressbench/canvas/ladder/script_font_ladder.h"

void HanFamiliesForLocale(char16_t CodePoint, const QString& Locale, QStringList& Families)
{
    Families.clear();
    if (ScriptOfCodePoint(CodePoint) != qmScHan)
        return;
    const QString Lower = AsciiLower(Locale);
    if (Lower == u"zh-tw")
        Families = {QStringLiteral("Microsoft JhengHei"), QStringLiteral("PMingLiU"), QStringLiteral("MingLiU"),
                    QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun")};
    else if (Lower.startsWith(u"zh-"))
        Families = {QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun")};
}

void ReplacementHookAdapter(const QStringList& Families, quint8 Mode, QString& Result)
{
    ResolveFontFamily(Families, qint32(Mode), Result);
}

QString ResolveHookAdapter(const QStringList& Families)
{
    QString Result;
    ResolveFontFamily(Families, 0, Result);
    return Result;
}

void SubstituteHookAdapter(const QString& Family, int GenericKind, int Pitch, QString& Result, int Charset,
                           void* ExtraData)
{
    if (Pitch & FontSubstitutionPanoseMode) {
        SubstituteFamily(Family, GenericKind, Pitch & 0xFF, Result, Charset, static_cast<const quint8*>(ExtraData));
        return;
    }
    if (ExtraData) {
        ResolveFontFamily(*static_cast<const QStringList*>(ExtraData), Pitch, Result);
        return;
    }
    SubstituteFamily(Family, GenericKind, Pitch, Result, Charset, nullptr);
}
