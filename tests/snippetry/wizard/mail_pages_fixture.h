#pragma once
// Mail pages opened on their own over EML options, loaded as the wizard
// loads them (inside the page's update bracket).

#include "snippetry/options/formats/pdf/eml_properties.h"
#include "snippetry/wizard/common_wizard_frame.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

template <class T>
std::unique_ptr<T> OpenMailPage(TCustomProperties& Options)
{
    auto Page = std::make_unique<T>();
    Page->AfterConstruction();
    Page->SetProperties(&Options);
    Page->resize(560, 460);
    Page->Prepare();
    const TFrameUpdate Loading(*Page);
    Page->Load();
    return Page;
}

class TMailPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SavedDefault = DefaultFolder;
        DefaultFolder = Dir.path();
    }
    void TearDown() override { DefaultFolder = SavedDefault; }

    QTemporaryDir Dir;
    QString SavedDefault;
    TEMLProperties Options;
};
