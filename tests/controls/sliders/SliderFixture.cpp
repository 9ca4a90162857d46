/*
 * Gives the slider tests their skins, their hosts and real window input. SetUp loads the tests'
 * own skins on top of the base fixture. MakeSliders builds and lays out a host from XML, and
 * AddTriangle puts a wedge slider into a named window of it. Press, Move, Release, Wheel and Key
 * all go through the host window as user input would. Part and Centre read a slider's part
 * rectangles, and PosLog records the EVT_SLIDER_POS values while it holds the window.
 */
#include "SliderFixture.h"

#include "SUiDef.h"


using namespace SOUI;

void SliderFixture::SetUp()
{
    ControlsFixture::SetUp();
    // Stops after a fatal failure in the base SetUp, since the next lines use its m_app.
    if (HasFatalFailure()) return;
    pugi::xml_document doc;
    ASSERT_TRUE(m_app->LoadXmlDocment(doc, L"SLIDERS_SKINS", L"XML"));
    // The skins go to the shared system skins, so every host in the test can name sliders.thumb
    // and the others.
    SUiDef::Instance().LoadSystemSkins(doc.child(L"skin"));
}

std::unique_ptr<SHostWnd> SliderFixture::MakeSliders(const wchar_t* body, int width, int height, int scale)
{
    std::wstring xml = L"<SOUI width='" + std::to_wstring(width) + L"dp' height='" + std::to_wstring(height) +
                       L"dp'><root>" + body + L"</root></SOUI>";
    std::unique_ptr<SHostWnd> host = MakeHost(xml.c_str(), scale);
    host->ShowWindow(SW_SHOWNOACTIVATE);
    // Only layout runs here, not painting: part rectangles are ready afterwards, but pixels are
    // not.
    host->UpdateLayout();
    return host;
}

STriangleSlider* SliderFixture::AddTriangle(SHostWnd& host, const wchar_t* parent, const wchar_t* element)
{
    SWindow* box = host.FindChildByName(parent);
    EXPECT_TRUE(box != nullptr) << "no window " << ShotFile::ForLog(parent);
    if (!box) return nullptr;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(element));
    STriangleSlider* t = new STriangleSlider;
    // The slider is inserted before InitFromXml, so its attributes are applied to a window that
    // already has its parent.
    box->InsertChild(t);
    t->InitFromXml(doc.first_child());
    t->Release(); // the tree holds it
    host.UpdateLayout();
    return t;
}

void SliderFixture::Move(SHostWnd& host, int x, int y, WPARAM keys)
{
    ::SendMessageW(host.m_hWnd, WM_MOUSEMOVE, keys, MAKELPARAM(x, y));
}

void SliderFixture::Press(SHostWnd& host, int x, int y)
{
    // A move comes first, so the pointer is over the point before the button goes down there.
    Move(host, x, y);
    ::SendMessageW(host.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
}

void SliderFixture::Release(SHostWnd& host, int x, int y)
{
    ::SendMessageW(host.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

LRESULT SliderFixture::Wheel(SHostWnd& host, int x, int y, short delta)
{
    POINT pt = {x, y};
    // WM_MOUSEWHEEL carries screen coordinates, unlike the other pointer messages sent here.
    ClientToScreen(host.m_hWnd, &pt);
    return ::SendMessageW(host.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(pt.x, pt.y));
}

void SliderFixture::Key(SHostWnd& host, UINT vk)
{
    ::SendMessageW(host.m_hWnd, WM_KEYDOWN, vk, 0);
}

RECT SliderFixture::Part(Slider* s, int part)
{
    RECT rc;
    return s->ComputePartRect(rc, part);
}

POINT SliderFixture::Centre(Slider* s, int part)
{
    RECT rc = Part(s, part);
    // The halves round toward zero: a part from 0 to 15 has its centre at 7.
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

std::string SliderFixture::Show(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ", " + std::to_string(rc.right) + ", " +
           std::to_string(rc.bottom) + ")";
}

PosLog::PosLog(SWindow* w) : m_pWnd(w)
{
    // The reference keeps the window alive until the destructor has unsubscribed.
    m_pWnd->AddRef();
    m_pWnd->SubscribeEvent(EVT_SLIDER_POS, Subscriber(&PosLog::On, this));
}

PosLog::~PosLog()
{
    m_pWnd->UnsubscribeEvent(EVT_SLIDER_POS, Subscriber(&PosLog::On, this));
    m_pWnd->Release();
}

bool PosLog::On(EventArgs* e)
{
    values.push_back(static_cast<EventSliderPos*>(e)->nPos);
    return false;
}
