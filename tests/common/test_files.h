#pragma once
// Small files the tests write for themselves and read back.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Writes Data to FileName (replacing it), making its folder first; a
// failure fails the test.
inline void WriteTestFile(const QString& FileName, const QByteArray& Data)
{
    QDir().mkpath(QFileInfo(FileName).absolutePath());
    QFile File(FileName);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly)) << FileName.toStdString();
    File.write(Data);
}

// The bytes of FileName; Missing when it cannot be read (by default a text
// that no empty file passes for).
inline QByteArray ReadTestFile(const QString& FileName, const QByteArray& Missing = "<missing>")
{
    QFile File(FileName);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : Missing;
}
