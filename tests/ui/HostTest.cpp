// Host windows built from layouts: events from real mouse and key messages, painted pixels,
// translation switches, the message box, and GDI objects over repeated cycles.
#include "UiFixture.h"

#include "SButton.h"
#include "SCheckBox.h"
#include "SHostDialog.h"
#include "SMessageBox.h"
#include "SProgress.h"
#include "STabCtrl.h"
#include "SAttrParse.h"
#include "SBitmap.h"

#include "ScreenCapture.h"

#include <sstream>
#include <string>
#include <vector>

using namespace SOUI;

namespace {

class HostTest : public UiFixture
{
};

// Records the events a window raises, by name.
struct EventLog
{
    std::vector<std::wstring> names;
    bool On(EventArgs* e)
    {
        std::wstring who = e->nameFrom ? e->nameFrom : L"";
        names.push_back(who + L":" + e->GetTypeName());
        return false;
    }
};

// A host that records the events reaching its event map.
class RecordingHost : public SHostWnd
{
public:
    std::vector<std::wstring> events;
    BOOL ProcessEvent(EventArgs* e) override
    {
        if (e->GetObjectId() == EVT_CMD) events.push_back(std::wstring(e->nameFrom ? e->nameFrom : L"") + L":cmd");
        return FALSE;
    }
};

LPARAM Pt(int x, int y)
{
    return MAKELPARAM(x, y);
}

DWORD Argb(const IRenderTarget* rt, int x, int y)
{
    return rt->GetPixel(x, y);
}

TEST_F(HostTest, MouseAndKeyMessagesRaiseEventsInOrder)
{
    RecordingHost host;
    host.SetLayoutId(L"LAYOUT:XML_MAIN");
    ASSERT_TRUE(host.Create(nullptr, 0, 0, 0, 0));
    host.ShowWindow(SW_SHOWNOACTIVATE);
    Pump();
    RECT wnd;
    ::GetWindowRect(host.m_hWnd, &wnd);
    EXPECT_EQ(200, wnd.right - wnd.left);
    EXPECT_EQ(100, wnd.bottom - wnd.top);

    SButton* btn = host.FindChildByName2<SButton>(L"btn");
    ASSERT_TRUE(btn);
    EventLog log;
    btn->SubscribeEvent(EVT_LBUTTONDOWN, Subscriber(&EventLog::On, &log));
    btn->SubscribeEvent(EVT_LBUTTONUP, Subscriber(&EventLog::On, &log));
    btn->SubscribeEvent(EVT_CMD, Subscriber(&EventLog::On, &log));
    btn->SubscribeEvent(EVT_MOUSE_HOVER, Subscriber(&EventLog::On, &log));
    btn->SubscribeEvent(EVT_MOUSE_LEAVE, Subscriber(&EventLog::On, &log));

    // Button at (10,10)-(60,30) in the host.
    ::SendMessageW(host.m_hWnd, WM_MOUSEMOVE, 0, Pt(20, 15));
    EXPECT_TRUE(btn->GetState() & WndState_Hover);
    ::SendMessageW(host.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, Pt(20, 15));
    EXPECT_TRUE(btn->GetState() & WndState_PushDown);
    EXPECT_TRUE(btn->IsFocused());
    ::SendMessageW(host.m_hWnd, WM_LBUTTONUP, 0, Pt(20, 15));
    EXPECT_FALSE(btn->GetState() & WndState_PushDown);
    ::SendMessageW(host.m_hWnd, WM_MOUSEMOVE, 0, Pt(150, 80));
    EXPECT_FALSE(btn->GetState() & WndState_Hover);

    std::vector<std::wstring> want = {L"btn:on_mouse_hover", L"btn:on_mouse_lbutton_down", L"btn:on_mouse_lbutton_up",
                                      L"btn:on_command", L"btn:on_mouse_leave"};
    EXPECT_EQ(want, log.names);
    ASSERT_EQ(1u, host.events.size());
    EXPECT_EQ(L"btn:cmd", host.events[0]);

    // A press that is released outside is no click.
    ::SendMessageW(host.m_hWnd, WM_MOUSEMOVE, 0, Pt(20, 15));
    ::SendMessageW(host.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, Pt(20, 15));
    ::SendMessageW(host.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, Pt(150, 80));
    ::SendMessageW(host.m_hWnd, WM_LBUTTONUP, 0, Pt(150, 80));
    EXPECT_EQ(1u, host.events.size());

    // Space on the focused button clicks it; Tab moves the focus to the check box, whose space
    // toggles it.
    btn->SetFocus();
    ::SendMessageW(host.m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
    ::SendMessageW(host.m_hWnd, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(2u, host.events.size());
    SCheckBox* chk = host.FindChildByName2<SCheckBox>(L"chk");
    ASSERT_TRUE(chk);
    ::SendMessageW(host.m_hWnd, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_TRUE(chk->IsFocused());
    ::SendMessageW(host.m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(chk->IsChecked());
    // A click toggles it back.
    ::SendMessageW(host.m_hWnd, WM_MOUSEMOVE, 0, Pt(75, 15));
    ::SendMessageW(host.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, Pt(75, 15));
    ::SendMessageW(host.m_hWnd, WM_LBUTTONUP, 0, Pt(75, 15));
    EXPECT_FALSE(chk->IsChecked());

    // An accelerator clicks its button wherever the focus is.
    btn->SetAttribute(L"accel", L"F5");
    size_t beforeAccel = host.events.size();
    ::SendMessageW(host.m_hWnd, WM_KEYDOWN, VK_F5, 0);
    ASSERT_EQ(beforeAccel + 1, host.events.size());
    EXPECT_EQ(L"btn:cmd", host.events.back());

    // A disabled button takes no click.
    btn->EnableWindow(FALSE);
    size_t before = host.events.size();
    ::SendMessageW(host.m_hWnd, WM_MOUSEMOVE, 0, Pt(20, 15));
    ::SendMessageW(host.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, Pt(20, 15));
    ::SendMessageW(host.m_hWnd, WM_LBUTTONUP, 0, Pt(20, 15));
    EXPECT_EQ(before, host.events.size());
    host.DestroyWindow();
}

// A host whose own WM_CREATE entry runs the host's creation step and then looks at the window.
class CreateStepHost : public SHostWnd
{
public:
    RECT rcAfterCreateStep = {0, 0, 0, 0};
    BOOL HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                             DWORD dwMsgMapID) override
    {
        if (uMsg == WM_CREATE && dwMsgMapID == 0)
        {
            lResult = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
            ::GetWindowRect(hWnd, &rcAfterCreateStep);
            return TRUE;
        }
        return SHostWnd::HandleWindowMessage(hWnd, uMsg, wParam, lParam, lResult, dwMsgMapID);
    }
};

TEST_F(HostTest, CreationStepGivesAWindowWithoutSizeItsLayoutSizeCentredOnItsParent)
{
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const struct
    {
        int cx, cy;     // size given to Create
        int wantW, wantH; // size right after the creation step
    } cases[] = {{0, 0, 200, 100}, {150, 0, 150, 100}, {0, 70, 200, 70}, {120, 60, 120, 60}};
    for (const auto& c : cases)
    {
        CreateStepHost host;
        host.SetLayoutId(L"LAYOUT:XML_MAIN");
        ASSERT_TRUE(host.Create(nullptr, 0, 0, c.cx, c.cy));
        const RECT& rc = host.rcAfterCreateStep;
        EXPECT_EQ(c.wantW, rc.right - rc.left) << c.cx << "x" << c.cy;
        EXPECT_EQ(c.wantH, rc.bottom - rc.top) << c.cx << "x" << c.cy;
        if (c.cx == 0 || c.cy == 0)
        {
            // No parent: centred in the work area.
            EXPECT_NEAR((work.left + work.right) / 2, (rc.left + rc.right) / 2, 1);
            EXPECT_NEAR((work.top + work.bottom) / 2, (rc.top + rc.bottom) / 2, 1);
        }
        else
        {
            EXPECT_EQ(0, rc.left); // a window given its size stays where it was put
            EXPECT_EQ(0, rc.top);
        }
        // Creation adds nothing after the step.
        RECT now = {};
        ::GetWindowRect(host.m_hWnd, &now);
        EXPECT_TRUE(EqualRect(&now, &rc));
        host.DestroyWindow();
    }
}

TEST_F(HostTest, PaintedPixelsFollowTheLayout)
{
    std::unique_ptr<SHostWnd> host = MakeHost(
        L"<SOUI width='100' height='60' translucent='1'><root>"
        L"<window pos='0,0,-0,-0' colorBkgnd='#ff000080'/>"
        L"<window name='blue' pos='10,10,50,30' colorBkgnd='#0000ff'/>"
        L"<window name='hole' pos='60,10,70,20' colorBkgnd='#ffffff00'/>"
        L"<progress name='p' pos='0,40,100,60' bkgndSkin='skin_green' posSkin='skin_green' value='50'/>"
        L"</root></SOUI>");
    host->UpdateHost();
    IRenderTarget* rt = host->GetRenderTarget();
    EXPECT_EQ(0xFF0000FFu, Argb(rt, 20, 20));   // premultiplied BGRA: blue
    EXPECT_EQ(0x80800000u, Argb(rt, 5, 5));     // half-transparent red, premultiplied
    EXPECT_EQ(0x80800000u, Argb(rt, 65, 15));   // a colour with alpha 0 draws nothing
    EXPECT_EQ(0xFF00FF00u, Argb(rt, 10, 50));   // progress background
    // At scale 200 dp sizes double, pixel sizes stay.
    SWindow* blue = host->FindChildByName(L"blue");
    blue->SetAttribute(L"pos", L"10dp,10dp,20dp,20dp");
    host->SDispatchMessage(UM_SETSCALE, 200);
    host->UpdateHost();
    EXPECT_EQ(0xFF0000FFu, Argb(rt, 39, 39));
    EXPECT_EQ(0x80800000u, Argb(rt, 41, 35));
    host->DestroyWindow();
}

// A translucent window is on the screen once it has been shown, whether or not its thread takes
// another message. Under Wine a layered window is mapped only as it is shown, after the host has
// presented its pixels on WM_SHOWWINDOW: those pixels went to a window not yet on the screen, and
// the screen showed it black until the thread handled the X server's exposure of it.
TEST_F(HostTest, TranslucentWindowShowsItsPixelsWithoutTakingAnotherMessage)
{
    const DWORD kColour = 0x30a050;
    std::unique_ptr<SHostWnd> host =
        MakeHost(L"<SOUI width='120' height='80' translucent='1'><root>"
                 L"<window pos='0,0,-0,-0' colorBkgnd='#30a050'/>"
                 L"</root></SOUI>");
    // At the bottom left of the display and in front, where no other test's window lies.
    const int top = GetSystemMetrics(SM_CYSCREEN) - 80 - 4;
    ::SetWindowPos(host->m_hWnd, HWND_TOPMOST, 4, top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ::ShowWindow(host->m_hWnd, SW_SHOWNOACTIVATE);
    // From here on this thread takes no message. The screen is read through another connection
    // to the X server, which may serve it before the window's own requests: read until the
    // window's colour shows at its four corners, within the bound.
    const RECT at = {4, top, 4 + 120, top + 80};
    const POINT corners[] = {{1, 1}, {118, 1}, {1, 78}, {118, 78}};
    std::vector<DWORD> pixels;
    const ScreenRead read = ReadScreenUntil(
        at,
        [&](const std::vector<DWORD>& px) {
            for (const POINT& c : corners)
                if ((px[size_t(c.y) * 120 + c.x] & 0xFFFFFF) != kColour) return false;
            return true;
        },
        kPumpBoundMs, pixels);
    ASSERT_TRUE(read.captured);
    ASSERT_EQ(size_t(120 * 80), pixels.size());
    EXPECT_TRUE(read.shown) << "the screen shows #" << std::hex << (pixels[size_t(40) * 120 + 60] & 0xFFFFFF)
                            << " where the window is";
    host->DestroyWindow();
}

TEST_F(HostTest, RenderTargetLendsItsPixelsToGdi)
{
    SAutoRefPtr<IRenderTarget> rt;
    rt.Attach(CreateRenderTarget(40, 40));
    RECT all = {0, 0, 40, 40};
    rt->FillSolidRect(&all, 0xFFFFFFFF);
    HDC hdc = rt->GetDC();
    RECT r = {5, 5, 15, 15};
    HBRUSH br = CreateSolidBrush(RGB(0, 0, 0));
    FillRect(hdc, &r, br); // black through GDI stays opaque
    DeleteObject(br);
    rt->ReleaseDC(hdc);
    EXPECT_EQ(0xFF000000u, rt->GetPixel(10, 10));
    EXPECT_EQ(0xFFFFFFFFu, rt->GetPixel(20, 20));
    // Pens, brushes and round shapes: the centre of an anti-aliased ellipse is solid.
    SAutoRefPtr<IBrush> brush;
    rt->CreateSolidColorBrush(RGBA(255, 0, 0, 255), &brush);
    rt->SelectObject(brush);
    RECT e = {20, 20, 40, 40};
    rt->FillEllipse(&e);
    EXPECT_EQ(0xFFFF0000u, rt->GetPixel(30, 30));
    SAutoRefPtr<IPen> pen;
    rt->CreatePen(PS_SOLID, RGBA(0, 255, 0, 255), 2, &pen);
    rt->SelectObject(pen);
    RECT frame = {0, 20, 20, 40};
    rt->DrawRectangle(&frame);
    EXPECT_EQ(0xFF00FF00u, rt->GetPixel(1, 30));
    EXPECT_EQ(0xFFFFFFFFu, rt->GetPixel(10, 30));
    // Clipping limits drawing.
    RECT clip = {0, 0, 10, 40};
    rt->PushClipRect(&clip);
    RECT fill = {0, 0, 40, 5};
    rt->FillSolidRect(&fill, 0xFF0000FF);
    rt->PopClip();
    EXPECT_EQ(0xFFFF0000u, rt->GetPixel(5, 2));
    EXPECT_EQ(0xFFFFFFFFu, rt->GetPixel(20, 2));
}

// A stretched part of an opaque image covers its destination up to the edges, at any ratio, and
// nothing beyond; drawn under a clip, it gives the same pixels inside the clip and none outside.
// Under Wine the first column or row of a stretch was left empty where rounding fell just short
// of the part's edge: the shadow frame's middle in a 320x160 dialog in the 64-bit build, the
// other stretches here in both builds.
TEST_F(HostTest, StretchedImagePartsCoverTheirWholeDestination)
{
    const int size = 480;
    SAutoRefPtr<SBitmap> img;
    img.Attach(SBitmap::Create(40, 40));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) img->Bits()[y * 40 + x] = 0xFF000000u | (x * 6) << 16 | (y * 6) << 8 | 0x80;
    const RECT none = {0, 0, 0, 0};
    const struct
    {
        RECT src, dst, clip; // clip: none, or the one the part is drawn under a second time
    } cases[] = {
        {{5, 3, 35, 33}, {5, 3, 315, 153}, {100, 50, 140, 80}}, // wider and taller
        {{5, 5, 35, 35}, {8, 8, 473, 473}, {0, 0, 40, 40}},
        {{5, 5, 35, 35}, {5, 5, 38, 38}, none},
        {{5, 0, 35, 3}, {5, 0, 315, 3}, none}, // wider only
        {{0, 5, 3, 35}, {0, 8, 3, 473}, {0, 100, 3, 473}}, // taller only
        {{0, 0, 40, 40}, {3, 3, 26, 31}, none}, // smaller
        {{5, 5, 35, 35}, {-20, -10, 300, 200}, {0, 0, 200, 300}}, // beyond the canvas
    };
    for (const auto& c : cases)
    {
        std::ostringstream what;
        what << "from (" << c.src.left << "," << c.src.top << ")-(" << c.src.right << "," << c.src.bottom << ") to ("
             << c.dst.left << "," << c.dst.top << ")-(" << c.dst.right << "," << c.dst.bottom << ")";
        SCOPED_TRACE(what.str());
        SAutoRefPtr<IRenderTarget> whole;
        whole.Attach(CreateRenderTarget(size, size));
        whole->DrawBitmapEx(&c.dst, img, &c.src, EM_STRETCH, 0xFF);
        // Where along the edges of what lies on the canvas the part is not opaque, or what lies
        // beyond is not left clear.
        const RECT canvas = {0, 0, size, size};
        RECT on;
        IntersectRect(&on, &c.dst, &canvas);
        std::string wrong;
        auto check = [&](int x, int y, bool inside) {
            if (x < 0 || y < 0 || x >= size || y >= size) return;
            const DWORD alpha = whole->GetPixel(x, y) >> 24;
            if (alpha != (inside ? 0xFFu : 0u) && wrong.size() < 200)
                wrong += " (" + std::to_string(x) + "," + std::to_string(y) + ")=" + std::to_string(alpha);
        };
        for (int x = on.left; x < on.right; ++x)
            for (int y : {on.top, on.bottom - 1, on.top - 1, on.bottom}) check(x, y, y >= on.top && y < on.bottom);
        for (int y = on.top; y < on.bottom; ++y)
            for (int x : {on.left, on.right - 1, on.left - 1, on.right}) check(x, y, x >= on.left && x < on.right);
        EXPECT_EQ("", wrong);
        if (IsRectEmpty(&c.clip)) continue;

        SAutoRefPtr<IRenderTarget> clipped;
        clipped.Attach(CreateRenderTarget(size, size));
        clipped->PushClipRect(&c.clip);
        clipped->DrawBitmapEx(&c.dst, img, &c.src, EM_STRETCH, 0xFF);
        clipped->PopClip();
        int differ = 0, first = -1;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const POINT pt = {x, y};
                if (clipped->GetPixel(x, y) == (PtInRect(&c.clip, pt) ? whole->GetPixel(x, y) : 0u)) continue;
                if (differ++ == 0) first = y * size + x;
            }
        EXPECT_EQ(0, differ) << "under the clip (" << c.clip.left << "," << c.clip.top << ")-(" << c.clip.right << ","
                             << c.clip.bottom << "), the first at (" << first % size << "," << first / size << ")";
    }
}

TEST_F(HostTest, LanguageMessageRetranslatesVisibleTexts)
{
    InstallLanguage(L"cn");
    std::unique_ptr<SHostWnd> host(new SHostWnd(L"layout:xml_main"));
    ASSERT_TRUE(host->Create(nullptr, 0, 0, 0, 0));
    SWindow* txt = host->FindChildByName(L"txt");
    SWindow* btn = host->FindChildByName(L"btn");
    EXPECT_EQ(SStringW(L"未联机"), txt->GetWindowText());  // context of the host
    EXPECT_EQ(SStringW(L"关闭"), btn->GetWindowText());    // no context
    EXPECT_EQ(SStringW(L"Offline"), txt->GetWindowText(TRUE));
    InstallLanguage(L"en");
    EXPECT_EQ(1u, m_app->GetTranslator()->GetTranslatorCount()); // the switch retired "ch"
    host->SDispatchMessage(UM_SETLANGUAGE);
    EXPECT_EQ(SStringW(L"Off line"), txt->GetWindowText());
    EXPECT_EQ(SStringW(L"Close"), btn->GetWindowText());
    txt->SetWindowText(L"Offline"); // texts set by code translate too
    EXPECT_EQ(SStringW(L"Off line"), txt->GetWindowText());
    host->DestroyWindow();
}

// The message box this thread shows (other programs on the display may show theirs), or null.
HWND MessageBoxWindow()
{
    return UiFixture::FindThreadWindow([](HWND h) {
        wchar_t title[64] = {};
        GetWindowTextW(h, title, 64);
        return wcscmp(title, L"message") == 0;
    });
}

// Posts a click on the message box's button, found by name, from a timer.
struct BoxDriver
{
    static std::wstring s_button;
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD)
    {
        HWND box = MessageBoxWindow();
        if (!box) return;
        SHostWnd* host = dynamic_cast<SHostWnd*>(reinterpret_cast<CSimpleWnd*>(GetWindowLongPtrW(box, GWLP_USERDATA)));
        if (!host) return;
        host->UpdateLayout();
        KillTimer(nullptr, id);
        if (s_button == L"escape")
        {
            PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
            return;
        }
        STabCtrl* tab = host->FindChildByName2<STabCtrl>(L"btnSwitch");
        SWindow* b = tab ? tab->GetPage(tab->GetCurSel())->FindChildByName(s_button.c_str()) : nullptr;
        if (!b || !b->IsVisible(TRUE))
        {
            PostMessageW(box, WM_CLOSE, 0, 0); // never leave the box open
            return;
        }
        RECT rc = b->GetWindowRect();
        LPARAM pt = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        PostMessageW(box, WM_MOUSEMOVE, 0, pt);
        PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, pt);
        PostMessageW(box, WM_LBUTTONUP, 0, pt);
    }
};
std::wstring BoxDriver::s_button;

TEST_F(HostTest, MessageBoxReturnsTheChosenButton)
{
    struct Case
    {
        UINT type;
        const wchar_t* press;
        INT_PTR expected;
    } cases[] = {
        {MB_OK, L"button1st", IDOK},
        {MB_YESNO, L"button2nd", IDNO},
        {MB_YESNOCANCEL, L"button1st", IDYES},
        {MB_ABORTRETRYIGNORE, L"button3rd", IDIGNORE},
        {MB_OKCANCEL, L"escape", IDCANCEL},
        {MB_OK, L"escape", IDOK},
    };
    for (const Case& c : cases)
    {
        BoxDriver::s_button = c.press;
        UINT_PTR t = SetTimer(nullptr, 0, 50, BoxDriver::OnTimer);
        INT_PTR r = SMessageBox(nullptr, L"Firmware Upgrade Success", L"Prompt", c.type, 150);
        KillTimer(nullptr, t);
        EXPECT_EQ(c.expected, r) << c.press;
    }
}

struct Probe
{
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD)
    {
        HWND box = MessageBoxWindow();
        if (!box) return;
        KillTimer(nullptr, id);
        SHostWnd* host = dynamic_cast<SHostWnd*>(reinterpret_cast<CSimpleWnd*>(GetWindowLongPtrW(box, GWLP_USERDATA)));
        RECT rc;
        ::GetWindowRect(box, &rc);
        s_size = SIZE{rc.right - rc.left, rc.bottom - rc.top};
        s_title = host ? host->FindChildByName(L"msgtitle")->GetWindowText() : SStringW();
        PostMessageW(box, WM_CLOSE, 0, 0);
    }
    static SIZE s_size;
    static SStringW s_title;
};
SIZE Probe::s_size;
SStringW Probe::s_title;

TEST_F(HostTest, MessageBoxTakesTheProgramTemplateAndScale)
{
    InstallLanguage(L"cn");
    pugi::xml_document doc;
    doc.load_string(L"<SOUI title='message' width='200dp' height='100dp' minSize='1,1' trCtx='messagebox'>"
                    L"<buttonText ok='OK'/><root><text name='msgtitle' pos='0,0,-0,20'/><text name='msgtext' pos='0,20,-0,-30'/>"
                    L"<tabctrl name='btnSwitch' pos='0,-30,-0,-0' tabHeight='0'><page size='-2,-2'>"
                    L"<button name='button1st' pos='0,0,50,20'/></page></tabctrl></root></SOUI>");
    EXPECT_FALSE(SMessageBoxImpl::SetMsgTemplate(doc.child(L"root")));
    ASSERT_TRUE(SMessageBoxImpl::SetMsgTemplate(doc.child(L"SOUI")));
    UINT_PTR t = SetTimer(nullptr, 0, 50, Probe::OnTimer);
    INT_PTR r = SMessageBox(nullptr, L"text", L"Prompt", MB_OKCANCEL, 150);
    KillTimer(nullptr, t);
    EXPECT_EQ(IDCANCEL, r);
    EXPECT_EQ(300, Probe::s_size.cx);
    EXPECT_EQ(150, Probe::s_size.cy);
    EXPECT_EQ(SStringW(L"提示"), Probe::s_title);
    SMessageBoxImpl::SetMsgTemplate(pugi::xml_node()); // refused: the template stays
}

TEST_F(HostTest, GdiObjectsStayFlatOverCreatePaintDestroyCycles)
{
    auto cycle = [this]() {
        std::unique_ptr<SHostWnd> host(new SHostWnd(L"LAYOUT:XML_MAIN"));
        host->Create(nullptr, 0, 0, 0, 0);
        host->ShowWindow(SW_SHOWNOACTIVATE);
        host->FindChildByName(L"txt")->SetWindowText(L"changing text");
        host->FindChildByName2<SProgress>(L"prog")->SetValue(40);
        host->UpdateHost();
        Pump();
        host->DestroyWindow();
        Pump();
    };
    for (int i = 0; i < 3; ++i) cycle(); // warm the pools
    DWORD gdi0 = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    DWORD user0 = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    for (int i = 0; i < 20; ++i) cycle();
    DWORD gdi1 = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    DWORD user1 = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    EXPECT_LE(gdi1, gdi0 + 2);
    EXPECT_LE(user1, user0 + 2);
}

} // namespace
