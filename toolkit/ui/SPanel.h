#pragma once
// A window with scroll bars ("div"): derived controls set the scroll ranges; the panel draws the
// bars with its scroll-bar skin ("sbSkin", a skin of class "scrollbar"; the built-in one by
// default), takes clicks, drags and the wheel on them, and raises EventScroll. "sbWid" and
// "sbArrowSize" override the skin's bar thickness and arrow length.
#include "SWindow.h"

namespace SOUI {

class SSkinScrollbar;

struct SScrollInfo
{
    int nMin = 0, nMax = 0, nPage = 0, nPos = 0;
    BOOL bShow = FALSE;
};

class SPanel : public SWindow
{
    SOUI_CLASS_NAME(SPanel, SWindow, L"div")
public:
    SPanel();
    HRESULT ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading) override;
    void GetClientRect(RECT* prc) const override;
    using SWindow::GetClientRect;
    void OnNcPaint(IRenderTarget* pRT) override;
    void OnLButtonDown(UINT nFlags, POINT pt) override;
    void OnLButtonUp(UINT nFlags, POINT pt) override;
    void OnMouseMove(UINT nFlags, POINT pt) override;
    void OnMouseLeave() override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, POINT pt) override;
    void ApplyScale(int nScale) override;

    // Range and page of a bar; the bar shows while the range is larger than the page.
    void SetScrollRange(BOOL bVertical, int nMin, int nMax, int nPage);
    BOOL SetScrollPos(BOOL bVertical, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(BOOL bVertical) const { return (bVertical ? m_siVer : m_siHoz).nPos; }
    const SScrollInfo& GetScrollInfo(BOOL bVertical) const { return bVertical ? m_siVer : m_siHoz; }
    int GetSbWidth() const;
    int GetSbArrowSize() const;

protected:
    // Called after the position of a bar changed (by the user or by SetScrollPos).
    virtual void OnScroll(BOOL bVertical, int nCode, int nPos);
    // A line step for the arrows and the wheel.
    virtual int GetScrollLineSize(BOOL bVertical) const { return ScaleToPixel(20, GetScale()); }
    RECT GetSbPartRect(BOOL bVertical, int nPart) const;
    int HitTestSb(POINT pt, BOOL* pbVertical) const;
    SSkinScrollbar* GetSbSkin() const;

    SScrollInfo m_siVer, m_siHoz;
    SStringW m_strSbSkin;
    SLayoutSize m_sbWid{-1.0f}, m_sbArrowSize{-1.0f};
    int m_nDragPart; // part being dragged or pressed, -1 none
    BOOL m_bDragVert;
    POINT m_ptDrag;
    int m_nDragPos;
    int m_nHoverPart;
    BOOL m_bHoverVert;
};

} // namespace SOUI
