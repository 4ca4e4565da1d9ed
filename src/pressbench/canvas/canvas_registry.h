#pragma once
// Process-wide state of the canvas unit: the engine-wide default canvas
// class, the lock of the installed-font lists and the kerning-gap cache, and
// the font-substitution hook of the back-ends. Written once at start-up,
// before any thread draws, and only read afterwards.

#include "pressbench/canvas/canvas.h"

#include <QString>
#include <QStringView>

#include <mutex>

// The canvas class used when nobody names one; null until a back-end's
// start-up sets it (null means no back-end is available).
extern THtCanvasClass DefaultCanvasClass;

// Guards the AllFonts lists of the canvas classes and the kerning-gap cache.
// Constant-initialised, so it exists before any unit starts.
extern std::mutex CanvasFontLock;

// Generic codes of the font-substitution hook.
constexpr int HtGenericCursive = 4;
constexpr int HtGenericFantasy = 5;

// Proposes an installed family for a generic family. Called with an empty
// Family, the generic code, Mode 2, Script -1 and no extra data; answers the
// family in Result, empty when it has none.
using TFontSubstitutionHook = void (*)(const QString& Family, int GenericCode, int Mode, QString& Result, int Script,
                                       void* ExtraData);
// Installed by the back-ends' font-fallback wiring; null otherwise.
extern TFontSubstitutionHook FontSubstitutionHook;
// Set in Mode by readers that ask for a substitute of a document's font:
// the low byte is then the pitch, Script the character set, and ExtraData
// the font's 10 PANOSE digits (or null).
inline constexpr int FontSubstitutionPanoseMode = 0x100;
// The font-fallback unit's name of the same variable.
inline TFontSubstitutionHook& FamilySubstituteHook = FontSubstitutionHook;

// The family tried first for the generic family monospace.
inline constexpr QStringView PreferredMonospaceFace = u"Consolas";

// Shut-down of the canvas unit: clears the font service and empties the
// kerning-gap cache.
void DoneCanvasUnit();
