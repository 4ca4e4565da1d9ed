#pragma once
// Small helpers several layout suites share: a child element appended to a
// parent, a file written for a test, the box of an element by id and the
// opaque red of the pixel tests.

#include "style_test_document.h"

#include "pressbench/layout/element.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

// A new element Tag as the last child of Parent, which owns it.
inline TElement* AddNew(TElement& Parent, const QString& Tag)
{
    auto E = std::make_unique<TElement>(Tag);
    Parent.AppendChild(E.get());
    return E.release();
}

// Writes Bytes to the file Name, making its folder first.
inline void WriteFile(const QString& Name, const QByteArray& Bytes)
{
    QDir().mkpath(QFileInfo(Name).absolutePath());
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes);
}

// The bounding client rectangle of the element #Id.
inline TRectF Box(const THtDocument& Doc, const QString& Id)
{
    return ById(Doc, Id).GetBoundingClientRect();
}

inline constexpr quint32 Red = 0xFFFF0000u;
