/*
 * Tests the dialog service mostly through a scripted recorder that stands in for real dialogs, and
 * the Qt service where no screen is available. A scoped recorder becomes the current service while
 * it lives; a test queues answers on it, calls DialogService() or clicks a widget, then checks the
 * results and the recorded calls. The data passed to a dialog goes both ways: it carries the
 * presets in, and an accepted answer overwrites them while a cancelled one leaves them alone.
 */
#include "platform/ui/dialog_recorder.h"
#include "platform/ui/font_color_dialog.h"
#include "platform/widgets/color_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QToolButton>

namespace {

TEST(PlatformUi, RecorderAnswersScriptedDialogsInOrderPerKind)
{
    TScopedDialogRecorder Dialogs;
    // The Save answer is queued first although the Open dialogs are shown first. This works
    // because each kind of dialog takes the next answer of its own kind.
    Dialogs->AnswerFile(TDialogKind::Save, "/tmp/out/Convert.bat", 2);
    Dialogs->AnswerFiles({"/a/1.pdf", "/a/2.pdf"});
    Dialogs->AnswerCancel(TDialogKind::Open);
    Dialogs->AnswerFolder("/srv/out");
    EXPECT_EQ(Dialogs->Pending(), 4);

    TFileDialogData Open;
    Open.Title = "Open PDF Document...";
    Open.Filter = "Adobe PDF files (*.pdf)|*.pdf";
    Open.FileName = "/a/old.pdf";
    Open.AllowMultiSelect = true;
    ASSERT_TRUE(DialogService().OpenFile(Open));
    EXPECT_EQ(Open.FileNames, QStringList({"/a/1.pdf", "/a/2.pdf"}));
    // With several files chosen, FileName holds the first of them.
    EXPECT_EQ(Open.FileName, "/a/1.pdf");
    EXPECT_EQ(Open.FilterIndex, 1) << "no filter answered keeps the preset";

    TFileDialogData Again;
    Again.FileName = "/a/keep.pdf";
    // Takes the second Open answer, the cancel, so the preset name must survive.
    EXPECT_FALSE(DialogService().OpenFile(Again));
    EXPECT_EQ(Again.FileName, "/a/keep.pdf");

    TFileDialogData Save;
    Save.Title = "Save bat file as";
    Save.Filter = "bat files (*.bat)|*.bat|Any files (*.*)|*.*";
    Save.FileName = "Convert.bat";
    Save.DefaultExt = "bat";
    Save.OverwritePrompt = false;
    ASSERT_TRUE(DialogService().SaveFile(Save));
    EXPECT_EQ(Save.FileName, "/tmp/out/Convert.bat");
    EXPECT_EQ(Save.FilterIndex, 2);

    QString Folder = "/home";
    ASSERT_TRUE(DialogService().SelectFolder("Choose", Folder));
    EXPECT_EQ(Folder, "/srv/out");
    EXPECT_EQ(Dialogs->Pending(), 0);

    // Nothing queued: cancelled, and the preset is untouched.
    EXPECT_FALSE(DialogService().SelectFolder("Choose", Folder));
    EXPECT_EQ(Folder, "/srv/out");

    const QList<TDialogCall>& Calls = Dialogs->Calls();
    // Five calls for four answers: the folder dialog that had nothing queued is recorded too.
    ASSERT_EQ(Calls.size(), 5);
    EXPECT_EQ(Calls[0].Kind, TDialogKind::Open);
    EXPECT_EQ(Calls[0].Title, "Open PDF Document...");
    // Calls keep the data as it was when the dialog opened, so this is the preset and not the
    // chosen /a/1.pdf.
    EXPECT_EQ(Calls[0].FileName, "/a/old.pdf");
    EXPECT_EQ(Calls[2].Kind, TDialogKind::Save);
    EXPECT_EQ(Calls[2].Filter, "bat files (*.bat)|*.bat|Any files (*.*)|*.*");
    EXPECT_EQ(Calls[2].DefaultExt, "bat");
    EXPECT_TRUE(Calls[0].OverwritePrompt);
    EXPECT_FALSE(Calls[2].OverwritePrompt);
    // The preset of the last folder call is the answer of the one before, as Folder was passed on
    // unchanged.
    EXPECT_EQ(Calls[4].FileName, "/srv/out");
}

TEST(PlatformUi, RecorderAnswersFontAndColourDialogs)
{
    TScopedDialogRecorder Dialogs;
    QFont Chosen("Liberation Serif", 14);
    Chosen.setBold(true);
    Dialogs->AnswerFont({Chosen, RGBToColor(0, 0x80, 0)});
    Dialogs->AnswerColor(RGBToColor(1, 2, 3));
    Dialogs->AnswerCancel(TDialogKind::Color);

    TFontDialogData Font{QFont("Arial", 10), 0};
    ASSERT_TRUE(DialogService().ChooseFont(Font));
    EXPECT_EQ(Font.Font, Chosen);
    EXPECT_EQ(Font.Color, RGBToColor(0, 0x80, 0));

    TColor Color = RGBToColor(9, 9, 9);
    ASSERT_TRUE(DialogService().ChooseColor(Color));
    EXPECT_EQ(Color, RGBToColor(1, 2, 3));

    // The second colour answer is the cancel, so the colour chosen above stays.
    EXPECT_FALSE(DialogService().ChooseColor(Color));
    EXPECT_EQ(Color, RGBToColor(1, 2, 3)) << "a cancelled dialog keeps the colour";

    ASSERT_EQ(Dialogs->Calls().size(), 3);
    EXPECT_EQ(Dialogs->Calls()[0].Font.Font.family(), "Arial");
    // The recorded colour is the one the dialog was opened with, before the answer replaced it.
    EXPECT_EQ(Dialogs->Calls()[1].Color, RGBToColor(9, 9, 9));
}

TEST(PlatformUi, ScopedRecorderRestoresTheServiceBefore)
{
    IDialogService* Before = &DialogService();
    {
        TScopedDialogRecorder Outer;
        // Compares addresses, as it matters which object is the service and not how it behaves.
        EXPECT_EQ(&DialogService(), &*Outer);
        {
            TScopedDialogRecorder Inner;
            EXPECT_EQ(&DialogService(), &*Inner);
        }
        // The inner recorder must bring back the outer one, not the service that was there at the
        // very start.
        EXPECT_EQ(&DialogService(), &*Outer);
    }
    EXPECT_EQ(&DialogService(), Before);
}

TEST(PlatformUi, QtDialogsWithoutAScreenAnswerCancelledAtOnce)
{
    const std::unique_ptr<IDialogService> Service = CreateQtDialogService();
    QElapsedTimer Timer;
    Timer.start();
    TFileDialogData File;
    File.FileName = "/a/b.txt";
    EXPECT_FALSE(Service->OpenFile(File));
    EXPECT_FALSE(Service->SaveFile(File));
    EXPECT_EQ(File.FileName, "/a/b.txt");
    QString Folder = "/a";
    EXPECT_FALSE(Service->SelectFolder("Folder", Folder));
    TFontDialogData Font;
    EXPECT_FALSE(Service->ChooseFont(Font));
    TColor Color = 5;
    EXPECT_FALSE(Service->ChooseColor(Color));
    EXPECT_EQ(Color, 5);
    // A dialog that waited for a user would block in its call; the limit of five seconds for all
    // five calls also catches one that gives up only after a delay.
    EXPECT_LT(Timer.elapsed(), 5000);
}

TEST(PlatformUi, ColourEditsPickThroughTheDialogService)
{
    TScopedDialogRecorder Dialogs;
    Dialogs->AnswerColor(RGBToColor(0x87, 0xC1, 0xE9));
    Dialogs->AnswerCancel(TDialogKind::Color);
    TColorEdit Edit;
    Edit.SetSelectedColor(RGBToColor(0xFF, 0xD7, 0));

    // click() runs the directly connected handlers before it returns, so the new colour can be
    // checked on the next line.
    Edit.Button()->click();
    EXPECT_EQ(Edit.SelectedColor(), RGBToColor(0x87, 0xC1, 0xE9));
    Edit.Button()->click();
    EXPECT_EQ(Edit.SelectedColor(), RGBToColor(0x87, 0xC1, 0xE9));

    ASSERT_EQ(Dialogs->Calls().size(), 2);
    // The edit hands its current colour to the dialog as the preset.
    EXPECT_EQ(Dialogs->Calls()[0].Color, RGBToColor(0xFF, 0xD7, 0));
}

TEST(PlatformUi, FontDialogCarriesFontAndColour)
{
    QFont Font = QApplication::font();
    Font.setPointSize(14);
    Font.setItalic(true);
    TFontColorDialog Dialog({Font, RGBToColor(0x80, 0, 0)});
    EXPECT_EQ(Dialog.Data().Font.pointSize(), 14);
    EXPECT_TRUE(Dialog.Data().Font.italic());
    EXPECT_EQ(Dialog.Data().Color, RGBToColor(0x80, 0, 0));

    Dialog.ColorChooser()->SetSelectedColor(RGBToColor(0, 0, 0xFF));
    // Data() is read from the controls each time it is called, so the change shows without the
    // dialog being shown or accepted.
    EXPECT_EQ(Dialog.Data().Color, RGBToColor(0, 0, 0xFF));
}

}  // namespace
