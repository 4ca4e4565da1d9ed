/*
 * Ties a canvas to a bitmap owned by the same struct: the constructor sizes the bitmap, Begin
 * opens a scene over it, and End must follow before pixels are read or saved.
 */
#include "gp_test_support.h"

#include <QCoreApplication>
#include <QDir>

TGPBitmapScene::TGPBitmapScene(qint32 AWidth, qint32 AHeight)
{
    Bitmap.Create(AWidth, AHeight, true);
}

void TGPBitmapScene::Begin(float Scale)
{
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, Bitmap.Width(), Bitmap.Height()}, Bitmap.GetCanvas());
    Scene.Bitmap = static_cast<THtBitmap*>(&Bitmap);
    Scene.Scale = Scale;
    Canvas.BeginScene(Scene);
}

void TGPBitmapScene::SaveForReview(const QString& Name) const
{
    Bitmap.Image().save(QDir(QCoreApplication::applicationDirPath()).filePath(Name + QStringLiteral(".png")));
}
