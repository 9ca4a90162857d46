/*
 * Turns a window's state word into a skin part index, reads skin attributes, draws image parts,
 * nine-patches, colour rectangles and scroll-bar parts, and makes scaled copies. DrawByState maps
 * the state through SkinStateIndex and the skin's GetStates, then hands the index to that class's
 * DrawByIndex. Attributes hold values at scale 100. Scale builds a new object whose scaled fields
 * are computed from those values, while image skins keep referring to the same bitmap.
 */
#include "SSkin.h"
#include "SAttrParse.h"
#include "SObjectFactoryMgr.h"
#include "SResProviderMgr.h"
#include "SUiApplication.h"
#include "SUiDef.h"

#include <algorithm>

namespace SOUI {

// Checked counts as pushed for 2, 3 and 4 parts, and disabled wins over the rest. With 4 parts,
// Disable|Hover gives 3. With 8 parts, Check|Hover gives 5. Any other part count, such as 1 or 5,
// gives 0.
int SkinStateIndex(DWORD st, int n)
{
    bool pushed = (st & (WndState_PushDown | WndState_Check)) != 0;
    bool hover = (st & WndState_Hover) != 0;
    bool disabled = (st & WndState_Disable) != 0;
    switch (n)
    {
    case 2: return pushed ? 1 : 0;
    case 3: return pushed ? 2 : (hover ? 1 : 0);
    case 4: return disabled ? 3 : (pushed ? 2 : (hover ? 1 : 0));
    case 8:
    {
        int base = (st & WndState_Check) ? 4 : 0;
        if (disabled) return base + 3;
        if (st & WndState_PushDown) return base + 2;
        return base + (hover ? 1 : 0);
    }
    }
    return 0;
}

// --- SSkinObjBase ---

SSkinObjBase::SSkinObjBase() : m_byAlpha(0xFF), m_nScale(100) {}

// The part count comes from the object itself, so a colorrect always maps over its 4 colours.
void SSkinObjBase::DrawByState(IRenderTarget* pRT, const RECT* rcDraw, DWORD dwState, BYTE byAlpha)
{
    DrawByIndex(pRT, rcDraw, SkinStateIndex(dwState, GetStates()), byAlpha);
}

HRESULT SSkinObjBase::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    // Names compare without case. E_NOTIMPL lets derived skins fall through to this base and tells
    // the caller the name was not handled.
    if (strName.CompareNoCase(L"name") == 0) m_strName = strValue;
    else if (strName.CompareNoCase(L"alpha") == 0) m_byAlpha = (BYTE)SAttrParse::Int(strValue);
    else return E_NOTIMPL;
    return S_OK;
}

// Name and alpha are copied, but the scale is set to the new one, which is what ScaleToPixel uses
// in the copy's GetSkinSize.
void SSkinObjBase::CopyBaseTo(SSkinObjBase* pTo, int nScale) const
{
    pTo->m_strName = m_strName;
    pTo->m_byAlpha = m_byAlpha;
    pTo->m_nScale = nScale;
}

// --- SSkinImgList ---

SSkinImgList::SSkinImgList() : m_nStates(1), m_bTile(FALSE), m_bVertical(FALSE), m_bHasInactive(FALSE) {}

HRESULT SSkinImgList::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    if (strName.CompareNoCase(L"src") == 0)
    {
        // While m_pImg is null, sizing, drawing and part rectangles all return early or come out
        // empty.
        SBitmap* bmp = SUiApplication::GetResMgr().LoadImage(strValue);
        m_pImg.Attach(bmp);
    }
    else if (strName.CompareNoCase(L"states") == 0) SetStates(SAttrParse::Int(strValue));
    else if (strName.CompareNoCase(L"tile") == 0) m_bTile = SAttrParse::Bool(strValue);
    else if (strName.CompareNoCase(L"vertical") == 0) m_bVertical = SAttrParse::Bool(strValue);
    else if (strName.CompareNoCase(L"hasInactive") == 0) m_bHasInactive = SAttrParse::Bool(strValue);
    else return SSkinObjBase::ApplyAttribute(strName, strValue, bLoading);
    return S_OK;
}

// Parts are states plus one inactive part. For example, a 120-pixel-wide image with 4 states and
// hasInactive gives 5 parts of 24 pixels, and state 2 gives {48,0,72,h}. Integer division drops
// leftover pixels at the far end, and an out-of-range index falls back to part 0.
RECT SSkinImgList::GetPartRect(int iState) const
{
    RECT rc = {0, 0, 0, 0};
    if (!m_pImg) return rc;
    int parts = PartCount();
    if (iState < 0 || iState >= parts) iState = 0;
    if (m_bVertical)
    {
        int h = m_pImg->Height() / parts;
        rc = RECT{0, iState * h, m_pImg->Width(), iState * h + h};
    }
    else
    {
        int w = m_pImg->Width() / parts;
        rc = RECT{iState * w, 0, iState * w + w, m_pImg->Height()};
    }
    return rc;
}

// Uses the size of part 0, scaled by this skin's m_nScale.
SIZE SSkinImgList::GetSkinSize() const
{
    RECT rc = GetPartRect(0);
    return SIZE{ScaleToPixel(rc.right - rc.left, m_nScale), ScaleToPixel(rc.bottom - rc.top, m_nScale)};
}

void SSkinImgList::DrawByIndex(IRenderTarget* pRT, const RECT* rcDraw, int iState, BYTE byAlpha)
{
    if (!m_pImg || !pRT || !rcDraw) return;
    RECT src = GetPartRect(iState);
    // The caller's alpha and the skin's alpha multiply: 128 and 128 give 16384/255 = 64.
    pRT->DrawBitmapEx(rcDraw, m_pImg, &src, m_bTile ? EM_TILE : EM_STRETCH, (BYTE)(byAlpha * m_byAlpha / 255));
}

void SSkinImgList::CopyTo(SSkinImgList* pTo, int nScale) const
{
    CopyBaseTo(pTo, nScale);
    pTo->m_pImg = m_pImg;
    pTo->m_nStates = m_nStates;
    pTo->m_bTile = m_bTile;
    pTo->m_bVertical = m_bVertical;
    pTo->m_bHasInactive = m_bHasInactive;
}

// Asking the factory by type name yields the most derived registered class. If the factory object
// is not an image list, it is released so it doesn't leak, and the virtual NewCopy is used
// instead.
SSkinObjBase* SSkinImgList::Scale(int nScale)
{
    // A copy of the same class, made by its registered factory when there is one.
    SSkinImgList* copy = nullptr;
    if (SObjectFactoryMgr* mgr = SUiDef::Instance().GetFactoryMgr())
    {
        IObject* obj = mgr->CreateObject(SObjectInfo(GetTypeName(), OT_SKIN));
        copy = sobj_cast<SSkinImgList>(obj);
        if (!copy && obj) static_cast<SSkinObjBase*>(obj)->Release();
    }
    if (!copy) copy = NewCopy();
    CopyTo(copy, nScale);
    return copy;
}

// --- SSkinImgFrame ---

SSkinImgFrame::SSkinImgFrame() : m_rcMargin{0, 0, 0, 0}, m_rcMarginScaled{0, 0, 0, 0} {}

// The four single edges share one assignment through the edge pointer.
HRESULT SSkinImgFrame::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    LONG* edge = nullptr;
    if (strName.CompareNoCase(L"left") == 0) edge = &m_rcMargin.left;
    else if (strName.CompareNoCase(L"top") == 0) edge = &m_rcMargin.top;
    else if (strName.CompareNoCase(L"right") == 0) edge = &m_rcMargin.right;
    else if (strName.CompareNoCase(L"bottom") == 0) edge = &m_rcMargin.bottom;
    if (edge) *edge = SAttrParse::Int(strValue);
    else if (strName.CompareNoCase(L"margin") == 0)
    {
        int v[4];
        // One number sets all edges. Two numbers are x then y, so "10,4" gives {10,4,10,4}. Any
        // other count, such as 3, leaves the margin unchanged.
        int n = SAttrParse::Ints(strValue, v, 4);
        if (n == 1) m_rcMargin = RECT{v[0], v[0], v[0], v[0]};
        else if (n == 2) m_rcMargin = RECT{v[0], v[1], v[0], v[1]};
        else if (n == 4) m_rcMargin = RECT{v[0], v[1], v[2], v[3]};
    }
    else if (strName.CompareNoCase(L"margin-x") == 0) m_rcMargin.left = m_rcMargin.right = SAttrParse::Int(strValue);
    else if (strName.CompareNoCase(L"margin-y") == 0) m_rcMargin.top = m_rcMargin.bottom = SAttrParse::Int(strValue);
    else return SSkinImgList::ApplyAttribute(strName, strValue, bLoading);
    // Reached only for margin attributes, since other names return from the base call. A skin made
    // from its definition is at scale 100, so the scaled margin equals the given one.
    m_rcMarginScaled = m_rcMargin;
    return S_OK;
}

void SSkinImgFrame::DrawByIndex(IRenderTarget* pRT, const RECT* rcDraw, int iState, BYTE byAlpha)
{
    if (!m_pImg || !pRT || !rcDraw) return;
    RECT src = GetPartRect(iState);
    // The source margins are the image's own pixels, and the scaled margins set how large the
    // corners stay in the destination.
    pRT->DrawBitmap9Patch(rcDraw, m_pImg, &src, &m_rcMargin, m_bTile ? EM_TILE : EM_STRETCH,
                          (BYTE)(byAlpha * m_byAlpha / 255), &m_rcMarginScaled);
}

// The cast guards a target that is a plain image list, which has no margins to fill.
void SSkinImgFrame::CopyTo(SSkinImgList* pTo, int nScale) const
{
    SSkinImgList::CopyTo(pTo, nScale);
    if (SSkinImgFrame* f = sobj_cast<SSkinImgFrame>(pTo))
    {
        f->m_rcMargin = m_rcMargin;
        f->m_rcMarginScaled = RECT{ScaleToPixel(m_rcMargin.left, nScale), ScaleToPixel(m_rcMargin.top, nScale),
                                   ScaleToPixel(m_rcMargin.right, nScale), ScaleToPixel(m_rcMargin.bottom, nScale)};
    }
}

// --- SSkinColorRect ---

SSkinColorRect::SSkinColorRect()
    : m_crStates{CR_INVALID, CR_INVALID, CR_INVALID, CR_INVALID}, m_crBorder(CR_INVALID), m_nBorderWidth(0),
      m_nBorderScaled(0), m_szSkin{0, 0}, m_szScaled{0, 0}
{
}

// "pushdown" and "disable" are accepted as aliases for pushed and disabled. A state colour returns
// immediately, so the chain below never sees it.
HRESULT SSkinColorRect::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    static const LPCWSTR names[] = {L"normal", L"hover", L"pushed", L"disabled"};
    for (int i = 0; i < 4; ++i)
        if (strName.CompareNoCase(names[i]) == 0 || (i == 2 && strName.CompareNoCase(L"pushdown") == 0) ||
            (i == 3 && strName.CompareNoCase(L"disable") == 0))
        {
            m_crStates[i] = SAttrParse::Color(strValue);
            return S_OK;
        }
    if (strName.CompareNoCase(L"borderColor") == 0) m_crBorder = SAttrParse::Color(strValue);
    else if (strName.CompareNoCase(L"borderWidth") == 0) m_nBorderScaled = m_nBorderWidth = SAttrParse::Int(strValue);
    else if (strName.CompareNoCase(L"size") == 0)
    {
        int w = 0, h = 0;
        SAttrParse::Pair(strValue, &w, &h);
        // Negative sizes clamp to 0, so "-5,20" gives {0,20}.
        m_szScaled = m_szSkin = SIZE{w < 0 ? 0 : w, h < 0 ? 0 : h};
    }
    else return SSkinObjBase::ApplyAttribute(strName, strValue, bLoading);
    return S_OK;
}

COLORREF SSkinColorRect::GetColor(int iState) const
{
    if (iState < 0 || iState > 3) iState = 0;
    COLORREF cr = m_crStates[iState];
    // A state outside 0..3 is treated as normal.
    return cr == CR_INVALID ? m_crStates[0] : cr; // a state without a colour looks normal
}

void SSkinColorRect::DrawByIndex(IRenderTarget* pRT, const RECT* rcDraw, int iState, BYTE byAlpha)
{
    if (!pRT || !rcDraw) return;
    COLORREF cr = GetColor(iState);
    // Evaluates left to right in integers. A colour alpha of 200, a byAlpha of 255 and a skin
    // alpha of 128 give 200, then 25600/255 = 100.
    BYTE a = (BYTE)(GetAValue(cr) * byAlpha / 255 * m_byAlpha / 255);
    // The colour's own alpha byte is replaced by the combined one.
    pRT->FillSolidRect(rcDraw, (cr & 0x00FFFFFF) | ((COLORREF)a << 24));
    // The border needs both a positive scaled width and a colour. The previous object is selected
    // back so the target's pen is restored after drawing.
    if (m_nBorderScaled > 0 && m_crBorder != CR_INVALID)
    {
        SAutoRefPtr<IPen> pen;
        pRT->CreatePen(PS_SOLID, m_crBorder, m_nBorderScaled, &pen);
        SAutoRefPtr<IRenderObj> old;
        pRT->SelectObject(pen, &old);
        pRT->DrawRectangle(rcDraw);
        if (old) pRT->SelectObject(old);
    }
}

// Always builds a plain SSkinColorRect and scales the border width and size from their scale-100
// values.
SSkinObjBase* SSkinColorRect::Scale(int nScale)
{
    SSkinColorRect* copy = new SSkinColorRect;
    CopyBaseTo(copy, nScale);
    memcpy(copy->m_crStates, m_crStates, sizeof(m_crStates));
    copy->m_crBorder = m_crBorder;
    copy->m_nBorderWidth = m_nBorderWidth;
    copy->m_nBorderScaled = ScaleToPixel(m_nBorderWidth, nScale);
    copy->m_szSkin = m_szSkin;
    copy->m_szScaled = SIZE{ScaleToPixel(m_szSkin.cx, nScale), ScaleToPixel(m_szSkin.cy, nScale)};
    return copy;
}

// --- SSkinScrollbar ---

SSkinScrollbar::SSkinScrollbar() : m_nMargin(0), m_bHasGripper(FALSE)
{
    // Columns default to the four states normal, hover, pushed and disabled.
    m_nStates = 4;
}

HRESULT SSkinScrollbar::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    if (strName.CompareNoCase(L"margin") == 0) m_nMargin = SAttrParse::Int(strValue);
    else if (strName.CompareNoCase(L"hasGripper") == 0) m_bHasGripper = SAttrParse::Bool(strValue);
    else return SSkinImgList::ApplyAttribute(strName, strValue, bLoading);
    return S_OK;
}

int SSkinScrollbar::GetBarThickness() const
{
    if (!m_pImg || m_nStates <= 0) return 0;
    return m_pImg->Width() / m_nStates;
}

// The image is split into m_nStates columns and nine rows. For example, 64×288 with 4 states gives
// 16×32 cells, and a horizontal thumb in state 1 is row 6: {16,192,32,224}. State 4 (inactive)
// uses column 0 unless hasInactive is set. Page up and page down share the rail row, and other
// parts, such as the gripper, return an empty rectangle.
RECT SSkinScrollbar::GetPartSourceRect(int nPart, int nState, BOOL bVertical) const
{
    RECT rc = {0, 0, 0, 0};
    if (!m_pImg || m_nStates <= 0) return rc;
    int cw = m_pImg->Width() / m_nStates;
    int rh = m_pImg->Height() / 9;
    if (nState == 4 && !m_bHasInactive) nState = 0;
    int row;
    switch (nPart)
    {
    case SB_PART_LINEUP: row = bVertical ? 0 : 4; break;
    case SB_PART_LINEDOWN: row = bVertical ? 1 : 5; break;
    case SB_PART_THUMB: row = bVertical ? 2 : 6; break;
    case SB_PART_PAGEUP:
    case SB_PART_PAGEDOWN: row = bVertical ? 3 : 7; break;
    case SB_PART_CORNER: row = 8; break;
    default: return rc;
    }
    return RECT{nState * cw, row * rh, nState * cw + cw, row * rh + rh};
}

void SSkinScrollbar::DrawScrollbarPart(IRenderTarget* pRT, int nPart, int nState, BOOL bVertical, const RECT* rc, BYTE byAlpha)
{
    if (!m_pImg || !pRT || !rc) return;
    RECT src = GetPartSourceRect(nPart, nState, bVertical);
    // An empty source, from an unknown part or an image too small for the grid, draws nothing.
    if (src.right <= src.left || src.bottom <= src.top) return;
    int m = m_nMargin;
    // The margin is kept only along the bar's length: top and bottom when vertical, left and right
    // when horizontal.
    RECT margin = bVertical ? RECT{0, m, 0, m} : RECT{m, 0, m, 0};
    pRT->DrawBitmap9Patch(rc, m_pImg, &src, &margin, m_bTile ? EM_TILE : EM_STRETCH, (BYTE)(byAlpha * m_byAlpha / 255));
}

void SSkinScrollbar::DrawByIndex(IRenderTarget* pRT, const RECT* rcDraw, int iState, BYTE byAlpha)
{
    // An index-based draw shows the vertical thumb, using the index as its column.
    DrawScrollbarPart(pRT, SB_PART_THUMB, iState, TRUE, rcDraw, byAlpha);
}

// The margin is copied as given, without scaling.
void SSkinScrollbar::CopyTo(SSkinImgList* pTo, int nScale) const
{
    SSkinImgList::CopyTo(pTo, nScale);
    if (SSkinScrollbar* s = sobj_cast<SSkinScrollbar>(pTo))
    {
        s->m_nMargin = m_nMargin;
        s->m_bHasGripper = m_bHasGripper;
    }
}

} // namespace SOUI
