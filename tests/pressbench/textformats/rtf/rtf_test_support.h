/*
 * Gives the RTF tests one-call helpers that load a byte string into a new document and return its
 * HTML, plain text or style sheet. The helpers go through Load(), so they share its setup.
 */
#pragma once
// Converts RTF written by the tests.

#include "pressbench/dom/ht_startup.h"
#include "pressbench/textformats/rtf/rtf_document.h"

#include <gtest/gtest.h>

#include <memory>

namespace rtftest {

struct TOptions
{
    bool Embed = true;
    bool TextOnly = false;
};

inline std::unique_ptr<TRTFDocument> Load(const QByteArray& Rtf, TOptions Options = {})
{
    InitHtUtilities();
    auto Doc = std::make_unique<TRTFDocument>();
    // The options are set before LoadfromBytes, so they are in force while the bytes are read.
    Doc->EmbedImages = Options.Embed;
    Doc->ImagePath = QStringLiteral("pic:");
    if (Options.TextOnly)
        Doc->SetTextOnly(true);
    Doc->LoadfromBytes(Rtf);
    return Doc;
}

inline QString Html(const QByteArray& Rtf, TOptions Options = {})
{
    QString Result;
    // The temporary document lives to the end of the statement, long enough to fill Result.
    Load(Rtf, Options)->GetHTML(Result);
    return Result;
}

inline QString Text(const QByteArray& Rtf)
{
    QString Result;
    Load(Rtf, {true, true})->GetText(Result, {});
    return Result;
}

inline QString Styles(const QByteArray& Rtf)
{
    QString Result;
    Load(Rtf)->GetStyles(Result);
    return Result;
}

}  // namespace rtftest
