#include "platform/text/font_match.h"

#include <QFile>
#include <QSet>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

struct TPatternFree
{
    void operator()(FcPattern* P) const { FcPatternDestroy(P); }
};
using TPattern = std::unique_ptr<FcPattern, TPatternFree>;

struct TFontSetFree
{
    void operator()(FcFontSet* S) const { FcFontSetDestroy(S); }
};

struct TObjectSetFree
{
    void operator()(FcObjectSet* S) const { FcObjectSetDestroy(S); }
};

const FcChar8* Utf8(const QByteArray& Bytes)
{
    return reinterpret_cast<const FcChar8*>(Bytes.constData());
}

QString StringOf(const FcPattern* P, const char* Object)
{
    FcChar8* Value = nullptr;
    if (FcPatternGetString(P, Object, 0, &Value) != FcResultMatch || !Value)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(Value));
}

}  // namespace

bool MatchFontFile(const QString& Family, int Weight, bool Italic, TFontFileMatch& Match)
{
    if (!FcInit())
        return false;
    TPattern Pattern(FcPatternCreate());
    const QByteArray FamilyUtf8 = Family.toUtf8();
    FcPatternAddString(Pattern.get(), FC_FAMILY, Utf8(FamilyUtf8));
    if (Weight > 0)
        FcPatternAddInteger(Pattern.get(), FC_WEIGHT, FcWeightFromOpenType(Weight));
    FcPatternAddInteger(Pattern.get(), FC_SLANT, Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, Pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(Pattern.get());
    FcResult Result = FcResultNoMatch;
    const TPattern Font(FcFontMatch(nullptr, Pattern.get(), &Result));
    if (!Font)
        return false;
    Match.FileName = StringOf(Font.get(), FC_FILE);
    int Index = 0;
    Match.FaceIndex = FcPatternGetInteger(Font.get(), FC_INDEX, 0, &Index) == FcResultMatch ? Index : 0;
    return !Match.FileName.isEmpty();
}

QStringList ScalableFontFamilies()
{
    QStringList Families;
    if (!FcInit())
        return Families;
    const TPattern Pattern(FcPatternCreate());
    FcPatternAddBool(Pattern.get(), FC_SCALABLE, FcTrue);
    const std::unique_ptr<FcObjectSet, TObjectSetFree> Objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    const std::unique_ptr<FcFontSet, TFontSetFree> Fonts(FcFontList(nullptr, Pattern.get(), Objects.get()));
    if (!Fonts)
        return Families;
    QSet<QString> Seen;
    for (int i = 0; i < Fonts->nfont; ++i) {
        const QString Name = StringOf(Fonts->fonts[i], FC_FAMILY);
        if (!Name.isEmpty() && !Name.startsWith(u'@') && !Seen.contains(Name)) {
            Seen.insert(Name);
            Families.append(Name);
        }
    }
    return Families;
}

QByteArray ReadFontFile(const QString& FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly) || File.size() > MaxFontFileSize)
        return QByteArray();
    return File.read(MaxFontFileSize);
}
