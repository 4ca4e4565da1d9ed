#pragma once
// The entry points the program's start-up writes into the font hooks of
// the canvas (and, as they land, of layout and the Word reader): the
// adapters between the hooks' signatures and the family resolution, and
// the Han families by locale.

#include <QString>
#include <QStringList>
#include <QtGlobal>

// For a Han character (script class qmScHan): "zh-tw" (any case) gives the
// traditional families, any other "zh-" locale the simplified ones;
// anything else an empty list.
void HanFamiliesForLocale(char16_t CodePoint, const QString& Locale, QStringList& Families);

// FamilyReplacementHook: the mode widened, then ResolveFontFamily.
void ReplacementHookAdapter(const QStringList& Families, quint8 Mode, QString& Result);
// FamilyResolveHook: the replacement for a list (mode 0).
QString ResolveHookAdapter(const QStringList& Families);
// FamilySubstituteHook (FontSubstitutionHook). The canvas asks for a
// generic family with an empty name, the generic kind, pitch 2, charset -1
// and no extra data: SubstituteFamily. Layout's element styles ask for a
// family list and pass it as the extra data (a QStringList), with the mode
// in the pitch argument: ResolveFontFamily. Readers asking for a document
// font's substitute set FontSubstitutionPanoseMode in the pitch argument
// and pass the PANOSE digits: SubstituteFamily with them.
void SubstituteHookAdapter(const QString& Family, int GenericKind, int Pitch, QString& Result, int Charset,
                           void* ExtraData);
