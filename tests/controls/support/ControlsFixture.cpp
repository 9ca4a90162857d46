/*
 * Extends the base UI fixture by registering the program's controls after its setup. It builds
 * gallery hosts from layout resources at a given scale, and saves a host's painted pixels as
 * screenshots whose names end with the host's scale.
 */
#include "ControlsFixture.h"

#include "ControlRegistration.h"
#include "ShotFile.h"

using namespace SOUI;

void ControlsFixture::SetUp()
{
    UiFixture::SetUp();
    // A fatal failure in the base setup stops here, before any controls are registered.
    if (HasFatalFailure()) return;
    RegisterProgramControls(m_core.get());
}

std::unique_ptr<SHostWnd> ControlsFixture::MakeGallery(const wchar_t* layoutId, int scale)
{
    std::unique_ptr<SHostWnd> host(new SHostWnd(layoutId));
    HWND h = host->Create(nullptr, 0, 0, 0, 0);
    EXPECT_TRUE(h != nullptr) << "no window for " << ShotFile::ForLog(layoutId);
    // Without a window there is nothing to scale or lay out, but the host is still handed back to
    // the caller.
    if (!h) return host;
    if (scale != 100)
    {
        host->SDispatchMessage(UM_SETSCALE, scale);
        SIZE sz = host->GetLayoutSize(scale);
        ::SetWindowPos(h, nullptr, 0, 0, sz.cx, sz.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    host->UpdateLayout();
    host->UpdateHost();
    return host;
}

std::wstring ControlsFixture::SaveShot(SHostWnd& host, const std::wstring& name)
{
    host.UpdateHost();
    return ShotFile::Save(host.GetRenderTarget(), name + L"_" + std::to_wstring(host.GetHostScale()));
}
