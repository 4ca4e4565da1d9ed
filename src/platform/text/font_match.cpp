#include "platform/text/font_match.h"

#include "platform/text/fc_handles.h"

#include <QFile>
#include <QSet>

TFcPattern FcStylePattern(const QString& Family, int Weight, bool Italic)
{
    TFcPattern Pattern(FcPatternCreate());
    const QByteArray FamilyUtf8 = Family.toUtf8();
    FcPatternAddString(Pattern.get(), FC_FAMILY, FcUtf8(FamilyUtf8));
    if (Weight > 0)
        FcPatternAddInteger(Pattern.get(), FC_WEIGHT, FcWeightFromOpenType(Weight));
    FcPatternAddInteger(Pattern.get(), FC_SLANT, Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, Pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(Pattern.get());
    return Pattern;
}

bool MatchFontFile(const QString& Family, int Weight, bool Italic, TFontFileMatch& Match)
{
    if (!FcInit())
        return false;
    TFcPattern Pattern = FcStylePattern(Family, Weight, Italic);
    FcResult Result = FcResultNoMatch;
    const TFcPattern Font(FcFontMatch(nullptr, Pattern.get(), &Result));
    if (!Font)
        return false;
    Match.FileName = FcStringOf(Font.get(), FC_FILE);
    int Index = 0;
    Match.FaceIndex = FcPatternGetInteger(Font.get(), FC_INDEX, 0, &Index) == FcResultMatch ? Index : 0;
    return !Match.FileName.isEmpty();
}

QStringList ScalableFontFamilies()
{
    QStringList Families;
    if (!FcInit())
        return Families;
    const TFcPattern Pattern(FcPatternCreate());
    FcPatternAddBool(Pattern.get(), FC_SCALABLE, FcTrue);
    const TFcObjectSet Objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    const TFcFontSet Fonts(FcFontList(nullptr, Pattern.get(), Objects.get()));
    if (!Fonts)
        return Families;
    QSet<QString> Seen;
    for (int i = 0; i < Fonts->nfont; ++i) {
        const QString Name = FcStringOf(Fonts->fonts[i], FC_FAMILY);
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
    // read(MaxFontFileSize) would reserve the whole limit for every face.
    return File.read(File.size());
}
