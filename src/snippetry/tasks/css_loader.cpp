/*
 * Chooses the style sheet for the mail pages, reads it and fills in the paper size.
 * TCSSLoader::Load picks the source by priority, lets ReadCSSSource resolve it to text, and passes
 * that through FillCSSPlaceholders before caching the result. Problems in finding or opening a
 * source end in the default sheet of the options, so callers get a sheet without handling these
 * cases.
 */
#include "snippetry/tasks/css_loader.h"

#include "platform/charset/char_decoder.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/template.h"
#include "snippetry/options/formats/pdf/html_convert_properties.h"
#include "snippetry/options/formats/pdf/mail_properties.h"
#include "snippetry/options/paper_properties.h"
#include "snippetry/options/project_globals.h"
#include "snippetry/options/tiff_jpeg_properties.h"

#include <QFile>

#include <cmath>

namespace {

constexpr unsigned AnsiCodePage = 1252;

bool StartsWithText(const QString& S, QStringView Prefix)
{
    return S.startsWith(Prefix, Qt::CaseInsensitive);
}

QString PerUserDefaultSheet()
{
    return IncludeTrailingPathSeparator(GetAppDataFolder()) + QStringLiteral("Brevanta/") + ProgramName
           + QStringLiteral("/default.css");
}

QString PaperPixels(double Pixels)
{
    // Rounds first and then takes one off: 793.7 becomes 794 and gives "793".
    return QString::number(std::lround(Pixels) - 1);
}

}  // namespace

QString ReadCSSSource(const QString& Source, const TMailProperties& Properties)
{
    static constexpr QStringView Internal = u"internal:";
    static constexpr QStringView Resource = u"res:";
    // The text after the prefix is the sheet itself and is returned without decoding.
    if (StartsWithText(Source, Internal))
        return Source.mid(Internal.size());
    const QString FileName =
        StartsWithText(Source, Resource) ? TMailProperties::StyleSheetResource(Source.mid(Resource.size())) : Source;
    // A resource name has become a file name by now, so a missing resource falls back in the same
    // way as a missing file.
    if (!QFile::exists(FileName))
        return Properties.GetDefaultCSS();
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return Properties.GetDefaultCSS();
    return DecodeCodePage(File.readAll(), AnsiCodePage);
}

QString FillCSSPlaceholders(const QString& Sheet, const TMailProperties& Properties)
{
    TTemplate Template(Sheet);
    const TPaperProperties& Paper = *Properties.HTMLProperties()->Paper();
    // The macros are changed in place, and Template.Value() then puts the text together from them.
    // That is why the last branch must hand unknown ones their own source text.
    for (TMacro& Macro : Template) {
        if (Macro.IsName(QStringLiteral("pagewidth")))
            Macro.Value = PaperPixels(Paper.Width(TPaperProperties::puPixels));
        else if (Macro.IsName(QStringLiteral("pageheight")))
            Macro.Value = PaperPixels(Paper.Height(TPaperProperties::puPixels));
        else
            Macro.Value = Macro.Source();  // attribute selectors and other bracketed text stay
    }
    return Template.Value();
}

QString TCSSLoader::Load(TMailProperties& Properties)
{
    // Both the object and its stamp must match. The QPointer turns null when the options object is
    // destroyed, so a new object at the same address does not get the old sheet.
    if (FProperties == &Properties && FLastGUID == Properties.InstanceID())
        return FSheet;
    FProperties = &Properties;
    FLastGUID = Properties.InstanceID();
    QString Sheet;
    // The order is the priority: black and white TIFF output overrides even an external sheet
    // chosen in the options, and the per-user file counts only when neither applies.
    if (Properties.ConvertType() == mctTIFF && Properties.TIFF()->IsBW())
        Sheet = ReadCSSSource(QStringLiteral("res:MAILCSSBW"), Properties);
    else if (Properties.UseExternalCSS())
        Sheet = ReadCSSSource(Properties.ExternalCSSFile(), Properties);
    else if (const QString Default = PerUserDefaultSheet(); QFile::exists(Default))
        Sheet = ReadCSSSource(Default, Properties);
    else
        Sheet = Properties.GetDefaultCSS();
    FSheet = FillCSSPlaceholders(Sheet, Properties);
    return FSheet;
}

TCSSLoader& CSSLoader()
{
    // The one cache is shared by its callers and holds a single sheet, so alternating between two
    // options objects reads the sheet anew at each change.
    static TCSSLoader Loader;
    return Loader;
}

QString GetCSSStyleName(const QString& Text)
{
    const qsizetype Open = Text.indexOf(QStringLiteral("/*"));
    const qsizetype Close = Text.indexOf(QStringLiteral("*/"));
    QString Name;
    if (Open >= 0 && Close >= Open + 2)
        Name = Text.mid(Open + 2, Close - Open - 2).trimmed();
    return Name.isEmpty() ? QStringLiteral("Default") : Name;
}
