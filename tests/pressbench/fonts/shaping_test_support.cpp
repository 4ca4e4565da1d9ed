/*
 * Supplies the shaping tests with loaded fonts and shaped text. BuildFont has a Python script make
 * a font from feature text and passes the file to LoadFontFile, which hands its bytes to
 * LoadFontBytes; there a font error becomes a test failure and a null result. Shape lays out text
 * with such a font, and GlyphIds reduces the layout to comparable ids.
 */
#include "shaping_test_support.h"
#include "common/source_folder.h"

#include "font_test_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/fonts/font_service.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace shapingtest {

void StartFontUnit()
{
    // The guards let several suites call this in one process.
    if (!HtUtilitiesStarted())
        InitHtUtilities();
    if (!FontsUnitStarted())
        InitFontsUnit();
}

std::unique_ptr<TOTFFont> LoadFontBytes(const QByteArray& Bytes)
{
    auto Font = std::make_unique<TOTFFont>();
    try {
        Font->LoadFromBytes(Bytes);
    } catch (const EHtFontException& E) {
        ADD_FAILURE() << "font did not load: " << E.what();
        return nullptr;
    }
    return Font;
}

std::unique_ptr<TOTFFont> LoadFontFile(const QString& Path)
{
    const QByteArray Bytes = fonttest::ReadFile(Path);
    return Bytes.isEmpty() ? nullptr : LoadFontBytes(Bytes);
}

std::unique_ptr<TOTFFont> BuildFont(const QString& Fea, const QStringList& Extra)
{
    QTemporaryDir Dir;
    const QString FeaPath = Dir.filePath(QStringLiteral("features.fea"));
    const QString FontPath = Dir.filePath(QStringLiteral("font.ttf"));
    fonttest::WriteFile(FeaPath, Fea.toUtf8());
    const QString Script = SourceFolderOf(__FILE__) + QStringLiteral("/shaping_fixtures.py");
    const fonttest::TToolResult Result =
        fonttest::RunTool(QStringLiteral("/usr/bin/python3"), QStringList{Script, FontPath, FeaPath} + Extra);
    if (!Result.Started || Result.ExitCode != 0) {
        ADD_FAILURE() << "shaping_fixtures.py failed: " << Result.Output.toStdString();
        return nullptr;
    }
    // The font is read into memory before Dir is destroyed and takes the file with it.
    return LoadFontFile(FontPath);
}

THtLayout Shape(TOTFFont& Font, const QString& Text, const TShapeOptions& Options)
{
    THtLayout Layout;
    Font.LayoutText(Text, Layout, Options.Size);
    // ApplyFeatures receives only the layout, so these options must be stored in it before that
    // call.
    Layout.StylisticSets = Options.StylisticSets;
    Layout.FallbackKey = Options.FallbackKey;
    Font.ApplyFeatures(Layout);
    return Layout;
}

std::vector<quint16> GlyphIds(const THtLayout& Layout)
{
    std::vector<quint16> Ids;
    for (const THtLayoutGlyph& Glyph : Layout.Glyphs)
        Ids.push_back(Glyph.GlyphId);
    return Ids;
}

}  // namespace shapingtest
