// The input dialog opened from a test host and used with posted mouse and key messages: what
// each way of ending it returns, the text it hands back, the refusals with their tips, the tip's
// time, a translation that holds printf conversions, the routing of named and numbered buttons,
// a layout without the dialog's controls, and screenshots at two scales.
#include "DialogFixture.h"

#include "DialogShot.h"
#include "DpiScale.h"
#include "ModalDriver.h"
#include "SDlgInput.h"
#include "SRichEdit.h"
#include "tips/TipWnd.h"

#include <cstdio>

using namespace SOUI;

namespace {

class DlgInputTest : public DialogFixture
{
protected:
    // Returns null when the layout has no richedit named txt_input, so the ready checks test
    // Edit(dlg) before anything else uses it.
    static SRichEdit* Edit(SDlgInput& dlg) { return dlg.FindChildByName2<SRichEdit>(L"txt_input"); }
    static SWindow* Named(SDlgInput& dlg, const wchar_t* name) { return dlg.FindChildByName(name); }
    static void Click(SDlgInput& dlg, const wchar_t* name)
    {
        CModalDriver::PostClick(dlg.m_hWnd, CModalDriver::CenterOf(Named(dlg, name)));
    }
    // Selects the whole field with a double click, then types.
    static void Retype(SDlgInput& dlg, const wchar_t* text)
    {
        CModalDriver::PostDoubleClick(dlg.m_hWnd, CModalDriver::CenterOf(Edit(dlg)));
        // The typed characters replace the selection, and the field keeps at most its limit; at
        // limit 5, "abcdefgh" leaves "abcde".
        CModalDriver::PostChars(dlg.m_hWnd, text);
    }
    static SStringW TipText()
    {
        // g_pTipWnd is null while no tip exists, and then the text is empty.
        SWindow* txt = g_pTipWnd ? g_pTipWnd->FindChildByName(L"txt_tip") : nullptr;
        return txt ? txt->GetWindowText() : SStringW();
    }
    static bool TipShows(const wchar_t* text) { return g_pTipWnd && ::IsWindowVisible(g_pTipWnd->m_hWnd) && TipText() == text; }
    static bool FieldShows(SDlgInput& dlg, const wchar_t* text) { return Edit(dlg)->GetWindowText() == text; }

    // Where the tip's bottom-left corner must stand: 50 right of and 15 below the field's corner.
    static POINT TipAnchor(SDlgInput& dlg)
    {
        // A child's window rectangle is in the dialog's client coordinates, hence the
        // ClientToScreen call; a field at (10, 30) gives the client point (60, 45).
        const RECT rc = Edit(dlg)->GetWindowRect();
        POINT pt = {rc.left + 50, rc.top + 15};
        ::ClientToScreen(dlg.m_hWnd, &pt);
        return pt;
    }
    static bool TipOnAnchor(SDlgInput& dlg)
    {
        const POINT at = TipAnchor(dlg);
        // Called only after a step has seen the tip, so g_pTipWnd is not null here.
        const RECT tip = WndRect(g_pTipWnd->m_hWnd);
        return tip.left == at.x && tip.bottom == at.y;
    }

    // A refusal: OK pressed (any old tip removed first), then the tip with the text, beside the
    // field, the dialog open and the field focused.
    static void ExpectRefusal(CModalDriver& drive, SDlgInput& dlg, const std::string& what, const wchar_t* tip,
                              std::vector<std::string>& failures)
    {
        // Hiding the tip first makes the next step wait for the tip this click creates, not one
        // from an earlier refusal.
        drive
            .Do(what + ": OK",
                [&dlg] {
                    CTipWnd::HideTip();
                    Click(dlg, L"btnOK");
                })
            .Then(what + ": tip", [&dlg, tip] { return TipShows(tip); })
            .Then(what + ": still open", [&dlg, &failures, what] {
                if (!TipOnAnchor(dlg)) failures.push_back(what + ": tip off its anchor");
                if (!Edit(dlg)->IsFocused()) failures.push_back(what + ": field lost the focus");
                return true;
            });
    }
};

TEST_F(DlgInputTest, OkHandsBackTheTypedText)
{
    const std::wstring longText(300, L'x');
    // With allowEmpty FALSE the accepted text loses its outer blanks; with TRUE it comes back
    // exactly as typed, blanks included.
    const struct
    {
        const wchar_t* typed;
        BOOL allowEmpty;
        const wchar_t* accepted;
    } cases[] = {
        {L"  Name \u540D\u5B57 %s%n%d \U0001F600  ", FALSE, L"Name \u540D\u5B57 %s%n%d \U0001F600"},
        {L"  a b  ", TRUE, L"  a b  "},
        {longText.c_str(), FALSE, longText.c_str()},
    };
    for (const auto& c : cases) {
        // The initial text opens fully selected, so the posted characters replace "old name".
        SDlgInput dlg(L"old name", L"Rename", -1);
        dlg.SetAllowEmpty(c.allowEmpty);
        CModalDriver drive(dlg);
        // Waits for focus because characters posted before the field has it would not reach the
        // field.
        drive.Then("ready", [&] { return Edit(dlg) && Edit(dlg)->IsFocused() && FieldShows(dlg, L"old name"); })
            .Do("type over the selected text", [&] { CModalDriver::PostChars(dlg.m_hWnd, c.typed); })
            .Then("typed", [&] { return FieldShows(dlg, c.typed); })
            .Do("OK", [&] { Click(dlg, L"btnOK"); });
        EXPECT_EQ(IDOK, drive.Run(Host())) << drive.Stuck();
        EXPECT_STREQ(c.accepted, dlg.GetText().c_str());
        // An accepted text leaves no tip behind.
        EXPECT_TRUE(g_pTipWnd == nullptr);
    }
}

TEST_F(DlgInputTest, CancelEscapeCaptionCloseAndSystemCloseEndWithCancel)
{
    const struct
    {
        const char* way;
        // A plain function pointer is enough because none of the lambdas below capture anything.
        void (*end)(SDlgInput&);
    } ways[] = {
        {"Cancel button", [](SDlgInput& dlg) { Click(dlg, L"btnCancel"); }},
        {"Escape", [](SDlgInput& dlg) { CModalDriver::PostKey(dlg.m_hWnd, VK_ESCAPE); }},
        {"caption close button", [](SDlgInput& dlg) { Click(dlg, L"btn_close"); }},
        {"system close", [](SDlgInput& dlg) { ::PostMessageW(dlg.m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const auto& w : ways) {
        SDlgInput dlg(L"keep me", nullptr, 20);
        CModalDriver drive(dlg);
        drive.Then("ready", [&] { return Edit(dlg) && Edit(dlg)->IsFocused(); })
            .Do("type", [&] { CModalDriver::PostChars(dlg.m_hWnd, L"typed"); })
            .Then("typed", [&] { return FieldShows(dlg, L"typed"); })
            .Do(w.way, [&] { w.end(dlg); });
        EXPECT_EQ(IDCANCEL, drive.Run(Host())) << w.way << ": " << drive.Stuck();
        EXPECT_STREQ(L"keep me", dlg.GetText().c_str()) << w.way; // nothing read on a cancel
        // Whatever the way out, the window is destroyed by the time Run returns.
        EXPECT_FALSE(::IsWindow(dlg.m_hWnd)) << w.way;
    }
}

TEST_F(DlgInputTest, RefusedTextsShowTheirTipAndKeepTheDialogOpen)
{
    // The field takes at most the limit, so only an initial text can be longer: it is shown
    // whole, and being too long comes first even when it also holds a refused character.
    SDlgInput dlg(L"ab/cdefg", L"Rename", 5);
    dlg.SetIllegalChars(L"/:");
    CModalDriver drive(dlg);
    std::vector<std::string> failures;
    std::vector<std::wstring> seen; // the text kept after each refusal
    // Records the dialog's text after each refusal. The second entry is "" because the blanks are
    // trimmed away before the empty check refuses them.
    auto keep = [&] {
        seen.push_back(dlg.GetText().c_str());
        return true;
    };
    drive.Then("ready", [&] {
        return Edit(dlg) && FieldShows(dlg, L"ab/cdefg") && Named(dlg, L"txt_title")->GetWindowText() == L"Rename";
    });
    // The limit is 5 and the initial text has 8 characters, so the length message wins over the
    // "/".
    ExpectRefusal(drive, dlg, "too long and refused", L"The number of characters entered is greater than 5", failures);
    drive.Then("kept", keep).Do("blanks", [&] { Retype(dlg, L"    "); }).Then("typed", [&] { return FieldShows(dlg, L"    "); });
    ExpectRefusal(drive, dlg, "blanks only", L"Name cannot be empty", failures);
    drive.Then("kept", keep).Do("colon", [&] { Retype(dlg, L"ab:c"); }).Then("typed", [&] { return FieldShows(dlg, L"ab:c"); });
    // The tip quotes the whole set of refused characters.
    ExpectRefusal(drive, dlg, "refused character", L"Name contains illegal charactors\u201C/:\u201D", failures);
    // The field truncates the retyped text to the limit, so this OK is accepted.
    drive.Then("kept", keep)
        .Do("the field keeps to the limit", [&] { Retype(dlg, L"abcdefgh"); })
        .Then("typed", [&] { return FieldShows(dlg, L"abcde"); })
        .Do("OK", [&] { Click(dlg, L"btnOK"); });
    EXPECT_EQ(IDOK, drive.Run(Host())) << drive.Stuck();
    EXPECT_EQ(std::vector<std::string>(), failures);
    EXPECT_EQ((std::vector<std::wstring>{L"ab/cdefg", L"", L"ab:c"}), seen);
    EXPECT_STREQ(L"abcde", dlg.GetText().c_str());
}

TEST_F(DlgInputTest, LimitsAtTheirEdges)
{
    const struct
    {
        int limit;
        BOOL allowEmpty;
        const wchar_t* typed;
        bool accepted;
    } cases[] = {
        {5, FALSE, L"abcde", true},
        {3, FALSE, L"  abc  ", true},
        {1, FALSE, L"\U0001F600", false}, // two UTF-16 units
        {2, FALSE, L"\U0001F600", true},
        {0, FALSE, L"a", false},
        {-5, TRUE, L"", false}, // a negative limit other than -1 refuses everything
        {-1, TRUE, L"", true},
    };
    for (const auto& c : cases) {
        // The case text is the initial text and nothing is typed, so each case checks only what OK
        // decides about it.
        SDlgInput dlg(c.typed, nullptr, c.limit);
        dlg.SetAllowEmpty(c.allowEmpty);
        CModalDriver drive(dlg);
        drive.Then("ready", [&] { return Edit(dlg) && FieldShows(dlg, c.typed); }).Do("OK", [&] { Click(dlg, L"btnOK"); });
        // A refused case waits for the tip, then ends with Cancel.
        if (!c.accepted)
            drive.Then("refused", [&] { return g_pTipWnd != nullptr; }).Do("cancel", [&] { Click(dlg, L"btnCancel"); });
        EXPECT_EQ(c.accepted ? IDOK : IDCANCEL, drive.Run(Host())) << c.limit << ": " << drive.Stuck();
        // Hides the tip so that the next case's refused check cannot pass on this case's tip.
        CTipWnd::HideTip();
    }
}

TEST_F(DlgInputTest, TipStaysTwoSecondsThenGoesByItself)
{
    // An empty initial text with the default allowEmpty is refused by OK.
    SDlgInput dlg(L"", nullptr, -1);
    CModalDriver drive(dlg);
    ULONGLONG clicked = 0, gone = 0;
    drive.Then("ready", [&] { return Edit(dlg) != nullptr; })
        .Do("OK", [&] {
            clicked = GetTickCount64(); // before the tip's timer can start
            Click(dlg, L"btnOK");
        })
        .Then("tip", [&] { return TipShows(L"Name cannot be empty"); })
        .Then("tip gone", [&] {
            // Polls until the tip has destroyed itself; nothing in the test hides it.
            if (g_pTipWnd) return false;
            gone = GetTickCount64();
            return true;
        })
        .Do("cancel", [&] { Click(dlg, L"btnCancel"); });
    EXPECT_EQ(IDCANCEL, drive.Run(Host())) << drive.Stuck();
    // The timer cannot fire before its 2000 ms; the tick count may lag a tick behind.
    EXPECT_GE(gone - clicked, 1950u);
    // Prints the measured time only as information, because only the lower bound is asserted.
    printf("tip shown for about %llu ms\n", static_cast<unsigned long long>(gone - clicked));
}

TEST_F(DlgInputTest, TranslatedLimitTextIsShownAsTextNeverUsedAsAFormat)
{
    // The translated text holds printf conversions that have no matching arguments.
    ASSERT_TRUE(InstallTranslation(R"(<language name="xx" guid="{2F1F5B7E-0C61-4E59-8B6B-9C0B2A3B7D11}">
  <context>
    <message><source>The number of characters entered is greater than %d</source>
      <translation>%s%s%s%n%ls more than %d (%d%%)</translation></message>
  </context>
</language>)"));
    SDlgInput dlg(L"abcd", nullptr, 3);
    CModalDriver drive(dlg);
    drive.Then("ready", [&] { return Edit(dlg) != nullptr; })
        .Do("OK", [&] { Click(dlg, L"btnOK"); })
        .Then("tip", [&] { return TipShows(L"%s%s%s%n%ls more than 3 (%d%%)"); })
        .Do("cancel", [&] { CModalDriver::PostKey(dlg.m_hWnd, VK_ESCAPE); });
    EXPECT_EQ(IDCANCEL, drive.Run(Host())) << drive.Stuck();
}

TEST_F(DlgInputTest, NamedButtonsRouteBeforeIds)
{
    // Ids and names deliberately disagree: btnOK has id 2 and btn_close has id 1, which shows
    // which of the two decides the outcome.
    m_res->Replace(L"LAYOUT:XML_INPUTDLG", R"(<SOUI width="300" height="120">
  <root colorBkgnd="#ffffff">
    <text name="txt_title" pos="0,0" size="300,20"/>
    <richedit name="txt_input" pos="0,20" size="300,30"/>
    <button name="btnAccept" id="1" pos="0,60" size="60,30">accept</button>
    <button name="btnDismiss" id="2" pos="70,60" size="60,30">dismiss</button>
    <button name="btnOK" id="2" pos="140,60" size="60,30">ok</button>
    <button name="btn_close" id="1" pos="210,60" size="60,30">x</button>
  </root>
</SOUI>)");
    const struct
    {
        const wchar_t* button;
        INT_PTR result;
    } cases[] = {
        {L"btnAccept", IDOK},      // id 1 without the checks: the empty text passes
        {L"btnDismiss", IDCANCEL}, // id 2
        {L"btn_close", IDCANCEL},  // its name before its id 1
    };
    for (const auto& c : cases) {
        // A null initial text reads back as "".
        SDlgInput dlg(nullptr, nullptr, -1);
        CModalDriver drive(dlg);
        drive.Then("ready", [&] { return Edit(dlg) != nullptr; }).Do("click", [&] { Click(dlg, c.button); });
        EXPECT_EQ(c.result, drive.Run(Host())) << drive.Stuck();
        EXPECT_STREQ(L"", dlg.GetText().c_str());
    }
    // "btnOK" runs the checks whatever its id.
    SDlgInput dlg(nullptr, nullptr, -1);
    CModalDriver drive(dlg);
    drive.Then("ready", [&] { return Edit(dlg) != nullptr; })
        .Do("OK with id 2", [&] { Click(dlg, L"btnOK"); })
        .Then("refused", [&] { return TipShows(L"Name cannot be empty"); })
        .Do("escape", [&] { CModalDriver::PostKey(dlg.m_hWnd, VK_ESCAPE); });
    // The refusal leaves the dialog open, so Escape ends it as a cancel.
    EXPECT_EQ(IDCANCEL, drive.Run(Host())) << drive.Stuck();
}

TEST_F(DlgInputTest, TitleAndTextDefaults)
{
    const struct
    {
        const wchar_t* text;
        const wchar_t* title;
        const wchar_t* shownTitle;
        const wchar_t* shownText;
    } cases[] = {
        {nullptr, nullptr, L"Input", L""},
        {L"", L"", L"Input", L""},
        {L"t", L"Name the preset", L"Name the preset", L"t"},
    };
    for (const auto& c : cases) {
        SDlgInput dlg(c.text, c.title, -1);
        // The title is available from the object before any window exists.
        EXPECT_STREQ(c.shownTitle, dlg.GetTitle().c_str());
        CModalDriver drive(dlg);
        bool shown = false;
        // Records the result and returns true, so a wrong display fails the EXPECT_TRUE below
        // rather than stalling the driver.
        drive.Then("ready", [&] {
                 shown = FieldShows(dlg, c.shownText) && Named(dlg, L"txt_title")->GetWindowText() == c.shownTitle;
                 int a = -1, b = -1;
                 Edit(dlg)->GetSel(&a, &b);
                 shown = shown && a == 0 && b == static_cast<int>(wcslen(c.shownText)); // all selected
                 return true;
             })
            .Do("escape", [&] { CModalDriver::PostKey(dlg.m_hWnd, VK_ESCAPE); });
        EXPECT_EQ(IDCANCEL, drive.Run(Host())) << drive.Stuck();
        EXPECT_TRUE(shown) << c.shownTitle;
    }
}

TEST_F(DlgInputTest, WithoutItsLayoutOrItsControlsTheDialogCancelsAndLogs)
{
    const std::string titleMissing =
        "FindChildByName2 Failed, no window of class [text] with name of [txt_title] was found within [-1] levels";
    const std::string inputMissing =
        "FindChildByName2 Failed, no window of class [richedit] with name of [txt_input] was found within [-1] levels";
    const std::string cancelled = "The input dialog's layout lacks txt_title or txt_input: the dialog is cancelled";
    const struct
    {
        const char* what;
        const char* layout; // null: no layout at all
        bool titleLogged, inputLogged;
    } cases[] = {
        {"no layout", nullptr, true, true},
        {"no input field", R"(<SOUI width="200" height="80"><root><text name="txt_title" size="100,20"/></root></SOUI>)", false,
         true},
        {"title of another class",
         R"(<SOUI width="200" height="80"><root><edit name="txt_title" size="100,20"/><richedit name="txt_input" pos="0,30" size="100,20"/></root></SOUI>)",
         true, false},
    };
    for (const auto& c : cases) {
        // Restores the layouts each case because the previous case replaced or hid XML_INPUTDLG.
        m_res->Reset();
        if (c.layout)
            m_res->Replace(L"LAYOUT:XML_INPUTDLG", c.layout);
        else
            m_res->Hide(L"LAYOUT:XML_INPUTDLG");
        // Clearing the log makes Contains see only this case's messages.
        m_log.Clear();
        SDlgInput dlg(L"text", nullptr, 4);
        CModalDriver drive(dlg);
        // No steps are queued: without its controls the dialog cancels itself.
        EXPECT_EQ(IDCANCEL, drive.Run(Host())) << c.what;
        EXPECT_FALSE(::IsWindow(dlg.m_hWnd)) << c.what;
        // In the third case txt_title exists but is an edit, so the typed lookup for a text
        // control still fails and is logged.
        EXPECT_EQ(c.titleLogged, m_log.Contains(titleMissing)) << c.what;
        EXPECT_EQ(c.inputLogged, m_log.Contains(inputMissing)) << c.what;
        EXPECT_TRUE(m_log.Contains(cancelled)) << c.what;
        // Nothing afterwards reaches for the missing controls.
        dlg.OnOK();
        // Even after the window is gone, neither call shows a tip or changes the kept text.
        dlg.ShowError(SStringW(L"no field"));
        EXPECT_TRUE(g_pTipWnd == nullptr) << c.what;
        EXPECT_STREQ(L"text", dlg.GetText().c_str());
    }
}

TEST_F(DlgInputTest, ScreenshotsAt100And150)
{
    for (int scale : {100, 150}) {
        // The scale is set before construction because opening reads it.
        g_dpiScale.m_nScale = scale;
        SDlgInput dlg(L"Kestrune DSP-8", L"Rename the device", 8);
        CModalDriver drive(dlg);
        std::wstring plain, withTip;
        RECT wnd = {};
        DWORD caption = 0, body = 0;
        // Waits until the host has taken the new scale so that the shots are at that scale.
        drive.Then("ready", [&] { return Edit(dlg) && dlg.GetHostScale() == scale; })
            .Then("shot as opened", [&] {
                // Lets pending messages be handled before the picture is taken.
                Pump();
                wnd = WndRect(dlg.m_hWnd);
                plain = SaveDialogShot(dlg, L"inputdlg_" + std::to_wstring(scale));
                // The sample point sits a few scaled pixels inside the caption, to the left of the
                // title.
                caption = ShotColourAt(dlg, 5 + ScaleToPixel(5, scale), 3 + ScaleToPixel(5, scale)); // left of the title
                const RECT ok = Named(dlg, L"btnOK")->GetWindowRect();
                // Samples a point 8 scaled pixels to the left of OK, in the dialog's body.
                body = ShotColourAt(dlg, ok.left - ScaleToPixel(8, scale), ok.top);
                return true;
            })
            .Do("OK", [&] { Click(dlg, L"btnOK"); })
            .Then("tip", [&] { return TipShows(L"The number of characters entered is greater than 8"); })
            .Then("shot with the tip", [&] {
                Pump();
                withTip = SaveDialogShot(dlg, L"inputdlg_" + std::to_wstring(scale) + L"_tip");
                return true;
            })
            .Do("cancel", [&] { Click(dlg, L"btnCancel"); });
        EXPECT_EQ(IDCANCEL, drive.Run(Host())) << drive.Stuck();
        // At scale 150 the 320 by 160 dialog becomes 480 by 240.
        EXPECT_EQ(320 * scale / 100, Width(wnd));
        EXPECT_EQ(160 * scale / 100, Height(wnd));
        EXPECT_EQ(0x4a55a1u, caption) << std::hex << caption;
        EXPECT_EQ(0xffffffu, body) << std::hex << body;
        EXPECT_FALSE(plain.empty());
        EXPECT_FALSE(withTip.empty());
    }
}

} // namespace
