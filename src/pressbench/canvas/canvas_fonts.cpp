// Installed-font test and generic font families of the base canvas class.

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_registry.h"

#include <QLocale>

#include <array>
#include <mutex>

namespace {
// Removed from the end of a family, each at most once, in this order, for
// the second look-up of HasFont.
constexpr std::array<QStringView, 14> WeightWidthWords{
    u" narrow",  u" black", u" bold",       u" extrabold", u" medium",   u" light",     u" extralight",
    u" regular", u" thin",  u" ultralight", u" demibold",  u" semibold", u" ultrabold", u" heavy"};

struct TGenericFamily
{
    QStringView Generic;
    QStringView Family;
    int HookCode;  // asked of the substitution hook when Family is missing; 0: never
};

// monospace is decided by PreferredMonospaceFace.
constexpr std::array<TGenericFamily, 7> GenericFamilies{{
    {u"Helvetica", u"Arial", 0},
    {u"serif", u"Times New Roman", 0},
    {u"sans-serif", u"Arial", 0},
    {u"system-ui", u"Segoe UI", 0},
    {u"cursive", u"Lucida Calligraphy", HtGenericCursive},
    {u"fantasy", u"Harrington", HtGenericFantasy},
    {u"times", u"Times New Roman", 0},
}};

char16_t AsciiLower(char16_t C)
{
    return C >= u'A' && C <= u'Z' ? char16_t(C + 32) : C;
}

bool SameAsciiText(QStringView A, QStringView B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i)
        if (AsciiLower(A[i].unicode()) != AsciiLower(B[i].unicode()))
            return false;
    return true;
}

// Fills the class's list once; GetFonts runs outside the lock so that a
// back-end may consult other locked state while it enumerates.
void EnsureAllFonts(const THtCanvasClassInfo& Class, const QLocale& Locale)
{
    {
        std::lock_guard Lock(CanvasFontLock);
        if (Class.AllFonts().Count() > 0)
            return;
    }
    QStringList Names;
    Class.GetFonts(Names);
    std::lock_guard Lock(CanvasFontLock);
    THtStringList<>& List = Class.AllFonts();
    if (List.Count() > 0)
        return;
    for (const QString& Name : Names)
        List.AddObject(Locale.toLower(Name), nullptr);
}

// Locale.toLower(Name) without the locale's tables where they cannot
// matter: ASCII letters lower alike in every locale but the capital I
// (dotless in Turkish and Azerbaijani).
QString LowerFamily(const QLocale& Locale, const QString& Name)
{
    bool Upper = false;
    for (const QChar c : Name) {
        if (c.unicode() >= 0x80 || c == u'I')
            return Locale.toLower(Name);
        Upper = Upper || (c >= u'A' && c <= u'Z');
    }
    if (!Upper)
        return Name;
    QString Lower = Name;
    for (QChar& c : Lower)
        c = QChar(AsciiLower(c.unicode()));
    return Lower;
}

bool AllFontsContain(const THtCanvasClassInfo& Class, const QString& LowerName)
{
    std::lock_guard Lock(CanvasFontLock);
    return Class.AllFonts().Contains(LowerName);
}
}  // namespace

bool THtCanvasClassInfo::HasFont(const QString& FontName) const
{
    const QLocale Locale;
    EnsureAllFonts(*this, Locale);
    QString Name = LowerFamily(Locale, FontName);
    if (AllFontsContain(*this, Name) || BindsFamily(FontName))
        return true;
    // The hook is asked outside the lock: it may test fonts itself.
    bool Shortened = false;
    if (const TFamilyStyleSuffix* Style = FontExistsHook ? MatchStyleSuffix(Name) : nullptr) {
        const QString Shorter = Name.left(Name.size() - Style->Suffix.size());
        if (FontExistsHook(Shorter)) {
            Name = Shorter;
            Shortened = true;
        }
    }
    // Every word starts with a space.
    if (Name.contains(u' '))
        for (QStringView Word : WeightWidthWords)
            if (Name.endsWith(Word)) {
                Name.chop(Word.size());
                Shortened = true;
            }
    return Shortened && AllFontsContain(*this, Name);
}

void THtCanvasClassInfo::DecodeFontFamily(QString& Family) const
{
    if (SameAsciiText(Family, u"monospace")) {
        Family = HasFont(PreferredMonospaceFace.toString()) ? PreferredMonospaceFace.toString()
                                                            : QStringLiteral("Courier New");
        return;
    }
    for (const TGenericFamily& Generic : GenericFamilies) {
        if (!SameAsciiText(Family, Generic.Generic))
            continue;
        Family = Generic.Family.toString();
        if (Generic.HookCode != 0 && FontSubstitutionHook && !HasFont(Family)) {
            QString Proposed;
            FontSubstitutionHook(QString(), Generic.HookCode, 2, Proposed, -1, nullptr);
            if (!Proposed.isEmpty())
                Family = Proposed;
        }
        return;
    }
}
