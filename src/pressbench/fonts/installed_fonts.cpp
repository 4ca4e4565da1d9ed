/*
 * Turns a family name and style into a weight and italic request, lets the platform matcher choose
 * a file and returns that file's mapped data.
 */
#include "pressbench/fonts/installed_fonts.h"

#include "platform/text/font_match.h"

#include <utility>

int THtFontManager::WeightOf(THtFontStyles Style)
{
    constexpr std::pair<THtFontStyle, int> Weights[] = {
        {hfsBold, 700}, {hfsBlack, 900}, {hfsLight, 300}, {hfsUltraLight, 200}, {hfsSemibold, 600}};
    // Array order settles mixed styles: bold with light gives 700.
    for (const auto& [Member, Weight] : Weights)
        if (Style.Contains(Member))
            return Weight;
    return 0;
}

QByteArray THtFontManager::GetFont(const QString& FamilyName, THtFontStyles Style, int& FaceIndex)
{
    // Stays 0 unless data is returned, so a failed call leaves no stale face number.
    FaceIndex = 0;
    TFontFileMatch Match;
    if (!MatchFontFile(FamilyName, WeightOf(Style), Style.Contains(hfsItalic), Match))
        return QByteArray();
    QByteArray Data = MapInstalledFontFile(Match.FileName);
    if (!Data.isEmpty())
        FaceIndex = Match.FaceIndex;
    return Data;
}

QByteArray THtFontManager::GetFont(const QString& FamilyName, THtFontStyles Style)
{
    int FaceIndex = 0;
    return GetFont(FamilyName, Style, FaceIndex);
}

void THtFontManager::GetFonts(QStringList& List)
{
    List.append(ScalableFontFamilies());
}
