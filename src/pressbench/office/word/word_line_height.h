#pragma once
// Word sets a line at the font's Windows ascent plus descent plus the
// external leading the horizontal header asks for, each rounded on its own.
// After the main story the extra-leading model gives every element whose
// own text is in a font with external leading that line height explicitly.
// The metrics and the formula are shared with the other document readers.

#include <QString>

#include <map>
#include <memory>
#include <vector>

class THtmlNode;

struct TWordLeadFontMetrics
{
    bool Valid = false;
    quint32 WinAscent = 0;
    quint32 WinDescent = 0;
    int ExtraLeading = 0;
    int UnitsPerEm = 0;
    int TypoAscender = 0;
    int TypoDescender = 0;  // negated
    int TypoLineGap = 0;
};

// Font metrics by lower-cased family, invalid results included.
using TWordLeadFontCache = std::map<QString, std::unique_ptr<TWordLeadFontMetrics>>;

// The installed font's metrics through the cache (read on first request).
const TWordLeadFontMetrics& GetLeadFontMetrics(TWordLeadFontCache& Cache, const QString& Family);
// The metrics of font file bytes whose family should be Family.
TWordLeadFontMetrics ReadLeadFontMetrics(const QByteArray& FontData, const QString& Family, int FaceIndex = -1);
double WordLineHeightPt(const TWordLeadFontMetrics& Metrics, double SizePt);

struct TWordLeadState
{
    QString Family;  // "?" for a mixed family
    double SizePt = 0;
};

struct TWordLeadClass
{
    QString Family;
    double SizePt = 0;
    bool BadSize = false;
    QString LineHeight;
};

class TWordExtLeading
{
public:
    TWordExtLeading(TWordLeadFontCache& ACache, const TWordLeadState& ADefault, const QString& ClassCss);
    double ExtraHeight(const TWordLeadState& State);
    void Apply(THtmlNode* Element);

private:
    void Walk(THtmlNode* Element, const TWordLeadState& State, bool LineHeightGiven);

    TWordLeadFontCache& FCache;
    TWordLeadState FDefault;
    std::vector<TWordLeadClass> FClasses;
    std::map<QString, int> FIndex;
};

// CSS-text helpers.
QString CssDeclValue(const QString& Css, const QString& Property);
QString FirstFontFamily(const QString& Value);
bool ParseCssPtLength(const QString& Value, double& Points);
bool IsBlankText(QStringView Text);
bool WordInList(const QString& Word, const QString& List);
void AppendStyleDecl(THtmlNode* Element, const QString& Declaration);
