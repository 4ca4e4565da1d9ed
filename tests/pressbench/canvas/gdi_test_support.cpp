/*
 * Gives the GDI tests a white bitmap to draw on, counts of the pixels that are no longer white,
 * and fonts to draw with. Begin binds the canvas to the bitmap, and drawing must stay between it
 * and End. Font files come from a Python script run as a separate process.
 */
#include "gdi_test_support.h"
#include "common/source_folder.h"

#include <QFileInfo>
#include <QProcess>

TGdiBitmapScene::TGdiBitmapScene(qint32 AWidth, qint32 AHeight)
{
    Bitmap.Create(AWidth, AHeight, true);
    Bitmap.Image().fill(Qt::white);
}

void TGdiBitmapScene::Begin(float Scale)
{
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, Bitmap.Width(), Bitmap.Height()}, Bitmap.GetCanvas());
    Scene.Bitmap = static_cast<THtBitmap*>(&Bitmap);
    Scene.Scale = Scale;
    Canvas.BeginScene(Scene);
}

int TGdiBitmapScene::InkInRow(int Y, int A, int B) const
{
    int Count = 0;
    for (int x = A; x <= B; ++x)
        Count += Pixel(x, Y) != QColor(Qt::white);
    return Count;
}

int TGdiBitmapScene::InkInColumn(int X, int A, int B) const
{
    int Count = 0;
    for (int y = A; y <= B; ++y)
        Count += Pixel(X, y) != QColor(Qt::white);
    return Count;
}

std::unique_ptr<THtFontGDI> MakeGdiFont(THtFontCollection* Owner, const QString& Family, float Height,
                                        THtFontStyles Style)
{
    auto Font = std::make_unique<THtFontGDI>();
    Font->Create(Owner, Family, Height, Style);
    return Font;
}

void MakeGdiFixtureFont(const QString& Path, const QStringList& Args)
{
    // The script is found beside this source file, so the working directory does not matter.
    const QString Script = SourceFolderOf(__FILE__) + QStringLiteral("/gdi_font_fixtures.py");
    QProcess Python;
    Python.start(QStringLiteral("/usr/bin/python3"), QStringList{Script, Path} + Args);
    // A failure is recorded without stopping the test, which goes on with whatever is at Path.
    EXPECT_TRUE(Python.waitForFinished(60000));
    EXPECT_EQ(Python.exitCode(), 0) << Python.readAllStandardError().toStdString();
}
