#pragma once
// Helpers several DOCX tree suites share: the reader's fixture files and the
// first paragraph of a loaded document.

#include "pressbench/office/docx/docx_test_package.h"

#include <QFile>

#include <gtest/gtest.h>

inline QByteArray Fixture(const char* Name)
{
    QFile F(QStringLiteral(DOCX_FIXTURES_DIR "/") + QString::fromLatin1(Name));
    EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << Name;
    return F.readAll();
}

inline TDOCXPNode* FirstParagraph(TDOCXDocument& Doc)
{
    return dynamic_cast<TDOCXPNode*>(Doc.MainPart->NodebyName(u"w:body/w:p"));
}
