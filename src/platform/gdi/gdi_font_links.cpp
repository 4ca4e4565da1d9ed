/*
 * Builds a font-link list from fontconfig's sorted fallback fonts and computes the size such a
 * list takes as a multi-string.
 */
#include "platform/gdi/gdi_font_links.h"

#include <fontconfig/fontconfig.h>

#include <QSet>

#include <memory>

namespace {

// Fallback faces past this many add nothing a text would use.
constexpr int MaxLinks = 32;

QString StringOf(const FcPattern* P, const char* Object)
{
    FcChar8* Value = nullptr;
    if (FcPatternGetString(P, Object, 0, &Value) != FcResultMatch || !Value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(Value));
}

}  // namespace

QStringList FontLinkValue(const QString& Face)
{
    QStringList Value;
    if (Face.isEmpty() || !FcInit())
        return Value;
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> Pattern(FcPatternCreate(), &FcPatternDestroy);
    // fontconfig copies the string, so the temporary UTF-8 bytes need to last only for this call.
    FcPatternAddString(Pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(Face.toUtf8().constData()));
    FcConfigSubstitute(nullptr, Pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(Pattern.get());
    FcResult Result = FcResultNoMatch;
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> Sorted(
        FcFontSort(nullptr, Pattern.get(), FcFalse, nullptr, &Result), &FcFontSetDestroy);
    if (!Sorted)
        return Value;
    // Families are compared case-folded, and starting with the face's own name keeps it out of its
    // own list.
    QSet<QString> Seen{Face.toCaseFolded()};
    for (int i = 0; i < Sorted->nfont && Value.size() < MaxLinks; ++i) {
        const QString File = StringOf(Sorted->fonts[i], FC_FILE);
        const QString Family = StringOf(Sorted->fonts[i], FC_FAMILY);
        if (File.isEmpty() || Family.isEmpty() || Seen.contains(Family.toCaseFolded()))
            continue;
        Seen.insert(Family.toCaseFolded());
        // A file /fonts/Sample.ttf of family Sample becomes "Sample.ttf,Sample".
        Value.append(File.section(u'/', -1) + u',' + Family);
    }
    return Value;
}

qint64 MultiStringBytes(const QStringList& Strings)
{
    // Starts with the list's closing unit: "ab" and "c" take 2 + 6 + 4 = 12 bytes, an empty list
    // 2.
    qint64 Bytes = 2;
    for (const QString& S : Strings)
        Bytes += 2 * (qint64(S.size()) + 1);
    return Bytes;
}
