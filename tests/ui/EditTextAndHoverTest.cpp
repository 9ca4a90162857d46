// What derived controls rely on in the edit and the host: the edit's text painted without its
// background, the edit's enable handling taking the style's colours, and the host clearing the
// hover state of a window that keeps the pointer's leave message to itself.
#include "UiFixture.h"

#include "SRichEdit.h"

using namespace SOUI;

namespace {

// Turns a colour whose low byte is red into the 0xAARRGGBB form GetPixel returns, always opaque
// because the input's top byte is dropped: 0xFF0000FF gives 0xFFFF0000.
DWORD Pixel(COLORREF cr)
{
    return 0xFF000000 | ((cr & 0xFF) << 16) | (cr & 0xFF00) | ((cr >> 16) & 0xFF);
}

// Counts the pixels of rc that equal px exactly, so blended glyph edges match no colour and only
// solid pixels count.
int Count(IRenderTarget* rt, const RECT& rc, DWORD px)
{
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) n += rt->GetPixel(x, y) == px;
    return n;
}

// A window that takes the pointer's leave message itself.
class SwallowLeave : public SWindow
{
    // Registers the tag name swallowleave, which the layout in the hover test uses to build this
    // class.
    SOUI_CLASS_NAME(SwallowLeave, SWindow, L"swallowleave")
public:
    // Number of WM_MOUSELEAVE messages this window has received.
    int leaves = 0;
    BOOL RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // Every other message takes the base route; the leave message is counted, marked handled
        // and answered TRUE, so the base window's own leave handling never runs for it.
        if (uMsg != WM_MOUSELEAVE) return SWindow::RouteMessage(uMsg, wParam, lParam, pResult);
        ++leaves;
        SetMsgHandled(TRUE);
        return TRUE;
    }
};

class EditTextAndHoverTest : public UiFixture
{
};

TEST_F(EditTextAndHoverTest, TheEditsTextPaintsWithoutItsBackground)
{
    SEdit* e = new SEdit;
    e->SetAttribute(L"colorBkgnd", L"#ffffff");
    e->SetAttribute(L"colorText", L"#ff0000");
    e->SetAttribute(L"font", L"size:20dp,bold:1");
    e->SetAttribute(L"cueText", L"cue");
    e->SetAttribute(L"cueColor", L"#0000ff");
    RECT rc = {0, 0, 120, 30};
    e->Move(&rc);
    SAutoRefPtr<IRenderTarget> rt;
    rt.Attach(CreateRenderTarget(120, 30));
    // Pixel swaps the outer bytes: 0xFF0000FF becomes red 0xFFFF0000 and 0xFFFF0000 becomes blue
    // 0xFF0000FF, matching the colorText and cueColor attributes.
    const DWORD green = Pixel(0xFF00FF00), red = Pixel(0xFF0000FF), blue = Pixel(0xFFFF0000), white = Pixel(0xFFFFFFFF);
    // The empty text shows the cue in blue, and 888 shows the text in red.
    for (const wchar_t* text : {L"", L"888"}) {
        e->SetWindowText(text);
        // Refilled on each pass because the full paint of the previous pass covered the green.
        rt->FillSolidRect(&rc, 0xFF00FF00);
        e->PaintText(rt);
        // More than half of the 3600 pixels must stay green, so PaintText may draw glyphs but must
        // not fill the white background.
        EXPECT_GT(Count(rt, rc, green), 120 * 30 / 2) << "the background stays";
        EXPECT_EQ(0, Count(rt, rc, white));
        EXPECT_GT(Count(rt, rc, *text ? red : blue), 0) << "text or cue";
        // WM_PAINT takes the render target in wParam and runs the whole paint, background
        // included.
        e->SendSwndMessage(WM_PAINT, reinterpret_cast<WPARAM>(static_cast<IRenderTarget*>(rt)));
        EXPECT_EQ(0, Count(rt, rc, green)) << "the whole paint fills the background";
        EXPECT_GT(Count(rt, rc, *text ? red : blue), 0);
    }
    e->Release();
}

TEST_F(EditTextAndHoverTest, TheEditsEnableHandlingTakesTheStylesColours)
{
    const struct
    {
        const wchar_t *normal, *disabled; // null: not in the style
        // afterDisable CR_INVALID means disabling should leave the colour unchanged; afterEnable
        // is black wherever the style has no normal colour.
        COLORREF afterDisable, afterEnable;
    } cases[] = {
        {L"#ff0000", L"#00ff00", 0xFF00FF00, 0xFF0000FF},
        {L"#ff0000", nullptr, 0xFF0000FF, 0xFF0000FF},
        {nullptr, L"#00ff00", 0xFF00FF00, 0xFF000000},
        {nullptr, nullptr, CR_INVALID, 0xFF000000},
    };
    for (auto& c : cases) {
        SEdit* e = new SEdit;
        if (c.normal) e->SetAttribute(L"colorText", c.normal);
        if (c.disabled) e->SetAttribute(L"colorTextDisable", c.disabled);
        const COLORREF initial = e->GetEditTextColor(); // the style's for the state until then
        e->OnEnableEdit(FALSE, 0);
        EXPECT_TRUE(e->IsDisabled());
        // With no style colour for either state, disabling keeps whatever colour the edit had
        // before.
        EXPECT_EQ(c.afterDisable == CR_INVALID ? initial : c.afterDisable, e->GetEditTextColor());
        e->OnEnableEdit(TRUE, 0);
        EXPECT_FALSE(e->IsDisabled());
        EXPECT_EQ(c.afterEnable, e->GetEditTextColor());
        // The text is drawn in it.
        e->SetAttribute(L"font", L"size:20dp,bold:1");
        e->SetWindowText(L"888");
        RECT rc = {0, 0, 120, 30};
        e->Move(&rc);
        SAutoRefPtr<IRenderTarget> rt;
        rt.Attach(CreateRenderTarget(120, 30));
        rt->FillSolidRect(&rc, 0xFF808080);
        e->PaintText(rt);
        // Black is not looked for; the other cases need at least one pixel of the enabled colour
        // on the grey background.
        if (c.afterEnable != 0xFF000000) EXPECT_GT(Count(rt, rc, Pixel(c.afterEnable)), 0);
        e->Release();
    }
}

TEST_F(EditTextAndHoverTest, APointerLeavingAWindowClearsItsHoverEvenWhenItKeepsTheMessage)
{
    m_core->TplRegisterFactory<SwallowLeave>(false);
    std::unique_ptr<SHostWnd> host =
        MakeHost(L"<SOUI width='200' height='60'><root><swallowleave name='s' pos='0,0,100,60'/>"
                 L"<window name='w' pos='100,0,200,60'/></root></SOUI>");
    host->ShowWindow(SW_SHOWNOACTIVATE);
    SwallowLeave* s = host->FindChildByName2<SwallowLeave>(L"s");
    SWindow* w = host->FindChildByName(L"w");
    ASSERT_TRUE(s && w);
    ::SendMessageW(host->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(50, 30));
    EXPECT_TRUE(s->GetState() & WndState_Hover);
    ::SendMessageW(host->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(150, 30));
    EXPECT_EQ(1, s->leaves);
    EXPECT_FALSE(s->GetState() & WndState_Hover);
    EXPECT_TRUE(w->GetState() & WndState_Hover);
    // Leaving the host window altogether.
    ::SendMessageW(host->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(50, 30));
    EXPECT_TRUE(s->GetState() & WndState_Hover);
    ::SendMessageW(host->m_hWnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(2, s->leaves);
    EXPECT_FALSE(s->GetState() & WndState_Hover);
    EXPECT_TRUE(host->GetSwndHover() == nullptr);
    host->DestroyWindow();
}

} // namespace
